/*
 * Tests how animations are picked and played on actors of a small generated character. The fixture
 * writes the model to a temporary folder and loads it into two objects, which serve as two peers
 * or as two actors. Each test sets up its own manager, registers actors through Record and calls
 * Play or PlayTwo. Picks come from a seeded shared generator and are written to a turn log, so the
 * tests can compare draws, log lines and picks. The last test covers registration, overlays and
 * hidden models.
 */
#include "Thalk/Gfx/AnimManager.h"

#include "Gfx/Object.h"
#include "Gfx/Renderer.h"
#include "ModelBuilder.h"
#include "Sdk/Math/Random.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Both objects load the same file, so they have the same sequences but separate actor managers,
// and the manager can tell them apart.
class CAnimFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ModelGen::WriteCharacter(m_kDir.Path().string() + "/", "Hero", ""));
        for (auto& pObject : m_apObjects)
        {
            pObject = std::make_unique<Gfx::CObject>();
            ASSERT_TRUE(
                pObject->Init(Gfx::CObjectInit(Sdk::CPath(m_kDir.Path().string() + "/Hero.kfm"), {}, &m_kRenderer, 0)));
        }
    }
    void TearDown() override
    {
        for (auto& pObject : m_apObjects)
            pObject->Release();
    }
    Anim::CActorRecord Record(Gfx::CObject& kObject) const
    {
        Anim::CActorRecord kRecord;
        kRecord.m_pActorManager = kObject.GetActorManager();
        return kRecord;
    }

    ::Test::CTempDir m_kDir;
    // Declared before the objects that hold its address, so it is destroyed after them.
    Gfx::CRenderer m_kRenderer;
    std::unique_ptr<Gfx::CObject> m_apObjects[2];
};
} // namespace

TEST_F(CAnimFixture, PicksFollowTheSynchronisedGeneratorOnEveryPeer)
{
    std::vector<std::string> avstrLogs[2];
    std::vector<unsigned int> avuiPicks[2];
    for (int iPeer = 0; iPeer < 2; ++iPeer)
    {
        // Both peers start from the same seed. Equal picks and equal logs then show that a pick
        // depends on the generator and the candidates, not on the object.
        Sdk::CRandomMT kRandom(1234);
        Thalk::CAnimManager kManager;
        ASSERT_TRUE(kManager.Init(static_cast<const Sdk::CDataTree*>(nullptr)));
        kManager.SetSyncRandom(&kRandom);
        kManager.SetTurnLog([&](const std::string& str) { avstrLogs[iPeer].push_back(str); });
        ASSERT_TRUE(kManager.AddActor(Record(*m_apObjects[iPeer])));
        EXPECT_EQ(kManager.GetLastPick(m_apObjects[iPeer].get()), 0u);
        for (int i = 0; i < 8; ++i)
        {
            kManager.Play(m_apObjects[iPeer].get(), {ModelGen::SEQUENCE_IDLE, ModelGen::SEQUENCE_WALK}, 1.0f);
            avuiPicks[iPeer].push_back(kManager.GetLastPick(m_apObjects[iPeer].get()));
        }
        // One candidate is always index 0 and still takes one draw.
        kManager.Play(m_apObjects[iPeer].get(), {ModelGen::SEQUENCE_WALK}, 1.0f);
        EXPECT_EQ(kManager.GetLastPick(m_apObjects[iPeer].get()), 0u);
        // A second generator with the same seed is moved on by 9 draws, 8 for the loop and 1 for
        // the single candidate. If the next numbers agree, the manager took exactly that many.
        Sdk::CRandomMT kCheck(1234);
        uint32_t uiDraw = 0;
        for (int i = 0; i < 9; ++i)
            kCheck.NextUInt(uiDraw);
        uint32_t uiNextHere = 0;
        uint32_t uiNextThere = 0;
        kRandom.NextUInt(uiNextHere);
        kCheck.NextUInt(uiNextThere);
        EXPECT_EQ(uiNextHere, uiNextThere);
        // Empty candidate lists draw nothing.
        kManager.Play(m_apObjects[iPeer].get(), {}, 1.0f);
        kManager.Release();
    }
    EXPECT_EQ(avuiPicks[0], avuiPicks[1]);
    EXPECT_EQ(avstrLogs[0], avstrLogs[1]);
    // One line for each draw. The empty list was played after the ninth and must not have added a
    // line.
    ASSERT_EQ(avstrLogs[0].size(), 9u);
    // The maximum is the last index, not the count, so one candidate gives 0 to 0.
    EXPECT_EQ(avstrLogs[0][8], "GetRandSync (CAnimManager::Play) - Min : 0 Max : 0 - Value :0");
    Sdk::CRandomMT kExpected(1234);
    uint32_t uiFirst = 0;
    kExpected.NextUInt(uiFirst);
    // The pick is the draw modulo the number of candidates: with two candidates a draw of 7 would
    // give index 1.
    EXPECT_EQ(avuiPicks[0][0], uiFirst % 2);
}

TEST_F(CAnimFixture, PlayTwoDrawsAThenBAndKeepsNoPicks)
{
    Sdk::CRandomMT kRandom(99);
    Thalk::CAnimManager kManager;
    ASSERT_TRUE(kManager.Init(static_cast<const Sdk::CDataTree*>(nullptr)));
    kManager.SetSyncRandom(&kRandom);
    std::vector<std::string> vstrLog;
    kManager.SetTurnLog([&](const std::string& str) { vstrLog.push_back(str); });
    kManager.AddActor(Record(*m_apObjects[0]));
    kManager.AddActor(Record(*m_apObjects[1]));
    // Candidates count by position, so the repeated 1 makes a list of three and a range of 0 to 2.
    // The first object's draw has to come first, or peers would give the numbers to different
    // actors.
    kManager.PlayTwo(m_apObjects[0].get(), {0, 1}, m_apObjects[1].get(), {0, 1, 1}, 1.0f, 2.0f);
    ASSERT_EQ(vstrLog.size(), 2u);
    // Compares only the start of the line, since the drawn value follows it.
    EXPECT_EQ(vstrLog[0].rfind("GetRandSync (CAnimManager::Play-1) - Min : 0 Max : 1", 0), 0u);
    EXPECT_EQ(vstrLog[1].rfind("GetRandSync (CAnimManager::Play-2) - Min : 0 Max : 2", 0), 0u);
    EXPECT_EQ(kManager.GetLastPick(m_apObjects[0].get()), 0u);
    kManager.Release();
}

TEST_F(CAnimFixture, RegistrationsAnimatorsAndHiddenModels)
{
    Thalk::CAnimManager kManager;
    EXPECT_FALSE(kManager.AddActor(Record(*m_apObjects[0]))); // not initialised
    ASSERT_TRUE(kManager.Init(static_cast<const Sdk::CDataTree*>(nullptr)));
    NiActorManager* pkActor = m_apObjects[0]->GetActorManager();
    ASSERT_TRUE(kManager.AddActor(Record(*m_apObjects[0])));
    // Registering the same actor twice is accepted and makes a second animator. RemoveActor then
    // takes away one of them, so the actor can still be found afterwards.
    ASSERT_TRUE(kManager.AddActor(Record(*m_apObjects[0])));
    EXPECT_EQ(kManager.GetAnimatorCount(), 2u);
    EXPECT_TRUE(kManager.RemoveActor(pkActor));
    EXPECT_EQ(kManager.GetAnimatorCount(), 1u);
    EXPECT_FALSE(kManager.RemoveActor(m_apObjects[1]->GetActorManager()));
    EXPECT_FALSE(kManager.RemoveActor(nullptr));
    Anim::CActorRecord kEmpty;
    EXPECT_FALSE(kManager.AddActor(kEmpty));

    Anim::CAnimator* pkAnimator = kManager.FindAnimator(pkActor);
    ASSERT_NE(pkAnimator, nullptr);
    EXPECT_EQ(pkAnimator->GetSequenceTable().size(), 2u);
    // Unregistered objects are skipped; out-of-table ids fail the list.
    EXPECT_TRUE(kManager.Play({{m_apObjects[1]->GetActorManager(), nullptr, 1, false, 1.0f}}));
    // The table has two entries, so 7 lies outside it and the call reports failure, unlike the
    // unregistered actor above.
    EXPECT_FALSE(kManager.Play({{pkActor, nullptr, 7, false, 1.0f}}));
    // The first clip is the model's at once, before the manager's next
    // update: the next frame draws it, not the bind pose.
    ASSERT_EQ(pkActor->GetCurAnimation(), NiKFMTool::SEQUENCE_NONE);
    ASSERT_TRUE(kManager.Play({{pkActor, nullptr, static_cast<int32_t>(ModelGen::SEQUENCE_WALK), false, 2.0f}}));
    EXPECT_EQ(pkAnimator->GetCurrent(), static_cast<int32_t>(ModelGen::SEQUENCE_WALK));
    EXPECT_EQ(pkActor->GetCurAnimation(), ModelGen::SEQUENCE_WALK);
    EXPECT_FLOAT_EQ(pkActor->GetSequence(ModelGen::SEQUENCE_WALK)->GetFrequency(), 2.0f);
    // An overlay blocks a second overlay until it ends.
    EXPECT_TRUE(pkAnimator->Play(static_cast<int32_t>(ModelGen::SEQUENCE_IDLE), true, 1.0f));
    EXPECT_FALSE(pkAnimator->Play(static_cast<int32_t>(ModelGen::SEQUENCE_WALK), true, 1.0f));

    // Hidden: the clock runs, the engine does not.
    NiAVObject* pkHead = pkActor->GetNIFRoot()->GetObjectByName("Bip01 Head");
    m_apObjects[0]->GetRoot()->SetAppCulled(true);
    // Copied by value, because the head's own rotation is what later updates change.
    const NiMatrix3 kBefore = pkHead->GetRotate();
    kManager.Update(500);
    kManager.Update(500);
    // Two updates of 500 milliseconds make 1.0, as the animator counts in seconds. The head must
    // not have turned meanwhile.
    EXPECT_FLOAT_EQ(pkAnimator->GetTime(), 1.0f);
    EXPECT_EQ(pkHead->GetRotate(), kBefore);
    m_apObjects[0]->GetRoot()->SetAppCulled(false);
    kManager.Update(0);
    kManager.Update(500);
    EXPECT_NE(pkHead->GetRotate(), kBefore);
    // Drops the animators. Ending the manager itself is left to Release.
    kManager.Reset();
    EXPECT_EQ(kManager.GetAnimatorCount(), 0u);
    kManager.Release();
    EXPECT_FALSE(kManager.IsInitialized());
}
