/*
 * Checks that NIF streams save and load scenes faithfully and refuse malformed input with a
 * telling message. Good scenes come from ModelGen, are saved to bytes, loaded and often saved
 * again, and the two byte runs must match. Bad input is either written field by field with CRawNif
 * or made by patching or cutting saved bytes. Many tests also compare the global object count
 * before and after, since a refused load must leave nothing alive. In the raw files a reference is
 * the index of a block, and -1 stands for none.
 */
#include "ModelBuilder.h"
#include "SceneDump.h"

#include "Platform/Gamebryo/NiKFMTool.h"
#include "Platform/Gamebryo/NiStream.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

namespace
{
// Writes NIF 10.2.0.0 bytes by hand, for files our writer would never make.
class CRawNif
{
public:
    // Writes the header: the type names, one type index for each block, and the groups. The bodies
    // must then be appended in the order of vusBlockTypes, followed by Footer. Nothing checks
    // this, so a test can announce blocks it does not write or use a type index that does not
    // exist.
    CRawNif(std::vector<std::string> vstrTypes, std::vector<uint16_t> vusBlockTypes,
            std::vector<uint32_t> vuiGroups = {})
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
        U32(static_cast<uint32_t>(vuiGroups.size()));
        for (uint32_t ui : vuiGroups)
            U32(ui);
    }
    // Appends bytes as they lie in memory, so the numbers written through it take the byte order
    // of the machine running the test.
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
    // A text is its 32-bit length followed by its characters, with no final 0.
    void String(const std::string& str)
    {
        U32(static_cast<uint32_t>(str.size()));
        Bytes(str.data(), str.size());
    }
    // The fields of every scene object: a name, no extra data, controllers
    // or properties, an identity transform.
    void AVObject(const std::string& strName, int32_t iCollision = -1, int32_t iController = -1)
    {
        String(strName);
        U32(0); // extra data
        I32(iController);
        U16(0x000C);
        for (int i = 0; i < 3; ++i)
            F32(0.0f);
        // Indices 0, 4 and 8 are the diagonal of the 3x3 matrix, so this writes the identity
        // rotation.
        for (int i = 0; i < 9; ++i)
            F32(i % 4 == 0 ? 1.0f : 0.0f);
        F32(1.0f);
        U32(0); // properties
        I32(iCollision);
    }
    // A node block with the given children and effects.
    void Node(const std::string& strName, const std::vector<int32_t>& viChildren, uint32_t uiChildCount = ~0u,
              const std::vector<int32_t>& viEffects = {}, int32_t iCollision = -1)
    {
        AVObject(strName, iCollision);
        // The default of ~0u writes the true number of children. Another value announces a count
        // that does not match the references that follow.
        U32(uiChildCount == ~0u ? static_cast<uint32_t>(viChildren.size()) : uiChildCount);
        for (int32_t i : viChildren)
            I32(i);
        U32(static_cast<uint32_t>(viEffects.size()));
        for (int32_t i : viEffects)
            I32(i);
    }
    // A perspective camera looking at the scene block, with the given screen
    // polygon and screen texture references.
    void Camera(const std::string& strName, int32_t iScene, const std::vector<int32_t>& viPolygons,
                const std::vector<int32_t>& viTextures)
    {
        AVObject(strName);
        U16(0);
        // Left, right, top, bottom, near and far, in the order of NiFrustum's constructor.
        for (float f : {-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 100.0f})
            F32(f);
        U8(0);
        for (float f : {0.0f, 1.0f, 1.0f, 0.0f, 1.0f})
            F32(f);
        I32(iScene);
        U32(static_cast<uint32_t>(viPolygons.size()));
        for (int32_t i : viPolygons)
            I32(i);
        U32(static_cast<uint32_t>(viTextures.size()));
        for (int32_t i : viTextures)
            I32(i);
    }
    // An ambient light affecting the given nodes.
    void Light(const std::string& strName, const std::vector<int32_t>& viAffected)
    {
        AVObject(strName);
        U8(1);
        U32(static_cast<uint32_t>(viAffected.size()));
        for (int32_t i : viAffected)
            I32(i);
        F32(1.0f);
        for (int i = 0; i < 9; ++i)
            F32(1.0f);
    }
    // Ends the file with the list of top-level blocks. Tests take the bytes from m_vuc after this
    // call, or append more to it to spoil the end.
    void Footer(std::vector<int32_t> viRoots)
    {
        U32(static_cast<uint32_t>(viRoots.size()));
        for (int32_t i : viRoots)
            I32(i);
    }
    std::vector<uint8_t> m_vuc;
};

// Puts many kinds of object into one scene so that a single round trip covers them: a skinned
// character, extra data of several types, a camera, a light, properties, and a controller manager
// with two sequences. Only the root is returned, so whatever should survive must hang on it.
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
    // The light is both a child of the root and a light acting on it, so the saved file refers in
    // both directions between the two blocks.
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
    // Setting the target also hangs the manager on the root's controllers. That link keeps it
    // alive when spManager goes out of scope, and lets the loaded root find it again.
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
    // EXPECT is used because ASSERT returns without a value and cannot stand in a function that
    // returns one.
    EXPECT_TRUE(kStream.Save(vucBytes)) << kStream.GetLastError();
    return vucBytes;
}
} // namespace

TEST(NiStream, SavedSceneLoadsAsTheSameScene)
{
    NiNodePtr spScene = MakeFullScene();
    const std::vector<uint8_t> vucBytes = SaveToBytes(spScene);
    // The 39 bytes are the whole first line, including its line break.
    ASSERT_EQ(std::memcmp(vucBytes.data(), "Gamebryo File Format, Version 10.2.0.0\n", 39), 0);

    NiStream kStream;
    ASSERT_TRUE(kStream.Load(vucBytes.data(), vucBytes.size())) << kStream.GetLastError();
    ASSERT_EQ(kStream.GetObjectCount(), 1u);
    NiNode* pkLoaded = NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
    ASSERT_NE(pkLoaded, nullptr);
    // The two scenes are different objects, so they are compared through their text dumps and not
    // by pointer.
    EXPECT_EQ(SceneDump::Dump(pkLoaded), SceneDump::Dump(spScene));
    // Children know their parents, bones point into the loaded skeleton.
    NiAVObject* pkHand = pkLoaded->GetObjectByName("Bip01 R Hand");
    ASSERT_NE(pkHand, nullptr);
    EXPECT_EQ(pkHand->GetParent(), pkLoaded->GetObjectByName("Bip01 Spine"));
    NiGeometry* pkBody = NiDynamicCast<NiGeometry>(pkLoaded->GetObjectByName("HeroBody"));
    ASSERT_NE(pkBody, nullptr);
    ASSERT_NE(pkBody->GetSkinInstance(), nullptr);
    // The skin's bones must be nodes of the loaded tree. Matching names would not be enough, hence
    // the comparison of pointers.
    EXPECT_EQ(pkBody->GetSkinInstance()->GetBones()[2], pkLoaded->GetObjectByName("Bip01 Head"));
    NiControllerManager* pkManager = pkLoaded->GetController<NiControllerManager>();
    ASSERT_NE(pkManager, nullptr);
    EXPECT_EQ(pkManager->GetTarget(), pkLoaded);
    // The palette, too, must lead to the loaded objects and not to those of the scene that was
    // saved.
    EXPECT_EQ(pkManager->GetObjectPalette()->GetAVObject("Bip01 Head"), pkLoaded->GetObjectByName("Bip01 Head"));

    // Writing the loaded scene again gives the same bytes.
    EXPECT_EQ(SaveToBytes(pkLoaded), vucBytes);
}

// A model or actor-description path naming a folder or nothing is refused;
// the stream's read error never escapes as an exception.
TEST(NiStream, AFolderOrAMissingFileIsRefusedNotThrown)
{
    ::Test::CTempDir kDir;
    // The folders carry model and actor names. On Linux a folder can be opened as a file stream
    // and fails only when it is read, so this takes a different path from a missing file.
    std::filesystem::create_directories(kDir / "Model.nif");
    std::filesystem::create_directories(kDir / "Actor.kfm");
    NiStream kStream;
    EXPECT_FALSE(kStream.Load((kDir / "Model.nif").c_str()));
    EXPECT_FALSE(kStream.Load((kDir / "Missing.nif").c_str()));
    NiKFMToolPtr spTool = new NiKFMTool;
    EXPECT_EQ(spTool->LoadFile((kDir / "Actor.kfm").c_str()), NiKFMTool::KFM_ERR_FILE_IO);
    EXPECT_EQ(spTool->LoadFile((kDir / "Missing.kfm").c_str()), NiKFMTool::KFM_ERR_FILE_IO);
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
    // A successful save leaves no temporary file beside the target.
    EXPECT_FALSE(std::filesystem::exists(strPath + ".tmp"));
    // The reader already holds a loaded model here, and a missing file must still be reported as a
    // failure.
    EXPECT_FALSE(kReader.Load((kDir.Path() / "missing.nif").string().c_str()));
}

TEST(NiStream, RefusesMalformedFilesNamingTheBlockAndOffset)
{
    // Each case pairs the bytes with a part of the expected message. Searching for a part lets a
    // case leave out details such as the exact offset.
    struct CCase
    {
        const char* m_pcName;
        std::vector<uint8_t> m_vucBytes;
        const char* m_pcError;
    };
    std::vector<CCase> vCases;
    {
        CRawNif k({"NiNode"}, {0});
        // Block 0 is the only block, so child reference 5 points past the end.
        k.Node("root", {5});
        k.Footer({0});
        vCases.push_back({"reference out of range", k.m_vuc, "block 0 (NiNode): reference to block 5 is out of range"});
    }
    {
        CRawNif k({"NiNode"}, {0});
        // Over two thousand million children are announced and none written. The count must be
        // checked against the bytes left before memory is set aside for it.
        k.Node("root", {}, 0x7FFFFFFF);
        k.Footer({0});
        vCases.push_back({"count too large", k.m_vuc, "block 0 (NiNode) at offset 0x"});
    }
    {
        CRawNif k({"NiNode"}, {0, 0});
        // a holds b and b holds a. If loaded, the two would keep each other alive for good.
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
        // Both a and b list c, but a scene object has a single parent, so the second claim must be
        // refused.
        k.Node("a", {2});
        k.Node("b", {2});
        k.Node("c", {});
        k.Footer({0, 1});
        vCases.push_back({"two parents", k.m_vuc, "block 2 (NiNode) is a child of both"});
    }
    {
        CRawNif k({"NiNode", "NiStringExtraData"}, {0, 1});
        // Reference 1 is in range but leads to extra data, so it is the kind of the block that is
        // refused and not its index.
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
        // Type index 3 is used while the table has a single name.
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
        // The footer must end the file, so one extra byte is enough for a refusal.
        k.U8(0);
        vCases.push_back({"bytes after the footer", k.m_vuc, "bytes after the end of the file"});
    }
    {
        std::vector<uint8_t> vucOther = SaveToBytes(ModelGen::MakeBox("Box", 1.0f));
        // The version stands right after the header line and its line break. Read one byte at a
        // time, 0x14000005 is 20, 0, 0 and 5, which the message prints as 20.0.0.5.
        const uint32_t uiVersion = 0x14000005;
        std::memcpy(vucOther.data() + std::strlen(NiStream::HEADER_STRING) + 1, &uiVersion, 4);
        vCases.push_back({"other version", vucOther, "NIF version 20.0.0.5 is not 10.2.0.0"});
    }
    {
        // Each node is the parent of the next, so the chain goes 1100 levels deep and passes the
        // limit of 1024. A limit is needed because following such a chain by recursion uses stack
        // for each level.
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
    {
        // 65 top-level nodes are one more than the limit; each is valid by itself.
        CRawNif k({"NiNode"}, std::vector<uint16_t>(65, 0));
        std::vector<int32_t> viRoots;
        for (int32_t i = 0; i < 65; ++i)
        {
            k.Node("n", {});
            viRoots.push_back(i);
        }
        k.Footer(viRoots);
        vCases.push_back({"too many top-level objects", k.m_vuc, "more than 64 top-level objects"});
    }
    // The short text has a complete first line that is the wrong one, and the next case has no
    // line at all.
    vCases.push_back({"not a NIF", {'h', 'e', 'l', 'l', 'o', '\n'}, "not a Gamebryo file"});
    vCases.push_back({"empty", {}, "not a Gamebryo file"});

    // Taken after the cases are built, so that only objects made by the loads below can change the
    // count.
    const unsigned int uiBefore = NiRefObject::GetTotalObjectCount();
    for (const CCase& kCase : vCases)
    {
        NiStream kStream;
        EXPECT_FALSE(kStream.Load(kCase.m_vucBytes.data(), kCase.m_vucBytes.size())) << kCase.m_pcName;
        EXPECT_NE(kStream.GetLastError().find(kCase.m_pcError), std::string::npos)
            << kCase.m_pcName << ": " << kStream.GetLastError();
        // A failed load must not leave a half-read scene for the caller to pick up.
        EXPECT_EQ(kStream.GetObjectCount(), 0u);
    }
    // Nothing of a refused file stays alive.
    EXPECT_EQ(NiRefObject::GetTotalObjectCount(), uiBefore);
}

TEST(NiStream, EveryTruncationIsRefusedWithoutLeaks)
{
    // The scene is a temporary that dies with this statement, so it is not part of the count taken
    // next.
    const std::vector<uint8_t> vucBytes = SaveToBytes(MakeFullScene());
    const unsigned int uiBefore = NiRefObject::GetTotalObjectCount();
    // The first 400 bytes are cut at each length, which covers the header densely. After that,
    // steps of 37 keep the test short while the cuts still fall at varying places within fields.
    // The full length is left out because that file is valid.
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
    // The triangle is searched for by its three indices, so the test does not depend on the sizes
    // of the blocks before it. The bound of i + 7 allows for the flag byte and six index bytes.
    for (size_t i = 0; i + 6 <= vucBytes.size() && !bPatched; ++i)
    {
        // The triangle array follows the "has triangles" byte.
        if (vucBytes[i] == 1 && i + 7 <= vucBytes.size() && std::memcmp(&vucBytes[i + 1], ausPattern, 6) == 0)
        {
            // 9999 is far past the box's vertices but still fits the 16-bit index, so the file
            // stays well formed apart from its meaning.
            const uint16_t usBad = 9999;
            std::memcpy(&vucBytes[i + 1], &usBad, 2);
            bPatched = true;
        }
    }
    // Without a match the bytes would still be a valid file and the checks below would fail for
    // the wrong reason.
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
    // The texture name is given relative to the model, which lies in a temporary folder. It can
    // only be found if loading by path also searches the model's own folder.
    ASSERT_TRUE(ModelGen::WriteNif(strModel, {ModelGen::MakeBox("Box", 1.0f, "maps/box.tga").Get()}));
    NiStream kStream;
    ASSERT_TRUE(kStream.Load(strModel.c_str())) << kStream.GetLastError();
    NiNode* pkRoot = NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
    // The static cast relies on the property's type index: what is stored under TEXTURING is a
    // NiTexturingProperty.
    auto* pkTexturing = static_cast<NiTexturingProperty*>(
        NiDynamicCast<NiAVObject>(pkRoot->GetAt(0))->GetProperty(NiProperty::TEXTURING));
    auto* pkTexture = NiDynamicCast<NiSourceTexture>(pkTexturing->GetBaseTexture());
    ASSERT_NE(pkTexture, nullptr);
    // The stored name stays as it was written, and the resolved path is kept apart from it.
    EXPECT_EQ(pkTexture->GetFilename(), "maps/box.tga");
    // The stored name is relative to the model's folder.
    EXPECT_EQ(pkTexture->GetPlatformFilename(), (kDir.Path() / "maps" / "box.tga").string());
}

TEST(ModelGen, DescriptionWritesLoadableModelsAndRefusesBadLines)
{
    ::Test::CTempDir kDir;
    // The folder ends in a slash because file names are appended to it directly.
    const std::string strFolder = kDir.Path().string() + "/";
    std::string strError;
    // Each line after the comment names a kind, a file and its arguments. The character line
    // writes three files, its model and two sequences, so five lines give the seven files checked
    // below.
    ASSERT_TRUE(ModelGen::RunDescription("# models\nbox A.nif 2\nfloor F.nif 10 4 <Level><Id>3</Id></Level>\n"
                                         "weapon W.nif\ncharacter C W.nif\nanimated N.nif\n",
                                         strFolder, strError))
        << strError;
    for (const char* pcFile : {"A.nif", "F.nif", "W.nif", "C.nif", "C_walk.kf", "C_idle.kf", "N.nif"})
    {
        NiStream kStream;
        EXPECT_TRUE(kStream.Load((strFolder + pcFile).c_str())) << pcFile << ": " << kStream.GetLastError();
    }
    NiStream kStream;
    ASSERT_TRUE(kStream.Load((strFolder + "F.nif").c_str()));
    auto* pkProps =
        NiDynamicCast<NiStringExtraData>(NiDynamicCast<NiNode>(kStream.GetObjectAt(0))->GetExtraData("UserPropBuffer"));
    ASSERT_NE(pkProps, nullptr);
    // The markup at the end of the floor line must arrive in the model unchanged.
    EXPECT_EQ(pkProps->GetValue(), "<Level><Id>3</Id></Level>");

    // An unknown kind, a path leading out of the folder, an absolute path and a line without a
    // file name; each must be refused with its line number.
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
    // Shortens the normals directly and leaves the vertex count as it was. Written like this, the
    // array would be one entry short of what a reader expects.
    pkShape->GetModelData()->GetNormals().pop_back();
    NiStream kStream;
    kStream.InsertObject(spBox);
    std::vector<uint8_t> vucBytes;
    EXPECT_FALSE(kStream.Save(vucBytes));
    EXPECT_NE(kStream.GetLastError().find("counted"), std::string::npos) << kStream.GetLastError();
    // A refused save hands back no partial bytes, so a caller cannot store a broken file by
    // mistake.
    EXPECT_TRUE(vucBytes.empty());
}

namespace
{
// Takes raw pointers, so the callers must keep the roots alive during the call. The order given is
// the order of the top-level objects.
std::vector<uint8_t> SaveRoots(const std::vector<NiObject*>& vpkRoots)
{
    NiStream kStream;
    for (NiObject* pkRoot : vpkRoots)
        kStream.InsertObject(pkRoot);
    std::vector<uint8_t> vucBytes;
    EXPECT_TRUE(kStream.Save(vucBytes)) << kStream.GetLastError();
    return vucBytes;
}

// Loads the bytes, expecting them to be taken, and answers the bytes saved again.
std::vector<uint8_t> LoadAndSave(const std::vector<uint8_t>& vucBytes, NiStream& kStream)
{
    EXPECT_TRUE(kStream.Load(vucBytes.data(), vucBytes.size())) << kStream.GetLastError();
    std::vector<uint8_t> vucSaved;
    EXPECT_TRUE(kStream.Save(vucSaved)) << kStream.GetLastError();
    return vucSaved;
}
} // namespace

TEST(NiStream, WeakReferencesMustPointAtBlocksTheirHoldersHold)
{
    struct CCase
    {
        const char* m_pcName;
        std::vector<uint8_t> m_vucBytes;
    };
    std::vector<CCase> vCases;

    // A hero whose skeleton is not among the root's children: the skin's
    // bones and the skeleton would die with the load.
    NiNodePtr spHero = ModelGen::MakeCharacter("Hero", "");
    // Detaching by itself would drop the skeleton, so the returned pointer keeps it for saving as
    // a second root.
    NiAVObjectPtr spSkeleton = spHero->DetachChild(spHero->GetObjectByName("Bip01"));
    std::vector<uint8_t> vucTwoRoots = SaveRoots({spHero, spSkeleton});
    vCases.push_back({"skeleton as a second top-level object", vucTwoRoots});
    // The footer ends in a count and two references of 4 bytes each. Cutting the last reference
    // leaves the count 8 bytes before the end, where it is set to 1. The skeleton's blocks are
    // still in the file, but nothing holds them.
    std::vector<uint8_t> vucOrphan(vucTwoRoots.begin(), vucTwoRoots.end() - 4);
    const uint32_t uiOneRoot = 1;
    std::memcpy(vucOrphan.data() + vucOrphan.size() - 8, &uiOneRoot, 4);
    vCases.push_back({"skeleton held by nothing", vucOrphan});
    {
        // A controller whose target is a node nothing holds.
        CRawNif k({"NiNode", "NiTransformController", "NiTransformInterpolator"}, {0, 1, 0, 2});
        // Node takes no controller, so the root is written with AVObject and its empty child and
        // effect lists follow by hand.
        k.AVObject("root", -1, 1);
        k.U32(0);
        k.U32(0);
        k.I32(-1); // next controller
        k.U16(0x0008);
        for (float f : {1.0f, 0.0f, 0.0f, 1.0f})
            k.F32(f);
        k.I32(2); // target
        k.I32(3); // interpolator
        k.Node("loose", {});
        for (float f : {1.0f, 2.0f, 3.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f})
            k.F32(f);
        k.I32(-1);
        k.Footer({0});
        vCases.push_back({"controller target held by nothing", k.m_vuc});
    }

    for (const CCase& kCase : vCases)
    {
        NiStream kStream;
        EXPECT_FALSE(kStream.Load(kCase.m_vucBytes.data(), kCase.m_vucBytes.size())) << kCase.m_pcName;
        EXPECT_NE(kStream.GetLastError().find("which the top-level objects holding it do not hold"), std::string::npos)
            << kCase.m_pcName << ": " << kStream.GetLastError();
    }

    // A second top-level object that refers to nothing of the first loads,
    // and a whole hero loads, clones and updates.
    NiNodePtr spWhole = ModelGen::MakeCharacter("Hero", "");
    const std::vector<uint8_t> vucWhole = SaveRoots({spWhole, ModelGen::MakeWalkSequence()});
    NiStream kStream;
    ASSERT_TRUE(kStream.Load(vucWhole.data(), vucWhole.size())) << kStream.GetLastError();
    // The originals are removed before the clone is updated. The clone must therefore hold its own
    // skeleton, with skin references leading into it, and must not rely on objects of the stream.
    NiNodePtr spClone = static_cast<NiNode*>(kStream.GetObjectAt(0)->Clone().Get());
    kStream.RemoveAllObjects();
    spClone->Update(0.5f);
    EXPECT_NE(spClone->GetObjectByName("Bip01 Head"), nullptr);
}

TEST(NiStream, HeaderGroupsAreReadAndSavedAsTheyAre)
{
    CRawNif k({"NiNode"}, {0}, {3});
    k.Node("Box", {});
    k.Footer({0});
    NiStream kStream;
    // The bytes match only if the group list is written back as well; dropping it would change the
    // header.
    EXPECT_EQ(LoadAndSave(k.m_vuc, kStream), k.m_vuc);
    ASSERT_EQ(kStream.GetObjectCount(), 1u);
    EXPECT_EQ(NiDynamicCast<NiNode>(kStream.GetObjectAt(0))->GetNameString(), "Box");
    EXPECT_EQ(kStream.GetGroups(), std::vector<uint32_t>{3});
}

TEST(NiStream, EffectListsHoldTheirEffects)
{
    // The light is no node's child: only the root's effect list holds it.
    CRawNif k({"NiNode", "NiAmbientLight"}, {0, 1});
    // ~0u keeps the child count true, here 0, so that the effects can be given after it.
    k.Node("root", {}, ~0u, {1});
    k.Light("Lamp", {0});
    k.Footer({0});
    NiStream kStream;
    EXPECT_EQ(LoadAndSave(k.m_vuc, kStream), k.m_vuc);
    NiNode* pkRoot = NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
    ASSERT_NE(pkRoot, nullptr);
    ASSERT_EQ(pkRoot->GetEffectList().size(), 1u);
    EXPECT_EQ(pkRoot->GetEffectList()[0]->GetNameString(), "Lamp");
    // The link works both ways after the load: the root's list holds the light, and the light's
    // list names the root.
    EXPECT_EQ(pkRoot->GetEffectList()[0]->GetAffectedNodeList(), std::vector<NiNode*>{pkRoot});

    // A light that names the root while no effect list holds it lights
    // nothing and goes with the load; the root does not take it up.
    CRawNif kLoose({"NiNode", "NiAmbientLight"}, {0, 1});
    kLoose.Node("root", {});
    kLoose.Light("Loose", {0});
    kLoose.Footer({0});
    // kStream above still holds its own two objects. They are part of this count, so only what the
    // second stream adds or drops shows.
    const unsigned int uiBefore = NiRefObject::GetTotalObjectCount();
    {
        NiStream kLooseStream;
        const std::vector<uint8_t> vucSaved = LoadAndSave(kLoose.m_vuc, kLooseStream);
        NiNode* pkLooseRoot = NiDynamicCast<NiNode>(kLooseStream.GetObjectAt(0));
        ASSERT_NE(pkLooseRoot, nullptr);
        EXPECT_TRUE(pkLooseRoot->GetEffectList().empty());
        // The light is gone before the save, so its block is not written and the file gets
        // shorter.
        EXPECT_LT(vucSaved.size(), kLoose.m_vuc.size());
        // Of the two blocks read, only the root is still alive. It goes with the stream at the end
        // of this scope, which brings the count back.
        EXPECT_EQ(NiRefObject::GetTotalObjectCount(), uiBefore + 1);
    }
    EXPECT_EQ(NiRefObject::GetTotalObjectCount(), uiBefore);
}

TEST(NiStream, CamerasAndTypedReferencesReadWhatTheFormatGives)
{
    {
        // The scene reference and deprecated screen lists with empty entries are kept.
        CRawNif k({"NiNode", "NiCamera"}, {0, 1});
        k.Node("root", {1});
        k.Camera("Camera", 0, {-1}, {-1, -1});
        k.Footer({0});
        NiStream kStream;
        // Equal bytes show that the empty entries keep their number and are not dropped as missing
        // references.
        EXPECT_EQ(LoadAndSave(k.m_vuc, kStream), k.m_vuc);
    }
    struct CCase
    {
        const char* m_pcName;
        std::vector<uint8_t> m_vucBytes;
        const char* m_pcError;
    };
    std::vector<CCase> vCases;
    {
        // No body is written for the third block, because its type name alone is enough for the
        // refusal.
        CRawNif k({"NiNode", "NiCamera", "NiScreenPolygon"}, {0, 1, 2});
        k.Node("root", {1});
        k.Camera("Camera", 0, {2}, {});
        k.Footer({0});
        vCases.push_back({"screen polygon block", k.m_vuc, "unknown block type \"NiScreenPolygon\""});
    }
    {
        CRawNif k({"NiNode", "NiCamera"}, {0, 1, 0});
        k.Node("root", {1});
        // Reference 2 is in range but leads to a plain node.
        k.Camera("Camera", 0, {}, {2});
        k.Node("other", {});
        k.Footer({0});
        vCases.push_back({"screen texture of the wrong kind", k.m_vuc, "where a NiScreenTexture is expected"});
    }
    {
        CRawNif k({"NiNode"}, {0, 0});
        // The last argument puts block 1, a node, in the place of the collision reference.
        k.Node("root", {}, ~0u, {}, 1);
        k.Node("other", {});
        k.Footer({0});
        vCases.push_back({"collision object of the wrong kind", k.m_vuc, "where a NiCollisionObject is expected"});
    }
    {
        CRawNif k({"NiNode", "NiCamera"}, {0, 1, 0});
        k.Node("root", {1});
        // The camera's scene reference does not hold the node it names. Block 2 is neither a child
        // nor a top-level object, so the camera would be left pointing at a destroyed node.
        k.Camera("Camera", 2, {}, {});
        k.Node("elsewhere", {});
        k.Footer({0});
        vCases.push_back({"camera scene held by nothing", k.m_vuc, "do not hold"});
    }
    for (const CCase& kCase : vCases)
    {
        NiStream kStream;
        EXPECT_FALSE(kStream.Load(kCase.m_vucBytes.data(), kCase.m_vucBytes.size())) << kCase.m_pcName;
        EXPECT_NE(kStream.GetLastError().find(kCase.m_pcError), std::string::npos)
            << kCase.m_pcName << ": " << kStream.GetLastError();
    }
}

TEST(NiStream, FloatsThatAreNotFiniteNumbersAreRefused)
{
    // A controller's frequency, then a vertex, made infinite or not a number.
    const float fMarker = 1.2345f;
    NiNodePtr spRoot = ModelGen::MakeBox("Box", 1.0f);
    NiTransformControllerPtr spController = new NiTransformController;
    spController->SetInterpolator(new NiTransformInterpolator);
    spController->SetFrequency(fMarker);
    spController->SetTarget(spRoot);
    NiTriShape* pkShape = NiDynamicCast<NiTriShape>(spRoot->GetAt(0));
    pkShape->GetModelData()->GetVertices()[3].y = fMarker * 2.0f;
    const std::vector<uint8_t> vucBytes = SaveToBytes(spRoot);
    for (float fMarked : {fMarker, fMarker * 2.0f})
    {
        for (float fBad : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN()})
        {
            // Each bad value is patched into a fresh copy, so that one wrong float at a time is
            // tested.
            std::vector<uint8_t> vucBad = vucBytes;
            size_t uiPatched = 0;
            // Each byte offset is tried, since texts of varying length leave the floats after them
            // unaligned.
            for (size_t i = 0; i + 4 <= vucBad.size(); ++i)
            {
                if (std::memcmp(&vucBad[i], &fMarked, 4) == 0)
                {
                    std::memcpy(&vucBad[i], &fBad, 4);
                    ++uiPatched;
                }
            }
            // Exactly one match shows that the intended field, and no other, was changed.
            ASSERT_EQ(uiPatched, 1u);
            NiStream kStream;
            EXPECT_FALSE(kStream.Load(vucBad.data(), vucBad.size())) << fMarked << " as " << fBad;
            EXPECT_NE(kStream.GetLastError().find("a float that is not a finite number"), std::string::npos)
                << kStream.GetLastError();
        }
    }
}

TEST(NiStringPalette, LoadedPaletteWithoutItsFinalZeroSavesAgain)
{
    // The controller type starts inside the first text, so saving must add it
    // after a last text that has no final 0.
    const std::string strPalette = std::string("NiTransformController") + '\0' + "Bip01";
    CRawNif k({"NiControllerSequence", "NiStringPalette"}, {0, 1});
    k.String("Walk");
    k.U32(1); // controlled blocks
    k.U32(1);
    k.I32(-1);
    k.I32(-1);
    k.I32(1);
    // Offset 22 is the node name "Bip01". Offset 2 starts inside the first text and reads
    // "TransformController". 0xFFFFFFFF marks a text that is not given.
    for (uint32_t uiOffset : {22u, 0xFFFFFFFFu, 2u, 0xFFFFFFFFu, 0xFFFFFFFFu})
        k.U32(uiOffset);
    k.F32(1.0f);
    k.I32(-1);
    k.U32(0);
    for (float f : {1.0f, 0.0f, 0.0f, 1.0f})
        k.F32(f);
    k.I32(-1);
    k.String("Hero");
    k.I32(1);
    k.String(strPalette);
    k.U32(static_cast<uint32_t>(strPalette.size()));
    k.Footer({0});
    NiStream kStream;
    ASSERT_TRUE(kStream.Load(k.m_vuc.data(), k.m_vuc.size())) << kStream.GetLastError();
    std::vector<uint8_t> vucSaved;
    // Saving adds "TransformController" as a text of its own. If the missing 0 were not put in
    // first, the node name would come back as "Bip01TransformController", which the reload below
    // would show.
    ASSERT_TRUE(kStream.Save(vucSaved)) << kStream.GetLastError();
    NiStream kReloaded;
    ASSERT_TRUE(kReloaded.Load(vucSaved.data(), vucSaved.size())) << kReloaded.GetLastError();
    NiControllerSequence* pkSequence = NiDynamicCast<NiControllerSequence>(kReloaded.GetObjectAt(0));
    ASSERT_NE(pkSequence, nullptr);
    ASSERT_EQ(pkSequence->GetControlledBlocks().size(), 1u);
    EXPECT_EQ(pkSequence->GetControlledBlocks()[0].m_strNodeName, "Bip01");
    EXPECT_EQ(pkSequence->GetControlledBlocks()[0].m_strControllerType, "TransformController");
}

TEST(ModelGen, AnimatedCharacterPlaysItsOwnControllersAfterALoad)
{
    NiStream kStream;
    // The generated character is a temporary that is gone after this line, so what plays below
    // comes from the loaded bytes alone.
    const std::vector<uint8_t> vucBytes = SaveToBytes(ModelGen::MakeAnimatedCharacter("Actor"));
    ASSERT_TRUE(kStream.Load(vucBytes.data(), vucBytes.size())) << kStream.GetLastError();
    NiNodePtr spRoot = NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
    ASSERT_NE(spRoot, nullptr);
    NiControllerManager* pkManager = spRoot->GetController<NiControllerManager>();
    ASSERT_NE(pkManager, nullptr);
    ASSERT_TRUE(pkManager->ActivateSequence(pkManager->GetSequenceByName("walk")));
    NiAVObject* pkSpinner = spRoot->GetObjectByName("ActorSpinner");
    ASSERT_NE(pkSpinner, nullptr);
    // The first update sets the starting time, and the second moves the sequence on by a quarter
    // of a second.
    spRoot->Update(0.0f);
    spRoot->Update(0.25f);
    // This entry is 1 without rotation. For a turn about y or z it is the cosine of the angle, so
    // a value below 0.5 means more than 60 degrees.
    EXPECT_LT(pkSpinner->GetRotate().GetEntry(0, 0), 0.5f);
    EXPECT_EQ(spRoot->GetEffectList().size(), 1u);
}
