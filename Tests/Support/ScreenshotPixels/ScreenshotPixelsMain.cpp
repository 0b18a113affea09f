// Reads a match screenshot (PNG) and the game log that placed the heroes in
// it ("Screenshot hero <name> (<id>) from <feet x> <feet y> to <top x> <top y>"
// lines), and tells for each hero what is drawn where the camera puts it.
// Colours are compared by their shares of red, green and blue, so that a
// texture's colour is found however the light dims it:
// - the floor around each hero's feet is mostly the floor texture's colour,
//   in more than one tone (the texture, not a flat colour);
// - the walls' colour, unlike the floor's, is seen in the picture;
// - each hero's region holds its body colour, and its team ring's colour lies
//   around its feet;
// - no area of 9 x 9 pixels is the pure red that a mesh without working
//   material shows (a text's strokes in that red, as the kill feed's, are
//   thinner, even where two letters touch).
// Exits with 1 when one of these fails, or when the log places no hero.
// Usage: ScreenshotPixels <screenshot.png> <game log> <floor r,g,b> <wall r,g,b>
//            <hero>=<body r,g,b>+<ring r,g,b>...
#include "Sdk/Data/Image.h"
#include "Sdk/File/Path.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

// A colour as seen under the match's light: its shares of red, green and
// blue within 0.05 of the reference's, and not near black.
bool LooksLike(const CColour& kPixel, const CColour& kReference)
{
    const int iSum = kPixel[0] + kPixel[1] + kPixel[2];
    const int iReference = kReference[0] + kReference[1] + kReference[2];
    if (iSum < 60 || iReference == 0)
        return false;
    for (int i = 0; i < 3; ++i)
        if (std::fabs(static_cast<double>(kPixel[i]) / iSum - static_cast<double>(kReference[i]) / iReference) > 0.05)
            return false;
    return true;
}

// "r,g,b" of values 0 to 255.
bool ParseColour(const std::string& strText, CColour& kColour)
{
    int a[3];
    char cEnd = 0;
    if (std::sscanf(strText.c_str(), "%d,%d,%d%c", &a[0], &a[1], &a[2], &cEnd) != 3)
        return false;
    for (int i = 0; i < 3; ++i)
    {
        if (a[i] < 0 || a[i] > 255)
            return false;
        kColour[i] = static_cast<std::uint8_t>(a[i]);
    }
    return true;
}

struct CHeroColours
{
    CColour m_kBody;
    CColour m_kRing;
};

// "<hero>=<body r,g,b>+<ring r,g,b>".
bool ParseHero(const std::string& strText, std::map<std::string, CHeroColours>& mapHeroes)
{
    const std::size_t uiEqual = strText.find('=');
    const std::size_t uiPlus = strText.find('+');
    CHeroColours kColours;
    if (uiEqual == std::string::npos || uiPlus == std::string::npos || uiPlus < uiEqual ||
        !ParseColour(strText.substr(uiEqual + 1, uiPlus - uiEqual - 1), kColours.m_kBody) ||
        !ParseColour(strText.substr(uiPlus + 1), kColours.m_kRing))
        return false;
    mapHeroes[strText.substr(0, uiEqual)] = kColours;
    return true;
}

// The pixels of the colours that look like the reference, and how far their
// brightness spreads.
struct CMatches
{
    int m_iCount = 0;
    int m_iDarkest = 765;
    int m_iBrightest = 0;

    void Add(const CColour& kPixel)
    {
        ++m_iCount;
        const int iSum = kPixel[0] + kPixel[1] + kPixel[2];
        m_iDarkest = std::min(m_iDarkest, iSum);
        m_iBrightest = std::max(m_iBrightest, iSum);
    }
};

CMatches Matching(const CColours& kColours, const CColour& kReference)
{
    CMatches kMatches;
    for (const auto& [kColour, iCount] : kColours.m_mapCounts)
        if (LooksLike(kColour, kReference))
            for (int i = 0; i < iCount; ++i)
                kMatches.Add(kColour);
    return kMatches;
}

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

// The ring under the hero: a box about its feet.
CColours RingAround(const CPicture& kPicture, const CHeroPlace& kPlace)
{
    CColours kColours;
    const int iX = static_cast<int>(kPlace.m_afFeet[0]);
    const int iY = static_cast<int>(kPlace.m_afFeet[1]);
    for (int y = iY - 15; y <= iY + 15; ++y)
        for (int x = iX - 30; x <= iX + 30; ++x)
            if (kPicture.Inside(x, y))
                kColours.Add(kPicture.At(x, y));
    return kColours;
}

CColours Whole(const CPicture& kPicture)
{
    CColours kColours;
    for (int y = 0; y < static_cast<int>(kPicture.m_uiHeight); ++y)
        for (int x = 0; x < static_cast<int>(kPicture.m_uiWidth); ++x)
            kColours.Add(kPicture.At(x, y));
    return kColours;
}

// The pixels of pure red whose whole 9 x 9 square is pure red: the surface
// of a mesh drawn without its material, not a line of red text.
int SolidRedPixels(const CPicture& kPicture)
{
    constexpr int HALF = 4;
    const CColour kRed{255, 0, 0};
    int iCount = 0;
    for (int y = HALF; y + HALF < static_cast<int>(kPicture.m_uiHeight); ++y)
        for (int x = HALF; x + HALF < static_cast<int>(kPicture.m_uiWidth); ++x)
        {
            bool bSolid = true;
            for (int j = -HALF; j <= HALF && bSolid; ++j)
                for (int i = -HALF; i <= HALF && bSolid; ++i)
                    bSolid = kPicture.At(x + i, y + j) == kRed;
            iCount += bSolid ? 1 : 0;
        }
    return iCount;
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
    CColour kFloorColour{}, kWallColour{};
    std::map<std::string, CHeroColours> mapHeroes;
    bool bArguments = iArgc >= 5 && ParseColour(ppcArgv[3], kFloorColour) && ParseColour(ppcArgv[4], kWallColour);
    for (int i = 5; bArguments && i < iArgc; ++i)
        bArguments = ParseHero(ppcArgv[i], mapHeroes);
    if (!bArguments)
    {
        std::fprintf(stderr,
                     "usage: %s <screenshot.png> <game log> <floor r,g,b> <wall r,g,b> "
                     "<hero>=<body r,g,b>+<ring r,g,b>...\n",
                     ppcArgv[0]);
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
    kImage.Release();
    std::vector<CHeroPlace> vkPlaces;
    if (!ReadPlaces(ppcArgv[2], vkPlaces))
    {
        std::printf("the log places no hero in the screenshot\n");
        return 1;
    }
    bool bSeen = true;
    const auto Check = [&bSeen](bool bGood, const char* szWhat)
    {
        if (!bGood)
            std::printf("  FAILED: %s\n", szWhat);
        bSeen = bSeen && bGood;
    };
    const CColours kWhole = Whole(kPicture);
    const int iFlatRed = SolidRedPixels(kPicture);
    const CMatches kWalls = Matching(kWhole, kWallColour);
    const CMatches kFloors = Matching(kWhole, kFloorColour);
    std::printf("picture: %d%% floor, %d%% walls, %d pixels without material\n",
                100 * kFloors.m_iCount / std::max(kWhole.m_iTotal, 1),
                100 * kWalls.m_iCount / std::max(kWhole.m_iTotal, 1), iFlatRed);
    Check(iFlatRed == 0, "every mesh draws with its material");
    Check(kWalls.m_iCount * 200 >= kWhole.m_iTotal, "the walls cover at least 0.5% of the picture");
    for (const CHeroPlace& kPlace : vkPlaces)
    {
        const CColours kFloor = FloorAround(kPicture, kPlace);
        const CColours kHero = HeroRegion(kPicture, kPlace);
        const CColours kRing = RingAround(kPicture, kPlace);
        std::printf("%s at %.0f %.0f: floor around it %d%% drawn: %s; its region: %s\n", kPlace.m_strName.c_str(),
                    static_cast<double>(kPlace.m_afFeet[0]), static_cast<double>(kPlace.m_afFeet[1]),
                    100 * kFloor.m_iDrawn / std::max(kFloor.m_iTotal, 1), kFloor.Describe().c_str(),
                    kHero.Describe().c_str());
        // Nearly all of it drawn: the band may reach past the floor's edge;
        // the rings and the other heroes cover some of it.
        Check(kFloor.m_iTotal > 0 && kFloor.m_iDrawn * 10 >= kFloor.m_iTotal * 9, "the floor is drawn around it");
        const CMatches kFloorTexture = Matching(kFloor, kFloorColour);
        Check(kFloorTexture.m_iCount * 5 >= kFloor.m_iTotal * 2, "the floor's colour covers 40% of the band");
        Check(kFloorTexture.m_iBrightest - kFloorTexture.m_iDarkest >= 30, "the floor shows its texture's tones");
        const auto itHero = mapHeroes.find(kPlace.m_strName);
        if (itHero == mapHeroes.end())
        {
            Check(false, "its colours are given");
            continue;
        }
        const CMatches kBody = Matching(kHero, itHero->second.m_kBody);
        const CMatches kTeam = Matching(kRing, itHero->second.m_kRing);
        std::printf("  body colour %d%% of its region, ring colour %d pixels around its feet\n",
                    100 * kBody.m_iCount / std::max(kHero.m_iTotal, 1), kTeam.m_iCount);
        // The HUD's name plate over the hero covers part of its region.
        Check(kBody.m_iCount * 25 >= kHero.m_iTotal, "its body colour covers 4% of its region");
        Check(kTeam.m_iCount >= 20, "its team ring is seen around its feet");
    }
    return bSeen ? 0 : 1;
}
