/*
 * Holds what level mechanisms share: name tables, state changes, common settings, the footprint on
 * the path grid and a checksum. Names from level files become numbers through the tables, and Init
 * feeds them to SetState, which plays the matching sequence on a change. State actions and
 * self-requests go first through the mechanism manager, by name. The footprint takes two stages:
 * LoadRelativePositions collects offsets, and ComputeGridPosition places the mechanism once a grid
 * is built; blocking, releasing and the occupancy queries then combine the own cell with the
 * offsets.
 */
#include "Thalk/Game/Mecanisms/Mecanism.h"

#include "Platform/Gamebryo/NiExtraData.h"
#include "Platform/Gamebryo/NiNode.h"
#include "Sdk/App/Game.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataTree.h"
#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"
#include "Thalk/Game/Mecanisms/MecaReport.h"
#include "Thalk/Game/Mecanisms/MecanismManager.h"

#include <array>
#include <cmath>
#include <cstdlib>

namespace Thalk
{
namespace
{
// Indexed by MecaTypeName, so the order must follow the enum, and "Unknown" must stay last because
// FindName returns the last index on a miss: here 15, MECA_TYPE_UNKNOWN.
constexpr std::array<const char*, MECA_TYPE_COUNT> TYPE_NAMES = {
    "Switch",    "Area",  "Trap",     "Sensor",        "Breakable",  "BreakableDoor",  "Door",      "SpawnZone",
    "SpawnTeam", "Chest", "WayPoint", "SpawnTreasure", "FinishZone", "SwitchUnActive", "CowCannon", "Unknown"};

// Indexed by MecaStateName under the same rules; a miss gives 36, MECA_STATE_UNKNOWN.
constexpr std::array<const char*, MECA_STATE_COUNT> STATE_NAMES = {"Active",
                                                                   "UnActive",
                                                                   "Switch_On",
                                                                   "Switch_Off",
                                                                   "Switch_Lock",
                                                                   "Switch_Unlock",
                                                                   "Door_Open",
                                                                   "Door_Close",
                                                                   "Area_Enter",
                                                                   "Area_In",
                                                                   "Area_Leave",
                                                                   "Area_Close",
                                                                   "Area_Open",
                                                                   "Area_Empty",
                                                                   "Area_Normal",
                                                                   "Area_Trap",
                                                                   "Area_AnimatedTrap",
                                                                   "Area_Attribute",
                                                                   "Area_Projectile",
                                                                   "Trap_Disable",
                                                                   "Trap_Competence",
                                                                   "Sensor_Enter",
                                                                   "Sensor_In",
                                                                   "Sensor_Leave",
                                                                   "Breakable_Normal",
                                                                   "Breakable_Hit",
                                                                   "Breakable_Broken",
                                                                   "BreakableDoor_Hit",
                                                                   "BreakableDoor_Broken",
                                                                   "BreakableDoor_Close",
                                                                   "BreakableDoor_Open",
                                                                   "SpawnZone_Active",
                                                                   "SpawnZone_Passive",
                                                                   "SpawnZone_Spawn",
                                                                   "Chest_Open",
                                                                   "Chest_Close",
                                                                   "Unknown"};

template <std::size_t N> int32_t FindName(const std::array<const char*, N>& aszNames, const std::string& strName)
{
    for (std::size_t i = 0; i < N; ++i)
    {
        if (!strName.empty() && Sdk::DataTreeNamesEqual(strName, aszNames[i]))
            return static_cast<int32_t>(i);
    }
    return static_cast<int32_t>(N - 1);
}

// The first descendant (depth first, children in index order) whose tag text
// is exactly "PickingBox".
NiAVObject* FindPickingBox(NiAVObject* pNode)
{
    NiNode* pParent = NiDynamicCast<NiNode>(pNode);
    if (!pParent)
        return nullptr;
    for (unsigned int i = 0; i < pParent->GetArrayCount(); ++i)
    {
        NiAVObject* pChild = pParent->GetAt(i);
        if (!pChild)
            continue;
        const auto* pTag = NiDynamicCast<NiStringExtraData>(pChild->GetExtraData("UserPropBuffer"));
        if (pTag && pTag->GetValue() == "PickingBox")
            return pChild;
        if (NiAVObject* pFound = FindPickingBox(pChild))
            return pFound;
    }
    return nullptr;
}

// Sums as the checksum does: each addition rounded to a 32-bit float.
float Add(float fSum, float fValue)
{
    return static_cast<float>(fSum + fValue);
}

// Adds own cell and offset in 64 bits, so that a sum beyond 32 bits is detected instead of
// overflowing; such an entry yields a default-constructed cell.
CPathCell FootprintCell(const CMechanismCells& kCells, const CPathCell& kOffset)
{
    const int64_t iX = int64_t(kCells.m_kOwnCell.x) + kOffset.x;
    const int64_t iY = int64_t(kCells.m_kOwnCell.y) + kOffset.y;
    if (iX < INT32_MIN || iX > INT32_MAX || iY < INT32_MIN || iY > INT32_MAX)
        return CPathCell{};
    return CPathCell{static_cast<int32_t>(iX), static_cast<int32_t>(iY)};
}
} // namespace

int32_t GetMecaTypeByName(const std::string& strName)
{
    return FindName(TYPE_NAMES, strName);
}

int32_t GetMecaStateByName(const std::string& strName)
{
    return FindName(STATE_NAMES, strName);
}

const char* GetMecaTypeText(int32_t iType)
{
    return iType >= 0 && iType < MECA_TYPE_COUNT ? TYPE_NAMES[static_cast<std::size_t>(iType)] : "Unknown";
}

const char* GetMecaStateText(int32_t iState)
{
    return iState >= 0 && iState < MECA_STATE_COUNT ? STATE_NAMES[static_cast<std::size_t>(iState)] : "Unknown";
}

CMecanism::CMecanism(NiAVObject* pNode, const std::string& strName, int32_t iType)
    : m_pNode(pNode), m_pPickingBox(FindPickingBox(pNode)), m_sName(strName), m_eType(iType)
{
}

CMecanism::~CMecanism() = default;

// Asking for the current state succeeds without replaying its sequence: the return value tells
// whether the state is accepted, not whether it changed.
bool CMecanism::SetState(int32_t iState, CCharacter* /*pUser*/)
{
    if (!m_bEnable || !IsValidState(iState))
        return false;
    if (iState != m_eState)
    {
        m_eState = iState;
        CMecanismManager::PlayStateSequence(m_pNode, iState);
    }
    return true;
}

// With the base SetState, passing through "Unknown" first makes the initial state a real change,
// so its sequence plays even when the mechanism already stood in it. Only settings that set
// m_bInitStateRound in Init take part.
void CMecanism::RestoreInitialState()
{
    if (!m_bInitStateRound)
        return;
    SetState(MECA_STATE_UNKNOWN, nullptr);
    if (CMecanismManager* pManager = CMecanismManager::GetExisting())
        pManager->SetMecaState(m_sName, m_eInitialState, nullptr);
}

// "StateGame" hides "State", and "StateRound" is applied after either. With "State" Door_Close and
// "StateRound" Door_Open, an enabled mechanism that accepts both ends in Door_Open, and
// RestoreInitialState asks for Door_Open. "StateGame" alone leaves m_bInitStateRound unset, so
// RestoreInitialState does nothing.
bool CMecanism::Init(const Sdk::CDataTree* pSettings, const std::string& /*strRoomPrefix*/)
{
    if (!pSettings)
        return false;
    // Read before the states, since the base SetState refuses every state while the mechanism is
    // disabled.
    if (pSettings->HasChild("Enable"))
        m_bEnable = pSettings->GetChildBool("Enable", m_bEnable);
    if (pSettings->HasChild("StateGame"))
        SetState(GetMecaStateByName(pSettings->GetChildString("StateGame")), nullptr);
    else if (pSettings->HasChild("State"))
    {
        const int32_t iState = GetMecaStateByName(pSettings->GetChildString("State"));
        SetState(iState, nullptr);
        m_bInitStateRound = true;
        m_eInitialState = iState;
    }
    // Without "StateRound" the initial state is the one actually held, which differs from the
    // requested one if SetState refused it.
    if (pSettings->HasChild("StateRound"))
    {
        const int32_t iState = GetMecaStateByName(pSettings->GetChildString("StateRound"));
        m_eInitialState = iState;
        SetState(iState, nullptr);
        m_bInitStateRound = true;
    }
    else
        m_eInitialState = m_eState;
    return true;
}

// Each entry counts in blocks of two grid cells per axis: X=1, Y=-2 becomes the offsets (2, -4),
// (3, -4), (3, -3), (2, -3). A missing "RelativePos" is not a failure.
bool CMecanism::LoadRelativePositions(const Sdk::CDataTree* pTag)
{
    const Sdk::CDataTree* pRelative = pTag ? pTag->GetChild("RelativePos") : nullptr;
    if (!pRelative || m_sName.find("DOOR ") != std::string::npos)
        return true;
    for (int i = 0; i < pRelative->GetNbChildren(); ++i)
    {
        const Sdk::CDataTree* pCell = pRelative->GetChildAt(i);
        const int32_t iX = pCell->GetChildInt("X", 0);
        const int32_t iY = pCell->GetChildInt("Y", 0);
        // Twice a value beyond 30 bits has no cell in any grid.
        if (std::abs(iX) > (1 << 29) || std::abs(iY) > (1 << 29))
            continue;
        m_kCells.m_vkRelative.push_back({2 * iX, 2 * iY});
        m_kCells.m_vkRelative.push_back({2 * iX + 1, 2 * iY});
        m_kCells.m_vkRelative.push_back({2 * iX + 1, 2 * iY + 1});
        m_kCells.m_vkRelative.push_back({2 * iX, 2 * iY + 1});
    }
    return true;
}

// Each set flag adds 1: type 6, state 7 and initial state 7 with two flags set give 22. It assigns
// m_fCrc rather than adding to it, so a derived class must add its own values after this call.
void CMecanism::UpdateCrc()
{
    float fCrc = Add(static_cast<float>(m_eType), static_cast<float>(m_eState));
    fCrc = Add(fCrc, static_cast<float>(m_eInitialState));
    for (const bool bFlag : {m_bInitStateRound, m_bEnable, m_bPickableMeca, m_bInUse})
        fCrc = Add(fCrc, bFlag ? 1.0f : 0.0f);
    m_fCrc = fCrc;
}

void CMecanism::DumpInfo(Sdk::CLog* pLog) const
{
    Sdk::CLog::Printf(pLog,
                      "Mecanism infos ->Type=(%d) State=(%d) InitialState=(%d) InitStateRound=(%d) Enable=(%d) "
                      "PickableMeca=(%d) InUse=(%d) ",
                      m_eType, m_eState, m_eInitialState, m_bInitStateRound ? 1 : 0, m_bEnable ? 1 : 0,
                      m_bPickableMeca ? 1 : 0, m_bInUse ? 1 : 0);
}

// An action of another name returns true without effect; only a "SetState" without a parameter
// fails. The state goes through the manager under this mechanism's name, and an unrecognised state
// text is passed on as MECA_STATE_UNKNOWN. The manager's answer is not reported back.
bool CMecanism::ExecuteStateAction(const std::string& strAction, const std::vector<std::string>& vstrParams,
                                   CCharacter* pInstigator)
{
    if (strAction != "SetState")
        return true;
    if (vstrParams.empty())
        return false;
    CMecanismManager::GetInstance().SetMecaState(m_sName, GetMecaStateByName(vstrParams[0]), pInstigator);
    return true;
}

// The direct SetState also runs when a manager exists but turns the request down, so the class's
// own SetState has the last word.
void CMecanism::RequestOwnState(int32_t iState)
{
    CMecanismManager* pManager = CMecanismManager::GetExisting();
    if (!pManager || !pManager->SetMecaState(m_sName, iState, nullptr))
        SetState(iState, nullptr);
}

void CMecanism::StopAttacker(CCharacter* pAttacker, const char* szWho)
{
    if (!pAttacker)
        return;
    AppendTurnLogF("SetCurrentCommand (%s::TakeDamage) Name : %s (%d)", szWho, pAttacker->GetName().c_str(),
                   pAttacker->GetCharacterId());
    pAttacker->SetCurrentCommand(CCommandInfos());
}

bool CMecanism::ExecuteSwitchAction(const std::string& strAction, const std::vector<std::string>& vstrParams,
                                    CCharacter* pInstigator)
{
    if (strAction != "ChangePickableState")
        return ExecuteStateAction(strAction, vstrParams, pInstigator);
    if (vstrParams.empty())
        return false;
    // Only a parameter that reads as 1 makes it pickable: "0", "2" or a word such as "true" turn
    // picking off.
    m_bPickableMeca = std::atoi(vstrParams[0].c_str()) == 1;
    return true;
}

void CMecanism::ComputeGridPosition(const CPathFind* pGrid)
{
    if (!pGrid || !pGrid->IsBuilt() || !m_pNode)
        return;
    const NiPoint3& kAt = m_pNode->GetWorldTranslate();
    m_kGridPosition = NiPoint2(kAt.x / CPathFind::CELL_SIZE - static_cast<float>(pGrid->GetMinCellX()),
                               kAt.y / CPathFind::CELL_SIZE - static_cast<float>(pGrid->GetMinCellY()));
    pGrid->ComputeMechanismCells(m_pNode, m_kCells);
}

void CMecanism::BlockGridCells(CPathFind* pGrid, int32_t iValue) const
{
    // A negative own x means the mechanism has no place on the grid; ReleaseGridCells makes the
    // same test, so the two stay paired.
    if (!pGrid || !pGrid->IsBuilt() || m_kCells.m_kOwnCell.x < 0)
        return;
    // A wall is never overwritten: the release that follows would free it.
    auto Block = [&](const CPathCell& kCell)
    {
        if (pGrid->GetBaseCell(kCell.x, kCell.y) < CPathFind::CELL_BLOCKED)
            pGrid->SetCell(kCell.x, kCell.y, iValue);
    };
    // The own cell is handled apart because the footprint holds it only if some entry yields the
    // offset (0, 0).
    Block(m_kCells.m_kOwnCell);
    for (const CPathCell& kOffset : m_kCells.m_vkRelative)
        Block(FootprintCell(m_kCells, kOffset));
}

// Relies on the own cell and offsets being those of the block: recomputing them in between would
// release other cells than the ones taken.
void CMecanism::ReleaseGridCells(CPathFind* pGrid) const
{
    if (!pGrid || !pGrid->IsBuilt() || m_kCells.m_kOwnCell.x < 0)
        return;
    pGrid->ReleaseMechanismCell(m_kCells.m_kOwnCell);
    pGrid->ReleaseMechanismCells(m_kCells);
}

CPathCell CMecanism::GetFootprintCell(const CPathCell& kOffset) const
{
    return FootprintCell(m_kCells, kOffset);
}

// Only areas and finish zones can report "Area_In", and one taken footprint cell is enough; the
// own cell counts only if an offset leads to it.
int32_t CMecanism::GetOccupancyState(const CPathFind* pGrid) const
{
    if ((m_eType != MECA_AREA && m_eType != MECA_FINISH_ZONE) || !pGrid || !pGrid->IsBuilt())
        return MECA_AREA_EMPTY;
    for (const CPathCell& kOffset : m_kCells.m_vkRelative)
    {
        const CPathCell kCell = GetFootprintCell(kOffset);
        if (pGrid->GetBaseCell(kCell.x, kCell.y) == CPathFind::CELL_TAKEN)
            return MECA_AREA_IN;
    }
    return MECA_AREA_EMPTY;
}

// Without a built grid, or with an empty footprint, the answer is free.
bool CMecanism::AreCellsFree(const CPathFind* pGrid) const
{
    if (!pGrid || !pGrid->IsBuilt())
        return true;
    for (const CPathCell& kOffset : m_kCells.m_vkRelative)
    {
        const CPathCell kCell = FootprintCell(m_kCells, kOffset);
        if (pGrid->GetCellBySize(kCell.x, kCell.y, 1.0f) == CPathFind::CELL_TAKEN)
            return false;
        // A moving character marks the cell of its next position, one step
        // ahead of where it stands: the cell it stands in is held too.
        bool bStanding = false;
        // The flag only goes from false to true, so one living character in the cell is enough,
        // whatever the others are.
        pGrid->ForEachCharacterInCell(kCell.x, kCell.y,
                                      [&](const CCharacter* pCharacter)
                                      { bStanding = bStanding || (pCharacter && !pCharacter->HasNoLife()); });
        if (bStanding)
            return false;
    }
    return true;
}

bool CMecanism::ContainsWorldPoint(const CPathFind* pGrid, float fX, float fY) const
{
    // Non-finite coordinates are turned away here, as NaN would pass the range test below and has
    // no integer value.
    if (!pGrid || !pGrid->IsBuilt() || !std::isfinite(fX) || !std::isfinite(fY))
        return false;
    // Rounding down rather than truncating keeps points just below the grid out of cell 0: -0.3
    // becomes -1, where a cast would give 0.
    const float fI = std::floor(fX / CPathFind::CELL_SIZE - static_cast<float>(pGrid->GetMinCellX()));
    const float fJ = std::floor(fY / CPathFind::CELL_SIZE - static_cast<float>(pGrid->GetMinCellY()));
    // Converting a float beyond the int32 range is undefined; 2.0e9 stays below the limit of
    // 2147483647.
    if (std::fabs(fI) > 2.0e9f || std::fabs(fJ) > 2.0e9f)
        return false;
    const CPathCell kPoint{static_cast<int32_t>(fI), static_cast<int32_t>(fJ)};
    for (const CPathCell& kOffset : m_kCells.m_vkRelative)
    {
        if (FootprintCell(m_kCells, kOffset) == kPoint)
            return true;
    }
    return false;
}

// Gives one cell per offset without filtering, so indices match m_vkRelative and cells outside the
// grid are included.
std::vector<CPathCell> CMecanism::GetFootprintCells() const
{
    std::vector<CPathCell> vkCells;
    vkCells.reserve(m_kCells.m_vkRelative.size());
    for (const CPathCell& kOffset : m_kCells.m_vkRelative)
        vkCells.push_back(FootprintCell(m_kCells, kOffset));
    return vkCells;
}
} // namespace Thalk
