/*
 * Tests two services of the match: preloading the models of pending FX and state FX, and freeing a
 * grid cell unless it lies in the area of a closed door. The fixture places a door and its area on
 * a small plan, then loads the project's definitions with the working directory at the project's
 * root. The tests queue names or change the door's state, and read back the number of models or
 * the value of the plan's cells.
 */
#include "../Mecanisms/MecaPlanFixture.h"

#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Actors/Match/FX/FXManager.h"
#include "Thalk/Game/Actors/Match/StateFX/StateFX.h"
#include "Thalk/Game/Mecanisms/MecaArea.h"
#include "Thalk/Game/Mecanisms/MecaDoor.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace
{
using namespace Thalk;
using MecaTest::CMecaPlanFixture;

// World position of the centre of a plan cell, at ground level.
NiPoint3 At(int iC, int iR)
{
    const NiPoint2 k = PathFindTest::PlanCentre(iC, iR);
    return NiPoint3(k.x, k.y, 0.0f);
}

// A match on a plan with a door "Gate" whose area covers plan (5..6, 4..5),
// and the project's FX and state FX read from its root.
class FxPreload : public CMecaPlanFixture
{
protected:
    FxPreload() : m_previous(std::filesystem::current_path())
    {
        Place<MecaArea>("Gate_Area", 4, 3, {{0, 0}});
        m_pDoor = Place<MecaDoor>("Gate", 2, 2, {});
        // The definition and model paths are relative, so the directory has to change before the
        // two loads and stay changed while a test preloads models.
        std::filesystem::current_path(CharacterTest::PROJECT);
        EXPECT_TRUE(StateFXManager::GetInstance().Load(nullptr, GetStateFXListPath()));
        EXPECT_TRUE(FXManager::GetInstance().Load(nullptr, GetFxFolder()));
    }
    // Both managers outlive the fixture, so they are destroyed here to keep the project's
    // definitions out of the next test.
    ~FxPreload() override
    {
        std::filesystem::current_path(m_previous);
        FXManager::Destroy();
        StateFXManager::Destroy();
    }

    // Changes the door's state from inside a simulation step, through the manager and by the
    // door's name, with no actor behind the request.
    void Request(int32_t iState)
    {
        InStep([&] { m_pManager->SetMecaState("Gate", iState, nullptr); });
    }

    MecaDoor* m_pDoor = nullptr;
    const std::filesystem::path m_previous;
};

TEST_F(FxPreload, PendingNamesArePreloadedOnceWithTheirLinkedFxAndStateFx)
{
    m_pMatch->AddPendingFx("ChirurgieAveugle");
    m_pMatch->AddPendingFx("MagicStar");
    // An unknown name must neither stop the preload nor add to the count: three models for the
    // first name, two for the second and one for the state FX make the 6 below.
    m_pMatch->AddPendingFx("NoSuchFx");
    m_pMatch->AddPendingStateFx("Backstab");
    // ChirurgieAveugle and its two results have a model each; MagicStar has
    // its trailed bolt and the puff that follows it; Backstab its shell.
    EXPECT_EQ(m_pMatch->PreloadPendingAssets(), 6u);
    EXPECT_EQ(m_pMatch->PreloadPendingAssets(), 0u) << "the second call finds nothing pending";
    EXPECT_FALSE(CActorMatch::PreloadModel(""));
}

TEST_F(FxPreload, AClosedDoorsAreaKeepsTheCellOfAHeroDyingInIt)
{
    const NiPoint3 kIn = At(5, 4);
    // The closed door comes first, so the cell is refused and stays as it was. The open door then
    // lets the same cell be freed.
    for (const auto& [iDoor, bFreed] :
         std::vector<std::pair<int32_t, bool>>{{MECA_DOOR_CLOSE, false}, {MECA_DOOR_OPEN, true}})
    {
        Request(iDoor);
        Grid()->SetCellAtPosition(kIn.x, kIn.y, CPathFind::CELL_TAKEN, 1.0f);
        // Read after the cell was marked as taken, so the closed case compares the plan with its
        // state just before the call.
        const int32_t iBefore = PlanValue(5, 4);
        EXPECT_EQ(m_pMatch->FreeCellUnlessDoorArea(kIn.x, kIn.y, 1.0f), bFreed) << iDoor;
        EXPECT_EQ(PlanValue(5, 4), bFreed ? CPathFind::CELL_FREE : iBefore) << iDoor;
    }
    const NiPoint3 kOut = At(9, 4);
    // The door is closed again, so only the position can explain why this cell is freed.
    Request(MECA_DOOR_CLOSE);
    Grid()->SetCellAtPosition(kOut.x, kOut.y, CPathFind::CELL_TAKEN, 1.0f);
    EXPECT_TRUE(m_pMatch->FreeCellUnlessDoorArea(kOut.x, kOut.y, 1.0f)) << "outside the area";
    EXPECT_EQ(PlanValue(9, 4), CPathFind::CELL_FREE);
}
} // namespace
