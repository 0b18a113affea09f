/*
 * Drives monsters through match steps and checks what they think, target, cast, give at death and
 * how they are built. A test puts monsters and heroes on a cell grid, runs whole steps or calls
 * the AI directly inside InStep, then reads back commands, modes, timers and life. Draws and blows
 * are also counted in the log, from a Mark taken before the action. To start a chase by hand the
 * command is set first, then the wished mode, and StepAI then makes that mode current. The FX
 * manager, the monster templates and the group manager are single shared instances, so what a test
 * loads into the templates is destroyed again afterwards.
 */
#include "MonsterFixture.h"
#include "ThrowableDouble.h"

#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using CharacterTest::CCountingMonster;
using CharacterTest::PROJECT;
using Thalk::CHero;
using Thalk::CMonster;
using Thalk::CMonsterBoss;
using Thalk::COMMAND_ATTACKING;
using Thalk::COMMAND_USING_FX;
using Thalk::MONSTER_MODE_AGGRO;
using Thalk::MONSTER_MODE_GO_BACK;
using Thalk::MONSTER_MODE_NORMAL;

class MonsterAi : public CharacterTest::CMonsterFixture
{
};

// The AI thinks at its first tick after the preparation, then whenever
// (counter + id) is a multiple of 4.
struct CTickCase
{
    const char* m_szName;
    std::int32_t m_iId;
    // The counter values at which the monster thinks, not step numbers: the first step runs with
    // the counter at 0.
    std::vector<std::uint32_t> m_vuiThoughts;
};

class MonsterAiTicks : public MonsterAi, public ::testing::WithParamInterface<CTickCase>
{
};

TEST_P(MonsterAiTicks, ThinksAtItsFirstTickThenOneStepInFourStaggeredById)
{
    const CTickCase& kCase = GetParam();
    CCountingMonster* pMonster = AddMonster<CCountingMonster>("Gunter_Melee", Cell(4, 4), kCase.m_iId);
    ASSERT_NE(pMonster, nullptr);
    ASSERT_EQ(pMonster->GetInstanceId(), kCase.m_iId);
    // Eleven steps run the counter through 0 to 10, which covers at least two full intervals of 4
    // for whichever id.
    Step(11);
    EXPECT_EQ(pMonster->m_vuiThoughts, kCase.m_vuiThoughts);
    EXPECT_EQ(pMonster->GetAiTicks(), 11u);
}

// With id 2 the counter 0 thinks because it is the first tick, then 2, 6 and 10 because 2+2, 6+2
// and 10+2 are multiples of 4. With id 5 the values are 0, 3 (3+5=8) and 7 (7+5=12); the next
// would be 11, one past the last step. Id 0 shows that the first tick and the regular one at 0
// count once.
INSTANTIATE_TEST_SUITE_P(Cases, MonsterAiTicks,
                         ::testing::Values(CTickCase{"Id0", 0, {0, 4, 8}}, CTickCase{"Id2", 2, {0, 2, 6, 10}},
                                           CTickCase{"Id3", 3, {0, 1, 5, 9}}, CTickCase{"Id5", 5, {0, 3, 7}}),
                         [](const auto& kInfo) { return std::string(kInfo.param.m_szName); });

// During the preparation no monster thinks, not even with a hero beside it,
// and its counter stays; a hero's blow still draws it.
TEST_F(MonsterAi, DuringThePreparationNoMonsterThinksButDamageDrawsIt)
{
    // The preparation must outlast the 8 steps below: at 50 ms a step they use 0.4 s of these 5 s.
    // Eight steps also span two thinking intervals, so a monster that did think would be noticed.
    m_pMatch->SetPreparationTimeLeft(5.0f);
    CCountingMonster* pMonster = AddMonster<CCountingMonster>("Gunter_Melee", Cell(10, 10));
    CHero* pHero = Hero(Cell(12, 10), 0);
    ASSERT_TRUE(pMonster && pHero);
    Step(8);
    EXPECT_TRUE(pMonster->m_vuiThoughts.empty());
    EXPECT_EQ(pMonster->GetAiTicks(), 0u);
    EXPECT_EQ(pMonster->GetWishedMode(), MONSTER_MODE_NORMAL);
    // No AI step follows the blow, so the wished mode and the attack command checked next are set
    // by TakeDamage itself, with the hero passed here as the target.
    InStep([&] { pMonster->TakeDamage(5.0f, Thalk::DAMAGE_PHYSIC, Thalk::HIT_NORMAL, pHero, nullptr, false, false); });
    EXPECT_EQ(pMonster->GetWishedMode(), MONSTER_MODE_AGGRO);
    EXPECT_EQ(pMonster->GetCurrentCommand().m_iKind, COMMAND_ATTACKING);
    EXPECT_EQ(pMonster->GetCurrentCommand().m_kTarget.Get(), pHero);
}

// A hero at exactly ZA is a candidate; of two at the same distance the later
// one in the hero list is taken; an invisible or dead one never.
TEST_F(MonsterAi, SearchTakesTheNearestHeroWithinTheAggroRadiusTheLaterOfTwoAtTheSameDistance)
{
    CMonster* pMonster = AddMonster<CMonster>("Gunter_Melee", Cell(30, 12));
    ASSERT_NE(pMonster, nullptr);
    const float fZA = pMonster->GetZA();
    ASSERT_GT(fZA, 2.0f);
    const NiPoint3 kAt = pMonster->GetPosition();
    // The first two heroes stand exactly ZA away on opposite sides, so distance cannot separate
    // them and only their order in the list decides. The third is half a unit outside the radius,
    // and being last in the list does not help it.
    CHero* pFirst = Hero(NiPoint3(kAt.x - fZA, kAt.y, 0.0f), 0);
    CHero* pSecond = Hero(NiPoint3(kAt.x + fZA, kAt.y, 0.0f), 1);
    CHero* pFar = Hero(NiPoint3(kAt.x, kAt.y + fZA + 0.5f, 0.0f), 2);
    ASSERT_TRUE(pFirst && pSecond && pFar);
    InStep([&] { pMonster->StepAI(static_cast<float>(STEP_MS)); });
    EXPECT_EQ(pMonster->GetCurrentCommand().m_kTarget.Get(), pSecond);
    EXPECT_EQ(pMonster->GetWishedMode(), MONSTER_MODE_AGGRO);
}

// Weights 2 and 3: the draws 0 to 2 pick the first (one chance more than its
// weight), 3 to 5 the second; an entry of weight 0 without name is left out.
TEST_F(MonsterAi, CompetencesArePickedByWeightTheFirstWithOneChanceMore)
{
    CMonster* pMonster = AddMonster<CMonster>("Gunter_Wizard", Cell(10, 10));
    ASSERT_NE(pMonster, nullptr);
    ASSERT_EQ(pMonster->GetCompetences().size(), 2u);
    EXPECT_EQ(pMonster->GetTotalProbability(), 5);
    const char* const aszExpected[] = {"FrostBolt", "FrostBolt", "FrostBolt", "Hex", "Hex", "Hex"};
    // The draw includes both ends, so a total of 5 gives six possible values. Measured against the
    // running sums 2 and 5, the draws 0, 1 and 2 stay within the first sum and 3, 4 and 5 within
    // the second, which is where the first entry gets its extra chance.
    for (std::int32_t iDraw = 0; iDraw <= 5; ++iDraw)
    {
        const CMonster::CCompetence* pPicked = pMonster->PickCompetence(iDraw);
        ASSERT_NE(pPicked, nullptr);
        EXPECT_EQ(pPicked->m_strFx, aszExpected[iDraw]) << "draw " << iDraw;
    }
    // The attack FX are kept apart from the weighted competences: this name is in neither of the
    // two entries picked above and adds nothing to the total.
    EXPECT_EQ(pMonster->GetAttackFxNames(), std::vector<std::string>{"MonsterBolt"});
}

// Loading the competence list: what each file gives.
struct CLoadCase
{
    const char* m_szName;
    // XML put in just before the closing tag of the monster's own data, so the rest of the file
    // stays as shipped.
    const char* m_szList;
    bool m_bLoaded;
    // The sum of the weights kept, which is the upper end of the draw; it is 0 when the load fails
    // on the list.
    std::int32_t m_iTotal;
    std::size_t m_uiCount;
};

class MonsterAiLoad : public MonsterAi, public ::testing::WithParamInterface<CLoadCase>
{
};

TEST_P(MonsterAiLoad, TheCompetenceListLoadsAsItsEntriesSay)
{
    const CLoadCase& kCase = GetParam();
    CMonster* pMonster = AddMonster<CMonster>("Gunter_Melee", Cell(10, 10));
    ASSERT_NE(pMonster, nullptr);
    // The data file lies beside the model under the same name, so the last four characters of the
    // model's path, its extension, are exchanged for .xml.
    std::string strData = ::Test::CTempDir::ReadFile(
        PROJECT + "/" + ModelOf("Gunter_Melee").replace(ModelOf("Gunter_Melee").size() - 4, 4, ".xml"));
    // Replacing zero characters is an insertion. The closing tag has to be in the file, since find
    // would otherwise give npos and replace would throw.
    strData.replace(strData.find("</Character>"), 0, kCase.m_szList);
    const ::Test::CTempDir kDir;
    EXPECT_EQ(pMonster->LoadAttributeFile(kDir.WriteFile("Data.xml", strData).string()), kCase.m_bLoaded);
    EXPECT_EQ(pMonster->GetTotalProbability(), kCase.m_iTotal);
    EXPECT_EQ(pMonster->GetCompetences().size(), kCase.m_uiCount);
}

// A nameless entry is skipped at weight 0 but fails the whole load at weight 3. A negative weight
// drops its entry before the sum, so -3 and 2 give 2 and not -1. Two weights of 2000000000 would
// sum to 4000000000, beyond a signed 32-bit integer, so the total stops at 2147483647 while both
// entries are kept. Missing timers or an unknown attack FX do not fail the load.
INSTANTIATE_TEST_SUITE_P(
    Cases, MonsterAiLoad,
    ::testing::Values(
        CLoadCase{"NoList", "", true, 0, 0},
        CLoadCase{"WeightZeroWithoutName",
                  "<CompetenceList><TimerMin>1</TimerMin><TimerMax>2</TimerMax><Competence><Probability>0</Probability>"
                  "</Competence><Competence><Probability>4</Probability><Name>Hex</Name></Competence></CompetenceList>",
                  true, 4, 1},
        CLoadCase{"WeightWithoutName",
                  "<CompetenceList><TimerMin>1</TimerMin><TimerMax>2</TimerMax><Competence><Probability>3</Probability>"
                  "</Competence></CompetenceList>",
                  false, 0, 0},
        CLoadCase{"MissingTimersStillLoad",
                  "<CompetenceList><Competence><Probability>2</Probability><Name>Hex</Name></Competence>"
                  "</CompetenceList>",
                  true, 2, 1},
        CLoadCase{"UnknownAttackFxIsLeftOut", "<AttackFX>NoSuchFx</AttackFX>", true, 0, 0},
        CLoadCase{
            "NegativeWeightIsLeftOut",
            "<CompetenceList><TimerMin>1</TimerMin><TimerMax>2</TimerMax><Competence><Probability>-3</Probability>"
            "<Name>Hex</Name></Competence><Competence><Probability>2</Probability><Name>Hex</Name></Competence>"
            "</CompetenceList>",
            true, 2, 1},
        CLoadCase{"HugeWeightsKeepTheTotalInRange",
                  "<CompetenceList><TimerMin>1</TimerMin><TimerMax>2</TimerMax><Competence><Probability>2000000000"
                  "</Probability><Name>Hex</Name></Competence><Competence><Probability>2000000000</Probability>"
                  "<Name>FrostBolt</Name></Competence></CompetenceList>",
                  true, 2147483647, 2}),
    [](const auto& kInfo) { return std::string(kInfo.param.m_szName); });

// Weights that sum to 0 draw nothing: the monster keeps to its melee blows.
TEST_F(MonsterAi, WeightsSummingToZeroDrawNothingAndTheMonsterHitsInMelee)
{
    CMonster* pMonster = AddMonster<CMonster>("Gunter_Melee", Cell(10, 10));
    CHero* pHero = Hero(Cell(12, 10), 0);
    ASSERT_TRUE(pMonster && pHero);
    const std::size_t uiMark = Mark();
    // This melee monster has no competence list, so its total is 0. The launch has to return
    // before drawing, which the missing log line proves; the return value alone would not show it.
    EXPECT_FALSE(pMonster->LaunchSpellMonster(pHero));
    EXPECT_EQ(LinesSince(uiMark, "GetRandSync (CMonster::LaunchSpellMonster)"), 0);
    InStep(
        [&]
        {
            pMonster->SetCurrentCommand(Thalk::CCommandInfos(COMMAND_ATTACKING, pHero));
            pMonster->SetWishedMode(MONSTER_MODE_AGGRO);
            pMonster->StepAI(static_cast<float>(STEP_MS));
            // Repeated aggro ticks give a competence timer the chance to run out; the command must
            // still be the attack afterwards, with no FX command logged since the mark.
            for (int i = 0; i < 10; ++i)
                pMonster->StepAI_Aggro(static_cast<float>(STEP_MS));
        });
    EXPECT_EQ(pMonster->GetCurrentCommand().m_iKind, COMMAND_ATTACKING);
    EXPECT_EQ(LinesSince(uiMark, "SetCurrentCommand (CMonster::LaunchFXMonster)"), 0);
}

// The caster's competence timer runs out: one weighted draw, logged, and a
// use-FX command of the drawn competence on its target.
TEST_F(MonsterAi, TheCasterCastsACompetenceDrawnByWeightWhenItsTimerRunsOut)
{
    CMonster* pMonster = AddMonster<CMonster>("Gunter_Wizard", Cell(10, 10));
    CHero* pHero = Hero(Cell(14, 10), 0);
    ASSERT_TRUE(pMonster && pHero);
    const std::size_t uiMark = Mark();
    InStep(
        [&]
        {
            pMonster->SetCurrentCommand(Thalk::CCommandInfos(COMMAND_ATTACKING, pHero));
            pMonster->SetWishedMode(MONSTER_MODE_AGGRO);
            // This step enters Aggro, and entering it loads both spell timers with one draw each.
            // Nothing has been cast yet, so the two reload lines below come from the entry alone.
            pMonster->StepAI(static_cast<float>(STEP_MS));
        });
    EXPECT_EQ(LinesSince(uiMark, "GetRandSync (CMonster::ReloadSpellTimers)"), 2) << "special, then competence";
    // Drawn in TimerMin..TimerMax (2..4), then the tick's 0.2 s off.
    const float fTimer = pMonster->GetCompetenceTimer();
    EXPECT_GE(fTimer, 1.8f);
    EXPECT_LE(fTimer, 4.0f);
    // The longest timer left is 4.0 - 0.2 = 3.8 s, about 20 ticks of 0.2 s, so the limit of 40
    // only ends the loop when no cast comes at all.
    int iTicks = 0;
    while (pMonster->GetCurrentCommand().m_iKind != COMMAND_USING_FX && iTicks < 40)
    {
        AggroTick(*pMonster);
        ++iTicks;
    }
    // The loop also ends at its limit, so the command is checked before its FX is read further
    // down.
    ASSERT_EQ(pMonster->GetCurrentCommand().m_iKind, COMMAND_USING_FX);
    // Each tick takes 4 steps of 50 ms off the timer.
    EXPECT_EQ(iTicks, static_cast<int>(std::floor(fTimer / 0.2f)) + 1);
    // Max is the total weight itself and not one less, which fits the six draws that
    // PickCompetence accepts.
    EXPECT_EQ(LinesSince(uiMark, "GetRandSync (CMonster::LaunchSpellMonster) - Min : 0 Max : 5"), 1);
    EXPECT_EQ(LinesSince(uiMark, "GetRandSync (CMonster::ReloadSpellTimers)"), 3) << "the cast reloads its timer";
    const std::string strFx = pMonster->GetCurrentCommand().m_pFx->GetName();
    EXPECT_TRUE(strFx == "FrostBolt" || strFx == "Hex") << strFx;
    EXPECT_EQ(pMonster->GetCurrentCommand().m_kTarget.Get(), pHero);
    EXPECT_FLOAT_EQ(pMonster->GetLeashTimer(), CMonster::LEASH_TIME);
}

// The leash: each tick beyond ZM takes 0.2 s off the 5 s; below 0 the monster
// turns home. Within ZM the timer stays; a cast sets it back to 5 s.
struct CLeashCase
{
    const char* m_szName;
    // How far from home the monster is put once it is in Aggro, to be compared with its ZM of 10.
    float m_fDistance;
    // The tick before which the monster casts; 0 means no cast, as the ticks count from 1.
    int m_iCastAtTick;
    // The tick at which the monster turns home; 0 means that it does not within the 60 ticks run.
    int m_iGoBackTick;
};

class MonsterAiLeash : public MonsterAi, public ::testing::WithParamInterface<CLeashCase>
{
};

TEST_P(MonsterAiLeash, TheMonsterGivesUpOnceItsLeashTimerRunsOutBeyondZM)
{
    const CLeashCase& kCase = GetParam();
    CMonster* pMonster = AddMonster<CMonster>("Gunter_Melee", Cell(4, 12));
    // A cell is half a unit wide, so the hero is 26 units off along x. Even when put 12 units from
    // home, the monster is still 14 units short of it.
    CHero* pHero = Hero(Cell(56, 2), 0);
    ASSERT_TRUE(pMonster && pHero);
    ASSERT_FLOAT_EQ(pMonster->GetZM(), 10.0f);
    const NiPoint3 kHome = pMonster->GetHome();
    InStep(
        [&]
        {
            pMonster->SetCurrentCommand(Thalk::CCommandInfos(COMMAND_ATTACKING, pHero));
            pMonster->SetWishedMode(MONSTER_MODE_AGGRO);
            pMonster->StepAI(static_cast<float>(STEP_MS));
        });
    // The move comes after the step that enters Aggro. Entering it can take the current position
    // as the new home, as the patrol test below shows, and the distance would then be measured
    // from the wrong place.
    pMonster->PlaceAt(kHome.x + kCase.m_fDistance, kHome.y);
    int iGoBack = 0;
    for (int iTick = 1; iTick <= 60 && iGoBack == 0; ++iTick)
    {
        // The cast runs ahead of the same tick's aggro step, so that tick already counts against
        // the refilled timer.
        if (iTick == kCase.m_iCastAtTick)
            InStep([&] { pMonster->LaunchSpell(pHero); });
        AggroTick(*pMonster);
        if (pMonster->GetWishedMode() == MONSTER_MODE_GO_BACK)
            iGoBack = iTick;
    }
    EXPECT_EQ(iGoBack, kCase.m_iGoBackTick);
    if (iGoBack != 0)
    {
        // Giving up also drops the attack command, so the monster does not keep its old target on
        // the way home.
        EXPECT_EQ(pMonster->GetCurrentCommand().m_iKind, Thalk::COMMAND_UNKNOWN);
    }
}

// At 0.2 s a tick, 25 ticks bring the 5 s to 0, which is not yet below it, so the 26th turns the
// monster home. With a cast at tick 10 the timer is full again and tick 10 is the first of 26 new
// ones: 9 + 26 = 35. At 8 units, inside ZM, nothing is taken off and the answer stays 0.
INSTANTIATE_TEST_SUITE_P(Cases, MonsterAiLeash,
                         ::testing::Values(CLeashCase{"DraggedTwelveUnits", 12.0f, 0, 26},
                                           CLeashCase{"WithinTheLeash", 8.0f, 0, 0},
                                           CLeashCase{"ACastInBetween", 12.0f, 10, 35}),
                         [](const auto& kInfo) { return std::string(kInfo.param.m_szName); });

// Walking home: the go-to command at travel speed 5 without sight limit,
// and Normal again within 1.5 of home.
TEST_F(MonsterAi, AMonsterGoingBackWalksHomeAndIsNormalThere)
{
    CMonster* pMonster = AddMonster<CMonster>("Gunter_Melee", Cell(4, 12));
    ASSERT_NE(pMonster, nullptr);
    const NiPoint3 kHome = pMonster->GetHome();
    // Six units is well outside the 1.5 that count as home, so the monster has a real way to walk
    // before it can turn Normal.
    pMonster->PlaceAt(kHome.x + 6.0f, kHome.y);
    pMonster->SetWishedMode(MONSTER_MODE_GO_BACK);
    InStep([&] { pMonster->StepAI(static_cast<float>(STEP_MS)); });
    EXPECT_EQ(pMonster->GetCurrentMode(), MONSTER_MODE_GO_BACK);
    EXPECT_EQ(pMonster->GetCurrentCommand().m_iKind, Thalk::COMMAND_MOVING);
    EXPECT_FLOAT_EQ(pMonster->GetTravelSpeed(), CMonster::GO_BACK_SPEED);
    // A negative sight limit stands for none, so the way home is not cut short by how far the
    // monster sees.
    EXPECT_LT(pMonster->GetLimitSight(), 0.0f);
    // The loop stops at the first step in which the mode is Normal again, so the distance checked
    // below is the one at which home was accepted; the limit of 200 ends it if that never happens.
    for (int i = 0; i < 200 && pMonster->GetCurrentMode() != MONSTER_MODE_NORMAL; ++i)
        WalkStep(*pMonster);
    EXPECT_EQ(pMonster->GetCurrentMode(), MONSTER_MODE_NORMAL);
    EXPECT_LT(pMonster->DistanceFromHome(), CMonster::HOME_REACHED + 0.5f);
}

// A hero walking into the aggro radius is chased and hit: the blow lands once
// per clip, at half of it.
TEST_F(MonsterAi, AMonsterAggroesAHeroInItsRadiusChasesAndHitsIt)
{
    CMonster* pMonster = AddMonster<CMonster>("Gunter_Melee", Cell(20, 12));
    ASSERT_NE(pMonster, nullptr);
    const std::size_t uiMark = Mark();
    CHero* pHero = Hero(Cell(28, 12), 0);
    ASSERT_NE(pHero, nullptr);
    const float fLife = pHero->GetLife();
    // Four steps contain a thought whatever the monster's id. The search must log its command
    // exactly once, since a monster already in Aggro no longer searches as a Normal one does.
    Step(4);
    EXPECT_EQ(LinesSince(uiMark, "SetCurrentCommand (CMonster::StepAI_Normal_SearchTarget)"), 1);
    EXPECT_EQ(pMonster->GetCurrentMode(), MONSTER_MODE_AGGRO);
    EXPECT_EQ(pMonster->GetCurrentCommand().m_kTarget.Get(), pHero);
    for (int i = 0; i < 120; ++i)
        WalkStep(*pMonster);
    // Half a unit is allowed beyond the action range. A hero that is hit but not approached would
    // fail here, and one approached but not hit would fail on the two blows asked for next.
    EXPECT_LT(std::hypot(pMonster->GetPosition().x - pHero->GetPosition().x,
                         pMonster->GetPosition().y - pHero->GetPosition().y),
              pMonster->GetActionRange() + 0.5f);
    EXPECT_GE(LinesSince(uiMark, "GiveDamage (CMonster-AttackHero)"), 2);
    EXPECT_LT(pHero->GetLife(), fLife);
    EXPECT_EQ(pMonster->GetScaledStat(), 1000);
}

// XP at death: every living hero within ZXP (inclusive) gets the whole XP.
TEST_F(MonsterAi, ADyingMonsterGivesItsWholeXPToEveryLivingHeroWithinZXP)
{
    CMonster* pMonster = AddMonster<CMonster>("Gunter_Melee", Cell(30, 12));
    ASSERT_NE(pMonster, nullptr);
    const float fZXP = pMonster->GetZXP();
    const NiPoint3 kAt = pMonster->GetPosition();
    struct CPlace
    {
        float m_fDistance;
        bool m_bDead;
        bool m_bShares;
    };
    // One hero is well inside, one exactly at ZXP to show that the limit counts as inside, one
    // half a unit beyond it, and one near enough but dead.
    const CPlace akPlaces[] = {
        {1.0f, false, true}, {fZXP, false, true}, {fZXP + 0.5f, false, false}, {2.0f, true, false}};
    std::vector<CHero*> vpHeroes;
    for (std::size_t i = 0; i < std::size(akPlaces); ++i)
    {
        CHero* pHero = Hero(NiPoint3(kAt.x - akPlaces[i].m_fDistance, kAt.y, 0.0f), static_cast<int32_t>(i));
        ASSERT_NE(pHero, nullptr);
        // The hero has to be dead before the monster dies, because the XP is handed out within
        // Die.
        if (akPlaces[i].m_bDead)
            pHero->SetLife(0.0f);
        vpHeroes.push_back(pHero);
    }
    // The first hero is the killer, yet the second, who did nothing, must receive the same full
    // amount: the XP is neither split nor kept for the killer.
    InStep([&] { pMonster->Die(vpHeroes[0]); });
    for (std::size_t i = 0; i < vpHeroes.size(); ++i)
        EXPECT_FLOAT_EQ(vpHeroes[i]->GetExperience(), akPlaces[i].m_bShares ? pMonster->GetXP() : 0.0f) << i;
    EXPECT_EQ(pMonster->GetDeathValue(), 2666);
}

// The boss's love: + LoveBonus for a hero of team 1, - for team 2, nothing
// for another killer, no killer, or a game mode other than 0.
struct CLoveCase
{
    const char* m_szName;
    std::int32_t m_iGameMode;
    int m_iKiller; // 0 none, 1 a hero, 2 a monster
    std::int32_t m_iTeam;
    // Multiplied by the bonus of 25 to give the love expected: 1 gives 25, -1 gives -25 and 0
    // leaves it where it began.
    float m_fSign;
};

class MonsterAiLove : public MonsterAi, public ::testing::WithParamInterface<CLoveCase>
{
};

TEST_P(MonsterAiLove, TheBossMovesTheLoveTowardsItsKillersTeam)
{
    const CLoveCase& kCase = GetParam();
    // The rules are set before the match restarts so that it starts under them. The gauge is
    // registered afterwards, on the restarted match; it begins at 0 and its range of -100 to 100
    // lets a change of 25 either way show in full.
    m_host.m_kMatchRules.m_iGameMode = kCase.m_iGameMode;
    m_host.m_kMatchRules.m_fMaxStockableLove = 100.0f;
    RestartMatch();
    m_pMatch->GetGaugeTable().Register(Thalk::CActorMatch::CHEST_LOVE, -100.0f, 100.0f, 0.0f);
    CMonsterBoss* pBoss = AddMonster<CMonsterBoss>("Dracula", Cell(30, 12));
    ASSERT_NE(pBoss, nullptr);
    EXPECT_EQ(pBoss->GetKind(), Thalk::KIND_BOSS);
    EXPECT_FLOAT_EQ(pBoss->GetLoveBonus(), 25.0f);
    EXPECT_EQ(pBoss->GetSpecialCompetence(), "Roar");
    // Stays null in the case without a killer, which Die has to accept.
    Thalk::CCharacter* pKiller = nullptr;
    if (kCase.m_iKiller == 1)
        pKiller = Hero(Cell(26, 12), 0, kCase.m_iTeam);
    else if (kCase.m_iKiller == 2)
        pKiller = AddMonster<CMonster>("Gunter_Melee", Cell(26, 12));
    InStep([&] { pBoss->Die(pKiller); });
    EXPECT_FLOAT_EQ(m_pMatch->GetLove(), kCase.m_fSign * 25.0f);
    EXPECT_EQ(pBoss->GetDeathValue(), 3500);
}

// The game mode cases use a hero of team 1, who would earn the bonus in mode 0, so the mode alone
// explains the 0. Team 3 shows that a hero of neither side moves nothing, rather than counting as
// an opponent of team 1.
INSTANTIATE_TEST_SUITE_P(Cases, MonsterAiLove,
                         ::testing::Values(CLoveCase{"HeroOfTeam1", 0, 1, 1, 1.0f},
                                           CLoveCase{"HeroOfTeam2", 0, 1, 2, -1.0f},
                                           CLoveCase{"HeroOfAnotherTeam", 0, 1, 3, 0.0f},
                                           CLoveCase{"AMonster", 0, 2, 0, 0.0f}, CLoveCase{"NoKiller", 0, 0, 0, 0.0f},
                                           CLoveCase{"GameMode1", 1, 1, 1, 0.0f},
                                           CLoveCase{"GameMode2", 2, 1, 1, 0.0f}),
                         [](const auto& kInfo) { return std::string(kInfo.param.m_szName); });

// A boss without its special competence does not load.
TEST_F(MonsterAi, ABossWithoutSpecialCompetenceDoesNotLoad)
{
    CMonsterBoss* pBoss = AddMonster<CMonsterBoss>("Dracula", Cell(30, 12));
    ASSERT_NE(pBoss, nullptr);
    const ::Test::CTempDir kDir;
    const std::string strPlain =
        ::Test::CTempDir::ReadFile(PROJECT + "/Data/3d/Monsters/Gunter_Melee/Gunter_Melee.xml");
    // An ordinary monster's data is refused for a boss, although a plain monster loads the same
    // file.
    EXPECT_FALSE(pBoss->LoadAttributeFile(kDir.WriteFile("Boss.xml", strPlain).string()));
    std::string strNoBonus = ::Test::CTempDir::ReadFile(PROJECT + "/Data/3d/Monsters/Dracula/Dracula.xml");
    // Removes just the bonus line, with its indentation and line break, so the special competence
    // is still there and the refusal can only come from the missing bonus. The text must match the
    // file exactly for the erased length to fit.
    strNoBonus.erase(strNoBonus.find("    <LoveBonus>"), std::string("    <LoveBonus>25</LoveBonus>\n").size());
    EXPECT_FALSE(pBoss->LoadAttributeFile(kDir.WriteFile("NoBonus.xml", strNoBonus).string()));
}

// A patrol member in Aggro draws its whole group with its own command; the
// chase starts from where it began.
TEST_F(MonsterAi, APatrolMemberInAggroDrawsItsWholeGroup)
{
    auto* pFirst = AddMonster<Thalk::CMonsterPatrolTank>("BigDaddy", Cell(10, 10));
    auto* pSecond = AddMonster<Thalk::CMonsterPatrolHealer>("GrandMa", Cell(12, 10));
    auto* pOther = AddMonster<Thalk::CMonsterPatrolTank>("BigDaddy", Cell(14, 10));
    CHero* pHero = Hero(Cell(40, 10), 0);
    ASSERT_TRUE(pFirst && pSecond && pOther && pHero);
    pFirst->JoinGroup(7);
    pSecond->JoinGroup(7);
    // The third monster has the class of the first but another group, so it shows that the group
    // decides who is drawn and not the class.
    pOther->JoinGroup(8);
    // Moved off its starting cell before Aggro, so that the home taken on entering it differs from
    // the original one: x of cell 11 instead of 10.
    pFirst->PlaceAt(Cell(11, 11).x, Cell(11, 11).y);
    InStep(
        [&]
        {
            pFirst->SetCurrentCommand(Thalk::CCommandInfos(COMMAND_ATTACKING, pHero));
            pFirst->SetWishedMode(MONSTER_MODE_AGGRO);
            pFirst->StepAI(static_cast<float>(STEP_MS));
        });
    EXPECT_EQ(pSecond->GetWishedMode(), MONSTER_MODE_AGGRO);
    // The command is handed over within the first monster's own step; the second has not run its
    // AI yet, which is why its home below is still its starting cell.
    EXPECT_EQ(pSecond->GetCurrentCommand(), pFirst->GetCurrentCommand());
    EXPECT_EQ(pOther->GetWishedMode(), MONSTER_MODE_NORMAL);
    EXPECT_FLOAT_EQ(pFirst->GetHome().x, Cell(11, 11).x);
    EXPECT_FLOAT_EQ(pSecond->GetHome().x, Cell(12, 10).x) << "its own Enter_Aggro comes at its tick";
}

// The healer's blow is its projectile; the melee monster's a roll of damage.
TEST_F(MonsterAi, TheHealersBlowIsItsProjectileAndTheMeleeMonstersADamageRoll)
{
    auto* pHealer = AddMonster<Thalk::CMonsterPatrolHealer>("GrandMa", Cell(10, 10));
    CMonster* pMelee = AddMonster<CMonster>("Gunter_Melee", Cell(12, 10));
    CHero* pHero = Hero(Cell(11, 12), 0);
    ASSERT_TRUE(pHealer && pMelee && pHero);
    Thalk::FXManager& kFx = Thalk::FXManager::GetInstance();
    // The FX manager is shared and keeps counting, so launches are compared with this starting
    // value instead of with 0.
    const std::size_t uiLaunches = kFx.GetLaunchCount(1);
    const float fLife = pHero->GetLife();
    InStep([&] { pHealer->LaunchSpell(pHero); });
    EXPECT_EQ(kFx.GetLaunchCount(1), uiLaunches + 1);
    EXPECT_EQ(kFx.GetLastLaunch().m_strFx, "Confiotte_Projectil");
    // The launch alone does not hurt the hero; the melee blow further down takes life within the
    // same call and launches nothing.
    EXPECT_FLOAT_EQ(pHero->GetLife(), fLife);
    const std::size_t uiMark = Mark();
    InStep([&] { pMelee->LaunchSpell(pHero); });
    EXPECT_EQ(LinesSince(uiMark, "GetRandSync (CCharacter::GetDamage-1)"), 1);
    EXPECT_LT(pHero->GetLife(), fLife);
    EXPECT_EQ(kFx.GetLaunchCount(1), uiLaunches + 1);
}

// Every name of the class table builds its class of its kind, through the
// templates of the shipped list; a name outside the list or not plain builds nothing.
TEST_F(MonsterAi, TheMatchBuildsEachListedMonsterOfItsClassAndRefusesOtherNames)
{
    // CreateMonsterByName finds its monsters through these templates, so they are loaded before
    // the first creation and destroyed at the end of the test.
    ASSERT_TRUE(Thalk::CMonsterTemplates::GetInstance().Load());
    struct CBuilt
    {
        const char* m_szName;
        std::int32_t m_iKind;
        const Sdk::CClassDesc* m_pClass;
    };
    // Kind and class are both compared because a kind can be shared: BigDaddy and GrandMa are both
    // patrols but of different classes.
    const CBuilt akBuilt[] = {
        {"Gunter_Melee", Thalk::KIND_MONSTER, CMonster::GetStaticClassDesc()},
        {"Gunter_Wizard", Thalk::KIND_MONSTER, CMonster::GetStaticClassDesc()},
        {"BigDaddy", Thalk::KIND_MONSTER_PATROL, Thalk::CMonsterPatrolTank::GetStaticClassDesc()},
        {"GrandMa", Thalk::KIND_MONSTER_PATROL, Thalk::CMonsterPatrolHealer::GetStaticClassDesc()},
        {"Franky", Thalk::KIND_MIDDLE_BOSS, Thalk::Franky::GetStaticClassDesc()},
        {"Dracula", Thalk::KIND_BOSS, CMonsterBoss::GetStaticClassDesc()},
    };
    for (const CBuilt& kBuilt : akBuilt)
    {
        CMonster* pMonster = nullptr;
        InStep([&] { pMonster = m_pMatch->CreateMonsterByName(kBuilt.m_szName, Cell(20, 10), 0, 0); });
        ASSERT_NE(pMonster, nullptr) << kBuilt.m_szName;
        EXPECT_EQ(pMonster->GetKind(), kBuilt.m_iKind) << kBuilt.m_szName;
        EXPECT_EQ(pMonster->GetClassDesc(), kBuilt.m_pClass) << kBuilt.m_szName;
        EXPECT_EQ(pMonster->GetName(), kBuilt.m_szName);
    }
    // These names are a registered class that is not in the list, two names with path parts around
    // listed monsters, and the empty name. Each must give null.
    for (const char* szName : {"Pharaon", "../Gunter_Melee", "Gunter_Melee/../Dracula", ""})
    {
        CMonster* pMonster = nullptr;
        InStep([&] { pMonster = m_pMatch->CreateMonsterByName(szName, Cell(20, 10), 0, 0); });
        EXPECT_EQ(pMonster, nullptr) << szName;
    }
    // Proves that the class table knows this name, so its refusal above comes from the list.
    EXPECT_TRUE(Thalk::CActorMatch::IsMonsterClassRegistered("Pharaon")) << "registered, but not in the list";
    Thalk::CMonsterTemplates::Destroy();
}

// The folders are walked in the order of their full paths, so the same
// folder wins on every machine whatever the file system's order.
TEST_F(MonsterAi, TheMonsterFolderOfANameFoundTwiceIsTheLastInPathOrder)
{
    const ::Test::CTempDir kDir;
    // The folders are made out of order on purpose. By full path they run Alpha/Deep, Mid, Zeta,
    // and a later find replaces an earlier one, so Zeta is left.
    for (const char* szFolder : {"Zeta", "Alpha/Deep", "Mid"})
        kDir.WriteFile(std::string("Data/3d/Monsters/") + szFolder + "/Gunter_Melee.kfm", "x");
    // The templates look for Data/3d/Monsters below the current directory, so it is switched to
    // the temporary folder before loading and set back to the project at the end.
    std::filesystem::current_path(kDir.Path());
    Thalk::CMonsterTemplates& kTemplates = Thalk::CMonsterTemplates::GetInstance();
    ASSERT_TRUE(kTemplates.Load());
    const std::string* pstrFolder = kTemplates.FindFolder("Gunter_Melee");
    ASSERT_NE(pstrFolder, nullptr);
    EXPECT_NE(pstrFolder->find("Zeta"), std::string::npos) << *pstrFolder;
    const std::string* pstrMissing = kTemplates.FindFolder("Dracula");
    ASSERT_NE(pstrMissing, nullptr);
    // A listed name without a folder still has an entry, holding NO_FILE, so callers have to tell
    // it apart from a null result.
    EXPECT_EQ(*pstrMissing, Thalk::CMonsterTemplates::NO_FILE);
    Thalk::CMonsterTemplates::Destroy();
    std::filesystem::current_path(PROJECT);
}

// The data lists every FX name a monster may launch, for the preloading.
TEST_F(MonsterAi, AMonsterNamesEveryFxItMayLaunch)
{
    CMonsterBoss* pBoss = AddMonster<CMonsterBoss>("Dracula", Cell(30, 12));
    CMonster* pWizard = AddMonster<CMonster>("Gunter_Wizard", Cell(20, 12));
    ASSERT_TRUE(pBoss && pWizard);
    std::set<std::string> kNames;
    // CollectFxNames adds to the set it is given, so the boss's names survive the wizard's call.
    // The result joins attack FX, weighted competences and the boss's special one, with a shared
    // name kept once.
    pBoss->CollectFxNames(kNames);
    pWizard->CollectFxNames(kNames);
    EXPECT_EQ(kNames, (std::set<std::string>{"FrostBolt", "Hex", "MonsterBolt", "Roar", "Stomp"}));
}
} // namespace

namespace
{
// Keeps the templates loaded for the life of each test, since its monsters are created by name
// through the match and not placed directly.
class MonsterCreation : public CharacterTest::CMonsterFixture
{
protected:
    MonsterCreation() { EXPECT_TRUE(Thalk::CMonsterTemplates::GetInstance().Load()); }
    ~MonsterCreation() override { Thalk::CMonsterTemplates::Destroy(); }

    CMonster* Create(const char* szName)
    {
        CMonster* pMonster = nullptr;
        // Runs inside a step because a creation outside one is reported in the log. Null comes
        // back when the match refuses the name.
        InStep([&] { pMonster = m_pMatch->CreateMonsterByName(szName, Cell(20, 10), 0, 0); });
        return pMonster;
    }

    // Dead and removed at once: the match keeps it hidden for reuse.
    void Hide(CMonster& kMonster)
    {
        InStep([&] { kMonster.Die(nullptr); });
        // Death alone does not hide the monster: its removal is scheduled without delay and the
        // steps that follow let the match carry it out.
        kMonster.ScheduleRemoval(0);
        Step(2);
    }
};

// A hidden monster comes back for its own class only, with a new id and no
// draw; a creation outside a step is reported and made all the same.
TEST_F(MonsterCreation, AHiddenMonsterIsReusedForANameOfExactlyItsClassOnly)
{
    CMonster* pBoss = Create("Dracula");
    ASSERT_NE(pBoss, nullptr);
    // Kept as a number now, because reuse gives this same object a new id and the old one could
    // not be read from it later.
    const std::int32_t iFirstId = pBoss->GetInstanceId();
    Hide(*pBoss);
    ASSERT_EQ(m_pMatch->GetHiddenActors().size(), 1u);

    std::size_t uiMark = Mark();
    // Asked for while the hidden boss is the only candidate, so a match looser than the exact
    // class would hand it out here.
    CMonster* pFranky = Create("Franky");
    ASSERT_NE(pFranky, nullptr);
    EXPECT_NE(pFranky, pBoss) << "a Franky is not built from a hidden boss";
    EXPECT_EQ(LinesSince(uiMark, "GetRandSync (CCharacter::GetDamage-1)"), 1) << "a new character draws once";

    uiMark = Mark();
    CMonster* pAgain = Create("Dracula");
    EXPECT_EQ(pAgain, pBoss);
    EXPECT_EQ(LinesSince(uiMark, "GetRandSync (CCharacter::GetDamage-1)"), 0) << "a reused one draws nothing";
    EXPECT_GT(pAgain->GetInstanceId(), iFirstId);
    // The object is the one that died, so life, mode and AI counter must all have been reset; a
    // counter left over would shift its first thought.
    EXPECT_FALSE(pAgain->HasNoLife());
    EXPECT_EQ(pAgain->GetCurrentMode(), MONSTER_MODE_NORMAL);
    EXPECT_EQ(pAgain->GetAiTicks(), 0u);
    EXPECT_TRUE(m_pMatch->GetHiddenActors().empty());

    const int iReports = m_game.CountInLog("CreateActorMonster not in a step!");
    // Called without InStep on purpose: the report in the log is checked, but the monster must
    // still be made.
    CMonster* pOutside = m_pMatch->CreateMonsterByName("Gunter_Melee", Cell(24, 10), 0, 0);
    EXPECT_NE(pOutside, nullptr);
    EXPECT_EQ(m_game.CountInLog("CreateActorMonster not in a step!"), iReports + 1);
}

// A made monster's cell is marked where it stands, and its first step frees
// that cell: no invisible obstacle is left where it was made.
TEST_F(MonsterCreation, AMadeMonstersFirstStepFreesTheCellItWasMadeOn)
{
    CMonster* pMonster = Create("Gunter_Melee");
    ASSERT_NE(pMonster, nullptr);
    const NiPoint3 kMade = Cell(20, 10);
    Thalk::CPathFind* pGrid = m_pMatch->GetPathFind();
    const Thalk::CPathCell kCell = pGrid->PlainCell(kMade.x, kMade.y);
    // The footprint has to record the place of creation, since that is the cell to be freed when
    // the monster moves; without it the first step would leave the cell taken.
    EXPECT_EQ(pMonster->GetFootprintPosition(), NiPoint2(kMade.x, kMade.y));
    ASSERT_EQ(pGrid->GetCellBySize(kCell.x, kCell.y, 1.0f), Thalk::CPathFind::CELL_TAKEN);
    Command(*pMonster, Thalk::CCommandInfos(Thalk::COMMAND_MOVING, Cell(26, 10)));
    // Walks only until the monster stands in another cell, at most 12 steps, so the cell is looked
    // at just after it was left.
    for (int i = 0; i < 12 && pGrid->PlainCell(pMonster->GetPosition().x, pMonster->GetPosition().y) == kCell; ++i)
        WalkStep(*pMonster);
    ASSERT_NE(pGrid->PlainCell(pMonster->GetPosition().x, pMonster->GetPosition().y), kCell) << "it walked off";
    EXPECT_EQ(pGrid->GetCellBySize(kCell.x, kCell.y, 1.0f), Thalk::CPathFind::CELL_FREE);
}

// A patrol joins the group it is created for and leaves it at its death.
TEST_F(MonsterCreation, APatrolJoinsItsGroupAndLeavesItAtItsDeath)
{
    CMonster* pPatrol = nullptr;
    // The third argument is the group to join; the other creations in these tests pass 0.
    InStep([&] { pPatrol = m_pMatch->CreateMonsterByName("GrandMa", Cell(20, 10), 3, 0); });
    ASSERT_NE(pPatrol, nullptr);
    const Thalk::MonsterGroupManager::SGroup* pGroup = Thalk::MonsterGroupManager::GetInstance().GetGroup(3);
    ASSERT_NE(pGroup, nullptr);
    EXPECT_EQ(pGroup->m_vpMembers, std::vector<Thalk::CCharacter*>{pPatrol});
    InStep([&] { pPatrol->Die(nullptr); });
    // The group is read through the pointer taken before the death, so it outlasts its last member
    // and is merely left empty.
    EXPECT_TRUE(pGroup->m_vpMembers.empty());
}
} // namespace

namespace
{
class TreasureDistance : public CharacterTest::CMonsterFixture
{
};

// The distance to a treasure nobody carries, in 3-D between the scene
// positions; nothing for a carried treasure or another object.
TEST_F(TreasureDistance, IsGivenForATreasureNobodyCarriesOnly)
{
    CMonster* pMonster = AddMonster<CMonster>("Gunter_Melee", Cell(10, 10));
    auto* pObject = MakeThief<CharacterTest::CThrowableDouble>(Cell(16, 18), Thalk::KIND_TREASURE, 0);
    CHero* pHero = Hero(Cell(2, 2), 0);
    ASSERT_TRUE(pMonster && pObject && pHero);
    // The positions are set on the scene nodes because the distance is measured between those; the
    // height of 1.2 makes a flat distance give a different result.
    pObject->GetObject()->GetRoot()->SetTranslate(NiPoint3(Cell(16, 18).x, Cell(16, 18).y, 1.2f));
    pMonster->GetObject()->GetRoot()->SetTranslate(NiPoint3(Cell(10, 10).x, Cell(10, 10).y, 0.0f));
    // The value -1 cannot be a distance, so finding it unchanged shows that a refused call does
    // not write to its output.
    float fDistance = -1.0f;
    EXPECT_FALSE(pMonster->GetTreasureDistance(*pObject, fDistance)) << "not a treasure";
    EXPECT_EQ(fDistance, -1.0f);
    // The object was made with the treasure kind and was still refused, so it is this flag that
    // makes it count as a treasure.
    pObject->m_bTreasure = true;
    ASSERT_TRUE(pMonster->GetTreasureDistance(*pObject, fDistance));
    // Six cells across and eight along are 3 and 4 units, so the root is of 9 + 16 + 1.44 = 26.44,
    // about 5.14; without the height it would be 5.
    EXPECT_FLOAT_EQ(fDistance, std::sqrt(3.0f * 3.0f + 4.0f * 4.0f + 1.2f * 1.2f));
    InStep([&] { pHero->SetCarriedObject(pObject); });
    // Set back because the successful call overwrote it; otherwise the check after the refusal
    // would compare with the old distance.
    fDistance = -1.0f;
    EXPECT_FALSE(pMonster->GetTreasureDistance(*pObject, fDistance)) << "carried";
    EXPECT_EQ(fDistance, -1.0f);
}
} // namespace
