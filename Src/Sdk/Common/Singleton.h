#pragma once

#include "Sdk/Common/Assert.h"
#include "Sdk/Common/FixedArray.h"
#include "Sdk/Common/NonCopyable.h"
#include "Sdk/Common/ScopeGuard.h"

namespace Sdk
{
// The user creates and destroys the instance.
struct CSingletonInstantiationUser
{
};

// Base of the one-instance classes: the instance registers itself when it is
// constructed and unregisters when it goes; GetInstance never creates one.
// A second instance is reported and replaces the first.
template <typename T, typename TInstantiation = CSingletonInstantiationUser> class CSingleton
{
public:
    // Null outside the registered instance's life time.
    static T* GetInstance()
    {
        // The registration holds the base part; the cast is made only here,
        // where the derived object is complete.
        return static_cast<T*>(GetInstanceRef());
    }

    static CSingleton*& GetInstanceRef()
    {
        static CSingleton* s_pInstance = nullptr;
        return s_pInstance;
    }

    CSingleton(const CSingleton&) = delete;
    CSingleton& operator=(const CSingleton&) = delete;

protected:
    CSingleton()
    {
        SDK_ASSERT_TEXT(GetInstanceRef() == nullptr, "GetInstanceRef() == NULL", "Singleton rule has been broken");
        GetInstanceRef() = this;
    }

    virtual ~CSingleton()
    {
        SDK_ASSERT_TEXT(GetInstanceRef() == this, "GetInstanceRef() == static_cast<T*>(this)",
                        "Singleton rule has been broken");
        GetInstanceRef() = nullptr;
    }
};
} // namespace Sdk
