#pragma once

#include <cstdint>
#include <string>

// The last-error value and the system's text for an error code.
namespace Platform
{
namespace Win32
{
// The calling thread's last-error value: 0 until a stand-in call that failed
// stores its error code (an errno value) there.
std::uint32_t GetLastError();
void SetLastError(std::uint32_t uiCode);

// The system's message for the code (the C library's error description);
// empty when the system has no message for it.
std::string FormatSystemMessage(std::uint32_t uiCode);
} // namespace Win32
} // namespace Platform
