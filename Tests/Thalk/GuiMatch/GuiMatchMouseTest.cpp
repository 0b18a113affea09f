// The match HUD under the scripted mouse on the game's GUI: the background
// menu's buttons, the state icons' and team boxes' tool tips, and a layout
// unloaded by one of its own buttons, the replay camera's check boxes.
#include "Sdk/GUI/GuiEventDelivery.h"
#include "Sdk/GUI/GuiWindow.h"
#include "Thalk/Game/Actors/Camera/CameraInputs.h"
#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/ReplayManager/ReplayManager.h"
#include "Thalk/Gui/GameGuiFixture.h"
#include "Thalk/Gui/GuiCardToolTip.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/GuiToolTip.h"
#include "Thalk/Gui/Match/GuiMatch.h"
#include "Thalk/Gui/ScriptedGuiTest.h"

#include <CEGUI/CEGUI.h>
#include <CEGUI/widgets/ToggleButton.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
using Thalk::CGuiMatch;

class GuiMatchMouse : public ::Test::CScriptedGuiTest
{
protected:
    void SetUp() override
    {
        InitScriptedGuiOnScreen();
        if (HasFatalFailure())
            return;
        m_pHud = std::make_unique<CGuiMatch>();
        m_pHud->Init(CGuiMatch::CSettings());
        ASSERT_NE(m_pHud->GetRoot(), nullptr);
    }
    void TearDown() override
    {
        m_pHud.reset();
        ReleaseScriptedGui();
    }

    // Frames of the GUI and of the HUD, as the game's "Gui" step runs them.
    void HudFrames(int iCount)
    {
        for (int i = 0; i < iCount; ++i)
        {
            Frame();
            m_gui.Update(FRAME_MS);
            m_pHud->Update(FRAME_MS);
        }
    }
    void HoverOver(const std::string& strName)
    {
        MouseOnto(strName);
        HudFrames(4 + static_cast<int>(Thalk::CGuiToolTip::SHOW_DELAY_MS) / FRAME_MS);
    }

    std::unique_ptr<CGuiMatch> m_pHud;
};

TEST_F(GuiMatchMouse, TheStatsAndTeamButtonsToggleTheirPanelsUnderTheMouse)
{
    EXPECT_FALSE(Shown("Match/GameStats"));
    EXPECT_TRUE(Shown("Match/TeamBox"));
    const struct
    {
        const char* szButton;
        bool bStats;
        bool bTeams;
    } akClicks[] = {{"Match/BackgroundMenu/StatsButton", true, true},
                    {"Match/BackgroundMenu/TeamButton", true, false},
                    {"Match/BackgroundMenu/StatsButton", false, false},
                    {"Match/BackgroundMenu/TeamButton", false, true}};
    for (const auto& kClick : akClicks)
    {
        ClickOn(kClick.szButton);
        EXPECT_EQ(Shown("Match/GameStats"), kClick.bStats) << kClick.szButton;
        EXPECT_EQ(Cegui("Match/TeamBox")->isVisible(), kClick.bTeams) << kClick.szButton;
    }
    // A press on the button that ends off it is no click.
    MouseOnto("Match/BackgroundMenu/StatsButton");
    Script().MouseButton(Script().GetFrame() + 1, 0, true);
    Frames(2);
    MouseOnto("Match/Vie");
    Script().MouseButton(Script().GetFrame() + 1, 0, false);
    Frames(RECORD_FRAMES);
    EXPECT_FALSE(Shown("Match/GameStats"));
}

// The MENU button opens the in-game menu; once the menu's own button closed
// it, the MENU button opens it again.
TEST_F(GuiMatchMouse, TheMenuButtonOpensTheInGameMenu)
{
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        ClickOn("Match/BackgroundMenu/menuButton");
        HudFrames(2);
        ASSERT_TRUE(m_pHud->IsMenuOpen());
        EXPECT_TRUE(Shown("InGameMenu"));
        ClickOn("InGameMenu/Back/CloseMenu");
        HudFrames(2);
        EXPECT_FALSE(m_pHud->IsMenuOpen());
    }
}

TEST_F(GuiMatchMouse, HoveringAStateIconShowsItsEffectsTitleAndDescription)
{
    for (int i = 1; i <= 3; ++i)
        Cegui(CGuiMatch::STATE_ICON_PREFIX + std::to_string(i))->setVisible(true);
    m_pHud->SetStateIconEffect(0, "Poison");
    m_pHud->SetStateIconEffect(1, "Haste");
    // Out of the row: nothing is written.
    m_pHud->SetStateIconEffect(CGuiMatch::STATE_ICON_COUNT, "Stun");
    EXPECT_EQ(m_pHud->GetStateIconEffect(CGuiMatch::STATE_ICON_COUNT), "");
    Thalk::CGuiHintToolTip* pTip = m_pHud->GetHintToolTip();
    ASSERT_NE(pTip, nullptr);

    HoverOver(std::string(CGuiMatch::STATE_ICON_PREFIX) + "2");
    ASSERT_NE(pTip->GetWindow(), nullptr);
    EXPECT_TRUE(pTip->GetWindow()->isEffectiveVisible()) << "shown once the cursor rested";
    EXPECT_EQ(pTip->GetTarget(), Cegui(std::string(CGuiMatch::STATE_ICON_PREFIX) + "2"));
    EXPECT_EQ(pTip->GetTitle(), "State_Haste_TITLE");
    EXPECT_EQ(pTip->GetText(), "State_Haste_DESC");

    HoverOver(std::string(CGuiMatch::STATE_ICON_PREFIX) + "1");
    EXPECT_EQ(pTip->GetTitle(), "State_Poison_TITLE");
    EXPECT_EQ(pTip->GetTarget(), Cegui(std::string(CGuiMatch::STATE_ICON_PREFIX) + "1"));

    // Off the icons the tool tip goes; over a free slot none comes.
    HoverOver("Match/Vie");
    EXPECT_FALSE(pTip->IsArmed());
    EXPECT_TRUE(pTip->GetWindow() == nullptr || !pTip->GetWindow()->isEffectiveVisible());
    HoverOver(std::string(CGuiMatch::STATE_ICON_PREFIX) + "3");
    EXPECT_FALSE(pTip->IsArmed());
}

TEST_F(GuiMatchMouse, HoveringATeamBoxSpellShowsItsCardAtTheFirstIcon)
{
    // Shown as the buttons show a mate's spells.
    Cegui("Match/TeamBox/Player2")->setVisible(true);
    Cegui("Match/TeamBox/Player2/Sort3")->setVisible(true);
    HoverOver("Match/TeamBox/Player2/Sort3");
    Thalk::CGuiSortToolTip* pCard = m_pHud->GetSpellToolTip();
    ASSERT_NE(pCard, nullptr);
    EXPECT_TRUE(pCard->IsArmed());
    EXPECT_EQ(pCard->GetOwner(), Cegui(CGuiMatch::SPELL_TOOL_TIP_ANCHOR));
    EXPECT_EQ(pCard->GetTarget(), Cegui("Match")) << "the card goes under the HUD's root, not under a small icon";
    HoverOver("Match/Vie");
    EXPECT_FALSE(pCard->IsArmed());
}

// A receiver whose button unloads the layout that holds it.
class CClosingReceiver : public Thalk::CStateGuiEventsReceiver<CClosingReceiver>
{
public:
    bool OnClicked(const CEGUI::EventArgs&)
    {
        ++m_iCalls;
        m_pGui->DestroyLayout(m_strLayout);
        m_bLayoutDuringHandler = m_pGui->GetLayout(m_strLayout) != nullptr;
        if (m_bReopen)
            m_pGui->LoadLayout(m_strLayout, false);
        return true;
    }
    Thalk::CGuiManager* m_pGui = nullptr;
    std::string m_strLayout;
    int m_iCalls = 0;
    bool m_bLayoutDuringHandler = false;
    bool m_bReopen = false;
};

TEST_F(GuiMatchMouse, ALayoutUnloadedByItsOwnButtonGoesAtTheEndOfTheDispatch)
{
    CClosingReceiver kReceiver;
    kReceiver.m_pGui = &m_gui;
    kReceiver.m_strLayout = (m_dir / "Data" / CGuiMatch::MENU_LAYOUT).string();
    ASSERT_NE(m_gui.LoadLayout(kReceiver.m_strLayout, false), nullptr);
    Sdk::CGuiWindow* pButton = kReceiver.GetWindow("InGameMenu/Back/CloseMenu");
    ASSERT_NE(pButton, nullptr);
    kReceiver.Subscribe<&CClosingReceiver::OnClicked>(pButton, "Clicked");
    ClickOn("InGameMenu/Back/CloseMenu");
    EXPECT_EQ(kReceiver.m_iCalls, 1);
    EXPECT_TRUE(kReceiver.m_bLayoutDuringHandler) << "the layout went while its button was delivering";
    EXPECT_EQ(m_gui.GetLayout(kReceiver.m_strLayout), nullptr);
    EXPECT_EQ(Cegui("InGameMenu/Back/CloseMenu"), nullptr);
    EXPECT_FALSE(Sdk::IsDeliveringGuiEvent());
    // The layout loads again and its button works again.
    ASSERT_NE(m_gui.LoadLayout(kReceiver.m_strLayout, false), nullptr);
    kReceiver.UnsubscribeAll();
    kReceiver.Subscribe<&CClosingReceiver::OnClicked>(kReceiver.GetWindow("InGameMenu/Back/CloseMenu"), "Clicked");
    ClickOn("InGameMenu/Back/CloseMenu");
    EXPECT_EQ(kReceiver.m_iCalls, 2);
    EXPECT_EQ(m_gui.GetLayout(kReceiver.m_strLayout), nullptr);
    // A handler that closes the layout and opens it again keeps it open.
    ASSERT_NE(m_gui.LoadLayout(kReceiver.m_strLayout, false), nullptr);
    kReceiver.UnsubscribeAll();
    kReceiver.Subscribe<&CClosingReceiver::OnClicked>(kReceiver.GetWindow("InGameMenu/Back/CloseMenu"), "Clicked");
    kReceiver.m_bReopen = true;
    ClickOn("InGameMenu/Back/CloseMenu");
    EXPECT_EQ(kReceiver.m_iCalls, 3);
    EXPECT_NE(m_gui.GetLayout(kReceiver.m_strLayout), nullptr);
    EXPECT_TRUE(Shown("InGameMenu/Back/CloseMenu"));
    m_gui.DestroyLayout(kReceiver.m_strLayout);
    // Outside a delivery the layout goes at once.
    ASSERT_NE(m_gui.LoadLayout(kReceiver.m_strLayout, false), nullptr);
    m_gui.DestroyLayout(kReceiver.m_strLayout);
    EXPECT_EQ(m_gui.GetLayout(kReceiver.m_strLayout), nullptr);
}
} // namespace

namespace
{
// The replay camera's two check boxes: they turn the camera's hero
// following and free camera on and off, and while a replay plays they show
// the camera's flags whoever changed them.
class GuiReplayCamera : public GuiMatchMouse
{
protected:
    void SetUp() override
    {
        Thalk::CReplayManager::GetInstance().Reset();
        // A replay watched: nothing is recorded.
        Thalk::CReplayManager::GetInstance().SetRecording(false);
        GuiMatchMouse::SetUp();
        if (HasFatalFailure())
            return;
        m_pHud->SetReplayCameraGetter([this] { return m_pCamera.get(); });
        Thalk::CReplayPlayer kPlayer;
        kPlayer.m_iId = 1;
        kPlayer.m_iTeam = 1;
        kPlayer.m_strPlayerName = "Viewed";
        if (m_bPanel)
        {
            ASSERT_TRUE(m_pHud->CreateReplayControl({kPlayer}, 1));
        }
    }
    void TearDown() override
    {
        GuiMatchMouse::TearDown();
        Thalk::CReplayManager::GetInstance().Reset();
    }
    bool Ticked(const char* szBox)
    {
        const auto* pBox = dynamic_cast<const CEGUI::ToggleButton*>(Cegui(szBox));
        EXPECT_NE(pBox, nullptr) << szBox;
        return pBox != nullptr && pBox->isSelected();
    }

    bool m_bPanel = true;
    std::unique_ptr<Thalk::CStateCameraInputs> m_pCamera = std::make_unique<Thalk::CStateCameraInputs>();
};

TEST_F(GuiReplayCamera, TheBoxesTurnTheCamerasFollowingAndFreeCameraAndShowItsFlags)
{
    HudFrames(2);
    EXPECT_FALSE(Ticked("ReplayControl/HeroFollow"));
    EXPECT_FALSE(Ticked("ReplayControl/FreeCam"));
    struct CStep
    {
        const char* m_szBox;
        bool m_bFollow;
        bool m_bFree;
    };
    const CStep akSteps[] = {{"ReplayControl/FreeCam", false, true},
                             {"ReplayControl/HeroFollow", true, true},
                             {"ReplayControl/HeroFollow", false, true},
                             {"ReplayControl/FreeCam", false, false}};
    for (const CStep& kStep : akSteps)
    {
        SCOPED_TRACE(kStep.m_szBox);
        ClickOn(kStep.m_szBox);
        HudFrames(1);
        EXPECT_EQ(m_pCamera->IsFollowingHero(), kStep.m_bFollow);
        EXPECT_EQ(m_pCamera->IsDebug(), kStep.m_bFree);
        EXPECT_EQ(Ticked("ReplayControl/HeroFollow"), kStep.m_bFollow);
        EXPECT_EQ(Ticked("ReplayControl/FreeCam"), kStep.m_bFree);
    }
    // The free camera turned off takes the follow view back on its high-mid preset.
    EXPECT_EQ(m_pCamera->GetPreset(), Thalk::CStateCameraInputs::PRESET_HIGH_MID);

    // The camera's own keys: the boxes follow at the next frame.
    m_pCamera->OnCameraDebug(nullptr);
    m_pCamera->OnCameraFollowHero(nullptr);
    HudFrames(1);
    EXPECT_TRUE(Ticked("ReplayControl/HeroFollow"));
    EXPECT_TRUE(Ticked("ReplayControl/FreeCam"));

    // Recording (a live match): the boxes are left alone.
    Thalk::CReplayManager::GetInstance().SetRecording(true);
    m_pCamera->OnCameraFollowHero(nullptr);
    HudFrames(1);
    EXPECT_TRUE(Ticked("ReplayControl/HeroFollow"));

    // Without a camera state a click changes nothing and breaks nothing.
    Thalk::CReplayManager::GetInstance().SetRecording(false);
    std::unique_ptr<Thalk::CStateCameraInputs> pCamera = std::move(m_pCamera);
    ClickOn("ReplayControl/FreeCam");
    HudFrames(1);
    EXPECT_TRUE(pCamera->IsDebug());
}

// A HUD that never built the replay panel: no box is found, nothing changes.
class GuiReplayCameraWithoutPanel : public GuiReplayCamera
{
protected:
    GuiReplayCameraWithoutPanel() { m_bPanel = false; }
};

TEST_F(GuiReplayCameraWithoutPanel, TheUpdateFindsNoBoxAndChangesNothing)
{
    ASSERT_EQ(GuiData::GetWindow("ReplayControl/HeroFollow"), nullptr);
    m_pCamera->OnCameraFollowHero(nullptr);
    HudFrames(1);
    m_pHud->UpdateReplayCameraChecks();
    EXPECT_TRUE(m_pCamera->IsFollowingHero());
    EXPECT_FALSE(m_pCamera->IsDebug());
}

class GuiMatchStateIconPixels : public ::Test::CGameGuiTest
{
};

// The hint tool tip over a state icon, drawn by the engine's renderer: its
// frame covers pixels that were the scene's background before the hover.
TEST_F(GuiMatchStateIconPixels, TheStateIconsToolTipIsDrawnBesideTheIcon)
{
    if (!InitGl())
        GL_MISSING() << "no GL device";
    Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = m_gui.GetGuiSystem();
    {
        CGuiMatch kHud;
        kHud.Init(CGuiMatch::CSettings());
        CEGUI::Window* pIcon = GuiData::GetWindow(std::string(CGuiMatch::STATE_ICON_PREFIX) + "4");
        ASSERT_NE(pIcon, nullptr);
        pIcon->setVisible(true);
        kHud.SetStateIconEffect(3, "Poison");
        const auto Draw = [&]
        {
            for (int i = 0; i < 30; ++i)
            {
                m_gui.Update(16);
                kHud.Update(16);
            }
            DrawFrame(NiColorA(0.0f, 0.5f, 0.0f, 1.0f));
        };
        Draw();
        CEGUI::WindowEventArgs kArgs(pIcon);
        pIcon->fireEvent(CEGUI::Window::EventMouseEntersSurface, kArgs);
        Draw();
        SaveScreenshot("GuiMatchStateIconToolTip");
        Thalk::CGuiHintToolTip* pTip = kHud.GetHintToolTip();
        ASSERT_NE(pTip->GetFrameWindow(), nullptr);
        ASSERT_TRUE(pTip->GetWindow()->isEffectiveVisible());
        const CEGUI::Rectf kFrame = pTip->GetFrameWindow()->getUnclippedOuterRect().get();
        ASSERT_GT(kFrame.getWidth(), 4.0f);
        ASSERT_GT(kFrame.getHeight(), 4.0f);
        // The frame's middle (the device reads rows from the top).
        const unsigned int uiX = static_cast<unsigned int>(kFrame.left() + kFrame.getWidth() / 2);
        const unsigned int uiY = static_cast<unsigned int>(kFrame.top() + kFrame.getHeight() / 2);
        const Rgba vShown = Pixel(uiX, uiY);
        ASSERT_EQ(vShown.size(), 4u);
        pIcon->fireEvent(CEGUI::Window::EventMouseLeavesSurface, kArgs);
        Draw();
        const Rgba vHidden = Pixel(uiX, uiY);
        ASSERT_EQ(vHidden.size(), 4u);
        EXPECT_NE(vShown, vHidden) << "the tool tip's frame is drawn where the scene showed";
    }
    Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = nullptr;
}
} // namespace
