/*
 * Creates CEGUI's null renderer in the constructor and destroys it in Release, which the
 * destructor also calls.
 */
#include "Sdk/GUI/GuiRendererNull.h"

#include <CEGUI/RendererModules/Null/Renderer.h>

namespace Sdk
{
CGuiRendererNull::CGuiRendererNull(float fWidth, float fHeight) : m_pRenderer(&CEGUI::NullRenderer::create())
{
    m_pRenderer->setDisplaySize(CEGUI::Sizef(fWidth, fHeight));
}

CGuiRendererNull::~CGuiRendererNull()
{
    CGuiRendererNull::Release();
}

void CGuiRendererNull::Release()
{
    if (m_pRenderer != nullptr)
    {
        CEGUI::NullRenderer::destroy(*m_pRenderer);
        // Makes a second Release do nothing and PreRender report that nothing is drawn.
        m_pRenderer = nullptr;
    }
}

CEGUI::Renderer* CGuiRendererNull::GetCeguiRenderer()
{
    return m_pRenderer;
}
} // namespace Sdk
