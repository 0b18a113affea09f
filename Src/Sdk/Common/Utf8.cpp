#include "Sdk/Common/Utf8.h"

namespace Sdk
{
std::string CutUtf8(const std::string& strText, std::size_t uiMaxBytes)
{
    if (strText.size() <= uiMaxBytes)
        return strText;
    std::size_t uiEnd = uiMaxBytes;
    // Back to the start of the character the limit falls in.
    while (uiEnd > 0 && (static_cast<unsigned char>(strText[uiEnd]) & 0xC0) == 0x80)
        --uiEnd;
    return strText.substr(0, uiEnd);
}
} // namespace Sdk
