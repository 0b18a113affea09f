#include "MecaPlanFixture.h"

#include "Thalk/Game/Actors/Character/Hero.h"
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
} // namespace
