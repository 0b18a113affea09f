/*
 * Lets a player walk through the folders of a few given roots and pick a picture. The place is
 * held as a root index, negative while the roots themselves are listed, and a stack of folder
 * names below that root. Enter and Up change it and call Refresh, which rebuilds the entries.
 * Enter and GetImagePath accept a name only if it is among those entries, and check the resolved
 * path against the root again before using it. ReadPicture then loads the bytes and checks the
 * header.
 */
#include "Thalk/Game/Actors/Gui/Social/FileBrowser.h"

#include "Sdk/Data/ImageHeader.h"
#include "Sdk/File/FileOperations.h"

#include <algorithm>
#include <filesystem>

namespace Thalk
{
namespace fs = std::filesystem;

namespace
{
// Resolves links and dot segments to an absolute path. The error code form keeps a missing path
// from throwing; it gives an empty string instead.
std::string RealPath(const std::string& strPath)
{
    std::error_code ec;
    const fs::path real = fs::canonical(fs::path(strPath), ec);
    return ec ? std::string() : real.string();
}
} // namespace

CFileBrowser::CFileBrowser(const std::vector<SRoot>& vRoots)
{
    for (const SRoot& kRoot : vRoots)
    {
        const std::string strReal = RealPath(kRoot.m_strPath);
        std::error_code ec;
        // Labels must be unique because Enter finds a root by its label; the first one given wins.
        const bool bKnown = std::any_of(m_vRoots.begin(), m_vRoots.end(),
                                        [&](const SRoot& kKnown) { return kKnown.m_strLabel == kRoot.m_strLabel; });
        if (strReal.empty() || !fs::is_directory(strReal, ec) || bKnown || !IsListableName(kRoot.m_strLabel))
            continue;
        // Both lists grow together, since m_iRoot indexes the two of them.
        m_vRoots.push_back(kRoot);
        m_vRootRealPaths.push_back(strReal);
    }
    Refresh();
}

bool CFileBrowser::IsAcceptedImage(const std::string& strName)
{
    const std::size_t uiDot = strName.rfind('.');
    if (uiDot == std::string::npos)
        return false;
    // Compared as written, so "a.jpg" is accepted and "a.JPG" is not.
    const std::string strExtension = strName.substr(uiDot);
    return strExtension == ".tga" || strExtension == ".dds" || strExtension == ".jpg";
}

bool CFileBrowser::IsListableName(const std::string& strName)
{
    // The leading dot rules out "." and ".." along with hidden names, so a listed folder name
    // cannot climb.
    if (strName.empty() || strName[0] == '.')
        return false;
    return std::none_of(strName.begin(), strName.end(),
                        [](char c)
                        {
                            // Where char is signed, a UTF-8 byte such as 0xC3 would be negative
                            // and pass for a control character without this cast.
                            const auto uc = static_cast<unsigned char>(c);
                            return uc < 0x20 || uc == 0x7F || c == '/' || c == '\\';
                        });
}

std::string CFileBrowser::CurrentPath() const
{
    if (m_iRoot < 0)
        return std::string();
    std::string strPath = m_vRootRealPaths[static_cast<std::size_t>(m_iRoot)];
    for (const std::string& strFolder : m_vFolders)
        strPath += "/" + strFolder;
    return strPath;
}

bool CFileBrowser::IsInsideRoot(const std::string& strPath) const
{
    if (m_iRoot < 0)
        return false;
    const std::string strReal = RealPath(strPath);
    const std::string& strRoot = m_vRootRealPaths[static_cast<std::size_t>(m_iRoot)];
    // The prefix must end at a separator: for the root /data/pics, /data/pics2/a.jpg shares the
    // prefix but has '2' where '/' is needed. A root of "/" already ends in one. The root itself
    // does not count as inside, and the size test also keeps the index in range.
    return !strReal.empty() && strReal.size() > strRoot.size() && strReal.compare(0, strRoot.size(), strRoot) == 0 &&
           (strRoot.back() == '/' || strReal[strRoot.size()] == '/');
}

void CFileBrowser::Refresh()
{
    m_vEntries.clear();
    if (m_iRoot < 0)
    {
        // Same order as m_vRoots and no parent entry in front, because Enter turns an entry's
        // position straight into the root index.
        for (const SRoot& kRoot : m_vRoots)
            m_vEntries.push_back({KIND_FOLDER, kRoot.m_strLabel});
        return;
    }
    m_vEntries.push_back({KIND_PARENT, ".."});
    std::vector<SEntry> vImages;
    const std::string strFolder = CurrentPath();
    Sdk::CDirectoryIterator it;
    // The walk ends when the iterator's path becomes empty; bMore only tells whether there was a
    // first entry.
    for (bool bMore = it.First(Sdk::CPath(strFolder)); bMore && !it.GetPath().IsEmpty(); it.Next())
    {
        const std::string strPath = it.GetPath().ToNativeString();
        const std::string strName = strPath.substr(strPath.find_last_of('/') + 1);
        // Links that lead out of the root, and names that cannot be shown, are not there.
        if (!IsListableName(strName) || !IsInsideRoot(strPath))
            continue;
        std::error_code ec;
        if (fs::is_directory(strPath, ec))
            m_vEntries.push_back({KIND_FOLDER, strName});
        else if (IsAcceptedImage(strName) && fs::is_regular_file(strPath, ec))
            vImages.push_back({KIND_IMAGE, strName});
    }
    // Pictures are gathered apart so that they follow the parent entry and the folders.
    m_vEntries.insert(m_vEntries.end(), vImages.begin(), vImages.end());
}

std::string CFileBrowser::GetShownFolder() const
{
    if (m_iRoot < 0)
        return std::string();
    std::string strShown = m_vRoots[static_cast<std::size_t>(m_iRoot)].m_strLabel;
    for (const std::string& strFolder : m_vFolders)
        strShown += "/" + strFolder;
    return strShown;
}

// Takes folder entries only; the ".." entry is refused here and going back is done with Up. On
// false the place is unchanged, though the listing may have been refreshed.
bool CFileBrowser::Enter(const std::string& strName)
{
    const auto it = std::find_if(m_vEntries.begin(), m_vEntries.end(),
                                 [&](const SEntry& kEntry)
                                 { return kEntry.m_eKind == KIND_FOLDER && kEntry.m_strName == strName; });
    if (it == m_vEntries.end())
        return false;
    if (m_iRoot < 0)
    {
        m_iRoot = static_cast<int>(it - m_vEntries.begin());
    }
    else
    {
        // Checked again: the disk may have changed since the listing.
        if (!IsInsideRoot(CurrentPath() + "/" + strName))
        {
            Refresh();
            return false;
        }
        m_vFolders.push_back(strName);
    }
    Refresh();
    return true;
}

bool CFileBrowser::Up()
{
    if (m_iRoot < 0)
        return false;
    // From folders a/b, the calls lead to a, to the root's top, to the list of roots, and then
    // return false.
    if (m_vFolders.empty())
        m_iRoot = -1;
    else
        m_vFolders.pop_back();
    Refresh();
    return true;
}

// strPath is written only on success. In the list of roots there are no picture entries, so the
// answer there is false.
bool CFileBrowser::GetImagePath(const std::string& strName, std::string& strPath) const
{
    const bool bListed =
        std::any_of(m_vEntries.begin(), m_vEntries.end(),
                    [&](const SEntry& kEntry) { return kEntry.m_eKind == KIND_IMAGE && kEntry.m_strName == strName; });
    const std::string strCandidate = CurrentPath() + "/" + strName;
    if (!bListed || !IsInsideRoot(strCandidate))
        return false;
    strPath = strCandidate;
    return true;
}

// The path is not compared with the roots here; GetImagePath does that. True means the size limit
// and the header checks passed, not that the pixels can be decoded.
bool CFileBrowser::ReadPicture(const std::string& strPath, std::string& strBytes, std::string* pstrWhy)
{
    // Clears the bytes as well, so a refused file leaves nothing in strBytes. The reason is
    // optional and stays untouched on success.
    const auto fail = [&](const char* szWhy)
    {
        if (pstrWhy != nullptr)
            *pstrWhy = szWhy;
        strBytes.clear();
        return false;
    };
    if (!Sdk::ReadWholeFile(Sdk::CPath(strPath), strBytes, MAX_PICTURE_BYTES))
        return fail("unreadable or larger than 8 MiB");
    Sdk::SImageHeader kHeader;
    if (!Sdk::ReadImageHeader(reinterpret_cast<const std::uint8_t*>(strBytes.data()), strBytes.size(), kHeader))
        return fail("not a picture");
    if (kHeader.uiWidth == 0 || kHeader.uiHeight == 0 || kHeader.uiWidth > MAX_PICTURE_SIDE ||
        kHeader.uiHeight > MAX_PICTURE_SIDE)
        return fail("larger than 2048 x 2048");
    return true;
}
} // namespace Thalk
