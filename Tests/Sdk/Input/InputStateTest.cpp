/*
 * Runs the input manager against scripted DirectInput devices and checks what its keyboard, mouse
 * and pad states report. A test starts the manager with InitManager, queues events under a script
 * frame number, then calls Frame, which moves the script on and updates the manager once. Two
 * views are compared: the polled answers (IsPressed, IsDown, IsReleased), which take one change of
 * a button per reading, and the signals, collected by a recorder in the order they fire. Failures
 * are put into the script before the call that has to meet them, and are then looked for in the
 * captured assertion reports or output messages.
 */
#include "InputTestSupport.h"

#include "Platform/DirectInput/DirectInput.h"
#include "Sdk/Input/Win32/InputStateMouse.h"
#include "Sdk/Input/Win32/InputStatePad.h"

namespace K = Sdk::EInputKey;
namespace D = Platform::DirectInput;

namespace
{
using InputState = Test::CInputTest;

// The closing quote is part of the search, so the report's message has to end where strMessage
// ends; a longer message with the same beginning does not count. Text around the message, whatever
// it is, is ignored.
bool HasAssert(const ::Test::CCaptureLog& kLog, const std::string& strMessage)
{
    for (const auto& kEntry : kLog.m_output.m_lEntries)
    {
        if (kEntry.m_strText.find("message: \"" + strMessage + "\"") != std::string::npos)
        {
            return true;
        }
    }
    return false;
}

TEST_F(InputState, ManagerBuildsEveryPartOnTheWindow)
{
    ASSERT_TRUE(InitManager());
    EXPECT_NE(m_manager.GetKeyboardState(), nullptr);
    EXPECT_NE(m_manager.GetMouseState(), nullptr);
    EXPECT_NE(m_manager.GetPadState(), nullptr);
    EXPECT_NE(m_manager.GetKeyManager(), nullptr);
    EXPECT_NE(m_manager.GetDeviceManager(), nullptr);
    EXPECT_NE(m_manager.GetCommandManager(), nullptr);
    // The instance pointer refers to the fixture's own member, so code that goes through
    // GetInstance reaches the same manager that the test drives.
    EXPECT_EQ(Sdk::CInputManager::GetInstance(), &m_manager);
    EXPECT_EQ(m_manager.GetKeyboardState()->GetLayout(), K::LAYOUT_IDENTITY);
    EXPECT_TRUE(Sdk::IsKindOf<Sdk::CInputStateKeyboard>(m_manager.GetKeyboardState()));
    EXPECT_TRUE(Sdk::IsKindOf<Sdk::CInputStateDeviceDI>(m_manager.GetMouseState()));
    // The kit's buffer and the first cooperative level that works.
    EXPECT_EQ(Script().CountCalls(D::EDevice::Keyboard, D::ECall::SetCooperativeLevel), 1);
    const auto& vCalls = Script().GetCalls();
    // find_if returns the earliest match, so it is the first property set on the mouse that has to
    // carry the buffer size. Calls on the keyboard are passed over because they would satisfy the
    // check without the mouse.
    const auto itBuffer =
        std::find_if(vCalls.begin(), vCalls.end(),
                     [](const D::CInputScript::CCall& kCall)
                     { return kCall.eDevice == D::EDevice::Mouse && kCall.eCall == D::ECall::SetProperty; });
    // Has to be an ASSERT: going on with an end iterator would dereference it in the next check.
    ASSERT_NE(itBuffer, vCalls.end());
    EXPECT_EQ(itBuffer->dwArgument, Sdk::CInputStateDeviceDI::BUFFER_SIZE);
    // TearDown calls Release again after this, so Release has to accept a manager that was already
    // released.
    m_manager.Release();
    EXPECT_EQ(m_manager.GetKeyboardState(), nullptr);
}

// With three levels refused, the keyboard has to walk the whole list: 0x1A, 0x0A and 0x15 fail in
// turn and 0x05 is taken. The start as a whole still succeeds.
TEST_F(InputState, CooperativeLevelFallsBackToTheLastLevelThatWorks)
{
    for (Platform::Win32::DWORD dwLevel : {0x1Au, 0x0Au, 0x15u})
    {
        Script().RefuseCooperativeLevel(D::EDevice::Keyboard, dwLevel, DIERR_UNSUPPORTED);
    }
    ASSERT_TRUE(InitManager());
    std::vector<Platform::Win32::DWORD> vTried;
    // The arguments are collected instead of counting the calls, because the order of the attempts
    // is what the test is about: four calls in another order would give the same count.
    for (const D::CInputScript::CCall& kCall : Script().GetCalls())
    {
        if (kCall.eDevice == D::EDevice::Keyboard && kCall.eCall == D::ECall::SetCooperativeLevel)
        {
            vTried.push_back(kCall.dwArgument);
        }
    }
    EXPECT_EQ(vTried, (std::vector<Platform::Win32::DWORD>{0x1A, 0x0A, 0x15, 0x05}));
}

// Refusing all four levels leaves no fallback. Only the mouse is refused, so the null keyboard
// state afterwards shows that a part which had no failure of its own is released as well.
TEST_F(InputState, EveryRefusedLevelFailsTheManager)
{
    for (Platform::Win32::DWORD dwLevel : {0x1Au, 0x0Au, 0x15u, 0x05u})
    {
        Script().RefuseCooperativeLevel(D::EDevice::Mouse, dwLevel, DIERR_UNSUPPORTED);
    }
    EXPECT_FALSE(InitManager());
    EXPECT_TRUE(HasAssert(m_log, "Failed to create direct input 8 mouse device"));
    EXPECT_EQ(m_manager.GetKeyboardState(), nullptr) << "a failed start releases everything";
    // The instance pointer does not depend on a successful start: it still names the manager after
    // Init has failed.
    EXPECT_EQ(Sdk::CInputManager::GetInstance(), &m_manager);
}

// One table row per start step that can fail. The steps differ in how they report: some raise an
// assertion, others write a single error to the output, and the row says which one to expect.
TEST_F(InputState, EachStartStepReportsItsFailure)
{
    struct CCase
    {
        D::EDevice eDevice;
        D::ECall eCall;
        // True when the message is looked for among the assertion reports, false when it has to be
        // the one message in the captured output.
        bool bAssert;
        const char* szMessage;
    };
    const CCase aCases[] = {
        {D::EDevice::Keyboard, D::ECall::CreateDevice, true, "Failed to create direct input 8 keyboard device"},
        {D::EDevice::Keyboard, D::ECall::SetDataFormat, false,
         "Cannot initialize keyboard (Could not set input device format as keyboard)"},
        {D::EDevice::Keyboard, D::ECall::SetProperty, false,
         "Cannot initialize keyboard (Could not set input device properties)"},
        {D::EDevice::Mouse, D::ECall::SetDataFormat, true, "Failed to create direct input 8 mouse device"},
        {D::EDevice::Mouse, D::ECall::SetEventNotification, true, "Failed to create direct input 8 mouse device"},
        {D::EDevice::Mouse, D::ECall::SetProperty, false,
         "Cannot initialize mouse (Could not set input device properties)"},
    };
    for (const CCase& kCase : aCases)
    {
        SCOPED_TRACE(kCase.szMessage);
        // The failure of the previous row stays in force until Reset, so without this an earlier
        // step would stop the start before the step under test. The two logs are emptied for the
        // same reason: an old message could satisfy the new row.
        Script().Reset();
        m_output.Clear();
        m_log.m_output.m_lEntries.clear();
        Script().Fail(kCase.eDevice, kCase.eCall, DIERR_GENERIC);
        // The same manager is started again for each row, so a failed Init has to leave it in a
        // state from which Init can run once more.
        EXPECT_FALSE(InitManager());
        if (kCase.bAssert)
        {
            EXPECT_TRUE(HasAssert(m_log, kCase.szMessage));
        }
        else
        {
            // Checked before indexing, since entry 0 of an empty list must not be read. The exact
            // count also rules out a second message that follows from the first error.
            ASSERT_EQ(m_output.Messages().size(), 1u);
            EXPECT_EQ(m_output.Messages()[0].strText, kCase.szMessage);
            EXPECT_EQ(m_output.Messages()[0].iLevel, Sdk::OUTPUT_ERROR);
        }
    }
    // The interface belongs to no single device, so its failure has its own script call and stands
    // outside the table. Reset first drops the mouse failure left by the last row.
    Script().Reset();
    Script().RefuseInterface(DIERR_GENERIC);
    EXPECT_FALSE(InitManager());
    EXPECT_TRUE(HasAssert(m_log, "Failed to create direct input 8 interface"));
}

TEST_F(InputState, FailedAcquisitionAtStartIsRetriedByTheNextRead)
{
    // The last argument limits the failure to one call, so the acquisition during Init fails and
    // the next one succeeds. Init has to treat this as no reason to fail.
    Script().Fail(D::EDevice::Keyboard, D::ECall::Acquire, DIERR_OTHERAPPHASPRIO, 1);
    ASSERT_TRUE(InitManager());
    Script().KeyDown(1, DIK_A);
    Frame();
    // Key A stays down from script frame 1, so it does not matter if the first read is spent on
    // getting the device back: the second still finds the key held.
    Frame();
    EXPECT_TRUE(m_manager.GetKeyboardState()->IsDown(K::KEY_A));
}

// The script numbers frames from 1, so the first Frame reads the press of frame 1, the second
// finds the key held and the third reads the release of frame 3. Pressed and released each last
// for one reading, while down spans both of the readings before the release.
TEST_F(InputState, PressedThenHeldThenReleasedAcrossThreeReadings)
{
    ASSERT_TRUE(InitManager());
    Sdk::CInputStateKeyboard& kKeyboard = *m_manager.GetKeyboardState();
    Script().KeyDown(1, DIK_A);
    Script().KeyUp(3, DIK_A);
    Frame();
    EXPECT_TRUE(kKeyboard.IsPressed(K::KEY_A));
    EXPECT_TRUE(kKeyboard.IsDown(K::KEY_A));
    EXPECT_FALSE(kKeyboard.IsReleased(K::KEY_A));
    EXPECT_EQ(kKeyboard.GetValue(K::KEY_A), 1.0f);
    Frame();
    EXPECT_FALSE(kKeyboard.IsPressed(K::KEY_A));
    EXPECT_TRUE(kKeyboard.IsDown(K::KEY_A));
    // For a key, GetValue goes with the press and not with the hold: it was 1 on the first reading
    // and is 0 on the second, although IsDown is still true.
    EXPECT_EQ(kKeyboard.GetValue(K::KEY_A), 0.0f);
    Frame();
    EXPECT_FALSE(kKeyboard.IsDown(K::KEY_A));
    EXPECT_TRUE(kKeyboard.IsReleased(K::KEY_A));
    Frame();
    EXPECT_FALSE(kKeyboard.IsReleased(K::KEY_A));
    // A mouse or pad code asks nothing of the keyboard.
    EXPECT_FALSE(kKeyboard.IsDown(K::MOUSE_LEFT));
}

TEST_F(InputState, FrenchLayoutReadsAndPublishesThePrintedKey)
{
    ASSERT_TRUE(InitManager());
    Sdk::CInputStateKeyboard& kKeyboard = *m_manager.GetKeyboardState();
    // Set after the start because Init leaves the identity layout in place.
    kKeyboard.SetLayout(K::LAYOUT_FRENCH);
    ::Test::CKeyRecorder kRecorder;
    kRecorder.Attach(kKeyboard);
    Script().KeyDown(1, DIK_Q);
    Frame();
    // The physical key is DIK_Q, which the French layout prints as A. The polled state and the
    // signal have to translate alike, or bindings and text boxes would disagree about the same key
    // press.
    EXPECT_TRUE(kKeyboard.IsDown(K::KEY_A));
    EXPECT_FALSE(kKeyboard.IsDown(K::KEY_Q));
    EXPECT_EQ(kRecorder.m_vDown, std::vector<int>{K::KEY_A});
}

TEST_F(InputState, BufferedKeysCharactersAndUnknownScanCodesReachTheSignals)
{
    ASSERT_TRUE(InitManager());
    ::Test::CKeyRecorder kRecorder;
    kRecorder.Attach(*m_manager.GetKeyboardState());
    Script().KeyDown(1, DIK_F4);
    // Scan code 0x54 has no key in either layout. Its press is still signalled, as NONE, so a
    // receiver of the key signal has to expect that value.
    Script().KeyDown(1, 0x54);
    Script().KeyUp(2, DIK_F4);
    Script().Char(2, 'e');
    // A code above 0x7F shows whether the character passes through a signed char on its way: sign
    // extension would turn 0xE9 into 0xFFFFFFE9 in m_vChars.
    Script().Char(2, 0xE9);
    Frame();
    Frame();
    Frame(); // the characters of the second frame reach the window after its read
    EXPECT_EQ(kRecorder.m_vDown, (std::vector<int>{K::KEY_F4, K::NONE}));
    EXPECT_EQ(kRecorder.m_vUp, std::vector<int>{K::KEY_F4});
    EXPECT_EQ(kRecorder.m_vChars, (std::vector<unsigned int>{'e', 0xE9}));
}

// Polling can show one change per button and reading, so several taps between two reads have to be
// spread over later readings without loss. The signals are not spread that way, and the recorder
// has to end up with the full list.
TEST_F(InputState, EveryPressAndReleaseBetweenTwoReadsIsSeenInOrder)
{
    ASSERT_TRUE(InitManager());
    ::Test::CKeyRecorder kRecorder;
    kRecorder.Attach(*m_manager.GetMouseState());
    Sdk::CInputStateMouse& kMouse = *m_manager.GetMouseState();
    Sdk::CInputStateKeyboard& kKeyboard = *m_manager.GetKeyboardState();
    // A tap of each button, a double click and a key tap, all before one read.
    Script().MouseMove(1, 4, 0);
    Script().MouseButton(1, 0, true);
    Script().MouseButton(1, 0, false);
    Script().MouseButton(1, 1, true);
    Script().MouseButton(1, 1, false);
    Script().MouseButton(1, 0, true);
    Script().MouseButton(1, 0, false);
    Script().KeyDown(1, DIK_ESCAPE);
    Script().KeyUp(1, DIK_ESCAPE);
    Frame();
    EXPECT_TRUE(kMouse.IsPressed(K::MOUSE_LEFT));
    EXPECT_TRUE(kKeyboard.IsPressed(K::KEY_ESCAPE));
    std::vector<std::string> vSeen;
    // The Frame above took the first left press and stopped at the left release. The next reading
    // takes that release and the right press, the one after it the right release and the second
    // left press, and the third the last left release. The two remaining rounds show that nothing
    // is repeated.
    for (int iFrame = 0; iFrame < 5; ++iFrame)
    {
        Frame();
        for (K::CType eKey : {K::MOUSE_LEFT, K::MOUSE_RIGHT})
        {
            // Left is asked before right, so vSeen lists two changes of one reading in this order,
            // even where the right button changed first.
            if (kMouse.IsPressed(eKey))
                vSeen.push_back(std::to_string(eKey) + " pressed");
            if (kMouse.IsReleased(eKey))
                vSeen.push_back(std::to_string(eKey) + " released");
        }
    }
    const std::string strLeft = std::to_string(K::MOUSE_LEFT);
    const std::string strRight = std::to_string(K::MOUSE_RIGHT);
    // Two buttons may change in one reading, each once (listed left first).
    EXPECT_EQ(vSeen, (std::vector<std::string>{strLeft + " released", strRight + " pressed", strLeft + " pressed",
                                               strRight + " released", strLeft + " released"}));
    EXPECT_EQ(kRecorder.m_vDown, (std::vector<int>{K::MOUSE_LEFT, K::MOUSE_RIGHT, K::MOUSE_LEFT}));
    EXPECT_EQ(kRecorder.m_vUp, (std::vector<int>{K::MOUSE_LEFT, K::MOUSE_RIGHT, K::MOUSE_LEFT}));
    // Once the queue is used up, the mouse must stop reporting unseen changes; typed input waits
    // while there are some.
    EXPECT_FALSE(kMouse.HasUnseenChanges());
    EXPECT_FALSE(kKeyboard.IsDown(K::KEY_ESCAPE));
}

// Clicks at two places and a move away, all before one read: each reading
// that changes a button gives the cursor where that button changed; then
// the pointer where it is.
TEST_F(InputState, EachClickReadLateKeepsTheCursorWhereItWasMade)
{
    // The script holds four button changes and three cursor places in frame 1. One button changes
    // throughout, so each change needs a reading of its own.
    ASSERT_TRUE(InitManager());
    Sdk::CInputStateMouse& kMouse = *m_manager.GetMouseState();
    Script().CursorTo(1, 100, 50);
    Script().MouseButton(1, 0, true);
    Script().MouseButton(1, 0, false);
    Script().CursorTo(1, 300, 200);
    Script().MouseButton(1, 0, true);
    Script().MouseButton(1, 0, false);
    Script().CursorTo(1, 500, 400);
    std::vector<std::string> vSeen;
    // Four readings take the four changes, each with the place of its click, although the pointer
    // is already at 500,400. The fifth has no change left and gives that final place.
    for (int iFrame = 0; iFrame < 5; ++iFrame)
    {
        Frame();
        const Platform::Win32::POINT kCursor = kMouse.GetCursorPosition();
        vSeen.push_back(std::string(kMouse.IsDown(K::MOUSE_LEFT) ? "down" : "up") + " " + std::to_string(kCursor.x) +
                        "," + std::to_string(kCursor.y));
    }
    EXPECT_EQ(vSeen,
              (std::vector<std::string>{"down 100,50", "up 100,50", "down 300,200", "up 300,200", "up 500,400"}));
    // A cursor the program moves itself is the cursor at once.
    Script().MouseButton(7, 0, true);
    // Five frames have run, so these are frames 6 and 7 and the press is taken by the second. The
    // cursor then belongs to that press, and SetCursorPosition has to replace it without waiting
    // for another reading.
    Frame();
    Frame();
    kMouse.SetCursorPosition(Platform::Win32::POINT{20, 30});
    EXPECT_EQ(kMouse.GetCursorPosition().x, 20);
    EXPECT_EQ(kMouse.GetCursorPosition().y, 30);
}

// A click may move the focus to another box, so text typed after it must not be delivered before
// the bindings have handled the click. The keyboard therefore holds keys and characters back while
// the mouse still has changes to show.
TEST_F(InputState, WhatIsTypedAfterAClickWaitsUntilTheBindingsSawTheClick)
{
    ASSERT_TRUE(InitManager());
    ::Test::CKeyRecorder kKeys;
    kKeys.Attach(*m_manager.GetKeyboardState());
    Sdk::CInputStateMouse& kMouse = *m_manager.GetMouseState();
    Script().MouseButton(1, 0, true);
    Script().MouseButton(1, 0, false);
    Script().Char(1, 'a');
    Script().KeyDown(1, DIK_B);
    Script().Char(1, 'b');
    Frame(); // the press is read; the characters reach the window
    Frame(); // the bindings see the press; the release is read
    EXPECT_TRUE(kMouse.IsReleased(K::MOUSE_LEFT));
    EXPECT_TRUE(kKeys.m_vChars.empty()) << "the click's release is not seen yet";
    EXPECT_TRUE(kKeys.m_vDown.empty());
    // By the start of this frame the release has been read and can be seen by the bindings, so its
    // update lets everything held go at once, in the order typed.
    Frame();
    EXPECT_EQ(kKeys.m_vChars, (std::vector<unsigned int>{'a', 'b'}));
    EXPECT_EQ(kKeys.m_vDown, std::vector<int>{K::KEY_B});
    // A mouse that never settles holds nothing for long.
    for (int iFrame = 0; iFrame < 2 * Sdk::CInputStateKeyboard::MAX_HELD_UPDATES; ++iFrame)
    {
        // Three frames have run, so frame 4 is the next. The button changes in each scripted frame
        // from there on: down on even rounds, up on odd ones. Waiting for a quiet mouse alone
        // could hold the character back for as long as this goes on.
        Script().MouseButton(4 + iFrame, 0, iFrame % 2 == 0);
    }
    Script().Char(4, 'c');
    // Runs MAX_HELD_UPDATES + 3 frames: the limit itself and a few more for the character to reach
    // the window and then the signal.
    for (int iFrame = 0; iFrame <= Sdk::CInputStateKeyboard::MAX_HELD_UPDATES + 2; ++iFrame)
    {
        Frame();
    }
    EXPECT_EQ(kKeys.m_vChars, (std::vector<unsigned int>{'a', 'b', 'c'}));
}

// The counterpart of the test above: the order has to hold in both directions, also when several
// clicks and characters queue up over successive frames.
TEST_F(InputState, WhatIsTypedBeforeAClickComesBeforeTheBindingsSeeIt)
{
    ASSERT_TRUE(InitManager());
    ::Test::CKeyRecorder kKeys;
    Sdk::CInputStateKeyboard& kKeyboard = *m_manager.GetKeyboardState();
    kKeys.Attach(kKeyboard);
    Sdk::CInputStateMouse& kMouse = *m_manager.GetMouseState();
    // The bindings' view of a frame: the readings of the one before.
    const auto frame = [&]
    {
        // Asked before Frame because Frame replaces the readings. The clicks go into the
        // recorder's own list, so they are interleaved with the signals and one comparison covers
        // the order of both.
        if (kMouse.IsPressed(K::MOUSE_LEFT))
            kKeys.m_vAll.push_back("click");
        if (kMouse.IsReleased(K::MOUSE_LEFT))
            kKeys.m_vAll.push_back("release");
        Frame();
    };
    // Within one frame, as the window hears them: "a" and Tab typed, a tap,
    // then "b"; the next two frames each hold a tap and a character after it.
    // The readings take one change of a button each.
    kKeyboard.OnChar('a');
    // These calls go straight to the keyboard state, without the script or the window, so they are
    // in its queue before the first frame brings the first tap.
    kKeyboard.OnKey(true, DIK_TAB);
    kKeyboard.OnKey(false, DIK_TAB);
    Script().MouseButton(1, 0, true);
    Script().MouseButton(1, 0, false);
    Script().Char(1, 'b');
    Script().MouseButton(2, 0, true);
    Script().MouseButton(2, 0, false);
    Script().Char(2, 'c');
    Script().MouseButton(3, 0, true);
    Script().MouseButton(3, 0, false);
    Script().Char(3, 'd');
    // Six button changes, one per reading, plus one frame until the bindings see the last, need at
    // least seven rounds. Ten leave room for the held characters.
    for (int iFrame = 0; iFrame < 10; ++iFrame)
        frame();
    const std::string strTab = std::to_string(K::KEY_TAB);
    EXPECT_EQ(kKeys.m_vAll, (std::vector<std::string>{"'a", "+" + strTab, "-" + strTab, "click", "release", "'b",
                                                      "click", "release", "'c", "click", "release", "'d"}));
}

// The buffered records are not the only source for a button: where they and the device's current
// state disagree, the state decides. Otherwise a lost press would be missing for good.
TEST_F(InputState, ARecordLostToAFullBufferIsMendedByTheState)
{
    ASSERT_TRUE(InitManager());
    Sdk::CInputStateMouse& kMouse = *m_manager.GetMouseState();
    // More motion than the buffer holds, then a press whose record is lost.
    for (Platform::Win32::DWORD i = 0; i < Sdk::CInputStateDeviceDI::BUFFER_SIZE; ++i)
    {
        Script().MouseMove(1, 1, 0);
    }
    Script().MouseButton(1, 0, true);
    Frame();
    EXPECT_TRUE(kMouse.IsPressed(K::MOUSE_LEFT));
    // This record does fit into the buffer. It counts as a release only because the press was
    // taken over from the state before.
    Script().MouseButton(2, 0, false);
    Frame();
    EXPECT_TRUE(kMouse.IsReleased(K::MOUSE_LEFT));
}

TEST_F(InputState, MouseButtonsBeyondTheRecordAreNeverDown)
{
    ASSERT_TRUE(InitManager());
    Sdk::CInputStateMouse& kMouse = *m_manager.GetMouseState();
    // Four different buttons go down in one frame. The limit of one change per reading applies to
    // each button separately, so a single reading takes all four.
    for (int iButton = 0; iButton < 4; ++iButton)
    {
        Script().MouseButton(1, iButton, true);
    }
    // Queued now but due in script frame 2, so the first Frame still finds button 3 held.
    Script().MouseButton(2, 3, false);
    Frame();
    EXPECT_TRUE(kMouse.IsDown(K::MOUSE_3));
    for (K::CType eKey : {K::MOUSE_4, K::MOUSE_5, K::MOUSE_6, K::MOUSE_7})
    {
        // The mouse record has four buttons, so the codes from MOUSE_4 up have no data behind
        // them. They answer false to all three questions, released included, unlike the keys of an
        // absent pad.
        EXPECT_FALSE(kMouse.IsDown(eKey));
        EXPECT_FALSE(kMouse.IsPressed(eKey));
        EXPECT_FALSE(kMouse.IsReleased(eKey));
        EXPECT_EQ(kMouse.GetValue(eKey), 0.0f);
    }
    Frame();
    EXPECT_TRUE(kMouse.IsReleased(K::MOUSE_3));
}

// The wheel is the movement of one reading and not a running total: after 120 and 240 it stands at
// 240, not 360. The delta compares two readings, 240 - 120 = 120, and a reading without movement
// gives 0.
TEST_F(InputState, WheelAndItsChange)
{
    ASSERT_TRUE(InitManager());
    Sdk::CInputStateMouse& kMouse = *m_manager.GetMouseState();
    Script().MouseWheel(1, 120);
    Script().MouseWheel(2, 240);
    Frame();
    EXPECT_EQ(kMouse.GetWheel(), 120.0f);
    Frame();
    EXPECT_EQ(kMouse.GetWheel(), 240.0f);
    EXPECT_EQ(kMouse.GetWheelDelta(), 120.0f);
    Frame();
    EXPECT_EQ(kMouse.GetWheel(), 0.0f);
}

// A failed read counts as a reading with nothing down. Keeping the old state instead could leave a
// key stuck if it was let go while the device was lost.
TEST_F(InputState, LostDeviceIsAcquiredAgainAndAFailedReadLeavesNothingDown)
{
    ASSERT_TRUE(InitManager());
    Sdk::CInputStateKeyboard& kKeyboard = *m_manager.GetKeyboardState();
    Script().KeyDown(1, DIK_A);
    Frame();
    ASSERT_TRUE(kKeyboard.IsDown(K::KEY_A));
    // Starting the manager acquires the device too, so only the difference from this count says
    // what the failed read did.
    const int iAcquired = Script().CountCalls(D::EDevice::Keyboard, D::ECall::Acquire);
    Script().Fail(D::EDevice::Keyboard, D::ECall::GetDeviceState, DIERR_INPUTLOST, 1);
    Frame();
    EXPECT_FALSE(kKeyboard.IsDown(K::KEY_A));
    EXPECT_TRUE(kKeyboard.IsReleased(K::KEY_A));
    EXPECT_EQ(Script().CountCalls(D::EDevice::Keyboard, D::ECall::Acquire), iAcquired + 1);
    Frame();
    // The failed read cleared the key, so the same physical hold now appears as a new press. A
    // binding on that press fires a second time.
    EXPECT_TRUE(kKeyboard.IsPressed(K::KEY_A)) << "the held key is read again";
}

// The failure has no count and so never ends. A read that acquired and retried until it succeeded
// would hang here, which is why the number of attempts is limited.
TEST_F(InputState, ReacquiringALostBufferIsBoundedPerRead)
{
    ASSERT_TRUE(InitManager());
    Script().Fail(D::EDevice::Keyboard, D::ECall::GetDeviceData, DIERR_INPUTLOST);
    const int iBefore = Script().CountCalls(D::EDevice::Keyboard, D::ECall::Acquire);
    // ReadEvents is called through the Win32 type to run one read alone; a whole Frame could add
    // acquisitions of its own to the count.
    auto* pKeyboard = static_cast<Sdk::Win32::CInputStateKeyboard*>(m_manager.GetKeyboardState());
    EXPECT_FALSE(pKeyboard->ReadEvents());
    const int iAcquisitions = Script().CountCalls(D::EDevice::Keyboard, D::ECall::Acquire) - iBefore;
    EXPECT_EQ(iAcquisitions, Sdk::CInputStateDeviceDI::MAX_REACQUISITIONS + 1);
    // The fatal codes end the read at once.
    Script().Reset();
    Script().Fail(D::EDevice::Keyboard, D::ECall::GetDeviceData, DIERR_NOTBUFFERED);
    EXPECT_FALSE(pKeyboard->ReadEvents());
    Script().Reset();
    // Reset also empties the record of calls, so the count of 1 below means that this read asked
    // once and did not retry. This code gives true where DIERR_NOTBUFFERED gives false, so true
    // does not mean that data was read.
    Script().Fail(D::EDevice::Keyboard, D::ECall::GetDeviceData, DIERR_GENERIC);
    EXPECT_TRUE(pKeyboard->ReadEvents());
    EXPECT_EQ(Script().CountCalls(D::EDevice::Keyboard, D::ECall::GetDeviceData), 1);
}

// Typed at once, as a quick typist or a paste does: the window's messages
// of the keys and characters, the Tab between the letters, reach the boxes
// in their order, and a key typed twice counts twice, though the key states
// the bindings read take one change per frame.
TEST_F(InputState, KeysAndCharactersTypedInOneFrameReachTheSignalsInTheirOrder)
{
    ASSERT_TRUE(InitManager());
    ::Test::CKeyRecorder kRecorder;
    kRecorder.Attach(*m_manager.GetKeyboardState());
    namespace W = Platform::Win32;
    // Bits 16 to 23 the scan code, bit 24 an extended key.
    const auto Bits = [](W::BYTE uiScanCode)
    { return (W::LPARAM(uiScanCode & 0x7F) << 16) | ((uiScanCode & 0x80) != 0 ? W::LPARAM(1) << 24 : 0); };
    // Posts what Windows sends for one typed key: key down, the character if there is one, key up.
    // A cChar of 0 stands for a key without a character, such as an arrow.
    const auto Type = [&](W::BYTE uiScanCode, char cChar)
    {
        W::PostMessageA(m_hWindow, W::WM_KEYDOWN, 0, 1 | Bits(uiScanCode));
        if (cChar != 0)
        {
            W::PostMessageA(m_hWindow, W::WM_CHAR, static_cast<unsigned char>(cChar), 1);
        }
        // Bits 30 and 31 are set in a real WM_KEYUP. The fixture's window procedure tells up from
        // down by the message alone.
        W::PostMessageA(m_hWindow, W::WM_KEYUP, 0, 1 | Bits(uiScanCode) | (W::LPARAM(3) << 30));
    };
    Type(DIK_E, 'e');
    Type(DIK_TAB, 0);
    Type(DIK_E, 'e');
    // DIK_RIGHT is 0xCD, an extended key: Bits keeps 0x4D for bits 16 to 23 and moves the high bit
    // to bit 24, which gives 0x014D0000. Without bit 24 it would arrive as the numeric pad's 6.
    Type(DIK_RIGHT, 0);
    Frame();
    // The first Frame hands out the posted messages after its manager update, so it takes a second
    // update to turn them into signals.
    Frame();
    const std::string E = std::to_string(K::KEY_E);
    const std::string TAB = std::to_string(K::KEY_TAB);
    const std::string RIGHT = std::to_string(K::KEY_RIGHT);
    EXPECT_EQ(kRecorder.m_vAll, (std::vector<std::string>{"+" + E, "'e", "-" + E, "+" + TAB, "-" + TAB, "+" + E, "'e",
                                                          "-" + E, "+" + RIGHT, "-" + RIGHT}));
}

// A key reaches the keyboard state by two routes, the device reading and the window's messages.
// Disabling stops the first and not the second, so the polled state and the signals drift apart
// until reading starts again.
TEST_F(InputState, DisablingStopsReadingAndKeepsTheLastReadings)
{
    ASSERT_TRUE(InitManager());
    Sdk::CInputStateKeyboard& kKeyboard = *m_manager.GetKeyboardState();
    ::Test::CKeyRecorder kRecorder;
    kRecorder.Attach(kKeyboard);
    Script().KeyDown(1, DIK_W);
    Script().KeyUp(2, DIK_W);
    Frame();
    EXPECT_TRUE(m_manager.SetEnabled(false));
    Frame();
    Frame();
    EXPECT_TRUE(kKeyboard.IsDown(K::KEY_W)) << "a held key stays held while reading stops";
    EXPECT_EQ(kRecorder.m_vUp, std::vector<int>{K::KEY_W}) << "the window's release still reaches the boxes";
    EXPECT_TRUE(m_manager.SetEnabled(true));
    Frame();
    // The reading catches up with the release that the window reported earlier. The signal must
    // not fire again for it, or a box would count one release twice.
    EXPECT_FALSE(kKeyboard.IsDown(K::KEY_W));
    EXPECT_EQ(kRecorder.m_vUp, std::vector<int>{K::KEY_W}) << "once";
}

TEST_F(InputState, PadKeysAreReleasedInEveryFrame)
{
    ASSERT_TRUE(InitManager());
    Sdk::CInputStatePad& kPad = *m_manager.GetPadState();
    for (int iFrame = 0; iFrame < 3; ++iFrame)
    {
        Frame();
        EXPECT_FALSE(kPad.IsPressed(K::PAD_CROSS));
        EXPECT_FALSE(kPad.IsDown(K::PAD_CROSS));
        // Without a pad, released is a lasting condition and not the one-reading event it is for
        // the keyboard. Code that waits for a release must not take this as proof of an earlier
        // press.
        EXPECT_TRUE(kPad.IsReleased(K::PAD_CROSS));
        EXPECT_EQ(kPad.GetValue(K::PAD_LSTICK_LEFT), 0.0f);
    }
    EXPECT_FALSE(kPad.IsAvailable());
    EXPECT_FALSE(kPad.SetForce(1.0f));
    EXPECT_TRUE(m_manager.GetMouseState()->IsAvailable());
}
} // namespace
