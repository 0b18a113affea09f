/*
 * Feeds mouse, keyboard and character input into CEGUI's default GUI context. Update passes on the
 * elapsed time and the mouse state the device holds, while the Inject methods each deliver a
 * single event through the helper Inject, which swallows CEGUI's exceptions and then runs the
 * actions that handlers left for later. m_vDevicePosition links the two paths: it is the last
 * device position seen, so that a click moves the GUI's pointer only if the device has moved
 * since.
 */
#include "Sdk/GUI/GuiInputs.h"

#include "Sdk/GUI/GuiEventDelivery.h"
#include "Sdk/GUI/GuiRightClickMark.h"
#include "Sdk/Input/InputDevice.h"

#include <CEGUI/CEGUI.h>

namespace Sdk
{
namespace
{
// Asked anew for each injection, as CEGUI's system may not exist; null then, and the input is
// dropped.
CEGUI::GUIContext* Context()
{
    CEGUI::System* pSystem = CEGUI::System::getSingletonPtr();
    return pSystem ? &pSystem->getDefaultGUIContext() : nullptr;
}

// Runs an injection; CEGUI's exceptions never reach the input callbacks.
template <class TCall> void Inject(TCall&& call) noexcept
{
    CEGUI::GUIContext* pContext = Context();
    if (pContext == nullptr)
    {
        return;
    }
    try
    {
        call(*pContext);
    }
    catch (...)
    {
    }
    // Placed after the try block so that it runs even when the call threw: actions left by
    // handlers that ran before the exception are not held back.
    RunGuiEventAfterActions();
}

const char kMatchWindow[] = "Match";
} // namespace

bool CGuiInputs::Init(void* pInputOwner, CInputDevice* pDevice)
{
    if (pInputOwner == nullptr || pDevice == nullptr)
    {
        return false;
    }
    m_pInputOwner = pInputOwner;
    // The kind is checked before the cast. A device that is neither mouse nor pad leaves both
    // pointers null, and Update then only passes on the time.
    m_pMouse = IsKindOf<CInputDeviceMouse>(pDevice) ? static_cast<CInputDeviceMouse*>(pDevice) : nullptr;
    if (m_pMouse != nullptr)
    {
        // Starting from the current position keeps the first click from counting an unmoved cursor
        // as moved.
        m_vDevicePosition = m_pMouse->ReadPosition();
    }
    m_pPad = IsKindOf<CInputDevicePad>(pDevice) ? static_cast<CInputDevicePad*>(pDevice) : nullptr;
    return true;
}

void CGuiInputs::Release()
{
    m_pInputOwner = nullptr;
}

bool CGuiInputs::Update(int iElapsedMs)
{
    CEGUI::System* pSystem = CEGUI::System::getSingletonPtr();
    if (pSystem == nullptr)
    {
        return false;
    }
    // CEGUI counts time in seconds: 16 ms become 0.016.
    const float fSeconds = static_cast<float>(iElapsedMs) * 0.001f;
    try
    {
        // The system and its GUI context keep separate time, so both get the pulse. Each injection
        // in this method has its own try block, and a failure in one does not stop those after it,
        // except that the two pulses share one.
        pSystem->injectTimePulse(fSeconds);
        pSystem->getDefaultGUIContext().injectTimePulse(fSeconds);
    }
    catch (...)
    {
    }
    if (m_pMouse == nullptr)
    {
        return true;
    }
    CEGUI::GUIContext& context = pSystem->getDefaultGUIContext();
    const Math::CVector2& vMove = m_pMouse->GetMovement();
    if (vMove.x != 0.0f || vMove.y != 0.0f)
    {
        try
        {
            // The relative move goes first and the absolute position second, so the pointer ends
            // where the device is. The second call also refreshes m_bMouseOverGui.
            context.injectMouseMove(vMove.x, vMove.y);
        }
        catch (...)
        {
        }
        const Math::CVector2& vPosition = m_pMouse->GetPosition();
        InjectMousePosition(vPosition.x, vPosition.y);
    }
    // Recorded in every update with a mouse, so SyncMousePosition compares against this frame's
    // position.
    m_vDevicePosition = m_pMouse->GetPosition();
    if (m_pMouse->IsOnEdge())
    {
        try
        {
            context.injectMouseLeaves();
        }
        catch (...)
        {
        }
    }
    if (m_pMouse->GetWheel() != 0.0f)
    {
        try
        {
            context.injectMouseWheelChange(m_pMouse->GetWheel());
        }
        catch (...)
        {
        }
    }
    return true;
}

bool CGuiInputs::Step(int)
{
    return true;
}

int CGuiInputs::ToScanCode(int iKeyCode)
{
    // Only keyboard codes have a scan code; any other code gives -1.
    if (iKeyCode < EInputKey::FIRST_KEYBOARD || iKeyCode > EInputKey::LAST_KEYBOARD)
    {
        return -1;
    }
    return EInputKey::ToDeviceIndex(EInputKey::LAYOUT_IDENTITY, iKeyCode);
}

// Gives -1 for a code that is no mouse button and NoButton for one CEGUI has no counterpart for.
// The range check in the callers drops both.
int CGuiInputs::ToMouseButton(int iKeyCode)
{
    switch (iKeyCode)
    {
    case EInputKey::MOUSE_3:
        return CEGUI::X1Button;
    case EInputKey::MOUSE_4:
        return CEGUI::X2Button;
    case EInputKey::MOUSE_5:
    case EInputKey::MOUSE_6:
    case EInputKey::MOUSE_7:
        return CEGUI::NoButton;
    case EInputKey::MOUSE_LEFT:
        return CEGUI::LeftButton;
    case EInputKey::MOUSE_RIGHT:
        return CEGUI::RightButton;
    case EInputKey::MOUSE_MIDDLE:
        return CEGUI::MiddleButton;
    default:
        return -1;
    }
}

void CGuiInputs::InjectMousePosition(float fX, float fY)
{
    Inject(
        [&](CEGUI::GUIContext& context)
        {
            context.injectMousePosition(fX, fY);
            // Read after the new position is in, so it is the window now under the pointer. If the
            // injection throws, the flag keeps its former value.
            const CEGUI::Window* pUnder = context.getWindowContainingMouse();
            // Nothing under the mouse counts as the match: the game's world gets it.
            m_bMouseOverGui = pUnder != nullptr && pUnder->getName() != kMatchWindow;
            UpdateRightClickHover(context);
        });
}

void CGuiInputs::SyncMousePosition()
{
    if (m_pMouse == nullptr)
    {
        return;
    }
    // Only a cursor the device moved since: a position given to the GUI
    // directly stays.
    const Math::CVector2 vPosition = m_pMouse->ReadPosition();
    if (vPosition.x != m_vDevicePosition.x || vPosition.y != m_vDevicePosition.y)
    {
        // Stored before the injection, so the same position is not injected again by the next
        // button event.
        m_vDevicePosition = vPosition;
        InjectMousePosition(vPosition.x, vPosition.y);
    }
}

void CGuiInputs::InjectChar(int iCodePoint)
{
    Inject([&](CEGUI::GUIContext& context) { context.injectChar(static_cast<CEGUI::String::value_type>(iCodePoint)); });
}

void CGuiInputs::InjectKeyDown(EInputKey::CType eKey)
{
    Inject([&](CEGUI::GUIContext& context) { context.injectKeyDown(static_cast<CEGUI::Key::Scan>(ToScanCode(eKey))); });
}

void CGuiInputs::InjectKeyUp(EInputKey::CType eKey)
{
    Inject([&](CEGUI::GUIContext& context) { context.injectKeyUp(static_cast<CEGUI::Key::Scan>(ToScanCode(eKey))); });
}

void CGuiInputs::InjectButtonDown(EInputKey::CType eKey)
{
    InjectKeyDown(eKey);
}

void CGuiInputs::InjectButtonUp(EInputKey::CType eKey)
{
    InjectKeyUp(eKey);
}

void CGuiInputs::InjectMouseButtonDown(EInputKey::CType eKey)
{
    const int iButton = ToMouseButton(eKey);
    // CEGUI indexes its button state by the button: a code with no button never reaches it.
    if (iButton < 0 || iButton >= CEGUI::MouseButtonCount)
    {
        return;
    }
    // A button may be read before the frame's pointer reached CEGUI: a
    // pointer moved and clicked within one frame clicks where it was moved to.
    SyncMousePosition();
    Inject([&](CEGUI::GUIContext& context)
           { context.injectMouseButtonDown(static_cast<CEGUI::MouseButton>(iButton)); });
}

void CGuiInputs::InjectMouseButtonUp(EInputKey::CType eKey)
{
    const int iButton = ToMouseButton(eKey);
    if (iButton < 0 || iButton >= CEGUI::MouseButtonCount)
    {
        return;
    }
    // As for the press, the release must land where the device is now, and the searches below
    // depend on that position.
    SyncMousePosition();
    Inject(
        [&](CEGUI::GUIContext& context)
        {
            // A right click on a marked window that CEGUI sends elsewhere is its all the same.
            CEGUI::Window* pMarked = iButton == CEGUI::RightButton ? FindRightClickTarget(context) : nullptr;
            // Both windows are looked up before the release is injected, because its handlers may
            // change what lies under the pointer. For any button but the right one pMarked is null
            // and nothing extra is given.
            const bool bElsewhere = pMarked != nullptr && pMarked != FindMouseTarget(context);
            context.injectMouseButtonUp(static_cast<CEGUI::MouseButton>(iButton));
            // Still inside the injected call: actions that handlers left for later run only after
            // it returns, so a window whose destruction was put off that way still exists here.
            if (bElsewhere)
                GiveRightClickRelease(context, pMarked);
        });
}
} // namespace Sdk
