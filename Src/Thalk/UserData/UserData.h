#pragma once

#include "Sdk/File/Path.h"
#include "Thalk/UserData/Options.h"
#include "Thalk/UserData/Saves.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Sdk
{
class CDataTree;
class CFileSystem;
} // namespace Sdk

namespace Thalk
{
// What the game keeps for the player in the user folder: its sub-folders,
// the default user scripts, the replay documents, the key-binding files, and
// the options.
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
    static constexpr const char* BACKUP_SUFFIX = COptions::BACKUP_SUFFIX;
    static constexpr int SAVE_SLOT_COUNT = 5;
    // The key-binding files of the "Inputs" folder.
    static constexpr const char* CONTEXTS_FILE = "Inputs.xml";
    static constexpr const char* USER_INPUTS_FILE = "UserInputs.xml";
    static constexpr const char* USER_INPUTS_DEFAULT_FILE = "UserInputsDefault.xml";

    virtual ~CUserData() = default;

    // Both file systems are the game's; the user one roots the user folder.
    // The game configuration's "Game" node holds the options' defaults; the
    // languages are the ones the options may offer.
    virtual bool Init(Sdk::CFileSystem* pDataFS, Sdk::CFileSystem* pUserFS, Sdk::CDataTree* pGameConfig = nullptr,
                      const std::vector<std::string>* pLanguages = nullptr);
    virtual void Release();
    // The options' script function "OptionsSetPolish".
    void RegisterScriptFunctions();

    COptions* GetOptions() const { return m_pOptions.get(); }
    CSaves* GetSaves() const { return m_pSaves.get(); }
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

    // The three key-binding files from the built-in tables: all three again
    // when the built-in bindable list differs from "UserInputsDefault.xml",
    // and each one that is missing.
    bool InitInputFiles();
    static void BuildDefaultInputContexts(Sdk::CDataTree& tree);
    static void BuildDefaultUserInputs(Sdk::CDataTree& tree);
    static void SetDefaultBinding(Sdk::CDataTree& context, const std::string& strCommand,
                                  const std::string& strBinding);
    static void AddUserInputCommand(Sdk::CDataTree& context, const std::string& strName, const std::string& strKey,
                                    int iSimple, int iNeed, int iState, int iIndex);
    // The key-binding screen's rule: every command of "UserInputs.xml" sets
    // the binding of the same command in the same context of "Inputs.xml";
    // contexts and commands that file lacks are skipped.
    static void ApplyUserInputs(const Sdk::CDataTree& userInputs, Sdk::CDataTree& contexts);

private:
    bool RepairInputFiles(const Sdk::CPath& userInputs, const Sdk::CPath& contexts);

    std::unique_ptr<COptions> m_pOptions;
    std::unique_ptr<CSaves> m_pSaves;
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
