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

NiNodePtr MakePart(const std::string& strName, const std::string& strBone, float fHalfSize, const NiPoint3& kAt,
                   const std::string& strTexture)
{
    NiNodePtr spRoot = MakeNode("Part", NiPoint3::ZERO);
    NiNodePtr spBox = MakeBox(strName, fHalfSize, strTexture);
    spBox->SetTranslate(kAt);
    if (strBone.empty() || strBone == "-")
    {
        spRoot->AttachChild(spBox);
        return spRoot;
    }
    // Bone names hold spaces ("Bip01 Head"): the description writes them with "_".
    std::string strNode = strBone;
    std::replace(strNode.begin(), strNode.end(), '_', ' ');
    NiNodePtr spBone = MakeNode(strNode, NiPoint3::ZERO);
    spBone->AttachChild(spBox);
    spRoot->AttachChild(spBone);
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
// height, v), u going once around.
NiTriShapePtr MakeRevolution(const std::string& strName, const std::vector<std::array<float, 3>>& vkRings)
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
            NiPoint3 kNormal(std::cos(fAngle), std::sin(fAngle), 0.0f);
            vkNormals.push_back(kNormal);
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
        spHead = MakeBoxShape(strName + "Head", {0.2f, 0.02f, 0.13f}, {0.14f, 0.0f, fTip - 0.32f});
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
        kBone.m_kAt = {kBone.m_kAt.x * kShape.m_fGirth, kBone.m_kAt.y, kBone.m_kAt.z * kShape.m_fHeight};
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
} // namespace

NiNodePtr MakeDetailedCharacter(const std::string& strName, const std::string& strWeaponFile, const CBodyShape& kShape)
{
    NiNodePtr spRoot = MakeNode(strName, NiPoint3::ZERO);
    const std::vector<CBone> vBones = Skeleton(kShape);
    const unsigned int uiBones = static_cast<unsigned int>(vBones.size());
    std::vector<NiNode*> vpkBones;
    std::map<std::string, unsigned int> kIndex;
    for (const CBone& kBone : vBones)
    {
        const auto it = kIndex.find(kBone.m_strParent);
        NiNode* pkParent = it == kIndex.end() ? spRoot.Get() : vpkBones[it->second];
        const NiPoint3 kParentAt = it == kIndex.end() ? NiPoint3::ZERO : vBones[it->second].m_kAt;
        NiNodePtr spBone = MakeNode(kBone.m_strName, kBone.m_kAt - kParentAt);
        pkParent->AttachChild(spBone);
        kIndex[kBone.m_strName] = static_cast<unsigned int>(vpkBones.size());
        vpkBones.push_back(spBone);
    }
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
                    {kTube.m_fX + fRadius * fCos, fRadius * kTube.m_fDepth * fSin, fZ * kShape.m_fHeight});
                NiPoint3 kNormal(fCos, fSin / kTube.m_fDepth, -fSlope / kShape.m_fHeight);
                kNormal.Unitize();
                vkNormals.push_back(kNormal);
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

NiQuaternion Turn(const NiPoint3& kAngles)
{
    return NiQuaternion(kAngles.z, NiPoint3::UNIT_Z) * NiQuaternion(kAngles.y, NiPoint3::UNIT_Y) *
           NiQuaternion(kAngles.x, NiPoint3::UNIT_X);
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
        else if (strKind == "part")
        {
            // A piece merged into a model: a box named after the file, under
            // a node named like the model's bone it follows ("-" for none).
            std::string strBone;
            float fHalf = 0.1f;
            NiPoint3 kAt = NiPoint3::ZERO;
            std::string strTexture;
            kWords >> strBone >> fHalf >> kAt.x >> kAt.y >> kAt.z >> strTexture;
            bWritten = WriteNif(strOutputFolder + strFile,
                                {Shaded(MakePart(std::filesystem::path(strFile).stem().string(), strBone, fHalf, kAt,
                                                 strTexture.empty() ? "box.tga" : strTexture))
                                     .Get()},
                                &strWriteError);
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
                    bShaped = static_cast<bool>(kWords >> kShape.m_fHeight >> kShape.m_fGirth >> kShape.m_fBelly >>
                                                kShape.m_fHead >> kShape.m_fRobe) &&
                              kShape.m_fHeight > 0.5f && kShape.m_fHeight < 2.0f && kShape.m_fGirth > 0.5f &&
                              kShape.m_fGirth < 2.0f && kShape.m_fBelly >= 0.0f && kShape.m_fBelly < 0.3f &&
                              kShape.m_fHead > 0.5f && kShape.m_fHead < 2.0f && kShape.m_fRobe >= 0.0f &&
                              kShape.m_fRobe < 0.9f;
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
