/*
 * Drives a match from round to round and checks what each end and restart leaves behind: scores,
 * hero levels, the data cache, briefings, replay restore points and the final way out to the
 * menus. Most cases call Restart to build a match under given rules, end a round from inside a
 * step, then run the round-over countdown to reach the next round or the match's end. Heroes,
 * match, host and scene come from the fixture, while the replay manager is a singleton that the
 * tests using it reset themselves. Two plain tests at the side cover the bounded gauge table and
 * the parsing of team names.
 */
#include "../../Character/CharacterFixture.h"

#include "Platform/Gamebryo/NiNode.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Actors/Character/Monster.h"
#include "Thalk/Game/Actors/Character/MonsterGroupManager.h"
#include "Thalk/Game/Actors/Match/GameEventsManager.h"
#include "Thalk/Game/Actors/Match/LevelPointMap.h"
#include "Thalk/Game/Mecanisms/Mecanism.h"
#include "Thalk/Game/Mecanisms/MecanismManager.h"
#include "Thalk/Game/ReplayManager/ReplayManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
using Thalk::CActorMatch;
using Thalk::CCharacter;
using Thalk::CHero;
using Thalk::CLevelPointMap;
using Thalk::DataInfoManager;

// A mechanism that counts its returns to the initial state.
class CRestoreCountMeca : public Thalk::CMecanism
{
public:
    using Thalk::CMecanism::CMecanism;
    // Handles no action and answers false; the double exists only for its counter.
    bool ExecuteAction(const std::string&, const std::vector<std::string>&, Thalk::CCharacter*) override
    {
        return false;
    }
    void RestoreInitialState() override { ++m_iRestores; }
    int m_iRestores = 0;
};

// A match of two heroes on team 1 and one on team 2 (players 0 to 2), by the
// rules and of the kind the case gives.
class MatchRounds : public CharacterTest::CCharacterFixture
{
protected:
    // Steps in the 10 s countdown, so one step is 0.05 s. After 199 of them the round is still
    // over, and the 200th restarts it or ends the match.
    static constexpr int ROUND_END_STEPS = 200;

    // The cache is dropped before the test as well as after it, so statistics left by tests
    // outside this fixture cannot add rounds or hero records to the counts checked here.
    MatchRounds() : m_spScene(new NiNode()) { DataInfoManager::DestroyInstance(); }
    ~MatchRounds() override
    {
        // The match is released first, while the managers it works with still exist; the
        // singletons are then destroyed so that mechanisms, statistics and the game-events flag do
        // not reach the next test.
        ReleaseMatch();
        Thalk::CMecanismManager::DestroyInstance();
        DataInfoManager::DestroyInstance();
        Thalk::GameEventsManager::Destroy();
    }

    // A new match by the rules, with the three heroes.
    void Restart(std::int32_t iRoundsNumber, std::int32_t iKind, float fBriefingTime = 0.0f)
    {
        // Tests that loop over cases call this once per case, so the previous match has to go
        // before its successor is built.
        ReleaseMatch();
        // The rules are written to the host before StartMatch because a started match no longer
        // takes changed rules, even through ReloadRules.
        m_host.m_kMatchRules.m_iRoundsNumber = iRoundsNumber;
        m_host.m_kMatchRules.m_fBriefingTime = fBriefingTime;
        m_host.m_kMatchRules.m_fMaxStockableLove = 60.0f;
        StartMatch();
        // A match that ends would go to the unload and be released under
        // the test: only the test of the way out leaves it the root's.
        m_pRoot->SetMatch(nullptr);
        // Set after the start, so it replaces the kind the match was created with. What creation
        // itself derives from the kind is therefore not covered here; the test of the opening
        // briefing builds its match directly for that.
        m_pMatch->SetMatchKind(iKind);
        // The old pointers belong to the released match's heroes. The index in this list is the
        // player index: 0 and 1 are on team 1, 2 is on team 2.
        m_vpHeroes.clear();
        for (std::int32_t i = 0; i < 3; ++i)
            m_vpHeroes.push_back(
                AddThiefHero(m_spScene, NiPoint3(2.0f * static_cast<float>(i), 0.0f, 0.0f), i, i < 2 ? 1 : 2));
    }

    // The round-over countdown, then the step where it runs out.
    void RunRoundOver()
    {
        Step(ROUND_END_STEPS - 1);
        // A failed assertion leaves only this helper, not the test that called it, so callers
        // still check the round or match state themselves afterwards.
        ASSERT_TRUE(m_pMatch->IsRoundOver()) << "the countdown lasts 10 s";
        Step();
    }

    // A member is destroyed after the destructor's body has run, so the scene is still there while
    // ReleaseMatch takes the match apart.
    NiNodePtr m_spScene;
    std::vector<CHero*> m_vpHeroes;
};

// Turn-log texts for a hero going back to idle from its end-of-round state. They are counted
// before and after a round, and the difference is the number of heroes that finished the clip in
// that round.
constexpr const char* VICTORY_LEFT = "CCharacterStateIdle (CCharacterStateVictory::Step)";
constexpr const char* DEFEAT_LEFT = "CCharacterStateIdle (CCharacterStateDefeat::Step)";

TEST_F(MatchRounds, RoundsRestartUntilATeamHasWonTheRoundsNumber)
{
    struct CCase
    {
        const char* m_szName;
        std::int32_t m_iRoundsNumber;
        std::int32_t m_iKind;
        // The winner passed to EndRound for each round in turn; 0 stands for no team. The length
        // of the list is also the number of rounds the match is expected to play.
        std::vector<std::int32_t> m_viWinners;
        std::int32_t m_iTeam1Score;
        std::int32_t m_iTeam2Score;
    };
    // The rounds number is the wins a team needs, not the rounds played. With 3, the winners 1, 2,
    // 2, 1, 2 give 1-0, 1-1, 1-2, 2-2 and 2-3, so the fifth round decides. A round won by 0 is
    // played and moves the round index on, but brings nobody closer to the end.
    const CCase akCases[] = {
        {"one round: the first win decides", 1, CActorMatch::MATCH_RECORDED, {1}, 1, 0},
        {"three rounds: 2 - 2 plays a fifth", 3, CActorMatch::MATCH_RECORDED, {1, 2, 2, 1, 2}, 2, 3},
        {"winner 0 scores nothing", 1, CActorMatch::MATCH_PLAYBACK, {0, 0, 2}, 0, 1},
        {"a direct launch plays its rounds", 2, CActorMatch::MATCH_DIRECT, {1, 0, 1}, 2, 0},
        {"a game-events level ends with its first round", 3, CActorMatch::MATCH_GAME_EVENTS, {1}, 1, 0},
    };
    // Runs across the cases because the game's log is not cleared by Restart: the expected count
    // is 0, 0, 2, 3 and 3 after the five cases.
    int iNoPoints = 0;
    for (const CCase& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_szName);
        Restart(kCase.m_iRoundsNumber, kCase.m_iKind);
        for (std::size_t i = 0; i < kCase.m_viWinners.size(); ++i)
        {
            const std::int32_t iWinner = kCase.m_viWinners[i];
            ASSERT_FALSE(m_pMatch->IsEnded()) << "round " << i;
            EXPECT_EQ(m_pMatch->GetRoundIndex(), i);
            // Taken before the round ends, since the log still holds the entries of earlier rounds
            // and cases.
            const int iVictories = CountTurnLog(VICTORY_LEFT);
            const int iDefeats = CountTurnLog(DEFEAT_LEFT);
            InStep([&] { m_pMatch->EndRound(iWinner); });
            EXPECT_TRUE(m_pMatch->IsRoundOver());
            const bool bLast = i + 1 == kCase.m_viWinners.size();
            // Decided means that a team has reached the rounds number. The game-events case ends
            // at 1 win out of 3, so its match is over without being decided.
            EXPECT_EQ(m_pMatch->IsMatchDecided(), bLast && kCase.m_iKind != CActorMatch::MATCH_GAME_EVENTS);
            RunRoundOver();
            EXPECT_FALSE(m_pMatch->IsRoundOver());
            EXPECT_EQ(m_pMatch->IsEnded(), bLast) << "round " << i;
            // Each hero played its clip through, in victory or in defeat.
            const int iWinners = iWinner == 1 ? 2 : iWinner == 2 ? 1 : 0;
            // Team 1 has two heroes and team 2 one: a win by 1 gives 2 victories and 1 defeat, a
            // win by 2 gives 1 and 2, and a winner of 0 gives 3 defeats.
            EXPECT_EQ(CountTurnLog(VICTORY_LEFT) - iVictories, iWinners) << "round " << i;
            EXPECT_EQ(CountTurnLog(DEFEAT_LEFT) - iDefeats, 3 - iWinners) << "round " << i;
        }
        EXPECT_EQ(m_pMatch->GetScore(1), kCase.m_iTeam1Score);
        EXPECT_EQ(m_pMatch->GetScore(2), kCase.m_iTeam2Score);
        // The last round starts no other, so the index stays on it: five rounds end at index 4.
        EXPECT_EQ(m_pMatch->GetRoundIndex(), kCase.m_viWinners.size() - 1);
        iNoPoints += static_cast<int>(std::count(kCase.m_viWinners.begin(), kCase.m_viWinners.end(), 0));
        EXPECT_EQ(m_game.CountInLog("EndRound : winner 0 is no team"), iNoPoints);
    }
}

// The round's results go to the data cache: one entry per team for a team's
// win, none for a winner of no team; every hero's level at the round's end.
TEST_F(MatchRounds, TheRoundResultsAndTheHeroesLevelsAreKept)
{
    Restart(3, CActorMatch::MATCH_RECORDED);
    // The 30 s cooldown is checked before any further step, so its absence comes from the round's
    // end and not from time running out.
    m_vpHeroes[0]->SetCooldown(7, 30.0f);
    InStep([&] { m_pMatch->EndRound(2); });
    EXPECT_TRUE(m_vpHeroes[0]->GetCooldowns().empty()) << "a round's end forgets the cooldowns";
    RunRoundOver();
    InStep([&] { m_pMatch->EndRound(0); });
    RunRoundOver();
    // This third round is ended but its countdown is not run. Its winner and the heroes' levels
    // are already in the cache, while the round count and the round times still stand at two.
    InStep([&] { m_pMatch->EndRound(1); });
    const Thalk::MatchStats& kStats = DataInfoManager::GetInstance()->GetMatchStats();
    // The entries pair up by index over the rounds a team won: first team 2, then team 1. The
    // middle round, won by 0, leaves no gap between them.
    EXPECT_EQ(kStats.vRoundWonByTeam1, (std::vector<bool>{false, true}));
    EXPECT_EQ(kStats.vRoundWonByTeam2, (std::vector<bool>{true, false}));
    EXPECT_EQ(kStats.iRoundCount, 2) << "two restarts";
    ASSERT_EQ(kStats.vRoundTimes.size(), 2u);
    // There is no briefing and the round is ended at once, so its time is just the 10 s countdown.
    EXPECT_NEAR(kStats.vRoundTimes[0], 10.0f, 0.01f);
    auto& mRecords = DataInfoManager::GetInstance()->GetHeroMatchStats();
    ASSERT_EQ(mRecords.count(1), 1u);
    // Hero 1 gains no experience in this test; its levels rise from 1 to 3 because each restart
    // lifts it to the new round's level.
    EXPECT_EQ(mRecords[1].vRoundLevels, (std::vector<std::uint32_t>{1, 2, 3}));
    EXPECT_EQ(mRecords[2].uiTeamId, 2u);
}

TEST_F(MatchRounds, ARoundAlreadyOverEndsNoSecondTime)
{
    Restart(3, CActorMatch::MATCH_RECORDED);
    // The three calls share one step, so the guard must work as soon as the first call returns and
    // not wait for the next step. The second team's win is refused like the repeated one.
    InStep(
        [&]
        {
            m_pMatch->EndRound(1);
            m_pMatch->EndRound(1);
            m_pMatch->EndRound(2);
        });
    EXPECT_EQ(m_pMatch->GetScore(1), 1);
    EXPECT_EQ(m_pMatch->GetScore(2), 0);
    EXPECT_EQ(m_game.CountInLog("EndRound : the round is already over"), 2);
    EXPECT_EQ(DataInfoManager::GetInstance()->GetMatchStats().vRoundWonByTeam1.size(), 1u);
}

// After the restart of round index 2 every hero has the third round's
// experience, level and points, whatever it had; the lists, the gauge and
// the preparation start again.
TEST_F(MatchRounds, ARestartStartsEveryHeroFromTheRoundsExperienceAndLevel)
{
    Restart(3, CActorMatch::MATCH_RECORDED, 7.5f);
    // More than the 5000 the third round starts with, so the check below proves that a restart
    // also takes experience away instead of only raising those who lag behind.
    m_vpHeroes[0]->AddExperience(12000.0f);
    CCharacter* pMonster = MakeThief<CCharacter>(NiPoint3(5.0f, 5.0f, 0.0f), Thalk::KIND_MONSTER, 0);
    CCharacter* pFx = MakeThief<CCharacter>(NiPoint3(6.0f, 5.0f, 0.0f), Thalk::KIND_FX, 0);
    ASSERT_TRUE(pMonster && pFx);
    InStep(
        [&]
        {
            m_pMatch->AddMonster(pMonster, m_spScene, true);
            m_pMatch->AddFx(pFx, m_spScene, true);
        });
    Thalk::CMecanismManager& kMecanisms = Thalk::CMecanismManager::GetInstance();
    kMecanisms.SetMatch(m_pMatch);
    // The manager owns the mechanism; pDoor is only a borrowed pointer for reading the counter and
    // is valid until the manager is destroyed with the fixture.
    auto* pDoor = static_cast<CRestoreCountMeca*>(kMecanisms.AddMecanism(
        std::make_unique<CRestoreCountMeca>(nullptr, "Door", static_cast<std::int32_t>(Thalk::MECA_DOOR))));
    Thalk::CLevelPointMap& kGauge = m_pMatch->GetGaugeTable();
    kGauge.Add(kGauge.IndexOf(CActorMatch::CHEST_LOVE), 25.0f);
    EXPECT_EQ(m_pMatch->GetLove(), 25.0f);
    // Two wins out of three: the match goes on and stands at round index 2, whose threshold is
    // 5000 experience, level 3.
    for (int i = 0; i < 2; ++i)
    {
        // The round's end waits for the preparation of the restarted round.
        while (!m_pMatch->IsPreparationOver())
            Step();
        InStep([&] { m_pMatch->EndRound(1); });
        RunRoundOver();
    }
    ASSERT_FALSE(m_pMatch->IsEnded());
    EXPECT_EQ(m_pMatch->GetRoundIndex(), 2u);
    for (const CHero* pHero : m_vpHeroes)
    {
        EXPECT_EQ(pHero->GetExperience(), 5000.0f) << pHero->GetCharacterId();
        EXPECT_EQ(pHero->GetLevel(), 3);
        EXPECT_EQ(pHero->GetLevelPoints(), 3);
        EXPECT_TRUE(pHero->IsNewRound());
    }
    EXPECT_TRUE(m_pMatch->GetMonsters().empty());
    EXPECT_TRUE(m_pMatch->GetFxList().empty());
    EXPECT_TRUE(m_pMatch->GetActiveActors().empty());
    // The heroes stay in the match and in the scene through both restarts, unlike the monster and
    // the effect; the scene count of 3 is the heroes alone.
    EXPECT_EQ(m_pMatch->GetHeroes().size(), 3u);
    EXPECT_EQ(m_pMatch->GetCharactersInScene(), 3);
    EXPECT_EQ(m_pMatch->GetLove(), 0.0f);
    EXPECT_EQ(pDoor->m_iRestores, 2) << "each restart restores the mechanisms";
    EXPECT_EQ(m_pMatch->GetPreparationTimeLeft(), 7.5f) << "the briefing again";
    EXPECT_TRUE(m_pMatch->IsRemovalSoundOn());
}

// Each round numbers its monsters from 0 again and makes its patrol groups
// anew; the replay keeps where every round started (step, match time, the
// synchronised generator's state index), the first one's at the end of its
// briefing.
TEST_F(MatchRounds, ARestartNumbersTheRoundsObjectsAgainAndKeepsItsReplayRestorePoint)
{
    using Thalk::CMonster;
    using Thalk::Identifiable;
    using Thalk::MonsterGroupManager;
    Thalk::CReplayManager& kReplays = Thalk::CReplayManager::GetInstance();
    // A local object's destructor also runs when a failed ASSERT leaves the test early, so the
    // shared replay manager is reset on that path too.
    struct CResetReplays
    {
        ~CResetReplays() { Thalk::CReplayManager::GetInstance().Reset(); }
    } kResetAfter;
    Restart(3, CActorMatch::MATCH_RECORDED, 1.0f);
    // The first round's briefing from its start, with nothing recorded yet.
    kReplays.Reset();
    // The briefing is set back to its full length after the reset, so that its end, which records
    // the first round's start, still lies ahead.
    m_pMatch->SetPreparationTimeLeft(1.0f);
    Sdk::CRandomMT& kRandom = *m_host.GetSyncRandom();
    std::vector<float> vfStartTimes;
    std::vector<std::int32_t> viStartIndexes;
    for (std::uint32_t uiRound = 0; uiRound < 2; ++uiRound)
    {
        SCOPED_TRACE(uiRound);
        std::vector<CMonster*> vpMonsters;
        for (int i = 0; i < 2; ++i)
        {
            CMonster* pMonster =
                MakeThief<CMonster>(NiPoint3(5.0f + static_cast<float>(i), 5.0f, 0.0f), Thalk::KIND_MONSTER, 0);
            ASSERT_NE(pMonster, nullptr);
            InStep(
                [&]
                {
                    // An id of -1 asks for the next free one: the round's two monsters get 0 and
                    // 1, in the second round again.
                    pMonster->RegisterId(-1);
                    m_pMatch->AddMonster(pMonster, m_spScene, true);
                });
            vpMonsters.push_back(pMonster);
        }
        EXPECT_EQ(vpMonsters[0]->GetInstanceId(), 0) << "the round's first monster";
        EXPECT_EQ(vpMonsters[1]->GetInstanceId(), 1);
        EXPECT_EQ(Identifiable<CMonster>::Find(1), vpMonsters[1]);
        MonsterGroupManager::GetInstance().GetGroupId(4, 0);
        EXPECT_EQ(MonsterGroupManager::GetInstance().GetGroupId(4, 1), 1) << "the round's second group";
        std::uint32_t uiDraw = 0;
        // Three draws in the first round and four in the second move the generator, so the
        // recorded state indexes do not simply stay at one value.
        for (std::uint32_t i = 0; i < 3 + uiRound; ++i)
            kRandom.NextUInt(uiDraw);
        if (uiRound == 0)
        {
            EXPECT_TRUE(kReplays.GetSummary().m_vfRoundTimes.empty()) << "nothing before the briefing ends";
            while (!m_pMatch->IsPreparationOver())
                Step();
            // Read in the step that ends the briefing, which is the moment the replay notes. With
            // the two restarts below this makes three starts, matching the three entries checked
            // at the end.
            vfStartTimes.push_back(m_pMatch->GetMatchTime());
            viStartIndexes.push_back(static_cast<std::int32_t>(kRandom.GetIndex()));
        }
        InStep([&] { m_pMatch->EndRound(1); });
        Step(ROUND_END_STEPS - 1);
        ASSERT_TRUE(m_pMatch->IsRoundOver());
        Step();
        ASSERT_EQ(m_pMatch->GetRoundIndex(), uiRound + 1);
        vfStartTimes.push_back(m_pMatch->GetMatchTime());
        viStartIndexes.push_back(static_cast<std::int32_t>(kRandom.GetIndex()));
        // Checked right after the restart, before the next pass registers monsters: the map must
        // be empty and the counter at 0, or the new round's first monster would not get id 0.
        EXPECT_TRUE(Identifiable<CMonster>::GetMap().empty());
        EXPECT_EQ(Identifiable<CMonster>::GetCurrentId(), 0u);
        // GetExisting looks without creating. GetInstance, called again in the next pass, makes a
        // new manager, which is why group numbers start over.
        EXPECT_EQ(MonsterGroupManager::GetExisting(), nullptr);
        while (!m_pMatch->IsPreparationOver())
            Step();
    }
    const Thalk::CReplaySummary& kSummary = kReplays.GetSummary();
    ASSERT_EQ(kSummary.m_vfRoundTimes.size(), 3u);
    ASSERT_EQ(kSummary.m_viRoundRandomIndexes.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
    {
        // Compared exactly, as the replay should hold the very value the match had and not one
        // computed again.
        EXPECT_EQ(kSummary.m_vfRoundTimes[i], vfStartTimes[i]) << i;
        EXPECT_EQ(kSummary.m_viRoundRandomIndexes[i], viStartIndexes[i]) << i;
    }
    EXPECT_LT(kSummary.m_vuiRoundSteps[0], kSummary.m_vuiRoundSteps[1]);
    EXPECT_LT(kSummary.m_viRoundRandomIndexes[0], kSummary.m_viRoundRandomIndexes[1]) << "draws between the starts";
}

// A playback takes each round back to where the recording started it: the
// match time and the generator's state index of the replay.
TEST_F(MatchRounds, APlaybacksRestartTakesTheRecordedTimeAndRandomIndexBack)
{
    Thalk::CReplayManager& kReplays = Thalk::CReplayManager::GetInstance();
    struct CResetReplays
    {
        ~CResetReplays() { Thalk::CReplayManager::GetInstance().Reset(); }
    } kResetAfter;
    kReplays.Reset();
    // One entry per round: its start step and match time, then the generator's index. The restart
    // into round index 1 must pick the second pair, 42.5 and 123, and not the first.
    kReplays.PushRoundStart(0, 0.0f);
    kReplays.PushRoundRandomIndex(17);
    kReplays.PushRoundStart(300, 42.5f);
    kReplays.PushRoundRandomIndex(123);
    Restart(3, CActorMatch::MATCH_PLAYBACK);
    Sdk::CRandomMT& kRandom = *m_host.GetSyncRandom();
    std::uint32_t uiDraw = 0;
    kRandom.NextUInt(uiDraw);
    InStep([&] { m_pMatch->EndRound(1); });
    Step(ROUND_END_STEPS - 1);
    ASSERT_TRUE(m_pMatch->IsRoundOver());
    // Playing from the restart's step only: a playback without orders
    // would end the match once every hero idled 10 s.
    const std::size_t uiRecorded = kReplays.GetSummary().m_vfRoundTimes.size();
    kReplays.StartPlayback();
    Step();
    ASSERT_EQ(m_pMatch->GetRoundIndex(), 1u);
    EXPECT_EQ(m_pMatch->GetMatchTime(), 42.5f);
    EXPECT_EQ(kRandom.GetIndex(), 123u);
    EXPECT_EQ(kReplays.GetSummary().m_vfRoundTimes.size(), uiRecorded) << "a playback records nothing";
}

// A restarted round's briefing is the rules', but on a level given at
// start, which has none, unless that level plays a replay back: the
// playback repeats the recorded match's briefings.
TEST_F(MatchRounds, ARestartedRoundsBriefingIsNoneOnALevelGivenAtStartUnlessItPlaysAReplay)
{
    struct CCase
    {
        const char* m_szName;
        std::int32_t m_iKind;
        bool m_bPlaying;
        float m_fBriefing;
    };
    // The second and third cases differ only in the running playback, and the briefing goes from 0
    // to 7.5 s. The kind alone therefore does not settle it.
    const CCase akCases[] = {
        {"a recorded match", CActorMatch::MATCH_RECORDED, false, 7.5f},
        {"a level given at start", CActorMatch::MATCH_DIRECT, false, 0.0f},
        {"a replay on a level given at start", CActorMatch::MATCH_DIRECT, true, 7.5f},
        {"a replay from the menus", CActorMatch::MATCH_PLAYBACK, true, 7.5f},
    };
    Thalk::CReplayManager& kReplays = Thalk::CReplayManager::GetInstance();
    // No later test finds a playback running, whatever fails here.
    struct CResetReplays
    {
        ~CResetReplays() { Thalk::CReplayManager::GetInstance().Reset(); }
    } kResetAfter;
    for (const CCase& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_szName);
        // Also stops the playback started by the previous case, which would otherwise run on
        // through this case's first round.
        kReplays.Reset();
        // Two wins are needed, so the single win below leads to a restart and not to the match's
        // end.
        Restart(2, kCase.m_iKind, 7.5f);
        InStep([&] { m_pMatch->EndRound(1); });
        Step(ROUND_END_STEPS - 1);
        ASSERT_TRUE(m_pMatch->IsRoundOver());
        // Playing from the restart's step only: a playback without orders
        // would end the match once every hero idled 10 s.
        if (kCase.m_bPlaying)
            kReplays.StartPlayback();
        Step();
        ASSERT_FALSE(m_pMatch->IsEnded());
        EXPECT_EQ(m_pMatch->GetRoundIndex(), 1u);
        // Exactly the full length: the step that restarts the round does not yet take its own time
        // off the briefing.
        EXPECT_EQ(m_pMatch->GetPreparationTimeLeft(), kCase.m_fBriefing);
    }
}

// The first round opens on the settings' briefing, as a restarted one does,
// unless the level was given at start.
TEST_F(MatchRounds, AMatchOpensOnItsFirstRoundsBriefingUnlessItsLevelWasGivenAtStart)
{
    struct CCase
    {
        const char* m_szName;
        bool m_bDirect;
        bool m_bGameEvents;
        std::int32_t m_iKind;
        float m_fPreparation;
    };
    const CCase akCases[] = {
        {"a networked match", false, false, CActorMatch::MATCH_RECORDED, 7.5f},
        {"a game-events level", false, true, CActorMatch::MATCH_GAME_EVENTS, 7.5f},
        {"a level given at start", true, false, CActorMatch::MATCH_DIRECT, 0.0f},
    };
    Thalk::CReplayManager::GetInstance().Reset();
    for (const CCase& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_szName);
        ReleaseMatch();
        m_host.m_kMatchRules.m_fBriefingTime = 7.5f;
        // Both flags must be set before the match is created, since it derives its kind and its
        // opening briefing from them; that is why this test does not go through Restart.
        m_host.m_bDirectLevel = kCase.m_bDirect;
        Thalk::GameEventsManager::GetInstance().SetGameEventsLevel(kCase.m_bGameEvents);
        // The init object is given a bare pointer to these settings, so the tree has to live until
        // CreateActor has returned.
        const std::unique_ptr<Sdk::CDataTree> pSettings = CharacterTest::MatchSettings(0.85f, 1.1f, 1.4f);
        const Thalk::CActorMatchInit kInit(pSettings.get());
        InStep([&] { m_pMatch = m_game.CreateActor<Thalk::CActorMatchRT>(&kInit, m_pRoot); });
        ASSERT_NE(m_pMatch, nullptr);
        EXPECT_EQ(m_pMatch->GetMatchKind(), kCase.m_iKind);
        EXPECT_EQ(m_pMatch->GetPreparationTimeLeft(), kCase.m_fPreparation);
        // Read again before the start, as a replay's settings come with the load.
        m_host.m_kMatchRules.m_fBriefingTime = 4.0f;
        m_pMatch->ReloadRules();
        // The reread rules replace the remaining briefing, 7.5 by 4 s, but a level given at start
        // keeps its 0.
        EXPECT_EQ(m_pMatch->GetPreparationTimeLeft(), kCase.m_bDirect ? 0.0f : 4.0f);
    }
    Thalk::GameEventsManager::GetInstance().SetGameEventsLevel(false);
    m_host.m_bDirectLevel = false;
}

// The rules are read again while the match waits for its start (a
// replay's settings come with the load), never once it has started.
TEST_F(MatchRounds, TheRulesAreReadAgainOnlyBeforeTheStart)
{
    Restart(2, CActorMatch::MATCH_DIRECT, 7.5f);
    // Puts the match back to waiting. The 3 rounds and 20 s then come through ReloadRules, while
    // the 5 rounds set after the start are ignored and 3 remains.
    m_pMatch->SetStarted(false);
    m_host.m_kMatchRules.m_iRoundsNumber = 3;
    m_host.m_kMatchRules.m_fBriefingTime = 20.0f;
    m_pMatch->ReloadRules();
    EXPECT_EQ(m_pMatch->GetRules().m_iRoundsNumber, 3);
    EXPECT_EQ(m_pMatch->GetRules().m_fBriefingTime, 20.0f);
    m_pMatch->SetStarted(true);
    m_host.m_kMatchRules.m_iRoundsNumber = 5;
    m_pMatch->ReloadRules();
    EXPECT_EQ(m_pMatch->GetRules().m_iRoundsNumber, 3);
}

// A tutorial's end (a game-events level) takes the menus back to the
// learn-to-play screen and shows no statistics, even when it was recorded.
TEST_F(MatchRounds, ATutorialsEndReturnsToLearnToPlayWithoutStatistics)
{
    Restart(1, CActorMatch::MATCH_GAME_EVENTS);
    // Restart took the match off the root; it is put back because this test follows the way out of
    // the match.
    m_pRoot->SetMatch(m_pMatch);
    m_pMatch->OnMatchEnd();
    ASSERT_TRUE(m_pMatch->IsEnded());
    // The host notes the argument of each call, so comparing the whole list checks the value and
    // that there was a single call.
    EXPECT_EQ(m_host.m_vbReturnToLearnToPlay, (std::vector<bool>{true}));
    EXPECT_EQ(m_host.m_vbShowEndGameStats, (std::vector<bool>{false}));
}

TEST_F(MatchRounds, TheMatchEndsOnceAndLeavesMatchPlay)
{
    Restart(1, CActorMatch::MATCH_RECORDED);
    m_pRoot->SetMatch(m_pMatch);
    InStep([&] { m_pMatch->EndRound(1); });
    RunRoundOver();
    ASSERT_TRUE(m_pMatch->IsEnded());
    EXPECT_EQ(m_pMatch->GetState(), nullptr) << "the match's states are popped";
    EXPECT_EQ(m_host.m_vbShowEndGameStats, (std::vector<bool>{true})) << "a recorded match shows its statistics";
    EXPECT_EQ(m_host.m_vbReturnToLearnToPlay, (std::vector<bool>{false}));
    EXPECT_EQ(m_game.CountInLog("OnMatchEnd"), 1);
    const Thalk::MatchStats& kStats = DataInfoManager::GetInstance()->GetMatchStats();
    // No restart happened, yet the count is 1: the end of the match counts its last round, as a
    // restart counts the one it closes.
    EXPECT_EQ(kStats.iRoundCount, 1);
    EXPECT_NEAR(kStats.fMatchTime, 10.0f, 0.01f);
    EXPECT_EQ(m_sound.m_vstrEvents.back(), "stop TreasureLoveChangeSide");
    m_pMatch->OnMatchEnd();
    EXPECT_EQ(m_game.CountInLog("OnMatchEnd"), 1) << "a second end does nothing";
    EXPECT_EQ(m_host.m_vbShowEndGameStats.size(), 1u);
    // The change of game state takes effect in the step after the end, not inside OnMatchEnd.
    Step();
    EXPECT_TRUE(m_game.LogHas("Enter CStateGameMatchUnload")) << "the game leaves match play for the unload";
}

TEST(LevelPointMap, ValuesStayWithinTheirBounds)
{
    CLevelPointMap kMap;
    const std::int32_t iLove = kMap.Register("ChestLove", -60.0f, 60.0f, 0.0f);
    EXPECT_EQ(kMap.Register("Other", 0.0f, 1.0f, 0.5f), 1);
    // The second registration's bounds and start value are dropped: the first step below starts
    // from 0 and the second reaches 60, which a range of -1 to 1 would not allow.
    EXPECT_EQ(kMap.Register("ChestLove", -1.0f, 1.0f, 1.0f), iLove) << "a known name keeps its entry";
    EXPECT_EQ(kMap.IndexOf("None"), -1);
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    struct CStep
    {
        float m_fDelta;
        float m_fCurrent;
        float m_fPrevious;
    };
    // The steps build on each other. 0 + 10 gives 10; 10 + 100 is held at 60; 60 - 500 is held at
    // -60. NaN and infinity are ignored, leaving the previous value at 60 as well; a NaN let in
    // would spoil each later sum. Then -60 + 5 gives -55, with -60 as the previous value.
    for (const CStep& kStep : {CStep{10.0f, 10.0f, 0.0f}, CStep{100.0f, 60.0f, 10.0f}, CStep{-500.0f, -60.0f, 60.0f},
                               CStep{fNaN, -60.0f, 60.0f}, CStep{std::numeric_limits<float>::infinity(), -60.0f, 60.0f},
                               CStep{5.0f, -55.0f, -60.0f}})
    {
        kMap.Add(iLove, kStep.m_fDelta);
        const CLevelPointMap::CEntry* pEntry = kMap.GetEntry(iLove);
        ASSERT_NE(pEntry, nullptr);
        EXPECT_EQ(pEntry->m_fCurrent, kStep.m_fCurrent) << kStep.m_fDelta;
        EXPECT_EQ(pEntry->m_fPrevious, kStep.m_fPrevious) << kStep.m_fDelta;
    }
    // Two entries are registered, so -1 and 2 lie just outside the table on either side. Adding
    // there does nothing, and the lookup gives null.
    kMap.Add(-1, 5.0f);
    kMap.Add(2, 5.0f);
    EXPECT_EQ(kMap.GetEntry(2), nullptr);
    // A reset goes back to each entry's own start value, 0 and 0.5, not to zero throughout.
    kMap.Reset();
    EXPECT_EQ(kMap.GetEntry(iLove)->m_fCurrent, 0.0f);
    EXPECT_EQ(kMap.GetEntry(1)->m_fCurrent, 0.5f);
}

// A change across 0 plays the side-change sound; the heroes of team 1 gain
// what the gauge moves towards them and the others lose it.
TEST_F(MatchRounds, LoveChangesAreCreditedAndAChangeOfSideIsHeard)
{
    Restart(1, CActorMatch::MATCH_RECORDED);
    struct CCase
    {
        float m_fFrom;
        float m_fTo;
        bool m_bSound;
    };
    Thalk::CLevelPointMap& kGauge = m_pMatch->GetGaugeTable();
    const std::int32_t iLove = kGauge.IndexOf(CActorMatch::CHEST_LOVE);
    ASSERT_GE(iLove, 0) << "the one-chest mode has the gauge";
    // Zero belongs to the positive side: 0 to -1 plays the sound, while 0 to 10 and 5 to 0 do not.
    for (const CCase& kCase : {CCase{0.0f, 10.0f, false}, CCase{-5.0f, 5.0f, true}, CCase{5.0f, 0.0f, false},
                               CCase{0.0f, -1.0f, true}, CCase{-1.0f, -30.0f, false}})
    {
        kGauge.Reset();
        // Two additions from a fresh gauge leave m_fPrevious at the case's start and m_fCurrent at
        // its end. For -5 to 5 these are -5, then +10, and the entry reads 5 with -5 before it.
        kGauge.Add(iLove, kCase.m_fFrom);
        kGauge.Add(iLove, kCase.m_fTo - kCase.m_fFrom);
        // The events of the previous case would otherwise be taken for this one's, as the check
        // looks at the first event in the list.
        m_sound.m_vstrEvents.clear();
        const CLevelPointMap::CEntry& kEntry = *kGauge.GetEntry(iLove);
        m_pMatch->AddLove(kEntry.m_fCurrent, kEntry.m_fPrevious, kCase.m_fTo - kCase.m_fFrom);
        const bool bPlayed = !m_sound.m_vstrEvents.empty() && m_sound.m_vstrEvents[0] == "play TreasureLoveChangeSide";
        EXPECT_EQ(bPlayed, kCase.m_bSound) << kCase.m_fFrom << " to " << kCase.m_fTo;
    }
    // Gains 10 + 10, losses 5 + 1 + 29 for team 1; the other way for team 2.
    auto& mRecords = DataInfoManager::GetInstance()->GetHeroMatchStats();
    for (const CHero* pHero : m_vpHeroes)
    {
        const bool bTeam1 = pHero->GetTeam() == 1;
        // The heroes' totals are not touched by the gauge's reset, so they add up over the five
        // cases; the data cache must hold the same sums.
        EXPECT_EQ(pHero->GetStatistic(Thalk::STAT_LOVEGAIN), bTeam1 ? 20.0f : 35.0f) << pHero->GetCharacterId();
        EXPECT_EQ(pHero->GetStatistic(Thalk::STAT_LOVELOSE), bTeam1 ? 35.0f : 20.0f);
        EXPECT_EQ(mRecords[pHero->GetCharacterId()].fLoveGain, pHero->GetStatistic(Thalk::STAT_LOVEGAIN));
        EXPECT_EQ(mRecords[pHero->GetCharacterId()].fLoveLose, pHero->GetStatistic(Thalk::STAT_LOVELOSE));
    }
    // The last case left the gauge at -30. The 13th addition would bring it to 61 and is held at
    // 60, where the remaining seven keep it.
    for (int i = 0; i < 20; ++i)
        kGauge.Add(iLove, 7.0f);
    EXPECT_EQ(m_pMatch->GetLove(), 60.0f) << "the gauge stops at MaxStockableLove";
}

TEST_F(MatchRounds, OnlyTheSimpleMonstersAreKilled)
{
    Restart(1, CActorMatch::MATCH_RECORDED);
    struct CCase
    {
        std::int32_t m_iKind;
        bool m_bKilled;
    };
    const CCase akCases[] = {{Thalk::KIND_MONSTER, true},
                             {Thalk::KIND_MONSTER_PATROL, false},
                             {Thalk::KIND_MIDDLE_BOSS, true},
                             {Thalk::KIND_BOSS, false}};
    std::vector<CCharacter*> vpMonsters;
    for (const CCase& kCase : akCases)
    {
        CCharacter* pMonster = MakeThief<CCharacter>(NiPoint3(5.0f, 5.0f, 0.0f), kCase.m_iKind, 0);
        ASSERT_NE(pMonster, nullptr);
        // Makes sure that a life of 0 found later comes from the kill and not from how the monster
        // was made.
        ASSERT_GT(pMonster->GetLife(), 0.0f);
        InStep([&] { m_pMatch->AddMonster(pMonster, m_spScene, false); });
        vpMonsters.push_back(pMonster);
    }
    InStep([&] { m_pMatch->KillSimpleMonsters(); });
    // The list runs parallel to akCases. The plain monster and the middle boss die; the patrol
    // monster and the boss keep their life.
    for (std::size_t i = 0; i < vpMonsters.size(); ++i)
        EXPECT_EQ(vpMonsters[i]->GetLife() <= 0.0f, akCases[i].m_bKilled) << akCases[i].m_iKind;
    EXPECT_TRUE(m_pMatch->IsRemovalSoundOn());
}

TEST(Teams, ParseTeamNameReadsTheTableWithoutCase)
{
    // Names are matched whole and no number is read from them: "Team0" gives 3, the value for an
    // unknown name, and not 0. Empty and null text give 3 too.
    const std::pair<const char*, std::int32_t> akCases[] = {{"Neutral", 0}, {"team1", 1}, {"team2", 2}, {"TEAM2", 2},
                                                            {"Unknown", 3}, {"Team3", 3}, {"Team0", 3}, {"Team", 3},
                                                            {"", 3},        {nullptr, 3}};
    for (const auto& [szText, iTeam] : akCases)
        EXPECT_EQ(Thalk::ParseTeamName(szText), iTeam) << (szText ? szText : "null");
}
} // namespace

// A level's commands on the match: the local hero's experience given or set
// to a level's threshold, the monsters cleared, the match's states stopped.
TEST_F(MatchRounds, TheLevelsCommandsActOnTheMatchAndItsLocalHero)
{
    Restart(3, CActorMatch::MATCH_RECORDED);
    // The root's match, as a running match is: the gain reads its thresholds there.
    m_pRoot->SetMatch(m_pMatch);
    // Player 1 and not 0, so that a command acting on the first hero of the list would be noticed.
    m_pMatch->SetLocalPlayerIndex(1);
    CHero* pLocal = m_vpHeroes[1];
    ASSERT_EQ(m_pMatch->GetLocalHero(), pLocal);
    // Thresholds 0, 2000, 5000, 10000, 15000, 20000: level n from the n-th.
    struct CCase
    {
        std::vector<std::string> vstrWords;
        float fExperience;
        std::int32_t iLevel;
    };
    // The cases run on one hero, so their order matters. A missing or unreadable amount changes
    // nothing: 2500.5 and 10000 stay. Level 99 is beyond the six thresholds and falls back to 0
    // experience, level 1. At 20000, the last threshold, a further 500 is not added.
    const CCase aCases[] = {
        {{"TAKEXP", "2500.5"}, 2500.5f, 2}, {{"TAKEXP"}, 2500.5f, 2},      {{"SETLEVEL", "4"}, 10000.0f, 4},
        {{"TAKEXP", "-abc"}, 10000.0f, 4},  {{"SETLEVEL", "99"}, 0.0f, 1}, {{"SETLEVEL", "6"}, 20000.0f, 6},
        {{"TAKEXP", "500"}, 20000.0f, 6},
    };
    for (const CCase& kCase : aCases)
    {
        // True means that the word was one of the match's commands, not that it changed something:
        // "TAKEXP" without an amount is still accepted.
        EXPECT_TRUE(m_pMatch->RunLevelCommand(kCase.vstrWords)) << kCase.vstrWords[0];
        EXPECT_EQ(pLocal->GetExperience(), kCase.fExperience) << kCase.vstrWords[0];
        EXPECT_EQ(pLocal->GetLevel(), kCase.iLevel) << kCase.vstrWords[0];
    }
    EXPECT_EQ(m_vpHeroes[0]->GetExperience(), 0.0f) << "only the local hero";

    CCharacter* pMonster = MakeThief<CCharacter>(NiPoint3(5.0f, 5.0f, 0.0f), Thalk::KIND_MONSTER, 0);
    ASSERT_NE(pMonster, nullptr);
    InStep([&] { m_pMatch->AddMonster(pMonster, m_spScene, true); });
    ASSERT_EQ(m_pMatch->GetMonsters().size(), 1u);
    EXPECT_TRUE(m_pMatch->RunLevelCommand({"KILLMONSTERS"}));
    EXPECT_TRUE(m_pMatch->GetMonsters().empty());
    EXPECT_EQ(m_pMatch->GetHeroes().size(), 3u);

    EXPECT_FALSE(m_pMatch->RunLevelCommand({"PAUSE", "1"})) << "the game's own word";
    // An empty list is refused like an unknown word, so a caller need not check for it first.
    EXPECT_FALSE(m_pMatch->RunLevelCommand({}));
    ASSERT_TRUE(m_pMatch->PushState(new Thalk::CStateMatchGameplayRT(), 0));
    // No step runs between these calls and the command, so the pops are still waiting when "STOP"
    // comes. It must clear the waiting commands as well as the states, or they would act on
    // whatever state is pushed next.
    m_pMatch->QueuePopState(false);
    m_pMatch->QueuePopState(true);
    EXPECT_TRUE(m_pMatch->RunLevelCommand({"STOP"}));
    EXPECT_EQ(m_pMatch->GetNbStates(), 0u);
    EXPECT_EQ(m_pMatch->GetNbCommands(), 0u);
    EXPECT_EQ(m_pMatch->GetNbDeferredCommands(), 0u);
    // Taken off the root again before the fixture releases the match, the arrangement Restart sets
    // up for the other tests.
    m_pRoot->SetMatch(nullptr);
}
