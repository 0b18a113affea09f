/*
 * Runs the path from a model file to a live object: texture search, the loader's model and actor
 * caches, models included by user properties, object creation, merging of parts, and saving. Most
 * tests first write small models into a temporary folder, then load them through a renderer's
 * object loader or through Gfx::CObject. Several delete the source file after the first load, to
 * prove that later requests come from the cache. Objects join the renderer's list on Init and
 * leave it on Release.
 */
#include "Gfx/ObjectLoader.h"
#include "Gfx/Effect/RenderContext.h"
#include "Gfx/Object.h"
#include "Gfx/Renderer.h"
#include "ModelBuilder.h"
#include "Platform/Gamebryo/NiCullingProcess.h"
#include "Platform/Gamebryo/NiExtraData.h"
#include "Platform/Gamebryo/SceneDump.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace
{
// Collects candidates until the path reports that it has no more. This leaves the path used up, so
// a caller has to call Reset before walking it again.
std::vector<std::string> Candidates(NiSearchPath& kPath)
{
    std::vector<std::string> vstr;
    char acBuffer[NiSearchPath::MAX_PATH_LENGTH];
    while (kPath.GetNextSearchPath(acBuffer, sizeof(acBuffer)))
        vstr.emplace_back(acBuffer);
    return vstr;
}

// Each test gets its own empty folder and its own renderer, so the cache and object counts start
// at zero and no model carries over from another test.
class CModelFolder : public ::testing::Test
{
protected:
    std::string Path(const std::string& strName) const { return m_kDir.Path().string() + "/" + strName; }
    // Makes the missing parent folders first, so a name such as "Data/A.nif" works. The ASSERT
    // returns from this helper alone: after a failed write the test goes on, with the failure
    // recorded.
    void WriteBox(const std::string& strName) const
    {
        std::filesystem::create_directories(std::filesystem::path(Path(strName)).parent_path());
        ASSERT_TRUE(ModelGen::WriteNif(Path(strName), {ModelGen::MakeBox("Box", 0.5f).Get()}));
    }

    ::Test::CTempDir m_kDir;
    // A default-built renderer already has its object loader, so these tests need neither
    // InitDefaults nor a device. Being declared after the folder, it is destroyed before the
    // folder is.
    Gfx::CRenderer m_kRenderer;
};
} // namespace

TEST(CObjectTextureNiSearchPath, DdsFirstThenTheStoredExtensionInFolderOrder)
{
    // Three places are tried for each extension: the name as stored, the model's own folder, and
    // the extra Textures folder. With .dds before the stored .tga that makes six candidates, and
    // every .dds comes before the first .tga.
    Gfx::CObjectTextureNiSearchPath kPath(Sdk::CPath("Data/3d/Level1/room.nif"),
                                          {Sdk::CPath("Data/3d/Level1/Textures")});
    kPath.SetFilePath("maps/wood.tga");
    kPath.Reset();
    EXPECT_EQ(Candidates(kPath),
              (std::vector<std::string>{"maps/wood.dds", "Data/3d/Level1/maps/wood.dds",
                                        "Data/3d/Level1/Textures/maps/wood.dds", "maps/wood.tga",
                                        "Data/3d/Level1/maps/wood.tga", "Data/3d/Level1/Textures/maps/wood.tga"}));
    char acBuffer[NiSearchPath::MAX_PATH_LENGTH];
    // A used-up path keeps answering false and does not wrap round to the start; Reset is what
    // begins the walk again.
    EXPECT_FALSE(kPath.GetNextSearchPath(acBuffer, sizeof(acBuffer)));
    EXPECT_FALSE(kPath.GetNextSearchPath(acBuffer, sizeof(acBuffer)));
    kPath.Reset();
    ASSERT_TRUE(kPath.GetNextSearchPath(acBuffer, sizeof(acBuffer)));
    EXPECT_STREQ(acBuffer, "maps/wood.dds");
    // A candidate longer than the engine's buffer is offered empty, never cut
    // into the name of another file; the ones that fit still are.
    const std::string strLong(NiSearchPath::MAX_PATH_LENGTH - 1 - std::strlen("maps/wood.dds"), 'x');
    // The folder and "maps/wood.dds" (13 characters) add up to MAX_PATH_LENGTH - 1, and the slash
    // between them makes MAX_PATH_LENGTH. That leaves no room for the terminator, so the candidate
    // is too long by exactly one character.
    Gfx::CObjectTextureNiSearchPath kLong(Sdk::CPath("room.nif"), {Sdk::CPath(strLong)});
    kLong.SetFilePath("maps/wood.tga");
    kLong.Reset();
    // "room.nif" has no folder part, so its candidate equals the bare name and appears twice. The
    // empty entry keeps its place in the order, and the walk goes on to the .tga names after it.
    EXPECT_EQ(Candidates(kLong),
              (std::vector<std::string>{"maps/wood.dds", "maps/wood.dds", "", "maps/wood.tga", "maps/wood.tga", ""}));
    kPath.SetFilePath(std::string(400, 'x').c_str());
    kPath.Reset();
    ASSERT_TRUE(kPath.GetNextSearchPath(acBuffer, sizeof(acBuffer)));
    EXPECT_STREQ(acBuffer, "");
}

TEST(RenderContextId, IsTheZeroSeededComplementedCrc)
{
    // The standard CRC-32 of "a" is 0xE8B7BE43; with the register starting
    // at 0 instead of all ones the value differs.
    EXPECT_NE(Gfx::GetRenderContextId("a"), 0xE8B7BE43u);
    EXPECT_EQ(Gfx::GetRenderContextId(""), 0xFFFFFFFFu);
    // Case counts: names that differ in nothing but case get different ids.
    EXPECT_NE(Gfx::GetRenderContextId("Data/A.nif"), Gfx::GetRenderContextId("data/a.nif"));
    EXPECT_EQ(Gfx::GetRenderContextId("PostFinal"), Gfx::GetRenderContextId("PostFinal"));
}

TEST_F(CModelFolder, TheCacheIsKeyedOnTheNameAsWritten)
{
    WriteBox("Data/A.nif");
    WriteBox("data/a.nif");
    Gfx::CObjectLoader& kLoader = *m_kRenderer.GetObjectLoader();
    NiNodePtr spFirst = kLoader.LoadNif(Path("Data/A.nif"));
    NiNodePtr spSecond = kLoader.LoadNif(Path("data/a.nif"));
    ASSERT_NE(spFirst, nullptr);
    ASSERT_NE(spSecond, nullptr);
    // Two spellings make two entries, even on a file system that ignores case and opens the same
    // file for both.
    EXPECT_EQ(kLoader.GetCachedModelCount(), 2u);
    // Later requests are clones of the cached model, read no file again.
    std::filesystem::remove(Path("Data/A.nif"));
    NiNodePtr spThird = kLoader.LoadNif(Path("Data/A.nif"));
    ASSERT_NE(spThird, nullptr);
    // The caller gets a separate copy, so changing one loaded model does not alter another.
    EXPECT_NE(spThird.Get(), spFirst.Get());
    EXPECT_EQ(kLoader.GetCachedModelCount(), 2u);
    EXPECT_TRUE(kLoader.LoadFile(Path("data/a.nif")));
    EXPECT_EQ(kLoader.LoadNif(""), nullptr);
    // A missing file is not cached: the next request tries again.
    EXPECT_EQ(kLoader.LoadNif(Path("missing.nif")), nullptr);
    WriteBox("missing.nif");
    EXPECT_NE(kLoader.LoadNif(Path("missing.nif")), nullptr);
}

TEST_F(CModelFolder, UserPropertiesNameWholeElements)
{
    NiNodePtr spNode = new NiNode;
    spNode->AddExtraData("UserPropBuffer",
                         new NiStringExtraData("x<Fx_Weapon><Include_Nif>Sword.nif</Include_Nif></Fx_Weapon>y"));
    // GetUserProp returns the element with its own tags and drops the text around it, here "x" and
    // "y". GetXmlUserProp goes one level deeper and returns just the inner text.
    EXPECT_EQ(Gfx::GetUserProp(spNode, "Fx_Weapon"), "<Fx_Weapon><Include_Nif>Sword.nif</Include_Nif></Fx_Weapon>");
    EXPECT_EQ(Gfx::GetXmlUserProp(spNode, "Fx_Weapon", "Include_Nif"), "Sword.nif");
    EXPECT_EQ(Gfx::GetXmlUserProp(spNode, "Fx_Weapon", "Other"), "");
    EXPECT_EQ(Gfx::GetXmlUserProp(spNode, "PlaceHolder", "NifRef"), "");
    NiNodePtr spOpen = new NiNode;
    spOpen->AddExtraData("UserPropBuffer", new NiStringExtraData("<Fx_Weapon><Include_Nif>Sword.nif"));
    // An element that is never closed counts as absent; the part of the name that could be read is
    // not returned.
    EXPECT_EQ(Gfx::GetXmlUserProp(spOpen, "Fx_Weapon", "Include_Nif"), "");
    EXPECT_EQ(Gfx::GetUserProp(nullptr, "Fx_Weapon"), "");
}

TEST_F(CModelFolder, PlaceHoldersAreReplacedByTheModelTheyName)
{
    WriteBox("Crate.nif");
    NiNodePtr spRoot = new NiNode;
    spRoot->SetName("Level");
    NiNodePtr spHolder = new NiNode;
    spHolder->SetName("Spot");
    spHolder->SetTranslate(3.0f, 4.0f, 0.0f);
    spHolder->AddExtraData("UserPropBuffer", new NiStringExtraData("<PlaceHolder><NifRef>" + Path("Crate.nif") +
                                                                   "</NifRef></PlaceHolder>"));
    spRoot->AttachChild(spHolder);
    ASSERT_TRUE(ModelGen::WriteNif(Path("Level.nif"), {spRoot.Get()}));

    NiNodePtr spLevel = m_kRenderer.GetObjectLoader()->LoadNif(Path("Level.nif"));
    ASSERT_NE(spLevel, nullptr);
    NiAVObject* pkSpot = spLevel->GetObjectByName("Spot");
    ASSERT_NE(pkSpot, nullptr);
    // The holder stays in the loaded scene but is culled, so it marks the spot without being
    // drawn.
    EXPECT_TRUE(pkSpot->GetAppCulled());
    NiAVObject* pkCrate = spLevel->GetObjectByName(Path("Crate.nif") + "_ROOT");
    ASSERT_NE(pkCrate, nullptr);
    // The named model is attached beside the holder, not below it, where the holder's culling
    // would hide it too. It therefore has to take over the holder's translation, (3, 4, 0). Its
    // root is named after the path as written, plus "_ROOT".
    EXPECT_EQ(pkCrate->GetParent(), spLevel.Get());
    EXPECT_EQ(pkCrate->GetTranslate(), NiPoint3(3.0f, 4.0f, 0.0f));
}

TEST_F(CModelFolder, FileExtensionsDecideHowAModelLoads)
{
    WriteBox("Box.Nif");
    std::filesystem::copy_file(Path("Box.Nif"), Path("Box.nif.bak"));
    Gfx::CObject kObject;
    EXPECT_TRUE(kObject.Init(Gfx::CObjectInit(Sdk::CPath(Path("Box.Nif")), {1.0f, 2.0f, 3.0f}, &m_kRenderer, 0)));
    EXPECT_EQ(kObject.GetRoot()->GetTranslate(), NiPoint3(1.0f, 2.0f, 3.0f));
    // Init also registers the object with the renderer, and Release takes it out again. A second
    // Release is allowed and changes nothing.
    EXPECT_EQ(m_kRenderer.GetObjects().size(), 1u);
    kObject.Release();
    kObject.Release();
    EXPECT_TRUE(m_kRenderer.GetObjects().empty());
    Gfx::CObject kRefused;
    // The file is a good copy of the model; it is refused because the last extension, .bak,
    // decides, although ".nif" is also in the name.
    EXPECT_FALSE(kRefused.Init(Gfx::CObjectInit(Sdk::CPath(Path("Box.nif.bak")), {}, &m_kRenderer, 0)));
    EXPECT_FALSE(kRefused.Init(Gfx::CObjectInit(Sdk::CPath(Path("Box.Nif")), {}, nullptr, 0)));
    // A KFM whose model is missing leaves no root.
    ASSERT_TRUE(ModelGen::WriteCharacter(m_kDir.Path().string() + "/", "Ghost", ""));
    std::filesystem::remove(Path("Ghost.nif"));
    EXPECT_FALSE(kRefused.Init(Gfx::CObjectInit(Sdk::CPath(Path("Ghost.KFM")), {}, &m_kRenderer, 0)));
    EXPECT_EQ(kRefused.GetRoot(), nullptr);
    // Release is also allowed on an object whose Init has failed.
    kRefused.Release();
}

TEST_F(CModelFolder, TwentyCharactersFromOneReadEachIndependentAnimatedAndCulled)
{
    const std::string strFolder = m_kDir.Path().string() + "/";
    ASSERT_TRUE(ModelGen::WriteNif(Path("Sword.nif"), {ModelGen::MakeWeapon("Sword").Get()}));
    ASSERT_TRUE(ModelGen::WriteCharacter(strFolder, "Hero", Path("Sword.nif")));

    std::vector<std::unique_ptr<Gfx::CObject>> vpHeroes;
    for (int i = 0; i < 20; ++i)
    {
        vpHeroes.push_back(std::make_unique<Gfx::CObject>());
        ASSERT_TRUE(vpHeroes.back()->Init(
            Gfx::CObjectInit(Sdk::CPath(Path("Hero.kfm")), {static_cast<float>(3 * i), 0.0f, 0.0f}, &m_kRenderer, 0)));
    }
    Gfx::CObjectLoader& kLoader = *m_kRenderer.GetObjectLoader();
    // Twenty objects share one cached actor, and each gets its own clone of it.
    EXPECT_EQ(kLoader.GetCachedActorCount(), 1u);
    // One read: removing the files does not stop a twenty-first.
    std::filesystem::remove(Path("Hero.nif"));
    Gfx::CObject kExtra;
    EXPECT_TRUE(kExtra.Init(Gfx::CObjectInit(Sdk::CPath(Path("Hero.kfm")), {}, &m_kRenderer, 0)));
    kExtra.Release();

    Gfx::CObject& kFirst = *vpHeroes[0];
    Gfx::CObject& kSecond = *vpHeroes[1];
    ASSERT_NE(kFirst.GetRoot(), kSecond.GetRoot());
    // The weapon was composed into the hand at load time.
    NiAVObject* pkWeapon = kFirst.GetRoot()->GetObjectByName(Path("Sword.nif") + "_ROOT");
    ASSERT_NE(pkWeapon, nullptr);
    EXPECT_EQ(pkWeapon->GetParent(), kFirst.GetRoot()->GetObjectByName("Bip01 R Hand"));
    // The sword is cloned along with its hero, so no two heroes share a weapon node.
    EXPECT_NE(pkWeapon, kSecond.GetRoot()->GetObjectByName(Path("Sword.nif") + "_ROOT"));

    // Only the first walks; blends to idle; the second keeps its pose.
    NiActorManager* pkActor = kFirst.GetActorManager();
    ASSERT_NE(pkActor, nullptr);
    ASSERT_TRUE(pkActor->SetTargetAnimation(ModelGen::SEQUENCE_WALK));
    // The update at time 0 gives the walk its starting point; the one at 0.5 then poses the bones.
    // The actor manager writes local transforms, and the Update calls on the roots carry them into
    // world space.
    pkActor->Update(0.0f);
    pkActor->Update(0.5f);
    kFirst.GetRoot()->Update(0.5f);
    kSecond.GetRoot()->Update(0.5f);
    NiAVObject* pkHand = kFirst.GetRoot()->GetObjectByName("Bip01 R Hand");
    EXPECT_NEAR(pkHand->GetTranslate().y, -0.2f, 1e-4f);
    // The second hero's root is updated too, yet its hand stays at 0: clones share no animation
    // state.
    EXPECT_NEAR(kSecond.GetRoot()->GetObjectByName("Bip01 R Hand")->GetTranslate().y, 0.0f, 1e-4f);
    pkActor->SetTargetAnimation(ModelGen::SEQUENCE_IDLE);
    // The change of sequence is followed by an update at 1.0, where the blend starts, and one at
    // 1.125, which samples it 0.125 later.
    pkActor->Update(1.0f);
    pkActor->Update(1.125f);
    EXPECT_NEAR(kFirst.GetRoot()->GetObjectByName("Bip01")->GetTranslate().z, 1.00625f, 1e-4f);

    // World placement follows the model's position and the animation.
    kFirst.GetRoot()->Update(1.125f);
    const NiPoint3 kHandWorld = pkHand->GetWorldTranslate();
    const NiPoint3 kExpected = pkHand->GetParent()->GetWorldTransform() * pkHand->GetTranslate();
    EXPECT_NEAR(kHandWorld.x, kExpected.x, 1e-5f);
    EXPECT_NEAR(kHandWorld.z, kExpected.z, 1e-5f);
    // The hero's root stands at height 0, so the world height here equals the local 1.00625
    // checked above.
    EXPECT_NEAR(pkHand->GetParent()->GetParent()->GetWorldTranslate().z, 1.00625f, 1e-4f);
    // Heroes stand 3 units apart along x, so index 10 is at 3 * 10 = 30.
    const NiPoint3 kTenth = vpHeroes[10]->GetRoot()->GetWorldTranslate();
    EXPECT_FLOAT_EQ(kTenth.x, 30.0f);
    EXPECT_GT(kFirst.GetRoot()->GetWorldBound().GetRadius(), 0.5f);

    // Looking down the row from behind, every body and sword is seen; from
    // the side with a narrow view, only the hero in front.
    NiNodePtr spScene = new NiNode;
    for (auto& pHero : vpHeroes)
        spScene->AttachChild(pHero->GetRoot());
    NiCameraPtr spCamera = new NiCamera;
    spCamera->SetTranslate(-5.0f, 0.0f, 1.0f);
    spCamera->SetViewFrustum(NiFrustum(-0.1f, 0.1f, 0.1f, -0.1f, 1.0f, 1000.0f));
    spScene->AttachChild(spCamera);
    spScene->Update(1.125f);
    NiCullingProcess kCuller;
    NiVisibleArray kVisible;
    kCuller.Cull(spCamera, spScene, &kVisible);
    // Each hero counts twice, once for the body and once for the sword, which gives 40.
    EXPECT_EQ(kVisible.GetCount(), 2u * 20u);

    NiMatrix3 kLookAlongY;
    kLookAlongY.MakeZRotation(1.57079633f);
    spCamera->SetRotate(kLookAlongY);
    // The camera faces the row from 10 units away. With a half width of 0.1 per unit of distance
    // it sees about 1 unit to either side of x = 27, where hero 9 stands (3 * 9). The neighbours
    // at 24 and 30 fall outside.
    spCamera->SetTranslate(27.0f, -10.0f, 1.0f);
    // Culling works from world transforms, so the turned and moved camera has to be updated first.
    spScene->Update(1.125f);
    // The same array is used again: Cull replaces the 40 entries of the first view instead of
    // adding to them.
    kCuller.Cull(spCamera, spScene, &kVisible);
    ASSERT_EQ(kVisible.GetCount(), 2u);
    for (NiGeometry* pkSeen : kVisible.GetObjects())
    {
        NiAVObject* pkTop = pkSeen;
        // Climbs from the geometry to the node directly below the scene, which is the root of the
        // hero that owns it.
        while (pkTop->GetParent() != spScene)
            pkTop = pkTop->GetParent();
        EXPECT_EQ(pkTop, vpHeroes[9]->GetRoot()) << pkSeen->GetNameString();
    }

    for (auto& pHero : vpHeroes)
        pHero->Release();
    EXPECT_TRUE(m_kRenderer.GetObjects().empty());
}

TEST_F(CModelFolder, MergedPartsJoinTheModelAndSkinsFollowItsSkeleton)
{
    const std::string strFolder = m_kDir.Path().string() + "/";
    ASSERT_TRUE(ModelGen::WriteNif(Path("Body.nif"), {ModelGen::MakeCharacter("Hero", "").Get()}));
    // A part: a node named like the model's pelvis holding a new geometry,
    // and a skinned geometry bound to the part's own copy of the skeleton.
    NiNodePtr spPart = ModelGen::MakeCharacter("Hero", "");
    NiAVObject* pkPartBody = spPart->GetObjectByName("HeroBody");
    // The part's body gets a name of its own, so that the lookups below cannot find the model's
    // own "HeroBody" instead.
    pkPartBody->SetName("Armour");
    NiNodePtr spPelvis = NiDynamicCast<NiNode>(spPart->GetObjectByName("Bip01"));
    spPelvis->AttachChild(ModelGen::MakeBox("Belt", 0.2f));
    ASSERT_TRUE(ModelGen::WriteNif(Path("Armour.nif"), {spPart.Get()}));

    Gfx::CObject kHero;
    Gfx::CObjectInit kInit(Sdk::CPath(Path("Body.nif")), {}, &m_kRenderer, 0);
    ASSERT_TRUE(kHero.Init(kInit));
    Gfx::CNodeNameMap kNames;
    // The map leads from node names to the model's own nodes. MergeNif needs it filled beforehand
    // to match the part's nodes and bones with those of the model.
    Gfx::CObject::CollectNodes(&kHero, kNames);
    EXPECT_EQ(kNames.count("Bip01 Head"), 1u);
    std::vector<NiGeometry*> vpAdded;
    ASSERT_TRUE(Gfx::CObject::MergeNif(&kHero, kInit, Sdk::CPath(Path("Armour.nif")), kNames, vpAdded));
    NiAVObject* pkArmour = kHero.GetRoot()->GetObjectByName("Armour");
    ASSERT_NE(pkArmour, nullptr);
    EXPECT_EQ(pkArmour->GetParent(), kHero.GetRoot());
    NiSkinInstance* pkSkin = NiDynamicCast<NiGeometry>(pkArmour)->GetSkinInstance();
    // The bone now points at the model's head node, not at the part's copy of it, so the armour
    // moves with the hero's animation.
    EXPECT_EQ(pkSkin->GetBones()[2], kNames["Bip01 Head"]);
    // The belt went into the model's own pelvis node.
    NiAVObject* pkBelt = kHero.GetRoot()->GetObjectByName("BeltMesh");
    ASSERT_NE(pkBelt, nullptr);
    // The mesh sits in the box's own node, and that node hangs from the pelvis, hence two steps
    // up.
    EXPECT_EQ(pkBelt->GetParent()->GetParent(), kNames["Bip01"]);
    // The list reports the geometries that came in, the armour and the belt mesh, not the nodes
    // around them.
    EXPECT_EQ(vpAdded.size(), 2u);
    EXPECT_FALSE(Gfx::CObject::MergeNif(&kHero, kInit, Sdk::CPath(Path("Armour.kf")), kNames, vpAdded));
    kHero.Release();
}

TEST_F(CModelFolder, AModelThatIncludesItselfLoadsOnce)
{
    // The hand names the very file it is saved in, so following every include without a stop would
    // never end.
    NiNodePtr spRoot = new NiNode;
    spRoot->SetName("Loop");
    NiNodePtr spHand = new NiNode;
    spHand->SetName("Hand");
    spHand->AddExtraData("UserPropBuffer", new NiStringExtraData("<Fx_Weapon><Include_Nif>" + Path("Loop.nif") +
                                                                 "</Include_Nif></Fx_Weapon>"));
    spRoot->AttachChild(spHand);
    ASSERT_TRUE(ModelGen::WriteNif(Path("Loop.nif"), {spRoot.Get()}));
    NiNodePtr spLoaded = m_kRenderer.GetObjectLoader()->LoadNif(Path("Loop.nif"));
    ASSERT_NE(spLoaded, nullptr);
    NiNode* pkHand = NiDynamicCast<NiNode>(spLoaded->GetObjectByName("Hand"));
    ASSERT_NE(pkHand, nullptr);
    ASSERT_EQ(pkHand->GetChildCount(), 1u);
    // The copy inside is the model as read, not grown further.
    NiNode* pkInner = NiDynamicCast<NiNode>(pkHand->GetAt(0));
    ASSERT_NE(pkInner, nullptr);
    // The nesting ends after one level: Loop, Hand, Loop, Hand, and the inner hand is empty.
    EXPECT_EQ(NiDynamicCast<NiNode>(pkInner->GetAt(0))->GetChildCount(), 0u);
}

TEST_F(CModelFolder, ALoadedCharacterSavedAndLoadedAgainIsTheSameScene)
{
    const std::string strFolder = m_kDir.Path().string() + "/";
    ASSERT_TRUE(ModelGen::WriteNif(Path("Sword.nif"), {ModelGen::MakeWeapon("Sword").Get()}));
    ASSERT_TRUE(ModelGen::WriteCharacter(strFolder, "Hero", Path("Sword.nif")));
    Gfx::CObject kHero;
    ASSERT_TRUE(kHero.Init(Gfx::CObjectInit(Sdk::CPath(Path("Hero.kfm")), {1.0f, 2.0f, 0.0f}, &m_kRenderer, 0)));
    kHero.GetActorManager()->SetTargetAnimation(ModelGen::SEQUENCE_WALK);
    kHero.GetActorManager()->Update(0.0f);
    // Stopping in the middle of the walk means that an animated pose is saved, not just the rest
    // pose.
    kHero.GetActorManager()->Update(0.3f);

    NiStream kWriter;
    kWriter.InsertObject(kHero.GetRoot());
    ASSERT_TRUE(kWriter.Save(Path("Saved.nif").c_str())) << kWriter.GetLastError();
    NiStream kReader;
    ASSERT_TRUE(kReader.Load(Path("Saved.nif").c_str())) << kReader.GetLastError();
    NiNode* pkLoaded = NiDynamicCast<NiNode>(kReader.GetObjectAt(0));
    ASSERT_NE(pkLoaded, nullptr);
    // Neither scene is updated between saving and this comparison, so a difference can come only
    // from writing or reading the file.
    EXPECT_EQ(SceneDump::Dump(pkLoaded), SceneDump::Dump(kHero.GetRoot()));
    // The sequences came along with the controller manager.
    ASSERT_NE(pkLoaded->GetController<NiControllerManager>(), nullptr);
    EXPECT_NE(pkLoaded->GetController<NiControllerManager>()->GetSequenceByName("walk"), nullptr);
    kHero.Release();
}
