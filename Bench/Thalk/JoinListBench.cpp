// The join screen's list refilled from a search answer of 500 games, as the
// 8-second refresh does, on CEGUI's null renderer with the generated layouts:
// one refill of a list already showing them (each row given its game again),
// against the 16.7 ms frame. The state runs headless as the start-menu tests drive it.
#include "Thalk/GuiActor/StartMenuFixture.h"

#include "DelvornMatchMakingDialect.pb.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Actors/GameCenter/GameCenterEvents.h"
#include "Thalk/GameCenter/GameCenterTestHost.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

namespace
{
constexpr int GAMES = 500;
constexpr const char* SESSION = "Skarvel-bench";

class CJoinScene : public StartMenuTest::CStartMenuTest
{
public:
    void TestBody() override {}

    bool Open()
    {
        SetUp();
        // The level files are the test's own, not those of the folder it runs in.
        m_pathPrevious = std::filesystem::current_path();
        std::filesystem::current_path(m_dir.Path());
        const std::filesystem::path folder = m_dir.Path() / "Data/3d/Level";
        std::filesystem::create_directories(folder / "Arena");
        std::ofstream(folder / "Arena/Arena.xmd")
            << "<?xml version=\"1.0\"?><Level><LevelInfo><Type>CaptureTheTreasure</Type><Skin>Egypt</Skin>"
               "<AdviseNumPlayer>3v3</AdviseNumPlayer><Difficulty>Level2</Difficulty></LevelInfo></Level>";
        std::ofstream(folder / "LevelList.xml") << "<LevelList><Level>Arena</Level></LevelList>";
        m_levelFiles.Init();
        m_levelFiles.GetConfig()->SetCurrentDirectory(m_dir.Path().string() + "/");
        m_gcHost.m_pFileSystem = &m_levelFiles;
        Thalk::DataInfoManager::GetInstance()->LoadLevelList();
        Start();
        if (m_pState == nullptr || !m_pState->GotoJoin())
            return false;
        for (int i = 0; i < GAMES; ++i)
        {
            auto* pGame = m_kFound.GetData().add_gamedata();
            pGame->set_id(static_cast<std::uint32_t>(i + 1));
            pGame->set_idowner(static_cast<std::uint32_t>(i + 1000));
            pGame->set_ownername("Player" + std::to_string(i));
            pGame->set_sessionhash("host");
            pGame->set_status(Thalk::GC::Matchmaking::Created);
            pGame->set_minplayers(2);
            pGame->set_maxplayers(8);
            pGame->set_gametype(Thalk::GC::Matchmaking::TeamFree);
            pGame->set_gamemode(Thalk::GC::Matchmaking::CaptureTheTreasure);
            pGame->set_restricted(i % 3 == 0);
            pGame->set_gamename(SESSION);
            pGame->set_levelname("Arena");
            pGame->set_idlevel(1);
            pGame->set_nbrounds(3);
            pGame->set_roundlength(0);
            pGame->set_nbplayers(static_cast<std::uint32_t>(i % 8));
        }
        m_kFound.GetData().set_nbgames(GAMES);
        Thalk::DataInfoManager::GetInstance()->OnSearchGame(m_kFound);
        // The screen shows the answer once: each timed refill replaces a full list.
        Refill();
        return Rows() == GAMES;
    }
    void Refill() { m_pState->OnMessage(&m_kFound); }
    int Rows() const { return m_pState->GetJoinRowCount(); }
    void Close()
    {
        TearDown();
        Thalk::DataInfoManager::DestroyInstance();
        std::filesystem::current_path(m_pathPrevious);
    }

private:
    std::filesystem::path m_pathPrevious;
    Sdk::CFileSystem m_levelFiles;
    ::Test::CTestGameCenterHost m_gcHost;
    Thalk::GC::EventSearchGame m_kFound;
};

void BM_JoinListRefill500(benchmark::State& state)
{
    CJoinScene scene;
    if (!scene.Open())
    {
        state.SkipWithError("the join screen did not show the 500 games");
        scene.Close();
        return;
    }
    for (auto _ : state)
        scene.Refill();
    state.counters["rows"] = scene.Rows();
    if (scene.Rows() != GAMES)
        state.SkipWithError("a refill did not show the 500 games");
    scene.Close();
}
BENCHMARK(BM_JoinListRefill500)->Unit(benchmark::kMillisecond);
} // namespace
