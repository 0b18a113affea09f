/*
 * Keeps a pass's list of registered scene objects, walking whole node trees while the virtual
 * AddObject and RemoveObject decide about each object.
 */
#include "Gfx/RenderPass.h"

#include "Platform/Gamebryo/NiNode.h"

#include <algorithm>

namespace Gfx
{
bool CRenderPass::Init(const CRenderPassInit& kInit)
{
    m_pRenderer = kInit.m_pRenderer;
    return true;
}

void CRenderPass::Release()
{
    m_vpObjects.clear();
    m_pRenderer = nullptr;
}

void CRenderPass::AddNode(NiAVObject* pNode)
{
    // An object that AddObject refuses also keeps its whole subtree out. The null test covers
    // empty child slots.
    if (pNode == nullptr || !AddObject(pNode))
        return;
    if (auto* pParent = NiDynamicCast<NiNode>(pNode))
        for (unsigned int i = 0; i < pParent->GetArrayCount(); ++i)
            AddNode(pParent->GetAt(i));
}

void CRenderPass::RemoveNode(NiAVObject* pNode)
{
    if (pNode == nullptr || !RemoveObject(pNode))
        return;
    if (auto* pParent = NiDynamicCast<NiNode>(pNode))
        for (unsigned int i = 0; i < pParent->GetArrayCount(); ++i)
            RemoveNode(pParent->GetAt(i));
}

bool CRenderPass::RemoveObject(NiAVObject* pObject)
{
    m_vpObjects.erase(std::remove(m_vpObjects.begin(), m_vpObjects.end(), pObject), m_vpObjects.end());
    return true;
}
} // namespace Gfx
