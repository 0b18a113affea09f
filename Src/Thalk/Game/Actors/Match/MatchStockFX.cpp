// The match's stock effects: the death puff, the crate break and the level-up
// model from the shared FX reservoir, shown where something happened and
// removed after a delay.
#include "Thalk/Game/Actors/Match/ActorMatch.h"

#include "Platform/Gamebryo/NiNode.h"
#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Log.h"
#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/Actors/Character/FXRest.h"
#include "Thalk/Game/Actors/Match/ActorDeathFX.h"

#include <array>

namespace Thalk
{
namespace
{
constexpr const char* STOCK_FOLDER = "Data/FX/Reservoir_FX/";
// Index 3 has no model.
constexpr std::array<const char*, CActorMatch::STOCK_FX_COUNT> STOCK_NAMES = {"Death_Pouf", "BreakCaseFX", "LevelUp",
                                                                              ""};

NiNode* RootOf(const CSceneActor* pActor)
{
    return pActor && pActor->GetObject() ? pActor->GetObject()->GetRoot() : nullptr;
}
} // namespace

std::string CActorMatch::GetStockFXPath(std::int32_t iIndex)
{
    SDK_ASSERT_TEXT(iIndex >= 0 && iIndex < STOCK_FX_COUNT, "(i>=0 && i<N)", "out of array range");
    if (iIndex < 0 || iIndex >= STOCK_FX_COUNT || STOCK_NAMES[static_cast<std::size_t>(iIndex)][0] == '\0')
        return std::string();
    return std::string(STOCK_FOLDER) + STOCK_NAMES[static_cast<std::size_t>(iIndex)] + ".nif";
}

std::size_t CActorMatch::PreloadStockModels()
{
    std::size_t uiHanded = 0;
    for (std::int32_t i = 0; i < STOCK_FX_COUNT; ++i)
    {
        const std::string strPath = GetStockFXPath(i);
        if (strPath.empty())
            continue;
        PreloadModel(strPath);
        ++uiHanded;
    }
    PreloadModel(BOMB_MODEL);
    return uiHanded + 1;
}

bool CActorMatch::CreateStockFX(std::int32_t iIndex, const NiPoint3& kPosition, CCharacter* pCharacter,
                                CActorDeathFX** ppOut)
{
    const std::string strPath = GetStockFXPath(iIndex);
    Sdk::CGame* pGame = Sdk::GetGame();
    CActorDeathFX* pEffect = nullptr;
    if (!strPath.empty() && pGame)
    {
        const Sdk::CPath model(strPath);
        const CSceneActorInit kInit(this, NiPoint3(kPosition.x, kPosition.y, 0.0f), model.GetParent(), model);
        pEffect = pGame->CreateActor<CActorDeathFX>(&kInit, this);
    }
    if (!pEffect)
    {
        SDK_ASSERT_TEXT(false, "false", "Can't initialise FX");
        return false;
    }
    pEffect->SetCharacter(pCharacter);
    NiNode* pParent = pCharacter ? RootOf(pCharacter) : GetStaticWorld();
    if (NiNode* pRoot = RootOf(pEffect); pRoot && pParent)
    {
        pRoot->SetAppCulled(false);
        pParent->AttachChild(pRoot);
        pRoot->Update(m_fDisplayTime);
    }
    pEffect->SetShown(true);
    ++m_iStockFXCreated;
    if (ppOut)
        *ppOut = pEffect;
    return true;
}

bool CActorMatch::CreateFXRest(CCharacter* pHero)
{
    if (!pHero)
        return false;
    Sdk::CGame* pGame = Sdk::GetGame();
    FXRest* pRest = nullptr;
    if (pGame)
    {
        const Sdk::CPath model(FXRest::MODEL);
        const CCharacterInit kInit(this, NiPoint3(0.0f, 0.0f, 0.0f), model.GetParent(), model);
        pRest = pGame->CreateActor<FXRest>(&kInit, this);
    }
    if (!pRest)
    {
        Sdk::CLog::Printf(GetLog(), "Match : the rest spot of %s could not be made", pHero->GetName().c_str());
        SDK_ASSERT_TEXT(false, "false", "Can't initialise FXRest");
        return false;
    }
    pRest->SetHero(pHero);
    AddRestSpot(pRest, RootOf(pHero), true);
    Sdk::CLog::Printf(GetLog(), "Match : %s (%d) rests, its rest spot is made", pHero->GetName().c_str(),
                      pHero->GetCharacterId());
    return true;
}

bool CActorMatch::PlayStockFX(std::int32_t iDelayMs, std::int32_t iIndex, const NiPoint3& kPosition,
                              CCharacter* pCharacter)
{
    CActorDeathFX* pEffect = nullptr;
    if (!CreateStockFX(iIndex, kPosition, pCharacter, &pEffect))
        return false;
    ScheduleRemoval(pEffect, iDelayMs);
    return true;
}

void CActorMatch::RemoveStockFX(CSceneActor* pEffect)
{
    if (NiNode* pRoot = RootOf(pEffect); pRoot && pRoot->GetParent())
    {
        NiNode* pParent = pRoot->GetParent();
        pParent->DetachChild(pRoot);
        pParent->Update(m_fDisplayTime);
    }
    ReleaseChild(pEffect, true);
}
} // namespace Thalk
