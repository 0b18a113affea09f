#pragma once

#include "Thalk/Game/Actors/Character/CharacterPtr.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Thalk
{
class CCharacter;

// The attribute codes the data, FX and state FX files name.
enum EAttribute : std::int32_t
{
    ATTRIBUTE_PV_MAX = 0,
    ATTRIBUTE_PM_MAX = 1,
    ATTRIBUTE_REGEN_M = 2,
    ATTRIBUTE_REGEN_V = 3,
    ATTRIBUTE_VREGEN_V = 4,
    ATTRIBUTE_VREGEN_M = 5,
    ATTRIBUTE_VD = 6,
    ATTRIBUTE_VA = 7,
    ATTRIBUTE_DG_MIN = 8,
    ATTRIBUTE_DG_MAX = 9,
    ATTRIBUTE_AR = 10,
    ATTRIBUTE_RE = 11,
    ATTRIBUTE_CR = 12,
    ATTRIBUTE_FB = 13,
    ATTRIBUTE_LIFE_STEAL_FROM_LIFE = 14,
    ATTRIBUTE_MANA_STEAL_FROM_MANA = 15,
    ATTRIBUTE_LIFE_STEAL_FROM_MANA = 16,
    ATTRIBUTE_MANA_STEAL_FROM_LIFE = 17,
    ATTRIBUTE_MANA_DAMAGE = 18,
    ATTRIBUTE_DAMAGE_RETURNED = 19,
    ATTRIBUTE_TRAP_NUMBER_BONUS = 20,
    ATTRIBUTE_UNKNOWN = 21,
};
constexpr std::size_t ATTRIBUTE_COUNT = ATTRIBUTE_UNKNOWN;

enum EDamageType : std::int32_t
{
    DAMAGE_MAGIC = 0,
    DAMAGE_PHYSIC = 1,
    DAMAGE_PURE = 2,
    DAMAGE_UNKNOWN = 3,
};

enum EHitKind : std::int32_t
{
    HIT_NORMAL = 0,
    HIT_CRITIQUE = 1,
    HIT_FUMBLE = 2,
    HIT_PUSH = 3,
    HIT_PROJECTIL = 4,
    HIT_UNKNOWN = 5,
};

// The side of a blow relative to its target.
enum EAttackSide : std::int32_t
{
    SIDE_FRONT = 0,
    SIDE_BACK = 1,
    SIDE_SIDE = 2,
    SIDE_UNKNOWN = 3,
};

enum ECurseKind : std::int32_t
{
    CURSE_DEATH_PV = 0,
    CURSE_DEATH_MANA = 1,
    CURSE_ATTACK_PV = 2,
    CURSE_ATTACK_MANA = 3,
    CURSE_MOVE_PV = 4,
    CURSE_MOVE_MANA = 5,
    CURSE_UNKNOWN = 6,
};
constexpr std::size_t CURSE_COUNT = CURSE_UNKNOWN;

// The damage range of a blow from one side: min = (DgMin + addend) x factor.
struct CDamageProfile
{
    float m_fMinFactor = 1.0f;
    float m_fMaxFactor = 1.0f;
    float m_fMinAddend = 0.0f;
    float m_fMaxAddend = 0.0f;
    float m_fFifth = 0.0f;
};

// A hero whose state FX regenerate a character, with the life it gives per tick.
struct CRegenGiver
{
    CharacterPtr<CCharacter> m_kHero;
    float m_fAmount = 0.0f;
};

// What a character's attributes add to their base values: the state-FX
// alteration sums, the hero's equipment, the temporary bonus and the
// overrides, each indexed by attribute code, with the curses, the damage
// profiles per side and the regeneration credit.
struct CCharacterAttributes
{
    using CValues = std::array<float, ATTRIBUTE_COUNT>;

    CValues m_afStateFx{};
    std::int32_t m_iStateFxTrapNumberBonus = 0;
    CValues m_afEquipment{};
    CValues m_afTemporary{};
    float m_fTemporaryTimer = 0.0f;
    bool m_bTemporaryActive = false;
    // Not 0: replaces the computed steal or mana damage.
    CValues m_afOverride{};
    // The base values the character class has beside its own members (steals, mana damage).
    CValues m_afBase{};
    std::array<float, CURSE_COUNT> m_afCurses{};
    std::array<CDamageProfile, 4> m_akProfiles{};
    CRegenGiver m_kLargestGiver;
    std::vector<CRegenGiver> m_vkOtherGivers;
    bool m_bGodmode = false;
    float m_fRestAccumulator = 0.0f;
    std::int32_t m_iRestSeconds = 0;
};

std::int32_t ParseAttribute(const char* szName);
std::int32_t ParseDamageType(const char* szName);
std::int32_t ParseHitKind(const char* szName);
std::int32_t ParseSide(const char* szName);
std::int32_t ParseCurseKind(const char* szName);
std::int32_t ParseStateFamily(const char* szName);
// The names as the attack log writes them; "Unknown" outside the tables.
const char* GetDamageTypeName(std::int32_t iType);
const char* GetHitKindName(std::int32_t iKind);
} // namespace Thalk
