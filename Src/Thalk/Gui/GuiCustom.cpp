/*
 * Turns hero class, part and weapon names into paths of existing files, and turns small TGA images
 * into colour palettes. The path functions check names and numbers, build candidates from the most
 * specific to the most general and let FirstExisting pick one. LoadPalette reads such a path and
 * hands the bytes to DecodePalette; SnapToPalette then moves a wanted colour onto an entry through
 * FindNearestColor. Nothing is cached, so every call looks at the files again.
 */
#include "Thalk/Gui/GuiCustom.h"

#include "Thalk/Gui/GuiCustomText.h"

#include "Sdk/Common/Output.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/EmbeddedFiles.h"
#include "Sdk/File/FileOperations.h"
#include "Sdk/File/Path.h"

#include <cstdio>
#include <memory>

namespace Thalk
{
namespace GuiCustom
{
namespace
{
// A palette is a handful of colours; a bigger image would only cost memory.
constexpr unsigned int MAX_PALETTE_SIDE = 256;
// The pixels of a 256 by 256 image at 32 bits take 262144 bytes, well within this limit.
constexpr std::size_t MAX_PALETTE_FILE_BYTES = 1u << 20;
constexpr std::size_t TGA_HEADER_BYTES = 18;
constexpr unsigned char TGA_TRUE_COLOUR = 2;
constexpr unsigned char TGA_TRUE_COLOUR_RLE = 10;

// The format must take two strings, an integer and a string, in that order. A text over 511
// characters is cut.
std::string Format(const char* szFormat, const std::string& strA, const std::string& strB, int32_t iIndex,
                   const std::string& strSuffix)
{
    char szText[512];
    std::snprintf(szText, sizeof(szText), szFormat, strA.c_str(), strB.c_str(), iIndex, strSuffix.c_str());
    return szText;
}

// Returns the path with its letter case resolved, which may differ from the candidate. A folder of
// the same name does not count as a file.
std::string FirstExisting(const std::vector<std::string>& vstrCandidates)
{
    for (const std::string& strCandidate : vstrCandidates)
    {
        const Sdk::CPath path = Sdk::ResolveNameCase(Sdk::CPath(strCandidate));
        if (Sdk::Exists(path) && !Sdk::IsDirectory(path))
            return path.ToString();
    }
    return std::string();
}

// Low byte first: the bytes 0x00 0x01 read as 256. The caller makes sure that both bytes exist.
unsigned int ReadU16(const std::string& strBytes, std::size_t uiAt)
{
    return static_cast<unsigned char>(strBytes[uiAt]) | (static_cast<unsigned char>(strBytes[uiAt + 1]) << 8u);
}

CCustomColour PixelColour(const std::string& strBytes, std::size_t uiAt)
{
    // Stored blue, green, red (then alpha, which the palette ignores).
    CCustomColour kColour;
    kColour.m_fBlue = static_cast<unsigned char>(strBytes[uiAt]) / 255.0f;
    kColour.m_fGreen = static_cast<unsigned char>(strBytes[uiAt + 1]) / 255.0f;
    kColour.m_fRed = static_cast<unsigned char>(strBytes[uiAt + 2]) / 255.0f;
    return kColour;
}
} // namespace

const std::string& GetHeroDataPath()
{
    static const std::string s_strPath = "Data/3d/Heroes/";
    return s_strPath;
}

std::string HeroPartPath(const std::string& strClass, const std::string& strPart, int32_t iIndex,
                         const std::string& strSuffix)
{
    if (!IsPathName(strClass) || !IsPathName(strPart) || iIndex < 0 || iIndex > MAX_ITEM_NUMBER)
    {
        SDK_WARNING("No part file for \"%.40s\" \"%.40s\" %i", strClass.c_str(), strPart.c_str(), iIndex);
        return std::string();
    }
    const std::string strFolder = GetHeroDataPath() + strClass + "/";
    // For class "Abc", part "Head" and index 7 with ".nif" the order is Abc_Head_7.nif,
    // Abc_Head_07.nif, Abc_Head.nif, then Common_Head.nif in the common folder. From 10 on the
    // first two names are the same.
    return FirstExisting({strFolder + Format("%s_%s_%i%s", strClass, strPart, iIndex, strSuffix),
                          strFolder + Format("%s_%s_%02i%s", strClass, strPart, iIndex, strSuffix),
                          strFolder + strClass + "_" + strPart + strSuffix,
                          GetHeroDataPath() + "Common/Common_" + strPart + strSuffix});
}

std::string HeroBaseFilePath(const std::string& strClass, const std::string& strFile)
{
    if (!IsPathName(strClass))
    {
        SDK_WARNING("No hero file for the model \"%.40s\"", strClass.c_str());
        return std::string();
    }
    return FirstExisting({GetHeroDataPath() + strClass + "/" + strFile, GetHeroDataPath() + "Common/" + strFile});
}

std::string WeaponPath(const std::string& strClass, int32_t iIndex)
{
    if (!IsPathName(strClass) || iIndex < 0 || iIndex > MAX_WEAPON_NUMBER)
    {
        SDK_WARNING("No weapon file for \"%.40s\" %i", strClass.c_str(), iIndex);
        return std::string();
    }
    const std::string strFolder = "Data/3d/Weapons/" + strClass + "/";
    char szIndex[16];
    std::snprintf(szIndex, sizeof(szIndex), "%i", iIndex);
    char szTwoDigits[16];
    std::snprintf(szTwoDigits, sizeof(szTwoDigits), "%02i", iIndex);
    // Class "Warrior" with index 5 tries 5.nif, 05.nif, War_05.nif and Warrior_05.nif. A class
    // name shorter than three letters is used whole by substr.
    return FirstExisting({strFolder + szIndex + ".nif", strFolder + szTwoDigits + ".nif",
                          strFolder + strClass.substr(0, 3) + "_" + szTwoDigits + ".nif",
                          strFolder + strClass + "_" + szTwoDigits + ".nif"});
}

// Adds to setHidden without clearing it, so a caller that wants only this result passes an empty
// set.
bool HiddenParts(const std::string& strClass, const std::map<std::string, int32_t>& mapChosen,
                 std::set<std::string>& setHidden)
{
    if (!IsPathName(strClass))
        return false;
    const std::unique_ptr<Sdk::CDataTree> spParts(Sdk::OpenEmbeddedFile(GetHeroDataPath() + strClass + "/parts.xml"));
    if (!spParts)
        return false;
    for (int i = 0; i < spParts->GetNbChildren(); ++i)
    {
        const Sdk::CDataTree* pPart = spParts->GetChildAt(i);
        const auto it = mapChosen.find(pPart->GetChildString("name", std::string()));
        if (it == mapChosen.end())
            continue;
        // The number is written without a leading zero: item 7 looks for "hidden_7". All children
        // are visited because one item may hide several parts, each in an element of that same
        // name.
        const std::string strHidden = "hidden_" + std::to_string(it->second);
        for (int j = 0; j < pPart->GetNbChildren(); ++j)
        {
            const Sdk::CDataTree* pChild = pPart->GetChildAt(j);
            if (pChild->m_strName == strHidden)
                setHidden.insert(pChild->GetString());
        }
    }
    return true;
}

// The result is built in vRead and moved out only when every pixel was read, so a failure at any
// point leaves the palette empty. An image with a side of 0 decodes to an empty palette and still
// returns true.
bool DecodePalette(const std::string& strBytes, CPalette& vPalette)
{
    vPalette.clear();
    if (strBytes.size() < TGA_HEADER_BYTES)
        return false;
    const auto Byte = [&](std::size_t uiAt) { return static_cast<unsigned char>(strBytes[uiAt]); };
    const unsigned char ucType = Byte(2);
    const unsigned int uiDepth = Byte(16);
    if ((ucType != TGA_TRUE_COLOUR && ucType != TGA_TRUE_COLOUR_RLE) || (uiDepth != 24 && uiDepth != 32))
        return false;
    if (ReadU16(strBytes, 12) > MAX_PALETTE_SIDE || ReadU16(strBytes, 14) > MAX_PALETTE_SIDE)
        return false;
    const std::size_t uiPixels = static_cast<std::size_t>(ReadU16(strBytes, 12)) * ReadU16(strBytes, 14);
    // The image data follows the identification text and any colour map.
    std::size_t uiAt = TGA_HEADER_BYTES + Byte(0);
    // The entry size is in bits and rounds up to whole bytes: 15 bits take (15 + 7) / 8 = 2. With
    // 10 bytes of identification text and no colour map the pixels start at 18 + 10 = 28.
    if (Byte(1) != 0)
        uiAt += static_cast<std::size_t>(ReadU16(strBytes, 5)) * ((Byte(7) + 7u) / 8u);
    const std::size_t uiPixelBytes = uiDepth / 8u;
    CPalette vRead;
    vRead.reserve(uiPixels);
    while (vRead.size() < uiPixels)
    {
        std::size_t uiRun = 1;
        bool bRepeat = false;
        if (ucType == TGA_TRUE_COLOUR_RLE)
        {
            if (uiAt >= strBytes.size())
                return false;
            // The top bit tells a repeated pixel from a run of separate ones, and the low seven
            // bits hold the length less one: 0x83 is one pixel repeated 4 times, 0x02 is 3 pixels
            // in a row.
            bRepeat = (Byte(uiAt) & 0x80u) != 0;
            uiRun = (Byte(uiAt) & 0x7Fu) + 1u;
            ++uiAt;
        }
        // A run that goes past the image's pixel count is cut there.
        for (std::size_t i = 0; i < uiRun && vRead.size() < uiPixels; ++i)
        {
            if (uiAt + uiPixelBytes > strBytes.size())
                return false;
            vRead.push_back(PixelColour(strBytes, uiAt));
            if (!bRepeat)
                uiAt += uiPixelBytes;
        }
        // A repeated pixel is read from the same place on each turn, so its bytes are stepped over
        // once, after the run.
        if (bRepeat)
            uiAt += uiPixelBytes;
    }
    vPalette = std::move(vRead);
    return true;
}

std::size_t LoadPalette(const std::string& strPath, CPalette& vPalette)
{
    vPalette.clear();
    std::string strBytes;
    // An empty path is the usual case of a part without a palette and gives 0 without a warning,
    // as does a file that cannot be read.
    if (strPath.empty() ||
        !Sdk::ReadWholeFile(Sdk::ResolveNameCase(Sdk::CPath(strPath)), strBytes, MAX_PALETTE_FILE_BYTES))
        return 0;
    if (!DecodePalette(strBytes, vPalette))
        SDK_WARNING("%s is no 24 or 32-bit true-colour image: no palette", strPath.c_str());
    return vPalette.size();
}

// Alpha plays no part. The strict comparison keeps the first of equal entries. For (1, 0.5, 0) an
// entry (1, 1, 0) lies at 0.25 and (0, 0.5, 0) at 1, so the first wins.
int FindNearestColor(const CCustomColour& kColour, const CPalette& vPalette)
{
    int iBest = -1;
    float fBest = 9999999.0f;
    for (std::size_t i = 0; i < vPalette.size(); ++i)
    {
        const float fRed = vPalette[i].m_fRed - kColour.m_fRed;
        const float fGreen = vPalette[i].m_fGreen - kColour.m_fGreen;
        const float fBlue = vPalette[i].m_fBlue - kColour.m_fBlue;
        const float fDistance = fRed * fRed + fGreen * fGreen + fBlue * fBlue;
        if (fDistance < fBest)
        {
            fBest = fDistance;
            iBest = static_cast<int>(i);
        }
    }
    return iBest;
}

CCustomColour SnapToPalette(const CCustomColour& kColour, const CPalette& vPalette)
{
    const int iNearest = FindNearestColor(kColour, vPalette);
    return iNearest >= 0 ? vPalette[static_cast<std::size_t>(iNearest)] : kColour;
}
} // namespace GuiCustom
} // namespace Thalk
