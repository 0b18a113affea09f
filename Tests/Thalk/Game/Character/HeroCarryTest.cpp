/*
 * Checks how a hero takes, hands over, puts down and throws a carried object. The object is a
 * double that records its calls in m_vkCalls, so a test sees which call was made, in what order
 * and with which values. A test links object and carrier with Carry, gives the thrower a command,
 * calls ThrowOrLeave and then reads the record, both ends of the link and the host's alerts or
 * turn log. Carry has to come before the throwing command, because taking an object ends the
 * carrier's current command.
 */
#include "OpenFloorFixture.h"
#include "ThrowableDouble.h"

#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Net/Command/NetCommand.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
using CharacterTest::CThrowableDouble;
using Thalk::CCharacter;
using Thalk::CCommandInfos;
using Thalk::CHero;

// Heroes of two teams on an open floor of 16 x 16 cells, the first one the
// local hero, and an object the first one carries.
class HeroCarry : public CharacterTest::COpenFloorFixture
{
protected:
    // The last two arguments of AddThiefHero are the hero's index and team. The pointers are not
    // checked here, since a fatal gtest assertion cannot be used in a constructor; each test
    // therefore starts by asserting the ones it needs.
    HeroCarry()
    {
        m_pThrower = AddThiefHero(m_spScene, Cell(4, 4), 0, 1);
        m_pEnemy = AddThiefHero(m_spScene, Cell(10, 4), 1, 2);
        m_pMatch->SetLocalPlayerIndex(0);
        m_pObject = MakeThief<CThrowableDouble>(Cell(4, 5), Thalk::KIND_CASE, 0);
    }

    void Carry(CCharacter& kCarrier, CThrowableDouble& kObject)
    {
        InStep([&] { kCarrier.SetCarriedObject(&kObject); });
    }
    bool ThrowOrLeave(bool bThrow)
    {
        // The result leaves the lambda through this captured local, which stays false if the
        // lambda does not run.
        bool bResult = false;
        InStep([&] { bResult = m_pThrower->ThrowOrLeaveObject(bThrow); });
        return bResult;
    }

    CHero* m_pThrower = nullptr;
    CHero* m_pEnemy = nullptr;
    CThrowableDouble* m_pObject = nullptr;
};

TEST_F(HeroCarry, CarryingLinksBothSidesAndEndsTheCarriersCommand)
{
    ASSERT_TRUE(m_pThrower && m_pObject);
    // The command is given before the object is taken, so that its end can be seen: the kind goes
    // from COMMAND_MOVING to COMMAND_UNKNOWN.
    Command(*m_pThrower, CCommandInfos(Thalk::COMMAND_MOVING, Cell(8, 8)));
    Carry(*m_pThrower, *m_pObject);
    EXPECT_EQ(m_pThrower->GetCarriedObject(), m_pObject);
    EXPECT_EQ(m_pObject->GetCarrier(), m_pThrower);
    EXPECT_EQ(m_pThrower->GetCurrentCommand().m_iKind, Thalk::COMMAND_UNKNOWN);
    // The number in brackets is the hero's index. A count of exactly 1 also fails if the command
    // were reset twice.
    EXPECT_EQ(CountTurnLog("SetCurrentCommand (ThrowableActor::SetCarrier) Name : Thief (0)"), 1);

    // Handed to another carrier, the first one forgets it.
    Carry(*m_pEnemy, *m_pObject);
    EXPECT_EQ(m_pThrower->GetCarriedObject(), nullptr);
    EXPECT_EQ(m_pEnemy->GetCarriedObject(), m_pObject);
    EXPECT_EQ(m_pObject->GetCarrier(), m_pEnemy);

    // A new spawn lets the object go.
    InStep([&] { m_pEnemy->ClearCommand(); });
    EXPECT_EQ(m_pEnemy->GetCarriedObject(), nullptr);
    EXPECT_EQ(m_pObject->GetCarrier(), nullptr);
}

TEST_F(HeroCarry, WithoutThrowTheObjectIsPutDownWhereTheHeroStands)
{
    ASSERT_TRUE(m_pThrower && m_pObject);
    // Even with bThrow set, empty hands give false and leave the object untouched.
    EXPECT_FALSE(ThrowOrLeave(true)) << "nothing carried";
    EXPECT_TRUE(m_pObject->m_vkCalls.empty());

    Carry(*m_pThrower, *m_pObject);
    EXPECT_TRUE(ThrowOrLeave(false));
    ASSERT_EQ(m_pObject->m_vkCalls.size(), 1u);
    const CThrowableDouble::CCall& kDrop = m_pObject->m_vkCalls[0];
    EXPECT_EQ(kDrop.m_strWhat, "Drop");
    // The first two values are the hero's own position and the third is his height, so the object
    // goes down at his feet and not at a command's point.
    EXPECT_EQ(kDrop.m_afValues[0], m_pThrower->GetPosition().x);
    EXPECT_EQ(kDrop.m_afValues[1], m_pThrower->GetPosition().y);
    EXPECT_EQ(kDrop.m_afValues[2], m_pThrower->GetHeight());
    EXPECT_FALSE(kDrop.m_bKeep);
    EXPECT_TRUE(kDrop.m_bMark);
    EXPECT_EQ(m_pThrower->GetCarriedObject(), nullptr);
    EXPECT_TRUE(m_pThrower->GetPath().empty());
}

TEST_F(HeroCarry, AThrownObjectLandsOnTheFreeCellNearestTheCommandsPoint)
{
    ASSERT_TRUE(m_pThrower && m_pObject);
    const struct
    {
        const char* m_szName;
        bool m_bTreasure;
        bool m_bPointTaken;
    } akCases[] = {
        {"a crate at a free point", false, false},
        {"a crate at a taken point", false, true},
        {"a treasure", true, false},
    };
    const NiPoint3 kPoint = Cell(7, 7);
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_szName);
        // The same object serves all three cases. Without clearing, the second case would find
        // four calls instead of two, and the indices below would read the first case's calls.
        m_pObject->m_vkCalls.clear();
        m_pObject->m_bTreasure = kCase.m_bTreasure;
        // The cell is written in each case, also when it is free, because the grid keeps the taken
        // cell of the second case into the third.
        m_pGrid->SetCellAtPosition(
            kPoint.x, kPoint.y, kCase.m_bPointTaken ? Thalk::CPathFind::CELL_TAKEN : Thalk::CPathFind::CELL_FREE, 1.0f);
        // The expected landing is asked of the grid before the throw, on the same cell state that
        // the throw will meet.
        const NiPoint3 kLanding = m_pGrid->FindFreeCellNear(kPoint);
        // The statistic is never reset between cases, so it is compared with its value just before
        // the throw: a treasure adds 1, a crate adds 0.
        const float fThrown = m_pThrower->GetStatistic(Thalk::STAT_THROWTREASURE);
        Carry(*m_pThrower, *m_pObject);
        Command(*m_pThrower, CCommandInfos(Thalk::COMMAND_THROWING, kPoint));
        EXPECT_TRUE(ThrowOrLeave(true));
        ASSERT_EQ(m_pObject->m_vkCalls.size(), 2u);
        EXPECT_EQ(m_pObject->m_vkCalls[0].m_strWhat, "Drop");
        EXPECT_TRUE(m_pObject->m_vkCalls[0].m_bKeep) << "kept until it is thrown";
        const CThrowableDouble::CCall& kThrow = m_pObject->m_vkCalls[1];
        EXPECT_EQ(kThrow.m_strWhat, "Throw");
        EXPECT_EQ(kThrow.m_afValues[0], kLanding.x);
        EXPECT_EQ(kThrow.m_afValues[1], kLanding.y);
        // The free cell search answers the corner of the cell it found.
        const bool bMoved = kLanding.x + 0.25f != kPoint.x || kLanding.y + 0.25f != kPoint.y;
        // A free point keeps its own cell: with a corner at 3.5 the centre is 3.5 + 0.25 = 3.75,
        // equal to the point. A taken point has to give another cell, so at least one axis
        // differs.
        EXPECT_EQ(bMoved, kCase.m_bPointTaken);
        EXPECT_EQ(kThrow.m_afValues[2], m_pThrower->GetPosition().x);
        EXPECT_EQ(kThrow.m_afValues[3], m_pThrower->GetPosition().y);
        EXPECT_EQ(m_pThrower->GetStatistic(Thalk::STAT_THROWTREASURE), fThrown + (kCase.m_bTreasure ? 1.0f : 0.0f));
        EXPECT_EQ(m_pThrower->GetCarriedObject(), nullptr);
    }
}

TEST_F(HeroCarry, ABombFliesAtItsTargetWhichThenTakesNoHitOrRestOrder)
{
    ASSERT_TRUE(m_pThrower && m_pEnemy && m_pObject);
    m_pObject->m_bBombObject = true;
    Carry(*m_pThrower, *m_pObject);
    // The target gets a command of its own, so the test can see that the throw ends it.
    Command(*m_pEnemy, CCommandInfos(Thalk::COMMAND_MOVING, Cell(12, 12)));
    Command(*m_pThrower, CCommandInfos(Thalk::COMMAND_THROWING, m_pEnemy));
    // Remembering the log's size limits the count below to the entries the throw itself adds.
    const std::size_t uiLog = m_host.m_vstrTurnLog.size();
    EXPECT_TRUE(ThrowOrLeave(true));
    ASSERT_EQ(m_pObject->m_vkCalls.size(), 2u);
    const CThrowableDouble::CCall& kThrow = m_pObject->m_vkCalls[1];
    EXPECT_EQ(kThrow.m_strWhat, "ThrowAt");
    EXPECT_EQ(kThrow.m_pTarget, m_pEnemy);
    EXPECT_EQ(kThrow.m_afValues[0], m_pThrower->GetPosition().x);
    EXPECT_EQ(kThrow.m_afValues[1], m_pThrower->GetPosition().y);
    EXPECT_TRUE(m_pEnemy->HasIncomingBomb());
    EXPECT_TRUE(m_pEnemy->HasBombFlag());
    EXPECT_EQ(m_pEnemy->GetCurrentCommand().m_iKind, Thalk::COMMAND_UNKNOWN);
    ASSERT_GT(m_host.m_vstrTurnLog.size(), uiLog);
    EXPECT_EQ(std::count(m_host.m_vstrTurnLog.begin() + static_cast<std::ptrdiff_t>(uiLog), m_host.m_vstrTurnLog.end(),
                         "SetCurrentCommand (CHero::ThrowOrLeaveObject) Name : Thief (1)"),
              1);

    // While the bomb flies at it, the target refuses the hit and rest orders.
    InStep(
        [&]
        {
            Thalk::CNetCommand kHit;
            kHit.m_iCommand = Thalk::NETCMD_HIT;
            // Word 0 is the index of the hero to hit and word 1 is 0 for a hero, so this orders
            // the enemy to hit the thrower.
            kHit.SetInt(0, 0);
            kHit.SetInt(1, 0);
            m_pEnemy->ReceiveOrder(kHit);
            Thalk::CNetCommand kRest;
            kRest.m_iCommand = Thalk::NETCMD_STARTREST;
            m_pEnemy->ReceiveOrder(kRest);
        });
    EXPECT_EQ(m_pEnemy->GetCurrentCommand().m_iKind, Thalk::COMMAND_UNKNOWN);
    EXPECT_FALSE(m_pEnemy->IsResting());
}

TEST_F(HeroCarry, ABombForAHeroWhoseHandsAreFullStaysWithTheThrower)
{
    ASSERT_TRUE(m_pThrower && m_pEnemy && m_pObject);
    CThrowableDouble* pCrate = MakeThief<CThrowableDouble>(Cell(10, 5), Thalk::KIND_CASE, 0);
    ASSERT_NE(pCrate, nullptr);
    Carry(*m_pEnemy, *pCrate);
    m_pObject->m_bBombObject = true;
    Carry(*m_pThrower, *m_pObject);
    Command(*m_pThrower, CCommandInfos(Thalk::COMMAND_THROWING, m_pEnemy));
    // The answer is true although the bomb stays in the hands, so the result alone does not tell
    // whether an object was thrown.
    EXPECT_TRUE(ThrowOrLeave(true));
    ASSERT_EQ(m_pObject->m_vkCalls.size(), 1u) << "put down with keep, never thrown";
    EXPECT_EQ(m_host.m_vstrAlerts, std::vector<std::string>{"NoThrow"});
    EXPECT_EQ(m_pThrower->GetCarriedObject(), m_pObject);
    EXPECT_FALSE(m_pEnemy->HasBombFlag());
    EXPECT_FALSE(m_pEnemy->HasIncomingBomb());

    // Only the local player sees the refusal.
    m_pMatch->SetLocalPlayerIndex(1);
    EXPECT_TRUE(ThrowOrLeave(true));
    // The alerts were not emptied after the first refusal, so a size of 1 means that the second
    // one added none.
    EXPECT_EQ(m_host.m_vstrAlerts.size(), 1u);
}

TEST_F(HeroCarry, ABombThrownAtAMonsterMarksItWithoutAnIncomingFlag)
{
    ASSERT_TRUE(m_pThrower && m_pObject);
    CCharacter* pMonster = MakeThief<CCharacter>(Cell(8, 4), Thalk::KIND_MONSTER, 0);
    ASSERT_NE(pMonster, nullptr);
    m_pObject->m_bBombObject = true;
    Carry(*m_pThrower, *m_pObject);
    Command(*m_pThrower, CCommandInfos(Thalk::COMMAND_THROWING, pMonster));
    EXPECT_TRUE(ThrowOrLeave(true));
    ASSERT_EQ(m_pObject->m_vkCalls.size(), 2u);
    EXPECT_EQ(m_pObject->m_vkCalls[1].m_pTarget, pMonster);
    // The flag is read through CCharacter, so a bomb's target need not be a CHero.
    EXPECT_TRUE(pMonster->HasBombFlag());
}
} // namespace
