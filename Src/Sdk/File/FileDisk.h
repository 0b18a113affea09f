#pragma once

#include "Sdk/File/Win32/FileDisk.h"

namespace Sdk
{
// The disk file that the file system hands out.
class CFileDisk : public Win32::CFileDisk
{
};
} // namespace Sdk
