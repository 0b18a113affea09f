// The mini-map's windows, spot pools, pings, level picture and the HUD's
// screen-edge markers, on the generated layouts and a real CEGUI.
#include "HudTestHost.h"
#include "Sdk/Common/LogCapture.h"
#include "Sdk/Data/Image.h"
#include "Sdk/GUI/GuiText.h"
#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/Actors/Character/CharacterAttributes.h"
#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Game/Actors/Match/FX/FX.h"
#include "Thalk/Game/Actors/Match/FX/FXManager.h"
#include "Thalk/Game/Actors/Match/GameEventsManager.h"
#include "Thalk/Game/Actors/Match/StateFX/StateFX.h"
#include "Thalk/Game/ReplayManager/ReplayManager.h"
#include "Thalk/Gui/GameGuiFixture.h"
#include "Thalk/Gui/GuiCardToolTip.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/GuiSystem.h"
#include "Thalk/Gui/GuiWindowExtensions.h"
#include "Thalk/Gui/Match/GuiHudWindows.h"
#include "Thalk/Gui/Match/GuiManagerButtonImpl.h"
#include "Thalk/Gui/Match/GuiMatch.h"
#include "Thalk/Gui/Match/GuiMiniMap.h"
#include "Thalk/Gui/Match/GuiSoundButton.h"
#include "Thalk/Gui/Match/GuiStatHero.h"
#include "Thalk/Gui/Match/GuiVisibilityListener.h"

#include <CEGUI/CEGUI.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace
{
using Thalk::CGuiMatch;
using Thalk::CGuiMiniMap;
using Thalk::CGuiSoundButton;
using Thalk::CMiniMapBands;
using Thalk::CMiniMapBounds;
using Thalk::CMiniMapSpotRequest;

// The HUD's host, also recording the pings the map sends.
class CPingHost : public GuiMatchTest::CHudHost
{
public:
    // Keeps the pings in the order they are sent, so a test can read the newest with back(), and
    // reports success to the map.
    bool SendPing(float fX, float fY, std::uint8_t uiKind) override
    {
        m_vkPings.push_back({fX, fY, uiKind});
        return true;
    }
    // BuildMapImage writes its picture copies under this folder, so a test points it into its
    // temporary directory to keep them off the real user folder.
    std::string GetUserFolder() const override { return m_strUserFolder; }
    struct CPing
    {
        float m_fX;
        float m_fY;
        std::uint8_t m_uiKind;
    };
    std::vector<CPing> m_vkPings;
    std::string m_strUserFolder;
};

// Takes the HUD's place as the listener that the map tells about characters on the level. With it
// the map can be tested alone: the list shows which icon was asked for, at what distance and how
// many times.
class CHeardList : public Thalk::CVisibilityListener
{
public:
    bool OnSoundHeard(Thalk::CCharacter* pSource, float fDistance, const std::string& strIcon) override
    {
        // The cast cuts the distance to a whole number, so 12.0 is kept as "icon@12" and the text
        // does not depend on how a float is printed.
        m_vstrHeard.push_back(strIcon + "@" + std::to_string(static_cast<int>(fDistance)));
        (void)pSource;
        return true;
    }
    std::vector<std::string> m_vstrHeard;
};

// One world unit per cell of a 40 by 30 grid, which has the picture's own 4:3 shape and so gets no
// band. World (20, 15) is therefore the map's middle, and a world point's share is simply x / 40
// and 1 - y / 30.
const CMiniMapBounds BOUNDS{0.0f, 0.0f, 40.0f, 30.0f};

// Fills in the fields that most tests need and leaves the character, distance, size and alpha at
// their defaults. A test that depends on one of those sets it on the returned request before
// passing it on.
CMiniMapSpotRequest Spot(const char* szKind, const char* szImage, float fX, float fY,
                         CMiniMapSpotRequest::EPool ePool = CMiniMapSpotRequest::POOL_OBJECTS, const char* szLabel = "")
{
    CMiniMapSpotRequest kSpot;
    kSpot.m_strKind = szKind;
    kSpot.m_strImage = szImage;
    kSpot.m_fWorldX = fX;
    kSpot.m_fWorldY = fY;
    kSpot.m_ePool = ePool;
    kSpot.m_strLabel = szLabel;
    return kSpot;
}

// Runs the map on real CEGUI windows but looks at window state alone: visibility, sizes,
// positions, images and texts. Tests that read drawn pixels have their own fixture, since they
// need a GL device.
class GuiMiniMapWindows : public Test::CGameGuiTest
{
protected:
    void SetUp() override
    {
        // A failed ASSERT leaves SetUp at once, and gtest then skips the test's body but still
        // runs TearDown. Release must therefore cope with a map whose Init was never reached.
        ASSERT_TRUE(InitNull());
        // This pointer is shared by the whole process, not owned by the fixture. It is set before
        // the map's Init and has to be cleared in TearDown, or the next test would start with a
        // pointer to a GUI system that is gone.
        Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = m_gui.GetGuiSystem();
        m_host.m_strUserFolder = (m_dir.Path() / "User").string();
        m_map.Init(&m_heard, 640, 480);
        ASSERT_TRUE(m_map.IsInitialised());
    }
    void TearDown() override
    {
        // The order matters: the map gives up its windows while CEGUI still runs, then the shared
        // pointer is cleared, and the base fixture shuts the GUI down last. A test may already
        // have released the map, so a second Release has to be harmless.
        m_map.Release();
        Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = nullptr;
        ::Test::CGameGuiTest::TearDown();
    }

    // A pool's size tells how many windows were needed at the busiest moment so far; this count
    // tells how many the latest frame uses. CEGUI's isVisible reads the window's own flag, so a
    // hidden parent does not lower the count.
    std::size_t VisibleSpots(CMiniMapSpotRequest::EPool ePool) const
    {
        std::size_t uiCount = 0;
        for (const CGuiMiniMap::CMapSpot& kSpot : m_map.GetSpots(ePool))
            uiCount += kSpot.m_pFrame->isVisible() ? 1 : 0;
        return uiCount;
    }
    // Labels are pooled like the spots, so a name no longer shown still has its window in the list
    // and has to be told apart by its flag.
    std::size_t VisibleLabels() const
    {
        std::size_t uiCount = 0;
        for (const CEGUI::Window* pLabel : m_map.GetLabels())
            uiCount += pLabel->isVisible() ? 1 : 0;
        return uiCount;
    }
    // Plays one HUD frame. The hero stands at (20, 15), the middle of BOUNDS, so a turned view has
    // no offset unless a test calls UpdateSpots itself with another place.
    void Step(const std::vector<CMiniMapSpotRequest>& vkSpots, std::uint32_t uiMs = 16, float fYaw = 0.0f,
              bool bRotate = false)
    {
        // Update goes first because it moves the openness and ages the pings; UpdateSpots then
        // sizes and labels the spots by the new openness. In the other order the spots would lag
        // one frame behind the time a test has just passed in.
        m_map.Update(uiMs);
        m_map.UpdateSpots(BOUNDS, bRotate, fYaw, 20.0f, 15.0f, 1.0f, vkSpots);
    }

    CPingHost m_host;
    CHeardList m_heard;
    CGuiMiniMap m_map;
};

// Openness runs from 0 (corner) to 1 (whole screen) and changes by elapsed milliseconds / 100. The
// root's width and left edge follow it: closed, the width is 0.3 and the left edge 1 - 0.3 = 0.7;
// open, they are 1 and 0.
TEST_F(GuiMiniMapWindows, TheMapSlidesBetweenTheCornerAndTheWholeScreenInAHundredMilliseconds)
{
    Step({});
    EXPECT_TRUE(m_map.GetRootWindow()->isVisible()) << "the first update shows the root";
    EXPECT_NEAR(m_map.GetRootWindow()->getWidth().d_scale, 0.3f, 1e-6f) << "30 % of the screen";
    EXPECT_FLOAT_EQ(m_map.GetRootWindow()->getYPosition().d_offset, 30.0f) << "30 px down";
    EXPECT_NEAR(m_map.GetRootWindow()->getXPosition().d_scale, 0.7f, 1e-6f) << "against the right edge";
    EXPECT_TRUE(m_map.OnOpenMap());
    EXPECT_TRUE(m_map.OnOpenMap()) << "a second open changes nothing";
    // 50 ms of opening gives 0.5, and 20 ms of closing takes 0.2 off again, leaving 0.3. A slide
    // that restarted from an end would give 0.8 here.
    Step({}, 50);
    EXPECT_NEAR(m_map.GetOpenness(), 0.5f, 1e-6f);
    m_map.OnCloseMap();
    Step({}, 20);
    EXPECT_NEAR(m_map.GetOpenness(), 0.3f, 1e-6f) << "closing reverses from where it was";
    m_map.OnOpenMap();
    // 0.3 + 100 / 100 would be 1.3, so this step also shows that the openness stops at 1. The 500
    // ms of closing further down does the same for the lower end, where 1 - 5 has to stop at 0.
    Step({}, 100);
    EXPECT_FLOAT_EQ(m_map.GetOpenness(), 1.0f);
    EXPECT_NEAR(m_map.GetRootWindow()->getWidth().d_scale, 1.0f, 1e-6f);
    EXPECT_NEAR(m_map.GetRootWindow()->getXPosition().d_scale, 0.0f, 1e-6f);
    m_map.OnCloseMap();
    Step({}, 500);
    EXPECT_FLOAT_EQ(m_map.GetOpenness(), 0.0f);
    // The host hears about calls, not about changes of state: open, open, close, open, close gives
    // five entries, and the second open is reported although the map was already opening.
    EXPECT_EQ(m_host.m_vstrContexts,
              (std::vector<std::string>{"+MiniMap", "+MiniMap", "-MiniMap", "+MiniMap", "-MiniMap"}));
}

// The button toggles the picture and the data window together and leaves the root alone. The map
// remembers the choice between clicks: the right click changes nothing, the first left click hides
// both windows and the second brings the picture back.
TEST_F(GuiMiniMapWindows, TheMapButtonHidesAndShowsTheMapAndOnlyTheLeftButtonCounts)
{
    CEGUI::MouseEventArgs kRight(nullptr);
    kRight.button = CEGUI::RightButton;
    m_map.OnMapButtonClicked(kRight);
    EXPECT_TRUE(m_map.GetPictureWindow()->isVisible());
    CEGUI::MouseEventArgs kLeft(nullptr);
    kLeft.button = CEGUI::LeftButton;
    m_map.OnMapButtonClicked(kLeft);
    EXPECT_FALSE(m_map.GetPictureWindow()->isVisible());
    EXPECT_FALSE(m_map.GetDataWindow()->isVisible());
    // A frame has to run here because the first update is what shows the root; straight after Init
    // the root's state would say nothing about the button.
    Step({});
    EXPECT_TRUE(m_map.GetRootWindow()->isVisible()) << "the button never hides the root";
    m_map.OnMapButtonClicked(kLeft);
    EXPECT_TRUE(m_map.GetPictureWindow()->isVisible());
}

// Requests are matched to windows by position within their pool: the first object request takes
// object frame 0, the second frame 1, and so on. A frame therefore has no lasting tie to an
// object, and a door's window may show a switch one frame later.
TEST_F(GuiMiniMapWindows, SpotPoolsOnlyGrowAndHideWhatAFrameDoesNotUse)
{
    const std::vector<CMiniMapSpotRequest> vkThree = {
        Spot("ClosedDoor", "Marrak/Door_Closed", 10.0f, 10.0f),
        Spot("Patrol", "Marrak/SoundButton_patrol", 12.0f, 10.0f),
        Spot("Switch", "Marrak/SoundButton_unknow", 14.0f, 10.0f),
        Spot("TeamA", "Marrak/SoundButton_heroA", 5.0f, 5.0f, CMiniMapSpotRequest::POOL_TEAM1, "Ann"),
        Spot("TeamB", "Marrak/SoundButton_heroB", 6.0f, 5.0f, CMiniMapSpotRequest::POOL_TEAM2, "Bob"),
    };
    Step(vkThree);
    EXPECT_EQ(m_map.GetSpots(CMiniMapSpotRequest::POOL_OBJECTS).size(), 3u);
    EXPECT_EQ(VisibleSpots(CMiniMapSpotRequest::POOL_OBJECTS), 3u);
    EXPECT_EQ(VisibleSpots(CMiniMapSpotRequest::POOL_TEAM1), 1u);
    EXPECT_EQ(VisibleSpots(CMiniMapSpotRequest::POOL_TEAM2), 1u);
    EXPECT_EQ(m_map.GetLabels().size(), 0u) << "labels only above half open";
    // Kept to prove reuse: if a later frame destroyed and rebuilt its windows, the pool could have
    // the right size and still hold a different pointer at index 0.
    const CEGUI::Window* pFirst = m_map.GetSpots(CMiniMapSpotRequest::POOL_OBJECTS)[0].m_pFrame;
    // One request after three: frame 0 is filled again, frames 1 and 2 are hidden but stay in the
    // pool, and both team pools hide their single frame because no request named them.
    Step({vkThree[0]});
    EXPECT_EQ(m_map.GetSpots(CMiniMapSpotRequest::POOL_OBJECTS).size(), 3u) << "the pool keeps its windows";
    EXPECT_EQ(VisibleSpots(CMiniMapSpotRequest::POOL_OBJECTS), 1u);
    EXPECT_EQ(VisibleSpots(CMiniMapSpotRequest::POOL_TEAM1), 0u);
    EXPECT_EQ(m_map.GetSpots(CMiniMapSpotRequest::POOL_OBJECTS)[0].m_pFrame, pFirst) << "nothing made again";
    // Open past half: the heroes' names show beside their spots.
    m_map.OnOpenMap();
    // 60 ms from closed gives an openness of 0.6, just past the half at which names appear. Only
    // the two hero requests carry a name, so the five requests give two labels.
    Step(vkThree, 60);
    EXPECT_EQ(m_map.GetLabels().size(), 2u);
    EXPECT_EQ(VisibleLabels(), 2u);
    EXPECT_EQ(GuiData::GetText(m_map.GetLabels()[0]), "Ann");
    Step({vkThree[3]});
    EXPECT_EQ(VisibleLabels(), 1u);
    // Every window name under the data window is different.
    std::set<std::string> setNames;
    const CEGUI::Window* pData = m_map.GetDataWindow();
    for (std::size_t i = 0; i < pData->getChildCount(); ++i)
        EXPECT_TRUE(setNames.insert(pData->getChildAtIdx(i)->getName().c_str()).second);
}

// A request with its own width and height keeps them as shares of the data window. One without
// gets its size from the openness. In both cases the frame is placed half its size left of and
// above the point, not with its corner on it.
TEST_F(GuiMiniMapWindows, SpotsAreCentredOnTheirPointAndSizedByTheOpenness)
{
    CMiniMapSpotRequest kZone = Spot("SpawnZoneNeutral", "Marrak/Door_Opened", 20.0f, 15.0f);
    kZone.m_fWidth = 0.25f;
    kZone.m_fHeight = 0.22f;
    Step({Spot("TeamA", "Marrak/SoundButton_heroA", 20.0f, 15.0f, CMiniMapSpotRequest::POOL_TEAM1), kZone});
    // This reference and kSpawn below point into the pools and are read again after the second
    // Step. That holds because the step asks for one hero and one object again; a larger request
    // could grow a pool and move its records.
    const CGuiMiniMap::CMapSpot& kHero = m_map.GetSpots(CMiniMapSpotRequest::POOL_TEAM1)[0];
    const float fW = kHero.m_pFrame->getWidth().d_scale;
    // The world point (20, 15) is the map's middle, so left edge plus half the width has to come
    // back to 0.5 whatever the width is.
    EXPECT_NEAR(kHero.m_fLeft + fW * 0.5f, 0.5f, 1e-5f);
    const float fDataWidth =
        640.0f * m_map.GetDataWindow()->getWidth().d_scale * m_map.GetPictureWindow()->getParent()->getWidth().d_scale;
    (void)fDataWidth;
    const CGuiMiniMap::CMapSpot& kSpawn = m_map.GetSpots(CMiniMapSpotRequest::POOL_OBJECTS)[0];
    EXPECT_FLOAT_EQ(kSpawn.m_pFrame->getWidth().d_scale, 0.25f);
    // The neutral zone borrows the open door's image, and the extra layer is what marks it as a
    // zone. The layer belongs to the frame and not to the request, so it must be hidden again when
    // the frame is given to something else.
    ASSERT_NE(kSpawn.m_pLayer, nullptr) << "a neutral spawn zone gets its hatching";
    EXPECT_EQ(std::string(kSpawn.m_pLayer->getName().c_str()), "SecondLayerNeutralSZ");
    EXPECT_TRUE(kSpawn.m_pLayer->isVisible());
    // The small map's spots are 130 px over the data window's full-screen width, the large map's 70.
    const float fSmall = fW;
    m_map.OnOpenMap();
    // 200 ms is twice the sliding time, so the map is fully open. The switch takes object frame 0,
    // which held the neutral zone a step earlier, and so puts the hiding of the hatching to the
    // test.
    Step({Spot("TeamA", "Marrak/SoundButton_heroA", 20.0f, 15.0f, CMiniMapSpotRequest::POOL_TEAM1),
          Spot("Switch", "Marrak/SoundButton_unknow", 1.0f, 1.0f)},
         200);
    // Both sizes are pixel counts over the same full-screen width, so the width cancels out and 70
    // / 130, about 0.54, remains. The spot's share shrinks on the open map because the map itself
    // has grown.
    EXPECT_NEAR(kHero.m_pFrame->getWidth().d_scale / fSmall, 70.0f / 130.0f, 1e-4f);
    EXPECT_FALSE(kSpawn.m_pLayer->isVisible()) << "the index now shows a switch";
}

// The screen-edge markers belong to the HUD, and the map merely asks for them through its
// listener. It asks for requests that name a character, so the switch in the same list adds no
// entry.
TEST_F(GuiMiniMapWindows, CharacterSpotsAskForEventMarkersOnlyWhileTheMapIsAtMostHalfOpen)
{
    Thalk::CCharacter kMonster;
    CMiniMapSpotRequest kSpot = Spot("Patrol", "Marrak/SoundButton_patrol", 3.0f, 3.0f);
    kSpot.m_pCharacter = &kMonster;
    kSpot.m_fDistance = 12.0f;
    Step({kSpot, Spot("Switch", "Marrak/SoundButton_unknow", 1.0f, 1.0f)});
    EXPECT_EQ(m_heard.m_vstrHeard, std::vector<std::string>{"Marrak/SoundButton_patrol@12"});
    m_map.OnOpenMap();
    // 60 ms brings the openness to 0.6. The list still holding one entry means that this frame
    // made no call, since entries are never removed.
    Step({kSpot}, 60);
    EXPECT_EQ(m_heard.m_vstrHeard.size(), 1u) << "past half open no marker is asked for";
}

// The yaw goes either into the map or into the camera mark, never both. With the turning off, the
// view's angle is 0 and the mark turns by -yaw; with it on, the view takes the yaw and the mark is
// hidden.
TEST_F(GuiMiniMapWindows, TheViewTurnsAboutTheHeroOnlyWithTheOptionAndNotInPickMode)
{
    Step({}, 16, 0.8f, false);
    EXPECT_FLOAT_EQ(m_map.GetView().m_fAngle, 0.0f);
    EXPECT_TRUE(m_map.GetCameraWindow()->isVisible());
    EXPECT_FLOAT_EQ(Thalk::GetWindowRotation(*m_map.GetCameraWindow()), -0.8f)
        << "the camera mark turns when the map does not";
    // Called directly because no time has to pass and the hero must stand off the centre. At (30,
    // 10) he would be at (0.75, 0.667) on an unturned map, so finding him at (0.5, 0.5) afterwards
    // shows that the view's offset is applied as well as its angle.
    m_map.UpdateSpots(BOUNDS, true, 0.8f, 30.0f, 10.0f, 1.0f, {});
    EXPECT_FLOAT_EQ(m_map.GetView().m_fAngle, 0.8f);
    EXPECT_FALSE(m_map.GetCameraWindow()->isVisible());
    float fX = 0.0f;
    float fY = 0.0f;
    CGuiMiniMap::WorldToMap(BOUNDS, m_map.GetBands(), m_map.GetView(), 30.0f, 10.0f, fX, fY);
    EXPECT_NEAR(fX, 0.5f, 1e-5f) << "the hero stays in the middle";
    EXPECT_NEAR(fY, 0.5f, 1e-5f);
}

// SendPingAt takes a point of the map as drawn, and the flag gives the kind: 1 for the left
// button, 0 otherwise. The send key is looked at one level higher, in OnMapClickedPing, which is
// why the direct calls go out without it.
TEST_F(GuiMiniMapWindows, AClickWithTheSendKeyHeldSendsAPingTurnedBackByTheView)
{
    Step({});
    m_map.SendPingAt(0.25f, 0.75f, true);
    ASSERT_EQ(m_host.m_vkPings.size(), 1u);
    EXPECT_FLOAT_EQ(m_host.m_vkPings[0].m_fX, 0.25f);
    EXPECT_FLOAT_EQ(m_host.m_vkPings[0].m_fY, 0.75f);
    EXPECT_EQ(m_host.m_vkPings[0].m_uiKind, 1u) << "left is go";
    m_map.SendPingAt(0.5f, 0.5f, false);
    EXPECT_EQ(m_host.m_vkPings.back().m_uiKind, 0u) << "any other button is danger";
    // Through the data window's click: nothing without the send key.
    CEGUI::MouseEventArgs kClick(m_map.GetDataWindow());
    kClick.button = CEGUI::LeftButton;
    const CEGUI::Rectf kArea = m_map.GetDataWindow()->getUnclippedOuterRect().get();
    // Half the width and a quarter of the height of the data window, in screen pixels. The handler
    // has to take the window's corner off and divide by its size again to arrive at (0.5, 0.25).
    kClick.position = CEGUI::Vector2f(kArea.left() + kArea.getWidth() * 0.5f, kArea.top() + kArea.getHeight() * 0.25f);
    m_map.OnMapClickedPing(kClick);
    EXPECT_EQ(m_host.m_vkPings.size(), 2u);
    // The click event is the same as before, so the held key is the one difference between the
    // click that sends nothing and the click that sends.
    m_map.SetSendPingHeld(true);
    m_map.OnMapClickedPing(kClick);
    ASSERT_EQ(m_host.m_vkPings.size(), 3u);
    EXPECT_NEAR(m_host.m_vkPings[2].m_fX, 0.5f, 1e-4f);
    EXPECT_NEAR(m_host.m_vkPings[2].m_fY, 0.25f, 1e-4f);
    // A turned map: the click goes back to the unturned point.
    m_map.UpdateSpots(BOUNDS, true, 1.2f, 30.0f, 10.0f, 1.0f, {});
    float fX = 0.6f;
    float fY = 0.3f;
    Thalk::CMiniMapView kView = m_map.GetView();
    // Works out where the level point (0.6, 0.3) is drawn at the moment. Clicking there must send
    // (0.6, 0.3) again: receivers have views of their own, so a ping has to travel as a point of
    // the unturned level.
    Thalk::CGuiMiniMap::RotateMapPoint(kView, fX, fY);
    m_map.SendPingAt(fX, fY, true);
    EXPECT_NEAR(m_host.m_vkPings.back().m_fX, 0.6f, 1e-4f);
    EXPECT_NEAR(m_host.m_vkPings.back().m_fY, 0.3f, 1e-4f);
}

// A ping lives in a record with a frame and an icon. When its time is over the record is hidden
// and marked inactive instead of being removed, and the next ping takes the first free one. A new
// record shows at once; a reused one waits first.
TEST_F(GuiMiniMapWindows, PingsShowForThreeSecondsAndTheirRecordsAreReused)
{
    Step({});
    ASSERT_TRUE(m_map.ShowPing(0.5f, 0.5f, 1, 7));
    ASSERT_EQ(m_map.GetPings().size(), 1u);
    // This reference is read just until the second ping is added. From then on the test indexes
    // GetPings() afresh, because a growing list may move its records.
    const CGuiMiniMap::CPingRecord& kFirst = m_map.GetPings()[0];
    EXPECT_TRUE(kFirst.m_pFrame->isVisible()) << "the first ping shows at once";
    EXPECT_TRUE(kFirst.m_bRotate) << "the map was closed: the ping turns with it";
    EXPECT_EQ(Thalk::HudWindows::GetImage(kFirst.m_pIcon), "Marrak/MinimapMarkerTeamA");
    // After 300 of 3000 ms the alpha is 0.9, which fits a straight fade over the three seconds,
    // while the icon has just finished growing.
    Step({}, 300);
    EXPECT_NEAR(kFirst.m_pFrame->getAlpha(), 0.9f, 1e-4f);
    EXPECT_NEAR(kFirst.m_pIcon->getHeight().d_scale, 0.6f, 1e-4f) << "full size at 300 ms";
    ASSERT_TRUE(m_map.ShowPing(0.2f, 0.2f, 0, 8)) << "another sender";
    EXPECT_EQ(m_map.GetPings().size(), 2u) << "two at once take two records";
    // 20 steps of 200 ms are 4000 ms, more than either ping has left, so both records become free.
    // Many short steps also run the ageing frame by frame instead of in one jump.
    for (int i = 0; i < 20; ++i)
        Step({}, 200);
    EXPECT_FALSE(m_map.GetPings()[0].m_bActive);
    EXPECT_FALSE(m_map.GetPings()[0].m_pFrame->isVisible());
    // A reused record waits 100 ms before it shows.
    ASSERT_TRUE(m_map.ShowPing(0.7f, 0.7f, 0, 7));
    EXPECT_EQ(m_map.GetPings().size(), 2u);
    EXPECT_FALSE(m_map.GetPings()[0].m_pFrame->isVisible());
    Step({}, 50);
    EXPECT_FALSE(m_map.GetPings()[0].m_pFrame->isVisible());
    // 50 + 60 = 110 ms passes the 100 ms wait, while the 50 ms before it did not. The icon also
    // has to be the one for kind 0 now, as record 0 showed kind 1 the last time.
    Step({}, 60);
    EXPECT_TRUE(m_map.GetPings()[0].m_pFrame->isVisible());
    EXPECT_EQ(Thalk::HudWindows::GetImage(m_map.GetPings()[0].m_pIcon), "Marrak/MinimapMarkerTeamB");
    // Opening: a ping of an open map is not turned.
    m_map.OnOpenMap();
    // 50 ms of opening makes the openness 0.5, which already counts as open for the ping's
    // turning. Record 0 is still running, so this ping goes into record 1.
    Step({}, 50);
    ASSERT_TRUE(m_map.ShowPing(0.1f, 0.1f, 1, 9));
    EXPECT_FALSE(m_map.GetPings()[1].m_bRotate);
}

// Three limits work together here: a sender is accepted once per 250 ms, the records stop at
// MAX_PINGS, and the sound has its own pause shared by the senders. Refused pings are logged once
// per reason and otherwise counted until Release.
TEST_F(GuiMiniMapWindows, AFloodOfPingsIsBoundedPerSenderInRecordsAndInSound)
{
    const float NaN = std::numeric_limits<float>::quiet_NaN();
    Step({});
    ::Test::CCaptureLog kLog(Sdk::AssertsEnabled());
    // The three calls fail for different reasons: a NaN coordinate, a y above 1 and an unknown
    // kind. They take no record, and they do not start the sender's 250 ms either, or player 3's
    // first good ping below would be refused.
    EXPECT_FALSE(m_map.ShowPing(NaN, 0.5f, 1, 3));
    EXPECT_FALSE(m_map.ShowPing(0.5f, 2.0f, 1, 3));
    EXPECT_FALSE(m_map.ShowPing(0.5f, 0.5f, 2, 3));
    EXPECT_TRUE(m_map.GetPings().empty());
    // A thousand pings of one sender in a second: one per 250 ms.
    std::size_t uiShown = 0;
    for (int i = 0; i < 1000; ++i)
    {
        // The calls fall on milliseconds 0 to 999 and the accepted ones on 0, 250, 500 and 750.
        // That leaves 996 refusals, the number the summary at the release has to give.
        uiShown += m_map.ShowPing(0.5f, 0.5f, 1, 3) ? 1 : 0;
        m_map.Update(1);
    }
    EXPECT_EQ(uiShown, 4u);
    // Many senders: at most eight records, the oldest re-armed.
    for (std::uint32_t uiSender = 10; uiSender < 30; ++uiSender)
    {
        // Twenty senders who have not pinged before, so the limit per sender stops none of them.
        // Their x runs from 0.2 to 0.39 and stays on the map. With more pings than records, the
        // later ones must take over records still in use.
        EXPECT_TRUE(m_map.ShowPing(0.1f + 0.01f * static_cast<float>(uiSender), 0.5f, 0, uiSender));
        m_map.Update(10);
    }
    EXPECT_EQ(m_map.GetPings().size(), CGuiMiniMap::MAX_PINGS);
    // The sound of the 24 pings (at 0, 250, 500, 750 ms, then every 10 ms from
    // 1000 ms): at most one per 300 ms, at 0, 500 and 1000 ms.
    EXPECT_EQ(m_map.GetSoundsPlayed(), 3u);
    // The first dropped ping of each kind is logged; the others are
    // counted, and the counts told once at the release.
    auto lines = [&kLog](const std::string& strText)
    {
        // Reads the captured log afresh at each call, so a count covers everything written since
        // the capture began, including what the release adds later.
        const std::vector<std::string> vstrTexts = kLog.m_output.Texts();
        return std::count_if(vstrTexts.begin(), vstrTexts.end(),
                             [&](const std::string& strLine) { return strLine.find(strText) != std::string::npos; });
    };
    // One line for the first bad ping and one for the first that came too soon, although 999 were
    // refused in all.
    EXPECT_EQ(lines("dropped"), 2);
    EXPECT_EQ(lines("Mini-map: ping (nan, 0.5) of kind 1 of player 3 dropped"), 1);
    EXPECT_EQ(lines("Mini-map: ping of player 3 dropped: too soon after its last"), 1);
    // The counts are 3 bad pings and 1000 - 4 = 996 too soon. The second Release must not repeat
    // the line, which shows that the counts are told once and then done with.
    m_map.Release();
    EXPECT_EQ(lines("Mini-map: pings dropped: 3 bad, 996 too soon"), 1);
    m_map.Release();
    EXPECT_EQ(lines("Mini-map: pings dropped"), 1);
}

// A picture the HUD's image sets do not hold is logged the first time it is
// asked for, not at every refresh that asks again.
TEST_F(GuiMiniMapWindows, AMissingImageIsLoggedOnce)
{
    Step({});
    CEGUI::Window* pWindow = nullptr;
    // CEGUI throws when it does not know a window type. ASSERT_NO_THROW turns that into a failure
    // which ends the test before the null pointer is used.
    ASSERT_NO_THROW(pWindow = CEGUI::WindowManager::getSingleton().createWindow("ThalkLook/StaticImage", "Probe"));
    ::Test::CCaptureLog kLog(Sdk::AssertsEnabled());
    for (int i = 0; i < 50; ++i)
    {
        // Two missing names take turns on purpose. A memory of just the latest missing name would
        // be overwritten at each call and log both names fifty times; one line for each needs a
        // memory of every missing name.
        Thalk::HudWindows::SetImage(pWindow, "set:Marrak image:NoSuchPictureA");
        Thalk::HudWindows::SetImage(pWindow, "set:Marrak image:NoSuchPictureB");
        Thalk::HudWindows::SetImage(pWindow, "set:Marrak image:MinimapMarkerTeamA");
    }
    const std::vector<std::string> vstrTexts = kLog.m_output.Texts();
    for (const char* szMissing : {"NoSuchPictureA", "NoSuchPictureB"})
        EXPECT_EQ(std::count_if(vstrTexts.begin(), vstrTexts.end(),
                                [&](const std::string& strLine) {
                                    return strLine.find(std::string("no image \"set:Marrak image:") + szMissing) !=
                                           std::string::npos;
                                }),
                  1)
            << szMissing;
    EXPECT_EQ(Thalk::HudWindows::GetImage(pWindow), "Marrak/MinimapMarkerTeamA") << "a picture it holds still shows";
    // The window was never attached to the map or the layout, so neither of them destroys it and
    // the test has to.
    CEGUI::WindowManager::getSingleton().destroyWindow(pWindow);
}

// The teleport's teammate pick: the nearest team mate's spot under the
// cursor is marked, and a left click casts "Teleport" on him through the
// hero's order and closes the map.
TEST_F(GuiMiniMapWindows, ThePickMarksTheTeamMateUnderTheCursorAndALeftClickTeleportsOnHim)
{
    // The pick looks the spell up by the name "Teleport", so the lists of effects must be in the
    // managers first. Both managers are singletons and keep what is loaded here until the Destroy
    // calls at the end.
    ASSERT_TRUE(Thalk::StateFXManager::GetInstance().Load(nullptr, std::string(SKARVEL_PROJECT_DIR) + "/" +
                                                                       Thalk::GetStateFXListPath()));
    ASSERT_TRUE(
        Thalk::FXManager::GetInstance().Load(nullptr, std::string(SKARVEL_PROJECT_DIR) + "/" + Thalk::GetFxFolder()));
    const Thalk::FX* pTeleport = Thalk::FXManager::GetInstance().GetFx("Teleport");
    ASSERT_NE(pTeleport, nullptr);
    m_host.m_bSession = true;
    Thalk::CHero kViewed;
    kViewed.SetTeam(1);
    kViewed.SetPlayerId(1);
    Thalk::CHero kMate;
    kMate.SetTeam(1);
    kMate.SetPlayerId(2);
    kMate.SetKind(Thalk::KIND_HERO);
    Thalk::CHero kEnemy;
    kEnemy.SetTeam(2);
    kEnemy.SetPlayerId(3);
    // The three heroes get the same kind and icon, so the pick can tell them apart only by the
    // character behind the spot, not by its picture.
    const auto fnHero = [](Thalk::CHero& kHero, float fX, CMiniMapSpotRequest::EPool ePool)
    {
        CMiniMapSpotRequest kSpot = Spot("TeamA", "Marrak/SoundButton_heroA", fX, 15.0f, ePool);
        kSpot.m_pCharacter = &kHero;
        return kSpot;
    };
    // The heroes stand at x 0.5, 0.7 and 0.3 of the map, 0.2 apart. The pick's reach lies between
    // 0.04 and 0.06, so a cursor near one hero is never within reach of another.
    const std::vector<CMiniMapSpotRequest> vkSpots = {fnHero(kViewed, 20.0f, CMiniMapSpotRequest::POOL_TEAM1),
                                                      fnHero(kMate, 28.0f, CMiniMapSpotRequest::POOL_TEAM1),
                                                      fnHero(kEnemy, 12.0f, CMiniMapSpotRequest::POOL_TEAM2)};
    m_map.SetViewedHero(&kViewed);
    m_map.OnOpenMap();
    m_map.SetPickMode(true);
    // 200 ms opens the map fully. It has to happen before the data window's rectangle is copied
    // below, because a map still sliding would make the copied rectangle wrong for the cursor
    // positions.
    Step(vkSpots, 200);
    CEGUI::GUIContext& kContext = CEGUI::System::getSingleton().getDefaultGUIContext();
    const CEGUI::Rectf kData = m_map.GetDataWindow()->getUnclippedOuterRect().get();
    // The cursor on a spot's centre, moved by a share of the data window.
    const auto fnPoint = [&](const CGuiMiniMap::CMapSpot& kSpot, float fShiftX)
    {
        // Left edge plus half the width is the spot's centre as a share of the data window, and
        // fShiftX moves it sideways by the same measure. The return line turns both shares into
        // screen pixels.
        const float fX = kSpot.m_fLeft + kSpot.m_pFrame->getWidth().d_scale * 0.5f + fShiftX;
        const float fY = kSpot.m_fTop + kSpot.m_pFrame->getHeight().d_scale * 0.5f;
        return CEGUI::Vector2f(kData.left() + fX * kData.getWidth(), kData.top() + fY * kData.getHeight());
    };
    // These references and the address compared with GetMarkedSpot stay good because each later
    // frame passes the same three requests and no pool has to grow. Index 1 is the mate, since he
    // comes second among the team 1 requests.
    const CGuiMiniMap::CMapSpot& kViewedSpot = m_map.GetSpots(CMiniMapSpotRequest::POOL_TEAM1)[0];
    const CGuiMiniMap::CMapSpot& kMateSpot = m_map.GetSpots(CMiniMapSpotRequest::POOL_TEAM1)[1];
    const CGuiMiniMap::CMapSpot& kEnemySpot = m_map.GetSpots(CMiniMapSpotRequest::POOL_TEAM2)[0];
    struct CCase
    {
        const char* m_szWhere;
        const CGuiMiniMap::CMapSpot* m_pSpot;
        float m_fShiftX;
        bool m_bMarked;
    };
    // The two shifted rows fence in the reach: 0.04 of the map's width beside the mate still marks
    // him and 0.06 no longer does. The last two rows show that neither the caster nor an enemy can
    // be marked, even with the cursor right on the spot.
    const CCase akCases[] = {{"on the mate", &kMateSpot, 0.0f, true},
                             {"0.04 beside the mate", &kMateSpot, 0.04f, true},
                             {"0.06 beside the mate", &kMateSpot, 0.06f, false},
                             {"on the viewed hero", &kViewedSpot, 0.0f, false},
                             {"on an enemy", &kEnemySpot, 0.0f, false}};
    for (const CCase& kCase : akCases)
    {
        const CEGUI::Vector2f kAt = fnPoint(*kCase.m_pSpot, kCase.m_fShiftX);
        // The cursor is moved first and a frame is run after it, so the mark is read from a frame
        // that has seen the new position.
        kContext.injectMousePosition(kAt.d_x, kAt.d_y);
        Step(vkSpots);
        EXPECT_EQ(m_map.GetMarkedSpot() == &kMateSpot, kCase.m_bMarked) << kCase.m_szWhere;
        EXPECT_EQ(kMateSpot.m_pHover->isVisible(), kCase.m_bMarked) << kCase.m_szWhere;
        EXPECT_FALSE(kViewedSpot.m_pHover->isVisible()) << kCase.m_szWhere;
    }
    // Back on the mate: a right click and a click out of pick mode send nothing.
    const CEGUI::Vector2f kOnMate = fnPoint(kMateSpot, 0.0f);
    // The table's last row left the cursor on the enemy, so it has to go back and a frame has to
    // mark the mate again before the clicks.
    kContext.injectMousePosition(kOnMate.d_x, kOnMate.d_y);
    Step(vkSpots);
    CEGUI::MouseEventArgs kClick(m_map.GetDataWindow());
    kClick.position = kOnMate;
    kClick.button = CEGUI::RightButton;
    m_map.OnMapClickedPick(kClick);
    EXPECT_TRUE(m_host.m_vkSent.empty());
    kClick.button = CEGUI::LeftButton;
    m_map.OnMapClickedPick(kClick);
    ASSERT_EQ(m_host.m_vkSent.size(), 1u);
    // The order names its parties by player id: 1 casts and 2 is the target. Value 3 tells that
    // the target is a hero, and value 4 carries the effect's index in the loaded list, so it is
    // compared with the looked-up effect and not with a fixed number.
    const Thalk::CNetCommand& kOrder = m_host.m_vkSent[0];
    EXPECT_EQ(kOrder.m_iCommand, Thalk::NETCMD_USEFX_ON_TARGET);
    EXPECT_EQ(kOrder.m_idActor, 1) << "the viewed hero casts";
    EXPECT_EQ(kOrder.GetInt(2), 2) << "on the mate";
    EXPECT_EQ(kOrder.GetInt(3), 0) << "a hero";
    EXPECT_EQ(kOrder.GetInt(4), pTeleport->GetIndex());
    EXPECT_FALSE(m_map.IsInPickMode());
    EXPECT_EQ(m_map.GetOpenDirection(), -1.0f) << "the map closes";
    // The cursor has not moved, so the mark goes because pick mode ended, not because the mate is
    // out of reach.
    Step(vkSpots);
    EXPECT_EQ(m_map.GetMarkedSpot(), nullptr);
    EXPECT_FALSE(kMateSpot.m_pHover->isVisible());
    m_map.OnMapClickedPick(kClick);
    EXPECT_EQ(m_host.m_vkSent.size(), 1u) << "out of pick mode the click picks nothing";
    // Leaving the targeting closes the map only in pick mode.
    m_map.OnOpenMap();
    m_map.LeavePickMode();
    EXPECT_EQ(m_map.GetOpenDirection(), 1.0f);
    m_map.SetPickMode(true);
    m_map.LeavePickMode();
    EXPECT_EQ(m_map.GetOpenDirection(), -1.0f);
    EXPECT_FALSE(m_map.IsInPickMode());
    // Empties the singletons loaded at the start, so later tests in the process do not find these
    // effects by accident.
    Thalk::FXManager::Destroy();
    Thalk::StateFXManager::Destroy();
}

class GuiMatchTeammatePick : public Test::CGameGuiTest
{
};

// The HUD's pick mode acts only in a recorded match or a game-events level;
// switched on it opens the map.
TEST_F(GuiMatchTeammatePick, OnlyARecordedMatchOrAGameEventsLevelPicksAndOnOpensTheMap)
{
    ASSERT_TRUE(InitNull());
    Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = m_gui.GetGuiSystem();
    struct CCase
    {
        bool m_bRecording;
        bool m_bGameEvents;
        bool m_bPicks;
    };
    // Either condition alone is enough and neither gives no pick mode. The rows name the recording
    // first, the game-events level second and the expected result last.
    for (const CCase& kCase : {CCase{true, false, true}, CCase{false, true, true}, CCase{false, false, false}})
    {
        SCOPED_TRACE(std::to_string(kCase.m_bRecording) + std::to_string(kCase.m_bGameEvents));
        Thalk::CReplayManager::GetInstance().Reset();
        Thalk::CReplayManager::GetInstance().SetRecording(kCase.m_bRecording);
        Thalk::GameEventsManager::GetInstance().SetGameEventsLevel(kCase.m_bGameEvents);
        {
            // The HUD lives in a block of its own, so each round gets a fresh one whose map is
            // closed, and it is gone before the next round resets the managers and before the GUI
            // pointer is cleared.
            CGuiMatch kHud;
            kHud.Init(CGuiMatch::CSettings());
            ASSERT_NE(kHud.GetMiniMap(), nullptr);
            kHud.SetTeammatePickMode(true);
            EXPECT_EQ(kHud.IsTeammatePickMode(), kCase.m_bPicks);
            // -1 is also the direction of a map nobody has opened, so the refused case expects an
            // untouched map and not one that was actively closed.
            EXPECT_EQ(kHud.GetMiniMap()->GetOpenDirection(), kCase.m_bPicks ? 1.0f : -1.0f);
            kHud.SetTeammatePickMode(false);
            EXPECT_FALSE(kHud.IsTeammatePickMode());
            EXPECT_EQ(kHud.GetMiniMap()->GetOpenDirection(), kCase.m_bPicks ? 1.0f : -1.0f) << "off leaves the map";
        }
    }
    // Both managers outlive the test; without the resets the recording and game-events flags of
    // the last round would reach the tests that follow.
    Thalk::CReplayManager::GetInstance().Reset();
    Thalk::GameEventsManager::GetInstance().Reset();
    Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = nullptr;
}

TEST_F(GuiMiniMapWindows, ReleaseLeavesNoWindowOfTheMap)
{
    // A spot and a ping make the map create windows at run time; without them Release would have
    // little to take away and the child count below would prove less.
    Step({Spot("Switch", "Marrak/SoundButton_unknow", 1.0f, 1.0f)});
    m_map.ShowPing(0.5f, 0.5f, 1, 1);
    CEGUI::Window* pData = m_map.GetDataWindow();
    m_map.Release();
    // The layout goes (or stays hidden, without the GUI actor) and every window the map made goes.
    const CEGUI::Window* pRoot = GuiData::GetWindow("MiniMap");
    EXPECT_TRUE(pRoot == nullptr || !pRoot->isVisible());
    // pData was taken before the release and may point to a destroyed window. It is read only when
    // the layout's root still exists, as its data window then exists as well.
    if (pRoot != nullptr)
    {
        EXPECT_EQ(pData->getChildCount(), 1u) << "only the camera mark of the layout";
    }
    // Init after Release has to work on the same object. TearDown then releases this second load.
    m_map.Init(&m_heard, 640, 480);
    EXPECT_TRUE(m_map.IsInitialised()) << "a second match loads it again";
}

// The picture of a grid: walkable ground at alpha 100, a 3-pixel outline, clear elsewhere.
std::uint8_t Alpha(const std::vector<std::uint8_t>& vPicture, int iX, int iY)
{
    // The picture is rows from the top, four bytes a pixel with alpha last. Pixel (400, 300) has
    // its alpha at (300 * 800 + 400) * 4 + 3 = 961603. There is no range check, so x and y must
    // lie inside the picture.
    return vPicture[(static_cast<std::size_t>(iY) * CGuiMiniMap::PICTURE_WIDTH + iX) * 4 + 3];
}

TEST(GuiMiniMapPicture, TheGroundTheOutlineAndTheBandsOnEachGridShape)
{
    struct CCase
    {
        const char* m_szWhat;
        int m_iWidth;
        int m_iHeight;
        // A pixel inside the level, one just outside it in the band.
        int m_iInX, m_iInY, m_iBandX, m_iBandY;
    };
    // Band coordinates of -1 mean that the shape has no band to probe. The wide level covers rows
    // 0 to 79, so row 599 is band; the tall one begins at column 740, so column 10 is band.
    const CCase akCases[] = {
        {"4:3", 40, 30, 400, 300, -1, -1},
        {"wide", 100, 10, 400, 40, 400, 599},
        {"tall", 10, 100, 700, 300, 10, 300},
    };
    for (const CCase& kCase : akCases)
    {
        // Every cell walkable but a blocked column in the middle.
        std::vector<std::int32_t> viCells(static_cast<std::size_t>(kCase.m_iWidth) * kCase.m_iHeight, 0);
        // 0 is a walkable cell and 4 a blocked one. The blocked column is number 20, 50 or 5 for
        // the three shapes and runs through every row, so any row inside the level crosses it.
        for (int j = 0; j < kCase.m_iHeight; ++j)
            viCells[static_cast<std::size_t>(kCase.m_iWidth / 2) + static_cast<std::size_t>(j) * kCase.m_iWidth] = 4;
        const std::vector<std::uint8_t> vPicture =
            CGuiMiniMap::BuildPicture(viCells, kCase.m_iWidth, kCase.m_iHeight, nullptr);
        ASSERT_EQ(vPicture.size(), 800u * 600u * 4u) << kCase.m_szWhat;
        if (kCase.m_iBandX >= 0)
        {
            EXPECT_EQ(Alpha(vPicture, kCase.m_iBandX, kCase.m_iBandY), 0) << kCase.m_szWhat << " band";
        }
        const CMiniMapBands kBands = CGuiMiniMap::ComputeBands(kCase.m_iWidth, kCase.m_iHeight);
        // A level with its band at the side begins after twice the band size, 2 * 370 = 740 for
        // the tall grid. With the band below, or with none, it begins at column 0.
        const int iLeft = kBands.m_bVertical ? 0 : 2 * kBands.m_iBandSize;
        // The blocked column's middle is clear; its edges are outline (white without a background).
        const int iColumn = iLeft + static_cast<int>((kCase.m_iWidth / 2 + 0.5f) * kBands.m_fScaleX);
        const int iRow = kCase.m_iInY;
        // The outline takes 3 px from each side of the blocked column. A column 8 px wide keeps 2
        // clear pixels in the middle, but one 6 px wide, as on the tall grid, is outline right
        // through, so there is no clear pixel to look for.
        if (kBands.m_fScaleX > 7.0f)
        {
            EXPECT_EQ(Alpha(vPicture, iColumn, iRow), 0) << kCase.m_szWhat << " blocked";
        }
        // The first pixel column of the blocked cells: 400, 400 and 740 + 30 = 770. The outline
        // lies on the blocked side of the border, so this pixel is solid white while the one four
        // to the left is still plain ground.
        const int iEdge = iLeft + static_cast<int>((kCase.m_iWidth / 2) * kBands.m_fScaleX);
        EXPECT_EQ(Alpha(vPicture, iEdge, iRow), 255) << kCase.m_szWhat << " outline";
        EXPECT_EQ(vPicture[(static_cast<std::size_t>(iRow) * 800 + iEdge) * 4], 255) << "white outline";
        EXPECT_EQ(Alpha(vPicture, iEdge - 4, iRow), 100) << kCase.m_szWhat << " ground";
        EXPECT_EQ(vPicture[(static_cast<std::size_t>(iRow) * 800 + iEdge - 4) * 4], 0) << "black ground";
    }
    // No cell at all: a clear picture.
    const std::vector<std::uint8_t> vBlank = CGuiMiniMap::BuildPicture({}, 0, 0, nullptr);
    ASSERT_EQ(vBlank.size(), 800u * 600u * 4u);
    EXPECT_EQ(std::count(vBlank.begin(), vBlank.end(), 0), static_cast<std::ptrdiff_t>(vBlank.size()));
    // Fewer cells than the grid says: blank rather than reading past them.
    EXPECT_EQ(Alpha(CGuiMiniMap::BuildPicture(std::vector<std::int32_t>(10, 0), 40, 30, nullptr), 400, 300), 0);
}

TEST(GuiMiniMapPicture, TheBackgroundGivesTheGroundAndOutlineTheirColours)
{
    // Red, green and blue get different values so that a swapped channel order would show up; a
    // grey background would hide it.
    std::vector<std::uint8_t> vBackground(800u * 600u * 4u);
    for (std::size_t i = 0; i < vBackground.size(); i += 4)
    {
        vBackground[i] = 10;
        vBackground[i + 1] = 20;
        vBackground[i + 2] = 30;
        vBackground[i + 3] = 255;
    }
    std::vector<std::int32_t> viCells(40 * 30, 4);
    // A single walkable cell, index 15 * 40 + 20 = 620, in a blocked level. Whatever is drawn in
    // the picture must come from this one cell.
    viCells[15 * 40 + 20] = 0;
    const std::vector<std::uint8_t> vPicture = CGuiMiniMap::BuildPicture(viCells, 40, 30, &vBackground);
    // Cell (20, 15) is the picture's pixels 400..419 by rows 600 - 320 .. 600 - 300.
    const std::size_t uiGround = (static_cast<std::size_t>(290) * 800 + 410) * 4;
    EXPECT_EQ(vPicture[uiGround + 3], 100);
    EXPECT_EQ(vPicture[uiGround + 2], 30);
    // Two pixels left of the cell's first column, 400, and so within the 3 px outline. Column 380,
    // checked last, is 20 px away and stays clear.
    const std::size_t uiOutline = (static_cast<std::size_t>(290) * 800 + 398) * 4;
    EXPECT_EQ(vPicture[uiOutline + 3], 255);
    EXPECT_EQ(vPicture[uiOutline], 10);
    EXPECT_EQ(Alpha(vPicture, 380, 290), 0);
}

TEST(GuiMiniMapPicture, TheCachePictureIsTheLevelsOwnElseAUserCopyAndNamesStayInTheirFolder)
{
    ::Test::CTempDir kDir;
    const std::string strData = (kDir.Path() / "Data").string();
    const std::string strUser = (kDir.Path() / "User").string();
    // Only the files' existence counts for the path, so one letter is enough content; neither file
    // is ever opened as a picture here.
    kDir.WriteFile("Data/3d/Level/Own/Own.tga", "x");
    kDir.WriteFile("User/MiniMap/Kept.tga", "x");
    struct CCase
    {
        const char* m_szLevel;
        std::string m_strPath;
        bool m_bWrite;
    };
    // The lookup goes from the level's own picture to a user copy and ends with a copy still to be
    // written, the one case that sets the flag. A name with a slash, a backslash or nothing in it
    // gives no path, so it cannot lead out of the folder.
    const CCase akCases[] = {
        {"Own", (std::filesystem::path(strData) / "3d/Level/Own/Own.tga").string(), false},
        {"Kept", (std::filesystem::path(strUser) / "MiniMap/Kept.tga").string(), false},
        {"Demo_Tokyo", (std::filesystem::path(strUser) / "MiniMap/Demo_Tokyo.tga").string(), true},
        {"../Own", "", false},
        {"a/b", "", false},
        {"", "", false},
        {"x\\..\\y", "", false},
    };
    for (const CCase& kCase : akCases)
    {
        // Starts as the opposite of the expected value, so a call that left the flag unwritten
        // would fail in every row.
        bool bWrite = !kCase.m_bWrite;
        EXPECT_EQ(CGuiMiniMap::GetCachePath(strData, strUser, kCase.m_szLevel, bWrite), kCase.m_strPath)
            << kCase.m_szLevel;
        EXPECT_EQ(bWrite, kCase.m_bWrite) << kCase.m_szLevel;
    }
}

TEST_F(GuiMiniMapWindows, TheLevelPictureShowsAndIsWrittenOnceBesideTheUsersFiles)
{
    std::vector<std::int32_t> viCells(40 * 30, 0);
    ASSERT_TRUE(m_map.BuildMapImage(viCells, 40, 30, BOUNDS, "Demo_Tokyo"));
    EXPECT_EQ(Thalk::HudWindows::GetImage(m_map.GetPictureWindow()), "MiniMapTacTac/full_image");
    // The picture goes below the folder that the host reports, under the level's name. Loading it
    // back further down shows that a complete image was written and not just a file of that name.
    const std::filesystem::path kCopy = m_dir.Path() / "User/MiniMap/Demo_Tokyo.tga";
    ASSERT_TRUE(std::filesystem::exists(kCopy));
    const auto kTime = std::filesystem::last_write_time(kCopy);
    Sdk::CImage kImage;
    ASSERT_TRUE(kImage.Init() && kImage.Load(Sdk::CPath(kCopy.string())));
    EXPECT_EQ(kImage.GetWidth(), 800u);
    // A second build (the next match) replaces the texture, not the file.
    ASSERT_TRUE(m_map.BuildMapImage(viCells, 40, 30, BOUNDS, "Demo_Tokyo"));
    EXPECT_EQ(std::filesystem::last_write_time(kCopy), kTime);
    // No data folder file is ever written, and a hostile name writes nothing.
    ASSERT_TRUE(m_map.BuildMapImage(viCells, 40, 30, BOUNDS, "../../Escape"));
    EXPECT_FALSE(std::filesystem::exists(m_dir.Path() / "Escape.tga"));
    EXPECT_FALSE(std::filesystem::exists(m_dir.Path() / "Data/Gui/MiniMap"));
}

TEST(GuiMiniMapTables, EachObjectGetsTheKindAndIconOfItsTable)
{
    using CCarried = CGuiMiniMap::CCarried;
    struct CHeroCase
    {
        std::int32_t m_iTeam;
        CCarried m_kCarried;
        bool m_bViewed;
        const char* m_szKind;
        const char* m_szImage;
    };
    // The three carried values are whether something is carried, the treasure's team and its kind.
    // Team 1 or 2 picks the coloured chest; with team 0 the kind decides, 6 for a case and 3 for a
    // neutral chest. In the last row the flag is false, so the other two values count for nothing.
    const CHeroCase akHeroes[] = {
        {1, {}, true, "MyselfTeamA", "Marrak/SoundButton_FirstHero_A"},
        {2, {}, true, "MyselfTeamB", "Marrak/SoundButton_FirstHero_B"},
        {1, {}, false, "TeamA", "Marrak/SoundButton_heroA"},
        {1, {true, 1, 3}, false, "TeamAwChestA", "Marrak/SoundButton_CoffreBleuTeamA"},
        {1, {true, 2, 3}, false, "TeamAwChestB", "Marrak/SoundButton_CoffreRougeTeamA"},
        {1, {true, 0, 6}, false, "TeamAwCase", "Marrak/SoundButton_heroA"},
        {1, {true, 0, 3}, false, "TeamAwChestN", "Marrak/SoundButton_heroA_wTreasure"},
        {2, {}, false, "TeamB", "Marrak/SoundButton_heroB"},
        {2, {true, 1, 3}, false, "TeamBwChestA", "Marrak/SoundButton_CoffreBleuTeamB"},
        {2, {true, 2, 3}, false, "TeamBwChestB", "Marrak/SoundButton_CoffreRougeTeamB"},
        {2, {true, 0, 6}, false, "TeamBwCase", "Marrak/SoundButton_heroB"},
        {2, {true, 0, 3}, false, "TeamBwChestN", "Marrak/SoundButton_heroB_wTreasure"},
        {2, {false, 1, 7}, false, "TeamB", "Marrak/SoundButton_heroB"},
    };
    for (const CHeroCase& kCase : akHeroes)
    {
        std::string strKind;
        std::string strImage;
        ASSERT_TRUE(CGuiMiniMap::GetHeroSpot(kCase.m_iTeam, kCase.m_kCarried, kCase.m_bViewed, strKind, strImage));
        EXPECT_EQ(strKind, kCase.m_szKind);
        EXPECT_EQ(strImage, kCase.m_szImage) << kCase.m_szKind;
    }
    std::string strKind;
    std::string strImage;
    EXPECT_FALSE(CGuiMiniMap::GetHeroSpot(1, {true, 0, 7}, false, strKind, strImage))
        << "a carried treasure of no team and another kind has no spot";
    // Here the treasure's kind is not passed, so anything but team 1 or 2, such as 0 or 5, counts
    // as a neutral chest. The kind is then "TeamAwChest", without the N that the hero table adds,
    // though the icon is the same.
    const std::vector<std::tuple<int, int, const char*, const char*>> vCarriers = {
        {1, 1, "TeamAwChestA", "Marrak/SoundButton_CoffreBleuTeamA"},
        {1, 2, "TeamAwChestB", "Marrak/SoundButton_CoffreRougeTeamA"},
        {1, 0, "TeamAwChest", "Marrak/SoundButton_heroA_wTreasure"},
        {2, 1, "TeamBwChestA", "Marrak/SoundButton_CoffreBleuTeamB"},
        {2, 2, "TeamBwChestB", "Marrak/SoundButton_CoffreRougeTeamB"},
        {2, 5, "TeamBwChest", "Marrak/SoundButton_heroB_wTreasure"},
    };
    for (const auto& [iCarrier, iTreasure, szKind, szImage] : vCarriers)
    {
        ASSERT_TRUE(CGuiMiniMap::GetCarrierSpot(iCarrier, iTreasure, strKind, strImage));
        EXPECT_EQ(strKind, szKind);
        EXPECT_EQ(strImage, szImage);
    }
    EXPECT_FALSE(CGuiMiniMap::GetCarrierSpot(0, 1, strKind, strImage));
    struct CMecaCase
    {
        std::int32_t m_iType;
        std::int32_t m_iState;
        std::int32_t m_iTeam;
        const char* m_szKind;
        const char* m_szImage;
        float m_fWidth;
        float m_fHeight;
    };
    // Each row gives type, state and team. Type 5 is open in states 28 and 30 and closed in 27 and
    // 29; type 6 is open in 6 and closed in 7. For the zones, types 8 and 12, the team picks the
    // icon. A size of 0 leaves the spot's size to the map's openness.
    const CMecaCase akMecas[] = {
        {0, 2, 0, "Switch", "Marrak/SoundButton_unknow", 0.0f, 0.0f},
        {5, 28, 0, "OpenedDoor", "Marrak/Door_Opened", 0.0f, 0.0f},
        {5, 30, 0, "OpenedDoor", "Marrak/Door_Opened", 0.0f, 0.0f},
        {5, 29, 0, "ClosedDoor", "Marrak/Door_Closed", 0.0f, 0.0f},
        {5, 27, 0, "ClosedDoor", "Marrak/Door_Closed", 0.0f, 0.0f},
        {6, 6, 0, "OpenedDoor", "Marrak/Door_Opened", 0.0f, 0.0f},
        {6, 7, 0, "ClosedDoor", "Marrak/Door_Closed", 0.0f, 0.0f},
        {8, 0, 1, "SpawnZoneA", "hachures/SpawnZone_TeamA", 0.25f, 0.22f},
        {8, 0, 2, "SpawnZoneB", "hachures/SpawnZone_TeamB", 0.25f, 0.22f},
        {8, 0, -1, "SpawnZoneNeutral", "Marrak/Door_Opened", 0.25f, 0.22f},
        {12, 0, 1, "FinishZoneA", "Marrak/SoundButton_exitTeamA", 0.5f, 0.25f},
        {12, 0, 2, "FinishZoneB", "Marrak/SoundButton_exitTeamB", 0.5f, 0.25f},
        {12, 0, 0, "FinishZone", "Marrak/SoundButton_exitBoth", 0.5f, 0.25f},
    };
    for (const CMecaCase& kCase : akMecas)
    {
        // Both sizes start at -1 so that the zeros of doors and switches have to be written and
        // are not just left over.
        float fWidth = -1.0f;
        float fHeight = -1.0f;
        ASSERT_TRUE(CGuiMiniMap::GetMechanismSpot(kCase.m_iType, kCase.m_iState, kCase.m_iTeam, strKind, strImage,
                                                  fWidth, fHeight));
        EXPECT_EQ(strKind, kCase.m_szKind) << kCase.m_iType << "/" << kCase.m_iState;
        EXPECT_EQ(strImage, kCase.m_szImage) << kCase.m_szKind;
        EXPECT_FLOAT_EQ(fWidth, kCase.m_fWidth);
        EXPECT_FLOAT_EQ(fHeight, kCase.m_fHeight);
    }
    float fW = 0.0f;
    float fH = 0.0f;
    // Types without a spot of their own, together with a negative and an unknown number, are
    // refused by the return value, so a caller must look at it before using the strings.
    for (int iType : {1, 2, 3, 4, 7, 9, 10, 11, 13, 14, 15, -3, 99})
        EXPECT_FALSE(CGuiMiniMap::GetMechanismSpot(iType, 0, 0, strKind, strImage, fW, fH)) << iType;
    // Only kinds 9 and 10 have icons of their own; 1 and 2 both fall back to the patrol, in kind
    // and in image.
    for (const auto& [iKind, szKind] :
         std::vector<std::pair<int, const char*>>{{10, "BigBoss"}, {9, "Boss"}, {2, "Patrol"}, {1, "Patrol"}})
    {
        CGuiMiniMap::GetMonsterSpot(iKind, strKind, strImage);
        EXPECT_EQ(strKind, szKind);
        EXPECT_EQ(strImage, std::string("Marrak/SoundButton_") + (iKind == 10  ? "BigBoss"
                                                                  : iKind == 9 ? "Boss"
                                                                               : "patrol"));
    }
    // A treasure of team 0 and one of the unknown team 7 both give the plain chest, so an
    // unexpected team still shows something.
    for (const auto& [iTeam, szKind] :
         std::vector<std::pair<int, const char*>>{{1, "ChestBlue"}, {2, "ChestRed"}, {0, "Chest"}, {7, "Chest"}})
    {
        CGuiMiniMap::GetTreasureSpot(iTeam, strKind, strImage);
        EXPECT_EQ(strKind, szKind);
    }
}

TEST(GuiMiniMapTables, EveryIconOfTheTablesIsInTheGeneratedImageSets)
{
    // The image sets are read as plain text. A file that cannot be opened gives an empty text, and
    // then each name below is reported as missing instead of the test passing unnoticed.
    std::ifstream kMarrak(std::string(SKARVEL_PROJECT_DIR) + "/Data/Gui/Imagesets/Marrak.imageset");
    std::ifstream kHachures(std::string(SKARVEL_PROJECT_DIR) + "/Data/Gui/Imagesets/hachures.imageset");
    const std::string strMarrak((std::istreambuf_iterator<char>(kMarrak)), std::istreambuf_iterator<char>());
    const std::string strHachures((std::istreambuf_iterator<char>(kHachures)), std::istreambuf_iterator<char>());
    for (const char* szName : {"SoundButton_FirstHero_A",
                               "SoundButton_FirstHero_B",
                               "SoundButton_heroA",
                               "SoundButton_heroB",
                               "SoundButton_CoffreBleuTeamA",
                               "SoundButton_CoffreRougeTeamA",
                               "SoundButton_CoffreBleuTeamB",
                               "SoundButton_CoffreRougeTeamB",
                               "SoundButton_heroA_wTreasure",
                               "SoundButton_heroB_wTreasure",
                               "SoundButton_BigBoss",
                               "SoundButton_Boss",
                               "SoundButton_patrol",
                               "SoundButton_CoffreBleuSeul",
                               "SoundButton_CoffreRougeSeul",
                               "SoundButton_treasure",
                               "SoundButton_unknow",
                               "SoundButton_exitTeamA",
                               "SoundButton_exitTeamB",
                               "SoundButton_exitBoth",
                               "Door_Opened",
                               "Door_Closed",
                               "Picto_InFight",
                               "Picto_Normal",
                               "MinimapMarkerTeamA",
                               "MinimapMarkerTeamB",
                               "anim_treasure_1",
                               "anim_treasure_6"})
        EXPECT_NE(strMarrak.find(std::string("name=\"") + szName + "\""), std::string::npos) << szName;
    // Closing the name with its quote matters in both loops: without it "SoundButton_heroA" would
    // be found inside "SoundButton_heroA_wTreasure" even if its own entry were gone.
    for (const char* szName : {"SpawnZone_TeamA", "SpawnZone_TeamB"})
        EXPECT_NE(strHachures.find(std::string("name=\"") + szName + "\""), std::string::npos) << szName;
}

// The HUD's pool of screen-edge markers.
class GuiMatchEventMarkers : public Test::CGameGuiTest
{
};

// OnSoundHeard takes a marker from the free list or makes a new one, and RecycleEventMarkers hides
// the used ones and puts them back. The markers thus have to be asked for again each frame, while
// their windows are created once.
TEST_F(GuiMatchEventMarkers, MarkersAreFreedEveryFrameAndThePoolOnlyGrows)
{
    ASSERT_TRUE(InitNull());
    GuiMatchTest::CHudHost kHost;
    Thalk::CCharacter kViewed;
    kViewed.SetTeam(1);
    // The sight limit of 20 separates the last two cases: a monster at distance 10 is in sight and
    // one at 25 is not.
    kViewed.SetLimitSight(20.0f);
    CGuiMatch kHud;
    kHud.SetViewedHeroGetter([&]() -> Thalk::CCharacter* { return &kViewed; });
    kHud.SetCameraGroundGetter([] { return NiPoint2(0.0f, -10.0f); });
    bool bOnScreen = false;
    // The comma expression writes both outputs and then returns bOnScreen. The lambda holds the
    // variable by reference, so changing it later switches the projection without setting a new
    // projector.
    kHud.SetProjector([&](const NiPoint3&, float& fX, float& fY) { return fX = 0.5f, fY = 0.5f, bOnScreen; },
                      [](const NiPoint3&, float) { return true; });
    kHud.Init(CGuiMatch::CSettings());
    // Made at its final size, so the addresses handed to OnSoundHeard stay good for the whole
    // test.
    std::vector<Thalk::CCharacter> vkOthers(3);
    for (Thalk::CCharacter& kOther : vkOthers)
        EXPECT_TRUE(kHud.OnSoundHeard(&kOther, 30.0f, "Marrak/SoundButton_patrol"));
    ASSERT_EQ(kHud.GetUsedEventMarkers().size(), 3u);
    EXPECT_EQ(std::string(kHud.GetUsedEventMarkers()[0]->GetRootWindow()->getName().c_str()), "SoundButton1");
    EXPECT_NEAR(kHud.GetUsedEventMarkers()[0]->GetRootWindow()->getWidth().d_scale, 0.04f, 1e-5f)
        << "a monster at 30 is 0.04 wide";
    kHud.RecycleEventMarkers();
    EXPECT_EQ(kHud.GetUsedEventMarkers().size(), 0u);
    EXPECT_EQ(kHud.GetFreeEventMarkers().size(), 3u);
    // One request after three markers were freed: it is served from the free list, and recycling
    // brings the total back to three, not four.
    EXPECT_TRUE(kHud.OnSoundHeard(&vkOthers[0], 5.0f, "Marrak/SoundButton_patrol"));
    kHud.RecycleEventMarkers();
    EXPECT_EQ(kHud.GetFreeEventMarkers().size(), 3u) << "reused, none made";
    for (const auto& pMarker : kHud.GetFreeEventMarkers())
        EXPECT_FALSE(pMarker->GetRootWindow()->isVisible());
    // On screen and in sight: no marker; on screen out of sight: a hidden one.
    bOnScreen = true;
    // On screen the answer is false both times, but the two cases differ. At 10, within sight, no
    // marker is taken at all; at 25, beyond sight, one is taken and kept hidden, so the used list
    // grows by one.
    EXPECT_FALSE(kHud.OnSoundHeard(&vkOthers[0], 10.0f, "Marrak/SoundButton_patrol"));
    EXPECT_EQ(kHud.GetUsedEventMarkers().size(), 0u);
    EXPECT_FALSE(kHud.OnSoundHeard(&vkOthers[0], 25.0f, "Marrak/SoundButton_patrol"));
    ASSERT_EQ(kHud.GetUsedEventMarkers().size(), 1u);
    EXPECT_FALSE(kHud.GetUsedEventMarkers()[0]->GetRootWindow()->isVisible());
}

TEST(GuiMatchEventMarkerPlace, TheMarkerSitsOnTheEllipseOfItsDirection)
{
    const float PI = 3.14159265f;
    // The ellipse is centred on (0.5, 0.5) with half axes of 0.47 and 0.425: x = 0.5 + 0.47 cos, y
    // = 0.5 - 0.425 sin. A quarter turn gives y = 0.075 near the top, because screen y grows
    // downwards.
    const std::vector<std::tuple<float, float, float>> vCases = {
        {0.0f, 0.97f, 0.5f}, {PI / 2.0f, 0.5f, 0.075f}, {PI, 0.03f, 0.5f}, {-PI / 2.0f, 0.5f, 0.925f}};
    for (const auto& [fAngle, fX, fY] : vCases)
    {
        float fGotX = 0.0f;
        float fGotY = 0.0f;
        Thalk::CGuiSoundButton::GetEllipsePoint(fAngle, fGotX, fGotY);
        EXPECT_NEAR(fGotX, fX, 1e-5f) << fAngle;
        EXPECT_NEAR(fGotY, fY, 1e-5f) << fAngle;
    }
}
} // namespace

namespace
{
// The corner map and the full-screen map drawn by the engine's GL renderer
// over a black screen: the level's ground, the spots, the labels and an
// off-screen enemy's marker, each found at its place by its colour.
class GuiMiniMapPixels : public ::Test::CGameGuiTest
{
protected:
    // A screen pixel of a point of the data window.
    static void DataToScreen(const CEGUI::Window& kData, float fU, float fV, unsigned int& uiX, unsigned int& uiY)
    {
        // The rectangle is asked for at each call, so the same share of the window is found again
        // after the map has grown from the corner to the whole screen.
        const CEGUI::Rectf kArea = kData.getUnclippedOuterRect().get();
        uiX = static_cast<unsigned int>(kArea.left() + fU * kArea.getWidth());
        uiY = static_cast<unsigned int>(kArea.top() + fV * kArea.getHeight());
    }
    // Adds up the colour channels as a simple brightness from 0 for black to 765 for white; alpha
    // is left out.
    static int Sum(const Rgba& vPixel) { return int(vPixel[0]) + vPixel[1] + vPixel[2]; }
    // Whether a pixel near the point is of the team's blue (the camera mark lies over the hero's centre).
    bool BlueNear(unsigned int uiX, unsigned int uiY)
    {
        // Looks through 13 by 13 pixels. The coordinates are unsigned, so the point must be at
        // least 6 px from the left and top edges; nearer than that the subtraction wraps round,
        // the loop does not run and the answer is false.
        for (unsigned int y = uiY - 6; y <= uiY + 6; ++y)
            for (unsigned int x = uiX - 6; x <= uiX + 6; ++x)
                if (const Rgba vPixel = Pixel(x, y); vPixel.size() == 4 && vPixel[2] > 200 && vPixel[0] < 110)
                    return true;
        return false;
    }
};

TEST_F(GuiMiniMapPixels, TheCornerMapThenTheWholeScreenShowTheLevelAndItsSpots)
{
    if (!InitGl())
        GL_MISSING() << "no GL device";
    Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = m_gui.GetGuiSystem();
    CPingHost kHost;
    kHost.m_strUserFolder = (m_dir.Path() / "User").string();
    Thalk::CCharacter kViewed;
    kViewed.SetTeam(1);
    kViewed.SetLimitSight(20.0f);
    Thalk::CCharacter kEnemy;
    kEnemy.SetTeam(2);
    {
        // The HUD sits in an inner block so that it and its map are destroyed before the GUI
        // pointer is cleared after the block.
        CGuiMatch kHud;
        kHud.SetViewedHeroGetter([&]() -> Thalk::CCharacter* { return &kViewed; });
        kHud.SetCameraGroundGetter([] { return NiPoint2(0.0f, -10.0f); });
        // Everything is projected to the middle but reported as off screen. That is what makes the
        // enemy need an edge marker, whatever his real position.
        kHud.SetProjector([](const NiPoint3&, float& fX, float& fY) { return fX = 0.5f, fY = 0.5f, false; },
                          [](const NiPoint3&, float) { return true; });
        kHud.Init(CGuiMatch::CSettings());
        CGuiMiniMap* pMap = kHud.GetMiniMap();
        ASSERT_NE(pMap, nullptr);
        ASSERT_TRUE(pMap->IsInitialised());
        // A 40 x 30 level: walkable inside a border of five blocked cells, a blocked block at its right.
        std::vector<std::int32_t> viCells(40 * 30, 4);
        // Starts from a blocked level and opens columns 5 to 34 of rows 5 to 24, then blocks
        // columns 28 to 34 again. Ground is thus at columns 5 to 27, and the block on the right is
        // a clear place to compare with it.
        for (int j = 5; j < 25; ++j)
            for (int i = 5; i < 35; ++i)
                viCells[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * 40] = i >= 28 ? 4 : 0;
        ASSERT_TRUE(pMap->BuildMapImage(viCells, 40, 30, BOUNDS, "Demo_Tokyo"));
        CMiniMapSpotRequest kHero = Spot("MyselfTeamA", "Marrak/SoundButton_FirstHero_A", 12.0f, 6.5f,
                                         CMiniMapSpotRequest::POOL_TEAM1, "Viewed");
        kHero.m_fAlpha = 1.0f;
        CMiniMapSpotRequest kDoor = Spot("ClosedDoor", "Marrak/Door_Closed", 20.0f, 8.0f);
        CMiniMapSpotRequest kSpawn = Spot("SpawnZoneA", "hachures/SpawnZone_TeamA", 24.0f, 20.0f);
        kSpawn.m_fWidth = 0.25f;
        kSpawn.m_fHeight = 0.22f;
        CMiniMapSpotRequest kMarked =
            Spot("TeamB", "Marrak/SoundButton_heroB", 30.0f, 3.0f, CMiniMapSpotRequest::POOL_TEAM2, "Enemy");
        // Of the four requests this one alone names a character, so it is the only one that can
        // lead to an edge marker; the viewed hero's request leaves the pointer unset.
        kMarked.m_pCharacter = &kEnemy;
        kMarked.m_fDistance = 15.0f;
        const std::vector<CMiniMapSpotRequest> vkSpots = {kDoor, kSpawn, kHero, kMarked};
        // The spots are set after the HUD's own update and right before drawing, so the test's
        // list is what the frame shows. The steps of 16 ms also drive the map's sliding.
        const auto fnFrame = [&]
        {
            m_gui.Update(16);
            kHud.Update(16);
            pMap->UpdateSpots(BOUNDS, false, 0.0f, 12.0f, 6.5f, 1.0f, vkSpots);
            DrawFrame();
        };
        for (int i = 0; i < 5; ++i)
            fnFrame();
        SaveScreenshot("GuiMiniMapCorner");
        const CEGUI::Window& kData = *pMap->GetDataWindow();
        const CEGUI::Rectf kRoot = pMap->GetRootWindow()->getUnclippedOuterRect().get();
        EXPECT_NEAR(kRoot.getWidth(), 0.3f * WIDTH, 1.0f) << "30 % of the screen";
        EXPECT_NEAR(kRoot.top(), 30.0f, 0.5f);
        EXPECT_NEAR(kRoot.right(), float(WIDTH), 0.5f);
        unsigned int uiX = 0;
        unsigned int uiY = 0;
        // The ground: the parchment at alpha 100 over black; the blocked block and border: clear
        // (below the objective box that the corner map lies under).
        DataToScreen(kData, 16.0f / 40.0f, 1.0f - 6.5f / 30.0f, uiX, uiY);
        const Rgba vGround = Pixel(uiX, uiY);
        ASSERT_EQ(vGround.size(), 4u);
        // Ground at alpha 100 keeps about 100 / 255 = 0.39 of the parchment's brightness over
        // black, so the limit is low. Red above blue tells the warm tone from a grey or blue one.
        EXPECT_GT(Sum(vGround), 60) << "ground at " << uiX << "," << uiY;
        EXPECT_GT(int(vGround[0]), int(vGround[2])) << "warm parchment";
        // Column 31 lies in the blocked block and on the same row as the ground pixel, so the drop
        // from above 60 to below 30 comes from the cells and not from the place on the screen.
        DataToScreen(kData, 31.5f / 40.0f, 1.0f - 6.5f / 30.0f, uiX, uiY);
        EXPECT_LT(Sum(Pixel(uiX, uiY)), 30) << "blocked cells are clear";
        // The viewed hero's blue disc, the door's grey, the spawn zone's blue hatching.
        DataToScreen(kData, 12.0f / 40.0f, 1.0f - 6.5f / 30.0f, uiX, uiY);
        EXPECT_TRUE(BlueNear(uiX, uiY)) << "hero at " << uiX << "," << uiY;
        DataToScreen(kData, 20.0f / 40.0f, 1.0f - 8.0f / 30.0f, uiX, uiY);
        const Rgba vDoor = Pixel(uiX, uiY);
        EXPECT_GT(Sum(vDoor), 300) << "closed door at " << uiX << "," << uiY;
        EXPECT_LT(std::abs(int(vDoor[0]) - int(vDoor[2])), 30) << "grey";
        // The enemy off screen: its marker at the screen edge.
        ASSERT_EQ(kHud.GetUsedEventMarkers().size(), 1u);
        const CGuiSoundButton& kMarker = *kHud.GetUsedEventMarkers()[0];
        EXPECT_TRUE(kMarker.GetRootWindow()->isVisible());
        const unsigned int uiMarkerX = static_cast<unsigned int>(kMarker.GetX() * WIDTH);
        const unsigned int uiMarkerY = static_cast<unsigned int>(kMarker.GetY() * HEIGHT);
        const Rgba vMarker = Pixel(uiMarkerX, uiMarkerY);
        // The marker's place is kept as a share of the screen, hence the products with WIDTH and
        // HEIGHT above. Red has to lead blue by more than 80, which a grey or white icon could not
        // manage.
        EXPECT_GT(int(vMarker[0]), int(vMarker[2]) + 80) << "red enemy icon at " << uiMarkerX << "," << uiMarkerY;
        // Open: the whole screen 100 ms later, with the names.
        pMap->OnOpenMap();
        // 7 * 16 = 112 ms, a little more than the 100 ms the map needs to open.
        for (int i = 0; i < 7; ++i)
            fnFrame();
        SaveScreenshot("GuiMiniMapOpen");
        EXPECT_FLOAT_EQ(pMap->GetOpenness(), 1.0f);
        const CEGUI::Rectf kOpen = pMap->GetRootWindow()->getUnclippedOuterRect().get();
        EXPECT_NEAR(kOpen.getWidth(), float(WIDTH), 1.0f);
        DataToScreen(kData, 12.0f / 40.0f, 1.0f - 6.5f / 30.0f, uiX, uiY);
        EXPECT_TRUE(BlueNear(uiX, uiY)) << "hero at " << uiX << "," << uiY;
        ASSERT_GE(pMap->GetLabels().size(), 2u);
        EXPECT_TRUE(pMap->GetLabels()[0]->isVisible());
        EXPECT_EQ(kHud.GetUsedEventMarkers().size(), 0u) << "no marker while the map is open";
        // The label's text is drawn: light pixels right below the hero's point.
        const CEGUI::Rectf kLabel = pMap->GetLabels()[0]->getUnclippedOuterRect().get();
        int iLight = 0;
        // Steps through the label one pixel at a time and counts those brighter than 450 of 765. A
        // handful is enough, as letters cover little of their box and their edges are blended.
        for (float fX = kLabel.left(); fX < kLabel.right(); fX += 1.0f)
            for (float fY = kLabel.top(); fY < kLabel.bottom(); fY += 1.0f)
                iLight += Sum(Pixel(static_cast<unsigned int>(fX), static_cast<unsigned int>(fY))) > 450 ? 1 : 0;
        EXPECT_GT(iLight, 5) << "the name label's letters";
    }
    Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = nullptr;
}

// A hero's life bar and plate where the corner map draws the level are not
// drawn: through the map's ground (alpha 100) they would read as over the
// map. The same bar away from the map shows its green and its plate's blue.
TEST_F(GuiMiniMapPixels, NoLifeBarNorPlateShowsWhereTheCornerMapDraws)
{
    if (!InitGl())
        GL_MISSING() << "no GL device";
    Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = m_gui.GetGuiSystem();
    const auto pHero = GuiMatchTest::MakePlatedHero("Ann");
    Thalk::CHero& kHero = *pHero;
    // Whole: the bar's own green, above the low-life colours.
    kHero.SetLife(120.0f);
    // Both values are declared outside the HUD's block because the projection keeps using them:
    // changing them further down moves the bar without setting a new projector, so they have to
    // outlive the HUD.
    float fAtX = 0.3f;
    float fAtY = 0.6f;
    {
        CGuiMatch kHud;
        kHud.SetViewedHeroGetter([&]() -> Thalk::CCharacter* { return &kHero; });
        GuiMatchTest::ProjectEverythingTo(kHud, fAtX, fAtY);
        kHud.Init(CGuiMatch::CSettings());
        CGuiMiniMap* pMap = kHud.GetMiniMap();
        ASSERT_NE(pMap, nullptr);
        // Walkable ground over the whole level: its picture is the map's ground everywhere.
        ASSERT_TRUE(pMap->BuildMapImage(std::vector<std::int32_t>(40 * 30, 0), 40, 30, BOUNDS, "Demo_Tokyo"));
        Rgba vFrame;
        // The pixels of a rectangle near a colour.
        const auto count = [&](const CEGUI::Rectf& kArea, int iR, int iG, int iB)
        {
            // Counts pixels whose red, green and blue each lie within 40 of the wanted colour,
            // which allows for blended edges. The rectangle is cut to the screen first, so no
            // index can leave the frame's buffer.
            int iCount = 0;
            for (int y = std::max(0, int(kArea.top())); y < std::min(int(HEIGHT), int(kArea.bottom())); ++y)
                for (int x = std::max(0, int(kArea.left())); x < std::min(int(WIDTH), int(kArea.right())); ++x)
                {
                    const std::uint8_t* pPixel = vFrame.data() + (std::size_t(y) * WIDTH + x) * 4;
                    iCount += std::abs(pPixel[0] - iR) <= 40 && std::abs(pPixel[1] - iG) <= 40 &&
                                      std::abs(pPixel[2] - iB) <= 40
                                  ? 1
                                  : 0;
                }
            return iCount;
        };
        const auto frame = [&]
        {
            // The bars are freed, asked for again and placed within the same frame, and the map's
            // spots follow before the drawing. The frame is run three times before its pixels are
            // read.
            for (int i = 0; i < 3; ++i)
            {
                m_gui.Update(16);
                kHud.Update(16);
                kHud.RecycleLifeBars();
                kHud.AddLifeBar(&kHero);
                kHud.PlaceLifeBars();
                pMap->UpdateSpots(BOUNDS, false, 0.0f, 20.0f, 15.0f, 1.0f, {});
                DrawFrame();
            }
            vFrame.clear();
            // An ASSERT returns from the function it stands in, here the lambda, which therefore
            // returns nothing. The test itself goes on after such a failure.
            ASSERT_TRUE(m_spEngine->ReadPixels(0, 0, WIDTH, HEIGHT, vFrame));
        };
        frame();
        ASSERT_EQ(kHud.GetActiveLifeBars().size(), 1u);
        const Thalk::CGuiLifeBar& kBar = *kHud.GetActiveLifeBars()[0];
        // Both rectangles are copied while the bar is away from the map. The first is used again
        // at the end, where the same area must have lost its green.
        const CEGUI::Rectf kAway = kBar.GetContainer()->getUnclippedOuterRect().get();
        const CEGUI::Rectf kAwayPlate = kBar.GetPlate()->GetFrame()->getUnclippedOuterRect().get();
        // These counts give the later zeros their meaning: they show that the colours are the
        // right ones and are found when the bar is drawn.
        EXPECT_GT(count(kAway, 87, 151, 0), 30) << "the bar's green away from the map";
        EXPECT_GT(count(kAwayPlate, 51, 102, 255), 100) << "the plate's blue away from the map";
        // The head under the map's level, the bar at its middle.
        const CEGUI::Rectf kMap = pMap->GetShownArea();
        ASSERT_GT(kMap.getWidth(), 100.0f);
        // The shown area is in pixels and the projection wants shares of the screen, hence the
        // divisions. 0.3 and 0.5 pick a point inside the map, and the two added constants, also
        // shares of the screen, shift it from there to the head.
        fAtX = (kMap.left() + 0.3f * kMap.getWidth()) / float(WIDTH) + 0.049f;
        fAtY = (kMap.top() + 0.5f * kMap.getHeight()) / float(HEIGHT) + 0.04f;
        frame();
        SaveScreenshot("GuiMiniMapOverABar");
        // No green at all is allowed inside the map, while fewer than 20 pixels near the plate's
        // blue are let through.
        EXPECT_EQ(count(kMap, 87, 151, 0), 0) << "a bar's green where the map draws";
        EXPECT_LT(count(kMap, 51, 102, 255), 20) << "a plate's blue where the map draws";
        EXPECT_EQ(count(kAway, 87, 151, 0), 0) << "the bar moved";
    }
    Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = nullptr;
}
} // namespace

namespace
{
using Thalk::CGuiStatHero;

TEST(GuiStatHeroText, ValuesAreTruncatedTowardZeroInTheColourOfTheirTrend)
{
    struct CCase
    {
        std::int32_t m_iTrend;
        float m_fValue;
        bool m_bFloat;
        const char* m_szText;
    };
    // Trend 0 is green, 1 is red and any other value, such as 7, is white; the colour is written
    // as red, green, blue, alpha. Cutting toward zero makes -0.6 a plain 0 and -1.6 a -1. 3e30 and
    // NaN do not fit an integer and C++ leaves that cast undefined, so they have to be caught
    // before it and shown as 0.
    const CCase akCases[] = {
        {0, 12.7f, false, "#color#00BB00FF12#/color#"},
        {1, 18.2f, false, "#color#BB0000FF18#/color#"},
        {2, 1.5f, true, "#color#FFFFFFFF1.50#/color#"},
        {2, -0.6f, false, "#color#FFFFFFFF0#/color#"},
        {2, -1.6f, false, "#color#FFFFFFFF-1#/color#"},
        {0, 3e30f, false, "#color#00BB00FF0#/color#"},
        {1, std::numeric_limits<float>::quiet_NaN(), false, "#color#BB0000FF0#/color#"},
        {7, 2.0f, false, "#color#FFFFFFFF2#/color#"},
    };
    for (const CCase& kCase : akCases)
        EXPECT_EQ(kCase.m_bFloat ? CGuiStatHero::ColouredFloat(kCase.m_iTrend, kCase.m_fValue)
                                 : CGuiStatHero::ColouredInt(kCase.m_iTrend, kCase.m_fValue),
                  kCase.m_szText)
            << kCase.m_fValue;
}

class GuiStatHeroWindows : public ::Test::CGameGuiTest
{
protected:
    // Returns the text as stored, with its colour tags, so one comparison covers both the number
    // and its colour.
    static std::string Text(const char* szWindow) { return GuiData::GetText(GuiData::GetWindow(szWindow)); }
};

TEST_F(GuiStatHeroWindows, TheTwoPagesShowTheWatchedHerosValuesAndAClickTurnsThePage)
{
    ASSERT_TRUE(InitNull());
    Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = m_gui.GetGuiSystem();
    {
        CGuiMatch kHud;
        kHud.Init(CGuiMatch::CSettings());
        CGuiStatHero* pPanel = kHud.GetStatHero();
        ASSERT_NE(pPanel, nullptr);
        EXPECT_TRUE(GuiData::GetWindow(CGuiStatHero::PAGE1)->isVisible());
        EXPECT_FALSE(GuiData::GetWindow(CGuiStatHero::PAGE2)->isVisible());
        Thalk::CCharacter kHero;
        kHero.SetBaseValue(Thalk::ATTRIBUTE_DG_MIN, 10.0f);
        kHero.SetBaseValue(Thalk::ATTRIBUTE_DG_MAX, 20.0f);
        kHero.SetBaseValue(Thalk::ATTRIBUTE_VD, 1.5f);
        kHero.SetBaseValue(Thalk::ATTRIBUTE_AR, 5.0f);
        // A shown value is base plus temporary part, and its colour compares it with the base. 10
        // + 2.7 = 12.7 becomes a green 12, 20 - 1.8 = 18.2 a red 18, the untouched 1.5 stays
        // white, and 5 + 3 = 8 is a green 8 on the second page.
        kHero.GetAttributes().m_afTemporary[Thalk::ATTRIBUTE_DG_MIN] = 2.7f;
        kHero.GetAttributes().m_afTemporary[Thalk::ATTRIBUTE_DG_MAX] = -1.8f;
        kHero.GetAttributes().m_afTemporary[Thalk::ATTRIBUTE_AR] = 3.0f;
        pPanel->SetHero(&kHero);
        EXPECT_EQ(Text("Match/CadreStat1/Stat10_text"), "#color#00BB00FF12#/color#-#color#BB0000FF18#/color#");
        EXPECT_EQ(Text("Match/CadreStat1/Stat9_text"), "#color#FFFFFFFF1.50#/color#");
        // rfind with position 0 can match only at the very start, so this asks whether the text
        // begins with the white tag and leaves the number itself open.
        EXPECT_EQ(Text("Match/CadreStat1/Stat12_text").rfind("#color#FFFFFFFF", 0), 0u) << "the range is white";
        // The same hero again does not refresh.
        GuiData::SetTextByName("Match/CadreStat1/Stat9_text", "kept");
        pPanel->SetHero(&kHero);
        EXPECT_EQ(Text("Match/CadreStat1/Stat9_text"), "kept");
        // A click on any stat button turns the page and writes the second page.
        CEGUI::WindowEventArgs kArgs(GuiData::GetWindow("Match/CadreStat1/Button3"));
        // Fires the event straight at the button, which runs its subscribed handlers without any
        // mouse input or hit test.
        GuiData::GetWindow("Match/CadreStat1/Button3")->fireEvent("MouseClick", kArgs);
        EXPECT_EQ(pPanel->GetPage(), 2);
        EXPECT_FALSE(GuiData::GetWindow(CGuiStatHero::PAGE1)->isVisible());
        EXPECT_TRUE(GuiData::GetWindow(CGuiStatHero::PAGE2)->isVisible());
        EXPECT_EQ(Text("Match/CadreStat2/Stat8_text"), "#color#00BB00FF8#/color#") << "armour above its base";
        // The event data still names Button3 of the first page although another button is fired.
        // The page turns back all the same, so the turning does not depend on which window the
        // data names.
        GuiData::GetWindow("Match/CadreStat2/Button6")->fireEvent("MouseClick", kArgs);
        EXPECT_EQ(pPanel->GetPage(), 1);
        // Hovering a button of the page shown: its tool tip; leaving hides it.
        ASSERT_NE(kHud.GetSpellToolTip(), nullptr);
        pPanel->SetToolTip(kHud.GetSpellToolTip());
        CEGUI::WindowEventArgs kEnter(GuiData::GetWindow("Match/CadreStat1/Button2"));
        pPanel->OnStatButtonMouseEnter(kEnter);
        EXPECT_EQ(kHud.GetSpellToolTip()->GetOwner(), GuiData::GetWindow("Match/CadreStat1/Button2"));
        CEGUI::WindowEventArgs kOther(GuiData::GetWindow("Match/CadreStat2/Button2"));
        // Page 1 is shown, so a button of page 2 counts as hidden. The tool tip must keep its
        // owner instead of being moved or closed by it.
        pPanel->OnStatButtonMouseEnter(kOther);
        EXPECT_EQ(kHud.GetSpellToolTip()->GetOwner(), GuiData::GetWindow("Match/CadreStat1/Button2"))
            << "a button of the hidden page shows nothing";
        EXPECT_TRUE(kHud.GetSpellToolTip()->IsArmed());
        // The tip belongs to the first page's button, so a leave event of another one is ignored.
        // Without that rule a late leave event would close a tip that has just opened elsewhere.
        pPanel->OnStatButtonMouseLeave(kOther);
        EXPECT_TRUE(kHud.GetSpellToolTip()->IsArmed()) << "leaving another button leaves it";
        pPanel->OnStatButtonMouseLeave(kEnter);
        EXPECT_FALSE(kHud.GetSpellToolTip()->IsArmed());
        // Without a hero the texts stay and no tip shows.
        pPanel->SetHero(nullptr);
        GuiData::SetTextByName("Match/CadreStat1/Stat7_text", "last");
        pPanel->Refresh();
        EXPECT_EQ(Text("Match/CadreStat1/Stat7_text"), "last");
        pPanel->OnStatButtonMouseEnter(kEnter);
        EXPECT_FALSE(kHud.GetSpellToolTip()->IsArmed());
    }
    Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = nullptr;
}
} // namespace

namespace
{
class GuiStatHeroPixels : public ::Test::CGameGuiTest
{
};

TEST_F(GuiStatHeroPixels, GainsAreDrawnGreenAndLossesRed)
{
    if (!InitGl())
        GL_MISSING() << "no GL device";
    Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = m_gui.GetGuiSystem();
    {
        CGuiMatch kHud;
        kHud.Init(CGuiMatch::CSettings());
        Thalk::CCharacter kHero;
        kHero.SetBaseValue(Thalk::ATTRIBUTE_REGEN_V, 10.0f);
        kHero.SetBaseValue(Thalk::ATTRIBUTE_REGEN_M, 10.0f);
        // 10 + 25 = 35 lies above the base and 10 - 8 = 2 below it, one clear gain and one clear
        // loss, in two windows of the same page.
        kHero.GetAttributes().m_afTemporary[Thalk::ATTRIBUTE_REGEN_V] = 25.0f;
        kHero.GetAttributes().m_afTemporary[Thalk::ATTRIBUTE_REGEN_M] = -8.0f;
        kHud.GetStatHero()->SetHero(&kHero);
        for (int i = 0; i < 3; ++i)
        {
            m_gui.Update(16);
            DrawFrame();
        }
        SaveScreenshot("GuiStatHeroPixels");
        // Count the text's pixels of each colour inside each value's window.
        const auto fnCount = [&](const char* szWindow, bool bGreen)
        {
            const CEGUI::Rectf kArea = GuiData::GetWindow(szWindow)->getUnclippedOuterRect().get();
            int iCount = 0;
            for (float fY = kArea.top(); fY < kArea.bottom(); fY += 1.0f)
                for (float fX = kArea.left(); fX < kArea.right(); fX += 1.0f)
                {
                    const Rgba vPixel = Pixel(static_cast<unsigned int>(fX), static_cast<unsigned int>(fY));
                    // The wanted channel must be above 120 and the opposite one below 80. Full
                    // green 00BB00 gives 187 and 0; white text fails on the second condition, and
                    // so does the other trend's colour.
                    const int iMain = bGreen ? vPixel[1] : vPixel[0];
                    const int iOther = bGreen ? vPixel[0] : vPixel[1];
                    iCount += iMain > 120 && iOther < 80 ? 1 : 0;
                }
            return iCount;
        };
        EXPECT_GT(fnCount("Match/CadreStat1/Stat7_text", true), 4) << "life regeneration 35 above 10";
        EXPECT_EQ(fnCount("Match/CadreStat1/Stat7_text", false), 0);
        EXPECT_GT(fnCount("Match/CadreStat1/Stat8_text", false), 4) << "mana regeneration 2 below 10";
        EXPECT_EQ(fnCount("Match/CadreStat1/Stat8_text", true), 0);
    }
    Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = nullptr;
}
} // namespace

namespace
{
using Thalk::CEffectIconEntry;
namespace EffectIcons = Thalk::EffectIcons;

std::vector<std::string> SlotNames(const EffectIcons::CSlots& akSlots)
{
    // Gives "name:number of effects" for each slot in use. Empty slots are skipped, so a gap would
    // not show in this list; packing is shown by reading a slot by its index.
    std::vector<std::string> vstrNames;
    for (const Thalk::CEffectIconSlot& kSlot : akSlots)
        if (!kSlot.m_strName.empty())
            vstrNames.push_back(kSlot.m_strName + ":" + std::to_string(kSlot.m_vkEffects.size()));
    return vstrNames;
}

TEST(GuiEffectIcons, OneSlotPerNamePackedFromTheFirstAndNothingBeyondTen)
{
    EffectIcons::CSlots akSlots;
    // Two stacked effects of one name: one slot with the longer time.
    EffectIcons::Update({{"Slow", "Slow", 5.0f, false}, {"Slow", "Slow", 1.5f, false}}, akSlots, "Etats/State_");
    EXPECT_EQ(SlotNames(akSlots), std::vector<std::string>{"Slow:2"});
    EXPECT_FLOAT_EQ(akSlots[0].m_fTime, 5.0f);
    // A, B, D; then B ends: D moves down with its name and time.
    akSlots = EffectIcons::CSlots();
    EffectIcons::Update({{"A", "A", 9.0f, false}, {"B", "B", 9.0f, false}, {"D", "D", 7.0f, false}}, akSlots, "");
    EffectIcons::Update({{"A", "A", 8.0f, false}, {"D", "D", 6.0f, false}}, akSlots, "");
    EXPECT_EQ(SlotNames(akSlots), (std::vector<std::string>{"A:1", "D:1"}));
    // Reading index 1 shows that D really moved down from slot 2 into the place B left, and that
    // its time was refreshed to 6 on the way.
    EXPECT_FLOAT_EQ(akSlots[1].m_fTime, 6.0f);
    // A new effect takes the next slot even when its name sorts first.
    EffectIcons::Update({{"0First", "0First", 3.0f, false}, {"A", "A", 8.0f, false}, {"D", "D", 6.0f, false}}, akSlots,
                        "");
    EXPECT_EQ(SlotNames(akSlots), (std::vector<std::string>{"A:1", "D:1", "0First:1"}));
    // No logo or the placeholder: no slot, nothing changes.
    const std::vector<std::string> vstrBefore = SlotNames(akSlots);
    // The known effects are passed again because an effect missing from the list loses its slot.
    // The two new entries differ from them by their logo alone.
    EffectIcons::Update({{"0First", "0First", 3.0f, false},
                         {"A", "A", 8.0f, false},
                         {"D", "D", 6.0f, false},
                         {"Hidden", "PlaceHolder", 4.0f, false},
                         {"Blank", "", 4.0f, false}},
                        akSlots, "");
    EXPECT_EQ(SlotNames(akSlots), vstrBefore);
    // Eleven names: ten slots, the eleventh has none.
    std::vector<CEffectIconEntry> vkMany;
    // Names E0 to E10 with the same logo. They still get separate slots, as a slot goes by the
    // name. E9 is last and E10 finds no room.
    for (int i = 0; i < 11; ++i)
        vkMany.push_back({"E" + std::to_string(i), "L", 4.0f, false});
    akSlots = EffectIcons::CSlots();
    EffectIcons::Update(vkMany, akSlots, "");
    EXPECT_EQ(SlotNames(akSlots).size(), EffectIcons::SLOT_COUNT);
    EXPECT_EQ(akSlots.back().m_strName, "E9");
}

class GuiEffectIconWindows : public ::Test::CGameGuiTest
{
};

TEST_F(GuiEffectIconWindows, AnIconBlinksInItsLastTwoSecondsUnlessUntimed)
{
    ASSERT_TRUE(InitNull());
    CGuiMatch kHud;
    kHud.Init(CGuiMatch::CSettings());
    EffectIcons::CSlots akSlots;
    for (std::size_t i = 0; i < akSlots.size(); ++i)
    {
        // The slots are filled with the layout's own icon windows, numbered from 1 while the array
        // starts at 0. They are hidden first, so an icon seen later was shown by Update.
        akSlots[i].m_pIcon = GuiData::GetWindow("Match/StateCadreHero/State" + std::to_string(i + 1));
        ASSERT_NE(akSlots[i].m_pIcon, nullptr);
        akSlots[i].m_pIcon->setVisible(false);
    }
    // Three effects for the three rules: 5 s left is steady, 1.5 s is under the two seconds and
    // blinks, and 1 s would blink too but for its untimed flag.
    const std::vector<CEffectIconEntry> vkEffects = {
        {"Haste", "Haste", 5.0f, false}, {"Stun", "Stun", 1.5f, false}, {"Fortitude", "Fortitude", 1.0f, true}};
    std::vector<bool> vbStun;
    for (int i = 0; i < 4; ++i)
    {
        // The same list is passed four times, with the time left unchanged. The blinking thus goes
        // by calls: the icon is shown on the first one and flips on each call after it.
        EffectIcons::Update(vkEffects, akSlots, CGuiMatch::EFFECT_PREFIX);
        EXPECT_TRUE(akSlots[0].m_pIcon->isVisible()) << "five seconds left: steady";
        EXPECT_TRUE(akSlots[2].m_pIcon->isVisible()) << "untimed: steady";
        EXPECT_FALSE(akSlots[3].m_pIcon->isVisible());
        vbStun.push_back(akSlots[1].m_pIcon->isVisible());
    }
    EXPECT_EQ(vbStun, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(Thalk::HudWindows::GetImage(akSlots[1].m_pIcon), "Etats/State_Stun");
    // An empty list has to hide the icons as well as clear the slots, or an ended effect would
    // stay on the screen.
    EffectIcons::Update({}, akSlots, CGuiMatch::EFFECT_PREFIX);
    for (const Thalk::CEffectIconSlot& kSlot : akSlots)
        EXPECT_FALSE(kSlot.m_pIcon->isVisible());
}

class GuiEffectIconPixels : public ::Test::CGameGuiTest
{
};

TEST_F(GuiEffectIconPixels, AStunShowsItsIconInTheHeroPanel)
{
    if (!InitGl())
        GL_MISSING() << "no GL device";
    CGuiMatch kHud;
    kHud.Init(CGuiMatch::CSettings());
    EffectIcons::CSlots akSlots;
    for (std::size_t i = 0; i < akSlots.size(); ++i)
        akSlots[i].m_pIcon = GuiData::GetWindow("Match/StateCadreHero/State" + std::to_string(i + 1));
    // Neither effect blinks: the stun is untimed and the haste has 4 s left. The icons are
    // therefore shown for sure in the frame whose pixels are read.
    EffectIcons::Update({{"Stun", "Stun", 2.0f, true}, {"Haste", "Haste", 4.0f, false}}, akSlots,
                        CGuiMatch::EFFECT_PREFIX);
    for (int i = 0; i < 3; ++i)
    {
        m_gui.Update(16);
        DrawFrame();
    }
    SaveScreenshot("GuiEffectIconPixels");
    // The stun (an alteration) is red, the haste (an augmentation) blue, the third slot empty.
    const auto fnCentre = [&](std::size_t i)
    {
        const CEGUI::Rectf kArea = akSlots[i].m_pIcon->getUnclippedOuterRect().get();
        // Off the stripes: the pixel right of the frame's corner.
        return Pixel(static_cast<unsigned int>(kArea.left() + kArea.getWidth() * 0.15f),
                     static_cast<unsigned int>(kArea.top() + kArea.getHeight() * 0.5f));
    };
    const Rgba vStun = fnCentre(0);
    ASSERT_EQ(vStun.size(), 4u);
    EXPECT_GT(int(vStun[0]), int(vStun[2]) + 60) << "red stun";
    const Rgba vHaste = fnCentre(1);
    EXPECT_GT(int(vHaste[2]), int(vHaste[0]) + 60) << "blue haste";
    EXPECT_FALSE(akSlots[2].m_pIcon->isVisible());
}
} // namespace

namespace
{
class GuiReplayControl : public ::Test::CGameGuiTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitNull());
        Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = m_gui.GetGuiSystem();
        // The replay manager is shared by the process. It is reset before the HUD is made, because
        // a playback left over from another test would make the HUD build its panel by itself.
        Thalk::CReplayManager::GetInstance().Reset();
        m_pHud = std::make_unique<CGuiMatch>();
        m_pHud->Init(CGuiMatch::CSettings());
        m_pHud->SetReplayPlayerPicker([this](std::int32_t iId) { m_viPicked.push_back(iId); });
    }
    void TearDown() override
    {
        // The HUD goes first, while the manager and the GUI pointer are still there for its
        // release. The picker handed to it holds this fixture, so the HUD must not live longer
        // than the fixture either.
        m_pHud.reset();
        Thalk::CReplayManager::GetInstance().Reset();
        Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = nullptr;
        ::Test::CGameGuiTest::TearDown();
    }
    static std::vector<Thalk::CReplayPlayer> Players(const std::vector<std::pair<std::int32_t, std::int32_t>>& vIdTeam)
    {
        std::vector<Thalk::CReplayPlayer> vkPlayers;
        for (const auto& [iId, iTeam] : vIdTeam)
        {
            Thalk::CReplayPlayer kPlayer;
            kPlayer.m_iId = iId;
            kPlayer.m_iTeam = iTeam;
            kPlayer.m_strPlayerName = "P" + std::to_string(iId);
            vkPlayers.push_back(kPlayer);
        }
        return vkPlayers;
    }
    // A window of the panel, made by the layout or at run time.
    static CEGUI::Window* Find(const std::string& strName)
    {
        // CEGUI's child paths are relative to the parent, so the leading "ReplayControl/" is cut
        // off; every name passed in must begin with it. getChild throws for an unknown path, which
        // is why isChild is asked first and a missing window gives null.
        CEGUI::Window* pRoot = GuiData::GetWindow("ReplayControl");
        const std::string strChild = strName.substr(std::string("ReplayControl/").size());
        return pRoot != nullptr && pRoot->isChild(strChild) ? pRoot->getChild(strChild) : nullptr;
    }
    // The top edge as a share of the parent's height. The window must exist, as the result of Find
    // is used without a test.
    static float Top(const char* szName) { return Find(szName)->getArea().d_min.d_y.d_scale; }
    static bool Lit(const char* szName)
    {
        // A line is lit in the colour of its team, blue or red, given as alpha, red, green, blue
        // for each corner. Any other colour counts as not lit.
        const CEGUI::String strColours = Find(szName)->getProperty("TextColours");
        return strColours == "tl:FF0000AA tr:FF0000AA bl:FF0000AA br:FF0000AA" ||
               strColours == "tl:FFAA0000 tr:FFAA0000 bl:FFAA0000 br:FFAA0000";
    }
    void Click(const char* szName, const char* szEvent = "Clicked")
    {
        // The lines listen for "MouseClick" and the panel's buttons for "Clicked", so the event's
        // name is passed along, with the buttons' event as the default.
        CEGUI::WindowEventArgs kArgs(Find(szName));
        Find(szName)->fireEvent(szEvent, kArgs);
    }

    // Records the factors the panel asks for, so the speed buttons can be seen to reach the game's
    // time and not just the text beside them.
    class CScaleHost : public GuiMatchTest::CHudHost
    {
    public:
        void SetTimeScale(float fScale, std::size_t) override { m_vfScales.push_back(fScale); }
        std::vector<float> m_vfScales;
    };
    CScaleHost m_host;
    std::unique_ptr<CGuiMatch> m_pHud;
    std::vector<std::int32_t> m_viPicked;
};

TEST_F(GuiReplayControl, PlayersAreListedByTeamFromTheBottomUpWithTheViewedOneLit)
{
    // Entries 1..5: teams 1, 2, 1, 2, 1; the viewed player has id 12.
    ASSERT_TRUE(m_pHud->CreateReplayControl(Players({{10, 1}, {11, 2}, {12, 1}, {13, 2}, {14, 1}}), 12));
    // The slots count upwards from the bottom: team 2's lines, its header, team 1's lines and that
    // header. Each step is 0.07, so the top header in slot 6 stands at 0.809 - 0.42 = 0.389, which
    // is also where the background begins.
    const struct
    {
        const char* m_szWindow;
        int m_iSlot;
    } akSlots[] = {{"ReplayControl/ReplayLine2", 0},     {"ReplayControl/ReplayLine4", 1},
                   {"ReplayControl/HeadReplayTeam2", 2}, {"ReplayControl/ReplayLine1", 3},
                   {"ReplayControl/ReplayLine3", 4},     {"ReplayControl/ReplayLine5", 5},
                   {"ReplayControl/HeadReplayTeam1", 6}};
    for (const auto& kSlot : akSlots)
    {
        ASSERT_NE(Find(kSlot.m_szWindow), nullptr) << kSlot.m_szWindow;
        EXPECT_NEAR(Top(kSlot.m_szWindow), 0.809f - 0.07f * static_cast<float>(kSlot.m_iSlot), 1e-5f)
            << kSlot.m_szWindow;
    }
    EXPECT_NEAR(Top("ReplayControl/fond"), 0.389f, 1e-5f);
    // The headers' colour tags are drawn, not shown as letters.
    for (const char* szHead : {"ReplayControl/HeadReplayTeam1", "ReplayControl/HeadReplayTeam2"})
        EXPECT_NE(dynamic_cast<Sdk::CGuiMarkupParser*>(&Find(szHead)->getRenderedStringParser()), nullptr) << szHead;
    EXPECT_EQ(Sdk::GetGuiShownText(GuiData::GetText(Find("ReplayControl/HeadReplayTeam1"))), "Loosers");
    // The selected entry is the line's number, 3, and not the player's id, 12.
    EXPECT_EQ(m_pHud->GetSelectedReplayEntry(), 3);
    EXPECT_TRUE(Lit("ReplayControl/ReplayLine3"));
    EXPECT_FALSE(Lit("ReplayControl/ReplayLine1"));
    EXPECT_NEAR(Top("ReplayControl/ReplayArrowWindow"), Top("ReplayControl/ReplayLine3"), 1e-6f);
    // A click on another line picks its player and moves the light and the arrow.
    Click("ReplayControl/ReplayLine4", "MouseClick");
    EXPECT_EQ(m_viPicked, std::vector<std::int32_t>{13});
    EXPECT_EQ(m_pHud->GetSelectedReplayEntry(), 4);
    EXPECT_FALSE(Lit("ReplayControl/ReplayLine3"));
    EXPECT_EQ(Find("ReplayControl/ReplayLine4")->getProperty("TextColours"),
              "tl:FFAA0000 tr:FFAA0000 bl:FFAA0000 br:FFAA0000");
    EXPECT_NEAR(Top("ReplayControl/ReplayArrowWindow"), Top("ReplayControl/ReplayLine4"), 1e-6f);
}

TEST_F(GuiReplayControl, WithoutTeamTwoTheLinesStartAtTheBottomAndNamesShowAsTyped)
{
    std::vector<Thalk::CReplayPlayer> vkPlayers = Players({{1, 1}, {2, 1}});
    // A player's name that contains both CEGUI's own tag form and the game's. It has to appear as
    // letters, or a player could colour his line and pass for the lit one.
    vkPlayers[0].m_strPlayerName = "[colour='FFFF0000']#color#00FF00FFme";
    // No player has the id 99. The selection then falls back to entry 1, but no line is lit, since
    // none belongs to the viewed player.
    ASSERT_TRUE(m_pHud->CreateReplayControl(vkPlayers, 99));
    EXPECT_EQ(Find("ReplayControl/HeadReplayTeam2"), nullptr);
    EXPECT_NEAR(Top("ReplayControl/ReplayLine1"), 0.809f, 1e-5f);
    // Two lines and no team 2 header put team 1's header in slot 2: 0.809 - 2 * 0.07.
    EXPECT_NEAR(Top("ReplayControl/HeadReplayTeam1"), 0.809f - 0.14f, 1e-5f);
    EXPECT_EQ(Sdk::GetGuiShownText(GuiData::GetText(Find("ReplayControl/ReplayLine1"))),
              Sdk::EscapeGuiMarkup(vkPlayers[0].m_strPlayerName));
    EXPECT_FALSE(Lit("ReplayControl/ReplayLine1")) << "no line of the viewed player";
    EXPECT_EQ(m_pHud->GetSelectedReplayEntry(), 1);
    // Many players: the background stops at the panel's top.
    m_pHud->ReleaseReplayControl();
    std::vector<std::pair<std::int32_t, std::int32_t>> vMany;
    // Seven players in each team plus two headers fill 16 slots. The top one would stand at 0.809
    // - 15 * 0.07 = -0.241, above the panel, so the background's edge is held at 0.
    for (int i = 0; i < 14; ++i)
        vMany.push_back({i, 1 + i % 2});
    ASSERT_TRUE(m_pHud->CreateReplayControl(Players(vMany), 0));
    EXPECT_FLOAT_EQ(Top("ReplayControl/fond"), 0.0f);
}

// The level's load starts the playback after the HUD's init: the first HUD
// frame of the playback builds the panel, once.
TEST_F(GuiReplayControl, APlaybackStartedAfterTheInitGetsItsPanelAtTheNextFrame)
{
    EXPECT_EQ(Find("ReplayControl/ReplayLine1"), nullptr);
    m_pHud->Update(16);
    EXPECT_EQ(Find("ReplayControl/ReplayLine1"), nullptr) << "no replay: no panel";
    Thalk::CReplayManager& kReplays = Thalk::CReplayManager::GetInstance();
    // The players have to be in the header before the next HUD frame, because the HUD builds its
    // list from there when it first sees the playback.
    kReplays.GetHeader().m_vkPlayers = Players({{1, 1}, {2, 2}});
    kReplays.StartPlayback();
    m_pHud->Update(16);
    ASSERT_NE(Find("ReplayControl/ReplayLine1"), nullptr);
    ASSERT_NE(Find("ReplayControl/ReplayLine2"), nullptr);
    EXPECT_TRUE(GuiData::GetWindow("ReplayControl")->isVisible());
    EXPECT_EQ(Sdk::GetGuiShownText(GuiData::GetText(Find("ReplayControl/ReplayLine2"))), "P2");
    // Another frame during the same playback must not build the panel again. The direct call after
    // it returns false for the same reason.
    m_pHud->Update(16);
    EXPECT_FALSE(m_pHud->CreateReplayControl(Players({{1, 1}}), 1)) << "made once";
}

TEST_F(GuiReplayControl, PauseAndPlaySwapAndTheSpeedGoesFromHalfToEight)
{
    ASSERT_TRUE(m_pHud->CreateReplayControl(Players({{1, 1}}), 1));
    EXPECT_EQ(GuiData::GetText(GuiData::GetWindow("ReplayControl/Speed")), "x1.00");
    EXPECT_TRUE(GuiData::GetWindow("ReplayControl/Pause")->isVisible());
    EXPECT_FALSE(GuiData::GetWindow("ReplayControl/Play")->isVisible());
    Click("ReplayControl/Pause");
    EXPECT_TRUE(Thalk::CReplayManager::GetInstance().IsPaused());
    EXPECT_TRUE(GuiData::GetWindow("ReplayControl/Play")->isVisible());
    EXPECT_FALSE(GuiData::GetWindow("ReplayControl/Pause")->isVisible());
    Click("ReplayControl/Play");
    EXPECT_FALSE(Thalk::CReplayManager::GetInstance().IsPaused());
    EXPECT_FALSE(GuiData::GetWindow("ReplayControl/Play")->isVisible());
    std::vector<std::string> vstrSpeeds;
    // Each click doubles the speed: 2, 4, 8, and the fourth stays at 8.
    for (int i = 0; i < 4; ++i)
    {
        Click("ReplayControl/Plus");
        vstrSpeeds.push_back(GuiData::GetText(GuiData::GetWindow("ReplayControl/Speed")));
    }
    EXPECT_EQ(vstrSpeeds, (std::vector<std::string>{"x2.00", "x4.00", "x8.00", "x8.00"}));
    EXPECT_EQ(std::find(m_host.m_vfScales.begin(), m_host.m_vfScales.end(), 2.0f) != m_host.m_vfScales.end(), true)
        << "the step rate doubles through the time scale";
    // Six halvings from 8 pass 4, 2 and 1 and reach 0.5 with the fourth; the last two, and the
    // click after the loop, meet the lower limit.
    for (int i = 0; i < 6; ++i)
        Click("ReplayControl/Min");
    EXPECT_EQ(GuiData::GetText(GuiData::GetWindow("ReplayControl/Speed")), "x0.50");
    Click("ReplayControl/Min");
    EXPECT_FLOAT_EQ(Thalk::CReplayManager::GetInstance().GetSpeed(), 0.5f);
    // Released, the panel's windows go.
    m_pHud->ReleaseReplayControl();
    const CEGUI::Window* pRoot = GuiData::GetWindow("ReplayControl");
    // Releasing may remove the whole layout or just the lines made at run time; either way no line
    // can be found afterwards.
    EXPECT_TRUE(pRoot == nullptr || Find("ReplayControl/ReplayLine1") == nullptr);
}
} // namespace

namespace
{
TEST(GuiMatchButtonToolTips, EachButtonKindGivesItsKeyAndCardKind)
{
    using Thalk::CGuiManagerButtonImpl;
    using Thalk::CGuiSortToolTip;
    struct CCase
    {
        std::int32_t m_iKind;
        const char* m_szSlot;
        const char* m_szKey;
        std::int32_t m_iCard;
    };
    // Kinds 0 to 4 and 7 have a fixed key and ignore the slot's name. Kind 5 uses the name, or
    // "Empty" without one, and kind 6 uses the name as it is, even if empty. Any other number
    // gives no key and the card -1, which means no card.
    const CCase akCases[] = {
        {0, "", "Move", CGuiSortToolTip::KIND_ENTRY},
        {1, "", "Attack", CGuiSortToolTip::KIND_ENTRY},
        {2, "", "Stop", CGuiSortToolTip::KIND_ENTRY},
        {3, "", "Manipulate", CGuiSortToolTip::KIND_ENTRY},
        {4, "", "Rest", CGuiSortToolTip::KIND_ENTRY},
        {7, "", "Teleport", CGuiSortToolTip::KIND_ENTRY},
        {5, "Fireball", "Fireball", CGuiSortToolTip::KIND_SPELL},
        {5, "", "Empty", CGuiSortToolTip::KIND_SPELL},
        {6, "Elixir", "Elixir", CGuiSortToolTip::KIND_FORMATTED_ENTRY},
        {6, "", "", CGuiSortToolTip::KIND_FORMATTED_ENTRY},
        {8, "", "", -1},
        {-2, "", "", -1},
    };
    for (const CCase& kCase : akCases)
    {
        // 99 is not a card that any row expects, so the function has to write the output,
        // including the -1 of the unknown kinds.
        std::int32_t iCard = 99;
        EXPECT_EQ(CGuiManagerButtonImpl::GetToolTipKey(kCase.m_iKind, kCase.m_szSlot, iCard), kCase.m_szKey)
            << kCase.m_iKind;
        EXPECT_EQ(iCard, kCase.m_iCard) << kCase.m_iKind;
    }
}

TEST(GuiMatchHudLabels, TheLabelsOfTheReplayPanelStatsAndActionsAreInBothLanguages)
{
    std::ifstream kFile(std::string(SKARVEL_PROJECT_DIR) + "/Data/Local/Strings.xml");
    const std::string strText((std::istreambuf_iterator<char>(kFile)), std::istreambuf_iterator<char>());
    for (const char* szKey : {"HERO_FOLLOW_SWITCH", "FREE_CAM_SWITCH", "regen_mana_Title", "critic_Description",
                              "Move_Title", "Teleport_Description"})
    {
        // The key is searched with the signs around it, so it must fill its cell and cannot be
        // found as a part of a longer key.
        const std::size_t uiAt = strText.find(std::string(">") + szKey + "<");
        ASSERT_NE(uiAt, std::string::npos) << szKey;
        // Goes back from the key to the start of its row and forward to the row's end, so the
        // cells counted belong to this key alone.
        const std::size_t uiStart = strText.rfind("<Row>", uiAt);
        const std::string strRow = strText.substr(uiStart, strText.find("</Row>", uiAt) - uiStart);
        std::size_t uiCells = 0;
        // Three cells are the key and its two texts. Starting the next search at i + 1 moves past
        // the cell just found; otherwise the loop would not end.
        for (std::size_t i = strRow.find("<Cell>"); i != std::string::npos; i = strRow.find("<Cell>", i + 1))
            ++uiCells;
        EXPECT_EQ(uiCells, 3u) << szKey << ": English and French";
    }
}
} // namespace
