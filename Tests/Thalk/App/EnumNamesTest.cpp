/*
 * Checks the parsers that turn a name into an index: a known name gives its position whatever its
 * case, while an unknown name or a null pointer gives the parser's fallback. For the parsers in
 * the table that fallback is also the index of the name "Unknown".
 */
#include "Thalk/Game/Actors/Game/EnumNames.h"
#include "Thalk/GamePlayParameters/GamePlayParameters.h"

#include <gtest/gtest.h>

#include <utility>

TEST(EnumNames, NamesGiveTheirIndexWithoutRegardToCaseAndOthersTheDefault)
{
    EXPECT_EQ(Thalk::ParseActorKind("hero"), 0);
    EXPECT_EQ(Thalk::ParseActorKind("HERO"), 0);
    // The whole name has to match: "Heroes" starts with "hero" yet gets 8, the same as null.
    EXPECT_EQ(Thalk::ParseActorKind("Heroes"), 8);
    EXPECT_EQ(Thalk::ParseActorKind(nullptr), 8);
    EXPECT_EQ(Thalk::ParseActorKind("Trap"), 11);
    using FParse = std::int32_t (*)(const char*);
    // Each pair holds a parser and its fallback, so a value added before "Unknown" shifts the
    // number here.
    const std::pair<FParse, std::int32_t> UNKNOWN_LAST[] = {
        {&Thalk::ParseJinxKind, 3},    {&Thalk::ParseActivationKind, 6},  {&Thalk::ParseZone, 12},
        {&Thalk::ParseTargetKind, 5},  {&Thalk::ParseEffectCategory, 10}, {&Thalk::ParseCoordinateSpace, 2},
        {&Thalk::ParseCastingKind, 2}, {&Thalk::ParseLaunchSide, 2},      {&Thalk::ParseConditionOperator, 2},
        {&Thalk::ParseStateKind, 19},  {&Thalk::ParseRandomEvent, 9},     {&Thalk::ParseLevelTheme, 3},
    };
    for (const auto& [fnParse, iUnknown] : UNKNOWN_LAST)
    {
        EXPECT_EQ(fnParse("Unknown"), iUnknown);
        EXPECT_EQ(fnParse("unknown"), iUnknown);
        EXPECT_EQ(fnParse(nullptr), iUnknown);
        EXPECT_EQ(fnParse("no such name"), iUnknown);
    }
    EXPECT_EQ(Thalk::ParseZone("z10"), 10);
    EXPECT_EQ(Thalk::ParseStateKind("terrorized"), 18);
    EXPECT_EQ(Thalk::ParseRandomEvent("123SOLEIL"), 0);
    EXPECT_EQ(Thalk::ParseConditionOperator("or"), 1);
    EXPECT_EQ(Thalk::ParseLevelTheme("egypt"), 2);
    EXPECT_EQ(Thalk::ParseGameKind("FREE"), 0);
}
