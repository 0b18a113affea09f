// The background menu's objective, its arrows and the direction and width of
// a heard sound's marker.
#include "Thalk/Game/Actors/Character/Cases/TreasureActor.h"
#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/Actors/Match/RandomEventsManager.h"
#include "Thalk/Gui/GameGuiFixture.h"
#include "Thalk/Gui/GuiCardToolTip.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/GuiSystem.h"
#include "Thalk/Gui/Match/GuiMatch.h"

#include <CEGUI/CEGUI.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
using ::GuiData::GetLocalizedText;
using ::GuiData::GetText;
using ::GuiData::GetWindow;
using Thalk::CCharacter;
using Thalk::CGuiMatch;

constexpr float PI = 3.14159265f;

// The HUD on the match layout with a viewed hero at the origin and the camera
// ten units behind it (towards -y): "up" on screen is +y.
class GuiMatchObjective : public Test::CGameGuiTest
{
protected:
    // InitNull comes first because the layout windows the tests look up by name must exist. A
    // failed ASSERT here leaves SetUp, and gtest then skips the test body but still runs TearDown.
    void SetUp() override
    {
        ASSERT_TRUE(InitNull());
        m_kHero.SetTeam(1);
        Wire();
    }

    // A fresh HUD on the same GUI, seeing through the fixture's hooks.
    void Wire()
    {
        // The new HUD is built before the assignment destroys the old one, so two exist for a
        // moment. The new one has hooks but no settings until Start calls Init, so a test that
        // calls Wire again must call Start again too.
        m_pHud = std::make_unique<CGuiMatch>();
        // The hooks capture the fixture and read its members at call time. A test can therefore
        // change m_pViewed, m_kExit or the two flags halfway through without wiring again.
        m_pHud->SetViewedHeroGetter([this]() -> CCharacter* { return m_pViewed; });
        m_pHud->SetCameraGroundGetter([] { return NiPoint2(0.0f, -10.0f); });
        m_pHud->SetExitFinder(
            [this](std::int32_t, NiPoint3& kExit)
            {
                kExit = m_kExit;
                return m_bHasExit;
            });
        // The comma expression puts whatever point is asked for at the middle of the screen and
        // returns m_bExitInView as the answer. The flag thus decides "on screen" for a sound's
        // source as well as for the exit. The second callback accepts everything.
        m_pHud->SetProjector([this](const NiPoint3&, float& fX, float& fY)
                             { return fX = 0.5f, fY = 0.5f, m_bExitInView; },
                             [](const NiPoint3&, float) { return true; });
    }

    void Start(std::int32_t iGameMode)
    {
        CGuiMatch::CSettings kSettings;
        kSettings.m_iGameMode = iGameMode;
        m_pHud->Init(kSettings);
    }

    // The HUD goes while the hero and the members its hooks read are still alive. The events
    // manager is a singleton, so an event left set would reach the tests that run afterwards.
    void TearDown() override
    {
        m_pHud.reset();
        Thalk::RandomEventsManager::GetInstance().SetCurrentEvent(Thalk::RANDOM_EVENT_UNKNOWN, 0.0f);
    }

    static std::string Consign() { return GetText(GetWindow("Match/Objective/Consign")); }
    static bool PanelArrowShown() { return GetWindow("Match/Objective/OrientationArrow")->isVisible(); }
    // Dereferenced without a check, so call it on a HUD that has its arrow; the tests do so after
    // Start.
    CEGUI::Window& ScreenArrow() const { return *m_pHud->GetScreenArrow(); }

    CCharacter m_kHero;
    CCharacter* m_pViewed = &m_kHero;
    // SetUp replaces this first HUD through Wire before a test body runs.
    std::unique_ptr<CGuiMatch> m_pHud = std::make_unique<CGuiMatch>();
    // Five units along +x is to the hero's right as seen from the camera, which gives direction
    // angle 0.
    NiPoint3 m_kExit{5.0f, 0.0f, 0.0f};
    bool m_bHasExit = true;
    bool m_bExitInView = false;
};

TEST_F(GuiMatchObjective, TheTeamsTitlesAndTheSearchObjectiveShowAfterInit)
{
    Start(0);
    EXPECT_EQ(GetText(GetWindow("Match/BackgroundMenu/Team1_Title")),
              std::string(GetLocalizedText("BlueTeam").c_str()));
    EXPECT_EQ(GetText(GetWindow("Match/BackgroundMenu/Team2_Title")), std::string(GetLocalizedText("RedTeam").c_str()));
    m_pHud->SetTeamTitle(2, "Leavers");
    // There is no third team: the call must be harmless and must not spill into team 2's title,
    // which the next check reads.
    m_pHud->SetTeamTitle(3, "Nobody");
    EXPECT_EQ(GetText(GetWindow("Match/BackgroundMenu/Team2_Title")), "Leavers");
    EXPECT_EQ(m_pHud->GetObjective(1), 0);
    EXPECT_EQ(m_pHud->GetObjective(2), 0);
    EXPECT_EQ(Consign(), std::string(GetLocalizedText("Search").c_str()));
    EXPECT_TRUE(PanelArrowShown());
    EXPECT_FALSE(ScreenArrow().isVisible());
}

TEST_F(GuiMatchObjective, EachObjectiveOfTheViewedTeamShowsItsInstruction)
{
    struct Case
    {
        std::int32_t iGameMode;
        std::int32_t iTeam;
        std::int32_t iValue;
        std::int32_t iViewedTeam;
        // Expected objectives after the call, indexed by team - 1. The rows pair the values with
        // their labels: 0 Search, 1 TakeBack, 2 Exit, 3 GainLove. In mode 0, giving a team 2 or 3
        // sets the other team to 1, while giving it 1 leaves the other at 0.
        std::int32_t aiObjectives[2];
        const char* szLabel;
        bool bPanelArrow;
    };
    const Case akCases[] = {
        // One chest for all: the other team must take the treasure back.
        {0, 1, 2, 1, {2, 1}, "Exit", true},
        {0, 1, 2, 2, {2, 1}, "TakeBack", true},
        {0, 2, 3, 2, {1, 3}, "GainLove", false},
        {0, 2, 3, 1, {1, 3}, "TakeBack", true},
        {0, 1, 1, 1, {1, 0}, "TakeBack", true},
        // Another mode leaves the other team's objective.
        {1, 1, 2, 2, {2, 0}, "Search", true},
        {2, 2, 3, 2, {0, 3}, "GainLove", false},
        // Team 0 clears both, another team changes nothing.
        {0, 0, 2, 1, {0, 0}, "Search", true},
        {0, 5, 2, 1, {0, 0}, "Search", true},
        // A hero of no team reads the search.
        {0, 1, 2, 0, {2, 1}, "Search", true},
    };
    for (const Case& kCase : akCases)
    {
        // A fresh HUD for each row, so both objectives start at 0 and nothing carries over from
        // the row before.
        Wire();
        Start(kCase.iGameMode);
        // The team has to be set before SetObjective: no Update runs in between, so the
        // instruction read below is the one that call wrote.
        m_kHero.SetTeam(kCase.iViewedTeam);
        m_pHud->SetObjective(kCase.iTeam, kCase.iValue);
        const std::string strCase = "mode " + std::to_string(kCase.iGameMode) + " team " + std::to_string(kCase.iTeam) +
                                    " value " + std::to_string(kCase.iValue);
        EXPECT_EQ(m_pHud->GetObjective(1), kCase.aiObjectives[0]) << strCase;
        EXPECT_EQ(m_pHud->GetObjective(2), kCase.aiObjectives[1]) << strCase;
        EXPECT_EQ(Consign(), std::string(GetLocalizedText(kCase.szLabel).c_str())) << strCase;
        EXPECT_EQ(PanelArrowShown(), kCase.bPanelArrow) << strCase;
    }
    // Without a viewed hero the instruction is the search.
    m_pViewed = nullptr;
    // Runs on the last row's HUD, in mode 0. A viewer of team 1 would read GainLove and lose the
    // panel arrow; with no viewer both fall back to the search.
    m_pHud->SetObjective(1, 3);
    EXPECT_EQ(Consign(), std::string(GetLocalizedText("Search").c_str()));
    EXPECT_TRUE(PanelArrowShown());
}

TEST_F(GuiMatchObjective, TheCarrierTeamGainsLoveOrRunsForTheExitAndTheOtherTakesItBack)
{
    const struct
    {
        std::int32_t iGameMode;
        std::int32_t iCarrierTeam;
        std::int32_t aiObjectives[2];
    } akCases[] = {
        {0, 1, {3, 1}}, {0, 2, {1, 3}}, {1, 1, {2, 0}}, {1, 2, {0, 2}}, {2, 2, {0, 2}}, {0, 0, {0, 0}}, {1, 7, {0, 0}},
    };
    for (const auto& kCase : akCases)
    {
        Wire();
        Start(kCase.iGameMode);
        // Team 1 carries first so that the second call has something to undo. In row {1, 2, {0,
        // 2}} team 1 goes from 2 back to 0 as team 2 gets 2. A carrier team of 0 or 7 clears both,
        // unlike SetObjective, which ignores an unknown team.
        m_pHud->SetCarrierTeam(1);
        m_pHud->SetCarrierTeam(kCase.iCarrierTeam);
        EXPECT_EQ(m_pHud->GetObjective(1), kCase.aiObjectives[0]) << kCase.iGameMode << " " << kCase.iCarrierTeam;
        EXPECT_EQ(m_pHud->GetObjective(2), kCase.aiObjectives[1]) << kCase.iGameMode << " " << kCase.iCarrierTeam;
    }
}

TEST_F(GuiMatchObjective, TheScreenArrowPointsToAnExitOffScreenOnAPulsingEllipse)
{
    Start(0);
    m_pHud->SetObjective(1, 2);
    // The first frame's pulse is at t = 0: 1.025.
    m_pHud->UpdateObjectiveArrow(m_kHero, 0);
    ASSERT_TRUE(ScreenArrow().isVisible());
    const CEGUI::UVector2 kAt = ScreenArrow().getPosition();
    // getPosition gives the top left corner, so half the size is added to compare centres. Half
    // the width serves both axes.
    const float fHalf = ScreenArrow().getSize().d_width.d_scale / 2.0f;
    // The exit lies to the right of the hero: angle 0.
    EXPECT_NEAR(kAt.d_x.d_scale + fHalf, 0.5f + 0.49f * 1.025f, 1e-5f);
    EXPECT_NEAR(kAt.d_y.d_scale + fHalf, 0.5f, 1e-5f);
    const CEGUI::Quaternion kTurn = CEGUI::Quaternion::eulerAnglesRadians(0, 0, PI / 2.0f);
    // Unit quaternions have a dot product of 1 when they are equal, so this compares the whole
    // turn: a quarter turn for direction angle 0.
    EXPECT_NEAR(ScreenArrow().getRotation().dot(kTurn), 1.0f, 1e-5f);

    // Ahead of the hero, a quarter of the pulse's period later (cos 8t = 0).
    m_kExit = NiPoint3(0.0f, 5.0f, 0.0f);
    // PI / 16 s rounds to 196 ms, where cos(8 * 0.196) is about 0.003 and not quite 0. The pulse
    // is then almost exactly 1, leaving the bare vertical radius of 0.445. Screen y grows
    // downwards, hence the minus below.
    m_pHud->UpdateObjectiveArrow(m_kHero, static_cast<std::uint32_t>(std::lround(PI / 16.0f * 1000.0f)));
    const CEGUI::UVector2 kAhead = ScreenArrow().getPosition();
    EXPECT_NEAR(kAhead.d_x.d_scale + fHalf, 0.5f, 1e-3f);
    EXPECT_NEAR(kAhead.d_y.d_scale + fHalf, 0.5f - 0.445f, 1e-3f);

    // In view: hidden; without an exit the arrow is left as it was.
    m_bExitInView = true;
    m_pHud->UpdateObjectiveArrow(m_kHero, 16);
    EXPECT_FALSE(ScreenArrow().isVisible());
    m_bHasExit = false;
    // The step before hid the arrow, so it is shown by hand: still visible afterwards means the
    // update did not touch it.
    ScreenArrow().setVisible(true);
    m_pHud->UpdateObjectiveArrow(m_kHero, 16);
    EXPECT_TRUE(ScreenArrow().isVisible());
}

TEST_F(GuiMatchObjective, GainingLoveHidesTheScreenArrowAndSearchingLeavesItToTheEventMarkers)
{
    Start(0);
    m_pHud->SetObjective(1, 3);
    ScreenArrow().setVisible(true);
    m_pHud->UpdateObjectiveArrow(m_kHero, 16);
    EXPECT_FALSE(ScreenArrow().isVisible());
    for (std::int32_t iObjective : {0, 1})
    {
        // Team 0 resets both teams, so the 3 from above and the previous round's value do not
        // linger. The fixture's exit is off screen, so an update that wrongly aimed at it would
        // show the arrow.
        m_pHud->SetObjective(0, 0);
        m_pHud->SetObjective(2, iObjective);
        m_kHero.SetTeam(2);
        // Both states are tried, since one alone could not tell an arrow left alone from one
        // forced to that state.
        for (bool bShown : {true, false})
        {
            ScreenArrow().setVisible(bShown);
            m_pHud->UpdateObjectiveArrow(m_kHero, 16);
            EXPECT_EQ(ScreenArrow().isVisible(), bShown) << iObjective;
        }
    }
}

TEST_F(GuiMatchObjective, TheDirectionAngleIsSeenFromBehindTheHeroAndTurnsUpsideDown)
{
    Start(0);
    // Angles run anticlockwise from the hero's right and are compared without wrapping, so the
    // range matters: from -PI / 2 up to 3 PI / 2. The point (-5, -5) must give 5 PI / 4, not the
    // equivalent -3 PI / 4. The hero's own position counts as straight behind.
    const std::pair<NiPoint2, float> akCases[] = {
        {NiPoint2(5.0f, 0.0f), 0.0f},
        {NiPoint2(0.0f, 5.0f), PI / 2.0f},
        {NiPoint2(-5.0f, 0.0f), PI},
        {NiPoint2(0.0f, -5.0f), -PI / 2.0f},
        {NiPoint2(5.0f, 5.0f), PI / 4.0f},
        {NiPoint2(-5.0f, 5.0f), 3.0f * PI / 4.0f},
        {NiPoint2(-5.0f, -5.0f), 5.0f * PI / 4.0f},
        {NiPoint2(0.0f, 0.0f), -PI / 2.0f},
    };
    Thalk::RandomEventsManager& kEvents = Thalk::RandomEventsManager::GetInstance();
    for (const auto& [kPoint, fAngle] : akCases)
    {
        // The previous point left the upside-down event running in the shared manager, so it is
        // cleared before the plain angle is measured.
        kEvents.SetCurrentEvent(Thalk::RANDOM_EVENT_UNKNOWN, 0.0f);
        EXPECT_NEAR(m_pHud->GetDirectionAngle(m_kHero, kPoint), fAngle, 1e-5f) << kPoint.x << " " << kPoint.y;
        // Only announced, the upside-down event turns nothing yet.
        kEvents.SetCurrentEvent(Thalk::RANDOM_EVENT_UPSIDE_DOWN, 1000.0f);
        EXPECT_NEAR(m_pHud->GetDirectionAngle(m_kHero, kPoint), fAngle, 1e-5f);
        kEvents.SetCurrentEvent(Thalk::RANDOM_EVENT_UPSIDE_DOWN, 0.0f);
        // The half turn is added without wrapping back: (-5, -5) becomes 9 PI / 4.
        EXPECT_NEAR(m_pHud->GetDirectionAngle(m_kHero, kPoint), fAngle + PI, 1e-5f);
    }
}

// The width falls linearly between the two distances and is clamped outside them. A hero at 30 is
// halfway from 0.075 to 0.005, which is 0.04; a treasure's base is 0.05, so there it is 0.0625.
// NaN and infinity must end at the base width instead of spreading into the layout.
TEST(GuiMatchSoundMarker, TheWidthShrinksFromTenToFiftyDownToTheBaseOfTheKind)
{
    const struct
    {
        std::int32_t iKind;
        float fDistance;
        float fWidth;
    } akCases[] = {
        {Thalk::KIND_HERO, 30.0f, 0.04f},     {Thalk::KIND_HERO, 60.0f, 0.005f},
        {Thalk::KIND_HERO, 10.0f, 0.075f},    {Thalk::KIND_HERO, -4.0f, 0.075f},
        {Thalk::KIND_MONSTER, 50.0f, 0.005f}, {Thalk::KIND_TREASURE, 30.0f, 0.0625f},
        {Thalk::KIND_TREASURE, 90.0f, 0.05f}, {Thalk::KIND_HERO, NAN, 0.005f},
        {Thalk::KIND_HERO, INFINITY, 0.005f},
    };
    for (const auto& kCase : akCases)
        EXPECT_NEAR(CGuiMatch::GetSoundMarkerSize(kCase.iKind, kCase.fDistance), kCase.fWidth, 1e-6f)
            << kCase.iKind << " at " << kCase.fDistance;
    EXPECT_FLOAT_EQ(CGuiMatch::GetPulseScale(0.0f), 1.025f);
    // At PI / 8 s the cosine of 8t is -1, the lowest point of the pulse; at 0 it is 1, the
    // highest.
    EXPECT_NEAR(CGuiMatch::GetPulseScale(PI / 8.0f), 0.975f, 1e-6f);
}

TEST_F(GuiMatchObjective, AVisibleTreasureCarrierInSightHidesTheScreenArrow)
{
    Start(0);
    // The limit lies between the distances 10 and 25 used in the rows, so distance alone separates
    // the first two.
    m_kHero.SetLimitSight(20.0f);
    CCharacter kCarrier;
    Thalk::TreasureActor kTreasure;
    kCarrier.SetCarriedObject(&kTreasure);
    m_bExitInView = true;
    const struct
    {
        float fDistance;
        bool bOnScreen;
        bool bCarrying;
        bool bShownAfter;
    } akCases[] = {
        {10.0f, true, true, false},
        // Further than the sight, off screen or carrying nothing: left alone.
        {25.0f, true, true, true},
        {10.0f, false, true, true},
        {10.0f, true, false, true},
    };
    for (const auto& kCase : akCases)
    {
        m_bExitInView = kCase.bOnScreen;
        kCarrier.SetCarriedObject(kCase.bCarrying ? &kTreasure : nullptr);
        ScreenArrow().setVisible(true);
        // Off screen the carrier gets its edge marker.
        EXPECT_EQ(m_pHud->OnSoundHeard(&kCarrier, kCase.fDistance, "Icon"), !kCase.bOnScreen);
        EXPECT_EQ(ScreenArrow().isVisible(), kCase.bShownAfter) << kCase.fDistance << " " << kCase.bOnScreen;
    }
    // The treasure is declared after the carrier and so is destroyed first; letting go of it here
    // keeps the carrier from ending with a dangling pointer.
    kCarrier.SetCarriedObject(nullptr);
    EXPECT_FALSE(m_pHud->OnSoundHeard(nullptr, 1.0f, "Icon"));
    m_pViewed = nullptr;
    EXPECT_FALSE(m_pHud->OnSoundHeard(&kCarrier, 1.0f, "Icon"));
}
} // namespace

namespace
{
class GuiMatchSpellToolTip : public Test::CGameGuiTest
{
};

TEST_F(GuiMatchSpellToolTip, AnyTeamBoxSpellShowsItsCardAtTheFirstIconAndLeavingHidesIt)
{
    ASSERT_TRUE(InitNull());
    // Set before the HUD is built and cleared after the inner block has destroyed it, so the HUD
    // has a current GUI system for its whole life.
    Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = m_gui.GetGuiSystem();
    {
        CGuiMatch kHud;
        kHud.Init(CGuiMatch::CSettings());
        Thalk::CGuiSortToolTip* pTip = kHud.GetSpellToolTip();
        ASSERT_NE(pTip, nullptr);
        CEGUI::Window* pAnchor = GetWindow(CGuiMatch::SPELL_TOOL_TIP_ANCHOR);
        CEGUI::Window* pIcon = GetWindow("Match/TeamBox/Player3/Sort4");
        ASSERT_NE(pAnchor, nullptr);
        ASSERT_NE(pIcon, nullptr);
        CEGUI::WindowEventArgs kArgs(pIcon);
        // The event is fired straight at the icon, so the test needs no pointer position and works
        // although the box is hidden.
        pIcon->fireEvent(CEGUI::Window::EventMouseEntersSurface, kArgs);
        EXPECT_TRUE(pTip->IsArmed());
        EXPECT_EQ(pTip->GetOwner(), pAnchor) << "the anchor is the first icon whichever was entered";
        EXPECT_EQ(pTip->GetTarget(), GetWindow("Match")) << "the card goes under the HUD's root";
        // Entering only arms the tip. Three updates, each as long as the delay, carry it past the
        // wait before its window is checked.
        for (int i = 0; i < 3; ++i)
            kHud.Update(Thalk::CGuiToolTip::SHOW_DELAY_MS);
        ASSERT_NE(pTip->GetWindow(), nullptr);
        // isEffectiveVisible also takes the parents into account, so a card attached under a
        // hidden team box would fail here.
        EXPECT_TRUE(pTip->GetWindow()->isEffectiveVisible()) << "shown though the first box's icons are hidden";
        pIcon->fireEvent(CEGUI::Window::EventMouseLeavesSurface, kArgs);
        EXPECT_FALSE(pTip->IsArmed());
        EXPECT_FALSE(pTip->GetWindow()->isVisible());
        // While the in-game menu is open the icons react to nothing.
        kHud.SubscribeBackgroundMenu(false);
        pIcon->fireEvent(CEGUI::Window::EventMouseEntersSurface, kArgs);
        EXPECT_FALSE(pTip->IsArmed());
    }
    Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = nullptr;
}
} // namespace
