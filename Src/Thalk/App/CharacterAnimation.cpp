/*
 * Serves fixed tables that tell which sequences a character plays and for how long, one table per
 * family, picked by the character's kind. A record's place in its table gives its meaning: the
 * header's enums index straight into it, so a table and its enum must change together. The tables
 * are built on first use and never change, so callers may keep the references.
 */
#include "Thalk/App/CharacterAnimation.h"

namespace Thalk
{
namespace
{
const std::vector<CharacterAnimation>& HeroAnimations()
{
    // The order is that of EHeroAnimation: HERO_DEATH is 4, so the fifth record, 3083 long, is the
    // death one.
    static const std::vector<CharacterAnimation> s_vAnimations = {
        {{0}, 1666},    {{15}, 1666}, {{16}, 833},  {{14}, 1000}, {{7}, 3083}, {{18}, 2500}, {{21}, 1666},
        {{3, 4}, 1000}, {{5}, 1000},  {{12}, 1666}, {{13}, 500},  {{10}, 500}, {{11}, 1000}, {{1}, 833},
        {{2}, 833},     {{9}, 500},   {{6}, 1500},  {{8}, 166},   {{17}, 500}, {{19}, 2500}, {{20}, 4000},
    };
    return s_vAnimations;
}

const std::vector<CharacterAnimation>& MonsterAnimations()
{
    static const std::vector<CharacterAnimation> s_vAnimations = {
        {{0}, 1666}, {{8}, 1000}, {{4}, 1666}, {{2, 3}, 1000}, {{6}, 1666}, {{7}, 500}, {{1}, 833}, {{5}, 166},
    };
    return s_vAnimations;
}

const std::vector<CharacterAnimation>& PatrolAnimations()
{
    // Differs from the monster table in one record, MONSTER_MOVE, which lasts 1166 instead of 833.
    static const std::vector<CharacterAnimation> s_vAnimations = {
        {{0}, 1666}, {{8}, 1000}, {{4}, 1666}, {{2, 3}, 1000}, {{6}, 1666}, {{7}, 500}, {{1}, 1166}, {{5}, 166},
    };
    return s_vAnimations;
}

const std::vector<CharacterAnimation>& BossAnimations()
{
    static const std::vector<CharacterAnimation> s_vAnimations = {
        {{0}, 1666}, {{8}, 1000}, {{4}, 2500}, {{2, 3}, 1000}, {{9}, 1666},
        {{7}, 500},  {{1}, 833},  {{6}, 1500}, {{5}, 166},
    };
    return s_vAnimations;
}
} // namespace

const std::vector<CharacterAnimation>& GetCharacterAnimations(std::int32_t iKind)
{
    // Static because a reference to it is returned; kind 5, for example, gets this list.
    static const std::vector<CharacterAnimation> s_vNone;
    switch (iKind)
    {
    case ANIMATION_KIND_HERO:
        return HeroAnimations();
    case ANIMATION_KIND_MONSTER:
        return MonsterAnimations();
    case ANIMATION_KIND_PATROL:
        return PatrolAnimations();
    case ANIMATION_KIND_MIDDLE_BOSS:
    case ANIMATION_KIND_BOSS:
        return BossAnimations();
    default:
        return s_vNone;
    }
}

std::int32_t GetDeathAnimationDuration(std::int32_t iKind)
{
    const std::vector<CharacterAnimation>& vAnimations = GetCharacterAnimations(iKind);
    // Must come before the indexing below, which checks no range.
    if (vAnimations.empty())
        return 0;
    if (iKind == ANIMATION_KIND_HERO)
        return vAnimations[HERO_DEATH].m_iDuration;
    if (iKind == ANIMATION_KIND_MIDDLE_BOSS || iKind == ANIMATION_KIND_BOSS)
        return vAnimations[BOSS_DEATH].m_iDuration;
    // Monsters and patrols share this index, and both give 1666.
    return vAnimations[MONSTER_DEATH].m_iDuration;
}

std::int32_t GetHitAnimationDuration()
{
    return HeroAnimations()[HERO_HIT].m_iDuration;
}

std::size_t CountCharacterAnimations()
{
    return HeroAnimations().size() + MonsterAnimations().size() + PatrolAnimations().size() + BossAnimations().size();
}
} // namespace Thalk
