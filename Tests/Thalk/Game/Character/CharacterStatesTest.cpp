/*
 * Drives the character state machine and checks which state follows from a command, an affliction
 * or the end of a clip. A test places heroes and monsters, gives a command or orders a state
 * inside a step, advances the game in 50 ms steps, then compares the state's class name and the
 * turn log lines written since a mark. A state change is queued when ordered and entered in the
 * next step, which explains many of the extra steps in the counts.
 */
#include "StatesFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <regex>

namespace
{
using CharacterTest::JINX_NORMAL;
using CharacterTest::JINX_SPECIAL;
using CharacterTest::Spell;
using Thalk::CCharacter;
using Thalk::CCommandInfos;
using Thalk::CHero;

using CharacterStates = CharacterTest::CStatesFixture;

// Clips depend on both the state and the kind of character. Some kinds share values between
// states: a patrol's jinx has the same sequence and 1166 ms as its walk.
TEST_F(CharacterStates, TheClipTablesGiveEachKindItsClip)
{
    const struct
    {
        Thalk::EStateClip m_eClip;
        std::int32_t m_iKind;
        std::vector<std::int32_t> m_viSequences;
        std::int32_t m_iDuration;
    } akCases[] = {
        {Thalk::CLIP_HIT, Thalk::KIND_HERO, {3, 4}, 1000},
        {Thalk::CLIP_HIT, Thalk::KIND_BOSS, {2, 3}, 1000},
        {Thalk::CLIP_DEATH, Thalk::KIND_HERO, {7}, 3083},
        {Thalk::CLIP_DEATH, Thalk::KIND_MIDDLE_BOSS, {4}, 2500},
        {Thalk::CLIP_WALK, Thalk::KIND_MONSTER_PATROL, {1}, 1166},
        {Thalk::CLIP_TOWARDS_TARGET, Thalk::KIND_MONSTER, {1}, 833},
        {Thalk::CLIP_SILENT_MOVE, Thalk::KIND_HERO, {9}, 500},
        {Thalk::CLIP_JINX, Thalk::KIND_MONSTER_PATROL, {1}, 1166},
        {Thalk::CLIP_INCANTATION, Thalk::KIND_BOSS, {9}, 1666},
        {Thalk::CLIP_INCANTATION, Thalk::KIND_CASE, {12}, 1666},
        {Thalk::CLIP_WAIT, Thalk::KIND_TRAP, {20}, 4000},
        {Thalk::CLIP_STUN, Thalk::KIND_CASE, {8}, 166},
    };
    for (const auto& kCase : akCases)
    {
        const Thalk::AnimationClip* pClip = Thalk::GetStateClip(kCase.m_eClip, kCase.m_iKind);
        ASSERT_NE(pClip, nullptr) << kCase.m_eClip << " " << kCase.m_iKind;
        EXPECT_EQ(pClip->m_viSequences, kCase.m_viSequences) << kCase.m_eClip << " " << kCase.m_iKind;
        EXPECT_EQ(pClip->m_iDuration, kCase.m_iDuration) << kCase.m_eClip << " " << kCase.m_iKind;
    }
    // A crate has incantation and stun clips but none of these, so GetStateClip can return null
    // and a caller has to check before reading a duration.
    for (const Thalk::EStateClip eClip :
         {Thalk::CLIP_WALK, Thalk::CLIP_HIT, Thalk::CLIP_DEATH, Thalk::CLIP_CONCENTRATION, Thalk::CLIP_JINX})
        EXPECT_EQ(Thalk::GetStateClip(eClip, Thalk::KIND_CASE), nullptr) << eClip;
}

TEST_F(CharacterStates, EveryIdleEntryDrawsItsDelayWithOneLine)
{
    // The group captures the drawn value, so the logged number can be compared with the delay the
    // state keeps. The whole line must match, which also fixes the wording and the six decimals.
    const std::regex kLine(R"(GetRandSync \(CCharacterStateIdle::Enter\) - Min : 10\.000000 Max : 20\.000000 - )"
                           R"(Value :(\d+\.\d{6}) Name : Thief)");
    for (const std::uint32_t uiSeed : {1u, 7u, 4242u})
    {
        m_host.m_pRandom->Seed(uiSeed);
        // Marked before the hero is made, because its creation already enters Idle and writes the
        // line.
        const std::size_t uiMark = Mark();
        CHero* pHero = Hero(NiPoint3(3.0f, 3.0f, 0.0f), static_cast<std::int32_t>(uiSeed));
        ASSERT_NE(pHero, nullptr);
        auto* pIdle = Sdk::DynamicCast<Thalk::CCharacterStateIdle>(pHero->GetState());
        ASSERT_NE(pIdle, nullptr);
        std::smatch kMatch;
        int iLines = 0;
        for (std::size_t i = uiMark; i < m_host.m_vstrTurnLog.size(); ++i)
        {
            if (!std::regex_match(m_host.m_vstrTurnLog[i], kMatch, kLine))
                continue;
            ++iLines;
            // Read inside the loop, since the next line that fails to match resets kMatch. The log
            // rounds to six decimals, hence the tolerance.
            EXPECT_NEAR(std::stof(kMatch[1]), pIdle->GetIdleDelay(), 1e-5f) << uiSeed;
        }
        EXPECT_EQ(iLines, 1) << uiSeed;
        EXPECT_GE(pIdle->GetIdleDelay(), 10.0f);
        EXPECT_LE(pIdle->GetIdleDelay(), 20.0f);
        // The Idle clip's start is the draw after it.
        EXPECT_EQ(LinesSince(uiMark, "GetRandSync (CAnimManager::Play) - Min : 0 Max : 0 - Value :0"), 1) << uiSeed;
    }
}

// The wait is reserved for the hero: the monster stands beside it through the whole test and stays
// in Idle.
TEST_F(CharacterStates, AHeroWaitsAfterItsDrawnDelayAndAMonsterNever)
{
    CHero* pHero = Hero(NiPoint3(3.0f, 3.0f, 0.0f), 1);
    CCharacter* pMonster = Monster(NiPoint3(8.0f, 3.0f, 0.0f));
    ASSERT_TRUE(pHero && pMonster);
    const float fDelay = Sdk::DynamicCast<Thalk::CCharacterStateIdle>(pHero->GetState())->GetIdleDelay();
    // The step that passes the delay orders the wait, the next one enters it.
    const int iSteps = static_cast<int>(std::ceil(fDelay / 0.05f - 1e-4f)) + 1;
    int iStepped = 0;
    // The longest delay, 20 s, takes about 400 steps, so the limit of 500 is reached when the wait
    // does not come at all.
    while (StateOf(pHero) == "CCharacterStateIdle" && iStepped < 500)
    {
        Step();
        ++iStepped;
    }
    EXPECT_EQ(StateOf(pHero), "CCharacterStateWait");
    // The monster was made one step later; the timer sums steps of 0.05 s.
    EXPECT_GE(iStepped, iSteps - 2);
    EXPECT_LE(iStepped, iSteps);
    EXPECT_EQ(StateOf(pMonster), "CCharacterStateIdle");
    // The wait lasts its 4000 ms clip, then the hero stands again.
    Step(80);
    EXPECT_EQ(StateOf(pHero), "CCharacterStateWait");
    // The 80 steps before made exactly 4000 ms and the wait still held; it gives way one step
    // later.
    Step();
    EXPECT_EQ(StateOf(pHero), "CCharacterStateIdle");
    EXPECT_EQ(StateOf(pMonster), "CCharacterStateIdle");
}

// Calls the decision directly, without waiting for the game to do so, and checks its result, its
// log line and the state that follows. A true result means a change of state was ordered.
TEST_F(CharacterStates, CheckWishedStateDecidesFromTheCommand)
{
    // Commands hold raw pointers to these spells, so the spells live in the test's scope, beyond
    // the release of the characters in each row.
    const auto pIncanted = Spell("Incanted", 1.0f, JINX_NORMAL);
    const auto pNormal = Spell("Normal", 0.0f, JINX_NORMAL);
    const auto pSpecial = Spell("Special", 0.0f, JINX_SPECIAL);
    struct CCase
    {
        const char* m_szCase;
        std::function<void(CHero&, CCharacter& kNear, CCharacter& kFar)> m_fnSetUp;
        bool m_bIdleWhenReached;
        bool m_bResult;
        const char* m_szLine;
        // The state expected after the steps. A null m_szLine, the field before it, means that the
        // call must write nothing at all.
        const char* m_szNext;
    };
    const CCase akCases[] = {
        {"dead, whatever the command",
         [](CHero& kHero, CCharacter& kNear, CCharacter&)
         {
             // An attack in range would otherwise lead to Hit, so ending in Idle shows that death
             // is checked before the command.
             kHero.SetCurrentCommand(CCommandInfos(Thalk::COMMAND_ATTACKING, &kNear));
             kHero.SetLife(0.0f);
         },
         true, false, "HasNoLife (CCharacterState::CheckWishedState) - Name : Thief (", "CCharacterStateIdle"},
        {"stunned: the prologue alone goes to Stun",
         [](CHero& kHero, CCharacter& kNear, CCharacter&)
         {
             // Again a command that would lead to Hit by itself: the stun has to win over it.
             kHero.SetCurrentCommand(CCommandInfos(Thalk::COMMAND_ATTACKING, &kNear));
             Afflict(kHero, "Stun");
         },
         true, false, "SpecificState_Stun - SpecificState_Terrorized(CCharacterState::CheckWishedState)",
         "CCharacterStateStun"},
        {"terrorized: the prologue alone runs",
         [](CHero& kHero, CCharacter&, CCharacter&) { Afflict(kHero, "Terror"); }, true, false,
         "SpecificState_Stun - SpecificState_Terrorized(CCharacterState::CheckWishedState)", "CCharacterStateMove"},
        {"attack in range",
         [](CHero& kHero, CCharacter& kNear, CCharacter&)
         { kHero.SetCurrentCommand(CCommandInfos(Thalk::COMMAND_ATTACKING, &kNear)); },
         true, true, "CheckChangedState<CCharacterStateHit> (CCharacterState::CheckWishedState)", "CCharacterStateHit"},
        {"attack out of range walks",
         [](CHero& kHero, CCharacter&, CCharacter& kFar)
         { kHero.SetCurrentCommand(CCommandInfos(Thalk::COMMAND_ATTACKING, &kFar)); },
         true, true, "CheckChangedState<CCharacterStateMove> !GetActor()->IsTargetReached()", "CCharacterStateMove"},
        {"fx with an incantation: ordered and reported, so the walk stops",
         [&](CHero& kHero, CCharacter& kNear, CCharacter&)
         { kHero.SetCurrentCommand(CCommandInfos(Thalk::COMMAND_USING_FX, pIncanted.get(), &kNear)); },
         true, true, "ChangeStateAndSetFx<CCharacterStateIncantation>", "CCharacterStateIncantation"},
        {"fx with a normal jinx",
         [&](CHero& kHero, CCharacter& kNear, CCharacter&)
         { kHero.SetCurrentCommand(CCommandInfos(Thalk::COMMAND_USING_FX, pNormal.get(), &kNear)); },
         true, true, "ChangeCharacterStateAndSetFx<CCharacterStateJinx>", "CCharacterStateJinx"},
        {"fx with a special jinx",
         [&](CHero& kHero, CCharacter& kNear, CCharacter&)
         { kHero.SetCurrentCommand(CCommandInfos(Thalk::COMMAND_USING_FX, pSpecial.get(), &kNear)); },
         true, true, "ChangeCharacterStateAndSetFx<CCharacterStateSpecial>", "CCharacterStateSpecial"},
        {"a point reached without idleWhenReached",
         [](CHero& kHero, CCharacter&, CCharacter&)
         { kHero.SetCurrentCommand(CCommandInfos(Thalk::COMMAND_MOVING, kHero.GetPosition())); },
         false, false, nullptr, "CCharacterStateIdle"},
    };
    std::int32_t iPlayer = 10;
    for (const CCase& kCase : akCases)
    {
        // The near monster stands 0.8 away, within the hero's reach, and the far one 9 away,
        // beyond it. The distance alone separates the Hit row from the Move row.
        CHero* pHero = Hero(NiPoint3(3.0f, 3.0f, 0.0f), iPlayer++);
        CCharacter* pNear = Monster(NiPoint3(3.8f, 3.0f, 0.0f));
        CCharacter* pFar = Monster(NiPoint3(12.0f, 3.0f, 0.0f));
        ASSERT_TRUE(pHero && pNear && pFar);
        const std::size_t uiMark = Mark();
        // Starts as the opposite of the expected result, so a call that was not made cannot pass.
        bool bResult = !kCase.m_bResult;
        InStep(
            [&]
            {
                kCase.m_fnSetUp(*pHero, *pNear, *pFar);
                bResult = StateObject(pHero)->CheckWishedState(kCase.m_bIdleWhenReached);
            });
        EXPECT_EQ(bResult, kCase.m_bResult) << kCase.m_szCase;
        if (kCase.m_szLine)
            EXPECT_EQ(LinesSince(uiMark, kCase.m_szLine), 1) << kCase.m_szCase;
        else
            EXPECT_EQ(Mark(), uiMark) << kCase.m_szCase;
        // A decision is queued and runs at the next step; the prologue decides in the step.
        if (!kCase.m_bResult && kCase.m_szNext != std::string("CCharacterStateIncantation"))
            Step();
        Step();
        EXPECT_EQ(StateOf(pHero), kCase.m_szNext) << kCase.m_szCase;
        // Each row's three characters go before the next row puts new ones at the same positions.
        InStep(
            [&]
            {
                for (CCharacter* p : {static_cast<CCharacter*>(pHero), pNear, pFar})
                    m_game.ReleaseActor(p, true);
            });
    }
}

// An item takes a shorter path than a spell. With the same normal jinx a spell goes through the
// Jinx state, but the item fires within the call, which returns false as there is no state to
// change to.
TEST_F(CharacterStates, AnItemWithoutIncantationOrGestureIsLaunchedAtOnce)
{
    const auto pElixir = Spell("Elixir", 0.0f, JINX_NORMAL, 5.0f);
    CHero* pHero = Hero(NiPoint3(3.0f, 3.0f, 0.0f), 1);
    CCharacter* pNear = Monster(NiPoint3(3.8f, 3.0f, 0.0f));
    ASSERT_TRUE(pHero && pNear);
    // The manager is shared by the whole process, so the count is compared with a reading taken
    // before the launch.
    const std::size_t uiLaunches = Thalk::FXManager::GetInstance().GetLaunchCount(1);
    const float fMana = pHero->GetMana();
    bool bResult = true;
    InStep(
        [&]
        {
            pHero->SetCurrentCommand(CCommandInfos(Thalk::COMMAND_USING_ITEM, pElixir.get(), pNear));
            bResult = StateObject(pHero)->CheckWishedState(true);
        });
    EXPECT_FALSE(bResult);
    EXPECT_EQ(Thalk::FXManager::GetInstance().GetLaunchCount(1), uiLaunches + 1);
    // Mana is paid and the cooldown starts in the same call as the launch, with no step in
    // between.
    EXPECT_FLOAT_EQ(pHero->GetMana(), fMana - 5.0f);
    EXPECT_TRUE(pHero->IsFxInCooldown(*pElixir));
    // A queued change of state would be entered in this step; staying in Idle shows that none was.
    Step();
    EXPECT_EQ(StateOf(pHero), "CCharacterStateIdle");
}

// Up to its half a blow gives way to a new command, after it the blow holds. At 50 ms a step, a
// click after 5 steps comes early in the first half and one after 16 comes past 700 ms.
TEST_F(CharacterStates, AHitsHalfMarkIsWhereANewCommandCanStillCancelIt)
{
    struct CCase
    {
        const char* m_szCase;
        int m_iStepsBeforeClick;
        const char* m_szAfterClick;
    };
    // The Thief's attack speed 1.4 gives a 1400 ms blow, its half at 700 ms.
    const CCase akCases[] = {
        {"click in the first half", 5, "CCharacterStateIdle"},
        {"click just after the half", 16, "CCharacterStateHit"},
    };
    std::int32_t iPlayer = 1;
    for (const CCase& kCase : akCases)
    {
        CHero* pHero = Hero(NiPoint3(3.0f, 3.0f, 0.0f), iPlayer++);
        CCharacter* pNear = Monster(NiPoint3(3.8f, 3.0f, 0.0f));
        ASSERT_TRUE(pHero && pNear);
        pNear->SetGodmode(true);
        Command(*pHero, CCommandInfos(Thalk::COMMAND_ATTACKING, pNear));
        Step(2);
        ASSERT_EQ(StateOf(pHero), "CCharacterStateHit") << kCase.m_szCase;
        const auto* pHit = Sdk::DynamicCast<Thalk::CCharacterStateHit>(pHero->GetState());
        EXPECT_EQ(pHit->GetLength(), 1400);
        // Resets the flag the attack order may have left, so the click below is the change of
        // command the blow sees.
        pHero->SetCommandChanged(false);
        const std::size_t uiMark = Mark();
        Step(kCase.m_iStepsBeforeClick);
        EXPECT_EQ(LinesSince(uiMark, "Debug info (CCharacterStateHit::StepAttack-2)"),
                  std::max(0, kCase.m_iStepsBeforeClick - 15))
            << kCase.m_szCase;
        // The hero is sent to where it already stands, so a cancelled blow ends in Idle and not in
        // a walk.
        Command(*pHero, CCommandInfos(Thalk::COMMAND_MOVING, pHero->GetPosition()));
        Step(2);
        EXPECT_EQ(StateOf(pHero), kCase.m_szAfterClick) << kCase.m_szCase;
        InStep(
            [&]
            {
                m_game.ReleaseActor(pHero, true);
                m_game.ReleaseActor(pNear, true);
            });
    }
}

// While the command still has its target the blow starts over without leaving the Hit state. A
// patrol that loses its target ends in Scan, its counterpart to the hero's Idle.
TEST_F(CharacterStates, ABlowRestartsWhileTheTargetStaysAndEndsInIdleOrScan)
{
    CCharacter* pPatrol = Monster(NiPoint3(3.0f, 3.0f, 0.0f), Thalk::KIND_MONSTER_PATROL);
    CHero* pHero = Hero(NiPoint3(3.8f, 3.0f, 0.0f), 1);
    ASSERT_TRUE(pPatrol && pHero);
    pHero->SetGodmode(true);
    Command(*pPatrol, CCommandInfos(Thalk::COMMAND_ATTACKING, pHero));
    Step(2);
    ASSERT_EQ(StateOf(pPatrol), "CCharacterStateHit");
    const std::int32_t iLength = Sdk::DynamicCast<Thalk::CCharacterStateHit>(pPatrol->GetState())->GetLength();
    const std::size_t uiMark = Mark();
    // Two blows, the second started by a new pick of the clip.
    Step(2 * iLength / 50 + 1);
    EXPECT_EQ(StateOf(pPatrol), "CCharacterStateHit");
    EXPECT_EQ(LinesSince(uiMark, "GetRandSync (CAnimManager::Play) - Min : 0 Max : 1"), 2);
    // The target dies: the blow plays out, then the patrol scans.
    InStep([&] { pPatrol->SetCurrentCommand(CCommandInfos()); });
    Step(iLength / 50 + 2);
    EXPECT_EQ(StateOf(pPatrol), "CCharacterStateScan");
}

// The state is ordered directly, with no loss of life, so what is measured is its own timing. The
// body is kept visible from entry until the state is left.
TEST_F(CharacterStates, DeathShowsTheBodyForTheClipAndOneSecond)
{
    const struct
    {
        // For the hero 3083 + 1000 = 4083 ms, and 82 steps make 4100, the first multiple of 50 to
        // pass it. The patrol's 54 steps, or 2700 ms, come from a shorter clip and the same extra
        // second.
        std::int32_t m_iKind;
        int m_iSteps;
        const char* m_szAfter;
    } akCases[] = {
        // 3083 ms and one second: the 82nd step after entry ends it.
        {Thalk::KIND_HERO, 82, "CCharacterStateIdle"},
        {Thalk::KIND_MONSTER_PATROL, 54, "CCharacterStateScan"},
    };
    for (const auto& kCase : akCases)
    {
        CCharacter* pCharacter = kCase.m_iKind == Thalk::KIND_HERO
                                     ? static_cast<CCharacter*>(Hero(NiPoint3(3.0f, 3.0f, 0.0f), 1))
                                     : Monster(NiPoint3(3.0f, 3.0f, 0.0f), kCase.m_iKind);
        ASSERT_NE(pCharacter, nullptr);
        InStep([&] { Thalk::ChangeActorState<Thalk::CCharacterStateDeath>(pCharacter); });
        Step();
        ASSERT_EQ(StateOf(pCharacter), "CCharacterStateDeath");
        EXPECT_TRUE(pCharacter->IsKeptVisibleWhenDead());
        // Stops one step short of the end to show that the state still holds; the two steps after
        // it cover the end itself and the entry into the next state.
        Step(kCase.m_iSteps - 1);
        EXPECT_EQ(StateOf(pCharacter), "CCharacterStateDeath") << kCase.m_iKind;
        Step(2);
        EXPECT_EQ(StateOf(pCharacter), kCase.m_szAfter) << kCase.m_iKind;
        EXPECT_FALSE(pCharacter->IsKeptVisibleWhenDead());
        InStep([&] { m_game.ReleaseActor(pCharacter, true); });
    }
}

// Covers two states that end by themselves: a throw when its time is up, and a mecanism state that
// finds nothing to work on as it starts.
TEST_F(CharacterStates, AThrowLastsAFifthOfItsClipAndAMecanismStateWithoutMecanismStands)
{
    CHero* pHero = Hero(NiPoint3(3.0f, 3.0f, 0.0f), 1);
    ASSERT_NE(pHero, nullptr);
    Command(*pHero, CCommandInfos(Thalk::COMMAND_THROWING, NiPoint3(5.0f, 3.0f, 0.0f)));
    InStep([&] { Thalk::ChangeActorState<Thalk::CCharacterStateThrow>(pHero); });
    Step();
    ASSERT_EQ(StateOf(pHero), "CCharacterStateThrow");
    const std::size_t uiMark = Mark();
    // Two steps make the 100 ms after which the throw ends. That step empties the command and
    // orders Idle, and the next one enters it.
    Step(2);
    EXPECT_TRUE(pHero->GetCurrentCommand().IsEmpty());
    EXPECT_EQ(LinesSince(uiMark, "CCharacterStateIdle (CCharacterStateThrow::Step) - Name : Thief - CurrentTime : 100 "
                                 "Value : 100.000000 (int)Value : 100"),
              1);
    Step();
    EXPECT_EQ(StateOf(pHero), "CCharacterStateIdle");

    InStep([&] { Thalk::ChangeActorState<Thalk::CCharacterStateMecanism>(pHero); });
    // One step enters the state, whose Init orders Idle, and the second carries that out.
    Step(2);
    EXPECT_EQ(StateOf(pHero), "CCharacterStateIdle");
    // The mark dates from the throw, but the text names the mecanism state, so the throw's own
    // line is not counted.
    EXPECT_EQ(LinesSince(uiMark, "CCharacterStateIdle (CCharacterStateMecanism::Init) - Name : Thief"), 1);
}
} // namespace
