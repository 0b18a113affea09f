#pragma once

#include <cstddef>
#include <string>

// Reading a file's whole contents with a bound, so that a link to a device
// that never ends (/dev/zero) or a huge file cannot fill the memory.
namespace Platform
{
namespace Win32
{
enum class EFileRead
{
    Read,
    Missing,  // no such file
    TooLarge, // more than the bound: nothing is kept
    Failed,   // it cannot be opened (a folder, no permission) or read
};

// At most uiMaxBytes bytes, read until the end of the file, whatever size the
// file claims. With Failed, *pstrError tells why.
EFileRead ReadFileContents(const std::string& strPath, std::size_t uiMaxBytes, std::string& strContents,
                           std::string* pstrError = nullptr);
} // namespace Win32
} // namespace Platform
