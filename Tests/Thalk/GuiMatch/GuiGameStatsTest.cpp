// The HUD's game statistics panel on the match layout: a row a player in its
// team's column, the state icons and numbers of the heroes, and the rows of
// the players who left.
#include "HudTestHost.h"
#include "Sdk/GUI/GuiNames.h"
#include "Sdk/GUI/GuiText.h"
#include "Thalk/Game/Actors/Character/Cases/TreasureActor.h"
#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Gui/GameGuiFixture.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/Match/GuiHudWindows.h"
#include "Thalk/Gui/Match/GuiMatch.h"

#include <CEGUI/CEGUI.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Thalk::CCharacter;
using Thalk::CGuiMatch;
using Thalk::CHero;

// The text form in which CEGUI returns a colour rectangle, one ARGB value per corner. It is
// compared as a string, so spelling and corner order count.
constexpr const char* GREY = "tl:FF777777 tr:FF777777 bl:FF777777 br:FF777777";

TEST(GuiGameStatsTime, TheCarryingTimeIsWholeMinutesAndTwoDigitSeconds)
{
    // Fractions are dropped, not rounded: 187.9 becomes 187 seconds, which is 3 minutes and 7
    // seconds, and 59.99 stays at 0:59. Negative, NaN and infinite times show as 0:00; converting
    // the last two to an integer would be undefined behaviour in C++.
    const std::pair<float, const char*> akCases[] = {{187.9f, "3:07"}, {59.99f, "0:59"},  {765.0f, "12:45"},
                                                     {0.0f, "0:00"},   {60.0f, "1:00"},   {-4.0f, "0:00"},
                                                     {NAN, "0:00"},    {INFINITY, "0:00"}};
    for (const auto& [fSeconds, szText] : akCases)
        EXPECT_EQ(CGuiMatch::FormatCarryingTime(fSeconds), szText) << fSeconds;
}

// Runs the HUD on made-up players and heroes. AddPlayers fills the session and the hero list in
// step, so the player of id n has the hero at index n - 1 and, when the roster is built from all
// of them, row n - 1. Start creates the HUD, and a Frame must follow before the rows are read,
// since the rows are created and refreshed there.
class GuiGameStats : public Test::CGameGuiTest
{
protected:
    void SetUp() override { ASSERT_TRUE(InitNull()); }
    void TearDown() override
    {
        // The HUD goes before the base class takes down the GUI whose windows it uses.
        m_pHud.reset();
        ::Test::CGameGuiTest::TearDown();
    }

    // Players of ids 1.. with the given teams, named "P1", "P2"...; each has a
    // living hero of 100 life points, which the launch gave his player's id.
    void AddPlayers(const std::vector<std::uint32_t>& vuiTeams)
    {
        for (std::uint32_t uiTeam : vuiTeams)
        {
            // Taken from the size before the hero is added, so ids start at 1 and go on without
            // gaps over several calls.
            const std::uint32_t uiId = static_cast<std::uint32_t>(m_vpHeroes.size()) + 1;
            Thalk::NetPlayerInfo& kPlayer = m_host.m_kSession.m_mapPlayers[uiId];
            kPlayer.m_uiId = uiId;
            kPlayer.m_uiTeam = uiTeam;
            kPlayer.m_sPlayerName = "P" + std::to_string(uiId);
            auto pHero = std::make_unique<CHero>();
            pHero->SetLogin(kPlayer.m_sPlayerName);
            // The id is what links a hero to his row; the login set above is merely his name and
            // may occur twice.
            pHero->SetPlayerId(static_cast<std::int32_t>(uiId));
            pHero->SetTeam(static_cast<std::int32_t>(uiTeam));
            // The maximum is set before the life, so the life never stands above it.
            pHero->GetAttributes().m_afEquipment[Thalk::ATTRIBUTE_PV_MAX] = 100.0f;
            pHero->SetLife(100.0f);
            m_vpHeroes.push_back(std::move(pHero));
        }
    }

    void Start()
    {
        m_pHud = std::make_unique<CGuiMatch>();
        // Both getters read the fixture's members at each call, so a test can change the viewed
        // hero or the heroes after Start. The heroes getter hands out plain pointers; the fixture
        // keeps ownership.
        m_pHud->SetViewedHeroGetter([this]() -> CCharacter* { return m_pViewed; });
        m_pHud->SetHeroesGetter(
            [this]
            {
                std::vector<CCharacter*> vpHeroes;
                for (const auto& pHero : m_vpHeroes)
                    vpHeroes.push_back(pHero.get());
                return vpHeroes;
            });
        // Comes after the getters, so they are in place for whatever Init and the frames ask.
        m_pHud->Init(CGuiMatch::CSettings());
    }

    void Frame() { m_pHud->Update(16); }

    // A window of row i, wherever the row was placed; null when there is none.
    static CEGUI::Window* Row(std::size_t i, const char* szPrefix = "GameStatsOnePlayer")
    {
        // The team decides which column a row is in, so both are searched and a test needn't know
        // the side.
        for (const char* szColumn : {CGuiMatch::STATS_COLUMN_A, CGuiMatch::STATS_COLUMN_B})
        {
            CEGUI::Window* pColumn = GuiData::GetWindow(szColumn);
            // The windows of a row share its index as a suffix: the kills of row 1 are in
            // "GameStatsKills1".
            const std::string strName = szPrefix + std::to_string(i);
            if (pColumn != nullptr)
                if (CEGUI::Window* pFound = pColumn->getChildRecursive(strName))
                    return pFound;
        }
        return nullptr;
    }
    static std::string Text(std::size_t i, const char* szPrefix) { return GuiData::GetText(Row(i, szPrefix)); }
    static std::string Icon(std::size_t i) { return Thalk::HudWindows::GetImage(Row(i, "GameStatsTeam")); }
    // Turns the layout's "set: image:" spelling into the name form that Icon returns, so the two
    // can be compared.
    static std::string Image(const char* szName) { return Sdk::ToGuiImageName(szName); }
    // Reads the window's own flag, which in CEGUI ignores hidden parents: a column can count as
    // shown inside a hidden panel. The window has to exist.
    static bool Shown(const char* szName) { return GuiData::GetWindow(szName)->isVisible(); }

    GuiMatchTest::CHudHost m_host;
    std::vector<std::unique_ptr<CHero>> m_vpHeroes;
    CCharacter* m_pViewed = nullptr;
    // Declared last and so destroyed first, while the heroes its getters hand out and the host are
    // still alive.
    std::unique_ptr<CGuiMatch> m_pHud;
};

TEST_F(GuiGameStats, ThreeAgainstThreeFillTheirColumnsWithTheHeroesNumbers)
{
    // The teams alternate, so even rows belong to team 1 and odd rows to team 2.
    AddPlayers({1, 2, 1, 2, 1, 2});
    m_pViewed = m_vpHeroes[2].get();
    // These land on P2, row 1; the other rows keep zeros, which shows that numbers don't spread to
    // a neighbour.
    m_vpHeroes[1]->AddStatistic(Thalk::STAT_HEROKILLED, 3.0f);
    m_vpHeroes[1]->AddStatistic(Thalk::STAT_DEATH, 2.9f);
    m_vpHeroes[1]->AddStatistic(Thalk::STAT_DURATIONCARRIED, 187.9f);
    m_vpHeroes[3]->SetLife(0.0f);
    // A local object, while the heroes live as long as the fixture, so its carrier has to let go
    // of it before the test ends.
    Thalk::TreasureActor kTreasure;
    m_vpHeroes[4]->SetCarriedObject(&kTreasure);
    Start();
    ASSERT_NE(GuiData::GetWindow(CGuiMatch::STATS_PANEL), nullptr);
    EXPECT_FALSE(Shown(CGuiMatch::STATS_PANEL)) << "the panel is hidden at start";
    Frame();
    // The roster follows the ids and not the teams; the split into columns happens when the rows
    // are placed.
    EXPECT_EQ(m_pHud->GetRoster(), (std::vector<std::string>{"P1", "P2", "P3", "P4", "P5", "P6"}));
    for (const char* szName : {CGuiMatch::STATS_COLUMN_A, CGuiMatch::STATS_BACKGROUND_A, CGuiMatch::STATS_COLUMN_B,
                               CGuiMatch::STATS_BACKGROUND_B})
        EXPECT_TRUE(Shown(szName)) << szName;

    CEGUI::Window* pColumnA = GuiData::GetWindow(CGuiMatch::STATS_COLUMN_A);
    for (std::size_t i = 0; i < 6; ++i)
    {
        CEGUI::Window* pRow = Row(i);
        ASSERT_NE(pRow, nullptr) << i;
        // Compares two truths at once: even rows must be in the left column, and odd rows must not
        // be.
        EXPECT_EQ(pRow->getParent() == pColumnA, i % 2 == 0) << "team 1 goes left: row " << i;
        // Each column counts its own rows. The integer division gives the place in the column: row
        // 5 is third on the right, 5 / 2 = 2, so its offset is 46.
        EXPECT_EQ(pRow->getPosition().d_y.d_offset, 23.0f * float(i / 2)) << i;
        EXPECT_EQ(pRow->getSize().d_height.d_offset, 23.0f);
        EXPECT_FALSE(Row(i, "FirstHeroHighlightStats")->isVisible());
    }
    // The colour is markup around the name, so the expected text contains the tags as well.
    EXPECT_EQ(Text(2, "GameStatsPlayer"), "#color#22845EFFP3#/color#") << "the local player is green";
    EXPECT_EQ(Text(1, "GameStatsPlayer"), "P2");
    EXPECT_EQ(Text(1, "GameStatsKills"), "3");
    EXPECT_EQ(Text(1, "GameStatsDeaths"), "2") << "toward zero";
    EXPECT_EQ(Text(1, "GameStatsCarryingTime"), "3:07");
    EXPECT_EQ(Text(0, "GameStatsCarryingTime"), "0:00");
    EXPECT_EQ(Icon(0), Image("set:Marrak image:Icon_TeamA"));
    EXPECT_EQ(Icon(1), Image("set:Marrak image:Icon_TeamB"));
    // Death replaces the team icon: P4 belongs to team 2 but doesn't show its badge.
    EXPECT_EQ(Icon(3), Image("set:Marrak image:Mort")) << "a dead hero";
    EXPECT_EQ(Icon(4), Image("set:Marrak image:Coffre")) << "the treasure's carrier";

    // Every frame follows the heroes, shown or not.
    m_vpHeroes[4]->SetCarriedObject(nullptr);
    m_vpHeroes[1]->AddStatistic(Thalk::STAT_HEROKILLED, 1.0f);
    Frame();
    // The icon is worked out anew each frame, so the team's badge returns once the treasure is
    // gone.
    EXPECT_EQ(Icon(4), Image("set:Marrak image:Icon_TeamA"));
    EXPECT_EQ(Text(1, "GameStatsKills"), "4");
}

TEST_F(GuiGameStats, AnEmptyTeamHidesItsColumnAndNoPlayerHidesBoth)
{
    AddPlayers({1, 1});
    m_pViewed = m_vpHeroes[0].get();
    Start();
    Frame();
    EXPECT_TRUE(Shown(CGuiMatch::STATS_COLUMN_A));
    EXPECT_TRUE(Shown(CGuiMatch::STATS_BACKGROUND_A));
    EXPECT_FALSE(Shown(CGuiMatch::STATS_COLUMN_B));
    EXPECT_FALSE(Shown(CGuiMatch::STATS_BACKGROUND_B));

    // Dropped explicitly because Start builds the new HUD before the assignment would destroy the
    // old one; the two would overlap on the same windows.
    m_pHud.reset();
    // A copy, so the same players can be put back after the HUD has started without any.
    const Thalk::NetPlayerMap mapPlayers = m_host.m_kSession.m_mapPlayers;
    m_host.m_kSession.m_mapPlayers.clear();
    Start();
    Frame();
    // Also shows that a frame without players creates no row.
    EXPECT_EQ(Row(0), nullptr) << "the first HUD's rows went with it";
    for (const char* szName : {CGuiMatch::STATS_COLUMN_A, CGuiMatch::STATS_BACKGROUND_A, CGuiMatch::STATS_COLUMN_B,
                               CGuiMatch::STATS_BACKGROUND_B})
        EXPECT_FALSE(Shown(szName)) << szName;

    // A level launched at start gets its players after the HUD's init: the
    // rows come with the first frame that has them.
    m_host.m_kSession.m_mapPlayers = mapPlayers;
    Frame();
    // The roster was not fixed as empty by the earlier frame; it is filled by the first frame that
    // finds players.
    EXPECT_EQ(m_pHud->GetRoster(), (std::vector<std::string>{"P1", "P2"}));
    EXPECT_NE(Row(1), nullptr);
    EXPECT_TRUE(Shown(CGuiMatch::STATS_COLUMN_A));
}

TEST_F(GuiGameStats, APlayerWhoLeavesIsGreyedInHisPlaceAndTheOthersFollowOn)
{
    AddPlayers({1, 2, 1, 2});
    m_pViewed = m_vpHeroes[0].get();
    Start();
    Frame();
    EXPECT_EQ(Text(1, "GameStatsKills"), "0");

    // Removes P2 from the session alone. His hero stays in the list, so the greying has to come
    // from the missing player, not from a missing hero.
    m_host.m_kSession.m_mapPlayers.erase(2);
    // With P2 gone, P3 is second in the session's list but still has row 2. A row that read its
    // player by position would show these numbers one row too high.
    m_vpHeroes[2]->AddStatistic(Thalk::STAT_HEROKILLED, 5.0f);
    m_vpHeroes[3]->AddStatistic(Thalk::STAT_DEATH, 1.0f);
    Frame();
    EXPECT_EQ(Row(1, "GameStatsPlayer")->getProperty("TextColours"), GREY);
    EXPECT_EQ(Text(1, "GameStatsPlayer"), "P2") << "the name stays as it was";
    EXPECT_EQ(Icon(1), Image("set:Marrak image:Mort"));
    // The numbers are hidden rather than set to zero, so no score seems to be claimed for him.
    for (const char* szPrefix : {"GameStatsKills", "GameStatsDeaths", "GameStatsCarryingTime"})
        EXPECT_FALSE(Row(1, szPrefix)->isVisible()) << szPrefix;
    // Row 1 is the first of the right column, hence offset 0; P4 below doesn't move up.
    EXPECT_EQ(Row(1)->getPosition().d_y.d_offset, 0.0f) << "the row keeps its place";
    EXPECT_EQ(Text(2, "GameStatsKills"), "5") << "the rows after it follow their own players";
    EXPECT_EQ(Text(3, "GameStatsDeaths"), "1");
    EXPECT_NE(Row(2, "GameStatsPlayer")->getProperty("TextColours"), GREY);

    // A list shorter than the roster: the last rows compare as disconnected.
    m_host.m_kSession.m_mapPlayers.erase(4);
    // Players 1 and 3 remain for a roster of four, so a lookup by row index would run past the end
    // of the list.
    Frame();
    EXPECT_EQ(Row(3, "GameStatsPlayer")->getProperty("TextColours"), GREY);
    EXPECT_FALSE(Row(3, "GameStatsDeaths")->isVisible());
    EXPECT_EQ(Text(2, "GameStatsKills"), "5");

    // He does not come back in the list's order: a greyed row stays greyed.
    m_host.m_kSession.m_mapPlayers[2].m_sPlayerName = "P2";
    // The check is made after a further frame, because that is when a returning player could have
    // revived the row.
    Frame();
    EXPECT_EQ(Row(1, "GameStatsPlayer")->getProperty("TextColours"), GREY);
}

// Two players may share a name: each row follows its own player's hero, only
// the viewed player's row is green, and the one who leaves is the one greyed.
TEST_F(GuiGameStats, RowsFollowTheirPlayersByIdNotByName)
{
    AddPlayers({1, 2, 1});
    // The name changes in the session and in the hero's login alike, so no lookup by name could
    // tell the two apart.
    for (std::uint32_t uiId : {1u, 2u})
    {
        m_host.m_kSession.m_mapPlayers[uiId].m_sPlayerName = "Twin";
        m_vpHeroes[uiId - 1]->SetLogin("Twin");
    }
    // The twins get different numbers, 1 against 7 kills, so a swapped or shared row is noticed at
    // once.
    m_vpHeroes[0]->AddStatistic(Thalk::STAT_HEROKILLED, 1.0f);
    m_vpHeroes[1]->AddStatistic(Thalk::STAT_HEROKILLED, 7.0f);
    m_vpHeroes[1]->AddStatistic(Thalk::STAT_DEATH, 2.0f);
    m_vpHeroes[1]->SetLife(0.0f);
    // The second twin is viewed on purpose: a search by name would stop at the first one and
    // colour the wrong row.
    m_pViewed = m_vpHeroes[1].get();
    Start();
    Frame();
    EXPECT_EQ(Text(0, "GameStatsPlayer"), "Twin") << "not the viewed player";
    EXPECT_EQ(Text(1, "GameStatsPlayer"), "#color#22845EFFTwin#/color#");
    EXPECT_EQ(Text(0, "GameStatsKills"), "1");
    EXPECT_EQ(Text(0, "GameStatsDeaths"), "0");
    EXPECT_EQ(Icon(0), Image("set:Marrak image:Icon_TeamA"));
    EXPECT_EQ(Text(1, "GameStatsKills"), "7");
    EXPECT_EQ(Text(1, "GameStatsDeaths"), "2");
    EXPECT_EQ(Icon(1), Image("set:Marrak image:Mort"));

    // The first Twin leaves: his row greys, the other Twin's goes on.
    m_host.m_kSession.m_mapPlayers.erase(1);
    // Added after the first twin left: 7 + 1 = 8 must appear in row 1, though only one "Twin" is
    // left in the session.
    m_vpHeroes[1]->AddStatistic(Thalk::STAT_HEROKILLED, 1.0f);
    Frame();
    EXPECT_EQ(Row(0, "GameStatsPlayer")->getProperty("TextColours"), GREY);
    EXPECT_FALSE(Row(0, "GameStatsKills")->isVisible());
    EXPECT_NE(Row(1, "GameStatsPlayer")->getProperty("TextColours"), GREY);
    EXPECT_TRUE(Row(1, "GameStatsKills")->isVisible());
    EXPECT_EQ(Text(1, "GameStatsKills"), "8");
    // The third player's row is unaffected by the leaver before it.
    EXPECT_EQ(Text(2, "GameStatsKills"), "0");
    // A leaver stays greyed, even if a player of his id shows up again.
    m_host.m_kSession.m_mapPlayers[1].m_sPlayerName = "Twin";
    Frame();
    EXPECT_FALSE(Row(0, "GameStatsKills")->isVisible());
}

TEST_F(GuiGameStats, NamesShowAsTypedAndAPlayerWithoutAHeroOnlyHisName)
{
    AddPlayers({1, 2});
    // The name looks like the HUD's own colour markup. If it were interpreted, the player would
    // choose his own colour and just "X" would show.
    m_host.m_kSession.m_mapPlayers[1].m_sPlayerName = "#color#FF0000FFX#/color#";
    m_vpHeroes[0]->SetLogin("#color#FF0000FFX#/color#");
    // Takes away the second player's hero while the player stays in the session.
    m_vpHeroes.pop_back();
    m_pViewed = m_vpHeroes[0].get();
    Start();
    Frame();
    // The name shows as typed, or as much of it as its column holds and
    // "...", as a plate cuts it.
    const std::string strShown = Sdk::GetGuiShownText(Text(0, "GameStatsPlayer"));
    // What the full name looks like once escaped: the tags appear as ordinary characters.
    const std::string strWhole = Sdk::GetGuiShownText(Sdk::EscapeGuiMarkup("#color#FF0000FFX#/color#"));
    // The shown text without its last three characters. The size is checked first, because
    // subtracting 3 from a shorter unsigned size would wrap round.
    const std::string strCut = strShown.size() > 3 ? strShown.substr(0, strShown.size() - 3) : std::string();
    // Passes for the whole name, or for a beginning of it followed by "...". An interpreted name
    // would show as "X", which is neither. The rfind with position 0 is a test for a prefix.
    EXPECT_TRUE(strShown == strWhole || (strShown.size() > 3 && strShown.compare(strCut.size(), 3, "...") == 0 &&
                                         strWhole.rfind(strCut, 0) == 0))
        << "the local name's own markup is not its colour: " << strShown;
    EXPECT_EQ(Text(1, "GameStatsPlayer"), "P2");
    // Empty rather than "0": without a hero there are no numbers to show, but the row isn't greyed
    // away.
    EXPECT_EQ(Text(1, "GameStatsKills"), "");
}

// A long name ends with "..." within its column: it never runs into the
// kills beside it.
TEST_F(GuiGameStats, ALongNameEndsWithDotsWithinItsColumn)
{
    AddPlayers({1, 2});
    const std::string strLong = "Wolfgang_Amadeus_Mozart_of_Salzburg_and_Vienna";
    m_host.m_kSession.m_mapPlayers[2].m_sPlayerName = strLong;
    m_vpHeroes[1]->SetLogin(strLong);
    // The other player is viewed, so the long name comes without colour tags and its text can be
    // measured and cut directly.
    m_pViewed = m_vpHeroes[0].get();
    Start();
    Frame();
    CEGUI::Window* pName = Row(1, "GameStatsPlayer");
    ASSERT_NE(pName, nullptr);
    const std::string strShown = Text(1, "GameStatsPlayer");
    // Guards the subtractions below, which need more than the three dots.
    ASSERT_GT(strShown.size(), 3u);
    EXPECT_EQ(strShown.substr(strShown.size() - 3), "...");
    // What stands before the dots must be an unchanged beginning of the name.
    EXPECT_EQ(strLong.rfind(strShown.substr(0, strShown.size() - 3), 0), 0u) << strShown;
    ASSERT_NE(pName->getFont(), nullptr);
    // Measured in pixels with the label's own font, since the number of characters that fit
    // depends on their widths.
    EXPECT_LE(Sdk::GetGuiTextExtent(*pName->getFont(), strShown), pName->getPixelSize().d_width);
    const CEGUI::Window* pKills = Row(1, "GameStatsKills");
    ASSERT_NE(pKills, nullptr);
    // The right edge of the name against the left edge of the kills. Both positions can mix a
    // relative and a fixed part, so each is first turned into pixels with its parent's width.
    EXPECT_LE(CEGUI::CoordConverter::asAbsolute(pName->getXPosition() + pName->getWidth(),
                                                pName->getParentPixelSize().d_width),
              CEGUI::CoordConverter::asAbsolute(pKills->getXPosition(), pKills->getParentPixelSize().d_width));
}
} // namespace
