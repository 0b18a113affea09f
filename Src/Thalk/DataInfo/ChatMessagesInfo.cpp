/*
 * Keeps the recent chat lines of each private conversation and each channel, and turns game events
 * into chat lines. Received messages are stamped with the local time and stored by
 * OnNotificationChatMessage. Lines made here from friend, waiting room and group events go through
 * PostSystemMessage, which hands them to the game centre actor as a notification instead of
 * storing them. A refused private message is the exception and is stored directly. A separate
 * table says which chat tabs show which recipient type.
 */
#include "Thalk/DataInfo/ChatMessagesInfo.h"

#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/DataInfo/GameCenterTexts.h"
#include "Thalk/Game/Actors/GameCenter/ActorGameCenter.h"
#include "Thalk/Net/NetEvents.h"

#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Win32/Win32SystemTime.h"

#include <algorithm>

namespace Thalk
{
namespace Messaging = GC::Messaging;

namespace
{
// Private messages are kept per user in a map of their own, so PRIVATE is valid as a recipient
// type but not as a channel.
bool IsChannelType(int eType)
{
    return Messaging::EChatRecipientType_IsValid(eType) && eType != Messaging::PRIVATE;
}

// The last line is the newest because AppendCapped adds at the end. The output is left alone when
// there are no lines.
bool CopyNewest(const ChatMessagesInfo::EntryList& lstLines, ChatEntry* pChatMessage)
{
    if (lstLines.empty())
    {
        return false;
    }
    *pChatMessage = lstLines.back();
    return true;
}

// A new line at the end; past the cap, the oldest line's node is reused.
ChatEntry& AppendCapped(ChatMessagesInfo::EntryList& lstLines)
{
    if (lstLines.size() < ChatMessagesInfo::MAX_LINES_PER_CHAT)
    {
        return lstLines.emplace_back();
    }
    lstLines.splice(lstLines.end(), lstLines, lstLines.begin());
    return lstLines.back();
}

// The entry may be a reused one, so each field set here must be set unconditionally; a field added
// to ChatEntry would otherwise carry over from the dropped line. CopyFrom clears the old message
// before copying.
void FillEntry(ChatEntry& entry, const Messaging::ChatMessage& message, bool bShowHeader, bool bSenderIgnored)
{
    entry.bShowHeader = bShowHeader;
    entry.bSenderIgnored = bSenderIgnored;
    entry.message.CopyFrom(message);
}

// The manager must exist by the time an event arrives; it is not checked here.
const GC::AccountManagement::AccountData& OwnAccount()
{
    return DataInfoManager::GetInstance()->GetAccount();
}
} // namespace

// A null clock means the system clock. Only hour, minute and second are replaced, and a date
// already in the message keeps its other fields.
void StampChatLocalTime(Messaging::ChatMessage& message, Sdk::Win32::CSystemTime* pClock)
{
    Sdk::Win32::CSystemTime systemClock;
    Sdk::Win32::CSystemTime& clock = pClock ? *pClock : systemClock;
    int iHour = 0;
    int iMinute = 0;
    int iSecond = 0;
    clock.GetLocalTime(nullptr, nullptr, nullptr, &iHour, &iMinute, &iSecond);
    GC::COMMON::Date* pDate = message.mutable_sentdate();
    pDate->set_hour(static_cast<std::uint32_t>(iHour));
    pDate->set_minute(static_cast<std::uint32_t>(iMinute));
    pDate->set_second(static_cast<std::uint32_t>(iSecond));
}

// Copies the newest line of the conversation. The lookup does not create a conversation, so asking
// about an unknown user changes nothing.
bool ChatMessagesInfo::GetEntry(std::uint32_t uiUserId, ChatEntry* pChatMessage) const
{
    SDK_ASSERT_TEXT(pChatMessage, "pChatMessage", "Message parameter is not valid.");
    const auto it = m_mapPrivateMessages.find(uiUserId);
    return pChatMessage && it != m_mapPrivateMessages.end() && CopyNewest(it->second.lstLines, pChatMessage);
}

bool ChatMessagesInfo::GetChannelEntry(int eChatRecipientType, ChatEntry* pChatMessage) const
{
    SDK_ASSERT_TEXT(IsChannelType(eChatRecipientType),
                    "GC::Messaging::EChatRecipientType_IsValid(eChatRecipientType) && GC::Messaging::PRIVATE != "
                    "eChatRecipientType",
                    "Recipient type is not invalid.");
    // The assertion only reports; this test is what turns PRIVATE and unknown types away.
    if (!IsChannelType(eChatRecipientType))
    {
        return false;
    }
    SDK_ASSERT_TEXT(pChatMessage, "pChatMessage", "Message parameter is not valid.");
    const auto it = m_mapChannelMessages.find(eChatRecipientType);
    return pChatMessage && it != m_mapChannelMessages.end() && CopyNewest(it->second, pChatMessage);
}

// The result points at the stored list, so later messages change it and Clear ends its life. A
// channel that has had no line yet gives null.
const ChatMessagesInfo::EntryList* ChatMessagesInfo::GetChannelEntries(int eChatRecipientType) const
{
    const auto it = m_mapChannelMessages.find(eChatRecipientType);
    return it != m_mapChannelMessages.end() ? &it->second : nullptr;
}

bool ChatMessagesInfo::HasPrivateEntries(std::uint32_t uiUserId) const
{
    const auto it = m_mapPrivateMessages.find(uiUserId);
    return it != m_mapPrivateMessages.end() && !it->second.lstLines.empty();
}

bool ChatMessagesInfo::HasChannelEntries(int eChatRecipientType) const
{
    SDK_ASSERT_TEXT(Messaging::EChatRecipientType_IsValid(eChatRecipientType),
                    "GC::Messaging::EChatRecipientType_IsValid(eChatRecipientType)", "Recipient type is not invalid.");
    if (!Messaging::EChatRecipientType_IsValid(eChatRecipientType))
    {
        return false;
    }
    // PRIVATE asks about all conversations together. A non-empty map is enough, because
    // AddPrivateEntry puts a line into each conversation it opens.
    if (eChatRecipientType == Messaging::PRIVATE)
    {
        return !m_mapPrivateMessages.empty();
    }
    const auto it = m_mapChannelMessages.find(eChatRecipientType);
    return it != m_mapChannelMessages.end() && !it->second.empty();
}

// Finds the conversation or opens a new one. At the limit, the one written to longest ago is
// dropped: with last writes 5, 9 and 7, the one with 5 goes.
ChatMessagesInfo::Conversation& ChatMessagesInfo::ConversationWith(std::uint32_t uiUserId)
{
    const auto it = m_mapPrivateMessages.find(uiUserId);
    if (it != m_mapPrivateMessages.end())
    {
        return it->second;
    }
    if (m_mapPrivateMessages.size() >= MAX_CONVERSATIONS)
    {
        const auto itOldest = std::min_element(m_mapPrivateMessages.begin(), m_mapPrivateMessages.end(),
                                               [](const auto& left, const auto& right)
                                               { return left.second.uiLastWrite < right.second.uiLastWrite; });
        // Erased before the insertion below, so the map does not grow past the limit and the new
        // conversation cannot be the one chosen.
        m_mapPrivateMessages.erase(itOldest);
    }
    return m_mapPrivateMessages[uiUserId];
}

void ChatMessagesInfo::AddPrivateEntry(std::uint32_t uiUserId, const Messaging::ChatMessage& message, bool bShowHeader,
                                       bool bSenderIgnored)
{
    Conversation& conversation = ConversationWith(uiUserId);
    // A running count instead of a clock time, so two writes never tie. Clear does not reset it,
    // which does no harm as only the order matters.
    conversation.uiLastWrite = ++m_uiPrivateWrites;
    FillEntry(AppendCapped(conversation.lstLines), message, bShowHeader, bSenderIgnored);
}

void ChatMessagesInfo::AddChannelEntry(int eChatRecipientType, const Messaging::ChatMessage& message, bool bShowHeader,
                                       bool bSenderIgnored)
{
    // The first line for a type creates its list. The type is not checked here;
    // OnNotificationChatMessage does that before calling.
    FillEntry(AppendCapped(m_mapChannelMessages[eChatRecipientType]), message, bShowHeader, bSenderIgnored);
}

void ChatMessagesInfo::Clear()
{
    m_mapPrivateMessages.clear();
    m_mapChannelMessages.clear();
}

// Builds the same kind of notification the server's messages arrive in, addressed to the own
// account, and gives it to the actor. Without an actor the line is dropped. The notification is a
// local, so the pointer holds only for the duration of the call.
void ChatMessagesInfo::PostSystemMessage(const std::string& strText, int eRecipientType, int eInformationType)
{
    Messaging::NotificationChatMessage notification;
    Messaging::ChatMessage* pMessage = notification.mutable_chatmessage();
    pMessage->set_messagetext(strText);
    pMessage->set_recipient(static_cast<Messaging::EChatRecipientType>(eRecipientType));
    pMessage->set_informationtype(static_cast<Messaging::EInformationType>(eInformationType));
    pMessage->set_namerecipient(OwnAccount().name());
    StampChatLocalTime(*pMessage, m_pClock);
    if (CActorGameCenter* pActor = GetActorGameCenter())
    {
        pActor->OnNotificationChatMessage(&notification, 0);
    }
}

// Stores one received message. Errors, a missing message and a missing recipient are dropped
// first, since the rest relies on those fields.
void ChatMessagesInfo::OnNotificationChatMessage(const GC::EventNotificationChatMessage& event)
{
    SDK_ASSERT_TEXT(!event.HasError(), "false", "Failure on notification of chat message ?");
    const auto& notification = event.GetData();
    if (event.HasError() || !notification.has_chatmessage() || !notification.chatmessage().has_recipient())
    {
        return;
    }
    const Messaging::ChatMessage& received = notification.chatmessage();
    // Lines from ignored senders are stored too, only marked, so the decision to hide them is left
    // to the reader of the entry.
    const bool bSenderIgnored =
        received.has_namefrom() && DataInfoManager::GetInstance()->GetFriendsInfo()->IsIgnored(received.namefrom());
    const int eRecipient = received.recipient();
    // Checked before storing so that an unknown number never becomes a channel key.
    if (!Messaging::EChatRecipientType_IsValid(eRecipient))
    {
        return;
    }
    // The event is read-only, so the time is stamped on a copy. It replaces the time of day the
    // message came with by the local time of arrival.
    Messaging::ChatMessage stored;
    stored.CopyFrom(received);
    StampChatLocalTime(stored, m_pClock);
    if (eRecipient == Messaging::PRIVATE)
    {
        // Conversations are keyed by the sender's id.
        AddPrivateEntry(stored.idfrom(), stored, true, bSenderIgnored);
    }
    else
    {
        AddChannelEntry(eRecipient, stored, true, bSenderIgnored);
    }
}

// Only failures matter here; a successful send or an error without a label adds nothing.
void ChatMessagesInfo::OnSendChatToPrivateByName(const GC::EventSendChatToPrivateByName& event)
{
    const GC::GameCenterError& oError = event.GetError();
    if (!event.HasError() || oError.label.empty())
    {
        return;
    }
    std::string strText;
    std::string strRecipient;
    // These three errors concern the recipient, whose name the error carries in its first
    // argument. It fills the RECIPIENTNAME placeholder and becomes the line's recipient.
    if (oError.label == "MessagingRecipientDoesNotExist" || oError.label == "MessagingRecipientNotConnected" ||
        oError.label == "MessagingRecipientBlacklisted")
    {
        strText = GetFormattedLocalisedText(ServerExceptionLabel(oError.label), {{"RECIPIENTNAME", oError.strarg1}});
        strRecipient = oError.strarg1;
    }
    const GC::AccountManagement::AccountData& oAccount = OwnAccount();
    Messaging::ChatMessage message;
    message.set_namefrom(oAccount.name());
    message.set_idfrom(oAccount.id());
    message.set_messagetext(strText);
    message.set_recipient(Messaging::PRIVATE);
    message.set_namerecipient(strRecipient);
    // Filed under the own account's id, as the own account is set as sender, and without a header.
    AddPrivateEntry(oAccount.id(), message, false, false);
}

// Turns a friend's login or logout into an information line. The label stays empty in all other
// cases, and an empty label means no line.
void ChatMessagesInfo::OnRelationshipUserStatusChanged(const GC::EventNotificationRelationshipUserStatusChanged& event)
{
    const auto& notification = event.GetData();
    if (event.HasError() || !notification.has_relationship_data() || !notification.has_relationship())
    {
        return;
    }
    const auto& status = notification.relationship_data().userstatus();
    std::string strLabel;
    switch (notification.relationship())
    {
    case GC::FriendsManagement::FRIENDSHIP:
        switch (ParseUserStatus(status.mainstatus().c_str()))
        {
        case USER_STATUS_ONLINE:
            strLabel = "CHAT_MESSAGE_FRIEND_LOGGED_IN";
            break;
        case USER_STATUS_OFFLINE:
            strLabel = "CHAT_MESSAGE_FRIEND_LOGGED_OUT";
            break;
        // A friend changing to some other status is not announced.
        default:
            break;
        }
        break;
    // Status changes of blacklisted users are expected but stay silent, unlike the two cases
    // below, which assert.
    case GC::FriendsManagement::BLACKLIST:
        break;
    case GC::FriendsManagement::NONE:
        SDK_ASSERT_TEXT(false, "false", "Invalid relationship value.");
        break;
    default:
        SDK_ASSERT_TEXT(false, "false", "Unknown relationship value.");
        break;
    }
    if (!strLabel.empty())
    {
        PostSystemMessage(GetFormattedLocalisedText(strLabel, {{"USERNAME", status.name()}}), Messaging::INFORMATION,
                          Messaging::CONNEXION_STATUS_FRIEND);
    }
}

// Joining and leaving share PostWaitingRoomLine and differ only in label and information type.
void ChatMessagesInfo::OnNetPlayerCreated(const CStateMsgNetPlayerCreated& message)
{
    PostWaitingRoomLine("CHAT_MESSAGE_USER_JOINED_WAITING_ROOM", message.m_strPlayerName,
                        Messaging::PLAYER_WAITING_ROOM_JOIN);
}

void ChatMessagesInfo::OnNetPlayerDestroyed(const CStateMsgNetPlayerDestroyed& message)
{
    PostWaitingRoomLine("CHAT_MESSAGE_USER_LEFT_WAITING_ROOM", message.m_strPlayerName,
                        Messaging::PLAYER_WAITING_ROOM_LEAVE);
}

// A player without a name makes no line.
void ChatMessagesInfo::PostWaitingRoomLine(const std::string& strLabel, const std::string& strPlayerName,
                                           int eInformationType)
{
    if (strPlayerName.empty())
    {
        return;
    }
    PostSystemMessage(GetFormattedLocalisedText(strLabel, {{"PLAYERNAME", strPlayerName}}), Messaging::INFORMATION,
                      eInformationType);
}

// Lines about the own player have no name to fill in, so they take the plain text. Unlike
// PostWaitingRoomLine, an empty name does not suppress the line.
void ChatMessagesInfo::PostGroupLine(const std::string& strLabel, const std::string& strPlayerName, bool bWithName)
{
    const std::string strText =
        bWithName ? GetFormattedLocalisedText(strLabel, {{"PLAYERNAME", strPlayerName}}) : GetLocalisedText(strLabel);
    PostSystemMessage(strText, Messaging::INFORMATION, Messaging::NO_INFORMATION);
}

void ChatMessagesInfo::OnGroupInvitationToJoinAnswer(const GC::EventNotificationGroupInvitationToJoinAnswer& event)
{
    if (event.HasError())
    {
        return;
    }
    const auto& notification = event.GetData();
    // Every answer other than ACCEPT is shown as declined.
    const bool bAccepted = notification.answer() == GC::PlayersGroupManagement::ACCEPT;
    PostGroupLine(bAccepted ? "CHAT_MESSAGE_GROUP_INVITATION_ACCEPTED" : "CHAT_MESSAGE_GROUP_INVITATION_DECLINED",
                  notification.invited_user_name(), true);
}

void ChatMessagesInfo::OnGroupNewPlayerJoined(const GC::EventNotificationGroupNewPlayerJoined& event)
{
    if (event.HasError())
    {
        return;
    }
    const auto& notification = event.GetData();
    SDK_ASSERT_TEXT(notification.has_data(), "false",
                    "Received notification that a member joined, but data is missing.");
    // Missing data is asserted but still makes a line, with an empty name.
    PostGroupLine("CHAT_MESSAGE_GROUP_PLAYER_JOINED", notification.has_data() ? notification.data().user_name() : "",
                  true);
}

// The own departure gets its own wording without a name; for anyone else the name comes from the
// notification.
void ChatMessagesInfo::OnGroupPlayerLeft(const GC::EventNotificationGroupPlayerLeft& event)
{
    if (event.HasError())
    {
        return;
    }
    const auto& notification = event.GetData();
    SDK_ASSERT_TEXT(notification.has_user_id(), "false",
                    "Received notification that a member left, but member's id is missing.");
    SDK_ASSERT_TEXT(notification.has_user_name(), "false",
                    "Received notification that a member left, but member's name is missing.");
    // An absent id would read as its default value, so its presence is tested before it is
    // compared with the own account.
    if (notification.has_user_id() && notification.user_id() == OwnAccount().id())
    {
        PostGroupLine("CHAT_MESSAGE_GROUP_SELF_LEFT", "", false);
        return;
    }
    PostGroupLine("CHAT_MESSAGE_GROUP_PLAYER_LEFT", notification.user_name(), true);
}

// Announces the new leader, with separate wording when it is the own account.
void ChatMessagesInfo::OnGroupNewLeader(const GC::EventNotificationGroupNewLeader& event)
{
    if (event.HasError())
    {
        return;
    }
    const auto& notification = event.GetData();
    SDK_ASSERT_TEXT(notification.has_user_id(), "false",
                    "Received notification there is a new group leader, but leader's id is missing.");
    if (notification.has_user_id() && notification.user_id() == OwnAccount().id())
    {
        PostGroupLine("CHAT_MESSAGE_GROUP_SELF_NEW_LEADER", "", false);
        return;
    }
    std::string strName;
    // The name is looked up by id in the group info instead of being read from the notification.
    // If the lookup fills in nothing, the line is posted with an empty name.
    DataInfoManager::GetInstance()->GetPlayersGroupInfo()->GetPlayerName(notification.user_id(), strName);
    PostGroupLine("CHAT_MESSAGE_GROUP_PLAYER_NEW_LEADER", strName, true);
}

// Same pattern as OnGroupPlayerLeft, with the wording for an expulsion.
void ChatMessagesInfo::OnGroupExpelledPlayer(const GC::EventNotificationGroupExpelledPlayer& event)
{
    if (event.HasError())
    {
        return;
    }
    const auto& notification = event.GetData();
    SDK_ASSERT_TEXT(notification.has_user_id(), "false",
                    "Received notification of an expelled member, but member's id is missing.");
    SDK_ASSERT_TEXT(notification.has_user_name(), "false",
                    "Received notification of an expelled member, but member's name is missing.");
    if (notification.has_user_id() && notification.user_id() == OwnAccount().id())
    {
        PostGroupLine("CHAT_MESSAGE_GROUP_SELF_EXPELLED", "", false);
        return;
    }
    PostGroupLine("CHAT_MESSAGE_GROUP_PLAYER_EXPELLED", notification.user_name(), true);
}

// Lists the tabs that show each recipient type. INFORMATION appears in all four, so the lines
// posted here for friends, waiting room and group are visible whichever tab is open. WORLD and
// GROUPSEARCH stay in their own tab, while TEAM is left out of TAB_PERSO. A new recipient type
// needs a row here, or HasFilter asserts and hides it.
ChatMessagesFiltersInfo::ChatMessagesFiltersInfo()
    : m_mapTabsByRecipientType{
          {Messaging::INFORMATION, {TAB_WORLD, TAB_GROUP_SEARCH, TAB_GROUP, TAB_PERSO}},
          {Messaging::WORLD, {TAB_WORLD}},
          {Messaging::GROUPSEARCH, {TAB_GROUP_SEARCH}},
          {Messaging::GROUP, {TAB_WORLD, TAB_GROUP_SEARCH, TAB_GROUP, TAB_PERSO}},
          {Messaging::FRIENDS, {TAB_WORLD, TAB_GROUP_SEARCH, TAB_PERSO}},
          {Messaging::GUILD, {TAB_WORLD, TAB_GROUP_SEARCH, TAB_PERSO}},
          {Messaging::TEAM, {TAB_WORLD, TAB_GROUP_SEARCH, TAB_GROUP}},
          {Messaging::PRIVATE, {TAB_WORLD, TAB_GROUP_SEARCH, TAB_GROUP, TAB_PERSO}},
      }
{
}

// True when the tab shows the type: TEAM with TAB_GROUP gives true, TEAM with TAB_PERSO false. A
// type without a row is shown in no tab.
bool ChatMessagesFiltersInfo::HasFilter(int eChatRecipientType, int iTab) const
{
    const auto it = m_mapTabsByRecipientType.find(eChatRecipientType);
    SDK_ASSERT_TEXT(it != m_mapTabsByRecipientType.end(), "false", "Unhandled type of recipient type");
    return it != m_mapTabsByRecipientType.end() && it->second.count(iTab) != 0;
}
} // namespace Thalk
