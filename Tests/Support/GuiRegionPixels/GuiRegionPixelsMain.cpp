// Reads a screenshot (PNG) and tells for each region given whether enough of
// its pixels lie near a colour: the windows a layout puts there are drawn.
// Usage: GuiRegionPixels <screenshot.png> <name>=<x>,<y>,<w>,<h>:<r>,<g>,<b>:<share %>...
// A pixel is near when each of its channels is within 40 of the colour's.
// Exits with 1 when a region fails, when an argument is malformed or when the
// picture cannot be read; each region's share is printed.
#include "Sdk/Data/Image.h"
#include "Sdk/File/Path.h"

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
};

bool ParseRegion(const std::string& strArgument, CRegion& kRegion)
{
    const size_t uiEqual = strArgument.find('=');
    if (uiEqual == std::string::npos || uiEqual == 0)
        return false;
    kRegion.m_strName = strArgument.substr(0, uiEqual);
    char cEnd = 0;
    const int iRead = std::sscanf(strArgument.c_str() + uiEqual + 1, "%d,%d,%d,%d:%d,%d,%d:%d%c", &kRegion.m_aiBox[0],
                                  &kRegion.m_aiBox[1], &kRegion.m_aiBox[2], &kRegion.m_aiBox[3], &kRegion.m_aiColour[0],
                                  &kRegion.m_aiColour[1], &kRegion.m_aiColour[2], &kRegion.m_iShare, &cEnd);
    return iRead == 8 && kRegion.m_aiBox[2] > 0 && kRegion.m_aiBox[3] > 0 && kRegion.m_iShare > 0 &&
           kRegion.m_iShare <= 100;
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
        for (int y = kRegion.m_aiBox[1]; y < kRegion.m_aiBox[1] + kRegion.m_aiBox[3]; ++y)
            for (int x = kRegion.m_aiBox[0]; x < kRegion.m_aiBox[0] + kRegion.m_aiBox[2]; ++x)
            {
                // Rows as the file holds them, the first at the top.
                const std::uint8_t* pucPixel = &vucRGBA[(static_cast<size_t>(y) * iWidth + x) * 4];
                bool bNear = true;
                for (int c = 0; c < 3; ++c)
                    bNear = bNear && std::abs(pucPixel[c] - kRegion.m_aiColour[c]) <= 40;
                lNear += bNear ? 1 : 0;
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
