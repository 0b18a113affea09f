// Opening the custom-hero screen: Next of the create-hero screen to the first
// frame drawn (the layout, the 100 palette slots, the prices, the lists and
// the invoice, then one game frame and the GUI's drawing on CEGUI's null
// renderer), for a Wizard whose class offers three weapons. The budget is
// 200 ms; the hero's 3D preview is not part of it (no preview renderer here;
// HeroPreviewBench measures its drawing).
#include "Thalk/GuiActor/StartMenuFixture.h"

#include "DelvornHeroDialect.pb.h"
#include "Thalk/DataInfo/DataInfoManager.h"

#include <benchmark/benchmark.h>

namespace
{
using Thalk::CStateGuiStart;

class CCustomHeroOpening : public StartMenuTest::CStartMenuTest
{
public:
    bool Open()
    {
        SetUp();
        Thalk::DataInfoManager::DestroyInstance();
        auto* pData = Thalk::DataInfoManager::GetInstance();
        for (std::uint32_t i = 1; i <= 3; ++i)
        {
            Thalk::GC::Hero::Equipable kWeapon;
            kWeapon.set_id(500 + i);
            kWeapon.set_idclass(1);
            kWeapon.set_category("Weapon");
            kWeapon.set_name("0" + std::to_string(i));
            kWeapon.set_virtualcost(300 * (i - 1));
            pData->AddWeaponForClass(1, kWeapon);
        }
        Start();
        return BackToCreateHero();
    }
    bool BackToCreateHero()
    {
        return m_pState->GotoCreateHero(CEGUI::EventArgs()) &&
               m_pState->GetCurrentScreen() == CStateGuiStart::CREATEHERO;
    }
    // Next, then the screen's first frame drawn.
    bool OpenCustomHero()
    {
        m_pState->GotoCustomHero(CEGUI::EventArgs());
        GameFrame();
        return m_gui.Render() && m_pState->GetCurrentScreen() == CStateGuiStart::CUSTO &&
               m_pState->GetPaletteSlotCount() == 100;
    }
    void Close()
    {
        TearDown();
        Thalk::DataInfoManager::DestroyInstance();
    }
    void TestBody() override {}
};

void BM_OpenCustomHero(benchmark::State& state)
{
    CCustomHeroOpening kScreen;
    if (!kScreen.Open())
    {
        kScreen.Close();
        state.SkipWithError("the create-hero screen did not open");
        return;
    }
    for (auto _ : state)
    {
        if (!kScreen.OpenCustomHero())
        {
            state.SkipWithError("the custom-hero screen did not open with its palette");
            break;
        }
        state.PauseTiming();
        const bool bBack = kScreen.BackToCreateHero();
        state.ResumeTiming();
        if (!bBack)
        {
            state.SkipWithError("the create-hero screen did not open again");
            break;
        }
    }
    state.counters["budget_ms"] = 200;
    kScreen.Close();
}
BENCHMARK(BM_OpenCustomHero)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
