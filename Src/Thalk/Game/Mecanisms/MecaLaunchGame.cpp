/*
 * Turns the players of a launch session into heroes of the match. Players are taken in increasing
 * id order, and each one gets a hero near the team's spawn point, cells on the path grid, a
 * registration in the match and a statistics record. The local player's hero is also given its
 * index and selection mark. Ground markers wait until the loop has ended. A player missing from
 * the session is skipped, while a hero that cannot be made stops the loop and makes the launch
 * return false.
 */
#include "Thalk/Game/Mecanisms/MecanismManager.h"

#include "Sdk/App/Game.h"
#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Log.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Actors/Match/ActorSelection.h"
#include "Thalk/Game/Mecanisms/MecaSpawnTeam.h"

#include <algorithm>

namespace Thalk
{
namespace
{
// Step 1 of the launch: who gets a hero, in increasing id order.
std::vector<std::uint32_t> GetLaunchedPlayerIds(const CLaunchSession& kSession)
{
    std::vector<std::uint32_t> vuiIds;
    // A replay takes its own list of players rather than the keys of the player map. An id of that
    // list with no entry in the map is reported and skipped by LaunchGame.
    if (kSession.m_bReplayPlaying)
        vuiIds = kSession.m_vuiSessionPlayers;
    else
    {
        for (const auto& kEntry : kSession.m_mapPlayers)
            vuiIds.push_back(kEntry.first);
    }
    Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "CMecanismManager::LaunchGame - GetConnectedPlayers=%d",
                      static_cast<int>(vuiIds.size()));
    // The order matters beyond the creation itself: a player's position in this list becomes the
    // local player index.
    std::sort(vuiIds.begin(), vuiIds.end());
    return vuiIds;
}

// Step 7 and 9: the player's statistics record in the data cache.
void RecordHeroStatistics(std::uint32_t uiPlayer, const NetPlayerInfo& kPlayer, const CHero& kHero)
{
    DataInfoManager* pCache = DataInfoManager::GetInstance();
    // Creates the record if the player has none yet. The key is the player id, while the hero's id
    // is stored inside the record.
    PlayerInfo& kStats = pCache->GetHeroMatchStats()[static_cast<std::int32_t>(uiPlayer)];
    SDK_ASSERT_TEXT(kPlayer.m_uiHeroId != 0, "itNetPlayerinfo->second.m_uiHeroId", "Hero null pourriture !");
    kStats.uiHeroId = kPlayer.m_uiHeroId;
    kStats.uiClassId = static_cast<std::uint32_t>(ParseHeroClass(kPlayer.m_sHeroType.c_str()));
    pCache->GetMatchStats().strMapName = pCache->GetCurrentGame().levelname();
    const std::int32_t iTeam = kHero.GetTeam();
    const bool bTeam = iTeam == TEAM_1 || iTeam == TEAM_2;
    SDK_ASSERT_TEXT(bTeam, "pHeroe->GetTeam() == Team_Team2 || pHeroe->GetTeam() == Team_Team1", "Invalid team !!");
    // With another team the record keeps the team it had.
    if (bTeam)
        kStats.uiTeamId = static_cast<std::uint32_t>(iTeam);
}
} // namespace

bool CMecanismManager::LaunchGame()
{
    CLaunchSession kSession;
    // Without a host the session stays as constructed.
    if (const CGameActorsHost* pHost = GetGameActorsHost())
        pHost->GetLaunchSession(kSession);
    return LaunchGame(kSession);
}

bool CMecanismManager::LaunchGame(const CLaunchSession& kSession)
{
    bool bLaunched = true;
    Sdk::CLog* pLog = Sdk::GetAppLogOrCurrent();
    const std::vector<std::uint32_t> vuiIds = GetLaunchedPlayerIds(kSession);
    CPathFind* pGrid = GetPathFind();
    // With no match the loop does not run at all, and the launch still returns true.
    for (std::size_t uiIndex = 0; uiIndex < vuiIds.size() && m_pMatch; ++uiIndex)
    {
        const std::uint32_t uiId = vuiIds[uiIndex];
        const auto itPlayer = kSession.m_mapPlayers.find(uiId);
        if (itPlayer == kSession.m_mapPlayers.end())
        {
            Sdk::CLog::Printf(pLog, "Player %d has not choosen team ???", static_cast<int>(uiId));
            SDK_ASSERT_TEXT(false, "false", "Unable to find the player");
            continue;
        }
        const NetPlayerInfo& kPlayer = itPlayer->second;
        Sdk::CLog::Printf(pLog, "Create a %s hero for player %d", kPlayer.m_sHeroType.c_str(), static_cast<int>(uiId));
        // Whatever is not TEAM_1 plays in TEAM_2, an unset or unknown team included.
        const std::int32_t iTeam = kPlayer.m_uiTeam == TEAM_1 ? TEAM_1 : TEAM_2;
        const NiPoint2 kSpawn = GetTeamSpawnPosition(iTeam);
        NiPoint3 kAt(kSpawn.x, kSpawn.y, 0.0f);
        // Heroes placed earlier in this loop have already taken their cells, so two players with
        // the same spawn point are given different places. Without a built grid the spawn point is
        // used as it is.
        if (pGrid && pGrid->IsBuilt())
            kAt = pGrid->FindFreeCellNear(kAt);
        CHero* pHero = m_pMatch->CreateCharacterFromModel(kPlayer.m_sHeroType, kAt, kPlayer.m_Inventory,
                                                          kPlayer.m_sHeroCustom, iTeam);
        // Heroes made before the failure stay in the match and still get their markers below.
        if (!pHero)
        {
            Sdk::CLog::Printf(pLog, "Unable to CreateHeroe");
            SDK_ASSERT_TEXT(false, "false", "Unable to CreateHeroe");
            bLaunched = false;
            break;
        }
        // Must come before the next player's search for a free cell, which has to see these cells
        // as taken, and before the footprint position is read for the log.
        PlaceHero(*pHero);
        const NiPoint2 kCell = pHero->GetFootprintPosition();
        Sdk::CLog::Printf(pLog, "CreateHeroe OK");
        Sdk::CLog::Printf(pLog, "Hero of player %d at %3.3f %3.3f, team %d spawn point at %3.3f %3.3f",
                          static_cast<int>(uiId), static_cast<double>(kCell.x), static_cast<double>(kCell.y), iTeam,
                          static_cast<double>(kSpawn.x), static_cast<double>(kSpawn.y));
        pHero->SetPlayerId(static_cast<std::int32_t>(uiId));
        // Ties the player's id to the hero within the match; the same id is the key of the
        // statistics record written below.
        m_pMatch->RegisterCharacterId(static_cast<std::int32_t>(uiId), pHero);
        pHero->SetLogin(kPlayer.m_sPlayerName);
        pHero->SetCharacterName(kPlayer.m_sCharacterName);
        RecordHeroStatistics(uiId, kPlayer, *pHero);
        Sdk::CLog::Printf(pLog, "Hero %s added to team %d", pHero->GetName().c_str(), pHero->GetTeam());
        if (uiId == kSession.m_uiLocalPlayer)
        {
            SetUpLocalHero(static_cast<std::int32_t>(uiIndex), uiId);
            // A player of the game center's game: the match's statistics go to it.
            if (m_pMatch->GetMatchKind() == CActorMatch::MATCH_RECORDED && DataInfoManager::GetInstance()->IsInGame())
                m_pMatch->KeepLocalPlayerIds(static_cast<std::int32_t>(kSession.m_uiLocalPlayer),
                                             static_cast<std::int32_t>(uiId));
        }
    }
    if (m_pMatch)
    {
        // Runs once for the whole hero list, after the local player's index and selection have
        // been set.
        for (CCharacter* pHero : m_pMatch->GetHeroes())
            m_pMatch->AddHeroMarkers(pHero);
    }
    Sdk::CLog::Printf(pLog, "m_iHeroIndex=%d", m_pMatch ? m_pMatch->GetLocalPlayerIndex() : -1);
    // A hero that could not be made fails the launch on every peer alike.
    Sdk::CLog::Printf(pLog, bLaunched ? "LaunchGame OK" : "LaunchGame failed");
    return bLaunched;
}

// The grid cells and the footprint position must be set from the same point. The footprint is what
// the hero later uses to free its cells, so a different one would leave the cells taken here
// blocked for good.
void CMecanismManager::PlaceHero(CHero& kHero) const
{
    // The hero frees these cells by its footprint when it first moves.
    const NiPoint2 kCell(kHero.GetPosition().x, kHero.GetPosition().y);
    if (CPathFind* pGrid = GetPathFind(); pGrid && pGrid->IsBuilt())
        pGrid->SetCellAtPosition(kCell.x, kCell.y, CPathFind::CELL_TAKEN, kHero.GetSize());
    kHero.SetFootprintPosition(kCell);
}

// Makes a TEAM_1 hero outside any session: it gets no player id, login or statistics record. The
// position is used as given, with no search for a free cell, so the caller has to choose one.
// Returns null without a match or when the hero cannot be made.
CHero* CMecanismManager::CreateDefaultHero(const NiPoint3& kAt)
{
    if (!m_pMatch)
        return nullptr;
    CHero* pHero =
        m_pMatch->CreateCharacterFromModel(DEFAULT_HERO_CLASS, kAt, NetInventoryInfo(), std::string(), TEAM_1);
    if (!pHero)
    {
        Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "MecaManager : the default hero could not be made");
        return nullptr;
    }
    PlaceHero(*pHero);
    m_pMatch->AddHeroMarkers(pHero);
    Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "MecaManager : default %s hero at %3.3f %3.3f, team %d",
                      DEFAULT_HERO_CLASS, static_cast<double>(pHero->GetPosition().x),
                      static_cast<double>(pHero->GetPosition().y), pHero->GetTeam());
    return pHero;
}

// Needs a match, which LaunchGame's loop condition ensures. The index is set for every kind of
// match; a playback stops there, so it gets neither the selection mark nor the local team.
void CMecanismManager::SetUpLocalHero(std::int32_t iIndex, std::uint32_t uiId)
{
    Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "LOCALHERO=%d playerId=%d", iIndex, static_cast<int>(uiId));
    m_pMatch->SetLocalPlayerIndex(iIndex);
    // A playback shows every hero its team marker instead.
    if (m_pMatch->GetMatchKind() == CActorMatch::MATCH_PLAYBACK)
        return;
    CCharacter* pLocal = m_pMatch->GetLocalHero();
    if (!pLocal)
        return;
    const std::int32_t iTeam = pLocal->GetTeam();
    CActorSelection* pSelection = m_pMatch->GetTeamSelection(iTeam);
    SDK_ASSERT_TEXT(pSelection, "pHeroe->GetTeam() == Team_Team2 || pHeroe->GetTeam() == Team_Team1",
                    "Invalid team !!");
    if (!pSelection)
        return;
    pSelection->ShowOn(*pLocal);
    DataInfoManager::GetInstance()->SetLocalTeam(iTeam);
}
} // namespace Thalk
