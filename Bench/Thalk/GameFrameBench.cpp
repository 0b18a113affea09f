// The game object with its 21 systems in their present forms, headless (SDL's
// dummy video driver): the cost of one idle frame, and the time from Init to
// the end of the first frame. Runs in a temporary documents folder, from the
// project's root, where the game's own configuration is.
#include "Support/TestWindow.h"
#include "Thalk/App/Game.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{
// One process makes many games: they share one window, which the input
// devices read, in place of each making its own.
class CHeadlessGame : public Thalk::CGame
{
public:
    explicit CHeadlessGame(Platform::Win32::HWND hWindow) : m_hWindow(hWindow) {}
    HWND GetWindowHandle() override { return m_hWindow; }

protected:
    bool ApplyVideoMode(int, int) override { return true; }

private:
    Platform::Win32::HWND m_hWindow;
};

struct CBenchFolder
{
    CBenchFolder()
    {
        char szTemplate[] = "/tmp/SkarvelBench.XXXXXX";
        m_folder = mkdtemp(szTemplate);
        setenv("XDG_DOCUMENTS_DIR", m_folder.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        std::filesystem::current_path(SKARVEL_PROJECT_DIR);
    }
    ~CBenchFolder() { std::filesystem::remove_all(m_folder); }
    std::string m_folder;
};

void IdleFrame(benchmark::State& state)
{
    CBenchFolder folder;
    Test::CTestWindow window("SkarvelBenchIdleFrame");
    CHeadlessGame game(window.Get());
    if (!game.Init())
    {
        state.SkipWithError("the game did not start");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(game.Step());
    game.Release();
}
BENCHMARK(IdleFrame);

void InitToFirstFrame(benchmark::State& state)
{
    CBenchFolder folder;
    Test::CTestWindow window("SkarvelBenchInitToFirstFrame");
    for (auto _ : state)
    {
        CHeadlessGame game(window.Get());
        const bool bStarted = game.Init() && game.Step();
        game.Release();
        if (!bStarted)
        {
            state.SkipWithError("the game did not start");
            return;
        }
    }
}
BENCHMARK(InitToFirstFrame)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
