/*
 * Checks how the game-center actor moves between connecting, connected and offline, and where the
 * messages it receives end up. Tests change the configuration first and then create the actors.
 * UpdateTree lets time pass in milliseconds and may queue a state switch, and StepOnly carries the
 * queue out, so the two are called in turn. The connected fixtures begin in the connected state
 * and follow events to the cache, the screens and a running match.
 */
#include "GameCenterActorFixture.h"

#include "MessagingDialect.pb.h"
#include "Sdk/Script/Script.h"
#include "Thalk/Net/NetEvents.h"

#include <gtest/gtest.h>

namespace
{
using namespace Test;
namespace GC = Thalk::GC;

using ConnectionStateTest = CGameCenterActorTest;

TEST_F(ConnectionStateTest, MissingServerConfigurationsAreReported)
{
    // Names a configuration that the server list does not have, which must end in a log line.
    m_host.m_mapScript["ServerConfig"] = "Elsewhere";
    CreateActors();
    StepOnly();
    EXPECT_TRUE(m_game.LogHas("No specific Server Config found"));
}

TEST_F(ConnectionStateTest, WithoutServerConfigNodeNothingConnectsAndConnectingGivesUpAfterSixSeconds)
{
    m_host.m_config.DeleteChildren();
    CreateActors();
    StepOnly();
    EXPECT_TRUE(m_game.LogHas("No Server Config found"));
    EXPECT_TRUE(IsIn<Thalk::CStateGameCenterConnecting>());
    // Six frames of 1000 ms add up to exactly 6000, which is still within the limit; the single
    // millisecond after the loop makes 6001 and queues the switch.
    for (int i = 0; i < 6; ++i)
    {
        m_game.UpdateTree(1000);
        StepOnly();
    }
    EXPECT_TRUE(IsIn<Thalk::CStateGameCenterConnecting>()) << "6.0 s is not past the limit";
    m_game.UpdateTree(1);
    StepOnly();
    EXPECT_TRUE(IsIn<Thalk::CStateGameCenterOffline>());
    // Going offline was purely the time-out: the test server never saw a connection.
    EXPECT_EQ(m_server.AcceptedConnections(), 0);
}

// Frames come faster than steps: a switch queued on every frame after the
// time-out would pile up behind the retry.
TEST_F(ConnectionStateTest, TimedOutConnectingQueuesOneSwitchToOfflineHoweverManyFramesFollow)
{
    m_host.m_config.DeleteChildren();
    CreateActors();
    StepOnly();
    ASSERT_TRUE(IsIn<Thalk::CStateGameCenterConnecting>());
    m_game.UpdateTree(6001);
    // No step runs in this loop, so the first switch stays queued throughout. If each late frame
    // added another, the count would be 51, not 1.
    for (int i = 0; i < 50; ++i)
    {
        m_game.UpdateTree(FRAME_MS);
    }
    EXPECT_EQ(m_pActor->GetNbCommands(), 1u);
    StepOnly();
    EXPECT_TRUE(IsIn<Thalk::CStateGameCenterOffline>());
    EXPECT_EQ(m_pActor->GetNbCommands(), 0u);
}

// A failed attempt of Connecting goes Offline; one that fails after
// Connecting gave up on it (the transport's own time-out) changes nothing.
TEST_F(ConnectionStateTest, OnlyTheAttemptOfConnectingGoesOfflineWhenItFails)
{
    m_host.m_config.DeleteChildren();
    CreateActors();
    StepOnly();
    ASSERT_TRUE(IsIn<Thalk::CStateGameCenterConnecting>());
    const GC2Client::Error failure{0, 0, GC2Client::ERROR_LABEL_CONNECTION_TIMED_OUT, "no connection"};
    m_pActor->GetClient()->OnConnectionError(failure);
    // The failure only queues the switch; the state itself changes in the step below.
    EXPECT_EQ(m_pActor->GetNbCommands(), 1u);
    StepOnly();
    ASSERT_TRUE(IsIn<Thalk::CStateGameCenterOffline>());
    m_pActor->GetClient()->OnConnectionError(failure);
    // Already offline, so the same failure must leave the queue empty.
    EXPECT_EQ(m_pActor->GetNbCommands(), 0u);
    StepOnly();
    EXPECT_TRUE(IsIn<Thalk::CStateGameCenterOffline>());
}

TEST_F(ConnectionStateTest, WithoutServerConfigTheGameCenterSettingsNameTheServer)
{
    // With the script entry gone, the server has to come from the ServerParams nodes filled in
    // below.
    m_host.m_mapScript.erase("ServerConfig");
    Sdk::CDataTree* pDev = m_section.GetOrCreateChild("ServerParams")->GetOrCreateChild("Dev");
    pDev->GetOrCreateChild("ServerName")->m_Value.SetFromString("127.0.0.1");
    pDev->GetOrCreateChild("ServerPort")->m_Value.SetFromString(m_server.Port());
    pDev->GetOrCreateChild("ServerKey");
    // Run again after the nodes are filled in and before the actors are created, so that they find
    // the new settings.
    m_host.m_component.Init(&m_section);
    CreateActors();
    ASSERT_TRUE(ConnectAndWait());
    EXPECT_EQ(m_server.AcceptedConnections(), 1);
}

TEST_F(ConnectionStateTest, ALateConnectionStillSwitchesOfflineToConnected)
{
    m_host.m_mapScript["PlayOnline"] = "false";
    CreateActors();
    StepOnly();
    // Give up before the handshake has had a chance to complete.
    m_game.UpdateTree(6001);
    StepOnly();
    // Both states are allowed because the handshake runs in real time and may finish before this
    // step. RunUntil below is then satisfied at once or waits for it.
    ASSERT_TRUE(IsIn<Thalk::CStateGameCenterOffline>() || IsIn<Thalk::CStateGameCenterConnected>());
    EXPECT_TRUE(RunUntil([this] { return IsIn<Thalk::CStateGameCenterConnected>(); }));
}

using ConnectedStateTest = CConnectedActorTest;

TEST_F(ConnectedStateTest, NewsIsAskedForOncePerStay)
{
    // Without a connection each request fails at the next step, which shows
    // how many were sent.
    StepOnly();
    // The failed request leaves one entry, whose title is a text key rather than real news.
    ASSERT_EQ(Cache().GetNews().size(), 1u);
    EXPECT_EQ(Cache().GetNews().at(0).second.strTitle, "[GET_NEWS_LIST_TITLE]");
    StepOnly();
    StepOnly();
    // Three steps have run by now, yet there was one request.
    EXPECT_EQ(CountGui("EventGetNews"), 1);
    EXPECT_NE(LastGui("EventGetNews")->oError.kind, GC::GameCenterError::ERROR_NONE);
    // Leaving and entering again makes a new stay, with a fresh state object, so the count rises
    // to 2.
    m_pActor->ChangeState(new Thalk::CStateGameCenterOffline(), 0);
    m_pActor->ChangeState(new Thalk::CStateGameCenterConnected(), 0);
    StepOnly();
    StepOnly();
    EXPECT_EQ(CountGui("EventGetNews"), 2);
}

// Records the messages that reach its machine's hook.
class CMatchActor : public CTraceActor
{
    SDK_CLASS_DESC(CMatchActor, CTraceActor)

public:
    void OnMessage(Sdk::CStateMsg* pMessage) override
    {
        // Looked up at the moment the message arrives: "stored" in the record proves that the chat
        // was saved before the match actor was told, which a check after the test could not show.
        const bool bStored =
            Thalk::DataInfoManager::GetInstance()->GetChatMessagesInfo()->HasChannelEntries(GC::Messaging::WORLD);
        m_vSeen.push_back(pMessage->GetClassDesc()->GetName() + (bStored ? " stored" : " not stored"));
    }
    std::vector<std::string> m_vSeen;
};

TEST_F(ConnectedStateTest, ChatDuringAMatchIsStoredThenPassedToTheMatchActor)
{
    CMatchActor* pMatch = m_game.Create<CMatchActor>("match", m_pRoot);
    ASSERT_NE(pMatch, nullptr);
    // A match counts as running while the host has this pointer.
    m_host.m_pMatchActor = pMatch;
    GC::Messaging::NotificationChatMessage chat;
    GC::Messaging::ChatMessage* pMessage = chat.mutable_chatmessage();
    // Touching the sub-message is enough to mark the date as present, with default values.
    pMessage->mutable_sentdate();
    pMessage->set_namefrom("Bob");
    pMessage->set_idfrom(8);
    pMessage->set_messagetext("gg");
    pMessage->set_recipient(GC::Messaging::WORLD);
    Notify<GC::EventNotificationChatMessage>(chat);
    EXPECT_EQ(pMatch->m_vSeen, std::vector<std::string>{"EventNotificationChatMessage stored"});
    EXPECT_EQ(CountGui("EventNotificationChatMessage"), 1);
    // The actor tree owns the match, so the host must not keep the pointer beyond the test.
    m_host.m_pMatchActor = nullptr;
}

TEST_F(ConnectedStateTest, ALostHostIsCachedAndEndsOnlyARunningMatch)
{
    Thalk::CNetEventHostDisconnected lost;
    // Sent first without a match, then again with one: the loss is cached the first time, but
    // m_iMatchHostLost goes up only for the second.
    m_pActor->SendMessage(&lost, false);
    EXPECT_TRUE(Cache().m_bHostDisconnected);
    EXPECT_EQ(m_host.m_iMatchHostLost, 0) << "no match runs";
    EXPECT_TRUE(m_game.LogHas("Net Event : Message of type CNetEventHostDisconnected received"));
    Sdk::CActor* pMatch = m_game.Create<CMatchActor>("match", m_pRoot);
    ASSERT_NE(pMatch, nullptr);
    m_host.m_pMatchActor = pMatch;
    m_pActor->SendMessage(&lost, false);
    EXPECT_EQ(m_host.m_iMatchHostLost, 1);
    m_host.m_pMatchActor = nullptr;
}

TEST_F(ConnectedStateTest, ALostConnectionQueuesOneSwitchToOffline)
{
    m_pActor->OnConnectionLost();
    // Losing the connection does not change the state on the spot; it queues the switch that the
    // next step carries out.
    EXPECT_EQ(m_pActor->GetNbCommands(), 1u);
    StepOnly();
    EXPECT_TRUE(IsIn<Thalk::CStateGameCenterOffline>());
    EXPECT_EQ(m_pActor->GetNbCommands(), 0u);
}

TEST_F(ConnectedStateTest, EquipableBoughtReachesOnlyTheScreens)
{
    // An empty message will do, as its arrival is counted and its content is not read here.
    Notify<GC::EventNotificationEquipableBought>(GC::Hero::NotificationEquipableBought());
    EXPECT_EQ(CountGui("EventNotificationEquipableBought"), 1);
}
} // namespace

namespace
{
// The console's script host exists before the game-center actor.
class ScriptedPasswordTest : public ::Test::CConnectedActorTest
{
protected:
    void SetUp() override
    {
        // When this fails, ASSERT_TRUE leaves SetUp at once, and the base class never creates the
        // actors.
        ASSERT_TRUE(m_script.Init(nullptr));
        ::Test::CConnectedActorTest::SetUp();
    }
    void TearDown() override { m_script.Release(); }

    Sdk::CScript m_script;
};

TEST_F(ScriptedPasswordTest, ChPassSendsAPasswordChangeAndLogsOnlyItsType)
{
    ASSERT_TRUE(m_script.RunString("ChPass('n3w-s3cret')"));
    ASSERT_EQ(PendingEventClasses(), std::vector<std::string>{"EventPasswordChange"});
    EXPECT_TRUE(m_game.LogHas("RequestChangePassword"));
    // The new password must not reach the log, though the type of the request does.
    EXPECT_FALSE(m_game.LogHas("n3w-s3cret"));
}
} // namespace

namespace
{
using RankingLogTest = ::Test::CConnectedActorTest;

TEST_F(RankingLogTest, RankingLinesAreLoggedOneLineEach)
{
    Thalk::GC::Hero::ResponseHeroRanking ranking;
    // A line break inside received text would start a log line of its own. It is logged as a
    // question mark, so "first\nExit" comes out as "first?Exit" on one line.
    ranking.add_lstinfos("first\nExit");
    Receive(ranking, Send(Thalk::GC::Hero::RequestHeroRanking()));
    EXPECT_TRUE(m_game.LogHas("String : first?Exit"));
}
} // namespace
