#pragma once

#include <string>
#include <system_error>

// How the file and path operations turn failures into error-stack records
// instead of exceptions. Internal to the file library.
namespace Sdk
{
extern const char* const CONTEXT_FILE_OPERATION;

// The kit's code for a system error number (16 for numbers it does not know).
int ToKitFileErrorCode(int iErrorNumber);

// Pushes {context, kit code, kit code} when the error stack exists.
void RecordFileError(const char* szContext, int iErrorNumber);
// Pushes {context, 1, 0} for a failure that is not a file-system error.
void RecordOtherError(const char* szContext);
// Leaves the platform code of the error number in the last-error value and
// lets the error stack record it; the record, when it is the new active one,
// takes the message.
void RecordSystemError(const std::string& strMessage, int iErrorNumber);

// Runs fnCall, which answers a system error number (0 for success), records a
// failure under szContext and answers the number (-1 for a failure that was
// not a file-system error). No exception leaves it.
template <typename F> int GuardFileCall(const char* szContext, F&& fnCall) noexcept
{
    try
    {
        const int iError = fnCall();
        if (iError != 0)
            RecordFileError(szContext, iError);
        return iError;
    }
    catch (const std::system_error& error)
    {
        RecordFileError(szContext, error.code().value());
        return error.code().value() != 0 ? error.code().value() : -1;
    }
    catch (...)
    {
        RecordOtherError(szContext);
        return -1;
    }
}
} // namespace Sdk
