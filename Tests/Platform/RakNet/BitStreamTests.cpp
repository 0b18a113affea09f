#include "Platform/RakNet/BitStream.h"
#include "Platform/RakNet/StringCompressor.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using RakNet::BitStream;

TEST(BitStream, IntegersAreLittleEndianOnAByteBoundaryAndFollowABitWithoutAlignment)
{
    BitStream stream;
    stream.Write(uint16_t(0x1234));
    stream.Write(true);
    stream.Write(uint32_t(0xA1B2C3D4));
    ASSERT_EQ(stream.GetNumberOfBitsUsed(), 16u + 1u + 32u);
    EXPECT_EQ(stream.GetData()[0], 0x34);
    EXPECT_EQ(stream.GetData()[1], 0x12);
    // The flag is the top bit of the third byte; the word's low byte follows it.
    EXPECT_EQ(stream.GetData()[2], 0x80 | (0xD4 >> 1));

    uint16_t usShort = 0;
    bool bFlag = false;
    uint32_t uiWord = 0;
    EXPECT_TRUE(stream.Read(usShort));
    EXPECT_TRUE(stream.Read(bFlag));
    EXPECT_TRUE(stream.Read(uiWord));
    EXPECT_EQ(usShort, 0x1234);
    EXPECT_TRUE(bFlag);
    EXPECT_EQ(uiWord, 0xA1B2C3D4u);
}

TEST(BitStream, ReadsPastTheEndFailAndConsumeNothing)
{
    const unsigned char abBytes[3] = {1, 2, 3};
    BitStream stream(abBytes, 3, false);
    uint32_t uiWord = 0;
    EXPECT_FALSE(stream.Read(uiWord));
    EXPECT_EQ(stream.GetReadOffset(), 0u);
    char acBlock[4];
    EXPECT_FALSE(stream.Read(acBlock, 4));
    uint16_t usShort = 0;
    EXPECT_TRUE(stream.Read(usShort));
    EXPECT_EQ(usShort, 0x0201);
    EXPECT_FALSE(stream.IgnoreBits(9));
}

TEST(StringCompressor, TextsSurviveAndLongOnesAreCutWithoutLosingTheFieldsThatFollow)
{
    const std::string strLong(300, 'x');
    for (const std::string& strText :
         {std::string(""), std::string("Hello, Skarvel 2132!"), strLong, std::string("\x01\x7f\xff\x80 all bytes")})
    {
        BitStream stream;
        stream.Write(true);
        RakNet::StringCompressor::Instance()->EncodeString(strText.c_str(), int(strText.size()) + 1, &stream);
        stream.Write(uint16_t(0xBEEF));

        bool bFlag = false;
        char szBuffer[256];
        uint16_t usAfter = 0;
        ASSERT_TRUE(stream.Read(bFlag));
        ASSERT_TRUE(RakNet::StringCompressor::Instance()->DecodeString(szBuffer, 256, &stream));
        ASSERT_TRUE(stream.Read(usAfter));
        EXPECT_EQ(std::string(szBuffer), strText.substr(0, 255));
        EXPECT_EQ(usAfter, 0xBEEF);
    }
}

TEST(StringCompressor, ABitCountBeyondTheStreamIsRefused)
{
    BitStream stream;
    stream.Write(uint32_t(100000));
    stream.Write(uint32_t(0));
    char szBuffer[16] = "unchanged";
    EXPECT_FALSE(RakNet::StringCompressor::Instance()->DecodeString(szBuffer, 16, &stream));
    EXPECT_STREQ(szBuffer, "");
}
} // namespace
