// The hero preview on the GL device at 1280x720: "CharacterSelect" is one
// frame of the character-select screen's preview, the Wizard's scene updated
// and drawn into a back-buffer-sized target; "TenThumbnails" draws the ten
// 256 x 512 thumbnails of a waiting room once each; "CachedSceneWithLook" is
// a fetch of a cached scene with a customisation text applied. Counters give
// our own time apart from the time inside GL calls (the wait for GL to
// finish included); the budgets are 1.67 ms of our own time per preview
// frame, two 16.7 ms frames for the ten thumbnails, 0.5 ms per fetch.
#include "DelvornHeroData.pb.h"
#include "Gfx/Renderer.h"
#include "Gfx/TexturePixels.h"
#include "Platform/Gamebryo/NiDX9Renderer.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/File/System.h"
#include "Thalk/Gui/GuiCustomScene.h"
#include "Thalk/Gui/GuiCustomViewer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr unsigned int kWidth = 1280;
constexpr unsigned int kHeight = 720;
constexpr const char* LOOK = "<custom><weapon>1</weapon><color_g>f0dcbe</color_g>"
                             "<part name=\"Body\" index=\"1\" color_r=\"c81e1e\" color_b=\"141414\"/></custom>";

// The GL device, the game renderer and the project's data folder.
class CPreviewDevice
{
public:
    CPreviewDevice()
    {
        setenv("SKARVEL_DEVICE", "gl", 1);
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        std::filesystem::current_path(SKARVEL_PROJECT_DIR);
        m_kFiles.Init();
        m_kFiles.GetConfig()->SetCurrentDirectory(SKARVEL_PROJECT_DIR);
        m_pTextures = std::make_unique<Gfx::CTexturePixelLoader>(m_kFiles);
        m_spEngine = NiDX9Renderer::Create(kWidth, kHeight, 0, nullptr, nullptr, 0, 0, NiDX9Renderer::FBFMT_A8R8G8B8,
                                           NiDX9Renderer::DSFMT_D24X8);
        if (m_spEngine == nullptr)
            return;
        m_spEngine->SetDeviceCallTiming(true);
        m_kRenderer.SetShaderFolder(std::string(SKARVEL_PROJECT_DIR) + "/Data/3d/Shaders");
        m_kRenderer.InitDefaults(&Sdk::CDataTree::GetEmpty());
        if (!m_kRenderer.CreateDeviceObjects(nullptr, m_spEngine))
            m_spEngine = nullptr;
    }
    ~CPreviewDevice()
    {
        Thalk::CGuiCustomScene::DestroyAllScenes();
        if (m_spEngine != nullptr)
            m_kRenderer.ReleaseDeviceObjects(m_spEngine);
    }
    bool IsOpen() const { return m_spEngine != nullptr; }
    Gfx::CRenderer* GetRenderer() { return &m_kRenderer; }
    void Finish() { m_spEngine->Finish(); }
    double GetDeviceCallSeconds() const { return m_spEngine->GetDeviceCallSeconds(); }

private:
    Sdk::CFileSystem m_kFiles;
    std::unique_ptr<Gfx::CTexturePixelLoader> m_pTextures;
    NiDX9RendererPtr m_spEngine;
    Gfx::CRenderer m_kRenderer;
};

// Runs the body per iteration and reports the milliseconds of our own time
// (outside GL calls) and of GL's, per iteration.
template <class TBody> void Measure(benchmark::State& state, CPreviewDevice& kDevice, TBody&& body)
{
    double dOwn = 0.0;
    double dDevice = 0.0;
    for (auto _ : state)
    {
        const double dDeviceBefore = kDevice.GetDeviceCallSeconds();
        const auto kStart = std::chrono::steady_clock::now();
        body();
        kDevice.Finish();
        const double dWhole = std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
        const double dGl = kDevice.GetDeviceCallSeconds() - dDeviceBefore;
        dDevice += dGl;
        dOwn += dWhole - dGl;
    }
    const double dCount = static_cast<double>(state.iterations());
    state.counters["own_ms"] = 1000.0 * dOwn / dCount;
    state.counters["gl_ms"] = 1000.0 * dDevice / dCount;
}

bool IsOpenElseSkipped(benchmark::State& state, const CPreviewDevice& kDevice)
{
    if (!kDevice.IsOpen())
        state.SkipWithError("no GL device");
    return kDevice.IsOpen();
}

void CharacterSelect(benchmark::State& state)
{
    CPreviewDevice kDevice;
    if (!IsOpenElseSkipped(state, kDevice))
        return;
    Thalk::CGuiCustomScene* pScene = Thalk::CGuiCustomScene::GetScene(
        kDevice.GetRenderer(), "Wizard", LOOK, Thalk::CGuiCustomScene::CUSTOMISATION_SCENE, "bench");
    auto pViewer = Thalk::Gui::GuiCustomViewer::Create(nullptr, int(kWidth), int(kHeight), kDevice.GetRenderer());
    pViewer->SetScene(pScene);
    const NiColorA kBackground(220.0f / 255.0f, 69.0f / 255.0f, 8.0f / 255.0f, 0.0f);
    Measure(state, kDevice,
            [&]
            {
                const int32_t iStep = 16;
                pScene->Update(iStep);
                pScene->Rotate(2.0f, 0.0f);
                pViewer->Render(kBackground);
            });
    pViewer.reset();
}
BENCHMARK(CharacterSelect)->Unit(benchmark::kMillisecond);

void TenThumbnails(benchmark::State& state)
{
    CPreviewDevice kDevice;
    if (!IsOpenElseSkipped(state, kDevice))
        return;
    std::vector<std::unique_ptr<Thalk::Gui::GuiCustomViewer>> vpViewers;
    std::vector<Thalk::GC::Hero::Hero> vkHeroes(10);
    for (std::size_t i = 0; i < vkHeroes.size(); ++i)
    {
        vpViewers.push_back(Thalk::Gui::GuiCustomViewer::Create(nullptr, 256, 512, kDevice.GetRenderer()));
        vkHeroes[i].mutable_info()->set_idclass(static_cast<uint32_t>(1 + i % 3));
        vkHeroes[i].mutable_info()->set_skincolor(0xc8a078);
        vkHeroes[i].mutable_info()->mutable_weapon()->set_name(i % 2 ? "01" : "00");
    }
    Measure(state, kDevice,
            [&]
            {
                for (std::size_t i = 0; i < vkHeroes.size(); ++i)
                    Thalk::Gui::RenderHeroThumbnail(vpViewers[i].get(), kDevice.GetRenderer(), vkHeroes[i],
                                                    NiColorA(1.0f, 1.0f, 1.0f, 0.0f), 0.15f,
                                                    "slot" + std::to_string(i));
            });
    vpViewers.clear();
}
BENCHMARK(TenThumbnails)->Unit(benchmark::kMillisecond);

void CachedSceneWithLook(benchmark::State& state)
{
    CPreviewDevice kDevice;
    if (!IsOpenElseSkipped(state, kDevice))
        return;
    Thalk::CGuiCustomScene::GetScene(kDevice.GetRenderer(), "Wizard", LOOK, Thalk::CGuiCustomScene::THUMBNAIL_SCENE,
                                     "bench");
    Measure(state, kDevice,
            [&]
            {
                benchmark::DoNotOptimize(Thalk::CGuiCustomScene::GetScene(
                    kDevice.GetRenderer(), "Wizard", LOOK, Thalk::CGuiCustomScene::THUMBNAIL_SCENE, "bench"));
            });
}
BENCHMARK(CachedSceneWithLook)->Unit(benchmark::kMicrosecond);
} // namespace
