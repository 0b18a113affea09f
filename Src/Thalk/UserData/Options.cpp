/*
 * Keeps the player's options as a tree read from a user file, completed with the game
 * configuration's defaults, and gives typed access to its values. Init stores the borrowed
 * pointers, lists the video modes, loads and merges the file, sets the current mode, rebuilds the
 * supported values and copies two renderer settings into the game configuration; the later steps
 * need the document that the load leaves behind. Typed getters go through GetOptionText and typed
 * setters through SetOptionText, and both work on memory alone. Disk writes happen in Save, which
 * the load, FillSupportedOptions and Release call. Script calls reach the object through one
 * file-wide pointer.
 */
#include "Thalk/UserData/Options.h"

#include "Platform/Win32/Display.h"
#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Format.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Sdk/File/FileOperations.h"
#include "Sdk/File/System.h"
#include "Sdk/Script/Script.h"
#include "Sdk/Utility/ConversionsSTL.h"
#include "Sdk/Utility/Win32/Win32Registry.h"
#include "Thalk/MarrakLocalisation/LocalisationManager.h"
#include "Thalk/UserData/UserFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

namespace Thalk
{
namespace
{
// The script callback is a plain function with no object to work on, so it finds the options here.
// Init and RegisterScriptFunctions set it, the last caller winning, and Release clears it only
// when it still points to the object being released. Not owned.
COptions* s_pScriptOptions = nullptr;

// "OptionsSetPolish"(number): its integer part not 0 turns the polish pass on.
int OptionsSetPolish(lua_State*)
{
    // Without live options, a script engine or an argument, the call leaves the option as it was.
    // The cast drops the fraction before the test, so 0.5 turns the pass off while 1.5 and -1 turn
    // it on.
    const Sdk::CScript* pScript = Sdk::CScript::GetInstance();
    if (s_pScriptOptions != nullptr && pScript != nullptr && pScript->GetNbArgs() > 0)
        s_pScriptOptions->SetPostProcessPolish(static_cast<long long>(pScript->GetArgNumber(0)) != 0);
    // For Lua this is the number of results handed back: none.
    return 0;
}

// A resolution text as the game writes it: "(width,height)", both sides
// whole numbers a display can have.
bool IsResolutionText(const std::string& strText)
{
    // sscanf does not count %n in its result, so iEnd is what proves that the closing bracket was
    // reached. "(1024,768)" gives 2 fields and iEnd 10, its full length. "(1024,768" also gives 2
    // fields but leaves iEnd at -1, and "(1024,768)x" stops at 10 of 11 characters; both are
    // refused.
    int iWidth = 0;
    int iHeight = 0;
    int iEnd = -1;
    if (std::sscanf(strText.c_str(), " (%d ,%d ) %n", &iWidth, &iHeight, &iEnd) != 2 || iEnd < 0 ||
        static_cast<std::size_t>(iEnd) != strText.size())
        return false;
    return iWidth >= 320 && iWidth <= 16384 && iHeight >= 200 && iHeight <= 16384;
}

// Applied on reading and on writing: a volume of 1.7 typed into the file is read as 1 but stays in
// the file as it is until a setter replaces it.
float ClampUnit(float fValue)
{
    return std::clamp(fValue, 0.0F, 1.0F);
}

// A whole number or a decimal one, and nothing else, whatever the locale.
bool IsNumberText(const std::string& strText)
{
    // from_chars stops at the first character it cannot use, so the end pointer must be checked
    // too: "0.5x" parses as 0.5 but stops before the x. Leading blanks, a leading plus sign and
    // empty text fail outright, and isfinite refuses "inf" and "nan", which from_chars accepts.
    double dValue = 0.0;
    const char* pEnd = strText.data() + strText.size();
    const std::from_chars_result kResult = std::from_chars(strText.data(), pEnd, dValue);
    return kResult.ec == std::errc() && kResult.ptr == pEnd && std::isfinite(dValue);
}

// Each child of the default node that the player's node lacks is added with
// the default's value, in the defaults' order. A value the player has is
// kept, unless the default is a number and it is not ("abc", "0.5x"): that
// is neither shown nor written back, the default takes its place, with a
// warning. An explicit stack: the defaults come from a file too.
void MergeDefaults(const Sdk::CDataTree& defaults, Sdk::CDataTree& user)
{
    // One pair of matching nodes still to be compared. Neither pointer owns its node, and strPath,
    // relative to the options node, serves only the warning text.
    struct SLevel
    {
        const Sdk::CDataTree* pDefault;
        Sdk::CDataTree* pUser;
        std::string strPath;
    };
    std::vector<SLevel> vStack = {{&defaults, &user, ""}};
    while (!vStack.empty())
    {
        // A copy, not a reference: pop_back destroys the element, and the push_back below may move
        // the vector's storage.
        const SLevel kLevel = vStack.back();
        vStack.pop_back();
        for (int i = 0; i < kLevel.pDefault->GetNbChildren(); ++i)
        {
            const Sdk::CDataTree* pChild = kLevel.pDefault->GetChildAt(i);
            const std::string strPath = kLevel.strPath + (kLevel.strPath.empty() ? "" : "/") + pChild->m_strName;
            Sdk::CDataTree* pTarget = nullptr;
            // The first child with an equal name is the match. Two defaults of the same name under
            // one parent therefore share one player node instead of adding a second.
            for (int j = 0; j < kLevel.pUser->GetNbChildren() && pTarget == nullptr; ++j)
            {
                if (Sdk::DataTreeNamesEqual(kLevel.pUser->GetChildAt(j)->m_strName, pChild->m_strName))
                    pTarget = kLevel.pUser->GetChildAt(j);
            }
            const std::string strDefault = pChild->m_Value.ToString();
            if (pTarget == nullptr)
            {
                auto pNew = std::make_unique<Sdk::CDataTree>(pChild->m_strName);
                // Only a leaf's value is copied. A default with children gets an empty node here,
                // and its children are filled in when the pair is taken from the stack.
                if (pChild->GetNbChildren() == 0)
                    pNew->m_Value.SetFromString(strDefault);
                pTarget = pNew.get();
                kLevel.pUser->AddChild(std::move(pNew));
            }
            else if (pChild->GetNbChildren() == 0 && pTarget->GetNbChildren() == 0 && IsNumberText(strDefault) &&
                     !IsNumberText(pTarget->m_Value.ToString()))
            {
                // The warning must come before the new value is set, since it quotes the old one.
                // For a leaf FX below Sound and Volumes the path reads "Sound/Volumes/FX".
                SDK_WARNING("Invalid option %s \"%.32s\" : the default %s is taken", strPath.c_str(),
                            pTarget->m_Value.ToString().c_str(), strDefault.c_str());
                pTarget->m_Value.SetFromString(strDefault);
            }
            // Pushed for found and new nodes alike, so a branch the player lacks entirely is built
            // by the same loop. A leaf's pair costs one empty round.
            vStack.push_back({pChild, pTarget, strPath});
        }
    }
}

} // namespace

COptions::COptions() = default;

COptions::~COptions()
{
    // A virtual call in a destructor runs this class's own Release, not an override. It may write
    // the file, so the user file system given to Init must still exist here if a document is
    // loaded.
    Release();
}

bool COptions::Init(const SInit& init)
{
    Sdk::CLog* pLog = Sdk::GetAppLogOrCurrent();
    std::optional<Sdk::CLogBlock> block;
    Sdk::LogBlockF(pLog, block, "Initialize options system");
    m_pLanguages = init.pLanguages;
    m_pLocalize = init.pLocalize;
    m_pUserFS = init.pUserFS;
    m_pGameConfig = init.pGameConfig;
    // Points into the game configuration's tree, which must therefore outlive every later read
    // that falls back to a default.
    m_pDefaults = m_pGameConfig != nullptr ? m_pGameConfig->GetChild("Config") : nullptr;
    // Until LoadUserConfig stores a new one there is no document, so after an early return Save
    // has nothing to write.
    m_pUserDataConfig.reset();
    if (m_pUserFS == nullptr)
    {
        SDK_WARNING("Invalid options user file-system");
        return false;
    }
    if (m_pLanguages == nullptr)
    {
        SDK_WARNING("Invalid options languages system");
        return false;
    }
    // Both results are needed below: the mode is chosen from the list by the player's options, and
    // the supported values are written into the loaded document.
    if (!FindAvailableVideoModes() || !LoadUserConfig())
        return false;
    m_pVideoMode = std::make_unique<Sdk::C3DVideoMode>();
    m_pVideoMode->m_bFullScreen = GetFullscreen();
    if (!InitVideoModeFromOptions() || !FillSupportedOptions())
        return false;
    // Reads the merged options, so it has to follow the load.
    WriteRendererSettings();
    // Reached only on success; a failed Init leaves the script pointer as it was.
    s_pScriptOptions = this;
    return true;
}

void COptions::Release()
{
    if (s_pScriptOptions == this)
        s_pScriptOptions = nullptr;
    m_vpVideoModes.clear();
    // Must come before the document is dropped, or changes made since the last Save would be lost.
    // A second Release, such as the destructor's after an explicit one, finds no document and
    // writes nothing.
    Save();
    m_pUserDataConfig.reset();
    m_pVideoMode.reset();
}

void COptions::RegisterScriptFunctions()
{
    s_pScriptOptions = this;
    if (Sdk::CScript* pScript = Sdk::CScript::GetInstance())
        pScript->RegisterFunction("OptionsSetPolish", &OptionsSetPolish);
}

Sdk::CPath COptions::GetConfigPath() const
{
    // Needs a file system; Save and LoadUserConfig both check the pointer before they call this.
    return m_pUserFS->GetFullPath(Sdk::CPath(FILE_NAME));
}

bool COptions::Save()
{
    if (!m_pUserDataConfig || m_pUserFS == nullptr)
        return true;
    return SaveUserDocument(*m_pUserDataConfig, FILE_NAME, GetConfigPath());
}

// A missing file is a first run; a file that does not read is replaced by
// the defaults without a word and without the first-run values.
bool COptions::LoadUserConfig()
{
    std::optional<Sdk::CLogBlock> block;
    Sdk::LogBlockF(Sdk::GetAppLogOrCurrent(), block, "Initialize user-config");
    if (m_pUserFS == nullptr || m_pDefaults == nullptr)
        return false;
    if (m_pUserDataConfig)
    {
        Save();
        m_pUserDataConfig.reset();
    }
    const Sdk::CPath path = GetConfigPath();
    const Sdk::CDataTreeFile& loader = Sdk::CDataTreeFile::GetInstance();
    // Read before anything is written, because the fallback below creates the file and would make
    // a first run look like a later one.
    const bool bFirstRun = !Sdk::Exists(path);
    std::unique_ptr<Sdk::CDataTree> pDocument;
    // The loader returns a raw pointer, and the unique_ptr takes ownership of it.
    if (!bFirstRun)
        pDocument.reset(loader.LoadByExtension(m_pUserFS, path, false, false));
    if (!pDocument)
    {
        // What the player had is kept beside the new file, never lost.
        if (!bFirstRun)
            Sdk::Copy(path, Sdk::CPath(path.ToString() + BACKUP_SUFFIX), false);
        // Writes an empty document, then reads it back through the same loader. The result of the
        // write is not looked at: the reload below decides whether the start can go on.
        SaveUserDocument(Sdk::CDataTree(FILE_NAME), FILE_NAME, path);
        pDocument.reset(loader.LoadByExtension(m_pUserFS, path, false, false));
    }
    if (!pDocument)
    {
        SDK_WARNING("Could not load configuration file : %s", path.ToString().c_str());
        return false;
    }
    m_pUserDataConfig = std::move(pDocument);
    // Without default options nothing is merged, and a freshly made file then fails the Options
    // check below.
    if (const Sdk::CDataTree* pDefaults = m_pDefaults->FindChild(OPTIONS_NODE))
    {
        Sdk::CDataTree* pOptions = m_pUserDataConfig->GetOrCreateChild(OPTIONS_NODE);
        MergeDefaults(*pDefaults, *pOptions);
    }
    const Sdk::CDataTree* pOptions = m_pUserDataConfig->GetChild(OPTIONS_NODE);
    if (pOptions == nullptr)
    {
        SDK_WARNING("Invalid configuration file. Missing node : Options");
        return false;
    }
    // After the merge this node is missing only when neither the player's file nor the defaults
    // have it.
    if (pOptions->GetChild("Video") == nullptr)
    {
        SDK_WARNING("Invalid configuration file. Missing node : Options/Video");
        return false;
    }
    // Has to follow the merge, since setters change only nodes that exist. It comes before the
    // resolution check, so a detected size outside the accepted range, such as 17000 wide, is
    // replaced by the default as well.
    if (bFirstRun)
        ApplyFirstRunValues();
    ReplaceInvalidResolution();
    // Writes the merged result at once; a failed write makes Init fail.
    return Save();
}

// A resolution the player's file holds that no display has ("(0,-5)", a
// word) is neither shown nor written back: the default takes its place.
void COptions::ReplaceInvalidResolution()
{
    // The merge cannot catch this case: it replaces text only where the default is a plain number,
    // and "(800,600)" is not one. With no default to take, the player's text stays.
    Sdk::CDataTree* pUser = FindUserOption("Video/Resolution");
    if (pUser == nullptr || IsResolutionText(pUser->m_Value.ToString()))
        return;
    const Sdk::CDataTree* pDefaults = m_pDefaults != nullptr ? m_pDefaults->GetChild(OPTIONS_NODE) : nullptr;
    const Sdk::CDataTree* pDefault = pDefaults != nullptr ? pDefaults->GetChild("Video/Resolution") : nullptr;
    if (pDefault == nullptr)
        return;
    SDK_WARNING("Invalid option Video/Resolution \"%.32s\" : the default %s is taken",
                pUser->m_Value.ToString().c_str(), pDefault->m_Value.ToString().c_str());
    pUser->m_Value.SetFromString(pDefault->m_Value.ToString());
}

void COptions::ApplyFirstRunValues()
{
    int iWidth = 0;
    int iHeight = 0;
    // Looking for the node first avoids asking for the screen size when there is nothing to store
    // it in.
    if (FindUserOption("Video/Resolution") != nullptr && GetScreenSize(iWidth, iHeight))
        SetVideoResolution(iWidth, iHeight);
    // Any other installer language, or none, keeps the merged default.
    if (FindUserOption("Language") != nullptr && Sdk::StrEqualNoCase(ReadInstallLanguage(), "french"))
        SetLanguage("Fra");
}

// A machine without a display keeps the default resolution.
bool COptions::GetScreenSize(int& iWidth, int& iHeight) const
{
    // Size of the primary display in pixels; GetSystemMetrics gives 0 on failure. Both outputs are
    // written even when the result is false, so callers must test it before using them.
    iWidth = Platform::Win32::GetSystemMetrics(Platform::Win32::SM_CXSCREEN);
    iHeight = Platform::Win32::GetSystemMetrics(Platform::Win32::SM_CYSCREEN);
    return iWidth > 0 && iHeight > 0;
}

std::string COptions::ReadInstallLanguage() const
{
    Sdk::Win32::CRegistryValue value(LANGUAGE_REGISTRY_VALUE, Sdk::Win32::HKEY_LOCAL_MACHINE);
    std::string strLanguage;
    // The result is not checked: if nothing is stored, the text stays empty and does not match in
    // ApplyFirstRunValues.
    value.GetString(strLanguage);
    return strLanguage;
}

void COptions::WriteRendererSettings() const
{
    if (m_pGameConfig == nullptr)
        return;
    // The const covers only this object; the game configuration's tree is changed in memory. The
    // getters validate first, so a stored multisampling of 3 arrives here as 1. A missing node is
    // skipped, not created.
    if (Sdk::CDataTree* pNode = m_pGameConfig->GetChild("Renderer", "Gb", "Multisampling"))
        pNode->m_Value = GetMultisampling();
    if (Sdk::CDataTree* pNode = m_pGameConfig->GetChild("Renderer", "MipMap"))
        pNode->m_Value = GetMipMapOffset();
}

Sdk::CDataTree* COptions::FindUserOption(const std::string& strKey) const
{
    // Gives a writable node even from a const method, which the setters rely on. The pointer holds
    // only as long as the current document does.
    if (!m_pUserDataConfig)
        return nullptr;
    Sdk::CDataTree* pOptions = m_pUserDataConfig->GetChild(OPTIONS_NODE);
    return pOptions != nullptr ? pOptions->GetChild(strKey) : nullptr;
}

std::string COptions::GetOptionText(const std::string& strKey, bool bCreate, const std::string& strDefault) const
{
    if (const Sdk::CDataTree* pUser = FindUserOption(strKey))
        return pUser->m_Value.ToString();
    const Sdk::CDataTree* pDefaults = m_pDefaults != nullptr ? m_pDefaults->GetChild(OPTIONS_NODE) : nullptr;
    if (const Sdk::CDataTree* pDefault = pDefaults != nullptr ? pDefaults->GetChild(strKey) : nullptr)
        return pDefault->m_Value.ToString();
    // Reached only when neither the player nor the defaults have the key, so strDefault never
    // overrides a configured default. The new node lives in memory until the next Save.
    if (bCreate && m_pUserDataConfig)
    {
        Sdk::CDataTree* pNode = m_pUserDataConfig->GetOrCreateChild(std::string(OPTIONS_NODE) + "/" + strKey);
        if (!strDefault.empty())
            pNode->m_Value.SetFromString(strDefault);
        // Finds the node just made and returns its value as stored. Passing false keeps this to
        // one extra call.
        return GetOptionText(strKey, false, strDefault);
    }
    SDK_ASSERT_TEXT(false, "pMainData", ("Cannot find " + strKey + " option !").c_str());
    return std::string();
}

bool COptions::GetOptionBool(const std::string& strKey, bool bCreate, bool bDefault) const
{
    // Any whole number other than 0 counts as true, so "2" reads as on, while the setter writes
    // only "1" or "0".
    return Sdk::ParseInt(GetOptionText(strKey, bCreate, bDefault ? "1" : "0")) != 0;
}

int COptions::GetOptionInt(const std::string& strKey) const
{
    return Sdk::ParseInt(GetOptionText(strKey));
}

float COptions::GetOptionUnitFloat(const std::string& strKey) const
{
    return ClampUnit(Sdk::ParseFloat(GetOptionText(strKey)));
}

void COptions::SetOptionText(const std::string& strKey, const std::string& strText)
{
    // An unknown key is ignored without a warning. SetPanelHelpSeen thus takes effect only once
    // the screen's entry exists, from the file, the defaults or an earlier IsPanelHelpSeen.
    if (Sdk::CDataTree* pNode = FindUserOption(strKey))
        pNode->m_Value.SetFromString(strText);
}

void COptions::SetOptionBool(const std::string& strKey, bool bValue)
{
    SetOptionText(strKey, bValue ? "1" : "0");
}

void COptions::SetOptionInt(const std::string& strKey, int iValue)
{
    SetOptionText(strKey, Sdk::ToString(iValue));
}

void COptions::SetOptionUnitFloat(const std::string& strKey, float fValue)
{
    SetOptionText(strKey, Sdk::ToString(ClampUnit(fValue)));
}

int COptions::ValidateOption(int iValue, int iFirst, int iSecond, int iThird, int iFourth)
{
    if (iValue == iFirst || iValue == iSecond || iValue == iThird || iValue == iFourth)
        return iValue;
    // Without an output object the warning is skipped, but the first value is still returned.
    if (Sdk::COutput::GetInstance() != nullptr)
        SDK_WARNING("Invalid option !");
    return iFirst;
}

std::pair<int, int> COptions::GetVideoResolution() const
{
    float fWidth = 0.0F;
    float fHeight = 0.0F;
    // "(1280,1024)" gives 1280 and 1024. A float holds whole numbers of this size exactly, so the
    // casts lose nothing.
    Sdk::StringToPair(GetOptionText("Video/Resolution"), "(", ",", ")", fWidth, fHeight);
    return {static_cast<int>(fWidth), static_cast<int>(fHeight)};
}

void COptions::SetVideoResolution(int iWidth, int iHeight)
{
    // Must keep the form IsResolutionText accepts. The range is not checked here: "(200,100)"
    // would be stored, then replaced by the default at the next load.
    SetOptionText("Video/Resolution", Sdk::Format("(%d,%d)", iWidth, iHeight));
}

void COptions::SetVideoModeFullscreen(bool bFullScreen)
{
    if (m_pVideoMode)
        m_pVideoMode->m_bFullScreen = bFullScreen;
    SetOptionBool("Video/Fullscreen", bFullScreen);
}

int COptions::GetMultisampling() const
{
    return ValidateOption(GetOptionInt("Renderer/Multisampling"), 1, 2, 4, 8);
}

int COptions::GetValidTexturesQuality() const
{
    // -1 is an accepted quality, not an error mark; a stored 7 gives a warning and 0.
    return ValidateOption(GetTexturesQuality(), 0, 1, 2, -1);
}

void COptions::SetTexturesQuality(int iQuality)
{
    // Stored before the mip-map level is refreshed, because GetMipMapOffset reads the option back.
    // Quality 1 is stored first, then -1 goes to the renderer's node.
    SetOptionInt("Textures/Quality", ValidateOption(iQuality, 0, 1, 2, -1));
    if (Sdk::CDataTree* pNode = m_pGameConfig != nullptr ? m_pGameConfig->GetChild("Renderer", "MipMap") : nullptr)
        pNode->m_Value = GetMipMapOffset();
}

int COptions::GetMipMapOffset() const
{
    constexpr int MAX_QUALITY = 2;
    const int iQuality = GetValidTexturesQuality();
    // Quality 1 gives 1 - 2 = -1. An invalid 9 has already become 0, giving -2.
    return iQuality < 0 ? -MAX_QUALITY : std::min(iQuality, MAX_QUALITY) - MAX_QUALITY;
}

bool COptions::IsPanelHelpSeen(const std::string& strScreen)
{
    // For a screen "Map" the key is "PanelHelp/Map"; the first question adds it with "0" and
    // answers false.
    return GetOptionBool(PANEL_HELP + strScreen, true, false);
}

std::string COptions::GetCurrentLanguage() const
{
    return CLocalisationManager::GetLanguage();
}

std::pair<int, int> COptions::GetVideoModeRecord() const
{
    return m_pVideoMode
               ? std::make_pair(static_cast<int>(m_pVideoMode->m_uiWidth), static_cast<int>(m_pVideoMode->m_uiHeight))
               : std::make_pair(0, 0);
}

std::vector<std::pair<std::string, std::vector<std::string>>> COptions::SupportedLists() const
{
    // Dereferenced without a check: Init refuses a null list before it gets here.
    std::vector<std::string> vLanguages(m_pLanguages->begin(), m_pLanguages->end());
    std::vector<std::string> vResolutions;
    std::vector<std::string> vFrequencies;
    for (const std::pair<int, int>& size : GetSupportedResolutions())
    {
        vResolutions.push_back(Sdk::Format("(%d,%d)", size.first, size.second));
        std::vector<std::string> vRates;
        for (int iRate : GetSupportedFrequencies(size))
            vRates.push_back(Sdk::ToString(iRate));
        std::string strRates;
        Sdk::ListToString(vRates, strRates);
        // Pushed once per resolution, even when the rates are empty, so that entry i of the
        // frequencies belongs to entry i of the resolutions.
        vFrequencies.push_back(strRates);
    }
    // For the volumes the single entry is a range, lowest and highest value, not a choice.
    const std::string strUnit = "(" + Sdk::ToString(0.0F) + "," + Sdk::ToString(1.0F) + ")";
    return {
        {"Language", vLanguages},
        {"Video/Resolution", vResolutions},
        {"Video/Frequency", vFrequencies},
        {"Renderer/Multisampling", {"1", "2", "4", "8"}},
        {"Video/Shaders", {"0", "1", "2"}},
        {"Sound/Volumes/FX", {strUnit}},
        {"Sound/Volumes/Music", {strUnit}},
        {"Sound/Hardware", {"1", "0"}},
        {"PostProcess/Polish/Enable", {"1", "0"}},
        {"Cinematics/Enable", {"1", "0"}},
        {"Renderer/NbBackBuffers", {"1", "2", "3"}},
        {"Game/RotateMiniMap", {"1", "0"}},
    };
}

bool COptions::FillSupportedOptions()
{
    std::optional<Sdk::CLogBlock> block;
    Sdk::CLog* pLog = Sdk::GetAppLogOrCurrent();
    Sdk::LogBlockF(pLog, block, "Fill user-config supported options");
    if (!m_pUserDataConfig)
    {
        SDK_ASSERT_TEXT(false, "m_pUserDataConfig", "Invalid user data-config");
        return false;
    }
    Sdk::CDataTree* pSupported = m_pUserDataConfig->GetOrCreateChild(SUPPORTED_NODE);
    // Clears the last start's values; otherwise a list now shorter than before would keep old
    // entries at its end.
    pSupported->DeleteChildren();
    for (const auto& [strKey, vValues] : SupportedLists())
    {
        Sdk::CLog::Printf(pLog, "%s", strKey.c_str());
        Sdk::CDataTree* pList = pSupported->GetOrCreateChild(strKey);
        for (std::size_t i = 0; i < vValues.size(); ++i)
            pList->GetOrCreateChild("Value", static_cast<int>(i))->m_Value.SetFromString(vValues[i]);
    }
    // The result is ignored, so a failed write here does not stop Init.
    Save();
    return true;
}

} // namespace Thalk
