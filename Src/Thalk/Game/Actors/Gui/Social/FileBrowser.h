#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Thalk
{
// What the guild logo's file browser lists, apart from CEGUI: only the
// folders inside the roots it is given, "/" between names. Above the roots
// is the list of the roots themselves; ".." never leads above a root, an
// entry whose real path leaves its root (a link out) is neither listed nor
// entered, and names with control bytes or a leading dot are skipped.
class CFileBrowser
{
public:
    struct SRoot
    {
        std::string m_strLabel;
        std::string m_strPath;
    };
    enum EKind
    {
        KIND_PARENT,
        KIND_FOLDER,
        KIND_IMAGE,
    };
    struct SEntry
    {
        EKind m_eKind;
        std::string m_strName;
    };

    static constexpr std::uint32_t MAX_PICTURE_SIDE = 2048;
    static constexpr std::size_t MAX_PICTURE_BYTES = std::size_t{8} << 20;

    // Roots whose folder does not exist, or repeats a label, are left out.
    explicit CFileBrowser(const std::vector<SRoot>& vRoots);

    // The current folder's rows: ".." (not on the roots' list), the folders,
    // then the images, each group in byte order.
    const std::vector<SEntry>& GetEntries() const { return m_vEntries; }
    // "" on the roots' list, else the root's label and the folders, "/" between.
    std::string GetShownFolder() const;
    bool IsAtRoots() const { return m_iRoot < 0; }
    // Only a listed folder (or root) is entered; false otherwise.
    bool Enter(const std::string& strName);
    // One folder up; from a root's own folder back to the roots' list.
    bool Up();
    // The real path of a listed image; false for any other name.
    bool GetImagePath(const std::string& strName, std::string& strPath) const;
    // The folder listed again from the disk.
    void Refresh();

    // ".tga", ".dds" or ".jpg", exactly.
    static bool IsAcceptedImage(const std::string& strName);
    // A name shown as it is: no control byte, no "/", no leading dot.
    static bool IsListableName(const std::string& strName);
    // The picture read whole (at most MAX_PICTURE_BYTES) and its header at
    // most MAX_PICTURE_SIDE on each side; the bytes when it is.
    static bool ReadPicture(const std::string& strPath, std::string& strBytes, std::string* pstrWhy);

private:
    std::string CurrentPath() const;
    bool IsInsideRoot(const std::string& strPath) const;

    std::vector<SRoot> m_vRoots;
    // The roots' real paths, as the entries are checked against them.
    std::vector<std::string> m_vRootRealPaths;
    int m_iRoot = -1;
    std::vector<std::string> m_vFolders;
    std::vector<SEntry> m_vEntries;
};
} // namespace Thalk
