/*
 * Checks how a match keeps its characters: the lists they enter and leave, the lookups by id and
 * index, the choice of the viewed hero, and the clock that drives a match to its end. A case
 * creates its characters with Hero, which puts them in no list, then adds them to the match
 * itself. Additions and removals are mostly wrapped in InStep, because the match logs a complaint
 * about a list change made outside a step. Results are read back both from the match's getters and
 * from the log, so the exact log texts are part of what is checked.
 */
#include "CharacterFixture.h"

#include "Platform/Gamebryo/NiNode.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using CharacterTest::PROJECT;
using CharacterTest::THIEF_KFM;
using Thalk::CActorMatch;
using Thalk::CCharacter;

// A second model beside the thief that Hero uses, needed to show that a hidden character is not
// reused for another data file.
const std::string WIZARD_KFM = PROJECT + "/Data/3d/Heroes/Wizard/Wizard.kfm";

// A match with a scene node under which its characters are shown.
class MatchLists : public CharacterTest::CCharacterFixture
{
protected:
    MatchLists() : m_spScene(new NiNode()) {}

    // Returns null when Create does, so cases assert the result before using it. The kind is set
    // to hero here; a case that needs a monster overwrites it afterwards.
    CCharacter* Hero(const NiPoint3& kPosition = NiPoint3(), std::int32_t iTeam = 1)
    {
        CCharacter* pHero = Create(THIEF_KFM, kPosition);
        if (pHero)
        {
            pHero->SetKind(Thalk::KIND_HERO);
            pHero->SetTeam(iTeam);
        }
        return pHero;
    }

    // Counts only the draws logged in the turn log under this one label. Cases compare two
    // readings, so draws made before the first reading do not matter.
    int CountDraws() const { return CountTurnLog("GetRandSync (CCharacter::GetDamage-1)"); }

    // The smart pointer keeps the node alive for the whole case. As a member of the derived
    // fixture it is let go before the base fixture's destructor runs.
    NiNodePtr m_spScene;
};

// The step rule is reported, not enforced: both the insertion and the removal log one line and
// still take full effect, on the lists as well as on the scene count.
TEST_F(MatchLists, ListChangesOutsideAStepAreReportedAndMadeAnyway)
{
    CCharacter* pHero = Hero();
    ASSERT_NE(pHero, nullptr);
    m_pMatch->AddHero(pHero, m_spScene, true);
    EXPECT_EQ(m_game.CountInLog("insert character not in a step!"), 1);
    EXPECT_EQ(m_pMatch->GetHeroes().size(), 1u);
    EXPECT_EQ(m_pMatch->GetCharactersInScene(), 1);
    EXPECT_EQ(pHero->GetObject()->GetRoot()->GetParent(), m_spScene);
    EXPECT_TRUE(pHero->IsShown());

    bool bDetached = false;
    m_pMatch->RemoveCharacter(pHero, false, &bDetached, true);
    EXPECT_EQ(m_game.CountInLog("remove character not in a step!"), 1);
    EXPECT_FALSE(bDetached);
    EXPECT_TRUE(m_pMatch->GetActiveActors().empty());
    EXPECT_EQ(m_pMatch->GetCharactersInScene(), 0);
}

TEST_F(MatchLists, ASecondInsertionIntoAListOrTheSceneIsReported)
{
    CCharacter* pHero = Hero();
    ASSERT_NE(pHero, nullptr);
    // The first insertion has to leave the log free of both complaints, so that the counts of 1
    // below can only come from the second call.
    InStep([&] { m_pMatch->AddHero(pHero, m_spScene, true); });
    EXPECT_FALSE(m_game.LogHas("already in"));
    EXPECT_FALSE(m_game.LogHas("not in a step"));
    InStep([&] { m_pMatch->AddHero(pHero, m_spScene, true); });
    EXPECT_EQ(m_game.CountInLog("already in scene!"), 1);
    EXPECT_EQ(m_game.CountInLog("already in list!"), 1);
}

// A removed character without detach waits hidden for the next creation of
// its class with its data file, which reuses it without a draw.
TEST_F(MatchLists, AHiddenCharacterIsReusedForTheSameModelWithoutADraw)
{
    CCharacter* pHero = Hero();
    ASSERT_NE(pHero, nullptr);
    InStep(
        [&]
        {
            m_pMatch->AddMonster(pHero, m_spScene, true);
            EXPECT_EQ(m_pMatch->ClearList(m_pMatch->GetMonsters(), false, true), 0);
        });
    ASSERT_EQ(m_pMatch->GetHiddenActors().size(), 1u);
    EXPECT_TRUE(pHero->GetObject()->GetRoot()->GetAppCulled());
    EXPECT_FALSE(pHero->IsShown());

    // Read after the hero exists, so that draws made by its creation are not charged to the reuse.
    const int iDraws = CountDraws();
    const Sdk::CPath wizard(WIZARD_KFM);
    const Thalk::CCharacterInit kOther(m_pMatch, NiPoint3(), wizard.GetParent(), wizard);
    // A request for the wizard must return null and also leave the thief hidden, otherwise the
    // matching request below would find nothing.
    InStep([&] { EXPECT_EQ(m_pMatch->TakeHiddenActor<CCharacter>(&kOther), nullptr); });
    const Sdk::CPath thief(THIEF_KFM);
    // The position differs from the one the hero was created at, which shows that a reused
    // character is moved to the place the new record asks for.
    const Thalk::CCharacterInit kSame(m_pMatch, NiPoint3(4.0f, 5.0f, 0.0f), thief.GetParent(), thief);
    CCharacter* pReused = nullptr;
    InStep([&] { pReused = m_pMatch->TakeHiddenActor<CCharacter>(&kSame); });
    EXPECT_EQ(pReused, pHero);
    EXPECT_TRUE(m_pMatch->GetHiddenActors().empty());
    EXPECT_EQ(pHero->GetPosition(), NiPoint3(4.0f, 5.0f, 0.0f));
    EXPECT_EQ(CountDraws(), iDraws);
}

// A scheduled removal leaves once its time has gone below 0: a monster
// stays hidden for reuse, any other character is released and its weak
// references cleared.
TEST_F(MatchLists, DelayedRemovalsLeaveWhenTheirTimeRunsOut)
{
    CCharacter* pHero = Hero();
    CCharacter* pMonster = Hero();
    ASSERT_TRUE(pHero && pMonster);
    pMonster->SetKind(Thalk::KIND_MONSTER);
    // Once the hero is released the raw pointer may no longer be followed; this weak reference is
    // what tells whether it still exists.
    Thalk::CharacterPtr<CCharacter> kRef(pHero);
    InStep(
        [&]
        {
            m_pMatch->AddHero(pHero, m_spScene, true);
            m_pMatch->AddMonster(pMonster, m_spScene, true);
            m_pMatch->ScheduleRemoval(pHero, 100);
        });
    // The second way to schedule a removal: the character only carries a flag, and the match moves
    // it to its delayed removals during the next step.
    pMonster->ScheduleRemoval(50);
    Step();
    // The monster's flag moved it into the delayed removals.
    EXPECT_TRUE(m_pMatch->GetMonsters().empty());
    ASSERT_EQ(m_pMatch->GetDelayedRemovals().size(), 2u);
    EXPECT_EQ(m_pMatch->GetDelayedRemovals()[0].m_iRemainingMs, 50);
    // A step lasts 50 ms, so the hero's 100 reads 50 after the first step, 0 after this one and
    // -50 after the third. It is still there at 0 and released only at -50.
    Step();
    EXPECT_EQ(m_pMatch->GetDelayedRemovals().size(), 1u) << "a monster at 0 is hidden";
    EXPECT_EQ(m_pMatch->GetHiddenActors().size(), 1u);
    EXPECT_EQ(kRef.Get(), pHero) << "at 0 the hero stays";
    Step();
    EXPECT_TRUE(m_pMatch->GetDelayedRemovals().empty());
    EXPECT_EQ(kRef.Get(), nullptr);
    EXPECT_TRUE(m_pMatch->GetHeroes().empty());
    EXPECT_EQ(m_pMatch->GetActiveActors().size(), 0u);
    EXPECT_EQ(m_pMatch->GetCharactersInScene(), 0);
}

// Ids and list places are separate: adding a hero gives it a place, and RegisterCharacterId gives
// it an id. The heroes at places 0 and 1 are therefore found under 7 and 9.
TEST_F(MatchLists, LookupsByIdIndexAndTheLocalHero)
{
    CCharacter* pFirst = Hero();
    CCharacter* pSecond = Hero();
    ASSERT_TRUE(pFirst && pSecond);
    InStep(
        [&]
        {
            m_pMatch->AddHero(pFirst, m_spScene, false);
            m_pMatch->AddHero(pSecond, m_spScene, false);
        });
    m_pMatch->RegisterCharacterId(7, pFirst);
    m_pMatch->RegisterCharacterId(9, pSecond);
    EXPECT_EQ(m_pMatch->FindCharacterById(9), pSecond);
    EXPECT_EQ(m_pMatch->FindCharacterById(8), nullptr);
    EXPECT_EQ(m_pMatch->GetHeroIdOfPlayer(pFirst), 7);
    CCharacter* pStranger = Hero();
    // An unknown hero yields 0, which the replay case below uses as a real player id. The log line
    // is what tells the two apart.
    EXPECT_EQ(m_pMatch->GetHeroIdOfPlayer(pStranger), 0);
    EXPECT_EQ(m_game.CountInLog("Couldn't find the hero"), 1);

    EXPECT_EQ(m_pMatch->GetLocalHero(), nullptr) << "no local player index";
    m_pMatch->SetLocalHeroIndex(1);
    EXPECT_EQ(m_pMatch->GetLocalHero(), pSecond);
    EXPECT_TRUE(m_game.LogHas("FIRSTHERO=Thief playerId=0 iIndex=1"));
    // With two heroes the valid indexes are 0 and 1, so 2 is the first one past the end.
    m_pMatch->SetLocalHeroIndex(2);
    EXPECT_EQ(m_pMatch->GetLocalHero(), pSecond) << "an index past the heroes changes nothing";
    ReleaseCharacter(pSecond);
    EXPECT_EQ(m_pMatch->FindCharacterById(9), nullptr) << "a released character leaves every list";
    EXPECT_EQ(m_pMatch->GetHeroes().size(), 1u);
}

// A direct launch views its first hero, until a replay's player line picks
// another by its index: that one stays viewed when the cache is recomputed.
TEST_F(MatchLists, ADirectLaunchViewsTheHeroAReplayLinePicked)
{
    CCharacter* pFirst = Hero();
    CCharacter* pSecond = Hero();
    ASSERT_TRUE(pFirst && pSecond);
    InStep(
        [&]
        {
            m_pMatch->AddHero(pFirst, m_spScene, false);
            m_pMatch->AddHero(pSecond, m_spScene, false);
        });
    m_pMatch->SetMatchKind(Thalk::CActorMatch::MATCH_DIRECT);
    // Index 1 would name pSecond. Getting pFirst below shows that in a direct match the kind
    // outweighs this index.
    m_pMatch->SetLocalPlayerIndex(1);
    EXPECT_EQ(m_pMatch->GetLocalHero(), pFirst) << "a direct launch plays its first hero";
    EXPECT_TRUE(m_game.LogHas("NetManager -> From Editor"));
    m_pMatch->SetLocalHeroIndex(1);
    EXPECT_EQ(m_pMatch->GetLocalHero(), pSecond);
    EXPECT_EQ(m_pMatch->FindLocalHero(), pSecond) << "the picked hero, not the first one";
    m_pMatch->SetLocalHeroIndex(0);
    EXPECT_EQ(m_pMatch->GetLocalHero(), pFirst);
}

// A replay's player line names its player by id: his hero is viewed, where
// the heroes' list order is not the players' (the panel lists team 1 first).
TEST_F(MatchLists, AReplayLineViewsTheHeroOfItsPlayerId)
{
    CCharacter* apHeroes[] = {Hero(), Hero(), Hero()};
    // Places 0, 1 and 2 hold players 4, 0 and 2. Player 2 also sits at place 2, so it is the call
    // with 0 that tells an id from an index: it must give place 1, where index 0 would give player
    // 4's hero.
    const std::int32_t aiPlayers[] = {4, 0, 2};
    for (CCharacter* pHero : apHeroes)
        ASSERT_NE(pHero, nullptr);
    InStep(
        [&]
        {
            for (std::size_t i = 0; i < 3; ++i)
            {
                m_pMatch->AddHero(apHeroes[i], m_spScene, false);
                m_pMatch->RegisterCharacterId(aiPlayers[i], apHeroes[i]);
            }
        });
    m_pMatch->SetMatchKind(Thalk::CActorMatch::MATCH_DIRECT);
    m_pMatch->SetLocalPlayerIndex(0);
    EXPECT_EQ(m_pMatch->GetLocalHero(), apHeroes[0]);
    EXPECT_TRUE(m_pMatch->ViewPlayerHero(2));
    EXPECT_EQ(m_pMatch->GetLocalHero(), apHeroes[2]) << "player 2's hero, the third of the list";
    EXPECT_TRUE(m_pMatch->ViewPlayerHero(0));
    EXPECT_EQ(m_pMatch->GetLocalHero(), apHeroes[1]);
    // 1 is a valid place in the list but nobody's id, so a lookup by index would wrongly succeed
    // here.
    EXPECT_FALSE(m_pMatch->ViewPlayerHero(1)) << "no hero of player 1";
    EXPECT_EQ(m_pMatch->GetLocalHero(), apHeroes[1]) << "the view is unchanged";
}

// A threshold belongs to the level it opens: 1999 is still level 1 and 2000 is level 2. Below 0
// the level is 0, and above the last threshold it stays at the maximum of 6.
TEST_F(MatchLists, ExperienceThresholds)
{
    EXPECT_EQ(m_pMatch->GetMaxLevel(), 6);
    const std::pair<float, int> akLevels[] = {{-1.0f, 0}, {0.0f, 1}, {1999.0f, 1}, {2000.0f, 2}, {25000.0f, 6}};
    for (const auto& [fXp, iLevel] : akLevels)
        EXPECT_EQ(m_pMatch->GetLevelForXP(fXp), iLevel) << fXp;
    float fNext = -1.0f, fPrevious = -1.0f;
    m_pMatch->GetLevelBounds(3000.0f, fNext, fPrevious);
    EXPECT_EQ(fNext, 5000.0f);
    EXPECT_EQ(fPrevious, 2000.0f);
    // Nothing is written at the last threshold, so the 5000 read below is left over from the call
    // with 3000. A caller has to give both variables a value beforehand.
    m_pMatch->GetLevelBounds(20000.0f, fNext, fPrevious);
    EXPECT_EQ(fNext, 5000.0f) << "at the last threshold both stay";
    EXPECT_EQ(m_pMatch->GetThreshold(5), 20000.0f);
    // Six levels use the indexes 0 to 5; the first index past them gives 0.
    EXPECT_EQ(m_pMatch->GetThreshold(6), 0.0f);
}

// Positions are cut to tenths: 3.46 becomes 3.4, where rounding would give 3.5, and -0.27 becomes
// -0.2, where rounding down would give -0.3. Flag 1 is tried first, while the position still has
// digits to lose.
TEST_F(MatchLists, PositionsAreQuantisedTowardZeroOnlyForFlagZero)
{
    CCharacter* pHero = Hero(NiPoint3(-0.27f, 3.46f, 0.0f));
    ASSERT_NE(pHero, nullptr);
    InStep([&] { m_pMatch->AddHero(pHero, m_spScene, false); });
    m_pMatch->QuantizeCharacterPositions(1);
    EXPECT_EQ(pHero->GetPosition(), NiPoint3(-0.27f, 3.46f, 0.0f));
    m_pMatch->QuantizeCharacterPositions(0);
    EXPECT_FLOAT_EQ(pHero->GetPosition().x, -0.2f);
    EXPECT_FLOAT_EQ(pHero->GetPosition().y, 3.4f);
}

// Death alone does not move the view; the removal from the scene does. The view then goes to
// living heroes of the same team, in list order.
TEST_F(MatchLists, ADeadLocalHeroViewsItsLivingTeamMatesOnceHidden)
{
    CCharacter* pLocal = Hero(NiPoint3(), 1);
    // Added right after the local hero, so that simply taking the next hero of the list would pick
    // the enemy.
    CCharacter* pEnemy = Hero(NiPoint3(), 2);
    CCharacter* pMateA = Hero(NiPoint3(), 1);
    CCharacter* pMateB = Hero(NiPoint3(), 1);
    ASSERT_TRUE(pLocal && pEnemy && pMateA && pMateB);
    InStep(
        [&]
        {
            for (CCharacter* p : {pLocal, pEnemy, pMateA, pMateB})
                m_pMatch->AddHero(p, m_spScene, false);
        });
    m_pMatch->SetLocalHeroIndex(0);
    EXPECT_EQ(m_pMatch->GetViewedCharacter(), pLocal);
    pLocal->SetLife(0.0f);
    EXPECT_EQ(m_pMatch->GetViewedCharacter(), pLocal) << "still shown";
    bool bDetached = false;
    InStep([&] { m_pMatch->RemoveCharacter(pLocal, false, &bDetached, false); });
    EXPECT_EQ(m_pMatch->GetViewedCharacter(), pMateA);
    // The candidates are pMateA and pMateB in that order, so -1 from the first wraps to the last,
    // and 1 from the last wraps back to the first.
    EXPECT_EQ(m_pMatch->CycleSpectatedTeammate(-1), -1);
    EXPECT_EQ(m_pMatch->GetViewedCharacter(), pMateB) << "the last living team-mate";
    EXPECT_EQ(m_pMatch->CycleSpectatedTeammate(1), 1);
    EXPECT_EQ(m_pMatch->GetViewedCharacter(), pMateA);
}

// The match's own step: nothing before the start, the preparation countdown,
// the match time and the display time that follows it frame by frame.
TEST_F(MatchLists, TheStepRunsTheClockAndThePreparationOnlyOnceStarted)
{
    m_pMatch->SetStarted(false);
    // With nothing left to count down, the preparation would end at once if the match stepped
    // before its start.
    m_pMatch->SetPreparationTimeLeft(0.0f);
    Step();
    EXPECT_EQ(m_pMatch->GetMatchTime(), 0.0f);
    EXPECT_EQ(m_pMatch->GetStepCount(), 0u);
    EXPECT_EQ(m_pMatch->GetPreparationTimeLeft(), 0.0f);

    m_pMatch->SetStarted(true);
    Step();
    EXPECT_EQ(m_pMatch->GetStepCount(), 1u);
    EXPECT_EQ(m_pMatch->GetPreparationEnds(), 1) << "a briefing of 0 ends in the first step";
    EXPECT_EQ(m_game.CountInLog("TIME_TO_GO"), 1);
    // The end of the preparation must be counted once, not again in each step that finds no time
    // left.
    Step(3);
    EXPECT_EQ(m_pMatch->GetPreparationEnds(), 1);

    const float fBefore = m_pMatch->GetMatchTime();
    // The step takes milliseconds while the match time is in seconds: 1000 adds 1.0.
    InStep([&] { m_pMatch->Step(1000); });
    EXPECT_FLOAT_EQ(m_pMatch->GetMatchTime() - fBefore, 1.0f);
    // The first frame catches up with the step before; then 0.049 a frame at most.
    m_pMatch->Update(1000);
    EXPECT_EQ(m_pMatch->GetDisplayTime(), fBefore);
    // The display has 1.0 to make up at 0.049 a frame at most, which takes at least 21 frames; 40
    // leave room for 1.96. The 1e-6 below only absorbs float rounding.
    for (int i = 0; i < 40; ++i)
    {
        const float fDisplay = m_pMatch->GetDisplayTime();
        m_pMatch->Update(1000);
        EXPECT_LE(m_pMatch->GetDisplayTime() - fDisplay, 0.049f + 1e-6f);
        EXPECT_GE(m_pMatch->GetDisplayTime(), m_pMatch->GetPreviousStepTime());
    }
    EXPECT_GE(m_pMatch->GetDisplayTime(), m_pMatch->GetMatchTime());
}

// Ten seconds are 200 steps of 50 ms: after 199 steps, 9.95 seconds, the round is over but the
// match is not ended, and the next step ends it and clears the round-over state.
TEST_F(MatchLists, TheMatchEndsTenSecondsAfterItsDecidingRound)
{
    InStep([&] { m_pMatch->EndRound(1); });
    Step(199);
    EXPECT_FALSE(m_pMatch->IsEnded());
    EXPECT_TRUE(m_pMatch->IsRoundOver());
    Step();
    EXPECT_TRUE(m_pMatch->IsEnded());
    EXPECT_FALSE(m_pMatch->IsRoundOver());
    const std::uint32_t uiSteps = m_pMatch->GetStepCount();
    Step();
    EXPECT_EQ(m_pMatch->GetStepCount(), uiSteps) << "an ended match does not step";
}

TEST_F(MatchLists, TheInitRecordReadsThePickingRadii)
{
    EXPECT_EQ(m_pMatch->GetClassicPickingRadius(), 0.85f);
    EXPECT_EQ(m_pMatch->GetMediumPickingRadius(), 1.1f);
    EXPECT_EQ(m_pMatch->GetBigPickingRadius(), 1.4f);
    auto pNode = std::make_unique<Sdk::CDataTree>("Match");
    // Only the medium radius is given. The other two each log a missing entry and fall back to
    // 0.85, the big one included, although the match above has 1.4 for it.
    GameActorsTest::AddNode(*pNode, "MediumSizePicking")->m_Value.SetFromString("1.25");
    const Thalk::CActorMatchInit kInit(pNode.get());
    EXPECT_EQ(kInit.m_fClassicSizePicking, 0.85f);
    EXPECT_EQ(kInit.m_fMediumSizePicking, 1.25f);
    EXPECT_EQ(kInit.m_fBigSizePicking, 0.85f);
    EXPECT_EQ(m_game.CountInLog("Missing <ClassicSizePicking> in match.xml"), 1);
    EXPECT_EQ(m_game.CountInLog("Missing <BigSizePicking> in match.xml"), 1);

    // The running instance needs the match's own record.
    ReleaseMatch();
    const Thalk::CActorSettingsInit kPlain;
    m_game.SetStepping(true);
    // A plain settings record in place of a CActorMatchInit must make the creation return null.
    EXPECT_EQ(m_game.CreateActor<Thalk::CActorMatchRT>(&kPlain, m_pRoot), nullptr);
    m_game.SetStepping(false);
}
} // namespace
