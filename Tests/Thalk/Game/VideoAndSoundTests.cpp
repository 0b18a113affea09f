/*
 * Runs the video state and the sound manager's states in a stepped actor tree, against fakes that
 * record what they are asked to do. A test creates the root, queues state changes on an actor and
 * calls Step to carry them out, then compares the recorded events and the host's flags. For
 * videos, the state gets its player from a replaceable factory, which the fixture points at a fake
 * writing to a shared log. The sound tests read the events of the fixture's sound fake, cleared
 * first so that just the step under test shows.
 */
#include "GameActorsTestSupport.h"

#include "Sdk/Video/VideoPlayer.h"
#include "Thalk/Game/Actors/Game/StateGame.h"
#include "Thalk/Game/Actors/Game/StateGameVideo.h"
#include "Thalk/Game/Actors/SoundManager/ActorSoundManager.h"

#include <gtest/gtest.h>

namespace
{
using GameActorsTest::AddNode;
using GameActorsTest::CGameActorsFixture;
using GameActorsTest::CStubMatch;

// A player whose clips play until told to stop; a clip named "broken" does
// not open.
struct CPlayerLog
{
    // Kept outside the player, so it can still be read once the state has destroyed its player.
    std::vector<std::string> m_vstrEvents;
};

// Time never ends a clip here: Update ignores the seconds and reports m_bPlaying, which Play sets
// and Finish or Release clears.
class CFakePlayer : public CVideoPlayer
{
public:
    explicit CFakePlayer(CPlayerLog& log) : m_log(log) {}

    bool Init(const Sdk::CVideoPlayerInit& init) override
    {
        m_strName = init.m_pNode ? init.m_pNode->m_strName : std::string();
        // Recorded before the result is known, so a clip that fails to open still leaves its
        // "open" entry.
        m_log.m_vstrEvents.push_back("open " + m_strName);
        return m_strName != "broken";
    }
    void Release() override { m_bPlaying = false; }
    bool Update(float, bool) override { return m_bPlaying; }
    bool Update(float fSeconds) override { return Update(fSeconds, false); }
    void SetLoop(bool) override {}
    bool Play() override
    {
        m_bPlaying = true;
        return true;
    }
    void Pause() override { m_log.m_vstrEvents.push_back("pause " + m_strName); }
    void Resume() override { m_log.m_vstrEvents.push_back("resume " + m_strName); }
    bool IsPlaying() override { return m_bPlaying; }
    std::string GetFileName() override { return m_strName; }
    int GetVideoWidth() override { return 0; }
    int GetWidth() override { return 0; }
    int GetHeight() override { return 0; }

    // Ends the clip from the test's side; the state notices when it next asks the player.
    void Finish() { m_bPlaying = false; }

private:
    // A reference, so the log must outlive the player.
    CPlayerLog& m_log;
    std::string m_strName;
    bool m_bPlaying = false;
};

class VideoState : public CGameActorsFixture
{
protected:
    VideoState()
    {
        // The factory is static and captures this fixture, so the destructor has to take it out
        // again before the next test.
        Thalk::CStateGameVideo::SetPlayerFactory(
            [this](Thalk::CStateGameVideo::EPlayer ePlayer)
            {
                m_vePlayers.push_back(ePlayer);
                auto pPlayer = std::make_unique<CFakePlayer>(m_playerLog);
                // The state owns the player; this raw pointer is good for Finish only while that
                // state keeps it.
                m_pPlayer = pPlayer.get();
                return pPlayer;
            });
        Sdk::CDataTree* pVideos = AddNode(*m_host.m_pConfig, "VIDEOS");
        Sdk::CDataTree* pIntro = AddNode(*pVideos, "Intro");
        // Added out of order on purpose: by Index the sequence is first (1), broken (2), third
        // (3), so playing in tree order would fail the test.
        for (auto clip : {std::make_pair("third", 3), std::make_pair("first", 1), std::make_pair("broken", 2)})
            AddNode(*AddNode(*pIntro, clip.first), "Index")->SetInt(clip.second);
        // Stays without clips, for the test of the quit state.
        m_pEnd = AddNode(*pVideos, "End");
    }
    ~VideoState() override
    {
        // The root goes first because its states hold players that refer to m_playerLog, and the
        // members of this class are destroyed before the base class gets its turn.
        ReleaseRoot();
        Thalk::CStateGameVideo::SetPlayerFactory(nullptr);
    }

    // Null when there is no root, no state, or a state of another type is current, so it also
    // serves to check that the video is gone.
    Thalk::CStateGameVideo* Video() const
    {
        return dynamic_cast<Thalk::CStateGameVideo*>(m_pRoot ? m_pRoot->GetState() : nullptr);
    }

    CPlayerLog m_playerLog;
    CFakePlayer* m_pPlayer = nullptr;
    std::vector<Thalk::CStateGameVideo::EPlayer> m_vePlayers;
    Sdk::CDataTree* m_pEnd = nullptr;
};

TEST_F(VideoState, PlaysClipsByIndexSkipsBrokenOnesAndPopsItself)
{
    ASSERT_NE(CreateRoot(), nullptr);
    Thalk::PushState<Thalk::CStateGameVideo>(m_pRoot);
    // The true argument defers this state: it waits until the video has popped itself instead of
    // covering it.
    Thalk::PushState<Thalk::CStateGameInit>(m_pRoot, true);
    Step(1);
    ASSERT_NE(Video(), nullptr);
    EXPECT_FALSE(m_host.m_bDrawing);
    EXPECT_TRUE(m_host.m_bVideoInput);
    EXPECT_EQ(m_vePlayers, std::vector<Thalk::CStateGameVideo::EPlayer>{Thalk::CStateGameVideo::PLAYER_DIRECTSHOW});
    // The first step enters the state and creates the player; the first clip is opened in the
    // second.
    Step(1);
    EXPECT_EQ(m_playerLog.m_vstrEvents, std::vector<std::string>{"open first"});
    m_pPlayer->Finish();
    Step(1);
    // One step covers both: "broken" fails to open and the state moves on to "third" at once,
    // without losing a step on the failure.
    EXPECT_EQ(m_playerLog.m_vstrEvents, (std::vector<std::string>{"open first", "open broken", "open third"}));
    EXPECT_TRUE(m_game.LogHas("Could not open video broken"));
    EXPECT_TRUE(m_game.LogHas("Playing video third"));
    // "ExitVideo" during the last clip: the next step pops the state.
    m_host.m_fnExitVideo();
    Step(2);
    EXPECT_EQ(Video(), nullptr);
    EXPECT_TRUE(m_host.m_bDrawing);
    EXPECT_FALSE(m_host.m_bVideoInput);
    // Then the deferred init state.
    Step(2);
    EXPECT_EQ(StateOf(m_pRoot), "CStateGameInit");
}

TEST_F(VideoState, AnotherStateOverTheVideoPausesAndResumesIt)
{
    ASSERT_NE(CreateRoot(), nullptr);
    Thalk::PushState<Thalk::CStateGameVideo>(m_pRoot);
    Step(2);
    ASSERT_NE(Video(), nullptr);
    // Without the true argument the new state covers the video at once, and the game draws again.
    Thalk::PushState<Thalk::CStateGameInit>(m_pRoot);
    Step(1);
    EXPECT_TRUE(m_host.m_bDrawing);
    // Drops whatever is still queued on the root, so that the pop is what the next step runs.
    m_pRoot->ClearCommands();
    m_pRoot->QueuePopState(false);
    Step(1);
    // A single "open first" shows that the clip goes on where it was and is not opened again.
    EXPECT_EQ(m_playerLog.m_vstrEvents, (std::vector<std::string>{"open first", "pause first", "resume first"}));
    EXPECT_FALSE(m_host.m_bDrawing);
}

TEST_F(VideoState, EmptyEndListSkipsAndClearsTheExitRequest)
{
    ASSERT_NE(CreateRoot(), nullptr);
    m_host.m_bExitRequested = true;
    // Changing to the quit state brings up a video state first. Had it played the Intro list,
    // "open first" would be in the log; the empty list leaves no events, and two more steps reach
    // the quit state.
    Thalk::ChangeState<Thalk::CStateGameQuit>(m_pRoot);
    Step(2);
    ASSERT_NE(Video(), nullptr);
    Step(2);
    EXPECT_EQ(StateOf(m_pRoot), "CStateGameQuit");
    EXPECT_FALSE(m_host.m_bExitRequested);
    EXPECT_TRUE(m_playerLog.m_vstrEvents.empty());
}

TEST_F(VideoState, BinkFlagsAndAMissingVideoMode)
{
    // Set before the state is created, because the kind of player is chosen when the state starts.
    AddNode(*m_host.m_pConfig->GetChild("VIDEOS"), "BinkNoLicence")->SetBool(true);
    ASSERT_NE(CreateRoot(), nullptr);
    Thalk::PushState<Thalk::CStateGameVideo>(m_pRoot);
    Step(1);
    EXPECT_EQ(m_vePlayers, std::vector<Thalk::CStateGameVideo::EPlayer>{Thalk::CStateGameVideo::PLAYER_BINK_FREE});
    m_pRoot->ClearCommands();
    m_pRoot->PopAllStates();
    // Now the host refuses the video mode: the state fails to initialise, and the root is left
    // with no state at all.
    m_host.m_bVideoMode = false;
    Thalk::PushState<Thalk::CStateGameVideo>(m_pRoot);
    Step(1);
    EXPECT_EQ(m_pRoot->GetState(), nullptr);
    EXPECT_TRUE(m_game.LogHas("Could not initialize state CStateGameVideo"));
    m_pRoot->ClearCommands();
}

TEST_F(VideoState, AScreenSizeChangeIsUndoneAtRelease)
{
    m_host.m_iScreenWidth = 1024;
    ASSERT_NE(CreateRoot(), nullptr);
    Thalk::PushState<Thalk::CStateGameVideo>(m_pRoot);
    Step(2);
    m_host.m_fnExitVideo();
    // A second exit request before the next step must do no harm: the list below still has one
    // change to 1024 by 600 and one return to 800 by 600.
    m_host.m_fnExitVideo();
    Step(2);
    EXPECT_EQ(m_host.m_vResolutions, (std::vector<std::pair<int, int>>{{1024, 600}, {800, 600}}));
}

class SoundActor : public CGameActorsFixture
{
protected:
    // Creates the root on each call, so a test calls it once and keeps the pointer.
    Thalk::CActorSoundManager* Sound()
    {
        CreateRoot();
        return m_pRoot ? m_pRoot->GetSoundManager() : nullptr;
    }
};

TEST_F(SoundActor, NextMusicOnlyForItsOwnTicket)
{
    Thalk::CActorSoundManager* pActor = Sound();
    ASSERT_NE(pActor, nullptr);
    Thalk::PushState<Thalk::CStateSoundManagerMenus>(pActor);
    Step(1);
    // Entering the menu state leaves events of its own; they are dropped so that just the answers
    // to the two messages count.
    m_sound.m_vstrEvents.clear();
    Thalk::CCheckNextMusicEvent own(pActor->GetMenuMusic());
    pActor->SendMessage(&own, true);
    GameActorsTest::CTestTicket other("Fx");
    Thalk::CCheckNextMusicEvent foreign(&other);
    pActor->SendMessage(&foreign, true);
    EXPECT_EQ(m_sound.m_vstrEvents, std::vector<std::string>{"play Music"});
    // One menu ticket however often the music starts.
    EXPECT_TRUE(pActor->StartMenuMusic());
    // Still the one "play Music" from the actor's own ticket: StartMenuMusic reports success
    // without adding an event.
    EXPECT_EQ(m_sound.m_vstrEvents.size(), 1u);
}

TEST_F(SoundActor, MatchMusicByThemeAndStackedMatchStates)
{
    EXPECT_STREQ(Thalk::CActorSoundManager::GetMatchMusicGroup(0), "InGameMusicPiratCave");
    EXPECT_STREQ(Thalk::CActorSoundManager::GetMatchMusicGroup(2), "InGameMusicEgypt");
    // Themes without a group of their own, negative ones included, fall back to Dracula.
    for (int iTheme : {1, 3, -4})
        EXPECT_STREQ(Thalk::CActorSoundManager::GetMatchMusicGroup(iTheme), "InGameMusicDracula");
    Thalk::CActorSoundManager* pActor = Sound();
    ASSERT_NE(pActor, nullptr);
    m_sound.m_vstrEvents.clear();
    // Without a match the Dracula music plays.
    Thalk::PushState<Thalk::CStateSoundManagerMatch>(pActor);
    Step(1);
    EXPECT_EQ(m_sound.m_vstrEvents,
              (std::vector<std::string>{"load FilesMatch", "create InGameMusicDracula", "play InGameMusicDracula"}));
    m_sound.m_vstrEvents.clear();
    ::Test::CTraceActorInit init("match");
    m_game.SetStepping(true);
    auto* pMatch = m_game.CreateActor<CStubMatch>(&init, m_pRoot);
    m_game.SetStepping(false);
    // Set before the state is pushed, since the state picks its music group as it starts.
    pMatch->m_iTheme = 0;
    m_pRoot->SetMatch(pMatch);
    Thalk::PushState<Thalk::CStateSoundManagerMatch>(pActor);
    Step(1);
    // The order matters: the covered state stops and releases its music and unloads the files
    // before the new one loads the same group again.
    EXPECT_EQ(
        m_sound.m_vstrEvents,
        (std::vector<std::string>{"stop InGameMusicDracula", "release InGameMusicDracula", "unload FilesMatch",
                                  "load FilesMatch", "create InGameMusicPiratCave", "play InGameMusicPiratCave"}));
    // The root lets go of the match before the fixture is torn down.
    m_pRoot->SetMatch(nullptr);
}
} // namespace
