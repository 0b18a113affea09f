/*
 * Turns a level's settings into treasures: Init reads the team, the skin, a flag and three action
 * lists, and Spawn packs them into a record for the match to create. Loading, the "SpawnTreasure"
 * action and the restoring of the initial state all go through Spawn, which needs both a match and
 * a node. The lists are passed as handles obtained from the manager, not as copies in the record.
 * UpdateCrc and DumpInfo walk the three lists in the same order, so a dump can be read beside the
 * checksum.
 */
#include "Thalk/Game/Mecanisms/MecaSpawnTreasure.h"

#include "Platform/Gamebryo/NiNode.h"
#include "Sdk/Data/DataTree.h"
#include "Thalk/Game/Actors/Character/Cases/TreasureActor.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Actors/Match/MatchLoad.h"
#include "Thalk/Game/Actors/Match/Teams.h"
#include "Thalk/Game/Mecanisms/MecaReport.h"
#include "Thalk/Game/Mecanisms/MecanismManager.h"

#include <array>

namespace Thalk
{
namespace
{

float Add(float fSum, float fValue)
{
    // Each partial sum is rounded to float. Float addition depends on its order, so reordering the
    // terms can change the checksum.
    return static_cast<float>(fSum + fValue);
}

// An action's checksum is its remaining delay, as in the links.
float AddActions(float fCrc, const MecaActionList& vpList)
{
    for (const auto& spAction : vpList)
    {
        // The list is const but holds pointers, so the action's own m_fCrc can still be written.
        // With a sum of 10 and delays of 1.5 and 2, the result is 13.5.
        spAction->m_fCrc = spAction->m_fDelay;
        fCrc = Add(fCrc, spAction->m_fCrc);
    }
    return fCrc;
}

void DumpActions(Sdk::CLog* pLog, const MecaActionList& vpList)
{
    for (const auto& spAction : vpList)
        Sdk::CLog::Printf(pLog, "MecaAction infos ->Delay=(%3.6f) ", static_cast<double>(spAction->m_fDelay));
}

int32_t HandleOf(CMecanismManager& kManager, const MecaActionList& vpList)
{
    // The handle is asked for by the list's address, so callers must pass the member list itself
    // and never a temporary copy.
    return static_cast<int32_t>(kManager.GetActionListHandle(&vpList));
}
} // namespace

MecaSpawnTreasure::MecaSpawnTreasure(NiAVObject* pNode, const std::string& strName, int32_t iType)
    : CMecanism(pNode, strName, iType)
{
}

bool MecaSpawnTreasure::IsValidState(int32_t iState) const
{
    return iState == MECA_SPAWN_ZONE_ACTIVE || iState == MECA_SPAWN_ZONE_SPAWN || iState == MECA_STATE_UNKNOWN;
}

bool MecaSpawnTreasure::Init(const Sdk::CDataTree* pSettings, const std::string& strRoomPrefix)
{
    if (!CMecanism::Init(pSettings, strRoomPrefix))
        return false;
    if (pSettings->HasChild("Skin"))
        m_sSkin = pSettings->GetChildString("Skin");
    else
    {
        MECA_REPORT("Missing <Skin> markup : PirateChest will be used");
        m_sSkin = DEFAULT_SKIN;
    }
    if (pSettings->HasChild("Team"))
    {
        m_eTeam = ParseTeamName(pSettings->GetChildString("Team"));
        // The unknown team is reported but stays in m_eTeam, and loading goes on.
        if (m_eTeam == TEAM_UNKNOWN)
            MECA_REPORT("Invalid Team For MecaSpawnTreasure; Valid Team: Neutral,Team1,Team2");
    }
    m_bKillAllSuxors = pSettings->GetChildBool("KillSuxors", m_bKillAllSuxors);
    // The team and the flag must be read before this, because the record takes their values at
    // once. The action lists can be filled afterwards: they are members, so their addresses do not
    // change.
    if (pSettings->GetChildBool("Spawn", false))
        Spawn();
    CMecaLinks::ParseActionList(pSettings->GetChild("ActionOnFirstTake"), m_vpFirstTakeActions);
    CMecaLinks::ParseActionList(pSettings->GetChild("ActionOnThrow"), m_vpThrowActions);
    CMecaLinks::ParseActionList(pSettings->GetChild("ActionOnFirstThrow"), m_vpFirstThrowActions);
    return true;
}

void MecaSpawnTreasure::Spawn()
{
    CMecanismManager& kManager = CMecanismManager::GetInstance();
    CActorMatch* pMatch = kManager.GetMatch();
    // Without a match or a node nothing is created, and the skin and the grid stay as they were.
    if (!pMatch || !m_pNode)
        return;
    const NiPoint3& kAt = m_pNode->GetWorldTranslate();
    // The treasure dresses for the level's world and for its team, whatever
    // the level's setting named.
    m_sSkin = CMatchLoad::GetTreasureSkinName(pMatch->GetLevelTheme(), m_eTeam);
    CTreasureRecord kRecord;
    kRecord.m_kPosition = NiPoint3(kAt.x, kAt.y, 0.0f);
    kRecord.m_strSkin = m_sSkin;
    kRecord.m_iTeam = m_eTeam;
    kRecord.m_bKillAllSuxors = m_bKillAllSuxors;
    kRecord.m_iFirstTakeActions = HandleOf(kManager, m_vpFirstTakeActions);
    kRecord.m_iThrowActions = HandleOf(kManager, m_vpThrowActions);
    kRecord.m_iFirstThrowActions = HandleOf(kManager, m_vpFirstThrowActions);
    pMatch->CreateTreasure(kRecord);
    // The cell is marked after the creation, and only on a built grid; without one the treasure
    // still exists but no cell is taken.
    if (CPathFind* pGrid = kManager.GetPathFind(); pGrid && pGrid->IsBuilt())
        pGrid->SetCellAtPosition(kAt.x, kAt.y, CPathFind::CELL_TAKEN, 1.0f);
}

bool MecaSpawnTreasure::ExecuteAction(const std::string& strAction, const std::vector<std::string>& /*vstrParams*/,
                                      CCharacter* /*pInstigator*/)
{
    if (strAction == "SpawnTreasure")
        Spawn();
    // Unknown action names also return true, so the result does not tell whether a treasure was
    // spawned.
    return true;
}

void MecaSpawnTreasure::RestoreInitialState()
{
    CMecanism::RestoreInitialState();
    // This does not look at the "Spawn" setting: a spawner that created nothing at load still
    // creates a treasure here.
    Spawn();
}

void MecaSpawnTreasure::UpdateCrc()
{
    CMecanism::UpdateCrc();
    m_fCrc = Add(m_fCrc, static_cast<float>(m_eTeam));
    m_fCrc = Add(m_fCrc, m_bKillAllSuxors ? 1.0f : 0.0f);
    for (const MecaActionList* pList : {&m_vpFirstTakeActions, &m_vpThrowActions, &m_vpFirstThrowActions})
        m_fCrc = AddActions(m_fCrc, *pList);
}

void MecaSpawnTreasure::DumpInfo(Sdk::CLog* pLog) const
{
    Sdk::CLog::Printf(pLog, "********** MecaSpawnTreasure General Infos ***********");
    CMecanism::DumpInfo(pLog);
    Sdk::CLog::Printf(pLog, "MecaSpawnTreasure infos ->m_eTeam=(%d) m_bKillAllSuxors=(%d) ", m_eTeam,
                      m_bKillAllSuxors ? 1 : 0);
    for (const MecaActionList* pList : {&m_vpFirstTakeActions, &m_vpThrowActions, &m_vpFirstThrowActions})
        DumpActions(pLog, *pList);
    Sdk::CLog::Printf(pLog, "********** MecaSpawnTreasure FIN Infos ***********");
}
} // namespace Thalk
