#include "Thalk/Game/Actors/Match/SyncChecksum.h"

#include <gtest/gtest.h>

namespace
{
using Thalk::CSyncChecksum;

// The reflected CRC-32 table from 0 and without the final inversion, as a
// plain CRC-32 library computes it with both inversions undone.
TEST(SyncChecksum, FoldsBytesWithTheReflectedTableFromZeroWithoutInversion)
{
    CSyncChecksum kChecksum;
    EXPECT_EQ(kChecksum.GetValue(), 0u);
    kChecksum.Add("123456789", 9);
    EXPECT_EQ(kChecksum.GetValue(), 0x2DFD2D88u);

    CSyncChecksum kList;
    kList.AddList({"ab", "c"});
    EXPECT_EQ(kList.GetValue(), 0x5DFA89F9u) << "the count's four bytes, little-endian, then the characters";

    CSyncChecksum kWords;
    kWords.AddUInt(0x04030201u);
    CSyncChecksum kBytes;
    kBytes.Add("\x01\x02\x03\x04", 4);
    EXPECT_EQ(kWords.GetValue(), kBytes.GetValue());
    CSyncChecksum kFloat;
    kFloat.AddFloat(1.0f);
    CSyncChecksum kFloatBits;
    kFloatBits.AddUInt(0x3F800000u);
    EXPECT_EQ(kFloat.GetValue(), kFloatBits.GetValue());
}
} // namespace
