#pragma once

#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

namespace Sdk
{
// The kit's run-time type descriptor: one object per class, holding the
// class's short name and the descriptors of its direct bases in base order.
// A descriptor's address is the class's identity; names repeat between
// classes (a kit class and the game class derived from it often share one).
class CClassDesc
{
public:
    static constexpr std::size_t MAX_PARENTS = 9;
    static constexpr std::size_t MAX_NAME_LENGTH = 1023;

    // Null parents are skipped; the remaining ones keep their argument order.
    explicit CClassDesc(const char* szName, const CClassDesc* pParent0 = nullptr, const CClassDesc* pParent1 = nullptr,
                        const CClassDesc* pParent2 = nullptr, const CClassDesc* pParent3 = nullptr,
                        const CClassDesc* pParent4 = nullptr, const CClassDesc* pParent5 = nullptr,
                        const CClassDesc* pParent6 = nullptr, const CClassDesc* pParent7 = nullptr,
                        const CClassDesc* pParent8 = nullptr);
    CClassDesc(const CClassDesc&) = delete;
    CClassDesc& operator=(const CClassDesc&) = delete;

    std::string GetName() const { return m_strName; }
    const std::vector<const CClassDesc*>& GetParents() const { return m_vpParents; }

    // The name followed by the ancestry: "CHero->CCharacter->...", with
    // several parents in parentheses separated by "|".
    std::string ToString() const;

    // True when this descriptor is T's or one of its ancestors is.
    template <class T> bool IsKindOf() const { return IsKindOf(std::remove_cv_t<T>::GetStaticClassDesc()); }

    // Depth first, a descriptor before its parents, pointer comparisons only.
    bool IsKindOf(const CClassDesc* pDesc) const;

private:
    std::vector<const CClassDesc*> m_vpParents;
    std::string m_strName;
};

namespace ClassDescDetail
{
// Builds a descriptor from the parents' descriptors, in base order. Returned
// as a prvalue so that a function-local static can be initialised from it.
template <class... TParents> CClassDesc MakeClassDesc(const char* szName)
{
    static_assert(sizeof...(TParents) <= CClassDesc::MAX_PARENTS, "a class names at most nine parents");
    return CClassDesc(szName, TParents::GetStaticClassDesc()...);
}
} // namespace ClassDescDetail

// False for a null object, else whether the object's class is T or derives from T.
template <class T, class TObject> bool IsKindOf(const TObject* pObject)
{
    return pObject != nullptr && pObject->GetClassDesc()->template IsKindOf<T>();
}

// The object seen as a T when its class is of kind T; null otherwise. A view at
// a secondary base is moved back to the whole object.
template <class T, class TObject> T* DynamicCast(TObject* pObject)
{
    if (!IsKindOf<T>(pObject))
    {
        return nullptr;
    }
    return static_cast<T*>(pObject);
}

template <class T, class TObject> const T* DynamicCast(const TObject* pObject)
{
    if (!IsKindOf<T>(pObject))
    {
        return nullptr;
    }
    return static_cast<const T*>(pObject);
}

// True only when the object's class is exactly T (a derived class does not match).
template <class T, class TObject> bool IsExactClass(const TObject* pObject)
{
    return pObject != nullptr && pObject->GetClassDesc() == std::remove_cv_t<T>::GetStaticClassDesc();
}
} // namespace Sdk

// Declares the descriptor of the root of a hierarchy: the static getter and
// the virtual pair (const and non-const) that every derived class overrides.
#define SDK_CLASS_DESC_ROOT(Name)                                                                                      \
public:                                                                                                                \
    static const ::Sdk::CClassDesc* GetStaticClassDesc()                                                               \
    {                                                                                                                  \
        static const ::Sdk::CClassDesc s_kClassDesc(::Sdk::ClassDescDetail::MakeClassDesc<>(#Name));                   \
        return &s_kClassDesc;                                                                                          \
    }                                                                                                                  \
    virtual const ::Sdk::CClassDesc* GetClassDesc() const                                                              \
    {                                                                                                                  \
        return GetStaticClassDesc();                                                                                   \
    }                                                                                                                  \
    virtual const ::Sdk::CClassDesc* GetClassDesc()                                                                    \
    {                                                                                                                  \
        return GetStaticClassDesc();                                                                                   \
    }                                                                                                                  \
                                                                                                                       \
private:

// Declares the descriptor of a class derived from one or more described
// classes; the parents are listed in the order in which the class lists its bases.
#define SDK_CLASS_DESC(Name, ...)                                                                                      \
public:                                                                                                                \
    static const ::Sdk::CClassDesc* GetStaticClassDesc()                                                               \
    {                                                                                                                  \
        static const ::Sdk::CClassDesc s_kClassDesc(::Sdk::ClassDescDetail::MakeClassDesc<__VA_ARGS__>(#Name));        \
        return &s_kClassDesc;                                                                                          \
    }                                                                                                                  \
    const ::Sdk::CClassDesc* GetClassDesc() const override                                                             \
    {                                                                                                                  \
        return GetStaticClassDesc();                                                                                   \
    }                                                                                                                  \
    const ::Sdk::CClassDesc* GetClassDesc() override                                                                   \
    {                                                                                                                  \
        return GetStaticClassDesc();                                                                                   \
    }                                                                                                                  \
                                                                                                                       \
private:
