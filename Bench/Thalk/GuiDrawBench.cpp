// Drawing the GUI test layout, nine copies of it (about 200 named windows), per
// frame: on the null device (the time of CEGUI and of the renderer stand-in
// alone), on the GL device (the frame read back so that GL finishes it), and a
// full redraw that rebuilds every window's geometry. Each runs untimed ("timed:0",
// the true frame time) and timed ("timed:1"), which reports the frame's three
// shares apart: CEGUI's own work, the renderer stand-in's own time, and the
// device's (GL's calls and the wait for GL to finish). The clock reads of the
// timed run fall inside the stand-in's and the device's shares and inflate them.
#include "Platform/Gamebryo/NiDX9Renderer.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Sdk/File/System.h"
#include "Sdk/GUI/GuiSystem.h"
#include "Sdk/GUI/GuiWindow.h"
#include "Sdk/Input/InputDevice.h"
#include "Sdk/NiCegui/GuiRendererNiCegui.h"
#include "Sdk/NiCegui/NiCeguiRenderer.h"
#include "Thalk/Gui/GuiManager.h"
#include "Thalk/Gui/GuiSystem.h"

#include <CEGUI/CEGUI.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace
{
std::string ReadFile(const std::string& strPath)
{
    std::ifstream in(strPath, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class CGuiScene
{
public:
    explicit CGuiScene(const char* szDevice)
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SKARVEL_DEVICE", szDevice, 1);
        m_folder = std::filesystem::temp_directory_path() / ("skarvel-gui-bench-" + std::to_string(getpid()));
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder / "Data");
        std::filesystem::copy(std::string(SKARVEL_PROJECT_DIR) + "/Data/Gui", m_folder / "Data/Gui",
                              std::filesystem::copy_options::recursive);
        std::filesystem::copy(std::string(SKARVEL_PROJECT_DIR) + "/Tests/Thalk/Gui/Data/AllTypes.layout",
                              m_folder / "Data/Gui/AllTypes.layout");
        m_spEngine = NiDX9Renderer::Create(1024, 768, NiDX9Renderer::USE_MULTITHREADED, nullptr, nullptr, 0, 0,
                                           NiDX9Renderer::FBFMT_A8R8G8B8, NiDX9Renderer::DSFMT_D24X8);
        if (m_spEngine == nullptr)
            return;
        m_fileSystem.Init();
        m_fileSystem.GetConfig()->SetCurrentDirectory(m_folder.string());
        m_fileSystem.GetConfig()->SetDataDirectory("Data");
        m_pConfig.reset(Sdk::CDataTreeFile::GetInstance().LoadFromString(
            &m_fileSystem, ReadFile(std::string(SKARVEL_PROJECT_DIR) + "/Data/Config.xml"), false, false));
        auto pRenderer = std::make_unique<Sdk::CGuiRendererNiCegui>();
        pRenderer->Init(m_spEngine);
        m_pNiCegui = pRenderer->GetNiCeguiRenderer();
        if (m_pNiCegui == nullptr || m_pConfig == nullptr ||
            !m_gui.Init(std::move(pRenderer), m_pConfig->GetChild("Gui"), &m_fileSystem, this, &m_mouse, nullptr,
                        Sdk::CPath((m_folder / "CEGUI.log").string())))
            return;
        for (int i = 0; i < 9; ++i)
        {
            const std::string strPrefix = "Copy" + std::to_string(i) + "_";
            Sdk::CGuiLayout* pLayout = m_gui.GetGuiSystem()->LoadLayout(
                Sdk::CPath((m_folder / "Data/Gui/AllTypes.layout").string()), strPrefix);
            if (pLayout == nullptr)
                return;
            pLayout->SetVisible(true);
        }
        m_bReady = true;
    }
    ~CGuiScene()
    {
        m_gui.Release();
        m_spEngine = nullptr;
        std::filesystem::remove_all(m_folder);
    }

    bool IsReady() const { return m_bReady; }

    // The GUI's part of one frame; the engine's own frame around it is not counted.
    void Frame(bool bFinish)
    {
        m_spEngine->BeginFrame();
        m_spEngine->ClearBuffer();
        const auto kStart = std::chrono::steady_clock::now();
        m_gui.Render();
        const auto kDrawn = std::chrono::steady_clock::now();
        if (bFinish)
        {
            std::vector<uint8_t> vPixel;
            m_spEngine->ReadPixels(0, 0, 1, 1, vPixel);
        }
        const auto kFinished = std::chrono::steady_clock::now();
        m_spEngine->EndFrame();
        m_dGuiSeconds += std::chrono::duration<double>(kDrawn - kStart).count();
        m_dFinishSeconds += std::chrono::duration<double>(kFinished - kDrawn).count();
    }

    void ResetTimes()
    {
        m_dGuiSeconds = 0.0;
        m_dFinishSeconds = 0.0;
        m_pNiCegui->ResetCounters();
    }

    void ReportShares(benchmark::State& state) const
    {
        const Sdk::NiCeguiRenderer::CTimeShares& kShares = m_pNiCegui->GetTimeShares();
        const double dCegui = m_dGuiSeconds - kShares.m_dRendererSeconds;
        const double dStandIn = kShares.m_dRendererSeconds - kShares.m_dDeviceSeconds;
        const double dDevice = kShares.m_dDeviceSeconds + m_dFinishSeconds;
        state.counters["cegui_us"] = benchmark::Counter(dCegui * 1e6, benchmark::Counter::kAvgIterations);
        state.counters["standin_us"] = benchmark::Counter(dStandIn * 1e6, benchmark::Counter::kAvgIterations);
        state.counters["device_us"] = benchmark::Counter(dDevice * 1e6, benchmark::Counter::kAvgIterations);
    }

    size_t CountWindows()
    {
        Sdk::CGuiSystem::WindowList vWindows;
        m_gui.GetGuiSystem()->ListLayouts(&vWindows);
        return vWindows.size();
    }

    Sdk::NiCeguiRenderer* GetRenderer() const { return m_pNiCegui; }

private:
    std::filesystem::path m_folder;
    NiDX9RendererPtr m_spEngine;
    Sdk::CFileSystem m_fileSystem;
    Sdk::CInputDeviceMouse m_mouse;
    std::unique_ptr<Sdk::CDataTree> m_pConfig;
    Thalk::CGuiManager m_gui;
    Sdk::NiCeguiRenderer* m_pNiCegui = nullptr;
    bool m_bReady = false;
    double m_dGuiSeconds = 0.0;
    double m_dFinishSeconds = 0.0;
};

void RunFrames(benchmark::State& state, const char* szDevice, bool bFinish, bool bRedraw)
{
    CGuiScene scene(szDevice);
    if (!scene.IsReady())
    {
        state.SkipWithError("no GUI on this device");
        return;
    }
    const bool bTimed = state.range(0) != 0;
    scene.Frame(true);
    scene.GetRenderer()->SetTiming(bTimed);
    scene.ResetTimes();
    for (auto _ : state)
    {
        if (bRedraw)
            CEGUI::System::getSingleton().invalidateAllCachedRendering();
        scene.Frame(bFinish);
    }
    state.counters["windows"] = static_cast<double>(scene.CountWindows());
    state.counters["draws/frame"] = benchmark::Counter(static_cast<double>(scene.GetRenderer()->GetDrawCount()),
                                                       benchmark::Counter::kAvgIterations);
    if (bTimed)
        scene.ReportShares(state);
}

// CEGUI and the stand-in's own time: the null device draws nothing.
void BM_GuiFrameNullDevice(benchmark::State& state)
{
    RunFrames(state, "null", false, false);
}
// The same frame with GL's time, finished by a read-back.
void BM_GuiFrameGL(benchmark::State& state)
{
    RunFrames(state, "gl", true, false);
}
// Every window's geometry rebuilt, as after a device reset.
void BM_GuiRedrawNullDevice(benchmark::State& state)
{
    RunFrames(state, "null", false, true);
}
} // namespace

BENCHMARK(BM_GuiFrameNullDevice)->ArgName("timed")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GuiFrameGL)->ArgName("timed")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GuiRedrawNullDevice)->ArgName("timed")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
