#include "GameActorsTestSupport.h"

#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Actors/Camera/ActorCamera.h"
#include "Thalk/Game/Actors/Debug/ActorDebug.h"
#include "Thalk/Game/Actors/Game/StateGame.h"
#include "Thalk/Game/Actors/Game/StateGameVideo.h"
#include "Thalk/Game/Actors/GameCenter/ActorGameCenter.h"
#include "Thalk/Game/Actors/Gui/ActorGui.h"
#include "Thalk/Game/Actors/Renderer/ActorRenderer.h"
#include "Thalk/Game/Actors/SoundManager/ActorSoundManager.h"
#include "Thalk/Net/NetEvents.h"

#include <gtest/gtest.h>

namespace
{
using GameActorsTest::CGameActorsFixture;
using GameActorsTest::CStubMatch;

// StartToMenus is the common entry: StartNetworkMatchPlay builds on it, and a test calls one of
// the two before it sends anything. The expectations shared by both lost-host tests sit here too,
// so the two must agree on what an ended match looks like.
class GameStateFlow : public CGameActorsFixture
{
protected:
    // The root machine with the init state queued as the "Actors" system does.
    void StartToMenus()
    {
        // The ASSERT macros leave the enclosing function with a plain return, which is why this
        // helper returns void.
        ASSERT_NE(CreateRoot(), nullptr);
        Thalk::PushState<Thalk::CStateGameInit>(m_pRoot, true);
        // Two steps still find the root in CStateGameInit, as ExitOutsideTheMenusEndsTheRun relies
        // on; after four it has to be in the menus.
        Step(4);
        ASSERT_EQ(StateOf(m_pRoot), "CStateGameMenus");
        // With this further step done, callers find the children in their menu states as well.
        Step(1);
    }

    // A match of a network session in the root's match play, stepped once.
    CStubMatch* StartNetworkMatchPlay()
    {
        StartToMenus();
        // Set before match play is entered: a match of a session waits for the synchronisation
        // message instead of starting at once, and the lost-host tests need that waiting phase.
        m_host.m_bNetworkSession = true;
        ::Test::CTraceActorInit init("match");
        m_game.SetStepping(true);
        auto* pMatch = m_game.CreateActor<CStubMatch>(&init, m_pRoot);
        // Switched off before the null check below, so that neither way out of the helper leaves
        // the stepping flag on.
        m_game.SetStepping(false);
        // ASSERT cannot be used in a function that returns a value, so a failed creation goes back
        // as null and the caller asserts on it.
        if (pMatch == nullptr)
            return nullptr;
        // Registered before the state change, so that the match is already the root's when the
        // next step enters match play.
        m_pRoot->SetMatch(pMatch);
        Thalk::ChangeState<Thalk::CStateGameMatchPlay>(m_pRoot);
        Step(1);
        return pMatch;
    }

    // The match ended once by its lost host: its box shown, the lockstep off.
    void ExpectEndedByTheLostHost(const CStubMatch& kMatch)
    {
        EXPECT_EQ(kMatch.m_iMatchEnds, 1);
        // Comparing the whole list also proves that no second box was shown.
        EXPECT_EQ(m_host.m_vstrDialBoxes,
                  std::vector<std::string>{"TITLE_HOSTDISCONNECTED_ERROR/HOSTDISCONNECTED_ERROR"});
        // No turn comes from a lost host: the match's end steps without the lockstep.
        ASSERT_FALSE(m_host.m_vbSync.empty());
        // Entering match play has recorded a switch of its own, so only the latest entry tells the
        // state after the match's end.
        EXPECT_FALSE(m_host.m_vbSync.back());
    }

    // Gives one entry per child in the order of the root's child list. A child without a state
    // gives an empty string, which the quit test uses to see that nothing is left on any child.
    std::vector<std::string> ChildStates() const
    {
        std::vector<std::string> vStates;
        for (const Sdk::CID& kId : m_pRoot->GetChildren())
            vStates.push_back(StateOf(m_game.FindActor(kId)));
        return vStates;
    }

    // Each id is looked up and dereferenced at once, so this may only be called while all the
    // root's children are alive.
    std::vector<std::string> ChildClasses() const
    {
        std::vector<std::string> vClasses;
        for (const Sdk::CID& kId : m_pRoot->GetChildren())
            vClasses.push_back(m_game.FindActor(kId)->GetClassDesc()->GetName());
        return vClasses;
    }
};

TEST_F(GameStateFlow, RootCreatesItsChildrenInOrder)
{
    ASSERT_NE(CreateRoot(), nullptr);
    // The game-center actor needs a game-center host, which a bare kit game has not.
    std::vector<std::string> vExpected = {"CActorDebug", "CActorSoundManager", "CActorGui"};
    // The optional actor belongs between the Gui and the renderer, so it is added at this point
    // and not after the list is complete.
    if (m_pRoot->GetGameCenter())
        vExpected.push_back("CActorGameCenter");
    vExpected.push_back("CActorRenderer");
    vExpected.push_back("CActorCamera");
    EXPECT_EQ(ChildClasses(), vExpected);
    EXPECT_NE(m_pRoot->GetDebug(), nullptr);
    EXPECT_NE(m_pRoot->GetSoundManager(), nullptr);
    EXPECT_NE(m_pRoot->GetGui(), nullptr);
    EXPECT_NE(m_pRoot->GetRenderer(), nullptr);
    // Found below "Match", as no direct "Camera" node exists.
    EXPECT_NE(m_pRoot->GetCamera(), nullptr);
    // Creating the root makes no match, and without one FindCameraActor has to give the root's own
    // camera.
    EXPECT_EQ(m_pRoot->GetMatch(), nullptr);
    EXPECT_EQ(m_pRoot->FindCameraActor(), m_pRoot->GetCamera());
    EXPECT_EQ(Thalk::GetActorGame(), m_pRoot);
}

// Two missing prerequisites with different outcomes: without settings the root itself is not
// created, while without a sound manager the root exists and lacks only its sound actor.
TEST_F(GameStateFlow, RootNeedsSettingsAndSoundActorNeedsSoundManager)
{
    Thalk::CActorGameInit none(nullptr);
    m_game.SetStepping(true);
    EXPECT_EQ(m_game.CreateActor<Thalk::CActorGame>(&none, nullptr), nullptr);
    m_game.SetStepping(false);
    // Taken away before the root is created, because the root makes its children during its own
    // creation.
    m_soundGame.m_pManager = nullptr;
    ASSERT_NE(CreateRoot(), nullptr);
    EXPECT_EQ(m_pRoot->GetSoundManager(), nullptr);
    // The menus must be reached even though there is no sound-manager actor to receive a state.
    StartToMenus();
    EXPECT_EQ(ChildStates().size(), m_pRoot->GetChildren().size());
}

TEST_F(GameStateFlow, InitGoesToMenusWhichPushTheChildStates)
{
    StartToMenus();
    EXPECT_EQ(StateOf(m_pRoot->GetGui()), "CStateGuiStart");
    EXPECT_EQ(StateOf(m_pRoot->GetSoundManager()), "CStateSoundManagerMenus");
    EXPECT_EQ(StateOf(m_pRoot->GetRenderer()), "CStateRendererMenus");
    EXPECT_EQ(StateOf(m_pRoot->GetCamera()), "CStateCameraMenus");
    // The menu music starts through the sound-manager actor.
    const std::vector<std::string> vMusic = {"load FilesMenu", "create Music", "play Music"};
    // The full list is compared, so the order load, create, play counts and any extra sound call
    // fails the test.
    EXPECT_EQ(m_sound.m_vstrEvents, vMusic);
    // The final state alone would not show that the root passed through the init state, so the log
    // is asked.
    EXPECT_TRUE(m_game.LogHas("Enter CStateGameInit"));
    EXPECT_TRUE(m_game.LogHas("Enter CStateGameMenus"));
}

TEST_F(GameStateFlow, ExitInMenusQuitsInOrderAndEmptiesTheRoot)
{
    StartToMenus();
    SendExit();
    // In the menus the request ends nothing by itself: the next step moves the root to the quit
    // state, unlike the other states, which end the run at once.
    EXPECT_EQ(m_host.m_iEndRuns, 0);
    Step(1);
    EXPECT_EQ(StateOf(m_pRoot), "CStateGameQuit");
    // The menus' exit popped the sound, renderer and camera states; the end
    // video (none configured) pops itself and clears the exit request.
    Step(4);
    EXPECT_FALSE(m_host.m_bExitRequested);
    EXPECT_TRUE(m_game.LogHas("Enter CStateGameVideo"));
    // The bound keeps a quit that never finishes from hanging the test; the loop stops as soon as
    // the root has no state.
    for (int i = 0; i < 10 && m_pRoot->GetState(); ++i)
        Step(1);
    EXPECT_EQ(m_pRoot->GetState(), nullptr);
    // An empty state alone is not enough: a command left in either queue could still act on the
    // root in a later step.
    EXPECT_EQ(m_pRoot->GetNbCommands(), 0u);
    EXPECT_EQ(m_pRoot->GetNbDeferredCommands(), 0u);
    for (const std::string& strState : ChildStates())
        EXPECT_EQ(strState, "");
    EXPECT_EQ(m_host.m_iEndRuns, 0);
    EXPECT_EQ(m_game.CountInLog("Init CStateGameVideo"), 1);
    // Stepping back two from the end needs at least two events; the menu music has already
    // recorded three (load, create, play).
    const std::vector<std::string> vTail(m_sound.m_vstrEvents.end() - 2, m_sound.m_vstrEvents.end());
    EXPECT_EQ(vTail, (std::vector<std::string>{"stop Music", "release Music"}));
}

TEST_F(GameStateFlow, ExitOutsideTheMenusEndsTheRun)
{
    ASSERT_NE(CreateRoot(), nullptr);
    Thalk::PushState<Thalk::CStateGameInit>(m_pRoot, true);
    // Two steps instead of StartToMenus, because the request must arrive while the init state is
    // current.
    Step(2);
    ASSERT_EQ(StateOf(m_pRoot), "CStateGameInit");
    SendExit();
    EXPECT_EQ(m_host.m_iEndRuns, 1);

    for (auto pfnFactory : {&Thalk::NewState<Thalk::CStateGameQuit>, &Thalk::NewState<Thalk::CStateGameVideo>})
    {
        // Emptied first, so that no command queued by the previous state runs along with the
        // change pushed next.
        m_pRoot->ClearCommands();
        // The command is built from a factory pointer, since ChangeState takes the state's type as
        // a template argument and could not be used with a loop variable.
        m_pRoot->PushCommand(Thalk::MakeChangeCommand(pfnFactory, 0), false);
        Step(1);
        // The count adds up over the init state and both loop rounds, so each round is measured
        // against its own start.
        const int iBefore = m_host.m_iEndRuns;
        SendExit();
        EXPECT_EQ(m_host.m_iEndRuns, iBefore + 1) << StateOf(m_pRoot);
    }
}

TEST_F(GameStateFlow, MatchPlaySwitchesTheLockstepAndSeedsOnTheHost)
{
    StartToMenus();
    // With these two flags and the session flag set, match play sends a seed command and runs at a
    // time scale of 4; ClientIssuesNoSeed sets none of them and sees neither.
    m_host.m_bHost = true;
    m_host.m_bTest = true;
    // A match of a session starts once its peers are synchronised.
    m_host.m_bNetworkSession = true;
    ::Test::CTraceActorInit init("match");
    m_game.SetStepping(true);
    auto* pMatch = m_game.CreateActor<CStubMatch>(&init, m_pRoot);
    m_game.SetStepping(false);
    ASSERT_NE(pMatch, nullptr);
    m_pRoot->SetMatch(pMatch);
    EXPECT_EQ(Thalk::GetActorMatch(), pMatch);

    // A second generator, made the same default way, gives the number the state is expected to
    // draw, so the seed can be predicted without reading it from the state.
    Sdk::CRandomMT expected;
    std::uint32_t uiSeed = 0;
    expected.NextUInt(uiSeed);
    Thalk::ChangeState<Thalk::CStateGameMatchPlay>(m_pRoot);
    Step(1);
    ASSERT_EQ(StateOf(m_pRoot), "CStateGameMatchPlay");
    EXPECT_EQ(m_host.m_vbSync, std::vector<bool>{true});
    ASSERT_EQ(m_host.m_vCommands.size(), 1u);
    EXPECT_EQ(m_host.m_vCommands[0].first, 1u);
    // The modulo turns only 0xFFFFFFFF into 0 and leaves every smaller number as it is.
    EXPECT_EQ(m_host.m_vCommands[0].second, uiSeed % 0xFFFFFFFFu);
    EXPECT_EQ(m_host.m_fTimeScale, 4.0f);
    EXPECT_EQ(pMatch->m_iIdleResets, 1);
    // The players' synchronisation starts the match.
    EXPECT_FALSE(pMatch->IsStarted());
    Thalk::CStateMsgNetworkSyncSucceed kSynchronised;
    m_pRoot->SendMessage(&kSynchronised, true);
    EXPECT_TRUE(pMatch->IsStarted());

    Thalk::ChangeState<Thalk::CStateGameMenus>(m_pRoot);
    Step(1);
    // Both switches are kept in order: on when match play was entered, off when the menus replaced
    // it.
    EXPECT_EQ(m_host.m_vbSync, (std::vector<bool>{true, false}));
    EXPECT_EQ(m_host.m_fTimeScale, 1.0f);
    EXPECT_EQ(m_host.m_iTimeResets, 2);

    // An exit request during match play leaves the online game first.
    Thalk::ChangeState<Thalk::CStateGameMatchPlay>(m_pRoot);
    Step(1);
    SendExit();
    EXPECT_EQ(pMatch->m_iLeaves, 1);
    EXPECT_EQ(m_host.m_iEndRuns, 1);
    m_pRoot->SetMatch(nullptr);
}

// The same loss message is sent three times and ends the match only the last time: first the match
// is still loading, then it keeps the local player, then neither holds.
TEST_F(GameStateFlow, ALostHostEndsAMatchStillBeingPlayedWithItsMessage)
{
    CStubMatch* pMatch = StartNetworkMatchPlay();
    ASSERT_NE(pMatch, nullptr);
    Thalk::CNetEventHostDisconnected kLost;
    kLost.m_uiHostId = 1;
    // Still loading: nothing ends yet, the loss is kept for the synchronisation.
    m_pRoot->SendMessage(&kLost, true);
    EXPECT_EQ(pMatch->m_iMatchEnds, 0);
    ASSERT_NE(Thalk::DataInfoManager::GetInstance(), nullptr);
    EXPECT_TRUE(Thalk::DataInfoManager::GetInstance()->m_bHostDisconnected);
    // Here the host is back before the synchronisation: the match plays on.
    Thalk::DataInfoManager::GetInstance()->ResetGameEndResults();
    // With the kept loss cleared, this message starts the match. Had the loss stayed, the message
    // would end the match, as the next test shows.
    Thalk::CStateMsgNetworkSyncSucceed kSynchronised;
    m_pRoot->SendMessage(&kSynchronised, true);
    // The synchronised match removes the players lost during its load and
    // takes the match's connection time-out.
    EXPECT_EQ(m_host.m_iMatchSynchronised, 1);
    // The game center's state ends a match it keeps the local player in.
    pMatch->m_bKeepsLocalPlayer = true;
    m_pRoot->SendMessage(&kLost, true);
    EXPECT_EQ(pMatch->m_iMatchEnds, 0);
    pMatch->m_bKeepsLocalPlayer = false;
    m_pRoot->SendMessage(&kLost, true);
    ExpectEndedByTheLostHost(*pMatch);
    // The loss is held in a global instance, so it is cleared here and not left for whatever runs
    // next.
    Thalk::DataInfoManager::GetInstance()->ResetGameEndResults();
    m_pRoot->SetMatch(nullptr);
}

TEST_F(GameStateFlow, AHostLostWhileTheMatchLoadsEndsItAtItsSynchronisation)
{
    CStubMatch* pMatch = StartNetworkMatchPlay();
    ASSERT_NE(pMatch, nullptr);
    Thalk::CNetEventHostDisconnected kLost;
    kLost.m_uiHostId = 1;
    m_pRoot->SendMessage(&kLost, true);
    // Still zero here, which shows that the end counted below comes from the synchronisation
    // message and not from the loss itself.
    EXPECT_EQ(pMatch->m_iMatchEnds, 0);
    Thalk::CStateMsgNetworkSyncSucceed kSynchronised;
    m_pRoot->SendMessage(&kSynchronised, true);
    ExpectEndedByTheLostHost(*pMatch);
    Thalk::DataInfoManager::GetInstance()->ResetGameEndResults();
    m_pRoot->SetMatch(nullptr);
}

// No host, no session and no match on the root: match play must be entered all the same, with no
// command sent and the time scale left at 1.
TEST_F(GameStateFlow, ClientIssuesNoSeed)
{
    StartToMenus();
    Thalk::ChangeState<Thalk::CStateGameMatchPlay>(m_pRoot);
    Step(1);
    EXPECT_TRUE(m_host.m_vCommands.empty());
    EXPECT_EQ(m_host.m_fTimeScale, 1.0f);
}

TEST_F(GameStateFlow, QuitWaitsForTheGuiTransitionAtMostTheLimit)
{
    StartToMenus();
    // The transition is never ended, so the time limit is the only way out of the quit state.
    m_host.m_bTransition = true;
    Thalk::ChangeState<Thalk::CStateGameQuit>(m_pRoot);
    Step(6);
    ASSERT_EQ(StateOf(m_pRoot), "CStateGameQuit");
    // 5.0 s are 100 steps after the Enter; the pop needs more than that.
    Step(94);
    EXPECT_EQ(StateOf(m_pRoot), "CStateGameQuit");
    // 6 + 94 = 100 steps after the change the state was still there; with these three it is 103,
    // and the limit must have struck.
    Step(3);
    EXPECT_EQ(m_pRoot->GetState(), nullptr);
}

TEST_F(GameStateFlow, QuitEndsAtTheLimitEvenWhenAChildKeepsGettingStates)
{
    StartToMenus();
    Thalk::ChangeState<Thalk::CStateGameQuit>(m_pRoot);
    int iSteps = 0;
    for (; iSteps < 300 && m_pRoot->GetState() != nullptr; ++iSteps)
    {
        // A new renderer state before every step means that the children never all run empty, so
        // only the limit can end the quit. The 300 is just a guard against an endless loop.
        Thalk::PushState<Thalk::CStateRendererMatch>(m_pRoot->GetRenderer());
        Step(1);
    }
    EXPECT_EQ(m_pRoot->GetState(), nullptr);
    // 5.0 s are 100 steps of 50 ms after the Enter.
    EXPECT_GT(iSteps, 100);
    // The window of 101 to 109 steps allows for the few steps around the Enter and still tells the
    // limit from an early pop or from the guard.
    EXPECT_LT(iSteps, 110);
}

TEST_F(GameStateFlow, QuitPopsOneStatePerChildPerStep)
{
    StartToMenus();
    Thalk::PushState<Thalk::CStateRendererMatch>(m_pRoot->GetRenderer());
    Step(1);
    // The menu state with the match state on top of it: two states that need two separate pops.
    ASSERT_EQ(m_pRoot->GetRenderer()->GetNbStates(), 2u);
    // Straight to quit: the menus' exit queues one pop of the renderer.
    Thalk::ChangeState<Thalk::CStateGameQuit>(m_pRoot);
    Step(1);
    Step(1);
    EXPECT_EQ(StateOf(m_pRoot), "CStateGameQuit");
    Step(1);
    // The pop queued by the menus' exit took one state and the quit state had to take the other;
    // the root may lose its own state only after that.
    EXPECT_EQ(m_pRoot->GetRenderer()->GetNbStates(), 0u);
    Step(2);
    EXPECT_EQ(m_pRoot->GetState(), nullptr);
}

TEST_F(GameStateFlow, NetworkEventsReachTheDefaultHandler)
{
    StartToMenus();
    Thalk::CNetEventHostMigrate migrate(3, 5);
    m_pRoot->SendMessage(&migrate, true);
    EXPECT_TRUE(m_game.LogHas("CNetEventHostMigrate Id = 3 -> 5"));
    Thalk::CNetEventCreatePlayer create;
    create.m_strName = "Bob";
    create.m_uiPlayerId = 7;
    m_pRoot->SendMessage(&create, true);
    // The id is printed two characters wide, so 7 appears with a space before it.
    EXPECT_TRUE(m_game.LogHas("Create player ( 7) Bob"));
    Thalk::CNetEventDestroyPlayer destroy;
    destroy.m_strName = "Bob";
    destroy.m_uiPlayerId = 7;
    m_pRoot->SendMessage(&destroy, true);
    EXPECT_TRUE(m_game.LogHas("Remove player ( 7) Bob"));
    // None of the three messages may change the root's state or end the run; they are only logged.
    EXPECT_EQ(StateOf(m_pRoot), "CStateGameMenus");
    EXPECT_EQ(m_host.m_iEndRuns, 0);
}

TEST_F(GameStateFlow, ReleasingTheRootPopsStatesWhileChildrenExist)
{
    StartToMenus();
    m_game.SetStepping(true);
    EXPECT_TRUE(m_game.ReleaseActor(m_pRoot, false));
    m_game.SetStepping(false);
    // The released root must not be used again, so the fixture's pointer is cleared before
    // anything else can reach it.
    m_pRoot = nullptr;
    EXPECT_TRUE(m_game.LogHas("Exit CStateGameMenus"));
    // Both texts would be complaints about a wrong order of release: states left on an actor, or
    // children still attached to it.
    EXPECT_FALSE(m_game.LogHas("Remaining states"));
    EXPECT_FALSE(m_game.LogHas("Children actors are still attached"));
    EXPECT_EQ(Thalk::GetActorGame(), nullptr);
}
} // namespace
