// The GUI manager's own frame with the shared boxes, the console, a running
// circle transition and an animator chain, our own time apart from CEGUI's
// and the device's; the load of a box post-processed whole. Then drawing the GUI test layout, nine copies of it (about
// 200 named windows), per frame: on the null device (the time of CEGUI and of the renderer stand-in alone), on the GL
// device (the frame read back so that GL finishes it), and a full redraw that rebuilds every window's geometry. Each
// runs untimed ("timed:0", the true frame time) and timed ("timed:1"), which reports the frame's three shares apart:
// CEGUI's own work, the renderer stand-in's own time, and the device's (GL's calls and the wait for GL to finish). The
// clock reads of the timed run fall inside the stand-in's and the device's shares and inflate them.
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
#include "Thalk/Gui/DialBoxManager.h"
#include "Thalk/Gui/GuiCircleTransition.h"
#include "Thalk/Gui/GuiLayoutPostProcess.h"
#include "Thalk/Gui/GuiManager.h"
#include "Thalk/Gui/GuiMessageBox.h"
#include "Thalk/Gui/GuiSystem.h"
#include "Thalk/Gui/GuiWindowAnimator.h"
#include "Thalk/Gui/ScreenGuiGameHost.h"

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

// The drawing's time in seconds: CEGUI's own work, the renderer stand-in's
// own, and the device's (GL's calls and the wait for GL to finish).
struct CDrawShares
{
    double m_dCegui;
    double m_dStandIn;
    double m_dDevice;
};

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

    CDrawShares GetDrawShares() const
    {
        const Sdk::NiCeguiRenderer::CTimeShares& kShares = m_pNiCegui->GetTimeShares();
        return {m_dGuiSeconds - kShares.m_dRendererSeconds, kShares.m_dRendererSeconds - kShares.m_dDeviceSeconds,
                kShares.m_dDeviceSeconds + m_dFinishSeconds};
    }

    void ReportShares(benchmark::State& state) const
    {
        const CDrawShares kShares = GetDrawShares();
        state.counters["cegui_us"] = benchmark::Counter(kShares.m_dCegui * 1e6, benchmark::Counter::kAvgIterations);
        state.counters["standin_us"] = benchmark::Counter(kShares.m_dStandIn * 1e6, benchmark::Counter::kAvgIterations);
        state.counters["device_us"] = benchmark::Counter(kShares.m_dDevice * 1e6, benchmark::Counter::kAvgIterations);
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
// The scene of the GUI manager's frame, on the GUI test layout's copies: the
// three shared boxes up at once (the OK box, the yes/no box and the error
// output's box), the debug console open, a circle transition that runs all
// the time, and an animator chain of eight picture windows.
class CManagerScene
{
public:
    static constexpr int CHAIN = 8;
    static constexpr int FRAME_MS = 16;
    static constexpr int CIRCLE_PERIOD = 32;

    explicit CManagerScene(const char* szDevice) : m_scene(szDevice), m_host(&m_scene.GetGui(), 1024, 768)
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
        Thalk::RegisterCircleTransitions(*kGui.GetTransitionManager(), kGui, 1024, 768);
        Thalk::MarrakDialBoxManager* pBoxes = Thalk::MarrakDialBoxManager::GetInstance();
        pBoxes->ShowOkDialBox<Thalk::CGuiManager>(nullptr, nullptr, "DECO_CONFIRM_TITLE", "DECO_CONFIRM", false, true,
                                                  nullptr);
        pBoxes->ShowYesNoDialBox<Thalk::CGuiManager>(nullptr, nullptr, nullptr, "DECO_CONFIRM_TITLE", "DECO_CONFIRM",
                                                     false);
        m_errorBox.Load();
        m_errorBox.Show("ERROR : Error : a failure\nDo you want to exit ?");
        Sdk::CGuiWindow* pConsole = kGui.LoadLayout(GameFile("Gui/Layouts/Console.layout"), false);
        m_pScreen = kGui.GetWindowRecord("Copy0_AllTypes");
        if (pConsole == nullptr || m_pScreen == nullptr || !BuildChain())
            return;
        m_bReady = true;
    }
    ~CManagerScene() { m_errorBox.Hide(); }

    bool IsReady() const { return m_bReady; }
    // Whether the last circle transition started.
    bool IsCircleStarted() const { return m_bCircleStarted; }
    CGuiScene& GetScene() { return m_scene; }

    // The game's part of one frame, before the GUI system's and the drawing:
    // the error box, the animator, and the circle started again once done.
    void GameSteps()
    {
        // The boxes' fades run beside it: a circle a little shorter than the
        // period, so that one always runs and never two.
        if (m_iFrame++ % CIRCLE_PERIOD == 0)
        {
            m_bCircleStarted = m_scene.GetGui().GetTransitionManager()->StartTransition(
                m_pScreen, m_bOpening ? "CircleTransitionOut" : "CircleTransitionIn",
                0.001f * float(FRAME_MS * (CIRCLE_PERIOD - 2)));
            m_bOpening = !m_bOpening;
        }
        m_errorBox.Update();
        const int iElapsed = FRAME_MS;
        m_animator.Update(&iElapsed);
    }

private:
    std::string GameFile(const char* szName) const { return (m_scene.GetFolder() / "Data" / szName).string(); }

    // The lead moves left and, every 30 frames, goes behind the last window.
    static bool MoveLead(void* pObject, int*, float* pfX, float*)
    {
        *pfX -= 0.002f;
        return ++*static_cast<int*>(pObject) % 30 == 0;
    }

    bool BuildChain()
    {
        CEGUI::Window* pRoot = CEGUI::System::getSingleton().getDefaultGUIContext().getRootWindow();
        int iIndex = -1;
        for (int i = 0; i < CHAIN; ++i)
        {
            CEGUI::Window* pWindow =
                CEGUI::WindowManager::getSingleton().createWindow("ThalkLook/StaticImage", "Chain" + std::to_string(i));
            pWindow->setArea(CEGUI::URect(CEGUI::UDim(0.1f * float(i), 0), CEGUI::UDim(0.85f, 0),
                                          CEGUI::UDim(0.1f * float(i) + 0.06f, 0), CEGUI::UDim(0.93f, 0)));
            pRoot->addChild(pWindow);
            if (!m_animator.AddWindow(pWindow, &iIndex))
                return false;
            m_animator.SetImageAnimation(iIndex, "ThalkLook/Anime_objets", 100.0f, 3);
        }
        m_animator.LinkFirstToLast();
        m_animator.SetMoveCallback(&CManagerScene::MoveLead, &m_iMoves);
        return true;
    }

    CGuiScene m_scene;
    ::Test::CScreenGuiGameHost m_host;
    Thalk::CGuiMessageBoxYesNo m_errorBox;
    Thalk::CGuiWindowAnimator m_animator{Thalk::CGuiWindowAnimator::MODE_CHAIN, 1024, 768};
    Sdk::CGuiWindow* m_pScreen = nullptr;
    int m_iMoves = 0;
    int m_iFrame = 0;
    bool m_bOpening = false;
    bool m_bCircleStarted = false;
    bool m_bReady = false;
};

constexpr double FRAME_SECONDS = 1.0 / 60.0;

double Seconds(std::chrono::steady_clock::time_point kFrom, std::chrono::steady_clock::time_point kTo)
{
    return std::chrono::duration<double>(kTo - kFrom).count();
}

// One frame of the GUI manager in that scene, drawn: the game's steps, the
// manager's update (the kit GUI system's, which is CEGUI's time pulse and the
// pointer, then the transitions and the layout post-process), and the
// drawing. Reports our own time (the steps, the transitions, the post-process
// and the renderer stand-in) apart from CEGUI's and the device's, and our own
// share of a 16.7 ms frame (the aim: at most 5 %).
void BM_GuiManagerFrame(benchmark::State& state)
{
    const bool bGl = state.range(0) != 0;
    CManagerScene scene(bGl ? "gl" : "null");
    if (!scene.IsReady())
    {
        state.SkipWithError("no GUI on this device");
        return;
    }
    CGuiScene& kScene = scene.GetScene();
    Thalk::CGuiManager& kGui = kScene.GetGui();
    kScene.Frame(true);
    kScene.GetRenderer()->SetTiming(true);
    kScene.ResetTimes();
    double dOwn = 0.0;
    double dSystem = 0.0;
    for (auto _ : state)
    {
        int iElapsed = CManagerScene::FRAME_MS;
        const auto kStart = std::chrono::steady_clock::now();
        scene.GameSteps();
        const auto kSystem = std::chrono::steady_clock::now();
        // CGuiManager::Update's three parts, the first timed as CEGUI's.
        kGui.GetGuiSystem()->Update(iElapsed);
        const auto kManager = std::chrono::steady_clock::now();
        kGui.GetTransitionManager()->Update(&iElapsed);
        kGui.GetLayoutPostProcess()->Update(iElapsed);
        const auto kEnd = std::chrono::steady_clock::now();
        kScene.Frame(bGl);
        dOwn += Seconds(kStart, kSystem) + Seconds(kManager, kEnd);
        dSystem += Seconds(kSystem, kManager);
    }
    if (!scene.IsCircleStarted())
    {
        state.SkipWithError("the circle transition did not start");
        return;
    }
    const CDrawShares kDraw = kScene.GetDrawShares();
    const double dOwnTotal = dOwn + kDraw.m_dStandIn;
    const auto perFrame = [](double dSeconds)
    { return benchmark::Counter(dSeconds * 1e6, benchmark::Counter::kAvgIterations); };
    state.counters["own_us"] = perFrame(dOwnTotal);
    state.counters["cegui_us"] = perFrame(dSystem + kDraw.m_dCegui);
    state.counters["device_us"] = perFrame(kDraw.m_dDevice);
    state.counters["own_share_of_16.7ms_%"] =
        benchmark::Counter(dOwnTotal / FRAME_SECONDS * 100.0, benchmark::Counter::kAvgIterations);
}

// A box layout loaded and post-processed whole (texts localised, windows
// registered) and destroyed again: what opening a new box costs its frame.
void BM_GuiManagerLoadLayoutWhole(benchmark::State& state)
{
    CGuiScene scene("null");
    if (!scene.IsReady())
    {
        state.SkipWithError("no GUI on this device");
        return;
    }
    const std::string strBox = (scene.GetFolder() / "Data/Gui/Layouts/MainMenu/OkDialBox.layout").string();
    for (auto _ : state)
    {
        if (scene.GetGui().LoadLayout(strBox, false) == nullptr)
        {
            state.SkipWithError("the box did not load");
            return;
        }
        state.PauseTiming();
        scene.GetGui().DestroyLayout(strBox);
        state.ResumeTiming();
    }
}
} // namespace

BENCHMARK(BM_GuiManagerFrame)->ArgName("gl")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GuiManagerLoadLayoutWhole)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GuiFrameNullDevice)->ArgName("timed")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GuiFrameGL)->ArgName("timed")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GuiRedrawNullDevice)->ArgName("timed")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
