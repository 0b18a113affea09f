#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Thalk
{
// Which animation a character plays in one of its states, and for how long.
// With two sequences the synchronised generator draws one of them.
struct CharacterAnimation
{
    std::vector<std::int32_t> m_viSequences;
    std::int32_t m_iDuration = 0;
};

// The records of each family, in their table order.
enum EHeroAnimation
{
    HERO_IDLE,
    HERO_BREATHING_CARRY,
    HERO_CARRY,
    HERO_CONCENTRATION,
    HERO_DEATH,
    HERO_DEFEAT,
    HERO_PREVIEW_POSE,
    HERO_HIT,
    HERO_PREVIEW_ACTION,
    HERO_INCANTATION,
    HERO_JINX,
    HERO_PREVIEW_SHORT,
    HERO_MECANISM,
    HERO_MOVE_WALK,
    HERO_MOVE_CARRY,
    HERO_MOVE_THIRD,
    HERO_SPECIAL,
    HERO_STUN,
    HERO_THROW,
    HERO_VICTORY,
    HERO_WAIT,
    HERO_ANIMATION_COUNT
};

// Monsters and patrolling monsters share the order; the first record is
// the idle one of monsters and the scan of patrols.
enum EMonsterAnimation
{
    MONSTER_IDLE,
    MONSTER_CONCENTRATION,
    MONSTER_DEATH,
    MONSTER_HIT,
    MONSTER_UNUSED_LONG,
    MONSTER_JINX,
    MONSTER_MOVE,
    MONSTER_UNUSED_SHORT,
    MONSTER_ANIMATION_COUNT
};

enum EBossAnimation
{
    BOSS_IDLE,
    BOSS_CONCENTRATION,
    BOSS_DEATH,
    BOSS_HIT,
    BOSS_INCANTATION,
    BOSS_JINX,
    BOSS_MOVE,
    BOSS_UNUSED_LONG,
    BOSS_UNUSED_SHORT,
    BOSS_ANIMATION_COUNT
};

// Character kinds with records of their own.
enum ECharacterAnimationKind : std::int32_t
{
    ANIMATION_KIND_HERO = 0,
    ANIMATION_KIND_MONSTER = 1,
    ANIMATION_KIND_PATROL = 2,
    ANIMATION_KIND_MIDDLE_BOSS = 9,
    ANIMATION_KIND_BOSS = 10,
};

// The records of a character kind (heroes, monsters, patrols, bosses), or
// an empty list for a kind without records.
const std::vector<CharacterAnimation>& GetCharacterAnimations(std::int32_t iKind);
// The death record's duration of the kind's family, 0 without records.
std::int32_t GetDeathAnimationDuration(std::int32_t iKind);
// The hit duration of heroes and monsters, the factor of scaled statistics.
std::int32_t GetHitAnimationDuration();
// All records of the program, 46.
std::size_t CountCharacterAnimations();
} // namespace Thalk
