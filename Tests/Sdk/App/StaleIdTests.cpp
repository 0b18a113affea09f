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

TEST_F(StaleIdTest, ActorReleasingItselfGoesAtTheEndOfTheStep)
{
    const Sdk::CID kA1Id = m_pA1->GetId();
    const Sdk::CID kAId = m_pA->GetId();
    // A1 releases itself and its own parent while both are running.
    StateOf(m_pA1).m_fnStep = [&](CScriptedState& kState)
    {
        EXPECT_FALSE(m_kGame.ReleaseActor(kState.GetActor(), false));
        EXPECT_FALSE(m_kGame.ReleaseActorById(kAId, true));
        EXPECT_TRUE(m_kGame.IsValidActorId(kA1Id));
    };
    EXPECT_TRUE(Step());
    const EventList vEvents = TakeActorEvents();
    const EventList vExpected = {"root Step",       "root State", "A Step",   "A State",   "A1 Step",    "A1 State",
                                 "A1 LifeTimeOver", "A2 Step",    "A2 State", "B Step",    "B State",    "B1 Step",
                                 "B1 State",        "C Step",     "C State",  "A Release", "A2 Release", "A1 Release"};
    EXPECT_EQ(vEvents, vExpected);
    ExpectStale(kA1Id);
    ExpectStale(kAId);
    EXPECT_TRUE(Step());
}

TEST_F(StaleIdTest, ActorReleasingItselfInsideItsMessageHandler)
{
    const Sdk::CID kBId = m_pB->GetId();
    const Sdk::CID kB1Id = m_pB1->GetId();
    StateOf(m_pB).m_fnMessage = [&](CScriptedState& kState)
    { EXPECT_FALSE(m_kGame.ReleaseActor(kState.GetActor(), true)); };
    Sdk::CStateMsg kMessage;
    m_pB->SendMessage(&kMessage, true);
    EXPECT_TRUE(m_kGame.IsValidActorId(kBId));
    EXPECT_TRUE(Step());
    ExpectStale(kBId);
    ExpectStale(kB1Id);
}
TEST_F(StaleIdTest, RunningChildOutlivesItsReleasedParentUntilTheStepEnds)
{
    const Sdk::CID kBId = m_pB->GetId();
    const Sdk::CID kB1Id = m_pB1->GetId();
    StateOf(m_pB1).m_fnMessage = [&](CScriptedState&) { EXPECT_TRUE(m_kGame.ReleaseActorById(kBId, true)); };
    Sdk::CStateMsg kMessage;
    m_pB1->SendMessage(&kMessage, false);
    EXPECT_EQ(TakeActorEvents(), (EventList{"B1 Message", "B Release"}));
    EXPECT_TRUE(m_kGame.LogHas("Warning : Remaining children"));
    ExpectStale(kBId);
    // The orphan is no longer part of the tree and goes with the next step.
    EXPECT_TRUE(m_kGame.IsValidActorId(kB1Id));
    TakeActorEvents();
    EXPECT_TRUE(Step());
    const EventList vEvents = TakeActorEvents();
    EXPECT_EQ(vEvents.back(), "B1 Release");
    EXPECT_EQ(std::count(vEvents.begin(), vEvents.end(), "B1 Step"), 0);
    ExpectStale(kB1Id);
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
