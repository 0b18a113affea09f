/*
 * Tests the glue between the game and its actors: state changes queued on the renderer actor, ids
 * handed out per class, and small numeric helpers. A state change only queues a command holding a
 * way to make the state; a later Step runs one command, makes the state and puts it on the actor.
 * The id and number tests need no game, but the id counters are shared by the process and are
 * reset before and after use.
 */
#include "GameActorsTestSupport.h"

#include "Thalk/Game/Actors/Game/GameHelpers.h"
#include "Thalk/Game/Actors/Renderer/ActorRenderer.h"
#include "Thalk/Utility/Identifiable.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{
using GameActorsTest::CGameActorsFixture;

// Counts its constructions, which shows when a queued command really makes its state.
class CountedState : public Sdk::CActorState
{
    SDK_CLASS_DESC(CountedState, Sdk::CActorState)

public:
    CountedState() { ++s_iMade; }
    static int s_iMade;
};
int CountedState::s_iMade = 0;

class ActorGlue : public CGameActorsFixture
{
protected:
    // Makes the root on first use and gives null if that failed, so callers check the result
    // before going on.
    Thalk::CActorRenderer* Actor()
    {
        if (!m_pRoot)
            CreateRoot();
        return m_pRoot ? m_pRoot->GetRenderer() : nullptr;
    }
};

TEST_F(ActorGlue, ChangesOutsideAStepAssertAndStillRun)
{
    Thalk::CActorRenderer* pActor = Actor();
    ASSERT_NE(pActor, nullptr);
    // Called outside a step, this logs the assert once and still queues the command; the state
    // appears only after Step.
    Thalk::PushActorState<Thalk::CStateRendererMenus>(pActor);
    EXPECT_EQ(m_game.CountInLog("states should be changed in step"), 1);
    EXPECT_EQ(pActor->GetNbCommands(), 1u);
    Step(1);
    EXPECT_EQ(StateOf(pActor), "CStateRendererMenus");

    // Inside a step nothing is reported.
    m_game.SetStepping(true);
    Thalk::ChangeActorState<Thalk::CStateRendererMatch>(pActor);
    m_game.SetStepping(false);
    // Still the one report from the push above.
    EXPECT_EQ(m_game.CountInLog("states should be changed in step"), 1);
    Step(1);
    EXPECT_EQ(StateOf(pActor), "CStateRendererMatch");
    // The change replaced the menu state; a push would have left two.
    EXPECT_EQ(pActor->GetNbStates(), 1u);
}

TEST_F(ActorGlue, OneQueuedCommandRunsPerStepEachWithAFreshState)
{
    Thalk::CActorRenderer* pActor = Actor();
    ASSERT_NE(pActor, nullptr);
    CountedState::s_iMade = 0;
    Thalk::ChangeState<CountedState>(pActor);
    Thalk::ChangeState<CountedState>(pActor);
    // Queuing makes no state yet; the two commands make one each in the two steps below.
    EXPECT_EQ(CountedState::s_iMade, 0);
    Step(1);
    EXPECT_EQ(CountedState::s_iMade, 1);
    EXPECT_EQ(pActor->GetNbCommands(), 1u);
    const Sdk::CState* pFirst = pActor->GetState();
    Step(1);
    EXPECT_EQ(CountedState::s_iMade, 2);
    // The old pointer is only compared and never followed, since its state may be gone by now.
    EXPECT_NE(pActor->GetState(), pFirst);
    EXPECT_EQ(pActor->GetNbStates(), 1u);
}

Sdk::CState* MakeNothing()
{
    return nullptr;
}

TEST_F(ActorGlue, AFactoryThatMakesNothingFailsAndStaysQueued)
{
    Thalk::CActorRenderer* pActor = Actor();
    ASSERT_NE(pActor, nullptr);
    pActor->PushCommand(Thalk::MakePushCommand(&MakeNothing, 0), false);
    Step(1);
    EXPECT_EQ(pActor->GetState(), nullptr);
    // A failed command is not taken off the queue, so it would be tried again at the next step;
    // the test clears it at its end.
    EXPECT_EQ(pActor->GetNbCommands(), 1u);
    EXPECT_TRUE(m_game.LogHas("Function invalid pointer !"));
    EXPECT_TRUE(m_game.LogHas("Could not execute state-machine command"));
    pActor->ClearCommands();
}

// Empty on purpose: the base is a template over the class, so this class and CTrap each get a
// counter and a map of their own, and both can have an id 0.
class CMonster : public Thalk::Identifiable<CMonster>
{
};

class CTrap : public Thalk::Identifiable<CTrap>
{
};

TEST(Identifiable, RunningIdsAndMapsPerClass)
{
    Sdk::SetAssertsEnabled(true);
    // The counters outlive the tests, so ids start at 0 only after a reset.
    CMonster::ResetIds();
    CTrap::ResetIds();
    {
        CMonster a, b, c;
        a.RegisterId();
        b.RegisterId();
        c.RegisterId();
        EXPECT_EQ(a.GetId(), 0);
        EXPECT_EQ(b.GetId(), 1);
        EXPECT_EQ(c.GetId(), 2);
        CTrap trap;
        trap.RegisterId();
        EXPECT_EQ(trap.GetId(), 0);
        EXPECT_EQ(CMonster::Find(0), &a);
        EXPECT_EQ(CTrap::Find(0), &trap);

        // An id already given stays.
        a.RegisterId(7);
        EXPECT_EQ(a.GetId(), 0);

        CMonster explicitTen;
        explicitTen.RegisterId(10);
        CMonster next;
        next.RegisterId();
        // Taking 10 moved the running id to 11; this one takes 11.
        EXPECT_EQ(next.GetId(), 11);

        // An explicit id below the running id is reported and still taken.
        CMonster low;
        low.RegisterId(5);
        EXPECT_EQ(low.GetId(), 5);
        // The low id pulls the running id back from 12 to 5 + 1 = 6.
        EXPECT_EQ(CMonster::GetCurrentId(), 6u);

        {
            CMonster gone;
            gone.RegisterId(40);
            EXPECT_EQ(CMonster::Find(40), &gone);
        }
        // The destructor took the entry out, so the map keeps no pointer to a dead object.
        EXPECT_EQ(CMonster::Find(40), nullptr);
        b.UnregisterId();
        EXPECT_EQ(b.GetId(), -1);
        EXPECT_EQ(CMonster::Find(1), nullptr);
    }
    EXPECT_TRUE(CMonster::GetMap().empty());
    CMonster::ResetIds();
    CTrap::ResetIds();
    Sdk::SetAssertsEnabled(false);
}

TEST(GameHelpers, NumericFunctions)
{
    Sdk::CRandomMT random;
    for (int i = 0; i < 20; ++i)
    {
        EXPECT_EQ(Thalk::RandomRange(random, 5, 5), 5);
        // The bounds may come in either order.
        const int iValue = Thalk::RandomRange(random, 7, 3);
        EXPECT_GE(iValue, 3);
        EXPECT_LE(iValue, 7);
        // The width of this range does not fit in an int. Any int is a valid result, so nothing is
        // compared.
        const int iWide = Thalk::RandomRange(random, INT_MIN, INT_MAX);
        (void)iWide;
    }
    const float f0 = 0.0f, f1 = 1.0f, f2 = 2.0f, fm1 = -1.0f, fh = 0.5f;
    EXPECT_EQ(Thalk::ClampValue(f2, f0, f1), 1.0f);
    EXPECT_EQ(Thalk::ClampValue(fm1, f0, f1), 0.0f);
    EXPECT_EQ(Thalk::ClampValue(fh, f0, f1), 0.5f);
    EXPECT_EQ(Thalk::InverseLerp(1.0f, 1.0f, 9.0f), 0.0f);
    EXPECT_EQ(Thalk::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
    EXPECT_EQ(Thalk::RatioOfCounts(3, 0), 0.0f);
    EXPECT_EQ(Thalk::RatioOfCounts(1, 4), 0.25f);
    EXPECT_EQ(Thalk::RatioOfValues(1.0f, 0.0f), 0.0f);
    EXPECT_EQ(Thalk::CompareValues(1.0f, 0.5f), 1);
    EXPECT_EQ(Thalk::CompareValues(1.0f, 1.5f), 0);
    // The result is 1 for greater, 0 for less and 2 for equal.
    EXPECT_EQ(Thalk::CompareValues(1.0f, 1.0f), 2);
    EXPECT_EQ(Thalk::TextByteSum(""), 0);
    // Bytes are summed as signed values: 0xff counts as -1, not 255.
    EXPECT_EQ(Thalk::TextByteSum("\xff"), -1);
    EXPECT_EQ(Thalk::TextByteSum("AB"), 65 + 66);
}
} // namespace
