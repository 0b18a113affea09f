// The GUI manager's own frame, with three boxes loaded through it and a
// running cross-fade, beside the kit GUI system's part of it; the load of a
// box post-processed whole. Then drawing the GUI test layout, nine copies of it (about 200 named windows), per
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
#include "Sdk/GUI/GuiWindowTransition.h"
#include "Sdk/Input/InputDevice.h"
#include "Sdk/NiCegui/GuiRendererNiCegui.h"
#include "Sdk/NiCegui/NiCeguiRenderer.h"
#include "Thalk/Gui/GuiLayoutPostProcess.h"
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
    Thalk::CGuiManager& GetGui() { return m_gui; }
    const std::filesystem::path& GetFolder() const { return m_folder; }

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
// A dialog box's layout of the game's look under its own root name, its
// title and caption labels of the main database.
std::string BoxLayout(const std::string& strRoot)
{
    return "<?xml version=\"1.0\" ?>\n<GUILayout version=\"4\">\n"
           "<Window type=\"ThalkLook/FrameWindow\" name=\"" +
           strRoot +
           "\">\n"
           "<Property name=\"Area\" value=\"{{0.3,0},{0.3,0},{0.7,0},{0.6,0}}\" />\n"
           "<Property name=\"Text\" value=\"DECO_CONFIRM_TITLE\" />\n"
           "<Window type=\"ThalkLook/StaticText\" name=\"Text\">\n"
           "<Property name=\"Area\" value=\"{{0,10},{0,10},{1,-10},{1,-50}}\" />\n"
           "<Property name=\"Text\" value=\"DECO_CONFIRM\" />\n</Window>\n"
           "<Window type=\"ThalkLook/Button\" name=\"Ok\">\n"
           "<Property name=\"Area\" value=\"{{0.5,-40},{1,-40},{0.5,40},{1,-10}}\" />\n"
           "<Property name=\"Text\" value=\"OK\" />\n</Window>\n"
           "</Window>\n</GUILayout>\n";
}

// The scene with three boxes loaded through the GUI manager (post-processed
// whole) and a cross-fade that runs all the time.
class CManagerScene
{
public:
    CManagerScene() : m_scene("null")
    {
        if (!m_scene.IsReady())
            return;
        Thalk::CGuiManager& kGui = m_scene.GetGui();
        kGui.GetLayoutPostProcess()->SetLabelLookup(
            [](const std::string& strLabel, std::string* pstrText)
            {
                *pstrText = strLabel + " (localised)";
                return true;
            });
        for (int i = 0; i < 3; ++i)
        {
            const std::string strFile = BoxFile(i);
            std::ofstream(strFile) << BoxLayout("Box" + std::to_string(i));
            if (kGui.LoadLayout(strFile, false) == nullptr)
                return;
        }
        m_pFaded = kGui.GetWindowRecord("Box0");
        m_bReady = m_pFaded != nullptr;
    }

    bool IsReady() const { return m_bReady; }
    Thalk::CGuiManager& GetGui() { return m_scene.GetGui(); }
    std::string BoxFile(int i) const
    {
        return (m_scene.GetFolder() / ("Data/Gui/Box" + std::to_string(i) + ".layout")).string();
    }

    // Keeps the cross-fade running, then one frame of the manager's update.
    void KeepFading()
    {
        Sdk::CGuiWindowTransitionManager* pTransitions = GetGui().GetTransitionManager();
        if (!pTransitions->IsBusy())
            pTransitions->StartTransition(m_pFaded, m_bFadeIn ? "CrossAlphaFadeIn" : "CrossAlphaFadeOut", 0.5f);
        m_bFadeIn = !m_bFadeIn;
    }

private:
    CGuiScene m_scene;
    Sdk::CGuiWindow* m_pFaded = nullptr;
    bool m_bFadeIn = false;
    bool m_bReady = false;
};

constexpr double FRAME_SECONDS = 1.0 / 60.0;

void ReportFrameShare(benchmark::State& state, double dSeconds)
{
    state.counters["share_of_16.7ms_%"] =
        benchmark::Counter(dSeconds / FRAME_SECONDS * 100.0, benchmark::Counter::kAvgIterations);
}

// One frame of the GUI manager: the kit GUI system's update (CEGUI's time
// pulse and the pointer), the window transitions and the layout post-process.
void BM_GuiManagerFrame(benchmark::State& state)
{
    CManagerScene scene;
    if (!scene.IsReady())
    {
        state.SkipWithError("no GUI on this device");
        return;
    }
    double dSeconds = 0.0;
    for (auto _ : state)
    {
        scene.KeepFading();
        const auto kStart = std::chrono::steady_clock::now();
        scene.GetGui().Update(16);
        dSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
    }
    ReportFrameShare(state, dSeconds);
}

// The kit GUI system's part of that frame alone: the rest is the manager's own.
void BM_GuiSystemFrame(benchmark::State& state)
{
    CManagerScene scene;
    if (!scene.IsReady())
    {
        state.SkipWithError("no GUI on this device");
        return;
    }
    double dSeconds = 0.0;
    for (auto _ : state)
    {
        scene.KeepFading();
        const auto kStart = std::chrono::steady_clock::now();
        scene.GetGui().GetGuiSystem()->Update(16);
        dSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
    }
    ReportFrameShare(state, dSeconds);
}

// A box layout loaded and post-processed whole (texts localised, windows
// registered) and destroyed again: what opening a new box costs its frame.
void BM_GuiManagerLoadLayoutWhole(benchmark::State& state)
{
    CManagerScene scene;
    if (!scene.IsReady())
    {
        state.SkipWithError("no GUI on this device");
        return;
    }
    for (auto _ : state)
    {
        if (scene.GetGui().LoadLayout(scene.BoxFile(1), false) == nullptr)
        {
            state.SkipWithError("the box did not load");
            return;
        }
        state.PauseTiming();
        scene.GetGui().DestroyLayout(scene.BoxFile(1));
        state.ResumeTiming();
    }
}
} // namespace

BENCHMARK(BM_GuiManagerFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GuiSystemFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GuiManagerLoadLayoutWhole)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GuiFrameNullDevice)->ArgName("timed")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GuiFrameGL)->ArgName("timed")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GuiRedrawNullDevice)->ArgName("timed")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
