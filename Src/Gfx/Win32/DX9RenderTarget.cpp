/*
 * Creates off-screen render targets, copies between them and carries them through device resets.
 * The manager lists each target it makes, and OnDeviceReset walks that list twice: once to drop
 * the device objects, once to build them again from the sizes and formats stored in the target.
 * Callers hold raw pointers and must release and delete their targets, unless ReleaseAll does it
 * for them. A target points back at its manager to leave the list, so targets have to be released
 * before the manager is destroyed.
 */
#include "Gfx/Win32/DX9RenderTarget.h"

#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Output.h"

#include <algorithm>

namespace Gfx
{
namespace Win32
{
// Covers a target deleted without Release, which would otherwise stay in the list as a dangling
// pointer. After Release the manager pointer is null and nothing happens here.
CDX9RenderTarget::~CDX9RenderTarget()
{
    if (m_pManager != nullptr)
        m_pManager->Forget(this);
}

// Serves both the first creation and the rebuild after a reset, so it works from the stored
// members alone.
bool CDX9RenderTarget::CreateObjects()
{
    if (m_pRenderer == nullptr || !m_pRenderer->CheckRenderTargetFormat(m_uiColorFormat))
        return false;
    // Targets carry their own depth buffer; a depth-stencil that materials
    // sample is a texture the device cannot make.
    const bool bCreateWithDS = m_bWithDepthStencil && m_pRenderer->CheckDepthStencilFormat(m_uiDepthStencilFormat);
    m_spRenderTarget = m_pRenderer->CreateRenderTarget(m_uiWidth, m_uiHeight);
    if (m_spRenderTarget == nullptr)
        return false;
    if (m_bDepthStencilAsTexture)
    {
        SDK_ASSERT_TEXT(false && bCreateWithDS, "bCreateWithDS",
                        "Can not bind texture as DS because it is not supported");
        return true;
    }
    // Allocated once and then reused: materials that hold this texture see the new handle after a
    // reset without being bound again.
    if (m_spTexture == nullptr)
        m_spTexture = new NiDX9Direct3DTexture;
    m_spTexture->SetHandle(m_spRenderTarget->GetTextureHandle());
    return true;
}

void CDX9RenderTarget::ReleaseObjects()
{
    // The texture object outlives its device object with a handle of 0 until CreateObjects sets a
    // new one.
    m_spRenderTarget = nullptr;
    if (m_spTexture != nullptr)
        m_spTexture->SetHandle(0);
}

void CDX9RenderTarget::Release()
{
    ReleaseObjects();
    m_spTexture = nullptr;
    if (m_pManager != nullptr)
    {
        // Clearing the pointer after leaving the list keeps the destructor from calling Forget a
        // second time.
        m_pManager->Forget(this);
        m_pManager = nullptr;
    }
}

CDX9RenderTarget* CDX9RenderTargetMgr::CreateRenderTarget(uint32_t uiWidth, uint32_t uiHeight, uint32_t uiColorFormat,
                                                          uint32_t uiDepthStencilFormat, bool bWithDepthStencil,
                                                          bool bDepthStencilAsTexture)
{
    auto* pTarget = new CDX9RenderTarget;
    pTarget->m_uiWidth = uiWidth;
    pTarget->m_uiHeight = uiHeight;
    pTarget->m_uiColorFormat = uiColorFormat;
    pTarget->m_uiDepthStencilFormat = uiDepthStencilFormat;
    pTarget->m_bWithDepthStencil = bWithDepthStencil;
    pTarget->m_bDepthStencilAsTexture = bDepthStencilAsTexture;
    pTarget->m_pRenderer = m_pRenderer;
    // The manager is set only once creation has succeeded. A failed target was never listed, so
    // its Release below skips Forget.
    if (pTarget->CreateObjects() && pTarget->m_spRenderTarget != nullptr)
    {
        pTarget->m_pManager = this;
        m_vpTargets.push_back(pTarget);
        return pTarget;
    }
    pTarget->Release();
    delete pTarget;
    return nullptr;
}

bool CDX9RenderTargetMgr::CopyIntoTarget(CDX9RenderTarget* pDestination, CDX9RenderTarget* pSource, uint32_t uiFilter)
{
    if (m_pRenderer == nullptr || m_pRenderer->GetDevice() == nullptr || pDestination == nullptr ||
        pDestination->m_spRenderTarget == nullptr)
        return false;
    // The renderer's current target is the source unless pSource has a device object of its own.
    // The null rectangles passed below stand for the whole surfaces, so differing sizes are
    // scaled.
    NiDX9TextureRenderTarget* pSourceTarget = m_pRenderer->GetRenderTarget();
    if (pSource != nullptr && pSource->m_spRenderTarget != nullptr)
        pSourceTarget = pSource->m_spRenderTarget;
    const bool bCopied =
        m_pRenderer->StretchRect(pSourceTarget, nullptr, pDestination->m_spRenderTarget, nullptr, uiFilter);
    SDK_ASSERT_TEXT(bCopied, "SUCCEEDED(hr)", "Unable to perform StretchRect");
    return bCopied;
}

void CDX9RenderTargetMgr::OnDeviceReset(bool bBeforeReset)
{
    // Neither ReleaseObjects nor CreateObjects changes the list, which keeps this loop valid;
    // Release would erase from it. A target that fails to come back stays listed and is tried
    // again at the next reset.
    for (CDX9RenderTarget* pTarget : m_vpTargets)
    {
        if (bBeforeReset)
            pTarget->ReleaseObjects();
        else if (!pTarget->CreateObjects() || pTarget->m_spRenderTarget == nullptr)
            // Draws and copies into it are skipped until a later reset brings it back.
            SDK_WARNING("A render target of %ux%u could not be made again after the device reset", pTarget->m_uiWidth,
                        pTarget->m_uiHeight);
    }
}

void CDX9RenderTargetMgr::ReleaseAll()
{
    // The list is emptied up front and each manager pointer cleared, so neither Release nor the
    // destructor calls Forget during the loop. Pointers that owners still hold are dangling
    // afterwards.
    std::vector<CDX9RenderTarget*> vpTargets;
    vpTargets.swap(m_vpTargets);
    for (CDX9RenderTarget* pTarget : vpTargets)
    {
        pTarget->m_pManager = nullptr;
        pTarget->Release();
        delete pTarget;
    }
    // Without a renderer, later calls to CreateRenderTarget return null and CopyIntoTarget returns
    // false.
    m_pRenderer = nullptr;
}

// A target that is not in the list leaves it unchanged.
void CDX9RenderTargetMgr::Forget(CDX9RenderTarget* pTarget)
{
    m_vpTargets.erase(std::remove(m_vpTargets.begin(), m_vpTargets.end(), pTarget), m_vpTargets.end());
}

CDX9RenderTargetPair CDX9RenderTargetMgr::CreatePair(uint32_t uiDivisor, const NiDX9TextureRenderTarget* pSource)
{
    CDX9RenderTargetPair kPair;
    if (pSource == nullptr || uiDivisor == 0)
        return kPair;
    // A 1024x768 source with divisor 4 gives 256x192. A divisor larger than a side would give 0,
    // so the size is held at 1.
    const uint32_t uiWidth = std::max(pSource->GetWidth() / uiDivisor, 1u);
    const uint32_t uiHeight = std::max(pSource->GetHeight() / uiDivisor, 1u);
    // Targets of the stand-in are all of one colour format.
    kPair.m_pFirst = CreateRenderTarget(uiWidth, uiHeight, NiDX9Renderer::D3DFMT_A8R8G8B8,
                                        NiDX9Renderer::D3DFMT_UNKNOWN, false, false);
    // The two targets are made independently, so either can be null while the other exists;
    // ReleasePair copes with that.
    kPair.m_pSecond = CreateRenderTarget(uiWidth, uiHeight, NiDX9Renderer::D3DFMT_A8R8G8B8,
                                         NiDX9Renderer::D3DFMT_UNKNOWN, false, false);
    return kPair;
}

void CDX9RenderTargetMgr::ReleasePair(CDX9RenderTargetPair& kPair)
{
    // Goes through the addresses of the members so the caller's pair ends up null, which makes a
    // second call harmless.
    for (CDX9RenderTarget** ppTarget : {&kPair.m_pFirst, &kPair.m_pSecond})
    {
        if (*ppTarget == nullptr)
            continue;
        (*ppTarget)->Release();
        delete *ppTarget;
        *ppTarget = nullptr;
    }
}

void CDX9RenderTargetMgr::GetHalfTexelOffset(const CDX9RenderTarget* pTarget, float& fU, float& fV)
{
    const NiDX9TextureRenderTarget* pRenderTarget = pTarget ? pTarget->GetRenderTarget() : nullptr;
    if (pRenderTarget == nullptr || pRenderTarget->GetWidth() == 0 || pRenderTarget->GetHeight() == 0)
        return;
    // Direct3D 9 puts pixel centres on whole coordinates but texel centres half a texel in, and
    // this offset lines them up. A width of 256 gives 0.001953125.
    fU = 0.5f / static_cast<float>(pRenderTarget->GetWidth());
    fV = 0.5f / static_cast<float>(pRenderTarget->GetHeight());
}
} // namespace Win32
} // namespace Gfx
