#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Sdk
{
class CFileSystem;
class CPath;

// A file name taken from configuration or data: relative, without a root, a
// drive, a scheme or a ".." element, so that the game's file system keeps it
// inside its folders.
bool IsSafeDataName(const std::string& strName);

// Reads a whole file through the file system (disk, then archives); false
// when it is missing or larger than uiMaxBytes.
bool LoadDataFile(CFileSystem& fileSystem, const CPath& path, std::uint32_t uiMaxBytes,
                  std::vector<std::uint8_t>& vBytes);
} // namespace Sdk
