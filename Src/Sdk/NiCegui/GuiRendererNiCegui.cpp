/*
 * Ties the CEGUI renderer to the engine: Init has to succeed in making one before PreRender lets a
 * GUI frame start, and Release drops it.
 */
#include "Sdk/NiCegui/GuiRendererNiCegui.h"

#include "Platform/Gamebryo/NiDX9Renderer.h"
#include "Sdk/3d/Gb/3DRenderer.h"
#include "Sdk/Common/Output.h"
#include "Sdk/NiCegui/NiCeguiRenderer.h"
#include "Sdk/Utility/Profiler.h"

namespace Sdk
{
// Defined here, where NiCeguiRenderer is a complete type, as the unique_ptr member needs to
// destroy it.
CGuiRendererNiCegui::CGuiRendererNiCegui() = default;

CGuiRendererNiCegui::~CGuiRendererNiCegui()
{
    CGuiRendererNiCegui::Release();
}

void CGuiRendererNiCegui::Release()
{
    m_pRenderer.reset();
}

bool CGuiRendererNiCegui::Init(NiDX9Renderer* pEngine)
{
    if (pEngine == nullptr)
    {
        SDK_WARNING("Trying to initialize NetImmerse CEGUI renderer with NULL DX9 NetImmerse renderer");
        return false;
    }
    // A second Init replaces the renderer, and the old one is destroyed only after the new one is
    // made.
    m_pRenderer = NiCeguiRenderer::Create(*pEngine);
    return true;
}

bool CGuiRendererNiCegui::Init(C3DRenderer* p3DRenderer)
{
    // A missing or foreign 3D renderer ends up as null, which the other Init warns about and
    // refuses.
    const Gb::C3DRenderer* pEngineRenderer = DynamicCast<Gb::C3DRenderer>(p3DRenderer);
    NiDX9Renderer* pEngine = pEngineRenderer ? NiDynamicCast<NiDX9Renderer>(pEngineRenderer->GetNiRenderer()) : nullptr;
    return Init(pEngine);
}

bool CGuiRendererNiCegui::PreRender()
{
    SDK_PROFILE("CGuiRendererNiCegui_PreRender");
    // The GUI draws inside the engine's frame, never on a lost device.
    return m_pRenderer != nullptr && !m_pRenderer->GetEngine().IsDeviceLost() && m_pRenderer->GetEngine().IsInFrame();
}

bool CGuiRendererNiCegui::PostRender()
{
    SDK_PROFILE("CGuiRendererNiCegui_PostRender");
    return m_pRenderer != nullptr;
}

CEGUI::Renderer* CGuiRendererNiCegui::GetCeguiRenderer()
{
    return m_pRenderer.get();
}
} // namespace Sdk
