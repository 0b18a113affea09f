/*
 * Raises an object's count when a pointer takes hold of it and lowers it on destruction or
 * replacement. Copies go through the raw-pointer constructor and assignment, while moves hand the
 * held count over and leave the source null. T has to supply IncRefCount and DecRefCount and be
 * complete wherever these members are instantiated.
 */
#pragma once

#include <utility>

// A counted reference to an engine object.
template <class T> class NiPointer
{
public:
    NiPointer(T* pkObject = nullptr) : m_pkObject(pkObject)
    {
        if (m_pkObject)
            m_pkObject->IncRefCount();
    }
    NiPointer(const NiPointer& other) : NiPointer(other.m_pkObject) {}
    NiPointer(NiPointer&& other) noexcept : m_pkObject(std::exchange(other.m_pkObject, nullptr)) {}
    ~NiPointer()
    {
        if (m_pkObject)
            m_pkObject->DecRefCount();
    }

    NiPointer& operator=(T* pkObject)
    {
        if (m_pkObject != pkObject)
        {
            // The new object is counted before the old one is released, because the old one may
            // hold the last other reference to it, as when a parent is replaced by its own child.
            if (pkObject)
                pkObject->IncRefCount();
            T* pkOld = std::exchange(m_pkObject, pkObject);
            if (pkOld)
                pkOld->DecRefCount();
        }
        return *this;
    }
    NiPointer& operator=(const NiPointer& other) { return *this = other.m_pkObject; }
    NiPointer& operator=(NiPointer&& other) noexcept
    {
        if (this != &other)
        {
            T* pkOld = std::exchange(m_pkObject, std::exchange(other.m_pkObject, nullptr));
            if (pkOld)
                pkOld->DecRefCount();
        }
        return *this;
    }

    operator T*() const { return m_pkObject; }
    T* operator->() const { return m_pkObject; }
    T& operator*() const { return *m_pkObject; }
    T* Get() const { return m_pkObject; }

private:
    T* m_pkObject;
};

#define NiSmartPointer(classname)                                                                                      \
    class classname;                                                                                                   \
    using classname##Ptr = NiPointer<classname>
