// The start menus' side panels: the chat panel's filters, channels, tab
// slides and placement, its chat events, and the players-group panel's rows,
// invitations and group notices, driven on the real layouts.
#include "StartMenuFixture.h"

#include "Sdk/GUI/GuiText.h"
#include "Sdk/GUI/GuiWindowTransition.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Actors/GameCenter/GameCenterEvents.h"

#include <CEGUI/CEGUI.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace
{
using Thalk::CStateGuiStart;
using Thalk::DataInfoManager;
namespace Group = Thalk::GC::PlayersGroupManagement;

// The logged-in player. The other members use ids such as 8 and 9, so a row's id tells whether it
// is the local player's own.
constexpr std::uint32_t LOCAL_ID = 7;
constexpr const char* LOCAL_NAME = "Alice";

// Builds a member whose hero fields derive from the user's: id 8 named "Bob" gets hero id 80 and
// hero name "BobHero". A negative iClass leaves the class field unset, which differs from setting
// it to zero.
Group::GroupPlayerData Player(std::uint32_t uiId, const std::string& strName, int iClass = 1)
{
    Group::GroupPlayerData kPlayer;
    kPlayer.set_user_id(uiId);
    kPlayer.set_user_name(strName);
    kPlayer.set_hero_id(uiId * 10);
    kPlayer.set_hero_name(strName + "Hero");
    if (iClass >= 0)
        kPlayer.set_hero_class(static_cast<Thalk::GC::Hero::HeroClass>(iClass));
    return kPlayer;
}

// Logs a local player in, starts the menus and opens the home screen, so each test begins with the
// chat and group panels shown. Tests then push notices into the data cache and the menus through
// Notice(), click with Fire(), and read the rows back through the list and container helpers.
class CSocialPanelsTest : public StartMenuTest::CStartMenuTest
{
protected:
    // The login is put in the cache before Start(), so the local id is known when the menus open.
    // A fatal failure here makes the test framework skip the test body.
    void SetUp() override
    {
        StartMenuTest::CStartMenuTest::SetUp();
        Thalk::GC::LoginEvent kLogin;
        kLogin.GetData().set_id(LOCAL_ID);
        kLogin.GetData().set_name(LOCAL_NAME);
        Data()->OnLogin(kLogin);
        Start();
        ASSERT_TRUE(m_pState->GotoHome());
        ASSERT_TRUE(IsShown("Chat"));
        ASSERT_TRUE(IsShown("PlayersGroup"));
    }

    // The cache is a singleton that outlives the fixture object. It is destroyed after the base's
    // tear-down, so that the next test does not begin with this one's login, group and
    // invitations.
    void TearDown() override
    {
        StartMenuTest::CStartMenuTest::TearDown();
        DataInfoManager::DestroyInstance();
    }

    static DataInfoManager* Data() { return DataInfoManager::GetInstance(); }
    static Thalk::PlayersGroupInfo* GroupInfo() { return Data()->GetPlayersGroupInfo(); }

    // Fires the click event straight at the window, with no pointer position or hit test, so a
    // covered window gets it too. The fatal check returns from this helper only; the calling test
    // carries on.
    void Fire(const std::string& strName)
    {
        CEGUI::Window* pWindow = Cegui(strName);
        ASSERT_NE(pWindow, nullptr) << strName;
        CEGUI::WindowEventArgs args(pWindow);
        pWindow->fireEvent(CEGUI::PushButton::EventClicked, args, CEGUI::PushButton::EventNamespace);
    }

    // Reads the relative part of the vertical position alone, a fraction of the parent's height; a
    // pixel offset would not show here. The window must exist.
    float Top(const std::string& strName) const { return Cegui(strName)->getPosition().d_y.d_scale; }
    // The whole outer area in pixels, not cut by the parents' clipping, so that distances between
    // panels can be compared. The window must exist here as well.
    CEGUI::Rectf Pixels(const std::string& strName) const { return Cegui(strName)->getUnclippedOuterRect().get(); }

    // The group as the game center's notices give it, applied to the cache
    // first as the game-center actor does, then to the menus.
    template <class TEvent> void Notice(TEvent& event, void (Thalk::PlayersGroupInfo::*pfnApply)(const TEvent&))
    {
        // A null pfnApply skips the cache. Otherwise the cache changes before the menus hear of
        // the notice, so a panel that reads the group while handling it finds the new state.
        if (pfnApply != nullptr)
            (GroupInfo()->*pfnApply)(event);
        Deliver(event);
    }

    // Builds group "G-1" with two notices: the creation, carrying the first member alone, then the
    // full data with everyone. vMembers must not be empty, since front() is taken from it, and
    // uiLeader should be the id of one of them. The rows come out in the order of vMembers.
    void MakeGroup(std::uint32_t uiLeader, const std::vector<Group::GroupPlayerData>& vMembers)
    {
        Thalk::GC::EventNotificationGroupCreation kCreation;
        kCreation.GetData().mutable_data()->set_group_label("G-1");
        kCreation.GetData().mutable_data()->set_leader_id(uiLeader);
        *kCreation.GetData().mutable_data()->add_lst_members() = vMembers.front();
        Notice(kCreation, &Thalk::PlayersGroupInfo::OnGroupCreation);
        Thalk::GC::EventNotificationGroupData kData;
        kData.GetData().mutable_data()->set_group_label("G-1");
        kData.GetData().mutable_data()->set_leader_id(uiLeader);
        for (const auto& kMember : vMembers)
            *kData.GetData().mutable_data()->add_lst_members() = kMember;
        Notice(kData, &Thalk::PlayersGroupInfo::OnGroupData);
    }

    CEGUI::ItemListBase* List() const
    {
        // Null when the window is missing or is not an item list; RowIds() and RowPart() test for
        // that.
        return dynamic_cast<CEGUI::ItemListBase*>(Cegui(CStateGuiStart::PLAYERS_LIST));
    }
    // User ids of the rows in the order shown. A missing list and a list without rows both give an
    // empty result.
    std::vector<unsigned> RowIds() const
    {
        std::vector<unsigned> vIds;
        for (std::size_t i = 0; List() != nullptr && i < List()->getItemCount(); ++i)
            vIds.push_back(List()->getItemFromIndex(i)->getID());
        return vIds;
    }
    // The window's hint is the key's, localised, and shows with the pointer on it.
    void ExpectHintShown(CEGUI::Window* pIcon, const std::string& strKey) const
    {
        // The helper is called several times per test; the trace adds the key to each failure so
        // that the icon at fault is known.
        SCOPED_TRACE(strKey);
        ASSERT_NE(pIcon, nullptr);
        const Thalk::CGuiPopUpManager* pPopUps = Thalk::CGuiPopUpManager::GetExistingInstance();
        ASSERT_NE(pPopUps, nullptr);
        const auto& vHints = pPopUps->GetHints();
        // The row icons are made while the menus run, so their hint is found by window pointer and
        // not by a layout path.
        const auto it = std::find_if(vHints.begin(), vHints.end(),
                                     [pIcon](const auto& kHint) { return kHint.m_pRunTimeWindow == pIcon; });
        ASSERT_NE(it, vHints.end());
        EXPECT_EQ(it->m_strTitle, strKey);
        EXPECT_EQ(it->m_strOwner, "PlayersGroup");
        EXPECT_TRUE(it->m_bLocalise);
        // With the pointer on the icon, the tool tip must belong to the icon but be placed against
        // the whole group panel. The pointer is taken off again at the end so that the next icon
        // starts without it.
        HoverWindow(pIcon, true);
        EXPECT_EQ(pPopUps->GetHintToolTip()->GetTarget(), Cegui("PlayersGroup"));
        EXPECT_EQ(pPopUps->GetHintToolTip()->GetOwner(), pIcon);
        HoverWindow(pIcon, false);
    }
    // Finds the row by user id, then a part by its built name: id 8 with "_Expel" looks for
    // "PlayersGroup_8_Expel" anywhere under "PlayersGroup_8_Button". An empty suffix gives the
    // button itself. Null means that the row or the part is absent, which tests use to check that
    // a tool is not offered.
    CEGUI::Window* RowPart(unsigned uiId, const std::string& strSuffix) const
    {
        for (std::size_t i = 0; List() != nullptr && i < List()->getItemCount(); ++i)
        {
            CEGUI::ItemEntry* pItem = List()->getItemFromIndex(i);
            if (pItem->getID() != uiId)
                continue;
            const std::string strRow = "PlayersGroup_" + std::to_string(uiId);
            CEGUI::Window* pButton = pItem->getChild(strRow + "_Button");
            return strSuffix.empty() ? pButton : pButton->getChildRecursive(strRow + strSuffix);
        }
        return nullptr;
    }
    std::string RowText(unsigned uiId, const std::string& strSuffix) const
    {
        CEGUI::Window* pWindow = RowPart(uiId, strSuffix);
        return pWindow ? Sdk::GuiToStdString(pWindow->getText(), 2) : "<none>";
    }
    // The container also has a "DummyInvitation" child, which is no received invitation and is
    // passed over, so the size of the result is the number of invitations shown.
    std::vector<CEGUI::Window*> InvitationRows() const
    {
        std::vector<CEGUI::Window*> vRows;
        CEGUI::Window* pContainer = Cegui(CStateGuiStart::INVITATIONS_CONTAINER);
        for (std::size_t i = 0; pContainer != nullptr && i < pContainer->getChildCount(); ++i)
            if (pContainer->getChildAtIdx(i)->getName() != "DummyInvitation")
                vRows.push_back(pContainer->getChildAtIdx(i));
        return vRows;
    }
    // Every invitation has sender id 99, so only the name and the group label tell them apart.
    void Invite(const std::string& strSender, const std::string& strLabel)
    {
        Thalk::GC::EventNotificationGroupInvitationToJoin kInvitation;
        kInvitation.GetData().set_sender_user_id(99);
        kInvitation.GetData().set_sender_user_name(strSender);
        kInvitation.GetData().set_group_label(strLabel);
        Notice(kInvitation, &Thalk::PlayersGroupInfo::OnInvitationToJoin);
    }
    // Advances the menus by iCount times uiMs: Frames(10, 1000) is ten seconds in ten steps.
    void Frames(int iCount, unsigned uiMs)
    {
        for (int i = 0; i < iCount; ++i)
            m_pState->Update(uiMs);
    }
};

// Each filter offers its own channels: the send channel's button is the
// disabled one of the row, a channel the row lacks leaves every button on,
// and the indicator names the channel in its colour.
TEST_F(CSocialPanelsTest, ChannelButtonsFollowTheFilterAndTheSendChannel)
{
    // One case presses a channel button on the World row, then a filter tab, and gives the row,
    // buttons and indicator expected afterwards.
    struct SCase
    {
        const char* szChannelButton;
        const char* szFilterTab;
        const char* szRow;
        // Buttons expected to be off. It is empty when the row shown has no button for the send
        // channel.
        std::vector<const char*> vDisabled;
        std::vector<const char*> vEnabled;
        std::int32_t iChannel;
        const char* szIndicator;
        const char* szColour;
    };
    // In the first case the World channel is chosen and the third tab then shows the group row.
    // That row has no World button, so nothing is disabled and its group button stays on. In the
    // second, the Friends channel has a button on the row of the fourth tab, and that one is off.
    const SCase CASES[] = {
        {"Chat/ChannelsFilterWorld/WorldChannelWorld",
         "Chat/Canal3/button",
         "Chat/ChannelsFilterGroup",
         {},
         {"Chat/ChannelsFilterGroup/GroupChannelGroup"},
         Thalk::CHAT_WORLD,
         "CHANNEL_NAME_ANGLAIS>",
         "FFFFFFFF"},
        {"Chat/ChannelsFilterWorld/WorldChannelFriends",
         "Chat/Canal4/button",
         "Chat/ChannelsFilterPerso",
         {"Chat/ChannelsFilterPerso/PersoChannelFriends"},
         {"Chat/ChannelsFilterPerso/PersoChannelGroup", "Chat/ChannelsFilterPerso/PersoChannelGuild"},
         Thalk::CHAT_FRIENDS,
         "FRIEND>",
         "FFFF6535"},
        {"Chat/ChannelsFilterWorld/WorldChannelGuild",
         "Chat/Canal2/button",
         "Chat/ChannelsFilterGroupSearch",
         {"Chat/ChannelsFilterGroupSearch/GroupSearchChannelGuild"},
         {"Chat/ChannelsFilterGroupSearch/GroupSearchChannelGroupSearch",
          "Chat/ChannelsFilterGroupSearch/GroupSearchChannelGroup",
          "Chat/ChannelsFilterGroupSearch/GroupSearchChannelFriends"},
         Thalk::CHAT_GUILD,
         "GUILD>",
         "FF00F0FF"},
        {"Chat/ChannelsFilterWorld/WorldChannelGroup",
         "Chat/Canal1/button",
         "Chat/ChannelsFilterWorld",
         {"Chat/ChannelsFilterWorld/WorldChannelGroup"},
         {"Chat/ChannelsFilterWorld/WorldChannelWorld", "Chat/ChannelsFilterWorld/WorldChannelFriends",
          "Chat/ChannelsFilterWorld/WorldChannelGuild"},
         Thalk::CHAT_GROUP,
         "GROUP>",
         "FF76F52B"},
    };
    // Opened in English: the World filter and channel.
    EXPECT_EQ(m_pState->GetChatState().m_iChatFilter, 1);
    // The starting state is checked before the loop because every case changes it.
    EXPECT_EQ(m_pState->GetChatState().m_iChatChannel, Thalk::CHAT_WORLD);
    EXPECT_FALSE(IsEnabled("Chat/ChannelsFilterWorld/WorldChannelWorld"));
    for (const SCase& kCase : CASES)
    {
        // The channel buttons pressed by the cases are all on the World row, so the first tab is
        // selected again to undo the tab left by the case before.
        Fire("Chat/Canal1/button");
        Fire(kCase.szChannelButton);
        Fire(kCase.szFilterTab);
        // Changing the tab afterwards must not change the send channel chosen before it.
        EXPECT_EQ(m_pState->GetChatState().m_iChatChannel, kCase.iChannel) << kCase.szChannelButton;
        EXPECT_TRUE(IsShown(kCase.szRow)) << kCase.szRow;
        for (const char* szButton : kCase.vDisabled)
            EXPECT_FALSE(IsEnabled(szButton)) << kCase.szChannelButton << " " << szButton;
        for (const char* szButton : kCase.vEnabled)
            EXPECT_TRUE(IsEnabled(szButton)) << kCase.szChannelButton << " " << szButton;
        EXPECT_EQ(TextOf("Chat/CanalFond/CanalIndic"), kCase.szIndicator);
        // The property reads back as one colour for each corner, so the text is in a single colour
        // only when all four match.
        EXPECT_EQ(Sdk::GuiToStdString(Cegui("Chat/CanalFond/CanalIndic")->getProperty("TextColours"), 2),
                  std::string("tl:") + kCase.szColour + " tr:" + kCase.szColour + " bl:" + kCase.szColour +
                      " br:" + kCase.szColour);
        // Counts the channel rows shown, so that a row left over from the tab before is noticed
        // even though the expected one is shown too.
        int iShownRows = 0;
        for (const char* szRow : {"Chat/ChannelsFilterWorld", "Chat/ChannelsFilterGroupSearch",
                                  "Chat/ChannelsFilterGroup", "Chat/ChannelsFilterPerso"})
            iShownRows += IsShown(szRow) ? 1 : 0;
        EXPECT_EQ(iShownRows, 1);
    }
    // The chat's own activation of its line takes the Group filter to its only channel.
    Fire("Chat/Canal1/button");
    // Sets up the World channel under a filter whose row lacks it, the one state in which
    // activation has a channel to correct.
    Fire("Chat/ChannelsFilterWorld/WorldChannelWorld");
    Fire("Chat/Canal3/button");
    ASSERT_EQ(m_pState->GetChatState().m_iChatChannel, Thalk::CHAT_WORLD);
    // The line must be inactive here, or OnSend() would take its sending path instead of
    // activating it.
    Cegui(Thalk::CGuiChat::MENU_EDIT_BOX)->deactivate();
    m_pState->GetGuiChat()->OnSend();
    EXPECT_EQ(m_pState->GetChatState().m_iChatChannel, Thalk::CHAT_GROUP);
    // The group button, on in the first case of the loop, is now off because its channel has
    // become the send channel.
    EXPECT_FALSE(IsEnabled("Chat/ChannelsFilterGroup/GroupChannelGroup"));
}

// "/ping" lists the players of the network game the game gives, after its title.
TEST_F(CSocialPanelsTest, PingListsThePlayersOfTheNetworkGame)
{
    // The host stands for the running game: these pairs of name and ping are what the command has
    // to print, in this order.
    m_menuHost.m_vPeerPings = {{"Bob", "42"}, {"Eve", "7"}};
    GuiData::SetText(Cegui(Thalk::CGuiChat::MENU_EDIT_BOX), "/ping");
    // A first Return only activates the line.
    Cegui(Thalk::CGuiChat::MENU_EDIT_BOX)->activate();
    m_pState->GetGuiChat()->OnSend();
    // The lines go to the log of the current filter, so that log is read and not a fixed one.
    const auto& lstLines =
        m_pState->GetGuiChat()->GetFilterLogs().at(m_pState->GetChatState().m_iChatFilter).m_lstLines;
    // Fatal, because stepping back three places in a shorter list is undefined.
    ASSERT_GE(lstLines.size(), 3u);
    // Only the last three lines are compared, so whatever the log held before them does not
    // matter.
    EXPECT_EQ(std::vector<std::string>(std::prev(lstLines.end(), 3), lstLines.end()),
              (std::vector<std::string>{"Ping:", "Bob : 42", "Eve : 7"}));
}

// A tab moves 0.3 of the panel's height per second: the new one down to the
// selected place, the old one up to the unselected one, each stopping there.
TEST_F(CSocialPanelsTest, TabsSlideByTheTickUntilTheyArrive)
{
    // One long tick lets any slide begun at opening finish, so that the first tab starts exactly
    // at its selected place.
    m_pState->UpdateGuiAnimations(1000);
    const float fSelected = m_pState->GetChatTabSelectedY();
    const float fUnselected = m_pState->GetChatTabUnselectedY();
    // Vertical positions grow downwards, so the selected place, being lower on the screen, has the
    // greater value.
    ASSERT_GT(fSelected, fUnselected);
    ASSERT_FLOAT_EQ(Top("Chat/Canal1"), fSelected);
    Fire("Chat/Canal2/button");
    EXPECT_EQ(m_pState->GetChatSelectedTab(), 2);
    EXPECT_EQ(TextOf("Chat/Bando/Titre"), "FILTER_NAME_GROUP_SEARCH");
    struct STick
    {
        // iMs is the length of this tick and iElapsed the sum so far, so 20, 20, 10 and 100 give
        // 20, 40, 50 and 150.
        int iMs;
        int iElapsed;
    };
    const STick TICKS[] = {{20, 20}, {20, 40}, {10, 50}, {100, 150}};
    for (const STick& kTick : TICKS)
    {
        m_pState->UpdateGuiAnimations(kTick.iMs);
        // After 40 ms the move is 0.3 * 40 * 0.001 = 0.012 of the height. After 150 ms it would be
        // 0.045, and min and max hold the expected places at the two ends.
        const float fMove = 0.3f * static_cast<float>(kTick.iElapsed) * 0.001f;
        EXPECT_NEAR(Top("Chat/Canal2"), std::min(fUnselected + fMove, fSelected), 1e-5f) << kTick.iElapsed;
        EXPECT_NEAR(Top("Chat/Canal1"), std::max(fSelected - fMove, fUnselected), 1e-5f) << kTick.iElapsed;
    }
    // Both tabs have arrived by 150 ms, so the last tick also covers a step that would overshoot.
    EXPECT_FALSE(m_pState->IsChatTabSliding());
    // The selected tab clicked again keeps its place.
    Fire("Chat/Canal2/button");
    m_pState->UpdateGuiAnimations(10);
    EXPECT_FLOAT_EQ(Top("Chat/Canal2"), fSelected);
    EXPECT_FALSE(m_pState->IsChatTabSliding());
}

// The chat panel stands under the players group: 20 more pixels of the
// group move its top down by 20, keep its bottom, and only the logs shrink.
TEST_F(CSocialPanelsTest, PlacementAfterTheGroupGrowsBy20Pixels)
{
    // CEGUI puts every window on whole pixels.
    constexpr float PIXEL = 1.0f;
    // These bands are expected to keep their height and their distance from the chat's top, so
    // they move down with it.
    const char* const TOP_BANDS[] = {"Chat/Titre", "Chat/Canal2", "Chat/Canal3", "Chat/Bando"};
    // These keep their height and their distance from the chat's bottom, so they stay where they
    // are.
    const char* const BOTTOM_BANDS[] = {"Chat/CanalFond", "Chat/HelpImg", "Chat/ChannelsText",
                                        "Chat/ChannelsFilterWorld"};
    // Everything is measured before the group changes, because later checks compare against these
    // values.
    const CEGUI::Rectf kChat = Pixels("Chat");
    const CEGUI::Rectf kLogs = Pixels("Chat/blackdecor");
    std::vector<CEGUI::Rectf> vTop, vBottom;
    for (const char* szBand : TOP_BANDS)
        vTop.push_back(Pixels(szBand));
    for (const char* szBand : BOTTOM_BANDS)
        vBottom.push_back(Pixels(szBand));
    // The first placement already holds: placing again changes nothing.
    m_pState->PlaceChat();
    // If placing the chat built on its last result instead of working from the group's position,
    // each call would shift it a little more.
    EXPECT_NEAR(Pixels("Chat").top(), kChat.top(), 0.5f);
    EXPECT_NEAR(Pixels("Chat").bottom(), kChat.bottom(), 0.5f);

    CEGUI::Window* pGroup = Cegui("PlayersGroup");
    // Heights are fractions of the parent's height, so 20 pixels are 20 / fScreen: with a parent
    // 1000 pixels high, 0.02 is added.
    const float fScreen = pGroup->getParentPixelSize().d_height;
    pGroup->setHeight(CEGUI::UDim(pGroup->getHeight().d_scale + 20.0f / fScreen, 0.0f));
    m_pState->PlaceChat();
    EXPECT_NEAR(Pixels("Chat").top(), kChat.top() + 20.0f, 0.5f);
    EXPECT_NEAR(Pixels("Chat").bottom(), kChat.bottom(), 0.5f);
    // A height depends on two edges that are each rounded, so a whole pixel of difference is
    // allowed here, as for the distances below.
    EXPECT_NEAR(Pixels("Chat/blackdecor").getHeight(), kLogs.getHeight() - 20.0f, PIXEL);
    // vTop[i] was measured from TOP_BANDS[i], so the array and the vector must keep the same
    // order.
    for (std::size_t i = 0; i < std::size(TOP_BANDS); ++i)
    {
        EXPECT_NEAR(Pixels(TOP_BANDS[i]).getHeight(), vTop[i].getHeight(), 0.5f) << TOP_BANDS[i];
        EXPECT_NEAR(Pixels(TOP_BANDS[i]).top() - Pixels("Chat").top(), vTop[i].top() - kChat.top(), PIXEL)
            << TOP_BANDS[i];
    }
    for (std::size_t i = 0; i < std::size(BOTTOM_BANDS); ++i)
    {
        EXPECT_NEAR(Pixels(BOTTOM_BANDS[i]).getHeight(), vBottom[i].getHeight(), 0.5f) << BOTTOM_BANDS[i];
        EXPECT_NEAR(Pixels("Chat").bottom() - Pixels(BOTTOM_BANDS[i]).bottom(), kChat.bottom() - vBottom[i].bottom(),
                    PIXEL)
            << BOTTOM_BANDS[i];
    }
    // A group as tall as the chat's bottom leaves the chat as it was.
    const CEGUI::Rectf kBefore = Pixels("Chat");
    // Nine tenths of the parent's height leaves no room for the chat below the group. The
    // placement must then leave the chat alone and not turn it upside down.
    pGroup->setHeight(CEGUI::UDim(0.9f, 0.0f));
    m_pState->PlaceChat();
    EXPECT_NEAR(Pixels("Chat").top(), kBefore.top(), 0.5f);
    EXPECT_NEAR(Pixels("Chat").bottom(), kBefore.bottom(), 0.5f);
}

// Collapsing the group gives its height to the chat, which stays under it.
TEST_F(CSocialPanelsTest, CollapsingTheGroupMovesTheChatUp)
{
    // Both edges are taken while the group is expanded; the second half of the test returns to
    // them.
    const float fChatTop = Pixels("Chat").top();
    const float fGroupBottom = Pixels("PlayersGroup").bottom();
    Fire("PlayersGroup/Title/UpButton");
    EXPECT_FALSE(CStateGuiStart::IsPlayersGroupExpanded());
    EXPECT_TRUE(IsShown("PlayersGroup/Title/DownButton"));
    EXPECT_FALSE(IsShown("PlayersGroup/blackdecor"));
    // The amount by which the group's bottom rose. It must exceed 10 pixels, or the next check
    // could pass with nothing having moved.
    const float fShrink = fGroupBottom - Pixels("PlayersGroup").bottom();
    EXPECT_GT(fShrink, 10.0f);
    // A group that loses 100 pixels must bring the chat's top up by 100, within rounding.
    EXPECT_NEAR(Pixels("Chat").top(), fChatTop - fShrink, 0.75f);
    Fire("PlayersGroup/Title/DownButton");
    EXPECT_NEAR(Pixels("PlayersGroup").bottom(), fGroupBottom, 0.75f);
    EXPECT_NEAR(Pixels("Chat").top(), fChatTop, 0.75f);
}

// A world line shows in the World log only; a private one in all four; an
// ignored sender's lines show nowhere.
TEST_F(CSocialPanelsTest, ChatNoticesReachTheLogsOfTheirFilters)
{
    // Puts user 66 in the cache's ignored list. The sender in the cases below has the same id and
    // name, and no notice of it goes to the menus.
    Thalk::GC::EventGetSelfIgnoredUsers kIgnored;
    auto* pIgnored = kIgnored.GetData().add_lst_ignored();
    pIgnored->mutable_userstatus()->set_id(66);
    pIgnored->mutable_userstatus()->set_name("Mallory");
    pIgnored->mutable_userstatus()->set_mainstatus("Online");
    Data()->GetFriendsInfo()->OnGetSelfIgnoredUsers(kIgnored);
    struct SCase
    {
        int iRecipient;
        const char* szFrom;
        std::uint32_t uiFrom;
        // Filters whose log must gain one line; every other log must stay as long as it was.
        std::vector<int> vFilters;
    };
    const SCase CASES[] = {
        {Thalk::CHAT_WORLD, "Bob", 8, {1}},
        {Thalk::CHAT_GROUPSEARCH, "Bob", 8, {2}},
        {Thalk::CHAT_PRIVATE, "Bob", 8, {1, 2, 3, 4}},
        {Thalk::CHAT_WORLD, "Mallory", 66, {}},
        {Thalk::CHAT_PRIVATE, "Mallory", 66, {}},
    };
    // Numbers the lines so that no two cases send the same text.
    int iLine = 0;
    for (const SCase& kCase : CASES)
    {
        // The logs keep their lines from case to case, so the sizes are taken again before each
        // one and only the growth is compared.
        std::map<int, std::size_t> mapBefore;
        for (const auto& [iFilter, kLog] : m_pState->GetGuiChat()->GetFilterLogs())
            mapBefore[iFilter] = kLog.m_lstLines.size();
        Thalk::GC::EventNotificationChatMessage kNotice;
        auto* pChat = kNotice.GetData().mutable_chatmessage();
        pChat->set_namefrom(kCase.szFrom);
        pChat->set_idfrom(kCase.uiFrom);
        pChat->set_messagetext("line " + std::to_string(++iLine));
        pChat->set_recipient(static_cast<Thalk::GC::Messaging::EChatRecipientType>(kCase.iRecipient));
        // The same order as Notice(), cache first, written out because Notice() accepts only
        // methods of the group's cache.
        Data()->GetChatMessagesInfo()->OnNotificationChatMessage(kNotice);
        Deliver(kNotice);
        for (const auto& [iFilter, kLog] : m_pState->GetGuiChat()->GetFilterLogs())
        {
            // A private line from Bob must add one line to each of the four logs, and the same
            // kind of line from Mallory must add none.
            const bool bExpected =
                std::find(kCase.vFilters.begin(), kCase.vFilters.end(), iFilter) != kCase.vFilters.end();
            EXPECT_EQ(kLog.m_lstLines.size(), mapBefore[iFilter] + (bExpected ? 1 : 0))
                << kCase.iRecipient << " " << kCase.szFrom << " filter " << iFilter;
        }
    }
}

// A private line to a disconnected name: the cache's explanation in every log.
TEST_F(CSocialPanelsTest, AFailedPrivateLineShowsTheExplanation)
{
    Thalk::GC::EventSendChatToPrivateByName kAnswer;
    Thalk::GC::GameCenterError kError;
    kError.kind = Thalk::GC::GameCenterError::ERROR_SERVER_EXCEPTION;
    // The label turns up in upper case at the end of the text key looked for below.
    kError.label = "MessagingRecipientNotConnected";
    kError.strarg1 = "Carol";
    kAnswer.SetError(kError);
    // The cache handles the failed answer before the menus do, since the explanation shown is the
    // one it provides.
    Data()->GetChatMessagesInfo()->OnSendChatToPrivateByName(kAnswer);
    Deliver(kAnswer);
    for (const auto& [iFilter, kLog] : m_pState->GetGuiChat()->GetFilterLogs())
    {
        // Exactly one line in each log. The check is fatal because back() on an empty list is
        // undefined.
        ASSERT_EQ(kLog.m_lstLines.size(), 1u) << iFilter;
        EXPECT_NE(kLog.m_lstLines.back().find("GC_SERVER_EXCEPTION_MESSAGINGRECIPIENTNOTCONNECTED"), std::string::npos)
            << kLog.m_lstLines.back();
    }
    // A new event carries no error and so counts as a success, which must not add a line.
    Thalk::GC::EventSendChatToPrivateByName kSuccess;
    Deliver(kSuccess);
    EXPECT_EQ(m_pState->GetGuiChat()->GetFilterLogs().at(1).m_lstLines.size(), 1u);
}

// The leader sees the crown on its own row and a check box and a cross on
// the others'; a member sees the crown only; the class reads "---" without one.
TEST_F(CSocialPanelsTest, RowsShowTheLeaderAndTheLeadersTools)
{
    // Three kinds of class: the local player's default 1 reads "Wizard", Bob has none set, and
    // Carol's value 6 reads "---" just as an unset one does.
    MakeGroup(LOCAL_ID, {Player(LOCAL_ID, LOCAL_NAME), Player(8, "Bob", -1), Player(9, "Carol", 6)});
    EXPECT_EQ(RowIds(), (std::vector<unsigned>{LOCAL_ID, 8, 9}));
    EXPECT_NE(RowPart(LOCAL_ID, "_Leader"), nullptr);
    // The leader cannot hand the lead to itself, so its own row has no such box.
    EXPECT_EQ(RowPart(LOCAL_ID, "_NewLeader"), nullptr);
    EXPECT_NE(RowPart(8, "_NewLeader"), nullptr);
    EXPECT_NE(RowPart(8, "_Expel"), nullptr);
    EXPECT_EQ(RowText(LOCAL_ID, "_HeroClass"), "Wizard");
    EXPECT_EQ(RowText(8, "_HeroClass"), "---");
    EXPECT_EQ(RowText(9, "_HeroClass"), "---");
    EXPECT_TRUE(IsEnabled("PlayersGroup/ButtonCreateGame"));
    EXPECT_TRUE(IsEnabled("PlayersGroup/ButtonLeaveGroup"));
    // The list's placeholder item must stay hidden while real rows are shown.
    EXPECT_FALSE(IsShown(std::string(CStateGuiStart::PLAYERS_LIST) + "/DummyItem01"));

    // Bob leads now: the crown moves and the tools go.
    Thalk::GC::EventNotificationGroupNewLeader kLeader;
    kLeader.GetData().set_group_label("G-1");
    kLeader.GetData().set_user_id(8);
    kLeader.GetData().set_user_name("Bob");
    // The notice names both the new leader and the one before, so the tools can go from every row
    // and not only from Bob's.
    kLeader.GetData().set_previous_leader_id(LOCAL_ID);
    Notice(kLeader, &Thalk::PlayersGroupInfo::OnNewLeader);
    EXPECT_EQ(RowPart(LOCAL_ID, "_Leader"), nullptr);
    EXPECT_NE(RowPart(8, "_Leader"), nullptr);
    EXPECT_EQ(RowPart(9, "_Expel"), nullptr);
    EXPECT_EQ(RowPart(9, "_NewLeader"), nullptr);
    // Creating a game is for the leader, so the button goes off as soon as the local player is a
    // plain member.
    EXPECT_FALSE(IsEnabled("PlayersGroup/ButtonCreateGame"));
    m_pState->Update(16);
}

// Notices without the fields they need change nothing on the panel.
TEST_F(CSocialPanelsTest, GroupNoticesWithMissingFieldsChangeNothing)
{
    // A valid group comes first, so that a notice wrongly acted on would have a row to remove or
    // change.
    MakeGroup(LOCAL_ID, {Player(LOCAL_ID, LOCAL_NAME), Player(8, "Bob")});
    const std::vector<unsigned> vRows = RowIds();
    ASSERT_EQ(vRows.size(), 2u);
    // The notices below use Deliver() and not Notice(): the cache stays as it is, and the panel
    // itself has to turn them down.
    std::vector<std::function<void()>> vNotices;
    vNotices.push_back(
        [&]
        {
            // A departure that does not say who left.
            Thalk::GC::EventNotificationGroupPlayerLeft k;
            k.GetData().set_group_label("G-1");
            Deliver(k);
        });
    vNotices.push_back(
        [&]
        {
            // An expulsion that names the user but not the group.
            Thalk::GC::EventNotificationGroupExpelledPlayer k;
            k.GetData().set_user_id(8);
            Deliver(k);
        });
    vNotices.push_back(
        [&]
        {
            // A new leader without the group label, so the crown and the tools must stay where
            // they are.
            Thalk::GC::EventNotificationGroupNewLeader k;
            k.GetData().set_user_id(8);
            Deliver(k);
        });
    vNotices.push_back(
        [&]
        {
            Thalk::GC::EventNotificationGroupHeroChanged k;
            Deliver(k);
        });
    vNotices.push_back(
        [&]
        {
            Thalk::GC::EventNotificationGroupNewPlayerJoined k;
            Deliver(k);
        });
    vNotices.push_back(
        [&]
        {
            // An invited player without an id, for whom no row could be found again later.
            Thalk::GC::EventNotificationGroupPlayerInvited k;
            k.GetData().set_group_label("G-1");
            Deliver(k);
        });
    vNotices.push_back(
        [&]
        {
            Thalk::GC::EventNotificationGroupInvitationToJoinAnswer k;
            k.GetData().set_answer(Group::DECLINE);
            Deliver(k);
        });
    vNotices.push_back(
        [&]
        {
            // An invitation with its sender but no group label, so there is no group that an
            // answer could go to.
            Thalk::GC::EventNotificationGroupInvitationToJoin k;
            k.GetData().set_sender_user_id(8);
            k.GetData().set_sender_user_name("Bob");
            Deliver(k);
        });
    vNotices.push_back(
        [&]
        {
            // A game announced without its data: it must lead neither to a refusal nor to saving
            // the hero, hence the check for no requests below.
            Thalk::GC::EventNotificationGroupGameCreation k;
            k.GetData().set_group_label("G-1");
            Deliver(k);
        });
    for (std::size_t i = 0; i < vNotices.size(); ++i)
    {
        vNotices[i]();
        // A frame is run before the checks, so that an effect put off until the update would show
        // as well.
        m_pState->Update(16);
        EXPECT_EQ(RowIds(), vRows) << "notice " << i;
        EXPECT_EQ(RowText(8, "_UserName"), "Bob") << "notice " << i;
        EXPECT_TRUE(InvitationRows().empty()) << "notice " << i;
        EXPECT_TRUE(m_menuHost.m_vRequests.empty()) << "notice " << i;
    }
}

// Expired invitations go by their group label, the oldest row of a label first.
TEST_F(CSocialPanelsTest, InvitationsExpireByTheirLabel)
{
    // Bob's invitation arrives at 0 s, and Carol's and Dave's at 10 s. Bob and Dave share the
    // label "G-A", so the label alone cannot say which of the two expired.
    Invite("Bob", "G-A");
    Frames(10, 1000);
    Invite("Carol", "G-B");
    Invite("Dave", "G-A");
    ASSERT_EQ(InvitationRows().size(), 3u);
    EXPECT_TRUE(IsShown(CStateGuiStart::INVITATIONS_CONTAINER));
    // The invitations take the place of the player list while there are some.
    EXPECT_FALSE(IsShown(CStateGuiStart::PLAYERS_LIST));
    // The ids are copied because the map shrinks later. It is ordered by id and ids grow with each
    // arrival, so vIds[0] is Bob's.
    const std::vector<std::uint32_t> vIds = [&]
    {
        std::vector<std::uint32_t> v;
        for (const auto& [uiId, strLabel] : m_pState->GetGroupInvitations())
            v.push_back(uiId);
        return v;
    }();
    ASSERT_EQ(vIds.size(), 3u);
    // Ten steps of 999 ms bring the clock to 19.99 s, just short of the age at which Bob's
    // invitation expires.
    Frames(10, 999);
    EXPECT_EQ(InvitationRows().size(), 3u);
    // Twenty milliseconds more make 20.01 s, so an invitation lives about 20 seconds.
    Frames(1, 20);
    // Bob's (G-A, the first) went; Dave's G-A row stays.
    ASSERT_EQ(m_pState->GetGroupInvitations().size(), 2u);
    EXPECT_EQ(m_pState->GetGroupInvitations().count(vIds[0]), 0u);
    EXPECT_EQ(InvitationRows().size(), 2u);
    // At 30.01 s Carol's and Dave's are 20.01 s old, and both expire.
    Frames(10, 1000);
    EXPECT_TRUE(m_pState->GetGroupInvitations().empty());
    EXPECT_TRUE(InvitationRows().empty());
    // The cache lists expired invitations for the menus to collect; an empty list means that each
    // was taken once and will not be handled again.
    EXPECT_TRUE(GroupInfo()->GetInvitationsManager()->GetExpiredInvitations().empty());
}

// At most eight invitation rows; ids keep growing; accepting removes the row.
TEST_F(CSocialPanelsTest, AtMostEightInvitationRows)
{
    // Nine invitations with different senders and labels, so the ninth is turned away for lack of
    // room and not as a duplicate.
    for (int i = 0; i < 9; ++i)
        Invite("Sender" + std::to_string(i), "G-" + std::to_string(i));
    EXPECT_EQ(InvitationRows().size(), CStateGuiStart::MAX_INVITATION_ROWS);
    EXPECT_EQ(m_pState->GetGroupInvitations().size(), CStateGuiStart::MAX_INVITATION_ROWS);
    // The map is ordered by id, so its last entry is the newest invitation that got a row.
    const std::uint32_t uiLast = m_pState->GetGroupInvitations().rbegin()->first;
    CEGUI::Window* pAccept = nullptr;
    // A row's window id is its invitation's id, and its buttons are named after the row, which is
    // how the accept button is reached.
    for (CEGUI::Window* pRow : InvitationRows())
        if (pRow->getID() == uiLast)
            pAccept = pRow->getChild(std::string(pRow->getName().c_str()) + "_AcceptIcon");
    ASSERT_NE(pAccept, nullptr);
    CEGUI::WindowEventArgs args(pAccept);
    pAccept->fireEvent(CEGUI::PushButton::EventClicked, args, CEGUI::PushButton::EventNamespace);
    // The invitation is forgotten at once, while the rows are counted only after a frame has run.
    EXPECT_EQ(m_pState->GetGroupInvitations().count(uiLast), 0u);
    m_pState->Update(16);
    EXPECT_EQ(InvitationRows().size(), CStateGuiStart::MAX_INVITATION_ROWS - 1);
    m_pState->DeclineAllGroupInvitations();
    EXPECT_TRUE(InvitationRows().empty());
    Invite("Eve", "G-Z");
    // Emptying the list must not restart the numbering, or a late answer could reach a newer
    // invitation under the same id.
    EXPECT_GT(m_pState->GetGroupInvitations().begin()->first, uiLast);
}

// An invitation's accept and decline buttons each name what they answer
// while the pointer is on them; the hints go with the row.
TEST_F(CSocialPanelsTest, AnInvitationsButtonsHaveTheirHints)
{
    Invite("Bob", "G-A");
    ASSERT_EQ(InvitationRows().size(), 1u);
    CEGUI::Window* pRow = InvitationRows()[0];
    const Thalk::CGuiPopUpManager* pPopUps = Thalk::CGuiPopUpManager::GetExistingInstance();
    ASSERT_NE(pPopUps, nullptr);
    // Each button is named after its row with the suffix added, so the full name is built from the
    // row's own.
    for (const auto& [szSuffix, szKey] : {std::pair{"_AcceptIcon", "PLAYERSGROUP_ACCEPT_INVITATION_HINT"},
                                          std::pair{"_DeclineIcon", "PLAYERSGROUP_DECLINE_INVITATION_HINT"}})
        ExpectHintShown(pRow->getChild(std::string(pRow->getName().c_str()) + szSuffix), szKey);
    // Counted while the row is still there, so that the last check can ask for exactly its two
    // hints to be gone, with all the others kept.
    const std::size_t uiHints = pPopUps->GetHints().size();
    m_pState->DeclineAllGroupInvitations();
    m_pState->Update(16);
    EXPECT_TRUE(InvitationRows().empty());
    EXPECT_EQ(pPopUps->GetHints().size(), uiHints - 2);
}

// The leader's crown, and the tools on the other members' rows, say what
// they are while the pointer is on them; the hints go with the rows.
TEST_F(CSocialPanelsTest, TheLeadersCrownAndToolsHaveTheirHints)
{
    MakeGroup(LOCAL_ID, {Player(LOCAL_ID, LOCAL_NAME), Player(8, "Bob")});
    const Thalk::CGuiPopUpManager* pPopUps = Thalk::CGuiPopUpManager::GetExistingInstance();
    ASSERT_NE(pPopUps, nullptr);
    // The count includes the crown's hint and the two on Bob's row. Expelling Bob must take away
    // his two and leave the crown's.
    const std::size_t uiHints = pPopUps->GetHints().size();
    ExpectHintShown(RowPart(LOCAL_ID, "_Leader"), "PLAYERSGROUP_LEADER_ICON_HINT");
    ExpectHintShown(RowPart(8, "_NewLeader"), "PLAYERSGROUP_NEW_LEADER_ICON_HINT");
    ExpectHintShown(RowPart(8, "_Expel"), "PLAYERSGROUP_EXPEL_ICON_HINT");
    // The crown takes the pointer for its hint and hands its clicks to the row.
    EXPECT_TRUE(RowPart(LOCAL_ID, "_Leader")->isMouseInputPropagationEnabled());
    // Expelling goes through the cache as well, so that a list rebuilt from it would not bring Bob
    // back.
    Thalk::GC::EventNotificationGroupExpelledPlayer kExpelled;
    kExpelled.GetData().set_group_label("G-1");
    kExpelled.GetData().set_user_id(8);
    kExpelled.GetData().set_user_name("Bob");
    Notice(kExpelled, &Thalk::PlayersGroupInfo::OnPlayerExpelled);
    m_pState->Update(16);
    EXPECT_EQ(RowPart(8, "_Expel"), nullptr);
    EXPECT_EQ(pPopUps->GetHints().size(), uiHints - 2);
}

// Names from other players show as they are, however long or marked; a
// second row for a shown user id replaces the first; ten rows at most.
TEST_F(CSocialPanelsTest, HostileNamesShowAsTheyAre)
{
    // Holds tags that the markup would act on, so a name passed on unescaped would lose characters
    // or change colour.
    const std::string strMarked = "#color#FF0000FFred#/color#[b]x";
    const std::string strLong(300, 'w');
    // Ids 8 and 10 have the same name, which shows that rows are told apart by id and not by name.
    MakeGroup(LOCAL_ID,
              {Player(LOCAL_ID, LOCAL_NAME), Player(8, strMarked), Player(9, strLong), Player(10, strMarked)});
    EXPECT_EQ(RowText(8, "_UserName"), strMarked);
    EXPECT_EQ(RowText(9, "_UserName"), strLong);
    EXPECT_EQ(RowText(10, "_UserName"), strMarked);
    m_pState->AddGroupPlayer(Player(8, "Bob"), false, true, false);
    // The replaced row is added again at the end: 7, 8, 9, 10 becomes 7, 9, 10, 8.
    EXPECT_EQ(RowIds(), (std::vector<unsigned>{LOCAL_ID, 9, 10, 8}));
    EXPECT_EQ(RowText(8, "_UserName"), "Bob");
    // Four rows are shown, so the first six of these ten fill the list and the last four are
    // turned away.
    for (unsigned uiId = 20; uiId < 30; ++uiId)
        m_pState->AddGroupPlayer(Player(uiId, "P" + std::to_string(uiId)), false, true, false);
    EXPECT_EQ(RowIds().size(), 10u);
    m_pState->Update(16);

    // The long name now serves as the group label, and the row's window name must not contain it.
    Invite(strMarked, strLong);
    ASSERT_EQ(InvitationRows().size(), 1u);
    CEGUI::Window* pRow = InvitationRows().front();
    EXPECT_EQ(std::string(pRow->getName().c_str()).find(strLong), std::string::npos);
    // The name in its colour, read as it was typed.
    const std::string strName = CStateGuiStart::MakeInvitationSenderText(strMarked);
    // Removing the sender's own colour tags and then undoing the escapes gives the typed name
    // back, with the line break added after it.
    EXPECT_EQ(Sdk::UnescapeGuiMarkup(Sdk::GetGuiShownText(strName)), strMarked + "\n");
    const auto vRuns = Sdk::ParseGuiMarkup(strName);
    ASSERT_FALSE(vRuns.empty());
}

// Joins, leaves and expulsions: the invited row gives way to the member's,
// the local player's departure empties the list.
TEST_F(CSocialPanelsTest, JoinsLeavesAndExpulsions)
{
    MakeGroup(LOCAL_ID, {Player(LOCAL_ID, LOCAL_NAME), Player(8, "Bob")});
    // An invited player has a row before joining, marked as invited and without the expel tool,
    // even though the local player leads.
    Thalk::GC::EventNotificationGroupPlayerInvited kInvited;
    kInvited.GetData().set_group_label("G-1");
    kInvited.GetData().set_invited_user_id(9);
    kInvited.GetData().set_invited_user_name("Carol");
    Notice(kInvited, &Thalk::PlayersGroupInfo::OnPlayerInvited);
    ASSERT_EQ(RowIds(), (std::vector<unsigned>{LOCAL_ID, 8, 9}));
    EXPECT_NE(RowPart(9, "_Invited"), nullptr);
    EXPECT_EQ(RowPart(9, "_Expel"), nullptr);

    // The join uses the id of the invited row, so the number and order of the rows stay the same
    // and only the contents of the row change.
    Thalk::GC::EventNotificationGroupNewPlayerJoined kJoined;
    *kJoined.GetData().mutable_data() = Player(9, "Carol", 2);
    Notice(kJoined, &Thalk::PlayersGroupInfo::OnNewPlayerJoined);
    EXPECT_EQ(RowIds(), (std::vector<unsigned>{LOCAL_ID, 8, 9}));
    EXPECT_EQ(RowPart(9, "_Invited"), nullptr);
    EXPECT_NE(RowPart(9, "_Expel"), nullptr);
    EXPECT_EQ(RowText(9, "_HeroClass"), "Thief");

    // The change of hero carries the whole player data; the class text must follow it and the name
    // must stay.
    Thalk::GC::EventNotificationGroupHeroChanged kHero;
    *kHero.GetData().mutable_group_player_data() = Player(9, "Carol", 3);
    Notice(kHero, &Thalk::PlayersGroupInfo::OnHeroChanged);
    EXPECT_EQ(RowText(9, "_HeroClass"), "Executioner");
    EXPECT_EQ(RowText(9, "_UserName"), "Carol");

    Thalk::GC::EventNotificationGroupExpelledPlayer kExpelled;
    kExpelled.GetData().set_group_label("G-1");
    kExpelled.GetData().set_user_id(8);
    kExpelled.GetData().set_user_name("Bob");
    Notice(kExpelled, &Thalk::PlayersGroupInfo::OnPlayerExpelled);
    EXPECT_EQ(RowIds(), (std::vector<unsigned>{LOCAL_ID, 9}));
    // The local player's own row stays while the player is in the group.
    m_pState->RemoveGroupPlayer(LOCAL_ID);
    // Removing the local player's row directly has no effect; only a notice that the local player
    // left clears the list.
    EXPECT_EQ(RowIds(), (std::vector<unsigned>{LOCAL_ID, 9}));

    // This goes to the menus without the cache, so the list is emptied by the notice itself.
    Thalk::GC::EventNotificationGroupPlayerLeft kLeft;
    kLeft.GetData().set_group_label("G-1");
    kLeft.GetData().set_user_id(LOCAL_ID);
    kLeft.GetData().set_user_name(LOCAL_NAME);
    Deliver(kLeft);
    EXPECT_TRUE(RowIds().empty());
    EXPECT_FALSE(IsEnabled("PlayersGroup/ButtonCreateGame"));
    EXPECT_FALSE(IsEnabled("PlayersGroup/ButtonLeaveGroup"));
    m_pState->Update(16);
}

// The leader's game of another name: a cancel with reason 2 and the box.
TEST_F(CSocialPanelsTest, TheLeadersGameOfAnotherVersionIsRefused)
{
    MakeGroup(8, {Player(8, "Bob"), Player(LOCAL_ID, LOCAL_NAME)});
    Thalk::GC::EventNotificationGroupGameCreation kGame;
    kGame.GetData().set_group_label("G-1");
    kGame.GetData().mutable_game_data()->set_id(55);
    // The tests that follow the leader's game use "Marrak-test"; this name differs, so the game
    // must be refused.
    kGame.GetData().mutable_game_data()->set_gamename("MarrakOther");
    Notice(kGame, &Thalk::PlayersGroupInfo::OnGroupGameCreation);
    // The cancel is the only request: a refused game must not start the hero's save, although the
    // home screen is shown.
    ASSERT_EQ(m_menuHost.Types(), (std::vector<std::string>{"GameCancelParticipationRequest"}));
    const auto kCancel = m_menuHost.Last<Thalk::GC::Matchmaking::GameCancelParticipationRequest>();
    EXPECT_EQ(kCancel.idgame(), 55u);
    EXPECT_EQ(kCancel.reason(), Thalk::GC::Matchmaking::GameNamesDiffer);
    EXPECT_EQ(OkBox(), "TITLE_WrongVersion | TEXT_WrongVersion");
    // A refused game leaves no trace in the cache, and the player stays on the home screen.
    EXPECT_FALSE(Data()->IsInGame());
    EXPECT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::HOME);
}

// The leader's game of this build, announced to a member: from any screen
// but home the member becomes a client of it at once, without its room,
// sees the box and the top menu's tab, and the tab opens the joined room.
TEST_F(CSocialPanelsTest, AMemberFollowsTheLeadersGameFromItsTab)
{
    MakeGroup(8, {Player(8, "Bob"), Player(LOCAL_ID, LOCAL_NAME)});
    // Off the home screen (offline, it leaves without its saves).
    m_menuHost.m_iMode = 0;
    ASSERT_TRUE(m_pState->GotoLearnToPlay(CEGUI::EventArgs()));
    // Online again before the notice arrives; the mode was changed only to leave home without
    // saving.
    m_menuHost.m_iMode = StartMenuTest::CRecordingStartMenuHost::MODE_ONLINE;
    ASSERT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::LEARNTOPLAY);
    // Drops what was recorded so far, so the empty list checked below speaks of the notice alone.
    m_menuHost.m_vRequests.clear();
    EXPECT_FALSE(IsShown("TopMenu/backtowaitingroom"));
    Thalk::GC::EventNotificationGroupGameCreation kGame;
    kGame.GetData().set_group_label("G-1");
    kGame.GetData().mutable_game_data()->set_id(55);
    kGame.GetData().mutable_game_data()->set_gamename("Marrak-test");
    kGame.GetData().mutable_game_data()->set_levelname("Demo_Tokyo");
    Notice(kGame, &Thalk::PlayersGroupInfo::OnGroupGameCreation);
    // Away from home there is no hero to save and the name matches, so neither a save nor a cancel
    // is sent.
    EXPECT_TRUE(m_menuHost.Types().empty());
    EXPECT_TRUE(Data()->IsInGame());
    EXPECT_EQ(Data()->GetCurrentGame().id(), 55u);
    // Pending means that the game is joined but its room has not been opened yet; deferred would
    // mean that it still waits for a save.
    EXPECT_TRUE(m_pState->IsGroupGamePending());
    EXPECT_FALSE(m_pState->IsGroupGameDeferred());
    EXPECT_EQ(m_pState->GetCurrentLevelName(), "Demo_Tokyo");
    EXPECT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::LEARNTOPLAY);
    EXPECT_EQ(OkBox(), "TITLE_PLAYERSGROUP_GAME_CREATION | TEXT_PLAYERSGROUP_GAME_CREATION");
    EXPECT_TRUE(IsShown("TopMenu/backtowaitingroom"));
    HideOkBox();
    // Opening the room ends the pending state, so the tab that led to it disappears.
    Fire("TopMenu/backtowaitingroom");
    EXPECT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::TEAM);
    EXPECT_FALSE(m_pState->IsGroupGamePending());
    EXPECT_TRUE(IsShown("TeamMenu"));
    EXPECT_FALSE(IsShown("TopMenu/backtowaitingroom"));
    EXPECT_EQ(TextOf("TeamMenu/fond/BorderMapPlaying/Head/title"), "Demo_Tokyo");
}

// Announced while the home screen is shown: the hero is saved first, and
// the game is followed once the inventory's save is answered.
TEST_F(CSocialPanelsTest, OnTheHomeScreenTheLeadersGameWaitsForTheHerosSave)
{
    MakeGroup(8, {Player(8, "Bob"), Player(LOCAL_ID, LOCAL_NAME)});
    // Clears the record so that the two saves are the only requests seen below.
    m_menuHost.m_vRequests.clear();
    Thalk::GC::EventNotificationGroupGameCreation kGame;
    kGame.GetData().set_group_label("G-1");
    kGame.GetData().mutable_game_data()->set_id(56);
    kGame.GetData().mutable_game_data()->set_gamename("Marrak-test");
    Notice(kGame, &Thalk::PlayersGroupInfo::OnGroupGameCreation);
    EXPECT_EQ(m_menuHost.Types(), (std::vector<std::string>{"RequestHeroUpdateHistory", "RequestHeroUpdateInventory"}));
    // Until the save is answered the game is put off: not pending, and no box tells the player
    // about it.
    EXPECT_TRUE(m_pState->IsGroupGameDeferred());
    EXPECT_FALSE(m_pState->IsGroupGamePending());
    EXPECT_EQ(OkBox(), "");
    // The first answer alone must not release the game, because the inventory could still be lost.
    Thalk::GC::EventUpdateHistory kHistory;
    Deliver(kHistory);
    EXPECT_EQ(OkBox(), "");
    Thalk::GC::EventHeroUpdateInventory kInventory;
    Deliver(kInventory);
    EXPECT_FALSE(m_pState->IsGroupGameDeferred());
    EXPECT_TRUE(m_pState->IsGroupGamePending());
    EXPECT_EQ(OkBox(), "TITLE_PLAYERSGROUP_GAME_CREATION | TEXT_PLAYERSGROUP_GAME_CREATION");
    EXPECT_TRUE(IsShown("TopMenu/backtowaitingroom"));
    // The character list is blocked once the game is followed, so the hero just saved stays the
    // one that is used.
    EXPECT_TRUE(IsShown("home/Window/CharSelect/CharList/BlockCharList"));
    EXPECT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::HOME);
}

// The invitations received are declined when the player creates a game,
// starts the tutorial or is let into a game: each is answered through the
// cache, which forgets it, before the game is asked for, and the
// invitation area is empty.
TEST_F(CSocialPanelsTest, ReceivedInvitationsAreDeclinedOnEnteringAGame)
{
    struct SCase
    {
        const char* szName;
        std::function<void()> fnEnter;
        // Null when the game is entered through an event, as no request is sent in that case.
        const char* szEntryRequest;
    };
    const SCase CASES[] = {
        {"create", [&] { m_pState->SendCreateGameRequest(CEGUI::EventArgs()); }, "CreateGameRequest"},
        {"tutorial", [&] { m_pState->LaunchSoloTutorial(CEGUI::EventArgs()); }, "CreateGameRequest"},
        {"join",
         [&]
         {
             Thalk::GC::GameParticipationEvent kJoined;
             kJoined.GetData().set_idgame(77);
             Deliver(kJoined);
         },
         nullptr},
    };
    // A reference into the cache, so its size follows every invitation received and answered
    // during the loop.
    const auto& vReceived = GroupInfo()->GetInvitationsManager()->GetReceivedInvitations();
    for (const SCase& kCase : CASES)
    {
        Invite("Bob", "G-B");
        Invite("Carol", "G-C");
        ASSERT_EQ(InvitationRows().size(), 2u) << kCase.szName;
        ASSERT_EQ(vReceived.size(), 2u) << kCase.szName;
        m_menuHost.m_vRequests.clear();
        // Starts at 2, so the comparison with 0 below fails if the hook is never called.
        std::size_t uiReceivedAtRequest = vReceived.size();
        // Samples the number of invitations at the moment a request goes out, which shows that the
        // declines came before it and not merely by the end.
        m_menuHost.m_fnOnRequest = [&] { uiReceivedAtRequest = vReceived.size(); };
        kCase.fnEnter();
        // The hook refers to a variable of this turn of the loop and must not outlive it.
        m_menuHost.m_fnOnRequest = nullptr;
        EXPECT_TRUE(vReceived.empty()) << kCase.szName;
        if (kCase.szEntryRequest != nullptr)
        {
            // The recorded list holds the entry request alone; the declines go through the cache
            // and do not appear in it.
            EXPECT_EQ(m_menuHost.Types(), std::vector<std::string>{kCase.szEntryRequest}) << kCase.szName;
            EXPECT_EQ(uiReceivedAtRequest, 0u) << kCase.szName;
        }
        EXPECT_TRUE(InvitationRows().empty()) << kCase.szName;
        EXPECT_TRUE(m_pState->GetGroupInvitations().empty()) << kCase.szName;
        m_pState->Update(16);
    }
}

// Closing and opening the panels again: expanded, same rows, the chat
// window kept, the tab positions measured as at the first opening.
TEST_F(CSocialPanelsTest, ClosingAndReopeningKeepsWhatLasts)
{
    MakeGroup(LOCAL_ID, {Player(LOCAL_ID, LOCAL_NAME), Player(8, "Bob")});
    const float fSelected = m_pState->GetChatTabSelectedY();
    // Collapsed on purpose, so that finding the group expanded after reopening proves the state
    // was reset.
    Fire("PlayersGroup/Title/UpButton");
    // The address is kept to check that reopening reuses the same chat object, and with it its
    // logs.
    Thalk::CGuiChat* pChat = m_pState->GetGuiChat();
    m_pState->CloseSocialPanels();
    EXPECT_TRUE(m_pState->GetGroupPlayerWindows().empty());
    m_pState->OpenSocialPanels();
    EXPECT_TRUE(CStateGuiStart::IsPlayersGroupExpanded());
    EXPECT_TRUE(IsShown("PlayersGroup/Title/UpButton"));
    // The row windows were dropped on closing, so these rows were built again from the group in
    // the cache.
    EXPECT_EQ(RowIds(), (std::vector<unsigned>{LOCAL_ID, 8}));
    EXPECT_EQ(m_pState->GetGuiChat(), pChat);
    // Measuring while the tabs are displaced would give another value; a small difference from
    // rounding is allowed.
    EXPECT_NEAR(m_pState->GetChatTabSelectedY(), fSelected, 1e-3f);
    // Closing a chat that is already closed also reports success, so callers need not check first.
    EXPECT_TRUE(m_pState->CloseChat());
    EXPECT_TRUE(m_pState->CloseChat());
}

// Hero creation closes the side panels, and the next screen that has them
// opens them again: the chat comes back with its input line.
TEST_F(CSocialPanelsTest, TheChatComesBackAfterHeroCreation)
{
    // Shown: visible, taking the mouse and not faded out.
    const auto shown = [this](const std::string& strPanel)
    {
        // Being disabled and the alpha are both taken with the parents' state, so a panel inside a
        // faded or disabled parent does not count as shown.
        const CEGUI::Window* pPanel = Cegui(strPanel);
        return IsShown(strPanel) && !pPanel->isEffectiveDisabled() && pPanel->getEffectiveAlpha() > 0.0f;
    };
    // Home's saves done, as their answers end them.
    ASSERT_TRUE(m_pState->LeaveHome(true, false));
    // Home has to be left first, as if its saves had been answered, for hero creation to open at
    // once.
    ASSERT_TRUE(m_pState->GotoCreateHero(CEGUI::EventArgs()));
    ASSERT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::CREATEHERO);
    // The panels' fades.
    GameFrames(120);
    // Checked after the fades have had their frames, since a panel that is still fading has some
    // alpha left.
    for (const char* szPanel : {"Chat", "LeftFixMenu", "PlayersGroup"})
        EXPECT_FALSE(shown(szPanel)) << szPanel;
    ASSERT_TRUE(m_pState->GotoHome());
    GameFrames(120);
    // The input line is listed separately, because the chat panel could come back while its line
    // stays hidden or disabled.
    for (const char* szPanel : {"Chat", "Chat/CanalFond/MessageBox", "LeftFixMenu", "PlayersGroup"})
        EXPECT_TRUE(shown(szPanel)) << szPanel;
}
} // namespace
