#include "Sdk/App/StateMachine/StateMachine.h"

#include "ActorTestGame.h"

#include "Sdk/Common/LogCapture.h"
#include "Sdk/Common/Output.h"

#include <gtest/gtest.h>

#include <memory>

#include <string>
#include <vector>

namespace
{
using Sdk::CState;
using Sdk::CStateCommand;
using Sdk::CStateMachine;

std::vector<std::string> g_vEvents;

std::string NameOf(const CState* pState);

// Records every call the machine makes on it.
class CTraceState : public CState
{
    SDK_CLASS_DESC(CTraceState, CState)

public:
    explicit CTraceState(std::string strName, bool bInitSucceeds = true)
        : m_strName(std::move(strName)), m_bInitSucceeds(bInitSucceeds)
    {
    }
    ~CTraceState() override { Record("deleted"); }

    bool Init() override
    {
        Record("Init");
        return CState::Init() && m_bInitSucceeds;
    }
    void Release() override
    {
        Record("Release");
        CState::Release();
    }
    void Enter(CState* pPrevious) override
    {
        Record("Enter(" + NameOf(pPrevious) + ") param " + std::to_string(m_iParam) + " current " +
               NameOf(m_pStateMachine->GetState()));
        CState::Enter(pPrevious);
    }
    void Exit(CState* pNext) override
    {
        Record("Exit(" + NameOf(pNext) + ")");
        CState::Exit(pNext);
    }
    bool Step(const unsigned&) override
    {
        Record("Step");
        return m_bStepSucceeds;
    }
    bool Update(const unsigned&) override
    {
        Record("Update");
        return true;
    }
    void OnMessage(Sdk::CStateMsg*) override { Record("Message"); }

    const std::string& GetName() const { return m_strName; }
    bool m_bStepSucceeds = true;

private:
    void Record(const std::string& strEvent) const { g_vEvents.push_back(m_strName + " " + strEvent); }

    std::string m_strName;
    bool m_bInitSucceeds;
};

std::string NameOf(const CState* pState)
{
    const auto* pTrace = dynamic_cast<const CTraceState*>(pState);
    return pTrace ? pTrace->GetName() : "null";
}

// Counts the states a factory command makes; each one fails to initialise.
int g_iFactoryCalls = 0;
CState* MakeFailingState()
{
    ++g_iFactoryCalls;
    return new CTraceState("F" + std::to_string(g_iFactoryCalls), false);
}
CState* MakeNoState()
{
    return nullptr;
}

// A machine with a capture log as the warning and report sink.
class StateMachineTest : public testing::Test
{
protected:
    StateMachineTest()
    {
        g_vEvents.clear();
        m_kOutput.SetLog(&m_kLog.m_log);
    }
    ~StateMachineTest() override { m_kMachine.Release(); }

    std::vector<std::string> TakeEvents()
    {
        std::vector<std::string> vEvents;
        vEvents.swap(g_vEvents);
        return vEvents;
    }
    bool LogHas(const std::string& strText) const { return ::Test::CountLines(m_kLog, strText) > 0; }
    bool Step()
    {
        const unsigned uiDt = 50;
        return m_kMachine.Step(uiDt);
    }

    ::Test::CCaptureLog m_kLog;
    Sdk::CAppOutput m_kOutput;
    CStateMachine m_kMachine;
};

using EventList = std::vector<std::string>;

TEST_F(StateMachineTest, QueuedPushRunsAloneInItsStep)
{
    auto* pA = new CTraceState("A");
    ASSERT_TRUE(m_kMachine.PushState(pA, 3));
    EXPECT_EQ(TakeEvents(), (EventList{"A Init", "A Enter(null) param 3 current null"}));

    m_kMachine.PushCommand(CStateCommand::PushState(new CTraceState("B"), 7), false);
    EXPECT_TRUE(Step());
    // The new state's Enter runs while the old one is still current.
    EXPECT_EQ(TakeEvents(), (EventList{"B Init", "A Exit(B)", "B Enter(A) param 7 current A"}));
    EXPECT_TRUE(Step());
    EXPECT_EQ(TakeEvents(), (EventList{"B Step"}));
    EXPECT_EQ(m_kMachine.GetNbStates(), 2u);
}

TEST_F(StateMachineTest, OneCommandRunsPerStepInQueueOrder)
{
    m_kMachine.PushState(new CTraceState("A"), 0);
    m_kMachine.PushCommand(CStateCommand::PushState(new CTraceState("B")), false);
    m_kMachine.PushCommand(CStateCommand::ChangeState(new CTraceState("C"), 1), false);
    TakeEvents();

    EXPECT_TRUE(Step());
    EXPECT_EQ(TakeEvents(), (EventList{"B Init", "A Exit(B)", "B Enter(A) param 0 current A"}));
    EXPECT_TRUE(Step());
    EXPECT_EQ(TakeEvents(), (EventList{"C Init", "B Exit(C)", "C Enter(B) param 1 current B", "B Release"}));
    // The replaced state is deleted at the end of the next state step.
    EXPECT_EQ(m_kMachine.GetNbDeadStates(), 1u);
    EXPECT_TRUE(Step());
    EXPECT_EQ(TakeEvents(), (EventList{"C Step", "B deleted"}));
    EXPECT_EQ(m_kMachine.GetNbDeadStates(), 0u);
}

TEST_F(StateMachineTest, DeferredCommandWaitsForAnEmptyStack)
{
    m_kMachine.PushState(new CTraceState("A"), 0);
    m_kMachine.PushCommand(CStateCommand::PushState(new CTraceState("D")), true);
    TakeEvents();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Step());
    EXPECT_EQ(TakeEvents(), (EventList{"A Step", "A Step", "A Step"}));
    EXPECT_EQ(m_kMachine.GetNbDeferredCommands(), 1u);

    m_kMachine.QueuePopState(false);
    EXPECT_TRUE(Step());
    EXPECT_EQ(TakeEvents(), (EventList{"A Exit(null)", "A Release"}));
    // One step moves the deferred command, the next one runs it.
    EXPECT_TRUE(Step());
    EXPECT_EQ(m_kMachine.GetNbCommands(), 1u);
    EXPECT_EQ(TakeEvents(), EventList{});
    EXPECT_TRUE(Step());
    EXPECT_EQ(TakeEvents(), (EventList{"D Init", "D Enter(null) param 0 current null"}));
    EXPECT_TRUE(Step());
    EXPECT_EQ(TakeEvents(), (EventList{"D Step", "A deleted"}));
}

TEST_F(StateMachineTest, PopMakesTheStateBelowCurrentWithParameterZero)
{
    m_kMachine.PushState(new CTraceState("A"), 5);
    m_kMachine.PushState(new CTraceState("B"), 6);
    TakeEvents();
    ASSERT_TRUE(m_kMachine.PopState());
    EXPECT_EQ(TakeEvents(), (EventList{"B Exit(A)", "A Enter(B) param 0 current A", "B Release"}));
    EXPECT_EQ(NameOf(m_kMachine.GetState()), "A");
    m_kMachine.CollectDeadStates();
    EXPECT_EQ(TakeEvents(), (EventList{"B deleted"}));
}

TEST_F(StateMachineTest, PoppingAnEmptyStackOnlyWarns)
{
    EXPECT_TRUE(m_kMachine.PopState());
    EXPECT_TRUE(LogHas("Warning : No state to pop in CStateMachine"));
}

TEST_F(StateMachineTest, MessagesReachOnlyTheCurrentState)
{
    m_kMachine.PushState(new CTraceState("A"), 0);
    m_kMachine.PushState(new CTraceState("B"), 0);
    TakeEvents();
    Sdk::CStateMsg kMessage;
    m_kMachine.SendMessage(&kMessage, true);
    EXPECT_EQ(TakeEvents(), (EventList{"B Message"}));
    // Nothing is queued by a message.
    EXPECT_EQ(m_kMachine.GetNbCommands(), 0u);
}

TEST_F(StateMachineTest, UpdateNeverRunsCommands)
{
    m_kMachine.PushState(new CTraceState("A"), 0);
    m_kMachine.QueuePopState(false);
    TakeEvents();
    const unsigned uiDt = 16;
    EXPECT_TRUE(m_kMachine.Update(uiDt));
    EXPECT_EQ(TakeEvents(), (EventList{"A Update"}));
    EXPECT_EQ(m_kMachine.GetNbCommands(), 1u);
}

TEST_F(StateMachineTest, FailingInitKeepsTheStackAndRetriesTheCommand)
{
    m_kMachine.PushState(new CTraceState("A"), 0);
    TakeEvents();
    auto* pBad = new CTraceState("Bad", false);
    EXPECT_FALSE(m_kMachine.ChangeState(pBad, 0));
    EXPECT_EQ(TakeEvents(), (EventList{"Bad Init", "Bad Release"}));
    EXPECT_EQ(NameOf(m_kMachine.GetState()), "A");
    EXPECT_TRUE(LogHas("Could not initialize state CTraceState in CStateMachine"));
    delete pBad;
    TakeEvents();

    // A factory command builds a fresh state on every try and stays queued.
    g_iFactoryCalls = 0;
    m_kMachine.PushCommand(CStateCommand::ChangeStateFactory(&MakeFailingState, 0), false);
    EXPECT_FALSE(Step());
    EXPECT_FALSE(Step());
    EXPECT_EQ(g_iFactoryCalls, 2);
    EXPECT_EQ(TakeEvents(), (EventList{"F1 Init", "F1 Release", "F1 deleted", "F2 Init", "F2 Release", "F2 deleted"}));
    EXPECT_EQ(m_kMachine.GetNbCommands(), 1u);
    EXPECT_TRUE(LogHas("Could not execute state-machine command in CStateMachine"));
    m_kMachine.ClearCommands();
}

TEST_F(StateMachineTest, StepFailureOfTheCurrentStateFailsTheStep)
{
    auto* pA = new CTraceState("A");
    m_kMachine.PushState(pA, 0);
    pA->m_bStepSucceeds = false;
    EXPECT_FALSE(Step());
    EXPECT_TRUE(LogHas("Step failure in state CTraceState"));
}

TEST_F(StateMachineTest, FactoryWithoutStateReportsAndFails)
{
    m_kMachine.PushCommand(CStateCommand::ChangeStateFactory(&MakeNoState, 0), false);
    EXPECT_FALSE(Step());
    EXPECT_TRUE(LogHas("ASSERT | expression: \"pObject\". message: \"Function invalid pointer !\""));
    m_kMachine.ClearCommands();
}

TEST_F(StateMachineTest, FactoryCommandChangesToANewStateOfTheClass)
{
    m_kMachine.PushCommand(CStateCommand::ChangeStateTo<Sdk::CState>(4), false);
    EXPECT_TRUE(Step());
    ASSERT_NE(m_kMachine.GetState(), nullptr);
    EXPECT_EQ(m_kMachine.GetState()->GetClassDesc(), Sdk::CState::GetStaticClassDesc());
    EXPECT_EQ(m_kMachine.GetState()->GetParam(), 4);
}

TEST_F(StateMachineTest, ReleaseWithWorkLeftReportsAndCleansUp)
{
    m_kMachine.PushState(new CTraceState("A"), 0);
    m_kMachine.PushState(new CTraceState("B"), 0);
    auto* pNever = new CTraceState("Never");
    m_kMachine.PushCommand(CStateCommand::PushState(pNever), false);
    TakeEvents();
    m_kMachine.Release();
    delete pNever;
    EXPECT_TRUE(LogHas("message: \"Non-empty state-machine commands stack\""));
    EXPECT_TRUE(LogHas("message: \"Remaining states. Current state is CTraceState\""));
    EXPECT_EQ(TakeEvents(), (EventList{"B Exit(A)", "A Enter(B) param 0 current A", "B Release", "A Exit(null)",
                                       "A Release", "B deleted", "A deleted", "Never deleted"}));
    EXPECT_EQ(m_kMachine.GetNbStates(), 0u);
    EXPECT_EQ(m_kMachine.GetNbCommands(), 0u);
}

TEST_F(StateMachineTest, ActorStatesNeedAnActor)
{
    auto pState = std::make_unique<Sdk::CActorState>();
    EXPECT_FALSE(m_kMachine.PushState(pState.get(), 0));
    EXPECT_EQ(m_kMachine.GetState(), nullptr);
    EXPECT_EQ(pState->GetStateMachine(), nullptr);
    EXPECT_TRUE(LogHas("Could not initialize state CActorState in CStateMachine"));
}

TEST_F(StateMachineTest, StateTracesGoToTheMachineLog)
{
    ::Test::CCaptureLog kTrace(false);
    m_kMachine.SetLog(&kTrace.m_log);
    m_kMachine.PushState(new CState(), 0);
    m_kMachine.PopState();
    const std::vector<std::string> vExpected = {"Init CState\n", "Enter CState\n", "Exit CState\n", "Release CState\n"};
    EXPECT_EQ(kTrace.m_output.Texts(), vExpected);
    EXPECT_EQ(m_kMachine.SetLog(nullptr), &kTrace.m_log);
}
} // namespace
