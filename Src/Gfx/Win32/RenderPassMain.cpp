/*
 * Draws the visible geometry of a frame in two groups, solid objects first and blended ones from
 * far to near, then copies the result into the main target. AddObject collects the geometry that
 * belongs to this pass. Render takes the registered flag off those objects while it draws and puts
 * it back afterwards, so flagged geometry that this pass does not own is left out. The culler
 * supplies both the camera and the visible set.
 */
#include "Gfx/Win32/RenderPassMain.h"

#include "Gfx/Private/RendererCuller.h"
#include "Gfx/RenderFrame.h"
#include "Gfx/Win32/DX9RenderTarget.h"

#include "Platform/Gamebryo/NiCamera.h"
#include "Platform/Gamebryo/NiDX9Renderer.h"
#include "Platform/Gamebryo/NiExtraData.h"
#include "Platform/Gamebryo/NiGeometry.h"
#include "Platform/Gamebryo/NiNode.h"
#include "Platform/Gamebryo/NiProperty.h"

#include <utility>

namespace Gfx
{
namespace Win32
{
namespace
{
constexpr uint32_t kPointFilter = 1;

// Blended: under an alpha property that blends, or faded through its
// material's modulate colour (whose alpha its material blends by).
bool IsBlended(const NiGeometry& kGeometry)
{
    // The fade is tested first and suffices alone: an alpha of 0.5 makes the object blended
    // without any alpha property, while 1.0 leaves the decision to the properties below.
    if (const auto* pFade = NiDynamicCast<NiColorExtraData>(kGeometry.GetExtraData("g_vModulateColor")))
        if (pFade->GetValue().a < 1.0f)
            return true;
    // The nearest alpha property on the way up to the root decides, even when it has blending off;
    // ancestors above it are not asked.
    for (const NiAVObject* pObject = &kGeometry; pObject != nullptr; pObject = pObject->GetParent())
        if (const auto* pAlpha = NiDynamicCast<NiAlphaProperty>(pObject->GetProperty(NiProperty::ALPHA)))
            return pAlpha->GetAlphaBlending();
    return false;
}

void SetRegistered(NiAVObject* pObject, bool bSet)
{
    const uint16_t usFlags = pObject->GetFlags();
    // Changes this flag alone and keeps the other bits. The cast is there because the bit
    // operations promote to int.
    pObject->SetFlags(static_cast<uint16_t>(bSet ? (usFlags | CRenderPassMain::REGISTERED_FLAG)
                                                 : (usFlags & ~CRenderPassMain::REGISTERED_FLAG)));
}
} // namespace

bool CRenderPassMain::AddObject(NiAVObject* pObject)
{
    if (pObject == nullptr)
        return true;
    // The object's own entry wins; the direct parent is asked only when the object has none, and
    // no higher ancestor is.
    NiExtraData* pUserProps = pObject->GetExtraData("UserPropBuffer");
    if (pUserProps == nullptr && pObject->GetParent() != nullptr)
        pUserProps = pObject->GetParent()->GetExtraData("UserPropBuffer");
    if (const auto* pText = NiDynamicCast<NiStringExtraData>(pUserProps))
        if (pText->GetValue().find("GrassHide") != std::string::npos)
            return true;
    // Anything that is not geometry is passed over silently, so a node's children have to be added
    // one by one. The return value is true in every case.
    if (auto* pGeometry = NiDynamicCast<NiGeometry>(pObject))
        m_vpObjects.push_back(pGeometry);
    return true;
}

void CRenderPassMain::Render(const CRenderPassParams& kParams)
{
    // Must happen before the visible set is filtered, or the flag test there would skip this
    // pass's own objects.
    for (NiAVObject* pObject : m_vpObjects)
        SetRegistered(pObject, false);

    NiDX9Renderer* pRenderer = kParams.m_pRenderer;
    Private::CRendererCuller* pCuller = kParams.m_pCuller;
    bool bBegun = false;
    if (pCuller != nullptr && pRenderer != nullptr)
    {
        pRenderer->SetCameraData(pCuller->GetCamera());
        // Remembered so that EndFrame is called only for a frame that this call opened.
        bBegun = pRenderer->BeginFrame();

        const NiVisibleArray& kVisible = pCuller->GetVisibleSet();
        m_vpOpaque.clear();
        m_vpAlpha.clear();
        m_vpOpaque.reserve(kVisible.GetCount());
        m_vpAlpha.reserve(kVisible.GetCount());
        for (unsigned int i = 0; i < kVisible.GetCount(); ++i)
        {
            NiGeometry* pGeometry = kVisible.GetAt(i);
            if (pGeometry == nullptr || pGeometry->GetAppCulled() || (pGeometry->GetFlags() & REGISTERED_FLAG) != 0)
                continue;
            (IsBlended(*pGeometry) ? m_vpAlpha : m_vpOpaque).push_back(pGeometry);
        }
        for (NiGeometry* pGeometry : m_vpOpaque)
            pRenderer->RenderImmediate(pGeometry);

        // Farthest first; on equal depths the earlier one keeps its place.
        if (const NiCamera* pCamera = pCuller->GetCamera())
        {
            const NiPoint3 kDirection = pCamera->GetWorldDirection();
            const NiPoint3 kPosition = pCamera->GetWorldTranslate();
            // Depth is measured along the view direction, not as a straight distance. With the
            // camera at the origin looking along +x, a centre at (10, 5, 0) has depth 10, and one
            // behind the camera is negative.
            auto depth = [&](const NiGeometry* pGeometry)
            { return kDirection.Dot(pGeometry->GetWorldBound().GetCenter() - kPosition); };
            // Each round swaps the farthest remaining object into place i: depths 5, 20, 10 become
            // 20, 5, 10 and then 20, 10, 5. Without a camera the order of the visible set stays.
            for (size_t i = 0; i < m_vpAlpha.size(); ++i)
            {
                size_t uiFarthest = i;
                float fFarthest = depth(m_vpAlpha[i]);
                for (size_t j = i + 1; j < m_vpAlpha.size(); ++j)
                {
                    const float fDepth = depth(m_vpAlpha[j]);
                    if (fDepth > fFarthest)
                    {
                        fFarthest = fDepth;
                        uiFarthest = j;
                    }
                }
                std::swap(m_vpAlpha[i], m_vpAlpha[uiFarthest]);
            }
        }
        for (NiGeometry* pGeometry : m_vpAlpha)
            pRenderer->RenderImmediate(pGeometry);
    }
    // Emptied so that no geometry pointers are kept between frames; clear keeps the capacity for
    // the next one.
    m_vpOpaque.clear();
    m_vpAlpha.clear();
    if (bBegun)
        pRenderer->EndFrame();

    for (NiAVObject* pObject : m_vpObjects)
        SetRegistered(pObject, true);

    // Runs after EndFrame, even when nothing was drawn. The null source makes CopyIntoTarget read
    // the renderer's current target, and a main target already released has no manager and is
    // skipped.
    if (CDX9RenderTarget* pMain = kParams.m_pMainTarget)
        if (CDX9RenderTargetMgr* pManager = pMain->GetManager())
            pManager->CopyIntoTarget(pMain, nullptr, kPointFilter);
}
} // namespace Win32
} // namespace Gfx
