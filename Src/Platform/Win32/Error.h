#pragma once

#include <cstdint>
#include <string>

// The last-error value, the Win32 error codes the stand-ins leave in it, and
// the system's text for each of them.
namespace Platform
{
namespace Win32
{
// The one table of error codes, with the platform's numbers. Every code a
// stand-in reports is here and has its text in FormatSystemMessage.
constexpr std::int32_t ERROR_SUCCESS = 0;
constexpr std::int32_t ERROR_FILE_NOT_FOUND = 2;
constexpr std::int32_t ERROR_PATH_NOT_FOUND = 3;
constexpr std::int32_t ERROR_TOO_MANY_OPEN_FILES = 4;
constexpr std::int32_t ERROR_ACCESS_DENIED = 5;
constexpr std::int32_t ERROR_INVALID_HANDLE = 6;
constexpr std::int32_t ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr std::int32_t ERROR_NO_MORE_FILES = 18;
constexpr std::int32_t ERROR_GEN_FAILURE = 31;
constexpr std::int32_t ERROR_INVALID_PARAMETER = 87;
constexpr std::int32_t ERROR_FILENAME_EXCED_RANGE = 206;
constexpr std::int32_t ERROR_MORE_DATA = 234;
constexpr std::int32_t ERROR_DIRECTORY = 267;
constexpr std::int32_t ERROR_BADDB = 1009;
constexpr std::int32_t ERROR_CANTWRITE = 1013;
constexpr std::int32_t ERROR_IO_DEVICE = 1117;
constexpr std::int32_t ERROR_INVALID_WINDOW_HANDLE = 1400;
constexpr std::int32_t ERROR_CANNOT_FIND_WND_CLASS = 1407;
constexpr std::int32_t ERROR_CLASS_ALREADY_EXISTS = 1410;
constexpr std::int32_t ERROR_CLASS_DOES_NOT_EXIST = 1411;
constexpr std::int32_t ERROR_CLASS_HAS_WINDOWS = 1412;
constexpr std::int32_t ERROR_CANT_RESOLVE_FILENAME = 1921;

// The calling thread's last-error value: 0 until a stand-in call that failed
// stores one of the codes above there.
std::uint32_t GetLastError();
void SetLastError(std::uint32_t uiCode);
// The code a failing system call's errno stands for (ERROR_GEN_FAILURE when
// none is nearer), as the stand-ins of file calls report it.
std::uint32_t ErrorFromErrno(int iErrno);

// The system's message for a code of the table; empty for any other code.
std::string FormatSystemMessage(std::uint32_t uiCode);
} // namespace Win32
} // namespace Platform
