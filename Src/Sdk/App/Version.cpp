/*
 * Converts a four-number version between text and four stored 16-bit numbers. Parsing rewrites the
 * text as a parenthesised comma list, lets StringToList split it and stores the first four items
 * through Set; printing joins the numbers with dots.
 */
#include "Sdk/App/Version.h"

#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Format.h"
#include "Sdk/Utility/ConversionsSTL.h"

#include <vector>

namespace Sdk
{
void CVersion::Set(unsigned uiFirst, unsigned uiSecond, unsigned uiThird, unsigned uiFourth)
{
    // The casts keep the low 16 bits, so 65537 is stored as 1.
    m_ausNumbers[0] = static_cast<std::uint16_t>(uiFirst);
    m_ausNumbers[1] = static_cast<std::uint16_t>(uiSecond);
    m_ausNumbers[2] = static_cast<std::uint16_t>(uiThird);
    m_ausNumbers[3] = static_cast<std::uint16_t>(uiFourth);
}

void CVersion::FromString(const std::string& strText)
{
    // Zeroed first, so that the early return below cannot leave the previous numbers in place.
    Set(0, 0, 0, 0);
    std::string strList = strText;
    ReplaceChar(&strList, '.', ',');
    TrimLeft(&strList, "[");
    TrimLeft(&strList, "(");
    TrimRight(&strList, ")");
    TrimRight(&strList, "]");
    strList = "(" + strList + ")";

    std::vector<std::string> vstrItems;
    std::size_t uiPosition = 0;
    StringToList(strList, uiPosition, vstrItems);
    const std::size_t uiNbNumbers = vstrItems.size();
    SDK_ASSERT_TEXT(uiNbNumbers >= 4, "uiNbNumbers >=4", "Invalid version format");
    // The assertion only reports, so a short list must return before the items are indexed.
    if (uiNbNumbers < 4)
        return;
    // Items that are not numbers read as 0; only the low 16 bits are kept.
    Set(static_cast<unsigned>(ParseInt(vstrItems[0])), static_cast<unsigned>(ParseInt(vstrItems[1])),
        static_cast<unsigned>(ParseInt(vstrItems[2])), static_cast<unsigned>(ParseInt(vstrItems[3])));
}

std::string CVersion::ToString() const
{
    return Format("%d.%d.%d.%d", m_ausNumbers[0], m_ausNumbers[1], m_ausNumbers[2], m_ausNumbers[3]);
}
} // namespace Sdk
