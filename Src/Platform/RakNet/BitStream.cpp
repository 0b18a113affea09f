#include "Platform/RakNet/BitStream.h"

#include <algorithm>

namespace RakNet
{
BitStream::BitStream(const unsigned char* pData, unsigned int uiLengthInBytes, bool bCopy)
    : m_uiBitsUsed(uiLengthInBytes * 8u)
{
    if (bCopy)
    {
        Reserve(uiLengthInBytes);
        if (uiLengthInBytes > 0)
        {
            std::memcpy(m_pBytes, pData, uiLengthInBytes);
        }
    }
    else
    {
        m_pExternal = pData;
    }
}

void BitStream::Reset()
{
    m_pExternal = nullptr;
    m_uiBitsUsed = 0;
    m_uiReadOffset = 0;
}

void BitStream::Reserve(size_t uiBytes)
{
    if (uiBytes <= m_uiCapacity)
    {
        return;
    }
    // Only bytes of this stream's own storage are kept (a received message's are not there yet).
    const size_t uiKept = std::min<size_t>(GetNumberOfBytesUsed(), m_uiCapacity);
    const size_t uiCapacity = std::max(uiBytes, m_uiCapacity * 2u);
    if (m_pBytes == m_acInline)
    {
        m_vHeap.resize(uiCapacity);
        std::memcpy(m_vHeap.data(), m_acInline, uiKept);
    }
    else
    {
        m_vHeap.resize(uiCapacity);
    }
    m_pBytes = m_vHeap.data();
    m_uiCapacity = uiCapacity;
}

void BitStream::Grow(unsigned int uiBits)
{
    if (m_pExternal != nullptr)
    {
        // A received message that is written to: it becomes this stream's own.
        const unsigned char* pExternal = m_pExternal;
        const size_t uiUsed = GetNumberOfBytesUsed();
        m_pExternal = nullptr;
        Reserve(uiUsed);
        if (uiUsed > 0)
        {
            std::memmove(m_pBytes, pExternal, uiUsed);
        }
    }
    Reserve((size_t(m_uiBitsUsed) + uiBits + 7u) / 8u);
}

void BitStream::WriteBit(bool bValue)
{
    PrepareWrite(1);
    unsigned char& byte = WritableData()[m_uiBitsUsed / 8u];
    if (m_uiBitsUsed % 8u == 0)
    {
        // Never sends what the storage held before.
        byte = 0;
    }
    const unsigned int uiShift = 7u - m_uiBitsUsed % 8u;
    byte = static_cast<unsigned char>((byte & ~(1u << uiShift)) | (unsigned(bValue) << uiShift));
    ++m_uiBitsUsed;
}

void BitStream::WriteBitsValue(uint32_t uiValue, unsigned int uiBits)
{
    PrepareWrite(uiBits);
    for (unsigned int i = uiBits; i > 0; --i)
    {
        WriteBit(((uiValue >> (i - 1u)) & 1u) != 0);
    }
}

void BitStream::Write(const char* pInput, unsigned int uiBytes)
{
    if (uiBytes == 0)
    {
        return;
    }
    PrepareWrite(uiBytes * 8u);
    if (m_uiBitsUsed % 8u == 0)
    {
        std::memcpy(WritableData() + m_uiBitsUsed / 8u, pInput, uiBytes);
        m_uiBitsUsed += uiBytes * 8u;
        return;
    }
    for (unsigned int i = 0; i < uiBytes; ++i)
    {
        WriteBitsValue(static_cast<unsigned char>(pInput[i]), 8);
    }
}

void BitStream::WriteInteger(uint64_t uiValue, size_t uiBytes)
{
    unsigned char abBytes[8];
    StoreLittleEndian(abBytes, uiValue, uiBytes);
    Write(reinterpret_cast<const char*>(abBytes), unsigned(uiBytes));
}

void BitStream::Write(BitStream& other)
{
    bool bBit = false;
    while (other.GetNumberOfUnreadBits() >= 8u)
    {
        unsigned char byte = 0;
        other.Read(&byte, 1);
        Write(&byte, 1);
    }
    while (other.ReadBit(bBit))
    {
        WriteBit(bBit);
    }
}

bool BitStream::ReadBit(bool& bValue)
{
    if (GetNumberOfUnreadBits() < 1)
    {
        return false;
    }
    bValue = ((GetData()[m_uiReadOffset / 8u] >> (7u - m_uiReadOffset % 8u)) & 1u) != 0;
    ++m_uiReadOffset;
    return true;
}

bool BitStream::ReadBitsValue(uint32_t& uiValue, unsigned int uiBits)
{
    if (uiBits > 32 || GetNumberOfUnreadBits() < uiBits)
    {
        return false;
    }
    uint32_t uiResult = 0;
    for (unsigned int i = 0; i < uiBits; ++i)
    {
        bool bBit = false;
        ReadBit(bBit);
        uiResult = (uiResult << 1u) | uint32_t(bBit);
    }
    uiValue = uiResult;
    return true;
}

bool BitStream::Read(char* pOutput, unsigned int uiBytes)
{
    if (uint64_t(GetNumberOfUnreadBits()) < uint64_t(uiBytes) * 8u)
    {
        return false;
    }
    if (m_uiReadOffset % 8u == 0)
    {
        if (uiBytes > 0)
        {
            std::memcpy(pOutput, GetData() + m_uiReadOffset / 8u, uiBytes);
        }
        m_uiReadOffset += uiBytes * 8u;
        return true;
    }
    for (unsigned int i = 0; i < uiBytes; ++i)
    {
        uint32_t uiByte = 0;
        ReadBitsValue(uiByte, 8);
        pOutput[i] = static_cast<char>(uiByte);
    }
    return true;
}

bool BitStream::ReadInteger(uint64_t& uiValue, size_t uiBytes)
{
    unsigned char abBytes[8];
    if (!Read(reinterpret_cast<char*>(abBytes), unsigned(uiBytes)))
    {
        return false;
    }
    uiValue = LoadLittleEndian(abBytes, uiBytes);
    return true;
}

bool BitStream::IgnoreBits(unsigned int uiBits)
{
    if (GetNumberOfUnreadBits() < uiBits)
    {
        return false;
    }
    m_uiReadOffset += uiBits;
    return true;
}
} // namespace RakNet
