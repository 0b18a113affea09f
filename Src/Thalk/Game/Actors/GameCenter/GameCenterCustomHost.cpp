/*
 * Answers the hero preview's questions from the DataInfoManager singleton and writes the edited
 * look back to it. The cache is fetched again on each call, so the host itself holds nothing but
 * the actor pointer, which serves only the connection test. SetEditedLook stores the parts under
 * indices from 0, and GetEditedCustoms reads them back the same way. BuildCustoItemList belongs to
 * CGuiCustomScene and works on the scene's own slots, asking the host only whether the start menus
 * exist.
 */
#include "Thalk/Game/Actors/GameCenter/GameCenterCustomHost.h"

#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Actors/GameCenter/ActorGameCenter.h"
#include "Thalk/Game/Actors/GameCenter/StateGameCenter.h"
#include "Thalk/Game/Actors/Gui/ActorGui.h"
#include "Thalk/Game/Actors/Items/InventoryAnswers.h"
#include "Thalk/Game/Actors/Items/ItemInfo.h"
#include "Thalk/Gui/GuiCustomScene.h"

#include "Sdk/Common/Format.h"

#include <cstdio>

namespace Thalk
{
bool CGameCenterCustomHost::IsConnected() const
{
    // The actor may be null, so it is tested before its state is read.
    return m_pActor != nullptr && Sdk::IsKindOf<CStateGameCenterConnected>(m_pActor->GetState());
}

bool CGameCenterCustomHost::IsInStartMenus() const
{
    return CStateGuiStart::GetInstance() != nullptr;
}

std::vector<CGuiCustomHost::CCategory> CGameCenterCustomHost::GetCustoCategories(uint32_t uiClass) const
{
    return DataInfoManager::GetInstance()->GetCustoCategoriesForClass(uiClass);
}

bool CGameCenterCustomHost::IsCustomItemOwned(uint32_t uiEquipableId) const
{
    return DataInfoManager::GetInstance()->IsCustomItemOwned(uiEquipableId);
}

// Returns -1 and leaves kWeapon untouched when the cache counts no weapon for the class; otherwise
// the cache fills kWeapon and its result is passed on.
int CGameCenterCustomHost::GetOfferedWeapon(uint32_t uiClass, Equipable& kWeapon) const
{
    DataInfoManager* pCache = DataInfoManager::GetInstance();
    // Asking for a class the catalogue never named is reported by the cache.
    if (pCache->GetWeaponCountForClass(uiClass) == 0)
        return -1;
    return pCache->GetOfferedWeaponForClass(uiClass, &kWeapon);
}

bool CGameCenterCustomHost::FindWeaponByName(uint32_t uiClass, const std::string& strName, Equipable& kWeapon) const
{
    return DataInfoManager::GetInstance()->FindWeaponForClass(uiClass, strName, kWeapon);
}

std::vector<CGuiCustomHost::HeroCustom> CGameCenterCustomHost::GetEditedCustoms() const
{
    // The parts in part order from 0; the cache holds them without gap.
    const DataInfoManager* pCache = DataInfoManager::GetInstance();
    std::vector<HeroCustom> vCustoms;
    // No count is asked for: with parts 0, 1 and 2 stored, the lookup of 3 reaches end() and three
    // entries are returned.
    for (int32_t i = 0;; ++i)
    {
        const auto it = pCache->FindEditedCustom(i);
        if (it == pCache->GetEditedCustoms().end())
            break;
        vCustoms.push_back(it->second);
    }
    return vCustoms;
}

uint32_t CGameCenterCustomHost::GetEditedSkinColor() const
{
    return DataInfoManager::GetInstance()->GetEditedSkinColor();
}

void CGameCenterCustomHost::SetEditedLook(const Equipable& kWeapon, uint32_t uiSkinColor,
                                          const std::vector<HeroCustom>& vCustoms)
{
    DataInfoManager* pCache = DataInfoManager::GetInstance();
    pCache->SetEditedSkinColor(uiSkinColor);
    pCache->SetEditedWeapon(kWeapon);
    // Clearing comes before the new parts: going from five parts to three would otherwise leave 3
    // and 4 behind, and GetEditedCustoms would return them too.
    pCache->ClearEditedCustoms();
    for (std::size_t i = 0; i < vCustoms.size(); ++i)
        pCache->SetEditedCustom(static_cast<int32_t>(i), vCustoms[i]);
}

// A member of the preview defined with the start menus: its records are
// theirs, in a library the GUI's does not reach.
void CGuiCustomScene::BuildCustoItemList(std::vector<CItemInfo>& vItems, int32_t& iSlot,
                                         GuiCustom::CCustomColour& kBodyA, GuiCustom::CCustomColour& kBodyB,
                                         GuiCustom::CCustomColour& kOtherA) const
{
    // Cleared before the early return, so without start menus the caller gets an empty list, with
    // the slot and colours left as they were.
    vItems.clear();
    const CGuiCustomHost* pHost = GetGuiCustomHost();
    if (pHost == nullptr || !pHost->IsInStartMenus())
        return;
    char szNumber[16];
    for (int32_t i = 0; i < m_iSlotCount; ++i)
    {
        const CGuiCustomSlot& kSlot = m_aSlots[static_cast<std::size_t>(i)];
        // The size test also drops a slot with no items: selection 0 against size 0.
        if (!InventoryAnswers::IsEquipmentCategory(kSlot.m_strName) ||
            kSlot.m_iSelected >= static_cast<int32_t>(kSlot.m_vItems.size()))
            continue;
        const bool bBody = kSlot.m_strName == "Body";
        if (bBody)
        {
            kBodyA = kSlot.m_kColorA;
            kBodyB = kSlot.m_kColorB;
        }
        else
        {
            kOtherA = kSlot.m_kColorA;
            // With several non-body slots, the last one decides both iSlot and kOtherA.
            iSlot = i;
        }
        const std::string strKey = GetSelectedItemKey(i);
        std::snprintf(szNumber, sizeof(szNumber), "%02i",
                      kSlot.m_vItems[static_cast<std::size_t>(kSlot.m_iSelected)].m_iNumber);
        vItems.emplace_back(MakeImageName(bBody ? "Custo" : "CustoSpe", Sdk::ToLowerCopy(strKey)), strKey, 1, szNumber,
                            std::string(), ParseItemPartType(kSlot.m_strName), 1, false);
    }
    std::snprintf(szNumber, sizeof(szNumber), "%02i", m_iWeaponItem);
    // Item 7 is padded to "07", so a model named X gets the key "Weapon_X_07"; only the image name
    // uses the lowercase copy.
    const std::string strWeaponKey = "Weapon_" + m_strModelName + "_" + szNumber;
    vItems.emplace_back(MakeImageName("Weapon", Sdk::ToLowerCopy(strWeaponKey)), strWeaponKey, 1, szNumber,
                        std::string(), ParseItemPartType("Weapon"), 1, false);
}
} // namespace Thalk
