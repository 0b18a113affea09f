#pragma once

#include "Sdk/Common/Log.h"

#include <string>

namespace Sdk
{
class CFileSystem;
}

namespace Thalk
{
// A game log: the kit's application log with its files named after the log
// and the running copy's instance index, in the given file system.
class CLog : public Sdk::CAppLog
{
    SDK_CLASS_DESC(CLog, Sdk::CAppLog)

public:
    static constexpr int CONSOLE_WIDTH = 320;
    static constexpr int LINES_PER_FILE = 10000;

    CLog(const std::string& strName, Sdk::CFileSystem* pFileSystem, int iInstanceIndex);

    // Writes only into its files: no console, no debugger output.
    void KeepFilesOnly();
    // The file of part 0, "<base>000.log".
    std::string GetFirstFileName();
};
} // namespace Thalk
