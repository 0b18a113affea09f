/*
 * Turns the game center's inventory answer into item records and works out the money left after a
 * purchase. ReadUserInventory walks the owned equipables, collects the ids of costume parts and
 * has MakeRecord shape the rest by category. Values cut to a limit by Clamp are counted in the
 * inventory, and a full record list is flagged, so the caller can tell that the result differs
 * from the answer.
 */
#include "Thalk/Game/Actors/Items/InventoryAnswers.h"

#include "DelvornHeroDialect.pb.h"
#include "Thalk/DataInfo/GameCenterTexts.h"
#include "Thalk/Game/Actors/Gui/Core/StartItems.h"

#include <algorithm>

namespace Thalk::InventoryAnswers
{
namespace
{
// An array rather than a pointer, because the erase in MakeRecord takes the length from sizeof.
constexpr const char OLD_MARK[] = "_old";

std::int32_t Clamp(std::uint32_t uiValue, std::int32_t iMax, int& iClamped)
{
    // Compared as unsigned before the cast, so a value above the int32 range is cut to iMax
    // instead of turning negative. iMax itself must not be negative.
    if (uiValue > static_cast<std::uint32_t>(iMax))
    {
        ++iClamped;
        return iMax;
    }
    return static_cast<std::int32_t>(uiValue);
}

const FX* FindFx(const GC::Hero::Equipable& kEquipable)
{
    const CItemHost* pHost = GetItemHost();
    return pHost != nullptr && kEquipable.has_fx() ? pHost->FindFx(kEquipable.fx()) : nullptr;
}

CItemInfo MakeRecord(const GC::Hero::Equipable& kEquipable, std::int32_t iQuantity, int& iClamped)
{
    const std::string& strCategory = kEquipable.category();
    const std::string& strName = kEquipable.name();
    const std::string strClass = GetHeroClassName(kEquipable.idclass());
    CItemInfo kItem;
    // An id too large for int32 is held at INT32_MAX and, unlike Clamp, this is not counted.
    kItem.m_iId = static_cast<std::int32_t>(std::min<std::uint32_t>(kEquipable.id(), INT32_MAX));
    if (IsEquipmentCategory(strCategory))
    {
        const std::string strKey = strCategory + "_" + strClass + "_" + strName;
        // Only the first argument swaps "Body" for "Custo"; the key keeps the real category. Body,
        // class 1 and name "Fire" give the key "Body_Wizard_Fire".
        kItem.m_strImage = MakeImageName(strCategory == "Body" ? "Custo" : strCategory, ToLowerCopy(strKey));
        kItem.m_strName = strKey;
        kItem.m_iCount = 1;
        // Equipment is grouped by its own name, while the other branches group by category.
        kItem.m_strGroup = strName;
        kItem.m_pFx = FindFx(kEquipable);
        kItem.m_iPartType = ParseItemPartType(strCategory);
        // Replaces the id set above, so equipment records cannot be told apart by id;
        // ReadUserInventory stores the real ids in m_vOwnedCustoIds.
        kItem.m_iId = -1;
    }
    else if (strCategory == "Grigris")
    {
        // The class goes into the image key but not into the name: class 2 and "Owl" give the name
        // "Grigris_Owl" and an image key built from "Grigris_Thief_Owl".
        kItem.m_strName = "Grigris_" + strName;
        kItem.m_strImage = MakeImageName("Grigris", ToLowerCopy("Grigris_" + strClass + "_" + strName));
        kItem.m_iCount = iQuantity;
        kItem.m_strGroup = "Grigris";
        kItem.m_pFx = FindFx(kEquipable);
        kItem.m_iPartType = ITEM_PART_GRIGRIS;
        kItem.m_iMaxStack = 1;
        kItem.m_iReserved = GRIGRIS_RESERVED;
        SetItemBonuses(kEquipable, kItem);
    }
    else if (strCategory == "Hero")
    {
        kItem.m_strName = "Hero_" + strName;
        kItem.m_strImage = MakeImageName("Hero", ToLowerCopy("Hero_" + strClass + "_" + strName));
        kItem.m_iCount = 1;
        kItem.m_strGroup = "Hero";
        kItem.m_iPartType = ITEM_PART_HERO;
        kItem.m_iMaxStack = 1;
    }
    else
    {
        // Any other category, known or not, is a consumable.
        std::string strShown = strName;
        const std::size_t uiOld = strShown.find(OLD_MARK);
        if (uiOld != std::string::npos)
        {
            // sizeof counts the closing zero, hence the minus one. "potion_old" shares the image
            // of "potion", while m_strName below keeps the mark.
            strShown.erase(uiOld, sizeof(OLD_MARK) - 1);
            kItem.m_bOld = true;
        }
        kItem.m_strName = strName;
        kItem.m_strImage = MakeImageName("Consommables", ToLowerCopy(strShown));
        kItem.m_iCount = iQuantity;
        kItem.m_strGroup = strCategory;
        kItem.m_pFx = FindFx(kEquipable);
        kItem.m_iPartType = ITEM_PART_CONSOMMABLE;
        kItem.m_iMaxStack = Clamp(kEquipable.maxstack(), MAX_STACK, iClamped);
    }
    return kItem;
}
} // namespace

bool IsCustoPartCategory(const std::string& strCategory)
{
    // Goes by the part type, whereas IsEquipmentCategory compares exact names. A category passing
    // only this test has its id kept but gets no record.
    const std::int32_t iPart = GetItemPartTypeOfGroup(strCategory);
    return iPart == ITEM_PART_CUSTOSPE || iPart == ITEM_PART_BODY || iPart == ITEM_PART_WEAPON;
}

bool IsEquipmentCategory(const std::string& strCategory)
{
    return strCategory == "CustoSpe" || strCategory == "Body" || strCategory == "Weapon";
}

CUserInventory ReadUserInventory(const GC::Hero::ResponseUserInventory& kAnswer)
{
    CUserInventory kInventory;
    for (const GC::Hero::UserEquipable& kOwned : kAnswer.listuserequipable())
    {
        if (kOwned.quantity() == 0)
            continue;
        const GC::Hero::Equipable& kEquipable = kOwned.equipable();
        if (IsCustoPartCategory(kEquipable.category()))
        {
            kInventory.m_vOwnedCustoIds.push_back(kEquipable.id());
            if (!IsEquipmentCategory(kEquipable.category()))
                continue;
        }
        // Continues rather than breaks, so costume ids further down the answer are still collected
        // once the records are full.
        if (kInventory.m_vItems.size() >= MAX_RECORDS)
        {
            kInventory.m_bTruncated = true;
            continue;
        }
        const std::int32_t iQuantity = Clamp(kOwned.quantity(), MAX_QUANTITY, kInventory.m_iClamped);
        kInventory.m_vItems.push_back(MakeRecord(kEquipable, iQuantity, kInventory.m_iClamped));
    }
    return kInventory;
}

CPurchase MoneyAfterPurchase(std::int64_t iMoney, std::uint32_t uiQuantity, const GC::Hero::Equipable& kEquipable)
{
    // A sold quantity of 0 counts as 1, which keeps the division below valid. That division rounds
    // down: 5 units at cost 10, sold by 3, come to 50 / 3 = 16.
    const std::uint64_t uiSold = std::max<std::uint32_t>(kEquipable.soldquantity(), 1);
    // At most 2^32 * 2^32: fits in 64 unsigned bits.
    const std::uint64_t uiPrice = static_cast<std::uint64_t>(uiQuantity) * kEquipable.virtualcost() / uiSold;
    CPurchase kPurchase;
    // Negative money is refused first, since the cast would turn it into a huge amount. A price
    // equal to the money passes and leaves 0.
    if (iMoney < 0 || uiPrice > static_cast<std::uint64_t>(iMoney))
    {
        kPurchase.m_bShort = true;
        return kPurchase;
    }
    kPurchase.m_iMoney = iMoney - static_cast<std::int64_t>(uiPrice);
    return kPurchase;
}
} // namespace Thalk::InventoryAnswers
