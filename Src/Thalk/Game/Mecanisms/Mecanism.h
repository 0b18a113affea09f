#pragma once

#include "Sdk/Common/CutCounter.h"
#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/Actors/Match/Teams.h"
#include "Thalk/Game/PathFind/PathFind.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class NiAVObject;

namespace Sdk
{
class CDataTree;
class CLog;
} // namespace Sdk

namespace Thalk
{
class CCharacter;

// The mechanism types as the scene tags name them; the number is the
// mechanism's type and the factory's key.
enum MecaTypeName : int32_t
{
    MECA_SWITCH = 0,
    MECA_AREA = 1,
    MECA_TRAP = 2,
    MECA_SENSOR = 3,
    MECA_BREAKABLE = 4,
    MECA_BREAKABLE_DOOR = 5,
    MECA_DOOR = 6,
    MECA_SPAWN_ZONE = 7,
    MECA_SPAWN_TEAM = 8,
    MECA_CHEST = 9,
    MECA_WAY_POINT = 10,
    MECA_SPAWN_TREASURE = 11,
    MECA_FINISH_ZONE = 12,
    MECA_UNACTIVE_SWITCH = 13,
    MECA_COW_CANNON = 14,
    MECA_TYPE_UNKNOWN = 15,
    MECA_TYPE_COUNT = 16,
};

// The mechanism states; each name is also the animation sequence played on
// entering the state.
enum MecaStateName : int32_t
{
    MECA_ACTIVE = 0,
    MECA_UNACTIVE = 1,
    MECA_SWITCH_ON = 2,
    MECA_SWITCH_OFF = 3,
    MECA_SWITCH_LOCK = 4,
    MECA_SWITCH_UNLOCK = 5,
    MECA_DOOR_OPEN = 6,
    MECA_DOOR_CLOSE = 7,
    MECA_AREA_ENTER = 8,
    MECA_AREA_IN = 9,
    MECA_AREA_LEAVE = 10,
    MECA_AREA_CLOSE = 11,
    MECA_AREA_OPEN = 12,
    MECA_AREA_EMPTY = 13,
    MECA_AREA_NORMAL = 14,
    MECA_AREA_TRAP = 15,
    MECA_AREA_ANIMATED_TRAP = 16,
    MECA_AREA_ATTRIBUTE = 17,
    MECA_AREA_PROJECTILE = 18,
    MECA_TRAP_DISABLE = 19,
    MECA_TRAP_COMPETENCE = 20,
    MECA_SENSOR_ENTER = 21,
    MECA_SENSOR_IN = 22,
    MECA_SENSOR_LEAVE = 23,
    MECA_BREAKABLE_NORMAL = 24,
    MECA_BREAKABLE_HIT = 25,
    MECA_BREAKABLE_BROKEN = 26,
    MECA_BREAKABLE_DOOR_HIT = 27,
    MECA_BREAKABLE_DOOR_BROKEN = 28,
    MECA_BREAKABLE_DOOR_CLOSE = 29,
    MECA_BREAKABLE_DOOR_OPEN = 30,
    MECA_SPAWN_ZONE_ACTIVE = 31,
    MECA_SPAWN_ZONE_PASSIVE = 32,
    MECA_SPAWN_ZONE_SPAWN = 33,
    MECA_CHEST_OPEN = 34,
    MECA_CHEST_CLOSE = 35,
    MECA_STATE_UNKNOWN = 36,
    MECA_STATE_COUNT = 37,
};

// First name equal ignoring case; no text or no match gives the last value.
int32_t GetMecaTypeByName(const std::string& strName);
int32_t GetMecaStateByName(const std::string& strName);
// The table's name of a number; "Unknown" outside the table.
const char* GetMecaTypeText(int32_t iType);
const char* GetMecaStateText(int32_t iState);

// The base of every level mechanism: a named node of the level scene with a
// type, a state, a footprint of grid cells and a float checksum. The manager
// owns every mechanism and changes its state only through SetMecaState.
class CMecanism
{
public:
    CMecanism(NiAVObject* pNode, const std::string& strName, int32_t iType);
    virtual ~CMecanism();
    CMecanism(const CMecanism&) = delete;
    CMecanism& operator=(const CMecanism&) = delete;

    virtual void ResetRound() {}
    // Once per rendered frame: presentation only.
    virtual void Update(float /*fTime*/) {}
    // Once per simulation step, with the step's milliseconds.
    virtual void Step(int32_t /*iStepMs*/) {}
    // A due action aimed at this mechanism's name.
    virtual bool ExecuteAction(const std::string& strAction, const std::vector<std::string>& vstrParams,
                               CCharacter* pInstigator) = 0;
    // False for a disabled mechanism or a state the class refuses; a new
    // state plays its animation.
    virtual bool SetState(int32_t iState, CCharacter* pUser);
    virtual std::string GetDebugText() const { return std::string(); }
    virtual void RestoreInitialState();
    virtual bool IsValidState(int32_t /*iState*/) const { return true; }
    // The common settings of the level file's "MecaInit"/"Meca" element.
    virtual bool Init(const Sdk::CDataTree* pSettings, const std::string& strRoomPrefix);
    // The scene tag's "RelativePos" cells (2 x 2 grid cells per entry).
    virtual bool LoadRelativePositions(const Sdk::CDataTree* pTag);
    virtual int32_t GetUseDuration() const { return 0; }
    // The request a character's finished use makes: "Unknown", which the
    // manager turns into a switch's toggle; a kind with another manipulation
    // names its own state.
    virtual int32_t GetUseRequest() const { return MECA_STATE_UNKNOWN; }
    virtual bool IsBreakDoorSwitch() const { return false; }
    virtual float GetCrc() const { return m_fCrc; }
    virtual void UpdateCrc();
    virtual void DumpInfo(Sdk::CLog* pLog) const;
    // The hero team of a team spawn point; -1 for every other class.
    virtual int32_t GetSpawnTeam() const { return -1; }

    // The two shared forms of ExecuteAction: "SetState" (and, for the
    // switch form, "ChangePickableState"); other names do nothing.
    bool ExecuteStateAction(const std::string& strAction, const std::vector<std::string>& vstrParams,
                            CCharacter* pInstigator);
    bool ExecuteSwitchAction(const std::string& strAction, const std::vector<std::string>& vstrParams,
                             CCharacter* pInstigator);

    // Grid footprint; every operation skips cells outside the grid and does
    // nothing without one.
    void ComputeGridPosition(const CPathFind* pGrid);
    void BlockGridCells(CPathFind* pGrid, int32_t iValue) const;
    void ReleaseGridCells(CPathFind* pGrid) const;
    int32_t GetOccupancyState(const CPathFind* pGrid) const;
    bool AreCellsFree(const CPathFind* pGrid) const;
    bool ContainsWorldPoint(const CPathFind* pGrid, float fX, float fY) const;
    // The grid cell of a footprint entry (own cell + offset).
    CPathCell GetFootprintCell(const CPathCell& kOffset) const;
    // The footprint's cells in footprint order: the cells a block writes are
    // the cells the occupancy, the damage and the crush read.
    std::vector<CPathCell> GetFootprintCells() const;

    std::string GetName() const { return m_sName; }
    const std::string& GetNameRef() const { return m_sName; }
    int32_t GetType() const { return m_eType; }
    int32_t GetState() const { return m_eState; }
    int32_t GetInitialState() const { return m_eInitialState; }
    bool IsInitStateRound() const { return m_bInitStateRound; }
    bool IsEnabled() const { return m_bEnable; }
    void SetEnabled(bool bEnable) { m_bEnable = bEnable; }
    bool IsPickable() const { return m_bPickableMeca; }
    void SetPickable(bool bPickable) { m_bPickableMeca = bPickable; }
    bool IsInUse() const { return m_bInUse; }
    void SetInUse(bool bInUse) { m_bInUse = bInUse; }
    NiAVObject* GetNode() const { return m_pNode; }
    NiAVObject* GetPickingBox() const { return m_pPickingBox; }
    CCharacter* GetUser() const { return m_kUser.Get(); }
    void SetUser(CCharacter* pUser) { m_kUser = pUser; }
    const NiPoint2& GetGridPosition() const { return m_kGridPosition; }
    int32_t GetCellX() const { return m_kCells.m_kOwnCell.x; }
    int32_t GetCellY() const { return m_kCells.m_kOwnCell.y; }
    const std::vector<CPathCell>& GetRelativeCells() const { return m_kCells.m_vkRelative; }
    const CMechanismCells& GetCells() const { return m_kCells; }
    CMechanismCells& GetMutableCells() { return m_kCells; }
    // The log lines of its state changes: all of the first FREE_STATE_LINES,
    // then as their count doubles (a link may flip it every step).
    static constexpr std::uint64_t FREE_STATE_LINES = 256;
    Sdk::CCutCounter& GetStateLines() { return m_kStateLines; }

protected:
    // A state this mechanism asks of itself through the manager, so that its
    // links react; one of no manager takes it itself.
    void RequestOwnState(int32_t iState);
    // The blow that breaks it stops its attacker striking: the turn log names
    // the breaker's class (szWho) and the attacker.
    static void StopAttacker(CCharacter* pAttacker, const char* szWho);

    NiAVObject* m_pNode = nullptr;
    NiAVObject* m_pPickingBox = nullptr;
    std::string m_sName;
    int32_t m_eType = MECA_TYPE_UNKNOWN;
    int32_t m_eState = MECA_STATE_UNKNOWN;
    int32_t m_eInitialState = MECA_STATE_UNKNOWN;
    bool m_bInitStateRound = false;
    bool m_bEnable = true;
    bool m_bPickableMeca = false;
    bool m_bInUse = false;
    NiPoint2 m_kGridPosition{0.0f, 0.0f};
    // The last instigator of a state request; cleared when it is released.
    CharacterPtr<CCharacter> m_kUser;
    // Own cell (-1, -1 until the grid is built) and footprint relative to it.
    CMechanismCells m_kCells;
    Sdk::CCutCounter m_kStateLines{FREE_STATE_LINES};
    float m_fCrc = 0.0f;
};
} // namespace Thalk
