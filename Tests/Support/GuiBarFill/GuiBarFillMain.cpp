// Reads a screenshot (PNG) and tells for each progress bar given whether its
// fill ends where its progress puts it: on the bar's middle row, the run of
// pixels near the fill colour starts at the bar's left inset and ends within
// 2 pixels of left inset + progress x inner width (the insets alike on both
// sides). A bar of no fill shows no such run.
// Usage: GuiBarFill <screenshot.png> <name>=<x>,<y>,<w>,<h>:<r>,<g>,<b>:<progress>...
// (the place in pixels, as the program's log gives it; the progress 0 to 1).
// Exits with 1 when a bar fails, when an argument is malformed or when the
// picture cannot be read; each bar's measure is printed.
#include "Sdk/Data/Image.h"
#include "Sdk/File/Path.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
constexpr int NEAR = 40;
constexpr float TOLERANCE = 2.0f;
// The widest inset a bar's look gives its fill.
constexpr int MAX_INSET = 6;

struct CBar
{
    std::string m_strName;
    float m_afBox[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    int m_aiColour[3] = {0, 0, 0};
    float m_fProgress = 0.0f;
};

bool ParseBar(const std::string& strArgument, CBar& kBar)
{
    const size_t uiEqual = strArgument.find('=');
    if (uiEqual == std::string::npos || uiEqual == 0)
        return false;
    kBar.m_strName = strArgument.substr(0, uiEqual);
    char cEnd = 0;
    const int iRead = std::sscanf(strArgument.c_str() + uiEqual + 1, "%f,%f,%f,%f:%d,%d,%d:%f%c", &kBar.m_afBox[0],
                                  &kBar.m_afBox[1], &kBar.m_afBox[2], &kBar.m_afBox[3], &kBar.m_aiColour[0],
                                  &kBar.m_aiColour[1], &kBar.m_aiColour[2], &kBar.m_fProgress, &cEnd);
    for (float fValue : kBar.m_afBox)
        if (!std::isfinite(fValue))
            return false;
    return iRead == 8 && kBar.m_afBox[2] >= 4.0f && kBar.m_afBox[3] >= 1.0f && kBar.m_fProgress >= 0.0f &&
           kBar.m_fProgress <= 1.0f;
}

class CPicture
{
public:
    bool Load(const char* szFile)
    {
        Sdk::CImage kImage;
        if (!kImage.Init() || !kImage.Load(Sdk::CPath(szFile)) ||
            !kImage.CopyPixels(Sdk::CImage::FORMAT_RGBA, m_vucRGBA))
            return false;
        m_iWidth = static_cast<int>(kImage.GetWidth());
        m_iHeight = static_cast<int>(kImage.GetHeight());
        return true;
    }
    bool Holds(int x, int y) const { return x >= 0 && y >= 0 && x < m_iWidth && y < m_iHeight; }
    bool IsNear(int x, int y, const int (&aiColour)[3]) const
    {
        // Rows as the file holds them, the first at the top.
        const std::uint8_t* pucPixel = &m_vucRGBA[(static_cast<size_t>(y) * m_iWidth + x) * 4];
        for (int c = 0; c < 3; ++c)
            if (std::abs(pucPixel[c] - aiColour[c]) > NEAR)
                return false;
        return true;
    }
    int Width() const { return m_iWidth; }
    int Height() const { return m_iHeight; }

private:
    std::vector<std::uint8_t> m_vucRGBA;
    int m_iWidth = 0;
    int m_iHeight = 0;
};

bool CheckBar(const CPicture& kPicture, const CBar& kBar)
{
    const int iLeft = static_cast<int>(std::floor(kBar.m_afBox[0]));
    const int iRight = static_cast<int>(std::ceil(kBar.m_afBox[0] + kBar.m_afBox[2]));
    const int iRow = static_cast<int>(std::floor(kBar.m_afBox[1] + kBar.m_afBox[3] / 2.0f));
    if (!kPicture.Holds(iLeft, iRow) || !kPicture.Holds(iRight - 1, iRow))
    {
        std::printf("%s: the bar lies outside the picture of %d x %d FAILED\n", kBar.m_strName.c_str(),
                    kPicture.Width(), kPicture.Height());
        return false;
    }
    int iStart = -1;
    for (int x = iLeft; x < iRight && iStart < 0; ++x)
        if (kPicture.IsNear(x, iRow, kBar.m_aiColour))
            iStart = x;
    if (iStart < 0)
    {
        // No fill: right only when the progress fills less than a pixel.
        const bool bPassed = kBar.m_fProgress * kBar.m_afBox[2] < 1.0f + TOLERANCE;
        std::printf("%s: no fill on row %d for a progress of %.4f%s\n", kBar.m_strName.c_str(), iRow,
                    static_cast<double>(kBar.m_fProgress), bPassed ? "" : " FAILED");
        return bPassed;
    }
    int iEnd = iStart;
    while (iEnd < iRight && kPicture.IsNear(iEnd, iRow, kBar.m_aiColour))
        ++iEnd;
    const float fInset = static_cast<float>(iStart) - kBar.m_afBox[0];
    const float fInner = kBar.m_afBox[2] - 2.0f * std::max(fInset, 0.0f);
    const float fExpected = static_cast<float>(iStart) + kBar.m_fProgress * fInner;
    const bool bPassed =
        fInset < static_cast<float>(MAX_INSET) + 1.0f && std::fabs(static_cast<float>(iEnd) - fExpected) <= TOLERANCE;
    std::printf("%s: filled from %d to %d on row %d, %.1f expected for a progress of %.4f%s\n", kBar.m_strName.c_str(),
                iStart, iEnd, iRow, static_cast<double>(fExpected), static_cast<double>(kBar.m_fProgress),
                bPassed ? "" : " FAILED");
    return bPassed;
}
} // namespace

int main(int iArgc, char** ppcArgv)
{
    if (iArgc < 3)
    {
        std::fprintf(stderr, "Usage: GuiBarFill <screenshot.png> <name>=<x>,<y>,<w>,<h>:<r>,<g>,<b>:<progress>...\n");
        return 1;
    }
    CPicture kPicture;
    if (!kPicture.Load(ppcArgv[1]))
    {
        std::printf("cannot read %s\n", ppcArgv[1]);
        return 1;
    }
    bool bAll = true;
    for (int i = 2; i < iArgc; ++i)
    {
        CBar kBar;
        if (!ParseBar(ppcArgv[i], kBar))
        {
            std::printf("bad bar %s\n", ppcArgv[i]);
            return 1;
        }
        bAll = CheckBar(kPicture, kBar) && bAll;
    }
    return bAll ? 0 : 1;
}
