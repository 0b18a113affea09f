#pragma once

#include <cstddef>

namespace Thalk
{
// The lobby's name tables, first entry 0; the last entry stands for an unset
// value and, in a filter, for "any". The names are values of game-center
// messages and suffixes of text keys.
namespace LobbyNames
{
inline constexpr const char* GAME_MODES[] = {"OneChestForAll", "CaptureTheTreasure", "TimeTrial", "Unknown"};
inline constexpr const char* GAME_TYPES[] = {"Free", "Contest", "TeamFree", "TeamContest", "Unknown"};
inline constexpr const char* SKINS[] = {"Pirate_Cave", "Dracula", "Egypt", "Unknown"};
inline constexpr const char* ADVISED[] = {"2v2", "3v3", "4v4", "5v5", "Unknown"};
inline constexpr const char* OFFICIAL[] = {"Official", "NonOfficial", "Unknown"};

// The entry at the index; the last one ("Unknown") out of range.
template <std::size_t N> const char* At(const char* const (&aNames)[N], long long iIndex)
{
    return iIndex >= 0 && iIndex < static_cast<long long>(N) ? aNames[iIndex] : aNames[N - 1];
}
} // namespace LobbyNames
} // namespace Thalk
