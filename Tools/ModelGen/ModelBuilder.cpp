#include "ModelBuilder.h"

#include "Platform/Gamebryo/NiExtraData.h"
#include "Platform/Gamebryo/NiGeometry.h"
#include "Platform/Gamebryo/NiProperty.h"
#include "Platform/Gamebryo/NiStream.h"

#include <cmath>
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

NiNodePtr MakeWeapon(const std::string& strName)
{
    NiNodePtr spRoot = MakeNode(strName, NiPoint3::ZERO);
    NiTriShapePtr spBlade = MakeBoxShape(strName + "Blade", {0.05f, 0.05f, 0.6f}, {0.0f, 0.0f, 0.6f});
    AddMaterial(spBlade, "sword.tga");
    spRoot->AttachChild(spBlade);
    return spRoot;
}

NiNodePtr MakeCharacter(const std::string& strName, const std::string& strWeaponFile)
{
    NiNodePtr spRoot = MakeNode(strName, NiPoint3::ZERO);
    NiNodePtr spPelvis = MakeNode("Bip01", {0.0f, 0.0f, 1.0f});
    NiNodePtr spSpine = MakeNode("Bip01 Spine", {0.0f, 0.0f, 0.3f});
    NiNodePtr spHead = MakeNode("Bip01 Head", {0.0f, 0.0f, 0.5f});
    NiNodePtr spHand = MakeNode("Bip01 R Hand", {0.4f, 0.0f, 0.3f});
    spRoot->AttachChild(spPelvis);
    spPelvis->AttachChild(spSpine);
    spSpine->AttachChild(spHead);
    spSpine->AttachChild(spHand);
    if (!strWeaponFile.empty())
    {
        spHand->AddExtraData("UserPropBuffer", new NiStringExtraData("<Fx_Weapon><Include_Nif>" + strWeaponFile +
                                                                     "</Include_Nif></Fx_Weapon>"));
    }

    // The body: one box from the pelvis to the head, each vertex bound to
    // the bone nearest in height.
    NiTriShapePtr spBody = MakeBoxShape(strName + "Body", {0.25f, 0.15f, 0.9f}, {0.0f, 0.0f, 0.9f});
    AddMaterial(spBody, strName + ".tga");
    spRoot->AttachChild(spBody);
    spRoot->Update(0.0f);

    NiNode* apkBones[3] = {spPelvis, spSpine, spHead};
    NiSkinDataPtr spSkinData = new NiSkinData;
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
    for (unsigned int b = 0; b < 3; ++b)
    {
        NiTransform kInverse;
        apkBones[b]->GetWorldTransform().Invert(kInverse);
        vBones[b].m_kSkinToBone = kInverse;
        vBones[b].m_kBound = NiBound(NiPoint3::ZERO, 1.0f);
    }
    spSkinData->GetBoneData() = std::move(vBones);
    NiSkinPartitionPtr spPartition = new NiSkinPartition;
    spPartition->GetPartitions().push_back(std::move(kPartition));
    NiSkinInstancePtr spSkin = new NiSkinInstance;
    spSkin->SetSkinData(spSkinData);
    spSkin->SetSkinPartition(spPartition);
    spSkin->SetRootParent(spRoot);
    spSkin->SetBones({spPelvis, spSpine, spHead});
    spBody->SetSkinInstance(spSkin);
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

    NiControllerManagerPtr spManager = new NiControllerManager;
    NiDefaultAVObjectPalettePtr spPalette = new NiDefaultAVObjectPalette;
    spPalette->SetScene(spRoot);
    spManager->SetObjectPalette(spPalette);
    spManager->SetTarget(spRoot);
    spManager->AddSequence(MakeWalkSequence());
    spManager->AddSequence(MakeIdleSequence());
    return spRoot;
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
                    std::string* pstrError)
{
    if (!WriteNif(strFolder + strName + ".nif", {MakeCharacter(strName, strWeaponFile).Get()}, pstrError) ||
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

bool RunDescription(const std::string& strText, const std::string& strOutputFolder, std::string& strError)
{
    std::istringstream kLines(strText);
    std::string strLine;
    unsigned int uiLine = 0;
    while (std::getline(kLines, strLine))
    {
        ++uiLine;
        std::istringstream kWords(strLine);
        std::string strKind;
        if (!(kWords >> strKind) || strKind[0] == '#')
            continue;
        std::string strFile;
        kWords >> strFile;
        if (strFile.empty() || strFile.find("..") != std::string::npos || strFile[0] == '/')
        {
            strError = "line " + std::to_string(uiLine) + ": a file name inside the output folder is needed";
            return false;
        }
        bool bWritten = false;
        std::string strWriteError;
        if (strKind == "box")
        {
            float fHalf = 0.5f;
            std::string strTexture = "box.tga";
            kWords >> fHalf >> strTexture;
            bWritten = WriteNif(strOutputFolder + strFile, {MakeBox("Box", fHalf, strTexture).Get()}, &strWriteError);
        }
        else if (strKind == "floor")
        {
            float fSize = 10.0f;
            unsigned int uiCells = 10;
            kWords >> fSize >> uiCells;
            std::string strProps;
            std::getline(kWords >> std::ws, strProps);
            bWritten = WriteNif(strOutputFolder + strFile, {MakeFloor("Floor", fSize, uiCells, strProps).Get()},
                                &strWriteError);
        }
        else if (strKind == "weapon")
        {
            bWritten = WriteNif(strOutputFolder + strFile, {MakeWeapon("Weapon").Get()}, &strWriteError);
        }
        else if (strKind == "animated")
        {
            bWritten = WriteNif(strOutputFolder + strFile, {MakeAnimatedCharacter("Actor").Get()}, &strWriteError);
        }
        else if (strKind == "character")
        {
            std::string strWeapon;
            kWords >> strWeapon;
            bWritten = WriteCharacter(strOutputFolder, strFile, strWeapon, &strWriteError);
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
