// One frame of the game renderer at 1280x720: 100 detailed characters
// (1,641 skinned vertices each, textured, holding textured swords) walking
// and standing on a textured level floor under the main light, all loaded
// through the game's object loader (Bench::CGameScene). "GLFrame" is the
// whole frame on the GL device, finished by waiting for GL to carry it out;
// its counters split each frame into the time inside GL calls (the wait
// included) and the stand-in's own time outside them (culling, sorting,
// skinning, vertex building and state setting). "StandInFrame" is the same
// frame on the null device, which leaves only the stand-in's own work.
// The last frame drawn on GL is written to the PNG file that
// SKARVEL_FRAME_PNG names (by default "RenderFrameBench.png" here).
#include "GameScene.h"
#include "Gfx/Renderer.h"

#include "Platform/Gamebryo/NiDX9Renderer.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/Image.h"
#include "Sdk/File/Path.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
constexpr unsigned int kWidth = 1280;
constexpr unsigned int kHeight = 720;
constexpr unsigned int kCharacters = 100;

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
        {
            m_strError = "no renderer on this device";
            return;
        }
        m_spRenderer->SetDeviceCallTiming(true);
        m_kRenderer.SetShaderFolder(SKARVEL_SHADER_DATA);
        m_kRenderer.InitDefaults(&Sdk::CDataTree::GetEmpty());
        if (!m_kRenderer.CreateDeviceObjects(nullptr, m_spRenderer))
        {
            m_strError = "no device objects";
            m_spRenderer = nullptr;
            return;
        }
        Bench::CGameScene::CLayout kLayout;
        kLayout.m_uiCharacters = kCharacters;
        if (!m_kScene.Init(kLayout, m_strError))
        {
            m_kRenderer.ReleaseDeviceObjects(m_spRenderer);
            m_spRenderer = nullptr;
            return;
        }
        for (const NiNodePtr& spPart : m_kScene.GetParts())
            m_kRenderer.AddNode(spPart);
        m_kContext.m_pScene = m_kScene.GetScene();
        m_kContext.m_pCamera = m_kScene.GetCamera();
        m_kContext.m_pRenderer = m_spRenderer;
    }
    ~CFrame()
    {
        if (m_spRenderer != nullptr)
            m_kRenderer.ReleaseDeviceObjects(m_spRenderer);
    }

    const std::string& GetError() const { return m_strError; }
    bool IsOpen() const { return m_spRenderer != nullptr; }
    unsigned int GetDrawCount() const { return m_spRenderer->GetDrawCount(); }

    void Draw()
    {
        // The actors play on, so their skins are deformed anew as in the game.
        m_fTime += 0.016f;
        m_kScene.Update(m_fTime);
        m_kRenderer.RenderFrame(&m_kContext);
        m_spRenderer->Finish();
    }
    double GetDeviceCallSeconds() const { return m_spRenderer->GetDeviceCallSeconds(); }

    // The frame as the device holds it, top row first, written as a PNG.
    bool WritePicture(const std::string& strPath) const
    {
        std::vector<uint8_t> vucTopFirst;
        if (!m_spRenderer->ReadPixels(0, 0, kWidth, kHeight, vucTopFirst))
            return false;
        // Images made in memory are kept bottom row first.
        std::vector<uint8_t> vucBottomFirst(vucTopFirst.size());
        const size_t uiRow = static_cast<size_t>(kWidth) * 4;
        for (unsigned int y = 0; y < kHeight; ++y)
            std::copy_n(&vucTopFirst[y * uiRow], uiRow, &vucBottomFirst[(kHeight - 1 - y) * uiRow]);
        std::remove(strPath.c_str());
        Sdk::CImage kImage;
        return kImage.Create(kWidth, kHeight, Sdk::CImage::FORMAT_RGBA) &&
               kImage.SetPixels(vucBottomFirst.data(), Sdk::CImage::FORMAT_RGBA) && kImage.Save(Sdk::CPath(strPath));
    }

private:
    Gfx::CRenderer m_kRenderer;
    NiDX9RendererPtr m_spRenderer;
    Bench::CGameScene m_kScene;
    Gfx::CRenderContext m_kContext;
    std::string m_strError;
    float m_fTime = 0.0f;
};

void Frame(benchmark::State& kState, const char* pcDevice)
{
    CFrame kFrame(pcDevice);
    if (!kFrame.IsOpen())
    {
        kState.SkipWithError(kFrame.GetError().c_str());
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
    if (std::string(pcDevice) == "gl")
    {
        const char* pcPicture = std::getenv("SKARVEL_FRAME_PNG");
        const std::string strPicture = pcPicture != nullptr && *pcPicture != '\0' ? pcPicture : "RenderFrameBench.png";
        if (!kFrame.WritePicture(strPicture))
            kState.SkipWithError(("cannot write " + strPicture).c_str());
    }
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
