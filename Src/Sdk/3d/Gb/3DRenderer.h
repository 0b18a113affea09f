#pragma once

#include "Platform/Gamebryo/NiDX9Renderer.h"
#include "Sdk/3d/3DRenderer.h"

#include <string>
#include <vector>

namespace Sdk
{
namespace Gb
{
class C3DRendererInit : public Sdk::C3DRendererInit
{
    SDK_CLASS_DESC(C3DRendererInit, Sdk::C3DRendererInit)

public:
    using Sdk::C3DRendererInit::C3DRendererInit;
};

NiSmartPointer(CDX9Renderer);

// The engine renderer with texture-name hints: a texture whose file name
// holds a hint is loaded directly to the renderer.
class CDX9Renderer : public NiDX9Renderer
{
public:
    static CDX9Renderer* Create(unsigned int uiWidth, unsigned int uiHeight, unsigned int uiUseFlags,
                                void* pDeviceWindow, void* pFocusWindow, unsigned int uiAdapter,
                                unsigned int uiDeviceDesc, unsigned int uiFrameBufferFormat,
                                unsigned int uiDepthStencilFormat, unsigned int uiPresentationInterval,
                                unsigned int uiSwapEffect, unsigned int uiFrameBufferMode,
                                unsigned int uiBackBufferCount, unsigned int uiRefreshRate,
                                const std::vector<std::string>& vstrHints);

    bool CreateSourceTextureRendererData(NiSourceTexture* pkTexture) override;
    const std::vector<std::string>& GetHints() const { return m_vstrHints; }

private:
    std::vector<std::string> m_vstrHints;
};

// The kit renderer on the engine: it owns the engine renderer, re-creates
// its device when the video mode changes or the device is lost.
class C3DRenderer : public Sdk::C3DRenderer
{
    SDK_CLASS_DESC(C3DRenderer, Sdk::C3DRenderer)

public:
    // Device descriptions of the engine.
    enum : unsigned int
    {
        DEVDESC_PURE = 0,
        DEVDESC_HAL_SWVERTEX = 3,
    };
    static constexpr unsigned int MAX_MULTISAMPLES = 16;
    static constexpr unsigned int MAX_BACK_BUFFERS = 3;

    ~C3DRenderer() override { m_hDeviceWindow = nullptr; }

    bool Init(const C3DInit& kInit) override;
    void Release() override;
    bool Update(float) override { return true; }
    bool Step(float) override { return true; }
    bool SetVideoMode(C3DVideoMode* pVideoMode, bool bApplyNow) override;
    virtual bool OnDeviceLost();
    virtual bool OnDeviceReset(bool bBeforeReset);

    CDX9Renderer* GetNiRenderer() const { return m_pNiRenderer; }

    // Sets the display ramp of the renderer in use for a level in [0, 1]
    // (0 straight, 1 all white; outside values are clamped).
    static bool SetGamma(float fLevel, HWND hWnd);
    static void ComputeGammaRamp(float fLevel, uint16_t ausRamp[256]);

    // The settings "MultiSampling" and "NbBackBuffers" as the device takes them.
    static unsigned int ReadFrameBufferMode(const CDataTree* pSettings);
    static unsigned int ReadBackBufferCount(const CDataTree* pSettings);

protected:
    bool RecreateDevice();

    CDX9RendererPtr m_pNiRenderer;
    HWND m_hDeviceWindow = nullptr;
};
} // namespace Gb
} // namespace Sdk
