/*
 * Carries a match from round to round and closes it. InitRounds sets rules, scores and the love
 * gauge; EndRound gives the point and starts a countdown; FinishRoundOver then either calls
 * RestartRound or ends the match through OnMatchEnd. The flags m_bRoundOver and m_bEnded keep a
 * round and the match from being ended twice. Along the way the statistics are gathered in
 * DataInfoManager, and CReplayManager either stores each new round's time and random index or
 * gives the recorded ones back.
 */
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Actors/Match/RandomEventsManager.h"
#include "Thalk/Game/ReplayManager/ReplayManager.h"
#include "Thalk/Gui/Match/GuiMatch.h"

#include "Sdk/Common/Format.h"
#include "Sdk/Common/Log.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Actors/Character/CharacterStates.h"
#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Game/Actors/Character/Monster.h"
#include "Thalk/Game/Actors/Character/MonsterGroupManager.h"
#include "Thalk/Game/Actors/Character/ThrowableActor.h"
#include "Thalk/Game/Actors/Character/TrapActor.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"
#include "Thalk/Game/Actors/Game/StateGame.h"
#include "Thalk/Game/Actors/GameCenter/ActorGameCenter.h"
#include "Thalk/Game/Actors/GameCenter/StateGameCenter.h"
#include "Thalk/Game/Mecanisms/Mecanism.h"
#include "Thalk/Game/Mecanisms/MecanismManager.h"
#include "Thalk/Sound/SoundGame.h"
#include "Thalk/Sound/SoundManager.h"

#include <algorithm>
#include <array>

namespace Thalk
{
namespace
{
// The position in the table is the team number: ParseTeamName returns it and GetTeamText reads by
// it, so the order must not change.
constexpr std::array<const char*, 4> TEAM_NAMES = {"Neutral", "Team1", "Team2", "Unknown"};
constexpr std::array<const char*, 3> GAME_MODE_NAMES = {"OneChestForAll", "CaptureTheTreasure", "TimeTrial"};
constexpr std::int32_t GAME_MODE_ONE_CHEST_FOR_ALL = 0;

// Null without a sound game, so each caller tests the result and the match runs on without sound.
CSoundManager* GetMatchSoundManager()
{
    CSoundGame* pSoundGame = GetSoundGame();
    return pSoundGame ? pSoundGame->GetSoundManager() : nullptr;
}

// Requests go out only while the game center is connected; no answer is awaited.
void SendToGameCenter(const google::protobuf::Message& kRequest)
{
    // A request sent while not connected would raise the cannot-contact box.
    CActorGameCenter* pGameCenter = GetActorGameCenter();
    if (pGameCenter && Sdk::IsKindOf<CStateGameCenterConnected>(pGameCenter->GetState()))
        pGameCenter->SendRequest(kRequest);
}

void SendGameFinished(const DataInfoManager& kCache)
{
    GC::Matchmaking::UpdateGameStatusRequest kRequest;
    kRequest.set_idgame(kCache.GetCurrentGame().id());
    kRequest.set_gamestatus(GC::Matchmaking::Finished);
    SendToGameCenter(kRequest);
}

// The round's share of the match time: what passed since the last round
// time was kept (the match time itself for the first).
void AddRoundTime(MatchStats& kStats, float fMatchTime)
{
    kStats.vRoundTimes.push_back(kStats.vRoundTimes.empty() ? fMatchTime : fMatchTime - kStats.vRoundTimes.back());
}
} // namespace

// Case does not matter: "team2" matches entry 2 and returns 2. A null or unlisted text gives
// TEAM_UNKNOWN.
std::int32_t ParseTeamName(const char* szText)
{
    if (!szText)
        return TEAM_UNKNOWN;
    for (std::size_t i = 0; i < TEAM_NAMES.size(); ++i)
    {
        if (Sdk::StrEqualNoCase(szText, TEAM_NAMES[i]))
            return static_cast<std::int32_t>(i);
    }
    return TEAM_UNKNOWN;
}

const char* GetTeamText(std::int32_t iTeam)
{
    // The range is tested before the cast, as a negative team would turn into a huge index.
    return iTeam >= 0 && iTeam < static_cast<std::int32_t>(TEAM_NAMES.size())
               ? TEAM_NAMES[static_cast<std::size_t>(iTeam)]
               : "Unknown";
}

// Without a host the default rules and RESPAWN_DISPLAY_PERIOD apply. It may run more than once
// before the start, through ReloadRules, so it has to reset whatever an earlier run left.
void CActorMatch::InitRounds(const CGameActorsHost* pHost)
{
    m_kRules = pHost ? pHost->GetMatchRules() : CMatchRules();
    // The respawn waves follow the first team's delay of the game's settings.
    m_fFirstTeamRespawnTime = pHost ? pHost->GetRespawnTime(TEAM_1) : RESPAWN_DISPLAY_PERIOD;
    m_iTeam1Score = 0;
    m_iTeam2Score = 0;
    m_uiRoundIndex = 0;
    m_bRoundOver = false;
    m_fRoundEndCountdown = 0.0f;
    m_bRemovalSoundsOn = true;
    m_kGaugeTable.Clear();
    // Only this mode has a love gauge. With a maximum of 100 it runs from -100 to 100 and starts
    // at 0; in the other modes the entry is missing and GetLove returns 0.
    if (m_kRules.m_iGameMode == GAME_MODE_ONE_CHEST_FOR_ALL)
        m_kGaugeTable.Register(CHEST_LOVE, -m_kRules.m_fMaxStockableLove, m_kRules.m_fMaxStockableLove, 0.0f);
    // The mode comes from the rules and may lie outside the table, so it is checked before it is
    // used as an index.
    const bool bKnownMode =
        m_kRules.m_iGameMode >= 0 && static_cast<std::size_t>(m_kRules.m_iGameMode) < GAME_MODE_NAMES.size();
    Sdk::CLog::Printf(GetLog(), "Game Type : %s",
                      bKnownMode ? GAME_MODE_NAMES[static_cast<std::size_t>(m_kRules.m_iGameMode)] : "Unknown");
    // An earlier run may have left a ticket, which would be lost if the new one simply replaced
    // it.
    ReleaseLoveSideTicket();
    if (CSoundManager* pManager = GetMatchSoundManager())
        m_pLoveSideTicket = pManager->CreateTicket(LOVE_SIDE_SOUND);
}

// Refused once the match has started, because InitRounds would wipe the scores and the round
// index.
void CActorMatch::ReloadRules()
{
    if (m_bStarted)
        return;
    InitRounds(GetGameActorsHost());
    m_fPreparationTimeLeft = GetRoundBriefingTime();
}

void CActorMatch::ReleaseLoveSideTicket()
{
    CSoundManager* pManager = GetMatchSoundManager();
    if (pManager && m_pLoveSideTicket)
        pManager->ReleaseTicket(m_pLoveSideTicket);
    // Cleared even when the sound manager is gone, so that no stale ticket is played or released
    // later.
    m_pLoveSideTicket = nullptr;
}

float CActorMatch::GetLove() const
{
    const CLevelPointMap::CEntry* pLove = m_kGaugeTable.GetEntry(m_kGaugeTable.IndexOf(CHEST_LOVE));
    return pLove ? pLove->m_fCurrent : 0.0f;
}

std::int32_t CActorMatch::GetScore(std::int32_t iTeam) const
{
    if (iTeam == TEAM_1)
        return m_iTeam1Score;
    return iTeam == TEAM_2 ? m_iTeam2Score : 0;
}

// The rounds number is the count of wins a team needs, not of rounds played: with 2, a score of 1
// - 1 goes on and 2 - 1 ends the match. Equality is enough because EndRound raises a score by one
// at a time.
bool CActorMatch::IsMatchDecided() const
{
    return m_kRules.m_iRoundsNumber == m_iTeam1Score || m_kRules.m_iRoundsNumber == m_iTeam2Score;
}

// Gives the round to a team and leaves the field as it stands; the clearing waits for
// RestartRound, which FinishRoundOver calls.
void CActorMatch::EndRound(std::int32_t iWinningTeam)
{
    if (m_bRoundOver)
    {
        Sdk::CLog::Printf(GetLog(), "EndRound : the round is already over, team %d wins nothing", iWinningTeam);
        return;
    }
    // Set before anything else, so that a second call set off by the state changes or the victory
    // event below is turned away.
    m_bRoundOver = true;
    RandomEventsManager::GetInstance().SetEnabled(false);
    m_fRoundEndCountdown = ROUND_END_SECONDS;
    m_iRoundWinningTeam = iWinningTeam;
    for (CCharacter* pCharacter : m_kHeroes)
    {
        CHero* pHero = Sdk::DynamicCast<CHero>(pCharacter);
        if (!pHero)
            continue;
        if (pHero->GetTeam() == iWinningTeam)
            ChangeActorState<CCharacterStateVictory>(pHero);
        else
            ChangeActorState<CCharacterStateDefeat>(pHero);
        // The level is recorded now because RestartRound will change it.
        GetHeroRecord(*pHero).vRoundLevels.push_back(static_cast<std::uint32_t>(pHero->GetLevel()));
        pHero->ClearCooldowns();
    }
    // Every object lies again: a crate where it is, the treasure at its spawn point; a bomb hides.
    for (CCharacter* pObject : m_kThrowables)
    {
        if (auto* pThrowable = Sdk::DynamicCast<ThrowableActor>(pObject))
            pThrowable->OnRoundEnd();
    }
    MatchStats& kStats = DataInfoManager::GetInstance()->GetMatchStats();
    if (iWinningTeam == TEAM_1 || iWinningTeam == TEAM_2)
    {
        // Both lists grow by one in a won round, so an index means the same round in each: a win
        // of team 2 adds false to the first and true to the second.
        kStats.vRoundWonByTeam1.push_back(iWinningTeam == TEAM_1);
        kStats.vRoundWonByTeam2.push_back(iWinningTeam == TEAM_2);
        ++(iWinningTeam == TEAM_1 ? m_iTeam1Score : m_iTeam2Score);
        Sdk::CLog::Printf(GetLog(), "EndRound : team %d wins round %u at %3.6f, scores %d - %d", iWinningTeam,
                          m_uiRoundIndex + 1, static_cast<double>(m_fMatchTime), m_iTeam1Score, m_iTeam2Score);
    }
    else
    {
        // A winner that is no team of heroes ends the round with no point: every hero lost it.
        Sdk::CLog::Printf(GetLog(), "EndRound : winner %d is no team, round %u ends at %3.6f with no point",
                          iWinningTeam, m_uiRoundIndex + 1, static_cast<double>(m_fMatchTime));
    }
    if (IsMatchDecided())
        Sdk::CLog::Printf(GetLog(), "EndRound : the match is decided");
    ShowRoundResult();
    // Runs last, when scores and statistics already count this round.
    RunGameEvent(MECA_EVENT_ON_VICTORY);
}

float CActorMatch::GetRoundBriefingTime() const
{
    // A level given at start has no briefing, in every round, unless it
    // plays a replay back: that repeats the recorded match's briefings.
    const bool bNoBriefing = m_iMatchKind == MATCH_DIRECT && !CReplayManager::GetInstance().IsPlaying();
    return bNoBriefing ? 0.0f : m_kRules.m_fBriefingTime;
}

void CActorMatch::FinishRoundOver()
{
    // Pending commands and states belong to the finished round and go before the next one, or the
    // end, is set up.
    ClearCommands();
    PopAllStates();
    // A game-events level ends with its first round.
    if (m_iMatchKind != MATCH_GAME_EVENTS && !IsMatchDecided())
        RestartRound();
    else
        OnMatchEnd();
    // Cleared last: while the restart or the end runs, EndRound still refuses a further winner.
    m_bRoundOver = false;
}

// The order of steps matters: the index moves first, as the replay marks are looked up by it; the
// old objects go next; then heroes, gauge, mechanisms and random events are set for the new round.
void CActorMatch::RestartRound()
{
    Sdk::CLog::Printf(GetLog(), "RestartRound");
    ++m_uiRoundIndex;
    // Clearing the lists removes many objects at once; their removal sounds stay off until the
    // round is ready.
    m_bRemovalSoundsOn = false;
    // Has to precede AddRoundTime, since in a playback it replaces m_fMatchTime with the recorded
    // value.
    MarkRoundStart();
    MatchStats& kStats = DataInfoManager::GetInstance()->GetMatchStats();
    ++kStats.iRoundCount;
    AddRoundTime(kStats, m_fMatchTime);

    // The hovered character and mechanism are let go before the lists are cleared, so that neither
    // points at something removed.
    SetHoveredCharacter(nullptr);
    m_pHoveredMecanism = nullptr;
    // The new round numbers its objects from 0 again, as the first did.
    m_iCratesAndBombs = 0;
    m_iMonstersCreated = 0;
    Identifiable<CMonster>::ResetIds();
    Identifiable<ThrowableActor>::ResetIds();
    Identifiable<CTrapActor>::ResetIds();
    ClearList(m_kMonsters, false, true);
    ClearList(m_kThrowables, false, true);
    ClearList(m_kFx, true, true);
    ClearList(m_kStateFx, true, true);
    ClearList(m_kTraps, true, true);
    ClearList(m_kActiveActors, true, false);
    // Taken before the random events draw below, so that a playback's draws begin at the recorded
    // index.
    MarkRoundRandomIndex();

    const float fStartExperience = GetThreshold(m_uiRoundIndex);
    // The index is already that of the new round: the second round has index 1 and gives level 2,
    // the third level 3, up to MAX_LEVEL.
    const std::int32_t iLevel = std::min(static_cast<std::int32_t>(m_uiRoundIndex) + 1, CHero::MAX_LEVEL);
    for (CCharacter* pCharacter : m_kHeroes)
    {
        CHero* pHero = Sdk::DynamicCast<CHero>(pCharacter);
        if (!pHero)
            continue;
        pHero->ClearCommand();
        pHero->SetExperience(fStartExperience);
        // Only a hero that is behind is raised, while the reset of level and slots runs for every
        // hero.
        if (pHero->GetLevel() < iLevel)
            pHero->SetLevel(iLevel, false);
        pHero->ResetLevelAndSlots(iLevel, iLevel);
        pHero->SetNewRound(true);
        // Each round the hero may learn one spell through the shop.
        pHero->SetPurchaseReady(true);
        Sdk::CLog::Printf(GetLog(), "RestartRound : %s (%d) experience %3.6f level %d points %d",
                          pHero->GetName().c_str(), pHero->GetCharacterId(),
                          static_cast<double>(pHero->GetExperience()), pHero->GetLevel(), pHero->GetLevelPoints());
    }
    // The objects that held cells are gone, so their marks must not block the new round's paths.
    if (m_pPathFind)
        m_pPathFind->ClearOccupiedCells();
    // The rest spots are emptied only here; the other lists have been through ClearList above.
    for (CCharacterList* pList : {&m_kMonsters, &m_kThrowables, &m_kTraps, &m_kFx, &m_kStateFx, &m_kRestSpots})
        pList->clear();
    // Removals still waiting concern the old round's objects and must not run in the new one.
    m_vkDelayedRemovals.clear();
    // The patrol groups are made again as the round's monsters join them.
    MonsterGroupManager::Destroy();
    // Reset rather than Clear: the love gauge is registered only in InitRounds, which does not run
    // between rounds.
    m_kGaugeTable.Reset();
    if (CMecanismManager* pMecanisms = GetMecanisms())
    {
        for (const auto& spMecanism : pMecanisms->GetMecanisms())
            spMecanism->RestoreInitialState();
    }
    m_fPreparationTimeLeft = GetRoundBriefingTime();
    // The restart's draws count for the generator; the schedule that plays is
    // drawn again when the preparation ends.
    RandomEventsManager& kEvents = RandomEventsManager::GetInstance();
    // EndRound switched the events off. The treasure game is ended and the manager reset before it
    // is enabled and initialised again.
    kEvents.EndTreasureGame();
    kEvents.Reset();
    kEvents.SetEnabled(true);
    kEvents.InitRandomEventsManager();
    m_bRemovalSoundsOn = true;
    if (m_pHud)
        m_pHud->ResetRoundFlags();
    Sdk::CLog::Printf(GetLog(), "RestartRound : round %u at %3.6f, %d characters in scene, %u active, love %3.6f",
                      m_uiRoundIndex + 1, static_cast<double>(m_fMatchTime), m_iCharactersInScene,
                      static_cast<unsigned>(m_kActiveActors.size()), static_cast<double>(GetLove()));
}

// A game-events level ends with its first round and never reaches a restart, so it has nothing to
// mark.
bool CActorMatch::KeepsRoundRestorePoints() const
{
    return m_iMatchKind != MATCH_GAME_EVENTS;
}

// A recorded round starts a restore point; a replay's round starts where
// the recorded one did.
void CActorMatch::MarkRoundStart()
{
    if (!KeepsRoundRestorePoints())
        return;
    CReplayManager& kReplays = CReplayManager::GetInstance();
    // While recording, step count and match time are stored. In a playback the clock jumps to the
    // recorded time; if none is stored for this round, it simply runs on.
    if (!kReplays.IsPlaying())
        kReplays.PushRoundStart(m_uiStepCount, m_fMatchTime);
    else if (kReplays.HasRoundTime(m_uiRoundIndex))
        m_fMatchTime = kReplays.GetRoundTime(m_uiRoundIndex);
}

// Works on the generator shared by the synchronised game: its position is stored when not playing
// back, and set again in a playback so that the same numbers follow. Without a host or generator
// nothing is marked.
void CActorMatch::MarkRoundRandomIndex()
{
    const CGameActorsHost* pHost = GetGameActorsHost();
    Sdk::CRandomMT* pRandom = pHost ? pHost->GetSyncRandom() : nullptr;
    if (!KeepsRoundRestorePoints() || !pRandom)
        return;
    CReplayManager& kReplays = CReplayManager::GetInstance();
    if (!kReplays.IsPlaying())
        kReplays.PushRoundRandomIndex(static_cast<std::int32_t>(pRandom->GetIndex()));
    else if (kReplays.HasRoundRandomIndex(m_uiRoundIndex))
        pRandom->SetIndex(static_cast<std::uint32_t>(kReplays.GetRoundRandomIndex(m_uiRoundIndex)));
}

// Reached from the last round as well as from a network error during the load, so it cannot count
// on a decided match. What it reports depends on the match kind; the unload is queued in each
// case.
void CActorMatch::OnMatchEnd()
{
    if (m_bEnded)
        return;
    Sdk::CLog::Printf(GetLog(), "OnMatchEnd : kind %d at %3.6f, scores %d - %d after %u rounds", m_iMatchKind,
                      static_cast<double>(m_fMatchTime), m_iTeam1Score, m_iTeam2Score, m_uiRoundIndex + 1);
    DataInfoManager& kCache = *DataInfoManager::GetInstance();
    CGameActorsHost* pActorsHost = GetGameActorsHost();
    // A tutorial's end takes the menus back to the learn-to-play screen.
    if (pActorsHost)
        pActorsHost->SetReturnToLearnToPlay(m_iMatchKind == MATCH_GAME_EVENTS);
    if (m_iMatchKind == MATCH_GAME_EVENTS)
    {
        SendGameFinished(kCache);
        // The finished status goes out even for a level broken off; the tutorial counts as done
        // only when a team has its wins.
        if (IsMatchDecided())
            SendToGameCenter(GC::Matchmaking::RequestTutoDone());
    }
    else if (m_iMatchKind == MATCH_RECORDED)
    {
        // Only the game's host reports how it ended.
        if (kCache.IsCurrentGameOwner() && !kCache.m_bLeftGame && !kCache.m_bSyncFailure)
            SendGameFinished(kCache);
        else if (kCache.IsCurrentGameOwner() && kCache.m_bSyncFailure)
        {
            // A failed synchronisation cancels the game instead of finishing it. An owner who left
            // without such a failure sends neither request.
            GC::Matchmaking::GameCancelParticipationRequest kRequest;
            kRequest.set_idgame(kCache.GetCurrentGame().id());
            kRequest.set_syncfailure(true);
            SendToGameCenter(kRequest);
        }
        MatchStats& kStats = kCache.GetMatchStats();
        // RestartRound counts a round only when another follows, so the last is added here: three
        // rounds make two restarts and this one.
        ++kStats.iRoundCount;
        kStats.fMatchTime = m_fMatchTime;
        AddRoundTime(kStats, m_fMatchTime);
        kCache.SendGameStatistics();
    }
    // Only a match played with recording writes its statistics; a playback
    // leaves them. The menus show the statistics of a match that wrote them.
    const bool bStatsWritten = CReplayManager::GetInstance().IsRecording() && WriteMatchStats(GetMatchStatsPath());
    ReleaseSoundTickets();
    if (CSoundManager* pManager = GetMatchSoundManager(); pManager && m_pLoveSideTicket)
        pManager->Stop(m_pLoveSideTicket);
    // A tutorial shows no statistics: the menus open on the learn-to-play screen.
    if (pActorsHost)
        pActorsHost->SetShowEndGameStats(m_iMatchKind != MATCH_GAME_EVENTS &&
                                         (m_iMatchKind == MATCH_RECORDED || bStatsWritten));
    // Set before the states are popped, so that a call coming back from a state's exit returns at
    // the top.
    m_bEnded = true;
    ClearCommands();
    PopAllStates();
    QueueMatchUnload(this);
}

// The record is made on first need and keyed by character id, with the team the hero has at that
// moment. The reference stays valid when other heroes are added, as std::map does not move its
// entries.
PlayerInfo& CActorMatch::GetHeroRecord(const CHero& kHero)
{
    std::map<std::int32_t, PlayerInfo>& mRecords = DataInfoManager::GetInstance()->GetHeroMatchStats();
    const std::int32_t iId = kHero.GetCharacterId();
    auto it = mRecords.find(iId);
    if (it == mRecords.end())
    {
        it = mRecords.emplace(iId, PlayerInfo()).first;
        it->second.uiHeroId = static_cast<std::uint32_t>(iId);
        it->second.uiTeamId = static_cast<std::uint32_t>(kHero.GetTeam());
    }
    return it->second;
}

// Keeps the statistics and the sound of a change in love; the gauge itself is not written here.
// From 10 to -5 with a delta of -15, fLoss is 15: heroes of team 2 gain 15 and those of team 1
// lose 15.
void CActorMatch::AddLove(float fNew, float fPrevious, float fDelta)
{
    const CLevelPointMap::CEntry* pLove = m_kGaugeTable.GetEntry(m_kGaugeTable.IndexOf(CHEST_LOVE));
    CSoundManager* pManager = GetMatchSoundManager();
    // The sound marks a change of side, judged against the gauge's own previous value. Zero counts
    // as the positive side: 5 to -3 plays, 0 to 4 does not.
    if (pLove && (pLove->m_fPrevious < 0.0f) != (fNew < 0.0f) && pManager && m_pLoveSideTicket)
        pManager->Play(m_pLoveSideTicket);
    const float fGain = fNew - fPrevious;
    const float fLoss = fPrevious - fNew;
    // A copy is walked, so the loop holds even if a call inside it changes the match's list.
    const CCharacterList kHeroes = m_kHeroes;
    for (CCharacter* pCharacter : kHeroes)
    {
        CHero* pHero = Sdk::DynamicCast<CHero>(pCharacter);
        if (!pHero)
            continue;
        // Positive love favours team 1: what it gains, the other team loses.
        const bool bTeam1 = pHero->GetTeam() == TEAM_1;
        // True for team 1 when love rises and for the others when it does not.
        const bool bGains = (fDelta > 0.0f) == bTeam1;
        const float fAmount = fDelta > 0.0f ? fGain : fLoss;
        pHero->AddStatistic(bGains ? STAT_LOVEGAIN : STAT_LOVELOSE, fAmount);
        PlayerInfo& kRecord = GetHeroRecord(*pHero);
        (bGains ? kRecord.fLoveGain : kRecord.fLoveLose) += fAmount;
    }
}

// Patrol monsters and bosses are spared. The others take pure damage equal to their remaining
// life, with the removal sounds off meanwhile.
void CActorMatch::KillSimpleMonsters()
{
    m_bRemovalSoundsOn = false;
    // Walks a copy because a death may take the monster out of m_kMonsters during the loop.
    const CCharacterList kMonsters = m_kMonsters;
    for (CCharacter* pMonster : kMonsters)
    {
        if (pMonster->GetKind() == KIND_MONSTER_PATROL || pMonster->GetKind() == KIND_BOSS)
            continue;
        pMonster->TakeDamage(pMonster->GetLife(), DAMAGE_PURE, HIT_NORMAL, nullptr, nullptr, false, false);
    }
    m_bRemovalSoundsOn = true;
}
} // namespace Thalk
