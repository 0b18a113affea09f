/*
 * An order to take an object travels as a network command to a hero, which looks the object up by
 * instance id and turns the order into a current command. The fixture sets out a taker, a
 * team-mate and one registered object, and Order wraps the sending. Other tests call TakeBy
 * directly to see who may carry what, and a last one checks the sum behind the treasure's gauge
 * without any game.
 */
#include "OpenFloorFixture.h"
#include "ThrowableDouble.h"

#include "Thalk/Game/Actors/Character/Cases/TreasureActor.h"
#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Net/Command/NetCommand.h"

#include <gtest/gtest.h>

namespace
{
using CharacterTest::CThrowableDouble;
using Thalk::CCommandInfos;
using Thalk::CHero;

// Two heroes of team 1 and an object of the match registered under
// instance id 7, which no character id equals.
class HeroTake : public CharacterTest::COpenFloorFixture
{
protected:
    HeroTake()
    {
        m_pTaker = AddThiefHero(m_spScene, Cell(4, 4), 0, 1);
        m_pMate = AddThiefHero(m_spScene, Cell(10, 4), 1, 1);
        m_pObject = MakeThief<CThrowableDouble>(Cell(4, 5), Thalk::KIND_TREASURE, 0);
        // A failed creation leaves the pointer null and the tests stop on their own assertion.
        if (m_pObject)
        {
            // The id counter is reset before the fixed id is registered, and the object has its id
            // before the match receives it.
            Thalk::Identifiable<Thalk::ThrowableActor>::ResetIds();
            m_pObject->RegisterId(OBJECT_ID);
            InStep([&] { m_pMatch->AddThrowable(m_pObject, m_spScene, false); });
        }
    }

    void Order(CHero& kHero, std::int32_t iId)
    {
        Thalk::CNetCommand kTake;
        kTake.m_iCommand = Thalk::NETCMD_TARGET_THROWABLE_ACTOR;
        // The id travels as integer 0 of the command.
        kTake.SetInt(0, iId);
        InStep([&] { kHero.ReceiveOrder(kTake); });
    }

    static constexpr std::int32_t OBJECT_ID = 7;
    CHero* m_pTaker = nullptr;
    CHero* m_pMate = nullptr;
    CThrowableDouble* m_pObject = nullptr;
};

TEST_F(HeroTake, TheTakeOrderNamesTheObjectByItsInstanceId)
{
    ASSERT_TRUE(m_pTaker && m_pObject);
    // Tried in turn are the object's character id, 8 and -1. The first shows that the lookup does
    // not fall back on character ids.
    for (const std::int32_t iId : {m_pObject->GetCharacterId(), OBJECT_ID + 1, -1})
    {
        SCOPED_TRACE(iId);
        Order(*m_pTaker, iId);
        EXPECT_TRUE(m_pTaker->GetCurrentCommand().IsEmpty()) << "no throwable has that id";
    }
    Order(*m_pTaker, OBJECT_ID);
    EXPECT_EQ(m_pTaker->GetCurrentCommand().m_iKind, Thalk::COMMAND_TAKING);
    EXPECT_EQ(m_pTaker->GetTakeTarget(), m_pObject);
    // The number at the end of the log name tells the branches apart: 1 is the take itself, 2 the
    // walk to a carrier.
    EXPECT_EQ(CountTurnLog("SetCurrentCommand (CHero::ReceiveCommandTargetThrowableActor-1) Name : Thief (0)"), 1);
}

TEST_F(HeroTake, AnObjectAlreadyCarriedSendsTheHeroToItsCarrier)
{
    ASSERT_TRUE(m_pTaker && m_pMate && m_pObject);
    InStep([&] { EXPECT_TRUE(m_pObject->TakeBy(m_pMate)); });
    Order(*m_pTaker, OBJECT_ID);
    EXPECT_EQ(m_pTaker->GetCurrentCommand().m_iKind, Thalk::COMMAND_MOVING);
    // The mate was placed at cell 10 and the object at cell 4 along x, so this tells the carrier's
    // place from the spot where the object lay.
    EXPECT_EQ(m_pTaker->GetCurrentCommand().m_kPoint.x, m_pMate->GetPosition().x);
    EXPECT_EQ(CountTurnLog("SetCurrentCommand (CHero::ReceiveCommandTargetThrowableActor-2) Name : Thief (0)"), 1);
}

TEST_F(HeroTake, OnlyAFreeTakerWithEmptyHandsTakesAnObjectNobodyCarries)
{
    ASSERT_TRUE(m_pTaker && m_pMate && m_pObject);
    // This second object serves only to fill the mate's hands, and is never added to the match.
    CThrowableDouble* pOther = MakeThief<CThrowableDouble>(Cell(8, 8), Thalk::KIND_CASE, 0);
    ASSERT_NE(pOther, nullptr);
    InStep(
        [&]
        {
            EXPECT_FALSE(m_pObject->TakeBy(nullptr));
            m_pMate->SetBombFlag(true);
            EXPECT_FALSE(m_pObject->TakeBy(m_pMate)) << "a bomb in the hands";
            // The flag is cleared before the next attempts, so that the later refusal comes from
            // the carried object and not from the bomb.
            m_pMate->SetBombFlag(false);
            EXPECT_TRUE(pOther->TakeBy(m_pMate));
            EXPECT_FALSE(m_pObject->TakeBy(m_pMate)) << "hands full";
            EXPECT_TRUE(m_pObject->TakeBy(m_pTaker));
            EXPECT_FALSE(m_pObject->TakeBy(m_pTaker)) << "already carried";
        });
    EXPECT_EQ(m_pObject->GetCarrier(), m_pTaker);
    EXPECT_EQ(m_pTaker->GetCarriedObject(), m_pObject);
    // Being carried does not hide the object.
    EXPECT_TRUE(m_pObject->IsShown());
}

TEST(TreasureLove, ACarrierPullsTheGaugeToItsSideFasterFromTheOtherSide)
{
    const struct
    {
        std::int32_t m_iTeam;
        float m_fGauge;
        // Team 1 pulls up and team 2 pulls down, by 0.05 for a 50 ms step. The factor 3 applies on
        // the other team's side: team 1 at -2 gains 0.15. A gauge of exactly 0 counts as team 1's
        // side, so team 1 gains 0.05 there and team 2 takes away 0.15.
        float m_fDelta;
    } akCases[] = {
        {1, -2.0f, 0.05f * 3.0f}, {2, -2.0f, -0.05f},       {1, 0.0f, 0.05f},
        {1, 2.0f, 0.05f},         {2, 2.0f, -0.05f * 3.0f}, {2, 0.0f, -0.05f * 3.0f},
    };
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(::testing::Message() << "team " << kCase.m_iTeam << " gauge " << kCase.m_fGauge);
        EXPECT_FLOAT_EQ(Thalk::TreasureActor::LoveDelta(kCase.m_iTeam, kCase.m_fGauge, 50.0f, 3.0f), kCase.m_fDelta);
    }
}
} // namespace
