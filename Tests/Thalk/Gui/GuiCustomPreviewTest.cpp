// The hero preview drawn for real: the game renderer on the GL device draws
// a hero scene into the viewer's target, and the GUI shows that target in
// its window.
#include "GameGuiFixture.h"
#include "LabelGuiHost.h"
#include "ScreenGuiGameHost.h"

#include "DelvornHeroData.pb.h"
#include "Thalk/Game/Actors/GameCenter/GameCenterEvents.h"
#include "Thalk/Gui/DialBoxManager.h"
#include "Thalk/Gui/GuiPopUp.h"
#include "Thalk/Gui/GuiPopUpManager.h"
#include "Thalk/Gui/GuiSystem.h"

#include "Gfx/Renderer.h"
#include "Gfx/TexturePixels.h"
#include "Gfx/Win32/DX9RenderTarget.h"
#include "Platform/Gamebryo/NiDX9SHController.h"
#include "Sdk/Common/Assert.h"
#include "Sdk/Common/AssertCapture.h"
#include "Thalk/Gui/GuiCustomScene.h"
#include "Thalk/Gui/GuiCustomViewer.h"
#include "Thalk/Gui/GuiRTT.h"

#include "Platform/Gamebryo/NiActorManager.h"
#include "Support/GameCenter/ScriptedGameCenterServer.h"
#include "Support/GlMissing.h"
#include "Support/OutputCapture.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Actors/GameCenter/GameCenterCustomHost.h"
#include "Thalk/Game/Actors/Items/ItemInfo.h"
#include "Thalk/GameCenter/GameCenterActorFixture.h"

#include "AccountManagementDialect.pb.h"
#include "DelvornHeroDialect.pb.h"

#include <filesystem>

namespace
{
using Thalk::CGuiCustomScene;
using Thalk::Gui::GuiCustomViewer;

// The alpha is 0, so wherever the hero is not drawn the target stays see-through. On the screen
// those pixels come out as GROUND and not as orange.
const NiColorA ORANGE(220.0f / 255.0f, 69.0f / 255.0f, 8.0f / 255.0f, 0.0f);
// The window under the preview: its ground shows where the hero is not, as the
// preview's own ground is see-through.
constexpr int GROUND[3] = {40, 110, 150};

// The window's share of the 640 x 480 screen: x 160 to 480, y 48 to 432.
constexpr unsigned int LEFT = 160;
// The four edges follow the Area of Ground and Hero3D in SetUp's layout: 0.25 and 0.75 of 640 give
// 160 and 480, 0.1 and 0.9 of 480 give 48 and 432. A change to the layout needs the same change
// here, or the pixel tests look in the wrong place.
constexpr unsigned int TOP = 48;
constexpr unsigned int RIGHT = 480;
constexpr unsigned int BOTTOM = 432;

// Colours are six hex digits, red first: c81e1e is (200, 30, 30), the first entry of the body's
// palette A. Tests look for the weapon element and the part's attributes word for word in what
// WriteCustomXml returns, so spacing and attribute order matter.
const char* const WIZARD_LOOK = "<custom>\n\t<weapon>1</weapon>\n\t<color_g>f0dcbe</color_g>\n"
                                "\t<part name=\"Body\" index=\"0\" color_r=\"c81e1e\" color_b=\"141414\"/>\n"
                                "</custom>\n";

// Fixture that owns a real renderer, a layout with the preview window and the viewer. A test asks
// Scene for a hero, calls Show to draw one frame and reads the result back with Screen. Scenes and
// the remembered camera are static state of CGuiCustomScene, so TearDown clears them for the next
// test.
class PreviewPixels : public ::Test::CGameGuiTest
{
protected:
    void SetUp() override
    {
        // Without a context nothing below may run. TearDown tests m_spEngine for the same reason,
        // before it releases device objects or restores the directory.
        if (!InitGl())
            GL_MISSING() << "no OpenGL 3.3 context here: " << NiDX9Renderer::GetLastErrorString();
        // The current directory belongs to the whole process, so the old one is kept for TearDown
        // to put back.
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(SKARVEL_PROJECT_DIR);
        m_kFiles.Init();
        m_kFiles.GetConfig()->SetCurrentDirectory(SKARVEL_PROJECT_DIR);
        m_pTextures = std::make_unique<Gfx::CTexturePixelLoader>(m_kFiles);
        m_kRenderer.SetShaderFolder(std::string(SKARVEL_PROJECT_DIR) + "/Data/3d/Shaders");
        // A failed ASSERT here ends SetUp and skips the test body, but Google Test still calls
        // TearDown, which therefore has to cope with a half-built fixture.
        ASSERT_TRUE(m_kRenderer.InitDefaults(&Sdk::CDataTree::GetEmpty()));
        ASSERT_TRUE(m_kRenderer.CreateDeviceObjects(nullptr, m_spEngine));
        // Ground and Hero3D have the same Area, and Hero3D comes second so that it lies on top.
        // FF286E96 is opaque (40, 110, 150), the same colour as GROUND. NoImage is a plain
        // DefaultWindow without an Image property, for the test of a viewer that has nowhere to
        // put its picture.
        ASSERT_TRUE(LoadTestLayout("Preview",
                                   R"(    <Window type="DefaultWindow" name="Preview">
        <Property name="Area" value="{{0,0},{0,0},{1,0},{1,0}}" />
        <Window type="ThalkLook/StaticImage" name="Ground">
            <Property name="Area" value="{{0.25,0},{0.1,0},{0.75,0},{0.9,0}}" />
            <Property name="FrameEnabled" value="False" />
            <Property name="BackgroundEnabled" value="False" />
            <Property name="Image" value="ThalkLook/White" />
            <Property name="ImageColours" value="tl:FF286E96 tr:FF286E96 bl:FF286E96 br:FF286E96" />
        </Window>
        <Window type="ThalkLook/StaticImage" name="Hero3D">
            <Property name="Area" value="{{0.25,0},{0.1,0},{0.75,0},{0.9,0}}" />
            <Property name="FrameEnabled" value="False" />
            <Property name="BackgroundEnabled" value="False" />
        </Window>
        <Window type="DefaultWindow" name="NoImage">
            <Property name="Area" value="{{0,0},{0,0},{0.1,0},{0.1,0}}" />
        </Window>
    </Window>
)",
                                   false));
        m_pWindow = CEGUI::System::getSingleton().getDefaultGUIContext().getRootWindow()->getChild("Preview/Hero3D");
        ASSERT_NE(m_pWindow, nullptr);
    }
    void TearDown() override
    {
        // The viewer has been handed a raw scene pointer, so it goes before the scenes do, and
        // both go while the renderer still has its device objects.
        m_pViewer.reset();
        CGuiCustomScene::DestroyAllScenes();
        // This value outlives the scenes: a new scene starts from the camera of the one destroyed
        // before it. Left alone, a test that turned the hero would hand its yaw to the next test.
        CGuiCustomScene::RememberedCamera() = CGuiCustomScene::CRememberedCamera();
        if (m_spEngine)
        {
            // Needs the engine, so it is skipped when SetUp found no OpenGL context.
            m_kRenderer.ReleaseDeviceObjects(m_spEngine);
            NiShaderConstants::RemoveAll();
            std::filesystem::current_path(m_previous);
        }
        ::Test::CGameGuiTest::TearDown();
    }

    CGuiCustomScene* Scene(const std::string& strText, const std::string& strKey = "test")
    {
        // The cache owns the scene and hands out the same one for the same key. Asking again with
        // another text applies that text to the existing scene, so a test that wants a fresh one
        // passes another strKey or empties the cache first.
        return CGuiCustomScene::GetScene(&m_kRenderer, "Wizard", strText, CGuiCustomScene::CUSTOMISATION_SCENE, strKey);
    }

    // One frame of the screen: the preview into its target, then the GUI.
    void Show(CGuiCustomScene* pScene, const NiColorA& kBackground = ORANGE)
    {
        // One viewer serves all the frames of a test. After a test resets it, the next Show makes
        // a new one.
        if (!m_pViewer)
            m_pViewer = GuiCustomViewer::Create(m_pWindow, int(WIDTH), int(HEIGHT), &m_kRenderer);
        ASSERT_NE(m_pViewer, nullptr);
        m_pViewer->SetScene(pScene);
        // Each Show moves the scene's clock by 16 ms, and the idle clip with it. Two pictures are
        // therefore equal to the pixel only if their scenes have had the same number of steps from
        // time 0.
        const int32_t iStep = 16;
        pScene->Update(iStep);
        // The target has to be filled before DrawFrame, which draws the window that shows it. The
        // other way round the screen would lag one preview behind.
        m_pViewer->Render(kBackground);
        DrawFrame();
    }

    Rgba Screen()
    {
        Rgba vPixels;
        EXPECT_TRUE(m_spEngine->ReadPixels(0, 0, WIDTH, HEIGHT, vPixels));
        return vPixels;
    }

    // Compares red, green and blue with a tolerance of 3 levels each and ignores alpha. Rows run
    // from the top, four bytes a pixel: (164, 52) starts at byte (52 * 640 + 164) * 4 = 133776.
    static bool IsColour(const Rgba& vPixels, unsigned int uiX, unsigned int uiY, int iRed, int iGreen, int iBlue)
    {
        const uint8_t* p = vPixels.data() + (size_t(uiY) * WIDTH + uiX) * 4;
        return std::abs(p[0] - iRed) <= 3 && std::abs(p[1] - iGreen) <= 3 && std::abs(p[2] - iBlue) <= 3;
    }

    // The window's pixels that are not the background: the hero's.
    static std::vector<bool> Silhouette(const Rgba& vPixels, int iRed = GROUND[0], int iGreen = GROUND[1],
                                        int iBlue = GROUND[2])
    {
        // Two pixels are left out along each edge, which leaves 316 x 380 = 120080 entries, row by
        // row. As the order is fixed, two silhouettes can be compared entry by entry. A caller
        // whose preview has an opaque ground passes that colour, as otherwise every ground pixel
        // would count as hero.
        std::vector<bool> vbHero;
        for (unsigned int y = TOP + 2; y < BOTTOM - 2; ++y)
            for (unsigned int x = LEFT + 2; x < RIGHT - 2; ++x)
                vbHero.push_back(!IsColour(vPixels, x, y, iRed, iGreen, iBlue));
        return vbHero;
    }
    static size_t Count(const std::vector<bool>& vb) { return size_t(std::count(vb.begin(), vb.end(), true)); }

    // Members are destroyed from the last to the first: the viewer before the renderer, and the
    // texture loader before the file system it was built on. Keep this order when adding one.
    Sdk::CFileSystem m_kFiles;
    std::unique_ptr<Gfx::CTexturePixelLoader> m_pTextures;
    Gfx::CRenderer m_kRenderer;
    // Borrowed from the loaded layout, which owns it.
    CEGUI::Window* m_pWindow = nullptr;
    std::unique_ptr<GuiCustomViewer> m_pViewer;
    std::filesystem::path m_previous;
};
} // namespace

namespace
{
// The shared boxes' host with the game renderer the previews draw with.
class CPreviewHost : public ::Test::CScreenGuiGameHost
{
public:
    // Passes the GUI and the screen size on to the shared host and keeps the renderer for
    // GetPreviewRenderer. The tests build one on the stack, so it goes before the fixture's
    // renderer does.
    CPreviewHost(Thalk::CGuiManager* pGui, int iWidth, int iHeight, Gfx::CRenderer* pRenderer)
        : ::Test::CScreenGuiGameHost(pGui, iWidth, iHeight), m_pRenderer(pRenderer)
    {
    }
    Gfx::CRenderer* GetPreviewRenderer() const override { return m_pRenderer; }
    bool IsScreenMode() const override { return m_bScreenMode; }
    // Public so that a test can switch it after construction; IsScreenMode reads it at each call.
    bool m_bScreenMode = false;

private:
    Gfx::CRenderer* m_pRenderer;
};
} // namespace

TEST_F(PreviewPixels, AWizardIsDrawnInsideTheWindowOverTheBackground)
{
    CGuiCustomScene* pScene = Scene(WIZARD_LOOK);
    // GetScene returns a scene object even when the model cannot be loaded, and then its root is
    // null. The root, not the pointer, tells whether the wizard was read.
    ASSERT_NE(pScene->GetRoot(), nullptr);
    ASSERT_NE(pScene->GetCamera(), nullptr);
    // Part nodes are named by class, slot and item number, so this is item 0 of the Body slot.
    // Being found is not enough: an item that is not worn stays in the tree with its cull flag
    // set.
    NiAVObject* pBody = pScene->GetModel()->GetRoot()->GetObjectByName("Wizard_Body_0");
    ASSERT_NE(pBody, nullptr);
    EXPECT_FALSE(pBody->GetAppCulled());
    Show(pScene);
    SaveScreenshot("PreviewWizard");
    const Rgba vPixels = Screen();
    // Of 120080 entries the hero must take more than 2401 and fewer than 60040. The lower bound
    // fails for an empty preview, the upper one for a ground that is not see-through.
    const std::vector<bool> vbHero = Silhouette(vPixels);
    // The window's ground fills most of it, the hero a good part of it.
    EXPECT_GT(Count(vbHero), vbHero.size() / 50);
    EXPECT_LT(Count(vbHero), vbHero.size() / 2);
    // A corner pixel of the window, (164, 52), well away from the hero in the middle.
    EXPECT_TRUE(IsColour(vPixels, LEFT + 4, TOP + 4, GROUND[0], GROUND[1], GROUND[2]))
        << "the preview's ground hides the window under it";
    // Outside the window, the GUI frame's own black.
    EXPECT_TRUE(IsColour(vPixels, LEFT / 2, HEIGHT / 2, 0, 0, 0));
    // x is (480 + 640) / 2 = 560, the middle of the strip right of the window. Together with x 80
    // on the left it shows that the preview stays inside its window.
    EXPECT_TRUE(IsColour(vPixels, (RIGHT + WIDTH) / 2, HEIGHT / 2, 0, 0, 0));
    // The renderer's clear colour is black again for the main frame.
    EXPECT_EQ(m_kRenderer.GetBackgroundColor(), NiColorA(0.0f, 0.0f, 0.0f, 1.0f));
}

// A screenshot reads the back buffer between frames, and a preview drawn in
// its own frame (after a wheel or an animation period) must not leave the hero
// drawn over the whole of it in place of the menus.
TEST_F(PreviewPixels, APreviewDrawnBetweenFramesLeavesTheBackBufferAsTheLastFrameLeftIt)
{
    CGuiCustomScene* pScene = Scene(WIZARD_LOOK);
    Show(pScene);
    const Rgba vFrame = Screen();
    // Wheel 0 draws the same picture again and wheel 5 one from another distance. Neither may
    // touch the back buffer, whether or not the preview itself changed.
    for (int iWheel : {0, 5})
    {
        pScene->Zoom(static_cast<float>(iWheel));
        // Render alone, without DrawFrame: only the preview's target may change here.
        m_pViewer->Render(ORANGE);
        const Rgba vAfter = Screen();
        size_t uiChanged = 0;
        // Every byte of the screen is compared, alpha included. They are counted first so that a
        // failure gives one message and not one for each byte.
        for (size_t i = 0; i < vFrame.size(); ++i)
            uiChanged += vFrame[i] != vAfter[i] ? 1 : 0;
        EXPECT_EQ(uiChanged, 0u) << "wheel " << iWheel;
    }
    // The next frame shows the preview in its window, the GUI around it.
    Show(pScene);
    // Proves that the draws between frames left the renderer fit for a normal frame: the hero is
    // in the window again and the side strip is still black.
    const Rgba vPixels = Screen();
    EXPECT_GT(Count(Silhouette(vPixels)), 0u);
    EXPECT_TRUE(IsColour(vPixels, LEFT / 2, HEIGHT / 2, 0, 0, 0));
}

TEST_F(PreviewPixels, ADragTurnsTheSilhouetteAndTheWheelShrinksIt)
{
    CGuiCustomScene* pScene = Scene(WIZARD_LOOK);
    Show(pScene);
    const std::vector<bool> vbFront = Silhouette(Screen());
    // A horizontal drag changes the yaw by -0.005 a unit, so 300 units give the -1.5 expected
    // below.
    pScene->Rotate(300.0f, 0.0f);
    Show(pScene);
    SaveScreenshot("PreviewTurned");
    const std::vector<bool> vbTurned = Silhouette(Screen());
    size_t uiChanged = 0;
    for (size_t i = 0; i < vbFront.size(); ++i)
        uiChanged += vbFront[i] != vbTurned[i] ? 1 : 0;
    // The change is measured against the hero's own size and not the window's, as most of the
    // window is ground in both pictures and would hide it.
    EXPECT_GT(uiChanged, Count(vbFront) / 10);
    EXPECT_NEAR(pScene->GetYaw(), -1.5f, 1e-5f);

    // Enough to reach the far limit, where the distance stops at MAX_DISTANCE.
    pScene->Zoom(30.0f);
    Show(pScene);
    SaveScreenshot("PreviewZoomedOut");
    EXPECT_FLOAT_EQ(pScene->GetDistance(), CGuiCustomScene::MAX_DISTANCE);
    // Compared with the turned silhouette and not the front one, since the yaw of -1.5 still holds
    // and only the distance differs between the two pictures.
    EXPECT_LT(Count(Silhouette(Screen())), Count(vbTurned) * 3 / 4);
}

TEST_F(PreviewPixels, InScreenModeThePreviewIsClearedGreen)
{
    // Nothing passes this host to the viewer. It is enough that it lives while Show draws, so it
    // must be built before that call.
    CPreviewHost kHost(&m_gui, int(WIDTH), int(HEIGHT), &m_kRenderer);
    kHost.m_bScreenMode = true;
    Show(Scene(WIZARD_LOOK));
    const Rgba vPixels = Screen();
    // Show still asks for ORANGE. In screen mode the viewer clears to green instead, and opaquely,
    // so the Ground window no longer comes through.
    EXPECT_TRUE(IsColour(vPixels, LEFT + 4, TOP + 4, 0, 179, 0));
    EXPECT_GT(Count(Silhouette(vPixels, 0, 179, 0)), 0u);
}

TEST_F(PreviewPixels, ALookWrittenAndAppliedToAFreshSceneGivesTheSameTextAndPixels)
{
    CGuiCustomScene* pFirst = Scene(WIZARD_LOOK, "first");
    // The text is taken before the first Show, so it depends on the look alone and not on the
    // animation.
    const std::string strText = pFirst->WriteCustomXml();
    EXPECT_NE(strText.find("<weapon>1</weapon>"), std::string::npos) << strText;
    EXPECT_NE(strText.find("name=\"Body\" index=\"0\" color_r=\"c81e1e\" color_b=\"141414\""), std::string::npos)
        << strText;
    Show(pFirst);
    const Rgba vFirst = Screen();
    // The viewer still has pFirst from the last Show, so it has to go before the scenes are
    // destroyed.
    m_pViewer.reset();
    CGuiCustomScene::DestroyAllScenes();
    // Without this the second scene would start from the first one's camera, and equal pixels
    // would also depend on what was done to that camera.
    CGuiCustomScene::RememberedCamera() = CGuiCustomScene::CRememberedCamera();

    CGuiCustomScene* pSecond = Scene(strText, "second");
    // Reading and writing the text again must change nothing, or a look would drift a little each
    // time it is saved.
    EXPECT_EQ(pSecond->WriteCustomXml(), strText);
    // Both scenes start at time 0 and get one 16 ms step, so they show the same moment of the idle
    // clip. That is what allows the exact comparison of the whole screen below.
    EXPECT_EQ(pSecond->GetTime(), 0.0f);
    Show(pSecond);
    EXPECT_EQ(Screen(), vFirst);
}

TEST_F(PreviewPixels, ImageNamesAreNeverReusedAndAViewerWithoutImageHidesItsWindow)
{
    // The counter runs on through the whole process, so the test reads where it stands and checks
    // only the steps from there.
    const int iFirst = Thalk::Gui::GetNextRTTImageIndex();
    auto pA = GuiCustomViewer::Create(m_pWindow, 64, 64, &m_kRenderer);
    EXPECT_EQ(pA->GetImageSetName(), Thalk::Gui::MakeRTTImageName(iFirst));
    EXPECT_EQ(m_pWindow->getProperty("Image"), Thalk::Gui::MakeRTTImageName(iFirst) + "/full_image");
    EXPECT_TRUE(m_pWindow->isVisible());
    pA.reset();
    // A viewer that goes takes its image name off the window, so the window does not keep a name
    // whose picture is gone.
    EXPECT_EQ(m_pWindow->getProperty("Image"), "");
    auto pB = GuiCustomViewer::Create(m_pWindow, 64, 64, &m_kRenderer);
    // pA is gone by now, yet its number is not given out again: pB gets iFirst + 1.
    EXPECT_EQ(pB->GetImageSetName(), Thalk::Gui::MakeRTTImageName(iFirst + 1));
    pB.reset();

    ::Test::CAssertCapture kAsserts;
    CEGUI::Window* pNoImage = m_pWindow->getParent()->getChild("NoImage");
    auto pC = GuiCustomViewer::Create(pNoImage, 64, 64, &m_kRenderer);
    EXPECT_TRUE(pC->GetImageSetName().empty());
    // pA and pB used two numbers. The viewer without an Image property has used none, so the next
    // is iFirst + 2.
    EXPECT_EQ(Thalk::Gui::GetNextRTTImageIndex(), iFirst + 2);
    EXPECT_EQ(kAsserts.CountMessage("Cannot find Image Property on Image Window"), 1u);
    EXPECT_FALSE(pNoImage->isVisible());
    // No target: no image, the window hidden, nothing drawn.
    auto pD = GuiCustomViewer::Create(m_pWindow, 0, 64, &m_kRenderer);
    // A width of 0 still gives a viewer, but one without a target. Only a missing renderer gives
    // no viewer at all, as checked further down.
    EXPECT_EQ(pD->GetRenderTarget(), nullptr);
    EXPECT_FALSE(m_pWindow->isVisible());
    pD->SetScene(Scene(WIZARD_LOOK));
    // A colour unlike both ORANGE and black, so that a clear colour set by Render would show. It
    // has to be the same after the call, as there is no target to draw into.
    m_kRenderer.SetBackgroundColor(NiColorA(0.1f, 0.2f, 0.3f, 1.0f));
    pD->Render(ORANGE);
    EXPECT_EQ(m_kRenderer.GetBackgroundColor(), NiColorA(0.1f, 0.2f, 0.3f, 1.0f));
    EXPECT_EQ(GuiCustomViewer::Create(m_pWindow, 8, 8, nullptr), nullptr);
    // The number is filled up to two digits and simply grows beyond that: 7 becomes 07, while 123
    // stays as it is.
    EXPECT_EQ(Thalk::Gui::MakeRTTImageName(7), "RTTScene_07");
    EXPECT_EQ(Thalk::Gui::MakeRTTImageName(123), "RTTScene_123");
}

TEST_F(PreviewPixels, ASlotColourSnapsToItsPaletteAndColoursThatPartOnly)
{
    CGuiCustomScene* pScene = Scene(WIZARD_LOOK);
    // The slot is looked up by name, so the test does not depend on the order in which the slots
    // are loaded.
    int32_t iBody = -1;
    for (int32_t i = 0; i < pScene->GetSlotCount(); ++i)
        if (pScene->GetSlot(i)->m_strName == "Body")
            iBody = i;
    ASSERT_GE(iBody, 0);
    // The body's palette A: (200, 30, 30), (30, 160, 40), (40, 60, 200), (220, 200, 40).
    pScene->SetSlotColorA(iBody, {0.1f, 0.1f, 0.9f, 1.0f}, true);
    // (0.1, 0.1, 0.9) is about (26, 26, 230). The nearest entry is (40, 60, 200), number 2, and
    // packed with red in the high byte it is 0x283cc8.
    EXPECT_EQ(pScene->GetSlotColorIndexA(iBody), 2);
    EXPECT_EQ(Thalk::GuiCustom::PackColor(pScene->GetSlot(iBody)->m_kColorA), 0x283cc8u);
    Show(pScene);
    SaveScreenshot("PreviewBlueBody");
    const Rgba vBlue = Screen();
    pScene->SetSlotColorA(iBody, {0.9f, 0.1f, 0.1f, 1.0f}, true);
    EXPECT_EQ(pScene->GetSlotColorIndexA(iBody), 0);
    Show(pScene);
    SaveScreenshot("PreviewRedBody");
    const Rgba vRed = Screen();
    // Returns a pointer into the picture it is given, so the pictures are kept in named variables
    // and not read straight from Screen().
    auto At = [](const Rgba& v, unsigned int x, unsigned int y) { return v.data() + (size_t(y) * WIDTH + x) * 4; };
    // The body part, on the chest in the middle of the window (its belt,
    // below, has colour B).
    const uint8_t* pBlueBody = At(vBlue, 320, 240);
    const uint8_t* pRedBody = At(vRed, 320, 240);
    // The palette colours differ by 160 or more between red and blue. A margin of 40 leaves room
    // for shading and still tells the two bodies apart.
    EXPECT_GT(pBlueBody[2], pBlueBody[0] + 40);
    EXPECT_GT(pRedBody[0], pRedBody[2] + 40);
    // The staff, in the right hand on the screen's left of the wizard who
    // faces the camera, keeps its grey, and the ground beside it its colour
    // (the robe covers the legs to the ankles). The idle clip moves the
    // staff a little between the two pictures, which may shade it a level
    // apart.
    EXPECT_FALSE(IsColour(vBlue, 272, 200, GROUND[0], GROUND[1], GROUND[2]));
    for (const uint8_t* pStaff : {At(vBlue, 272, 200), At(vRed, 272, 200)})
    {
        // Grey means that the three channels lie close together. A body colour that reached the
        // staff would pull them apart by far more than 8.
        EXPECT_LE(std::max({pStaff[0], pStaff[1], pStaff[2]}) - std::min({pStaff[0], pStaff[1], pStaff[2]}), 8);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(pStaff[c], At(vBlue, 272, 200)[c], 2) << c;
    }
    // All four bytes of a ground pixel beside the hero have to match exactly in both pictures.
    EXPECT_TRUE(std::equal(At(vBlue, 250, 120), At(vBlue, 250, 120) + 4, At(vRed, 250, 120)));
    // A skin colour off the palette is kept as it is.
    pScene->SetSkinColor({0.123f, 0.5f, 0.9f, 1.0f}, false);
    // The last argument of the colour setters decides about snapping. With false the value is
    // stored untouched, even if it matches no palette entry.
    EXPECT_FLOAT_EQ(pScene->GetSkinColor().m_fRed, 0.123f);
}

TEST_F(PreviewPixels, TheWeaponShowsInTheHandAndANumberWithoutFileRemovesIt)
{
    CGuiCustomScene* pScene = Scene(WIZARD_LOOK);
    Show(pScene);
    const std::vector<bool> vbArmed = Silhouette(Screen());
    // The node in the model's hand that the weapon hangs from. Its child count tells whether a
    // weapon is held, without looking at pixels.
    NiNode* pHand = NiDynamicCast<NiNode>(pScene->GetModel()->GetRoot()->GetObjectByName("Weapon"));
    ASSERT_NE(pHand, nullptr);
    EXPECT_EQ(pHand->GetChildCount(), 1u);
    EXPECT_EQ(pHand->GetObjectByName("FX_Weapon"), nullptr);
    ::Test::COutputCapture kOutput;
    // There is no weapon 99. The old weapon is still taken off, so the hand ends up empty and does
    // not keep the staff.
    pScene->SetWeaponItem(99);
    EXPECT_EQ(pHand->GetChildCount(), 0u);
    Show(pScene);
    const std::vector<bool> vbBare = Silhouette(Screen());
    // The staff stood right of the body, above the hand.
    EXPECT_LT(Count(vbBare) + 500, Count(vbArmed));
    // An empty hand is no dead end: a number that has a file fills it again with exactly one
    // child.
    pScene->SetWeaponItem(0);
    EXPECT_EQ(pHand->GetChildCount(), 1u);
}

TEST_F(PreviewPixels, TheHeroPopUpsPortraitShowsTheHeroThumbnail)
{
    CPreviewHost kHost(&m_gui, int(WIDTH), int(HEIGHT), &m_kRenderer);
    // A static pointer to the GUI system that the pop-ups use. It is set before the manager is
    // first asked for and put back to null at the end, as it would otherwise outlive this test's
    // GUI.
    Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = m_gui.GetGuiSystem();
    Thalk::CGuiPopUpManager* pPopUps = Thalk::CGuiPopUpManager::GetInstance();
    // The pop-up is for hero 7. The list built below has to contain that id, or there would be no
    // look to draw in the portrait.
    pPopUps->AddPopUp(Thalk::CGuiPopUp::TYPE_HERO, 7, "Ragnar", "Alice");
    Thalk::GC::EventHeroList kList;
    Thalk::GC::Hero::Hero* pHero = kList.GetData().add_listhero();
    // Must be the id given to AddPopUp.
    pHero->mutable_info()->set_id(7);
    pHero->mutable_info()->set_idclass(1);
    pHero->mutable_info()->set_name("Ragnar");
    pHero->mutable_info()->set_history("");
    pHero->mutable_info()->set_skincolor(0xf0dcbe);
    pHero->mutable_info()->mutable_weapon()->set_id(1);
    pHero->mutable_info()->mutable_weapon()->set_name("01");
    Thalk::GC::Hero::HeroCustom* pHat = pHero->add_listcustom();
    // Category and name together pick the item: number 0 of the Body slot, here in the palette's
    // blue (40, 60, 200).
    pHat->mutable_equipable()->set_category("Body");
    pHat->mutable_equipable()->set_name("0");
    pHat->set_color1(0x283cc8);
    // The list is handed over directly, so the test needs no connection and no server.
    pPopUps->OnHeroListReceived(&kList);
    auto* pPopUp = dynamic_cast<Thalk::CGuiPopUp_Hero*>(pPopUps->GetCurrentPopUp());
    ASSERT_NE(pPopUp, nullptr);
    // The pages' answers come on; the pop-up then writes its windows.
    pPopUp->Refresh();
    ASSERT_NE(pPopUp->GetPortrait(), nullptr);
    // The pop-up's windows are children of the root and not of the Preview layout, hence two steps
    // up from Hero3D.
    CEGUI::Window* pPortrait = m_pWindow->getParent()->getParent()->getChild(Thalk::CGuiPopUp_Hero::PORTRAIT);
    EXPECT_TRUE(pPortrait->isEffectiveVisible());
    EXPECT_EQ(pPortrait->getProperty("Image"), pPopUp->GetPortrait()->GetImageSetName() + "/full_image");
    // The thumbnail: the hero over the white background, its hat blue.
    Rgba vPixels;
    // Reads the portrait's own texture and not the screen, so the counts do not depend on where or
    // how large the GUI draws it.
    ASSERT_TRUE(m_spEngine->ReadTexture(pPopUp->GetPortrait()->GetRenderTarget()->GetRenderTarget()->GetTextureHandle(),
                                        vPixels));
    ASSERT_EQ(vPixels.size(), size_t(256) * 512 * 4);
    size_t uiWhite = 0;
    size_t uiBlue = 0;
    size_t uiOther = 0;
    for (size_t i = 0; i < vPixels.size(); i += 4)
    {
        const int r = vPixels[i];
        const int g = vPixels[i + 1];
        const int b = vPixels[i + 2];
        // Each pixel falls into the first group that fits. Nearly white is ground, clearly blue is
        // the coloured part, for example (40, 60, 200), where 200 is above both 80 and 100. Skin,
        // weapon and shaded parts make up the rest.
        if (r > 250 && g > 250 && b > 250)
            ++uiWhite;
        else if (b > r + 40 && b > g + 40)
            ++uiBlue;
        else
            ++uiOther;
    }
    // The first division by 4 turns bytes into pixels, 131072 of them; the second asks for a
    // quarter, so more than 32768 must be white.
    EXPECT_GT(uiWhite, vPixels.size() / 4 / 4);
    EXPECT_GT(uiBlue, 200u);
    EXPECT_GT(uiOther, 2000u);
    // The portrait has taken one scene from the shared cache and no more.
    EXPECT_EQ(CGuiCustomScene::GetCachedSceneCount(), 1u);
    DrawFrame();
    SaveScreenshot("PreviewHeroPopUp");
    // Both managers are singletons that outlive the test, so they are deleted here while the GUI
    // and the host still exist.
    Thalk::CGuiPopUpManager::DeleteInstance();
    Thalk::MarrakDialBoxManager::DeleteInstance();
    Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = nullptr;
}

TEST(GuiCustomSceneRules, CameraLimitsAndCacheKeys)
{
    // A scene built directly, outside the cache and without renderer or model: the camera's rules
    // need neither.
    CGuiCustomScene kScene;
    kScene.Rotate(0.0f, 100000.0f);
    EXPECT_FLOAT_EQ(kScene.GetPitch(), CGuiCustomScene::MAX_PITCH);
    // The vertical part runs from one limit straight to the other, while 200 units across give a
    // yaw of 200 * -0.005 = -1.
    kScene.Rotate(200.0f, -100000.0f);
    EXPECT_FLOAT_EQ(kScene.GetPitch(), CGuiCustomScene::MIN_PITCH);
    EXPECT_FLOAT_EQ(kScene.GetYaw(), -1.0f);
    kScene.Zoom(1.0f);
    EXPECT_FLOAT_EQ(kScene.GetDistance(), 2.05f);
    kScene.Zoom(1000.0f);
    // Overshooting is cut off and not refused: 1000 steps out stop at 3.5, and 1000 steps in stop
    // at 0.75.
    EXPECT_FLOAT_EQ(kScene.GetDistance(), 3.5f);
    kScene.Zoom(-1000.0f);
    EXPECT_FLOAT_EQ(kScene.GetDistance(), 0.75f);
    // Without a model the look target is the origin; a 0 ms update changes nothing.
    EXPECT_EQ(kScene.GetLookTarget(), NiPoint3::ZERO);
    const int32_t iNoTime = 0;
    kScene.Update(iNoTime);
    EXPECT_EQ(kScene.GetTime(), 0.0f);
    EXPECT_EQ(kScene.GetLookHeight(), 0.0f);

    struct SCase
    {
        const char* szModel;
        const char* szScene;
        const char* szExtra;
        const char* szKey;
    };
    // The key is the model, then Env for a scene other than the thumbnail, then the extra text:
    // Thief, Env and slot3 give ThiefEnvslot3. The scene's path itself does not go into it.
    const SCase aKeys[] = {
        {"Wizard", CGuiCustomScene::CUSTOMISATION_SCENE, "", "WizardEnv"},
        {"Wizard", CGuiCustomScene::THUMBNAIL_SCENE, "", "Wizard"},
        {"Thief", CGuiCustomScene::THUMBNAIL_SCENE, "popup", "Thiefpopup"},
        {"Thief", "Data/Gui/3D/Other.nif", "slot3", "ThiefEnvslot3"},
    };
    for (const SCase& k : aKeys)
        EXPECT_EQ(CGuiCustomScene::MakeCacheKey(k.szModel, k.szScene, k.szExtra), k.szKey);
}

TEST_F(PreviewPixels, TheFrustumFollowsTheWindowAndTheCacheHandsOutOneScenePerKey)
{
    CGuiCustomScene* pScene = Scene(WIZARD_LOOK);
    struct SCase
    {
        float fAspect;
        NiFrustum kFrustum;
    };
    // The longer side of the window spans -1 to 1 and the shorter one shrinks. Aspect 2 gives 1
    // across and 0.5 up, aspect 0.5 the reverse, so the hero is never stretched. Near and far stay
    // at 0.1 and 50.
    for (const SCase& k : {SCase{2.0f, NiFrustum(-1.0f, 1.0f, 0.5f, -0.5f, 0.1f, 50.0f)},
                           SCase{0.5f, NiFrustum(-0.5f, 0.5f, 1.0f, -1.0f, 0.1f, 50.0f)}})
    {
        pScene->SetAspectRatio(k.fAspect);
        const NiFrustum& kGot = pScene->GetCamera()->GetViewFrustum();
        EXPECT_FLOAT_EQ(kGot.m_fLeft, k.kFrustum.m_fLeft) << k.fAspect;
        EXPECT_FLOAT_EQ(kGot.m_fRight, k.kFrustum.m_fRight) << k.fAspect;
        EXPECT_FLOAT_EQ(kGot.m_fTop, k.kFrustum.m_fTop) << k.fAspect;
        EXPECT_FLOAT_EQ(kGot.m_fBottom, k.kFrustum.m_fBottom) << k.fAspect;
        EXPECT_FLOAT_EQ(kGot.m_fFar, 50.0f);
    }
    // The body's upper spine bone is looked at.
    const NiAVObject* pSpine1 = pScene->GetModel()->GetRoot()->GetObjectByName("Bip01 Spine1");
    ASSERT_NE(pSpine1, nullptr);
    EXPECT_NEAR(pScene->GetLookTarget().z, pSpine1->GetWorldTranslate().z, 1e-5f);

    // The look as it stands, to compare with after the texts that cannot be applied.
    const std::string strText = pScene->WriteCustomXml();
    EXPECT_EQ(Scene(WIZARD_LOOK), pScene);
    // The same model and extra text, but the thumbnail scene has no Env in its key, so this is a
    // second entry in the cache.
    EXPECT_NE(CGuiCustomScene::GetScene(&m_kRenderer, "Wizard", WIZARD_LOOK, CGuiCustomScene::THUMBNAIL_SCENE, "test"),
              pScene);
    // A text that does not read leaves the cached scene as it was.
    ::Test::COutputCapture kOutput;
    // The text breaks off inside an element. The caller still gets the cached scene, and its look
    // must not be half changed.
    EXPECT_EQ(Scene("<custom><part name=\"Hat\""), pScene);
    EXPECT_EQ(pScene->WriteCustomXml(), strText);
    // A part name holding a path is no reason to return another scene or none; the caller gets the
    // cached one as before.
    EXPECT_EQ(Scene("<custom><part name=\"../../Thief/Thief_Hood\" index=\"1\"/></custom>"), pScene);
    EXPECT_FALSE(pScene->ApplyCustomXml(std::string(5000, ' ')));
    // A model name with a path loads nothing. What comes back is a scene with a null root, and it
    // still takes a place in the cache.
    EXPECT_EQ(CGuiCustomScene::GetScene(&m_kRenderer, "../Thief", "", CGuiCustomScene::THUMBNAIL_SCENE, "x")->GetRoot(),
              nullptr);

    // Emptying the cache takes the scenes' models off the renderer.
    EXPECT_EQ(CGuiCustomScene::GetCachedSceneCount(), 3u);
    // The renderer holds objects of the cached scenes, so destroying a scene has to take them off
    // it as well.
    EXPECT_FALSE(m_kRenderer.GetObjects().empty());
    // Set just before the scene is destroyed, as that is the moment when the camera is remembered.
    pScene->SetYaw(1.0f);
    // Takes the pointer by reference and sets it to null, so pScene can no longer be used by
    // mistake.
    CGuiCustomScene::DestroyScene(pScene);
    EXPECT_EQ(pScene, nullptr);
    EXPECT_FLOAT_EQ(CGuiCustomScene::RememberedCamera().m_fYaw, 1.0f);
    // A scene under a new key starts with the yaw of the destroyed one, so the player's view is
    // kept when the preview is built anew.
    EXPECT_FLOAT_EQ(Scene(WIZARD_LOOK, "again")->GetYaw(), 1.0f);
    CGuiCustomScene::DestroyAllScenes();
    EXPECT_EQ(CGuiCustomScene::GetCachedSceneCount(), 0u);
    EXPECT_TRUE(m_kRenderer.GetObjects().empty());
}

TEST_F(PreviewPixels, ItemsStepRoundTheirSlotAndAnItemWithoutClassFileTakesTheCommonPart)
{
    // Offline the parts file gives the slots: Body, Head and Hero, the Hero
    // element keeping the body from being counted, so only the body is in use.
    CGuiCustomScene* pScene = Scene("<custom><part name=\"Body\" index=\"0\"/></custom>");
    // GetSlotCount gives only the slots in use. Those behind them can still be read with GetSlot,
    // as the next two checks do.
    ASSERT_EQ(pScene->GetSlotCount(), 1);
    EXPECT_EQ(pScene->GetSlot(1)->m_strName, "Head");
    EXPECT_EQ(pScene->GetSlot(2)->m_strName, "Hero");
    // Points into the scene, so the checks below see each change that StepItem makes without
    // fetching the slot again.
    const Thalk::CGuiCustomSlot* pBody = pScene->GetSlot(0);
    ASSERT_EQ(pBody->m_strName, "Body");
    ASSERT_EQ(pBody->m_vItems.size(), 3u);
    EXPECT_EQ(pBody->m_iSelected, 0);
    NiAVObject* pRoot = pScene->GetModel()->GetRoot();
    ASSERT_NE(pRoot->GetObjectByName("Wizard_Body_0"), nullptr);
    // Backwards from the first item: the last, number 2, which has no file
    // of the class and takes the common folder's body with its palette A.
    ASSERT_TRUE(pScene->StepItem(0, -1, true));
    // Stepping wraps round: 0 - 1 becomes 2, the last of three items.
    EXPECT_EQ(pBody->m_iSelected, 2);
    ASSERT_NE(pRoot->GetObjectByName("Common_Body"), nullptr);
    ASSERT_FALSE(pBody->m_vItems[2].m_vpGeometries.empty());
    // Kept so that its cull flag can be read again after another item has been chosen.
    NiGeometry* pCommon = pBody->m_vItems[2].m_vpGeometries.front();
    EXPECT_FALSE(pCommon->GetAppCulled());
    // The palettes of the slot follow the chosen item. The class's own body had four A colours,
    // the common one has three and no B colours.
    EXPECT_EQ(pBody->m_vPaletteA.size(), 3u);
    EXPECT_TRUE(pBody->m_vPaletteB.empty());
    // The body worn before is hidden and not taken out of the model, so it can come back without
    // being loaded again.
    EXPECT_TRUE(pBody->m_vItems[0].m_vpGeometries.front()->GetAppCulled());
    Show(pScene);
    SaveScreenshot("PreviewCommonBody");
    // Forwards from the last: the first again, merged once and shown again.
    const std::size_t uiGeometries = pBody->m_vItems[0].m_vpGeometries.size();
    ASSERT_TRUE(pScene->StepItem(0, 1, true));
    EXPECT_EQ(pBody->m_iSelected, 0);
    EXPECT_EQ(pBody->m_vItems[0].m_vpGeometries.size(), uiGeometries);
    EXPECT_FALSE(pBody->m_vItems[0].m_vpGeometries.front()->GetAppCulled());
    EXPECT_TRUE(pCommon->GetAppCulled());
    // The slot after the last one in use is refused, and so is item 5 of a slot with three: false
    // comes back instead of a wrapped or clamped choice.
    EXPECT_FALSE(pScene->StepItem(pScene->GetSlotCount(), 1, true));
    EXPECT_FALSE(pScene->SelectItem(0, 5, true));
}

namespace
{
// The game center's data cache as the preview sees it, holding the scripted
// server's customisation catalogue of a class; connected and in the start
// menus as a test says. A test's own category list replaces the cache's.
class CCatalogueHost : public Thalk::CGameCenterCustomHost
{
public:
    // The cache is filled before the host is announced, so that a scene which finds the host also
    // finds the items.
    explicit CCatalogueHost(uint32_t uiClass = 1) : Thalk::CGameCenterCustomHost(nullptr)
    {
        Thalk::DataInfoManager::GetInstance()->AddEquipablesForClass(
            ::Test::CScriptedGameCenterServer::MakeCustomisationCatalogue(uiClass));
        Thalk::SetGuiCustomHost(this);
    }
    ~CCatalogueHost() override
    {
        // The reverse of the constructor: the link goes first, as the host reads from the cache
        // that is destroyed next.
        Thalk::SetGuiCustomHost(nullptr);
        Thalk::DataInfoManager::DestroyInstance();
    }
    bool IsConnected() const override { return m_bConnected; }
    bool IsInStartMenus() const override { return m_bStartMenus; }
    std::vector<CCategory> GetCustoCategories(uint32_t uiClass) const override
    {
        // An empty list means that the test has none of its own, so clearing m_vCategories
        // switches back to the cache.
        return m_vCategories.empty() ? Thalk::CGameCenterCustomHost::GetCustoCategories(uiClass) : m_vCategories;
    }
    static Thalk::DataInfoManager& Cache() { return *Thalk::DataInfoManager::GetInstance(); }

    // Read anew at each call, so a test may change these flags in the middle of its run.
    bool m_bConnected = true;
    bool m_bStartMenus = false;
    std::vector<CCategory> m_vCategories;
};

// Id and class are the same for every item made here; the tests that use it tell items apart by
// category and name.
Thalk::GC::Hero::Equipable Item(const std::string& strCategory, const std::string& strName)
{
    Thalk::GC::Hero::Equipable kItem;
    kItem.set_id(1);
    kItem.set_idclass(1);
    kItem.set_category(strCategory);
    kItem.set_name(strName);
    return kItem;
}
} // namespace

TEST(GuiCustomCatalogue, SlotsFromTheCatalogueCountTheBodyAndNotTheHeroAndRefuseWhatCannotNameAFile)
{
    CCatalogueHost kHost;
    ::Test::COutputCapture kOutput;
    // uiItems is the number of items given to each category, iCount what GetSlotCount must say,
    // and vstrSlots the slot names from index 0, which may include slots that are not counted.
    struct SCase
    {
        const char* szWhat;
        std::vector<std::string> vstrCategories;
        std::size_t uiItems;
        int32_t iCount;
        std::vector<std::string> vstrSlots;
    };
    // Slot 0 is kept for the body: without one it stays nameless and uncounted, so A is slot 1.
    // Hero gets a slot but is not counted. Refused names leave no gap, which is why A follows Body
    // directly in the third case. Of ten categories the first eight are kept.
    const SCase aCases[] = {
        {"body, two others and the hero", {"Body", "A", "B", "Hero"}, 2, 3, {"Body", "A", "B", "Hero"}},
        {"no body", {"A", "B"}, 1, 2, {"", "A", "B"}},
        {"a path and a markup name", {"Body", "../Thief", "A", "[b]"}, 1, 2, {"Body", "A"}},
        {"ten categories",
         {"Body", "A", "B", "C", "D", "E", "F", "G", "H", "I"},
         1,
         8,
         {"Body", "A", "B", "C", "D", "E", "F", "G"}},
        {"a thousand items", {"Body"}, 1000, 1, {"Body"}},
    };
    for (const SCase& k : aCases)
    {
        kHost.m_vCategories.clear();
        for (const std::string& strName : k.vstrCategories)
        {
            kHost.m_vCategories.push_back({strName, {}});
            // Names repeat after 99, so the thousand items have only a hundred different names.
            // Repeats are not merged: 128 items are kept, more than there are names.
            for (std::size_t i = 0; i < k.uiItems; ++i)
                kHost.m_vCategories.back().second.push_back(Item(strName, std::to_string(i % 100)));
        }
        Thalk::CGuiCustomScene kScene;
        kScene.LoadPartsFromCache(1);
        EXPECT_EQ(kScene.GetSlotCount(), k.iCount) << k.szWhat;
        for (std::size_t i = 0; i < k.vstrSlots.size(); ++i)
            EXPECT_EQ(kScene.GetSlot(int32_t(i))->m_strName, k.vstrSlots[i]) << k.szWhat << " " << i;
        const std::size_t uiKept = std::min<std::size_t>(k.uiItems, Thalk::GuiCustom::MAX_SLOT_ITEMS);
        // Without a body the first slot is nameless, so the items are counted in slot 1.
        const Thalk::CGuiCustomSlot* pFirst = kScene.GetSlot(k.vstrSlots[0].empty() ? 1 : 0);
        EXPECT_EQ(pFirst->m_vItems.size(), uiKept) << k.szWhat;
    }
    // The capture has run over all the cases above, and each message belongs to one or another of
    // them.
    EXPECT_TRUE(kOutput.Contains("its name cannot name files"));
    EXPECT_TRUE(kOutput.Contains("More than 8 customisation slots"));
    EXPECT_TRUE(kOutput.Contains("has more than 128 items"));

    // The scripted catalogue through the cache: the hero category never
    // reaches it, the path category and the huge number are refused.
    kHost.m_vCategories.clear();
    Thalk::CGuiCustomScene kScene;
    kScene.LoadPartsFromCache(1);
    ASSERT_EQ(kScene.GetSlotCount(), 2);
    const Thalk::CGuiCustomSlot* pBody = kScene.GetSlot(0);
    const Thalk::CGuiCustomSlot* pHead = kScene.GetSlot(1);
    EXPECT_EQ(pBody->m_strName, "Body");
    EXPECT_EQ(pHead->m_strName, "Head");
    ASSERT_EQ(pHead->m_vItems.size(), 3u);
    EXPECT_TRUE(kOutput.Contains("\"4000000000\" of \"Head\" is no item number"));
    // The refused number leaves no hole: the three items that remain are at positions 0 to 2.
    EXPECT_EQ(pHead->m_vItems[2].m_iNumber, 2);
    EXPECT_TRUE(pHead->m_vItems[0].m_bOffered);
    EXPECT_FALSE(pHead->m_vItems[1].m_bOffered);
    EXPECT_FLOAT_EQ(pHead->m_vItems[1].m_fRealCost, 1.5f);
    EXPECT_EQ(pHead->m_vItems[1].m_uiVirtualCost, 300u);
    // Bodies are owned only when the user bought them; other parts always.
    EXPECT_TRUE(pHead->m_vItems[1].m_bOwned);
    EXPECT_FALSE(pBody->m_vItems[1].m_bOwned);
    // 1101 is the catalogue's id of body 1. Ownership is worked out when the parts are loaded, so
    // the change shows only after LoadPartsFromCache has run again.
    CCatalogueHost::Cache().AddOwnedCustoId(1101);
    kScene.LoadPartsFromCache(1);
    EXPECT_TRUE(pBody->m_vItems[1].m_bOwned);
    EXPECT_EQ(kScene.GetFirstOfferedItem(0), 0);
}

TEST(GuiCustomCatalogue, TheIdleAnimationGroupsWrapAndTheirSequencesAreDrawnFromThem)
{
    Thalk::CGuiCustomScene kScene;
    float fTimer = 0.0f;
    // Returns the sequence to play and writes its length in seconds into fTimer.
    EXPECT_EQ(kScene.ChooseAnimation(0, fTimer), 21u);
    EXPECT_FLOAT_EQ(fTimer, 1.666f);
    // There are 21 groups, 0 to 20. One below the first is group 20, and 21 is group 0 again, so
    // stepping either way never leaves the range.
    EXPECT_EQ(kScene.ChooseAnimation(-1, fTimer), 19u);
    EXPECT_EQ(kScene.GetAnimGroup(), 20);
    EXPECT_FLOAT_EQ(fTimer, 2.5f);
    EXPECT_EQ(kScene.ChooseAnimation(21, fTimer), 21u);
    EXPECT_EQ(kScene.GetAnimGroup(), 0);
    bool abSeen[5] = {};
    // Group 3 holds two sequences and one is drawn at random. With 64 draws it is next to
    // impossible that a working draw misses one of them.
    for (int i = 0; i < 64; ++i)
    {
        const uint32_t uiSequence = kScene.ChooseAnimation(3, fTimer);
        // An ASSERT and not an EXPECT, as the value is the index into abSeen right after it.
        ASSERT_TRUE(uiSequence == 3u || uiSequence == 4u) << uiSequence;
        abSeen[uiSequence] = true;
    }
    EXPECT_TRUE(abSeen[3] && abSeen[4]) << "both hit sequences are drawn";
    EXPECT_FLOAT_EQ(fTimer, 1.0f);
}

TEST_F(PreviewPixels, ConnectedTheCatalogueGivesTheSlotsAndTheDefaultLookItsOfferedItemsAndWeapon)
{
    // Has to exist before the scene is asked for, since the slots are loaded when the scene is
    // made.
    CCatalogueHost kHost;
    ::Test::COutputCapture kOutput;
    // An empty text means no saved look, so each slot starts with an item on offer.
    CGuiCustomScene* pScene = Scene("");
    ASSERT_EQ(pScene->GetSlotCount(), 2);
    const Thalk::CGuiCustomSlot* pBody = pScene->GetSlot(0);
    const Thalk::CGuiCustomSlot* pHead = pScene->GetSlot(1);
    EXPECT_EQ(pBody->m_iSelected, 0);
    EXPECT_EQ(pHead->m_iSelected, 0);
    EXPECT_EQ(pScene->GetWeaponItem(), 0);
    EXPECT_EQ(pScene->GetWeaponIndex(), 0);
    NiAVObject* pRoot = pScene->GetModel()->GetRoot();
    ASSERT_NE(pRoot->GetObjectByName("Wizard_Head_0"), nullptr);
    ASSERT_FALSE(pHead->m_vItems[0].m_vpGeometries.empty());
    NiGeometry* pHeadMesh = pHead->m_vItems[0].m_vpGeometries.front();
    EXPECT_FALSE(pHeadMesh->GetAppCulled());
    // The preview's own idle animation plays.
    ASSERT_NE(pScene->GetModel()->GetActorManager(), nullptr);
    // 21 is the sequence of group 0, the one a new scene starts with.
    EXPECT_EQ(pScene->GetModel()->GetActorManager()->GetTargetAnimation(), 21u);
    Show(pScene);
    SaveScreenshot("PreviewConnected");
    // The head part shows above the body: the Wizard faces the camera, his
    // white beard below his face. The beard alone is counted: the robe's
    // collar beside it takes a random colour of its palette, white among them.
    EXPECT_FALSE(IsColour(Screen(), 320, 166, GROUND[0], GROUND[1], GROUND[2]));
    // Counts light pixels with almost no colour in a box of 14 x 16 = 224 on the beard. A pixel of
    // (200, 195, 185) counts, as its lowest channel is above 150 and the spread is 15.
    const auto Hair = [](const Rgba& vPixels)
    {
        size_t uiHair = 0;
        for (unsigned int y = 200; y < 216; ++y)
            for (unsigned int x = 313; x < 327; ++x)
            {
                const uint8_t* p = vPixels.data() + (size_t(y) * WIDTH + x) * 4;
                const int iLow = std::min({p[0], p[1], p[2]}), iHigh = std::max({p[0], p[1], p[2]});
                uiHair += iLow > 150 && iHigh - iLow < 30 ? 1 : 0;
            }
        return uiHair;
    };
    EXPECT_GT(Hair(Screen()), 120u);
    // His face, not the back of his head: skin between the hair, with a dark
    // eye on each side of the nose.
    const auto Count =
        [](const Rgba& vPixels, unsigned int x0, unsigned int x1, unsigned int y0, unsigned int y1, auto fTest)
    {
        size_t uiCount = 0;
        for (unsigned int y = y0; y < y1; ++y)
            for (unsigned int x = x0; x < x1; ++x)
                uiCount += fTest(vPixels.data() + (size_t(y) * WIDTH + x) * 4) ? 1 : 0;
        return uiCount;
    };
    // Skin is redder than it is green or blue. White hair has nearly equal channels and fails
    // this, so the back of the head would give too few pixels.
    const auto Skin = [](const uint8_t* p) { return p[0] > 120 && p[0] > p[2] + 40 && p[0] > p[1] + 15; };
    const auto Dark = [](const uint8_t* p) { return std::max({p[0], p[1], p[2]}) < 100; };
    const Rgba vFace = Screen();
    EXPECT_GT(Count(vFace, 305, 335, 158, 185, Skin), 150u);
    // Two boxes, one on each side of the nose, with columns 319 and 320 left out between them.
    // Each needs its own dark pixels, so a single dark spot cannot pass for two eyes.
    EXPECT_GT(Count(vFace, 308, 319, 164, 182, Dark), 6u);
    EXPECT_GT(Count(vFace, 321, 332, 164, 182, Dark), 6u);

    // Body 1 hides the head slot (the parts file's rule): the part's pixels
    // go (the robe's own hood covers the head); another body shows it again.
    pScene->SelectPart("Body", 1, {1, 1, 1, 1}, {1, 1, 1, 1}, true);
    // The head is hidden by its cull flag, which is why the same mesh can be shown again after the
    // next body is chosen.
    EXPECT_TRUE(pHeadMesh->GetAppCulled());
    Show(pScene);
    SaveScreenshot("PreviewConnectedHeadHidden");
    EXPECT_EQ(Hair(Screen()), 0u);
    pScene->SelectPart("Body", 2, {1, 1, 1, 1}, {1, 1, 1, 1}, true);
    EXPECT_FALSE(pHeadMesh->GetAppCulled());

    // The timer runs out: a sequence of the group is drawn again.
    const int32_t iLong = 1700;
    pScene->Update(iLong);
    EXPECT_GT(pScene->GetAnimTimer(), 1.6f);
    EXPECT_EQ(pScene->GetModel()->GetActorManager()->GetTargetAnimation(), 21u);
}

TEST_F(PreviewPixels, ConnectedALookIsStoredAsTheCataloguesItemsAndAppliedToAFreshSceneFromTheCache)
{
    CCatalogueHost kHost;
    ::Test::COutputCapture kOutput;
    CGuiCustomScene* pFirst = Scene("", "first");
    // Both colours snap to the palettes. The blue becomes (40, 60, 200), and 0.9 in all channels
    // becomes e6e6e6, which the checks below read back as color1 and color2.
    pFirst->SelectPart("Body", 1, {0.1f, 0.1f, 0.9f, 1.0f}, {0.9f, 0.9f, 0.9f, 1.0f}, true);
    pFirst->SelectPart("Head", 2, {1, 1, 1, 1}, {1, 1, 1, 1}, true);
    pFirst->SetSkinColor({150.0f / 255.0f, 100.0f / 255.0f, 70.0f / 255.0f, 1.0f}, true);
    pFirst->StoreEditedCustoms(1, "");
    // The stored items are keyed by slot index, so 0 is the body and 1 the head.
    const auto& mapEdited = CCatalogueHost::Cache().GetEditedCustoms();
    ASSERT_EQ(mapEdited.size(), 2u);
    // Copied whole from the catalogue; a colour only where the part has its palette.
    const Thalk::GC::Hero::HeroCustom& kBody = mapEdited.at(0);
    EXPECT_EQ(kBody.equipable().id(), 1101u);
    EXPECT_EQ(kBody.equipable().category(), "Body");
    EXPECT_EQ(kBody.equipable().name(), "1");
    EXPECT_EQ(kBody.equipable().virtualcost(), 300u);
    EXPECT_TRUE(kBody.IsInitialized());
    EXPECT_EQ(kBody.color1(), 0x283cc8u);
    EXPECT_EQ(kBody.color2(), 0xe6e6e6u);
    const Thalk::GC::Hero::HeroCustom& kHead = mapEdited.at(1);
    EXPECT_EQ(kHead.equipable().name(), "2");
    // Head 2 has no palettes, so no colour is stored for it although SelectPart was given two.
    EXPECT_FALSE(kHead.has_color1());
    EXPECT_FALSE(kHead.has_color2());
    EXPECT_EQ(CCatalogueHost::Cache().GetEditedWeapon().name(), "00");
    // (150, 100, 70) in hex is 96, 64, 46.
    EXPECT_EQ(CCatalogueHost::Cache().GetEditedSkinColor(), 0x966446u);
    Show(pFirst);
    const Rgba vFirst = Screen();
    const std::string strText = pFirst->WriteCustomXml();
    m_pViewer.reset();
    CGuiCustomScene::DestroyAllScenes();
    CGuiCustomScene::RememberedCamera() = CGuiCustomScene::CRememberedCamera();

    // Connected, a scene asked for with a text takes the working copy.
    CGuiCustomScene* pSecond = Scene("<custom/>", "second");
    // The text asked for is empty of parts, yet the scene shows the edited look: the cache's
    // working copy comes before the text.
    EXPECT_EQ(pSecond->WriteCustomXml(), strText);
    Show(pSecond);
    EXPECT_EQ(Screen(), vFirst);

    // Weapon 7 is looked for as "07": not in the catalogue, the offered one is stored.
    pSecond->SetWeaponItem(7);
    pSecond->StoreEditedCustoms(1, "");
    EXPECT_EQ(CCatalogueHost::Cache().GetEditedWeapon().name(), "00");
    // A weapon name given by the caller comes before the one the scene holds.
    pSecond->StoreEditedCustoms(1, "01");
    EXPECT_EQ(CCatalogueHost::Cache().GetEditedWeapon().name(), "01");
    // A class without offered weapon stores nothing, never an empty weapon.
    pSecond->StoreEditedCustoms(3, "");
    // Class 3 has no weapon in this catalogue, which was filled for class 1 only. The weapon
    // stored before stays as it was.
    EXPECT_EQ(CCatalogueHost::Cache().GetEditedWeapon().name(), "01");
    EXPECT_TRUE(kOutput.Contains("No weapon of class 3 to store"));
}

TEST_F(PreviewPixels, TitlesKeysAndThePanelListOnlyInTheStartMenus)
{
    CCatalogueHost kHost;
    ::Test::COutputCapture kOutput;
    CGuiCustomScene* pScene = Scene("");
    // Starts with three entries on purpose: outside the start menus the list must come back empty,
    // not just without new entries.
    std::vector<Thalk::CItemInfo> vItems(3);
    int32_t iSlot = -1;
    Thalk::GuiCustom::CCustomColour kBodyA, kBodyB, kOtherA;
    EXPECT_EQ(pScene->GetSelectedItemKey(0), "");
    EXPECT_EQ(pScene->GetItemTitle(0), "");
    pScene->BuildCustoItemList(vItems, iSlot, kBodyA, kBodyB, kOtherA);
    EXPECT_TRUE(vItems.empty());

    kHost.m_bStartMenus = true;
    // The key comes from the catalogue, in its own spelling with the number as it stands. Offline,
    // the end of this test shows another form.
    EXPECT_EQ(pScene->GetSelectedItemKey(0), "body_Wizard_0");
    EXPECT_EQ(pScene->GetSelectedItemKey(1), "head_Wizard_0");
    EXPECT_EQ(pScene->GetSelectedItemKey(2), "") << "not in use";
    // An item the texts do not name shows the catalogue's name for it; one
    // they name, its title.
    EXPECT_EQ(pScene->GetItemTitleAt(1, 2), "2");
    {
        ::Test::CLabelGuiHost kTexts(&m_gui, 640, 480);
        // The title is looked up under the item's key with _MinTitle behind it. The text host
        // lives only in this block, so the rest runs without texts.
        kTexts.m_texts["head_Wizard_2_MinTitle"] = "Pointed hat";
        EXPECT_EQ(pScene->GetItemTitleAt(1, 2), "Pointed hat");
        EXPECT_EQ(pScene->GetItemTitleAt(1, 1), "1");
    }
    // Position 3 is one past the last of three items and gives an empty title.
    EXPECT_EQ(pScene->GetItemTitleAt(1, 3), "");
    pScene->BuildCustoItemList(vItems, iSlot, kBodyA, kBodyB, kOtherA);
    // The body is an equipment slot, the head is not; the weapon comes last.
    ASSERT_EQ(vItems.size(), 2u);
    EXPECT_EQ(vItems[0].m_strName, "body_Wizard_0");
    EXPECT_EQ(vItems[0].m_strGroup, "00");
    EXPECT_EQ(vItems[0].m_iPartType, Thalk::ParseItemPartType("Body"));
    EXPECT_EQ(vItems[0].m_iCount, 1);
    EXPECT_EQ(vItems[0].m_iExtraValue, 1);
    EXPECT_EQ(vItems[1].m_strName, "Weapon_Wizard_00");
    EXPECT_EQ(vItems[1].m_iPartType, Thalk::ParseItemPartType("Weapon"));
    EXPECT_TRUE(kBodyA == pScene->GetSlot(0)->m_kColorA);
    EXPECT_EQ(iSlot, -1);

    // Offline the keys follow the naming rule.
    kHost.m_bConnected = false;
    // A new key is needed, as the scene cached under the first one has its slots from the
    // catalogue.
    CGuiCustomScene* pOffline = Scene("", "offline");
    pOffline->StepItem(0, 1, true);
    // Built from the slot's own name, the class and the number in two digits, whereas the
    // catalogue's key has a lower-case name and a bare number.
    EXPECT_EQ(pOffline->GetSelectedItemKey(0), "Body_Wizard_01");
}

namespace
{
// The game-center actor of a test game over TLS to the scripted server in
// its customisation mode, logged in as Alice, the catalogue of the Wizard
// and the heroes in the data cache.
class CCustomisationCenter final : public ::Test::CGameCenterActorTest
{
public:
    // Google Test fixtures are abstract without it. The empty body allows a test to create this
    // one by hand as a helper.
    void TestBody() override {}

    bool LogInAndLoad()
    {
        // The server's mode is set before the actors exist, so the first answers already come from
        // it.
        m_server.ServeCustomisation();
        CreateActors();
        // CreateActors can only report a failure through Google Test, hence HasFatalFailure. The
        // chain stops at the first step that fails, and the login waits until the news has
        // arrived.
        if (HasFatalFailure() || !ConnectAndWait() || !RunUntil([this] { return CountGui("EventGetNews") == 1; }))
            return false;
        Thalk::GC::AccountManagement::LoginRequest login;
        login.set_login("alice");
        login.set_password("secret");
        Thalk::GC::Hero::RequestHeroEquipableForClass equipment;
        equipment.set_idclass(1);
        // Each request waits for its answer before the next goes out: login, catalogue, then
        // heroes.
        return SendAndWait(login, "LoginEvent") && SendAndWait(equipment, "EventEquipableForClass") &&
               SendAndWait(Thalk::GC::Hero::RequestHeroList(), "EventHeroList");
    }
    // Points into the data cache, or is null for an unknown id. It holds only as long as the cache
    // keeps that hero.
    const Thalk::GC::Hero::Hero* FindHero(uint32_t uiId)
    {
        const auto it = Cache().FindHero(uiId);
        return it == Cache().GetHeroes().end() ? nullptr : &it->second;
    }
};
} // namespace

TEST_F(PreviewPixels, OverTlsTheScriptedServersCategoriesArriveInThePreviewAndItsHostileLooksSelectNothing)
{
    ::Test::COutputCapture kOutput;
    // Taken before the game center exists, so its slots come from the parts file. The scene made
    // later has another key, or this one would be handed out again.
    const CGuiCustomScene* pOffline = Scene("", "offline");
    ASSERT_EQ(pOffline->GetSlotCount(), 1) << "offline: the parts file's slots";
    // On the heap so that it can be destroyed inside the test, which then checks what is left
    // behind.
    auto pCenter = std::make_unique<CCustomisationCenter>();
    ASSERT_TRUE(pCenter->LogInAndLoad());
    ASSERT_NE(Thalk::GetGuiCustomHost(), nullptr);
    EXPECT_TRUE(Thalk::GetGuiCustomHost()->IsConnected());

    CGuiCustomScene* pScene = Scene("", "connected");
    ASSERT_EQ(pScene->GetSlotCount(), 2);
    EXPECT_EQ(pScene->GetSlot(0)->m_strName, "Body");
    EXPECT_EQ(pScene->GetSlot(1)->m_strName, "Head");
    ASSERT_EQ(pScene->GetSlot(1)->m_vItems.size(), 3u) << "the huge number is no item";
    EXPECT_EQ(pScene->GetSlot(1)->m_vItems[0].m_strKey, "head_Wizard_0");
    EXPECT_EQ(pScene->GetWeaponIndex(), 0) << "the offered weapon 00";
    NiAVObject* pRoot = pScene->GetModel()->GetRoot();
    ASSERT_NE(pRoot->GetObjectByName("Wizard_Head_0"), nullptr);
    Show(pScene);
    SaveScreenshot("PreviewOverTls");
    // More than 2000 hero pixels, so what arrived over the connection is really drawn and not only
    // listed.
    EXPECT_GT(Count(Silhouette(Screen())), 2000u);

    // The server's edited hero: body 1 in its blue (which hides the head), head 2.
    const Thalk::GC::Hero::Hero* pEdited = pCenter->FindHero(::Test::CScriptedGameCenterServer::EDITED_HERO_ID);
    ASSERT_NE(pEdited, nullptr);
    CGuiCustomScene* pHero = CGuiCustomScene::GetSceneForHero(&m_kRenderer, 0.5f, *pEdited, true,
                                                              CGuiCustomScene::CUSTOMISATION_SCENE, "tls");
    ASSERT_NE(pHero, nullptr);
    // m_iSelected is a position in m_vItems and m_iNumber the item's own number. They need not be
    // equal, as refused items take no position.
    EXPECT_EQ(pHero->GetSlot(0)->m_vItems[static_cast<std::size_t>(pHero->GetSlot(0)->m_iSelected)].m_iNumber, 1);
    EXPECT_EQ(Thalk::GuiCustom::PackColor(pHero->GetSlot(0)->m_kColorA), 0x283cc8u);
    EXPECT_EQ(pHero->GetSlot(1)->m_vItems[static_cast<std::size_t>(pHero->GetSlot(1)->m_iSelected)].m_iNumber, 2);
    const std::string strEdited = pHero->WriteCustomXml();

    // The hostile hero: a path as category, huge numbers and a thousand parts
    // select nothing outside the catalogue's items, and the weapon reads as 0.
    const Thalk::GC::Hero::Hero* pHostile = pCenter->FindHero(::Test::CScriptedGameCenterServer::HOSTILE_LOOK_HERO_ID);
    ASSERT_NE(pHostile, nullptr);
    // All the parts have come through the connection and are in the cache. What is refused is
    // therefore refused by the scene, not lost on the way.
    EXPECT_EQ(pHostile->listcustom_size(), 1002);
    CGuiCustomScene* pSame = CGuiCustomScene::GetSceneForHero(&m_kRenderer, 0.5f, *pHostile, true,
                                                              CGuiCustomScene::CUSTOMISATION_SCENE, "tls");
    // The same key gives the same scene, so this look is laid over the edited hero's and pHero
    // shows the result.
    EXPECT_EQ(pSame, pHero);
    EXPECT_EQ(pHero->GetWeaponItem(), 0);
    EXPECT_EQ(pHero->GetSlot(0)->m_vItems[static_cast<std::size_t>(pHero->GetSlot(0)->m_iSelected)].m_iNumber, 1);
    EXPECT_EQ(pHero->GetModel()->GetRoot()->GetObjectByName("Thief_Head_1"), nullptr);
    const std::string strHostile = pHero->WriteCustomXml();
    EXPECT_EQ(strHostile.find(".."), std::string::npos) << strHostile;
    Thalk::GuiCustom::CCustomLook kLook;
    // The text written afterwards has to be readable again, and with two slots in use it can name
    // two parts at most.
    ASSERT_TRUE(Thalk::GuiCustom::ParseCustomText(strHostile, kLook));
    EXPECT_LE(kLook.m_vParts.size(), 2u);
    // The look did have an effect, so it was not thrown out as a whole; only what matches no
    // catalogue item was left out.
    EXPECT_NE(strHostile, strEdited);
    // Viewer, scenes, actor: each goes before what it depends on. The last check needs the actor
    // gone while the test still runs.
    m_pViewer.reset();
    CGuiCustomScene::DestroyAllScenes();
    pCenter.reset();
    EXPECT_EQ(Thalk::GetGuiCustomHost(), nullptr) << "the actor takes its link away";
}
