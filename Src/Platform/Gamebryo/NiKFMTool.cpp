/*
 * Holds a table of animation sequences and the transitions between them, and reads and writes it
 * as a binary file behind a text header. Stream describes the layout once for both directions:
 * Load runs it over the given bytes, Save over a growing vector. Load fills a temporary object and
 * checks it before taking over its fields, so a rejected file leaves the current table untouched.
 * Transitions are stored as given, default types included; GetTransition replaces those defaults
 * at each lookup.
 */
#include "Platform/Gamebryo/NiKFMTool.h"

#include "Platform/Win32/FileRead.h"

#include "Platform/Gamebryo/NiArchive.h"
#include "Platform/Gamebryo/NiSearchPath.h"
#include "Platform/Win32/FileReplace.h"

#include <cstring>
#include <fstream>
#include <iterator>

const char* const NiKFMTool::HEADER_STRING = ";Gamebryo KFM File Version 2.2.0.0b";

namespace
{
constexpr uint8_t LITTLE_ENDIAN_FLAG = 1;

bool IsKnownTransition(uint32_t uiType)
{
    // The bound is the last accepted type, so a new type numbered above it would be refused on
    // loading until this changes.
    return uiType <= NiKFMTool::TYPE_DEFAULT_NONSYNC;
}
} // namespace

std::string NiKFMTool::GetFullKFFilename(SequenceID uiID) const
{
    const Sequence* pkSequence = GetSequence(uiID);
    // The two parts are joined as they are, with no separator added. An unknown id gives an empty
    // string.
    return pkSequence ? m_strBasePath + pkSequence->m_strFilename : std::string();
}

bool NiKFMTool::AddSequence(SequenceID uiID, const std::string& strFilename, int32_t iAnimIndex)
{
    // An id already in the table is refused rather than overwritten.
    if (uiID == SEQUENCE_NONE || m_kSequences.count(uiID))
        return false;
    // The id is kept both as map key and in the entry. They must agree, because saving writes the
    // entry's field and not the key.
    Sequence& kSequence = m_kSequences[uiID];
    kSequence.m_uiSequenceID = uiID;
    kSequence.m_strFilename = strFilename;
    kSequence.m_iAnimIndex = iAnimIndex;
    return true;
}

// The pointer allows edits in place, but changing m_uiSequenceID through it would break the match
// with the map key.
NiKFMTool::Sequence* NiKFMTool::GetSequence(SequenceID uiID)
{
    auto it = m_kSequences.find(uiID);
    return it == m_kSequences.end() ? nullptr : &it->second;
}

const NiKFMTool::Sequence* NiKFMTool::GetSequence(SequenceID uiID) const
{
    auto it = m_kSequences.find(uiID);
    return it == m_kSequences.end() ? nullptr : &it->second;
}

std::vector<NiKFMTool::SequenceID> NiKFMTool::GetSequenceIDs() const
{
    std::vector<SequenceID> vuiIDs;
    for (const auto& kPair : m_kSequences)
        vuiIDs.push_back(kPair.first);
    return vuiIDs;
}

NiKFMTool::SequenceID NiKFMTool::GetMaxSequenceID() const
{
    // The map is ordered by id, so its last key is the highest; an empty table gives 0.
    return m_kSequences.empty() ? 0 : m_kSequences.rbegin()->first;
}

bool NiKFMTool::SetTransition(SequenceID uiSource, SequenceID uiDestination, TransitionType eType, float fDuration)
{
    Sequence* pkSource = GetSequence(uiSource);
    // Both ends must exist first, since Load rejects a file with a transition to an unknown
    // sequence.
    if (!pkSource || !GetSequence(uiDestination))
        return false;
    // Replaces an earlier transition between the pair completely, including its intermediates,
    // which start empty again.
    pkSource->m_kTransitions[uiDestination] = {eType, fDuration, {}};
    return true;
}

NiKFMTool::Transition NiKFMTool::GetTransition(SequenceID uiSource, SequenceID uiDestination) const
{
    // An unknown source or a pair without an entry is no error: the default-constructed transition
    // goes through the same steps below.
    Transition kTransition;
    const Sequence* pkSource = GetSequence(uiSource);
    if (pkSource)
    {
        auto it = pkSource->m_kTransitions.find(uiDestination);
        if (it != pkSource->m_kTransitions.end())
            kTransition = it->second;
    }
    // The type is always replaced, the duration only when negative. With a default sync duration
    // of 0.3, a stored -1 becomes 0.3 while a stored 0.5 stays.
    if (kTransition.m_eType == TYPE_DEFAULT_SYNC)
    {
        kTransition.m_eType = m_eDefaultSyncType;
        if (kTransition.m_fDuration < 0.0f)
            kTransition.m_fDuration = m_fDefaultSyncDuration;
    }
    else if (kTransition.m_eType == TYPE_DEFAULT_NONSYNC)
    {
        kTransition.m_eType = m_eDefaultNonSyncType;
        if (kTransition.m_fDuration < 0.0f)
            kTransition.m_fDuration = m_fDefaultNonSyncDuration;
    }
    // Catches explicit types with a negative duration; they take the non-sync default even when
    // the type is a synchronised one.
    if (kTransition.m_fDuration < 0.0f)
        kTransition.m_fDuration = m_fDefaultNonSyncDuration;
    return kTransition;
}

namespace
{
// A description file holds names and a few numbers per sequence.
constexpr std::size_t MAX_KFM_FILE_BYTES = 16 * 1024 * 1024;
} // namespace

NiKFMTool::KFM_RC NiKFMTool::LoadFile(const char* pcFileName)
{
    if (!pcFileName)
        return KFM_ERR_NULL_ARGUMENT;
    // A folder or a read error answers KFM_ERR_FILE_IO, never an exception.
    std::string strData;
    if (Platform::Win32::ReadFileContents(pcFileName, MAX_KFM_FILE_BYTES, strData) != Platform::Win32::EFileRead::Read)
        return KFM_ERR_FILE_IO;
    // The base path changes only after a successful load, so it keeps matching the table in
    // memory.
    const KFM_RC eResult = Load(strData.data(), strData.size());
    if (eResult == KFM_SUCCESS)
        m_strBasePath = NiSearchPath::GetFolder(pcFileName);
    return eResult;
}

namespace
{
// One transition in the file's layout; a default non-synchronised one ends
// after its type.
void StreamTransition(NiArchive& kArchive, uint32_t& uiDestination, NiKFMTool::Transition& kTransition)
{
    // The type travels as a plain integer and becomes an enum value only after the range check.
    uint32_t uiType = kTransition.m_eType;
    kArchive.U32(uiDestination);
    kArchive.U32(uiType);
    if (kArchive.IsLoading())
    {
        if (!IsKnownTransition(uiType))
            return kArchive.Fail("unknown transition type " + std::to_string(uiType));
        kTransition.m_eType = static_cast<NiKFMTool::TransitionType>(uiType);
    }
    // Only destination and type are in the file for this type, so after loading the duration and
    // intermediates have their initial values. Saving and loading must both stop here, or the
    // following fields would shift.
    if (kTransition.m_eType == NiKFMTool::TYPE_DEFAULT_NONSYNC)
        return;
    kArchive.F32(kTransition.m_fDuration);
    const uint32_t uiIntermediates = kArchive.Count(static_cast<uint32_t>(kTransition.m_vIntermediates.size()), 8);
    kArchive.Array(kTransition.m_vIntermediates, uiIntermediates, 8,
                   [&](NiKFMTool::Intermediate& k)
                   {
                       kArchive.I32(k.m_iValue);
                       kArchive.String(k.m_strEvent);
                   });
    // The format counts text key pairs here but gives no layout for them.
    uint32_t uiTextKeyPairs = 0;
    kArchive.U32(uiTextKeyPairs);
    if (kArchive.IsLoading() && uiTextKeyPairs != 0)
        kArchive.Fail(std::to_string(uiTextKeyPairs) + " text key pairs, whose layout the format does not give");
}
} // namespace

NiKFMTool::KFM_RC NiKFMTool::Load(const void* pvData, size_t uiSize)
{
    const uint8_t* pucData = static_cast<const uint8_t*>(pvData);
    const size_t uiHeader = std::strlen(HEADER_STRING);
    // The size is tested before the comparison so that neither memcmp nor the newline check reads
    // past the data. A carriage return before the newline is refused.
    if (!pucData || uiSize < uiHeader + 1 || std::memcmp(pucData, HEADER_STRING, uiHeader) != 0 ||
        pucData[uiHeader] != '\n')
        return KFM_ERR_FILE_FORMAT;

    NiArchive::CNoLinks kNoLinks;
    NiArchive kArchive(pucData + uiHeader + 1, uiSize - uiHeader - 1, kNoLinks);
    kArchive.SetRefuseNonFinite(true);
    NiKFMTool kLoaded;
    // Bytes left over after the trailer make the file invalid too.
    if (!kLoaded.Stream(kArchive) || kArchive.GetRemaining() != 0)
        return KFM_ERR_FILE_FORMAT;
    // Sequence ids are unique and transitions lead to sequences of the file.
    if (kLoaded.m_kSequences.size() != kLoaded.m_vLoadedIDs.size())
        return KFM_ERR_SEQUENCE;
    // Done after the whole table is read, because a transition may lead to a sequence that comes
    // later in the file.
    for (const auto& kPair : kLoaded.m_kSequences)
    {
        if (kPair.first == SEQUENCE_NONE)
            return KFM_ERR_SEQUENCE;
        for (const auto& kTransition : kPair.second.m_kTransitions)
        {
            if (!kLoaded.m_kSequences.count(kTransition.first))
                return KFM_ERR_SEQUENCE;
        }
    }
    // Fields are moved one by one instead of assigning the whole object, which would also
    // overwrite m_strBasePath with the temporary's.
    m_strModelPath = std::move(kLoaded.m_strModelPath);
    m_strModelRoot = std::move(kLoaded.m_strModelRoot);
    m_eDefaultSyncType = kLoaded.m_eDefaultSyncType;
    m_eDefaultNonSyncType = kLoaded.m_eDefaultNonSyncType;
    m_fDefaultSyncDuration = kLoaded.m_fDefaultSyncDuration;
    m_fDefaultNonSyncDuration = kLoaded.m_fDefaultNonSyncDuration;
    m_kSequences = std::move(kLoaded.m_kSequences);
    m_iTrailer = kLoaded.m_iTrailer;
    return KFM_SUCCESS;
}

bool NiKFMTool::Stream(NiArchive& kArchive)
{
    uint8_t ucEndian = LITTLE_ENDIAN_FLAG;
    kArchive.U8(ucEndian);
    kArchive.String(m_strModelPath);
    kArchive.String(m_strModelRoot);
    // Copies, because the archive needs plain integers to write into; the members change only once
    // both values are known types.
    uint32_t auiTypes[2] = {m_eDefaultSyncType, m_eDefaultNonSyncType};
    kArchive.U32(auiTypes[0]);
    kArchive.U32(auiTypes[1]);
    kArchive.F32(m_fDefaultSyncDuration);
    kArchive.F32(m_fDefaultNonSyncDuration);
    if (kArchive.IsLoading())
    {
        if (kArchive.Failed() || ucEndian != LITTLE_ENDIAN_FLAG || !IsKnownTransition(auiTypes[0]) ||
            !IsKnownTransition(auiTypes[1]))
            return false;
        m_eDefaultSyncType = static_cast<TransitionType>(auiTypes[0]);
        m_eDefaultNonSyncType = static_cast<TransitionType>(auiTypes[1]);
    }
    const uint32_t uiSequences = kArchive.Count(static_cast<uint32_t>(m_kSequences.size()), 16);
    // Used for saving only. When loading, the table is expected to start empty, as the temporary
    // in Load does.
    auto it = m_kSequences.begin();
    for (uint32_t i = 0; i < uiSequences && !kArchive.Failed(); ++i)
    {
        Sequence kRead;
        // Only the chosen branch is evaluated, so the iterator does not move while loading.
        Sequence& kSequence = kArchive.IsLoading() ? kRead : (it++)->second;
        kArchive.U32(kSequence.m_uiSequenceID);
        kArchive.String(kSequence.m_strFilename);
        kArchive.I32(kSequence.m_iAnimIndex);
        const uint32_t uiTransitions = kArchive.Count(static_cast<uint32_t>(kSequence.m_kTransitions.size()), 8);
        if (kArchive.IsLoading())
        {
            for (uint32_t t = 0; t < uiTransitions && !kArchive.Failed(); ++t)
            {
                uint32_t uiDestination = 0;
                Transition kTransition;
                StreamTransition(kArchive, uiDestination, kTransition);
                // A destination listed twice in one sequence is accepted, and the later transition
                // wins.
                kSequence.m_kTransitions[uiDestination] = std::move(kTransition);
            }
            // One entry per record read, while the map merges equal ids. Ids 1, 2, 2 give three
            // entries here but two in the map, and Load compares the sizes to find the duplicate.
            m_vLoadedIDs.push_back(kSequence.m_uiSequenceID);
            m_kSequences[kSequence.m_uiSequenceID] = std::move(kSequence);
            continue;
        }
        for (auto& kTransition : kSequence.m_kTransitions)
        {
            // Map keys are const, so the archive gets a copy of the destination.
            uint32_t uiDestination = kTransition.first;
            StreamTransition(kArchive, uiDestination, kTransition.second);
        }
    }
    // Carried through unchanged, so a loaded value is written back on saving.
    kArchive.I32(m_iTrailer);
    return !kArchive.Failed();
}

void NiKFMTool::Save(std::vector<uint8_t>& vucOut) const
{
    // Drops what the vector held before. The length leaves out the terminating zero, since Load
    // expects the newline right after the text.
    vucOut.assign(HEADER_STRING, HEADER_STRING + std::strlen(HEADER_STRING));
    vucOut.push_back('\n');
    NiArchive::CNoLinks kNoLinks;
    NiArchive kArchive(vucOut, kNoLinks);
    // Saving reads nothing, so the description of the fields serves as it is.
    const_cast<NiKFMTool*>(this)->Stream(kArchive);
}

// Builds the complete file in memory before the target is replaced. The base path is neither
// written nor changed, even when saving to another folder.
NiKFMTool::KFM_RC NiKFMTool::SaveFile(const char* pcFileName) const
{
    if (!pcFileName)
        return KFM_ERR_NULL_ARGUMENT;
    std::vector<uint8_t> vucData;
    Save(vucData);
    return Platform::Win32::ReplaceFileContents(pcFileName, vucData.data(), vucData.size()) ? KFM_SUCCESS
                                                                                            : KFM_ERR_FILE_IO;
}
