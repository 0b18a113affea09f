/*
 * Checks how the path grid lists characters by cell, and how characters use that grid to decide
 * whom they can see or act on. The fixture hands the grid to the match and keeps a raw pointer, so
 * a test can edit cells and read lists while the match drives them. Characters join the match
 * through Add, but the lists stay empty until Step runs. The sight and range checks follow the
 * current positions and cells instead, so those tests move a target or close a cell without
 * stepping.
 */
#include "../Character/CharacterFixture.h"
#include "PathGridFixture.h"

#include "Platform/Gamebryo/NiNode.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using CharacterTest::THIEF_KFM;
using PathFindTest::PlanCell;
using PathFindTest::PlanCentre;
using Thalk::CCharacter;
using Thalk::CPathCell;

// A running match on an open floor of 8 x 6 cells.
class CharacterCells : public CharacterTest::CCharacterFixture
{
protected:
    CharacterCells() : m_spScene(new NiNode())
    {
        auto pGrid = std::make_unique<Thalk::CPathFind>();
        EXPECT_TRUE(pGrid->BuildGrid(PathFindTest::MakeLevel(std::vector<std::string>(6, "........"))));
        // Taken before the move below empties pGrid. The match owns the grid from then on, so this
        // pointer is valid only while the match keeps it.
        m_pGrid = pGrid.get();
        m_pMatch->SetPathFind(std::move(pGrid));
    }

    CCharacter* Add(const NiPoint2& kAt, bool bHero)
    {
        CCharacter* pCharacter = Create(THIEF_KFM, NiPoint3(kAt.x, kAt.y, 0.0f));
        if (!pCharacter)
            return nullptr;
        pCharacter->SetKind(bHero ? Thalk::KIND_HERO : Thalk::KIND_MONSTER);
        InStep(
            [&]
            {
                if (bHero)
                    m_pMatch->AddHero(pCharacter, m_spScene, true);
                else
                    m_pMatch->AddMonster(pCharacter, m_spScene, true);
            });
        return pCharacter;
    }

    std::vector<CCharacter*> InCell(const CPathCell& kCell) const
    {
        std::vector<CCharacter*> vp;
        m_pGrid->ForEachCharacterInCell(kCell.x, kCell.y, [&](CCharacter* p) { vp.push_back(p); });
        // Checks the two ways of reading a cell against each other: the first character must be
        // the head of the walk, or null when the walk visits nobody.
        EXPECT_EQ(m_pGrid->GetFirstCharacterInCell(kCell.x, kCell.y), vp.empty() ? nullptr : vp.front());
        return vp;
    }

    NiNodePtr m_spScene;
    Thalk::CPathFind* m_pGrid = nullptr;
};

TEST_F(CharacterCells, EachStepListsTheLivingMonstersThenTheHeroesInTheCellsWhereTheyStand)
{
    // The hero joins before the monster but is expected in front of it below: the order comes from
    // the kind, monsters inserted first and heroes after them, not from the order of joining.
    CCharacter* pHero = Add(PlanCentre(2, 2), true);
    CCharacter* pMonster = Add(PlanCentre(2, 2), false);
    CCharacter* pOther = Add(PlanCentre(5, 3), true);
    CCharacter* pDead = Add(PlanCentre(5, 3), false);
    CCharacter* pAway = Add({-20.0f, 1.0f}, true);
    ASSERT_TRUE(pHero && pMonster && pOther && pDead && pAway);
    pDead->SetLife(0.0f);
    EXPECT_EQ(m_pGrid->GetFirstCharacterInCell(PlanCell(2, 2).x, PlanCell(2, 2).y), nullptr) << "before any step";

    ASSERT_TRUE(Step());
    EXPECT_EQ(InCell(PlanCell(2, 2)), (std::vector<CCharacter*>{pHero, pMonster})) << "the last inserted comes first";
    EXPECT_EQ(InCell(PlanCell(5, 3)), std::vector<CCharacter*>{pOther}) << "the dead are left out";
    EXPECT_EQ(m_pGrid->GetFirstCharacterInCell(-1, 0), nullptr);
    EXPECT_EQ(m_pGrid->GetFirstCharacterInCell(m_pGrid->GetWidth(), 0), nullptr);

    // The next step lists them where they stand then.
    pHero->PlaceAt(PlanCentre(4, 1).x, PlanCentre(4, 1).y);
    ASSERT_TRUE(Step());
    EXPECT_EQ(InCell(PlanCell(2, 2)), std::vector<CCharacter*>{pMonster});
    EXPECT_EQ(InCell(PlanCell(4, 1)), std::vector<CCharacter*>{pHero});
    size_t uiListed = 0;
    for (int i = 0; i < m_pGrid->GetWidth(); ++i)
        for (int j = 0; j < m_pGrid->GetHeight(); ++j)
            m_pGrid->ForEachCharacterInCell(i, j, [&](CCharacter*) { ++uiListed; });
    // Five characters joined, but only pHero, pMonster and pOther count: one monster is dead and
    // one hero stands off the floor. A hero left behind in its old cell would make it four.
    EXPECT_EQ(uiListed, 3u);

    // A character released within the step leaves the lists at once.
    CCharacter* pSecond = Add(PlanCentre(4, 1), false);
    ASSERT_TRUE(Step());
    ASSERT_EQ(InCell(PlanCell(4, 1)), (std::vector<CCharacter*>{pHero, pSecond}));
    // No Step follows the release, so the grid itself has to drop the pointer, or the list would
    // keep the address of a released character.
    ReleaseCharacter(pHero);
    EXPECT_EQ(InCell(PlanCell(4, 1)), std::vector<CCharacter*>{pSecond});
    ReleaseCharacter(pSecond);
    EXPECT_TRUE(InCell(PlanCell(4, 1)).empty());
    EXPECT_EQ(InCell(PlanCell(2, 2)), std::vector<CCharacter*>{pMonster});

    m_pGrid->ClearCharacterCells();
    EXPECT_TRUE(InCell(PlanCell(2, 2)).empty());
    EXPECT_TRUE(InCell(PlanCell(4, 1)).empty());
}

TEST_F(CharacterCells, TheGridIgnoresCharactersItCannotPlace)
{
    Thalk::CPathFind kUnbuilt;
    // The hero has joined but no step has run, so the lists are still empty, and a non-null cell
    // below could only come from one of the direct insertions.
    CCharacter* pHero = Add(PlanCentre(1, 1), true);
    ASSERT_NE(pHero, nullptr);
    kUnbuilt.InsertCharacter(pHero, PlanCentre(1, 1));
    EXPECT_EQ(kUnbuilt.GetFirstCharacterInCell(0, 0), nullptr);

    m_pGrid->InsertCharacter(nullptr, PlanCentre(1, 1));
    // Neither NaN nor 1.0e30 has a cell. Converting such a float to int is undefined in C++, so
    // the position has to be refused before it becomes an index.
    m_pGrid->InsertCharacter(pHero, {std::numeric_limits<float>::quiet_NaN(), 1.0f});
    m_pGrid->InsertCharacter(pHero, {1.0e30f, 1.0f});
    for (int i = 0; i < m_pGrid->GetWidth(); ++i)
        for (int j = 0; j < m_pGrid->GetHeight(); ++j)
            EXPECT_EQ(m_pGrid->GetFirstCharacterInCell(i, j), nullptr);
}

// The Thief's action range is 1.0, two cells; a closed door between two
// characters two cells apart hides them from each other.
TEST_F(CharacterCells, ATargetCanBeActedOnWhenInRangeAndInSight)
{
    CCharacter* pSeeker = Add(PlanCentre(1, 2), false);
    CCharacter* pTarget = Add(PlanCentre(3, 2), true);
    ASSERT_TRUE(pSeeker && pTarget);
    // Pins the number the distances rely on: cells are 0.5 wide, so two cells are 1.0, just in
    // range, and the three cells at the end are 1.5.
    ASSERT_EQ(pSeeker->GetActionRange(), 1.0f);
    EXPECT_FALSE(pSeeker->CanSeeTargetInRange()) << "no target";

    Thalk::CCommandInfos kCommand;
    kCommand.m_kTarget = pTarget;
    Command(*pSeeker, kCommand);
    EXPECT_TRUE(pSeeker->CanSeeTargetInRange());
    EXPECT_FALSE(pSeeker->IsTargetInAttackRange()) << "not an attack";
    const CPathCell kBetween = PlanCell(2, 2);
    m_pGrid->SetCell(kBetween.x, kBetween.y, Thalk::CPathFind::CELL_CLOSED_MECHANISM);
    EXPECT_FALSE(pSeeker->CanSeeTargetInRange());
    m_pGrid->SetCell(kBetween.x, kBetween.y, Thalk::CPathFind::CELL_FREE);
    pTarget->PlaceAt(PlanCentre(4, 2).x, PlanCentre(4, 2).y);
    EXPECT_FALSE(pSeeker->CanSeeTargetInRange()) << "three cells away";
}

TEST_F(CharacterCells, TheNearestVisibleCharacterIsTheClosestLivingOneInSight)
{
    CCharacter* pSeeker = Add(PlanCentre(1, 2), false);
    CCharacter* pNear = Add(PlanCentre(3, 2), true); // two cells
    CCharacter* pSide = Add(PlanCentre(1, 4), true); // two cells
    CCharacter* pFar = Add(PlanCentre(1, 5), true);  // three cells
    ASSERT_TRUE(pSeeker && pNear && pSide && pFar);
    // pNear and pSide are both 1.0 away, pFar is 1.5. In the first list pSide comes after pNear
    // and wins the tie; in the second, pNear has to beat an earlier but farther entry.
    const std::list<CCharacter*> kNearFirst = {pNear, pSide, pFar};
    const std::list<CCharacter*> kFarFirst = {pFar, pNear};
    EXPECT_EQ(pSeeker->FindNearestVisibleCharacter(kNearFirst, 10.0f, true), pSide) << "equal distance: the later";
    EXPECT_EQ(pSeeker->FindNearestVisibleCharacter(kFarFirst, 10.0f, true), pNear);
    EXPECT_EQ(pSeeker->FindNearestVisibleCharacter(kFarFirst, 1.0f, true), pNear) << "exactly at the range";
    EXPECT_EQ(pSeeker->FindNearestVisibleCharacter(kFarFirst, 0.99f, true), nullptr);

    for (const uint32_t uiBits : {uint32_t(Thalk::STATE_INVISIBLE), uint32_t(Thalk::STATE_HIDDEN)})
    {
        pNear->SetStateBits(uiBits);
        EXPECT_EQ(pSeeker->FindNearestVisibleCharacter(kFarFirst, 10.0f, true), pFar) << uiBits;
    }
    // Replaces the hidden bit set in the loop instead of adding to it, which is why pNear can be
    // seen again.
    pNear->SetStateBits(Thalk::STATE_STUN);
    EXPECT_EQ(pSeeker->FindNearestVisibleCharacter(kFarFirst, 10.0f, true), pNear) << "other states do not hide";

    const CPathCell kBetween = PlanCell(2, 2);
    // The closed cell lies in the row between the seeker and pNear. pFar stands in the seeker's
    // own column, so the view to it stays open.
    m_pGrid->SetCell(kBetween.x, kBetween.y, Thalk::CPathFind::CELL_CLOSED_MECHANISM);
    EXPECT_EQ(pSeeker->FindNearestVisibleCharacter(kFarFirst, 10.0f, true), pFar) << "behind the door";
    EXPECT_EQ(pSeeker->FindNearestVisibleCharacter(kFarFirst, 10.0f, false), pNear) << "sight not required";

    pNear->SetLife(0.0f);
    EXPECT_EQ(pSeeker->FindNearestVisibleCharacter(kFarFirst, 10.0f, false), pFar);
    pSeeker->SetLife(0.0f);
    EXPECT_EQ(pSeeker->FindNearestVisibleCharacter(kFarFirst, 10.0f, false), nullptr) << "the dead see no one";
}

// 11 x 9 cells: 51 blocked around the floor and 64 corners touching them.
TEST_F(CharacterCells, WithTimingOnTheMatchDrawsTheGridEveryFrame)
{
    Thalk::CRenderer& kRenderer = *m_rendererGame.GetRenderer();
    ASSERT_NE(kRenderer.GetDebugLines(), nullptr);
    kRenderer.m_bDebugLinesDrawing = true;
    const auto Segments = [&kRenderer]()
    {
        size_t uiVertices = 0;
        for (const auto& pBatch : kRenderer.GetDebugLines()->GetBatches())
            uiVertices += pBatch->m_usUsed;
        return uiVertices / 2;
    };
    m_pMatch->Update(16);
    EXPECT_EQ(Segments(), 0u);
    m_pGrid->SetTiming(true);
    m_pMatch->Update(16);
    // The grid is the 8 x 6 floor plus three in both directions. Of its 99 cells 48 are floor,
    // which leaves 51. The 64 fits one corner per cell, 99, less the 7 x 5 = 35 with floor all
    // around them. At four lines a square, 115 squares make 460 segments.
    EXPECT_EQ(Segments(), (51u + 64u) * 4u) << "four lines a square, no hero and so no circle";
}
} // namespace
