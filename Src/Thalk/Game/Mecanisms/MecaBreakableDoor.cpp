/*
 * Keeps a door's hit points, its state and the passage behind it in step. TakeDamage asks for the
 * hit state, lowers the points and, once they run out, asks for the broken state. SetState then
 * frees or blocks the passage, through the linked area when the manager finds one and on the
 * door's own grid cells otherwise. With no points left, ExecuteAction does nothing and SetState
 * acts on the broken state alone.
 */
#include "Thalk/Game/Mecanisms/MecaBreakableDoor.h"

#include "Sdk/Common/Format.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataTree.h"
#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"
#include "Thalk/Game/Mecanisms/MecaDoor.h"
#include "Thalk/Game/Mecanisms/MecaReport.h"
#include "Thalk/Game/Mecanisms/MecanismManager.h"

#include <algorithm>
#include <cmath>

namespace Thalk
{
MecaBreakableDoor::MecaBreakableDoor(NiAVObject* pNode, const std::string& strName)
    : CMecanism(pNode, strName, MECA_BREAKABLE_DOOR)
{
    m_bPickableMeca = true;
}

bool MecaBreakableDoor::IsValidState(int32_t iState) const
{
    return (iState >= MECA_BREAKABLE_DOOR_HIT && iState <= MECA_BREAKABLE_DOOR_OPEN) || iState == MECA_STATE_UNKNOWN;
}

bool MecaBreakableDoor::Init(const Sdk::CDataTree* pSettings, const std::string& strRoomPrefix)
{
    if (!CMecanism::Init(pSettings, strRoomPrefix))
        return false;
    // A door without the setting keeps DEFAULT_HP.
    if (!pSettings->HasChild("HP"))
        return true;
    // A door with fewer than no hit points would break at its first blow.
    const float fDefault = m_fHP;
    // A negative number has already been written to m_fHP when it is refused, hence the saved
    // default.
    if (!ReadFiniteChild(*pSettings, "HP", m_fHP) || m_fHP < 0.0f)
    {
        m_fHP = fDefault;
        Sdk::CLog::Printf(GetMecaLog(), "MecaBreakableDoor %s: HP \"%s\" is not a finite number of 0 or more, %f kept",
                          m_sName.c_str(), pSettings->GetChildString("HP").c_str(), static_cast<double>(m_fHP));
    }
    return true;
}

bool MecaBreakableDoor::ExecuteAction(const std::string& strAction, const std::vector<std::string>& vstrParams,
                                      CCharacter* pInstigator)
{
    // A door out of points answers true, so the action counts as handled although nothing happens.
    if (m_fHP <= 0.0f)
        return true;
    return ExecuteSwitchAction(strAction, vstrParams, pInstigator);
}

bool MecaBreakableDoor::SetState(int32_t iState, CCharacter* pUser)
{
    // Asking for the current state again, or for any state but broken at 0 points, succeeds
    // without effect. TakeDamage sets the points to 0 before it asks for the broken state, which
    // is why that one must pass.
    if (iState == m_eState || (m_fHP <= 0.0f && iState != MECA_BREAKABLE_DOOR_BROKEN))
        return true;
    // A disabled door moves neither itself nor its passage.
    if (!m_bEnable)
        return false;
    if (iState == MECA_BREAKABLE_DOOR_HIT)
        CMecanismManager::PlayStateSequence(m_pNode, MECA_BREAKABLE_DOOR_HIT);
    const CMecanismManager* pExisting = CMecanismManager::GetExisting();
    CMecanism* pArea = pExisting ? pExisting->FindMecanism(GetLinkedAreaName(m_sName, NAME_MARKER)) : nullptr;
    CPathFind* pGrid = GetMecaPathFind();
    if (!pArea)
    {
        // The base decides first: when it refuses the state, the cells and the pickable flag stay
        // as they were.
        if (!CMecanism::SetState(iState, pUser))
            return false;
        if (iState == MECA_BREAKABLE_DOOR_BROKEN || iState == MECA_BREAKABLE_DOOR_OPEN)
        {
            m_bPickableMeca = false;
            ReleaseGridCells(pGrid);
        }
        else if (iState == MECA_BREAKABLE_DOOR_CLOSE)
        {
            m_bPickableMeca = true;
            BlockGridCells(pGrid, CPathFind::CELL_CLOSED_MECHANISM);
        }
        return true;
    }
    CMecanismManager& kManager = CMecanismManager::GetInstance();
    const std::string strArea = pArea->GetName();
    switch (iState)
    {
    case MECA_BREAKABLE_DOOR_OPEN:
    case MECA_BREAKABLE_DOOR_BROKEN:
        m_bPickableMeca = false;
        kManager.SetMecaState(strArea, MECA_AREA_OPEN, nullptr);
        CMecanism::SetState(iState, pUser);
        break;
    case MECA_BREAKABLE_DOOR_CLOSE:
        // On an occupied passage neither the area nor the door changes, yet the answer is still
        // true. A caller that needs to know whether the door closed must read its state.
        if (pArea->AreCellsFree(pGrid))
        {
            m_bPickableMeca = true;
            kManager.SetMecaState(strArea, MECA_AREA_CLOSE, nullptr);
            CMecanism::SetState(iState, pUser);
        }
        break;
    // With a linked area the hit state ends here: its sequence was played above, but it is not
    // stored, so the door stays open or closed and the next hit plays the sequence again.
    default:
        break;
    }
    return true;
}

void MecaBreakableDoor::TakeDamage(float fDamage, CCharacter* pAttacker)
{
    if (!std::isfinite(fDamage))
        return;
    // SetState ignores the hit state at 0 points, so this comes before the subtraction; otherwise
    // the last blow would not show as a hit.
    RequestOwnState(MECA_BREAKABLE_DOOR_HIT);
    m_fHP = static_cast<float>(m_fHP - fDamage);
    Sdk::CLog::Printf(GetMecaLog(), "MecaBreakableDoor %s : hit for %3.3f by %s, %3.3f HP left", m_sName.c_str(),
                      static_cast<double>(fDamage), pAttacker ? pAttacker->GetName().c_str() : "nobody",
                      static_cast<double>(std::max(m_fHP, 0.0f)));
    if (m_fHP > 0.0f)
        return;
    StopAttacker(pAttacker, "MecaBreakableDoor");
    // Drops the overshoot: three hits of 4 take 10 points to 6, 2 and -2, and the checksum and the
    // dump then see 0.
    m_fHP = 0.0f;
    RequestOwnState(MECA_BREAKABLE_DOOR_BROKEN);
    // Repeated here because SetState returns before clearing the flag when the door is disabled.
    m_bPickableMeca = false;
}

void MecaBreakableDoor::UpdateCrc()
{
    CMecanism::UpdateCrc();
    // Each sum is rounded to a 32-bit float before the next, so the order of the terms is part of
    // the result.
    m_fCrc = static_cast<float>(m_fCrc + m_fHP);
    m_fCrc = static_cast<float>(m_fCrc + static_cast<float>(m_iLock));
}

void MecaBreakableDoor::DumpInfo(Sdk::CLog* pLog) const
{
    Sdk::CLog::Printf(pLog, "********** MecaBreakableDoor General Infos ***********");
    CMecanism::DumpInfo(pLog);
    Sdk::CLog::Printf(pLog, "MecaBreakableDoor infos ->fHP=(%3.6f) Lock=(%d) ", static_cast<double>(m_fHP), m_iLock);
    Sdk::CLog::Printf(pLog, "********** MecaBreakableDoor FIN Infos ***********");
}
} // namespace Thalk
