/*
 * Drives whole actor trees through a test game and checks creation, stepping, messages, lookup and
 * release. Trace actors append their name and action to one shared event list, which the tests
 * empty and compare to prove the order of calls. Step runs the root actor's tree and then the
 * game's own step, which releases actors whose life time is over. Because a release destroys
 * actors, tests copy an id beforehand and ask the game about that id afterwards. Misuse is mostly
 * checked through the text of the captured log.
 */
#include "Sdk/App/ActorStore.h"

#include "ActorTestGame.h"

#include <gtest/gtest.h>

namespace
{
using EventList = std::vector<std::string>;
using ::Test::CTraceActor;
using ::Test::TakeActorEvents;

class ActorTest : public ::Test::CActorTreeTest
{
protected:
    // root -> A -> (A1, A2), root -> B
    void BuildTree()
    {
        // CreateRoot also records the id that Step and UpdateTree start from; without it they
        // would find no tree.
        m_pRoot = m_kGame.CreateRoot("root");
        m_pA = m_kGame.Create("A", m_pRoot);
        m_pA1 = m_kGame.Create("A1", m_pA);
        m_pA2 = m_kGame.Create("A2", m_pA);
        m_pB = m_kGame.Create("B", m_pRoot);
        // Throws away the Init events, so a test sees only what it causes itself.
        TakeActorEvents();
    }
};

TEST_F(ActorTest, CreationRegistersAttachesThenInitialises)
{
    CTraceActor* pRoot = m_kGame.CreateRoot("root");
    ASSERT_NE(pRoot, nullptr);
    EXPECT_TRUE(pRoot->GetId().IsValid());
    EXPECT_EQ(m_kGame.FindActor(pRoot->GetId()), pRoot);

    CTraceActor* pChild = m_kGame.Create("child", pRoot);
    ASSERT_NE(pChild, nullptr);
    EXPECT_EQ(pChild->GetParentId(), pRoot->GetId());
    EXPECT_EQ(pRoot->GetChildren(), std::vector<Sdk::CID>{pChild->GetId()});
    EXPECT_TRUE(pChild->IsInitialized());
    // The parent was made first and is not initialised again when a child joins it.
    EXPECT_EQ(TakeActorEvents(), (EventList{"root Init", "child Init"}));
}

TEST_F(ActorTest, TreeStepsAndUpdatesDepthFirstInAttachOrder)
{
    BuildTree();
    EXPECT_TRUE(Step());
    // An actor comes before its children, and siblings follow in the order they were attached. A's
    // whole branch is therefore done before B.
    EXPECT_EQ(TakeActorEvents(), (EventList{"root Step", "A Step", "A1 Step", "A2 Step", "B Step"}));
    EXPECT_TRUE(m_kGame.UpdateTree(16));
    EXPECT_EQ(TakeActorEvents(), (EventList{"root Update", "A Update", "A1 Update", "A2 Update", "B Update"}));
}

TEST_F(ActorTest, RecursiveReleaseTakesTheDeepestLastAttachedFirst)
{
    BuildTree();
    // Copied now, because m_pRoot points to a destroyed actor after the release.
    const Sdk::CID kRootId = m_pRoot->GetId();
    EXPECT_TRUE(m_kGame.ReleaseActor(m_pRoot, true));
    // The exact reverse of the step order: a child is always gone before its parent, and the
    // sibling attached last goes first.
    EXPECT_EQ(TakeActorEvents(), (EventList{"B Release", "A2 Release", "A1 Release", "A Release", "root Release"}));
    EXPECT_EQ(m_kGame.FindActor(kRootId), nullptr);
    std::vector<Sdk::CActor*> vActors;
    m_kGame.GetActors(vActors);
    EXPECT_TRUE(vActors.empty());
}

TEST_F(ActorTest, FailedInitLeavesNoActor)
{
    CTraceActor* pRoot = m_kGame.CreateRoot("root");
    // An empty name makes the trace actor's Init return false. By then the actor is already stored
    // and attached, so the failed creation has to undo both: the parent has no child and the store
    // holds only the root.
    EXPECT_EQ(m_kGame.Create("", pRoot), nullptr);
    EXPECT_EQ(pRoot->GetNbChildren(), 0u);
    std::vector<Sdk::CActor*> vActors;
    m_kGame.GetActors(vActors);
    EXPECT_EQ(vActors, std::vector<Sdk::CActor*>{pRoot});
}

TEST_F(ActorTest, CreationAndReleaseTracesGoToTheNetLogOnlyWhenAsked)
{
    // Tracing is off by default: neither a failed creation nor a normal create and release writes
    // anything.
    m_kGame.Create("");
    m_kGame.ReleaseActor(m_kGame.Create("quiet"), false);
    EXPECT_EQ(m_kGame.m_kNetLog.Count(), 0u);

    m_kGame.SetLogActorCreation(true);
    m_kGame.Create("");
    const std::vector<std::string> vLines = m_kGame.m_kNetLog.m_output.Texts();
    // One failed creation leaves two pairs of lines: the creation and its call stack, then the
    // release that cleans up and its call stack.
    ASSERT_EQ(vLines.size(), 4u);
    // A search with rfind limited to position 0 succeeds only if the line starts with the text.
    EXPECT_EQ(vLines[0].rfind("CreateActor Id=", 0), 0u) << vLines[0];
    EXPECT_NE(vLines[0].find("Classe=CTraceActor->CActor->(CIDObject|CStateMachine)"), std::string::npos);
    EXPECT_EQ(vLines[1].rfind("Callstack=", 0), 0u);
    EXPECT_EQ(vLines[2].rfind("ReleaseActor Id=", 0), 0u);
    EXPECT_EQ(vLines[3].rfind("Callstack=", 0), 0u);
}

TEST_F(ActorTest, LifeTimeOverReleasesAtTheEndOfTheStep)
{
    BuildTree();
    // The limit is 100 ms and a step lasts 50, so the time runs out in the second step.
    m_pA->StartLifeTime(2 * STEP_MS);
    const Sdk::CID kAId = m_pA->GetId();
    const Sdk::CID kA1Id = m_pA1->GetId();
    EXPECT_FALSE(m_pA->IsLifeTimeOver());

    EXPECT_TRUE(Step());
    EXPECT_EQ(m_pA->GetElapsedMs(), static_cast<int>(STEP_MS));
    EXPECT_TRUE(m_kGame.IsValidActorId(kAId));
    TakeActorEvents();

    // The whole tree still steps; A and, through its own release, its
    // children go after the step.
    EXPECT_TRUE(Step());
    // The end is noticed while A steps, but A's children and B still get their turn. The release
    // is not recursive: A records its own release first, and its base class then releases the
    // children left over, last attached first. That leftover is what the logged report is about.
    EXPECT_EQ(TakeActorEvents(), (EventList{"root Step", "A Step", "A LifeTimeOver", "A1 Step", "A2 Step", "B Step",
                                            "A Release", "A2 Release", "A1 Release"}));
    EXPECT_FALSE(m_kGame.IsValidActorId(kAId));
    EXPECT_FALSE(m_kGame.IsValidActorId(kA1Id));
    EXPECT_EQ(m_pRoot->GetChildren(), std::vector<Sdk::CID>{m_pB->GetId()});
    EXPECT_TRUE(m_kGame.LogHas("message: \"Children actors are still attached !\""));
    // The root has dropped A's id, so the walk finds no stale entry and still succeeds.
    EXPECT_TRUE(Step());
}

TEST_F(ActorTest, EndLifeTimeWithoutClocksReleasesAfterTheCurrentStep)
{
    BuildTree();
    EXPECT_FALSE(m_pB->IsLifeTimeOver());
    // No life time was created, so this only marks the actor as over. It stays valid until the end
    // of the next step.
    m_pB->EndLifeTime();
    EXPECT_TRUE(m_pB->IsLifeTimeOver());
    const Sdk::CID kBId = m_pB->GetId();
    EXPECT_TRUE(Step());
    EXPECT_FALSE(m_kGame.IsValidActorId(kBId));
    EXPECT_EQ(m_pRoot->GetNbChildren(), 1u);
}

TEST_F(ActorTest, AttachAndDetachRefuseWhatTheyCannotDo)
{
    BuildTree();
    // A is already a child of the root. The refusal must not list it twice, or it would be stepped
    // twice.
    EXPECT_FALSE(m_pRoot->AttachChild(m_pA));
    EXPECT_EQ(m_pRoot->GetNbChildren(), 2u);
    EXPECT_FALSE(m_pRoot->AttachChild(nullptr));

    ::Test::CCaptureLog kTrace(true);
    m_pRoot->SetLog(&kTrace.m_log);
    // A1 is a grandchild of the root, and only direct children can be detached. The trace line is
    // written although the call is refused.
    EXPECT_FALSE(m_pRoot->DetachChild(m_pA1));
    EXPECT_EQ(kTrace.m_output.Texts(), std::vector<std::string>{"CTraceActor ~> CTraceActor\n"});
    // kTrace is local while the root lives on until the game is torn down, so the root must let go
    // of this log. The game's capture log is then made current again for the reports that follow.
    m_pRoot->SetLog(nullptr);
    Sdk::CLog::SetCurrent(&m_kGame.m_kCapture.m_log);
}

TEST_F(ActorTest, ReleaseChildOfAnotherParentIsRefused)
{
    BuildTree();
    // B is not A1's parent: the call is reported and refused, and A1 stays in place under A.
    EXPECT_FALSE(m_pB->ReleaseChild(m_pA1, true));
    EXPECT_TRUE(m_kGame.LogHas("message: \"This actor is not a child\""));
    EXPECT_TRUE(m_kGame.IsValidActorId(m_pA1->GetId()));
    EXPECT_EQ(m_pA->GetNbChildren(), 2u);
    EXPECT_TRUE(Step());

    // Both children of A have this class; the one attached first is released, which leaves A2.
    EXPECT_TRUE(m_pA->ReleaseChild("CTraceActor", false));
    EXPECT_EQ(m_pA->GetNbChildren(), 1u);
    EXPECT_EQ(m_pA->FindChild("CTraceActor"), m_pA2);
}

TEST_F(ActorTest, FindsActorsByClassNameAndPredicate)
{
    BuildTree();
    ::Test::COtherActor* pOther = m_kGame.Create<::Test::COtherActor>("other", m_pB);
    ::Test::COtherActor* pSecond = m_kGame.Create<::Test::COtherActor>("second", m_pB);
    ASSERT_NE(pSecond, nullptr);
    // Both actors match, and the one created first is returned. The comparison of names respects
    // upper and lower case.
    EXPECT_EQ(m_kGame.FindActorByClassName("COtherActor"), pOther);
    EXPECT_EQ(m_kGame.FindActorByClassName("cotheractor"), nullptr);
    EXPECT_EQ(m_pB->FindChild("COtherActor"), pOther);
    // FindChild looks at direct children only: both are children of B and thus grandchildren of
    // the root.
    EXPECT_EQ(m_pRoot->FindChild("COtherActor"), nullptr);
    EXPECT_EQ(m_pB->FindChild(pSecond->GetId()), pSecond);
    EXPECT_EQ(m_pRoot->FindChild(pSecond->GetId()), nullptr);
    // The cast is valid because every actor in this tree is a trace actor.
    const auto IsSecond = [](Sdk::CActor* pActor) { return static_cast<CTraceActor*>(pActor)->m_strName == "second"; };
    // The unary plus turns the lambda, which captures nothing, into a plain function pointer, the
    // form the predicate lookup takes.
    EXPECT_EQ(m_pB->FindChild(+IsSecond), pSecond);
    // Only the first match is released, so the second actor remains under B.
    EXPECT_TRUE(m_kGame.ReleaseActorByClassName("COtherActor", false));
    EXPECT_EQ(m_pB->GetChildren(), std::vector<Sdk::CID>{pSecond->GetId()});
}

TEST_F(ActorTest, DumpWritesTheTreeUnderItsTop)
{
    // With an empty store the two arguments differ in their result: 2 fails and 1 succeeds.
    EXPECT_FALSE(m_kGame.DumpActors(2));
    EXPECT_TRUE(m_kGame.DumpActors(1));

    m_pRoot = m_kGame.CreateRoot("root");
    m_pA = m_kGame.Create<::Test::COtherActor>("A", m_pRoot);
    m_kGame.Create("A1", m_pA);
    m_kGame.Create("B", m_pRoot);
    // Marks the end of the lines logged so far; they are cut off below, so only the two dumps are
    // compared.
    const std::size_t uiBefore = m_kGame.m_kCapture.Count();
    m_pA->DumpHierarchy(0, 0);
    m_pRoot->DumpHierarchy(0, 0);
    std::vector<std::string> vLines = m_kGame.m_kCapture.m_output.Texts();
    vLines.erase(vLines.begin(), vLines.begin() + static_cast<std::ptrdiff_t>(uiBefore));
    // The dump starts at the actor it is called on, so A stands without indent in the first two
    // lines although it has a parent. In the root's dump the bar in front of A's child shows that
    // a sibling of A still follows.
    const std::vector<std::string> vExpected = {"COtherActor\n",    " +-CTraceActor\n",    "CTraceActor\n",
                                                " +-COtherActor\n", " |  +-CTraceActor\n", " +-CTraceActor\n"};
    EXPECT_EQ(vLines, vExpected);

    EXPECT_TRUE(m_kGame.DumpActors(2));
    EXPECT_TRUE(m_kGame.LogHas("CTraceActor->CActor->(CIDObject|CStateMachine)"));
    EXPECT_TRUE(m_kGame.LogHas(" |  +-CTraceActor->CActor->(CIDObject|CStateMachine)"));
}

TEST_F(ActorTest, SecondInitIsReportedAndTheActorGoesOn)
{
    BuildTree();
    // A null record carries no name, so the trace actor keeps "B", as the step events below
    // confirm.
    m_pB->Init(nullptr);
    EXPECT_TRUE(m_kGame.LogHas("message: \"Object has already been initialized\""));
    TakeActorEvents();
    EXPECT_TRUE(Step());
    EXPECT_EQ(TakeActorEvents(), (EventList{"root Step", "A Step", "A1 Step", "A2 Step", "B Step"}));
    m_pB->Release();
    EXPECT_EQ(m_kGame.CountInLog("Object has not been initialized"), 1);
}

TEST_F(ActorTest, CreationOutsideAStepIsReportedAndStillMade)
{
    const ::Test::CTraceActorInit kInit("late");
    // Calls the game directly, since the Create helper would set the stepping flag. The misuse is
    // reported, but the actor is made and stored all the same.
    CTraceActor* pActor = m_kGame.CreateActor<CTraceActor>(&kInit, nullptr);
    EXPECT_NE(pActor, nullptr);
    EXPECT_TRUE(m_kGame.LogHas("message: \"CreateActor not in a step!\""));
    EXPECT_TRUE(m_kGame.IsValidActorId(pActor->GetId()));
}

TEST_F(ActorTest, StaleChildEntryFailsTheWalkWithAWarning)
{
    BuildTree();
    // A child taken out of the store behind its parent's back.
    const Sdk::CID kBId = m_pB->GetId();
    m_kGame.GetActorStore()->Remove(m_pB);
    // The root still lists B's id, which no longer leads to an actor. Step and Update both warn
    // and return false instead of following it.
    EXPECT_FALSE(Step());
    EXPECT_TRUE(m_kGame.LogHas("Warning : Could not find child actor " + kBId.ToString()));
    EXPECT_FALSE(m_kGame.UpdateTree(16));
    // Removing B did not destroy it. Putting it back lets the game's teardown find and release it.
    m_kGame.GetActorStore()->Add(m_pB);
}
} // namespace

namespace
{
using EventList = std::vector<std::string>;
using ::Test::CTraceActor;
using ::Test::TakeActorEvents;

// A parent that refuses to let its children go.
class CClingingActor : public CTraceActor
{
    SDK_CLASS_DESC(CClingingActor, CTraceActor)

public:
    // While m_bLetGo is false the base call is not reached, so the parent's list of children stays
    // unchanged.
    bool DetachChild(Sdk::CActor* pChild) override { return m_bLetGo && CTraceActor::DetachChild(pChild); }
    bool m_bLetGo = false;
};

// A state that records the messages it hears.
class CListeningState : public Sdk::CActorState
{
    SDK_CLASS_DESC(CListeningState, Sdk::CActorState)

public:
    // The cast requires that this state is pushed on trace actors only; the message is recorded
    // under the owner's name.
    void OnMessage(Sdk::CStateMsg*) override { static_cast<CTraceActor*>(GetActor())->Record("Message"); }
};

class ActorOperationsTest : public ::Test::CActorTreeTest
{
};

TEST_F(ActorOperationsTest, ForwardedMessageReachesEveryActorBelowDepthFirst)
{
    m_pRoot = m_kGame.CreateRoot("root");
    m_pA = m_kGame.Create("A", m_pRoot);
    m_pA1 = m_kGame.Create("A1", m_pA);
    m_pB = m_kGame.Create("B", m_pRoot);
    for (CTraceActor* pActor : {m_pRoot, m_pA, m_pA1, m_pB})
        ASSERT_TRUE(pActor->PushState(new CListeningState(), 0));
    // A second state on A: only the top one hears.
    ASSERT_TRUE(m_pA->PushState(new CListeningState(), 0));
    TakeActorEvents();

    Sdk::CStateMsg kMessage;
    m_pRoot->SendMessage(&kMessage, true);
    // A has two listening states but appears once, because only its top state hears the message.
    EXPECT_EQ(TakeActorEvents(), (EventList{"root Message", "A Message", "A1 Message", "B Message"}));
    m_pA->SendMessage(&kMessage, true);
    // Sent from A, the message travels downwards only: neither the root nor A's sibling B gets it.
    EXPECT_EQ(TakeActorEvents(), (EventList{"A Message", "A1 Message"}));
    m_pA->SendMessage(&kMessage, false);
    EXPECT_EQ(TakeActorEvents(), (EventList{"A Message"}));
}

TEST_F(ActorOperationsTest, RefusedDetachKeepsTheActorWhole)
{
    auto* pParent = m_kGame.Create<CClingingActor>("parent");
    // This parent is made with Create, which does not record a root, so the id is set by hand for
    // Step to find the tree.
    m_kGame.m_kRootId = pParent->GetId();
    CTraceActor* pChild = m_kGame.Create("child", pParent);
    EXPECT_FALSE(m_kGame.ReleaseActor(pChild, false));
    EXPECT_TRUE(m_kGame.IsValidActorId(pChild->GetId()));
    // The child is still initialised and knows its parent, so the release must ask for the detach
    // before it takes anything apart.
    EXPECT_TRUE(pChild->IsInitialized());
    EXPECT_EQ(pChild->GetParentId(), pParent->GetId());
    TakeActorEvents();
    EXPECT_TRUE(Step());
    EXPECT_EQ(TakeActorEvents(), (EventList{"parent Step", "child Step"}));
    pParent->m_bLetGo = true;
    EXPECT_TRUE(m_kGame.ReleaseActor(pChild, false));
}

TEST_F(ActorOperationsTest, ApplicationLifeTimeRunsWithTheFixedStepsOnceResumed)
{
    EXPECT_EQ(m_kGame.GetLifeTime(), nullptr);
    ASSERT_TRUE(m_kGame.CreateLifeTime());
    Sdk::CLifeTime* pClock = m_kGame.GetLifeTime();
    ASSERT_NE(pClock, nullptr);
    // A new life time is paused. The first step therefore adds nothing, and only the two steps
    // after resuming count: 2 * 50 = 100 ms.
    EXPECT_TRUE(pClock->IsPaused());
    // There is no root actor in this test; the game's own step runs without one and is what moves
    // the clock.
    EXPECT_TRUE(Step());
    EXPECT_EQ(pClock->GetTotalMs(), 0);
    pClock->SetPaused(false);
    EXPECT_TRUE(Step());
    EXPECT_TRUE(Step());
    EXPECT_EQ(pClock->GetTotalMs(), static_cast<int>(2 * STEP_MS));
    m_kGame.ReleaseLifeTime();
    EXPECT_EQ(m_kGame.GetLifeTime(), nullptr);
}

TEST_F(ActorOperationsTest, ReleaseAllActorsEmptiesTheStore)
{
    m_pRoot = m_kGame.CreateRoot("root");
    m_kGame.Create("A", m_pRoot);
    m_kGame.Create("loose");
    // The result is false, yet the store ends up empty. The one report comes from the root,
    // released while A is still attached; "loose" has no parent and no children.
    EXPECT_FALSE(m_kGame.ReleaseAllActors(false));
    std::vector<Sdk::CActor*> vActors;
    m_kGame.GetActors(vActors);
    EXPECT_TRUE(vActors.empty());
    EXPECT_EQ(m_kGame.CountInLog("Children actors are still attached !"), 1);
}
} // namespace

namespace
{
// No game exists here, so GetGame yields null. Init still succeeds, and each of the three
// operations adds one report, which gives the final count of 3.
TEST(ActorWithoutGame, OperationsReportTheMissingApplication)
{
    ::Test::CCaptureLog kLog(true);
    {
        ::Test::CTraceActor kActor;
        const ::Test::CTraceActorInit kInit("alone");
        EXPECT_TRUE(kActor.Init(&kInit));
        EXPECT_EQ(::Test::CountLines(kLog, "ASSERT | expression: \"GetGame()\". message: \"Invalid game !\""), 1);
        EXPECT_FALSE(kActor.ReleaseChild("CTraceActor", false));
        kActor.DumpHierarchy(0, 0);
        EXPECT_EQ(::Test::CountLines(kLog, "Invalid game !"), 3);
    }
    // Destroyed while still initialised.
    EXPECT_EQ(::Test::CountLines(kLog, "message: \"Object is still initialized\""), 1);
    ::Test::TakeActorEvents();
}
} // namespace
