/*
 * Sets up the application log's console width and file names for one running copy. The base path
 * and the instance index are joined without a separator, so base "game" and index 2 give "game2".
 */
#include "Thalk/App/Log.h"

#include "Sdk/File/System.h"

namespace Thalk
{
CLog::CLog(const std::string& strName, Sdk::CFileSystem* pFileSystem, int iInstanceIndex)
{
    // Without a file system the name is used as it stands.
    const std::string strBase =
        pFileSystem != nullptr ? pFileSystem->GetFullPath(Sdk::CPath(strName)).ToString() : strName;
    Sdk::CAppLogOutput& output = GetAppOutput();
    output.GetConsoleOutput().SetWidth(CONSOLE_WIDTH);
    output.GetFileOutput().SetName(strBase + std::to_string(iInstanceIndex));
    output.GetFileOutput().SetMaxLines(LINES_PER_FILE);
    SetShowDate(false);
    SetShowSourceFileLine(false);
}

void CLog::KeepFilesOnly()
{
    Sdk::CAppLogOutput& output = GetAppOutput();
    output.RemoveOutput(&output.GetConsoleOutput());
    output.RemoveOutput(&output.GetTraceOutput());
}

std::string CLog::GetFirstFileName()
{
    return GetAppOutput().GetFileOutput().MakeFileName(0);
}
} // namespace Thalk
