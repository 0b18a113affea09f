/*
 * Checks that traffic survives a link that loses, repeats and reorders datagrams, first between
 * bare RakNet peers, then between kit sessions, and last for a hundred joins arranged by a
 * facilitator. In each test the sending side is given a relay's front port in place of the real
 * destination. A single thread drives everything: the update lambdas service the relays and then
 * the endpoints, and PumpUntil repeats them until a condition holds or time runs out.
 */
#include "LoopbackFacilitator.h"
#include "LossyRelay.h"
#include "SessionHarness.h"

#include "Platform/RakNet/MessageIdentifiers.h"
#include "Support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>

namespace
{
using ::Test::CLossyRelay;
using ::Test::CRecordingNetManager;

// Enough messages that the default loss and duplication rates are expected to strike many times
// during the run.
constexpr int MESSAGE_COUNT = 300;

// Message i: its number, then a body whose length and bytes follow from i, so
// a corrupted, lost, repeated or misplaced message shows.
std::string MakeMessage(int i)
{
    // Lengths run from 4 bytes upwards and wrap: message 81 has 4 + 2997 = 3001 bytes, message 82
    // has 4 + 34 = 38. Neighbours thus differ in size, and the long ones do not fit one ordinary
    // Ethernet-sized datagram.
    std::string strMessage(4 + size_t((i * 37) % 3000), '\0');
    std::memcpy(&strMessage[0], &i, 4);
    for (size_t j = 4; j < strMessage.size(); ++j)
    {
        // The body depends on both the message and the position, so swapped pieces of a long
        // message show as well as swapped messages.
        strMessage[j] = static_cast<char>((i * 131 + int(j) * 7) & 0xFF);
    }
    return strMessage;
}

TEST(LossyRelay, ReliableOrderedMessagesArriveOnceInOrderAndWhole)
{
    ::Test::CScopedEnv bindLoopback("SKARVEL_NET_BIND_ADDRESS", "127.0.0.1");
    ::Test::CRawPeer sender;
    ::Test::CRawPeer receiver;
    // The default settings drop a tenth, duplicate a twentieth and delay by up to 100 ms; the
    // default seed repeats the same sequence of draws.
    CLossyRelay relay(receiver.Address().port, CLossyRelay::CSettings());
    auto update = [&]
    {
        relay.Update();
        sender.Update();
        receiver.Update();
    };
    ASSERT_TRUE(sender->Connect("127.0.0.1", relay.GetFrontPort(), nullptr, 0));
    ASSERT_TRUE(::Test::PumpUntil(
        update, [&] { return sender.Received(RakNet::ID_CONNECTION_REQUEST_ACCEPTED); }, 10000));
    // The sender's connection is to the relay, so sends are addressed to the front port and not to
    // the receiver's own port.
    const RakNet::SystemAddress toReceiver("127.0.0.1", relay.GetFrontPort());
    for (int i = 0; i < MESSAGE_COUNT; ++i)
    {
        // The leading byte is the packet id. A value in the user range keeps these messages apart
        // from RakNet's own notifications, which land in the same packet list.
        std::string strPacket = std::string(1, char(RakNet::ID_USER_PACKET_ENUM + 40)) + MakeMessage(i);
        // All messages share ordering channel 3, because RakNet keeps order only within a channel.
        ASSERT_TRUE(sender->Send(strPacket.data(), int(strPacket.size()), RakNet::HIGH_PRIORITY,
                                 RakNet::RELIABLE_ORDERED, 3, toReceiver, false));
    }
    auto countMessages = [&]
    {
        size_t uiCount = 0;
        for (const auto& packet : receiver.m_vPackets)
        {
            // The comparison adds 1 for a test message and 0 for anything else.
            uiCount += packet.vBytes[0] == RakNet::ID_USER_PACKET_ENUM + 40;
        }
        return uiCount;
    };
    ASSERT_TRUE(::Test::PumpUntil(
        update, [&] { return countMessages() >= size_t(MESSAGE_COUNT); }, 30000));
    ::Test::PumpUntil(
        update, [] { return false; }, 200);
    // The wait above stops at the last expected message; the further 200 ms let a late repeat
    // arrive, which this exact count would then catch.
    ASSERT_EQ(countMessages(), size_t(MESSAGE_COUNT));
    int iNext = 0;
    for (const auto& packet : receiver.m_vPackets)
    {
        if (packet.vBytes[0] != RakNet::ID_USER_PACKET_ENUM + 40)
        {
            continue;
        }
        // The id byte is left out, so the rest compares directly with what MakeMessage built.
        const std::string strBody(packet.vBytes.begin() + 1, packet.vBytes.end());
        ASSERT_EQ(strBody, MakeMessage(iNext)) << "message " << iNext;
        ++iNext;
    }
    // Without these two checks the test would also pass over a relay that had harmed nothing.
    EXPECT_GT(relay.GetDropped(), 0);
    EXPECT_GT(relay.GetDuplicated(), 0);
}

TEST(LossyRelay, KitSessionDataCrossesTheRelayOnceAndInOrder)
{
    ::Test::CScopedEnv bindLoopback("SKARVEL_NET_BIND_ADDRESS", "127.0.0.1");
    CRecordingNetManager host;
    int iHostPort = ::Test::FreeUdpPort();
    int iFlags = 1;
    ASSERT_TRUE(host.Start(nullptr, nullptr, true, Sdk::CIPv4Address(), "Host", nullptr, &iHostPort, &iFlags, 4));
    ASSERT_TRUE(host.Connect());
    // The host has to be listening on iHostPort already, since the relay forwards to that fixed
    // port.
    CLossyRelay relay(uint16_t(iHostPort), CLossyRelay::CSettings(), 777);

    // The client knows the host as the relay's address.
    CRecordingNetManager client;
    int iRelayPort = relay.GetFrontPort();
    ASSERT_TRUE(client.Start(nullptr, nullptr, false, Sdk::CIPv4Address(), "Client", nullptr, &iRelayPort, &iFlags, 4));
    ASSERT_TRUE(client.Connect());
    auto update = [&]
    {
        relay.Update();
        host.Update(10);
        client.Update(10);
    };
    ASSERT_TRUE(::Test::PumpUntil(
        update, [&] { return !client.m_vConnectComplete.empty(); }, 15000));
    // The host holds index 1, so the first client gets 2, the sender index expected further down.
    ASSERT_EQ(client.GetLocalPlayerIndex(), 2u);

    for (int i = 0; i < 100; ++i)
    {
        // Cut to at most 200 bytes; message 5 has only 189 and goes whole, message 6 is cut from
        // 226.
        const std::string strMessage = MakeMessage(i).substr(0, 200);
        ASSERT_TRUE(client.SendToAll(strMessage.data(), uint32_t(strMessage.size())));
    }
    ASSERT_TRUE(::Test::PumpUntil(
        update, [&] { return host.m_vReceived.size() >= 100; }, 30000));
    ::Test::PumpUntil(
        update, [] { return false; }, 200);
    ASSERT_EQ(host.m_vReceived.size(), 100u);
    for (int i = 0; i < 100; ++i)
    {
        EXPECT_EQ(host.m_vReceived[size_t(i)].strPayload, MakeMessage(i).substr(0, 200));
        EXPECT_EQ(host.m_vReceived[size_t(i)].uiSender, 2u);
    }
}

// Every joining peer reaches the host through its own relay that loses a
// fifth of the datagrams each way, its pings to the host included. The
// facilitator serves no punch-through, so a join whose pings are all lost
// does not end within the window.
TEST(LossyRelay, JoinsThroughALossyPathAlmostAlwaysReachTheHost)
{
    // Four batches of 25 make a hundred joins, so the final count reads as a percentage.
    constexpr int BATCHES = 4;
    constexpr int JOINS_PER_BATCH = 25;
    constexpr int JOIN_WINDOW_MS = 8000;
    ::Test::CScopedEnv bindLoopback("SKARVEL_NET_BIND_ADDRESS", "127.0.0.1");
    ::Test::CLoopbackFacilitator facilitator;
    ASSERT_TRUE(facilitator.Start());
    facilitator.ServePunchthrough(false);
    auto setUp = [&](CRecordingNetManager& manager)
    {
        manager.SetLAN(false);
        manager.SetFacilitatorAddress("127.0.0.1");
        manager.SetFacilitatorPort(facilitator.GetPort());
        manager.SetHostName("Session");
        manager.SetJoinUrl("Session");
    };
    CRecordingNetManager host;
    setUp(host);
    int iHostPort = ::Test::FreeUdpPort();
    int iFlags = 1;
    ASSERT_TRUE(host.Start(nullptr, nullptr, true, Sdk::CIPv4Address(127, 0, 0, 1), "Host", nullptr, &iHostPort,
                           &iFlags, BATCHES * JOINS_PER_BATCH + 10));
    ASSERT_TRUE(host.Connect());

    // Owned by pointer because a relay cannot be copied, and kept until the test ends.
    std::vector<std::unique_ptr<CLossyRelay>> vpRelays;
    CLossyRelay::CSettings lossy;
    lossy.dDropRate = 0.20;
    lossy.iMaxDelayMs = 20;
    uint32_t uiSeed = 1;
    facilitator.SetJoinRoute(
        [&](const RakNet::SystemAddress&)
        {
            // Each relay gets its own seed, so the joiners do not all suffer the same pattern of
            // losses.
            vpRelays.push_back(std::make_unique<CLossyRelay>(uint16_t(iHostPort), lossy, uiSeed++));
            return RakNet::SystemAddress("127.0.0.1", vpRelays.back()->GetFrontPort());
        });
    std::vector<std::unique_ptr<CRecordingNetManager>> vpClients;
    // The session's timers run on the time that really passed.
    auto last = std::chrono::steady_clock::now();
    auto update = [&]
    {
        const auto now = std::chrono::steady_clock::now();
        const auto uiMs = unsigned(std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count());
        last = now;
        facilitator.Update();
        for (auto& pRelay : vpRelays)
        {
            pRelay->Update();
        }
        host.Update(uiMs);
        for (auto& pClient : vpClients)
        {
            pClient->Update(uiMs);
        }
    };
    // Joins look the session up by name, so none starts before the facilitator lists it.
    ASSERT_TRUE(::Test::PumpUntil(update, [&] { return facilitator.GetSessions().count("Session") == 1; }));

    // Exactly one completion, and a successful one: an empty list, a failure or a second
    // completion does not count as joined.
    auto joined = [](const std::unique_ptr<CRecordingNetManager>& pClient)
    { return pClient->m_vConnectComplete == std::vector<bool>{true}; };
    int iJoined = 0;
    for (int iBatch = 0; iBatch < BATCHES; ++iBatch)
    {
        for (int i = 0; i < JOINS_PER_BATCH; ++i)
        {
            vpClients.push_back(std::make_unique<CRecordingNetManager>());
            setUp(*vpClients.back());
            int iPort = 0;
            ASSERT_TRUE(vpClients.back()->Start(nullptr, nullptr, false, Sdk::CIPv4Address(127, 0, 0, 1),
                                                "Joiner" + std::to_string(i), nullptr, &iPort, &iFlags, 10));
            ASSERT_TRUE(vpClients.back()->Connect());
        }
        ::Test::PumpUntil(
            update, [&] { return std::all_of(vpClients.begin(), vpClients.end(), joined); }, JOIN_WINDOW_MS);
        // The wait's result is not asserted; a join that missed the window is simply not counted,
        // and the batch goes on.
        iJoined += int(std::count_if(vpClients.begin(), vpClients.end(), joined));
        // The relays stay: a new one on a port an earlier joiner's relay had
        // would meet that joiner's connection, which the host may still hold.
        vpClients.clear();
    }
    // Random loss can still defeat a join, so up to five of the hundred may fail.
    EXPECT_GE(iJoined, 95);
}
} // namespace
