#pragma once

#include <atomic>

// Base of every counted engine object. The count is changed atomically so
// that references held by other threads (loaders) stay correct; the object
// deletes itself when the last reference goes.
class NiRefObject
{
public:
    NiRefObject();
    NiRefObject(const NiRefObject&) = delete;
    NiRefObject& operator=(const NiRefObject&) = delete;

    void IncRefCount() { m_uiRefCount.fetch_add(1, std::memory_order_relaxed); }
    void DecRefCount()
    {
        if (m_uiRefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
            DeleteThis();
    }
    unsigned int GetRefCount() const { return m_uiRefCount.load(std::memory_order_relaxed); }

    // Objects alive in the process, for leak checks.
    static unsigned int GetTotalObjectCount();

protected:
    virtual ~NiRefObject();
    virtual void DeleteThis() { delete this; }

private:
    std::atomic<unsigned int> m_uiRefCount{0};
    static std::atomic<unsigned int> ms_uiObjects;
};
