/*
 * These tests check which characters a trap's filter lets through, how a trap reads its data node,
 * and how a trap behaves once laid in a running match. The filter and data tests build their
 * actors directly on the open floor. The match tests load the state FX and FX data from disk and
 * lay traps by launching an FX for the owner, so the path from cast to trap actor is covered too.
 * Time moves only when a test steps the match, so the order and number of steps decide what a trap
 * has done when it is checked.
 */
#include "OpenFloorFixture.h"

#include "Gfx/DebugLines.h"
#include "Gfx/Renderer.h"
#include "Sdk/Data/DataTree.h"
#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Game/Actors/Character/Monster.h"
#include "Thalk/Game/Actors/Character/TrapActor.h"
#include "Thalk/Game/Actors/Match/FX/FXManager.h"
#include "Thalk/Game/Actors/Match/FX/MatchFxActors.h"
#include "Thalk/Game/Actors/Match/MonsterTemplates.h"
#include "Thalk/Game/Actors/Match/StateFX/StateFX.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <vector>

namespace
{
using CharacterTest::PROJECT;
using namespace Thalk;

// Characters of every kind a filter tells apart, on an open floor.
class TrapFilter : public CharacterTest::COpenFloorFixture
{
protected:
    TrapFilter()
    {
        // The last two share kind and team with "enemy", so a filter that takes the enemy but not
        // them must have looked at death or at the state bit. The treasure is on the owner's team,
        // so its refusal as a friend comes from its kind.
        const struct
        {
            const char* m_szName;
            std::int32_t m_iKind;
            std::int32_t m_iTeam;
        } akCharacters[] = {
            {"owner", KIND_HERO, 1},
            {"mate", KIND_HERO, 1},
            {"enemy", KIND_HERO, 2},
            {"monster", KIND_MONSTER, 0},
            {"patrol", KIND_MONSTER_PATROL, 0},
            {"treasure", KIND_TREASURE, 1},
            {"crate", KIND_CASE, 0},
            {"dead", KIND_HERO, 2},
            {"immune", KIND_HERO, 2},
        };
        int iColumn = 1;
        // Each character gets its own column of row 3, from 1 to 9. The map sorts by name and
        // loses this order, so a test that needs an order must list the names itself.
        for (const auto& kCharacter : akCharacters)
            m_mCharacters[kCharacter.m_szName] =
                MakeThief<CCharacter>(Cell(iColumn++, 3), kCharacter.m_iKind, kCharacter.m_iTeam);
        InStep([&] { m_mCharacters["dead"]->Die(nullptr); });
        m_mCharacters["immune"]->SetStateBits(0x400);
    }
    std::map<std::string, CCharacter*> m_mCharacters;
};

TEST_F(TrapFilter, EachFilterLetsThroughItsCharactersRelativeToTheOwner)
{
    // The candidates in this order: owner, mate, enemy, monster, patrol,
    // treasure, crate, dead, immune (1 passes).
    const char* const aszOrder[] = {"owner",    "mate",  "enemy", "monster", "patrol",
                                    "treasure", "crate", "dead",  "immune"};
    // Character i of m_szPasses belongs to entry i of aszOrder, so each string must be nine
    // characters long. For example "001110000" passes enemy, monster and patrol, the entries 2, 3
    // and 4.
    const struct
    {
        std::int32_t m_iFilter;
        const char* m_szPasses;
    } akCases[] = {
        {FILTER_FRIENDS, "110000000"},
        {FILTER_FRIENDS_NOT_ME, "010000000"},
        {FILTER_ENNEMIES, "001110000"},
        {FILTER_ALL, "111110000"},
        {FILTER_ENNEMIES_WITH_TRAPS, "000000000"},
        {FILTER_ALL_WITH_TRAPS, "000000000"},
        {FILTER_ALL_NOT_ME, "011110000"},
        {FILTER_ME, "100000000"},
        {FILTER_UNKNOWN, "000000000"},
    };
    const CCharacter* pOwner = m_mCharacters["owner"];
    // Indexing the map with an unknown name adds a null entry instead of failing, and a null
    // reference passes the filter. Without this check a misspelt owner would change what the whole
    // table tests.
    ASSERT_NE(pOwner, nullptr);
    for (const auto& kCase : akCases)
    {
        for (std::size_t i = 0; i < std::size(aszOrder); ++i)
        {
            SCOPED_TRACE(::testing::Message() << "filter " << kCase.m_iFilter << " candidate " << aszOrder[i]);
            EXPECT_EQ(MatchesTargetFilter(m_mCharacters[aszOrder[i]], pOwner, kCase.m_iFilter),
                      kCase.m_szPasses[i] == '1');
        }
    }
    // A dead candidate and the unknown filter would each be refused with a reference, so this
    // shows that a null reference is decided before both.
    EXPECT_TRUE(MatchesTargetFilter(m_mCharacters["dead"], nullptr, FILTER_UNKNOWN)) << "no reference, no test";
    EXPECT_FALSE(MatchesTargetFilter(nullptr, pOwner, FILTER_ALL));
    // Monsters are friends of their own kind only.
    EXPECT_TRUE(MatchesTargetFilter(m_mCharacters["patrol"], m_mCharacters["patrol"], FILTER_FRIENDS));
    // The two monster kinds are neutral to each other: a patrol is no friend of a monster, and a
    // monster is no enemy of a patrol.
    EXPECT_FALSE(MatchesTargetFilter(m_mCharacters["patrol"], m_mCharacters["monster"], FILTER_FRIENDS));
    EXPECT_FALSE(MatchesTargetFilter(m_mCharacters["monster"], m_mCharacters["patrol"], FILTER_ENNEMIES));
}

// A trap's data node with some keys.
std::unique_ptr<Sdk::CDataTree> TrapData(const std::map<std::string, std::string>& mKeys)
{
    // The caller owns the tree. Each key becomes a direct child whose value is set from text, so a
    // test can also pass text that is no valid number.
    auto spNode = std::make_unique<Sdk::CDataTree>("Trap");
    for (const auto& [strKey, strValue] : mKeys)
        GameActorsTest::AddNode(*spNode, strKey.c_str())->m_Value.SetFromString(strValue);
    return spNode;
}

// The data nodes are built in memory, so these tests need neither the project's directory nor the
// FX managers.
class TrapDataFile : public CharacterTest::COpenFloorFixture
{
};

TEST_F(TrapDataFile, EveryMissingKeyTakesItsDefaultAndTheLoadStillSucceeds)
{
    CTrapActor* pTrap = MakeThief<CTrapActor>(Cell(4, 4), KIND_TRAP, 1);
    ASSERT_NE(pTrap, nullptr);
    EXPECT_FALSE(pTrap->LoadData(nullptr, "Null.xml"));
    // The temporary tree lives until the end of this statement, so the raw pointer is good for the
    // call only.
    EXPECT_TRUE(pTrap->LoadData(TrapData({}).get(), "Empty.xml"));
    EXPECT_EQ(pTrap->GetTriggerFilter(), FILTER_UNKNOWN);
    EXPECT_EQ(pTrap->GetTriggerRadius(), 0.0f);
    EXPECT_EQ(pTrap->GetHideTimer(), CTrapActor::NEVER_HIDES) << "a hide timer of 0 never runs out";
    EXPECT_EQ(pTrap->GetLifeTime(), 0.0f);
    EXPECT_EQ(pTrap->GetMaxNumber(), 1);
    EXPECT_FALSE(pTrap->IsTotem());
    // The same actor is loaded again, so each value checked below must replace the default left by
    // the empty node.
    EXPECT_TRUE(pTrap->LoadData(TrapData({{"Name", "Mine"},
                                          {"TriggerTarget", "ennemies"},
                                          {"PV", "30"},
                                          {"TriggerRay", "1.5"},
                                          {"TimerBeforeHide", "2"},
                                          {"LifeTime", "9"},
                                          {"TrapMaxNumber", "3"},
                                          {"TotemType", "1"}})
                                    .get(),
                                "Mine.xml"));
    EXPECT_EQ(pTrap->GetName(), "Mine");
    EXPECT_EQ(pTrap->GetTriggerFilter(), FILTER_ENNEMIES) << "the filter's case is ignored";
    EXPECT_EQ(pTrap->GetMaxLife(), 30.0f);
    EXPECT_EQ(pTrap->GetLife(), 30.0f);
    EXPECT_EQ(pTrap->GetTriggerRadius(), 1.5f);
    EXPECT_EQ(pTrap->GetHideTimer(), 2.0f);
    EXPECT_EQ(pTrap->GetLifeTime(), 9.0f);
    EXPECT_EQ(pTrap->GetMaxNumber(), 3);
    EXPECT_TRUE(pTrap->IsTotem());
    // An unknown filter name does not fail the load; it replaces the filter of the load before
    // with FILTER_UNKNOWN.
    EXPECT_TRUE(pTrap->LoadData(TrapData({{"TriggerTarget", "Sometimes"}}).get(), "Odd.xml"));
    EXPECT_EQ(pTrap->GetTriggerFilter(), FILTER_UNKNOWN);
    // Numbers that are not finite take their defaults: the trap never arms by a NaN timer.
    const auto spOdd =
        TrapData({{"TriggerRay", "nan"}, {"TimerBeforeHide", "nan"}, {"LifeTime", "inf"}, {"PV", "nan"}});
    // If the text were read as 0, the checks below would pass without a NaN ever reaching the
    // loader.
    ASSERT_TRUE(std::isnan(spOdd->GetChild("TimerBeforeHide")->m_Value.ToFloat())) << "the text reads as NaN";
    EXPECT_TRUE(pTrap->LoadData(spOdd.get(), "NaN.xml"));
    EXPECT_EQ(pTrap->GetTriggerRadius(), 0.0f);
    EXPECT_EQ(pTrap->GetHideTimer(), CTrapActor::NEVER_HIDES);
    EXPECT_EQ(pTrap->GetLifeTime(), 0.0f);
    EXPECT_EQ(pTrap->GetMaxLife(), 0.0f);
}

// The shipped mine and totem laid in a running match from the project's root.
class TrapInMatch : public CharacterTest::COpenFloorFixture
{
protected:
    // The old directory is saved before the body changes it, because the data paths below are
    // relative to the project's root.
    TrapInMatch() : m_previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(PROJECT);
        EXPECT_TRUE(StateFXManager::GetInstance().Load(nullptr, "Data/StateFX/StateFX.xml"));
        EXPECT_TRUE(FXManager::GetInstance().Load(nullptr, "Data/FX/"));
        // The classes of the data's own FX, as a match made after the load has them.
        m_pMatch->GetFxActors().Bind();
        // Instance ids start over for each test, so they do not depend on the traps laid by
        // earlier ones.
        Identifiable<CTrapActor>::ResetIds();
        // Two heroes of team 1 and two of team 2 stand near the floor's corners, away from the
        // middle cells where the traps are laid. Tests move them into range when they need them
        // there.
        m_pOwner = AddThiefHero(m_spScene, Cell(2, 2), 0, 1);
        m_pMate = AddThiefHero(m_spScene, Cell(2, 12), 1, 1);
        m_pEnemy = AddThiefHero(m_spScene, Cell(14, 14), 2, 2);
        m_pOther = AddThiefHero(m_spScene, Cell(14, 2), 3, 2);
    }
    ~TrapInMatch() override
    {
        // The match goes before the managers because GetFx hands out plain pointers to FX the
        // manager holds. The directory is restored last.
        ReleaseMatch();
        FXManager::Destroy();
        StateFXManager::Destroy();
        std::filesystem::current_path(m_previous);
    }
    // The owner casts the trap FX at the point (a cell's centre): its mine
    // actor lays the trap there in the step that follows.
    CTrapActor* Lay(const char* szFx, const NiPoint3& kAt)
    {
        // Returns null if the FX is unknown, the launch fails or no living trap lies at the point.
        const FX* pFx = FXManager::GetInstance().GetFx(szFx);
        if (!pFx)
            return nullptr;
        // Set inside the step and read after it, so a failed launch cannot return a trap that
        // already lay there.
        bool bLaunched = false;
        InStep(
            [&]
            {
                bLaunched = FXManager::GetInstance().LaunchOnArea(FXManager::PHASE_CONCENTRATION, m_pOwner, pFx, kAt,
                                                                  kAt, nullptr);
            });
        Step();
        // The launch does not give back the trap, so it is found by its place.
        for (CCharacter* pTrap : m_pMatch->GetTraps())
        {
            // The height is taken as 0 whatever kAt holds, and dead traps are passed over. The
            // first living trap within 0.01 wins, so lay on a point that has none.
            if (bLaunched && !pTrap->HasNoLife() &&
                (pTrap->GetPosition() - NiPoint3(kAt.x, kAt.y, 0.0f)).Length() < 0.01f)
                return Sdk::DynamicCast<CTrapActor>(pTrap);
        }
        return nullptr;
    }
    static void MoveTo(CCharacter& kCharacter, const NiPoint3& kAt) { kCharacter.PlaceAt(kAt.x, kAt.y); }
    std::size_t Launches() const { return FXManager::GetInstance().GetLaunchCount(1); }

    std::filesystem::path m_previous;
    CHero* m_pOwner = nullptr;
    CHero* m_pMate = nullptr;
    CHero* m_pEnemy = nullptr;
    CHero* m_pOther = nullptr;
};

// The steps follow the mine's life: visible and unarmed, then hidden and armed, then fired and
// dead. Each stage relies on where the one before left the heroes.
TEST_F(TrapInMatch, AMineHidesArmsAndFiresOnceAtEveryEnemyInRangeThenDies)
{
    ASSERT_TRUE(m_pOwner && m_pEnemy && m_pOther);
    CTrapActor* pMine = Lay("Mine", Cell(8, 8));
    ASSERT_NE(pMine, nullptr);
    EXPECT_EQ(pMine->GetName(), "Mine");
    EXPECT_EQ(pMine->GetTeam(), 1);
    EXPECT_EQ(pMine->GetFxName(), "MineBlast");
    EXPECT_EQ(pMine->GetOwner(), m_pOwner);
    // A mine marks its cell with a value of its own, while a totem's cell reads CELL_TAKEN.
    EXPECT_EQ(m_pGrid->GetCellAtPosition(Cell(8, 8).x, Cell(8, 8).y, 1.0f), CPathFind::CELL_OPEN_TRAP);
    // Not armed before it hides: an enemy next to it sets nothing off.
    MoveTo(*m_pEnemy, Cell(8, 9));
    // Read after the laying, so the difference checked below holds only launches made from here
    // on.
    const std::size_t uiBefore = Launches();
    Step(10);
    EXPECT_FALSE(pMine->IsTriggered());
    EXPECT_EQ(pMine->GetStateBits() & STATE_INVISIBLE, 0u);
    // The owner's team-mate in range never sets it off.
    MoveTo(*m_pEnemy, Cell(14, 14));
    // The enemy had to leave first: the mine arms during the next 15 steps and would fire at an
    // enemy still in range.
    MoveTo(*m_pMate, Cell(8, 9));
    Step(15);
    EXPECT_NE(pMine->GetStateBits() & STATE_INVISIBLE, 0u) << "hidden once its timer ran out";
    EXPECT_FALSE(pMine->IsTriggered());
    // Two enemies entering the range in one step launch it twice, then it dies.
    MoveTo(*m_pEnemy, Cell(8, 9));
    MoveTo(*m_pOther, Cell(9, 8));
    // Both enemies were moved before this single step, so one test of the range sees them
    // together. With a step between the moves, the first would use up the mine alone.
    Step();
    EXPECT_TRUE(pMine->IsTriggered());
    EXPECT_EQ(pMine->GetLaunchCount(), 2);
    EXPECT_EQ(Launches(), uiBefore + 2);
    EXPECT_EQ(FXManager::GetInstance().GetLastLaunch().m_strFx, "MineBlast");
    EXPECT_EQ(FXManager::GetInstance().GetLastLaunch().m_strLauncher, "Thief");
    // The blast ends the mine within the same step: it loses its life, its instance id becomes -1
    // and its cell is free again.
    EXPECT_TRUE(pMine->HasNoLife());
    EXPECT_EQ(pMine->GetInstanceId(), -1);
    EXPECT_EQ(m_pGrid->GetCellAtPosition(Cell(8, 8).x, Cell(8, 8).y, 1.0f), CPathFind::CELL_FREE);
}

// A hit order aimed at a trap names it by its instance id (target kind 3);
// the hero's attack on it ends once the trap turns invisible.
TEST_F(TrapInMatch, AHitOrderOnATrapAttacksItUntilTheTrapVanishes)
{
    ASSERT_TRUE(m_pEnemy);
    CTrapActor* pMine = Lay("Mine", Cell(8, 8));
    ASSERT_NE(pMine, nullptr);
    // Ids were reset and one trap was laid, so an id 100 higher belongs to none.
    InStep([&] { m_pEnemy->ReceiveCommandHit(pMine->GetInstanceId() + 100, TARGET_KIND_TRAP); });
    EXPECT_TRUE(m_pEnemy->GetCurrentCommand().IsEmpty()) << "an id no trap has names nothing";
    InStep([&] { m_pEnemy->ReceiveCommandHit(pMine->GetInstanceId(), TARGET_KIND_TRAP); });
    EXPECT_EQ(m_pEnemy->GetCurrentCommand().m_iKind, COMMAND_ATTACKING);
    EXPECT_EQ(m_pEnemy->GetCurrentCommand().m_kTarget.Get(), pMine);
    InStep(
        [&]
        {
            // The state is added by hand instead of waiting for the hide timer. The refresh
            // applies it at once, so the order is dropped within this step.
            pMine->AddStateFX(CTrapActor::INVISIBLE_STATE, 1.0f, true, true, 1, pMine);
            pMine->RefreshStateFXAlterations();
        });
    EXPECT_TRUE(m_pEnemy->GetCurrentCommand().IsEmpty());
}

// The match's debug display: each frame while it is on, a living monster's
// three AI circles and a trap's circle and axes go into the debug lines.
TEST_F(TrapInMatch, TheDebugDisplayDrawsTheMonstersCirclesAndTheTrapsWhileItIsOn)
{
    ASSERT_TRUE(m_pOwner);
    // The monster below is created by name, so the templates must be loaded first.
    ASSERT_TRUE(CMonsterTemplates::GetInstance().Load());
    CTrapActor* pMine = Lay("Mine", Cell(8, 8));
    ASSERT_NE(pMine, nullptr);
    ASSERT_NE(pMine->GetInterpolatedObject(), nullptr);
    CMonster* pMonster = nullptr;
    InStep([&] { pMonster = m_pMatch->CreateMonsterByName("Gunter_Melee", Cell(12, 12), 0, 0); });
    ASSERT_NE(pMonster, nullptr);
    Gfx::CDebugLines* pLines = m_rendererGame.m_kRenderer.GetDebugLines();
    ASSERT_NE(pLines, nullptr);
    // Counts the segments, two vertices each, and empties the buffer, so each case sees only its
    // own frame. A circle of 36 segments uses 72 vertices.
    const auto Segments = [pLines]
    {
        std::size_t uiSegments = 0;
        for (const auto& spBatch : pLines->GetBatches())
            uiSegments += spBatch->m_usUsed / 2u;
        pLines->Clear();
        return uiSegments;
    };
    pLines->Clear();
    const std::size_t CIRCLE = 36;
    // With both alive the count is 3 * 36 + 36 + 3 = 147; a dead monster leaves the trap's 39. The
    // cases with the dead monster come last because it is not revived.
    const struct
    {
        bool m_bOn;
        bool m_bMonsterDead;
        std::size_t m_uiSegments;
    } akCases[] = {
        {false, false, 0},
        {true, false, 3 * CIRCLE + CIRCLE + 3},
        {true, true, CIRCLE + 3},
        {false, true, 0},
    };
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(::testing::Message() << "on " << kCase.m_bOn << " monster dead " << kCase.m_bMonsterDead);
        // Two cases want the monster dead, but it is killed only once.
        if (kCase.m_bMonsterDead && !pMonster->HasNoLife())
            InStep([&] { pMonster->Die(nullptr); });
        m_pMatch->SetDebugDisplay(kCase.m_bOn);
        m_pMatch->Update(20);
        EXPECT_EQ(Segments(), kCase.m_uiSegments);
    }
}

TEST_F(TrapInMatch, ADeadEnemyNeverSetsAMineOff)
{
    ASSERT_TRUE(m_pEnemy);
    CTrapActor* pMine = Lay("Mine", Cell(8, 8));
    ASSERT_NE(pMine, nullptr);
    // The enemy dies out of range and is moved next to the mine afterwards, so the mine meets only
    // the dead hero. The 30 steps that follow outlast the 25 after which the firing test finds its
    // mine hidden.
    InStep([&] { m_pEnemy->Die(nullptr); });
    MoveTo(*m_pEnemy, Cell(8, 9));
    Step(30);
    EXPECT_FALSE(pMine->IsTriggered());
}

TEST_F(TrapInMatch, ATotemFiresInItsFirstStepAndStays)
{
    CTrapActor* pTotem = Lay("Totem", Cell(8, 8));
    ASSERT_NE(pTotem, nullptr);
    EXPECT_TRUE(pTotem->IsTotem());
    EXPECT_EQ(m_pGrid->GetCellAtPosition(Cell(8, 8).x, Cell(8, 8).y, 1.0f), CPathFind::CELL_TAKEN);
    // No hero is near and no hiding is waited for: the totem fires by itself in this step.
    Step();
    EXPECT_TRUE(pTotem->IsTriggered());
    EXPECT_EQ(pTotem->GetLaunchCount(), 1);
    EXPECT_EQ(FXManager::GetInstance().GetLastLaunch().m_strTarget, "Totem") << "the totem is the source";
    Step(10);
    EXPECT_EQ(pTotem->GetLaunchCount(), 1) << "a trap that fired never tests again";
    EXPECT_FALSE(pTotem->HasNoLife());
    // Its life time (20 s, 400 steps) ends it and it leaves the match.
    Step(385);
    // About 396 of the 400 steps have passed here; the 10 that follow cross the limit.
    EXPECT_FALSE(pTotem->HasNoLife());
    Step(10);
    // Only the match's list is checked, since the totem has left the match and its pointer should
    // not be used.
    EXPECT_TRUE(m_pMatch->GetTraps().empty());
}

TEST_F(TrapInMatch, LayingBeyondTheMaximumNumberEndsTheOwnersOldestTrap)
{
    // All three mines belong to m_pOwner, and the limit counts per owner. Two may stand together;
    // the third costs the first its life.
    CTrapActor* pFirst = Lay("Mine", Cell(6, 6));
    CTrapActor* pSecond = Lay("Mine", Cell(8, 6));
    ASSERT_TRUE(pFirst && pSecond);
    EXPECT_FALSE(pFirst->HasNoLife());
    CTrapActor* pThird = Lay("Mine", Cell(10, 6));
    ASSERT_NE(pThird, nullptr);
    // The mine kills the oldest (its death takes it out of the match) and
    // frees its cell.
    const std::vector<CCharacter*> vpTraps(m_pMatch->GetTraps().begin(), m_pMatch->GetTraps().end());
    // The list keeps the order of laying, so the comparison also proves that the oldest went.
    // pFirst is not read again after the third laying.
    EXPECT_EQ(vpTraps, (std::vector<CCharacter*>{pSecond, pThird})) << "TrapMaxNumber 2";
    EXPECT_FALSE(pSecond->HasNoLife());
    EXPECT_FALSE(pThird->HasNoLife());
    EXPECT_EQ(m_pGrid->GetCellAtPosition(Cell(6, 6).x, Cell(6, 6).y, 1.0f), CPathFind::CELL_FREE);
}

TEST_F(TrapInMatch, ATrapWithoutOwnerIsNotLaid)
{
    const FX* pFx = FXManager::GetInstance().GetFx("Mine");
    ASSERT_NE(pFx, nullptr);
    // CreateTrap is called directly because Lay casts for m_pOwner and cannot leave the owner out.
    // The refusal must also leave nothing in the match's list.
    InStep([&] { EXPECT_EQ(m_pMatch->CreateTrap(Cell(8, 8), nullptr, *pFx), nullptr); });
    EXPECT_TRUE(m_pMatch->GetTraps().empty());
}
} // namespace
