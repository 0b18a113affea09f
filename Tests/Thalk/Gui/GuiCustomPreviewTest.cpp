// The hero preview drawn for real: the game renderer on the GL device draws
// a hero scene into the viewer's target, and the GUI shows that target in
// its window.
#include "GameGuiFixture.h"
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

#include <filesystem>

namespace
{
using Thalk::CGuiCustomScene;
using Thalk::Gui::GuiCustomViewer;

const NiColorA ORANGE(220.0f / 255.0f, 69.0f / 255.0f, 8.0f / 255.0f, 0.0f);

// The window's share of the 640 x 480 screen: x 160 to 480, y 48 to 432.
constexpr unsigned int LEFT = 160;
constexpr unsigned int TOP = 48;
constexpr unsigned int RIGHT = 480;
constexpr unsigned int BOTTOM = 432;

const char* const WIZARD_LOOK = "<custom>\n\t<weapon>1</weapon>\n\t<color_g>f0dcbe</color_g>\n"
                                "\t<part name=\"Hat\" index=\"1\" color_r=\"c81e1e\" color_b=\"141414\"/>\n"
                                "</custom>\n";

class PreviewPixels : public ::Test::CGameGuiTest
{
protected:
    void SetUp() override
    {
        if (!InitGl())
            GTEST_SKIP() << "no OpenGL 3.3 context here: " << NiDX9Renderer::GetLastErrorString();
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(SKARVEL_PROJECT_DIR);
        m_kFiles.Init();
        m_kFiles.GetConfig()->SetCurrentDirectory(SKARVEL_PROJECT_DIR);
        m_pTextures = std::make_unique<Gfx::CTexturePixelLoader>(m_kFiles);
        m_kRenderer.SetShaderFolder(std::string(SKARVEL_PROJECT_DIR) + "/Data/3d/Shaders");
        ASSERT_TRUE(m_kRenderer.InitDefaults(&Sdk::CDataTree::GetEmpty()));
        ASSERT_TRUE(m_kRenderer.CreateDeviceObjects(nullptr, m_spEngine));
        ASSERT_TRUE(LoadTestLayout("Preview",
                                   R"(    <Window type="DefaultWindow" name="Preview">
        <Property name="Area" value="{{0,0},{0,0},{1,0},{1,0}}" />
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
        m_pViewer.reset();
        CGuiCustomScene::DestroyAllScenes();
        CGuiCustomScene::RememberedCamera() = CGuiCustomScene::CRememberedCamera();
        if (m_spEngine)
        {
            m_kRenderer.ReleaseDeviceObjects(m_spEngine);
            NiShaderConstants::RemoveAll();
            std::filesystem::current_path(m_previous);
        }
        ::Test::CGameGuiTest::TearDown();
    }

    CGuiCustomScene* Scene(const std::string& strText, const std::string& strKey = "test")
    {
        return CGuiCustomScene::GetScene(&m_kRenderer, "Wizard", strText, CGuiCustomScene::CUSTOMISATION_SCENE, strKey);
    }

    // One frame of the screen: the preview into its target, then the GUI.
    void Show(CGuiCustomScene* pScene, const NiColorA& kBackground = ORANGE)
    {
        if (!m_pViewer)
            m_pViewer = GuiCustomViewer::Create(m_pWindow, int(WIDTH), int(HEIGHT), &m_kRenderer);
        ASSERT_NE(m_pViewer, nullptr);
        m_pViewer->SetScene(pScene);
        const int32_t iStep = 16;
        pScene->Update(iStep);
        m_pViewer->Render(kBackground);
        DrawFrame();
    }

    Rgba Screen()
    {
        Rgba vPixels;
        EXPECT_TRUE(m_spEngine->ReadPixels(0, 0, WIDTH, HEIGHT, vPixels));
        return vPixels;
    }

    static bool IsColour(const Rgba& vPixels, unsigned int uiX, unsigned int uiY, int iRed, int iGreen, int iBlue)
    {
        const uint8_t* p = vPixels.data() + (size_t(uiY) * WIDTH + uiX) * 4;
        return std::abs(p[0] - iRed) <= 3 && std::abs(p[1] - iGreen) <= 3 && std::abs(p[2] - iBlue) <= 3;
    }

    // The window's pixels that are not the background: the hero's.
    static std::vector<bool> Silhouette(const Rgba& vPixels, int iRed = 220, int iGreen = 69, int iBlue = 8)
    {
        std::vector<bool> vbHero;
        for (unsigned int y = TOP + 2; y < BOTTOM - 2; ++y)
            for (unsigned int x = LEFT + 2; x < RIGHT - 2; ++x)
                vbHero.push_back(!IsColour(vPixels, x, y, iRed, iGreen, iBlue));
        return vbHero;
    }
    static size_t Count(const std::vector<bool>& vb) { return size_t(std::count(vb.begin(), vb.end(), true)); }

    Sdk::CFileSystem m_kFiles;
    std::unique_ptr<Gfx::CTexturePixelLoader> m_pTextures;
    Gfx::CRenderer m_kRenderer;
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
    CPreviewHost(Thalk::CGuiManager* pGui, int iWidth, int iHeight, Gfx::CRenderer* pRenderer)
        : ::Test::CScreenGuiGameHost(pGui, iWidth, iHeight), m_pRenderer(pRenderer)
    {
    }
    Gfx::CRenderer* GetPreviewRenderer() const override { return m_pRenderer; }
    bool IsScreenMode() const override { return m_bScreenMode; }
    bool m_bScreenMode = false;

private:
    Gfx::CRenderer* m_pRenderer;
};
} // namespace

TEST_F(PreviewPixels, AWizardIsDrawnInsideTheWindowOverTheBackground)
{
    CGuiCustomScene* pScene = Scene(WIZARD_LOOK);
    ASSERT_NE(pScene->GetRoot(), nullptr);
    ASSERT_NE(pScene->GetCamera(), nullptr);
    NiAVObject* pHat = pScene->GetModel()->GetRoot()->GetObjectByName("Wizard_Hat_1");
    ASSERT_NE(pHat, nullptr);
    EXPECT_FALSE(pHat->GetAppCulled());
    Show(pScene);
    SaveScreenshot("PreviewWizard");
    const Rgba vPixels = Screen();
    const std::vector<bool> vbHero = Silhouette(vPixels);
    // The background fills most of the window, the hero a good part of it.
    EXPECT_GT(Count(vbHero), vbHero.size() / 50);
    EXPECT_LT(Count(vbHero), vbHero.size() / 2);
    EXPECT_TRUE(IsColour(vPixels, LEFT + 4, TOP + 4, 220, 69, 8));
    // Outside the window, the GUI frame's own black.
    EXPECT_TRUE(IsColour(vPixels, LEFT / 2, HEIGHT / 2, 0, 0, 0));
    EXPECT_TRUE(IsColour(vPixels, (RIGHT + WIDTH) / 2, HEIGHT / 2, 0, 0, 0));
    // The renderer's clear colour is black again for the main frame.
    EXPECT_EQ(m_kRenderer.GetBackgroundColor(), NiColorA(0.0f, 0.0f, 0.0f, 1.0f));
}

TEST_F(PreviewPixels, ADragTurnsTheSilhouetteAndTheWheelShrinksIt)
{
    CGuiCustomScene* pScene = Scene(WIZARD_LOOK);
    Show(pScene);
    const std::vector<bool> vbFront = Silhouette(Screen());
    pScene->Rotate(300.0f, 0.0f);
    Show(pScene);
    SaveScreenshot("PreviewTurned");
    const std::vector<bool> vbTurned = Silhouette(Screen());
    size_t uiChanged = 0;
    for (size_t i = 0; i < vbFront.size(); ++i)
        uiChanged += vbFront[i] != vbTurned[i] ? 1 : 0;
    EXPECT_GT(uiChanged, Count(vbFront) / 10);
    EXPECT_NEAR(pScene->GetYaw(), -1.5f, 1e-5f);

    pScene->Zoom(30.0f);
    Show(pScene);
    SaveScreenshot("PreviewZoomedOut");
    EXPECT_FLOAT_EQ(pScene->GetDistance(), CGuiCustomScene::MAX_DISTANCE);
    EXPECT_LT(Count(Silhouette(Screen())), Count(vbTurned) * 3 / 4);
}

TEST_F(PreviewPixels, InScreenModeThePreviewIsClearedGreen)
{
    CPreviewHost kHost(&m_gui, int(WIDTH), int(HEIGHT), &m_kRenderer);
    kHost.m_bScreenMode = true;
    Show(Scene(WIZARD_LOOK));
    const Rgba vPixels = Screen();
    EXPECT_TRUE(IsColour(vPixels, LEFT + 4, TOP + 4, 0, 179, 0));
    EXPECT_GT(Count(Silhouette(vPixels, 0, 179, 0)), 0u);
}

TEST_F(PreviewPixels, ALookWrittenAndAppliedToAFreshSceneGivesTheSameTextAndPixels)
{
    CGuiCustomScene* pFirst = Scene(WIZARD_LOOK, "first");
    const std::string strText = pFirst->WriteCustomXml();
    EXPECT_NE(strText.find("<weapon>1</weapon>"), std::string::npos) << strText;
    EXPECT_NE(strText.find("name=\"Hat\" index=\"1\" color_r=\"c81e1e\" color_b=\"141414\""), std::string::npos)
        << strText;
    Show(pFirst);
    const Rgba vFirst = Screen();
    m_pViewer.reset();
    CGuiCustomScene::DestroyAllScenes();
    CGuiCustomScene::RememberedCamera() = CGuiCustomScene::CRememberedCamera();

    CGuiCustomScene* pSecond = Scene(strText, "second");
    EXPECT_EQ(pSecond->WriteCustomXml(), strText);
    EXPECT_EQ(pSecond->GetTime(), 0.0f);
    Show(pSecond);
    EXPECT_EQ(Screen(), vFirst);
}

TEST_F(PreviewPixels, ImageNamesAreNeverReusedAndAViewerWithoutImageHidesItsWindow)
{
    const int iFirst = Thalk::Gui::GetNextRTTImageIndex();
    auto pA = GuiCustomViewer::Create(m_pWindow, 64, 64, &m_kRenderer);
    EXPECT_EQ(pA->GetImageSetName(), Thalk::Gui::MakeRTTImageName(iFirst));
    EXPECT_EQ(m_pWindow->getProperty("Image"), Thalk::Gui::MakeRTTImageName(iFirst) + "/full_image");
    EXPECT_TRUE(m_pWindow->isVisible());
    pA.reset();
    EXPECT_EQ(m_pWindow->getProperty("Image"), "");
    auto pB = GuiCustomViewer::Create(m_pWindow, 64, 64, &m_kRenderer);
    EXPECT_EQ(pB->GetImageSetName(), Thalk::Gui::MakeRTTImageName(iFirst + 1));
    pB.reset();

    ::Test::CAssertCapture kAsserts;
    CEGUI::Window* pNoImage = m_pWindow->getParent()->getChild("NoImage");
    auto pC = GuiCustomViewer::Create(pNoImage, 64, 64, &m_kRenderer);
    EXPECT_TRUE(pC->GetImageSetName().empty());
    EXPECT_EQ(Thalk::Gui::GetNextRTTImageIndex(), iFirst + 2);
    EXPECT_EQ(kAsserts.CountMessage("Cannot find Image Property on Image Window"), 1u);
    EXPECT_FALSE(pNoImage->isVisible());
    // No target: no image, the window hidden, nothing drawn.
    auto pD = GuiCustomViewer::Create(m_pWindow, 0, 64, &m_kRenderer);
    EXPECT_EQ(pD->GetRenderTarget(), nullptr);
    EXPECT_FALSE(m_pWindow->isVisible());
    pD->SetScene(Scene(WIZARD_LOOK));
    m_kRenderer.SetBackgroundColor(NiColorA(0.1f, 0.2f, 0.3f, 1.0f));
    pD->Render(ORANGE);
    EXPECT_EQ(m_kRenderer.GetBackgroundColor(), NiColorA(0.1f, 0.2f, 0.3f, 1.0f));
    EXPECT_EQ(GuiCustomViewer::Create(m_pWindow, 8, 8, nullptr), nullptr);
    EXPECT_EQ(Thalk::Gui::MakeRTTImageName(7), "RTTScene_07");
    EXPECT_EQ(Thalk::Gui::MakeRTTImageName(123), "RTTScene_123");
}

TEST_F(PreviewPixels, ASlotColourSnapsToItsPaletteAndColoursThatPartOnly)
{
    CGuiCustomScene* pScene = Scene(WIZARD_LOOK);
    int32_t iHat = -1;
    for (int32_t i = 0; i < pScene->GetSlotCount(); ++i)
        if (pScene->GetSlot(i)->m_strName == "Hat")
            iHat = i;
    ASSERT_GE(iHat, 0);
    // The hat's palette A: (200, 30, 30), (30, 160, 40), (40, 60, 200), (220, 200, 40).
    pScene->SetSlotColorA(iHat, {0.1f, 0.1f, 0.9f, 1.0f}, true);
    EXPECT_EQ(pScene->GetSlotColorIndexA(iHat), 2);
    EXPECT_EQ(Thalk::GuiCustom::PackColor(pScene->GetSlot(iHat)->m_kColorA), 0x283cc8u);
    Show(pScene);
    SaveScreenshot("PreviewBlueHat");
    const Rgba vBlue = Screen();
    pScene->SetSlotColorA(iHat, {0.9f, 0.1f, 0.1f, 1.0f}, true);
    EXPECT_EQ(pScene->GetSlotColorIndexA(iHat), 0);
    Show(pScene);
    SaveScreenshot("PreviewRedHat");
    const Rgba vRed = Screen();
    auto At = [](const Rgba& v, unsigned int x, unsigned int y) { return v.data() + (size_t(y) * WIDTH + x) * 4; };
    // The hat, above the body in the middle of the window.
    const uint8_t* pBlueHat = At(vBlue, 320, 150);
    const uint8_t* pRedHat = At(vRed, 320, 150);
    EXPECT_GT(pBlueHat[2], pBlueHat[0] + 40);
    EXPECT_GT(pRedHat[0], pRedHat[2] + 40);
    // The body and the weapon keep their colours.
    EXPECT_TRUE(std::equal(At(vBlue, 320, 350), At(vBlue, 320, 350) + 4, At(vRed, 320, 350)));
    EXPECT_TRUE(std::equal(At(vBlue, 383, 120), At(vBlue, 383, 120) + 4, At(vRed, 383, 120)));
    // A skin colour off the palette is kept as it is.
    pScene->SetSkinColor({0.123f, 0.5f, 0.9f, 1.0f}, false);
    EXPECT_FLOAT_EQ(pScene->GetSkinColor().m_fRed, 0.123f);
}

TEST_F(PreviewPixels, TheWeaponShowsInTheHandAndANumberWithoutFileRemovesIt)
{
    CGuiCustomScene* pScene = Scene(WIZARD_LOOK);
    Show(pScene);
    const std::vector<bool> vbArmed = Silhouette(Screen());
    NiNode* pHand = NiDynamicCast<NiNode>(pScene->GetModel()->GetRoot()->GetObjectByName("Weapon"));
    ASSERT_NE(pHand, nullptr);
    EXPECT_EQ(pHand->GetChildCount(), 1u);
    EXPECT_EQ(pHand->GetObjectByName("FX_Weapon"), nullptr);
    ::Test::COutputCapture kOutput;
    pScene->SetWeaponItem(99);
    EXPECT_EQ(pHand->GetChildCount(), 0u);
    Show(pScene);
    const std::vector<bool> vbBare = Silhouette(Screen());
    // The staff stood right of the body, above the hand.
    EXPECT_LT(Count(vbBare) + 500, Count(vbArmed));
    pScene->SetWeaponItem(0);
    EXPECT_EQ(pHand->GetChildCount(), 1u);
}

TEST_F(PreviewPixels, TheHeroPopUpsPortraitShowsTheHeroThumbnail)
{
    CPreviewHost kHost(&m_gui, int(WIDTH), int(HEIGHT), &m_kRenderer);
    Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = m_gui.GetGuiSystem();
    Thalk::CGuiPopUpManager* pPopUps = Thalk::CGuiPopUpManager::GetInstance();
    pPopUps->AddPopUp(Thalk::CGuiPopUp::TYPE_HERO, 7, "Ragnar", "Alice");
    Thalk::GC::EventHeroList kList;
    Thalk::GC::Hero::Hero* pHero = kList.GetData().add_listhero();
    pHero->mutable_info()->set_id(7);
    pHero->mutable_info()->set_idclass(1);
    pHero->mutable_info()->set_name("Ragnar");
    pHero->mutable_info()->set_history("");
    pHero->mutable_info()->set_skincolor(0xf0dcbe);
    pHero->mutable_info()->mutable_weapon()->set_id(1);
    pHero->mutable_info()->mutable_weapon()->set_name("01");
    Thalk::GC::Hero::HeroCustom* pHat = pHero->add_listcustom();
    pHat->mutable_equipable()->set_category("Hat");
    pHat->mutable_equipable()->set_name("1");
    pHat->set_color1(0x283cc8);
    pPopUps->OnHeroListReceived(&kList);
    auto* pPopUp = dynamic_cast<Thalk::CGuiPopUp_Hero*>(pPopUps->GetCurrentPopUp());
    ASSERT_NE(pPopUp, nullptr);
    // The pages' answers come on; the pop-up then writes its windows.
    pPopUp->Refresh();
    ASSERT_NE(pPopUp->GetPortrait(), nullptr);
    CEGUI::Window* pPortrait = m_pWindow->getParent()->getParent()->getChild(Thalk::CGuiPopUp_Hero::PORTRAIT);
    EXPECT_TRUE(pPortrait->isEffectiveVisible());
    EXPECT_EQ(pPortrait->getProperty("Image"), pPopUp->GetPortrait()->GetImageSetName() + "/full_image");
    // The thumbnail: the hero over the white background, its hat blue.
    Rgba vPixels;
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
        if (r > 250 && g > 250 && b > 250)
            ++uiWhite;
        else if (b > r + 40 && b > g + 40)
            ++uiBlue;
        else
            ++uiOther;
    }
    EXPECT_GT(uiWhite, vPixels.size() / 4 / 4);
    EXPECT_GT(uiBlue, 200u);
    EXPECT_GT(uiOther, 2000u);
    EXPECT_EQ(CGuiCustomScene::GetCachedSceneCount(), 1u);
    DrawFrame();
    SaveScreenshot("PreviewHeroPopUp");
    Thalk::CGuiPopUpManager::DeleteInstance();
    Thalk::MarrakDialBoxManager::DeleteInstance();
    Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = nullptr;
}

TEST(GuiCustomSceneRules, CameraLimitsAndCacheKeys)
{
    CGuiCustomScene kScene;
    kScene.Rotate(0.0f, 100000.0f);
    EXPECT_FLOAT_EQ(kScene.GetPitch(), CGuiCustomScene::MAX_PITCH);
    kScene.Rotate(200.0f, -100000.0f);
    EXPECT_FLOAT_EQ(kScene.GetPitch(), CGuiCustomScene::MIN_PITCH);
    EXPECT_FLOAT_EQ(kScene.GetYaw(), -1.0f);
    kScene.Zoom(1.0f);
    EXPECT_FLOAT_EQ(kScene.GetDistance(), 2.05f);
    kScene.Zoom(1000.0f);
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
    // The body's spine bone is looked at 0.3 above it.
    EXPECT_NEAR(pScene->GetLookTarget().z,
                pScene->GetModel()->GetRoot()->GetObjectByName("Bip01 Spine")->GetWorldTranslate().z + 0.3f, 1e-5f);

    const std::string strText = pScene->WriteCustomXml();
    EXPECT_EQ(Scene(WIZARD_LOOK), pScene);
    EXPECT_NE(CGuiCustomScene::GetScene(&m_kRenderer, "Wizard", WIZARD_LOOK, CGuiCustomScene::THUMBNAIL_SCENE, "test"),
              pScene);
    // A text that does not read leaves the cached scene as it was.
    ::Test::COutputCapture kOutput;
    EXPECT_EQ(Scene("<custom><part name=\"Hat\""), pScene);
    EXPECT_EQ(pScene->WriteCustomXml(), strText);
    EXPECT_EQ(Scene("<custom><part name=\"../../Thief/Thief_Hood\" index=\"1\"/></custom>"), pScene);
    EXPECT_FALSE(pScene->ApplyCustomXml(std::string(5000, ' ')));
    EXPECT_EQ(CGuiCustomScene::GetScene(&m_kRenderer, "../Thief", "", CGuiCustomScene::THUMBNAIL_SCENE, "x")->GetRoot(),
              nullptr);

    // Emptying the cache takes the scenes' models off the renderer.
    EXPECT_EQ(CGuiCustomScene::GetCachedSceneCount(), 3u);
    EXPECT_FALSE(m_kRenderer.GetObjects().empty());
    pScene->SetYaw(1.0f);
    CGuiCustomScene::DestroyScene(pScene);
    EXPECT_EQ(pScene, nullptr);
    EXPECT_FLOAT_EQ(CGuiCustomScene::RememberedCamera().m_fYaw, 1.0f);
    EXPECT_FLOAT_EQ(Scene(WIZARD_LOOK, "again")->GetYaw(), 1.0f);
    CGuiCustomScene::DestroyAllScenes();
    EXPECT_EQ(CGuiCustomScene::GetCachedSceneCount(), 0u);
    EXPECT_TRUE(m_kRenderer.GetObjects().empty());
}

TEST_F(PreviewPixels, ItemsStepRoundTheirSlotAndAHatHidesTheCollar)
{
    CGuiCustomScene* pScene =
        Scene("<custom><part name=\"Hat\" index=\"0\"/><part name=\"Collar\" index=\"1\"/></custom>");
    int32_t iHat = -1;
    int32_t iCollar = -1;
    for (int32_t i = 0; i < pScene->GetSlotCount(); ++i)
    {
        if (pScene->GetSlot(i)->m_strName == "Hat")
            iHat = i;
        if (pScene->GetSlot(i)->m_strName == "Collar")
            iCollar = i;
    }
    ASSERT_GE(iHat, 0);
    ASSERT_GE(iCollar, 0);
    const Thalk::CGuiCustomSlot* pHat = pScene->GetSlot(iHat);
    const Thalk::CGuiCustomSlot* pCollar = pScene->GetSlot(iCollar);
    ASSERT_EQ(pHat->m_vItems.size(), 2u);
    EXPECT_EQ(pHat->m_iSelected, 0);
    auto CollarCulled = [&]
    {
        const auto& vpGeometries = pCollar->m_vItems[static_cast<std::size_t>(pCollar->m_iSelected)].m_vpGeometries;
        EXPECT_FALSE(vpGeometries.empty());
        return !vpGeometries.empty() && vpGeometries.front()->GetAppCulled();
    };
    EXPECT_FALSE(CollarCulled());
    // Backwards from the first item: the last; it hides the collar.
    ASSERT_TRUE(pScene->StepItem(iHat, -1, true));
    EXPECT_EQ(pHat->m_iSelected, 1);
    EXPECT_TRUE(CollarCulled());
    EXPECT_FALSE(pHat->m_vItems[1].m_vpGeometries.front()->GetAppCulled());
    EXPECT_TRUE(pHat->m_vItems[0].m_vpGeometries.front()->GetAppCulled());
    // Forwards from the last: the first again, merged once and shown again.
    const std::size_t uiGeometries = pHat->m_vItems[0].m_vpGeometries.size();
    ASSERT_TRUE(pScene->StepItem(iHat, 1, true));
    EXPECT_EQ(pHat->m_iSelected, 0);
    EXPECT_EQ(pHat->m_vItems[0].m_vpGeometries.size(), uiGeometries);
    EXPECT_FALSE(CollarCulled());
    EXPECT_FALSE(pScene->StepItem(pScene->GetSlotCount(), 1, true));
    EXPECT_FALSE(pScene->SelectItem(iHat, 5, true));
}
