#pragma once

#include "Thalk/Game/Actors/ActorSwitchClassMembers.h"

#include <cstdint>
#include <string>

namespace Thalk
{
class CCharacter;
class CMecanism;
class FX;
struct AnimationClip;

// The animations of the character states; each state plays one, chosen by
// the character's kind.
enum EStateClip : std::int32_t
{
    CLIP_IDLE,
    CLIP_WALK,
    CLIP_TOWARDS_TARGET,
    CLIP_SILENT_MOVE,
    CLIP_HIT,
    CLIP_DEATH,
    CLIP_CONCENTRATION,
    CLIP_INCANTATION,
    CLIP_JINX,
    CLIP_SPECIAL,
    CLIP_MECANISM,
    CLIP_THROW,
    CLIP_CARRY,
    CLIP_BREATHING_CARRY,
    CLIP_SCAN,
    CLIP_STUN,
    CLIP_VICTORY,
    CLIP_DEFEAT,
    CLIP_WAIT,
    CLIP_COUNT,
};

// The clip a state plays for a kind; null when that kind plays nothing there.
const AnimationClip* GetStateClip(EStateClip eClip, std::int32_t iKind);
// The Move clip of the character as it stands now (SilentMove, a target, its kind).
const AnimationClip* GetMoveClip(const CCharacter& kCharacter);

// The state argument of an FX (a state's argument is one int): 0 for none.
int GetFxArgument(const FX* pFx);
const FX* GetFxOfArgument(int iArgument);

// What every state's step starts with: a stunned character goes to Stun, a
// terrorized one runs (Carry when it carries something).
void CheckSpecialStates(CCharacter& kCharacter);
// The one-second tick of the red-light penalty; the timer is in seconds.
void StepPenaltyTimer(CCharacter& kCharacter, float& fTimer, float fDtMs);

// The character state base: the command re-evaluation every state runs.
class CCharacterState : public CState
{
    SDK_CLASS_DESC(CCharacterState, CState)

public:
    bool Init() override;
    void Enter(Sdk::CState* pPrevious) override;
    CCharacter* GetCharacter() const;
    // Orders the state the current command asks for; true when it ordered a
    // change. With bIdleWhenReached false a reached target changes nothing.
    bool CheckWishedState(bool bIdleWhenReached);
    // Only the FX states keep an FX.
    virtual void SetFx(const FX* /*pFx*/) {}

protected:
    // The state's own entry, after the kit's and SetFx.
    virtual void OnEnter() {}
    void StepPenalty(float fDtMs);

    float m_fPenaltyTimer = 1.0f;
};

// The states that play their clip to the end (Hit and Death): they are not
// character states for the kit's type tests.
class CCharacterBlockingState : public CState
{
    SDK_CLASS_DESC(CCharacterBlockingState, CState)

public:
    bool Init() override;
    void Exit(Sdk::CState* pNext) override;
    CCharacter* GetCharacter() const;

protected:
    float m_fPenaltyTimer = 1.0f;
};

// Standing: draws its idle delay on entry; a hero waits once it has passed.
class CCharacterStateIdle : public CCharacterState
{
    SDK_CLASS_DESC(CCharacterStateIdle, CCharacterState)

public:
    bool Init() override;
    void Release() override;
    bool Step(const unsigned& uiDt) override;
    float GetIdleDelay() const { return m_fIdleDelay; }

protected:
    void OnEnter() override;

private:
    float m_fIdleDelay = 0.0f;
};

// Walking along the searched path.
class CCharacterStateMove : public CCharacterState
{
    SDK_CLASS_DESC(CCharacterStateMove, CCharacterState)

public:
    bool Init() override;
    void Release() override;
    bool Step(const unsigned& uiDt) override;
    bool IsRunning() const { return m_bRunning; }
    bool IsTurning() const { return m_bTurning; }

protected:
    void OnEnter() override;

private:
    void StepAnimation(float fDtMs);
    void RestartClip(bool bOnce);

    bool m_bRunning = false;
    bool m_bTurning = false;
    float m_fSpeed = 0.0f;
    bool m_bSilentMove = false;
};

// Standing still with a carried object.
class CCharacterStateBreathingCarry : public CCharacterState
{
    SDK_CLASS_DESC(CCharacterStateBreathingCarry, CCharacterState)

public:
    void Exit(Sdk::CState* pNext) override;
    bool Step(const unsigned& uiDt) override;

protected:
    void OnEnter() override;
};

// The patrol monsters' rest.
class CCharacterStateScan : public CCharacterState
{
    SDK_CLASS_DESC(CCharacterStateScan, CCharacterState)

public:
    bool Step(const unsigned& uiDt) override;

protected:
    void OnEnter() override;
};

// A hero's idle animation after its idle delay.
class CCharacterStateWait : public CCharacterState
{
    SDK_CLASS_DESC(CCharacterStateWait, CCharacterState)

public:
    bool Step(const unsigned& uiDt) override;

protected:
    void OnEnter() override;

private:
    std::int32_t m_iRemaining = 0;
};

// The end-of-round clips.
class CCharacterStateVictory : public CCharacterState
{
    SDK_CLASS_DESC(CCharacterStateVictory, CCharacterState)

public:
    bool Step(const unsigned& uiDt) override;

protected:
    void OnEnter() override;

private:
    std::int32_t m_iRemaining = 0;
};

class CCharacterStateDefeat : public CCharacterState
{
    SDK_CLASS_DESC(CCharacterStateDefeat, CCharacterState)

public:
    bool Step(const unsigned& uiDt) override;

protected:
    void OnEnter() override;

private:
    std::int32_t m_iRemaining = 0;
};

// Held while the Stun bit is set.
class CCharacterStateStun : public CCharacterState
{
    SDK_CLASS_DESC(CCharacterStateStun, CCharacterState)

public:
    bool Step(const unsigned& uiDt) override;

protected:
    void OnEnter() override;
};

// Walking with a carried object.
class CCharacterStateCarry : public CCharacterState
{
    SDK_CLASS_DESC(CCharacterStateCarry, CCharacterState)

public:
    bool Init() override;
    void Exit(Sdk::CState* pNext) override;
    bool Step(const unsigned& uiDt) override;

protected:
    void OnEnter() override;

private:
    bool StepAnimation(float fDtMs);

    bool m_bRunning = false;
    bool m_bTurning = false;
    float m_fSpeed = 0.0f;
};

// Throwing the carried object at the command's point.
class CCharacterStateThrow : public CCharacterState
{
    SDK_CLASS_DESC(CCharacterStateThrow, CCharacterState)

public:
    bool Step(const unsigned& uiDt) override;

protected:
    void OnEnter() override;

private:
    std::int32_t m_iLength = 0;
    std::int32_t m_iElapsed = 0;
};

// Using a mecanism (a switch, a chest, a door).
class CCharacterStateMecanism : public CCharacterState
{
    SDK_CLASS_DESC(CCharacterStateMecanism, CCharacterState)

public:
    bool Init() override;
    void Exit(Sdk::CState* pNext) override;
    bool Step(const unsigned& uiDt) override;
    // Whether a Mecanism state holds the mecanism now.
    static bool IsInUse(const CMecanism* pMecanism);

protected:
    void OnEnter() override;

private:
    CMecanism* m_pMecanism = nullptr;
    bool m_bRefused = false;
    std::int32_t m_iTimeLeft = 0;
};

// Dying: the body stays shown for the clip and one more second.
class CCharacterStateDeath : public CCharacterBlockingState
{
    SDK_CLASS_DESC(CCharacterStateDeath, CCharacterBlockingState)

public:
    void Enter(Sdk::CState* pPrevious) override;
    bool Step(const unsigned& uiDt) override;

private:
    std::int32_t m_iElapsed = 0;
    std::int32_t m_iLength = 0;
};

// Striking the command's target, one blow per clip.
class CCharacterStateHit : public CCharacterBlockingState
{
    SDK_CLASS_DESC(CCharacterStateHit, CCharacterBlockingState)

public:
    void Enter(Sdk::CState* pPrevious) override;
    bool Step(const unsigned& uiDt) override;
    std::int32_t GetElapsed() const { return m_iElapsed; }
    std::int32_t GetLength() const { return m_iLength; }

private:
    bool StepAttack(float fDtMs);
    void StartBlow();

    std::int32_t m_iElapsed = 0;
    std::int32_t m_iLength = 0;
};
} // namespace Thalk

#include "Thalk/Game/Actors/Character/CharacterSpellStates.h"
