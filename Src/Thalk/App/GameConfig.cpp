#include "Platform/Win32/Process.h"
#include "Sdk/Common/Format.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Sdk/File/FileOperations.h"
#include "Sdk/File/System.h"
#include "Thalk/App/Game.h"

namespace Thalk
{
namespace
{
constexpr const char* GAME_NODE = "Game";
constexpr const char* BIG_FILES_NODE = "BigFiles";
constexpr const char* BIG_FILE_NODE = "Filename";
// The archive bounds, in megabytes: one entry, and all entries one archive
// serves once loaded.
constexpr const char* MAX_ENTRY_NODE = "MaxEntryMB";
constexpr const char* MAX_TOTAL_NODE = "MaxTotalMB";

// This platform's executable names of the game.
constexpr const char* GAME_EXECUTABLES[] = {"Skarvel-debug", "Skarvel_net", "Skarvel"};

struct CPriorityName
{
    const char* m_szName;
    int m_iValue;
};

constexpr CPriorityName PRIORITY_NAMES[] = {{"REALTIME", 0}, {"HIGH", 1}, {"NORMAL", 2}, {"IDLE", 3}};

// The loader answers the document element, "Game" itself, unless the
// document wraps it in an element of its own. The actors' "Game" section
// further down is not the game node.
const Sdk::CDataTree* FindGameNode(const Sdk::CDataTree* pDocument)
{
    if (pDocument == nullptr)
        return nullptr;
    const Sdk::CDataTree* pGame = pDocument->GetChild(GAME_NODE);
    return pGame != nullptr ? pGame : pDocument;
}

// A setting that is missing or not a positive number keeps the bound.
void ApplyArchiveBounds(const Sdk::CDataTree& bigFiles, Sdk::CFileSystemConfig& config)
{
    const auto Megabytes = [&](const char* szNode, std::uint64_t uiBytes)
    {
        const int iMegabytes = bigFiles.GetChildInt(szNode, 0);
        return iMegabytes > 0 ? std::uint64_t(iMegabytes) << 20 : uiBytes;
    };
    config.SetMaxArchiveEntrySize(Megabytes(MAX_ENTRY_NODE, config.GetMaxArchiveEntrySize()));
    config.SetMaxArchiveTotalSize(Megabytes(MAX_TOTAL_NODE, config.GetMaxArchiveTotalSize()));
}

bool IsGameExecutable(const std::string& strName)
{
    for (const char* szName : GAME_EXECUTABLES)
    {
        if (strName == szName)
            return true;
    }
    return false;
}
} // namespace

int CountInstances(const std::vector<std::string>& vstrExecutables)
{
    int iCount = 0;
    for (const std::string& strName : vstrExecutables)
    {
        if (IsGameExecutable(strName))
            ++iCount;
    }
    return iCount - 1;
}

int GetInstanceIndex()
{
    static int s_iIndex = -1;
    if (s_iIndex != -1)
        return s_iIndex;
    std::vector<Platform::Win32::CProcessEntry> vProcesses;
    Platform::Win32::SnapshotProcesses(vProcesses);
    std::vector<std::string> vstrNames;
    for (const Platform::Win32::CProcessEntry& entry : vProcesses)
    {
        if (entry.m_uiProcessId != 0 && entry.m_uiParentProcessId != 0)
            vstrNames.push_back(Platform::Win32::GetProcessExecutableName(entry.m_uiProcessId));
    }
    const int iIndex = CountInstances(vstrNames);
    if (iIndex != -1)
        s_iIndex = iIndex;
    return iIndex;
}

int ParseProcessPriority(const std::string& strName)
{
    for (const CPriorityName& priority : PRIORITY_NAMES)
    {
        if (Sdk::StrEqualNoCase(strName, priority.m_szName))
            return priority.m_iValue;
    }
    return -1;
}

bool CGame::CheckWorkingDirectory(const Sdk::CDataTree*)
{
    Sdk::CFileSystem* pFileSystem = GetFileSystem();
    if (pFileSystem != nullptr && Sdk::Exists(pFileSystem->GetFullPath(Sdk::CPath(CONFIG_FILE))))
        return true;
    SDK_ERROR("Invalid working directory !");
    return false;
}

Sdk::CDataTree* CGame::LoadConfigDocument()
{
    Sdk::CFileSystem* pFileSystem = GetFileSystem();
    if (pFileSystem == nullptr)
        return nullptr;
    const Sdk::CPath path = pFileSystem->GetFullPath(Sdk::CPath(CONFIG_FILE));
    return Sdk::CDataTreeFile::GetInstance().LoadWithCodec(pFileSystem, path, Sdk::CCodecChoice::CODEC_DETECT, false,
                                                           false);
}

std::string CGame::LoadConfigError()
{
    Sdk::CFileSystem* pFileSystem = GetFileSystem();
    const std::string strPath =
        pFileSystem != nullptr ? pFileSystem->GetFullPath(Sdk::CPath(CONFIG_FILE)).ToString() : CONFIG_FILE;
    return "Could not load configuration file : " + strPath + " !";
}

// The archives are mounted between two loads, so that the second one sees
// a configuration an archive may override.
bool CGame::LoadGameConfig(const Sdk::CDataTree*)
{
    m_pGameConfig.reset(LoadConfigDocument());
    if (!m_pGameConfig)
    {
        SDK_ERROR("%s", LoadConfigError().c_str());
        return false;
    }
    MountBigFiles();
    m_pGameConfig.reset(LoadConfigDocument());
    if (!m_pGameConfig)
    {
        SDK_ERROR("%s", LoadConfigError().c_str());
        return false;
    }
    return true;
}

// Only a direct child of "Game" lists archives; each name is relative to
// the data folder. An archive that does not open is left out.
void CGame::MountBigFiles()
{
    const Sdk::CDataTree* pGame = GetGameConfig();
    const Sdk::CDataTree* pBigFiles = pGame != nullptr ? pGame->GetChild(BIG_FILES_NODE) : nullptr;
    if (pBigFiles == nullptr)
        return;
    Sdk::CFileSystem* pFileSystem = GetFileSystem();
    ApplyArchiveBounds(*pBigFiles, *pFileSystem->GetConfig());
    const int iCount = pBigFiles->CountChildren(BIG_FILE_NODE);
    for (int i = 0; i < iCount; ++i)
    {
        const Sdk::CDataTree* pName = pBigFiles->FindChild(BIG_FILE_NODE, i);
        if (pName == nullptr)
            continue;
        const Sdk::CPath path = pFileSystem->GetFullPath(Sdk::CPath(pName->GetString()));
        Sdk::CLog::Printf(GetLog(), "Mounting archive : %s", path.ToString().c_str());
        if (!pFileSystem->AddArchive(path))
            Sdk::CLog::Printf(GetLog(), "Could not mount archive : %s", path.ToString().c_str());
    }
}

void CGame::ReleaseGameConfig()
{
    m_pGameConfig.reset();
}

// Nodes of the previous document may still be held by their readers, so it
// stays allocated.
bool CGame::ReloadGameConfig()
{
    if (m_pGameConfig)
        m_vpOldConfigs.push_back(std::move(m_pGameConfig));
    m_pGameConfig.reset(LoadConfigDocument());
    return m_pGameConfig != nullptr;
}

const Sdk::CDataTree* CGame::GetGameConfig() const
{
    return FindGameNode(m_pGameConfig.get());
}
} // namespace Thalk
