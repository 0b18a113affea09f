#include "Thalk/Game/Mecanisms/MecaBreakable.h"

#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataTree.h"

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
    if (pSettings->HasChild("HP"))
        m_iHP = pSettings->GetChildInt("HP", m_iHP);
    return true;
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
