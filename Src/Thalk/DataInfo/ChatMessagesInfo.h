#pragma once

#include "Thalk/Game/Actors/GameCenter/GameCenterEvents.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <string>

namespace Sdk::Win32
{
class CSystemTime;
}

namespace Thalk
{
class CStateMsgNetPlayerCreated;
class CStateMsgNetPlayerDestroyed;
// One stored chat line. Names and texts are kept as they came; the screens
// escape them where they show them.
struct ChatEntry
{
    bool bShowHeader = true;
    bool bSenderIgnored = false;
    GC::Messaging::ChatMessage message;
};

// Overwrites hour, minute and second of the message's sent date with the local time.
void StampChatLocalTime(GC::Messaging::ChatMessage& message, Sdk::Win32::CSystemTime* pClock = nullptr);

// The chat lines received while logged in, per private conversation (by user
// id) and per channel (by recipient type), oldest first; plus the system
// lines of the client, posted through the game-center actor as notifications.
// The screens read the newest line right after it is stored, so only the
// newest MAX_LINES_PER_CHAT lines of each are kept, and only the
// MAX_CONVERSATIONS conversations written to last: a server streaming chat
// cannot grow the store without end.
class ChatMessagesInfo
{
public:
    using EntryList = std::list<ChatEntry>;

    static constexpr std::size_t MAX_LINES_PER_CHAT = 200;
    static constexpr std::size_t MAX_CONVERSATIONS = 64;

    bool GetEntry(std::uint32_t uiUserId, ChatEntry* pChatMessage) const;
    bool GetChannelEntry(int eChatRecipientType, ChatEntry* pChatMessage) const;
    // Every entry of a channel kept, oldest first; null while it has none.
    const EntryList* GetChannelEntries(int eChatRecipientType) const;
    bool HasPrivateEntries(std::uint32_t uiUserId) const;
    bool HasChannelEntries(int eChatRecipientType) const;

    void AddPrivateEntry(std::uint32_t uiUserId, const GC::Messaging::ChatMessage& message, bool bShowHeader,
                         bool bSenderIgnored);
    void AddChannelEntry(int eChatRecipientType, const GC::Messaging::ChatMessage& message, bool bShowHeader,
                         bool bSenderIgnored);
    void Clear();
    void PostSystemMessage(const std::string& strText, int eRecipientType, int eInformationType);

    void OnNotificationChatMessage(const GC::EventNotificationChatMessage& event);
    void OnSendChatToPrivateByName(const GC::EventSendChatToPrivateByName& event);
    void OnRelationshipUserStatusChanged(const GC::EventNotificationRelationshipUserStatusChanged& event);
    void OnGroupInvitationToJoinAnswer(const GC::EventNotificationGroupInvitationToJoinAnswer& event);
    void OnGroupNewPlayerJoined(const GC::EventNotificationGroupNewPlayerJoined& event);
    void OnGroupPlayerLeft(const GC::EventNotificationGroupPlayerLeft& event);
    void OnGroupNewLeader(const GC::EventNotificationGroupNewLeader& event);
    void OnGroupExpelledPlayer(const GC::EventNotificationGroupExpelledPlayer& event);
    // A player joined or left the waiting room of a network game.
    void OnNetPlayerCreated(const CStateMsgNetPlayerCreated& message);
    void OnNetPlayerDestroyed(const CStateMsgNetPlayerDestroyed& message);

    // The clock of the local time stamps; null: the system's.
    void SetClock(Sdk::Win32::CSystemTime* pClock) { m_pClock = pClock; }

private:
    void PostGroupLine(const std::string& strLabel, const std::string& strPlayerName, bool bWithName);
    void PostWaitingRoomLine(const std::string& strLabel, const std::string& strPlayerName, int eInformationType);

    struct Conversation
    {
        EntryList lstLines;
        // When it was last written to (a count of the private lines stored).
        std::uint64_t uiLastWrite = 0;
    };

    // The conversation with the user, made when missing (in place of the one
    // written to longest ago when the store holds the most it keeps).
    Conversation& ConversationWith(std::uint32_t uiUserId);

    std::map<std::uint32_t, Conversation> m_mapPrivateMessages;
    std::map<int, EntryList> m_mapChannelMessages;
    std::uint64_t m_uiPrivateWrites = 0;
    Sdk::Win32::CSystemTime* m_pClock = nullptr;
};

// Which chat tabs show, and may send, lines of each recipient type.
class ChatMessagesFiltersInfo
{
public:
    enum ETab
    {
        TAB_WORLD = 1,
        TAB_GROUP_SEARCH = 2,
        TAB_GROUP = 3,
        TAB_PERSO = 4,
    };

    ChatMessagesFiltersInfo();

    bool HasFilter(int eChatRecipientType, int iTab) const;

private:
    std::map<int, std::set<int>> m_mapTabsByRecipientType;
};
} // namespace Thalk
