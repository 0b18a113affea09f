/*
 * Checks how a match's random events are drawn, by scripting the generator and comparing the
 * resulting start minutes, types, durations and number of draws. A scripted unit u becomes a
 * weighted value v = 1 + u * (total - 1), which UnitFor inverts. Floats and integers wait in
 * separate queues, so a script lists the floats for count, first interval and types in one and the
 * minutes in the other. Tests that need other tables change a copy of the compiled-in ones, while
 * the manager is a shared singleton that is reset before use.
 */
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Sdk/Math/Random.h"
#include "Thalk/Game/Actors/Match/RandomEventsManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <deque>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>

using namespace Thalk;

namespace
{
// A generator that hands out the unit floats and integer draws of the case
// (0 once they run out) and counts every draw.
class CScriptedRandom : public Sdk::CRandomMT
{
public:
    CScriptedRandom(std::deque<float> kUnits, std::deque<int> kInts) : m_kUnits(kUnits), m_kInts(kInts) {}
    void NextFloat(float& fValue) override { fValue = Pop(m_kUnits, 0.0f); }
    void NextInt(int& iValue) override { iValue = Pop(m_kInts, 0); }
    int m_iDraws = 0;

private:
    // Counts before it looks at the queue, so a draw past the end of the script shows up in
    // m_iDraws too.
    template <class T> T Pop(std::deque<T>& kValues, T kDefault)
    {
        ++m_iDraws;
        if (kValues.empty())
            return kDefault;
        const T kValue = kValues.front();
        kValues.pop_front();
        return kValue;
    }
    std::deque<float> m_kUnits;
    std::deque<int> m_kInts;
};

// The unit draw that a weighted draw over the total turns into the value.
float UnitFor(float fValue, float fTotal)
{
    // Over a total of 100, v = 50.5 needs (50.5 - 1) / 99 = 0.5; v = 1 needs 0 and v = total needs
    // 1. The total must not be 1.
    return (fValue - 1.0f) / (fTotal - 1.0f);
}

const CRandomEventsTables& CompiledIn()
{
    // Filled once, on the first call, with a copy taken right after Reset, so a schedule set on
    // the manager later does not reach it.
    static const CRandomEventsTables s_kTables = []
    {
        RandomEventsManager::GetInstance().Reset();
        return RandomEventsManager::GetInstance().GetTables();
    }();
    return s_kTables;
}

CRandomEventsTables WithCount(std::int32_t iCount)
{
    CRandomEventsTables kTables = CompiledIn();
    // A single choice of weight 100 is taken by a unit of 0 (v = 1 < 100), which makes the count
    // certain while still using up one float.
    kTables.m_vkCountChoices = {{iCount, 100.0f}};
    return kTables;
}

// Compiled-in weights: 17 with the bomb, 15 without.
constexpr float TOTAL_WITH_BOMB = 17.0f;
// The bomb weighs the difference of 2 and covers v from 8 up to, but not including, 10.
constexpr float TOTAL_WITHOUT_BOMB = 15.0f;
} // namespace

TEST(RandomEvents, TheCompiledInFileHoldsTheNineEvents)
{
    const CRandomEventsTables& kTables = CompiledIn();
    ASSERT_EQ(kTables.m_vkCountChoices.size(), 1u);
    EXPECT_EQ(kTables.m_vkCountChoices[0].m_iNumber, 100);
    ASSERT_EQ(kTables.m_vkFirstIntervals.size(), 3u);
    ASSERT_EQ(kTables.m_vkOtherIntervals.size(), 3u);
    EXPECT_EQ(kTables.m_vkFirstIntervals[2].m_iBornMin, 3);
    EXPECT_EQ(kTables.m_vkOtherIntervals[1].m_fProbability, 35.0f);
    ASSERT_EQ(kTables.m_mapEvents.size(), 9u);
    EXPECT_EQ(kTables.m_mapEvents.at(RANDOM_EVENT_SPEEDY).m_fSpeedBonus, 3.5f);
    EXPECT_EQ(kTables.m_mapEvents.at(RANDOM_EVENT_DARK).m_fDurationMax, 70.0f);
    EXPECT_EQ(kTables.m_mapEvents.at(RANDOM_EVENT_REROLL).m_fDurationMin, 0.0f);
    EXPECT_EQ(ParseRandomEventType("upsidedown"), RANDOM_EVENT_UPSIDE_DOWN);
    EXPECT_EQ(ParseRandomEventType(nullptr), RANDOM_EVENT_UNKNOWN);
}

TEST(RandomEvents, TheShortTestVariantKeepsWhatItCanRead)
{
    std::ifstream kFile(SKARVEL_PROJECT_DIR "/Tests/Thalk/Game/Match/Data/RandomEventsShort.xml");
    std::stringstream kText;
    kText << kFile.rdbuf();
    const std::unique_ptr<Sdk::CDataTree> spRoot(
        Sdk::CDataTreeFile::GetInstance().LoadFromString(nullptr, kText.str(), Sdk::FORMAT_XML, false, false));
    CRandomEventsTables kTables;
    ASSERT_TRUE(LoadRandomEventsTables(spRoot.get(), kTables));
    // The weightless count is left out, the interval without BornMin is
    // skipped and the second Speedy leaves the first in place.
    ASSERT_EQ(kTables.m_vkCountChoices.size(), 1u);
    EXPECT_EQ(kTables.m_vkOtherIntervals.size(), 1u);
    ASSERT_EQ(kTables.m_mapEvents.size(), 2u);
    EXPECT_EQ(kTables.m_mapEvents.at(RANDOM_EVENT_SPEEDY).m_fDurationMax, 4.0f);

    CScriptedRandom kRandom({0.0f}, {});
    const std::list<ScheduledEvent> kSchedule = DrawRandomEventsSchedule(kTables, kRandom, false);
    ASSERT_EQ(kSchedule.size(), 2u);
    EXPECT_EQ(kSchedule.front().m_iStart, 1);
    EXPECT_EQ(kSchedule.front().m_eType, RANDOM_EVENT_SPEEDY);
    // One minute later, and one minute of delay for the first 4 s game.
    EXPECT_EQ(kSchedule.back().m_iStart, 3);
    EXPECT_EQ(kSchedule.back().m_fDuration, 4.0f);
}

TEST(RandomEvents, TheFirstEventFallsInTheDrawnInterval)
{
    // The first intervals are [1, 2], [2, 3] and [3, 4] with running sums 65, 85 and 100. With v =
    // 64.9 the first is chosen and integer draw 1 gives minute 1 + 1 = 2; with v = 65 the second
    // is chosen and draw 0 gives its lower bound, again 2.
    struct Case
    {
        float fValue;
        int iIntDraw;
        std::int32_t iStart;
    };
    // v equal to a running sum takes the next interval (strictly greater);
    // v = 100, the total, takes none (below).
    const Case CASES[] = {{1.0f, 0, 1}, {64.9f, 1, 2}, {65.0f, 0, 2}, {84.9f, 1, 3}, {85.0f, 1, 4}, {99.9f, 0, 3}};
    for (const Case& c : CASES)
    {
        // Count, first interval, minute, type (123Soleil), its duration.
        CScriptedRandom kRandom({0.0f, UnitFor(c.fValue, 100.0f), 0.0f}, {c.iIntDraw});
        const std::list<ScheduledEvent> kSchedule = DrawRandomEventsSchedule(WithCount(1), kRandom, true);
        ASSERT_EQ(kSchedule.size(), 1u) << c.fValue;
        EXPECT_EQ(kSchedule.front().m_iStart, c.iStart) << c.fValue;
        EXPECT_EQ(kSchedule.front().m_eType, RANDOM_EVENT_123SOLEIL) << c.fValue;
        EXPECT_EQ(kRandom.m_iDraws, 5) << c.fValue;
    }
    // No interval: no first event, and no later one from the same draw.
    CScriptedRandom kRandom({0.0f, 1.0f}, {});
    EXPECT_TRUE(DrawRandomEventsSchedule(WithCount(1), kRandom, true).empty());
    // The count and the interval were drawn; without an interval the minute, type and duration are
    // not.
    EXPECT_EQ(kRandom.m_iDraws, 2);
}

TEST(RandomEvents, TheCountBoundsTheSchedule)
{
    struct Case
    {
        const char* szName;
        CRandomEventsTables kTables;
        std::size_t uiEvents;
        // The count and the first interval take 2 draws and each event 3 more, so one hundred
        // events make 302.
        int iDraws;
    };
    CRandomEventsTables kNoOther = WithCount(5);
    // Later intervals are chosen with the v = 50.5 already drawn for the first one. The single
    // weight of 10 does not exceed it, so a count of 5 still ends after one event.
    kNoOther.m_vkOtherIntervals = {{1, 2, 10.0f}};
    CRandomEventsTables kNoCount = CompiledIn();
    kNoCount.m_vkCountChoices.clear();
    // Every later event is a Dark of 50 s drawn at unit 0 (v = 1 < 2 gives
    // 123Soleil: 3 s); each event: minute, type and duration draws.
    const Case CASES[] = {
        {"compiled-in: one hundred", CompiledIn(), 100u, 2 + 100 * 3},
        {"no count choice: the first event alone", kNoCount, 1u, 2 + 3},
        {"a count of 0 after a first event", WithCount(0), 1u, 2 + 3},
        {"no later interval for the draw", kNoOther, 1u, 2 + 3},
        {"never more than one hundred", WithCount(500), 100u, 2 + 100 * 3},
    };
    for (const Case& c : CASES)
    {
        // u = 0.5 over the first intervals gives v = 50.5: interval [1, 2].
        CScriptedRandom kRandom({0.0f, 0.5f}, {});
        const std::list<ScheduledEvent> kSchedule = DrawRandomEventsSchedule(c.kTables, kRandom, true);
        EXPECT_EQ(kSchedule.size(), c.uiEvents) << c.szName;
        EXPECT_EQ(kRandom.m_iDraws, c.iDraws) << c.szName;
    }
}

TEST(RandomEvents, LaterEventsAddTheBoundsOfTheIntervalsUpToTheChosenOne)
{
    // v = 50.5 takes later interval 1 (45 < 50.5 < 80): the second minute lies
    // in [1 + 1 + 2, 2 + 2 + 3], the third in [t2 + 3, t2 + 5].
    CScriptedRandom kRandom({0.0f, 0.5f}, {0, 0, 2});
    const std::list<ScheduledEvent> kSchedule = DrawRandomEventsSchedule(WithCount(3), kRandom, true);
    ASSERT_EQ(kSchedule.size(), 3u);
    auto it = kSchedule.begin();
    EXPECT_EQ((it++)->m_iStart, 1);
    // Each 123Soleil (3 s) adds one minute to the starts after it.
    EXPECT_EQ((it++)->m_iStart, 4 + 1);
    // The lower bounds 1 + 2 = 3 past the undelayed second minute 4, plus the integer draw 2, make
    // 9; the two games before it add 2, so 11.
    EXPECT_EQ(it->m_iStart, 4 + 3 + 2 + 2);
}

TEST(RandomEvents, TypesAreDrawnByWeightWithTheBombOnlyBesideABoss)
{
    struct Case
    {
        float fValue;
        bool bBoss;
        RandomEventType eType;
    };
    const Case CASES[] = {
        {1.0f, true, RANDOM_EVENT_123SOLEIL},     {2.0f, true, RANDOM_EVENT_DARK},
        {8.0f, true, RANDOM_EVENT_BOMB},          {8.0f, false, RANDOM_EVENT_SILENCE},
        {9.99f, true, RANDOM_EVENT_BOMB},         {10.0f, true, RANDOM_EVENT_SILENCE},
        {13.5f, true, RANDOM_EVENT_REROLL},       {14.5f, false, RANDOM_EVENT_UPSIDE_DOWN},
        {16.99f, true, RANDOM_EVENT_UPSIDE_DOWN}, {17.0f, true, RANDOM_EVENT_UNKNOWN},
    };
    for (const Case& c : CASES)
    {
        // Leaving out the bomb shrinks the total, so the same v needs another unit: v = 8 is 7 /
        // 16 with a boss and 7 / 14 without. Silence then moves down into the bomb's place.
        const float fTotal = c.bBoss ? TOTAL_WITH_BOMB : TOTAL_WITHOUT_BOMB;
        CScriptedRandom kRandom({0.0f, 0.0f, UnitFor(c.fValue, fTotal)}, {});
        const std::list<ScheduledEvent> kSchedule = DrawRandomEventsSchedule(WithCount(1), kRandom, c.bBoss);
        // v = 17 equals the total, so no type is found, yet the event stays in the schedule as an
        // unknown one.
        ASSERT_EQ(kSchedule.size(), 1u);
        EXPECT_EQ(kSchedule.front().m_eType, c.eType) << c.fValue << (c.bBoss ? " with a boss" : "");
        // Reroll and an unknown type draw no duration.
        const bool bDuration = c.eType != RANDOM_EVENT_REROLL && c.eType != RANDOM_EVENT_UNKNOWN;
        EXPECT_EQ(kRandom.m_iDraws, 4 + (bDuration ? 1 : 0)) << c.fValue;
    }
}

TEST(RandomEvents, RerollIsGivenOnceARound)
{
    // The unit is 12.5 / 16, repeated for three types. It would pick Reroll every time if Reroll
    // stayed eligible; after the first it is out, and the same unit lands on UpsideDown.
    const float fReroll = UnitFor(13.5f, TOTAL_WITH_BOMB);
    // Count, interval, minute 1, minute 2, three types; then durations.
    CScriptedRandom kRandom({0.0f, 0.0f, fReroll, fReroll, fReroll}, {});
    const std::list<ScheduledEvent> kSchedule = DrawRandomEventsSchedule(WithCount(3), kRandom, true);
    ASSERT_EQ(kSchedule.size(), 3u);
    auto it = kSchedule.begin();
    EXPECT_EQ((it++)->m_eType, RANDOM_EVENT_REROLL);
    EXPECT_EQ((it++)->m_eType, RANDOM_EVENT_UPSIDE_DOWN);
    // The third fReroll reaches the third type because the types of the whole schedule are drawn
    // before the durations.
    EXPECT_EQ(it->m_eType, RANDOM_EVENT_UPSIDE_DOWN);
    // The Reroll adds no delay and lasts nothing.
    EXPECT_EQ(kSchedule.front().m_fDuration, 0.0f);
    EXPECT_EQ(kRandom.m_iDraws, 2 + 3 + 3 + 2);
}

TEST(RandomEvents, DurationsPushLaterStartsByWholeMinutes)
{
    struct Case
    {
        float fDurationMin;
        // A started minute counts in full: 60 s delay the next start by 1, 61 s by 2, and 0 s not
        // at all.
        std::int32_t iDelay;
    };
    for (const Case& c : {Case{15.0f, 1}, Case{60.0f, 1}, Case{61.0f, 2}, Case{0.0f, 0}})
    {
        CRandomEventsTables kTables = WithCount(2);
        // Equal bounds fix the duration whatever is drawn, and with Speedy as the only event each
        // type draw gives it.
        kTables.m_mapEvents = {{RANDOM_EVENT_SPEEDY, {c.fDurationMin, c.fDurationMin, 2.0f, 3.5f}}};
        CScriptedRandom kRandom({0.0f, 0.0f}, {0, 0});
        const std::list<ScheduledEvent> kSchedule = DrawRandomEventsSchedule(kTables, kRandom, true);
        ASSERT_EQ(kSchedule.size(), 2u);
        // The second minute is RandomInt(1 + 1, 2 + 2) = 2 before the delay.
        EXPECT_EQ(kSchedule.back().m_iStart, 2 + c.iDelay) << c.fDurationMin;
    }
}

TEST(RandomEvents, TheBombHolderIsTheLastEligibleHeroPastTheDraw)
{
    struct Case
    {
        std::vector<bool> vbEligible;
        float fDraw;
        int iChosen;
    };
    // The results agree with an upper bound of 100 * (i + 1) / n for hero i. For four heroes and a
    // draw of 60 the bounds are 25, 50, 75 and 100: heroes 2 and 3 reach it and the last eligible
    // one wins; with both ineligible the result is -1. A bound equal to the draw counts, as in the
    // first case.
    const Case CASES[] = {
        {{true}, 100.0f, 0},
        {{false}, 1.0f, -1},
        {{true, true, true, true}, 60.0f, 3},
        {{true, true, true, false}, 60.0f, 2},
        {{true, true, false, false}, 60.0f, -1},
        {{true, true, true, true}, 1.0f, 3},
        {{false, true}, 40.0f, 1},
        {{}, 50.0f, -1},
    };
    for (const Case& c : CASES)
        EXPECT_EQ(RandomEventsManager::ChooseBombHolderIndex(c.vbEligible, c.fDraw), c.iChosen)
            << c.vbEligible.size() << " heroes, draw " << c.fDraw;
}

TEST(RandomEvents, TheChecksumWordFollowsTheScheduleAndTheClocks)
{
    RandomEventsManager& kManager = RandomEventsManager::GetInstance();
    kManager.Reset();
    kManager.ComputeCrc();
    EXPECT_EQ(kManager.GetCrc(), 9);
    // The durations 20 and 50 do not enter the word; the second argument does, 90 s as 90 000.
    kManager.SetSchedule({{RANDOM_EVENT_BOMB, 2, 20.0f}, {RANDOM_EVENT_DARK, 4, 50.0f}}, 90.0f);
    kManager.ComputeCrc();
    // 2 events + type 9 + (3 + 2) + (1 + 4) + 90 000 for the alert time.
    EXPECT_EQ(kManager.GetCrc(), 2 + 9 + 5 + 5 + 90000);
    // The manager outlives the test, so the schedule must not stay in it.
    kManager.Reset();
}

TEST(RandomEvents, ExtremeMinutesAndDurationsStayInRange)
{
    CRandomEventsTables kTables = WithCount(100);
    kTables.m_vkFirstIntervals = {{INT32_MAX - 1, INT32_MAX, 100.0f}};
    // Adding such an interval would overflow a 32-bit minute at the second event, and an infinite
    // duration has no whole number of minutes. Signed overflow and converting infinity to an
    // integer are both undefined, so the starts have to stop at INT32_MAX.
    kTables.m_vkOtherIntervals = {{INT32_MAX, INT32_MAX, 100.0f}};
    const float fInf = std::numeric_limits<float>::infinity();
    kTables.m_mapEvents = {{RANDOM_EVENT_DARK, {fInf, fInf, 100.0f, 0.0f}}};
    CScriptedRandom kRandom({}, {});
    const std::list<ScheduledEvent> kSchedule = DrawRandomEventsSchedule(kTables, kRandom, false);
    ASSERT_EQ(kSchedule.size(), 100u);
    EXPECT_EQ(kSchedule.back().m_iStart, INT32_MAX);
    EXPECT_EQ(kSchedule.front().m_eType, RANDOM_EVENT_DARK);
}
