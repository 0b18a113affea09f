#pragma once

#include "AccountManagementData.pb.h"
#include "DelvornHeroData.pb.h"
#include "FriendsManagementData.pb.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Thalk
{
class FriendsInfo;

// What the friends and search screens show of the game center's records,
// apart from CEGUI: cell texts, status looks, the row order and the add checks.
namespace SocialRows
{
// The text shown for a missing hero, class or name.
constexpr const char* NO_VALUE = "---";

// The class-name key of a class id: 1 "Wizard", 2 "Thief", 3 "Executioner",
// 0 and 4 "Unknown"; NO_VALUE for any other id.
const char* GetHeroClassKey(std::int64_t iClass);

// A friends-list status cell: its "TextColours" property and its text key.
struct SStatusLook
{
    const char* m_szColours;
    const char* m_szKey;
};
// By the status index of ParseUserStatus (0 to 4; any other as 4).
SStatusLook GetRelationshipStatusLook(int iStatus);

// The hero-name cell: the hero's name, NO_VALUE without hero or name.
std::string GetRelationshipHeroText(const GC::FriendsManagement::RelationshipData& kData);
// The class cell's key, NO_VALUE without hero or for class 0; null when the
// record has no hero information (an update then keeps the cell).
const char* GetRelationshipClassKey(const GC::FriendsManagement::RelationshipData& kData);

// The rows' order: byte-wise after A-Z became a-z.
bool IsBeforeIgnoringCase(const std::string& strA, const std::string& strB);

// The most rows a relationship list makes at once, a page: the friends'
// limit, so that any list this game itself filled shows whole; a longer one
// (the server's to send) shows page by page.
constexpr std::size_t RELATIONSHIP_PAGE_ROWS = 200;
// The pages of that many records: at least one, empty.
std::size_t GetRelationshipPageCount(std::size_t uiRecords);
// The first and the end record of a page, the page kept within the pages.
struct SPageSlice
{
    std::size_t m_uiPage;
    std::size_t m_uiBegin;
    std::size_t m_uiEnd;
};
SPageSlice GetRelationshipPageSlice(std::size_t uiPage, std::size_t uiRecords);

// The add action of the friends screen, before anything is sent.
enum class EAddCheck
{
    EMPTY_NAME,
    ALREADY_LISTED,
    LIMIT_REACHED,
    SEND,
};
EAddCheck CheckAddUser(const FriendsInfo& kFriends, const std::string& strName, bool bFriendsTab);

// A search result: user or hero answer, the same five cells.
struct SSearchResultRow
{
    std::string m_strFirst;
    std::string m_strSecond;
    std::string m_strClassKey;
    std::int32_t m_iStatus = 4;
    std::string m_strGuild;
    std::uint32_t m_uiUserId = 0;
    std::uint32_t m_uiHeroId = 0;
    // The user name, whichever cell shows it.
    std::string m_strUserName;
    std::string m_strHeroName;
};
// "Online" 1, "Offline" 0, "Playing" 2, exactly; 4 otherwise.
std::int32_t GetSearchStatusCode(const std::string& strStatus);
SSearchResultRow MakeSearchRow(const GC::AccountManagement::UserSearchData& kUser);
SSearchResultRow MakeSearchRow(const GC::Hero::HeroSearchData& kHero);
// The colour markup of a search row's status around its localised key
// (localise(key) gives the shown text), opaque RRGGBBAA; a status of no code
// reads as unknown, in the grey of the offline.
template <class FLocalise> std::string GetSearchStatusMarkup(std::int32_t iStatus, FLocalise&& localise)
{
    static const struct
    {
        const char* szColour;
        const char* szKey;
    } STATUSES[] = {{"afadb8FF", "OFFLINE"}, {"469a1eFF", "ONLINE"}, {"FFCC00FF", "INGAME"}, {"fff508FF", "WAITING"}};
    if (iStatus < 0 || iStatus > 3)
        return std::string("#color#afadb8FF") + localise("STATUS_UNDEFINED") + "#/color#";
    return std::string("#color#") + STATUSES[iStatus].szColour + localise(STATUSES[iStatus].szKey) + "#/color#";
}

// The most rows a search shows, whatever the answer holds.
constexpr int MAX_SEARCH_ROWS = 100;
} // namespace SocialRows
} // namespace Thalk
