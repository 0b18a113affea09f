/*
 * Builds a hero for the match from a class name, a position, an inventory, a customisation text
 * and a team. The class name picks the model folder and the actor is created on it; it then gets
 * its items, its skin, the cached models of its effects, its team and its place among the heroes,
 * and ends in the idle state. For the inventory the conversion also exists the other way, from a
 * hero's slots back to the network form.
 */
#include "Thalk/Game/Actors/Match/ActorMatch.h"

#include "Gfx/Object.h"
#include "Platform/Gamebryo/NiNode.h"
#include "Sdk/App/Game.h"
#include "Sdk/Common/Format.h"
#include "Sdk/Common/Log.h"
#include "Thalk/Game/Actors/Character/CharacterStates.h"
#include "Thalk/Game/Actors/Character/HeroBase.h"
#include "Thalk/Game/Actors/Items/ItemSlots.h"
#include "Thalk/Game/Actors/Match/ActorSelection.h"
#include "Thalk/Game/Actors/Match/FX/FX.h"
#include "Thalk/Game/Actors/Match/HeroCustomInfo.h"

namespace Thalk
{
namespace
{
// The model folder of each class, in the order of EHeroClass.
constexpr const char* const HERO_MODEL_NAMES[HERO_UNKNOWN] = {"Wizard", "Thief", "Executioner"};

// Copies up to the smaller of the two slot counts; slots past it keep the values they were
// constructed with. MakeNetInventory is the inverse and must carry the same three fields.
CItemSlots ToItemSlots(const NetInventoryInfo& kInventory)
{
    CItemSlots kSlots;
    for (std::size_t i = 0; i < NetInventoryInfo::SLOT_COUNT && i < CItemSlots::SLOT_COUNT; ++i)
    {
        kSlots.m_akSlots[i].m_uiEquipableId = kInventory.m_akSlots[i].m_uiItemId;
        kSlots.m_akSlots[i].m_uiQuantity = kInventory.m_akSlots[i].m_uiQuantity;
        kSlots.m_akSlots[i].m_uiSlotIndex = kInventory.m_akSlots[i].m_uiSlot;
    }
    return kSlots;
}

// The look of the customisation text (the record's defaults without one) on
// the hero's model, its weapon effect node hidden.
void DressHero(CHero& kHero, CCharacterInit& kInit, std::int32_t iClass, const std::string& strHeroCustom,
               Sdk::CLog* pLog)
{
    // A hero without a model root stays undressed and nothing is logged. iClass indexes the name
    // table unchecked, so it must be a known class; CreateCharacterFromModel has already turned
    // HERO_UNKNOWN away.
    Gfx::CObject* pObject = kHero.GetObject();
    if (!pObject || !pObject->GetRoot())
        return;
    const std::string strClass = HERO_MODEL_NAMES[iClass];
    CHeroCustomInfo kLook(strClass, iClass);
    if (!strHeroCustom.empty() && !kLook.ParseCustomText(strHeroCustom))
        Sdk::CLog::Printf(pLog, "The look of the %s is refused: it keeps the default one", strClass.c_str());
    std::vector<std::string> vstrMerged;
    kLook.AssembleSkin(kInit.m_kInit3DCharacter, *pObject, &vstrMerged);
    // This text serves the log alone. A merged part that the look does not list is written with
    // index 0: "Hat" at index 2 and an unlisted "Belt" give " Hat 2 Belt 0".
    std::string strParts;
    for (const std::string& strPart : vstrMerged)
    {
        const auto it = kLook.GetParts().find(strPart);
        strParts += Sdk::Format(" %s %d", strPart.c_str(), it == kLook.GetParts().end() ? 0 : it->second.m_iIndex);
    }
    Sdk::CLog::Printf(pLog, "%s in its skin: parts%s, weapon %d", strClass.c_str(),
                      strParts.empty() ? " none" : strParts.c_str(), kLook.GetWeapon());
    if (NiAVObject* pFx = pObject->GetRoot()->GetObjectByName("FX_Weapon"))
        pFx->SetAppCulled(true);
}
} // namespace

NetInventoryInfo MakeNetInventory(const CItemSlots& kSlots)
{
    NetInventoryInfo kInventory;
    for (std::size_t i = 0; i < NetInventoryInfo::SLOT_COUNT && i < CItemSlots::SLOT_COUNT; ++i)
        kInventory.m_akSlots[i] = {kSlots.m_akSlots[i].m_uiEquipableId, kSlots.m_akSlots[i].m_uiQuantity,
                                   kSlots.m_akSlots[i].m_uiSlotIndex};
    return kInventory;
}

CHero* CActorMatch::CreateCharacterFromModel(const std::string& strClass, const NiPoint3& kPosition,
                                             const NetInventoryInfo& kInventory, const std::string& strHeroCustom,
                                             std::int32_t iTeam)
{
    // The class names a folder: only the three classes build one.
    const std::int32_t iClass = ParseHeroClass(strClass.c_str());
    Sdk::CGame* pGame = Sdk::GetGame();
    if (iClass == HERO_UNKNOWN || !pGame)
        return nullptr;
    // The path is built from the table's name, not from the caller's text: the Thief gives
    // "Data/3d/Heroes/Thief" and, in it, "Thief.kfm".
    const std::string strName = HERO_MODEL_NAMES[iClass];
    const std::string strFolder = "Data/3d/Heroes/" + strName;
    CCharacterInit kInit(this, kPosition, Sdk::CPath(strFolder), Sdk::CPath(strFolder + "/" + strName + ".kfm"));
    // HeroBase: a class whose data file names an attack FX launches it instead of the weapon blow.
    CHero* pHero = pGame->CreateActor<HeroBase>(&kInit, this);
    if (!pHero)
        return nullptr;
    const auto& k = kInventory.m_akSlots;
    // Six slots are read by fixed index, so SLOT_COUNT must not fall below 6.
    Sdk::CLog::Printf(
        GetLog(), "%i*%i-Slot%i / %i*%i-Slot%i / %i*%i-Slot%i / %i*%i-Slot%i / %i*%i-Slot%i / %i*%i-Slot%i ",
        k[0].m_uiItemId, k[0].m_uiQuantity, k[0].m_uiSlot, k[1].m_uiItemId, k[1].m_uiQuantity, k[1].m_uiSlot,
        k[2].m_uiItemId, k[2].m_uiQuantity, k[2].m_uiSlot, k[3].m_uiItemId, k[3].m_uiQuantity, k[3].m_uiSlot,
        k[4].m_uiItemId, k[4].m_uiQuantity, k[4].m_uiSlot, k[5].m_uiItemId, k[5].m_uiQuantity, k[5].m_uiSlot);
    const CItemSlots kSlots = ToItemSlots(kInventory);
    pHero->GetItems().LoadItems(&kSlots);
    // The dressing reads the 3D part of the same kInit the actor was created from, and has to come
    // before the fade nodes are collected, or the merged parts would be left out of them.
    DressHero(*pHero, kInit, iClass, strHeroCustom, GetLog());
    // Its competences' models are cached now, not in the middle of a step.
    for (std::int32_t iSchool = 0; iSchool < CHeroCompetences::SCHOOL_COUNT; ++iSchool)
    {
        for (const CCompetence& kCompetence : pHero->GetCompetences().GetSchool(iSchool))
            AddPendingFx(kCompetence.m_strName);
    }
    if (const FX* pPassive = pHero->GetPassiveAttackFx())
        AddPendingFx(pPassive->GetName());
    // The names above were only queued; this call loads their models, along with those of any name
    // that was already pending.
    PreloadPendingAssets();
    pHero->SetTeam(iTeam);
    AddHero(pHero, GetDynamicRoot(), false);
    // The nodes an invisible hero fades, its dressed parts included.
    if (CFadeNodeList* pFade = pHero->GetFadeProperty())
        CollectFadeNodes(pHero->GetObject() ? pHero->GetObject()->GetRoot() : nullptr, *pFade);
    ChangeActorState<CCharacterStateIdle>(pHero);
    return pHero;
}
} // namespace Thalk
