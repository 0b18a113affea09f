/*
 * Checks the conversions from OEM and from UTF-8 text to the Windows code page against tables of
 * bytes, including characters without a counterpart.
 */
#include "Platform/Win32/CodePage.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace
{
TEST(CodePageTest, OemLettersBecomeTheirWindowsCodes)
{
    const struct
    {
        const char* szOem;
        const char* szAnsi;
    } cases[] = {
        {"Caf\x82.txt", "Caf\xE9.txt"},   // e acute
        {"\x85\x8A\x97", "\xE0\xE8\xF9"}, // a, e, u grave
        {"\x80\x87", "\xC7\xE7"},         // C cedilla
        {"\xC4\xB3", "??"},               // box drawing has no counterpart
        {"plain/ASCII\\name", "plain/ASCII\\name"},
        {"", ""},
    };
    for (const auto& c : cases)
    {
        char szBuffer[64] = {};
        ASSERT_TRUE(Platform::Win32::OemToCharA(c.szOem, szBuffer));
        EXPECT_EQ(std::string(szBuffer), c.szAnsi);

        // Source and destination are the same buffer here. That works because each OEM byte
        // becomes exactly one byte, so the length stays the same.
        std::string strInPlace = c.szOem;
        Platform::Win32::OemToCharA(strInPlace.c_str(), strInPlace.data());
        EXPECT_EQ(strInPlace, c.szAnsi);
    }
}

TEST(CodePageTest, Utf8NamesBecomeWindowsCodePageText)
{
    // A character without a counterpart gives one '?' however many bytes it has: E6 97 A5 becomes
    // a single mark. Invalid bytes and a sequence cut short give '?' too.
    const std::pair<std::string, std::string> aCases[] = {
        {"Caf\xC3\xA9.txt", "Caf\xE9.txt"},
        {"\xE2\x82\xAC 5", "\x80 5"},
        {"\xC5\x93uvre", "\x9Cuvre"},
        {"\xE6\x97\xA5", "?"},
        {"a\xFF"
         "b",
         "a?b"},
        {"cut\xC3", "cut?"},
        {"plain", "plain"},
        {"", ""},
    };
    for (const auto& kCase : aCases)
        EXPECT_EQ(Platform::Win32::Utf8ToCharA(kCase.first), kCase.second) << kCase.first;
}
} // namespace
