/*
 * Keeps named, bounded floats in a vector of entries, with a map from each name to its index. A
 * caller gets an index from Register or IndexOf and uses it with Add and GetEntry. Entries are
 * only appended, so an index holds until Clear empties both containers together.
 */
#include "Thalk/Game/Actors/Match/LevelPointMap.h"

#include <cmath>

namespace Thalk
{
std::int32_t CLevelPointMap::Register(const std::string& strName, float fMin, float fMax, float fInitial)
{
    const auto it = m_mIndexes.find(strName);
    if (it != m_mIndexes.end())
        return it->second;
    // The size before the push is the index the new entry will have.
    const auto iIndex = static_cast<std::int32_t>(m_vkEntries.size());
    m_vkEntries.push_back({fMin, fMax, fInitial, fInitial, fInitial});
    m_mIndexes.emplace(strName, iIndex);
    return iIndex;
}

std::int32_t CLevelPointMap::IndexOf(const std::string& strName) const
{
    const auto it = m_mIndexes.find(strName);
    return it == m_mIndexes.end() ? -1 : it->second;
}

void CLevelPointMap::Add(std::int32_t iIndex, float fDelta)
{
    if (iIndex < 0 || static_cast<std::size_t>(iIndex) >= m_vkEntries.size() || !std::isfinite(fDelta))
        return;
    CEntry& kEntry = m_vkEntries[static_cast<std::size_t>(iIndex)];
    kEntry.m_fPrevious = kEntry.m_fCurrent;
    // With bounds 0 to 100 and a current value of 90, a delta of 25 gives 115, held to 100; the
    // previous value is 90.
    kEntry.m_fCurrent += fDelta;
    if (kEntry.m_fCurrent < kEntry.m_fMin)
        kEntry.m_fCurrent = kEntry.m_fMin;
    else if (kEntry.m_fCurrent > kEntry.m_fMax)
        kEntry.m_fCurrent = kEntry.m_fMax;
}

void CLevelPointMap::Reset()
{
    for (CEntry& kEntry : m_vkEntries)
        kEntry.m_fCurrent = kEntry.m_fInitial;
}

void CLevelPointMap::Clear()
{
    m_vkEntries.clear();
    m_mIndexes.clear();
}

const CLevelPointMap::CEntry* CLevelPointMap::GetEntry(std::int32_t iIndex) const
{
    if (iIndex < 0 || static_cast<std::size_t>(iIndex) >= m_vkEntries.size())
        return nullptr;
    return &m_vkEntries[static_cast<std::size_t>(iIndex)];
}
} // namespace Thalk
