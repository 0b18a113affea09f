#pragma once

#include <algorithm>
#include <unordered_map>
#include <vector>

// The engine's growable array: slots that may hold the empty value, filled
// from the first empty slot by AddFirstEmpty.
template <class T> class NiTArray
{
public:
    explicit NiTArray(unsigned int uiMaxSize = 0, unsigned int uiGrowBy = 1) : m_uiGrowBy(uiGrowBy ? uiGrowBy : 1)
    {
        m_vData.reserve(uiMaxSize);
    }

    unsigned int GetSize() const { return static_cast<unsigned int>(m_vData.size()); }
    // Slots holding a value other than the empty one.
    unsigned int GetEffectiveSize() const
    {
        return static_cast<unsigned int>(
            std::count_if(m_vData.begin(), m_vData.end(), [](const T& k) { return !(k == T()); }));
    }
    unsigned int GetGrowBy() const { return m_uiGrowBy; }
    // The empty value outside the array.
    T GetAt(unsigned int uiIndex) const { return uiIndex < m_vData.size() ? m_vData[uiIndex] : T(); }
    void SetAt(unsigned int uiIndex, const T& k)
    {
        if (uiIndex >= m_vData.size())
            m_vData.resize(uiIndex + 1);
        m_vData[uiIndex] = k;
    }
    unsigned int Add(const T& k)
    {
        m_vData.push_back(k);
        return GetSize() - 1;
    }
    unsigned int AddFirstEmpty(const T& k)
    {
        for (unsigned int i = 0; i < m_vData.size(); ++i)
        {
            if (m_vData[i] == T())
            {
                m_vData[i] = k;
                return i;
            }
        }
        return Add(k);
    }
    // Empties the slot holding the value; answers the slot or -1.
    int Remove(const T& k)
    {
        for (unsigned int i = 0; i < m_vData.size(); ++i)
        {
            if (m_vData[i] == k)
            {
                m_vData[i] = T();
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    T RemoveAt(unsigned int uiIndex)
    {
        if (uiIndex >= m_vData.size())
            return T();
        T kOld = m_vData[uiIndex];
        m_vData[uiIndex] = T();
        return kOld;
    }
    // Drops the empty slots at the end.
    void Compact()
    {
        while (!m_vData.empty() && m_vData.back() == T())
            m_vData.pop_back();
    }
    void RemoveAll() { m_vData.clear(); }

private:
    std::vector<T> m_vData;
    unsigned int m_uiGrowBy;
};

template <class T> using NiTPrimitiveArray = NiTArray<T>;
template <class T> using NiTObjectArray = NiTArray<T>;

// The engine's hash map; the bucket count is a size hint.
template <class TKey, class TValue> class NiTMap
{
public:
    explicit NiTMap(unsigned int uiBuckets = 37) { m_kMap.reserve(uiBuckets); }
    void SetAt(const TKey& kKey, const TValue& kValue) { m_kMap[kKey] = kValue; }
    bool GetAt(const TKey& kKey, TValue& kValue) const
    {
        auto it = m_kMap.find(kKey);
        if (it == m_kMap.end())
            return false;
        kValue = it->second;
        return true;
    }
    bool RemoveAt(const TKey& kKey) { return m_kMap.erase(kKey) != 0; }
    void RemoveAll() { m_kMap.clear(); }
    unsigned int GetCount() const { return static_cast<unsigned int>(m_kMap.size()); }
    bool IsEmpty() const { return m_kMap.empty(); }

private:
    std::unordered_map<TKey, TValue> m_kMap;
};

template <class TKey, class TValue> using NiTPointerMap = NiTMap<TKey, TValue>;
