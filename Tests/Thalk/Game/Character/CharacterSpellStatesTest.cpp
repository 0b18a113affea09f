/*
 * Orders spells to heroes in a running match and follows them through incantation, gesture and
 * concentration to the attack or idle state that comes after. A test gives a command, advances the
 * match with Step or StepWhileIn, then reads the state's name, launches, mana, cooldowns, alerts
 * and the lines written since a Mark. A step is 50 ms, so durations turn into exact step counts,
 * and a state ordered in one step is entered in the next. HeldSpells adds FX actors launched
 * without a command, and SpellBars a match whose HUD can be read.
 */
#include "StatesFixture.h"

#include "../MatchHudGui.h"
#include "Support/TempDir.h"
#include "Thalk/Game/Actors/Match/FX/FXActor.h"
#include "Thalk/Game/Actors/Match/FX/MatchFxActors.h"
#include "Thalk/Game/Actors/Match/RandomEventsManager.h"
#include "Thalk/Gui/GameGuiFixture.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/GuiSystem.h"
#include "Thalk/Gui/StateGuiEventsReceiver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <list>
#include <regex>

namespace
{
using CharacterTest::JINX_NONE;
using CharacterTest::JINX_NORMAL;
using CharacterTest::Spell;
using Thalk::CCharacter;
using Thalk::CCommandInfos;
using Thalk::CHero;

class SpellStates : public CharacterTest::CStatesFixture
{
protected:
    // The count belongs to a singleton, so the tests take it before giving the order and check the
    // difference.
    std::size_t Launches() const { return Thalk::FXManager::GetInstance().GetLaunchCount(1); }

    // A hero of team 1 and a monster that cannot die, at the two points.
    bool CasterAndTarget(const NiPoint3& kCaster, const NiPoint3& kTarget, CHero*& pHero, CCharacter*& pMonster)
    {
        pHero = Hero(kCaster, 1);
        pMonster = Monster(kTarget);
        // A monster that could not be made is reported through the result, which callers assert on
        // before they use either pointer.
        if (pMonster)
            pMonster->SetGodmode(true);
        return pHero && pMonster;
    }

    // Steps until the character's state is another than the given one; the steps taken.
    int StepWhileIn(CCharacter* pCharacter, const std::string& strState, int iMax = 400)
    {
        int iSteps = 0;
        // The state is tested before each step, so a character already elsewhere gives 0, and the
        // step that brings the new state is counted. The limit of 400 steps, 20 s of game time,
        // turns a state that never ends into a failed check instead of an endless loop.
        while (StateOf(pCharacter) == strState && iSteps < iMax)
        {
            Step();
            ++iSteps;
        }
        return iSteps;
    }
};

TEST_F(SpellStates, AnIncantationReleasesItsSpellThroughTheGestureAndPaysAtLaunch)
{
    const auto pBolt = Spell("Bolt", 0.5f, JINX_NORMAL, 10.0f);
    CHero* pHero = nullptr;
    CCharacter* pMonster = nullptr;
    ASSERT_TRUE(CasterAndTarget(NiPoint3(3.0f, 3.0f, 0.0f), NiPoint3(3.8f, 3.0f, 0.0f), pHero, pMonster));
    const std::size_t uiLaunches = Launches();
    Command(*pHero, CCommandInfos(Thalk::COMMAND_USING_FX, pBolt.get(), pMonster));
    // The first step takes the command and orders the state, the second enters it.
    Step(2);
    ASSERT_EQ(StateOf(pHero), "CCharacterStateIncantation");
    const float fManaBefore = pHero->GetMana();
    const std::size_t uiMark = Mark();
    // 0.5 s of incantation: ten steps, then the gesture's entry.
    const int iIncanted = StepWhileIn(pHero, "CCharacterStateIncantation");
    // 0.5 s at 50 ms a step makes ten, and the eleventh enters the jinx. The launch belongs to
    // that entry, which is why the count below has already risen while the gesture has just begun.
    EXPECT_EQ(iIncanted, 11);
    ASSERT_EQ(StateOf(pHero), "CCharacterStateJinx");
    EXPECT_EQ(Launches(), uiLaunches + 1);
    EXPECT_EQ(Thalk::FXManager::GetInstance().GetLastLaunch().m_strTarget, pMonster->GetName());
    // Regeneration runs meanwhile: the cost is what it takes at once.
    EXPECT_NEAR(pHero->GetMana(), fManaBefore - 10.0f, 0.5f);
    // Asserted, not just expected, because at() below throws when the FX has no cooldown entry.
    ASSERT_TRUE(pHero->IsFxInCooldown(*pBolt));
    EXPECT_EQ(pHero->GetCooldowns().at(pBolt->GetIndex()).m_iTotalMs, 4000);
    // The caster keeps on attacking its target after a spell without concentration.
    EXPECT_EQ(pHero->GetCurrentCommand().m_iKind, Thalk::COMMAND_ATTACKING);
    // The launch in the gesture's entry ends the incantation while the
    // machine still names it current: that re-evaluation stands the caster,
    // whose command is the attack by then.
    EXPECT_EQ(LinesSince(uiMark, "CheckWishedState (CCharacter::StopIncantationConcentration) - Name : Thief"), 1);
    // Idle was already ordered during the jinx's entry, so a single step leaves the gesture
    // whatever its length.
    EXPECT_EQ(StepWhileIn(pHero, "CCharacterStateJinx"), 1);
    EXPECT_EQ(StateOf(pHero), "CCharacterStateIdle");
    // The kept attack command now takes over: one step to order the hit, one to enter it, with the
    // monster 0.8 away.
    Step(2);
    EXPECT_EQ(StateOf(pHero), "CCharacterStateHit");
}

// The walk towards the target ends in the step that orders the incantation:
// a step more could carry the caster out of the sight it was checked in.
TEST_F(SpellStates, AWalkThatReachesTheRangeStopsInTheStepThatOrdersTheIncantation)
{
    const auto pBolt = Spell("Bolt", 0.5f, JINX_NORMAL, 10.0f);
    CHero* pHero = nullptr;
    CCharacter* pMonster = nullptr;
    // The two stand 9 apart with a range of 3, so the hero has to walk before it can incant.
    ASSERT_TRUE(CasterAndTarget(NiPoint3(1.0f, 2.0f, 0.0f), NiPoint3(10.0f, 2.0f, 0.0f), pHero, pMonster));
    Command(*pHero, CCommandInfos(Thalk::COMMAND_USING_FX, pBolt.get(), pMonster));
    bool bOrdered = false;
    for (int i = 0; i < 200 && !bOrdered; ++i)
    {
        // The mark is renewed for each step, so the loop stops right after the step that ordered
        // the incantation and the position can be read at that moment. It gives up after 200
        // steps, 10 s of walking.
        const std::size_t uiMark = Mark();
        Step();
        bOrdered = LinesSince(uiMark, "ChangeStateAndSetFx<CCharacterStateIncantation>") == 1;
    }
    ASSERT_TRUE(bOrdered);
    // A step's walk shows in the pose of the step after it.
    const NiPoint3 kOrdered = pHero->GetPosition();
    // This step would show the move if the ordering step had still walked, so equal coordinates
    // before and after it prove that the walk stopped in time.
    Step();
    EXPECT_EQ(pHero->GetPosition().x, kOrdered.x) << "no step further";
    EXPECT_EQ(pHero->GetPosition().y, kOrdered.y);
    EXPECT_LT(pMonster->GetPosition().x - pHero->GetPosition().x, 3.5f) << "within the range of 3";
    EXPECT_EQ(StateOf(pHero), "CCharacterStateIncantation");
    StepWhileIn(pHero, "CCharacterStateIncantation");
    EXPECT_EQ(StateOf(pHero), "CCharacterStateJinx") << "the spell left the hands";
}

TEST_F(SpellStates, AJinxWithoutGestureEndsInsideItsEntry)
{
    const auto pBlink = Spell("Blink", 0.0f, JINX_NONE);
    CHero* pHero = Hero(NiPoint3(3.0f, 3.0f, 0.0f), 1);
    CCharacter* pMonster = Monster(NiPoint3(3.8f, 3.0f, 0.0f));
    ASSERT_TRUE(pHero && pMonster);
    const std::size_t uiLaunches = Launches();
    Command(*pHero, CCommandInfos(Thalk::COMMAND_USING_FX, pBlink.get(), pMonster));
    Step();
    // Set between the step that orders the jinx and the step that enters it, so the Idle line
    // found below must come from the entry itself.
    const std::size_t uiMark = Mark();
    // The step that enters the jinx launches and orders the next state.
    Step();
    // The state still reads as the jinx although Idle is already ordered: the change takes effect
    // in the following step.
    ASSERT_EQ(StateOf(pHero), "CCharacterStateJinx");
    EXPECT_EQ(Launches(), uiLaunches + 1);
    EXPECT_EQ(LinesSince(uiMark, "CCharacterStateIdle (CCharacterStateJinx::Step) - Name : Thief (1)"), 1);
    Step();
    EXPECT_EQ(StateOf(pHero), "CCharacterStateIdle");
}

TEST_F(SpellStates, ARootedCasterOfASpellStoppedByRootingStandsWithoutLaunching)
{
    const ::Test::CTempDir kDir;
    // Minimum and maximum are both 5 s, which fixes the duration and keeps the root in place for
    // the few steps of this test. Its specific state is the one that the spell's m_bStopOnEntrave
    // reacts to.
    const std::string strStateFx =
        "<StateFXList><StateFX><Name>Root</Name><Logo>Root</Logo><Duration><Min>5</Min><Max>5</Max></Duration>"
        "<StateFamily>Alteration</StateFamily><FXPosition><Position>Body</Position></FXPosition>"
        "<StateList><State><SpecificState>Entrave</SpecificState></State></StateList></StateFX></StateFXList>";
    ASSERT_TRUE(Thalk::StateFXManager::GetInstance().Load(nullptr, kDir.WriteFile("StateFX.xml", strStateFx).string()));
    auto pLeap = Spell("Leap", 0.0f, JINX_NORMAL);
    pLeap->m_bStopOnEntrave = true;
    CHero* pHero = Hero(NiPoint3(3.0f, 3.0f, 0.0f), 1);
    CCharacter* pMonster = Monster(NiPoint3(3.8f, 3.0f, 0.0f));
    ASSERT_TRUE(pHero && pMonster);
    // The root comes before the order, so it is already in force when the jinx is entered.
    InStep([&] { Afflict(*pHero, "Root"); });
    const std::size_t uiLaunches = Launches();
    Command(*pHero, CCommandInfos(Thalk::COMMAND_USING_FX, pLeap.get(), pMonster));
    Step(2);
    // Rooting does not keep the hero out of the jinx; the spell is dropped inside it. The command
    // is cleared, but with no launch there is no cooldown either, unlike the incantation that
    // lacks its mana, which does start one.
    EXPECT_EQ(StateOf(pHero), "CCharacterStateJinx");
    EXPECT_TRUE(pHero->GetCurrentCommand().IsEmpty());
    EXPECT_EQ(Launches(), uiLaunches);
    EXPECT_FALSE(pHero->IsFxInCooldown(*pLeap));
    Step();
    EXPECT_EQ(StateOf(pHero), "CCharacterStateIdle");
}

TEST_F(SpellStates, AnIncantationWithoutTheManaStopsAndStartsTheCooldown)
{
    // The cost of 1000 is meant to exceed the hero's mana, and the incantation of 1 s, twenty
    // steps, is far from over when the lack of it is noticed.
    const auto pNova = Spell("Nova", 1.0f, JINX_NORMAL, 1000.0f);
    CHero* pHero = Hero(NiPoint3(3.0f, 3.0f, 0.0f), 1);
    CHero* pOther = Hero(NiPoint3(9.0f, 3.0f, 0.0f), 2);
    CCharacter* pMonster = Monster(NiPoint3(3.8f, 3.0f, 0.0f));
    ASSERT_TRUE(pHero && pOther && pMonster);
    // Index 0 is the hero created first, and the assert below confirms it, since the alert depends
    // on who is local.
    m_pMatch->SetLocalHeroIndex(0);
    ASSERT_EQ(m_pMatch->GetLocalHero(), pHero);
    for (CHero* pCaster : {pOther, pHero})
        Command(*pCaster, CCommandInfos(Thalk::COMMAND_USING_FX, pNova.get(), pMonster));
    Step(2);
    ASSERT_EQ(StateOf(pHero), "CCharacterStateIncantation");
    m_host.m_vstrAlerts.clear();
    // Mana does not bar the way into the incantation, as the assert above shows; the first step
    // after the entry finds it missing, clears the command and starts the cooldown.
    Step();
    EXPECT_TRUE(pHero->GetCurrentCommand().IsEmpty());
    EXPECT_TRUE(pHero->IsFxInCooldown(*pNova));
    // Only the local hero's machine shows the text.
    EXPECT_EQ(m_host.m_vstrAlerts, std::vector<std::string>{"NotEnoughMana"});
    Step(2);
    EXPECT_EQ(StateOf(pHero), "CCharacterStateIdle");
}

TEST_F(SpellStates, AConcentrationOnATargetEndsBeforeItsDurationAndTurnsIntoAnAttack)
{
    // One row for each way the concentration can end. The line tells which branch set the next
    // command, something the final state cannot show because all three rows end in Idle. The team
    // matters for a hero target alone.
    struct CCase
    {
        const char* m_szCase;
        std::int32_t m_iTargetKind;
        std::int32_t m_iTargetTeam;
        bool m_bAttacks;
        const char* m_szLine;
    };
    const CCase akCases[] = {
        {"a monster", Thalk::KIND_MONSTER, 0, true, "SetCurrentCommand (CCharacterStateConcentration::Step-2)"},
        {"an enemy hero", Thalk::KIND_HERO, 2, true, "SetCurrentCommand (CCharacterStateConcentration::Step-1)"},
        {"a hero of the team", Thalk::KIND_HERO, 1, false, "SetCurrentCommand (CCharacterStateConcentration::Exit)"},
    };
    // Without incantation time the order leads straight to the jinx, and the concentration follows
    // the gesture.
    auto pDrain = Spell("Drain", 0.0f, JINX_NORMAL);
    pDrain->m_fConcentration = 1.0f;
    pDrain->m_fDuration = 2.0f;
    // Each hero made takes the next number, across the cases too: 1 for the first case, 2 and 3
    // for the second, 4 and 5 for the third.
    std::int32_t iPlayer = 1;
    for (const CCase& kCase : akCases)
    {
        CHero* pHero = Hero(NiPoint3(3.0f, 3.0f, 0.0f), iPlayer++, 1);
        CCharacter* pTarget = kCase.m_iTargetKind == Thalk::KIND_HERO
                                  ? Hero(NiPoint3(3.8f, 3.0f, 0.0f), iPlayer++, kCase.m_iTargetTeam)
                                  : Monster(NiPoint3(3.8f, 3.0f, 0.0f));
        ASSERT_TRUE(pHero && pTarget);
        // The target has to outlive the concentration, or the attack that follows would have
        // nobody to name.
        pTarget->SetGodmode(true);
        Command(*pHero, CCommandInfos(Thalk::COMMAND_USING_FX, pDrain.get(), pTarget));
        Step(2);
        ASSERT_EQ(StateOf(pHero), "CCharacterStateJinx") << kCase.m_szCase;
        StepWhileIn(pHero, "CCharacterStateJinx");
        ASSERT_EQ(StateOf(pHero), "CCharacterStateConcentration") << kCase.m_szCase;
        // The length comes from m_fDuration, 2.0 s as 2000 ms; m_fConcentration would have given
        // 1000.
        EXPECT_EQ(Sdk::DynamicCast<Thalk::CCharacterStateConcentration>(pHero->GetState())->GetDuration(), 2000);
        const std::size_t uiMark = Mark();
        // 2000 ms less 500 ms and two steps: the 28th step ends it, the next leaves.
        EXPECT_EQ(StepWhileIn(pHero, "CCharacterStateConcentration"), 29) << kCase.m_szCase;
        EXPECT_EQ(StateOf(pHero), "CCharacterStateIdle") << kCase.m_szCase;
        EXPECT_EQ(LinesSince(uiMark, kCase.m_szLine), 1) << kCase.m_szCase;
        const CCommandInfos& kCommand = pHero->GetCurrentCommand();
        EXPECT_EQ(kCommand.m_iKind, kCase.m_bAttacks ? Thalk::COMMAND_ATTACKING : Thalk::COMMAND_UNKNOWN)
            << kCase.m_szCase;
        EXPECT_EQ(kCommand.m_kTarget.Get(), kCase.m_bAttacks ? pTarget : nullptr) << kCase.m_szCase;
        // Both actors go before the next case puts its pair at the same two points. The checks on
        // the command and its target have to come first, as neither pointer is used after this.
        InStep(
            [&]
            {
                m_game.ReleaseActor(pHero, true);
                m_game.ReleaseActor(pTarget, true);
            });
    }
}
} // namespace

namespace
{
// An FX actor that lasts until something ends it.
class CHeldFx : public Thalk::FXActor
{
    SDK_CLASS_DESC(CHeldFx, Thalk::FXActor)
};

// Launches FX actors straight through the match, without a spell command, so that a test can
// choose the FX and the launcher independently. The match needs the scene as its dynamic root
// before any of them is launched.
class HeldSpells : public SpellStates
{
protected:
    HeldSpells() { m_pMatch->SetDynamicRoot(m_spScene); }

    CHeldFx* Hold(const Thalk::FX& kFx, CCharacter* pLauncher)
    {
        Thalk::CMatchFxActors& kActors = m_pMatch->GetFxActors();
        // A name is registered once: the test holds Drain for two launchers, and the second call
        // finds the builder of the first.
        if (!kActors.GetRegistry().GetBuilder(kFx.GetName()))
            kActors.GetRegistry().Register<CHeldFx>(kFx.GetName());
        Thalk::CFxLaunchInfo kEntity;
        kEntity.m_strFile = CharacterTest::PROJECT + "/Data/Cursors/Shadow.nif";
        kEntity.m_bMain = true;
        // Stays null if the launch yields nothing; the test asserts on all its actors before using
        // them.
        Thalk::FXActor* pActor = nullptr;
        InStep(
            [&]
            {
                pActor = kActors.LaunchFx(kEntity, pLauncher, &kFx, pLauncher->GetPosition(), nullptr, 0.0f,
                                          [](Thalk::FXActor&) {});
            });
        return Sdk::DynamicCast<CHeldFx>(pActor);
    }

    bool InFxList(const Thalk::FXActor* pActor) const
    {
        const std::list<Thalk::FXActor*>& lpFx = m_pMatch->GetFxActors().GetFxList();
        // Compares addresses and never looks into the actor, so it can be asked about one that has
        // already been ended and may no longer exist.
        return std::find(lpFx.begin(), lpFx.end(), pActor) != lpFx.end();
    }
};

// A concentration that stops ends the FX actors its caster launched from its
// FX, and those alone, without leaving their visual behind.
TEST_F(HeldSpells, TheEndOfAConcentrationEndsTheFxActorsOfItsCasterAndFx)
{
    auto pDrain = Spell("Drain", 0.0f, JINX_NORMAL);
    pDrain->m_fConcentration = 1.0f;
    pDrain->m_fDuration = 2.0f;
    const auto pOther = Spell("Other", 0.0f, JINX_NORMAL);
    CHero* pHero = nullptr;
    CCharacter* pMonster = nullptr;
    ASSERT_TRUE(CasterAndTarget(NiPoint3(3.0f, 3.0f, 0.0f), NiPoint3(3.8f, 3.0f, 0.0f), pHero, pMonster));
    CHero* pMate = Hero(NiPoint3(3.0f, 4.0f, 0.0f), 2, 1);
    ASSERT_NE(pMate, nullptr);
    Command(*pHero, CCommandInfos(Thalk::COMMAND_USING_FX, pDrain.get(), pMonster));
    Step(2);
    StepWhileIn(pHero, "CCharacterStateJinx");
    ASSERT_EQ(StateOf(pHero), "CCharacterStateConcentration");
    // The second actor differs from the first in its FX alone, the third in its launcher alone.
    // Ending by FX only would take the mate's actor too, and ending by launcher only would take
    // Other's.
    CHeldFx* pHeld = Hold(*pDrain, pHero);
    CHeldFx* pOtherFx = Hold(*pOther, pHero);
    CHeldFx* pMates = Hold(*pDrain, pMate);
    ASSERT_TRUE(pHeld && pOtherFx && pMates);
    // A residue time gives the actor a visual to leave behind, so an unchanged after-effect count
    // later on means something.
    pHeld->SetResidueTime(5.0f);
    // 250 ms, well short of the 28 steps after which the concentration would end by itself, so
    // what happens next is due to the walk order.
    Step(5);
    ASSERT_EQ(StateOf(pHero), "CCharacterStateConcentration");
    EXPECT_FALSE(pHeld->IsFinished()) << "held while the concentration lasts";
    const std::size_t uiAfterEffects = m_pMatch->GetFxActors().GetAfterEffectCount();

    // The player orders a walk: the concentration is broken.
    Command(*pHero, CCommandInfos(Thalk::COMMAND_MOVING, NiPoint3(6.0f, 3.0f, 0.0f)));
    EXPECT_EQ(StepWhileIn(pHero, "CCharacterStateConcentration"), 2) << "ordered, then left";
    // The concentration's exit ends the actor, and one more step lets the match take it off its
    // list.
    Step();
    // pHeld is passed on as an address and not dereferenced any more. For the other two actors the
    // list is asked first, and IsFinished is called just on one that is still in it.
    EXPECT_FALSE(InFxList(pHeld)) << "the held FX actor has left";
    EXPECT_EQ(m_pMatch->GetFxActors().GetAfterEffectCount(), uiAfterEffects) << "no visual left behind";
    EXPECT_TRUE(InFxList(pOtherFx) && !pOtherFx->IsFinished()) << "another FX of the caster goes on";
    EXPECT_TRUE(InFxList(pMates) && !pMates->IsFinished()) << "the same FX of another launcher goes on";
}

TEST_F(SpellStates, ASpecialGestureLaunchesOnEntryAndStandsAfterItsClip)
{
    const auto pShout = Spell("Shout", 0.0f, CharacterTest::JINX_SPECIAL, 4.0f);
    CHero* pHero = Hero(NiPoint3(3.0f, 3.0f, 0.0f), 1);
    CCharacter* pMonster = Monster(NiPoint3(3.8f, 3.0f, 0.0f));
    ASSERT_TRUE(pHero && pMonster);
    const std::size_t uiLaunches = Launches();
    Command(*pHero, CCommandInfos(Thalk::COMMAND_USING_FX, pShout.get(), pMonster));
    Step(2);
    // A special gesture has its own state in place of the jinx, but pays out in the same way:
    // launch and cooldown are both there as soon as it is entered.
    ASSERT_EQ(StateOf(pHero), "CCharacterStateSpecial");
    EXPECT_EQ(Launches(), uiLaunches + 1);
    EXPECT_TRUE(pHero->IsFxInCooldown(*pShout));
    // The 1500 ms clip: thirty steps, then Idle.
    EXPECT_EQ(StepWhileIn(pHero, "CCharacterStateSpecial"), 31);
    EXPECT_EQ(StateOf(pHero), "CCharacterStateIdle");
}

TEST_F(SpellStates, AStunHoldsTheCharacterUntilItsBitGoesAndTheRoundEndClipsReturnToIdle)
{
    CHero* pHero = Hero(NiPoint3(3.0f, 3.0f, 0.0f), 1);
    ASSERT_NE(pHero, nullptr);
    InStep([&] { Afflict(*pHero, "Stun"); });
    Step(3);
    ASSERT_EQ(StateOf(pHero), "CCharacterStateStun");
    const std::size_t uiMark = Mark();
    Step(5);
    EXPECT_EQ(StateOf(pHero), "CCharacterStateStun");
    // While stunned the character does not re-evaluate what it wishes to do. The same mark serves
    // again after the stun, so the single line found then covers the whole time since.
    EXPECT_EQ(LinesSince(uiMark, "CheckWishedState (CCharacterStateStun::Step)"), 0);
    InStep([&] { pHero->RemoveStateFXNamed("Stun"); });
    // Removing the state FX is followed by a refresh of the alterations, so that the next step
    // finds the stun bit gone.
    pHero->RefreshStateFXAlterations();
    Step(2);
    EXPECT_EQ(LinesSince(uiMark, "CheckWishedState (CCharacterStateStun::Step) - Name : Thief"), 1);
    EXPECT_EQ(StateOf(pHero), "CCharacterStateIdle");

    const struct
    {
        // The state is a template argument and cannot be stored as data, so each row carries a
        // call that enters it.
        std::function<void()> m_fnEnter;
        const char* m_szState;
        const char* m_szLine;
    } akCases[] = {
        {[&] { Thalk::ChangeActorState<Thalk::CCharacterStateVictory>(pHero); }, "CCharacterStateVictory",
         "CCharacterStateIdle (CCharacterStateVictory::Step) - Name : Thief"},
        {[&] { Thalk::ChangeActorState<Thalk::CCharacterStateDefeat>(pHero); }, "CCharacterStateDefeat",
         "CCharacterStateIdle (CCharacterStateDefeat::Step) - Name : Thief"},
    };
    for (const auto& kCase : akCases)
    {
        InStep(kCase.m_fnEnter);
        Step();
        ASSERT_EQ(StateOf(pHero), kCase.m_szState);
        // Set after the entry, so the line counted below is the order for Idle given by the state
        // itself. Having returned to Idle, the hero is ready for the next row.
        const std::size_t uiEntered = Mark();
        // 2500 ms: the fiftieth step orders Idle, the next enters it.
        EXPECT_EQ(StepWhileIn(pHero, kCase.m_szState), 51) << kCase.m_szState;
        EXPECT_EQ(LinesSince(uiEntered, kCase.m_szLine), 1) << kCase.m_szState;
    }
}
} // namespace

namespace
{
// The silence treasure game stops an incantation as it starts: the caster
// stands with its command cleared, its cooldown started and the text shown.
TEST_F(SpellStates, TheSilenceGameStopsAnIncantation)
{
    Thalk::RandomEventsManager& kEvents = Thalk::RandomEventsManager::GetInstance();
    // One second, twenty steps, so the incantation is still running when the game starts a few
    // steps later.
    const auto pBolt = Spell("Bolt", 1.0f, JINX_NORMAL);
    CHero* pHero = nullptr;
    CCharacter* pMonster = nullptr;
    ASSERT_TRUE(CasterAndTarget(NiPoint3(3.0f, 3.0f, 0.0f), NiPoint3(3.8f, 3.0f, 0.0f), pHero, pMonster));
    m_pMatch->SetLocalHeroIndex(0);
    const std::size_t uiLaunches = Launches();
    Command(*pHero, CCommandInfos(Thalk::COMMAND_USING_FX, pBolt.get(), pMonster));
    Step(2);
    ASSERT_EQ(StateOf(pHero), "CCharacterStateIncantation");
    // Announced only: the incantation goes on.
    kEvents.SetCurrentEvent(Thalk::RANDOM_EVENT_SILENCE, 5000.0f);
    Step();
    ASSERT_EQ(StateOf(pHero), "CCharacterStateIncantation");
    m_host.m_vstrAlerts.clear();
    kEvents.SetCurrentEvent(Thalk::RANDOM_EVENT_SILENCE, 0.0f);
    const std::size_t uiMark = Mark();
    Step();
    // The manager is a singleton, so the event is taken back before the checks; left in place it
    // would stop incantations in later tests as well.
    kEvents.SetCurrentEvent(Thalk::RANDOM_EVENT_UNKNOWN, 0.0f);
    EXPECT_EQ(LinesSince(uiMark, "CheckWishedState (CCharacterStateIncantation::StopAnim) - Name : Thief"), 1);
    EXPECT_TRUE(pHero->GetCurrentCommand().IsEmpty());
    EXPECT_TRUE(pHero->IsFxInCooldown(*pBolt));
    EXPECT_EQ(m_host.m_vstrAlerts, std::vector<std::string>{"SilenceGameStarted"});
    // 1.5 s, longer than the incantation would have taken, so a spell that was merely delayed
    // would show up in the launch count.
    Step(30);
    EXPECT_EQ(Launches(), uiLaunches) << "the spell never left the hands";
}

// The match's HUD on the game's GUI: the local hero's casting bars show the
// FX's title while it incants or concentrates, and go with the state.
class SpellBars : public SpellStates
{
protected:
    SpellBars()
    {
        // The base fixture has already started a match by now, before m_gui existed. It is
        // replaced by a new one so that the HUD is built on the GUI.
        ReleaseMatch();
        StartMatch();
        SetUpLevel();
    }
    // Members are destroyed after this body and before the base class, so the match has to go
    // here, while the GUI its HUD uses is still alive.
    ~SpellBars() override { ReleaseMatch(); }

    static CEGUI::Window* Bar(const char* szName)
    {
        CEGUI::Window* pRoot = GuiData::GetWindow("Match");
        // CEGUI's getChild throws for an unknown name, so isChild is asked first and a missing bar
        // comes back as null.
        return pRoot && pRoot->isChild(szName) ? pRoot->getChild(szName) : nullptr;
    }
    // The cast to a reference throws if the window is not a progress bar, where a pointer cast
    // would give null to be dereferenced.
    static float Progress(CEGUI::Window* pBar) { return dynamic_cast<CEGUI::ProgressBar&>(*pBar).getProgress(); }

    ::Test::CMatchHudGui m_gui;
};

TEST_F(SpellBars, TheLocalHerosIncantationAndConcentrationShowTheirBarWithTheFxsTitle)
{
    ASSERT_NE(m_pMatch->GetHud(), nullptr);
    CEGUI::Window* pIncant = Bar("IncantBar");
    CEGUI::Window* pConcent = Bar("ConcentBar");
    ASSERT_TRUE(pIncant && pConcent);
    const auto pBolt = Spell("Bolt", 0.5f, JINX_NORMAL);
    auto pDrain = Spell("Drain", 0.0f, JINX_NORMAL);
    pDrain->m_fConcentration = 1.0f;
    pDrain->m_fDuration = 2.0f;
    CHero* pHero = nullptr;
    CCharacter* pMonster = nullptr;
    ASSERT_TRUE(CasterAndTarget(NiPoint3(3.0f, 3.0f, 0.0f), NiPoint3(3.8f, 3.0f, 0.0f), pHero, pMonster));
    // The mate stands 0.8 from the monster, like the hero on the other side, so it too incants
    // without walking first.
    CHero* pMate = Hero(NiPoint3(4.6f, 3.0f, 0.0f), 2, 1);
    ASSERT_NE(pMate, nullptr);
    m_pMatch->SetLocalHeroIndex(0);
    ASSERT_EQ(m_pMatch->GetLocalHero(), pHero);

    // A team-mate's incantation shows nothing.
    Command(*pMate, CCommandInfos(Thalk::COMMAND_USING_FX, pBolt.get(), pMonster));
    Step(2);
    ASSERT_EQ(StateOf(pMate), "CCharacterStateIncantation");
    EXPECT_FALSE(pIncant->isVisible());

    Command(*pHero, CCommandInfos(Thalk::COMMAND_USING_FX, pBolt.get(), pMonster));
    Step(2);
    ASSERT_EQ(StateOf(pHero), "CCharacterStateIncantation");
    EXPECT_TRUE(pIncant->isVisible());
    const std::string strTitle = GuiData::GetText(pIncant->getChild("IncantText"));
    // The title is searched for within the text, so the bar may show something around it.
    EXPECT_NE(strTitle.find("Bolt_Title"), std::string::npos) << strTitle;
    Step(4);
    // A step is 0.1 of this incantation, and the tolerance allows for one more or less: 0.4
    // passes, 0.3 does not.
    EXPECT_NEAR(Progress(pIncant), 0.5f, 0.11f) << "half of the 0.5 s";
    StepWhileIn(pHero, "CCharacterStateIncantation");
    EXPECT_FALSE(pIncant->isVisible()) << "the incantation's end hides its bar";
    StepWhileIn(pHero, "CCharacterStateJinx");
    EXPECT_FALSE(pConcent->isVisible());
    // Drain has no incantation time, so this order goes through the jinx to the concentration and
    // concerns the second bar alone.
    Command(*pHero, CCommandInfos(Thalk::COMMAND_USING_FX, pDrain.get(), pMonster));
    Step(2);
    StepWhileIn(pHero, "CCharacterStateJinx");
    ASSERT_EQ(StateOf(pHero), "CCharacterStateConcentration");
    EXPECT_TRUE(pConcent->isVisible());
    EXPECT_NE(GuiData::GetText(pConcent->getChild("ConcentText")).find("Drain_Title"), std::string::npos);
    // Twenty steps are 1 s, and a step is 0.025 of the bar, so the tolerance covers about four.
    // They must stay below the 28 after which the concentration ends.
    Step(20);
    EXPECT_NEAR(Progress(pConcent), 0.5f, 0.1f) << "a second of the two";
    StepWhileIn(pHero, "CCharacterStateConcentration");
    EXPECT_FALSE(pConcent->isVisible());
}
} // namespace
