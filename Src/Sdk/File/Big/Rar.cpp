/*
 * Serves RAR archives through the UnRar library. Load walks the headers once and files each entry
 * name under its ordinal; Open turns a name back into an ordinal, follows a link if there is one,
 * and walks again to extract that entry into memory. All of these walks go through WalkEntries,
 * whose numbering must stay the same between Load and Open, since the index is all that connects
 * the table to the archive.
 */
#include "Sdk/File/Big/Rar.h"

#include "Platform/UnRar/Archive.h"
#include "Platform/Win32/CodePage.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Common/Output.h"
#include "Sdk/File/FileMemory.h"
#include "Sdk/File/FileOperations.h"

#include <cstdlib>
#include <optional>

namespace Sdk
{
namespace
{
// A file continued from an earlier volume is not counted as an entry. Changing this test renumbers
// the entries for loading and opening alike.
bool IsEntryHeader(const Platform::UnRar::SBlockHeader& header)
{
    return header.ucType == Platform::UnRar::FILE_HEAD && !(header.usFlags & Platform::UnRar::LHD_SPLIT_BEFORE);
}

// A name as the archive stores it (in the OEM code, or in UTF-8 in RAR 5
// archives) in the kit's code.
std::string EntryName(const Platform::UnRar::SBlockHeader& header, std::string strStored)
{
    if (header.bUtf8Name)
        return Platform::Win32::Utf8ToCharA(strStored);
    // Converts in place, source and target being the same buffer. The string was passed by value,
    // so the header keeps its stored name.
    Platform::Win32::OemToCharA(strStored.c_str(), strStored.data());
    return strStored;
}
} // namespace

CBigRar::CBigRar(CFileSystem* pFileSystem) : CBig(pFileSystem) {}

CBigRar::~CBigRar()
{
    // A virtual call in a destructor binds to this class's own Unload, which does nothing if no
    // archive is loaded.
    Unload();
}

// Visits the entries from the start of the archive until the visitor returns false, then restores
// the position. During a visit the archive stands on that entry, so its header can be read and its
// data extracted only there.
template <typename F> void CBigRar::WalkEntries(F&& fnVisit)
{
    const std::size_t uiSaved = m_pArchive->Tell();
    m_pArchive->Seek(0);
    std::int32_t iIndex = 0;
    while (m_pArchive->ReadHeader())
    {
        // The index advances only for entry headers, because && skips the visit for other blocks:
        // with a file, another block and a file, the files get 0 and 1.
        if (IsEntryHeader(m_pArchive->GetHeader()) && !fnVisit(iIndex++))
            break;
        m_pArchive->SeekToNext();
    }
    m_pArchive->Seek(uiSaved);
}

bool CBigRar::Load(const CPath& path, CLog* pLog)
{
    if (IsLoaded())
        return false;
    const CPath onDisk = ResolveArchivePath(path);
    if (!Exists(onDisk))
        return false;
    m_pArchive = std::make_unique<Platform::UnRar::CArchive>();
    if (!m_pArchive->Open(onDisk.ToNativeString()))
    {
        // A missing file or a folder fails silently; the warning is kept for a file that is there
        // but does not open. The error text has to be fetched before the archive object is
        // released.
        if (!IsDirectory(onDisk))
            WarnDamaged(path, m_pArchive->GetErrorText());
        m_pArchive.reset();
        return false;
    }
    m_path = path;
    ResetServedTotal();
    if (!ReadEntries(path, pLog))
    {
        WarnDamaged(path, m_pArchive->GetErrorText());
        // Entries read before the damage are already in the table and must go, or names would be
        // found for an archive that failed to load.
        ClearEntries();
        Unload();
        return false;
    }
    return true;
}

bool CBigRar::ReadEntries(const CPath& path, CLog* pLog)
{
    std::optional<CLogBlock> block;
    if (pLog)
        block.emplace(pLog, "Loading " + path.ToString());
    WalkEntries(
        [&](std::int32_t iIndex)
        {
            const Platform::UnRar::SBlockHeader& header = m_pArchive->GetHeader();
            const std::string strName = EntryName(header, header.strFileName);
            // Logged before AddEntry, so the log also shows names that are refused.
            if (pLog)
                pLog->WriteLine(strName);
            AddEntry(strName, iIndex, path);
            return true;
        });
    // A walk that stopped at a damaged header leaves the list incomplete.
    return !m_pArchive->IsDamaged();
}

bool CBigRar::Unload()
{
    if (!IsLoaded())
        return false;
    const bool bClosed = m_pArchive->Close();
    m_pArchive.reset();
    return bClosed;
}

bool CBigRar::LoadOther(const CPath&)
{
    return false;
}

// A hard link or a file copy serves the bytes of the entry it names; one
// that names no entry, or another link, and the other links serve nothing.
std::int32_t CBigRar::FindServedEntry(std::int32_t iWanted, const CPath& name)
{
    using Platform::UnRar::ERedirection;
    std::int32_t iServed = iWanted;
    // Two steps at most: the first may follow a link, the second must land on a plain entry. If
    // entry 5 is a copy of entry 2, step 0 moves iServed from 5 to 2 and step 1 returns 2. Links
    // that name each other therefore end in a warning instead of a loop.
    for (int iStep = 0; iStep < 2; ++iStep)
    {
        // A copy, because the archive has left this entry once the walk returns. It stays empty if
        // the walk ends before reaching the index.
        std::optional<Platform::UnRar::SBlockHeader> header;
        WalkEntries(
            [&](std::int32_t iIndex)
            {
                if (iIndex == iServed)
                    header = m_pArchive->GetHeader();
                return iIndex < iServed;
            });
        if (!header || header->eRedirection == ERedirection::None)
            return header ? iServed : -1;
        const char* szWhy = "names another link";
        if (iStep == 0 && header->eRedirection == ERedirection::Other)
            szWhy = "is a symbolic link";
        else if (iStep == 0)
        {
            // The target goes through the same table as any request, so one containing a ".."
            // element finds nothing.
            iServed = FindEntry(CPath(EntryName(*header, header->strRedirectionTarget)));
            if (iServed >= 0)
                continue;
            szWhy = "names an entry the archive does not hold";
        }
        SDK_WARNING("Archive %s: entry %s is not served, it %s", m_path.ToString().c_str(), name.ToString().c_str(),
                    szWhy);
        return -1;
    }
    return -1;
}

std::unique_ptr<CFileBase> CBigRar::Open(const CPath& name)
{
    if (!IsLoaded())
        return nullptr;
    const std::int32_t iFound = FindEntry(name);
    const std::int32_t iWanted = iFound < 0 ? -1 : FindServedEntry(iFound, name);
    if (iWanted < 0)
        return nullptr;
    // Stays null whenever the visitor gives up, and that is how the caller learns of each failure
    // below.
    std::unique_ptr<CFileBase> pFile;
    WalkEntries(
        [&](std::int32_t iIndex)
        {
            if (iIndex != iWanted)
                return true;
            // A folder of the archive is no file.
            if (m_pArchive->GetHeader().usFlags & Platform::UnRar::LHD_DIRECTORY)
                return false;
            const std::uint64_t uiSize = m_pArchive->GetHeader().uiUnpackedSize;
            // Checked before the allocation, as the size is only what the header claims. The
            // second bound keeps the size within what the 32-bit cast below can hold.
            if (!AdmitEntrySize(uiSize, m_path, name) || uiSize > 0x7FFFFFFFu)
                return false;
            // An empty entry is an empty memory file without a buffer.
            auto* pBuffer = uiSize > 0 ? static_cast<std::uint8_t*>(std::malloc(uiSize)) : nullptr;
            if (uiSize > 0 && !pBuffer)
                return false;
            if (!m_pArchive->ExtractCurrentFile(pBuffer, uiSize))
            {
                SDK_WARNING("Archive %s: entry %s cannot be extracted: %s", m_path.ToString().c_str(),
                            name.ToString().c_str(), m_pArchive->GetErrorText().c_str());
                // Until the memory file is constructed the buffer belongs to this function, so a
                // failed extraction has to free it here.
                std::free(pBuffer);
                return false;
            }
            pFile = std::make_unique<CFileMemory>(pBuffer, static_cast<std::uint32_t>(uiSize));
            return false;
        });
    return pFile;
}
} // namespace Sdk
