/*
 * Turns names from two encodings into Windows code page bytes, by two paths that share no state.
 * OEM text goes byte by byte through a 128-entry table and keeps its length, so it can be
 * rewritten in place. UTF-8 text is first decoded into code points, then each is matched to a
 * single byte, so the result is never longer than the input. On both paths a character without a
 * counterpart turns into a question mark and the conversion carries on.
 */
#include "Platform/Win32/CodePage.h"

namespace Platform
{
namespace Win32
{
namespace
{
// Windows code page byte for each OEM byte from 0x80 on.
const unsigned char OEM_TO_ANSI[128] = {
    0xC7, 0xFC, 0xE9, 0xE2, 0xE4, 0xE0, 0xE5, 0xE7, 0xEA, 0xEB, 0xE8, 0xEF, 0xEE, 0xEC, 0xC4, 0xC5, 0xC9, 0xE6, 0xC6,
    0xF4, 0xF6, 0xF2, 0xFB, 0xF9, 0xFF, 0xD6, 0xDC, 0xF8, 0xA3, 0xD8, 0xD7, 0x83, 0xE1, 0xED, 0xF3, 0xFA, 0xF1, 0xD1,
    0xAA, 0xBA, 0xBF, 0xAE, 0xAC, 0xBD, 0xBC, 0xA1, 0xAB, 0xBB, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0xC1, 0xC2, 0xC0, 0xA9,
    0x3F, 0x3F, 0x3F, 0x3F, 0xA2, 0xA5, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0xE3, 0xC3, 0x3F, 0x3F, 0x3F, 0x3F,
    0x3F, 0x3F, 0x3F, 0xA4, 0xF0, 0xD0, 0xCA, 0xCB, 0xC8, 0x3F, 0xCD, 0xCE, 0xCF, 0x3F, 0x3F, 0x3F, 0x3F, 0xA6, 0xCC,
    0x3F, 0xD3, 0xDF, 0xD4, 0xD2, 0xF5, 0xD5, 0xB5, 0xFE, 0xDE, 0xDA, 0xDB, 0xD9, 0xFD, 0xDD, 0xAF, 0xB4, 0xAD, 0xB1,
    0x3F, 0xBE, 0xB6, 0xA7, 0xF7, 0xB8, 0xB0, 0xA8, 0xB7, 0xB9, 0xB3, 0xB2, 0x3F, 0xA0,
};

// The code points of the Windows code page's bytes 0x80 to 0x9F; 0 where the
// byte stands for nothing. The other bytes are their own code points.
const char32_t ANSI_0X80_TO_0X9F[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char CodePointToAnsi(char32_t uiCode)
{
    // Code points 0x80 to 0x9F are left out here, as the Windows code page puts other characters
    // on those bytes. U+0081, say, finds no entry in the search below and ends as "?".
    if (uiCode < 0x80 || (uiCode >= 0xA0 && uiCode <= 0xFF))
        return static_cast<char>(uiCode);
    // The index found is the byte's offset from 0x80: U+20AC is entry 0 and gives 0x80, U+0178 is
    // entry 31 and gives 0x9F.
    for (unsigned i = 0; i < 32; ++i)
    {
        if (ANSI_0X80_TO_0X9F[i] != 0 && ANSI_0X80_TO_0X9F[i] == uiCode)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

// The code point starting at uiAt, or false for bytes that are no UTF-8.
bool DecodeUtf8(const std::string& strText, std::size_t& uiAt, char32_t& uiCode)
{
    const auto ucLead = static_cast<unsigned char>(strText[uiAt]);
    const int iLength = ucLead < 0x80           ? 1
                        : (ucLead >> 5) == 0x6  ? 2
                        : (ucLead >> 4) == 0xE  ? 3
                        : (ucLead >> 3) == 0x1E ? 4
                                                : 0;
    // A stray continuation byte or a sequence cut off by the end of the text uses up one byte, so
    // the caller's loop always advances. A final E2 82 therefore yields two question marks.
    if (iLength == 0 || uiAt + static_cast<std::size_t>(iLength) > strText.size())
    {
        ++uiAt;
        return false;
    }
    // The mask keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. E2
    // 82 AC starts as 0x2, grows to 0x82 and ends as 0x20AC.
    uiCode = iLength == 1 ? ucLead : ucLead & (0x7F >> iLength);
    for (int i = 1; i < iLength; ++i)
    {
        const auto ucNext = static_cast<unsigned char>(strText[uiAt + static_cast<std::size_t>(i)]);
        if ((ucNext & 0xC0) != 0x80)
        {
            // Stops on the offending byte instead of skipping it, so it is decoded afresh: E2 41
            // 42 gives "?AB".
            uiAt += static_cast<std::size_t>(i);
            return false;
        }
        uiCode = (uiCode << 6) | (ucNext & 0x3F);
    }
    uiAt += static_cast<std::size_t>(iLength);
    return true;
}
} // namespace

std::string Utf8ToCharA(const std::string& strUtf8)
{
    std::string strOut;
    for (std::size_t uiAt = 0; uiAt < strUtf8.size();)
    {
        char32_t uiCode = 0;
        strOut += DecodeUtf8(strUtf8, uiAt, uiCode) ? CodePointToAnsi(uiCode) : '?';
    }
    return strOut;
}

bool OemToCharA(const char* szSource, char* szDestination)
{
    for (;; ++szSource, ++szDestination)
    {
        // The source byte is read before the destination is written, which is what lets both be
        // one buffer. The destination needs room for the text and its zero.
        const auto ucByte = static_cast<unsigned char>(*szSource);
        *szDestination = static_cast<char>(ucByte < 0x80 ? ucByte : OEM_TO_ANSI[ucByte - 0x80]);
        // Tested after the store, so the terminating zero has been copied too.
        if (ucByte == 0)
            return true;
    }
}
} // namespace Win32
} // namespace Platform
