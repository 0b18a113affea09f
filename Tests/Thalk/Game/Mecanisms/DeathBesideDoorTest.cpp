#include "MecaPlanFixture.h"

#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Game/Actors/Character/TrapActor.h"
#include "Thalk/Game/Mecanisms/MecaArea.h"
#include "Thalk/Game/Mecanisms/MecaDoor.h"

#include <gtest/gtest.h>

namespace
{
using namespace Thalk;

// A door "Gate" whose area "Gate_Area" covers the passage at plan (5..6,
// 4..5), and a hero of team 1 standing in the passage.
class DeathBesideDoor : public MecaTest::CMecaPlanFixture
{
protected:
    DeathBesideDoor()
    {
        Place<MecaArea>("Gate_Area", 4, 3, {{0, 0}});
        Place<MecaDoor>("Gate", 2, 2, {});
        m_pHero = HeroInPassage(0);
    }

    CHero* HeroInPassage(int32_t iPlayer)
    {
        const NiPoint2 kAt = PathFindTest::PlanCentre(5, 4);
        CHero* pHero = AddThiefHero(m_spScene, NiPoint3(kAt.x, kAt.y, 0.0f), iPlayer, 1);
        if (pHero)
            pHero->SetFootprintPosition(kAt);
        return pHero;
    }

    void SetDoor(int32_t iState)
    {
        InStep([&] { m_pManager->SetMecaState("Gate", iState, nullptr); });
    }

    CHero* m_pHero = nullptr;
};

// A hero's death frees the cell it held, but not inside the passage of a
// closed door, which stays closed for the door.
TEST_F(DeathBesideDoor, AHerosDeathFreesItsCellUnlessAClosedDoorHoldsIt)
{
    ASSERT_NE(m_pHero, nullptr);
    SetDoor(MECA_DOOR_CLOSE);
    ASSERT_EQ(PlanValue(5, 4), CPathFind::CELL_CLOSED_MECHANISM);
    InStep([&] { m_pHero->Die(nullptr); });
    EXPECT_EQ(PlanValue(5, 4), CPathFind::CELL_CLOSED_MECHANISM) << "the door keeps its passage";

    SetDoor(MECA_DOOR_OPEN);
    CHero* pOther = HeroInPassage(1);
    ASSERT_NE(pOther, nullptr);
    MarkStanding(*pOther);
    ASSERT_EQ(PlanValue(5, 4), CPathFind::CELL_TAKEN);
    InStep([&] { pOther->Die(nullptr); });
    EXPECT_EQ(PlanValue(5, 4), CPathFind::CELL_FREE);
}
// A dead trap leaves the match with a crate-break effect and the death puff
// where it stood; the cell it held is freed, but not inside the passage of a
// closed door (state 7).
TEST_F(DeathBesideDoor, ADeadTrapFreesItsCellUnlessAClosedDoorHoldsIt)
{
    const CharacterTest::CInProjectFolder kFolder;
    const struct
    {
        int32_t m_iDoor;
        int32_t m_iCell;
    } akCases[] = {{MECA_DOOR_CLOSE, CPathFind::CELL_CLOSED_MECHANISM}, {MECA_DOOR_OPEN, CPathFind::CELL_FREE}};
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(::testing::Message() << "door state " << kCase.m_iDoor);
        SetDoor(kCase.m_iDoor);
        const NiPoint2 kAt = PathFindTest::PlanCentre(5, 4);
        auto* pTrap = MakeThief<CTrapActor>(NiPoint3(kAt.x, kAt.y, 0.0f), KIND_TRAP, 1);
        ASSERT_NE(pTrap, nullptr);
        InStep([&] { m_pMatch->AddTrap(pTrap, m_spScene, true); });
        if (kCase.m_iDoor == MECA_DOOR_OPEN)
            Grid()->SetCellAtPosition(kAt.x, kAt.y, CPathFind::CELL_TAKEN, 1.0f);
        const int32_t iBefore = PlanValue(5, 4);
        const int32_t iEffects = m_pMatch->GetStockFXCreated();
        InStep([&] { pTrap->Die(nullptr); });
        EXPECT_NE(iBefore, CPathFind::CELL_FREE);
        EXPECT_EQ(PlanValue(5, 4), kCase.m_iCell);
        EXPECT_TRUE(pTrap->IsRemovalScheduled());
        EXPECT_EQ(m_pMatch->GetStockFXCreated() - iEffects, 2) << "the crate break and the death puff";
    }
}
} // namespace
