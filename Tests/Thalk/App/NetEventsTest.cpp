/*
 * Follows network notifications from the network manager to the actors of a running game, and
 * script commands in the other direction. A probe state is pushed on each child of the root actor
 * and writes what it hears into one shared list. The test then raises notifications on the manager
 * and compares that list, order included, with what every child should have heard. The root's own
 * handling is read from the log instead, since it gets no probe.
 */
#include "GameTestSupport.h"

#include "Sdk/App/Actor.h"
#include "Sdk/App/Game.h"
#include "Sdk/App/StateMachine/State.h"
#include "Sdk/Script/Script.h"
#include "Thalk/App/GameScript.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Net/NetEvents.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
using GameTest::ConfigWith;
using GameTest::CTestGame;
using GameTest::CWorkFolder;

// Shared by the probes and the test, because the probes are handed over to their actors. It lasts
// as long as the process, so it is cleared before each use.
std::vector<std::string>& Heard()
{
    static std::vector<std::string> s_vHeard;
    return s_vHeard;
}

// Put on top of a child actor's states: records which actor heard which network event.
class CHearingState : public Sdk::CActorState
{
    SDK_CLASS_DESC(CHearingState, Sdk::CActorState)

public:
    void OnMessage(Sdk::CStateMsg* pMessage) override
    {
        // The kind test also lets derived events through, which is how CNetErrorJoin gets
        // recorded. Other messages are dropped, as a running game may send many. A line reads as
        // "CActorGui CNetErrorJoin".
        if (Sdk::IsKindOf<Thalk::CNetEvent>(pMessage) || Sdk::IsKindOf<Thalk::CStateMsgGuiRefreshTeam>(pMessage))
            Heard().push_back(GetActor()->GetClassDesc()->GetName() + " " + pMessage->GetClassDesc()->GetName());
    }
};

bool Contains(const std::vector<std::string>& vLines, const std::string& strPart)
{
    return std::any_of(vLines.begin(), vLines.end(),
                       [&](const std::string& strLine) { return strLine.find(strPart) != std::string::npos; });
}

TEST(NetEvents, TheKitsNotificationsReachTheRootStateAndEveryChildActorsState)
{
    const std::string strConfig = ConfigWith("");
    CWorkFolder folder(&strConfig);
    CTestGame game;
    ASSERT_TRUE(game.Init());
    Thalk::CActorGame* pRoot = Thalk::GetActorGame();
    ASSERT_NE(pRoot, nullptr);
    // A few steps take the root to its menus state.
    for (int i = 0; i < 4 && pRoot->GetState() == nullptr; ++i)
    {
        game.AdvanceTime(60);
        ASSERT_TRUE(game.StepPhysics());
    }
    ASSERT_NE(pRoot->GetState(), nullptr);
    std::vector<std::string> vChildren;
    for (const Sdk::CID& kId : pRoot->GetChildren())
    {
        Sdk::CActor* pChild = Sdk::GetGame()->FindActor(kId);
        ASSERT_NE(pChild, nullptr);
        ASSERT_TRUE(pChild->PushState(new CHearingState(), 0));
        // Names are kept in the order of the root's children, which is the order the events are
        // expected to arrive in.
        vChildren.push_back(pChild->GetClassDesc()->GetName());
    }
    // With a single child, reaching every child and reaching the GUI actor alone would look the
    // same.
    ASSERT_GE(vChildren.size(), 2u);
    for (const char* szChild : {"CActorGui"})
        ASSERT_NE(std::find(vChildren.begin(), vChildren.end(), szChild), vChildren.end()) << szChild;
    Heard().clear();

    Thalk::CNetManager* pNet = game.GetNetManager();
    pNet->OnCreatePlayer(2, "Bob", nullptr, 0);
    pNet->OnDestroyPlayer(2, "Bob");
    pNet->OnError(1, "PunchthroughClientFailure");

    std::vector<std::string> vExpected;
    // Events are the outer loop: all children hear one event before any hears the next. Two
    // children would give six lines.
    for (const char* szEvent : {"CNetEventCreatePlayer", "CNetEventDestroyPlayer", "CNetErrorJoin"})
        for (const std::string& strChild : vChildren)
            vExpected.push_back(strChild + " " + szEvent);
    EXPECT_EQ(Heard(), vExpected);
    // A GUI message goes to the GUI actor alone.
    Heard().clear();
    Thalk::CStateMsgGuiRefreshTeam refresh;
    pNet->PostGuiMessage(refresh);
    EXPECT_EQ(Heard(), std::vector<std::string>{"CActorGui CStateMsgGuiRefreshTeam"});
    game.Release();
    // The root's own state handled them too.
    const std::vector<std::string> vLog = folder.LogLines();
    EXPECT_TRUE(Contains(vLog, "Create player ( 2) Bob"));
    EXPECT_TRUE(Contains(vLog, "Remove player ( 2) Bob"));
}
} // namespace

namespace
{
TEST(NetEvents, TheGamesConsoleCommandsReachItsNetworkManager)
{
    const std::string strConfig = ConfigWith("");
    CWorkFolder folder(&strConfig);
    CTestGame game;
    ASSERT_TRUE(game.Init());
    Thalk::CNetManager* pNet = game.GetNetManager();
    ASSERT_NE(pNet, nullptr);
    ASSERT_NE(game.GetGameScript(), nullptr);
    // One script string runs both commands: the first sets the debug level, the second starts the
    // lockstep.
    ASSERT_TRUE(game.GetGameScript()->GetHost()->RunString("NetDebug(2) Sync(1)"));
    EXPECT_EQ(pNet->GetDebugLevel(), 2);
    EXPECT_TRUE(pNet->IsLockstepRunning());
    // The level is also published as a script variable, read back as text.
    EXPECT_EQ(game.GetGameScript()->GetVariableString("NetDebugLevel", ""), "2");
    game.Release();
}
} // namespace
