/*
 * Picks the items for a rack tab and works out which slots a page shows, keeping no state of its
 * own. Filter copies the records that pass PassesFilter and has Pad fill them up with empty ones.
 * PageOf expects that padded size, because its division drops a part-filled page.
 */
#include "Thalk/Game/Actors/Gui/InventoryRack.h"

#include <algorithm>

namespace Thalk::InventoryRack
{
namespace
{
bool IsOneOf(const std::string& strGroup, std::initializer_list<const char*> lGroups)
{
    return std::any_of(lGroups.begin(), lGroups.end(), [&](const char* sz) { return strGroup == sz; });
}
} // namespace

bool PassesFilter(const CItemInfo& kItem, const std::string& strFilter)
{
    const std::string& strGroup = kItem.m_strGroup;
    // A name or a count is enough here, while IsFilled needs both.
    if (strFilter == "All")
        return (!kItem.m_strName.empty() || kItem.m_iCount != 0) && kItem.m_iPartType != ITEM_PART_HERO;
    if (strFilter == "Custo")
        return kItem.m_iPartType == ITEM_PART_BODY;
    if (strFilter == "CustoSpe")
        return kItem.m_iPartType == ITEM_PART_CUSTOSPE;
    if (strFilter == "Weapon")
        return kItem.m_iPartType == ITEM_PART_WEAPON;
    if (strFilter == "Grigris")
        return strGroup == "Grigris";
    if (strFilter == "Potion")
        return IsOneOf(strGroup, {"PopoSoin", "PopoMagie"});
    if (strFilter == "Elixir")
        return IsOneOf(strGroup, {"ElixirVie", "ElixirMana", "ElixirDegats"});
    if (strFilter == "Trap")
        return IsOneOf(strGroup, {"PiegeDegats", "PiegeStun", "PiegeSlow"});
    // Filter then returns one empty page.
    return false;
}

std::vector<CItemInfo> Filter(const std::vector<CItemInfo>& vItems, const std::string& strFilter)
{
    std::vector<CItemInfo> vRack;
    std::copy_if(vItems.begin(), vItems.end(), std::back_inserter(vRack),
                 [&](const CItemInfo& kItem) { return PassesFilter(kItem, strFilter); });
    Pad(vRack);
    return vRack;
}

void Pad(std::vector<CItemInfo>& vRack)
{
    const std::size_t uiSlots = static_cast<std::size_t>(PAGE_SLOTS);
    // 10 records become 54, and 54 become 108.
    vRack.resize((vRack.size() / uiSlots + 1) * uiSlots);
}

CPage PageOf(int iPage, std::size_t uiSize)
{
    CPage kPage;
    // A padded 108 gives 2 pages, an unpadded 60 only 1. At least 1 keeps the clamp's upper bound
    // from falling below 0.
    kPage.m_iCount = std::max(1, static_cast<int>(uiSize / static_cast<std::size_t>(PAGE_SLOTS)));
    kPage.m_iPage = std::clamp(iPage, 0, kPage.m_iCount - 1);
    kPage.m_iFirst = kPage.m_iPage * PAGE_SLOTS;
    kPage.m_iEnd = kPage.m_iFirst + PAGE_SLOTS;
    kPage.m_bLeft = kPage.m_iPage > 0;
    kPage.m_bRight = kPage.m_iPage + 1 < kPage.m_iCount;
    return kPage;
}
} // namespace Thalk::InventoryRack
