// One frame of the game renderer: a level floor and 100 skinned characters
// at 1280x720. "GLFrame" is the whole frame on the GL device, finished by
// waiting for GL to carry it out; its counters split each frame into the
// time inside GL calls (the wait included) and the stand-in's own time
// outside them (culling, sorting, skinning, vertex building and state
// setting). "StandInFrame" is the same frame on the null device, which
// leaves only the stand-in's own work.
#include "Gfx/Renderer.h"

#include "ModelBuilder.h"
#include "Platform/Gamebryo/NiCamera.h"
#include "Platform/Gamebryo/NiDX9Renderer.h"
#include "Platform/Gamebryo/NiGeometry.h"
#include "Platform/Gamebryo/NiNode.h"
#include "Sdk/Data/DataTree.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
constexpr unsigned int kWidth = 1280;
constexpr unsigned int kHeight = 720;
constexpr float kLevelSize = 45.0f;

void SetShader(NiAVObject* pkObject, const char* pcShader)
{
    if (auto* pkGeometry = NiDynamicCast<NiGeometry>(pkObject))
        pkGeometry->SetShaderName(pcShader);
    if (auto* pkNode = NiDynamicCast<NiNode>(pkObject))
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i)
            if (NiAVObject* pkChild = pkNode->GetAt(i))
                SetShader(pkChild, pcShader);
}

// The scene, its camera and the renderer over one device back end.
class CFrame
{
public:
    explicit CFrame(const char* pcDevice)
    {
        setenv("SKARVEL_DEVICE", pcDevice, 1);
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        m_spRenderer = NiDX9Renderer::Create(kWidth, kHeight, 0, nullptr, nullptr, 0, 0, NiDX9Renderer::FBFMT_A8R8G8B8,
                                             NiDX9Renderer::DSFMT_D24X8);
        if (m_spRenderer == nullptr)
            return;
        m_kRenderer.SetShaderFolder(SKARVEL_SHADER_DATA);
        m_kRenderer.InitDefaults(&Sdk::CDataTree::GetEmpty());
        if (!m_kRenderer.CreateDeviceObjects(nullptr, m_spRenderer))
        {
            m_spRenderer = nullptr;
            return;
        }
        m_spScene = new NiNode;
        NiNodePtr spFloor = ModelGen::MakeFloor("Level", kLevelSize, 60, "");
        SetShader(spFloor, "MkMMaterial");
        m_spScene->AttachChild(spFloor);
        m_kRenderer.AddNode(spFloor);
        for (unsigned int i = 0; i < 100; ++i)
        {
            NiNodePtr spCharacter = ModelGen::MakeCharacter("Hero" + std::to_string(i), "");
            SetShader(spCharacter, "MkMMaterial");
            spCharacter->SetTranslate(5.0f + 4.0f * static_cast<float>(i % 10),
                                      5.0f + 4.0f * static_cast<float>(i / 10), 0.0f);
            m_spScene->AttachChild(spCharacter);
            m_kRenderer.AddNode(spCharacter);
        }
        m_spScene->Update(0.0f);

        // Behind the level, looking along +x and 30 degrees down.
        m_spCamera = new NiCamera;
        const float fDown = 0.5235988f;
        const NiPoint3 kDirection(std::cos(fDown), 0.0f, -std::sin(fDown));
        const NiPoint3 kUp(std::sin(fDown), 0.0f, std::cos(fDown));
        m_spCamera->SetRotate(NiMatrix3(kDirection, kUp, NiPoint3(0.0f, -1.0f, 0.0f)));
        m_spCamera->SetTranslate(-12.0f, kLevelSize * 0.5f, 20.0f);
        m_spCamera->SetViewFrustum(NiFrustum(-1.0f, 1.0f, 0.5625f, -0.5625f, 1.0f, 500.0f));
        m_spCamera->Update(0.0f);

        m_kContext.m_pScene = m_spScene;
        m_kContext.m_pCamera = m_spCamera;
        m_kContext.m_pRenderer = m_spRenderer;
    }
    ~CFrame()
    {
        if (m_spRenderer != nullptr)
            m_kRenderer.ReleaseDeviceObjects(m_spRenderer);
    }

    bool IsOpen() const { return m_spRenderer != nullptr; }
    unsigned int GetDrawCount() const { return m_spRenderer->GetDrawCount(); }

    void Draw()
    {
        // The characters move a little each frame, so their skins are
        // deformed anew as in the game.
        m_fTime += 0.016f;
        m_spScene->Update(m_fTime);
        m_kRenderer.RenderFrame(&m_kContext);
        m_spRenderer->Finish();
    }
    double GetDeviceCallSeconds() const { return m_spRenderer->GetDeviceCallSeconds(); }

private:
    Gfx::CRenderer m_kRenderer;
    NiDX9RendererPtr m_spRenderer;
    NiNodePtr m_spScene;
    NiCameraPtr m_spCamera;
    Gfx::CRenderContext m_kContext;
    float m_fTime = 0.0f;
};

void Frame(benchmark::State& kState, const char* pcDevice)
{
    CFrame kFrame(pcDevice);
    if (!kFrame.IsOpen())
    {
        kState.SkipWithError("no renderer on this device");
        return;
    }
    kFrame.Draw();
    const unsigned int uiFirst = kFrame.GetDrawCount();
    const double fFirstDevice = kFrame.GetDeviceCallSeconds();
    double fFrames = 0.0;
    for (auto _ : kState)
    {
        const auto kStart = std::chrono::steady_clock::now();
        kFrame.Draw();
        fFrames += std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
    }
    const double fIterations = static_cast<double>(kState.iterations());
    const double fDevice = kFrame.GetDeviceCallSeconds() - fFirstDevice;
    kState.counters["draws_per_frame"] =
        benchmark::Counter(static_cast<double>(kFrame.GetDrawCount() - uiFirst) / fIterations);
    // Milliseconds per frame inside GL calls and outside them, and the
    // stand-in's share of the frame (the target is under 0.2).
    kState.counters["gl_ms"] = benchmark::Counter(fDevice * 1000.0 / fIterations);
    kState.counters["standin_ms"] = benchmark::Counter((fFrames - fDevice) * 1000.0 / fIterations);
    kState.counters["standin_share"] = benchmark::Counter(fFrames > 0.0 ? (fFrames - fDevice) / fFrames : 0.0);
}

void GLFrame(benchmark::State& kState)
{
    Frame(kState, "gl");
}

void StandInFrame(benchmark::State& kState)
{
    Frame(kState, "null");
}
} // namespace

BENCHMARK(GLFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(StandInFrame)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
