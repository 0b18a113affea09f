#include "Sdk/Common/ObjectInitRelease.h"

#include "Sdk/Common/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
const std::string kStill = "ASSERT | expression: \"m_iInit==0\". message: \"Object is still initialized\"\n";
const std::string kAlready = "ASSERT | expression: \"m_iInit==0\". message: \"Object has already been initialized\"\n";
const std::string kNot = "ASSERT | expression: \"m_iInit==1\". message: \"Object has not been initialized\"\n";

struct CGuardCase
{
    const char* m_szName;
    std::function<void(Sdk::CObjectInitRelease&)> m_fnUse;
    int m_iCountAfter;
    std::vector<std::string> m_lReports; // including the destructor's
};

TEST(ObjectInitRelease, ReportsMisuseAndCountsOn)
{
    const CGuardCase aCases[] = {
        {"init release", [](auto& g) { g.Init(), g.Release(); }, 0, {}},
        {"init twice", [](auto& g) { g.Init(), g.Init(); }, 2, {kAlready, kStill}},
        {"never released", [](auto& g) { g.Init(); }, 1, {kStill}},
        {"release without init", [](auto& g) { g.Release(); }, -1, {kNot, kStill}},
        {"init twice release once", [](auto& g) { g.Init(), g.Init(), g.Release(); }, 1, {kAlready, kNot, kStill}},
        {"reset", [](auto& g) { g.Init(), g.Init(), g.Reset(); }, 0, {kAlready}},
    };
    for (const CGuardCase& c : aCases)
    {
        ::Test::CCaptureLog capture;
        {
            Sdk::CObjectInitRelease guard;
            c.m_fnUse(guard);
            EXPECT_EQ(guard.GetInitCount(), c.m_iCountAfter) << c.m_szName;
            EXPECT_EQ(guard.IsInitialized(), c.m_iCountAfter == 1) << c.m_szName;
        }
        EXPECT_EQ(capture.m_output.Texts(), c.m_lReports) << c.m_szName;
    }
}
} // namespace
