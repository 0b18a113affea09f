/*
 * Pins down how values become text and text becomes values, how the printf-style Format builds its
 * result, and what the small string helpers do at their edges. Functions that write into a
 * caller's string must replace its earlier content, so several tests start from a string that
 * already holds text. The readers follow the C runtime: they take the leading number and ignore
 * the rest.
 */
#include "Sdk/Common/Format.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <limits>

namespace
{
TEST(ToString, NumbersAndFlags)
{
    std::string strOut = "old";
    // All calls share strOut, so each check also shows that the text of the call before is gone.
    const auto text = [&](auto value)
    {
        Sdk::ToString(strOut, value);
        return strOut;
    };
    // The 8-bit types must print as numbers; treated as characters they would give a single byte.
    EXPECT_EQ(text(static_cast<std::int8_t>(-128)), "-128");
    EXPECT_EQ(text(static_cast<std::uint8_t>(255)), "255");
    EXPECT_EQ(text(static_cast<std::int16_t>(-32768)), "-32768");
    EXPECT_EQ(text(static_cast<std::uint16_t>(65535)), "65535");
    EXPECT_EQ(text(INT_MIN), "-2147483648");
    // As a signed 32-bit value, 2147483648 is 2147483648 - 4294967296 = -2147483648. The 64-bit
    // unsigned type below keeps its full range.
    EXPECT_EQ(text(2147483648u), "-2147483648"); // through the signed conversion
    EXPECT_EQ(text(0xFFFFFFFFu), "-1");
    EXPECT_EQ(text(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(text(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
    EXPECT_EQ(text(true), "1");
    EXPECT_EQ(text(false), "0");
    EXPECT_EQ(text(1.5f), "1.5");
    EXPECT_EQ(text(-2.0), "-2");
    // A double prints with up to 32 significant digits, which shows the binary value nearest to
    // 0.1. Trailing zeros are dropped, so -2.0 gives -2.
    EXPECT_EQ(text(0.1), "0.10000000000000000555111512312578");
    EXPECT_EQ(text("as is"), "as is");
    EXPECT_EQ(Sdk::ToString(42), "42");
    EXPECT_EQ(Sdk::ToString(true), "1");
    EXPECT_EQ(Sdk::ToString(0.25f), "0.25");
    EXPECT_EQ(Sdk::ToString(std::int64_t(-5)), "-5");
}

TEST(ToString, FloatsReadBackToTheSameValue)
{
    // Exact equality is intended: the text carries enough digits to name one float, including
    // values such as 1/3 that have no finite decimal form.
    for (float fValue : {0.1f, 1e-30f, 3.4e38f, -123.456f, 1.0f / 3.0f})
        EXPECT_EQ(Sdk::ParseFloat(Sdk::ToString(fValue)), fValue);
    for (double dValue : {0.1, 1e300, -4.9e-324, 2.0 / 3.0})
        EXPECT_EQ(Sdk::ParseDouble(Sdk::ToString(dValue)), dValue);
}

TEST(TextReaders, ReadAsTheRuntimeDoes)
{
    // Leading blanks are skipped and reading stops at the first character that does not fit: the x
    // in -7x, the point in 3.9. Text without a number gives 0.
    const std::pair<const char*, int> aInts[] = {{"12", 12}, {" -7x", -7}, {"abc", 0}, {"", 0}, {"3.9", 3}};
    for (const auto& testCase : aInts)
        EXPECT_EQ(Sdk::ParseInt(testCase.first), testCase.second) << testCase.first;
    EXPECT_EQ(Sdk::ParseUInt("-1"), 0xFFFFFFFFu);
    // The result has 16 bits, so 70000 wraps to 4464.
    EXPECT_EQ(Sdk::ParseIntString("70000"), static_cast<std::int16_t>(70000 - 65536));
    // A bool is read as a number and is true when that is not zero. The word true holds no number
    // and therefore reads as false.
    EXPECT_TRUE(Sdk::ParseBool("1"));
    EXPECT_TRUE(Sdk::ParseBool("-3"));
    EXPECT_FALSE(Sdk::ParseBool("true"));
    EXPECT_FALSE(Sdk::ParseBool("0"));
    EXPECT_FLOAT_EQ(Sdk::ParseFloat("3.75"), 3.75f);
    EXPECT_FLOAT_EQ(Sdk::ParseFloat("0.0f"), 0.0f);
    // Starts as true so that the false below can only come from the call.
    bool bValue = true;
    Sdk::FromString("no", bValue);
    EXPECT_FALSE(bValue);
}

TEST(FormatV, GrowsForLongTexts)
{
    // The brackets add two characters, so the results run from 2 up to 1048578 characters, and
    // none may be cut.
    for (std::size_t uiLength : {0u, 15u, 16u, 17u, 100u, 5000u, 1u << 20})
    {
        const std::string strArg(uiLength, 'x');
        const std::string strOut = Sdk::Format("[%s]", strArg.c_str());
        EXPECT_EQ(strOut, "[" + strArg + "]");
    }
    std::string strOut = "previous";
    // The 3/z written here is the argument of the next call, which must read it before it changes
    // the target.
    EXPECT_EQ(Sdk::Format(strOut, "%d/%s", 3, "z"), "3/z");
    // The target's own text as an argument.
    EXPECT_EQ(Sdk::Format(strOut, "[%s][%s]", strOut.c_str(), strOut.c_str()), "[3/z][3/z]");
}

TEST(FormatV, TextTheRuntimeCannotEncodeGivesEmpty)
{
    // In the "C" locale a wide character outside ASCII has no encoding.
    std::string strOut = "previous";
    // The conversion fails as a whole, and the earlier text must not survive. This rests on the
    // process still using the C locale.
    Sdk::Format(strOut, "%ls", L"\u00e9");
    EXPECT_EQ(strOut, "");
}

TEST(FormatV, ZeroArgumentFormStillInterpretsPercent)
{
    // Even without arguments the text is a format string, so a literal percent sign has to be
    // doubled.
    EXPECT_EQ(Sdk::Format("100%%"), "100%");
}

TEST(StringHelpers, CaseAndSearch)
{
    EXPECT_EQ(Sdk::ToUpperCopy("aBc1"), "ABC1");
    EXPECT_EQ(Sdk::ToLowerCopy("aBc1"), "abc1");
    Sdk::ToUpperInPlace(nullptr);
    EXPECT_TRUE(Sdk::StrEqualNoCase("abc", "ABC"));
    EXPECT_FALSE(Sdk::StrEqualNoCase("abc", "abd"));
    EXPECT_TRUE(Sdk::StrContainsNoCase("Hello World", "WORLD"));
    EXPECT_EQ(Sdk::FindNoCase("Hello World", "o w"), 4u);
    EXPECT_EQ(Sdk::FindNoCase("Hello", "z"), std::string::npos);
    // The search starts at index 2, after the first slash, and finds the one at 3. A start of 5 is
    // the length of the text, so nothing is left to search.
    EXPECT_EQ(Sdk::FindChar("a/b/c", '/', 2), 3u);
    EXPECT_EQ(Sdk::FindChar("a/b/c", '/', 5), std::string::npos);
    EXPECT_EQ(Sdk::FindLastChar("a/b/c", '/'), 3u);
    EXPECT_EQ(Sdk::FindLastChar("abc", '/'), std::string::npos);
}

// One text with its expected parts; the count applies to all three functions, the start only to
// Mid.
struct CPartCase
{
    const char* m_szText;
    std::size_t m_uiStart;
    std::size_t m_uiCount;
    const char* m_szLeft;
    const char* m_szRight;
    const char* m_szMid;
};

TEST(StringHelpers, LeftRightMidClamp)
{
    // A count beyond the end is cut to what is there. A start beyond the end moves back to the
    // last character: Mid of abc from 5 with count 2 gives c.
    const CPartCase aCases[] = {
        {"abc", 5, 2, "ab", "bc", "c"},        {"abc", 0, 10, "abc", "abc", "abc"}, {"", 3, 3, "", "", ""},
        {"abcdef", 2, 3, "abc", "def", "cde"}, {"abc", 1, 0, "", "", ""},
    };
    for (const CPartCase& c : aCases)
    {
        EXPECT_EQ(Sdk::Left(c.m_szText, c.m_uiCount), c.m_szLeft) << c.m_szText;
        EXPECT_EQ(Sdk::Right(c.m_szText, c.m_uiCount), c.m_szRight) << c.m_szText;
        EXPECT_EQ(Sdk::Mid(c.m_szText, c.m_uiStart, c.m_uiCount), c.m_szMid) << c.m_szText;
    }
    EXPECT_TRUE(Sdk::StartsWith("Config.xml", "Config"));
    EXPECT_FALSE(Sdk::StartsWith("Co", "Config"));
    EXPECT_TRUE(Sdk::EndsWith("Config.xml", ".xml"));
    EXPECT_FALSE(Sdk::EndsWith("xml", ".xml"));
}

TEST(StringHelpers, TrimReplaceRemove)
{
    std::string strText = "  \tvalue \n";
    // The second argument is a set of characters, not a prefix, and the line break at the other
    // end stays.
    Sdk::TrimLeft(&strText, " \t");
    EXPECT_EQ(strText, "value \n");
    Sdk::TrimRight(&strText, " \n");
    EXPECT_EQ(strText, "value");
    strText = "xxx";
    Sdk::TrimRight(&strText, "x");
    EXPECT_EQ(strText, "");
    Sdk::TrimLeft(nullptr, " ");

    strText = "aaa";
    // Inserted text is not searched again: three matches turn aaa into six letters. Searching it
    // again would never finish, as each replacement contains the pattern.
    EXPECT_EQ(Sdk::ReplaceAll(&strText, "a", "aa"), 3);
    EXPECT_EQ(strText, "aaaaaa");
    EXPECT_EQ(Sdk::ReplaceAll(&strText, std::string(), std::string("b")), 0);
    EXPECT_EQ(Sdk::ReplaceAll(nullptr, "a", "b"), 0);

    strText = "a/b/c";
    EXPECT_EQ(Sdk::ReplaceChar(&strText, '/', '\\'), 2);
    EXPECT_EQ(strText, "a\\b\\c");
    EXPECT_EQ(Sdk::RemoveChar(&strText, '\\'), 2);
    EXPECT_EQ(strText, "abc");
}
} // namespace
