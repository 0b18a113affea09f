#pragma once

#include "CharacterFixture.h"

#include "../PathFind/PathGridFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace CharacterTest
{
// A running match on an open floor of 16 x 16 cells with its path grid.
class COpenFloorFixture : public CCharacterFixture
{
protected:
    static constexpr int FLOOR_CELLS = 16;

    COpenFloorFixture() : m_spScene(new NiNode())
    {
        m_spLevel = PathFindTest::MakeLevel(std::vector<std::string>(FLOOR_CELLS, std::string(FLOOR_CELLS, '.')));
        auto pGrid = std::make_unique<Thalk::CPathFind>();
        EXPECT_TRUE(pGrid->BuildGrid(m_spLevel));
        pGrid->RebuildSize15Layer();
        m_pGrid = pGrid.get();
        m_pMatch->SetPathFind(std::move(pGrid));
    }

    // The centre of the plan's cell, on the floor.
    static NiPoint3 Cell(int c, int r)
    {
        const NiPoint2 kCentre = PathFindTest::PlanCentre(c, r);
        return NiPoint3(kCentre.x, kCentre.y, 0.0f);
    }

    NiNodePtr m_spScene;
    NiNodePtr m_spLevel;
    Thalk::CPathFind* m_pGrid = nullptr;
};
} // namespace CharacterTest
