// The actor operations of the kit's game application: the actor store, the
// application's life-time clock, creation and release of actors with their
// traces, and the dump of the actor tree.
#include "Sdk/App/Actor.h"
#include "Sdk/App/ActorStore.h"
#include "Sdk/App/Game.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Utility/LifeTime.h"

#include <execinfo.h>

#include <cstdlib>
#include <cstring>

namespace Sdk
{
namespace
{
// Fixed place handed to the log ahead of each message. These numbers are constants and do not
// follow the code when it moves.
const char* const GAME_SOURCE = "Vantrel/Src/Sdk/App/Game";
constexpr int ACTOR_EVENT_LINE = 278;
constexpr int CALLSTACK_LINE = 269;
constexpr int DUMP_BLOCK_LINE = 151;

constexpr std::size_t CALLSTACK_CHARS = 8191;
constexpr int CALLSTACK_FRAMES = 12;
// Frames dropped besides the helper's own: the one of LogCallstack, so that the trace starts at
// its caller.
constexpr int CALLSTACK_SKIPPED = 1;

constexpr unsigned DUMP_EVERY_ACTOR = 1;

// The current call stack, innermost first, one frame a line, cut to the
// buffer's size.
const char* FillCallstack()
{
    // All calls share this buffer, so the returned text lasts only until the next call.
    static char s_acBuffer[CALLSTACK_CHARS + 1];
    s_acBuffer[0] = '\0';
    void* apFrames[CALLSTACK_FRAMES + CALLSTACK_SKIPPED + 1];
    const int iFrames = backtrace(apFrames, CALLSTACK_FRAMES + CALLSTACK_SKIPPED + 1);
    // One more frame than asked is this helper itself.
    const int iFirst = 1 + CALLSTACK_SKIPPED;
    // With two frames or fewer nothing is left after skipping, and the text stays empty.
    if (iFrames <= iFirst)
        return s_acBuffer;
    char** ppSymbols = backtrace_symbols(apFrames + iFirst, iFrames - iFirst);
    if (!ppSymbols)
        return s_acBuffer;
    std::size_t uiUsed = 0;
    for (int i = 0; i < iFrames - iFirst && uiUsed < CALLSTACK_CHARS; ++i)
    {
        const int iWritten = std::snprintf(s_acBuffer + uiUsed, CALLSTACK_CHARS + 1 - uiUsed, "\n%s", ppSymbols[i]);
        if (iWritten < 0)
            break;
        // snprintf returns the length it wanted, not what fitted. With 8180 characters used and 40
        // more wanted, the sum 8220 is cut to 8191, which keeps the offset inside the buffer and
        // ends the loop.
        uiUsed = std::min(CALLSTACK_CHARS, uiUsed + static_cast<std::size_t>(iWritten));
    }
    // backtrace_symbols returns a single allocation holding the array and its strings, so only the
    // array is freed.
    std::free(ppSymbols);
    return s_acBuffer;
}
} // namespace

CGame* GetGame()
{
    return DynamicCast<CGame>(CBaseApp::GetInstance());
}

bool CGame::InitLifeTime()
{
    // Creates no clock. Until CreateLifeTime is called m_pLifeTime stays null, and PhysicStep
    // passes over it.
    return true;
}

bool CGame::CreateLifeTime()
{
    m_pLifeTime = std::make_unique<CLifeTime>();
    return m_pLifeTime->Start(true, 0, 0);
}

void CGame::ReleaseLifeTime()
{
    if (!m_pLifeTime)
        return;
    m_pLifeTime->Reset();
    m_pLifeTime.reset();
}

CIDObject* CGame::GetActor(const CID& kId) const
{
    // The ID is checked before the lookup, so a stale one yields null.
    if (!m_pActorStore || !m_pActorStore->GetList().IsValid(kId))
        return nullptr;
    return m_pActorStore->GetList().Get(kId);
}

CActor* CGame::FindActor(const CID& kId) const
{
    return DynamicCast<CActor>(GetActor(kId));
}

bool CGame::IsValidActorId(const CID& kId) const
{
    return m_pActorStore && m_pActorStore->GetList().IsValid(kId);
}

void CGame::GetActors(std::vector<CActor*>& vActors) const
{
    if (!m_pActorStore)
        return;
    const CIDList<CActor>& kList = m_pActorStore->GetList();
    CID kId;
    while (kList.Advance(&kId))
        vActors.push_back(kList.Get(kId));
}

CActor* CGame::FindActorByClassName(const std::string& strClassName) const
{
    if (!m_pActorStore)
        return nullptr;
    const CIDList<CActor>& kList = m_pActorStore->GetList();
    CID kId;
    while (kList.Advance(&kId))
    {
        CActor* pActor = kList.Get(kId);
        // Compares the name of the actor's own class, so an actor of a derived class does not
        // match its base's name. The first hit in list order wins.
        if (IsKindOf<CActor>(pActor) && pActor->GetClassDesc()->GetName() == strClassName)
            return pActor;
    }
    return nullptr;
}

// Takes over the actor. If initialising fails it is deleted here, so the caller must not touch its
// pointer after a null result.
CActor* CGame::AddActor(CActor* pActor, const CActorInit* pInit, CActor* pParent)
{
    if (!pActor)
        return nullptr;
    if (InitActor(pActor, pInit, pParent))
        return pActor;
    UnregisterActor(pActor);
    delete pActor;
    return nullptr;
}

bool CGame::InitActor(CActor* pActor, const CActorInit* pInit, CActor* pParent)
{
    if (!pActor)
        return false;
    // Registration comes before attaching and Init, so the actor is already in the store while
    // those run.
    if (m_pActorStore)
        m_pActorStore->Add(pActor);
    LogActorEvent("CreateActor", pActor);
    if (pParent && !pParent->AttachChild(pActor))
        return false;
    return pActor->Init(pInit);
}

bool CGame::UnregisterActor(CActor* pActor)
{
    if (!pActor)
        return false;
    LogActorEvent("ReleaseActor", pActor);
    if (!DetachFromParent(pActor))
        return false;
    // Release runs while the actor is still in the store and already detached from its parent.
    // Deleting is left to the caller.
    pActor->Release();
    if (m_pActorStore)
        m_pActorStore->Remove(pActor);
    return true;
}

bool CGame::DetachFromParent(CActor* pActor)
{
    CActor* pParent = FindActor(pActor->GetParentId());
    // An actor whose parent cannot be found counts as detached, so only a refusal by a living
    // parent stops the release.
    return !pParent || pParent->DetachChild(pActor);
}

bool CGame::ReleaseActor(CActor* pActor, bool bReleaseChildren)
{
    // An actor already waiting for its delayed release is refused, which prevents a second removal
    // and delete.
    if (!pActor || pActor->IsReleasedWhileRunning())
        return false;
    // Children go first, while their parent is still registered and can be found by the ID they
    // hold.
    if (bReleaseChildren)
        pActor->ReleaseChildren(true);
    // Deleting a running actor would destroy the object whose method is still executing, so it
    // takes the delayed path.
    if (pActor->IsRunning())
        return ReleaseRunningActor(pActor);
    if (!UnregisterActor(pActor))
        return false;
    delete pActor;
    return true;
}

// An actor whose own step, update or message handler is on the stack leaves
// the tree and the store now, so its ID is stale at once; only its Release
// and delete wait until it stops running.
bool CGame::ReleaseRunningActor(CActor* pActor)
{
    // This path does not go through UnregisterActor, so it has to write the trace itself.
    LogActorEvent("ReleaseActor", pActor);
    if (!DetachFromParent(pActor))
        return false;
    if (m_pActorStore)
        m_pActorStore->Remove(pActor);
    pActor->ReleaseWhenStopped();
    return true;
}

bool CGame::ReleaseActorById(const CID& kId, bool bReleaseChildren)
{
    CActor* pActor = FindActor(kId);
    return pActor && ReleaseActor(pActor, bReleaseChildren);
}

bool CGame::ReleaseActorByClassName(const std::string& strClassName, bool bReleaseChildren)
{
    CActor* pActor = FindActorByClassName(strClassName);
    return pActor && ReleaseActor(pActor, bReleaseChildren);
}

// Entries emptied during the walk are passed over, so releasing while walking
// is safe.
bool CGame::ReleaseAllActors(bool bReleaseChildren)
{
    if (!m_pActorStore)
        return false;
    CID kId;
    while (m_pActorStore->GetList().Advance(&kId))
        ReleaseActor(m_pActorStore->GetList().Get(kId), bReleaseChildren);
    return false;
}

bool CGame::ReleaseDeadActors(bool bReleaseChildren)
{
    if (!m_pActorStore)
        return false;
    CID kId;
    while (m_pActorStore->GetList().Advance(&kId))
    {
        CActor* pActor = m_pActorStore->GetList().Get(kId);
        // PhysicStep calls this after advancing the clock and passes false, so ReleaseActor does
        // not release the children of an expired actor first.
        if (pActor && pActor->IsLifeTimeOver())
            ReleaseActor(pActor, bReleaseChildren);
    }
    return false;
}

void CGame::LogActorEvent(const char* szEvent, CIDObject* pObject)
{
    // The switch is tested first because the call stack gathered below is costly for each actor.
    if (!m_bLogActorCreation)
        return;
    CLog* pLog = GetNetLog();
    if (pObject && pLog)
    {
        pLog->At(GAME_SOURCE, ACTOR_EVENT_LINE);
        CLog::Printf(pLog, "%s Id=%s Classe=%s", szEvent ? szEvent : "", pObject->GetObjectId().ToString().c_str(),
                     pObject->GetClassDesc()->ToString().c_str());
    }
    LogCallstack();
}

void CGame::LogCallstack()
{
    // Has to be called directly from here: the helper drops a fixed number of frames, and another
    // layer between them would show up in the trace.
    const char* szCallstack = FillCallstack();
    if (CLog* pLog = GetNetLog())
    {
        pLog->At(GAME_SOURCE, CALLSTACK_LINE);
        CLog::Printf(pLog, "Callstack=%s", szCallstack);
    }
}

bool CGame::DumpActors(unsigned uiFlags)
{
    CLog* pLog = GetLog();
    if (pLog)
    {
        CLog::SetCurrent(pLog);
        pLog->At(GAME_SOURCE, DUMP_BLOCK_LINE);
    }
    CLogBlock kBlock(pLog, "Actors");
    if (!m_pActorStore)
        return false;
    const CIDList<CActor>& kList = m_pActorStore->GetList();
    CID kId;
    // Bit 1 dumps from each actor in the store. CGame::Release passes 2, which lacks that bit and
    // takes the path below.
    if (uiFlags & DUMP_EVERY_ACTOR)
    {
        while (kList.Advance(&kId))
            kList.Get(kId)->DumpHierarchy(uiFlags, 0);
        return true;
    }
    if (!kList.Advance(&kId))
        return false;
    // Bounded by the store's size, so a parent cycle cannot hold the dump.
    const CActor* pTop = kList.Get(kId);
    // Climbs from the first actor in the store to the top of its tree. If C is first, with parent
    // B under A, the walk goes C, B, A and the dump starts at A; other trees are not shown.
    for (std::size_t i = 0; i < kList.GetSlotCount(); ++i)
    {
        const CActor* pParent = FindActor(pTop->GetParentId());
        if (!pParent)
            break;
        pTop = pParent;
    }
    pTop->DumpHierarchy(uiFlags, 0);
    return true;
}
} // namespace Sdk
