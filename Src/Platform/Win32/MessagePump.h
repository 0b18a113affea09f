#pragma once

// The thread's message queue. Each call of PeekMessageA first takes messages
// posted with PostMessageA, then the window system's events translated into
// Win32 messages (focus → WM_ACTIVATE, size → WM_SIZE, close button →
// WM_SYSCOMMAND SC_CLOSE, keys → WM_KEYDOWN/WM_KEYUP with virtual-key codes,
// text → WM_CHAR). WM_QUIT comes last, when nothing else is waiting: it is
// posted by PostQuitMessage, by the window system's quit event, and when the
// process receives SIGINT or SIGTERM.

#include "Platform/Win32/WinTypes.h"

namespace Platform
{
namespace Win32
{

struct POINT
{
    LONG x;
    LONG y;
};

struct MSG
{
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};

constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;

// SIGINT and SIGTERM post WM_QUIT instead of ending the process, unless a
// handler other than the default one is already installed. The first
// PeekMessageA installs them; a program installs them when it is loaded
// (QuitSignalsAtLoad.cpp) so that a signal during its start-up also reaches
// the message queue. Safe to call before any static object is made.
void InstallQuitSignals();

// True once a quit signal has come: the program ends at once, without what a
// player's own quit shows first (the end clips).
bool HasQuitSignalCome();

// A quit that does not end: once a quit signal has come, the process has
// uiLimitMs to end. When it has not, a thread of the watchdog's own (the main
// thread may be blocked in a library call) calls the overdue handler with the
// reason, writes the reason to standard error and ends the process with
// iExitCode. Later signals do not move the deadline. Started once.
void StartQuitWatchdog(unsigned uiLimitMs, int iExitCode);
// The handler runs on the watchdog's thread and must not wait for the main
// thread. Setting another (or null) waits until a running handler is done.
using FQuitOverdue = void (*)(void* pContext, const char* szReason);
void SetQuitOverdueHandler(FQuitOverdue pfnHandler, void* pContext);

// One message (a null window and a zero range mean: any message of the thread).
BOOL PeekMessageA(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags);
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// Calls the window procedure at once.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DispatchMessageA(const MSG* message);
// Character messages are produced from the window system's text input, so
// translation only reports whether the message was a key message.
BOOL TranslateMessage(const MSG* message);

// The message of a press or release of the mouse's button 0 (left), 1
// (right), 2 (middle) or 3 (first side button), with its wParam; 0 for any
// other button. The window hears of the buttons a mouse device's records
// carry, in order with the keys and characters typed around them.
UINT MouseButtonMessage(int iButton, bool bDown, WPARAM* pwParam);
} // namespace Win32
} // namespace Platform
