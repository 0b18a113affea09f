#include "Sdk/Main/Win32/Win32BaseApp.h"

#include "Platform/Win32/Error.h"
#include "Platform/Win32/MessagePump.h"
#include "Platform/Win32/WinMessages.h"
#include "Platform/Win32/Window.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Common/Output.h"

namespace Sdk
{
namespace Win32
{
namespace
{
namespace W = Platform::Win32;

constexpr int DEFAULT_WINDOW_WIDTH = 640;
constexpr int DEFAULT_WINDOW_HEIGHT = 480;

CBaseApp* s_pCurrentApp = nullptr;

// How the window procedure answers one message after the signal declined
// it. Each handler tolerates a missing application and keeps its result.
using CMessageHandler = W::LRESULT (*)(CBaseApp* pApp, W::WPARAM wParam, W::LPARAM lParam);

struct CMessageEntry
{
    unsigned m_uiMessage;
    CMessageHandler m_pfnHandler;
};

constexpr W::LRESULT HANDLED = -1;

W::LRESULT OnDestroyMessage(CBaseApp* pApp, W::WPARAM, W::LPARAM)
{
    if (pApp != nullptr)
    {
        pApp->OnDestroy();
    }
    return 0;
}

// Only the plain activation values count: a minimised window (flag in the
// high word) is neither activated nor deactivated.
W::LRESULT OnActivateMessage(CBaseApp* pApp, W::WPARAM wParam, W::LPARAM)
{
    if (pApp == nullptr)
    {
        return HANDLED;
    }
    if (wParam == W::WA_ACTIVE || wParam == W::WA_CLICKACTIVE)
    {
        pApp->OnActivate(true);
    }
    else if (wParam == W::WA_INACTIVE)
    {
        pApp->OnActivate(false);
    }
    return HANDLED;
}

// A key message's scan code as the keyboard's records name it: bits 16 to
// 23 of lParam, with bit 24 (an extended key) as its high bit.
unsigned ScanCodeOf(W::LPARAM lParam)
{
    return static_cast<unsigned>((lParam >> 16) & 0x7F) | ((lParam & (W::LPARAM(1) << 24)) != 0 ? 0x80 : 0);
}

// A press, not a repeat (bit 30, the key was down already), or a release.
void TellKey(CBaseApp* pApp, bool bDown, W::LPARAM lParam)
{
    if (pApp != nullptr && (!bDown || (lParam & (W::LPARAM(1) << 30)) == 0))
    {
        pApp->OnKey(bDown, ScanCodeOf(lParam));
    }
}

W::LRESULT OnKeyDownMessage(CBaseApp* pApp, W::WPARAM, W::LPARAM lParam)
{
    TellKey(pApp, true, lParam);
    return HANDLED;
}

W::LRESULT OnKeyUpMessage(CBaseApp* pApp, W::WPARAM, W::LPARAM lParam)
{
    TellKey(pApp, false, lParam);
    return HANDLED;
}

bool IsMouseButtonMessage(unsigned uiMessage)
{
    switch (uiMessage)
    {
    case W::WM_LBUTTONDOWN:
    case W::WM_LBUTTONUP:
    case W::WM_RBUTTONDOWN:
    case W::WM_RBUTTONUP:
    case W::WM_MBUTTONDOWN:
    case W::WM_MBUTTONUP:
    case W::WM_XBUTTONDOWN:
    case W::WM_XBUTTONUP:
        return true;
    default:
        return false;
    }
}

W::LRESULT OnCharMessage(CBaseApp* pApp, W::WPARAM wParam, W::LPARAM)
{
    if (pApp != nullptr)
    {
        pApp->OnChar(static_cast<unsigned>(wParam));
    }
    return HANDLED;
}

// The close command and Alt+F4's menu key end the program; every other
// system command (minimise, maximise, screen saver, ...) is swallowed.
W::LRESULT OnSysCommandMessage(CBaseApp* pApp, W::WPARAM wParam, W::LPARAM lParam)
{
    const bool bClose = wParam == W::SC_CLOSE || (wParam == W::SC_KEYMENU && lParam == W::VK_F4);
    if (bClose && pApp != nullptr)
    {
        pApp->RequestExit();
    }
    return HANDLED;
}

// The game must not be suspended under a running match.
W::LRESULT OnPowerBroadcastMessage(CBaseApp*, W::WPARAM wParam, W::LPARAM)
{
    return wParam == W::PBT_APMQUERYSUSPEND ? W::BROADCAST_QUERY_DENY : HANDLED;
}

constexpr CMessageEntry MESSAGE_HANDLERS[] = {
    {W::WM_DESTROY, &OnDestroyMessage},
    {W::WM_ACTIVATE, &OnActivateMessage},
    {W::WM_KEYDOWN, &OnKeyDownMessage},
    {W::WM_KEYUP, &OnKeyUpMessage},
    {W::WM_CHAR, &OnCharMessage},
    {W::WM_SYSCOMMAND, &OnSysCommandMessage},
    {W::WM_POWERBROADCAST, &OnPowerBroadcastMessage},
};

// The window calls fail through the output: at error level the kit's output
// ends the process; an output that keeps the process alive lets the caller
// answer false.
bool ReportWindowError(const char* szMessage)
{
    SDK_OUTPUT(OUTPUT_ERROR, "%s", szMessage);
    return false;
}
} // namespace

CBaseApp::CBaseApp()
{
    s_pCurrentApp = this;
}

// The window is left to the process end or to the next CreateAppWindow.
CBaseApp::~CBaseApp()
{
    s_pCurrentApp = nullptr;
}

CBaseApp* CBaseApp::GetCurrent()
{
    return s_pCurrentApp;
}

bool CBaseApp::Init()
{
    if (!m_bUseWindow)
    {
        return true;
    }
    PumpMessage();
    if (!CreateAppWindow(DEFAULT_WINDOW_WIDTH, DEFAULT_WINDOW_HEIGHT))
    {
        return false;
    }
    if (W::GetActiveWindow() == m_hWindow)
    {
        OnActivate(true);
    }
    return true;
}

bool CBaseApp::Step()
{
    PumpMessages();
    return !m_bQuitRequested;
}

bool CBaseApp::Resize(int iWidth, int iHeight)
{
    return W::MoveWindow(m_hWindow, 0, 0, iWidth, iHeight, W::TRUE) != W::FALSE;
}

void CBaseApp::SetArgs(bool bUseWindow, void* hInstance, void* hPrevInstance, const char* szCommandLine,
                       int iShowCommand, int iReserved)
{
    Sdk::CBaseApp::SetArgs(bUseWindow, hInstance, hPrevInstance, szCommandLine, iShowCommand, iReserved);
    m_bUseWindow = bUseWindow;
    m_hInstance = static_cast<HINSTANCE>(hInstance);
    m_iShowCommand = iShowCommand;
}

void CBaseApp::OnDestroy() {}
void CBaseApp::OnChar(unsigned) {}
void CBaseApp::OnKey(bool, unsigned) {}
void CBaseApp::OnMouseButton(bool) {}

void CBaseApp::RequestExit()
{
    m_bQuitRequested = true;
}

CBaseApp::HWND CBaseApp::GetWindowHandle()
{
    return m_hWindow;
}

CBaseApp::HINSTANCE CBaseApp::GetInstanceHandle()
{
    return m_hInstance;
}

bool CBaseApp::CreateAppWindow(int iWidth, int iHeight)
{
    if (!m_bUseWindow)
    {
        return true;
    }
    if (m_hWindow != nullptr && !DestroyAppWindow())
    {
        return false;
    }
    if (!RegisterWindowClass())
    {
        return ReportWindowError("Cannot create window");
    }
    OutputDebugSeparator();
    if (!OpenWindow(iWidth, iHeight))
    {
        return ReportWindowError("Cannot create window");
    }
    ShowAppWindow();
    OutputDebugSeparator();
    return true;
}

// A new window (after a restart) starts from a new class registration.
bool CBaseApp::DestroyAppWindow()
{
    if (W::DestroyWindow(m_hWindow) == W::FALSE)
    {
        return ReportWindowError("Cannot destroy window");
    }
    if (W::UnregisterClassA(WINDOW_CLASS_NAME, m_hInstance) == W::FALSE)
    {
        return ReportWindowError("Cannot destroy window");
    }
    m_hWindow = nullptr;
    return true;
}

bool CBaseApp::RegisterWindowClass()
{
    W::WNDCLASSA windowClass{};
    windowClass.style = W::CS_HREDRAW | W::CS_VREDRAW;
    windowClass.lpfnWndProc = &CBaseApp::WindowProc;
    windowClass.hInstance = m_hInstance;
    windowClass.hIcon = W::LoadIconA(m_hInstance, nullptr);
    windowClass.hCursor = W::LoadCursorA(nullptr, W::IDC_ARROW);
    windowClass.hbrBackground = static_cast<W::HBRUSH>(W::GetStockObject(W::BLACK_BRUSH));
    windowClass.lpszClassName = WINDOW_CLASS_NAME;
    return W::RegisterClassA(&windowClass) != 0;
}

bool CBaseApp::OpenWindow(int iWidth, int iHeight)
{
    m_hWindow = W::CreateWindowExA(0, WINDOW_CLASS_NAME, GetName().c_str(), W::WS_POPUP, W::CW_USEDEFAULT,
                                   W::CW_USEDEFAULT, iWidth, iHeight, nullptr, nullptr, m_hInstance, nullptr);
    return m_hWindow != nullptr;
}

// A show command the window refuses falls back to a plain show.
void CBaseApp::ShowAppWindow()
{
    m_iShowCommand |= W::SW_SHOW;
    W::SetLastError(0);
    W::ShowWindow(m_hWindow, m_iShowCommand);
    W::UpdateWindow(m_hWindow);
    if (W::GetLastError() != 0)
    {
        W::SetLastError(0);
        m_iShowCommand = W::SW_SHOW;
        W::ShowWindow(m_hWindow, m_iShowCommand);
        W::UpdateWindow(m_hWindow);
    }
}

void CBaseApp::PumpMessage()
{
    TakeMessage();
}

void CBaseApp::PumpMessages()
{
    for (int i = 0; i < MAX_MESSAGES_PER_PUMP && TakeMessage(); ++i)
    {
    }
}

bool CBaseApp::TakeMessage()
{
    if (s_pCurrentApp == nullptr)
    {
        return false;
    }
    W::MSG message{};
    if (W::PeekMessageA(&message, nullptr, 0, 0, W::PM_REMOVE) == W::FALSE)
    {
        return false;
    }
    if (message.message == W::WM_QUIT)
    {
        s_pCurrentApp->RequestExit();
        return false;
    }
    W::TranslateMessage(&message);
    W::DispatchMessageA(&message);
    return true;
}

void CBaseApp::SetWindowTitle(const std::string& strTitle)
{
    SetName(strTitle);
    W::SetWindowTextA(m_hWindow, strTitle.c_str());
}

W::LRESULT CBaseApp::WindowProc(HWND hWindow, unsigned uiMessage, W::WPARAM wParam, W::LPARAM lParam)
{
    CBaseApp* pApp = s_pCurrentApp;
    if (pApp != nullptr && pApp->m_sigWindowMessage(hWindow, uiMessage))
    {
        return 1;
    }
    // Keys held with Alt reach the application too; the window still answers
    // Alt+F4. Alt+Return switches the screen mode: its Return is no Return
    // for the boxes (it would answer a box or send a chat line).
    if ((uiMessage == W::WM_SYSKEYDOWN || uiMessage == W::WM_SYSKEYUP) && wParam != W::VK_RETURN)
    {
        TellKey(pApp, uiMessage == W::WM_SYSKEYDOWN, lParam);
    }
    if (IsMouseButtonMessage(uiMessage) && pApp != nullptr)
    {
        pApp->OnMouseButton(uiMessage == W::WM_LBUTTONDOWN || uiMessage == W::WM_RBUTTONDOWN ||
                            uiMessage == W::WM_MBUTTONDOWN || uiMessage == W::WM_XBUTTONDOWN);
    }
    for (const CMessageEntry& entry : MESSAGE_HANDLERS)
    {
        if (entry.m_uiMessage == uiMessage)
        {
            return entry.m_pfnHandler(pApp, wParam, lParam);
        }
    }
    return W::DefWindowProcA(hWindow, uiMessage, wParam, lParam);
}
} // namespace Win32
} // namespace Sdk
