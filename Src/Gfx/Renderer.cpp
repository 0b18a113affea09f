#include "Gfx/Renderer.h"

#include "Platform/Gamebryo/NiNode.h"
#include "Sdk/Data/DataTree.h"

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
bool CRenderer::InitFog(const Sdk::CDataTree* pSettings)
{
    const Sdk::CDataTree* pFog = pSettings ? pSettings->GetChild("Fog") : nullptr;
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
    m_spGlobalFog->SetDepth(fDepth < 0.0f ? 0.0f : fDepth);
    m_spGlobalFog->SetFogColor(NiColor(vColor.x, vColor.y, vColor.z));
    return true;
}

void CRenderer::ApplyFog(NiNode* pNode)
{
    if (m_spGlobalFog != nullptr && pNode != nullptr && pNode->GetProperty(NiProperty::FOG) == nullptr)
        pNode->AttachProperty(m_spGlobalFog);
}

void CRenderer::RemoveFog(NiNode* pNode)
{
    if (m_spGlobalFog != nullptr && pNode != nullptr && pNode->GetProperty(NiProperty::FOG) == m_spGlobalFog)
        pNode->RemoveProperty(NiProperty::FOG);
}

void CRenderer::SetBackgroundColor(const NiColorA& kColor)
{
    m_kBackgroundColor = kColor;
    if (m_spGlobalFog != nullptr)
        m_spGlobalFog->SetFogColor(NiColor(kColor.r, kColor.g, kColor.b));
}
} // namespace Gfx
