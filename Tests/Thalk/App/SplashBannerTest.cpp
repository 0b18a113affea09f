/*
 * Checks the splash window against the real window system: its size, styles, colour key and
 * clean-up. A small bitmap file is written by hand into a temporary folder, so the expected size
 * is known exactly. The other tests cover an image that can't be read and an empty path.
 */
#include "Thalk/App/SplashBanner.h"
#include "Platform/Win32/Gdi.h"
#include "Platform/Win32/Window.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace
{
namespace W = Platform::Win32;

// Appends the lowest byte first, as bitmap files need: 54 becomes 36 00 00 00 in hex.
void Put32(std::string& strOut, std::uint32_t uiValue)
{
    for (int i = 0; i < 4; ++i)
        strOut += static_cast<char>((uiValue >> (8 * i)) & 0xFF);
}

// A 24-bit bitmap file of one colour.
std::string BitmapFile(int iWidth, int iHeight)
{
    // Bitmap rows are padded to a multiple of four bytes. A width of 40 gives 120, already a
    // multiple; a width of 1 would give 4 instead of 3.
    const int iRow = (iWidth * 3 + 3) / 4 * 4;
    const std::uint32_t uiPixels = static_cast<std::uint32_t>(iRow * iHeight);
    std::string strFile = "BM";
    // The pixels start at byte 54, after a file header of 14 bytes and an info header of 40. At 40
    // by 30 the file has 54 + 3600 = 3654 bytes.
    Put32(strFile, 54 + uiPixels);
    Put32(strFile, 0);
    Put32(strFile, 54);
    Put32(strFile, 40);
    Put32(strFile, static_cast<std::uint32_t>(iWidth));
    Put32(strFile, static_cast<std::uint32_t>(iHeight));
    // One plane and 24 bits per pixel, two bytes each. The explicit length keeps the zero bytes,
    // which would otherwise end the string early.
    strFile += std::string("\x01\x00\x18\x00", 4);
    for (int i = 0; i < 6; ++i)
        Put32(strFile, 0);
    strFile += std::string(uiPixels, '\x40');
    return strFile;
}

TEST(SplashBanner, ShowsTheBitmapInALayeredTopMostWindowUntilClosed)
{
    ::Test::CTempDir dir;
    dir.WriteFile("Splash.bmp", BitmapFile(40, 30));
    Thalk::CSplashBanner banner((dir.Path() / "Splash.bmp").string(), 1.0f, 1.0f, 1.0f);
    ASSERT_EQ(Thalk::CSplashBanner::GetInstance(), &banner);
    const W::HWND hWindow = banner.GetWindow();
    ASSERT_TRUE(W::IsWindow(hWindow));
    EXPECT_NE(banner.GetBitmap(), nullptr);
    W::RECT client{};
    ASSERT_TRUE(W::GetClientRect(hWindow, &client));
    EXPECT_EQ(client.right - client.left, 40);
    EXPECT_EQ(client.bottom - client.top, 30);
    const auto uiExStyle = static_cast<W::DWORD>(W::GetWindowLongA(hWindow, W::GWL_EXSTYLE));
    for (W::DWORD uiStyle : {W::WS_EX_TOOLWINDOW, W::WS_EX_TRANSPARENT, W::WS_EX_TOPMOST, W::WS_EX_LAYERED})
        EXPECT_NE(uiExStyle & uiStyle, 0u) << uiStyle;
    W::COLORREF key = 0;
    W::DWORD uiFlags = 0;
    ASSERT_TRUE(W::GetLayeredWindowAttributes(hWindow, &key, nullptr, &uiFlags));
    // The three colour parts of 1.0 given to the banner arrive as 255 each.
    EXPECT_EQ(key, W::RGB(255, 255, 255)) << "white is the transparent colour";
    EXPECT_EQ(uiFlags, W::LWA_COLORKEY);
    EXPECT_EQ(banner.GetPaintCount(), 1) << "painted once shown";

    banner.Close();
    EXPECT_FALSE(W::IsWindow(hWindow));
    EXPECT_EQ(banner.GetBitmap(), nullptr);
    W::WNDCLASSA again{};
    again.lpfnWndProc = &W::DefWindowProcA;
    again.hInstance = W::GetModuleHandleA(nullptr);
    again.lpszClassName = Thalk::CSplashBanner::CLASS_NAME;
    // Registering the same class name again for this module succeeds only if Close has
    // unregistered it.
    EXPECT_NE(W::RegisterClassA(&again), 0) << "the class went with the window";
    W::UnregisterClassA(Thalk::CSplashBanner::CLASS_NAME, again.hInstance);
    // Closing a second time must be harmless.
    banner.Close();
}

TEST(SplashBanner, AMissingImageMakesAnEmptyWindowAndABlackKeyNoLayer)
{
    Thalk::CSplashBanner banner("./no/such/Splash.bmp", 0.0f, 0.0f, 0.0f);
    ASSERT_TRUE(W::IsWindow(banner.GetWindow()));
    EXPECT_EQ(banner.GetBitmap(), nullptr);
    EXPECT_EQ(banner.GetWidth(), 0);
    // With a black key the window must not get the layered style.
    EXPECT_EQ(W::GetWindowLongA(banner.GetWindow(), W::GWL_EXSTYLE) & static_cast<W::LONG>(W::WS_EX_LAYERED), 0);
    banner.Close();
    EXPECT_EQ(banner.GetWindow(), nullptr);
}

TEST(SplashBanner, AnEmptyPathMakesNothing)
{
    Thalk::CSplashBanner banner("", 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(banner.GetWindow(), nullptr);
    // The banner object exists here, but without a window it does not become the instance.
    EXPECT_EQ(Thalk::CSplashBanner::GetInstance(), nullptr);
}
} // namespace
