#pragma once

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>

namespace Thalk
{
// Kinds of item part, as indices in the item-part table.
enum EItemPart : std::int32_t
{
    ITEM_PART_CONSOMMABLE = 0,
    ITEM_PART_GRIGRIS = 1,
    ITEM_PART_WEAPON = 2,
    ITEM_PART_CUSTOSPE = 3,
    ITEM_PART_BODY = 4,
    ITEM_PART_HERO = 5,
    ITEM_PART_NONE = 6,
};

// The index of an item-part name ("Consommable", "GriGris", "Weapon",
// "CustoSpe", "Body", "Hero"), compared without case; ITEM_PART_NONE otherwise.
std::int32_t ParseItemPart(const std::string& strName);

// The description of one item of an inventory or a slot.
class CItemInfo
{
public:
    // Back to the empty record.
    void Reset() { *this = CItemInfo(); }
    bool IsEmpty() const { return m_strEquipableName.empty() && m_uiCount == 0; }

    std::string m_strName;
    // The name of the item's equipable.
    std::string m_strEquipableName;
    std::uint32_t m_uiCount = 0;
    std::int32_t m_iKind = ITEM_PART_NONE;
    std::string m_strCategory;
    std::int32_t m_iSlot = -1;
    std::int32_t m_iSlotGroup = -1;
};

inline std::int32_t ParseItemPart(const std::string& strName)
{
    static const char* const s_aszParts[] = {"Consommable", "GriGris", "Weapon", "CustoSpe", "Body", "Hero"};
    for (std::int32_t i = 0; i < ITEM_PART_NONE; ++i)
    {
        const std::string strPart = s_aszParts[i];
        if (strPart.size() == strName.size() && std::equal(strPart.begin(), strPart.end(), strName.begin(),
                                                           [](char a, char b) {
                                                               return std::tolower(static_cast<unsigned char>(a)) ==
                                                                      std::tolower(static_cast<unsigned char>(b));
                                                           }))
        {
            return i;
        }
    }
    return ITEM_PART_NONE;
}
} // namespace Thalk
