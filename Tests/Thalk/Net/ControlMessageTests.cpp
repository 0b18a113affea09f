#include "NetTestSupport.h"
#include "Sdk/GUI/GuiText.h"
#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Gui/GuiChat.h"
#include "Thalk/Net/NetMatchChat.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace
{
using NetTest::CSessionPair;
using NetTest::Message;
using NetTest::WithWord;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t HOST_ID = 1;
constexpr std::uint32_t CLIENT_ID = 2;

class ControlMessageTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_pair.Start());
        ASSERT_EQ(m_pair.Host().GetLocalPlayerId(), HOST_ID);
        ASSERT_EQ(m_pair.Client().GetLocalPlayerId(), CLIENT_ID);
        // The session's own events (players created, connection complete) came first.
        EXPECT_EQ(
            m_pair.Client().m_vstrEvents,
            (std::vector<std::string>{"CNetEventCreatePlayer", "CNetEventCreatePlayer", "CNetEventConnectComplete"}));
        m_pair.Host().ClearLines();
        m_pair.Client().ClearLines();
        m_pair.Host().m_vstrEvents.clear();
        m_pair.Client().m_vstrEvents.clear();
        m_pair.Host().m_vstrGuiMessages.clear();
    }

    // Sends the bytes from one peer to the other and waits until the receiver
    // wrote a line about them.
    std::vector<std::string> Deliver(NetTest::CTestNet& from, NetTest::CTestNet& to, const Bytes& vBytes,
                                     std::uint32_t uiTo)
    {
        to.ClearLines();
        to.m_vstrEvents.clear();
        EXPECT_TRUE(from.SendBuffer(vBytes.data(), std::uint32_t(vBytes.size()), uiTo, 10));
        m_pair.Pump([&] { return !to.Lines().empty() || !to.m_vstrEvents.empty(); }, 1500);
        return to.Lines();
    }

    static bool Has(const std::vector<std::string>& vLines, const std::string& strPart)
    {
        for (const std::string& strLine : vLines)
            if (strLine.find(strPart) != std::string::npos)
                return true;
        return false;
    }

    CSessionPair m_pair;
};

struct CCase
{
    const char* szName;
    Bytes vBytes;
    const char* szExpected;
};

TEST_F(ControlMessageTest, ForgedMessagesFromAClientAreDroppedWithALine)
{
    const std::vector<CCase> vCases = {
        // Each fixed size, one byte short and one too long.
        {"countdown long", Message(2, 5), "wrong size"},
        {"goto loading short", Message(3, 11), "wrong size"},
        {"create player short", Message(4, 1123), "wrong size"},
        {"destroy long", Message(5, 9), "wrong size"},
        {"host disconnect short", Message(6, 7), "wrong size"},
        {"disconnect ok short", Message(7, 7), "wrong size"},
        {"team select long", Message(8, 13), "wrong size"},
        {"blaze short", Message(10, 15), "wrong size"},
        {"change sync long", Message(11, 9), "wrong size"},
        {"pings short", Message(12, 39), "wrong size"},
        {"pause long", Message(13, 9), "wrong size"},
        {"pass turn short", Message(14, 11), "wrong size"},
        {"crc short", Message(15, 143), "wrong size"},
        {"forward mode long", Message(17, 9), "wrong size"},
        {"ready state short", Message(18, 7), "wrong size"},
        {"all ready long", Message(19, 25), "wrong size"},
        {"ready sync long", Message(21, 5), "wrong size"},
        {"sync ok long", Message(22, 5), "wrong size"},
        {"hp mode short", Message(23, 11), "wrong size"},
        // The variable ones.
        {"chat without text", Message(1, 4), "wrong size"},
        {"chat too long", Message(1, 1030), "wrong size"},
        {"chat without its zero",
         []
         {
             Bytes v = Message(1, 1028);
             std::fill(v.begin() + 4, v.end(), 'a');
             return v;
         }(),
         "wrong size"},
        {"choose hero short", WithWord(Message(9, 264), 4, CLIENT_ID), "wrong size"},
        {"choose hero long", WithWord(Message(9, 777), 4, CLIENT_ID), "wrong size"},
        // Host-only messages from a client.
        {"countdown", Message(2, 4), "only the host sends it"},
        {"goto loading", Message(3, 12), "only the host sends it"},
        {"create player", Message(4, 1124), "only the host sends it"},
        {"destroy player", WithWord(Message(5, 8), 4, HOST_ID), "only the host sends it"},
        {"host disconnect", WithWord(Message(6, 8), 4, CLIENT_ID), "only the host sends it"},
        {"change sync", Message(11, 8), "only the host sends it"},
        {"average pings", Message(12, 40), "only the host sends it"},
        {"host batch", Message(16, 20), "only the host sends it"},
        {"forward mode", Message(17, 8), "only the host sends it"},
        {"all ready states", Message(19, 24), "only the host sends it"},
        {"sync ok", Message(22, 4), "only the host sends it"},
        {"hp mode", WithWord(Message(23, 12), 8, 200), "only the host sends it"},
        // Bodies naming another player than their sender.
        {"disconnect ok for the host", WithWord(Message(7, 8), 4, HOST_ID), "names player 1"},
        {"team select for player 3", WithWord(Message(8, 12), 4, 3), "names player 3"},
        {"choose hero for player 3", WithWord(Message(9, 265), 4, 3), "names player 3"},
        {"pause for player 3", WithWord(Message(13, 8), 4, 3), "names player 3"},
        {"crc for the host",
         []
         {
             Bytes v = Message(15, 144);
             v[4] = HOST_ID;
             return v;
         }(),
         "names player 1"},
        // Accepted: each handler writes its line.
        {"team select for itself", WithWord(Message(8, 12), 4, CLIENT_ID), "TeamSelect of unknown player 2"},
        {"pause for itself", WithWord(Message(13, 8), 4, CLIENT_ID), "CNetEventChat : PAUSE"},
        {"choose hero for itself", WithWord(Message(9, 776), 4, CLIENT_ID), "ChooseHero of unknown player 2"},
    };
    for (const CCase& testCase : vCases)
    {
        const std::vector<std::string> vLines =
            Deliver(m_pair.Client(), m_pair.Host(), testCase.vBytes, std::uint32_t(-1));
        // A handler may log before the event it posts reaches the host's queue.
        const auto Seen = [&]
        {
            std::vector<std::string> vSeen = m_pair.Host().Lines();
            vSeen.insert(vSeen.end(), m_pair.Host().m_vstrEvents.begin(), m_pair.Host().m_vstrEvents.end());
            return vSeen;
        };
        m_pair.Pump([&] { return Has(Seen(), testCase.szExpected); }, 1500);
        EXPECT_TRUE(Has(Seen(), testCase.szExpected)) << testCase.szName << ": " << ::testing::PrintToString(Seen());
        const std::string strExpected = testCase.szExpected;
        const bool bDropReason = strExpected == "wrong size" || strExpected == "only the host sends it" ||
                                 strExpected.rfind("names player", 0) == 0;
        EXPECT_EQ(Has(vLines, "dropped"), bDropReason) << testCase.szName;
    }
    // Nothing a client forged changed the host.
    EXPECT_FALSE(m_pair.Host().IsLockstepRunning());
    EXPECT_FALSE(m_pair.Host().IsHostForwardMode());
    EXPECT_FALSE(m_pair.Host().AreHostPulsesStarted());
    EXPECT_EQ(m_pair.Host().GetTurnDuration(), 200u);
}

TEST_F(ControlMessageTest, SignaturesOutsideTheCatalogueAndShortBuffersAreIgnored)
{
    for (const Bytes& vBytes : {Message(0, 8), Message(24, 8), Message(0xFFFFFFFF, 4)})
        EXPECT_FALSE(m_pair.Host().ReceiveBuffer(vBytes.data(), std::uint32_t(vBytes.size()), CLIENT_ID));
    const Bytes vShort = {2, 0, 0};
    EXPECT_FALSE(m_pair.Host().ReceiveBuffer(vShort.data(), 3, HOST_ID));
    EXPECT_TRUE(m_pair.Host().m_vstrGuiMessages.empty());
    // The same four bytes with signature 2 from the host itself start the countdown.
    const Bytes vCountdown = Message(2, 4);
    EXPECT_TRUE(m_pair.Host().ReceiveBuffer(vCountdown.data(), 4, HOST_ID));
    EXPECT_EQ(m_pair.Host().m_vstrGuiMessages, std::vector<std::string>{"CStateMsgGuiStartGameCountdown"});
}

TEST_F(ControlMessageTest, TurnMessagesForTheHostDoNotReachAClient)
{
    for (std::uint32_t uiSignature : {20u, 21u})
    {
        const Bytes vBytes = Message(uiSignature, uiSignature == 21 ? 4 : 16);
        const std::vector<std::string> vLines = Deliver(m_pair.Host(), m_pair.Client(), vBytes, CLIENT_ID);
        EXPECT_TRUE(Has(vLines, "only the host receives it")) << uiSignature;
    }
}

TEST_F(ControlMessageTest, TheHostsSwitchesReachTheClientWithinTheirBounds)
{
    // 23 with a turn duration out of bounds: the mode and the duration stay.
    std::vector<std::string> vLines =
        Deliver(m_pair.Host(), m_pair.Client(), WithWord(Message(23, 12), 8, 10), CLIENT_ID);
    EXPECT_TRUE(Has(vLines, "HPMode turn duration 10 ignored"));
    EXPECT_TRUE(m_pair.Client().IsHPMode());
    EXPECT_EQ(m_pair.Client().GetTurnDuration(), 200u);
    // In bounds, classic mode: 230 stays 230.
    Bytes vClassic = WithWord(Message(23, 12), 8, 230);
    m_pair.Host().SendBuffer(vClassic.data(), 12, CLIENT_ID, 10);
    ASSERT_TRUE(m_pair.Pump([&] { return !m_pair.Client().IsHPMode(); }));
    EXPECT_EQ(m_pair.Client().GetTurnDuration(), 230u);
    // The host's lockstep switch reaches the client.
    Bytes vSync = Message(11, 8);
    vSync[4] = 1;
    m_pair.Host().SendBuffer(vSync.data(), 8, CLIENT_ID, 10);
    ASSERT_TRUE(m_pair.Pump([&] { return m_pair.Client().IsLockstepRunning(); }));
    EXPECT_FALSE(m_pair.Host().IsLockstepRunning()) << "sent to the client only";
}

TEST_F(ControlMessageTest, ABroadcastReachesTheSenderFirstThenThePeers)
{
    EXPECT_TRUE(m_pair.Host().SendChatMessage("hello", false));
    // The sender's own handler ran before the send returned.
    EXPECT_EQ(m_pair.Host().m_vstrEvents, std::vector<std::string>{"CNetEventChat Host: hello"});
    EXPECT_TRUE(m_pair.Client().m_vstrEvents.empty());
    ASSERT_TRUE(m_pair.Pump([&] { return !m_pair.Client().m_vstrEvents.empty(); }));
    EXPECT_EQ(m_pair.Client().m_vstrEvents, std::vector<std::string>{"CNetEventChat Host: hello"});

    // A client's chat carries its session name; a long text is cut to 1023 characters.
    m_pair.Host().m_vstrEvents.clear();
    const std::string strLong(2000, 'x');
    EXPECT_TRUE(m_pair.Client().SendChatMessageTo(HOST_ID, strLong));
    ASSERT_TRUE(m_pair.Pump([&] { return !m_pair.Host().m_vstrEvents.empty(); }));
    EXPECT_EQ(m_pair.Host().m_vstrEvents[0], "CNetEventChat Client: " + std::string(1023, 'x'));
}

TEST_F(ControlMessageTest, AMatchChatLineCarriesItsChannelAndSenderAndAnOversizedOneIsDropped)
{
    EXPECT_TRUE(m_pair.Client().SendMatchChat(0, "[Host] : gg"));
    ASSERT_TRUE(m_pair.Pump([&] { return !m_pair.Host().m_vstrEvents.empty(); }));
    EXPECT_EQ(m_pair.Host().m_vstrEvents[0],
              "CNetEventChat Client: [Host] : gg (player " + std::to_string(CLIENT_ID) + ", channel 0)");
    EXPECT_FALSE(m_pair.Client().SendMatchChat(300, "no such channel"));
    // A forged chat of 5,000 bytes, with or without its end, never reaches the chat.
    m_pair.Host().m_vstrEvents.clear();
    m_pair.Host().ClearLines();
    for (bool bTerminated : {false, true})
    {
        Bytes vForged = Message(1, 5000);
        std::fill(vForged.begin() + 4, vForged.end(), std::uint8_t('x'));
        if (bTerminated)
            vForged.back() = 0;
        EXPECT_FALSE(m_pair.Host().ReceiveBuffer(vForged.data(), std::uint32_t(vForged.size()), CLIENT_ID));
    }
    EXPECT_TRUE(m_pair.Host().m_vstrEvents.empty());
    EXPECT_EQ(m_pair.Host().CountLines("wrong size"), 2u);
    // A text area without its end is dropped too, whatever the channel byte.
    Bytes vOpen = Message(1, 1029);
    std::fill(vOpen.begin() + 4, vOpen.begin() + 1028, std::uint8_t('y'));
    EXPECT_FALSE(m_pair.Host().ReceiveBuffer(vOpen.data(), 1029, CLIENT_ID));
    EXPECT_TRUE(m_pair.Host().m_vstrEvents.empty());
}

TEST_F(ControlMessageTest, AMatchLineShowsUnderTheSendersHeroWhateverItsTextClaims)
{
    struct CNamedHero : Thalk::CHero
    {
        CNamedHero(std::uint32_t uiPlayer, const char* szName, std::int32_t iTeam)
        {
            SetPlayerId(std::int32_t(uiPlayer));
            SetName(szName);
            SetTeam(iTeam);
        }
    };
    CNamedHero kHostHero(HOST_ID, "Aldric", 1);
    CNamedHero kClientHero(CLIENT_ID, "Brynja", 2);
    const std::list<Thalk::CCharacter*> heroes{&kHostHero, &kClientHero};
    // The client claims to be the host's hero in its text.
    EXPECT_TRUE(m_pair.Client().SendMatchChat(0, "Aldric (Team) : give me the chest"));
    ASSERT_TRUE(m_pair.Pump([&] { return !m_pair.Host().m_vChats.empty(); }));
    Thalk::CNetMatchChat::SLine kLine;
    const auto resolve = [&](const NetTest::CTestNet::CChat& kChat)
    { return Thalk::CNetMatchChat::Resolve(kChat.m_uiSenderId, kChat.m_iChannel, kChat.m_strText, heroes, kLine); };
    ASSERT_TRUE(resolve(m_pair.Host().m_vChats[0]));
    EXPECT_EQ(kLine.m_strHeroName, "Brynja");
    EXPECT_EQ(kLine.m_iSenderTeam, 2);
    EXPECT_EQ(kLine.m_iChannel, 0);
    EXPECT_EQ(
        Sdk::GetGuiShownText(Thalk::CGuiChat::FormatMatchLine(kLine.m_strHeroName, kLine.m_iChannel, kLine.m_strText)),
        "Brynja (All) : Aldric (Team) : give me the chest");
    // A team line keeps its channel (the chat drops it for the other team).
    NetTest::CTestNet::CChat kTeam = m_pair.Host().m_vChats[0];
    kTeam.m_iChannel = 1;
    ASSERT_TRUE(resolve(kTeam));
    EXPECT_EQ(kLine.m_iChannel, 1);
    // A channel no chat sends is forged; a console text has none and shows on All.
    for (std::int32_t iForged : {4, 255, -2})
    {
        kTeam.m_iChannel = iForged;
        EXPECT_FALSE(resolve(kTeam)) << iForged;
    }
    kTeam.m_iChannel = -1;
    ASSERT_TRUE(resolve(kTeam));
    EXPECT_EQ(kLine.m_iChannel, 0);
    // A sender without a hero, the local event and a text too long show nothing.
    NetTest::CTestNet::CChat kStranger = m_pair.Host().m_vChats[0];
    kStranger.m_uiSenderId = 7;
    EXPECT_FALSE(resolve(kStranger));
    kStranger.m_uiSenderId = 0;
    EXPECT_FALSE(resolve(kStranger));
    NetTest::CTestNet::CChat kLong = m_pair.Host().m_vChats[0];
    kLong.m_strText.assign(5000, 'z');
    EXPECT_FALSE(resolve(kLong));
    // A typed line longer than the chat holds is cut at sending.
    m_pair.Host().m_vChats.clear();
    EXPECT_TRUE(m_pair.Client().SendMatchChat(0, std::string(5000, 'w')));
    ASSERT_TRUE(m_pair.Pump([&] { return !m_pair.Host().m_vChats.empty(); }));
    EXPECT_EQ(m_pair.Host().m_vChats[0].m_strText, std::string(1023, 'w'));
    EXPECT_EQ(m_pair.Host().m_vChats[0].m_iChannel, 0);
}

TEST_F(ControlMessageTest, ATeamSendWithoutAMatchReachesOnlyTheSender)
{
    // No match runs: no other player has a hero, so only the local delivery happens.
    EXPECT_TRUE(m_pair.Client().SendBlaze(0.75f, 0.5f, 0));
    EXPECT_EQ(m_pair.Client().m_vstrEvents, std::vector<std::string>{"CNetEventBlaze"});
    // The ping names its sender: the mini-map limits each sender's pings.
    EXPECT_EQ(m_pair.Client().m_vuiPingSenders, std::vector<std::uint32_t>{m_pair.Client().GetLocalPlayerId()});
    m_pair.Settle(200);
    EXPECT_TRUE(m_pair.Host().m_vstrEvents.empty());
}

TEST_F(ControlMessageTest, APingOffTheMapOrOfAnUnknownKindIsDropped)
{
    const float NaN = std::numeric_limits<float>::quiet_NaN();
    const float akForged[][3] = {{1.5f, 0.5f, 1}, {0.5f, -2.0f, 0}, {NaN, 0.5f, 1}, {0.5f, 0.5f, 3}};
    for (const auto& afPing : akForged)
        m_pair.Client().SendBlaze(afPing[0], afPing[1], static_cast<std::uint8_t>(afPing[2]));
    EXPECT_TRUE(m_pair.Client().m_vstrEvents.empty()) << "no forged ping reaches the HUD";
    EXPECT_TRUE(m_pair.Client().SendBlaze(0.0f, 1.0f, 1));
    EXPECT_EQ(m_pair.Client().m_vstrEvents, std::vector<std::string>{"CNetEventBlaze"});
    // A ping sent to every peer, past the team filter, from a player without
    // a hero in the host's team (no match runs: no hero at all).
    std::vector<std::uint8_t> vPing = Message(10, 16);
    const float afPoint[2] = {0.5f, 0.5f};
    std::memcpy(vPing.data() + 4, afPoint, sizeof afPoint);
    vPing[12] = 1;
    EXPECT_TRUE(m_pair.Client().SendToAll(vPing.data(), 16));
    ASSERT_TRUE(m_pair.Pump([&] { return m_pair.Host().CountLines("not a teammate") > 0; }));
    EXPECT_TRUE(m_pair.Host().m_vstrEvents.empty());
    // Each kind of dropped ping is logged once, however many come.
    EXPECT_EQ(m_pair.Client().CountLines("dropped (the next bad ones are not logged)"), 1u);
    EXPECT_EQ(m_pair.Client().CountLines("Net: ping ("), 1u) << "four forged, one line";
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(m_pair.Client().SendToAll(vPing.data(), 16));
    m_pair.Settle(200);
    EXPECT_EQ(m_pair.Host().CountLines("not a teammate"), 1u);
    EXPECT_TRUE(m_pair.Host().m_vstrEvents.empty());
}
} // namespace

namespace
{
TEST_F(ControlMessageTest, TheHostsSyncSwitchStopsEveryPeerTheSenderFirst)
{
    m_pair.Host().ChangeSync(true);
    m_pair.Client().ChangeSync(true);
    std::vector<std::uint8_t> vStop = Message(11, 8);
    EXPECT_TRUE(m_pair.Host().SendToAll(vStop.data(), 8));
    EXPECT_FALSE(m_pair.Host().IsLockstepRunning()) << "the sender's own delivery comes first";
    EXPECT_TRUE(m_pair.Client().IsLockstepRunning());
    ASSERT_TRUE(m_pair.Pump([&] { return !m_pair.Client().IsLockstepRunning(); }));
    EXPECT_EQ(m_pair.Client().CountLines("Changing sync to 0"), 1u);
    // The same switch from the client changes nobody.
    m_pair.Host().ChangeSync(true);
    EXPECT_TRUE(m_pair.Client().SendToAll(vStop.data(), 8));
    m_pair.Settle(200);
    EXPECT_TRUE(m_pair.Host().IsLockstepRunning());
    EXPECT_EQ(m_pair.Client().CountLines("only the host sends it"), 1u) << "its own delivery is refused too";
}

// The host relays in host forward mode: its own broadcasts (the sync switch,
// a chat) still reach every peer, itself first; a client's reaches the host
// and itself once each.
TEST_F(ControlMessageTest, InHostForwardModeTheHostsBroadcastsStillReachEveryPeer)
{
    for (NetTest::CTestNet* pNet : {&m_pair.Host(), &m_pair.Client()})
    {
        pNet->SetForwardMode(true);
        pNet->ChangeSync(true);
    }
    std::vector<std::uint8_t> vStop = Message(11, 8);
    EXPECT_TRUE(m_pair.Host().SendToAll(vStop.data(), 8));
    EXPECT_FALSE(m_pair.Host().IsLockstepRunning()) << "the sender's own delivery comes first";
    ASSERT_TRUE(m_pair.Pump([&] { return !m_pair.Client().IsLockstepRunning(); }));

    Bytes vChat = Message(1, 1028);
    vChat[4] = 'h';
    EXPECT_TRUE(m_pair.Host().SendToAll(vChat.data(), 1028));
    ASSERT_TRUE(m_pair.Pump([&] { return !m_pair.Client().m_vstrEvents.empty(); }));
    EXPECT_EQ(m_pair.Client().m_vstrEvents, std::vector<std::string>{"CNetEventChat Host: h"});
    EXPECT_EQ(m_pair.Host().m_vstrEvents, std::vector<std::string>{"CNetEventChat Host: h"});

    m_pair.Host().m_vstrEvents.clear();
    m_pair.Client().m_vstrEvents.clear();
    vChat[4] = 'c';
    EXPECT_TRUE(m_pair.Client().SendToAll(vChat.data(), 1028));
    ASSERT_TRUE(m_pair.Pump([&] { return !m_pair.Host().m_vstrEvents.empty(); }));
    m_pair.Settle(200);
    EXPECT_EQ(m_pair.Host().m_vstrEvents, std::vector<std::string>{"CNetEventChat Client: c"});
    EXPECT_EQ(m_pair.Client().m_vstrEvents, std::vector<std::string>{"CNetEventChat Client: c"});
}
} // namespace
