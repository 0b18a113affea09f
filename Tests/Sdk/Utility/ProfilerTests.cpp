/*
 * Checks the profiler through the text it logs and the nodes it builds. A scope takes a name and a
 * pointer slot; its first run fills the slot with a node, and later runs through the same slot add
 * to that node. Nested scopes form the tree that Report prints, after which the statistics start
 * again from 0. One profiler is reachable through GetInstance at a time, so the fixture makes and
 * destroys its own around a test, and the last two tests manage without the fixture.
 */
#include "Sdk/Utility/Profiler.h"

#include "Sdk/Common/Format.h"
#include "Sdk/Common/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <algorithm>
#include <chrono>
#include <thread>

namespace
{
using Sdk::CProfiler;
using Sdk::CProfilerNode;
using Sdk::CProfilerScope;

void SleepMs(int iMs)
{
    // sleep_for blocks for at least the given time, so the tests may assert lower bounds on
    // measured times but no tight upper ones.
    std::this_thread::sleep_for(std::chrono::milliseconds(iMs));
}

// A profiler with measuring switched on; the slots stand for the static
// slots of measured sites and outlive the profiler.
class ProfilerTest : public testing::Test
{
protected:
    ProfilerTest()
    {
        m_pProfiler = std::make_unique<CProfiler>();
        CProfiler::SetEnabled(true);
    }
    ~ProfilerTest() override
    {
        // Reset by hand because the member would otherwise be destroyed after this body, too late
        // for the check below. It also lets the profiler clear the slots while they still exist,
        // since they are declared after it and would go first.
        m_pProfiler.reset();
        EXPECT_FALSE(CProfiler::IsEnabled());
    }

    std::vector<std::string> ReportLines(const char* pTitle = "Frame")
    {
        ::Test::CCaptureLog kLog(false);
        m_pProfiler->Report(&kLog.m_log, pTitle);
        std::vector<std::string> vLines = kLog.m_output.Texts();
        // Line breaks are stripped so that the tests can compare whole lines.
        for (std::string& strLine : vLines)
            strLine.erase(std::remove(strLine.begin(), strLine.end(), '\n'), strLine.end());
        return vLines;
    }

    std::unique_ptr<CProfiler> m_pProfiler;
    // Null until the first scope using the slot has run.
    CProfilerNode* m_pRoot = nullptr;
    CProfilerNode* m_pChild = nullptr;
    CProfilerNode* m_pOther = nullptr;
};

TEST_F(ProfilerTest, CalibrationLeavesNoNodeBehind)
{
    EXPECT_EQ(CProfiler::GetInstance(), m_pProfiler.get());
    EXPECT_EQ(m_pProfiler->GetNbRegistered(), 0u);
    EXPECT_TRUE(m_pProfiler->GetActiveStack().empty());
    EXPECT_LT(m_pProfiler->GetCalibrationError(), 1.0f);
}

TEST_F(ProfilerTest, ParentIsFixedByTheFirstBegin)
{
    {
        CProfilerScope kRoot("Root", m_pRoot);
        // Destroyed before kRoot, so the scopes close in the reverse order of opening and the
        // stack ends empty.
        CProfilerScope kChild("Child", m_pChild);
        EXPECT_EQ(m_pProfiler->GetActiveStack().size(), 2u);
    }
    EXPECT_TRUE(m_pProfiler->GetActiveStack().empty());
    ASSERT_NE(m_pChild, nullptr);
    EXPECT_EQ(m_pChild->GetParent(), m_pRoot);
    ASSERT_EQ(m_pRoot->GetChildren().size(), 1u);

    // Later nestings elsewhere change nothing.
    {
        CProfilerScope kOther("Other", m_pOther);
        // The slot already holds the node made under Root, so this run raises its count to 2 but
        // does not hang it under Other.
        CProfilerScope kChild("Child", m_pChild);
    }
    EXPECT_EQ(m_pChild->GetParent(), m_pRoot);
    EXPECT_EQ(m_pOther->GetParent(), nullptr);
    EXPECT_TRUE(m_pOther->GetChildren().empty());
    EXPECT_EQ(m_pChild->GetCount(), 2u);
}

TEST_F(ProfilerTest, ExtremesSkipTheFirstTenCalls)
{
    // Ten calls of at least 3 ms bring the total to 30 or more, while both extremes stay 0.
    for (int i = 0; i < 10; ++i)
    {
        CProfilerScope kScope("Slow", m_pRoot);
        SleepMs(3);
    }
    EXPECT_EQ(m_pRoot->GetCount(), 10u);
    EXPECT_GE(m_pRoot->GetTotal(), 30u);
    EXPECT_EQ(m_pRoot->GetMaximum(), 0u);
    EXPECT_EQ(m_pRoot->GetMinimum(), 0u);
    {
        // The eleventh call is the first to count for the extremes, so it sets both to the same
        // value.
        CProfilerScope kScope("Slow", m_pRoot);
        SleepMs(6);
    }
    EXPECT_GE(m_pRoot->GetMaximum(), 5u);
    EXPECT_EQ(m_pRoot->GetMinimum(), m_pRoot->GetMaximum());
    {
        // An empty twelfth call lowers the minimum and leaves the maximum alone.
        CProfilerScope kScope("Slow", m_pRoot);
    }
    EXPECT_GE(m_pRoot->GetMaximum(), 5u);
    EXPECT_LT(m_pRoot->GetMinimum(), m_pRoot->GetMaximum());
}

TEST_F(ProfilerTest, NothingIsMeasuredWhileSwitchedOff)
{
    CProfiler::SetEnabled(false);
    {
        // The scope still creates the node and fills the slot while measuring is off; it just adds
        // no count and leaves nothing on the stack.
        CProfilerScope kScope("Idle", m_pRoot);
    }
    ASSERT_NE(m_pRoot, nullptr);
    EXPECT_EQ(m_pRoot->GetCount(), 0u);
    EXPECT_TRUE(m_pProfiler->GetActiveStack().empty());
}

TEST_F(ProfilerTest, ReportPrintsTheTreeAndResetsTheCounts)
{
    {
        CProfilerScope kRoot("Root", m_pRoot);
        for (int i = 0; i < 2; ++i)
            CProfilerScope kChild("Child", m_pChild);
    }
    const std::vector<std::string> vLines = ReportLines();
    // Widest indented name: " | Child", padded with three more dots. The
    // times depend on the machine's load, so the timed columns are read back
    // and only the tick counts and the shares of an untimed root are fixed.
    ASSERT_EQ(vLines.size(), 11u);
    const std::vector<std::string> vFixed = {vLines[0], vLines[1], vLines[2], vLines[3], vLines[4],
                                             vLines[5], vLines[8], vLines[9], vLines[10]};
    const std::vector<std::string> vExpected = {
        "", "Begin Frame",
        "", Sdk::Format("Error : %f ms", static_cast<double>(m_pProfiler->GetCalibrationError())),
        "", "..........." + std::string("   NbTicks      Time   DtMax   DtMin  DtMean Percent  TotalPercent"),
        "", "End Frame",
        "",
    };
    EXPECT_EQ(vFixed, vExpected);
    const auto ReadRow = [](const std::string& strLine, const char* pcFormat)
    {
        // Filled with -1 so that a column that was not read cannot pass for a measured 0.
        int aiColumns[7] = {-1, -1, -1, -1, -1, -1, -1};
        // %d skips leading blanks, so the column widths are not checked here, but the name and its
        // dots must match exactly. A result of 7 means that the whole row was read.
        const int iRead = std::sscanf(strLine.c_str(), pcFormat, &aiColumns[0], &aiColumns[1], &aiColumns[2],
                                      &aiColumns[3], &aiColumns[4], &aiColumns[5], &aiColumns[6]);
        EXPECT_EQ(iRead, 7) << strLine;
        return std::vector<int>(aiColumns, aiColumns + 7);
    };
    const std::vector<int> viRoot = ReadRow(vLines[6], "Root.......  %d %d %d %d %d %d %d");
    const std::vector<int> viChild = ReadRow(vLines[7], " | Child...  %d %d %d %d %d %d %d");
    EXPECT_EQ(viRoot[0], 1);
    EXPECT_EQ(viChild[0], 2);
    // Columns 5 and 6 are Percent and TotalPercent; a root is measured against itself in both.
    EXPECT_EQ(viRoot[5], 100);
    EXPECT_EQ(viRoot[6], 100);
    EXPECT_LE(viChild[1], viRoot[1]);
    EXPECT_EQ(m_pRoot->GetCount(), 0u);
    EXPECT_EQ(m_pChild->GetCount(), 0u);
}

TEST_F(ProfilerTest, SharesAreTakenOfTheParentAndTheRoot)
{
    {
        CProfilerScope kRoot("Root", m_pRoot);
        {
            CProfilerScope kChild("Child", m_pChild);
            // Opened in the same block as kChild, so it nests under Child and lasts nearly as
            // long. Root sleeps a further 40 ms outside, which puts GrandChild near 100% of its
            // parent and 50% of the root.
            CProfilerScope kGrandChild("GrandChild", m_pOther);
            SleepMs(40);
        }
        SleepMs(40);
    }
    ReportLines();
    // After a report every statistic is back to 0.
    EXPECT_EQ(m_pRoot->GetPercent(), 0u);
    {
        CProfilerScope kRoot("Root", m_pRoot);
        {
            CProfilerScope kChild("Child", m_pChild);
            CProfilerScope kGrandChild("GrandChild", m_pOther);
            SleepMs(40);
        }
        SleepMs(40);
    }
    // The totals must be read before ReportLines, which sets them back to 0.
    const unsigned uiRootTotal = m_pRoot->GetTotal();
    const unsigned uiChildTotal = m_pChild->GetTotal();
    const unsigned uiGrandChildTotal = m_pOther->GetTotal();
    const std::vector<std::string> vLines = ReportLines();
    // With a single tick the mean equals the total and the extremes are still 0. The shares are
    // whole-number divisions: totals of 40, 40 and 81 give 4000 / 40 = 100 and 4000 / 81 = 49.
    const std::string strGrandChild =
        Sdk::Format(" |  | GrandChild...  %8d  %8d  %6d  %6d  %6d  %6d       %6d", 1, uiGrandChildTotal, 0, 0,
                    uiGrandChildTotal, uiGrandChildTotal * 100 / uiChildTotal, uiGrandChildTotal * 100 / uiRootTotal);
    EXPECT_NE(std::find(vLines.begin(), vLines.end(), strGrandChild), vLines.end()) << strGrandChild;
}

TEST_F(ProfilerTest, EqualNodesPrintTheNewerFirst)
{
    {
        CProfilerScope kOlder("Older", m_pRoot);
    }
    {
        CProfilerScope kNewer("Newer", m_pOther);
    }
    const std::vector<std::string> vLines = ReportLines();
    // rfind with position 0 matches only at the start of the line, which is where a root's name
    // stands.
    const auto itNewer = std::find_if(vLines.begin(), vLines.end(),
                                      [](const std::string& strLine) { return strLine.rfind("Newer", 0) == 0; });
    const auto itOlder = std::find_if(vLines.begin(), vLines.end(),
                                      [](const std::string& strLine) { return strLine.rfind("Older", 0) == 0; });
    ASSERT_NE(itNewer, vLines.end());
    ASSERT_NE(itOlder, vLines.end());
    EXPECT_LT(itNewer, itOlder);
}

TEST_F(ProfilerTest, ReportWithoutRootWritesNothing)
{
    // No scope has run, so there is no root, and even the title lines are left out.
    EXPECT_TRUE(ReportLines().empty());
}

TEST(Profiler, DestructionEmptiesTheSlots)
{
    // Declared outside the block so that it outlives the profiler and can be checked after its
    // destruction.
    CProfilerNode* pSlot = nullptr;
    {
        CProfiler kProfiler;
        CProfiler::SetEnabled(true);
        {
            CProfilerScope kScope("Gone", pSlot);
        }
        EXPECT_NE(pSlot, nullptr);
    }
    EXPECT_EQ(pSlot, nullptr);
    EXPECT_EQ(CProfiler::GetInstance(), nullptr);
    EXPECT_FALSE(CProfiler::IsEnabled());
}

TEST(Profiler, FirstBeginWithoutProfilerFails)
{
    CProfilerNode* pSlot = nullptr;
    // The constructor itself stores the node in the slot. With no profiler to join, Begin returns
    // false, and the test deletes the node itself.
    auto pNode = new CProfilerNode("Orphan", &pSlot);
    EXPECT_EQ(pSlot, pNode);
    EXPECT_FALSE(pNode->Begin());
    delete pNode;
}
} // namespace
