/*
 * Drives the GUI actor through the scripted mouse and keyboard and checks what arrives at CEGUI,
 * the sound manager and the host. The sound tests load a small layout through the actor, then
 * compare the names that the recording sound manager lists as created, played and released.
 * Subscription counts are compared before and after loading, because a layout must give back on
 * unloading what it took. The tests at the end use the base fixture directly: one pushes and pops
 * a state around physics steps, the other feeds labels through the host's text map.
 */
#include "GuiActorFixture.h"
#include "RecordingSound.h"

#include "Sdk/App/SoundManager.h"
#include "Thalk/Game/Actors/Gui/ActorGuiInputs.h"

#include <CEGUI/widgets/PushButton.h>
#include <CEGUI/widgets/RadioButton.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
using GuiActorTest::CGuiActorTest;
using GuiActorTest::CRecordingSound;

// Relative to the configured data directory, which is why SetUp writes the file below Data in the
// temporary folder.
constexpr const char* SOUND_LAYOUT = "Gui/Tests/Sounds.layout";

// A screen with a button that clicks "Tick" in the top left quarter and two
// radio buttons of one group that play "Radio" when selected.
const char* const SOUND_LAYOUT_TEXT = R"(<?xml version="1.0" ?>
<GUILayout version="4">
    <Window type="ThalkLook/StaticImage" name="Sounds">
        <Property name="Area" value="{{0,0},{0,0},{1,0},{1,0}}" />
        <Window type="ThalkLook/Button" name="Tick">
            <Property name="Area" value="{{0,0},{0,0},{0.5,0},{0.5,0}}" />
            <Property name="ClickSound" value="Tick" />
        </Window>
        <Window type="ThalkLook/Button" name="Silent">
            <Property name="Area" value="{{0.5,0},{0,0},{1,0},{0.5,0}}" />
            <Property name="ClickSound" value="Missing" />
        </Window>
        <Window type="ThalkLook/RadioButton" name="A">
            <Property name="Area" value="{{0,0},{0.6,0},{0.3,0},{0.7,0}}" />
            <Property name="RadioStateChangedSound" value="Radio" />
            <Property name="GroupID" value="1" />
        </Window>
        <Window type="ThalkLook/RadioButton" name="B">
            <Property name="Area" value="{{0.5,0},{0.6,0},{0.8,0},{0.7,0}}" />
            <Property name="RadioStateChangedSound" value="Radio" />
            <Property name="GroupID" value="1" />
        </Window>
    </Window>
</GUILayout>
)";

class GuiInputsTest : public CGuiActorTest
{
protected:
    void SetUp() override
    {
        // Set before the base SetUp, which ends by starting the GUI actor: the host must already
        // have a sound manager to hand out by then.
        m_host.m_pSoundManager = &m_sound;
        CGuiActorTest::SetUp();
        // Comes after the base SetUp, which copies the project's GUI data into this folder. The
        // temporary stream closes at the end of its statement, so the layout is complete on disk
        // before a test loads it.
        std::filesystem::create_directories(m_dir / "Data/Gui/Tests");
        std::ofstream(m_dir / "Data/Gui/Tests/Sounds.layout") << SOUND_LAYOUT_TEXT;
    }

    // Each event is scheduled for the next frame, since GameFrame advances the script first. The
    // cursor gets three frames to arrive before the button goes down, so the press lands on the
    // window under the new position. On the 640 by 480 screen, (100, 100) is inside Tick and (400,
    // 100) inside Silent, which starts at x 320.
    void ClickAt(int iX, int iY)
    {
        Script().CursorTo(Script().GetFrame() + 1, iX, iY);
        GameFrames(3);
        for (const bool bDown : {true, false})
        {
            Script().MouseButton(Script().GetFrame() + 1, 0, bDown);
            GameFrames(12);
        }
    }

    // The window must exist: the result of Window is dereferenced unchecked, so load the layout
    // first.
    CEGUI::Window* Cegui(const std::string& strName) const { return Window(strName)->GetCeguiWindow(); }

    // Destroyed before the base fixture's members, but TearDown has released the GUI actor by
    // then, so tickets go back while this object still lives.
    CRecordingSound m_sound;
};

TEST_F(GuiInputsTest, AClickThroughTheGuiContextPlaysTheButtonsSoundOnce)
{
    ASSERT_TRUE(m_pGui->LoadLayout(SOUND_LAYOUT, false));
    int iClicks = 0;
    // Counts clicks apart from sounds, so a failure tells whether the click or only its sound was
    // lost.
    Cegui("Sounds/Tick")
        ->subscribeEvent(CEGUI::PushButton::EventClicked,
                         [&](const CEGUI::EventArgs&)
                         {
                             ++iClicks;
                             return true;
                         });
    ClickAt(100, 100);
    EXPECT_EQ(iClicks, 1);
    EXPECT_EQ(m_sound.m_vstrPlayed, std::vector<std::string>{"Tick"});
    // Without the "Gui" context the mouse buttons never reach CEGUI.
    m_host.DeactivateInputContext("Gui");
    // The host now reports the context inactive, so GameFrame skips m_guiContext.Update. The
    // devices still run, yet both counts stay at 1.
    ClickAt(100, 100);
    EXPECT_EQ(iClicks, 1);
    EXPECT_EQ(m_sound.m_vstrPlayed.size(), 1u);
}

TEST_F(GuiInputsTest, ASoundWithoutATicketIsAskedForOnceAndStaysSilent)
{
    ASSERT_TRUE(m_pGui->LoadLayout(SOUND_LAYOUT, false));
    ClickAt(400, 100);
    ClickAt(400, 100);
    // Two clicks give one attempt: the failure is remembered. Tick and Radio are not listed, so
    // sounds are created at first use and not when the layout loads.
    EXPECT_EQ(m_sound.m_vstrCreated, std::vector<std::string>{"Missing"});
    EXPECT_TRUE(m_sound.m_vstrPlayed.empty());
    ClickAt(100, 100);
    ClickAt(100, 100);
    // The second click on Tick reuses its ticket: one creation, two plays.
    EXPECT_EQ(m_sound.m_vstrCreated, (std::vector<std::string>{"Missing", "Tick"}));
    EXPECT_EQ(m_sound.m_vstrPlayed, (std::vector<std::string>{"Tick", "Tick"}));
    // The GUI actor's release gives the tickets back.
    StopGuiActor();
    // Missing never got a ticket, so there is none to release for it.
    EXPECT_EQ(m_sound.m_vstrReleased, std::vector<std::string>{"Tick"});
}

TEST_F(GuiInputsTest, OnlyTheRadioButtonThatBecomesSelectedPlays)
{
    ASSERT_TRUE(m_pGui->LoadLayout(SOUND_LAYOUT, false));
    static_cast<CEGUI::RadioButton*>(Cegui("Sounds/A"))->setSelected(true);
    EXPECT_EQ(m_sound.m_vstrPlayed, std::vector<std::string>{"Radio"});
    // Selecting B deselects A: one sound, B's.
    static_cast<CEGUI::RadioButton*>(Cegui("Sounds/B"))->setSelected(true);
    EXPECT_EQ(m_sound.m_vstrPlayed, (std::vector<std::string>{"Radio", "Radio"}));
    // Deselecting directly leaves the group with no selection and adds no sound, so the count
    // stays at 2.
    static_cast<CEGUI::RadioButton*>(Cegui("Sounds/B"))->setSelected(false);
    EXPECT_EQ(m_sound.m_vstrPlayed.size(), 2u);
}

TEST_F(GuiInputsTest, UnloadingDropsEverySoundSubscriptionAndReloadingShowsTheSameWindows)
{
    Thalk::CActorGuiInputs* pInputs = m_pGui->GetGuiInputs();
    const size_t uiBefore = pInputs->GetSubscriptionCount();
    ASSERT_TRUE(m_pGui->LoadLayout(SOUND_LAYOUT, false));
    CEGUI::Window* pTick = Cegui("Sounds/Tick");
    const size_t uiLoaded = pInputs->GetSubscriptionCount();
    // The layout adds 24 subscriptions, written as six for each of the four buttons; the
    // StaticImage root adds none.
    EXPECT_EQ(uiLoaded - uiBefore, 4u * 6u);
    // Registered again: twice the subscriptions, all of them go on unloading.
    m_pGui->RegisterWindowInputs(Window("Sounds/Tick"));
    EXPECT_TRUE(m_pGui->RegisterWindow("Sounds/Tick"));
    EXPECT_FALSE(m_pGui->RegisterWindow("Sounds/Nothing"));
    m_pGui->UnloadLayout(SOUND_LAYOUT, false);
    // The roll-over subscription is not a layout's: it stays.
    EXPECT_EQ(pInputs->GetSubscriptionCount(), uiBefore + 1);
    EXPECT_FALSE(Window("Sounds")->IsVisible());
    ASSERT_TRUE(m_pGui->LoadLayout(SOUND_LAYOUT, false));
    // The same CEGUI pointer comes back because unloading only hid the windows.
    EXPECT_EQ(Cegui("Sounds/Tick"), pTick);
    EXPECT_TRUE(Window("Sounds")->IsVisible());
    // With n subscriptions at the start, loading gives n + 24, unloading n + 1 and reloading n +
    // 25. A higher count here would mean that the earlier registrations survived the unloading.
    EXPECT_EQ(pInputs->GetSubscriptionCount(), uiLoaded + 1);
    // A layout never loaded unloads as nothing.
    m_pGui->UnloadLayout("Gui/Tests/None.layout", true);
    EXPECT_TRUE(m_pGui->IsSoundEnabled());
    EXPECT_FALSE(m_pGui->LoadLayout("Gui/Tests/None.layout", true));
}

TEST_F(GuiInputsTest, TheGuiRenderingKeyFlipsTheRenderersSwitch)
{
    // The scan codes of left Alt and W, the pair bound to ToggleGuiRendering. Both stay down for
    // two frames, yet the switch must flip once.
    PressKeys({0x38, 0x11});
    EXPECT_EQ(m_host.m_iGuiRenderingToggles, 1);
}
} // namespace

namespace
{
TEST_F(CGuiActorTest, TheMatchPlayStateHasItsOwnReceiverWhileItRuns)
{
    auto* pState = new Thalk::CStateGuiMatchPlay();
    m_pGui->PushState(pState, 0);
    // The pushed state is looked at only after a physics step, and the same holds for the popping
    // below.
    m_game.PhysicStep(50);
    ASSERT_EQ(m_pGui->GetState(), pState);
    ASSERT_NE(pState->GetEventsReceiver(), nullptr);
    EXPECT_EQ(pState->GetEventsReceiver()->GetState(), pState);
    EXPECT_EQ(pState->GetEventsReceiver()->GetSubscriptionCount(), 0u);
    EXPECT_TRUE(pState->Update(20));
    m_pGui->PopAllStates();
    m_game.PhysicStep(50);
    EXPECT_EQ(m_pGui->GetState(), nullptr);
}
} // namespace

namespace
{
TEST_F(CGuiActorTest, AWindowsTextIsALabelOfTheLocalisedTexts)
{
    m_host.m_mTexts["OK"] = "D'accord \xC3\xA9t\xC3\xA9";
    CEGUI::Window* pSubmit = Window(Thalk::CActorGui::CONSOLE_SUBMIT)->GetCeguiWindow();
    struct CCase
    {
        const char* szText;
        const char* szShown;
    };
    // A label found in the host's map is replaced by its text; one that GetLocalizedText does not
    // find stays on the window as it is.
    const CCase aCases[] = {{"OK", "D'accord \xC3\xA9t\xC3\xA9"}, {"UNKNOWN_LABEL", "UNKNOWN_LABEL"}, {"", ""}};
    for (const CCase& kCase : aCases)
    {
        pSubmit->setText(kCase.szText);
        m_pGui->LocalizeWindowText(Window(Thalk::CActorGui::CONSOLE_SUBMIT));
        EXPECT_EQ(TextOf(Thalk::CActorGui::CONSOLE_SUBMIT), kCase.szShown) << kCase.szText;
    }
    // A null window is accepted; there is nothing to compare, the call only has to return.
    m_pGui->LocalizeWindowText(nullptr);
}
} // namespace
