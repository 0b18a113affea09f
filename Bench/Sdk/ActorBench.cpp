/*
 * Times one Step and one Update over a three-level tree of 10,001 actors. Each actor pushes a
 * state of its own in Init, which gives the walk a small addition to run. The game object builds
 * the tree and releases it in its destructor. Building, stepping and releasing all happen between
 * SetStepping(true) and SetStepping(false), while Update is called outside such a pair.
 */
#include "Sdk/App/Actor.h"
#include "Sdk/App/Game.h"

#include <benchmark/benchmark.h>

namespace
{
// A state with a little work in its step, so the tree walk is measured
// against something.
class CCountingState : public Sdk::CActorState
{
    SDK_CLASS_DESC(CCountingState, Sdk::CActorState)

public:
    bool Step(const unsigned& uiDt) override
    {
        // Unsigned, so a very long run wraps round: at 50 ms a step that takes about 86 million
        // steps.
        m_uiElapsed += uiDt;
        return true;
    }
    unsigned m_uiElapsed = 0;
};

class CBenchActor : public Sdk::CActor
{
    SDK_CLASS_DESC(CBenchActor, Sdk::CActor)

public:
    bool Init(const Sdk::CActorInit* pInit) override
    {
        // A failed base Init short-circuits, so no state is allocated for that actor.
        return Sdk::CActor::Init(pInit) && PushState(new CCountingState(), 0);
    }
};

class CBenchGame : public Sdk::CGame
{
public:
    CBenchGame() { Init(); }
    ~CBenchGame() override
    {
        SetStepping(true);
        ReleaseAllActors(true);
        SetStepping(false);
        Release();
    }

    // A root with BRANCHES children, each with LEAVES children of its own.
    Sdk::CActor* BuildTree(int iBranches, int iLeaves)
    {
        SetStepping(true);
        Sdk::CActor* pRoot = CreateActor<CBenchActor>(nullptr, nullptr);
        for (int i = 0; i < iBranches; ++i)
        {
            Sdk::CActor* pBranch = CreateActor<CBenchActor>(nullptr, pRoot);
            for (int j = 0; j < iLeaves; ++j)
                CreateActor<CBenchActor>(nullptr, pBranch);
        }
        SetStepping(false);
        // A plain pointer: the destructor releases the actors, so it must not be used after the
        // game is gone.
        return pRoot;
    }

    using Sdk::CGame::SetStepping;
};

void BM_StepActorTree10000(benchmark::State& state)
{
    CBenchGame kGame;
    // 1 + 100 + 100 * 99 = 10,001 actors.
    Sdk::CActor* pRoot = kGame.BuildTree(100, 99);
    const unsigned uiStepMs = 50;
    for (auto _ : state)
    {
        // The switches sit inside the timed loop, so their cost is part of the figure.
        kGame.SetStepping(true);
        benchmark::DoNotOptimize(pRoot->Step(uiStepMs));
        kGame.SetStepping(false);
    }
    state.SetItemsProcessed(state.iterations() * 10001);
}
BENCHMARK(BM_StepActorTree10000)->Unit(benchmark::kMicrosecond);

void BM_UpdateActorTree10000(benchmark::State& state)
{
    CBenchGame kGame;
    Sdk::CActor* pRoot = kGame.BuildTree(100, 99);
    const unsigned uiFrameMs = 16;
    for (auto _ : state)
        benchmark::DoNotOptimize(pRoot->Update(uiFrameMs));
    state.SetItemsProcessed(state.iterations() * 10001);
}
BENCHMARK(BM_UpdateActorTree10000)->Unit(benchmark::kMicrosecond);
} // namespace
