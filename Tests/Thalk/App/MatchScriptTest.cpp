/*
 * Checks how the text of a match script becomes lists of timed entries, and which lines are
 * refused. Most tests parse a short text and read the public fields of the script: orders, level
 * commands, monsters, pings, inputs and screenshots are kept in separate lists, and the tests that
 * write lines out of turn order expect them sorted by turn. Player lines are followed one step
 * further, through MakeDirectLaunchPlayers, into the player map of a launch. The later tests cover
 * refused lines with their error text, and loading from disk with its size limit.
 */
#include "Thalk/App/MatchTestRun.h"
#include "Thalk/DataInfo/ItemCatalogue.h"

#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace
{
using Thalk::CActorMatch;
using Thalk::CMatchScript;

// Covers the plain line forms: a comment, an empty line and leading spaces are accepted, and an
// order reads as turn, player, verb and arguments.
TEST(MatchScript, ReadsOrdersAndTheQuitTurn)
{
    CMatchScript kScript;
    std::string strError;
    ASSERT_TRUE(kScript.Parse("# walk\n\n2 0 goto 29.25 4.5\n  3 1 stop\n4 2 goto nan -inf\n290 quit\n", strError))
        << strError;
    // The quit line is not counted among the orders; its turn goes to a field of its own, checked
    // at the end.
    ASSERT_EQ(kScript.m_vkOrders.size(), 3u);
    EXPECT_EQ(kScript.m_vkOrders[0].m_uiTurn, 2u);
    EXPECT_EQ(kScript.m_vkOrders[0].m_kCommand.m_kCommand.m_iCommand, Thalk::NETCMD_GOTOPOS);
    EXPECT_EQ(kScript.m_vkOrders[0].m_kCommand.m_kCommand.GetFloat(0), 29.25f);
    EXPECT_EQ(kScript.m_vkOrders[0].m_kCommand.m_kCommand.GetFloat(1), 4.5f);
    EXPECT_EQ(kScript.m_vkOrders[1].m_kCommand.m_kCommand.m_iCommand, Thalk::NETCMD_STOP);
    EXPECT_EQ(kScript.m_vkOrders[1].m_kCommand.m_uiPlayer, 1u);
    // The second word of the line fills two fields: player 1 is both the sender of the command and
    // the actor it is for.
    EXPECT_EQ(kScript.m_vkOrders[1].m_kCommand.m_kCommand.m_idActor, 1);
    EXPECT_TRUE(std::isnan(kScript.m_vkOrders[2].m_kCommand.m_kCommand.GetFloat(0)))
        << "left to the execution to refuse";
    EXPECT_EQ(kScript.m_uiQuitTurn, 290u);
}

// A script may end each match at a turn and play the level several times;
// only a script that counts its matches ends the run after them.
TEST(MatchScript, ReadsTheMatchEndAndTheNumberOfMatches)
{
    CMatchScript kScript;
    std::string strError;
    ASSERT_TRUE(kScript.Parse("2 0 stop\n", strError)) << strError;
    // With no end line the end turn stays 0, and with no matches line the count is 1; the separate
    // flag tells that default from a count the script wrote.
    EXPECT_EQ(kScript.m_uiEndTurn, 0u);
    EXPECT_EQ(kScript.m_uiMatches, 1u);
    EXPECT_FALSE(kScript.m_bMatchesGiven);
    ASSERT_TRUE(kScript.Parse("matches 10\n120 end\n", strError)) << strError;
    EXPECT_EQ(kScript.m_uiEndTurn, 120u);
    EXPECT_EQ(kScript.m_uiMatches, 10u);
    EXPECT_TRUE(kScript.m_bMatchesGiven);
    // An end line leaves the quit turn alone: 120 goes to the end turn only.
    EXPECT_EQ(kScript.m_uiQuitTurn, 0u);
    EXPECT_TRUE(kScript.m_vkOrders.empty());
    ASSERT_TRUE(kScript.Parse("3 0 stop\n", strError)) << strError;
    EXPECT_EQ(kScript.m_uiEndTurn, 0u) << "a new parse starts over";
    EXPECT_EQ(kScript.m_uiMatches, 1u);
    EXPECT_FALSE(kScript.m_bMatchesGiven);
}

// An order line gives the command type as a number, then up to five raw parameter words. This
// reaches parameter values that the named verbs cannot write.
TEST(MatchScript, AnOrderLineGivesItsTypeAndWordsAsAPeerCould)
{
    CMatchScript kScript;
    std::string strError;
    ASSERT_TRUE(
        kScript.Parse("5 1 order 6 2 0 14\n6 0 order 7 f:2.5 f:nan 4294967295\n7 0 order 18 -1 2 3 4 5\n", strError))
        << strError;
    ASSERT_EQ(kScript.m_vkOrders.size(), 3u);
    const Thalk::CNetCommand& kFx = kScript.m_vkOrders[0].m_kCommand.m_kCommand;
    EXPECT_EQ(kFx.m_iCommand, Thalk::NETCMD_USEFX_ON_MECA);
    EXPECT_EQ(kFx.m_idActor, 1);
    EXPECT_EQ(kScript.m_vkOrders[0].m_kCommand.m_uiPlayer, 1u);
    // Only three words were written, so the last two of the five parameters are zero.
    EXPECT_EQ(kFx.m_auiParams, (std::array<std::uint32_t, 5>{2, 0, 14, 0, 0}));
    const Thalk::CNetCommand& kGround = kScript.m_vkOrders[1].m_kCommand.m_kCommand;
    // The "f:" prefix stores the bits of a float, so 2.5 comes back through GetFloat unchanged and
    // nan is accepted as well.
    EXPECT_EQ(kGround.GetFloat(0), 2.5f);
    EXPECT_TRUE(std::isnan(kGround.GetFloat(1)));
    // Parameters are raw 32-bit words: 4294967295 has all bits set and so reads back as -1, the
    // same value that a written -1 gives in the next order.
    EXPECT_EQ(kGround.GetInt(2), -1);
    EXPECT_EQ(kScript.m_vkOrders[2].m_kCommand.m_kCommand.GetInt(0), -1);
    EXPECT_EQ(kScript.m_vkOrders[2].m_kCommand.m_kCommand.GetInt(4), 5);
}

// Everything after "level" is kept as words for the level command. The lines are written with turn
// 300 before turn 20 to show that the list is sorted while parsing.
TEST(MatchScript, ALevelLineGivesItsWordsInTurnOrder)
{
    CMatchScript kScript;
    std::string strError;
    ASSERT_TRUE(kScript.Parse("300 level WIN\n20 level SETDATA Keys=3 Gold=2\n5 0 stop\n", strError)) << strError;
    // Only the stop line is an order; the level lines do not appear in this list.
    EXPECT_EQ(kScript.m_vkOrders.size(), 1u);
    ASSERT_EQ(kScript.m_vkLevelCommands.size(), 2u);
    EXPECT_EQ(kScript.m_vkLevelCommands[0].m_uiTurn, 20u);
    // The words are split at spaces only, so "Keys=3" stays one word, in the form RunLevelCommand
    // takes for SETDATA.
    EXPECT_EQ(kScript.m_vkLevelCommands[0].m_vstrWords, (std::vector<std::string>{"SETDATA", "Keys=3", "Gold=2"}));
    EXPECT_EQ(kScript.m_vkLevelCommands[1].m_uiTurn, 300u);
    EXPECT_EQ(kScript.m_vkLevelCommands[1].m_vstrWords, (std::vector<std::string>{"WIN"}));
}

// A monster line places a monster of a name at a point, in turn order.
TEST(MatchScript, AMonsterLineGivesItsNameAndPointInTurnOrder)
{
    CMatchScript kScript;
    std::string strError;
    ASSERT_TRUE(kScript.Parse("40 monster Gunter_Wizard 5 9.5\n2 monster Gunter_Melee -1 4\n", strError)) << strError;
    ASSERT_EQ(kScript.m_vkMonsters.size(), 2u);
    EXPECT_EQ(kScript.m_vkMonsters[0].m_uiTurn, 2u);
    EXPECT_EQ(kScript.m_vkMonsters[0].m_strName, "Gunter_Melee");
    // Whole numbers and negative ones are accepted as coordinates: "-1 4" gives the point (-1, 4).
    EXPECT_EQ(kScript.m_vkMonsters[0].m_fX, -1.0f);
    EXPECT_EQ(kScript.m_vkMonsters[0].m_fY, 4.0f);
    EXPECT_EQ(kScript.m_vkMonsters[1].m_uiTurn, 40u);
    EXPECT_EQ(kScript.m_vkMonsters[1].m_strName, "Gunter_Wizard");
    EXPECT_EQ(kScript.m_vkMonsters[1].m_fY, 9.5f);
}

// A player line gives a lobby player of the launch; the local player 0 is a
// Wizard of team 1 unless a line says otherwise; every one carries the items.
TEST(MatchScript, PlayerLinesGiveTheLaunchItsTestPlayers)
{
    CMatchScript kScript;
    std::string strError;
    ASSERT_TRUE(kScript.Parse("player 3 Thief 2\nplayer 0 Executioner 0\n2 3 stop\n", strError)) << strError;
    ASSERT_EQ(kScript.m_vkPlayers.size(), 2u);
    const Thalk::NetPlayerMap mapPlayers = Thalk::CMatchTestRun::MakeDirectLaunchPlayers(kScript.m_vkPlayers);
    // The script names player 0 itself, so the launch has two players and no extra default one.
    // The map is keyed by player id, so the order of the lines does not matter to the lookups
    // below.
    ASSERT_EQ(mapPlayers.size(), 2u);
    EXPECT_EQ(mapPlayers.at(0).m_sHeroType, "Executioner");
    EXPECT_EQ(mapPlayers.at(0).m_uiTeam, 0u);
    EXPECT_EQ(mapPlayers.at(3).m_sHeroType, "Thief");
    EXPECT_EQ(mapPlayers.at(3).m_uiTeam, 2u);
    // The hero id is not the player id: player 3 gets hero 4 here.
    EXPECT_EQ(mapPlayers.at(3).m_uiHeroId, 4u);
    EXPECT_EQ(mapPlayers.at(3).m_Inventory.m_akSlots[0].m_uiItemId,
              static_cast<std::uint32_t>(Thalk::ITEM_ID_LIFE_ELIXIR));
    // An empty list still gives a launch one player, the local one with its defaults.
    const Thalk::NetPlayerMap mapAlone =
        Thalk::CMatchTestRun::MakeDirectLaunchPlayers(std::vector<CMatchScript::CTestPlayer>());
    ASSERT_EQ(mapAlone.size(), 1u);
    EXPECT_EQ(mapAlone.at(0).m_sHeroType, "Wizard");
    EXPECT_EQ(mapAlone.at(0).m_uiTeam, 1u);
    // The refusals cover missing words, ids on both sides of 0 to 255, a negative or fractional
    // team, an id that is no number, and a bare word after the team.
    for (const char* szLine : {"player", "player 1 Thief", "player 256 Thief 1", "player -1 Thief 1",
                               "player 1 Thief -1", "player 1 Thief 1 2", "player 1 Thief 1.5", "player x Thief 1"})
        EXPECT_FALSE(kScript.Parse(szLine, strError)) << szLine;
}

// The words after a player's team are its look, written as the customisation
// text a lobby record carries; words that could not be a part are refused.
TEST(MatchScript, APlayerLineMayGiveItsHerosLook)
{
    CMatchScript kScript;
    std::string strError;
    ASSERT_TRUE(kScript.Parse("player 1 Wizard 1 Hat=1 Belt=01 weapon=1\nplayer 2 Thief 2\n", strError)) << strError;
    ASSERT_EQ(kScript.m_vkPlayers.size(), 2u);
    // The weapon is written first and in its own element although its word came last. Numbers are
    // parsed and written again, so "Belt=01" gives index 1.
    EXPECT_EQ(kScript.m_vkPlayers[0].m_strLook,
              "<custom><weapon>1</weapon><part name=\"Hat\" index=\"1\"/><part name=\"Belt\" index=\"1\"/></custom>");
    // A player without look words gets an empty text, not an empty custom element.
    EXPECT_EQ(kScript.m_vkPlayers[1].m_strLook, "");
    const Thalk::NetPlayerMap mapPlayers = Thalk::CMatchTestRun::MakeDirectLaunchPlayers(kScript.m_vkPlayers);
    EXPECT_EQ(mapPlayers.at(1).m_sHeroCustom, kScript.m_vkPlayers[0].m_strLook);
    EXPECT_EQ(mapPlayers.at(2).m_sHeroCustom, "");
    // A name word names the player; without one he is "Player" + id.
    ASSERT_TRUE(kScript.Parse("player 1 Wizard 1 name=Ann-Marie_de_la_Tour Hat=1\nplayer 2 Thief 2\n", strError))
        << strError;
    EXPECT_EQ(kScript.m_vkPlayers[0].m_strName, "Ann-Marie_de_la_Tour");
    const Thalk::NetPlayerMap mapNamed = Thalk::CMatchTestRun::MakeDirectLaunchPlayers(kScript.m_vkPlayers);
    EXPECT_EQ(mapNamed.at(1).m_sPlayerName, "Ann-Marie_de_la_Tour");
    EXPECT_EQ(mapNamed.at(2).m_sPlayerName, "Player2");
    // The script names only players 1 and 2, yet player 0 is in the map: the launch adds the local
    // player when no line gives him.
    EXPECT_EQ(mapNamed.at(0).m_sPlayerName, "Player0");
    // A name may be neither empty nor as long as 201 characters.
    EXPECT_FALSE(kScript.Parse("player 1 Thief 1 name=", strError));
    EXPECT_FALSE(kScript.Parse("player 1 Thief 1 name=" + std::string(201, 'a'), strError));
    // A look word needs a part name, "=" and a whole number that is not negative. Names with a
    // slash or a quote are refused too; a quote would end the name attribute in the customisation
    // text.
    for (const char* szLine :
         {"player 1 Thief 1 Hood", "player 1 Thief 1 Hood=x", "player 1 Thief 1 Hood=-1", "player 1 Thief 1 ../Hood=1",
          "player 1 Thief 1 =1", "player 1 Thief 1 a\"b=1", "player 1 Thief 1 Hood=1.5"})
        EXPECT_FALSE(kScript.Parse(szLine, strError)) << szLine;
}

// A screenshot line has a turn but no player, and a word after it makes the line invalid.
TEST(MatchScript, AScreenshotLineGivesItsTurnInTurnOrder)
{
    CMatchScript kScript;
    std::string strError;
    ASSERT_TRUE(kScript.Parse("40 screenshot\n12 screenshot\n", strError)) << strError;
    EXPECT_EQ(kScript.m_vuiScreenshotTurns, (std::vector<std::uint32_t>{12, 40}));
    EXPECT_TRUE(kScript.m_vkOrders.empty());
    EXPECT_FALSE(kScript.Parse("40 screenshot now", strError));
}

// A ping line: the player's process sends it as its map would, with any
// floats (a forged one too), in turn order; it is no order of a turn.
TEST(MatchScript, APingLineGivesItsPlayerPointAndKindInTurnOrder)
{
    CMatchScript kScript;
    std::string strError;
    ASSERT_TRUE(kScript.Parse("90 3 ping 0.25 0.75 1\n40 1 ping nan 0.5 0\n41 2 ping 0.5 -3 255\n", strError))
        << strError;
    // Pings have their own list, so a script made only of pings leaves the orders empty.
    EXPECT_TRUE(kScript.m_vkOrders.empty());
    ASSERT_EQ(kScript.m_vkPings.size(), 3u);
    EXPECT_EQ(kScript.m_vkPings[0].m_uiTurn, 40u);
    EXPECT_EQ(kScript.m_vkPings[0].m_uiPlayer, 1u);
    EXPECT_TRUE(std::isnan(kScript.m_vkPings[0].m_fX)) << "left to the receivers to drop";
    // The kind must fit in a byte: 255 is accepted here, while 256 is among the refused lines
    // below. The point has no such range, so -3 is kept as written.
    EXPECT_EQ(kScript.m_vkPings[1].m_uiKind, 255u);
    EXPECT_EQ(kScript.m_vkPings[1].m_fY, -3.0f);
    EXPECT_EQ(kScript.m_vkPings[2].m_uiPlayer, 3u);
    EXPECT_EQ(kScript.m_vkPings[2].m_fX, 0.25f);
    EXPECT_EQ(kScript.m_vkPings[2].m_fY, 0.75f);
    EXPECT_EQ(kScript.m_vkPings[2].m_uiKind, 1u);
}

// An input line: the event of the scripted devices as their file writes it,
// for the player's own process, in turn order; it is no order of a turn.
TEST(MatchScript, AnInputLineGivesItsPlayerTheEventInTurnOrder)
{
    CMatchScript kScript;
    std::string strError;
    ASSERT_TRUE(kScript.Parse("90 3 input 2 MouseButton 0 1\n40 1 input 1 KeyDown 0x1D\n", strError)) << strError;
    EXPECT_TRUE(kScript.m_vkOrders.empty());
    ASSERT_EQ(kScript.m_vkInputs.size(), 2u);
    EXPECT_EQ(kScript.m_vkInputs[0].m_uiTurn, 40u);
    EXPECT_EQ(kScript.m_vkInputs[0].m_uiPlayer, 1u);
    // The event is the rest of the line after "input", including the space before its first
    // number, so the expected text starts with a space.
    EXPECT_EQ(kScript.m_vkInputs[0].m_strEvent, " 1 KeyDown 0x1D");
    EXPECT_EQ(kScript.m_vkInputs[1].m_uiPlayer, 3u);
    EXPECT_EQ(kScript.m_vkInputs[1].m_strEvent, " 2 MouseButton 0 1");
}

// Each line breaks one rule, such as a missing or extra word, a wrong number or an unknown verb.
// Several sit just past a limit: player 256, 11 matches where 10 are accepted above, six
// parameters for five places, 4294967296, which is one more than 32 bits hold, and -2147483649,
// one below the smallest signed value. A monster's point must be finite, although goto and ping
// accept nan.
TEST(MatchScript, RefusesALineThatIsNotAnOrder)
{
    for (const char* szLine : {"x 0 stop",
                               "-1 0 stop",
                               "2 -1 stop",
                               "2 0 walk",
                               "2 0 goto 1",
                               "2 0 goto 1 2 3",
                               "2 0 goto 1x 2",
                               "2 0 stop now",
                               "2 quit now",
                               "2 end now",
                               "matches",
                               "matches 0",
                               "matches 11",
                               "matches 2 3",
                               "matches x",
                               "matches -1",
                               "99999999999 0 stop",
                               "2",
                               "2 256 stop",
                               "2 0 order",
                               "2 0 order x",
                               "2 0 order 6 1 2 3 4 5 6",
                               "2 0 order 6 4294967296",
                               "2 0 order 6 1.5",
                               "2 0 order 7 f:",
                               "2 0 order 7 f:1x",
                               "2 0 order 3 -2147483649",
                               "2 level",
                               "2 monster",
                               "2 monster Gunter_Melee 1",
                               "2 monster Gunter_Melee 1 2 3",
                               "2 monster Gunter_Melee x 2",
                               "2 monster Gunter_Melee nan 2",
                               "2 monster Gunter_Melee 1 inf",
                               "2 1 ping",
                               "2 1 ping 0.5 0.5",
                               "2 1 ping 0.5 0.5 256",
                               "2 1 ping 0.5 0.5 -1",
                               "2 1 ping 0.5 y 1",
                               "2 1 ping 0.5 0.5 1 2",
                               "2 1 input",
                               "2 1 input 3",
                               "2 1 input 3 Jump 1",
                               "2 1 input 3 KeyDown",
                               "2 1 input 3 MouseButton 0 1 2",
                               "2 1 input x KeyUp 1"})
    {
        // A new script for each case keeps one refused line from affecting the next.
        CMatchScript kScript;
        std::string strError;
        EXPECT_FALSE(kScript.Parse(std::string("1 0 stop\n") + szLine + "\n", strError)) << szLine;
        EXPECT_EQ(strError, std::string("line 2: ") + szLine);
    }
}

TEST(MatchScript, RefusesAFileLargerThanAScriptMayBe)
{
    const ::Test::CTempDir kDir;
    CMatchScript kScript;
    std::string strError;
    // A file that does not exist makes Load return false as well.
    EXPECT_FALSE(kScript.Load((kDir / "none.txt").string(), strError));
    // The text is a single line of "#", which would parse as a comment, so its size, one byte over
    // the limit, is the only reason for refusal.
    const auto path = kDir.WriteFile("big.txt", std::string(CMatchScript::MAX_BYTES + 1, '#'));
    EXPECT_FALSE(kScript.Load(path.string(), strError));
    // The word "larger" in the error shows that the size check refused the file, rather than a
    // failure to open it.
    EXPECT_NE(strError.find("larger"), std::string::npos);
    const auto small = kDir.WriteFile("small.txt", "5 1 goto 3 4\n");
    // The same script object loads a good file after two failures, so a refused load does not
    // block later ones.
    EXPECT_TRUE(kScript.Load(small.string(), strError));
    EXPECT_EQ(kScript.m_vkOrders.size(), 1u);
}
} // namespace
