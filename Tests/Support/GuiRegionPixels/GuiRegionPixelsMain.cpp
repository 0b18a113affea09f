// Reads a screenshot (PNG) and tells for each region given whether enough of
// its pixels lie near a colour: the windows a layout puts there are drawn.
// Usage: GuiRegionPixels <screenshot.png> <name>=<x>,<y>,<w>,<h>:<r>,<g>,<b>:<share %>...
// A pixel is near when each of its channels is within 40 of the colour's.
// A share written "<n>px" asks for at least n near pixels instead (a small
// thing on the screen). A region "nomagenta=<x>,<y>,<w>,<h>" fails when one
// of its pixels has the hue of the renderer's missing-texture magenta (red
// and blue alike and strong, green far below them), however lit. A region
// whose name begins with "mean" ("mean<what>=<x>,<y>,<w>,<h>") prints the
// mean colour of its pixels, "<name>: mean <r>,<g>,<b>", and never fails. A
// region whose name begins with "noband" ("noband<what>=<x>,<y>,<w>,<h>:<r>,<g>,<b>:<n>")
// fails when one of its rows holds n pixels in a row of the colour's hue,
// however lit or dimmed by a translucent panel drawn over it (a name plate's
// banner, a life bar), and prints its longest such run.
// Exits with 1 when a region fails, when an argument is malformed or when the
// picture cannot be read; each region's share is printed.
#include "Sdk/Data/Image.h"
#include "Sdk/File/Path.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
struct CRegion
{
    std::string m_strName;
    int m_aiBox[4] = {0, 0, 0, 0};
    int m_aiColour[3] = {0, 0, 0};
    int m_iShare = 0;
    // The share counts pixels, not per cent; or the region looks for magenta.
    bool m_bPixels = false;
    bool m_bMagenta = false;
    bool m_bMean = false;
    bool m_bBand = false;
};

bool IsMagenta(const std::uint8_t* pucPixel)
{
    const int iR = pucPixel[0], iG = pucPixel[1], iB = pucPixel[2];
    return iR >= 64 && iB >= 64 && iG * 4 < std::min(iR, iB) && std::abs(iR - iB) * 4 < std::max(iR, iB);
}

// The pixel's colour leaves grey the way the colour does (within some 25
// degrees), with at least a third of its strength: a plate's blue under the
// mini-map's brown ground keeps its hue, the floor's greys do not take it.
bool IsOfHue(const std::uint8_t* pucPixel, const int* piColour)
{
    const float fPixelMean = (pucPixel[0] + pucPixel[1] + pucPixel[2]) / 3.0f;
    const float fColourMean = (piColour[0] + piColour[1] + piColour[2]) / 3.0f;
    float fDot = 0.0f;
    float fPixel = 0.0f;
    float fColour = 0.0f;
    for (int c = 0; c < 3; ++c)
    {
        const float fP = pucPixel[c] - fPixelMean;
        const float fC = piColour[c] - fColourMean;
        fDot += fP * fC;
        fPixel += fP * fP;
        fColour += fC * fC;
    }
    return fColour > 0.0f && fPixel >= 0.1225f * fColour && fDot >= 0.9f * std::sqrt(fPixel * fColour);
}

bool ParseRegion(const std::string& strArgument, CRegion& kRegion)
{
    const size_t uiEqual = strArgument.find('=');
    if (uiEqual == std::string::npos || uiEqual == 0)
        return false;
    kRegion.m_strName = strArgument.substr(0, uiEqual);
    char cEnd = 0;
    if (kRegion.m_strName == "nomagenta" || kRegion.m_strName.rfind("mean", 0) == 0)
    {
        kRegion.m_bMagenta = kRegion.m_strName == "nomagenta";
        kRegion.m_bMean = !kRegion.m_bMagenta;
        return std::sscanf(strArgument.c_str() + uiEqual + 1, "%d,%d,%d,%d%c", &kRegion.m_aiBox[0], &kRegion.m_aiBox[1],
                           &kRegion.m_aiBox[2], &kRegion.m_aiBox[3], &cEnd) == 4 &&
               kRegion.m_aiBox[2] > 0 && kRegion.m_aiBox[3] > 0;
    }
    char acUnit[3] = {0, 0, 0};
    const int iRead =
        std::sscanf(strArgument.c_str() + uiEqual + 1, "%d,%d,%d,%d:%d,%d,%d:%d%2[px]%c", &kRegion.m_aiBox[0],
                    &kRegion.m_aiBox[1], &kRegion.m_aiBox[2], &kRegion.m_aiBox[3], &kRegion.m_aiColour[0],
                    &kRegion.m_aiColour[1], &kRegion.m_aiColour[2], &kRegion.m_iShare, acUnit, &cEnd);
    kRegion.m_bPixels = iRead == 9 && std::string(acUnit) == "px";
    kRegion.m_bBand = kRegion.m_strName.rfind("noband", 0) == 0;
    return (iRead == 8 || kRegion.m_bPixels) && !(kRegion.m_bBand && kRegion.m_bPixels) && kRegion.m_aiBox[2] > 0 &&
           kRegion.m_aiBox[3] > 0 && kRegion.m_iShare > 0 &&
           (kRegion.m_bPixels || kRegion.m_bBand || kRegion.m_iShare <= 100);
}
} // namespace

int main(int iArgc, char** ppcArgv)
{
    if (iArgc < 3)
    {
        std::fprintf(stderr, "Usage: GuiRegionPixels <screenshot.png> <name>=<x>,<y>,<w>,<h>:<r>,<g>,<b>:<share>...\n");
        return 1;
    }
    Sdk::CImage kImage;
    std::vector<std::uint8_t> vucRGBA;
    if (!kImage.Init() || !kImage.Load(Sdk::CPath(ppcArgv[1])) || !kImage.CopyPixels(Sdk::CImage::FORMAT_RGBA, vucRGBA))
    {
        std::printf("cannot read %s\n", ppcArgv[1]);
        return 1;
    }
    const int iWidth = static_cast<int>(kImage.GetWidth());
    const int iHeight = static_cast<int>(kImage.GetHeight());
    bool bAll = true;
    for (int i = 2; i < iArgc; ++i)
    {
        CRegion kRegion;
        if (!ParseRegion(ppcArgv[i], kRegion) || kRegion.m_aiBox[0] < 0 || kRegion.m_aiBox[1] < 0 ||
            kRegion.m_aiBox[0] + kRegion.m_aiBox[2] > iWidth || kRegion.m_aiBox[1] + kRegion.m_aiBox[3] > iHeight)
        {
            std::printf("bad region %s for a picture of %d x %d\n", ppcArgv[i], iWidth, iHeight);
            return 1;
        }
        long lNear = 0;
        long lMagenta = 0;
        long alSum[3] = {0, 0, 0};
        int iLongestRun = 0;
        for (int y = kRegion.m_aiBox[1]; y < kRegion.m_aiBox[1] + kRegion.m_aiBox[3]; ++y)
        {
            int iRun = 0;
            for (int x = kRegion.m_aiBox[0]; x < kRegion.m_aiBox[0] + kRegion.m_aiBox[2]; ++x)
            {
                // Rows as the file holds them, the first at the top.
                const std::uint8_t* pucPixel = &vucRGBA[(static_cast<size_t>(y) * iWidth + x) * 4];
                lMagenta += IsMagenta(pucPixel) ? 1 : 0;
                iRun = IsOfHue(pucPixel, kRegion.m_aiColour) ? iRun + 1 : 0;
                iLongestRun = std::max(iLongestRun, iRun);
                bool bNear = true;
                for (int c = 0; c < 3; ++c)
                {
                    bNear = bNear && std::abs(pucPixel[c] - kRegion.m_aiColour[c]) <= 40;
                    alSum[c] += pucPixel[c];
                }
                lNear += bNear ? 1 : 0;
            }
        }
        if (kRegion.m_bBand)
        {
            const bool bPassed = iLongestRun < kRegion.m_iShare;
            std::printf("%s: longest run of %d pixels of the hue of %d,%d,%d (at most %d wanted)%s\n",
                        kRegion.m_strName.c_str(), iLongestRun, kRegion.m_aiColour[0], kRegion.m_aiColour[1],
                        kRegion.m_aiColour[2], kRegion.m_iShare - 1, bPassed ? "" : " FAILED");
            bAll = bAll && bPassed;
            continue;
        }
        if (kRegion.m_bMean)
        {
            const long lCount = static_cast<long>(kRegion.m_aiBox[2]) * kRegion.m_aiBox[3];
            std::printf("%s: mean %ld,%ld,%ld\n", kRegion.m_strName.c_str(), alSum[0] / lCount, alSum[1] / lCount,
                        alSum[2] / lCount);
            continue;
        }
        if (kRegion.m_bMagenta)
        {
            std::printf("%s: %ld magenta pixels%s\n", kRegion.m_strName.c_str(), lMagenta, lMagenta ? " FAILED" : "");
            bAll = bAll && lMagenta == 0;
            continue;
        }
        if (kRegion.m_bPixels)
        {
            const bool bPassed = lNear >= kRegion.m_iShare;
            std::printf("%s: %ld pixels near %d,%d,%d (wanted %d)%s\n", kRegion.m_strName.c_str(), lNear,
                        kRegion.m_aiColour[0], kRegion.m_aiColour[1], kRegion.m_aiColour[2], kRegion.m_iShare,
                        bPassed ? "" : " FAILED");
            bAll = bAll && bPassed;
            continue;
        }
        const long lShare = lNear * 100 / (static_cast<long>(kRegion.m_aiBox[2]) * kRegion.m_aiBox[3]);
        const bool bPassed = lShare >= kRegion.m_iShare;
        std::printf("%s: %ld%% near %d,%d,%d (wanted %d%%)%s\n", kRegion.m_strName.c_str(), lShare,
                    kRegion.m_aiColour[0], kRegion.m_aiColour[1], kRegion.m_aiColour[2], kRegion.m_iShare,
                    bPassed ? "" : " FAILED");
        bAll = bAll && bPassed;
    }
    return bAll ? 0 : 1;
}
