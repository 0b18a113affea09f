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
    // Emits every buffered key event of the frame on the key-down or key-up signal.
    bool ReadEvents() override;

    // A bound on the records one read takes: a device never holds more than
    // its buffer, so reaching it means the device keeps inventing records.
    static constexpr int MAX_RECORDS_PER_READ = 4096;

protected:
    int GetDeviceIndex(EInputKey::CType eKey) const override;
};
} // namespace Win32
} // namespace Sdk
