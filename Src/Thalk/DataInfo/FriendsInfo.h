/*
 * Declares a store with two maps of the same type, one for friends and one for ignored users, and
 * inline queries by id or by name. Most methods come in pairs that differ only in the map they
 * pass to a shared private helper. The On... handlers take game-center events and apply them
 * through the add, remove and update methods.
 */
#pragma once

#include "Thalk/Game/Actors/GameCenter/GameCenterEvents.h"

#include <cstdint>
#include <map>
#include <string>

namespace Thalk
{
// The user's friends and ignored users as the game center keeps them, keyed
// by user id; changed only by the game-center events of the Connected state.
class FriendsInfo
{
public:
    using RelationshipData = GC::FriendsManagement::RelationshipData;
    using RelationshipMap = std::map<std::uint32_t, RelationshipData>;

    // Starting value of m_uiMaxFriends. The limit counts as reached at equality: 199 friends leave
    // room for one more, 200 do not.
    static constexpr std::uint32_t MAX_FRIENDS = 200;

    // The name tests scan the map entry by entry; HasFriend and HasIgnored look up the key and are
    // cheaper when the id is known.
    bool IsFriend(const std::string& strName) const { return HasName(m_mapFriends, strName); }
    bool IsIgnored(const std::string& strName) const { return HasName(m_mapIgnoredUsers, strName); }
    bool HasFriend(std::uint32_t uiId) const { return m_mapFriends.count(uiId) != 0; }
    bool HasIgnored(std::uint32_t uiId) const { return m_mapIgnoredUsers.count(uiId) != 0; }
    bool FindFriend(std::uint32_t uiId, const RelationshipData** ppData) const;
    bool FindIgnored(std::uint32_t uiId, const RelationshipData** ppData) const;
    const RelationshipMap& GetFriends() const { return m_mapFriends; }
    const RelationshipMap& GetIgnoredUsers() const { return m_mapIgnoredUsers; }
    std::uint32_t GetMaxFriends() const { return m_uiMaxFriends; }
    // The screens refuse a further friend request at the limit.
    bool IsFriendsLimitReached() const { return m_mapFriends.size() >= m_uiMaxFriends; }

    // emplace keeps an existing entry, so adding an id already present changes nothing;
    // UpdateFriendStatus is the way to replace a record. The friends limit is not checked here.
    void AddFriend(std::uint32_t uiId, const RelationshipData& oData) { m_mapFriends.emplace(uiId, oData); }
    void AddIgnored(std::uint32_t uiId, const RelationshipData& oData) { m_mapIgnoredUsers.emplace(uiId, oData); }
    bool RemoveFriend(std::uint32_t uiId) { return m_mapFriends.erase(uiId) != 0; }
    bool RemoveIgnored(std::uint32_t uiId) { return m_mapIgnoredUsers.erase(uiId) != 0; }
    // The update methods never insert: an unknown id is reported by an assertion and gives false.
    bool UpdateFriendStatus(const RelationshipData& oData) { return UpdateStatus(m_mapFriends, oData); }
    bool UpdateIgnoredStatus(const RelationshipData& oData) { return UpdateStatus(m_mapIgnoredUsers, oData); }
    bool UpdateFriendHero(const GC::FriendsManagement::RelationshipUserData& oData);
    bool UpdateIgnoredHero(const GC::FriendsManagement::RelationshipUserData& oData);
    void Clear();

    void OnGetSelfFriends(const GC::EventGetSelfFriends& event);
    void OnGetSelfIgnoredUsers(const GC::EventGetSelfIgnoredUsers& event);
    void OnUpdateRelationship(const GC::EventUpdateRelationship& event);
    void OnRelationshipUserStatusChanged(const GC::EventNotificationRelationshipUserStatusChanged& event);
    void OnRelationshipUserHeroChanged(const GC::EventNotificationRelationshipUserHeroChanged& event);

private:
    static bool HasName(const RelationshipMap& map, const std::string& strName);
    static bool UpdateStatus(RelationshipMap& map, const RelationshipData& oData);
    static bool UpdateHero(RelationshipMap& map, const GC::FriendsManagement::RelationshipUserData& oData);

    RelationshipMap m_mapFriends;
    RelationshipMap m_mapIgnoredUsers;
    // Compared with the friends map only; ignored users don't count towards it.
    std::uint32_t m_uiMaxFriends = MAX_FRIENDS;
};
} // namespace Thalk
