#include "Platform/Win32/Error.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace
{
using namespace Platform::Win32;

// One table: every code the stand-ins set reads as its own Win32 text, never
// as the C library's text of the errno value with the same number.
TEST(SystemMessages, CodesReadAsTheirWin32Texts)
{
    struct CCase
    {
        std::uint32_t uiCode;
        const char* szText;
    };
    const CCase aCases[] = {
        {ERROR_ACCESS_DENIED, "Access is denied."},
        {ERROR_FILE_NOT_FOUND, "The system cannot find the file specified."},
        {ERROR_NOT_ENOUGH_MEMORY, "Not enough memory resources are available to process this command."},
        {ERROR_INVALID_WINDOW_HANDLE, "Invalid window handle."},
        {ERROR_CLASS_ALREADY_EXISTS, "Class already exists."},
        {ERROR_CANTWRITE, "The configuration registry key could not be written."},
        {99999, ""},
    };
    for (const CCase& kCase : aCases)
        EXPECT_EQ(FormatSystemMessage(kCase.uiCode), kCase.szText) << kCase.uiCode;

    EXPECT_EQ(ErrorFromErrno(ENOENT), static_cast<std::uint32_t>(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(ErrorFromErrno(EACCES), static_cast<std::uint32_t>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(ErrorFromErrno(EDOM), static_cast<std::uint32_t>(ERROR_GEN_FAILURE));
}
} // namespace
