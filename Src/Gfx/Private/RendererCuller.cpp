/*
 * Collects the geometry one camera sees in a scene, clearing the previous frame's set before the
 * engine's finds are added.
 */
#include "Gfx/Private/RendererCuller.h"

#include "Gfx/RenderFrame.h"
#include "Platform/Gamebryo/NiNode.h"

namespace Gfx
{
namespace Private
{
void CRendererCuller::Cull(NiAVObject* pScene)
{
    if (m_pCamera == nullptr || pScene == nullptr)
        return;
    m_kCuller.Cull(m_pCamera, pScene, &m_kFound);
    for (NiGeometry* pGeometry : m_kFound.GetObjects())
        m_kVisible.Add(pGeometry);
}

void CRendererCuller::CullFrame(const CRenderContext& kContext)
{
    // Set first, because Cull does nothing without a camera.
    m_pCamera = kContext.m_pCamera;
    Reset();
    SetContext(kContext);
    Cull(kContext.m_pScene);
}
} // namespace Private
} // namespace Gfx
