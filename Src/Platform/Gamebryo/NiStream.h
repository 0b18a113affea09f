#pragma once

#include "Platform/Gamebryo/NiObject.h"
#include "Platform/Gamebryo/NiSearchPath.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Loads and saves NIF 10.2.0.0 files: the header (version, block types, the
// type of every block), the blocks, and the footer's list of top-level
// objects. A file is taken whole or refused whole: another version, an
// unknown block type, a reference out of range or of the wrong kind, a count
// larger than the bytes left, a cycle of references, a child under two
// parents, a float that is not a finite number, a weak reference to a block
// that the top-level objects holding its referrer do not hold, or a
// truncated file gives false and an error naming the block and its offset,
// and nothing of the file is kept. Blocks that no top-level object holds are
// released with the load.
class NiStream
{
public:
    static constexpr uint32_t NIF_VERSION = 0x0A020000;
    static const char* const HEADER_STRING;

    NiStream();
    ~NiStream();
    NiStream(const NiStream&) = delete;
    NiStream& operator=(const NiStream&) = delete;

    bool Load(const char* pcFileName);
    bool Load(const void* pvData, size_t uiSize);
    bool Save(const char* pcFileName);
    bool Save(std::vector<uint8_t>& vucOut);

    unsigned int GetObjectCount() const { return static_cast<unsigned int>(m_vspTopObjects.size()); }
    NiObject* GetObjectAt(unsigned int uiIndex) const;
    void InsertObject(NiObject* pkObject);
    void RemoveAllObjects() { m_vspTopObjects.clear(); }
    // The header's groups, as read; saved as they are.
    const std::vector<uint32_t>& GetGroups() const { return m_vuiGroups; }

    const std::string& GetLastError() const { return m_strLastError; }

    // The stream owns the search path; null restores the plain one.
    void SetSearchPath(std::unique_ptr<NiSearchPath> pkSearchPath);
    NiSearchPath* GetSearchPath() const { return m_pkSearchPath.get(); }

private:
    class CLoader;
    class CSaver;
    bool Refuse(const std::string& strError);
    void ResolveTextures(const std::vector<NiObjectPtr>& vspBlocks);

    std::vector<NiObjectPtr> m_vspTopObjects;
    std::vector<uint32_t> m_vuiGroups;
    std::unique_ptr<NiSearchPath> m_pkSearchPath;
    std::string m_strFileName;
    std::string m_strLastError;
};
