#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The RAR archive reader that the kit's ".rar" archives use: open an archive
// (its signature is checked), walk its file headers, save and restore the
// walk's position, and unpack the current file into memory.
namespace Platform
{
namespace UnRar
{
// Block type of a file header.
constexpr std::uint8_t FILE_HEAD = 0x74;
// File-header flags.
constexpr std::uint16_t LHD_SPLIT_BEFORE = 0x0001;
constexpr std::uint16_t LHD_DIRECTORY = 0x00E0;

// What a file header stands for besides a file of its own.
enum class ERedirection
{
    None,
    HardLink, // the bytes of another entry, named in strRedirectionTarget
    FileCopy, // the same
    Other,    // a symbolic link or a junction: nothing the archive holds
};

struct SBlockHeader
{
    std::uint8_t ucType = 0;
    std::uint16_t usFlags = 0;
    // The name as stored: bytes in the OEM code page (UTF-8 in RAR 5
    // archives), "\\" or "/" separated.
    std::string strFileName;
    bool bUtf8Name = false;
    std::uint64_t uiUnpackedSize = 0;
    ERedirection eRedirection = ERedirection::None;
    // The entry's name as stored in the archive (UTF-8 in RAR 5 archives).
    std::string strRedirectionTarget;
};

// One archive. Only file headers are handed out by the walk; the other blocks
// (marker, archive header, end of archive) are read past. Single-volume
// archives only.
class CArchive
{
public:
    CArchive();
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    // False when the file cannot be read or is not a RAR archive.
    bool Open(const std::string& strPath);
    bool Close();
    bool IsOpened() const;

    // Reads the header at the walk's position into GetHeader; false at the end
    // of the archive or at a damaged header (then IsDamaged answers true).
    bool ReadHeader();
    const SBlockHeader& GetHeader() const { return m_header; }
    // Moves the walk past the header last read.
    void SeekToNext();
    std::size_t Tell() const { return m_uiPosition; }
    void Seek(std::size_t uiPosition) { m_uiPosition = uiPosition; }

    // Unpacks the file of the header last read into pBuffer, which holds
    // uiSize bytes; true when the whole file came out and its checksum held
    // (stored files included, whose checksum is read from the raw headers).
    bool ExtractCurrentFile(std::uint8_t* pBuffer, std::uint64_t uiSize);

    bool IsDamaged() const { return m_bDamaged; }
    // What went wrong last, for the caller's messages.
    const std::string& GetErrorText() const { return m_strError; }

private:
    struct SReader;

    bool ReadAllHeaders();
    bool MoveReaderTo(std::size_t uiIndex);

    std::string m_strPath;
    std::vector<SBlockHeader> m_lHeaders;
    // One per header when the raw headers could be read; none otherwise.
    std::vector<std::optional<std::uint32_t>> m_vChecksums;
    std::unique_ptr<SReader> m_pReader;
    SBlockHeader m_header;
    std::size_t m_uiPosition = 0;
    std::size_t m_uiCurrent = 0;
    bool m_bOpened = false;
    bool m_bDamaged = false;
    std::string m_strError;
};
} // namespace UnRar
} // namespace Platform
