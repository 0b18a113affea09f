/*
 * Translates mechanism state numbers to text and back through one table indexed by the state
 * number, so the table must keep the order of the state enum. Both directions fall back to the
 * unknown state, whose number also sizes the table.
 */
#include "Thalk/Game/Actors/Mecanism/MecaLinks.h"

#include "Sdk/Data/DataTree.h"

namespace Thalk
{
namespace
{
// Also the names of the scene sequences played on entering each state.
constexpr const char* const MECA_STATE_NAMES[MECA_STATE_UNKNOWN + 1] = {
    "Active",
    "UnActive",
    "Switch_On",
    "Switch_Off",
    "Switch_Lock",
    "Switch_Unlock",
    "Door_Open",
    "Door_Close",
    "Area_Enter",
    "Area_In",
    "Area_Leave",
    "Area_Close",
    "Area_Open",
    "Area_Empty",
    "Area_Normal",
    "Area_Trap",
    "Area_AnimatedTrap",
    "Area_Attribute",
    "Area_Projectile",
    "Trap_Disable",
    "Trap_Competence",
    "Sensor_Enter",
    "Sensor_In",
    "Sensor_Leave",
    "Breakable_Normal",
    "Breakable_Hit",
    "Breakable_Broken",
    "BreakableDoor_Hit",
    "BreakableDoor_Broken",
    "BreakableDoor_Close",
    "BreakableDoor_Open",
    "SpawnZone_Active",
    "SpawnZone_Passive",
    "SpawnZone_Spawn",
    "Chest_Open",
    "Chest_Close",
    "Unknown",
};
} // namespace

std::int32_t GetMecaStateByName(const std::string& strName)
{
    // The inclusive bound lets the text "Unknown" match its own entry, which gives the same number
    // as the fallback below.
    for (std::int32_t i = 0; i <= MECA_STATE_UNKNOWN; ++i)
    {
        if (Sdk::DataTreeNamesEqual(strName, MECA_STATE_NAMES[i]))
            return i;
    }
    return MECA_STATE_UNKNOWN;
}

const char* GetMecaStateName(std::int32_t iState)
{
    // A negative or too large number reads the last entry, so the index stays inside the table.
    return iState >= 0 && iState <= MECA_STATE_UNKNOWN ? MECA_STATE_NAMES[iState]
                                                       : MECA_STATE_NAMES[MECA_STATE_UNKNOWN];
}
} // namespace Thalk
