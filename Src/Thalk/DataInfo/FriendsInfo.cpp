/*
 * Keeps two maps of relationship records, friends and ignored users, in step with game-center
 * events. The two list answers rebuild one map each, a relationship update moves a user between
 * them, and the two notifications refresh a record already stored. Each handler drops an event
 * that carries an error, and the update and notification handlers also drop one without its data
 * or relationship field. Private static helpers take the map as a parameter, so both lists share
 * the same lookup and update code.
 */
#include "Thalk/DataInfo/FriendsInfo.h"

#include "Sdk/Common/Assert.h"

namespace Thalk
{
namespace
{
constexpr const char* NO_RELATIONSHIP = "Trying to update relationship data whereas there is no relationship !";
constexpr const char* NO_USER = "Trying to update relationship data whereas there is no information on user !";

// A null ppData turns the lookup into a plain existence test. On a miss *ppData is left untouched,
// so callers must check the result before reading it. The pointer handed out aims into the map and
// dies when that entry is erased or the map is cleared.
bool FindIn(const FriendsInfo::RelationshipMap& map, std::uint32_t uiId, const FriendsInfo::RelationshipData** ppData)
{
    const auto it = map.find(uiId);
    if (it == map.end() || !ppData)
    {
        return it != map.end();
    }
    *ppData = &it->second;
    return true;
}

// Calls the friends or the ignored-users operation by the relationship;
// reports the values that name neither list.
template <class TFriend, class TIgnored>
void DispatchRelationship(int iRelationship, TFriend&& onFriend, TIgnored&& onIgnored)
{
    switch (iRelationship)
    {
    case GC::FriendsManagement::FRIENDSHIP:
        onFriend();
        break;
    case GC::FriendsManagement::BLACKLIST:
        onIgnored();
        break;
    // NONE is an error here because a notification must name the list holding the record;
    // OnUpdateRelationship, by contrast, accepts it as a removal.
    case GC::FriendsManagement::NONE:
        SDK_ASSERT_TEXT(false, "false", "Invalid relationship value.");
        break;
    default:
        SDK_ASSERT_TEXT(false, "false", "Unknown relationship value.");
        break;
    }
}
} // namespace

bool FriendsInfo::FindFriend(std::uint32_t uiId, const RelationshipData** ppData) const
{
    return FindIn(m_mapFriends, uiId, ppData);
}

bool FriendsInfo::FindIgnored(std::uint32_t uiId, const RelationshipData** ppData) const
{
    return FindIn(m_mapIgnoredUsers, uiId, ppData);
}

// Walks the whole map, since it is keyed by id and not by name; the comparison is exact, including
// case.
bool FriendsInfo::HasName(const RelationshipMap& map, const std::string& strName)
{
    for (const auto& entry : map)
    {
        if (entry.second.userstatus().name() == strName)
        {
            return true;
        }
    }
    return false;
}

bool FriendsInfo::UpdateStatus(RelationshipMap& map, const RelationshipData& oData)
{
    const auto it = map.find(oData.userstatus().id());
    if (it == map.end())
    {
        SDK_ASSERT_TEXT(false, "false", NO_RELATIONSHIP);
        return false;
    }
    // CopyFrom replaces the whole record, hero information included, whereas UpdateHero touches
    // the hero part alone.
    it->second.CopyFrom(oData);
    return true;
}

// Returns true once the user is found, even when the message has no hero information; the stored
// hero then stays as it was.
bool FriendsInfo::UpdateHero(RelationshipMap& map, const GC::FriendsManagement::RelationshipUserData& oData)
{
    if (!oData.has_user_id())
    {
        SDK_ASSERT_TEXT(false, "false", NO_USER);
        return false;
    }
    const auto it = map.find(oData.user_id());
    if (it == map.end())
    {
        SDK_ASSERT_TEXT(false, "false", NO_RELATIONSHIP);
        SDK_ASSERT_TEXT(false, "false", NO_USER);
        return false;
    }
    if (oData.has_herobasicinfo())
    {
        it->second.mutable_herobasicinfo()->CopyFrom(oData.herobasicinfo());
    }
    return true;
}

bool FriendsInfo::UpdateFriendHero(const GC::FriendsManagement::RelationshipUserData& oData)
{
    return UpdateHero(m_mapFriends, oData);
}

bool FriendsInfo::UpdateIgnoredHero(const GC::FriendsManagement::RelationshipUserData& oData)
{
    return UpdateHero(m_mapIgnoredUsers, oData);
}

void FriendsInfo::Clear()
{
    m_mapFriends.clear();
    m_mapIgnoredUsers.clear();
}

void FriendsInfo::OnGetSelfFriends(const GC::EventGetSelfFriends& event)
{
    // Clearing comes before the error check, so a failed answer leaves an empty list and not the
    // previous one.
    m_mapFriends.clear();
    if (event.HasError())
    {
        return;
    }
    for (const RelationshipData& oData : event.GetData().lst_friends())
    {
        AddFriend(oData.userstatus().id(), oData);
    }
}

void FriendsInfo::OnGetSelfIgnoredUsers(const GC::EventGetSelfIgnoredUsers& event)
{
    m_mapIgnoredUsers.clear();
    if (event.HasError())
    {
        return;
    }
    for (const RelationshipData& oData : event.GetData().lst_ignored())
    {
        AddIgnored(oData.userstatus().id(), oData);
    }
}

void FriendsInfo::OnUpdateRelationship(const GC::EventUpdateRelationship& event)
{
    const auto& response = event.GetData();
    if (event.HasError() || !response.has_relationship_data() || !response.has_relationship())
    {
        return;
    }
    const RelationshipData& oData = response.relationship_data();
    // The id comes from the user status inside the record, the same key the list answers use, so
    // removal finds what they stored.
    const std::uint32_t uiId = oData.userstatus().id();
    switch (response.relationship())
    {
    // Both removals run because the event doesn't say which list held the user; erasing an absent
    // id does nothing.
    case GC::FriendsManagement::NONE:
        RemoveFriend(uiId);
        RemoveIgnored(uiId);
        break;
    // Adding to one list goes with removing from the other, so a user is never left in both by
    // this event. For example, an ignored user 7 who becomes a friend enters the friends map and
    // leaves the ignored one.
    case GC::FriendsManagement::FRIENDSHIP:
        AddFriend(uiId, oData);
        RemoveIgnored(uiId);
        break;
    case GC::FriendsManagement::BLACKLIST:
        RemoveFriend(uiId);
        AddIgnored(uiId, oData);
        break;
    default:
        SDK_ASSERT_TEXT(false, "false", "Unknown relationship value.");
        break;
    }
}

void FriendsInfo::OnRelationshipUserStatusChanged(const GC::EventNotificationRelationshipUserStatusChanged& event)
{
    const auto& notification = event.GetData();
    if (event.HasError() || !notification.has_relationship_data() || !notification.has_relationship())
    {
        return;
    }
    // The lambdas capture by reference, which is fine because the dispatch runs one of them before
    // it returns.
    DispatchRelationship(
        notification.relationship(), [&] { UpdateFriendStatus(notification.relationship_data()); },
        [&] { UpdateIgnoredStatus(notification.relationship_data()); });
}

void FriendsInfo::OnRelationshipUserHeroChanged(const GC::EventNotificationRelationshipUserHeroChanged& event)
{
    const auto& notification = event.GetData();
    if (event.HasError() || !notification.has_relationship_user_data() || !notification.has_relationship())
    {
        return;
    }
    DispatchRelationship(
        notification.relationship(), [&] { UpdateFriendHero(notification.relationship_user_data()); },
        [&] { UpdateIgnoredHero(notification.relationship_user_data()); });
}
} // namespace Thalk
