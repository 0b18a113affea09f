/*
 * Drives the window animator on CEGUI windows and checks the image name, the position and the
 * chain order that Update leaves. A test adds windows in single or chain mode, sets an image run
 * or a move, then passes the elapsed milliseconds by pointer. In a chain the first window moves
 * and the others line up behind it in the order they were added. Followers are compared by pixel
 * column, because CEGUI stores a scale.
 */
#include "Thalk/Gui/GuiWindowAnimator.h"

#include "Sdk/GUI/GuiTestSystem.h"
#include "Support/OutputCapture.h"

#include <CEGUI/falagard/PropertyDefinition.h>
#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Windows on CEGUI's null renderer, each with an "Image" text property as the
// game's picture looks have.
class GuiWindowAnimatorTest : public ::testing::Test
{
protected:
    // The y offset of 3 pixels lets a test tell a window whose offsets were cleared from one whose
    // y was left alone. CEGUI keeps the window's lifetime.
    CEGUI::Window* Window(float fX, float fXOffset, float fWidth, float fWidthOffset)
    {
        CEGUI::Window* pWindow = CEGUI::WindowManager::getSingleton().createWindow("DefaultWindow");
        pWindow->addProperty(&m_image);
        m_gui.Root()->addChild(pWindow);
        pWindow->setArea(CEGUI::UVector2(CEGUI::UDim(fX, fXOffset), CEGUI::UDim(0.5f, 3.0f)),
                         CEGUI::USize(CEGUI::UDim(fWidth, fWidthOffset), CEGUI::UDim(0.1f, 0.0f)));
        return pWindow;
    }
    static std::string Image(const CEGUI::Window* pWindow) { return pWindow->getProperty("Image").c_str(); }
    // The pixel column of a window's left edge, as the animator counts it.
    static float Pixel(const CEGUI::UDim& x, int iWidth)
    {
        // A half is added and the sum is cut toward zero: 1024 * 0.1 = 102.4 gives 102, and 1920 *
        // -0.2 = -384 gives -383. The offset comes on top, uncut.
        return float(int(float(iWidth) * x.d_scale + 0.5f)) + x.d_offset;
    }

    ::Test::COutputCapture m_output;
    ::Test::CGuiTestSystem m_gui;
    CEGUI::PropertyDefinition<CEGUI::String> m_image{"Image", "Layout/own", "", "Test", false, false, "", ""};
};

TEST_F(GuiWindowAnimatorTest, ImagesStepOncePerPeriodAndWrapDroppingTheTimeBeyond)
{
    for (const int iMode : {Thalk::CGuiWindowAnimator::MODE_SINGLE, Thalk::CGuiWindowAnimator::MODE_CHAIN})
    {
        Thalk::CGuiWindowAnimator animator(iMode, 1024, 768);
        CEGUI::Window* pDoor = Window(0, 0, 0.1f, 0);
        int iIndex = -1;
        ASSERT_TRUE(animator.AddWindow(pDoor, &iIndex));
        EXPECT_EQ(iIndex, 0);
        animator.SetImageAnimation(0, "set:Fixture image:door_", 1000.0f, 3);
        // The layout's own image shows for the first period.
        const char* const expected[] = {"Layout/own",     "Layout/own",     "Fixture/door_2", "Fixture/door_2",
                                        "Fixture/door_2", "Fixture/door_3", "Fixture/door_3", "Fixture/door_3",
                                        "Fixture/door_1", "Fixture/door_1", "Fixture/door_1", "Fixture/door_2"};
        // Three calls make 1200 ms, past the 1000 ms period, and the 200 ms beyond are dropped. So
        // steps fall on calls 3, 6, 9 and 12; with the rest carried over, call 8 at 3200 ms would
        // already show door_1.
        const int iElapsed = 400;
        for (size_t i = 0; i < std::size(expected); ++i)
        {
            animator.Update(&iElapsed);
            EXPECT_EQ(Image(pDoor), expected[i]) << "mode " << iMode << ", call " << i + 1;
        }
    }
}

struct CFollowCase
{
    int iScreenWidth;
    float fLeaderX, fLeaderXOffset, fLeaderWidth, fLeaderWidthOffset;
    float fPixel; // the follower's left column
};

TEST_F(GuiWindowAnimatorTest, AFollowerOverlapsItsLeadersLastPixelColumn)
{
    // The target is the leader's column plus its width in pixels minus 1: for the first case 256 +
    // 512 - 1 = 767. The shared column leaves no gap between the windows.
    const CFollowCase cases[] = {
        {1024, 0.25f, 0, 0.5f, 0, 767},
        // The lead's own offset was cleared by its move; the width's stays.
        {1024, 0.1f, 5, 0.3f, -3, 102 + 307 - 3 - 1},
        {800, 0.333f, 0, 0.25f, 0, 266 + 200 - 1},
        // Pixels are rounded toward zero: -383.5 is column -383.
        {1920, -0.2f, 0, 0.6f, 0, -383 + 1152 - 1},
        // A step of the scale is four pixels here: the corrections swing about the target
        // and the thirtieth leaves the window where it started.
        {8000, 0.0f, 0, 0.5f, 0.0f, 4001},
    };
    for (const CFollowCase& c : cases)
    {
        Thalk::CGuiWindowAnimator animator(Thalk::CGuiWindowAnimator::MODE_CHAIN, c.iScreenWidth, 600);
        CEGUI::Window* pLeader = Window(c.fLeaderX, c.fLeaderXOffset, c.fLeaderWidth, c.fLeaderWidthOffset);
        CEGUI::Window* pFollower = Window(0.9f, 7, 0.2f, 0);
        int iIndex = -1;
        ASSERT_TRUE(animator.AddWindow(pLeader, &iIndex));
        ASSERT_TRUE(animator.AddWindow(pFollower, &iIndex));
        EXPECT_EQ(iIndex, 1);
        // A null callback still counts as a move: the lead keeps its scales and loses its offsets,
        // and the follower is placed.
        animator.SetMoveCallback(nullptr, nullptr);
        const int iElapsed = 16;
        animator.Update(&iElapsed);
        EXPECT_EQ(Pixel(pFollower->getXPosition(), c.iScreenWidth), std::trunc(c.fPixel))
            << c.iScreenWidth << " " << c.fLeaderX;
        // Only the x position follows; the lead lost its pixel offsets.
        EXPECT_EQ(pFollower->getYPosition(), CEGUI::UDim(0.5f, 3.0f));
        EXPECT_EQ(pLeader->getYPosition(), CEGUI::UDim(0.5f, 0.0f));
        EXPECT_EQ(pLeader->getXPosition(), CEGUI::UDim(c.fLeaderX, 0.0f));
    }
}

// A move callback with its state: each call shifts the lead 0.01 to the left and sets y to 0.25.
// It returns true on call m_iFinishAt alone, which tells the animator that the lead's run is over;
// with 0 the run does not end.
struct CMover
{
    static bool Move(void* pObject, int* piElapsedMs, float* pfX, float* pfY)
    {
        auto* pMover = static_cast<CMover*>(pObject);
        pMover->m_iElapsed += *piElapsedMs;
        *pfX -= 0.01f;
        *pfY = 0.25f;
        return ++pMover->m_iCalls == pMover->m_iFinishAt;
    }
    int m_iCalls = 0;
    int m_iFinishAt = 0;
    int m_iElapsed = 0;
};

TEST_F(GuiWindowAnimatorTest, ALeadThatFinishesItsRunGoesBehindTheLastWindow)
{
    Thalk::CGuiWindowAnimator animator(Thalk::CGuiWindowAnimator::MODE_CHAIN, 1024, 768);
    CEGUI::Window* apWindows[] = {Window(0.0f, 0, 0.5f, 0), Window(0.5f, 0, 0.5f, 0), Window(1.0f, 0, 0.5f, 0)};
    int iIndex = -1;
    for (CEGUI::Window* pWindow : apWindows)
        ASSERT_TRUE(animator.AddWindow(pWindow, &iIndex));
    animator.LinkFirstToLast();
    CMover mover;
    mover.m_iFinishAt = 2;
    animator.SetMoveCallback(&CMover::Move, &mover);
    const int iElapsed = 20;
    // The lead goes to -0.01, column int(-10.24 + 0.5) = -9. The next window lands on -9 + 511 =
    // 502 and the last on 502 + 511 = 1013, each placed from the one before.
    animator.Update(&iElapsed);
    EXPECT_EQ(animator.GetWindows(), (std::vector<CEGUI::Window*>{apWindows[0], apWindows[1], apWindows[2]}));
    EXPECT_EQ(apWindows[0]->getPosition(), CEGUI::UVector2(CEGUI::UDim(-0.01f, 0), CEGUI::UDim(0.25f, 0)));
    for (int i : {1, 2})
    {
        const CEGUI::UDim& leader = apWindows[i - 1]->getXPosition();
        EXPECT_EQ(Pixel(apWindows[i]->getXPosition(), 1024), Pixel(leader, 1024) + 512 - 1) << i;
    }
    // The mover's second call returns true, so the lead is put at the end of the list. The 40 ms
    // show that the callback runs once per Update, for the lead and not for the followers.
    animator.Update(&iElapsed);
    EXPECT_EQ(mover.m_iElapsed, 40);
    EXPECT_EQ(animator.GetWindows(), (std::vector<CEGUI::Window*>{apWindows[1], apWindows[2], apWindows[0]}));
    EXPECT_EQ(Pixel(apWindows[0]->getXPosition(), 1024), Pixel(apWindows[2]->getXPosition(), 1024) + 512 - 1);
    // The new lead moves on its own from now on.
    const CEGUI::UDim before = apWindows[1]->getXPosition();
    animator.Update(&iElapsed);
    EXPECT_FLOAT_EQ(apWindows[1]->getXPosition().d_scale, before.d_scale - 0.01f);
}

TEST_F(GuiWindowAnimatorTest, ASingleAnimatorTakesOneWindowAndIgnoresWhatIsNotThere)
{
    Thalk::CGuiWindowAnimator animator(Thalk::CGuiWindowAnimator::MODE_SINGLE, 1024, 768);
    const int iElapsed = 5000;
    // Nothing to animate yet.
    animator.SetImageAnimation(0, "Fixture/door_", 10.0f, 3);
    animator.Update(&iElapsed);
    CEGUI::Window* pFirst = Window(0.2f, 9, 0.1f, 0);
    CEGUI::Window* pSecond = Window(0.4f, 0, 0.1f, 0);
    int iIndex = -1;
    ASSERT_TRUE(animator.AddWindow(pFirst, &iIndex));
    // Reset so that the check below shows that a refused window leaves the index untouched.
    iIndex = -1;
    EXPECT_FALSE(animator.AddWindow(pSecond, &iIndex));
    EXPECT_EQ(iIndex, -1);
    EXPECT_TRUE(animator.BindWindow(pFirst) == false);
    // Moving without a callback clears the pixel offsets of the window.
    animator.SetMover(nullptr, nullptr);
    // Index 7 still reaches the one window, as single mode does not go by the index. 5000 ms hold
    // 50 periods of 100 ms, but one Update makes one step: 50 steps over two images would end on
    // lamp_1.
    animator.DefineSequence(7, "Fixture/lamp_", 100.0f, 2);
    animator.Update(&iElapsed);
    EXPECT_EQ(pFirst->getPosition(), CEGUI::UVector2(CEGUI::UDim(0.2f, 0), CEGUI::UDim(0.5f, 0)));
    EXPECT_EQ(Image(pFirst), "Fixture/lamp_2");
    EXPECT_EQ(Image(pSecond), "Layout/own");
    // A chain index that no window has changes nothing.
    Thalk::CGuiImageAnimation chain(Thalk::CGuiWindowAnimator::MODE_CHAIN, 1024, 768);
    ASSERT_TRUE(chain.BindWindow(pSecond));
    chain.DefineSequence(1, "Fixture/lamp_", 1.0f, 2);
    chain.LinkChain();
    chain.Update(&iElapsed);
    EXPECT_EQ(Image(pSecond), "Layout/own");
}
} // namespace
