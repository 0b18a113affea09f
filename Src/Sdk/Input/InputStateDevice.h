#pragma once

#include "Platform/Win32/MessagePump.h"
#include "Sdk/Common/ClassDesc.h"
#include "Sdk/Common/SignalTypes.h"
#include "Sdk/Input/InputKeyCode.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Sdk
{
class CInputStates;

// One device kind's readings: answers per-key questions about the last two
// readings and publishes buffered key events and typed characters. A state
// is created disabled and without signals; Init creates them and enables it.
class CInputStateDevice
{
    SDK_CLASS_DESC_ROOT(CInputStateDevice)

public:
    using CSignalChar = CSignalInputCode;
    using CSignalKey = CSignalInputKey<EInputKey::CType>;

    CInputStateDevice() = default;
    virtual ~CInputStateDevice();
    CInputStateDevice(const CInputStateDevice&) = delete;
    CInputStateDevice& operator=(const CInputStateDevice&) = delete;

    virtual bool Init(CInputStates* pStates);
    virtual void Release();
    // Reads the device when enabled (dt in whole milliseconds); always true.
    virtual bool Update(unsigned int uiDt);
    virtual bool Step(unsigned int uiDt);
    virtual bool SetEnabled(bool bEnabled);
    // Down in the latest reading and up in the one before.
    virtual bool IsPressed(EInputKey::CType eKey);
    // Up in the latest reading and down in the one before.
    virtual bool IsReleased(EInputKey::CType eKey);
    virtual bool IsDown(EInputKey::CType eKey);
    virtual float GetValue(EInputKey::CType eKey);
    virtual bool IsAvailable();
    // A force-feedback request; only a pad could answer it.
    virtual bool SetForce(float fForce);
    virtual bool ReadState() = 0;
    virtual bool ReadEvents() = 0;
    // A button or key change read from the device that the bindings have not
    // been asked about yet: the latest reading changed it, or it waits for a
    // later reading.
    virtual bool HasUnseenChanges() const { return false; }
    // How many button or key records the bindings have been asked about since
    // Init: those played into the readings before the latest one.
    virtual std::uint64_t GetSeenRecordCount() const { return 0; }

    bool IsEnabled() const { return m_bEnabled; }
    CInputStates* GetStates() const { return m_pStates; }
    // Null outside Init .. Release.
    CSignalChar* GetCharSignal() const { return m_pSigChar.get(); }
    CSignalKey* GetKeyDownSignal() const { return m_pSigKeyDown.get(); }
    CSignalKey* GetKeyUpSignal() const { return m_pSigKeyUp.get(); }

protected:
    void EmitKey(bool bDown, EInputKey::CType eKey);

private:
    bool m_bEnabled = false;
    CInputStates* m_pStates = nullptr;
    std::unique_ptr<CSignalChar> m_pSigChar;
    std::unique_ptr<CSignalKey> m_pSigKeyDown;
    std::unique_ptr<CSignalKey> m_pSigKeyUp;
};

class CInputStateKeyboard : public CInputStateDevice
{
    SDK_CLASS_DESC(CInputStateKeyboard, CInputStateDevice)

public:
    // The layout every later translation uses (EInputKey::LAYOUT_FRENCH or another).
    void SetLayout(int iLayout) { m_iLayout = iLayout; }
    int GetLayout() const { return m_iLayout; }
    void Release() override;
    // A character the window delivered; it waits for DeliverTyped.
    void OnChar(unsigned int uiCode);
    // A key the window saw pressed or released, by its scan code; it waits
    // for DeliverTyped, in order with the characters typed around it.
    void OnKey(bool bDown, unsigned int uiScanCode);
    // A mouse button pressed or released in the window, between the keys
    // and characters typed before and after it.
    void OnClick();
    // Emits the waiting key events and characters in the order they came, up
    // to a click the bindings have not seen yet (the mouse's records seen,
    // uiClicksSeen, fewer than the clicks before it): the click may move the
    // focus, and what was typed after it belongs to the box it focuses, what
    // was typed before it to the box that had the focus. A click whose record
    // is no longer to come (bClicksPending false: the mouse holds no change
    // the bindings have not seen) holds nothing; a hold lasts at most
    // MAX_HELD_UPDATES updates in a row in which no click is seen. Two
    // buttons that change in one reading are seen together: what was typed
    // between them comes after both.
    void DeliverTyped(std::uint64_t uiClicksSeen, bool bClicksPending);

    static constexpr int MAX_HELD_UPDATES = 4;

protected:
    // A key event; it waits for DeliverTyped.
    void QueueKey(bool bDown, EInputKey::CType eKey);

    int m_iLayout = EInputKey::LAYOUT_IDENTITY;

private:
    struct CTyped
    {
        enum class EKind
        {
            KeyDown,
            KeyUp,
            Char,
            Click
        } m_eKind;
        // The key, the character, or the click's number since Init.
        std::uint64_t m_uiValue;
    };
    std::vector<CTyped> m_vTyped;
    int m_iHeldUpdates = 0;
    std::uint64_t m_uiClicks = 0;
    // Clicks whose records never came (a device lost, a full buffer): the
    // later ones count the mouse's records from there.
    std::uint64_t m_uiClicksLost = 0;
};

class CInputStateMouse : public CInputStateDevice
{
    SDK_CLASS_DESC(CInputStateMouse, CInputStateDevice)

public:
    // Wheel motion of the latest reading.
    virtual float GetWheel() = 0;
    // Latest wheel motion minus the previous one.
    virtual float GetWheelDelta() = 0;
    // The system cursor, in pixels of the program's screen.
    virtual Platform::Win32::POINT GetCursorPosition() = 0;
    virtual void SetCursorPosition(const Platform::Win32::POINT& kPoint) = 0;
};

class CInputStatePad : public CInputStateDevice
{
    SDK_CLASS_DESC(CInputStatePad, CInputStateDevice)
};
} // namespace Sdk
