// Opening the custom-hero screen: Next of the create-hero screen to the first
// frame drawn, for a Wizard whose class offers three weapons, against a
// budget of 200 ms.
// "BM_OpenCustomHero" runs on CEGUI's null renderer without the hero's 3D
// preview: the layout, the 100 palette slots, the prices, the lists and the
// invoice, then one game frame and the GUI's drawing.
// "BM_OpenCustomHeroOnGl" is the same opening as the player sees it, on the
// GL device at the game's default 1024 x 768: the screen's game frame also
// updates the Wizard's preview scene and draws it into the viewer's target,
// then the game renderer's frame draws the GUI (the preview in its window)
// and presents, and GL is waited for. With "first:0" the screen opens again
// on the scene the preview cache kept from the last opening; with "first:1"
// it is the session's first opening, on a new device, renderer and cache:
// the Wizard's model and parts are read, its textures reach the device and
// the shader variants it uses are compiled. gl_ms is the time inside GL
// calls, the wait for GL included.
#include "Thalk/GuiActor/StartMenuFixture.h"

#include "DelvornHeroDialect.pb.h"
#include "Gfx/Renderer.h"
#include "Gfx/TexturePixels.h"
#include "Platform/Gamebryo/NiDX9Renderer.h"
#include "Sdk/NiCegui/GuiRendererNiCegui.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Gui/GuiCustomScene.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <utility>

namespace
{
using Thalk::CStateGuiStart;

class CCustomHeroOpening : public StartMenuTest::CStartMenuTest
{
public:
    bool Open()
    {
        SetUp();
        Thalk::DataInfoManager::DestroyInstance();
        auto* pData = Thalk::DataInfoManager::GetInstance();
        for (std::uint32_t i = 1; i <= 3; ++i)
        {
            Thalk::GC::Hero::Equipable kWeapon;
            kWeapon.set_id(500 + i);
            kWeapon.set_idclass(1);
            kWeapon.set_category("Weapon");
            kWeapon.set_name("0" + std::to_string(i));
            kWeapon.set_virtualcost(300 * (i - 1));
            pData->AddWeaponForClass(1, kWeapon);
        }
        Start();
        return BackToCreateHero();
    }
    bool BackToCreateHero()
    {
        return m_pState->GotoCreateHero(CEGUI::EventArgs()) &&
               m_pState->GetCurrentScreen() == CStateGuiStart::CREATEHERO;
    }
    // Next, then the screen's first frame drawn.
    bool OpenCustomHero()
    {
        m_pState->GotoCustomHero(CEGUI::EventArgs());
        GameFrame();
        return m_gui.Render() && m_pState->GetCurrentScreen() == CStateGuiStart::CUSTO &&
               m_pState->GetPaletteSlotCount() == 100;
    }
    void Close()
    {
        TearDown();
        Thalk::DataInfoManager::DestroyInstance();
    }
    void TestBody() override {}
};

void BM_OpenCustomHero(benchmark::State& state)
{
    CCustomHeroOpening kScreen;
    if (!kScreen.Open())
    {
        kScreen.Close();
        state.SkipWithError("the create-hero screen did not open");
        return;
    }
    for (auto _ : state)
    {
        if (!kScreen.OpenCustomHero())
        {
            state.SkipWithError("the custom-hero screen did not open with its palette");
            break;
        }
        state.PauseTiming();
        const bool bBack = kScreen.BackToCreateHero();
        state.ResumeTiming();
        if (!bBack)
        {
            state.SkipWithError("the create-hero screen did not open again");
            break;
        }
    }
    state.counters["budget_ms"] = 200;
    kScreen.Close();
}
BENCHMARK(BM_OpenCustomHero)->Unit(benchmark::kMillisecond);

constexpr unsigned int GL_WIDTH = 1024;
constexpr unsigned int GL_HEIGHT = 768;

// The game renderer as the start menus use it: no camera, so its frame
// clears the back buffer, draws the GUI in an engine frame of its own and
// presents, as the game's own renderer does.
class CMenuRenderer : public Gfx::CRenderer
{
public:
    explicit CMenuRenderer(Thalk::CGuiManager& kGui) : m_kGui(kGui) {}

    bool RenderGui(const Gfx::CRenderContext& kContext) override
    {
        NiDX9Renderer* pEngine = kContext.m_pRenderer;
        if (pEngine == nullptr || !pEngine->BeginFrame())
            return false;
        m_bGuiDrawn = m_kGui.Render();
        pEngine->EndFrame();
        return m_bGuiDrawn;
    }
    // Whether the GUI was drawn since the last call.
    bool TakeGuiDrawn() { return std::exchange(m_bGuiDrawn, false); }

private:
    Thalk::CGuiManager& m_kGui;
    bool m_bGuiDrawn = false;
};

// The screens' host with the game renderer the hero previews draw with.
class CPreviewHost : public ::Test::CScreenGuiGameHost
{
public:
    CPreviewHost(Thalk::CGuiManager* pGui, Gfx::CRenderer* pRenderer)
        : ::Test::CScreenGuiGameHost(pGui, int(GL_WIDTH), int(GL_HEIGHT)), m_pRenderer(pRenderer)
    {
    }
    Gfx::CRenderer* GetPreviewRenderer() const override { return m_pRenderer; }

private:
    Gfx::CRenderer* m_pRenderer;
};

// The same screens with the GUI drawn on the GL device by the engine's
// renderer, and the game renderer on that device for the previews and the
// frame. The models and textures are read from the project's folder.
class CCustomHeroOnGl : public CCustomHeroOpening
{
public:
    CCustomHeroOnGl()
    {
        // Before the fixture's input devices start SDL.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SKARVEL_DEVICE", "gl", 1);
    }
    bool IsOnGl() const { return m_pRenderer != nullptr; }

    // Next, then the screen's first frame: the game frame (the preview drawn
    // into its target), the renderer's frame, GL finished.
    bool OpenCustomHeroOnGl()
    {
        m_pState->GotoCustomHero(CEGUI::EventArgs());
        GameFrame();
        m_pRenderer->RenderFrame(&m_kFrame);
        m_spEngine->Finish();
        return m_pRenderer->TakeGuiDrawn() && m_pState->GetCurrentScreen() == CStateGuiStart::CUSTO &&
               m_pState->GetPaletteSlotCount() == 100 && m_pState->HasHeroViewer() &&
               m_pState->GetHeroScene() != nullptr;
    }
    double GetDeviceCallSeconds() const { return m_spEngine->GetDeviceCallSeconds(); }

protected:
    std::unique_ptr<Sdk::CGuiRenderer> MakeGuiRenderer() override
    {
        m_spEngine = NiDX9Renderer::Create(GL_WIDTH, GL_HEIGHT, NiDX9Renderer::USE_MULTITHREADED, nullptr, nullptr, 0,
                                           0, NiDX9Renderer::FBFMT_A8R8G8B8, NiDX9Renderer::DSFMT_D24X8);
        auto pRenderer = std::make_unique<Sdk::CGuiRendererNiCegui>();
        if (m_spEngine == nullptr || !pRenderer->Init(m_spEngine))
        {
            m_spEngine = nullptr;
            return CCustomHeroOpening::MakeGuiRenderer();
        }
        m_spEngine->SetDeviceCallTiming(true);
        return pRenderer;
    }

    void SetUp() override
    {
        CCustomHeroOpening::SetUp();
        if (m_spEngine == nullptr)
            return;
        m_previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(SKARVEL_PROJECT_DIR);
        m_kProjectFiles.Init();
        m_kProjectFiles.GetConfig()->SetCurrentDirectory(SKARVEL_PROJECT_DIR);
        m_pTextures = std::make_unique<Gfx::CTexturePixelLoader>(m_kProjectFiles);
        auto pRenderer = std::make_unique<CMenuRenderer>(m_gui);
        pRenderer->SetShaderFolder(std::string(SKARVEL_PROJECT_DIR) + "/Data/3d/Shaders");
        if (!pRenderer->InitDefaults(&Sdk::CDataTree::GetEmpty()) ||
            !pRenderer->CreateDeviceObjects(nullptr, m_spEngine))
            return;
        m_pRenderer = std::move(pRenderer);
        m_kFrame.m_pRenderer = m_spEngine;
        // The fixture's host goes first: a host going clears the one installed.
        m_pScreenHost.reset();
        m_pScreenHost = std::make_unique<CPreviewHost>(&m_gui, m_pRenderer.get());
    }

    void TearDown() override
    {
        // The state's close releases the viewers and the scene cache.
        CCustomHeroOpening::TearDown();
        Thalk::CGuiCustomScene::DestroyAllScenes();
        if (m_pRenderer != nullptr)
            m_pRenderer->ReleaseDeviceObjects(m_spEngine);
        m_pRenderer.reset();
        m_pTextures.reset();
        m_spEngine = nullptr;
        if (!m_previousFolder.empty())
            std::filesystem::current_path(m_previousFolder);
    }

private:
    NiDX9RendererPtr m_spEngine;
    Sdk::CFileSystem m_kProjectFiles;
    std::unique_ptr<Gfx::CTexturePixelLoader> m_pTextures;
    std::unique_ptr<CMenuRenderer> m_pRenderer;
    Gfx::CRenderContext m_kFrame;
    std::filesystem::path m_previousFolder;
};

// The create-hero screen on the GL device; false (the fixture closed and the
// benchmark skipped) when it did not open.
bool OpenOnGl(benchmark::State& state, CCustomHeroOnGl& kScreen)
{
    const bool bOpen = kScreen.Open();
    if (bOpen && kScreen.IsOnGl())
        return true;
    kScreen.Close();
    state.SkipWithError(bOpen ? "no GL device" : "the create-hero screen did not open");
    return false;
}

void BM_OpenCustomHeroOnGl(benchmark::State& state)
{
    const bool bFirst = state.range(0) != 0;
    std::unique_ptr<CCustomHeroOnGl> pScreen;
    double dDevice = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        if (bFirst || pScreen == nullptr)
        {
            // The fixture goes before the next one: its hosts clear the installed ones.
            if (pScreen != nullptr)
                pScreen->Close();
            pScreen.reset();
            pScreen = std::make_unique<CCustomHeroOnGl>();
            if (!OpenOnGl(state, *pScreen))
                return;
            // Opened once before, the screen finds its scene in the cache.
            if (!bFirst && !(pScreen->OpenCustomHeroOnGl() && pScreen->BackToCreateHero()))
            {
                pScreen->Close();
                state.SkipWithError("the custom-hero screen did not open with its palette and preview");
                return;
            }
        }
        const double dDeviceBefore = pScreen->GetDeviceCallSeconds();
        state.ResumeTiming();
        const bool bOpened = pScreen->OpenCustomHeroOnGl();
        state.PauseTiming();
        dDevice += pScreen->GetDeviceCallSeconds() - dDeviceBefore;
        const bool bBack = bOpened && pScreen->BackToCreateHero();
        state.ResumeTiming();
        if (!bOpened)
        {
            state.SkipWithError("the custom-hero screen did not open with its palette and preview");
            break;
        }
        if (!bBack)
        {
            state.SkipWithError("the create-hero screen did not open again");
            break;
        }
    }
    if (state.iterations() > 0)
        state.counters["gl_ms"] = 1000.0 * dDevice / static_cast<double>(state.iterations());
    state.counters["budget_ms"] = 200;
    if (pScreen != nullptr)
        pScreen->Close();
}
BENCHMARK(BM_OpenCustomHeroOnGl)->ArgName("first")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
} // namespace
