#include "ModelBuilder.h"

#include "Platform/Gamebryo/NiCamera.h"
#include "Platform/Gamebryo/NiExtraData.h"
#include "Platform/Gamebryo/NiGeometry.h"
#include "Platform/Gamebryo/NiProperty.h"
#include "Platform/Gamebryo/NiStream.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace ModelGen
{
namespace
{
// The characters are shaped below with their front towards +y and written
// turned half round, facing -y: the way the game turns a character at rest
// (the direction (0, -1)) and the way the hero previews look at one.
NiPoint3 Facing(const NiPoint3& k)
{
    return {-k.x, -k.y, k.z};
}

NiTriShapePtr MakeBoxShape(const std::string& strName, const NiPoint3& kHalf, const NiPoint3& kCenter)
{
    // Six faces of four vertices each, so that every face has its own normal.
    static const float s_afCornerU[4] = {-1.0f, 1.0f, 1.0f, -1.0f};
    static const float s_afCornerV[4] = {-1.0f, -1.0f, 1.0f, 1.0f};
    const float afHalf[3] = {kHalf.x, kHalf.y, kHalf.z};
    const float afCenter[3] = {kCenter.x, kCenter.y, kCenter.z};
    std::vector<NiPoint3> vkVertices, vkNormals;
    std::vector<NiPoint2> vkUVs;
    std::vector<NiTriShapeData::Triangle> vTriangles;
    for (unsigned int uiAxis = 0; uiAxis < 3; ++uiAxis)
    {
        for (float fSign : {-1.0f, 1.0f})
        {
            const unsigned int uiU = (uiAxis + 1) % 3;
            const unsigned int uiV = (uiAxis + 2) % 3;
            const uint16_t usBase = static_cast<uint16_t>(vkVertices.size());
            for (unsigned int c = 0; c < 4; ++c)
            {
                float afPoint[3];
                afPoint[uiAxis] = fSign;
                afPoint[uiU] = s_afCornerU[c];
                afPoint[uiV] = s_afCornerV[c];
                vkVertices.push_back({afCenter[0] + afPoint[0] * afHalf[0], afCenter[1] + afPoint[1] * afHalf[1],
                                      afCenter[2] + afPoint[2] * afHalf[2]});
                float afNormal[3] = {0.0f, 0.0f, 0.0f};
                afNormal[uiAxis] = fSign;
                vkNormals.push_back({afNormal[0], afNormal[1], afNormal[2]});
                vkUVs.push_back({(s_afCornerU[c] + 1.0f) * 0.5f, (s_afCornerV[c] + 1.0f) * 0.5f});
            }
            vTriangles.push_back({usBase, static_cast<uint16_t>(usBase + 1), static_cast<uint16_t>(usBase + 2)});
            vTriangles.push_back({usBase, static_cast<uint16_t>(usBase + 2), static_cast<uint16_t>(usBase + 3)});
        }
    }
    NiTriShapeDataPtr spData = new NiTriShapeData;
    spData->SetData(std::move(vkVertices), std::move(vkNormals), {}, {std::move(vkUVs)});
    spData->SetTriangles(std::move(vTriangles));
    NiTriShapePtr spShape = new NiTriShape(spData);
    spShape->SetName(strName);
    return spShape;
}

void AddMaterial(NiAVObject* pkObject, const std::string& strTexture)
{
    NiMaterialPropertyPtr spMaterial = new NiMaterialProperty;
    spMaterial->m_kDiffuse = NiColor(0.8f, 0.8f, 0.8f);
    pkObject->AttachProperty(spMaterial);
    if (strTexture.empty())
        return;
    NiTexturingPropertyPtr spTexturing = new NiTexturingProperty;
    spTexturing->SetBaseMap(new NiTexturingProperty::Map(NiSourceTexture::Create(strTexture), 0));
    pkObject->AttachProperty(spTexturing);
}

// Binds the body to the bones in the pose they stand in (placed by an
// update): the skin data with the bones' weights, the one partition, and the
// instance over the skeleton.
void BindSkin(NiTriShape* pkBody, NiNode* pkRoot, std::vector<NiNode*> vpkBones,
              std::vector<NiSkinData::CBoneData> vBones, NiSkinPartition::CPartition kPartition)
{
    for (size_t b = 0; b < vBones.size(); ++b)
    {
        vpkBones[b]->GetWorldTransform().Invert(vBones[b].m_kSkinToBone);
        vBones[b].m_kBound = NiBound(NiPoint3::ZERO, 1.0f);
    }
    NiSkinDataPtr spSkinData = new NiSkinData;
    spSkinData->GetBoneData() = std::move(vBones);
    NiSkinPartitionPtr spPartition = new NiSkinPartition;
    spPartition->GetPartitions().push_back(std::move(kPartition));
    NiSkinInstancePtr spSkin = new NiSkinInstance;
    spSkin->SetSkinData(spSkinData);
    spSkin->SetSkinPartition(spPartition);
    spSkin->SetRootParent(pkRoot);
    spSkin->SetBones(std::move(vpkBones));
    pkBody->SetSkinInstance(spSkin);
}

// The hand names the weapon model that the object loader attaches below it.
void HoldWeapon(NiNode* pkHand, const std::string& strWeaponFile)
{
    if (!strWeaponFile.empty())
        pkHand->AddExtraData("UserPropBuffer", new NiStringExtraData("<Fx_Weapon><Include_Nif>" + strWeaponFile +
                                                                     "</Include_Nif></Fx_Weapon>"));
}

NiNodePtr MakeNode(const std::string& strName, const NiPoint3& kTranslate)
{
    NiNodePtr spNode = new NiNode;
    spNode->SetName(strName);
    spNode->SetTranslate(kTranslate);
    return spNode;
}

NiTransformInterpolatorPtr MakeInterpolator(std::vector<std::pair<float, NiPoint3>> vPos,
                                            std::vector<std::pair<float, NiQuaternion>> vRot)
{
    NiTransformDataPtr spData = new NiTransformData;
    spData->SetPosKeys(std::move(vPos));
    spData->SetRotKeys(std::move(vRot));
    return new NiTransformInterpolator(spData);
}
} // namespace

NiNodePtr MakeBox(const std::string& strName, float fHalfSize, const std::string& strTexture)
{
    NiNodePtr spRoot = MakeNode(strName, NiPoint3::ZERO);
    NiTriShapePtr spShape = MakeBoxShape(strName + "Mesh", {fHalfSize, fHalfSize, fHalfSize}, NiPoint3::ZERO);
    AddMaterial(spShape, strTexture);
    spRoot->AttachChild(spShape);
    return spRoot;
}

namespace
{
// A surface of latitude rings around the z axis, u going once around; each
// ring is (radius, height, v, the normal's outward part, its upward part).
NiTriShapePtr MakeLatheShape(const std::string& strName, const std::vector<std::array<float, 5>>& vkRings)
{
    constexpr unsigned int SEGMENTS = 16;
    std::vector<NiPoint3> vkVertices, vkNormals;
    std::vector<NiPoint2> vkUVs;
    std::vector<NiTriShapeData::Triangle> vTriangles;
    for (size_t r = 0; r < vkRings.size(); ++r)
        for (unsigned int i = 0; i <= SEGMENTS; ++i)
        {
            const float fAngle = 6.2831853f * static_cast<float>(i) / static_cast<float>(SEGMENTS);
            const float fRadius = vkRings[r][0];
            vkVertices.push_back({fRadius * std::cos(fAngle), fRadius * std::sin(fAngle), vkRings[r][1]});
            vkNormals.push_back({vkRings[r][3] * std::cos(fAngle), vkRings[r][3] * std::sin(fAngle), vkRings[r][4]});
            vkUVs.push_back({static_cast<float>(i) / static_cast<float>(SEGMENTS), vkRings[r][2]});
            if (r == 0 || i == 0)
                continue;
            const uint16_t usBelow = static_cast<uint16_t>((r - 1) * (SEGMENTS + 1) + i - 1);
            const uint16_t usAbove = static_cast<uint16_t>(r * (SEGMENTS + 1) + i - 1);
            vTriangles.push_back({usBelow, static_cast<uint16_t>(usBelow + 1), static_cast<uint16_t>(usAbove + 1)});
            vTriangles.push_back({usBelow, static_cast<uint16_t>(usAbove + 1), usAbove});
        }
    NiTriShapeDataPtr spData = new NiTriShapeData;
    spData->SetData(std::move(vkVertices), std::move(vkNormals), {}, {std::move(vkUVs)});
    spData->SetTriangles(std::move(vTriangles));
    spData->ComputeBound();
    NiTriShapePtr spShape = new NiTriShape(spData);
    spShape->SetName(strName);
    return spShape;
}

// A ball centred at the height, its normals pointing out from its centre.
NiTriShapePtr MakeBallShape(const std::string& strName, float fRadius, float fHeight)
{
    constexpr unsigned int RINGS = 10;
    std::vector<std::array<float, 5>> vkRings;
    for (unsigned int r = 0; r <= RINGS; ++r)
    {
        const float fV = static_cast<float>(r) / static_cast<float>(RINGS);
        const float fPhi = 3.14159265f * (fV - 0.5f);
        vkRings.push_back(
            {fRadius * std::cos(fPhi), fHeight + fRadius * std::sin(fPhi), fV, std::cos(fPhi), std::sin(fPhi)});
    }
    return MakeLatheShape(strName, vkRings);
}
} // namespace

NiNodePtr MakeBomb(const std::string& strName, float fRadius)
{
    // An iron ball with its collar and fuse on top, the fuse's tip burning:
    // what a player reads as a bomb from the camera's height.
    NiNodePtr spRoot = MakeNode(strName, NiPoint3::ZERO);
    NiTriShapePtr spBall = MakeBallShape(strName + "Mesh", fRadius, 0.0f);
    AddMaterial(spBall, "box.tga");
    spRoot->AttachChild(spBall);
    const float fCollar = fRadius * 0.28f;
    NiTriShapePtr spCollar =
        MakeBoxShape(strName + "Collar", {fCollar, fCollar, fRadius * 0.12f}, {0.0f, 0.0f, fRadius * 0.98f});
    AddMaterial(spCollar, "box.tga");
    spRoot->AttachChild(spCollar);
    const float fFuse = fRadius * 0.08f;
    NiTriShapePtr spFuse =
        MakeBoxShape(strName + "Fuse", {fFuse, fFuse, fRadius * 0.25f}, {0.0f, 0.0f, fRadius * 1.3f});
    AddMaterial(spFuse, "Fuse.tga");
    spRoot->AttachChild(spFuse);
    NiTriShapePtr spSpark = MakeBallShape(strName + "Spark", fRadius * 0.3f, fRadius * 1.7f);
    AddMaterial(spSpark, "Spark.tga");
    spRoot->AttachChild(spSpark);
    return spRoot;
}

void SetShaderOnTree(NiAVObject* pkObject, const std::string& strShader)
{
    if (pkObject == nullptr)
        return;
    if (auto* pkGeometry = NiDynamicCast<NiGeometry>(pkObject))
        pkGeometry->SetShaderName(strShader);
    if (auto* pkNode = NiDynamicCast<NiNode>(pkObject))
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i)
            SetShaderOnTree(pkNode->GetAt(i), strShader);
}

NiNodePtr MakeRing(const std::string& strName, float fInner, float fOuter, const std::string& strTexture)
{
    // A flat band of quads just above the ground, facing up; a disc when the
    // inner radius is 0.
    constexpr unsigned int SEGMENTS = 32;
    constexpr float HEIGHT = 0.02f;
    std::vector<NiPoint3> vkVertices, vkNormals;
    std::vector<NiPoint2> vkUVs;
    std::vector<NiTriShapeData::Triangle> vTriangles;
    for (unsigned int i = 0; i <= SEGMENTS; ++i)
    {
        const float fAngle = 6.2831853f * static_cast<float>(i) / static_cast<float>(SEGMENTS);
        const float fU = static_cast<float>(i) / static_cast<float>(SEGMENTS);
        for (const float fRadius : {fInner, fOuter})
        {
            vkVertices.push_back({fRadius * std::cos(fAngle), fRadius * std::sin(fAngle), HEIGHT});
            vkNormals.push_back(NiPoint3::UNIT_Z);
            vkUVs.push_back({fU, fRadius == fInner ? 0.0f : 1.0f});
        }
        if (i == 0)
            continue;
        const uint16_t usBase = static_cast<uint16_t>(2 * (i - 1));
        vTriangles.push_back({usBase, static_cast<uint16_t>(usBase + 1), static_cast<uint16_t>(usBase + 3)});
        vTriangles.push_back({usBase, static_cast<uint16_t>(usBase + 3), static_cast<uint16_t>(usBase + 2)});
    }
    NiTriShapeDataPtr spData = new NiTriShapeData;
    spData->SetData(std::move(vkVertices), std::move(vkNormals), {}, {std::move(vkUVs)});
    spData->SetTriangles(std::move(vTriangles));
    spData->ComputeBound();
    NiTriShapePtr spShape = new NiTriShape(spData);
    spShape->SetName(strName + "Mesh");
    AddMaterial(spShape, strTexture);
    NiNodePtr spRoot = MakeNode(strName, NiPoint3::ZERO);
    spRoot->AttachChild(spShape);
    return spRoot;
}

bool ParseFxKind(const std::string& strName, EFxKind& eKind)
{
    static const std::pair<const char*, EFxKind> s_akKinds[] = {{"projectile", EFxKind::Projectile},
                                                                {"beam", EFxKind::Beam},
                                                                {"zone", EFxKind::Zone},
                                                                {"aura", EFxKind::Aura},
                                                                {"burst", EFxKind::Burst}};
    for (const auto& kKind : s_akKinds)
        if (strName == kKind.first)
        {
            eKind = kKind.second;
            return true;
        }
    return false;
}

namespace
{
// A surface of revolution around the z axis through the rings (radius,
// height, v), u going once around, its normals level.
NiTriShapePtr MakeRevolution(const std::string& strName, const std::vector<std::array<float, 3>>& vkRings)
{
    std::vector<std::array<float, 5>> vkLathe;
    for (const std::array<float, 3>& kRing : vkRings)
        vkLathe.push_back({kRing[0], kRing[1], kRing[2], 1.0f, 0.0f});
    return MakeLatheShape(strName, vkLathe);
}

NiTriShapePtr MakeFxShape(const std::string& strName, EFxKind eKind, float fSize, float fHeight)
{
    std::vector<std::array<float, 3>> vkRings;
    switch (eKind)
    {
    case EFxKind::Beam:
        return MakeBoxShape(strName, {fSize, fSize, fSize}, {0.0f, 0.0f, fHeight});
    case EFxKind::Zone:
        // Just above the ground, v from the centre (0) to the rim (1).
        vkRings = {{0.0f, fHeight + 0.03f, 0.0f}, {fSize, fHeight + 0.03f, 1.0f}};
        break;
    case EFxKind::Aura:
        // v from the foot (0) to the top (1) of the shell.
        vkRings = {{fSize, fHeight - 0.5f, 0.0f}, {fSize, fHeight + 0.5f, 1.0f}};
        break;
    case EFxKind::Projectile:
    case EFxKind::Burst:
        // A ball, v from the top (0) to the bottom (1).
        for (unsigned int j = 0; j <= 8; ++j)
        {
            const float fPolar = 3.14159265f * static_cast<float>(j) / 8.0f;
            vkRings.push_back({fSize * std::sin(fPolar), fHeight + fSize * std::cos(fPolar), j / 8.0f});
        }
        break;
    }
    return MakeRevolution(strName, vkRings);
}
} // namespace

NiNodePtr MakeFxModel(const std::string& strName, EFxKind eKind, float fSize, float fHeight,
                      const std::string& strTexture, const std::string& strExtraName, const std::string& strExtraText)
{
    NiNodePtr spRoot = MakeNode(strName, NiPoint3::ZERO);
    NiTriShapePtr spShape = MakeFxShape(strName + "Mesh", eKind, fSize, fHeight);
    AddMaterial(spShape, strTexture);
    NiAlphaPropertyPtr spAlpha = new NiAlphaProperty;
    spAlpha->SetAlphaBlending(true);
    spAlpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_SRCALPHA);
    spAlpha->SetDestBlendMode(eKind == EFxKind::Burst ? NiAlphaProperty::ALPHA_ONE
                                                      : NiAlphaProperty::ALPHA_INVSRCALPHA);
    spShape->AttachProperty(spAlpha);
    // Zones all lie at one height: one that wrote its depth would cut
    // another on the same spot into stripes.
    if (eKind == EFxKind::Zone)
    {
        NiZBufferPropertyPtr spDepth = new NiZBufferProperty;
        spDepth->SetZBufferWrite(false);
        spShape->AttachProperty(spDepth);
    }
    // A beam is configured on its shape, a trail on the node above the pieces it follows.
    if (strExtraName == "link")
        spShape->AddExtraData("link", new NiStringExtraData(strExtraText));
    else if (strExtraName == "trail")
        spRoot->AddExtraData("trail", new NiStringExtraData(strExtraText));
    spRoot->AttachChild(spShape);
    SetShaderOnTree(spRoot, "FxMaterial");
    return spRoot;
}

NiNodePtr MakeFloor(const std::string& strName, float fSize, unsigned int uiCells, const std::string& strUserProps)
{
    uiCells = std::max(1u, std::min(uiCells, 200u));
    NiNodePtr spRoot = MakeNode(strName, NiPoint3::ZERO);
    spRoot->AddExtraData("UserPropBuffer", new NiStringExtraData(strUserProps));
    NiNodePtr spGrid = MakeGrid(strName + "Ground", 2 * uiCells * uiCells);
    const float fScale = fSize / static_cast<float>(uiCells);
    spGrid->SetScale(fScale);
    spRoot->AttachChild(spGrid);
    return spRoot;
}

NiNodePtr MakeGrid(const std::string& strName, unsigned int uiTriangles)
{
    unsigned int uiCells = static_cast<unsigned int>(std::ceil(std::sqrt(uiTriangles / 2.0)));
    uiCells = std::max(1u, std::min(uiCells, 254u));
    const unsigned int uiSide = uiCells + 1;
    std::vector<NiPoint3> vkVertices, vkNormals;
    std::vector<NiPoint2> vkUVs;
    for (unsigned int y = 0; y < uiSide; ++y)
    {
        for (unsigned int x = 0; x < uiSide; ++x)
        {
            vkVertices.push_back({static_cast<float>(x), static_cast<float>(y), 0.0f});
            vkNormals.push_back(NiPoint3::UNIT_Z);
            vkUVs.push_back({static_cast<float>(x) / uiCells, static_cast<float>(y) / uiCells});
        }
    }
    std::vector<NiTriShapeData::Triangle> vTriangles;
    for (unsigned int y = 0; y < uiCells; ++y)
    {
        for (unsigned int x = 0; x < uiCells; ++x)
        {
            const uint16_t a = static_cast<uint16_t>(y * uiSide + x);
            const uint16_t b = static_cast<uint16_t>(a + 1);
            const uint16_t c = static_cast<uint16_t>(a + uiSide);
            const uint16_t d = static_cast<uint16_t>(c + 1);
            vTriangles.push_back({a, b, d});
            vTriangles.push_back({a, d, c});
        }
    }
    NiTriShapeDataPtr spData = new NiTriShapeData;
    spData->SetData(std::move(vkVertices), std::move(vkNormals), {}, {std::move(vkUVs)});
    spData->SetTriangles(std::move(vTriangles));
    NiNodePtr spRoot = MakeNode(strName, NiPoint3::ZERO);
    NiTriShapePtr spShape = new NiTriShape(spData);
    spShape->SetName(strName + "Mesh");
    AddMaterial(spShape, "ground.tga");
    spRoot->AttachChild(spShape);
    return spRoot;
}

NiNodePtr MakeWeapon(const std::string& strName, const std::string& strKind)
{
    NiNodePtr spRoot = MakeNode(strName, NiPoint3::ZERO);
    // The shaft's half thickness and length, and the pieces across it: a
    // staff's knob, a dagger's guard, an axe's head below the shaft's spiked end.
    const bool bStaff = strKind == "staff", bDagger = strKind == "dagger", bAxe = strKind == "axe";
    const float fLength = bStaff ? 1.55f : (bDagger ? 0.55f : (bAxe ? 1.5f : 1.2f));
    const float fThick = bStaff ? 0.035f : (bDagger ? 0.04f : 0.05f);
    NiTriShapePtr spBlade = MakeBoxShape(strName + "Blade", {fThick, bDagger ? 0.012f : fThick, fLength * 0.5f},
                                         {0.0f, 0.0f, fLength * 0.5f - (bStaff ? 0.35f : 0.0f)});
    AddMaterial(spBlade, "sword.tga");
    spRoot->AttachChild(spBlade);
    const float fTip = fLength - (bStaff ? 0.35f : 0.0f);
    NiTriShapePtr spHead;
    if (bStaff)
        spHead = MakeBoxShape(strName + "Knob", {0.07f, 0.07f, 0.07f}, {0.0f, 0.0f, fTip});
    else if (bDagger)
        spHead = MakeBoxShape(strName + "Guard", {0.1f, 0.025f, 0.02f}, {0.0f, 0.0f, 0.06f});
    else if (bAxe)
        spHead = MakeBoxShape(strName + "Head", {0.2f, 0.02f, 0.13f}, Facing({0.14f, 0.0f, fTip - 0.32f}));
    if (spHead)
    {
        AddMaterial(spHead, "sword.tga");
        spRoot->AttachChild(spHead);
    }
    // Where the match's weapon effects sit, at the tip; the menus' preview removes it.
    spRoot->AttachChild(MakeNode("FX_Weapon", {0.0f, 0.0f, fTip}));
    return spRoot;
}

namespace
{
// MakeCharacter's bones, each where it sits in its parent at rest.
const std::pair<const char*, NiPoint3> CHARACTER_BONES[] = {
    {"Bip01", {0.0f, 0.0f, 1.0f}},
    {"Bip01 Spine", {0.0f, 0.0f, 0.3f}},
    {"Bip01 Head", {0.0f, 0.0f, 0.5f}},
    {"Bip01 R Hand", {0.4f, 0.0f, 0.3f}},
};
} // namespace

NiNodePtr MakeCharacter(const std::string& strName, const std::string& strWeaponFile)
{
    NiNodePtr spRoot = MakeNode(strName, NiPoint3::ZERO);
    NiNodePtr spPelvis = MakeNode(CHARACTER_BONES[0].first, CHARACTER_BONES[0].second);
    NiNodePtr spSpine = MakeNode(CHARACTER_BONES[1].first, CHARACTER_BONES[1].second);
    NiNodePtr spHead = MakeNode(CHARACTER_BONES[2].first, CHARACTER_BONES[2].second);
    NiNodePtr spHand = MakeNode(CHARACTER_BONES[3].first, CHARACTER_BONES[3].second);
    spRoot->AttachChild(spPelvis);
    spPelvis->AttachChild(spSpine);
    spSpine->AttachChild(spHead);
    spSpine->AttachChild(spHand);
    HoldWeapon(spHand, strWeaponFile);

    // The body: one box from the pelvis to the head, each vertex bound to
    // the bone nearest in height.
    NiTriShapePtr spBody = MakeBoxShape(strName + "Body", {0.25f, 0.15f, 0.9f}, {0.0f, 0.0f, 0.9f});
    AddMaterial(spBody, strName + ".tga");
    spRoot->AttachChild(spBody);
    spRoot->Update(0.0f);

    std::vector<NiSkinData::CBoneData> vBones(3);
    const std::vector<NiPoint3>& vkVertices = spBody->GetModelData()->GetVertices();
    NiSkinPartition::CPartition kPartition;
    kPartition.m_usVertices = static_cast<uint16_t>(vkVertices.size());
    kPartition.m_usBonesPerVertex = 1;
    kPartition.m_vusBones = {0, 1, 2};
    for (uint16_t v = 0; v < vkVertices.size(); ++v)
    {
        const unsigned int uiBone = vkVertices[v].z < 0.6f ? 0 : (vkVertices[v].z < 1.2f ? 1 : 2);
        vBones[uiBone].m_vVertData.push_back({v, 1.0f});
        kPartition.m_vusVertexMap.push_back(v);
        kPartition.m_vfWeights.push_back(1.0f);
        kPartition.m_vucBonePalette.push_back(static_cast<uint8_t>(uiBone));
    }
    kPartition.m_vTriangles = spBody->GetTriShapeData()->GetTriangles();
    BindSkin(spBody, spRoot, {spPelvis, spSpine, spHead}, std::move(vBones), std::move(kPartition));
    return spRoot;
}

namespace
{
// The detailed character's skeleton in the bind pose (no rotation), each
// bone after its parent ("" is the character's root), at its place in the
// character. The side bones are given for the left and mirrored (x) for the
// right; the right hand is where MakeCharacter has it, below the spine, so
// the walk sequence holds it there.
struct CBone
{
    std::string m_strName;
    std::string m_strParent;
    NiPoint3 m_kAt;
};

std::vector<CBone> Skeleton(const CBodyShape& kShape)
{
    std::vector<CBone> vBones = {
        {"Bip01", "", {0.0f, 0.0f, 1.0f}},
        {"Bip01 Pelvis", "Bip01", {0.0f, 0.0f, 1.0f}},
        {"Bip01 Spine", "Bip01", {0.0f, 0.0f, 1.2f}},
        {"Bip01 Spine1", "Bip01 Spine", {0.0f, 0.0f, 1.4f}},
        {"Bip01 Neck", "Bip01 Spine1", {0.0f, 0.0f, 1.6f}},
        {"Bip01 Head", "Bip01 Neck", {0.0f, 0.0f, 1.75f}},
    };
    const CBone akLeft[] = {
        {"Thigh", "Bip01 Pelvis", {-0.11f, 0.0f, 0.95f}},
        {"Calf", "Thigh", {-0.11f, 0.0f, 0.5f}},
        {"Foot", "Calf", {-0.11f, 0.0f, 0.05f}},
        {"Toe0", "Foot", {-0.11f, 0.1f, 0.0f}},
        {"Clavicle", "Bip01 Spine1", {-0.1f, 0.0f, 1.55f}},
        {"UpperArm", "Clavicle", {-0.27f, 0.0f, 1.5f}},
        {"Forearm", "UpperArm", {-0.27f, 0.0f, 1.25f}},
        {"Hand", "Forearm", {-0.27f, 0.0f, 1.0f}},
    };
    for (const char* pcSide : {"L", "R"})
    {
        const bool bRight = pcSide[0] == 'R';
        const std::string strPrefix = std::string("Bip01 ") + pcSide + " ";
        for (const CBone& kBone : akLeft)
        {
            const bool bSided = kBone.m_strParent.rfind("Bip01", 0) != 0;
            NiPoint3 kAt = kBone.m_kAt;
            if (bRight)
                kAt.x = -kAt.x;
            const bool bOffHand = bRight && kBone.m_strName == "Hand" && !kShape.m_bHandOnArm;
            if (bOffHand)
                kAt = {0.4f, 0.0f, 1.5f};
            const std::string strParent = bOffHand ? "Bip01 Spine"
                                          : bSided ? strPrefix + kBone.m_strParent
                                                   : kBone.m_strParent;
            vBones.push_back({strPrefix + kBone.m_strName, strParent, kAt});
        }
    }
    for (CBone& kBone : vBones)
        kBone.m_kAt = Facing({kBone.m_kAt.x * kShape.m_fGirth, kBone.m_kAt.y, kBone.m_kAt.z * kShape.m_fHeight});
    return vBones;
}

// One upright tube of the body: its axis, its radius at heights from the
// bottom up, the bones along it from the bottom up, and the band of the
// texture it takes.
struct CTube
{
    float m_fX;
    unsigned int m_uiRings;
    unsigned int m_uiSegments;
    float m_fDepth; // the y radius as a part of the x radius
    std::vector<std::pair<float, float>> m_vRadii;
    std::vector<std::string> m_vstrBones;
    float m_fV0, m_fV1;
};

float Piecewise(const std::vector<std::pair<float, float>>& vPoints, float fAt)
{
    if (fAt <= vPoints.front().first)
        return vPoints.front().second;
    for (size_t i = 1; i < vPoints.size(); ++i)
    {
        if (fAt <= vPoints[i].first)
        {
            const float fT = (fAt - vPoints[i - 1].first) / (vPoints[i].first - vPoints[i - 1].first);
            return vPoints[i - 1].second + fT * (vPoints[i].second - vPoints[i - 1].second);
        }
    }
    return vPoints.back().second;
}

std::vector<CTube> BodyTubes(const CBodyShape& kShape)
{
    const std::vector<std::pair<float, float>> kLeg = {{0.0f, 0.02f},  {0.04f, 0.07f}, {0.1f, 0.06f}, {0.45f, 0.06f},
                                                       {0.55f, 0.07f}, {0.9f, 0.09f},  {1.02f, 0.08f}};
    const std::vector<std::pair<float, float>> kArm = {
        {0.95f, 0.02f}, {1.0f, 0.045f}, {1.25f, 0.045f}, {1.5f, 0.06f}, {1.58f, 0.03f}};
    std::vector<std::pair<float, float>> kTorso = {{0.95f, 0.05f}, {1.0f, 0.17f},  {1.2f, 0.15f},
                                                   {1.45f, 0.21f}, {1.58f, 0.13f}, {1.65f, 0.06f},
                                                   {1.7f, 0.1f},   {1.82f, 0.12f}, {1.95f, 0.02f}};
    if (kShape.m_fRobe > 0.0f)
    {
        // The robe hangs from the waist and flares to its hem, closed below.
        kTorso.erase(kTorso.begin());
        kTorso.insert(kTorso.begin(), {{kShape.m_fRobe, 0.02f}, {kShape.m_fRobe + 0.02f, 0.3f}, {0.8f, 0.23f}});
    }
    for (auto& [fZ, fRadius] : kTorso)
    {
        fRadius *= kShape.m_fGirth;
        if (fZ > 1.02f && fZ < 1.5f)
            fRadius += kShape.m_fBelly * (fZ < 1.25f ? 1.0f : 0.5f);
        if (fZ > 1.6f)
        {
            fRadius *= kShape.m_fHead / kShape.m_fGirth;
            fZ = 1.62f + (fZ - 1.62f) * kShape.m_fHead;
        }
    }
    std::vector<std::pair<float, float>> kThickLeg = kLeg, kThickArm = kArm;
    for (auto* pkLimb : {&kThickLeg, &kThickArm})
        for (auto& kPoint : *pkLimb)
            kPoint.second *= kShape.m_fGirth;
    const char* const pcRightArmEnd = kShape.m_bHandOnArm ? "Bip01 R Hand" : "Bip01 R Forearm";
    const float fHip = 0.11f * kShape.m_fGirth, fShoulder = 0.27f * kShape.m_fGirth;
    std::vector<CTube> vkTubes = {
        {0.0f,
         28,
         24,
         0.7f,
         kTorso,
         {"Bip01 Pelvis", "Bip01 Spine", "Bip01 Spine1", "Bip01 Neck", "Bip01 Head"},
         0.0f,
         0.5f},
        {-fHip, 16, 16, 1.0f, kThickLeg, {"Bip01 L Foot", "Bip01 L Calf", "Bip01 L Thigh"}, 0.5f, 0.75f},
        {fHip, 16, 16, 1.0f, kThickLeg, {"Bip01 R Foot", "Bip01 R Calf", "Bip01 R Thigh"}, 0.5f, 0.75f},
        {-fShoulder, 12, 12, 1.0f, kThickArm, {"Bip01 L Hand", "Bip01 L Forearm", "Bip01 L UpperArm"}, 0.75f, 1.0f},
        // Where the right hand is held away from the arm, the arm's lower end follows the forearm.
        {fShoulder, 12, 12, 1.0f, kThickArm, {pcRightArmEnd, "Bip01 R Forearm", "Bip01 R UpperArm"}, 0.75f, 1.0f},
    };
    if (!kShape.m_bHandOnArm)
        vkTubes.back().m_vstrBones.erase(vkTubes.back().m_vstrBones.begin());
    return vkTubes;
}

// The two bones (indices into the skeleton) along a tube around a height,
// and the upper one's weight.
void BracketBones(const std::vector<unsigned int>& vuiBones, const std::vector<CBone>& vSkeleton, float fZ,
                  unsigned int& uiLow, unsigned int& uiHigh, float& fHigh)
{
    uiLow = uiHigh = vuiBones.front();
    fHigh = 0.0f;
    for (size_t i = 0; i + 1 < vuiBones.size(); ++i)
    {
        const float fLow = vSkeleton[vuiBones[i]].m_kAt.z;
        const float fTop = vSkeleton[vuiBones[i + 1]].m_kAt.z;
        uiLow = vuiBones[i];
        uiHigh = vuiBones[i + 1];
        if (fZ <= fTop || i + 2 == vuiBones.size())
        {
            fHigh = std::min(1.0f, std::max(0.0f, (fZ - fLow) / (fTop - fLow)));
            return;
        }
    }
}

// The skeleton's nodes under the root in the bind pose, in the skeleton's
// order, and each bone's index by name.
std::vector<NiNode*> BuildSkeleton(NiNode* pkRoot, const std::vector<CBone>& vBones,
                                   std::map<std::string, unsigned int>& kIndex)
{
    std::vector<NiNode*> vpkBones;
    for (const CBone& kBone : vBones)
    {
        const auto it = kIndex.find(kBone.m_strParent);
        NiNode* pkParent = it == kIndex.end() ? pkRoot : vpkBones[it->second];
        const NiPoint3 kParentAt = it == kIndex.end() ? NiPoint3::ZERO : vBones[it->second].m_kAt;
        NiNodePtr spBone = MakeNode(kBone.m_strName, kBone.m_kAt - kParentAt);
        pkParent->AttachChild(spBone);
        kIndex[kBone.m_strName] = static_cast<unsigned int>(vpkBones.size());
        vpkBones.push_back(spBone);
    }
    return vpkBones;
}
} // namespace

NiNodePtr MakeDetailedCharacter(const std::string& strName, const std::string& strWeaponFile, const CBodyShape& kShape)
{
    NiNodePtr spRoot = MakeNode(strName, NiPoint3::ZERO);
    const std::vector<CBone> vBones = Skeleton(kShape);
    const unsigned int uiBones = static_cast<unsigned int>(vBones.size());
    std::map<std::string, unsigned int> kIndex;
    const std::vector<NiNode*> vpkBones = BuildSkeleton(spRoot, vBones, kIndex);
    HoldWeapon(vpkBones[kIndex.at("Bip01 R Hand")], strWeaponFile);

    std::vector<NiPoint3> vkVertices, vkNormals;
    std::vector<NiPoint2> vkUVs;
    std::vector<NiTriShapeData::Triangle> vTriangles;
    std::vector<NiSkinData::CBoneData> vBoneData(uiBones);
    NiSkinPartition::CPartition kPartition;
    kPartition.m_usBonesPerVertex = 2;
    for (uint16_t b = 0; b < uiBones; ++b)
        kPartition.m_vusBones.push_back(b);
    for (const CTube& kTube : BodyTubes(kShape))
    {
        const float fBottom = kTube.m_vRadii.front().first;
        const float fTop = kTube.m_vRadii.back().first;
        const uint16_t usBase = static_cast<uint16_t>(vkVertices.size());
        std::vector<unsigned int> vuiTubeBones;
        for (const std::string& strBone : kTube.m_vstrBones)
            vuiTubeBones.push_back(kIndex.at(strBone));
        for (unsigned int r = 0; r <= kTube.m_uiRings; ++r)
        {
            const float fV = static_cast<float>(r) / static_cast<float>(kTube.m_uiRings);
            const float fZ = fBottom + fV * (fTop - fBottom);
            const float fRadius = Piecewise(kTube.m_vRadii, fZ);
            const float fStep = 0.01f;
            const float fSlope =
                (Piecewise(kTube.m_vRadii, fZ + fStep) - Piecewise(kTube.m_vRadii, fZ - fStep)) / (2.0f * fStep);
            unsigned int uiLow = 0, uiHigh = 0;
            float fHigh = 0.0f;
            BracketBones(vuiTubeBones, vBones, fZ * kShape.m_fHeight, uiLow, uiHigh, fHigh);
            for (unsigned int s = 0; s <= kTube.m_uiSegments; ++s)
            {
                const float fU = static_cast<float>(s) / static_cast<float>(kTube.m_uiSegments);
                const float fAngle = fU * 6.2831853f;
                const float fCos = std::cos(fAngle), fSin = std::sin(fAngle);
                const uint16_t usVertex = static_cast<uint16_t>(vkVertices.size());
                vkVertices.push_back(
                    Facing({kTube.m_fX + fRadius * fCos, fRadius * kTube.m_fDepth * fSin, fZ * kShape.m_fHeight}));
                NiPoint3 kNormal(fCos, fSin / kTube.m_fDepth, -fSlope / kShape.m_fHeight);
                kNormal.Unitize();
                vkNormals.push_back(Facing(kNormal));
                vkUVs.push_back({fU, kTube.m_fV1 - fV * (kTube.m_fV1 - kTube.m_fV0)});
                vBoneData[uiLow].m_vVertData.push_back({usVertex, 1.0f - fHigh});
                vBoneData[uiHigh].m_vVertData.push_back({usVertex, fHigh});
                kPartition.m_vusVertexMap.push_back(usVertex);
                kPartition.m_vfWeights.insert(kPartition.m_vfWeights.end(), {1.0f - fHigh, fHigh});
                kPartition.m_vucBonePalette.insert(kPartition.m_vucBonePalette.end(),
                                                   {static_cast<uint8_t>(uiLow), static_cast<uint8_t>(uiHigh)});
            }
        }
        const unsigned int uiRow = kTube.m_uiSegments + 1;
        for (unsigned int r = 0; r < kTube.m_uiRings; ++r)
        {
            for (unsigned int s = 0; s < kTube.m_uiSegments; ++s)
            {
                const uint16_t a = static_cast<uint16_t>(usBase + r * uiRow + s);
                const uint16_t b = static_cast<uint16_t>(a + 1);
                const uint16_t c = static_cast<uint16_t>(a + uiRow);
                const uint16_t d = static_cast<uint16_t>(c + 1);
                vTriangles.push_back({a, b, d});
                vTriangles.push_back({a, d, c});
            }
        }
    }
    kPartition.m_usVertices = static_cast<uint16_t>(vkVertices.size());
    kPartition.m_vTriangles = vTriangles;

    NiTriShapeDataPtr spData = new NiTriShapeData;
    spData->SetData(std::move(vkVertices), std::move(vkNormals), {}, {std::move(vkUVs)});
    spData->SetTriangles(std::move(vTriangles));
    NiTriShapePtr spBody = new NiTriShape(spData);
    spBody->SetName(strName + "Body");
    AddMaterial(spBody, kShape.m_strTexture.empty() ? strName + ".png" : kShape.m_strTexture);
    spRoot->AttachChild(spBody);

    spRoot->Update(0.0f);
    BindSkin(spBody, spRoot, vpkBones, std::move(vBoneData), std::move(kPartition));
    return spRoot;
}

namespace
{
// A costume's texture is an atlas of 4 x 8 swatches, each one material that
// Tools/GameData/skins.py paints, with its customiser mask, the same in every
// costume texture; a piece of a costume takes one swatch, stretched over it
// once (u around the piece, v along it).
enum ESwatch : unsigned int
{
    CLOTH_A, // the look's colour A
    TRIM_B,  // the look's colour B
    LEATHER, // the swatches without mask keep their own colour
    STEEL,
    GOLD,
    LINING,
    SKIN, // the hero's colour
    EYES,
    STARS_A,   // colour A sown with gold stars
    CHAIN,     // rings of mail
    PLATE_A,   // steel tinted by colour A
    DARK_A,    // a dark cloth of colour A
    ROPE_B,    // a twisted cord of colour B
    LEATHER_A, // leather tinted by colour A
    CLOTH_B,   // a cloth of colour B, folds marked
    FUR,
    HAIR_WHITE,
    HAIR_BROWN,
    HAIR_BLACK,
    DEEP_BLUE,
    CHARCOAL,
    BLOOD_RED,
    STARS_BLUE, // deep blue sown with gold stars
    FELT,
    BROWN_CLOTH,
};
constexpr unsigned int SWATCH_COLUMNS = 4;
constexpr unsigned int SWATCH_ROWS = 8;

// One ring of a costume piece: its height and its centre and half widths
// across (x) and deep (y) in the bind pose.
struct CRing
{
    float m_fZ;
    float m_fRx;
    float m_fRy;
    float m_fCx = 0.0f;
    float m_fCy = 0.0f;
};

// A piece: rings along its length, each ring a turn or part of one (from
// and to in turns, a quarter turn facing +y, the front), the outer side on
// the right of the rings' order (up the outside, inwards over a top); the
// bones it follows (a chain from the bottom up weighs each vertex between
// the two around its height; one bone holds it rigid), its swatch, and the
// swatch of its inner side when both sides show (a cape, a hood).
struct CPiece
{
    std::vector<CRing> m_vRings;
    std::vector<std::string> m_vstrBones;
    unsigned int m_uiSwatch = CLOTH_A;
    int m_iInner = -1;
    float m_fFrom = 0.0f;
    float m_fTo = 1.0f;
    unsigned int m_uiSegments = 24;
};

// The skinned mesh of a costume's pieces.
class CCostumeMesh
{
public:
    CCostumeMesh(const std::vector<CBone>& vBones, const std::map<std::string, unsigned int>& kIndex)
        : m_vBones(vBones), m_kIndex(kIndex), m_vBoneData(vBones.size())
    {
    }

    void Add(const CPiece& kPiece)
    {
        const unsigned int uiRings = static_cast<unsigned int>(kPiece.m_vRings.size());
        const unsigned int uiSegments = kPiece.m_uiSegments;
        const unsigned int uiRow = uiSegments + 1;
        const bool bClosed = kPiece.m_fTo - kPiece.m_fFrom >= 0.999f;
        std::vector<NiPoint3> vkAt(uiRings * uiRow), vkNormal(uiRings * uiRow);
        for (unsigned int r = 0; r < uiRings; ++r)
        {
            const CRing& kRing = kPiece.m_vRings[r];
            for (unsigned int s = 0; s <= uiSegments; ++s)
            {
                const float fTurn =
                    kPiece.m_fFrom + (kPiece.m_fTo - kPiece.m_fFrom) * static_cast<float>(s) / uiSegments;
                const float fAngle = fTurn * 6.2831853f;
                vkAt[r * uiRow + s] = Facing({kRing.m_fCx + kRing.m_fRx * std::cos(fAngle),
                                              kRing.m_fCy + kRing.m_fRy * std::sin(fAngle), kRing.m_fZ});
            }
        }
        // Normals across the grid: around the piece, then along it.
        for (unsigned int r = 0; r < uiRings; ++r)
        {
            for (unsigned int s = 0; s <= uiSegments; ++s)
            {
                const unsigned int uiPrev = s > 0 ? s - 1 : (bClosed ? uiSegments - 1 : 0);
                const unsigned int uiNext = s < uiSegments ? s + 1 : (bClosed ? 1 : uiSegments);
                const NiPoint3 kAround = vkAt[r * uiRow + uiNext] - vkAt[r * uiRow + uiPrev];
                const NiPoint3 kAlong =
                    vkAt[std::min(r + 1, uiRings - 1) * uiRow + s] - vkAt[(r > 0 ? r - 1 : 0) * uiRow + s];
                NiPoint3 kNormal = kAround.Cross(kAlong);
                if (kNormal.Length() > 1e-7f)
                    kNormal.Unitize();
                else
                    kNormal = NiPoint3::ZERO;
                vkNormal[r * uiRow + s] = kNormal;
            }
        }
        // A ring drawn to a point takes the normals of the ring beside it.
        for (unsigned int r = 0; r < uiRings; ++r)
            for (unsigned int s = 0; s <= uiSegments; ++s)
                if (vkNormal[r * uiRow + s] == NiPoint3::ZERO)
                    vkNormal[r * uiRow + s] = vkNormal[(r > 0 ? r - 1 : std::min(r + 1, uiRings - 1)) * uiRow + s];
        std::vector<unsigned int> vuiChain;
        for (const std::string& strBone : kPiece.m_vstrBones)
            vuiChain.push_back(m_kIndex.at(strBone));
        AddSide(kPiece, vkAt, vkNormal, vuiChain, kPiece.m_uiSwatch, false);
        if (kPiece.m_iInner >= 0)
        {
            for (size_t i = 0; i < vkAt.size(); ++i)
            {
                vkAt[i] = vkAt[i] - vkNormal[i] * 0.006f;
                vkNormal[i] = -vkNormal[i];
            }
            AddSide(kPiece, vkAt, vkNormal, vuiChain, static_cast<unsigned int>(kPiece.m_iInner), true);
        }
    }

    // The shape "<name>Mesh", skinned over the skeleton.
    NiTriShapePtr MakeShape(const std::string& strName, const std::string& strTexture,
                            const std::vector<NiNode*>& vpkBones)
    {
        NiSkinPartition::CPartition kPartition = std::move(m_kPartition);
        kPartition.m_usBonesPerVertex = 2;
        for (uint16_t b = 0; b < m_vBones.size(); ++b)
            kPartition.m_vusBones.push_back(b);
        kPartition.m_usVertices = static_cast<uint16_t>(m_vkVertices.size());
        kPartition.m_vTriangles = m_vTriangles;
        NiTriShapeDataPtr spData = new NiTriShapeData;
        spData->SetData(std::move(m_vkVertices), std::move(m_vkNormals), {}, {std::move(m_vkUVs)});
        spData->SetTriangles(std::move(m_vTriangles));
        NiTriShapePtr spShape = new NiTriShape(spData);
        spShape->SetName(strName + "Mesh");
        AddMaterial(spShape, strTexture);
        BindSkin(spShape, vpkBones.front(), vpkBones, std::move(m_vBoneData), std::move(kPartition));
        return spShape;
    }

private:
    void AddSide(const CPiece& kPiece, const std::vector<NiPoint3>& vkAt, const std::vector<NiPoint3>& vkNormal,
                 const std::vector<unsigned int>& vuiChain, unsigned int uiSwatch, bool bInner)
    {
        const unsigned int uiRings = static_cast<unsigned int>(kPiece.m_vRings.size());
        const unsigned int uiRow = kPiece.m_uiSegments + 1;
        // The swatch less a texel at each side, so that none of its
        // neighbours bleeds in.
        const float fU0 = static_cast<float>(uiSwatch % SWATCH_COLUMNS) / SWATCH_COLUMNS + 1.0f / 32.0f;
        const float fV0 = static_cast<float>(uiSwatch / SWATCH_COLUMNS) / SWATCH_ROWS + 1.0f / 64.0f;
        const float fU = 1.0f / SWATCH_COLUMNS - 2.0f / 32.0f, fV = 1.0f / SWATCH_ROWS - 2.0f / 64.0f;
        const uint16_t usBase = static_cast<uint16_t>(m_vkVertices.size());
        for (unsigned int r = 0; r < uiRings; ++r)
        {
            for (unsigned int s = 0; s < uiRow; ++s)
            {
                const NiPoint3& kAt = vkAt[r * uiRow + s];
                const uint16_t usVertex = static_cast<uint16_t>(m_vkVertices.size());
                m_vkVertices.push_back(kAt);
                m_vkNormals.push_back(vkNormal[r * uiRow + s]);
                m_vkUVs.push_back({fU0 + fU * static_cast<float>(s) / kPiece.m_uiSegments,
                                   fV0 + fV * (1.0f - static_cast<float>(r) / std::max(1u, uiRings - 1))});
                unsigned int uiLow = 0, uiHigh = 0;
                float fHigh = 0.0f;
                BracketBones(vuiChain, m_vBones, kAt.z, uiLow, uiHigh, fHigh);
                m_vBoneData[uiLow].m_vVertData.push_back({usVertex, 1.0f - fHigh});
                m_vBoneData[uiHigh].m_vVertData.push_back({usVertex, fHigh});
                m_kPartition.m_vusVertexMap.push_back(usVertex);
                m_kPartition.m_vfWeights.insert(m_kPartition.m_vfWeights.end(), {1.0f - fHigh, fHigh});
                m_kPartition.m_vucBonePalette.insert(m_kPartition.m_vucBonePalette.end(),
                                                     {static_cast<uint8_t>(uiLow), static_cast<uint8_t>(uiHigh)});
            }
        }
        for (unsigned int r = 0; r + 1 < uiRings; ++r)
        {
            for (unsigned int s = 0; s < kPiece.m_uiSegments; ++s)
            {
                const uint16_t a = static_cast<uint16_t>(usBase + r * uiRow + s);
                const uint16_t b = static_cast<uint16_t>(a + 1);
                const uint16_t c = static_cast<uint16_t>(a + uiRow);
                const uint16_t d = static_cast<uint16_t>(c + 1);
                if (bInner)
                {
                    m_vTriangles.push_back({a, d, b});
                    m_vTriangles.push_back({a, c, d});
                }
                else
                {
                    m_vTriangles.push_back({a, b, d});
                    m_vTriangles.push_back({a, d, c});
                }
            }
        }
    }

    const std::vector<CBone>& m_vBones;
    const std::map<std::string, unsigned int>& m_kIndex;
    std::vector<NiPoint3> m_vkVertices, m_vkNormals;
    std::vector<NiPoint2> m_vkUVs;
    std::vector<NiTriShapeData::Triangle> m_vTriangles;
    std::vector<NiSkinData::CBoneData> m_vBoneData;
    NiSkinPartition::CPartition m_kPartition;
};

// The pieces of one look on a body of the build. Heights below are those of
// an unscaled body (the head's from its chin at 1.62 up, as the body tube
// takes them), scaled by the build's height where the rings are made.
class CCostumeTailor
{
public:
    explicit CCostumeTailor(const CBodyShape& kShape) : m_kShape(kShape), m_vkTubes(BodyTubes(kShape)) {}

    // A sleeve of the body's tube (0 the torso, 1 and 2 the legs, 3 and 4
    // the arms) from z0 to z1, fOffset off its surface, flaring by fFlare
    // more towards z0; a part of a turn for a panel.
    CPiece Follow(unsigned int uiTube, float fZ0, float fZ1, float fOffset, unsigned int uiSwatch, float fFlare = 0.0f,
                  float fFrom = 0.0f, float fTo = 1.0f) const
    {
        const CTube& kTube = m_vkTubes[uiTube];
        CPiece kPiece;
        kPiece.m_vstrBones = kTube.m_vstrBones;
        kPiece.m_uiSwatch = uiSwatch;
        kPiece.m_fFrom = fFrom;
        kPiece.m_fTo = fTo;
        kPiece.m_uiSegments = uiTube == 0 ? 24 : 12;
        const unsigned int uiRings = std::max(2u, static_cast<unsigned int>((fZ1 - fZ0) / 0.04f) + 2);
        for (unsigned int r = 0; r < uiRings; ++r)
        {
            const float fT = static_cast<float>(r) / (uiRings - 1);
            const float fZ = fZ0 + fT * (fZ1 - fZ0);
            const float fRadius = Piecewise(kTube.m_vRadii, fZ);
            const float fOff = fOffset + fFlare * (1.0f - fT);
            kPiece.m_vRings.push_back(
                {fZ * m_kShape.m_fHeight, fRadius + fOff, fRadius * kTube.m_fDepth + fOff, kTube.m_fX, 0.0f});
        }
        return kPiece;
    }
    // A skirt from the hips down to its hem, hanging from the pelvis over
    // both thighs, flaring by fFlare at the hem; a part of a turn for a panel.
    CPiece Skirt(float fHem, float fFlare, unsigned int uiSwatch, float fFrom = 0.0f, float fTo = 1.0f,
                 float fOffset = 0.02f) const
    {
        CPiece kPiece;
        kPiece.m_vstrBones = m_vkTubes[0].m_vstrBones;
        kPiece.m_uiSwatch = uiSwatch;
        kPiece.m_fFrom = fFrom;
        kPiece.m_fTo = fTo;
        const float fHip = 0.11f * m_kShape.m_fGirth + 0.09f * m_kShape.m_fGirth + fOffset + 0.01f;
        const float fDeep = 0.09f * m_kShape.m_fGirth + fOffset + 0.03f;
        const float fWaist = Piecewise(m_vkTubes[0].m_vRadii, 1.02f);
        for (unsigned int r = 0; r <= 6; ++r)
        {
            const float fT = static_cast<float>(r) / 6.0f;
            const float fZ = fHem + fT * (1.0f - fHem);
            const float fOut = fFlare * (1.0f - fT);
            kPiece.m_vRings.push_back({fZ * m_kShape.m_fHeight, fHip + fOut, fDeep + fOut});
        }
        kPiece.m_vRings.push_back({1.03f * m_kShape.m_fHeight, fWaist + fOffset, fWaist * 0.7f + fOffset});
        return kPiece;
    }
    // Both sides' pieces of a limb's tube (1 for the legs, 3 the arms).
    void Pair(std::vector<CPiece>& vkPieces, unsigned int uiLeft, float fZ0, float fZ1, float fOffset,
              unsigned int uiSwatch, float fFlare = 0.0f) const
    {
        vkPieces.push_back(Follow(uiLeft, fZ0, fZ1, fOffset, uiSwatch, fFlare));
        vkPieces.push_back(Follow(uiLeft + 1, fZ0, fZ1, fOffset, uiSwatch, fFlare));
    }
    // The height of the head at an unscaled height of its own (1.62 the
    // chin, 1.95 the crown), and its radius across there.
    float HeadZ(float fZ) const { return (1.62f + (fZ - 1.62f) * m_kShape.m_fHead) * m_kShape.m_fHeight; }
    float HeadRadius(float fZ) const
    {
        return Piecewise(m_vkTubes[0].m_vRadii, 1.62f + (fZ - 1.62f) * m_kShape.m_fHead);
    }
    // A piece held by the head: rings of (own height, radius across, radius
    // deep, y of the centre) about the head's axis.
    CPiece OnHead(const std::vector<std::array<float, 4>>& vkRings, unsigned int uiSwatch, int iInner = -1,
                  float fFrom = 0.0f, float fTo = 1.0f) const
    {
        CPiece kPiece;
        kPiece.m_vstrBones = {"Bip01 Head"};
        kPiece.m_uiSwatch = uiSwatch;
        kPiece.m_iInner = iInner;
        kPiece.m_fFrom = fFrom;
        kPiece.m_fTo = fTo;
        kPiece.m_uiSegments = 20;
        for (const auto& k : vkRings)
            kPiece.m_vRings.push_back({HeadZ(k[0]), k[1], k[2], 0.0f, k[3]});
        return kPiece;
    }
    // A small ball (a buckle, a clasp, an eye hole) held by a bone.
    CPiece Ball(const std::string& strBone, const NiPoint3& kAt, float fRadius, unsigned int uiSwatch) const
    {
        CPiece kPiece;
        kPiece.m_vstrBones = {strBone};
        kPiece.m_uiSwatch = uiSwatch;
        kPiece.m_uiSegments = 8;
        for (unsigned int r = 0; r <= 4; ++r)
        {
            const float fAngle = -1.5707963f + 3.1415926f * static_cast<float>(r) / 4.0f;
            const float fAcross = fRadius * std::cos(fAngle);
            kPiece.m_vRings.push_back({kAt.z + fRadius * std::sin(fAngle), fAcross, fAcross, kAt.x, kAt.y});
        }
        return kPiece;
    }
    // A cape from the shoulders down to its hem behind the body, wider
    // than the shoulders and the arms, its drape growing towards the hem.
    CPiece Cape(float fHem, unsigned int uiSwatch, int iInner) const
    {
        CPiece kPiece;
        kPiece.m_vstrBones = m_vkTubes[0].m_vstrBones;
        kPiece.m_uiSwatch = uiSwatch;
        kPiece.m_iInner = iInner;
        kPiece.m_fFrom = 0.5f;
        kPiece.m_fTo = 1.0f;
        const float fGirth = m_kShape.m_fGirth;
        const unsigned int uiRings = 10;
        for (unsigned int r = 0; r < uiRings; ++r)
        {
            const float fT = static_cast<float>(r) / (uiRings - 1);
            const float fZ = fHem + fT * (1.56f - fHem);
            // The deepest the body is from here up, so the cape falls clear of it.
            float fDeep = 0.0f;
            for (float fUp = std::max(fZ, 1.0f); fUp <= 1.56f; fUp += 0.02f)
                fDeep = std::max(fDeep, Piecewise(m_vkTubes[0].m_vRadii, fUp) * 0.7f);
            const float fDrape = 0.07f * (1.0f - fT);
            kPiece.m_vRings.push_back(
                {fZ * m_kShape.m_fHeight, 0.34f * fGirth + fDrape, fDeep + 0.04f + fDrape, 0.0f, 0.0f});
        }
        kPiece.m_vRings.push_back({1.61f * m_kShape.m_fHeight, 0.15f * fGirth, 0.1f * fGirth + 0.02f});
        return kPiece;
    }
    // A plate over each shoulder, held by the upper arm.
    void Pauldrons(std::vector<CPiece>& vkPieces, unsigned int uiSwatch, unsigned int uiRim) const
    {
        const float fGirth = m_kShape.m_fGirth, fHeight = m_kShape.m_fHeight;
        for (const char* pcSide : {"L", "R"})
        {
            const float fX = (pcSide[0] == 'L' ? -0.28f : 0.28f) * fGirth;
            CPiece kDome;
            kDome.m_vstrBones = {std::string("Bip01 ") + pcSide + " UpperArm"};
            kDome.m_uiSwatch = uiSwatch;
            kDome.m_iInner = static_cast<int>(uiRim);
            kDome.m_uiSegments = 14;
            const float afRings[][2] = {{1.4f, 0.1f}, {1.47f, 0.115f}, {1.54f, 0.1f}, {1.6f, 0.06f}, {1.62f, 0.0f}};
            for (const auto& k : afRings)
                kDome.m_vRings.push_back({k[0] * fHeight, k[1] * fGirth, k[1] * fGirth * 0.9f, fX, 0.0f});
            vkPieces.push_back(kDome);
            CPiece kRim = kDome;
            kRim.m_uiSwatch = uiRim;
            kRim.m_iInner = -1;
            kRim.m_vRings = {{1.38f * fHeight, 0.108f * fGirth, 0.1f * fGirth, fX, 0.0f},
                             {1.42f * fHeight, 0.112f * fGirth, 0.104f * fGirth, fX, 0.0f}};
            vkPieces.push_back(kRim);
        }
    }
    const CBodyShape& Shape() const { return m_kShape; }
    float Torso(float fZ) const { return Piecewise(m_vkTubes[0].m_vRadii, fZ); }

private:
    CBodyShape m_kShape;
    std::vector<CTube> m_vkTubes;
};

// Tubes of the body by their index in BodyTubes.
constexpr unsigned int TORSO = 0, LEGS = 1, ARMS = 3;

// The pieces of each look, by its name; false for an unknown name.
bool CostumePieces(const std::string& strLook, const CCostumeTailor& k, std::vector<CPiece>& v)
{
    const CBodyShape& kShape = k.Shape();
    const float fRobe = kShape.m_fRobe > 0.0f ? kShape.m_fRobe + 0.03f : 0.0f;
    const float fGirth = kShape.m_fGirth, fHeight = kShape.m_fHeight;
    // The front of the waist and of the chest, for buckles and clasps.
    const auto Front = [&](float fZ, float fOut) { return NiPoint3(0.0f, k.Torso(fZ) * 0.7f + fOut, fZ * fHeight); };
    const auto Hood = [&](unsigned int uiSwatch, int iInner)
    {
        // Open at the face, over the head and down onto the shoulders.
        const float fR = k.HeadRadius(1.82f);
        v.push_back(k.OnHead({{1.5f, 0.2f * fGirth, 0.15f * fGirth, 0.0f},
                              {1.6f, 0.14f * fGirth + 0.02f, 0.11f * fGirth + 0.02f, -0.01f},
                              {1.68f, fR + 0.035f, fR * 0.8f + 0.035f, -0.01f},
                              {1.82f, fR + 0.04f, fR * 0.85f + 0.04f, -0.015f},
                              {1.92f, fR * 0.75f + 0.03f, fR * 0.7f + 0.03f, -0.03f},
                              {1.99f, 0.04f, 0.04f, -0.07f},
                              {2.02f, 0.0f, 0.0f, -0.1f}},
                             uiSwatch, iInner, 0.36f, 1.14f));
    };
    if (strLook == "novice_robe" || strLook == "starry_robe")
    {
        // A robe from the hem to the collar with bell sleeves, its trims
        // and belt; the starry one sown with stars, trimmed with gold, and
        // hooded.
        const bool bStarry = strLook == "starry_robe";
        const unsigned int uiCloth = bStarry ? STARS_A : CLOTH_A, uiTrim = bStarry ? GOLD : TRIM_B;
        const float fHem = fRobe > 0.0f ? fRobe : 0.4f;
        if (fRobe > 0.0f)
            v.push_back(k.Follow(TORSO, fHem, 1.6f, 0.02f, uiCloth));
        else
        {
            v.push_back(k.Skirt(fHem, 0.08f, uiCloth));
            v.push_back(k.Follow(TORSO, 1.0f, 1.6f, 0.02f, uiCloth));
        }
        v.push_back(k.Follow(TORSO, fHem, fHem + 0.06f, 0.03f, uiTrim));
        v.push_back(k.Follow(TORSO, 1.56f, 1.64f, 0.032f, uiTrim));
        v.push_back(k.Follow(TORSO, 1.17f, 1.23f, 0.035f, bStarry ? GOLD : ROPE_B));
        v.push_back(k.Ball("Bip01 Spine", Front(1.2f, 0.04f), 0.025f, uiTrim));
        k.Pair(v, ARMS, 0.98f, 1.58f, 0.018f, uiCloth, 0.06f);
        k.Pair(v, ARMS, 0.98f, 1.02f, 0.08f, uiTrim);
        if (bStarry)
            Hood(STARS_A, LINING);
        return true;
    }
    if (strLook == "leather_outfit")
    {
        // A jerkin to the hips with its belt and buckle, bracers and short
        // boots.
        v.push_back(k.Follow(TORSO, 0.97f, 1.6f, 0.018f, LEATHER_A));
        v.push_back(k.Skirt(0.85f, 0.03f, LEATHER_A, 0.0f, 1.0f, 0.012f));
        v.push_back(k.Follow(TORSO, 1.02f, 1.08f, 0.032f, TRIM_B));
        v.push_back(k.Ball("Bip01 Pelvis", Front(1.05f, 0.035f), 0.028f, GOLD));
        v.push_back(k.Follow(TORSO, 1.5f, 1.6f, 0.028f, LEATHER));
        k.Pair(v, ARMS, 1.0f, 1.16f, 0.014f, LEATHER, 0.01f);
        k.Pair(v, LEGS, 0.02f, 0.2f, 0.016f, LEATHER);
        k.Pair(v, LEGS, 0.17f, 0.22f, 0.03f, LEATHER);
        return true;
    }
    if (strLook == "night_outfit")
    {
        // A sleeveless tunic to mid-thigh in colour A (the arms keep the
        // class's colour), a sash, a scarf wound about the neck, dark gloves.
        v.push_back(k.Follow(TORSO, 1.0f, 1.6f, 0.018f, CLOTH_A));
        v.push_back(k.Skirt(0.68f, 0.05f, CLOTH_A));
        k.Pair(v, ARMS, 0.96f, 1.1f, 0.012f, CHARCOAL);
        v.push_back(k.Follow(TORSO, 1.1f, 1.18f, 0.03f, TRIM_B));
        v.push_back(k.Follow(TORSO, 1.56f, 1.68f, 0.03f, TRIM_B, 0.02f));
        return true;
    }
    if (strLook == "chain_mail")
    {
        // A hauberk to the knees with short sleeves, a tabard of colour A
        // over its front and back, and a belt.
        v.push_back(k.Follow(TORSO, 1.0f, 1.62f, 0.02f, CHAIN));
        v.push_back(k.Skirt(0.6f, 0.05f, CHAIN));
        k.Pair(v, ARMS, 1.28f, 1.58f, 0.018f, CHAIN, 0.025f);
        for (const float fMiddle : {0.25f, 0.75f})
        {
            v.push_back(k.Follow(TORSO, 1.02f, 1.56f, 0.036f, CLOTH_A, 0.0f, fMiddle - 0.11f, fMiddle + 0.11f));
            v.push_back(k.Skirt(0.66f, 0.05f, CLOTH_A, fMiddle - 0.09f, fMiddle + 0.09f, 0.035f));
        }
        v.push_back(k.Follow(TORSO, 1.04f, 1.1f, 0.05f, TRIM_B));
        v.push_back(k.Ball("Bip01 Pelvis", Front(1.07f, 0.05f), 0.03f, STEEL));
        return true;
    }
    if (strLook == "plate_armour")
    {
        // A breastplate, a gorget, faulds, vambraces, greaves and knee
        // cops, the plates tinted by colour A, and a belt.
        v.push_back(k.Follow(TORSO, 1.02f, 1.58f, 0.04f, PLATE_A));
        v.push_back(k.Follow(TORSO, 1.55f, 1.66f, 0.05f, STEEL));
        v.push_back(k.Skirt(0.74f, 0.06f, PLATE_A, 0.0f, 1.0f, 0.035f));
        v.push_back(k.Follow(TORSO, 1.02f, 1.08f, 0.06f, TRIM_B));
        v.push_back(k.Ball("Bip01 Pelvis", Front(1.05f, 0.06f), 0.032f, GOLD));
        k.Pair(v, ARMS, 1.0f, 1.2f, 0.02f, PLATE_A, 0.01f);
        k.Pair(v, LEGS, 0.08f, 0.44f, 0.022f, PLATE_A);
        k.Pair(v, LEGS, 0.43f, 0.55f, 0.03f, STEEL);
        return true;
    }
    if (strLook == "tunic")
    {
        // A plain belted tunic to mid-thigh, loose on any build.
        v.push_back(k.Follow(TORSO, 1.0f, 1.6f, 0.03f, CLOTH_A));
        v.push_back(k.Skirt(0.7f, 0.05f, CLOTH_A, 0.0f, 1.0f, 0.03f));
        v.push_back(k.Follow(TORSO, 1.08f, 1.14f, 0.045f, TRIM_B));
        return true;
    }
    const float fR = k.HeadRadius(1.82f);
    if (strLook == "wizard_hair")
    {
        // Long white hair down the back, and a beard to the chest.
        v.push_back(k.OnHead({{1.45f, 0.13f * fGirth, 0.1f * fGirth, -0.05f},
                              {1.62f, 0.12f, 0.1f, -0.03f},
                              {1.75f, fR + 0.018f, fR * 0.85f + 0.018f, -0.01f},
                              {1.86f, fR + 0.02f, fR * 0.85f + 0.02f, 0.0f},
                              {1.93f, fR * 0.6f + 0.015f, fR * 0.55f + 0.015f, 0.0f},
                              {1.97f, 0.0f, 0.0f, 0.0f}},
                             HAIR_WHITE, -1, 0.4f, 1.1f));
        v.push_back(k.OnHead({{1.5f, 0.0f, 0.0f, fR + 0.01f},
                              {1.55f, 0.045f, 0.03f, fR},
                              {1.64f, 0.075f, 0.045f, fR * 0.85f},
                              {1.72f, 0.07f, 0.04f, fR * 0.7f},
                              {1.74f, 0.0f, 0.0f, fR * 0.65f}},
                             HAIR_WHITE));
        return true;
    }
    if (strLook == "thief_hair")
    {
        // Short dark hair over the crown and the back of the head.
        v.push_back(k.OnHead({{1.815f, fR + 0.014f, fR * 0.85f + 0.014f, 0.0f},
                              {1.9f, fR * 0.8f + 0.014f, fR * 0.72f + 0.014f, -0.005f},
                              {1.96f, fR * 0.3f, fR * 0.3f, -0.01f},
                              {1.975f, 0.0f, 0.0f, -0.01f}},
                             HAIR_BROWN));
        v.push_back(k.OnHead({{1.69f, fR * 0.8f + 0.01f, fR * 0.7f + 0.01f, -0.01f},
                              {1.76f, fR + 0.012f, fR * 0.85f + 0.012f, -0.005f},
                              {1.83f, fR + 0.014f, fR * 0.85f + 0.014f, 0.0f}},
                             HAIR_BROWN, -1, 0.35f, 1.15f));
        return true;
    }
    if (strLook == "executioner_beard")
    {
        // A short black beard round the jaw, and hair cropped close over a
        // round skull.
        v.push_back(k.OnHead({{1.79f, fR + 0.01f, fR * 0.85f + 0.01f, -0.005f},
                              {1.86f, fR * 0.95f + 0.014f, fR * 0.82f + 0.014f, -0.005f},
                              {1.93f, fR * 0.6f + 0.012f, fR * 0.55f + 0.012f, -0.005f},
                              {1.965f, 0.0f, 0.0f, -0.005f}},
                             HAIR_BLACK, -1, 0.36f, 1.14f));
        v.push_back(k.OnHead({{1.83f, fR * 0.95f + 0.012f, fR * 0.82f + 0.012f, -0.005f},
                              {1.93f, fR * 0.6f + 0.012f, fR * 0.55f + 0.012f, -0.005f},
                              {1.965f, 0.0f, 0.0f, -0.005f}},
                             HAIR_BLACK));
        v.push_back(k.OnHead({{1.63f, fR * 0.65f, fR * 0.55f, 0.01f},
                              {1.68f, fR * 0.95f + 0.016f, fR * 0.8f + 0.016f, 0.0f},
                              {1.74f, fR + 0.014f, fR * 0.85f + 0.014f, 0.0f}},
                             HAIR_BLACK, -1, 0.05f, 0.45f));
        return true;
    }
    if (strLook == "pointed_hat")
    {
        // A wide brim and a tall cone, a gold band round its foot.
        v.push_back(k.OnHead({{1.855f, fR + 0.01f, fR + 0.01f, -0.01f},
                              {1.855f, 0.26f, 0.26f, -0.01f},
                              {1.875f, 0.26f, 0.26f, -0.01f},
                              {1.875f, fR + 0.02f, fR + 0.02f, -0.01f},
                              {2.15f, fR * 0.45f, fR * 0.45f, -0.03f},
                              {2.35f, 0.02f, 0.02f, -0.09f},
                              {2.38f, 0.0f, 0.0f, -0.11f}},
                             CLOTH_B));
        v.push_back(k.OnHead(
            {{1.875f, fR + 0.026f, fR + 0.026f, -0.01f}, {1.93f, fR * 0.92f + 0.026f, fR * 0.92f + 0.026f, -0.012f}},
            GOLD));
        return true;
    }
    if (strLook == "thief_hood")
    {
        Hood(CLOTH_B, LINING);
        return true;
    }
    if (strLook == "executioner_hood")
    {
        // A closed hood drawn to a point, over the shoulders, two eye holes
        // glowing in the dark.
        v.push_back(k.OnHead({{1.48f, 0.24f * fGirth, 0.18f * fGirth, 0.0f},
                              {1.6f, 0.15f * fGirth + 0.02f, 0.12f * fGirth + 0.02f, 0.0f},
                              {1.68f, fR + 0.025f, fR * 0.85f + 0.025f, 0.0f},
                              {1.84f, fR + 0.03f, fR * 0.85f + 0.03f, 0.0f},
                              {1.98f, fR * 0.5f, fR * 0.45f, -0.01f},
                              {2.12f, 0.0f, 0.0f, -0.03f}},
                             CLOTH_B));
        const float fEyeZ = k.HeadZ(1.785f);
        for (const float fX : {-0.04f, 0.04f})
            v.push_back(k.Ball("Bip01 Head", {fX * kShape.m_fHead, fR * 0.85f + 0.022f, fEyeZ}, 0.016f, EYES));
        return true;
    }
    if (strLook == "cap")
    {
        // A round felt cap with a short peak in front.
        v.push_back(k.OnHead({{1.83f, fR + 0.015f, fR * 0.85f + 0.015f, 0.0f},
                              {1.92f, fR * 0.85f + 0.02f, fR * 0.75f + 0.02f, -0.005f},
                              {1.99f, fR * 0.3f, fR * 0.3f, -0.01f},
                              {2.0f, 0.0f, 0.0f, -0.01f}},
                             FELT));
        v.push_back(k.OnHead({{1.83f, fR + 0.015f, fR * 0.85f + 0.015f, 0.0f},
                              {1.83f, fR + 0.07f, fR * 0.85f + 0.09f, 0.0f},
                              {1.845f, fR + 0.015f, fR * 0.85f + 0.015f, 0.0f}},
                             FELT, -1, 0.1f, 0.4f));
        return true;
    }
    if (strLook == "mantle")
    {
        // A short mantle over the shoulders, closed by a gold clasp.
        CPiece kMantle = k.Follow(TORSO, 1.6f, 1.64f, 0.035f, DEEP_BLUE);
        kMantle.m_iInner = LINING;
        kMantle.m_vRings = {{1.3f * fHeight, 0.38f * fGirth, 0.27f * fGirth, 0.0f, 0.0f},
                            {1.42f * fHeight, 0.37f * fGirth, 0.24f * fGirth, 0.0f, 0.0f},
                            {1.52f * fHeight, 0.33f * fGirth, 0.19f * fGirth, 0.0f, 0.0f},
                            {1.6f * fHeight, 0.2f * fGirth, 0.14f * fGirth, 0.0f, 0.0f},
                            {1.65f * fHeight, 0.1f * fGirth + 0.03f, 0.08f * fGirth + 0.03f, 0.0f, 0.0f}};
        v.push_back(kMantle);
        v.push_back(k.Ball("Bip01 Spine1", {0.0f, 0.15f * fGirth + 0.02f, 1.58f * fHeight}, 0.03f, GOLD));
        return true;
    }
    if (strLook == "starry_cape")
    {
        // A cape over the shoulders and the back down to the waist, the
        // robe's colour below it in sight of the match's camera; two clasps.
        v.push_back(k.Cape(1.12f, STARS_BLUE, LINING));
        for (const float fX : {-0.13f, 0.13f})
            v.push_back(k.Ball("Bip01 Spine1", {fX * fGirth, 0.12f * fGirth, 1.58f * fHeight}, 0.025f, GOLD));
        return true;
    }
    if (strLook == "belt_pouches")
    {
        // A belt slung low with three pouches and a knife's sheath.
        v.push_back(k.Follow(TORSO, 1.0f, 1.06f, 0.038f, LEATHER));
        const float fOut = k.Torso(1.03f) + 0.05f;
        for (const float fTurn : {0.05f, 0.45f, 0.62f})
        {
            const float fAngle = fTurn * 6.2831853f;
            CPiece kPouch = k.Ball("Bip01 Pelvis", NiPoint3::ZERO, 0.01f, LEATHER);
            kPouch.m_vRings.clear();
            const float fCx = fOut * std::cos(fAngle), fCy = fOut * 0.75f * std::sin(fAngle);
            for (const auto& kRing : std::vector<std::array<float, 2>>{
                     {0.9f, 0.0f}, {0.905f, 0.045f}, {0.99f, 0.05f}, {1.0f, 0.05f}, {1.01f, 0.0f}})
                kPouch.m_vRings.push_back({kRing[0] * fHeight, kRing[1], kRing[1] * 0.7f, fCx, fCy});
            v.push_back(kPouch);
        }
        CPiece kSheath = k.Ball("Bip01 Pelvis", NiPoint3::ZERO, 0.01f, CHARCOAL);
        kSheath.m_vRings = {{0.74f * fHeight, 0.0f, 0.0f, 0.0f, -fOut * 0.8f},
                            {0.76f * fHeight, 0.02f, 0.012f, 0.0f, -fOut * 0.8f},
                            {1.02f * fHeight, 0.03f, 0.015f, 0.0f, -fOut * 0.8f},
                            {1.03f * fHeight, 0.0f, 0.0f, 0.0f, -fOut * 0.8f}};
        v.push_back(kSheath);
        return true;
    }
    if (strLook == "pauldrons")
    {
        k.Pauldrons(v, STEEL, LEATHER);
        v.push_back(k.Follow(TORSO, 1.44f, 1.5f, 0.03f, LEATHER));
        return true;
    }
    if (strLook == "starry_scarf" || strLook == "scarf")
    {
        // A scarf wound about the neck, its two ends hanging in front: sown
        // with stars, or a plain red one.
        const unsigned int uiCloth = strLook == "scarf" ? BLOOD_RED : STARS_BLUE;
        v.push_back(k.Follow(TORSO, 1.56f, 1.68f, 0.035f, uiCloth, 0.015f));
        for (const float fX : {-0.06f, 0.05f})
        {
            CPiece kEnd = k.Ball("Bip01 Spine1", NiPoint3::ZERO, 0.01f, uiCloth);
            const float fY = k.Torso(1.45f) * 0.7f + 0.035f;
            kEnd.m_vstrBones = {"Bip01 Spine", "Bip01 Spine1", "Bip01 Neck"};
            kEnd.m_vRings = {{1.05f * fHeight, 0.0f, 0.0f, fX * fGirth, fY},
                             {1.07f * fHeight, 0.045f, 0.01f, fX * fGirth, fY},
                             {1.58f * fHeight, 0.04f, 0.01f, fX * fGirth, fY - 0.01f},
                             {1.6f * fHeight, 0.0f, 0.0f, fX * fGirth, fY - 0.01f}};
            v.push_back(kEnd);
        }
        return true;
    }
    if (strLook == "shadow_cloak")
    {
        // A long black cloak from the shoulders to the calves.
        v.push_back(k.Cape(0.3f, CHARCOAL, DEEP_BLUE));
        v.push_back(k.Follow(TORSO, 1.56f, 1.64f, 0.04f, CHARCOAL));
        v.push_back(k.Ball("Bip01 Spine1", {0.0f, 0.15f * fGirth + 0.03f, 1.58f * fHeight}, 0.025f, STEEL));
        return true;
    }
    if (strLook == "leather_apron")
    {
        // A heavy apron from the chest to the knees, strapped at the neck
        // and the waist.
        v.push_back(k.Follow(TORSO, 1.02f, 1.5f, 0.045f, LEATHER, 0.0f, 0.13f, 0.37f));
        v.push_back(k.Skirt(0.5f, 0.03f, LEATHER, 0.14f, 0.36f, 0.045f));
        v.push_back(k.Follow(TORSO, 1.16f, 1.2f, 0.05f, LEATHER));
        v.push_back(k.Follow(TORSO, 1.58f, 1.62f, 0.05f, LEATHER));
        return true;
    }
    return false;
}
} // namespace

NiNodePtr MakeCostume(const std::string& strName, const std::string& strLook, const std::string& strTexture,
                      CBodyShape kShape, std::string* pstrError)
{
    kShape.m_bHandOnArm = true;
    const CCostumeTailor kTailor(kShape);
    std::vector<CPiece> vkPieces;
    if (!CostumePieces(strLook, kTailor, vkPieces))
    {
        if (pstrError)
            *pstrError = "unknown costume look \"" + strLook + "\"";
        return nullptr;
    }
    NiNodePtr spRoot = MakeNode("Part", NiPoint3::ZERO);
    const std::vector<CBone> vBones = Skeleton(kShape);
    std::map<std::string, unsigned int> kIndex;
    const std::vector<NiNode*> vpkBones = BuildSkeleton(spRoot, vBones, kIndex);
    spRoot->Update(0.0f);
    CCostumeMesh kMesh(vBones, kIndex);
    for (const CPiece& kPiece : vkPieces)
        kMesh.Add(kPiece);
    NiNodePtr spPart = MakeNode(strName, NiPoint3::ZERO);
    spPart->AttachChild(kMesh.MakeShape(strName, strTexture, vpkBones));
    spRoot->AttachChild(spPart);
    return spRoot;
}

NiControllerSequencePtr MakeWalkSequence()
{
    NiControllerSequencePtr spSequence = new NiControllerSequence;
    spSequence->SetName("walk");
    spSequence->SetCycleType(NiTimeController::LOOP);
    spSequence->SetBeginKeyTime(0.0f);
    spSequence->SetEndKeyTime(1.0f);
    const NiQuaternion kLeft(0.3f, NiPoint3::UNIT_Y);
    const NiQuaternion kRight(-0.3f, NiPoint3::UNIT_Y);
    spSequence->AddInterpolator(
        MakeInterpolator({{0.0f, {0.0f, 0.0f, 1.0f}}, {0.5f, {0.0f, 0.0f, 1.05f}}, {1.0f, {0.0f, 0.0f, 1.0f}}}, {}),
        "Bip01");
    spSequence->AddInterpolator(MakeInterpolator({}, {{0.0f, kLeft}, {0.5f, kRight}, {1.0f, kLeft}}), "Bip01 Spine");
    spSequence->AddInterpolator(
        MakeInterpolator({{0.0f, {0.4f, 0.2f, 0.3f}}, {0.5f, {0.4f, -0.2f, 0.3f}}, {1.0f, {0.4f, 0.2f, 0.3f}}}, {}),
        "Bip01 R Hand");
    NiTextKeyExtraDataPtr spKeys = new NiTextKeyExtraData;
    spKeys->SetKeys({{0.0f, "start"}, {0.5f, "step"}, {1.0f, "end"}});
    spSequence->SetTextKeys(spKeys);
    return spSequence;
}

NiControllerSequencePtr MakeIdleSequence()
{
    NiControllerSequencePtr spSequence = new NiControllerSequence;
    spSequence->SetName("idle");
    spSequence->SetCycleType(NiTimeController::LOOP);
    spSequence->SetBeginKeyTime(0.0f);
    spSequence->SetEndKeyTime(2.0f);
    spSequence->AddInterpolator(MakeInterpolator({}, {{0.0f, NiQuaternion::IDENTITY},
                                                      {1.0f, NiQuaternion(0.2f, NiPoint3::UNIT_X)},
                                                      {2.0f, NiQuaternion::IDENTITY}}),
                                "Bip01 Head");
    spSequence->AddInterpolator(MakeInterpolator({{0.0f, {0.0f, 0.0f, 1.0f}}, {2.0f, {0.0f, 0.0f, 1.0f}}}, {}),
                                "Bip01");
    NiTextKeyExtraDataPtr spKeys = new NiTextKeyExtraData;
    spKeys->SetKeys({{0.0f, "start"}, {2.0f, "end"}});
    spSequence->SetTextKeys(spKeys);
    return spSequence;
}

namespace
{
using M = EClipMotion;
} // namespace

const std::vector<CHeroClip> HERO_CLIPS = {
    {0, "idle", 1.666f, true, M::Stand},
    {1, "run", 0.833f, true, M::Run},
    {2, "walk", 0.833f, true, M::Walk},
    {3, "blow1", 1.0f, false, M::Blow},
    {4, "blow2", 1.0f, false, M::Blow},
    // The hero preview's own blow and gesture.
    {5, "blow3", 1.0f, false, M::Blow},
    {6, "signature", 1.5f, false, M::Sweep},
    {7, "death", 3.083f, false, M::Fall},
    {8, "stun", 0.166f, false, M::Stun},
    {9, "silentmove", 0.5f, true, M::Sneak},
    {10, "gesture2", 0.5f, false, M::Point},
    {11, "mecanism", 1.0f, false, M::Work},
    {12, "cast", 1.666f, true, M::Cast},
    {13, "gesture", 0.5f, false, M::Point},
    {14, "concentration", 1.0f, true, M::Concentrate},
    {15, "breathingcarry", 1.666f, true, M::CarryStand},
    {16, "carry", 0.833f, true, M::CarryWalk},
    {17, "throw", 0.5f, false, M::Throw},
    {18, "lose", 2.5f, true, M::Lose},
    {19, "win", 2.5f, true, M::Win},
    {20, "wait", 4.0f, false, M::LookAbout},
    {21, "preview", 1.666f, true, M::Stand},
};

std::vector<CHeroClip> MonsterClips(const std::string& strColumn)
{
    const bool bPatrol = strColumn == "patrol";
    const bool bBoss = strColumn == "boss";
    if (!bPatrol && !bBoss && strColumn != "standing")
        return {};
    std::vector<CHeroClip> vkClips = {
        {0, "idle", 1.666f, true, M::Stand},
        {1, "walk", bPatrol ? 1.166f : 0.833f, true, M::Walk},
        {2, "blow1", 1.0f, false, M::Blow},
        {3, "blow2", 1.0f, false, M::Blow},
        {4, "death", bBoss ? 2.5f : 1.666f, false, M::Fall},
        {6, "signature", 1.5f, false, M::Sweep},
        {8, "concentration", 1.0f, true, M::Concentrate},
    };
    // Patrols and bosses play their walk for the jinx; bosses cast with 9.
    if (!bPatrol && !bBoss)
        vkClips.push_back({7, "gesture", 0.5f, false, M::Point});
    vkClips.push_back({bBoss ? 9u : 12u, "cast", 1.666f, true, M::Cast});
    return vkClips;
}

namespace
{
// One key pose of a clip: at a share of its length, each named bone turned
// by angles about x, then y, then z (radians, in its parent's axes; x
// positive swings a hanging limb ahead, towards +y, and tips the upright
// spine back), the pelvis "Bip01" raised (or lowered) and tipped so.
struct CKeyPose
{
    float m_fAt;
    std::map<std::string, NiPoint3> m_kTurns;
    float m_fLift = 0.0f;
};

// The angles are those of the character shaped facing +y; turned half round
// with it, its x and y axes run the other way.
NiQuaternion Turn(const NiPoint3& kAngles)
{
    return NiQuaternion(kAngles.z, NiPoint3::UNIT_Z) * NiQuaternion(-kAngles.y, NiPoint3::UNIT_Y) *
           NiQuaternion(-kAngles.x, NiPoint3::UNIT_X);
}

// The bones of the game's characters, which the part pieces and the weapon
// follow.
const char* const L_THIGH = "Bip01 L Thigh";
const char* const R_THIGH = "Bip01 R Thigh";
const char* const L_CALF = "Bip01 L Calf";
const char* const R_CALF = "Bip01 R Calf";
const char* const L_FOOT = "Bip01 L Foot";
const char* const R_FOOT = "Bip01 R Foot";
const char* const L_ARM = "Bip01 L UpperArm";
const char* const R_ARM = "Bip01 R UpperArm";
const char* const L_FOREARM = "Bip01 L Forearm";
const char* const R_FOREARM = "Bip01 R Forearm";
const char* const R_HAND = "Bip01 R Hand";
const char* const SPINE = "Bip01 Spine";
const char* const SPINE1 = "Bip01 Spine1";
const char* const HEAD = "Bip01 Head";
const char* const PELVIS = "Bip01";

// A stride's four poses (the left leg ahead, passing, the right ahead,
// passing) and back to the first: the legs swing by fStride about the
// crouch fBend, the knee of the leg swung through lifts, the arms swing
// against the legs by fArms (none when they are held up), the body rises as
// a leg passes under it and leans by fLean.
std::vector<CKeyPose> Stride(float fStride, float fBend, float fArms, float fLean, float fLift,
                             const std::map<std::string, NiPoint3>& kHeld)
{
    std::vector<CKeyPose> vkPoses;
    for (int i = 0; i <= 4; ++i)
    {
        const float fSide = (i % 4 == 0) ? 1.0f : (i == 2 ? -1.0f : 0.0f);
        const bool bPassing = i % 2 == 1;
        // Which leg swings through while passing: the right after the left leads.
        const bool bRightSwings = i == 1;
        CKeyPose kPose{static_cast<float>(i) * 0.25f, kHeld, (bPassing ? fLift : 0.0f) - fBend * 0.15f};
        kPose.m_kTurns[L_THIGH] = {fBend + fSide * fStride, 0.0f, 0.0f};
        kPose.m_kTurns[R_THIGH] = {fBend - fSide * fStride, 0.0f, 0.0f};
        const float fLeftKnee = bPassing && !bRightSwings ? -0.9f - fBend : (fSide < 0.0f ? -0.4f : -0.05f) - fBend;
        const float fRightKnee = bPassing && bRightSwings ? -0.9f - fBend : (fSide > 0.0f ? -0.4f : -0.05f) - fBend;
        kPose.m_kTurns[L_CALF] = {fLeftKnee * (0.6f + fStride), 0.0f, 0.0f};
        kPose.m_kTurns[R_CALF] = {fRightKnee * (0.6f + fStride), 0.0f, 0.0f};
        kPose.m_kTurns[L_FOOT] = {-(kPose.m_kTurns[L_THIGH].x + kPose.m_kTurns[L_CALF].x) * 0.5f, 0.0f, 0.0f};
        kPose.m_kTurns[R_FOOT] = {-(kPose.m_kTurns[R_THIGH].x + kPose.m_kTurns[R_CALF].x) * 0.5f, 0.0f, 0.0f};
        kPose.m_kTurns[SPINE] = {fLean, 0.0f, fSide * 0.08f};
        if (fArms > 0.0f)
        {
            kPose.m_kTurns[L_ARM] = {-fSide * fArms, 0.0f, -0.08f};
            kPose.m_kTurns[R_ARM] = {fSide * fArms * 0.6f, 0.0f, 0.08f};
            kPose.m_kTurns[L_FOREARM] = {0.2f + fArms, 0.0f, 0.0f};
            // The weapon stays near upright as the arm swings.
            kPose.m_kTurns[R_FOREARM] = {0.3f, 0.0f, 0.0f};
            kPose.m_kTurns[R_HAND] = {-0.3f - fSide * fArms * 0.6f, 0.0f, 0.0f};
        }
        vkPoses.push_back(std::move(kPose));
    }
    return vkPoses;
}

// The arms held up over the head, the hands under a carried object.
const std::map<std::string, NiPoint3> ARMS_UP = {{L_ARM, {2.75f, 0.0f, 0.25f}},
                                                 {R_ARM, {2.75f, 0.0f, -0.25f}},
                                                 {L_FOREARM, {0.35f, 0.0f, 0.0f}},
                                                 {R_FOREARM, {0.35f, 0.0f, 0.0f}},
                                                 {R_HAND, {-3.1f, 0.0f, 0.0f}}};

std::vector<CKeyPose> KeyPoses(EClipMotion eMotion)
{
    switch (eMotion)
    {
    case M::Walk:
        return Stride(0.45f, 0.0f, 0.35f, -0.05f, 0.04f, {});
    case M::Run:
        return Stride(0.75f, 0.1f, 0.6f, -0.3f, 0.07f, {});
    case M::Sneak:
        return Stride(0.3f, 0.55f, 0.15f, -0.45f, 0.02f, {});
    case M::CarryWalk:
        return Stride(0.4f, 0.0f, 0.0f, 0.0f, 0.03f, ARMS_UP);
    case M::CarryStand:
    {
        std::map<std::string, NiPoint3> kLow = ARMS_UP;
        kLow[SPINE1] = {0.04f, 0.0f, 0.0f};
        return {{0.0f, ARMS_UP}, {0.5f, kLow, -0.02f}, {1.0f, ARMS_UP}};
    }
    case M::Blow:
    {
        // Raised behind the shoulder, brought down ahead by the middle (the
        // "hit" key) with a step of the left foot, held there a moment, and
        // back.
        const std::map<std::string, NiPoint3> kStruck = {
            {R_ARM, {1.45f, 0.0f, -0.1f}}, {R_FOREARM, {0.1f, 0.0f, 0.0f}}, {R_HAND, {-3.1f, 0.0f, 0.0f}},
            {L_ARM, {-0.4f, 0.0f, -0.2f}}, {SPINE, {-0.2f, 0.0f, -0.15f}},  {L_THIGH, {0.45f, 0.0f, 0.0f}},
            {L_CALF, {-0.3f, 0.0f, 0.0f}}, {R_THIGH, {-0.25f, 0.0f, 0.0f}}};
        return {{0.0f, {}},
                {0.25f,
                 {{R_ARM, {2.6f, 0.0f, 0.1f}},
                  {R_FOREARM, {0.5f, 0.0f, 0.0f}},
                  {R_HAND, {-2.1f, 0.0f, 0.0f}},
                  {L_ARM, {0.5f, 0.0f, -0.2f}},
                  {SPINE, {0.12f, 0.0f, 0.25f}}}},
                {0.42f, kStruck, -0.05f},
                {0.6f, kStruck, -0.05f},
                {0.8f,
                 {{R_ARM, {0.9f, 0.0f, 0.0f}},
                  {R_FOREARM, {0.2f, 0.0f, 0.0f}},
                  {R_HAND, {-1.6f, 0.0f, 0.0f}},
                  {SPINE, {-0.08f, 0.0f, -0.05f}},
                  {L_THIGH, {0.2f, 0.0f, 0.0f}}}},
                {1.0f, {}}};
    }
    case M::Throw:
        // Both hands from over the head to ahead.
        return {{0.0f, ARMS_UP},
                {0.3f, {{L_ARM, {3.0f, 0.0f, 0.2f}}, {R_ARM, {3.0f, 0.0f, -0.2f}}, {SPINE, {0.25f, 0.0f, 0.0f}}}},
                {0.5f,
                 {{L_ARM, {1.5f, 0.0f, 0.1f}},
                  {R_ARM, {1.5f, 0.0f, -0.1f}},
                  {R_HAND, {-3.0f, 0.0f, 0.0f}},
                  {SPINE, {-0.25f, 0.0f, 0.0f}},
                  {L_THIGH, {0.4f, 0.0f, 0.0f}}}},
                {1.0f, {}}};
    case M::Sweep:
        // The weapon held out to the side, swept round the body from the
        // right to the left.
        return {{0.0f, {}},
                {0.25f,
                 {{R_ARM, {0.6f, 1.3f, 0.0f}},
                  {R_HAND, {-1.4f, 0.0f, 0.0f}},
                  {SPINE, {0.0f, 0.0f, 0.7f}},
                  {L_ARM, {0.0f, -0.6f, 0.0f}}}},
                {0.5f,
                 {{R_ARM, {1.2f, 1.1f, 0.0f}},
                  {R_HAND, {-2.2f, 0.0f, 0.0f}},
                  {SPINE, {-0.1f, 0.0f, -0.1f}},
                  {L_ARM, {0.0f, -0.8f, 0.0f}},
                  {L_THIGH, {0.3f, 0.0f, 0.0f}}},
                 -0.06f},
                {0.75f,
                 {{R_ARM, {1.4f, 0.6f, 0.0f}},
                  {R_HAND, {-2.4f, 0.0f, 0.0f}},
                  {SPINE, {-0.1f, 0.0f, -0.7f}},
                  {L_ARM, {0.0f, -0.6f, 0.0f}}}},
                {1.0f, {}}};
    case M::Point:
    {
        const std::map<std::string, NiPoint3> kAhead = {
            {R_ARM, {1.5f, 0.0f, 0.0f}}, {R_HAND, {-3.0f, 0.0f, 0.0f}}, {SPINE, {-0.05f, 0.0f, -0.15f}}};
        return {{0.0f, {}}, {0.4f, kAhead}, {0.7f, kAhead}, {1.0f, {}}};
    }
    case M::Work:
    {
        const std::map<std::string, NiPoint3> kDown = {{SPINE, {-0.5f, 0.0f, 0.0f}},  {L_ARM, {1.0f, 0.0f, 0.0f}},
                                                       {R_ARM, {1.0f, 0.0f, 0.0f}},   {R_HAND, {-1.0f, 0.0f, 0.0f}},
                                                       {L_THIGH, {0.4f, 0.0f, 0.0f}}, {L_CALF, {-0.6f, 0.0f, 0.0f}},
                                                       {R_THIGH, {0.4f, 0.0f, 0.0f}}, {R_CALF, {-0.6f, 0.0f, 0.0f}}};
        std::map<std::string, NiPoint3> kPull = kDown;
        kPull[L_ARM] = kPull[R_ARM] = {0.5f, 0.0f, 0.0f};
        return {{0.0f, {}}, {0.3f, kDown, -0.12f}, {0.6f, kPull, -0.12f}, {1.0f, {}}};
    }
    case M::Cast:
    {
        // Both arms raised ahead, the weapon held high, pulsing.
        std::map<std::string, NiPoint3> kRaised = {{L_ARM, {2.1f, 0.0f, 0.3f}},     {R_ARM, {2.1f, 0.0f, -0.3f}},
                                                   {L_FOREARM, {0.3f, 0.0f, 0.0f}}, {R_FOREARM, {0.3f, 0.0f, 0.0f}},
                                                   {R_HAND, {-1.6f, 0.0f, 0.0f}},   {HEAD, {0.2f, 0.0f, 0.0f}},
                                                   {SPINE, {0.1f, 0.0f, 0.0f}}};
        std::map<std::string, NiPoint3> kHigh = kRaised;
        kHigh[L_ARM] = {2.5f, 0.0f, 0.45f};
        kHigh[R_ARM] = {2.5f, 0.0f, -0.45f};
        return {{0.0f, kRaised}, {0.5f, kHigh, 0.03f}, {1.0f, kRaised}};
    }
    case M::Concentrate:
    {
        const std::map<std::string, NiPoint3> kHands = {
            {L_ARM, {0.9f, 0.0f, 0.3f}},     {R_ARM, {0.9f, 0.0f, -0.3f}},  {L_FOREARM, {1.1f, 0.0f, 0.0f}},
            {R_FOREARM, {1.1f, 0.0f, 0.0f}}, {R_HAND, {-2.0f, 0.0f, 0.0f}}, {HEAD, {-0.35f, 0.0f, 0.0f}}};
        std::map<std::string, NiPoint3> kDeeper = kHands;
        kDeeper[HEAD] = {-0.45f, 0.0f, 0.0f};
        return {{0.0f, kHands}, {0.5f, kDeeper, -0.02f}, {1.0f, kHands}};
    }
    case M::Stun:
        // Thrown back by the blow, then slumped and dazed, where it stays.
        return {{0.0f, {}},
                {0.4f,
                 {{SPINE, {0.35f, 0.0f, 0.0f}},
                  {HEAD, {0.4f, 0.0f, 0.0f}},
                  {L_ARM, {0.3f, -0.6f, 0.0f}},
                  {R_ARM, {0.3f, 0.6f, 0.0f}}}},
                {1.0f,
                 {{SPINE, {-0.3f, 0.0f, 0.1f}},
                  {HEAD, {-0.45f, 0.3f, 0.0f}},
                  {L_ARM, {0.1f, -0.15f, 0.0f}},
                  {R_ARM, {0.1f, 0.15f, 0.0f}},
                  {L_THIGH, {0.35f, 0.0f, 0.0f}},
                  {R_THIGH, {0.3f, 0.0f, 0.0f}},
                  {L_CALF, {-0.6f, 0.0f, 0.0f}},
                  {R_CALF, {-0.55f, 0.0f, 0.0f}}},
                 -0.1f}};
    case M::Fall:
    {
        // Struck back, then over onto the back, the arms flung out; lying.
        const std::map<std::string, NiPoint3> kLying = {
            {PELVIS, {1.5707964f, 0.0f, 0.0f}}, {L_ARM, {0.3f, -1.3f, 0.0f}},   {R_ARM, {0.2f, 1.2f, 0.0f}},
            {HEAD, {0.2f, 0.0f, 0.5f}},         {L_THIGH, {0.0f, -0.2f, 0.0f}}, {R_THIGH, {0.35f, 0.15f, 0.0f}},
            {R_CALF, {-0.7f, 0.0f, 0.0f}}};
        return {{0.0f, {}},
                {FALL_SHARE * 0.4f,
                 {{SPINE, {0.35f, 0.0f, 0.0f}},
                  {HEAD, {0.4f, 0.0f, 0.0f}},
                  {L_ARM, {1.2f, -0.4f, 0.0f}},
                  {R_ARM, {1.2f, 0.4f, 0.0f}}}},
                {FALL_SHARE, kLying},
                {1.0f, kLying}};
    }
    case M::LookAbout:
        return {{0.0f, {}},
                {0.25f, {{HEAD, {0.0f, 0.0f, 0.7f}}, {SPINE, {0.0f, 0.0f, 0.2f}}}},
                {0.5f, {{HEAD, {0.0f, 0.0f, 0.7f}}, {SPINE, {0.0f, 0.0f, 0.2f}}}},
                {0.75f, {{HEAD, {0.0f, 0.0f, -0.7f}}, {SPINE, {0.0f, 0.0f, -0.2f}}}},
                {1.0f, {}}};
    case M::Win:
    {
        const std::map<std::string, NiPoint3> kCheer = {{L_ARM, {2.9f, 0.0f, 0.5f}},
                                                        {R_ARM, {2.9f, 0.0f, -0.5f}},
                                                        {R_HAND, {-2.9f, 0.0f, 0.0f}},
                                                        {HEAD, {0.25f, 0.0f, 0.0f}}};
        std::map<std::string, NiPoint3> kJump = kCheer;
        kJump[L_ARM] = {3.0f, 0.0f, 0.7f};
        kJump[R_ARM] = {3.0f, 0.0f, -0.7f};
        return {{0.0f, kCheer}, {0.25f, kJump, 0.12f}, {0.5f, kCheer}, {0.75f, kJump, 0.12f}, {1.0f, kCheer}};
    }
    case M::Lose:
    {
        const std::map<std::string, NiPoint3> kHung = {{HEAD, {-0.6f, 0.0f, 0.0f}},
                                                       {SPINE, {-0.2f, 0.0f, 0.0f}},
                                                       {SPINE1, {-0.15f, 0.0f, 0.0f}},
                                                       {L_ARM, {0.1f, 0.0f, 0.1f}},
                                                       {R_ARM, {0.1f, 0.0f, -0.1f}}};
        std::map<std::string, NiPoint3> kSigh = kHung;
        kSigh[HEAD] = {-0.4f, 0.0f, -0.3f};
        return {{0.0f, kHung}, {0.5f, kSigh, -0.03f}, {1.0f, kHung}};
    }
    case M::Stand:
        break;
    }
    // Breathing, the weapon held upright before the chest: the chest rises,
    // the arms ease out and the head lifts.
    return {{0.0f, {{R_ARM, {0.3f, 0.0f, 0.0f}}, {R_FOREARM, {1.2f, 0.0f, 0.0f}}, {R_HAND, {-1.5f, 0.0f, 0.0f}}}},
            {0.5f,
             {{SPINE1, {0.04f, 0.0f, 0.0f}},
              {HEAD, {0.06f, 0.0f, 0.0f}},
              {L_ARM, {0.0f, 0.0f, -0.06f}},
              {R_ARM, {0.3f, 0.0f, 0.06f}},
              {R_FOREARM, {1.25f, 0.0f, 0.0f}},
              {R_HAND, {-1.6f, 0.0f, 0.0f}}},
             0.01f},
            {1.0f, {{R_ARM, {0.3f, 0.0f, 0.0f}}, {R_FOREARM, {1.2f, 0.0f, 0.0f}}, {R_HAND, {-1.5f, 0.0f, 0.0f}}}}};
}

// Every bone of the character is driven by the clip, at rest but where its
// key poses turn it, so that no clip leaves a bone where an interrupted one
// had it; a bone's rest place is its interpolator's pose for the channels
// without keys.
NiControllerSequencePtr MakeBipedClipSequence(const CHeroClip& kClip, const std::vector<CBone>& vBones)
{
    NiControllerSequencePtr spSequence = new NiControllerSequence;
    spSequence->SetName(kClip.m_szName);
    spSequence->SetCycleType(kClip.m_bLoop ? NiTimeController::LOOP : NiTimeController::CLAMP);
    spSequence->SetBeginKeyTime(0.0f);
    spSequence->SetEndKeyTime(kClip.m_fDuration);
    const float fEnd = kClip.m_fDuration;
    const std::vector<CKeyPose> vkPoses = KeyPoses(kClip.m_eMotion);
    std::map<std::string, NiPoint3> kParentAt;
    for (const CBone& kBone : vBones)
        kParentAt[kBone.m_strName] = kBone.m_kAt;
    for (const CBone& kBone : vBones)
    {
        const auto it = kParentAt.find(kBone.m_strParent);
        const NiPoint3 kRest = kBone.m_kAt - (it == kParentAt.end() ? NiPoint3::ZERO : it->second);
        const bool bPelvis = kBone.m_strName == PELVIS;
        const bool bTurned =
            std::any_of(vkPoses.begin(), vkPoses.end(),
                        [&kBone](const CKeyPose& kPose) { return kPose.m_kTurns.count(kBone.m_strName) != 0; });
        std::vector<std::pair<float, NiPoint3>> vPos;
        std::vector<std::pair<float, NiQuaternion>> vRot;
        for (const CKeyPose& kPose : vkPoses)
        {
            const float fAt = kPose.m_fAt * fEnd;
            const auto itTurn = kPose.m_kTurns.find(kBone.m_strName);
            const NiPoint3 kAngles = itTurn == kPose.m_kTurns.end() ? NiPoint3::ZERO : itTurn->second;
            if (bTurned)
                vRot.push_back({fAt, Turn(kAngles)});
            if (bPelvis)
            {
                // A pelvis tipped to lie sinks to the fallen height.
                const float fLying = std::min(1.0f, std::fabs(kAngles.x) / 1.5707964f);
                const float fHeight = kRest.z + kPose.m_fLift;
                vPos.push_back({fAt, {kRest.x, kRest.y, fHeight + fLying * (FALLEN_PELVIS_HEIGHT - fHeight)}});
            }
        }
        NiTransformInterpolatorPtr spInterpolator = MakeInterpolator(std::move(vPos), std::move(vRot));
        NiQuatTransform& kPose = spInterpolator->GetPoseValue();
        kPose.m_kTranslate = kRest;
        kPose.m_kRotate = NiQuaternion::IDENTITY;
        kPose.m_fScale = 1.0f;
        spSequence->AddInterpolator(spInterpolator, kBone.m_strName.c_str());
    }
    NiTextKeyExtraDataPtr spKeys = new NiTextKeyExtraData;
    spKeys->SetKeys({{0.0f, "start"}, {fEnd * 0.5f, "hit"}, {fEnd, "end"}});
    spSequence->SetTextKeys(spKeys);
    return spSequence;
}
} // namespace

NiNodePtr MakeAnimatedCharacter(const std::string& strName)
{
    NiNodePtr spRoot = MakeCharacter(strName, "");
    NiNodePtr spSpinner = MakeBox(strName + "Spinner", 0.05f);
    NiTransformControllerPtr spSpin = new NiTransformController;
    spSpin->SetInterpolator(MakeInterpolator({}, {{0.0f, NiQuaternion::IDENTITY},
                                                  {0.5f, NiQuaternion(3.1415927f, NiPoint3::UNIT_Z)},
                                                  {1.0f, NiQuaternion::IDENTITY}}));
    spSpin->SetBeginKeyTime(0.0f);
    spSpin->SetEndKeyTime(1.0f);
    spSpin->SetTarget(spSpinner);
    NiDynamicCast<NiNode>(spRoot->GetObjectByName("Bip01 R Hand"))->AttachChild(spSpinner);

    NiDirectionalLightPtr spLight = new NiDirectionalLight;
    spLight->SetName(strName + "Light");
    spRoot->AttachEffect(spLight);

    AttachSequences(spRoot, {MakeWalkSequence(), MakeIdleSequence()});
    return spRoot;
}

void AttachSequences(NiNode* pkRoot, const std::vector<NiControllerSequencePtr>& vspSequences)
{
    NiControllerManagerPtr spManager = new NiControllerManager;
    NiDefaultAVObjectPalettePtr spPalette = new NiDefaultAVObjectPalette;
    spPalette->SetScene(pkRoot);
    spManager->SetObjectPalette(spPalette);
    spManager->SetTarget(pkRoot);
    for (const NiControllerSequencePtr& spSequence : vspSequences)
        spManager->AddSequence(spSequence);
}

NiControllerSequencePtr MakeLiftSequence(const std::string& strName, const std::string& strTarget, float fSeconds,
                                         float fFromZ, float fToZ)
{
    NiControllerSequencePtr spSequence = new NiControllerSequence;
    spSequence->SetName(strName);
    spSequence->SetCycleType(NiTimeController::CLAMP);
    spSequence->SetBeginKeyTime(0.0f);
    spSequence->SetEndKeyTime(fSeconds);
    spSequence->AddInterpolator(MakeInterpolator({{0.0f, {0.0f, 0.0f, fFromZ}}, {fSeconds, {0.0f, 0.0f, fToZ}}}, {}),
                                strTarget);
    return spSequence;
}

bool WriteNif(const std::string& strPath, const std::vector<NiObjectPtr>& vspObjects, std::string* pstrError)
{
    NiStream kStream;
    for (const NiObjectPtr& sp : vspObjects)
        kStream.InsertObject(sp);
    const bool bSaved = kStream.Save(strPath.c_str());
    if (!bSaved && pstrError)
        *pstrError = kStream.GetLastError();
    return bSaved;
}

bool WriteCharacter(const std::string& strFolder, const std::string& strName, const std::string& strWeaponFile,
                    std::string* pstrError, const std::string& strShader)
{
    NiNodePtr spModel = MakeCharacter(strName, strWeaponFile);
    if (!strShader.empty())
        SetShaderOnTree(spModel, strShader);
    return WriteCharacterModel(strFolder, strName, spModel, pstrError);
}

bool WriteCharacterModel(const std::string& strFolder, const std::string& strName, NiNode* pkModel,
                         std::string* pstrError)
{
    if (!WriteNif(strFolder + strName + ".nif", {pkModel}, pstrError) ||
        !WriteNif(strFolder + strName + "_idle.kf", {MakeIdleSequence().Get()}, pstrError) ||
        !WriteNif(strFolder + strName + "_walk.kf", {MakeWalkSequence().Get()}, pstrError))
        return false;
    NiKFMToolPtr spTool = new NiKFMTool;
    spTool->SetModelPath(strName + ".nif");
    spTool->SetModelRoot(strName);
    spTool->AddSequence(SEQUENCE_IDLE, strName + "_idle.kf", 0);
    spTool->AddSequence(SEQUENCE_WALK, strName + "_walk.kf", 0);
    spTool->SetTransition(SEQUENCE_IDLE, SEQUENCE_WALK, NiKFMTool::TYPE_CROSSFADE, 0.25f);
    spTool->SetTransition(SEQUENCE_WALK, SEQUENCE_IDLE, NiKFMTool::TYPE_CROSSFADE, 0.25f);
    if (spTool->SaveFile((strFolder + strName + ".kfm").c_str()) != NiKFMTool::KFM_SUCCESS)
    {
        if (pstrError)
            *pstrError = "cannot write " + strFolder + strName + ".kfm";
        return false;
    }
    return true;
}

namespace
{
// The model, one "<name>_<clip>.kf" per clip and the KFM naming them under their ids.
bool WriteClipCharacter(const std::string& strFolder, const std::string& strName, NiNode* pkModel,
                        const std::vector<CHeroClip>& vkClips, const CBodyShape& kShape, std::string* pstrError)
{
    if (!WriteNif(strFolder + strName + ".nif", {pkModel}, pstrError))
        return false;
    const std::vector<CBone> vBones = Skeleton(kShape);
    NiKFMToolPtr spTool = new NiKFMTool;
    spTool->SetModelPath(strName + ".nif");
    spTool->SetModelRoot(strName);
    for (const CHeroClip& kClip : vkClips)
    {
        const std::string strClipFile = strName + "_" + kClip.m_szName + ".kf";
        if (!WriteNif(strFolder + strClipFile, {MakeBipedClipSequence(kClip, vBones).Get()}, pstrError))
            return false;
        spTool->AddSequence(kClip.m_uiId, strClipFile, 0);
    }
    if (spTool->SaveFile((strFolder + strName + ".kfm").c_str()) != NiKFMTool::KFM_SUCCESS)
    {
        if (pstrError)
            *pstrError = "cannot write " + strFolder + strName + ".kfm";
        return false;
    }
    return true;
}

// The game's characters: the right hand ends the arm, the texture is the
// model's own ".tga".
NiNodePtr MakeGameCharacter(const std::string& strName, const std::string& strWeaponFile, CBodyShape kShape,
                            const std::string& strShader)
{
    kShape.m_bHandOnArm = true;
    kShape.m_strTexture = strName + ".tga";
    NiNodePtr spModel = MakeDetailedCharacter(strName, strWeaponFile, kShape);
    if (!strShader.empty())
        SetShaderOnTree(spModel, strShader);
    return spModel;
}
} // namespace

bool WriteHero(const std::string& strFolder, const std::string& strName, const std::string& strWeaponFile,
               std::string* pstrError, const std::string& strShader, const CBodyShape& kShape)
{
    NiNodePtr spHero = MakeGameCharacter(strName, strWeaponFile, kShape, strShader);
    // The look's weapon hangs under the hand's "Weapon" node.
    NiNode* pHand = NiDynamicCast<NiNode>(spHero->GetObjectByName("Bip01 R Hand"));
    if (pHand)
        pHand->AttachChild(MakeNode("Weapon", NiPoint3::ZERO));
    // A carried treasure or bomb hangs from "Chest": held over the head in
    // the raised hands, where the camera above sees it, swaying with the
    // spine; its bottom (a carried box's half size below) clears the head.
    NiNode* pSpine = NiDynamicCast<NiNode>(spHero->GetObjectByName("Bip01 Spine"));
    if (pSpine)
        pSpine->AttachChild(MakeNode("Chest", {0.0f, 0.0f, 0.78f * kShape.m_fHeight + 0.35f}));
    CBodyShape kBones = kShape;
    kBones.m_bHandOnArm = true;
    return WriteClipCharacter(strFolder, strName, spHero, HERO_CLIPS, kBones, pstrError);
}

bool WriteMonster(const std::string& strFolder, const std::string& strName, const std::string& strWeaponFile,
                  const std::string& strColumn, std::string* pstrError, const std::string& strShader,
                  const CBodyShape& kShape)
{
    const std::vector<CHeroClip> vkClips = MonsterClips(strColumn);
    if (vkClips.empty())
    {
        if (pstrError)
            *pstrError = "unknown monster column \"" + strColumn + "\"";
        return false;
    }
    NiNodePtr spMonster = MakeGameCharacter(strName, strWeaponFile, kShape, strShader);
    CBodyShape kBones = kShape;
    kBones.m_bHandOnArm = true;
    return WriteClipCharacter(strFolder, strName, spMonster, vkClips, kBones, pstrError);
}

NiNodePtr MakeLight(const std::string& strName, const NiColor& kColor)
{
    NiNodePtr spRoot = new NiNode();
    spRoot->SetName(strName);
    NiDirectionalLightPtr spLight = new NiDirectionalLight();
    // The renderer lights the materials with the light of this name; it
    // shines along its x axis, down onto the level at a slant.
    spLight->SetName("MainLight");
    NiPoint3 kDirection(1.0f, 3.0f, -5.0f);
    kDirection.Unitize();
    NiPoint3 kSide = NiPoint3::UNIT_Z.Cross(kDirection);
    kSide.Unitize();
    spLight->SetRotate(NiMatrix3(kDirection, kSide, kDirection.Cross(kSide)));
    spLight->SetDiffuseColor(kColor);
    spLight->SetAmbientColor(NiColor(kColor.r * 0.25f, kColor.g * 0.25f, kColor.b * 0.25f));
    spRoot->AttachChild(spLight);
    spRoot->AttachEffect(spLight);
    return spRoot;
}

NiNodePtr MakeGuiScene(const std::string& strName, const NiColor& kLight)
{
    // The hero preview's environment: its camera (the preview sets the
    // frustum and the position) and the main light, under one root.
    NiNodePtr spRoot = MakeLight(strName, kLight);
    NiCameraPtr spCamera = new NiCamera();
    spCamera->SetName("Camera");
    spCamera->SetViewFrustum(NiFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 50.0f));
    spRoot->AttachChild(spCamera);
    return spRoot;
}

namespace
{
// The five numbers of a "build", each within its bounds.
bool ReadBuild(std::istream& kWords, CBodyShape& kShape)
{
    return static_cast<bool>(kWords >> kShape.m_fHeight >> kShape.m_fGirth >> kShape.m_fBelly >> kShape.m_fHead >>
                             kShape.m_fRobe) &&
           kShape.m_fHeight > 0.5f && kShape.m_fHeight < 2.0f && kShape.m_fGirth > 0.5f && kShape.m_fGirth < 2.0f &&
           kShape.m_fBelly >= 0.0f && kShape.m_fBelly < 0.3f && kShape.m_fHead > 0.5f && kShape.m_fHead < 2.0f &&
           kShape.m_fRobe >= 0.0f && kShape.m_fRobe < 0.9f;
}
} // namespace

bool RunDescription(const std::string& strText, const std::string& strOutputFolder, std::string& strError,
                    const std::string& strInputFolder)
{
    std::istringstream kLines(strText);
    std::string strLine;
    unsigned int uiLine = 0;
    // The material of the models of the following lines; none at first.
    std::string strShader;
    // Every model root a line writes takes the material in force.
    const auto Shaded = [&strShader](NiNodePtr spRoot)
    {
        if (!strShader.empty())
            SetShaderOnTree(spRoot, strShader);
        return spRoot;
    };
    while (std::getline(kLines, strLine))
    {
        ++uiLine;
        std::istringstream kWords(strLine);
        std::string strKind;
        if (!(kWords >> strKind) || strKind[0] == '#')
            continue;
        if (strKind == "shader")
        {
            if (!(kWords >> strShader))
            {
                strError = "line " + std::to_string(uiLine) + ": expected \"shader <name>\" or \"shader -\"";
                return false;
            }
            if (strShader == "-")
                strShader.clear();
            continue;
        }
        std::string strFile;
        kWords >> strFile;
        if (strFile.empty() || strFile.find("..") != std::string::npos || strFile[0] == '/')
        {
            strError = "line " + std::to_string(uiLine) + ": a file name inside the output folder is needed";
            return false;
        }
        bool bWritten = false;
        std::string strWriteError;
        std::error_code kIgnored;
        std::filesystem::create_directories(std::filesystem::path(strOutputFolder + strFile).parent_path(), kIgnored);
        if (strKind == "box")
        {
            float fHalf = 0.5f;
            std::string strTexture = "box.tga";
            kWords >> fHalf >> strTexture;
            bWritten =
                WriteNif(strOutputFolder + strFile, {Shaded(MakeBox("Box", fHalf, strTexture)).Get()}, &strWriteError);
        }
        else if (strKind == "bomb")
        {
            float fRadius = 0.25f;
            kWords >> fRadius;
            if (!(fRadius > 0.0f) || !std::isfinite(fRadius))
                strWriteError = "expected \"bomb <file> <radius above 0>\"";
            else
                bWritten = WriteNif(strOutputFolder + strFile,
                                    {Shaded(MakeBomb(std::filesystem::path(strFile).stem().string(), fRadius)).Get()},
                                    &strWriteError);
        }
        else if (strKind == "floor")
        {
            float fSize = 10.0f;
            unsigned int uiCells = 10;
            kWords >> fSize >> uiCells;
            std::string strProps;
            std::getline(kWords >> std::ws, strProps);
            bWritten = WriteNif(strOutputFolder + strFile, {Shaded(MakeFloor("Floor", fSize, uiCells, strProps)).Get()},
                                &strWriteError);
        }
        else if (strKind == "weapon")
        {
            std::string strWeaponKind;
            kWords >> strWeaponKind;
            if (!strWeaponKind.empty() && strWeaponKind != "staff" && strWeaponKind != "dagger" &&
                strWeaponKind != "axe" && strWeaponKind != "sword")
                strWriteError = "expected \"weapon <file> [staff|dagger|axe|sword]\"";
            else
                bWritten = WriteNif(strOutputFolder + strFile, {Shaded(MakeWeapon("Weapon", strWeaponKind)).Get()},
                                    &strWriteError);
        }
        else if (strKind == "costume")
        {
            // A costume part merged into a hero: the look's pieces skinned to
            // the skeleton of the build, named after the file.
            std::string strLook, strTexture, strBuild;
            CBodyShape kShape;
            kWords >> strLook >> strTexture;
            if (kWords >> strBuild && (strBuild != "build" || !ReadBuild(kWords, kShape)))
                strWriteError = "expected \"build <height> <girth> <belly> <head> <robe>\" within their bounds";
            else if (strTexture.empty())
                strWriteError = "expected \"costume <file> <look> <texture> [<build>]\"";
            else if (NiNodePtr spCostume = MakeCostume(std::filesystem::path(strFile).stem().string(), strLook,
                                                       strTexture, kShape, &strWriteError))
                bWritten = WriteNif(strOutputFolder + strFile, {Shaded(spCostume).Get()}, &strWriteError);
        }
        else if (strKind == "fx")
        {
            // An FX model of a kind, with an optional "trail" or "link"
            // text (a data tree, the rest of the line).
            std::string strKindName;
            float fSize = 0.1f;
            float fHeight = 0.0f;
            std::string strTexture;
            std::string strExtraName;
            std::string strExtraText;
            kWords >> strKindName >> fSize >> fHeight >> strTexture >> strExtraName;
            std::getline(kWords >> std::ws, strExtraText);
            EFxKind eKind = EFxKind::Burst;
            if (!ParseFxKind(strKindName, eKind) || !(fSize > 0.0f) || !std::isfinite(fSize) ||
                !std::isfinite(fHeight) || strTexture.empty())
                strWriteError = "expected \"fx <file> <projectile|beam|zone|aura|burst> <size above 0> <height> "
                                "<texture> [link|trail <text>]\"";
            else
                bWritten = WriteNif(strOutputFolder + strFile,
                                    {MakeFxModel(std::filesystem::path(strFile).stem().string(), eKind, fSize, fHeight,
                                                 strTexture, strExtraName, strExtraText)
                                         .Get()},
                                    &strWriteError);
        }
        else if (strKind == "ring")
        {
            float fInner = 0.3f;
            float fOuter = 0.4f;
            std::string strTexture;
            kWords >> fInner >> fOuter >> strTexture;
            if (!(fInner >= 0.0f) || !(fOuter > fInner) || !std::isfinite(fOuter) || strTexture.empty())
                strWriteError = "expected \"ring <file> <inner radius> <outer radius above it> <texture>\"";
            else
                bWritten = WriteNif(
                    strOutputFolder + strFile,
                    {Shaded(MakeRing(std::filesystem::path(strFile).stem().string(), fInner, fOuter, strTexture))
                         .Get()},
                    &strWriteError);
        }
        else if (strKind == "animated")
        {
            bWritten =
                WriteNif(strOutputFolder + strFile, {Shaded(MakeAnimatedCharacter("Actor")).Get()}, &strWriteError);
        }
        else if (strKind == "character" || strKind == "hero" || strKind == "monster")
        {
            // "<folder>/<name>" writes the character's files into that folder;
            // the words before an optional build are the weapon file and a
            // monster's column.
            std::vector<std::string> vstrWords;
            CBodyShape kShape;
            bool bShaped = true;
            for (std::string strWord; kWords >> strWord;)
            {
                if (strWord == "build")
                    bShaped = ReadBuild(kWords, kShape);
                else
                    vstrWords.push_back(strWord);
            }
            vstrWords.resize(2);
            const std::filesystem::path kPath(strFile);
            const std::string strFolder =
                kPath.has_parent_path() ? strOutputFolder + kPath.parent_path().string() + "/" : strOutputFolder;
            if (!bShaped)
                strWriteError = "expected \"build <height> <girth> <belly> <head> <robe>\" within their bounds";
            else if (strKind == "monster")
                bWritten = WriteMonster(strFolder, kPath.filename().string(), vstrWords[0], vstrWords[1],
                                        &strWriteError, strShader, kShape);
            else if (strKind == "hero")
                bWritten =
                    WriteHero(strFolder, kPath.filename().string(), vstrWords[0], &strWriteError, strShader, kShape);
            else
                bWritten =
                    WriteCharacter(strFolder, kPath.filename().string(), vstrWords[0], &strWriteError, strShader);
        }
        else if (strKind == "light")
        {
            float afColor[3] = {1.0f, 1.0f, 1.0f};
            kWords >> afColor[0] >> afColor[1] >> afColor[2];
            bWritten =
                WriteNif(strOutputFolder + strFile,
                         {MakeLight("Light", NiColor(afColor[0], afColor[1], afColor[2])).Get()}, &strWriteError);
        }
        else if (strKind == "guiscene")
        {
            float afColor[3] = {1.0f, 1.0f, 1.0f};
            kWords >> afColor[0] >> afColor[1] >> afColor[2];
            bWritten = WriteNif(strOutputFolder + strFile,
                                {MakeGuiScene(std::filesystem::path(strFile).stem().string(),
                                              NiColor(afColor[0], afColor[1], afColor[2]))
                                     .Get()},
                                &strWriteError);
        }
        else if (strKind == "level")
        {
            std::string strPlanFile;
            kWords >> strPlanFile;
            std::ifstream kPlanFile(strInputFolder + strPlanFile);
            std::stringstream kPlanText;
            kPlanText << kPlanFile.rdbuf();
            CLevelPlan kPlan;
            if (!kPlanFile || strPlanFile.empty())
                strWriteError = "cannot read the plan \"" + strInputFolder + strPlanFile + "\"";
            else if (ParseLevelPlan(kPlanText.str(), kPlan, strWriteError))
                bWritten = WriteNif(strOutputFolder + strFile,
                                    {Shaded(MakeLevel(std::filesystem::path(strFile).stem().string(), kPlan)).Get()},
                                    &strWriteError);
        }
        else
        {
            strError = "line " + std::to_string(uiLine) + ": unknown model kind \"" + strKind + "\"";
            return false;
        }
        if (!bWritten)
        {
            strError = "line " + std::to_string(uiLine) + ": " + strWriteError;
            return false;
        }
    }
    return true;
}
} // namespace ModelGen
