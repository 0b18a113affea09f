/*
 * Turns a file name into an ordered list of places and hands back the first file that opens,
 * asking the disk and then, for reading, the registered archives at each place. AddArchive only
 * notes an archive; it is loaded when a search reaches it. Searches share m_pCurrentBig and its
 * path, which remember the archive that served last. Saving and removing walk the same places on
 * disk alone. Init creates the configuration; without it the default folders apply.
 */
#include "Sdk/File/System.h"

#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Format.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Common/Output.h"
#include "Sdk/File/Big/Rar.h"
#include "Sdk/File/Big/Zip.h"
#include "Sdk/File/FileDisk.h"
#include "Sdk/File/FileOperations.h"

#include <algorithm>

namespace Sdk
{
namespace
{
const char* const SOURCE_FILE = "Vantrel/Src/Sdk/File/System";
const char* const HTTP_PREFIX = "http://";

struct SArchiveType
{
    // Must be lower case, because FindArchiveType lowers only the leaf it compares.
    const char* szExtension;
    CFileSystem::EArchiveKind eKind;
    std::unique_ptr<CBig> (*fnCreate)(CFileSystem* pFileSystem);
};

template <typename T> std::unique_ptr<CBig> CreateBig(CFileSystem* pFileSystem)
{
    return std::make_unique<T>(pFileSystem);
}

const SArchiveType ARCHIVE_TYPES[] = {
    {".zip", CFileSystem::ARCHIVE_ZIP, CreateBig<CBigZip>},
    {".rar", CFileSystem::ARCHIVE_RAR, CreateBig<CBigRar>},
};

const SArchiveType* FindArchiveType(const CPath& path)
{
    for (const SArchiveType& type : ARCHIVE_TYPES)
    {
        if (EndsWith(ToLowerCopy(path.GetLeaf()), type.szExtension))
            return &type;
    }
    return nullptr;
}

const SArchiveType& GetArchiveType(CFileSystem::EArchiveKind eKind)
{
    for (const SArchiveType& type : ARCHIVE_TYPES)
    {
        if (type.eKind == eKind)
            return type;
    }
    return ARCHIVE_TYPES[0];
}

// The name of path inside the archive at archivePath: the archive stands for
// the folder that holds it.
CPath EntryName(const CPath& archivePath, const CPath& path)
{
    if (!archivePath.HasParent())
        return path;
    // MakeRelative ignores case, which the upper-case archive keys need. For "./DATA/GUI.ZIP" the
    // path "./Other/x" becomes "../Other/x".
    return CPath::MakeRelative(archivePath.GetParent(), path);
}
} // namespace

std::string CFileSystemConfig::GetDirectory() const
{
    return m_strCurrentDirectory + "/" + m_strDataDirectory + "/";
}

void CFileSystemConfig::Clear()
{
    // The texts end up empty, not at their "." and "data" defaults, and the two size limits stay
    // as they are.
    m_strNameSuffix.clear();
    m_strCurrentDirectory.clear();
    m_strDataDirectory.clear();
}

CFileSystem::CFileSystem() = default;

CFileSystem::~CFileSystem()
{
    Release();
}

bool CFileSystem::Init()
{
    SDK_ASSERT_TEXT(!m_pCurrentBig && !m_pConfig, "!m_pCurrentBig&& !m_pConfig", "File system already initialized");
    m_pCurrentBig = nullptr;
    m_pCurrentBigPath = std::make_unique<CPath>();
    m_pConfig = std::make_unique<CFileSystemConfig>();
    return true;
}

void CFileSystem::Release()
{
    m_mArchives.clear();
    // This pointer leads into the archives just destroyed, so it must go with them.
    m_pCurrentBig = nullptr;
    if (m_pConfig)
        m_pConfig->Clear();
    m_pConfig.reset();
    m_pCurrentBigPath.reset();
    m_pLog = nullptr;
}

CPath CFileSystem::GetFullPath(const CPath& name) const
{
    if (StartsWith(ToLowerCopy(name.ToString()), HTTP_PREFIX))
        return name;
    static const CFileSystemConfig s_defaults;
    const CFileSystemConfig& config = m_pConfig ? *m_pConfig : s_defaults;
    return CPath(config.GetDirectory() + name.ToString() + config.GetNameSuffix());
}

bool CFileSystem::AddArchive(const CPath& path)
{
    const SArchiveType* pType = FindArchiveType(path);
    if (!pType)
        return false;
    // The upper-case key makes the same path in another case a duplicate, for which emplace keeps
    // the first entry and answers false. Loading and entry names work from this upper-case
    // spelling too.
    return m_mArchives.emplace(CPath(ToUpperCopy(path.ToString())), SArchive{nullptr, pType->eKind}).second;
}

std::unique_ptr<CFileBase> CFileSystem::OpenFile(const CPath& path, std::uint32_t uiMode, const char* szModeText,
                                                 std::uint32_t uiBufferSize)
{
    auto pDisk = std::make_unique<CFileDisk>();
    const bool bOpened =
        szModeText ? pDisk->Open(path, uiMode, szModeText, uiBufferSize) : pDisk->Open(path, uiMode, uiBufferSize);
    if (bOpened)
        return pDisk;
    // Files for writing or appending never come from an archive.
    if (!(uiMode & FILE_READ))
        return nullptr;
    return FindInArchives(path);
}

std::unique_ptr<CFileBase> CFileSystem::OpenInArchive(CBig& big, const CPath& key, const CPath& path) const
{
    return big.Open(EntryName(key, path));
}

CBig* CFileSystem::LoadArchive(const CPath& key, SArchive& archive)
{
    if (archive.pBig)
        return archive.pBig.get();
    std::unique_ptr<CBig> pBig = GetArchiveType(archive.eKind).fnCreate(this);
    if (m_pConfig)
    {
        // The limits are handed over before loading, so a later change in the configuration does
        // not reach an archive already loaded.
        pBig->SetMaxEntrySize(m_pConfig->GetMaxArchiveEntrySize());
        pBig->SetMaxTotalSize(m_pConfig->GetMaxArchiveTotalSize());
    }
    // The path is tried as registered, then under the data folder. Only a loaded archive is kept,
    // so a failed one is tried again by the next search that reaches it.
    if (pBig->Load(key, m_pLog) || pBig->Load(GetFullPath(key), m_pLog))
        archive.pBig = std::move(pBig);
    return archive.pBig.get();
}

std::unique_ptr<CFileBase> CFileSystem::FindInArchives(const CPath& path)
{
    // The archive that served last is asked first, so it wins over the map's order when two hold
    // the same entry.
    CBig* const pAsked = m_pCurrentBig;
    if (pAsked && m_pCurrentBigPath)
    {
        if (auto pFile = OpenInArchive(*pAsked, *m_pCurrentBigPath, path))
            return pFile;
    }
    // Cleared before the loop so that a search without a result leaves no current archive.
    m_pCurrentBig = nullptr;
    for (auto& [key, archive] : m_mArchives)
    {
        CBig* pBig = LoadArchive(key, archive);
        if (!pBig || pBig == pAsked)
            continue;
        if (auto pFile = OpenInArchive(*pBig, key, path))
        {
            m_pCurrentBig = pBig;
            if (m_pCurrentBigPath)
                *m_pCurrentBigPath = key;
            return pFile;
        }
    }
    return nullptr;
}

CPath CFileSystem::Candidate(const CPath& path)
{
    // Copying an invalid path would give another invalid one; the empty path can be recognised
    // with IsEmpty, as SaveFile and RemoveFile do.
    return path.IsValid() ? path : CPath();
}

std::unique_ptr<CFileBase> CFileSystem::LoadFile(const CPath& name, std::uint32_t uiMode, std::uint32_t uiBufferSize)
{
    return LoadFile(name, uiMode, nullptr, uiBufferSize);
}

std::vector<CPath> CFileSystem::Candidates(const CPath& name) const
{
    std::vector<CPath> vCandidates = {name};
    if (name.IsComplete())
        return vCandidates;
    const std::string strCurrent = m_pConfig ? m_pConfig->GetCurrentDirectory() : std::string(".");
    const std::string strSuffix = m_pConfig ? m_pConfig->GetNameSuffix() : std::string();
    vCandidates.push_back(Candidate(GetFullPath(name)));
    vCandidates.push_back(Candidate(CPath(strCurrent + name.ToString() + strSuffix)));
    return vCandidates;
}

std::unique_ptr<CFileBase> CFileSystem::LoadFile(const CPath& name, std::uint32_t uiMode, const char* szModeText,
                                                 std::uint32_t uiBufferSize)
{
    // A candidate passes through disk and archives before the next is tried, so when reading, an
    // archive entry for the name as given wins over a disk file in the data folder.
    for (const CPath& candidate : Candidates(name))
    {
        if (auto pFile = OpenFile(candidate, uiMode, szModeText, uiBufferSize))
            return pFile;
    }
    if (m_pLog && !name.IsComplete())
    {
        m_pLog->At(SOURCE_FILE, __LINE__);
        m_pLog->Printf("FS COULD NOT LOAD FILE : %s", name.ToString().c_str());
    }
    return nullptr;
}

bool CFileSystem::SaveFile(const CPath& name, const void* pData, std::size_t uiSize)
{
    // The first candidate whose folder is there, as opening it for writing would.
    for (const CPath& candidate : Candidates(name))
    {
        // A candidate without a parent, such as "a.txt", needs no folder check. The first usable
        // candidate decides: if saving there fails, later ones are not tried. ResolveNameCase lets
        // "a.txt" replace an existing "A.txt" instead of adding a second file.
        if (!candidate.IsEmpty() && (!candidate.HasParent() || IsDirectory(candidate.GetParent())))
            return SaveWholeFile(ResolveNameCase(candidate), pData, uiSize);
    }
    SDK_WARNING("Could not save %s (no folder for it)", name.ToString().c_str());
    return false;
}

bool CFileSystem::RemoveFile(const CPath& name) const
{
    for (const CPath& candidate : Candidates(name))
    {
        // Without Sdk:: the name Exists would mean the member, which also looks in archives.
        // Folders are passed over because Remove deletes empty ones.
        if (!candidate.IsEmpty() && Sdk::Exists(candidate) && !Sdk::IsDirectory(candidate))
            return Remove(candidate);
    }
    return false;
}

bool CFileSystem::ReadWholeFile(const CPath& name, std::string& strContents, std::size_t uiMaxBytes)
{
    strContents.clear();
    // One byte more than the bound tells a file that is larger; a disk file
    // holds no more than its size of it.
    const std::size_t uiBuffer = std::min<std::size_t>(uiMaxBytes, FILE_WHOLE_BUFFER - 1) + 1;
    // Taking the minimum before adding 1 keeps the sum from wrapping for the largest uiMaxBytes; a
    // bound of 0 asks for one byte.
    const std::unique_ptr<CFileBase> pFile = LoadFile(name, FILE_READ, static_cast<std::uint32_t>(uiBuffer));
    if (!pFile)
        return false;
    if (pFile->GetDataSize() > uiMaxBytes)
    {
        WarnFileTooLarge(name, uiMaxBytes);
        return false;
    }
    // Cut while it was read, or a read failed.
    if (!pFile->IsGood() || pFile->GetDataSize() < pFile->GetBufferCapacity())
    {
        SDK_WARNING("Could not read %s", name.ToString().c_str());
        return false;
    }
    if (const std::uint8_t* pData = pFile->GetBuffer())
        strContents.assign(reinterpret_cast<const char*>(pData), pFile->GetDataSize());
    return true;
}

bool CFileSystem::Exists(const CPath& name)
{
    // This is a real load with a one-byte buffer: archive entries count, archives may get loaded,
    // the current archive may change, and a miss is logged as in LoadFile.
    return LoadFile(name, FILE_READ, 1) != nullptr;
}
} // namespace Sdk
