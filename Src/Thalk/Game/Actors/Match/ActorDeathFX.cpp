/*
 * Reads how long a stock effect's model lasts, starts its animations on the match's display clock
 * and adds up the milliseconds of each step. Nothing here ends the effect when its duration has
 * passed.
 */
#include "Thalk/Game/Actors/Match/ActorDeathFX.h"

#include "Platform/Gamebryo/NiNode.h"
#include "Platform/Gamebryo/NiTimeController.h"
#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Actors/Match/FX/FXSmall.h"

namespace Thalk
{
bool CActorDeathFX::Init(const Sdk::CActorInit* pInit)
{
    if (!CSceneActor::Init(pInit))
        return false;
    if (const auto* pSceneInit = Sdk::DynamicCast<const CSceneActorInit>(pInit))
    {
        // An init that is not a CSceneActorInit skips this and keeps the default duration.
        const float fSeconds =
            GetModelDuration(pSceneInit->m_pathModel.ToString(), static_cast<float>(DEFAULT_DURATION_MS) * 0.001f);
        // The cast drops the fraction: 1.2346 s becomes 1234 ms.
        m_iDurationMs = static_cast<std::int32_t>(fSeconds * 1000.0f);
    }
    const CActorMatch* pMatch = GetActorMatch();
    if (GetObject() && GetObject()->GetRoot())
        NiTimeController::StartAnimations(GetObject()->GetRoot(), pMatch ? pMatch->GetDisplayTime() : 0.0f);
    return true;
}

bool CActorDeathFX::StepSelf(const unsigned& uiDt)
{
    if (!CSceneActor::StepSelf(uiDt))
        return false;
    m_iElapsedMs += static_cast<std::int32_t>(uiDt);
    return true;
}
} // namespace Thalk
