// The start menus drawn by the engine's renderer on a GL context without a
// display (skipped where there is none), read back by pixels; each frame is
// also written as a PNG file (SKARVEL_SCREENSHOT_DIR, else the test's folder).
#include "StartMenuFixture.h"

#include "Platform/Gamebryo/NiDX9Renderer.h"
#include "Sdk/Data/Image.h"
#include "Sdk/NiCegui/GuiRendererNiCegui.h"
#include "Support/ScopedEnv.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Actors/GameCenter/GameCenterEvents.h"
#include "Thalk/Net/NetEvents.h"

#include <array>
#include <cstdlib>

namespace
{
using Thalk::CStateGuiStart;
namespace GC = Thalk::GC;

constexpr unsigned int WIDTH = 640;
constexpr unsigned int HEIGHT = 480;

// The video driver is chosen before the fixture's input devices start SDL.
class CGlEnvironment
{
protected:
    ::Test::CScopedEnv m_driver{"SDL_VIDEODRIVER", "offscreen"};
    ::Test::CScopedEnv m_device{"SKARVEL_DEVICE", "gl"};
};

class StartMenuPixels : private CGlEnvironment, public StartMenuTest::CStartMenuTest
{
protected:
    std::unique_ptr<Sdk::CGuiRenderer> MakeGuiRenderer() override
    {
        m_spEngine = NiDX9Renderer::Create(WIDTH, HEIGHT, NiDX9Renderer::USE_MULTITHREADED, nullptr, nullptr, 0, 0,
                                           NiDX9Renderer::FBFMT_A8R8G8B8, NiDX9Renderer::DSFMT_D24X8);
        auto pRenderer = std::make_unique<Sdk::CGuiRendererNiCegui>();
        if (m_spEngine == nullptr || !pRenderer->Init(m_spEngine))
            return CStartMenuTest::MakeGuiRenderer();
        m_bDrawn = true;
        return pRenderer;
    }

    // A few frames (the layouts fade in), then one drawn and read back, also
    // written as a PNG file.
    std::vector<std::uint8_t> Draw(const std::string& strName)
    {
        GameFrames(20);
        m_spEngine->SetBackgroundColor(NiColorA(0.0f, 0.0f, 0.0f, 1.0f));
        EXPECT_TRUE(m_spEngine->BeginFrame());
        m_spEngine->ClearBuffer();
        EXPECT_TRUE(m_gui.Render());
        m_spEngine->EndFrame();
        std::vector<std::uint8_t> vPixels;
        EXPECT_TRUE(m_spEngine->ReadPixels(0, 0, WIDTH, HEIGHT, vPixels));
        const char* szFolder = std::getenv("SKARVEL_SCREENSHOT_DIR");
        const std::filesystem::path folder = szFolder ? std::filesystem::path(szFolder) : m_dir.Path();
        std::vector<std::uint8_t> vFlipped(vPixels.size());
        const std::size_t uiRow = std::size_t(WIDTH) * 4;
        for (unsigned int y = 0; y < HEIGHT && vPixels.size() == uiRow * HEIGHT; ++y)
            std::copy_n(vPixels.data() + y * uiRow, uiRow, vFlipped.data() + (HEIGHT - 1 - y) * uiRow);
        const std::filesystem::path file = folder / (strName + ".png");
        std::filesystem::remove(file);
        Sdk::CImage kImage;
        EXPECT_TRUE(kImage.Init() && kImage.Create(WIDTH, HEIGHT, Sdk::CImage::FORMAT_RGBA) &&
                    kImage.SetPixels(vFlipped.data(), Sdk::CImage::FORMAT_RGBA) &&
                    kImage.Save(Sdk::CPath(file.string())));
        return vPixels;
    }

    // Pixels that pass the test inside a rectangle given in shares of the
    // screen (rows from the top).
    template <class Test>
    static std::size_t CountIf(const std::vector<std::uint8_t>& vPixels, float fLeft, float fTop, float fRight,
                               float fBottom, Test test)
    {
        std::size_t uiCount = 0;
        for (auto y = unsigned(fTop * HEIGHT); y < unsigned(fBottom * HEIGHT) && y < HEIGHT; ++y)
            for (auto x = unsigned(fLeft * WIDTH); x < unsigned(fRight * WIDTH) && x < WIDTH; ++x)
            {
                const std::uint8_t* pPixel = &vPixels[(std::size_t(y) * WIDTH + x) * 4];
                uiCount += test(int(pPixel[0]), int(pPixel[1]), int(pPixel[2])) ? 1 : 0;
            }
        return uiCount;
    }

    // Green text pixels (green well above red and blue, as 22845E and its
    // blends with a dark ground) inside a rectangle.
    static std::size_t CountGreen(const std::vector<std::uint8_t>& vPixels, float fLeft, float fTop, float fRight,
                                  float fBottom)
    {
        return CountIf(vPixels, fLeft, fTop, fRight, fBottom,
                       [](int r, int g, int b) { return g - r > 30 && g - b > 15; });
    }

    // Pixels within a few steps of the colour inside a rectangle.
    static std::size_t Count(const std::vector<std::uint8_t>& vPixels, float fLeft, float fTop, float fRight,
                             float fBottom, std::array<int, 3> kColour)
    {
        return CountIf(vPixels, fLeft, fTop, fRight, fBottom,
                       [&](int r, int g, int b) {
                           return std::abs(r - kColour[0]) <= 12 && std::abs(g - kColour[1]) <= 12 &&
                                  std::abs(b - kColour[2]) <= 12;
                       });
    }

    NiDX9RendererPtr m_spEngine;
    bool m_bDrawn = false;
};

constexpr std::array<int, 3> LIT_TAB = {230, 170, 60};
constexpr std::array<int, 3> DARK_TAB = {70, 55, 40};

// The login screen: the box and the button drawn where the layout puts them,
// no tab of the top menu. Logged in, the home screen: its tab lit, the
// others dark.
TEST_F(StartMenuPixels, LoginShowsNoTabsAndHomeLightsItsTab)
{
    if (!m_bDrawn)
        GTEST_SKIP() << "no GL context without a display here";
    Start();
    const auto vLogin = Draw("StartMenuLogin");
    const std::size_t uiBox = Count(vLogin, 0.6f, 0.3f, 0.95f, 0.7f, {0, 0, 0});
    EXPECT_LT(uiBox, std::size_t(0.35 * 0.4 * WIDTH * HEIGHT) / 2) << "the login box is drawn";
    // The personal tab stays in the login form; the others are hidden.
    EXPECT_EQ(Count(vLogin, 0.078f, 0.0f, 0.8f, 0.06f, LIT_TAB) + Count(vLogin, 0.078f, 0.0f, 0.8f, 0.06f, DARK_TAB),
              0u);
    GC::LoginEvent kLogin;
    kLogin.GetData().set_name("Alice");
    Deliver(kLogin);
    GC::EventOwnedList kOwned;
    Deliver(kOwned);
    ASSERT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::HOME);
    const auto vHome = Draw("StartMenuHome");
    EXPECT_GT(Count(vHome, 0.078f, 0.0f, 0.142f, 0.06f, LIT_TAB), 150u);
    EXPECT_EQ(Count(vHome, 0.146f, 0.0f, 0.8f, 0.06f, LIT_TAB), 0u);
    EXPECT_GT(Count(vHome, 0.146f, 0.0f, 0.8f, 0.06f, DARK_TAB), 600u);
}

// The loading screen: the own name in 22845E green in the first slot of
// team 1, no green text elsewhere in either team.
TEST_F(StartMenuPixels, TheLoadingScreenColoursTheOwnNameOnly)
{
    if (!m_bDrawn)
        GTEST_SKIP() << "no GL context without a display here";
    Start();
    GC::LoginEvent kLogin;
    kLogin.GetData().set_name("Alice");
    Deliver(kLogin);
    m_pState->SetLoadingTeams({{"Alice", "T", "Merlin", false}, {"Bob", "T", "Robin", false}, {"Eve", "T", "X", false}},
                              {{"Carol", "T", "Hook", false}, {"Dan", "T", "Axe", false}});
    Thalk::CStateMsgGuiGotoLoadingGame kGo;
    Deliver(kGo);
    ASSERT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::LOAD);
    const auto vLoading = Draw("StartMenuLoading");
    // Team 1's border spans 0.03..0.33 across and 0.1..0.7 down; P1 is its first fifth.
    EXPECT_GT(CountGreen(vLoading, 0.03f, 0.1f, 0.33f, 0.16f), 10u);
    EXPECT_EQ(CountGreen(vLoading, 0.03f, 0.16f, 0.33f, 0.7f), 0u);
    EXPECT_EQ(CountGreen(vLoading, 0.67f, 0.1f, 0.97f, 0.7f), 0u);
}
} // namespace

namespace
{
// The pictures of kinds 0 (60, 120, 220) and 3 (120, 60, 160) by their hue:
// the panel draws them dimmed.
bool IsNewsBlue(int r, int g, int b)
{
    return b - r > 40 && b - g > 20;
}
bool IsNewsPurple(int r, int g, int b)
{
    return r - g > 20 && b - g > 30;
}

// The news list on the login screen: each kind's picture drawn inside the
// news panel, a news of kind 4 without one, nothing of them elsewhere.
TEST_F(StartMenuPixels, TheNewsListDrawsEachKindsPictureInItsPanel)
{
    if (!m_bDrawn)
        GTEST_SKIP() << "no GL context without a display here";
    Thalk::DataInfoManager::GetInstance()->ClearNews();
    Thalk::DataInfoManager::GetInstance()->AddNews({"Patch notes", "01/12/2026", "Fixes.", 0});
    Thalk::DataInfoManager::GetInstance()->AddNews({"No picture", "02/12/2026", "A wide body.", 4});
    Thalk::DataInfoManager::GetInstance()->AddNews({"New heroes", "03/12/2026", "Two more.", 3});
    Start();
    const auto vLogin = Draw("StartMenuNews");
    Thalk::DataInfoManager::DestroyInstance();
    // The panel spans 0.05..0.55 across and 0.12..0.82 down.
    EXPECT_GT(CountIf(vLogin, 0.05f, 0.12f, 0.55f, 0.82f, IsNewsBlue), 300u);
    EXPECT_GT(CountIf(vLogin, 0.05f, 0.12f, 0.55f, 0.82f, IsNewsPurple), 300u);
    EXPECT_EQ(CountIf(vLogin, 0.55f, 0.0f, 1.0f, 1.0f, IsNewsBlue), 0u);
    EXPECT_EQ(CountIf(vLogin, 0.55f, 0.0f, 1.0f, 1.0f, IsNewsPurple), 0u);
}
} // namespace

namespace
{
constexpr std::array<int, 3> PARCHMENT_TEXT = {232, 216, 176};

// The create-hero screen: the class's description in its panel, the
// strengths and the schools' texts in theirs, each in the parchment text
// colour; the panels between them stay clear of it.
TEST_F(StartMenuPixels, TheCreateHeroScreenDrawsTheClassTextsInTheirPanels)
{
    if (!m_bDrawn)
        GTEST_SKIP() << "no GL context without a display here";
    Start();
    ASSERT_TRUE(m_pState->GotoCreateHero(CEGUI::EventArgs()));
    GameFrames(120);
    const auto vScreen = Draw("CreateHero");
    // "Fond" spans 0.02..0.34 across and 0.12..0.88 down; its text from 0.33 down.
    EXPECT_GT(Count(vScreen, 0.04f, 0.33f, 0.32f, 0.83f, PARCHMENT_TEXT), 40u);
    // "HeroInfo" spans 0.66..0.98 and 0.12..0.52.
    EXPECT_GT(Count(vScreen, 0.66f, 0.12f, 0.98f, 0.52f, PARCHMENT_TEXT), 40u);
    // "HeroSchool" spans 0.36..0.98 and 0.56..0.88; its texts at the left.
    EXPECT_GT(Count(vScreen, 0.36f, 0.6f, 0.64f, 0.88f, PARCHMENT_TEXT), 40u);
    // Between the class panel and the strengths: the 3D hero's place, no text.
    EXPECT_EQ(Count(vScreen, 0.36f, 0.14f, 0.64f, 0.5f, PARCHMENT_TEXT), 0u);
}
} // namespace
