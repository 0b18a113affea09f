/*
 * Keeps one last-error value per thread and translates error numbers through two constant tables.
 * A failing file call's errno goes through ErrorFromErrno to a Win32 code, which the caller itself
 * has to store with SetLastError, and FormatSystemMessage turns such a code into text. ENOENT, for
 * example, becomes 3, whose text is "The system cannot find the path specified."
 */
#include "Platform/Win32/Error.h"

#include <cerrno>

namespace Platform
{
namespace Win32
{
namespace
{
// Thread-local, so a failure on one thread cannot overwrite the code another is about to read, and
// no lock is needed. Reading the value does not reset it.
thread_local std::uint32_t t_uiLastError = 0;

struct CErrorText
{
    std::int32_t m_iCode;
    const char* m_szText;
};

// Searched from the top by code, so the order of rows is free as long as each code appears once. A
// code added to the header needs a row here too, or its message comes out empty.
const CErrorText ERROR_TEXTS[] = {
    {ERROR_SUCCESS, "The operation completed successfully."},
    {ERROR_FILE_NOT_FOUND, "The system cannot find the file specified."},
    {ERROR_PATH_NOT_FOUND, "The system cannot find the path specified."},
    {ERROR_TOO_MANY_OPEN_FILES, "The system cannot open the file."},
    {ERROR_ACCESS_DENIED, "Access is denied."},
    {ERROR_INVALID_HANDLE, "The handle is invalid."},
    {ERROR_NOT_ENOUGH_MEMORY, "Not enough memory resources are available to process this command."},
    {ERROR_NO_MORE_FILES, "There are no more files."},
    {ERROR_GEN_FAILURE, "A device attached to the system is not functioning."},
    {ERROR_INVALID_PARAMETER, "The parameter is incorrect."},
    {ERROR_FILENAME_EXCED_RANGE, "The filename or extension is too long."},
    {ERROR_MORE_DATA, "More data is available."},
    {ERROR_DIRECTORY, "The directory name is invalid."},
    {ERROR_BADDB, "The configuration registry database is corrupt."},
    {ERROR_CANTWRITE, "The configuration registry key could not be written."},
    {ERROR_IO_DEVICE, "The request could not be performed because of an I/O device error."},
    {ERROR_INVALID_WINDOW_HANDLE, "Invalid window handle."},
    {ERROR_CANNOT_FIND_WND_CLASS, "Cannot find window class."},
    {ERROR_CLASS_ALREADY_EXISTS, "Class already exists."},
    {ERROR_CLASS_DOES_NOT_EXIST, "Class does not exist."},
    {ERROR_CLASS_HAS_WINDOWS, "Class still has open windows."},
    {ERROR_CANT_RESOLVE_FILENAME, "The name of the file cannot be resolved by the system."},
};

struct CErrnoCode
{
    int m_iErrno;
    std::int32_t m_iCode;
};

// Several errno values may share one code, as EACCES and EPERM do, so the way back from a code to
// an errno is not unique. ENOENT gives the path code, not ERROR_FILE_NOT_FOUND.
const CErrnoCode ERRNO_CODES[] = {
    {ENOENT, ERROR_PATH_NOT_FOUND},       {ENOTDIR, ERROR_DIRECTORY},
    {EACCES, ERROR_ACCESS_DENIED},        {EPERM, ERROR_ACCESS_DENIED},
    {ENOMEM, ERROR_NOT_ENOUGH_MEMORY},    {EMFILE, ERROR_TOO_MANY_OPEN_FILES},
    {ENFILE, ERROR_TOO_MANY_OPEN_FILES},  {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE},
    {ELOOP, ERROR_CANT_RESOLVE_FILENAME}, {EIO, ERROR_IO_DEVICE},
    {EINVAL, ERROR_INVALID_PARAMETER},
};
} // namespace

std::uint32_t GetLastError()
{
    return t_uiLastError;
}

void SetLastError(std::uint32_t uiCode)
{
    t_uiLastError = uiCode;
}

std::uint32_t ErrorFromErrno(int iErrno)
{
    for (const CErrnoCode& row : ERRNO_CODES)
    {
        if (row.m_iErrno == iErrno)
            return static_cast<std::uint32_t>(row.m_iCode);
    }
    // An errno of 0 has no row either and ends here, so call this only after a real failure; it
    // never answers ERROR_SUCCESS.
    return static_cast<std::uint32_t>(ERROR_GEN_FAILURE);
}

std::string FormatSystemMessage(std::uint32_t uiCode)
{
    for (const CErrorText& row : ERROR_TEXTS)
    {
        // The table holds signed codes while callers pass unsigned ones, hence the cast before
        // comparing.
        if (static_cast<std::uint32_t>(row.m_iCode) == uiCode)
            return row.m_szText;
    }
    return std::string();
}
} // namespace Win32
} // namespace Platform
