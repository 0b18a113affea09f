#pragma once

#include "Sdk/Input/Win32/InputStateDI.h"

namespace Sdk
{
namespace Win32
{
// The system keyboard: 256 bytes per reading, one per scan code.
class CInputStateKeyboard : public CInputStateDI<Sdk::CInputStateKeyboard>
{
    SDK_CLASS_DESC(CInputStateKeyboard, Sdk::CInputStateKeyboard, CInputStateDeviceDI)

public:
    ~CInputStateKeyboard() override;
    bool Init(Sdk::CInputStates* pStates) override;
    void Release() override;
    // Plays the buffered key events onto the reading and queues them for the
    // key-down and key-up signals (DeliverTyped).
    bool ReadEvents() override;

protected:
    int GetDeviceIndex(EInputKey::CType eKey) const override;
    bool IsButtonOffset(Platform::Win32::DWORD dwOffset) const override { return dwOffset < 256; }
};
} // namespace Win32
} // namespace Sdk
