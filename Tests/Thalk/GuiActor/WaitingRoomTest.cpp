#include "OptionsScreenFixture.h"
#include "StartMenuFixture.h"
#include "WaitingRoomFakeHost.h"

#include "DelvornMatchMakingDialect.pb.h"
#include "Sdk/GUI/GuiText.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Actors/GameCenter/GameCenterEvents.h"
#include "Thalk/Game/Actors/Gui/Lobby/WaitingRoomHost.h"
#include "Thalk/Gui/GuiPopUpManager.h"
#include "Thalk/Net/NetEvents.h"

#include <CEGUI/CEGUI.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using StartMenuTest::CStartMenuTest;
using Thalk::CStateGuiStart;
namespace GC = Thalk::GC;
using WaitingRoomTest::CFakeRoomHost;

constexpr std::uint32_t GAME_ID = 41;
constexpr const char* LAUNCH = "TeamMenu/BackLaunch/Launch";
constexpr const char* HOSTILE_NAME = "host#color#FF0000FF";

void SetFailed(GC::CGameCenterEvent& kEvent, const char* szLabel)
{
    kEvent.SetError(GC::GameCenterError(GC::GameCenterError::ERROR_SERVER_EXCEPTION, 1, 0, szLabel, ""));
}

class WaitingRoom : public CStartMenuTest
{
protected:
    void SetUp() override
    {
        CStartMenuTest::SetUp();
        Thalk::SetWaitingRoomHost(&m_room);
    }

    void TearDown() override
    {
        CStartMenuTest::TearDown();
        Thalk::SetWaitingRoomHost(nullptr);
        Thalk::DataInfoManager::GetInstance()->ClearCurrentGame();
    }

    // Logged in as alice, in the game GAME_ID of iMaxPlayers.
    void StartInGame(std::uint32_t uiMaxPlayers)
    {
        Start();
        GC::LoginEvent kLogin;
        kLogin.GetData().set_name("alice");
        kLogin.GetData().set_id(7);
        Deliver(kLogin);
        Thalk::DataInfoManager::GameData kGame;
        kGame.set_id(GAME_ID);
        kGame.set_maxplayers(uiMaxPlayers);
        kGame.set_levelname("Arena");
        Thalk::DataInfoManager::GetInstance()->SetCurrentGame(kGame);
        HideOkBox();
        m_pState->SetLevelName("Arena");
    }

    void OpenHost()
    {
        m_room.m_bHost = true;
        ASSERT_TRUE(m_pState->OpenHostWaitingRoom());
        // The launch panel comes once the room was shown more than 2 s.
        for (int i = 0; i < 4; ++i)
            m_pState->UpdateHostWaitingRoom(1000);
    }

    std::string ImageOf(const std::string& strName) const
    {
        CEGUI::Window* pWindow = Cegui(strName);
        return pWindow ? std::string(pWindow->getProperty("Image").c_str()) : "<no window>";
    }
    bool IsTicked(const std::string& strName) const
    {
        auto* pBox = dynamic_cast<CEGUI::ToggleButton*>(Cegui(strName));
        return pBox != nullptr && pBox->isSelected();
    }
    bool InGame() const { return Thalk::DataInfoManager::GetInstance()->IsInGame(); }

    CFakeRoomHost m_room;
};

// The slots of a game of 4: players first, then open places up to the
// game's two a team and closed ones after, the closed overlay drawn at 0.2;
// Launch follows the other players' ready states.
TEST_F(WaitingRoom, TheSlotsFollowTheLobbyAndLaunchWaitsForEveryOtherPlayer)
{
    struct SCase
    {
        const char* szName;
        bool bBobReady;
        bool bCarolReady;
        bool bLaunch;
    };
    const SCase aCases[] = {
        {"nobody ready", false, false, false},
        {"one of two ready", true, false, false},
        {"every other player ready", true, true, true},
    };
    StartInGame(4);
    m_room.AddPlayer(1, "alice", 1);
    OpenHost();
    // Alone, the host may launch at once.
    EXPECT_TRUE(IsShown(LAUNCH));
    EXPECT_TRUE(IsEnabled(LAUNCH));
    for (const SCase& kCase : aCases)
    {
        m_room.AddPlayer(2, "bob", 2, kCase.bBobReady);
        m_room.AddPlayer(3, "carol", 1, kCase.bCarolReady);
        Thalk::CStateMsgGuiRefreshTeam kRefresh;
        Deliver(kRefresh);
        EXPECT_EQ(IsEnabled(LAUNCH), kCase.bLaunch) << kCase.szName;
    }
    const auto& vTeam1 = m_pState->GetTeamSlots(1);
    ASSERT_EQ(vTeam1.size(), 5u);
    EXPECT_EQ(vTeam1[0].m_strPlayerName, "alice");
    EXPECT_EQ(vTeam1[1].m_strPlayerName, "carol");
    EXPECT_EQ(vTeam1[2].m_strPlayerName, CStateGuiStart::OPENED_SLOT);
    const int* aiStates2 = m_pState->GetSlotStates(2);
    EXPECT_EQ(aiStates2[0], CStateGuiStart::SLOT_TAKEN);
    EXPECT_EQ(aiStates2[1], CStateGuiStart::SLOT_OPEN);
    for (int i = 2; i < 5; ++i)
    {
        EXPECT_EQ(aiStates2[i], CStateGuiStart::SLOT_CLOSED) << i;
        const std::string strOverlay = "TeamMenu/fond/Team2Border/ClosedSlot" + std::to_string(i + 1);
        EXPECT_TRUE(IsShown(strOverlay)) << strOverlay;
        EXPECT_EQ(std::string(Cegui(strOverlay)->getProperty("Alpha").c_str()), "0.2");
    }
    EXPECT_FALSE(IsShown("TeamMenu/fond/Team2Border/ClosedSlot2"));
    // The host's crown, no ready box of its own, the others' boxes shown but locked, Kick for others only.
    EXPECT_EQ(ImageOf("TeamMenu/fond/Team1Border/P1/Ping"), "TEXTURE_GUI/Crow");
    EXPECT_FALSE(IsShown("TeamMenu/fond/CheckTeam1P1"));
    EXPECT_TRUE(IsShown("TeamMenu/fond/CheckTeam2P1"));
    EXPECT_FALSE(IsEnabled("TeamMenu/fond/CheckTeam2P1"));
    EXPECT_FALSE(IsShown("TeamMenu/fond/T1P1Control/Kick"));
    EXPECT_TRUE(IsShown("TeamMenu/fond/T2P1Control/Kick"));
    EXPECT_FALSE(IsShown("TeamMenu/fond/T2P2Control/Kick"));
    // The host's peer keeps every peer's view on its pings and ready states.
    EXPECT_GT(m_room.m_iPingSends, 0);
    EXPECT_EQ(m_room.m_iPingSends, m_room.m_iReadySends);
    EXPECT_EQ(TextOf("TeamMenu/fond/OptionFond/OptionsList/duration/fond/txt"), "ROUNDDURATION_INFINITE");
    EXPECT_EQ(TextOf("TeamMenu/fond/OptionFond/OptionsList/MatchType/fond/Txt"), "TeamFree");
    EXPECT_FALSE(IsShown("TeamMenu/fond/OptionFond/OptionsList/duration"));
}

// A joined player: its own ready box only is enabled, its ChangeTeam goes
// while it is ready; pings 100, 250 and 251 show their three icons and one
// warning; names from the lobby show escaped.
TEST_F(WaitingRoom, TheJoinedFormDrawsPingsReadyBoxesAndEscapedNames)
{
    StartInGame(10);
    m_room.AddPlayer(1, HOSTILE_NAME, 1, false, 0);
    m_room.AddPlayer(2, "alice", 2, false, 251);
    m_room.AddPlayer(3, "bob", 1, false, 100);
    m_room.AddPlayer(4, "carol", 2, false, 250);
    ASSERT_TRUE(m_pState->OpenJoinedWaitingRoom());
    EXPECT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::TEAM);
    EXPECT_EQ(m_pState->GetLocalTeam(), 2);
    EXPECT_FALSE(IsShown(LAUNCH));
    EXPECT_EQ(ImageOf("TeamMenu/fond/Team1Border/P2/Ping"), "Boutons/PingLow");
    EXPECT_EQ(ImageOf("TeamMenu/fond/Team2Border/P2/Ping"), "Boutons/PingMedium");
    EXPECT_EQ(ImageOf("TeamMenu/fond/Team2Border/P1/Ping"), "Boutons/PingHigh");
    EXPECT_NE(TextOf("TeamMenu/fond/Team1Border/P1/Titre"), HOSTILE_NAME);
    EXPECT_EQ(TextOf("TeamMenu/fond/Team1Border/P1/Titre"), Sdk::EscapeGuiMarkup(HOSTILE_NAME));
    EXPECT_TRUE(IsEnabled("TeamMenu/fond/CheckTeam2P1"));
    EXPECT_FALSE(IsEnabled("TeamMenu/fond/CheckTeam1P2"));
    EXPECT_FALSE(IsShown("TeamMenu/fond/CheckTeam1P1"));
    EXPECT_TRUE(IsShown("TeamMenu/fond/T2P1Control/ChangeTeam"));
    EXPECT_FALSE(IsShown("TeamMenu/fond/T1P2Control/Kick"));
    // Ready: the box ticks and ChangeTeam goes.
    m_room.AddPlayer(2, "alice", 2, true, 251);
    Thalk::CStateMsgPlayerReadyStateChanged kReady;
    Deliver(kReady);
    EXPECT_TRUE(IsTicked("TeamMenu/fond/CheckTeam2P1"));
    EXPECT_FALSE(IsShown("TeamMenu/fond/T2P1Control/ChangeTeam"));
    // Change team asks the other team.
    m_pState->OnChangeTeamClicked(CEGUI::EventArgs());
    EXPECT_EQ(m_room.m_vuiTeamsChosen, std::vector<std::uint32_t>{1});
    EXPECT_EQ(m_room.m_iPingSends, 0);
}

// A team-2 player waiting for a place: the arrow turned by pi and bobbing;
// once it waits no more the arrow goes and so does its bobbing.
TEST_F(WaitingRoom, AWaitingPlayerGetsTheTurnedBobbingArrowUntilItMoves)
{
    StartInGame(4);
    m_room.AddPlayer(1, "host", 1);
    m_room.AddPlayer(2, "alice", 1);
    m_room.AddPlayer(3, "bob", 2, false, 40, true);
    m_room.AddPlayer(4, "carol", 2);
    ASSERT_TRUE(m_pState->OpenJoinedWaitingRoom());
    const std::string strArrow = "TeamMenu/fond/Team2Border/P1/WhatDown";
    EXPECT_EQ(ImageOf(strArrow), "TEXTURE_GUI/DoubleArrow");
    ASSERT_EQ(m_pState->GetBouncingWindows().size(), 1u);
    EXPECT_EQ(m_pState->GetBouncingWindows()[0].m_pWindow, Cegui(strArrow));
    Thalk::CStateMsgGuiRefreshTeam kRefresh;
    Deliver(kRefresh);
    EXPECT_EQ(m_pState->GetBouncingWindows().size(), 1u);
    m_room.AddPlayer(3, "bob", 2);
    Deliver(kRefresh);
    EXPECT_EQ(ImageOf(strArrow), "");
    EXPECT_TRUE(m_pState->GetBouncingWindows().empty());
}

// Kick: the request names the game and the slot's hero; only a success
// removes the player, and not once the game starts; an error shows its box.
TEST_F(WaitingRoom, OnlyASuccessfulKickRemovesThePlayer)
{
    StartInGame(4);
    m_room.AddPlayer(1, "alice", 1);
    m_room.AddPlayer(2, "bob", 2);
    OpenHost();
    CEGUI::Window* pKick = Cegui("TeamMenu/fond/T2P1Control/Kick");
    ASSERT_NE(pKick, nullptr);
    EXPECT_EQ(pKick->getID(), 1u);
    EXPECT_EQ(pKick->getParent()->getID(), 2u);
    CEGUI::WindowEventArgs kArgs(pKick);
    m_pState->OnKickClicked(kArgs);
    const auto kRequest = m_menuHost.Last<GC::Matchmaking::RequestGameKickParticipant>();
    EXPECT_EQ(kRequest.idgame(), GAME_ID);
    EXPECT_EQ(kRequest.idhero(), 102u);

    struct SCase
    {
        const char* szLabel;
        bool bStarting;
        bool bRemoved;
        const char* szBox;
    };
    const SCase aCases[] = {
        {"CALLTIMEOUT", false, false, "TITLE_CALLTIMEOUT | TEXT_CALLTIMEOUT"},
        {"NOTGAMEOWNER", false, false, "TITLE_NOTGAMEOWNER | TEXT_NOTGAMEOWNER"},
        {"", true, false, ""},
        {"", false, true, ""},
    };
    for (const SCase& kCase : aCases)
    {
        m_pState->OnKickClicked(kArgs);
        m_room.m_bStarting = kCase.bStarting;
        GC::EventGameKickParticipant kAnswer;
        if (*kCase.szLabel != 0)
            SetFailed(kAnswer, kCase.szLabel);
        Deliver(kAnswer);
        EXPECT_EQ(m_room.m_vuiDestroyed.size(), kCase.bRemoved ? 1u : 0u) << kCase.szLabel;
        EXPECT_EQ(OkBox(), kCase.szBox) << kCase.szLabel;
        HideOkBox();
    }
    EXPECT_EQ(m_pState->GetTeamSlots(2)[0].m_strPlayerName, CStateGuiStart::OPENED_SLOT);
    // A Kick whose IDs name no column sends nothing.
    const std::size_t uiSent = m_menuHost.m_vRequests.size();
    pKick->setID(9);
    m_pState->OnKickClicked(kArgs);
    EXPECT_EQ(m_menuHost.m_vRequests.size(), uiSent);
}

// Frames of 16 ms: 5 after the first, 4 once fewer than 4000 ms are left, 1
// for the last second, the loading order on the frame that ends it; one
// frame of 5500 ms shows 1 and ends it at once. Only the host orders the loading.
struct SCountdownCase
{
    const char* szName;
    bool bHost;
    int iFrameMs;
    std::vector<std::string> vShown;
    int iFramesToEnd;
    int iLoadings;
};

class WaitingRoomCountdown : public WaitingRoom, public ::testing::WithParamInterface<SCountdownCase>
{
};

TEST_P(WaitingRoomCountdown, ShowsFiveToOneAndTheHostOrdersTheLoading)
{
    const SCountdownCase& kCase = GetParam();
    StartInGame(4);
    m_room.AddPlayer(1, kCase.bHost ? "alice" : "host", 1);
    m_room.AddPlayer(2, kCase.bHost ? "bob" : "alice", 2);
    if (kCase.bHost)
        OpenHost();
    else
        ASSERT_TRUE(m_pState->OpenJoinedWaitingRoom());
    Thalk::CStateMsgGuiStartGameCountdown kStart;
    Deliver(kStart);
    EXPECT_EQ(m_pState->GetCountdown(), CStateGuiStart::COUNTDOWN_MS);
    EXPECT_TRUE(m_room.m_bStarting);
    EXPECT_EQ(m_room.m_vbChatInput, std::vector<bool>{false});
    std::vector<std::string> vShown;
    int iFrames = 0;
    while (m_pState->GetCountdown() > 0 && iFrames < 1000)
    {
        const int iLeft = m_pState->GetCountdown();
        m_pState->UpdateGameCountdown(kCase.iFrameMs);
        ++iFrames;
        const std::string strText = TextOf("KeyRegister/Warning");
        if (vShown.empty() || vShown.back() != strText)
            vShown.push_back(strText);
        // The number changes as the second is entered.
        if (iLeft - kCase.iFrameMs > 0)
        {
            EXPECT_EQ(strText, std::to_string((iLeft - kCase.iFrameMs) / 1000 + 1));
        }
        EXPECT_FALSE(IsShown("KeyRegister/okbutt"));
        EXPECT_FALSE(IsShown("KeyRegister/cancelbutt"));
        if (m_pState->GetCountdown() > 0)
        {
            EXPECT_EQ(m_room.m_iGotoLoadingSends, 0);
        }
    }
    EXPECT_EQ(vShown, kCase.vShown);
    EXPECT_EQ(iFrames, kCase.iFramesToEnd);
    EXPECT_EQ(m_room.m_iGotoLoadingSends, kCase.iLoadings);
    EXPECT_EQ(m_pState->GetCurrentScreen() == CStateGuiStart::LOAD, kCase.bHost);
    if (!kCase.bHost)
    {
        // The host's order reaches the joined player.
        Thalk::CStateMsgGuiGotoLoadingGame kGo;
        Deliver(kGo);
        EXPECT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::LOAD);
    }
    // The loading takes the whole room and its pop-up along, in the game as it is.
    EXPECT_TRUE(InGame());
    EXPECT_TRUE(m_pState->GetTeamSlots(1).empty());
    EXPECT_FALSE(m_pState->IsHostRoom());
    GameFrames(60);
    EXPECT_FALSE(IsShown("TeamMenu"));
    EXPECT_FALSE(IsShown("KeyRegister"));
    // A finished countdown stays still.
    m_pState->UpdateGameCountdown(16);
    EXPECT_EQ(m_room.m_iGotoLoadingSends, kCase.iLoadings);
}

INSTANTIATE_TEST_SUITE_P(Frames, WaitingRoomCountdown,
                         ::testing::Values(SCountdownCase{"Host16ms", true, 16, {"5", "4", "3", "2", "1"}, 313, 1},
                                           SCountdownCase{"HostOne5500msFrame", true, 5500, {"1"}, 1, 1},
                                           SCountdownCase{"Joined16ms", false, 16, {"5", "4", "3", "2", "1"}, 313, 0}),
                         [](const ::testing::TestParamInfo<SCountdownCase>& kInfo)
                         { return std::string(kInfo.param.szName); });

// The host's launch: refused until every player chose a team; on the local
// network the countdown starts at once; online it waits for the status
// answer, and an answer for another game starts nothing.
TEST_F(WaitingRoom, TheLaunchStartsTheCountdownOnlyForTheHeldGame)
{
    StartInGame(4);
    m_room.AddPlayer(1, "alice", 1);
    m_room.AddPlayer(2, "bob", 2, true);
    OpenHost();
    m_pState->LaunchGame(CEGUI::EventArgs());
    EXPECT_EQ(m_menuHost.Last<GC::Matchmaking::UpdateGameStatusRequest>().idgame(), GAME_ID);
    EXPECT_EQ(m_room.m_iStopWaiting, 1);
    EXPECT_EQ(m_room.m_iCountdownSends, 0);
    GC::UpdateGameStatusEvent kOther;
    kOther.GetData().set_idgame(GAME_ID + 1);
    Deliver(kOther);
    EXPECT_EQ(m_room.m_iCountdownSends, 0);
    GC::UpdateGameStatusEvent kFailed;
    SetFailed(kFailed, "GAMENOTFOUND");
    Deliver(kFailed);
    EXPECT_EQ(OkBox(), "TITLE_GAMENOTFOUND | TEXT_GAMENOTFOUND");
    EXPECT_EQ(m_room.m_iCountdownSends, 0);
    HideOkBox();
    GC::UpdateGameStatusEvent kAnswer;
    kAnswer.GetData().set_idgame(GAME_ID);
    Deliver(kAnswer);
    EXPECT_EQ(m_room.m_iCountdownSends, 1);
    EXPECT_EQ(m_room.m_iLocalValue, 1);
    // On the local network nothing is asked.
    m_menuHost.m_iMode = 0;
    m_menuHost.m_vRequests.clear();
    m_pState->LaunchGame(CEGUI::EventArgs());
    EXPECT_TRUE(m_menuHost.m_vRequests.empty());
    EXPECT_EQ(m_room.m_iCountdownSends, 2);
}

// A joined room of the local network whose host is lost, before or during
// its countdown: the room goes, the box says why, and the countdown stops;
// the host's own room stays (its session is its own).
TEST_F(WaitingRoom, ALostHostOfALocalNetworkRoomClosesItWithTheBox)
{
    for (const bool bCountdown : {false, true})
    {
        const std::string strCase = bCountdown ? "in the countdown" : "in the room";
        StartInGame(4);
        m_menuHost.m_iMode = 0;
        m_room.m_bNetReset = false;
        m_room.AddPlayer(1, "host", 1);
        m_room.AddPlayer(2, "alice", 2);
        ASSERT_TRUE(m_pState->OpenJoinedWaitingRoom());
        if (bCountdown)
        {
            Thalk::CStateMsgGuiStartGameCountdown kStart;
            Deliver(kStart);
            ASSERT_GT(m_pState->GetCountdown(), 0) << strCase;
        }
        m_menuHost.m_vRequests.clear();
        Thalk::CNetEventHostDisconnected kLost;
        kLost.m_uiHostId = 1;
        Deliver(kLost);
        EXPECT_EQ(OkBox(), "TITLE_HOSTLOST | TEXT_HOSTLOST") << strCase;
        EXPECT_NE(m_pState->GetCurrentScreen(), CStateGuiStart::TEAM) << strCase;
        EXPECT_EQ(m_pState->GetCountdown(), 0) << strCase;
        EXPECT_TRUE(m_room.m_bNetReset) << strCase;
        // No game center to tell on the local network.
        const std::vector<std::string> vstrTypes = m_menuHost.Types();
        EXPECT_EQ(std::count(vstrTypes.begin(), vstrTypes.end(), "GameCancelParticipationRequest"), 0) << strCase;
        m_pGui->PopAllStates();
        m_game.PhysicStep(50);
        m_pState = nullptr;
    }
}

enum class EEnd
{
    PARTICIPATION_ANSWER,
    HOST_CANCEL_ANSWER,
    CANCEL_NOTICE,
};

struct SEndCase
{
    const char* szName;
    EEnd eEnd;
    CStateGuiStart::EScreen eScreen;
    CStateGuiStart::EScreen eAfter;
    bool bRoomLoaded;
};

class WaitingRoomEnd : public WaitingRoom, public ::testing::WithParamInterface<SEndCase>
{
};

// Each ending event on the room itself, on another screen with the room
// hidden, and on the end-of-game statistics.
TEST_P(WaitingRoomEnd, TakesThePlayerHomeOrClosesTheHiddenRoom)
{
    const SEndCase& kCase = GetParam();
    StartInGame(4);
    const bool bHost = kCase.eEnd == EEnd::HOST_CANCEL_ANSWER;
    m_room.AddPlayer(1, bHost ? "alice" : "host", 1);
    m_room.AddPlayer(2, bHost ? "bob" : "alice", 2);
    if (bHost)
        OpenHost();
    else
        ASSERT_TRUE(m_pState->OpenJoinedWaitingRoom());
    const CStateGuiStart::EScreen eRoom = bHost ? CStateGuiStart::HOST : CStateGuiStart::TEAM;
    if (kCase.eScreen != eRoom)
    {
        m_pState->LeaveCurrentScreen(kCase.eScreen, false);
        m_pState->SwitchScreenType(kCase.eScreen);
        EXPECT_FALSE(IsShown("TeamMenu"));
        EXPECT_FALSE(m_pState->GetTeamSlots(1).empty());
    }
    if (kCase.eEnd == EEnd::CANCEL_NOTICE)
    {
        GC::EventCancelGameNotification kNotice;
        kNotice.GetData().set_idgame(GAME_ID);
        Deliver(kNotice);
    }
    else
    {
        ASSERT_TRUE(m_pState->OnLeaveGameClicked(CEGUI::EventArgs()));
        EXPECT_EQ(m_menuHost.Types().back(), bHost ? "CancelGameRequest" : "GameCancelParticipationRequest");
        EXPECT_EQ(m_room.m_iHostDisconnects, bHost ? 1 : 0);
        if (bHost)
        {
            GC::EventCancelGame kAnswer;
            kAnswer.GetData().set_idgame(GAME_ID);
            Deliver(kAnswer);
        }
        else
        {
            EXPECT_EQ(m_menuHost.Last<GC::Matchmaking::GameCancelParticipationRequest>().reason(),
                      GC::Matchmaking::UserAsked);
            // The client stays in the session until the answer.
            EXPECT_FALSE(m_room.m_bNetReset);
            GC::GameCancelParticipationEvent kAnswer;
            kAnswer.GetData().set_idgame(GAME_ID);
            Deliver(kAnswer);
            EXPECT_TRUE(m_room.m_bNetReset);
        }
    }
    EXPECT_FALSE(InGame());
    EXPECT_EQ(m_pState->GetCurrentScreen(), kCase.eAfter);
    // A torn-down room keeps no slots; a hidden one keeps them for its return.
    GameFrames(60);
    EXPECT_FALSE(IsShown("TeamMenu"));
    EXPECT_EQ(!m_pState->GetTeamSlots(1).empty(), kCase.bRoomLoaded);
    if (!kCase.bRoomLoaded)
    {
        EXPECT_FALSE(IsShown("TopMenu/backtowaitingroom"));
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, WaitingRoomEnd,
                         ::testing::Values(SEndCase{"ParticipationAnswerInTheRoom", EEnd::PARTICIPATION_ANSWER,
                                                    CStateGuiStart::TEAM, CStateGuiStart::HOME, false},
                                           SEndCase{"ParticipationAnswerElsewhere", EEnd::PARTICIPATION_ANSWER,
                                                    CStateGuiStart::MAIL, CStateGuiStart::MAIL, false},
                                           SEndCase{"ParticipationAnswerOnTheStatistics", EEnd::PARTICIPATION_ANSWER,
                                                    CStateGuiStart::ENDSTAT, CStateGuiStart::ENDSTAT, true},
                                           SEndCase{"HostCancelAnswerInTheRoom", EEnd::HOST_CANCEL_ANSWER,
                                                    CStateGuiStart::HOST, CStateGuiStart::HOME, false},
                                           SEndCase{"HostCancelAnswerElsewhere", EEnd::HOST_CANCEL_ANSWER,
                                                    CStateGuiStart::MAIL, CStateGuiStart::MAIL, false},
                                           SEndCase{"CancelNoticeInTheRoom", EEnd::CANCEL_NOTICE, CStateGuiStart::TEAM,
                                                    CStateGuiStart::HOME, false},
                                           SEndCase{"CancelNoticeElsewhere", EEnd::CANCEL_NOTICE, CStateGuiStart::MAIL,
                                                    CStateGuiStart::MAIL, false},
                                           SEndCase{"CancelNoticeOnTheStatistics", EEnd::CANCEL_NOTICE,
                                                    CStateGuiStart::ENDSTAT, CStateGuiStart::ENDSTAT, true}),
                         [](const ::testing::TestParamInfo<SEndCase>& kInfo)
                         { return std::string(kInfo.param.szName); });

// A refused or timed-out leave keeps the game and the room, and Quit may be
// pressed again; answers and notices nobody waits for, or for another game,
// change nothing.
TEST_F(WaitingRoom, RefusedLeavesAndLateAnswersKeepTheGameAndTheRoom)
{
    StartInGame(4);
    m_room.AddPlayer(1, "host", 1);
    m_room.AddPlayer(2, "alice", 2);
    ASSERT_TRUE(m_pState->OpenJoinedWaitingRoom());
    // Nobody left: an answer is late.
    GC::GameCancelParticipationEvent kLate;
    kLate.GetData().set_idgame(GAME_ID);
    Deliver(kLate);
    EXPECT_TRUE(InGame());
    for (const char* szLabel : {"CALLTIMEOUT", "GAMENOTFOUND"})
    {
        m_pState->OnLeaveGameClicked(CEGUI::EventArgs());
        GC::GameCancelParticipationEvent kFailed;
        SetFailed(kFailed, szLabel);
        Deliver(kFailed);
        EXPECT_EQ(OkBox(), std::string("TITLE_") + szLabel + " | TEXT_" + szLabel);
        HideOkBox();
        EXPECT_TRUE(InGame()) << szLabel;
        EXPECT_TRUE(IsShown("TeamMenu")) << szLabel;
        EXPECT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::TEAM) << szLabel;
        EXPECT_FALSE(m_room.m_bNetReset) << szLabel;
    }
    EXPECT_EQ(m_menuHost.Types(), (std::vector<std::string>{"RequestGetSelfFriends", "GameCancelParticipationRequest",
                                                            "GameCancelParticipationRequest"}));
    // Notices for another game.
    GC::EventCancelGameNotification kOtherCancel;
    kOtherCancel.GetData().set_idgame(GAME_ID + 1);
    Deliver(kOtherCancel);
    GC::EventNotificationGameKicked kOtherKick;
    kOtherKick.GetData().set_idgame(GAME_ID + 1);
    Deliver(kOtherKick);
    EXPECT_TRUE(InGame());
    EXPECT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::TEAM);
    EXPECT_EQ(OkBox(), "");
    // Kicked from the room: the box first, home on its OK.
    GC::EventNotificationGameKicked kKick;
    kKick.GetData().set_idgame(GAME_ID);
    Deliver(kKick);
    EXPECT_EQ(OkBox(), "TITLE_OWNED | TEXT_OWNED");
    EXPECT_FALSE(InGame());
    EXPECT_TRUE(m_room.m_bNetReset);
    EXPECT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::TEAM);
    m_pState->OnKickedBoxConfirmed(CEGUI::EventArgs());
    EXPECT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::HOME);
    GameFrames(60);
    EXPECT_FALSE(IsShown("TeamMenu"));
    EXPECT_TRUE(m_pState->GetTeamSlots(1).empty());
}

// A joined player whose host connection does not complete leaves after more
// than 15 s, with the reason CannotJoinHost; on the local network a leave
// sends nothing, resets the session and goes home.
TEST_F(WaitingRoom, TheJoinTimesOutAfterFifteenSecondsAndALanLeaveOnlyResets)
{
    StartInGame(4);
    m_room.AddPlayer(1, "host", 1);
    ASSERT_TRUE(m_pState->OpenJoinedWaitingRoom());
    m_pState->SetJoinConnectPending(true);
    for (int i = 0; i < 60; ++i)
        m_pState->StepTeamWaitingRoom(250);
    EXPECT_TRUE(m_pState->IsJoinConnectPending());
    EXPECT_EQ(m_menuHost.Types().size(), 1u);
    m_pState->StepTeamWaitingRoom(1);
    EXPECT_FALSE(m_pState->IsJoinConnectPending());
    EXPECT_EQ(m_menuHost.Last<GC::Matchmaking::GameCancelParticipationRequest>().reason(),
              GC::Matchmaking::CannotJoinHost);
    // A game of the local network has no game-center record.
    Thalk::DataInfoManager::GetInstance()->ClearCurrentGame();
    m_menuHost.m_iMode = 0;
    m_menuHost.m_vRequests.clear();
    m_pState->OnLeaveGameClicked(CEGUI::EventArgs());
    EXPECT_TRUE(m_menuHost.m_vRequests.empty());
    EXPECT_TRUE(m_room.m_bNetReset);
    // No answer comes on the local network: the room is left at once.
    EXPECT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::HOME);
    EXPECT_TRUE(m_pState->GetTeamSlots(1).empty());
}

// The host's answer to the connection ends the time-out: a joined player
// stays in the room however long the others take; a failed connection
// leaves the game at once, and only once.
TEST_F(WaitingRoom, TheConnectionsOutcomeEndsTheJoinTimeOut)
{
    StartInGame(4);
    m_room.AddPlayer(1, "host", 1);
    ASSERT_TRUE(m_pState->OpenJoinedWaitingRoom());
    m_pState->SetJoinConnectPending(true);
    Thalk::CNetEventConnectComplete kJoined;
    kJoined.m_uiResult = 1;
    Deliver(kJoined);
    EXPECT_FALSE(m_pState->IsJoinConnectPending());
    for (int i = 0; i < 240; ++i)
        m_pState->StepTeamWaitingRoom(250);
    EXPECT_EQ(m_menuHost.Types().size(), 1u);
    EXPECT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::TEAM);

    m_pState->SetJoinConnectPending(true);
    Thalk::CNetEventConnectComplete kFailed;
    Deliver(kFailed);
    EXPECT_FALSE(m_pState->IsJoinConnectPending());
    ASSERT_EQ(m_menuHost.Types().size(), 2u);
    EXPECT_EQ(m_menuHost.Last<GC::Matchmaking::GameCancelParticipationRequest>().reason(),
              GC::Matchmaking::CannotJoinHost);
    // A late second failure, once the join has been given up, sends nothing.
    Deliver(kFailed);
    EXPECT_EQ(m_menuHost.Types().size(), 2u);
}

// The program's quit from the room leaves the game first and keeps the
// network manager while it quits.
TEST_F(WaitingRoom, AQuitLeavesTheGameThenQuitsWithoutANetReset)
{
    StartInGame(4);
    m_room.AddPlayer(1, "alice", 1);
    OpenHost();
    m_pState->RequestQuit();
    EXPECT_TRUE(m_pState->IsQuitPending());
    m_pState->Update(16);
    EXPECT_FALSE(m_pState->IsQuitPending());
    EXPECT_EQ(m_menuHost.m_iQuits, 1);
    EXPECT_EQ(m_menuHost.Types().back(), "CancelGameRequest");
    EXPECT_EQ(m_room.m_iHostDisconnects, 1);
    EXPECT_FALSE(m_room.m_bNetReset);
    // The answer during the quit opens no screen.
    GC::EventCancelGame kAnswer;
    kAnswer.GetData().set_idgame(GAME_ID);
    Deliver(kAnswer);
    EXPECT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::HOST);
}
// On the home screen with no save running the quit goes in the same frame,
// the screen left for none.
TEST_F(WaitingRoom, AQuitFromHomeWithoutASaveGoesAtOnce)
{
    StartInGame(4);
    // A user without a hero is sent to the hero creation instead.
    GC::EventOwnedList kOwned;
    kOwned.GetData().add_listhero()->mutable_info()->set_id(5);
    Deliver(kOwned);
    ASSERT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::HOME);
    m_pState->RequestQuit();
    m_pState->Update(16);
    EXPECT_EQ(m_menuHost.m_iQuits, 1);
    EXPECT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::UNDEFINED);
    EXPECT_EQ(m_menuHost.Types().back(), "GameCancelParticipationRequest");
    EXPECT_FALSE(m_room.m_bNetReset);
}

// A language change while the player is in a game: the room hidden behind
// another screen gets its options, captions and slot titles in the new
// language, keeps its tool tips, and shows them when the player goes back
// to it; the room's teardown drops its tool tips.
TEST_F(WaitingRoom, ALanguageChangeInAGameRelocalisesTheHiddenRoom)
{
    OptionsScreenTest::CTestOptions kOptions("");
    StartInGame(4);
    m_room.AddPlayer(1, "alice", 1);
    m_room.AddPlayer(2, "bob", 2);
    OpenHost();
    const Thalk::CGuiPopUpManager* pPopUps = Thalk::CGuiPopUpManager::GetExistingInstance();
    ASSERT_NE(pPopUps, nullptr);
    const std::pair<const char*, const char*> aHints[] = {{"TeamMenu/fond/T2P1Control/Kick", "KICKPLAYER"},
                                                          {"TeamMenu/fond/T1P1Control/ChangeTeam", "CHANGETEAM"},
                                                          {"TeamMenu/fond/CheckTeam2P1", "READY"}};
    for (const auto& [szWindow, szKey] : aHints)
    {
        ASSERT_NE(pPopUps->FindHint(szWindow), nullptr) << szWindow;
        EXPECT_EQ(pPopUps->FindHint(szWindow)->m_strTitle, szKey) << szWindow;
        EXPECT_EQ(pPopUps->FindHint(szWindow)->m_strOwner, "TeamMenu") << szWindow;
    }
    ASSERT_TRUE(m_pState->GotoLearnToPlay(CEGUI::EventArgs()));
    ASSERT_TRUE(InGame());
    ASSERT_FALSE(IsShown("TeamMenu"));
    m_gui.SetLabelTexts([](const std::string& strLabel)
                        { return L"fr:" + std::wstring(strLabel.begin(), strLabel.end()); });
    ASSERT_TRUE(m_pState->ReloadLanguage("Fra"));
    EXPECT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::LEARNTOPLAY);
    EXPECT_FALSE(IsShown("TeamMenu"));
    const std::pair<const char*, const char*> aTexts[] = {
        {"TeamMenu/fond/OptionFond/Bando/Title", "fr:OPTIONS"},
        {"TeamMenu/fond/OptionFond/OptionsList/Maxplayer/text", "fr:PLAYERS"},
        {"TeamMenu/fond/OptionFond/OptionsList/Round/text", "fr:NBRMANCHE"},
        {"TeamMenu/fond/OptionFond/OptionsList/MatchType/text", "fr:GAMETYPE"},
        {"TeamMenu/fond/OptionFond/OptionsList/MatchType/fond/Txt", "fr:TeamFree"},
        {"TeamMenu/fond/OptionFond/OptionsList/duration/fond/txt", "fr:ROUNDDURATION_INFINITE"},
        {"TeamMenu/fond/T2P1Control/Kick", "fr:KICK"},
        {"TeamMenu/fond/T1P3Control/ChangeTeam", "fr:CHANGETEAM_SHORT"},
        {"TeamMenu/BackLaunch/Launch", "fr:LAUNCH"},
        {"TeamMenu/BackQuit/QuitImg/Butt", "fr:QUITGAME"},
        {"TeamMenu/fond/Team1Border/P1/Reward", "fr:REWARD_alice"},
        {"TeamMenu/fond/Team2Border/P1/Reward", "fr:REWARD_bob"},
        // The names are no labels.
        {"TeamMenu/fond/Team2Border/P1/Titre", "bob"},
    };
    for (const auto& [szWindow, szText] : aTexts)
        EXPECT_EQ(TextOf(szWindow), szText) << szWindow;
    for (const auto& [szWindow, szKey] : aHints)
    {
        ASSERT_NE(pPopUps->FindHint(szWindow), nullptr) << szWindow;
        EXPECT_EQ(pPopUps->FindHint(szWindow)->m_strTitle, szKey) << szWindow;
    }
    ASSERT_TRUE(m_pState->GotoWaitingRoom(CEGUI::EventArgs()));
    EXPECT_TRUE(IsShown("TeamMenu"));
    EXPECT_EQ(TextOf("TeamMenu/fond/OptionFond/Bando/Title"), "fr:OPTIONS");
    // Out of the game, the room goes with its tool tips.
    Thalk::DataInfoManager::GetInstance()->ClearCurrentGame();
    ASSERT_TRUE(m_pState->CloseHostWaitingRoom());
    for (const auto& [szWindow, szKey] : aHints)
        EXPECT_EQ(pPopUps->FindHint(szWindow), nullptr) << szWindow << " keeps " << szKey;
}
} // namespace
