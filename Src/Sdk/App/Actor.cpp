#include "Sdk/App/Actor.h"

#include "Sdk/App/ActorStore.h"
#include "Sdk/App/Game.h"
#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Utility/LifeTime.h"
#include "Sdk/Utility/Profiler.h"

#include <algorithm>

namespace Sdk
{
namespace
{
const char* const ACTOR_SOURCE = "Vantrel/Src/Sdk/App/Actor";

// Reports a missing application at the operations that need one.
CGame* GetCheckedGame()
{
    CGame* pGame = GetGame();
    SDK_ASSERT_TEXT(pGame, "GetGame()", "Invalid game !");
    return pGame;
}

CActorStore* GetStore()
{
    CGame* pGame = GetGame();
    return pGame ? pGame->GetActorStore() : nullptr;
}

// The actor an ID names, or null, without any report for a stale ID.
CActor* Resolve(const CID& kId)
{
    CActorStore* pStore = GetStore();
    if (!pStore || !pStore->GetList().IsValid(kId))
        return nullptr;
    return pStore->GetList().Get(kId);
}

bool Contains(const std::vector<CID>& vIds, const CID& kId)
{
    return std::find(vIds.begin(), vIds.end(), kId) != vIds.end();
}
} // namespace

// Marks the actor as running for the length of one of its own operations.
// The last one to return finishes a release made while it ran, which deletes
// the actor: its callers touch it no more.
class CActor::CRunningScope
{
public:
    explicit CRunningScope(CActor& kActor) : m_kActor(kActor) { ++m_kActor.m_iRunning; }
    ~CRunningScope()
    {
        if (--m_kActor.m_iRunning == 0 && m_kActor.m_bReleaseWhenStopped)
            m_kActor.FinishReleaseWhenStopped();
    }
    CRunningScope(const CRunningScope&) = delete;
    CRunningScope& operator=(const CRunningScope&) = delete;

private:
    CActor& m_kActor;
};

// The clocks go with the actor; the state machine then checks what is left.
CActor::CActor() = default;
CActor::~CActor() = default;

void CActor::WriteLog(const std::string& strLine) const
{
    CLog* pLog = GetLog();
    if (!pLog)
        return;
    pLog->At(ACTOR_SOURCE, __LINE__);
    pLog->WriteLine(strLine);
}

bool CActor::Init(const CActorInit*)
{
    m_kInitRelease.Init();
    GetCheckedGame();
    if (!InitLifeTime())
        return false;
    WriteLog(GetClassName() + " initialized");
    return true;
}

void CActor::Release()
{
    m_kInitRelease.Release();
    WriteLog(GetClassName() + " released");
    ReleaseLifeTime();
    SDK_ASSERT(GetNbChildren() == 0, "Children actors are still attached !");
    ReleaseChildren(true);
    if (GetNbChildren() != 0)
        SDK_WARNING("Remaining children");
    CStateMachine::Release();
}

void CActor::FinishReleaseWhenStopped()
{
    // Cleared first: what Release runs may run the actor again.
    m_bReleaseWhenStopped = false;
    Release();
    delete this;
}

bool CActor::InitLifeTime()
{
    m_pLifeTime.reset();
    m_pLifeTimeLimit.reset();
    return true;
}

bool CActor::CreateLifeTime()
{
    m_pLifeTime = std::make_unique<CLifeTime>();
    m_pLifeTimeLimit = std::make_unique<CLifeTime>();
    if (!m_pLifeTime->Start(true, 0, 0))
        return false;
    // The limit clock is never stepped.
    return m_pLifeTimeLimit->Start(false, 1, 0);
}

void CActor::ReleaseLifeTime()
{
    for (std::unique_ptr<CLifeTime>* ppClock : {&m_pLifeTime, &m_pLifeTimeLimit})
    {
        if (*ppClock)
        {
            (*ppClock)->Reset();
            ppClock->reset();
        }
    }
}

bool CActor::IsLifeTimeOver() const
{
    return m_pLifeTime && m_pLifeTimeLimit && m_pLifeTime->GetTotalMs() >= m_pLifeTimeLimit->GetTotalMs();
}

void CActor::EndLifeTime()
{
    if (!m_pLifeTime || !m_pLifeTimeLimit)
        CreateLifeTime();
    if (!m_pLifeTime || !m_pLifeTimeLimit)
        return;
    m_pLifeTime->Start(false, m_pLifeTimeLimit->GetTotalMs(), CTimeCounter::DIGIT_MILLISECOND);
}

bool CActor::Update(const unsigned& uiDt)
{
    CRunningScope kRunning(*this);
    if (!UpdateSelf(uiDt))
        return false;
    if (m_bReleaseWhenStopped)
        return true;
    return UpdateChildren(uiDt);
}

bool CActor::UpdateSelf(const unsigned& uiDt)
{
    return CStateMachine::Update(uiDt);
}

bool CActor::UpdateChildren(const unsigned& uiDt)
{
    return WalkChildren(EWalk::UPDATE, uiDt);
}

bool CActor::Step(const unsigned& uiDt)
{
    CRunningScope kRunning(*this);
    if (!StepSelf(uiDt))
        return false;
    if (m_bReleaseWhenStopped)
        return true;
    return StepChildren(uiDt);
}

bool CActor::StepSelf(const unsigned& uiDt)
{
    SDK_PROFILE("CActor_StepSelf");
    SDK_PROFILE("CActor_StepLifeTime");
    if (!StepOwnLifeTime(uiDt))
        return false;
    SDK_PROFILE("CActor_CStateMachineStep");
    if (!CStateMachine::Step(uiDt))
        return false;
    if (!m_bReleaseWhenStopped && IsLifeTimeOver())
        OnLifeTimeOver();
    return true;
}

bool CActor::StepOwnLifeTime(const unsigned& uiDt)
{
    if (!m_pLifeTime)
        return true;
    const int iDt = static_cast<int>(uiDt);
    return m_pLifeTime->Step(iDt);
}

bool CActor::StepChildren(const unsigned& uiDt)
{
    SDK_PROFILE("CActor_StepChildren");
    return WalkChildren(EWalk::STEP, uiDt);
}

// Walks a copy of the child list, so that children attached or released by
// the walk itself do not disturb it. A child released during the walk is no
// longer listed and is passed over; an entry that is still listed but
// resolves to nothing is a fault and ends the walk. The walk ends when the
// actor itself is released by it.
bool CActor::WalkChildren(EWalk eWalk, const unsigned& uiDt)
{
    const std::vector<CID> vChildren = m_lChildren;
    for (const CID& kId : vChildren)
    {
        if (m_bReleaseWhenStopped)
            return true;
        CActor* pChild = Resolve(kId);
        if (!pChild)
        {
            if (!Contains(m_lChildren, kId))
                continue;
            SDK_WARNING("Could not find child actor %s", kId.ToString().c_str());
            return false;
        }
        const bool bDone = (eWalk == EWalk::STEP) ? pChild->Step(uiDt) : pChild->Update(uiDt);
        if (!bDone)
        {
            // A child released by its own walk may be gone already.
            pChild = Resolve(kId);
            SDK_WARNING("Could not update child %s", pChild ? pChild->GetClassName().c_str() : kId.ToString().c_str());
            return false;
        }
    }
    return true;
}

void CActor::SendMessage(CStateMsg* pMessage, bool bForward)
{
    CRunningScope kRunning(*this);
    CStateMachine::SendMessage(pMessage, bForward);
}

void CActor::ForwardMessage(CStateMsg* pMessage)
{
    // Children released by a handler on the way are passed over.
    const std::vector<CID> vChildren = m_lChildren;
    for (const CID& kId : vChildren)
    {
        if (m_bReleaseWhenStopped)
            return;
        if (CActor* pChild = Resolve(kId))
            pChild->SendMessage(pMessage, true);
    }
}

bool CActor::AttachChild(CActor* pChild)
{
    if (!pChild)
        return false;
    WriteLog(pChild->GetClassName() + " -> " + GetClassName());
    if (Contains(m_lChildren, pChild->GetId()))
        return false;
    pChild->m_kParentID = GetId();
    m_lChildren.push_back(pChild->GetId());
    return true;
}

bool CActor::DetachChild(CActor* pChild)
{
    if (!pChild)
        return false;
    WriteLog(pChild->GetClassName() + " ~> " + GetClassName());
    const auto itChild = std::find(m_lChildren.begin(), m_lChildren.end(), pChild->GetId());
    if (itChild == m_lChildren.end())
        return false;
    pChild->m_kParentID = CID();
    m_lChildren.erase(itChild);
    return true;
}

CActor* CActor::FindChild(const std::string& strClassName) const
{
    for (const CID& kId : m_lChildren)
    {
        CActor* pChild = Resolve(kId);
        if (pChild && pChild->GetClassName() == strClassName)
            return pChild;
    }
    return nullptr;
}

CActor* CActor::FindChild(const CID& kId) const
{
    return Contains(m_lChildren, kId) ? Resolve(kId) : nullptr;
}

CActor* CActor::FindChild(FPredicate pPredicate) const
{
    if (!pPredicate)
        return nullptr;
    for (const CID& kId : m_lChildren)
    {
        CActor* pChild = Resolve(kId);
        if (pChild && pPredicate(pChild))
            return pChild;
    }
    return nullptr;
}

bool CActor::ReleaseChild(const std::string& strClassName, bool bRecursive)
{
    CGame* pGame = GetCheckedGame();
    CActor* pChild = FindChild(strClassName);
    return pGame && pChild && pGame->ReleaseActor(pChild, bRecursive);
}

bool CActor::ReleaseChild(const CID& kId, bool bRecursive)
{
    CGame* pGame = GetCheckedGame();
    CActor* pChild = FindChild(kId);
    return pGame && pChild && pGame->ReleaseActor(pChild, bRecursive);
}

bool CActor::ReleaseChild(CActor* pChild, bool bRecursive)
{
    CGame* pGame = GetCheckedGame();
    if (!pChild)
        return false;
    const bool bIsChild = FindChild(pChild->GetId()) == pChild;
    SDK_ASSERT_TEXT(bIsChild, "false", "This actor is not a child");
    return bIsChild && pGame && pGame->ReleaseActor(pChild, bRecursive);
}

void CActor::ReleaseChildren(bool bRecursive)
{
    CGame* pGame = GetCheckedGame();
    if (!pGame)
        return;
    // Last attached first; releasing a child detaches it, which shortens the
    // list. An entry that no longer resolves is dropped so the loop ends.
    while (!m_lChildren.empty())
    {
        CActor* pChild = Resolve(m_lChildren.back());
        if (!pChild)
        {
            m_lChildren.pop_back();
            continue;
        }
        if (!pGame->ReleaseActor(pChild, bRecursive))
            break;
    }
}

void CActor::DumpHierarchy(unsigned uiFlags, unsigned uiDepth) const
{
    CGame* pGame = GetCheckedGame();
    if (!pGame)
        return;
    constexpr unsigned DUMP_ANCESTRY = 2;
    if (CLog* pLog = pGame->GetLog())
    {
        std::string strLine;
        for (unsigned i = 1; i < uiDepth; ++i)
            strLine += " | ";
        if (uiDepth != 0)
            strLine += " +-";
        strLine += (uiFlags & DUMP_ANCESTRY) ? GetClassDesc()->ToString() : GetClassName();
        pLog->At(ACTOR_SOURCE, __LINE__);
        pLog->WriteLine(strLine);
    }
    for (const CID& kId : m_lChildren)
    {
        if (const CActor* pChild = Resolve(kId))
            pChild->DumpHierarchy(uiFlags, uiDepth + 1);
    }
}
} // namespace Sdk
