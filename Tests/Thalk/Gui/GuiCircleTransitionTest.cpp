/*
 * Runs the circle screen transitions through the GUI's transition manager and checks window
 * geometry, visibility and drawn pixels. The tests first initialise a renderer, then call
 * Prepare(), which registers the transitions and loads the screen they act on. A transition is
 * started by name and moved on by hand with Advance(), so the results depend on the given
 * milliseconds and not on a clock. Windows are looked up by name through Find(), which works for
 * the transition's windows once its layout is loaded.
 */
#include "Thalk/Gui/GuiCircleTransition.h"

#include "GameGuiFixture.h"
#include "Sdk/GUI/GuiWindow.h"
#include "Sdk/GUI/GuiWindowTransition.h"
#include "Thalk/Gui/GuiSystem.h"

#include <cmath>

namespace
{
CEGUI::Vector2f Centre(const CEGUI::Rectf& rect)
{
    return CEGUI::Vector2f((rect.left() + rect.right()) / 2.0f, (rect.top() + rect.bottom()) / 2.0f);
}

// A screen to change from or to, and the transitions registered by name.
class GuiCircleTransitionTest : public ::Test::CGameGuiTest
{
protected:
    bool Prepare()
    {
        Thalk::RegisterCircleTransitions(*m_gui.GetTransitionManager(), m_gui, int(WIDTH), int(HEIGHT));
        const std::filesystem::path file =
            m_dir.WriteFile("Data/Gui/Screen.layout", "<?xml version=\"1.0\" ?>\n<GUILayout version=\"4\">\n"
                                                      "    <Window type=\"DefaultWindow\" name=\"Screen\" />\n"
                                                      "</GUILayout>\n");
        m_pScreen = m_gui.LoadLayout(file.string(), false);
        return m_pScreen != nullptr;
    }
    // Gives null for a name that isn't found. CirclePercent() uses the result unchecked, so it may
    // be called only while the transition's layout is loaded.
    CEGUI::Window* Find(const char* szName)
    {
        Sdk::CGuiWindow* pWindow = m_gui.GetGuiSystem()->GetWindow(Sdk::CPath(szName));
        return pWindow ? pWindow->GetCeguiWindow() : nullptr;
    }
    // The circle's width in percent of the overlay's.
    float CirclePercent() { return Find(Thalk::CGuiCircleTransition::CIRCLE)->getWidth().d_scale * 100.0f; }
    // Update() gets the address of this function's own copy of the time. A failed ASSERT_TRUE here
    // leaves Advance() only, and the calling test runs on.
    void Advance(int iMs) { ASSERT_TRUE(m_gui.GetTransitionManager()->Update(&iMs)); }

    // Null until Prepare() has loaded the screen; the tests assert Prepare() before they use it.
    Sdk::CGuiWindow* m_pScreen = nullptr;
};

struct CRunCase
{
    const char* szKind;
    float fHalfPercent;
    float fEndPercent;
    // Stands for both visible and enabled.
    bool bScreenShownAtEnd;
    // The state right at the end of the run, before the manager's next update hides the overlay in
    // both cases.
    bool bOverlayShownAtEnd;
};

TEST_F(GuiCircleTransitionTest, ClosingAndOpeningRunToTheirEndsThroughAQuarterAtHalfTime)
{
    ASSERT_TRUE(InitNull());
    ASSERT_TRUE(Prepare());
    const CRunCase cases[] = {
        {"CircleTransitionIn", 25.0f, 0.0f, false, true},
        {"CircleTransitionOut", 25.0f, 100.0f, true, false},
    };
    for (const CRunCase& c : cases)
    {
        ASSERT_TRUE(m_gui.GetTransitionManager()->StartTransition(m_pScreen, c.szKind, 2.0f)) << c.szKind;
        {
            Thalk::CGuiCircleTransitionIn other(&m_gui, int(WIDTH), int(HEIGHT));
            ASSERT_TRUE(other.Setup(m_pScreen, 2.0f));
            EXPECT_TRUE(other.IsOnWindow(m_pScreen));
            EXPECT_FALSE(other.IsOnWindow(nullptr));
            EXPECT_FALSE(other.IsFinished());
            // The manager's own transition was the one to release the layout.
            other.Reset();
            // Loaded again after Reset(), and before pOverlay is fetched, because the rest of the
            // pass keeps using that pointer.
            m_gui.LoadLayout(m_gui.GetGuiSystem()
                                 ->GetFileSystem()
                                 ->GetFullPath(Sdk::CPath(Thalk::CGuiCircleTransition::LAYOUT))
                                 .ToString(),
                             false);
        }
        CEGUI::Window* pOverlay = Find(Thalk::CGuiCircleTransition::OVERLAY);
        ASSERT_NE(pOverlay, nullptr);
        EXPECT_TRUE(pOverlay->isVisible());
        EXPECT_TRUE(pOverlay->isAlwaysOnTop());
        EXPECT_FALSE(m_pScreen->GetCeguiWindow()->isVisible());
        EXPECT_TRUE(m_pScreen->GetCeguiWindow()->isDisabled());
        // A square of the screen's width times sqrt(2), centred.
        EXPECT_NEAR(pOverlay->getPixelSize().d_width, 640 * std::sqrt(2.0f), 1.0f);
        EXPECT_NEAR(pOverlay->getPixelSize().d_height, 640 * std::sqrt(2.0f), 1.0f);
        EXPECT_NEAR(Centre(pOverlay->getUnclippedOuterRect().get()).d_x, 320.0f, 1.0f);
        EXPECT_NEAR(Centre(pOverlay->getUnclippedOuterRect().get()).d_y, 240.0f, 1.0f);
        Advance(1000);
        // 1000 of 2000 ms is half the run, and 0.5 squared gives 25 percent; a linear run would
        // stand at 50.
        EXPECT_NEAR(CirclePercent(), c.fHalfPercent, 0.01f) << c.szKind;
        // The circle keeps its centre.
        const CEGUI::Rectf circle = Find(Thalk::CGuiCircleTransition::CIRCLE)->getUnclippedOuterRect().get();
        EXPECT_NEAR(Centre(circle).d_x, 320.0f, 1.0f);
        EXPECT_NEAR(Centre(circle).d_y, 240.0f, 1.0f);
        // The borders meet the circle, up to a pixel over it on the right and at the bottom
        // (CEGUI rounds the circle's edges and the borders' apart), never short of it.
        const auto rect = [&](size_t i)
        { return Find(Thalk::CGuiCircleTransition::BORDERS[i])->getUnclippedOuterRect().get(); };
        // The borders are indexed left, top, right, bottom. At a quarter size the circle is about
        // 226 pixels wide, so the left one ends near x = 207.
        EXPECT_NEAR(rect(0).right(), circle.left(), 0.01f);
        EXPECT_NEAR(rect(1).bottom(), circle.top(), 0.01f);
        EXPECT_LE(rect(2).left(), circle.right());
        EXPECT_GE(rect(2).left(), circle.right() - 1.0f);
        EXPECT_LE(rect(3).top(), circle.bottom());
        EXPECT_GE(rect(3).top(), circle.bottom() - 1.0f);
        // The outer edges lie off the screen, the left one near x = -133, which is why unclipped
        // rectangles are compared.
        EXPECT_NEAR(rect(0).left(), pOverlay->getUnclippedOuterRect().get().left(), 0.01f);
        EXPECT_NEAR(rect(3).bottom(), pOverlay->getUnclippedOuterRect().get().bottom(), 0.01f);
        EXPECT_TRUE(m_gui.GetTransitionManager()->IsBusy());
        // The last frame passes the end: the circle stops at its end size.
        Advance(1500);
        // 2500 of 2000 ms have passed. Without a stop at the end, the opening circle's square
        // would go on to 1.25 * 1.25, or 156 percent.
        EXPECT_NEAR(CirclePercent(), c.fEndPercent, 0.01f) << c.szKind;
        EXPECT_EQ(m_pScreen->GetCeguiWindow()->isVisible(), c.bScreenShownAtEnd) << c.szKind;
        EXPECT_EQ(!m_pScreen->GetCeguiWindow()->isDisabled(), c.bScreenShownAtEnd) << c.szKind;
        EXPECT_EQ(pOverlay->isVisible(), c.bOverlayShownAtEnd) << c.szKind;
        // The manager lets it go on its next update; the layout is hidden, not destroyed.
        Advance(16);
        EXPECT_FALSE(m_gui.GetTransitionManager()->IsBusy());
        EXPECT_EQ(Find(Thalk::CGuiCircleTransition::OVERLAY), pOverlay);
        EXPECT_FALSE(pOverlay->isVisible());
        // Closing leaves the screen hidden and disabled, so it is put back for the next case.
        m_pScreen->Enable();
        m_pScreen->SetVisible(true);
    }
}

TEST_F(GuiCircleTransitionTest, NothingStartsWithoutTheLayout)
{
    ASSERT_TRUE(InitNull());
    ASSERT_TRUE(Prepare());
    // Without its layout file.
    std::filesystem::remove(m_dir / "Data/Gui/Layouts/MainMenu/Transition_pregame.layout");
    // The screen was loaded before the file was removed, so the failure comes from the
    // transition's own layout.
    EXPECT_FALSE(m_gui.GetTransitionManager()->StartTransition(m_pScreen, "CircleTransitionOut"));
    EXPECT_FALSE(m_gui.GetTransitionManager()->IsBusy());
    EXPECT_TRUE(m_pScreen->GetCeguiWindow()->isVisible());
    Thalk::CGuiCircleTransitionOut noGui(nullptr, int(WIDTH), int(HEIGHT));
    EXPECT_FALSE(noGui.Setup(m_pScreen, 1.0f));
    // Reset() has to cope with a Setup() that failed and with a null GUI.
    noGui.Reset();
}

TEST_F(GuiCircleTransitionTest, AClosingCircleAtHalfTimeShowsAQuarterCircleAndBlackAround)
{
    if (!InitGl())
        GL_MISSING() << "no OpenGL 3.3 context here: " << NiDX9Renderer::GetLastErrorString();
    ASSERT_TRUE(Prepare());
    ASSERT_TRUE(m_gui.GetTransitionManager()->StartTransition(m_pScreen, "CircleTransitionIn", 1.0f));
    Advance(500);
    // Behind the closing circle, a red scene.
    DrawFrame(NiColorA(1.0f, 0.0f, 0.0f, 1.0f));
    SaveScreenshot("CircleTransitionAtHalfTime");
    // The circle's diameter: a quarter of the overlay's side, 640 * sqrt(2) / 4.
    const float fRadius = 640.0f * std::sqrt(2.0f) / 8.0f;
    const Rgba red{255, 0, 0, 255};
    const Rgba black{0, 0, 0, 255};
    EXPECT_EQ(Pixel(320, 240), red);
    // Angles in radians, eight steps of 0.8 that go almost once round.
    for (const float fAngle : {0.0f, 0.8f, 1.6f, 2.4f, 3.2f, 4.0f, 4.8f, 5.6f})
    {
        const auto at = [&](float fDistance)
        {
            return Pixel(static_cast<unsigned int>(320.0f + std::cos(fAngle) * fDistance),
                         static_cast<unsigned int>(240.0f + std::sin(fAngle) * fDistance));
        };
        // Eight pixels either side of the radius of about 113 keep the samples off the edge
        // itself. At angle 0 they are x = 425 and x = 441.
        EXPECT_EQ(at(fRadius - 8.0f), red) << fAngle;
        // At angle 0 this point lies in a border, at 0.8 still inside the circle window's square,
        // so both have to be black there.
        EXPECT_EQ(at(fRadius + 8.0f), black) << fAngle;
    }
    for (const auto& corner : {std::pair(0u, 0u), std::pair(639u, 0u), std::pair(0u, 479u), std::pair(639u, 479u),
                               std::pair(320u, 2u), std::pair(2u, 240u)})
        EXPECT_EQ(Pixel(corner.first, corner.second), black) << corner.first << "," << corner.second;
}
} // namespace
