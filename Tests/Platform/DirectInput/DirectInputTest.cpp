#include "Platform/DirectInput/DirectInput.h"
#include "Platform/DirectInput/InputScript.h"
#include "Platform/Win32/Cursor.h"
#include "Platform/Win32/MessagePump.h"
#include "Platform/Win32/WinMessages.h"
#include "Platform/Win32/Window.h"
#include "Support/ScopedEnv.h"
#include "Support/TempDir.h"
#include "Support/TestWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace W = Platform::Win32;
namespace D = Platform::DirectInput;

namespace
{
constexpr const char* CLASS_NAME = "INPUT_TEST_WINDOW_CLASS";

// A window of the Win32 stand-in (SDL's dummy driver under test) and the
// interface on the back end the environment selects.
class DirectInputTest : public testing::Test
{
protected:
    explicit DirectInputTest(bool bScript = true) : m_env("SKARVEL_DIRECTINPUT", bScript ? "script" : "sdl") {}

    void SetUp() override
    {
        D::CInputScript::Get().Reset();
        m_pWindow = std::make_unique<::Test::CTestWindow>(CLASS_NAME);
        m_hWindow = m_pWindow->Get();
        ASSERT_NE(m_hWindow, nullptr);
        void* pInterface = nullptr;
        ASSERT_EQ(DirectInput8Create(W::GetModuleHandleA(nullptr), DIRECTINPUT_VERSION, IID_IDirectInput8A, &pInterface,
                                     nullptr),
                  DI_OK);
        m_pInput = static_cast<IDirectInput8A*>(pInterface);
    }

    void TearDown() override
    {
        for (IDirectInputDevice8A* pDevice : m_vpDevices)
        {
            pDevice->Release();
        }
        if (m_pInput != nullptr)
        {
            m_pInput->Release();
        }
        m_pWindow.reset();
        D::CInputScript::Get().Reset();
    }

    // A device set up as the kit sets its devices up, acquired.
    IDirectInputDevice8A* Open(REFGUID rguid, W::DWORD dwLevel = DISCL_NONEXCLUSIVE | DISCL_BACKGROUND,
                               W::DWORD dwBuffer = 16)
    {
        IDirectInputDevice8A* pDevice = nullptr;
        EXPECT_EQ(m_pInput->CreateDevice(rguid, &pDevice, nullptr), DI_OK);
        if (pDevice == nullptr)
        {
            return nullptr;
        }
        m_vpDevices.push_back(pDevice);
        EXPECT_EQ(pDevice->SetDataFormat(&rguid == &GUID_SysMouse ? &c_dfDIMouse : &c_dfDIKeyboard), DI_OK);
        EXPECT_EQ(pDevice->SetCooperativeLevel(m_hWindow, dwLevel), DI_OK);
        EXPECT_EQ(SetBuffer(pDevice, dwBuffer), DI_OK);
        EXPECT_EQ(pDevice->Acquire(), DI_OK);
        return pDevice;
    }

    static HRESULT SetBuffer(IDirectInputDevice8A* pDevice, W::DWORD dwSize)
    {
        DIPROPDWORD kProperty{};
        kProperty.diph.dwSize = sizeof(DIPROPDWORD);
        kProperty.diph.dwHeaderSize = sizeof(DIPROPHEADER);
        kProperty.diph.dwHow = DIPH_DEVICE;
        kProperty.dwData = dwSize;
        return pDevice->SetProperty(DIPROP_BUFFERSIZE, &kProperty.diph);
    }

    static std::vector<DIDEVICEOBJECTDATA> Drain(IDirectInputDevice8A* pDevice, HRESULT* pResult = nullptr)
    {
        std::vector<DIDEVICEOBJECTDATA> vRecords(64);
        W::DWORD dwCount = static_cast<W::DWORD>(vRecords.size());
        const HRESULT hResult = pDevice->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), vRecords.data(), &dwCount, 0);
        if (pResult != nullptr)
        {
            *pResult = hResult;
        }
        vRecords.resize(SUCCEEDED(hResult) ? dwCount : 0);
        return vRecords;
    }

    ::Test::CScopedEnv m_env;
    std::unique_ptr<::Test::CTestWindow> m_pWindow;
    W::HWND m_hWindow = nullptr;
    IDirectInput8A* m_pInput = nullptr;
    std::vector<IDirectInputDevice8A*> m_vpDevices;
};

TEST_F(DirectInputTest, InterfaceWantsVersion8AndItsOwnIdentity)
{
    void* pOut = nullptr;
    EXPECT_EQ(DirectInput8Create(nullptr, 0x0700, IID_IDirectInput8A, &pOut, nullptr), DIERR_OLDDIRECTINPUTVERSION);
    EXPECT_EQ(DirectInput8Create(nullptr, 0x0900, IID_IDirectInput8A, &pOut, nullptr), DIERR_BETADIRECTINPUTVERSION);
    EXPECT_EQ(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, GUID_SysMouse, &pOut, nullptr), DIERR_NOINTERFACE);
    EXPECT_EQ(pOut, nullptr);
    IDirectInputDevice8A* pDevice = nullptr;
    EXPECT_EQ(m_pInput->CreateDevice(DIPROP_BUFFERSIZE, &pDevice, nullptr), DIERR_DEVICENOTREG);
    EXPECT_EQ(pDevice, nullptr);
}

TEST_F(DirectInputTest, KeyboardStateAndBufferedRecordsFollowTheScript)
{
    IDirectInputDevice8A* pKeyboard = Open(GUID_SysKeyboard);
    D::CInputScript& kScript = D::CInputScript::Get();
    kScript.KeyDown(1, DIK_A);
    kScript.KeyDown(2, DIK_LMENU);
    kScript.KeyUp(2, DIK_A);

    W::BYTE aKeys[256] = {};
    kScript.NextFrame();
    ASSERT_EQ(pKeyboard->GetDeviceState(sizeof(aKeys), aKeys), DI_OK);
    EXPECT_EQ(aKeys[DIK_A], 0x80);
    std::vector<DIDEVICEOBJECTDATA> vRecords = Drain(pKeyboard);
    ASSERT_EQ(vRecords.size(), 1u);
    EXPECT_EQ(vRecords[0].dwOfs, DIK_A);
    EXPECT_EQ(vRecords[0].dwData, 0x80u);

    kScript.NextFrame();
    ASSERT_EQ(pKeyboard->GetDeviceState(sizeof(aKeys), aKeys), DI_OK);
    EXPECT_EQ(aKeys[DIK_A], 0);
    EXPECT_EQ(aKeys[DIK_LMENU], 0x80);
    vRecords = Drain(pKeyboard);
    ASSERT_EQ(vRecords.size(), 2u);
    EXPECT_EQ(vRecords[0].dwOfs, DIK_LMENU);
    EXPECT_EQ(vRecords[1].dwOfs, DIK_A);
    EXPECT_EQ(vRecords[1].dwData, 0u);
    EXPECT_LT(vRecords[0].dwSequence, vRecords[1].dwSequence);
    // A state of the wrong size is refused.
    EXPECT_EQ(pKeyboard->GetDeviceState(16, aKeys), DIERR_INVALIDPARAM);
}

TEST_F(DirectInputTest, FullBufferKeepsTheOldestRecordsAndSaysItOverflowed)
{
    IDirectInputDevice8A* pKeyboard = Open(GUID_SysKeyboard);
    D::CInputScript& kScript = D::CInputScript::Get();
    for (int i = 0; i < 10; ++i)
    {
        kScript.KeyDown(1, static_cast<W::BYTE>(DIK_1 + i));
        kScript.KeyUp(1, static_cast<W::BYTE>(DIK_1 + i));
    }
    kScript.NextFrame();
    HRESULT hResult = DI_OK;
    const std::vector<DIDEVICEOBJECTDATA> vRecords = Drain(pKeyboard, &hResult);
    EXPECT_EQ(hResult, DI_BUFFEROVERFLOW);
    ASSERT_EQ(vRecords.size(), 16u);
    EXPECT_EQ(vRecords[0].dwOfs, DIK_1);
    Drain(pKeyboard, &hResult);
    EXPECT_EQ(hResult, DI_OK);
}

TEST_F(DirectInputTest, MouseAxesCountMotionSinceThePreviousReading)
{
    IDirectInputDevice8A* pMouse = Open(GUID_SysMouse);
    D::CInputScript& kScript = D::CInputScript::Get();
    kScript.MouseMove(1, 5, -3);
    kScript.MouseMove(1, 2, 0);
    kScript.MouseWheel(1, 120);
    kScript.MouseButton(1, 1, true);
    kScript.NextFrame();
    DIMOUSESTATE kState{};
    ASSERT_EQ(pMouse->GetDeviceState(sizeof(kState), &kState), DI_OK);
    EXPECT_EQ(kState.lX, 7);
    EXPECT_EQ(kState.lY, -3);
    EXPECT_EQ(kState.lZ, 120);
    EXPECT_EQ(kState.rgbButtons[1], 0x80);
    EXPECT_EQ(kState.rgbButtons[0], 0);
    kScript.NextFrame();
    ASSERT_EQ(pMouse->GetDeviceState(sizeof(kState), &kState), DI_OK);
    EXPECT_EQ(kState.lX, 0);
    EXPECT_EQ(kState.lZ, 0);
    EXPECT_EQ(kState.rgbButtons[1], 0x80);
    const std::vector<DIDEVICEOBJECTDATA> vRecords = Drain(pMouse);
    ASSERT_EQ(vRecords.size(), 5u);
    EXPECT_EQ(vRecords[0].dwOfs, DIMOFS_X);
    EXPECT_EQ(static_cast<W::LONG>(vRecords[0].dwData), 5);
    EXPECT_EQ(vRecords[4].dwOfs, DIMOFS_BUTTON1);
}

TEST_F(DirectInputTest, ScriptedMotionMovesTheSystemCursor)
{
    Open(GUID_SysMouse);
    D::CInputScript& kScript = D::CInputScript::Get();
    kScript.CursorTo(1, 100, 200);
    kScript.MouseMove(2, -130, 10);
    kScript.NextFrame();
    W::POINT kCursor{};
    ASSERT_TRUE(W::GetCursorPos(&kCursor));
    EXPECT_EQ(kCursor.x, 100);
    EXPECT_EQ(kCursor.y, 200);
    kScript.NextFrame();
    ASSERT_TRUE(W::GetCursorPos(&kCursor));
    EXPECT_EQ(kCursor.x, -30);
    EXPECT_EQ(kCursor.y, 210);
}

TEST_F(DirectInputTest, BufferedRecordSignalsTheNotificationEvent)
{
    IDirectInputDevice8A* pMouse = nullptr;
    ASSERT_EQ(m_pInput->CreateDevice(GUID_SysMouse, &pMouse, nullptr), DI_OK);
    m_vpDevices.push_back(pMouse);
    HANDLE hEvent = CreateEventA(nullptr, W::FALSE, W::FALSE, nullptr);
    ASSERT_EQ(pMouse->SetDataFormat(&c_dfDIMouse), DI_OK);
    ASSERT_EQ(pMouse->SetCooperativeLevel(m_hWindow, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND), DI_OK);
    ASSERT_EQ(pMouse->SetEventNotification(hEvent), DI_OK);
    ASSERT_EQ(SetBuffer(pMouse, 16), DI_OK);
    ASSERT_EQ(pMouse->Acquire(), DI_OK);
    EXPECT_FALSE(TakeEvent(hEvent));
    D::CInputScript::Get().MouseButton(1, 0, true);
    D::CInputScript::Get().NextFrame();
    EXPECT_TRUE(TakeEvent(hEvent));
    EXPECT_FALSE(TakeEvent(hEvent));
    // Settings cannot change while acquired.
    EXPECT_EQ(pMouse->SetEventNotification(nullptr), DIERR_ACQUIRED);
    EXPECT_EQ(pMouse->SetDataFormat(&c_dfDIMouse), DIERR_ACQUIRED);
    pMouse->Unacquire();
    EXPECT_TRUE(CloseHandle(hEvent));
    EXPECT_FALSE(CloseHandle(hEvent));
}

TEST_F(DirectInputTest, DeviceChecksWhatItIsGiven)
{
    IDirectInputDevice8A* pKeyboard = nullptr;
    ASSERT_EQ(m_pInput->CreateDevice(GUID_SysKeyboard, &pKeyboard, nullptr), DI_OK);
    m_vpDevices.push_back(pKeyboard);
    W::BYTE aKeys[256] = {};
    EXPECT_EQ(pKeyboard->Acquire(), DIERR_INVALIDPARAM) << "no data format yet";
    EXPECT_EQ(pKeyboard->SetDataFormat(&c_dfDIMouse), DIERR_INVALIDPARAM);
    ASSERT_EQ(pKeyboard->SetDataFormat(&c_dfDIKeyboard), DI_OK);
    for (W::DWORD dwLevel : {0u, 0x03u, 0x0Cu, 0x22u, 0x06u | 0x40u})
    {
        EXPECT_EQ(pKeyboard->SetCooperativeLevel(m_hWindow, dwLevel), DIERR_INVALIDPARAM) << dwLevel;
    }
    EXPECT_EQ(pKeyboard->SetCooperativeLevel(nullptr, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND), DIERR_INVALIDPARAM);
    EXPECT_EQ(SetBuffer(pKeyboard, 1u << 20), DIERR_INVALIDPARAM);
    W::DWORD dwCount = 1;
    DIDEVICEOBJECTDATA kRecord{};
    EXPECT_EQ(pKeyboard->GetDeviceData(sizeof(kRecord), &kRecord, &dwCount, 0), DIERR_NOTBUFFERED);
    ASSERT_EQ(SetBuffer(pKeyboard, 16), DI_OK);
    EXPECT_EQ(pKeyboard->GetDeviceState(sizeof(aKeys), aKeys), DIERR_NOTACQUIRED);
    EXPECT_EQ(pKeyboard->GetDeviceData(24, &kRecord, &dwCount, 0), DIERR_INVALIDPARAM);
    ASSERT_EQ(pKeyboard->Acquire(), DI_OK);
    EXPECT_EQ(pKeyboard->Acquire(), DI_NOEFFECT);
}

TEST_F(DirectInputTest, ScriptMakesChosenCallsFailAndRecordsEveryCall)
{
    D::CInputScript& kScript = D::CInputScript::Get();
    kScript.RefuseCooperativeLevel(D::EDevice::Keyboard, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND, DIERR_UNSUPPORTED);
    kScript.Fail(D::EDevice::Keyboard, D::ECall::GetDeviceState, DIERR_INPUTLOST, 1);
    IDirectInputDevice8A* pKeyboard = nullptr;
    ASSERT_EQ(m_pInput->CreateDevice(GUID_SysKeyboard, &pKeyboard, nullptr), DI_OK);
    m_vpDevices.push_back(pKeyboard);
    pKeyboard->SetDataFormat(&c_dfDIKeyboard);
    EXPECT_EQ(pKeyboard->SetCooperativeLevel(m_hWindow, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND), DIERR_UNSUPPORTED);
    EXPECT_EQ(pKeyboard->SetCooperativeLevel(m_hWindow, DISCL_EXCLUSIVE | DISCL_FOREGROUND), DI_OK);
    ASSERT_EQ(pKeyboard->Acquire(), DI_OK);
    W::BYTE aKeys[256] = {};
    EXPECT_EQ(pKeyboard->GetDeviceState(sizeof(aKeys), aKeys), DIERR_INPUTLOST);
    EXPECT_EQ(pKeyboard->GetDeviceState(sizeof(aKeys), aKeys), DI_OK);
    EXPECT_EQ(kScript.CountCalls(D::EDevice::Keyboard, D::ECall::SetCooperativeLevel), 2);
    ASSERT_FALSE(kScript.GetCalls().empty());
    EXPECT_EQ(kScript.GetCalls().back().eCall, D::ECall::GetDeviceState);

    kScript.RefuseInterface(DIERR_GENERIC);
    void* pOut = nullptr;
    EXPECT_EQ(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput8A, &pOut, nullptr), DIERR_GENERIC);
}

TEST_F(DirectInputTest, ScriptedCharacterReachesTheKeyboardWindow)
{
    Open(GUID_SysKeyboard);
    D::CInputScript::Get().Char(1, 'z');
    D::CInputScript::Get().NextFrame();
    W::MSG kMessage{};
    ASSERT_TRUE(W::PeekMessageA(&kMessage, nullptr, W::WM_CHAR, W::WM_CHAR, W::PM_REMOVE));
    EXPECT_EQ(kMessage.hwnd, m_hWindow);
    EXPECT_EQ(kMessage.wParam, static_cast<W::WPARAM>('z'));
}

TEST_F(DirectInputTest, DevicesOutliveTheInterfaceThatMadeThem)
{
    IDirectInputDevice8A* pKeyboard = Open(GUID_SysKeyboard);
    m_pInput->Release();
    m_pInput = nullptr;
    D::CInputScript::Get().KeyDown(1, DIK_SPACE);
    D::CInputScript::Get().NextFrame();
    W::BYTE aKeys[256] = {};
    ASSERT_EQ(pKeyboard->GetDeviceState(sizeof(aKeys), aKeys), DI_OK);
    EXPECT_EQ(aKeys[DIK_SPACE], 0x80);
}

// The SDL back end on a real window of the dummy video driver.
class SdlDirectInputTest : public DirectInputTest
{
protected:
    SdlDirectInputTest() : DirectInputTest(false) {}

    static void PushKey(Uint32 uiType, SDL_Scancode eScanCode)
    {
        SDL_Event kEvent{};
        kEvent.type = uiType;
        kEvent.key.state = uiType == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        kEvent.key.keysym.scancode = eScanCode;
        SDL_PushEvent(&kEvent);
    }
};

TEST_F(SdlDirectInputTest, StartsAcquiresAndReadsOnAWindow)
{
    IDirectInputDevice8A* pKeyboard = Open(GUID_SysKeyboard);
    IDirectInputDevice8A* pMouse = Open(GUID_SysMouse);
    ASSERT_NE(pKeyboard, nullptr);
    ASSERT_NE(pMouse, nullptr);
    W::BYTE aKeys[256] = {};
    DIMOUSESTATE kMouse{};
    EXPECT_EQ(pKeyboard->GetDeviceState(sizeof(aKeys), aKeys), DI_OK);
    EXPECT_EQ(pMouse->GetDeviceState(sizeof(kMouse), &kMouse), DI_OK);
    HRESULT hResult = DIERR_GENERIC;
    Drain(pKeyboard, &hResult);
    EXPECT_EQ(hResult, DI_OK);
    Drain(pMouse, &hResult);
    EXPECT_EQ(hResult, DI_OK);
    // No program has the keyboard to itself in the background.
    IDirectInputDevice8A* pOther = nullptr;
    ASSERT_EQ(m_pInput->CreateDevice(GUID_SysKeyboard, &pOther, nullptr), DI_OK);
    m_vpDevices.push_back(pOther);
    EXPECT_EQ(pOther->SetCooperativeLevel(m_hWindow, DISCL_EXCLUSIVE | DISCL_BACKGROUND), DIERR_UNSUPPORTED);
}

TEST_F(SdlDirectInputTest, SdlEventsBecomeRecordsWithDikScanCodes)
{
    IDirectInputDevice8A* pKeyboard = Open(GUID_SysKeyboard);
    IDirectInputDevice8A* pMouse = Open(GUID_SysMouse);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_Q);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_NONUSBACKSLASH);
    PushKey(SDL_KEYUP, SDL_SCANCODE_Q);
    SDL_Event kButton{};
    kButton.type = SDL_MOUSEBUTTONDOWN;
    kButton.button.button = SDL_BUTTON_RIGHT;
    kButton.button.state = SDL_PRESSED;
    SDL_PushEvent(&kButton);
    SDL_Event kWheel{};
    kWheel.type = SDL_MOUSEWHEEL;
    kWheel.wheel.y = -1;
    SDL_PushEvent(&kWheel);

    const std::vector<DIDEVICEOBJECTDATA> vKeys = Drain(pKeyboard);
    ASSERT_EQ(vKeys.size(), 3u);
    EXPECT_EQ(vKeys[0].dwOfs, DIK_Q);
    EXPECT_EQ(vKeys[0].dwData, 0x80u);
    EXPECT_EQ(vKeys[1].dwOfs, DIK_OEM_102);
    EXPECT_EQ(vKeys[2].dwOfs, DIK_Q);
    EXPECT_EQ(vKeys[2].dwData, 0u);
    W::BYTE aKeys[256] = {};
    ASSERT_EQ(pKeyboard->GetDeviceState(sizeof(aKeys), aKeys), DI_OK);
    EXPECT_EQ(aKeys[DIK_OEM_102], 0x80);
    EXPECT_EQ(aKeys[DIK_Q], 0);

    const std::vector<DIDEVICEOBJECTDATA> vMouse = Drain(pMouse);
    ASSERT_EQ(vMouse.size(), 2u);
    EXPECT_EQ(vMouse[0].dwOfs, DIMOFS_BUTTON1);
    EXPECT_EQ(vMouse[1].dwOfs, DIMOFS_Z);
    EXPECT_EQ(static_cast<W::LONG>(vMouse[1].dwData), -120);
}
// At frame 2 the cursor is still at the left edge; the next program frame,
// the third, puts it where the script's CursorTo of frame 3 says.
void ExpectCursorMovesAtFrame3(D::CInputScript& kScript, int iX, int iY)
{
    kScript.NextProgramFrame();
    W::POINT kCursor{};
    W::GetCursorPos(&kCursor);
    EXPECT_EQ(kCursor.x, 0);
    kScript.NextProgramFrame();
    W::GetCursorPos(&kCursor);
    EXPECT_EQ(kScript.GetFrame(), 3);
    EXPECT_EQ(kCursor.x, iX);
    EXPECT_EQ(kCursor.y, iY);
}

// The file of events a test of the whole program writes: its events move
// with the program's input updates; the first line that is not an event
// refuses the file, naming the line.
TEST(InputScriptFile, ReadsFrameStampedEventsAndNamesTheFirstBadLine)
{
    struct CCase
    {
        const char* szText;
        bool bRead;
        const char* szError;
    };
    const CCase CASES[] = {
        {"# Alt+F4\n\n1 KeyDown 0x38  # left Alt\n3 CursorTo 40 50\n", true, ""},
        {"1 KeyDown\n", false, "line 1: \"KeyDown\" takes 1 number(s)"},
        {"1 KeyDown 1\nten KeyUp 1\n", false, "line 2: not \"<frame> <event> <numbers>\""},
        {"1 Jump 1\n", false, "line 1: unknown event \"Jump\""},
        {"1 KeyUp 1 2\n", false, "line 1: unexpected \"2\""},
        {"1 KeyUp 99999999999\n", false, "line 1: \"KeyUp\" takes 1 number(s)"},
    };
    ::Test::CTempDir dir;
    const std::string strPath = (dir.Path() / "events").string();
    ::Test::CScopedEnv env(D::CInputScript::FILE_VARIABLE, strPath);
    D::CInputScript& kScript = D::CInputScript::Get();
    for (const CCase& kCase : CASES)
    {
        std::ofstream(strPath) << kCase.szText;
        kScript.Reset();
        std::string strError;
        EXPECT_EQ(kScript.LoadFromEnvironment(strError), kCase.bRead) << kCase.szText;
        EXPECT_NE(strError.find(kCase.szError), std::string::npos) << strError;
    }
    std::ofstream(strPath) << CASES[0].szText;
    kScript.Reset();
    std::string strError;
    ASSERT_TRUE(kScript.LoadFromEnvironment(strError));
    W::SetCursorPos(0, 0);
    kScript.NextProgramFrame();
    ExpectCursorMovesAtFrame3(kScript, 40, 50);
    kScript.Reset();
    std::filesystem::remove(strPath);
    EXPECT_FALSE(kScript.LoadFromEnvironment(strError));
    EXPECT_NE(strError.find("cannot be read"), std::string::npos) << strError;
    kScript.Reset();
}

// Lines added later (a test match adds them when it reaches a step): their
// frames count from the offset, and the program's input updates move the
// script from then on, without a file named by the environment.
TEST(InputScriptFile, EventsAddedLaterCountTheirFramesFromTheOffset)
{
    D::CInputScript& kScript = D::CInputScript::Get();
    kScript.Reset();
    W::SetCursorPos(0, 0);
    // Nothing moves the script before events are added.
    kScript.NextProgramFrame();
    EXPECT_EQ(kScript.GetFrame(), 0);
    kScript.NextFrame();
    std::string strError;
    std::istringstream kLines("# the cursor, two frames after the offset\n2 CursorTo 70 80\n");
    ASSERT_TRUE(kScript.AddEvents(kLines, "of the test", kScript.GetFrame(), strError)) << strError;
    ExpectCursorMovesAtFrame3(kScript, 70, 80);
    // An offset that would carry a frame past the largest one is refused.
    std::istringstream kFar("2147483600 KeyDown 1\n");
    EXPECT_FALSE(kScript.AddEvents(kFar, "of the test", 100, strError));
    EXPECT_NE(strError.find("of the test, line 1: frame 2147483600 out of range"), std::string::npos) << strError;
    // A line is checked without being added.
    EXPECT_TRUE(D::CInputScript::CheckLine("4 MouseButton 0 1", strError));
    EXPECT_TRUE(D::CInputScript::CheckLine("  # a comment", strError));
    EXPECT_FALSE(D::CInputScript::CheckLine("4 Jump 1", strError));
    EXPECT_NE(strError.find("unknown event \"Jump\""), std::string::npos) << strError;
    kScript.Reset();
}

// Where the scripted cursor stands, across.
int CursorX()
{
    W::POINT kCursor{0, 0};
    W::GetCursorPos(&kCursor);
    return int(kCursor.x);
}

// An await holds the script before its frame, with every later event, until
// a line holding its text has been logged since it was added and the
// program's interface is still; a fed await counts its frame as any fed line.
TEST(InputScriptFile, AnAwaitHoldsTheLaterEventsUntilItsLineIsLoggedAndTheInterfaceIsStill)
{
    D::CInputScript& kScript = D::CInputScript::Get();
    kScript.Reset();
    bool bStill = false;
    kScript.SetStillCheck([&bStill] { return bStill; });
    W::SetCursorPos(0, 0);
    kScript.OnLogLine("screen LOGIN after LOAD, logged before the script");
    std::string strError;
    std::istringstream kLines("1 CursorTo 10 0\n3 Await  screen LOGIN  # the text is trimmed\n3 CursorTo 30 0\n"
                              "4 CursorTo 40 0\n5 Await\n6 CursorTo 60 0\n");
    ASSERT_TRUE(kScript.AddEvents(kLines, "of the test", 0, strError)) << strError;
    kScript.NextFrame();
    kScript.NextFrame();
    EXPECT_EQ(kScript.GetFrame(), 2);
    EXPECT_EQ(CursorX(), 10);
    // A line logged before the await was added does not count.
    for (int i = 0; i < 3; ++i)
        kScript.NextFrame();
    EXPECT_EQ(kScript.GetFrame(), 2);
    EXPECT_TRUE(kScript.IsHeld());
    kScript.OnLogLine("   | Start menus: screen LOGIN after LOAD");
    kScript.NextFrame();
    EXPECT_EQ(kScript.GetFrame(), 2) << "seen, but a fade still runs";
    bStill = true;
    kScript.NextFrame();
    EXPECT_EQ(kScript.GetFrame(), 3);
    EXPECT_EQ(CursorX(), 30);
    kScript.NextFrame();
    EXPECT_EQ(CursorX(), 40);
    // The await without a text waits for the stillness alone.
    bStill = false;
    kScript.NextFrame();
    kScript.NextFrame();
    EXPECT_EQ(kScript.GetFrame(), 4);
    bStill = true;
    kScript.NextFrame();
    kScript.NextFrame();
    EXPECT_EQ(kScript.GetFrame(), 6);
    EXPECT_EQ(CursorX(), 60);
    EXPECT_FALSE(kScript.IsHeld());
    // An await at a frame already reached holds nothing.
    kScript.Await(6, "never logged");
    kScript.NextFrame();
    EXPECT_EQ(kScript.GetFrame(), 7);
    // The stillness check outlives a reset; the awaits do not.
    kScript.Await(8, "never logged");
    kScript.Reset();
    bStill = false;
    kScript.Await(1, "");
    kScript.NextFrame();
    EXPECT_EQ(kScript.GetFrame(), 0);
    kScript.SetStillCheck(nullptr);
    kScript.NextFrame();
    EXPECT_EQ(kScript.GetFrame(), 1);
    kScript.Reset();
}

// An await whose line has come is reached at once, with every later frame
// as much sooner, when the interface is still and no event is due before
// it; a bare await and one whose line has not come keep their frames.
TEST(InputScriptFile, AnAwaitWhoseLineCameGoesOnAtOnceWhenNothingIsDueBeforeIt)
{
    D::CInputScript& kScript = D::CInputScript::Get();
    kScript.Reset();
    bool bStill = false;
    kScript.SetStillCheck([&bStill] { return bStill; });
    W::SetCursorPos(0, 0);
    std::string strError;
    std::istringstream kLines("1 CursorTo 10 0\n5 CursorTo 50 0\n20 Await box HOME\n20 CursorTo 200 0\n"
                              "22 CursorTo 220 0\n40 Await\n41 CursorTo 410 0\n60 Await box HOME\n"
                              "61 CursorTo 610 0\n");
    ASSERT_TRUE(kScript.AddEvents(kLines, "of the test", 0, strError)) << strError;
    kScript.NextFrame();
    // Seen early, but the event of frame 5 comes first, each frame in turn.
    kScript.OnLogLine("Start menus: box HOME");
    kScript.NextFrame();
    EXPECT_EQ(kScript.GetFrame(), 2);
    kScript.NextFrame();
    kScript.NextFrame();
    kScript.NextFrame();
    EXPECT_EQ(kScript.GetFrame(), 5);
    EXPECT_EQ(CursorX(), 50);
    // Nothing due before 20: still waiting for the interface.
    kScript.NextFrame();
    EXPECT_EQ(kScript.GetFrame(), 6);
    bStill = true;
    kScript.NextFrame();
    EXPECT_EQ(kScript.GetFrame(), 20);
    EXPECT_EQ(CursorX(), 200);
    // The later frames keep their distance from it.
    kScript.NextFrame();
    EXPECT_EQ(CursorX(), 200);
    kScript.NextFrame();
    EXPECT_EQ(CursorX(), 220);
    // A bare await keeps the frames up to it.
    for (int i = 0; i < 18; ++i)
        kScript.NextFrame();
    EXPECT_EQ(kScript.GetFrame(), 40);
    kScript.NextFrame();
    EXPECT_EQ(CursorX(), 410);
    // The same text, seen before: the frames up to 60 go at once.
    kScript.NextFrame();
    EXPECT_EQ(kScript.GetFrame(), 60);
    kScript.NextFrame();
    EXPECT_EQ(CursorX(), 610);
    // A line that has not come holds the script at its frame, not before.
    kScript.Await(70, "never logged");
    for (int i = 0; i < 20; ++i)
        kScript.NextFrame();
    EXPECT_EQ(kScript.GetFrame(), 69);
    kScript.SetStillCheck(nullptr);
    kScript.Reset();
}

// An empty feed file the script reads from, named in the environment.
class InputScriptFeed : public ::testing::Test
{
protected:
    InputScriptFeed() : m_env(D::CInputScript::FEED_VARIABLE, m_strPath)
    {
        std::ofstream(m_strPath) << "";
        m_kScript.Reset();
    }
    ~InputScriptFeed() override { m_kScript.Reset(); }
    void SetUp() override
    {
        std::string strError;
        ASSERT_TRUE(m_kScript.LoadFromEnvironment(strError)) << strError;
    }

    ::Test::CTempDir m_dir;
    const std::string m_strPath = (m_dir.Path() / "feed").string();
    ::Test::CScopedEnv m_env;
    D::CInputScript& m_kScript = D::CInputScript::Get();
};

// The feed a test appends to while the program runs: each input update reads
// the complete lines written since the last one, their frames counted from
// that update; a line still being written waits for its end, and a bad line
// is skipped without stopping the ones after it.
TEST_F(InputScriptFeed, AFedLineCountsItsFramesFromTheUpdateThatReadsIt)
{
    W::SetCursorPos(0, 0);
    for (int i = 0; i < 5; ++i)
        m_kScript.NextProgramFrame();
    EXPECT_EQ(m_kScript.GetFrame(), 5);
    const auto Cursor = []
    {
        W::POINT kCursor{0, 0};
        W::GetCursorPos(&kCursor);
        return std::make_pair(int(kCursor.x), int(kCursor.y));
    };
    {
        std::ofstream kFeed(m_strPath, std::ios::app);
        kFeed << "2 CursorTo 10 20\n1 Jump 3\n3 CursorTo 30 40\n4 CursorTo 5";
    }
    m_kScript.NextProgramFrame(); // frame 6: the lines read, counted from 5
    EXPECT_EQ(Cursor(), std::make_pair(0, 0));
    m_kScript.NextProgramFrame(); // 7
    EXPECT_EQ(Cursor(), std::make_pair(10, 20));
    m_kScript.NextProgramFrame(); // 8
    EXPECT_EQ(Cursor(), std::make_pair(30, 40));
    // The unfinished line takes effect once its end is written.
    std::ofstream(m_strPath, std::ios::app) << "0 60\n";
    m_kScript.NextProgramFrame(); // 9: read, counted from 8
    m_kScript.NextProgramFrame();
    m_kScript.NextProgramFrame();
    EXPECT_EQ(Cursor(), std::make_pair(30, 40));
    m_kScript.NextProgramFrame(); // 12
    EXPECT_EQ(Cursor(), std::make_pair(50, 60));
    m_kScript.Reset();
}

// What is fed later runs after what was fed before, even when it is read
// while the earlier events are still to come.
TEST_F(InputScriptFeed, ALaterFeedRunsAfterTheEarlierOnesEvents)
{
    m_kScript.NextProgramFrame(); // 1
    std::ofstream(m_strPath, std::ios::app) << "1 CursorTo 1 0\n5 CursorTo 5 0\n";
    m_kScript.NextProgramFrame(); // 2: read, counted from 1: frames 2 and 6
    std::ofstream(m_strPath, std::ios::app) << "1 CursorTo 9 0\n";
    m_kScript.NextProgramFrame(); // 3: read, counted from 6: frame 7
    const auto CursorX = []
    {
        W::POINT kCursor{0, 0};
        W::GetCursorPos(&kCursor);
        return int(kCursor.x);
    };
    std::vector<int> vSeen;
    for (int i = 0; i < 5; ++i)
    {
        vSeen.push_back(CursorX());
        m_kScript.NextProgramFrame();
    }
    // Read at frame 2, the later line would have run at frame 3 before its turn.
    EXPECT_EQ(vSeen, (std::vector<int>{1, 1, 1, 5, 9})) << "at frames 3 to 7";
    EXPECT_EQ(CursorX(), 9);
    m_kScript.Reset();
}

// A fed await waits for a line logged after the update that read it.
TEST_F(InputScriptFeed, AFedAwaitWaitsForALineLoggedAfterItsReading)
{
    m_kScript.NextProgramFrame();
    m_kScript.OnLogLine("screen HOME after LOGIN");
    std::ofstream(m_strPath, std::ios::app) << "1 Await screen HOME\n2 CursorTo 7 8\n";
    for (int i = 0; i < 3; ++i)
        m_kScript.NextProgramFrame();
    EXPECT_EQ(m_kScript.GetFrame(), 1);
    m_kScript.OnLogLine("screen HOME after OPTIONS");
    m_kScript.NextProgramFrame();
    m_kScript.NextProgramFrame();
    EXPECT_EQ(m_kScript.GetFrame(), 3);
    W::POINT kCursor{0, 0};
    W::GetCursorPos(&kCursor);
    EXPECT_EQ(kCursor.x, 7);
    m_kScript.Reset();
}

// Beside the feed, the count of the lines read so far, written after each
// update that read some: the test waits on it before it feeds again.
TEST_F(InputScriptFeed, TheFeedsReadCountTellsTheLinesTakenSoFar)
{
    const std::string strCount = m_strPath + D::CInputScript::READ_SUFFIX;
    m_kScript.NextProgramFrame();
    EXPECT_FALSE(std::filesystem::exists(strCount)) << "nothing read yet";
    std::ofstream(m_strPath, std::ios::app) << "1 CursorTo 1 2\n1 Jump 3\n2 CursorTo 3";
    m_kScript.NextProgramFrame();
    EXPECT_EQ(::Test::CTempDir::ReadFile(strCount), "2\n") << "a bad line is read too; an unfinished one is not";
    std::filesystem::remove(strCount);
    m_kScript.NextProgramFrame();
    EXPECT_FALSE(std::filesystem::exists(strCount)) << "rewritten only after lines were read";
    std::ofstream(m_strPath, std::ios::app) << " 4\n";
    m_kScript.NextProgramFrame();
    EXPECT_EQ(::Test::CTempDir::ReadFile(strCount), "3\n");
    EXPECT_FALSE(std::filesystem::exists(strCount + ".tmp"));
    m_kScript.Reset();
}
} // namespace
