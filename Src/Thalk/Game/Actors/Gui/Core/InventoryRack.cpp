/*
 * Decides which item records the rack shows and how stacks move between the rack, the mission bar
 * and the custo bar. Filter copies the matching records and pads them, and PageOf turns a page
 * number into slot bounds over such a padded list. For a move, GetTransferKind turns two areas
 * into a kind, Check applies the rules, ComputeAmount gives the units and Commit changes the
 * records. CMoves holds references to the caller's three lists, so Commit edits them in place and
 * they must outlive it. Commit does not run Check itself.
 */
#include "Thalk/Game/Actors/Gui/Core/InventoryRack.h"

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
    // A name or a count is enough here, a looser test than IsFilled, so padding records are left
    // out but a named record with count 0 still passes.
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
    // Integer division plus one adds at least one slot: 0 or 53 records become 54, and 54 become
    // 108.
    vRack.resize((vRack.size() / uiSlots + 1) * uiSlots);
}

CPage PageOf(int iPage, std::size_t uiSize)
{
    CPage kPage;
    // The division drops an unfinished page, which a padded rack does not have. At least one page
    // is kept so that std::clamp below gets a valid range.
    kPage.m_iCount = std::max(1, static_cast<int>(uiSize / static_cast<std::size_t>(PAGE_SLOTS)));
    // With 108 records, page 5 becomes page 1: slots 54 up to but not including 108, with m_bLeft
    // true and m_bRight false.
    kPage.m_iPage = std::clamp(iPage, 0, kPage.m_iCount - 1);
    kPage.m_iFirst = kPage.m_iPage * PAGE_SLOTS;
    kPage.m_iEnd = kPage.m_iFirst + PAGE_SLOTS;
    kPage.m_bLeft = kPage.m_iPage > 0;
    kPage.m_bRight = kPage.m_iPage + 1 < kPage.m_iCount;
    return kPage;
}
} // namespace Thalk::InventoryRack

namespace Thalk::InventoryRack
{
ETransfer GetTransferKind(EArea eSource, EArea eTarget)
{
    if (eSource == EArea::RACK && eTarget == EArea::RACK)
        return TRANSFER_RACK_RACK;
    if (eSource == EArea::RACK && eTarget == EArea::MISSION)
        return TRANSFER_RACK_MISSION;
    if (eSource == EArea::MISSION && eTarget == EArea::RACK)
        return TRANSFER_MISSION_RACK;
    if (eSource == EArea::MISSION && eTarget == EArea::MISSION)
        return TRANSFER_MISSION_MISSION;
    if (eSource == EArea::MISSION && eTarget == EArea::CUSTO)
        return TRANSFER_MISSION_CUSTO;
    if (eSource == EArea::RACK && eTarget == EArea::CUSTO)
        return TRANSFER_RACK_CUSTO;
    return TRANSFER_NONE;
}

namespace
{
bool InRange(const std::vector<CItemInfo>* pList, int iIndex)
{
    return pList != nullptr && iIndex >= 0 && static_cast<std::size_t>(iIndex) < pList->size();
}

const char* FilterOfGroup(const std::string& strGroup)
{
    static const std::pair<const char*, const char*> s_kGroups[] = {
        {"PopoSoin", "Potion"},     {"PopoMagie", "Potion"}, {"ElixirVie", "Elixir"}, {"ElixirMana", "Elixir"},
        {"ElixirDegats", "Elixir"}, {"PiegeDegats", "Trap"}, {"PiegeStun", "Trap"},   {"PiegeSlow", "Trap"},
        {"Grigris", "Grigris"},     {"Weapon", "Weapon"},    {"Body", "Body"},        {"CustoSpe", "CustoSpe"},
    };
    for (const auto& [szGroup, szFilter] : s_kGroups)
        if (strGroup == szGroup)
            return szFilter;
    // Null and "All" both fail to match in MatchesFilter, which has dealt with the "All" filter
    // before it asks.
    return strGroup == "Hero" ? nullptr : "All";
}
} // namespace

std::vector<CItemInfo>* CMoves::SourceList(ETransfer eKind) const
{
    switch (eKind)
    {
    case TRANSFER_RACK_RACK:
    case TRANSFER_RACK_MISSION:
    case TRANSFER_RACK_CUSTO:
        return &m_vRack;
    case TRANSFER_MISSION_RACK:
    case TRANSFER_MISSION_MISSION:
    case TRANSFER_MISSION_CUSTO:
        return &m_vMission;
    default:
        return nullptr;
    }
}

std::vector<CItemInfo>* CMoves::TargetList(ETransfer eKind) const
{
    switch (eKind)
    {
    case TRANSFER_RACK_RACK:
    case TRANSFER_MISSION_RACK:
        return &m_vRack;
    case TRANSFER_RACK_MISSION:
    case TRANSFER_MISSION_MISSION:
        return &m_vMission;
    case TRANSFER_RACK_CUSTO:
    case TRANSFER_MISSION_CUSTO:
        return &m_vCusto;
    default:
        return nullptr;
    }
}

int CMoves::ComputeAmount(int iSource, int iTarget, ETransfer eKind) const
{
    const std::vector<CItemInfo>* pSource = SourceList(eKind);
    const std::vector<CItemInfo>* pTarget = TargetList(eKind);
    // The custo kinds are not counted in units and end here with -1.
    if (eKind < TRANSFER_RACK_RACK || eKind > TRANSFER_MISSION_MISSION || !InRange(pSource, iSource) ||
        !InRange(pTarget, iTarget))
        return -1;
    const CItemInfo& kSource = (*pSource)[static_cast<std::size_t>(iSource)];
    const CItemInfo& kTarget = (*pTarget)[static_cast<std::size_t>(iTarget)];
    int iMoved = m_bOneUnit ? std::min(1, kSource.m_iCount) : kSource.m_iCount;
    if (eKind == TRANSFER_RACK_MISSION || eKind == TRANSFER_MISSION_MISSION)
    {
        // A mission slot with a limit of 10 that holds 7 has room for 3, so a stack of 5 moves 3.
        // A slot without a limit takes the source's own. Moves into the rack skip this cap.
        const int iRoom = kTarget.m_iMaxStack > 0 ? kTarget.m_iMaxStack - kTarget.m_iCount : kSource.m_iMaxStack;
        // An overfull slot gives a negative room; raising it to 0 keeps the bounds of std::clamp
        // in order.
        iMoved = std::clamp(iMoved, 0, std::max(0, iRoom));
    }
    return std::max(0, iMoved);
}

// A slot without a name accepts any item; otherwise the names must be equal for the stacks to
// merge.
bool CMoves::IsCompatible(const CItemInfo& kSource, const CItemInfo& kTarget)
{
    return kTarget.m_strName.empty() || kTarget.m_strName == kSource.m_strName;
}

int CMoves::CountMissionGrigris() const
{
    return static_cast<int>(std::count_if(m_vMission.begin(), m_vMission.end(),
                                          [](const CItemInfo& k) { return k.m_iPartType == ITEM_PART_GRIGRIS; }));
}

// Grigris never count as present here; Check limits them through CountMissionGrigris instead.
bool CMoves::MissionHasItemGroup(const std::string& strGroup) const
{
    return strGroup != "Grigris" && std::any_of(m_vMission.begin(), m_vMission.end(),
                                                [&](const CItemInfo& k) { return k.m_strGroup == strGroup; });
}

bool CMoves::MatchesFilter(const std::string& strGroup) const
{
    if (m_strFilter == "All")
        return true;
    const char* szFilter = FilterOfGroup(strGroup);
    return szFilter != nullptr && m_strFilter == szFilter;
}

CMoves::CVerdict CMoves::Check(int iSource, int iTarget, ETransfer eKind) const
{
    const std::vector<CItemInfo>* pSource = SourceList(eKind);
    const std::vector<CItemInfo>* pTarget = TargetList(eKind);
    if (!InRange(pSource, iSource) || !InRange(pTarget, iTarget))
        return {};
    const CItemInfo& kSource = (*pSource)[static_cast<std::size_t>(iSource)];
    const CItemInfo& kTarget = (*pTarget)[static_cast<std::size_t>(iTarget)];
    const bool bUsable = kSource.m_iPartType == ITEM_PART_CONSOMMABLE || kSource.m_iPartType == ITEM_PART_GRIGRIS;
    switch (eKind)
    {
    case TRANSFER_RACK_CUSTO:
        return {!bUsable && kSource.m_iPartType == kTarget.m_iPartType};
    case TRANSFER_RACK_RACK:
        return {iSource != iTarget && IsCompatible(kSource, kTarget)};
    case TRANSFER_RACK_MISSION:
        // A group may fill one mission slot: a second stack of it is refused, unless the target
        // already holds the very same item.
        if (!bUsable || (kTarget.m_strName != kSource.m_strName && MissionHasItemGroup(kSource.m_strGroup)))
            return {};
        if (kSource.m_iPartType == ITEM_PART_GRIGRIS && CountMissionGrigris() >= 3)
            return {false, "MAX_GRIGRIS_NUMBER", "MAX_GRIGRIS_NUMBER_DESC"};
        return {IsCompatible(kSource, kTarget)};
    case TRANSFER_MISSION_RACK:
        // An item goes back only to a rack whose current filter covers its group.
        if (!MatchesFilter(kSource.m_strGroup))
            return {false, "NO_FILTER_TITLE", "NO_FILTER_OK_TEXT"};
        return {IsCompatible(kSource, kTarget)};
    case TRANSFER_MISSION_MISSION:
        if (iSource == iTarget)
            return {};
        // The source's own slot counts as holding the group, so a single unit can be split off
        // only for grigris.
        if (m_bOneUnit && MissionHasItemGroup(kSource.m_strGroup))
            return {false, "FORBIDEN_OPERATION", "ITEMGROUP_ALREADY_EXIST"};
        return {IsCompatible(kSource, kTarget)};
    default:
        return {};
    }
}

int CMoves::FindTarget(const CItemInfo& kItem, ETransfer eKind) const
{
    const std::string& strText = kItem.m_strName;
    if (eKind == TRANSFER_RACK_MISSION)
    {
        int iEmpty = -1;
        for (std::size_t i = 0; i < m_vMission.size(); ++i)
        {
            if (m_vMission[i].m_strName == strText)
                return static_cast<int>(i);
            // This slot is just remembered, since a stack of the same item further along takes
            // precedence.
            if (iEmpty < 0 && m_vMission[i].m_strName.empty())
                iEmpty = static_cast<int>(i);
        }
        return iEmpty;
    }
    if (eKind == TRANSFER_RACK_CUSTO)
    {
        for (std::size_t i = 0; i < m_vCusto.size(); ++i)
            if (m_vCusto[i].m_iPartType == kItem.m_iPartType)
                return static_cast<int>(i);
    }
    return -1;
}

std::vector<CInventoryChange> CMoves::Commit(int iSource, int iTarget, ETransfer eKind, int iMoved)
{
    std::vector<CInventoryChange> vChanges;
    std::vector<CItemInfo>* pSource = SourceList(eKind);
    std::vector<CItemInfo>* pTarget = TargetList(eKind);
    // ComputeAmount answers -1 for TRANSFER_RACK_CUSTO, and a negative iMoved ends here, so the
    // swap below needs an amount of 0 or more.
    if (!InRange(pSource, iSource) || !InRange(pTarget, iTarget) || iMoved < 0)
        return vChanges;
    CItemInfo& kSource = (*pSource)[static_cast<std::size_t>(iSource)];
    CItemInfo& kTarget = (*pTarget)[static_cast<std::size_t>(iTarget)];
    if (eKind == TRANSFER_RACK_CUSTO)
    {
        std::swap(kSource, kTarget);
        return vChanges;
    }
    if (eKind == TRANSFER_MISSION_CUSTO || iMoved == 0 || (pSource == pTarget && iSource == iTarget))
        return vChanges;
    iMoved = std::min(iMoved, kSource.m_iCount);
    // The copy keeps the id and count readable after the source record has been reduced or
    // cleared.
    const CItemInfo kMoved = kSource;
    const int iTotal = (kTarget.m_strName.empty() ? 0 : kTarget.m_iCount) + iMoved;
    // The limit is read before kTarget is overwritten, so a mission slot that has its own limit
    // keeps it.
    const std::int32_t iMaxStack = kTarget.m_iMaxStack > 0 ? kTarget.m_iMaxStack : kMoved.m_iMaxStack;
    kTarget = kMoved;
    kTarget.m_iCount = iTotal;
    if (eKind == TRANSFER_RACK_MISSION || eKind == TRANSFER_MISSION_MISSION)
        kTarget.m_iMaxStack = iMaxStack;
    CItemInfo& kLeft = (*pSource)[static_cast<std::size_t>(iSource)];
    // Moving 3 of 5 units onto a stack of 7 leaves 2 here and 10 there.
    kLeft.m_iCount = kMoved.m_iCount - iMoved;
    // A used-up stack becomes an empty record, so its name no longer blocks other items in
    // IsCompatible.
    if (kLeft.m_iCount == 0)
        kLeft = CItemInfo();
    // Only mission slots are reported: moving 3 units from slot 0 to slot 2 gives -3 for slot 0,
    // then 3 for slot 2.
    if (eKind == TRANSFER_MISSION_RACK || eKind == TRANSFER_MISSION_MISSION)
        vChanges.push_back({kMoved.m_iId, -iMoved, iSource});
    if (eKind == TRANSFER_RACK_MISSION || eKind == TRANSFER_MISSION_MISSION)
        vChanges.push_back({kMoved.m_iId, iMoved, iTarget});
    return vChanges;
}
} // namespace Thalk::InventoryRack
