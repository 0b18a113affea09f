#include "Platform/RakNet/BitStream.h"

#include <algorithm>

namespace RakNet
{
namespace
{
constexpr size_t INITIAL_CAPACITY = 256;
}

BitStream::BitStream(const unsigned char* pData, unsigned int uiLengthInBytes, bool bCopy)
    : m_uiBitsUsed(uiLengthInBytes * 8u)
{
    if (bCopy)
    {
        m_vBytes.assign(pData, pData + uiLengthInBytes);
    }
    else
    {
        m_pExternal = pData;
    }
}

void BitStream::Reset()
{
    m_vBytes.clear();
    m_pExternal = nullptr;
    m_uiBitsUsed = 0;
    m_uiReadOffset = 0;
}

void BitStream::PrepareWrite(unsigned int uiBits)
{
    if (m_pExternal != nullptr)
    {
        m_vBytes.assign(m_pExternal, m_pExternal + GetNumberOfBytesUsed());
        m_pExternal = nullptr;
    }
    const size_t uiNeeded = (size_t(m_uiBitsUsed) + uiBits + 7u) / 8u;
    if (m_vBytes.size() < uiNeeded)
    {
        // Messages are built field by field: one allocation serves most of them.
        if (m_vBytes.capacity() < uiNeeded)
        {
            m_vBytes.reserve(std::max<size_t>({uiNeeded, m_vBytes.capacity() * 2u, INITIAL_CAPACITY}));
        }
        m_vBytes.resize(uiNeeded, 0);
    }
}

void BitStream::WriteBit(bool bValue)
{
    PrepareWrite(1);
    unsigned char& byte = WritableData()[m_uiBitsUsed / 8u];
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
    for (size_t i = 0; i < uiBytes; ++i)
    {
        abBytes[i] = static_cast<unsigned char>(uiValue >> (8u * i));
    }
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
    uiValue = 0;
    for (size_t i = 0; i < uiBytes; ++i)
    {
        uiValue |= uint64_t(abBytes[i]) << (8u * i);
    }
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
