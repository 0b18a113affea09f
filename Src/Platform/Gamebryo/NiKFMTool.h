#pragma once

#include "Platform/Gamebryo/NiRefObject.h"
#include "Platform/Gamebryo/NiSmartPointer.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class NiArchive;
NiSmartPointer(NiKFMTool);

// The animation description of an actor (".kfm", binary version 2.2.0.0b):
// its model file and root, its sequences (each an animation of a ".kf" file)
// by id, and the transitions between them, in the layout of the public KFM
// description.
class NiKFMTool : public NiRefObject
{
public:
    using SequenceID = uint32_t;
    static constexpr SequenceID SEQUENCE_NONE = 0xFFFFFFFF;
    static const char* const HEADER_STRING;

    enum KFM_RC
    {
        KFM_SUCCESS = 0,
        KFM_ERR_FILE_IO,
        KFM_ERR_FILE_FORMAT,
        KFM_ERR_SEQUENCE,
        KFM_ERR_NULL_ARGUMENT,
    };
    enum TransitionType
    {
        TYPE_BLEND = 0,
        TYPE_MORPH = 1,
        TYPE_CROSSFADE = 2,
        TYPE_CHAIN = 3,
        TYPE_DEFAULT_SYNC = 4,
        TYPE_DEFAULT_NONSYNC = 5,
    };
    // A sequence a chain transition passes through, as the file names it.
    struct Intermediate
    {
        int32_t m_iValue = 0;
        std::string m_strEvent;
    };
    // A transition of type TYPE_DEFAULT_NONSYNC takes its duration from the
    // defaults: the file stores none for it.
    struct Transition
    {
        TransitionType m_eType = TYPE_DEFAULT_NONSYNC;
        float m_fDuration = -1.0f;
        std::vector<Intermediate> m_vIntermediates;
    };
    struct Sequence
    {
        SequenceID m_uiSequenceID = 0;
        std::string m_strFilename;
        int32_t m_iAnimIndex = 0;
        std::map<SequenceID, Transition> m_kTransitions;
    };

    NiKFMTool() = default;
    virtual ~NiKFMTool() = default;
    virtual const char* GetClassName() const { return "NiKFMTool"; }

    KFM_RC LoadFile(const char* pcFileName);
    KFM_RC SaveFile(const char* pcFileName) const;
    KFM_RC Load(const void* pvData, size_t uiSize);
    void Save(std::vector<uint8_t>& vucOut) const;

    const std::string& GetModelPath() const { return m_strModelPath; }
    void SetModelPath(const std::string& str) { m_strModelPath = str; }
    const std::string& GetModelRoot() const { return m_strModelRoot; }
    void SetModelRoot(const std::string& str) { m_strModelRoot = str; }
    // The folder of the loaded ".kfm"; model and ".kf" paths are relative to it.
    const std::string& GetBaseKFMPath() const { return m_strBasePath; }
    void SetBaseKFMPath(const std::string& str) { m_strBasePath = str; }
    std::string GetFullModelPath() const { return m_strBasePath + m_strModelPath; }
    std::string GetFullKFFilename(SequenceID uiID) const;

    bool AddSequence(SequenceID uiID, const std::string& strFilename, int32_t iAnimIndex);
    Sequence* GetSequence(SequenceID uiID);
    const Sequence* GetSequence(SequenceID uiID) const;
    // Every id in increasing order.
    std::vector<SequenceID> GetSequenceIDs() const;
    SequenceID GetMaxSequenceID() const;

    bool SetTransition(SequenceID uiSource, SequenceID uiDestination, TransitionType eType, float fDuration);
    // The transition from one sequence to another with the defaults filled in.
    Transition GetTransition(SequenceID uiSource, SequenceID uiDestination) const;

    TransitionType GetDefaultSyncTransType() const { return m_eDefaultSyncType; }
    void SetDefaultSyncTransType(TransitionType e) { m_eDefaultSyncType = e; }
    TransitionType GetDefaultNonSyncTransType() const { return m_eDefaultNonSyncType; }
    void SetDefaultNonSyncTransType(TransitionType e) { m_eDefaultNonSyncType = e; }
    float GetDefaultSyncTransDuration() const { return m_fDefaultSyncDuration; }
    void SetDefaultSyncTransDuration(float f) { m_fDefaultSyncDuration = f; }
    float GetDefaultNonSyncTransDuration() const { return m_fDefaultNonSyncDuration; }
    void SetDefaultNonSyncTransDuration(float f) { m_fDefaultNonSyncDuration = f; }

private:
    // The fields in file order after the header line, for loading and saving.
    bool Stream(NiArchive& kArchive);

    std::string m_strModelPath;
    std::string m_strModelRoot;
    std::string m_strBasePath;
    TransitionType m_eDefaultSyncType = TYPE_MORPH;
    TransitionType m_eDefaultNonSyncType = TYPE_BLEND;
    float m_fDefaultSyncDuration = 0.25f;
    float m_fDefaultNonSyncDuration = 0.25f;
    std::map<SequenceID, Sequence> m_kSequences;
    // The file's last word, whose meaning the format does not give; kept as read.
    int32_t m_iTrailer = 0;
    // The ids in the order a load met them, to find repeated ones.
    std::vector<SequenceID> m_vLoadedIDs;
};
