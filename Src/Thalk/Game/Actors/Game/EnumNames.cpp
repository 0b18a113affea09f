/*
 * Turns names from game data into numbers, with one table of names for each enumeration and a thin
 * parser over it. The parsers hand the table to the shared ParseEnumName without any separate list
 * of values, so a name's number rests on its position and the order of entries must not change.
 * The level theme is the exception: it has no table here and goes to another parser.
 */
#include "Thalk/Game/Actors/Game/EnumNames.h"

#include "Thalk/DataInfo/LevelInfo.h"
#include "Thalk/Utility/EnumNames.h"

namespace Thalk
{
namespace
{
// The only table here without a closing "Unknown" entry; its parser passes an extra index instead.
constexpr const char* const ACTOR_KINDS[] = {"Hero", "Monster", "MonsterPatrol", "Treasure",   "FX",   "ActorSelection",
                                             "Case", "Bomb",    "Character",     "MiddleBoss", "Boss", "Trap"};
// Has to stay equal to the position of "Character" above: counting from 0, "Hero" is 0, "Bomb" 7
// and "Character" 8. Inserting a name before it means raising this constant as well.
constexpr std::int32_t ACTOR_KIND_CHARACTER = 8;
constexpr const char* const JINX_KINDS[] = {"NoJinx", "NormalJinx", "SpecialJinx", "Unknown"};
constexpr const char* const ACTIVATION_KINDS[] = {"Target",         "Area",       "Passive", "Activable",
                                                  "ActivableOnOff", "MecaSwitch", "Unknown"};
// "Unity" takes position 0, so that "Z1" to "Z10" sit at 1 to 10 and the digit in the name matches
// the position; "Map" follows at 11.
constexpr const char* const ZONES[] = {"Unity", "Z1", "Z2", "Z3",  "Z4",  "Z5",     "Z6",
                                       "Z7",    "Z8", "Z9", "Z10", "Map", "Unknown"};
constexpr const char* const TARGET_KINDS[] = {"Target",         "Launcher", "GroundTarget",
                                              "GroundLauncher", "Ground",   "Unknown"};
// The spellings, French words included, are what the names in the data are compared with.
// Correcting one here would stop existing data from matching it.
constexpr const char* const EFFECT_CATEGORIES[] = {"Alteration",  "Augmentation", "Reduction", "Malediction",
                                                   "Benediction", "Dispell",      "Degat",     "Soin",
                                                   "Special",     "Invocation",   "Unknown"};
constexpr const char* const COORDINATE_SPACES[] = {"World", "Local", "Unknown"};
constexpr const char* const CASTING_KINDS[] = {"Incantation", "Concentration", "Unknown"};
// "Target" is 1 here but 0 in TARGET_KINDS and ACTIVATION_KINDS, so a number from one parser means
// nothing in another's enumeration.
constexpr const char* const LAUNCH_SIDES[] = {"Caster", "Target", "Unknown"};
constexpr const char* const CONDITION_OPERATORS[] = {"AND", "OR", "Unknown"};
// The entries "ImmuneToAlteration" to "ImmuneToBenediction", at 13 to 17, follow the order of the
// first five effect categories, at 0 to 4.
constexpr const char* const STATE_KINDS[] = {"Silence",
                                             "SilentMove",
                                             "Entrave",
                                             "Deaf",
                                             "SuperSenses",
                                             "SideEffect",
                                             "Invisible",
                                             "Detected",
                                             "Stun",
                                             "Curse",
                                             "ImmuneToMagic",
                                             "ProtectedFromMagic",
                                             "Hidden",
                                             "ImmuneToAlteration",
                                             "ImmuneToAugmentation",
                                             "ImmuneToReduction",
                                             "ImmuneToMalediction",
                                             "ImmuneToBenediction",
                                             "Terrorized",
                                             "Unknown"};
// Shares names with other tables at other positions: "Silence" is 5 here and 0 in STATE_KINDS,
// "Bomb" is 3 here and 7 in ACTOR_KINDS.
constexpr const char* const RANDOM_EVENTS[] = {"123Soleil", "Dark",   "Speedy",     "Bomb",      "OnBoardCamera",
                                               "Silence",   "Reroll", "UpsideDown", "DontTouch", "Unknown"};
constexpr const char* const TARGET_FILTERS[] = {"Friends",     "FriendsNotMe", "Ennemies", "All",    "EnnemiesWithTraps",
                                                "AllWithTraps", "AllNotMe",     "Me",       "Unknown"};
// "World" is 3 here, whereas in COORDINATE_SPACES it is 0.
constexpr const char* const ATTACH_LOCATIONS[] = {"Head",  "Body",         "Foot",   "World",
                                                  "Actor", "UseDummyName", "Unknown"};
} // namespace

std::int32_t ParseTargetFilter(const char* szName)
{
    return ParseEnumName(szName, TARGET_FILTERS);
}

std::int32_t ParseAttachLocation(const char* szName)
{
    return ParseEnumName(szName, ATTACH_LOCATIONS);
}

std::int32_t ParseActorKind(const char* szName)
{
    // The one call that passes a third argument, the position of "Character", as its table has no
    // "Unknown" to stand for other names.
    return ParseEnumName(szName, ACTOR_KINDS, ACTOR_KIND_CHARACTER);
}

std::int32_t ParseJinxKind(const char* szName)
{
    return ParseEnumName(szName, JINX_KINDS);
}

std::int32_t ParseActivationKind(const char* szName)
{
    return ParseEnumName(szName, ACTIVATION_KINDS);
}

std::int32_t ParseZone(const char* szName)
{
    return ParseEnumName(szName, ZONES);
}

std::int32_t ParseTargetKind(const char* szName)
{
    return ParseEnumName(szName, TARGET_KINDS);
}

std::int32_t ParseEffectCategory(const char* szName)
{
    return ParseEnumName(szName, EFFECT_CATEGORIES);
}

std::int32_t ParseCoordinateSpace(const char* szName)
{
    return ParseEnumName(szName, COORDINATE_SPACES);
}

std::int32_t ParseCastingKind(const char* szName)
{
    return ParseEnumName(szName, CASTING_KINDS);
}

std::int32_t ParseLaunchSide(const char* szName)
{
    return ParseEnumName(szName, LAUNCH_SIDES);
}

std::int32_t ParseConditionOperator(const char* szName)
{
    return ParseEnumName(szName, CONDITION_OPERATORS);
}

std::int32_t ParseStateKind(const char* szName)
{
    return ParseEnumName(szName, STATE_KINDS);
}

std::int32_t ParseRandomEvent(const char* szName)
{
    return ParseEnumName(szName, RANDOM_EVENTS);
}

std::int32_t ParseLevelTheme(const char* szName)
{
    // Themes and skins share one set of names, so a name added for skins is accepted for themes as
    // well, with the same number.
    return ParseLevelSkin(szName);
}
} // namespace Thalk
