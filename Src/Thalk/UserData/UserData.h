#pragma once

#include "Sdk/File/Path.h"

#include <array>
#include <string>

namespace Sdk
{
class CFileSystem;
} // namespace Sdk

namespace Thalk
{
// The player's options; their file and their screen come later. The
// language code defaults to "Eng".
class COptions
{
public:
    const std::string& GetLanguage() const { return m_strLanguage; }
    void SetLanguage(const std::string& strLanguage) { m_strLanguage = strLanguage; }
    bool AreCinematicsAllowed() const { return m_bCinematics; }
    void SetFullScreen(bool bFullScreen) { m_bFullScreen = bFullScreen; }
    bool IsFullScreen() const { return m_bFullScreen; }

private:
    std::string m_strLanguage = "Eng";
    bool m_bCinematics = true;
    bool m_bFullScreen = true;
};

// What the game keeps for the player in the user folder: its sub-folders,
// the default user scripts, the replay documents, and the options.
class CUserData
{
public:
    static constexpr const char* SCRIPTS_FOLDER = "Scripts";
    static constexpr const char* REPLAY_FOLDER = "Replay";
    static constexpr const char* INPUTS_FOLDER = "Inputs";
    static constexpr const char* SCRIPT_EXTENSION = ".lua";
    static constexpr const char* REPLAY_LIST = "ReplayList";
    static constexpr const char* MATCH_STATS = "MatchStats";
    // A default script the player changed is kept under its name plus this.
    static constexpr const char* BACKUP_SUFFIX = ".bak";
    static constexpr int SAVE_SLOT_COUNT = 5;

    virtual ~CUserData() = default;

    // Both file systems are the game's; the user one roots the user folder.
    virtual bool Init(Sdk::CFileSystem* pDataFS, Sdk::CFileSystem* pUserFS);
    virtual void Release();

    COptions* GetOptions() { return m_bInitialized ? &m_options : nullptr; }
    const Sdk::CPath& GetUserFolder() const { return m_userFolder; }
    const Sdk::CPath& GetScriptsFolder() const { return m_scriptsFolder; }
    const Sdk::CPath& GetReplayFolder() const { return m_replayFolder; }
    const Sdk::CPath& GetInputsFolder() const { return m_inputsFolder; }
    const Sdk::CPath& GetPredefinedSavesFolder() const { return m_predefinedSavesFolder; }
    const Sdk::CPath& GetUserDatabasePath() const { return m_userDatabasePath; }
    const Sdk::CPath& GetSaveSlotFolder(int iSlot) const;

    static bool EnsureDirectory(const Sdk::CPath& path);
    bool CreateDefaultScripts();
    bool CreateReplayFiles();

private:
    bool m_bInitialized = false;
    COptions m_options;
    Sdk::CFileSystem* m_pUserFS = nullptr;
    Sdk::CPath m_userFolder;
    Sdk::CPath m_predefinedSavesFolder;
    Sdk::CPath m_scriptsFolder;
    Sdk::CPath m_replayFolder;
    Sdk::CPath m_inputsFolder;
    Sdk::CPath m_userDatabasePath;
    std::array<Sdk::CPath, SAVE_SLOT_COUNT> m_saveSlotFolders;
};
} // namespace Thalk
