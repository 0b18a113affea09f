/*
 * Fills the settings record that CSoundSystem::Init works through, either with defaults or from a
 * configuration tree. Names in the tree are turned into library numbers by the tables below, and
 * -1 marks a value that is not set, which Init leaves to the library or replaces with a default.
 * Load writes the scalar settings one by one and rebuilds the plugin and listener lists, whose
 * entries read themselves from their own nodes. An unknown name gives a warning and does not stop
 * the load.
 */
#include "Sdk/Sound/SoundSystemInit.h"

#include "Sdk/Common/Output.h"
#include "Sdk/Data/DataTree.h"

namespace
{
// One table row. No row may hold -1, because Lookup returns that for a name it does not find.
struct CNamedValue
{
    const char* m_pcName;
    int m_iValue;
};

// The numbers go to the library unchanged. They have gaps, so a row's value cannot be worked out
// from its position.
constexpr CNamedValue kOutputTypes[] = {
    {"AUTODETECT", 0},    {"UNKNOWN", 1},    {"NOSOUND", 2}, {"WAVWRITER", 3}, {"DSOUND", 6},
    {"WINMM", 7},         {"ASIO", 8},       {"OSS", 9},     {"ALSA", 10},     {"ESD", 11},
    {"SOUNDMANAGER", 12}, {"COREAUDIO", 13}, {"XBOX", 14},   {"PS2", 15},      {"GC", 17},
};

constexpr CNamedValue kSoundFormats[] = {
    {"NONE", 0},    {"PCM8", 1},     {"PCM16", 2}, {"PCM24", 3}, {"PCM32", 4}, {"PCMFLOAT", 5},
    {"GCADPCM", 6}, {"IMAADPCM", 7}, {"VAG", 8},   {"XMA", 9},   {"MPEG", 10},
};

constexpr CNamedValue kSpeakerModes[] = {
    {"RAW", 0},      {"MONO", 1},      {"STEREO", 2},    {"QUAD", 3},
    {"SURROUND", 4}, {"POINT_5_1", 5}, {"POINT_7_1", 6}, {"PROLOGIC", 7},
};

constexpr CNamedValue kResamplers[] = {{"NO_INTERPOLATION", 0}, {"LINEAR", 1}, {"CUBIC", 2}, {"SPLINE", 3}};

constexpr CNamedValue kPluginTypes[] = {{"OUTPUT", 0}, {"CODEC", 1}, {"DSP", 2}};

// Apart from NORMAL, each value is a single bit, so names can be combined. NORMAL is 0 and adds
// nothing to a list.
constexpr CNamedValue kInitFlags[] = {
    {"NORMAL", 0x0},
    {"STREAM_FROM_UPDATE", 0x1},
    {"RIGHT_HANDED_3D", 0x2},
    {"DISABLE_SOFTWARE", 0x4},
    {"DSOUND_HRTF_NONE", 0x200},
    {"DSOUND_HRTF_LIGHT", 0x400},
    {"DSOUND_HRTF_FULL", 0x800},
    {"PS2_DISABLE_CORE0_REVERB", 0x10000},
    {"PS2_DISABLE_CORE1_REVERB", 0x20000},
    {"PS2_DONT_USE_SCRATCH_PAD", 0x40000},
    {"XBOX_REMOVE_HEAD_ROOM", 0x100000},
};

// Exact, case-sensitive match; -1 for a name in no row.
template <std::size_t N> int Lookup(const CNamedValue (&table)[N], const std::string& strName)
{
    for (const CNamedValue& entry : table)
    {
        if (strName == entry.m_pcName)
            return entry.m_iValue;
    }
    return -1;
}

// A name in no row is refused with a warning: the field keeps the library's
// default (-1) rather than taking every bit.
int RefuseName(const std::string& strName, const char* pcKey)
{
    // The text names both the rejected value and its key, so the entry can be found in the
    // configuration.
    SDK_WARNING("Unknown sound setting \"%s\" in \"%s\": the default is kept", strName.c_str(), pcKey);
    return -1;
}

// A list of names OR-ed together; an absent key gives -1.
template <std::size_t N> int ReadNameList(const Sdk::CDataTree& node, const char* pcKey, const CNamedValue (&table)[N])
{
    // An absent key and an empty list differ: the first gives -1 (not set), the second 0.
    const Sdk::CDataTree* pChild = node.GetChild(pcKey);
    if (!pChild)
        return -1;
    int iValue = 0;
    for (const std::string& strName : pChild->GetStringList())
    {
        const int iFlag = Lookup(table, strName);
        // One unknown name discards the whole list, including the flags already collected. OR-ing
        // its -1 in would set every bit.
        if (iFlag == -1)
            return RefuseName(strName, pcKey);
        // RIGHT_HANDED_3D with DSOUND_HRTF_LIGHT gives 0x2 | 0x400 = 0x402.
        iValue |= iFlag;
    }
    return iValue;
}

template <std::size_t N> int ReadName(const Sdk::CDataTree& node, const char* pcKey, const CNamedValue (&table)[N])
{
    const Sdk::CDataTree* pChild = node.GetChild(pcKey);
    if (!pChild)
        return -1;
    const int iValue = Lookup(table, pChild->GetString());
    // An absent key was answered above without a warning; only a name that is present but unknown
    // gets one.
    return iValue == -1 ? RefuseName(pChild->GetString(), pcKey) : iValue;
}

// Copies the components in order, without changing axes or scale, so FromFmod gives back the same
// vector.
FMOD_VECTOR ToFmod(const Sdk::Math::CVector3& v)
{
    return FMOD_VECTOR{v.x, v.y, v.z};
}

Sdk::Math::CVector3 FromFmod(const FMOD_VECTOR& v)
{
    return Sdk::Math::CVector3{v.x, v.y, v.z};
}
} // namespace

// Without a node the entry keeps its values, and the answer is still true. With a node all three
// fields are overwritten, and missing keys give an empty name, index 0 and type -1.
bool CSoundPluginInfo::Load(const Sdk::CDataTree* pNode)
{
    if (!pNode)
        return true;
    m_strName = pNode->GetChildString("name", "");
    m_iIndex = pNode->GetChildInt("index", 0);
    m_eType = ReadName(*pNode, "type", kPluginTypes);
    return true;
}

bool CSoundListenerInfo::Load(const Sdk::CDataTree* pNode)
{
    if (!pNode)
        return true;
    // A vector the entry does not give keeps what it had.
    m_vPosition = ToFmod(pNode->GetChildVector3("Position", FromFmod(m_vPosition)));
    // The current value serves as the default, so it has to be converted to the tree's vector type
    // and back.
    m_vVelocity = ToFmod(pNode->GetChildVector3("Velocity", FromFmod(m_vVelocity)));
    m_vAt = ToFmod(pNode->GetChildVector3("At", FromFmod(m_vAt)));
    m_vUp = ToFmod(pNode->GetChildVector3("Up", FromFmod(m_vUp)));
    return true;
}

CSoundSystemInit::CSoundSystemInit()
{
    SetDefaults();
}

// Nearly every scalar gets the value that Init reads as "not set". A new field needs such a value
// here, the same default in Load and a test in Init.
void CSoundSystemInit::SetDefaults()
{
    m_eOutputType = -1;
    m_iSampleRate = -1;
    m_eOutputFormat = -1;
    m_iOutputChannels = -1;
    m_iMaxInputChannels = -1;
    m_eResampler = -1;
    m_iDriverIndex = -1;
    // The unsigned form of -1; Init casts it back for its test.
    m_uiDSPBufferLength = 0xFFFFFFFFu;
    m_iDSPBufferCount = -1;
    m_iMinHardwareVoices2D = -1;
    m_iMaxHardwareVoices2D = -1;
    m_iMinHardwareVoices3D = -1;
    m_iMaxHardwareVoices3D = -1;
    // A real path, not an unset mark, so Init passes it on to the library.
    m_strPluginPath = ".";
    m_iMaxVirtualChannels = -1;
    m_uiInitFlags = 0xFFFFFFFFu;
    m_pExtraDriverData = nullptr;
    m_eSpeakerMode = -1;
    m_fDopplerScale = -1.0f;
    m_fDistanceFactor = -1.0f;
    m_fRolloffScale = -1.0f;
    m_vListeners.clear();
    // One default listener, so that Init configures index 0 even without any settings.
    m_vListeners.emplace_back();
    m_iStreamBufferSizeMs = -1;
}

// Fields are written whether or not their key exists, so values from an earlier Load do not linger
// when the record is used again.
void CSoundSystemInit::Load(const Sdk::CDataTree* pNode)
{
    if (!pNode)
    {
        SetDefaults();
        return;
    }
    const Sdk::CDataTree& node = *pNode;
    m_eOutputType = ReadNameList(node, "Output/Type", kOutputTypes);
    m_iSampleRate = node.GetChildInt("SoftwareFormat/SoundcardOutputFormatSampleRate", -1);
    m_eOutputFormat = ReadNameList(node, "SoftwareFormat/SoundcardOutputFormat", kSoundFormats);
    m_iOutputChannels = node.GetChildInt("SoftwareFormat/SoundcardNbOutputChannels", -1);
    m_iMaxInputChannels = node.GetChildInt("SoftwareFormat/SoundcardNbMaxInputChannels", -1);
    m_eResampler = ReadName(node, "SoftwareFormat/DSPResampler", kResamplers);
    m_iDriverIndex = node.GetChildInt("Driver/Index", -1);
    // A missing key gives -1, which the cast turns into 0xFFFFFFFF, the same value SetDefaults
    // uses.
    m_uiDSPBufferLength = static_cast<unsigned int>(node.GetChildInt("DSPBufferSize/Length", -1));
    m_iDSPBufferCount = node.GetChildInt("DSPBufferSize/Count", -1);
    m_iMinHardwareVoices2D = node.GetChildInt("MinMaxHWChannels/NbMinHardwareVoices2D", -1);
    m_iMaxHardwareVoices2D = node.GetChildInt("MinMaxHWChannels/NbMaxHardwareVoices2D", -1);
    m_iMinHardwareVoices3D = node.GetChildInt("MinMaxHWChannels/NbMinHardwareVoices3D", -1);
    m_iMaxHardwareVoices3D = node.GetChildInt("MinMaxHWChannels/NbMaxHardwareVoices3D", -1);
    m_strPluginPath = node.GetChildString("Plugins/Path", ".");

    // Emptied first, since the loop appends and a second Load would otherwise double the list.
    m_vPlugins.clear();
    if (const Sdk::CDataTree* pList = node.GetChild("Plugins/List"))
    {
        for (int i = 0; i < pList->GetNbChildren(); ++i)
        {
            CSoundPluginInfo plugin;
            plugin.Load(pList->GetChildAt(i));
            // Every child adds an entry, in tree order, which is also the order in which Init
            // loads the plugins.
            m_vPlugins.push_back(plugin);
        }
    }

    m_iMaxVirtualChannels = node.GetChildInt("System/NbMaxVirtualChannels", -1);
    // A missing key or an unknown flag becomes 0xFFFFFFFF here, and Init then uses
    // DEFAULT_INIT_FLAGS.
    m_uiInitFlags = static_cast<FMOD_INITFLAGS>(ReadNameList(node, "System/Init", kInitFlags));
    // The tree has no key for this pointer, so a caller that needs it has to set it after Load.
    m_pExtraDriverData = nullptr;
    m_eSpeakerMode = ReadNameList(node, "Speaker/Mode", kSpeakerModes);
    m_fDopplerScale = node.GetChildFloat("Settings3D/DopplerScale", -1.0f);
    m_fDistanceFactor = node.GetChildFloat("Settings3D/DistanceFactor", -1.0f);
    m_fRolloffScale = node.GetChildFloat("Settings3D/RolloffScale", -1.0f);

    // A "Listeners" node gives one entry per child, so three children become indexes 0 to 2 and an
    // empty node gives no listener at all. Only a missing node leads to the single default
    // listener.
    m_vListeners.clear();
    if (const Sdk::CDataTree* pListeners = node.GetChild("Listeners"))
    {
        for (int i = 0; i < pListeners->GetNbChildren(); ++i)
        {
            CSoundListenerInfo listener;
            listener.Load(pListeners->GetChildAt(i));
            m_vListeners.push_back(listener);
        }
    }
    else
    {
        m_vListeners.emplace_back();
    }
    m_iStreamBufferSizeMs = node.GetChildInt("StreamFileBufferSize/Ms", -1);
}

// Gives other code the same table that Load uses. An unknown name returns -1 without a warning, so
// the caller has to handle it.
int CSoundSystemInit::OutputTypeFromName(const std::string& strName)
{
    return Lookup(kOutputTypes, strName);
}

int CSoundSystemInit::SoundFormatFromName(const std::string& strName)
{
    return Lookup(kSoundFormats, strName);
}

int CSoundSystemInit::SpeakerModeFromName(const std::string& strName)
{
    return Lookup(kSpeakerModes, strName);
}

int CSoundSystemInit::ResamplerFromName(const std::string& strName)
{
    return Lookup(kResamplers, strName);
}

int CSoundSystemInit::PluginTypeFromName(const std::string& strName)
{
    return Lookup(kPluginTypes, strName);
}

// Takes a single name, not a list. A caller that combines flags must test for -1 first, because
// OR-ing it in sets every bit.
int CSoundSystemInit::InitFlagFromName(const std::string& strName)
{
    return Lookup(kInitFlags, strName);
}
