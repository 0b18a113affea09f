/*
 * Checks the random generator and the pool that draws from it against sequences computed
 * independently. ReferenceDraws gives the expected raw numbers from the standard library's engine,
 * KitDraws those of the generator under test, and tests compare the two or put the reference
 * through a formula. After Seed the index stands at the unseeded mark until the first draw. A
 * typed draw uses up one raw draw, so the order of calls matters when they are matched with
 * reference numbers. The pool deals out a range without repeats, one cycle after another.
 */
#include "Sdk/Math/Random.h"

#include "Sdk/Common/AssertCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <sstream>
#include <vector>

namespace
{
// The standard library's own MT19937 with its state loaded from the 1998
// reference seeding (word 0 the seed, then 69069 times the previous word): an
// independent implementation of the sequence the kit's generator must give.
std::mt19937 MakeReference1998(std::uint32_t uiSeed)
{
    std::stringstream kText;
    std::uint32_t uiWord = uiSeed;
    kText << uiWord;
    for (int i = 1; i < 624; ++i)
    {
        uiWord *= 69069u;
        kText << ' ' << uiWord;
    }
    std::mt19937 kEngine;
    // The text form of the engine is its 624 state words separated by spaces, so this loads them
    // as written and the first draw twists them.
    kText >> kEngine;
    return kEngine;
}

std::vector<std::uint32_t> ReferenceDraws(std::uint32_t uiSeed, std::size_t uiCount)
{
    std::mt19937 kEngine = MakeReference1998(uiSeed);
    std::vector<std::uint32_t> vDraws(uiCount);
    for (std::uint32_t& uiDraw : vDraws)
    {
        uiDraw = static_cast<std::uint32_t>(kEngine());
    }
    return vDraws;
}

std::vector<std::uint32_t> KitDraws(Sdk::CRandomMT& kRandom, std::size_t uiCount)
{
    std::vector<std::uint32_t> vDraws(uiCount);
    for (std::uint32_t& uiDraw : vDraws)
    {
        kRandom.NextUInt(uiDraw);
    }
    return vDraws;
}

TEST(RandomMT, TwistAndTemperMatchThePublishedReference)
{
    // The later reference code's seeding (init_genrand), built here from its
    // published formula, drives the kit's twist and temper: its published
    // outputs for seed 5489 are 3499211612 first and 4123659995 10000th.
    Sdk::RandomMT::CState kWords{};
    kWords[0] = 5489u;
    for (std::uint32_t i = 1; i < 624; ++i)
    {
        kWords[i] = 1812433253u * (kWords[i - 1] ^ (kWords[i - 1] >> 30)) + i;
    }
    std::vector<std::uint32_t> vOutputs;
    // 624 means the state is used up, so the first pass twists before it reads a word. Ten
    // thousand outputs take 17 twists: 16 cover only 9984.
    std::size_t uiIndex = 624;
    while (vOutputs.size() < 10000)
    {
        if (uiIndex == 624)
        {
            Sdk::RandomMT::Twist(kWords);
            uiIndex = 0;
        }
        vOutputs.push_back(Sdk::RandomMT::Temper(kWords[uiIndex++]));
    }
    EXPECT_EQ(vOutputs.front(), 3499211612u);
    EXPECT_EQ(vOutputs.back(), 4123659995u);
}

TEST(RandomMT, SeedingFollowsThe1998ReferenceCode)
{
    Sdk::RandomMT::CState kWords{};
    Sdk::RandomMT::SeedState(4357u, kWords);
    EXPECT_EQ(kWords[0], 4357u);
    // 4357 * 69069 = 300933633 still fits in 32 bits; the next product does not, so word 2 also
    // checks the wrap.
    EXPECT_EQ(kWords[1], static_cast<std::uint32_t>(4357ull * 69069ull));
    EXPECT_EQ(kWords[2], static_cast<std::uint32_t>(4357ull * 69069ull * 69069ull));
}

TEST(RandomMT, SequenceOfTheDefaultSeedIsThe1998ReferenceSequence)
{
    Sdk::CRandomMT kRandom(Sdk::CRandomMT::DEFAULT_SEED);
    const std::vector<std::uint32_t> vKit = KitDraws(kRandom, 2000);
    EXPECT_EQ(vKit, ReferenceDraws(4357u, 2000));
    // First outputs of the 1998 reference code seeded with 4357.
    EXPECT_EQ(vKit[0], 3510405877u);
    EXPECT_EQ(vKit[1], 4290933890u);
}

TEST(RandomMT, SameSeedGivesTheSameSequenceEveryTime)
{
    Sdk::CRandomMT kRandom;
    kRandom.Seed(5);
    EXPECT_EQ(kRandom.GetSeed(), 5u);
    EXPECT_EQ(kRandom.GetIndex(), Sdk::RandomMT::INDEX_UNSEEDED);
    const std::vector<std::uint32_t> vFirst = KitDraws(kRandom, 700);
    // 700 draws cross a regeneration at 624, yet the seed moved only from 5 to 6: it advances
    // once, with the seeding.
    EXPECT_EQ(kRandom.GetSeed(), 6u);
    kRandom.Seed(5);
    EXPECT_EQ(KitDraws(kRandom, 700), vFirst);
    EXPECT_EQ(vFirst, ReferenceDraws(5u, 700));

    Sdk::CRandomMT kOther(5);
    EXPECT_EQ(KitDraws(kOther, 700), vFirst);
}

TEST(RandomMT, LargestSeedSeedsAsZero)
{
    Sdk::CRandomMT kRandom;
    kRandom.Seed(4294967295u);
    // The seed is taken modulo 4294967295, so this value and 0 give one and the same sequence.
    EXPECT_EQ(kRandom.GetSeed(), 0u);
    const std::vector<std::uint32_t> vMax = KitDraws(kRandom, 50);
    kRandom.Seed(0);
    EXPECT_EQ(KitDraws(kRandom, 50), vMax);
}

TEST(RandomMT, IndexCountsDrawsAndRegeneratesEvery624)
{
    Sdk::CRandomMT kRandom(11);
    // 625 is the unseeded mark, one past the 624 of a used-up state. The first draw builds the
    // state, reads word 0 and leaves 1.
    EXPECT_EQ(kRandom.GetIndex(), 625u);
    KitDraws(kRandom, 1);
    EXPECT_EQ(kRandom.GetIndex(), 1u);
    KitDraws(kRandom, 623);
    EXPECT_EQ(kRandom.GetIndex(), 624u);
    KitDraws(kRandom, 1);
    EXPECT_EQ(kRandom.GetIndex(), 1u);
}

// Each typed draw is one raw draw put through the documented formula.
TEST(RandomMT, TypedDrawsFollowTheirFormulas)
{
    // Eight rounds of eight draws. The calls below must stay in the order of the offsets 0 to 7,
    // as each takes the next raw number.
    const std::vector<std::uint32_t> vRaw = ReferenceDraws(77u, 64);
    Sdk::CRandomMT kRandom(77);
    for (std::size_t i = 0; i < vRaw.size(); i += 8)
    {
        // The divisor is the largest raw value and not 2 to the 32nd, so 1.0 itself can be drawn.
        const double dUnit0 = std::min(vRaw[i + 2] / 4294967295.0, 1.0);
        const double dUnit1 = std::min(vRaw[i + 3] / 4294967295.0, 1.0);
        const double dUnit4 = std::min(vRaw[i + 4] / 4294967295.0, 1.0);
        const double dUnit5 = std::min(vRaw[i + 5] / 4294967295.0, 1.0);

        int iValue = -1;
        kRandom.NextInt(iValue);
        EXPECT_EQ(iValue, static_cast<int>(vRaw[i] % 2147483647u));
        bool bValue = false;
        kRandom.NextBool(bValue);
        // The lowest bit is taken after the modulo: raw 2147483647 is odd but gives 0 and so
        // false.
        EXPECT_EQ(bValue, ((vRaw[i + 1] % 2147483647u) & 1u) != 0);
        double dValue = -1.0;
        kRandom.NextDouble(dValue);
        EXPECT_EQ(dValue, dUnit0);
        float fValue = -1.0f;
        kRandom.NextFloat(fValue);
        EXPECT_EQ(fValue, static_cast<float>(dUnit1));
        kRandom.NextSignedFloat(fValue);
        EXPECT_EQ(fValue, 2.0f * static_cast<float>(dUnit4) - 1.0f);
        kRandom.NextSignedDouble(dValue);
        EXPECT_EQ(dValue, 2.0 * dUnit5 - 1.0);
        // The span is 7 - 3 + 1 = 5 with both bounds included; a value of 9 gives 3 + 9 % 5 = 7.
        EXPECT_EQ(kRandom.RandomInt(3, 7), 3 + static_cast<int>(vRaw[i + 6] % 2147483647u) % 5);
        const float fUnit = static_cast<float>(std::min(vRaw[i + 7] / 4294967295.0, 1.0));
        EXPECT_EQ(kRandom.RandomFloat(-2.0f, 6.0f), -2.0f + 8.0f * fUnit);
    }
}

TEST(RandomMT, RangesTakeReversedBoundsAndIncludeBoth)
{
    // Equal seeds keep the two in step, so any difference comes from the order of the bounds. They
    // also make the 400 draws the same on each run, so the check that all five values appear
    // cannot fail by chance.
    Sdk::CRandomMT kForward(9);
    Sdk::CRandomMT kReversed(9);
    bool abSeen[5] = {};
    for (int i = 0; i < 400; ++i)
    {
        const int iValue = kForward.RandomInt(3, 7);
        EXPECT_EQ(kReversed.RandomInt(7, 3), iValue);
        ASSERT_GE(iValue, 3);
        ASSERT_LE(iValue, 7);
        abSeen[iValue - 3] = true;
    }
    EXPECT_TRUE(std::all_of(std::begin(abSeen), std::end(abSeen), [](bool b) { return b; }));

    for (int i = 0; i < 400; ++i)
    {
        const float fValue = kForward.RandomFloat(2.0f, 1.0f);
        EXPECT_EQ(kReversed.RandomFloat(1.0f, 2.0f), fValue);
        ASSERT_GE(fValue, 1.0f);
        ASSERT_LE(fValue, 2.0f);
    }

    // A one-value range still makes one raw draw.
    Sdk::CRandomMT kSingle(9);
    KitDraws(kSingle, 1);
    EXPECT_EQ(kSingle.RandomInt(4, 4), 4);
    EXPECT_EQ(kSingle.GetIndex(), 2u);
}

// Answers a fixed raw output, to reach the edge of the unit draws.
class CFixedRaw : public Sdk::CRandomMT
{
public:
    explicit CFixedRaw(std::uint32_t uiRaw) : m_uiRaw(uiRaw) {}
    // The typed draws take their raw number through this virtual call, so one override is enough
    // to feed them.
    void NextUInt(std::uint32_t& uiValue) override { uiValue = m_uiRaw; }

private:
    std::uint32_t m_uiRaw;
};

TEST(RandomMT, UnitDrawsReachBothEnds)
{
    CFixedRaw kMax(4294967295u);
    double dValue = 0.0;
    kMax.NextDouble(dValue);
    EXPECT_EQ(dValue, 1.0);
    float fValue = 0.0f;
    kMax.NextSignedFloat(fValue);
    EXPECT_EQ(fValue, 1.0f);
    EXPECT_EQ(kMax.RandomFloat(1.0f, 2.0f), 2.0f);
    int iValue = 0;
    kMax.NextInt(iValue);
    // 4294967295 = 2 * 2147483647 + 1, so the remainder is 1.
    EXPECT_EQ(iValue, 1);

    CFixedRaw kZero(0);
    kZero.NextSignedDouble(dValue);
    EXPECT_EQ(dValue, -1.0);
    EXPECT_EQ(kZero.RandomFloat(1.0f, 2.0f), 1.0f);
    EXPECT_EQ(kZero.RandomInt(3, 7), 3);
}

class CRecordingHandler : public Sdk::CRandomEventHandler
{
public:
    void OnRandom(std::uint32_t uiValue) override { m_vDraws.push_back(uiValue); }
    void OnRandomize(std::uint32_t uiSeed) override { m_vSeeds.push_back(uiSeed); }
    std::vector<std::uint32_t> m_vDraws;
    std::vector<std::uint32_t> m_vSeeds;
};

TEST(RandomMT, ObserverHearsEverySeedAndEveryRawDraw)
{
    CRecordingHandler kHandler;
    Sdk::CRandomMT kRandom;
    kRandom.SetEventHandler(&kHandler);
    kRandom.Seed(5);
    kRandom.Seed(4294967295u);
    // The observer is told the seed as passed in, 4294967295, although GetSeed would give 0.
    EXPECT_EQ(kHandler.m_vSeeds, (std::vector<std::uint32_t>{5u, 4294967295u}));
    kRandom.Seed(5);

    bool bValue = false;
    float fValue = 0.0f;
    kRandom.RandomInt(1, 6);
    kRandom.NextBool(bValue);
    kRandom.NextFloat(fValue);
    kRandom.RandomFloat(0.0f, 1.0f);
    double dValue = 0.0;
    kRandom.NextSignedDouble(dValue);
    EXPECT_EQ(kHandler.m_vDraws, ReferenceDraws(5u, 5));

    kRandom.Randomize();
    // Three Seed calls and Randomize; the move from 5 to 6 at the first draw is not reported as a
    // seed.
    ASSERT_EQ(kHandler.m_vSeeds.size(), 4u);
    EXPECT_EQ(kRandom.GetSeed(), static_cast<std::uint32_t>(kHandler.m_vSeeds.back() % 4294967295u));
    EXPECT_EQ(kRandom.GetIndex(), Sdk::RandomMT::INDEX_UNSEEDED);

    kRandom.SetEventHandler(nullptr);
    KitDraws(kRandom, 3);
    EXPECT_EQ(kHandler.m_vDraws.size(), 5u);
}
} // namespace

namespace
{
// Appends to pvWrapped without clearing it, so several cycles can share one list; the pointer must
// not be null.
std::vector<std::uint32_t> DrawCycle(Sdk::CRandomPool& kPool, std::size_t uiCount, std::vector<bool>* pvWrapped)
{
    std::vector<std::uint32_t> vValues;
    for (std::size_t i = 0; i < uiCount; ++i)
    {
        bool bWrapped = false;
        vValues.push_back(kPool.Draw(&bWrapped));
        pvWrapped->push_back(bWrapped);
    }
    return vValues;
}

TEST(RandomPool, WithoutGeneratorDrawsTheDocumentedOrder)
{
    Sdk::CRandomPool kPool;
    kPool.Init(1, 3, nullptr);
    std::vector<bool> vWrapped;
    // The order fits taking the first entry each time and exchanging it with the last remaining
    // one: 1 2 3 gives 1 and leaves 3 2, which gives 3, then 2. The next cycle starts from the
    // entries as they now lie, 2 3 1, and gives 2, 1, 3.
    EXPECT_EQ(DrawCycle(kPool, 3, &vWrapped), (std::vector<std::uint32_t>{1, 3, 2}));
    EXPECT_EQ(DrawCycle(kPool, 3, &vWrapped), (std::vector<std::uint32_t>{2, 1, 3}));
    EXPECT_EQ(vWrapped, (std::vector<bool>{false, false, false, true, false, false}));
}

TEST(RandomPool, GeneratorPicksAmongTheRemainingValues)
{
    // Entry raw % remaining is exchanged with the last remaining entry.
    const std::vector<std::uint32_t> vRaw = ReferenceDraws(21u, 3);
    std::vector<std::uint32_t> vExpected;
    std::uint32_t auiPool[3] = {10, 11, 12};
    for (std::uint32_t uiRemaining = 3, i = 0; uiRemaining > 0; ++i)
    {
        const std::uint32_t uiIndex = vRaw[i] % uiRemaining;
        // Lowered before the exchange, so uiRemaining is the index of the last open entry and the
        // drawn value lands outside the part still to be drawn.
        --uiRemaining;
        std::swap(auiPool[uiIndex], auiPool[uiRemaining]);
        vExpected.push_back(auiPool[uiRemaining]);
    }

    Sdk::CRandomMT kRandom(21);
    Sdk::CRandomPool kPool;
    kPool.Init(10, 12, &kRandom);
    std::vector<bool> vWrapped;
    EXPECT_EQ(DrawCycle(kPool, 3, &vWrapped), vExpected);
}

TEST(RandomPool, EveryCycleIsAPermutationOfTheRange)
{
    Sdk::CRandomMT kRandom(3);
    Sdk::CRandomPool kPool;
    kPool.Init(5, 24, &kRandom);
    std::vector<bool> vWrapped;
    for (int iCycle = 0; iCycle < 6; ++iCycle)
    {
        std::vector<std::uint32_t> vValues = DrawCycle(kPool, 20, &vWrapped);
        std::sort(vValues.begin(), vValues.end());
        for (std::uint32_t i = 0; i < 20; ++i)
        {
            EXPECT_EQ(vValues[i], 5 + i);
        }
        // The first draw of each later cycle carries the flag; the first cycle starts without it,
        // so six cycles give five.
        EXPECT_EQ(vWrapped[static_cast<std::size_t>(iCycle) * 20], iCycle > 0);
    }
    EXPECT_EQ(std::count(vWrapped.begin(), vWrapped.end(), true), 5);
}

TEST(RandomPool, BadRangesLeaveThePoolUninitialised)
{
    ::Test::CAssertCapture kAsserts;
    Sdk::CRandomPool kPool;
    kPool.Init(5, 4, nullptr);
    EXPECT_FALSE(kPool.IsInitialized());
    EXPECT_EQ(kAsserts.Count(), 0u);

    bool bWrapped = false;
    // Drawing from an uninitialised pool answers 0, sets the flag and asserts on each call; a null
    // flag pointer is accepted.
    EXPECT_EQ(kPool.Draw(&bWrapped), 0u);
    EXPECT_TRUE(bWrapped);
    EXPECT_EQ(kAsserts.CountMessage("Uninitialized random-pool access !"), 1u);
    EXPECT_EQ(kPool.Draw(nullptr), 0u);
    EXPECT_EQ(kAsserts.CountMessage("Uninitialized random-pool access !"), 2u);

    kPool.Init(1, 2147483647u, nullptr);
    EXPECT_FALSE(kPool.IsInitialized());
    EXPECT_EQ(kAsserts.CountMessage("Rand pool probably wrong initialization values"), 1u);

    // A good Init after a bad one works, and a bad one drops a good pool.
    kPool.Init(7, 7, nullptr);
    EXPECT_TRUE(kPool.IsInitialized());
    EXPECT_EQ(kPool.Draw(nullptr), 7u);
    // A range of one value is refused too, so the limit concerns the value itself, not only the
    // number of entries.
    kPool.Init(2147483647u, 2147483647u, nullptr);
    EXPECT_FALSE(kPool.IsInitialized());
}
} // namespace

// A replay's round start puts the next draw back at a recorded place of the
// state; a place past the unseeded mark changes nothing.
TEST(RandomMT, SetIndexMovesTheNextDrawWithinTheState)
{
    Sdk::CRandomMT kRandom(77);
    std::vector<std::uint32_t> vuiDraws(5);
    for (std::uint32_t& uiDraw : vuiDraws)
        kRandom.NextUInt(uiDraw);
    ASSERT_EQ(kRandom.GetIndex(), 5u);
    // Drawing does not alter the state words, so going back to 2 repeats the third draw.
    kRandom.SetIndex(2);
    std::uint32_t uiDraw = 0;
    kRandom.NextUInt(uiDraw);
    EXPECT_EQ(uiDraw, vuiDraws[2]);
    EXPECT_EQ(kRandom.GetIndex(), 3u);
    kRandom.SetIndex(Sdk::RandomMT::INDEX_UNSEEDED + 1);
    EXPECT_EQ(kRandom.GetIndex(), 3u);
    kRandom.NextUInt(uiDraw);
    EXPECT_EQ(uiDraw, vuiDraws[3]);
}
