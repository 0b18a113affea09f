/*
 * Drives the start menu state through the shared fixture and checks what it leaves behind. Most
 * tests bring the menu up with Start(), then feed messages to OnEvent or call the state's update
 * methods directly, and afterwards read the dispatched rows, boxes, windows, phases and timers.
 * The slide and pager tests use the menu's windows but call free helper functions, and the
 * trimming test needs no GUI at all. Within a test the steps share one state, so their order
 * matters: a box or status left by one step is what the next one meets.
 */
#include "StartMenuFixture.h"

#include "Sdk/GUI/GuiText.h"
#include "Thalk/DataInfo/Invitations.h"
#include "Thalk/Game/Actors/GameCenter/GameCenterEvents.h"
#include "Thalk/Game/Actors/Gui/Core/StartMenuHelpers.h"
#include "Thalk/Gui/GuiPopUpManager.h"
#include "Thalk/Net/NetEvents.h"

#include <cmath>
#include <functional>
#include <memory>

namespace
{
using StartMenuTest::CStartMenuTest;
using Thalk::CStateGuiStart;
namespace GC = Thalk::GC;
using StartMenuDispatch = CStartMenuTest;

// Gives back a factory instead of a message, so a table can hold cases of unrelated classes and
// each message is built when its case runs. T must have a default constructor and a
// std::unique_ptr<T> must convert to the base pointer.
template <class T> std::function<std::unique_ptr<Sdk::CStateMsg>()> Make()
{
    return [] { return std::make_unique<T>(); };
}

// One dispatch check: a label for failure output, a factory for the message, and the rows expected
// to run for it.
struct SDispatchCase
{
    const char* szClass;
    std::function<std::unique_ptr<Sdk::CStateMsg>()> make;
    // Compared as a whole list, so an extra row or a different order fails as well as a missing
    // row. Empty stands for a message that no row takes, and then OnEvent must return false.
    std::vector<int> viRows;
};

// Every row's class reaches its row, in the table's order: the pop-up rows
// let an answer nobody there waits for go on to its screen row, the
// connection row lets the message go on, a derived error matches its base's row.
TEST_F(StartMenuDispatch, EachMessageRunsItsRowAndOnlyThePassThroughsGoOn)
{
    Start();
    // The first three classes also have pop-up rows, 1 to 3, as the next test shows. Here nobody
    // waits for those answers, so just the screen rows 28, 29 and 41 are expected: a pop-up row
    // that lets a message pass does not appear in the list. Row 65 has no entry here and is
    // checked by the loading screen test. One state takes the whole table, so each message meets
    // whatever the earlier ones left behind.
    const SDispatchCase aCases[] = {
        {"EventHeroStatistics", Make<GC::EventHeroStatistics>(), {28}},
        {"EventHeroRewards", Make<GC::EventHeroRewards>(), {29}},
        {"EventHeroList", Make<GC::EventHeroList>(), {41}},
        {"LogoutEvent", Make<GC::LogoutEvent>(), {5}},
        {"EventGameCreate", Make<GC::EventGameCreate>(), {7}},
        {"GameParticipationEvent", Make<GC::GameParticipationEvent>(), {8}},
        {"GameCancelParticipationEvent", Make<GC::GameCancelParticipationEvent>(), {9}},
        {"EventSearchGame", Make<GC::EventSearchGame>(), {10}},
        {"UpdateGameStatusEvent", Make<GC::UpdateGameStatusEvent>(), {11}},
        {"EventCancelGame", Make<GC::EventCancelGame>(), {12}},
        {"EventNotificationGameKicked", Make<GC::EventNotificationGameKicked>(), {13}},
        {"EventGameKickParticipant", Make<GC::EventGameKickParticipant>(), {14}},
        {"EventCancelGameNotification", Make<GC::EventCancelGameNotification>(), {15}},
        {"EventHeroCreate", Make<GC::EventHeroCreate>(), {18}},
        {"EventDelete", Make<GC::EventDelete>(), {19}},
        {"EventUpdateHistory", Make<GC::EventUpdateHistory>(), {20}},
        {"EventHeroUpdateInventory", Make<GC::EventHeroUpdateInventory>(), {22}},
        {"EventUpdateCustom", Make<GC::EventUpdateCustom>(), {23}},
        {"EventSendChatToPrivateByName", Make<GC::EventSendChatToPrivateByName>(), {24}},
        {"EventSendChatToUsersGroup", Make<GC::EventSendChatToUsersGroup>(), {25}},
        {"EventNotificationChatMessage", Make<GC::EventNotificationChatMessage>(), {26}},
        {"EventUpdateWeapon", Make<GC::EventUpdateWeapon>(), {27}},
        {"EventUpdateRelationship", Make<GC::EventUpdateRelationship>(), {32}},
        {"UserStatusChanged", Make<GC::EventNotificationRelationshipUserStatusChanged>(), {33}},
        {"UserHeroChanged", Make<GC::EventNotificationRelationshipUserHeroChanged>(), {34}},
        {"EventNoticeGameEndFailed", Make<GC::EventNoticeGameEndFailed>(), {35}},
        {"EventNoticeGameEndSucceded", Make<GC::EventNoticeGameEndSucceded>(), {36}},
        {"EventHeroSearch", Make<GC::EventHeroSearch>(), {37}},
        {"EventUserSearch", Make<GC::EventUserSearch>(), {38}},
        {"EventGetNews", Make<GC::EventGetNews>(), {39}},
        {"EventNotificationEquipableBought", Make<GC::EventNotificationEquipableBought>(), {40}},
        {"EventGroupInvitationToJoin", Make<GC::EventGroupInvitationToJoin>(), {42}},
        {"EventGroupLeave", Make<GC::EventGroupLeave>(), {43}},
        {"EventNotificationGroupCreation", Make<GC::EventNotificationGroupCreation>(), {44}},
        {"EventNotificationGroupDestruction", Make<GC::EventNotificationGroupDestruction>(), {45}},
        {"GroupInvitationToJoin", Make<GC::EventNotificationGroupInvitationToJoin>(), {46}},
        {"GroupInvitationToJoinAnswer", Make<GC::EventNotificationGroupInvitationToJoinAnswer>(), {47}},
        {"EventNotificationGroupData", Make<GC::EventNotificationGroupData>(), {48}},
        {"GroupPlayerInvited", Make<GC::EventNotificationGroupPlayerInvited>(), {49}},
        {"GroupNewPlayerJoined", Make<GC::EventNotificationGroupNewPlayerJoined>(), {50}},
        {"GroupPlayerLeft", Make<GC::EventNotificationGroupPlayerLeft>(), {51}},
        {"GroupHeroChanged", Make<GC::EventNotificationGroupHeroChanged>(), {52}},
        {"GroupExpelledPlayer", Make<GC::EventNotificationGroupExpelledPlayer>(), {53}},
        {"GroupNewLeader", Make<GC::EventNotificationGroupNewLeader>(), {54}},
        {"GroupGameCreation", Make<GC::EventNotificationGroupGameCreation>(), {55}},
        {"GroupPlayerRemoved", Make<GC::EventNotificationGroupPlayerRemoved>(), {56}},
        {"EventHeroStatRanking", Make<GC::EventHeroStatRanking>(), {57}},
        {"EventGetStatHistoryList", Make<GC::EventGetStatHistoryList>(), {58}},
        {"CNetEventConnectComplete", Make<Thalk::CNetEventConnectComplete>(), {59}},
        {"CNetError", Make<Thalk::CNetError>(), {60}},
        {"CNetErrorHost", Make<Thalk::CNetErrorHost>(), {60}},
        {"CStateMsgPlayerReadyStateChanged", Make<Thalk::CStateMsgPlayerReadyStateChanged>(), {61}},
        {"CStateMsgGuiLanGameRefresh", Make<Thalk::CStateMsgGuiLanGameRefresh>(), {62}},
        {"CStateMsgGuiRefreshTeam", Make<Thalk::CStateMsgGuiRefreshTeam>(), {63}},
        {"CStateMsgGuiStartGameCountdown", Make<Thalk::CStateMsgGuiStartGameCountdown>(), {64}},
        {"CNetEventHostDisconnected", Make<Thalk::CNetEventHostDisconnected>(), {66}},
        {"InvitationsExpired", Make<Thalk::CStateMsgGuiGameCenterGroupInvitationsToJoinExpired>(), {67}},
        {"CNetEventHostQuery (no row)", Make<Thalk::CNetEventHostQuery>(), {}},
    };
    for (const SDispatchCase& kCase : aCases)
    {
        // The test owns the message, and OnEvent gets a plain pointer. It is destroyed at the end
        // of the pass, through the base class.
        std::unique_ptr<Sdk::CStateMsg> pMessage = kCase.make();
        EXPECT_EQ(m_pState->OnEvent(pMessage.get()), !kCase.viRows.empty()) << kCase.szClass;
        // The list has to belong to the latest message alone. The last case proves it:
        // CNetEventHostQuery expects an empty list although the message before it ran row 67.
        EXPECT_EQ(m_pState->GetLastDispatchRows(), kCase.viRows) << kCase.szClass;
    }
}

// An answer the pop-up manager waits for goes to it and no further.
TEST_F(StartMenuDispatch, ThePopUpManagerTakesTheHeroAnswersItWaitsFor)
{
    Start();
    Thalk::CGuiPopUpManager* pPopUps = Thalk::CGuiPopUpManager::GetExistingInstance();
    ASSERT_NE(pPopUps, nullptr);
    Thalk::CGuiPopUpManager::SetRequestSender([](const google::protobuf::Message&) { return true; });
    const struct
    {
        Thalk::CGuiPopUpManager::EWait eWait;
        std::function<std::unique_ptr<Sdk::CStateMsg>()> make;
        int iRow;
    } aCases[] = {
        {Thalk::CGuiPopUpManager::WAIT_HERO_STATS, Make<GC::EventHeroStatistics>(), 1},
        {Thalk::CGuiPopUpManager::WAIT_HERO_REWARDS, Make<GC::EventHeroRewards>(), 2},
        {Thalk::CGuiPopUpManager::WAIT_HERO_LIST, Make<GC::EventHeroList>(), 3},
    };
    for (const auto& kCase : aCases)
    {
        // The same request body serves all three waits. What changes from case to case is eWait,
        // and the answer class has to match it: WAIT_HERO_STATS goes with EventHeroStatistics, for
        // example.
        ASSERT_TRUE(Thalk::CGuiPopUpManager::SendHeroRequest(kCase.eWait, Thalk::GC::Hero::RequestHeroList()));
        std::unique_ptr<Sdk::CStateMsg> pAnswer = kCase.make();
        m_pState->OnEvent(pAnswer.get());
        // With the wait pending, EventHeroStatistics runs row 1 and nothing else. The same class
        // with no wait ends in row 28 in the table test above.
        EXPECT_EQ(m_pState->GetLastDispatchRows(), std::vector<int>{kCase.iRow});
    }
    // The sender was installed through a static call and not on this test's state, so it is taken
    // out again before the test ends.
    Thalk::CGuiPopUpManager::SetRequestSender(nullptr);
}

// A later screen's answer closes its waiting box whatever its outcome.
TEST_F(StartMenuDispatch, ALaterScreensAnswerClosesItsWaitingBox)
{
    Start();
    Thalk::MarrakDialBoxManager::GetInstance()->ShowDialBox("t", "x", CStateGuiStart::BOX_SET_STORY);
    // Two boxes wait at once, so the first answer has to pick out its own. A handler that closed
    // all waiting boxes would fail the first check below.
    Thalk::MarrakDialBoxManager::GetInstance()->ShowDialBox("t", "x", CStateGuiStart::BOX_HERO_CREATE);
    GC::EventUpdateHistory kStory;
    m_pState->OnEvent(&kStory);
    EXPECT_EQ(WaitBoxes(), std::vector<int>{CStateGuiStart::BOX_HERO_CREATE});
    GC::EventHeroCreate kCreate;
    // The first answer carried no error and this one carries a timeout, so both outcomes are
    // covered. A failed creation must not leave its waiting box on the screen.
    kCreate.SetError(GC::GameCenterError(GC::GameCenterError::ERROR_CALL_TIMEOUT, 0, 0, "CALLTIMEOUT", ""));
    m_pState->OnEvent(&kCreate);
    EXPECT_TRUE(WaitBoxes().empty());
}

// The network error box names the error's class and shows its message as
// it is; a news failure shows its box on any screen.
TEST_F(StartMenuDispatch, NetworkErrorsAndNewsFailuresShowTheirBoxes)
{
    Start();
    Thalk::CNetErrorHost kHost("no #color#FF0000FFroute");
    m_pState->OnEvent(&kHost);
    // OkBox gives title and text joined by a bar. The colour markup inside the message arrives
    // unescaped here, unlike the player names on the loading screen, which are escaped.
    EXPECT_EQ(OkBox(), "Network error: CNetErrorHost | no #color#FF0000FFroute");
    // The next check expects an empty string, meaning no box, so the network error box has to go
    // first.
    HideOkBox();
    GC::EventGetNews kNews;
    m_pState->OnEvent(&kNews);
    EXPECT_EQ(OkBox(), "");
    // The same message object is sent twice. Without an error it shows nothing, and with one it
    // brings up the failure box, so the error alone makes the difference.
    kNews.SetError(GC::GameCenterError(GC::GameCenterError::ERROR_SERVER_EXCEPTION, 1, 0, "X", ""));
    m_pState->OnEvent(&kNews);
    EXPECT_EQ(OkBox(), "TITLE_GETNEWSFAILED | TEXT_GETNEWSFAILED");
}

// The loading screen from the go-to-loading message: three and two players,
// the empty slots hidden, the own name in its colour, the other names as
// typed, no box over it, a background among the three.
TEST_F(StartMenuDispatch, TheLoadingScreenShowsBothTeamsFromTheGoToLoadingMessage)
{
    Start();
    auto kLogin = GC::LoginEvent();
    // This makes Alice the logged-in user. The first row of the teams below has the same name and
    // is also the one with its flag set to true, so both point at the same player.
    kLogin.GetData().set_name("Alice");
    m_pState->OnEvent(&kLogin);
    Thalk::MarrakDialBoxManager::GetInstance()->ShowDialBox("t", "x", CStateGuiStart::BOX_HERO_LIST);
    // By the checks below, the first field ends up in UserName and the third in Name. Eve's name
    // carries colour markup, to show that a typed name cannot colour itself.
    m_pState->SetLoadingTeams({{"Alice", "reward_None_level_0", "Merlin", true},
                               {"Bob", "T", "Robin", false},
                               {"#color#FF0000FFEve", "T", "X", false}},
                              {{"Carol", "T", "Hook", false}, {"Dan", "T", "Axe", false}});
    m_pState->SetSelectedMapName("Demo_Tokyo");
    // Fixes the random number so that the background is predictable. The expected pictures fit the
    // remainder by three plus one: 5 leaves 2 and gives LoadingBackground3, and 6 leaves 0 and
    // gives LoadingBackground1.
    m_menuHost.m_uiNextRandom = 5;
    Thalk::CStateMsgGuiGotoLoadingGame kGo;
    m_pState->OnEvent(&kGo);
    EXPECT_EQ(m_pState->GetLastDispatchRows(), std::vector<int>{65});
    EXPECT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::LOAD);
    EXPECT_FALSE(IsShown("Login"));
    EXPECT_FALSE(IsShown("TopMenu"));
    EXPECT_TRUE(WaitBoxes().empty());
    // All five slots of both teams are checked, the hidden ones too. With three and two players,
    // slots 4 and 5 must be hidden on the first team and slots 3 to 5 on the second.
    for (int iSlot = 1; iSlot <= 5; ++iSlot)
    {
        EXPECT_EQ(IsShown("Loading/Team1Border/P" + std::to_string(iSlot)), iSlot <= 3) << iSlot;
        EXPECT_EQ(IsShown("Loading/Team2Border/P" + std::to_string(iSlot)), iSlot <= 2) << iSlot;
    }
    // The own row shows its hero's name in the own colour, the account's plain.
    EXPECT_EQ(TextOf("Loading/Team1Border/P1/UserName"), "Alice");
    EXPECT_EQ(TextOf("Loading/Team1Border/P1/Name"), "#color#22845EFFMerlin#/color#");
    EXPECT_EQ(TextOf("Loading/Team1Border/P2/UserName"), "Bob");
    EXPECT_EQ(TextOf("Loading/Team1Border/P2/Name"), "Robin");
    // The expected text goes through the same escaping helper, so the markup has to reach the
    // label as plain characters.
    EXPECT_EQ(TextOf("Loading/Team1Border/P3/UserName"), Sdk::EscapeGuiMarkup("#color#FF0000FFEve"));
    EXPECT_EQ(TextOf("Loading/Team2Border/P2/Name"), "Axe");
    EXPECT_TRUE(IsShown("Loading/Team1Border/P1/Ping"));
    EXPECT_FALSE(IsShown("Loading/Team1Border/P2/Ping"));
    EXPECT_EQ(TextOf("Loading/MapImg/MapTitle"), "Demo_Tokyo");
    // The comment's text is the map's name with _MapDescription added.
    EXPECT_EQ(TextOf("Loading/BackComment/Comment"), "Demo_Tokyo_MapDescription");
    EXPECT_EQ(std::string(Cegui("Loading")->getProperty("Image").c_str()), "LoadingBackground/LoadingBackground3");
    EXPECT_TRUE(Cegui("Loading")->isAlwaysOnTop());
    m_menuHost.m_uiNextRandom = 6;
    // Enters the loading screen a second time, now by a direct call instead of a message. The
    // background has to be chosen on each entry, otherwise the picture would still be the third
    // one.
    ASSERT_TRUE(m_pState->GotoLoading());
    EXPECT_EQ(std::string(Cegui("Loading")->getProperty("Image").c_str()), "LoadingBackground/LoadingBackground1");
}

// A table of slides: speed 0.3 at 16 ms moves 0.0048; a move past the
// target stops on it and clears the flag; a dt of 0 moves nothing.
TEST_F(StartMenuDispatch, SlidesMoveBySpeedAndTimeAndStopOnTheirTarget)
{
    Start();
    CEGUI::Window* pWindow = Cegui("TopMenu/Save/Close");
    ASSERT_NE(pWindow, nullptr);
    struct SCase
    {
        // Start, target and end are relative positions, the scale part of a CEGUI coordinate, and
        // the speed is in those units per second. The time below is in milliseconds: 0.5 x 16 /
        // 1000 gives 0.008. In the third case 0.99 + 0.05 would be 1.04, so the window stops at 1.
        float fStart, fTarget, fSpeed;
        int iDt;
        bool bHorizontal;
        float fEnd;
        bool bStillMoving;
    } aCases[] = {
        {0.0f, 1.0f, 0.3f, 16, false, 0.0048f, true},
        {0.0f, 1.0f, 0.5f, 16, true, 0.008f, true},
        {0.99f, 1.0f, 1.0f, 50, false, 1.0f, false},
        {0.2f, 1.0f, 1.0f, 0, false, 0.2f, true},
    };
    for (const SCase& kCase : aCases)
    {
        // Both axes start alike, with a pixel offset of 3. The slide must bring the offset of its
        // own axis to 0, even in the last case, where a dt of 0 leaves the scale at 0.2.
        pWindow->setPosition(CEGUI::UVector2(CEGUI::UDim(kCase.fStart, 3.0f), CEGUI::UDim(kCase.fStart, 3.0f)));
        bool bIn = true;
        bool bOut = false;
        // The two flags are passed so that the helper can change them: bIn is cleared on arrival.
        // With bOut false, the null outgoing window must be left alone.
        Thalk::SlideWindow(bIn, bOut, pWindow, nullptr, kCase.fTarget, 0.0f, kCase.iDt, kCase.fSpeed,
                           kCase.bHorizontal);
        const CEGUI::UDim& kAxis = kCase.bHorizontal ? pWindow->getPosition().d_x : pWindow->getPosition().d_y;
        EXPECT_NEAR(kAxis.d_scale, kCase.fEnd, 1e-6f) << kCase.fSpeed << " " << kCase.iDt;
        EXPECT_EQ(kAxis.d_offset, 0.0f);
        EXPECT_EQ(bIn, kCase.bStillMoving);
    }
    bool bIn = false;
    bool bOut = true;
    pWindow->setPosition(CEGUI::UVector2(CEGUI::UDim(0.0f, 0.0f), CEGUI::UDim(0.1f, 0.0f)));
    // The other direction, with the incoming window null this time. The window moves towards the
    // second target: 0.1 - 1.0 x 200 / 1000 would be -0.1, so it stops at 0 and bOut is cleared.
    Thalk::SlideWindow(bIn, bOut, nullptr, pWindow, 1.0f, 0.0f, 200, 1.0f, false);
    EXPECT_EQ(pWindow->getPosition().d_y.d_scale, 0.0f);
    EXPECT_FALSE(bOut);
}

// A bouncing window at speed 2 follows sin(2 x phase) x 10 pixels and its
// phase starts again at 0 once it reached 2 pi.
TEST_F(StartMenuDispatch, BouncingWindowsFollowTheirPhaseAndWrapAtTwoPi)
{
    Start();
    CEGUI::Window* pWindow = Cegui("TopMenu/Save/Close");
    m_pState->AddBouncingWindow(pWindow, 2.0f);
    // The phase grows by the time in seconds, whatever the speed: 100 ms give 0.1. The speed of 2
    // comes in just inside the sine, so the offset is sin(0.2) x 10, about 1.99 pixels.
    m_pState->UpdateBouncingWindows(100);
    // Index 0 counts on this being the first bouncing window in the state's list.
    EXPECT_NEAR(m_pState->GetBouncingWindows()[0].m_fPhase, 0.1f, 1e-6f);
    EXPECT_NEAR(pWindow->getPosition().d_y.d_offset, std::sin(0.2f) * 10.0f, 1e-4f);
    // 0.1 + 6.1 is 6.2, still below 2 pi (about 6.283), so there is no wrap yet. The step of 0
    // that follows must not move the phase either.
    m_pState->UpdateBouncingWindows(6100);
    EXPECT_NEAR(m_pState->GetBouncingWindows()[0].m_fPhase, 6.2f, 1e-5f);
    m_pState->UpdateBouncingWindows(0);
    EXPECT_NEAR(m_pState->GetBouncingWindows()[0].m_fPhase, 6.2f, 1e-5f);
    // 6.2 + 0.1 is 6.3, past 2 pi. The phase drops to exactly 0 and the rest of about 0.017 is not
    // carried over, which is why this check allows no tolerance.
    m_pState->UpdateBouncingWindows(100);
    EXPECT_EQ(m_pState->GetBouncingWindows()[0].m_fPhase, 0.0f);
}

// The join list's clock: at 1000 ms a step the refresh comes on the 8th
// step, not the 7th, and the clock starts again at 0.
TEST_F(StartMenuDispatch, TheJoinListRefreshesOnTheEighthSecondAndRestartsAtZero)
{
    Start();
    // The counter is read after each step, so a refresh that came early or came twice would show.
    // Steps of a whole second place the limit between 7 and 8 seconds, no finer.
    for (int i = 1; i <= 8; ++i)
    {
        m_pState->UpdateJoinList(1000);
        EXPECT_EQ(m_pState->GetJoinListRefreshes(), i == 8 ? 1 : 0) << i;
    }
    EXPECT_EQ(m_pState->GetJoinListTimer(), 0.0f);
    // A step of no time right after the restart must leave the clock at 0.
    m_pState->UpdateJoinList(0);
    EXPECT_EQ(m_pState->GetJoinListTimer(), 0.0f);
}

// The connection icon turns only on the login screen while connecting.
TEST_F(StartMenuDispatch, TheConnectionIconTurnsOnlyWhileConnectingOnLogin)
{
    Start();
    const struct
    {
        // 2 is connecting, 1 is connected and 0 is failed, as the pictures in the next test show.
        int iStatus;
        bool bTurns;
    } aCases[] = {{2, true}, {1, false}, {0, false}};
    for (const auto& kCase : aCases)
    {
        m_pState->SetConnectionStatus(kCase.iStatus);
        const float fBefore = m_pState->GetConnectionIconAngle();
        // The icon is turned by the game's own step and not by a call on the state, so this also
        // checks that the state's update reaches it.
        m_game.PhysicStep(50);
        EXPECT_EQ(m_pState->GetConnectionIconAngle() > fBefore, kCase.bTurns) << kCase.iStatus;
    }
    m_pState->SetConnectionStatus(2);
    ASSERT_TRUE(m_pState->GotoHome());
    // Read after the change to the home screen, so whatever that change does to the angle does not
    // count. The status is still 2, which leaves the screen as the reason for the icon to stand
    // still.
    const float fBefore = m_pState->GetConnectionIconAngle();
    m_game.PhysicStep(50);
    EXPECT_EQ(m_pState->GetConnectionIconAngle(), fBefore);
}

// The login box's icon shows the picture of each status; a login screen
// built again shows the status's picture, not the layout's.
TEST_F(StartMenuDispatch, TheConnectionIconShowsEachStatussPicture)
{
    Start();
    // Looks the window up on each call, because going to the login screen builds its windows again
    // and a kept pointer could name a destroyed one. A missing icon gives a text that matches no
    // picture, so the check fails without reading through null.
    const auto image = []
    {
        CEGUI::Window* pIcon = GuiData::GetWindow(CStateGuiStart::CONNECTION_STATUS_WINDOW);
        return pIcon != nullptr ? std::string(pIcon->getProperty("Image").c_str()) : std::string("<no icon>");
    };
    // Status 1 comes twice, so success is also checked when it follows connecting.
    const std::pair<int, const char*> aCases[] = {{1, "TEXTURE_GUI/Connection_Success"},
                                                  {0, "TEXTURE_GUI/Connection_Failed"},
                                                  {2, "TEXTURE_GUI/Connection_Loading"},
                                                  {1, "TEXTURE_GUI/Connection_Success"}};
    for (const auto& [iStatus, szImage] : aCases)
    {
        m_pState->SetConnectionStatus(iStatus);
        EXPECT_EQ(image(), szImage) << iStatus;
    }
    // The layout's own picture, as a freshly loaded login box shows it.
    m_pState->SetConnectionStatus(0);
    // Changes the picture without the state's knowledge while the status stays 0. GotoLogin has to
    // apply the status again by itself, since no new status arrives to trigger it.
    GuiData::GetWindow(CStateGuiStart::CONNECTION_STATUS_WINDOW)
        ->setProperty("Image", "TEXTURE_GUI/Connection_Loading");
    ASSERT_TRUE(m_pState->GotoLogin());
    EXPECT_EQ(image(), "TEXTURE_GUI/Connection_Failed");
}

TEST(StartMenuHelpers, TrimmingCutsSpacesTabsAndLineFeedsInItsOrder)
{
    // The front follows the same order as the end, with line feeds cut after spaces and tabs. "
    // \t\nabc" loses all three characters, while "\n\t abc" loses just the line feed, because the
    // tab and space were still behind it when their turn came. Blanks between letters stay, and a
    // text of nothing but spaces becomes empty.
    const std::pair<const char*, const char*> aCases[] = {
        {"  abc  ", "abc"},
        {"\tabc\t", "abc"},
        {"\nabc\n", "abc"},
        // A space or tab before the trailing line feed stays: the line feeds go last.
        {"abc \t\n", "abc \t"},
        {"abc\n\t ", "abc"},
        {" \t\nabc", "abc"},
        {"\n\t abc", "\t abc"},
        {"", ""},
        {"   ", ""},
        {"a b", "a b"},
    };
    for (const auto& [szIn, szOut] : aCases)
    {
        std::string strText = szIn;
        // Trims the string in place, so each case works on its own copy of the input.
        Thalk::TrimGuiString(strText);
        EXPECT_EQ(strText, szOut) << '"' << szIn << '"';
    }
}

TEST_F(StartMenuDispatch, ThePagerShowsItsArrowsAndPage)
{
    Start();
    // Any window with the three children serves: the top menu's corner has them under other names.
    CEGUI::Window* pRoot = Cegui("TopMenu");
    CEGUI::WindowManager& kManager = CEGUI::WindowManager::getSingleton();
    CEGUI::Window* pPager = kManager.createWindow("DefaultWindow", "Pager");
    for (const char* szChild : {"Left", "Right", "Page"})
        pPager->addChild(kManager.createWindow("DefaultWindow", szChild));
    pRoot->addChild(pPager);
    // UpdatePager is given a path and not a window, so the tree built by hand is registered under
    // that path once its three children are attached. The pager is now a child of the top menu,
    // and CEGUI by default destroys child windows together with their parent.
    ASSERT_TRUE(m_gui.GetGuiSystem()->RegisterWindowTree(pPager, "TopMenu/Pager"));
    const struct
    {
        // Pages count from 1. The left arrow shows from page 2 on and the right one while pages
        // remain, so a single page shows neither.
        int iPage, iCount;
        bool bLeft, bRight;
        const char* szText;
    } aCases[] = {{1, 3, false, true, "1 / 3"},
                  {2, 3, true, true, "2 / 3"},
                  {3, 3, true, false, "3 / 3"},
                  {1, 1, false, false, "1 / 1"}};
    for (const auto& kCase : aCases)
    {
        Thalk::UpdatePager("TopMenu/Pager", kCase.iPage, kCase.iCount);
        EXPECT_EQ(pPager->getChild("Left")->isVisible(), kCase.bLeft) << kCase.szText;
        EXPECT_EQ(pPager->getChild("Right")->isVisible(), kCase.bRight) << kCase.szText;
        EXPECT_EQ(TextOf("TopMenu/Pager/Page"), kCase.szText);
    }
}

// The instance pointer lives with the state.
TEST_F(StartMenuDispatch, TheInstanceGoesWithTheState)
{
    Start();
    EXPECT_EQ(CStateGuiStart::GetInstance(), m_pState);
    m_pGui->PopAllStates();
    // The instance is checked after one more step, so the state has to be gone by then and not at
    // the very moment of the pop.
    m_game.PhysicStep(50);
    // The fixture's pointer named the state that has just gone, so it is cleared before anything
    // that runs later can use it.
    m_pState = nullptr;
    EXPECT_EQ(CStateGuiStart::GetInstance(), nullptr);
}
} // namespace
