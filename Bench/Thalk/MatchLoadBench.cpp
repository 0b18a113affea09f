// Loading Demo_Tokyo into a match headless through the game states (the
// match load's eight phases to the match play), then unloading it back to the
// menus; each load is timed against the 2 s a load may take.
#include "Thalk/Game/GameActorsTestSupport.h" // the tests' game, host and renderer

#include "Sdk/Input/InputCommand.h"
#include "Thalk/Game/Actors/Game/StateGameMatchLoad.h"
#include "Thalk/Game/Mecanisms/MecanismManager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

namespace
{
constexpr unsigned STEP_MS = 50;
constexpr int STEP_LIMIT = 400;
constexpr double LOAD_BUDGET_S = 2.0;

class CLoadScene
{
public:
    CLoadScene() : m_previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(SKARVEL_PROJECT_DIR);
        Thalk::SetGameActorsHost(&m_host);
        m_kCommands.Init();
        m_rendererGame.m_pCommands = &m_kCommands;
        m_host.m_strLevel = "Demo_Tokyo";
        for (const char* szChild : {"Debug", "SoundManager", "Gui", "Renderer"})
            GameActorsTest::AddNode(m_settings, szChild);
        Sdk::CDataTree* pMatch = GameActorsTest::AddNode(m_settings, "Match");
        for (const char* szKey : {"ClassicSizePicking", "MediumSizePicking", "BigSizePicking"})
            GameActorsTest::AddNode(*pMatch, szKey)->m_Value.SetFromString("0.85");
        Thalk::CActorGameInit kInit(&m_settings);
        m_game.SetStepping(true);
        m_pRoot = m_game.CreateActor<Thalk::CActorGame>(&kInit, nullptr);
        m_game.SetStepping(false);
        m_game.m_kRootId = m_pRoot ? m_pRoot->GetId() : Sdk::CID();
    }
    ~CLoadScene()
    {
        m_game.SetStepping(true);
        if (m_pRoot)
            m_game.ReleaseActor(m_pRoot, false);
        m_game.SetStepping(false);
        m_kCommands.Release();
        Thalk::CMecanismManager::DestroyInstance();
        Thalk::SetGameActorsHost(nullptr);
        std::filesystem::current_path(m_previous);
    }

    // The root changed to the load (or pushed, the first time) and stepped
    // until it reaches match play; false when it does not.
    bool Load()
    {
        if (!m_pRoot)
            return false;
        m_game.SetStepping(true);
        Thalk::ChangeState<Thalk::CStateGameMatchLoad>(m_pRoot);
        m_game.SetStepping(false);
        return StepUntil("CStateGameMatchPlay");
    }
    bool Unload()
    {
        Thalk::CActorMatch* pMatch = m_pRoot->GetMatch();
        if (!pMatch)
            return false;
        m_game.SetStepping(true);
        pMatch->OnMatchEnd();
        m_game.SetStepping(false);
        return StepUntil("CStateGameMenus");
    }

private:
    bool StepUntil(const std::string& strState)
    {
        for (int i = 0; i < STEP_LIMIT; ++i)
        {
            m_game.PhysicStep(STEP_MS);
            const Sdk::CState* pState = m_pRoot->GetState();
            if (pState && pState->GetClassDesc()->GetName() == strState && m_pRoot->GetNbCommands() == 0)
                return true;
        }
        return false;
    }

    std::filesystem::path m_previous;
    GameActorsTest::CTestHost m_host;
    GameActorsTest::CTestRendererGame m_rendererGame;
    Sdk::CInputCommandManager m_kCommands;
    Sdk::CDataTree m_settings{"Game"};
    ::Test::CActorTestGame m_game;
    Thalk::CActorGame* m_pRoot = nullptr;
};

void BM_LoadDemoTokyoIntoAMatch(benchmark::State& kState)
{
    CLoadScene kScene;
    // The first load of a run waits 2 s of steps on its loading screen: it
    // goes before the timing, as a program's first match would.
    if (!kScene.Load() || !kScene.Unload())
    {
        kState.SkipWithError("Demo_Tokyo does not load");
        return;
    }
    double dLongest = 0.0;
    for (auto _ : kState)
    {
        const auto kStart = std::chrono::steady_clock::now();
        const bool bLoaded = kScene.Load();
        const double dSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
        kState.SetIterationTime(dSeconds);
        dLongest = std::max(dLongest, dSeconds);
        if (!bLoaded || !kScene.Unload())
        {
            kState.SkipWithError("Demo_Tokyo does not load again");
            return;
        }
    }
    kState.counters["longest_share_of_2s"] = dLongest / LOAD_BUDGET_S;
}
BENCHMARK(BM_LoadDemoTokyoIntoAMatch)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace
