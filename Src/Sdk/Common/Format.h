#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>

// Text conversions and formatting shared by settings, data files, logs and
// messages, so that a number, a flag or a list always looks the same as text.
namespace Sdk
{
#if defined(__GNUC__)
#define SDK_PRINTF_FORMAT(fmt, first) __attribute__((format(printf, fmt, first)))
#else
#define SDK_PRINTF_FORMAT(fmt, first)
#endif

// printf-style formatting into a growing buffer: there is no length limit.
// FormatV does nothing when pOut is null.
void FormatV(std::string* pOut, const char* szFormat, va_list args);
std::string& Format(std::string& strOut, const char* szFormat, ...) SDK_PRINTF_FORMAT(2, 3);
std::string Format(const char* szFormat, ...) SDK_PRINTF_FORMAT(1, 2);

// Value to text; each replaces the contents of strOut. Integers are written in
// radix 10; an unsigned 32-bit value goes through the signed conversion, so
// values of 2^31 and more read as negative numbers. Floats and doubles carry up
// to 32 significant digits; bools are "1" and "0".
void ToString(std::string& strOut, char cValue);
void ToString(std::string& strOut, signed char cValue);
void ToString(std::string& strOut, short sValue);
void ToString(std::string& strOut, int iValue);
void ToString(std::string& strOut, long lValue);
void ToString(std::string& strOut, long long llValue);
void ToString(std::string& strOut, unsigned char ucValue);
void ToString(std::string& strOut, unsigned short usValue);
void ToString(std::string& strOut, unsigned int uiValue);
void ToString(std::string& strOut, unsigned long ulValue);
void ToString(std::string& strOut, unsigned long long ullValue);
void ToString(std::string& strOut, float fValue);
void ToString(std::string& strOut, double dValue);
void ToString(std::string& strOut, bool bValue);
void ToString(std::string& strOut, const char* szValue);
void ToString(std::string& strOut, const std::string& strValue);

std::string ToString(int iValue);
std::string ToString(unsigned int uiValue);
std::string ToString(long long llValue);
std::string ToString(long lValue);
std::string ToString(unsigned long long ullValue);
std::string ToString(unsigned long ulValue);
std::string ToString(bool bValue);
std::string ToString(float fValue);
std::string ToString(double dValue);
std::string ToString(const char* szValue);
std::string ToString(const std::string& strValue);

// Text to value, as the runtime's atoi/atof read it: a text that is not a
// number reads as 0 and no error is reported (so "true" reads as false).
int ParseInt(const std::string& strText);
unsigned int ParseUInt(const std::string& strText);
std::int16_t ParseIntString(const std::string& strText);
bool ParseBool(const std::string& strText);
float ParseFloat(const std::string& strText);
double ParseDouble(const std::string& strText);

void FromString(const std::string& strText, int& iValue);
void FromString(const std::string& strText, unsigned int& uiValue);
void FromString(const std::string& strText, std::int16_t& sValue);
void FromString(const std::string& strText, std::uint16_t& usValue);
void FromString(const std::string& strText, bool& bValue);
void FromString(const std::string& strText, float& fValue);
void FromString(const std::string& strText, double& dValue);
void FromString(const std::string& strText, std::string& strValue);

// String helpers. Positions not found are std::string::npos.
void ToUpperInPlace(std::string* pText);
void ToLowerInPlace(std::string* pText);
std::string ToUpperCopy(const std::string& strText);
std::string ToLowerCopy(const std::string& strText);
bool StrEqualNoCase(const std::string& strText, const char* szOther);
std::size_t FindNoCase(const std::string& strText, const std::string& strWord);
std::size_t FindChar(const std::string& strText, char cChar, std::size_t uiStart = 0);
std::size_t FindLastChar(const std::string& strText, char cChar);
bool StrContainsNoCase(const std::string& strText, const std::string& strWord);

std::string Left(const std::string& strText, std::size_t uiCount);
std::string Right(const std::string& strText, std::size_t uiCount);
// The start is clamped to the last character and the count to what is left.
std::string Mid(const std::string& strText, std::size_t uiStart, std::size_t uiCount);
bool StartsWith(const std::string& strText, const std::string& strPrefix);
bool EndsWith(const std::string& strText, const std::string& strSuffix);

void TrimLeft(std::string* pText, const char* szCharacters);
void TrimRight(std::string* pText, const char* szCharacters);
// Each answers how many characters or occurrences it changed.
int ReplaceChar(std::string* pText, char cFrom, char cTo);
int RemoveChar(std::string* pText, char cChar);
// A replacement is never searched again; an empty search text changes nothing.
int ReplaceAll(std::string* pText, const char* szFind, const char* szReplacement);
int ReplaceAll(std::string* pText, const std::string& strFind, const std::string& strReplacement);

// Text from a file, fit for a log line: control bytes (below 0x20, and 0x7F)
// become "\xNN", so no file can move the log's cursor, colour it or start a
// false line in it.
std::string EscapeControlBytes(const std::string& strText);
} // namespace Sdk
