/*
 * Takes in the game center's answers about the player's items: the whole inventory, and the notice
 * of a purchase. The inventory answer replaces the item list and fills a table of known items by
 * ID; the purchase notice carries an ID and a quantity, so it needs that table to find the price
 * and the item. Both keep the cache's list of owned look items in step and refresh the rack when
 * the home screen is shown.
 */
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Actors/Gui/ActorGui.h"

#include "DelvornHeroDialect.pb.h"
#include "Sdk/Common/Format.h"
#include "Sdk/Common/Log.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Actors/GameCenter/GameCenterEvents.h"
#include "Thalk/Game/Actors/Gui/Core/InventoryRack.h"
#include "Thalk/Game/Actors/Items/InventoryAnswers.h"
#include "Thalk/Gui/GuiData.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>

namespace Thalk
{
namespace
{
// The customisation items whose ownership the look's prices read.
bool IsOwnableLookItem(const GC::Hero::Equipable& kEquipable)
{
    return kEquipable.category() == "Body" || kEquipable.category() == "CustoSpe" || kEquipable.category() == "Weapon";
}
} // namespace

// Keeps a copy of its own, as the message doesn't outlive its handler. A later record with the
// same ID replaces the earlier one. DressHeroWith also looks here for the item it puts on.
void CStateGuiStart::RememberEquipable(const GC::Hero::Equipable& kEquipable)
{
    m_mapKnownEquipables[kEquipable.id()] = std::make_shared<const GC::Hero::Equipable>(kEquipable);
}

bool CStateGuiStart::OnUserInventory(Sdk::CStateMsg* pMessage)
{
    // The cast isn't checked: this handler must be bound to the inventory event and no other.
    const auto& kEvent = *static_cast<const GC::EventUserInventory*>(pMessage);
    // The wait box closes before the error test, so a failed answer doesn't leave it open. On an
    // error the old inventory stays.
    CloseWaitBox(BOX_INVENTORY);
    if (kEvent.HasError())
    {
        ShowErrorBox(kEvent.GetError().label);
        return true;
    }
    InventoryAnswers::CUserInventory kInventory = InventoryAnswers::ReadUserInventory(kEvent.GetData());
    if (kInventory.m_bTruncated)
        Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "Warning: user inventory cut to %zu records",
                          InventoryAnswers::MAX_RECORDS);
    if (kInventory.m_iClamped > 0)
        Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "Warning: %d user inventory counts out of range",
                          kInventory.m_iClamped);
    DataInfoManager* pData = DataInfoManager::GetInstance();
    if (pData != nullptr)
        pData->ClearOwnedCustoIds();
    // This walks the answer itself and not the list read from it, so records cut from that list
    // are still known by ID.
    for (const GC::Hero::UserEquipable& kOwned : kEvent.GetData().listuserequipable())
    {
        RememberEquipable(kOwned.equipable());
        if (pData != nullptr && kOwned.quantity() > 0 && IsOwnableLookItem(kOwned.equipable()))
            pData->AddOwnedCustoId(kOwned.equipable().id());
    }
    m_vInventoryItems = std::move(kInventory.m_vItems);
    // The rack's list belongs to the old inventory. The home screen fills it again at once through
    // the filter; elsewhere it stays empty.
    m_vRackItems.clear();
    if (m_eCurrentScreen == HOME)
    {
        SelectInventoryFilter(1);
    }
    else if (m_eCurrentScreen == LOGIN || m_eCurrentScreen == ENDSTAT)
    {
        // After a login or a finished game, the hero list is asked for once the inventory is in.
        SendGameCenterRequest(GC::Hero::RequestHeroOwnedList());
        ShowWaitBox("HERO_LIST", "GET_HERO_LIST", BOX_HERO_LIST);
    }
    return true;
}

bool CStateGuiStart::OnEquipableBought(Sdk::CStateMsg* pMessage)
{
    const auto& kEvent = *static_cast<const GC::EventNotificationEquipableBought*>(pMessage);
    const auto& kBought = kEvent.GetData();
    const auto itKnown = m_mapKnownEquipables.find(kBought.idequipable());
    // With no known record there is no price, so neither the money nor the inventory is touched.
    if (itKnown == m_mapKnownEquipables.end())
        return true;
    const GC::Hero::Equipable& kEquipable = *itKnown->second;
    const InventoryAnswers::CPurchase kPurchase =
        InventoryAnswers::MoneyAfterPurchase(m_iVirtualMoney, kBought.quantity(), kEquipable);
    // A price above the money is logged and the purchase still goes on, with the balance
    // MoneyAfterPurchase gives.
    if (kPurchase.m_bShort)
        Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "Warning: purchase of equipable %u above the money",
                          kEquipable.id());
    // The balance is worked out in 64 bits and held to the 32-bit maximum before the cast, which
    // would otherwise change its value.
    m_iVirtualMoney =
        static_cast<std::int32_t>(std::min<std::int64_t>(kPurchase.m_iMoney, std::numeric_limits<std::int32_t>::max()));
    GuiData::SetTextByName("LeftFixMenu/ChosenImage/Money", Sdk::Format("%d", m_iVirtualMoney));
    if (DataInfoManager* pData = DataInfoManager::GetInstance())
    {
        // The cache keeps the balance for the screens that read it again (end of game).
        pData->SetVirtualMoney(static_cast<std::uint32_t>(m_iVirtualMoney));
        // A look's part or weapon bought is owned from now on.
        if (kBought.quantity() > 0 && IsOwnableLookItem(kEquipable))
            pData->AddOwnedCustoId(kEquipable.id());
    }
    if (m_eCurrentScreen == CUSTO)
        RefreshCustomHeroAfterPurchase();
    // The smaller value is taken while both are unsigned, so a huge quantity can't turn negative
    // in the cast.
    const std::int32_t iCount =
        static_cast<std::int32_t>(std::min<std::uint32_t>(kBought.quantity(), InventoryAnswers::MAX_QUANTITY));
    // Class 0 fits any hero. An item for another class is paid for and may be owned, but isn't
    // added to this hero's inventory.
    const bool bForHero = kEquipable.idclass() == 0 || kEquipable.idclass() == m_uiSelectedHeroClass;
    const bool bAdded = bForHero && iCount > 0 && m_vInventoryItems.size() < InventoryAnswers::MAX_RECORDS;
    if (bAdded)
        m_vInventoryItems.emplace_back(kEquipable, iCount);
    Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "Purchase of %u x equipable %u: money %d, %zu inventory records",
                      kBought.quantity(), kEquipable.id(), m_iVirtualMoney, m_vInventoryItems.size());
    if (!bAdded)
        return true;
    if (m_eCurrentScreen == HOME)
    {
        // The rack keeps the filter it shows.
        const auto* itFilter =
            std::find(std::begin(InventoryRack::FILTERS), std::end(InventoryRack::FILTERS), m_strInventoryFilter);
        // A filter found at index 3 gives tab 4. One that isn't in the table gives a number past
        // the last tab, and SelectInventoryFilter then leaves the rack alone.
        SelectInventoryFilter(static_cast<int>(itFilter - std::begin(InventoryRack::FILTERS)) + 1);
    }
    return true;
}
} // namespace Thalk
