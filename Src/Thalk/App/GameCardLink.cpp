/*
 * Answers the cards' questions about spells, items and the spell shop from the FX manager, the
 * data cache and, in a match, the local hero. A spell is copied into a plain card structure, and
 * the hero may then correct its ultimate flag.
 */
#include "Thalk/App/GameCardLink.h"

#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Items/ItemInfo.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Actors/Match/FX/FX.h"
#include "Thalk/Game/Actors/Match/FX/FXManager.h"

#include "DelvornHeroData.pb.h"

#include <algorithm>

namespace Thalk
{
SGuiCardSpell MakeCardSpell(const FX& kFx)
{
    SGuiCardSpell kSpell;
    kSpell.m_strName = kFx.GetName();
    kSpell.m_iCategory = kFx.m_iCategory;
    kSpell.m_iLaunchType = kFx.m_iLaunchType;
    kSpell.m_iAffectedTarget = kFx.m_iAffectedTarget;
    kSpell.m_bUltimate = kFx.m_bUltime;
    kSpell.m_fMana = kFx.m_fMana;
    kSpell.m_fCooldown = kFx.m_fCoolDown;
    kSpell.m_mapValues = kFx.GetDataTexts();
    return kSpell;
}

bool CGameCardLink::FindSpell(const std::string& strName, SGuiCardSpell& kSpell) const
{
    const FX* pFx = FXManager::GetInstance().GetFx(strName);
    // An unknown name leaves kSpell as the caller passed it.
    if (pFx == nullptr)
        return false;
    kSpell = MakeCardSpell(*pFx);
    // In a match the local hero's class file says whether the spell is an ultimate, as for its price.
    CActorMatch* pMatch = GetActorMatch();
    const auto* pHero = pMatch ? Sdk::DynamicCast<CHero>(pMatch->GetLocalHero()) : nullptr;
    // Without a match, a hero or this competence, the flag from the FX definition stands.
    if (const CCompetence* pCompetence = pHero ? pHero->GetCompetences().Find(strName) : nullptr)
        kSpell.m_bUltimate = pCompetence->m_bUltimate;
    return true;
}

bool CGameCardLink::FindItemImage(std::int32_t iItemId, std::string& strImage) const
{
    const DataInfoManager* pData = DataInfoManager::GetInstance();
    // The sign is tested before the cast, which would turn -1 into 4294967295 and look that up.
    const DataInfoManager::Equipable* pEquipable =
        pData != nullptr && iItemId > 0 ? pData->FindEquipable(static_cast<std::uint32_t>(iItemId)) : nullptr;
    if (pEquipable == nullptr)
        return false;
    strImage = CItemInfo(*pEquipable, 1).m_strImage;
    return true;
}

bool CGameCardLink::IsSpellShopOpenFor(std::int32_t iSlot) const
{
    // An empty std::function tests false, so the shop counts as closed until SetSpellShop() has
    // supplied a callback.
    return m_spellShop && m_spellShop(iSlot);
}
} // namespace Thalk
