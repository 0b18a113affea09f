#include "ModelBuilder.h"
#include "SceneDump.h"

#include "Platform/Gamebryo/NiStream.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

namespace
{
// Writes NIF 10.2.0.0 bytes by hand, for files our writer would never make.
class CRawNif
{
public:
    CRawNif(std::vector<std::string> vstrTypes, std::vector<uint16_t> vusBlockTypes)
    {
        const std::string strHeader = std::string(NiStream::HEADER_STRING) + "\n";
        Bytes(strHeader.data(), strHeader.size());
        U32(NiStream::NIF_VERSION);
        U32(0);
        U32(static_cast<uint32_t>(vusBlockTypes.size()));
        U16(static_cast<uint16_t>(vstrTypes.size()));
        for (const std::string& str : vstrTypes)
            String(str);
        for (uint16_t us : vusBlockTypes)
            U16(us);
        U32(0);
    }
    void Bytes(const void* pv, size_t ui)
    {
        const uint8_t* puc = static_cast<const uint8_t*>(pv);
        m_vuc.insert(m_vuc.end(), puc, puc + ui);
    }
    void U8(uint8_t uc) { Bytes(&uc, 1); }
    void U16(uint16_t us) { Bytes(&us, 2); }
    void U32(uint32_t ui) { Bytes(&ui, 4); }
    void I32(int32_t i) { Bytes(&i, 4); }
    void F32(float f) { Bytes(&f, 4); }
    void String(const std::string& str)
    {
        U32(static_cast<uint32_t>(str.size()));
        Bytes(str.data(), str.size());
    }
    // A node block with the given children and no properties or effects.
    void Node(const std::string& strName, const std::vector<int32_t>& viChildren, uint32_t uiChildCount = ~0u)
    {
        String(strName);
        U32(0);  // extra data
        I32(-1); // controller
        U16(0x000C);
        for (int i = 0; i < 3; ++i)
            F32(0.0f);
        for (int i = 0; i < 9; ++i)
            F32(i % 4 == 0 ? 1.0f : 0.0f);
        F32(1.0f);
        U32(0);  // properties
        I32(-1); // collision object
        U32(uiChildCount == ~0u ? static_cast<uint32_t>(viChildren.size()) : uiChildCount);
        for (int32_t i : viChildren)
            I32(i);
        U32(0); // effects
    }
    void Footer(std::vector<int32_t> viRoots)
    {
        U32(static_cast<uint32_t>(viRoots.size()));
        for (int32_t i : viRoots)
            I32(i);
    }
    std::vector<uint8_t> m_vuc;
};

NiNodePtr MakeFullScene()
{
    NiNodePtr spRoot = ModelGen::MakeCharacter("Hero", "Sword.nif");
    spRoot->AddExtraData("Colors", new NiFloatsExtraData({1.0f, 0.5f, 0.25f, 1.0f}));
    spRoot->AddExtraData("Tint", new NiColorExtraData(NiColorA(0.1f, 0.2f, 0.3f, 0.4f)));
    spRoot->AddExtraData("Level", new NiIntegerExtraData(7));
    NiCameraPtr spCamera = new NiCamera;
    spCamera->SetName("Camera");
    spCamera->SetViewFrustum(NiFrustum(-0.5f, 0.5f, 0.4f, -0.4f, 1.0f, 500.0f));
    spRoot->AttachChild(spCamera);
    NiDirectionalLightPtr spLight = new NiDirectionalLight;
    spLight->SetName("MainLight");
    spLight->SetDimmer(0.75f);
    spRoot->AttachChild(spLight);
    spLight->AttachAffectedNode(spRoot);
    NiAlphaPropertyPtr spAlpha = new NiAlphaProperty;
    spAlpha->SetTestRef(128);
    spRoot->AttachProperty(spAlpha);
    spRoot->AttachProperty(new NiZBufferProperty);
    spRoot->AttachProperty(new NiStencilProperty);
    spRoot->AttachProperty(new NiVertexColorProperty);
    spRoot->AttachProperty(new NiFogProperty);

    NiControllerManagerPtr spManager = new NiControllerManager;
    NiDefaultAVObjectPalettePtr spPalette = new NiDefaultAVObjectPalette;
    spPalette->SetScene(spRoot);
    spManager->SetObjectPalette(spPalette);
    spManager->SetTarget(spRoot);
    spManager->AddSequence(ModelGen::MakeWalkSequence());
    spManager->AddSequence(ModelGen::MakeIdleSequence());
    return spRoot;
}

std::vector<uint8_t> SaveToBytes(NiObject* pkRoot)
{
    NiStream kStream;
    kStream.InsertObject(pkRoot);
    std::vector<uint8_t> vucBytes;
    EXPECT_TRUE(kStream.Save(vucBytes)) << kStream.GetLastError();
    return vucBytes;
}
} // namespace

TEST(NiStream, SavedSceneLoadsAsTheSameScene)
{
    NiNodePtr spScene = MakeFullScene();
    const std::vector<uint8_t> vucBytes = SaveToBytes(spScene);
    ASSERT_EQ(std::memcmp(vucBytes.data(), "Gamebryo File Format, Version 10.2.0.0\n", 39), 0);

    NiStream kStream;
    ASSERT_TRUE(kStream.Load(vucBytes.data(), vucBytes.size())) << kStream.GetLastError();
    ASSERT_EQ(kStream.GetObjectCount(), 1u);
    NiNode* pkLoaded = NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_EQ(SceneDump::Dump(pkLoaded), SceneDump::Dump(spScene));
    // Children know their parents, bones point into the loaded skeleton.
    NiAVObject* pkHand = pkLoaded->GetObjectByName("Bip01 R Hand");
    ASSERT_NE(pkHand, nullptr);
    EXPECT_EQ(pkHand->GetParent(), pkLoaded->GetObjectByName("Bip01 Spine"));
    NiGeometry* pkBody = NiDynamicCast<NiGeometry>(pkLoaded->GetObjectByName("HeroBody"));
    ASSERT_NE(pkBody, nullptr);
    ASSERT_NE(pkBody->GetSkinInstance(), nullptr);
    EXPECT_EQ(pkBody->GetSkinInstance()->GetBones()[2], pkLoaded->GetObjectByName("Bip01 Head"));
    NiControllerManager* pkManager = pkLoaded->GetController<NiControllerManager>();
    ASSERT_NE(pkManager, nullptr);
    EXPECT_EQ(pkManager->GetTarget(), pkLoaded);
    EXPECT_EQ(pkManager->GetObjectPalette()->GetAVObject("Bip01 Head"), pkLoaded->GetObjectByName("Bip01 Head"));

    // Writing the loaded scene again gives the same bytes.
    EXPECT_EQ(SaveToBytes(pkLoaded), vucBytes);
}

TEST(NiStream, SaveToFileReplacesTheOldFileWhole)
{
    ::Test::CTempDir kDir;
    const std::string strPath = (kDir.Path() / "box.nif").string();
    {
        std::ofstream kOld(strPath);
        kOld << "old contents";
    }
    NiStream kStream;
    kStream.InsertObject(ModelGen::MakeBox("Box", 1.0f));
    ASSERT_TRUE(kStream.Save(strPath.c_str()));
    NiStream kReader;
    ASSERT_TRUE(kReader.Load(strPath.c_str())) << kReader.GetLastError();
    EXPECT_FALSE(std::filesystem::exists(strPath + ".tmp"));
    EXPECT_FALSE(kReader.Load((kDir.Path() / "missing.nif").string().c_str()));
}

TEST(NiStream, RefusesMalformedFilesNamingTheBlockAndOffset)
{
    struct CCase
    {
        const char* m_pcName;
        std::vector<uint8_t> m_vucBytes;
        const char* m_pcError;
    };
    std::vector<CCase> vCases;
    {
        CRawNif k({"NiNode"}, {0});
        k.Node("root", {5});
        k.Footer({0});
        vCases.push_back({"reference out of range", k.m_vuc, "block 0 (NiNode): reference to block 5 is out of range"});
    }
    {
        CRawNif k({"NiNode"}, {0});
        k.Node("root", {}, 0x7FFFFFFF);
        k.Footer({0});
        vCases.push_back({"count too large", k.m_vuc, "block 0 (NiNode) at offset 0x"});
    }
    {
        CRawNif k({"NiNode"}, {0, 0});
        k.Node("a", {1});
        k.Node("b", {0});
        k.Footer({0});
        vCases.push_back({"cycle of children", k.m_vuc, "cycle of references"});
    }
    {
        CRawNif k({"NiNode"}, {0});
        k.Node("self", {0});
        k.Footer({0});
        vCases.push_back({"node its own child", k.m_vuc, "cycle of references"});
    }
    {
        CRawNif k({"NiNode"}, {0, 0, 0});
        k.Node("a", {2});
        k.Node("b", {2});
        k.Node("c", {});
        k.Footer({0, 1});
        vCases.push_back({"two parents", k.m_vuc, "block 2 (NiNode) is a child of both"});
    }
    {
        CRawNif k({"NiNode", "NiStringExtraData"}, {0, 1});
        k.Node("a", {1});
        k.String("name");
        k.String("value");
        k.Footer({0});
        vCases.push_back({"child of the wrong kind", k.m_vuc, "where a NiAVObject is expected"});
    }
    {
        CRawNif k({"NiNodeX"}, {0});
        k.Node("a", {});
        k.Footer({0});
        vCases.push_back({"unknown block type", k.m_vuc, "block 0: unknown block type \"NiNodeX\""});
    }
    {
        CRawNif k({"NiNode"}, {3});
        k.Node("a", {});
        k.Footer({0});
        vCases.push_back({"block type index out of range", k.m_vuc, "block type index 3 is out of range"});
    }
    {
        CRawNif k({"NiNode"}, {0});
        k.Node("a", {});
        k.Footer({4});
        vCases.push_back({"top-level reference out of range", k.m_vuc, "top-level reference 4 is out of range"});
    }
    {
        CRawNif k({"NiNode"}, {0});
        k.Node("a", {});
        k.Footer({0});
        k.U8(0);
        vCases.push_back({"bytes after the footer", k.m_vuc, "bytes after the end of the file"});
    }
    {
        std::vector<uint8_t> vucOther = SaveToBytes(ModelGen::MakeBox("Box", 1.0f));
        const uint32_t uiVersion = 0x14000005;
        std::memcpy(vucOther.data() + std::strlen(NiStream::HEADER_STRING) + 1, &uiVersion, 4);
        vCases.push_back({"other version", vucOther, "NIF version 20.0.0.5 is not 10.2.0.0"});
    }
    {
        const int32_t iDepth = 1100;
        CRawNif k({"NiNode"}, std::vector<uint16_t>(iDepth, 0));
        for (int32_t i = 0; i < iDepth; ++i)
            k.Node("n", i + 1 < iDepth ? std::vector<int32_t>{i + 1} : std::vector<int32_t>{});
        k.Footer({0});
        vCases.push_back({"nesting too deep", k.m_vuc, "references nested deeper than 1024"});
    }
    {
        // Many blocks announced, no bytes for them: nothing is created.
        CRawNif k({"NiNode"}, std::vector<uint16_t>(20000, 0));
        k.Footer({0});
        vCases.push_back({"more blocks than bytes", k.m_vuc, "20000 blocks cannot fit in the bytes left"});
    }
    vCases.push_back({"not a NIF", {'h', 'e', 'l', 'l', 'o', '\n'}, "not a Gamebryo file"});
    vCases.push_back({"empty", {}, "not a Gamebryo file"});

    const unsigned int uiBefore = NiRefObject::GetTotalObjectCount();
    for (const CCase& kCase : vCases)
    {
        NiStream kStream;
        EXPECT_FALSE(kStream.Load(kCase.m_vucBytes.data(), kCase.m_vucBytes.size())) << kCase.m_pcName;
        EXPECT_NE(kStream.GetLastError().find(kCase.m_pcError), std::string::npos)
            << kCase.m_pcName << ": " << kStream.GetLastError();
        EXPECT_EQ(kStream.GetObjectCount(), 0u);
    }
    // Nothing of a refused file stays alive.
    EXPECT_EQ(NiRefObject::GetTotalObjectCount(), uiBefore);
}

TEST(NiStream, EveryTruncationIsRefusedWithoutLeaks)
{
    const std::vector<uint8_t> vucBytes = SaveToBytes(MakeFullScene());
    const unsigned int uiBefore = NiRefObject::GetTotalObjectCount();
    for (size_t uiLength = 0; uiLength < vucBytes.size(); uiLength += (uiLength < 400 ? 1 : 37))
    {
        NiStream kStream;
        ASSERT_FALSE(kStream.Load(vucBytes.data(), uiLength)) << uiLength;
        EXPECT_FALSE(kStream.GetLastError().empty());
    }
    EXPECT_EQ(NiRefObject::GetTotalObjectCount(), uiBefore);
}

TEST(NiStream, BadValuesInsideBlocksAreRefused)
{
    // A triangle naming a vertex past the end of its data.
    NiNodePtr spBox = ModelGen::MakeBox("Box", 1.0f);
    std::vector<uint8_t> vucBytes = SaveToBytes(spBox);
    NiTriShape* pkShape = NiDynamicCast<NiTriShape>(spBox->GetAt(0));
    const auto& kTriangle = pkShape->GetTriShapeData()->GetTriangles()[0];
    const uint16_t ausPattern[3] = {kTriangle[0], kTriangle[1], kTriangle[2]};
    bool bPatched = false;
    for (size_t i = 0; i + 6 <= vucBytes.size() && !bPatched; ++i)
    {
        // The triangle array follows the "has triangles" byte.
        if (vucBytes[i] == 1 && i + 7 <= vucBytes.size() && std::memcmp(&vucBytes[i + 1], ausPattern, 6) == 0)
        {
            const uint16_t usBad = 9999;
            std::memcpy(&vucBytes[i + 1], &usBad, 2);
            bPatched = true;
        }
    }
    ASSERT_TRUE(bPatched);
    NiStream kStream;
    EXPECT_FALSE(kStream.Load(vucBytes.data(), vucBytes.size()));
    EXPECT_NE(kStream.GetLastError().find("NiTriShapeData"), std::string::npos) << kStream.GetLastError();
    EXPECT_NE(kStream.GetLastError().find("vertex 9999"), std::string::npos) << kStream.GetLastError();
}

TEST(NiStream, TexturesAreResolvedThroughTheSearchPath)
{
    ::Test::CTempDir kDir;
    std::filesystem::create_directories(kDir.Path() / "maps");
    std::ofstream(kDir.Path() / "maps" / "box.tga") << "x";
    const std::string strModel = (kDir.Path() / "box.nif").string();
    ASSERT_TRUE(ModelGen::WriteNif(strModel, {ModelGen::MakeBox("Box", 1.0f, "maps/box.tga").Get()}));
    NiStream kStream;
    ASSERT_TRUE(kStream.Load(strModel.c_str())) << kStream.GetLastError();
    NiNode* pkRoot = NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
    auto* pkTexturing = static_cast<NiTexturingProperty*>(
        NiDynamicCast<NiAVObject>(pkRoot->GetAt(0))->GetProperty(NiProperty::TEXTURING));
    auto* pkTexture = NiDynamicCast<NiSourceTexture>(pkTexturing->GetBaseTexture());
    ASSERT_NE(pkTexture, nullptr);
    EXPECT_EQ(pkTexture->GetFilename(), "maps/box.tga");
    // The stored name is relative to the model's folder.
    EXPECT_EQ(pkTexture->GetPlatformFilename(), (kDir.Path() / "maps" / "box.tga").string());
}

TEST(ModelGen, DescriptionWritesLoadableModelsAndRefusesBadLines)
{
    ::Test::CTempDir kDir;
    const std::string strFolder = kDir.Path().string() + "/";
    std::string strError;
    ASSERT_TRUE(ModelGen::RunDescription("# models\nbox A.nif 2\nfloor F.nif 10 4 <Level><Id>3</Id></Level>\n"
                                         "weapon W.nif\ncharacter C W.nif\n",
                                         strFolder, strError))
        << strError;
    for (const char* pcFile : {"A.nif", "F.nif", "W.nif", "C.nif", "C_walk.kf", "C_idle.kf"})
    {
        NiStream kStream;
        EXPECT_TRUE(kStream.Load((strFolder + pcFile).c_str())) << pcFile << ": " << kStream.GetLastError();
    }
    NiStream kStream;
    ASSERT_TRUE(kStream.Load((strFolder + "F.nif").c_str()));
    auto* pkProps =
        NiDynamicCast<NiStringExtraData>(NiDynamicCast<NiNode>(kStream.GetObjectAt(0))->GetExtraData("UserPropBuffer"));
    ASSERT_NE(pkProps, nullptr);
    EXPECT_EQ(pkProps->GetValue(), "<Level><Id>3</Id></Level>");

    for (const char* pcBad : {"cube X.nif", "box ../X.nif 1", "box /tmp/X.nif 1", "box"})
    {
        EXPECT_FALSE(ModelGen::RunDescription(pcBad, strFolder, strError)) << pcBad;
        EXPECT_NE(strError.find("line 1"), std::string::npos) << strError;
    }
}

TEST(NiStream, SavingRefusesArraysOutOfStepWithTheirCounts)
{
    NiNodePtr spBox = ModelGen::MakeBox("Box", 1.0f);
    NiTriShape* pkShape = NiDynamicCast<NiTriShape>(spBox->GetAt(0));
    pkShape->GetModelData()->GetNormals().pop_back();
    NiStream kStream;
    kStream.InsertObject(spBox);
    std::vector<uint8_t> vucBytes;
    EXPECT_FALSE(kStream.Save(vucBytes));
    EXPECT_NE(kStream.GetLastError().find("counted"), std::string::npos) << kStream.GetLastError();
    EXPECT_TRUE(vucBytes.empty());
}
