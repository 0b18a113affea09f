/*
 * Draws one mesh or line set at a time through the graphics device and prepares the camera
 * matrices and vertex buffers this needs. The draws read the view, projection, near and far values
 * that SetCameraData leaves in the renderer, so it comes before them. RenderImmediate passes line
 * sets to RenderLines; for other geometry it picks a shader, fills the effect's matrices, textures
 * and fog, then draws pass by pass. Both paths take vertices from GetGeometryBuffer, which expands
 * indexed vertices into a flat run of corners and caches the buffer by geometry data and input
 * layout.
 */
#include "Platform/Gamebryo/NiCamera.h"
#include "Platform/Gamebryo/NiD3DXEffectShader.h"
#include "Platform/Gamebryo/NiD3DXEffectShaderLibrary.h"
#include "Platform/Gamebryo/NiDX9Renderer.h"
#include "Platform/Gamebryo/NiGeometry.h"
#include "Platform/Gamebryo/NiNode.h"
#include "Platform/Gamebryo/NiProperty.h"
#include "Platform/Gamebryo/NiSourceTexture.h"

#include "Platform/D3DX/D3DXEffect.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace
{
using CMatrix = std::array<float, 16>;

// Matrices here are row-major and act on column vectors, so the right-hand matrix applies first:
// Multiply(projection, view) takes a point through the view, then the projection. Swapping the
// arguments gives a different transform.
CMatrix Multiply(const float* pfA, const float* pfB)
{
    CMatrix kResult{};
    for (unsigned int uiRow = 0; uiRow < 4; ++uiRow)
        for (unsigned int uiCol = 0; uiCol < 4; ++uiCol)
        {
            float f = 0.0f;
            for (unsigned int k = 0; k < 4; ++k)
                f += pfA[uiRow * 4 + k] * pfB[k * 4 + uiCol];
            kResult[uiRow * 4 + uiCol] = f;
        }
    return kResult;
}

// Scale is folded into the 3x3 rotation and the translation goes in the last column (elements 3, 7
// and 11), which is where Multiply's column-vector order expects it.
CMatrix WorldMatrix(const NiTransform& kWorld)
{
    CMatrix k{};
    for (unsigned int uiRow = 0; uiRow < 3; ++uiRow)
    {
        for (unsigned int uiCol = 0; uiCol < 3; ++uiCol)
            k[uiRow * 4 + uiCol] = kWorld.m_Rotate.GetEntry(uiRow, uiCol) * kWorld.m_fScale;
        k[uiRow * 4 + 3] = uiRow == 0 ? kWorld.m_Translate.x : uiRow == 1 ? kWorld.m_Translate.y : kWorld.m_Translate.z;
    }
    k[15] = 1.0f;
    return k;
}

const CMatrix kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// How many floats a vertex input of that GLSL type takes.
unsigned int InputSize(const std::string& strType)
{
    if (strType == "float")
        return 1;
    if (strType == "vec2")
        return 2;
    // Whatever is not matched here, vec4 included, counts as four floats.
    if (strType == "vec3")
        return 3;
    return 4;
}

// Where one vertex input reads its values, told once from its semantic.
struct CInputSource
{
    enum EKind
    {
        POSITION,
        NORMAL,
        COLOR,
        TEXCOORD,
        NONE,
    };
    EKind m_eKind = NONE;
    // Texture coordinate set to read; it has a meaning for TEXCOORD inputs only.
    unsigned long m_ulSet = 0;
    // Floats the input occupies in the buffer, at most 4. WriteInput advances by this much, and
    // the sum over the inputs is the vertex stride.
    unsigned int m_uiSize = 0;
};

// POSITION and NORMAL must match exactly, while COLOR and TEXCOORD match as prefixes, so COLOR0
// and COLOR1 both read the mesh's one colour array. An unknown semantic stays NONE but keeps its
// size, so the inputs after it still land at the right offset.
CInputSource ResolveInput(const std::string& strSemantic, unsigned int uiSize)
{
    CInputSource kSource;
    kSource.m_uiSize = std::min(uiSize, 4u);
    if (strSemantic == "POSITION")
        kSource.m_eKind = CInputSource::POSITION;
    else if (strSemantic == "NORMAL")
        kSource.m_eKind = CInputSource::NORMAL;
    else if (strSemantic.rfind("COLOR", 0) == 0)
        kSource.m_eKind = CInputSource::COLOR;
    else if (strSemantic.rfind("TEXCOORD", 0) == 0)
    {
        kSource.m_eKind = CInputSource::TEXCOORD;
        // Skips the 8 letters of "TEXCOORD": "TEXCOORD2" gives set 2, and a bare "TEXCOORD" gives
        // 0 because strtoul finds no digits.
        kSource.m_ulSet = std::strtoul(strSemantic.c_str() + 8, nullptr, 10);
    }
    return kSource;
}

// Writes one vertex's value of an input and answers where the next value
// goes; what the mesh does not carry reads as 0 (colours as opaque white).
float* WriteInput(const CInputSource& kSource, const NiGeometryData& kData, const std::vector<NiPoint3>& kPositions,
                  const std::vector<NiPoint3>& kNormals, unsigned int uiVertex, float* pfOut)
{
    float af[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    auto point = [&](const std::vector<NiPoint3>& k)
    {
        // A vertex past the end of the array, as when the mesh has no normals, leaves the zeros in
        // place.
        if (uiVertex < k.size())
        {
            af[0] = k[uiVertex].x;
            af[1] = k[uiVertex].y;
            af[2] = k[uiVertex].z;
        }
    };
    switch (kSource.m_eKind)
    {
    case CInputSource::POSITION:
        point(kPositions);
        // Makes the position a point, so that translation applies to it; it stays in the buffer
        // only when the input takes four floats.
        af[3] = 1.0f;
        break;
    case CInputSource::NORMAL:
        point(kNormals);
        break;
    case CInputSource::COLOR:
    {
        const auto& kColors = kData.GetColors();
        const NiColorA k = uiVertex < kColors.size() ? kColors[uiVertex] : NiColorA(1.0f, 1.0f, 1.0f, 1.0f);
        af[0] = k.r;
        af[1] = k.g;
        af[2] = k.b;
        af[3] = k.a;
        break;
    }
    case CInputSource::TEXCOORD:
    {
        const auto& kSets = kData.GetTextureSetsArray();
        // Both the set and the vertex are checked, since a shader may ask for a set that the mesh
        // lacks; u and v then read as 0.
        if (kSource.m_ulSet < kSets.size() && uiVertex < kSets[kSource.m_ulSet].size())
        {
            af[0] = kSets[kSource.m_ulSet][uiVertex].x;
            af[1] = kSets[kSource.m_ulSet][uiVertex].y;
        }
        break;
    }
    case CInputSource::NONE:
        break;
    }
    // Four values are always written (the buffer has room); the next input
    // overwrites what this one does not take.
    std::memcpy(pfOut, af, sizeof(af));
    // Advances by the input's size, not by the four floats written: a vec2 at offset 3 fills 3 to
    // 6, and the next input starts at 5 and overwrites the surplus.
    return pfOut + kSource.m_uiSize;
}

// Copies each corner's vertex of the table, kStride values a vertex; the
// stride is a constant so that the copy is a few moves, not a call.
template <size_t kStride> float* CopyCorners(const std::vector<uint16_t>& kCorners, const float* pfTable, float* pfOut)
{
    for (uint16_t usVertex : kCorners)
    {
        std::memcpy(pfOut, pfTable + usVertex * kStride, kStride * sizeof(float));
        pfOut += kStride;
    }
    return pfOut;
}

// Picks the fixed-stride copy that matches the run-time stride. With the index sequence 0 to 15
// that GetGeometryBuffer passes, strides 1 to 16 have their own copy and any other stride takes
// the plain loop below.
template <size_t... kStrides>
void CopyAllCorners(const std::vector<uint16_t>& kCorners, const float* pfTable, size_t uiStride, float* pfOut,
                    std::index_sequence<kStrides...>)
{
    // The fold stops at the first stride that matches, because CopyCorners returns a non-null
    // pointer once it has copied into a real buffer; later strides are then not tried.
    const bool bCopied = ((uiStride == kStrides + 1 && CopyCorners<kStrides + 1>(kCorners, pfTable, pfOut)) || ...);
    if (!bCopied)
        for (uint16_t usVertex : kCorners)
            pfOut = std::copy_n(pfTable + usVertex * uiStride, uiStride, pfOut);
}

// The triangle corners of a mesh, each triangle's three vertex indices in
// order; empty when the mesh is not a triangle list or names a lost vertex.
std::vector<uint16_t> TriangleCorners(const NiGeometry& kGeometry)
{
    std::vector<uint16_t> kCorners;
    const auto* pkData = NiDynamicCast<NiTriShapeData>(kGeometry.GetModelData());
    if (pkData == nullptr)
        return kCorners;
    const unsigned int uiVertices = pkData->GetVertexCount();
    // Each triangle is tested on its own: one with an index past the vertex count is skipped and
    // the others are kept. The test keeps CopyCorners from reading beyond the vertex table.
    for (const NiTriShapeData::Triangle& kTriangle : pkData->GetTriangles())
        if (kTriangle[0] < uiVertices && kTriangle[1] < uiVertices && kTriangle[2] < uiVertices)
            kCorners.insert(kCorners.end(), kTriangle.begin(), kTriangle.end());
    return kCorners;
}

// The line corners of a line set: each active vertex whose connection flag
// is set, then the vertex after it.
std::vector<uint16_t> LineCorners(const NiGeometry& kGeometry)
{
    std::vector<uint16_t> kCorners;
    const auto* pkData = NiDynamicCast<NiLinesData>(kGeometry.GetModelData());
    if (pkData == nullptr)
        return kCorners;
    // The smallest of the three counts bounds the loop, so neither the flags nor the vertices are
    // read past their end.
    const size_t uiVertices =
        std::min<size_t>({pkData->GetActiveVertexCount(), pkData->GetVertexCount(), pkData->GetFlags().size()});
    // The last vertex can end a line but not start one. With four vertices and flags 1, 1, 0, 1
    // the corners are 0, 1, 1, 2: vertex 2 is not connected onward, and the flag of vertex 3 is
    // not looked at.
    for (size_t i = 0; i + 1 < uiVertices; ++i)
        if (pkData->GetFlags()[i] != 0)
        {
            kCorners.push_back(static_cast<uint16_t>(i));
            kCorners.push_back(static_cast<uint16_t>(i + 1));
        }
    return kCorners;
}

std::vector<uint16_t> Corners(const NiGeometry& kGeometry)
{
    return NiIsKindOf<NiLines>(&kGeometry) ? LineCorners(kGeometry) : TriangleCorners(kGeometry);
}

// The nearest property of a kind up a geometry's parents, or null.
template <class TProperty> const TProperty* PropertyOf(const NiGeometry& kGeometry, unsigned int uiType)
{
    // The walk starts at the geometry itself, so its own property wins over one set on a parent
    // node.
    for (const NiAVObject* pkObject = &kGeometry; pkObject != nullptr; pkObject = pkObject->GetParent())
        if (const auto* pkProperty = NiDynamicCast<TProperty>(pkObject->GetProperty(uiType)))
            return pkProperty;
    return nullptr;
}

// Line sets have no material: their vertex colours are shown unlit, as the
// engine's fixed pipeline does for an emissive vertex-colour property.
const char* const kLinesVertexShader = R"(#version 330 core
in vec3 inPosition;
in vec4 inColour;
uniform mat4 uWorldViewProjection;
out vec4 vColour;
void main()
{
    gl_Position = uWorldViewProjection * vec4(inPosition, 1.0);
    vColour = inColour;
}
)";
const char* const kLinesPixelShader = R"(#version 330 core
in vec4 vColour;
out vec4 outColour;
void main()
{
    outColour = vColour;
}
)";

// Blending comes from the pass's state or the mesh's alpha property, the
// nearest one up its parents.
bool WantsBlending(const NiGeometry& kGeometry, const D3DXEffect::CPass& kPass)
{
    // A pass can switch blending on but not off: a zero AlphaBlendEnable falls through to the
    // mesh's alpha property.
    for (const auto& kState : kPass.m_kStates)
        if (kState.first == "AlphaBlendEnable" && kState.second != 0)
            return true;
    const NiAlphaProperty* pkAlpha = PropertyOf<NiAlphaProperty>(kGeometry, NiProperty::ALPHA);
    return pkAlpha != nullptr && pkAlpha->GetAlphaBlending();
}

// A blending mesh whose alpha property adds the source to what is behind.
bool WantsAdditive(const NiGeometry& kGeometry)
{
    // Looks at the mesh alone. A pass that enables blending through its own state is not additive
    // unless the alpha property itself blends with a destination factor of one.
    const NiAlphaProperty* pkAlpha = PropertyOf<NiAlphaProperty>(kGeometry, NiProperty::ALPHA);
    return pkAlpha != nullptr && pkAlpha->GetAlphaBlending() &&
           pkAlpha->GetDestBlendMode() == NiAlphaProperty::ALPHA_ONE;
}

// The fog in force on a mesh: the nearest fog property up its parents.
const NiFogProperty* FogOf(const NiGeometry& kGeometry)
{
    return PropertyOf<NiFogProperty>(kGeometry, NiProperty::FOG);
}

// A fog of depth d covers the last fraction d of the camera's range: the
// scene fades linearly into the fog colour from there to the far plane.
// Without a fog, or at depth 0, it starts beyond the far plane.
std::array<float, 4> FogRange(const NiFogProperty* pkFog, float fNear, float fFar)
{
    const float fDepth = pkFog != nullptr ? std::min(std::max(pkFog->GetDepth(), 0.0f), 1.0f) : 0.0f;
    // An empty camera range, such as the near = far = 1 left by SetCameraData without a camera,
    // also counts as no fog; the start and end still differ by 1, so a shader may divide by their
    // difference.
    if (fDepth <= 0.0f || fFar <= fNear)
        return {fFar + 1.0f, fFar + 2.0f, 0.0f, 0.0f};
    // With near 1, far 101 and depth 0.25 the fog starts at 101 - 0.25 * 100 = 76 and is complete
    // at 101.
    return {fFar - fDepth * (fFar - fNear), fFar, 0.0f, 0.0f};
}

bool IsTexture(D3DXEffect::EType eType)
{
    return eType == D3DXEffect::EType::Texture || eType == D3DXEffect::EType::Texture2D;
}

// The texture a parameter's "NTM" annotation names in the mesh's texturing
// property: "base", "dark", "detail", "gloss", "glow", or "shader" with its
// "NTMIndex"; null for a map the mesh lacks.
NiTexture* TextureOf(const D3DXEffect::CParameter& kParameter, const NiTexturingProperty* pkTexturing)
{
    if (pkTexturing == nullptr)
        return nullptr;
    // Annotations may come in any order, so the name and index are both gathered before either is
    // used. A parameter without an "NTM" annotation matches no map and yields null.
    std::string strMap;
    int iIndex = 0;
    for (const D3DXEffect::CAnnotation& kAnnotation : kParameter.m_kAnnotations)
    {
        if (kAnnotation.m_strName == "NTM")
            strMap = kAnnotation.m_strString;
        else if (kAnnotation.m_strName == "NTMIndex")
            iIndex = static_cast<int>(kAnnotation.m_fValue);
    }
    static const std::pair<const char*, unsigned int> akFixedMaps[] = {
        {"base", NiTexturingProperty::BASE_INDEX},     {"dark", NiTexturingProperty::DARK_INDEX},
        {"detail", NiTexturingProperty::DETAIL_INDEX}, {"gloss", NiTexturingProperty::GLOSS_INDEX},
        {"glow", NiTexturingProperty::GLOW_INDEX},
    };
    const NiTexturingProperty::Map* pkMap = nullptr;
    for (const auto& kFixed : akFixedMaps)
        if (strMap == kFixed.first)
            pkMap = pkTexturing->GetMap(kFixed.second);
    // The index counts only for "shader": "NTM" = "shader" with "NTMIndex" = 2 asks for shader map
    // 2, and a missing index means map 0. A negative index is refused before the cast to unsigned.
    if (strMap == "shader" && iIndex >= 0)
        pkMap = pkTexturing->GetShaderMap(static_cast<unsigned int>(iIndex));
    return pkMap != nullptr ? pkMap->GetTexture() : nullptr;
}

// A pass's render state that is on unless the pass turns it off.
bool PassStateOn(const D3DXEffect::CPass& kPass, const char* pcState)
{
    // The first entry with this name decides; later ones are not read.
    for (const auto& kState : kPass.m_kStates)
        if (kState.first == pcState)
            return kState.second != 0;
    return true;
}

bool WantsDepth(const D3DXEffect::CPass& kPass)
{
    return PassStateOn(kPass, "ZEnable");
}

// Depth is written unless the mesh's depth property turns it off.
bool MeshWritesDepth(const NiGeometry& kGeometry)
{
    // Without any depth property up the parents, depth is written.
    const auto* pkDepth = PropertyOf<NiZBufferProperty>(kGeometry, NiProperty::ZBUFFER);
    return pkDepth == nullptr || pkDepth->GetZBufferWrite();
}

// An effect's pass writes depth unless the pass or the mesh turns it off.
bool WritesDepth(const NiGeometry& kGeometry, const D3DXEffect::CPass& kPass)
{
    return PassStateOn(kPass, "ZWriteEnable") && MeshWritesDepth(kGeometry);
}

// Initialize is called on every lookup, not just the first. An unknown name, a shader of another
// class and a failed Initialize all give null, which RenderImmediate answers with its fallback.
NiD3DXEffectShader* ShaderFor(NiDX9Renderer& kRenderer, const std::string& strName)
{
    auto* pkShader =
        NiDynamicCast<NiD3DXEffectShader>(NiShaderFactory::GetInstance().RetrieveShader(&kRenderer, strName));
    return pkShader != nullptr && pkShader->Initialize(&kRenderer) ? pkShader : nullptr;
}
} // namespace

void NiDX9Renderer::SetCameraData(const NiCamera* pkCamera)
{
    // The defaults are set before anything can return early, so a null camera leaves identity
    // matrices and an empty near-far range instead of the previous camera's values.
    std::copy(kIdentity.begin(), kIdentity.end(), m_afView);
    std::copy(kIdentity.begin(), kIdentity.end(), m_afProjection);
    m_fNear = 1.0f;
    m_fFar = 1.0f;
    if (pkCamera == nullptr)
        return;
    // The camera looks down its world x axis, up is y and right is z: view
    // space has x right, y up and z the depth in front of the camera.
    const NiPoint3 kPosition = pkCamera->GetWorldTranslate();
    const NiPoint3 akAxes[3] = {pkCamera->GetWorldRightVector(), pkCamera->GetWorldUpVector(),
                                pkCamera->GetWorldDirection()};
    for (unsigned int uiRow = 0; uiRow < 3; ++uiRow)
    {
        m_afView[uiRow * 4 + 0] = akAxes[uiRow].x;
        m_afView[uiRow * 4 + 1] = akAxes[uiRow].y;
        m_afView[uiRow * 4 + 2] = akAxes[uiRow].z;
        // Moves the camera to the origin along each axis. For a camera at (10, 0, 0) looking along
        // x, the depth row ends in -10, so a point at x = 15 has depth 5.
        m_afView[uiRow * 4 + 3] = -akAxes[uiRow].Dot(kPosition);
    }

    const NiFrustum& kFrustum = pkCamera->GetViewFrustum();
    m_fNear = kFrustum.m_fNear;
    m_fFar = kFrustum.m_fFar;
    const float fWidth = kFrustum.m_fRight - kFrustum.m_fLeft;
    const float fHeight = kFrustum.m_fTop - kFrustum.m_fBottom;
    const float fDepth = kFrustum.m_fFar - kFrustum.m_fNear;
    // A frustum with no width, height or depth would divide by zero below. The projection then
    // stays identity, while the view and the near and far distances are already set.
    if (fWidth == 0.0f || fHeight == 0.0f || fDepth <= 0.0f)
        return;
    float* pf = m_afProjection;
    std::fill(pf, pf + 16, 0.0f);
    pf[0] = 2.0f / fWidth;
    pf[5] = 2.0f / fHeight;
    if (kFrustum.m_bOrtho)
    {
        pf[3] = -(kFrustum.m_fRight + kFrustum.m_fLeft) / fWidth;
        pf[7] = -(kFrustum.m_fTop + kFrustum.m_fBottom) / fHeight;
        // Depth runs from -1 at the near plane to 1 at the far plane: near 1 and far 3 give a
        // factor of 1 and an offset of -2.
        pf[10] = 2.0f / fDepth;
        pf[11] = -(kFrustum.m_fFar + kFrustum.m_fNear) / fDepth;
        pf[15] = 1.0f;
    }
    else
    {
        // The frustum's sides are slopes at distance 1.
        pf[2] = -(kFrustum.m_fRight + kFrustum.m_fLeft) / fWidth;
        pf[6] = -(kFrustum.m_fTop + kFrustum.m_fBottom) / fHeight;
        // Gives the same -1 to 1 depth after the divide by w, which element 14 makes equal to the
        // depth. With near 1 and far 3 the terms are 2 and -3: depth 1 gives -1 / 1 and depth 3
        // gives 3 / 3.
        pf[10] = (kFrustum.m_fFar + kFrustum.m_fNear) / fDepth;
        pf[11] = -2.0f * kFrustum.m_fFar * kFrustum.m_fNear / fDepth;
        pf[14] = 1.0f;
    }
}

// Returns the device buffer for one geometry in one input layout, building it when the cache has
// none, and sets uiVertexCount to the number of corners to draw. Returns 0 when there is no data
// or no corner. The layout string is the cache key, so equal strings must describe equal inputs.
// It takes no lock itself; RenderImmediate holds m_kLock while it runs.
uint32_t NiDX9Renderer::GetGeometryBuffer(NiGeometry* pkGeometry, const std::string& strLayout,
                                          const std::vector<std::pair<std::string, unsigned int>>& kInputs,
                                          unsigned int& uiVertexCount)
{
    uiVertexCount = 0;
    NiGeometryData* pkData = pkGeometry->GetModelData();
    if (pkData == nullptr)
        return 0;

    NiSkinInstance* pkSkin = pkGeometry->GetSkinInstance();
    // Deformation runs on every call and fills scratch arrays that belong to the renderer, so
    // their contents last only until the next skinned geometry. When it does not succeed, the
    // mesh's own vertices and normals are used.
    const bool bSkinned = pkSkin != nullptr && pkSkin->Deform(*pkData, m_vkSkinned, &m_vkSkinnedNormals);

    // Buffers of another device or of older data are dropped first.
    auto refresh = [&](CGeometryBuffer& kEntry)
    {
        if (kEntry.m_uiGeneration != m_uiGeneration)
        {
            // The handles went with the device that made them.
            kEntry.m_kLayouts.clear();
            kEntry.m_uiGeneration = m_uiGeneration;
        }
        // Every layout was copied from the same data, so a change drops them all. Clearing the
        // flags afterwards lets the next call reuse what is built now.
        if (pkData->GetRevisionFlags() != 0)
        {
            for (const auto& kLayout : kEntry.m_kLayouts)
                m_pkDevice->DestroyVertexBuffer(kLayout.second.m_uiBuffer);
            kEntry.m_kLayouts.clear();
            pkData->ClearRevisionFlags();
        }
    };
    auto itEntry = m_kGeometryBuffers.find(pkData);
    if (itEntry != m_kGeometryBuffers.end())
    {
        refresh(itEntry->second);
        // A cached buffer holds the corners it was made with.
        auto it = itEntry->second.m_kLayouts.find(strLayout);
        // A skinned mesh does not take the cached buffer, because its pose may have changed since
        // that was filled.
        if (it != itEntry->second.m_kLayouts.end() && !bSkinned)
        {
            uiVertexCount = it->second.m_uiVertexCount;
            return it->second.m_uiBuffer;
        }
    }

    const std::vector<uint16_t> kCorners = Corners(*pkGeometry);
    if (kCorners.empty())
        return 0;
    CGeometryBuffer& kEntry = m_kGeometryBuffers[pkData];
    // For a new entry this sets the current generation and clears pending revision flags;
    // otherwise the next call would throw away the buffer made below. For an entry refreshed above
    // it changes nothing.
    refresh(kEntry);
    kEntry.m_spData = pkData;

    std::vector<CInputSource> kSources;
    size_t uiStride = 0;
    for (const auto& kInput : kInputs)
    {
        kSources.push_back(ResolveInput(kInput.first, kInput.second));
        uiStride += kSources.back().m_uiSize;
    }
    // Each vertex's values once, then one copy for each corner that uses it.
    const unsigned int uiVertices = pkData->GetVertexCount();
    std::vector<float>& kTable = m_vfVertexTable;
    // The 4 spare floats are for WriteInput, which writes four values even for a smaller last
    // input. Four vertices of position and one texture set (stride 5) need 4 * 5 + 4 = 24 floats.
    kTable.resize(uiVertices * uiStride + 4);
    float* pfTable = kTable.data();
    const std::vector<NiPoint3>& kPositions = bSkinned ? m_vkSkinned : pkData->GetVertices();
    const std::vector<NiPoint3>& kNormals = bSkinned ? m_vkSkinnedNormals : pkData->GetNormals();
    for (unsigned int uiVertex = 0; uiVertex < uiVertices; ++uiVertex)
        for (const CInputSource& kSource : kSources)
            pfTable = WriteInput(kSource, *pkData, kPositions, kNormals, uiVertex, pfTable);
    std::vector<float>& kValues = m_vfVertexValues;
    // Sized by corners, not vertices: a quad of two triangles has 6 corners, so at stride 5 it
    // takes 30 floats, with the two shared vertices stored twice.
    kValues.resize(kCorners.size() * uiStride);
    CopyAllCorners(kCorners, kTable.data(), uiStride, kValues.data(), std::make_index_sequence<16>());
    const uint32_t uiBuffer = m_pkDevice->CreateVertexBuffer(kValues.data(), kValues.size());
    auto it = kEntry.m_kLayouts.find(strLayout);
    // A layout is still present here when a skinned mesh passed over its cached buffer; that old
    // buffer is destroyed before its handle is replaced, or it would leak.
    if (it != kEntry.m_kLayouts.end())
    {
        m_pkDevice->DestroyVertexBuffer(it->second.m_uiBuffer);
        it->second = {uiBuffer, static_cast<unsigned int>(kCorners.size())};
    }
    else if (uiBuffer != 0)
        kEntry.m_kLayouts.emplace(strLayout, CLayoutBuffer{uiBuffer, static_cast<unsigned int>(kCorners.size())});
    uiVertexCount = static_cast<unsigned int>(kCorners.size());
    return uiBuffer;
}

// Draws a line set with the built-in line program. It relies on RenderImmediate having taken the
// lock and checked the frame and the device. Returns true only if a draw was issued.
bool NiDX9Renderer::RenderLines(NiGeometry* pkGeometry)
{
    if (!m_kPrograms.UseProgram(m_uiLinesProgram))
    {
        // First use, or the device was made again.
        std::string strLog;
        m_uiLinesProgram =
            m_kPrograms.CreateProgram(kLinesVertexShader, kLinesPixelShader, {"inPosition", "inColour"}, strLog);
        if (m_uiLinesProgram == 0)
        {
            SetLastErrorString("line program: " + strLog);
            return false;
        }
        // The uniform's location belongs to this program, so it is looked up again whenever the
        // program is made.
        m_iLinesMatrix = m_kPrograms.GetUniform(m_uiLinesProgram, "uWorldViewProjection");
        if (!m_kPrograms.UseProgram(m_uiLinesProgram))
            return false;
    }
    // Skinned lines are deformed into world space already.
    const CMatrix kWorld =
        pkGeometry->GetSkinInstance() != nullptr ? kIdentity : WorldMatrix(pkGeometry->GetWorldTransform());
    const CMatrix kWorldViewProjection = Multiply(Multiply(m_afProjection, m_afView).data(), kWorld.data());
    m_kPrograms.SetUniform(m_iLinesMatrix, 16, kWorldViewProjection.data());

    // These sizes, the {3, 4} given to DrawLines and the shader's vec3 and vec4 inputs must agree;
    // together they make 7 floats a vertex.
    static const std::vector<std::pair<std::string, unsigned int>> kInputs = {{"POSITION", 3}, {"COLOR0", 4}};
    unsigned int uiVertexCount = 0;
    const uint32_t uiBuffer = GetGeometryBuffer(pkGeometry, "lines", kInputs, uiVertexCount);
    if (uiBuffer == 0)
        return false;
    const auto* pkDepth = PropertyOf<NiZBufferProperty>(*pkGeometry, NiProperty::ZBUFFER);
    m_pkDevice->SetDepthTest(pkDepth == nullptr || pkDepth->GetZBufferTest());
    // SetDepthWrite's result is kept and handed back after the draw, so this line set's depth
    // property does not carry over to the next draw.
    const bool bWrote = m_pkDevice->SetDepthWrite(MeshWritesDepth(*pkGeometry));
    const auto* pkAlpha = PropertyOf<NiAlphaProperty>(*pkGeometry, NiProperty::ALPHA);
    m_pkDevice->SetAlphaBlend(pkAlpha != nullptr && pkAlpha->GetAlphaBlending());
    bool bDrawn = false;
    if (m_bDrawPrimitives && m_pkDevice->DrawLines(uiBuffer, {3, 4}, uiVertexCount))
    {
        ++m_uiDrawCount;
        bDrawn = true;
    }
    m_pkDevice->SetAlphaBlend(false);
    m_pkDevice->SetDepthWrite(bWrote);
    m_pkDevice->SetDepthTest(true);
    // A skinned set's buffer is made for this draw only.
    if (pkGeometry->GetSkinInstance() != nullptr)
        PurgeGeometryData(pkGeometry->GetModelData());
    return bDrawn;
}

// Draws one geometry inside a frame and returns true if at least one pass was drawn. The lock is
// recursive because PurgeGeometryData takes it again during the draw.
bool NiDX9Renderer::RenderImmediate(NiGeometry* pkGeometry)
{
    std::lock_guard<std::recursive_mutex> kGuard(m_kLock);
    if (pkGeometry == nullptr || !m_bInFrame || !m_pkDevice || m_bDeviceLost)
        return false;
    if (NiIsKindOf<NiLines>(pkGeometry))
        return RenderLines(pkGeometry);

    NiD3DXEffectShader::CDrawArguments kArguments;
    kArguments.m_pkGeometry = pkGeometry;
    kArguments.m_pkSkinInstance = pkGeometry->GetSkinInstance();
    kArguments.m_pkTexturing = NiDynamicCast<NiTexturingProperty>(pkGeometry->GetProperty(NiProperty::TEXTURING));

    unsigned int uiPasses = 0;
    NiD3DXEffectShader* pkShader = ShaderFor(*this, pkGeometry->GetShaderName());
    if (pkShader == nullptr || !pkShader->SetupGeometry(pkGeometry) ||
        !pkShader->SetupTransformations(kArguments, uiPasses))
    {
        // When the mesh's own shader is not found or its setup fails, "FlatRed" stands in so the
        // mesh still shows. Transformations are set up again, since they also give the pass count
        // for the new shader.
        pkShader = ShaderFor(*this, "FlatRed");
        if (pkShader == nullptr || !pkShader->SetupTransformations(kArguments, uiPasses))
            return false;
    }
    CD3DXEffect* pkEffect = pkShader->GetCurrentEffect();
    if (pkEffect == nullptr || !pkEffect->HasPrograms())
        return false;

    // A skinned mesh is deformed into world space already.
    const CMatrix kWorld =
        kArguments.m_pkSkinInstance != nullptr ? kIdentity : WorldMatrix(pkGeometry->GetWorldTransform());
    const CMatrix kViewProjection = Multiply(m_afProjection, m_afView);
    const CMatrix kWorldViewProjection = Multiply(kViewProjection.data(), kWorld.data());
    const std::pair<const char*, const float*> akMatrices[] = {
        {"WORLDVIEWPROJECTION", kWorldViewProjection.data()},
        {"WORLD", kWorld.data()},
        {"VIEW", m_afView},
        {"PROJECTION", m_afProjection},
        {"VIEWPROJECTION", kViewProjection.data()},
    };
    // Matrices are matched by semantic, so an effect receives just those it declares and the
    // others are passed over.
    for (const auto& kMatrix : akMatrices)
        if (const D3DXEffect::CParameter* pkParameter = pkEffect->GetParameterBySemantic(kMatrix.first))
            pkEffect->SetFloats(pkParameter, kMatrix.second, 16);
    for (unsigned int i = 0; i < pkEffect->GetParameterCount(); ++i)
    {
        const D3DXEffect::CParameter* pkParameter = pkEffect->GetParameter(i);
        if (pkParameter != nullptr && IsTexture(pkParameter->m_eType))
            if (NiTexture* pkTexture = TextureOf(*pkParameter, kArguments.m_pkTexturing))
                pkEffect->SetTexture(pkParameter, GetDeviceTexture(pkTexture));
    }
    const NiFogProperty* pkFog = FogOf(*pkGeometry);
    if (const D3DXEffect::CParameter* pkParameter = pkEffect->GetParameterBySemantic("FOGRANGE"))
        pkEffect->SetFloats(pkParameter, FogRange(pkFog, m_fNear, m_fFar).data(), 4);
    if (const D3DXEffect::CParameter* pkParameter = pkEffect->GetParameterBySemantic("FOGCOLOR"))
    {
        const NiColor kColor = pkFog != nullptr ? pkFog->GetFogColor() : NiColor(0.0f, 0.0f, 0.0f);
        const float afColor[4] = {kColor.r, kColor.g, kColor.b, 1.0f};
        pkEffect->SetFloats(pkParameter, afColor, 4);
    }

    if (!pkEffect->Begin(uiPasses))
        return false;
    bool bDrawn = false;
    for (unsigned int uiPass = 0; uiPass < uiPasses; ++uiPass)
    {
        // A pass that fails to begin is skipped without EndPass; one that begins always reaches
        // the EndPass at the bottom of the loop.
        if (!pkEffect->BeginPass(uiPass))
            continue;
        pkShader->SetupRenderingPass(uiPass);
        const D3DXEffect::CPass& kPass = *pkEffect->GetActivePass();
        std::vector<std::pair<std::string, unsigned int>> kInputs;
        std::vector<unsigned int> kSizes;
        std::string strLayout;
        if (const D3DXEffect::CShader* pkVertex = pkEffect->GetSource().FindShader(kPass.m_strVertexShader))
            for (const D3DXEffect::CVertexInput& kInput : pkVertex->m_kInputs)
            {
                kInputs.emplace_back(kInput.m_strSemantic, InputSize(kInput.m_strType));
                kSizes.push_back(kInputs.back().second);
                // Builds the cache key from the semantics and sizes in order, for example
                // "POSITION:3;TEXCOORD0:2;". Passes with the same inputs therefore share one
                // buffer.
                strLayout += kInput.m_strSemantic + ":" + std::to_string(kSizes.back()) + ";";
            }
        unsigned int uiVertexCount = 0;
        const uint32_t uiBuffer =
            kInputs.empty() ? 0 : GetGeometryBuffer(pkGeometry, strLayout, kInputs, uiVertexCount);
        // Parameters are committed after SetupRenderingPass, so values it changes can still reach
        // this draw.
        if (uiBuffer != 0 && pkEffect->CommitChanges())
        {
            m_pkDevice->SetDepthTest(WantsDepth(kPass));
            const bool bWrote = m_pkDevice->SetDepthWrite(WritesDepth(*pkGeometry, kPass));
            m_pkDevice->SetAdditiveBlend(WantsAdditive(*pkGeometry));
            m_pkDevice->SetAlphaBlend(WantsBlending(*pkGeometry, kPass));
            // With m_bDrawPrimitives off, all the setup still runs but nothing is drawn or
            // counted.
            if (m_bDrawPrimitives && m_pkDevice->DrawTriangles(uiBuffer, kSizes, uiVertexCount))
            {
                ++m_uiDrawCount;
                bDrawn = true;
            }
            m_pkDevice->SetAlphaBlend(false);
            m_pkDevice->SetAdditiveBlend(false);
            m_pkDevice->SetDepthWrite(bWrote);
        }
        // A skinned mesh's buffer is made for this draw only.
        if (kArguments.m_pkSkinInstance != nullptr && uiBuffer != 0)
            PurgeGeometryData(pkGeometry->GetModelData());
        pkEffect->EndPass();
    }
    pkEffect->End();
    return bDrawn;
}

uint32_t NiDX9Renderer::GetDeviceTexture(NiTexture* pkTexture)
{
    if (auto* pkSource = NiDynamicCast<NiSourceTexture>(pkTexture))
    {
        // A source texture gets its device data on first use. The handle is asked for again
        // afterwards, so a texture that could not be created still yields 0.
        if (GetTextureHandle(pkSource) == 0)
            CreateSourceTextureRendererData(pkSource);
        return GetTextureHandle(pkSource);
    }
    if (const auto* pkDirect = NiDynamicCast<NiDX9Direct3DTexture>(pkTexture))
        return pkDirect->GetHandle();
    return 0;
}

// Destroys the buffers of all layouts of this data and forgets the entry; unknown data is ignored.
void NiDX9Renderer::PurgeGeometryData(const NiGeometryData* pkData)
{
    std::lock_guard<std::recursive_mutex> kGuard(m_kLock);
    auto it = m_kGeometryBuffers.find(pkData);
    if (it == m_kGeometryBuffers.end())
        return;
    // Handles from an earlier device generation are not destroyed: they went with their device,
    // and the same numbers could now belong to other buffers.
    if (m_pkDevice && it->second.m_uiGeneration == m_uiGeneration)
        for (const auto& kLayout : it->second.m_kLayouts)
            m_pkDevice->DestroyVertexBuffer(kLayout.second.m_uiBuffer);
    m_kGeometryBuffers.erase(it);
}

void NiDX9Renderer::PurgeAllGeometryData()
{
    std::lock_guard<std::recursive_mutex> kGuard(m_kLock);
    // Each call erases the entry it is given, so the loop takes the first one again instead of
    // keeping an iterator that the erase would invalidate.
    while (!m_kGeometryBuffers.empty())
        PurgeGeometryData(m_kGeometryBuffers.begin()->first);
}

unsigned int NiDX9Renderer::GetGeometryBufferCount() const
{
    // Counts buffers, not meshes: data cached in two layouts adds 2. Entries left from an earlier
    // device generation are not counted.
    unsigned int uiCount = 0;
    for (const auto& kEntry : m_kGeometryBuffers)
        if (kEntry.second.m_uiGeneration == m_uiGeneration)
            uiCount += static_cast<unsigned int>(kEntry.second.m_kLayouts.size());
    return uiCount;
}
