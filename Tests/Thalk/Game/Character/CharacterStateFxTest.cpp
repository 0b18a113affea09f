/*
 * Checks how a character carries state FX: how instances are keyed, timed, summed into attributes
 * and state bits, and removed again. A test loads XML definitions with LoadStateFx, makes a
 * character, adds effects by name, lets time pass and reads the result from getters, the state FX
 * map or the turn log. Adding or stepping changes the instances, and RefreshStateFXAlterations
 * then recomputes the sums, so a refresh comes before speed, armour or bits are read. Later tests
 * follow the effects outward, to the match checksum, the speed of a treasure carrier, the commands
 * of other characters and the go-to marker.
 */
#include "AttributeFixture.h"
#include "ThrowableDouble.h"

#include "Thalk/Game/Actors/Match/ActorSelection.h"

#include <gtest/gtest.h>

namespace
{
using CharacterTest::BonusState;
using CharacterTest::CAttributeFixture;
using CharacterTest::EBonus;
using CharacterTest::StateFxElement;
using Thalk::CCharacter;
using Thalk::CCommandInfos;

// Gives the XML body of a definition whose effect is a state bit rather than an attribute bonus,
// which is what BonusState builds.
std::string SpecificState(const std::string& strState)
{
    return "<State><SpecificState>" + strState + "</SpecificState></State>";
}

// Adds to the attribute fixture the two operations these tests repeat, each paired with the
// refresh that makes its effect readable.
class CharacterStateFx : public CAttributeFixture
{
protected:
    // Returns what AddStateFX returned, which is not proof that an instance is carried: a dead
    // character gets true and an empty map. The defaults give a temporary effect, dropped on
    // expiry, with stack mode 0 and a stack limit of 1.
    bool Add(CCharacter& kCharacter, const std::string& strName, float fDuration, std::int32_t iStackMode = 0,
             std::int32_t iStackLimit = 1, bool bPermanent = false, bool bKeep = false)
    {
        bool bAdded = false;
        InStep(
            [&] {
                bAdded = kCharacter.AddStateFX(strName, fDuration, bPermanent, bKeep, iStackMode, nullptr, iStackLimit);
            });
        // Sums are recomputed here even when the add failed, so the getters read after Add match
        // the current map.
        kCharacter.RefreshStateFXAlterations();
        return bAdded;
    }

    // Advances the state FX alone by iSteps fixed steps of 50 ms; 20 steps make one second. The
    // time is passed in milliseconds, while durations are in seconds. Refreshing inside the loop
    // makes an expiry or the end of a cooldown show in the sums of the same step.
    void StepFx(CCharacter& kCharacter, int iSteps)
    {
        for (int i = 0; i < iSteps; ++i)
        {
            InStep([&] { kCharacter.StepStateFX(static_cast<float>(STEP_MS)); });
            kCharacter.RefreshStateFXAlterations();
        }
    }

    // Lists the keys in the map's own order. That order matters to the tests below, since it is
    // also the order in which instances are stepped and their state bits gathered.
    static std::vector<std::string> Keys(const CCharacter& kCharacter)
    {
        std::vector<std::string> vstrKeys;
        for (const auto& kEntry : kCharacter.GetStateFxMap())
            vstrKeys.push_back(kEntry.first);
        return vstrKeys;
    }
};

// In stack mode 0 a second add under the same name updates the one instance instead of creating
// another, so the -1 counts once and a speed of 3 becomes 2.
TEST_F(CharacterStateFx, AddingAgainRefreshesAndKeepsTheLongerDuration)
{
    ASSERT_TRUE(LoadStateFx(StateFxElement("Slow", "Reduction", BonusState("VD", -1))));
    CCharacter* pCharacter = Fighter();
    ASSERT_NE(pCharacter, nullptr);
    EXPECT_TRUE(Add(*pCharacter, "Slow", 5.0f));
    EXPECT_TRUE(Add(*pCharacter, "Slow", 3.0f));
    ASSERT_EQ(pCharacter->GetStateFxMap().size(), 1u);
    const Thalk::StateFX& kFx = *pCharacter->GetStateFxMap().at("Slow");
    // The two durations follow different rules: the full one keeps the larger of 5 and 3, while
    // the remaining one takes the latest value, 3, even though that shortens it.
    EXPECT_EQ(kFx.m_fDuration, 5.0f);
    EXPECT_EQ(kFx.m_fCurrentDuration, 3.0f);
    EXPECT_EQ(pCharacter->GetVD(), 2.0f);
}

// With stack mode 2 and a limit of 3, the first instance uses the bare name and the next ones
// append the counter, which goes 0, 1 and ends at 2. All three -0.5 records count, so the speed is
// 3 - 1.5 = 1.5.
TEST_F(CharacterStateFx, StackingInstancesAreKeyedByTheStackCounter)
{
    ASSERT_TRUE(LoadStateFx(StateFxElement("Slow", "Reduction", BonusState("VD", -0.5f, EBonus::STACKING))));
    CCharacter* pCharacter = Fighter();
    ASSERT_NE(pCharacter, nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Add(*pCharacter, "Slow", 5.0f, 2, 3));
    EXPECT_EQ(Keys(*pCharacter), (std::vector<std::string>{"Slow", "Slow0", "Slow1"}));
    EXPECT_EQ(pCharacter->GetStateFxStackCounter(), 2u);
    EXPECT_FLOAT_EQ(pCharacter->GetVD(), 1.5f);
}

TEST_F(CharacterStateFx, AlterationsCombineLargestSmallestStackedAndAdditive)
{
    // Plain records give their largest and smallest value, stacking ones are summed up to the
    // limit, and additive ones are added on top. In the third row 30 - 20 + 5 = 15. In the fifth
    // the stacked 10 beats the plain 5 and takes its place, so 10 - 3 = 7.
    const struct
    {
        const char* m_szName;
        std::vector<std::pair<float, EBonus>> m_vkRecords;
        std::int32_t m_iStackLimit;
        float m_fExpected;
    } akCases[] = {
        {"two stacking +10 with a stack limit of 1", {{10, EBonus::STACKING}, {10, EBonus::STACKING}}, 1, 10},
        {"two stacking +10 with a stack limit of 2", {{10, EBonus::STACKING}, {10, EBonus::STACKING}}, 2, 20},
        {"+30 and -20 plain and +5 additive",
         {{30, EBonus::PLAIN}, {-20, EBonus::PLAIN}, {5, EBonus::ADDITIVE}},
         1,
         15},
        {"only the largest of two plain", {{30, EBonus::PLAIN}, {20, EBonus::PLAIN}}, 1, 30},
        {"stacked above the largest", {{5, EBonus::PLAIN}, {10, EBonus::STACKING}, {-3, EBonus::PLAIN}}, 1, 7},
        {"the largest with the smaller of smallest and stacked", {{30, EBonus::PLAIN}, {10, EBonus::STACKING}}, 1, 30},
    };
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_szName);
        // Records get the distinct names Fx0, Fx1 and so on, so they are separate instances even
        // in stack mode 0. The stack limit therefore caps stacking records across different names:
        // two +10 with a limit of 1 give 10.
        std::string strElements;
        for (std::size_t i = 0; i < kCase.m_vkRecords.size(); ++i)
            strElements += StateFxElement("Fx" + std::to_string(i), "Divers",
                                          BonusState("Ar", kCase.m_vkRecords[i].first, kCase.m_vkRecords[i].second));
        ASSERT_TRUE(LoadStateFx(strElements));
        CCharacter* pCharacter = Fighter();
        ASSERT_NE(pCharacter, nullptr);
        for (std::size_t i = 0; i < kCase.m_vkRecords.size(); ++i)
            Add(*pCharacter, "Fx" + std::to_string(i), 5.0f, 0, kCase.m_iStackLimit);
        // Reads the state FX share of the attribute rather than GetAr, which would also include
        // the character's base armour of its own.
        EXPECT_FLOAT_EQ(pCharacter->GetAttributes().m_afStateFx[Thalk::ATTRIBUTE_AR], kCase.m_fExpected);
    }
}

// State bits are gathered in key order, so an immunity blocks the bits of maledictions whose key
// comes after its own. The names are chosen to put the immunity first on one character and last on
// the other.
TEST_F(CharacterStateFx, ImmunityKeepsOutTheStateBitsOfLaterKeysAndTheAlterationsOfAll)
{
    const std::string strMalediction = "<State><SpecificState>Silence</SpecificState></State>" + BonusState("Ar", 20);
    const std::string strImmunity = "<State><SpecificState>ImmuneToMalediction</SpecificState></State>";
    ASSERT_TRUE(LoadStateFx(StateFxElement("A_Immunity", "Benediction", strImmunity) +
                            StateFxElement("B_Malediction", "Malediction", strMalediction) +
                            StateFxElement("A_Malediction", "Malediction", strMalediction) +
                            StateFxElement("B_Immunity", "Benediction", strImmunity)));
    CCharacter* pFirst = Fighter();
    CCharacter* pSecond = Fighter();
    ASSERT_TRUE(pFirst && pSecond);
    Add(*pFirst, "A_Immunity", 5.0f);
    Add(*pFirst, "B_Malediction", 5.0f);
    // A_Immunity is visited before B_Malediction, so Silence is dropped. The armour stays at its
    // base of 10 instead of rising to 30.
    EXPECT_EQ(pFirst->GetStateBits(), Thalk::STATE_IMMUNE_TO_MALEDICTION);
    EXPECT_EQ(pFirst->GetAr(), 10.0f);

    Add(*pSecond, "A_Malediction", 5.0f);
    Add(*pSecond, "B_Immunity", 5.0f);
    // Here A_Malediction is visited first and its Silence bit, 0x1, is already in when the
    // immunity is found. Changing the key order or the container would change this result.
    EXPECT_EQ(pSecond->GetStateBits(), Thalk::STATE_IMMUNE_TO_MALEDICTION | 0x1u);
    EXPECT_EQ(pSecond->GetAr(), 10.0f) << "the alterations use the final bits";
}

// Removal by flags looks at the state bits an instance gives, removal by families at the family of
// its definition. Both take a mask, so one call can name several.
TEST_F(CharacterStateFx, RemovedByFlagsOrFamiliesNoLongerCounts)
{
    ASSERT_TRUE(
        LoadStateFx(StateFxElement("Invisibility", "Divers", "<State><SpecificState>Invisible</SpecificState></State>",
                                   std::string(), 8.0f) +
                    StateFxElement("Slow", "Reduction", BonusState("VD", -1)) +
                    StateFxElement("Haste", "Augmentation", BonusState("VD", 1))));
    CCharacter* pCharacter = Fighter();
    ASSERT_NE(pCharacter, nullptr);
    Add(*pCharacter, "Invisibility", 8.0f, 0, 1, true);
    Add(*pCharacter, "Slow", 5.0f);
    Add(*pCharacter, "Haste", 5.0f);
    EXPECT_EQ(pCharacter->GetStateBits(), Thalk::STATE_INVISIBLE);
    pCharacter->RemoveStateFXByFlags(Thalk::STATE_INVISIBLE | Thalk::STATE_HIDDEN);
    pCharacter->RefreshStateFXAlterations();
    EXPECT_EQ(pCharacter->GetStateBits(), 0u) << "permanent ones too";
    // Slow and Haste survive the flag removal and cancel out: 3 - 1 + 1 = 3.
    EXPECT_EQ(pCharacter->GetVD(), 3.0f);
    // The family mask holds one bit per family, hence the shift; passing the enum value itself
    // would select other families.
    pCharacter->RemoveStateFXByFamilies(1u << Thalk::STATE_FAMILY_REDUCTION);
    pCharacter->RefreshStateFXAlterations();
    EXPECT_EQ(pCharacter->GetVD(), 4.0f);
    EXPECT_EQ(Keys(*pCharacter), (std::vector<std::string>{"Haste"}));
}

// The timer starts beyond its two-second limit, so the first step already draws two values, orders
// one move and restarts the timer from zero.
TEST_F(CharacterStateFx, ATerrorizedCharacterDrawsTwiceEachTimeItsTimerPassesTwoSeconds)
{
    ASSERT_TRUE(
        LoadStateFx(StateFxElement("Terror", "Malediction", "<State><SpecificState>Terrorized</SpecificState></State>",
                                   "<TerrorState>1</TerrorState>", 10.0f)));
    CCharacter* pCharacter = Fighter();
    ASSERT_NE(pCharacter, nullptr);
    Add(*pCharacter, "Terror", 10.0f);
    const std::size_t uiLog = m_host.m_vstrTurnLog.size();
    StepFx(*pCharacter, 1);
    EXPECT_EQ(CountTurnLogFrom(uiLog, "GetRandSync (CCharacter::StepStateFX) - Min : -5.000000 Max : 5.000000"), 2)
        << "the timer starts at 3 s";
    EXPECT_EQ(CountTurnLogFrom(uiLog, "SetCurrentCommand (CCharacter::StepStateFX) Thief (0)"), 1);
    EXPECT_EQ(pCharacter->GetCurrentCommand().m_iKind, Thalk::COMMAND_MOVING);
    // Forty steps of 0.05 s bring the timer to 2 s exactly, and the limit has to be exceeded, so
    // the next draw comes at the 41st. The whole test lasts 82 steps, or 4.1 s, well within the
    // effect's 10 s.
    StepFx(*pCharacter, 40);
    EXPECT_EQ(CountTurnLogFrom(uiLog, "GetRandSync (CCharacter::StepStateFX)"), 2) << "40 steps make 2 s, not more";
    StepFx(*pCharacter, 1);
    EXPECT_EQ(CountTurnLogFrom(uiLog, "GetRandSync (CCharacter::StepStateFX)"), 4);
    StepFx(*pCharacter, 40);
    EXPECT_EQ(CountTurnLogFrom(uiLog, "GetRandSync (CCharacter::StepStateFX)"), 4);
}

// Slow and Ward both last 0.1 s, which is two steps. They differ in the keep flag: Slow leaves the
// map when it expires and starts its cooldown, while Ward stays.
TEST_F(CharacterStateFx, EachStepLogsTheRemainingTimeAndExpiryRemovesTheInstance)
{
    ASSERT_TRUE(LoadStateFx(StateFxElement("Slow", "Reduction", BonusState("VD", -1), "<CoolDown>1</CoolDown>") +
                            StateFxElement("Ward", "Divers", "<State><SpecificState>Deaf</SpecificState></State>")));
    CCharacter* pCharacter = Fighter();
    ASSERT_NE(pCharacter, nullptr);
    Add(*pCharacter, "Slow", 0.1f);
    Add(*pCharacter, "Ward", 0.1f, 0, 1, false, true);
    const std::size_t uiLog = m_host.m_vstrTurnLog.size();
    StepFx(*pCharacter, 1);
    ASSERT_GT(m_host.m_vstrTurnLog.size(), uiLog);
    // The first new log line belongs to Slow because its key sorts before Ward.
    EXPECT_EQ(m_host.m_vstrTurnLog[uiLog],
              "StepStateFX - ChacterIndex  0 - ChacterName: Thief - FxName : Slow New Current Duration : 0.050000");
    EXPECT_EQ(pCharacter->GetVD(), 2.0f);
    StepFx(*pCharacter, 1);
    EXPECT_EQ(Keys(*pCharacter), (std::vector<std::string>{"Ward"})) << "kept after expiry";
    EXPECT_EQ(pCharacter->GetVD(), 3.0f);
    // The cooldown is recorded at expiry with its full value of 1 s; the step that ends the effect
    // takes nothing off it.
    ASSERT_EQ(pCharacter->GetStateFxCooldowns().count("Slow"), 1u);
    EXPECT_EQ(pCharacter->GetStateFxCooldowns().at("Slow"), 1.0f);

    // While the cooldown runs, a new instance is carried but its bits do not apply.
    ASSERT_TRUE(LoadStateFx(StateFxElement("Slow", "Reduction", "<State><SpecificState>Stun</SpecificState></State>",
                                           "<CoolDown>1</CoolDown>")));
    Add(*pCharacter, "Slow", 5.0f);
    EXPECT_EQ(pCharacter->GetStateBits() & Thalk::STATE_STUN, 0u);
    // Twenty steps use up the 1 s cooldown while the new instance still has about 4 s left, so its
    // stun starts to apply without being added again.
    StepFx(*pCharacter, 20);
    EXPECT_EQ(pCharacter->GetStateFxCooldowns().count("Slow"), 0u);
    EXPECT_EQ(pCharacter->GetStateBits() & Thalk::STATE_STUN, Thalk::STATE_STUN);
}

// The first tick falls in the first step rather than after a full period, as the second half of
// the test relies on.
TEST_F(CharacterStateFx, PoisonTicksOncePerPeriodAndADeathStopsTheStep)
{
    ASSERT_TRUE(LoadStateFx(
        StateFxElement("Poison", "Malediction",
                       "<State><Dg><DgMin>3</DgMin><DgMax>5</DgMax><DamageType>Pure</DamageType><Timer>1</Timer></Dg>"
                       "</State>") +
        StateFxElement("Slow", "Reduction", BonusState("VD", -1))));
    CCharacter* pCharacter = Fighter(200.0f);
    ASSERT_NE(pCharacter, nullptr);
    Add(*pCharacter, "Poison", 5.0f);
    const std::size_t uiLog = m_host.m_vstrTurnLog.size();
    StepFx(*pCharacter, 100);
    const int iTicks = CountTurnLogFrom(uiLog, "GetRandSync (StateFX::ApplyDamage) - Min : 3.000000 Max : 5.000000");
    // Over 100 steps, or 5 s, a 1 s period gives a tick at the start and one for each second
    // passed; whether the last one falls before the expiry is left open, so 5 or 6 are accepted.
    EXPECT_GE(iTicks, 5);
    EXPECT_LE(iTicks, 6);
    // Five ticks of at least 3 take 15 or more, so the life ends below 185; the 0.001 allows for a
    // loss of exactly 15.
    EXPECT_LT(pCharacter->GetLife(), 200.0f - 3.0f * 5.0f + 0.001f);
    EXPECT_TRUE(pCharacter->GetStateFxMap().empty());

    Add(*pCharacter, "Poison", 5.0f);
    Add(*pCharacter, "Slow", 5.0f);
    // A life of 2 is below the smallest tick of 3, so the first step kills. Poison sorts before
    // Slow, so a step that stops at the death writes no line for Slow.
    pCharacter->SetLife(2.0f);
    const std::size_t uiDeath = m_host.m_vstrTurnLog.size();
    StepFx(*pCharacter, 1);
    EXPECT_TRUE(pCharacter->HasNoLife());
    EXPECT_EQ(CountTurnLogFrom(uiDeath, "StepStateFX - ChacterIndex  0 - ChacterName: Thief - FxName : Slow"), 0)
        << "the later instance is not stepped";
}

// The two refusals report differently: an unknown name returns false and writes to the game log,
// while a dead character returns true and simply carries nothing.
TEST_F(CharacterStateFx, UnknownNamesDeadCharactersAndTreasureCarriersGetNothing)
{
    ASSERT_TRUE(LoadStateFx(StateFxElement("Slow", "Reduction", BonusState("VD", -1))));
    CCharacter* pCharacter = Fighter();
    ASSERT_NE(pCharacter, nullptr);
    EXPECT_FALSE(Add(*pCharacter, "Nothing", 5.0f));
    EXPECT_TRUE(m_game.LogHas("Unable to locate the StateFX"));
    pCharacter->SetLife(0.0f);
    EXPECT_TRUE(Add(*pCharacter, "Slow", 5.0f));
    EXPECT_TRUE(pCharacter->GetStateFxMap().empty());
}

// Three removals with different reach: by name when nearly over, all but the permanent ones, and
// by name whatever the instance.
TEST_F(CharacterStateFx, RemovalsByNameAndEndingTime)
{
    ASSERT_TRUE(LoadStateFx(StateFxElement("Slow", "Reduction", BonusState("VD", -1))));
    CCharacter* pCharacter = Fighter();
    ASSERT_NE(pCharacter, nullptr);
    Add(*pCharacter, "Slow", 2.0f);
    pCharacter->RemoveEndingStateFX("Slow");
    EXPECT_EQ(pCharacter->GetStateFxMap().size(), 1u) << "more than 0.5 s left";
    // Adding again sets the remaining time to 0.5 s, as the refresh rule lets it go down from 2.
    // At 0.5 s the instance counts as ending and is removed.
    Add(*pCharacter, "Slow", 0.5f);
    pCharacter->RemoveEndingStateFX("Slow");
    EXPECT_TRUE(pCharacter->GetStateFxMap().empty());
    Add(*pCharacter, "Slow", 2.0f, 0, 1, true);
    pCharacter->RemoveStateFX(false);
    EXPECT_EQ(pCharacter->GetStateFxMap().size(), 1u) << "permanent";
    // Removal by name takes the permanent instance that RemoveStateFX(false) has just left in
    // place.
    pCharacter->RemoveStateFXNamed("Slow");
    EXPECT_TRUE(pCharacter->GetStateFxMap().empty());
}

// Works as a desync check on the carried effects: an empty map gives 0, and one instance adds its
// times, family, bits and definition values. With the figures below the sum is 275.
TEST_F(CharacterStateFx, TheChecksumSumsThirteenValuesInKeyOrder)
{
    ASSERT_TRUE(LoadStateFx(StateFxElement("Slow", "Reduction", "<State><SpecificState>Stun</SpecificState></State>",
                                           "<CoolDown>2</CoolDown>", 4.0f)));
    CCharacter* pCharacter = Fighter();
    ASSERT_NE(pCharacter, nullptr);
    EXPECT_EQ(pCharacter->GetStateFXCRC(), 0.0f);
    Add(*pCharacter, "Slow", 3.0f);
    // 1 entry + has file 0 + min 4 + max 4 + duration 3 + remaining 3 + init 1 + family 2 + bits 256
    // + terror -1 + passive 0 + treasure 0 + zone 0 + cooldown 2.
    EXPECT_EQ(pCharacter->GetStateFXCRC(), 1.0f + 4 + 4 + 3 + 3 + 1 + 2 + 256 - 1 + 2);
    // Two steps take 0.1 s off the remaining time and leave the full duration at 3, so the sum
    // falls from 275 to 274.9. The comparison allows for the rounding of repeated subtraction.
    StepFx(*pCharacter, 2);
    EXPECT_FLOAT_EQ(pCharacter->GetStateFXCRC(), 1.0f + 4 + 4 + 3 + 2.9f + 1 + 2 + 256 - 1 + 2);
}

// A bonus to the maximum also raises the current life by the same amount when it first applies,
// here from 200 to 220.
TEST_F(CharacterStateFx, ALifeMaximumBonusRaisesTheLifeOnce)
{
    ASSERT_TRUE(LoadStateFx(StateFxElement("Fortitude", "Benediction", BonusState("PVMax", 20))));
    CCharacter* pCharacter = Fighter(200.0f);
    ASSERT_NE(pCharacter, nullptr);
    Add(*pCharacter, "Fortitude", 5.0f);
    EXPECT_EQ(pCharacter->GetMaxLife(), 220.0f);
    EXPECT_EQ(pCharacter->GetLife(), 220.0f);
    pCharacter->SetLife(100.0f);
    // This add refreshes the instance already carried, so the maximum does not rise and no life is
    // given. Otherwise re-adding the effect would heal 20 each time.
    Add(*pCharacter, "Fortitude", 5.0f);
    EXPECT_EQ(pCharacter->GetLife(), 100.0f);
}

TEST_F(CharacterStateFx, TheMatchChecksumFollowsTheHeroesStateFx)
{
    ASSERT_TRUE(LoadStateFx(StateFxElement("Slow", "Reduction", BonusState("VD", -1))));
    Thalk::CHero* pHero = Hero();
    ASSERT_NE(pHero, nullptr);
    NiNodePtr spScene = new NiNode();
    // The hero joins the match before the first checksum is taken, so both readings cover the same
    // set of heroes.
    InStep([&] { m_pMatch->AddHero(pHero, spScene, false); });
    const std::uint32_t uiBefore = m_pMatch->ComputeChecksum();
    // The state FX's slow is cancelled by a temporary bonus, so only its checksum differs.
    pHero->GetAttributes().m_afTemporary[Thalk::ATTRIBUTE_VD] = 1.0f;
    Add(*pHero, "Slow", 5.0f);
    ASSERT_EQ(pHero->GetVD(), 3.0f);
    EXPECT_NE(m_pMatch->ComputeChecksum(), uiBefore);
    pHero->RemoveStateFXNamed("Slow");
    pHero->RefreshStateFXAlterations();
    pHero->GetAttributes().m_afTemporary[Thalk::ATTRIBUTE_VD] = 0.0f;
    // With the effect and the temporary bonus gone, the first value returns, so the checksum
    // depends on the present state and keeps no trace of what was carried.
    EXPECT_EQ(m_pMatch->ComputeChecksum(), uiBefore);
}

// A treasure's carrier walks slower by the game's treasure speed reduction,
// whatever its state FX give; once the treasure is down its speed comes back.
class TreasureCarrierSpeed : public CharacterStateFx
{
protected:
    // The base fixture has already started a match, so it is released first and the rule is set
    // before a new one starts. The tests then run in a match begun with a reduction of 1.
    TreasureCarrierSpeed()
    {
        ReleaseMatch();
        m_host.m_kMatchRules.m_fTreasureSpeedReduction = 1.0f;
        StartMatch();
    }
};

TEST_F(TreasureCarrierSpeed, ACarrierLosesTheReductionFromItsMoveSpeed)
{
    ASSERT_TRUE(LoadStateFx(StateFxElement("Haste", "Augmentation", BonusState("VD", 0.5f))));
    CCharacter* pCarrier = Fighter();
    ASSERT_NE(pCarrier, nullptr);
    auto* pTreasure = MakeThief<CharacterTest::CThrowableDouble>(NiPoint3(1.0f, 0.0f, 0.0f), Thalk::KIND_TREASURE, 0);
    auto* pCrate = MakeThief<CharacterTest::CThrowableDouble>(NiPoint3(2.0f, 0.0f, 0.0f), Thalk::KIND_CASE, 0);
    ASSERT_TRUE(pTreasure && pCrate);
    pTreasure->m_bTreasure = true;
    // The unloaded speed is read before anything is carried, as the expected values are offsets
    // from it. With a haste the treasure row gives +0.5 - 1, or 0.5 below the base.
    const float fBase = pCarrier->GetVD();
    const struct
    {
        const char* m_szCase;
        CCharacter* m_pCarried;
        bool m_bHaste;
        float m_fSpeed;
    } akCases[] = {
        {"the treasure", pTreasure, false, fBase - 1.0f},
        {"the treasure and a haste", pTreasure, true, fBase + 0.5f - 1.0f},
        {"a crate", pCrate, false, fBase},
        {"nothing", nullptr, false, fBase},
    };
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_szCase);
        // The rows share one carrier, so each sets both the carried object and the haste, which
        // clears what the row before left. The refresh comes last because the speed depends on
        // both.
        InStep(
            [&]
            {
                pCarrier->SetCarriedObject(kCase.m_pCarried);
                if (kCase.m_bHaste)
                    pCarrier->AddStateFX("Haste", 5.0f, false, false, 0, nullptr);
                else
                    pCarrier->RemoveStateFXNamed("Haste");
                pCarrier->RefreshStateFXAlterations();
            });
        EXPECT_FLOAT_EQ(pCarrier->GetVD(), kCase.m_fSpeed);
        EXPECT_EQ(pCarrier->IsCarryingTreasure(), kCase.m_pCarried == pTreasure);
    }
}

// A character that turns invisible ends the commands of the monsters and of
// the enemy heroes aimed at it; one that hides shakes off the monsters only.
// A state that stays on ends nothing more.
TEST_F(CharacterStateFx, NewlyInvisibleLosesMonstersAndEnemyHeroesNewlyHiddenOnlyMonsters)
{
    ASSERT_TRUE(LoadStateFx(StateFxElement("Vanish", "Divers", SpecificState("Invisible")) +
                            StateFxElement("Shadow", "Divers", SpecificState("Hidden")) +
                            StateFxElement("Haste", "Augmentation", BonusState("VD", 0.5f))));
    const struct
    {
        const char* m_szState;
        bool m_bEnemyEnds;
    } akCases[] = {{"Vanish", true}, {"Shadow", false}};
    // Keeps counting across the cases, so no two heroes share a player number.
    std::int32_t iPlayer = 0;
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_szState);
        NiNodePtr spScene = new NiNode();
        Thalk::CHero* pHidden = AddThiefHero(spScene, NiPoint3(2.0f, 2.0f, 0.0f), ++iPlayer, 1);
        Thalk::CHero* pMate = AddThiefHero(spScene, NiPoint3(2.0f, 4.0f, 0.0f), ++iPlayer, 1);
        Thalk::CHero* pEnemy = AddThiefHero(spScene, NiPoint3(6.0f, 2.0f, 0.0f), ++iPlayer, 2);
        CCharacter* pMonster = MakeThief<CCharacter>(NiPoint3(9.0f, 2.0f, 0.0f), Thalk::KIND_MONSTER, 0);
        ASSERT_TRUE(pHidden && pMate && pEnemy && pMonster);
        InStep([&] { m_pMatch->AddMonster(pMonster, spScene, false); });
        // The monster and the enemy hero attack the one about to vanish, while the team-mate aims
        // a spell at it. The same target under three relations shows who loses it.
        const CCommandInfos kAttack(Thalk::COMMAND_ATTACKING, pHidden);
        const CCommandInfos kHeal(Thalk::COMMAND_USING_FX, reinterpret_cast<const Thalk::FX*>(0x3000), pHidden);
        for (CCharacter* p : {static_cast<CCharacter*>(pEnemy), pMonster})
            Command(*p, kAttack);
        Command(*pMate, kHeal);
        // Cleared once the commands are given, so the counts below cover the change of state
        // alone.
        m_host.m_vstrTurnLog.clear();

        InStep(
            [&]
            {
                pHidden->AddStateFX(kCase.m_szState, 5.0f, false, false, 0, pHidden);
                pHidden->RefreshStateFXAlterations();
            });
        EXPECT_TRUE(pMonster->GetCurrentCommand().IsEmpty());
        EXPECT_EQ(pEnemy->GetCurrentCommand().IsEmpty(), kCase.m_bEnemyEnds);
        EXPECT_EQ(pMate->GetCurrentCommand(), kHeal) << "a team-mate keeps its command";
        // The two log tags tell the branches apart: LoseAggro-3 is written for the monster in both
        // cases, LoseAggro-2 for the enemy hero when the state is Invisible.
        EXPECT_EQ(CountTurnLog("SetCurrentCommand (CCharacter::LoseAggro-3)"), 1);
        EXPECT_EQ(CountTurnLog("SetCurrentCommand (CCharacter::LoseAggro-2)"), kCase.m_bEnemyEnds ? 1 : 0);

        // Another state FX refreshes the sums: the state already on is not new.
        Command(*pMonster, kAttack);
        InStep(
            [&]
            {
                pHidden->AddStateFX("Haste", 5.0f, false, false, 0, pHidden);
                pHidden->RefreshStateFXAlterations();
            });
        // Commands end when the bit goes from off to on. Testing the bit alone would empty the
        // monster's new attack at this refresh, as the first state is still on.
        EXPECT_EQ(pMonster->GetCurrentCommand(), kAttack);
        for (CCharacter* p : {static_cast<CCharacter*>(pHidden), static_cast<CCharacter*>(pMate),
                              static_cast<CCharacter*>(pEnemy), pMonster})
            ReleaseCharacter(p);
    }
}

// Only the local hero's own vanishing takes its go-to marker away.
TEST_F(CharacterStateFx, TheLocalHeroTurningInvisibleHidesItsGoToMarker)
{
    ASSERT_TRUE(LoadStateFx(StateFxElement("Vanish", "Divers", SpecificState("Invisible")) +
                            StateFxElement("Shadow", "Divers", SpecificState("Hidden"))));
    NiNodePtr spScene = new NiNode();
    Thalk::CHero* pLocal = AddThiefHero(spScene, NiPoint3(2.0f, 2.0f, 0.0f), 1, 1);
    Thalk::CHero* pOther = AddThiefHero(spScene, NiPoint3(6.0f, 2.0f, 0.0f), 2, 2);
    ASSERT_TRUE(pLocal && pOther);
    // The index 0 selects the first hero added, although it was made with player number 1; the
    // assertion below guards that link.
    m_pMatch->SetLocalPlayerIndex(0);
    ASSERT_EQ(m_pMatch->GetLocalHero(), pLocal);
    const Thalk::CActorClicFX* pMarker = m_pMatch->GetClicFeedback(true);
    ASSERT_NE(pMarker, nullptr);
    const struct
    {
        const char* m_szCase;
        Thalk::CHero* m_pHero;
        const char* m_szState;
        bool m_bHidden;
    } akCases[] = {
        {"another hero vanishes", pOther, "Vanish", false},
        {"the local hero hides", pLocal, "Shadow", false},
        {"the local hero vanishes", pLocal, "Vanish", true},
    };
    // States last 5 s and stay on from row to row, so the local hero's vanishing comes last.
    // Hiding before it does not matter, as Invisible is still new then.
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_szCase);
        // Shown again for every row, so a marker hidden by one row cannot decide the next.
        m_pMatch->ShowGotoEffect(NiPoint3(4.0f, 4.0f, 0.0f));
        ASSERT_TRUE(pMarker->IsShowing());
        InStep(
            [&]
            {
                kCase.m_pHero->AddStateFX(kCase.m_szState, 5.0f, false, false, 0, kCase.m_pHero);
                kCase.m_pHero->RefreshStateFXAlterations();
            });
        EXPECT_EQ(pMarker->IsShowing(), !kCase.m_bHidden);
    }
}
} // namespace
