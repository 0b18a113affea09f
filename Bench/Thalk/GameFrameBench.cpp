// The game object with its 21 systems in their present forms, headless (no
// window): the cost of one idle frame, and the time from Init to the end of
// the first frame. Runs in a temporary documents folder, from the project's
// root, where the game's own configuration is.
#include "Thalk/App/Game.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{
class CHeadlessGame : public Thalk::CGame
{
protected:
    bool ApplyVideoMode(int, int) override { return true; }
};

struct CBenchFolder
{
    CBenchFolder()
    {
        char szTemplate[] = "/tmp/SkarvelBench.XXXXXX";
        m_folder = mkdtemp(szTemplate);
        setenv("XDG_DOCUMENTS_DIR", m_folder.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        std::filesystem::current_path(SKARVEL_PROJECT_DIR);
    }
    ~CBenchFolder() { std::filesystem::remove_all(m_folder); }
    std::string m_folder;
};

void IdleFrame(benchmark::State& state)
{
    CBenchFolder folder;
    CHeadlessGame game;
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
    for (auto _ : state)
    {
        CHeadlessGame game;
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
