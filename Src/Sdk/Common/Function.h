#pragma once

#include "Sdk/Common/Assert.h"

#include <functional>
#include <type_traits>

namespace Sdk
{
template <class TSignature> class CFunction;

// A delegate: two words, an invoker and an untyped object, copied by value.
// The bound function is a template argument of the invoker, so binding
// allocates nothing and a call is one indirect call.
template <class R, class... TArgs> class CFunction<R(TArgs...)>
{
public:
    using Invoker = R (*)(void*, TArgs...);

    CFunction() = default;
    CFunction(Invoker pInvoker, void* pObject) : m_pInvoker(pInvoker), m_pObject(pObject) {}

    // Calls Function(pObject, args...) where Function is a member function of
    // TObject or a free function taking a TObject* first. A null object is
    // reported at call time and the call answers R's zero value.
    template <auto Function, class TObject> static CFunction Bind(TObject* pObject)
    {
        return CFunction(&InvokeMember<Function, TObject>,
                         const_cast<void*>(static_cast<const volatile void*>(pObject)));
    }

    // The object word holds a function that yields the object at call time
    // (a state machine's factory command creates its state this way); the
    // call then works on the yielded object as Bind does.
    template <auto Function, class TObject> static CFunction BindYield(TObject* (*pfnYield)())
    {
        return CFunction(&InvokeYield<Function, TObject>, reinterpret_cast<void*>(pfnYield));
    }

    // A free function of the delegate's own signature; the object word is unused.
    template <auto Function> static CFunction BindFree() { return CFunction(&InvokeFree<Function>, nullptr); }

    bool HasInvoker() const { return m_pInvoker != nullptr; }
    Invoker GetInvoker() const { return m_pInvoker; }
    void* GetObject() const { return m_pObject; }

    R operator()(TArgs... args) const
    {
        SDK_ASSERT(m_pInvoker, "Function invalid pointer !");
        if (m_pInvoker == nullptr)
        {
            return ZeroResult();
        }
        return m_pInvoker(m_pObject, static_cast<TArgs>(args)...);
    }

private:
    static R ZeroResult()
    {
        if constexpr (!std::is_void_v<R>)
        {
            return R();
        }
    }

    template <auto Function, class TObject> static R CallOn(TObject* pObject, TArgs... args)
    {
        SDK_ASSERT(pObject, "Function invalid pointer !");
        if (pObject == nullptr)
        {
            return ZeroResult();
        }
        return std::invoke(Function, pObject, static_cast<TArgs>(args)...);
    }

    template <auto Function, class TObject> static R InvokeMember(void* pObject, TArgs... args)
    {
        return CallOn<Function, TObject>(static_cast<TObject*>(pObject), static_cast<TArgs>(args)...);
    }

    template <auto Function, class TObject> static R InvokeYield(void* pObject, TArgs... args)
    {
        auto pfnYield = reinterpret_cast<TObject* (*)()>(pObject);
        TObject* pYielded = pfnYield != nullptr ? pfnYield() : nullptr;
        return CallOn<Function, TObject>(pYielded, static_cast<TArgs>(args)...);
    }

    template <auto Function> static R InvokeFree(void*, TArgs... args) { return Function(static_cast<TArgs>(args)...); }

    Invoker m_pInvoker = nullptr;
    void* m_pObject = nullptr;
};
} // namespace Sdk
