#pragma once

#include "Thalk/Game/Actors/Character/CharacterPtr.h"
#include "Thalk/Game/Actors/Character/SceneActor.h"

#include <cstdint>

namespace Thalk
{
class CCharacter;

// One of the match's stock effects (a death puff, a crate breaking): a model
// shown for its own duration, on a character or on the ground. The match
// removes it through its delayed removals.
class CActorDeathFX : public CSceneActor
{
    SDK_CLASS_DESC(CActorDeathFX, CSceneActor)

public:
    static constexpr std::int32_t DEFAULT_DURATION_MS = 2000;

    // The duration is the model's own (its animation frames), else 2000 ms.
    bool Init(const Sdk::CActorInit* pInit) override;
    bool StepSelf(const unsigned& uiDt) override;

    std::int32_t GetDurationMs() const { return m_iDurationMs; }
    std::int32_t GetElapsedMs() const { return m_iElapsedMs; }
    void SetCharacter(CCharacter* pCharacter) { m_kCharacter = pCharacter; }
    CCharacter* GetCharacter() const { return m_kCharacter.Get(); }

private:
    std::int32_t m_iDurationMs = DEFAULT_DURATION_MS;
    std::int32_t m_iElapsedMs = 0;
    CharacterPtr<CCharacter> m_kCharacter;
};
} // namespace Thalk
