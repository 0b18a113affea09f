/*
 * Keeps track of the scene's main light and hands it to the spherical-harmonics controllers of
 * geometries as scenes and objects come and go. The light found by SetScene or AttachObject is
 * held as a plain pointer, which UpdateShaderGlobals reads to publish the lighting and camera
 * constants.
 */
#include "Gfx/AppToolkit.h"

#include "Gfx/SceneHelpers.h"
#include "Platform/Gamebryo/NiDX9SHController.h"

namespace
{
const char* const MAIN_LIGHT_NAME = "MainLight";
// Three floats of four bytes each, the size of the array built in Publish.
constexpr unsigned int VECTOR_BYTES = 12;

void Publish(const char* pcName, const NiPoint3& k)
{
    const float afValue[3] = {k.x, k.y, k.z};
    NiShaderConstants::UpdateGlobalShaderConstant(pcName, VECTOR_BYTES, afValue);
}
} // namespace

NiDirectionalLight* ThalkAppToolkit::FindMainLight(NiAVObject* pObject)
{
    if (!pObject)
        return nullptr;
    if (NiDirectionalLight* pLight = NiDynamicCast<NiDirectionalLight>(pObject))
    {
        // The parent's name counts only when the light itself has none; a light with another name
        // of its own is rejected even under a matching parent.
        const std::string& strName = pLight->GetNameString().empty() && pLight->GetParent()
                                         ? pLight->GetParent()->GetNameString()
                                         : pLight->GetNameString();
        return Gfx::EqualsNoCase(strName, MAIN_LIGHT_NAME) ? pLight : nullptr;
    }
    if (NiNode* pNode = NiDynamicCast<NiNode>(pObject))
    {
        // Depth first in child order, so the first match wins. Empty child slots are handled by
        // the null check at the top.
        for (unsigned int i = 0; i < pNode->GetArrayCount(); ++i)
        {
            if (NiDirectionalLight* pFound = FindMainLight(pNode->GetAt(i)))
                return pFound;
        }
    }
    return nullptr;
}

// A null light unbinds the controllers; geometries without such a controller are skipped.
void ThalkAppToolkit::BindMainLight(NiAVObject* pObject, NiDirectionalLight* pLight)
{
    std::vector<NiGeometry*> vpGeometries;
    Gfx::CollectGeometries(pObject, vpGeometries);
    for (NiGeometry* pGeometry : vpGeometries)
    {
        if (NiDX9SHController* pController = pGeometry->GetController<NiDX9SHController>())
            pController->SetMainLight(pLight);
    }
}

void ThalkAppToolkit::SetScene(NiNode* pScene)
{
    m_pMainLight = FindMainLight(pScene);
    if (m_pMainLight)
        BindMainLight(pScene, m_pMainLight);
}

void ThalkAppToolkit::AttachObject(NiAVObject* pObject)
{
    // A main light already known is kept, even if the new object brings one of its own.
    if (!m_pMainLight)
        m_pMainLight = FindMainLight(pObject);
    if (m_pMainLight)
        BindMainLight(pObject, m_pMainLight);
}

void ThalkAppToolkit::AttachObjectTo(NiNode*, NiAVObject* pObject)
{
    AttachObject(pObject);
}

void ThalkAppToolkit::DetachObject(NiAVObject* pObject)
{
    if (m_pMainLight && FindMainLight(pObject))
        m_pMainLight = nullptr;
    BindMainLight(pObject, nullptr);
}

void ThalkAppToolkit::UpdateShaderGlobals(NiCamera* pCamera)
{
    // Without a light or camera, zeros are published, so the shaders do not keep values from an
    // earlier frame.
    Publish("LightDir", m_pMainLight ? m_pMainLight->GetWorldDirection() : NiPoint3::ZERO);
    // The dimmer scales the colour: a diffuse red of 0.5 with a dimmer of 1.5 is published as
    // 0.75.
    const NiColor kColor = m_pMainLight ? m_pMainLight->GetDiffuseColor() * m_pMainLight->GetDimmer() : NiColor();
    Publish("LightColor", {kColor.r, kColor.g, kColor.b});
    Publish("EyePos", pCamera ? pCamera->GetWorldTranslate() : NiPoint3::ZERO);
    Publish("EyeDir", pCamera ? pCamera->GetWorldDirection() : NiPoint3::ZERO);
}
