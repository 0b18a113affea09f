/*
 * Checks the records which the command makers add to the network manager's pending list, and the
 * history lines written beside them. No game is started: the fixture builds the manager and a
 * handful of actors itself. Each test calls makers on those actors and reads the outcome back
 * through Made(), in the order of the calls. The test framework builds a new fixture for each
 * test, so a list starts empty and indexes count from the test's own first call.
 */
#include "Sdk/Common/LogCapture.h"
#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Net/NetCommandManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using Thalk::CNetCommand;

// The hero with player id 2 issues the commands, and the target has id 3, so the two can't be
// confused in a record. The monster and the trap are told apart by their kind alone.
class NetCommandMakers : public ::testing::Test
{
protected:
    NetCommandMakers()
    {
        m_kHero.SetPlayerId(2);
        m_kMonster.SetKind(Thalk::KIND_MONSTER);
        m_kTrap.SetKind(Thalk::KIND_TRAP);
        m_kTarget.SetPlayerId(3);
        m_kTarget.SetKind(Thalk::KIND_HERO);
        // Only the issuing player gets a history here; the line counts below are read for id 2.
        m_kMakers.GetHistories().AddPlayer(2);
    }

    const std::vector<CNetCommand>& Made() const { return m_kNet.GetPendingCommands(); }

    // Builds an expected record. Words that are not listed keep what a new CNetCommand holds. The
    // list must not be longer than m_auiParams, as the copy has no bounds check.
    static CNetCommand Record(std::int32_t iType, std::int32_t idActor, std::vector<std::uint32_t> vuiWords)
    {
        CNetCommand k;
        k.m_iCommand = iType;
        k.m_idActor = idActor;
        for (std::size_t i = 0; i < vuiWords.size(); ++i)
            k.m_auiParams[i] = vuiWords[i];
        return k;
    }

    // Gets a float's word through the command's own SetFloat, so that expected records use the
    // same encoding as made ones.
    static std::uint32_t Bits(float f)
    {
        CNetCommand k;
        k.SetFloat(0, f);
        return k.m_auiParams[0];
    }

    Thalk::CNetCommandManager m_kNet;
    // A reference into m_kNet, which must therefore stay declared before it: members are
    // initialised in order of declaration.
    Thalk::CNetCommandMakers& m_kMakers = m_kNet.GetCommandMakers();
    Thalk::CHero m_kHero;
    Thalk::CHero m_kTarget;
    Thalk::CCharacter m_kMonster;
    Thalk::CCharacter m_kTrap;
    // A plain actor, for the cases where a maker is given something other than a character.
    Sdk::CActor m_kNotACharacter;
};

TEST_F(NetCommandMakers, EachMakerWritesItsWordsForTheIssuingCharacter)
{
    ::Test::CCaptureLog kLog(false);
    // The numbers passed to the makers mostly differ from call to call, so a word from the wrong
    // argument shows up in the comparison.
    EXPECT_TRUE(m_kMakers.MakeGotoPos(&m_kHero, 1.5f, -2.0f));
    EXPECT_TRUE(m_kMakers.MakeStop(&m_kHero));
    EXPECT_TRUE(m_kMakers.MakeHit(&m_kHero, &m_kTarget));
    EXPECT_TRUE(m_kMakers.MakeHit(&m_kHero, &m_kMonster));
    EXPECT_TRUE(m_kMakers.MakeHit(&m_kHero, &m_kTrap));
    EXPECT_TRUE(m_kMakers.MakeHitMeca(&m_kHero, 0));
    EXPECT_TRUE(m_kMakers.MakeUseFx(&m_kHero, 7));
    EXPECT_TRUE(m_kMakers.MakeUseFxOnTarget(&m_kHero, &m_kMonster, 8));
    EXPECT_TRUE(m_kMakers.MakeUseFxOnMeca(&m_kHero, 4, 9));
    EXPECT_TRUE(m_kMakers.MakeUseFxOnPoint(&m_kHero, 3.0f, 4.0f, 10));
    EXPECT_TRUE(m_kMakers.MakeUseItem(&m_kHero, 11));
    EXPECT_TRUE(m_kMakers.MakeUseItemOnTarget(&m_kHero, &m_kTarget, 12));
    EXPECT_TRUE(m_kMakers.MakeUseItemOnPoint(&m_kHero, 5.0f, 6.0f, 13));
    EXPECT_TRUE(m_kMakers.MakeUseMeca(&m_kHero, 5));
    EXPECT_TRUE(m_kMakers.MakeStartRest(&m_kHero));
    EXPECT_TRUE(m_kMakers.MakeThrow(&m_kHero, 7.0f, 8.0f));
    EXPECT_TRUE(m_kMakers.MakeThrowOnTarget(&m_kHero, &m_kTrap));
    EXPECT_TRUE(m_kMakers.MakeTargetThrowableActor(&m_kHero, &m_kTarget));
    EXPECT_TRUE(m_kMakers.MakeBuySpell(&m_kHero, 14, 2));
    m_kMakers.MakeRandSync(0xDEADBEEFu);
    m_kMakers.MakeNetSettings(-1, 60000, 255, -1);
    const std::uint32_t uiMinus1 = 0xFFFFFFFFu;
    // One record for each call above, in the same order. In type 3 the second word tells the
    // target's kind: {3, 0} is the hero with id 3, {0, 1] the monster, {0, 3} the trap and {0, 2}
    // mechanism 0. Types 5 and 9 put the player id third and the kind fourth, before the effect or
    // item id. Type 15 writes 1 for the trap, where type 3 writes 3. The last two have no issuing
    // actor and carry 0.
    const std::vector<CNetCommand> vkExpected = {
        Record(2, 2, {Bits(1.5f), Bits(-2.0f)}),
        Record(17, 2, {}),
        Record(3, 2, {3, 0}),
        Record(3, 2, {0, 1}),
        Record(3, 2, {0, 3}),
        Record(3, 2, {0, 2}),
        Record(4, 2, {7}),
        Record(5, 2, {0, 0, 0, 1, 8}),
        Record(6, 2, {4, 2, 9}),
        Record(7, 2, {Bits(3.0f), Bits(4.0f), 10}),
        Record(8, 2, {11}),
        Record(9, 2, {0, 0, 3, 0, 12}),
        Record(10, 2, {Bits(5.0f), Bits(6.0f), 13}),
        Record(11, 2, {5}),
        Record(12, 2, {}),
        Record(14, 2, {Bits(7.0f), Bits(8.0f)}),
        Record(15, 2, {0, 0, 0, 1}),
        Record(16, 2, {3}),
        Record(18, 2, {14, 2}),
        Record(1, 0, {0xDEADBEEFu}),
        Record(19, 0, {uiMinus1, 60000, 255, uiMinus1}),
    };
    // Must stop the test on a mismatch, since the loop indexes both lists by the same counter.
    ASSERT_EQ(Made().size(), vkExpected.size());
    for (std::size_t i = 0; i < vkExpected.size(); ++i)
        EXPECT_EQ(Made()[i], vkExpected[i]) << "record " << i << " type " << vkExpected[i].m_iCommand;
    // Every made command but the two without actor is in the made histories
    // (a hero without maximum life has no life).
    using H = Thalk::CNetCommandHistories;
    const auto& vstrMade = m_kMakers.GetHistories().GetLines(H::MADE, 2);
    // Of the 21 records, two have no actor, which leaves 19. BuySpell goes to a list of its own,
    // so 18 remain here.
    ASSERT_EQ(vstrMade.size(), 18u);
    EXPECT_EQ(vstrMade[0], "Turn(0) :  DefaultText NOLIFE  GotoPos 1.500000,-2.000000");
    EXPECT_EQ(m_kMakers.GetHistories().GetLines(H::MADE_BUYSPELL, 2),
              std::vector<std::string>{"Turn(0) :  DefaultText NOLIFE  BuySpell 14 ,2"});
    EXPECT_EQ(kLog.Count(), 0u) << kLog.Last().m_strText;
}

TEST_F(NetCommandMakers, WithoutCharactersTheyMakeNothing)
{
    // A null actor answers false; no character, or no target, answers true.
    EXPECT_FALSE(m_kMakers.MakeGotoPos(nullptr, 1.0f, 1.0f));
    EXPECT_FALSE(m_kMakers.MakeHit(nullptr, &m_kTarget));
    EXPECT_FALSE(m_kMakers.MakeUseFxOnTarget(nullptr, &m_kTarget, 1));
    EXPECT_FALSE(m_kMakers.MakeBuySpell(nullptr, 1, 1));
    // BuySpell answers false for an actor that is no character, whereas GotoPos and Stop answer
    // true. UseMeca without a mechanism and ThrowOnTarget without a target answer false as well.
    EXPECT_FALSE(m_kMakers.MakeBuySpell(&m_kNotACharacter, 1, 1));
    EXPECT_FALSE(m_kMakers.MakeUseMeca(&m_kHero, Thalk::CNetCommandMakers::NO_MECHANISM));
    EXPECT_FALSE(m_kMakers.MakeThrowOnTarget(&m_kHero, nullptr));
    EXPECT_TRUE(m_kMakers.MakeGotoPos(&m_kNotACharacter, 1.0f, 1.0f));
    EXPECT_TRUE(m_kMakers.MakeStop(&m_kNotACharacter));
    EXPECT_TRUE(m_kMakers.MakeHit(&m_kHero, &m_kNotACharacter));
    EXPECT_TRUE(m_kMakers.MakeHit(&m_kHero, nullptr));
    EXPECT_TRUE(m_kMakers.MakeHitMeca(&m_kHero, Thalk::CNetCommandMakers::NO_MECHANISM));
    EXPECT_TRUE(m_kMakers.MakeUseFxOnTarget(&m_kHero, &m_kNotACharacter, 1));
    EXPECT_TRUE(m_kMakers.MakeUseFxOnMeca(&m_kHero, Thalk::CNetCommandMakers::NO_MECHANISM, 1));
    EXPECT_TRUE(m_kMakers.MakeThrowOnTarget(&m_kHero, &m_kNotACharacter));
    EXPECT_TRUE(m_kMakers.MakeTargetThrowableActor(&m_kHero, nullptr));
    // The calls that answered true added nothing either, so a maker's answer does not tell whether
    // a command was made.
    EXPECT_TRUE(Made().empty());
}

TEST_F(NetCommandMakers, AnItemIdOfMinusOneAssertsAndIsStillMade)
{
    ::Test::CCaptureLog kLog(true);
    EXPECT_TRUE(m_kMakers.MakeUseItem(&m_kHero, -1));
    ASSERT_EQ(Made().size(), 1u);
    EXPECT_EQ(Made()[0].GetInt(0), -1);
    ASSERT_GT(kLog.Count(), 0u);
    bool bReported = false;
    // Searches all captured texts, as the report need not be the last one.
    for (const std::string& strText : kLog.m_output.Texts())
        bReported |= strText.find("wrong item id") != std::string::npos;
    EXPECT_TRUE(bReported);
}

TEST_F(NetCommandMakers, WithoutMatchNoCharacterIsFound)
{
    ::Test::CCaptureLog kLog(false);
    // Id 2 is the fixture's hero, yet the search goes through the match it is given, and with a
    // null one it finds nobody.
    EXPECT_EQ(Thalk::CNetCommandMakers::FindCharacterById(nullptr, 2, false), nullptr);
}
} // namespace
