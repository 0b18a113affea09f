#pragma once

#include "Platform/Gamebryo/NiAnimation.h"
#include "Platform/Gamebryo/NiKFMTool.h"
#include "Platform/Gamebryo/NiStream.h"

#include <map>
#include <string>
#include <vector>

NiSmartPointer(NiActorManager);

// Plays the sequences of one actor: a model loaded from the KFM's model
// file, its controller manager, and the sequences of the KFM by id. Setting
// a target animation blends to it with the KFM's transition on the next
// update; the callback object hears the four events it registered for.
class NiActorManager : public NiRefObject
{
public:
    using SequenceID = NiKFMTool::SequenceID;
    static constexpr SequenceID ANY_SEQUENCE_ID = 0xFFFFFFFE;
    enum EventType
    {
        ANIM_ACTIVATED = 0,
        ANIM_DEACTIVATED = 1,
        TEXT_KEY_EVENT = 2,
        END_OF_SEQUENCE = 3,
    };
    class CallbackObject
    {
    public:
        virtual ~CallbackObject() = default;
        virtual void AnimActivated(NiActorManager* pkManager, SequenceID uiID, float fCurrentTime,
                                   float fEventTime) = 0;
        virtual void AnimDeactivated(NiActorManager* pkManager, SequenceID uiID, float fCurrentTime,
                                     float fEventTime) = 0;
        virtual void TextKeyEvent(NiActorManager* pkManager, SequenceID uiID, const std::string& strTextKey,
                                  float fCurrentTime, float fEventTime) = 0;
        virtual void EndOfSequence(NiActorManager* pkManager, SequenceID uiID, float fCurrentTime,
                                   float fEventTime) = 0;
    };

    // Loads the model and every sequence file of the tool (relative to its
    // base path); null when the model or a sequence cannot be loaded.
    static NiActorManagerPtr Create(NiKFMTool* pkTool, bool bCumulativeAnimations, bool bLoadFilesFromDisk,
                                    NiStream& kStream);
    // Loads the tool from the file first.
    static NiActorManagerPtr Create(const char* pcKFMFile, bool bCumulativeAnimations, bool bLoadFilesFromDisk,
                                    NiStream& kStream);
    // A manager over a copy of the model that shares the tool.
    NiActorManagerPtr Clone() const;

    NiKFMTool* GetKFMTool() const { return m_spKFMTool; }
    NiAVObject* GetNIFRoot() const { return m_spNIFRoot; }
    NiControllerManager* GetControllerManager() const { return m_spManager; }
    NiControllerSequence* GetSequence(SequenceID uiID) const;

    bool SetTargetAnimation(SequenceID uiID);
    SequenceID GetTargetAnimation() const { return m_uiTargetID; }
    SequenceID GetCurAnimation() const { return m_uiCurrentID; }

    void SetCallbackObject(CallbackObject* pkCallback) { m_pkCallback = pkCallback; }
    CallbackObject* GetCallbackObject() const { return m_pkCallback; }
    // Events of a type for one sequence, or for every sequence with ANY_SEQUENCE_ID.
    bool RegisterCallback(EventType eType, SequenceID uiID);
    void UnregisterCallback(EventType eType, SequenceID uiID);

    // Starts pending transitions, plays the sequences at that time and sends
    // the events; the model's world data is the caller's update.
    void Update(float fTime);

private:
    NiActorManager() = default;
    bool IsRegistered(EventType eType, SequenceID uiID) const;
    void SendEvent(EventType eType, SequenceID uiID, float fTime, float fEventTime, const std::string& strText = "");
    void StartTransition(float fTime);

    NiKFMToolPtr m_spKFMTool;
    NiAVObjectPtr m_spNIFRoot;
    NiControllerManagerPtr m_spManager;
    std::map<SequenceID, NiControllerSequencePtr> m_kSequences;
    SequenceID m_uiTargetID = NiKFMTool::SEQUENCE_NONE;
    SequenceID m_uiCurrentID = NiKFMTool::SEQUENCE_NONE;
    CallbackObject* m_pkCallback = nullptr;
    std::vector<std::pair<EventType, SequenceID>> m_vCallbacks;
    float m_fLastTime = NiControllerSequence::RESTART_OFFSET;
    bool m_bEndSent = false;
};
