/*
 * Checks how a character's current command is queried, resolved, replaced and ended by events such
 * as a death, lost aggro, a grab or a refused path. The fixture builds a match on a small open
 * grid, and the tests put heroes and monsters on it, give them commands and then trigger one event
 * inside a step. Results are read from the command left behind, the position and grid cells, and
 * the turn log. The log counts matter as much as the state, since many tests fail on one line too
 * many as well as on a missing one.
 */
#include "CharacterFixture.h"

#include "../PathFind/PathGridFixture.h"
#include "Platform/Gamebryo/NiNode.h"
#include "Thalk/Game/Actors/Character/CharacterStates.h"
#include "Thalk/Game/Actors/Character/Hero.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

namespace
{
using CharacterTest::THIEF_KFM;
using PathFindTest::PlanCentre;
using Thalk::CCharacter;
using Thalk::CCommandInfos;
using Thalk::CHero;

// A bare address for commands to carry and compare. No FX object lies behind it, so code under
// test that read through it would be undefined behaviour.
const Thalk::FX* const EFFECT = reinterpret_cast<const Thalk::FX*>(0x3000);

// Puts a plan point on the floor at height 0, which also makes it comparable with the positions
// the tests expect.
NiPoint3 At(const NiPoint2& k, float fDx = 0.0f, float fDy = 0.0f)
{
    return NiPoint3(k.x + fDx, k.y + fDy, 0.0f);
}

// An object that can be carried, as every throwable is.
class CCarriable : public CCharacter
{
    SDK_CLASS_DESC(CCarriable, CCharacter)

public:
    // GetTakeTarget depends on this answer: a plain CCharacter aimed at by a take command gives no
    // take target.
    bool IsCarriable() const override { return true; }
};

// A match on an open floor of 24 x 8 cells, with heroes and monsters in its
// lists as the match load puts them.
class CharacterCommands : public CharacterTest::CCharacterFixture
{
protected:
    // The grid is built from the level first and its layer for size 15 is rebuilt from that,
    // before the match receives it.
    CharacterCommands() : m_spScene(new NiNode())
    {
        m_spLevel = PathFindTest::MakeLevel(std::vector<std::string>(8, std::string(24, '.')));
        auto pGrid = std::make_unique<Thalk::CPathFind>();
        EXPECT_TRUE(pGrid->BuildGrid(m_spLevel));
        pGrid->RebuildSize15Layer();
        // The raw pointer is taken before the move, because the unique_ptr is empty afterwards.
        m_pGrid = pGrid.get();
        m_pMatch->SetPathFind(std::move(pGrid));
    }

    template <class T> T* Make(const NiPoint3& kPosition, std::int32_t iKind, std::int32_t iTeam = 1)
    {
        return MakeThief<T>(kPosition, iKind, iTeam);
    }

    CHero* Hero(const NiPoint3& kPosition, std::int32_t iPlayer, std::int32_t iTeam)
    {
        return AddThiefHero(m_spScene, kPosition, iPlayer, iTeam);
    }

    // A monster made with Make alone is not handed to the match. This one goes through AddMonster
    // inside a step, so that LoseAggro can find it among the match's monsters.
    CCharacter* Monster(const NiPoint3& kPosition)
    {
        CCharacter* pMonster = Make<CCharacter>(kPosition, Thalk::KIND_MONSTER, 0);
        if (pMonster)
            InStep([&] { m_pMatch->AddMonster(pMonster, m_spScene, false); });
        return pMonster;
    }

    // The grid answers for a given size, so a cell must be asked for with the size of the
    // character that stands on it.
    int32_t CellAt(const NiPoint3& kPosition, float fSize) const
    {
        const Thalk::CPathCell kCell = m_pGrid->PlainCell(kPosition.x, kPosition.y);
        return m_pGrid->GetCellBySize(kCell.x, kCell.y, fSize);
    }

    NiNodePtr m_spScene;
    NiNodePtr m_spLevel;
    // Not owned: the match holds the grid, and this pointer dangles once the match is given
    // another one or none.
    Thalk::CPathFind* m_pGrid = nullptr;
};

TEST_F(CharacterCommands, TheQueriesAnswerForTheirKindsOnly)
{
    // The distances are chosen around the reach of 1.0: from (2, 2) the near crate is exactly 1.0
    // away, the far one about 1.12 (the root of 1 + 0.25), and the bomb 0.5.
    CCharacter* pOwn = Make<CCharacter>(NiPoint3(2.0f, 2.0f, 0.0f), Thalk::KIND_MONSTER);
    CCharacter* pPlain = Make<CCharacter>(NiPoint3(3.0f, 2.0f, 0.0f), Thalk::KIND_MONSTER);
    CCarriable* pNear = Make<CCarriable>(NiPoint3(3.0f, 2.0f, 0.0f), Thalk::KIND_CASE);
    CCarriable* pFar = Make<CCarriable>(NiPoint3(3.0f, 2.5f, 0.0f), Thalk::KIND_CASE);
    CCarriable* pDeadBomb = Make<CCarriable>(NiPoint3(2.5f, 2.0f, 0.0f), Thalk::KIND_BOMB);
    ASSERT_TRUE(pOwn && pPlain && pNear && pFar && pDeadBomb);
    // The bomb lies well within reach, so its row shows that a dead one remains the take target
    // but never counts as reached.
    pDeadBomb->SetLife(0.0f);
    const struct
    {
        const char* m_szCase;
        CCommandInfos m_kCommand;
        CCharacter* m_pFxTarget;
        CCharacter* m_pTakeTarget;
        bool m_bTakeReached;
    } akCases[] = {
        {"fx on a character", CCommandInfos(Thalk::COMMAND_USING_FX, EFFECT, pPlain), pPlain, nullptr, false},
        {"item on a character", CCommandInfos(Thalk::COMMAND_USING_ITEM, EFFECT, pPlain), pPlain, nullptr, false},
        {"fx on a point", CCommandInfos(Thalk::COMMAND_USING_FX, EFFECT, NiPoint3(1.0f, 1.0f, 0.0f)), nullptr, nullptr,
         false},
        {"attack", CCommandInfos(Thalk::COMMAND_ATTACKING, pPlain), nullptr, nullptr, false},
        {"take at exactly 1.0", CCommandInfos(Thalk::COMMAND_TAKING, pNear), nullptr, pNear, true},
        {"take beyond 1.0", CCommandInfos(Thalk::COMMAND_TAKING, pFar), nullptr, pFar, false},
        {"take what cannot be carried", CCommandInfos(Thalk::COMMAND_TAKING, pPlain), nullptr, nullptr, false},
        {"take a dead bomb", CCommandInfos(Thalk::COMMAND_TAKING, pDeadBomb), nullptr, pDeadBomb, false},
        {"throw at a carriable", CCommandInfos(Thalk::COMMAND_THROWING, pNear), nullptr, nullptr, false},
    };
    for (const auto& kCase : akCases)
    {
        Command(*pOwn, kCase.m_kCommand);
        EXPECT_EQ(pOwn->GetFxTarget(), kCase.m_pFxTarget) << kCase.m_szCase;
        EXPECT_EQ(pOwn->GetTakeTarget(), kCase.m_pTakeTarget) << kCase.m_szCase;
        EXPECT_EQ(pOwn->IsTakeTargetReached(), kCase.m_bTakeReached) << kCase.m_szCase;
    }
    // The command still names the crate when it is released. Both queries must then answer as if
    // there were no target instead of handing out a pointer to a character that is gone.
    Command(*pOwn, CCommandInfos(Thalk::COMMAND_TAKING, pNear));
    ReleaseCharacter(pNear);
    EXPECT_EQ(pOwn->GetTakeTarget(), nullptr) << "a released target";
    EXPECT_FALSE(pOwn->IsTakeTargetReached());
}

TEST_F(CharacterCommands, TheStunReachTheHeadAndTheScenePositions)
{
    CCharacter* pOwn = Make<CCharacter>(NiPoint3(0.0f, 0.0f, 0.0f), Thalk::KIND_MONSTER);
    ASSERT_NE(pOwn, nullptr);
    EXPECT_TRUE(pOwn->IsWithinStunReach()) << "no command aims at its own position";
    // The reach is a circle on the floor. (0.3, 0.3) is about 0.42 away and fails although each
    // axis is below 0.35, while (0.2, 0.2) is about 0.28 away and passes even at height 5.
    const std::pair<NiPoint3, bool> akCases[] = {
        {NiPoint3(0.35f, 0.0f, 0.0f), true}, {NiPoint3(0.0f, -0.35f, 0.0f), true}, {NiPoint3(0.36f, 0.0f, 0.0f), false},
        {NiPoint3(0.3f, 0.3f, 0.0f), false}, {NiPoint3(0.2f, 0.2f, 5.0f), true},
    };
    for (const auto& [kPoint, bReach] : akCases)
    {
        Command(*pOwn, CCommandInfos(Thalk::COMMAND_MOVING, kPoint));
        EXPECT_EQ(pOwn->IsWithinStunReach(), bReach) << kPoint.x << ", " << kPoint.y;
    }
    // The head is the position raised by 0.5, with x and y unchanged.
    InStep([&] { pOwn->PlaceAt(3.0f, 4.0f); });
    EXPECT_EQ(pOwn->GetHeadPosition(), NiPoint3(3.0f, 4.0f, 0.5f));

    // The scene position is the model node's own translation, height included.
    pOwn->GetObject()->GetRoot()->SetTranslate(1.0f, 2.0f, 0.25f);
    NiPoint3 kScene;
    pOwn->GetScenePosition(kScene);
    EXPECT_EQ(kScene, NiPoint3(1.0f, 2.0f, 0.25f));
    // A character without a model has no scene position to give, so the output must keep the
    // caller's values; callers have to fill it beforehand.
    const CCharacter kWithoutModel;
    NiPoint3 kUntouched(7.0f, 8.0f, 9.0f);
    kWithoutModel.GetScenePosition(kUntouched);
    EXPECT_EQ(kUntouched, NiPoint3(7.0f, 8.0f, 9.0f));
}

// The dead hero keeps its life here. The signal alone ends the attack, so SignalDeath must compare
// the command's target with the character it is told about.
TEST_F(CharacterCommands, ADeathEndsOnlyTheAttacksOnTheDead)
{
    CHero* pDead = Hero(At(PlanCentre(2, 2)), 1, 1);
    CHero* pOther = Hero(At(PlanCentre(4, 2)), 2, 1);
    ASSERT_TRUE(pDead && pOther);
    const struct
    {
        const char* m_szCase;
        CCommandInfos m_kCommand;
        bool m_bEnded;
    } akCases[] = {
        {"attack on the dead", CCommandInfos(Thalk::COMMAND_ATTACKING, pDead), true},
        {"attack on another", CCommandInfos(Thalk::COMMAND_ATTACKING, pOther), false},
        {"fx on the dead", CCommandInfos(Thalk::COMMAND_USING_FX, EFFECT, pDead), false},
        {"take the dead", CCommandInfos(Thalk::COMMAND_TAKING, pDead), false},
        {"walk", CCommandInfos(Thalk::COMMAND_MOVING, At(PlanCentre(9, 2))), false},
    };
    for (const auto& kCase : akCases)
    {
        // A fresh hero per row, released at the end, so no command or state carries over into the
        // next case.
        CHero* pHero = Hero(At(PlanCentre(8, 5)), 3, 2);
        ASSERT_NE(pHero, nullptr);
        // Cleared before the command is given, so the size check below also demands that giving
        // the command logs nothing of its own.
        m_host.m_vstrTurnLog.clear();
        Command(*pHero, kCase.m_kCommand);
        InStep([&] { pHero->SignalDeath(pDead); });
        EXPECT_EQ(pHero->GetCurrentCommand().IsEmpty(), kCase.m_bEnded) << kCase.m_szCase;
        EXPECT_EQ(CountTurnLog("SetCurrentCommand (CCharacter::SignalDeath) Thief (3)"), kCase.m_bEnded ? 1 : 0)
            << kCase.m_szCase;
        EXPECT_EQ(m_host.m_vstrTurnLog.size(), kCase.m_bEnded ? 1u : 0u) << kCase.m_szCase;
        ReleaseCharacter(pHero);
    }
}

// A character that turns untargetable: its own attack ends, and so do the
// commands of the enemy heroes and of every monster aimed at it.
TEST_F(CharacterCommands, LosingAggroEndsTheCommandsAimedAtTheCharacter)
{
    // The two flags work independently: the first reaches the monsters and the second the enemy
    // heroes, which the four rows show in every combination.
    const struct
    {
        bool m_bMonsters;
        bool m_bEnemyHeroes;
        bool m_bEnemyEnded;
        bool m_bMonsterEnded;
    } akCases[] = {
        {true, true, true, true},
        {true, false, false, true},
        {false, true, true, false},
        {false, false, false, false},
    };
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(std::to_string(kCase.m_bMonsters) + " " + std::to_string(kCase.m_bEnemyHeroes));
        CHero* pHidden = Hero(At(PlanCentre(2, 2)), 4, 1);
        CHero* pMate = Hero(At(PlanCentre(2, 4)), 5, 1);
        CHero* pEnemy = Hero(At(PlanCentre(9, 2)), 6, 2);
        CHero* pBystander = Hero(At(PlanCentre(9, 4)), 7, 2);
        CCharacter* pHunter = Monster(At(PlanCentre(14, 2)));
        CCharacter* pCaster = Monster(At(PlanCentre(14, 4)));
        CCharacter* pWalker = Monster(At(PlanCentre(14, 6)));
        ASSERT_TRUE(pHidden && pMate && pEnemy && pBystander && pHunter && pCaster && pWalker);
        // Commands that must survive are kept in variables to be compared whole afterwards. The
        // mate aims at the hidden hero but is on its team; the bystander is an enemy but aims at
        // the mate; the walker aims at nobody.
        const CCommandInfos kOwnAttack(Thalk::COMMAND_ATTACKING, pEnemy);
        const CCommandInfos kMateFx(Thalk::COMMAND_USING_FX, EFFECT, pHidden);
        const CCommandInfos kOtherAttack(Thalk::COMMAND_ATTACKING, pMate);
        const CCommandInfos kWalk(Thalk::COMMAND_MOVING, At(PlanCentre(20, 6)));
        Command(*pHidden, kOwnAttack);
        Command(*pMate, kMateFx);
        Command(*pEnemy, CCommandInfos(Thalk::COMMAND_ATTACKING, pHidden));
        Command(*pBystander, kOtherAttack);
        Command(*pHunter, CCommandInfos(Thalk::COMMAND_ATTACKING, pHidden));
        Command(*pCaster, CCommandInfos(Thalk::COMMAND_USING_FX, EFFECT, pHidden));
        Command(*pWalker, kWalk);
        // Cleared after the setup commands, so everything counted below comes from LoseAggro.
        m_host.m_vstrTurnLog.clear();

        InStep([&] { pHidden->LoseAggro(kCase.m_bMonsters, kCase.m_bEnemyHeroes, true); });
        // The hidden hero's own attack ends in every row, even when both flags are false.
        EXPECT_TRUE(pHidden->GetCurrentCommand().IsEmpty());
        EXPECT_EQ(CountTurnLog("SetCurrentCommand (CCharacter::LoseAggro-1) Thief (4)"), 1);
        EXPECT_EQ(pMate->GetCurrentCommand(), kMateFx) << "a team-mate keeps its command";
        EXPECT_EQ(pEnemy->GetCurrentCommand().IsEmpty(), kCase.m_bEnemyEnded);
        EXPECT_EQ(pBystander->GetCurrentCommand(), kOtherAttack);
        EXPECT_EQ(CountTurnLog("SetCurrentCommand (CCharacter::LoseAggro-2) Name : Thief (4)"),
                  kCase.m_bEnemyEnded ? 1 : 0)
            << "the line names the character that lost the aggro";
        EXPECT_EQ(pHunter->GetCurrentCommand().IsEmpty(), kCase.m_bMonsterEnded);
        EXPECT_EQ(pCaster->GetCurrentCommand().IsEmpty(), kCase.m_bMonsterEnded) << "any kind of command ends";
        EXPECT_EQ(pWalker->GetCurrentCommand(), kWalk);
        // Two lines, one each for the hunter and the caster.
        EXPECT_EQ(CountTurnLog("SetCurrentCommand (CCharacter::LoseAggro-3) Name : Thief (4)"),
                  kCase.m_bMonsterEnded ? 2 : 0);
        // The total rules out extra lines: with both flags set it is 1 for the hidden hero, 1 for
        // the enemy and 2 for the monsters, so 4.
        EXPECT_EQ(m_host.m_vstrTurnLog.size(),
                  1u + (kCase.m_bEnemyEnded ? 1u : 0u) + (kCase.m_bMonsterEnded ? 2u : 0u));
        // The next row creates heroes for the same players 4 to 7, so those of this row have to go
        // first, or they would still be found by its LoseAggro.
        for (CCharacter* p :
             {static_cast<CCharacter*>(pHidden), static_cast<CCharacter*>(pMate), static_cast<CCharacter*>(pEnemy),
              static_cast<CCharacter*>(pBystander), pHunter, pCaster, pWalker})
            ReleaseCharacter(p);
    }
}

// Even with both flags set, a walk is kept: of the character's own commands LoseAggro ends an
// attack, not whatever it happens to be doing.
TEST_F(CharacterCommands, LosingAggroWithoutAnAttackLogsNothingOfItsOwn)
{
    CHero* pHidden = Hero(At(PlanCentre(2, 2)), 4, 1);
    ASSERT_NE(pHidden, nullptr);
    const CCommandInfos kWalk(Thalk::COMMAND_MOVING, At(PlanCentre(6, 2)));
    Command(*pHidden, kWalk);
    InStep([&] { pHidden->LoseAggro(true, true, true); });
    EXPECT_EQ(pHidden->GetCurrentCommand(), kWalk);
    EXPECT_EQ(CountTurnLog("SetCurrentCommand"), 0);
}

// The grabbed character lands at the distance from the grabber on its own
// side, on the walkable cell nearest to the grabber; its cells move with it.
TEST_F(CharacterCommands, AGrabPullsTheTargetOntoAFreeCellAndEndsItsCommand)
{
    const NiPoint3 kGrabber = At(PlanCentre(4, 4));
    const NiPoint3 kStart = At(PlanCentre(16, 4));
    // The target stands on the grabber's right, so the place is the grabber's x plus the distance.
    // A distance of 8 therefore pushes the target away, and with 0 the wanted cell is taken, so
    // the expected place is column 3, which also pins the order in which free cells are searched.
    const struct
    {
        const char* m_szCase;
        float m_fDistance;
        NiPoint3 m_kPlace;
    } akCases[] = {
        {"next to it", 1.0f, NiPoint3(kGrabber.x + 1.0f, kGrabber.y, 0.0f)},
        {"further than the target stood", 8.0f, NiPoint3(kGrabber.x + 8.0f, kGrabber.y, 0.0f)},
        {"onto the grabber's own cell, taken", 0.0f, At(PlanCentre(3, 4))},
    };
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_szCase);
        CHero* pGrabber = Hero(kGrabber, 1, 1);
        CHero* pTarget = Hero(kStart, 2, 2);
        ASSERT_TRUE(pGrabber && pTarget);
        // The test marks the cells of both heroes itself and sets the target's footprint to match.
        // The grab needs this old place to free it, and the grabber's mark is what makes the
        // distance of 0 collide.
        m_pGrid->SetCellAtPosition(kGrabber.x, kGrabber.y, Thalk::CPathFind::CELL_TAKEN, pGrabber->GetSize());
        m_pGrid->SetCellAtPosition(kStart.x, kStart.y, Thalk::CPathFind::CELL_TAKEN, pTarget->GetSize());
        pTarget->SetFootprintPosition(NiPoint2(kStart.x, kStart.y));
        // The target must have reached its idle state before the grab, because the log line
        // checked at the end is the one that state writes.
        Step();
        ASSERT_EQ(StateOf(pTarget), "CCharacterStateIdle");
        Command(*pTarget, CCommandInfos(Thalk::COMMAND_MOVING, At(PlanCentre(20, 6))));
        m_host.m_vstrTurnLog.clear();

        bool bGrabbed = false;
        InStep([&] { bGrabbed = pGrabber->GrabTarget(pTarget, kCase.m_fDistance); });
        EXPECT_TRUE(bGrabbed);
        EXPECT_EQ(pTarget->GetPosition(), kCase.m_kPlace);
        // Position, footprint and grid have to move together: if the footprint lagged behind, the
        // old cells would stay taken and the new ones would look free.
        EXPECT_EQ(pTarget->GetFootprintPosition(), NiPoint2(kCase.m_kPlace.x, kCase.m_kPlace.y));
        EXPECT_EQ(CellAt(kStart, pTarget->GetSize()), Thalk::CPathFind::CELL_FREE);
        EXPECT_EQ(CellAt(kCase.m_kPlace, pTarget->GetSize()), Thalk::CPathFind::CELL_TAKEN);
        EXPECT_TRUE(pTarget->GetCurrentCommand().IsEmpty());
        // An assertion rather than an expectation, since the next two checks index the log and
        // would read past its end.
        ASSERT_GE(m_host.m_vstrTurnLog.size(), 2u);
        // The line carries player 1, the grabber, although it is the target's command that is
        // emptied.
        EXPECT_EQ(m_host.m_vstrTurnLog[0], "SetCurrentCommand (CCharacter::GrabTarget) Thief (1)");
        EXPECT_EQ(m_host.m_vstrTurnLog[1], "CheckWishedState (CCharacter::GrabTarget) - Name : Thief");
        EXPECT_EQ(CountTurnLog("CheckChangedState<CCharacterStateIdle> (CCharacterState::CheckWishedState-2)"), 1)
            << "its state looked at the empty command at once";
        ReleaseCharacter(pGrabber);
        ReleaseCharacter(pTarget);
        // Marks left on the grid would shift the landing place in the next row.
        m_pGrid->ClearOccupiedCells();
    }
}

TEST_F(CharacterCommands, AGrabLeavesARootedTargetAndAnAttackersCommand)
{
    CHero* pGrabber = Hero(At(PlanCentre(4, 4)), 1, 1);
    CHero* pRooted = Hero(At(PlanCentre(16, 4)), 2, 2);
    CHero* pAttacker = Hero(At(PlanCentre(16, 6)), 3, 2);
    ASSERT_TRUE(pGrabber && pRooted && pAttacker);
    const CCommandInfos kWalk(Thalk::COMMAND_MOVING, At(PlanCentre(20, 2)));
    const CCommandInfos kAttack(Thalk::COMMAND_ATTACKING, pGrabber);
    Command(*pRooted, kWalk);
    Command(*pAttacker, kAttack);
    // Set after the walk command, so the root affects the grab and not the giving of the command.
    pRooted->SetStateBits(Thalk::STATE_ENTRAVE);
    m_host.m_vstrTurnLog.clear();
    bool bRooted = false;
    bool bAttacker = false;
    InStep(
        [&]
        {
            bRooted = pGrabber->GrabTarget(pRooted, 1.0f);
            bAttacker = pGrabber->GrabTarget(pAttacker, 1.0f);
        });
    // True does not mean that the target moved: a rooted one stays where it is, keeps its walk,
    // and the call still succeeds.
    EXPECT_TRUE(bRooted);
    EXPECT_EQ(pRooted->GetPosition(), At(PlanCentre(16, 4)));
    EXPECT_EQ(pRooted->GetCurrentCommand(), kWalk);
    EXPECT_TRUE(bAttacker);
    EXPECT_NE(pAttacker->GetPosition(), At(PlanCentre(16, 6))) << "an attacker is pulled too";
    EXPECT_EQ(pAttacker->GetCurrentCommand(), kAttack) << "but keeps its attack";
    // Neither grab changes a command, so neither may log one.
    EXPECT_TRUE(m_host.m_vstrTurnLog.empty());
}

TEST_F(CharacterCommands, AGrabWithNoCellOnTheGridFailsAndChangesNothing)
{
    // The target stands on the grabber's left: the pull of 10 lands left of the grid.
    const NiPoint3 kGrabber = At(PlanCentre(4, 4));
    // Column 2 against the grabber's column 4, so the pull goes towards negative x.
    const NiPoint3 kStart = At(PlanCentre(2, 4));
    CHero* pGrabber = Hero(kGrabber, 1, 1);
    CHero* pTarget = Hero(kStart, 2, 2);
    ASSERT_TRUE(pGrabber && pTarget);
    const CCommandInfos kWalk(Thalk::COMMAND_MOVING, At(PlanCentre(20, 2)));
    Command(*pTarget, kWalk);
    for (const float fDistance : {10.0f, std::numeric_limits<float>::quiet_NaN()})
    {
        // Starts as true so that the false checked below must come from the call. A NaN distance
        // has to fail just like one that ends off the grid, without touching position or command.
        bool bGrabbed = true;
        InStep([&] { bGrabbed = pGrabber->GrabTarget(pTarget, fDistance); });
        EXPECT_FALSE(bGrabbed) << fDistance;
        EXPECT_EQ(pTarget->GetPosition(), kStart) << fDistance;
        EXPECT_EQ(pTarget->GetCurrentCommand(), kWalk) << fDistance;
    }

    // Pulled far beyond the grid's right side: the nearest cell on the grid
    // is found without scanning the rings that cannot reach it.
    for (const float fFar : {1.0e6f, 4.0e8f})
    {
        // The roles are swapped: the hero on the right is now pulled by the one on the left, so
        // the far point lies beyond the right edge. It is put back each time because the first
        // pull moved it.
        InStep([&] { pGrabber->PlaceAt(kGrabber.x, kGrabber.y); });
        m_pGrid->ClearOccupiedCells();
        // A search that walked ring by ring from a point a million units away would run far past
        // this second, so the limit guards the shortcut and not ordinary speed.
        const auto kStartedAt = std::chrono::steady_clock::now();
        bool bFar = false;
        InStep([&] { bFar = pTarget->GrabTarget(pGrabber, fFar); });
        EXPECT_LT(std::chrono::steady_clock::now() - kStartedAt, std::chrono::seconds(1)) << fFar;
        EXPECT_TRUE(bFar) << fFar;
        // The floor's last column is 23, so a character of this size comes to rest one column
        // short of it.
        EXPECT_EQ(pGrabber->GetPosition(), At(PlanCentre(22, 4))) << "a size of 1.5 keeps off the floor's edge";
    }

    // Without a grid nothing happens.
    m_pMatch->SetPathFind(nullptr);
    // The match has dropped its grid, so m_pGrid may not be used from here on. The grab reports
    // success but leaves the target in place.
    bool bGrabbed = false;
    InStep([&] { bGrabbed = pGrabber->GrabTarget(pTarget, 1.0f); });
    EXPECT_TRUE(bGrabbed);
    EXPECT_EQ(pTarget->GetPosition(), kStart);
}

TEST_F(CharacterCommands, AGameCommandsTargetIsTheMatchsCharacterOfThatId)
{
    CHero* pOwn = Hero(At(PlanCentre(2, 2)), 1, 1);
    CHero* pOther = Hero(At(PlanCentre(4, 2)), 2, 2);
    ASSERT_TRUE(pOwn && pOther);
    // A marker address that is never a real object; finding it unchanged shows that the call left
    // the mechanism alone.
    Thalk::CMecanism* const MECANISM = reinterpret_cast<Thalk::CMecanism*>(0x2000);
    // Kind 0 looks the id up among the heroes: 2 gives the other hero, and 9, which nobody has,
    // gives null. Kinds 2, 4 and -1 leave the pointer passed in as it was, which shows as pOwn.
    const struct
    {
        std::int32_t m_iId;
        std::int32_t m_iKind;
        CCharacter* m_pCharacter;
    } akCases[] = {
        // Kinds 1 and 3 are a monster's and a trap's instance id: here there is none.
        {2, 0, pOther}, {1, 0, pOwn},    {9, 0, nullptr}, {2, 1, nullptr},
        {2, 2, pOwn},   {2, 3, nullptr}, {2, 4, pOwn},    {2, -1, pOwn},
    };
    for (const auto& kCase : akCases)
    {
        // Set anew for each row, because the call writes through both references and an earlier
        // null would pass for a result.
        CCharacter* pCharacter = pOwn;
        Thalk::CMecanism* pMecanism = MECANISM;
        pOwn->ResolveCommandTarget(kCase.m_iId, kCase.m_iKind, pCharacter, pMecanism);
        EXPECT_EQ(pCharacter, kCase.m_pCharacter) << kCase.m_iId << " of kind " << kCase.m_iKind;
        EXPECT_EQ(pMecanism, MECANISM);
    }
}

// A hero refuses a path it cannot follow whole; only the local player sees why.
TEST_F(CharacterCommands, ARefusedPathShowsNoVisibleWayToTheLocalPlayerOnly)
{
    CHero* pLocal = Hero(At(PlanCentre(2, 2)), 1, 1);
    CHero* pRemote = Hero(At(PlanCentre(2, 6)), 2, 1);
    ASSERT_TRUE(pLocal && pRemote);
    // Index 0 is the hero added first; the assertion confirms it, since the alert check depends on
    // who is local.
    m_pMatch->SetLocalHeroIndex(0);
    ASSERT_EQ(m_pMatch->GetLocalHero(), pLocal);
    const struct
    {
        const char* m_szCase;
        const char* m_szSight;
        NiPoint3 m_kLocalGoal;
        NiPoint3 m_kRemoteGoal;
        const char* m_szLine;
    } akCases[] = {
        {"no way at all", "<LimitSight>40</LimitSight>\n", NiPoint3(-500.0f, 1.0f, 0.0f), NiPoint3(-500.0f, 3.0f, 0.0f),
         "SetCurrentCommand (CCharacter::FindPath) Thief ("},
        // No way is shorter than twice a negative limit.
        {"a way beyond twice the sight limit", "", At(PlanCentre(22, 2)), At(PlanCentre(22, 6)),
         "SetCurrentCommand (CCharacter::FindPath-2)  Thief ("},
    };
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_szCase);
        const ::Test::CTempDir kDir;
        // An empty replacement removes the limit from the data, which leaves it negative. Both
        // heroes then reload their attributes, so the limit in force is the row's own.
        const std::string strData = CharacterTest::ThiefDataWith("LimitSight", kCase.m_szSight);
        for (CHero* pHero : {pLocal, pRemote})
            pHero->LoadAttributeFile(kDir.WriteFile("Thief.xml", strData).string());
        m_host.m_vstrTurnLog.clear();
        m_host.m_vstrAlerts.clear();
        Command(*pLocal, CCommandInfos(Thalk::COMMAND_MOVING, kCase.m_kLocalGoal));
        Command(*pRemote, CCommandInfos(Thalk::COMMAND_MOVING, kCase.m_kRemoteGoal));
        // The path is looked for in the step and not when the command is given, so the refusal
        // shows up after it.
        Step();
        EXPECT_TRUE(pLocal->GetCurrentCommand().IsEmpty());
        EXPECT_TRUE(pRemote->GetCurrentCommand().IsEmpty());
        // The searched text stops before the player number, so it matches the lines of both
        // heroes. The refusal is logged for each, while the alert list must hold a single entry.
        EXPECT_EQ(CountTurnLog(kCase.m_szLine), 2);
        EXPECT_EQ(m_host.m_vstrAlerts, std::vector<std::string>{"NoVisibleWay"});
    }
}

// A go-to order is dropped, the same way on every peer, when its point is
// not finite or lies further outside the grid's bounds than the grid's size.
TEST_F(CharacterCommands, AGoToOrderFarOutsideTheGridIsDroppedAndANearerOneWalksToTheEdge)
{
    CHero* pHero = Hero(At(PlanCentre(4, 4)), 1, 1);
    ASSERT_NE(pHero, nullptr);
    NiPoint2 kMin;
    NiPoint2 kMax;
    // The limits are taken from the grid itself, so the rows stay exact if the level's size
    // changes.
    m_pGrid->GetBounds(kMin, kMax);
    const float fWidth = kMax.x - kMin.x;
    const float fHeight = kMax.y - kMin.y;
    ASSERT_GT(fWidth, 0.0f);
    ASSERT_GT(fHeight, 0.0f);
    const float fInf = std::numeric_limits<float>::infinity();
    // The neighbouring float in the given direction. Paired rows use it to pin the limit as
    // inclusive: the maximum plus the width is taken, and the very next value is refused.
    const auto Beyond = [](float f, float fTowards) { return std::nextafter(f, fTowards); };
    const float fMidY = 0.5f * (kMin.y + kMax.y);
    const float fMidX = 0.5f * (kMin.x + kMax.x);
    const struct
    {
        float m_fX;
        float m_fY;
        bool m_bTaken;
    } akCases[] = {
        {kMax.x + fWidth, fMidY, true},
        {Beyond(kMax.x + fWidth, fInf), fMidY, false},
        {kMin.x - fWidth, fMidY, true},
        {Beyond(kMin.x - fWidth, -fInf), fMidY, false},
        {fMidX, kMax.y + fHeight, true},
        {fMidX, Beyond(kMax.y + fHeight, fInf), false},
        {fMidX, kMin.y - fHeight, true},
        {fMidX, Beyond(kMin.y - fHeight, -fInf), false},
        {std::numeric_limits<float>::quiet_NaN(), fMidY, false},
        {fMidX, -std::numeric_limits<float>::quiet_NaN(), false},
        {fInf, fMidY, false},
        {fMidX, -fInf, false},
        {std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(), false},
        {std::numeric_limits<float>::denorm_min(), fMidY, true},
    };
    for (const auto& kCase : akCases)
    {
        // Emptied first, or the command taken in one row would still be there in the next and make
        // a dropped order look accepted.
        Command(*pHero, CCommandInfos());
        m_host.m_vstrTurnLog.clear();
        InStep([&] { pHero->ReceiveCommandGotoPos(kCase.m_fX, kCase.m_fY); });
        const CCommandInfos& kCommand = pHero->GetCurrentCommand();
        EXPECT_EQ(!kCommand.IsEmpty(), kCase.m_bTaken) << kCase.m_fX << ", " << kCase.m_fY;
        EXPECT_EQ(CountTurnLog("SetCurrentCommand (CHero::ReceiveCommandGotoPos) Name : Thief (1)"),
                  kCase.m_bTaken ? 1 : 0)
            << kCase.m_fX << ", " << kCase.m_fY;
        // A taken order keeps the point as sent; it is not moved onto the grid in the command.
        // That happens later, when the path is found.
        if (kCase.m_bTaken)
        {
            EXPECT_EQ(kCommand, CCommandInfos(Thalk::COMMAND_MOVING, NiPoint3(kCase.m_fX, kCase.m_fY, 0.0f)));
        }
    }

    // A walk has no range: a taken point far from the level leads to the
    // floor nearest it, at the grid's edge on its side.
    Command(*pHero, CCommandInfos());
    // The farthest corner still accepted, one full grid size out on both axes.
    InStep([&] { pHero->ReceiveCommandGotoPos(kMax.x + fWidth, kMax.y + fHeight); });
    Step(2);
    EXPECT_FALSE(pHero->GetCurrentCommand().IsEmpty());
    ASSERT_FALSE(pHero->GetPath().empty());
    // The path's last point is the floor it really reaches: within 1.0 of the right edge but
    // inside it. For y the check asks merely that it lies within the grid.
    const NiPoint2 kEnd = pHero->GetPath().back();
    EXPECT_GT(kEnd.x, kMax.x - 1.0f);
    EXPECT_LT(kEnd.x, kMax.x);
    EXPECT_GT(kEnd.y, kMin.y);
    EXPECT_LT(kEnd.y, kMax.y);
}
} // namespace
