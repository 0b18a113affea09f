#pragma once

#include "Sdk/App/StateMachine/State.h"
#include "Sdk/App/StateMachine/StateMsg.h"
#include "Sdk/Common/ClassDesc.h"
#include "Sdk/Common/Function.h"

#include <list>

namespace Sdk
{
class CLog;
class CStateMachine;

// A queued change of a state machine's stack: a delegate taking the machine
// and one bound argument, run later by the machine's step.
class CStateCommand
{
public:
    using Function = CFunction<bool(CStateMachine*, int)>;
    using FStateFactory = CState* (*)();

    CStateCommand() = default;
    CStateCommand(const Function& kFunction, int iArgument) : m_kFunction(kFunction), m_iArgument(iArgument) {}

    // The kit's own commands.
    static CStateCommand PushState(CState* pState, int iParam = 0);
    static CStateCommand ChangeState(CState* pState, int iParam = 0);
    static CStateCommand PopState();
    // Creates the new state only when the command runs, then changes to it.
    static CStateCommand ChangeStateFactory(FStateFactory pFactory, int iParam = 0);
    template <class TState> static CStateCommand ChangeStateTo(int iParam = 0)
    {
        return ChangeStateFactory(&CreateState<TState>, iParam);
    }

    bool HasInvoker() const { return m_kFunction.HasInvoker(); }
    bool Run(CStateMachine* pMachine) const { return m_kFunction(pMachine, m_iArgument); }

private:
    template <class TState> static CState* CreateState() { return new TState(); }

    Function m_kFunction;
    int m_iArgument = 0;
};

// A stack of states whose top is the current state, a queue of commands that
// change the stack (one runs per step), and the popped states waiting to be
// deleted. Messages reach the current state synchronously.
class CStateMachine
{
    SDK_CLASS_DESC_ROOT(CStateMachine)

public:
    // Kinds of OnEvent.
    enum EEvent
    {
        EVENT_STATE_CHANGED = 0,
        EVENT_UPDATE = 1,
        EVENT_STEP = 2,
        EVENT_STATE_CHANGING = 3,
        EVENT_MESSAGE = 4,
    };

    CStateMachine() = default;
    virtual ~CStateMachine();
    CStateMachine(const CStateMachine&) = delete;
    CStateMachine& operator=(const CStateMachine&) = delete;

    virtual bool ClearStates();
    virtual void Release();
    virtual bool Update(const unsigned& uiDt);
    virtual bool Step(const unsigned& uiDt);
    virtual bool OnEvent(int iKind, CStateMsg* pMessage);
    virtual void SendMessage(CStateMsg* pMessage, bool bForward);
    virtual void OnMessage(CStateMsg* pMessage);
    virtual void ForwardMessage(CStateMsg* pMessage);
    virtual bool FlushDeferredCommand();
    virtual bool ExecuteCommand();
    virtual bool StepStates(const unsigned& uiDt);
    virtual bool CollectDeadStates();
    virtual void SwitchStates(CState* pOld, CState* pNew, int iParam);

    CState* GetState() const;
    CLog* SetLog(CLog* pLog);
    CLog* GetLog() const { return m_pLog; }

    // Immediate stack changes; game code normally queues them as commands.
    bool PushState(CState* pState, int iParam);
    bool ChangeState(CState* pState, int iParam);
    bool PopState();
    bool PopAllStates();

    // Deferred commands wait until the machine has no current state.
    void PushCommand(const CStateCommand& kCommand, bool bDeferred);
    void QueuePopState(bool bDeferred);
    void ClearCommands();

    std::size_t GetNbCommands() const { return m_lCmds.size(); }
    std::size_t GetNbDeferredCommands() const { return m_lDeferredCmds.size(); }
    std::size_t GetNbStates() const { return m_stackStates.size(); }
    std::size_t GetNbDeadStates() const { return m_lDeadStates.size(); }

protected:
    CLog* m_pLog = nullptr;
    std::list<CState*> m_stackStates;
    std::list<CStateCommand> m_lCmds;
    std::list<CStateCommand> m_lDeferredCmds;
    std::list<CState*> m_lDeadStates;

private:
    bool AcceptState(CState* pState);
    void RetireState(CState* pState);
    void DeleteDeadStates();
    std::string GetClassName() const;
};
} // namespace Sdk
