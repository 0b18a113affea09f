/*
 * Keeps a test double's stock of equipables and answers the inventory requests of a scripted game
 * center from it. The constructor fills the user's stock, and Install then gives the heroes their
 * first items and registers reactions that read or change the same state. Units move between the
 * user's list and the heroes' slots through Apply, which either carries out a whole update or
 * leaves both as they were. Purchase is the one way units are added from outside once the object
 * is built. The two containers are shared by the public methods and guarded by one mutex, which
 * each of those methods takes for itself.
 */
#include "Support/GameCenter/ScriptedInventory.h"

#include "Support/GameCenter/ScriptedGameCenterServer.h"

#include <algorithm>
#include <cstdio>

namespace Test
{
namespace Hero = Thalk::GC::Hero;

namespace
{
Hero::Equipable MakeItem(std::uint32_t uiId, const std::string& strCategory, const std::string& strName,
                         std::uint32_t uiStack)
{
    Hero::Equipable equipable;
    equipable.set_id(uiId);
    equipable.set_idclass(1);
    equipable.set_category(strCategory);
    equipable.set_name(strName);
    equipable.set_maxstack(uiStack);
    return equipable;
}

// Two digits with a leading zero: 7 gives "07" and 24 gives "24". The modulo keeps the text within
// the buffer whatever the argument, so 124 would also give "24".
std::string Number(int i)
{
    char szText[8];
    std::snprintf(szText, sizeof(szText), "%02d", i % 100);
    return szText;
}
} // namespace

CScriptedInventory::CScriptedInventory()
{
    struct CStack
    {
        std::uint32_t uiId;
        const char* szCategory;
        const char* szName;
        std::uint32_t uiQuantity;
        std::uint32_t uiStack;
    };
    // These 5 stacks, the 4 charms, 24 bodies, 20 weapons and 7 custos below add up to ITEM_COUNT
    // (60). Ids must stay unique, because later lookups stop at the first entry with the wanted
    // id.
    const CStack stacks[] = {
        {POTION_ID, "PopoSoin", "PotionVie", 12, 5}, {MANA_ID, "PopoMagie", "PotionMana", 7, 5},
        {102, "ElixirVie", "ElixirVie", 3, 3},       {103, "PiegeDegats", "PiegeDegats", 4, 2},
        {104, "PopoSoin", "PotionVie_old", 2, 5},
    };
    auto add = [&](const Hero::Equipable& equipable, std::uint32_t uiQuantity)
    {
        Hero::UserEquipable& owned = m_vUser.emplace_back();
        *owned.mutable_equipable() = equipable;
        owned.set_quantity(uiQuantity);
    };
    for (const CStack& stack : stacks)
    {
        Hero::Equipable item = MakeItem(stack.uiId, stack.szCategory, stack.szName, stack.uiStack);
        // Prices of the scripted purchases.
        const std::pair<std::uint32_t, std::uint32_t> price = stack.uiId == POTION_ID   ? std::make_pair(20u, 5u)
                                                              : stack.uiId == ELIXIR_ID ? std::make_pair(30u, 0u)
                                                              : stack.uiId == TRAP_ID   ? std::make_pair(5000u, 1u)
                                                                                        : std::make_pair(0u, 1u);
        // The pair is cost, then units sold for it: the healing potion costs 20 for 5. Items
        // without a scripted price get 0 for 1.
        item.set_virtualcost(price.first);
        item.set_soldquantity(price.second);
        add(item, stack.uiQuantity);
    }
    for (int i = 0; i < 4; ++i)
    {
        Hero::Equipable charm =
            MakeItem(110 + static_cast<std::uint32_t>(i), "Grigris", "Charm" + std::to_string(i), 1);
        // The bonus grows as the malus does: charm 0 has +5 and 0, charm 3 has +20 and -6.
        charm.set_deltapv(5 * (i + 1));
        charm.set_deltapm(-2 * i);
        add(charm, 1);
    }
    // Names count from 01 but ids from the base, hence the i - 1: body "01" is 200 and body "24"
    // is 223.
    for (int i = 1; i <= 24; ++i)
        add(MakeItem(BODY_ID + static_cast<std::uint32_t>(i - 1), "Body", Number(i), 1), 1);
    for (int i = 1; i <= 20; ++i)
        add(MakeItem(300 + static_cast<std::uint32_t>(i - 1), "Weapon", Number(i), 1), 1);
    for (int i = 1; i <= 7; ++i)
        add(MakeItem(400 + static_cast<std::uint32_t>(i - 1), "CustoSpe", Number(i), 1), 1);
}

// Entries that have run out are left out of the answer but stay in m_vUser, so that units given
// back later still find their entry.
Hero::ResponseUserInventory CScriptedInventory::UserInventory() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Hero::ResponseUserInventory response;
    for (const Hero::UserEquipable& owned : m_vUser)
        if (owned.quantity() > 0)
            *response.add_listuserequipable() = owned;
    return response;
}

// Returns a copy, which the caller can walk after the lock is released. A hero with no entry gives
// an empty list, and the lookup does not create one.
std::vector<Hero::HeroItem> CScriptedInventory::HeroItems(std::uint32_t uiHero) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_mapHeroItems.find(uiHero);
    return it != m_mapHeroItems.end() ? it->second : std::vector<Hero::HeroItem>();
}

bool CScriptedInventory::Apply(const Hero::RequestHeroUpdateInventory& update)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // ApplyLocked changes the stock operation by operation and can fail midway, so both containers
    // are copied first and put back on refusal. This also drops the empty hero entry it may have
    // created.
    const auto userBefore = m_vUser;
    const auto heroesBefore = m_mapHeroItems;
    if (ApplyLocked(update))
        return true;
    m_vUser = userBefore;
    m_mapHeroItems = heroesBefore;
    return false;
}

// Expects m_mutex to be held: Apply holds it, and locking it again here would deadlock. On false
// the containers may be half changed, and only Apply's restore makes the refusal whole.
bool CScriptedInventory::ApplyLocked(const Hero::RequestHeroUpdateInventory& update)
{
    std::vector<Hero::HeroItem>& vItems = m_mapHeroItems[update.idhero()];
    auto owned = [&](std::uint32_t uiId)
    {
        return std::find_if(m_vUser.begin(), m_vUser.end(),
                            [&](const Hero::UserEquipable& e) { return e.equipable().id() == uiId; });
    };
    // A carried item is identified by equipable and slot together, so the same potion in slots 0
    // and 1 makes two separate entries.
    auto carried = [&](const Hero::HeroItemOperation& operation)
    {
        return std::find_if(vItems.begin(), vItems.end(),
                            [&](const Hero::HeroItem& item) {
                                return item.equipable().id() == operation.idequipable() &&
                                       item.idslot() == operation.idslot();
                            });
    };
    // Removals first: a move between two slots frees its units before it adds them.
    for (const Hero::HeroItemOperation& operation : update.lstremovequipable())
    {
        const auto itItem = carried(operation);
        const auto itOwned = owned(operation.idequipable());
        // Checking the quantity before the subtraction keeps it from passing below zero.
        if (itItem == vItems.end() || itOwned == m_vUser.end() || itItem->quantity() < operation.quantity())
            return false;
        itItem->set_quantity(itItem->quantity() - operation.quantity());
        itOwned->set_quantity(itOwned->quantity() + operation.quantity());
        // The erase invalidates iterators into vItems, so the lookup is done anew for each
        // operation.
        if (itItem->quantity() == 0)
            vItems.erase(itItem);
    }
    for (const Hero::HeroItemOperation& operation : update.lstaddedequipable())
    {
        const auto itOwned = owned(operation.idequipable());
        if (itOwned == m_vUser.end() || itOwned->quantity() < operation.quantity())
            return false;
        itOwned->set_quantity(itOwned->quantity() - operation.quantity());
        // With 7 potions owned and 2 added to a slot that holds 1, the user is left with 5 and the
        // slot has 3.
        auto itItem = carried(operation);
        if (itItem == vItems.end())
        {
            Hero::HeroItem& item = vItems.emplace_back();
            *item.mutable_equipable() = itOwned->equipable();
            item.set_idslot(operation.idslot());
            item.set_quantity(0);
            // emplace_back may have moved the vector's storage, so the iterator is taken again
            // from the new end.
            itItem = vItems.end() - 1;
        }
        itItem->set_quantity(itItem->quantity() + operation.quantity());
    }
    return true;
}

// Every call buys again: a first one takes the healing potions from 12 to 22, the elixirs from 3
// to 5 and the traps from 4 to 5.
std::vector<Hero::NotificationEquipableBought> CScriptedInventory::Purchase()
{
    const std::pair<std::uint32_t, std::uint32_t> purchases[] = {
        {POTION_ID, 10}, {ELIXIR_ID, 2}, {TRAP_ID, 1}, {UNKNOWN_ID, 1}};
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<Hero::NotificationEquipableBought> vNotifications;
    for (const auto& [uiId, uiQuantity] : purchases)
    {
        const auto itOwned =
            std::find_if(m_vUser.begin(), m_vUser.end(),
                         [uiWanted = uiId](const Hero::UserEquipable& e) { return e.equipable().id() == uiWanted; });
        // The unknown id matches no entry, so it changes no stock, yet its notification is still
        // produced.
        if (itOwned != m_vUser.end())
            itOwned->set_quantity(itOwned->quantity() + uiQuantity);
        Hero::NotificationEquipableBought& bought = vNotifications.emplace_back();
        bought.set_idequipable(uiId);
        bought.set_quantity(uiQuantity);
    }
    return vNotifications;
}

// The registered reactions keep a pointer to this object, which must therefore outlive their use
// by the server.
void CScriptedInventory::Install(CScriptedGameCenterServer& server,
                                 const std::vector<std::pair<std::uint32_t, std::string>>& vHeroes)
{
    // Heroes start with two mana potions in their first slot, taken from the user.
    for (const auto& [uiHero, strName] : vHeroes)
    {
        Hero::RequestHeroUpdateInventory start;
        start.set_idhero(uiHero);
        Hero::HeroItemOperation* pOperation = start.add_lstaddedequipable();
        pOperation->set_idequipable(MANA_ID);
        pOperation->set_quantity(2);
        pOperation->set_idslot(0);
        // The 7 mana potions cover three heroes and leave 1. A fourth would be refused and start
        // with nothing.
        Apply(start);
    }
    server.On("RequestUserInventory", [this](CScriptedExchange& exchange) { exchange.Answer(UserInventory()); });
    server.On("RequestHeroUpdateSelection",
              [this](CScriptedExchange& exchange)
              {
                  exchange.Answer(Hero::ResponseHeroUpdateSelection());
                  // The answer goes out before the notifications, and each selection runs the
                  // purchases again.
                  for (const Hero::NotificationEquipableBought& bought : Purchase())
                      exchange.Push(bought);
              });
    // HeroItems takes the mutex, so this must be called without holding it.
    auto fillHero = [this](Hero::Hero& hero, std::uint32_t uiId, const std::string& strName)
    {
        CScriptedGameCenterServer::FillWorldHero(hero, uiId, strName);
        for (const Hero::HeroItem& item : HeroItems(uiId))
            *hero.add_listitem() = item;
    };
    // The heroes are captured by value because the parameter is a reference that may not last
    // beyond this call.
    server.On("RequestHeroOwnedList",
              [vHeroes, fillHero](CScriptedExchange& exchange)
              {
                  Hero::ResponseHeroOwnedList response;
                  for (const auto& [uiId, strName] : vHeroes)
                      fillHero(*response.add_listhero(), uiId, strName);
                  exchange.Answer(response);
              });
    server.On("RequestHeroUpdateInventory",
              [this, vHeroes, fillHero](CScriptedExchange& exchange)
              {
                  const auto update = exchange.Parse<Hero::RequestHeroUpdateInventory>();
                  const auto itHero = std::find_if(vHeroes.begin(), vHeroes.end(),
                                                   [&](const auto& hero) { return hero.first == update.idhero(); });
                  // The hero is checked first, so an update for an unlisted hero never reaches the
                  // stock. Apply has released its lock by the time fillHero reads the new items
                  // for the answer.
                  if (itHero == vHeroes.end() || !Apply(update))
                  {
                      exchange.Throw("InventoryUpdateRefused", 3);
                      return;
                  }
                  Hero::ResponseHeroUpdateInventory response;
                  fillHero(*response.mutable_hero(), itHero->first, itHero->second);
                  exchange.Answer(response);
              });
}
} // namespace Test
