#include "../App/GameTestSupport.h"

#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Sdk/File/Path.h"
#include "Support/FullDisk.h"
#include "Thalk/UserData/UserData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using GameTest::ConfigWith;
using GameTest::CTestGame;
using GameTest::CWorkFolder;
namespace fs = std::filesystem;

namespace
{
const std::string DEFAULT_INIT = "\n"
                                 "function PreInit()\n\n    Log(\"User pre-initialization script\")\n\nend\n\n"
                                 "function PostInit()\n\n    Log(\"User post-initialization script\")\n\nend\n\n";
const std::string DEFAULT_SHUTDOWN = "\nfunction Release()\n\n    Log(\"User shutdown script\")\n\nend\n\n";

// One start-up and release of the game in the folder.
void StartAndStop(const CWorkFolder&)
{
    CTestGame game;
    ASSERT_TRUE(game.Init());
    game.Release();
}

class UserData : public testing::Test
{
protected:
    void WriteUserFile(const std::string& strName, const std::string& strText) const
    {
        const fs::path kPath = m_folder.UserFolder() / strName;
        fs::create_directories(kPath.parent_path());
        std::ofstream(kPath, std::ios::binary) << strText;
    }
    std::string ReadUserFile(const std::string& strName) const
    {
        return ::Test::CTempDir::ReadFile(m_folder.UserFolder() / strName);
    }

    const std::string m_strConfig = ConfigWith("");
    CWorkFolder m_folder{&m_strConfig};
};
} // namespace

TEST_F(UserData, AFirstStartMakesTheFoldersScriptsAndReplayDocumentsAndASecondChangesNothing)
{
    StartAndStop(m_folder);
    for (const char* szFolder : {"Scripts", "Replay", "Inputs"})
        EXPECT_TRUE(fs::is_directory(m_folder.UserFolder() / szFolder)) << szFolder;
    EXPECT_EQ(ReadUserFile("Scripts/Init.lua"), DEFAULT_INIT);
    EXPECT_EQ(ReadUserFile("Scripts/Shutdown.lua"), DEFAULT_SHUTDOWN);
    for (const char* szRoot : {"ReplayList", "MatchStats"})
    {
        std::unique_ptr<Sdk::CDataTree> pTree(Sdk::CDataTreeFile::GetInstance().Load(
            nullptr, Sdk::CPath((m_folder.UserFolder() / "Replay" / (std::string(szRoot) + ".xml")).string()),
            Sdk::FORMAT_XML, false, false));
        ASSERT_NE(pTree, nullptr) << szRoot;
        EXPECT_EQ(pTree->GetNbChildren(), 0) << szRoot;
    }

    const std::vector<std::string> vstrFiles = {
        "Scripts/Init.lua", "Scripts/Shutdown.lua", "Replay/ReplayList.xml", "Replay/MatchStats.xml",
        "Config.xml",       "Inputs/Inputs.xml",    "Inputs/UserInputs.xml", "Inputs/UserInputsDefault.xml"};
    std::vector<fs::file_time_type> vTimes;
    for (const std::string& strFile : vstrFiles)
    {
        // Back-dated, so that a rewrite within the same clock tick still shows.
        fs::last_write_time(m_folder.UserFolder() / strFile, fs::file_time_type::clock::now() - std::chrono::hours(1));
        vTimes.push_back(fs::last_write_time(m_folder.UserFolder() / strFile));
    }
    StartAndStop(m_folder);
    for (std::size_t i = 0; i < vstrFiles.size(); ++i)
        EXPECT_EQ(fs::last_write_time(m_folder.UserFolder() / vstrFiles[i]), vTimes[i]) << vstrFiles[i];
    EXPECT_FALSE(fs::exists(m_folder.UserFolder() / "Scripts/Init.lua.bak"));
}

TEST_F(UserData, EditedScriptsStayWhileTheirHeadersDoAndAreKeptAsideOtherwise)
{
    struct SCase
    {
        const char* szFile;
        std::string strText;
        bool bKept;
    };
    const SCase CASES[] = {
        {"Init.lua", "function PreInit()\n  Log(\"mine\")\nend\n-- note\nfunction PostInit()\nend\n", true},
        {"Init.lua", "function PreInit ()\nend\nfunction PostInit()\nend\n", false},
        {"Init.lua", "function PostInit()\nend\nfunction PreInit()\nend\n", false},
        {"Init.lua", "  function PreInit()\nfunction PostInit()\n", false},
        {"Shutdown.lua", "FUNCTION RELEASE()\r\nEND\r\n", true},
        {"Shutdown.lua", "", false},
    };
    for (const SCase& kCase : CASES)
    {
        const std::string strName = std::string("Scripts/") + kCase.szFile;
        fs::remove(m_folder.UserFolder() / (strName + ".bak"));
        WriteUserFile(strName, kCase.strText);
        StartAndStop(m_folder);
        if (kCase.bKept)
        {
            EXPECT_EQ(ReadUserFile(strName), kCase.strText);
            EXPECT_FALSE(fs::exists(m_folder.UserFolder() / (strName + ".bak"))) << kCase.strText;
        }
        else
        {
            EXPECT_EQ(ReadUserFile(strName), strName == "Scripts/Init.lua" ? DEFAULT_INIT : DEFAULT_SHUTDOWN)
                << kCase.strText;
            EXPECT_EQ(ReadUserFile(strName + ".bak"), kCase.strText) << "the player's edits are kept aside";
        }
    }
}

TEST_F(UserData, AReadOnlyScriptWithoutHeadersStaysAndTheStartUpGoesOn)
{
    WriteUserFile("Scripts/Init.lua", "print('mine')\n");
    fs::permissions(m_folder.UserFolder() / "Scripts/Init.lua", fs::perms::owner_read | fs::perms::group_read);
    StartAndStop(m_folder);
    EXPECT_EQ(ReadUserFile("Scripts/Init.lua"), "print('mine')\n");
    EXPECT_EQ(ReadUserFile("Scripts/Shutdown.lua"), DEFAULT_SHUTDOWN);
}

// A default script that cannot be written (the disk is full) fails the
// start-up, as a replay document does, instead of passing for written.
TEST_F(UserData, ADefaultScriptThatCannotBeWrittenFailsTheStartUp)
{
    StartAndStop(m_folder);
    fs::remove(m_folder.UserFolder() / "Scripts/Init.lua");
    EXPECT_EQ(::Test::SaveUnderFileSizeLimit(
                  []
                  {
                      CTestGame game;
                      const bool bStarted = game.Init();
                      game.Release();
                      return bStarted;
                  },
                  0),
              0);
    EXPECT_FALSE(fs::exists(m_folder.UserFolder() / "Scripts/Init.lua"));
    StartAndStop(m_folder);
    EXPECT_EQ(ReadUserFile("Scripts/Init.lua"), DEFAULT_INIT);
}

TEST_F(UserData, ReplayDocumentsWithContentAreNeverRewritten)
{
    const std::string strList = "<?xml version=\"1.0\"?>\n<ReplayList><Replay>a.skv</Replay></ReplayList>\n";
    WriteUserFile("Replay/ReplayList.xml", strList);
    StartAndStop(m_folder);
    EXPECT_EQ(ReadUserFile("Replay/ReplayList.xml"), strList);
    EXPECT_TRUE(fs::exists(m_folder.UserFolder() / "Replay/MatchStats.xml"));
}

// The replay documents are plain XML, readable by hand; one written
// scrambled before is kept and still reads.
TEST_F(UserData, ReplayDocumentsAreWrittenAsPlainXmlAndScrambledOnesStillRead)
{
    Sdk::CDataTree stats("MatchStats");
    stats.GetOrCreateChild("Level")->m_Value.SetFromString("Crypt");
    fs::create_directories(m_folder.UserFolder() / "Replay");
    const Sdk::CPath scrambled((m_folder.UserFolder() / "Replay/MatchStats.xml").string());
    ASSERT_TRUE(Sdk::CDataTreeFile::GetInstance().Save(&stats, "MatchStats", nullptr, scrambled,
                                                       Sdk::CCodecChoice::CODEC_SCRAMBLE, false));
    const std::string strScrambled = ReadUserFile("Replay/MatchStats.xml");
    ASSERT_EQ(strScrambled.find("Crypt"), std::string::npos) << "the codec hides the text";
    StartAndStop(m_folder);
    EXPECT_EQ(ReadUserFile("Replay/ReplayList.xml").rfind("<ReplayList", 0), 0u)
        << ReadUserFile("Replay/ReplayList.xml");
    EXPECT_EQ(ReadUserFile("Replay/MatchStats.xml"), strScrambled);
    std::unique_ptr<Sdk::CDataTree> pRead(
        Sdk::CDataTreeFile::GetInstance().Load(nullptr, scrambled, Sdk::FORMAT_XML, false, false));
    ASSERT_NE(pRead, nullptr);
    EXPECT_EQ(pRead->GetChildOrEmpty("Level")->GetString(), "Crypt");
}

TEST(UserDataPaths, FollowTheUserFolderUntilRelease)
{
    const std::string strConfig = ConfigWith("");
    CWorkFolder folder(&strConfig);
    CTestGame game;
    ASSERT_TRUE(game.Init());
    Thalk::CUserData* pUserData = game.GetUserData();
    ASSERT_NE(pUserData, nullptr);
    EXPECT_TRUE(fs::equivalent(pUserData->GetScriptsFolder().ToString(), folder.UserFolder() / "Scripts"));
    EXPECT_TRUE(fs::equivalent(pUserData->GetInputsFolder().ToString(), folder.UserFolder() / "Inputs"));
    EXPECT_TRUE(pUserData->GetUserDatabasePath().IsEmpty());
    EXPECT_TRUE(pUserData->GetSaveSlotFolder(4).IsEmpty());
    pUserData->Release();
    EXPECT_TRUE(pUserData->GetScriptsFolder().IsEmpty());
    EXPECT_EQ(pUserData->GetOptions(), nullptr);
    game.Release();
}

TEST(UserDataInit, WithoutItsFileSystemsFails)
{
    Thalk::CUserData userData;
    EXPECT_FALSE(userData.Init(nullptr, nullptr));
    EXPECT_EQ(userData.GetOptions(), nullptr);
}
