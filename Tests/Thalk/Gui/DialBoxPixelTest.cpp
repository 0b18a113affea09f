/*
 * Shows the game's dialog boxes in an off-screen 640x480 frame and checks them by reading pixels
 * back from the device. A test opens a box, draws one frame through DrawFrame, and then compares
 * rectangles reported by CEGUI with the colours found there. RectOf supplies the rectangles,
 * LightColumns measures the text inside them and ExpectFrameEdges samples the border. The pixel
 * helpers read the frame last drawn, so DrawFrame has to come after the last change to a box and
 * before any of them. SetUp builds device, configuration, GUI and host in the order in which they
 * need one another.
 */
#include "GameGuiFixture.h"
#include "Platform/Gamebryo/NiDX9Renderer.h"
#include "ScreenGuiGameHost.h"
#include "Sdk/Data/Image.h"
#include "Sdk/GUI/GuiFixtures.h"
#include "Sdk/GUI/GuiTestSystem.h"
#include "Sdk/GUI/GuiWindow.h"
#include "Sdk/Input/InputTestSupport.h"
#include "Sdk/NiCegui/GuiRendererNiCegui.h"
#include "Support/GlMissing.h"
#include "Support/OutputCapture.h"
#include "Support/ScopedEnv.h"
#include "Support/TempDir.h"
#include "Thalk/Gui/DialBoxManager.h"
#include "Thalk/Gui/GuiGameHost.h"
#include "Thalk/Gui/GuiManager.h"
#include "Thalk/Gui/GuiMessageBox.h"
#include "Thalk/Gui/GuiSystem.h"
#include "Thalk/Gui/GuiTestSupport.h"

#include <CEGUI/CEGUI.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>

namespace
{
// The boxes drawn by the engine's renderer on an off-screen GL device; each
// picture is kept as a PNG beside the test's files.
class DialBoxPixelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CEGUI::Exception::setStdErrEnabled(false);
        m_spEngine = NiDX9Renderer::Create(640, 480, NiDX9Renderer::USE_MULTITHREADED, nullptr, nullptr, 0, 0,
                                           NiDX9Renderer::FBFMT_A8R8G8B8, NiDX9Renderer::DSFMT_D24X8);
        // The device comes first because the GUI renderer below is initialised with it. Googletest
        // still calls TearDown when SetUp stops here, with the GUI not yet initialised and m_pHost
        // null.
        if (m_spEngine == nullptr)
            GL_MISSING() << "no OpenGL 3.3 context here: " << NiDX9Renderer::GetLastErrorString();
        m_pConfig = ::Test::LoadGameData(m_fileSystem, m_dir.Path());
        ASSERT_NE(m_pConfig, nullptr);
        auto pRenderer = std::make_unique<Sdk::CGuiRendererNiCegui>();
        ASSERT_TRUE(pRenderer->Init(m_spEngine));
        // The manager takes ownership of the renderer, but gets the file system, mouse and log as
        // plain pointers, which is why those are members that live as long as the fixture.
        ASSERT_TRUE(m_gui.Init(std::move(pRenderer), m_pConfig->GetChild("Gui"), &m_fileSystem, this, &m_mouse,
                               &m_log.m_log, Sdk::CPath((m_dir / "CEGUI.log").string())));
        m_pHost = std::make_unique<::Test::CScreenGuiGameHost>(&m_gui, 640, 480);
        // This pointer belongs to the receiver class and not to the fixture, so it outlives the
        // test unless TearDown sets it back to null.
        Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = m_gui.GetGuiSystem();
    }
    void TearDown() override
    {
        m_gui.Release();
        Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = nullptr;
        m_pHost.reset();
    }

    void DrawFrame(const char* szPicture)
    {
        // Opaque black is what the later checks count on: the shadow sample expects it, and the
        // button test uses it to tell a drawn button from bare screen.
        m_spEngine->SetBackgroundColor(NiColorA(0.0f, 0.0f, 0.0f, 1.0f));
        ASSERT_TRUE(m_spEngine->BeginFrame());
        m_spEngine->ClearBuffer();
        ASSERT_TRUE(m_gui.Render());
        m_spEngine->EndFrame();
        std::vector<uint8_t> vPixels;
        ASSERT_TRUE(m_spEngine->ReadPixels(0, 0, 640, 480, vPixels));
        // The variable redirects the pictures to a folder that outlasts the test; without it they
        // go to the fixture's own temporary folder.
        const char* szFolder = std::getenv("SKARVEL_SCREENSHOT_DIR");
        const std::filesystem::path folder = szFolder != nullptr ? std::filesystem::path(szFolder) : m_dir.Path();
        EXPECT_TRUE(::Test::WriteScreenPng((folder / szPicture).string(), vPixels, 640, 480));
    }
    // The screen rectangle of a window by its path, not cut off by its parents. An unknown path
    // gives an empty rectangle, which the width check in ExpectFrameEdges then turns into a
    // failure.
    CEGUI::Rectf RectOf(const std::string& strName)
    {
        Sdk::CGuiWindow* pWindow = m_gui.GetGuiSystem()->GetWindow(Sdk::CPath(strName));
        return pWindow ? pWindow->GetCeguiWindow()->getUnclippedOuterRect().get() : CEGUI::Rectf();
    }
    // One pixel as four bytes, red first. Fractions are cut off, so 106.9 reads column 106. A
    // failed read does not stop the test, so callers that index the result must check its size
    // first.
    std::vector<uint8_t> Pixel(float fX, float fY)
    {
        std::vector<uint8_t> vPixel;
        EXPECT_TRUE(m_spEngine->ReadPixels(static_cast<unsigned int>(fX), static_cast<unsigned int>(fY), 1, 1, vPixel));
        return vPixel;
    }
    // The boxes' frame, across its left and top edges from outside in: the
    // shadow over the black screen, the gold border, the stone inside.
    void ExpectFrameEdges(const std::string& strFrame)
    {
        const CEGUI::Rectf kFrame = RectOf(strFrame);
        // The samples go 10 pixels deep, so a frame this wide keeps the left-edge samples clear of
        // its middle. A missing window has width 0 and stops here.
        ASSERT_GT(kFrame.getWidth(), 40.0f) << strFrame;
        const float fMiddleX = kFrame.left() + kFrame.getWidth() / 2;
        const float fMiddleY = kFrame.top() + kFrame.getHeight() / 2;
        struct CEdgePixel
        {
            float fInset;
            std::array<int, 3> aiColour;
        };
        // Distances from the outer edge with the colour expected there. For a frame whose left is
        // 100, the columns read are 101, 106, 107 and 110, at half its height; the top edge is
        // sampled the same way at half its width.
        const CEdgePixel edge[] = {
            {1.0f, {0, 0, 0}}, {6.0f, {200, 160, 80}}, {7.0f, {200, 160, 80}}, {10.0f, {38, 32, 28}}};
        for (const CEdgePixel& kPixel : edge)
        {
            for (const auto& vPixel :
                 {Pixel(kFrame.left() + kPixel.fInset, fMiddleY), Pixel(fMiddleX, kFrame.top() + kPixel.fInset)})
            {
                ASSERT_EQ(vPixel.size(), 4u);
                // Alpha is left out. The tolerance of 24 lets a gold red of 200 vary from 176 to
                // 224, enough for texture filtering but not for the neighbouring layers.
                for (size_t i = 0; i < 3; ++i)
                    EXPECT_NEAR(vPixel[i], kPixel.aiColour[i], 24) << strFrame << " inset " << kPixel.fInset;
            }
        }
    }

    // The text pixels inside a window's border (those far from the colour at
    // its inner corner): their count and the span of their columns.
    std::pair<size_t, float> LightColumns(CEGUI::Rectf kRect)
    {
        // Four pixels go from each side so that the border is not taken for text: a window 100
        // pixels wide is measured over 92 columns.
        kRect.d_min += CEGUI::Vector2f(4.0f, 4.0f);
        kRect.d_max -= CEGUI::Vector2f(4.0f, 4.0f);
        std::vector<uint8_t> vPixels;
        const auto uiWidth = static_cast<unsigned int>(kRect.getWidth());
        EXPECT_TRUE(m_spEngine->ReadPixels(static_cast<unsigned int>(kRect.left()),
                                           static_cast<unsigned int>(kRect.top()), uiWidth,
                                           static_cast<unsigned int>(kRect.getHeight()), vPixels));
        size_t uiLight = 0;
        int iLeft = -1;
        int iRight = -1;
        // The first pixel read stands for the background, so no glyph may reach that corner. The
        // empty check keeps a failed read from being indexed.
        const int iFace = vPixels.empty() ? 0 : vPixels[0] + vPixels[1] + vPixels[2];
        for (size_t i = 0; i + 3 < vPixels.size(); i += 4)
        {
            // The three channels are summed, so a text pixel must be brighter than the background
            // by more than 80 per channel on average. Over a stone of 38, 32, 28 (sum 98) it needs
            // more than 338. Text darker than its background is not counted.
            if (vPixels[i] + vPixels[i + 1] + vPixels[i + 2] > iFace + 240)
            {
                ++uiLight;
                // Byte offset to column: with a width of 50, offset 416 is pixel 104, which lies
                // in column 4 of the third row.
                const int iColumn = static_cast<int>(i / 4 % uiWidth);
                iLeft = iLeft < 0 ? iColumn : std::min(iLeft, iColumn);
                iRight = std::max(iRight, iColumn);
            }
        }
        // The span includes both end columns, so light pixels from column 3 to 12 give 10. Without
        // any, it is 0.
        return {uiLight, iLeft < 0 ? 0.0f : static_cast<float>(iRight - iLeft + 1)};
    }

    ::Test::COutputCapture m_output;
    ::Test::CCaptureLog m_log;
    ::Test::CGuiNullLogger m_logger;
    ::Test::CScopedEnv m_kDriver{"SDL_VIDEODRIVER", "offscreen"};
    ::Test::CScopedEnv m_kDevice{"SKARVEL_DEVICE", "gl"};
    ::Test::CTempDir m_dir;
    // Declared after the two environment overrides, so that they hold when the device is created,
    // and before m_gui, so that the manager is destroyed while the device still exists.
    NiDX9RendererPtr m_spEngine;
    Sdk::CFileSystem m_fileSystem;
    Sdk::CInputDeviceMouse m_mouse;
    std::unique_ptr<Sdk::CDataTree> m_pConfig;
    Thalk::CGuiManager m_gui;
    std::unique_ptr<::Test::CScreenGuiGameHost> m_pHost;
};

TEST_F(DialBoxPixelTest, AnOkBoxWithALongTitleIsWidenedWithItsButtonWhereTheLayoutPutsIt)
{
    Thalk::MarrakDialBoxManager* pBoxes = Thalk::MarrakDialBoxManager::GetInstance();
    // This first box is there to be measured: its short title leaves the layout at its designed
    // width. The second call reuses the same windows, so the rectangle has to be copied before it.
    pBoxes->ShowOkDialBox<Thalk::CGuiManager>(nullptr, nullptr, "Short", "Body", false, false, nullptr);
    const CEGUI::Rectf kDesign = RectOf("OkDialBox/Window");
    const std::string strTitle = "A title far longer than the box it opens";
    pBoxes->ShowOkDialBox<Thalk::CGuiManager>(nullptr, nullptr, strTitle, "Body", false, false, nullptr);
    DrawFrame("OkBox.png");
    const CEGUI::Rectf kFrame = RectOf("OkDialBox/Window");
    ASSERT_GT(kFrame.getWidth(), kDesign.getWidth() + 20.0f);
    const std::vector<uint8_t> vBlack{0, 0, 0, 255};
    // Widened evenly about the design's middle.
    EXPECT_NEAR(kFrame.left() + kFrame.getWidth() / 2, kDesign.left() + kDesign.getWidth() / 2, 1.0f);
    // The button at its place in the widened button area.
    const CEGUI::Rectf kChoice = RectOf("OkDialBox/Choix");
    const CEGUI::Rectf kButton = RectOf("OkDialBox/Choix/Ok");
    // The two fractions centre the button, as 0.35 + 0.30 / 2 = 0.5. In an area 200 pixels wide it
    // starts at 70 and is 60 wide.
    EXPECT_NEAR(kButton.left(), kChoice.left() + 0.35f * kChoice.getWidth(), 1.0f);
    EXPECT_NEAR(kButton.getWidth(), 0.30f * kChoice.getWidth(), 1.0f);
    EXPECT_NE(Pixel(kButton.left() + 3, kButton.top() + 3), vBlack);
    // Its caption: the word's pixels, as wide as the word drawn alone.
    CEGUI::Window* pOk = m_gui.GetGuiSystem()->GetWindow(Sdk::CPath("OkDialBox/Choix/Ok"))->GetCeguiWindow();
    const auto [uiLight, fWidth] = LightColumns(kButton);
    EXPECT_GT(uiLight, 5u);
    EXPECT_NEAR(fWidth, pOk->getFont()->getTextExtent("OK"), 4.0f);
    // The title fits in its widened band.
    const auto [uiTitle, fTitle] = LightColumns(RectOf("OkDialBox/Bando/Titre"));
    // A title of 300 pixels that fills its band is measured as about 292, since LightColumns skips
    // 4 at each end; the tolerance of 10 below covers those 8.
    EXPECT_GT(uiTitle, 20u);
    CEGUI::Window* pTitle = m_gui.GetGuiSystem()->GetWindow(Sdk::CPath("OkDialBox/Bando/Titre"))->GetCeguiWindow();
    // The band is exactly as wide as the title: the border inset takes 4 px off each end.
    EXPECT_NEAR(fTitle, pTitle->getFont()->getTextExtent(strTitle.c_str()), 10.0f);
    ExpectFrameEdges("OkDialBox/Window");
}

TEST_F(DialBoxPixelTest, TheYesNoBoxShowsBothCaptions)
{
    Thalk::MarrakDialBoxManager::GetInstance()->ShowYesNoDialBox<Thalk::CGuiManager>(nullptr, nullptr, nullptr, "Leave",
                                                                                     "Really leave?", false);
    DrawFrame("YesNoBox.png");
    for (const auto& [szButton, szCaption] :
         {std::pair{"YesNoDialBox/Choix/Yes", "YES"}, std::pair{"YesNoDialBox/Choix/No", "NO"}})
    {
        CEGUI::Window* pButton = m_gui.GetGuiSystem()->GetWindow(Sdk::CPath(szButton))->GetCeguiWindow();
        const auto [uiLight, fWidth] = LightColumns(RectOf(szButton));
        EXPECT_GT(uiLight, 5u) << szButton;
        EXPECT_NEAR(fWidth, pButton->getFont()->getTextExtent(szCaption), 4.0f) << szButton;
    }
    // The body in the edit box's text colour, as wide as its words.
    CEGUI::Window* pBody = m_gui.GetGuiSystem()->GetWindow(Sdk::CPath("YesNoDialBox/Text"))->GetCeguiWindow();
    const auto [uiBody, fBody] = LightColumns(RectOf("YesNoDialBox/Text"));
    EXPECT_GT(uiBody, 30u);
    // The measured span covers all rows at once, so it equals the text's extent only while the
    // body stays on one line; a wrapped body would come out narrower.
    EXPECT_NEAR(fBody, pBody->getFont()->getTextExtent("Really leave?"), 8.0f);
    ExpectFrameEdges("YesNoDialBox/Window");
}

TEST_F(DialBoxPixelTest, TheErrorBoxShowsItsTextAndButtonsOnceFadedIn)
{
    Thalk::CGuiMessageBoxYesNo box;
    ASSERT_TRUE(box.Load());
    ASSERT_TRUE(box.Show("ERROR : Error : boom\nDo you want to exit ?"));
    // The fade advances with the manager's updates. Sixty steps of 20 add up to 1200, which has to
    // exceed the whole fade, because the alpha is compared with exactly 1 below.
    for (int i = 0; i < 60; ++i)
        m_gui.Update(20);
    DrawFrame("ErrorBox.png");
    EXPECT_EQ(box.GetRoot()->GetCeguiWindow()->getAlpha(), 1.0f);
    EXPECT_GT(LightColumns(RectOf("MsgBoxYesNo/Msg/Text")).first, 30u);
    for (const char* szButton : {"MsgBoxYesNo/Msg/YesButton", "MsgBoxYesNo/Msg/NoButton"})
        EXPECT_GT(LightColumns(RectOf(szButton)).first, 5u) << szButton;
    // This also depends on the finished fade: at half alpha over black the gold's red of 200 would
    // read about 100, far outside the tolerance.
    ExpectFrameEdges("MsgBoxYesNo/Msg");
    // Hidden while the GUI still exists, because the box is a local and TearDown releases the
    // manager after it is gone.
    box.Hide();
}
} // namespace
