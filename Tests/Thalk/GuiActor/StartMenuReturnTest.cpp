// The start menus' ways back: the first screen after a match from the game's
// flags, the back buttons leaving the network session, the host-lost box.
#include "StartMenuFixture.h"
#include "WaitingRoomFakeHost.h"

#include "DelvornHeroDialect.pb.h"
#include "DelvornMatchMakingDialect.pb.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Actors/GameCenter/GameCenterEvents.h"
#include "Thalk/Game/Actors/Gui/Lobby/ReplayScreenHost.h"
#include "Thalk/Net/NetEvents.h"

#include <CEGUI/CEGUI.h>

#include <utility>

namespace
{
using StartMenuTest::CStartMenuTest;
using Thalk::CStateGuiStart;

// The replay side of the game: only its two flags count here.
class CFlagReplayHost final : public Thalk::CReplayScreenHost
{
public:
    CFlagReplayHost() { Thalk::SetReplayScreenHost(this); }
    ~CFlagReplayHost() override { Thalk::SetReplayScreenHost(nullptr); }

    std::string GetReplayFolder() const override { return "Replay/"; }
    bool ReadReplayHeader(const std::string&, Thalk::CReplayInfo&) const override { return false; }
    bool GetLevelChecksum(const std::string&, std::uint32_t&) const override { return false; }
    std::vector<std::string> ReadReplayList() const override { return {}; }
    bool AddToReplayList(const std::string&) override { return false; }
    bool RemoveReplay(const std::string&) override { return false; }
    std::string GetLastReplayName() const override { return std::string(); }
    bool LaunchReplay(const std::string&) override { return false; }
    bool TakeShowEndGameStats() override { return std::exchange(m_bShowStats, false); }
    bool TakeReturnToReplays() override { return std::exchange(m_bToReplays, false); }

    bool m_bShowStats = false;
    bool m_bToReplays = false;
};

class StartMenuReturn : public CStartMenuTest
{
protected:
    void TearDown() override
    {
        CStartMenuTest::TearDown();
        Thalk::DataInfoManager::GetInstance()->ClearCurrentGame();
    }
    void JoinGame(std::uint32_t uiGame)
    {
        Thalk::DataInfoManager::GameData kGame;
        kGame.set_id(uiGame);
        Thalk::DataInfoManager::GetInstance()->SetCurrentGame(kGame);
    }

    CFlagReplayHost m_replays;
    WaitingRoomTest::CInstalledRoomHost m_room;
};

// Enter takes the game's flags in their order: a connection lost in the match
// opens the login screen and leaves the others unread; the statistics, the
// replays and the learn-to-play screen each open with the side panels; the
// last game, its statistics and the level's flags are forgotten.
TEST_F(StartMenuReturn, EnterOpensTheFirstScreenOfTheGamesFlagsInTheirOrder)
{
    struct SCase
    {
        bool bLogin, bStats, bReplays, bLearn;
        int iScreen;
    } const aCases[] = {
        {false, false, false, false, CStateGuiStart::LOGIN},
        {true, true, true, true, CStateGuiStart::LOGIN},
        {false, false, true, true, CStateGuiStart::REPLAY},
        {false, false, false, true, CStateGuiStart::LEARNTOPLAY},
    };
    for (const SCase& c : aCases)
    {
        m_menuHost.m_bReturnToLogin = c.bLogin;
        m_replays.m_bShowStats = c.bStats;
        m_replays.m_bToReplays = c.bReplays;
        m_menuHost.m_bReturnToLearnToPlay = c.bLearn;
        JoinGame(12);
        m_menuHost.m_iLevelEventClears = 0;
        Start();
        const std::string strCase = std::to_string(&c - aCases);
        EXPECT_EQ(m_pState->GetCurrentScreen(), c.iScreen) << strCase;
        // The side panels come with every screen but the login.
        EXPECT_EQ(IsShown("Chat"), c.iScreen != CStateGuiStart::LOGIN) << strCase;
        EXPECT_FALSE(Thalk::DataInfoManager::GetInstance()->IsInGame()) << strCase;
        // The game forgets the last level's game-events flags.
        EXPECT_EQ(m_menuHost.m_iLevelEventClears, 1) << strCase;
        // Only the flags up to the one that chose were read.
        EXPECT_FALSE(m_menuHost.m_bReturnToLogin) << strCase;
        EXPECT_EQ(m_replays.m_bShowStats, c.bLogin && c.bStats) << strCase;
        EXPECT_EQ(m_replays.m_bToReplays, c.bLogin && c.bReplays) << strCase;
        EXPECT_EQ(m_menuHost.m_bReturnToLearnToPlay, (c.bLogin || c.bReplays) && c.bLearn) << strCase;
        m_pGui->PopAllStates();
        m_game.PhysicStep(50);
        m_pState = nullptr;
    }
}

// The menus come back after a match as a new state: the side panels show the
// logged-in account's name and its money as the cache holds them (the
// match's gains included), not those of a state that never saw the login.
TEST_F(StartMenuReturn, TheMenusAfterAMatchShowTheAccountsNameAndMoney)
{
    Thalk::GC::LoginEvent kLogin;
    kLogin.GetData().set_id(11);
    kLogin.GetData().set_name("Bob");
    kLogin.GetData().set_virtualmoney(1200);
    Thalk::DataInfoManager* pData = Thalk::DataInfoManager::GetInstance();
    pData->OnLogin(kLogin);
    pData->SetVirtualMoney(1205);
    m_replays.m_bShowStats = true;
    Start();
    ASSERT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::ENDSTAT);
    EXPECT_EQ(WindowText("LeftFixMenu/ChosenImage/NomCompte"), "Bob");
    EXPECT_EQ(WindowText("LeftFixMenu/ChosenImage/Money"), "1205");
    EXPECT_EQ(m_pState->GetVirtualMoney(), 1205);
    pData->OnLogout(Thalk::GC::LogoutEvent());
}

// A back button leaves the network session: a host tells its peers first;
// both ask the game for a new network manager, then the previous screen
// (none after Enter: the hero list is asked for, to open home).
TEST_F(StartMenuReturn, GoingBackLeavesTheNetworkSessionThenOpensThePreviousScreen)
{
    for (const bool bHost : {false, true})
    {
        Start();
        m_room.m_bHost = bHost;
        m_room.m_bNetReset = false;
        m_room.m_iHostDisconnects = 0;
        m_menuHost.m_vRequests.clear();
        EXPECT_TRUE(m_pState->GoBack(CEGUI::EventArgs()));
        EXPECT_EQ(m_room.m_iHostDisconnects, bHost ? 1 : 0);
        EXPECT_TRUE(m_room.m_bNetReset);
        EXPECT_EQ(m_menuHost.Types(), std::vector<std::string>{"RequestHeroOwnedList"});
        m_pGui->PopAllStates();
        m_game.PhysicStep(50);
        m_pState = nullptr;
    }
}

// The host leaving: online and in a game, the participation is cancelled
// for the user's own reason and the box shows over the current screen; off
// line or outside a game nothing happens.
TEST_F(StartMenuReturn, TheHostLeavingCancelsTheParticipationAndShowsItsBox)
{
    struct SCase
    {
        int iMode;
        std::uint32_t uiGame;
        bool bBox;
    } const aCases[] = {
        {Thalk::CStartMenuHost::MODE_ONLINE, 31, true},
        {Thalk::CStartMenuHost::MODE_ONLINE, 0, false},
        {2, 31, false},
    };
    Start();
    for (const SCase& c : aCases)
    {
        const std::string strCase = std::to_string(&c - aCases);
        m_menuHost.m_iMode = c.iMode;
        m_menuHost.m_vRequests.clear();
        HideOkBox();
        if (c.uiGame != 0)
            JoinGame(c.uiGame);
        else
            Thalk::DataInfoManager::GetInstance()->ClearCurrentGame();
        Thalk::CNetEventHostDisconnected kLost;
        Deliver(kLost);
        EXPECT_EQ(OkBox(), c.bBox ? "TITLE_HOSTLOST | TEXT_HOSTLOST" : "") << strCase;
        EXPECT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::LOGIN) << strCase;
        if (!c.bBox)
        {
            EXPECT_TRUE(m_menuHost.m_vRequests.empty()) << strCase;
            continue;
        }
        ASSERT_EQ(m_menuHost.Types(), std::vector<std::string>{"GameCancelParticipationRequest"});
        const auto kCancel = m_menuHost.Last<Thalk::GC::Matchmaking::GameCancelParticipationRequest>();
        EXPECT_EQ(kCancel.idgame(), c.uiGame);
        EXPECT_EQ(kCancel.reason(), Thalk::GC::Matchmaking::UserAsked);
        EXPECT_FALSE(kCancel.has_syncfailure());
    }
}
} // namespace
