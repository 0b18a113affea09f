#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace RakNet
{
// A stream of bits. Fields follow each other with no alignment; integers are
// written least significant byte first, each byte most significant bit first,
// so a stream on a byte boundary holds plain little-endian bytes.
// Every read answers false, and consumes nothing, when fewer bits are left
// than it needs: data from the network is never read past its end.
class BitStream
{
public:
    BitStream() = default;
    // Reads a received message: with bCopy false the stream only refers to
    // the caller's bytes, which must outlive it.
    BitStream(const unsigned char* pData, unsigned int uiLengthInBytes, bool bCopy);
    BitStream(const BitStream&) = delete;
    BitStream& operator=(const BitStream&) = delete;

    void Reset();

    void WriteBit(bool bValue);
    // The lowest uiBits bits of uiValue, most significant first (uiBits <= 32).
    void WriteBitsValue(uint32_t uiValue, unsigned int uiBits);
    void Write(const char* pInput, unsigned int uiBytes);
    void Write(const unsigned char* pInput, unsigned int uiBytes)
    {
        Write(reinterpret_cast<const char*>(pInput), uiBytes);
    }
    void Write(bool bValue) { WriteBit(bValue); }
    template <class T> std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>> Write(T value)
    {
        const uint64_t uiValue = uint64_t(std::make_unsigned_t<T>(value));
        // Messages are mostly whole bytes in room already there: written in place.
        if (m_uiBitsUsed % 8u == 0 && m_pExternal == nullptr && size_t(m_uiBitsUsed / 8u) + sizeof(T) <= m_uiCapacity)
        {
            StoreLittleEndian(m_pBytes + m_uiBitsUsed / 8u, uiValue, sizeof(T));
            m_uiBitsUsed += unsigned(sizeof(T) * 8u);
            return;
        }
        WriteInteger(uiValue, sizeof(T));
    }
    // Appends the unread bits of another stream.
    void Write(BitStream& other);

    bool ReadBit(bool& bValue);
    bool ReadBitsValue(uint32_t& uiValue, unsigned int uiBits);
    bool Read(char* pOutput, unsigned int uiBytes);
    bool Read(unsigned char* pOutput, unsigned int uiBytes) { return Read(reinterpret_cast<char*>(pOutput), uiBytes); }
    bool Read(bool& bValue) { return ReadBit(bValue); }
    template <class T> std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, bool> Read(T& value)
    {
        uint64_t uiValue = 0;
        if (m_uiReadOffset % 8u == 0 && GetNumberOfUnreadBits() >= sizeof(T) * 8u)
        {
            uiValue = LoadLittleEndian(GetData() + m_uiReadOffset / 8u, sizeof(T));
            m_uiReadOffset += unsigned(sizeof(T) * 8u);
        }
        else if (!ReadInteger(uiValue, sizeof(T)))
        {
            return false;
        }
        value = T(std::make_unsigned_t<T>(uiValue));
        return true;
    }

    bool IgnoreBits(unsigned int uiBits);
    bool IgnoreBytes(unsigned int uiBytes) { return IgnoreBits(uiBytes * 8u); }
    void ResetReadPointer() { m_uiReadOffset = 0; }
    unsigned int GetReadOffset() const { return m_uiReadOffset; }
    void SetReadOffset(unsigned int uiOffset) { m_uiReadOffset = uiOffset <= m_uiBitsUsed ? uiOffset : m_uiBitsUsed; }

    unsigned int GetNumberOfBitsUsed() const { return m_uiBitsUsed; }
    unsigned int GetNumberOfBytesUsed() const { return (m_uiBitsUsed + 7u) / 8u; }
    unsigned int GetNumberOfUnreadBits() const { return m_uiBitsUsed - m_uiReadOffset; }
    const unsigned char* GetData() const { return m_pExternal != nullptr ? m_pExternal : m_pBytes; }

private:
    // Messages up to this size are built without touching the heap.
    static constexpr size_t INLINE_BYTES = 256;

    static void StoreLittleEndian(unsigned char* pOut, uint64_t uiValue, size_t uiBytes)
    {
        for (size_t i = 0; i < uiBytes; ++i)
        {
            pOut[i] = static_cast<unsigned char>(uiValue >> (8u * i));
        }
    }
    static uint64_t LoadLittleEndian(const unsigned char* pIn, size_t uiBytes)
    {
        uint64_t uiValue = 0;
        for (size_t i = 0; i < uiBytes; ++i)
        {
            uiValue |= uint64_t(pIn[i]) << (8u * i);
        }
        return uiValue;
    }
    void WriteInteger(uint64_t uiValue, size_t uiBytes);
    bool ReadInteger(uint64_t& uiValue, size_t uiBytes);
    // Room for uiBits more bits in this stream's own storage. Bytes are not
    // cleared: whole-byte writes fill them, and a bit write starting a byte clears it.
    void PrepareWrite(unsigned int uiBits)
    {
        if (m_pExternal != nullptr || (size_t(m_uiBitsUsed) + uiBits + 7u) / 8u > m_uiCapacity)
        {
            Grow(uiBits);
        }
    }
    void Grow(unsigned int uiBits);
    // Room for uiBytes at least, keeping the bytes used.
    void Reserve(size_t uiBytes);
    unsigned char* WritableData() { return m_pBytes; }

    unsigned char m_acInline[INLINE_BYTES];
    std::vector<unsigned char> m_vHeap;
    unsigned char* m_pBytes = m_acInline;
    size_t m_uiCapacity = INLINE_BYTES;
    const unsigned char* m_pExternal = nullptr;
    unsigned int m_uiBitsUsed = 0;
    unsigned int m_uiReadOffset = 0;
};
} // namespace RakNet
