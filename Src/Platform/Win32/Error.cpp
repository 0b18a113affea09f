#include "Platform/Win32/Error.h"

#include <cstring>

namespace Platform
{
namespace Win32
{
namespace
{
thread_local std::uint32_t t_uiLastError = 0;
} // namespace

std::uint32_t GetLastError()
{
    return t_uiLastError;
}

void SetLastError(std::uint32_t uiCode)
{
    t_uiLastError = uiCode;
}

std::string FormatSystemMessage(std::uint32_t uiCode)
{
    // strerrordesc_np answers null for a code it does not know, where
    // strerror would invent "Unknown error N".
    if (uiCode > 0x7FFFFFFFu)
        return std::string();
    const char* szText = strerrordesc_np(static_cast<int>(uiCode));
    return szText ? std::string(szText) : std::string();
}
} // namespace Win32
} // namespace Platform
