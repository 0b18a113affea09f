#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Thalk
{
// The file rules and colour helpers of a hero's look, shared by the menus'
// hero preview and the match's skins. Paths are the data folder's, as the
// model loader reads them; a file that is not there is passed over silently.
namespace GuiCustom
{
// Red, green, blue and alpha, each 0 to 1.
struct CCustomColour
{
    float m_fRed = 1.0f;
    float m_fGreen = 1.0f;
    float m_fBlue = 1.0f;
    float m_fAlpha = 1.0f;

    bool operator==(const CCustomColour& kOther) const
    {
        return m_fRed == kOther.m_fRed && m_fGreen == kOther.m_fGreen && m_fBlue == kOther.m_fBlue &&
               m_fAlpha == kOther.m_fAlpha;
    }
};
using CPalette = std::vector<CCustomColour>;

// "Data/3d/Heroes/": every hero path starts there.
const std::string& GetHeroDataPath();

// A class or part name that may not enter a path (GuiCustom::IsPathName), or
// an item number outside 0 to 127, finds no file, with a warning.
// The first file that exists of the class folder's "<class>_<part>_<index>",
// the same with a two-digit index, "<class>_<part>", then the common folder's
// "Common_<part>", each with the suffix; empty when none exists.
std::string HeroPartPath(const std::string& strClass, const std::string& strPart, int32_t iIndex,
                         const std::string& strSuffix);
// The class folder's file, else the common folder's; empty when neither exists.
std::string HeroBaseFilePath(const std::string& strClass, const std::string& strFile);
// "Data/3d/Weapons/<class>/" with "<index>.nif", "<index on two digits>.nif",
// then "<first three letters>_<index on two digits>.nif" and the same with the
// whole class name; empty when none exists, or for a weapon number outside
// 0 to 999.
std::string WeaponPath(const std::string& strClass, int32_t iIndex);
// The parts that the chosen parts hide, from the class's compiled-in
// "parts.xml": for each part element whose "name" is chosen, every value of
// its children "hidden_<chosen index>". False without the file.
bool HiddenParts(const std::string& strClass, const std::map<std::string, int32_t>& mapChosen,
                 std::set<std::string>& setHidden);

// The pixels of a 24 or 32-bit true-colour TGA in file order; an absent or
// unreadable file, another pixel format or a side over 256 pixels gives an
// empty palette.
std::size_t LoadPalette(const std::string& strPath, CPalette& vPalette);
// Decodes a TGA image held in memory the same way; false when it is not one.
bool DecodePalette(const std::string& strBytes, CPalette& vPalette);
// The entry nearest over red, green and blue (the first on ties); -1 when
// the palette is empty.
int FindNearestColor(const CCustomColour& kColour, const CPalette& vPalette);
// The nearest entry, or the colour itself with an empty palette.
CCustomColour SnapToPalette(const CCustomColour& kColour, const CPalette& vPalette);
} // namespace GuiCustom
} // namespace Thalk
