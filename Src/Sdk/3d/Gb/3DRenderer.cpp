/*
 * Creates the DirectX 9 engine renderer for a video mode and keeps its device in step with that
 * mode. Init reads the settings, creates the renderer, registers the device callbacks with this
 * object as their data and makes the renderer the target of the gamma ramp; Release undoes this. A
 * lost device and an applied mode change both end in RecreateDevice. Textures pass through the
 * engine renderer's override, which matches their file names against the hints.
 */
#include "Sdk/3d/Gb/3DRenderer.h"

#include "Platform/Gamebryo/NiDX9SystemDesc.h"
#include "Platform/Gamebryo/NiExtraData.h"
#include "Sdk/Common/Assert.h"
#include "Sdk/Data/DataTree.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <mutex>

namespace Sdk
{
namespace Gb
{
namespace
{
// The engine renderer the display ramp goes to: the one the live kit
// renderer holds.
CDX9Renderer* s_pGammaRenderer = nullptr;

// The casts matter: tolower is undefined for a negative char. An empty part is found in any text
// that is not empty.
bool ContainsNoCase(const std::string& strText, const std::string& strPart)
{
    auto it = std::search(
        strText.begin(), strText.end(), strPart.begin(), strPart.end(),
        [](char a, char b)
        { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)); });
    return it != strText.end();
}

// The engine hands back the pointer registered in Init, which must be a C3DRenderer for the cast
// to hold.
bool OnLostNotify(void* pvData)
{
    auto* pThis = static_cast<C3DRenderer*>(pvData);
    return pThis != nullptr && pThis->OnDeviceLost();
}

bool OnResetNotify(bool bBeforeReset, void* pvData)
{
    auto* pThis = static_cast<C3DRenderer*>(pvData);
    return pThis != nullptr && pThis->OnDeviceReset(bBeforeReset);
}

NiObject* CreatePlainExtraData()
{
    return new NiExtraData;
}

// Shared by creation and re-creation, so the device keeps its multithreaded flag when the mode
// changes.
unsigned int UseFlagsOf(const C3DVideoMode& kMode)
{
    return NiDX9Renderer::USE_MULTITHREADED | (kMode.m_bFullScreen ? NiDX9Renderer::USE_FULLSCREEN : 0u);
}
} // namespace

CDX9Renderer* CDX9Renderer::Create(unsigned int uiWidth, unsigned int uiHeight, unsigned int uiUseFlags,
                                   void* pDeviceWindow, void* pFocusWindow, unsigned int uiAdapter,
                                   unsigned int uiDeviceDesc, unsigned int uiFrameBufferFormat,
                                   unsigned int uiDepthStencilFormat, unsigned int uiPresentationInterval,
                                   unsigned int uiSwapEffect, unsigned int uiFrameBufferMode,
                                   unsigned int uiBackBufferCount, unsigned int uiRefreshRate,
                                   const std::vector<std::string>& vstrHints)
{
    const NiDX9SystemDesc* pkSystem = NiDX9SystemDesc::GetSystemDesc();
    if (pkSystem == nullptr)
    {
        SetLastErrorString("Creation failed: Could not initialize DirectX9");
        return nullptr;
    }
    // The pure device is kept only where the adapter reports hardware transform and lighting. If
    // the adapter, its HAL device or the capabilities are absent, software vertex processing is
    // used too. Other requests pass unchanged.
    if (uiDeviceDesc == C3DRenderer::DEVDESC_PURE)
    {
        // The capabilities of the adapter the device is made on.
        const NiDX9AdapterDesc* pkAdapter = pkSystem->GetAdapter(uiAdapter);
        const NiDX9DeviceDesc* pkDevice = pkAdapter ? pkAdapter->GetDevice(NiDX9AdapterDesc::DEVICE_HAL) : nullptr;
        const NiDX9DeviceDesc::CCaps* pkCaps = pkDevice ? pkDevice->GetCaps() : nullptr;
        if (pkCaps == nullptr || !pkCaps->m_bHardwareTransformAndLighting)
            uiDeviceDesc = C3DRenderer::DEVDESC_HAL_SWVERTEX;
    }
    const CCreationParameters kParams =
        MakeCreationParameters(uiWidth, uiHeight, uiUseFlags, pDeviceWindow, pFocusWindow, uiAdapter, uiDeviceDesc,
                               uiFrameBufferFormat, uiDepthStencilFormat, uiPresentationInterval, uiSwapEffect,
                               uiFrameBufferMode, uiBackBufferCount, uiRefreshRate);
    // Handed out without a reference, as the engine's creation does; a
    // failed one is deleted by the pointer that held it.
    auto* pRenderer = new CDX9Renderer;
    if (!pRenderer->Initialize(kParams))
    {
        CDX9RendererPtr spFailed = pRenderer;
        return nullptr;
    }
    pRenderer->m_vstrHints = vstrHints;
    return pRenderer;
}

bool CDX9Renderer::CreateSourceTextureRendererData(NiSourceTexture* pkTexture)
{
    if (pkTexture == nullptr)
        return false;
    // The hint has to be set before the base call below, which creates the renderer's data for the
    // texture. One match is enough, and a texture without a file name gets no hint.
    const std::string& strFile = pkTexture->GetFilename();
    if (!strFile.empty())
        for (const std::string& strHint : m_vstrHints)
            if (ContainsNoCase(strFile, strHint))
            {
                pkTexture->SetLoadDirectToRendererHint(true);
                break;
            }
    // The engine answers for a texture it already holds: true when it has
    // its own pixels, false when a replacement stands in for it.
    return NiDX9Renderer::CreateSourceTextureRendererData(pkTexture);
}

// A missing node, 0 or 1 gives the default mode; 4 gives 4 samples and 32 is cut to 16. The word
// NONMASKABLE, in any case, selects the engine's nonmaskable mode.
unsigned int C3DRenderer::ReadFrameBufferMode(const CDataTree* pSettings)
{
    const CDataTree* pNode = pSettings ? pSettings->GetChild("MultiSampling") : nullptr;
    if (pNode == nullptr)
        return NiDX9Renderer::FBMODE_DEFAULT;
    const std::string strValue = pNode->GetString();
    // Containing the word and having its length together mean equality without regard to case.
    if (ContainsNoCase(strValue, "NONMASKABLE") && strValue.size() == std::string("NONMASKABLE").size())
        return NiDX9Renderer::FBMODE_MULTISAMPLES_NONMASKABLE;
    const unsigned int uiSamples = pNode->m_Value.ToUInt();
    return uiSamples > 1 ? std::min(uiSamples, MAX_MULTISAMPLES) : NiDX9Renderer::FBMODE_DEFAULT;
}

unsigned int C3DRenderer::ReadBackBufferCount(const CDataTree* pSettings)
{
    const CDataTree* pNode = pSettings ? pSettings->GetChild("NbBackBuffers") : nullptr;
    const unsigned int uiCount = pNode ? pNode->m_Value.ToUInt() : 1;
    // A missing node counts as 1; 0 becomes 1 and 5 becomes 3.
    return std::clamp(uiCount, 1u, MAX_BACK_BUFFERS);
}

bool C3DRenderer::Init(const C3DInit& kInit)
{
    if (!IsKindOf<C3DRendererInit>(&kInit))
        return false;
    // The base goes first because the mode and window used below are its members.
    Sdk::C3DRenderer::Init(kInit);
    if (m_pVideoMode == nullptr)
        return false;
    m_hDeviceWindow = m_hWnd;
    const CDataTree* pSettings = kInit.m_pSettings;
    const std::vector<std::string> vstrHints =
        pSettings ? pSettings->GetChildStringList("RendererHint", {}) : std::vector<std::string>();
    // Create hands out the renderer without a reference, so this smart pointer takes the first
    // one. The same window serves as device and focus window.
    m_pNiRenderer = CDX9Renderer::Create(
        m_pVideoMode->m_uiWidth, m_pVideoMode->m_uiHeight, UseFlagsOf(*m_pVideoMode), m_hDeviceWindow, m_hDeviceWindow,
        m_pVideoMode->m_uiAdapter, DEVDESC_PURE, NiDX9Renderer::FBFMT_A8R8G8B8, NiDX9Renderer::DSFMT_D24X8, 0, 0,
        ReadFrameBufferMode(pSettings), ReadBackBufferCount(pSettings), m_pVideoMode->m_uiFrequency, vstrHints);
    if (m_pNiRenderer == nullptr)
        return false;
    // Objects stored under this name are created as plain NiExtraData. The check keeps a later
    // Init from registering the name twice.
    if (!NiFactoryRegistry::IsRegistered("NiSCMExtraData"))
        NiFactoryRegistry::Register("NiSCMExtraData", &CreatePlainExtraData);
    if (m_pNiRenderer->IsDeviceLost())
        return false;
    // The callbacks carry this object's address, so Release has to remove them before the object
    // is destroyed.
    m_pNiRenderer->AddLostDeviceNotificationFunc(&OnLostNotify, this);
    m_pNiRenderer->AddResetNotificationFunc(&OnResetNotify, this);
    s_pGammaRenderer = m_pNiRenderer;
    return true;
}

void C3DRenderer::Release()
{
    if (m_pNiRenderer != nullptr)
    {
        // The one reference expected is m_pNiRenderer's own; any other would keep the engine
        // renderer alive after this method.
        SDK_ASSERT_TEXT(m_pNiRenderer->GetRefCount() == 1, "m_pNiRenderer->GetRefCount() == 1",
                        "The renderer is still used elsewhere !");
        // Removal names the same function and data pair as Init did, and must come before the
        // pointer is dropped.
        m_pNiRenderer->RemoveLostDeviceNotificationFunc(&OnLostNotify, this);
        m_pNiRenderer->RemoveResetNotificationFunc(&OnResetNotify, this);
        // Cleared only if it is still this renderer, since a later Init of another one may have
        // replaced it.
        if (s_pGammaRenderer == m_pNiRenderer)
            s_pGammaRenderer = nullptr;
        m_pNiRenderer = nullptr;
    }
    m_hDeviceWindow = nullptr;
    Sdk::C3DRenderer::Release();
}

bool C3DRenderer::SetVideoMode(C3DVideoMode* pVideoMode, bool bApplyNow)
{
    // The base call comes first because RecreateDevice reads the mode from m_pVideoMode. Without
    // bApplyNow the device is left alone and the result is true.
    if (!Sdk::C3DRenderer::SetVideoMode(pVideoMode, bApplyNow))
        return false;
    return !bApplyNow || RecreateDevice();
}

bool C3DRenderer::RecreateDevice()
{
    if (m_pNiRenderer == nullptr || m_pVideoMode == nullptr)
        return false;
    // Multisampling and the back buffer count carry over from the current device, so the settings
    // are not read again. Size, flags and refresh rate come from the mode. The adapter is not
    // passed, so a different m_uiAdapter has no effect here.
    const NiDX9Renderer::CCreationParameters& kCurrent = m_pNiRenderer->GetCreationParameters();
    return m_pNiRenderer->Recreate(m_pVideoMode->m_uiWidth, m_pVideoMode->m_uiHeight, UseFlagsOf(*m_pVideoMode),
                                   m_hDeviceWindow, NiDX9Renderer::FBFMT_X8R8G8B8, NiDX9Renderer::DSFMT_UNKNOWN, 0, 0,
                                   kCurrent.m_uiFrameBufferMode, kCurrent.m_uiBackBufferCount,
                                   m_pVideoMode->m_uiFrequency);
}

bool C3DRenderer::OnDeviceLost()
{
    return RecreateDevice();
}

// Has no work before or after a reset and answers true both times.
bool C3DRenderer::OnDeviceReset(bool)
{
    return true;
}

void C3DRenderer::ComputeGammaRamp(float fLevel, uint16_t ausRamp[256])
{
    // A higher level means a smaller exponent and so a brighter ramp: level 0 gives exponent 1, a
    // straight line, and level 1 gives exponent 0, where all entries are 65535.
    const float fExponent = 1.0f - std::clamp(fLevel, 0.0f, 1.0f);
    for (int i = 0; i < 256; ++i)
    {
        // Adding 0.5 rounds to nearest, and the clamp brings the last entry's 65535.5 back into
        // range. At level 0.5, entry 63 is the square root of 64/256, or 0.5, and becomes 32768;
        // at level 0 it is 16384.
        const double dValue = std::pow((i + 1) / 256.0, static_cast<double>(fExponent)) * 65535.0 + 0.5;
        ausRamp[i] = static_cast<uint16_t>(std::clamp(dValue, 0.0, 65535.0));
    }
}

bool C3DRenderer::SetGamma(float fLevel, HWND)
{
    uint16_t ausRamp[256];
    ComputeGammaRamp(fLevel, ausRamp);
    // False when no renderer is live. The window argument plays no part.
    return s_pGammaRenderer != nullptr && s_pGammaRenderer->SetGammaRamp(ausRamp);
}
} // namespace Gb
} // namespace Sdk
