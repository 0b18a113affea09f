#pragma once

#include "Platform/Win32/WinTypes.h"
#include "Sdk/3d/3DInit.h"
#include "Sdk/3d/3DVideoMode.h"

#include <cstdint>

namespace Sdk
{
class CLog;
using HWND = Platform::Win32::HWND;

// What a kit renderer is made for: a video mode, a window and the log.
class C3DRendererInit : public C3DInit
{
    SDK_CLASS_DESC(C3DRendererInit, C3DInit)

public:
    C3DRendererInit(C3DVideoMode* pVideoMode, HWND hWnd, CLog* pLog, uint32_t uiReserved, const CDataTree* pSettings)
        : C3DInit(pSettings), m_pVideoMode(pVideoMode), m_hWnd(hWnd), m_pLog(pLog), m_uiReserved(uiReserved)
    {
    }
    C3DRendererInit(const C3DRendererInit&) = delete;
    C3DRendererInit& operator=(const C3DRendererInit&) = delete;

    C3DVideoMode* m_pVideoMode;
    HWND m_hWnd;
    CLog* m_pLog;
    uint32_t m_uiReserved;
};

// The kit's renderer: the video mode it shows and the window it draws in.
// The mode is not copied: its owner keeps it alive.
class C3DRenderer
{
    SDK_CLASS_DESC_ROOT(C3DRenderer)

public:
    C3DRenderer() = default;
    virtual ~C3DRenderer() { Clear(); }
    C3DRenderer(const C3DRenderer&) = delete;
    C3DRenderer& operator=(const C3DRenderer&) = delete;

    virtual bool Init(const C3DInit& kInit);
    virtual void Release() { Clear(); }
    virtual bool Update(float fTime) = 0;
    virtual bool Step(float fTime) = 0;
    // False for a null mode; the flag asks for the mode to be applied now.
    virtual bool SetVideoMode(C3DVideoMode* pVideoMode, bool bApplyNow);
    virtual HWND GetWindow() const { return m_hWnd; }
    virtual C3DVideoMode* GetVideoMode() const { return m_pVideoMode; }

protected:
    void Clear()
    {
        m_pVideoMode = nullptr;
        m_hWnd = nullptr;
        m_pLog = nullptr;
    }

    C3DVideoMode* m_pVideoMode = nullptr;
    HWND m_hWnd = nullptr;
    CLog* m_pLog = nullptr;
};
} // namespace Sdk
