/*
 * Lowers an object's whole hit points strike by strike and moves it to its hit and broken states.
 * Init reads the count and TakeDamage spends it; the broken state ends this, since TakeDamage then
 * returns at once. The same count feeds the checksum and the dump.
 */
#include "Thalk/Game/Mecanisms/MecaBreakable.h"

#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataTree.h"
#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/Mecanisms/MecaReport.h"

#include <algorithm>
#include <cmath>

namespace Thalk
{
MecaBreakable::MecaBreakable(NiAVObject* pNode, const std::string& strName) : CMecanism(pNode, strName, MECA_BREAKABLE)
{
}

bool MecaBreakable::IsValidState(int32_t iState) const
{
    return (iState >= MECA_BREAKABLE_NORMAL && iState <= MECA_BREAKABLE_BROKEN) || iState == MECA_STATE_UNKNOWN;
}

bool MecaBreakable::Init(const Sdk::CDataTree* pSettings, const std::string& strRoomPrefix)
{
    if (!CMecanism::Init(pSettings, strRoomPrefix))
        return false;
    // Without an "HP" setting the count stays 0, so the first finite strike breaks the object.
    if (pSettings->HasChild("HP"))
        m_iHP = pSettings->GetChildInt("HP", m_iHP);
    return true;
}

void MecaBreakable::TakeDamage(float fDamage, CCharacter* pAttacker)
{
    // A NaN would fail the test for points left below and break the object.
    if (!std::isfinite(fDamage) || m_eState == MECA_BREAKABLE_BROKEN)
        return;
    RequestOwnState(MECA_BREAKABLE_HIT);
    // Whole hit points: a strike of any strength takes at least what it rounds up to.
    const float fLeft = static_cast<float>(m_iHP) - std::max(fDamage, 0.0f);
    // With 10 points, a strike of 2.5 leaves 7.5, stored as 8. A negative strike counts as 0, so
    // it never heals.
    m_iHP = fLeft > 0.0f ? static_cast<int32_t>(std::ceil(fLeft)) : 0;
    Sdk::CLog::Printf(GetMecaLog(), "MecaBreakable %s : hit for %3.3f by %s, %d HP left", m_sName.c_str(),
                      static_cast<double>(fDamage), pAttacker ? pAttacker->GetName().c_str() : "nobody", m_iHP);
    if (m_iHP > 0)
        return;
    StopAttacker(pAttacker, "MecaBreakable");
    RequestOwnState(MECA_BREAKABLE_BROKEN);
    m_bPickableMeca = false;
}

void MecaBreakable::UpdateCrc()
{
    CMecanism::UpdateCrc();
    m_fCrc = static_cast<float>(m_fCrc + static_cast<float>(m_iHP));
}

void MecaBreakable::DumpInfo(Sdk::CLog* pLog) const
{
    Sdk::CLog::Printf(pLog, "********** MecaBreakable General Infos ***********");
    CMecanism::DumpInfo(pLog);
    Sdk::CLog::Printf(pLog, "MecaBreakable infos ->iHP=(%d) ", m_iHP);
    Sdk::CLog::Printf(pLog, "********** MecaBreakable FIN Infos ***********");
}
} // namespace Thalk
