// The client under load: a server flooding it with chat or group invitations
// leaves the game's frames short and its memory bounded; a burst of requests
// leaves at once.
#include "GameCenterActorFixture.h"

#include "AccountManagementDialect.pb.h"
#include "MessagingDialect.pb.h"
#include "PlayersGroupManagementDialect.pb.h"

#include <gtest/gtest.h>

#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <iostream>

#if defined(__SANITIZE_ADDRESS__)
#define SKARVEL_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SKARVEL_TEST_ASAN 1
#endif
#endif
#ifdef SKARVEL_TEST_ASAN
// The sanitizer's allocator statistics (<sanitizer/allocator_interface.h>, which
// not every compiler ships).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace
{
using namespace Test;
namespace GC = Thalk::GC;
namespace Messaging = GC::Messaging;

// Time this thread has run: a frame's own work, whatever else the machine
// runs meanwhile.
std::chrono::nanoseconds ThreadTime()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// Bytes the program holds on its heap now (freed blocks held back by a
// sanitizer do not count).
std::size_t HeapInUse()
{
#ifdef SKARVEL_TEST_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

// Writes the notification that fill(i) sets up, for i from 1 to iCount, a
// thousand frames a write; stops when the connection goes.
template <class TMessage, class TFill> void StreamNotifications(CScriptedExchange& exchange, int iCount, TFill fill)
{
    constexpr int PER_WRITE = 1000;
    TMessage notification;
    std::string strFrames;
    for (int i = 1; i <= iCount; ++i)
    {
        fill(notification, i);
        strFrames += CGameCenterTestConnection::Frame(CGameCenterTestConnection::PacketBytes(notification, 0));
        if (i % PER_WRITE == 0 || i == iCount)
        {
            if (!exchange.WriteRaw(strFrames))
            {
                return;
            }
            strFrames.clear();
        }
    }
}

class HostileServerTest : public CGameCenterActorTest
{
protected:
    void SetUp() override
    {
        CreateActors();
        ASSERT_TRUE(ConnectAndWait());
    }
};

TEST_F(HostileServerTest, StreamedChatKeepsMemoryAndFrameTimesBounded)
{
    constexpr int NOTIFICATIONS = 100000;
    // Every other line is private, each from a new sender; the last one is
    // the player's own, which no flood holds back.
    const std::uint32_t uiOwnId = Cache().GetAccount().id();
    m_server.On("RequestGiveMeMatos",
                [uiOwnId](CScriptedExchange& exchange)
                {
                    StreamNotifications<Messaging::NotificationChatMessage>(
                        exchange, NOTIFICATIONS,
                        [uiOwnId](Messaging::NotificationChatMessage& notification, int i)
                        {
                            Messaging::ChatMessage* pMessage = notification.mutable_chatmessage();
                            pMessage->mutable_sentdate()->set_year(2009);
                            pMessage->set_namefrom("Mallory");
                            const bool bLast = i == NOTIFICATIONS;
                            pMessage->set_recipient(i % 2 && !bLast ? Messaging::PRIVATE : Messaging::WORLD);
                            pMessage->set_idfrom(bLast ? uiOwnId : static_cast<std::uint32_t>(1000 + i));
                            pMessage->set_messagetext(bLast ? "last" : "spam line " + std::to_string(i));
                        });
                });
    // Only the store keeps what arrives: the recording GUI would keep every event.
    m_host.m_pGuiActor = nullptr;
    const Thalk::ChatMessagesInfo& chat = *Cache().GetChatMessagesInfo();
    const std::size_t uiHeapBefore = HeapInUse();
    ASSERT_TRUE(m_pActor->SendRequest(GC::AccountManagement::RequestGiveMeMatos()));

    std::chrono::nanoseconds longest{};
    Thalk::ChatEntry newest;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (!chat.GetChannelEntry(Messaging::WORLD, &newest) || newest.message.messagetext() != "last")
    {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the last line never arrived";
        const auto start = ThreadTime();
        Frame();
        longest = std::max(longest, ThreadTime() - start);
    }
    const auto longestMs = std::chrono::duration_cast<std::chrono::microseconds>(longest).count() / 1000.0;
    EXPECT_LE(longestMs, 16.0) << "the longest frame ran " << longestMs << " ms";
    const std::size_t uiHeapAfter = HeapInUse();
    const double dGrowthMB = (double(uiHeapAfter) - double(uiHeapBefore)) / (1024.0 * 1024.0);
    EXPECT_LT(dGrowthMB, 20.0) << "the heap grew by " << dGrowthMB << " MB";
    std::cout << "heap growth " << dGrowthMB << " MB, longest frame " << longestMs << " ms\n";
    EXPECT_TRUE(IsIn<Thalk::CStateGameCenterConnected>());
}
// Invitations wait 20 s for an answer; a server sending them without end
// within that time finds the newest few kept and a few log lines a second.
TEST_F(HostileServerTest, StreamedInvitationsKeepTheNewestAndMemoryBounded)
{
    constexpr int INVITATIONS = 50000;
    m_server.On("RequestGiveMeMatos",
                [](CScriptedExchange& exchange)
                {
                    StreamNotifications<GC::PlayersGroupManagement::NotificationGroupInvitationToJoin>(
                        exchange, INVITATIONS,
                        [](GC::PlayersGroupManagement::NotificationGroupInvitationToJoin& invitation, int i)
                        {
                            invitation.set_sender_user_name("Mallory");
                            invitation.set_sender_user_id(static_cast<std::uint32_t>(1000 + i));
                            invitation.set_group_label("group " + std::to_string(i));
                        });
                });
    m_host.m_pGuiActor = nullptr;
    const Thalk::CInvitationsManager& manager = *Cache().GetPlayersGroupInfo()->GetInvitationsManager();
    const auto Newest = [&manager]
    {
        const auto& vpWaiting = manager.GetReceivedInvitations();
        return vpWaiting.empty() ? std::string() : vpWaiting.back()->m_strGroupLabel;
    };
    const std::size_t uiHeapBefore = HeapInUse();
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(m_pActor->SendRequest(GC::AccountManagement::RequestGiveMeMatos()));
    std::size_t uiMostWaiting = 0;
    const auto deadline = start + std::chrono::seconds(60);
    while (Newest() != "group " + std::to_string(INVITATIONS))
    {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the last invitation never arrived";
        Frame();
        uiMostWaiting = std::max(uiMostWaiting, manager.GetReceivedInvitations().size());
    }
    const double dSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double dGrowthMB = (double(HeapInUse()) - double(uiHeapBefore)) / (1024.0 * 1024.0);
    std::cout << "heap growth " << dGrowthMB << " MB in " << dSeconds << " s\n";
    EXPECT_LT(dGrowthMB, 4.0) << "the heap grew by " << dGrowthMB << " MB";
    EXPECT_EQ(uiMostWaiting, Thalk::CInvitationsManager::MAX_INVITATIONS);
    const auto& vpWaiting = manager.GetReceivedInvitations();
    ASSERT_EQ(vpWaiting.size(), Thalk::CInvitationsManager::MAX_INVITATIONS);
    for (std::size_t i = 0; i < vpWaiting.size(); ++i)
    {
        EXPECT_EQ(vpWaiting[i]->m_strGroupLabel, "group " + std::to_string(INVITATIONS - vpWaiting.size() + 1 + i))
            << "the newest, in order";
    }
    const std::vector<std::string> vLog = m_game.m_kCapture.m_output.Texts();
    const auto uiDroppedLines = static_cast<std::size_t>(std::count_if(
        vLog.begin(), vLog.end(),
        [](const std::string& strLine)
        { return strLine.find("Dropped the oldest of 32 waiting group invitations") != std::string::npos; }));
    EXPECT_GT(uiDroppedLines, 0u);
    EXPECT_LE(uiDroppedLines, GC2Client::MAX_DROPPED_LINES_PER_WINDOW * (1 + std::size_t(dSeconds)));
    EXPECT_TRUE(IsIn<Thalk::CStateGameCenterConnected>());
}

TEST_F(HostileServerTest, AHundredRequestsQueuedAtOnceReachTheServerWithinThreeSteps)
{
    constexpr int REQUESTS = 100;
    m_server.On("RequestGiveMeMatos", nullptr);
    for (int i = 0; i < REQUESTS; ++i)
    {
        ASSERT_TRUE(m_pActor->SendRequest(GC::AccountManagement::RequestGiveMeMatos()));
    }
    for (int i = 0; i < 3; ++i)
    {
        StepOnly();
    }
    // No step runs from here on: what has not left by now never will.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (m_server.CountReceived("RequestGiveMeMatos") < REQUESTS && std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(m_server.CountReceived("RequestGiveMeMatos"), REQUESTS);
}
} // namespace
