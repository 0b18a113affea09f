#include "Sdk/Utility/ConversionsSTL.h"

#include "Sdk/Common/Output.h"

#include <cstdint>
#include <cstdlib>

namespace Sdk
{
namespace
{
// Positions of the pair reader are unsigned 32-bit; "not found" is the
// largest value, so that one past it wraps to position 0.
constexpr std::uint32_t PAIR_NOT_FOUND = 0xFFFFFFFFu;

std::uint32_t FindFrom(const std::string& strText, char cChar, std::uint32_t uiFrom)
{
    const std::size_t uiFound = strText.find(cChar, uiFrom);
    return uiFound == std::string::npos ? PAIR_NOT_FOUND : static_cast<std::uint32_t>(uiFound);
}

float ReadFloat(const std::string& strText, std::uint32_t uiStart, std::uint32_t uiLength)
{
    if (uiStart > strText.size())
    {
        return 0.0f;
    }
    return ParseFloat(strText.substr(uiStart, uiLength));
}
} // namespace

void ListToString(const std::vector<std::string>& vList, std::string& strOut)
{
    strOut = "(";
    for (std::size_t i = 0; i < vList.size(); ++i)
    {
        if (i > 0)
        {
            strOut += ",";
        }
        strOut += vList[i];
    }
    strOut += ")";
}

std::size_t FindListSeparator(const std::string& strText, std::size_t uiFrom, std::size_t uiTo)
{
    std::size_t i = uiFrom;
    while (i < uiTo)
    {
        if (strText[i] == '(')
        {
            const std::size_t uiGroupEnd = strText.find(')', i);
            i = uiGroupEnd == std::string::npos ? uiTo : uiGroupEnd + 1;
        }
        if (i < strText.size() && strText[i] == ',')
        {
            return i;
        }
        ++i;
    }
    return std::string::npos;
}

void StringToPair(const std::string& strText, char cOpening, char cSeparator, char cClosing, float& fFirst,
                  float& fSecond)
{
    const std::uint32_t uiOpen = FindFrom(strText, cOpening, 0);
    const std::uint32_t uiSeparator = FindFrom(strText, cSeparator, uiOpen + 1);
    const std::uint32_t uiClose = FindFrom(strText, cClosing, uiSeparator + 1);
    fFirst = ReadFloat(strText, uiOpen + 1, uiSeparator - uiOpen - 1);
    fSecond = ReadFloat(strText, uiSeparator + 1, uiClose - uiSeparator - 1);
}

namespace ConversionsDetail
{
void WarnSyntax()
{
    SDK_WARNING("Container conversion syntax error");
}
} // namespace ConversionsDetail
} // namespace Sdk
