/*
 * Puts new contents in place of a file by writing a temporary file beside it and renaming that
 * over the target. The path is first resolved through a symbolic link, so the link stays and the
 * file it points at changes. The order write, flush, close, rename matters: the rename runs only
 * after the three before it have succeeded, and until then the old file is untouched. The first
 * failure decides the message, and the temporary file is then removed.
 */
#include "Platform/Win32/FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace Platform
{
namespace Win32
{
namespace
{
bool Fail(std::string* pstrError, const std::string& strWhat, const std::string& strPath, int iErrno)
{
    if (pstrError)
        *pstrError = strWhat + " " + strPath + ": " + std::strerror(iErrno);
    return false;
}

// write may take fewer bytes than asked, so the loop moves on by what was taken. On false, errno
// holds the cause; a write that takes nothing reports no error of its own, so it is given ENOSPC.
bool WriteAll(int iFd, const void* pData, std::size_t uiSize)
{
    const auto* pBytes = static_cast<const unsigned char*>(pData);
    while (uiSize > 0)
    {
        const ssize_t iWritten = ::write(iFd, pBytes, uiSize);
        if (iWritten < 0 && errno == EINTR)
            continue;
        if (iWritten <= 0)
        {
            if (iWritten == 0)
                errno = ENOSPC;
            return false;
        }
        pBytes += iWritten;
        uiSize -= static_cast<std::size_t>(iWritten);
    }
    return true;
}

// The file a path names once its symbolic links are followed; the path itself
// when there is no such file yet.
std::string FollowLinks(const std::string& strPath)
{
    char acResolved[PATH_MAX];
    struct stat info = {};
    if (::lstat(strPath.c_str(), &info) == 0 && S_ISLNK(info.st_mode) && ::realpath(strPath.c_str(), acResolved))
        return acResolved;
    return strPath;
}

// "a.dat" gives ".", "/a.dat" gives "/" and "/x/a.dat" gives "/x".
std::string FolderOf(const std::string& strPath)
{
    const std::string::size_type uiSlash = strPath.rfind('/');
    if (uiSlash == std::string::npos)
        return ".";
    return uiSlash == 0 ? "/" : strPath.substr(0, uiSlash);
}

// A device or a pipe takes the bytes where it is.
bool WriteInPlace(const std::string& strPath, const void* pData, std::size_t uiSize, std::string* pstrError)
{
    const int iFd = ::open(strPath.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (iFd < 0)
        return Fail(pstrError, "Cannot open", strPath, errno);
    const bool bWritten = WriteAll(iFd, pData, uiSize);
    // close may change errno, so the cause of a failed write is saved before it.
    const int iWriteErrno = errno;
    // A device may not sync; its write and close results are what count.
    if (::close(iFd) != 0 && bWritten)
        return Fail(pstrError, "Cannot close", strPath, errno);
    return bWritten || Fail(pstrError, "Cannot write", strPath, iWriteErrno);
}
} // namespace

bool ReplaceFileContents(const std::string& strPath, const void* pData, std::size_t uiSize, std::string* pstrError)
{
    const std::string strTarget = FollowLinks(strPath);
    struct stat info = {};
    const bool bExists = ::stat(strTarget.c_str(), &info) == 0;
    if (bExists && S_ISDIR(info.st_mode))
        return Fail(pstrError, "Cannot replace", strTarget, EISDIR);
    if (bExists && !S_ISREG(info.st_mode))
        return WriteInPlace(strTarget, pData, uiSize, pstrError);

    // The folder and the temporary name both come from the resolved target, because rename works
    // only within one file system.
    const std::string strFolder = FolderOf(strTarget);
    std::string strTemplate = strTarget + ".XXXXXX";
    // mkostemp writes the name it chose over the six X's, so it needs a writable buffer with a
    // closing zero.
    std::vector<char> vTemp(strTemplate.begin(), strTemplate.end());
    vTemp.push_back('\0');
    const int iFd = ::mkostemp(vTemp.data(), O_CLOEXEC);
    if (iFd < 0)
        return Fail(pstrError, "Cannot create a file beside", strTarget, errno);
    const std::string strTemp(vTemp.data());
    // The new file keeps the old one's permissions; mkstemp made it 0600.
    ::fchmod(iFd, bExists ? (info.st_mode & 07777) : 0644);

    int iErrno = 0;
    const char* szWhat = nullptr;
    if (!WriteAll(iFd, pData, uiSize))
        szWhat = "Cannot write";
    else if (::fsync(iFd) != 0)
        szWhat = "Cannot flush";
    // Taken before close, which may change errno.
    if (szWhat)
        iErrno = errno;
    // The descriptor is closed in every case, but a failure here is reported only when nothing
    // failed before it.
    if (::close(iFd) != 0 && !szWhat)
    {
        szWhat = "Cannot close";
        iErrno = errno;
    }
    if (!szWhat && ::rename(strTemp.c_str(), strTarget.c_str()) != 0)
    {
        szWhat = "Cannot rename over";
        iErrno = errno;
    }
    if (szWhat)
    {
        ::unlink(strTemp.c_str());
        return Fail(pstrError, szWhat, strTarget, iErrno);
    }
    // The rename itself reaches the disk with its folder.
    const int iFolder = ::open(strFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (iFolder >= 0)
    {
        ::fsync(iFolder);
        ::close(iFolder);
    }
    return true;
}
} // namespace Win32
} // namespace Platform
