/*
 * Folds raw bytes, integers, floats and lists of texts into one running CRC-32 word. Each adder
 * ends in Add, which folds one byte at a time into m_uiValue, so the result depends on the order
 * of the calls. Integers are split by shifts, low byte first, which keeps the word the same
 * whatever the host's byte order.
 */
#include "Thalk/Game/Actors/Match/SyncChecksum.h"

#include <array>
#include <cstring>

namespace Thalk
{
namespace
{
// Entry i is i after eight shift-and-xor steps, worked out at compile time; entry 1 is 0x77073096.
constexpr std::array<std::uint32_t, 256> MakeTable()
{
    std::array<std::uint32_t, 256> auiTable{};
    for (std::uint32_t i = 0; i < 256; ++i)
    {
        std::uint32_t uiValue = i;
        for (int j = 0; j < 8; ++j)
            uiValue = (uiValue & 1u) != 0 ? 0xEDB88320u ^ (uiValue >> 1) : uiValue >> 1;
        auiTable[i] = uiValue;
    }
    return auiTable;
}

constexpr std::array<std::uint32_t, 256> TABLE = MakeTable();
} // namespace

void CSyncChecksum::Add(const void* pData, std::size_t uiLength)
{
    const auto* pBytes = static_cast<const unsigned char*>(pData);
    for (std::size_t i = 0; i < uiLength; ++i)
        m_uiValue = TABLE[(m_uiValue ^ pBytes[i]) & 0xFFu] ^ (m_uiValue >> 8);
}

void CSyncChecksum::AddUInt(std::uint32_t uiValue)
{
    const unsigned char acBytes[4] = {static_cast<unsigned char>(uiValue), static_cast<unsigned char>(uiValue >> 8),
                                      static_cast<unsigned char>(uiValue >> 16),
                                      static_cast<unsigned char>(uiValue >> 24)};
    Add(acBytes, sizeof(acBytes));
}

void CSyncChecksum::AddFloat(float fValue)
{
    std::uint32_t uiBits = 0;
    // Copying the bit pattern means 0.0f and -0.0f, which compare equal, fold differently.
    std::memcpy(&uiBits, &fValue, sizeof(uiBits));
    AddUInt(uiBits);
}

void CSyncChecksum::AddList(const std::vector<std::string>& vstrTexts)
{
    AddUInt(static_cast<std::uint32_t>(vstrTexts.size()));
    for (const std::string& strText : vstrTexts)
        Add(strText.data(), strText.size());
}
} // namespace Thalk
