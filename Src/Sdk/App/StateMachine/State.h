#pragma once

#include "Sdk/Common/ClassDesc.h"

namespace Sdk
{
class CActor;
class CStateMachine;
class CStateMsg;

// A state of a state machine. The machine that accepts a state owns it and
// deletes it some time after it was popped or replaced.
class CState
{
    SDK_CLASS_DESC_ROOT(CState)

public:
    CState() = default;
    virtual ~CState() = default;
    CState(const CState&) = delete;
    CState& operator=(const CState&) = delete;

    // Binds the state to its machine and initialises it.
    virtual bool Attach(CStateMachine* pMachine);
    virtual bool Init();
    virtual void Release();
    virtual void Enter(CState* pPrevious);
    virtual void Exit(CState* pNext);
    virtual bool Update(const unsigned& uiDt);
    virtual bool Step(const unsigned& uiDt);
    virtual void OnMessage(CStateMsg* pMessage);

    CStateMachine* GetStateMachine() const { return m_pStateMachine; }
    // The parameter the state was entered with; 0 when it became current
    // again after the state above it was popped.
    int GetParam() const { return m_iParam; }

protected:
    // Writes one trace line to the machine's log, when attached and logging.
    void Trace(const char* pEvent) const;

    CStateMachine* m_pStateMachine = nullptr;
    int m_iParam = 0;

private:
    friend class CStateMachine;
};

// A state of an actor's own machine.
class CActorState : public CState
{
    SDK_CLASS_DESC(CActorState, CState)

public:
    // Fails unless the machine is an actor.
    bool Init() override;

    // The actor whose machine owns the state; null when not attached or when
    // the machine is not an actor.
    virtual CActor* GetActor() const;
};
} // namespace Sdk
