// Loading a 50,000-triangle model from memory next to a plain copy of its
// bytes (the ratio is the cost of parsing). Cloning, update and cull are
// timed on a scene like the game's by SceneBench.

#include "ModelBuilder.h"
#include "Platform/Gamebryo/NiStream.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
const std::vector<uint8_t>& ModelBytes()
{
    static const std::vector<uint8_t> s_vucBytes = []
    {
        NiStream kStream;
        kStream.InsertObject(ModelGen::MakeGrid("Big", 50000));
        std::vector<uint8_t> vucBytes;
        kStream.Save(vucBytes);
        return vucBytes;
    }();
    return s_vucBytes;
}

void BM_CopyModelBytes(benchmark::State& kState)
{
    const std::vector<uint8_t>& vucBytes = ModelBytes();
    for (auto _ : kState)
    {
        std::vector<uint8_t> vucCopy(vucBytes);
        benchmark::DoNotOptimize(vucCopy.data());
    }
    kState.SetBytesProcessed(static_cast<int64_t>(kState.iterations() * vucBytes.size()));
}
BENCHMARK(BM_CopyModelBytes);

void BM_LoadModelFromMemory(benchmark::State& kState)
{
    const std::vector<uint8_t>& vucBytes = ModelBytes();
    NiStream kStream;
    for (auto _ : kState)
    {
        const bool bLoaded = kStream.Load(vucBytes.data(), vucBytes.size());
        benchmark::DoNotOptimize(bLoaded);
        kStream.RemoveAllObjects();
    }
    kState.SetBytesProcessed(static_cast<int64_t>(kState.iterations() * vucBytes.size()));
}
BENCHMARK(BM_LoadModelFromMemory);

} // namespace
