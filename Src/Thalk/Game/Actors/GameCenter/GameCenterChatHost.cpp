/*
 * Links the chat window to the game's data and to the server. Queries are answered from the data
 * manager, and chat and administration actions become protobuf messages that pass through Send.
 * Both ends can be supplied to the constructor; otherwise the global data manager and the
 * game-center actor are looked up at each use, so either may come and go while this object lives.
 * When one is absent, queries return a neutral answer and requests are dropped.
 */
#include "Thalk/Game/Actors/GameCenter/GameCenterChatHost.h"

#include "Sdk/Common/Format.h"
#include "Sdk/File/System.h"
#include "Thalk/DataInfo/ChatCommandParser.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Actors/GameCenter/ActorGameCenter.h"

#include "AdminDialect.pb.h"

namespace Thalk
{
CGameCenterChatHost::CGameCenterChatHost(CSender sender, DataInfoManager* pData)
    : m_sender(std::move(sender)), m_pData(pData)
{
}

CGameCenterChatHost::~CGameCenterChatHost() = default;

void CGameCenterChatHost::SetUserFolder(const std::string& strFolder)
{
    // The plain pointer is cleared before its owner frees the file system, so it does not dangle.
    // An empty folder, or a file system that fails to start, leaves the host without user files.
    m_pUserFiles = nullptr;
    m_pOwnUserFiles.reset();
    if (strFolder.empty())
        return;
    auto pFiles = std::make_unique<Sdk::CFileSystem>();
    if (!pFiles->Init())
        return;
    std::string strCurrent = strFolder;
    // Trailing separators of both kinds are removed, so "Save/" and "Save" name the same
    // directory.
    Sdk::TrimRight(&strCurrent, "/\\");
    pFiles->GetConfig()->SetCurrentDirectory(strCurrent);
    pFiles->GetConfig()->SetDataDirectory(".");
    // Published only after the directories are set, so m_pUserFiles is either null or ready for
    // use.
    m_pOwnUserFiles = std::move(pFiles);
    m_pUserFiles = m_pOwnUserFiles.get();
}

DataInfoManager* CGameCenterChatHost::Data() const
{
    // May be null, so callers test the result before they use it.
    return m_pData != nullptr ? m_pData : DataInfoManager::GetInstance();
}

void CGameCenterChatHost::Send(const google::protobuf::Message& request)
{
    // A supplied sender replaces the actor completely, including the connection check and the dial
    // box of its SendRequest.
    if (m_sender)
    {
        m_sender(request);
        return;
    }
    if (CActorGameCenter* pGameCenter = GetActorGameCenter())
        pGameCenter->SendRequest(request);
}

CGuiChat::SMessage CGameCenterChatHost::ToChatMessage(const ChatEntry& entry)
{
    const GC::Messaging::ChatMessage& kMessage = entry.message;
    CGuiChat::SMessage message;
    message.bIsMessage = entry.bShowHeader;
    message.bHasDate = kMessage.has_sentdate();
    // Protobuf getters return defaults for unset fields, so a message without a date reads 0:00,
    // and bHasDate tells it from one sent at midnight.
    message.uiHour = kMessage.sentdate().hour();
    message.uiMinute = kMessage.sentdate().minute();
    message.strNameFrom = kMessage.namefrom();
    message.uiIdFrom = kMessage.idfrom();
    message.strText = kMessage.messagetext();
    message.iRecipient = static_cast<std::int32_t>(kMessage.recipient());
    message.bHasNameRecipient = kMessage.has_namerecipient();
    message.strNameRecipient = kMessage.namerecipient();
    // An unset type becomes 0 explicitly, whatever default the enum itself declares.
    message.iInformationType =
        kMessage.has_informationtype() ? static_cast<std::int32_t>(kMessage.informationtype()) : 0;
    message.uiSenderGroupMask = kMessage.sendergroupmask();
    return message;
}

bool CGameCenterChatHost::HasFilter(std::int32_t iRecipient, std::int32_t iFilter) const
{
    const ChatMessagesFiltersInfo* pFilters = Data() ? Data()->GetChatMessagesFiltersInfo() : nullptr;
    return pFilters != nullptr && pFilters->HasFilter(iRecipient, iFilter);
}

CGuiChatHost::SCommand CGameCenterChatHost::ParseCommand(const std::string& strLine) const
{
    CChatCommandParser parser;
    // The parser works on a copy, so the caller's line stays as typed. The results are held in the
    // parser and are read only after Parse.
    std::string strParsed = strLine;
    parser.Parse(strParsed);
    SCommand command;
    command.iStatus = parser.GetStatus();
    command.iCommand = parser.GetCommand();
    command.strWord = parser.GetWord();
    command.strTarget = parser.GetTarget();
    command.strText = parser.GetText();
    command.aiNumbers[0] = parser.GetNumber1();
    command.aiNumbers[1] = parser.GetNumber2();
    command.aiNumbers[2] = parser.GetNumber3();
    return command;
}

bool CGameCenterChatHost::GetOption(EOption eOption) const
{
    const auto it = m_mapOptions.find(eOption);
    // The time stamp is off and the notices are on until the options say otherwise.
    return it != m_mapOptions.end() ? it->second : eOption != OPTION_PRE_GAME_TIME;
}

std::string CGameCenterChatHost::GetAccountName() const
{
    return Data() ? Data()->GetAccount().name() : std::string();
}

bool CGameCenterChatHost::IsFriend(const std::string& strName) const
{
    const FriendsInfo* pFriends = Data() ? Data()->GetFriendsInfo() : nullptr;
    return pFriends != nullptr && pFriends->IsFriend(strName);
}

bool CGameCenterChatHost::IsIgnored(const std::string& strName) const
{
    const FriendsInfo* pFriends = Data() ? Data()->GetFriendsInfo() : nullptr;
    return pFriends != nullptr && pFriends->IsIgnored(strName);
}

bool CGameCenterChatHost::IsInGroup() const
{
    DataInfoManager* pData = Data();
    if (pData == nullptr)
        return false;
    const PlayersGroupInfo* pGroup = pData->GetPlayersGroupInfo();
    // Being in a game counts as being in a group, even when there is no group data.
    return pData->IsInGame() || (pGroup != nullptr && pGroup->IsPlayerInGroup());
}

void CGameCenterChatHost::SendToUsersGroup(std::int32_t iRecipient, const std::string& strText)
{
    // The recipient arrives as a plain number, and one outside the protocol's enum must not be put
    // into the message; such a line is dropped without notice.
    if (!GC::Messaging::EChatRecipientType_IsValid(iRecipient))
        return;
    GC::Messaging::RequestSendChatToUsersGroup request;
    request.set_recipient(static_cast<GC::Messaging::EChatRecipientType>(iRecipient));
    request.set_messagetext(strText);
    Send(request);
}

void CGameCenterChatHost::SendToPrivate(const std::string& strRecipient, const std::string& strText)
{
    GC::Messaging::RequestSendChatToPrivateByName request;
    request.set_messagetext(strText);
    request.set_namerecipient(strRecipient);
    Send(request);
}

void CGameCenterChatHost::BanUser(const std::string& strName, std::int32_t iMinutes)
{
    GC::AccountManagement::RequestBanUser request;
    request.set_username(strName);
    // The protocol field is unsigned, so the minutes must not be negative.
    request.set_mnbantime(static_cast<std::uint32_t>(iMinutes));
    Send(request);
}

void CGameCenterChatHost::UnbanUser(const std::string& strName)
{
    GC::AccountManagement::RequestUnBanUser request;
    request.set_username(strName);
    Send(request);
}

void CGameCenterChatHost::NotifyServerOp(std::int32_t iMessages, std::int32_t iStep)
{
    GC::Admin::RequestNotifyServerOp request;
    request.set_nbmessages(static_cast<std::uint32_t>(iMessages));
    request.set_sendstep(static_cast<std::uint32_t>(iStep));
    Send(request);
}

void CGameCenterChatHost::InvitePlayer(const std::string& strName)
{
    if (DataInfoManager* pData = Data())
    {
        // The invitation goes through the group's data object rather than through Send, and does
        // nothing when that object is missing.
        if (PlayersGroupInfo* pGroup = pData->GetPlayersGroupInfo())
            pGroup->InvitePlayerByName(strName);
    }
}

std::vector<std::pair<std::string, std::string>> CGameCenterChatHost::GetPeerPings() const
{
    // Calling an empty std::function would throw, so without a source the list is simply empty.
    return m_peerPings ? m_peerPings() : std::vector<std::pair<std::string, std::string>>();
}
} // namespace Thalk
