/*
 * Renders the options screen at 640 by 480 and judges it by the colours read back, so a screen
 * whose state is right but which is drawn wrongly still fails. The fixture creates the engine
 * first, then lets the base fixture build the screen on a GUI renderer bound to it. Draw plays
 * pending frames, renders one picture and saves it as a PNG. The colour and text helpers read the
 * engine's pixels, so they need a new Draw after a change. The test walks the tabs in order and
 * carries its changes along.
 */
#include "OptionsScreenFixture.h"
#include "Thalk/Gui/GameGuiFixture.h"

#include <array>
#include <cstdlib>

namespace
{
using Thalk::CStateGuiStart;

// The options screen drawn by the engine's renderer on a GL context made
// without a display, driven by the scripted mouse (skipped without GL).
class OptionsScreenPixels : public OptionsScreenTest::OptionsScreen
{
protected:
    using Rgba = std::vector<uint8_t>;

    void SetUp() override
    {
        // The two CScopedEnv members are constructed with the fixture, before SetUp runs, so they
        // precede this call. The engine must exist before OptionsScreen::SetUp, because
        // MakeGuiRenderer passes it to Init.
        m_spEngine = NiDX9Renderer::Create(640, 480, NiDX9Renderer::USE_MULTITHREADED, nullptr, nullptr, 0, 0,
                                           NiDX9Renderer::FBFMT_A8R8G8B8, NiDX9Renderer::DSFMT_D24X8);
        if (m_spEngine == nullptr)
            GL_MISSING() << "no OpenGL 3.3 context here: " << NiDX9Renderer::GetLastErrorString();
        OptionsScreen::SetUp();
    }
    std::unique_ptr<Sdk::CGuiRenderer> MakeGuiRenderer() override
    {
        auto pRenderer = std::make_unique<Sdk::CGuiRendererNiCegui>();
        EXPECT_TRUE(pRenderer->Init(m_spEngine));
        return pRenderer;
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown even after a skipped SetUp; the base SetUp has not run then,
        // so there is nothing to undo.
        if (m_spEngine == nullptr)
            return;
        OptionsScreen::TearDown();
    }

    void Draw(const char* szName)
    {
        // These frames also play input scripted for the next frame, so a caller may move the
        // cursor and call Draw straight away.
        GameFrames(20);
        // On opaque black, pixels the GUI leaves uncovered never count as lit in LitPixels.
        m_spEngine->SetBackgroundColor(NiColorA(0.0f, 0.0f, 0.0f, 1.0f));
        ASSERT_TRUE(m_spEngine->BeginFrame());
        m_spEngine->ClearBuffer();
        ASSERT_TRUE(m_gui.Render());
        m_spEngine->EndFrame();
        Rgba vPixels;
        ASSERT_TRUE(m_spEngine->ReadPixels(0, 0, 640, 480, vPixels));
        const char* szFolder = std::getenv("SKARVEL_SCREENSHOT_DIR");
        const std::filesystem::path folder = szFolder != nullptr ? std::filesystem::path(szFolder) : m_dir.Path();
        EXPECT_TRUE(::Test::WriteScreenPng((folder / (std::string(szName) + ".png")).string(), vPixels, 640, 480));
    }
    Rgba Pixel(float fX, float fY)
    {
        Rgba vPixel;
        EXPECT_TRUE(m_spEngine->ReadPixels(static_cast<unsigned int>(fX), static_cast<unsigned int>(fY), 1, 1, vPixel));
        return vPixel;
    }
    void ExpectColour(float fX, float fY, const std::array<int, 3>& kColour, const std::string& strWhat)
    {
        const Rgba vPixel = Pixel(fX, fY);
        // A failed read may leave the vector short, so the size is checked before indexing.
        ASSERT_EQ(vPixel.size(), 4u);
        // Alpha is not compared. The tolerance of 8 still tells the two tab faces apart by red:
        // FACE accepts 82 to 98, FACE_LIT 114 to 130.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(vPixel[i], kColour[i], 8) << strWhat << " channel " << i;
    }
    // Pixels brighter than the rows' background inside a window: its text.
    std::size_t LitPixels(const CEGUI::Window* pWindow)
    {
        const CEGUI::Rectf kRect = pWindow->getUnclippedOuterRect().get();
        Rgba vPixels;
        EXPECT_TRUE(m_spEngine->ReadPixels(
            static_cast<unsigned int>(kRect.left()), static_cast<unsigned int>(kRect.top()),
            static_cast<unsigned int>(kRect.getWidth()), static_cast<unsigned int>(kRect.getHeight()), vPixels));
        std::size_t uiLit = 0;
        // The bytes are summed as int, so they cannot wrap at 255. The limit is 420: FACE_LIT sums
        // to 260 and TICK to 394, so neither counts as text, while white at 765 does.
        for (std::size_t i = 0; i + 3 < vPixels.size(); i += 4)
            uiLit += vPixels[i] + vPixels[i + 1] + vPixels[i + 2] > 3 * 140;
        return uiLit;
    }
    // Where a tab's face shows: just inside its frame and bevel.
    std::pair<float, float> TabFace(int iTab)
    {
        static const char* const s_kTabs[] = {"PreGameOption/Window/ControlBut/button",
                                              "PreGameOption/Window/AudioVideoBut/button",
                                              "PreGameOption/Window/OtherBut/button"};
        const CEGUI::Rectf kRect = Cegui(s_kTabs[iTab])->getUnclippedOuterRect().get();
        return {kRect.left() + 4.0f, kRect.top() + 4.0f};
    }
    void ExpectSelectedTab(int iSelected)
    {
        // The unselected tabs are checked too, so a tab that stays lit after a switch fails.
        for (int i = 0; i < 3; ++i)
        {
            const auto [fX, fY] = TabFace(i);
            ExpectColour(fX, fY, i == iSelected ? FACE_LIT : FACE, "tab " + std::to_string(i));
        }
    }

    static constexpr std::array<int, 3> FACE = {0x5A, 0x3E, 0x28};
    static constexpr std::array<int, 3> FACE_LIT = {0x7A, 0x56, 0x34};
    static constexpr std::array<int, 3> TICK = {0xD0, 0x8A, 0x30};
    NiDX9RendererPtr m_spEngine;
    ::Test::CScopedEnv m_driver{"SDL_VIDEODRIVER", "offscreen"};
    ::Test::CScopedEnv m_device{"SKARVEL_DEVICE", "gl"};
};

// The three tabs as drawn: the chosen one lit, its list shown; the music
// volume dragged by its thumb, a check box ticked by a click.
TEST_F(OptionsScreenPixels, TheThreeTabsShowTheirRowsAndFollowTheMouse)
{
    Draw("OptionsControls");
    ExpectSelectedTab(0);
    EXPECT_GT(LitPixels(RowButton("MoveAction")->getChild("Name")), 10u);
    EXPECT_GT(LitPixels(Cegui("PreGameOption/Valider")), 10u);

    ClickByName("PreGameOption/Window/AudioVideoBut/button");
    Draw("OptionsAudioVideo");
    ExpectSelectedTab(1);
    auto* pMusic = dynamic_cast<CEGUI::Scrollbar*>(InList(CStateGuiStart::AUDIO_VIDEO_LIST, "slidermusique"));
    ASSERT_NE(pMusic, nullptr);
    CEGUI::Window* pThumb = pMusic->getThumb();
    // Copied before the click, to compare with the thumb's place afterwards.
    const CEGUI::Rectf kBefore = pThumb->getUnclippedOuterRect().get();
    EXPECT_GT(LitPixels(InList(CStateGuiStart::AUDIO_VIDEO_LIST, "VolumeMusique")), 10u);
    // A click on the track right of the thumb moves it a page: the group's volume follows.
    Script().CursorTo(Script().GetFrame() + 1, static_cast<int>(kBefore.right() + 30),
                      static_cast<int>(kBefore.top() + kBefore.getHeight() / 2));
    GameFrames(3);
    // Press and release are scheduled in separate frames, each played before the next is queued.
    for (const bool bDown : {true, false})
    {
        Script().MouseButton(Script().GetFrame() + 1, 0, bDown);
        GameFrames(2);
    }
    // The music starts at 0.5, position 450 of 900; one page of 100 brings it to 550, about 0.611.
    EXPECT_NEAR(m_options.m_afVolumes[Thalk::COptionsScreenHost::SOUND_GROUP_MUSIC], 550.0f / 900.0f, 0.01f);
    EXPECT_TRUE(m_pState->IsOptionGroupModified(CStateGuiStart::OPTION_GROUP_AUDIO_VIDEO));
    Draw("OptionsVolumeDragged");
    const CEGUI::Rectf kAfter = pThumb->getUnclippedOuterRect().get();
    EXPECT_GT(kAfter.left(), kBefore.left() + 10.0f);
    // The thumb's face is drawn where it went.
    ExpectColour(kAfter.left() + kAfter.getWidth() / 2, kAfter.top() + kAfter.getHeight() / 2, FACE, "thumb");

    ClickByName("PreGameOption/Window/OtherBut/button");
    // Leaving a tab with unsaved changes opens the yes/no box; it is hidden so that it does not
    // cover the check box.
    Thalk::MarrakDialBoxManager::GetInstance()->HideYesNoDialBox();
    CEGUI::Window* pBox = InList(CStateGuiStart::OTHER_LIST, "CheckStartVideo");
    ASSERT_NE(pBox, nullptr);
    Click(pBox);
    // The pointer away from what is looked at.
    Script().CursorTo(Script().GetFrame() + 1, 630, 470);
    Draw("OptionsOther");
    ExpectSelectedTab(2);
    EXPECT_EQ(m_options.m_mValues["Cinematics/Enable"], "1");
    const CEGUI::Rectf kBox = pBox->getUnclippedOuterRect().get();
    ExpectColour(kBox.left() + kBox.getWidth() / 2, kBox.top() + kBox.getHeight() / 2, TICK, "tick");
    // Its label beside it.
    EXPECT_GT(LitPixels(InList(CStateGuiStart::OTHER_LIST, "StartVideoTitle")), 10u);
}
} // namespace
