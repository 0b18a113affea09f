#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace Thalk
{
// The game command types; 13 and 23 on have no handler.
enum ENetCommand : std::int32_t
{
    NETCMD_RANDSYNC = 1,
    NETCMD_GOTOPOS = 2,
    NETCMD_HIT = 3,
    NETCMD_USEFX = 4,
    NETCMD_USEFX_ON_TARGET = 5,
    NETCMD_USEFX_ON_MECA = 6,
    NETCMD_USEFX_ON_POINT = 7,
    NETCMD_USEITEM = 8,
    NETCMD_USEITEM_ON_TARGET = 9,
    NETCMD_USEITEM_ON_POINT = 10,
    NETCMD_USEMECA = 11,
    NETCMD_STARTREST = 12,
    NETCMD_THROW = 14,
    NETCMD_THROW_ON_TARGET = 15,
    NETCMD_TARGET_THROWABLE_ACTOR = 16,
    NETCMD_STOP = 17,
    NETCMD_BUYSPELL = 18,
    NETCMD_NETSETTINGS = 19,
    // The host's answer to a checksum mismatch of positions alone: every
    // peer snaps them at the same turn. P0: bit 0 heroes, bit 1 monsters;
    // P1: the checksum turn that mismatched.
    NETCMD_REPAIR_POSITIONS = 20,
    NETCMD_DESTROY_PLAYER = 21,
    NETCMD_HOST_FORWARD_MODE = 22,
};

// One game command: its type, the id of the issuing character and five
// 32-bit parameter words, each an int or a float by the type. The same 28
// bytes in memory, on the wire (little-endian) and in replay files.
struct CNetCommand
{
    static constexpr std::size_t SIZE = 28;

    std::int32_t m_iCommand = 0;
    std::int32_t m_idActor = 0;
    std::array<std::uint32_t, 5> m_auiParams{};

    std::int32_t GetInt(std::size_t uiWord) const { return static_cast<std::int32_t>(m_auiParams[uiWord]); }
    void SetInt(std::size_t uiWord, std::int32_t iValue) { m_auiParams[uiWord] = static_cast<std::uint32_t>(iValue); }
    float GetFloat(std::size_t uiWord) const;
    void SetFloat(std::size_t uiWord, float fValue);

    // Writes the 28 bytes at pOut (inline: a replay records one per executed command).
    inline void Pack(std::uint8_t* pOut) const;
    // Reads a record of exactly 28 bytes; any other size is refused.
    bool Unpack(const std::uint8_t* pIn, std::size_t uiSize);

    bool operator==(const CNetCommand& kOther) const
    {
        return m_iCommand == kOther.m_iCommand && m_idActor == kOther.m_idActor && m_auiParams == kOther.m_auiParams;
    }
};
static_assert(sizeof(CNetCommand) == CNetCommand::SIZE, "a game command is 28 bytes");

using CNetCommandList = std::vector<CNetCommand>;

// Whether the type has a handler (1 to 22 but 13).
bool IsKnownNetCommand(std::int32_t iCommand);
// Commands that act on the issuing character (2 to 18 but 13).
bool IsCharacterNetCommand(std::int32_t iCommand);
// Commands that change every peer at once and so come only from the host:
// the seed, the settings, a positions repair, a departure, the forward mode.
bool IsHostNetCommand(std::int32_t iCommand);
// False when a float word of a point-carrying command (2, 7, 10, 14) is
// NaN or infinite.
bool HasFiniteWords(const CNetCommand& kCommand);

// The little-endian 32-bit words of the game messages.
inline void PutNetWord(std::vector<std::uint8_t>& vuiOut, std::uint32_t uiWord)
{
    for (int i = 0; i < 4; ++i)
        vuiOut.push_back(static_cast<std::uint8_t>(uiWord >> (8 * i)));
}

inline void WriteNetWord(std::uint8_t* pOut, std::uint32_t uiWord)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    // The memory order is the wire order: one store.
    std::memcpy(pOut, &uiWord, sizeof(uiWord));
#else
    for (int i = 0; i < 4; ++i)
        pOut[i] = static_cast<std::uint8_t>(uiWord >> (8 * i));
#endif
}

inline void CNetCommand::Pack(std::uint8_t* pOut) const
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    // Seven words without padding in wire order: one copy of the whole.
    static_assert(std::is_trivially_copyable_v<CNetCommand> && std::is_standard_layout_v<CNetCommand>);
    std::memcpy(pOut, this, SIZE);
#else
    WriteNetWord(pOut, static_cast<std::uint32_t>(m_iCommand));
    WriteNetWord(pOut + 4, static_cast<std::uint32_t>(m_idActor));
    for (std::size_t i = 0; i < m_auiParams.size(); ++i)
        WriteNetWord(pOut + 8 + 4 * i, m_auiParams[i]);
#endif
}

inline std::uint32_t ReadNetWord(const std::uint8_t* pIn)
{
    return static_cast<std::uint32_t>(pIn[0]) | static_cast<std::uint32_t>(pIn[1]) << 8 |
           static_cast<std::uint32_t>(pIn[2]) << 16 | static_cast<std::uint32_t>(pIn[3]) << 24;
}
} // namespace Thalk
