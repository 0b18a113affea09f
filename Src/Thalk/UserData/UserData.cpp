#include "Thalk/UserData/UserData.h"

#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Format.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Sdk/File/FileOperations.h"
#include "Sdk/File/System.h"

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <vector>

namespace Thalk
{
namespace
{
struct SScriptFunction
{
    const char* szName;
    const char* szBody;
};

struct SDefaultScript
{
    const char* szName;
    std::vector<SScriptFunction> vFunctions;
};

const std::vector<SDefaultScript>& DefaultScripts()
{
    static const std::vector<SDefaultScript> s_vScripts = {
        {"Init",
         {{"PreInit", "Log(\"User pre-initialization script\")"},
          {"PostInit", "Log(\"User post-initialization script\")"}}},
        {"Shutdown", {{"Release", "Log(\"User shutdown script\")"}}},
    };
    return s_vScripts;
}

std::string HeaderOf(const SScriptFunction& kFunction)
{
    return std::string("function ") + kFunction.szName + "()";
}

// True when the file holds every default function's header line, in order,
// each a whole line (letter case aside). Other lines may come between. A file
// that cannot be read whole (too large, a device) counts as the player's own
// and is left as it is.
bool HasDefaultHeaders(const Sdk::CPath& path, const SDefaultScript& kScript)
{
    std::string strText;
    if (!Sdk::ReadWholeFile(path, strText))
        return true;
    std::istringstream lines(strText);
    std::size_t uiNext = 0;
    std::string strLine;
    while (uiNext < kScript.vFunctions.size() && std::getline(lines, strLine))
    {
        if (!strLine.empty() && strLine.back() == '\r')
            strLine.pop_back();
        if (Sdk::StrEqualNoCase(strLine, HeaderOf(kScript.vFunctions[uiNext]).c_str()))
            ++uiNext;
    }
    return uiNext == kScript.vFunctions.size();
}

std::string DefaultContent(const SDefaultScript& kScript)
{
    std::string strText = "\n";
    for (const SScriptFunction& kFunction : kScript.vFunctions)
        strText += HeaderOf(kFunction) + "\n\n    " + kFunction.szBody + "\n\nend\n\n";
    return strText;
}

bool IsWritable(const std::filesystem::path& kPath)
{
    std::error_code error;
    const std::filesystem::perms ePerms = std::filesystem::status(kPath, error).permissions();
    return !error && (ePerms & std::filesystem::perms::owner_write) != std::filesystem::perms::none;
}

// A file the player changed is copied aside before the default replaces it;
// the replacement itself is atomic, so the player's file is never missing.
// False when the default could not be written; a file kept as it is (read
// only, or not copied aside) is no failure.
bool WriteDefaultScript(const Sdk::CPath& scriptsFolder, const SDefaultScript& kScript)
{
    const Sdk::CPath path = scriptsFolder / Sdk::CPath(std::string(kScript.szName) + CUserData::SCRIPT_EXTENSION);
    const std::filesystem::path kPath(path.ToString());
    std::error_code error;
    const bool bExists = std::filesystem::exists(kPath, error);
    if (bExists && HasDefaultHeaders(path, kScript))
        return true;
    if (bExists)
    {
        if (!IsWritable(kPath))
            return true;
        const Sdk::CPath backup(path.ToString() + CUserData::BACKUP_SUFFIX);
        if (!Sdk::Copy(path, backup, false))
            return true;
    }
    const std::string strText = DefaultContent(kScript);
    return Sdk::SaveWholeFile(path, strText.data(), strText.size());
}

bool WriteEmptyDocument(Sdk::CFileSystem* pUserFS, const Sdk::CPath& path, const char* szRoot)
{
    if (Sdk::Exists(path))
        return true;
    Sdk::CDataTree tree(szRoot);
    return Sdk::CDataTreeFile::GetInstance().Save(&tree, szRoot, pUserFS, path, Sdk::CCodecChoice::CODEC_NONE, false);
}
} // namespace

bool CUserData::Init(Sdk::CFileSystem* pDataFS, Sdk::CFileSystem* pUserFS, Sdk::CDataTree* pGameConfig,
                     const std::vector<std::string>* pLanguages)
{
    if (pDataFS == nullptr)
    {
        SDK_ASSERT_TEXT(false, "GetGame()->GetFS()", "Invalid Data File-System");
        return false;
    }
    if (pUserFS == nullptr)
    {
        SDK_ASSERT_TEXT(false, "GetGame()->GetUserFS()", "Invalid User-Data File-System");
        return false;
    }
    m_pUserFS = pUserFS;
    m_userFolder = pUserFS->GetFullPath(Sdk::CPath("."));
    m_scriptsFolder = pUserFS->GetFullPath(Sdk::CPath(SCRIPTS_FOLDER));
    m_replayFolder = pUserFS->GetFullPath(Sdk::CPath(REPLAY_FOLDER));
    m_inputsFolder = pUserFS->GetFullPath(Sdk::CPath(INPUTS_FOLDER));
    for (const Sdk::CPath* pFolder : {&m_userFolder, &m_scriptsFolder, &m_replayFolder, &m_inputsFolder})
        EnsureDirectory(*pFolder);
    if (!CreateDefaultScripts() || !CreateReplayFiles() || !InitInputFiles())
        return false;
    // The game's databases start later: the saves find nothing to list yet.
    m_pSaves = std::make_unique<CSaves>();
    m_pOptions = std::make_unique<COptions>();
    CSaves::SPlaces places;
    places.pDataFS = pDataFS;
    places.predefinedFolder = m_predefinedSavesFolder;
    std::copy(m_saveSlotFolders.begin(), m_saveSlotFolders.end(), places.slotFolders.begin());
    if (!m_pSaves->Init(places))
        return false;
    COptions::SInit init;
    init.pGameConfig = pGameConfig;
    init.pUserFS = pUserFS;
    init.pLanguages = pLanguages;
    if (!m_pOptions->Init(init))
    {
        m_pOptions->Release();
        m_pOptions.reset();
        return false;
    }
    return true;
}

void CUserData::RegisterScriptFunctions()
{
    if (m_pOptions)
        m_pOptions->RegisterScriptFunctions();
}

void CUserData::Release()
{
    if (m_pOptions)
        m_pOptions->Release();
    m_pOptions.reset();
    if (m_pSaves)
        m_pSaves->Release();
    m_pSaves.reset();
    m_pUserFS = nullptr;
    for (Sdk::CPath* pPath : {&m_userFolder, &m_predefinedSavesFolder, &m_scriptsFolder, &m_inputsFolder,
                              &m_replayFolder, &m_userDatabasePath})
        *pPath = Sdk::CPath();
    m_saveSlotFolders.fill(Sdk::CPath());
}

const Sdk::CPath& CUserData::GetSaveSlotFolder(int iSlot) const
{
    static const Sdk::CPath s_empty;
    if (iSlot < 0 || iSlot >= SAVE_SLOT_COUNT)
    {
        SDK_ASSERT_TEXT(false, "iSlot", "out of array range");
        return s_empty;
    }
    return m_saveSlotFolders[static_cast<std::size_t>(iSlot)];
}

bool CUserData::EnsureDirectory(const Sdk::CPath& path)
{
    if (Sdk::EnsureDirectories(path))
        return true;
    SDK_WARNING("Could not create directory : %s", path.ToString().c_str());
    return false;
}

// As with the replay documents, a default that could not be written fails
// the start-up (the kit's writer has said which file).
bool CUserData::CreateDefaultScripts()
{
    bool bOk = true;
    for (const SDefaultScript& kScript : DefaultScripts())
        bOk = WriteDefaultScript(m_scriptsFolder, kScript) && bOk;
    return bOk;
}

bool CUserData::CreateReplayFiles()
{
    bool bOk = true;
    for (const char* szRoot : {REPLAY_LIST, MATCH_STATS})
        bOk = WriteEmptyDocument(m_pUserFS, m_replayFolder / Sdk::CPath(std::string(szRoot) + ".xml"), szRoot) && bOk;
    return bOk;
}
} // namespace Thalk
