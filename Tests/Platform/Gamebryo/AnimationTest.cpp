/*
 * Checks animation from the bottom up: key interpolation, the cycle types of a sequence,
 * cross-fades under a controller manager, the KFM file format, and the actor manager that joins
 * them to play a generated character. The tests set up keys or files, move time forward through
 * Update or Evaluate, and compare the resulting translations with values worked out by hand. Time
 * is passed in as an absolute number of seconds, so the order and spacing of the Update calls
 * decide where a fade starts and how far it has come. The last two tests feed infinite and NaN
 * timing and require positions within the range of the keys.
 */
#include "ModelBuilder.h"

#include "Platform/Gamebryo/NiActorManager.h"
#include "Platform/Gamebryo/NiStream.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace
{
// Builds a one-second sequence that moves the node named "Target" along x from fFrom to fTo. With
// both ends equal it holds a constant position, which makes blend weights easy to read from the
// result.
NiControllerSequencePtr MakeSlide(const char* pcName, float fFrom, float fTo, NiTimeController::ECycleType eCycle)
{
    NiTransformDataPtr spData = new NiTransformData;
    spData->SetPosKeys({{0.0f, {fFrom, 0.0f, 0.0f}}, {1.0f, {fTo, 0.0f, 0.0f}}});
    NiControllerSequencePtr spSequence = new NiControllerSequence;
    spSequence->SetName(pcName);
    spSequence->SetCycleType(eCycle);
    spSequence->SetEndKeyTime(1.0f);
    spSequence->AddInterpolator(new NiTransformInterpolator(spData), "Target");
    return spSequence;
}

// Turns each callback into a line of text, such as "key 1 step", so that a test can check the
// order and content of the events in one list. The times passed along are not recorded.
struct CEventRecorder : NiActorManager::CallbackObject
{
    std::vector<std::string> m_vstrEvents;
    void AnimActivated(NiActorManager*, NiActorManager::SequenceID uiID, float, float) override
    {
        m_vstrEvents.push_back("activated " + std::to_string(uiID));
    }
    void AnimDeactivated(NiActorManager*, NiActorManager::SequenceID uiID, float, float) override
    {
        m_vstrEvents.push_back("deactivated " + std::to_string(uiID));
    }
    void TextKeyEvent(NiActorManager*, NiActorManager::SequenceID uiID, const std::string& strKey, float,
                      float) override
    {
        m_vstrEvents.push_back("key " + std::to_string(uiID) + " " + strKey);
    }
    void EndOfSequence(NiActorManager*, NiActorManager::SequenceID uiID, float, float) override
    {
        m_vstrEvents.push_back("end " + std::to_string(uiID));
    }
};
} // namespace

// The keys lie at 0 and 2 seconds, so time 0.5 is a quarter of the way: x is 0 + 0.25 * 4 = 1, the
// scale is 1 + 0.25 * 2 = 1.5 and the turn is 0.25 of one radian. Times outside the keys take the
// nearest end key.
TEST(NiTransformData, KeysInterpolateLinearlyAndClamp)
{
    NiTransformDataPtr spData = new NiTransformData;
    spData->SetPosKeys({{0.0f, {0.0f, 0.0f, 0.0f}}, {2.0f, {4.0f, 0.0f, 0.0f}}});
    spData->SetScaleKeys({{0.0f, 1.0f}, {2.0f, 3.0f}});
    spData->SetRotKeys({{0.0f, NiQuaternion::IDENTITY}, {2.0f, NiQuaternion(1.0f, NiPoint3::UNIT_Z)}});
    NiQuatTransform kValue;
    spData->Evaluate(0.5f, kValue);
    EXPECT_FLOAT_EQ(kValue.m_kTranslate.x, 1.0f);
    EXPECT_FLOAT_EQ(kValue.m_fScale, 1.5f);
    // The dot product of two unit quaternions is 1 when they are equal, so one number compares the
    // whole rotation.
    EXPECT_NEAR(NiQuaternion::Dot(kValue.m_kRotate, NiQuaternion(0.25f, NiPoint3::UNIT_Z)), 1.0f, 1e-5f);
    spData->Evaluate(5.0f, kValue);
    EXPECT_FLOAT_EQ(kValue.m_kTranslate.x, 4.0f);
    spData->Evaluate(-1.0f, kValue);
    EXPECT_FLOAT_EQ(kValue.m_kTranslate.x, 0.0f);
    EXPECT_FLOAT_EQ(spData->GetEndKeyTime(), 2.0f);
}

TEST(NiControllerSequence, CycleTypesAndOffset)
{
    NiControllerSequencePtr spLoop = MakeSlide("loop", 0.0f, 1.0f, NiTimeController::LOOP);
    spLoop->SetTimeOffset(0.0f);
    EXPECT_FLOAT_EQ(spLoop->ComputeScaledTime(2.25f), 0.25f);
    NiControllerSequencePtr spClamp = MakeSlide("clamp", 0.0f, 1.0f, NiTimeController::CLAMP);
    spClamp->SetTimeOffset(0.0f);
    EXPECT_FLOAT_EQ(spClamp->ComputeScaledTime(2.25f), 1.0f);
    NiControllerSequencePtr spReverse = MakeSlide("reverse", 0.0f, 1.0f, NiTimeController::REVERSE);
    spReverse->SetTimeOffset(0.0f);
    EXPECT_FLOAT_EQ(spReverse->ComputeScaledTime(1.25f), 0.75f);
    // Frequency scales the time before the cycle is applied: 0.375 * 2 = 0.75, still within the
    // first cycle.
    spLoop->SetFrequency(2.0f);
    EXPECT_FLOAT_EQ(spLoop->ComputeScaledTime(0.375f), 0.75f);
}

// Sequence a holds x at 0 and b holds it at 10, so x is ten times the weight of b. A quarter into
// the one-second fade it reads 2.5, halfway 5.
TEST(NiControllerManager, CrossFadeBlendsByWeight)
{
    NiNodePtr spRoot = new NiNode;
    NiNodePtr spTarget = new NiNode;
    spTarget->SetName("Target");
    spRoot->AttachChild(spTarget);
    NiControllerManagerPtr spManager = new NiControllerManager;
    spManager->SetTarget(spRoot);
    NiControllerSequencePtr spA = MakeSlide("a", 0.0f, 0.0f, NiTimeController::LOOP);
    NiControllerSequencePtr spB = MakeSlide("b", 10.0f, 10.0f, NiTimeController::LOOP);
    ASSERT_TRUE(spManager->AddSequence(spA));
    ASSERT_TRUE(spManager->AddSequence(spB));

    spManager->ActivateSequence(spA);
    spRoot->Update(0.0f);
    EXPECT_FLOAT_EQ(spTarget->GetTranslate().x, 0.0f);
    // The call doesn't start the clock of the fade. The next Update does, which is why the result
    // at 1.0 is still wholly that of a.
    ASSERT_TRUE(spManager->CrossFade(spA, spB, 1.0f));
    spRoot->Update(1.0f); // the fade starts here
    EXPECT_FLOAT_EQ(spTarget->GetTranslate().x, 0.0f);
    spRoot->Update(1.25f);
    EXPECT_NEAR(spTarget->GetTranslate().x, 2.5f, 1e-4f);
    spRoot->Update(1.5f);
    EXPECT_NEAR(spTarget->GetTranslate().x, 5.0f, 1e-4f);
    // The fade ran from 1.0 to 2.0, so this update lies past its end: a has been deactivated and b
    // alone drives the node.
    spRoot->Update(2.5f);
    EXPECT_FLOAT_EQ(spTarget->GetTranslate().x, 10.0f);
    EXPECT_EQ(spA->GetState(), NiControllerSequence::INACTIVE);
    EXPECT_EQ(spB->GetState(), NiControllerSequence::ANIMATING);
}

TEST(NiKFMTool, SavesAndLoadsAndRefusesDamagedFiles)
{
    NiKFMToolPtr spTool = new NiKFMTool;
    spTool->SetModelPath("Wizard.nif");
    spTool->SetModelRoot("Wizard");
    ASSERT_TRUE(spTool->AddSequence(3, "Wizard_walk.kf", 0));
    ASSERT_TRUE(spTool->AddSequence(7, "Wizard_idle.kf", 1));
    // A second sequence under an ID already in use is refused; the reload below still finds
    // exactly the IDs 3 and 7.
    EXPECT_FALSE(spTool->AddSequence(3, "again.kf", 0));
    ASSERT_TRUE(spTool->SetTransition(3, 7, NiKFMTool::TYPE_CROSSFADE, 0.5f));
    spTool->SetDefaultNonSyncTransType(NiKFMTool::TYPE_CROSSFADE);
    std::vector<uint8_t> vucBytes;
    spTool->Save(vucBytes);

    NiKFMToolPtr spLoaded = new NiKFMTool;
    ASSERT_EQ(spLoaded->Load(vucBytes.data(), vucBytes.size()), NiKFMTool::KFM_SUCCESS);
    EXPECT_EQ(spLoaded->GetModelPath(), "Wizard.nif");
    EXPECT_EQ(spLoaded->GetSequenceIDs(), (std::vector<NiKFMTool::SequenceID>{3, 7}));
    EXPECT_EQ(spLoaded->GetMaxSequenceID(), 7u);
    EXPECT_EQ(spLoaded->GetSequence(7)->m_iAnimIndex, 1);
    EXPECT_FLOAT_EQ(spLoaded->GetTransition(3, 7).m_fDuration, 0.5f);
    // Unlisted transitions take the defaults.
    EXPECT_EQ(spLoaded->GetTransition(7, 3).m_eType, NiKFMTool::TYPE_CROSSFADE);
    // The test sets the type of the default transition but not its duration, so 0.25 is the tool's
    // own default carried through the file.
    EXPECT_FLOAT_EQ(spLoaded->GetTransition(7, 3).m_fDuration, 0.25f);
    std::vector<uint8_t> vucAgain;
    spLoaded->Save(vucAgain);
    // Saving what was loaded must give the same bytes, which also covers fields that have no check
    // of their own above.
    EXPECT_EQ(vucAgain, vucBytes);

    // Cuts the file at every length from zero to one byte short, so each field is once the place
    // where the data runs out. Each try gets a fresh tool, so nothing from an earlier load can
    // help it.
    for (size_t uiLength = 0; uiLength < vucBytes.size(); ++uiLength)
    {
        NiKFMToolPtr spBroken = new NiKFMTool;
        EXPECT_NE(spBroken->Load(vucBytes.data(), uiLength), NiKFMTool::KFM_SUCCESS) << uiLength;
    }
    std::vector<uint8_t> vucHuge = vucBytes;
    // Finds the count by adding up the fields before it. The 10 and the 6 are the lengths of
    // "Wizard.nif" and "Wizard", so changing either name, or a field ahead of the count, moves the
    // offset.
    const size_t uiCountAt = std::strlen(NiKFMTool::HEADER_STRING) + 1 + 1 + 4 + 10 + 4 + 6 + 16;
    // The largest positive signed 32-bit number: far more entries than the file has bytes for,
    // which the loader must refuse as a format error.
    const uint32_t uiHuge = 0x7FFFFFFF;
    std::memcpy(&vucHuge[uiCountAt], &uiHuge, 4);
    EXPECT_EQ(spLoaded->Load(vucHuge.data(), vucHuge.size()), NiKFMTool::KFM_ERR_FILE_FORMAT);
    EXPECT_EQ(spLoaded->LoadFile("/nonexistent/file.kfm"), NiKFMTool::KFM_ERR_FILE_IO);
}

TEST(NiActorManager, PlaysTheCharacterWithBlendedTransitionsAndEvents)
{
    ::Test::CTempDir kDir;
    const std::string strFolder = kDir.Path().string() + "/";
    std::string strError;
    // The model, its sequences and the KFM are generated into the temporary folder, so the test
    // needs no game assets. The name "Hero" becomes the file name and the name of the root node.
    ASSERT_TRUE(ModelGen::WriteCharacter(strFolder, "Hero", "", &strError)) << strError;
    NiStream kStream;
    NiActorManagerPtr spActor = NiActorManager::Create((strFolder + "Hero.kfm").c_str(), false, true, kStream);
    ASSERT_NE(spActor, nullptr) << kStream.GetLastError();
    ASSERT_NE(spActor->GetNIFRoot(), nullptr);
    EXPECT_EQ(spActor->GetNIFRoot()->GetNameString(), "Hero");
    ASSERT_NE(spActor->GetSequence(ModelGen::SEQUENCE_WALK), nullptr);

    CEventRecorder kEvents;
    spActor->SetCallbackObject(&kEvents);
    // ANY_SEQUENCE_ID subscribes to the event for the whole set of sequences, while the text keys
    // below are asked for from the walk alone. An ID the KFM does not list, such as 99, is
    // refused.
    ASSERT_TRUE(spActor->RegisterCallback(NiActorManager::ANIM_ACTIVATED, NiActorManager::ANY_SEQUENCE_ID));
    ASSERT_TRUE(spActor->RegisterCallback(NiActorManager::ANIM_DEACTIVATED, NiActorManager::ANY_SEQUENCE_ID));
    ASSERT_TRUE(spActor->RegisterCallback(NiActorManager::TEXT_KEY_EVENT, ModelGen::SEQUENCE_WALK));
    EXPECT_FALSE(spActor->RegisterCallback(NiActorManager::END_OF_SEQUENCE, 99));

    NiAVObject* pkRoot = spActor->GetNIFRoot();
    NiAVObject* pkHand = pkRoot->GetObjectByName("Bip01 R Hand");
    ASSERT_TRUE(spActor->SetTargetAnimation(ModelGen::SEQUENCE_WALK));
    EXPECT_FALSE(spActor->SetTargetAnimation(42));
    // SetTargetAnimation records the wish; this update acts on it. Starting at time 0 puts the
    // walk's own clock in step with the times used below.
    spActor->Update(0.0f);
    EXPECT_EQ(spActor->GetCurAnimation(), ModelGen::SEQUENCE_WALK);
    spActor->Update(0.5f);
    pkRoot->Update(0.5f, false);
    EXPECT_NEAR(pkHand->GetTranslate().y, -0.2f, 1e-4f);

    // Walk to idle over the KFM's 0.25 s: halfway, the hand is between both poses.
    spActor->SetTargetAnimation(ModelGen::SEQUENCE_IDLE);
    // This update begins the transition, so 1.125 is 0.125 s into the 0.25 s and both sequences
    // weigh one half. The target counts as the current animation from then on, although walk still
    // contributes.
    spActor->Update(1.0f);
    spActor->Update(1.125f);
    EXPECT_EQ(spActor->GetCurAnimation(), ModelGen::SEQUENCE_IDLE);
    // Both drive the pelvis: walk (at its 0.125 s, height 1.0125) and idle
    // (height 1.0) weigh one half each.
    EXPECT_NEAR(pkRoot->GetObjectByName("Bip01")->GetTranslate().z, 1.00625f, 1e-4f);
    // Idle does not drive the hand, so walk alone places it.
    EXPECT_NEAR(pkHand->GetTranslate().y, 0.1f, 1e-4f);
    // The transition ended at 1.25, so by now walk no longer plays.
    spActor->Update(2.0f);
    EXPECT_EQ(spActor->GetSequence(ModelGen::SEQUENCE_WALK)->GetState(), NiControllerSequence::INACTIVE);

    EXPECT_EQ(kEvents.m_vstrEvents.front(), "activated 1");
    EXPECT_NE(std::find(kEvents.m_vstrEvents.begin(), kEvents.m_vstrEvents.end(), "key 1 step"),
              kEvents.m_vstrEvents.end());
    EXPECT_NE(std::find(kEvents.m_vstrEvents.begin(), kEvents.m_vstrEvents.end(), "deactivated 1"),
              kEvents.m_vstrEvents.end());
    // Being last, the activation of idle was reported after the deactivation of walk found above.
    // The recorded order is therefore old sequence out, then new sequence in.
    EXPECT_EQ(kEvents.m_vstrEvents.back(), "activated 0");

    // A clone animates on its own nodes.
    NiActorManagerPtr spClone = spActor->Clone();
    ASSERT_NE(spClone, nullptr);
    EXPECT_NE(spClone->GetNIFRoot(), spActor->GetNIFRoot());
    // The KFM tool is shared between the actor and its clone, while the scene nodes are separate.
    EXPECT_EQ(spClone->GetKFMTool(), spActor->GetKFMTool());
    // Keeps the clone's events out of the recorder that belongs to the original.
    spClone->SetCallbackObject(nullptr);
    spClone->SetTargetAnimation(ModelGen::SEQUENCE_WALK);
    spClone->Update(3.0f);
    // Half a second after the clone began walking, so its hand is where the original's was at 0.5.
    spClone->Update(3.5f);
    NiAVObject* pkCloneHand = spClone->GetNIFRoot()->GetObjectByName("Bip01 R Hand");
    EXPECT_NEAR(pkCloneHand->GetTranslate().y, -0.2f, 1e-3f);
    EXPECT_NE(pkCloneHand, pkHand);
}

// Crosses each odd timing value with three cycle types and with times that include a negative, an
// infinite and a NaN one. The exact position is left open; what is required is a number between
// the first and the last key value.
TEST(NiTransformController, TimingThatIsNotAFiniteNumberStaysInsideTheKeys)
{
    const float fInf = std::numeric_limits<float>::infinity();
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    struct CCase
    {
        // Names the case in the failure message, since the cases run in a loop and share one
        // assertion.
        const char* m_pcName;
        float m_fFrequency;
        float m_fPhase;
        float m_fLoKeyTime;
        float m_fHiKeyTime;
        // Key times of the x channel, whose values run 1, 2 (, 3).
        std::vector<float> m_vfKeyTimes;
    };
    const CCase akCases[] = {
        {"frequency +inf", fInf, 0.0f, 0.0f, 2.0f, {0.0f, 2.0f}},
        {"frequency -inf", -fInf, 0.0f, 0.0f, 2.0f, {0.0f, 2.0f}},
        {"frequency NaN", fNaN, 0.0f, 0.0f, 2.0f, {0.0f, 2.0f}},
        {"phase +inf", 1.0f, fInf, 0.0f, 2.0f, {0.0f, 2.0f}},
        {"phase NaN", 1.0f, fNaN, 0.0f, 2.0f, {0.0f, 2.0f}},
        {"begin key time -inf", 1.0f, 0.0f, -fInf, 2.0f, {0.0f, 2.0f}},
        {"end key time +inf", 1.0f, 0.0f, 0.0f, fInf, {0.0f, 2.0f}},
        {"end key time NaN", 1.0f, 0.0f, 0.0f, fNaN, {0.0f, 2.0f}},
        {"a key time NaN", 1.0f, 0.0f, 0.0f, 2.0f, {0.0f, fNaN, 2.0f}},
        {"a key time +inf", 1.0f, 0.0f, 0.0f, 2.0f, {0.0f, fInf, 2.0f}},
        {"a key time -inf", 1.0f, 0.0f, 0.0f, 2.0f, {0.0f, -fInf, 2.0f}},
        {"the last key time NaN", 1.0f, 0.0f, 0.0f, 2.0f, {0.0f, fNaN}},
    };
    for (NiTimeController::ECycleType eCycle :
         {NiTimeController::LOOP, NiTimeController::REVERSE, NiTimeController::CLAMP})
    {
        for (const CCase& kCase : akCases)
        {
            std::vector<std::pair<float, NiPoint3>> vKeys;
            for (size_t i = 0; i < kCase.m_vfKeyTimes.size(); ++i)
                vKeys.push_back({kCase.m_vfKeyTimes[i], {1.0f + static_cast<float>(i), 0.0f, 0.0f}});
            // Key values count up from 1, so the last value equals the number of keys: 2 for two
            // keys, 3 for three.
            const float fLast = static_cast<float>(vKeys.size());
            NiTransformDataPtr spData = new NiTransformData;
            spData->SetPosKeys(vKeys);
            NiNodePtr spNode = new NiNode;
            NiTransformControllerPtr spController = new NiTransformController;
            spController->SetInterpolator(new NiTransformInterpolator(spData));
            spController->SetCycleType(eCycle);
            spController->SetFrequency(kCase.m_fFrequency);
            spController->SetPhase(kCase.m_fPhase);
            spController->SetBeginKeyTime(kCase.m_fLoKeyTime);
            spController->SetEndKeyTime(kCase.m_fHiKeyTime);
            spController->SetTarget(spNode);
            for (float fTime : {0.0f, 0.75f, 1.5f, 3.25f, -1.0f, fInf, fNaN})
            {
                spNode->Update(fTime);
                const float fX = spNode->GetTranslate().x;
                // Comparisons with NaN are false, so this condition also fails when the position
                // itself is not a number.
                EXPECT_TRUE(fX >= 1.0f && fX <= fLast)
                    << kCase.m_pcName << " cycle " << eCycle << " at " << fTime << ": " << fX;
            }
        }
    }
}

// The same demand made of a sequence that runs under a controller manager. One timing field is
// spoiled per run and the other two keep the good values from MakeSlide, so a failure points to a
// single field.
TEST(NiControllerSequence, FrequencyAndKeyTimesThatAreNotFiniteStayInsideTheKeys)
{
    const float fInf = std::numeric_limits<float>::infinity();
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    const float afBad[] = {fInf, -fInf, fNaN};
    for (NiTimeController::ECycleType eCycle :
         {NiTimeController::LOOP, NiTimeController::REVERSE, NiTimeController::CLAMP})
    {
        for (unsigned int uiField = 0; uiField < 3; ++uiField)
        {
            for (float fBad : afBad)
            {
                NiNodePtr spRoot = new NiNode;
                NiNodePtr spTarget = new NiNode;
                spTarget->SetName("Target");
                spRoot->AttachChild(spTarget);
                NiControllerManagerPtr spManager = new NiControllerManager;
                spManager->SetTarget(spRoot);
                NiControllerSequencePtr spSlide = MakeSlide("slide", 1.0f, 3.0f, eCycle);
                // uiField picks the field to spoil: 0 is the frequency, 1 the begin key time and 2
                // the end key time. It happens before AddSequence, so the manager meets the bad
                // value from the start.
                if (uiField == 0)
                    spSlide->SetFrequency(fBad);
                else if (uiField == 1)
                    spSlide->SetBeginKeyTime(fBad);
                else
                    spSlide->SetEndKeyTime(fBad);
                ASSERT_TRUE(spManager->AddSequence(spSlide));
                spManager->ActivateSequence(spSlide);
                for (float fTime : {0.0f, 0.5f, 2.5f})
                {
                    spRoot->Update(fTime);
                    const float fX = spTarget->GetTranslate().x;
                    // The slide runs from 1 to 3, so these are its key values. A NaN position
                    // fails here too.
                    EXPECT_TRUE(fX >= 1.0f && fX <= 3.0f)
                        << "field " << uiField << " = " << fBad << " cycle " << eCycle << " at " << fTime << ": " << fX;
                }
            }
        }
    }
}
