/*
 * Checks the Blowfish cipher and the two codecs that wrap data with a recognisable header. The
 * cipher is first compared with known vectors, and the wrapped format is then checked against it:
 * header bytes, stored length, padding and refusal of bad input. The scramble codec is held to
 * fixed output bytes and to round trips of chosen sizes. CCodecList ties them together by picking
 * a codec from the first bytes of the data. Keys come from a caller's record or from a built-in
 * setting shared by codecs created without one.
 */
#include "Sdk/Utility/Codec.h"
#include "Sdk/Utility/Blowfish.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
// Reads two digits per byte, so "4EF9" gives 0x4E, 0xF9. An odd last digit is dropped by the loop
// condition, and std::stoul throws when a pair does not start with a hex digit.
std::vector<uint8_t> FromHex(const std::string& strHex)
{
    std::vector<uint8_t> v;
    for (size_t i = 0; i + 1 < strHex.size(); i += 2)
        v.push_back(uint8_t(std::stoul(strHex.substr(i, 2), nullptr, 16)));
    return v;
}

// Writes upper-case digits because results are compared as strings with upper-case constants. The
// buffer holds two digits and the terminating null.
std::string ToHex(const uint8_t* p, size_t n)
{
    std::string s;
    char buf[3];
    for (size_t i = 0; i < n; ++i)
    {
        std::snprintf(buf, sizeof buf, "%02X", p[i]);
        s += buf;
    }
    return s;
}

std::vector<uint8_t> Bytes(const std::string& s)
{
    return std::vector<uint8_t>(s.begin(), s.end());
}

// Published test vectors of the reference implementation (key, plain, cipher).
struct SBlowfishVector
{
    // Plain and cipher are one 8-byte block each, in upper-case hex. The key length varies by row:
    // 8 bytes in most, 24 in the last.
    const char* m_szKey;
    const char* m_szPlain;
    const char* m_szCipher;
};

const SBlowfishVector BLOWFISH_VECTORS[] = {
    {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
    {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
    {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
    {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
    {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
    {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
    {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
    {"F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677", "FEDCBA9876543210", "05044B62FA52D080"},
};

// Computed once from the codec's description with an independent model.
const char* const SCRAMBLE_KNOWN_OUTPUT = "9E37C5A17A32FFC4442F05891543912491DFF808C20C00E77E675A8A932D62BF7E2721";
} // namespace

TEST(Blowfish, MatchesTheReferenceVectorsBothWays)
{
    for (const SBlowfishVector& vec : BLOWFISH_VECTORS)
    {
        SCOPED_TRACE(vec.m_szKey);
        const std::vector<uint8_t> vKey = FromHex(vec.m_szKey);
        Sdk::CBlowfish cipher;
        ASSERT_TRUE(cipher.Init(vKey.data(), vKey.size()));
        std::vector<uint8_t> vBlock = FromHex(vec.m_szPlain);
        // Encrypt and Decrypt work in place, so the same buffer goes from plain to cipher and
        // back, and the second comparison proves the inverse.
        ASSERT_TRUE(cipher.Encrypt(vBlock.data(), vBlock.size()));
        EXPECT_EQ(vec.m_szCipher, ToHex(vBlock.data(), vBlock.size()));
        ASSERT_TRUE(cipher.Decrypt(vBlock.data(), vBlock.size()));
        EXPECT_EQ(vec.m_szPlain, ToHex(vBlock.data(), vBlock.size()));
    }
}

// Init needs at least one key byte, and Encrypt needs a key and a non-zero multiple of 8 bytes.
// The last check looks at the first byte to see that refused calls did not touch the buffer.
TEST(Blowfish, RefusesEmptyKeysAndPartialBlocks)
{
    Sdk::CBlowfish cipher;
    const uint8_t aKey[1] = {0};
    EXPECT_FALSE(cipher.Init(aKey, 0));
    uint8_t aBlock[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_FALSE(cipher.Encrypt(aBlock, 8)); // unkeyed
    ASSERT_TRUE(cipher.Init(aKey, 1));
    EXPECT_FALSE(cipher.Encrypt(aBlock, 7));
    EXPECT_FALSE(cipher.Encrypt(aBlock, 0));
    EXPECT_EQ(1, aBlock[0]);
}

// Blowfish takes at most 448 bits, which is 56 bytes. A longer key is accepted and its tail
// ignored, so the 70-byte key and its first 56 bytes must encrypt alike.
TEST(Blowfish, KeysBeyond56BytesAreCut)
{
    std::vector<uint8_t> vLong(70);
    for (size_t i = 0; i < vLong.size(); ++i)
        vLong[i] = uint8_t(i * 7 + 1);
    Sdk::CBlowfish longCipher;
    Sdk::CBlowfish cutCipher;
    ASSERT_TRUE(longCipher.Init(vLong.data(), vLong.size()));
    ASSERT_TRUE(cutCipher.Init(vLong.data(), 56));
    uint8_t a[8] = {9, 8, 7, 6, 5, 4, 3, 2};
    uint8_t b[8] = {9, 8, 7, 6, 5, 4, 3, 2};
    longCipher.Encrypt(a, 8);
    cutCipher.Encrypt(b, 8);
    EXPECT_EQ(ToHex(a, 8), ToHex(b, 8));
}

TEST(CodecBlowfish, WrapsWithMagicLengthAndZeroPadding)
{
    const std::vector<uint8_t> vKey = FromHex("0000000000000000");
    const Sdk::CBlowfishKey key = {vKey.data(), uint32_t(vKey.size())};
    const Sdk::CCodecBlowfish codec(&key);

    std::vector<uint8_t> vOut;
    ASSERT_TRUE(codec.Encode(std::string(), vOut));
    // The header is four magic bytes and then the plain length as a little-endian 32-bit number.
    // Empty input yields the header alone, with no cipher block.
    EXPECT_EQ("32AE000000000000", ToHex(vOut.data(), vOut.size()));
    // Starts with one byte so that the check below shows that decoding an empty text clears the
    // output.
    std::vector<uint8_t> vBack{1};
    ASSERT_TRUE(codec.Decode(vOut.data(), vOut.size(), vBack));
    EXPECT_TRUE(vBack.empty());

    // 8 zero bytes under the zero key give the first reference vector.
    ASSERT_TRUE(codec.Encode(std::string(8, '\0'), vOut));
    EXPECT_EQ("32AE0000080000004EF997456198DD78", ToHex(vOut.data(), vOut.size()));

    // 13 bytes: padded to 16, the three padding bytes zero before encryption.
    const std::string strThirteen = "thirteen byte";
    ASSERT_TRUE(codec.Encode(strThirteen, vOut));
    ASSERT_EQ(8u + 16u, vOut.size());
    // The header stores 13 (0D), not the padded 16; Decode needs the true length to cut the
    // padding off again.
    EXPECT_EQ("32AE00000D000000", ToHex(vOut.data(), 8));
    Sdk::CBlowfish cipher;
    cipher.Init(vKey.data(), vKey.size());
    // Decrypts the payload with the bare cipher, past the 8 header bytes, because Decode would
    // hide the padding.
    std::vector<uint8_t> vRaw(vOut.begin() + 8, vOut.end());
    cipher.Decrypt(vRaw.data(), vRaw.size());
    EXPECT_EQ(strThirteen + std::string(3, '\0'), std::string(vRaw.begin(), vRaw.end()));
    ASSERT_TRUE(codec.Decode(vOut.data(), vOut.size(), vBack));
    EXPECT_EQ(strThirteen, std::string(vBack.begin(), vBack.end()));

    // A length that is already a multiple of 8 gets no extra block: 16 bytes stay 16.
    ASSERT_TRUE(codec.Encode(std::string(16, 'x'), vOut));
    EXPECT_EQ(8u + 16u, vOut.size());
}

// Equal plain blocks give equal cipher blocks because no block depends on its neighbours. After
// the 8-byte header the three blocks start at 8, 16 and 24; the first and third hold the same
// text. Chaining the blocks would change the stored format.
TEST(CodecBlowfish, EncryptsEachBlockOnItsOwn)
{
    const Sdk::CCodecBlowfish codec;
    const std::string strBlock = "ABCDEFGH";
    std::vector<uint8_t> vOut;
    ASSERT_TRUE(codec.Encode(strBlock + "12345678" + strBlock, vOut));
    ASSERT_EQ(8u + 24u, vOut.size());
    EXPECT_EQ(ToHex(&vOut[8], 8), ToHex(&vOut[24], 8));
    EXPECT_NE(ToHex(&vOut[8], 8), ToHex(&vOut[16], 8));
}

// Recognition needs the four magic bytes and no more, although the full header is 8 bytes long. A
// positive answer therefore does not promise that Decode will succeed.
TEST(CodecBlowfish, RecognisesItsHeaderOnly)
{
    const Sdk::CCodecBlowfish codec;
    const uint8_t aMine[] = {0x32, 0xAE, 0x00, 0x00};
    const uint8_t aOther[] = {0x32, 0xAE, 0x00, 0x01};
    EXPECT_TRUE(codec.IsMine(aMine, sizeof aMine));
    EXPECT_FALSE(codec.IsMine(aOther, sizeof aOther));
    EXPECT_FALSE(codec.IsMine(aMine, 3));
    EXPECT_FALSE(codec.IsMine(nullptr, 8));
    EXPECT_EQ(8u, codec.GetHeaderSize());
}

TEST(CodecBlowfish, RefusesDataShorterThanItsHeaderClaims)
{
    const Sdk::CCodecBlowfish codec;
    std::vector<uint8_t> vWrapped;
    ASSERT_TRUE(codec.Encode(std::string(20, 'a'), vWrapped));
    std::vector<uint8_t> vOut{7};
    // 20 bytes are padded to 24, so the wrapped size is 32. With 31 bytes the last block is
    // incomplete and the data is refused.
    EXPECT_FALSE(codec.Decode(vWrapped.data(), vWrapped.size() - 1, vOut));
    EXPECT_FALSE(codec.Decode(vWrapped.data(), 7, vOut));
    // A length word near 4 GB must not wrap the padded length around.
    std::vector<uint8_t> vHuge = FromHex("32AE0000FFFFFFFF0000000000000000");
    // Rounding FFFFFFFF up to a multiple of 8 in 32 bits would give 0, and a length of 0 would
    // seem to fit the 8 bytes present.
    EXPECT_FALSE(codec.Decode(vHuge.data(), vHuge.size(), vOut));
    EXPECT_FALSE(codec.Decode(nullptr, 0, vOut));
    // The earlier content is still there, so a refused Decode leaves the caller's buffer as it
    // was.
    EXPECT_EQ(std::vector<uint8_t>{7}, vOut);
}

// A record that is given but empty is an error. The codec does not fall back to the built-in key,
// which would encrypt with a key the caller did not ask for.
TEST(CodecBlowfish, AnEmptyKeyRecordIsRefused)
{
    const Sdk::CBlowfishKey empty = {nullptr, 0};
    const Sdk::CCodecBlowfish codec(&empty);
    std::vector<uint8_t> vOut;
    EXPECT_FALSE(codec.Encode(std::string("abc"), vOut));
    EXPECT_TRUE(vOut.empty());
}

TEST(CodecBlowfish, BuiltInKeyIsASettingWithADefault)
{
    const std::string strPlain = "<Game><Speed>1</Speed></Game>";
    std::vector<uint8_t> vDefault;
    ASSERT_TRUE(Sdk::CCodecBlowfish().Encode(strPlain, vDefault));

    // The setting takes 32 hex digits, that is 16 bytes, in either case. The first text is too
    // short; the second has the right length but starts with two characters that are no hex
    // digits.
    EXPECT_FALSE(Sdk::CBlowfishKey::SetBuiltIn("00112233"));
    EXPECT_FALSE(Sdk::CBlowfishKey::SetBuiltIn("zz112233445566778899AABBCCDDEEFF"));
    ASSERT_TRUE(Sdk::CBlowfishKey::SetBuiltIn("00112233445566778899aabbccddeeff"));
    std::vector<uint8_t> vOther;
    ASSERT_TRUE(Sdk::CCodecBlowfish().Encode(strPlain, vOther));
    EXPECT_NE(vDefault, vOther);
    std::vector<uint8_t> vBack;
    ASSERT_TRUE(Sdk::CCodecBlowfish().Decode(vOther.data(), vOther.size(), vBack));
    EXPECT_EQ(Bytes(strPlain), vBack);

    // The built-in key is shared state, so it must be put back for codecs created later in the
    // same run. Encoding once more proves that the default returned.
    Sdk::CBlowfishKey::ResetBuiltIn();
    std::vector<uint8_t> vAgain;
    ASSERT_TRUE(Sdk::CCodecBlowfish().Encode(strPlain, vAgain));
    EXPECT_EQ(vDefault, vAgain);
}

TEST(CodecScramble, KnownBytesOfTheBuiltInRecord)
{
    // Fixed output for a fixed input: files written by earlier builds must stay
    // readable, so the key record, the start state and the checksum are frozen.
    const Sdk::CCodecScramble codec;
    std::vector<uint8_t> vOut;
    ASSERT_TRUE(codec.Encode(std::string("<Game><Speed>12</Speed></Game>!"), vOut));
    // 31 plain bytes give 35 output bytes, 4 of them header. The length is odd, so the final "!"
    // appears unchanged as 21 at the end.
    EXPECT_EQ(SCRAMBLE_KNOWN_OUTPUT, ToHex(vOut.data(), vOut.size()));
}

TEST(CodecScramble, RoundTripsEverySizeAroundTheBlock)
{
    const Sdk::CCodecScramble codec;
    // The sizes lie on both sides of 22 and just past 44, where code that works block by block is
    // most likely to slip; 0 and 1 cover the smallest inputs.
    for (size_t uiSize : {0u, 1u, 21u, 22u, 23u, 45u})
    {
        SCOPED_TRACE(uiSize);
        std::string strPlain;
        for (size_t i = 0; i < uiSize; ++i)
            strPlain += char('a' + i % 26);
        std::vector<uint8_t> vWrapped;
        ASSERT_TRUE(codec.Encode(strPlain, vWrapped));
        ASSERT_EQ(uiSize + 4, vWrapped.size());
        EXPECT_TRUE(codec.IsMine(vWrapped.data(), vWrapped.size()));
        // The test for an odd size also keeps back() away from the empty string of the first
        // round.
        if (uiSize % 2 == 1)
        {
            EXPECT_EQ(uint8_t(strPlain.back()), vWrapped.back()) << "an odd last byte stays as it is";
        }
        std::vector<uint8_t> vBack;
        ASSERT_TRUE(codec.Decode(vWrapped.data(), vWrapped.size(), vBack));
        EXPECT_EQ(Bytes(strPlain), vBack);

        std::vector<uint8_t> vRawForm;
        // The pointer-and-length form of Encode must produce the same bytes as the string form.
        ASSERT_TRUE(codec.Encode(strPlain.data(), strPlain.size(), vRawForm));
        EXPECT_EQ(vWrapped, vRawForm);
    }
}

// Decode returns true and copies input that lacks the header, so plain files can go through the
// same call. The Blowfish codec differs: it refuses data it cannot unwrap.
TEST(CodecScramble, DataWithoutItsHeaderComesBackUnchanged)
{
    const Sdk::CCodecScramble codec;
    const std::string strPlain = "<Game/>";
    std::vector<uint8_t> vOut;
    ASSERT_TRUE(codec.Decode(strPlain, vOut));
    EXPECT_EQ(Bytes(strPlain), vOut);
    // GetHeaderSize is 32 although wrapping adds only 4 bytes, so it cannot be used to work out
    // the size of the output.
    EXPECT_EQ(32u, codec.GetHeaderSize());
    EXPECT_FALSE(codec.IsMine("ab", 2));
}

TEST(CodecList, DetectsByFirstWordInListOrder)
{
    const Sdk::CCodecList list;
    std::vector<uint8_t> vScrambled;
    std::vector<uint8_t> vBlowfish;
    ASSERT_TRUE(list.Get(0)->Encode(std::string("abc"), vScrambled));
    ASSERT_TRUE(list.Get(1)->Encode(std::string("abc"), vBlowfish));
    // Detect returns the index that Get takes: 0 for the scramble codec, 1 for Blowfish. Text with
    // neither header gives CODEC_NONE, and Get returns null for an index on either side of the
    // range.
    EXPECT_EQ(0, list.Detect(vScrambled.data(), vScrambled.size()));
    EXPECT_EQ(1, list.Detect(vBlowfish.data(), vBlowfish.size()));
    EXPECT_EQ(Sdk::CCodecChoice::CODEC_NONE, list.Detect("<?xml", 5));
    EXPECT_EQ(nullptr, list.Get(2));
    EXPECT_EQ(nullptr, list.Get(-1));
}

// The key travels from the choice through its key set to the codec at index 1. Matching the first
// reference row, after skipping the 8 header bytes, shows that this key was used and not the
// built-in one.
TEST(CodecList, UsesTheKeysOfTheChoice)
{
    const std::vector<uint8_t> vKey = FromHex("0000000000000000");
    const Sdk::CBlowfishKey key = {vKey.data(), uint32_t(vKey.size())};
    const Sdk::CCodecKeys keys = {nullptr, &key};
    const Sdk::CCodecChoice choice = {Sdk::CCodecChoice::CODEC_BLOWFISH, &keys};
    const Sdk::CCodecList list(&choice);
    std::vector<uint8_t> vOut;
    ASSERT_TRUE(list.Get(1)->Encode(std::string(8, '\0'), vOut));
    EXPECT_EQ("4EF997456198DD78", ToHex(vOut.data() + 8, 8));
}
