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
        EXPECT_EQ(m_pGrid->GetFirstCharacterInCell(kCell.x, kCell.y), vp.empty() ? nullptr : vp.front());
        return vp;
    }

    NiNodePtr m_spScene;
    Thalk::CPathFind* m_pGrid = nullptr;
};

TEST_F(CharacterCells, EachStepListsTheLivingMonstersThenTheHeroesInTheCellsWhereTheyStand)
{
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
    EXPECT_EQ(uiListed, 3u);

    m_pGrid->ClearCharacterCells();
    EXPECT_TRUE(InCell(PlanCell(2, 2)).empty());
    EXPECT_TRUE(InCell(PlanCell(4, 1)).empty());
}

TEST_F(CharacterCells, TheGridIgnoresCharactersItCannotPlace)
{
    Thalk::CPathFind kUnbuilt;
    CCharacter* pHero = Add(PlanCentre(1, 1), true);
    ASSERT_NE(pHero, nullptr);
    kUnbuilt.InsertCharacter(pHero, PlanCentre(1, 1));
    EXPECT_EQ(kUnbuilt.GetFirstCharacterInCell(0, 0), nullptr);

    m_pGrid->InsertCharacter(nullptr, PlanCentre(1, 1));
    m_pGrid->InsertCharacter(pHero, {std::numeric_limits<float>::quiet_NaN(), 1.0f});
    m_pGrid->InsertCharacter(pHero, {1.0e30f, 1.0f});
    for (int i = 0; i < m_pGrid->GetWidth(); ++i)
        for (int j = 0; j < m_pGrid->GetHeight(); ++j)
            EXPECT_EQ(m_pGrid->GetFirstCharacterInCell(i, j), nullptr);
}
} // namespace
