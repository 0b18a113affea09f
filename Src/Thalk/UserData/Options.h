#pragma once

#include "Sdk/3d/3DVideoMode.h"
#include "Sdk/File/Path.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Sdk
{
class CDataTree;
class CFileSystem;
} // namespace Sdk

namespace Thalk
{
class CLocalize;

// The player's options: "Config.xml" in the user folder, its values under
// "Options" (a key with slashes is a path of nested nodes) and, under
// "Supported", the values the options screen may offer. Each option's
// default is the same key under "Config/Options" of the game configuration
// and is merged into the player's file at every start; a value the player
// has is never overwritten. Setters change only a node that exists and never
// save; Save rewrites the file only when its bytes change.
class COptions
{
public:
    static constexpr const char* FILE_NAME = "Config.xml";
    static constexpr const char* OPTIONS_NODE = "Options";
    static constexpr const char* SUPPORTED_NODE = "Supported";
    static constexpr const char* PANEL_HELP = "PanelHelp/";
    // An options file that does not read is kept under its name plus this.
    static constexpr const char* BACKUP_SUFFIX = ".bak";
    // Where the installer keeps the language it was run in (local machine).
    static constexpr const char* LANGUAGE_REGISTRY_VALUE = "SOFTWARE\\Varnholt\\Skarvel\\Language";

    struct SInit
    {
        // The game configuration's "Game" node: defaults under "Config", and
        // the renderer's multisampling and mip-map level written back.
        Sdk::CDataTree* pGameConfig = nullptr;
        Sdk::CFileSystem* pUserFS = nullptr;
        const std::vector<std::string>* pLanguages = nullptr;
        CLocalize* pLocalize = nullptr;
    };

    COptions();
    virtual ~COptions();
    COptions(const COptions&) = delete;
    COptions& operator=(const COptions&) = delete;

    virtual bool Init(const SInit& init);
    virtual void Release();
    // True when there is no document to write.
    bool Save();
    void RegisterScriptFunctions();

    // The core of every getter: the player's value, else the default, else
    // (bCreate) a new node holding strDefault, else an assertion and "".
    std::string GetOptionText(const std::string& strKey, bool bCreate = false,
                              const std::string& strDefault = std::string()) const;
    bool GetOptionBool(const std::string& strKey, bool bCreate = false, bool bDefault = false) const;
    int GetOptionInt(const std::string& strKey) const;
    float GetOptionUnitFloat(const std::string& strKey) const;
    void SetOptionText(const std::string& strKey, const std::string& strText);
    void SetOptionBool(const std::string& strKey, bool bValue);
    void SetOptionInt(const std::string& strKey, int iValue);
    void SetOptionUnitFloat(const std::string& strKey, float fValue);
    // iValue when it is one of the four, else a warning and the first.
    static int ValidateOption(int iValue, int iFirst, int iSecond, int iThird, int iFourth);

    std::string GetLanguage() const { return GetOptionText("Language"); }
    void SetLanguage(const std::string& strLanguage) { SetOptionText("Language", strLanguage); }
    std::pair<int, int> GetVideoResolution() const;
    void SetVideoResolution(int iWidth, int iHeight);
    bool GetFullscreen() const { return GetOptionBool("Video/Fullscreen"); }
    // The running mode's flag and the option together: a switch made while
    // the game runs is the one the next start takes.
    bool IsVideoModeFullscreen() const { return m_pVideoMode != nullptr && m_pVideoMode->m_bFullScreen; }
    void SetVideoModeFullscreen(bool bFullScreen);
    float GetGamma() const { return GetOptionUnitFloat("Video/Gamma"); }
    int GetMultisampling() const;
    int GetTexturesQuality() const { return GetOptionInt("Textures/Quality"); }
    int GetValidTexturesQuality() const;
    void SetTexturesQuality(int iQuality);
    // -2, -1 or 0 for the qualities 0, 1 and 2; -2 for -1.
    int GetMipMapOffset() const;
    float GetMusicVolume() const { return GetOptionUnitFloat("Sound/Volumes/Music"); }
    void SetMusicVolume(float fVolume) { SetOptionUnitFloat("Sound/Volumes/Music", fVolume); }
    float GetFxVolume() const { return GetOptionUnitFloat("Sound/Volumes/FX"); }
    void SetFxVolume(float fVolume) { SetOptionUnitFloat("Sound/Volumes/FX", fVolume); }
    bool GetSoundHardware() const { return GetOptionBool("Sound/Hardware"); }
    bool GetPostProcessPolish() const { return GetOptionBool("PostProcess/Polish/Enable"); }
    void SetPostProcessPolish(bool bOn) { SetOptionBool("PostProcess/Polish/Enable", bOn); }
    bool GetCinematicsEnabled() const { return GetOptionBool("Cinematics/Enable"); }
    void SetCinematicsEnabled(bool bOn) { SetOptionBool("Cinematics/Enable", bOn); }
    bool GetRotateMiniMap() const { return GetOptionBool("Game/RotateMiniMap"); }
    void SetRotateMiniMap(bool bOn) { SetOptionBool("Game/RotateMiniMap", bOn); }
    bool GetPreGameChatTime() const { return GetOptionBool("PreGameChat/Time"); }
    void SetPreGameChatTime(bool bOn) { SetOptionBool("PreGameChat/Time", bOn); }
    bool GetPreGameChatFriendNotification() const { return GetOptionBool("PreGameChat/FriendNotification"); }
    void SetPreGameChatFriendNotification(bool bOn) { SetOptionBool("PreGameChat/FriendNotification", bOn); }
    bool GetPreGameChatGuildNotification() const { return GetOptionBool("PreGameChat/GuildNotification"); }
    void SetPreGameChatGuildNotification(bool bOn) { SetOptionBool("PreGameChat/GuildNotification", bOn); }
    bool GetInGameChatFriendNotification() const { return GetOptionBool("InGameChat/FriendNotification"); }
    void SetInGameChatFriendNotification(bool bOn) { SetOptionBool("InGameChat/FriendNotification", bOn); }
    bool GetInGameChatGuildNotification() const { return GetOptionBool("InGameChat/GuildNotification"); }
    void SetInGameChatGuildNotification(bool bOn) { SetOptionBool("InGameChat/GuildNotification", bOn); }
    // A screen's first-visit help; asking creates the entry with "0".
    bool IsPanelHelpSeen(const std::string& strScreen);
    void SetPanelHelpSeen(const std::string& strScreen) { SetOptionBool(PANEL_HELP + strScreen, true); }

    // The localisation's current language, not the stored option.
    std::string GetCurrentLanguage() const;
    void SetLocalize(CLocalize* pLocalize) { m_pLocalize = pLocalize; }

    Sdk::C3DVideoMode* GetVideoMode() const { return m_pVideoMode.get(); }
    // The (width, height) of the current mode; (0, 0) without one.
    std::pair<int, int> GetVideoModeRecord() const;
    const std::vector<std::unique_ptr<Sdk::C3DVideoMode>>& GetAvailableVideoModes() const { return m_vpVideoModes; }

    // The document as loaded and merged; null before Init and after Release.
    const Sdk::CDataTree* GetDocument() const { return m_pUserDataConfig.get(); }

protected:
    // The first-run values; a derived component may answer other machines.
    virtual bool GetScreenSize(int& iWidth, int& iHeight) const;
    virtual std::string ReadInstallLanguage() const;

public:
    // One mode as a display or an adapter lists it.
    struct SDisplayMode
    {
        int m_iWidth = 0;
        int m_iHeight = 0;
        int m_iDepth = 0;
        int m_iFrequency = 0;
        int m_iAdapter = 0;
    };
    struct SVideoLimits
    {
        int m_iDepthMin = 32;
        std::pair<int, int> m_minSize = {1024, 600};
        std::pair<int, int> m_maxSize = {1680, 1200};
        std::vector<std::pair<int, int>> m_vRatios = {{4, 3}, {5, 4}, {16, 9}, {16, 10}};
        std::pair<int, int> m_refreshRange = {60, 120};
    };

    // Rebuilt from the adapter's modes; true when the list is not empty.
    bool FindAvailableVideoModes();
    void EnumerateVideoModes(std::vector<std::unique_ptr<Sdk::C3DVideoMode>>& vpModes) const;
    // The current mode from the player's "Video" options and the list.
    bool InitVideoModeFromOptions();
    // The first mode of the smallest distance; null for an empty list.
    static Sdk::C3DVideoMode* FindNearestVideoMode(const std::vector<std::unique_ptr<Sdk::C3DVideoMode>>& vpModes,
                                                   const Sdk::C3DVideoMode& wanted);
    // Smaller is nearer: adapter, then width, height, depth and refresh rate.
    static float VideoModeDistance(const Sdk::C3DVideoMode& wanted, const Sdk::C3DVideoMode& candidate);
    // The modes the display that serves the adapter lists, duplicates kept.
    virtual void ListDisplayModes(std::vector<SDisplayMode>& vModes, int iAdapter) const;
    std::vector<std::pair<int, int>> GetSupportedResolutions() const;
    std::vector<int> GetSupportedFrequencies(const std::pair<int, int>& resolution) const;
    static std::vector<int> GetSupportedMultisampling() { return {1, 2, 4, 8}; }
    SVideoLimits ReadVideoLimits() const;

protected:
    // The adapters, each with its modes in the engine's order. Here each
    // display is an adapter and its modes are the display's own.
    virtual std::vector<std::vector<SDisplayMode>> EnumerateAdapters() const;
    virtual bool IsDisplayAvailable() const;

private:
    bool LoadUserConfig();
    bool FillSupportedOptions();
    Sdk::CPath GetConfigPath() const;
    Sdk::CDataTree* FindUserOption(const std::string& strKey) const;
    void ApplyFirstRunValues();
    void ReplaceInvalidResolution();
    void WriteRendererSettings() const;
    std::vector<std::pair<std::string, std::vector<std::string>>> SupportedLists() const;

    const std::vector<std::string>* m_pLanguages = nullptr;
    CLocalize* m_pLocalize = nullptr;
    Sdk::CFileSystem* m_pUserFS = nullptr;
    std::unique_ptr<Sdk::C3DVideoMode> m_pVideoMode;
    Sdk::CDataTree* m_pGameConfig = nullptr;
    const Sdk::CDataTree* m_pDefaults = nullptr;
    std::unique_ptr<Sdk::CDataTree> m_pUserDataConfig;
    std::vector<std::unique_ptr<Sdk::C3DVideoMode>> m_vpVideoModes;
};
} // namespace Thalk
