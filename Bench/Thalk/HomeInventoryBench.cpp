// The home screen of a hero whose user owns the scripted server's 60 items
// (a full first rack page, the mission and custo slots, the palette and the
// chat panel), on CEGUI's null renderer with the generated layouts: one
// frame of the screen, the areas rebuilt as after a move, and the screen
// opened from the owned-heroes answer, against the 16.7 ms frame. The state
// runs headless as the start-menu tests drive it.
#include "Thalk/GuiActor/StartMenuFixture.h"

#include "DelvornHeroDialect.pb.h"
#include "Support/GameCenter/ScriptedGameCenterServer.h"
#include "Support/GameCenter/ScriptedInventory.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Actors/GameCenter/GameCenterEvents.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace
{
class CHomeScene : public StartMenuTest::CStartMenuTest
{
public:
    void TestBody() override {}

    bool Open()
    {
        SetUp();
        const std::filesystem::path folder = m_dir.Path() / "Data/3d/Heroes/Wizard";
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(std::string(SKARVEL_PROJECT_DIR) + "/Data/3d/Heroes/Wizard/Wizard.xml",
                                   folder / "Wizard.xml");
        Thalk::DataInfoManager::DestroyInstance();
        Start();
        if (m_pState == nullptr)
            return false;
        Thalk::GC::LoginEvent kLogin;
        kLogin.GetData().set_name("Alice");
        kLogin.GetData().set_id(7);
        kLogin.GetData().set_idlasthero(70);
        Deliver(kLogin);
        HideOkBox();
        if (auto* pBoxes = Thalk::MarrakDialBoxManager::GetExistingInstance())
            pBoxes->CloseDialBox(-1);
        ::Test::CScriptedGameCenterServer::FillWorldHero(*m_kOwned.GetData().add_listhero(), 70, "Merlin");
        OpenHome();
        if (m_pState->GetCurrentScreen() != Thalk::CStateGuiStart::HOME)
            return false;
        ::Test::CScriptedInventory inventory;
        m_kInventory.GetData() = inventory.UserInventory();
        Deliver(m_kInventory);
        m_pState->ShowInventoryPanel(CEGUI::EventArgs());
        GameFrames(2);
        return true;
    }
    void OpenHome() { Deliver(m_kOwned); }
    void Frame() { GameFrame(); }
    void Rebuild() { m_pState->BuildInventoryAreas(false); }
    std::size_t FilledSlots() const
    {
        std::size_t uiFilled = 0;
        for (const Thalk::CItemInfo& kItem : m_pState->GetRackItems())
            uiFilled += kItem.m_strName.empty() ? 0 : 1;
        return std::min<std::size_t>(uiFilled, 54);
    }
    void Close()
    {
        TearDown();
        Thalk::DataInfoManager::DestroyInstance();
    }

private:
    Thalk::GC::EventOwnedList m_kOwned;
    Thalk::GC::EventUserInventory m_kInventory;
};

template <class TStep> void RunOnHome(benchmark::State& state, TStep&& step)
{
    CHomeScene scene;
    if (!scene.Open())
    {
        state.SkipWithError("the home screen did not open");
        return;
    }
    for (auto _ : state)
        step(scene);
    state.counters["rack"] = static_cast<double>(scene.FilledSlots());
    scene.Close();
}

void BM_HomeFrameFullRack(benchmark::State& state)
{
    RunOnHome(state, [](CHomeScene& scene) { scene.Frame(); });
}
BENCHMARK(BM_HomeFrameFullRack)->Unit(benchmark::kMillisecond);

void BM_HomeAreasRebuiltAfterAMove(benchmark::State& state)
{
    RunOnHome(state,
              [](CHomeScene& scene)
              {
                  scene.Rebuild();
                  scene.Frame();
              });
}
BENCHMARK(BM_HomeAreasRebuiltAfterAMove)->Unit(benchmark::kMillisecond);

// The owned-heroes answer on the home screen builds it again whole.
void BM_HomeOpened(benchmark::State& state)
{
    RunOnHome(state, [](CHomeScene& scene) { scene.OpenHome(); });
}
BENCHMARK(BM_HomeOpened)->Unit(benchmark::kMillisecond);
} // namespace
