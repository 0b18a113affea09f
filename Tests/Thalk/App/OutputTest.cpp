/*
 * Checks what an error does to the run, which depends on whether message boxes are on. Without
 * them the error itself requests the exit and marks the run as failed; with them the exit waits
 * for the player's answer. The fixture starts a whole game for each test and works on that game's
 * own output object.
 */
#include "Sdk/Common/Output.h"
#include "GameTestSupport.h"
#include "Thalk/App/Output.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
// The folder is declared before the game, so it is destroyed after it.
class GameOutput : public testing::Test
{
protected:
    void SetUp() override
    {
        // The work folder must exist before Init, which starts the game inside it.
        m_pFolder = std::make_unique<GameTest::CWorkFolder>(&m_strConfig);
        ASSERT_TRUE(m_game.Init());
        m_pOutput = dynamic_cast<Thalk::COutput*>(m_game.GetOutput());
        ASSERT_NE(m_pOutput, nullptr);
    }
    void TearDown() override { m_game.Release(); }

    std::string m_strConfig = GameTest::ConfigWith("");
    std::unique_ptr<GameTest::CWorkFolder> m_pFolder;
    GameTest::CTestGame m_game;
    Thalk::COutput* m_pOutput = nullptr;
};
} // namespace

TEST_F(GameOutput, AnErrorWithoutMessageBoxesEndsTheRunAsAFailure)
{
    // The start-up ends with the boxes on, once the user interface exists.
    EXPECT_TRUE(m_pOutput->HasMessageBoxes());
    m_pOutput->SetMessageBoxes(false);
    SDK_ERROR("Disk %d is gone", 2);
    EXPECT_TRUE(m_game.IsExitRequested());
    EXPECT_TRUE(m_game.HasFailed());
    // Once the exit is requested, a step answers false.
    EXPECT_FALSE(m_game.Step());
    const std::vector<std::string> vstrLines = m_pFolder->LogLines();
    EXPECT_NE(std::find(vstrLines.begin(), vstrLines.end(), "Error : Disk 2 is gone"), vstrLines.end());
}

TEST_F(GameOutput, WithMessageBoxesAnErrorAsksThePlayer)
{
    m_pOutput->SetMessageBoxes(true);
    SDK_ERROR("first");
    SDK_ERROR("second");
    EXPECT_FALSE(m_game.IsExitRequested());
    // The second error has replaced the first one's text in the box.
    EXPECT_EQ(m_pOutput->GetMessageBox(), "ERROR : second\nDo you want to exit ?");
    EXPECT_TRUE(m_pOutput->OnMessageBoxNo());
    EXPECT_FALSE(m_game.IsExitRequested());
    // An earlier No does not block a later Yes.
    EXPECT_TRUE(m_pOutput->OnMessageBoxYes());
    EXPECT_TRUE(m_game.IsExitRequested());
    // The player's own choice: the run ends as a quit, not as a failure.
    EXPECT_FALSE(m_game.HasFailed());
}

TEST_F(GameOutput, BoxTextsBearTheirLevelsPrefix)
{
    const std::pair<int, const char*> CASES[] = {{Sdk::OUTPUT_ASSERT, "ASSERTION : x"},
                                                 {Sdk::OUTPUT_WARNING, "WARNING : x"},
                                                 {Sdk::OUTPUT_MESSAGE, "MESSAGE : x"},
                                                 {0x0001, "x"}};
    for (const auto& [iLevel, szText] : CASES)
    {
        // The prefix follows the output's current level, so it is set before each text is built.
        m_pOutput->SetLevel(iLevel);
        EXPECT_EQ(m_pOutput->MessageBoxText("x"), szText) << iLevel;
    }
    SDK_WARNING("only logged");
    EXPECT_FALSE(m_game.IsExitRequested());
    // Boxes are on after start-up, yet a warning leaves the box empty.
    EXPECT_TRUE(m_pOutput->GetMessageBox().empty());
}
