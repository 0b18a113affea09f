#pragma once

#include "Sdk/App/Actor.h"
#include "Sdk/App/Game.h"
#include "Sdk/App/StateMachine/StateMachine.h"
#include "Sdk/Common/Assert.h"

namespace Sdk
{
class CDataTree;
}

namespace Thalk
{
// An actor's init record that carries its settings node (null when the
// configuration has none).
class CActorSettingsInit : public Sdk::CActorInit
{
    SDK_CLASS_DESC(CActorSettingsInit, Sdk::CActorInit)

public:
    explicit CActorSettingsInit(const Sdk::CDataTree* pSettings = nullptr) : m_pSettings(pSettings) {}

    const Sdk::CDataTree* m_pSettings;
};

// The game's actor base: the kit actor, described under the game's name.
class CActor : public Sdk::CActor
{
    SDK_CLASS_DESC(CActor, Sdk::CActor)

public:
    // Game actors write their life and their states to the game log.
    CActor()
    {
        if (Sdk::CGame* pGame = Sdk::GetGame())
            SetLog(pGame->GetLog());
    }
};

// The game's state base for actor states.
class CState : public Sdk::CActorState
{
    SDK_CLASS_DESC(CState, Sdk::CActorState)
};

template <class T> Sdk::CState* NewState()
{
    return new T();
}

// The executors of the queued change and push commands: the factory runs
// when the command does, so each run makes a fresh state.
bool RunChangeStateFactory(Sdk::CState* pState, Sdk::CStateMachine* pMachine, int iArgument);
bool RunPushStateFactory(Sdk::CState* pState, Sdk::CStateMachine* pMachine, int iArgument);

inline Sdk::CStateCommand MakeChangeCommand(Sdk::CStateCommand::FStateFactory pFactory, int iArgument)
{
    return Sdk::CStateCommand(Sdk::CStateCommand::Function::BindYield<&RunChangeStateFactory>(pFactory), iArgument);
}

inline Sdk::CStateCommand MakePushCommand(Sdk::CStateCommand::FStateFactory pFactory, int iArgument)
{
    return Sdk::CStateCommand(Sdk::CStateCommand::Function::BindYield<&RunPushStateFactory>(pFactory), iArgument);
}

// Machine-level commands: they run at the machine's next step.
template <class T> void ChangeState(Sdk::CStateMachine* pMachine, bool bDeferred = false, int iArgument = 0)
{
    if (pMachine)
        pMachine->PushCommand(MakeChangeCommand(&NewState<T>, iArgument), bDeferred);
}

template <class T> void PushState(Sdk::CStateMachine* pMachine, bool bDeferred = false, int iArgument = 0)
{
    if (pMachine)
        pMachine->PushCommand(MakePushCommand(&NewState<T>, iArgument), bDeferred);
}

// Actor-level commands: states change only inside a fixed step, so that the
// simulation stays the same on every peer; a change asked elsewhere is
// reported and still queued.
inline void AssertInStep()
{
    Sdk::CGame* pGame = Sdk::GetGame();
    SDK_ASSERT_TEXT(pGame && pGame->IsStepping(), "GetGame()->IsStepping()", "states should be changed in step");
}

template <class T> void ChangeActorState(Sdk::CActor* pActor, bool bDeferred = false, int iArgument = 0)
{
    AssertInStep();
    ChangeState<T>(pActor, bDeferred, iArgument);
}

template <class T> void PushActorState(Sdk::CActor* pActor, bool bDeferred = false, int iArgument = 0)
{
    AssertInStep();
    PushState<T>(pActor, bDeferred, iArgument);
}

inline void PopActorState(Sdk::CActor* pActor, bool bDeferred = false)
{
    if (pActor)
        pActor->QueuePopState(bDeferred);
}
} // namespace Thalk
