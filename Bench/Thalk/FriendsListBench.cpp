// The friends screen on CEGUI's null renderer: both lists filled from the
// cache, as the screen does when it opens, and one frame of the GUI, where
// CEGUI lays out and draws what changed; both emptied, as the screen does
// when it closes, and the frame's clean-up of their windows; for 200 + 200,
// 2,000 + 2,000 and 100,000 + 100,000 relationships. Then the fill and sort
// of the friends' limit, one sort alone and CEGUI's share of 200 rows.
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Sdk/File/System.h"
#include "Sdk/GUI/GuiRendererNull.h"
#include "Sdk/Input/InputDevice.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Actors/Gui/ActorGui.h"
#include "Thalk/Gui/DialBoxManager.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/GuiManager.h"
#include "Thalk/Gui/GuiRightClickManager.h"
#include "Thalk/Gui/GuiSystem.h"
#include "Thalk/Gui/ScreenGuiGameHost.h"
#include "Thalk/Gui/StateGuiEventsReceiver.h"

#include <CEGUI/CEGUI.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <unistd.h>

namespace
{
// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, not an error.
std::string ReadFile(const std::string& strPath)
{
    std::ifstream in(strPath, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The start menu's state over a real GUI, working in a private copy of the GUI's data. The
// constructor sets the ready flag as its last step, so a caller must ask IsReady() before it uses
// the lists. The friends' cache and the current GUI system are shared by the whole process, so two
// scenes must not live at once.
class CFriendsScene
{
public:
    CFriendsScene()
    {
        // The process id keeps runs side by side out of each other's folder, and a folder left
        // under the same id is removed before the copy.
        m_folder = std::filesystem::temp_directory_path() / ("skarvel-friends-bench-" + std::to_string(getpid()));
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder / "Data");
        std::filesystem::copy(std::string(SKARVEL_PROJECT_DIR) + "/Data/Gui", m_folder / "Data/Gui",
                              std::filesystem::copy_options::recursive);
        m_fileSystem.Init();
        // From here relative paths such as the layout's are meant for the copy; only the config's
        // text is still read from the project's folder.
        m_fileSystem.GetConfig()->SetCurrentDirectory(m_folder.string());
        m_fileSystem.GetConfig()->SetDataDirectory("Data");
        m_pConfig.reset(Sdk::CDataTreeFile::GetInstance().LoadFromString(
            &m_fileSystem, ReadFile(std::string(SKARVEL_PROJECT_DIR) + "/Data/Config.xml"), false, false));
        // The null test comes first because the next operand reads the config's "Gui" child. An
        // early return still leaves a constructed scene, so the destructor runs and removes the
        // folder.
        if (m_pConfig == nullptr ||
            !m_gui.Init(std::make_unique<Sdk::CGuiRendererNull>(1024.0f, 768.0f), m_pConfig->GetChild("Gui"),
                        &m_fileSystem, this, &m_mouse, nullptr, Sdk::CPath((m_folder / "CEGUI.log").string())))
            return;
        m_pHost = std::make_unique<::Test::CScreenGuiGameHost>(&m_gui, 1024, 768);
        Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = m_gui.GetGuiSystem();
        if (m_gui.LoadLayout("Gui/Layouts/MainMenu/friends.layout", false) == nullptr)
            return;
        Fill(Thalk::FriendsInfo::MAX_FRIENDS, 0);
        m_bReady = true;
    }
    // The cache holds that many friends and ignored users.
    static void Fill(std::uint32_t uiFriends, std::uint32_t uiIgnored)
    {
        // Emptied first, so a call replaces the records of the one before.
        Thalk::FriendsInfo& kFriends = *Thalk::DataInfoManager::GetInstance()->GetFriendsInfo();
        kFriends.Clear();
        // Ids start at 1 and friends come first: Fill(200, 200) makes friends of 1 to 200 and
        // ignored users of 201 to 400.
        for (std::uint32_t i = 1; i <= uiFriends + uiIgnored; ++i)
        {
            Thalk::GC::FriendsManagement::RelationshipData kData;
            kData.mutable_userstatus()->set_id(i);
            // Names that sort apart from the ids.
            kData.mutable_userstatus()->set_name("user" + std::to_string((i * 7919) % 1000003));
            kData.mutable_userstatus()->set_mainstatus(i % 2 ? "Online" : "Playing");
            kData.mutable_herobasicinfo()->set_id(i);
            kData.mutable_herobasicinfo()->set_heroname("hero" + std::to_string(i));
            kData.mutable_herobasicinfo()->set_heroclass(static_cast<Thalk::GC::Hero::HeroClass>(1 + i % 3));
            if (i <= uiFriends)
                kFriends.AddFriend(i, kData);
            else
                kFriends.AddIgnored(i, kData);
        }
    }
    // The lists are emptied while CEGUI still runs, since their rows are its windows. The GUI is
    // released next, then the shared pointer to its system is unset, and the folder goes last.
    ~CFriendsScene()
    {
        m_state.ClearFriendsList();
        m_state.ClearIgnoredList();
        Thalk::DataInfoManager::GetInstance()->GetFriendsInfo()->Clear();
        Thalk::CGuiRightClickManager::DeleteInstance();
        Thalk::MarrakDialBoxManager::DeleteInstance();
        m_gui.Release();
        Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = nullptr;
        std::filesystem::remove_all(m_folder);
    }
    bool IsReady() const { return m_bReady; }
    Thalk::CStateGuiStart& State() { return m_state; }
    // One frame of the GUI: CEGUI's update, layout and drawing.
    void Frame()
    {
        m_gui.Update(16);
        m_gui.Render();
    }
    // A window that is missing or is no item list counts as 0 rows, because the cast then gives
    // null.
    std::size_t Rows(const char* szList = Thalk::CStateGuiStart::FRIENDS_LIST) const
    {
        const auto* pList = dynamic_cast<const CEGUI::ItemListBase*>(GuiData::GetWindow(szList));
        return pList != nullptr ? pList->getItemCount() : 0;
    }

private:
    std::filesystem::path m_folder;
    Sdk::CFileSystem m_fileSystem;
    std::unique_ptr<Sdk::CDataTree> m_pConfig;
    Sdk::CInputDeviceMouse m_mouse;
    // Declared after the file system, config and mouse it was given at Init, and before the host
    // that points to it, so members are destroyed in an order that keeps those pointers valid.
    Thalk::CGuiManager m_gui;
    std::unique_ptr<::Test::CScreenGuiGameHost> m_pHost;
    Thalk::CStateGuiStart m_state;
    bool m_bReady = false;
};

// The screen's two lists with range(0) friends and as many ignored users in
// the cache: opened (both filled, then the frame that lays them out and
// draws them) and closed (both emptied, then the frame's clean-up of the
// windows destroyed); each timed alone.
template <bool Open> void BothLists(benchmark::State& state)
{
    CFriendsScene scene;
    if (!scene.IsReady())
    {
        state.SkipWithError("the GUI did not start");
        return;
    }
    const auto uiEach = static_cast<std::uint32_t>(state.range(0));
    // Replaces the constructor's records with the run's own number for each list.
    CFriendsScene::Fill(uiEach, uiEach);
    // CEGUI does not draw a hidden window, so the frame would otherwise leave the ignored rows out
    // of the measure.
    if (CEGUI::Window* pIgnored = GuiData::GetWindow(Thalk::CStateGuiStart::IGNORED_LIST))
        pIgnored->setVisible(true);
    const auto fill = [&scene]()
    {
        scene.State().FillFriendsList();
        scene.State().FillIgnoredList();
        scene.Frame();
    };
    const auto empty = [&scene]()
    {
        // As the screen: the list made last goes first.
        scene.State().ClearIgnoredList();
        scene.State().ClearFriendsList();
        // Destroying a CEGUI window only puts it in the dead pool; this call frees the memory.
        // Without it the closing time would miss that work and the pool would grow with each pass.
        CEGUI::WindowManager::getSingleton().cleanDeadPool();
    };
    for (auto _ : state)
    {
        // The half that is not measured runs with the clock stopped and puts the lists back, so
        // each pass starts from the same state.
        if (Open)
        {
            state.PauseTiming();
            empty();
            state.ResumeTiming();
            fill();
        }
        else
        {
            state.PauseTiming();
            fill();
            state.ResumeTiming();
            empty();
        }
    }
    // The closing run ends with empty lists; they are filled once more so that the row count below
    // shows what was closed.
    if (!Open)
        fill();
    state.counters["rows"] = static_cast<double>(scene.Rows() + scene.Rows(Thalk::CStateGuiStart::IGNORED_LIST));
    state.counters["records"] = static_cast<double>(2 * uiEach);
    scene.State().ClearIgnoredList();
    CFriendsScene::Fill(Thalk::FriendsInfo::MAX_FRIENDS, 0);
}
void BM_OpenBothLists(benchmark::State& state)
{
    BothLists<true>(state);
}
void BM_CloseBothLists(benchmark::State& state)
{
    BothLists<false>(state);
}
// The argument is the size of each list, so 200 means 400 records.
BENCHMARK(BM_OpenBothLists)->Arg(200)->Arg(2000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CloseBothLists)->Arg(200)->Arg(2000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_FillAndSortFriends(benchmark::State& state)
{
    CFriendsScene scene;
    if (!scene.IsReady())
    {
        state.SkipWithError("the GUI did not start");
        return;
    }
    for (auto _ : state)
    {
        // The clearing of the last pass's rows is timed too; the first pass finds none. No GUI
        // frame is run, so drawing is left out.
        scene.State().ClearFriendsList();
        // The frame's own clean-up of the windows destroyed.
        CEGUI::WindowManager::getSingleton().cleanDeadPool();
        scene.State().FillFriendsList();
        scene.State().SortRelationshipList(0, true);
    }
    state.counters["rows"] = static_cast<double>(scene.Rows());
}
BENCHMARK(BM_FillAndSortFriends)->Unit(benchmark::kMillisecond);

void BM_SortFriends(benchmark::State& state)
{
    CFriendsScene scene;
    if (!scene.IsReady())
    {
        state.SkipWithError("the GUI did not start");
        return;
    }
    scene.State().FillFriendsList();
    bool bAscending = false;
    for (auto _ : state)
    {
        scene.State().SortRelationshipList(3, bAscending);
        // The direction turns each time, otherwise every sort after the first would get a list
        // already in the order asked for.
        bAscending = !bAscending;
    }
    state.counters["rows"] = static_cast<double>(scene.Rows());
}
BENCHMARK(BM_SortFriends)->Unit(benchmark::kMillisecond);

// CEGUI's share: the same 200 row trees (row, button, four cells, cross)
// made, listed, sorted by a plain name order and destroyed, with nothing of ours.
bool ByName(const CEGUI::ItemEntry* pA, const CEGUI::ItemEntry* pB)
{
    // Compares as text, not as numbers: "row109011" comes before "row28012".
    return pA->getName() < pB->getName();
}

void BM_CeguiRowsAlone(benchmark::State& state)
{
    CFriendsScene scene;
    auto* pList = dynamic_cast<CEGUI::ItemListBase*>(GuiData::GetWindow(Thalk::CStateGuiStart::FRIENDS_LIST));
    if (!scene.IsReady() || pList == nullptr)
    {
        state.SkipWithError("the GUI did not start");
        return;
    }
    CEGUI::WindowManager& windows = CEGUI::WindowManager::getSingleton();
    for (auto _ : state)
    {
        // Rows of the pass before are taken out and destroyed inside the timed part. The last
        // pass's rows stay, which is why the count at the end is not 0.
        while (pList->getItemCount() > 0)
        {
            CEGUI::ItemEntry* pRow = pList->getItemFromIndex(0);
            pList->removeItem(pRow);
            windows.destroyWindow(pRow);
        }
        windows.cleanDeadPool();
        pList->setSortEnabled(true);
        // Seven windows a row make 1,400 windows a pass.
        for (int i = 0; i < 200; ++i)
        {
            // The scrambled number fills the upper digits and i the lower three, so names are
            // unique yet out of order: 1 gives "row919001", 2 gives "row838002".
            const CEGUI::String strRow = "row" + CEGUI::PropertyHelper<int>::toString((i * 7919) % 1000 * 1000 + i);
            auto* pRow = static_cast<CEGUI::ItemEntry*>(windows.createWindow("ThalkLook/SmallListboxItem", strRow));
            pRow->setHeight(CEGUI::UDim(0.0f, 16.0f));
            CEGUI::Window* pButton = windows.createWindow("ThalkLook/ListButton", strRow + "But");
            for (const char* szCell : {"UserName", "HeroName", "Char", "Status"})
            {
                CEGUI::Window* pCell = windows.createWindow("ThalkLook/StaticText", strRow + szCell);
                pCell->setProperty("Font", "Qlassik_TB-7");
                pCell->setText(strRow);
                pButton->addChild(pCell);
            }
            pButton->addChild(windows.createWindow("ThalkLook/CrossDeleteButton", strRow + "Cross"));
            pRow->addChild(pButton);
            pList->addItem(pRow);
        }
        pList->setSortCallback(&ByName);
        pList->setSortMode(CEGUI::ItemListBase::UserSort);
        // Sorts at once and lays the list out, as no frame runs here to do it later.
        pList->sortList(true);
    }
    state.counters["rows"] = static_cast<double>(pList->getItemCount());
}
BENCHMARK(BM_CeguiRowsAlone)->Unit(benchmark::kMillisecond);
} // namespace
