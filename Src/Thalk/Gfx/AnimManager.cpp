/*
 * Drives actor managers on per-actor clocks and starts sequences on them, with the game's layer
 * choosing among candidates by a synchronised draw. Thalk::CAnimManager turns an object and a
 * candidate list into play requests; the base manager finds the animator registered for each
 * request's actor manager, and that animator sets the target sequence. Update walks the same
 * animators and advances their clocks. Events flow back through a forwarder that each animator
 * installs as its actor manager's callback object. Init must come first: before it, adding an
 * actor fails and play requests match no animator.
 */
#include "Thalk/Gfx/AnimManager.h"

#include "Gfx/Object.h"
#include "Sdk/App/Game.h"
#include "Sdk/Common/Format.h"
#include "Sdk/Math/Random.h"

#include <algorithm>

namespace Anim
{
// Passes the actor manager's events on, and ends the overlay when the
// overlay sequence ends.
class CAnimator::CForwarder : public NiActorManager::CallbackObject
{
public:
    CForwarder(NiActorManager::CallbackObject* pUser, CAnimator& kOwner) : m_pUser(pUser), m_kOwner(kOwner) {}

    void AnimActivated(NiActorManager* pManager, NiActorManager::SequenceID uiID, float fTime, float fEvent) override
    {
        if (m_pUser)
            m_pUser->AnimActivated(pManager, uiID, fTime, fEvent);
    }
    void AnimDeactivated(NiActorManager* pManager, NiActorManager::SequenceID uiID, float fTime, float fEvent) override
    {
        if (m_pUser)
            m_pUser->AnimDeactivated(pManager, uiID, fTime, fEvent);
    }
    void TextKeyEvent(NiActorManager* pManager, NiActorManager::SequenceID uiID, const std::string& strKey, float fTime,
                      float fEvent) override
    {
        if (m_pUser)
            m_pUser->TextKeyEvent(pManager, uiID, strKey, fTime, fEvent);
    }
    void EndOfSequence(NiActorManager* pManager, NiActorManager::SequenceID uiID, float fTime, float fEvent) override
    {
        if (m_pUser)
            m_pUser->EndOfSequence(pManager, uiID, fTime, fEvent);
        // The user hears of the end before the overlay is cleared, so an overlay requested from
        // inside that callback is still refused while this one counts as running.
        if (static_cast<int32_t>(uiID) == m_kOwner.m_iOverlay)
            m_kOwner.m_iOverlay = -1;
    }

private:
    NiActorManager::CallbackObject* m_pUser;
    CAnimator& m_kOwner;
};

CAnimator::CAnimator() = default;

CAnimator::~CAnimator()
{
    // Takes the forwarder off the actor manager, which may live on after this animator.
    Release();
}

bool CAnimator::Init(const CActorRecord& kRecord)
{
    m_iCurrent = -1;
    m_iOverlay = -1;
    m_fTimeScale = 1.0f;
    m_fTime = 0.0f;
    // The clock and the current sequences are reset even when the record is refused; a record
    // needs an actor manager that already has its KFM tool.
    if (!kRecord.m_pActorManager || !kRecord.m_pActorManager->GetKFMTool())
        return false;
    m_spActorManager = kRecord.m_pActorManager;
    m_pForwarder = std::make_unique<CForwarder>(kRecord.m_pCallback, *this);
    m_spActorManager->SetCallbackObject(m_pForwarder.get());

    NiKFMTool* pTool = m_spActorManager->GetKFMTool();
    // The table is indexed by sequence ID, so it spans up to the highest one. With IDs 0 and 3 it
    // gets four entries, and entries 1 and 2 keep m_iSequence at -1. With no IDs at all it stays
    // empty, and Play then refuses every sequence.
    m_vTable.assign(pTool->GetSequenceIDs().empty() ? 0 : pTool->GetMaxSequenceID() + 1, CSequenceEntry());
    for (NiKFMTool::SequenceID uiID : pTool->GetSequenceIDs())
        m_vTable[uiID].m_iSequence = static_cast<int32_t>(uiID);
    for (const auto& kSetting : kRecord.m_vSettings)
    {
        // Settings for IDs outside the table are dropped without failing Init.
        if (kSetting.first >= 0 && static_cast<size_t>(kSetting.first) < m_vTable.size())
            m_vTable[static_cast<size_t>(kSetting.first)].m_fValue = kSetting.second;
    }
    return true;
}

void CAnimator::Release()
{
    // The actor manager holds only a raw pointer to the forwarder, so it is cleared before the
    // forwarder is destroyed. A callback object that someone else has installed since is left in
    // place.
    if (m_spActorManager && m_spActorManager->GetCallbackObject() == m_pForwarder.get())
        m_spActorManager->SetCallbackObject(nullptr);
    m_spActorManager = nullptr;
    m_pForwarder.reset();
}

void CAnimator::Update(int32_t iFrameMs)
{
    if (!m_spActorManager)
        return;
    // The scale applies to each increment and not to the total, so changing it never makes the
    // clock jump: 40 ms at scale 0.5 adds 0.02 s.
    m_fTime += m_fTimeScale * static_cast<float>(iFrameMs) * 0.001f;
    // A hidden model keeps its clock but skips the engine work.
    NiAVObject* pRoot = m_spActorManager->GetNIFRoot();
    if (pRoot && pRoot->GetAppCulled())
        return;
    m_spActorManager->Update(m_fTime);
}

bool CAnimator::Play(int32_t iSequence, bool bOverlay, float fFrequency)
{
    if (!m_spActorManager || iSequence < 0 || static_cast<size_t>(iSequence) >= m_vTable.size())
        return false;
    const NiActorManager::SequenceID uiID = static_cast<NiActorManager::SequenceID>(iSequence);
    if (bOverlay)
    {
        // One overlay at a time: a second is refused until the first reaches its end or a
        // non-overlay sequence is played.
        if (m_iOverlay != -1)
            return false;
        // Without this registration the forwarder would not be told that the overlay ended, and
        // m_iOverlay would go on blocking later overlays.
        m_spActorManager->RegisterCallback(NiActorManager::END_OF_SEQUENCE, uiID);
        m_iOverlay = iSequence;
    }
    else
    {
        m_iOverlay = -1;
    }
    NiControllerSequence* pSequence = m_spActorManager->GetSequence(uiID);
    // Setting the target that is already set would not replay a clip that runs once, so its time
    // offset is reset to start it over. A looping clip is left to run on without a jump.
    if (m_spActorManager->GetTargetAnimation() == uiID && pSequence &&
        pSequence->GetCycleType() != NiTimeController::LOOP)
        pSequence->SetTimeOffset(NiControllerSequence::RESTART_OFFSET);
    // The manager advances the models after the frame is drawn: a model's
    // first clip is posed at once, or a character entering the scene in a
    // frame would be drawn in its bind pose.
    const bool bFirst = m_spActorManager->GetCurAnimation() == NiKFMTool::SEQUENCE_NONE;
    if (!m_spActorManager->SetTargetAnimation(uiID))
        return false;
    if (pSequence)
        pSequence->SetFrequency(fFrequency);
    m_iCurrent = iSequence;
    if (bFirst)
        m_spActorManager->Update(m_fTime);
    return true;
}

bool CManager::Init(const std::vector<CActorRecord>& vRecords)
{
    m_pInner = std::make_unique<CInner>();
    bool bAll = true;
    // A failed record does not stop the loop; the others are still registered, and the result
    // tells whether all succeeded.
    for (const CActorRecord& kRecord : vRecords)
        bAll &= AddActor(kRecord);
    return bAll;
}

void CManager::Release()
{
    Reset();
    m_pInner.reset();
}

void CManager::Reset()
{
    if (m_pInner)
        m_pInner->m_vpAnimators.clear();
}

bool CManager::Update(int32_t iFrameMs)
{
    if (!m_pInner)
        return true;
    for (auto& pAnimator : m_pInner->m_vpAnimators)
        pAnimator->Update(iFrameMs);
    return true;
}

bool CManager::Step(int32_t)
{
    // Fixed steps move nothing here; the animators advance by frame time in Update.
    return true;
}

bool CManager::AddActor(const CActorRecord& kRecord)
{
    if (!m_pInner)
        return false;
    auto pAnimator = std::make_unique<CAnimator>();
    if (!pAnimator->Init(kRecord))
        return false;
    m_pInner->m_vpAnimators.push_back(std::move(pAnimator));
    return true;
}

bool CManager::RemoveActor(NiActorManager* pActorManager)
{
    if (!m_pInner || !pActorManager)
        return false;
    // Erasing the entry destroys the animator, so pointers obtained from FindAnimator for this
    // actor manager end here.
    auto& vpAnimators = m_pInner->m_vpAnimators;
    auto it = std::find_if(vpAnimators.begin(), vpAnimators.end(),
                           [&](const std::unique_ptr<CAnimator>& p) { return p->GetActorManager() == pActorManager; });
    if (it == vpAnimators.end())
        return false;
    vpAnimators.erase(it);
    return true;
}

CAnimator* CManager::FindAnimator(NiActorManager* pActorManager) const
{
    if (!m_pInner || !pActorManager)
        return nullptr;
    for (const auto& pAnimator : m_pInner->m_vpAnimators)
    {
        if (pAnimator->GetActorManager() == pActorManager)
            return pAnimator.get();
    }
    return nullptr;
}

bool CManager::Play(const std::vector<CPlayRequest>& vRequests)
{
    bool bResult = true;
    for (const CPlayRequest& kRequest : vRequests)
    {
        CAnimator* pAnimator = FindAnimator(kRequest.m_pActorManager);
        // A request whose actor manager is null or not registered is skipped and does not count as
        // a failure.
        if (!pAnimator)
            continue;
        // The first refusal ends the batch: requests before it stay playing, those after it are
        // not tried.
        if (!pAnimator->Play(kRequest.m_iSequence, kRequest.m_bOverlay, kRequest.m_fFrequency))
            return false;
    }
    return bResult;
}
} // namespace Anim

namespace Thalk
{
bool CAnimManager::Init(const std::vector<Anim::CActorRecord>& vRecords)
{
    if (!Anim::CManager::Init(vRecords))
        return false;
    OnInitialized();
    // Cleared after the hook, so a log flag set inside OnInitialized does not last.
    m_bLog = false;
    return true;
}

bool CAnimManager::Init(const Sdk::CDataTree*, const std::vector<Anim::CActorRecord>& vRecords)
{
    return Init(vRecords);
}

bool CAnimManager::Init(const Sdk::CDataTree* pSettings)
{
    return Init(pSettings, {});
}

// Draws an index into the candidates. Each call takes one value from the shared generator, even
// for a single candidate, so peers stay in step only if they make the same calls in the same
// order. The list must not be empty, because the size is the divisor; both callers check that
// first.
unsigned int CAnimManager::Pick(const std::vector<int32_t>& viCandidates, const char* pcCaller)
{
    uint32_t uiValue = 0;
    if (m_pSyncRandom)
        m_pSyncRandom->NextUInt(uiValue);
    const unsigned int uiCount = static_cast<unsigned int>(viCandidates.size());
    // A drawn value of 17 with five candidates gives index 2, logged as Min 0, Max 4, Value 2.
    // Without a generator the value stays 0 and the first candidate is taken.
    const unsigned int uiIndex = uiValue % uiCount;
    if (m_kTurnLog)
    {
        m_kTurnLog(Sdk::Format("GetRandSync (%s) - Min : %d Max : %d - Value :%d", pcCaller, 0,
                               static_cast<int>(uiCount - 1), static_cast<int>(uiIndex)));
    }
    return uiIndex;
}

Anim::CPlayRequest CAnimManager::MakeRequest(Gfx::CObject* pObject, int32_t iSequence, float fFrequency) const
{
    Anim::CPlayRequest kRequest;
    // A null object gives a request without an actor manager, which the base manager skips.
    kRequest.m_pActorManager = pObject ? pObject->GetActorManager() : nullptr;
    kRequest.m_pRoot = pObject ? pObject->GetRoot() : nullptr;
    kRequest.m_iSequence = iSequence;
    kRequest.m_fFrequency = fFrequency;
    return kRequest;
}

void CAnimManager::Play(Gfx::CObject* pObject, const std::vector<int32_t>& viCandidates, float fFrequency)
{
    if (viCandidates.empty())
        return;
    if (m_bLog)
    {
        if (auto* pGame = Sdk::DynamicCast<Sdk::CGame>(Sdk::CBaseApp::GetInstance()))
            pGame->LogCallstack();
    }
    const unsigned int uiIndex = Pick(viCandidates, "CAnimManager::Play");
    // Stored before playing, so the pick is remembered even if the object has no registered
    // animator or the sequence is refused.
    m_kPicks[pObject] = uiIndex;
    Anim::CManager::Play({MakeRequest(pObject, viCandidates[uiIndex], fFrequency)});
}

void CAnimManager::PlayTwo(Gfx::CObject* pObjectA, const std::vector<int32_t>& viCandidatesA, Gfx::CObject* pObjectB,
                           const std::vector<int32_t>& viCandidatesB, float fFrequencyA, float fFrequencyB)
{
    // One empty list cancels both animations, before anything is drawn from the generator.
    if (viCandidatesA.empty() || viCandidatesB.empty())
        return;
    if (m_bLog)
    {
        if (auto* pGame = Sdk::DynamicCast<Sdk::CGame>(Sdk::CBaseApp::GetInstance()))
            pGame->LogCallstack();
    }
    // A is drawn before B; swapping these lines would exchange the values the two objects get and
    // break agreement with peers that keep this order.
    const unsigned int uiA = Pick(viCandidatesA, "CAnimManager::Play-1");
    const unsigned int uiB = Pick(viCandidatesB, "CAnimManager::Play-2");
    Anim::CManager::Play({MakeRequest(pObjectA, viCandidatesA[uiA], fFrequencyA),
                          MakeRequest(pObjectB, viCandidatesB[uiB], fFrequencyB)});
}

unsigned int CAnimManager::GetLastPick(Gfx::CObject* pObject) const
{
    auto it = m_kPicks.find(pObject);
    // Index 0 is also the answer for an object without a recorded pick, so the two cases look
    // alike to the caller.
    return it == m_kPicks.end() ? 0 : it->second;
}
} // namespace Thalk
