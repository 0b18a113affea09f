#pragma once

#include "Sdk/File/Big/Big.h"

namespace Sdk
{
// A ".zip" archive read with minizip. Entries are reached by stepping from
// the current one, so opening entries in archive order steps once each and
// going back restarts at the first entry.
class CBigZip : public CBig
{
public:
    // Entry names of this many bytes or more are refused.
    static constexpr std::size_t NAME_BUFFER_SIZE = 1024;

    explicit CBigZip(CFileSystem* pFileSystem);
    ~CBigZip() override;

    bool Load(const CPath& path, CLog* pLog) override;
    bool Unload() override;
    bool IsLoaded() const override { return m_pHandle != nullptr; }
    // A zero-byte entry cannot be opened and counts as not found.
    std::unique_ptr<CFileBase> Open(const CPath& name) override;
    bool LoadOther(const CPath& path) override;

    // The library's current entry, counted from 0.
    std::int32_t GetCurrentIndex() const { return m_iCurrentIndex; }

private:
    bool ReadEntries(const CPath& path, CLog* pLog);
    bool MoveTo(std::int32_t iIndex);
    std::unique_ptr<CFileBase> ExtractCurrent(const CPath& name);

    std::int32_t m_iCurrentIndex = 0;
    void* m_pHandle = nullptr; // the library's archive handle
    CPath m_path;
};
} // namespace Sdk
