/*
 * A spawn point that belongs to a team: Init reads the team from the level settings, and the
 * checksum and log dump include it. State requests go through ExecuteAction, which filters
 * SetState by the current state before handing over to the shared state handling. No hero is
 * spawned here.
 */
#include "Thalk/Game/Mecanisms/MecaSpawnTeam.h"

#include "Sdk/App/Game.h"
#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataTree.h"
#include "Thalk/Game/Mecanisms/MecanismManager.h"

namespace Thalk
{
MecaSpawnTeam::MecaSpawnTeam(NiAVObject* pNode, const std::string& strName) : CMecanism(pNode, strName, MECA_SPAWN_TEAM)
{
}

bool MecaSpawnTeam::Init(const Sdk::CDataTree* pSettings, const std::string& strRoomPrefix)
{
    if (!pSettings)
        return false;
    CMecanism::Init(pSettings, strRoomPrefix);
    if (pSettings->HasChild("Team"))
    {
        m_eTeamId = ParseTeamName(pSettings->GetChildString("Team"));
        // An unrecognised name is reported while assertions are on, but Init still returns true
        // and the point stays with TEAM_UNKNOWN.
        SDK_ASSERT_TEXT(m_eTeamId != TEAM_UNKNOWN, "m_eTeamId != Team_Unknown",
                        "Invalid Team For MecaSpawnTeam; Valid Team: Neutral,Team1,Team2");
    }
    return true;
}

bool MecaSpawnTeam::ExecuteAction(const std::string& strAction, const std::vector<std::string>& vstrParams,
                                  CCharacter* pInstigator)
{
    if (strAction == "SetState" && !vstrParams.empty())
    {
        // This tests the state the point is in, not the one requested. While it is active, for
        // instance, a SetState is answered with true and changes nothing; only from the spawn
        // state does it go on, after the log line.
        if (m_eState != MECA_SPAWN_ZONE_SPAWN)
            return true;
        // A spawn point names no monster and no group: it asks for no hero.
        Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "MecaSpawnTeam %s : no hero is spawned at a team spawn point",
                          m_sName.c_str());
    }
    // Other actions, and a SetState without parameters, arrive here directly whatever the state.
    return ExecuteStateAction(strAction, vstrParams, pInstigator);
}

bool MecaSpawnTeam::IsValidState(int32_t iState) const
{
    return iState == MECA_SPAWN_ZONE_ACTIVE || iState == MECA_SPAWN_ZONE_SPAWN || iState == MECA_STATE_UNKNOWN;
}

void MecaSpawnTeam::UpdateCrc()
{
    CMecanism::UpdateCrc();
    // The team enters the sum as its enum number, so renumbering the teams changes the checksums.
    m_fCrc = static_cast<float>(m_fCrc + static_cast<float>(m_eTeamId));
}

void MecaSpawnTeam::DumpInfo(Sdk::CLog* pLog) const
{
    Sdk::CLog::Printf(pLog, "********** MecaSpawnTeam General Infos ***********");
    CMecanism::DumpInfo(pLog);
    Sdk::CLog::Printf(pLog, "MecaSpawnTeam infos ->m_eTeamId=(%d) ", m_eTeamId);
    Sdk::CLog::Printf(pLog, "********** MecaSpawnTeam FIN Infos ***********");
}
} // namespace Thalk
