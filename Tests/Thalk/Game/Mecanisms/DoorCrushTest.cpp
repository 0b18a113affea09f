#include "../Character/CharacterFixture.h"

#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Game/Actors/Match/MatchLoad.h"
#include "Thalk/Game/Mecanisms/MecanismManager.h"
#include "Thalk/Game/PathFind/PathFind.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
using CharacterTest::PROJECT;
using namespace Thalk;

// Demo_Tokyo loaded as the program loads it, run from the project's root,
// with three heroes of team 1; its corridor door "Door" closes the passage
// "Door_Area".
class DoorCrush : public CharacterTest::CMatchFixture
{
protected:
    DoorCrush() : m_previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(PROJECT);
        const char* const aszClasses[] = {"Wizard", "Thief", "Executioner"};
        for (std::uint32_t i = 0; i < 3; ++i)
            m_host.AddLaunchPlayer(i, aszClasses[i], 1);
        m_game.SetStepping(true);
        const auto pSettings = CharacterTest::MatchSettings(0.85f, 1.1f, 1.4f);
        m_pMatch = CMatchLoad::Load(*m_pRoot, "Demo_Tokyo", pSettings.get());
        m_game.SetStepping(false);
    }
    ~DoorCrush() override
    {
        ReleaseMatch();
        ReleaseRoot();
        std::filesystem::current_path(m_previous);
    }

    CHero* HeroOf(std::int32_t iPlayer) const { return Sdk::DynamicCast<CHero>(m_pMatch->FindCharacterById(iPlayer)); }

    void Order(std::int32_t iType, std::uint8_t uiPlayer, float fX, float fY)
    {
        CNetCommand kCommand;
        kCommand.m_iCommand = iType;
        kCommand.m_idActor = uiPlayer;
        kCommand.SetFloat(0, fX);
        kCommand.SetFloat(1, fY);
        m_pMatch->QueueCommand(uiPlayer, kCommand);
    }

    std::filesystem::path m_previous;
};

// A hero walking at the passage's edge stands on one side of it while the
// cell it marks, that of its next position, lies on the other: standing in
// the passage with its mark beyond it (true), or standing beside it with its
// mark in it (false). Either way the door closing on it kills it and closes.
class DoorCrushAtTheEdge : public DoorCrush, public ::testing::WithParamInterface<bool>
{
};

TEST_P(DoorCrushAtTheEdge, AHeroInThePassageDiesWhenTheDoorCloses)
{
    const bool bStandingIn = GetParam();
    ASSERT_NE(m_pMatch, nullptr);
    Step(2);
    CMecanismManager& kManager = CMecanismManager::GetInstance();
    const CMecanism* pArea = kManager.FindMecanism("Door_Area");
    CPathFind* pGrid = m_pMatch->GetPathFind();
    ASSERT_NE(pArea, nullptr);
    ASSERT_NE(pGrid, nullptr);
    const std::vector<CPathCell> vkCells = pArea->GetFootprintCells();
    ASSERT_EQ(vkCells.size(), 12u);
    CHero* pThief = HeroOf(1);
    ASSERT_NE(pThief, nullptr);

    ASSERT_TRUE(kManager.SetMecaState("Door", MECA_DOOR_OPEN, nullptr));
    // The hero walks through the passage, to a point past it on the far side:
    // it steps over the passage's near edge going in and its far edge going out.
    const NiPoint2 kMiddle = pGrid->CellToWorld(vkCells[vkCells.size() / 2], 1.0f);
    Order(NETCMD_GOTOPOS, 1, kMiddle.x + 3.0f, kMiddle.y);
    const auto IsIn = [&](float fX, float fY) { return pArea->ContainsWorldPoint(pGrid, fX, fY); };
    bool bFound = false;
    for (int i = 0; i < 600 && !bFound; ++i)
    {
        bFound = IsIn(pThief->GetPosition().x, pThief->GetPosition().y) == bStandingIn &&
                 IsIn(pThief->GetFootprintPosition().x, pThief->GetFootprintPosition().y) == !bStandingIn;
        if (!bFound)
            Step();
    }
    ASSERT_TRUE(bFound) << "the hero on one side of the passage's edge, its mark on the other";
    EXPECT_FALSE(pArea->AreCellsFree(pGrid)) << "the hero holds the passage";

    m_game.SetStepping(true);
    ASSERT_TRUE(kManager.SetMecaState("Door", MECA_DOOR_CLOSE, nullptr));
    m_game.SetStepping(false);
    EXPECT_TRUE(pThief->HasNoLife()) << "crushed by the door";
    EXPECT_EQ(kManager.GetMecaState("Door"), MECA_DOOR_CLOSE);
    EXPECT_EQ(kManager.GetMecaState("Door_Area"), MECA_AREA_CLOSE);
    for (const CPathCell& kCell : vkCells)
        EXPECT_EQ(pGrid->GetCellBySize(kCell.x, kCell.y, 1.0f), CPathFind::CELL_CLOSED_MECHANISM);
}

INSTANTIATE_TEST_SUITE_P(Sides, DoorCrushAtTheEdge, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& kInfo)
                         { return kInfo.param ? "StandingInMarkBeyond" : "StandingBesideMarkIn"; });
} // namespace
