#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

namespace Thalk
{
// The turn checksum accumulator: bytes folded with the standard reflected
// CRC-32 table from 0, without a final inversion, so every peer that folds
// the same bytes in the same order holds the same word.
class CSyncChecksum
{
public:
    // The data checksums of the definitions start from 0xFFFFFFFF instead.
    explicit CSyncChecksum(std::uint32_t uiStart = 0) : m_uiValue(uiStart) {}
    void Add(const void* pData, std::size_t uiLength);
    void AddUInt(std::uint32_t uiValue);
    void AddInt(std::int32_t iValue) { AddUInt(static_cast<std::uint32_t>(iValue)); }
    // The float's four bytes, little-endian.
    void AddFloat(float fValue);
    // The count (4 bytes, little-endian), then every character of every text in order.
    void AddList(const std::vector<std::string>& vstrTexts);
    // The count (4 bytes, little-endian, so 0 for none), then each element
    // adds itself in order through its AddToChecksum(CSyncChecksum&).
    template <class T> void AddVector(const std::vector<T>& vkObjects) { AddEach(vkObjects); }
    template <class T> void AddObjectList(const std::list<T>& kObjects) { AddEach(kObjects); }

    std::uint32_t GetValue() const { return m_uiValue; }

private:
    template <class TContainer> void AddEach(const TContainer& kObjects)
    {
        AddUInt(static_cast<std::uint32_t>(kObjects.size()));
        for (const auto& kObject : kObjects)
            AddObject(kObject);
    }
    template <class T> void AddObject(const T& kObject) { kObject.AddToChecksum(*this); }
    template <class T> void AddObject(T* pObject) { pObject->AddToChecksum(*this); }

    std::uint32_t m_uiValue = 0;
};
} // namespace Thalk
