/*
 * Converts a hero's look between the customisation text and CCustomLook, and lists the slots of a
 * parts file from its data tree. Reading keeps what it can: a bad part, slot or item is left out
 * with a warning and the rest stays, while a text that is too long or does not load is refused
 * whole. Colours cross between float components and 24-bit RGB through ParseHexColor, ColorFromRgb
 * and PackColor. The functions hold no state of their own, so they can be called in any order.
 */
#include "Thalk/Gui/GuiCustomText.h"

#include "Sdk/Common/Output.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace Thalk
{
namespace GuiCustom
{
namespace
{
// The position in the array is the class number, so the order must not change. Entry 0 is a name
// too; callers that want only real classes start at MIN_HERO_CLASS.
constexpr std::array<const char*, 4> CLASS_NAMES_BY_NUMBER = {"Unknown", "Wizard", "Thief", "Executioner"};

// An absent child and an empty one both give empty text. Where the difference matters,
// ParseCustomText calls FindChild first.
std::string ValueText(const Sdk::CDataTree& kElement, const char* szName)
{
    const Sdk::CDataTree* pValue = kElement.FindChild(szName);
    return pValue ? pValue->GetString() : std::string();
}

// A decimal integer within the bounds; nothing for any other text.
bool ReadBoundedInt(const std::string& strText, int32_t iMin, int32_t iMax, int32_t& iOut)
{
    // Eleven characters are enough for the longest 32-bit value, "-2147483648".
    if (strText.empty() || strText.size() > 11)
        return false;
    char* pEnd = nullptr;
    const long lValue = std::strtol(strText.c_str(), &pEnd, 10);
    // The whole text must be consumed: "12a" stops at the "a" and is refused, and "abc" stops at
    // its first character. A value too large for a long is saturated by strtol and then fails the
    // bound.
    if (pEnd == nullptr || *pEnd != '\0' || lValue < iMin || lValue > iMax)
        return false;
    // Written only on success, so a refused text leaves the caller's default in place.
    iOut = static_cast<int32_t>(lValue);
    return true;
}

// Each source character is looked at once, so the ampersands added here are not escaped again:
// "a<b&c" becomes "a&lt;b&amp;c".
std::string EscapeName(const std::string& strName)
{
    std::string strOut;
    for (const char c : strName)
    {
        switch (c)
        {
        case '&':
            strOut += "&amp;";
            break;
        case '<':
            strOut += "&lt;";
            break;
        case '>':
            strOut += "&gt;";
            break;
        case '"':
            strOut += "&quot;";
            break;
        case '\'':
            strOut += "&apos;";
            break;
        default:
            strOut += c;
            break;
        }
    }
    return strOut;
}

// A colour attribute of six hexadecimal digits, or nothing.
std::string ColourAttribute(const char* szName, bool bWrite, const CCustomColour& kColour)
{
    // Leaving the attribute out carries meaning: ParseCustomText sets the part's "has colour"
    // flags from its presence.
    if (!bWrite)
        return std::string();
    char szText[40];
    std::snprintf(szText, sizeof(szText), " %s=\"%06x\"", szName, PackColor(kColour));
    return szText;
}

unsigned int PackComponent(float fValue)
{
    // NaN and values outside 0 to 1 would shift into the other components.
    if (!(fValue > 0.0f))
        return 0;
    // Tested before the cast, because converting a float beyond the range of unsigned int is
    // undefined.
    if (fValue >= 1.0f)
        return 255;
    // Truncates rather than rounds: 0.5 gives 127.5 and so 127.
    return static_cast<unsigned int>(fValue * 255.0f);
}
} // namespace

bool IsPathName(const std::string& strName)
{
    if (strName.empty() || strName.size() > MAX_PATH_NAME)
        return false;
    for (const char c : strName)
    {
        // Explicit ranges keep the answer independent of the locale and refuse bytes above 127.
        // Dots and slashes fail as well, so a name cannot climb out of its folder.
        const bool bPlain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!bPlain)
            return false;
    }
    return true;
}

void ReadPartsSlots(const Sdk::CDataTree& kParts, CPartsSlots& kSlots)
{
    // Starts from empty slots, so an object used for an earlier file keeps nothing of it.
    kSlots = CPartsSlots();
    bool bBody = false;
    bool bHero = false;
    for (int i = 0; i < kParts.GetNbChildren(); ++i)
    {
        const Sdk::CDataTree* pElement = kParts.GetChildAt(i);
        // At least one "index" child makes an element a slot; anything else takes no position and
        // is not counted.
        if (pElement == nullptr || pElement->CountChildren("index") == 0)
            continue;
        const std::string strName = ValueText(*pElement, "name");
        const bool bIsBody = strName == "Body";
        // The position follows from the slots counted so far: Head, Body, Legs in file order land
        // at 1, 0 and 2. "Hero" also takes the next position but does not raise the count.
        const int32_t iPosition = bIsBody ? 0 : kSlots.m_iSlotCount + 1;
        if (bIsBody)
            bBody = true;
        else if (strName == "Hero")
            bHero = true;
        else
            ++kSlots.m_iSlotCount;
        // The count has already been raised for a slot dropped here, which is why it is capped at
        // the end.
        if (iPosition >= static_cast<int32_t>(MAX_SLOTS))
        {
            SDK_WARNING("A parts file has more than %zu slots: \"%.40s\" ignored", MAX_SLOTS, strName.c_str());
            continue;
        }
        CPartsSlot& kSlot = kSlots.m_akSlots[static_cast<std::size_t>(iPosition)];
        kSlot.m_strName = strName;
        // A second "Body" element lands on position 0 again and replaces the first one's numbers
        // instead of adding to them.
        kSlot.m_viNumbers.clear();
        for (int j = 0; j < pElement->GetNbChildren(); ++j)
        {
            const Sdk::CDataTree* pValue = pElement->GetChildAt(j);
            if (!Sdk::DataTreeNamesEqual(pValue->m_strName, "index"))
                continue;
            int32_t iNumber = 0;
            // A refused number takes no place in the list, so the later ones move up: 1, 200, 3
            // gives two items, 1 and 3. An item's position is therefore not its number.
            if (!ReadBoundedInt(pValue->GetString(), 0, MAX_ITEM_NUMBER, iNumber))
                SDK_WARNING("The slot \"%.40s\" lists the item \"%.40s\": ignored", strName.c_str(),
                            pValue->GetString().c_str());
            else if (kSlot.m_viNumbers.size() >= MAX_SLOT_ITEMS)
                SDK_WARNING("The slot \"%.40s\" has more than %zu items: ignored", strName.c_str(), MAX_SLOT_ITEMS);
            else
                kSlot.m_viNumbers.push_back(iNumber);
        }
    }
    // Body, Head and Legs count two and then three with the body, matching positions 0 to 2. With
    // a "Hero" at position 3 the count stays two.
    if (bBody && !bHero)
        ++kSlots.m_iSlotCount;
    if (kSlots.m_iSlotCount > static_cast<int32_t>(MAX_SLOTS))
        kSlots.m_iSlotCount = static_cast<int32_t>(MAX_SLOTS);
}

bool ParseCustomText(const std::string& strText, CCustomLook& kLook)
{
    // Checked before parsing, so an oversized text costs no parser work.
    if (strText.size() > MAX_CUSTOM_TEXT_BYTES)
    {
        SDK_WARNING("A hero look of %zu bytes is refused (at most %zu)", strText.size(), MAX_CUSTOM_TEXT_BYTES);
        return false;
    }
    const std::unique_ptr<Sdk::CDataTree> spText(
        Sdk::CDataTreeFile::GetInstance().LoadFromString(nullptr, strText, false, false));
    if (!spText)
        return false;
    // Filled apart from the caller's look and moved over it at the end, so no part or weapon of
    // the previous look survives in the new one.
    CCustomLook kRead;
    kRead.m_kColourG = ParseHexColor(ValueText(*spText, "color_g"));
    // A missing weapon silently keeps the default 0; only one that is present but unreadable or
    // out of range is warned about.
    if (spText->FindChild("weapon") != nullptr &&
        !ReadBoundedInt(ValueText(*spText, "weapon"), 0, MAX_WEAPON_NUMBER, kRead.m_iWeapon))
        SDK_WARNING("A hero look names the weapon \"%.40s\": refused", ValueText(*spText, "weapon").c_str());
    for (int i = 0; i < spText->GetNbChildren(); ++i)
    {
        const Sdk::CDataTree* pPart = spText->GetChildAt(i);
        if (pPart == nullptr || !Sdk::DataTreeNamesEqual(pPart->m_strName, "part"))
            continue;
        CCustomPart kPart;
        kPart.m_strName = ValueText(*pPart, "name");
        // Comes before the other checks because their warnings print the name without a length
        // limit, which its 32-character bound allows.
        if (!IsPathName(kPart.m_strName))
        {
            SDK_WARNING("A hero look names the part \"%.40s\": left out", kPart.m_strName.c_str());
            continue;
        }
        if (pPart->FindChild("index") != nullptr &&
            !ReadBoundedInt(ValueText(*pPart, "index"), 0, MAX_ITEM_NUMBER, kPart.m_iIndex))
        {
            SDK_WARNING("A hero look gives the part \"%s\" the item \"%.40s\": left out", kPart.m_strName.c_str(),
                        ValueText(*pPart, "index").c_str());
            continue;
        }
        // Tested after the name and the number, so refused parts do not use up any of the eight
        // places.
        if (kRead.m_vParts.size() >= MAX_CUSTOM_PARTS)
        {
            SDK_WARNING("A hero look has more than %zu parts: \"%s\" left out", MAX_CUSTOM_PARTS,
                        kPart.m_strName.c_str());
            continue;
        }
        // Presence is kept apart from the value because an absent colour parses to the same white
        // that a written "ffffff" gives.
        kPart.m_bHasColourR = pPart->FindChild("color_r") != nullptr;
        kPart.m_bHasColourB = pPart->FindChild("color_b") != nullptr;
        kPart.m_kColourR = ParseHexColor(ValueText(*pPart, "color_r"));
        kPart.m_kColourB = ParseHexColor(ValueText(*pPart, "color_b"));
        kRead.m_vParts.push_back(std::move(kPart));
    }
    kLook = std::move(kRead);
    return true;
}

std::string WriteCustomText(const CCustomLook& kLook)
{
    // Holds only the short numeric pieces; names are appended to the string directly, so their
    // length cannot truncate a line.
    char szLine[64];
    std::string strText = "<custom>\n";
    std::snprintf(szLine, sizeof(szLine), "\t<weapon>%i</weapon>\n", kLook.m_iWeapon);
    strText += szLine;
    std::snprintf(szLine, sizeof(szLine), "\t<color_g>%06x</color_g>\n", PackColor(kLook.m_kColourG));
    strText += szLine;
    for (const CCustomPart& kPart : kLook.m_vParts)
    {
        // Begins with the quote that closes the name attribute opened in the next statement.
        std::snprintf(szLine, sizeof(szLine), "\" index=\"%i\"", kPart.m_iIndex);
        strText += "\t<part name=\"" + EscapeName(kPart.m_strName) + szLine +
                   ColourAttribute("color_r", kPart.m_bHasColourR, kPart.m_kColourR) +
                   ColourAttribute("color_b", kPart.m_bHasColourB, kPart.m_kColourB) + "/>\n";
    }
    strText += "</custom>\n";
    return strText;
}

CCustomColour ParseHexColor(const std::string& strText)
{
    CCustomColour kColour;
    if (strText.size() != 6)
        return kColour;
    // Zeroed because sscanf stops at the first pair it cannot read and leaves the rest untouched:
    // "ff00zz" gives 255, 0, 0, and "zz00ff" gives black.
    unsigned int auiParts[3] = {0, 0, 0};
    std::sscanf(strText.c_str(), "%02x%02x%02x", &auiParts[0], &auiParts[1], &auiParts[2]);
    kColour.m_fRed = static_cast<float>(auiParts[0]) / 255.0f;
    kColour.m_fGreen = static_cast<float>(auiParts[1]) / 255.0f;
    kColour.m_fBlue = static_cast<float>(auiParts[2]) / 255.0f;
    return kColour;
}

// Bits above the low 24 are masked away: 0xff8000 gives 1, about 0.502, and 0.
CCustomColour ColorFromRgb(uint32_t uiPacked)
{
    CCustomColour kColour;
    kColour.m_fRed = static_cast<float>((uiPacked >> 16u) & 255u) / 255.0f;
    kColour.m_fGreen = static_cast<float>((uiPacked >> 8u) & 255u) / 255.0f;
    kColour.m_fBlue = static_cast<float>(uiPacked & 255u) / 255.0f;
    return kColour;
}

uint32_t PackColor(const CCustomColour& kColour)
{
    // Each component is at most 255, so the three bytes cannot overlap: (1, 0.5, 0) packs to
    // 0xff7f00.
    return (PackComponent(kColour.m_fRed) << 16u) | (PackComponent(kColour.m_fGreen) << 8u) |
           PackComponent(kColour.m_fBlue);
}

const char* GetClassNameOfNumber(int32_t iClass)
{
    // The negative test must precede the cast to size_t, which would turn -1 into a huge index.
    if (iClass < 0 || iClass >= static_cast<int32_t>(CLASS_NAMES_BY_NUMBER.size()))
        return nullptr;
    return CLASS_NAMES_BY_NUMBER[static_cast<std::size_t>(iClass)];
}

std::string MakeItemKey(const std::string& strSlot, const std::string& strModel, int32_t iNumber)
{
    char szNumber[16];
    // Two digits are a minimum, not a limit: 3 becomes "03" while 127 stays "127", as in
    // "Body_Thief_127".
    std::snprintf(szNumber, sizeof(szNumber), "%02i", iNumber);
    return strSlot + "_" + strModel + "_" + szNumber;
}

std::string MakeItemTitleLabel(const std::string& strItemKey)
{
    return strItemKey + "_MinTitle";
}
} // namespace GuiCustom
} // namespace Thalk
