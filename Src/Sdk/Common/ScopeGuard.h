#pragma once

#include <memory>

namespace Sdk
{
// Polymorphic base of the scope guards.
class CScopeVirtual
{
public:
    CScopeVirtual() = default;
    CScopeVirtual(const CScopeVirtual&) = delete;
    CScopeVirtual& operator=(const CScopeVirtual&) = delete;
    virtual ~CScopeVirtual() = default;
};

struct CScopeDeleterDefault
{
    template <typename T> static void Delete(T* pObject) { delete pObject; }
};

// Deletes whatever the referenced pointer variable holds when the scope ends
// (on every exit path) and leaves the variable null.
template <typename T, typename TDeleter = CScopeDeleterDefault> class CScopeDeletePointerRef : public CScopeVirtual
{
public:
    explicit CScopeDeletePointerRef(T*& rpObject) : m_rpObject(rpObject) {}
    ~CScopeDeletePointerRef() override
    {
        if (m_rpObject)
        {
            TDeleter::Delete(m_rpObject);
            m_rpObject = nullptr;
        }
    }

private:
    T*& m_rpObject;
};

// The type-erased guard: made from a pointer variable of any type, it keeps a
// typed guard for that variable.
template <typename TDeleter> class CScopeDeletePointerRef<void, TDeleter> : public CScopeVirtual
{
public:
    template <typename T>
    explicit CScopeDeletePointerRef(T*& rpObject)
        : m_pGuard(std::make_unique<CScopeDeletePointerRef<T, TDeleter>>(rpObject))
    {
    }

private:
    std::unique_ptr<CScopeVirtual> m_pGuard;
};
} // namespace Sdk
