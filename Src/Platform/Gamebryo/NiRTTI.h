#pragma once

// The engine's run-time type record: one per class, chained to the record of
// its base class. Kind-of tests walk the chain by address.
class NiRTTI
{
public:
    constexpr NiRTTI(const char* pcName, const NiRTTI* pkBaseRTTI) : m_pcName(pcName), m_pkBaseRTTI(pkBaseRTTI) {}
    NiRTTI(const NiRTTI&) = delete;
    NiRTTI& operator=(const NiRTTI&) = delete;

    const char* GetName() const { return m_pcName; }
    const NiRTTI* GetBaseRTTI() const { return m_pkBaseRTTI; }

    bool IsKindOf(const NiRTTI* pkRTTI) const
    {
        for (const NiRTTI* pkCurrent = this; pkCurrent; pkCurrent = pkCurrent->m_pkBaseRTTI)
        {
            if (pkCurrent == pkRTTI)
                return true;
        }
        return false;
    }

private:
    const char* m_pcName;
    const NiRTTI* m_pkBaseRTTI;
};

// Declares a class's record and its virtual getter; define it with
// NiImplementRTTI in one source file. Written "NiDeclareRTTI;": the macro
// ends in a declaration that takes the semicolon, so the class head reads as
// code to the formatter.
#define NiDeclareRTTI                                                                                                  \
public:                                                                                                                \
    static const NiRTTI ms_RTTI;                                                                                       \
    const NiRTTI* GetRTTI() const override                                                                             \
    {                                                                                                                  \
        return &ms_RTTI;                                                                                               \
    }                                                                                                                  \
    static_assert(true, "NiDeclareRTTI")

#define NiImplementRTTI(classname, baseclassname) const NiRTTI classname::ms_RTTI(#classname, &baseclassname::ms_RTTI)

#define NiImplementRootRTTI(rootclassname) const NiRTTI rootclassname::ms_RTTI(#rootclassname, nullptr)

#define NiGetRTTI(classname) (&classname::ms_RTTI)

// True when the object is of the class or derives from it; false for null.
template <class T, class TObject> bool NiIsKindOf(const TObject* pkObject)
{
    return pkObject && pkObject->GetRTTI()->IsKindOf(&T::ms_RTTI);
}

template <class T, class TObject> bool NiIsExactKindOf(const TObject* pkObject)
{
    return pkObject && pkObject->GetRTTI() == &T::ms_RTTI;
}

// The object as a T when it is of that kind, null otherwise.
template <class T, class TObject> T* NiDynamicCast(TObject* pkObject)
{
    return NiIsKindOf<T>(pkObject) ? static_cast<T*>(pkObject) : nullptr;
}
