#pragma once

#include "Platform/Win32/WinTypes.h"
#include "Sdk/Common/ClassDesc.h"
#include "Sdk/Common/Singleton.h"

namespace Sdk
{
// Holds the platform's input interface for the device states; one at a time.
class CInputStates : public CSingleton<CInputStates>
{
    SDK_CLASS_DESC_ROOT(CInputStates)

public:
    ~CInputStates() override = default;
    virtual bool Init(Platform::Win32::HWND hWindow) = 0;
    virtual void Release() = 0;
    // Once per input update, before the devices read their states.
    virtual void BeginUpdate() {}
};
} // namespace Sdk
