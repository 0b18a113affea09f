/*
 * Works out the user's documents folder from the environment and copies it into the caller's
 * fixed-size buffer. The helpers return an empty string when they find nothing, and that emptiness
 * passes up the chain until it becomes S_FALSE.
 */
#include "Platform/Win32/Shell.h"

#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace Platform
{
namespace Win32
{
namespace
{
std::string NonEmptyVariable(const char* szName)
{
    const char* szValue = std::getenv(szName);
    return szValue != nullptr ? std::string(szValue) : std::string();
}

std::string HomeFolder()
{
    std::string strHome = NonEmptyVariable("HOME");
    if (!strHome.empty())
        return strHome;
    // Reached when HOME is unset or empty. Returning a string copies pw_dir, which matters because
    // a later getpwuid call may overwrite its storage.
    if (const passwd* pEntry = getpwuid(getuid()); pEntry != nullptr && pEntry->pw_dir != nullptr)
        return pEntry->pw_dir;
    return std::string();
}

// A relative XDG_DOCUMENTS_DIR is no folder (the XDG rule), as an empty one.
std::string DocumentsFolder()
{
    const std::string strDocuments = NonEmptyVariable("XDG_DOCUMENTS_DIR");
    if (!strDocuments.empty() && strDocuments.front() == '/')
        return strDocuments;
    const std::string strHome = HomeFolder();
    return strHome.empty() ? std::string() : strHome + "/Documents";
}
} // namespace

HRESULT SHGetFolderPathA(HWND, int iFolder, HANDLE, DWORD, char* szPath)
{
    if (szPath == nullptr || iFolder != CSIDL_PERSONAL)
        return E_INVALIDARG;
    const std::string strFolder = DocumentsFolder();
    // The terminator needs a byte too: 259 characters fit, 260 fail and leave szPath untouched.
    if (strFolder.size() >= static_cast<std::size_t>(MAX_PATH))
        return E_FAIL;
    std::memcpy(szPath, strFolder.c_str(), strFolder.size() + 1);
    return strFolder.empty() ? S_FALSE : S_OK;
}
} // namespace Win32
} // namespace Platform
