#pragma once

#include "Thalk/Game/Actors/Items/ItemInfo.h"

#include <string>
#include <vector>

// The home screen's inventory rack apart from its windows: the category
// filters, the padding to whole pages of 54 slots and the pages.
namespace Thalk::InventoryRack
{
constexpr int PAGE_SLOTS = 54;
// The filters by tab number (1 to 8); tab 9 has none.
constexpr const char* FILTERS[8] = {"All", "Custo", "CustoSpe", "Weapon", "Grigris", "Potion", "Elixir", "Trap"};

// Whether the record passes the filter; false for a filter of no tab.
bool PassesFilter(const CItemInfo& kItem, const std::string& strFilter);
// The records that pass, in order, padded to whole pages.
std::vector<CItemInfo> Filter(const std::vector<CItemInfo>& vItems, const std::string& strFilter);
// Empty records up to the next page boundary: a rack of whole pages (none
// included) gets a whole empty page more.
void Pad(std::vector<CItemInfo>& vRack);
// Filled: a name and a count; only such a slot holds an item.
inline bool IsFilled(const CItemInfo& kItem)
{
    return !kItem.m_strName.empty() && kItem.m_iCount != 0;
}

struct CPage
{
    int m_iPage = 0;
    int m_iFirst = 0;
    int m_iEnd = PAGE_SLOTS;
    int m_iCount = 1;
    bool m_bLeft = false;
    bool m_bRight = false;
};
// The page of a rack of uiSize records, clamped to its pages.
CPage PageOf(int iPage, std::size_t uiSize);
} // namespace Thalk::InventoryRack
