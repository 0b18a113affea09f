/*
 * Reads game commands from their 28-byte record and classifies them by type. Unpack accepts any
 * type and any parameter bits, so judging the values is left to the predicates below. Parameters
 * stay raw 32-bit words until GetInt or GetFloat interprets them.
 */
#include "Thalk/Net/Command/NetCommand.h"

#include <cmath>
#include <cstring>

namespace Thalk
{
namespace
{
std::uint32_t GetWord(const std::uint8_t* pIn)
{
    return static_cast<std::uint32_t>(pIn[0]) | static_cast<std::uint32_t>(pIn[1]) << 8 |
           static_cast<std::uint32_t>(pIn[2]) << 16 | static_cast<std::uint32_t>(pIn[3]) << 24;
}
} // namespace

float CNetCommand::GetFloat(std::size_t uiWord) const
{
    float fValue = 0.0f;
    // Copies the bits, where a cast would convert the number: the word 0x3F800000 reads as 1.0f.
    // uiWord must be 0 to 4.
    std::memcpy(&fValue, &m_auiParams[uiWord], sizeof(fValue));
    return fValue;
}

void CNetCommand::SetFloat(std::size_t uiWord, float fValue)
{
    std::memcpy(&m_auiParams[uiWord], &fValue, sizeof(fValue));
}

bool CNetCommand::Unpack(const std::uint8_t* pIn, std::size_t uiSize)
{
    if (!pIn || uiSize != SIZE)
        return false;
    m_iCommand = static_cast<std::int32_t>(GetWord(pIn));
    m_idActor = static_cast<std::int32_t>(GetWord(pIn + 4));
    // The parameters follow two 4-byte fields; the last begins at 8 + 16 = 24 and ends the record
    // at 28.
    for (std::size_t i = 0; i < m_auiParams.size(); ++i)
        m_auiParams[i] = GetWord(pIn + 8 + 4 * i);
    return true;
}

bool IsKnownNetCommand(std::int32_t iCommand)
{
    return iCommand >= NETCMD_RANDSYNC && iCommand <= NETCMD_HOST_FORWARD_MODE && iCommand != 13;
}

bool IsCharacterNetCommand(std::int32_t iCommand)
{
    return iCommand >= NETCMD_GOTOPOS && iCommand <= NETCMD_BUYSPELL && iCommand != 13;
}

bool IsHostNetCommand(std::int32_t iCommand)
{
    return iCommand == NETCMD_RANDSYNC || iCommand == NETCMD_NETSETTINGS || iCommand == NETCMD_REPAIR_POSITIONS ||
           iCommand == NETCMD_DESTROY_PLAYER || iCommand == NETCMD_HOST_FORWARD_MODE;
}

bool HasFiniteWords(const CNetCommand& kCommand)
{
    switch (kCommand.m_iCommand)
    {
    case NETCMD_GOTOPOS:
    case NETCMD_USEFX_ON_POINT:
    case NETCMD_USEITEM_ON_POINT:
    case NETCMD_THROW:
        // Only words 0 and 1 are tested.
        return std::isfinite(kCommand.GetFloat(0)) && std::isfinite(kCommand.GetFloat(1));
    default:
        return true;
    }
}
} // namespace Thalk
