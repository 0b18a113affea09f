/*
 * Checks how game play parameters load from the shipped file and from small documents built here.
 * The string constants below are the parts of such a document: the lists of choices, the defaults
 * and the constants. Each test joins them, leaving out what it wants missing, and loads the result
 * into a fresh object. The tests then compare the default block, the current block and the lists,
 * also after a load that failed part way.
 */
#include "Thalk/GamePlayParameters/GamePlayParameters.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
using Thalk::CGamePlayParameters;

// Puts the body under the root element and hands the parsed tree to the caller, who owns it.
std::unique_ptr<Sdk::CDataTree> Document(const std::string& strBody)
{
    return std::unique_ptr<Sdk::CDataTree>(Sdk::CDataTreeFile::GetInstance().LoadFromString(
        nullptr, "<GamePlayParameters>" + strBody + "</GamePlayParameters>", false, false));
}

// RoundsMaxDuration has no values on purpose, and the names mix upper and lower case. BriefingTime
// must stay last, because a test below cuts the string from there to its end.
const std::string LISTS = "<PlayersNumberMax><Value>2</Value></PlayersNumberMax><RoundsNumber><Value>1</Value>"
                          "</RoundsNumber><RoundsMaxDuration/><RespawnTime><Value>5</Value></RespawnTime>"
                          "<CreateGameType><Value>teamcontest</Value><Value>Ladder</Value></CreateGameType>"
                          "<MonsterLevel><Value>Easy</Value></MonsterLevel>"
                          "<GameMode><Value>timetrial</Value><Value>Deathmatch</Value></GameMode>"
                          "<BriefingTime><Value>0</Value></BriefingTime>";
// Neither DefaultCaseRespawn nor DefaultRestricted is here. The second test appends both, the
// third loads without them.
const std::string DEFAULTS_BUT_CASE_RESPAWN =
    "<DefaultFirstTeamRespawnTime>7.5</DefaultFirstTeamRespawnTime><DefaultSecondRespawnTime>3</"
    "DefaultSecondRespawnTime>"
    "<DefaultHeroesCanRest>0</DefaultHeroesCanRest><DefaultPlayersNumberMax>4</DefaultPlayersNumberMax>"
    "<DefaultRoundsNumber>3</DefaultRoundsNumber><DefaultRoundsRoundsMaxDuration>30</DefaultRoundsRoundsMaxDuration>"
    "<DefaultMonsterLevel>Hard</DefaultMonsterLevel><DefaultRandomEventEnable>1</DefaultRandomEventEnable>"
    "<DefaultGameMode>CaptureTheTreasure</DefaultGameMode><DefaultBriefingTime>10</DefaultBriefingTime>"
    "<DefaultCreateGameType>Contest</DefaultCreateGameType>";
// Five different values, so a constant stored in the wrong field shows up.
const std::string CONSTANTS = "<LoveBonus>1</LoveBonus><MaxStockableLove>2</MaxStockableLove>"
                              "<LoveCoeffGain>3</LoveCoeffGain><TreasureSpeedReduction>4</TreasureSpeedReduction>"
                              "<LowLifeIndicator>5</LowLifeIndicator>";

TEST(GamePlayParameters, TheShippedFileLoadsItsDefaultsIntoBothBlocks)
{
    CGamePlayParameters params;
    ASSERT_TRUE(params.Load());
    // Read through a const reference, so both addresses have the one type that the braced list
    // below needs.
    const CGamePlayParameters& kParams = params;
    for (const CGamePlayParameters::CSettings* pBlock : {&kParams.GetDefault(), &kParams.GetCurrent()})
    {
        EXPECT_EQ(pBlock->m_iPlayersNumberMax, 8);
        EXPECT_EQ(pBlock->m_iRoundsNumber, 2);
        EXPECT_FLOAT_EQ(pBlock->m_fRoundsMaxDuration, 0.0f) << "read from the doubled-word element";
        EXPECT_EQ(pBlock->m_strMonsterLevel, "Normal");
        EXPECT_EQ(pBlock->m_iGameMode, 0);
        EXPECT_FLOAT_EQ(pBlock->m_fBriefingTime, 20.0f);
        EXPECT_EQ(pBlock->m_iCreateGameType, 0);
        EXPECT_FALSE(pBlock->m_bRestricted) << "False does not begin with a non-zero number";
        EXPECT_TRUE(pBlock->m_bHeroesCanRest);
    }
    EXPECT_EQ(params.GetRoundsMaxDurations(), (std::vector<float>{0, 10, 15, 30})) << "the first list only";
    EXPECT_EQ(params.GetPlayersNumbersMax(), (std::vector<std::int32_t>{2, 4, 6, 8, 10}));
    EXPECT_EQ(params.GetMonsterLevels(), (std::vector<std::string>{"Easy", "Normal", "Hard"}));
    EXPECT_EQ(params.GetGameModes(), (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_FLOAT_EQ(params.GetLowLifeIndicator(), 40.0f);
    EXPECT_FLOAT_EQ(params.GetLoveBonus(), 15.0f);

    // Changes the current block alone. The create-game values then overwrite it: the 10 arrives as
    // the player maximum and the 600 as the round duration. The reset must bring back 2 rounds and
    // 8 players from the default block.
    params.GetCurrent().m_iRoundsNumber = 5;
    params.CopyFromCreateGameInfo({10, 4, 3, 600});
    EXPECT_EQ(params.GetCurrent().m_iPlayersNumberMax, 10);
    EXPECT_FLOAT_EQ(params.GetCurrent().m_fRoundsMaxDuration, 600.0f);
    params.ResetToDefaults();
    EXPECT_EQ(params.GetCurrent().m_iRoundsNumber, 2);
    EXPECT_EQ(params.GetCurrent().m_iPlayersNumberMax, 8);
}

TEST(GamePlayParameters, NamesParseWithoutRegardToCaseAndUnknownOnesGiveTheLastValue)
{
    CGamePlayParameters params;
    const auto pDocument = Document(LISTS + DEFAULTS_BUT_CASE_RESPAWN + "<DefaultCaseRespawn>1</DefaultCaseRespawn>" +
                                    "<DefaultRestricted>1</DefaultRestricted>" + CONSTANTS);
    ASSERT_TRUE(params.LoadFrom(*pDocument));
    // The numbers follow the order in the document: timetrial gives 2 and Deathmatch gives 3,
    // whatever their case.
    EXPECT_EQ(params.GetGameModes(), (std::vector<std::int32_t>{2, 3}));
    // teamcontest gives 3. Ladder gives 4, the same number that a null name gives below.
    EXPECT_EQ(params.GetCreateGameTypes(), (std::vector<std::int32_t>{3, 4}));
    EXPECT_TRUE(params.GetRoundsMaxDurations().empty()) << "a list without values is empty, not missing";
    EXPECT_TRUE(params.GetDefault().m_bRestricted);
    EXPECT_EQ(params.GetDefault().m_iCreateGameType, 1);
    EXPECT_FLOAT_EQ(params.GetTreasureSpeedReduction(), 4.0f);
    EXPECT_EQ(Thalk::ParseGameKind(nullptr), 4);
    EXPECT_EQ(Thalk::ParseGameKind("TEAMFREE"), 2);
}

TEST(GamePlayParameters, AMissingElementFailsTheLoadWhereItStands)
{
    {
        CGamePlayParameters params;
        std::string strLists = LISTS;
        // Erasing without a length removes everything from the tag to the end, which is exactly
        // the BriefingTime list.
        strLists.erase(strLists.find("<BriefingTime>"));
        const auto pDocument = Document(strLists + DEFAULTS_BUT_CASE_RESPAWN + CONSTANTS);
        EXPECT_FALSE(params.LoadFrom(*pDocument));
        // The document asks for 4, so 8 is the value the object had before loading. The lists are
        // read first, and a missing one stops the load before the defaults.
        EXPECT_EQ(params.GetDefault().m_iPlayersNumberMax, 8) << "no default was read";
        EXPECT_EQ(params.GetGameModes().size(), 2u) << "the lists before it were";
    }
    {
        CGamePlayParameters params;
        const auto pDocument = Document(LISTS + DEFAULTS_BUT_CASE_RESPAWN + CONSTANTS);
        EXPECT_FALSE(params.LoadFrom(*pDocument));
        // Here the lists are complete and a default is missing. The load still fails, but only
        // after storing the other defaults, so 4 replaces the initial 8.
        EXPECT_EQ(params.GetDefault().m_iPlayersNumberMax, 4) << "every other default is stored";
        // The current block has received the defaults as well, although the load reports failure.
        EXPECT_EQ(params.GetCurrent().m_strMonsterLevel, "Hard");
        EXPECT_FLOAT_EQ(params.GetLoveBonus(), 0.0f) << "the constants are not read";
    }
}
} // namespace
