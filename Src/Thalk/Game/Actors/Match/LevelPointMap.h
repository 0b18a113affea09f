#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Thalk
{
// Named bounded values of a match (the love gauge "ChestLove" among them),
// each kept with its bounds, its initial value and the value before its last
// change.
class CLevelPointMap
{
public:
    struct CEntry
    {
        float m_fMin;
        float m_fMax;
        float m_fInitial;
        float m_fCurrent;
        float m_fPrevious;
    };

    // The index of the name; an existing name keeps its entry unchanged.
    std::int32_t Register(const std::string& strName, float fMin, float fMax, float fInitial);
    // -1 for a name never registered.
    std::int32_t IndexOf(const std::string& strName) const;
    // The current value moves by the delta and stays within the bounds; the
    // value before is kept as the previous one. A delta that is not a finite
    // number, or an index of no entry, changes nothing.
    void Add(std::int32_t iIndex, float fDelta);
    // Every current value back to its initial value.
    void Reset();
    void Clear();
    // Null for an index of no entry.
    const CEntry* GetEntry(std::int32_t iIndex) const;
    std::size_t GetCount() const { return m_vkEntries.size(); }

private:
    std::vector<CEntry> m_vkEntries;
    std::map<std::string, std::int32_t> m_mIndexes;
};
} // namespace Thalk
