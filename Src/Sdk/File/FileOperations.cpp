/*
 * Wraps the standard file-system calls so that a failure becomes an error-stack record and a plain
 * fallback value. The queries and changes run through FileOperation, which passes an error code to
 * the call and lets GuardFileCall record what is left in it; a lambda that clears the code makes
 * that case count as no failure. ResolveNameCase uses Exists and folder listings to find a path
 * whose letters differ in case on disk. SaveWholeFile and ReadWholeFile use platform functions
 * instead and report through warnings.
 */
#include "Sdk/File/FileOperations.h"

#include "Platform/Win32/FileRead.h"
#include "Platform/Win32/FileReplace.h"
#include "Sdk/Common/Output.h"

#include "Sdk/File/FileError.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <vector>

namespace Sdk
{
namespace fs = std::filesystem;

namespace
{
fs::path ToFs(const CPath& path)
{
    return fs::path(path.ToNativeString());
}

bool IsNotFound(const std::error_code& ec)
{
    // The second code arises when a middle part of the path is a file, as in a.txt/b; nothing can
    // exist there either.
    return ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory;
}

// Runs fnCall (which fills its error code) under "File operation"; answers
// the fallback when it failed.
template <typename T, typename F> T FileOperation(T fallback, F&& fnCall)
{
    T result = fallback;
    const int iError = GuardFileCall(CONTEXT_FILE_OPERATION,
                                     [&]
                                     {
                                         std::error_code ec;
                                         result = fnCall(ec);
                                         return ec ? ec.value() : 0;
                                     });
    // The call may have set a result before it reported an error, so the result counts only
    // without one.
    return iError != 0 ? fallback : result;
}

bool AsciiEqualNoCase(const std::string& strLeft, const std::string& strRight)
{
    return strLeft.size() == strRight.size() &&
           std::equal(strLeft.begin(), strLeft.end(), strRight.begin(),
                      [](char a, char b)
                      {
                          const auto ua = static_cast<unsigned char>(a);
                          const auto ub = static_cast<unsigned char>(b);
                          // Folds only A to Z: 'A' is 65, and 32 more gives 97, 'a'. Bytes from
                          // 128 up must match exactly.
                          return (ua >= 'A' && ua <= 'Z' ? ua + 32 : ua) == (ub >= 'A' && ub <= 'Z' ? ub + 32 : ub);
                      });
}

// The entry of folder whose name matches strName without regard to case, or
// an empty text.
std::string FindEntryNoCase(const fs::path& folder, const std::string& strName)
{
    std::error_code ec;
    std::vector<std::string> matches;
    // An empty folder stands for the current one. An error ends the loop and keeps the matches
    // found so far.
    for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end; !ec && it != end;
         it.increment(ec))
    {
        const std::string strEntry = it->path().filename().string();
        if (AsciiEqualNoCase(strEntry, strName))
            matches.push_back(strEntry);
    }
    if (matches.empty())
        return std::string();
    // The listing order is not fixed, so the smallest name in byte order is taken: of DATA and
    // Data, DATA wins.
    return *std::min_element(matches.begin(), matches.end());
}
} // namespace

bool Exists(const CPath& path)
{
    // fs::exists clears the code for a missing path, so asking about one leaves no record.
    return FileOperation(false, [&](std::error_code& ec) { return fs::exists(ToFs(path), ec); });
}

bool IsDirectory(const CPath& path)
{
    return FileOperation(false,
                         [&](std::error_code& ec)
                         {
                             const bool bDirectory = fs::is_directory(ToFs(path), ec);
                             // is_directory reports a missing path as an error; without the clear,
                             // a mere question would leave a record.
                             if (IsNotFound(ec))
                                 ec.clear();
                             return bDirectory;
                         });
}

std::uint32_t FileSize(const CPath& path)
{
    return FileOperation(std::uint32_t(0),
                         [&](std::error_code& ec)
                         {
                             // A missing file is a recorded failure here, so an answer of 0 can
                             // mean an empty file or an error.
                             const std::uintmax_t uiSize = fs::file_size(ToFs(path), ec);
                             return ec ? std::uint32_t(0) : static_cast<std::uint32_t>(uiSize & 0xFFFFFFFFu);
                         });
}

std::int64_t LastWriteTime(const CPath& path)
{
    return FileOperation(std::int64_t(0),
                         [&](std::error_code& ec)
                         {
                             // stat gives the time in the system epoch, which is the one asked for.
                             struct stat info = {};
                             if (::stat(path.ToNativeString().c_str(), &info) != 0)
                             {
                                 // errno is taken right after the call, before another library
                                 // call can change it.
                                 ec.assign(errno, std::generic_category());
                                 return std::int64_t(0);
                             }
                             return static_cast<std::int64_t>(info.st_mtime);
                         });
}

bool CreateDirectory(const CPath& path)
{
    // False without a record when the folder is already there; a missing parent is recorded as a
    // failure.
    return FileOperation(false, [&](std::error_code& ec) { return fs::create_directory(ToFs(path), ec); });
}

bool CreateDirectories(const CPath& path)
{
    if (path.IsEmpty())
        return false;
    return FileOperation(false,
                         [&](std::error_code& ec)
                         {
                             const fs::path target = ToFs(path);
                             const fs::file_status status = fs::status(target, ec);
                             if (fs::exists(status))
                             {
                                 // An existing folder gives false with no record, as nothing was
                                 // created; a file in its place is recorded as file_exists.
                                 ec = fs::is_directory(status) ? std::error_code()
                                                               : std::make_error_code(std::errc::file_exists);
                                 return false;
                             }
                             // status has set the code for a missing target, which is the very
                             // case to go on with.
                             ec.clear();
                             return fs::create_directories(target, ec);
                         });
}

bool EnsureDirectories(const CPath& path)
{
    // CreateDirectories answers false for a folder that is already there; the second test turns
    // that into true.
    return CreateDirectories(path) || IsDirectory(path);
}

bool Remove(const CPath& path)
{
    // A folder goes only when it is empty; a path that is not there gives false with no record.
    return FileOperation(false, [&](std::error_code& ec) { return fs::remove(ToFs(path), ec); });
}

bool Rename(const CPath& from, const CPath& to)
{
    return FileOperation(false,
                         [&](std::error_code& ec)
                         {
                             // An existing target file is replaced. fs::rename returns nothing, so
                             // the code decides the answer.
                             fs::rename(ToFs(from), ToFs(to), ec);
                             return !ec;
                         });
}

bool Copy(const CPath& from, const CPath& to, bool bFailIfExists)
{
    // A missing source ends here with no record, before the target is touched.
    if (!Exists(from))
        return false;
    if (Exists(to))
    {
        if (bFailIfExists)
            return false;
        Remove(to);
    }
    // copy_options::none fails on an existing target, so one that Remove could not delete shows up
    // here as a recorded error.
    return FileOperation(false, [&](std::error_code& ec)
                         { return fs::copy_file(ToFs(from), ToFs(to), fs::copy_options::none, ec); });
}

CPath ResolveNameCase(const CPath& path)
{
    if (path.IsEmpty() || Exists(path))
        return path;
    CPath resolved = path.GetRoot();
    CPath rest = path.GetRelative();
    bool bMatching = true;
    // Rebuilds the path name by name: with data/Maps on disk, Data/maps/x.bin becomes
    // data/Maps/x.bin even if x.bin is missing.
    while (!rest.IsEmpty())
    {
        const std::string strName = rest.GetFirst();
        rest = rest.GetWithoutFirst();
        // After the first name without a match the rest is added as given, with no more disk
        // access, since nothing lies below a missing folder.
        if (bMatching && !Exists(resolved / CPath(strName)))
        {
            const std::string strOnDisk = FindEntryNoCase(ToFs(resolved), strName);
            bMatching = !strOnDisk.empty();
            resolved /= CPath(bMatching ? strOnDisk : strName);
        }
        else
        {
            resolved /= CPath(strName);
        }
    }
    return resolved;
}
bool SaveWholeFile(const CPath& path, const void* pData, std::size_t uiSize)
{
    std::string strError;
    if (Platform::Win32::ReplaceFileContents(path.ToNativeString(), pData, uiSize, &strError))
        return true;
    SDK_WARNING("Could not save %s (%s)", path.ToString().c_str(), strError.c_str());
    return false;
}

void WarnFileTooLarge(const CPath& path, std::size_t uiMaxBytes)
{
    SDK_WARNING("File %s refused: it is larger than the %zu bytes allowed", path.ToString().c_str(), uiMaxBytes);
}

bool ReadWholeFile(const CPath& path, std::string& strContents, std::size_t uiMaxBytes)
{
    std::string strError;
    switch (Platform::Win32::ReadFileContents(path.ToNativeString(), uiMaxBytes, strContents, &strError))
    {
    case Platform::Win32::EFileRead::Read:
        return true;
    // A missing file fails without a warning; the caller decides whether that matters.
    case Platform::Win32::EFileRead::Missing:
        return false;
    case Platform::Win32::EFileRead::TooLarge:
        WarnFileTooLarge(path, uiMaxBytes);
        return false;
    case Platform::Win32::EFileRead::Failed:
        // Goes on to the warning below, which carries the platform's error text.
        break;
    }
    SDK_WARNING("Could not read %s (%s)", path.ToString().c_str(), strError.c_str());
    return false;
}
} // namespace Sdk
