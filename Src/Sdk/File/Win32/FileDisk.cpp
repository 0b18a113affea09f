#include "Sdk/File/Win32/FileDisk.h"

#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Output.h"
#include "Sdk/File/FileOperations.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace Sdk
{
namespace Win32
{
namespace
{
struct SModeLetter
{
    std::uint32_t uiFlag;
    char cLetter;
};

const SModeLetter ACCESS_LETTERS[] = {{FILE_READ, 'r'}, {FILE_WRITE, 'w'}, {FILE_APPEND, 'a'}};

// Seek origins 0, 1 and 2 in the C library's terms.
const int SEEK_ORIGINS[] = {SEEK_SET, SEEK_END, SEEK_CUR};

std::string BuildModeText(std::uint32_t uiMode)
{
    std::string strMode;
    for (const SModeLetter& letter : ACCESS_LETTERS)
    {
        if (uiMode & letter.uiFlag)
            strMode += letter.cLetter;
    }
    strMode += (uiMode & FILE_TEXT) ? 't' : 'b';
    SDK_ASSERT_TEXT(strMode.size() >= 2, "0", "Invalid disk-file openning mode");
    return strMode;
}
} // namespace

CFileDisk::~CFileDisk()
{
    Close();
    ReleaseBuffer();
}

bool CFileDisk::Open(const CPath& path, std::uint32_t uiMode, std::uint32_t uiBufferSize)
{
    const std::string strMode = BuildModeText(uiMode);
    return Open(path, uiMode, strMode.c_str(), uiBufferSize);
}

bool CFileDisk::Open(const CPath& path, std::uint32_t uiMode, const char* szModeText, std::uint32_t uiBufferSize)
{
    Close();
    ReleaseBuffer();
    m_eMode = uiMode;
    m_bGood = !path.IsEmpty() && OpenStream(path, szModeText);
    m_uiPosition = 0;
    m_uiFill = 0;
    m_uiCapacity = uiBufferSize;
    if (!m_bGood || m_uiCapacity == 0)
        return m_bGood;
    AllocateBuffer();
    if (m_pBuffer && (m_eMode & FILE_READ))
        Preload();
    return m_bGood;
}

bool CFileDisk::OpenStream(const CPath& path, const char* szModeText)
{
    const bool bReading = (m_eMode & FILE_READ) != 0;
    const bool bOnlyReading = bReading && (m_eMode & (FILE_WRITE | FILE_APPEND)) == 0;
    // A file is found whatever the letter case of its name. A read tries the
    // name as given first; a write goes to the file that is there in another
    // case rather than making a second one beside it.
    const CPath target = bReading ? path : ResolveNameCase(path);
    const auto open = [&](const CPath& name)
    {
        return bOnlyReading ? OpenRegularForReading(name, szModeText)
                            : std::fopen(name.ToNativeString().c_str(), szModeText);
    };
    m_pStream = open(target);
    if (!m_pStream && bReading && errno == ENOENT)
    {
        const CPath resolved = ResolveNameCase(path);
        if (resolved.ToString() != path.ToString())
            m_pStream = open(resolved);
    }
    // Folders open as streams here, but they are not files; nor, to read,
    // are pipes and devices, which may block or never end. (A write may go
    // to a device: a full one tells a failing disk.)
    struct stat info = {};
    if (m_pStream && ::fstat(fileno(m_pStream), &info) == 0 &&
        (S_ISDIR(info.st_mode) || (bReading && !S_ISREG(info.st_mode))))
    {
        if (!S_ISDIR(info.st_mode))
            SDK_WARNING("File %s is no regular file: it is not opened", path.ToString().c_str());
        std::fclose(m_pStream);
        m_pStream = nullptr;
    }
    return m_pStream != nullptr;
}

std::FILE* CFileDisk::OpenRegularForReading(const CPath& path, const char* szModeText)
{
    // Opened without blocking (a named pipe without a writer would hold the
    // open for ever) and taken only when it is a regular file.
    const int iFd = ::open(path.ToNativeString().c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (iFd < 0)
        return nullptr;
    struct stat info = {};
    if (::fstat(iFd, &info) != 0 || !S_ISREG(info.st_mode))
    {
        if (!S_ISDIR(info.st_mode))
            SDK_WARNING("File %s is no regular file: it is not opened", path.ToString().c_str());
        ::close(iFd);
        errno = EINVAL;
        return nullptr;
    }
    ::fcntl(iFd, F_SETFL, ::fcntl(iFd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* pStream = ::fdopen(iFd, szModeText);
    if (!pStream)
        ::close(iFd);
    return pStream;
}

void CFileDisk::AllocateBuffer()
{
    // The stream's own size: the name may have matched in another letter case.
    struct stat info = {};
    const std::uint64_t uiSize = ::fstat(fileno(m_pStream), &info) == 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
    m_uiCapacity = static_cast<std::uint32_t>(std::min<std::uint64_t>(m_uiCapacity, uiSize));
    if (m_uiCapacity == 0)
        return;
    m_pBuffer = static_cast<std::uint8_t*>(std::calloc(static_cast<std::size_t>(m_uiCapacity) + 1, 1));
    SDK_ASSERT(m_pBuffer, "Cannot allocate file internal buffer");
    if (!m_pBuffer)
        m_uiCapacity = 0;
}

void CFileDisk::Preload()
{
    std::uint8_t* pDestination = m_pBuffer;
    m_uiPreloaded += Read(pDestination, m_uiCapacity);
    Seek(0, FILE_SEEK_START);
}

bool CFileDisk::Close()
{
    if (!m_pStream)
        return false;
    const bool bWriting = !(m_eMode & FILE_READ);
    bool bDone = m_bGood && Flush();
    // The last bytes of a written file may fail only here (a full disk).
    bDone = std::fclose(m_pStream) == 0 && bDone;
    m_pStream = nullptr;
    m_bGood = false;
    return bDone || !bWriting;
}

void CFileDisk::ReleaseBuffer()
{
    if (!m_bUserBuffer)
        std::free(m_pBuffer);
    // A buffer handed over to the caller stays theirs; the next one is ours.
    m_bUserBuffer = false;
    m_pBuffer = nullptr;
    m_uiCapacity = 0;
    m_uiPreloaded = 0;
}

bool CFileDisk::Flush()
{
    SDK_ASSERT(m_bGood, "Cannot flush this file (Due to previous error)");
    if (m_eMode & FILE_READ)
    {
        m_uiFill = 0;
    }
    else
    {
        // The C library's own buffer goes too, so that a failing disk shows here.
        const std::size_t uiWritten =
            m_pStream && m_uiPosition > 0 ? std::fwrite(m_pBuffer, 1, m_uiPosition, m_pStream) : 0;
        if (!m_pStream || uiWritten < m_uiPosition || std::fflush(m_pStream) != 0 || std::ferror(m_pStream))
        {
            m_bGood = false;
            return false;
        }
    }
    m_uiPosition = 0;
    return true;
}

bool CFileDisk::Sync()
{
    SDK_ASSERT(m_bGood, "Cannot flush this file (Due to previous error)");
    if (!(m_eMode & FILE_READ) && m_pStream && (std::fflush(m_pStream) != 0 || std::ferror(m_pStream)))
    {
        m_bGood = false;
        return false;
    }
    return m_bGood;
}

void CFileDisk::Seek(std::int32_t iOffset, std::int32_t iOrigin)
{
    if (iOrigin < FILE_SEEK_START || iOrigin > FILE_SEEK_CURRENT)
    {
        SDK_ASSERT(0, "Invalid seek mode");
        return;
    }
    SDK_ASSERT(!(m_eMode & FILE_APPEND), "Unappropriated file mode for seeking");
    if (!m_bGood)
        return;
    std::int64_t iStreamOffset = iOffset;
    if (iOrigin == FILE_SEEK_CURRENT && (m_eMode & FILE_READ))
    {
        const std::int64_t iTarget = std::int64_t(m_uiPosition) + iOffset;
        if (iTarget >= 0 && iTarget < std::int64_t(m_uiFill))
        {
            m_uiPosition = static_cast<std::uint32_t>(iTarget);
            return;
        }
        // The stream stands at the end of the buffered bytes.
        iStreamOffset += std::int64_t(m_uiPosition) - std::int64_t(m_uiFill);
    }
    // A writing file's flush moves the stream past its waiting bytes, which is
    // where a relative seek starts from.
    Flush();
    m_bGood = std::fseek(m_pStream, static_cast<long>(iStreamOffset), SEEK_ORIGINS[iOrigin]) == 0;
}

std::int32_t CFileDisk::Tell() const
{
    return m_bGood ? static_cast<std::int32_t>(std::ftell(m_pStream)) : 0;
}

std::uint32_t CFileDisk::Read(std::uint8_t*& pDestination, std::uint32_t uiCount)
{
    if (!(m_eMode & FILE_READ))
    {
        SDK_ASSERT(0, "Unappropriated file mode for reading");
        return 0;
    }
    if (!m_bGood || uiCount == 0)
        return 0;
    const std::uint32_t uiAvailable = m_uiFill > m_uiPosition ? m_uiFill - m_uiPosition : 0;
    if (uiCount <= uiAvailable)
    {
        std::memcpy(pDestination, m_pBuffer + m_uiPosition, uiCount);
        m_uiPosition += uiCount;
        return uiCount;
    }
    if (uiAvailable > 0)
    {
        std::memcpy(pDestination, m_pBuffer + m_uiPosition, uiAvailable);
        pDestination += uiAvailable;
        uiCount -= uiAvailable;
    }
    Flush();
    if (uiCount > m_uiCapacity)
        return uiAvailable + static_cast<std::uint32_t>(std::fread(pDestination, 1, uiCount, m_pStream));
    m_uiFill = static_cast<std::uint32_t>(std::fread(m_pBuffer, 1, m_uiCapacity, m_pStream));
    uiCount = std::min(uiCount, m_uiFill);
    // The preload reads into the buffer itself.
    std::memmove(pDestination, m_pBuffer, uiCount);
    m_uiPosition = uiCount;
    return uiAvailable + uiCount;
}

std::uint32_t CFileDisk::Write(const std::uint8_t* pSource, std::uint32_t uiCount)
{
    SDK_ASSERT(!(m_eMode & FILE_READ), "Unappropriated file mode for writing");
    if (!m_bGood || uiCount == 0)
        return 0;
    const std::uint32_t uiRoom = m_uiCapacity > m_uiPosition ? m_uiCapacity - m_uiPosition : 0;
    if (uiCount <= uiRoom)
    {
        std::memcpy(m_pBuffer + m_uiPosition, pSource, uiCount);
        m_uiPosition += uiCount;
        return uiCount;
    }
    std::uint32_t uiCopied = 0;
    if (uiRoom > 0)
    {
        std::memcpy(m_pBuffer + m_uiPosition, pSource, uiRoom);
        m_uiPosition = m_uiCapacity;
        pSource += uiRoom;
        uiCount -= uiRoom;
        uiCopied = uiRoom;
    }
    if (!Flush())
        return 0;
    if (uiCount >= m_uiCapacity)
        return uiCopied + static_cast<std::uint32_t>(std::fwrite(pSource, 1, uiCount, m_pStream));
    std::memcpy(m_pBuffer, pSource, uiCount);
    m_uiPosition = uiCount;
    return uiCopied + uiCount;
}
} // namespace Win32
} // namespace Sdk
