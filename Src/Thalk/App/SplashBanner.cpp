/*
 * Puts a bitmap on screen before the message loop runs. The constructor loads the bitmap,
 * registers a window class, creates the window and paints it; a step that fails skips those after
 * it, and Close releases whatever was made. The static instance pointer links the window
 * procedure, which has no object of its own, to the banner that paints.
 */
#include "Thalk/App/SplashBanner.h"

#include "Platform/Win32/Gdi.h"
#include "Platform/Win32/MessagePump.h"
#include "Platform/Win32/WinMessages.h"
#include "Platform/Win32/Window.h"

namespace Thalk
{
namespace W = Platform::Win32;

CSplashBanner* CSplashBanner::s_pInstance = nullptr;

namespace
{
W::BYTE ColourByte(float fComponent)
{
    // The cast drops the fraction: 1.0 gives 255 and 0.5 gives 127.
    return static_cast<W::BYTE>(fComponent * 255.0f);
}
} // namespace

CSplashBanner::CSplashBanner(const std::string& strImage, float fRed, float fGreen, float fBlue)
    : m_crKey(W::RGB(ColourByte(fRed), ColourByte(fGreen), ColourByte(fBlue)))
{
    if (strImage.empty())
        return;
    // A bitmap whose size cannot be read makes no banner at all; one that
    // does not load makes an empty window.
    if (!LoadBitmap(strImage))
        return;
    CreateBannerWindow();
}

CSplashBanner::~CSplashBanner()
{
    Close();
    // A banner that never got as far as registering its class did not take the pointer, so it must
    // not clear another's.
    if (s_pInstance == this)
        s_pInstance = nullptr;
}

bool CSplashBanner::LoadBitmap(const std::string& strImage)
{
    m_hBitmap =
        static_cast<W::HBITMAP>(W::LoadImageA(nullptr, strImage.c_str(), W::IMAGE_BITMAP, 0, 0, W::LR_LOADFROMFILE));
    // Width and height stay 0 here, and the constructor still goes on to create the window.
    if (m_hBitmap == nullptr)
        return true;
    W::BITMAP bitmap{};
    if (W::GetObjectA(m_hBitmap, sizeof(bitmap), &bitmap) == 0)
    {
        // The handle is cleared along with the bitmap, or Close would delete it a second time.
        W::DeleteObject(m_hBitmap);
        m_hBitmap = nullptr;
        return false;
    }
    m_iWidth = bitmap.bmWidth;
    m_iHeight = bitmap.bmHeight;
    return true;
}

void CSplashBanner::CreateBannerWindow()
{
    const W::HINSTANCE hModule = W::GetModuleHandleA(nullptr);
    W::WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = W::CS_BYTEALIGNCLIENT | W::CS_BYTEALIGNWINDOW;
    windowClass.cbWndExtra = 30;
    windowClass.lpfnWndProc = &CSplashBanner::WindowProc;
    windowClass.hInstance = hModule;
    windowClass.hCursor = W::LoadCursorA(nullptr, W::IDC_WAIT);
    windowClass.hbrBackground = static_cast<W::HBRUSH>(W::GetStockObject(W::LTGRAY_BRUSH));
    windowClass.lpszClassName = CLASS_NAME;
    if (W::RegisterClassExA(&windowClass) == 0)
        return;
    // Kept apart from the window handle: if the window cannot be created, Close must still
    // unregister the class.
    m_bClassRegistered = true;
    // One banner per process: its window procedure finds it here.
    s_pInstance = this;
    // On a 1920 wide area a 640 wide bitmap starts at (1920 - 640) / 2 = 640. A bitmap larger than
    // the area gets a negative start and stays centred.
    const int iX = (W::GetSystemMetrics(W::SM_CXFULLSCREEN) - m_iWidth) / 2;
    const int iY = (W::GetSystemMetrics(W::SM_CYFULLSCREEN) - m_iHeight) / 2;
    m_hWindow =
        W::CreateWindowExA(W::WS_EX_TOOLWINDOW | W::WS_EX_TRANSPARENT | W::WS_EX_TOPMOST, CLASS_NAME, WINDOW_TITLE,
                           W::WS_POPUP, iX, iY, m_iWidth, m_iHeight, nullptr, nullptr, hModule, this);
    if (m_hWindow == nullptr)
        return;
    // Black stands for no key, so such a window is not layered. Otherwise the layered style must
    // be set first, because the attributes call fails on a window without it.
    if (m_crKey != W::RGB(0, 0, 0))
    {
        W::SetWindowLongA(m_hWindow, W::GWL_EXSTYLE,
                          W::GetWindowLongA(m_hWindow, W::GWL_EXSTYLE) | static_cast<W::LONG>(W::WS_EX_LAYERED));
        W::SetLayeredWindowAttributes(m_hWindow, m_crKey, 0, W::LWA_COLORKEY);
    }
    W::ShowWindow(m_hWindow, W::SW_SHOW);
    W::UpdateWindow(m_hWindow);
    // The first paint comes at once: the message loop starts only after the
    // game's systems, when the banner is gone.
    W::SendMessageA(m_hWindow, W::WM_PAINT, 0, 0);
}

void CSplashBanner::Close()
{
    if (m_hWindow != nullptr)
    {
        // The window goes first: a class cannot be unregistered while one of its windows exists,
        // and painting uses the bitmap.
        W::DestroyWindow(m_hWindow);
        m_hWindow = nullptr;
    }
    if (m_bClassRegistered)
    {
        W::UnregisterClassA(CLASS_NAME, W::GetModuleHandleA(nullptr));
        m_bClassRegistered = false;
    }
    if (m_hBitmap != nullptr)
    {
        W::DeleteObject(m_hBitmap);
        m_hBitmap = nullptr;
    }
}

W::LRESULT CSplashBanner::WindowProc(W::HWND hWindow, W::UINT uiMessage, W::WPARAM wParam, W::LPARAM lParam)
{
    if (uiMessage == W::WM_PAINT && s_pInstance != nullptr)
    {
        s_pInstance->Paint(hWindow);
        return 0;
    }
    return W::DefWindowProcA(hWindow, uiMessage, wParam, lParam);
}

// The whole bitmap, unchanged, at the window's top-left corner.
void CSplashBanner::Paint(W::HWND hWindow)
{
    W::PAINTSTRUCT paint{};
    W::HDC hDC = W::BeginPaint(hWindow, &paint);
    if (m_hBitmap != nullptr && hDC != nullptr)
    {
        W::HDC hMemory = W::CreateCompatibleDC(hDC);
        // A bitmap can be copied from only while selected into a memory context. The previous
        // object goes back before the context is deleted, which leaves the bitmap free for Close
        // to delete.
        W::HGDIOBJ hPrevious = W::SelectObject(hMemory, m_hBitmap);
        W::BitBlt(hDC, 0, 0, m_iWidth, m_iHeight, hMemory, 0, 0, W::SRCCOPY);
        W::SelectObject(hMemory, hPrevious);
        W::DeleteDC(hMemory);
    }
    W::EndPaint(hWindow, &paint);
    ++m_iPaints;
}
} // namespace Thalk
