// The match HUD's per-frame work for a full match on CEGUI's null renderer:
// 10 heroes and 60 monsters with life bars and name plates placed, and 30
// damage markers rising. One frame of our own work (the match actor's life-bar
// cycle and the HUD's update), with CEGUI's own frame (update and drawing)
// reported apart as "cegui_us"; "share_of_frame" is our work over 16.7 ms.
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Sdk/File/System.h"
#include "Sdk/GUI/GuiRendererNull.h"
#include "Sdk/Input/InputDevice.h"
#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/Actors/Character/CharacterAttributes.h"
#include "Thalk/Gui/GuiManager.h"
#include "Thalk/Gui/GuiSystem.h"
#include "Thalk/Gui/Match/GuiMatch.h"
#include "Thalk/Gui/Match/GuiMiniMap.h"
#include "Thalk/Gui/StateGuiEventsReceiver.h"

#include <CEGUI/CEGUI.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace
{
constexpr std::uint32_t FRAME_MS = 16;
constexpr int HEROES = 10;
constexpr int MONSTERS = 60;
constexpr int MARKERS = 30;

std::string ReadFile(const std::string& strPath)
{
    std::ifstream in(strPath, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class CHudScene
{
public:
    CHudScene()
    {
        m_folder = std::filesystem::temp_directory_path() / ("skarvel-hud-bench-" + std::to_string(getpid()));
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder / "Data");
        std::filesystem::copy(std::string(SKARVEL_PROJECT_DIR) + "/Data/Gui", m_folder / "Data/Gui",
                              std::filesystem::copy_options::recursive);
        m_fileSystem.Init();
        m_fileSystem.GetConfig()->SetCurrentDirectory(m_folder.string());
        m_fileSystem.GetConfig()->SetDataDirectory("Data");
        m_pConfig.reset(Sdk::CDataTreeFile::GetInstance().LoadFromString(
            &m_fileSystem, ReadFile(std::string(SKARVEL_PROJECT_DIR) + "/Data/Config.xml"), false, false));
        if (m_pConfig == nullptr ||
            !m_gui.Init(std::make_unique<Sdk::CGuiRendererNull>(1024.0f, 768.0f), m_pConfig->GetChild("Gui"),
                        &m_fileSystem, this, &m_mouse, nullptr, Sdk::CPath((m_folder / "CEGUI.log").string())))
            return;
        Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = m_gui.GetGuiSystem();
        m_pHud = std::make_unique<Thalk::CGuiMatch>();
        m_pHud->Init(Thalk::CGuiMatch::CSettings());
        // Characters spread over the screen: the projection maps the ground to it.
        m_pHud->SetProjector(
            [](const NiPoint3& kWorld, float& fX, float& fY)
            {
                fX = 0.05f + 0.009f * kWorld.x;
                fY = 0.9f - 0.009f * kWorld.y - 0.01f * kWorld.z;
                return true;
            },
            [](const NiPoint3&, float) { return true; });
        m_pHud->SetViewedHeroGetter([this] { return m_vpCharacters.front().get(); });
        for (int i = 0; i < HEROES + MONSTERS; ++i)
        {
            auto pCharacter = std::make_unique<Thalk::CCharacter>();
            pCharacter->SetKind(i < HEROES ? Thalk::KIND_HERO : Thalk::KIND_MONSTER);
            pCharacter->SetTeam(i < HEROES ? 1 + i % 2 : 0);
            pCharacter->SetBaseValue(Thalk::ATTRIBUTE_PV_MAX, 1000.0f + 50.0f * static_cast<float>(i));
            pCharacter->SetLife(600.0f + 10.0f * static_cast<float>(i));
            m_vpCharacters.push_back(std::move(pCharacter));
        }
        // Every character on the mini-map: heroes in their team pools, monsters as patrols.
        for (int i = 0; i < HEROES + MONSTERS; ++i)
        {
            Thalk::CMiniMapSpotRequest kSpot;
            kSpot.m_strKind = i < HEROES ? "TeamA" : "Patrol";
            kSpot.m_strImage = i < HEROES ? "Marrak/SoundButton_heroA" : "Marrak/SoundButton_patrol";
            kSpot.m_fWorldX = static_cast<float>(i % 10) * 4.0f;
            kSpot.m_fWorldY = static_cast<float>(i / 10) * 4.0f;
            kSpot.m_ePool =
                i < HEROES ? Thalk::CMiniMapSpotRequest::EPool(1 + i % 2) : Thalk::CMiniMapSpotRequest::POOL_OBJECTS;
            kSpot.m_strLabel = i < HEROES ? "Hero" + std::to_string(i) : std::string();
            kSpot.m_pCharacter = m_vpCharacters[static_cast<std::size_t>(i)].get();
            kSpot.m_fDistance = 5.0f * static_cast<float>(i);
            m_vkSpots.push_back(kSpot);
        }
        m_bReady = m_pHud->GetRoot() != nullptr && m_pHud->GetMiniMap() != nullptr;
    }

    ~CHudScene()
    {
        m_pHud.reset();
        m_vpCharacters.clear();
        Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = nullptr;
        m_gui.Release();
        std::filesystem::remove_all(m_folder);
    }

    bool IsReady() const { return m_bReady; }

    // The match actor's part of a frame and the HUD's update.
    void OwnFrame()
    {
        m_pHud->RecycleLifeBars();
        for (const auto& pCharacter : m_vpCharacters)
            m_pHud->AddLifeBar(pCharacter.get());
        m_pHud->PlaceLifeBars();
        while (m_pHud->GetDamageMarkers().size() < static_cast<std::size_t>(MARKERS))
            m_pHud->AddDamageMarker(m_vpCharacters[m_uiNext++ % m_vpCharacters.size()].get(), 2, 25.0f, 0, 4);
        m_pHud->Update(FRAME_MS);
        m_pHud->GetMiniMap()->UpdateSpots(Thalk::CMiniMapBounds{0.0f, 0.0f, 40.0f, 30.0f}, true, 0.3f, 20.0f, 15.0f,
                                          1.0f, m_vkSpots);
    }

    void CeguiFrame()
    {
        m_gui.Update(static_cast<int>(FRAME_MS));
        m_gui.Render();
    }

private:
    std::filesystem::path m_folder;
    Sdk::CFileSystem m_fileSystem;
    Sdk::CInputDeviceMouse m_mouse;
    std::unique_ptr<Sdk::CDataTree> m_pConfig;
    Thalk::CGuiManager m_gui;
    std::unique_ptr<Thalk::CGuiMatch> m_pHud;
    std::vector<std::unique_ptr<Thalk::CCharacter>> m_vpCharacters;
    std::vector<Thalk::CMiniMapSpotRequest> m_vkSpots;
    std::size_t m_uiNext = 0;
    bool m_bReady = false;
};

void BM_HudFrame(benchmark::State& state)
{
    CHudScene kScene;
    if (!kScene.IsReady())
    {
        state.SkipWithError("the GUI or the match layout did not load");
        return;
    }
    double dOwn = 0.0;
    double dCegui = 0.0;
    for (auto _ : state)
    {
        const auto kStart = std::chrono::steady_clock::now();
        kScene.OwnFrame();
        const auto kOwn = std::chrono::steady_clock::now();
        kScene.CeguiFrame();
        const auto kEnd = std::chrono::steady_clock::now();
        dOwn += std::chrono::duration<double, std::micro>(kOwn - kStart).count();
        dCegui += std::chrono::duration<double, std::micro>(kEnd - kOwn).count();
    }
    const double dFrames = static_cast<double>(state.iterations());
    state.counters["own_us"] = dOwn / dFrames;
    state.counters["cegui_us"] = dCegui / dFrames;
    state.counters["share_of_frame"] = dOwn / dFrames / 16667.0;
}
BENCHMARK(BM_HudFrame)->Unit(benchmark::kMicrosecond);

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

BENCHMARK_MAIN();
