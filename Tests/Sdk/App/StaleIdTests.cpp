#include "ActorTestGame.h"

#include <gtest/gtest.h>

#include "Sdk/Common/Signal.h"

#include <algorithm>
#include <functional>

namespace
{
using EventList = std::vector<std::string>;
using ::Test::CTraceActor;
using ::Test::TakeActorEvents;

// A state whose step and message handler run what the test gives it.
class CScriptedState : public Sdk::CActorState
{
    SDK_CLASS_DESC(CScriptedState, Sdk::CActorState)

public:
    std::function<void(CScriptedState&)> m_fnStep;
    std::function<void(CScriptedState&)> m_fnMessage;
    std::function<void(CScriptedState&)> m_fnUpdate;

    bool Update(const unsigned&) override
    {
        if (m_fnUpdate)
            m_fnUpdate(*this);
        return true;
    }

    bool Step(const unsigned&) override
    {
        Trace("State");
        if (m_fnStep)
            m_fnStep(*this);
        return true;
    }
    void OnMessage(Sdk::CStateMsg*) override
    {
        Trace("Message");
        if (m_fnMessage)
            m_fnMessage(*this);
    }

private:
    void Trace(const char* pEvent) const
    {
        if (const auto* pActor = static_cast<const CTraceActor*>(GetActor()))
            pActor->Record(pEvent);
    }
};

// root -> A -> (A1, A2), root -> B -> B1, root -> C; every actor runs a
// scripted state.
class StaleIdTest : public ::Test::CActorTreeTest
{
protected:
    StaleIdTest()
    {
        m_pRoot = m_kGame.CreateRoot("root");
        m_pA = m_kGame.Create("A", m_pRoot);
        m_pA1 = m_kGame.Create("A1", m_pA);
        m_pA2 = m_kGame.Create("A2", m_pA);
        m_pB = m_kGame.Create("B", m_pRoot);
        m_pB1 = m_kGame.Create("B1", m_pB);
        m_pC = m_kGame.Create("C", m_pRoot);
        for (CTraceActor* pActor : {m_pRoot, m_pA, m_pA1, m_pA2, m_pB, m_pB1, m_pC})
        {
            EXPECT_TRUE(pActor->PushState(new CScriptedState(), 0));
        }
        TakeActorEvents();
    }

    CScriptedState& StateOf(CTraceActor* pActor) { return *static_cast<CScriptedState*>(pActor->GetState()); }

    // The released actor's ID must resolve to nothing, also once another
    // actor has taken its slot.
    void ExpectStale(const Sdk::CID& kId)
    {
        EXPECT_FALSE(m_kGame.IsValidActorId(kId));
        EXPECT_EQ(m_kGame.FindActor(kId), nullptr);
        CTraceActor* pNew = m_kGame.Create("new");
        ASSERT_NE(pNew, nullptr);
        EXPECT_NE(pNew->GetId(), kId);
        EXPECT_FALSE(m_kGame.IsValidActorId(kId));
        EXPECT_EQ(m_kGame.FindActor(kId), nullptr);
        m_kGame.ReleaseActor(pNew, false);
    }
};

TEST_F(StaleIdTest, ReleasingLaterAndEarlierActorsInsideAStep)
{
    const Sdk::CID kBId = m_pB->GetId();
    const Sdk::CID kB1Id = m_pB1->GetId();
    const Sdk::CID kA2Id = m_pA2->GetId();
    // A1 takes down its later sibling A2 and its uncle B with B's child.
    StateOf(m_pA1).m_fnStep = [&](CScriptedState&)
    {
        EXPECT_TRUE(m_kGame.ReleaseActorById(kA2Id, false));
        EXPECT_TRUE(m_kGame.ReleaseActorById(kBId, true));
    };
    EXPECT_TRUE(Step());
    EXPECT_EQ(TakeActorEvents(), (EventList{"root Step", "root State", "A Step", "A State", "A1 Step", "A1 State",
                                            "A2 Release", "B1 Release", "B Release", "C Step", "C State"}));
    EXPECT_FALSE(m_kGame.LogHas("Could not find child actor"));
    for (const Sdk::CID& kId : {kBId, kB1Id, kA2Id})
        ExpectStale(kId);
    EXPECT_EQ(m_pRoot->GetChildren(), (std::vector<Sdk::CID>{m_pA->GetId(), m_pC->GetId()}));

    StateOf(m_pA1).m_fnStep = nullptr;
    EXPECT_TRUE(Step());
}

TEST_F(StaleIdTest, ReleasingInsideAForwardedMessage)
{
    const Sdk::CID kA2Id = m_pA2->GetId();
    const Sdk::CID kCId = m_pC->GetId();
    StateOf(m_pA1).m_fnMessage = [&](CScriptedState&)
    {
        EXPECT_TRUE(m_kGame.ReleaseActorById(kA2Id, false));
        EXPECT_TRUE(m_kGame.ReleaseActorById(kCId, false));
    };
    Sdk::CStateMsg kMessage;
    m_pRoot->SendMessage(&kMessage, true);
    EXPECT_EQ(TakeActorEvents(), (EventList{"root Message", "A Message", "A1 Message", "A2 Release", "C Release",
                                            "B Message", "B1 Message"}));
    ExpectStale(kA2Id);
    ExpectStale(kCId);
    TakeActorEvents();

    // Without forwarding only the actor's own state hears the message.
    m_pRoot->SendMessage(&kMessage, false);
    EXPECT_EQ(TakeActorEvents(), (EventList{"root Message"}));
}

// A running actor that is released leaves the tree and the store at once:
// ReleaseActor answers true, its ID is stale inside the handler already, it
// steps no further, walks no children and hears of no life time running out.
// Its Release and delete follow as soon as it stops running.
TEST_F(StaleIdTest, RunningActorReleasedLeavesAtOnceAndGoesWhenItStops)
{
    const Sdk::CID kA1Id = m_pA1->GetId();
    const Sdk::CID kAId = m_pA->GetId();
    const Sdk::CID kA2Id = m_pA2->GetId();
    // A1 releases itself and then its own running parent with A's other child.
    StateOf(m_pA1).m_fnStep = [&](CScriptedState& kState)
    {
        EXPECT_TRUE(m_kGame.ReleaseActor(kState.GetActor(), false));
        EXPECT_FALSE(m_kGame.IsValidActorId(kA1Id));
        EXPECT_FALSE(m_kGame.ReleaseActor(kState.GetActor(), false));
        EXPECT_TRUE(m_kGame.ReleaseActorById(kAId, true));
        EXPECT_FALSE(m_kGame.IsValidActorId(kAId));
        EXPECT_FALSE(m_kGame.IsValidActorId(kA2Id));
        EXPECT_EQ(m_pRoot->GetChildren(), (std::vector<Sdk::CID>{m_pB->GetId(), m_pC->GetId()}));
    };
    EXPECT_TRUE(Step());
    EXPECT_EQ(TakeActorEvents(),
              (EventList{"root Step", "root State", "A Step", "A State", "A1 Step", "A1 State", "A2 Release",
                         "A1 Release", "A Release", "B Step", "B State", "B1 Step", "B1 State", "C Step", "C State"}));
    EXPECT_FALSE(m_kGame.LogHas("Could not"));
    for (const Sdk::CID& kId : {kA1Id, kAId, kA2Id})
        ExpectStale(kId);
    EXPECT_TRUE(Step());
}

// The same from a message handler, from a frame update, and from a running
// child that releases its parent.
TEST_F(StaleIdTest, ReleaseWhileRunningIsDoneBeforeTheOperationReturns)
{
    const Sdk::CID kBId = m_pB->GetId();
    const Sdk::CID kB1Id = m_pB1->GetId();
    StateOf(m_pB).m_fnMessage = [&](CScriptedState& kState)
    {
        EXPECT_TRUE(m_kGame.ReleaseActor(kState.GetActor(), true));
        EXPECT_FALSE(m_kGame.IsValidActorId(kBId));
    };
    Sdk::CStateMsg kMessage;
    m_pB->SendMessage(&kMessage, true);
    EXPECT_EQ(TakeActorEvents(), (EventList{"B Message", "B1 Release", "B Release"}));
    ExpectStale(kBId);
    ExpectStale(kB1Id);
    TakeActorEvents();

    // A child releases its parent (not running) and with it itself.
    const Sdk::CID kAId = m_pA->GetId();
    CTraceActor* pA = m_pA;
    StateOf(m_pA1).m_fnMessage = [&](CScriptedState&) { EXPECT_TRUE(m_kGame.ReleaseActor(pA, true)); };
    m_pA1->SendMessage(&kMessage, false);
    EXPECT_EQ(TakeActorEvents(), (EventList{"A1 Message", "A2 Release", "A Release", "A1 Release"}));
    EXPECT_FALSE(m_kGame.LogHas("Remaining children"));
    ExpectStale(kAId);
    TakeActorEvents();

    // Released during the frame update: no further update and no fixed step.
    const Sdk::CID kCId = m_pC->GetId();
    StateOf(m_pC).m_fnUpdate = [&](CScriptedState& kState)
    { EXPECT_TRUE(m_kGame.ReleaseActor(kState.GetActor(), false)); };
    EXPECT_TRUE(m_kGame.UpdateTree(16));
    EXPECT_EQ(TakeActorEvents(), (EventList{"root Update", "C Update", "C Release"}));
    ExpectStale(kCId);
    TakeActorEvents();
    EXPECT_TRUE(Step());
    EXPECT_EQ(TakeActorEvents(), (EventList{"root Step", "root State"}));
}

} // namespace

namespace
{
// An actor that listens to a signal through a slot it embeds; releasing the
// actor disconnects the slot.
class CListenerActor : public CTraceActor
{
    SDK_CLASS_DESC(CListenerActor, CTraceActor)

public:
    CListenerActor() : m_kSlot(Sdk::CFunction<void(int)>::Bind<&CListenerActor::OnSignal>(this)) {}

    void OnSignal(int iValue)
    {
        Record("Signal " + std::to_string(iValue));
        if (m_fnOnSignal)
            m_fnOnSignal();
    }

    Sdk::CSlot1<void, int> m_kSlot;
    std::function<void()> m_fnOnSignal;
};

TEST_F(StaleIdTest, ReleasingInsideASignalEmission)
{
    Sdk::CSignal1<void, int> kSignal;
    std::vector<CListenerActor*> vListeners;
    for (const char* szName : {"L0", "L1", "L2", "L3"})
    {
        vListeners.push_back(m_kGame.Create<CListenerActor>(szName, m_pC));
        ASSERT_TRUE(kSignal.Connect(&vListeners.back()->m_kSlot));
    }
    const Sdk::CID kL0Id = vListeners[0]->GetId();
    const Sdk::CID kL2Id = vListeners[2]->GetId();
    // L1 releases the listener before it and the one after it.
    vListeners[1]->m_fnOnSignal = [&]
    {
        m_kGame.SetStepping(true);
        EXPECT_TRUE(m_kGame.ReleaseActorById(kL0Id, false));
        EXPECT_TRUE(m_kGame.ReleaseActorById(kL2Id, false));
        m_kGame.SetStepping(false);
    };
    TakeActorEvents();
    kSignal(7);
    EXPECT_EQ(TakeActorEvents(), (EventList{"L0 Signal 7", "L1 Signal 7", "L0 Release", "L2 Release", "L3 Signal 7"}));
    ExpectStale(kL0Id);
    ExpectStale(kL2Id);
    EXPECT_EQ(m_pC->GetNbChildren(), 2u);

    TakeActorEvents();
    vListeners[1]->m_fnOnSignal = nullptr;
    kSignal(8);
    EXPECT_EQ(TakeActorEvents(), (EventList{"L1 Signal 8", "L3 Signal 8"}));
    EXPECT_TRUE(Step());
}
} // namespace

namespace
{
// An actor that owns a signal others listen to.
class CEmitterActor : public CTraceActor
{
    SDK_CLASS_DESC(CEmitterActor, CTraceActor)

public:
    Sdk::CSignal1<void, int> m_kSignal;
};

// A listener releases the actor that owns the signal being emitted: the
// signal goes with it and its emission stops there.
TEST_F(StaleIdTest, ReleasingTheActorThatOwnsTheEmittingSignal)
{
    auto* pEmitter = m_kGame.Create<CEmitterActor>("E", m_pC);
    ASSERT_NE(pEmitter, nullptr);
    const Sdk::CID kEmitterId = pEmitter->GetId();
    std::vector<CListenerActor*> vListeners;
    for (const char* szName : {"L0", "L1"})
    {
        vListeners.push_back(m_kGame.Create<CListenerActor>(szName, m_pC));
        ASSERT_TRUE(pEmitter->m_kSignal.Connect(&vListeners.back()->m_kSlot));
    }
    vListeners[0]->m_fnOnSignal = [&] { EXPECT_TRUE(m_kGame.ReleaseActorById(kEmitterId, false)); };
    TakeActorEvents();
    pEmitter->m_kSignal(3);
    EXPECT_EQ(TakeActorEvents(), (EventList{"L0 Signal 3", "E Release"}));
    ExpectStale(kEmitterId);
    EXPECT_TRUE(Step());
}
} // namespace
