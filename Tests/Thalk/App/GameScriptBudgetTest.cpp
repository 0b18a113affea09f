#include "GameTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

using GameTest::ConfigWith;
using GameTest::CTestGame;
using GameTest::CWorkFolder;
namespace fs = std::filesystem;

namespace
{
class ScriptBudget : public testing::Test
{
protected:
    explicit ScriptBudget(const std::string& strSections = "") : m_strConfig(ConfigWith(strSections)) {}

    void WriteUserScript(const std::string& strName, const std::string& strText) const
    {
        m_folder.Folder().WriteFile("Documents/Skarvel/Scripts/" + strName, strText);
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
class BudgetedGameScripts : public ScriptBudget
{
protected:
    BudgetedGameScripts()
        : ScriptBudget("<Script><MaxInstructions>2000000</MaxInstructions>"
                       "<MaxMemoryMB>16</MaxMemoryMB></Script>")
    {
    }
};
} // namespace

// A player's script that never ends or eats the memory is stopped as a
// script error; the game starts all the same, in a bounded time.
TEST_F(BudgetedGameScripts, ARunawayUserScriptIsStoppedAndTheGameStarts)
{
    const std::pair<const char*, const char*> CASES[] = {
        {"while true do end", "instruction budget exceeded"},
        {"local t = {}\n  for i = 1, 100000000 do t[i] = string.rep(\"x\", 100) .. i end", "not enough memory"},
        {"local s = \"x\"\n  while true do s = s .. s end", "not enough memory"},
        // The budget is the host's: the script can neither clear nor replace it.
        {"pcall(debug.sethook)\n  pcall(debug.sethook, function() end, \"\", 0)\n  for i = 1, 1e8 do end",
         "instruction budget exceeded"},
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

// A script file that never ends (a link to /dev/zero) is refused at its size
// bound, with a warning naming it, and the game starts in a moment.
TEST_F(BudgetedGameScripts, AScriptFileThatNeverEndsIsRefusedAtItsSizeBound)
{
    WriteUserScript("Init.lua", "placeholder");
    const fs::path script = m_folder.UserFolder() / "Scripts/Init.lua";
    fs::remove(script);
    fs::create_symlink("/dev/zero", script);
    const auto start = std::chrono::steady_clock::now();
    const std::string strLog = StartAndReadLog();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_TRUE(Contains(strLog, "Init.lua refused: it is larger than the")) << strLog;
    EXPECT_TRUE(fs::is_symlink(script)) << "the player's file is left as it is";
}
