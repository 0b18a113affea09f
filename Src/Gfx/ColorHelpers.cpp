/*
 * Recolours customizable geometry by storing three palette colours as extra data under the names
 * "g_vColorR", "g_vColorG" and "g_vColorB". SetCustomColors walks a scene graph and picks the
 * geometries to colour, while SetCustomColorsOnList takes them as given; both use ApplyToGeometry,
 * where text attached to a geometry can override the palette. The remaining functions set, create
 * or remove extra data and fetch shaders by name.
 */
#include "Gfx/ColorHelpers.h"

#include "Platform/Gamebryo/NiD3DXEffectShaderLibrary.h"
#include "Platform/Gamebryo/NiDX9Renderer.h"

#include <cstdio>
#include <sstream>

namespace Gfx
{
namespace
{
// Geometry with no texture in this shader map slot is left alone by SetCustomColors.
constexpr unsigned int CUSTOMIZER_SHADER_MAP = 3;

// "ColorR|rrggbb" lines of the geometry's string extra data override the
// palette, later lines and later extra data winning.
void ApplyOverrides(NiObjectNET* pObject, NiColorA akColors[3])
{
    static const char* const s_apcKeys[3] = {"ColorR", "ColorG", "ColorB"};
    for (unsigned int e = 0; e < pObject->GetExtraDataSize(); ++e)
    {
        auto* pkText = NiDynamicCast<NiStringExtraData>(pObject->GetExtraDataAt(e));
        if (!pkText)
            continue;
        std::istringstream kLines(pkText->GetValue());
        std::string strLine;
        while (std::getline(kLines, strLine, '\n'))
        {
            const size_t uiBar = strLine.find('|');
            // A line must hold exactly one bar; others are skipped without ending the scan.
            if (uiBar == std::string::npos || strLine.find('|', uiBar + 1) != std::string::npos)
                continue;
            const std::string strKey = strLine.substr(0, uiBar);
            const std::string strValue = strLine.substr(uiBar + 1);
            unsigned int auiChannels[3];
            char cExtra = 0;
            // Exactly three conversions must succeed: a fourth would mean a leftover character,
            // fewer a bad digit. "ColorG|ff8000" gives 255, 128 and 0, so the second colour
            // becomes about (1.0, 0.502, 0.0) with alpha 1.
            if (strValue.size() != 6 || std::sscanf(strValue.c_str(), "%02x%02x%02x%c", &auiChannels[0],
                                                    &auiChannels[1], &auiChannels[2], &cExtra) != 3)
                continue;
            // An unknown key matches none of the three names and changes nothing.
            for (unsigned int k = 0; k < 3; ++k)
            {
                if (strKey == s_apcKeys[k])
                    akColors[k] =
                        NiColorA(auiChannels[0] / 255.0f, auiChannels[1] / 255.0f, auiChannels[2] / 255.0f, 1.0f);
            }
        }
    }
}

void ApplyToGeometry(NiAVObject* pObject, const NiColorA& kRed, const NiColorA& kGreen, const NiColorA& kBlue)
{
    if (!NiIsKindOf<NiGeometry>(pObject))
        return;
    // Each geometry starts from a fresh copy of the palette, so one geometry's overrides do not
    // leak into the next.
    NiColorA akColors[3] = {kRed, kGreen, kBlue};
    ApplyOverrides(pObject, akColors);
    static const char* const s_apcNames[3] = {"g_vColorR", "g_vColorG", "g_vColorB"};
    for (unsigned int k = 0; k < 3; ++k)
    {
        const NiColorA& c = akColors[k];
        // An existing float array is updated in place and keeps the colour's alpha; the colour
        // entry used otherwise gets alpha 1.
        if (auto* pkFloats = NiDynamicCast<NiFloatsExtraData>(pObject->GetExtraData(s_apcNames[k])))
        {
            pkFloats->SetArray({c.r, c.g, c.b, c.a});
            continue;
        }
        SetColorExtraData(pObject, s_apcNames[k], NiColorA(c.r, c.g, c.b, 1.0f), true);
    }
}

bool HasCustomizerMap(NiAVObject* pObject)
{
    // The cast relies on the property stored under TEXTURING being a texturing property; a null
    // result is handled below.
    auto* pkTexturing = static_cast<NiTexturingProperty*>(pObject->GetProperty(NiProperty::TEXTURING));
    return pkTexturing && pkTexturing->GetShaderMap(CUSTOMIZER_SHADER_MAP) != nullptr;
}
} // namespace

void SetCustomColors(NiAVObject* pNode, const NiColorA& kRed, const NiColorA& kGreen, const NiColorA& kBlue)
{
    // An explicit stack replaces recursion, and its smart pointers hold a reference to each object
    // waiting to be visited.
    std::vector<NiAVObjectPtr> vspStack{pNode};
    while (!vspStack.empty())
    {
        NiAVObjectPtr sp = vspStack.back();
        vspStack.pop_back();
        // Skipping a culled node also skips its whole subtree, since its children are never
        // pushed. Null children pushed below end here too.
        if (!sp || sp->GetAppCulled())
            continue;
        if (NiIsKindOf<NiGeometry>(sp.Get()) && HasCustomizerMap(sp))
            ApplyToGeometry(sp, kRed, kGreen, kBlue);
        if (NiNode* pkNode = NiDynamicCast<NiNode>(sp.Get()))
        {
            for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i)
                vspStack.emplace_back(pkNode->GetAt(i));
        }
    }
}

// Unlike SetCustomColors, this checks neither culling nor the customizer map: the caller has
// already chosen the geometries.
void SetCustomColorsOnList(const std::vector<NiGeometry*>& vpGeometries, const NiColorA& kRed, const NiColorA& kGreen,
                           const NiColorA& kBlue)
{
    for (NiGeometry* pkGeometry : vpGeometries)
        ApplyToGeometry(pkGeometry, kRed, kGreen, kBlue);
}

bool SetColorExtraData(NiObjectNET* pNode, const std::string& strName, const NiColorA& kColor, bool bCreate)
{
    if (!pNode)
        return false;
    NiExtraData* pkExisting = pNode->GetExtraData(strName);
    if (pkExisting)
    {
        auto* pkColor = NiDynamicCast<NiColorExtraData>(pkExisting);
        // An entry of another type under this name is neither replaced nor changed, even when
        // bCreate is set.
        if (!pkColor)
            return false;
        pkColor->SetValue(kColor);
        return true;
    }
    if (!bCreate)
        return false;
    return pNode->AddExtraData(strName, NewColorExtraData(kColor));
}

NiColorExtraData* NewColorExtraData(const NiColorA& kColor)
{
    return new NiColorExtraData(kColor);
}

// Visits culled children as well, and accepts null child slots through the check at the top.
void RemoveExtraDataRecursive(NiAVObject* pNode, const std::string& strName)
{
    if (!pNode)
        return;
    pNode->RemoveExtraData(strName);
    if (NiNode* pkNode = NiDynamicCast<NiNode>(pNode))
    {
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i)
            RemoveExtraDataRecursive(pkNode->GetAt(i), strName);
    }
}
NiD3DXEffectShader* CreateMaterial(const char* pcName)
{
    if (pcName == nullptr)
        return nullptr;
    NiDX9Renderer* pkRenderer = NiDX9Renderer::GetRenderer();
    // The cast yields null when the shader found is of another class, so callers must expect null
    // for more than an unknown name.
    auto* pkShader =
        NiDynamicCast<NiD3DXEffectShader>(NiShaderFactory::GetInstance().RetrieveShader(pkRenderer, pcName, 0));
    // Without a renderer, a shader that was found is returned uninitialized.
    if (pkShader != nullptr && pkRenderer != nullptr)
        pkShader->Initialize(pkRenderer);
    return pkShader;
}
} // namespace Gfx
