/*
 * Watches the floor cells of an exit and ends the round when a hero may leave with a treasure.
 * Step compares the occupancy of the cells with the current state and asks the manager for a
 * change when they differ. Entering the occupied state makes SetState search for a hero, let him
 * out if there is one, and drop back to empty. Since the state is empty again afterwards, a zone
 * that stays occupied asks again at the next step, so a hero who did not qualify at first can
 * still go out without stepping off.
 */
#include "Thalk/Game/Mecanisms/MecaFinishZone.h"

#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/GUI/GuiText.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Mecanisms/MecaSettings.h"
#include "Thalk/Game/Mecanisms/MecanismManager.h"

#include <map>

namespace Thalk
{
namespace
{
// Without a host the mode falls back to one chest for all.
int32_t ReadGameMode()
{
    const CGameActorsHost* pHost = GetGameActorsHost();
    return pHost ? pHost->GetMatchRules().m_iGameMode : MecaFinishZone::GAME_MODE_ONE_CHEST_FOR_ALL;
}

// The hero's name in his team's colour, as the message log shows it.
std::string ColouredName(const CCharacter& kHero)
{
    // A team other than TEAM_1 gets the second colour. The name is escaped before the colour marks
    // are put round it, so characters in it that look like markup are shown as text.
    const char* szColour = kHero.GetTeam() == TEAM_1 ? "#color#3366FFFF" : "#color#FF0000FF";
    return szColour + Sdk::EscapeGuiMarkup(kHero.GetName()) + "#/color#";
}

// The game-center statistics of the hero's player: one more treasure out.
void CountTreasureOut(const CCharacter& kHero)
{
    DataInfoManager* pCache = DataInfoManager::GetInstance();
    if (!pCache)
        return;
    // The records are keyed by player id, so the hero's is sought by the id stored inside. Without
    // a match nothing is counted.
    for (auto& kEntry : pCache->GetHeroMatchStats())
    {
        if (kEntry.second.uiHeroId == static_cast<std::uint32_t>(kHero.GetCharacterId()))
        {
            ++kEntry.second.uiExitTreasure;
            return;
        }
    }
}
} // namespace

bool MecaFinishZone::Init(const Sdk::CDataTree* pSettings, const std::string& strRoomPrefix)
{
    if (!CMecanism::Init(pSettings, strRoomPrefix))
        return false;
    // A missing or invalid team is reported but does not fail Init; with no markup at all the zone
    // stays neutral.
    if (const Sdk::CDataTree* pTeam = pSettings->GetChild("Team"))
    {
        m_eTeam = ParseTeamName(pTeam->GetString());
        if (m_eTeam == TEAM_UNKNOWN)
            MECA_ASSERT("m_eTeam != Team_Unknown", "Invalid Team For MecaFinishZone; Valid Team: Neutral,Team1,Team2");
    }
    else
        MECA_ASSERT("false", "Missing Team markup for the MecaFinishZone");
    SetState(MECA_AREA_EMPTY, nullptr);
    return true;
}

void MecaFinishZone::Step(int32_t /*iStepMs*/)
{
    CMecanismManager* pManager = CMecanismManager::GetExisting();
    const CPathFind* pGrid = pManager ? pManager->GetPathFind() : nullptr;
    if (!pGrid || !pGrid->IsBuilt())
        return;
    const int32_t iOccupancy = GetOccupancyState(pGrid);
    if (iOccupancy != m_eState)
        pManager->SetMecaState(m_sName, iOccupancy, nullptr);
}

bool MecaFinishZone::SetState(int32_t iState, CCharacter* pUser)
{
    if (!CMecanism::SetState(iState, pUser))
        return false;
    // This test also ends the nested call made below: that call sets the empty state and returns
    // here.
    if (m_eState != MECA_AREA_IN)
        return true;
    const CMecanismManager* pManager = CMecanismManager::GetExisting();
    if (CActorMatch* pMatch = pManager ? pManager->GetMatch() : nullptr)
    {
        if (CCharacter* pHero = FindHeroGoingOut(*pMatch, ReadGameMode()))
            LetOut(*pMatch, *pHero);
    }
    // Done whether or not a hero went out, and also when there is no match.
    SetState(MECA_AREA_EMPTY, nullptr);
    return true;
}

CCharacter* MecaFinishZone::FindHeroGoingOut(const CActorMatch& kMatch, int32_t iGameMode) const
{
    const CPathFind* pGrid = kMatch.GetPathFind();
    if (!pGrid || !pGrid->IsBuilt())
        return nullptr;
    // The gauge counts in this mode alone; MayGoOut ignores the value in the others.
    const float fLove = iGameMode == GAME_MODE_ONE_CHEST_FOR_ALL ? kMatch.GetLove() : 0.0f;
    CCharacter* pFound = nullptr;
    for (const CPathCell& kOffset : m_kCells.m_vkRelative)
    {
        const CPathCell kCell = GetFootprintCell(kOffset);
        pGrid->ForEachCharacterInCell(kCell.x, kCell.y,
                                      [&](CCharacter* pCharacter)
                                      {
                                          // The walk over a cell cannot be stopped from here, so
                                          // the test on pFound keeps a later character from
                                          // replacing the first.
                                          if (!pFound && pCharacter && MayGoOut(*pCharacter, iGameMode, fLove))
                                              pFound = pCharacter;
                                      });
        if (pFound)
            return pFound;
    }
    return nullptr;
}

// Example for one chest for all: with a gauge of 0.3 and a neutral zone, a TEAM_1 hero carrying a
// treasure goes out and a TEAM_2 hero does not; at -0.3 it is the reverse. A zone of TEAM_2 lets
// nobody out at 0.3, since its own team is not the favoured one.
bool MecaFinishZone::MayGoOut(const CCharacter& kHero, int32_t iGameMode, float fLove) const
{
    const CCharacter* pCarried = kHero.GetCarriedObject();
    if (!Sdk::IsKindOf<CHero>(&kHero) || !pCarried || !pCarried->IsTreasure())
        return false;
    const int32_t iTeam = kHero.GetTeam();
    switch (iGameMode)
    {
    case GAME_MODE_ONE_CHEST_FOR_ALL:
        // The love gauge says which team the treasure favours; 0 lets nobody out.
        if (m_eTeam != TEAM_NEUTRAL && iTeam != m_eTeam)
            return false;
        return (fLove > 0.0f && iTeam == TEAM_1) || (fLove < 0.0f && iTeam == TEAM_2);
    case GAME_MODE_CAPTURE_THE_TREASURE:
        // Hero, zone and carried treasure must all be of the same team.
        return iTeam == m_eTeam && pCarried->GetTeam() == iTeam;
    default:
        return false;
    }
}

void MecaFinishZone::LetOut(CActorMatch& kMatch, CCharacter& kHero)
{
    // Drawn outside the host test, so the sequence of draws does not depend on there being a host
    // to show the message.
    const int iMessage = GetRandSyncInt("MecaFinishZone::SetState", 1, MESSAGE_COUNT);
    const std::map<std::string, std::string> mapParameters = {{"Hero", ColouredName(kHero)}};
    if (CGameActorsHost* pHost = GetGameActorsHost())
        pHost->AddMatchMessage(MESSAGE_LABEL + std::to_string(iMessage), mapParameters, std::string());
    kMatch.EndRound(kHero.GetTeam());
    CountTreasureOut(kHero);
}

void MecaFinishZone::UpdateCrc()
{
    // The base goes first because the team is added on top of its checksum.
    CMecanism::UpdateCrc();
    m_fCrc = static_cast<float>(m_fCrc + static_cast<float>(m_eTeam));
}

void MecaFinishZone::DumpInfo(Sdk::CLog* pLog) const
{
    Sdk::CLog::Printf(pLog, "********** MecaFinishZone General Infos ***********");
    CMecanism::DumpInfo(pLog);
    Sdk::CLog::Printf(pLog, "MecaFinishZone infos ->Team=(%d) ", m_eTeam);
    Sdk::CLog::Printf(pLog, "********** MecaFinishZone FIN Infos ***********");
}
} // namespace Thalk
