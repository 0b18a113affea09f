#include "Platform/UnRar/Archive.h"

#include <archive.h>
#include <archive_entry.h>

namespace Platform
{
namespace UnRar
{
namespace
{
const std::size_t READ_BLOCK_SIZE = 64 * 1024;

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
        archive_read_support_format_rar(pArchive);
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

bool CArchive::Open(const std::string& strPath)
{
    Close();
    m_strPath = strPath;
    m_pReader = std::make_unique<SReader>();
    if (!m_pReader->Open(strPath, m_strError))
    {
        m_pReader.reset();
        return false;
    }
    m_bOpened = true;
    ReadAllHeaders();
    return true;
}

bool CArchive::Close()
{
    const bool bWasOpened = m_bOpened;
    m_pReader.reset();
    m_lHeaders.clear();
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
        header.uiUnpackedSize =
            archive_entry_size_is_set(pEntry) ? static_cast<std::uint64_t>(archive_entry_size(pEntry)) : 0;
        m_lHeaders.push_back(std::move(header));
    }
}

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
    m_uiPosition = m_uiCurrent + 1;
}

bool CArchive::MoveReaderTo(std::size_t uiIndex)
{
    if (!m_pReader || m_pReader->uiNext > uiIndex)
    {
        auto pReader = std::make_unique<SReader>();
        if (!pReader->Open(m_strPath, m_strError))
            return false;
        m_pReader = std::move(pReader);
    }
    while (m_pReader->uiNext <= uiIndex)
    {
        struct archive_entry* pEntry = nullptr;
        if (!IsHeaderRead(archive_read_next_header(m_pReader->pArchive, &pEntry)))
        {
            m_strError = m_pReader->ErrorText();
            m_pReader.reset();
            return false;
        }
        ++m_pReader->uiNext;
    }
    return true;
}

bool CArchive::ExtractCurrentFile(std::uint8_t* pBuffer, std::uint64_t uiSize)
{
    if (!m_bOpened || m_uiCurrent >= m_lHeaders.size() || !MoveReaderTo(m_uiCurrent))
        return false;
    struct archive* pArchive = m_pReader->pArchive;
    std::uint64_t uiDone = 0;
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
        m_strError = iEnd < 0 ? m_pReader->ErrorText() : "unexpected file size";
        m_pReader.reset(); // a reader in an unknown state is not reused
        return false;
    }
    return true;
}
} // namespace UnRar
} // namespace Platform
