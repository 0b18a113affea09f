/*
 * Registers a window class, creates one 800 by 600 window of it, and on destruction undoes both in
 * reverse order before draining the message queue. A test passes its own procedure to see the
 * window's messages, or leaves them to the default handling.
 */
#pragma once

#include "Platform/Win32/MessagePump.h"
#include "Platform/Win32/Window.h"

namespace Test
{
// A window of the Win32 stand-in (SDL's dummy driver under test) with a class
// of its own, both gone with the object, and the thread's queue emptied.
class CTestWindow
{
public:
    explicit CTestWindow(const char* szClassName, Platform::Win32::WNDPROC pfnProc = &DefaultProc)
        : m_szClassName(szClassName)
    {
        namespace W = Platform::Win32;
        W::WNDCLASSA kClass{};
        kClass.lpfnWndProc = pfnProc;
        kClass.hInstance = W::GetModuleHandleA(nullptr);
        kClass.lpszClassName = szClassName;
        W::RegisterClassA(&kClass);
        // The class has to be registered by now, since the window is created by the class's name;
        // the same string is also the title.
        m_hWindow = W::CreateWindowExA(0, szClassName, szClassName, W::WS_OVERLAPPED, 0, 0, 800, 600, nullptr, nullptr,
                                       kClass.hInstance, nullptr);
    }

    ~CTestWindow()
    {
        namespace W = Platform::Win32;
        W::DestroyWindow(m_hWindow);
        W::UnregisterClassA(m_szClassName, W::GetModuleHandleA(nullptr));
        // Drained last, so that messages left by the destruction go too and the next test on this
        // thread starts without them.
        W::MSG kMessage{};
        while (W::PeekMessageA(&kMessage, nullptr, 0, 0, W::PM_REMOVE) != W::FALSE)
        {
        }
    }

    CTestWindow(const CTestWindow&) = delete;
    CTestWindow& operator=(const CTestWindow&) = delete;

    Platform::Win32::HWND Get() const { return m_hWindow; }

private:
    static Platform::Win32::LRESULT DefaultProc(Platform::Win32::HWND hWindow, Platform::Win32::UINT uiMessage,
                                                Platform::Win32::WPARAM wParam, Platform::Win32::LPARAM lParam)
    {
        return Platform::Win32::DefWindowProcA(hWindow, uiMessage, wParam, lParam);
    }

    // Only the pointer is kept and the destructor reads it again, so the string must outlive the
    // object, as a literal does.
    const char* m_szClassName;
    Platform::Win32::HWND m_hWindow = nullptr;
};
} // namespace Test
