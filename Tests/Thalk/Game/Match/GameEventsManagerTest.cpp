/*
 * Checks how the game-events manager reads flags from texts and level trees, and how those flags
 * act on the preparation time and on the match windows. The manager is a singleton, so the fixture
 * destroys it around each test and the table loops destroy it again for each row. Flags can be set
 * at any time but act only while the level is marked as a game-events level. ParseLevelInfo sets
 * that mark when it finds a Tutorial element and clears it, together with the flags, when it does
 * not.
 */
#include "Thalk/Game/Actors/Match/GameEventsManager.h"

#include "MatchWindows.h"

#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Sdk/File/Path.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

using GameActorsTest::CMatchWindows;
using Thalk::GameEventsManager;

namespace
{
// The loader hands out a raw pointer; wrapping it here gives the caller ownership, so the tree
// lives until the end of the test.
std::unique_ptr<Sdk::CDataTree> Xml(const std::string& strXml)
{
    return std::unique_ptr<Sdk::CDataTree>(
        Sdk::CDataTreeFile::GetInstance().LoadFromString(nullptr, strXml, Sdk::FORMAT_XML, false, false));
}

// Every test starts from a manager as the game first makes it.
class GameEventsManagerTest : public ::testing::Test
{
protected:
    // Destroyed before as well as after, so that a manager left by an earlier test cannot bring
    // its flags along; GetInstance then makes a new one on demand.
    void SetUp() override { GameEventsManager::Destroy(); }
    void TearDown() override { GameEventsManager::Destroy(); }
    // Asked for anew on each call, since a reference taken before a Destroy would point to the old
    // manager.
    GameEventsManager& Events() { return GameEventsManager::GetInstance(); }
};

} // namespace

TEST_F(GameEventsManagerTest, FlagTextsSetOnlyTheirOwnFlagWithExactNamesAndValues)
{
    struct CCase
    {
        const char* m_szText;
        bool m_bAccepted;
        int m_iFlag;
        bool m_bValue;
    };
    // The name ends at the first equals sign and must match exactly, case and spaces included.
    // Only the values 1 and true set the flag; any other value, even an empty one, is accepted and
    // clears it. So HideBottomUI=1=1 has the value 1=1 and gives false. A refused text has the
    // flag -1, which no index equals, so all flags must stay set.
    const CCase aCases[] = {
        {"DisablePreparationTimer=1", true, 0, true},
        {"DisableTreasureGames=true", true, 1, true},
        {"DisableXPBar=1", true, 2, true},
        {"DisableRespawnTimer=1", true, 3, true},
        {"LockPreparationTimer=1", true, 4, true},
        {"LockXPBar=true", true, 5, true},
        {"LockXPBar=TRUE", true, 5, false},
        {"LockXPBar=yes", true, 5, false},
        {"LockXPBar=", true, 5, false},
        {"HideBottomUI=1=1", true, 6, false},
        {"ModifyRespawnTime=1", true, 7, true},
        {"lockxpbar=1", false, -1, false},
        {"LockXPBar", false, -1, false},
        {" LockXPBar=1", false, -1, false},
        {"=1", false, -1, false},
    };
    for (const CCase& k : aCases)
    {
        GameEventsManager::Destroy();
        GameEventsManager& events = Events();
        // Every other flag set first: a text touches its own flag only.
        for (int i = 0; i < Thalk::GAME_EVENT_FLAG_COUNT; ++i)
            events.SetFlag(i, i != k.m_iFlag);
        EXPECT_EQ(events.SetFlagFromText(k.m_szText), k.m_bAccepted) << k.m_szText;
        // For LockXPBar=true, flag 5 starts false and must end true, while the others start true
        // and must stay so.
        for (int i = 0; i < Thalk::GAME_EVENT_FLAG_COUNT; ++i)
            EXPECT_EQ(events.GetFlag(i), i == k.m_iFlag ? k.m_bValue : true) << k.m_szText << " flag " << i;
    }
    EXPECT_EQ(Events().GetFlagIndex("ModifyRespawnTime"), 7);
    EXPECT_EQ(Events().GetFlagIndex("Unknown"), -1);
    // 8 and -1 are just outside the flags 0 to 7; such an index reads as false.
    EXPECT_FALSE(Events().GetFlag(8));
    EXPECT_FALSE(Events().GetFlag(-1));
}

TEST_F(GameEventsManagerTest, ATutorialElementMakesAGameEventsLevelWithItsFlagsAndKeyNames)
{
    EXPECT_TRUE(Events().GetTextParameters().empty()) << "no key names before a tutorial level";
    // NoEqual has no equals sign and is skipped without ending the reading, as the LockXPBar after
    // it must still be set. HideBottomUI comes twice, and the later 0 wins over the earlier true.
    std::unique_ptr<Sdk::CDataTree> pInfo = Xml("<LevelInfo><Tutorial><Flag>LockPreparationTimer=1</Flag>"
                                                "<Flag>HideBottomUI=true</Flag><Flag>NoEqual</Flag>"
                                                "<Flag>HideBottomUI=0</Flag><Flag>LockXPBar=1</Flag>"
                                                "</Tutorial></LevelInfo>");
    // Old entries put in on purpose: the parse must overwrite KEYLEFT and drop KEYUP, so it
    // replaces the map and does not merge into it.
    Events().GetTextParameters()["KEYLEFT"] = "A";
    Events().GetTextParameters()["KEYUP"] = "Z";
    EXPECT_TRUE(Events().ParseLevelInfo(pInfo.get()));
    EXPECT_TRUE(Events().IsGameEventsLevel());
    EXPECT_TRUE(Events().GetFlag(Thalk::GAME_EVENT_LOCK_PREPARATION_TIMER));
    EXPECT_FALSE(Events().GetFlag(Thalk::GAME_EVENT_HIDE_BOTTOM_UI)) << "flags are read in order";
    EXPECT_TRUE(Events().GetFlag(Thalk::GAME_EVENT_LOCK_XP_BAR));
    EXPECT_EQ(Events().GetTextParameters(), (std::map<std::string, std::string>{{"KEYLEFT", "Q"}, {"KEYRIGHT", "D"}}));

    // A level without a Tutorial element, read after one that had it, must not inherit its flags
    // or its mark.
    std::unique_ptr<Sdk::CDataTree> pPlain = Xml("<LevelInfo><Comment/></LevelInfo>");
    EXPECT_FALSE(Events().ParseLevelInfo(pPlain.get()));
    EXPECT_FALSE(Events().IsGameEventsLevel());
    for (int i = 0; i < Thalk::GAME_EVENT_FLAG_COUNT; ++i)
        EXPECT_FALSE(Events().GetFlag(i)) << i;
    EXPECT_FALSE(Events().ParseGameEvents(nullptr));
    EXPECT_FALSE(Events().IsGameEventsLevel());
}

TEST_F(GameEventsManagerTest, TheLockedPreparationHoldsAndEndsAtOnceWhenAlsoDisabled)
{
    struct CCase
    {
        bool m_bGameEvents;
        bool m_bLock;
        bool m_bDisable;
        float m_fAfter;
    };
    // The time goes from 10.0 to 10.0 - 0.05 = 9.95 unless the level has game events and the lock
    // is set. Then it holds at 10.0, or drops to -1.0 if the timer is disabled too. Disabling
    // without the lock still counts down, as the fourth row shows.
    const CCase aCases[] = {
        {false, false, false, 9.95f}, {false, true, true, 9.95f}, {true, false, false, 9.95f},
        {true, false, true, 9.95f},   {true, true, false, 10.0f}, {true, true, true, -1.0f},
    };
    for (const CCase& k : aCases)
    {
        GameEventsManager::Destroy();
        GameEventsManager& events = Events();
        events.SetGameEventsLevel(k.m_bGameEvents);
        events.SetFlag(Thalk::GAME_EVENT_LOCK_PREPARATION_TIMER, k.m_bLock);
        events.SetFlag(Thalk::GAME_EVENT_DISABLE_PREPARATION_TIMER, k.m_bDisable);
        EXPECT_FLOAT_EQ(events.StepPreparationTime(10.0f, 0.05f), k.m_fAfter)
            << k.m_bGameEvents << k.m_bLock << k.m_bDisable;
    }
}

TEST_F(GameEventsManagerTest, FlagsShowAndHideTheMatchWindowsOnlyOnAGameEventsLevel)
{
    CMatchWindows windows;
    const char* const aszWindows[] = {"Match/BackgroundMenu/Respawn_Value",
                                      "Match/BackgroundMenu/Respawn_Text",
                                      "Match/Level",
                                      "Match/NumLevel",
                                      "Match/CadreStat1",
                                      "Match/Action7",
                                      "Match/Sort3_Img",
                                      "Match/ChestData/BarChestTeam2",
                                      "Match/Invent6",
                                      "Match/NameHero",
                                      "Match/TutorialBox"};
    for (const char* szName : aszWindows)
        windows.Add(szName);
    // Kept out of the list because only its text is checked, not its visibility.
    windows.Add("Match/TutorialBox/TutorialBoxTxt");

    // Both flags are set before the level is marked, so they are stored without any effect on the
    // windows yet.
    Events().SetFlag(Thalk::GAME_EVENT_HIDE_BOTTOM_UI, true);
    Events().SetFlag(Thalk::GAME_EVENT_DISABLE_XP_BAR, true);
    for (const char* szName : aszWindows)
        EXPECT_TRUE(windows.Visible(szName)) << szName << ": an ordinary level changes nothing";

    Events().SetGameEventsLevel(true);
    Events().SetFlag(Thalk::GAME_EVENT_DISABLE_RESPAWN_TIMER, true);
    // Three flags are at work here, for the respawn timer, the bottom of the screen and the XP
    // bar; the tutorial box belongs to none of them and must stay visible.
    const std::map<std::string, bool> mExpected = {
        {"Match/BackgroundMenu/Respawn_Value", false},
        {"Match/BackgroundMenu/Respawn_Text", false},
        {"Match/Level", false},
        {"Match/NumLevel", false},
        {"Match/CadreStat1", false},
        {"Match/Action7", false},
        {"Match/Sort3_Img", false},
        {"Match/ChestData/BarChestTeam2", false},
        {"Match/Invent6", false},
        {"Match/NameHero", false},
        {"Match/TutorialBox", true},
    };
    for (const auto& expected : mExpected)
        EXPECT_EQ(windows.Visible(expected.first), expected.second) << expected.first;
    // Clearing one flag brings back only its own windows: Match/Level stays hidden because the XP
    // bar is still disabled.
    Events().SetFlagFromText("HideBottomUI=0");
    EXPECT_TRUE(windows.Visible("Match/Invent6"));
    EXPECT_FALSE(windows.Visible("Match/Level"));
    // A reset must also show again what the flags had hidden, or the windows would stay hidden in
    // the next level.
    Events().Reset();
    EXPECT_TRUE(windows.Visible("Match/Level"));
    EXPECT_TRUE(windows.Visible("Match/BackgroundMenu/Respawn_Text"));

    Events().SetTutorialBoxVisible(false);
    EXPECT_FALSE(windows.Visible("Match/TutorialBox"));
    // The text reaches the box whole, as UTF-8.
    Events().SetTutorialBoxText("Press Q to go left \xC3\xA9");
    EXPECT_EQ(windows.Text("Match/TutorialBox/TutorialBoxTxt"), "Press Q to go left \xC3\xA9");
    // There is nothing to compare: the call passes if a name without a window is simply ignored.
    GameEventsManager::SetWindowVisible("Match/NoSuchWindow", false);
}
