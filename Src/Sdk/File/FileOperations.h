#pragma once

#include "Sdk/File/Path.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// File operations of the kit. None of them throws: a failure is recorded on
// the error stack under "File operation" and the operation answers its
// fallback (false or 0).
namespace Sdk
{
bool Exists(const CPath& path);
// False for a missing path, without an error record.
bool IsDirectory(const CPath& path);
// The low 32 bits of the size in bytes.
std::uint32_t FileSize(const CPath& path);
// Seconds since 1970-01-01 00:00 UTC.
std::int64_t LastWriteTime(const CPath& path);
// True when the folder was created, false when it was already there.
bool CreateDirectory(const CPath& path);
// Creates every missing parent first; an existing path that is not a folder
// is an "already exists" error.
bool CreateDirectories(const CPath& path);
// True when the path is a folder afterwards, whoever made it: another process
// may create it between a look and the making, which CreateDirectories then
// answers with false.
bool EnsureDirectories(const CPath& path);
// True when a file or an empty folder was removed, false when nothing was there.
bool Remove(const CPath& path);
bool Rename(const CPath& from, const CPath& to);
bool Copy(const CPath& from, const CPath& to, bool bFailIfExists);
// Replaces the file's whole contents through a new file renamed over it, so
// that on any failure the old file stays as it was: false, with a warning
// naming the file.
bool SaveWholeFile(const CPath& path, const void* pData, std::size_t uiSize);

// The bound of every text the game reads whole (scripts, settings, SQL).
constexpr std::size_t MAX_TEXT_FILE_BYTES = std::size_t{16} << 20;
// The file's whole contents, read to its end (a device or a pipe as well) but
// never more than uiMaxBytes: false for a missing file, and, with a warning
// naming the file, for one that is larger or cannot be read.
bool ReadWholeFile(const CPath& path, std::string& strContents, std::size_t uiMaxBytes = MAX_TEXT_FILE_BYTES);
// The warning of every whole-file read refused for the file's size.
void WarnFileTooLarge(const CPath& path, std::size_t uiMaxBytes);

// The path as it is spelled on disk. File names are matched without regard to
// letter case, as the data and the settings expect: each element that is not
// found as given is looked up case-insensitively in its folder (the first
// match in byte order wins). Elements from the first one that matches nothing
// stay as given, so a path to be created keeps its spelling.
CPath ResolveNameCase(const CPath& path);

// Walks the entries of one folder, "." and ".." left out, in byte order of
// their names. Copies share one search and move together.
class CDirectoryIterator
{
public:
    CDirectoryIterator();
    explicit CDirectoryIterator(const CPath& folder);
    ~CDirectoryIterator();

    // Starts a new search; false (and an error record naming the folder) when
    // the folder cannot be read.
    bool First(const CPath& folder);
    void Next();
    // The current entry (folder / name), or the empty path after the end.
    const CPath& GetPath() const;

private:
    struct SState;
    std::shared_ptr<SState> m_pState;
};
} // namespace Sdk
