#pragma once

#include "Sdk/File/FileBase.h"
#include "Sdk/File/FileOperations.h"
#include "Sdk/File/Path.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Sdk
{
class CBig;
class CLog;

// The three texts that place a file system's data folder.
class CFileSystemConfig
{
public:
    // Appended after the name by GetFullPath and by the last LoadFile candidate.
    const std::string& GetNameSuffix() const { return m_strNameSuffix; }
    void SetNameSuffix(const std::string& strSuffix) { m_strNameSuffix = strSuffix; }
    // The folder that the data directory is relative to.
    const std::string& GetCurrentDirectory() const { return m_strCurrentDirectory; }
    void SetCurrentDirectory(const std::string& strDirectory) { m_strCurrentDirectory = strDirectory; }
    const std::string& GetDataDirectory() const { return m_strDataDirectory; }
    void SetDataDirectory(const std::string& strDirectory) { m_strDataDirectory = strDirectory; }

    // The largest archive entry the file system extracts, in bytes.
    std::uint64_t GetMaxArchiveEntrySize() const { return m_uiMaxArchiveEntrySize; }
    void SetMaxArchiveEntrySize(std::uint64_t uiBytes) { m_uiMaxArchiveEntrySize = uiBytes; }
    // The most bytes one archive serves, all entries together, once loaded.
    std::uint64_t GetMaxArchiveTotalSize() const { return m_uiMaxArchiveTotalSize; }
    void SetMaxArchiveTotalSize(std::uint64_t uiBytes) { m_uiMaxArchiveTotalSize = uiBytes; }

    // Current directory "/" data directory "/" (with the defaults: ./data/).
    std::string GetDirectory() const;
    void Clear();

private:
    std::string m_strNameSuffix;
    std::string m_strCurrentDirectory = ".";
    std::string m_strDataDirectory = "data";
    std::uint64_t m_uiMaxArchiveEntrySize = DEFAULT_MAX_ARCHIVE_ENTRY_SIZE;
    std::uint64_t m_uiMaxArchiveTotalSize = DEFAULT_MAX_ARCHIVE_TOTAL_SIZE;
};

// Opens files by name for the whole program. A name is tried on disk first
// and, for reading, in the registered ".zip" and ".rar" archives ("Big"
// files); a name not found as given is tried again under the data folder.
// Every file handed out belongs to the caller. Disk names and archive entry
// names match without regard to letter case.
//
// An archive stands for the folder that holds it: with the archive
// ./DATA/GUI.ZIP the path ./Data/Gui/Main.layout is its entry Gui/Main.layout,
// and no path outside ./DATA can come from it.
class CFileSystem
{
public:
    // Archive kinds, from the archive's file extension.
    enum EArchiveKind
    {
        ARCHIVE_ZIP = 0,
        ARCHIVE_RAR = 1,
    };

    CFileSystem();
    ~CFileSystem();
    CFileSystem(const CFileSystem&) = delete;
    CFileSystem& operator=(const CFileSystem&) = delete;

    bool Init();
    // Destroys the archives and the configuration; Init may follow again.
    void Release();

    // Receives the load-failure lines and the archive listings; null is silent.
    void SetLog(CLog* pLog) { m_pLog = pLog; }
    CFileSystemConfig* GetConfig() { return m_pConfig.get(); }

    // The name under the data folder, with the name suffix; names beginning
    // with "http://" stay as they are.
    CPath GetFullPath(const CPath& name) const;
    // Registers an archive by its path without opening it; false for another
    // extension than ".zip" or ".rar" and for an archive already registered
    // (the path compared without regard to case).
    bool AddArchive(const CPath& path);

    // One candidate: the disk, then (for reading) the archives. szModeText,
    // when given, replaces the mode text built from the flags.
    std::unique_ptr<CFileBase> OpenFile(const CPath& path, std::uint32_t uiMode, const char* szModeText,
                                        std::uint32_t uiBufferSize);
    // The name as given, then under the data folder, then after the current
    // directory; null (and a log line) when none is found.
    std::unique_ptr<CFileBase> LoadFile(const CPath& name, std::uint32_t uiMode, std::uint32_t uiBufferSize);
    std::unique_ptr<CFileBase> LoadFile(const CPath& name, std::uint32_t uiMode, const char* szModeText,
                                        std::uint32_t uiBufferSize);
    bool Exists(const CPath& name);
    // The whole file that LoadFile would open, never more than uiMaxBytes:
    // false for a missing file and, with a warning naming the file, for one
    // that is larger or that gives fewer bytes than its size.
    bool ReadWholeFile(const CPath& name, std::string& strContents, std::size_t uiMaxBytes = MAX_TEXT_FILE_BYTES);
    // Removes the file on disk that a load of the name would open first
    // (archives are left alone); false when none was there.
    bool RemoveFile(const CPath& name) const;
    // Replaces the whole file at the first candidate whose folder exists, so
    // that on any failure the old file stays as it was: false, with a warning.
    bool SaveFile(const CPath& name, const void* pData, std::size_t uiSize);

    // The archive that served the last archive lookup, or null.
    CBig* GetCurrentBig() const { return m_pCurrentBig; }

private:
    struct SArchive
    {
        std::unique_ptr<CBig> pBig; // null until loaded, and again after a failed load
        EArchiveKind eKind;
    };

    std::unique_ptr<CFileBase> FindInArchives(const CPath& path);
    CBig* LoadArchive(const CPath& key, SArchive& archive);
    std::unique_ptr<CFileBase> OpenInArchive(CBig& big, const CPath& key, const CPath& path) const;
    // A candidate path, or the empty path when it cannot be built.
    static CPath Candidate(const CPath& path);
    // Where LoadFile looks for a name, in order.
    std::vector<CPath> Candidates(const CPath& name) const;

    // Ordered by path, which fixes the order in which archives are searched.
    std::map<CPath, SArchive> m_mArchives;
    CBig* m_pCurrentBig = nullptr;
    std::unique_ptr<CPath> m_pCurrentBigPath;
    std::unique_ptr<CFileSystemConfig> m_pConfig;
    CLog* m_pLog = nullptr;
};
} // namespace Sdk
