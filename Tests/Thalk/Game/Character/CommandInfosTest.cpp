/*
 * Checks the command value on its own, without a match or a fixture: what its constructors fill
 * in, how copies compare, and how its target reacts to a release. Characters are plain locals
 * here, since only their addresses and references matter. The target is a tracked reference that
 * can turn null by itself, whereas the mecanism and the effect are raw pointers.
 */
#include "Thalk/Game/Actors/Character/CommandInfos.h"
#include "Thalk/Game/Actors/Character/Character.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
using Thalk::CCharacter;
using Thalk::CCommandInfos;
using Thalk::CMecanism;
using Thalk::FX;

// Mecanisms and FX are only compared and copied: their addresses stand for them.
CMecanism* const MECANISM = reinterpret_cast<CMecanism*>(0x2000);
const FX* const EFFECT = reinterpret_cast<const FX*>(0x3000);
const NiPoint3 POINT(1.0f, 2.0f, 3.0f);
// A command without a point holds this value, not the origin, so ask HasPoint instead of comparing
// with zero.
const NiPoint3 NO_POINT(666.0f, 666.0f, 0.0f);

// One row of the constructor table: the command as built, then the value expected in each of its
// fields.
struct CExpected
{
    const char* m_szName;
    CCommandInfos m_kCommand;
    int32_t m_iKind;
    CCharacter* m_pTarget;
    CMecanism* m_pMecanism;
    NiPoint3 m_kPoint;
    const FX* m_pFx;
};

TEST(CommandInfos, EachConstructorLeavesTheOtherFieldsAsTheEmptyCommand)
{
    CCharacter kTarget;
    CCharacter* const TARGET = &kTarget;
    // Kinds are written as plain numbers, so renumbering the enumeration shows up here. An empty
    // command has kind 8, the value named Unknown, because 0 is already Moving.
    const CExpected akCases[] = {
        {"empty", CCommandInfos(), 8, nullptr, nullptr, NO_POINT, nullptr},
        {"character", CCommandInfos(1, TARGET), 1, TARGET, nullptr, NO_POINT, nullptr},
        {"mecanism", CCommandInfos(2, MECANISM), 2, nullptr, MECANISM, NO_POINT, nullptr},
        {"point", CCommandInfos(0, POINT), 0, nullptr, nullptr, POINT, nullptr},
        {"fx character", CCommandInfos(4, EFFECT, TARGET), 4, TARGET, nullptr, NO_POINT, EFFECT},
        {"fx mecanism", CCommandInfos(4, EFFECT, MECANISM), 4, nullptr, MECANISM, NO_POINT, EFFECT},
        {"fx point", CCommandInfos(5, EFFECT, POINT), 5, nullptr, nullptr, POINT, EFFECT},
    };
    for (const CExpected& k : akCases)
    {
        EXPECT_EQ(k.m_kCommand.m_iKind, k.m_iKind) << k.m_szName;
        EXPECT_EQ(k.m_kCommand.m_kTarget.Get(), k.m_pTarget) << k.m_szName;
        EXPECT_EQ(k.m_kCommand.m_pMecanism, k.m_pMecanism) << k.m_szName;
        EXPECT_EQ(k.m_kCommand.m_kPoint.x, k.m_kPoint.x) << k.m_szName;
        EXPECT_EQ(k.m_kCommand.m_kPoint.y, k.m_kPoint.y) << k.m_szName;
        EXPECT_EQ(k.m_kCommand.m_kPoint.z, k.m_kPoint.z) << k.m_szName;
        EXPECT_EQ(k.m_kCommand.m_pFx, k.m_pFx) << k.m_szName;
        // A copy carries all five fields and compares equal.
        const CCommandInfos kCopy(k.m_kCommand);
        EXPECT_EQ(kCopy, k.m_kCommand) << k.m_szName;
        // Starts as an empty command, so the assignment has to overwrite each field that the row
        // fills.
        CCommandInfos kAssigned;
        kAssigned = k.m_kCommand;
        EXPECT_EQ(kAssigned, k.m_kCommand) << k.m_szName;
    }
    EXPECT_FALSE(CCommandInfos().HasPoint());
    // One coordinate equal to the marker is not enough to make a point absent: x is 666 here but y
    // is 0.
    EXPECT_TRUE(CCommandInfos(0, NiPoint3(666.0f, 0.0f, 0.0f)).HasPoint());
}

// Each change touches one field, and each coordinate counts separately, so a comparison that skips
// one fails at that index.
TEST(CommandInfos, CommandsDifferWhenAnyOfTheFiveFieldsDiffers)
{
    CCharacter kTarget;
    CCharacter* const TARGET = &kTarget;
    const CCommandInfos kBase(4, EFFECT, POINT);
    const std::vector<std::function<void(CCommandInfos&)>> vChanges = {
        [](CCommandInfos& k) { k.m_iKind = 5; },
        [TARGET](CCommandInfos& k) { k.m_kTarget = TARGET; },
        [](CCommandInfos& k) { k.m_pMecanism = MECANISM; },
        [](CCommandInfos& k) { k.m_kPoint.x = 1.5f; },
        [](CCommandInfos& k) { k.m_kPoint.y = 2.5f; },
        [](CCommandInfos& k) { k.m_kPoint.z = 3.5f; },
        [](CCommandInfos& k) { k.m_pFx = nullptr; },
    };
    for (size_t i = 0; i < vChanges.size(); ++i)
    {
        // A fresh copy for each change keeps differences from adding up and hiding a field that is
        // not compared.
        CCommandInfos kOther(kBase);
        vChanges[i](kOther);
        EXPECT_NE(kOther, kBase) << "change " << i;
    }
    EXPECT_EQ(CCommandInfos(0, POINT), CCommandInfos(0, NiPoint3(1.0f, 2.0f, 3.0f)));
}

TEST(CommandInfos, TheTargetOfACommandAndOfItsCopiesClearsWhenItIsReleased)
{
    CCharacter kReleased, kKept;
    const CCommandInfos kCommand(1, &kReleased);
    const CCommandInfos kCopy(kCommand);
    const CCommandInfos kOther(1, &kKept);
    // Called directly while both characters are still alive, so it is this call and not a
    // destructor that clears the references. It reaches even const commands and their copies, and
    // leaves those to other characters alone.
    Thalk::CharacterPtrBase::ReleaseCharacterRefs(&kReleased);
    EXPECT_EQ(kCommand.m_kTarget.Get(), nullptr);
    EXPECT_EQ(kCopy.m_kTarget.Get(), nullptr);
    EXPECT_EQ(kOther.m_kTarget.Get(), &kKept);
}

// The position in the array is the kind's number, so the order matters. Values on either side of
// the range, -1 and 9, also give Unknown instead of reading outside the table.
TEST(CommandInfos, KindsAreNamedAsTheGamesEnumeration)
{
    const char* const aszNames[] = {"Moving",    "Attacking", "Using",       "Taking", "UsingFX",
                                    "UsingItem", "Throwing",  "Teleporting", "Unknown"};
    for (int32_t i = 0; i < 9; ++i)
        EXPECT_STREQ(Thalk::GetCommandKindName(i), aszNames[i]);
    EXPECT_STREQ(Thalk::GetCommandKindName(-1), "Unknown");
    EXPECT_STREQ(Thalk::GetCommandKindName(9), "Unknown");
}
} // namespace
