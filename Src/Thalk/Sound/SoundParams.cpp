/*
 * Reads a "Params" node into a CSoundParams, over the values the object already holds. Load takes
 * the keys one by one: numbers are brought into their bounds and names are looked up in the tables
 * here, while an absent key leaves its field alone. The sound manager builds its levels on this by
 * copying the parent's parameters into the object before it calls Load. Mode names are combined
 * into one FMOD flag word, whereas a play or group type is the position of its name in a table.
 */
#include "Thalk/Sound/SoundParams.h"

#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Data/DataTree.h"

#include <algorithm>
#include <cmath>

namespace Thalk
{
namespace
{
struct CModeName
{
    const char* m_pcName;
    FMOD_MODE m_uiFlag;
};

// Names match exactly, case included. "DEFAULT" carries no bits, so it adds nothing to other
// flags.
constexpr CModeName kModeNames[] = {
    {"DEFAULT", 0x0},
    {"LOOP_OFF", 0x1},
    {"LOOP_NORMAL", 0x2},
    {"LOOP_BIDI", 0x4},
    {"D2D", 0x8},
    {"D3D", 0x10},
    {"HARDWARE", 0x20},
    {"SOFTWARE", 0x40},
    {"CREATE_STREAM", 0x80},
    {"CREATE_SAMPLE", 0x100},
    {"CREATE_COMPRESSED_SAMPLE", 0x200},
    {"OPEN_USER", 0x400},
    {"OPEN_MEMORY", 0x800},
    {"OPEN_RAW", 0x1000},
    {"OPEN_ONLY", 0x2000},
    {"ACCURATE_TIME", 0x4000},
    {"MPEG_SEARCH", 0x8000},
    {"NON_BLOCKING", 0x10000},
    {"UNIQUE", 0x20000},
    {"D3D_HEAD_RELATIVE", 0x40000},
    {"D3D_WORLD_RELATIVE", 0x80000},
    {"D3D_LOG_ROLLOFF", 0x100000},
    {"D3D_LINEAR_ROLLOFF", 0x200000},
    {"D3D_CUSTOM_ROLLOFF", 0x4000000},
    {"CDDA_FORCE_ASPI", 0x400000},
    {"CDDA_JITTER_CORRECT", 0x800000},
    {"UNICODE", 0x1000000},
    {"IGNORE_TAGS", 0x2000000},
};

// The position of a name is its ESoundPlayType value, so the order must follow the enum.
constexpr const char* kPlayTypeNames[] = {"Sequence", "Random", "RandomPool"};
// Indexed by ESoundGroupType in both directions: ParseGroupType reads it and GetGroupTypeName
// writes from it.
constexpr const char* kGroupTypeNames[] = {"FX", "Music"};

// A value from data: unchanged when not a number, then clamped.
void ReadBounded(const Sdk::CDataTree& node, const char* pcKey, float fMin, float fMax, float& fField)
{
    const Sdk::CDataTree* pChild = node.GetChild(pcKey);
    if (!pChild)
        return;
    const float fValue = pChild->m_Value.ToFloat();
    // The finite test comes first because clamp would let a NaN through. A volume of 1.7 becomes
    // 1, while an infinite one leaves the field unchanged.
    if (std::isfinite(fValue))
        fField = std::clamp(fValue, fMin, fMax);
}

template <typename TEnum, std::size_t N>
bool ParseName(const std::string& strText, const char* const (&names)[N], TEnum& eValue)
{
    for (std::size_t i = 0; i < N; ++i)
    {
        if (Sdk::DataTreeNamesEqual(strText, names[i]))
        {
            eValue = static_cast<TEnum>(i);
            return true;
        }
    }
    // eValue is written only on a match, so after a failure the caller's field still holds the
    // inherited type.
    SDK_ASSERT_TEXT(false, "false", "Invalid sound enumeration string");
    return false;
}
} // namespace

FMOD_MODE GetSoundModeFlag(const std::string& strName, FMOD_MODE uiDefault)
{
    for (const CModeName& entry : kModeNames)
    {
        if (strName == entry.m_pcName)
            return entry.m_uiFlag;
    }
    return uiDefault;
}

FMOD_MODE ParseSoundMode(const Sdk::CDataTree* pNode)
{
    const Sdk::CDataTree* pMode = pNode ? pNode->GetChild("Mode") : nullptr;
    if (!pMode)
        return 0;
    FMOD_MODE uiMode = 0;
    for (const std::string& strName : pMode->GetStringList())
    {
        // An unknown name adds nothing: the entry stays usable.
        constexpr FMOD_MODE UNKNOWN = 0xFFFFFFFFu;
        // The marker for an unknown name cannot be 0, since 0 is the valid flag of "DEFAULT".
        const FMOD_MODE uiFlag = GetSoundModeFlag(strName, UNKNOWN);
        if (uiFlag == UNKNOWN)
            SDK_WARNING("Unknown sound mode \"%s\" is ignored", strName.c_str());
        else
            uiMode |= uiFlag;
    }
    return uiMode;
}

bool ParsePlayType(const std::string& strText, ESoundPlayType& eType)
{
    return ParseName(strText, kPlayTypeNames, eType);
}

bool ParseGroupType(const std::string& strText, ESoundGroupType& eType)
{
    return ParseName(strText, kGroupTypeNames, eType);
}

std::string GetGroupTypeName(int iType)
{
    return iType == SOUND_GROUP_FX || iType == SOUND_GROUP_MUSIC ? kGroupTypeNames[iType] : "";
}

void CSoundParams::Load(const Sdk::CDataTree* pNode)
{
    if (!pNode)
        return;
    const Sdk::CDataTree& node = *pNode;
    // A mode replaces the inherited one entirely instead of adding to it. The presence test is
    // needed because ParseSoundMode returns 0 for a missing child, which would wipe the inherited
    // flags.
    if (node.HasChild("Mode"))
        m_uiMode = ParseSoundMode(pNode);
    ReadBounded(node, "VolumeMin", 0.0f, 1.0f, m_fVolumeMin);
    ReadBounded(node, "VolumeMax", 0.0f, 1.0f, m_fVolumeMax);
    // The lower bound is -1 so that data can state the field's initial value of -1 explicitly.
    ReadBounded(node, "FrequenceMin", -1.0f, MAX_FREQUENCY, m_fFrequenceMin);
    ReadBounded(node, "FrequenceMax", -1.0f, MAX_FREQUENCY, m_fFrequenceMax);
    ReadBounded(node, "DistanceMin", 0.0f, 1e9f, m_fDistanceMin);
    ReadBounded(node, "DistanceMax", 0.0f, 1e9f, m_fDistanceMax);
    // Keeps the maximum at or above the minimum, also when one of them is inherited: a node that
    // sets only DistanceMin to 20000 over the initial 10000 ends with both at 20000.
    m_fDistanceMax = std::max(m_fDistanceMax, m_fDistanceMin);
    ReadBounded(node, "FadeIn", 0.0f, MAX_SECONDS, m_fFadeIn);
    ReadBounded(node, "FadeOut", 0.0f, MAX_SECONDS, m_fFadeOut);
    ReadBounded(node, "StartDelay", 0.0f, MAX_SECONDS, m_fStartDelay);
    ReadBounded(node, "StopDelay", 0.0f, MAX_SECONDS, m_fStopDelay);
    if (const Sdk::CDataTree* pChild = node.GetChild("Priority"))
        m_iPriority = std::clamp(pChild->m_Value.ToInt(), 0, 256);
    if (const Sdk::CDataTree* pChild = node.GetChild("NbMaxInstances"))
        m_uiNbMaxInstances = std::min(pChild->m_Value.ToUInt(), MAX_INSTANCES);
    if (const Sdk::CDataTree* pChild = node.GetChild("PlayType"))
        ParsePlayType(pChild->m_Value.ToString(), m_ePlayType);
    if (const Sdk::CDataTree* pChild = node.GetChild("GroupType"))
        ParseGroupType(pChild->m_Value.ToString(), m_eGroupType);
    if (const Sdk::CDataTree* pChild = node.GetChild("RandomLoop"))
        m_bRandomLoop = pChild->m_Value.ToBool();
}
} // namespace Thalk
