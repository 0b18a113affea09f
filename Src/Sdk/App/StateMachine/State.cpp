/*
 * Gives states their default behaviour: each life-cycle call writes a trace line to the machine's
 * log, and updates, steps and messages do nothing. Attach comes first, since tracing and GetActor
 * both go through the machine pointer.
 */
#include "Sdk/App/StateMachine/State.h"

#include "Sdk/App/Actor.h"
#include "Sdk/App/StateMachine/StateMachine.h"
#include "Sdk/Common/Log.h"

namespace Sdk
{
namespace
{
const char* const STATE_SOURCE = "Vantrel/Src/Sdk/App/StateMachine/State";
} // namespace

void CState::Trace(const char* pEvent) const
{
    if (!m_pStateMachine || !m_pStateMachine->GetLog())
        return;
    CLog* pLog = m_pStateMachine->GetLog();
    pLog->At(STATE_SOURCE, __LINE__);
    pLog->WriteLine(std::string(pEvent) + GetClassDesc()->GetName());
}

bool CState::Attach(CStateMachine* pMachine)
{
    if (!pMachine)
        return false;
    // Set before Init, which already reads it to trace and, in CActorState, to find the actor.
    m_pStateMachine = pMachine;
    return Init();
}

bool CState::Init()
{
    Trace("Init ");
    return true;
}

void CState::Release()
{
    // Traced first, because the log is reached through the pointer cleared next.
    Trace("Release ");
    m_pStateMachine = nullptr;
}

void CState::Enter(CState*)
{
    Trace("Enter ");
}

void CState::Exit(CState*)
{
    Trace("Exit ");
}

bool CState::Update(const unsigned&)
{
    return true;
}

bool CState::Step(const unsigned&)
{
    return true;
}

void CState::OnMessage(CStateMsg*) {}

bool CActorState::Init()
{
    const bool bInit = CState::Init();
    return bInit && GetActor() != nullptr;
}

CActor* CActorState::GetActor() const
{
    return DynamicCast<CActor>(m_pStateMachine);
}
} // namespace Sdk
