/*
 * Keeps a stack of states and changes it either at once or through queued commands. PushCommand
 * files a command in the normal or the deferred queue; a Step then runs one normal command, moves
 * one deferred command over, or steps the current state and deletes the retired ones. Push, change
 * and pop each call SwitchStates between EVENT_STATE_CHANGING and EVENT_STATE_CHANGED. A popped or
 * replaced state is released at once but waits in m_lDeadStates to be deleted.
 */
#include "Sdk/App/StateMachine/StateMachine.h"

#include "Sdk/App/Game.h"
#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Common/Output.h"

namespace Sdk
{
namespace
{
bool RunPushState(CState* pState, CStateMachine* pMachine, int iParam)
{
    return pMachine && pMachine->PushState(pState, iParam);
}

bool RunChangeState(CState* pState, CStateMachine* pMachine, int iParam)
{
    return pMachine && pMachine->ChangeState(pState, iParam);
}

bool RunPopState(CStateMachine* pMachine, int)
{
    return pMachine && pMachine->PopState();
}

// A command may name no state: the machine then decides (a push warns, a
// change pops), as a direct call would.
bool RunPushNoState(CStateMachine* pMachine, int iParam)
{
    return RunPushState(nullptr, pMachine, iParam);
}

bool RunChangeToNoState(CStateMachine* pMachine, int iParam)
{
    return RunChangeState(nullptr, pMachine, iParam);
}

// The machine refuses a state that cannot initialise; nobody else knows of
// a state that a factory made, so it goes at once.
bool RunChangeStateFactory(CState* pState, CStateMachine* pMachine, int iParam)
{
    if (RunChangeState(pState, pMachine, iParam))
        return true;
    // AcceptState has already released the refused state, so only the deletion is left.
    delete pState;
    return false;
}

// Every queued command is traced with its call stack while the application
// logs actor creation.
void TraceCommandCallstack()
{
    // A deferred command gets here twice: when it is pushed and when it moves to the normal queue.
    CGame* pGame = GetGame();
    if (pGame && pGame->GetLogActorCreation())
        pGame->LogCallstack();
}

std::string ClassNameOf(const CState* pState)
{
    // Null gives an empty name, so callers can pass GetState() unchecked.
    return pState ? pState->GetClassDesc()->GetName() : std::string();
}
} // namespace

CStateCommand CStateCommand::PushState(CState* pState, int iParam)
{
    return CStateCommand(pState ? Function::Bind<&RunPushState>(pState) : Function::BindFree<&RunPushNoState>(),
                         iParam);
}

CStateCommand CStateCommand::ChangeState(CState* pState, int iParam)
{
    return CStateCommand(pState ? Function::Bind<&RunChangeState>(pState) : Function::BindFree<&RunChangeToNoState>(),
                         iParam);
}

CStateCommand CStateCommand::PopState()
{
    return CStateCommand(Function::BindFree<&RunPopState>(), 0);
}

CStateCommand CStateCommand::ChangeStateFactory(FStateFactory pFactory, int iParam)
{
    return CStateCommand(Function::BindYield<&RunChangeStateFactory>(pFactory), iParam);
}

// Only checks and deletes no state: Release must have emptied the lists before.
CStateMachine::~CStateMachine()
{
    SDK_ASSERT(m_lCmds.empty(), "Non-empty state-machine commands stack");
    SDK_ASSERTF(!GetState(), "Remaining states %s", ClassNameOf(GetState()).c_str());
    SDK_ASSERT(m_lDeadStates.empty(), "Remaining dead states");
    m_pLog = nullptr;
}

std::string CStateMachine::GetClassName() const
{
    return GetClassDesc()->GetName();
}

CState* CStateMachine::GetState() const
{
    return m_stackStates.empty() ? nullptr : m_stackStates.back();
}

CLog* CStateMachine::SetLog(CLog* pLog)
{
    CLog* pPrevious = m_pLog;
    m_pLog = pLog;
    return pPrevious;
}

bool CStateMachine::ClearStates()
{
    SDK_ASSERT(m_stackStates.size() <= 1, "Non-empty state-machine states stack");
    m_stackStates.clear();
    m_pLog = nullptr;
    return true;
}

void CStateMachine::Release()
{
    SDK_ASSERT(m_lCmds.empty(), "Non-empty state-machine commands stack");
    SDK_ASSERTF(!GetState(), "Remaining states. Current state is %s", ClassNameOf(GetState()).c_str());
    ClearCommands();
    // Popping still calls Exit, Enter and Release on the states, which trace through this machine,
    // so the log pointer is cleared last.
    while (!m_stackStates.empty() && m_stackStates.back())
        PopState();
    DeleteDeadStates();
    m_pLog = nullptr;
}

bool CStateMachine::Update(const unsigned& uiDt)
{
    CState* pState = GetState();
    if (!pState)
        return true;
    CStateMsgDt kMessage(uiDt);
    OnEvent(EVENT_UPDATE, &kMessage);
    // A failed update only warns, whereas a failed step makes StepStates return false.
    if (!pState->Update(uiDt))
        SDK_WARNING("Update failure in state %s", ClassNameOf(pState).c_str());
    return true;
}

bool CStateMachine::Step(const unsigned& uiDt)
{
    // A pending command takes the place of the state's step. With two commands queued and a
    // current state throughout, two steps run the commands and the third steps the state. Without
    // a state, a deferred command needs two steps: one to move it, one to run it.
    if (GetState())
        return m_lCmds.empty() ? StepStates(uiDt) : ExecuteCommand();
    if (!m_lCmds.empty())
        return ExecuteCommand();
    if (!m_lDeferredCmds.empty())
        return FlushDeferredCommand();
    return StepStates(uiDt);
}

bool CStateMachine::OnEvent(int, CStateMsg*)
{
    return true;
}

void CStateMachine::SendMessage(CStateMsg* pMessage, bool bForward)
{
    OnEvent(EVENT_MESSAGE, pMessage);
    OnMessage(pMessage);
    // Read after OnMessage, so if that handler changed the stack, the new current state gets the
    // message.
    if (CState* pState = GetState())
        pState->OnMessage(pMessage);
    if (bForward)
        ForwardMessage(pMessage);
}

void CStateMachine::OnMessage(CStateMsg*) {}

void CStateMachine::ForwardMessage(CStateMsg*) {}

bool CStateMachine::FlushDeferredCommand()
{
    if (m_lDeferredCmds.empty())
        return true;
    TraceCommandCallstack();
    // Moves just the oldest command and does not run it; a later step does.
    m_lCmds.push_back(m_lDeferredCmds.front());
    m_lDeferredCmds.pop_front();
    return true;
}

bool CStateMachine::ExecuteCommand()
{
    if (m_lCmds.empty())
        return true;
    // The running command is held apart, so that what it does to the queue
    // (queue more, clear it) cannot pull it away from under its own call.
    std::list<CStateCommand> lRunning;
    lRunning.splice(lRunning.begin(), m_lCmds, m_lCmds.begin());
    const CStateCommand& kCommand = lRunning.front();
    if (!kCommand.HasInvoker() || kCommand.Run(this))
        return true;
    // A failed command returns to the head of the queue, ahead of those queued meanwhile, and is
    // tried again by the next step that executes a command.
    m_lCmds.splice(m_lCmds.begin(), lRunning);
    SDK_WARNING("Could not execute state-machine command in %s", GetClassName().c_str());
    return false;
}

bool CStateMachine::StepStates(const unsigned& uiDt)
{
    if (CState* pState = GetState())
    {
        CStateMsgDt kMessage(uiDt);
        OnEvent(EVENT_STEP, &kMessage);
        if (!pState->Step(uiDt))
        {
            SDK_WARNING("Step failure in state %s", ClassNameOf(pState).c_str());
            return false;
        }
    }
    // Reached also without a current state, so the last popped state still gets deleted; a failed
    // state step puts this off to a later one.
    if (!CollectDeadStates())
    {
        SDK_WARNING("States garbage collector failure in %s", GetClassName().c_str());
        return false;
    }
    return true;
}

bool CStateMachine::CollectDeadStates()
{
    DeleteDeadStates();
    return true;
}

void CStateMachine::DeleteDeadStates()
{
    while (!m_lDeadStates.empty())
    {
        CState* pState = m_lDeadStates.front();
        m_lDeadStates.pop_front();
        delete pState;
    }
}

void CStateMachine::SwitchStates(CState* pOld, CState* pNew, int iParam)
{
    if (pOld)
        pOld->Exit(pNew);
    if (pNew)
    {
        // Set before Enter, so that GetParam already answers the new value there.
        pNew->m_iParam = iParam;
        pNew->Enter(pOld);
    }
}

// Attaches a state that is about to join the stack; a state that cannot
// initialise is released and left to its creator.
bool CStateMachine::AcceptState(CState* pState)
{
    if (pState->Attach(this))
        return true;
    SDK_WARNING("Could not initialize state %s in %s", ClassNameOf(pState).c_str(), GetClassName().c_str());
    pState->Release();
    return false;
}

// Deletion waits because the state may have asked for its own removal and still have a method
// running.
void CStateMachine::RetireState(CState* pState)
{
    pState->Release();
    m_lDeadStates.push_back(pState);
}

bool CStateMachine::PushState(CState* pState, int iParam)
{
    if (!pState)
    {
        SDK_WARNING("Cannot push NULL state in %s", GetClassName().c_str());
        return false;
    }
    CState* pPrevious = GetState();
    if (!AcceptState(pState))
        return false;
    OnEvent(EVENT_STATE_CHANGING, nullptr);
    // Exit and Enter run before the new state joins the stack, so GetState() still answers the
    // previous one in both.
    SwitchStates(pPrevious, pState, iParam);
    m_stackStates.push_back(pState);
    OnEvent(EVENT_STATE_CHANGED, nullptr);
    return true;
}

bool CStateMachine::ChangeState(CState* pState, int iParam)
{
    CState* pPrevious = GetState();
    // Checked before anything changes: when the new state is refused, the old one stays current
    // and gets no Exit.
    if (pState && !AcceptState(pState))
        return false;
    OnEvent(EVENT_STATE_CHANGING, nullptr);
    SwitchStates(pPrevious, pState, iParam);
    if (pPrevious)
    {
        // The old state is still on top during its Release; the new one takes its place
        // afterwards.
        RetireState(pPrevious);
        m_stackStates.pop_back();
    }
    if (pState)
        m_stackStates.push_back(pState);
    OnEvent(EVENT_STATE_CHANGED, nullptr);
    return true;
}

bool CStateMachine::PopState()
{
    CState* pPopped = GetState();
    if (!pPopped)
    {
        SDK_WARNING("No state to pop in %s", GetClassName().c_str());
        // An empty stack counts as success, so a queued pop is not put back and retried.
        return true;
    }
    OnEvent(EVENT_STATE_CHANGING, nullptr);
    // Removed first, so that GetState() gives the uncovered state, which is then entered with
    // parameter 0.
    m_stackStates.pop_back();
    SwitchStates(pPopped, GetState(), 0);
    RetireState(pPopped);
    OnEvent(EVENT_STATE_CHANGED, nullptr);
    return true;
}

bool CStateMachine::PopAllStates()
{
    // Uncovered states are entered again on the way down: with three stacked, the lower two each
    // get an Enter before their own Exit.
    while (GetState())
    {
        if (!PopState())
            return false;
    }
    return true;
}

void CStateMachine::PushCommand(const CStateCommand& kCommand, bool bDeferred)
{
    TraceCommandCallstack();
    (bDeferred ? m_lDeferredCmds : m_lCmds).push_back(kCommand);
}

void CStateMachine::QueuePopState(bool bDeferred)
{
    PushCommand(CStateCommand::PopState(), bDeferred);
}

void CStateMachine::ClearCommands()
{
    m_lCmds.clear();
    m_lDeferredCmds.clear();
}

} // namespace Sdk
