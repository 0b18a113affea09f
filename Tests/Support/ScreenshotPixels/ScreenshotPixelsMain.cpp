// Reads a match screenshot (PNG) and the game log that placed the heroes in
// it ("Screenshot hero <name> (<id>) from <feet x> <feet y> to <top x> <top y>"
// lines), and tells for each hero what is drawn where the camera puts it:
// the level's floor around its feet must be drawn (not the renderer's black
// background), and the colours of its own screen region are printed beside
// the floor's. Exits with 1 when a hero has no floor drawn around it, or when
// the log places no hero.
// Usage: ScreenshotPixels <screenshot.png> <game log>
#include "Sdk/Data/Image.h"
#include "Sdk/File/Path.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using CColour = std::array<std::uint8_t, 3>;

struct CPicture
{
    std::uint32_t m_uiWidth = 0;
    std::uint32_t m_uiHeight = 0;
    std::vector<std::uint8_t> m_vucRGBA;

    bool Inside(int iX, int iY) const
    {
        return iX >= 0 && iY >= 0 && iX < static_cast<int>(m_uiWidth) && iY < static_cast<int>(m_uiHeight);
    }
    CColour At(int iX, int iY) const
    {
        const std::size_t uiAt = (static_cast<std::size_t>(iY) * m_uiWidth + static_cast<std::size_t>(iX)) * 4;
        return {m_vucRGBA[uiAt], m_vucRGBA[uiAt + 1], m_vucRGBA[uiAt + 2]};
    }
};

struct CHeroPlace
{
    std::string m_strName;
    float m_afFeet[2];
    float m_afTop[2];
};

// The colours of the pixels of a box, most frequent first, and how many of
// them are drawn (not the black background).
struct CColours
{
    std::map<CColour, int> m_mapCounts;
    int m_iDrawn = 0;
    int m_iTotal = 0;

    void Add(const CColour& kColour)
    {
        ++m_mapCounts[kColour];
        ++m_iTotal;
        if (kColour != CColour{0, 0, 0})
            ++m_iDrawn;
    }
    std::string Describe() const
    {
        std::vector<std::pair<int, CColour>> vByCount;
        for (const auto& kEntry : m_mapCounts)
            vByCount.push_back({kEntry.second, kEntry.first});
        std::sort(vByCount.rbegin(), vByCount.rend());
        std::ostringstream kText;
        for (std::size_t i = 0; i < vByCount.size() && i < 3; ++i)
            kText << (i ? ", " : "") << "(" << int(vByCount[i].second[0]) << " " << int(vByCount[i].second[1]) << " "
                  << int(vByCount[i].second[2]) << ") " << (100 * vByCount[i].first / std::max(m_iTotal, 1)) << "%";
        return kText.str();
    }
};

bool ReadPlaces(const std::string& strLog, std::vector<CHeroPlace>& vkPlaces)
{
    std::ifstream kLog(strLog);
    std::string strLine;
    while (std::getline(kLog, strLine))
    {
        const std::size_t uiAt = strLine.find("Screenshot hero ");
        if (uiAt == std::string::npos)
            continue;
        std::istringstream kWords(strLine.substr(uiAt + 16));
        CHeroPlace kPlace;
        std::string strId, strFrom, strTo;
        if (kWords >> kPlace.m_strName >> strId >> strFrom >> kPlace.m_afFeet[0] >> kPlace.m_afFeet[1] >> strTo >>
                kPlace.m_afTop[0] >> kPlace.m_afTop[1] &&
            strFrom == "from" && strTo == "to")
            vkPlaces.push_back(kPlace);
    }
    return !vkPlaces.empty();
}

// The floor: a band across the feet, left and right of the hero's column.
CColours FloorAround(const CPicture& kPicture, const CHeroPlace& kPlace)
{
    CColours kColours;
    const int iX = static_cast<int>(kPlace.m_afFeet[0]);
    const int iY = static_cast<int>(kPlace.m_afFeet[1]);
    for (int y = iY - 4; y <= iY + 4; ++y)
        for (int x = iX - 40; x <= iX + 40; ++x)
            if (std::abs(x - iX) > 16 && kPicture.Inside(x, y))
                kColours.Add(kPicture.At(x, y));
    return kColours;
}

// The hero: the column from its feet to the top of its model.
CColours HeroRegion(const CPicture& kPicture, const CHeroPlace& kPlace)
{
    CColours kColours;
    const int iTop = static_cast<int>(std::min(kPlace.m_afFeet[1], kPlace.m_afTop[1]));
    const int iBottom = static_cast<int>(std::max(kPlace.m_afFeet[1], kPlace.m_afTop[1]));
    const int iX = static_cast<int>((kPlace.m_afFeet[0] + kPlace.m_afTop[0]) * 0.5f);
    for (int y = iTop; y <= iBottom; ++y)
        for (int x = iX - 6; x <= iX + 6; ++x)
            if (kPicture.Inside(x, y))
                kColours.Add(kPicture.At(x, y));
    return kColours;
}
} // namespace

int main(int iArgc, char** ppcArgv)
{
    if (iArgc != 3)
    {
        std::fprintf(stderr, "usage: %s <screenshot.png> <game log>\n", ppcArgv[0]);
        return 2;
    }
    Sdk::CImage kImage;
    CPicture kPicture;
    if (!kImage.Init() || !kImage.Load(Sdk::CPath(ppcArgv[1])) ||
        !kImage.CopyPixels(Sdk::CImage::FORMAT_RGBA, kPicture.m_vucRGBA))
    {
        std::printf("%s cannot be read as a picture\n", ppcArgv[1]);
        return 1;
    }
    kPicture.m_uiWidth = kImage.GetWidth();
    kPicture.m_uiHeight = kImage.GetHeight();
    std::vector<CHeroPlace> vkPlaces;
    if (!ReadPlaces(ppcArgv[2], vkPlaces))
    {
        std::printf("the log places no hero in the screenshot\n");
        return 1;
    }
    bool bSeen = true;
    for (const CHeroPlace& kPlace : vkPlaces)
    {
        const CColours kFloor = FloorAround(kPicture, kPlace);
        const CColours kHero = HeroRegion(kPicture, kPlace);
        std::printf("%s at %.0f %.0f: floor around it %d%% drawn: %s; its region: %s\n", kPlace.m_strName.c_str(),
                    static_cast<double>(kPlace.m_afFeet[0]), static_cast<double>(kPlace.m_afFeet[1]),
                    100 * kFloor.m_iDrawn / std::max(kFloor.m_iTotal, 1), kFloor.Describe().c_str(),
                    kHero.Describe().c_str());
        // Nearly all of it: the band may reach past the floor's edge.
        bSeen = bSeen && kFloor.m_iTotal > 0 && kFloor.m_iDrawn * 10 >= kFloor.m_iTotal * 9;
    }
    kImage.Release();
    return bSeen ? 0 : 1;
}
