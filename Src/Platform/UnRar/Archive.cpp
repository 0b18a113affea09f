/*
 * Lists and unpacks RAR archives by reading the same file in two ways: libarchive supplies the
 * entries and their data, and a scan of the raw headers adds checksums and redirections. Open does
 * both and joins the results by index. ReadHeader and SeekToNext then walk the headers kept in
 * memory, while ExtractCurrentFile moves the forward-only libarchive reader to the current entry,
 * reopening the file when it is already past it.
 */
#include "Platform/UnRar/Archive.h"

#include <archive.h>
#include <archive_entry.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <optional>

namespace Platform
{
namespace UnRar
{
namespace
{
const std::size_t READ_BLOCK_SIZE = 64 * 1024;

// The literals add a terminator of their own, so users take sizeof minus one: 7 bytes here and 8
// for RAR 5.
const char RAR4_SIGNATURE[] = "Rar!\x1a\x07\x00";
const char RAR5_SIGNATURE[] = "Rar!\x1a\x07\x01\x00";
constexpr std::uint8_t RAR4_FILE_HEAD = 0x74;
constexpr std::uint8_t RAR4_END_HEAD = 0x7B;
constexpr std::uint16_t RAR4_LONG_BLOCK = 0x8000;
constexpr std::uint16_t RAR4_LARGE_FILE = 0x0100;
constexpr std::uint64_t RAR5_FILE_HEAD = 2;
constexpr std::uint64_t RAR5_ENCRYPTION_HEAD = 4;
constexpr std::uint64_t RAR5_END_HEAD = 5;
constexpr std::uint64_t RAR5_HAS_EXTRA = 0x0001;
constexpr std::uint64_t RAR5_HAS_DATA = 0x0002;
constexpr std::uint64_t RAR5_HAS_TIME = 0x0002;
constexpr std::uint64_t RAR5_HAS_CRC = 0x0004;
constexpr std::uint64_t RAR5_EXTRA_REDIRECTION = 5;
constexpr std::uint64_t RAR5_HARD_LINK = 4;
constexpr std::uint64_t RAR5_FILE_COPY = 5;
// Far above the longest name RAR writes.
constexpr std::uint64_t MAX_NAME_BYTES = 64 * 1024;

// Little-endian reads and RAR 5 variable-length integers over a file; every
// read answers false past the end, which ends the scan.
class CRawFile
{
public:
    explicit CRawFile(const std::string& strPath) : m_kStream(strPath, std::ios::binary) {}

    bool Bytes(std::uint64_t uiAt, void* pOut, std::size_t uiCount)
    {
        // An earlier read past the end leaves the stream in a failed state, in which further reads
        // would fail too, so it is cleared first.
        m_kStream.clear();
        m_kStream.seekg(static_cast<std::streamoff>(uiAt));
        m_kStream.read(static_cast<char*>(pOut), static_cast<std::streamsize>(uiCount));
        return static_cast<std::size_t>(m_kStream.gcount()) == uiCount;
    }
    template <typename T> bool Le(std::uint64_t uiAt, T& value)
    {
        unsigned char acBytes[sizeof(T)] = {};
        if (!Bytes(uiAt, acBytes, sizeof(T)))
            return false;
        value = 0;
        // Building from the last byte down makes the result independent of the machine's byte
        // order: bytes 34 12 give 0x1234.
        for (std::size_t i = sizeof(T); i-- > 0;)
            value = static_cast<T>((value << 8) | acBytes[i]);
        return true;
    }
    // Seven bits per byte, lowest group first, with the top bit set while more follow: 0x85 0x01
    // gives 5 + (1 << 7) = 133. The position moves past each byte read, so calls can be chained. A
    // number still unfinished after ten bytes is refused.
    bool VInt(std::uint64_t& uiAt, std::uint64_t& uiValue)
    {
        uiValue = 0;
        for (int iShift = 0; iShift < 64; iShift += 7)
        {
            std::uint8_t ucByte = 0;
            if (!Le(uiAt++, ucByte))
                return false;
            uiValue |= static_cast<std::uint64_t>(ucByte & 0x7F) << iShift;
            if (!(ucByte & 0x80))
                return true;
        }
        return false;
    }

private:
    std::ifstream m_kStream;
};

// What the raw file headers tell that the reader does not: the stored
// checksum and the file system redirection.
struct SRawFile
{
    // Stays empty when the header stores no checksum, which differs from a stored checksum of
    // zero.
    std::optional<std::uint32_t> oChecksum;
    ERedirection eRedirection = ERedirection::None;
    std::string strTarget;
};
using CRawFiles = std::vector<SRawFile>;

// Walks the blocks from behind the signature and adds one record per file header. True only when
// the end block is reached, so an archive that stops without one counts as not scanned.
bool ScanRar4(CRawFile& kFile, CRawFiles& vFiles)
{
    std::uint64_t uiAt = sizeof(RAR4_SIGNATURE) - 1;
    for (;;)
    {
        std::uint8_t ucType = 0;
        std::uint16_t usFlags = 0, usSize = 0;
        // Type, flags and size fill the header up to byte 7, so a smaller size cannot be right and
        // would leave the walk stuck in place.
        if (!kFile.Le(uiAt + 2, ucType) || !kFile.Le(uiAt + 3, usFlags) || !kFile.Le(uiAt + 5, usSize) || usSize < 7)
            return false;
        if (ucType == RAR4_END_HEAD)
            return true;
        std::uint64_t uiData = 0;
        // Only blocks with this flag have data behind the header. For large files the size has a
        // second, upper half: low 0 and high 1 mean 4 GiB.
        if (usFlags & RAR4_LONG_BLOCK)
        {
            std::uint32_t uiLow = 0, uiHigh = 0;
            if (!kFile.Le(uiAt + 7, uiLow))
                return false;
            if (ucType == RAR4_FILE_HEAD && (usFlags & RAR4_LARGE_FILE) && !kFile.Le(uiAt + 32, uiHigh))
                return false;
            uiData = (static_cast<std::uint64_t>(uiHigh) << 32) | uiLow;
        }
        if (ucType == RAR4_FILE_HEAD)
        {
            std::uint32_t uiCrc = 0;
            if (!kFile.Le(uiAt + 16, uiCrc))
                return false;
            vFiles.push_back({uiCrc, ERedirection::None, std::string()});
        }
        // The size covers the header alone, so the data is added: a 50-byte header at 7 with 1000
        // bytes of data puts the next block at 1057.
        uiAt += usSize + uiData;
    }
}

// The redirection record of a file header's extra area, when it has one.
bool ReadRedirection(CRawFile& kFile, std::uint64_t uiAt, std::uint64_t uiEnd, SRawFile& file)
{
    while (uiAt < uiEnd)
    {
        std::uint64_t uiField = uiAt, uiSize = 0, uiType = 0;
        if (!kFile.VInt(uiField, uiSize) || uiSize > uiEnd - uiField)
            return false;
        // The size counts from behind its own field, so records of other types can be skipped
        // without being understood.
        const std::uint64_t uiNext = uiField + uiSize;
        if (!kFile.VInt(uiField, uiType))
            return false;
        if (uiType == RAR5_EXTRA_REDIRECTION)
        {
            std::uint64_t uiKind = 0, uiFlags = 0, uiLength = 0;
            // The three numbers may have run past the record's end; taking the minimum then leaves
            // zero bytes of room instead of wrapping round. The length is limited before the
            // string is resized to it.
            if (!kFile.VInt(uiField, uiKind) || !kFile.VInt(uiField, uiFlags) || !kFile.VInt(uiField, uiLength) ||
                uiLength > MAX_NAME_BYTES || uiLength > uiNext - std::min(uiField, uiNext))
                return false;
            file.strTarget.resize(static_cast<std::size_t>(uiLength));
            if (!kFile.Bytes(uiField, file.strTarget.data(), file.strTarget.size()))
                return false;
            file.eRedirection = uiKind == RAR5_HARD_LINK   ? ERedirection::HardLink
                                : uiKind == RAR5_FILE_COPY ? ERedirection::FileCopy
                                                           : ERedirection::Other;
        }
        uiAt = uiNext;
    }
    return true;
}

// Same walk as ScanRar4 over RAR 5 headers, whose fields have variable length and must therefore
// be read in order, even those whose values are not needed.
bool ScanRar5(CRawFile& kFile, CRawFiles& vFiles)
{
    std::uint64_t uiAt = sizeof(RAR5_SIGNATURE) - 1;
    for (;;)
    {
        // The size field sits behind four bytes that are not examined here.
        std::uint64_t uiField = uiAt + 4, uiSize = 0, uiType = 0, uiFlags = 0, uiExtra = 0, uiValue = 0, uiData = 0;
        if (!kFile.VInt(uiField, uiSize))
            return false;
        // The size counts from the byte after its own field. With a block at 8 and a one-byte size
        // of 20, the header ends at 13 + 20 = 33.
        const std::uint64_t uiNext = uiField + uiSize;
        if (!kFile.VInt(uiField, uiType) || !kFile.VInt(uiField, uiFlags))
            return false;
        if (uiType == RAR5_END_HEAD)
            return true;
        // The headers after this one are encrypted and cannot be walked, so the scan gives up.
        if (uiType == RAR5_ENCRYPTION_HEAD)
            return false;
        // The extra size may not exceed the header size, because it is subtracted from the
        // header's end below to find the extra area.
        if ((uiFlags & RAR5_HAS_EXTRA) && (!kFile.VInt(uiField, uiExtra) || uiExtra > uiSize))
            return false;
        if ((uiFlags & RAR5_HAS_DATA) && !kFile.VInt(uiField, uiData))
            return false;
        if (uiType == RAR5_FILE_HEAD)
        {
            std::uint64_t uiFileFlags = 0;
            std::uint32_t uiCrc = 0;
            // The last two numbers are read only to get past them.
            if (!kFile.VInt(uiField, uiFileFlags) || !kFile.VInt(uiField, uiValue) || !kFile.VInt(uiField, uiValue))
                return false;
            // The time is a fixed four bytes in front of the checksum; without this step its bytes
            // would be taken for the checksum.
            if (uiFileFlags & RAR5_HAS_TIME)
                uiField += 4;
            if ((uiFileFlags & RAR5_HAS_CRC) && !kFile.Le(uiField, uiCrc))
                return false;
            SRawFile file;
            if (uiFileFlags & RAR5_HAS_CRC)
                file.oChecksum = uiCrc;
            // The extra area closes the header.
            if (!ReadRedirection(kFile, uiNext - uiExtra, uiNext, file))
                return false;
            vFiles.push_back(std::move(file));
        }
        // The extra area is already part of the header size, so only the data is added.
        uiAt = uiNext + uiData;
    }
}

// The data checksum and the redirection of every file header, in archive
// order, read from the raw headers, since the reader checks the checksums of
// packed files only and does not tell file copies. Empty when the layout is
// not the plain one scanned here (a self-extracting prefix, encrypted
// headers): the entries are then served unchecked, as the reader gives them.
CRawFiles ReadRawFiles(const std::string& strPath)
{
    CRawFile kFile(strPath);
    // Zero-filled, so a file shorter than the signature is compared against defined bytes.
    char acSignature[sizeof(RAR5_SIGNATURE) - 1] = {};
    CRawFiles vFiles;
    bool bScanned = false;
    if (kFile.Bytes(0, acSignature, sizeof(acSignature)) &&
        std::memcmp(acSignature, RAR5_SIGNATURE, sizeof(acSignature)) == 0)
        bScanned = ScanRar5(kFile, vFiles);
    else if (std::memcmp(acSignature, RAR4_SIGNATURE, sizeof(RAR4_SIGNATURE) - 1) == 0)
        bScanned = ScanRar4(kFile, vFiles);
    // All or nothing: records are matched to entries by index, so a partial list is of no use.
    if (!bScanned)
        vFiles.clear();
    return vFiles;
}

// A warning still delivers a usable entry; any other result but ARCHIVE_OK does not.
bool IsHeaderRead(int iResult)
{
    return iResult == ARCHIVE_OK || iResult == ARCHIVE_WARN;
}
} // namespace

// A sequential reader over the archive file: libarchive reads forward only,
// so going back means opening the file again.
struct CArchive::SReader
{
    struct archive* pArchive = nullptr;
    // After a header has been read, the data of entry uiNext - 1 is what can be read. It has to be
    // raised with each successful header read, or MoveReaderTo loses its place.
    std::size_t uiNext = 0; // index of the next header it will read

    ~SReader()
    {
        if (pArchive)
            archive_read_free(pArchive);
    }

    // False when the file cannot be read or is not a RAR archive.
    bool Open(const std::string& strPath, std::string& strError)
    {
        pArchive = archive_read_new();
        if (!pArchive)
        {
            strError = "out of memory";
            return false;
        }
        // Only the two RAR formats are enabled, so files of other kinds are not accepted as
        // archives.
        archive_read_support_format_rar(pArchive);
        archive_read_support_format_rar5(pArchive);
        if (archive_read_open_filename(pArchive, strPath.c_str(), READ_BLOCK_SIZE) != ARCHIVE_OK)
        {
            const char* szError = archive_error_string(pArchive);
            strError = szError ? szError : "not a RAR archive";
            return false;
        }
        return true;
    }

    const char* ErrorText() const
    {
        const char* szError = archive_error_string(pArchive);
        return szError ? szError : "unknown error";
    }
};

CArchive::CArchive() = default;

CArchive::~CArchive()
{
    Close();
}

// Closes what was open before, then true means only that the file could be opened as an archive.
// When damage stops the header list, the archive stays open with the entries found so far and
// m_bDamaged set.
bool CArchive::Open(const std::string& strPath)
{
    Close();
    // The path is kept because MoveReaderTo may have to open the file again.
    m_strPath = strPath;
    m_pReader = std::make_unique<SReader>();
    if (!m_pReader->Open(strPath, m_strError))
    {
        m_pReader.reset();
        return false;
    }
    m_bOpened = true;
    ReadAllHeaders();
    const CRawFiles vRawFiles = ReadRawFiles(strPath);
    // Different counts mean that the two lists cannot be paired by index. The checksums then stay
    // empty and the redirections are those that libarchive reported.
    if (vRawFiles.size() == m_lHeaders.size())
    {
        for (std::size_t i = 0; i < vRawFiles.size(); ++i)
        {
            m_vChecksums.push_back(vRawFiles[i].oChecksum);
            // A raw header without a redirection does not erase one that libarchive found.
            if (vRawFiles[i].eRedirection != ERedirection::None)
            {
                m_lHeaders[i].eRedirection = vRawFiles[i].eRedirection;
                m_lHeaders[i].strRedirectionTarget = vRawFiles[i].strTarget;
            }
        }
    }
    return true;
}

// Returns whether an archive was open. The error text is left alone, so it can outlast the archive
// it came from.
bool CArchive::Close()
{
    const bool bWasOpened = m_bOpened;
    m_pReader.reset();
    m_lHeaders.clear();
    m_vChecksums.clear();
    m_header = SBlockHeader();
    m_uiPosition = 0;
    m_uiCurrent = 0;
    m_bOpened = false;
    m_bDamaged = false;
    return bWasOpened;
}

bool CArchive::IsOpened() const
{
    return m_bOpened;
}

// Collects the entries up to the end of the archive or the first header that cannot be read.
// Afterwards the reader stands behind the last header read, so the first extraction usually has to
// reopen the file.
bool CArchive::ReadAllHeaders()
{
    for (;;)
    {
        struct archive_entry* pEntry = nullptr;
        const int iResult = archive_read_next_header(m_pReader->pArchive, &pEntry);
        if (iResult == ARCHIVE_EOF)
            return true;
        if (!IsHeaderRead(iResult))
        {
            m_bDamaged = true;
            m_strError = m_pReader->ErrorText();
            return false;
        }
        ++m_pReader->uiNext;
        SBlockHeader header;
        header.ucType = FILE_HEAD;
        header.usFlags = archive_entry_filetype(pEntry) == AE_IFDIR ? LHD_DIRECTORY : 0;
        const char* szName = archive_entry_pathname(pEntry);
        header.strFileName = szName ? szName : "";
        header.bUtf8Name = archive_format(m_pReader->pArchive) == ARCHIVE_FORMAT_RAR_V5;
        // An entry of unstated size is listed as 0, just like an empty file.
        header.uiUnpackedSize =
            archive_entry_size_is_set(pEntry) ? static_cast<std::uint64_t>(archive_entry_size(pEntry)) : 0;
        // The reader tells hard links and symbolic links; the raw headers,
        // when they can be scanned, also file copies.
        if (const char* szTarget = archive_entry_hardlink(pEntry))
        {
            header.eRedirection = ERedirection::HardLink;
            header.strRedirectionTarget = szTarget;
        }
        else if (archive_entry_filetype(pEntry) == AE_IFLNK)
            header.eRedirection = ERedirection::Other;
        m_lHeaders.push_back(std::move(header));
    }
}

// Does not move on by itself: without SeekToNext in between, the same header is returned again.
bool CArchive::ReadHeader()
{
    if (!m_bOpened || m_uiPosition >= m_lHeaders.size())
        return false;
    m_uiCurrent = m_uiPosition;
    m_header = m_lHeaders[m_uiCurrent];
    return true;
}

void CArchive::SeekToNext()
{
    // Counted from the current entry, not from the position, so calling it twice in a row still
    // moves by one.
    m_uiPosition = m_uiCurrent + 1;
}

// Leaves the reader right behind the header of entry uiIndex, with its data next. A reader that
// has read three headers stands at 3, so asking for index 2 reopens the file, even if that entry's
// data was never touched.
bool CArchive::MoveReaderTo(std::size_t uiIndex)
{
    if (!m_pReader || m_pReader->uiNext > uiIndex)
    {
        auto pReader = std::make_unique<SReader>();
        if (!pReader->Open(m_strPath, m_strError))
            return false;
        // The old reader is replaced only once the new one has opened.
        m_pReader = std::move(pReader);
    }
    while (m_pReader->uiNext <= uiIndex)
    {
        struct archive_entry* pEntry = nullptr;
        if (!IsHeaderRead(archive_read_next_header(m_pReader->pArchive, &pEntry)))
        {
            m_strError = m_pReader->ErrorText();
            // The reader is dropped because its place is unknown; the next call starts with a new
            // one.
            m_pReader.reset();
            return false;
        }
        ++m_pReader->uiNext;
    }
    return true;
}

// The buffer must hold uiSize bytes, and uiSize must be the exact unpacked size: both a shorter
// and a longer file fail. On failure the buffer may already be partly or wholly written.
bool CArchive::ExtractCurrentFile(std::uint8_t* pBuffer, std::uint64_t uiSize)
{
    if (!m_bOpened || m_uiCurrent >= m_lHeaders.size() || !MoveReaderTo(m_uiCurrent))
        return false;
    struct archive* pArchive = m_pReader->pArchive;
    std::uint64_t uiDone = 0;
    // One call may deliver less than was asked for, so reading goes on until the buffer is full or
    // nothing more comes.
    while (uiDone < uiSize)
    {
        const la_ssize_t iRead =
            archive_read_data(pArchive, pBuffer + uiDone, static_cast<std::size_t>(uiSize - uiDone));
        if (iRead <= 0)
            break;
        uiDone += static_cast<std::uint64_t>(iRead);
    }
    // One more read reaches the end of the file, where its checksum is checked.
    std::uint8_t ucExtra = 0;
    const la_ssize_t iEnd = uiDone == uiSize ? archive_read_data(pArchive, &ucExtra, 1) : -1;
    if (uiDone != uiSize || iEnd != 0)
    {
        // The text belongs to the reader and has to be copied before the reader is dropped.
        m_strError = iEnd < 0 ? m_pReader->ErrorText() : "unexpected file size";
        m_pReader.reset(); // a reader in an unknown state is not reused
        return false;
    }
    // Entries without a stored checksum, or archives whose raw headers were not matched, skip this
    // test. The reader is kept on a mismatch, since it stands at the proper end of the entry.
    if (m_uiCurrent < m_vChecksums.size() && m_vChecksums[m_uiCurrent] &&
        crc32(crc32(0, nullptr, 0), pBuffer, static_cast<uInt>(uiSize)) != *m_vChecksums[m_uiCurrent])
    {
        m_strError = "checksum error";
        return false;
    }
    return true;
}
} // namespace UnRar
} // namespace Platform
