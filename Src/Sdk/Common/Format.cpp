/*
 * Provides text helpers: printf-style formatting, conversion between numbers and text, and
 * searching, cutting, trimming and replacing in strings. Both Format overloads go through FormatV,
 * which grows a buffer until the result fits. The ToString overloads pass narrow types on to wider
 * ones that do the printing, and the FromString overloads for numbers rely on the Parse functions.
 * Helpers that take a string pointer edit the string in place and do nothing when it is null.
 */
#include "Sdk/Common/Format.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace Sdk
{
namespace
{
// Must stay above 0, because FormatV grows the buffer by doubling.
constexpr std::size_t kFormatFirstBufferSize = 16;

template <typename TValue> std::string PrintNumber(const char* szFormat, TValue value)
{
    // The longest text printed here comes from "%.32g": a sign, 32 digits, a point and an exponent
    // such as e-308 make 39 characters. A longer format would be cut by snprintf.
    char szBuffer[72];
    std::snprintf(szBuffer, sizeof(szBuffer), szFormat, value);
    return szBuffer;
}
} // namespace

void FormatV(std::string* pOut, const char* szFormat, va_list args)
{
    if (!pOut)
        return;
    // The result is assigned only at the end, so an argument may be the
    // target's own text.
    if (!szFormat)
    {
        // A null format gives empty text, not the target's old content.
        pOut->clear();
        return;
    }

    // The buffer doubles until the text fits; a negative answer is an
    // encoding error or a text beyond what the runtime can count, and leaves
    // the result empty instead of growing for ever.
    std::string strBuffer(kFormatFirstBufferSize, '\0');
    for (;;)
    {
        // vsnprintf uses up the argument list it is given, so each pass needs a fresh copy of
        // args.
        va_list argsCopy;
        va_copy(argsCopy, args);
        const int iLength = std::vsnprintf(strBuffer.data(), strBuffer.size(), szFormat, argsCopy);
        va_end(argsCopy);
        if (iLength < 0)
        {
            pOut->clear();
            return;
        }
        // The returned length leaves out the terminating null, so it must be strictly below the
        // size: 15 characters fit the first 16 bytes, while 16 characters need the next pass with
        // 32.
        if (static_cast<std::size_t>(iLength) < strBuffer.size())
        {
            strBuffer.resize(static_cast<std::size_t>(iLength));
            break;
        }
        strBuffer.assign(strBuffer.size() * 2, '\0');
    }
    *pOut = std::move(strBuffer);
}

std::string& Format(std::string& strOut, const char* szFormat, ...)
{
    va_list args;
    va_start(args, szFormat);
    FormatV(&strOut, szFormat, args);
    va_end(args);
    return strOut;
}

std::string Format(const char* szFormat, ...)
{
    std::string strOut;
    va_list args;
    va_start(args, szFormat);
    FormatV(&strOut, szFormat, args);
    va_end(args);
    return strOut;
}

void ToString(std::string& strOut, char cValue)
{
    // Whether char is signed depends on the platform; going through signed char writes byte 0xFF
    // as -1 everywhere.
    ToString(strOut, static_cast<int>(static_cast<signed char>(cValue)));
}
void ToString(std::string& strOut, signed char cValue)
{
    ToString(strOut, static_cast<int>(cValue));
}
void ToString(std::string& strOut, short sValue)
{
    ToString(strOut, static_cast<int>(sValue));
}
void ToString(std::string& strOut, int iValue)
{
    strOut = PrintNumber("%d", iValue);
}
void ToString(std::string& strOut, long lValue)
{
    // long is 32 or 64 bits wide depending on the platform, and long long holds either.
    ToString(strOut, static_cast<long long>(lValue));
}
void ToString(std::string& strOut, long long llValue)
{
    strOut = PrintNumber("%lld", llValue);
}
void ToString(std::string& strOut, unsigned char ucValue)
{
    // The byte is written as a number: 'A' gives "65".
    ToString(strOut, static_cast<int>(ucValue));
}
void ToString(std::string& strOut, unsigned short usValue)
{
    ToString(strOut, static_cast<int>(usValue));
}
// 4294967295 is written as "-1", and ParseUInt turns that text back into 4294967295.
void ToString(std::string& strOut, unsigned int uiValue)
{
    // Written through the signed conversion, as every stored text expects.
    ToString(strOut, static_cast<int>(uiValue));
}
void ToString(std::string& strOut, unsigned long ulValue)
{
    ToString(strOut, static_cast<unsigned long long>(ulValue));
}
void ToString(std::string& strOut, unsigned long long ullValue)
{
    strOut = PrintNumber("%llu", ullValue);
}
void ToString(std::string& strOut, float fValue)
{
    ToString(strOut, static_cast<double>(fValue));
}
void ToString(std::string& strOut, double dValue)
{
    // 32 significant digits exceed the 17 that restore any double, so the text shows the stored
    // binary value: 0.1f gives 0.100000001490116119384765625.
    strOut = PrintNumber("%.32g", dValue);
}
void ToString(std::string& strOut, bool bValue)
{
    strOut = bValue ? "1" : "0";
}
void ToString(std::string& strOut, const char* szValue)
{
    strOut = szValue ? szValue : "";
}
void ToString(std::string& strOut, const std::string& strValue)
{
    strOut = strValue;
}

namespace
{
// Lets the value-returning forms share the two-argument overloads, picked by the type of value.
template <typename TValue> std::string ToStringCopy(TValue value)
{
    std::string strOut;
    ToString(strOut, value);
    return strOut;
}
} // namespace

std::string ToString(int iValue)
{
    return ToStringCopy(iValue);
}
std::string ToString(unsigned int uiValue)
{
    return ToStringCopy(uiValue);
}
std::string ToString(long long llValue)
{
    return ToStringCopy(llValue);
}
std::string ToString(long lValue)
{
    return ToStringCopy(lValue);
}
std::string ToString(unsigned long long ullValue)
{
    return ToStringCopy(ullValue);
}
std::string ToString(unsigned long ulValue)
{
    return ToStringCopy(ulValue);
}
std::string ToString(bool bValue)
{
    return ToStringCopy(bValue);
}
std::string ToString(float fValue)
{
    return ToStringCopy(fValue);
}
std::string ToString(double dValue)
{
    return ToStringCopy(dValue);
}
std::string ToString(const char* szValue)
{
    return ToStringCopy(szValue);
}
std::string ToString(const std::string& strValue)
{
    return strValue;
}

int ParseInt(const std::string& strText)
{
    // atoi skips leading white space and stops at the first character that is not a digit: "12abc"
    // gives 12, and "abc" or empty text gives 0.
    return std::atoi(strText.c_str());
}
unsigned int ParseUInt(const std::string& strText)
{
    return static_cast<unsigned int>(std::atoi(strText.c_str()));
}
std::int16_t ParseIntString(const std::string& strText)
{
    // Only the low 16 bits are kept, so "40000" comes back as -25536.
    return static_cast<std::int16_t>(std::atoi(strText.c_str()));
}
bool ParseBool(const std::string& strText)
{
    // Only a leading nonzero number counts as true: "1" and "-1" do, while the word "true" reads
    // as 0 and gives false.
    return std::atoi(strText.c_str()) != 0;
}
float ParseFloat(const std::string& strText)
{
    return static_cast<float>(std::atof(strText.c_str()));
}
double ParseDouble(const std::string& strText)
{
    return std::atof(strText.c_str());
}

void FromString(const std::string& strText, int& iValue)
{
    iValue = ParseInt(strText);
}
void FromString(const std::string& strText, unsigned int& uiValue)
{
    uiValue = ParseUInt(strText);
}
void FromString(const std::string& strText, std::int16_t& sValue)
{
    sValue = ParseIntString(strText);
}
void FromString(const std::string& strText, std::uint16_t& usValue)
{
    // The detour through a signed 16-bit value loses nothing: "40000" becomes -25536 and the cast
    // makes it 40000 again.
    usValue = static_cast<std::uint16_t>(ParseIntString(strText));
}
void FromString(const std::string& strText, bool& bValue)
{
    bValue = ParseBool(strText);
}
void FromString(const std::string& strText, float& fValue)
{
    fValue = ParseFloat(strText);
}
void FromString(const std::string& strText, double& dValue)
{
    dValue = ParseDouble(strText);
}
void FromString(const std::string& strText, std::string& strValue)
{
    strValue = strText;
}

void ToUpperInPlace(std::string* pText)
{
    if (!pText)
        return;
    // toupper accepts only unsigned char values and EOF, so a byte above 0x7F has to be cast
    // before the call where char is signed.
    for (char& c : *pText)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

void ToLowerInPlace(std::string* pText)
{
    if (!pText)
        return;
    for (char& c : *pText)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

std::string ToUpperCopy(const std::string& strText)
{
    std::string strCopy = strText;
    ToUpperInPlace(&strCopy);
    return strCopy;
}

std::string ToLowerCopy(const std::string& strText)
{
    std::string strCopy = strText;
    ToLowerInPlace(&strCopy);
    return strCopy;
}

bool StrEqualNoCase(const std::string& strText, const char* szOther)
{
    // A null szOther equals nothing, not even empty text.
    return szOther && strcasecmp(strText.c_str(), szOther) == 0;
}

std::size_t FindNoCase(const std::string& strText, const std::string& strWord)
{
    // Upper-casing works byte by byte and keeps the length, so the position found in the copy is
    // also valid in strText. An empty word is found at 0.
    return ToUpperCopy(strText).find(ToUpperCopy(strWord));
}

std::size_t FindChar(const std::string& strText, char cChar, std::size_t uiStart)
{
    if (uiStart >= strText.size())
        return std::string::npos;
    return strText.find(cChar, uiStart);
}

std::size_t FindLastChar(const std::string& strText, char cChar)
{
    return strText.rfind(cChar);
}

bool StrContainsNoCase(const std::string& strText, const std::string& strWord)
{
    return FindNoCase(strText, strWord) != std::string::npos;
}

std::string Left(const std::string& strText, std::size_t uiCount)
{
    return strText.substr(0, std::min(uiCount, strText.size()));
}

std::string Right(const std::string& strText, std::size_t uiCount)
{
    // Limiting the count first keeps the subtraction below from wrapping: Right("abc", 5) takes 3
    // characters from position 0.
    const std::size_t uiTake = std::min(uiCount, strText.size());
    return strText.substr(strText.size() - uiTake);
}

std::string Mid(const std::string& strText, std::size_t uiStart, std::size_t uiCount)
{
    // On empty text size() - 1 below would wrap to a huge position.
    if (strText.empty())
        return std::string();
    // A start past the end is pulled back to the last character, so Mid("abc", 9, 2) gives "c".
    const std::size_t uiFrom = std::min(uiStart, strText.size() - 1);
    return strText.substr(uiFrom, std::min(uiCount, strText.size() - uiFrom));
}

// An empty prefix matches every text, as an empty suffix does in EndsWith.
bool StartsWith(const std::string& strText, const std::string& strPrefix)
{
    return strText.size() >= strPrefix.size() && Left(strText, strPrefix.size()) == strPrefix;
}

bool EndsWith(const std::string& strText, const std::string& strSuffix)
{
    return strText.size() >= strSuffix.size() && Right(strText, strSuffix.size()) == strSuffix;
}

void TrimLeft(std::string* pText, const char* szCharacters)
{
    if (!pText || !szCharacters)
        return;
    // szCharacters is a set of characters, not a prefix. If the text holds nothing else, the
    // search answers npos and the whole text is erased.
    pText->erase(0, pText->find_first_not_of(szCharacters));
}

void TrimRight(std::string* pText, const char* szCharacters)
{
    if (!pText || !szCharacters)
        return;
    const std::size_t uiLast = pText->find_last_not_of(szCharacters);
    // For "ab))" trimmed of ")" uiLast is 1 and erasing starts at 2; npos means that no character
    // is to be kept.
    pText->erase(uiLast == std::string::npos ? 0 : uiLast + 1);
}

int ReplaceChar(std::string* pText, char cFrom, char cTo)
{
    if (!pText)
        return 0;
    int iCount = 0;
    for (char& c : *pText)
    {
        if (c == cFrom)
        {
            c = cTo;
            ++iCount;
        }
    }
    return iCount;
}

int RemoveChar(std::string* pText, char cChar)
{
    return ReplaceAll(pText, std::string(1, cChar), std::string());
}

int ReplaceAll(std::string* pText, const char* szFind, const char* szReplacement)
{
    if (!pText || !szFind)
        return 0;
    // Building std::string arguments selects the other overload, which does the work. A null
    // replacement counts as empty, so the matches are deleted.
    return ReplaceAll(pText, std::string(szFind), std::string(szReplacement ? szReplacement : ""));
}

int ReplaceAll(std::string* pText, const std::string& strFind, const std::string& strReplacement)
{
    // An empty search text would be found at every position and the loop would never end.
    if (!pText || strFind.empty())
        return 0;
    int iCount = 0;
    std::size_t uiPos = pText->find(strFind);
    while (uiPos != std::string::npos)
    {
        pText->replace(uiPos, strFind.size(), strReplacement);
        ++iCount;
        // The search resumes behind the inserted text, so replacements are not searched again: "a"
        // to "aa" in "aba" gives "aabaa" and a count of 2.
        uiPos = pText->find(strFind, uiPos + strReplacement.size());
    }
    return iCount;
}

std::string EscapeControlBytes(const std::string& strText)
{
    static const char HEX_DIGITS[] = "0123456789ABCDEF";
    std::string strOut;
    strOut.reserve(strText.size());
    for (const char c : strText)
    {
        // Where char is signed, bytes from 0x80 up would be negative and pass the test for values
        // below 0x20. As unsigned values they are copied unchanged, which keeps UTF-8 text intact.
        const auto uc = static_cast<unsigned char>(c);
        // A line feed becomes the four characters \x0A: the shift picks the high hex digit, the
        // mask the low one.
        if (uc < 0x20 || uc == 0x7F)
            strOut += {'\\', 'x', HEX_DIGITS[uc >> 4], HEX_DIGITS[uc & 0xF]};
        else
            strOut += c;
    }
    return strOut;
}
} // namespace Sdk
