#include "StartMenuFixture.h"

#include "FriendsManagementDialect.pb.h"
#include "Sdk/GUI/GuiText.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Actors/GameCenter/GameCenterEvents.h"
#include "Thalk/Game/Actors/Gui/Social/SocialRows.h"
#include "Thalk/Gui/GuiRightClickManager.h"

#include <CEGUI/CEGUI.h>

namespace
{
using StartMenuTest::CStartMenuTest;
using Thalk::CStateGuiStart;
namespace FM = Thalk::GC::FriendsManagement;
namespace Rows = Thalk::SocialRows;

FM::RelationshipData Relation(std::uint32_t uiId, const std::string& strName, const char* szStatus,
                              const char* szHero = nullptr, int iClass = 0)
{
    FM::RelationshipData kData;
    kData.mutable_userstatus()->set_id(uiId);
    kData.mutable_userstatus()->set_name(strName);
    kData.mutable_userstatus()->set_mainstatus(szStatus);
    if (szHero != nullptr)
    {
        kData.mutable_herobasicinfo()->set_id(uiId * 10);
        kData.mutable_herobasicinfo()->set_heroname(szHero);
        // Only a known class can come off the wire: an unknown one stays unset.
        if (Thalk::GC::Hero::HeroClass_IsValid(iClass))
            kData.mutable_herobasicinfo()->set_heroclass(static_cast<Thalk::GC::Hero::HeroClass>(iClass));
    }
    return kData;
}

// The start menus on the friends screen over a cache the test fills.
class FriendsScreen : public CStartMenuTest
{
protected:
    void TearDown() override
    {
        // The screen left as a player leaves it, its rows freed before the
        // rest of the GUI (CEGUI frees a window after a look through every
        // window made before it).
        if (m_pState != nullptr && m_pState->GetCurrentScreen() == CStateGuiStart::FRIEND)
        {
            m_pState->CloseFriends();
            CEGUI::WindowManager::getSingleton().cleanDeadPool();
        }
        Friends().Clear();
        CStartMenuTest::TearDown();
        Thalk::CGuiRightClickManager::DeleteInstance();
    }
    static Thalk::FriendsInfo& Friends() { return *Thalk::DataInfoManager::GetInstance()->GetFriendsInfo(); }
    void Open()
    {
        Start();
        ASSERT_TRUE(m_pState->GotoFriends());
        ASSERT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::FRIEND);
    }
    CEGUI::ItemListbox* List(const char* szList) const { return dynamic_cast<CEGUI::ItemListbox*>(Cegui(szList)); }
    // The rows' window names, in list order.
    std::vector<std::string> RowNames(const char* szList) const
    {
        std::vector<std::string> vNames;
        if (CEGUI::ItemListbox* pList = List(szList))
            for (std::size_t i = 0; i < pList->getItemCount(); ++i)
                vNames.push_back(pList->getItemFromIndex(i)->getName().c_str());
        return vNames;
    }
    CEGUI::Window* Cell(const char* szList, std::uint32_t uiUser, unsigned uiCell) const
    {
        CEGUI::ItemListbox* pList = List(szList);
        for (std::size_t i = 0; pList != nullptr && i < pList->getItemCount(); ++i)
        {
            CEGUI::ItemEntry* pRow = pList->getItemFromIndex(i);
            if (pRow->getID() == uiUser && pRow->isChild(CStateGuiStart::CELL_ROW_BUTTON))
                return pRow->getChild(CStateGuiStart::CELL_ROW_BUTTON)->getChild(uiCell);
        }
        return nullptr;
    }
    std::string CellText(const char* szList, std::uint32_t uiUser, unsigned uiCell) const
    {
        CEGUI::Window* pCell = Cell(szList, uiUser, uiCell);
        return pCell ? pCell->getText().c_str() : "<no cell>";
    }
    void Fire(CEGUI::Window* pWindow)
    {
        ASSERT_NE(pWindow, nullptr);
        CEGUI::WindowEventArgs args(pWindow);
        pWindow->fireEvent(CEGUI::PushButton::EventClicked, args);
    }
    void Fire(const std::string& strWindow)
    {
        ASSERT_NE(Cegui(strWindow), nullptr) << strWindow;
        Fire(Cegui(strWindow));
    }
    void AddTyped(const std::string& strName)
    {
        Cegui(CStateGuiStart::ADD_USER_BOX)->setText(strName);
        Fire("friends/Add");
    }
    void AnswerUpdate(int iRelationship, const FM::RelationshipData& kData)
    {
        Thalk::GC::EventUpdateRelationship kEvent;
        kEvent.GetData().set_relationship(static_cast<FM::Relationship>(iRelationship));
        *kEvent.GetData().mutable_relationship_data() = kData;
        // The cache takes the answer before the menus see it.
        Friends().OnUpdateRelationship(kEvent);
        Deliver(kEvent);
    }
};

// The rows sort by their shown texts, letters without case, byte by byte.
TEST(RelationshipRowOrder, ComparesShownTextsWithoutCaseByteByByte)
{
    struct SCase
    {
        const char* szA;
        const char* szB;
        bool bBefore;
    };
    const SCase CASES[] = {
        {"alice", "Bob", true}, {"Bob", "alice", false},  {"ALICE", "alice", false}, {"alice", "ALICE", false},
        {"---", "abc", true},   {"9lives", "a", true},    {"ab", "abc", true},       {"", "a", true},
        {"_x", "ax", true},     {"\xC3\xA9", "z", false}, {"Z", "_", false},
    };
    for (const SCase& kCase : CASES)
        EXPECT_EQ(Rows::IsBeforeIgnoringCase(kCase.szA, kCase.szB), kCase.bBefore) << kCase.szA << " / " << kCase.szB;
}

// A relationship list's pages: the friends' limit a page, the last one
// shorter, a page past the end read as the last.
TEST(RelationshipPages, PagesOfTheFriendsLimit)
{
    struct SCase
    {
        std::size_t uiPage;
        std::size_t uiRecords;
        std::size_t uiPages;
        std::size_t uiShown;
        std::size_t uiBegin;
        std::size_t uiEnd;
    };
    const SCase CASES[] = {
        {0, 0, 1, 0, 0, 0},
        {3, 0, 1, 0, 0, 0},
        {0, 200, 1, 0, 0, 200},
        {1, 200, 1, 0, 0, 200},
        {1, 201, 2, 1, 200, 201},
        {0, 4000, 20, 0, 0, 200},
        {19, 4000, 20, 19, 3800, 4000},
        {7, 450, 3, 2, 400, 450},
        {499, 100000, 500, 499, 99800, 100000},
    };
    for (const SCase& k : CASES)
    {
        EXPECT_EQ(Rows::GetRelationshipPageCount(k.uiRecords), k.uiPages) << k.uiRecords;
        const Rows::SPageSlice kSlice = Rows::GetRelationshipPageSlice(k.uiPage, k.uiRecords);
        EXPECT_EQ(kSlice.m_uiPage, k.uiShown) << k.uiPage << " of " << k.uiRecords;
        EXPECT_EQ(kSlice.m_uiBegin, k.uiBegin) << k.uiPage << " of " << k.uiRecords;
        EXPECT_EQ(kSlice.m_uiEnd, k.uiEnd) << k.uiPage << " of " << k.uiRecords;
    }
}

// Adding a user: an empty name, one already on the list shown, and the
// friends' limit, which holds for the ignored tab too.
TEST(RelationshipAddCheck, EmptyPresentAndTwoHundredFriends)
{
    Thalk::FriendsInfo kFriends;
    kFriends.AddFriend(1, Relation(1, "alice", "Online"));
    kFriends.AddIgnored(2, Relation(2, "mallory", "Offline"));
    using E = Rows::EAddCheck;
    EXPECT_EQ(Rows::CheckAddUser(kFriends, "", true), E::EMPTY_NAME);
    EXPECT_EQ(Rows::CheckAddUser(kFriends, "alice", true), E::ALREADY_LISTED);
    EXPECT_EQ(Rows::CheckAddUser(kFriends, "Alice", true), E::SEND);
    EXPECT_EQ(Rows::CheckAddUser(kFriends, "alice", false), E::SEND);
    EXPECT_EQ(Rows::CheckAddUser(kFriends, "mallory", false), E::ALREADY_LISTED);
    for (std::uint32_t i = 100; kFriends.GetFriends().size() < 200; ++i)
        kFriends.AddFriend(i, Relation(i, "f" + std::to_string(i), "Online"));
    EXPECT_EQ(Rows::CheckAddUser(kFriends, "bob", true), E::LIMIT_REACHED);
    EXPECT_EQ(Rows::CheckAddUser(kFriends, "bob", false), E::LIMIT_REACHED);
    EXPECT_EQ(Rows::CheckAddUser(kFriends, "alice", true), E::ALREADY_LISTED);
}

// Both lists come from the cache in user id order, rows named by list and
// id, cells as the records give them, the count line of the tab shown.
TEST_F(FriendsScreen, OpensWithBothListsFromTheCache)
{
    Friends().AddFriend(7, Relation(7, "bob", "playing", "Grim", 3));
    Friends().AddFriend(3, Relation(3, "alice", "Online"));
    Friends().AddIgnored(9, Relation(9, "mallory", "Offline", "Shade", 2));
    Open();
    EXPECT_EQ(RowNames(CStateGuiStart::FRIENDS_LIST),
              (std::vector<std::string>{"friends_friends_3", "friends_friends_7"}));
    EXPECT_EQ(RowNames(CStateGuiStart::IGNORED_LIST), std::vector<std::string>{"friends_ignored_9"});
    EXPECT_EQ(CellText(CStateGuiStart::FRIENDS_LIST, 3, CStateGuiStart::CELL_HERO_NAME), "---");
    EXPECT_EQ(CellText(CStateGuiStart::FRIENDS_LIST, 3, CStateGuiStart::CELL_CLASS), "---");
    EXPECT_EQ(CellText(CStateGuiStart::FRIENDS_LIST, 7, CStateGuiStart::CELL_HERO_NAME), "Grim");
    EXPECT_EQ(CellText(CStateGuiStart::FRIENDS_LIST, 7, CStateGuiStart::CELL_CLASS), "Executioner");
    EXPECT_EQ(CellText(CStateGuiStart::FRIENDS_LIST, 7, CStateGuiStart::CELL_STATUS), "INGAME");
    EXPECT_EQ(Cell(CStateGuiStart::FRIENDS_LIST, 7, CStateGuiStart::CELL_STATUS)->getProperty("TextColours"),
              "tl:FFBC4C00 tr:FFBC4C00 bl:FFBC4C00 br:FFBC4C00");
    EXPECT_EQ(CellText(CStateGuiStart::IGNORED_LIST, 9, CStateGuiStart::CELL_CLASS), "Thief");
    EXPECT_EQ(List(CStateGuiStart::FRIENDS_LIST)->getItemFromIndex(0)->getType(), "ThalkLook/SmallListboxItem");
    EXPECT_EQ(List(CStateGuiStart::FRIENDS_LIST)->getItemFromIndex(1)->getType(), "ThalkLook/SmallListboxItemRed10");
    EXPECT_TRUE(IsShown(CStateGuiStart::FRIENDS_LIST));
    EXPECT_FALSE(IsShown(CStateGuiStart::IGNORED_LIST));
    EXPECT_EQ(TextOf("friends/Window/Count"), "NUMBEROFFRIEND");
    Fire(CStateGuiStart::IGNORED_TAB);
    EXPECT_TRUE(IsShown(CStateGuiStart::IGNORED_LIST));
    EXPECT_EQ(TextOf("friends/Window/Count"), "NUMBEROFBARFRIEND");
    // A second visit never shows a row twice.
    ASSERT_TRUE(m_pState->GotoFriends());
    EXPECT_EQ(RowNames(CStateGuiStart::FRIENDS_LIST).size(), 2u);
}

// Filling a list lays it out once, not once per row: CEGUI tells each
// layout of its rows by a contents-changed event.
TEST_F(FriendsScreen, AFillLaysTheListOutOnce)
{
    for (std::uint32_t i = 1; i <= 200; ++i)
    {
        Friends().AddFriend(i, Relation(i, "f" + std::to_string(i), "Online", "Hero", 1));
        Friends().AddIgnored(1000 + i, Relation(1000 + i, "i" + std::to_string(i), "Offline"));
    }
    Open();
    EXPECT_EQ(RowNames(CStateGuiStart::FRIENDS_LIST).size(), 200u);
    EXPECT_EQ(RowNames(CStateGuiStart::IGNORED_LIST).size(), 200u);
    for (const char* szList : {CStateGuiStart::FRIENDS_LIST, CStateGuiStart::IGNORED_LIST})
    {
        int iLayouts = 0;
        CEGUI::Event::Connection kCounter = List(szList)->subscribeEvent(CEGUI::ItemListBase::EventListContentsChanged,
                                                                         CEGUI::Event::Subscriber(
                                                                             [&iLayouts](const CEGUI::EventArgs&)
                                                                             {
                                                                                 ++iLayouts;
                                                                                 return true;
                                                                             }));
        if (std::string(szList) == CStateGuiStart::FRIENDS_LIST)
        {
            m_pState->ClearFriendsList();
            m_pState->FillFriendsList();
        }
        else
        {
            m_pState->ClearIgnoredList();
            m_pState->FillIgnoredList();
        }
        kCounter->disconnect();
        // One for the emptying, one for the filling.
        EXPECT_LE(iLayouts, 2) << szList;
        EXPECT_EQ(RowNames(szList).size(), 200u) << szList;
    }
    // The rows alternate their looks as before.
    EXPECT_EQ(List(CStateGuiStart::FRIENDS_LIST)->getItemFromIndex(198)->getType(), "ThalkLook/SmallListboxItem");
    EXPECT_EQ(List(CStateGuiStart::FRIENDS_LIST)->getItemFromIndex(199)->getType(), "ThalkLook/SmallListboxItemRed10");
    // At the friends' limit the list shows whole: no pages.
    EXPECT_FALSE(IsShown(CStateGuiStart::FRIENDS_PAGE));
}

// A list longer than the friends' limit makes the rows of one page: the
// pager turns the pages, a sort button orders all the records and shows
// their first page, the answers keep the page full, and the right-click
// items stay those of the rows shown.
TEST_F(FriendsScreen, ALongListShowsPageByPage)
{
    // Names that sort against the ids: the last id first.
    for (std::uint32_t i = 1; i <= 450; ++i)
        Friends().AddFriend(i, Relation(i, "u" + std::to_string(10000 - i), "Online", "Hero", 1));
    Friends().AddIgnored(9000, Relation(9000, "mallory", "Offline"));
    Open();
    const auto firstAndLast = [this]()
    {
        const CEGUI::ItemListbox* pList = List(CStateGuiStart::FRIENDS_LIST);
        return std::make_pair(pList->getItemFromIndex(0)->getID(),
                              pList->getItemFromIndex(pList->getItemCount() - 1)->getID());
    };
    const Thalk::CGuiRightClickManager* pMenu = Thalk::CGuiRightClickManager::GetExistingInstance();
    ASSERT_NE(pMenu, nullptr);
    EXPECT_EQ(RowNames(CStateGuiStart::FRIENDS_LIST).size(), 200u);
    EXPECT_EQ(firstAndLast(), std::make_pair(1u, 200u));
    EXPECT_TRUE(IsShown(CStateGuiStart::FRIENDS_PAGE));
    EXPECT_EQ(TextOf(CStateGuiStart::FRIENDS_PAGE), "1 / 3");
    EXPECT_TRUE(Cegui(CStateGuiStart::FRIENDS_PAGE_BACK)->isDisabled());
    EXPECT_EQ(TextOf("friends/Window/Count"), "NUMBEROFFRIEND");
    const std::size_t uiMenuItems = pMenu->GetItemCount();
    Fire(CStateGuiStart::FRIENDS_PAGE_ON);
    EXPECT_EQ(firstAndLast(), std::make_pair(201u, 400u));
    EXPECT_EQ(TextOf(CStateGuiStart::FRIENDS_PAGE), "2 / 3");
    EXPECT_EQ(pMenu->GetItemCount(), uiMenuItems);
    Fire(CStateGuiStart::FRIENDS_PAGE_ON);
    EXPECT_EQ(RowNames(CStateGuiStart::FRIENDS_LIST).size(), 50u);
    EXPECT_EQ(TextOf(CStateGuiStart::FRIENDS_PAGE), "3 / 3");
    EXPECT_TRUE(Cegui(CStateGuiStart::FRIENDS_PAGE_ON)->isDisabled());
    EXPECT_LT(pMenu->GetItemCount(), uiMenuItems);
    // The ignored users fit one page: no pager on their tab.
    Fire(CStateGuiStart::IGNORED_TAB);
    EXPECT_FALSE(IsShown(CStateGuiStart::FRIENDS_PAGE));
    Fire(CStateGuiStart::FRIENDS_TAB);
    EXPECT_EQ(TextOf(CStateGuiStart::FRIENDS_PAGE), "3 / 3");
    Fire(CStateGuiStart::FRIENDS_PAGE_BACK);
    EXPECT_EQ(firstAndLast(), std::make_pair(201u, 400u));
    // By user name over all 450: the last ids first, from the first page.
    Fire("friends/Window/header/UserUp");
    EXPECT_EQ(TextOf(CStateGuiStart::FRIENDS_PAGE), "1 / 3");
    EXPECT_EQ(firstAndLast(), std::make_pair(450u, 251u));
    Fire(CStateGuiStart::FRIENDS_PAGE_ON);
    EXPECT_EQ(firstAndLast(), std::make_pair(250u, 51u));
    // A friend gone: the page stays full, one page fewer records.
    Fire(CStateGuiStart::FRIENDS_PAGE_BACK);
    AnswerUpdate(FM::NONE, Relation(300, "u9700", "Online"));
    EXPECT_EQ(RowNames(CStateGuiStart::FRIENDS_LIST).size(), 200u);
    EXPECT_EQ(firstAndLast(), std::make_pair(450u, 250u));
    // A friend added goes to its place under the rule.
    AnswerUpdate(FM::FRIENDSHIP, Relation(5000, "a", "Online"));
    EXPECT_EQ(firstAndLast().first, 5000u);
    EXPECT_EQ(RowNames(CStateGuiStart::FRIENDS_LIST).size(), 200u);
    // The right button on a row of a turned page opens the menu on its user.
    HideOkBox();
    Fire(CStateGuiStart::FRIENDS_PAGE_ON);
    GameFrames(20);
    ClickWindow(Cell(CStateGuiStart::FRIENDS_LIST, 249, CStateGuiStart::CELL_USER_NAME), 1, 1);
    ASSERT_TRUE(IsShown("RightClickLayout"));
    EXPECT_EQ(Thalk::CRightClickContext::GetInstance().m_uiUserId, 249u);
}

// A page turned keeps the rows it has and shows its records on them: after
// a short last page, a sort whose first page puts a kept row's first user
// far down makes the rows missing beside the kept ones, every record once.
TEST_F(FriendsScreen, TurnedPagesShowTheirRecordsOnTheRowsKept)
{
    for (std::uint32_t i = 1; i <= 250; ++i)
        Friends().AddFriend(i, Relation(i, "u" + std::to_string(1000 + i), i % 2 ? "Online" : "Offline", "Hero", 1));
    Open();
    CEGUI::ItemListbox* pList = List(CStateGuiStart::FRIENDS_LIST);
    const auto ids = [pList]()
    {
        std::vector<std::uint32_t> vIds;
        for (std::size_t i = 0; i < pList->getItemCount(); ++i)
            vIds.push_back(pList->getItemFromIndex(i)->getID());
        return vIds;
    };
    const CEGUI::ItemEntry* pFirstRow = pList->getItemFromIndex(0);
    Fire(CStateGuiStart::FRIENDS_PAGE_ON);
    ASSERT_EQ(ids().size(), 50u);
    EXPECT_EQ(ids().front(), 201u);
    EXPECT_EQ(pList->getItemFromIndex(0), pFirstRow);
    EXPECT_EQ(CellText(CStateGuiStart::FRIENDS_LIST, 201, CStateGuiStart::CELL_USER_NAME), "u1201");
    // The offline users (even ids) first: user 30 comes at row 15, user 51
    // (a kept row's name is that of user 50) after the 125 offline ones.
    Fire("friends/Window/header/StatusUp");
    std::vector<std::uint32_t> vExpected;
    for (std::uint32_t i = 2; i <= 250; i += 2)
        vExpected.push_back(i);
    for (std::uint32_t i = 1; vExpected.size() < 200; i += 2)
        vExpected.push_back(i);
    EXPECT_EQ(ids(), vExpected);
    EXPECT_EQ(CellText(CStateGuiStart::FRIENDS_LIST, 51, CStateGuiStart::CELL_USER_NAME), "u1051");
    EXPECT_EQ(CellText(CStateGuiStart::FRIENDS_LIST, 30, CStateGuiStart::CELL_HERO_NAME), "Hero");
    // The cross of a kept row is the user's it shows now.
    const CEGUI::Window* pButton = pList->getItemFromIndex(0)->getChild(CStateGuiStart::CELL_ROW_BUTTON);
    EXPECT_TRUE(pButton->isChild(2u));
    EXPECT_FALSE(pButton->isChild(201u));
}

// The screen left, its rows are out of the lists at once and destroyed a few
// a frame, the screen after it drawn meanwhile.
TEST_F(FriendsScreen, TheRowsOfAScreenLeftGoAFewAFrame)
{
    for (std::uint32_t i = 1; i <= 200; ++i)
        Friends().AddFriend(i, Relation(i, "u" + std::to_string(i), "Online"));
    Friends().AddIgnored(9000, Relation(9000, "mallory", "Offline"));
    Open();
    const CEGUI::ItemListbox* pList = List(CStateGuiStart::FRIENDS_LIST);
    const CEGUI::Window* pFirst = pList->getItemFromIndex(0);
    const CEGUI::Window* pLast = pList->getItemFromIndex(199);
    const CEGUI::WindowManager& kWindows = CEGUI::WindowManager::getSingleton();
    m_pState->CloseFriends();
    ASSERT_TRUE(kWindows.isAlive(pFirst));
    EXPECT_EQ(pFirst->getParent(), nullptr);
    GameFrame();
    // The oldest first.
    EXPECT_FALSE(kWindows.isAlive(pFirst));
    EXPECT_TRUE(kWindows.isAlive(pLast));
    GameFrames(10);
    EXPECT_FALSE(kWindows.isAlive(pLast));
}

// Each sort button orders the list shown by its column and direction; the
// other list keeps its order.
TEST_F(FriendsScreen, SortButtonsOrderTheListShown)
{
    Friends().AddFriend(1, Relation(1, "carol", "Offline", "Zed", 1));
    Friends().AddFriend(2, Relation(2, "Alice", "Online", "mia", 2));
    Friends().AddFriend(3, Relation(3, "bob", "Playing"));
    Friends().AddIgnored(4, Relation(4, "zoe", "Online"));
    Friends().AddIgnored(5, Relation(5, "adam", "Online"));
    Open();
    struct SCase
    {
        const char* szButton;
        std::vector<std::string> vOrder;
    };
    const SCase CASES[] = {
        {"friends/Window/header/UserUp", {"friends_friends_2", "friends_friends_3", "friends_friends_1"}},
        {"friends/Window/header/UserDown", {"friends_friends_1", "friends_friends_3", "friends_friends_2"}},
        {"friends/Window/header/PersoUp", {"friends_friends_3", "friends_friends_2", "friends_friends_1"}},
        {"friends/Window/header/PersoDown", {"friends_friends_1", "friends_friends_2", "friends_friends_3"}},
        {"friends/Window/header/GuildUp", {"friends_friends_3", "friends_friends_2", "friends_friends_1"}},
        {"friends/Window/header/StatusUp", {"friends_friends_3", "friends_friends_1", "friends_friends_2"}},
        {"friends/Window/header/StatusDown", {"friends_friends_2", "friends_friends_1", "friends_friends_3"}},
    };
    for (const SCase& kCase : CASES)
    {
        Fire(kCase.szButton);
        EXPECT_EQ(RowNames(CStateGuiStart::FRIENDS_LIST), kCase.vOrder) << kCase.szButton;
    }
    EXPECT_EQ(RowNames(CStateGuiStart::IGNORED_LIST),
              (std::vector<std::string>{"friends_ignored_4", "friends_ignored_5"}));
    // A row added later takes its place under the rule.
    AnswerUpdate(FM::FRIENDSHIP, Relation(6, "dave", "Offline"));
    EXPECT_EQ(
        RowNames(CStateGuiStart::FRIENDS_LIST),
        (std::vector<std::string>{"friends_friends_2", "friends_friends_1", "friends_friends_6", "friends_friends_3"}));
}

// The add box: an empty name asks for one, a listed name keeps the box, a
// new name goes to the server and empties the box; with 200 friends nothing
// is sent from either tab.
TEST_F(FriendsScreen, TheAddBoxChecksBeforeSending)
{
    Friends().AddFriend(1, Relation(1, "alice", "Online"));
    Open();
    AddTyped("  ");
    EXPECT_EQ(OkBox(), "ADD_RELATIONSHIP_TITLE | ADD_RELATIONSHIP_USERNAME_REQUIRED");
    HideOkBox();
    AddTyped("alice");
    EXPECT_EQ(OkBox(), "TITLE_ALREADY_FRIEND | TEXT_ALREADY_FRIEND");
    EXPECT_EQ(TextOf(CStateGuiStart::ADD_USER_BOX), "alice");
    HideOkBox();
    m_menuHost.m_vRequests.clear();
    AddTyped("bob");
    ASSERT_EQ(m_menuHost.Types(), std::vector<std::string>{"RequestUpdateRelationship"});
    auto kRequest = m_menuHost.Last<FM::RequestUpdateRelationship>();
    EXPECT_EQ(kRequest.relationship(), FM::FRIENDSHIP);
    EXPECT_EQ(kRequest.user_name(), "bob");
    EXPECT_FALSE(kRequest.has_user_id());
    EXPECT_EQ(TextOf(CStateGuiStart::ADD_USER_BOX), "");
    // Two-phase: no row before the answer.
    EXPECT_EQ(RowNames(CStateGuiStart::FRIENDS_LIST).size(), 1u);
    Fire(CStateGuiStart::IGNORED_TAB);
    AddTyped("alice");
    kRequest = m_menuHost.Last<FM::RequestUpdateRelationship>();
    EXPECT_EQ(kRequest.relationship(), FM::BLACKLIST);
    EXPECT_EQ(kRequest.user_name(), "alice");
    for (std::uint32_t i = 100; Friends().GetFriends().size() < 200; ++i)
        Friends().AddFriend(i, Relation(i, "f" + std::to_string(i), "Online"));
    m_menuHost.m_vRequests.clear();
    for (const char* szTab : {CStateGuiStart::IGNORED_TAB, CStateGuiStart::FRIENDS_TAB})
    {
        if (std::string(szTab) == CStateGuiStart::FRIENDS_TAB)
            Fire(szTab);
        AddTyped("carol");
        EXPECT_EQ(OkBox(), "ADD_RELATIONSHIP_TITLE | FRIENDS_LIMIT_REACHED") << szTab;
        EXPECT_EQ(TextOf(CStateGuiStart::ADD_USER_BOX), "") << szTab;
        HideOkBox();
    }
    EXPECT_TRUE(m_menuHost.m_vRequests.empty());
}

// Answers: a friend added gets a row and the box; moved to the ignored
// list it leaves the friends list in the same answer; removed it leaves
// both; an error shows its text and changes nothing.
TEST_F(FriendsScreen, UpdateAnswersMoveTheRows)
{
    Open();
    AnswerUpdate(FM::FRIENDSHIP, Relation(5, "bob", "Online", "Grim", 1));
    EXPECT_EQ(RowNames(CStateGuiStart::FRIENDS_LIST), std::vector<std::string>{"friends_friends_5"});
    EXPECT_EQ(OkBox(), "TITLE_ADD_FRIEND | TEXT_ADD_FRIEND");
    HideOkBox();
    AnswerUpdate(FM::BLACKLIST, Relation(5, "bob", "Online"));
    EXPECT_TRUE(RowNames(CStateGuiStart::FRIENDS_LIST).empty());
    EXPECT_EQ(RowNames(CStateGuiStart::IGNORED_LIST), std::vector<std::string>{"friends_ignored_5"});
    EXPECT_EQ(OkBox(), "TITLE_ADD_BLACKLIST | TEXT_ADD_BLACKLIST");
    HideOkBox();
    AnswerUpdate(FM::NONE, Relation(5, "bob", "Online"));
    EXPECT_TRUE(RowNames(CStateGuiStart::IGNORED_LIST).empty());
    EXPECT_EQ(OkBox(), "");
    struct SCase
    {
        const char* szLabel;
        const char* szText;
    };
    const SCase CASES[] = {
        {"RelationshipUnknownUser", "GC_SERVER_EXCEPTION_RELATIONSHIPUNKNOWNUSER"},
        {"RelationshipNotWithOneSelf", "GC_SERVER_EXCEPTION_RELATIONSHIPNOTWITHONESELF"},
        {"CALLTIMEOUT", "CALLTIMEOUT"},
    };
    for (const SCase& kCase : CASES)
    {
        Thalk::GC::EventUpdateRelationship kEvent;
        kEvent.SetError(
            Thalk::GC::GameCenterError(Thalk::GC::GameCenterError::ERROR_SERVER_EXCEPTION, 1, 0, kCase.szLabel, ""));
        Deliver(kEvent);
        EXPECT_EQ(OkBox(), std::string("GC_SERVER_EXCEPTION_TITLE | ") + kCase.szText) << kCase.szLabel;
        HideOkBox();
    }
}

// Hostile names: markup shows as typed, "../" and 300 bytes are only text,
// one name for two users gives two rows; speak takes the name of the row's user.
TEST_F(FriendsScreen, HostileNamesStayText)
{
    const std::string strLong(300, 'x');
    Friends().AddFriend(1, Relation(1, "#color#FF0000FFred#/color#", "Online", "[font='x']b"));
    Friends().AddFriend(2, Relation(2, "../../etc", "Online"));
    Friends().AddFriend(3, Relation(3, strLong, "Online"));
    Friends().AddFriend(4, Relation(4, "twin", "Online"));
    Friends().AddFriend(5, Relation(5, "twin", "Offline"));
    Open();
    ASSERT_TRUE(m_pGui->LoadLayout("Gui/Layouts/MainMenu/Chat.layout", false));
    EXPECT_EQ(RowNames(CStateGuiStart::FRIENDS_LIST).size(), 5u);
    const std::string strShown = CellText(CStateGuiStart::FRIENDS_LIST, 1, CStateGuiStart::CELL_USER_NAME);
    EXPECT_EQ(Sdk::UnescapeGuiMarkup(Sdk::GetGuiShownText(strShown)), "#color#FF0000FFred#/color#");
    EXPECT_EQ(CellText(CStateGuiStart::FRIENDS_LIST, 2, CStateGuiStart::CELL_USER_NAME), "../../etc");
    EXPECT_EQ(CellText(CStateGuiStart::FRIENDS_LIST, 3, CStateGuiStart::CELL_USER_NAME), strLong);
    EXPECT_EQ(CellText(CStateGuiStart::FRIENDS_LIST, 5, CStateGuiStart::CELL_STATUS), "OFFLINE");
    // Sorting by name with the markup inside stays a strict order.
    Fire("friends/Window/header/UserUp");
    EXPECT_EQ(RowNames(CStateGuiStart::FRIENDS_LIST).front(), "friends_friends_1");
    // Speak with the first row selected: the user's own name, unescaped.
    CEGUI::ItemListbox* pList = List(CStateGuiStart::FRIENDS_LIST);
    pList->selectRange(0, 0);
    Fire("friends/Speak");
    EXPECT_EQ(TextOf(CStateGuiStart::CHAT_INPUT), "/t #color#FF0000FFred#/color# ");
    pList->clearAllSelections();
    Fire("friends/Speak");
    EXPECT_EQ(TextOf(CStateGuiStart::CHAT_INPUT), "");
}

// A click on a row selects it; a right click selects nothing.
TEST_F(FriendsScreen, ClickingARowSelectsIt)
{
    Friends().AddFriend(1, Relation(1, "alice", "Online"));
    Friends().AddFriend(2, Relation(2, "bob", "Online"));
    Open();
    CEGUI::ItemListbox* pList = List(CStateGuiStart::FRIENDS_LIST);
    ClickWindow(pList->getItemFromIndex(1));
    ASSERT_NE(pList->getLastSelectedItem(), nullptr);
    EXPECT_EQ(pList->getLastSelectedItem()->getID(), 2u);
    EXPECT_EQ(pList->getSelectedCount(), 1u);
}

// The right button on a row's user name or hero name opens the right-click
// menu on that user or hero, though both cells let the mouse through to the
// row's button, which keeps the left clicks.
TEST_F(FriendsScreen, TheRightButtonOnARowsNamesOpensTheMenuOnThem)
{
    Friends().AddFriend(1, Relation(1, "alice", "Online"));
    Friends().AddFriend(2, Relation(2, "bob", "Online", "Grim", 3));
    Open();
    GameFrames(20);
    const Thalk::CRightClickContext& kContext = Thalk::CRightClickContext::GetInstance();
    ClickWindow(Cell(CStateGuiStart::FRIENDS_LIST, 2, CStateGuiStart::CELL_USER_NAME), 1, 1);
    ASSERT_TRUE(IsShown("RightClickLayout")) << "the user name";
    EXPECT_EQ(kContext.m_eKind, Thalk::RIGHTCLICK_USER);
    EXPECT_EQ(kContext.m_uiUserId, 2u);
    EXPECT_EQ(kContext.GetSecondName(), Rows::NO_VALUE);
    Thalk::CGuiRightClickManager::GetExistingInstance()->CloseMenu();
    ClickWindow(Cell(CStateGuiStart::FRIENDS_LIST, 2, CStateGuiStart::CELL_HERO_NAME), 1, 1);
    ASSERT_TRUE(IsShown("RightClickLayout")) << "the hero name";
    EXPECT_EQ(kContext.m_eKind, Thalk::RIGHTCLICK_HERO);
    EXPECT_EQ(kContext.m_iHeroId, 20);
    EXPECT_EQ(kContext.GetSecondName(), "Grim");
    Thalk::CGuiRightClickManager::GetExistingInstance()->CloseMenu();
    // The left button on the name selects its row.
    ClickWindow(Cell(CStateGuiStart::FRIENDS_LIST, 1, CStateGuiStart::CELL_USER_NAME));
    CEGUI::ItemListbox* pList = List(CStateGuiStart::FRIENDS_LIST);
    ASSERT_NE(pList->getLastSelectedItem(), nullptr);
    EXPECT_EQ(pList->getLastSelectedItem()->getID(), 1u);
    EXPECT_FALSE(IsShown("RightClickLayout"));
}

// Status and hero notices redraw the user's row; one for a user without a
// row, or with no hero information, changes only what it carries.
TEST_F(FriendsScreen, NoticesRedrawTheRow)
{
    Friends().AddFriend(4, Relation(4, "bob", "Offline", "Grim", 1));
    Open();
    Thalk::GC::EventNotificationRelationshipUserStatusChanged kStatus;
    kStatus.GetData().set_relationship(FM::FRIENDSHIP);
    *kStatus.GetData().mutable_relationship_data() = Relation(4, "bob", "ONLINE");
    Deliver(kStatus);
    EXPECT_EQ(CellText(CStateGuiStart::FRIENDS_LIST, 4, CStateGuiStart::CELL_STATUS), "ONLINE");
    EXPECT_EQ(Cell(CStateGuiStart::FRIENDS_LIST, 4, CStateGuiStart::CELL_STATUS)->getProperty("TextColours"),
              "tl:FF469A1E tr:FF469A1E bl:FF469A1E br:FF469A1E");
    EXPECT_EQ(CellText(CStateGuiStart::FRIENDS_LIST, 4, CStateGuiStart::CELL_HERO_NAME), "Grim");
    *kStatus.GetData().mutable_relationship_data() = Relation(4, "bob", "Sleeping");
    Deliver(kStatus);
    EXPECT_EQ(CellText(CStateGuiStart::FRIENDS_LIST, 4, CStateGuiStart::CELL_STATUS), "STATUS_UNDEFINED");
    // The hero notice reads the cache's record.
    Friends().RemoveFriend(4);
    Friends().AddFriend(4, Relation(4, "bob", "Playing", "Newt", 2));
    Thalk::GC::EventNotificationRelationshipUserHeroChanged kHero;
    kHero.GetData().set_relationship(FM::FRIENDSHIP);
    kHero.GetData().mutable_relationship_user_data()->set_user_id(4);
    Deliver(kHero);
    EXPECT_EQ(CellText(CStateGuiStart::FRIENDS_LIST, 4, CStateGuiStart::CELL_HERO_NAME), "Newt");
    EXPECT_EQ(CellText(CStateGuiStart::FRIENDS_LIST, 4, CStateGuiStart::CELL_CLASS), "Thief");
    kHero.GetData().mutable_relationship_user_data()->set_user_id(99);
    Deliver(kHero);
    EXPECT_EQ(RowNames(CStateGuiStart::FRIENDS_LIST).size(), 1u);
}

// The cross asks first; yes sends the removal by user id, the row stays
// until the answer.
TEST_F(FriendsScreen, TheCrossAsksThenSendsTheRemoval)
{
    Friends().AddFriend(8, Relation(8, "bob", "Online"));
    Open();
    CEGUI::ItemEntry* pRow = List(CStateGuiStart::FRIENDS_LIST)->getItemFromIndex(0);
    CEGUI::Window* pCross = pRow->getChild(CStateGuiStart::CELL_ROW_BUTTON)->getChild(8);
    EXPECT_EQ(pCross->getName(), "friends_friends_8CrossFriend");
    Fire(pCross);
    EXPECT_TRUE(IsShown("YesNoDialBox"));
    m_menuHost.m_vRequests.clear();
    Fire("YesNoDialBox/Choix/Yes");
    ASSERT_EQ(m_menuHost.Types(), std::vector<std::string>{"RequestUpdateRelationship"});
    const auto kRequest = m_menuHost.Last<FM::RequestUpdateRelationship>();
    EXPECT_EQ(kRequest.relationship(), FM::NONE);
    EXPECT_EQ(kRequest.user_id(), 8u);
    EXPECT_FALSE(kRequest.has_user_name());
    EXPECT_EQ(RowNames(CStateGuiStart::FRIENDS_LIST).size(), 1u);
}
} // namespace
