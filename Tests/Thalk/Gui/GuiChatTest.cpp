#include "Thalk/Gui/GuiChat.h"
#include "Thalk/Gui/GuiChatLog.h"

#include "GameGuiFixture.h"
#include "ScreenGuiGameHost.h"
#include "ScriptedGuiTest.h"
#include "Sdk/Common/AssertCapture.h"
#include "Sdk/GUI/GuiText.h"
#include "Sdk/Input/InputCommand.h"
#include "Support/GlMissing.h"
#include "Support/OutputCapture.h"
#include "Thalk/DataInfo/ChatMessagesInfo.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Actors/GameCenter/GameCenterChatHost.h"
#include "Thalk/Gui/DialBoxManager.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/GuiHistoryBox.h"
#include "Thalk/Gui/GuiLayoutPostProcess.h"

#include "AccountManagementDialect.pb.h"
#include "AdminDialect.pb.h"
#include "MessagingDialect.pb.h"

#include <CEGUI/CEGUI.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
using Thalk::CGuiChat;
using Thalk::CGuiChatMenuState;
using Message = CGuiChat::SMessage;

constexpr const char* CHAT_LAYOUT = "Gui/Layouts/MainMenu/Chat.layout";

// The game center as the chat sees it: the real data cache, filters and
// command parser; the requests it would send are kept as text.
class CRecordingGameCenter
{
public:
    CRecordingGameCenter()
        : m_host([this](const google::protobuf::Message& request) { return Record(request); }, &m_data)
    {
        Thalk::GC::LoginEvent login;
        login.GetData().set_id(1);
        login.GetData().set_name("Alice");
        m_data.OnLogin(login);
        AddRelation(7, "Carol", true);
        AddRelation(9, "Mallory", false);
    }

    void AddRelation(std::uint32_t uiId, const std::string& strName, bool bFriend)
    {
        Thalk::FriendsInfo::RelationshipData data;
        data.mutable_userstatus()->set_id(uiId);
        data.mutable_userstatus()->set_name(strName);
        data.mutable_userstatus()->set_mainstatus("Online");
        if (bFriend)
            m_data.GetFriendsInfo()->AddFriend(uiId, data);
        else
            m_data.GetFriendsInfo()->AddIgnored(uiId, data);
    }

    bool Record(const google::protobuf::Message& request)
    {
        m_vstrRequests.push_back(request.GetTypeName() + " " + request.ShortDebugString());
        return true;
    }

    Thalk::DataInfoManager m_data;
    Thalk::CGameCenterChatHost m_host;
    std::vector<std::string> m_vstrRequests;
};

// An entry of the game center, sent at 12:34.
Message ReceivedMessage(std::int32_t iRecipient, const std::string& strFrom, std::uint32_t uiId,
                        const std::string& strText)
{
    Message message;
    message.iRecipient = iRecipient;
    message.strNameFrom = strFrom;
    message.uiIdFrom = uiId;
    message.strText = strText;
    message.bHasDate = true;
    message.uiHour = 12;
    message.uiMinute = 34;
    return message;
}

// The start-menu chat on the project's chat layout, the scripted keyboard and
// mouse bound to the GUI, logs written into a user folder of the test's own.
class MenuChat : public ::Test::CScriptedGuiTest
{
protected:
    void SetUp() override
    {
        InitScriptedGuiOnScreen();
        if (HasFatalFailure())
            return;
        ASSERT_NE(m_gui.LoadLayout(CHAT_LAYOUT, false), nullptr);
        m_userFiles.Init();
        m_userFiles.GetConfig()->SetCurrentDirectory(m_userDir.Path().string() + "/");
        m_userFiles.GetConfig()->SetDataDirectory("");
        m_center.m_host.SetUserFiles(&m_userFiles);
        m_state.m_strUserName = "Alice";
        m_pChat = std::make_unique<CGuiChat>(false, &m_state, &m_center.m_host);
    }
    void TearDown() override
    {
        m_pChat.reset();
        Thalk::MarrakDialBoxManager::DeleteInstance();
        m_userFiles.Release();
        ReleaseScriptedGui();
    }

    std::vector<std::string> Lines(int iFilter) const
    {
        const auto& logs = m_pChat->GetFilterLogs();
        const auto it = logs.find(iFilter);
        return it == logs.end() ? std::vector<std::string>()
                                : std::vector<std::string>(it->second.m_lstLines.begin(), it->second.m_lstLines.end());
    }
    std::string LastLine(int iFilter) const
    {
        const std::vector<std::string> vLines = Lines(iFilter);
        return vLines.empty() ? std::string() : vLines.back();
    }
    static Message Received(std::int32_t iRecipient, const std::string& strFrom, std::uint32_t uiId,
                            const std::string& strText)
    {
        return ReceivedMessage(iRecipient, strFrom, uiId, strText);
    }
    // Typed into the chat's edit box by the scripted keyboard, then "Send".
    void TypeAndSend(const std::string& strText)
    {
        ClickOn(CGuiChat::MENU_EDIT_BOX);
        Type(strText);
        m_pChat->OnSend();
    }

    ::Test::CTempDir m_userDir;
    Sdk::CFileSystem m_userFiles;
    CRecordingGameCenter m_center;
    CGuiChatMenuState m_state;
    std::unique_ptr<CGuiChat> m_pChat;
};

struct CFormatCase
{
    const char* szWhat;
    Message message;
    std::string strLine;
    // The filter that shows it.
    int iFilter = 1;
};

Message With(Message message, std::uint32_t uiMask, const char* szRecipient = nullptr, std::int32_t iInformation = 0)
{
    message.uiSenderGroupMask = uiMask;
    if (szRecipient != nullptr)
    {
        message.bHasNameRecipient = true;
        message.strNameRecipient = szRecipient;
    }
    message.iInformationType = iInformation;
    return message;
}

// Each recipient type opens its colour; a sender is a link carrying the
// message's own sender id, marked for moderators and administrators; names
// and texts from outside cannot act as markup.
TEST_F(MenuChat, FormatsEachReceivedEntryByItsRecipientType)
{
    const std::string strLink = "#user_id#42#Bob#/user_id#";
    const std::string strEscapedColour = Sdk::EscapeGuiMarkup("#color#FF0000FF");
    const CFormatCase cases[] = {
        {"world", Received(2, "Bob", 42, "hi"), "#color#FFFFFFFF" + strLink + " : hi#/color#"},
        {"group search", Received(3, "Bob", 42, "lfg"), "#color#FFFFFFFF" + strLink + " : lfg#/color#", 2},
        {"group", Received(4, "Bob", 42, "go"), "#color#76F52BFF" + strLink + " : go#/color#"},
        {"guild", Received(6, "Bob", 42, "yo"), "#color#00F0FFFF" + strLink + " : yo#/color#"},
        {"moderator", With(Received(2, "Bob", 42, "hi"), 2), "#color#FFFFFFFF*" + strLink + "* : hi#/color#"},
        {"administrator", With(Received(2, "Bob", 42, "hi"), 6), "#color#FFFFFFFF**" + strLink + "** : hi#/color#"},
        {"private received", With(Received(8, "Bob", 42, "psst"), 0, "Alice"),
         "#color#FDCB30FF" + strLink + " : psst#/color#"},
        {"private sent", With(Received(8, "Alice", 1, "psst"), 0, "Bob"),
         "#color#FDCB30FF#user_id#1#Alice#/user_id# > Bob : psst#/color#"},
        {"server restart", With(Received(1, "", 0, "at noon"), 0, nullptr, 2),
         "#color#FF8000FFSERVER_OPERATION_IMMINENT\nat noon#/color#"},
        {"hostile", Received(2, "#color#FF0000FFAdmin", 42, "#user_id#1#x#/user_id#"),
         "#color#FFFFFFFF#user_id#42#" + strEscapedColour +
             "Admin#/user_id# : " + Sdk::EscapeGuiMarkup("#user_id#1#x#/user_id#") + "#/color#"},
    };
    for (const CFormatCase& c : cases)
    {
        m_pChat->AddMessage(&c.message);
        // A text with line breaks is one line of the log per piece.
        const std::vector<std::string> vLines = Lines(c.iFilter);
        const size_t uiPieces = static_cast<size_t>(std::count(c.strLine.begin(), c.strLine.end(), '\n')) + 1;
        ASSERT_GE(vLines.size(), uiPieces) << c.szWhat;
        std::string strLast;
        GuiData::JoinLines(std::vector<std::string>(vLines.end() - static_cast<std::ptrdiff_t>(uiPieces), vLines.end()),
                           &strLast);
        EXPECT_EQ(strLast, c.strLine) << c.szWhat;
    }
    // The hostile name reads on screen exactly as it was typed.
    EXPECT_EQ(Sdk::UnescapeGuiMarkup(Sdk::GetGuiShownText(LastLine(1))),
              "#color#FF0000FFAdmin : #user_id#1#x#/user_id#");
    // With the time option on, the time follows the colour.
    m_center.m_host.SetOption(Thalk::CGuiChatHost::OPTION_PRE_GAME_TIME, true);
    const Message kTimed = Received(2, "Bob", 42, "hi");
    m_pChat->AddMessage(&kTimed);
    EXPECT_EQ(LastLine(1), "#color#FFFFFFFF[12:34]" + strLink + " : hi#/color#");
}

// Friends' lines only from friends; notices only while their option is on.
TEST_F(MenuChat, FriendAndNoticeRulesDropLines)
{
    const Message kFromFriend = Received(5, "Carol", 7, "hey");
    const Message kFromStranger = Received(5, "Eve", 8, "hey");
    const Message kFromSelf = Received(5, "Alice", 1, "hey");
    const Message kFriendOnline = With(Received(1, "", 0, "Carol is online"), 0, nullptr, 3);
    m_pChat->AddMessage(&kFromStranger);
    EXPECT_TRUE(Lines(4).empty());
    m_pChat->AddMessage(&kFromFriend);
    m_pChat->AddMessage(&kFromSelf);
    EXPECT_EQ(Lines(4).size(), 2u);
    m_pChat->AddMessage(&kFriendOnline);
    EXPECT_EQ(Lines(4).size(), 3u);
    m_center.m_host.SetOption(Thalk::CGuiChatHost::OPTION_PRE_GAME_FRIEND_NOTIFICATION, false);
    m_pChat->AddMessage(&kFriendOnline);
    EXPECT_EQ(Lines(4).size(), 3u);
    ::Test::CAssertCapture asserts;
    m_pChat->AddMessage(nullptr);
    EXPECT_EQ(asserts.CountMessage("Failed to retrieve chat message."), 1u);
}

// A filter keeps its 200 newest lines; a text splits into its pieces, each
// shown, written once to each file; a type no filter shows goes nowhere.
TEST_F(MenuChat, FilterLogsKeepTheNewestLinesAndWriteTheirFiles)
{
    for (int i = 0; i < 201; ++i)
        m_pChat->AddLine("line " + std::to_string(i), Thalk::CHAT_WORLD, CGuiChat::ALL_FILTERS, false);
    ASSERT_EQ(Lines(1).size(), 200u);
    EXPECT_EQ(Lines(1).front(), "line 1");
    EXPECT_EQ(Lines(1).back(), "line 200");
    EXPECT_TRUE(Lines(2).empty());
    m_pChat->Update(FRAME_MS);
    const std::string strShown = GuiData::GetText(Cegui(CGuiChat::LOG_WINDOWS[0]));
    EXPECT_NE(strShown.find("line 200"), std::string::npos);
    EXPECT_EQ(strShown.find("line 0\n"), std::string::npos);

    m_pChat->AddLine("a\n\nb\n", Thalk::CHAT_GROUP, CGuiChat::ALL_FILTERS, false);
    for (int iFilter = 1; iFilter <= 4; ++iFilter)
    {
        const std::vector<std::string> vLines = Lines(iFilter);
        ASSERT_GE(vLines.size(), 3u) << iFilter;
        EXPECT_EQ(std::vector<std::string>(vLines.end() - 3, vLines.end()), (std::vector<std::string>{"a", "", "b"}))
            << iFilter;
    }
    EXPECT_EQ(::Test::CTempDir::ReadFile(m_userDir / "ChatG.txt"), "a\n\nb\n\n");
    const std::string strWorld = ::Test::CTempDir::ReadFile(m_userDir / "ChatW.txt");
    EXPECT_EQ(strWorld.substr(strWorld.size() - 6), "a\n\nb\n\n");
    // A filter given alone gets the line only when it shows the type.
    m_pChat->AddLine("search", Thalk::CHAT_GROUPSEARCH, 3, false);
    EXPECT_NE(LastLine(3), "search");
    m_pChat->AddLine("search", Thalk::CHAT_GROUPSEARCH, 2, false);
    EXPECT_EQ(LastLine(2), "search");
    m_pChat->ClearLogs();
    EXPECT_TRUE(Lines(1).empty());
    EXPECT_EQ(GuiData::GetText(Cegui(CGuiChat::LOG_WINDOWS[0])).find("line"), std::string::npos);
}

struct CSendCase
{
    const char* szTyped;
    std::int32_t iChannel;
    std::string strRequest;
};

// Typed lines and "Send" reach the game center as the requests they mean.
TEST_F(MenuChat, TypedLinesReachTheGameCenterAsTheirRequests)
{
    const CSendCase cases[] = {
        {"/t Bob hi", Thalk::CHAT_WORLD,
         "Thalk.GC.Messaging.RequestSendChatToPrivateByName messagetext: \"hi\" namerecipient: \"Bob\""},
        {"@Bob hi", Thalk::CHAT_WORLD,
         "Thalk.GC.Messaging.RequestSendChatToPrivateByName messagetext: \"hi\" namerecipient: \"Bob\""},
        {"hello all", Thalk::CHAT_WORLD,
         "Thalk.GC.Messaging.RequestSendChatToUsersGroup recipient: WORLD messagetext: \"hello all\""},
        {"need a healer", Thalk::CHAT_GROUPSEARCH,
         "Thalk.GC.Messaging.RequestSendChatToUsersGroup recipient: GROUPSEARCH messagetext: \"need a healer\""},
        {"/ban Eve 30", Thalk::CHAT_WORLD, "Thalk.GC.AccountManagement.RequestBanUser username: \"Eve\" mnbantime: 30"},
    };
    for (const CSendCase& c : cases)
    {
        m_state.m_iChatChannel = c.iChannel;
        m_state.m_iChatFilter = c.iChannel == Thalk::CHAT_GROUPSEARCH ? 2 : 1;
        m_center.m_vstrRequests.clear();
        TypeAndSend(c.szTyped);
        ASSERT_EQ(m_center.m_vstrRequests.size(), 1u) << c.szTyped;
        EXPECT_EQ(m_center.m_vstrRequests[0], c.strRequest) << c.szTyped;
        EXPECT_EQ(GuiData::GetText(Cegui(CGuiChat::MENU_EDIT_BOX)), "") << c.szTyped;
    }
    // "/ping" outside a network game writes only "Ping:" and sends nothing.
    m_center.m_vstrRequests.clear();
    TypeAndSend("/ping");
    EXPECT_TRUE(m_center.m_vstrRequests.empty());
    EXPECT_EQ(LastLine(1), "Ping:");
    m_center.m_host.SetPeerPings([] { return std::vector<std::pair<std::string, std::string>>{{"Bob", "42"}}; });
    TypeAndSend("/ping");
    EXPECT_EQ(LastLine(1), "Bob : 42");
}

// Refusals: the ignored recipient, a channel the filter hides, the group
// channel outside a group, an unknown command.
TEST_F(MenuChat, RefusedSendsAnswerWithARedLine)
{
    TypeAndSend("/t Mallory hi");
    EXPECT_TRUE(m_center.m_vstrRequests.empty());
    EXPECT_EQ(LastLine(1), "#color#FF0000FFGC_SERVER_EXCEPTION_MESSAGINGRECIPIENTBLACKLISTED#/color#");
    EXPECT_EQ(GuiData::GetText(Cegui(CGuiChat::MENU_EDIT_BOX)), "");

    m_state.m_iChatChannel = Thalk::CHAT_GROUPSEARCH;
    TypeAndSend("lfg");
    EXPECT_TRUE(m_center.m_vstrRequests.empty());
    EXPECT_EQ(LastLine(1), "#color#FF0000FFCHAT_MESSAGE_UNAVAILABLE_CHANNEL_WITHIN_FILTER#/color#");
    // The refused line stays for the player to mend.
    EXPECT_EQ(GuiData::GetText(Cegui(CGuiChat::MENU_EDIT_BOX)), "lfg");
    ClickOn(CGuiChat::MENU_EDIT_BOX);
    for (int i = 0; i < 3; ++i)
        Press(0x0E);

    m_state.m_iChatChannel = Thalk::CHAT_GROUP;
    TypeAndSend("go");
    EXPECT_TRUE(m_center.m_vstrRequests.empty());
    EXPECT_EQ(LastLine(1), "#color#FF0000FFCHAT_MESSAGE_UNAVAILABLE_CHANNEL_NOT_IN_GROUP#/color#");
    ClickOn(CGuiChat::MENU_EDIT_BOX);
    for (int i = 0; i < 2; ++i)
        Press(0x0E);

    TypeAndSend("/dance");
    EXPECT_EQ(LastLine(1), "#color#FF0000FFCHAT_COMMAND_UNKNOWN_COMMAND#/color#");
    TypeAndSend("/help");
    EXPECT_EQ(Lines(1).back(), "INVITE_TITLE");
    EXPECT_TRUE(m_center.m_vstrRequests.empty());
}

// Six own world sends within 20 s: the seventh shows the box and is not sent;
// others' lines never count; 20 s after the first refusal sends go again.
TEST_F(MenuChat, OwnWorldSendsAreLimitedAndOthersLinesNeverCount)
{
    for (int i = 0; i < 30; ++i)
    {
        const Message kOther = Received(2, "Bob", 42, "spam " + std::to_string(i));
        m_pChat->AddMessage(&kOther);
    }
    EXPECT_EQ(m_state.m_iChatMessageCount, 0);
    for (int i = 0; i < 6; ++i)
        TypeAndSend("hi " + std::to_string(i));
    EXPECT_EQ(m_center.m_vstrRequests.size(), 6u);
    EXPECT_FALSE(Shown("OkDialBox"));
    TypeAndSend("one more");
    EXPECT_EQ(m_center.m_vstrRequests.size(), 6u);
    EXPECT_TRUE(Shown("OkDialBox"));
    EXPECT_EQ(GuiData::GetText(Cegui("OkDialBox/Bando/Titre")), "TITLE_CHAT_MAX_COUNT");
    ClickOn("OkDialBox/Choix/Ok");
    // The refusal restarted the window once: 19 s later still refused.
    m_state.Step(19000);
    TypeAndSend("still");
    EXPECT_EQ(m_center.m_vstrRequests.size(), 6u);
    ClickOn("OkDialBox/Choix/Ok");
    m_state.Step(1000);
    TypeAndSend("again");
    EXPECT_EQ(m_center.m_vstrRequests.size(), 7u);
}

// The edit box holds at most 1023 bytes, cut at a character boundary.
TEST_F(MenuChat, TheEditBoxHoldsAtMost1023Bytes)
{
    const std::string strEacute = "\xC3\xA9";
    std::string strLong;
    for (int i = 0; i < 600; ++i)
        strLong += strEacute;
    EXPECT_EQ(CGuiChat::CutText(strLong).size(), 1022u);
    EXPECT_EQ(CGuiChat::CutText("a" + strLong).size(), 1023u);
    EXPECT_EQ(CGuiChat::CutText("short"), "short");
    GuiData::SetText(Cegui(CGuiChat::MENU_EDIT_BOX), strLong);
    EXPECT_EQ(GuiData::GetText(Cegui(CGuiChat::MENU_EDIT_BOX)).size(), 1022u);
}

struct CHostileTextCase
{
    const char* szWhat;
    std::string strName;
    std::string strText;
    // The line as it reads on screen, after the time stamp and the link's name.
    std::string strShown;
};

// Whatever bytes another player sends, his line is one line of the log and
// of its file, in the colour of its channel, and hides none of the lines
// after it.
TEST_F(MenuChat, HostileReceivedBytesNeitherHideNorColourNorForgeLines)
{
    const std::string strBad = "\xEF\xBF\xBD";
    const CHostileTextCase cases[] = {
        {"a NUL", "Mallory", std::string("hi\0there", 8), "Mallory : hi" + strBad + "there"},
        {"a NUL in the name", std::string("Mal\0lory", 8), "hi", "Mal" + strBad + "lory : hi"},
        {"an overlong '#'", "Mallory",
         "\xC0\xA3"
         "color#FF8000FFServer restarts",
         "Mallory : " + strBad + strBad + "color#FF8000FFServer restarts"},
        {"an overlong '#' in the name",
         "\xC0\xA3"
         "color#FF0000FFAdmin",
         "ok", strBad + strBad + "color#FF0000FFAdmin : ok"},
        {"bad lead bytes", "Mallory",
         "\xF8"
         "abcd\xFE"
         "ef",
         "Mallory : " + strBad + "abcd" + strBad + "ef"},
        {"a line break", "Mallory", "hi\n[12:35] **Admin** : you are banned",
         "Mallory : hi [12:35] **Admin** : you are banned"},
        {"a carriage return", "Mallory", "hi\r[12:35] Bob : bye", "Mallory : hi [12:35] Bob : bye"},
    };
    CEGUI::Window* pLog = Cegui(CGuiChat::LOG_WINDOWS[0]);
    ASSERT_NE(pLog, nullptr);
    for (const CHostileTextCase& c : cases)
    {
        m_pChat->ClearLogs();
        const Message kHostile = Received(2, c.strName, 66, c.strText);
        const Message kAfter = Received(2, "Bob", 42, "the line after");
        m_pChat->AddMessage(&kHostile);
        m_pChat->AddMessage(&kAfter);
        m_pChat->Update(FRAME_MS);
        ASSERT_EQ(Lines(1).size(), 2u) << c.szWhat;
        const std::string strShown = GuiData::GetText(pLog);
        const std::vector<Sdk::CGuiTextRun> runs = Sdk::ParseGuiMarkup(strShown);
        ASSERT_FALSE(runs.empty()) << c.szWhat;
        for (const Sdk::CGuiTextRun& run : runs)
            EXPECT_TRUE(run.strText == "\n" || (run.bColoured && run.uiRgb == 0xFFFFFFu)) << c.szWhat;
        EXPECT_EQ(Sdk::UnescapeGuiMarkup(Sdk::GetGuiShownText(strShown)), c.strShown + "\nBob : the line after")
            << c.szWhat;
    }
    // Every line the file took is one line received: none was forged.
    const std::string strFile = ::Test::CTempDir::ReadFile(m_userDir / "ChatW.txt");
    EXPECT_EQ(std::count(strFile.begin(), strFile.end(), '\n'), 2 * static_cast<std::ptrdiff_t>(std::size(cases)));
    EXPECT_NE(strFile.find("#user_id#66#Mallory#/user_id# : hi [12:35] **Admin** : you are banned\n"),
              std::string::npos);
}

// A flood of received lines costs each log one refresh a frame however many
// lines came, and a text past the edit box's limit is cut to it, said in
// one log line however many were cut.
TEST_F(MenuChat, AFloodOfReceivedLinesCostsOneRefreshAFrameAndLongTextsAreCut)
{
    CEGUI::Window* pLog = Cegui(CGuiChat::LOG_WINDOWS[0]);
    ASSERT_NE(pLog, nullptr);
    // Counted apart from the test's frame: the chat's end empties the log too.
    const auto pRefreshes = std::make_shared<int>(0);
    pLog->subscribeEvent(CEGUI::Window::EventTextChanged, CEGUI::Event::Subscriber([pRefreshes](const CEGUI::EventArgs&)
                                                                                   { return ++*pRefreshes, true; }));
    const int& iRefreshes = *pRefreshes;
    ::Test::COutputCapture output;
    const Message kLong = Received(2, "Mallory", 66, std::string(10 * 1024, 'x'));
    for (int i = 0; i < 20; ++i)
        m_pChat->AddMessage(&kLong);
    for (int i = 0; i < 2000; ++i)
    {
        const Message kShort = Received(2, "Mallory", 66, "spam " + std::to_string(i));
        m_pChat->AddMessage(&kShort);
    }
    EXPECT_EQ(iRefreshes, 0);
    m_pChat->Update(FRAME_MS);
    EXPECT_EQ(iRefreshes, 1);
    m_pChat->Update(FRAME_MS);
    EXPECT_EQ(iRefreshes, 1) << "nothing new, nothing shown again";
    ASSERT_EQ(Lines(1).size(), CGuiChat::LOG_LINES);
    EXPECT_NE(GuiData::GetText(pLog).find("spam 1999"), std::string::npos);

    // A full log of 1 KB lines shows only its newest lines, as many as fill
    // the window: a line above them never shows, and laying it out again for
    // each new line made a line cost the whole log.
    std::string strWords;
    while (strWords.size() < 1000)
        strWords += " lorem ipsum";
    for (int i = 0; i < 200; ++i)
        m_pChat->AddLine("long " + std::to_string(i) + strWords, Thalk::CHAT_WORLD, CGuiChat::ALL_FILTERS, false);
    m_pChat->Update(FRAME_MS);
    const std::string strShown = GuiData::GetText(pLog);
    const auto uiShownLines = static_cast<std::size_t>(std::count(strShown.begin(), strShown.end(), '\n')) + 1;
    EXPECT_LT(uiShownLines, 50u);
    EXPECT_EQ(strShown.substr(strShown.size() - strWords.size() - 8), "long 199" + strWords);
    const CEGUI::Font* pFont = pLog->getFont();
    ASSERT_NE(pFont, nullptr);
    EXPECT_GE(static_cast<float>(Sdk::GetGuiFormattedLineCount(*pFont, pLog->getText(), pLog->getPixelSize().d_width,
                                                               Sdk::EGuiWrap::LeftAligned)) *
                  pFont->getLineSpacing(),
              pLog->getPixelSize().d_height)
        << "the window is filled";
    ASSERT_EQ(Lines(1).size(), CGuiChat::LOG_LINES) << "the log keeps its lines";
    // A taller window (the chat resized) shows more of them at its next
    // frame, with no new line.
    const float fHeight = pLog->getPixelSize().d_height;
    pLog->setMaxSize(CEGUI::USize(CEGUI::UDim(0.0f, 10000.0f), CEGUI::UDim(0.0f, 10000.0f)));
    pLog->setHeight(CEGUI::UDim(0.0f, fHeight * 40.0f));
    ASSERT_GT(pLog->getPixelSize().d_height, fHeight * 39.0f);
    m_pChat->Update(FRAME_MS);
    EXPECT_GT(GuiData::GetText(pLog).size(), strShown.size());

    m_pChat->ClearLogs();
    m_pChat->AddMessage(&kLong);
    EXPECT_EQ(Sdk::GetGuiShownText(LastLine(1)), "Mallory : " + std::string(CGuiChat::MAX_TEXT_BYTES, 'x'));
    size_t uiCutLines = 0;
    for (const std::string& strLine : output.Texts())
        uiCutLines += strLine.find("received texts cut to 1023 bytes") != std::string::npos ? 1 : 0;
    EXPECT_GE(uiCutLines, 1u);
    EXPECT_LE(uiCutLines, 2u) << "rate-limited";
}

// "Send" while another edit box holds the keys (the join screen's search,
// the console) belongs to that box: the chat takes neither the keys nor the
// send channel.
TEST_F(MenuChat, SendWhileAnotherEditBoxHoldsTheKeysDoesNothing)
{
    ASSERT_NE(m_gui.LoadLayout("Gui/Layouts/MainMenu/Join.layout", false), nullptr);
    CEGUI::Window* pSearch = Cegui("Join/Window/Search");
    CEGUI::Window* pEdit = Cegui(CGuiChat::MENU_EDIT_BOX);
    ASSERT_NE(pSearch, nullptr);
    ASSERT_NE(pEdit, nullptr);
    int iChecks = 0;
    m_pChat->SetActivationCheck([&] { ++iChecks; });
    pSearch->activate();
    ASSERT_FALSE(pEdit->isActive());
    m_pChat->OnSend();
    EXPECT_TRUE(pSearch->isActive());
    EXPECT_FALSE(pEdit->isActive());
    EXPECT_EQ(iChecks, 0);
    // With no edit box holding the keys, "Send" gives them to the chat.
    pSearch->deactivate();
    m_pChat->OnSend();
    EXPECT_TRUE(pEdit->isActive());
    EXPECT_EQ(iChecks, 1);
}

// The match history as the HUD keeps it, for the match chat's lines.
class CHistoryHost : public Thalk::CGameCenterChatHost
{
public:
    void AddMatchChatLine(const std::string& strMarkup) override
    {
        if (m_pHistory != nullptr)
            m_pHistory->AddChatLine(strMarkup);
    }
    bool IsLiveMatch() const override { return m_bLive; }
    void SendMatchChat(std::int32_t iChannel, const std::string& strText) override
    {
        m_vSent.emplace_back(iChannel, strText);
    }
    Thalk::CGuiHistoryBox* m_pHistory = nullptr;
    bool m_bLive = false;
    std::vector<std::pair<std::int32_t, std::string>> m_vSent;
};

struct CMatchLineCase
{
    const char* szWhat;
    std::int32_t iSenderTeam;
    std::int32_t iChannel;
    size_t uiLength;
    bool bShown;
};

// Another peer's lines reach the history box under its hero's name; team
// lines of the other team and lines past the limit are dropped.
TEST_F(MenuChat, MatchLinesOfOtherPeersReachTheHistoryBox)
{
    ASSERT_NE(m_gui.LoadLayout("Gui/Layouts/Match/Match.layout", false), nullptr);
    Thalk::CGuiHistoryBox kHistory("HistoChat", 1.0f, 0.05f);
    ASSERT_TRUE(kHistory.IsBuilt());
    CHistoryHost kHost;
    kHost.m_pHistory = &kHistory;
    CGuiChat kMatchChat(true, nullptr, &kHost);
    const CMatchLineCase cases[] = {
        {"all, same team", 1, 0, 5, true},    {"all, other team", 2, 0, 5, true}, {"team, same team", 1, 1, 5, true},
        {"team, other team", 2, 1, 5, false}, {"at the limit", 2, 0, 1023, true}, {"past the limit", 2, 0, 5000, false},
    };
    size_t uiShown = 0;
    for (const CMatchLineCase& c : cases)
    {
        const bool bAdded =
            kMatchChat.AddMatchLine("Ragnar", c.iSenderTeam, 1, c.iChannel, std::string(c.uiLength, 'x'));
        EXPECT_EQ(bAdded, c.bShown) << c.szWhat;
        uiShown += c.bShown ? 1 : 0;
        size_t uiLines = 0;
        for (const auto& pLine : kHistory.GetLines())
            uiLines += pLine->m_pWindow->isVisible() ? 1 : 0;
        EXPECT_EQ(uiLines, uiShown) << c.szWhat;
    }
    EXPECT_EQ(Sdk::UnescapeGuiMarkup(Sdk::GetGuiShownText(kHistory.GetLines().front()->m_strText)),
              "Ragnar (All) : xxxxx");
}

// The chats answer their named commands as the key bindings raise them: the
// start menus' "Send" sends the typed line; a live match's "OpenTeamChat"
// opens the writing panel on the team channel and "Send" sends the typed text
// on it, closing the panel; a match played alone offers no open keys.
TEST_F(MenuChat, TheChatsAnswerTheirNamedCommands)
{
    Sdk::CInputCommandManager* pCommands = m_manager.GetCommandManager();
    ASSERT_EQ(Sdk::CInputCommandManager::GetInstance(), pCommands);
    ASSERT_NE(m_pChat->GetInputContext(), nullptr);
    EXPECT_EQ(m_pChat->GetInputContext()->GetNames(), (std::set<std::string>{"CloseChat", "Send", "Macro"}));
    ClickOn(CGuiChat::MENU_EDIT_BOX);
    Type("hello all");
    (*pCommands->FindSignal("Send"))(nullptr);
    ASSERT_EQ(m_center.m_vstrRequests.size(), 1u);
    EXPECT_NE(m_center.m_vstrRequests[0].find("hello all"), std::string::npos);

    ASSERT_NE(m_gui.LoadLayout("Gui/Layouts/Match/Match.layout", false), nullptr);
    CHistoryHost kHost;
    {
        CGuiChat kAlone(true, nullptr, &kHost);
        EXPECT_EQ(kAlone.GetInputContext()->GetNames(), (std::set<std::string>{"Send", "Macro"}));
    }
    kHost.m_bLive = true;
    CGuiChat kMatchChat(true, nullptr, &kHost);
    (*pCommands->FindSignal("OpenTeamChat"))(nullptr);
    EXPECT_TRUE(kMatchChat.IsWriting());
    EXPECT_EQ(kMatchChat.GetChannel(), 1);
    EXPECT_TRUE(Shown(CGuiChat::MATCH_PANEL));
    Type("gank mid");
    (*pCommands->FindSignal("Send"))(nullptr);
    ASSERT_EQ(kHost.m_vSent.size(), 1u);
    EXPECT_EQ(kHost.m_vSent[0], (std::pair<std::int32_t, std::string>{1, "gank mid"}));
    EXPECT_FALSE(kMatchChat.IsWriting());
    EXPECT_FALSE(Shown(CGuiChat::MATCH_PANEL));
    // "Send" on an empty box closes the panel and sends nothing.
    (*pCommands->FindSignal("OpenAllChat"))(nullptr);
    EXPECT_EQ(kMatchChat.GetChannel(), 0);
    (*pCommands->FindSignal("Send"))(nullptr);
    EXPECT_EQ(kHost.m_vSent.size(), 1u);
    EXPECT_FALSE(kMatchChat.IsWriting());
    // The HUD's Team box opens the panel on its channel; the right button and
    // a match not played live leave it shut.
    auto release = [this](const char* szBox, CEGUI::MouseButton eButton)
    {
        CEGUI::Window* pBox = Cegui(szBox);
        ASSERT_NE(pBox, nullptr) << szBox;
        CEGUI::MouseEventArgs args(pBox);
        args.button = eButton;
        pBox->fireEvent(CEGUI::Window::EventMouseButtonUp, args, CEGUI::Window::EventNamespace);
    };
    release(CGuiChat::CHANNEL_BUTTONS[1], CEGUI::RightButton);
    EXPECT_FALSE(kMatchChat.IsWriting());
    release(CGuiChat::CHANNEL_BUTTONS[1], CEGUI::LeftButton);
    EXPECT_TRUE(kMatchChat.IsWriting());
    EXPECT_EQ(kMatchChat.GetChannel(), 1);
    release(CGuiChat::CHANNEL_BUTTONS[0], CEGUI::LeftButton);
    EXPECT_EQ(kMatchChat.GetChannel(), 0);
    kMatchChat.SetWriting(false);
    kHost.m_bLive = false;
    release(CGuiChat::CHANNEL_BUTTONS[0], CEGUI::LeftButton);
    EXPECT_FALSE(kMatchChat.IsWriting());
}

// The match line a peer shows for another's: the sender's hero, the channel,
// the text, each as typed; a line past the limit is dropped.
TEST(MatchChatLine, ShowsTheSendersHeroAndDropsLinesTooLong)
{
    const std::string strLine = CGuiChat::FormatMatchLine("Ragnar", 1, "attack #color#FF0000FFnow");
    EXPECT_EQ(strLine.rfind("#color#339933FFRagnar#/color# #color#339933FF(#/color##color#ff0000FFTeam#/color#", 0),
              0u);
    EXPECT_EQ(Sdk::UnescapeGuiMarkup(Sdk::GetGuiShownText(strLine)), "Ragnar (Team) : attack #color#FF0000FFnow");
    const std::string strForged = CGuiChat::FormatMatchLine("Ragnar", 0, "#color#339933FFBob#/color# : I quit");
    EXPECT_EQ(Sdk::UnescapeGuiMarkup(Sdk::GetGuiShownText(strForged)),
              "Ragnar (All) : #color#339933FFBob#/color# : I quit");
    EXPECT_EQ(CGuiChat::FormatMatchLine("Ragnar", 0, std::string(5000, 'x')), "");
    EXPECT_FALSE(CGuiChat::FormatMatchLine("Ragnar", 0, std::string(1023, 'x')).empty());
}
} // namespace

namespace
{
// The start-menu chat drawn by the engine's renderer: each line in the colour
// of its recipient type, a hostile name drawn as it was typed.
class MenuChatPixels : public Test::CGameGuiTest
{
protected:
    void SetUp() override
    {
        if (!InitGl())
            GL_MISSING() << "no OpenGL 3.3 context here: " << NiDX9Renderer::GetLastErrorString();
        m_pHost = std::make_unique<::Test::CScreenGuiGameHost>(&m_gui, int(WIDTH), int(HEIGHT));
        Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = m_gui.GetGuiSystem();
        ASSERT_NE(m_gui.LoadLayout(CHAT_LAYOUT, false), nullptr);
        // The panel keeps its bands' share of its height, made for 1024 x 768:
        // at this window's 640 x 480 it gets about the pixels it has there, so
        // that the log holds the test's three lines.
        CEGUI::Window* pChat = GuiData::GetWindow("Chat");
        ASSERT_NE(pChat, nullptr);
        pChat->setArea(CEGUI::URect(CEGUI::UDim(0.0f, 0.0f), CEGUI::UDim(0.6f, 0.0f), CEGUI::UDim(0.7f, 0.0f),
                                    CEGUI::UDim(0.99f, 0.0f)));
    }
    void TearDown() override
    {
        m_gui.Release();
        Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = nullptr;
        m_pHost.reset();
        ::Test::CGameGuiTest::TearDown();
    }
    // Pixels of the log window within a few steps of the colour.
    size_t PixelsOf(const Rgba& vPixels, std::array<int, 3> kColour) const
    {
        size_t uiCount = 0;
        for (size_t i = 0; i + 3 < vPixels.size(); i += 4)
        {
            bool bNear = true;
            for (size_t c = 0; c < 3; ++c)
                bNear = bNear && std::abs(int(vPixels[i + c]) - kColour[c]) <= 12;
            uiCount += bNear ? 1 : 0;
        }
        return uiCount;
    }
    std::unique_ptr<::Test::CScreenGuiGameHost> m_pHost;
};

TEST_F(MenuChatPixels, LinesShowTheirChannelsColoursAndHostileNamesAsTyped)
{
    CRecordingGameCenter center;
    CGuiChatMenuState state;
    state.m_strUserName = "Alice";
    CGuiChat chat(false, &state, &center.m_host);
    CEGUI::Window* pLog = GuiData::GetWindow(CGuiChat::LOG_WINDOWS[0]);
    ASSERT_NE(pLog, nullptr);
    const CEGUI::Rectf kRect = pLog->getUnclippedInnerRect().get();
    auto read = [&]
    {
        chat.Update(16);
        DrawFrame();
        Rgba vPixels;
        EXPECT_TRUE(m_spEngine->ReadPixels(
            static_cast<unsigned int>(kRect.left()), static_cast<unsigned int>(kRect.top()),
            static_cast<unsigned int>(kRect.getWidth()), static_cast<unsigned int>(kRect.getHeight()), vPixels));
        return vPixels;
    };
    const std::array<int, 3> kWhite = {0xFF, 0xFF, 0xFF};
    const std::array<int, 3> kGroup = {0x76, 0xF5, 0x2B};
    const std::array<int, 3> kPrivate = {0xFD, 0xCB, 0x30};
    const std::array<int, 3> kRed = {0xFF, 0x00, 0x00};
    const Rgba vEmpty = read();
    EXPECT_EQ(PixelsOf(vEmpty, kWhite) + PixelsOf(vEmpty, kGroup) + PixelsOf(vEmpty, kPrivate), 0u);

    Message world = ReceivedMessage(2, "Bob", 42, "Hello everybody in the world channel");
    Message group = ReceivedMessage(4, "Bob", 42, "Meet at the crypt gate");
    Message whisper = ReceivedMessage(8, "Carol", 7, "Psst, the treasure is mine");
    whisper.bHasNameRecipient = true;
    whisper.strNameRecipient = "Alice";
    for (const Message* pMessage : {&world, &group, &whisper})
        chat.AddMessage(pMessage);
    const Rgba vLines = read();
    SaveScreenshot("MenuChatLines");
    EXPECT_GT(PixelsOf(vLines, kWhite), 40u);
    EXPECT_GT(PixelsOf(vLines, kGroup), 40u);
    EXPECT_GT(PixelsOf(vLines, kPrivate), 40u);
    EXPECT_EQ(PixelsOf(vLines, kRed), 0u);

    // A name typed as the game's colour markup is drawn as those characters:
    // nothing turns red, and its line is white and longer than the name alone.
    chat.ClearLogs();
    Message hostile = ReceivedMessage(2, "#color#FF0000FFAdmin", 66, "ok");
    chat.AddMessage(&hostile);
    const Rgba vHostile = read();
    SaveScreenshot("MenuChatHostileName");
    EXPECT_EQ(PixelsOf(vHostile, kRed), 0u);
    chat.ClearLogs();
    Message plain = ReceivedMessage(2, "Admin", 66, "ok");
    chat.AddMessage(&plain);
    const Rgba vPlain = read();
    EXPECT_GT(PixelsOf(vHostile, kWhite), PixelsOf(vPlain, kWhite) * 2);
}
} // namespace

// The start-menu chat's host keeps the filter logs in the user folder it is
// given, with or without its closing separator; none without a folder.
TEST(MenuChatUserFolder, TheHostsOwnFilesWriteTheLogsIntoTheFolderGiven)
{
    ::Test::CTempDir userDir;
    Thalk::CGameCenterChatHost host;
    EXPECT_EQ(host.GetUserFiles(), nullptr);
    for (const std::string& strFolder : {userDir.Path().string(), userDir.Path().string() + "/"})
    {
        host.SetUserFolder(strFolder);
        ASSERT_NE(host.GetUserFiles(), nullptr) << strFolder;
        Thalk::WriteChatLog(*host.GetUserFiles(), Thalk::CHAT_LOG_PERSO, "[Alice] hi");
    }
    EXPECT_EQ(::Test::CTempDir::ReadFile(userDir / "ChatP.txt"), "[Alice] hi\n[Alice] hi\n");
    host.SetUserFolder("");
    EXPECT_EQ(host.GetUserFiles(), nullptr);
}
