/*
 * Pins the animation tables of the character kinds: how many records each has, which kinds share a
 * table, and the sequences and durations of selected records.
 */
#include "Thalk/App/CharacterAnimation.h"

#include <gtest/gtest.h>

using namespace Thalk;

TEST(CharacterAnimation, EachFamilyHasItsRecordsAndItsDurations)
{
    EXPECT_EQ(CountCharacterAnimations(), 46u);
    EXPECT_EQ(GetCharacterAnimations(ANIMATION_KIND_HERO).size(), std::size_t(HERO_ANIMATION_COUNT));
    EXPECT_EQ(GetCharacterAnimations(ANIMATION_KIND_PATROL).size(), std::size_t(MONSTER_ANIMATION_COUNT));
    // Comparing addresses shows that both boss kinds use one list, so an edit for one changes the
    // other.
    EXPECT_EQ(&GetCharacterAnimations(ANIMATION_KIND_MIDDLE_BOSS), &GetCharacterAnimations(ANIMATION_KIND_BOSS));
    // An unknown kind gets an empty list here and a death duration of 0 below.
    EXPECT_TRUE(GetCharacterAnimations(5).empty());
    const std::pair<std::int32_t, std::int32_t> DEATHS[] = {
        {ANIMATION_KIND_HERO, 3083}, {ANIMATION_KIND_MONSTER, 1666}, {ANIMATION_KIND_BOSS, 2500}, {7, 0}};
    for (const auto& [iKind, iDuration] : DEATHS)
        EXPECT_EQ(GetDeathAnimationDuration(iKind), iDuration) << iKind;
    EXPECT_EQ(GetHitAnimationDuration(), 1000);
    EXPECT_EQ(GetCharacterAnimations(ANIMATION_KIND_HERO)[HERO_HIT].m_viSequences, (std::vector<std::int32_t>{3, 4}));
    EXPECT_EQ(GetCharacterAnimations(ANIMATION_KIND_HERO)[HERO_WAIT].m_iDuration, 4000);
    // Patrols and monsters use the same record index but different durations, 1166 against 833.
    EXPECT_EQ(GetCharacterAnimations(ANIMATION_KIND_PATROL)[MONSTER_MOVE].m_iDuration, 1166);
    EXPECT_EQ(GetCharacterAnimations(ANIMATION_KIND_MONSTER)[MONSTER_MOVE].m_iDuration, 833);
    EXPECT_EQ(GetCharacterAnimations(ANIMATION_KIND_BOSS)[BOSS_INCANTATION].m_viSequences,
              (std::vector<std::int32_t>{9}));
}
