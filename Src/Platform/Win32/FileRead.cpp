/*
 * Reads a whole file into a string block by block, with the caller's bound as the limit on what
 * may be kept. The size the kernel reports only serves to refuse a large regular file early. The
 * loop counts the bytes that really arrive, so a device or a growing file meets the same bound. A
 * scoped object owns the descriptor and closes it on every return.
 */
#include "Platform/Win32/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace Platform
{
namespace Win32
{
namespace
{
constexpr std::size_t READ_BLOCK = 64 * 1024;

class CDescriptor
{
public:
    explicit CDescriptor(int iFd) : m_iFd(iFd) {}
    ~CDescriptor()
    {
        if (m_iFd >= 0)
            ::close(m_iFd);
    }
    CDescriptor(const CDescriptor&) = delete;
    CDescriptor& operator=(const CDescriptor&) = delete;
    int Get() const { return m_iFd; }

private:
    int m_iFd;
};

EFileRead Fail(std::string* pstrError, int iErrno)
{
    if (pstrError)
        *pstrError = std::strerror(iErrno);
    return EFileRead::Failed;
}
} // namespace

EFileRead ReadFileContents(const std::string& strPath, std::size_t uiMaxBytes, std::string& strContents,
                           std::string* pstrError)
{
    strContents.clear();
    // Non-blocking: a pipe without a writer must not hold the game.
    const CDescriptor fd(::open(strPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    // ENOTDIR means that a parent in the path is not a folder, so the file cannot exist there
    // either.
    if (fd.Get() < 0)
        return errno == ENOENT || errno == ENOTDIR ? EFileRead::Missing : Fail(pstrError, errno);
    struct stat info = {};
    if (::fstat(fd.Get(), &info) != 0)
        return Fail(pstrError, errno);
    if (S_ISDIR(info.st_mode))
        return Fail(pstrError, EISDIR);
    if (S_ISREG(info.st_mode) && static_cast<unsigned long long>(info.st_size) > uiMaxBytes)
        return EFileRead::TooLarge;
    for (;;)
    {
        const std::size_t uiOld = strContents.size();
        // One byte past the bound tells a file that is too large.
        const std::size_t uiWanted = std::min(READ_BLOCK, uiMaxBytes + 1 - uiOld);
        strContents.resize(uiOld + uiWanted);
        const ssize_t iRead = ::read(fd.Get(), strContents.data() + uiOld, uiWanted);
        if (iRead < 0 && errno == EINTR)
        {
            // Drops the bytes that resize added, so that the retry starts from the same size.
            strContents.resize(uiOld);
            continue;
        }
        if (iRead < 0)
        {
            // Saved first, since later calls may change errno.
            const int iErrno = errno;
            strContents.clear();
            return Fail(pstrError, iErrno);
        }
        strContents.resize(uiOld + static_cast<std::size_t>(iRead));
        if (iRead == 0)
            return EFileRead::Read;
        if (strContents.size() > uiMaxBytes)
        {
            // clear alone may keep the memory; shrink_to_fit asks to give it back.
            strContents.clear();
            strContents.shrink_to_fit();
            return EFileRead::TooLarge;
        }
    }
}
} // namespace Win32
} // namespace Platform
