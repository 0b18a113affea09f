// The whole program's game object, on the game's real data and the GL device
// (SDL's "offscreen" driver, llvmpipe here; 1024x768, its only mode), as the
// program tests run it:
// - IdleFrame: one frame of the start menus; InitToFirstFrame: Init through
//   the end of the first frame.
// - HomeFrame: one frame of the home screen, logged in against the scripted
//   game-center server.
// - StartToLoginScreen: Init through the first frame that shows the login
//   screen.
// - LoginToHomeScreen: against the scripted game-center server on loopback
//   (real TLS on 127.0.0.1), from the login sent on the login screen to the
//   frame that shows the home screen.
// - MatchFrame: Demo_Tokyo launched directly, five heroes against five
//   walking into Crowd.sh's sixty monsters in the blue room (the red team
//   through the corridor, its door opened by the local hero), drawn at
//   1280x720 ("heroes_walking" the mean number with an order under way).
//   Each drawn frame (finished with glFinish) is split into the match steps
//   it ran ("step_ms" per 50 ms step, "step_share" of the step's budget, the
//   slowest step apart) and the time inside GL calls ("gl_ms", the finish
//   included).
// IdleFrame, HomeFrame and MatchFrame split the main thread's processor time
// of a frame ("cpu_ms") into GL's ("gl_cpu_ms", inside its calls: llvmpipe
// draws on threads of its own, which only "process_cpu_ms" counts) and our
// own code's ("own_cpu_ms"; "own_share" of the two), beside the time the
// frame slept to keep to the refresh rate ("slept_ms").
// Each game runs in a copy of the data and a user folder in a temporary
// folder; "SDL_VIDEODRIVER" set beforehand chooses another driver.
#include "Support/GameCenter/ScriptedGameCenterServer.h"
#include "Support/GameCenter/TestCertificates.h"
#include "Support/TestWindow.h"

#include "Platform/Gamebryo/NiDX9Renderer.h"
#include "Thalk/App/Game.h"
#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Gui/ActorGui.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Actors/Renderer/ActorRenderer.h"
#include "Thalk/Game/Mecanisms/MecanismManager.h"
#include "Thalk/Gfx/Renderer.h"
#include "Thalk/Gui/GuiData.h"

#include <CEGUI/EventArgs.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace
{
using CClock = std::chrono::steady_clock;
using EScreen = Thalk::CStateGuiStart::EScreen;

constexpr double STEP_BUDGET_MS = Thalk::CGame::DEFAULT_STEP_MS;
// Frames a start or a login may take before the bench gives up.
constexpr int MAX_FRAMES = 3000;

double MsSince(CClock::time_point kStart)
{
    return std::chrono::duration<double, std::milli>(CClock::now() - kStart).count();
}

std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The first element of that name in the text takes the value.
void SetFirstElement(std::string& strText, const std::string& strName, const std::string& strValue)
{
    const std::string strOpen = "<" + strName + ">";
    const std::size_t uiStart = strText.find(strOpen);
    const std::size_t uiEnd = strText.find("</" + strName + ">", uiStart);
    if (uiStart != std::string::npos && uiEnd != std::string::npos)
        strText.replace(uiStart + strOpen.size(), uiEnd - uiStart - strOpen.size(), strValue);
}

// One process makes many games: they share one window, which the input
// devices read, in place of each making its own. The fixed steps are timed.
class CHeadlessGame : public Thalk::CGame
{
public:
    CHeadlessGame(Platform::Win32::HWND hWindow, const std::string& strCommandLine) : m_hWindow(hWindow)
    {
        SetArgs(true, nullptr, nullptr, strCommandLine.c_str(), 0, 0);
    }
    HWND GetWindowHandle() override { return m_hWindow; }

    bool StepSystems(std::uint32_t uiStepMs) override
    {
        const CClock::time_point kStart = CClock::now();
        const bool bOk = Thalk::CGame::StepSystems(uiStepMs);
        const double dMs = MsSince(kStart);
        m_dStepMs += dMs;
        m_dSlowestStepMs = std::max(m_dSlowestStepMs, dMs);
        ++m_uiSteps;
        return bOk;
    }

    // One frame, carried out by GL to its end.
    bool DrawnFrame()
    {
        // The split reads the device's own timing of its calls.
        if (NiDX9Renderer* pDevice = GetDevice())
            pDevice->SetDeviceCallTiming(true);
        const bool bOk = Step();
        if (NiDX9Renderer* pDevice = GetDevice())
            pDevice->Finish();
        return bOk;
    }
    // Frames until the test holds; false when a frame fails or it never does.
    bool FramesUntil(const std::function<bool()>& fDone, int& iFrames)
    {
        for (iFrames = 0; iFrames < MAX_FRAMES; ++iFrames)
        {
            if (fDone())
                return true;
            if (!DrawnFrame())
                return false;
        }
        return fDone();
    }

    // The options screen's change of resolution (SDL's off-screen display
    // lists only its 1024x768 desktop mode), then one frame drawn at it.
    bool ChangeResolution(int iWidth, int iHeight)
    {
        Thalk::CActorRenderer* pRenderer = GetActor() ? GetActor()->GetRenderer() : nullptr;
        if (pRenderer == nullptr || GetDevice() == nullptr)
            return false;
        Resize(iWidth, iHeight);
        std::vector<std::uint8_t> vucPixels;
        return pRenderer->ApplyVideoMode(iWidth, iHeight) && DrawnFrame() &&
               GetDevice()->ReadPixels(0, 0, static_cast<unsigned>(iWidth), static_cast<unsigned>(iHeight), vucPixels);
    }

    NiDX9Renderer* GetDevice() const { return GetRenderer() ? GetRenderer()->GetNiRenderer() : nullptr; }
    double GetDeviceMs() const { return GetDevice() ? GetDevice()->GetDeviceCallSeconds() * 1000.0 : 0.0; }
    void ResetStepTimes()
    {
        m_dStepMs = 0.0;
        m_dSlowestStepMs = 0.0;
        m_uiSteps = 0;
    }
    double GetStepMs() const { return m_dStepMs; }
    double GetSlowestStepMs() const { return m_dSlowestStepMs; }
    std::uint32_t GetTimedSteps() const { return m_uiSteps; }

protected:
    bool ApplyVideoMode(int, int) override { return true; }

private:
    Platform::Win32::HWND m_hWindow;
    double m_dStepMs = 0.0;
    double m_dSlowestStepMs = 0.0;
    std::uint32_t m_uiSteps = 0;
};

// A temporary folder holding a copy of the game's data ("game", the working
// directory while the object lives) and the user folder.
class CBenchFolder
{
public:
    CBenchFolder()
    {
        char szTemplate[] = "/tmp/SkarvelBench.XXXXXX";
        m_folder = mkdtemp(szTemplate);
        setenv("XDG_DOCUMENTS_DIR", (m_folder / "Documents").c_str(), 1);
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        std::filesystem::create_directories(m_folder / "game");
        std::filesystem::copy(std::filesystem::path(SKARVEL_PROJECT_DIR) / "Data", m_folder / "game/Data",
                              std::filesystem::copy_options::recursive);
        std::filesystem::current_path(m_folder / "game");
        // The start is measured without the intro clip's seconds.
        std::string strConfig = ReadText(GameConfig());
        SetFirstElement(strConfig, "Intro", "");
        std::ofstream(GameConfig(), std::ios::binary | std::ios::trunc) << strConfig;
    }
    ~CBenchFolder()
    {
        std::filesystem::current_path(SKARVEL_PROJECT_DIR);
        std::filesystem::remove_all(m_folder);
    }
    CBenchFolder(const CBenchFolder&) = delete;
    CBenchFolder& operator=(const CBenchFolder&) = delete;

    const std::filesystem::path& Path() const { return m_folder; }
    std::filesystem::path GameConfig() const { return m_folder / "game/Data/Config.xml"; }

private:
    std::filesystem::path m_folder;
};

// The scripted game-center server with the program's login chain, named
// by the data's game-center settings.
class CMenusWithServer
{
public:
    CMenusWithServer()
        : m_authority(m_folder.Path(), "GameFrameBenchCA"),
          m_certificate(m_authority.Issue("gc", {"DNS:localhost", "IP:127.0.0.1"})),
          m_server(&m_certificate, std::chrono::minutes(10))
    {
        m_server.ServeLoginChain();
        std::string strConfig = ReadText(m_folder.GameConfig());
        SetFirstElement(strConfig, "ServerName", "127.0.0.1");
        SetFirstElement(strConfig, "ServerPort", m_server.Port());
        SetFirstElement(strConfig, "TrustStore", m_authority.CertFile().string());
        std::ofstream(m_folder.GameConfig(), std::ios::binary | std::ios::trunc) << strConfig;
    }

private:
    CBenchFolder m_folder;
    Test::CTestCertificateAuthority m_authority;
    Test::CTestServerCertificate m_certificate;
    Test::CScriptedGameCenterServer m_server;
};

std::uint64_t CpuNanoseconds(clockid_t iClock)
{
    timespec kNow{};
    clock_gettime(iClock, &kNow);
    return static_cast<std::uint64_t>(kNow.tv_sec) * 1000000000u + static_cast<std::uint64_t>(kNow.tv_nsec);
}

// The main thread's processor time over the timed frames, GL's share of it
// and the time slept, from the start of the timed loop to Report.
class CFrameSplit
{
public:
    explicit CFrameSplit(const CHeadlessGame& kGame)
        : m_kGame(kGame), m_uiThreadStart(CpuNanoseconds(CLOCK_THREAD_CPUTIME_ID)),
          m_uiProcessStart(CpuNanoseconds(CLOCK_PROCESS_CPUTIME_ID)), m_dGlCpuStart(GlCpuSeconds()),
          m_dSleptStart(SleptSeconds())
    {
    }
    void Report(benchmark::State& state) const
    {
        const double dFrames = std::max<double>(static_cast<double>(state.iterations()), 1.0);
        const double dCpuMs = static_cast<double>(CpuNanoseconds(CLOCK_THREAD_CPUTIME_ID) - m_uiThreadStart) * 1e-6;
        const double dGlCpuMs = (GlCpuSeconds() - m_dGlCpuStart) * 1000.0;
        const double dOwnCpuMs = dCpuMs - dGlCpuMs;
        state.counters["cpu_ms"] = dCpuMs / dFrames;
        state.counters["gl_cpu_ms"] = dGlCpuMs / dFrames;
        state.counters["own_cpu_ms"] = dOwnCpuMs / dFrames;
        state.counters["own_share"] = dCpuMs > 0.0 ? dOwnCpuMs / dCpuMs : 0.0;
        state.counters["slept_ms"] = (SleptSeconds() - m_dSleptStart) * 1000.0 / dFrames;
        state.counters["process_cpu_ms"] =
            static_cast<double>(CpuNanoseconds(CLOCK_PROCESS_CPUTIME_ID) - m_uiProcessStart) * 1e-6 / dFrames;
    }

private:
    double GlCpuSeconds() const { return m_kGame.GetDevice() ? m_kGame.GetDevice()->GetDeviceCallCpuSeconds() : 0.0; }
    double SleptSeconds() const { return m_kGame.GetDevice() ? m_kGame.GetDevice()->GetFrameWaitSeconds() : 0.0; }

    const CHeadlessGame& m_kGame;
    std::uint64_t m_uiThreadStart;
    std::uint64_t m_uiProcessStart;
    double m_dGlCpuStart;
    double m_dSleptStart;
};

bool OnScreen(EScreen eScreen)
{
    const Thalk::CStateGuiStart* pMenus = Thalk::CStateGuiStart::GetInstance();
    return pMenus != nullptr && pMenus->GetCurrentScreen() == eScreen;
}

bool LoginReady()
{
    const Thalk::CStateGuiStart* pMenus = Thalk::CStateGuiStart::GetInstance();
    return OnScreen(EScreen::LOGIN) && pMenus->GetConnectionStatus() == 1;
}

// Drawn frames of the game as it stands, split; or the error of its set-up.
void TimeFrames(benchmark::State& state, CHeadlessGame& game, const char* szError)
{
    if (szError != nullptr)
    {
        game.Release();
        state.SkipWithError(szError);
        return;
    }
    const CFrameSplit kSplit(game);
    for (auto _ : state)
        benchmark::DoNotOptimize(game.DrawnFrame());
    kSplit.Report(state);
    game.Release();
}

// The scripted server's player logs in from the connected login screen.
bool SendLogin()
{
    GuiData::SetTextByName("Login/LoginBox/Deco/LoginText", "alice");
    GuiData::SetTextByName("Login/LoginBox/Deco/MdpText", "secret");
    return Thalk::CStateGuiStart::GetInstance()->RequestLogin(CEGUI::EventArgs());
}

void IdleFrame(benchmark::State& state)
{
    CBenchFolder folder;
    Test::CTestWindow window("SkarvelBenchIdleFrame");
    CHeadlessGame game(window.Get(), "");
    TimeFrames(state, game, game.Init() ? nullptr : "the game did not start");
}
BENCHMARK(IdleFrame);

void InitToFirstFrame(benchmark::State& state)
{
    CBenchFolder folder;
    Test::CTestWindow window("SkarvelBenchInitToFirstFrame");
    for (auto _ : state)
    {
        CHeadlessGame game(window.Get(), "");
        const bool bStarted = game.Init() && game.DrawnFrame();
        game.Release();
        if (!bStarted)
        {
            state.SkipWithError("the game did not start");
            return;
        }
    }
}
BENCHMARK(InitToFirstFrame)->Unit(benchmark::kMillisecond);

// Fresh games against the scripted server, each timed from its Init (or,
// from the login screen, from the login sent once the screen is connected)
// through the first frame that shows the screen.
void TimeToScreen(benchmark::State& state, EScreen eScreen, bool bFromLogin)
{
    CMenusWithServer menus;
    Test::CTestWindow window("SkarvelBenchMenus");
    int iFrames = 0;
    for (auto _ : state)
    {
        CHeadlessGame game(window.Get(), "");
        CClock::time_point kStart = CClock::now();
        bool bShown = game.Init();
        if (bFromLogin)
        {
            bShown = bShown && game.FramesUntil(&LoginReady, iFrames);
            kStart = CClock::now();
            bShown = bShown && SendLogin();
        }
        bShown = bShown && game.FramesUntil([eScreen] { return OnScreen(eScreen); }, iFrames) && game.DrawnFrame();
        state.SetIterationTime(MsSince(kStart) / 1000.0);
        game.Release();
        if (!bShown)
        {
            state.SkipWithError("the screen was not shown");
            return;
        }
    }
    state.counters["frames"] = iFrames + 1;
}

void StartToLoginScreen(benchmark::State& state)
{
    TimeToScreen(state, EScreen::LOGIN, false);
}
BENCHMARK(StartToLoginScreen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void LoginToHomeScreen(benchmark::State& state)
{
    TimeToScreen(state, EScreen::HOME, true);
}
BENCHMARK(LoginToHomeScreen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void HomeFrame(benchmark::State& state)
{
    CMenusWithServer menus;
    Test::CTestWindow window("SkarvelBenchHomeFrame");
    CHeadlessGame game(window.Get(), "");
    int iFrames = 0;
    bool bShown = game.Init() && game.FramesUntil(&LoginReady, iFrames);
    bShown = bShown && SendLogin() && game.FramesUntil([] { return OnScreen(EScreen::HOME); }, iFrames);
    TimeFrames(state, game, bShown ? nullptr : "the home screen was not shown");
}
BENCHMARK(HomeFrame)->Unit(benchmark::kMillisecond);

// The corridor's door opens 2 s after its switch is pulled; the local hero
// pulls it at once (order 11, the switch's index 7 in the mechanism list),
// and the red team's orders to the blue room come at 15 s, once the hero has
// walked to the switch and the door is open.
constexpr std::uint32_t CORRIDOR_OPEN_TURN = 300;

// Crowd.sh's sixty monsters at the load, nine players beside the local one
// (five a team, the three classes in turn), each walking to the monsters'
// rows in the blue room: the blue team at once, the red team through the
// corridor once its door is open.
std::string FiveAgainstFiveScript()
{
    static const char* const s_aszClasses[] = {"Wizard", "Thief", "Executioner"};
    std::ostringstream script;
    for (int i = 1; i < 10; ++i)
        script << "player " << i << ' ' << s_aszClasses[i % 3] << ' ' << (i < 5 ? 1 : 2) << '\n';
    std::istringstream crowd(ReadText(std::filesystem::path(SKARVEL_PROJECT_DIR) / "Tests/Thalk/App/Data/Crowd.txt"));
    for (std::string strLine; std::getline(crowd, strLine);)
    {
        std::istringstream words(strLine);
        std::string strTurn, strWord;
        if (words >> strTurn >> strWord && strWord == "monster")
            script << strLine << '\n';
    }
    script << "2 0 order 11 7\n";
    for (int i = 0; i < 10; ++i)
        script << (i < 5 ? CORRIDOR_OPEN_TURN : 2) << ' ' << i << " goto " << 21.5 + 2 * (i % 5) << ' ' << 12.5 + i / 5
               << '\n';
    script << "30000 quit\n";
    return script.str();
}

void MatchFrame(benchmark::State& state)
{
    constexpr std::uint32_t WARM_UP_STEPS = 40;
    CBenchFolder folder;
    std::ofstream("FiveAgainstFive.txt") << FiveAgainstFiveScript();
    Test::CTestWindow window("SkarvelBenchMatchFrame");
    CHeadlessGame game(window.Get(), "-level_name Demo_Tokyo -match_script FiveAgainstFive.txt -match_seed 7");
    const auto Match = [&game]
    { return game.GetActor() != nullptr ? game.GetActor()->GetMatch() : static_cast<Thalk::CActorMatch*>(nullptr); };
    int iFrames = 0;
    std::uint32_t uiPlaying = 0;
    const bool bPlaying = game.Init() && game.FramesUntil(
                                             [&]
                                             {
                                                 Thalk::CActorMatch* pMatch = Match();
                                                 if (pMatch == nullptr || pMatch->GetHeroes().size() < 10 ||
                                                     pMatch->GetMonsters().size() < 60)
                                                     return false;
                                                 if (uiPlaying == 0)
                                                     uiPlaying = game.GetStepsRun();
                                                 return game.GetStepsRun() >= uiPlaying + WARM_UP_STEPS &&
                                                        pMatch->GetStepCount() >= CORRIDOR_OPEN_TURN + 2;
                                             },
                                             iFrames);
    const Thalk::CMecanismManager* pMecanisms = Thalk::CMecanismManager::GetExisting();
    const Thalk::CMecanism* pDoor = pMecanisms != nullptr ? pMecanisms->FindMecanism("Door") : nullptr;
    const char* szError = !bPlaying ? "the match did not start with its ten heroes and sixty monsters"
                          : pDoor == nullptr || pDoor->GetState() != Thalk::MECA_DOOR_OPEN
                              ? "the corridor's door did not open"
                          : !game.ChangeResolution(1280, 720) ? "the frames are not drawn at 1280x720"
                                                              : nullptr;
    if (szError != nullptr)
    {
        game.Release();
        state.SkipWithError(szError);
        return;
    }
    game.ResetStepTimes();
    const double dDeviceMsBefore = game.GetDeviceMs();
    const CFrameSplit kSplit(game);
    double dWalking = 0.0;
    for (auto _ : state)
    {
        if (!game.DrawnFrame())
        {
            state.SkipWithError("a frame failed");
            break;
        }
        if (Thalk::CActorMatch* pMatch = Match())
            for (const Thalk::CCharacter* pHero : pMatch->GetHeroes())
                dWalking += pHero->GetCurrentCommand().IsEmpty() ? 0.0 : 1.0;
    }
    const double dFrames = static_cast<double>(state.iterations());
    const double dSteps = std::max<double>(game.GetTimedSteps(), 1.0);
    const double dGlMs = game.GetDeviceMs() - dDeviceMsBefore;
    kSplit.Report(state);
    state.counters["step_ms"] = game.GetStepMs() / dSteps;
    state.counters["step_share"] = game.GetStepMs() / dSteps / STEP_BUDGET_MS;
    state.counters["slowest_step_ms"] = game.GetSlowestStepMs();
    state.counters["steps_per_frame"] = game.GetTimedSteps() / dFrames;
    state.counters["gl_ms"] = dGlMs / dFrames;
    state.counters["heroes_walking"] = dWalking / dFrames;
    if (Thalk::CActorMatch* pMatch = Match())
    {
        state.counters["heroes"] = static_cast<double>(pMatch->GetHeroes().size());
        state.counters["monsters"] = static_cast<double>(pMatch->GetMonsters().size());
    }
    game.Release();
}
BENCHMARK(MatchFrame)->Unit(benchmark::kMillisecond)->Iterations(200);
} // namespace
