#pragma once

#include "DelvornHeroData.pb.h"
#include "DelvornHeroDialect.pb.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace Test
{
class CScriptedGameCenterServer;

// The scripted server's inventory: the user's 60 wizard items (stacked
// potions, an elixir, a trap, an "_old" potion, four gri-gris, bodies,
// weapons and special custos) and the items each hero carries, kept for the
// server's whole life so that a client started again finds what it saved.
class CScriptedInventory
{
public:
    static constexpr std::size_t ITEM_COUNT = 60;
    static constexpr std::uint32_t POTION_ID = 100;
    static constexpr std::uint32_t MANA_ID = 101;
    static constexpr std::uint32_t BODY_ID = 200;

    CScriptedInventory();

    // The reactions to the inventory requests, the owned list of these heroes
    // and their inventory updates; the hero selection's answer is followed by
    // the scripted purchases' notifications.
    void Install(CScriptedGameCenterServer& server, const std::vector<std::pair<std::uint32_t, std::string>>& vHeroes);

    Thalk::GC::Hero::ResponseUserInventory UserInventory() const;
    std::vector<Thalk::GC::Hero::HeroItem> HeroItems(std::uint32_t uiHero) const;
    // An update moves units between the user and the hero's slots: added
    // units are taken from the user, removed ones given back; an operation
    // naming an unknown equipable or more units than there are is refused
    // whole (false, nothing changes).
    bool Apply(const Thalk::GC::Hero::RequestHeroUpdateInventory& update);

    // The scripted purchases, each adding its units to the user's stock: 10
    // healing potions (20 for 5), 2 elixirs (30, sold by 0: read as 1), a
    // trap above any balance (5,000) and an equipable nobody knows.
    std::vector<Thalk::GC::Hero::NotificationEquipableBought> Purchase();
    static constexpr std::uint32_t ELIXIR_ID = 102;
    static constexpr std::uint32_t TRAP_ID = 103;
    static constexpr std::uint32_t UNKNOWN_ID = 9999;

private:
    bool ApplyLocked(const Thalk::GC::Hero::RequestHeroUpdateInventory& update);

    mutable std::mutex m_mutex;
    std::vector<Thalk::GC::Hero::UserEquipable> m_vUser;
    std::map<std::uint32_t, std::vector<Thalk::GC::Hero::HeroItem>> m_mapHeroItems;
};
} // namespace Test
