/*
 * Times one call of a signal that has 100 slots connected, first with void handlers and then with
 * bool handlers whose answers go through a combiner. Handlers, slots and signal are made before
 * the timed loop, so only the emission is measured. The handlers' vector gets its full size at
 * once and must not grow, because the slots are bound to the addresses of its elements.
 */
#include "Sdk/Common/Signal.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
struct CAccumulator
{
    void OnValue(int iValue) { m_iTotal += iValue; }
    bool OnCheck(int iValue) { return (m_iTotal += iValue) >= 0; }
    int m_iTotal = 0;
};

constexpr int SLOT_COUNT = 100;

void BM_SignalVoidEmit100Slots(benchmark::State& state)
{
    std::vector<CAccumulator> vHandlers(SLOT_COUNT);
    std::vector<std::unique_ptr<Sdk::CSlot1<void, int>>> vpSlots;
    // Declared after the slots, so it is destroyed before the slots it was connected to.
    Sdk::CSignal1<void, int> kSignal;
    for (CAccumulator& kHandler : vHandlers)
    {
        vpSlots.push_back(std::make_unique<Sdk::CSlot1<void, int>>(
            Sdk::CFunction<void(int)>::Bind<&CAccumulator::OnValue>(&kHandler)));
        kSignal.Connect(vpSlots.back().get());
    }
    for (auto _ : state)
    {
        kSignal(1);
    }
    benchmark::DoNotOptimize(vHandlers.front().m_iTotal);
    state.SetItemsProcessed(state.iterations() * SLOT_COUNT);
}
BENCHMARK(BM_SignalVoidEmit100Slots);

void BM_SignalBoolEmit100SlotsWhileTrue(benchmark::State& state)
{
    std::vector<CAccumulator> vHandlers(SLOT_COUNT);
    std::vector<std::unique_ptr<Sdk::CSlot1<bool, int>>> vpSlots;
    Sdk::CSignal1<bool, int> kSignal;
    kSignal.SetCombiner(Sdk::MakeCombinerWhileTrue<bool>());
    for (CAccumulator& kHandler : vHandlers)
    {
        vpSlots.push_back(std::make_unique<Sdk::CSlot1<bool, int>>(
            Sdk::CFunction<bool(int)>::Bind<&CAccumulator::OnCheck>(&kHandler)));
        kSignal.Connect(vpSlots.back().get());
    }
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(kSignal(1));
    }
    // Counts slot calls, not emissions: 10 iterations give 1,000 items.
    state.SetItemsProcessed(state.iterations() * SLOT_COUNT);
}
BENCHMARK(BM_SignalBoolEmit100SlotsWhileTrue);
} // namespace
