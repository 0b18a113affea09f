#pragma once

#include "Thalk/Gui/GuiCustom.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Sdk
{
class CDataTree;
}

namespace Thalk
{
// The look of a hero as the menus, the game center and the match exchange
// it: the customisation text, packed colours, class names and item keys.
// Names and numbers of a look come from servers and peers and build file
// names, so what is read is bounded here, once, for every reader.
namespace GuiCustom
{
constexpr std::size_t MAX_CUSTOM_TEXT_BYTES = 4096;
// One part element per slot, and a scene has eight slots.
constexpr std::size_t MAX_CUSTOM_PARTS = 8;
constexpr std::size_t MAX_PATH_NAME = 32;
constexpr int32_t MAX_ITEM_NUMBER = 127;
constexpr int32_t MAX_WEAPON_NUMBER = 999;
constexpr int32_t MIN_HERO_CLASS = 1;
constexpr int32_t MAX_HERO_CLASS = 3;

// One part element: the slot's name, its selected item number and its two
// colours, each written only when its slot has a palette for it.
struct CCustomPart
{
    std::string m_strName;
    int32_t m_iIndex = 0;
    CCustomColour m_kColourR;
    CCustomColour m_kColourB;
    bool m_bHasColourR = false;
    bool m_bHasColourB = false;

    bool operator==(const CCustomPart& kOther) const
    {
        return m_strName == kOther.m_strName && m_iIndex == kOther.m_iIndex && m_kColourR == kOther.m_kColourR &&
               m_kColourB == kOther.m_kColourB && m_bHasColourR == kOther.m_bHasColourR &&
               m_bHasColourB == kOther.m_bHasColourB;
    }
};

struct CCustomLook
{
    int32_t m_iWeapon = 0;
    CCustomColour m_kColourG;
    std::vector<CCustomPart> m_vParts;

    bool operator==(const CCustomLook& kOther) const
    {
        return m_iWeapon == kOther.m_iWeapon && m_kColourG == kOther.m_kColourG && m_vParts == kOther.m_vParts;
    }
};

constexpr std::size_t MAX_SLOTS = 8;
constexpr std::size_t MAX_SLOT_ITEMS = 128;

// A slot of a parts file: its name and its items' numbers in item order.
struct CPartsSlot
{
    std::string m_strName;
    std::vector<int32_t> m_viNumbers;
};
// The slots at their positions, and how many of them are in use: the body
// at 0, the others from 1 on, a "Hero" element after the last counted one
// and not counted (it also keeps the body from being counted).
struct CPartsSlots
{
    std::array<CPartsSlot, MAX_SLOTS> m_akSlots;
    int32_t m_iSlotCount = 0;
};

// The slots of a parts file's tree. Elements without item are skipped;
// slots past the eighth position, items past the 128th and item numbers
// outside 0 to 127 are ignored with a warning.
void ReadPartsSlots(const Sdk::CDataTree& kParts, CPartsSlots& kSlots);

// Letters, digits and "_", one to 32 characters: the only names that may
// enter a file path.
bool IsPathName(const std::string& strName);

// Reads a customisation text. False, the look unchanged, for a text longer
// than 4 KiB or one that is no document. Parts whose name cannot enter a path
// or whose item number is outside 0 to 127, and parts past the eighth, are
// left out with a warning; a weapon outside 0 to 999 reads as 0 with a warning.
bool ParseCustomText(const std::string& strText, CCustomLook& kLook);
// "<custom>", the weapon, "color_g", one "part" line per part, "</custom>",
// each line ending with "\n" and the inner ones starting with a tab; names
// are written escaped.
std::string WriteCustomText(const CCustomLook& kLook);

// Six characters read as "%02x%02x%02x" (unreadable digits give 0); any other
// length gives white.
CCustomColour ParseHexColor(const std::string& strText);
// ((v >> 16) & 255, (v >> 8) & 255, v & 255) / 255, alpha 1.
CCustomColour ColorFromRgb(uint32_t uiPacked);
// Each component clamped to 0 to 1, times 255 truncated, red in the high
// byte; alpha is dropped.
uint32_t PackColor(const CCustomColour& kColour);

// By class number: 0 "Unknown", 1 "Wizard", 2 "Thief", 3 "Executioner";
// null for any other number (no model).
const char* GetClassNameOfNumber(int32_t iClass);
// Slot + "_" + model + "_" + the item number on at least two digits.
std::string MakeItemKey(const std::string& strSlot, const std::string& strModel, int32_t iNumber);
// The item key + "_MinTitle".
std::string MakeItemTitleLabel(const std::string& strItemKey);
} // namespace GuiCustom
} // namespace Thalk
