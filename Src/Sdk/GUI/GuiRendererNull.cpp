#include "Sdk/GUI/GuiRendererNull.h"

#include <CEGUI/RendererModules/Null/Renderer.h>

namespace Sdk
{
CGuiRendererNull::CGuiRendererNull() : m_pRenderer(&CEGUI::NullRenderer::create()) {}

CGuiRendererNull::~CGuiRendererNull()
{
    CGuiRendererNull::Release();
}

void CGuiRendererNull::Release()
{
    if (m_pRenderer != nullptr)
    {
        CEGUI::NullRenderer::destroy(*m_pRenderer);
        m_pRenderer = nullptr;
    }
}

CEGUI::Renderer* CGuiRendererNull::GetCeguiRenderer()
{
    return m_pRenderer;
}
} // namespace Sdk
