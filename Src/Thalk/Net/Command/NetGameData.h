#pragma once

#include "Sdk/Net/IPv4Address.h"
#include "Thalk/Net/Command/NetPlayerInfo.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Thalk
{
// Both records travel as their raw bytes: little-endian integers, texts
// zero-terminated in fixed fields (cut to the field less one character).
// Every padding byte is written as zero so that equal records send equal bytes.

// The session description a host publishes and answers LAN queries with.
struct CNetGameData
{
    static constexpr std::size_t TEXT_FIELD = 33;
    enum EState : std::int32_t
    {
        STATE_OPEN = 0,
        STATE_STARTED = 1,
        STATE_FULL = 2,
    };

    std::int32_t m_iPlayerCapacity = 2;
    std::int32_t m_iPlayerCount = 0;
    char m_szPartyName[TEXT_FIELD] = {};
    char m_szSessionKey[TEXT_FIELD] = {};
    char m_szLevelName[TEXT_FIELD] = {};
    std::uint8_t m_abPadding0[1] = {};
    std::int32_t m_iLevelId = 0;
    std::uint8_t m_abHostAddress[4] = {127, 0, 0, 1};
    std::uint8_t m_bPrivate = 0;
    // The rounds a team must win in the host's game, as decimal text (empty:
    // not told): a peer that joins from the LAN list plays by them, as an
    // online one plays by the game center's description of the game.
    char m_szRounds[TEXT_FIELD] = {};
    std::uint8_t m_abPadding1[2] = {};
    std::int32_t m_iState = STATE_OPEN;

    Sdk::CIPv4Address GetAddress() const;
    void SetAddress(const Sdk::CIPv4Address& address);
    std::string GetPartyName() const;
    std::string GetSessionKey() const;
    std::string GetLevelName() const;
    // 0 when the host told none, or nothing a game could be set to.
    std::int32_t GetRounds() const;
    void SetRounds(std::int32_t iRounds);
    void SetPartyName(const std::string& strText);
    void SetSessionKey(const std::string& strText);
    void SetLevelName(const std::string& strText);

    // A record from the network: exactly sizeof bytes; every text field is
    // closed at its last byte whatever the sender put there.
    static bool FromBytes(const void* pData, std::size_t uiSize, CNetGameData& out);
};
static_assert(sizeof(CNetGameData) == 156, "the session description is 156 bytes");
static_assert(offsetof(CNetGameData, m_iLevelId) == 108 && offsetof(CNetGameData, m_abHostAddress) == 112 &&
                  offsetof(CNetGameData, m_bPrivate) == 116 && offsetof(CNetGameData, m_iState) == 152,
              "session description layout");

// The player data block every peer publishes to the host when it joins.
struct CNetPlayerData
{
    static constexpr std::size_t NAME_FIELD = 129;
    static constexpr std::size_t LOOK_FIELD = 513;

    char m_szCharacterName[NAME_FIELD] = {};
    char m_szHeroReward[NAME_FIELD] = {};
    std::uint8_t m_abPadding0[2] = {};
    std::uint32_t m_uiHeroId = 0;
    char m_szHeroType[NAME_FIELD] = {};
    char m_szHeroCustom[LOOK_FIELD] = {};
    std::uint8_t m_abPadding1[2] = {};
    NetInventoryInfo m_kInventory;
    std::uint32_t m_uiLevelCrc = 0;

    std::string GetCharacterName() const;
    std::string GetHeroReward() const;
    std::string GetHeroType() const;
    std::string GetHeroCustom() const;
    static bool FromBytes(const void* pData, std::size_t uiSize, CNetPlayerData& out);
};
static_assert(sizeof(CNetPlayerData) == 984, "the player data block is 984 bytes");
static_assert(offsetof(CNetPlayerData, m_uiHeroId) == 260 && offsetof(CNetPlayerData, m_szHeroType) == 264 &&
                  offsetof(CNetPlayerData, m_szHeroCustom) == 393 && offsetof(CNetPlayerData, m_kInventory) == 908 &&
                  offsetof(CNetPlayerData, m_uiLevelCrc) == 980,
              "player data layout");

// Copies at most the field less one bytes, never ending inside a UTF-8
// character, and closes the field; the rest of the field is zeroed.
void FillTextField(char* pField, std::size_t uiFieldSize, const std::string& strText);
std::string ReadTextField(const char* pField, std::size_t uiFieldSize);

// One host of the LAN list, copied from its answer. The address and port are
// where the answer came from, never what the answer says about itself.
struct NetHostInfo
{
    std::string m_strSessionKey;
    std::string m_strPartyName;
    Sdk::CIPv4Address m_kAddress;
    std::uint16_t m_usPort = 0;
    std::int32_t m_iState = 0;
    std::string m_strLevelName;
    std::int32_t m_iLevelId = 0;
    // The host's own count of players, its places and its lock, as it answered.
    std::int32_t m_iPlayerCount = 0;
    std::int32_t m_iPlayerCapacity = 0;
    bool m_bPrivate = false;
    // The rounds of its game (0: not told).
    std::int32_t m_iRounds = 0;
};
} // namespace Thalk
