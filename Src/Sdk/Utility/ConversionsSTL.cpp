#include "Sdk/Utility/ConversionsSTL.h"

#include "Sdk/Common/Output.h"

#include <cstdint>

namespace Sdk
{
namespace
{
constexpr const char* kConversionsSource = "Vantrel/Src/Sdk/Utility/ConversionsSTL";

// Positions of the pair reader are 32-bit: "not found" is the largest value
// and one past it wraps to 0, which lets a text without brackets read whole.
constexpr std::uint32_t kNotFound = 0xFFFFFFFFu;

std::uint32_t Find32(const std::string& strText, const char* szWhat, std::uint32_t uiFrom)
{
    const std::size_t uiFound = strText.find(szWhat ? szWhat : "", uiFrom);
    return uiFound == std::string::npos || uiFound >= kNotFound ? kNotFound : static_cast<std::uint32_t>(uiFound);
}

std::string Substring32(const std::string& strText, std::uint32_t uiStart, std::uint32_t uiLength)
{
    if (uiStart >= strText.size())
        return std::string();
    return strText.substr(uiStart, uiLength);
}
} // namespace

std::size_t FindListSeparator(const std::string& strText, std::size_t uiFrom, std::size_t uiTo)
{
    uiTo = std::min(uiTo, strText.size());
    for (std::size_t i = uiFrom; i < uiTo; ++i)
    {
        if (strText[i] == '(')
        {
            const std::size_t uiGroupEnd = strText.find(')', i);
            i = uiGroupEnd == std::string::npos ? uiTo : uiGroupEnd + 1;
            if (i >= uiTo)
                break;
        }
        if (strText[i] == ',')
            return i;
    }
    return std::string::npos;
}

void ListToString(const std::vector<std::string>& lList, std::string& strOut)
{
    strOut = "(";
    for (std::size_t i = 0; i < lList.size(); ++i)
    {
        if (i > 0)
            strOut += ",";
        strOut += lList[i];
    }
    strOut += ")";
}

void StringToPair(const std::string& strText, const char* szOpening, const char* szSeparator, const char* szClosing,
                  float& fFirst, float& fSecond)
{
    const std::uint32_t uiOpen = Find32(strText, szOpening, 0);
    const std::uint32_t uiSeparator = Find32(strText, szSeparator, uiOpen + 1);
    const std::uint32_t uiClose = Find32(strText, szClosing, uiSeparator + 1);
    fFirst = static_cast<float>(std::atof(Substring32(strText, uiOpen + 1, uiSeparator - uiOpen - 1).c_str()));
    fSecond = static_cast<float>(std::atof(Substring32(strText, uiSeparator + 1, uiClose - uiSeparator - 1).c_str()));
}

namespace ConversionsDetail
{
void ReportListSyntaxError()
{
    COutput* pOutput = COutput::GetInstance();
    if (!pOutput)
        return;
    pOutput->At(kConversionsSource, __LINE__);
    pOutput->SetLevel(OUTPUT_WARNING);
    pOutput->Write("Container conversion syntax error");
    pOutput->End();
}
} // namespace ConversionsDetail
} // namespace Sdk
