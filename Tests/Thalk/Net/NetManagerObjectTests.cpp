#include "NetTestSupport.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"

#include <gtest/gtest.h>

namespace
{
using NetTest::CTestNet;

TEST(NetManagerObjects, AFreshManagerIsSoloAndDeliversItsOwnSendsLocally)
{
    CTestNet net;
    EXPECT_EQ(Thalk::CNetManager::s_pInstance, &net);
    EXPECT_TRUE(net.IsSoloMode());
    EXPECT_EQ(net.GetLocalPlayerId(), 0u);
    EXPECT_FALSE(net.IsLockstepRunning());
    EXPECT_EQ(net.GetTurnDuration(), 0u);
    // Solo: connecting only marks the manager connected; a send reaches the local handlers.
    EXPECT_TRUE(net.Connect());
    EXPECT_TRUE(net.IsConnected());
    EXPECT_TRUE(net.SendChatMessage("alone", false));
    EXPECT_TRUE(net.SendBlaze(1.0f, 0.25f, 1));
    EXPECT_EQ(net.m_vstrEvents, (std::vector<std::string>{"CNetEventChat : alone", "CNetEventBlaze"}));
    // The host-only switches are the local player's own in solo mode.
    std::vector<std::uint8_t> vSync = NetTest::Message(11, 8);
    vSync[4] = 1;
    EXPECT_TRUE(net.SendToAll(vSync.data(), 8));
    EXPECT_TRUE(net.IsLockstepRunning());
    // Host forward mode has no host to go through in solo mode: one delivery still.
    net.SetForwardMode(true);
    net.m_vstrEvents.clear();
    std::vector<std::uint8_t> vChat = NetTest::Message(1, 8);
    vChat[4] = 'a';
    EXPECT_TRUE(net.SendToAll(vChat.data(), 8));
    EXPECT_EQ(net.m_vstrEvents, std::vector<std::string>{"CNetEventChat : a"});
}

TEST(NetManagerObjects, TheDefaultInitialisationChecksPendingChecksumsEvery2500Ms)
{
    ::Test::CScopedEnv bindLoopback("SKARVEL_NET_BIND_ADDRESS", "127.0.0.1");
    CTestNet net;
    ASSERT_TRUE(net.Init(nullptr, false, Sdk::CIPv4Address(127, 0, 0, 1), "x", 0, 0));
    EXPECT_EQ(net.GetCrcCheckInterval(), 0u);
    EXPECT_FALSE(net.IsSoloMode());
    // The default port may be held by a game running beside the tests: the node names a free one.
    const std::string strNode = "<Net><Port>" + std::to_string(::Test::FreeUdpPort()) + "</Port></Net>";
    std::unique_ptr<Sdk::CDataTree> pNode(
        Sdk::CDataTreeFile::GetInstance().LoadFromString(nullptr, strNode, Sdk::FORMAT_XML, false, false));
    ASSERT_NE(pNode, nullptr);
    ASSERT_TRUE(net.InitDefault(pNode.get()));
    EXPECT_EQ(net.GetCrcCheckInterval(), 2500u);
    net.Release();
    EXPECT_TRUE(net.IsSoloMode()) << "a release goes back to solo mode";
    EXPECT_EQ(net.GetTurnDuration(), 0u);
    EXPECT_EQ(net.GetLocalPlayerId(), 0u);
}

TEST(NetManagerObjects, KitErrorsBecomeErrorEventsAndAnUnknownKindIsReportedOnce)
{
    ::Test::CCaptureLog capture;
    CTestNet net;
    for (int iKind = 0; iKind < 6; ++iKind)
        net.OnError(iKind, "text");
    EXPECT_EQ(net.m_vstrEvents,
              (std::vector<std::string>{"CNetErrorHost", "CNetErrorJoin", "CNetErrorEnum", "CNetErrorDisconnected"}));
    std::size_t uiReports = 0;
    for (const std::string& strLine : capture.m_output.Texts())
        uiReports += strLine.find("Unmanaged NetManager error type") != std::string::npos ? 1 : 0;
    EXPECT_EQ(uiReports, 1u);
}

TEST(NetManagerObjects, TheHostsSyncOkPostsTheStartAndLengthensResendsWhenReliable)
{
    CTestNet net;
    net.SetHostFlag(true);
    std::vector<std::uint8_t> vOk = NetTest::Message(22, 4);
    // Solo mode: the message is the local player's own.
    EXPECT_FALSE(net.ReceiveBuffer(vOk.data(), 4, 0));
    EXPECT_TRUE(net.AreHostPulsesStarted());
    EXPECT_EQ(net.m_vstrEvents, std::vector<std::string>{"CStateMsgNetworkSyncSucceed"});
    // The kit's send options of a fresh manager have bit 0x20 clear: no resend change.
    EXPECT_TRUE(net.PendingOfType(19).empty());

    // After Init the word is 50 ("UsePacketReliable"): the host lengthens the resend period on every peer.
    ASSERT_TRUE(net.Init(nullptr, true, Sdk::CIPv4Address(127, 0, 0, 1), "Host", 0, 0));
    net.SetHostFlag(true);
    EXPECT_EQ(net.GetSendFlags(), 50u);
    EXPECT_FALSE(net.ReceiveBuffer(vOk.data(), 4, net.GetLocalPlayerId()));
    const auto vCommands = net.PendingOfType(19);
    ASSERT_EQ(vCommands.size(), 1u);
    EXPECT_EQ(vCommands[0],
              (std::array<std::uint32_t, 5>{Thalk::CNetManager::KEEP, 60000, 255, Thalk::CNetManager::KEEP, 0}));
    // Command 19 may replace the whole word.
    net.ApplyNetSettings(Thalk::CNetManager::KEEP, Thalk::CNetManager::KEEP, 255, 18);
    EXPECT_EQ(net.GetSendFlags(), 18u);
}
} // namespace
