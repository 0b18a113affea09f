/*
 * Supplies the Win32 side of the system and error classes: process exit, message text and
 * collection of the last-error value.
 */
#include "Sdk/Common/Win32/Win32System.h"

#include "Platform/Win32/Error.h"
#include "Platform/Win32/System.h"

namespace Sdk
{
namespace Win32
{
void CSystem::Exit()
{
    Platform::Win32::ExitProcessNow(-1);
}

std::string CSystemError::GetText() const
{
    return Platform::Win32::FormatSystemMessage(static_cast<std::uint32_t>(GetCode()));
}

void CErrorStack::Check()
{
    const std::uint32_t uiCode = Platform::Win32::GetLastError();
    if (uiCode == 0)
        return;
    Push(std::make_unique<CSystemError>("System error", 0, static_cast<int>(uiCode)));
    // Reset last, so that the next Check does not record the same error again.
    Platform::Win32::SetLastError(0);
}
} // namespace Win32
} // namespace Sdk
