/*
 * Turns a status text into its EUserStatus value by position in a name table, which must therefore
 * keep the enum's order.
 */
#include "Thalk/Game/Actors/GameCenter/GameCenterEvents.h"

#include <strings.h>

namespace Thalk
{
int ParseUserStatus(const char* szStatus)
{
    static const char* const s_aszNames[] = {"Online", "Playing", "GameSearch", "Offline", "Unknown"};
    if (!szStatus)
    {
        return USER_STATUS_UNKNOWN;
    }
    // The last name is not compared, since "Unknown" falls through to the same value.
    for (int i = 0; i < USER_STATUS_UNKNOWN; ++i)
    {
        if (strcasecmp(szStatus, s_aszNames[i]) == 0)
        {
            return i;
        }
    }
    return USER_STATUS_UNKNOWN;
}
} // namespace Thalk
