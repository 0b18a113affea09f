// The engine stand-in's scene graph on a scene put together as the game's
// are (Bench::CGameScene): update and cull of 10,001 objects, timed in
// turns with a plain walk of the same tree, and the clone of a character
// that the game's object loader hands out for each actor.
#include "GameScene.h"

#include "Platform/Gamebryo/NiCullingProcess.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace
{
constexpr unsigned int kObjects = 10001;
constexpr unsigned int kCharacters = 300;

double Median(std::vector<double> vValues)
{
    if (vValues.empty())
        return 0.0;
    std::nth_element(vValues.begin(), vValues.begin() + static_cast<std::ptrdiff_t>(vValues.size() / 2), vValues.end());
    return vValues[vValues.size() / 2];
}

double Since(std::chrono::steady_clock::time_point& kAt)
{
    const auto kNow = std::chrono::steady_clock::now();
    const double fSeconds = std::chrono::duration<double>(kNow - kAt).count();
    kAt = kNow;
    return fSeconds * 1000.0;
}

// Each iteration walks the tree, plays the actors' sequences, updates the
// scene and culls it, timing each step; the counters are the medians in
// milliseconds. "update_cull_ms" is the whole (the actors' sequences, the
// scene's update and its cull), the figure to compare with "traversal_ms".
void BM_UpdateAndCullGameScene(benchmark::State& kState)
{
    Bench::CGameScene kScene;
    Bench::CGameScene::CLayout kLayout;
    kLayout.m_uiCharacters = kCharacters;
    kLayout.m_uiObjects = kObjects;
    std::string strError;
    if (!kScene.Init(kLayout, strError))
    {
        kState.SkipWithError(strError.c_str());
        return;
    }
    NiCullingProcess kCuller;
    NiVisibleArray kVisible;
    std::vector<double> vTraversal, vAnimation, vUpdate, vCull, vUpdateCull;
    float fTime = 0.0f;
    for (auto _ : kState)
    {
        auto kAt = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(Bench::TraverseTree(kScene.GetScene()));
        vTraversal.push_back(Since(kAt));
        fTime += 0.016f;
        kScene.Animate(fTime);
        vAnimation.push_back(Since(kAt));
        kScene.GetScene()->Update(fTime);
        vUpdate.push_back(Since(kAt));
        kCuller.Cull(kScene.GetCamera(), kScene.GetScene(), &kVisible);
        benchmark::DoNotOptimize(kVisible.GetCount());
        vCull.push_back(Since(kAt));
        vUpdateCull.push_back(vAnimation.back() + vUpdate.back() + vCull.back());
    }
    kState.counters["objects"] = kScene.CountObjects();
    kState.counters["visible"] = kVisible.GetCount();
    kState.counters["traversal_ms"] = Median(vTraversal);
    kState.counters["animation_ms"] = Median(vAnimation);
    kState.counters["update_ms"] = Median(vUpdate);
    kState.counters["cull_ms"] = Median(vCull);
    kState.counters["update_cull_ms"] = Median(vUpdateCull);
    kState.counters["ratio"] = Median(vUpdateCull) / std::max(1e-9, Median(vTraversal));
}
BENCHMARK(BM_UpdateAndCullGameScene)->Unit(benchmark::kMillisecond);

// The loader's clone of a character read once: its model with skin,
// skeleton and sword copied, its controller manager and sequences bound to
// the copy.
void BM_CloneCharacter(benchmark::State& kState)
{
    Bench::CGameScene kScene;
    Bench::CGameScene::CLayout kLayout;
    kLayout.m_uiCharacters = 1;
    std::string strError;
    if (!kScene.Init(kLayout, strError))
    {
        kState.SkipWithError(strError.c_str());
        return;
    }
    // The file was read when the scene was made: each load is a clone.
    Gfx::CObjectKFMToolPtr spTool = Gfx::LoadKFMTool(Sdk::CPath(kScene.GetCharacterFile()));
    NiActorManagerPtr spActor;
    for (auto _ : kState)
    {
        spActor = kScene.GetLoader().LoadActor(kScene.GetCharacterFile(), spTool, false, true);
        benchmark::DoNotOptimize(spActor.Get());
    }
    kState.counters["objects"] = spActor ? Bench::CountObjects(spActor->GetNIFRoot()) : 0;
    kState.counters["cached_files"] = static_cast<double>(kScene.GetLoader().GetCachedActorCount());
}
BENCHMARK(BM_CloneCharacter)->Unit(benchmark::kMicrosecond);
} // namespace
