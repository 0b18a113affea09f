#pragma once

#include "Platform/FmodEx/FmodEx.h"

#include <cstdint>
#include <string>

namespace Sdk
{
class CDataTree;
}

namespace Thalk
{
enum ESoundPlayType : int
{
    SOUND_PLAY_SEQUENCE = 0,
    SOUND_PLAY_RANDOM = 1,
    SOUND_PLAY_RANDOM_POOL = 2,
};

enum ESoundGroupType : int
{
    SOUND_GROUP_FX = 0,
    SOUND_GROUP_MUSIC = 1,
};

// Parameters of a sound, read from a "Params" node over the values of the
// level above (defaults, then group, then entry).
class CSoundParams
{
public:
    // Every count and time from data is brought into these bounds.
    static constexpr unsigned int MAX_INSTANCES = 128;
    static constexpr float MAX_SECONDS = 3600.0f;
    static constexpr float MAX_FREQUENCY = 768000.0f;

    // Missing keys keep the field's current value.
    void Load(const Sdk::CDataTree* pNode);

    FMOD_MODE m_uiMode = 0;
    float m_fVolumeMin = 1.0f;
    float m_fVolumeMax = 1.0f;
    float m_fFrequenceMin = -1.0f;
    float m_fFrequenceMax = -1.0f;
    float m_fDistanceMin = 1.0f;
    float m_fDistanceMax = 10000.0f;
    float m_fFadeIn = 0.0f;
    float m_fFadeOut = 0.0f;
    float m_fStartDelay = 0.0f;
    float m_fStopDelay = 0.0f;
    int m_iPriority = 128;
    unsigned int m_uiNbMaxInstances = 64;
    ESoundPlayType m_ePlayType = SOUND_PLAY_RANDOM;
    ESoundGroupType m_eGroupType = SOUND_GROUP_FX;
    bool m_bRandomLoop = false;
};

// The OR of the "Mode" child's names; a name in no row is ignored (with a warning).
FMOD_MODE ParseSoundMode(const Sdk::CDataTree* pNode);
// The flag of a mode name, or uiDefault for a name in no row.
FMOD_MODE GetSoundModeFlag(const std::string& strName, FMOD_MODE uiDefault);
// Case-insensitive; false (with an assertion report) for a text that names nothing.
bool ParsePlayType(const std::string& strText, ESoundPlayType& eType);
bool ParseGroupType(const std::string& strText, ESoundGroupType& eType);
// "FX", "Music", or empty for any other value.
std::string GetGroupTypeName(int iType);
} // namespace Thalk
