/*
 * Checks when a hero's model is drawn and when it fades, by running match steps and reading the
 * outcome off the scene nodes. The fixture sets up an engine camera, finds one point it sees and
 * one it doesn't, and loads three state effects for the tests to put on heroes. States change
 * inside one step and the model is looked at after a further one. Who sees a concealed hero
 * depends on the local player's team and on the replay manager's recording flag.
 */
#include "../../Character/AttributeFixture.h"

#include "Gfx/Object.h"
#include "Platform/Gamebryo/NiExtraData.h"
#include "Platform/Gamebryo/NiNode.h"
#include "Thalk/Game/Actors/Camera/ActorCamera.h"
#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/ReplayManager/ReplayManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using CharacterTest::StateFxElement;
using Thalk::CCharacter;
using Thalk::CHero;

std::string SpecificState(const std::string& strState)
{
    return "<State><SpecificState>" + strState + "</SpecificState></State>";
}

// A running match whose root has its engine camera: the match's visibility
// test sees the ground in front of it and nothing behind it.
class MatchVisibility : public CharacterTest::CAttributeFixture
{
protected:
    MatchVisibility() : m_spCameraScene(new NiNode()), m_spScene(new NiNode())
    {
        // The camera has to exist before the probe points are tested, since the frustum test finds
        // nothing on screen without one. The scene update then brings the world transforms up to
        // date.
        EXPECT_TRUE(m_pRoot->GetCamera()->SetupCamera(m_spCameraScene, nullptr, nullptr));
        m_spCameraScene->Update(0.0f);
        // Which way the camera faces isn't assumed: four points, 10 units out along the ground
        // axes, are sorted by the frustum test itself. A later point overwrites an earlier one of
        // the same side.
        for (const NiPoint3& kPoint : {NiPoint3(10.0f, 0.0f, 0.0f), NiPoint3(-10.0f, 0.0f, 0.0f),
                                       NiPoint3(0.0f, 10.0f, 0.0f), NiPoint3(0.0f, -10.0f, 0.0f)})
            (Thalk::IsInCameraFrustum(kPoint, CCharacter::VISIBILITY_RADIUS) ? m_kInView : m_kOutOfView) = kPoint;
        EXPECT_TRUE(LoadStateFx(StateFxElement("Vanish", "Divers", SpecificState("Invisible")) +
                                StateFxElement("Shadow", "Divers", SpecificState("Hidden")) +
                                StateFxElement("Seen", "Divers", SpecificState("Detected"))));
    }
    // The recording flag lives in a singleton, so a case that turned it off would change later
    // tests. The destructor also runs after a failed ASSERT, which leaves the test body early.
    ~MatchVisibility() override { Thalk::CReplayManager::GetInstance().SetRecording(true); }

    static bool IsDrawn(const CCharacter& kCharacter) { return !kCharacter.GetObject()->GetRoot()->GetAppCulled(); }

    void AddStates(CCharacter& kCharacter, const std::vector<std::string>& vstrStates)
    {
        InStep(
            [&]
            {
                for (const std::string& strState : vstrStates)
                    kCharacter.AddStateFX(strState, 5.0f, false, false, 0, &kCharacter);
            });
    }

    NiNodePtr m_spCameraScene;
    NiNodePtr m_spScene;
    // Both points start at the same value, which stays if no probe fell on that side; the first
    // test asserts both sides before it uses them.
    NiPoint3 m_kInView = NiPoint3(666.0f, 666.0f, 0.0f);
    NiPoint3 m_kOutOfView = NiPoint3(666.0f, 666.0f, 0.0f);
};

// A concealed hero is drawn for its own team, in a replay and once detected;
// any hero only where the camera may see it.
TEST_F(MatchVisibility, AConcealedEnemyIsDrawnOnlyForItsTeamInAReplayOrDetected)
{
    ASSERT_TRUE(Thalk::IsInCameraFrustum(m_kInView, CCharacter::VISIBILITY_RADIUS));
    ASSERT_FALSE(Thalk::IsInCameraFrustum(m_kOutOfView, CCharacter::VISIBILITY_RADIUS));
    CHero* pLocal = AddThiefHero(m_spScene, m_kInView, 1, 1);
    ASSERT_NE(pLocal, nullptr);
    m_pMatch->SetLocalPlayerIndex(0);
    const struct
    {
        const char* m_szCase;
        std::int32_t m_iTeam;
        std::vector<std::string> m_vstrStates;
        bool m_bRecorded;
        bool m_bInView;
        bool m_bDrawn;
    } akCases[] = {
        {"a plain enemy", 2, {}, true, true, true},
        {"an invisible enemy", 2, {"Vanish"}, true, true, false},
        {"a hidden enemy", 2, {"Shadow"}, true, true, false},
        {"a detected invisible enemy", 2, {"Vanish", "Seen"}, true, true, true},
        {"an invisible team-mate", 1, {"Vanish"}, true, true, true},
        {"an invisible enemy in a replay", 2, {"Vanish"}, false, true, true},
        {"a plain enemy out of view", 2, {}, true, false, false},
        {"an invisible team-mate out of view", 1, {"Vanish"}, true, false, false},
    };
    // Number 1 belongs to the local hero; the increment before use gives the eight cases 2 to 9,
    // so no number comes twice.
    std::int32_t iPlayer = 1;
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_szCase);
        Thalk::CReplayManager::GetInstance().SetRecording(kCase.m_bRecorded);
        CHero* pHero = AddThiefHero(m_spScene, kCase.m_bInView ? m_kInView : m_kOutOfView, ++iPlayer, kCase.m_iTeam);
        ASSERT_NE(pHero, nullptr);
        AddStates(*pHero, kCase.m_vstrStates);
        Step();
        EXPECT_EQ(IsDrawn(*pHero), kCase.m_bDrawn);
        EXPECT_EQ(pHero->IsVisibilityManaged(), kCase.m_bDrawn);
        EXPECT_TRUE(IsDrawn(*pLocal)) << "the local hero stays in view";
        ReleaseCharacter(pHero);
    }
}

// The states come and go: the hero is hidden from the enemy and drawn again,
// and a disconnected or dead hero is not shown again.
TEST_F(MatchVisibility, TheModelFollowsTheStatesOfEachStepButNotADeadOrDisconnectedHero)
{
    CHero* pLocal = AddThiefHero(m_spScene, m_kInView, 1, 1);
    CHero* pEnemy = AddThiefHero(m_spScene, m_kInView, 2, 2);
    ASSERT_TRUE(pLocal && pEnemy);
    m_pMatch->SetLocalPlayerIndex(0);
    Step();
    ASSERT_TRUE(IsDrawn(*pEnemy));
    AddStates(*pEnemy, {"Vanish"});
    Step();
    EXPECT_FALSE(IsDrawn(*pEnemy));
    // Once the step is over the previous bits have caught up with the current ones, so the change
    // no longer shows as a difference.
    EXPECT_EQ(pEnemy->GetPreviousStateBits(), pEnemy->GetStateBits());
    InStep([&] { pEnemy->RemoveStateFXNamed("Vanish"); });
    Step();
    EXPECT_TRUE(IsDrawn(*pEnemy));

    InStep([&] { pEnemy->SetDisconnected(true); });
    Step();
    EXPECT_FALSE(IsDrawn(*pEnemy)) << "a disconnected hero";
    InStep([&] { pEnemy->SetDisconnected(false); });
    // The connected hero has no concealing state and stands in view, so a step that still managed
    // it would draw it. Culling the root by hand makes the difference visible: the flag survives
    // only if the dead hero is left alone.
    pEnemy->GetObject()->GetRoot()->SetAppCulled(true);
    InStep([&] { pEnemy->SetLife(0.0f); });
    Step();
    EXPECT_FALSE(IsDrawn(*pEnemy)) << "the visibility leaves a dead hero as it is";
}

// The hero the match makes fades its character-shaded nodes to 0.45 while
// it is invisible or hidden, for every viewer, and back when it shows again.
TEST_F(MatchVisibility, AnInvisibleHeroOfTheMatchFadesAndComesBackPlain)
{
    const CharacterTest::CInProjectFolder kInProject;
    CHero* pHero = nullptr;
    InStep(
        [&]
        {
            pHero = m_pMatch->CreateCharacterFromModel("Thief", m_kInView, Thalk::NetInventoryInfo(), std::string(),
                                                       Thalk::TEAM_1);
        });
    ASSERT_NE(pHero, nullptr);
    ASSERT_NE(pHero->GetFadeProperty(), nullptr);
    const Thalk::CFadeNodeList kNodes = *pHero->GetFadeProperty();
    ASSERT_FALSE(kNodes.empty()) << "the match collects the hero's character-shaded nodes";
    const auto Alphas = [&]
    {
        std::vector<float> vfAlphas;
        for (NiAVObject* pNode : kNodes)
        {
            // A node without the colour data counts as opaque, so the plain result is the same
            // whether the data is missing or holds an alpha of 1.
            const auto* pColor = NiDynamicCast<NiColorExtraData>(pNode->GetExtraData("g_vModulateColor"));
            vfAlphas.push_back(pColor ? pColor->GetValue().a : 1.0f);
        }
        return vfAlphas;
    };
    const std::vector<float> vfPlain(kNodes.size(), 1.0f);
    const std::vector<float> vfFaded(kNodes.size(), 0.45f);
    // The second pass starts from the hero the first one brought back, so it also shows that a
    // hero can fade again after a full return.
    for (const char* szState : {"Vanish", "Shadow"})
    {
        SCOPED_TRACE(szState);
        Step();
        EXPECT_EQ(Alphas(), vfPlain);
        AddStates(*pHero, {szState});
        Step();
        EXPECT_EQ(Alphas(), vfFaded);
        Step();
        EXPECT_EQ(Alphas(), vfFaded) << "it stays faded while the state lasts";
        InStep([&] { pHero->RemoveStateFXNamed(szState); });
        Step();
        EXPECT_EQ(Alphas(), vfPlain);
    }
}
} // namespace
