/*
 * Lists a folder from a snapshot: First reads and sorts the entry names, then Next steps through
 * them one path at a time. Once either returns, the state exists only while there is a current
 * entry, so a null m_pState means a failed search as well as a finished one.
 */
#include "Sdk/File/FileError.h"
#include "Sdk/File/FileOperations.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace Sdk
{
namespace fs = std::filesystem;

// One search: the folder's entry names, read at once and sorted so that every
// run walks them in the same order.
struct CDirectoryIterator::SState
{
    CPath folder;
    CPath entry;
    std::vector<std::string> names;
    std::size_t uiNext = 0;
};

namespace
{
// Answers false when the folder could not be opened at all.
bool ReadEntryNames(const CPath& folder, std::vector<std::string>& names)
{
    std::error_code ec;
    fs::directory_iterator it(fs::path(folder.ToNativeString()), ec);
    if (ec)
    {
        RecordSystemError("Could not find first file in " + folder.ToString(), ec.value());
        return false;
    }
    // A failed step makes the iterator equal to end, so the names read so far are kept and the
    // search still succeeds.
    for (const fs::directory_iterator end; it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    if (ec)
        RecordSystemError("Could not find next file in " + folder.ToString(), ec.value());
    std::sort(names.begin(), names.end());
    return true;
}
} // namespace

CDirectoryIterator::CDirectoryIterator() = default;

CDirectoryIterator::CDirectoryIterator(const CPath& folder)
{
    First(folder);
}

CDirectoryIterator::~CDirectoryIterator() = default;

bool CDirectoryIterator::First(const CPath& folder)
{
    m_pState.reset();
    if (folder.IsEmpty())
        return false;
    auto pState = std::make_shared<SState>();
    bool bRead = false;
    GuardFileCall(CONTEXT_FILE_OPERATION,
                  [&]
                  {
                      pState->folder = folder;
                      bRead = ReadEntryNames(folder, pState->names);
                      // ReadEntryNames has recorded its own error; answering 0 keeps the guard
                      // from recording a second one.
                      return 0;
                  });
    if (!bRead)
        return false;
    m_pState = pState;
    // Steps onto the first entry. In an empty folder this drops the state at once, yet First
    // answers true.
    Next();
    return true;
}

void CDirectoryIterator::Next()
{
    if (!m_pState)
        return;
    if (m_pState->uiNext >= m_pState->names.size())
    {
        m_pState.reset();
        return;
    }
    m_pState->entry = m_pState->folder / CPath(m_pState->names[m_pState->uiNext++]);
}

const CPath& CDirectoryIterator::GetPath() const
{
    static const CPath s_empty;
    // The reference holds until the next First or Next, which change or free the entry.
    return m_pState ? m_pState->entry : s_empty;
}
} // namespace Sdk
