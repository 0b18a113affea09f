/*
 * Keeps what archive formats have in common: the table from entry names to indices and the limits
 * on how much one load may serve. A format's loader passes each stored name to AddEntry, which
 * screens it and files it under a normalized key; FindEntry builds the same key from a requested
 * path. Before allocating for an entry, the format asks AdmitEntrySize.
 */
#include "Sdk/File/Big/Big.h"

#include "Sdk/Common/Format.h"
#include "Sdk/Common/Output.h"
#include "Sdk/File/FileOperations.h"

#include <algorithm>

namespace Sdk
{
namespace
{
const unsigned char LATIN1_E_ACUTE = 0xE9;
const unsigned char OEM_E_ACUTE = 0x82;

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}
} // namespace

std::string CBig::MakeEntryKey(const std::string& strName)
{
    std::string strKey = strName;
    for (char& c : strKey)
    {
        // char may be signed, and 0xE9 would then compare as a negative number; hence the cast.
        if (static_cast<unsigned char>(c) == LATIN1_E_ACUTE)
            c = static_cast<char>(OEM_E_ACUTE);
        else if (c == '/')
            c = '\\';
        else if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return strKey;
}

bool CBig::IsSafeEntryName(const std::string& strName)
{
    if (strName.empty() || IsSeparator(strName.front()) || strName.find(':') != std::string::npos)
        return false;
    std::size_t uiStart = 0;
    // Walks the elements between separators and compares each one whole, so "a/../b" is refused at
    // its second element while "a..b" passes. The <= lets the last element be checked, even an
    // empty one after a trailing separator.
    while (uiStart <= strName.size())
    {
        const auto itEnd = std::find_if(strName.begin() + uiStart, strName.end(), IsSeparator);
        const auto uiEnd = static_cast<std::size_t>(itEnd - strName.begin());
        if (strName.compare(uiStart, uiEnd - uiStart, "..") == 0)
            return false;
        uiStart = uiEnd + 1;
    }
    return true;
}

void CBig::AddEntry(const std::string& strName, std::int32_t iIndex, const CPath& archivePath)
{
    if (!IsSafeEntryName(strName))
    {
        SDK_WARNING("Archive %s: entry \"%s\" refused, its name leads outside the archive's folder",
                    archivePath.ToString().c_str(), EscapeControlBytes(strName).c_str());
        return;
    }
    // emplace keeps an existing key, so of two names that differ only in case or separators the
    // first one wins.
    m_mEntries.emplace(MakeEntryKey(strName), iIndex);
}

std::int32_t CBig::FindEntry(const CPath& name) const
{
    const auto it = m_mEntries.find(MakeEntryKey(name.ToString()));
    return it == m_mEntries.end() ? -1 : it->second;
}

CPath CBig::ResolveArchivePath(const CPath& path)
{
    return ResolveNameCase(path);
}

void CBig::WarnDamaged(const CPath& path, const std::string& strReason)
{
    SDK_WARNING("Archive %s cannot be read: %s", path.ToString().c_str(), strReason.c_str());
}

bool CBig::AdmitEntrySize(std::uint64_t uiSize, const CPath& archivePath, const CPath& name)
{
    if (uiSize > m_uiMaxEntrySize)
    {
        SDK_WARNING("Archive %s: entry %s refused, %llu bytes is more than the %llu allowed",
                    archivePath.ToString().c_str(), name.ToString().c_str(), static_cast<unsigned long long>(uiSize),
                    static_cast<unsigned long long>(m_uiMaxEntrySize));
        return false;
    }
    // The first test keeps the subtraction from wrapping, and subtracting instead of adding keeps
    // the sum from overflowing. With a limit of 100 and 70 served, 40 is refused (70 > 60) and 30
    // is admitted.
    if (uiSize > m_uiMaxTotalSize || m_uiServedTotal > m_uiMaxTotalSize - uiSize)
    {
        SDK_WARNING("Archive %s: entry %s refused, the archive has served %llu of the %llu bytes one load may serve",
                    archivePath.ToString().c_str(), name.ToString().c_str(),
                    static_cast<unsigned long long>(m_uiServedTotal),
                    static_cast<unsigned long long>(m_uiMaxTotalSize));
        return false;
    }
    // Counted on admission: the size is not given back if the extraction fails later, and opening
    // an entry twice counts it twice.
    m_uiServedTotal += uiSize;
    return true;
}
} // namespace Sdk
