/*
 * Checks the match HUD at two levels. The first tests call its clock, text, colour, width and
 * stacking functions directly and compare them with tables of cases, needing no GUI at all. The
 * fixture-based tests start a GUI, call Init on a HUD to load the layout, drive it through the
 * calls a match makes, and read the resulting CEGUI windows back by name. Several put the HUD in
 * an inner scope, because its destruction releases its windows and what remains is checked
 * afterwards. Tests that fire button events also set the shared current GUI system pointer first
 * and clear it at the end.
 */
#include "Thalk/Gui/Match/GuiMatch.h"

#include "HudTestHost.h"
#include "Sdk/GUI/GuiText.h"
#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Gui/GameGuiFixture.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/GuiSystem.h"
#include "Thalk/Gui/Match/GuiChestGauge.h"
#include "Thalk/Gui/Match/GuiDamage.h"
#include "Thalk/Gui/Match/GuiLifeBar.h"
#include "Thalk/Gui/Match/GuiMessageList.h"
#include "Thalk/Gui/Match/GuiMiniMap.h"
#include "Thalk/Gui/Match/GuiSoundButton.h"
#include "Thalk/Gui/Match/GuiTitlePopUp.h"
#include "Thalk/Gui/Match/GuiValueBar.h"

#include <CEGUI/CEGUI.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

namespace
{
using Thalk::CGuiDamage;
using Thalk::CGuiLifeBar;
using Thalk::CGuiMatch;
using Thalk::CGuiMatchMessageList;
using Thalk::CGuiMatchTitlePopUp;

// ---- Clock and scores, without windows ----

struct ClockCase
{
    // Milliseconds passed to UpdateClock, one entry per call, in order.
    std::vector<std::uint32_t> vuiFrames;
    std::int32_t aiDigits[4]; // minutes tens, minutes units, seconds tens, seconds units
};

// The clock adds up frame times and ticks when the sum reaches 1000, then starts again from zero
// instead of keeping the excess. With frames of 400 the sums are 400, 800 and 1200, so the third
// call ticks and 200 ms are lost.
TEST(GuiMatchClock, AdvancesOneSecondPerFullThousandMillisecondsDroppingTheRest)
{
    const ClockCase akCases[] = {
        {{400, 400}, {0, 0, 0, 0}},
        {{400, 400, 400}, {0, 0, 0, 1}},
        // The 200 ms above 1000 are dropped: the next tick needs 1000 more.
        {{400, 400, 400, 800}, {0, 0, 0, 1}},
        {{400, 400, 400, 1000}, {0, 0, 0, 2}},
        {{1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000}, {0, 0, 1, 0}},
    };
    for (const ClockCase& kCase : akCases)
    {
        // A new HUD for each case, since both the digits and the partly filled second carry over
        // between calls.
        CGuiMatch kHud;
        for (std::uint32_t uiMs : kCase.vuiFrames)
            kHud.UpdateClock(uiMs);
        EXPECT_EQ(kHud.GetClockMinutesTens(), kCase.aiDigits[0]);
        EXPECT_EQ(kHud.GetClockMinutesUnits(), kCase.aiDigits[1]);
        EXPECT_EQ(kHud.GetClockSecondsTens(), kCase.aiDigits[2]);
        EXPECT_EQ(kHud.GetClockSecondsUnits(), kCase.aiDigits[3]);
    }
}

// Counts real ticks up to the wrap: 599 give 09:59, one more 10:00, another 2399 make 2999 in all,
// which is 49:59, and 600 more make 3599, which is 59:59. The next tick goes back to zero, as
// there is no hours digit.
TEST(GuiMatchClock, CarriesIntoTheMinutesAndWrapsAfterFiftyNineFiftyNine)
{
    CGuiMatch kHud;
    for (int i = 0; i < 599; ++i)
        kHud.UpdateClock(1000);
    EXPECT_EQ(kHud.GetElapsedText(false), "09:59");
    kHud.UpdateClock(1000);
    EXPECT_EQ(kHud.GetElapsedText(false), "10:00");
    for (int i = 0; i < 3000 - 600 - 1; ++i)
        kHud.UpdateClock(1000);
    EXPECT_EQ(kHud.GetElapsedText(false), "49:59");
    for (int i = 0; i < 600; ++i)
        kHud.UpdateClock(1000);
    EXPECT_EQ(kHud.GetElapsedText(false), "59:59");
    kHud.UpdateClock(1000);
    EXPECT_EQ(kHud.GetElapsedText(false), "00:00");
}

// The separator alternates between a space and a colon at each tick, starting with a space, so odd
// seconds show the colon here. Tests that compare whole times use GetElapsedText, whose colon does
// not blink.
TEST(GuiMatchClock, TheColonBlinksAtEachTick)
{
    CGuiMatch kHud;
    EXPECT_EQ(kHud.GetClockText(), "00 00");
    kHud.UpdateClock(1000);
    EXPECT_EQ(kHud.GetClockText(), "00:01");
    kHud.UpdateClock(1000);
    EXPECT_EQ(kHud.GetClockText(), "00 02");
}

TEST(GuiMatchClock, BriefingTimesAreWholeMinutesAndSeconds)
{
    // The fraction is cut, not rounded: 125.7 becomes 125 seconds, so 02:05, and 59.99 stays at
    // 00:59. Minutes are not wrapped at an hour, so 6000 seconds read 100:00. Negative, NaN and
    // infinite times all read 00:00.
    const std::pair<float, const char*> akCases[] = {{125.7f, "02:05"},   {0.0f, "00:00"},  {59.99f, "00:59"},
                                                     {6000.0f, "100:00"}, {-3.0f, "00:00"}, {NAN, "00:00"},
                                                     {INFINITY, "00:00"}};
    for (const auto& [fSeconds, szText] : akCases)
        EXPECT_EQ(CGuiMatch::FormatBriefingTime(fSeconds), szText) << fSeconds;
    CGuiMatch kHud;
    kHud.SetBriefingTime(125.7f);
    // The true argument selects the briefing time, shown with a leading minus as a countdown;
    // false gives the match clock.
    EXPECT_EQ(kHud.GetElapsedText(true), "-02:05");
}

// ---- Kill feed keys ----

TEST(GuiMatchKillFeed, TheKillStreakPicksTheKeyAndSixOrMoreSayMegaKill)
{
    // The streak arrives as a float and its fraction is ignored, so 1.9 still counts as one kill.
    // Everything from 5 upwards shares one key, and NaN falls back to the single kill, so the
    // caller always gets a usable key for these inputs.
    const std::pair<float, const char*> akCases[] = {{1.0f, "OneKill"},    {1.9f, "OneKill"},   {2.0f, "DoubleKill"},
                                                     {3.0f, "TripleKill"}, {4.0f, "QuadKill"},  {5.0f, "MegaKill"},
                                                     {6.0f, "MegaKill"},   {40.0f, "MegaKill"}, {NAN, "OneKill"}};
    for (const auto& [fStreak, szKey] : akCases)
        EXPECT_STREQ(CGuiMatch::GetStreakKey(fStreak), szKey) << fStreak;
}

// Streaks of 3 and 4 must match exactly, so 3.5 gives no key, while 5 and the larger 9 share the
// last one. A null result means there is no extra line, so callers must test it before using it as
// a string.
TEST(GuiMatchKillFeed, ADeathStreakOfThreeOrMoreGivesItsOwnLine)
{
    const std::pair<float, const char*> akCases[] = {{1.0f, nullptr},   {2.0f, nullptr},        {3.0f, "Suxxor3"},
                                                     {4.0f, "Suxxor4"}, {5.0f, "SuxxorMaster"}, {9.0f, "SuxxorMaster"},
                                                     {3.5f, nullptr}};
    for (const auto& [fStreak, szKey] : akCases)
    {
        // Null is checked apart because a string comparison cannot tell the reader that no key was
        // expected.
        const char* szGot = CGuiMatch::GetDeathStreakKey(fStreak);
        if (szKey == nullptr)
            EXPECT_EQ(szGot, nullptr) << fStreak;
        else
            EXPECT_STREQ(szGot, szKey) << fStreak;
    }
}

// TeamName wraps the name in a colour run chosen by team: 1 has its own colour, and 7 gets the
// same one as 2. The name is escaped before it is wrapped, so markup typed by a player stays plain
// text.
TEST(GuiMatchKillFeed, NamesShowAsTypedInsideTheTeamColour)
{
    EXPECT_EQ(CGuiMatch::TeamName(1, "Ann"), "#color#3366FFFFAnn#/color#");
    EXPECT_EQ(CGuiMatch::TeamName(2, "Bob"), "#color#FF0000FFBob#/color#");
    EXPECT_EQ(CGuiMatch::TeamName(7, "Bob"), "#color#FF0000FFBob#/color#");
    // A name carrying markup cannot open a colour run of its own.
    const std::string strHostile = CGuiMatch::TeamName(1, "#color#00FF00FFX#/color#");
    // Undoing the escape gives back the typed name inside the team's run, so nothing is lost from
    // it. The next check shows that the displayed text is that of the escaped name alone, without
    // any effect from its tags.
    EXPECT_EQ(Sdk::UnescapeGuiMarkup(strHostile), "#color#3366FFFF#color#00FF00FFX#/color##/color#");
    EXPECT_EQ(Sdk::GetGuiShownText(strHostile), Sdk::GetGuiShownText(Sdk::EscapeGuiMarkup("#color#00FF00FFX#/color#")));
}

// ---- Damage markers ----

struct DamageCase
{
    // Selects the colour and the style of the number; the last two integers of Describe then
    // adjust the look and may add a second line.
    std::int32_t iColourKind;
    // A positive value is a loss and shows a minus; a negative one is a gain and shows a plus.
    float fValue;
    std::int32_t iKind;
    std::int32_t iSource;
    const char* szText;
    const char* szColour;
    // Picture name of the heart, or empty when the marker has none.
    const char* szHeart;
    // Whether a second line is expected, either as a label key or as a repeat of the main text.
    bool bSecond;
};

// Describe turns the four inputs into a look without making any window, so the whole mapping can
// be checked as a table. The window tests below call it again to work out what each marker should
// show.
TEST(GuiMatchDamage, EachMarkerShowsItsNumberInItsColour)
{
    // Values are cut towards zero: 25.7 shows -25 and -12.9 shows +12. Zero counts as a loss and
    // shows -0. Colour kind 3 drops the sign from the text and tells it by the heart instead: 2
    // and -2 both read 2, with HeartTeam1 and HeartTeam2.
    const DamageCase akCases[] = {
        {2, 25.7f, 0, 4, "-25", "FFe50100", "", false},         {2, -12.9f, 0, 4, "+12", "FF27eb01", "", false},
        {2, 0.0f, 0, 4, "-0", "FFe50100", "", false},           {3, 2.0f, 0, 4, "2", "FFffffff", "HeartTeam1", false},
        {3, -2.0f, 0, 4, "2", "FFffffff", "HeartTeam2", false}, {1, -30.0f, 0, 0, "+30", "FFac00cb", "", true},
        {1, 8.0f, 0, 4, "-8", "FFac00cb", "", false},           {2, 40.0f, 1, 4, "-40", "FFffc615", "", false},
        {0, 3.0f, 0, 4, "-3", "FFFFFFFF", "", false},
    };
    for (const DamageCase& kCase : akCases)
    {
        const CGuiDamage::CLook kLook =
            CGuiDamage::Describe(kCase.iColourKind, kCase.fValue, kCase.iKind, kCase.iSource);
        EXPECT_EQ(kLook.m_strText, kCase.szText) << kCase.fValue;
        EXPECT_EQ(kLook.m_strColour, kCase.szColour) << kCase.fValue;
        EXPECT_EQ(kLook.m_strHeart, kCase.szHeart) << kCase.fValue;
        // A second line can come from either of two fields, so both are tested: a label key to
        // look up, or the flag that says to repeat the main text.
        EXPECT_EQ(!kLook.m_strSecondLabel.empty() || kLook.m_bSecondIsText, kCase.bSecond) << kCase.fValue;
    }
    EXPECT_TRUE(CGuiDamage::Describe(2, 10.0f, CGuiDamage::KIND_FUMBLE, 4).m_bFumble);
    EXPECT_EQ(CGuiDamage::Describe(1, -30.0f, 0, 0).m_strSecondLabel, "POTION_CLASSIC");
    // A gain from an elixir shows the same text in both lines.
    EXPECT_TRUE(CGuiDamage::Describe(2, -5.0f, 0, 3).m_bSecondIsText);
    // The source can change the font as well as the second line.
    EXPECT_EQ(CGuiDamage::Describe(2, 5.0f, 0, 2).m_strFont, "Qlassik_TB-6-Border");
    // A huge value shows a bounded number, never an undefined conversion.
    EXPECT_EQ(CGuiDamage::Describe(2, 1.0e30f, 0, 4).m_strText, "-2000000000");
}

// ---- Life bars ----

TEST(GuiMatchLifeBar, RowsAreScaledToTheMaximumLife)
{
    // A row holds 240 life and the second row is filled first. A maximum of 80 takes 80 / 240, a
    // third of row two; 360 fills it and leaves 120 / 240, half of row one; 480 fills both.
    struct Case
    {
        float fMax;
        float fOne;
        float fTwo;
    };
    const Case akCases[] = {{80.0f, 0.0f, 1.0f / 3.0f},
                            {120.0f, 0.0f, 0.5f},
                            {240.0f, 0.0f, 1.0f},
                            {360.0f, 0.5f, 1.0f},
                            {480.0f, 1.0f, 1.0f}};
    for (const Case& kCase : akCases)
    {
        // Both widths are fractions of a full row, not pixels.
        const CGuiLifeBar::CWidths kWidths = CGuiLifeBar::GetWidths(kCase.fMax, 0.0f);
        EXPECT_TRUE(kWidths.m_bChanged);
        EXPECT_FLOAT_EQ(kWidths.m_fOne, kCase.fOne) << kCase.fMax;
        EXPECT_FLOAT_EQ(kWidths.m_fTwo, kCase.fTwo) << kCase.fMax;
    }
    // A maximum of zero or NaN reports no change, so a caller that tests the flag keeps the widths
    // it has instead of using a meaningless result.
    EXPECT_FALSE(CGuiLifeBar::GetWidths(0.0f, 0.3f).m_bChanged);
    EXPECT_FALSE(CGuiLifeBar::GetWidths(NAN, 0.3f).m_bChanged);
}

// GetFill takes life as a fraction of the maximum and splits it over the rows. At 300 of 360, row
// two takes 240 and is full, and the other 60 are half of the 120 that row one can hold. At 180 of
// 360, row one is hidden and row two is 180 / 240, so 0.75.
TEST(GuiMatchLifeBar, FillShowsTheSecondRowOnlyAboveOneRowOfLife)
{
    const CGuiLifeBar::CFill kHigh = CGuiLifeBar::GetFill(300.0f / 360.0f, 360.0f);
    EXPECT_TRUE(kHigh.m_bOneShown);
    EXPECT_NEAR(kHigh.m_fOne, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(kHigh.m_fTwo, 1.0f);
    const CGuiLifeBar::CFill kLow = CGuiLifeBar::GetFill(0.5f, 360.0f);
    EXPECT_FALSE(kLow.m_bOneShown);
    EXPECT_NEAR(kLow.m_fTwo, 0.75f, 1e-5f);
    // Without a usable maximum or fraction the bar is not shown at all, which avoids a division by
    // zero and a NaN reaching the window sizes.
    EXPECT_FALSE(CGuiLifeBar::GetFill(0.5f, 0.0f).m_bShown);
    EXPECT_FALSE(CGuiLifeBar::GetFill(NAN, 100.0f).m_bShown);
}

TEST(GuiMatchLifeBar, LowLifeTurnsFromGreenToRedWithComponentsClamped)
{
    // Below the indicator, red drops by 5 for each point of life from 250: at 8 life it is 250 -
    // 40 = 210, or d2. Life 12 is over the indicator of 10 and gets the normal colour. At 80 life
    // with an indicator of 90 red would be 250 - 400 = -150, so it is clamped to 00.
    const std::tuple<float, float, const char*> akCases[] = {
        {8.0f, 10.0f, "FFd21900"},
        {12.0f, 10.0f, "FF579700"},
        {0.0f, 10.0f, "FFfa0000"},
        // Above 50 life the formula leaves 0..255: each component is clamped.
        {80.0f, 90.0f, "FF00ff01"}};
    for (const auto& [fLife, fIndicator, szColour] : akCases)
        EXPECT_EQ(CGuiLifeBar::GetColour(fLife, fIndicator), szColour) << fLife;
    // The hero panel's scheme: 252 and 151 at no life.
    EXPECT_EQ(CGuiLifeBar::GetColour(8.0f, 10.0f, 252.0f, 151.0f), "FFd31800");
    // Over the indicator the starting values no longer matter: both schemes give the same colour
    // for 12 life.
    EXPECT_EQ(CGuiLifeBar::GetColour(12.0f, 10.0f, 252.0f, 151.0f), "FF579700");
}

// The game's own heroes and monsters with the shipped low-life indicator: a
// bar at full life is green and a readable width (the container is about 100
// pixels wide at 1024x768: a hero's at least 30, a monster's at least 20); a
// hero at a tenth of his life is in the low-life colours.
TEST(GuiMatchLifeBar, TheShippedLivesGiveReadableBarsGreenAtFullLife)
{
    // Reads a whole file into a string. A file that cannot be opened gives an empty string, so the
    // failure shows up at the search that follows.
    auto read = [](const std::filesystem::path& kPath)
    {
        std::ifstream kFile(kPath);
        return std::string((std::istreambuf_iterator<char>(kFile)), std::istreambuf_iterator<char>());
    };
    std::smatch kIndicator;
    // Kept in a named variable because the match object stores iterators into this string, which
    // must still exist when the captured number is read below.
    const std::string strParameters =
        read(std::filesystem::path(SKARVEL_PROJECT_DIR) / "Data/GamePlayParameters/GamePlayParameters.xml");
    // Stops the test here if the value is absent, because std::stof throws on the empty text of a
    // missing match.
    ASSERT_TRUE(
        std::regex_search(strParameters, kIndicator, std::regex("<LowLifeIndicator>([0-9.]+)</LowLifeIndicator>")));
    const float fIndicator = std::stof(kIndicator[1].str());
    // WIDTH is a fraction of the screen, so this gives the container's width in pixels on a screen
    // 1024 wide. Multiplied by a row fraction it gives the width of the bar a player sees.
    const float fContainerPixels = CGuiLifeBar::WIDTH * 1024.0f;
    std::size_t uiHeroes = 0;
    const std::filesystem::path kRoot = std::filesystem::path(SKARVEL_PROJECT_DIR) / "Data/3d";
    for (const char* szFolder : {"Heroes", "Monsters"})
        for (const auto& kEntry : std::filesystem::recursive_directory_iterator(kRoot / szFolder))
        {
            // The folders are searched at all depths, so other files are passed over by extension,
            // and XML files without a life value are skipped further down.
            if (kEntry.path().extension() != ".xml")
                continue;
            const std::string strText = read(kEntry.path());
            std::smatch kMatch;
            if (!std::regex_search(strText, kMatch, std::regex("<PV>([0-9.]+)</PV>")))
                continue;
            const float fMax = std::stof(kMatch[1].str());
            const std::string strName = kEntry.path().filename().string();
            // Full life must lie above the shipped indicator, or a character would enter the game
            // already in warning colours. This ties the data files to the code: a very small life
            // value or a raised indicator fails here, with the file's name.
            EXPECT_EQ(CGuiLifeBar::GetColour(fMax, fIndicator), CGuiLifeBar::NORMAL_COLOUR) << strName;
            const CGuiLifeBar::CWidths kWidths = CGuiLifeBar::GetWidths(fMax, 0.0f);
            // Row two is the one that small lives use. With a row of 240 and a container of about
            // 100 pixels, 20 pixels need about 48 life.
            EXPECT_GE(kWidths.m_fTwo * fContainerPixels, 20.0f) << strName << " with " << fMax << " life";
            // Looks two levels up, so a file counts as a hero when it lies directly in a subfolder
            // of Heroes. The stricter hero checks and the counter apply to those files.
            if (kEntry.path().parent_path().parent_path().filename() == "Heroes")
            {
                ++uiHeroes;
                EXPECT_GE(kWidths.m_fTwo * fContainerPixels, 30.0f) << strName << " with " << fMax << " life";
                EXPECT_LE(kWidths.m_fTwo, 1.0f) << strName << ": a hero's life is one row";
                EXPECT_NE(CGuiLifeBar::GetColour(fMax * 0.1f, fIndicator), CGuiLifeBar::NORMAL_COLOUR) << strName;
            }
        }
    // Makes sure the loop really met heroes; with wrong paths or a changed life tag the checks
    // above would pass without testing anything.
    EXPECT_GE(uiHeroes, 3u);
}

// When the last argument is true, the team picks the word: 1 blue, 2 red, and 5 falls back to the
// enemy word. When it is false, the first argument decides: 1 enemy, 6 friend, and 3 a treasure
// whose label then depends on the team. An unlisted value such as 11 gives a banner that is not
// shown.
TEST(GuiMatchLifeBar, PlatesTellTheRelation)
{
    EXPECT_EQ(Thalk::CGuiNameIndicator::GetBanner(0, 1, true).m_strWord, "BlueTeamName");
    EXPECT_EQ(Thalk::CGuiNameIndicator::GetBanner(0, 2, true).m_strWord, "RedTeamName");
    EXPECT_EQ(Thalk::CGuiNameIndicator::GetBanner(0, 5, true).m_strWord, "EnnemyName");
    EXPECT_EQ(Thalk::CGuiNameIndicator::GetBanner(1, 0, false).m_strWord, "EnnemyName");
    EXPECT_EQ(Thalk::CGuiNameIndicator::GetBanner(6, 0, false).m_strWord, "friendName");
    EXPECT_EQ(Thalk::CGuiNameIndicator::GetBanner(3, 0, false).m_strLabel, "NeutralTreasure");
    EXPECT_EQ(Thalk::CGuiNameIndicator::GetBanner(3, 2, false).m_strLabel, "RedTreasure");
    EXPECT_FALSE(Thalk::CGuiNameIndicator::GetBanner(11, 1, false).m_bShown);
}

// Y grows down the screen, so the lowest plate has the largest Y and is the fixed point of the
// stack. The second goes to 0.50 - 0.05 = 0.45 and the third to 0.45 - 0.05 = 0.40. The fourth
// starts at X 0.80, past the others' right end at 0.65, and so does not move.
TEST(GuiMatchLifeBar, OverlappingPlatesStackAboveTheLowestAndOthersStay)
{
    using CBox = CGuiLifeBar::CPlateBox;
    // Strict comparisons, so plates whose edges just touch do not count as overlapping; stacked
    // plates touch by design.
    auto overlap = [](const CBox& a, const CBox& b)
    {
        return a.m_fX < b.m_fX + b.m_fWidth && b.m_fX < a.m_fX + a.m_fWidth && a.m_fY < b.m_fY + b.m_fHeight &&
               b.m_fY < a.m_fY + a.m_fHeight;
    };
    // Two heroes side by side (the second a little higher on the screen),
    // a third over both of them, and one alone further right.
    std::vector<CBox> vBoxes = {{0.40f, 0.50f, 0.20f, 0.05f},
                                {0.45f, 0.49f, 0.20f, 0.05f},
                                {0.42f, 0.47f, 0.10f, 0.05f},
                                {0.80f, 0.49f, 0.1f, 0.05f}};
    // A copy taken before the call, as StackPlates changes the boxes in place and the loop below
    // checks that X was left alone.
    const std::vector<CBox> vBefore = vBoxes;
    CGuiLifeBar::StackPlates(vBoxes);
    EXPECT_FLOAT_EQ(vBoxes[0].m_fY, 0.50f) << "the lowest keeps its place";
    EXPECT_FLOAT_EQ(vBoxes[1].m_fY, 0.45f) << "the next goes just above it";
    EXPECT_FLOAT_EQ(vBoxes[2].m_fY, 0.40f) << "the third above both";
    EXPECT_FLOAT_EQ(vBoxes[3].m_fY, 0.49f) << "one that covers nobody stays";
    for (std::size_t i = 0; i < vBoxes.size(); ++i)
    {
        EXPECT_FLOAT_EQ(vBoxes[i].m_fX, vBefore[i].m_fX);
        for (std::size_t j = i + 1; j < vBoxes.size(); ++j)
            EXPECT_FALSE(overlap(vBoxes[i], vBoxes[j])) << i << " and " << j;
    }
    // A crowd on one spot ends as a column, whatever its order.
    std::vector<CBox> vCrowd(12, CBox{0.3f, 0.6f, 0.1f, 0.04f});
    CGuiLifeBar::StackPlates(vCrowd);
    std::vector<float> vY;
    for (const CBox& kBox : vCrowd)
        vY.push_back(kBox.m_fY);
    // Sorted because the test does not care which box takes which place, just that the places form
    // a column. The last stays at 0.6 and the first ends at 0.6 - 11 * 0.04 = 0.16.
    std::sort(vY.begin(), vY.end());
    for (std::size_t i = 0; i < vY.size(); ++i)
        EXPECT_NEAR(vY[i], 0.6f - 0.04f * static_cast<float>(vY.size() - 1 - i), 1e-5f);
}

// ---- Message lists, round pop-up and chest gauge ----

TEST(GuiMatchMessageList, LinesFadeAfterTenSecondsAndHideAtTwelve)
{
    // Fully opaque up to 10000 ms, then a straight fade over 2000 ms: 11000 gives 0.5 and 11999
    // leaves 1 / 2000, or 0.0005. From 12000 on the result stays at 0 and never turns negative.
    const std::pair<std::uint32_t, float> akCases[] = {{0, 1.0f},        {9999, 1.0f},  {10000, 1.0f}, {11000, 0.5f},
                                                       {11999, 0.0005f}, {12000, 0.0f}, {50000, 0.0f}};
    for (const auto& [uiAge, fAlpha] : akCases)
        EXPECT_NEAR(CGuiMatchMessageList::GetAlphaOfAge(uiAge), fAlpha, 1e-4f) << uiAge;
}

// Works on a list that has no windows, so the line store can be tested alone. Forty lines go into
// 32 places: the eight oldest, 0 to 7, are dropped and the shown ones run from 8 to 39, oldest
// first.
TEST(GuiMatchMessageList, HoldsAtMostThirtyTwoLinesAndAddsNoEmptyOne)
{
    CGuiMatchMessageList kList("HistoChat", 0.8f, 1.0f);
    kList.AddLine("");
    EXPECT_EQ(kList.GetLineCount(), 0u);
    for (int i = 0; i < 40; ++i)
        kList.AddLine("line " + std::to_string(i));
    EXPECT_EQ(kList.GetLineCount(), CGuiMatchMessageList::MAX_LINES);
    const auto vpShown = kList.GetShownLines();
    ASSERT_EQ(vpShown.size(), CGuiMatchMessageList::MAX_LINES);
    EXPECT_EQ(vpShown.front()->m_strText, "line 8");
    EXPECT_EQ(vpShown.back()->m_strText, "line 39");
    // Ageing hides lines without removing them from the store. That is why the count is still at
    // the maximum after the next line is added, while the shown list has that one line.
    kList.Update(12000);
    EXPECT_TRUE(kList.GetShownLines().empty());
    kList.AddLine("again");
    EXPECT_EQ(kList.GetLineCount(), CGuiMatchMessageList::MAX_LINES);
    EXPECT_EQ(kList.GetShownLines().size(), 1u);
}

// The zoom does not stop at 100 percent: by 250 ms it has already shrunk to 93.75, so code must
// not take the value at 200 ms as the final size. The echo follows its own curve and is well over
// full size at 700 ms.
TEST(GuiMatchTitlePopUp, TheZoomReachesFullSizeAtTwoHundredMilliseconds)
{
    EXPECT_FLOAT_EQ(CGuiMatchTitlePopUp::ZoomPercent(200.0f), 100.0f);
    EXPECT_FLOAT_EQ(CGuiMatchTitlePopUp::ZoomPercent(250.0f), 93.75f);
    EXPECT_NEAR(CGuiMatchTitlePopUp::EchoPercent(700.0f), 178.4f, 1e-3f);
}

TEST(GuiMatchTitlePopUp, PlaysAboutThreeAndAHalfSecondsThenStops)
{
    // A null parent lets the animation run on time alone, with no window to draw in.
    CGuiMatchTitlePopUp kPopUp(nullptr, 1);
    kPopUp.SetScores(false, 0, 1, 0.45f, 0.12f, 0.5f, 0.5f);
    kPopUp.Start();
    int iFrames = 0;
    // The frame limit ends the loop after ten simulated seconds, so an animation that never stops
    // fails the check below instead of hanging the test run.
    while (kPopUp.IsPlaying() && iFrames < 1000)
    {
        kPopUp.Update(10);
        ++iFrames;
    }
    EXPECT_FALSE(kPopUp.IsPlaying());
    // Each frame is 10 ms, so the frame count times ten is the playing time. The range is wide on
    // purpose and leaves room to tune the animation a little.
    EXPECT_GE(iFrames * 10, 3000);
    EXPECT_LE(iFrames * 10, 4000);
}

// The first bar is 1 minus love over maximum, cut at 0: 50 of 100 gives 0.5 and 500 of 100 gives
// 0. Negative love leaves it full and fills the second bar instead, -25 of 100 giving 0.25. A zero
// maximum or a NaN gives the resting state, full and empty.
TEST(GuiMatchChestGauge, PositiveLoveEmptiesTheBlueBarAndNegativeFillsTheRedOne)
{
    const std::tuple<float, float, float, float> akCases[] = {
        {0.0f, 100.0f, 1.0f, 0.0f},   {50.0f, 100.0f, 0.5f, 0.0f}, {-25.0f, 100.0f, 1.0f, 0.25f},
        {500.0f, 100.0f, 0.0f, 0.0f}, {-50.0f, 0.0f, 1.0f, 0.0f},  {NAN, 100.0f, 1.0f, 0.0f}};
    for (const auto& [fLove, fMax, fBar1, fBar2] : akCases)
    {
        // Starts from a value that no case expects, so an output that GetProgress failed to write
        // would be noticed.
        float fGot1 = -1.0f;
        float fGot2 = -1.0f;
        Thalk::CGuiMatchChestGauge::GetProgress(fLove, fMax, fGot1, fGot2);
        EXPECT_FLOAT_EQ(fGot1, fBar1) << fLove;
        EXPECT_FLOAT_EQ(fGot2, fBar2) << fLove;
    }
}

// The bar stores a fraction of its maximum, so the number is rebuilt from it: 120 * (53.2 / 120)
// is 53.2, shown as 54. Rounding up keeps a small remainder from reading as zero. A NaN maximum
// shows 0.
TEST(GuiMatchValueBar, ShowsTheValueRoundedUp)
{
    EXPECT_EQ(Thalk::CGuiValueBar::FormatValue(120.0f, 53.2f / 120.0f), "54");
    EXPECT_EQ(Thalk::CGuiValueBar::FormatValue(NAN, 1.0f), "0");
}

// ---- The HUD on the game's GUI ----

class GuiMatchWindows : public Test::CGameGuiTest
{
protected:
    // GetWindow returns null for an unknown name, which makes it usable as a test of existence.
    static bool Exists(const std::string& strName) { return GuiData::GetWindow(strName) != nullptr; }

    // The windows the HUD makes under its root, the scene's layers' own
    // (plates, markers) counted with the rest.
    static std::size_t CountRunTimeWindows(const CEGUI::Window* pParent = GuiData::GetWindow("Match"))
    {
        std::size_t uiCount = 0;
        if (pParent == nullptr)
            return 0;
        for (std::size_t i = 0; i < pParent->getChildCount(); ++i)
        {
            const CEGUI::Window* pChild = pParent->getChildAtIdx(i);
            const std::string strName = pChild->getName().c_str();
            // Here rfind with position 0 tests whether the name starts with the prefix. A window
            // that matches is counted once and its children are not visited.
            if (strName.rfind("BarLife", 0) == 0 || strName.rfind("CGuiDamage", 0) == 0 ||
                strName.rfind("TitlePopUp", 0) == 0 || strName == "ObjectiveArrow" || strName == "IncantBar" ||
                strName == "ConcentBar" || strName == "HistoChat" || strName == "InfoGame")
                ++uiCount;
            else if (strName == "Scene" || strName == "Plates" || strName == "Marks")
                uiCount += CountRunTimeWindows(pChild);
        }
        return uiCount;
    }
};

// Runs two matches in a row because the layout stays loaded between them: anything the first HUD
// left behind would get in the way of the second. The inner scope destroys the HUD, and the count
// after it must be zero.
TEST_F(GuiMatchWindows, InitFindsEveryWindowItUsesAndReleaseLeavesNoneOfItsOwn)
{
    ASSERT_TRUE(InitNull());
    for (int iMatch = 0; iMatch < 2; ++iMatch)
    {
        {
            CGuiMatch kHud;
            CGuiMatch::CSettings kSettings;
            kSettings.m_iRoundsNumber = 3;
            kSettings.m_iGameMode = 1;
            kHud.Init(kSettings);
            ASSERT_NE(kHud.GetRoot(), nullptr);
            // A sample over the HUD's panels, using the highest index of several numbered groups,
            // so a group that ends too early in the layout is noticed.
            for (const char* szName :
                 {"Match/Objective/Title", "Match/BackgroundMenu/Respawn_Text", "Match/PtSort", "Match/Vie",
                  "Match/ChestData/BarChestTeam1", "Match/TeamBox/Player4/Sort5", "Match/Invent6/Button/Gris",
                  "Match/Sort5_Img/ShortCut5", "Match/StateCadreHero/State10/NbState",
                  "Match/Target/StateCadreTarget/State10", "Match/CadreStat2/Button6", "Match/ChatGlobal/HistoBox"})
                EXPECT_TRUE(Exists(szName)) << szName;
            EXPECT_EQ(GuiData::GetText(GuiData::GetWindow("Match/BackgroundMenu/RoundCount")), "/3");
            EXPECT_FALSE(GuiData::GetWindow("Match/ChestData")->isVisible());
            // The mark is a user string the HUD puts on some layout windows and not on others, so
            // both a marked and an unmarked window are checked.
            EXPECT_TRUE(GuiData::GetWindow("Match/Vie")->isUserStringDefined(CGuiMatch::HUD_MARK));
            EXPECT_FALSE(GuiData::GetWindow("Match/Horloge")->isUserStringDefined(CGuiMatch::HUD_MARK));
            // Team 1 writes to the first score field and 0 to the second, so the argument is not a
            // plain index into the two fields.
            kHud.SetTeamScore(1, 2);
            kHud.SetTeamScore(0, 3);
            EXPECT_EQ(GuiData::GetText(GuiData::GetWindow("Match/BackgroundMenu/Team1_Score")),
                      "#color#ffFFFFFF2#/color#");
            EXPECT_EQ(GuiData::GetText(GuiData::GetWindow("Match/BackgroundMenu/Team2_Score")),
                      "#color#ffFFFFFF3#/color#");
            // Twenty bars are handed out and recycled, then five are taken from the free ones. The
            // pool must still hold 20 and not 25, which shows that recycled bars are used before
            // new ones are made.
            for (int i = 0; i < 20; ++i)
                kHud.AddLifeBar(nullptr);
            kHud.RecycleLifeBars();
            for (int i = 0; i < 5; ++i)
                kHud.AddLifeBar(nullptr);
            kHud.RecycleLifeBars();
            EXPECT_EQ(kHud.GetFreeLifeBars().size(), 20u) << "the pool only grows";
            // Recycled bars keep their windows, so they are still counted here and go away with
            // the HUD itself.
            EXPECT_GT(CountRunTimeWindows(), 20u);
        }
        EXPECT_EQ(CountRunTimeWindows(), 0u) << "match " << iMatch;
    }
}

// The layout's tree stays loaded from one match to the next: a second HUD
// must find it as the first one did, with nothing of the first's in it.
TEST_F(GuiMatchWindows, ASecondHudFindsTheLayoutTreeAsTheFirstOneFoundIt)
{
    ASSERT_TRUE(InitNull());
    std::vector<std::vector<std::string>> vvstrAfterInit;
    std::vector<std::vector<std::string>> vvstrAfterRelease;
    for (int iMatch = 0; iMatch < 2; ++iMatch)
    {
        {
            CGuiMatch kHud;
            kHud.Init(CGuiMatch::CSettings());
            ASSERT_NE(kHud.GetRoot(), nullptr);
            vvstrAfterInit.push_back(kHud.ListTreeWindows());
            // Whatever a match makes of its own: life bars, lines, the pop-up, an alert.
            for (int i = 0; i < 6; ++i)
                kHud.AddLifeBar(nullptr);
            for (int i = 0; i < 3; ++i)
                kHud.AddMessage("line " + std::to_string(i));
            kHud.ShowRoundScore(1, 0, 1);
            kHud.ShowAlertText("alert");
            EXPECT_TRUE(kHud.Update(250));
            // Confirms that the calls above really added windows, otherwise the comparison after
            // release would prove little.
            EXPECT_GT(kHud.ListTreeWindows().size(), vvstrAfterInit.back().size());
        }
        CEGUI::Window* pRoot = GuiData::GetWindow("Match");
        ASSERT_NE(pRoot, nullptr) << "the layout stays loaded";
        std::vector<std::string> vstrLeft;
        // Walks the tree with an explicit stack, since the HUD and its ListTreeWindows are gone by
        // now. The order depends on the child order alone, so equal lists also mean that the
        // children kept their places.
        std::vector<CEGUI::Window*> vpOpen = {pRoot};
        while (!vpOpen.empty())
        {
            CEGUI::Window* pWindow = vpOpen.back();
            vpOpen.pop_back();
            vstrLeft.push_back(pWindow->getNamePath().c_str());
            for (std::size_t i = 0; i < pWindow->getChildCount(); ++i)
                vpOpen.push_back(pWindow->getChildAtIdx(i));
        }
        vvstrAfterRelease.push_back(vstrLeft);
    }
    // Compares paths and their order, so a window that merely moved among its siblings fails too.
    EXPECT_EQ(vvstrAfterInit[1], vvstrAfterInit[0]);
    EXPECT_EQ(vvstrAfterRelease[1], vvstrAfterRelease[0]);
    // Release must remove what Init added, so fewer windows are left than Init had set up.
    EXPECT_LT(vvstrAfterRelease[0].size(), vvstrAfterInit[0].size()) << "the init makes windows of its own";
    const std::vector<std::string>& vstrNames = vvstrAfterInit[1];
    // Windows are found by path, so a path that occurs twice would make a lookup reach the wrong
    // one.
    for (std::size_t i = 0; i < vstrNames.size(); ++i)
        EXPECT_EQ(std::count(vstrNames.begin(), vstrNames.end(), vstrNames[i]), 1) << vstrNames[i];
}

// The layout file is removed before Init, which is what loads it, so the HUD has no root. The
// calls below must then cope with missing windows, and Update must still return true so that the
// match can go on.
TEST_F(GuiMatchWindows, InitWithoutTheLayoutGoesOnAndNamesTheMissingWindows)
{
    ASSERT_TRUE(InitNull());
    std::filesystem::remove(m_dir.Path() / "Data/Gui/Layouts/Match/Match.layout");
    CGuiMatch kHud;
    kHud.Init(CGuiMatch::CSettings());
    EXPECT_EQ(kHud.GetRoot(), nullptr);
    kHud.SetTeamScore(1, 1);
    kHud.ShowAlert("NoWay");
    kHud.AddMessage("a line");
    kHud.ShowRoundScore(1, 0, 1);
    kHud.PlaceLifeBars();
    EXPECT_TRUE(kHud.Update(16));
}

// The alpha falls in a straight line over 2000 ms, so 1000 ms leave 0.5. The new alert must also
// reset the age: if it did not, 1000 + 1999 would be past the end and the alert would be hidden
// too early.
TEST_F(GuiMatchWindows, TheAlertFadesOverTwoSecondsAndANewOneRestartsIt)
{
    ASSERT_TRUE(InitNull());
    CGuiMatch kHud;
    kHud.Init(CGuiMatch::CSettings());
    CEGUI::Window* pAlert = GuiData::GetWindow("Match/Alert");
    ASSERT_NE(pAlert, nullptr);
    kHud.ShowAlertText("first");
    kHud.UpdateAlert(1000);
    EXPECT_NEAR(pAlert->getAlpha(), 0.5f, 1e-4f);
    kHud.ShowAlertText("second");
    EXPECT_FLOAT_EQ(pAlert->getAlpha(), 1.0f);
    EXPECT_EQ(GuiData::GetText(GuiData::GetWindow("Match/Alert/Message")), "second");
    kHud.UpdateAlert(1999);
    EXPECT_TRUE(pAlert->isVisible());
    // This last millisecond brings the age to exactly 2000, which already counts as ended.
    kHud.UpdateAlert(1);
    EXPECT_FALSE(pAlert->isVisible());
}

TEST_F(GuiMatchWindows, TheStatsAndTeamButtonsToggleTheirPanels)
{
    ASSERT_TRUE(InitNull());
    // The accessor returns a reference to one pointer shared by all receivers. It is set before
    // Init, where the buttons get bound, and cleared at the end so that later tests do not meet a
    // GUI system that has gone.
    Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = m_gui.GetGuiSystem();
    CGuiMatch kHud;
    kHud.Init(CGuiMatch::CSettings());
    CEGUI::Window* pStats = GuiData::GetWindow("Match/GameStats");
    CEGUI::Window* pTeams = GuiData::GetWindow("Match/TeamBox");
    ASSERT_NE(pStats, nullptr);
    ASSERT_NE(pTeams, nullptr);
    EXPECT_FALSE(pStats->isVisible());
    EXPECT_TRUE(pTeams->isVisible());
    CEGUI::WindowEventArgs args(nullptr);
    // Firing the event by hand reaches the bound handler without any mouse position or hit test.
    GuiData::GetWindow("Match/BackgroundMenu/StatsButton")->fireEvent("Clicked", args);
    GuiData::GetWindow("Match/BackgroundMenu/TeamButton")->fireEvent("Clicked", args);
    EXPECT_TRUE(pStats->isVisible());
    EXPECT_FALSE(pTeams->isVisible());
    GuiData::GetWindow("Match/BackgroundMenu/StatsButton")->fireEvent("Clicked", args);
    EXPECT_FALSE(pStats->isVisible());
    // Unbound, the buttons do nothing.
    kHud.SubscribeBackgroundMenu(false);
    // The panel was just closed, so a handler that was still bound would open it again and fail
    // the next check.
    GuiData::GetWindow("Match/BackgroundMenu/StatsButton")->fireEvent("Clicked", args);
    EXPECT_FALSE(pStats->isVisible());
    Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = nullptr;
}

// The overlays go once, at the first update after the briefing, and a flag remembers it. An
// overlay shown later in the round therefore stays until ResetRoundFlags clears the flag. Hiding
// them at every update would wipe out what later code shows.
TEST_F(GuiMatchWindows, TheGreyOverlaysGoAfterTheBriefingUntilTheNextRound)
{
    ASSERT_TRUE(InitNull());
    CGuiMatch kHud;
    kHud.Init(CGuiMatch::CSettings());
    std::vector<CEGUI::Window*> vpGrey;
    for (int i = 1; i <= 6; ++i)
    {
        vpGrey.push_back(GuiData::GetWindow("Match/Invent" + std::to_string(i) + "/Button/Gris"));
        ASSERT_NE(vpGrey.back(), nullptr);
        // Shown by hand so that the test does not depend on the layout's starting state.
        vpGrey.back()->setVisible(true);
    }
    // No viewed hero during the briefing: nothing changes.
    kHud.UpdateInventory(nullptr, true);
    EXPECT_TRUE(vpGrey[0]->isVisible());
    EXPECT_FALSE(kHud.AreOverlaysHidden());
    kHud.UpdateInventory(nullptr, false);
    for (CEGUI::Window* pGrey : vpGrey)
        EXPECT_FALSE(pGrey->isVisible());
    EXPECT_TRUE(kHud.AreOverlaysHidden());
    vpGrey[3]->setVisible(true);
    kHud.UpdateInventory(nullptr, false);
    EXPECT_TRUE(vpGrey[3]->isVisible()) << "hidden once a round";
    kHud.ResetRoundFlags();
    EXPECT_FALSE(kHud.AreOverlaysHidden());
    EXPECT_FALSE(kHud.AreShortcutsShown());
    kHud.UpdateInventory(nullptr, false);
    EXPECT_FALSE(vpGrey[3]->isVisible());
}

// A long player name is cut to the plate's widest text, ending with "...";
// a short one shows whole. The cut falls between whole characters.
TEST_F(GuiMatchWindows, ANamePlateHasAWidthCapAndTheKillFeedEndsLeftOfTheHeroPanel)
{
    ASSERT_TRUE(InitNull());
    CGuiMatch kHud;
    kHud.Init(CGuiMatch::CSettings());
    ASSERT_NE(kHud.GetRoot(), nullptr);
    Thalk::CGuiNameIndicator kPlate(kHud.GetRoot(), 900);
    ASSERT_NE(kPlate.GetText(), nullptr);
    const CEGUI::Font* pFont = kPlate.GetText()->getFont();
    ASSERT_NE(pFont, nullptr);
    // The font height, rounded down to whole pixels, is the unit for the margins checked below, so
    // the bounds follow the font.
    const float fh = std::floor(pFont->getFontHeight());
    Thalk::CHero kHero;
    kHero.SetTeam(1);
    kHero.SetCharacterName("Bolt");
    kHero.SetLogin("Ann");
    kPlate.Fill(kHero);
    EXPECT_EQ(Sdk::GetGuiShownText(GuiData::GetText(kPlate.GetText())), "Ann - Bolt");

    std::string strLong;
    // The last letter takes two bytes in UTF-8, which gives the cut a chance to land inside a
    // character.
    for (int i = 0; i < 12; ++i)
        strLong += "Wolfgang\xc3\xa9";
    kHero.SetLogin(strLong);
    kPlate.Fill(kHero);
    const std::string strShown = Sdk::GetGuiShownText(GuiData::GetText(kPlate.GetText()));
    // Guards the substr below, as the unsigned subtraction would wrap on a shorter text.
    ASSERT_GE(strShown.size(), 3u);
    EXPECT_EQ(strShown.substr(strShown.size() - 3), "...");
    // Apart from the three dots, the shown text must be an unchanged start of the login. The
    // character name no longer appears, as the login alone fills the plate.
    EXPECT_EQ(strLong.compare(0, strShown.size() - 3, strShown, 0, strShown.size() - 3), 0) << strShown;
    // C3 is the first byte of the two-byte letter, so finding it right before the dots would mean
    // its second byte was cut off.
    EXPECT_NE(static_cast<unsigned char>(strShown[strShown.size() - 4]), 0xC3u) << "cut inside a character";
    EXPECT_LE(Sdk::GetGuiTextExtent(*pFont, GuiData::GetText(kPlate.GetText())),
              Thalk::CGuiNameIndicator::MAX_TEXT_PIXELS);
    // A lower bound to go with the upper one: a cut that dropped far too much would also fit, but
    // would fail here.
    EXPECT_GT(Sdk::GetGuiTextExtent(*pFont, GuiData::GetText(kPlate.GetText())),
              Thalk::CGuiNameIndicator::MAX_TEXT_PIXELS - 3.0f * fh)
        << "cut only as far as needed";
    EXPECT_LE(kPlate.GetFrame()->getPixelSize().d_width, 2.0f * fh + 4.0f + Thalk::CGuiNameIndicator::MAX_TEXT_PIXELS);

    // The kill feed and the hero panel do not overlap.
    ASSERT_NE(kHud.GetMessageLog(), nullptr);
    CEGUI::Window* pFeed = kHud.GetMessageLog()->GetContainer();
    ASSERT_NE(pFeed, nullptr);
    const CEGUI::Rectf kFeed = pFeed->getUnclippedOuterRect().get();
    for (const char* szPanel : {"Match/HabBarLife", "Match/StateCadreHero", "Match/NameHero", "Match/Vie"})
    {
        CEGUI::Window* pPanel = GuiData::GetWindow(szPanel);
        ASSERT_NE(pPanel, nullptr) << szPanel;
        const CEGUI::Rectf kPanel = pPanel->getUnclippedOuterRect().get();
        // Two rectangles are apart if one lies wholly to the left, right, top or bottom of the
        // other; a single true condition is enough.
        const bool bApart = kFeed.right() <= kPanel.left() || kPanel.right() <= kFeed.left() ||
                            kFeed.bottom() <= kPanel.top() || kPanel.bottom() <= kFeed.top();
        EXPECT_TRUE(bApart) << szPanel << " at " << kPanel.left() << " under the feed to " << kFeed.right();
    }
    // A line too long for the feed wraps in rows of its own, above the newer
    // line and clear of it.
    kHud.AddMessage("Player3 killed " + std::string(60, 'W') + ".");
    kHud.AddMessage("Player0 killed Player2.");
    const auto vpLines = kHud.GetMessageLog()->GetShownLines();
    ASSERT_EQ(vpLines.size(), 2u);
    const CEGUI::Rectf kLong = vpLines[0]->m_pWindow->getUnclippedOuterRect().get();
    const CEGUI::Rectf kShort = vpLines[1]->m_pWindow->getUnclippedOuterRect().get();
    // VertExtent is the height of the formatted text, so it grows with the number of rows. More
    // than one and a half line spacings means at least two rows.
    const float fRows = CEGUI::PropertyHelper<float>::fromString(vpLines[0]->m_pWindow->getProperty("VertExtent"));
    EXPECT_GT(fRows, 1.5f * pFont->getLineSpacing()) << "the long line wraps";
    EXPECT_GE(kLong.getHeight(), fRows) << "its window holds its rows";
    // The half pixel allows for rounding when relative positions become pixels.
    EXPECT_LE(kLong.bottom(), kShort.top() + 0.5f) << "above the newer line";
    EXPECT_LE(kLong.right(), kFeed.right() + 0.5f);
}

// Twenty markers of every look made and ended in one frame, then twenty more:
// the second fight reuses the first one's windows, each showing its own
// text, colour and picture; the HUD's release takes them all.
// A team box cuts a name wider than its name window as the plates cut
// theirs; a short one shows whole, both in the team's colour.
TEST_F(GuiMatchWindows, ATeamBoxCutsALongNameToItsNameWindow)
{
    ASSERT_TRUE(InitNull());
    CGuiMatch kHud;
    kHud.Init(CGuiMatch::CSettings());
    CEGUI::Window* pName = GuiData::GetWindow("Match/TeamBox/Player2/Name");
    ASSERT_TRUE(pName != nullptr && pName->getFont() != nullptr);
    const float fRoom = pName->getPixelSize().d_width;
    ASSERT_GT(fRoom, 20.0f);
    CGuiMatch::SetTeamBoxName("Match/TeamBox/Player2", 2, "Ann");
    EXPECT_EQ(GuiData::GetText(pName), CGuiMatch::TeamName(2, "Ann"));

    std::string strLong;
    for (int i = 0; i < 12; ++i)
        strLong += "Wolfgang\xc3\xa9";
    // Makes sure that the name is really too wide, or the checks on the cut would have nothing to
    // test.
    ASSERT_GT(Sdk::GetGuiTextExtent(*pName->getFont(), strLong), fRoom);
    CGuiMatch::SetTeamBoxName("Match/TeamBox/Player2", 2, strLong);
    const std::string strShown = Sdk::GetGuiShownText(GuiData::GetText(pName));
    // Must equal what the plates' FitText gives for the same font and room, so both places shorten
    // a name alike.
    EXPECT_EQ(strShown, Thalk::CGuiNameIndicator::FitText(*pName->getFont(), strLong, fRoom));
    ASSERT_GE(strShown.size(), 4u);
    EXPECT_EQ(strShown.substr(strShown.size() - 3), "...");
    EXPECT_EQ(GuiData::GetText(pName), CGuiMatch::TeamName(2, strShown));
    EXPECT_LE(Sdk::GetGuiTextExtent(*pName->getFont(), GuiData::GetText(pName)), fRoom);
}

// Follows the damage windows through two fights: made in the first, hidden in the pool when their
// markers end, and taken again in the second. The inner scope then destroys the HUD, which must
// remove the pooled windows as well.
TEST_F(GuiMatchWindows, DamageMarkersReuseTheWindowsOfTheEndedOnes)
{
    ASSERT_TRUE(InitNull());
    {
        CGuiMatch kHud;
        kHud.Init(CGuiMatch::CSettings());
        // The HUD's own windows before any marker, so that the later count can be split into these
        // and the pooled ones.
        const std::size_t uiHud = CountRunTimeWindows();
        Thalk::CCharacter kHero;
        kHud.SetViewedHeroGetter([&] { return &kHero; });
        // Every point projects to the middle of the screen, which puts all the markers in one
        // place and forces them into rows.
        kHud.SetProjector(
            [](const NiPoint3&, float& fX, float& fY)
            {
                fX = 0.5f;
                fY = 0.5f;
                return true;
            },
            [](const NiPoint3&, float) { return true; });
        // Life losses, love with hearts, potions with a second line, fumbles.
        const std::tuple<std::int32_t, float, std::int32_t, std::int32_t> akMarkers[] = {
            {CGuiDamage::COLOUR_LIFE, 25.0f, CGuiDamage::KIND_NORMAL, CGuiDamage::SOURCE_NONE},
            {CGuiDamage::COLOUR_LOVE, 2.0f, CGuiDamage::KIND_NORMAL, CGuiDamage::SOURCE_NONE},
            {CGuiDamage::COLOUR_MANA, -30.0f, CGuiDamage::KIND_NORMAL, CGuiDamage::SOURCE_POTION_CLASSIC},
            {CGuiDamage::COLOUR_LIFE, 5.0f, CGuiDamage::KIND_FUMBLE, CGuiDamage::SOURCE_NONE}};
        // Cycles through the four looks, beginning at uiFirst, and adds the index to each value so
        // that the numbers differ. The potion value runs from -30 + 2 up to no more than -11, so
        // it stays a gain and keeps its second line.
        auto fight = [&](std::size_t uiFirst)
        {
            for (std::size_t i = 0; i < 20; ++i)
            {
                const auto& [iColour, fValue, iKind, iSource] = akMarkers[(uiFirst + i) % 4];
                kHud.AddDamageMarker(&kHero, iColour, fValue + float(i), iKind, iSource);
            }
            ASSERT_EQ(kHud.GetDamageMarkers().size(), 20u);
        };
        fight(0);
        const std::size_t uiMade = kHud.GetDamageWindows().GetMadeCount();
        // Each look occurs five times. The pictures are five hearts and five fumbles, and the
        // other twenty windows hold text: fifteen numbers and five potion lines.
        EXPECT_EQ(uiMade, 30u) << "20 main windows, 5 hearts and 5 potion lines; 10 of them pictures";
        kHud.UpdateDamageMarkers(800);
        EXPECT_TRUE(kHud.GetDamageMarkers().empty());
        EXPECT_EQ(kHud.GetDamageWindows().GetFreeCount(), uiMade);
        // Pooled windows remain children of the HUD's layers, hidden but counted, so ending a
        // marker destroys nothing.
        EXPECT_EQ(CountRunTimeWindows(), uiHud + uiMade) << "the ended markers' windows wait hidden";

        // Shifted by one: the pictures and texts come back in other roles.
        fight(1);
        EXPECT_EQ(kHud.GetDamageWindows().GetMadeCount(), uiMade) << "no window made for the second fight";
        kHud.UpdateDamageMarkers(16);
        const CEGUI::Window* pPanel = GuiData::GetWindow("Match/GameStats");
        ASSERT_NE(pPanel, nullptr);
        for (std::size_t i = 0; i < 20; ++i)
        {
            const CGuiDamage& kMarker = *kHud.GetDamageMarkers()[i];
            const auto& [iColour, fValue, iKind, iSource] = akMarkers[(1 + i) % 4];
            // The expected look is worked out again from the same inputs, so old text, colour or
            // picture left in a reused window shows up as a difference.
            const CGuiDamage::CLook kLook = CGuiDamage::Describe(iColour, fValue + float(i), iKind, iSource);
            CEGUI::Window* pMain = kMarker.GetMainWindow();
            ASSERT_NE(pMain, nullptr) << i;
            EXPECT_TRUE(pMain->isVisible()) << i;
            if (kLook.m_bFumble)
            {
                EXPECT_EQ(pMain->getType(), "ThalkLook/StaticImage") << i;
                EXPECT_EQ(std::string(pMain->getProperty("Image").c_str()), "Marrak/Picto_Fumble") << i;
                EXPECT_EQ(kMarker.GetSecondWindow(), nullptr) << i;
                continue;
            }
            EXPECT_EQ(pMain->getType(), "ThalkLook/StaticText") << i;
            EXPECT_EQ(GuiData::GetText(pMain), kLook.m_strText) << i;
            // The colour strings mix upper and lower case, and the window may give them back in
            // another case, so both sides are raised before comparing. The unsigned char parameter
            // matters because std::toupper is undefined for negative values.
            auto upper = [](std::string strText)
            {
                std::transform(strText.begin(), strText.end(), strText.begin(),
                               [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
                return strText;
            };
            EXPECT_NE(upper(pMain->getProperty("TextColours").c_str()).find(upper(kLook.m_strColour)),
                      std::string::npos)
                << i;
            // Under the HUD's panels, as the scene; markers shown at once on
            // one hero stand in rows, one above the other.
            EXPECT_FALSE(pMain->isAlwaysOnTop()) << i;
            EXPECT_FALSE(pMain->isInFront(*pPanel)) << i;
            EXPECT_EQ(kMarker.GetRow(), static_cast<std::int32_t>(i)) << i;
            CEGUI::Window* pSecond = kMarker.GetSecondWindow();
            // A second window exists exactly when the look has a heart or a label, so a reused
            // marker must not keep one from its earlier role.
            EXPECT_EQ(pSecond != nullptr, !kLook.m_strHeart.empty() || !kLook.m_strSecondLabel.empty()) << i;
            if (!kLook.m_strHeart.empty())
            {
                EXPECT_EQ(std::string(pSecond->getProperty("Image").c_str()), "Marrak/" + kLook.m_strHeart) << i;
                EXPECT_TRUE(pMain->isInFront(*pSecond)) << i << ": the number over its heart";
            }
            else if (pSecond != nullptr)
            {
                EXPECT_EQ(pSecond->getType(), "ThalkLook/StaticText") << i;
            }
        }
    }
    EXPECT_EQ(CountRunTimeWindows(), 0u) << "the release took the pooled windows";
}

// The HUD's panels are drawn over what it shows of the scene (the plates
// with their life bars, the damage, event and objective markers over them),
// and the mini-map and the replay panel over the whole HUD, whatever order
// the windows came in: a plate made after the panels, a panel sunk with its
// child (CEGUI sends the parents back too), the HUD's root raised by a
// click, a plate raised, a panel shown again, the mini-map sent back. Where
// the mini-map draws or the replay panel lies, whose grounds let the scene
// through, no bar, plate or marker shows; once the map is put away by its
// button they show there again.
TEST_F(GuiMatchWindows, ThePanelsAreDrawnOverThePlatesAndMarkersWhateverTheOrderOfTheWindows)
{
    ASSERT_TRUE(InitNull());
    Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = m_gui.GetGuiSystem();
    const auto pAnn = GuiMatchTest::MakePlatedHero("Ann");
    const auto pBob = GuiMatchTest::MakePlatedHero("Bob");
    // Where the heroes' heads project, relative to the screen.
    float fAtX = 0.3f;
    // Together with fAtX this is changed between frames below to move the bars, plates and markers
    // at once.
    float fAtY = 0.6f;
    {
        CGuiMatch kHud;
        kHud.SetViewedHeroGetter([&]() -> Thalk::CCharacter* { return pAnn.get(); });
        GuiMatchTest::ProjectEverythingTo(kHud, fAtX, fAtY);
        kHud.Init(CGuiMatch::CSettings());
        CEGUI::Window* pRoot = kHud.GetRoot();
        ASSERT_NE(pRoot, nullptr);
        Thalk::CReplayPlayer kPlayer;
        kPlayer.m_iId = 1;
        kPlayer.m_iTeam = 1;
        kPlayer.m_strPlayerName = "Ann";
        ASSERT_TRUE(kHud.CreateReplayControl({kPlayer}, 1));
        std::vector<Thalk::CCharacter*> vpShown = {pAnn.get()};
        // One frame of the HUD in the order used here: bars go back to the pool before new ones
        // are requested, and PlaceLifeBars runs after all were added, since stacking needs the
        // full set.
        const auto frame = [&]
        {
            kHud.Update(16);
            kHud.RecycleLifeBars();
            for (Thalk::CCharacter* pHero : vpShown)
                kHud.AddLifeBar(pHero);
            kHud.PlaceLifeBars();
            kHud.UpdateDamageMarkers(16);
        };
        frame();
        kHud.AddDamageMarker(pAnn.get(), CGuiDamage::COLOUR_LIFE, 14.0f, CGuiDamage::KIND_NORMAL,
                             CGuiDamage::SOURCE_NONE);
        frame();
        ASSERT_EQ(kHud.GetActiveLifeBars().size(), 1u);
        CEGUI::Window* pBar = kHud.GetActiveLifeBars()[0]->GetContainer();
        CEGUI::Window* pPlate = kHud.GetActiveLifeBars()[0]->GetPlate()->GetFrame();
        CEGUI::Window* pDamage = kHud.GetDamageMarkers().at(0)->GetMainWindow();
        ASSERT_TRUE(pBar->isEffectiveVisible() && pPlate->isEffectiveVisible() && pDamage->isEffectiveVisible());
        // Everything that belongs to the scene and must stay below the panels. The second hero's
        // bar joins later, when it has been made.
        std::vector<const CEGUI::Window*> vpScene = {pBar, pPlate, pDamage, kHud.GetEventMarker()->GetRootWindow(),
                                                     kHud.GetScreenArrow()};
        CEGUI::Window* pMap = kHud.GetMiniMap()->GetRootWindow();
        CEGUI::Window* pReplay = GuiData::GetWindow("ReplayControl");
        ASSERT_NE(pReplay, nullptr);
        // Compares each panel under the root with each window of the scene. The Scene layer is
        // left out because it holds those windows, and always-on-top windows because they follow
        // their own order.
        const auto check = [&](const std::string& strWhen)
        {
            std::size_t uiPanels = 0;
            for (std::size_t i = 0; i < pRoot->getChildCount(); ++i)
            {
                const CEGUI::Window* pPanel = pRoot->getChildAtIdx(i);
                if (pPanel->getName() == "Scene" || pPanel->isAlwaysOnTop())
                    continue;
                ++uiPanels;
                for (const CEGUI::Window* pShown : vpScene)
                    EXPECT_TRUE(pPanel->isInFront(*pShown))
                        << strWhen << ": " << pPanel->getName() << " under " << pShown->getNamePath();
            }
            // Shows that the loop compared a real number of panels and did not pass on an almost
            // empty root.
            EXPECT_GT(uiPanels, 40u) << strWhen;
            EXPECT_TRUE(pDamage->isInFront(*pPlate)) << strWhen << ": the markers over the plates";
            EXPECT_TRUE(pMap->isInFront(*pRoot)) << strWhen;
            EXPECT_TRUE(pReplay->isInFront(*pRoot)) << strWhen;
        };
        check("made");
        // A plate made after every panel.
        vpShown.push_back(pBob.get());
        frame();
        ASSERT_EQ(kHud.GetActiveLifeBars().size(), 2u);
        vpScene.push_back(kHud.GetActiveLifeBars()[1]->GetContainer());
        check("a plate made later");
        // Sending a child to the back also moves its parents, so the whole panel drops among its
        // siblings and the HUD must restore the order.
        GuiData::GetWindow("Match/Sort5_Img/ShortCut5")->moveToBack();
        check("a panel sunk with its child");
        pRoot->activate();
        check("the HUD raised by a click");
        pBar->moveToFront();
        check("a plate raised");
        CEGUI::Window* pStats = GuiData::GetWindow("Match/GameStats");
        pStats->hide();
        pStats->show();
        pStats->activate();
        check("the statistics shown again");
        pMap->moveToBack();
        check("the mini-map sent back");

        // Under the mini-map's corner: the bars, plates and markers go.
        const CEGUI::Rectf kMap = kHud.GetMiniMap()->GetShownArea();
        // The area must have a real size here, since the point computed from it has to fall inside
        // the map.
        ASSERT_GT(kMap.getWidth(), 100.0f);
        const CEGUI::Sizef kScreen = pRoot->getPixelSize();
        // Turns a point of the map's area, a fifth across and halfway down, from pixels into the
        // screen fractions that the projection uses.
        fAtX = kMap.getPosition().d_x / kScreen.d_width + 0.2f * kMap.getWidth() / kScreen.d_width + 0.049f;
        fAtY = kMap.getPosition().d_y / kScreen.d_height + 0.5f * kMap.getHeight() / kScreen.d_height + 0.04f;
        kHud.AddDamageMarker(pAnn.get(), CGuiDamage::COLOUR_LIFE, 3.0f, CGuiDamage::KIND_NORMAL,
                             CGuiDamage::SOURCE_NONE);
        frame();
        for (const auto& pShown : kHud.GetActiveLifeBars())
            EXPECT_FALSE(pShown->GetContainer()->isEffectiveVisible()) << "a bar over the map";
        for (const auto& pMarker : kHud.GetDamageMarkers())
            EXPECT_FALSE(pMarker->GetMainWindow()->isEffectiveVisible()) << GuiData::GetText(pMarker->GetMainWindow());
        // The map put away by its button: they show there again.
        CEGUI::Window* pButton = GuiData::GetWindow("Match/BackgroundMenu/mapButton");
        ASSERT_NE(pButton, nullptr);
        CEGUI::MouseEventArgs kClick(pButton);
        // The map button is driven by MouseClick, which carries a mouse button, so the left one is
        // set explicitly.
        kClick.button = CEGUI::LeftButton;
        pButton->fireEvent("MouseClick", kClick);
        // A map that is put away reports an area of no width, so nothing can count as lying under
        // it and the bars return in the next frame.
        EXPECT_EQ(kHud.GetMiniMap()->GetShownArea().getWidth(), 0.0f);
        frame();
        for (const auto& pShown : kHud.GetActiveLifeBars())
            EXPECT_TRUE(pShown->GetContainer()->isEffectiveVisible()) << "the map put away";
        // Shown again, the map hides them again.
        pButton->fireEvent("MouseClick", kClick);
        frame();
        for (const auto& pShown : kHud.GetActiveLifeBars())
            EXPECT_FALSE(pShown->GetContainer()->isEffectiveVisible()) << "the map shown again";
        check("the map toggled");
        // Under the replay panel's ground, as under the map.
        const CEGUI::Rectf kReplay = GuiData::GetWindow("ReplayControl/fond")->getUnclippedOuterRect().get();
        // Ten pixels inside the left edge of the replay panel's ground and halfway down, again as
        // screen fractions.
        fAtX = (kReplay.left() + 10.0f) / kScreen.d_width + 0.049f;
        fAtY = (kReplay.top() + 0.5f * kReplay.getHeight()) / kScreen.d_height + 0.04f;
        frame();
        for (const auto& pShown : kHud.GetActiveLifeBars())
            EXPECT_FALSE(pShown->GetContainer()->isEffectiveVisible()) << "a bar under the replay panel";
        // Back to the starting point: the bars must reappear, which shows that hiding is decided
        // anew in each frame and does not stick to a bar.
        fAtX = 0.3f;
        fAtY = 0.6f;
        frame();
        for (const auto& pShown : kHud.GetActiveLifeBars())
            EXPECT_TRUE(pShown->GetContainer()->isEffectiveVisible()) << "a bar clear of the panels";
    }
    Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = nullptr;
}

// Sends a long accented name, a team-coloured word and a broken byte through the message log, then
// reads the text the windows hold.
TEST_F(GuiMatchWindows, MessagesAreBoundedAndShownAsUtf8)
{
    ASSERT_TRUE(InitNull());
    CGuiMatch kHud;
    kHud.Init(CGuiMatch::CSettings());
    std::string strLong;
    // Each round adds 6 bytes but four characters, so the loop stops at exactly 300 bytes after 50
    // rounds.
    while (strLong.size() < 300)
        strLong += "\xC3\xA9t\xC3\xA9 ";
    kHud.AddMessage(CGuiMatch::TeamName(1, strLong));
    kHud.AddMessage(CGuiMatch::TeamName(2, "DISCONNECTED"));
    kHud.AddMessage(std::string("bad \xFF byte"));
    const auto vpShown = kHud.GetMessageLog()->GetShownLines();
    ASSERT_EQ(vpShown.size(), 3u);
    EXPECT_EQ(Sdk::GetGuiShownText(GuiData::GetText(vpShown[0]->m_pWindow)), Sdk::EscapeGuiMarkup(strLong));
    // FF can never occur in valid UTF-8, so it must appear as the replacement character, whose
    // three bytes are searched for here.
    EXPECT_NE(GuiData::GetText(vpShown[2]->m_pWindow).find("\xEF\xBF\xBD"), std::string::npos);
}
} // namespace

namespace
{
// Adds nothing to the fixture; the separate name keeps the drawing test in a suite of its own that
// can be selected by filter.
class GuiMatchPixels : public Test::CGameGuiTest
{
};

// Draws real frames and reads a pixel back, so it needs InitGl where the other window tests use
// InitNull.
TEST_F(GuiMatchPixels, DrawsTheBackgroundMenuButtons)
{
    if (!InitGl())
        GL_MISSING() << "no GL device";
    CGuiMatch kHud;
    kHud.Init(CGuiMatch::CSettings());
    kHud.SetTeamScore(1, 2);
    // Runs 300 frames of 16 ms, the first 100 as a briefing and the rest with the clock. At 16 ms
    // a second fills after 63 frames, with 1008 ms, so the 200 clock calls give three ticks.
    for (int i = 0; i < 300; ++i)
    {
        m_gui.Update(16);
        kHud.Update(16);
        if (i < 100)
            kHud.SetBriefingTime(0.0f);
        else
            kHud.UpdateClock(16);
        GuiData::SetTextByName("Match/BackgroundMenu/TimeElapsed", kHud.GetElapsedText(i < 100));
        DrawFrame();
    }
    SaveScreenshot("GuiMatchPixels");
    // The menu button's face, at the top right.
    const Rgba vFace = Pixel(static_cast<unsigned int>(WIDTH * 0.95f), static_cast<unsigned int>(HEIGHT * 0.02f));
    ASSERT_EQ(vFace.size(), 4u);
    // Adds the three colour components; a sum over 60 means that something brighter than near
    // black was drawn there. It does not pin the exact colour.
    EXPECT_GT(int(vFace[0]) + vFace[1] + vFace[2], 60);
}
} // namespace

namespace
{
// A receiver whose handler removes its own binding, or every binding, while
// the event that called it is being delivered.
class CSelfRemovingReceiver : public Thalk::CStateGuiEventsReceiver<CSelfRemovingReceiver>
{
public:
    // Removes every binding of this receiver while one of them is still running, so the dispatcher
    // must not touch a removed binding after this returns. The call is counted first, so the test
    // can tell how many were delivered.
    bool OnClicked(const CEGUI::EventArgs&)
    {
        ++m_iCalls;
        UnsubscribeAll();
        return true;
    }
    int m_iCalls = 0;
};

class GuiMatchDispatch : public Test::CGameGuiTest
{
};

// Binds the same handler twice to one button. The first call removes both, so the second must not
// run in the same event, although it was bound when the event started.
TEST_F(GuiMatchDispatch, ABindingRemovedByItsOwnHandlerIsFreedSafelyAndCallsNothingMore)
{
    ASSERT_TRUE(InitNull());
    Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = m_gui.GetGuiSystem();
    CGuiMatch kHud;
    // Init loads the layout, which is where the button used below comes from.
    kHud.Init(CGuiMatch::CSettings());
    CSelfRemovingReceiver kReceiver;
    Sdk::CGuiWindow* pButton = kReceiver.GetWindow("Match/BackgroundMenu/menuButton");
    ASSERT_NE(pButton, nullptr);
    kReceiver.Subscribe<&CSelfRemovingReceiver::OnClicked>(pButton, "Clicked");
    kReceiver.Subscribe<&CSelfRemovingReceiver::OnClicked>(pButton, "Clicked");
    CEGUI::WindowEventArgs args(nullptr);
    GuiData::GetWindow("Match/BackgroundMenu/menuButton")->fireEvent("Clicked", args);
    EXPECT_EQ(kReceiver.m_iCalls, 1) << "the second binding went with the first";
    EXPECT_EQ(kReceiver.GetSubscriptionCount(), 0u);
    // A second event after the removal must reach nothing, so the count stays at one.
    GuiData::GetWindow("Match/BackgroundMenu/menuButton")->fireEvent("Clicked", args);
    EXPECT_EQ(kReceiver.m_iCalls, 1);
    Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = nullptr;
}
} // namespace
