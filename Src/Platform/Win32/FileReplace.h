#pragma once

#include <cstddef>
#include <string>

// Replacing a file's whole contents so that a failure at any point (a full
// disk, a failing device, a killed process) leaves the old file as it was.
namespace Platform
{
namespace Win32
{
// Writes the bytes to a new file in the folder of strPath (of the file a
// symbolic link there points at), checks every write, flushes it to the disk
// and renames it over the old file. What is not a regular file (a device, a
// pipe) cannot be replaced and is written in place, still checking every
// write and the close. False, with the reason and the path in *pstrError,
// when the new contents did not reach the disk whole.
bool ReplaceFileContents(const std::string& strPath, const void* pData, std::size_t uiSize,
                         std::string* pstrError = nullptr);
} // namespace Win32
} // namespace Platform
