/*
 * Pins down how Sdk::CAny stores a value under a type tag and converts it on request. Values go in
 * by assignment or SetFromString, and the conversions then read them back through their text form,
 * so signs, digits and truncation follow from that text. Further tests cover ownership of stored
 * text, pairs and lists, and a tag forced to an unknown number. Capture objects collect log lines
 * and asserts, so that a bad conversion can be counted instead of ending the run.
 */
#include "Sdk/Utility/Any.h"

#include "Sdk/Common/AssertCapture.h"
#include "Sdk/Common/LogCapture.h"
#include "Sdk/Common/Output.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{
struct CConversionCase
{
    const char* m_szName;
    // A callback rather than a value, because the C++ type of the assigned expression picks the
    // tag: 42 gives TYPE_INT32, the same kind of number cast to short gives TYPE_INT16.
    std::function<void(Sdk::CAny&)> m_fnSet;
    std::int32_t m_iType;
    std::string m_strText;
    int m_iInt;
    unsigned int m_uiUInt;
    float m_fFloat;
    bool m_bBool;
};

// Every value converts to every target through its text form; the expected
// values follow the runtime's readers (atoi, atof) on the written text.
TEST(Any, ConversionTable)
{
    // The uint32 rows show that 32-bit unsigned values are written as signed: 4294967295 becomes
    // "-1", so ToInt gives -1, ToFloat gives -1.0, and only ToUInt wraps back to 4294967295.
    // uint64 keeps its unsigned text; its integer expectation calls atoi itself, since the number
    // exceeds int and the result depends on the C library. ToBool follows the integer reading, so
    // 0.5 is false and "true" is false, while 2.9 is true.
    const CConversionCase akCases[] = {
        {"default", [](Sdk::CAny&) {}, Sdk::CAny::TYPE_INT32, "0", 0, 0u, 0.0f, false},
        {"int 42", [](Sdk::CAny& a) { a = 42; }, Sdk::CAny::TYPE_INT32, "42", 42, 42u, 42.0f, true},
        {"int -7", [](Sdk::CAny& a) { a = -7; }, Sdk::CAny::TYPE_INT32, "-7", -7, 4294967289u, -7.0f, true},
        {"char -5", [](Sdk::CAny& a) { a = static_cast<char>(-5); }, Sdk::CAny::TYPE_INT8, "-5", -5, 4294967291u, -5.0f,
         true},
        {"short -300", [](Sdk::CAny& a) { a = static_cast<short>(-300); }, Sdk::CAny::TYPE_INT16, "-300", -300,
         4294966996u, -300.0f, true},
        {"int64 -12", [](Sdk::CAny& a) { a = static_cast<long long>(-12); }, Sdk::CAny::TYPE_INT64, "-12", -12,
         4294967284u, -12.0f, true},
        {"uint8 200", [](Sdk::CAny& a) { a = static_cast<unsigned char>(200); }, Sdk::CAny::TYPE_UINT8, "200", 200,
         200u, 200.0f, true},
        {"uint16 65535", [](Sdk::CAny& a) { a = static_cast<unsigned short>(65535); }, Sdk::CAny::TYPE_UINT16, "65535",
         65535, 65535u, 65535.0f, true},
        {"uint32 2^31", [](Sdk::CAny& a) { a = 2147483648u; }, Sdk::CAny::TYPE_UINT32, "-2147483648", -2147483647 - 1,
         2147483648u, -2147483648.0f, true},
        {"uint32 max", [](Sdk::CAny& a) { a = 4294967295u; }, Sdk::CAny::TYPE_UINT32, "-1", -1, 4294967295u, -1.0f,
         true},
        {"uint64 max", [](Sdk::CAny& a) { a = 18446744073709551615ull; }, Sdk::CAny::TYPE_UINT64,
         "18446744073709551615", std::atoi("18446744073709551615"),
         static_cast<unsigned int>(std::atoi("18446744073709551615")), 18446744073709551615.0f, true},
        {"float 0.5", [](Sdk::CAny& a) { a = 0.5f; }, Sdk::CAny::TYPE_FLOAT, "0.5", 0, 0u, 0.5f, false},
        {"float -0.5", [](Sdk::CAny& a) { a = -0.5f; }, Sdk::CAny::TYPE_FLOAT, "-0.5", 0, 0u, -0.5f, false},
        {"float 2.9", [](Sdk::CAny& a) { a = 2.9f; }, Sdk::CAny::TYPE_FLOAT, "2.900000095367431640625", 2, 2u, 2.9f,
         true},
        {"double 0.1", [](Sdk::CAny& a) { a = 0.1; }, Sdk::CAny::TYPE_DOUBLE, "0.10000000000000000555111512312578", 0,
         0u, 0.1f, false},
        {"bool true", [](Sdk::CAny& a) { a = true; }, Sdk::CAny::TYPE_BOOL, "1", 1, 1u, 1.0f, true},
        {"bool false", [](Sdk::CAny& a) { a = false; }, Sdk::CAny::TYPE_BOOL, "0", 0, 0u, 0.0f, false},
        {"text 3.75", [](Sdk::CAny& a) { a.SetFromString("3.75"); }, Sdk::CAny::TYPE_STRING, "3.75", 3, 3u, 3.75f,
         true},
        {"text 12", [](Sdk::CAny& a) { a.SetFromString(std::string("12")); }, Sdk::CAny::TYPE_STRING, "12", 12, 12u,
         12.0f, true},
        {"text -3", [](Sdk::CAny& a) { a.SetFromString("-3"); }, Sdk::CAny::TYPE_STRING, "-3", -3, 4294967293u, -3.0f,
         true},
        {"text true", [](Sdk::CAny& a) { a.SetFromString("true"); }, Sdk::CAny::TYPE_STRING, "true", 0, 0u, 0.0f,
         false},
        {"text yes", [](Sdk::CAny& a) { a.SetFromString("yes"); }, Sdk::CAny::TYPE_STRING, "yes", 0, 0u, 0.0f, false},
        {"text empty", [](Sdk::CAny& a) { a.SetFromString(""); }, Sdk::CAny::TYPE_STRING, "", 0, 0u, 0.0f, false},
    };
    for (const CConversionCase& kCase : akCases)
    {
        // A fresh object per row keeps the "default" row honest: its setter does nothing, so it
        // sees the state left by the constructor, an int32 of 0.
        Sdk::CAny kValue;
        kCase.m_fnSet(kValue);
        EXPECT_EQ(kValue.GetType(), kCase.m_iType) << kCase.m_szName;
        EXPECT_EQ(kValue.ToString(), kCase.m_strText) << kCase.m_szName;
        EXPECT_EQ(kValue.ToInt(), kCase.m_iInt) << kCase.m_szName;
        EXPECT_EQ(kValue.ToUInt(), kCase.m_uiUInt) << kCase.m_szName;
        // The float comparison is exact, so the text must carry enough digits to restore the same
        // value; 2.9f is therefore written as 2.900000095367431640625 and not as 2.9.
        EXPECT_EQ(kValue.ToFloat(), kCase.m_fFloat) << kCase.m_szName;
        EXPECT_EQ(kValue.ToBool(), kCase.m_bBool) << kCase.m_szName;
    }
}

// 3000000000 is above the int range and is written as 3000000000 - 4294967296 = -1294967296.
// Reading that text as unsigned adds 2^32 again, so the value survives being saved and loaded as
// text.
TEST(Any, UnsignedValueSurvivesItsNegativeText)
{
    Sdk::CAny kValue;
    kValue = 3000000000u;
    const std::string strText = kValue.ToString();
    EXPECT_EQ(strText, "-1294967296");
    Sdk::CAny kRead;
    kRead.SetFromString(strText);
    EXPECT_EQ(kRead.ToUInt(), 3000000000u);
}

TEST(Any, SixteenBitTargetTruncatesTheNumber)
{
    Sdk::CAny kValue;
    kValue.SetFromString("70000");
    // Only the low 16 bits remain: 70000 becomes 4464, and -1 below becomes 65535. Nothing is
    // clamped to the range.
    EXPECT_EQ(kValue.ToUShort(), 70000 - 65536);
    kValue = static_cast<unsigned short>(65535);
    EXPECT_EQ(kValue.ToUShort(), 65535);
    kValue = -1;
    EXPECT_EQ(kValue.ToUShort(), 65535);
}

TEST(Any, PairsReadFromText)
{
    Sdk::CAny kValue;
    kValue.SetFromString("(1.5,-2)");
    EXPECT_EQ(kValue.ToPair(), std::make_pair(1.5f, -2.0f));
    // A single number without parentheses fills both halves of the pair.
    kValue = 5;
    EXPECT_EQ(kValue.ToPair(), std::make_pair(5.0f, 5.0f));
}

TEST(Any, ListsReadFromTextAndNumbersGiveTheSyntaxWarning)
{
    ::Test::CCaptureLog kCapture;
    // Declared after the capture, so it is destroyed first and does not outlive the log it writes
    // to. The value never receives this object; the conversion finds the output by itself.
    Sdk::CAppOutput kOutput;
    kOutput.SetLog(&kCapture.m_log);

    Sdk::CAny kValue;
    kValue.SetFromString("(1,2,3)");
    EXPECT_EQ(kValue.ToStringList(), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(kCapture.Count(), 0u);

    kValue = 5;
    // The text "5" has no parentheses, so it is not a one-element list: the result is empty and
    // one warning is logged.
    EXPECT_TRUE(kValue.ToStringList().empty());
    ASSERT_EQ(kCapture.Count(), 1u);
    EXPECT_EQ(kCapture.Last().m_strText, "Warning : Container conversion syntax error\n");
}

TEST(Any, TextIsOwnedAndCopiedIndependently)
{
    Sdk::CAny kFirst;
    kFirst.SetFromString("alpha");
    // Replaces a text by another before copying, so the copies must show "beta" and neither the
    // first text nor the later "gamma".
    kFirst.SetFromString("beta");
    Sdk::CAny kCopy(kFirst);
    Sdk::CAny kAssigned;
    kAssigned = kFirst;
    kFirst.SetFromString("gamma");
    EXPECT_EQ(kCopy.ToString(), "beta");
    EXPECT_EQ(kAssigned.ToString(), "beta");
    EXPECT_EQ(kFirst.ToString(), "gamma");

    // Changing a copy from text to number must leave the other holders of the same text alone;
    // kAssigned is checked for "beta" afterwards.
    kCopy = 7;
    EXPECT_EQ(kCopy.GetType(), Sdk::CAny::TYPE_INT32);
    EXPECT_EQ(kCopy.ToString(), "7");

    // Self-assignment must keep the text. An assignment that released its old text before reading
    // the source would lose it here.
    kAssigned = *&kAssigned;
    EXPECT_EQ(kAssigned.ToString(), "beta");

    // A text is stored as text, unparsed, even when it reads as a number.
    kAssigned.SetFromString("12");
    EXPECT_EQ(kAssigned.GetType(), Sdk::CAny::TYPE_STRING);
    kAssigned.Reset();
    EXPECT_EQ(kAssigned.GetType(), Sdk::CAny::TYPE_INT32);
    EXPECT_EQ(kAssigned.ToInt(), 0);
}

// Forces a tag that no assignment can make, as memory corruption would.
void CorruptTag(Sdk::CAny& kValue, std::int32_t iTag)
{
    static_assert(sizeof(Sdk::CAny) == 16, "an 8-byte payload, then the 32-bit tag");
    // Writes just the tag at byte 8 and leaves the payload alone, which is why restoring the tag
    // later brings the number 1234 back.
    std::memcpy(reinterpret_cast<unsigned char*>(&kValue) + 8, &iTag, sizeof(iTag));
}

TEST(Any, UnknownTagReportsAndConvertsToZero)
{
    ::Test::CAssertCapture kAsserts;
    Sdk::CAny kBad;
    kBad = 1234;
    CorruptTag(kBad, 12);
    // Five conversions follow, with one "Invalid conversion" report for each. The fallback is a
    // zero of the target type, and for text that is "" rather than "0".
    EXPECT_EQ(kBad.ToInt(), 0);
    EXPECT_EQ(kBad.ToString(), "");
    EXPECT_FALSE(kBad.ToBool());
    EXPECT_EQ(kBad.ToPair(), std::make_pair(0.0f, 0.0f));
    EXPECT_TRUE(kBad.ToStringList().empty());
    EXPECT_EQ(kAsserts.CountMessage("Invalid conversion"), 5u);

    Sdk::CAny kTarget;
    kTarget.SetFromString("kept until the copy");
    // Copying an unknown tag does not spread it: the target drops its text, becomes an int32 of 0,
    // and one "Internal error" is reported. The copy constructor below behaves alike, bringing the
    // count to 2.
    kTarget = kBad;
    EXPECT_EQ(kAsserts.CountMessage("Internal error"), 1u);
    EXPECT_EQ(kTarget.GetType(), Sdk::CAny::TYPE_INT32);
    EXPECT_EQ(kTarget.ToInt(), 0);

    CorruptTag(kBad, -1);
    Sdk::CAny kCopy(kBad);
    EXPECT_EQ(kAsserts.CountMessage("Internal error"), 2u);
    EXPECT_EQ(kCopy.ToString(), "0");
    // With a valid tag again the source reads 1234, so neither the failed conversions nor the
    // copies altered its payload.
    CorruptTag(kBad, Sdk::CAny::TYPE_INT32);
    EXPECT_EQ(kBad.ToInt(), 1234);
}
} // namespace
