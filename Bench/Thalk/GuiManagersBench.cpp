// The start menus' and the match's GUI managers at their fullest, on CEGUI's
// null renderer: eight pop-ups open (four heroes with their 38 statistics),
// three hint tool tips armed, the start-menu chat's four logs of 200 lines of 1 KB and
// a match history box fed 500 lines. One frame of our own work (the pop-up
// manager's, the tool tips' and the chats' updates), with CEGUI's own frame
// (update and drawing) reported apart as "cegui_us"; then one line added to
// the full start-menu chat and the frame that shows it (its logs shown again
// and drawn, its files written), and a flood of 2,000 received lines and the
// frame after it, CEGUI's frame timed with them.
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Sdk/File/System.h"
#include "Sdk/GUI/GuiRendererNull.h"
#include "Sdk/Input/InputDevice.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/Actors/GameCenter/GameCenterChatHost.h"
#include "Thalk/Game/Actors/GameCenter/GameCenterEvents.h"
#include "Thalk/Gui/DialBoxManager.h"
#include "Thalk/Gui/GuiCardToolTip.h"
#include "Thalk/Gui/GuiChat.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/GuiHistoryBox.h"
#include "Thalk/Gui/GuiManager.h"
#include "Thalk/Gui/GuiPopUpManager.h"
#include "Thalk/Gui/GuiSystem.h"
#include "Thalk/Gui/GuiToolTip.h"
#include "Thalk/Gui/Match/GuiMatch.h"
#include "Thalk/Gui/ScreenGuiGameHost.h"
#include "Thalk/Gui/StateGuiEventsReceiver.h"

#include <CEGUI/CEGUI.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <unistd.h>

namespace
{
// Each update gets this fixed step however long an iteration really takes, so the simulated time
// per frame is the same in every run.
constexpr std::uint32_t FRAME_MS = 16;

// A path that cannot be opened gives an empty string, not an error, so the caller has to check
// what it makes of the text.
std::string ReadFile(const std::string& strPath)
{
    std::ifstream in(strPath, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The constructor builds the whole scene and sets m_bReady only at its end. Check IsReady before
// calling anything else, since after an early return the pop-up manager, the chats and the tool
// tips are not there.
class CManagersScene
{
public:
    CManagersScene()
    {
        // The process id keeps parallel runs apart, but two scenes in one process would share the
        // folder and the static GUI system pointer. Only one scene may live at a time, so each
        // benchmark builds its own as a local.
        m_folder = std::filesystem::temp_directory_path() / ("skarvel-managers-bench-" + std::to_string(getpid()));
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder / "Data");
        std::filesystem::create_directories(m_folder / "User");
        std::filesystem::copy(std::string(SKARVEL_PROJECT_DIR) + "/Data/Gui", m_folder / "Data/Gui",
                              std::filesystem::copy_options::recursive);
        m_fileSystem.Init();
        m_fileSystem.GetConfig()->SetCurrentDirectory(m_folder.string());
        m_fileSystem.GetConfig()->SetDataDirectory("Data");
        // A second file system rooted at User, given to the chat host in FillChats, keeps the
        // user's files out of the copied Data folder.
        m_userFiles.Init();
        m_userFiles.GetConfig()->SetCurrentDirectory((m_folder / "User").string() + "/");
        m_userFiles.GetConfig()->SetDataDirectory("");
        m_pConfig.reset(Sdk::CDataTreeFile::GetInstance().LoadFromString(
            &m_fileSystem, ReadFile(std::string(SKARVEL_PROJECT_DIR) + "/Data/Config.xml"), false, false));
        // The null test comes first so that GetChild is not reached without a configuration.
        // Returning here still leaves a constructed object, so the destructor runs and has to cope
        // with a half-built scene.
        if (m_pConfig == nullptr ||
            !m_gui.Init(std::make_unique<Sdk::CGuiRendererNull>(1024.0f, 768.0f), m_pConfig->GetChild("Gui"),
                        &m_fileSystem, this, &m_mouse, nullptr, Sdk::CPath((m_folder / "CEGUI.log").string())))
            return;
        m_pHost = std::make_unique<::Test::CScreenGuiGameHost>(&m_gui, 1024, 768);
        // This is static state that outlives the scene, so the destructor sets it back to null
        // once the GUI is released.
        Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = m_gui.GetGuiSystem();
        // The match layout's faces, as the HUD loads them before it.
        Thalk::CGuiMatch::LoadFonts();
        if (m_gui.LoadLayout("Gui/Layouts/MainMenu/Chat.layout", false) == nullptr ||
            m_gui.LoadLayout("Gui/Layouts/Match/Match.layout", false) == nullptr)
            return;
        // ArmToolTips looks up windows of the hero pop-up by name, so the pop-ups are opened
        // before it.
        OpenPopUps();
        ArmToolTips();
        FillChats();
        m_bReady = true;
    }
    ~CManagersScene()
    {
        // The objects that work on the GUI's windows go first, then the managers, and only then
        // the GUI itself. m_pPopUps dangles after DeleteInstance and must not be used from there
        // on.
        m_pMenuChat.reset();
        m_pMatchChat.reset();
        m_pHistory.reset();
        m_vpToolTips.clear();
        Thalk::CGuiPopUpManager::DeleteInstance();
        Thalk::MarrakDialBoxManager::DeleteInstance();
        m_gui.Release();
        Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = nullptr;
        m_pHost.reset();
        m_userFiles.Release();
        std::filesystem::remove_all(m_folder);
    }

    bool IsReady() const { return m_bReady; }

    // Our own part of one frame; CEGUI's frame is timed apart.
    void OwnFrame()
    {
        m_pPopUps->Update(FRAME_MS);
        for (const auto& pToolTip : m_vpToolTips)
            pToolTip->Update(FRAME_MS);
        m_pMenuChat->Update(FRAME_MS);
        // The history box gets no call here; FillChats fills it once and nothing touches it
        // directly afterwards.
        m_pMatchChat->Update(FRAME_MS);
    }
    // Returns seconds. CGuiManager's update is timed as a whole, so its transitions and layout
    // post-process count as CEGUI's time here, unlike in a split of its three parts.
    double CeguiFrame()
    {
        const auto kStart = std::chrono::steady_clock::now();
        m_gui.Update(FRAME_MS);
        m_gui.Render();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
    }
    // A line of about 1 KB, the most a received text holds, of words that wrap.
    void AddMenuLine(int i)
    {
        std::string strText = "line " + std::to_string(i);
        while (strText.size() < 1000)
            strText += " lorem ipsum";
        m_pMenuChat->AddLine("#color#76F52BFFBob : " + strText + "#/color#", Thalk::CHAT_GROUP,
                             Thalk::CGuiChat::ALL_FILTERS, false);
    }

private:
    void OpenPopUps()
    {
        m_pPopUps = Thalk::CGuiPopUpManager::GetInstance();
        for (int i = 1; i <= 4; ++i)
            m_pPopUps->AddPopUp(Thalk::CGuiPopUp::TYPE_USER, i, "Player" + std::to_string(i), "");
        // Ids go on from the users' 1 to 4, so the eight pop-ups share none. The three messages
        // carry no pop-up id and are delivered before the next hero's pop-up is opened.
        for (int i = 5; i <= 8; ++i)
        {
            m_pPopUps->AddPopUp(Thalk::CGuiPopUp::TYPE_HERO, i, "Hero" + std::to_string(i), "Owner");
            Thalk::GC::EventHeroList list;
            Thalk::GC::Hero::Hero* pHero = list.GetData().add_listhero();
            pHero->mutable_info()->set_idclass(1);
            pHero->mutable_info()->set_name("Hero");
            pHero->mutable_info()->set_history("A long story.");
            Thalk::GC::EventHeroStatistics stats;
            stats.GetData().set_gamewin(static_cast<std::uint32_t>(i));
            Thalk::GC::EventHeroRewards rewards;
            rewards.GetData().mutable_gamewin()->set_level(3);
            // The messages are locals of this pass, so the pointers are good only during these
            // calls.
            m_pPopUps->OnHeroListReceived(&list);
            m_pPopUps->OnHeroStatsReceived(&stats);
            m_pPopUps->OnHeroRewardsReceived(&rewards);
        }
    }
    void ArmToolTips()
    {
        // A statistic's hint, a spell card and a hero's inventory.
        CEGUI::Window* pTarget = GuiData::GetWindow("popuphero");
        auto pHint = std::make_unique<Thalk::CGuiHintToolTip>();
        pHint->Show(pTarget, GuiData::GetWindow("popuphero/Back/StatPanel/statselement_0"), "STATS_gamewin",
                    "description_gamewin", true);
        auto pCard = std::make_unique<Thalk::CGuiSortToolTip>();
        pCard->ShowSpell(pTarget, GuiData::GetWindow("popuphero/Back/StatPanel/statselement_1"), "Stat",
                         "set:Marrak image:Stat1", Thalk::CGuiSortToolTip::KIND_CHARACTERISTIC);
        auto pInventory = std::make_unique<Thalk::CGuiHeroInventoryToolTip>();
        pInventory->Show(pTarget, GuiData::GetWindow("popuphero/Back/StatPanel/statselement_2"), "Hero", {});
        // Held by their base type, so OwnFrame drives the three kinds through one Update. Moving
        // the pointers leaves the tool tips themselves where they were when Show ran.
        m_vpToolTips.push_back(std::move(pHint));
        m_vpToolTips.push_back(std::move(pCard));
        m_vpToolTips.push_back(std::move(pInventory));
    }
    void FillChats()
    {
        // The callback stands in for the connection: it reports each message as sent and drops it.
        m_chatHost = std::make_unique<Thalk::CGameCenterChatHost>([](const google::protobuf::Message&) { return true; },
                                                                  &m_data);
        m_chatHost->SetUserFiles(&m_userFiles);
        m_pMenuChat = std::make_unique<Thalk::CGuiChat>(false, &m_menuState, m_chatHost.get());
        // Done during set-up, so that lines added by a benchmark meet logs that are already full.
        for (int i = 0; i < 200; ++i)
            AddMenuLine(i);
        // The match chat has no menu state and is given no lines; the lines below go straight to
        // the history box.
        m_pMatchChat = std::make_unique<Thalk::CGuiChat>(true, nullptr, m_chatHost.get());
        m_pHistory = std::make_unique<Thalk::CGuiHistoryBox>("HistoChat", 1.0f, 0.05f);
        for (int i = 0; i < 500; ++i)
            m_pHistory->AddChatLine(Thalk::CGuiChat::FormatMatchLine("Ragnar", 0, "line " + std::to_string(i)));
    }

    std::filesystem::path m_folder;
    Sdk::CFileSystem m_fileSystem;
    Sdk::CFileSystem m_userFiles;
    std::unique_ptr<Sdk::CDataTree> m_pConfig;
    Sdk::CInputDeviceMouse m_mouse;
    Thalk::CGuiManager m_gui;
    std::unique_ptr<::Test::CScreenGuiGameHost> m_pHost;
    Thalk::CGuiPopUpManager* m_pPopUps = nullptr;
    std::vector<std::unique_ptr<Thalk::CGuiToolTip>> m_vpToolTips;
    // Declared before the chat host, which takes its address; members are destroyed in reverse
    // order, so the data outlives the host. The same holds for the host and m_menuState towards
    // the chats.
    Thalk::DataInfoManager m_data;
    std::unique_ptr<Thalk::CGameCenterChatHost> m_chatHost;
    Thalk::CGuiChatMenuState m_menuState;
    std::unique_ptr<Thalk::CGuiChat> m_pMenuChat;
    std::unique_ptr<Thalk::CGuiChat> m_pMatchChat;
    std::unique_ptr<Thalk::CGuiHistoryBox> m_pHistory;
    bool m_bReady = false;
};

void BM_ManagersFrame(benchmark::State& state)
{
    CManagersScene scene;
    if (!scene.IsReady())
    {
        state.SkipWithError("no GUI");
        return;
    }
    double dCegui = 0.0;
    for (auto _ : state)
    {
        scene.OwnFrame();
        // CEGUI's frame still has to run in each iteration to take up what OwnFrame changed, but
        // with the clock stopped it stays out of the reported time.
        state.PauseTiming();
        dCegui += scene.CeguiFrame();
        state.ResumeTiming();
    }
    // kAvgIterations divides the sum by the iterations: 0.5 s over 1000 iterations shows as 500.
    state.counters["cegui_us"] = benchmark::Counter(dCegui * 1e6, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ManagersFrame)->Unit(benchmark::kMicrosecond);

// Lines received in one frame into the full start-menu chat, then that frame.
void LinesIntoAFullMenuChat(benchmark::State& state, int iLines)
{
    CManagersScene scene;
    if (!scene.IsReady())
    {
        state.SkipWithError("no GUI");
        return;
    }
    // Counts on across iterations, so no two added lines have the same number: with 2000 lines,
    // the second iteration starts at 2000.
    int i = 0;
    double dCegui = 0.0;
    for (auto _ : state)
    {
        for (int iLine = 0; iLine < iLines; ++iLine)
            scene.AddMenuLine(i++);
        scene.OwnFrame();
        // The clock is not paused here, so the reported time includes CEGUI's frame, and cegui_us
        // is a part of it, not an addition to it.
        dCegui += scene.CeguiFrame();
    }
    state.counters["cegui_us"] = benchmark::Counter(dCegui * 1e6, benchmark::Counter::kAvgIterations);
}

void BM_LineIntoAFullMenuChat(benchmark::State& state)
{
    LinesIntoAFullMenuChat(state, 1);
}
BENCHMARK(BM_LineIntoAFullMenuChat)->Unit(benchmark::kMicrosecond);

void BM_FloodIntoAFullMenuChat(benchmark::State& state)
{
    // Ten times the 200 lines of the set-up, all added before a single update.
    LinesIntoAFullMenuChat(state, 2000);
}
// The time is reported in milliseconds, while the cegui_us counter stays in microseconds.
BENCHMARK(BM_FloodIntoAFullMenuChat)->Unit(benchmark::kMillisecond);
} // namespace
