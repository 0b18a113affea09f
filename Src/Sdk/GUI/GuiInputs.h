#pragma once

#include "Sdk/Input/InputKeyCode.h"
#include "Sdk/Math/Vector.h"

namespace Sdk
{
class CInputDevice;
class CInputDeviceMouse;
class CInputDevicePad;

// Pushes time, mouse state, characters, keys and buttons into CEGUI, which
// fires its window events from inside these calls.
class CGuiInputs
{
public:
    CGuiInputs() = default;
    CGuiInputs(const CGuiInputs&) = delete;
    CGuiInputs& operator=(const CGuiInputs&) = delete;
    virtual ~CGuiInputs() = default;

    virtual bool Init(void* pInputOwner, CInputDevice* pDevice);
    virtual void Release();
    virtual bool Update(int iElapsedMs);
    virtual bool Step(int iElapsedMs);

    // The pointer to that point of the screen, in pixels.
    void InjectMousePosition(float fX, float fY);
    // The pointer to where the mouse device last read it, when it is not there.
    void SyncMousePosition();
    void InjectChar(int iCodePoint);
    void InjectKeyDown(EInputKey::CType eKey);
    void InjectKeyUp(EInputKey::CType eKey);
    void InjectButtonDown(EInputKey::CType eKey);
    void InjectButtonUp(EInputKey::CType eKey);
    void InjectMouseButtonDown(EInputKey::CType eKey);
    void InjectMouseButtonUp(EInputKey::CType eKey);

    bool IsMouseOverGui() const { return m_bMouseOverGui; }
    CInputDeviceMouse* GetMouse() const { return m_pMouse; }

    // CEGUI's scan code of a kit key code (-1 for none).
    static int ToScanCode(int iKeyCode);
    // CEGUI's mouse button of a kit key code (-1 for none).
    static int ToMouseButton(int iKeyCode);

private:
    void* m_pInputOwner = nullptr;
    CInputDeviceMouse* m_pMouse = nullptr;
    // Where the mouse device last had the cursor when the GUI was given it.
    Math::CVector2 m_vDevicePosition;
    CInputDevicePad* m_pPad = nullptr;
    bool m_bMouseOverGui = false;
};
} // namespace Sdk
