/*
 * Builds an actor from a model and its sequence files, then turns target animation ids into
 * activations, cross fades and events. Create loads the model, finds or makes the controller
 * manager on its root and gives it a sequence for each id. SetTargetAnimation only stores an id;
 * the next Update starts the transition, evaluates the manager and compares the scaled time before
 * and after to find the text keys passed. The id map and the controller manager refer to the same
 * sequence objects, so their play state is shared.
 */
#include "Platform/Gamebryo/NiActorManager.h"

#include "Platform/Gamebryo/NiCloningProcess.h"
#include "Platform/Gamebryo/NiNode.h"

#include <algorithm>
#include <map>

namespace
{
// A manager already on the model is returned as it is, so bCumulative counts only for a new one.
// The new palette indexes the scene by name, which lets AddSequence find its targets.
NiControllerManager* FindOrCreateManager(NiAVObject* pkRoot, bool bCumulative)
{
    if (NiControllerManager* pkManager = pkRoot->GetController<NiControllerManager>())
        return pkManager;
    NiControllerManager* pkManager = new NiControllerManager;
    pkManager->SetCumulative(bCumulative);
    NiDefaultAVObjectPalette* pkPalette = new NiDefaultAVObjectPalette;
    pkPalette->SetScene(pkRoot);
    pkManager->SetObjectPalette(pkPalette);
    pkManager->SetTarget(pkRoot);
    return pkManager;
}
} // namespace

NiActorManagerPtr NiActorManager::Create(const char* pcKFMFile, bool bCumulativeAnimations, bool bLoadFilesFromDisk,
                                         NiStream& kStream)
{
    NiKFMToolPtr spTool = new NiKFMTool;
    if (spTool->LoadFile(pcKFMFile) != NiKFMTool::KFM_SUCCESS)
        return nullptr;
    return Create(spTool, bCumulativeAnimations, bLoadFilesFromDisk, kStream);
}

NiActorManagerPtr NiActorManager::Create(NiKFMTool* pkTool, bool bCumulativeAnimations, bool, NiStream& kStream)
{
    if (!pkTool)
        return nullptr;
    NiKFMToolPtr spTool = pkTool;
    if (!kStream.Load(pkTool->GetFullModelPath().c_str()) || kStream.GetObjectCount() == 0)
        return nullptr;
    NiAVObjectPtr spRoot = NiDynamicCast<NiAVObject>(kStream.GetObjectAt(0));
    // The named object replaces object 0 as the root only when it is found below it; otherwise
    // object 0 stays.
    if (spRoot && !pkTool->GetModelRoot().empty() && spRoot->GetNameString() != pkTool->GetModelRoot())
    {
        NiAVObject* pkNamed = spRoot->GetObjectByName(pkTool->GetModelRoot());
        if (pkNamed)
            spRoot = pkNamed;
    }
    // spRoot holds the model from here on, so the stream can be emptied for the sequence files.
    kStream.RemoveAllObjects();
    if (!spRoot)
        return nullptr;

    NiActorManagerPtr spActor = new NiActorManager;
    spActor->m_spKFMTool = pkTool;
    spActor->m_spNIFRoot = spRoot;
    spActor->m_spManager = FindOrCreateManager(spRoot, bCumulativeAnimations);
    // Stops the controller manager from evaluating during a scene update; Update below calls
    // Evaluate itself.
    spActor->m_spManager->SetDrivenByActor(true);

    // One read per ".kf" file, however many sequences come from it.
    std::map<std::string, std::vector<NiObjectPtr>> kFiles;
    for (NiKFMTool::SequenceID uiID : pkTool->GetSequenceIDs())
    {
        const NiKFMTool::Sequence* pkInfo = pkTool->GetSequence(uiID);
        const std::string strFile = pkTool->GetFullKFFilename(uiID);
        auto it = kFiles.find(strFile);
        if (it == kFiles.end())
        {
            if (!kStream.Load(strFile.c_str()))
                return nullptr;
            std::vector<NiObjectPtr> vspObjects;
            // The objects are held here because the stream drops them before the next file is
            // read.
            for (unsigned int i = 0; i < kStream.GetObjectCount(); ++i)
                vspObjects.emplace_back(kStream.GetObjectAt(i));
            kStream.RemoveAllObjects();
            it = kFiles.emplace(strFile, std::move(vspObjects)).first;
        }
        // m_iAnimIndex counts only the sequences in the file. With a sequence, an interpolator and
        // a sequence, index 1 means the third object.
        std::vector<NiControllerSequence*> vpkSequences;
        for (const NiObjectPtr& sp : it->second)
        {
            if (NiControllerSequence* pk = NiDynamicCast<NiControllerSequence>(sp.Get()))
                vpkSequences.push_back(pk);
        }
        if (pkInfo->m_iAnimIndex < 0 || static_cast<size_t>(pkInfo->m_iAnimIndex) >= vpkSequences.size())
            return nullptr;
        NiControllerSequence* pkSequence = vpkSequences[static_cast<size_t>(pkInfo->m_iAnimIndex)];
        // A file's sequence serves one id; a second id gets its own copy.
        NiControllerSequencePtr spSequence = pkSequence;
        // AddSequence sets the owner, so an owner here means an earlier id already took this
        // sequence.
        if (pkSequence->GetOwner())
            spSequence = static_cast<NiControllerSequence*>(pkSequence->Clone().Get());
        pkSequence = spSequence;
        if (!spActor->m_spManager->AddSequence(pkSequence))
            return nullptr;
        spActor->m_kSequences[uiID] = pkSequence;
    }
    return spActor;
}

// The copied root, its manager and the sequences all come from one cloning process, so FindClone
// can map each id to its copied sequence. The callback pointer is shared: one object hears both
// actors and tells them apart by the manager argument. Target and current ids are not copied and
// start as SEQUENCE_NONE.
NiActorManagerPtr NiActorManager::Clone() const
{
    NiCloningProcess kProcess(NiCloningProcess::COPY_EXACT);
    NiAVObjectPtr spRoot = static_cast<NiAVObject*>(m_spNIFRoot->Clone(kProcess));
    if (!spRoot)
        return nullptr;
    NiActorManagerPtr pkClone = new NiActorManager;
    pkClone->m_spKFMTool = m_spKFMTool;
    pkClone->m_spNIFRoot = spRoot;
    pkClone->m_spManager = spRoot->GetController<NiControllerManager>();
    if (pkClone->m_spManager)
        pkClone->m_spManager->SetDrivenByActor(true);
    for (const auto& kPair : m_kSequences)
        pkClone->m_kSequences[kPair.first] = static_cast<NiControllerSequence*>(kProcess.FindClone(kPair.second));
    pkClone->m_pkCallback = m_pkCallback;
    pkClone->m_vCallbacks = m_vCallbacks;
    return pkClone;
}

NiControllerSequence* NiActorManager::GetSequence(SequenceID uiID) const
{
    auto it = m_kSequences.find(uiID);
    return it == m_kSequences.end() ? nullptr : it->second.Get();
}

// SEQUENCE_NONE is accepted and stops the current animation at the next Update. An unknown id
// leaves the earlier target in place.
bool NiActorManager::SetTargetAnimation(SequenceID uiID)
{
    if (uiID != NiKFMTool::SEQUENCE_NONE && !GetSequence(uiID))
        return false;
    m_uiTargetID = uiID;
    return true;
}

bool NiActorManager::RegisterCallback(EventType eType, SequenceID uiID)
{
    if (uiID != ANY_SEQUENCE_ID && !GetSequence(uiID))
        return false;
    // An id already covered by an ANY_SEQUENCE_ID entry is not stored, so it goes away with that
    // entry.
    if (!IsRegistered(eType, uiID))
        m_vCallbacks.emplace_back(eType, uiID);
    return true;
}

// Removes the exact pair only. Unregistering one id does not mute it while an ANY_SEQUENCE_ID
// entry for the same event type remains.
void NiActorManager::UnregisterCallback(EventType eType, SequenceID uiID)
{
    m_vCallbacks.erase(std::remove(m_vCallbacks.begin(), m_vCallbacks.end(), std::make_pair(eType, uiID)),
                       m_vCallbacks.end());
}

bool NiActorManager::IsRegistered(EventType eType, SequenceID uiID) const
{
    for (const auto& kPair : m_vCallbacks)
    {
        if (kPair.first == eType && (kPair.second == uiID || kPair.second == ANY_SEQUENCE_ID))
            return true;
    }
    return false;
}

void NiActorManager::SendEvent(EventType eType, SequenceID uiID, float fTime, float fEventTime,
                               const std::string& strText)
{
    if (!m_pkCallback || !IsRegistered(eType, uiID))
        return;
    switch (eType)
    {
    case ANIM_ACTIVATED:
        m_pkCallback->AnimActivated(this, uiID, fTime, fEventTime);
        break;
    case ANIM_DEACTIVATED:
        m_pkCallback->AnimDeactivated(this, uiID, fTime, fEventTime);
        break;
    case TEXT_KEY_EVENT:
        m_pkCallback->TextKeyEvent(this, uiID, strText, fTime, fEventTime);
        break;
    case END_OF_SEQUENCE:
        m_pkCallback->EndOfSequence(this, uiID, fTime, fEventTime);
        break;
    }
}

// Without a target the current sequence stops at once, and without a current one the target starts
// at full weight. Only a change between two sequences uses the KFM's transition duration.
void NiActorManager::StartTransition(float fTime)
{
    NiControllerSequence* pkTarget = GetSequence(m_uiTargetID);
    NiControllerSequence* pkCurrent = GetSequence(m_uiCurrentID);
    const SequenceID uiPrevious = m_uiCurrentID;
    if (!pkTarget)
    {
        if (pkCurrent)
            m_spManager->DeactivateSequence(pkCurrent, 0.0f);
    }
    else if (!pkCurrent)
    {
        m_spManager->ActivateSequence(pkTarget, 0.0f, true);
    }
    else
    {
        const NiKFMTool::Transition kTransition = m_spKFMTool->GetTransition(uiPrevious, m_uiTargetID);
        m_spManager->CrossFade(pkCurrent, pkTarget, kTransition.m_fDuration);
    }
    // The ids change before the events go out, so a callback that asks for the current animation
    // gets the new one.
    m_uiCurrentID = m_uiTargetID;
    m_bEndSent = false;
    if (uiPrevious != NiKFMTool::SEQUENCE_NONE)
        SendEvent(ANIM_DEACTIVATED, uiPrevious, fTime, fTime);
    if (m_uiCurrentID != NiKFMTool::SEQUENCE_NONE)
        SendEvent(ANIM_ACTIVATED, m_uiCurrentID, fTime, fTime);
}

void NiActorManager::Update(float fTime)
{
    if (!m_spManager)
        return;
    NiControllerSequence* pkCurrent = GetSequence(m_uiCurrentID);
    // Asking again for the running animation restarts it only when its
    // offset was reset by the caller.
    if (m_uiTargetID != m_uiCurrentID ||
        (pkCurrent && pkCurrent->GetTimeOffset() == NiControllerSequence::RESTART_OFFSET &&
         pkCurrent->GetState() != NiControllerSequence::INACTIVE))
    {
        if (m_uiTargetID == m_uiCurrentID && pkCurrent)
        {
            m_spManager->ActivateSequence(pkCurrent, 0.0f, true);
            m_bEndSent = false;
            SendEvent(ANIM_ACTIVATED, m_uiCurrentID, fTime, fTime);
        }
        else
        {
            StartTransition(fTime);
        }
        pkCurrent = GetSequence(m_uiCurrentID);
    }
    // Read before Evaluate overwrites it, as the lower edge of the interval searched for text
    // keys.
    const float fPreviousScaled = pkCurrent ? pkCurrent->GetLastScaledTime() : 0.0f;
    const bool bWasPlaying = pkCurrent && pkCurrent->GetState() != NiControllerSequence::INACTIVE &&
                             m_fLastTime != NiControllerSequence::RESTART_OFFSET;
    m_spManager->Evaluate(fTime);
    m_fLastTime = fTime;
    if (!pkCurrent)
        return;

    const float fScaled = pkCurrent->GetLastScaledTime();
    if (NiTextKeyExtraData* pkKeys = pkCurrent->GetTextKeys())
    {
        for (const NiTextKeyExtraData::CKey& kKey : pkKeys->GetKeys())
        {
            // Playing forwards, a key counts when it lies after the previous time and at or before
            // the new one: from 0.9 to 1.1, a key at 1.0 is sent once. When time jumps back, as
            // when a loop goes from 1.9 to 0.1, keys at or before 0.1 are sent. On the first
            // update, every key up to the new time is sent.
            const bool bCrossed = bWasPlaying && fScaled >= fPreviousScaled
                                      ? kKey.m_fTime > fPreviousScaled && kKey.m_fTime <= fScaled
                                      : kKey.m_fTime <= fScaled && (!bWasPlaying || kKey.m_fTime > fPreviousScaled ||
                                                                    fScaled < fPreviousScaled);
            if (bCrossed)
                SendEvent(TEXT_KEY_EVENT, m_uiCurrentID, fTime, kKey.m_fTime, kKey.m_strText);
        }
    }
    // Evaluate has fixed the start offset by now, so GetEndTime gives a real time. m_bEndSent
    // limits the event to one per activation.
    if (!m_bEndSent && pkCurrent->GetCycleType() == NiTimeController::CLAMP && fTime >= pkCurrent->GetEndTime())
    {
        m_bEndSent = true;
        SendEvent(END_OF_SEQUENCE, m_uiCurrentID, fTime, pkCurrent->GetEndTime());
    }
}
