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

namespace Thalk::InventoryRack
{
// The moves between the rack, the mission bar and the custo bar, by the
// areas of their source and target slots.
enum ETransfer : int
{
    TRANSFER_NONE = -1,
    TRANSFER_RACK_RACK = 1,
    TRANSFER_RACK_MISSION = 2,
    TRANSFER_MISSION_RACK = 3,
    TRANSFER_MISSION_MISSION = 4,
    TRANSFER_MISSION_CUSTO = 5,
    TRANSFER_RACK_CUSTO = 6,
};
enum class EArea
{
    RACK,
    MISSION,
    CUSTO,
    OTHER,
};
ETransfer GetTransferKind(EArea eSource, EArea eTarget);

// A change the home screen sends later: units of an equipable added to (or,
// negative, taken from) a mission slot.
struct CInventoryChange
{
    std::int32_t m_iEquipable = -1;
    std::int32_t m_iQuantity = 0;
    std::int32_t m_iSlot = -1;
};

// The rules of one move over the rack, mission and custo records.
class CMoves
{
public:
    // The refusal a move shows: its box's title and text keys; empty
    // for a silent refusal, or for a move allowed.
    struct CVerdict
    {
        bool m_bAllowed = false;
        const char* m_szTitle = "";
        const char* m_szText = "";
    };

    CMoves(std::vector<CItemInfo>& vRack, std::vector<CItemInfo>& vMission, std::vector<CItemInfo>& vCusto)
        : m_vRack(vRack), m_vMission(vMission), m_vCusto(vCusto)
    {
    }

    // One unit instead of the whole stack (Control held).
    bool m_bOneUnit = false;
    // The rack's filter ("All" ...).
    std::string m_strFilter = "All";

    // Units that move (kinds 1 to 4); -1 for another kind or an index outside the lists.
    int ComputeAmount(int iSource, int iTarget, ETransfer eKind) const;
    // Whether the move may go on, and the box of a refusal that has one.
    CVerdict Check(int iSource, int iTarget, ETransfer eKind) const;
    // The slot a double-click sends an item to: kind 2 by its key name
    // (its own stack first, then the first empty slot), kind 6 the custo
    // slot of its part; -1 when none.
    int FindTarget(const CItemInfo& kItem, ETransfer eKind) const;
    // Moves iMoved units (kinds 1 to 4), records the pending changes of the
    // mission bar and answers them; kind 6 swaps the records.
    std::vector<CInventoryChange> Commit(int iSource, int iTarget, ETransfer eKind, int iMoved);

    int CountMissionGrigris() const;
    bool MissionHasItemGroup(const std::string& strGroup) const;
    bool MatchesFilter(const std::string& strGroup) const;

private:
    std::vector<CItemInfo>* SourceList(ETransfer eKind) const;
    std::vector<CItemInfo>* TargetList(ETransfer eKind) const;
    static bool IsCompatible(const CItemInfo& kSource, const CItemInfo& kTarget);

    std::vector<CItemInfo>& m_vRack;
    std::vector<CItemInfo>& m_vMission;
    std::vector<CItemInfo>& m_vCusto;
};
} // namespace Thalk::InventoryRack
