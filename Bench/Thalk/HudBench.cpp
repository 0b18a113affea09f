// The match HUD's frame in a full match at 1024x768: Demo_Tokyo with 10
// heroes in two teams and 60 monsters, the local hero's panel, team boxes
// and mini-map, and 30 damage markers rising. One frame does what the game's
// frame does with the HUD: the match actor's frame (its life-bar cycle among
// the rest; "match_us"), the GUI manager's update, the HUD's update (its
// panels, lists and mini-map; "hud_us") and CEGUI's update and drawing
// ("cegui_us"). "share_of_frame" is all three over 16.7 ms, and
// "match_share", "hud_share" and "cegui_share" each part's own. The parts
// are timed in this thread's processor time, so that what else the machine
// runs does not count.
// BM_HudFrame draws on CEGUI's null renderer; BM_HudFrameOnGl draws the same
// GUI on the engine's GL device (SDL's "offscreen" driver, llvmpipe), each
// frame finished with glFinish: there "cegui_us" holds the GUI's drawing on
// the device. The device does not time its calls, as in the game: timing
// them would double what they cost.
#include "DemoMatch.h"                // Demo_Tokyo in the tests' game, host and renderer
#include "Thalk/Gui/GameGuiFixture.h" // the game's GUI on the null renderer

#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/Actors/Match/MatchLoad.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/GuiSystem.h"
#include "Thalk/Gui/Match/GuiMatch.h"
#include "Thalk/Gui/Match/GuiMiniMap.h"
#include "Thalk/Gui/StateGuiEventsReceiver.h"

#include <CEGUI/CEGUI.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr std::uint32_t FRAME_MS = 16;
constexpr std::uint32_t HEROES = 10;
constexpr int MONSTERS = 60;
constexpr int MARKERS = 30;
const char* const CLASSES[] = {"Wizard", "Thief", "Executioner"};

// The game's GUI made current before the match, so that the match makes its
// HUD, and released after it.
class CHudGui
{
public:
    explicit CHudGui(bool bGl) : m_bGl(bGl)
    {
        if (bGl)
        {
            m_pDriver = std::make_unique<::Test::CScopedEnv>("SDL_VIDEODRIVER", "offscreen");
            m_pDevice = std::make_unique<::Test::CScopedEnv>("SKARVEL_DEVICE", "gl");
            m_spEngine = NiDX9Renderer::Create(WIDTH, HEIGHT, NiDX9Renderer::USE_MULTITHREADED, nullptr, nullptr, 0, 0,
                                               NiDX9Renderer::FBFMT_A8R8G8B8, NiDX9Renderer::DSFMT_D24X8);
            auto pRenderer = std::make_unique<Sdk::CGuiRendererNiCegui>();
            m_bReady = m_spEngine != nullptr && pRenderer->Init(m_spEngine) &&
                       ::Test::InitGameGui(m_gui.m_gui, std::move(pRenderer), m_gui.m_dir.Path(), m_gui.m_fileSystem,
                                           m_gui.m_pConfig, this, &m_gui.m_mouse);
        }
        else
            m_bReady = m_gui.Init(this, float(WIDTH), float(HEIGHT));
        Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = m_bReady ? m_gui.m_gui.GetGuiSystem() : nullptr;
    }
    ~CHudGui()
    {
        Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = nullptr;
        m_gui.m_gui.Release();
    }
    CHudGui(const CHudGui&) = delete;
    CHudGui& operator=(const CHudGui&) = delete;

    bool IsReady() const { return m_bReady; }
    Thalk::CGuiManager& Get() { return m_gui.m_gui; }
    bool IsGl() const { return m_bGl; }
    // The GL device the GUI draws on; null on the null renderer.
    NiDX9Renderer* GetEngine() const { return m_spEngine; }

    // The GUI drawn as a frame of the game draws it: on the device, a whole
    // frame carried out to its end.
    void Render()
    {
        if (m_spEngine == nullptr)
        {
            m_gui.m_gui.Render();
            return;
        }
        m_spEngine->BeginFrame();
        m_spEngine->ClearBuffer();
        m_gui.m_gui.Render();
        m_spEngine->EndFrame();
        m_spEngine->Finish();
    }

private:
    static constexpr unsigned int WIDTH = 1024;
    static constexpr unsigned int HEIGHT = 768;

    std::unique_ptr<::Test::CScopedEnv> m_pDriver;
    std::unique_ptr<::Test::CScopedEnv> m_pDevice;
    NiDX9RendererPtr m_spEngine;
    ::Test::CNullGameGui m_gui;
    bool m_bGl = false;
    bool m_bReady = false;
};

class CHudScene
{
public:
    explicit CHudScene(bool bGl = false) : m_previous(std::filesystem::current_path()), m_gui(bGl)
    {
        std::filesystem::current_path(SKARVEL_PROJECT_DIR);
        Thalk::SetGameActorsHost(&m_host);
        if (!m_gui.IsReady())
            return;
        for (std::uint32_t i = 0; i < HEROES; ++i)
            m_host.AddLaunchPlayer(i, CLASSES[i % 3], 1 + i % 2);
        m_pMatch = Bench::LoadDemoMatch(m_game, m_settings, m_pRoot);
        for (int i = 0; m_pMatch && i < MONSTERS; ++i)
            m_pMatch->CreateMonsterByName(
                "Gunter_Melee",
                NiPoint3(22.0f + static_cast<float>(i % 10), 3.0f + 2.0f * static_cast<float>(i / 10), 0.0f), 0, 0);
        m_game.SetStepping(false);
        if (m_pMatch == nullptr || m_pMatch->GetHud() == nullptr)
            return;
        m_pMatch->SetPreparationTimeLeft(-1.0f);
        // No camera here: the projection maps the ground to the screen.
        m_pMatch->GetHud()->SetProjector(
            [](const NiPoint3& kWorld, float& fX, float& fY)
            {
                fX = 0.05f + 0.028f * kWorld.x;
                fY = 0.9f - 0.035f * kWorld.y - 0.01f * kWorld.z;
                return true;
            },
            [](const NiPoint3&, float) { return true; });
    }
    ~CHudScene()
    {
        Bench::ReleaseDemoMatch(m_game, m_pRoot);
        std::filesystem::current_path(m_previous);
    }
    CHudScene(const CHudScene&) = delete;
    CHudScene& operator=(const CHudScene&) = delete;

    // Empty when the match holds what the bench names, else what is missing.
    std::string Missing()
    {
        if (!m_gui.IsReady())
            return m_gui.IsGl() ? "the GUI did not load on the GL device" : "the GUI did not load";
        if (m_pMatch == nullptr)
            return "the match did not load";
        if (m_pMatch->GetHud() == nullptr || m_pMatch->GetHud()->GetRoot() == nullptr ||
            m_pMatch->GetHud()->GetMiniMap() == nullptr)
            return "the match has no HUD";
        if (m_pMatch->GetHeroes().size() != HEROES ||
            m_pMatch->GetMonsters().size() < static_cast<std::size_t>(MONSTERS))
            return "the match has " + std::to_string(m_pMatch->GetHeroes().size()) + " heroes and " +
                   std::to_string(m_pMatch->GetMonsters().size()) + " monsters";
        if (m_pMatch->GetLocalHero() == nullptr)
            return "the match has no local hero";
        return std::string();
    }

    Thalk::CActorMatch* GetMatch() const { return m_pMatch; }

    // The local hero's mates shown in the team boxes.
    static int CountShownTeamBoxes()
    {
        int iShown = 0;
        for (int i = 1; i <= 4; ++i)
        {
            const CEGUI::Window* pBox = GuiData::GetWindow("Match/TeamBox/Player" + std::to_string(i));
            iShown += pBox != nullptr && pBox->isVisible() ? 1 : 0;
        }
        return iShown;
    }

    // The match's frame, its damage markers kept at their number as the fights' reports would.
    void MatchFrame()
    {
        Thalk::CGuiMatch* pHud = m_pMatch->GetHud();
        std::vector<Thalk::CCharacter*> vpCharacters(m_pMatch->GetHeroes().begin(), m_pMatch->GetHeroes().end());
        vpCharacters.insert(vpCharacters.end(), m_pMatch->GetMonsters().begin(), m_pMatch->GetMonsters().end());
        while (pHud->GetDamageMarkers().size() < static_cast<std::size_t>(MARKERS))
            m_pMatch->ReportValue(vpCharacters[m_uiNext++ % vpCharacters.size()], 2, 25.0f, 0, 4);
        m_pMatch->Update(FRAME_MS);
    }
    void GuiUpdate() { m_gui.Get().Update(static_cast<int>(FRAME_MS)); }
    void HudUpdate() { m_pMatch->GetHud()->Update(FRAME_MS); }
    void GuiRender() { m_gui.Render(); }

private:
    std::filesystem::path m_previous;
    GameActorsTest::CTestHost m_host;
    CHudGui m_gui;
    GameActorsTest::CTestRendererGame m_rendererGame;
    Sdk::CDataTree m_settings{"Game"};
    ::Test::CActorTestGame m_game;
    Thalk::CActorGame* m_pRoot = nullptr;
    Thalk::CActorMatch* m_pMatch = nullptr;
    std::size_t m_uiNext = 0;
};

// The processor time this thread has used.
std::chrono::nanoseconds ThreadTime()
{
    timespec kNow{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &kNow);
    return std::chrono::seconds(kNow.tv_sec) + std::chrono::nanoseconds(kNow.tv_nsec);
}

double MicrosecondsBetween(std::chrono::nanoseconds kFrom, std::chrono::nanoseconds kTo)
{
    return std::chrono::duration<double, std::micro>(kTo - kFrom).count();
}

void HudFrame(benchmark::State& state, bool bGl)
{
    CHudScene kScene(bGl);
    const std::string strMissing = kScene.Missing();
    if (!strMissing.empty())
    {
        state.SkipWithError(strMissing.c_str());
        return;
    }
    double dMatch = 0.0;
    double dHud = 0.0;
    double dCegui = 0.0;
    for (auto _ : state)
    {
        const auto kStart = ThreadTime();
        kScene.MatchFrame();
        const auto kMatch = ThreadTime();
        kScene.GuiUpdate();
        const auto kGui = ThreadTime();
        kScene.HudUpdate();
        const auto kHud = ThreadTime();
        kScene.GuiRender();
        const auto kEnd = ThreadTime();
        dMatch += MicrosecondsBetween(kStart, kMatch);
        dHud += MicrosecondsBetween(kGui, kHud);
        dCegui += MicrosecondsBetween(kMatch, kGui) + MicrosecondsBetween(kHud, kEnd);
    }
    const double dFrames = static_cast<double>(state.iterations());
    Thalk::CGuiMatch* pHud = kScene.GetMatch()->GetHud();
    state.counters["match_us"] = dMatch / dFrames;
    state.counters["hud_us"] = dHud / dFrames;
    state.counters["cegui_us"] = dCegui / dFrames;
    constexpr double FRAME_US = 16667.0;
    state.counters["match_share"] = dMatch / dFrames / FRAME_US;
    state.counters["hud_share"] = dHud / dFrames / FRAME_US;
    state.counters["cegui_share"] = dCegui / dFrames / FRAME_US;
    state.counters["share_of_frame"] = (dMatch + dHud + dCegui) / dFrames / FRAME_US;
    state.counters["life_bars"] = static_cast<double>(pHud->GetActiveLifeBars().size());
    state.counters["team_boxes"] = kScene.CountShownTeamBoxes();
    state.counters["markers"] = static_cast<double>(pHud->GetDamageMarkers().size());
}
void BM_HudFrame(benchmark::State& state)
{
    HudFrame(state, false);
}
BENCHMARK(BM_HudFrame)->Unit(benchmark::kMicrosecond);

void BM_HudFrameOnGl(benchmark::State& state)
{
    HudFrame(state, true);
}
BENCHMARK(BM_HudFrameOnGl)->Unit(benchmark::kMicrosecond);

// A burst of the fights' reports in that match: 20 damage markers of the
// four looks (life, love with its heart, potion with its line, fumble) made
// in one frame and ended in the next, as the frames of a big fight do; after
// the first burst their windows come from the ended ones.
void BM_DamageMarkerBurst(benchmark::State& state)
{
    CHudScene kScene;
    const std::string strMissing = kScene.Missing();
    if (!strMissing.empty())
    {
        state.SkipWithError(strMissing.c_str());
        return;
    }
    Thalk::CGuiMatch* pHud = kScene.GetMatch()->GetHud();
    const std::vector<Thalk::CCharacter*> vpHeroes(kScene.GetMatch()->GetHeroes().begin(),
                                                   kScene.GetMatch()->GetHeroes().end());
    const std::int32_t aaiLooks[4][3] = {{2, 0, 4}, {3, 0, 4}, {1, 0, 0}, {2, 2, 4}};
    std::size_t uiShown = 0;
    for (auto _ : state)
    {
        for (std::size_t i = 0; i < 20; ++i)
        {
            const std::int32_t* piLook = aaiLooks[i % 4];
            pHud->AddDamageMarker(vpHeroes[i % vpHeroes.size()], piLook[0], piLook[0] == 1 ? -30.0f : 25.0f, piLook[1],
                                  piLook[2]);
        }
        uiShown = pHud->GetDamageMarkers().size();
        pHud->UpdateDamageMarkers(800);
    }
    state.counters["markers"] = static_cast<double>(uiShown);
    state.counters["windows_made"] = static_cast<double>(pHud->GetDamageWindows().GetMadeCount());
}
BENCHMARK(BM_DamageMarkerBurst)->Unit(benchmark::kMillisecond);

// The mini-map's level picture of a 256 x 192 grid of rooms and walls, made once per match.
void BM_MiniMapPicture(benchmark::State& state)
{
    constexpr std::int32_t WIDTH = 256;
    constexpr std::int32_t HEIGHT = 192;
    std::vector<std::int32_t> viCells(static_cast<std::size_t>(WIDTH) * HEIGHT);
    for (std::int32_t j = 0; j < HEIGHT; ++j)
        for (std::int32_t i = 0; i < WIDTH; ++i)
            viCells[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * WIDTH] =
                (i % 32 < 4 || j % 24 < 3) ? 4 : 0;
    std::vector<std::uint8_t> vBackground(
        static_cast<std::size_t>(Thalk::CGuiMiniMap::PICTURE_WIDTH) * Thalk::CGuiMiniMap::PICTURE_HEIGHT * 4, 128);
    for (auto _ : state)
        benchmark::DoNotOptimize(Thalk::CGuiMiniMap::BuildPicture(viCells, WIDTH, HEIGHT, &vBackground));
}
BENCHMARK(BM_MiniMapPicture)->Unit(benchmark::kMillisecond);
} // namespace
