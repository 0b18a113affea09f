/*
 * Turns game center protobuf records and friend data into the plain texts, keys, numbers and
 * slices that the friends and search screens draw, without touching any window. Class ids and
 * status words go through small lookups with a fallback for unknown values, so odd server data
 * still yields a cell. The two search builders share those lookups and fill the same row type,
 * while the page functions agree on one page size. Nothing is kept between calls; the only shared
 * data are constant tables.
 */
#include "Thalk/Game/Actors/Gui/Social/SocialRows.h"

#include "Thalk/DataInfo/FriendsInfo.h"

#include <algorithm>

namespace Thalk
{
namespace SocialRows
{
// The header only declares FriendsInfo, so its literal page size is tied to the real limit here;
// changing one alone stops the build.
static_assert(RELATIONSHIP_PAGE_ROWS == FriendsInfo::MAX_FRIENDS, "a page holds the friends' limit");

const char* GetHeroClassKey(std::int64_t iClass)
{
    static const char* const NAMES[] = {"Unknown", "Wizard", "Thief", "Executioner", "Unknown"};
    return iClass >= 0 && iClass <= 4 ? NAMES[iClass] : NO_VALUE;
}

SStatusLook GetRelationshipStatusLook(int iStatus)
{
    static const SStatusLook LOOKS[] = {
        {"tl:FF469A1E tr:FF469A1E bl:FF469A1E br:FF469A1E", "ONLINE"},
        {"tl:FFBC4C00 tr:FFBC4C00 bl:FFBC4C00 br:FFBC4C00", "INGAME"},
        {"tl:FFFFF508 tr:FFFFF508 bl:FFFFF508 br:FFFFF508", "GAMESEARCH"},
        {"tl:FFAFADB8 tr:FFAFADB8 bl:FFAFADB8 br:FFAFADB8", "OFFLINE"},
        {"tl:00000000 tr:00000000 bl:00000000 br:00000000", "STATUS_UNDEFINED"},
    };
    // Index 4 doubles as the fallback, so 4, -1 and 9 all give STATUS_UNDEFINED.
    return LOOKS[iStatus >= 0 && iStatus < 4 ? iStatus : 4];
}

std::string GetRelationshipHeroText(const GC::FriendsManagement::RelationshipData& kData)
{
    if (kData.has_herobasicinfo() && kData.herobasicinfo().has_heroname() && !kData.herobasicinfo().heroname().empty())
        return kData.herobasicinfo().heroname();
    return NO_VALUE;
}

const char* GetRelationshipClassKey(const GC::FriendsManagement::RelationshipData& kData)
{
    if (!kData.has_herobasicinfo() || !kData.herobasicinfo().has_heroclass())
        return nullptr;
    const std::int64_t iClass = kData.herobasicinfo().heroclass();
    // Class 0 reads as "---" here, although GetHeroClassKey(0) would give "Unknown".
    return iClass == 0 ? NO_VALUE : GetHeroClassKey(iClass);
}

bool IsBeforeIgnoringCase(const std::string& strA, const std::string& strB)
{
    const auto lower = [](char c)
    {
        // Through unsigned char, bytes from 0x80 up sort after ASCII instead of comparing as
        // negative values.
        const auto uc = static_cast<unsigned char>(c);
        return static_cast<unsigned char>(uc >= 'A' && uc <= 'Z' ? uc + ('a' - 'A') : uc);
    };
    return std::lexicographical_compare(strA.begin(), strA.end(), strB.begin(), strB.end(),
                                        [&](char a, char b) { return lower(a) < lower(b); });
}

std::size_t GetRelationshipPageCount(std::size_t uiRecords)
{
    return uiRecords == 0 ? 1 : (uiRecords + RELATIONSHIP_PAGE_ROWS - 1) / RELATIONSHIP_PAGE_ROWS;
}

SPageSlice GetRelationshipPageSlice(std::size_t uiPage, std::size_t uiRecords)
{
    // The page is clamped: with 450 records, page 5 becomes page 2 and the slice is 400 to 450.
    // With no records the page count is still 1, so the subtraction cannot wrap and the slice is 0
    // to 0.
    const std::size_t uiShown = std::min(uiPage, GetRelationshipPageCount(uiRecords) - 1);
    const std::size_t uiBegin = uiShown * RELATIONSHIP_PAGE_ROWS;
    return {uiShown, uiBegin, std::min(uiRecords, uiBegin + RELATIONSHIP_PAGE_ROWS)};
}

EAddCheck CheckAddUser(const FriendsInfo& kFriends, const std::string& strName, bool bFriendsTab)
{
    if (strName.empty())
        return EAddCheck::EMPTY_NAME;
    // Only the list of the open tab is searched, and this comes before the limit, so a listed name
    // reports ALREADY_LISTED even when the list is full.
    if (bFriendsTab ? kFriends.IsFriend(strName) : kFriends.IsIgnored(strName))
        return EAddCheck::ALREADY_LISTED;
    // The friends' limit holds for either list.
    if (kFriends.IsFriendsLimitReached())
        return EAddCheck::LIMIT_REACHED;
    return EAddCheck::SEND;
}

std::int32_t GetSearchStatusCode(const std::string& strStatus)
{
    if (strStatus == "Online")
        return 1;
    if (strStatus == "Offline")
        return 0;
    if (strStatus == "Playing")
        return 2;
    return 4;
}

SSearchResultRow MakeSearchRow(const GC::AccountManagement::UserSearchData& kUser)
{
    SSearchResultRow kRow;
    kRow.m_strFirst = kUser.name();
    kRow.m_strSecond = kUser.heroname();
    kRow.m_strClassKey = GetHeroClassKey(kUser.heroclass());
    kRow.m_iStatus = GetSearchStatusCode(kUser.status());
    kRow.m_strGuild = kUser.guildname();
    kRow.m_uiUserId = kUser.id();
    kRow.m_uiHeroId = kUser.idhero();
    kRow.m_strUserName = kUser.name();
    kRow.m_strHeroName = kUser.heroname();
    return kRow;
}

SSearchResultRow MakeSearchRow(const GC::Hero::HeroSearchData& kHero)
{
    SSearchResultRow kRow;
    // A hero answer puts the hero first and the user second, the reverse of the user answer; the
    // named fields at the end keep their meaning in both.
    kRow.m_strFirst = kHero.heroname();
    kRow.m_strSecond = kHero.username();
    kRow.m_strClassKey = GetHeroClassKey(kHero.heroclass());
    kRow.m_iStatus = GetSearchStatusCode(kHero.status());
    kRow.m_strGuild = kHero.guildname();
    kRow.m_uiUserId = kHero.iduser();
    kRow.m_uiHeroId = kHero.id();
    kRow.m_strUserName = kHero.username();
    kRow.m_strHeroName = kHero.heroname();
    return kRow;
}
} // namespace SocialRows
} // namespace Thalk
