#include "Sdk/Input/Win32/InputStateKeyboard.h"

#include "Sdk/Common/Output.h"
#include "Sdk/Input/Win32/InputStates.h"

namespace Sdk
{
namespace Win32
{
namespace
{
constexpr const char* CREATE_FAILED = "Failed to create direct input 8 keyboard device";
} // namespace

CInputStateKeyboard::~CInputStateKeyboard() = default;

bool CInputStateKeyboard::Init(Sdk::CInputStates* pStates)
{
    Sdk::CInputStateKeyboard::Init(pStates);
    const auto* pWin32States = DynamicCast<Win32::CInputStates>(pStates);
    if (pWin32States == nullptr || pWin32States->GetInterface() == nullptr || pWin32States->GetWindow() == nullptr)
    {
        return false;
    }
    m_iLayout = EInputKey::LAYOUT_IDENTITY;
    AllocateReadings(256);
    if (!CreateDevice(*pWin32States, GUID_SysKeyboard))
    {
        SDK_ASSERT_TEXT(false, "0", CREATE_FAILED);
        return false;
    }
    if (!SetFormat(c_dfDIKeyboard))
    {
        SDK_ERROR("Cannot initialize keyboard (Could not set input device format as keyboard)");
        return false;
    }
    if (!SetCooperativeLevel(pWin32States->GetWindow()))
    {
        SDK_ASSERT_TEXT(false, "0", CREATE_FAILED);
        return false;
    }
    if (!SetBufferSize())
    {
        SDK_ERROR("Cannot initialize keyboard (Could not set input device properties)");
        return false;
    }
    // A device that cannot be acquired now is acquired again by the next read.
    AcquireDevice();
    return true;
}

void CInputStateKeyboard::Release()
{
    ReleaseDevice();
}

// The records move the keys' states the bindings read, one change of a key
// per reading. The boxes take their keys from the window instead (OnKey): the
// window's messages give them in order with the characters typed.
bool CInputStateKeyboard::ReadEvents()
{
    std::vector<DIDEVICEOBJECTDATA> vPlayed;
    return PlayRecords(MAX_REACQUISITIONS, true, vPlayed);
}

int CInputStateKeyboard::GetDeviceIndex(EInputKey::CType eKey) const
{
    if (eKey < EInputKey::FIRST_KEYBOARD || eKey > EInputKey::LAST_KEYBOARD)
    {
        return -1;
    }
    return EInputKey::ToDeviceIndex(m_iLayout, eKey);
}
} // namespace Win32
} // namespace Sdk
