// The state checksum: the quantisation, the 144-byte record and its
// comparison, the repair test, and both schedules between two game managers
// in one session on 127.0.0.1, with forged records from the real second peer.
#include "NetTestSupport.h"

#include "Support/TempDir.h"
#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Net/NetCrc.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <list>

namespace
{
using Thalk::CNetCrc;

// One input and the signed word it must become, written out so that the table does not repeat the
// formula under test.
struct CQuantizeCase
{
    float m_fValue;
    std::int32_t m_iExpected;
};

TEST(QuantizeValue, ScalesBySizeAndTruncatesTowardZero)
{
    // The scale shrinks as the value grows: 99.5 is multiplied by 1000, 100 by 100 and 1000 by 10.
    // Negative values change scale at a tenth of the size, so -10 still gives -10000 but -10.5
    // gives -1050 and -150.75 gives -1507. The fraction is cut toward zero: -0.0015 becomes -1.5
    // and then -1. The last case overflows: 1.0e9 times 10 is 10000000000, whose low 32 bits are
    // 1410065408.
    const CQuantizeCase akCases[] = {{0.0f, 0},       {99.5f, 99500},      {100.0f, 10000},   {123.456f, 12345},
                                     {999.9f, 99990}, {1000.0f, 10000},    {5000.25f, 50002}, {-10.0f, -10000},
                                     {-10.5f, -1050}, {-100.0f, -10000},   {-150.75f, -1507}, {0.0005f, 0},
                                     {-0.0015f, -1},  {1.0e9f, 1410065408}};
    for (const CQuantizeCase& kCase : akCases)
        EXPECT_EQ(Thalk::QuantizeValue(kCase.m_fValue), kCase.m_iExpected) << kCase.m_fValue;
    // A sum that is not a number never reaches the conversion.
    EXPECT_EQ(Thalk::QuantizeValue(std::numeric_limits<float>::quiet_NaN()), 0);
    // Infinity takes the same way out as NaN, so neither reaches a float-to-integer conversion,
    // which the language leaves undefined for them.
    EXPECT_EQ(Thalk::QuantizeValue(std::numeric_limits<float>::infinity()), 0);
}

// Builds a record in which a wrong word gives itself away: hero word i holds 1000 + i and monster
// word i holds 2000 + i, so a swapped group or a shifted index shows up as a wrong number. The
// turn matters to callers, since comparison only bites from turn 4 on.
CNetCrc MakeRecord(std::uint32_t uiTurn)
{
    CNetCrc kCrc;
    kCrc.m_uiPlayer = 2;
    kCrc.m_uiTurn = uiTurn;
    kCrc.m_uiRandom = 0x12345678u;
    for (std::size_t i = 0; i < Thalk::CRC_GROUP_WORDS; ++i)
    {
        kCrc.m_auiHeroes[i] = std::uint32_t(1000 + i);
        kCrc.m_auiMonsters[i] = std::uint32_t(2000 + i);
    }
    // As a signed word this is -1, which lets the tests step across the wrap to 0.
    kCrc.m_uiMecanisms = 0xFFFFFFFFu;
    kCrc.m_uiRandomEvents = 7;
    return kCrc;
}

TEST(NetCrc, PacksIntoTheOneHundredFortyFourBytesOfMessage15)
{
    const CNetCrc kCrc = MakeRecord(40);
    std::uint8_t auiBytes[CNetCrc::SIZE];
    kCrc.Pack(auiBytes);
    // The offsets checked below follow from the layout: message number at 0, player byte at 4 with
    // three zero bytes after it, turn at 8, random word at 12, heroes from 16, monsters from 76,
    // mechanisms at 136 and random events at 140. Each group has 60 bytes, which is fifteen words.
    EXPECT_EQ(Thalk::ReadNetWord(auiBytes), 15u);
    EXPECT_EQ(auiBytes[4], 2u);
    EXPECT_EQ(auiBytes[5] | auiBytes[6] | auiBytes[7], 0);
    EXPECT_EQ(Thalk::ReadNetWord(auiBytes + 8), 40u);
    EXPECT_EQ(Thalk::ReadNetWord(auiBytes + 12), 0x12345678u);
    // Hero word 4 sits at 16 + 16 = 32 and monster word 13 at 76 + 52 = 128. Words from inside the
    // groups show that the order within a group is kept, not just where it starts.
    EXPECT_EQ(Thalk::ReadNetWord(auiBytes + 16 + 4 * 4), 1004u);
    EXPECT_EQ(Thalk::ReadNetWord(auiBytes + 76 + 4 * 13), 2013u);
    EXPECT_EQ(Thalk::ReadNetWord(auiBytes + 136), 0xFFFFFFFFu);
    EXPECT_EQ(Thalk::ReadNetWord(auiBytes + 140), 7u);
    CNetCrc kRead;
    ASSERT_TRUE(kRead.Unpack(auiBytes, sizeof auiBytes));
    EXPECT_EQ(kRead.m_auiHeroes, kCrc.m_auiHeroes);
    EXPECT_EQ(kRead.m_auiMonsters, kCrc.m_auiMonsters);
    EXPECT_EQ(kRead.m_uiTurn, 40u);
    // A buffer one byte short is refused. So is a whole one whose number says 16 instead of 15:
    // size and message number must both fit.
    EXPECT_FALSE(kRead.Unpack(auiBytes, sizeof auiBytes - 1));
    auiBytes[0] = 16;
    EXPECT_FALSE(kRead.Unpack(auiBytes, sizeof auiBytes));
}

// Every word but the random one is equal within one; the random word exactly.
TEST(NetCrc, WordsCompareWithinOneAndTheRandomWordExactly)
{
    // Turn 20 is past the opening turns that compare equal whatever they hold, so the differences
    // below count.
    const CNetCrc kMine = MakeRecord(20);
    for (int iDelta : {-2, -1, 1, 2})
    {
        // The expected result comes from the delta itself: -1 and 1 are tolerated, -2 and 2 are
        // not.
        const bool bEqual = iDelta >= -1 && iDelta <= 1;
        for (std::size_t i = 0; i < Thalk::CRC_GROUP_WORDS; ++i)
        {
            CNetCrc kHeroes = kMine;
            // The cast turns -1 into 0xFFFFFFFF, and unsigned addition wraps, so hero word 0 goes
            // from 1000 to 999 without signed overflow.
            kHeroes.m_auiHeroes[i] += std::uint32_t(iDelta);
            EXPECT_EQ(Thalk::AreCrcsEqual(kMine, kHeroes), bEqual) << "hero word " << i << " delta " << iDelta;
            CNetCrc kMonsters = kMine;
            kMonsters.m_auiMonsters[i] += std::uint32_t(iDelta);
            EXPECT_EQ(Thalk::AreCrcsEqual(kMine, kMonsters), bEqual) << "monster word " << i << " delta " << iDelta;
        }
        CNetCrc kMecanisms = kMine;
        // 0xFFFFFFFF + 1 wraps to 0: still one apart as signed words.
        kMecanisms.m_uiMecanisms += std::uint32_t(iDelta);
        EXPECT_EQ(Thalk::AreCrcsEqual(kMine, kMecanisms), bEqual) << iDelta;
        CNetCrc kEvents = kMine;
        kEvents.m_uiRandomEvents += std::uint32_t(iDelta);
        EXPECT_EQ(Thalk::AreCrcsEqual(kMine, kEvents), bEqual) << iDelta;
        CNetCrc kRandom = kMine;
        kRandom.m_uiRandom += std::uint32_t(iDelta);
        // Even a difference of one fails here. A random word has no rounding to forgive: two
        // generators are either in the same state or not.
        EXPECT_FALSE(Thalk::AreCrcsEqual(kMine, kRandom)) << iDelta;
    }
}

TEST(NetCrc, RecordsOfTheFirstFourTurnsAlwaysCompareEqual)
{
    // kOther keeps turn 0 throughout and differs far beyond the tolerance. Since the pair still
    // compares unequal at turn 4, an early turn in the second record alone does not excuse a
    // mismatch.
    CNetCrc kOther = MakeRecord(0);
    kOther.m_uiRandom = 1;
    kOther.m_auiHeroes[Thalk::CRC_LIFE] = 99999;
    for (std::uint32_t uiTurn = 0; uiTurn <= 4; ++uiTurn)
        EXPECT_EQ(Thalk::AreCrcsEqual(MakeRecord(uiTurn), kOther), uiTurn <= 3) << uiTurn;
}

// The two flags are separate. Recoverable means that the mismatch need not count as a
// desynchronisation yet; repairs means that positions of that group have to be put right. A wrong
// orientation is recoverable but asks for no repair.
struct CRepairCase
{
    const char* m_szName;
    bool m_bMonsters;
    std::size_t m_uiWord;
    bool m_bRecoverable;
    bool m_bRepairs;
};

TEST(NetCrc, OnlyPositionsAndOrientationMismatchesAreRepairable)
{
    const CRepairCase akCases[] = {
        {"hero positions", false, Thalk::CRC_POSITIONS, true, true},
        {"hero orientation", false, Thalk::CRC_ORIENTATION, true, false},
        {"hero life", false, Thalk::CRC_LIFE, false, false},
        {"monster positions", true, Thalk::CRC_POSITIONS, true, true},
        {"monster state", true, Thalk::CRC_STATE, false, false},
    };
    for (const CRepairCase& kCase : akCases)
    {
        const CNetCrc kMine = MakeRecord(40);
        // The copy is changed in one word only, by 5, well outside the tolerance of one, so the
        // result depends on that word alone.
        CNetCrc kOther = kMine;
        (kCase.m_bMonsters ? kOther.m_auiMonsters : kOther.m_auiHeroes)[kCase.m_uiWord] += 5;
        const Thalk::CNetCrcRepair kRepair = Thalk::FindCrcRepair(kMine, kOther);
        EXPECT_EQ(kRepair.m_bRecoverable, kCase.m_bRecoverable) << kCase.m_szName;
        EXPECT_EQ(kCase.m_bMonsters ? kRepair.m_bMonsterPositions : kRepair.m_bHeroPositions, kCase.m_bRepairs)
            << kCase.m_szName;
        // The flag of the other group must stay off: a hero mismatch must not ask for monster
        // positions, nor the reverse.
        EXPECT_FALSE(kCase.m_bMonsters ? kRepair.m_bHeroPositions : kRepair.m_bMonsterPositions) << kCase.m_szName;
    }
    // The generator, the mechanisms and the random events must agree: no
    // repair of positions mends them.
    CNetCrc kOther = MakeRecord(40);
    // The positions alone are recoverable. Adding 1 to the mechanisms wraps 0xFFFFFFFF to 0, one
    // apart as signed words, so the answer stays the same.
    kOther.m_auiHeroes[Thalk::CRC_POSITIONS] += 5;
    EXPECT_TRUE(Thalk::FindCrcRepair(MakeRecord(40), kOther).m_bRecoverable);
    kOther.m_uiMecanisms += 1;
    EXPECT_TRUE(Thalk::FindCrcRepair(MakeRecord(40), kOther).m_bRecoverable) << "within one";
    // Pointers to members let one loop cover the three single words. Each gets a fresh record, so
    // that no earlier change carries over.
    for (std::uint32_t CNetCrc::*pWord : {&CNetCrc::m_uiRandom, &CNetCrc::m_uiMecanisms, &CNetCrc::m_uiRandomEvents})
    {
        CNetCrc kDiffering = MakeRecord(40);
        // Two is the smallest step that all three notice: the random word would already differ at
        // one, the other two tolerate that.
        kDiffering.*pWord += 2;
        EXPECT_FALSE(Thalk::FindCrcRepair(MakeRecord(40), kDiffering).m_bRecoverable);
    }
}

TEST(NetCrc, HeroesFillTheirGroupAndMonstersNone)
{
    Thalk::CHero kFirst;
    Thalk::CHero kSecond;
    kFirst.SetTeam(1);
    kSecond.SetTeam(2);
    kFirst.SetOrientation(1.5f);
    kSecond.SetOrientation(-3.25f);
    const std::list<Thalk::CCharacter*> kHeroes{&kFirst, &kSecond};
    // The record starts out filled with 1000s and 2000s. The zeros expected below therefore show
    // that the computation overwrites both groups, including the one whose list is empty.
    CNetCrc kCrc = MakeRecord(20);
    Thalk::ComputeCharacterCrc(kHeroes, {}, kCrc);
    // |1.5 - 3.25| = 1.75 quantised.
    EXPECT_EQ(kCrc.m_auiHeroes[Thalk::CRC_ORIENTATION], 1750u);
    EXPECT_EQ(kCrc.m_auiHeroes[Thalk::CRC_STATUS], 0u);
    EXPECT_EQ(kCrc.m_auiHeroes[Thalk::CRC_STATE], 0u);
    EXPECT_EQ(kCrc.m_auiMonsters, CNetCrc::CGroup{});
    // The heroes' levels add up in the level word: peers whose heroes'
    // levels differ by more than one in all differ there.
    kFirst.SetLevel(3, false);
    kSecond.SetLevel(5, false);
    CNetCrc kLevels = MakeRecord(20);
    Thalk::ComputeCharacterCrc(kHeroes, {}, kLevels);
    // 3 + 5 = 8 here, and 4 + 6 = 10 after both heroes rise one level. The sums are two apart,
    // just over the tolerance, which is why both heroes level up: one level on one hero would
    // still compare equal.
    EXPECT_EQ(kLevels.m_auiHeroes[Thalk::CRC_LEVEL], 8u);
    kFirst.SetLevel(4, false);
    kSecond.SetLevel(6, false);
    CNetCrc kLevelUp = MakeRecord(20);
    Thalk::ComputeCharacterCrc(kHeroes, {}, kLevelUp);
    EXPECT_EQ(kLevelUp.m_auiHeroes[Thalk::CRC_LEVEL], 10u);
    EXPECT_FALSE(Thalk::AreCrcsEqual(kLevels, kLevelUp));
    // The same heroes as monsters: no level, no inventory, no team check.
    CNetCrc kAsMonsters;
    // The orientation is folded in the same way for either group, so it gives 1750 again, while
    // the level of 10 the heroes now have in all stays out of the monster group.
    Thalk::ComputeCharacterCrc({}, kHeroes, kAsMonsters);
    EXPECT_EQ(kAsMonsters.m_auiMonsters[Thalk::CRC_ORIENTATION], 1750u);
    EXPECT_EQ(kAsMonsters.m_auiMonsters[Thalk::CRC_LEVEL], 0u);
    EXPECT_EQ(kAsMonsters.m_auiMonsters[Thalk::CRC_INVENTORY], 0u);
    EXPECT_EQ(kAsMonsters.m_auiHeroes, CNetCrc::CGroup{});
}

// Two managers in one session; each peer's record is what its test says.
class StateChecksumSession : public testing::TestWithParam<bool>
{
protected:
    // Starts the session and makes both managers compute a record the test controls. The parameter
    // picks the schedule: true is host-pulsed, false is classic.
    void SetUp() override
    {
        ASSERT_TRUE(m_pair.Start());
        for (NetTest::CTestNet* pNet : {&m_pair.Host(), &m_pair.Client()})
        {
            pNet->SetHPModeAndTurnDuration(GetParam(), 50);
            pNet->SetSyncFailureFolder(m_folder.Path().string());
            // Starting the session posts events of its own; clearing them lets the tests count
            // from zero.
            pNet->m_vstrEvents.clear();
            // Both peers write the same random word and hero life, so they agree unless the test
            // interferes. The function looks up m_fnClientChange when it is called, so a test can
            // set it after SetUp, or change it between two matches.
            pNet->m_fnComputeCrc = [pNet, this](CNetCrc& kCrc)
            {
                kCrc.m_uiRandom = 77;
                kCrc.m_auiHeroes[Thalk::CRC_LIFE] = 5000;
                // Runs last and on the client alone, so whatever the change writes wins over the
                // common values and becomes the difference between the peers.
                if (pNet == &m_pair.Client())
                    m_fnClientChange(kCrc);
            };
        }
    }

    // Advances one manager by one step, and by more while it reports being late, so that a peer
    // that fell behind catches up within one pump round. It ends as soon as the gate refuses a
    // step.
    static void Step(NetTest::CTestNet& kNet)
    {
        bool bMayStep = true;
        bool bLate = false;
        do
        {
            // A failed ASSERT returns from this helper only; the test goes on, already marked as
            // failed.
            ASSERT_TRUE(kNet.UpdateSim(Thalk::CNetManager::STEP_MS, bMayStep, bLate));
            // The simulation steps only when the gate allows it and the first turns, 0 to 3, are
            // over.
            if (bMayStep && kNet.GetTurn() > 3)
                kNet.Step(Thalk::CNetManager::STEP_MS);
        } while (bLate && bMayStep);
    }

    // Both peers in lockstep until both passed the turn or both stopped.
    bool RunTo(std::uint32_t uiTurn)
    {
        // True has two meanings: both peers reached the turn, or both stopped. A test that needs
        // the match alive must also check IsLockstepRunning. One stopped peer is not enough to end
        // the wait; it then runs on until the other stops too or 15 seconds are over.
        return m_pair.Pump(
            [&]
            {
                Step(m_pair.Host());
                Step(m_pair.Client());
                const bool bStopped = !m_pair.Host().IsLockstepRunning() && !m_pair.Client().IsLockstepRunning();
                return bStopped || std::min(m_pair.Host().GetTurn(), m_pair.Client().GetTurn()) >= uiTurn;
            },
            15000);
    }

    // Compares whole entries, so "Repair heroes" does not count an entry "Repair heroes monsters".
    static std::size_t Count(const NetTest::CTestNet& kNet, const std::string& strEvent)
    {
        return std::size_t(std::count(kNet.m_vstrEvents.begin(), kNet.m_vstrEvents.end(), strEvent));
    }

    std::size_t CountReportFiles() const
    {
        std::size_t uiCount = 0;
        // Both peers write into this one folder, so a mismatch that each of them reports gives two
        // files. Searching backwards from position 0 tests for the prefix only.
        for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path()))
            uiCount += entry.path().filename().string().rfind("SyncFailure_", 0) == 0 ? 1 : 0;
        return uiCount;
    }

    NetTest::CSessionPair m_pair;
    ::Test::CTempDir m_folder;
    // Starts as a function that does nothing rather than an empty one, since calling an empty
    // std::function throws.
    std::function<void(CNetCrc&)> m_fnClientChange = [](CNetCrc&) {};
};

TEST_P(StateChecksumSession, EqualRecordsLetTheMatchRunOn)
{
    m_pair.Host().ChangeSync(true);
    m_pair.Client().ChangeSync(true);
    // Turn 70 lies beyond the bounds of 40 and 60 by which the next test expects a lasting
    // difference to be declared, so a false alarm would have shown by then.
    ASSERT_TRUE(RunTo(70));
    for (NetTest::CTestNet* pNet : {&m_pair.Host(), &m_pair.Client()})
    {
        EXPECT_TRUE(pNet->IsLockstepRunning());
        EXPECT_FALSE(pNet->IsDesynchronized());
        EXPECT_EQ(Count(*pNet, "DesyncBox"), 0u);
    }
    EXPECT_EQ(CountReportFiles(), 0u);
}

// One hero's life differs on the client from turn 20 on: classic mode
// declares at the first check, host-pulsed mode at the second.
TEST_P(StateChecksumSession, ADifferentLifeIsDeclaredADesynchronisation)
{
    const bool bHostPulsed = GetParam();
    // Applies to each record the client computes, so the difference lasts and the second check
    // finds it as well.
    m_fnClientChange = [](CNetCrc& kCrc) { kCrc.m_auiHeroes[Thalk::CRC_LIFE] = 4000; };
    m_pair.Host().ChangeSync(true);
    m_pair.Client().ChangeSync(true);
    // Turn 100 is not reached here: the run ends because both peers stop, which the checks below
    // confirm.
    ASSERT_TRUE(RunTo(100));
    for (NetTest::CTestNet* pNet : {&m_pair.Host(), &m_pair.Client()})
    {
        const bool bHost = pNet == &m_pair.Host();
        EXPECT_TRUE(pNet->IsDesynchronized()) << bHost;
        EXPECT_FALSE(pNet->IsLockstepRunning()) << bHost;
        EXPECT_EQ(Count(*pNet, "DesyncBox"), 1u) << bHost;
        EXPECT_EQ(Count(*pNet, "SyncFailure 1"), 1u) << bHost;
        // Declared at the first check (classic) or the second (host-pulsed).
        EXPECT_EQ(pNet->GetCrcMismatchCount(), bHostPulsed ? 2u : 0u) << bHost;
        // Together with the count above this pins the moment: classic mode stops before turn 40,
        // host-pulsed mode gets past its first mismatch but stops before turn 60.
        EXPECT_LT(pNet->GetTurn(), bHostPulsed ? 60u : 40u) << bHost;
        // The report: its own file, the event's text, the two records.
        ASSERT_FALSE(pNet->GetSyncFailureReportPath().empty()) << bHost;
        const std::string strReport = ::Test::CTempDir::ReadFile(pNet->GetSyncFailureReportPath());
        EXPECT_EQ(strReport, pNet->m_strSyncFailureText) << bHost;
        // The report names turn 20 in both modes. In host-pulsed mode the declaration comes later,
        // yet it carries the report made at the first mismatch.
        EXPECT_EQ(strReport.rfind("Net: Sync Failure. Turn(20)\n", 0), 0u) << strReport.substr(0, 200);
        // Each peer's report must hold both records, its own and the other one: 5000 is the host's
        // life and 4000 the client's, on whichever side the file was written.
        EXPECT_NE(strReport.find("Heros LifeStatus=5000 "), std::string::npos);
        EXPECT_NE(strReport.find("Heros LifeStatus=4000 "), std::string::npos);
        EXPECT_NE(strReport.find("Previous Log when computing NetCRC"), std::string::npos);
    }
    EXPECT_EQ(CountReportFiles(), 2u);
}

// The false case runs as "Classic" and the true case as "HostPulsed", so a failing test's name
// tells the schedule.
INSTANTIATE_TEST_SUITE_P(Modes, StateChecksumSession, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info)
                         { return info.param ? "HostPulsed" : "Classic"; });

// A suite of its own, because its tests rely on the second check of the host-pulsed schedule and
// are instantiated with true only.
class HostPulsedChecksum : public StateChecksumSession
{
};

TEST_P(HostPulsedChecksum, OneMismatchFollowedByAMatchIsReportedButNotDeclared)
{
    // Spoils the record of turn 20 alone; later records match again. The turn is read at the
    // moment the record is computed.
    m_fnClientChange = [this](CNetCrc& kCrc)
    {
        if (m_pair.Client().GetTurn() == 20)
            kCrc.m_auiHeroes[Thalk::CRC_MANA] = 50;
    };
    m_pair.Host().ChangeSync(true);
    m_pair.Client().ChangeSync(true);
    ASSERT_TRUE(RunTo(90));
    for (NetTest::CTestNet* pNet : {&m_pair.Host(), &m_pair.Client()})
    {
        EXPECT_TRUE(pNet->IsLockstepRunning());
        EXPECT_FALSE(pNet->IsDesynchronized());
        EXPECT_EQ(Count(*pNet, "DesyncBox"), 0u);
        // The count is back at 0: the match that followed cleared the first mismatch, so two
        // mismatches must be consecutive to declare.
        EXPECT_EQ(pNet->GetCrcMismatchCount(), 0u);
    }
    // One file per peer. A mana mismatch cannot be repaired, so it is reported at once, even
    // though the match goes on.
    EXPECT_EQ(CountReportFiles(), 2u);
}

TEST_P(HostPulsedChecksum, AFirstPositionsOnlyMismatchIsRepairedWithoutReport)
{
    m_fnClientChange = [this](CNetCrc& kCrc)
    {
        // Only the positions word differs, the one kind of mismatch that calls for a repair. The
        // test manager's RepairPositions moves nothing; the later records agree because the change
        // is limited to turn 20.
        if (m_pair.Client().GetTurn() == 20)
            kCrc.m_auiHeroes[Thalk::CRC_POSITIONS] = 123;
    };
    m_pair.Host().ChangeSync(true);
    m_pair.Client().ChangeSync(true);
    ASSERT_TRUE(RunTo(90));
    for (NetTest::CTestNet* pNet : {&m_pair.Host(), &m_pair.Client()})
    {
        EXPECT_TRUE(pNet->IsLockstepRunning());
        EXPECT_EQ(Count(*pNet, "Repair heroes"), 1u);
        EXPECT_EQ(Count(*pNet, "DesyncBox"), 0u);
    }
    // The host's command ran at one turn on both peers, after the mismatch.
    EXPECT_GT(m_pair.Host().GetPositionsRepairTurn(), 20u);
    // Both peers must repair on the same turn, or the repair itself would drive their simulations
    // apart.
    EXPECT_EQ(m_pair.Host().GetPositionsRepairTurn(), m_pair.Client().GetPositionsRepairTurn());
    EXPECT_EQ(CountReportFiles(), 0u);
}

// The commonest desynchronisation, the generator alone: no repair mends it,
// so the first mismatch is reported and the second declares with it.
TEST_P(HostPulsedChecksum, ARandomOnlyMismatchIsReportedAndDeclared)
{
    // 78 against the common 77: a difference of one, which another word would be forgiven.
    m_fnClientChange = [](CNetCrc& kCrc) { kCrc.m_uiRandom = 78; };
    m_pair.Host().ChangeSync(true);
    m_pair.Client().ChangeSync(true);
    ASSERT_TRUE(RunTo(100));
    for (NetTest::CTestNet* pNet : {&m_pair.Host(), &m_pair.Client()})
    {
        const bool bHost = pNet == &m_pair.Host();
        EXPECT_TRUE(pNet->IsDesynchronized()) << bHost;
        EXPECT_EQ(Count(*pNet, "Repair heroes"), 0u) << bHost;
        EXPECT_EQ(Count(*pNet, "SyncFailure 1"), 1u) << bHost;
        // The turn is that of the first mismatch although the second one declares, so the report
        // was kept from the one to the other.
        EXPECT_EQ(pNet->m_strSyncFailureText.rfind("Net: Sync Failure. Turn(20)\n", 0), 0u) << bHost;
        EXPECT_NE(pNet->m_strSyncFailureText.find("CRC -> Random=78 "), std::string::npos) << bHost;
    }
    EXPECT_EQ(CountReportFiles(), 2u);
}

// The first match's life mismatch is reported and its random mismatch
// that follows declared; in the next match only the random word differs:
// its declaration carries its own report, never the last match's.
TEST_P(HostPulsedChecksum, ADeclarationWithoutReportSendsNoReportOfAnEarlierMatch)
{
    m_fnClientChange = [this](CNetCrc& kCrc)
    {
        // Turn 20 differs in the life only, and later checks in the random word only. The two
        // consecutive mismatches thus have different causes, and a report can be traced to its
        // match by the life it shows.
        if (m_pair.Client().GetTurn() == 20)
            kCrc.m_auiHeroes[Thalk::CRC_LIFE] = 4000;
        else
            kCrc.m_uiRandom = 78;
    };
    m_pair.Host().ChangeSync(true);
    m_pair.Client().ChangeSync(true);
    ASSERT_TRUE(RunTo(100));
    ASSERT_TRUE(m_pair.Client().IsDesynchronized());
    ASSERT_EQ(m_pair.Client().m_strSyncFailureText.rfind("Net: Sync Failure. Turn(20)\n", 0), 0u);
    // Two mismatches, but one file per peer: the declaration reuses the report of turn 20 and
    // writes no second one.
    ASSERT_EQ(CountReportFiles(), 2u);

    ASSERT_TRUE(m_pair.Host().SendGotoLoading());
    // The next match may start only after both peers have dropped the desynchronised state, so the
    // test pumps until the host's message has taken effect on the client too.
    ASSERT_TRUE(m_pair.Pump([&] { return !m_pair.Host().IsDesynchronized() && !m_pair.Client().IsDesynchronized(); }));
    m_fnClientChange = [](CNetCrc& kCrc) { kCrc.m_uiRandom = 78; };
    m_pair.Host().ChangeSync(true);
    m_pair.Client().ChangeSync(true);
    ASSERT_TRUE(RunTo(200));
    for (NetTest::CTestNet* pNet : {&m_pair.Host(), &m_pair.Client()})
    {
        const bool bHost = pNet == &m_pair.Host();
        EXPECT_TRUE(pNet->IsDesynchronized()) << bHost;
        // The events were not cleared between the matches, so the second declaration brings the
        // total to 2.
        EXPECT_EQ(Count(*pNet, "SyncFailure 1"), 2u) << bHost;
        // Both matches' records carry 78 on the client, but only the first
        // report shows the life of 4000.
        EXPECT_EQ(pNet->m_strSyncFailureText.rfind("Net: Sync Failure. Turn(", 0), 0u) << bHost;
        EXPECT_EQ(pNet->m_strSyncFailureText.find("Heros LifeStatus=4000 "), std::string::npos) << bHost;
    }
    // Two peers times two matches.
    EXPECT_EQ(CountReportFiles(), 4u);
}

// Forged message 15 from the real second peer: only a whole record that
// names its sender, for a turn of the schedule within the kept periods, and
// only once per player and turn, is stored.
TEST_P(HostPulsedChecksum, ForgedRecordsFromTheSecondPeerAreDropped)
{
    m_pair.Host().ChangeSync(true);
    m_pair.Client().ChangeSync(true);
    // Stops short of turn 20, the first check, so the host holds no genuine record and the stored
    // count below speaks of the forged ones alone. Later pumps only update the network and do not
    // step the simulation.
    ASSERT_TRUE(RunTo(10));
    const auto send = [&](const CNetCrc& kCrc, std::size_t uiSize)
    {
        std::uint8_t auiBytes[CNetCrc::SIZE];
        kCrc.Pack(auiBytes);
        // Sends the first uiSize bytes of a packed record from the client to player 1, the host. A
        // smaller size gives a truncated message with a correct beginning.
        m_pair.Client().SendBuffer(auiBytes, std::uint32_t(uiSize), 1, Thalk::CNetManager::SEND_FLAGS);
        m_pair.Settle(150);
    };
    CNetCrc kCrc = MakeRecord(20);
    // The record names player 3 but arrives from player 2, so it is dropped for its sender, not
    // for its content.
    kCrc.m_uiPlayer = 3;
    send(kCrc, CNetCrc::SIZE);
    EXPECT_EQ(m_pair.Host().CountLines("it names player 3"), 1u);
    kCrc.m_uiPlayer = 2;
    // 144 - 4 = 140 bytes, the size the log line must give. The player is correct again, so the
    // size is the only reason left.
    send(kCrc, CNetCrc::SIZE - 4);
    EXPECT_EQ(m_pair.Host().CountLines("message 15 of 140 bytes from player 2 dropped: wrong size"), 1u);
    // Turn 30 is no turn of the schedule. No log line is checked for it; the stored count of 0
    // below covers it.
    kCrc.m_uiTurn = 30;
    send(kCrc, CNetCrc::SIZE);
    kCrc.m_uiTurn = 20000;
    send(kCrc, CNetCrc::SIZE);
    EXPECT_EQ(m_pair.Host().CountLines("for turn 20000 dropped: outside the kept periods"), 1u);
    EXPECT_EQ(m_pair.Host().GetStoredCrcTurnCount(), 0u);
    // The same sender, size and layout with turn 20 are accepted, which shows that the earlier
    // records failed for the one thing wrong in each. The repeat must not add to the count.
    kCrc.m_uiTurn = 20;
    send(kCrc, CNetCrc::SIZE);
    send(kCrc, CNetCrc::SIZE);
    EXPECT_EQ(m_pair.Host().GetStoredCrcTurnCount(), 1u);
    EXPECT_TRUE(m_pair.Host().IsLockstepRunning());
}

// Only the host-pulsed value is given, so the generated name is constant and GetParam returns true
// in these tests.
INSTANTIATE_TEST_SUITE_P(Mode, HostPulsedChecksum, testing::Values(true),
                         [](const testing::TestParamInfo<bool>&) { return std::string("HostPulsed"); });
} // namespace
