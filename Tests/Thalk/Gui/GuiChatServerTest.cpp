// The start-menu chat against the scripted game-center server over TLS on
// loopback: lines typed on the scripted keyboard and sent reach the server as
// their requests, and the world's chatter comes back into the filter logs.
#include "Thalk/Gui/GuiChat.h"

#include "ScriptedGuiTest.h"
#include "Sdk/GUI/GuiText.h"
#include "Thalk/DataInfo/ChatMessagesInfo.h"
#include "Thalk/Game/Actors/GameCenter/GameCenterChatHost.h"
#include "Thalk/GameCenter/GameCenterActorFixture.h"
#include "Thalk/Gui/DialBoxManager.h"
#include "Thalk/Gui/GuiData.h"

#include "AccountManagementDialect.pb.h"
#include "FriendsManagementDialect.pb.h"
#include "MessagingDialect.pb.h"

#include <CEGUI/CEGUI.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using Thalk::CGuiChat;
using Server = ::Test::CScriptedGameCenterServer;
namespace GC = Thalk::GC;

// The game-center actor of a test game, connected and logged in as Alice,
// with her friends and ignored users in the data cache.
class CLoggedInCenter final : public ::Test::CGameCenterActorTest
{
public:
    void TestBody() override {}

    bool LogIn()
    {
        CreateActors();
        if (HasFatalFailure() || !ConnectAndWait() || !RunUntil([this] { return CountGui("EventGetNews") == 1; }))
            return false;
        GC::AccountManagement::LoginRequest login;
        login.set_login("alice");
        login.set_password("secret");
        return SendAndWait(login, "LoginEvent") &&
               SendAndWait(GC::FriendsManagement::RequestGetSelfFriends(), "EventGetSelfFriends") &&
               SendAndWait(GC::FriendsManagement::RequestGetSelfIgnoredUsers(), "EventGetSelfIgnoredUsers");
    }
    bool Send(const google::protobuf::Message& request) { return m_pActor->SendRequest(request); }
    bool Run(const std::function<bool()>& done) { return RunUntil(done); }
    void Frames(int iCount)
    {
        for (int i = 0; i < iCount; ++i)
            Frame();
    }
    Server& GetServer() { return m_server; }
    int Count(const std::string& strClass) const { return CountGui(strClass); }
};

class MenuChatServer : public ::Test::CScriptedGuiTest
{
protected:
    void SetUp() override
    {
        InitScriptedGuiOnScreen();
        if (HasFatalFailure())
            return;
        ASSERT_NE(m_gui.LoadLayout("Gui/Layouts/MainMenu/Chat.layout", false), nullptr);
        m_pCenter = std::make_unique<CLoggedInCenter>();
        ASSERT_TRUE(m_pCenter->LogIn());
        m_pHost = std::make_unique<Thalk::CGameCenterChatHost>([this](const google::protobuf::Message& request)
                                                               { return m_pCenter->Send(request); });
        m_state.m_strUserName = "Alice";
        m_pChat = std::make_unique<CGuiChat>(false, &m_state, m_pHost.get());
    }
    void TearDown() override
    {
        m_pChat.reset();
        m_pHost.reset();
        m_pCenter.reset();
        Thalk::MarrakDialBoxManager::DeleteInstance();
        ReleaseScriptedGui();
    }

    void TypeAndSend(const std::string& strText)
    {
        ClickOn(CGuiChat::MENU_EDIT_BOX);
        Type(strText);
        m_pChat->OnSend();
    }
    // The chat entries the data cache filed since the last call, into the
    // chat, as the start menus hand them over.
    void ShowNewEntries()
    {
        for (std::int32_t iRecipient = Thalk::CHAT_INFORMATION; iRecipient < Thalk::CHAT_PRIVATE; ++iRecipient)
        {
            const auto* pEntries = Cache().GetChatMessagesInfo()->GetChannelEntries(iRecipient);
            if (pEntries == nullptr)
                continue;
            std::size_t i = 0;
            // As the start menus do, lines of ignored senders are not shown.
            for (const Thalk::ChatEntry& entry : *pEntries)
                if (i++ >= m_mapShown[iRecipient] && !entry.bSenderIgnored)
                {
                    const CGuiChat::SMessage message = Thalk::CGameCenterChatHost::ToChatMessage(entry);
                    m_pChat->AddMessage(&message);
                }
            m_mapShown[iRecipient] = pEntries->size();
        }
    }
    std::vector<std::string> Lines(int iFilter) const
    {
        const auto& logs = m_pChat->GetFilterLogs();
        const auto it = logs.find(iFilter);
        return it == logs.end() ? std::vector<std::string>()
                                : std::vector<std::string>(it->second.m_lstLines.begin(), it->second.m_lstLines.end());
    }
    static Thalk::DataInfoManager& Cache() { return *Thalk::DataInfoManager::GetInstance(); }

    std::unique_ptr<CLoggedInCenter> m_pCenter;
    std::unique_ptr<Thalk::CGameCenterChatHost> m_pHost;
    Thalk::CGuiChatMenuState m_state;
    std::unique_ptr<CGuiChat> m_pChat;
    std::map<std::int32_t, std::size_t> m_mapShown;
};

TEST_F(MenuChatServer, TypedLinesReachTheServerAsTheirRequests)
{
    Server& server = m_pCenter->GetServer();
    TypeAndSend("/t Bob hi");
    ASSERT_TRUE(m_pCenter->Run([&] { return server.CountReceived("RequestSendChatToPrivateByName") == 1; }));
    auto kPrivate = server.LastReceived<GC::Messaging::RequestSendChatToPrivateByName>();
    EXPECT_EQ(kPrivate.namerecipient(), "Bob");
    EXPECT_EQ(kPrivate.messagetext(), "hi");
    TypeAndSend("@Bob hi again");
    ASSERT_TRUE(m_pCenter->Run([&] { return server.CountReceived("RequestSendChatToPrivateByName") == 2; }));
    kPrivate = server.LastReceived<GC::Messaging::RequestSendChatToPrivateByName>();
    EXPECT_EQ(kPrivate.namerecipient(), "Bob");
    EXPECT_EQ(kPrivate.messagetext(), "hi again");
    // A line on the chosen channel.
    TypeAndSend("hello world");
    ASSERT_TRUE(m_pCenter->Run([&] { return server.CountReceived("RequestSendChatToUsersGroup") == 1; }));
    const auto kChannel = server.LastReceived<GC::Messaging::RequestSendChatToUsersGroup>();
    EXPECT_EQ(kChannel.recipient(), GC::Messaging::WORLD);
    EXPECT_EQ(kChannel.messagetext(), "hello world");
    // "/ping" lists the match peers' pings and asks the server nothing; the
    // ignored recipient's line is refused with the red line, unsent.
    const std::size_t uiBefore = server.ReceivedTypes().size();
    TypeAndSend("/ping");
    EXPECT_EQ(Lines(1).back(), "Ping:");
    TypeAndSend("/t Mallory hi");
    EXPECT_EQ(Lines(1).back(), "#color#FF0000FFGC_SERVER_EXCEPTION_MESSAGINGRECIPIENTBLACKLISTED#/color#");
    m_pCenter->Frames(20);
    EXPECT_EQ(server.ReceivedTypes().size(), uiBefore);
}

TEST_F(MenuChatServer, TheWorldsChatterShowsByItsSendersAndNoticesAsTheRulesSay)
{
    TypeAndSend("hello world");
    // Bob's hello of the friends' answer, Alice's line and the seven of the chatter.
    ASSERT_TRUE(m_pCenter->Run([&] { return m_pCenter->Count("EventNotificationChatMessage") >= 9; }));
    // The ignored user's line is stored marked, and not shown.
    bool bMarked = false;
    for (const Thalk::ChatEntry& entry : *Cache().GetChatMessagesInfo()->GetChannelEntries(Thalk::CHAT_WORLD))
        bMarked |= entry.message.namefrom() == "Mallory" && entry.bSenderIgnored;
    EXPECT_TRUE(bMarked);
    ShowNewEntries();
    const std::vector<std::string> vWorld = Lines(1);
    const auto has = [&](const std::string& strPart)
    {
        for (const std::string& strLine : vWorld)
            if (Sdk::UnescapeGuiMarkup(Sdk::GetGuiShownText(strLine)).find(strPart) != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(has("Odin")) << "the administrator's line";
    EXPECT_TRUE(has("Freya")) << "the moderator's line";
    EXPECT_TRUE(has("hello world")) << "Alice's own line";
    EXPECT_FALSE(has("buy gold cheap")) << "the ignored user's line";
    // The hostile name and text are drawn as typed.
    EXPECT_TRUE(has(Server::HOSTILE_NAME));
    EXPECT_TRUE(has(Server::HOSTILE_TEXT));
    // The group line is in the group filter's log, in its green.
    const std::vector<std::string> vGroup = Lines(3);
    ASSERT_FALSE(vGroup.empty());
    EXPECT_NE(vGroup.back().find("76F52B"), std::string::npos);
    EXPECT_NE(Sdk::UnescapeGuiMarkup(Sdk::GetGuiShownText(vGroup.back())).find("ready when you are"),
              std::string::npos);
    // Others' lines never count towards the flood limit.
    EXPECT_EQ(m_state.m_iChatMessageCount, 1);
}
TEST_F(MenuChatServer, SixOwnWorldLinesWithinTwentySecondsShowTheBoxAndOthersLinesNeverDo)
{
    Server& server = m_pCenter->GetServer();
    for (int i = 0; i < 6; ++i)
        TypeAndSend("line " + std::to_string(i));
    ASSERT_TRUE(m_pCenter->Run([&] { return server.CountReceived("RequestSendChatToUsersGroup") == 6; }));
    // The world's chatter came in between: others' lines never count.
    ASSERT_TRUE(m_pCenter->Run([&] { return m_pCenter->Count("EventNotificationChatMessage") >= 9; }));
    ShowNewEntries();
    EXPECT_EQ(m_state.m_iChatMessageCount, 6);
    EXPECT_FALSE(Shown("OkDialBox"));
    TypeAndSend("one more");
    EXPECT_TRUE(Shown("OkDialBox"));
    m_pCenter->Frames(20);
    EXPECT_EQ(server.CountReceived("RequestSendChatToUsersGroup"), 6);
}
} // namespace
