/*
 * Hands the match's look to the shaders by two ways: outline colours travel as extra data on the
 * scene's nodes, while fog and light go out as global shader constants through PublishFloats.
 */
#include "Thalk/Game/Actors/Match/MatchPresentation.h"

#include "Gfx/ColorHelpers.h"
#include "Platform/Gamebryo/NiDX9SHController.h"
#include "Sdk/Data/DataTree.h"

namespace Thalk
{
namespace
{
const char OUTLINE_COLOR[] = "g_vOutlineColor";

NiColor ReadColor(const Sdk::CDataTree* pNode, const char* szKey)
{
    const Sdk::CDataTree* pChild = pNode ? pNode->GetChild(szKey) : nullptr;
    if (!pChild)
        return NiColor();
    const Sdk::Math::CVector3 vColor = pChild->GetVector3();
    return NiColor(vColor.x, vColor.y, vColor.z);
}

void PublishFloats(const char* szName, std::initializer_list<float> kValues)
{
    // The constant's size is given in bytes: a colour of three floats is 12, a single fog distance
    // 4.
    NiShaderConstants::UpdateGlobalShaderConstant(szName, static_cast<unsigned int>(kValues.size() * sizeof(float)),
                                                  kValues.begin());
}

void PublishColor(const char* szName, const NiColor& kColor)
{
    PublishFloats(szName, {kColor.r, kColor.g, kColor.b});
}
} // namespace

void CMatchOutlineColors::Read(const Sdk::CDataTree* pNode)
{
    m_kThrowable = ReadColor(pNode, "OutlineThrowable");
    m_kMonster = ReadColor(pNode, "OutlineMonster");
    m_kLeaver = ReadColor(pNode, "OutlineLeaver");
    m_kLoser = ReadColor(pNode, "OutlineLoser");
}

CMatchOutlineColors& GetMatchOutlineColors()
{
    // Created at the first call and shared from then on, so a later Read changes the colours for
    // every holder of the reference.
    static CMatchOutlineColors s_kColors;
    return s_kColors;
}

void SetOutlineOnTree(NiAVObject* pRoot, const NiColor& kColor)
{
    if (!pRoot)
        return;
    Gfx::SetColorExtraData(pRoot, OUTLINE_COLOR, NiColorA(kColor.r, kColor.g, kColor.b, 1.0f), true);
    if (NiNode* pNode = NiDynamicCast<NiNode>(pRoot))
    {
        // A child slot may be empty; the null test at the top of the recursive call takes care of
        // it.
        for (unsigned int i = 0; i < pNode->GetArrayCount(); ++i)
            SetOutlineOnTree(pNode->GetAt(i), kColor);
    }
}

void RemoveOutlineFromTree(NiAVObject* pRoot)
{
    Gfx::RemoveExtraDataRecursive(pRoot, OUTLINE_COLOR);
}

void PublishMatchFog(const CMatchFog& kFog)
{
    PublishFloats("g_vFogCenter", {kFog.m_kCenter.x, kFog.m_kCenter.y, kFog.m_kCenter.z});
    PublishFloats("g_fFogMin", {kFog.m_fMin});
    PublishFloats("g_fFogMax", {kFog.m_fMax});
}

void PublishMatchLight(const NiDirectionalLight& kLight)
{
    PublishColor("g_vLightAmbient", kLight.GetAmbientColor());
    PublishColor("g_vLightDiffuse", kLight.GetDiffuseColor());
    PublishColor("g_vLightSpecular", kLight.GetSpecularColor());
    NiPoint3 kDirection(1.0f, 3.0f, -5.0f);
    kDirection.Unitize();
    PublishFloats("g_vLightDirection", {kDirection.x, kDirection.y, kDirection.z});
}
} // namespace Thalk
