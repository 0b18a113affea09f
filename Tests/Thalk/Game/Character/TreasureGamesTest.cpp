#include "Gfx/DrawFixture.h"
#include "OpenFloorFixture.h"
#include "Platform/Gamebryo/NiCamera.h"
#include "Platform/Gamebryo/NiDX9Renderer.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Actors/Character/CharacterAttributes.h"
#include "Thalk/Game/Actors/Character/CharacterStates.h"
#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Game/Actors/Character/ThrowableActor.h"
#include "Thalk/Game/Actors/Match/FX/FXManager.h"
#include "Thalk/Game/Actors/Match/RandomEventsManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace
{
using CharacterTest::PROJECT;
using namespace Thalk;

// A running match on an open floor with two heroes, started from the
// project's root so the bomb's model is found, and the compiled-in events.
class TreasureGames : public CharacterTest::COpenFloorFixture
{
protected:
    TreasureGames() : m_previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(PROJECT);
        Identifiable<ThrowableActor>::ResetIds();
        m_pFirst = AddThiefHero(m_spScene, Cell(4, 4), 0, 1);
        m_pSecond = AddThiefHero(m_spScene, Cell(8, 4), 1, 2);
        m_kEvents.Reset();
        m_kEvents.SetEnabled(true);
    }
    ~TreasureGames() override
    {
        InStep([&] { m_kEvents.EndTreasureGame(); });
        m_kEvents.Reset();
        ReleaseMatch();
        std::filesystem::current_path(m_previous);
    }

    // Steps the manager for the seconds given.
    void Run(float fSeconds)
    {
        const int iSteps = static_cast<int>(fSeconds * 1000.0f) / STEP_MS;
        for (int i = 0; i < iSteps; ++i)
            InStep([&] { m_kEvents.Step(STEP_MS); });
    }

    // One event of the type and duration, announced after 30 s of free time.
    void ScheduleOne(RandomEventType eType, float fDuration) { m_kEvents.SetSchedule({{eType, 1, fDuration}}, 30.0f); }

    RandomEventsManager& m_kEvents = RandomEventsManager::GetInstance();
    CHero* m_pFirst = nullptr;
    CHero* m_pSecond = nullptr;

private:
    std::filesystem::path m_previous;
};

TEST_F(TreasureGames, AnEventIsAnnouncedThirtySecondsBeforeItRunsAndItsAlertFades)
{
    ScheduleOne(RANDOM_EVENT_DARK, 10.0f);
    Run(29.9f);
    EXPECT_EQ(m_kEvents.GetCurrentType(), RANDOM_EVENT_UNKNOWN);
    Run(0.2f);
    EXPECT_EQ(m_kEvents.GetCurrentType(), RANDOM_EVENT_DARK);
    EXPECT_TRUE(m_kEvents.IsAnnounced());
    EXPECT_FALSE(m_kEvents.IsTimeOver());
    EXPECT_EQ(m_kEvents.GetAlert().m_strLabel, "TreasureGameAnnonce");
    EXPECT_EQ(m_kEvents.GetAlert().m_strIcon, "gameicons_unknown");
    // The alert is faded and hidden 6 s after it is shown.
    Run(3.0f);
    EXPECT_TRUE(m_kEvents.GetAlert().m_bVisible);
    EXPECT_LT(m_kEvents.GetAlert().m_fAlpha, 0.6f);
    Run(3.1f);
    EXPECT_FALSE(m_kEvents.GetAlert().m_bVisible);
    // The free-time clock stands while the event is announced.
    const float fFreeTime = m_kEvents.GetFreeTime();
    Run(24.0f);
    EXPECT_TRUE(m_kEvents.IsTimeOver());
    EXPECT_EQ(m_kEvents.GetFreeTime(), fFreeTime);
    Run(0.2f);
    EXPECT_EQ(m_pFirst->GetFogMinRadius(), 2.0f);
    EXPECT_EQ(m_kEvents.GetAlert().m_strIcon, "gameicons_dark");
    Run(10.0f);
    EXPECT_EQ(m_kEvents.GetCurrentType(), RANDOM_EVENT_UNKNOWN);
    EXPECT_EQ(m_pFirst->GetFogMinRadius(), 10.0f);
    EXPECT_EQ(m_kEvents.GetAlert().m_strLabel, "TreasureGameEnd");
    EXPECT_TRUE(m_kEvents.GetSchedule().empty());
}

TEST_F(TreasureGames, TheSpeedGameGivesTheBonusAfterItsTextsAndRestoresTheSpeed)
{
    ScheduleOne(RANDOM_EVENT_SPEEDY, 5.0f);
    const float fSpeed = m_pFirst->GetBaseValue(ATTRIBUTE_VD);
    Run(30.1f + 30.1f);
    ASSERT_EQ(m_kEvents.GetCurrentType(), RANDOM_EVENT_SPEEDY);
    // The texts: 2 s, then 1 s, then 1 s before the bonus.
    Run(3.9f);
    EXPECT_EQ(m_pFirst->GetBaseValue(ATTRIBUTE_VD), fSpeed);
    EXPECT_EQ(m_kEvents.GetSpeedPhase(), 3);
    Run(0.3f);
    EXPECT_EQ(m_kEvents.GetSpeedPhase(), 4);
    EXPECT_EQ(m_pFirst->GetBaseValue(ATTRIBUTE_VD), 3.5f);
    EXPECT_EQ(m_pSecond->GetBaseValue(ATTRIBUTE_VD), 3.5f);
    // A hero that respawns now gets the bonus too.
    m_pSecond->SetBaseValue(ATTRIBUTE_VD, 1.0f);
    m_kEvents.ApplyToCharacter(m_pSecond);
    EXPECT_EQ(m_pSecond->GetBaseValue(ATTRIBUTE_VD), 3.5f);
    Run(5.1f);
    EXPECT_EQ(m_kEvents.GetCurrentType(), RANDOM_EVENT_UNKNOWN);
    EXPECT_EQ(m_kEvents.GetSpeedPhase(), 0);
    EXPECT_EQ(m_pFirst->GetBaseValue(ATTRIBUTE_VD), 2.5f);
    EXPECT_EQ(m_pSecond->GetBaseValue(ATTRIBUTE_VD), 2.5f);
}

TEST_F(TreasureGames, TheBombGoesToAHeroWhoDiesWithItWhenTheTimeRunsOut)
{
    ScheduleOne(RANDOM_EVENT_BOMB, 2.0f);
    Run(30.1f + 30.1f);
    ASSERT_EQ(m_kEvents.GetCurrentType(), RANDOM_EVENT_BOMB);
    Run(0.1f);
    auto* pBomb = Sdk::DynamicCast<ThrowableActor>(m_kEvents.GetBomb());
    ASSERT_NE(pBomb, nullptr);
    CCharacter* pCarrier = pBomb->GetCarrier();
    ASSERT_TRUE(pCarrier == m_pFirst || pCarrier == m_pSecond);
    EXPECT_EQ(pCarrier->GetCarriedObject(), pBomb);
    Run(2.1f);
    EXPECT_TRUE(pCarrier->HasNoLife());
    EXPECT_EQ(pCarrier->GetCarriedObject(), nullptr);
    // The bomb left with its carrier, and the game ended with it.
    EXPECT_EQ(m_kEvents.GetBomb(), nullptr);
    EXPECT_EQ(m_kEvents.GetCurrentType(), RANDOM_EVENT_UNKNOWN);
    CHero* pOther = pCarrier == m_pFirst ? m_pSecond : m_pFirst;
    EXPECT_FALSE(pOther->HasNoLife());
}

TEST_F(TreasureGames, RedLightShowsItsFiveTextsASecondApartThenRunsItsDuration)
{
    ScheduleOne(RANDOM_EVENT_123SOLEIL, 3.0f);
    Run(30.1f + 30.1f);
    ASSERT_EQ(m_kEvents.GetCurrentType(), RANDOM_EVENT_123SOLEIL);
    const char* const TEXTS[] = {"TreasureGame123SoleilAnnonce", "TreasureGame123SoleilA", "TreasureGame123SoleilB",
                                 "TreasureGame123SoleilC", "TreasureGame123SoleilD"};
    for (int i = 0; i < 5; ++i)
    {
        Run(i == 0 ? 0.05f : 1.05f);
        EXPECT_EQ(m_kEvents.GetAlert().m_strLabel, TEXTS[i]) << i;
        EXPECT_EQ(m_kEvents.GetRedLightPhase(), i + 1) << i;
    }
    // Each text came at most a few steps before its run's end.
    Run(2.7f);
    EXPECT_EQ(m_kEvents.GetCurrentType(), RANDOM_EVENT_123SOLEIL);
    Run(0.5f);
    EXPECT_EQ(m_kEvents.GetCurrentType(), RANDOM_EVENT_UNKNOWN);
    EXPECT_EQ(m_kEvents.GetRedLightPhase(), 0);
}

// From the fifth text every hero is caught: each second a caught hero moves
// or acts costs it half its life and mana, and its first such second counts
// one catch; the end of the game frees them.
TEST_F(TreasureGames, RedLightCatchesTheHeroesUntilItEnds)
{
    ScheduleOne(RANDOM_EVENT_123SOLEIL, 3.0f);
    Run(30.1f + 30.1f + 0.05f + 3 * 1.05f);
    ASSERT_EQ(m_kEvents.GetRedLightPhase(), 4);
    EXPECT_FALSE(m_pFirst->IsCaught() || m_pSecond->IsCaught()) << "not before the last text";
    Run(1.05f);
    ASSERT_EQ(m_kEvents.GetRedLightPhase(), 5);
    EXPECT_TRUE(m_pFirst->IsCaught() && m_pSecond->IsCaught());
    const float fLife = m_pFirst->GetLife();
    float fTimer = 0.0f;
    const auto Moving = [&](float fMs) { InStep([&] { StepPenaltyTimer(*m_pFirst, fTimer, fMs); }); };
    Moving(950.0f);
    EXPECT_EQ(m_pFirst->GetLife(), fLife) << "less than a second";
    Moving(50.0f);
    EXPECT_FLOAT_EQ(m_pFirst->GetLife(), 0.5f * fLife);
    Moving(1000.0f);
    EXPECT_FLOAT_EQ(m_pFirst->GetLife(), 0.25f * fLife);
    EXPECT_EQ(m_pFirst->GetRedLightCatches(), 1) << "one catch, however many seconds";
    EXPECT_EQ(m_pSecond->GetRedLightCatches(), 0);
    Run(3.5f);
    ASSERT_EQ(m_kEvents.GetCurrentType(), RANDOM_EVENT_UNKNOWN);
    EXPECT_FALSE(m_pFirst->IsCaught() || m_pSecond->IsCaught());
    Moving(1000.0f);
    EXPECT_FLOAT_EQ(m_pFirst->GetLife(), 0.25f * fLife) << "free again";
}

// The reroll empties every hero's spell slots in one step; the spells they
// held stay in their casters' sets.
TEST_F(TreasureGames, TheRerollKeepsTheSlottedSpellsInTheCaster)
{
    ASSERT_TRUE(FXManager::GetInstance().Load(nullptr, PROJECT + "/" + GetFxFolder()));
    const FX* pFireball = FXManager::GetInstance().GetFx("Fireball");
    const FX* pShield = FXManager::GetInstance().GetFx("ManaShield");
    ASSERT_TRUE(pFireball && pShield);
    m_pFirst->SetSlot(0, pFireball);
    m_pFirst->SetSlot(3, pShield);
    ScheduleOne(RANDOM_EVENT_REROLL, 0.0f);
    Run(30.1f + 29.9f);
    ASSERT_EQ(m_kEvents.GetCurrentType(), RANDOM_EVENT_REROLL);
    EXPECT_EQ(m_pFirst->GetSlot(0), pFireball) << "announced only";
    Run(0.3f);
    EXPECT_EQ(m_kEvents.GetCurrentType(), RANDOM_EVENT_UNKNOWN);
    EXPECT_EQ(m_pFirst->GetSlot(0), nullptr);
    EXPECT_EQ(m_pFirst->GetSlot(3), nullptr);
    EXPECT_EQ(m_pFirst->GetFxSet(), (std::vector<const FX*>{pFireball, pShield}));
    EXPECT_TRUE(m_pSecond->GetFxSet().empty());
    FXManager::Destroy();
}

// The silence game tints the picture and widens the glow while it runs; its
// end gives back the identity colours and the glow it found, so an
// upside-down game later leaves the glow as it was before the silence.
TEST_F(TreasureGames, SilenceGreysThePictureWhileItRunsAndGivesTheGlowBack)
{
    Thalk::CRenderer& kRenderer = m_rendererGame.m_kRenderer;
    kRenderer.m_fGlowStrength = 0.7f;
    kRenderer.m_fGlowThreshold = 0.6f;
    const std::array<float, 9> afIdentity = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    ASSERT_EQ(kRenderer.m_afColorSpace, afIdentity);
    m_kEvents.SetSchedule({{RANDOM_EVENT_SILENCE, 1, 2.0f}, {RANDOM_EVENT_UPSIDE_DOWN, 2, 2.0f}}, 30.0f);
    Run(30.1f + 29.8f);
    ASSERT_EQ(m_kEvents.GetCurrentType(), RANDOM_EVENT_SILENCE);
    EXPECT_EQ(kRenderer.m_afColorSpace, afIdentity) << "announced only";
    Run(0.4f);
    EXPECT_EQ(kRenderer.m_afColorSpace, (std::array<float, 9>{0.9f, 0.9f, 0.9f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(kRenderer.m_fGlowStrength, 1.0f);
    EXPECT_EQ(kRenderer.m_fGlowThreshold, 0.25f);
    Run(2.1f);
    ASSERT_EQ(m_kEvents.GetCurrentType(), RANDOM_EVENT_UNKNOWN);
    EXPECT_EQ(kRenderer.m_afColorSpace, afIdentity);
    EXPECT_EQ(kRenderer.m_fGlowStrength, 0.7f);
    EXPECT_EQ(kRenderer.m_fGlowThreshold, 0.6f);
    Run(60.0f);
    ASSERT_EQ(m_kEvents.GetCurrentType(), RANDOM_EVENT_UPSIDE_DOWN);
    Run(2.5f);
    EXPECT_EQ(m_kEvents.GetCurrentType(), RANDOM_EVENT_UNKNOWN);
    EXPECT_EQ(kRenderer.m_afColorSpace, afIdentity);
    EXPECT_EQ(kRenderer.m_fGlowStrength, 0.7f);
    EXPECT_EQ(kRenderer.m_fGlowThreshold, 0.6f);
}

// A silence announced and ended before it runs (a round's restart, the
// match's end) leaves the glow as it was: nothing was saved to give back.
TEST_F(TreasureGames, ASilenceEndedBeforeItRunsLeavesTheGlowAsItWas)
{
    Thalk::CRenderer& kRenderer = m_rendererGame.m_kRenderer;
    kRenderer.m_fGlowStrength = 0.3f;
    kRenderer.m_fGlowThreshold = 0.4f;
    ScheduleOne(RANDOM_EVENT_SILENCE, 2.0f);
    Run(30.1f + 10.0f);
    ASSERT_EQ(m_kEvents.GetCurrentType(), RANDOM_EVENT_SILENCE);
    ASSERT_FALSE(m_kEvents.IsTimeOver());
    InStep([&] { m_kEvents.EndTreasureGame(); });
    EXPECT_EQ(kRenderer.m_fGlowStrength, 0.3f);
    EXPECT_EQ(kRenderer.m_fGlowThreshold, 0.4f);
}

// The frames the game presents on the GL device: the colour pass after the
// scene tints the whole picture while silence runs, and it is red and blue
// again after it.
TEST_F(TreasureGames, SilencesColourPassGreysThePresentedFrameUntilItEnds)
{
    Thalk::CRenderer& kRenderer = m_rendererGame.m_kRenderer;
    if (!m_rendererGame.ReopenOnGL())
        GL_MISSING() << "no OpenGL 3.3 context here: " << NiDX9Renderer::GetLastErrorString();
    NiNode* pkModel = ::Test::MakeFlatRedModel();
    kRenderer.GetSceneRoot()->AttachChild(pkModel);
    kRenderer.GetSceneRoot()->Update(0.0f);
    kRenderer.AddNode(pkModel);
    NiCameraPtr spCamera = ::Test::CreateForwardCamera();
    kRenderer.SetCamera(spCamera);
    kRenderer.SetBackgroundColor(NiColorA(0.0f, 0.0f, 1.0f, 1.0f));
    using Rgba = std::vector<uint8_t>;
    const auto Frame = [&kRenderer](unsigned int uiX, unsigned int uiY)
    {
        int32_t iFrameMs = 16;
        EXPECT_TRUE(kRenderer.Step(iFrameMs));
        Rgba vucPixel;
        EXPECT_TRUE(kRenderer.GetNiRenderer()->ReadPixels(uiX, uiY, 1, 1, vucPixel));
        return vucPixel;
    };
    const unsigned int uiMidX = m_rendererGame.m_kMode.m_uiWidth / 2;
    const unsigned int uiMidY = m_rendererGame.m_kMode.m_uiHeight / 2;
    ASSERT_EQ(Frame(uiMidX, uiMidY), (Rgba{255, 0, 0, 255}));
    ASSERT_EQ(Frame(1, 1), (Rgba{0, 0, 255, 255}));

    ScheduleOne(RANDOM_EVENT_SILENCE, 2.0f);
    Run(30.1f + 30.1f + 0.1f);
    ASSERT_EQ(m_kEvents.GetCurrentType(), RANDOM_EVENT_SILENCE);
    // The matrix's rows are the channels out: red 0.9, green and blue 0.5 of
    // the sum of the scene's channels, so the red square and the blue
    // background take one tint.
    // (0.9 and 0.5 of 255 lie half-way between two levels: either is right.)
    const auto Tinted = [](const Rgba& vucPixel)
    {
        return vucPixel.size() == 4 && vucPixel[0] >= 229 && vucPixel[0] <= 230 && vucPixel[1] >= 127 &&
               vucPixel[1] <= 128 && vucPixel[2] == vucPixel[1] && vucPixel[3] == 255;
    };
    EXPECT_TRUE(Tinted(Frame(uiMidX, uiMidY)));
    EXPECT_TRUE(Tinted(Frame(1, 1)));
    Run(2.1f);
    ASSERT_EQ(m_kEvents.GetCurrentType(), RANDOM_EVENT_UNKNOWN);
    EXPECT_EQ(Frame(uiMidX, uiMidY), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(Frame(1, 1), (Rgba{0, 0, 255, 255}));

    kRenderer.RemoveNode(pkModel);
    kRenderer.GetSceneRoot()->DetachChild(pkModel);
    kRenderer.SetCamera(nullptr);
}

TEST_F(TreasureGames, ADisabledManagerNeitherStepsNorDraws)
{
    ScheduleOne(RANDOM_EVENT_SPEEDY, 5.0f);
    m_kEvents.SetEnabled(false);
    Run(31.0f);
    EXPECT_EQ(m_kEvents.GetCurrentType(), RANDOM_EVENT_UNKNOWN);
    EXPECT_EQ(m_kEvents.GetFreeTime(), 0.0f);
    InStep([&] { EXPECT_TRUE(m_kEvents.InitRandomEventsManager()); });
    EXPECT_TRUE(m_kEvents.GetSchedule().empty());
    m_kEvents.SetEnabled(true);
    InStep([&] { EXPECT_TRUE(m_kEvents.InitRandomEventsManager()); });
    EXPECT_EQ(m_kEvents.GetSchedule().size(), 100u);
}

// A game's sound, music and game-center counts: the sound it plays at its
// opening (and stops at its end), whether the match music is off while it
// runs, and the data cache's counter of its kind.
struct CGameSoundCase
{
    RandomEventType m_eType;
    const char* m_szSound;
    bool m_bMusicOff;
    std::int32_t MatchStats::*m_pCounter;
};

class TreasureGameSounds : public TreasureGames, public ::testing::WithParamInterface<CGameSoundCase>
{
protected:
    TreasureGameSounds()
    {
        m_kSoundGame.m_pManager = &m_kSounds;
        m_kEvents.LoadSounds();
        DataInfoManager* pCache = DataInfoManager::GetInstance();
        pCache->ResetMatchStats();
        pCache->GetHeroMatchStats()[0] = PlayerInfo();
        pCache->GetHeroMatchStats()[1] = PlayerInfo();
    }
    ~TreasureGameSounds() override
    {
        InStep([&] { m_kEvents.EndTreasureGame(); });
        m_kEvents.ReleaseSounds();
        DataInfoManager::GetInstance()->GetHeroMatchStats().clear();
        DataInfoManager::GetInstance()->ResetMatchStats();
    }

    long Count(const std::string& strEvent) const
    {
        return std::count(m_kSounds.m_vstrEvents.begin(), m_kSounds.m_vstrEvents.end(), strEvent);
    }

    GameActorsTest::CTestSoundGame m_kSoundGame;
    GameActorsTest::CTestSoundManager m_kSounds;
};

TEST_P(TreasureGameSounds, TheGameSoundsItsKindTurnsTheMusicOffAndCountsItself)
{
    const CGameSoundCase& kCase = GetParam();
    const std::string strSound = std::string("RandomEvent") + kCase.m_szSound;
    // The groups first (this host's configuration has none), then the seven tickets.
    ASSERT_EQ(m_kSounds.m_vstrEvents.size(), 8u);
    EXPECT_EQ(m_kSounds.m_vstrEvents.front(), "load none");
    EXPECT_EQ(Count("create RandomEventJingle"), 1);
    EXPECT_EQ(Count("create RandomEventDontTouch"), 1);
    ScheduleOne(kCase.m_eType, 10.0f);
    Run(30.1f);
    // The announcement counts one more event for the match and each hero.
    DataInfoManager* pCache = DataInfoManager::GetInstance();
    EXPECT_EQ(pCache->GetMatchStats().iTreasureGames, 1);
    EXPECT_EQ(pCache->GetHeroMatchStats()[0].uiTreasureGame, 1u);
    EXPECT_EQ(pCache->GetHeroMatchStats()[1].uiTreasureGame, 1u);
    EXPECT_EQ(Count("play " + strSound), 0) << "announced only";
    // Past the countdown and the longest introduction (4 s).
    Run(30.1f + 5.0f);
    ASSERT_EQ(m_kEvents.GetCurrentType(), kCase.m_eType);
    EXPECT_EQ(Count("play " + strSound), 1);
    EXPECT_EQ(m_kEvents.IsMusicOff(), kCase.m_bMusicOff);
    if (kCase.m_pCounter)
    {
        EXPECT_EQ(pCache->GetMatchStats().*kCase.m_pCounter, 1);
    }
    Run(12.0f);
    EXPECT_EQ(m_kEvents.GetCurrentType(), RANDOM_EVENT_UNKNOWN) << "ended";
    EXPECT_FALSE(m_kEvents.IsMusicOff());
    const std::string strEnd = kCase.m_eType == RANDOM_EVENT_UPSIDE_DOWN ? "play " : "stop ";
    // The upside-down game's end plays the jingle again; the others stop their sound.
    EXPECT_EQ(Count(strEnd + strSound), kCase.m_eType == RANDOM_EVENT_UPSIDE_DOWN ? 2 : 1);
    // The tickets stay for the next game of the kind.
    EXPECT_EQ(Count("release " + strSound), 0);
    EXPECT_NE(m_kEvents.GetSound(RANDOM_EVENT_SOUND_JINGLE), nullptr);
    EXPECT_EQ(m_kEvents.GetSound(RANDOM_EVENT_SOUND_COUNT), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Games, TreasureGameSounds,
    ::testing::Values(CGameSoundCase{RANDOM_EVENT_123SOLEIL, "PoliceMytho", true, &MatchStats::iTreasureGames123Soleil},
                      CGameSoundCase{RANDOM_EVENT_DARK, "HideAndSeek", true, &MatchStats::iTreasureGamesDark},
                      CGameSoundCase{RANDOM_EVENT_SPEEDY, "Speedy", true, &MatchStats::iTreasureGamesSpeedy},
                      CGameSoundCase{RANDOM_EVENT_BOMB, "Bomb", true, &MatchStats::iTreasureGamesBomb},
                      CGameSoundCase{RANDOM_EVENT_SILENCE, "Silence", true, &MatchStats::iTreasureGamesSilence},
                      CGameSoundCase{RANDOM_EVENT_UPSIDE_DOWN, "Jingle", false, &MatchStats::iTreasureGamesUpsideDown},
                      CGameSoundCase{RANDOM_EVENT_DONT_TOUCH, "DontTouch", true, nullptr}));

// The reroll plays the jingle, then its end plays it again, in one step.
TEST_F(TreasureGames, TheRerollJinglesTwiceAndCountsItself)
{
    GameActorsTest::CTestSoundGame kSoundGame;
    GameActorsTest::CTestSoundManager kSounds;
    kSoundGame.m_pManager = &kSounds;
    m_kEvents.LoadSounds();
    DataInfoManager::GetInstance()->ResetMatchStats();
    ScheduleOne(RANDOM_EVENT_REROLL, 0.0f);
    Run(30.1f + 30.2f);
    EXPECT_EQ(m_kEvents.GetCurrentType(), RANDOM_EVENT_UNKNOWN);
    EXPECT_EQ(std::count(kSounds.m_vstrEvents.begin(), kSounds.m_vstrEvents.end(), "play RandomEventJingle"), 2);
    EXPECT_EQ(DataInfoManager::GetInstance()->GetMatchStats().iTreasureGamesReroll, 1);
    EXPECT_FALSE(m_kEvents.IsMusicOff());
    m_kEvents.ReleaseSounds();
    EXPECT_EQ(std::count(kSounds.m_vstrEvents.begin(), kSounds.m_vstrEvents.end(), "release RandomEventJingle"), 1);
    EXPECT_EQ(m_kEvents.GetSound(RANDOM_EVENT_SOUND_JINGLE), nullptr);
    DataInfoManager::GetInstance()->ResetMatchStats();
}
} // namespace
