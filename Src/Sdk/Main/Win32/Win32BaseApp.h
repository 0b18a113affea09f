#pragma once

#include "Platform/Win32/WinTypes.h"
#include "Sdk/Common/SignalTypes.h"
#include "Sdk/Main/BaseApp.h"

#include <string>

namespace Sdk
{
namespace Win32
{
// The Win32 layer of the application: the window class
// "OS_APP_WINDOW_CLASS", the one window, its window procedure and the
// message pump. Window messages are offered to m_sigWindowMessage first; a
// slot answering true consumes the message.
class CBaseApp : public Sdk::CBaseApp
{
    SDK_CLASS_DESC(CBaseApp, Sdk::CBaseApp)

public:
    using HWND = Platform::Win32::HWND;
    using HINSTANCE = Platform::Win32::HINSTANCE;

    static constexpr const char* WINDOW_CLASS_NAME = "OS_APP_WINDOW_CLASS";

    CBaseApp();
    ~CBaseApp() override;

    bool Init() override;
    bool Step() override;
    bool Resize(int iWidth, int iHeight) override;
    void SetArgs(bool bUseWindow, void* hInstance, void* hPrevInstance, const char* szCommandLine, int iShowCommand,
                 int iReserved) override;

    virtual void OnDestroy();
    virtual void OnChar(unsigned uiCode);
    // A key pressed or released in the window (repeats left out), by the scan
    // code the keyboard's records give it, in order with the characters.
    virtual void OnKey(bool bDown, unsigned uiScanCode);
    // A mouse button pressed or released in the window, in order with the
    // keys and characters (the bindings read the buttons from the mouse).
    virtual void OnMouseButton(bool bDown);
    virtual void RequestExit();
    virtual HWND GetWindowHandle();
    virtual HINSTANCE GetInstanceHandle();
    virtual bool CreateAppWindow(int iWidth, int iHeight);

    // Handles at most one message of the thread; WM_QUIT becomes RequestExit.
    static void PumpMessage();
    // Handles the messages waiting, at most MAX_MESSAGES_PER_PUMP, so that
    // what was typed in one frame is in the boxes before the next click is
    // read, and a stream of messages still never holds a frame.
    static void PumpMessages();
    static constexpr int MAX_MESSAGES_PER_PUMP = 256;
    // The application the window procedure and the pump talk to, or null.
    static CBaseApp* GetCurrent();

    void SetWindowTitle(const std::string& strTitle);

    bool IsQuitRequested() const { return m_bQuitRequested; }
    bool UsesWindow() const { return m_bUseWindow; }
    int GetShowCommand() const { return m_iShowCommand; }

    CSignalWindowMessage m_sigWindowMessage;

protected:
    // Whether Init and CreateAppWindow make the window; SetArgs sets it first.
    void SetUseWindow(bool bUseWindow) { m_bUseWindow = bUseWindow; }

    static Platform::Win32::LRESULT WindowProc(HWND hWindow, unsigned uiMessage, Platform::Win32::WPARAM wParam,
                                               Platform::Win32::LPARAM lParam);

private:
    // One message: false when none was waiting or it was WM_QUIT.
    static bool TakeMessage();
    bool DestroyAppWindow();
    bool RegisterWindowClass();
    bool OpenWindow(int iWidth, int iHeight);
    void ShowAppWindow();

    bool m_bUseWindow = false;
    bool m_bQuitRequested = false;
    int m_iShowCommand = 0;
    HWND m_hWindow = nullptr;
    HINSTANCE m_hInstance = nullptr;
};
} // namespace Win32
} // namespace Sdk
