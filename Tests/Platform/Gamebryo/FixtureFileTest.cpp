// Files written by PyFFI, an independent reader and writer that works from
// the community's public NIF and KFM descriptions (nif.xml, kfm.xml), from the
// values in Data/MakeFixtures.py (run by hand: python3 MakeFixtures.py Data
// with PyFFI on PYTHONPATH). Our reader must find what PyFFI wrote, and our
// writer must give back the same bytes.

#include "Platform/Gamebryo/NiActorManager.h"
#include "Platform/Gamebryo/NiAnimation.h"
#include "Platform/Gamebryo/NiCamera.h"
#include "Platform/Gamebryo/NiGeometry.h"
#include "Platform/Gamebryo/NiKFMTool.h"
#include "Platform/Gamebryo/NiLight.h"
#include "Platform/Gamebryo/NiNode.h"
#include "Platform/Gamebryo/NiSourceTexture.h"
#include "Platform/Gamebryo/NiStream.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// A missing file only records a failure. The stream then yields no characters, so the caller gets
// an empty vector and goes on to fail its own checks.
std::vector<uint8_t> ReadFixture(const std::string& strName)
{
    // Binary mode keeps line-end translation, where a platform has it, from altering bytes that
    // are later compared one by one.
    std::ifstream kFile(std::string(SKARVEL_GAMEBRYO_TEST_DATA) + "/" + strName, std::ios::binary);
    EXPECT_TRUE(kFile) << strName;
    return {std::istreambuf_iterator<char>(kFile), std::istreambuf_iterator<char>()};
}

// Loads the fixture, and checks that saving it again gives the same bytes.
NiObjectPtr LoadAndResave(const std::string& strName)
{
    // These bytes serve twice: as the input of the load and as the expected output of the save.
    const std::vector<uint8_t> vucBytes = ReadFixture(strName);
    NiStream kStream;
    EXPECT_TRUE(kStream.Load(vucBytes.data(), vucBytes.size())) << strName << ": " << kStream.GetLastError();
    // The byte comparison below runs only for a file with exactly one object in the stream's list.
    // With none or several there is no single root to hand back, so the caller gets null.
    if (kStream.GetObjectCount() != 1)
        return nullptr;
    std::vector<uint8_t> vucSaved;
    EXPECT_TRUE(kStream.Save(vucSaved)) << kStream.GetLastError();
    EXPECT_EQ(vucSaved, vucBytes) << strName << " saved as " << vucSaved.size() << " bytes, read from "
                                  << vucBytes.size();
    // The result is returned as a NiObjectPtr because kStream ends with this function and the
    // caller goes on using the object.
    return kStream.GetObjectAt(0);
}

// Compares without a tolerance: a loaded value is stored, not calculated, and the numbers the
// tests pass in, such as 0.5 and 2.0, are exact in a float. A failure names the object and lets
// the test go on.
void ExpectTransform(const NiAVObject& kObject, const NiPoint3& kTranslate, const NiMatrix3& kRotate, float fScale)
{
    EXPECT_EQ(kObject.GetTranslate(), kTranslate) << kObject.GetNameString();
    for (unsigned int r = 0; r < 3; ++r)
    {
        for (unsigned int c = 0; c < 3; ++c)
            EXPECT_EQ(kObject.GetRotate().GetEntry(r, c), kRotate.GetEntry(r, c)) << kObject.GetNameString();
    }
    EXPECT_EQ(kObject.GetScale(), fScale) << kObject.GetNameString();
}
} // namespace

TEST(FixtureFiles, SceneFromTheIndependentWriterLoadsWholeAndSavesTheSameBytes)
{
    // Hold spObject for the whole test, since the raw pointers below are reached through it.
    NiObjectPtr spObject = LoadAndResave("Scene.nif");
    NiNode* pkRoot = NiDynamicCast<NiNode>(spObject.Get());
    // ASSERT leaves the test on failure, which guards the dereferences that follow. Plain value
    // checks use EXPECT, so that one run reports as many differences as possible.
    ASSERT_NE(pkRoot, nullptr);
    EXPECT_EQ(pkRoot->GetNameString(), "Scene");
    EXPECT_EQ(pkRoot->GetChildCount(), 2u);

    NiNode* pkBox = NiDynamicCast<NiNode>(pkRoot->GetObjectByName("Box"));
    ASSERT_NE(pkBox, nullptr);
    // A quarter turn about z has 1 and -1 in mirrored places off the diagonal. If rows and columns
    // were swapped in reading, the entry by entry comparison would fail, which an identity matrix
    // could not show.
    ExpectTransform(*pkBox, NiPoint3(1.0f, 2.0f, 3.0f),
                    NiMatrix3(NiPoint3(0, 1, 0), NiPoint3(-1, 0, 0), NiPoint3(0, 0, 1)), 2.0f);
    NiTriShape* pkShape = NiDynamicCast<NiTriShape>(pkRoot->GetObjectByName("BoxShape"));
    ASSERT_NE(pkShape, nullptr);
    ExpectTransform(*pkShape, NiPoint3(0.0f, 0.0f, 0.5f), NiMatrix3::IDENTITY, 1.0f);
    ASSERT_NE(pkShape->GetTriShapeData(), nullptr);
    EXPECT_EQ(pkShape->GetTriShapeData()->GetVertexCount(), 8u);
    // Six faces of two triangles make 12, and the faces share the eight corners.
    EXPECT_EQ(pkShape->GetTriangleCount(), 12u);
    EXPECT_EQ(pkShape->GetProperties().size(), 2u);

    // The cast is unchecked because the property was asked for by its type. A null result stays
    // null through static_cast and is caught by the next line.
    NiTexturingProperty* pkTexturing = static_cast<NiTexturingProperty*>(pkShape->GetProperty(NiProperty::TEXTURING));
    ASSERT_NE(pkTexturing, nullptr);
    ASSERT_NE(pkTexturing->GetBaseMap(), nullptr);
    NiSourceTexture* pkBase = NiDynamicCast<NiSourceTexture>(pkTexturing->GetBaseMap()->GetTexture());
    ASSERT_NE(pkBase, nullptr);
    EXPECT_EQ(pkBase->GetFilename(), "box.tga");
    // The base map only names an outside file, so no pixel object may appear. The detail map below
    // is the opposite case.
    EXPECT_EQ(pkBase->GetPixelData(), nullptr);

    // The detail map's pixels are embedded: 2x2 RGBA.
    ASSERT_NE(pkTexturing->GetMap(NiTexturingProperty::DETAIL_INDEX), nullptr);
    NiSourceTexture* pkEmbedded =
        NiDynamicCast<NiSourceTexture>(pkTexturing->GetMap(NiTexturingProperty::DETAIL_INDEX)->GetTexture());
    ASSERT_NE(pkEmbedded, nullptr);
    ASSERT_NE(pkEmbedded->GetPixelData(), nullptr);
    // The pixels are decoded on this call, so it has to succeed before GetPixels is read.
    ASSERT_TRUE(pkEmbedded->LoadPixels());
    EXPECT_EQ(pkEmbedded->GetPixels()->m_uiWidth, 2u);
    EXPECT_EQ(pkEmbedded->GetPixels()->m_uiHeight, 2u);
    // 2 x 2 pixels of four bytes make 16: red, green, blue, then white with alpha 128. That last
    // alpha shows the channel is carried over and not simply filled with 255.
    EXPECT_EQ(pkEmbedded->GetPixels()->m_vucRGBA,
              (std::vector<uint8_t>{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128}));

    NiCamera* pkCamera = NiDynamicCast<NiCamera>(pkRoot->GetObjectByName("Camera"));
    ASSERT_NE(pkCamera, nullptr);
    EXPECT_EQ(pkCamera->GetViewFrustum().m_fFar, 500.0f);
    EXPECT_EQ(pkCamera->GetViewFrustum().m_fTop, 0.375f);

    // The light is no node's child: the root's effect list holds it.
    ASSERT_EQ(pkRoot->GetEffectList().size(), 1u);
    NiDirectionalLight* pkLamp = NiDynamicCast<NiDirectionalLight>(pkRoot->GetEffectList()[0].Get());
    ASSERT_NE(pkLamp, nullptr);
    EXPECT_EQ(pkLamp->GetNameString(), "Lamp");
    EXPECT_EQ(pkLamp->GetDimmer(), 0.75f);
    ExpectTransform(*pkLamp, NiPoint3(0.0f, 0.0f, 10.0f), NiMatrix3::IDENTITY, 1.0f);
    // Compares addresses: the light's link must lead back to the very root that was loaded, not to
    // an equal copy.
    EXPECT_EQ(pkLamp->GetAffectedNodeList(), std::vector<NiNode*>{pkRoot});
}

TEST(FixtureFiles, SequenceFromTheIndependentWriterPlaysItsKeys)
{
    NiObjectPtr spObject = LoadAndResave("Slide.kf");
    NiControllerSequence* pkSequence = NiDynamicCast<NiControllerSequence>(spObject.Get());
    ASSERT_NE(pkSequence, nullptr);
    EXPECT_EQ(pkSequence->GetName(), "Slide");
    EXPECT_EQ(pkSequence->GetCycleType(), NiTimeController::CLAMP);
    EXPECT_EQ(pkSequence->GetEndKeyTime(), 2.0f);
    EXPECT_EQ(pkSequence->GetTargetName(), "Scene");
    ASSERT_EQ(pkSequence->GetControlledBlocks().size(), 1u);
    const NiControllerSequence::CControlledBlock& kBlock = pkSequence->GetControlledBlocks()[0];
    EXPECT_EQ(kBlock.m_strNodeName, "Box");
    EXPECT_EQ(kBlock.m_strControllerType, "NiTransformController");
    ASSERT_NE(kBlock.m_spInterpolator, nullptr);
    NiQuatTransform kValue;
    // Asks the interpolator directly, with no actor or scene involved. Time 1.5 lies before the
    // end key time of 2.0. The result is computed, hence the float comparison with a small
    // tolerance.
    ASSERT_TRUE(kBlock.m_spInterpolator->Update(1.5f, kValue));
    EXPECT_FLOAT_EQ(kValue.m_kTranslate.x, 5.0f);
}

TEST(FixtureFiles, ActorDescriptionFromTheIndependentWriterLoadsAndSavesTheSameBytes)
{
    const std::vector<uint8_t> vucBytes = ReadFixture("Actor.kfm");
    NiKFMToolPtr spTool = new NiKFMTool;
    ASSERT_EQ(spTool->Load(vucBytes.data(), vucBytes.size()), NiKFMTool::KFM_SUCCESS);
    EXPECT_EQ(spTool->GetModelPath(), "Scene.nif");
    EXPECT_EQ(spTool->GetModelRoot(), "Scene");
    EXPECT_EQ(spTool->GetDefaultSyncTransType(), NiKFMTool::TYPE_MORPH);
    EXPECT_EQ(spTool->GetDefaultNonSyncTransType(), NiKFMTool::TYPE_BLEND);
    EXPECT_EQ(spTool->GetDefaultSyncTransDuration(), 0.25f);
    EXPECT_EQ(spTool->GetDefaultNonSyncTransDuration(), 0.5f);
    // Sequence ids are free numbers with gaps, not positions in a list.
    EXPECT_EQ(spTool->GetSequenceIDs(), (std::vector<NiKFMTool::SequenceID>{1, 7}));
    ASSERT_NE(spTool->GetSequence(7), nullptr);
    EXPECT_EQ(spTool->GetSequence(7)->m_strFilename, "Slide.kf");
    const NiKFMTool::Transition kCrossFade = spTool->GetTransition(1, 7);
    EXPECT_EQ(kCrossFade.m_eType, NiKFMTool::TYPE_CROSSFADE);
    // 0.4 has no exact float, but both sides are the same nearest float, so plain equality holds.
    EXPECT_EQ(kCrossFade.m_fDuration, 0.4f);
    ASSERT_EQ(kCrossFade.m_vIntermediates.size(), 1u);
    EXPECT_EQ(kCrossFade.m_vIntermediates[0].m_strEvent, "start");
    // A default non-synchronised transition stores no duration.
    const NiKFMTool::Transition kDefault = spTool->GetTransition(7, 1);
    // Going from 7 back to 1 yields the type and duration checked above as the non-synchronised
    // defaults, BLEND and 0.5.
    EXPECT_EQ(kDefault.m_eType, NiKFMTool::TYPE_BLEND);
    EXPECT_EQ(kDefault.m_fDuration, 0.5f);

    std::vector<uint8_t> vucSaved;
    spTool->Save(vucSaved);
    // Equal bytes also mean that the 0.5 reported for the default transition was not written out
    // as a stored duration.
    EXPECT_EQ(vucSaved, vucBytes);
}

TEST(FixtureFiles, ActorWhoseTwoSequencesShareOneAnimationPlaysBoth)
{
    // Ids 1 and 7 both name the first animation of Slide.kf: the second gets a copy.
    NiStream kStream;
    NiActorManagerPtr spActor =
        NiActorManager::Create((std::string(SKARVEL_GAMEBRYO_TEST_DATA) + "/Actor.kfm").c_str(), false, true, kStream);
    ASSERT_NE(spActor, nullptr);
    ASSERT_NE(spActor->GetSequence(1), nullptr);
    ASSERT_NE(spActor->GetSequence(7), nullptr);
    // Two separate objects are needed so that each id has a sequence of its own to play.
    EXPECT_NE(spActor->GetSequence(1), spActor->GetSequence(7));
    EXPECT_EQ(spActor->GetSequence(7)->GetName(), "Slide");
    ASSERT_TRUE(spActor->SetTargetAnimation(7));
    // The first update sets the time the animation starts from, and the second moves 1.5 onwards.
    spActor->Update(0.0f);
    spActor->Update(1.5f);
    NiAVObject* pkBox = NiDynamicCast<NiNode>(spActor->GetNIFRoot())->GetObjectByName("Box");
    ASSERT_NE(pkBox, nullptr);
    // The box rests at x = 1 in Scene.nif, so a greater x means the sequence reached the actor's
    // own scene.
    EXPECT_GT(pkBox->GetTranslate().x, 1.0f);
}

TEST(FixtureFiles, ActorDescriptionWithWhatTheFormatDoesNotDescribeIsRefused)
{
    const std::vector<uint8_t> vucBytes = ReadFixture("Actor.kfm");
    // Built from iterators, the string keeps zero bytes, so an offset found in it is also an
    // offset into vucBytes.
    const std::string strText(vucBytes.begin(), vucBytes.end());
    const size_t uiEvent = strText.find("start");
    ASSERT_NE(uiEvent, std::string::npos);
    // The text key pairs counted after the intermediate sequence have no layout.
    std::vector<uint8_t> vucPairs = vucBytes;
    // "start" has five letters, so uiEvent + 5 is the first byte after it, where the count of
    // pairs begins. Writing 1 makes that count nonzero.
    vucPairs[uiEvent + 5] = 1;
    // The bytes after the last word are not part of the file.
    std::vector<uint8_t> vucLonger = vucBytes;
    vucLonger.push_back(0);
    for (const std::vector<uint8_t>* pvucBad : {&vucPairs, &vucLonger})
    {
        // A new tool for each buffer, so that nothing left by the first refusal can affect the
        // second.
        NiKFMToolPtr spTool = new NiKFMTool;
        EXPECT_EQ(spTool->Load(pvucBad->data(), pvucBad->size()), NiKFMTool::KFM_ERR_FILE_FORMAT);
    }
}
