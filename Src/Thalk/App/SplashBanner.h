#pragma once

#include "Platform/Win32/WinTypes.h"

#include <string>

namespace Thalk
{
// The start-up banner: a borderless, top-most window centred on the screen
// that shows a bitmap until the game's systems are up, its colour key
// transparent. The program makes one at load; the start-up closes it.
class CSplashBanner
{
public:
    static constexpr const char* CLASS_NAME = "THALK_SPLASH";
    static constexpr const char* WINDOW_TITLE = "Banner";

    // The colour's components are 0 to 1; an empty path makes no window.
    CSplashBanner(const std::string& strImage, float fRed, float fGreen, float fBlue);
    ~CSplashBanner();
    CSplashBanner(const CSplashBanner&) = delete;
    CSplashBanner& operator=(const CSplashBanner&) = delete;

    // Destroys the window and the bitmap; closing a closed banner does nothing.
    void Close();

    // The banner made at load; null when there is none.
    static CSplashBanner* GetInstance() { return s_pInstance; }

    Platform::Win32::HWND GetWindow() const { return m_hWindow; }
    Platform::Win32::HBITMAP GetBitmap() const { return m_hBitmap; }
    int GetWidth() const { return m_iWidth; }
    int GetHeight() const { return m_iHeight; }
    Platform::Win32::COLORREF GetColourKey() const { return m_crKey; }
    int GetPaintCount() const { return m_iPaints; }

private:
    static Platform::Win32::LRESULT WindowProc(Platform::Win32::HWND hWindow, Platform::Win32::UINT uiMessage,
                                               Platform::Win32::WPARAM wParam, Platform::Win32::LPARAM lParam);
    bool LoadBitmap(const std::string& strImage);
    void CreateBannerWindow();
    void Paint(Platform::Win32::HWND hWindow);

    static CSplashBanner* s_pInstance;

    Platform::Win32::HWND m_hWindow = nullptr;
    Platform::Win32::HBITMAP m_hBitmap = nullptr;
    int m_iWidth = 0;
    int m_iHeight = 0;
    Platform::Win32::COLORREF m_crKey = 0;
    bool m_bClassRegistered = false;
    int m_iPaints = 0;
};
} // namespace Thalk
