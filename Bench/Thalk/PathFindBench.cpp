// Path searches on a 256 x 256-cell floor: corner to corner in the open, and
// a target walled in so the search explores every reachable cell.
#include "Thalk/Game/PathFind/PathFind.h"
#include "Thalk/Game/PathFind/PathGridFixture.h" // the tests' plan-drawn levels

#include <benchmark/benchmark.h>

namespace
{
constexpr int SIDE = 256;

std::vector<std::string> OpenPlan(bool bWalledCorner)
{
    std::vector<std::string> vPlan(SIDE, std::string(SIDE, '.'));
    if (bWalledCorner)
    {
        // A ring of wall around the far corner's last 3 x 3 cells.
        for (int i = SIDE - 4; i < SIDE; ++i)
        {
            vPlan[SIDE - 4][i] = '#';
            vPlan[i][SIDE - 4] = '#';
        }
    }
    return vPlan;
}

void Search(benchmark::State& kState, bool bWalled, float fRadius)
{
    Thalk::CPathFind kGrid;
    if (!kGrid.BuildGrid(PathFindTest::MakeLevel(OpenPlan(bWalled))))
    {
        kState.SkipWithError("no grid");
        return;
    }
    std::vector<NiPoint2> vkPath;
    Thalk::CPathCell kGoal;
    const NiPoint2 kStart = PathFindTest::PlanCentre(0, 0);
    const NiPoint2 kTarget = PathFindTest::PlanCentre(SIDE - 1, SIDE - 1);
    int32_t iStatus = 0;
    for (auto _ : kState)
    {
        iStatus = kGrid.FindPath(kStart, kTarget, vkPath, kGoal, kStart, 1.0f, 1.0f, -1.0f, fRadius, true, true);
        benchmark::DoNotOptimize(vkPath.data());
    }
    kState.counters["status"] = iStatus;
    kState.counters["path"] = static_cast<double>(vkPath.size());
}

void BM_OpenCornerToCornerUnbounded(benchmark::State& kState)
{
    Search(kState, false, -1.0f);
}
void BM_OpenCornerToCornerWithinRadius(benchmark::State& kState)
{
    Search(kState, false, 400.0f);
}
void BM_UnreachableExploresTheGrid(benchmark::State& kState)
{
    Search(kState, true, -1.0f);
}
BENCHMARK(BM_OpenCornerToCornerUnbounded)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenCornerToCornerWithinRadius)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UnreachableExploresTheGrid)->Unit(benchmark::kMillisecond);
} // namespace
