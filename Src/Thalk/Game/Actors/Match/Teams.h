#pragma once

#include <cstdint>
#include <string>

namespace Thalk
{
// The teams: 0 neutral, 1 and 2 the heroes' teams, 3 unknown.
enum ETeam : std::int32_t
{
    TEAM_NEUTRAL = 0,
    TEAM_1 = 1,
    TEAM_2 = 2,
    TEAM_UNKNOWN = 3,
};
// "Neutral", "Team1", "Team2", "Unknown" without regard to case; TEAM_UNKNOWN
// for a null text and for any other.
std::int32_t ParseTeamName(const char* szText);
inline std::int32_t ParseTeamName(const std::string& strText)
{
    return ParseTeamName(strText.c_str());
}
// The team's name; "Unknown" outside 0 to 3.
const char* GetTeamText(std::int32_t iTeam);
} // namespace Thalk
