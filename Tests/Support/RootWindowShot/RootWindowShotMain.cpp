// Writes what the X display shows, its root window with every window over
// it, as a PNG: the picture a player sees on the desktop, not the one the
// game draws for itself.
// Usage: RootWindowShot <picture.png> (the display named in DISPLAY).
// Exits with 1, saying why, when the display or the picture fails.
#include "Sdk/Data/Image.h"
#include "Sdk/File/Path.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{
// The share of a channel's mask that a pixel holds, as a byte.
std::uint8_t Channel(unsigned long ulPixel, unsigned long ulMask)
{
    if (ulMask == 0)
        return 0;
    int iShift = 0;
    while (((ulMask >> iShift) & 1u) == 0)
        ++iShift;
    const unsigned long ulMax = ulMask >> iShift;
    return static_cast<std::uint8_t>(((ulPixel & ulMask) >> iShift) * 255u / ulMax);
}
} // namespace

int main(int iArgc, char** ppcArgv)
{
    if (iArgc != 2)
    {
        std::fprintf(stderr, "Usage: RootWindowShot <picture.png>\n");
        return 1;
    }
    const std::unique_ptr<Display, int (*)(Display*)> pDisplay(XOpenDisplay(nullptr), XCloseDisplay);
    if (!pDisplay)
    {
        std::fprintf(stderr, "no X display can be opened\n");
        return 1;
    }
    const Window kRoot = DefaultRootWindow(pDisplay.get());
    XWindowAttributes kAttributes{};
    if (XGetWindowAttributes(pDisplay.get(), kRoot, &kAttributes) == 0)
    {
        std::fprintf(stderr, "the root window cannot be read\n");
        return 1;
    }
    // XDestroyImage is a macro: no function to point to.
    const auto destroy = [](XImage* pImage) { XDestroyImage(pImage); };
    const std::unique_ptr<XImage, decltype(destroy)> pImage(
        XGetImage(pDisplay.get(), kRoot, 0, 0, static_cast<unsigned int>(kAttributes.width),
                  static_cast<unsigned int>(kAttributes.height), AllPlanes, ZPixmap),
        destroy);
    if (!pImage)
    {
        std::fprintf(stderr, "the root window's picture cannot be taken\n");
        return 1;
    }
    const int iWidth = pImage->width;
    const int iHeight = pImage->height;
    std::vector<std::uint8_t> vucRGB(static_cast<std::size_t>(iWidth) * static_cast<std::size_t>(iHeight) * 3);
    // The kit's images keep their bottom row first.
    std::size_t uiAt = 0;
    for (int iY = iHeight - 1; iY >= 0; --iY)
    {
        for (int iX = 0; iX < iWidth; ++iX)
        {
            const unsigned long ulPixel = XGetPixel(pImage.get(), iX, iY);
            vucRGB[uiAt++] = Channel(ulPixel, pImage->red_mask);
            vucRGB[uiAt++] = Channel(ulPixel, pImage->green_mask);
            vucRGB[uiAt++] = Channel(ulPixel, pImage->blue_mask);
        }
    }
    Sdk::CImage kPicture;
    if (!kPicture.Init() ||
        !kPicture.Create(static_cast<std::uint32_t>(iWidth), static_cast<std::uint32_t>(iHeight),
                         Sdk::CImage::FORMAT_RGB) ||
        !kPicture.SetPixels(vucRGB.data(), Sdk::CImage::FORMAT_RGB) || !kPicture.Save(Sdk::CPath(ppcArgv[1])))
    {
        std::fprintf(stderr, "%s cannot be written\n", ppcArgv[1]);
        return 1;
    }
    std::printf("%dx%d\n", iWidth, iHeight);
    return 0;
}
