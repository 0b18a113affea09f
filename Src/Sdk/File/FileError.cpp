#include "Sdk/File/FileError.h"

#include "Platform/Win32/Error.h"

#include "Sdk/Common/Error.h"
#include "Sdk/Common/Win32/Win32System.h"

#include <cerrno>
#include <memory>

namespace Sdk
{
const char* const CONTEXT_FILE_OPERATION = "File operation";

namespace
{
struct SFileErrorCode
{
    int iKitCode;
    int iErrorNumber;
};

const int UNKNOWN_FILE_ERROR = 16;

// First match wins; the three trailing rows are unused.
const SFileErrorCode FILE_ERROR_CODES[16] = {
    {0, 0},          {3, EACCES},  {5, EIO},     {6, EINVAL},  {7, ENOENT},  {8, ENOTDIR}, {9, EBUSY}, {10, EEXIST},
    {11, ENOTEMPTY}, {12, EISDIR}, {13, ENOSPC}, {14, ENOMEM}, {15, EMFILE}, {0, 0},       {0, 0},     {0, 0},
};

// A file-system error: the kit code is its type and code, its text the
// system's description of the original error number.
class CFileError : public CError
{
public:
    CFileError(const char* szContext, int iType, int iCode, int iErrorNumber)
        : CError(szContext, iType, iCode), m_iErrorNumber(iErrorNumber)
    {
    }

    std::string GetText() const override
    {
        return m_iErrorNumber > 0 ? std::system_category().message(m_iErrorNumber) : std::string();
    }

private:
    int m_iErrorNumber;
};

void Push(std::unique_ptr<CError> pError)
{
    if (CErrorStack* pStack = CErrorStack::GetInstance())
        pStack->Push(std::move(pError));
}
} // namespace

int ToKitFileErrorCode(int iErrorNumber)
{
    for (const SFileErrorCode& row : FILE_ERROR_CODES)
    {
        if (row.iErrorNumber == iErrorNumber)
            return row.iKitCode;
    }
    return UNKNOWN_FILE_ERROR;
}

void RecordFileError(const char* szContext, int iErrorNumber)
{
    const int iKitCode = ToKitFileErrorCode(iErrorNumber);
    Push(std::make_unique<CFileError>(szContext, iKitCode, iKitCode, iErrorNumber));
}

void RecordOtherError(const char* szContext)
{
    Push(std::make_unique<CFileError>(szContext, 1, 0, 0));
}

// As the platform's folder search fails: its code goes to the last-error
// value, which the error stack then records; a record that became the active
// one names what failed.
void RecordSystemError(const std::string& strMessage, int iErrorNumber)
{
    Platform::Win32::SetLastError(Platform::Win32::ErrorFromErrno(iErrorNumber));
    CErrorStack* pStack = CErrorStack::GetInstance();
    if (!pStack)
        return;
    const CError* pActiveBefore = pStack->FindActive();
    pStack->Check();
    CError* pActive = pStack->FindActive();
    if (pActive && pActive != pActiveBefore)
        pActive->SetMessage(strMessage);
}
} // namespace Sdk
