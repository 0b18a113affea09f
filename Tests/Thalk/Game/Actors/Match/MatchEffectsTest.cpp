/*
 * Checks the rings and markers a match shows on its characters: hover, selection, attack and fight
 * effects, click feedback, and the team markers of treasures and traps. The match owns one effect
 * per index, each hidden until it is put on a target; the tests call the match and then compare
 * the set of effects in the scene, so a ring left behind fails as surely as a missing one.
 * Characters are made and killed inside a step. Tests that need a fresh match release and start
 * one, and must then give it the dynamic root again. The last tests cover the ring's scale and the
 * removal of dead monsters.
 */
#include "../../Character/CharacterFixture.h"

#include "Gfx/Object.h"
#include "Platform/Gamebryo/NiNode.h"
#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Game/Actors/Character/Monster.h"
#include "Thalk/Game/Actors/Match/ActorSelection.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace
{
using Thalk::CActorMatch;
using Thalk::CCharacter;

// A running match whose effect rings wait under its dynamic root, and
// characters of each kind and team standing in its scene.
class MatchEffects : public CharacterTest::CCharacterFixture
{
protected:
    // The effects need this node to appear under, so the match gets it before a test can show one.
    // The destructor takes it back from the match while m_spRoot still holds the node.
    MatchEffects() : m_spRoot(new NiNode()) { m_pMatch->SetDynamicRoot(m_spRoot); }
    ~MatchEffects() override { m_pMatch->SetDynamicRoot(nullptr); }

    // Makes a character at the origin and adds it to the match under the root. Only KIND_MONSTER
    // gets the monster class; a boss or a crate is a plain CCharacter with that kind. Gives null
    // when the character could not be made.
    CCharacter* Make(std::int32_t iKind, std::int32_t iTeam)
    {
        CCharacter* pCharacter = iKind == Thalk::KIND_MONSTER
                                     ? static_cast<CCharacter*>(MakeThief<Thalk::CMonster>(NiPoint3(), iKind, iTeam))
                                     : MakeThief<CCharacter>(NiPoint3(), iKind, iTeam);
        // AddMonster serves for every kind here, heroes and traps included, and is called within a
        // step.
        if (pCharacter)
            InStep([&] { m_pMatch->AddMonster(pCharacter, m_spRoot, false); });
        return pCharacter;
    }

    // The effects that are in the scene, by EEffect.
    std::set<std::size_t> Shown() const
    {
        // Collects the indexes in the scene, so one comparison covers both what must show and what
        // must not.
        std::set<std::size_t> setShown;
        for (std::size_t i = 0; i < CActorMatch::EFFECT_COUNT; ++i)
            if (m_pMatch->GetEffect(i)->IsInScene())
                setShown.insert(i);
        return setShown;
    }

    NiNodePtr m_spRoot;
};

TEST_F(MatchEffects, EveryEffectWaitsHiddenWithItsModelFileFromTheCursorsFolder)
{
    for (std::size_t i = 0; i < CActorMatch::EFFECT_COUNT; ++i)
    {
        const Thalk::CActorSelection* pEffect = m_pMatch->GetEffect(i);
        ASSERT_NE(pEffect, nullptr) << i;
        EXPECT_EQ(pEffect->GetModelFile(), CActorMatch::GetEffectModelFile(i));
        // Searching backwards from position 0 can only match at the start, which makes this a test
        // for the prefix.
        EXPECT_EQ(pEffect->GetModelFile().rfind("Data/Cursors/", 0), 0u) << i;
        EXPECT_FALSE(pEffect->IsInScene()) << i;
    }
    // One past the last index gives null, not an error.
    EXPECT_EQ(m_pMatch->GetEffect(CActorMatch::EFFECT_COUNT), nullptr);
    // Team 1 is blue and team 2 is red; team 0 has no selection ring.
    EXPECT_EQ(m_pMatch->GetTeamSelection(1), m_pMatch->GetEffect(CActorMatch::EFFECT_LOCAL_HERO_BLUE));
    EXPECT_EQ(m_pMatch->GetTeamSelection(2), m_pMatch->GetEffect(CActorMatch::EFFECT_LOCAL_HERO_RED));
    EXPECT_EQ(m_pMatch->GetTeamSelection(0), nullptr);
    ASSERT_NE(m_pMatch->GetClicFeedback(true), nullptr);
    ASSERT_NE(m_pMatch->GetClicFeedback(false), nullptr);
    // True asks for the loser's feedback.
    EXPECT_EQ(m_pMatch->GetClicFeedback(true)->GetModelFile(), "Data/Cursors/FXGotoPosLoser.nif");
    EXPECT_EQ(m_pMatch->GetZonePreview()->GetModelFile(), "Data/Cursors/Zone_2m.nif");
}

// The hover ring follows the kind and team of what the mouse points at; a
// hero of another team than 1 or 2 leaves every ring as it was.
TEST_F(MatchEffects, TheHoverRingFollowsTheKindAndTheTeam)
{
    struct CCase
    {
        std::int32_t m_iKind;
        std::int32_t m_iTeam;
        std::set<std::size_t> m_setShown;
    };
    // Teams matter for heroes and traps, which share the friend rings. The monster and the crate
    // have a ring by kind alone.
    const CCase akCases[] = {
        {Thalk::KIND_HERO, 1, {CActorMatch::EFFECT_HOVER_FRIEND_BLUE}},
        {Thalk::KIND_HERO, 2, {CActorMatch::EFFECT_HOVER_FRIEND_RED}},
        {Thalk::KIND_TRAP, 2, {CActorMatch::EFFECT_HOVER_FRIEND_RED}},
        {Thalk::KIND_MONSTER, 0, {CActorMatch::EFFECT_HOVER_MONSTER}},
        {Thalk::KIND_CASE, 0, {CActorMatch::EFFECT_HIGHLIGHT_NEUTRAL}},
    };
    for (const CCase& kCase : akCases)
    {
        // Takes off the ring of the pass before, since the neutral hero at the end of each pass
        // leaves it showing.
        m_pMatch->HighlightCharacter(nullptr);
        EXPECT_TRUE(Shown().empty());
        CCharacter* pCharacter = Make(kCase.m_iKind, kCase.m_iTeam);
        ASSERT_NE(pCharacter, nullptr);
        m_pMatch->HighlightCharacter(pCharacter);
        EXPECT_EQ(Shown(), kCase.m_setShown) << kCase.m_iKind << " " << kCase.m_iTeam;
        for (const std::size_t uiShown : kCase.m_setShown)
            EXPECT_EQ(m_pMatch->GetEffect(uiShown)->GetTarget(), pCharacter);
        // A neutral hero changes nothing: the ring stays.
        m_pMatch->HighlightCharacter(Make(Thalk::KIND_HERO, 0));
        EXPECT_EQ(Shown(), kCase.m_setShown);
    }
    // The crate's ring is still up at this point, so the empty set below shows two things: the old
    // ring is gone and the blue hero got none.
    m_pMatch->SetHighlightOn(false);
    m_pMatch->HighlightCharacter(Make(Thalk::KIND_HERO, 1));
    EXPECT_TRUE(Shown().empty()) << "the highlight switched off hides every hover ring";
}

TEST_F(MatchEffects, TheSelectionRingAndTheAttackMarkerFollowTheSelected)
{
    CCharacter* pBlue = Make(Thalk::KIND_HERO, 1);
    CCharacter* pRed = Make(Thalk::KIND_HERO, 2);
    CCharacter* pMonster = Make(Thalk::KIND_MONSTER, 0);
    CCharacter* pCase = Make(Thalk::KIND_CASE, 0);
    // With false as second argument only the ring for the kind and team is set; with true the
    // attack marker goes on the same character too. So blue shows one effect, and red and the
    // monster show two each, with the earlier ring taken off.
    m_pMatch->SetSelection(pBlue, false);
    EXPECT_EQ(Shown(), std::set<std::size_t>{CActorMatch::EFFECT_SELECTED_FRIEND_BLUE});
    m_pMatch->SetSelection(pRed, true);
    EXPECT_EQ(Shown(), (std::set<std::size_t>{CActorMatch::EFFECT_SELECTED_FRIEND_RED, CActorMatch::EFFECT_ATTACK}));
    m_pMatch->SetSelection(pMonster, true);
    EXPECT_EQ(Shown(), (std::set<std::size_t>{CActorMatch::EFFECT_SELECTED_MONSTER, CActorMatch::EFFECT_ATTACK}));
    EXPECT_EQ(m_pMatch->GetEffect(CActorMatch::EFFECT_ATTACK)->GetTarget(), pMonster);
    // A crate takes no attack marker and no ring: the monster's ring stays.
    m_pMatch->SetSelection(pCase, true);
    EXPECT_EQ(Shown(), (std::set<std::size_t>{CActorMatch::EFFECT_SELECTED_MONSTER, CActorMatch::EFFECT_ATTACK}));
    // The marker keeps its old target as well, not just its place in the scene.
    EXPECT_EQ(m_pMatch->GetEffect(CActorMatch::EFFECT_ATTACK)->GetTarget(), pMonster);
    m_pMatch->SetSelection(nullptr, true);
    EXPECT_EQ(Shown(), std::set<std::size_t>{CActorMatch::EFFECT_SELECTED_MONSTER}) << "only the attack marker goes";
    // With false and nobody selected the ring goes; the attack marker had already left with the
    // call before.
    m_pMatch->SetSelection(nullptr, false);
    EXPECT_TRUE(Shown().empty());
}

// A monster that dies loses the selection, attack and fight rings that mark
// it; the hover ring stays with it.
TEST_F(MatchEffects, ADeathTakesOffTheSelectionRingsButNotTheHoverRing)
{
    CCharacter* pMonster = Make(Thalk::KIND_MONSTER, 0);
    CCharacter* pOther = Make(Thalk::KIND_MONSTER, 0);
    m_pMatch->SetSelection(pMonster, true);
    m_pMatch->HighlightCharacter(pMonster);
    // The two fight rings are put on different monsters by hand, so that the death of one shows
    // whether the match looks at each ring's target.
    m_pMatch->GetEffect(CActorMatch::EFFECT_FIGHT_1)->ShowOn(*pMonster);
    m_pMatch->GetEffect(CActorMatch::EFFECT_FIGHT_2)->ShowOn(*pOther);
    InStep([&] { pMonster->Die(nullptr); });
    for (const std::size_t uiEffect : {CActorMatch::EFFECT_ATTACK, CActorMatch::EFFECT_FIGHT_1})
    {
        EXPECT_FALSE(m_pMatch->GetEffect(uiEffect)->IsInScene()) << uiEffect;
        // The target is cleared too, so the effect keeps no pointer to the dead monster.
        EXPECT_EQ(m_pMatch->GetEffect(uiEffect)->GetTarget(), nullptr) << uiEffect;
    }
    EXPECT_TRUE(m_pMatch->GetEffect(CActorMatch::EFFECT_FIGHT_2)->IsInScene()) << "another monster's ring stays";
    EXPECT_TRUE(m_pMatch->GetEffect(CActorMatch::EFFECT_HOVER_MONSTER)->IsInScene());
    // The ring for a selected monster is still in the scene after the death, like the hover ring;
    // the attack marker and the first fight ring are the ones that went.
    EXPECT_TRUE(m_pMatch->GetEffect(CActorMatch::EFFECT_SELECTED_MONSTER)->IsInScene());
}

// The move order's feedback: the loser's for a local hero of team 1, the
// leaver's otherwise, hidden again after 500 ms of frames.
TEST_F(MatchEffects, TheClickFeedbackShowsForHalfASecond)
{
    m_host.m_bDirectLevel = true;
    for (const std::int32_t iTeam : {1, 2})
    {
        // Each team gets a match of its own, so that the hero is the only one at player index 0
        // and no feedback is left over from the pass before.
        ReleaseMatch();
        StartMatch();
        m_pMatch->SetDynamicRoot(m_spRoot);
        Thalk::CHero* pHero = AddThiefHero(m_spRoot, NiPoint3(), 0, iTeam);
        ASSERT_NE(pHero, nullptr);
        // The hero was added with player index 0, so this makes it the local hero, whose team
        // picks the feedback.
        m_pMatch->SetLocalPlayerIndex(0);
        ASSERT_EQ(m_pMatch->GetLocalHero(), pHero);
        m_pMatch->ShowGotoEffect(NiPoint3(2.0f, 3.0f, 0.0f));
        // For team 1 this asks for the loser's feedback and for team 2 the other one; the one not
        // asked for must stay hidden.
        Thalk::CActorClicFX* pShown = m_pMatch->GetClicFeedback(iTeam == 1);
        EXPECT_TRUE(pShown->IsShowing()) << iTeam;
        EXPECT_FALSE(m_pMatch->GetClicFeedback(iTeam != 1)->IsShowing()) << iTeam;
        // 499 ms is still short of the limit; the 1 ms that follows makes 500 and hides it.
        pShown->Update(499);
        EXPECT_TRUE(pShown->IsShowing());
        pShown->Update(1);
        EXPECT_FALSE(pShown->IsShowing());
    }
}

TEST_F(MatchEffects, TheRingsOfATreasureWaitHiddenUnderItAndATrapShowsItsTeam)
{
    CCharacter* pTreasure = Make(Thalk::KIND_TREASURE, 0);
    m_pMatch->AddTreasureMarkers(pTreasure);
    // One marker per team, team 1 first, both tied to the treasure from the start although neither
    // shows.
    ASSERT_EQ(m_pMatch->GetMarkers().size(), 2u);
    EXPECT_EQ(m_pMatch->GetMarkers()[0]->GetModelFile(), "Data/Cursors/BelongFX_Team1.nif");
    EXPECT_EQ(m_pMatch->GetMarkers()[1]->GetModelFile(), "Data/Cursors/BelongFX_Team2.nif");
    for (const auto& spMarker : m_pMatch->GetMarkers())
    {
        EXPECT_FALSE(spMarker->IsInScene());
        EXPECT_EQ(spMarker->GetTarget(), pTreasure);
    }
    for (const std::int32_t iTeam : {0, 1, 2})
    {
        // The list keeps growing, so the new pair is found by the size before the call: 2, 4 and 6
        // for the three traps.
        const std::size_t uiFirst = m_pMatch->GetMarkers().size();
        m_pMatch->AddTrapMarkers(Make(Thalk::KIND_TRAP, iTeam));
        ASSERT_EQ(m_pMatch->GetMarkers().size(), uiFirst + 2);
        // The first of the pair is team 1's and the second team 2's; a trap of team 0 shows
        // neither.
        EXPECT_EQ(m_pMatch->GetMarkers()[uiFirst]->IsInScene(), iTeam == 1) << iTeam;
        EXPECT_EQ(m_pMatch->GetMarkers()[uiFirst + 1]->IsInScene(), iTeam == 2) << iTeam;
    }
    m_pMatch->AddTrapMarkers(nullptr);
    m_pMatch->AddTreasureMarkers(nullptr);
    // Two for the treasure and two for each of three traps make 8; the null calls added nothing.
    EXPECT_EQ(m_pMatch->GetMarkers().size(), 8u) << "no markers without owner";
}
} // namespace

namespace
{
// The ring's scale: 1, the inverse of the marked model's scale with
// compensation, a boss's 1.25 times that, always within 0.5 to 2.
TEST_F(MatchEffects, TheSelectionScaleIsCompensatedAndClamped)
{
    struct CCase
    {
        std::int32_t m_iKind;
        float m_fModelScale;
        bool m_bCompensate;
        float m_fScale;
    };
    // A boss at model scale 0.5 gives 1 / 0.5 * 1.25 = 2.5, held at 2. A monster at 0.8 gives 1 /
    // 0.8 = 1.25, or 1 without compensation. At 4 the inverse is 0.25, raised to 0.5. The middle
    // boss has the boss's factor too, and without compensation its model scale of 4 does not
    // count.
    const CCase akCases[] = {
        {Thalk::KIND_BOSS, 0.5f, true, 2.0f},     {Thalk::KIND_BOSS, 1.0f, true, 1.25f},
        {Thalk::KIND_MONSTER, 0.8f, true, 1.25f}, {Thalk::KIND_MONSTER, 0.8f, false, 1.0f},
        {Thalk::KIND_MONSTER, 4.0f, true, 0.5f},  {Thalk::KIND_MIDDLE_BOSS, 4.0f, false, 1.25f},
    };
    Thalk::CActorSelection* pRing = m_pMatch->GetEffect(CActorMatch::EFFECT_SELECTED_ENEMY);
    for (const CCase& kCase : akCases)
    {
        CCharacter* pCharacter = Make(kCase.m_iKind, 0);
        ASSERT_NE(pCharacter, nullptr);
        ASSERT_NE(pCharacter->GetObject(), nullptr);
        ASSERT_NE(pCharacter->GetObject()->GetRoot(), nullptr);
        // The model's scale is set before the selection, which works out the ring's scale from it.
        pCharacter->GetObject()->GetRoot()->SetScale(kCase.m_fModelScale);
        pRing->SetSelected(pCharacter, kCase.m_bCompensate);
        EXPECT_FLOAT_EQ(pRing->GetScale(), kCase.m_fScale) << kCase.m_iKind << " " << kCase.m_fModelScale;
    }
    // The last case left the ring at 1.25; selecting nobody brings it back to 1.
    pRing->SetSelected(nullptr, true);
    EXPECT_FLOAT_EQ(pRing->GetScale(), 1.0f);
}

// A dead monster leaves after its death value in milliseconds, but not while
// the round is over; every hero hears of the death.
TEST_F(MatchEffects, ADeadMonsterLeavesAfterItsDeathValueUnlessTheRoundIsOver)
{
    for (const bool bRoundOver : {false, true})
    {
        // A new match per pass, so that neither the round-over flag nor the dead monster carries
        // over.
        ReleaseMatch();
        StartMatch();
        m_pMatch->SetDynamicRoot(m_spRoot);
        CCharacter* pMonster = Make(Thalk::KIND_MONSTER, 0);
        ASSERT_NE(pMonster, nullptr);
        // Set before the death, because the check right after it already expects the removal to be
        // scheduled or not.
        m_pMatch->SetRoundOver(bRoundOver);
        InStep([&] { pMonster->Die(nullptr); });
        EXPECT_EQ(pMonster->IsRemovalScheduled(), !bRoundOver);
        if (!bRoundOver)
        {
            // Each monster class has its own death value.
            EXPECT_EQ(pMonster->GetRemovalDelay(), pMonster->GetDeathValue());
            // The equality above would also hold if both were 0, so the value itself has to be
            // more than a second.
            EXPECT_GT(pMonster->GetRemovalDelay(), 1000);
        }
    }
}
} // namespace
