/*
 * Drives the search screen of the start menus from both ends: it clicks windows by firing CEGUI
 * events, and delivers game center answers as events. The checks then read the requests recorded
 * by the menu host, the rows of the list and the boxes on show. Each test calls Open first, which
 * already sends a request for the connected count. The first empty user answer is taken as the
 * reply to that request, so the tests of user rows deliver one before they search.
 */
#include "StartMenuFixture.h"

#include "AccountManagementDialect.pb.h"
#include "DelvornHeroDialect.pb.h"
#include "FriendsManagementDialect.pb.h"
#include "Sdk/GUI/GuiText.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Actors/GameCenter/GameCenterEvents.h"
#include "Thalk/Gui/GuiRightClickManager.h"

#include <CEGUI/CEGUI.h>

namespace
{
using StartMenuTest::CStartMenuTest;
using Thalk::CStateGuiStart;
namespace AM = Thalk::GC::AccountManagement;

// The start menus on the search screen.
class SearchScreen : public CStartMenuTest
{
protected:
    void TearDown() override
    {
        // The friends are held by a singleton rather than by the fixture, so the 200 added by one
        // test could otherwise count in the next.
        Thalk::DataInfoManager::GetInstance()->GetFriendsInfo()->Clear();
        CStartMenuTest::TearDown();
        Thalk::CGuiRightClickManager::DeleteInstance();
    }
    void Open()
    {
        Start();
        ASSERT_TRUE(m_pState->GotoSearch());
        ASSERT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::SEARCH);
    }
    void Fire(const std::string& strWindow)
    {
        // A missing window ends Fire before the pointer is used, but an ASSERT returns only from
        // this helper: the calling test goes on.
        CEGUI::Window* pWindow = Cegui(strWindow);
        ASSERT_NE(pWindow, nullptr) << strWindow;
        CEGUI::WindowEventArgs args(pWindow);
        pWindow->fireEvent(CEGUI::PushButton::EventClicked, args);
    }
    // Null when the window is absent or is not an ItemListbox.
    CEGUI::ItemListbox* List() const { return dynamic_cast<CEGUI::ItemListbox*>(Cegui(CStateGuiStart::SEARCH_LIST)); }
    CEGUI::Window* CellWindow(std::size_t uiRow, const char* szSuffix) const
    {
        // A cell's name is its row's name plus the suffix: row 0 is "SearchRow_0", so its first
        // cell is "SearchRow_0Guild".
        CEGUI::ItemEntry* pRow = List()->getItemFromIndex(uiRow);
        return pRow->getChild(pRow->getName() + szSuffix);
    }
    std::string Cell(std::size_t uiRow, const char* szSuffix) const
    {
        CEGUI::ItemEntry* pRow = List()->getItemFromIndex(uiRow);
        return (pRow->getChild(pRow->getName() + szSuffix)->getText()).c_str();
    }
    // Builds and delivers a user answer whose rows are predictable from their index, so that tests
    // can work out each cell. With a count of zero it is an empty answer that still carries the
    // connected count.
    void AnswerUsers(int iCount, std::uint32_t uiOnline = 0)
    {
        Thalk::GC::EventUserSearch kEvent;
        kEvent.GetData().set_nbusersonline(uiOnline);
        for (int i = 0; i < iCount; ++i)
        {
            AM::UserSearchData* pUser = kEvent.GetData().add_lstusers();
            pUser->set_id(1000 + i);
            // Hostile names: markup, a path, a long name, one name twice.
            const std::string NAMES[] = {"#color#FF0000FFx#/color#", "../../root", std::string(300, 'n'), "twin"};
            // Index 4 wraps round to 4 % 4 = 0, so the markup name is the one that comes twice;
            // from index 5 on the names are "user5", "user6" and so on.
            pUser->set_name(i < 5 ? NAMES[i % 4] : "user" + std::to_string(i));
            pUser->set_status(i % 3 == 0 ? "Online" : (i % 3 == 1 ? "Playing" : "Away"));
            pUser->set_heroname("hero" + std::to_string(i));
            // Classes run from 1 to 6 and start again: row 0 gets 1, row 4 gets 5, row 6 gets 1.
            pUser->set_heroclass(static_cast<Thalk::GC::Hero::HeroClass>(1 + i % 6));
            pUser->set_idhero(i);
        }
        Deliver(kEvent);
    }
};

// The screen opens in user search and asks for the connected count, whose
// empty answer shows the count and no box; a later empty answer shows it.
TEST_F(SearchScreen, OpensInUserSearchAndAsksForTheConnectedCount)
{
    Open();
    EXPECT_EQ(m_pState->GetSearchKind(), CStateGuiStart::SEARCH_USERS);
    ASSERT_EQ(m_menuHost.Types(), std::vector<std::string>{"RequestSearchUsers"});
    const auto kCount = m_menuHost.Last<AM::RequestSearchUsers>();
    // Zero results and no name filter tell the count request from a clicked search, which asks for
    // 100 and sets the filter even when it is empty.
    EXPECT_EQ(kCount.nbresults(), 0u);
    EXPECT_FALSE(kCount.has_namefilter());
    EXPECT_EQ(TextOf("search/Window/searchtitle/head1"), "USERNAME");
    EXPECT_EQ(TextOf("search/Window/searchtitle/head2"), "PERSO");
    EXPECT_FALSE(IsShown("search/Window/Filter2"));
    EXPECT_FALSE(IsShown("search/InviterGroupePerso"));
    AnswerUsers(0, 42);
    EXPECT_TRUE(m_pState->IsSearchCountReceived());
    EXPECT_EQ(TextOf("search/Window/ConnectedCount"), "CONNECTED_COUNT");
    EXPECT_EQ(OkBox(), "");
    // The same answer again: the count has been received by now, so this one is treated as a
    // search without results.
    AnswerUsers(0, 42);
    EXPECT_EQ(OkBox(), "TITLE_SEARCHNORESULT | TEXT_SEARCHNORESULT");
}

// The requests: the text always set, the connected filter "Online" then
// "Playing" when ticked; heroes with the chosen class; the in-progress box
// once per click.
TEST_F(SearchScreen, RequestsCarryTheFilters)
{
    Open();
    // Drops the opening count request, so that Last cannot return it if the click sends nothing.
    m_menuHost.m_vRequests.clear();
    Fire("search/Window/GoBut");
    auto kUsers = m_menuHost.Last<AM::RequestSearchUsers>();
    EXPECT_TRUE(kUsers.has_namefilter());
    EXPECT_EQ(kUsers.namefilter(), "");
    EXPECT_EQ(kUsers.nbresults(), 100u);
    EXPECT_EQ(kUsers.statusfilter_size(), 0);
    // Setting the text is enough to filter it: the space and the semicolon are gone before any
    // click.
    Cegui("search/Window/searchbox")->setText("bo b;");
    EXPECT_EQ(TextOf("search/Window/searchbox"), "bob");
    dynamic_cast<CEGUI::ToggleButton*>(Cegui("search/Window/OnlyConnect"))->setSelected(true);
    Fire("search/Window/GoBut");
    kUsers = m_menuHost.Last<AM::RequestSearchUsers>();
    EXPECT_EQ(kUsers.namefilter(), "bob");
    ASSERT_EQ(kUsers.statusfilter_size(), 2);
    EXPECT_EQ(kUsers.statusfilter(0), "Online");
    EXPECT_EQ(kUsers.statusfilter(1), "Playing");
    // No answer has been delivered, so the boxes of both clicks are still there.
    EXPECT_EQ(WaitBoxes(), (std::vector<int>{CStateGuiStart::BOX_SEARCH, CStateGuiStart::BOX_SEARCH}));
    // Heroes: no class filter, then the thief (entry 2, class 2).
    Fire("search/Window/Filter1/Open");
    EXPECT_TRUE(IsShown("search/Window/Filter1/List"));
    Fire("search/Window/Filter1/List/Entry1");
    EXPECT_EQ(m_pState->GetSearchKind(), CStateGuiStart::SEARCH_HEROES);
    EXPECT_TRUE(IsShown("search/Window/Filter2"));
    EXPECT_EQ(TextOf("search/Window/searchtitle/head1"), "PERSO");
    Fire("search/Window/GoBut");
    EXPECT_FALSE(m_menuHost.Last<Thalk::GC::Hero::RequestSearchHeroes>().has_classfilter());
    Fire("search/Window/Filter2/List/Entry2");
    EXPECT_EQ(TextOf("search/Window/Filter2/CurrentFilter/Text"), "Thief");
    Fire("search/Window/GoBut");
    const auto kHeroes = m_menuHost.Last<Thalk::GC::Hero::RequestSearchHeroes>();
    EXPECT_EQ(kHeroes.classfilter(), 2);
    // The name typed during the user search carries over to the hero search.
    EXPECT_EQ(kHeroes.heronamefilter(), "bob");
    // Users keep the class index; heroes again reset it.
    Fire("search/Window/Filter1/List/Entry2");
    // The index is not the class number: the thief is index 1 here but went out as class 2.
    EXPECT_EQ(m_pState->GetSearchClassFilter(), 1);
    Fire("search/Window/Filter1/List/Entry1");
    // Switching to heroes sets 3, the state in which the first hero request went out without a
    // class filter.
    EXPECT_EQ(m_pState->GetSearchClassFilter(), 3);
}

// 250 users answer: 100 rows, named by index, alternating looks, names
// shown as typed, status colours, classes beyond the table as "---".
TEST_F(SearchScreen, AnswersShowAtMostAHundredRows)
{
    Open();
    // Uses up the count reply, so that the 250 users below answer the click.
    AnswerUsers(0);
    Fire("search/Window/GoBut");
    AnswerUsers(250, 3);
    // The answer also closes the in-progress box opened by the click.
    EXPECT_TRUE(WaitBoxes().empty());
    ASSERT_EQ(List()->getItemCount(), 100u);
    EXPECT_EQ(m_pState->GetSearchRows().size(), 100u);
    EXPECT_EQ(List()->getItemFromIndex(0)->getName(), "SearchRow_0");
    EXPECT_EQ(List()->getItemFromIndex(99)->getName(), "SearchRow_99");
    EXPECT_EQ(List()->getItemFromIndex(0)->getType(), "ThalkLook/SmallListboxItem");
    EXPECT_EQ(List()->getItemFromIndex(1)->getType(), "ThalkLook/SmallListboxItemRed10");
    // The name is stored escaped: undoing the display step and then the escaping must give back
    // exactly what was sent.
    EXPECT_EQ(Sdk::UnescapeGuiMarkup(Sdk::GetGuiShownText(Cell(0, "Guild"))), "#color#FF0000FFx#/color#");
    EXPECT_EQ(Cell(1, "Guild"), "../../root");
    EXPECT_EQ(Cell(2, "Guild"), std::string(300, 'n'));
    EXPECT_EQ(Cell(3, "Guild"), "twin");
    EXPECT_EQ(Cell(0, "Members"), "hero0");
    EXPECT_EQ(Cell(0, "Rang"), "Wizard");
    // Row 4 has class 1 + 4 % 6 = 5, which has no name to show.
    EXPECT_EQ(Cell(4, "Rang"), "---");
    // The status is drawn in its colour, opaque: the cell reads its markup and
    // shows only the word, an unknown status its text; the names beside it
    // show theirs as they came.
    const std::pair<const char*, const char*> STATUSES[] = {
        {"#color#469a1eFFONLINE#/color#", "ONLINE"},
        {"#color#FFCC00FFINGAME#/color#", "INGAME"},
        {"#color#afadb8FFSTATUS_UNDEFINED#/color#", "STATUS_UNDEFINED"}};
    // Rows 0, 1 and 2 were sent as "Online", "Playing" and "Away"; the last is the unknown status.
    for (std::size_t i = 0; i < std::size(STATUSES); ++i)
    {
        EXPECT_EQ(Cell(i, "Creation"), STATUSES[i].first) << i;
        EXPECT_EQ(Sdk::GetGuiShownText(Cell(i, "Creation")), STATUSES[i].second) << i;
        // Only the status cell parses markup, since its tags come from the screen itself; a name
        // with tags must stay plain text.
        EXPECT_TRUE(CellWindow(i, "Creation")->isTextParsingEnabled()) << i;
        EXPECT_FALSE(CellWindow(i, "Guild")->isTextParsingEnabled()) << i;
    }
    // A failed search keeps the rows.
    Thalk::GC::EventUserSearch kFailed;
    // An answer with an error brings the same box as an empty one but leaves the list alone,
    // whereas an empty hero answer clears it.
    kFailed.SetError(
        Thalk::GC::GameCenterError(Thalk::GC::GameCenterError::ERROR_CALL_TIMEOUT, 1, 0, "CALLTIMEOUT", ""));
    Deliver(kFailed);
    EXPECT_EQ(OkBox(), "TITLE_SEARCHNORESULT | TEXT_SEARCHNORESULT");
    EXPECT_EQ(List()->getItemCount(), 100u);
}

// Speak and add friend read the selected row's user, never a window name;
// with 200 friends the add is refused.
TEST_F(SearchScreen, SpeakAndAddFriendUseTheSelectedUser)
{
    Open();
    // Speaking writes into the chat input, so the chat layout has to be loaded first.
    ASSERT_TRUE(m_pGui->LoadLayout("Gui/Layouts/MainMenu/Chat.layout", false));
    AnswerUsers(0);
    Fire("search/Window/GoBut");
    AnswerUsers(6);
    List()->selectRange(0, 0);
    Fire("search/SpeakPerso");
    // The name goes in raw, markup included, with a space after it ready for the message.
    EXPECT_EQ(TextOf(CStateGuiStart::CHAT_INPUT), "/t #color#FF0000FFx#/color# ");
    m_menuHost.m_vRequests.clear();
    List()->clearAllSelections();
    List()->selectRange(3, 3);
    Fire("search/InviterPerso");
    ASSERT_EQ(m_menuHost.Types(), std::vector<std::string>{"RequestUpdateRelationship"});
    EXPECT_EQ(m_menuHost.Last<Thalk::GC::FriendsManagement::RequestUpdateRelationship>().user_name(), "twin");
    Thalk::FriendsInfo& kFriends = *Thalk::DataInfoManager::GetInstance()->GetFriendsInfo();
    // The loop watches the stored friends rather than i, so it stops at exactly 200 whatever the
    // list held before.
    for (std::uint32_t i = 1; kFriends.GetFriends().size() < 200; ++i)
    {
        Thalk::GC::FriendsManagement::RelationshipData kData;
        kData.mutable_userstatus()->set_id(i);
        kData.mutable_userstatus()->set_name("f" + std::to_string(i));
        kData.mutable_userstatus()->set_mainstatus("Online");
        kFriends.AddFriend(i, kData);
    }
    m_menuHost.m_vRequests.clear();
    Fire("search/InviterPerso");
    // The limit is checked before sending: no request leaves, only the box appears. Row 3 is still
    // selected, so a missing selection is not the cause.
    EXPECT_TRUE(m_menuHost.m_vRequests.empty());
    EXPECT_EQ(OkBox(), "ADD_RELATIONSHIP_TITLE | FRIENDS_LIMIT_REACHED");
    HideOkBox();
    List()->clearAllSelections();
    Fire("search/SpeakPerso");
    // Without a selection the input ends up empty; the name written by the first Speak does not
    // linger.
    EXPECT_EQ(TextOf(CStateGuiStart::CHAT_INPUT), "");
}

// Hero answers put the hero first and the user second; an empty one empties
// the list with the box.
TEST_F(SearchScreen, HeroAnswersPutTheHeroFirst)
{
    Open();
    // No count reply is delivered in this test, yet the empty hero answer at its end still raises
    // the box.
    Fire("search/Window/Filter1/List/Entry1");
    Thalk::GC::EventHeroSearch kEvent;
    Thalk::GC::Hero::HeroSearchData* pHero = kEvent.GetData().add_lstheroes();
    pHero->set_id(5);
    pHero->set_heroname("Grim");
    pHero->set_heroclass(Thalk::GC::Hero::thief);
    pHero->set_username("bob");
    pHero->set_status("Offline");
    pHero->set_guildname("Crows");
    pHero->set_iduser(9);
    Deliver(kEvent);
    ASSERT_EQ(List()->getItemCount(), 1u);
    // The cell suffixes do not describe their content: "Guild" holds the hero, "Members" the user
    // and "Game" the guild.
    EXPECT_EQ(Cell(0, "Guild"), "Grim");
    EXPECT_EQ(Cell(0, "Members"), "bob");
    EXPECT_EQ(Cell(0, "Rang"), "Thief");
    EXPECT_EQ(Cell(0, "Creation"), "#color#afadb8FFOFFLINE#/color#");
    EXPECT_EQ(Cell(0, "Game"), "Crows");
    EXPECT_EQ(m_pState->GetSearchRows()[0].m_strUserName, "bob");
    // A default-built event holds no heroes and no error, so it counts as an empty result.
    Deliver(*std::make_unique<Thalk::GC::EventHeroSearch>());
    EXPECT_EQ(List()->getItemCount(), 0u);
    EXPECT_EQ(OkBox(), "TITLE_SEARCHNORESULT | TEXT_SEARCHNORESULT");
}
} // namespace
