#include "GameTestSupport.h"

#include "Thalk/App/GameScript.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

using GameTest::ConfigWith;
using GameTest::CTestGame;
using GameTest::CWorkFolder;
namespace fs = std::filesystem;

namespace
{
class GameScripts : public testing::Test
{
protected:
    explicit GameScripts(const std::string& strSections = "") : m_strConfig(ConfigWith(strSections)) {}

    void WriteUserScript(const std::string& strName, const std::string& strText) const
    {
        m_folder.Folder().WriteFile("Documents/Skarvel/Scripts/" + strName, strText);
    }
    void WriteDataScript(const std::string& strName, const std::string& strText) const
    {
        m_folder.Folder().WriteFile("Data/Scripts/" + strName, strText);
    }
    std::string StartAndReadLog()
    {
        CTestGame game;
        EXPECT_TRUE(game.Init());
        game.Release();
        return m_folder.ReadLog();
    }

    const std::string m_strConfig;
    CWorkFolder m_folder{&m_strConfig};
};

bool Contains(const std::string& strText, const std::string& strPart)
{
    return strText.find(strPart) != std::string::npos;
}

// Small budgets, so that the runaway scripts below end at once.
class BudgetedGameScripts : public GameScripts
{
protected:
    BudgetedGameScripts()
        : GameScripts("<Script><MaxInstructions>2000000</MaxInstructions>"
                      "<MaxMemoryMB>16</MaxMemoryMB></Script>")
    {
    }
};
} // namespace

TEST_F(GameScripts, TheDefaultScriptsRunTheirPreAndPostInitFunctions)
{
    const std::string strLog = StartAndReadLog();
    EXPECT_TRUE(Contains(strLog, "Run script : PreInit"));
    EXPECT_TRUE(Contains(strLog, "User pre-initialization script"));
    EXPECT_TRUE(Contains(strLog, "Run script : PostInit"));
    EXPECT_TRUE(Contains(strLog, "User post-initialization script"));
    EXPECT_LT(strLog.find("User pre-initialization script"), strLog.find("User post-initialization script"));
}

TEST_F(GameScripts, AScriptRunsOnlyWhenItDeclaresTheFunctionExactly)
{
    // Both headers are kept (the default is not restored), but only the
    // exact declaration of PostInit runs.
    WriteUserScript("Init.lua", "function PreInit()\nend\nfunction PostInit ()\n  Log(\"spaced\")\nend\n"
                                "function PostInit()\nend\nfunction Other()\n  Log(\"other\")\nend\n");
    const std::string strLog = StartAndReadLog();
    EXPECT_FALSE(Contains(strLog, "other"));
    WriteUserScript("Init.lua", "function PreInit()\nend\nfunction PostInit ()\n  Log(\"spaced\")\nend\n");
    EXPECT_FALSE(Contains(StartAndReadLog(), "spaced")) << "a blank before the parentheses is no declaration";
}

TEST_F(GameScripts, SetStoresTextsThatTurnIntoFlagsByTheirLeadingInteger)
{
    for (const auto& [strValue, bDebug] :
         std::vector<std::pair<std::string, bool>>{{"1", true}, {"0", false}, {"true", false}, {"2abc", true}})
    {
        WriteUserScript("Init.lua", "function PreInit()\n  Set(\"Debug\", \"" + strValue +
                                        "\")\n  Log(\"read back \" .. Get(\"debug\") .. \"/\" .. Get(\"none\"))\nend\n"
                                        "function PostInit()\nend\n");
        CTestGame game;
        ASSERT_TRUE(game.Init());
        EXPECT_EQ(game.IsDebug(), bDebug) << strValue;
        EXPECT_EQ(game.GetGameScript()->GetVariableString("Debug", "?"), strValue);
        game.Release();
        EXPECT_TRUE(Contains(m_folder.ReadLog(), "read back " + strValue + "/")) << strValue;
    }
}

TEST_F(GameScripts, TheDataFoldersScriptRunsFirstAndItsFailureStopsThePlayersOne)
{
    WriteDataScript("Init.lua", "function PreInit()\n  Log(\"data script\")\nend\n");
    WriteUserScript("Init.lua", "function PreInit()\n  Log(\"user script \" .. Pi)\nend\nfunction PostInit()\nend\n");
    std::string strLog = StartAndReadLog();
    ASSERT_TRUE(Contains(strLog, "data script"));
    ASSERT_TRUE(Contains(strLog, "user script 3.14"));
    EXPECT_LT(strLog.find("data script"), strLog.find("user script"));

    WriteDataScript("Init.lua", "function PreInit()\n  error(\"broken data\")\nend\n");
    strLog = StartAndReadLog();
    EXPECT_TRUE(Contains(strLog, "broken data"));
    EXPECT_FALSE(Contains(strLog, "user script"));
    EXPECT_TRUE(Contains(strLog, "Init Timing : Ok")) << "the start-up goes on";
}

// A player's script that never ends or eats the memory is stopped as a
// script error; the game starts all the same, in a bounded time.
TEST_F(BudgetedGameScripts, ARunawayUserScriptIsStoppedAndTheGameStarts)
{
    const std::pair<const char*, const char*> CASES[] = {
        {"while true do end", "instruction budget exceeded"},
        {"local t = {}\n  for i = 1, 100000000 do t[i] = string.rep(\"x\", 100) .. i end", "not enough memory"},
        {"local s = \"x\"\n  while true do s = s .. s end", "not enough memory"},
    };
    for (const auto& [szBody, szError] : CASES)
    {
        WriteUserScript("Init.lua", std::string("function PreInit()\n  ") + szBody +
                                        "\nend\nfunction PostInit()\n  Log(\"still running\")\nend\n");
        const auto start = std::chrono::steady_clock::now();
        const std::string strLog = StartAndReadLog();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20)) << szBody;
        EXPECT_TRUE(Contains(strLog, szError)) << szBody;
        EXPECT_TRUE(Contains(strLog, "still running")) << "the host stays usable: " << szBody;
    }
}
