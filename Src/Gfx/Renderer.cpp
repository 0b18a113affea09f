#include "Gfx/Renderer.h"

#include <algorithm>

namespace Gfx
{
CRenderer::CRenderer() : m_pObjectLoader(std::make_unique<CObjectLoader>(NiCloningProcess::COPY_EXACT)) {}

CRenderer::~CRenderer() = default;

void CRenderer::AddObject(CObject* pObject)
{
    if (pObject && std::find(m_vpObjects.begin(), m_vpObjects.end(), pObject) == m_vpObjects.end())
        m_vpObjects.push_back(pObject);
}

void CRenderer::RemoveObject(CObject* pObject)
{
    m_vpObjects.erase(std::remove(m_vpObjects.begin(), m_vpObjects.end(), pObject), m_vpObjects.end());
}
} // namespace Gfx
