#pragma once

#include <string>

namespace Sdk
{
class CDataTree;
class CPath;
} // namespace Sdk

namespace Thalk
{
// Writes the tree as an XML document under the root name, unless the file
// already holds exactly those bytes (its date then stays). The old file is
// never opened for writing nor removed first: the new bytes go to a file of
// their own, reach the disk, and are renamed over it, so that a crash or a
// full disk leaves the old file or the new one, never neither. False, with
// the warning "Could not save configuration file : " and the path, when the
// new document did not reach the disk.
// Whether the file holds exactly these bytes; false when it cannot be read.
bool HoldsUserDocument(const Sdk::CPath& path, const std::string& strBytes);

bool SaveUserDocument(const Sdk::CDataTree& tree, const std::string& strRoot, const Sdk::CPath& path,
                      bool* pbWritten = nullptr);
} // namespace Thalk
