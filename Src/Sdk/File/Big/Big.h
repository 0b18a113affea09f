#pragma once

#include "Sdk/File/FileBase.h"
#include "Sdk/File/Path.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Sdk
{
class CFileSystem;
class CLog;

// A read-only archive ("Big" file) that the file system searches after the
// disk. It reads its entry list once, at Load, and then extracts one entry at
// a time, whole, into a memory file that belongs to the caller and does not
// depend on the archive staying loaded.
//
// Entry names are data from the archive: a name that could stand for a place
// outside the folder the archive stands for (a ".." element, a leading
// separator, a drive or any ":") is refused at Load and never found.
class CBig
{
public:
    explicit CBig(CFileSystem* pFileSystem) : m_pFileSystem(pFileSystem) {}
    CBig(const CBig&) = delete;
    CBig& operator=(const CBig&) = delete;
    virtual ~CBig() = default;

    // Reads the entry list; the log, when given, receives the entry names.
    virtual bool Load(const CPath& path, CLog* pLog) = 0;
    virtual bool Unload() = 0;
    virtual bool IsLoaded() const = 0;
    // The entry as a new memory file, or null when it is absent or cannot be
    // extracted.
    virtual std::unique_ptr<CFileBase> Open(const CPath& name) = 0;
    // A second way of loading that archives do not provide.
    virtual bool LoadOther(const CPath& path) = 0;

    CFileSystem* GetFileSystem() const { return m_pFileSystem; }

    // Entries larger than this, as their headers give it, are refused before
    // anything is allocated for them.
    void SetMaxEntrySize(std::uint64_t uiBytes) { m_uiMaxEntrySize = uiBytes; }
    std::uint64_t GetMaxEntrySize() const { return m_uiMaxEntrySize; }
    // The bytes all entries together may take from one load of the archive
    // on; an entry that would go past it is refused the same way.
    void SetMaxTotalSize(std::uint64_t uiBytes) { m_uiMaxTotalSize = uiBytes; }
    std::uint64_t GetMaxTotalSize() const { return m_uiMaxTotalSize; }

    // The key under which a name meets the entry table: "é" in the Windows
    // code (0xE9) becomes its OEM code (0x82), "/" becomes "\\" and letters
    // are upper case.
    static std::string MakeEntryKey(const std::string& strName);
    // False for names that reach outside the archive's folder.
    static bool IsSafeEntryName(const std::string& strName);

protected:
    // Adds {key of the name, index} unless the key is already there or the
    // name is unsafe (then a warning names it).
    void AddEntry(const std::string& strName, std::int32_t iIndex, const CPath& archivePath);
    // The entry's index, or -1.
    std::int32_t FindEntry(const CPath& name) const;
    void ClearEntries() { m_mEntries.clear(); }
    std::size_t GetEntryCount() const { return m_mEntries.size(); }

    // The archive file as spelled on disk (names match without regard to case).
    static CPath ResolveArchivePath(const CPath& path);
    // Writes the warning for an archive that is there but cannot be read.
    static void WarnDamaged(const CPath& path, const std::string& strReason);
    // False, with a warning naming the entry, for a size above the entry
    // limit or one the total of this load has no room left for; true counts
    // the size into that total.
    bool AdmitEntrySize(std::uint64_t uiSize, const CPath& archivePath, const CPath& name);
    // A new load of the archive starts its total afresh.
    void ResetServedTotal() { m_uiServedTotal = 0; }

private:
    CFileSystem* m_pFileSystem;
    std::uint64_t m_uiMaxEntrySize = DEFAULT_MAX_ARCHIVE_ENTRY_SIZE;
    std::uint64_t m_uiMaxTotalSize = DEFAULT_MAX_ARCHIVE_TOTAL_SIZE;
    std::uint64_t m_uiServedTotal = 0;
    std::map<std::string, std::int32_t> m_mEntries;
};
} // namespace Sdk
