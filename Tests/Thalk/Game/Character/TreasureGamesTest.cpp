#include "OpenFloorFixture.h"
#include "Thalk/Game/Actors/Character/CharacterAttributes.h"
#include "Thalk/Game/Actors/Character/CharacterStates.h"
#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Game/Actors/Character/ThrowableActor.h"
#include "Thalk/Game/Actors/Match/FX/FXManager.h"
#include "Thalk/Game/Actors/Match/RandomEventsManager.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
using CharacterTest::PROJECT;
using namespace Thalk;

constexpr std::int32_t STEP_MS = 50;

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
} // namespace
