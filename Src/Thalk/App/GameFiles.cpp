#include "Platform/Win32/MessagePump.h"
#include "Platform/Win32/Shell.h"
#include "Sdk/Common/Format.h"
#include "Sdk/Common/Log.h"
#include "Sdk/File/FileOperations.h"
#include "Sdk/File/System.h"
#include "Thalk/App/CmdLine.h"
#include "Thalk/App/Game.h"
#include "Thalk/App/Log.h"
#include "Thalk/App/Output.h"

#include <chrono>
#include <cstdio>
#include <optional>

namespace Thalk
{
namespace
{
constexpr const char* DOCUMENTS_FALLBACK = "C:/";
constexpr int NET_LOG_LINES_PER_FILE = 500000;
constexpr int LOGS_NAMED_ONE_BY_ONE = 10;
constexpr std::chrono::milliseconds QUIT_OVERDUE_LOG_WAIT{500};

// On the quit watchdog's thread: the reason ends the game log's file. A write
// of the main thread that does not end in time leaves it to standard error.
void WriteQuitOverdue(void* pLog, const char* szReason)
{
    static_cast<CLog*>(pLog)->GetAppOutput().AppendToFileFromOtherThread(std::string(szReason) + "\n",
                                                                         QUIT_OVERDUE_LOG_WAIT);
}

std::string GetDocumentsFolder()
{
    namespace W = Platform::Win32;
    char szPath[W::MAX_PATH] = {};
    const W::HRESULT hResult = W::SHGetFolderPathA(nullptr, W::CSIDL_PERSONAL, nullptr, W::SHGFP_TYPE_CURRENT, szPath);
    if (hResult != W::S_OK || szPath[0] != '/')
        return DOCUMENTS_FALLBACK;
    return szPath;
}

// What the clean-up of the log folder may remove: ".log" files, except the
// log being started and the system reports.
bool IsOldLog(const Sdk::CPath& path, const std::string& strKeepLeaf)
{
    const std::string strLeaf = Sdk::ToLowerCopy(path.GetLeaf());
    if (!Sdk::EndsWith(strLeaf, ".log") || Sdk::StartsWith(strLeaf, "systeminfo"))
        return false;
    return strLeaf != Sdk::ToLowerCopy(strKeepLeaf);
}
} // namespace

int CGame::GetLogInstanceIndex()
{
    return GetInstanceIndex();
}

// The data folder is "Data" below the working directory; what the game
// writes for the player goes into the documents folder's "Skarvel".
bool CGame::InitFileSystem()
{
    if (!Sdk::CGame::InitFileSystem())
        return false;
    GetFileSystem()->GetConfig()->SetDataDirectory(DATA_FOLDER);
    m_pUserFS = std::make_unique<Sdk::CFileSystem>();
    if (!m_pUserFS->Init())
    {
        m_pUserFS.reset();
        return false;
    }
    std::string strDocuments = GetDocumentsFolder();
    Sdk::TrimRight(&strDocuments, "/\\");
    m_pUserFS->GetConfig()->SetCurrentDirectory(strDocuments);
    m_pUserFS->GetConfig()->SetDataDirectory(USER_FOLDER);
    m_pUserFS->SetLog(GetLog());
    const Sdk::CPath userFolder = m_pUserFS->GetFullPath(Sdk::CPath("."));
    if (Sdk::EnsureDirectories(userFolder))
        return true;
    std::fprintf(stderr, "Could not create the user folder : %s\n", userFolder.ToString().c_str());
    return false;
}

void CGame::ReleaseFileSystem()
{
    if (m_pUserFS)
    {
        m_pUserFS->SetLog(nullptr);
        m_pUserFS->Release();
        m_pUserFS.reset();
    }
    Sdk::CGame::ReleaseFileSystem();
}

bool CGame::InitLogs()
{
    CheckWorkingDirectory(nullptr);
    if (!m_pUserFS)
        return false;
    const int iInstance = GetLogInstanceIndex();
    // The watchdog lets go of a log before the log goes.
    auto pLog = std::make_unique<CLog>(LOG_NAME, m_pUserFS.get(), iInstance);
    Platform::Win32::SetQuitOverdueHandler(&WriteQuitOverdue, pLog.get());
    m_pLog = std::move(pLog);
    SetLog(m_pLog.get());
    m_pNetLog = std::make_unique<CLog>(std::string("Net") + LOG_NAME, m_pUserFS.get(), iInstance);
    m_pNetLog->KeepFilesOnly();
    m_pNetLog->GetAppOutput().GetFileOutput().SetMaxLines(NET_LOG_LINES_PER_FILE);
    m_pNetLog->SetShowDate(false);
    m_pNetLog->SetShowSourceFileLine(true);
    m_pNetLog->SetShowTime(false);
    SetNetLog(m_pNetLog.get());
    if (IsDebug())
        m_pLog->SetShowDate(true);
    Sdk::Remove(Sdk::CPath(m_pLog->GetFirstFileName()));
    m_pLog->WriteHeader(LOG_NAME);
    {
        Sdk::CLogBlock block(m_pLog.get(), "Base game init");
        if (IsDebug())
            Sdk::CLog::Printf(m_pLog.get(), "%s", GetClassDesc()->ToString().c_str());
        if (iInstance == 0)
            RemoveOldLogs();
        if (m_pOutput)
            m_pOutput->SetLog(m_pLog.get());
        GetFileSystem()->SetLog(m_pLog.get());
        m_pUserFS->SetLog(m_pLog.get());
    }
    return true;
}

// Only the game's own log folder is cleaned: the working directory and the
// data folder belong to the user.
void CGame::RemoveOldLogs()
{
    std::optional<Sdk::CLogBlock> block;
    Sdk::LogBlockF(GetLog(), block, "Removing logs");
    const std::string strKeep = Sdk::CPath(m_pLog->GetFirstFileName()).GetLeaf();
    std::vector<Sdk::CPath> vOldLogs;
    for (Sdk::CDirectoryIterator it(m_pUserFS->GetFullPath(Sdk::CPath("."))); !it.GetPath().ToString().empty();
         it.Next())
    {
        if (IsOldLog(it.GetPath(), strKeep))
            vOldLogs.push_back(it.GetPath());
    }
    int iRemoved = 0;
    for (const Sdk::CPath& path : vOldLogs)
    {
        if (iRemoved < LOGS_NAMED_ONE_BY_ONE)
            Sdk::CLog::Printf(GetLog(), "Removing log %s", path.ToString().c_str());
        else if (iRemoved == LOGS_NAMED_ONE_BY_ONE)
            Sdk::CLog::Printf(GetLog(), "Removing more logs");
        Sdk::Remove(path);
        ++iRemoved;
    }
    if (iRemoved >= LOGS_NAMED_ONE_BY_ONE)
        Sdk::CLog::Printf(GetLog(), "%d logs removed", iRemoved);
}

// Nothing is written once the logs are closed: the file outputs close each
// file after every line, so what was written is on disk.
void CGame::CloseLogs()
{
    Platform::Win32::SetQuitOverdueHandler(nullptr, nullptr);
    if (m_pOutput)
        m_pOutput->SetLog(nullptr);
    if (GetFileSystem() != nullptr)
        GetFileSystem()->SetLog(nullptr);
    if (m_pUserFS)
        m_pUserFS->SetLog(nullptr);
    SetLog(nullptr);
    SetNetLog(nullptr);
    // The scripted input's view of the log goes first: it takes itself out of the log.
    m_pInputScriptLog.reset();
    m_pLog.reset();
    m_pNetLog.reset();
    std::fflush(stdout);
}

void CGame::ReleaseLogs()
{
    if (m_pLog)
        m_pLog->WriteHeader("Game over");
    CloseLogs();
    Sdk::CGame::ReleaseLogs();
}
} // namespace Thalk
