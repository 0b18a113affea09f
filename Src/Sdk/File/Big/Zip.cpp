/*
 * Reads zip archives through minizip and unpacks opened entries into memory files. Load walks the
 * central directory once and gives CBig a table from entry name to index. Open looks the name up,
 * steps the library to that index and extracts the entry there. The handle and m_iCurrentIndex
 * describe one shared read position, so code that moves the library must also move the index.
 */
#include "Sdk/File/Big/Zip.h"

#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Common/Output.h"
#include "Sdk/File/FileMemory.h"
#include "Sdk/File/FileOperations.h"

#include <unzip.h>

#include <cstdlib>
#include <optional>

namespace Sdk
{
namespace
{
unzFile Handle(void* pHandle)
{
    return static_cast<unzFile>(pHandle);
}

// Deflate expands at most about 1032 to 1, and a stored entry keeps its size
// (plus the 12-byte header of an encrypted one): a header that claims more
// lies, and is not believed with an allocation.
constexpr uLong DEFLATE_MAX_RATIO = 1032;
constexpr uLong ENCRYPTION_HEADER_SIZE = 12;

bool IsSizePlausible(const unz_file_info& entry)
{
    const bool bEncrypted = (entry.flag & 1) != 0;
    // A stored entry of 100 bytes must claim exactly 100 compressed bytes, or 112 when encrypted.
    if (entry.compression_method == 0)
        return entry.compressed_size == entry.uncompressed_size + (bEncrypted ? ENCRYPTION_HEADER_SIZE : 0);
    // The division rounds down and cannot overflow as a product could: with 10 compressed bytes, a
    // claim of 11351 gives 10 and passes, 11352 gives 11 and is refused.
    if (entry.compression_method == Z_DEFLATED)
        return entry.uncompressed_size / DEFLATE_MAX_RATIO <= entry.compressed_size;
    return true;
}
} // namespace

CBigZip::CBigZip(CFileSystem* pFileSystem) : CBig(pFileSystem) {}

CBigZip::~CBigZip()
{
    Unload();
}

bool CBigZip::Load(const CPath& path, CLog* pLog)
{
    if (IsLoaded())
        Unload();
    const CPath onDisk = ResolveArchivePath(path);
    m_pHandle = unzOpen(onDisk.ToNativeString().c_str());
    if (!m_pHandle)
    {
        // A missing file or a folder fails quietly; the warning is for a file that is there but
        // does not open as a zip.
        if (Exists(onDisk) && !IsDirectory(onDisk))
            WarnDamaged(path, "not a zip archive, or its central directory is damaged");
        return false;
    }
    m_path = path;
    ResetServedTotal();
    // A failed walk may have filled part of the table, so Unload closes the handle and clears the
    // entries.
    if (!ReadEntries(path, pLog))
    {
        Unload();
        return false;
    }
    return true;
}

bool CBigZip::ReadEntries(const CPath& path, CLog* pLog)
{
    unz_global_info info = {};
    if (unzGetGlobalInfo(Handle(m_pHandle), &info) != UNZ_OK)
    {
        WarnDamaged(path, "its directory cannot be read");
        return false;
    }
    std::optional<CLogBlock> block;
    if (pLog)
        block.emplace(pLog, "Loading " + path.ToString());
    ClearEntries();
    m_iCurrentIndex = 0;
    // An empty archive skips the walk and still loads.
    int iResult = info.number_entry > 0 ? unzGoToFirstFile(Handle(m_pHandle)) : UNZ_OK;
    for (; iResult == UNZ_OK && std::uint64_t(m_iCurrentIndex) < info.number_entry; ++m_iCurrentIndex)
    {
        char szName[NAME_BUFFER_SIZE] = {};
        unz_file_info entry = {};
        iResult = unzGetCurrentFileInfo(Handle(m_pHandle), &entry, szName, sizeof(szName), nullptr, 0, nullptr, 0);
        if (iResult != UNZ_OK)
            break;
        if (pLog)
            pLog->WriteLine(szName);
        // The index counts an entry left out too, since MoveTo counts library steps and later
        // entries must keep their place.
        if (entry.size_filename >= NAME_BUFFER_SIZE)
            SDK_WARNING("Archive %s: entry name too long, entry %d left out", path.ToString().c_str(), m_iCurrentIndex);
        else
            AddEntry(szName, m_iCurrentIndex, path);
        // No step is taken past the last entry: minizip answers that with an end-of-list code,
        // which would be taken for damage below.
        if (std::uint64_t(m_iCurrentIndex) + 1 < info.number_entry)
            iResult = unzGoToNextFile(Handle(m_pHandle));
    }
    if (iResult != UNZ_OK)
    {
        WarnDamaged(path, "its central directory is damaged");
        return false;
    }
    // Start the entry steps from the first entry, where the library now stands.
    m_iCurrentIndex = 0;
    return unzGoToFirstFile(Handle(m_pHandle)) == UNZ_OK || info.number_entry == 0;
}

bool CBigZip::Unload()
{
    if (!IsLoaded())
        return false;
    unzClose(Handle(m_pHandle));
    m_pHandle = nullptr;
    m_iCurrentIndex = 0;
    ClearEntries();
    return true;
}

bool CBigZip::LoadOther(const CPath&)
{
    SDK_ASSERT(0, "INCOMPLETE ZIP LOAD FUNCTION");
    return false;
}

bool CBigZip::MoveTo(std::int32_t iIndex)
{
    // Stepping goes forward only, so a lower index restarts: from 5 to 3 takes one restart and
    // three steps.
    if (iIndex < m_iCurrentIndex)
    {
        if (unzGoToFirstFile(Handle(m_pHandle)) != UNZ_OK)
            return false;
        m_iCurrentIndex = 0;
    }
    // A failed step is not counted, so the comparison below answers false.
    while (m_iCurrentIndex < iIndex && unzGoToNextFile(Handle(m_pHandle)) == UNZ_OK)
        ++m_iCurrentIndex;
    return m_iCurrentIndex == iIndex;
}

std::unique_ptr<CFileBase> CBigZip::Open(const CPath& name)
{
    if (!IsLoaded())
        return nullptr;
    const std::int32_t iIndex = FindEntry(name);
    if (iIndex < 0 || !MoveTo(iIndex))
        return nullptr;
    return ExtractCurrent(name);
}

std::unique_ptr<CFileBase> CBigZip::ExtractCurrent(const CPath& name)
{
    unz_file_info entry = {};
    if (unzGetCurrentFileInfo(Handle(m_pHandle), &entry, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return nullptr;
    const uLong ulSize = entry.uncompressed_size;
    // The limits come before the allocation, because the size is so far only the header's claim.
    if (ulSize == 0 || !AdmitEntrySize(ulSize, m_path, name))
        return nullptr;
    if (ulSize > 0x7FFFFFFFu || !IsSizePlausible(entry))
    {
        SDK_WARNING("Archive %s: entry %s is damaged", m_path.ToString().c_str(), name.ToString().c_str());
        return nullptr;
    }
    auto* pBuffer = static_cast<std::uint8_t*>(std::malloc(ulSize));
    if (!pBuffer)
        return nullptr;
    if (unzOpenCurrentFile(Handle(m_pHandle)) != UNZ_OK)
    {
        std::free(pBuffer);
        return nullptr;
    }
    const int iRead = unzReadCurrentFile(Handle(m_pHandle), pBuffer, static_cast<unsigned>(ulSize));
    // Closing checks the entry's checksum: damaged bytes are never handed out.
    const int iClose = unzCloseCurrentFile(Handle(m_pHandle));
    // A short read is refused as well, since the end of the buffer would be unset. The buffer is
    // still owned here and must be freed.
    if (iRead != static_cast<int>(ulSize) || iClose != UNZ_OK)
    {
        std::free(pBuffer);
        if (iRead != 0)
            SDK_WARNING("Archive %s: entry %s is damaged", m_path.ToString().c_str(), name.ToString().c_str());
        return nullptr;
    }
    return std::make_unique<CFileMemory>(pBuffer, static_cast<std::uint32_t>(ulSize));
}
} // namespace Sdk
