/*
 * Defines the type records and streaming of extra data, properties, textures, geometry, skins,
 * lights and cameras, along with work on their data such as skinning, pixel conversion and picking
 * rays. A Stream method uses one series of calls for both directions: local counts and flags are
 * taken from the containers for saving, and the same calls overwrite them when loading. The order
 * of calls is therefore the file format, with the base class's fields first. Checks on loaded
 * values report through kArchive.Fail, and loops that read nested data stop once the archive has
 * failed. Effects and nodes list each other, which PostLink settles after loading.
 */
#include "Platform/Gamebryo/NiArchive.h"
#include "Platform/Gamebryo/NiCamera.h"
#include "Platform/Gamebryo/NiCullingProcess.h"
#include "Platform/Gamebryo/NiExtraData.h"
#include "Platform/Gamebryo/NiGeometry.h"
#include "Platform/Gamebryo/NiLight.h"
#include "Platform/Gamebryo/NiNode.h"
#include "Platform/Gamebryo/NiProperty.h"
#include "Platform/Gamebryo/NiSourceTexture.h"

#include <algorithm>

// A record stores just the address of its base's record and has a constexpr constructor, so the
// order of these definitions doesn't matter.
NiImplementRTTI(NiExtraData, NiObject);
NiImplementStreamable(NiStringExtraData, NiExtraData);
NiImplementStreamable(NiFloatsExtraData, NiExtraData);
NiImplementStreamable(NiColorExtraData, NiExtraData);
NiImplementStreamable(NiIntegerExtraData, NiExtraData);
NiImplementStreamable(NiTextKeyExtraData, NiExtraData);

NiImplementRTTI(NiProperty, NiObjectNET);
NiImplementStreamable(NiAlphaProperty, NiProperty);
NiImplementStreamable(NiFogProperty, NiProperty);
NiImplementStreamable(NiMaterialProperty, NiProperty);
NiImplementStreamable(NiVertexColorProperty, NiProperty);
NiImplementStreamable(NiZBufferProperty, NiProperty);
NiImplementStreamable(NiStencilProperty, NiProperty);
NiImplementStreamable(NiTexturingProperty, NiProperty);

NiImplementRTTI(NiTexture, NiObjectNET);
NiImplementStreamable(NiSourceTexture, NiTexture);
NiImplementStreamable(NiPixelData, NiObject);
NiImplementRTTI(NiPalette, NiObject);
NiImplementRTTI(NiCollisionObject, NiObject);

NiImplementRTTI(NiGeometryData, NiObject);
NiImplementRTTI(NiTriBasedGeomData, NiGeometryData);
NiImplementStreamable(NiTriShapeData, NiTriBasedGeomData);
NiImplementStreamable(NiLinesData, NiGeometryData);
NiImplementRTTI(NiGeometry, NiAVObject);
NiImplementRTTI(NiTriBasedGeom, NiGeometry);
NiImplementStreamable(NiTriShape, NiTriBasedGeom);
NiImplementStreamable(NiLines, NiTriBasedGeom);
NiImplementRTTI(NiScreenElements, NiTriShape);
NiImplementStreamable(NiSkinData, NiObject);
NiImplementStreamable(NiSkinPartition, NiObject);
NiImplementStreamable(NiSkinInstance, NiObject);

NiImplementRTTI(NiDynamicEffect, NiAVObject);
NiImplementRTTI(NiLight, NiDynamicEffect);
NiImplementStreamable(NiAmbientLight, NiLight);
NiImplementStreamable(NiDirectionalLight, NiLight);
NiImplementStreamable(NiCamera, NiAVObject);
NiImplementRTTI(NiScreenPolygon, NiObject);
NiImplementRTTI(NiScreenTexture, NiObject);

// Extra data ---------------------------------------------------------------

void NiExtraData::Stream(NiArchive& kArchive)
{
    NiObject::Stream(kArchive);
    kArchive.String(m_strName);
}

void NiStringExtraData::Stream(NiArchive& kArchive)
{
    NiExtraData::Stream(kArchive);
    kArchive.String(m_strValue);
}

bool NiFloatsExtraData::SetValue(unsigned int uiIndex, float fValue)
{
    // Changes existing values but never grows the array.
    if (uiIndex >= m_vfValues.size())
        return false;
    m_vfValues[uiIndex] = fValue;
    return true;
}

void NiFloatsExtraData::Stream(NiArchive& kArchive)
{
    NiExtraData::Stream(kArchive);
    kArchive.Array(m_vfValues, kArchive.Count(GetCount(), 4), 4, [&](float& f) { kArchive.F32(f); });
}

void NiColorExtraData::Stream(NiArchive& kArchive)
{
    NiExtraData::Stream(kArchive);
    kArchive.Color4(m_kValue);
}

void NiIntegerExtraData::Stream(NiArchive& kArchive)
{
    NiExtraData::Stream(kArchive);
    // The sign survives the trip through the unsigned copy: -1 is stored as 0xFFFFFFFF and read
    // back as -1. On saving, the last line puts the same value back.
    uint32_t ui = static_cast<uint32_t>(m_iValue);
    kArchive.U32(ui);
    m_iValue = static_cast<int>(ui);
}

void NiTextKeyExtraData::Stream(NiArchive& kArchive)
{
    NiExtraData::Stream(kArchive);
    kArchive.Array(m_vKeys, kArchive.Count(static_cast<uint32_t>(m_vKeys.size()), 8), 8,
                   [&](CKey& k)
                   {
                       kArchive.F32(k.m_fTime);
                       kArchive.String(k.m_strText);
                   });
}

// Properties ---------------------------------------------------------------

void NiAlphaProperty::Stream(NiArchive& kArchive)
{
    NiProperty::Stream(kArchive);
    kArchive.U16(m_usFlags);
    kArchive.U8(m_ucThreshold);
}

void NiFogProperty::Stream(NiArchive& kArchive)
{
    NiProperty::Stream(kArchive);
    kArchive.U16(m_usFlags);
    kArchive.F32(m_fDepth);
    kArchive.Color3(m_kColor);
}

void NiMaterialProperty::Stream(NiArchive& kArchive)
{
    NiProperty::Stream(kArchive);
    kArchive.Color3(m_kAmbient);
    kArchive.Color3(m_kDiffuse);
    kArchive.Color3(m_kSpecular);
    kArchive.Color3(m_kEmissive);
    kArchive.F32(m_fShininess);
    kArchive.F32(m_fAlpha);
}

void NiVertexColorProperty::Stream(NiArchive& kArchive)
{
    NiProperty::Stream(kArchive);
    kArchive.U16(m_usFlags);
    kArchive.U32(m_uiSourceMode);
    kArchive.U32(m_uiLightingMode);
}

void NiZBufferProperty::Stream(NiArchive& kArchive)
{
    NiProperty::Stream(kArchive);
    kArchive.U16(m_usFlags);
    kArchive.U32(m_uiFunction);
}

void NiStencilProperty::Stream(NiArchive& kArchive)
{
    NiProperty::Stream(kArchive);
    kArchive.U8(m_ucEnabled);
    kArchive.U32(m_uiFunction);
    kArchive.U32(m_uiReference);
    kArchive.U32(m_uiMask);
    kArchive.U32(m_uiFailAction);
    kArchive.U32(m_uiZFailAction);
    kArchive.U32(m_uiPassAction);
    kArchive.U32(m_uiDrawMode);
}

void NiTexturingProperty::Map::Stream(NiArchive& kArchive)
{
    kArchive.Ref(m_spTexture);
    kArchive.Enum(m_eClampMode);
    kArchive.Enum(m_eFilterMode);
    kArchive.U32(m_uiTextureIndex);
    kArchive.I16(m_sPS2L);
    kArchive.I16(m_sPS2K);
    kArchive.Bool(m_bHasTransform);
    // By now the flag has its final value in either direction, so loading and saving stop at the
    // same place.
    if (!m_bHasTransform)
        return;
    kArchive.Point2(m_kTranslation);
    kArchive.Point2(m_kTiling);
    kArchive.F32(m_fRotation);
    kArchive.U32(m_uiTransformMethod);
    kArchive.Point2(m_kCenter);
}

void NiTexturingProperty::SetMap(unsigned int uiIndex, Map* pkMap)
{
    // The property owns the map from the moment of the call, so one with an index out of range is
    // deleted here instead of leaking. A null map empties the slot.
    if (uiIndex < FIXED_MAP_COUNT)
        m_apkMaps[uiIndex].reset(pkMap);
    else
        delete pkMap;
}

void NiTexturingProperty::SetShaderMap(unsigned int uiIndex, ShaderMap* pkMap)
{
    // Index 3 on an empty list makes four slots, with 0 to 2 empty. The list never shrinks here,
    // even when a null map empties the last slot.
    if (uiIndex >= m_vpkShaderMaps.size())
        m_vpkShaderMaps.resize(uiIndex + 1);
    m_vpkShaderMaps[uiIndex].reset(pkMap);
}

void NiTexturingProperty::Stream(NiArchive& kArchive)
{
    NiProperty::Stream(kArchive);
    kArchive.U32(m_uiApplyMode);
    uint32_t uiTextureCount = FIXED_MAP_COUNT;
    kArchive.U32(uiTextureCount);
    // The slots that follow are positional, so with any other count the rest of the block would be
    // read out of step.
    if (kArchive.IsLoading() && uiTextureCount != FIXED_MAP_COUNT && !kArchive.Failed())
        kArchive.Fail("a texture count of " + std::to_string(uiTextureCount) + " where 7 is expected");
    for (unsigned int i = 0; i < FIXED_MAP_COUNT && !kArchive.Failed(); ++i)
    {
        // Each slot is a flag followed by the map if there is one. Saving takes the flag from the
        // slot, loading from the file.
        bool bHas = m_apkMaps[i] != nullptr;
        kArchive.Bool(bHas);
        if (!bHas)
            continue;
        // A new map must exist before its Stream can fill it, and it supplies the defaults for a
        // transform the file leaves out.
        if (kArchive.IsLoading())
            m_apkMaps[i] = std::make_unique<Map>();
        m_apkMaps[i]->Stream(kArchive);
        // These six values directly follow the bump map in the file and are absent when that slot
        // is empty.
        if (i == BUMP_INDEX)
        {
            // Luma scale and offset, then the 2x2 bump matrix.
            for (float& f : m_afBumpValues)
                kArchive.F32(f);
        }
    }
    uint32_t uiShaderMaps = kArchive.Count(GetShaderArrayCount(), 1);
    // Makes the right number of empty slots, so the loop below can serve both directions.
    if (kArchive.IsLoading())
        m_vpkShaderMaps.resize(uiShaderMaps);
    for (auto& pkShaderMap : m_vpkShaderMaps)
    {
        if (kArchive.Failed())
            return;
        bool bUsed = pkShaderMap != nullptr;
        kArchive.Bool(bUsed);
        if (!bUsed)
            continue;
        // pkShaderMap is a reference to the slot, so this fills the list itself.
        if (kArchive.IsLoading())
            pkShaderMap = std::make_unique<ShaderMap>();
        pkShaderMap->Stream(kArchive);
        // ShaderMap inherits Map's Stream, which doesn't know the ID, so the owner streams it
        // here.
        kArchive.U32(pkShaderMap->m_uiID);
    }
}

// Textures -----------------------------------------------------------------

namespace
{
NiSourceTexture::PixelLoader& GetPixelLoader()
{
    // One loader for all textures in the process. It stays unset until SetPixelLoader is called,
    // and LoadPixels tests for that.
    static NiSourceTexture::PixelLoader s_kLoader;
    return s_kLoader;
}
} // namespace

// Just records the file name; pixels are read by LoadPixels. The new texture has no reference yet,
// so the caller must take one.
NiSourceTexture* NiSourceTexture::Create(const std::string& strFile)
{
    NiSourceTexture* pkTexture = new NiSourceTexture;
    pkTexture->m_strFilename = strFile;
    pkTexture->m_strPlatformFilename = strFile;
    return pkTexture;
}

uint64_t NiSourceTexture::GetCompressedSize(uint32_t uiCompression, uint32_t uiWidth, uint32_t uiHeight)
{
    // Stays 0 for any other compression, which makes the result 0. A 5 by 3 DXT1 image takes 2 by
    // 1 blocks of 8 bytes, 16 in all. The sides are widened to 64 bits first, so adding 3 can't
    // wrap.
    uint64_t uiBlockBytes = 0;
    if (uiCompression == COMPRESSION_DXT1)
        uiBlockBytes = 8;
    else if (uiCompression == COMPRESSION_DXT3 || uiCompression == COMPRESSION_DXT5)
        uiBlockBytes = 16;
    // Blocks are 4x4 texels; a side under 4 still takes a whole block.
    return ((uint64_t{uiWidth} + 3) / 4) * ((uint64_t{uiHeight} + 3) / 4) * uiBlockBytes;
}

void NiSourceTexture::SetPixelLoader(PixelLoader kLoader)
{
    GetPixelLoader() = std::move(kLoader);
}

bool NiSourceTexture::LoadPixels()
{
    // Pixels already in place are kept, so repeated calls cost nothing.
    if (m_bPixelsLoaded)
        return true;
    CPixels kPixels;
    // Embedded pixel data takes precedence: if it can't be converted the call fails without trying
    // the file.
    if (m_spPixelData)
    {
        if (!m_spPixelData->GetTopLevelRGBA(kPixels.m_uiWidth, kPixels.m_uiHeight, kPixels.m_vucRGBA))
            return false;
        SetPixels(std::move(kPixels));
        return true;
    }
    // Stream carries m_strFilename but not the platform name, so the plain name serves when no
    // platform name has been set.
    const std::string& strFile = m_strPlatformFilename.empty() ? m_strFilename : m_strPlatformFilename;
    if (strFile.empty() || !GetPixelLoader())
        return false;
    if (!GetPixelLoader()(strFile, kPixels))
        return false;
    SetPixels(std::move(kPixels));
    return true;
}

void NiSourceTexture::Stream(NiArchive& kArchive)
{
    NiTexture::Stream(kArchive);
    kArchive.U8(m_ucUseExternal);
    // The flag decides which reference comes next in the file, so values other than 0 and 1 are
    // refused.
    if (kArchive.IsLoading() && m_ucUseExternal > 1)
        kArchive.Fail("a texture source flag of " + std::to_string(m_ucUseExternal));
    kArchive.String(m_strFilename);
    if (m_ucUseExternal)
        kArchive.Ref(m_spExternalLink);
    else
        kArchive.Ref(m_spPixelData);
    kArchive.U32(m_uiPixelLayout);
    kArchive.U32(m_uiUseMipmaps);
    kArchive.U32(m_uiAlphaFormat);
    kArchive.U8(m_ucIsStatic);
    kArchive.Bool(m_bLoadDirect);
}

// Expands the first mipmap to four bytes per texel. It handles just the two uncompressed formats,
// reads rows as packed without gaps, and leaves the outputs untouched when it answers false.
bool NiPixelData::GetTopLevelRGBA(uint32_t& uiWidth, uint32_t& uiHeight, std::vector<uint8_t>& vucRGBA) const
{
    if (m_vMipmaps.empty() || (m_uiPixelFormat != FORMAT_RGB && m_uiPixelFormat != FORMAT_RGBA))
        return false;
    const CMipmap& kTop = m_vMipmaps.front();
    const uint64_t uiSource = m_uiPixelFormat == FORMAT_RGB ? 3 : 4;
    const uint64_t uiTexels = uint64_t{kTop.m_uiWidth} * kTop.m_uiHeight;
    // The offset is compared first, because the unsigned subtraction that follows would wrap for
    // an offset past the end.
    if (uiTexels == 0 || kTop.m_uiOffset > m_vucPixels.size() ||
        uiTexels * uiSource > m_vucPixels.size() - kTop.m_uiOffset)
        return false;
    uiWidth = kTop.m_uiWidth;
    uiHeight = kTop.m_uiHeight;
    vucRGBA.resize(uiTexels * 4);
    const uint8_t* pucSource = m_vucPixels.data() + kTop.m_uiOffset;
    for (uint64_t i = 0; i < uiTexels; ++i)
    {
        // RGB texels get an opaque alpha: texel 1 copies source bytes 3 to 5 to output bytes 4 to
        // 6 and sets byte 7 to 0xFF.
        for (uint64_t c = 0; c < 4; ++c)
            vucRGBA[i * 4 + c] = c < uiSource ? pucSource[i * uiSource + c] : 0xFF;
    }
    return true;
}

void NiPixelData::Stream(NiArchive& kArchive)
{
    NiObject::Stream(kArchive);
    kArchive.U32(m_uiPixelFormat);
    for (uint32_t& uiMask : m_auiMasks)
        kArchive.U32(uiMask);
    kArchive.U32(m_uiBitsPerPixel);
    kArchive.Bytes(m_aucFastCompare, sizeof(m_aucFastCompare));
    kArchive.U32(m_uiTiling);
    kArchive.Ref(m_spPalette);
    // The count and the entries are separate calls because the file has the bytes per pixel
    // between them. An entry is three 32-bit fields, 12 bytes.
    const uint32_t uiMipmaps = kArchive.Count(static_cast<uint32_t>(m_vMipmaps.size()), 12);
    kArchive.U32(m_uiBytesPerPixel);
    kArchive.Array(m_vMipmaps, uiMipmaps, 12,
                   [&](CMipmap& k)
                   {
                       kArchive.U32(k.m_uiWidth);
                       kArchive.U32(k.m_uiHeight);
                       kArchive.U32(k.m_uiOffset);
                   });
    // One array holds the pixels of all levels; each mipmap's m_uiOffset is its start in here.
    kArchive.PodArray(m_vucPixels, kArchive.Count(static_cast<uint32_t>(m_vucPixels.size()), 1));
}

// Geometry -----------------------------------------------------------------

bool NiGeometryData::SetData(std::vector<NiPoint3> vkVertices, std::vector<NiPoint3> vkNormals,
                             std::vector<NiColorA> vkColors, std::vector<std::vector<NiPoint2>> vvkUVSets)
{
    // Everything is checked before anything is moved, so a refusal leaves the old data whole.
    // Normals and colors are optional, but when present need one entry per vertex, as does each UV
    // set. The limits come from the file format: a 16-bit vertex count, and six bits for the
    // number of UV sets.
    const size_t uiCount = vkVertices.size();
    if (uiCount > 0xFFFF || (!vkNormals.empty() && vkNormals.size() != uiCount) ||
        (!vkColors.empty() && vkColors.size() != uiCount) || vvkUVSets.size() > 63)
        return false;
    for (const auto& vkSet : vvkUVSets)
    {
        if (vkSet.size() != uiCount)
            return false;
    }
    m_vkVertices = std::move(vkVertices);
    m_vkNormals = std::move(vkNormals);
    m_vkColors = std::move(vkColors);
    m_vvkUVSets = std::move(vvkUVSets);
    // Tangents belong to the old vertices. With the list empty, Stream also records that there are
    // none.
    m_vkTangents.clear();
    m_vkBitangents.clear();
    m_usActiveVertices = static_cast<uint16_t>(uiCount);
    ComputeBound();
    // Marks normals and colors even when they were just emptied, since their absence is a change
    // too.
    MarkAsChanged(VERTEX_MASK | NORMAL_MASK | COLOR_MASK | TEXTURE_MASK);
    return true;
}

void NiGeometryData::Stream(NiArchive& kArchive)
{
    NiObject::Stream(kArchive);
    kArchive.I32(m_iGroupID);
    // The count is streamed once, ahead of the presence flags, and sizes every per-vertex array
    // below.
    uint16_t usVertices = static_cast<uint16_t>(m_vkVertices.size());
    kArchive.U16(usVertices);
    kArchive.U8(m_ucKeepFlags);
    kArchive.U8(m_ucCompressFlags);
    bool bHasVertices = !m_vkVertices.empty();
    kArchive.Bool(bHasVertices);
    if (bHasVertices)
        kArchive.PodArray(m_vkVertices, usVertices);
    else if (kArchive.IsLoading())
        m_vkVertices.clear();
    uint8_t ucUVSets = static_cast<uint8_t>(m_vvkUVSets.size());
    kArchive.U8(ucUVSets);
    // Bit value 16 announces tangents and bitangents together. They sit inside the normals'
    // section, so geometry without normals streams neither.
    uint8_t ucExtraVectors = m_vkTangents.empty() ? 0 : 16;
    kArchive.U8(ucExtraVectors);
    bool bHasNormals = !m_vkNormals.empty();
    kArchive.Bool(bHasNormals);
    if (bHasNormals)
    {
        kArchive.PodArray(m_vkNormals, usVertices);
        if (ucExtraVectors & 16)
        {
            kArchive.PodArray(m_vkTangents, usVertices);
            kArchive.PodArray(m_vkBitangents, usVertices);
        }
    }
    // The bound is streamed through copies and then put back; saving puts back the values it
    // started with.
    NiPoint3 kCenter = m_kBound.GetCenter();
    float fRadius = m_kBound.GetRadius();
    kArchive.Point3(kCenter);
    kArchive.F32(fRadius);
    m_kBound.SetCenterAndRadius(kCenter, fRadius);
    bool bHasColors = !m_vkColors.empty();
    kArchive.Bool(bHasColors);
    if (bHasColors)
        kArchive.PodArray(m_vkColors, usVertices);
    // The low six bits are the number of sets, so a stored 65 means one set.
    const unsigned int uiSets = ucUVSets & 63u;
    if (kArchive.IsLoading())
        m_vvkUVSets.assign(uiSets, {});
    for (auto& vkSet : m_vvkUVSets)
        kArchive.PodArray(vkSet, usVertices);
    kArchive.U16(m_usConsistency);
    if (kArchive.IsLoading())
    {
        // Without this check m_usActiveVertices would count vertices that don't exist.
        if (!bHasVertices && usVertices != 0 && !kArchive.Failed())
            kArchive.Fail("geometry data without vertices counts " + std::to_string(usVertices));
        m_usActiveVertices = usVertices;
    }
}

void NiTriBasedGeomData::Stream(NiArchive& kArchive)
{
    NiGeometryData::Stream(kArchive);
    kArchive.U16(m_usTriangles);
}

namespace
{
// Triangles are streamed as one block and scanned as a flat run of indices, and padding would
// break both.
static_assert(sizeof(NiTriShapeData::Triangle) == 6, "triangles are three packed indices");

// The largest of the indices, with eight independent maxima so that the
// loop is not one long dependency chain (models hold tens of thousands).
uint16_t LargestIndex(const uint16_t* pusIndices, size_t uiCount)
{
    uint16_t ausLargest[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    size_t i = 0;
    // Covers whole blocks of eight; the last loop takes the rest. Of 20 indices, 0 to 15 go here
    // and 16 to 19 there. With a count of 0 neither loop reads the pointer, which may then be
    // null, and the result is 0.
    for (; i + 8 <= uiCount; i += 8)
    {
        for (unsigned int k = 0; k < 8; ++k)
            ausLargest[k] = pusIndices[i + k] > ausLargest[k] ? pusIndices[i + k] : ausLargest[k];
    }
    uint16_t usLargest = 0;
    for (uint16_t us : ausLargest)
        usLargest = us > usLargest ? us : usLargest;
    for (; i < uiCount; ++i)
        usLargest = pusIndices[i] > usLargest ? pusIndices[i] : usLargest;
    return usLargest;
}
} // namespace

bool NiTriShapeData::SetTriangles(std::vector<Triangle> vTriangles)
{
    // The count is stored in 16 bits. Call this after SetData: the indices are checked against the
    // vertices present now, and a refusal keeps the old triangles.
    if (vTriangles.size() > 0xFFFF)
        return false;
    for (const Triangle& kTriangle : vTriangles)
    {
        for (uint16_t usVertex : kTriangle)
        {
            if (usVertex >= GetVertexCount())
                return false;
        }
    }
    m_vTriangles = std::move(vTriangles);
    m_usTriangles = static_cast<uint16_t>(m_vTriangles.size());
    return true;
}

void NiTriShapeData::Stream(NiArchive& kArchive)
{
    NiTriBasedGeomData::Stream(kArchive);
    // Needs 32 bits: 65535 triangles have 196605 points.
    uint32_t uiPoints = 3u * m_usTriangles;
    kArchive.U32(uiPoints);
    bool bHasTriangles = !m_vTriangles.empty();
    kArchive.Bool(bHasTriangles);
    if (bHasTriangles)
    {
        kArchive.PodArray(m_vTriangles, m_usTriangles);
    }
    std::vector<std::vector<uint16_t>>& vvGroups = m_vvusMatchGroups;
    // The groups are a 16-bit count, then for each group its own 16-bit count and that many 16-bit
    // values.
    const uint16_t usGroups = kArchive.Count16(static_cast<uint16_t>(vvGroups.size()), 2);
    if (kArchive.IsLoading())
        vvGroups.assign(usGroups, {});
    for (auto& vusGroup : vvGroups)
    {
        const uint16_t usCount = kArchive.Count16(static_cast<uint16_t>(vusGroup.size()), 2);
        kArchive.Array(vusGroup, usCount, 2, [&](uint16_t& us) { kArchive.U16(us); });
    }
    // What follows validates loaded data, so saving ends here.
    if (!kArchive.IsLoading() || kArchive.Failed())
        return;
    if (!bHasTriangles)
        m_vTriangles.clear();
    if (bHasTriangles && uiPoints != 3u * m_usTriangles)
        return kArchive.Fail("a triangle point count that is not three times the triangles");
    const uint16_t usLargest =
        LargestIndex(m_vTriangles.empty() ? nullptr : m_vTriangles.front().data(), 3 * m_vTriangles.size());
    // An empty list is passed over, because its largest index of 0 would otherwise be refused for
    // data with no vertices.
    if (!m_vTriangles.empty() && usLargest >= GetVertexCount())
        return kArchive.Fail("a triangle names vertex " + std::to_string(usLargest) + " of " +
                             std::to_string(GetVertexCount()));
}

void NiLinesData::Stream(NiArchive& kArchive)
{
    NiGeometryData::Stream(kArchive);
    // The file has no count for the flags: there is one per vertex, so the base class must have
    // read the vertices first.
    kArchive.Array(m_vucFlags, static_cast<uint32_t>(m_vkVertices.size()), 1,
                   [&](uint8_t& uc)
                   {
                       // The flag goes through a bool, so any nonzero byte is stored as 1.
                       bool b = uc != 0;
                       kArchive.Bool(b);
                       uc = b ? 1 : 0;
                   });
}

NiSkinInstance* NiGeometry::GetSkinInstance() const
{
    return m_spSkinInstance;
}

void NiGeometry::SetSkinInstance(NiSkinInstance* pkSkin)
{
    m_spSkinInstance = pkSkin;
}

void NiGeometry::UpdateWorldBound()
{
    // The data's bound is in model space and is carried into the world by m_kWorld, which must be
    // up to date. Without data the bound is reset, so no old one lingers.
    if (m_spModelData)
        m_kWorldBound.Update(m_spModelData->GetBound(), m_kWorld);
    else
        m_kWorldBound = NiBound();
}

void NiGeometry::OnVisible(NiCullingProcess& kCuller)
{
    // The culling walk ends here: a node passes the culler on to its children, while geometry adds
    // itself to the visible set.
    kCuller.GetVisibleSet().Add(this);
}

void NiGeometry::Stream(NiArchive& kArchive)
{
    NiAVObject::Stream(kArchive);
    kArchive.Ref(m_spModelData);
    kArchive.Ref(m_spSkinInstance);
    // The extra value follows a shader name and is absent without one, in which case loading
    // leaves m_iShaderExtra as it was.
    bool bHasShader = !m_strShaderName.empty();
    kArchive.Bool(bHasShader);
    if (bHasShader)
    {
        kArchive.String(m_strShaderName);
        kArchive.I32(m_iShaderExtra);
    }
    else if (kArchive.IsLoading())
    {
        m_strShaderName.clear();
    }
}

unsigned int NiTriBasedGeom::GetTriangleCount() const
{
    // Data of another kind counts as no triangles. NiLines is one case: it derives from
    // NiTriBasedGeom, but NiLinesData isn't triangle data.
    const NiTriBasedGeomData* pkData = NiDynamicCast<NiTriBasedGeomData>(m_spModelData.Get());
    return pkData ? pkData->GetTriangleCount() : 0;
}

NiTriShapeData* NiTriShape::GetTriShapeData() const
{
    return NiDynamicCast<NiTriShapeData>(m_spModelData.Get());
}

NiLinesData* NiLines::GetLinesData() const
{
    return NiDynamicCast<NiLinesData>(m_spModelData.Get());
}

namespace
{
void StreamSkinTransform(NiArchive& kArchive, NiTransform& k)
{
    kArchive.Matrix3(k.m_Rotate);
    kArchive.Point3(k.m_Translate);
    kArchive.F32(k.m_fScale);
}
} // namespace

void NiSkinData::Stream(NiArchive& kArchive)
{
    NiObject::Stream(kArchive);
    StreamSkinTransform(kArchive, m_kRootParentToSkin);
    // The bone count comes before the weights flag in the file, while the bones themselves follow
    // the flag.
    const uint32_t uiBones = kArchive.Count(GetBoneCount(), 54);
    uint8_t ucHasWeights = 1;
    kArchive.U8(ucHasWeights);
    if (kArchive.IsLoading())
        m_vBones.assign(uiBones, {});
    for (CBoneData& kBone : m_vBones)
    {
        if (kArchive.Failed())
            return;
        StreamSkinTransform(kArchive, kBone.m_kSkinToBone);
        NiPoint3 kCenter = kBone.m_kBound.GetCenter();
        float fRadius = kBone.m_kBound.GetRadius();
        kArchive.Point3(kCenter);
        kArchive.F32(fRadius);
        kBone.m_kBound.SetCenterAndRadius(kCenter, fRadius);
        const uint16_t usVertices =
            kArchive.Count16(static_cast<uint16_t>(kBone.m_vVertData.size()), ucHasWeights ? 6 : 0);
        // Saving always writes the flag as 1. When a file has 0, the bone's count is still read
        // but no pairs follow it, and the bone keeps an empty list.
        if (ucHasWeights)
        {
            kArchive.Array(kBone.m_vVertData, usVertices, 6,
                           [&](CBoneVertData& k)
                           {
                               kArchive.U16(k.m_usVert);
                               kArchive.F32(k.m_fWeight);
                           });
        }
    }
}

void NiSkinPartition::Stream(NiArchive& kArchive)
{
    NiObject::Stream(kArchive);
    const uint32_t uiPartitions = kArchive.Count(static_cast<uint32_t>(m_vPartitions.size()), 10);
    if (kArchive.IsLoading())
        m_vPartitions.assign(uiPartitions, {});
    auto u16 = [&](uint16_t& us) { kArchive.U16(us); };
    for (CPartition& k : m_vPartitions)
    {
        if (kArchive.Failed())
            return;
        // Local copies of the container sizes for saving; loading replaces them, and they then
        // size the arrays below.
        uint16_t usTriangles = static_cast<uint16_t>(k.m_vTriangles.size());
        uint16_t usBones = static_cast<uint16_t>(k.m_vusBones.size());
        uint16_t usStrips = static_cast<uint16_t>(k.m_vusStripLengths.size());
        kArchive.U16(k.m_usVertices);
        kArchive.U16(usTriangles);
        kArchive.U16(usBones);
        kArchive.U16(usStrips);
        kArchive.U16(k.m_usBonesPerVertex);
        kArchive.Array(k.m_vusBones, usBones, 2, u16);
        // Both factors must have been streamed by now: 100 vertices with 4 bones each have 400
        // weights and 400 palette entries. Widening first keeps the largest product, 65535
        // squared, within 32 bits.
        const uint32_t uiWeights = static_cast<uint32_t>(k.m_usVertices) * k.m_usBonesPerVertex;
        bool bHasVertexMap = !k.m_vusVertexMap.empty();
        kArchive.Bool(bHasVertexMap);
        if (bHasVertexMap)
            kArchive.Array(k.m_vusVertexMap, k.m_usVertices, 2, u16);
        bool bHasWeights = !k.m_vfWeights.empty();
        kArchive.Bool(bHasWeights);
        if (bHasWeights)
            kArchive.Array(k.m_vfWeights, uiWeights, 4, [&](float& f) { kArchive.F32(f); });
        kArchive.Array(k.m_vusStripLengths, usStrips, 2, u16);
        bool bHasFaces = !k.m_vTriangles.empty() || !k.m_vusStrips.empty();
        kArchive.Bool(bHasFaces);
        // Faces are stored either as strips or as separate triangles, and the strip count tells
        // which.
        if (bHasFaces && usStrips != 0)
        {
            // The number of strip indices isn't in the file but is the sum of the lengths read
            // above: strips of 5 and 7 have 12 indices.
            uint64_t uiPoints = 0;
            for (uint16_t usLength : k.m_vusStripLengths)
                uiPoints += usLength;
            kArchive.Array(k.m_vusStrips, static_cast<uint32_t>(std::min<uint64_t>(uiPoints, 0xFFFFFFFFu)), 2, u16);
        }
        else if (bHasFaces)
        {
            kArchive.Array(k.m_vTriangles, usTriangles, 6,
                           [&](NiTriShapeData::Triangle& kTriangle)
                           {
                               for (uint16_t& us : kTriangle)
                                   kArchive.U16(us);
                           });
        }
        bool bHasBoneIndices = !k.m_vucBonePalette.empty();
        kArchive.Bool(bHasBoneIndices);
        if (bHasBoneIndices)
            kArchive.Array(k.m_vucBonePalette, uiWeights, 1, [&](uint8_t& uc) { kArchive.U8(uc); });
    }
}

void NiSkinInstance::SetBone(unsigned int uiIndex, NiNode* pkBone)
{
    // An index outside the existing bone array is ignored; this call never grows it.
    if (uiIndex < m_vpkBones.size())
        m_vpkBones[uiIndex] = pkBone;
}

// Blends each vertex from the places its bones put it, giving world-space positions. The world
// transforms of the bones must be current. After a false return the outputs may be partly filled
// and must not be used.
bool NiSkinInstance::Deform(const NiGeometryData& kData, std::vector<NiPoint3>& kPositions,
                            std::vector<NiPoint3>* pkNormals) const
{
    // Bones and their data are paired by index, so the two counts must agree.
    if (!m_spSkinData || m_spSkinData->GetBoneCount() != m_vpkBones.size())
        return false;
    const std::vector<NiPoint3>& kVertices = kData.GetVertices();
    const std::vector<NiPoint3>& kNormals = kData.GetNormals();
    // Normals are optional: unless the data has one per vertex, pkNormals is left untouched and
    // the positions are still made.
    const bool bNormals = pkNormals != nullptr && kNormals.size() == kVertices.size();
    kPositions.assign(kVertices.size(), NiPoint3::ZERO);
    // The sums serve to find vertices that no bone moves; the weights themselves are used as
    // given.
    std::vector<float> kWeightSums(kVertices.size(), 0.0f);
    if (bNormals)
        pkNormals->assign(kVertices.size(), NiPoint3::ZERO);
    const std::vector<NiSkinData::CBoneData>& kBones = m_spSkinData->GetBoneData();
    for (size_t uiBone = 0; uiBone < kBones.size(); ++uiBone)
    {
        if (m_vpkBones[uiBone] == nullptr)
            return false;
        // Takes a vertex from the skin's space to the bone's and on to the world. Made once per
        // bone, outside the loop over its vertices.
        const NiTransform kSkinToWorld = m_vpkBones[uiBone]->GetWorldTransform() * kBones[uiBone].m_kSkinToBone;
        for (const NiSkinData::CBoneVertData& kWeight : kBones[uiBone].m_vVertData)
        {
            if (kWeight.m_usVert >= kVertices.size())
                return false;
            // A vertex put at x = 10 with weight 0.75 and at x = 14 with weight 0.25 ends at 7.5 +
            // 3.5 = 11.
            kPositions[kWeight.m_usVert] += (kSkinToWorld * kVertices[kWeight.m_usVert]) * kWeight.m_fWeight;
            kWeightSums[kWeight.m_usVert] += kWeight.m_fWeight;
            // Normals are directions, so just the rotation applies. Blending can shorten them,
            // which is why the last loop brings them back to unit length.
            if (bNormals)
                (*pkNormals)[kWeight.m_usVert] +=
                    (kSkinToWorld.m_Rotate * kNormals[kWeight.m_usVert]) * kWeight.m_fWeight;
        }
    }
    for (size_t i = 0; i < kVertices.size(); ++i)
    {
        // A vertex without weights would otherwise stay at the zero it was set to above; it keeps
        // its original position and normal.
        if (kWeightSums[i] == 0.0f)
        {
            kPositions[i] = kVertices[i];
            if (bNormals)
                (*pkNormals)[i] = kNormals[i];
        }
        else if (bNormals)
            (*pkNormals)[i].Unitize();
    }
    return true;
}

void NiSkinInstance::Stream(NiArchive& kArchive)
{
    NiObject::Stream(kArchive);
    kArchive.Ref(m_spSkinData);
    kArchive.Ref(m_spSkinPartition);
    // The nodes are streamed as plain pointers. Counted ones could form a cycle, since a node can
    // hold the geometry that holds this skin.
    kArchive.Ptr(m_pkRootParent);
    kArchive.PtrArray(m_vpkBones);
}

// Lights -------------------------------------------------------------------

// Every node that lists an effect holds it, so a dying effect is in no
// node's list; its own list is empty, or holds the empty slots of a refused file.
NiDynamicEffect::~NiDynamicEffect() = default;

void NiDynamicEffect::AttachAffectedNode(NiNode* pkNode)
{
    if (!pkNode || std::find(m_vpkAffectedNodes.begin(), m_vpkAffectedNodes.end(), pkNode) != m_vpkAffectedNodes.end())
        return;
    // Added before the node is told, so that AttachEffect's call back here finds the node listed
    // and stops.
    m_vpkAffectedNodes.push_back(pkNode);
    pkNode->AttachEffect(this);
}

void NiDynamicEffect::DetachAffectedNode(NiNode* pkNode)
{
    auto it = std::find(m_vpkAffectedNodes.begin(), m_vpkAffectedNodes.end(), pkNode);
    if (it == m_vpkAffectedNodes.end())
        return;
    m_vpkAffectedNodes.erase(it);
    // This must stay the last step: the node may drop the last count on this effect, which is then
    // deleted during the call.
    if (pkNode)
        pkNode->DetachEffect(this);
}

void NiDynamicEffect::DetachAllAffectedNodes()
{
    if (m_vpkAffectedNodes.empty())
        return;
    // The nodes may hold the last counts on this effect.
    NiDynamicEffectPtr spKeep = this;
    // Each call erases one entry before it does anything else, empty slots included, so the loop
    // comes to an end.
    while (!m_vpkAffectedNodes.empty())
        DetachAffectedNode(m_vpkAffectedNodes.back());
}

void NiDynamicEffect::ForgetAffectedNode(NiNode* pkNode)
{
    // Works on this side alone, with no call to the node, which is being destroyed. Duplicates go
    // too, and an unknown node changes nothing.
    m_vpkAffectedNodes.erase(std::remove(m_vpkAffectedNodes.begin(), m_vpkAffectedNodes.end(), pkNode),
                             m_vpkAffectedNodes.end());
}

void NiDynamicEffect::Stream(NiArchive& kArchive)
{
    NiAVObject::Stream(kArchive);
    kArchive.Bool(m_bSwitch);
    kArchive.PtrArray(m_vpkAffectedNodes);
}

void NiDynamicEffect::PostLink()
{
    // Works whether the nodes' PostLink ran before this or runs later: in both cases a node that
    // holds this effect has it in its list at this moment.
    NiAVObject::PostLink();
    // The nodes' effect lists decide, since they hold the effect: a node that
    // does not list this effect is dropped (attaching to it would let it hold
    // an effect nothing else held), and each node that lists it adds itself.
    m_vpkAffectedNodes.erase(std::remove_if(m_vpkAffectedNodes.begin(), m_vpkAffectedNodes.end(),
                                            [this](NiNode* pkNode)
                                            {
                                                if (!pkNode)
                                                    return true;
                                                const auto& vspEffects = pkNode->GetEffectList();
                                                return std::find(vspEffects.begin(), vspEffects.end(), this) ==
                                                       vspEffects.end();
                                            }),
                             m_vpkAffectedNodes.end());
}

void NiLight::Stream(NiArchive& kArchive)
{
    NiDynamicEffect::Stream(kArchive);
    kArchive.F32(m_fDimmer);
    kArchive.Color3(m_kAmbient);
    kArchive.Color3(m_kDiffuse);
    kArchive.Color3(m_kSpecular);
}

// Cameras ------------------------------------------------------------------

float NiCamera::ms_fMinNearPlaneDist = 0.1f;
float NiCamera::ms_fMaxFarNearRatio = 10000.0f;

NiCamera::NiCamera() = default;

void NiCamera::SetViewFrustum(const NiFrustum& kFrustum)
{
    m_kViewFrustum = kFrustum;
    // Keeps the near plane from coming too close for the far distance. With the initial limits, a
    // far plane at 5000 needs a near plane of at least 0.5; at 500 the ratio gives 0.05 and the
    // fixed minimum of 0.1 wins. The far plane is never changed.
    const float fMinNear = std::max(m_kViewFrustum.m_fFar / ms_fMaxFarNearRatio, ms_fMinNearPlaneDist);
    if (m_kViewFrustum.m_fNear < fMinNear)
        m_kViewFrustum.m_fNear = fMinNear;
}

void NiCamera::GetWorldFrustumPlanes(NiPlane akPlanes[6]) const
{
    const NiPoint3 kLoc = m_kWorld.m_Translate;
    const NiPoint3 kDir = GetWorldDirection();
    const NiPoint3 kUp = GetWorldUpVector();
    const NiPoint3 kRight = GetWorldRightVector();
    const NiFrustum& f = m_kViewFrustum;
    // The order is near, far, left, right, top, bottom, and the near and far normals point at the
    // space between them.
    akPlanes[0] = NiPlane(kDir, kLoc + kDir * f.m_fNear);
    akPlanes[1] = NiPlane(-kDir, kLoc + kDir * f.m_fFar);
    // Orthographic sides run parallel to the view direction, so their edges are plain distances
    // from the camera's axis.
    if (f.m_bOrtho)
    {
        akPlanes[2] = NiPlane(kRight, kLoc + kRight * f.m_fLeft);
        akPlanes[3] = NiPlane(-kRight, kLoc + kRight * f.m_fRight);
        akPlanes[4] = NiPlane(-kUp, kLoc + kUp * f.m_fTop);
        akPlanes[5] = NiPlane(kUp, kLoc + kUp * f.m_fBottom);
        return;
    }
    // Each side plane holds the eye and one edge of the frustum at unit
    // distance; its normal is turned to face the view direction.
    auto sidePlane = [&](const NiPoint3& kA, const NiPoint3& kB)
    {
        // The cross product's sign depends on the side. For a left edge of -1 the turned normal
        // lies halfway between the view and right directions, pointing into the frustum.
        NiPoint3 kNormal = kA.Cross(kB).UnitVector();
        if (kNormal.Dot(kDir) < 0.0f)
            kNormal = -kNormal;
        return NiPlane(kNormal, kLoc);
    };
    akPlanes[2] = sidePlane(kUp, kDir + kRight * f.m_fLeft);
    akPlanes[3] = sidePlane(kUp, kDir + kRight * f.m_fRight);
    akPlanes[4] = sidePlane(kRight, kDir + kUp * f.m_fTop);
    akPlanes[5] = sidePlane(kRight, kDir + kUp * f.m_fBottom);
}

bool NiCamera::WindowPointToRay(long lX, long lY, NiPoint3& kOrigin, NiPoint3& kDir, unsigned int uiWidth,
                                unsigned int uiHeight) const
{
    const float fPortWidth = m_kPort.m_right - m_kPort.m_left;
    const float fPortHeight = m_kPort.m_top - m_kPort.m_bottom;
    // Each of these is a divisor below. On false the ray is left untouched.
    if (uiWidth == 0 || uiHeight == 0 || fPortWidth == 0.0f || fPortHeight == 0.0f)
        return false;
    // Window pixels to [0, 1] with y up, then to the viewport's own [0, 1].
    const float fU = (static_cast<float>(lX) / static_cast<float>(uiWidth) - m_kPort.m_left) / fPortWidth;
    const float fV = (1.0f - static_cast<float>(lY) / static_cast<float>(uiHeight) - m_kPort.m_bottom) / fPortHeight;
    const NiFrustum& f = m_kViewFrustum;
    // Maps the viewport position onto the frustum's edges. In an 800 by 600 window with a full
    // viewport, pixel (200, 150) gives 0.25 and 0.75; with edges at -1 and 1 that is x = -0.5, y =
    // 0.5. Points outside the viewport aren't refused and give rays outside the frustum.
    const float fX = f.m_fLeft + fU * (f.m_fRight - f.m_fLeft);
    const float fY = f.m_fBottom + fV * (f.m_fTop - f.m_fBottom);
    const NiPoint3 kLoc = m_kWorld.m_Translate;
    const NiPoint3 kView = GetWorldDirection();
    const NiPoint3 kOffset = GetWorldRightVector() * fX + GetWorldUpVector() * fY;
    // Orthographic rays share a direction and differ in origin; perspective rays all start at the
    // eye.
    if (f.m_bOrtho)
    {
        kOrigin = kLoc + kOffset;
        kDir = kView;
        return true;
    }
    kOrigin = kLoc;
    // The edges are measured at unit distance, so one view vector plus the offset reaches the
    // point on that plane.
    kDir = (kView + kOffset).UnitVector();
    return true;
}

bool NiCamera::WorldPointToWindow(const NiPoint3& kPoint, float& fX, float& fY, unsigned int uiWidth,
                                  unsigned int uiHeight) const
{
    const float fPortWidth = m_kPort.m_right - m_kPort.m_left;
    const float fPortHeight = m_kPort.m_top - m_kPort.m_bottom;
    const NiFrustum& f = m_kViewFrustum;
    // A frustum without width or height would divide by zero below.
    if (uiWidth == 0 || uiHeight == 0 || f.m_fRight == f.m_fLeft || f.m_fTop == f.m_fBottom)
        return false;
    const NiPoint3 kOffset = kPoint - m_kWorld.m_Translate;
    const float fDepth = kOffset.Dot(GetWorldDirection());
    float fRight = kOffset.Dot(GetWorldRightVector());
    float fUp = kOffset.Dot(GetWorldUpVector());
    if (!f.m_bOrtho)
    {
        // A point level with the eye or behind it has no place in a perspective view; fX and fY
        // are left as they were.
        if (fDepth <= 0.0f)
            return false;
        // Scales the point to unit distance, where the frustum's edges are measured: 5 to the
        // right at depth 10 becomes 0.5.
        fRight /= fDepth;
        fUp /= fDepth;
    }
    // The reverse of WindowPointToRay. With edges at -1 and 1, 0.5 gives 0.75, which is x = 600 in
    // an 800-pixel window with a full viewport. Nothing is clamped, so a point outside the view
    // still answers true and callers must check the range themselves.
    const float fU = (fRight - f.m_fLeft) / (f.m_fRight - f.m_fLeft);
    const float fV = (fUp - f.m_fBottom) / (f.m_fTop - f.m_fBottom);
    fX = (m_kPort.m_left + fU * fPortWidth) * static_cast<float>(uiWidth);
    // Window rows count downward while the viewport's y goes up, hence the subtraction from 1.
    fY = (1.0f - (m_kPort.m_bottom + fV * fPortHeight)) * static_cast<float>(uiHeight);
    return true;
}

void NiCamera::Stream(NiArchive& kArchive)
{
    NiAVObject::Stream(kArchive);
    // Holds the flags' place in the file: a loaded value is dropped and 0 is saved.
    uint16_t usCameraFlags = 0;
    kArchive.U16(usCameraFlags);
    kArchive.F32(m_kViewFrustum.m_fLeft);
    kArchive.F32(m_kViewFrustum.m_fRight);
    kArchive.F32(m_kViewFrustum.m_fTop);
    kArchive.F32(m_kViewFrustum.m_fBottom);
    kArchive.F32(m_kViewFrustum.m_fNear);
    kArchive.F32(m_kViewFrustum.m_fFar);
    kArchive.Bool(m_kViewFrustum.m_bOrtho);
    kArchive.F32(m_kPort.m_left);
    kArchive.F32(m_kPort.m_right);
    kArchive.F32(m_kPort.m_top);
    kArchive.F32(m_kPort.m_bottom);
    kArchive.F32(m_fLODAdjust);
    kArchive.Ptr(m_pkScene);
    // Deprecated lists of screen polygons and screen textures, kept as read;
    // no block of either type is read, so their entries must be empty.
    kArchive.RefArray(m_vspScreenPolygons);
    kArchive.RefArray(m_vspScreenTextures);
}
