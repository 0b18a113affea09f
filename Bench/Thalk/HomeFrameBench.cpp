// One frame of the home screen on CEGUI's null renderer, as the game runs it
// (input contexts, devices, the GUI, the GUI actor and its start-menu state,
// then the GUI's drawing, whose geometry CEGUI builds though nothing shows):
// three heroes and three new-hero slots in the character list, the
// statistics panel showing its 28 rows, and in "WithSlide" the panel tabs
// sliding (another tab chosen every 20 frames). Everything measured is our
// own time (the null renderer draws nothing); the budget is 10 % of a
// 16.7 ms frame, 1.67 ms. The turning hero's drawing into its
// back-buffer-sized target is HeroPreviewBench's "CharacterSelect".
// StartMenuFrameOwnTime times the parts of a frame apart with a full chat
// and news cache; StartMenuScreenSwitch a screen change and its first frame.
#include "Thalk/GuiActor/StartMenuFixture.h"

#include "DelvornHeroDialect.pb.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Actors/GameCenter/GameCenterEvents.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

namespace
{
using Thalk::CStateGuiStart;

// The start-menu fixture of the screen tests, driven here by hand.
class CHomeFrame : public StartMenuTest::CStartMenuTest
{
public:
    bool Open()
    {
        SetUp();
        CopyHeroClassFiles();
        Thalk::DataInfoManager::DestroyInstance();
        Start();
        Thalk::GC::LoginEvent kLogin;
        kLogin.GetData().set_name("Alice");
        kLogin.GetData().set_id(7);
        kLogin.GetData().set_virtualmoney(0);
        kLogin.GetData().set_idlasthero(9);
        Deliver(kLogin);
        Thalk::GC::EventOwnedList kOwned;
        const std::pair<std::uint32_t, std::uint32_t> heroes[] = {{5, 1}, {9, 2}, {12, 3}};
        for (const auto& [uiId, uiClass] : heroes)
        {
            Thalk::GC::Hero::HeroInfo* pInfo = kOwned.GetData().add_listhero()->mutable_info();
            pInfo->set_id(uiId);
            pInfo->set_idclass(uiClass);
            pInfo->set_name("Hero" + std::to_string(uiId));
            pInfo->set_history("A story");
            pInfo->set_skincolor(0);
            Thalk::GC::Hero::Equipable* pWeapon = pInfo->mutable_weapon();
            pWeapon->set_id(1);
            pWeapon->set_idclass(uiClass);
            pWeapon->set_category("Weapon");
        }
        Deliver(kOwned);
        CloseBoxes();
        m_pState->ShowStatsPanel(CEGUI::EventArgs());
        Thalk::GC::EventHeroStatistics kAnswer;
        kAnswer.GetData().set_gamewin(5);
        kAnswer.GetData().set_distwalk(1.5f);
        Deliver(kAnswer);
        CloseBoxes();
        GameFrames(60);
        return m_pState->GetCurrentScreen() == CStateGuiStart::HOME && m_pState->GetHeroIds().size() == 3 &&
               m_pState->GetHomePanel() == "Stats";
    }
    void Close()
    {
        TearDown();
        Thalk::DataInfoManager::DestroyInstance();
    }
    // The frame and the GUI's drawing on the null renderer (CEGUI's geometry is built, nothing is drawn).
    bool Frame()
    {
        GameFrame();
        return m_gui.Render();
    }
    // Another tab, whose slide the next frames run.
    void SwitchPanel(bool bStats)
    {
        if (bStats)
            m_pState->ShowStatsPanel(CEGUI::EventArgs());
        else
            m_pState->ShowStoryPanel(CEGUI::EventArgs());
    }
    bool IsSliding() const { return m_pState->IsPanelTabSliding(); }
    // The chat panel full of lines and the news cache full, under the
    // running ticker and background.
    bool FillChatAndNews()
    {
        Thalk::CGuiChat* pChat = m_pState->GetGuiChat();
        if (pChat == nullptr)
            return false;
        for (int i = 0; i < 100; ++i)
            pChat->AddLine("Line " + std::to_string(i) + " of a busy channel", 0, 0, false);
        Thalk::DataInfoManager* pData = Thalk::DataInfoManager::GetInstance();
        for (int i = 0; i < 50; ++i)
            pData->AddNews({"News " + std::to_string(i), "01/12/2026", "A body of a few words.", i % 5});
        return m_pState->GetTicker().m_pBoxWindow != nullptr;
    }
    // One frame with each part's time apart: the devices, our own (the GUI
    // actor and its state), CEGUI's (its time pulse and its drawing on the
    // null renderer).
    struct SFrameTimes
    {
        double dDevices = 0.0;
        double dOwn = 0.0;
        double dCegui = 0.0;
    };
    bool TimedFrame(SFrameTimes& kTimes)
    {
        using Clock = std::chrono::steady_clock;
        const auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
        const Clock::time_point t0 = Clock::now();
        Script().NextFrame();
        if (m_host.IsActive("Gui"))
            m_guiContext.Update(FRAME_MS);
        m_pMouse->Update(FRAME_MS);
        m_manager.Update(static_cast<unsigned int>(FRAME_MS));
        const Clock::time_point t1 = Clock::now();
        m_gui.Update(FRAME_MS);
        const Clock::time_point t2 = Clock::now();
        if (m_pGui)
            m_pGui->Update(static_cast<unsigned>(FRAME_MS));
        const Clock::time_point t3 = Clock::now();
        const bool bDrawn = m_gui.Render();
        const Clock::time_point t4 = Clock::now();
        kTimes.dDevices += ms(t1 - t0);
        kTimes.dOwn += ms(t3 - t2);
        kTimes.dCegui += ms(t2 - t1) + ms(t4 - t3);
        return bDrawn;
    }
    // The home screen and the learn-to-play screen, in turn; offline, so
    // that leaving home saves nothing and waits for no answer.
    bool SwitchScreen()
    {
        m_menuHost.m_iMode = 0; // any mode but online
        if (m_pState->GetCurrentScreen() == CStateGuiStart::HOME)
            return m_pState->GotoLearnToPlay(CEGUI::EventArgs());
        return m_pState->GotoHome();
    }
    void TestBody() override {}

private:
    static void CloseBoxes()
    {
        if (auto* pBoxes = Thalk::MarrakDialBoxManager::GetExistingInstance())
            pBoxes->CloseDialBox(-1);
    }
};

void HomeFrame(benchmark::State& state, bool bSlides)
{
    CHomeFrame kHome;
    if (!kHome.Open())
    {
        kHome.Close();
        state.SkipWithError("the home screen did not open with its statistics");
        return;
    }
    int iFrame = 0;
    int iSlidingFrames = 0;
    for (auto _ : state)
    {
        if (bSlides && iFrame % 20 == 0)
            kHome.SwitchPanel(iFrame % 40 == 0);
        if (!kHome.Frame())
        {
            state.SkipWithError("the GUI did not draw");
            break;
        }
        iSlidingFrames += kHome.IsSliding() ? 1 : 0;
        ++iFrame;
    }
    state.counters["sliding_frames"] = iSlidingFrames;
    state.counters["budget_ms"] = 1.67;
    kHome.Close();
}

void BM_HomeFrame(benchmark::State& state)
{
    HomeFrame(state, false);
}
void BM_HomeFrameWithSlide(benchmark::State& state)
{
    HomeFrame(state, true);
}
BENCHMARK(BM_HomeFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HomeFrameWithSlide)->Unit(benchmark::kMillisecond);

// A start-menu frame on home with a full chat and news cache, the ticker and
// the background running: our own time per frame against the budget of
// 1.67 ms, the devices' and CEGUI's apart (counters, in ms per frame).
void BM_StartMenuFrameOwnTime(benchmark::State& state)
{
    CHomeFrame kHome;
    if (!kHome.Open() || !kHome.FillChatAndNews())
    {
        kHome.Close();
        state.SkipWithError("the home screen did not open with its chat and ticker");
        return;
    }
    CHomeFrame::SFrameTimes kTimes;
    std::int64_t iFrames = 0;
    for (auto _ : state)
    {
        if (!kHome.TimedFrame(kTimes))
        {
            state.SkipWithError("the GUI did not draw");
            break;
        }
        ++iFrames;
    }
    const double dFrames = static_cast<double>(std::max<std::int64_t>(1, iFrames));
    state.counters["own_ms"] = kTimes.dOwn / dFrames;
    state.counters["cegui_ms"] = kTimes.dCegui / dFrames;
    state.counters["devices_ms"] = kTimes.dDevices / dFrames;
    state.counters["budget_ms"] = 1.67;
    kHome.Close();
}
BENCHMARK(BM_StartMenuFrameOwnTime)->Unit(benchmark::kMillisecond);

// A screen switch (home to learn to play, or back) with its first frame; the
// bound is 100 ms.
void BM_StartMenuScreenSwitch(benchmark::State& state)
{
    CHomeFrame kHome;
    if (!kHome.Open())
    {
        kHome.Close();
        state.SkipWithError("the home screen did not open");
        return;
    }
    for (auto _ : state)
    {
        if (!kHome.SwitchScreen() || !kHome.Frame())
        {
            state.SkipWithError("the screen did not open");
            break;
        }
    }
    state.counters["bound_ms"] = 100.0;
    kHome.Close();
}
BENCHMARK(BM_StartMenuScreenSwitch)->Unit(benchmark::kMillisecond);
} // namespace
