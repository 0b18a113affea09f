#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

namespace Sdk
{
class CLog;
}

namespace Thalk
{
// A hero's six consumable slots as they cross the network: item id (0 an
// empty slot), quantity and slot number, in slot order.
struct NetInventoryInfo
{
    static constexpr std::size_t SLOT_COUNT = 6;
    struct Slot
    {
        std::uint32_t m_uiItemId = 0;
        std::uint32_t m_uiQuantity = 0;
        std::uint32_t m_uiSlot = 0;
    };
    std::array<Slot, SLOT_COUNT> m_akSlots{};

    // "%i*%i-Slot%i / " for each slot in order: id, quantity, slot number.
    std::string ToDumpText() const;
    void Dump(Sdk::CLog* pLog) const;
};
static_assert(sizeof(NetInventoryInfo) == 72, "six slots of three 32-bit words");

// One lobby player, copied whole; a new record has empty texts, zero numbers
// and an unknown ping.
struct NetPlayerInfo
{
    std::uint32_t m_uiId = 0;
    // 1 or 2; 0 while none was chosen.
    std::uint32_t m_uiTeam = 0;
    // The hero's id at the game center.
    std::uint32_t m_uiHeroId = 0;
    std::uint8_t m_bHostDisconnectOK = 0;
    std::uint8_t m_bReady = 0;
    std::string m_sPlayerName;
    std::string m_sCharacterName;
    std::string m_sHeroType;
    std::string m_sHeroReward;
    // The hero's look as XML text.
    std::string m_sHeroCustom;
    std::int32_t m_iAvgPingWithHost = -1;
    std::uint8_t m_bWaitingTeamChange = 0;
    std::int32_t m_iWaitingPosition = 0;
    NetInventoryInfo m_Inventory;
};

// The lobby players by id, iterated in ascending id order.
using NetPlayerMap = std::map<std::uint32_t, NetPlayerInfo>;
} // namespace Thalk
