// Loading a 50,000-triangle model from memory next to a plain copy of its
// bytes (the ratio is the cost of parsing), cloning it, and updating and
// culling a scene of 10,000 nodes.

#include "ModelBuilder.h"
#include "Platform/Gamebryo/NiCloningProcess.h"
#include "Platform/Gamebryo/NiCullingProcess.h"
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

void BM_CloneModel(benchmark::State& kState)
{
    NiStream kStream;
    kStream.Load(ModelBytes().data(), ModelBytes().size());
    NiObjectPtr spModel = kStream.GetObjectAt(0);
    for (auto _ : kState)
    {
        NiCloningProcess kProcess;
        NiObjectPtr spClone = spModel->Clone(kProcess);
        benchmark::DoNotOptimize(spClone.Get());
    }
}
BENCHMARK(BM_CloneModel);

// 100 groups of 99 boxes each (10,000 nodes with the root and the groups),
// spread on a plane before a camera that sees about half of them.
void BM_UpdateAndCull10000Nodes(benchmark::State& kState)
{
    NiNodePtr spScene = new NiNode;
    NiNodePtr spBox = ModelGen::MakeBox("Box", 0.5f);
    NiTriShapePtr spShape = NiDynamicCast<NiTriShape>(spBox->GetAt(0));
    unsigned int uiNodes = 1;
    for (int g = 0; g < 100; ++g)
    {
        NiNodePtr spGroup = new NiNode;
        spGroup->SetTranslate(static_cast<float>(g % 10) * 20.0f, static_cast<float>(g / 10) * 20.0f - 100.0f, 0.0f);
        spScene->AttachChild(spGroup);
        ++uiNodes;
        for (int i = 0; i < 99; ++i)
        {
            NiTriShapePtr spLeaf = new NiTriShape(spShape->GetTriShapeData());
            spLeaf->SetTranslate(static_cast<float>(i % 10) * 2.0f, static_cast<float>(i / 10) * 2.0f, 0.0f);
            spGroup->AttachChild(spLeaf);
            ++uiNodes;
        }
    }
    NiCameraPtr spCamera = new NiCamera;
    spCamera->SetTranslate(-50.0f, 0.0f, 0.0f);
    spCamera->SetViewFrustum(NiFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 1000.0f));
    NiCullingProcess kCuller;
    NiVisibleArray kVisible;
    float fTime = 0.0f;
    for (auto _ : kState)
    {
        fTime += 0.016f;
        spScene->Update(fTime);
        spCamera->Update(fTime);
        kCuller.Cull(spCamera, spScene, &kVisible);
        benchmark::DoNotOptimize(kVisible.GetCount());
    }
    kState.counters["nodes"] = uiNodes;
    kState.counters["visible"] = kVisible.GetCount();
}
BENCHMARK(BM_UpdateAndCull10000Nodes)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
