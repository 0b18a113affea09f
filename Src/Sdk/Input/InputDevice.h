#pragma once

#include "Sdk/Common/ClassDesc.h"
#include "Sdk/Math/Vector.h"

#include <deque>

namespace Sdk
{
class CDataTree;
class CInputStateDevice;

// ---- Init records ----

// What the game asks for: the device's settings node (may be null).
class CInputDeviceInit
{
    SDK_CLASS_DESC_ROOT(CInputDeviceInit)

public:
    explicit CInputDeviceInit(const CDataTree* pNode) : m_pNode(pNode) {}
    virtual ~CInputDeviceInit() = default;

    const CDataTree* m_pNode;
};

class CInputDeviceInitMouse : public CInputDeviceInit
{
    SDK_CLASS_DESC(CInputDeviceInitMouse, CInputDeviceInit)

public:
    CInputDeviceInitMouse(const CDataTree* pNode, int iWidth, int iHeight)
        : CInputDeviceInit(pNode), m_iWidth(iWidth), m_iHeight(iHeight)
    {
    }

    int m_iWidth;
    int m_iHeight;
};

class CInputDeviceInitPad : public CInputDeviceInit
{
    SDK_CLASS_DESC(CInputDeviceInitPad, CInputDeviceInit)

public:
    using CInputDeviceInit::CInputDeviceInit;
};

// What the device manager hands the device: the record with its state.
class CInputDeviceInitEx
{
    SDK_CLASS_DESC_ROOT(CInputDeviceInitEx)

public:
    CInputDeviceInitEx(CInputStateDevice* pState, const CDataTree* pNode) : m_pState(pState), m_pNode(pNode) {}
    virtual ~CInputDeviceInitEx() = default;

    CInputStateDevice* m_pState;
    const CDataTree* m_pNode;
};

class CInputDeviceInitMouseEx : public CInputDeviceInitEx
{
    SDK_CLASS_DESC(CInputDeviceInitMouseEx, CInputDeviceInitEx)

public:
    CInputDeviceInitMouseEx(CInputStateDevice* pState, const CDataTree* pNode, int iWidth, int iHeight)
        : CInputDeviceInitEx(pState, pNode), m_iWidth(iWidth), m_iHeight(iHeight)
    {
    }

    int m_iWidth;
    int m_iHeight;
};

class CInputDeviceInitPadEx : public CInputDeviceInitEx
{
    SDK_CLASS_DESC(CInputDeviceInitPadEx, CInputDeviceInitEx)

public:
    using CInputDeviceInitEx::CInputDeviceInitEx;
};

// ---- Devices ----

// Continuous values computed from a device state once per frame.
class CInputDevice
{
    SDK_CLASS_DESC_ROOT(CInputDevice)

public:
    CInputDevice() = default;
    virtual ~CInputDevice();
    CInputDevice(const CInputDevice&) = delete;
    CInputDevice& operator=(const CInputDevice&) = delete;

    // dt in whole milliseconds.
    virtual void Update(int iDt);
    virtual void Step(int iDt);
    virtual bool SetForce(float fForce);
    virtual const Math::CVector2& GetVector(unsigned int uiIndex) = 0;
    virtual bool IsAvailable();

protected:
    virtual void DoUpdate(int iDt) = 0;

    CInputStateDevice* m_pStateDevice = nullptr;
};

// The system cursor in pixels of the screen, its movement, the screen edges
// it touches, the scaled wheel and a normalised, optionally smoothed position.
class CInputDeviceMouse : public CInputDevice
{
    SDK_CLASS_DESC(CInputDeviceMouse, CInputDevice)

public:
    static constexpr int DEFAULT_FILTER_SIZE = 1;
    // More samples than a second of frames smooth nothing more.
    static constexpr int MAX_FILTER_SIZE = 64;

    bool Init(const CInputDeviceInitMouseEx* pInit);
    void SetScreenSize(int iWidth, int iHeight);
    // The normalised movement, whatever the index.
    const Math::CVector2& GetVector(unsigned int uiIndex) override;
    float& GetWheel() { return m_fWheel; }
    bool IsOnEdge() const { return m_bLeft || m_bRight || m_bTop || m_bBottom; }

    const Math::CVector2& GetPosition() const { return m_vPosition; }
    // The cursor where it is now, within the screen as GetPosition keeps it,
    // whether or not this frame's update has read it yet.
    Math::CVector2 ReadPosition() const;
    const Math::CVector2& GetMovement() const { return m_vMovement; }
    const Math::CVector2& GetNormalizedPosition() const { return m_vNormalizedPosition; }
    float GetSensibility() const { return m_fSensibility; }
    bool IsFiltering() const { return m_bFiltering; }
    std::size_t GetFilterSize() const { return m_uiFilterSize; }
    bool IsOnLeft() const { return m_bLeft; }
    bool IsOnRight() const { return m_bRight; }
    bool IsOnTop() const { return m_bTop; }
    bool IsOnBottom() const { return m_bBottom; }
    int GetScreenWidth() const { return m_iWidth; }
    int GetScreenHeight() const { return m_iHeight; }

protected:
    void DoUpdate(int iDt) override;

private:
    Math::CVector2 FilteredPosition(const Math::CVector2& vSample);

    Math::CVector2 m_vPosition;
    Math::CVector2 m_vPreviousPosition;
    Math::CVector2 m_vMovement;
    Math::CVector2 m_vNormalizedPosition;
    Math::CVector2 m_vNormalizedMovement;
    float m_fSensibility = 1.0f;
    bool m_bFiltering = false;
    std::deque<Math::CVector2> m_qSamples;
    std::size_t m_uiFilterSize = DEFAULT_FILTER_SIZE;
    float m_fFilterFactor = 1.0f;
    bool m_bLeft = false;
    bool m_bRight = false;
    bool m_bTop = false;
    bool m_bBottom = false;
    int m_iEdgeMargin = 1;
    float m_fWheel = 0.0f;
    float m_fScrollSensibility = 1.0f;
    int m_iWidth = 0;
    int m_iHeight = 0;
};

// Two stick vectors from the stick directions of the pad state.
class CInputDevicePad : public CInputDevice
{
    SDK_CLASS_DESC(CInputDevicePad, CInputDevice)

public:
    static constexpr unsigned int NB_STICK_ON_PAD = 2;

    virtual bool Init(const CInputDeviceInitPadEx* pInit);
    virtual void Release();
    bool SetForce(float fForce) override;
    // Stick 0 is the left stick, 1 the right one; another index gives the zero vector.
    const Math::CVector2& GetVector(unsigned int uiIndex) override;

protected:
    void DoUpdate(int iDt) override;

private:
    Math::CVector2 m_avSticks[NB_STICK_ON_PAD];
};

// Builds the mouse and pad devices on the input manager's states.
class CInputDeviceManager
{
    SDK_CLASS_DESC_ROOT(CInputDeviceManager)

public:
    CInputDeviceManager() = default;
    virtual ~CInputDeviceManager() = default;
    CInputDeviceManager(const CInputDeviceManager&) = delete;
    CInputDeviceManager& operator=(const CInputDeviceManager&) = delete;

    void SetStates(CInputStateDevice* pKeyboard, CInputStateDevice* pMouse, CInputStateDevice* pPad);
    // Null when the record is of another kind or the device cannot start; the caller owns the device.
    CInputDeviceMouse* CreateMouse(const CInputDeviceInit* pInit);
    CInputDevicePad* CreatePad(const CInputDeviceInit* pInit);

private:
    CInputStateDevice* m_pKeyboard = nullptr;
    CInputStateDevice* m_pMouse = nullptr;
    CInputStateDevice* m_pPad = nullptr;
};
} // namespace Sdk
