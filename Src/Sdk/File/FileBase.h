#pragma once

#include <cstdint>
#include <string>

namespace Sdk
{
// Mode flags of a file: exactly one of read, write or append, alone or with
// text. Without FILE_TEXT a file is binary.
enum EFileMode : std::uint32_t
{
    FILE_READ = 1,
    FILE_WRITE = 2,
    FILE_APPEND = 4,
    FILE_TEXT = 8,
};

// The buffer size that asks a disk file to hold the whole file: the file
// reduces it to its size, so a load is one allocation and one read.
constexpr std::uint32_t FILE_WHOLE_BUFFER = 0x7FFFFFFF;

// The largest archive entry extracted unless the file system's settings say
// otherwise: far above any data file, far below what a lying header claims.
constexpr std::uint64_t DEFAULT_MAX_ARCHIVE_ENTRY_SIZE = std::uint64_t{256} << 20;
// The most bytes one archive serves from its load on, all entries together,
// unless the settings say otherwise: an archive of a few megabytes cannot
// hand out gigabytes, entry after entry.
constexpr std::uint64_t DEFAULT_MAX_ARCHIVE_TOTAL_SIZE = std::uint64_t{1} << 30;

// Seek origins.
enum EFileSeek : std::int32_t
{
    FILE_SEEK_START = 0,
    FILE_SEEK_END = 1,
    FILE_SEEK_CURRENT = 2,
};

// The interface of every file the kit opens: a buffered disk file or a memory
// file (what an archive entry becomes). A file owns its buffer unless told by
// SetUserBuffer(true) that the buffer belongs to someone else, who then frees
// it with std::free.
class CFileBase
{
public:
    // Line reads stop after this many bytes when no maximum is given.
    static constexpr std::uint32_t DEFAULT_LINE_LENGTH = 2048;

    CFileBase() = default;
    CFileBase(const CFileBase&) = delete;
    CFileBase& operator=(const CFileBase&) = delete;
    virtual ~CFileBase() = default;

    // Empties the object's own buffer: writes the pending bytes, or drops the
    // read-ahead bytes.
    virtual bool Flush() = 0;
    // Hands the bytes buffered by the C library to the system.
    virtual bool Sync() = 0;
    virtual bool IsGood() const = 0;
    virtual void Seek(std::int32_t iOffset, std::int32_t iOrigin) = 0;
    virtual std::int32_t Tell() const = 0;
    virtual bool IsUnbuffered() const = 0;
    virtual std::uint8_t* GetBuffer() = 0;
    virtual const std::uint8_t* GetBuffer() const = 0;
    virtual std::uint32_t GetDataSize() const = 0;
    virtual std::uint32_t GetBufferCapacity() const = 0;
    virtual std::uint32_t GetBufferPosition() const = 0;
    virtual bool IsBufferAtEnd() const = 0;
    virtual void SetUserBuffer(bool bUserBuffer) = 0;
    // A disk file moves pDestination past the bytes it served from its buffer;
    // pass a fresh pointer variable and do not use it afterwards.
    virtual std::uint32_t Read(std::uint8_t*& pDestination, std::uint32_t uiCount) = 0;
    virtual std::uint32_t Write(const std::uint8_t* pSource, std::uint32_t uiCount) = 0;

    // Line reads accept "\n" and "\r\n" and drop every "\r". At most uiMaxLength
    // bytes are stored (the rest of a longer line is left for the next call),
    // followed by a 0 byte, so szBuffer needs uiMaxLength + 1 bytes. True when
    // at least one byte, line end included, was consumed.
    bool ReadLine(char* szBuffer, std::uint32_t uiMaxLength);
    bool ReadLine(std::string& strLine, std::uint32_t uiMaxLength);
    bool ReadLine(std::string& strLine);
    // Writes the text and "\n"; true when anything was written.
    bool WriteLine(const char* szText);
    bool WriteLine(const std::string& strText);
};
} // namespace Sdk
