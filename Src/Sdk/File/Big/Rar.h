#pragma once

#include "Sdk/File/Big/Big.h"

namespace Platform
{
namespace UnRar
{
class CArchive;
}
} // namespace Platform

namespace Sdk
{
// A ".rar" archive. Its entries are the file headers that do not continue a
// file from a previous volume, counted in archive order.
class CBigRar : public CBig
{
public:
    explicit CBigRar(CFileSystem* pFileSystem);
    ~CBigRar() override;

    bool Load(const CPath& path, CLog* pLog) override;
    // Closes the archive; the entry table stays.
    bool Unload() override;
    bool IsLoaded() const override { return m_pArchive != nullptr; }
    std::unique_ptr<CFileBase> Open(const CPath& name) override;
    bool LoadOther(const CPath& path) override;

private:
    bool ReadEntries(const CPath& path, CLog* pLog);
    // The entry whose bytes serve iWanted (itself, or the entry a link names),
    // or -1 with a warning naming the entry.
    std::int32_t FindServedEntry(std::int32_t iWanted, const CPath& name);
    // Calls fnVisit(header index) for each entry header from the first one,
    // until it answers false; the archive's read position is put back.
    template <typename F> void WalkEntries(F&& fnVisit);

    std::unique_ptr<Platform::UnRar::CArchive> m_pArchive;
    CPath m_path;
};
} // namespace Sdk
