/*
 * Takes the video mode, window and log from a matching init record; later, SetVideoMode swaps the
 * mode, and a null one changes nothing.
 */
#include "Sdk/3d/3DRenderer.h"

namespace Sdk
{
bool C3DRenderer::Init(const C3DInit& kInit)
{
    const auto* pInit = DynamicCast<C3DRendererInit>(&kInit);
    if (pInit == nullptr)
        return false;
    m_pVideoMode = pInit->m_pVideoMode;
    m_hWnd = pInit->m_hWnd;
    m_pLog = pInit->m_pLog;
    return true;
}

bool C3DRenderer::SetVideoMode(C3DVideoMode* pVideoMode, bool)
{
    if (pVideoMode == nullptr)
        return false;
    m_pVideoMode = pVideoMode;
    return true;
}
} // namespace Sdk
