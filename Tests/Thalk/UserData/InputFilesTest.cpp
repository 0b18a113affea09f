/*
 * Starts a test game in a work folder and checks the three key-binding files found under its user
 * folder: the contexts, the player's list and the defaults. The tests of a later start share one
 * path: a first start writes the files, a helper rebinds a key or the test damages a file, the
 * game starts again, and the files are read back from disk. Those files are the state that one
 * start hands to the next, so a rebinding needs a start before it. One further test applies a list
 * to trees in memory, and another kills a reset half way.
 */
#include "../App/GameTestSupport.h"

#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Sdk/File/FileOperations.h"
#include "Sdk/File/Path.h"
#include "Support/KillMidSave.h"
#include "Thalk/UserData/UserData.h"
#include "Thalk/UserData/UserFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

using GameTest::ConfigWith;
using GameTest::CTestGame;
using GameTest::CWorkFolder;
namespace fs = std::filesystem;

namespace
{
// The order matters, because helpers and tests use fixed indices: 0 is the contexts, 1 the
// player's list, 2 the defaults.
const char* const FILES[] = {"Inputs/Inputs.xml", "Inputs/UserInputs.xml", "Inputs/UserInputsDefault.xml"};

// The caller owns the tree. A load that gives no tree comes back as a null pointer, which the
// callers test for.
std::unique_ptr<Sdk::CDataTree> LoadTree(const fs::path& path)
{
    return std::unique_ptr<Sdk::CDataTree>(
        Sdk::CDataTreeFile::GetInstance().Load(nullptr, Sdk::CPath(path.string()), Sdk::FORMAT_XML, false, false));
}

// GoogleTest builds a new fixture object for each test, so each one has its own m_folder and does
// its own first start.
class InputFiles : public testing::Test
{
protected:
    // Runs one whole session. A failed ASSERT_TRUE here leaves only this helper: the failure is
    // recorded, Release is skipped, and the calling test goes on.
    void StartAndStop()
    {
        CTestGame game;
        ASSERT_TRUE(game.Init());
        game.Release();
    }
    fs::path UserPath(const std::string& strName) const { return m_folder.UserFolder() / strName; }
    std::string Read(const std::string& strName) const { return ::Test::CTempDir::ReadFile(UserPath(strName)); }
    // A binding the player applied: the key in UserInputs.xml and in Inputs.xml.
    void Rebind(const char* szContext, const char* szCommand, const char* szKey)
    {
        // Both trees come from disk, so the three files must exist already. The edit is made in
        // the player's list first and then carried over to the contexts.
        std::unique_ptr<Sdk::CDataTree> pUser = LoadTree(UserPath(FILES[1]));
        std::unique_ptr<Sdk::CDataTree> pContexts = LoadTree(UserPath(FILES[0]));
        ASSERT_TRUE(pUser && pContexts);
        // The caller names no category, so the context is looked for under each one. A category
        // without it gives null, and the inner loop then ends at once.
        for (int iCategory = 0; iCategory < pUser->GetNbChildren(); ++iCategory)
        {
            Sdk::CDataTree* pContext = pUser->GetChildAt(iCategory)->GetChild(szContext);
            // The null test must stay in front of CountChildren, which is called through the same
            // pointer on every round.
            for (int i = 0; pContext != nullptr && i < pContext->CountChildren("Command"); ++i)
            {
                Sdk::CDataTree* pCommand = pContext->GetChild("Command", i);
                if (pCommand->GetChildString("Name") == szCommand)
                    pCommand->GetChild("Key")->m_Value.SetFromString(szKey);
            }
        }
        // Copies the keys of the edited list into the contexts tree. Without this step Inputs.xml
        // would keep the old key, and the two files would disagree.
        Thalk::CUserData::ApplyUserInputs(*pUser, *pContexts);
        ASSERT_TRUE(Thalk::SaveUserDocument(*pUser, "UserInputs", Sdk::CPath(UserPath(FILES[1]).string())));
        ASSERT_TRUE(Thalk::SaveUserDocument(*pContexts, "Inputs", Sdk::CPath(UserPath(FILES[0]).string())));
    }
    // Reads the binding through the parsed tree. The text "(no file)" matches no expected binding,
    // so a failed load shows up clearly in a test's message.
    std::string ContextBinding(const char* szContext, const char* szCommand) const
    {
        const std::unique_ptr<Sdk::CDataTree> pContexts = LoadTree(UserPath(FILES[0]));
        return pContexts
                   ? pContexts->GetChildOrEmpty(std::string("Contexts/") + szContext + "/" + szCommand)->GetString()
                   : std::string("(no file)");
    }
    // Searches the raw text instead of the tree: it finds the command's name, then the first key
    // element after it. This relies on the name being written before the key, and the first
    // command of that name wins.
    std::string UserKey(const char* szCommand) const
    {
        const std::string strText = Read(FILES[1]);
        const std::size_t uiName = strText.find(std::string("<Name>") + szCommand + "</Name>");
        const std::size_t uiKey = strText.find("<Key>", uiName);
        // The 5 is the length of the opening key tag. With a key of "(SINGLE,KEY_F)" the substring
        // starts at its first parenthesis and ends just before the closing tag. An unknown command
        // gives an empty string.
        return uiName == std::string::npos ? "" : strText.substr(uiKey + 5, strText.find("</Key>", uiKey) - uiKey - 5);
    }

    // Must be declared before m_folder, which is given its address: members are built in the order
    // of declaration and destroyed in reverse.
    const std::string m_strConfig = ConfigWith("");
    CWorkFolder m_folder{&m_strConfig};
};
} // namespace

TEST_F(InputFiles, AFirstStartWritesTheThreeFilesFromTheBuiltInTables)
{
    StartAndStop();
    for (const char* szFile : FILES)
        EXPECT_TRUE(fs::is_regular_file(UserPath(szFile))) << szFile;
    // Counts every entry of the folder, so a leftover of any name would make it more than 3.
    EXPECT_EQ(std::distance(fs::directory_iterator(UserPath("Inputs")), fs::directory_iterator()), 3)
        << "no temporary file is left";

    const std::unique_ptr<Sdk::CDataTree> pContexts = LoadTree(UserPath(FILES[0]));
    ASSERT_NE(pContexts, nullptr);
    const Sdk::CDataTree* pList = pContexts->GetChild("Contexts");
    ASSERT_NE(pList, nullptr);
    // An ASSERT, because the checks below look up contexts in this list and use the results
    // directly.
    ASSERT_EQ(pList->GetNbChildren(), 17);
    // The sum runs over all 17 contexts, so a command lost from or added to any table changes it.
    int iCommands = 0;
    for (int i = 0; i < pList->GetNbChildren(); ++i)
        iCommands += pList->GetChildAt(i)->GetNbChildren();
    EXPECT_EQ(iCommands, 89);
    // A context without commands is still written, as an empty node.
    EXPECT_EQ(pList->GetChild("CameraMenus")->GetNbChildren(), 0);
    // Byte for byte, blanks and the odd closing parenthesis included.
    EXPECT_NE(Read(FILES[0]).find("<ToggleGraphInfo>(MOD,(SINGLE,KEY_F5),(SINGLE,KEY_LMENU)))</ToggleGraphInfo>"),
              std::string::npos);
    // The blank after KEY_TAB belongs to the stored text, and writing the file must not trim it.
    EXPECT_NE(Read(FILES[0]).find("(MOD,(SINGLE,KEY_TAB ),(SINGLE,KEY_LSHIFT)) | (MOD,(SINGLE,KEY_TAB ),"),
              std::string::npos);
    EXPECT_NE(Read(FILES[0]).find("<CameraDebug>(SINGLE, KEY_F6)</CameraDebug>"), std::string::npos);

    // Every bindable command names a command of its context, with its key.
    const std::unique_ptr<Sdk::CDataTree> pUser = LoadTree(UserPath(FILES[1]));
    ASSERT_NE(pUser, nullptr);
    // In the order of the file, since the loop below fetches the category by the same index as its
    // entry here.
    const std::vector<std::pair<const char*, const char*>> CATEGORIES = {
        {"CAMERACOMMAND", "CameraFree"}, {"HEROACTION", "MarrakKey"}, {"MOUSEOPTION", "MarrakMouse"}};
    ASSERT_EQ(pUser->GetNbChildren(), 3);
    int iBindable = 0;
    for (std::size_t c = 0; c < CATEGORIES.size(); ++c)
    {
        const Sdk::CDataTree* pCategory = pUser->GetChildAt(static_cast<int>(c));
        EXPECT_EQ(pCategory->m_strName, CATEGORIES[c].first);
        const Sdk::CDataTree* pContext = pCategory->GetChild(CATEGORIES[c].second);
        ASSERT_NE(pContext, nullptr);
        // The index i restarts for each context, while iBindable runs on over all three
        // categories.
        for (int i = 0; i < pContext->CountChildren("Command"); ++i, ++iBindable)
        {
            const Sdk::CDataTree* pCommand = pContext->GetChild("Command", i);
            ASSERT_EQ(pCommand->GetNbChildren(), 5);
            const std::string strName = pCommand->GetChildString("Name");
            // The same name must exist in the contexts tree under the same context, and the two
            // keys must be equal as text.
            const Sdk::CDataTree* pBinding = pList->GetChild(CATEGORIES[c].second)->GetChild(strName);
            ASSERT_NE(pBinding, nullptr) << strName;
            EXPECT_EQ(pBinding->GetString(), pCommand->GetChildString("Key")) << strName;
        }
    }
    EXPECT_EQ(iBindable, 25);
    std::string strDefaults = Read(FILES[2]);
    // The root must stand at offset 0, because the next step replaces that many characters from
    // the start of the text.
    ASSERT_EQ(strDefaults.rfind("<UserInputsDefault>", 0), 0u);
    strDefaults.replace(0, std::strlen("<UserInputsDefault>"), "<UserInputs>");
    // The closing tag is searched for after the first replacement, which has already shortened the
    // text and moved everything behind it.
    strDefaults.replace(strDefaults.rfind("</UserInputsDefault>"), std::strlen("</UserInputsDefault>"),
                        "</UserInputs>");
    EXPECT_EQ(strDefaults, Read(FILES[1])) << "the same list under another root";
}

TEST_F(InputFiles, ASecondStartKeepsThePlayersBindingsAndTheFilesDates)
{
    StartAndStop();
    Rebind("MarrakKey", "AttackAction", "(SINGLE,KEY_F)");
    std::vector<std::string> vstrBefore;
    std::vector<fs::file_time_type> vTimes;
    for (const char* szFile : FILES)
    {
        // Puts the dates an hour back, so that a rewrite by the next start is visible even where
        // file times are coarse.
        fs::last_write_time(UserPath(szFile), fs::file_time_type::clock::now() - std::chrono::hours(1));
        // Reads the date back instead of keeping the computed one, as the file system may round
        // what it stores.
        vTimes.push_back(fs::last_write_time(UserPath(szFile)));
        vstrBefore.push_back(Read(szFile));
    }
    StartAndStop();
    for (std::size_t i = 0; i < std::size(FILES); ++i)
    {
        // Both checks are needed: equal bytes alone would also pass if the start had written the
        // same content again.
        EXPECT_EQ(Read(FILES[i]), vstrBefore[i]) << FILES[i];
        EXPECT_EQ(fs::last_write_time(UserPath(FILES[i])), vTimes[i]) << FILES[i];
    }
    EXPECT_EQ(ContextBinding("MarrakKey", "AttackAction"), "(SINGLE,KEY_F)");
    EXPECT_EQ(UserKey("AttackAction"), "(SINGLE,KEY_F)");
}

// What the player changed or removed, and what the next start makes of it.
TEST_F(InputFiles, AChangedOrMissingFileIsRebuiltAsItsRuleSays)
{
    // One change to the Inputs folder, and whether the key KEY_F survives the next start in the
    // player's list and in the contexts.
    struct SCase
    {
        const char* szWhat;
        std::function<void(const fs::path&)> fnChange;
        bool bUserInputsKept;
        bool bContextsKept;
    };
    // Changed or missing defaults reset both other files. A missing player's list is made again
    // alone, so the contexts keep KEY_F. Missing contexts come back with the built-in KEY_A
    // although the list still holds KEY_F.
    const std::vector<SCase> CASES = {
        {"defaults edited",
         [](const fs::path& folder)
         { std::ofstream(folder / "UserInputsDefault.xml", std::ios::app) << "<!-- mine -->"; },
         false, false},
        {"defaults removed", [](const fs::path& folder) { fs::remove(folder / "UserInputsDefault.xml"); }, false,
         false},
        {"player's list removed", [](const fs::path& folder) { fs::remove(folder / "UserInputs.xml"); }, false, true},
        {"contexts removed", [](const fs::path& folder) { fs::remove(folder / "Inputs.xml"); }, true, false},
    };
    for (const SCase& kCase : CASES)
    {
        // The folder is gone at this point, on the first pass and after each later one, so this
        // start writes the built-in files anew.
        StartAndStop();
        Rebind("MarrakKey", "AttackAction", "(SINGLE,KEY_F)");
        kCase.fnChange(UserPath("Inputs"));
        StartAndStop();
        // KEY_A is the built-in key of this command, so finding it means that the rebinding was
        // lost.
        EXPECT_EQ(UserKey("AttackAction"), kCase.bUserInputsKept ? "(SINGLE,KEY_F)" : "(SINGLE,KEY_A)") << kCase.szWhat;
        EXPECT_EQ(ContextBinding("MarrakKey", "AttackAction"),
                  kCase.bContextsKept ? "(SINGLE,KEY_F)" : "(SINGLE,KEY_A)")
            << kCase.szWhat;
        // Holds in every case: the defaults file never keeps an edit over a start.
        EXPECT_EQ(Read(FILES[2]).find("mine"), std::string::npos) << kCase.szWhat;
        // Without this the next case would begin with the files this one left behind.
        fs::remove_all(UserPath("Inputs"));
    }
}

// A file the player broke by hand is kept aside and made again: the
// contexts with the player's keys, so the game still starts.
TEST_F(InputFiles, AFileThatNoLongerReadsIsKeptAsideAndMadeAgain)
{
    StartAndStop();
    Rebind("MarrakKey", "AttackAction", "(SINGLE,KEY_F)");
    // Cut off in the middle, with none of its elements closed, so it does not parse.
    const std::string strBroken = "<Inputs><Contexts><Global>";
    std::ofstream(UserPath(FILES[0]), std::ios::binary | std::ios::trunc) << strBroken;
    StartAndStop();
    EXPECT_EQ(Read(std::string(FILES[0]) + ".bak"), strBroken);
    EXPECT_EQ(ContextBinding("MarrakKey", "AttackAction"), "(SINGLE,KEY_F)") << "the player's keys are applied";
    // The player did not rebind this command, so it shows that the built-in tables were restored
    // as well as the changed key.
    EXPECT_EQ(ContextBinding("Global", "TakeScreenshot"), "(MOD,(SINGLE,KEY_P),(SINGLE,KEY_LMENU))");

    // Now the list itself is unreadable. The key cannot be recovered from it, so the command
    // returns to KEY_A.
    std::ofstream(UserPath(FILES[1]), std::ios::binary | std::ios::trunc) << "not xml at all";
    StartAndStop();
    EXPECT_EQ(Read(std::string(FILES[1]) + ".bak"), "not xml at all");
    EXPECT_EQ(UserKey("AttackAction"), "(SINGLE,KEY_A)");
}

// Works on trees in memory and needs neither a game nor a folder.
TEST(InputFilesApply, EachContextKeepsItsOwnBindingAndUnknownEntriesAreSkipped)
{
    Sdk::CDataTree contexts;
    Thalk::CUserData::BuildDefaultInputContexts(contexts);
    Sdk::CDataTree user;
    Sdk::CDataTree* pCamera = user.GetOrCreateChild("CAMERACOMMAND")->GetOrCreateChild("CameraFree");
    Thalk::CUserData::AddUserInputCommand(*pCamera, "ZoomIn", "STATE(SINGLE,KEY_PRIOR)", 1, 0, 1, 0);
    // The context exists but the command does not, whereas the OTHER entry below has a known
    // command name under an unknown context. Both must be skipped without creating a node.
    Thalk::CUserData::AddUserInputCommand(*pCamera, "NoSuchCommand", "(SINGLE,KEY_X)", 1, 0, 0, 1);
    Sdk::CDataTree* pHero = user.GetOrCreateChild("HEROACTION")->GetOrCreateChild("MarrakKey");
    Thalk::CUserData::AddUserInputCommand(*pHero, "OpenMap", "(DOWN,KEY_M)", 0, 0, 0, 0);
    Thalk::CUserData::AddUserInputCommand(*user.GetOrCreateChild("OTHER")->GetOrCreateChild("NoSuchContext"), "ZoomIn",
                                          "(SINGLE,KEY_Y)", 0, 0, 0, 0);
    Thalk::CUserData::ApplyUserInputs(user, contexts);
    const auto binding = [&](const std::string& strPath)
    { return contexts.GetChildOrEmpty("Contexts/" + strPath)->GetString(); };
    EXPECT_EQ(binding("CameraFree/ZoomIn"), "STATE(SINGLE,KEY_PRIOR)");
    // ZoomIn also exists here, and OpenMap also in Chat. Both keep their built-in keys, because an
    // entry is matched by context and command together.
    EXPECT_EQ(binding("CameraMatchDefault/ZoomIn"), "STATE(SINGLE,KEY_NUMPAD3)");
    EXPECT_EQ(binding("MarrakKey/OpenMap"), "(DOWN,KEY_M)");
    EXPECT_EQ(binding("Chat/OpenMap"), "(DOWN,KEY_TAB)");
    EXPECT_EQ(binding("OnMenuChat/OpenTeamChat"), "(SINGLE,KEY_RETURN) | (SINGLE,KEY_NUMPADENTER)");
    EXPECT_EQ(contexts.GetChild("Contexts/CameraFree")->GetChild("NoSuchCommand"), nullptr);
    EXPECT_EQ(contexts.GetChild("Contexts/NoSuchContext"), nullptr);
    // Still the 17 contexts of the built-in tables.
    EXPECT_EQ(contexts.GetChild("Contexts")->GetNbChildren(), 17);
}

// A run killed while it resets the key-binding files leaves every file whole,
// and the next start finishes the reset.
TEST_F(InputFiles, KilledWhileResettingEveryFileIsWholeAndTheNextStartFinishes)
{
    CTestGame game;
    ASSERT_TRUE(game.Init());
    Thalk::CUserData* pUserData = game.GetUserData();
    // Taken right after the first start, before any change, as the reference for a finished reset.
    std::map<std::string, std::string> mBuiltIn;
    for (const char* szFile : FILES)
        mBuiltIn[szFile] = Read(szFile);
    // The player's files of an older version of the game.
    Rebind("MarrakKey", "AttackAction", "(SINGLE,KEY_F)");
    std::unique_ptr<Sdk::CDataTree> pStale = LoadTree(UserPath(FILES[2]));
    ASSERT_NE(pStale, nullptr);
    // A different key in the defaults file is what marks the whole set as out of date. An edited
    // defaults file makes the next start reset all three.
    pStale->GetChildAt(0)->GetChildAt(0)->GetChild("Command")->GetChild("Key")->m_Value.SetFromString("()");
    ASSERT_TRUE(Thalk::SaveUserDocument(*pStale, "UserInputsDefault", Sdk::CPath(UserPath(FILES[2]).string())));
    std::map<std::string, std::string> mPlayers;
    for (const char* szFile : FILES)
        mPlayers[szFile] = Read(szFile);

    // The first function writes one of two states: 1 resets the files, 0 puts the player's old
    // ones back. The second looks at the disk and answers 0 or 1 for the state found, or -1 for a
    // damaged one.
    const std::array<int, 2> aiSeen = ::Test::KillMidSaves(
        [&](int i)
        {
            if (i == 1)
            {
                pUserData->InitInputFiles();
                return;
            }
            // The older defaults go first: a kill in the middle of putting the
            // old files back leaves them stale, as an older version's files
            // are. Current defaults beside the player's own keys would be a
            // player's rebinding after the reset, which the next start keeps.
            for (const char* szFile : {FILES[2], FILES[1], FILES[0]})
            {
                const std::string& strText = mPlayers[szFile];
                Sdk::SaveWholeFile(Sdk::CPath(UserPath(szFile).string()), strText.data(), strText.size());
            }
        },
        [&]
        {
            for (const char* szFile : FILES)
            {
                const std::string strNow = Read(szFile);
                // Each file may be old or new independently of the others, but a text that is
                // neither was cut off or mixed.
                if (strNow != mBuiltIn[szFile] && strNow != mPlayers[szFile])
                    return -1;
            }
            // The defaults file alone decides which state is counted.
            return Read(FILES[2]) == mBuiltIn[FILES[2]] ? 1 : 0;
        });
    // Guards against a run in which no state was counted, which would prove nothing.
    EXPECT_GT(aiSeen[0] + aiSeen[1], 0);
    // Stands for the next start. From whatever mix the last kill left, one call must bring all
    // three files to the built-in text.
    EXPECT_TRUE(pUserData->InitInputFiles());
    for (const char* szFile : FILES)
        EXPECT_EQ(Read(szFile), mBuiltIn[szFile]) << szFile;
    game.Release();
}
