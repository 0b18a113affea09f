#pragma once

#include "Sdk/Input/InputStateDevice.h"
#include "Sdk/Input/Win32/InputStateDeviceDI.h"

namespace Sdk
{
namespace Win32
{
// No pad device is read: every pad key is up, and released in every frame.
class CInputStatePad : public Sdk::CInputStatePad, public CInputStateDeviceDI
{
    SDK_CLASS_DESC(CInputStatePad, Sdk::CInputStatePad, CInputStateDeviceDI)

public:
    bool ReadState() override { return true; }
    bool ReadEvents() override { return true; }
};
} // namespace Win32
} // namespace Sdk
