#pragma once

#include "Thalk/Game/Actors/ActorSwitchClassMembers.h"

namespace Thalk
{
class CCharacter;

// The base of a character's states: the command re-evaluation every state
// runs. Only standing and walking exist so far.
class CCharacterState : public CState
{
    SDK_CLASS_DESC(CCharacterState, CState)

public:
    bool Init() override;
    CCharacter* GetCharacter() const;
    // Orders the state the current command asks for; true when it ordered a
    // change. With bIdleWhenReached false a reached target changes nothing.
    // Others call it when they change the character's command at once.
    bool CheckWishedState(bool bIdleWhenReached);
};

// Standing: draws its idle delay on entry; walks when the command points away.
class CCharacterStateIdle : public CCharacterState
{
    SDK_CLASS_DESC(CCharacterStateIdle, CCharacterState)

public:
    void Enter(Sdk::CState* pPrevious) override;
    bool Step(const unsigned& uiDt) override;
    float GetIdleDelay() const { return m_fIdleDelay; }

private:
    float m_fIdleDelay = 0.0f;
};

// Walking along the searched path; stands once the target is reached.
class CCharacterStateMove : public CCharacterState
{
    SDK_CLASS_DESC(CCharacterStateMove, CCharacterState)

public:
    bool Step(const unsigned& uiDt) override;
};
} // namespace Thalk
