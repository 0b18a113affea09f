/*
 * Runs the in-game console of the GUI actor through its fixture: key presses, typed text and
 * direct calls go in; the edit box, the output lines, the window title and the host's context
 * switches are read back. Toggling flips the console state at once, while the window follows over
 * later frames, so visibility checks run GameFrames first. Output is kept while the console is
 * open, and submitted lines go into a separate history that the arrow keys walk. Tests that need
 * an empty console restart the actor.
 */
#include "GuiActorFixture.h"

#include "Thalk/Game/Actors/Gui/ActorGuiInputs.h"

#include <string>
#include <vector>

namespace
{
using GuiActorTest::CGuiActorTest;
using Thalk::CActorGui;

// DirectInput key codes, the numbers that PressKeys and OnConsoleKeyDown take; DIK_RETURN is 28
// and DIK_UP 200 in decimal.
constexpr int DIK_LMENU = 0x38;
constexpr int DIK_F1 = 0x3B;
constexpr int DIK_RETURN = 0x1C;
constexpr int DIK_UP = 0xC8;
constexpr int DIK_DOWN = 0xD0;

class ConsoleTest : public CGuiActorTest
{
protected:
    // The 40 frames of 20 ms give the window 800 ms to appear; the title test counts on this
    // number.
    void OpenConsole()
    {
        m_pGui->ToggleConsole();
        ASSERT_TRUE(m_pGui->IsConsoleShown());
        GameFrames(40);
    }

    // The output window's text; CEGUI's multi-line box always ends its text with a line feed.
    std::string History() const
    {
        // One line feed is taken off and no more, so that empty lines printed last still show in
        // the result.
        std::string strText = TextOf(CActorGui::CONSOLE_HISTORY);
        if (!strText.empty() && strText.back() == '\n')
            strText.pop_back();
        return strText;
    }

    std::vector<std::string> Output() const
    {
        const auto& lLines = m_pGui->GetConsoleOutput()->GetLines();
        return std::vector<std::string>(lLines.begin(), lLines.end());
    }
};

TEST_F(ConsoleTest, StartsClosedAndHiddenWithTheGuiContextOn)
{
    ASSERT_NE(Window(CActorGui::CONSOLE_WINDOW), nullptr);
    EXPECT_FALSE(Window(CActorGui::CONSOLE_WINDOW)->IsVisible());
    EXPECT_FALSE(m_pGui->IsConsoleToggled());
    EXPECT_TRUE(m_host.IsActive("Gui"));
    EXPECT_TRUE(m_pGui->IsSoundEnabled());
    GameFrames(40);
    EXPECT_FALSE(Window(CActorGui::CONSOLE_WINDOW)->IsVisible());
}

TEST_F(ConsoleTest, OpensOnItsBindingAndATypedLineRunsAndShowsDone)
{
    PressKeys({DIK_LMENU, DIK_F1});
    ASSERT_TRUE(m_pGui->IsConsoleToggled());
    GameFrames(40);
    EXPECT_TRUE(Window(CActorGui::CONSOLE_WINDOW)->IsVisible());
    Type("print(1)");
    EXPECT_EQ(TextOf(CActorGui::CONSOLE_EDITBOX), "print(1)");
    PressKeys({DIK_RETURN});
    EXPECT_EQ(History(), "print(1)\nDone.");
    EXPECT_EQ(TextOf(CActorGui::CONSOLE_EDITBOX), "");
    // A line the script host refuses prints its status and stays in the history.
    Type("print(");
    PressKeys({DIK_RETURN});
    const std::vector<std::string> vOutput = Output();
    ASSERT_EQ(vOutput.size(), 4u);
    EXPECT_EQ(vOutput[2], "print(");
    EXPECT_EQ(vOutput[3], m_script.GetLastError());
    EXPECT_NE(vOutput[3], "Done.");
    // The refused line counts too: the history holds what was submitted, not what ran.
    EXPECT_EQ(m_pGui->GetCommandHistory().GetSize(), 2u);
    // The binding again closes it.
    PressKeys({DIK_LMENU, DIK_F1});
    EXPECT_FALSE(m_pGui->IsConsoleToggled());
    GameFrames(60);
    EXPECT_FALSE(Window(CActorGui::CONSOLE_WINDOW)->IsVisible());
}

TEST_F(ConsoleTest, OpeningSwitchesOffTheGameContextsAndClosingOnAgain)
{
    struct CCase
    {
        int iLaunchMode;
        std::vector<std::string> vOpen;
        std::vector<std::string> vClose;
    };
    // The strings are the host's log: minus for a context switched off, plus for one switched on,
    // in call order. Mode 2 adds two switches, and CameraMatchDefault comes a second time, so the
    // list is compared with its repeat.
    const CCase aCases[] = {
        {-1,
         {"-CameraMatchDefault", "-MarrakKey", "-CameraFree"},
         {"+CameraMatchDefault", "+MarrakKey", "+CameraFree"}},
        {0, {"-CameraMatchDefault", "-MarrakKey", "-CameraFree"}, {"+CameraMatchDefault", "+MarrakKey", "+CameraFree"}},
        {2,
         {"-CameraMatchDefault", "-MarrakKey", "-CameraFree", "-CameraMatchDefault", "-ReplayWatching"},
         {"+CameraMatchDefault", "+MarrakKey", "+CameraFree", "+CameraMatchDefault", "+ReplayWatching"}},
    };
    for (const CCase& kCase : aCases)
    {
        m_host.m_iLaunchMode = kCase.iLaunchMode;
        m_host.m_vstrSwitches.clear();
        m_pGui->ToggleConsole();
        EXPECT_EQ(m_host.m_vstrSwitches, kCase.vOpen) << kCase.iLaunchMode;
        m_host.m_vstrSwitches.clear();
        m_pGui->ToggleConsole();
        EXPECT_EQ(m_host.m_vstrSwitches, kCase.vClose) << kCase.iLaunchMode;
    }
}

TEST_F(ConsoleTest, PrintedTextSplitsIntoLinesAndKeepsTheLastSixteen)
{
    struct CCase
    {
        const char* szName;
        std::vector<std::string> vPrints;
        std::vector<std::string> vLines;
    };
    std::vector<std::string> vThirty;
    std::vector<std::string> vLastSixteen;
    for (int i = 0; i < 30; ++i)
    {
        vThirty.push_back("line " + std::to_string(i));
        if (i >= 14)
            vLastSixteen.push_back(vThirty.back());
    }
    // A feed ends a line and does not start one: a, feed, feed, b, feed gives three lines, not
    // four. Text left without a feed is a line too, and an empty print adds none.
    const CCase aCases[] = {
        {"feeds", {"a\n\nb\n"}, {"a", "", "b"}}, {"no final feed", {"a\nb"}, {"a", "b"}}, {"empty", {""}, {}},
        {"only a feed", {"\n"}, {""}},           {"thirty lines", vThirty, vLastSixteen},
    };
    OpenConsole();
    for (const CCase& kCase : aCases)
    {
        // A new actor starts with no output; a closed console would drop the prints, so it is
        // opened again.
        StopGuiActor();
        StartGuiActor();
        OpenConsole();
        for (const std::string& strText : kCase.vPrints)
            m_pGui->Print(strText);
        EXPECT_EQ(Output(), kCase.vLines) << kCase.szName;
        std::string strShown;
        for (size_t ui = 0; ui < kCase.vLines.size(); ++ui)
            strShown += (ui ? "\n" : "") + kCase.vLines[ui];
        EXPECT_EQ(History(), strShown) << kCase.szName;
    }
}

TEST_F(ConsoleTest, NothingPrintedWhileClosedIsKept)
{
    // Dropped, not held back until the console opens.
    m_pGui->Print("lost");
    OpenConsole();
    m_pGui->Print("kept");
    EXPECT_EQ(Output(), std::vector<std::string>{"kept"});
    // Printed text from outside is shown as it is, never read as markup.
    m_pGui->Print("#color#FF0000FF[b]x");
    EXPECT_EQ(History(), "kept\n#color#FF0000FF[b]x");
}

TEST_F(ConsoleTest, HistoryKeysWalkTheSubmittedLines)
{
    struct CCase
    {
        int iSubmissions;
        std::vector<int> vKeys;
        std::string strEditbox;
    };
    // Lines "l0=0" .. "lN-1=N-1", oldest first; the cursor starts at 0 after each submission.
    const CCase aCases[] = {
        {3, {DIK_UP}, "l2=2"},
        {3, {DIK_UP, DIK_UP}, "l1=1"},
        {3, {DIK_UP, DIK_UP, DIK_UP}, "l0=0"},
        {3, {DIK_UP, DIK_UP, DIK_UP, DIK_UP}, "l2=2"},
        {3, {DIK_DOWN}, "l1=1"},
        {3, {DIK_DOWN, DIK_DOWN}, "l2=2"},
        {3, {DIK_DOWN, DIK_DOWN, DIK_DOWN}, "l0=0"},
        {3, {DIK_UP, DIK_DOWN}, "l0=0"},
        {1, {DIK_UP}, "l0=0"},
        {1, {DIK_DOWN}, "l0=0"},
        {0, {DIK_UP}, ""},
        {25, {DIK_UP}, "l24=24"},
        {25, {DIK_DOWN}, "l6=6"},
    };
    // Up steps the cursor back and Down forward, both wrapping. With 3 lines Up goes from 0 to 2,
    // which is l2. Of 25 lines the last 20 stay, so index 0 is l5: Down gives l6 and Up gives
    // index 19, l24.
    for (const CCase& kCase : aCases)
    {
        StopGuiActor();
        StartGuiActor();
        OpenConsole();
        // The console's windows outlive the actor: the last case's text goes.
        Window(CActorGui::CONSOLE_EDITBOX)->GetCeguiWindow()->setText("");
        for (int i = 0; i < kCase.iSubmissions; ++i)
            m_pGui->ExecuteConsoleLine("l" + std::to_string(i) + "=" + std::to_string(i));
        for (const int iKey : kCase.vKeys)
            PressKeys({iKey});
        EXPECT_EQ(TextOf(CActorGui::CONSOLE_EDITBOX), kCase.strEditbox)
            << kCase.iSubmissions << " lines, " << kCase.vKeys.size() << " keys";
        EXPECT_EQ(m_pGui->GetCommandHistory().GetSize(), std::min(kCase.iSubmissions, 20));
    }
}

TEST_F(ConsoleTest, WithTheConsoleOffItsKeysAndButtonDoNothing)
{
    // Enters the history even with the console closed, so Up would have x = 1 to show and Return
    // would add a second line if the keys worked.
    m_pGui->ExecuteConsoleLine("x = 1");
    Window(CActorGui::CONSOLE_EDITBOX)->GetCeguiWindow()->setText("y = 2");
    // Return, then Up: both report the key as taken, though nothing happens.
    EXPECT_TRUE(m_pGui->OnConsoleKeyDown(28));
    EXPECT_TRUE(m_pGui->OnConsoleKeyDown(200));
    m_pGui->OnConsoleSubmitClicked();
    EXPECT_EQ(m_pGui->GetCommandHistory().GetSize(), 1u);
    EXPECT_EQ(TextOf(CActorGui::CONSOLE_EDITBOX), "y = 2");
    // Open, other keys are left to the edit box.
    m_pGui->ToggleConsole();
    EXPECT_FALSE(m_pGui->OnConsoleKeyDown(30));
}

TEST_F(ConsoleTest, TheTitleShowsTheFrameRateAtMostEveryHundredElevenMilliseconds)
{
    OpenConsole();
    CEGUI::Window* pTitleBar = Window(CActorGui::CONSOLE_WINDOW)->GetCeguiWindow()->getChild("__auto_titlebar__");
    auto title = [&] { return Sdk::GuiToStdString(pTitleBar->getText(), 2); };
    pTitleBar->setText("-");
    // 40 frames of 20 ms ran while opening: the timer holds their remainder.
    const int iStartRemainder = (40 * 20) % 111;
    // 800 % 111 = 23, so 88 ms more make exactly 111, which is not yet enough; the title is
    // written at 112, with the next millisecond.
    m_pGui->RefreshTitleInfo(static_cast<unsigned>(111 - iStartRemainder));
    EXPECT_EQ(title(), "-");
    m_pGui->RefreshTitleInfo(1);
    EXPECT_EQ(title().rfind("FPS=000 MousePos(", 0), 0u) << title();
    pTitleBar->setText("-");
    // The 1 ms past 111 is kept: 1 + 110 = 111 is again not enough.
    m_pGui->RefreshTitleInfo(110);
    EXPECT_EQ(title(), "-");
    // Closed, nothing changes it.
    m_pGui->ToggleConsole();
    m_pGui->RefreshTitleInfo(500);
    EXPECT_EQ(title(), "-");
}

TEST_F(ConsoleTest, AfterReleaseNothingPrintsAndTheGuiContextIsOff)
{
    OpenConsole();
    Thalk::CActorGui* pGui = m_pGui;
    m_game.SetStepping(true);
    pGui->Release();
    m_game.SetStepping(false);
    EXPECT_FALSE(m_host.IsActive("Gui"));
    // Release drops the output object, so the Print below has nowhere to write and must cope with
    // that.
    EXPECT_EQ(pGui->GetConsoleOutput(), nullptr);
    pGui->Print("after");
    EXPECT_EQ(pGui->GetGuiInputs(), nullptr);
}
} // namespace
