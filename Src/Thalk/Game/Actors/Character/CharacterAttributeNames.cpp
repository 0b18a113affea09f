/*
 * Translates between the names used in data or logs and the integer codes of the character enums.
 * Each table is ordered by code, so a name's position is its value; the Parse functions hand their
 * table to ParseEnumName, and the two Get functions go the other way through NameOf. Reordering or
 * inserting an entry shifts the codes after it, so a table and its enum must change together.
 */
#include "Thalk/Game/Actors/Character/CharacterAttributes.h"

#include "Thalk/Utility/EnumNames.h"

#include <iterator>

namespace Thalk
{
namespace
{
// Entries follow EAttribute: "Cr" sits at index 12, which is ATTRIBUTE_CR. The closing "Unknown"
// falls on ATTRIBUTE_UNKNOWN, 21.
constexpr const char* const ATTRIBUTES[] = {"PVMax",
                                            "PMMax",
                                            "RegenM",
                                            "RegenV",
                                            "VRegenV",
                                            "VRegenM",
                                            "VD",
                                            "VA",
                                            "DgMin",
                                            "DgMax",
                                            "Ar",
                                            "Re",
                                            "Cr",
                                            "Fb",
                                            "LifeStealFromLife",
                                            "ManaStealFromMana",
                                            "LifeStealFromMana",
                                            "ManaStealFromLife",
                                            "ManaDamage",
                                            "DamageReturned",
                                            "TrapNumberBonus",
                                            "Unknown"};
constexpr const char* const DAMAGE_TYPES[] = {"Magic", "Physic", "Pure", "Unknown"};
// The spellings are the ones matched and logged, so "Critique" and "Projectil" must stay as they
// are.
constexpr const char* const HIT_KINDS[] = {"Normal", "Critique", "Fumble", "Push", "Projectil", "Unknown"};
constexpr const char* const SIDES[] = {"Front", "Back", "Side", "Unknown"};
// Same order as ECurseKind, with "Unknown" at 6, the value CURSE_COUNT is taken from.
constexpr const char* const CURSES[] = {"DeathCursePV", "DeathCurseMana", "AttackCursePV", "AttackCurseMana",
                                        "MoveCursePV",  "MoveCurseMana",  "Unknown"};
constexpr const char* const STATE_FAMILIES[] = {"Alteration",  "Augmentation", "Reduction", "Malediction",
                                                "Benediction", "Divers",       "Unknown"};

// N is deduced from the table, so no length has to be kept in step by hand. The last entry doubles
// as the fallback, which is why a table used here must end with "Unknown". With DAMAGE_TYPES, 2
// gives "Pure", while 7 and -1 both give "Unknown".
template <std::size_t N> const char* NameOf(std::int32_t iValue, const char* const (&aszNames)[N])
{
    return iValue >= 0 && static_cast<std::size_t>(iValue) < N ? aszNames[iValue] : aszNames[N - 1];
}
} // namespace

std::int32_t ParseAttribute(const char* szName)
{
    return ParseEnumName(szName, ATTRIBUTES);
}

std::int32_t ParseDamageType(const char* szName)
{
    return ParseEnumName(szName, DAMAGE_TYPES);
}

std::int32_t ParseHitKind(const char* szName)
{
    return ParseEnumName(szName, HIT_KINDS);
}

std::int32_t ParseSide(const char* szName)
{
    return ParseEnumName(szName, SIDES);
}

std::int32_t ParseCurseKind(const char* szName)
{
    return ParseEnumName(szName, CURSES);
}

std::int32_t ParseStateFamily(const char* szName)
{
    return ParseEnumName(szName, STATE_FAMILIES);
}

// The result points at a string literal: it stays valid for the whole run and must not be freed.
const char* GetDamageTypeName(std::int32_t iType)
{
    return NameOf(iType, DAMAGE_TYPES);
}

const char* GetHitKindName(std::int32_t iKind)
{
    return NameOf(iKind, HIT_KINDS);
}
} // namespace Thalk
