/*
 * Runs a frame from clearing the target through scene, debug lines and GUI to the present, and
 * keeps registered objects in step with the base renderer and the global fog. Lines queued by
 * DrawDebugLine wait until RenderDebugLines draws and empties them. The line batch exists only
 * between CreateDeviceObjects and ReleaseDeviceObjects, and the fog reaches only nodes added after
 * SetFog has made it.
 */
#include "Gfx/Renderer.h"

#include "Gfx/Object.h"
#include "Gfx/Win32/DX9RenderTarget.h"
#include "Platform/Gamebryo/NiDX9Renderer.h"
#include "Platform/Gamebryo/NiNode.h"
#include "Sdk/Data/DataTree.h"

#include <algorithm>

namespace Gfx
{
CRenderer::CRenderer() : m_pObjectLoader(std::make_unique<CObjectLoader>(NiCloningProcess::COPY_EXACT)) {}

CRenderer::~CRenderer() = default;

void CRenderer::AddObject(CObject* pObject)
{
    // A second registration is ignored, so the root enters the passes once and one RemoveObject
    // undoes it.
    if (pObject && std::find(m_vpObjects.begin(), m_vpObjects.end(), pObject) == m_vpObjects.end())
    {
        m_vpObjects.push_back(pObject);
        AddNode(pObject->GetRoot());
    }
}

void CRenderer::RemoveObject(CObject* pObject)
{
    auto it = std::remove(m_vpObjects.begin(), m_vpObjects.end(), pObject);
    // An unregistered pointer ends here. Null does too, since AddObject stores none, so GetRoot
    // below is never called on it.
    if (it == m_vpObjects.end())
        return;
    m_vpObjects.erase(it, m_vpObjects.end());
    RemoveNode(pObject->GetRoot());
}

bool CRenderer::InitDefaults(const Sdk::CDataTree* pSettings)
{
    if (!Win32::CRenderer::InitDefaults(pSettings))
        return false;
    // ReleaseDeviceObjects destroys the loader the constructor made, so a renewed start needs
    // another, with empty caches.
    if (!m_pObjectLoader)
        m_pObjectLoader = std::make_unique<CObjectLoader>(NiCloningProcess::COPY_EXACT);
    m_bSceneRendering = true;
    m_bGuiDrawing = true;
    m_bDebugLinesDrawing = true;
    m_bExtraFrame = true;
    m_bRenderingEnabled = true;
    m_kBackgroundColor = NiColorA(0.0f, 0.0f, 0.0f, 1.0f);
    m_spGlobalFog = nullptr;
    return true;
}

bool CRenderer::RenderFrame(const CRenderContext* pContext)
{
    if (pContext == nullptr)
        return false;
    m_pCurrentCamera = pContext->m_pCamera;
    NiDX9Renderer* pRenderer = pContext->m_pRenderer;
    if (!m_bRenderingEnabled)
    {
        if (pRenderer != nullptr && pContext->m_pOutputTarget == nullptr)
            pRenderer->KeepToFrameRate();
        return true;
    }
    // A lost device is reset first, so the frame starts cleared.
    if (pRenderer != nullptr && pRenderer->IsDeviceLost() && pRenderer->BeginFrame())
        pRenderer->EndFrame();
    // An off-screen frame (a preview) draws its scene in its own target: the
    // back buffer keeps the last frame, which a screenshot between frames reads.
    NiDX9TextureRenderTarget* pOutput =
        pContext->m_pOutputTarget != nullptr ? pContext->m_pOutputTarget->GetRenderTarget() : nullptr;
    // Remembers the target in use, so that it can be bound again after an off-screen frame.
    NiDX9TextureRenderTargetPtr spBound = pRenderer != nullptr ? pRenderer->GetRenderTarget() : nullptr;
    // If the output target cannot be bound, the frame is skipped rather than drawn over whatever
    // is bound now. This still counts as success.
    if (pContext->m_pOutputTarget != nullptr &&
        (pRenderer == nullptr || pOutput == nullptr || !pRenderer->SetRenderTarget(pOutput)))
    {
        m_pCurrentCamera = nullptr;
        return true;
    }
    if (pRenderer != nullptr)
    {
        pRenderer->SetBackgroundColor(m_kBackgroundColor);
        pRenderer->ClearBuffer(NiDX9Renderer::CLEAR_ALL);
    }
    if (m_bSceneRendering)
        RenderScene(*pContext);
    // The passes leave the back buffer bound: the lines go over the frame's own target.
    if (pOutput != nullptr)
        pRenderer->SetRenderTarget(pOutput);
    if (m_bDebugLinesDrawing)
        RenderDebugLines(*pContext);
    if (m_bExtraFrame && pRenderer != nullptr && pRenderer->BeginFrame())
        pRenderer->EndFrame();
    // A non-null pOutput means the bind above succeeded, so pRenderer is not null here.
    if (pOutput != nullptr)
        pRenderer->SetRenderTarget(spBound);
    if (pContext->m_pOutputTarget == nullptr)
    {
        // Before the present: what is drawn after it is cleared with the next frame.
        if (m_bGuiDrawing)
            RenderGui(*pContext);
        if (pRenderer != nullptr)
            pRenderer->DisplayFrame();
    }
    m_pCurrentCamera = nullptr;
    return true;
}

bool CRenderer::RenderGui(const CRenderContext&)
{
    return true;
}

bool CRenderer::RenderDebugLines(const CRenderContext& kContext)
{
    if (!m_bDebugLinesDrawing || !m_pDebugLines || m_pDebugLines->GetDrawableBatches().empty())
        return true;
    NiDX9Renderer* pRenderer = kContext.m_pRenderer;
    if (kContext.m_pCamera != nullptr && pRenderer != nullptr)
    {
        m_pDebugLines->UpdateAll();
        pRenderer->SetCameraData(kContext.m_pCamera);
        if (pRenderer->BeginFrame())
        {
            m_pDebugLines->Draw(pRenderer);
            pRenderer->EndFrame();
        }
    }
    // Emptied even when there was no camera or the frame could not begin, so undrawn lines do not
    // pile up from frame to frame.
    m_pDebugLines->Clear();
    return true;
}

bool CRenderer::DrawDebugLine(const NiPoint3& kStart, const NiPoint3& kEnd, const NiColorA& kColor)
{
    // False when lines are switched off, no batch exists yet or the batch refuses the line.
    return m_bDebugLinesDrawing && m_pDebugLines && m_pDebugLines->AddLine(kStart, kEnd, kColor);
}

bool CRenderer::CreateDeviceObjects(const Sdk::CDataTree* pSettings, NiDX9Renderer* pRenderer)
{
    if (!Win32::CRenderer::CreateDeviceObjects(pSettings, pRenderer))
        return false;
    m_pDebugLines = std::make_unique<CDebugLines>();
    return true;
}

void CRenderer::ReleaseDeviceObjects(NiDX9Renderer* pRenderer)
{
    // Fog, lines and the loader with its cached models are let go before the base class releases
    // its own device objects.
    m_spGlobalFog = nullptr;
    m_pDebugLines.reset();
    m_pObjectLoader.reset();
    Win32::CRenderer::ReleaseDeviceObjects(pRenderer);
}

void CRenderer::AddNode(NiNode* pNode)
{
    Win32::CRenderer::AddNode(pNode);
    ApplyFog(pNode);
    // Properties attached to a node take effect on the geometry below it only after this update,
    // so it follows ApplyFog.
    if (pNode != nullptr)
        pNode->UpdateProperties();
}

void CRenderer::RemoveNode(NiNode* pNode)
{
    if (pNode == nullptr)
        return;
    RemoveFog(pNode);
    Win32::CRenderer::RemoveNode(pNode);
}
bool CRenderer::InitFog(const Sdk::CDataTree* pSettings)
{
    const Sdk::CDataTree* pFog = pSettings ? pSettings->GetChild("Fog") : nullptr;
    // Without a "Fog" entry the empty tree is passed, and SetFog falls back to black with depth 1.
    return SetFog(pFog ? pFog : &Sdk::CDataTree::GetEmpty());
}

bool CRenderer::SetFog(const Sdk::CDataTree* pFogSettings)
{
    Sdk::Math::CVector3 vColor{0.0f, 0.0f, 0.0f};
    float fDepth = 1.0f;
    if (pFogSettings != nullptr)
    {
        vColor = pFogSettings->GetChildVector3("Color", vColor);
        fDepth = pFogSettings->GetChildFloat("Depth", fDepth);
    }
    m_spGlobalFog = new NiFogProperty;
    m_spGlobalFog->SetName("GlobalFog");
    // A negative depth is raised to 0: -0.5 becomes 0, while 0.3 is kept.
    m_spGlobalFog->SetDepth(fDepth < 0.0f ? 0.0f : fDepth);
    m_spGlobalFog->SetFogColor(NiColor(vColor.x, vColor.y, vColor.z));
    return true;
}

void CRenderer::ApplyFog(NiNode* pNode)
{
    // A node that brings its own fog property keeps it.
    if (m_spGlobalFog != nullptr && pNode != nullptr && pNode->GetProperty(NiProperty::FOG) == nullptr)
        pNode->AttachProperty(m_spGlobalFog);
}

void CRenderer::RemoveFog(NiNode* pNode)
{
    // Compares with the global property, so a node's own fog is left in place.
    if (m_spGlobalFog != nullptr && pNode != nullptr && pNode->GetProperty(NiProperty::FOG) == m_spGlobalFog)
        pNode->RemoveProperty(NiProperty::FOG);
}

void CRenderer::SetBackgroundColor(const NiColorA& kColor)
{
    m_kBackgroundColor = kColor;
    // The fog takes the background's colour without its alpha, so distant geometry fades into the
    // backdrop. This replaces the colour given to SetFog.
    if (m_spGlobalFog != nullptr)
        m_spGlobalFog->SetFogColor(NiColor(kColor.r, kColor.g, kColor.b));
}
} // namespace Gfx
