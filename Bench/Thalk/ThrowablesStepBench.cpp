// One fixed match step on Demo_Tokyo with 10 heroes, 20 throwables (the
// treasure, the level's two crates and 17 more barrels) that the heroes take
// and throw again as soon as they land, and 10 armed mines that test their
// trigger range every step, timed as a share of the 50 ms step; and the same
// step with 60 monsters more in the heroes' room (each thinking every fourth
// step), all of it together.
#include "DemoMatch.h" // Demo_Tokyo in the tests' game, host and renderer

#include "Thalk/Game/Actors/Character/Cases/CaseActor.h"
#include "Thalk/Game/Actors/Character/Monster.h"
#include "Thalk/Game/Actors/Character/TrapActor.h"
#include "Thalk/Game/Actors/Match/FX/FXManager.h"
#include "Thalk/Game/Actors/Match/MatchLoad.h"
#include "Thalk/Game/Actors/Match/StateFX/StateFX.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

namespace
{
constexpr std::uint32_t HEROES = 10;
constexpr std::size_t THROWABLES = 20;
constexpr int TRAPS = 10;
constexpr unsigned STEP_MS = 50;
const char* const CLASSES[] = {"Wizard", "Thief", "Executioner"};

// Points of the red room's floor (x 1 to 11, y 2.5 to 17).
NiPoint3 RedRoomPoint(int iIndex)
{
    return NiPoint3(1.5f + static_cast<float>((iIndex * 7) % 19) * 0.5f,
                    2.5f + static_cast<float>((iIndex * 5) % 29) * 0.5f, 0.0f);
}

class CThrowScene
{
public:
    explicit CThrowScene(int iMonsters) : m_previous(std::filesystem::current_path()), m_iMonsters(iMonsters)
    {
        std::filesystem::current_path(SKARVEL_PROJECT_DIR);
        Thalk::SetGameActorsHost(&m_host);
        // The crate list and the mines name FX definitions.
        Thalk::StateFXManager::GetInstance().Load(nullptr, "Data/StateFX/StateFX.xml");
        Thalk::FXManager::GetInstance().Load(nullptr, "Data/FX/");
        for (std::uint32_t i = 0; i < HEROES; ++i)
            m_host.AddLaunchPlayer(i, CLASSES[i % 3], 1);
        m_pMatch = Bench::LoadDemoMatch(m_game, m_settings, m_pRoot);
        if (m_pMatch)
            Populate();
        m_game.SetStepping(false);
    }
    ~CThrowScene()
    {
        m_game.SetStepping(true);
        if (m_pRoot)
            m_game.ReleaseActor(m_pRoot, false);
        m_game.SetStepping(false);
        Thalk::FXManager::Destroy();
        Thalk::StateFXManager::Destroy();
        Thalk::SetGameActorsHost(nullptr);
        std::filesystem::current_path(m_previous);
    }

    bool IsReady() const
    {
        return m_pMatch && m_vpHeroes.size() == HEROES && m_vpObjects.size() == THROWABLES &&
               m_pMatch->GetTraps().size() == static_cast<std::size_t>(TRAPS) && m_iCreatedMonsters == m_iMonsters;
    }

    // Every object that lies is taken by a hero and thrown at once to another point of the room.
    void Step()
    {
        m_game.SetStepping(true);
        for (std::size_t i = 0; i < m_vpObjects.size(); ++i)
        {
            Thalk::ThrowableActor* pObject = m_vpObjects[i];
            Thalk::CCharacter* pHero = m_vpHeroes[i % m_vpHeroes.size()];
            if (pObject->IsFlying() || pHero->GetCarriedObject() || !pObject->TakeBy(pHero))
                continue;
            const NiPoint3 kFrom = pObject->GetPosition();
            const NiPoint3 kTo = RedRoomPoint(m_iThrows++);
            pObject->Drop(kFrom.x, kFrom.y, 0.0f, true, false);
            pObject->Throw(kTo.x, kTo.y, kFrom.x, kFrom.y);
        }
        m_game.SetStepping(false);
        m_game.PhysicStep(STEP_MS);
        m_host.m_vstrTurnLog.clear();
    }

    Thalk::CActorMatch* GetMatch() const { return m_pMatch; }
    int GetThrows() const { return m_iThrows; }

private:
    void Populate()
    {
        for (Thalk::CCharacter* pHero : m_pMatch->GetHeroes())
            m_vpHeroes.push_back(pHero);
        for (Thalk::CCharacter* pObject : m_pMatch->GetThrowables())
            m_vpObjects.push_back(Sdk::DynamicCast<Thalk::ThrowableActor>(pObject));
        for (int i = 0; m_vpObjects.size() < THROWABLES && i < static_cast<int>(THROWABLES); ++i)
        {
            if (Thalk::CaseActor* pBarrel = m_pMatch->CreateCase("Barrel", RedRoomPoint(i), "0", "-1", 0, 0))
                m_vpObjects.push_back(pBarrel);
        }
        // The heroes' mines in the blue room, where none of them goes.
        const Thalk::FX* pMine = Thalk::FXManager::GetInstance().GetFx("Mine");
        for (int i = 0; pMine && i < TRAPS; ++i)
        {
            const NiPoint3 kAt(22.0f + static_cast<float>(i % 5) * 1.5f, 3.0f + static_cast<float>(i / 5) * 1.5f, 0.0f);
            m_pMatch->CreateTrap(kAt, m_vpHeroes[static_cast<std::size_t>(i / 2)], *pMine);
        }
        // Among the heroes, so that every search meets heroes in its aggro radius.
        for (int i = 0; i < m_iMonsters; ++i)
        {
            if (m_pMatch->CreateMonsterByName("Gunter_Melee", RedRoomPoint(i * 3 + 1), 0, 0))
                ++m_iCreatedMonsters;
        }
    }

    std::filesystem::path m_previous;
    GameActorsTest::CTestHost m_host;
    GameActorsTest::CTestRendererGame m_rendererGame;
    Sdk::CDataTree m_settings{"Game"};
    ::Test::CActorTestGame m_game;
    Thalk::CActorGame* m_pRoot = nullptr;
    Thalk::CActorMatch* m_pMatch = nullptr;
    std::vector<Thalk::CCharacter*> m_vpHeroes;
    std::vector<Thalk::ThrowableActor*> m_vpObjects;
    int m_iThrows = 0;
    int m_iMonsters = 0;
    int m_iCreatedMonsters = 0;
};

struct CSceneCounts
{
    int m_iFlying = 0;
    int m_iArmed = 0;
    int m_iLivingMonsters = 0;
    int m_iAggro = 0;
    int m_iLivingHeroes = 0;
};

CSceneCounts Count(Thalk::CActorMatch& kMatch)
{
    CSceneCounts kCounts;
    for (const Thalk::CCharacter* pObject : kMatch.GetThrowables())
    {
        const auto* pThrowable = Sdk::DynamicCast<Thalk::ThrowableActor>(pObject);
        kCounts.m_iFlying += pThrowable && pThrowable->IsFlying() ? 1 : 0;
    }
    for (const Thalk::CCharacter* pTrap : kMatch.GetTraps())
    {
        const auto* pTrapActor = Sdk::DynamicCast<Thalk::CTrapActor>(pTrap);
        kCounts.m_iArmed += pTrapActor && pTrapActor->GetHideTimer() < 0.0f && !pTrapActor->IsTriggered() ? 1 : 0;
    }
    for (const Thalk::CCharacter* pCharacter : kMatch.GetMonsters())
    {
        const auto* pMonster = Sdk::DynamicCast<Thalk::CMonster>(pCharacter);
        if (!pMonster || pMonster->HasNoLife())
            continue;
        ++kCounts.m_iLivingMonsters;
        kCounts.m_iAggro += pMonster->GetWishedMode() == Thalk::MONSTER_MODE_AGGRO ? 1 : 0;
    }
    for (const Thalk::CCharacter* pHero : kMatch.GetHeroes())
        kCounts.m_iLivingHeroes += pHero->HasNoLife() ? 0 : 1;
    return kCounts;
}

// range(0): the monsters among the heroes (0, or 60 for everything together).
void BM_MatchStepWith20ThrowablesAnd10Traps(benchmark::State& kState)
{
    CThrowScene kScene(static_cast<int>(kState.range(0)));
    if (!kScene.IsReady())
    {
        kState.SkipWithError("the match with its throwables, traps and monsters was not set up");
        return;
    }
    // Past the mines' hide timer, so every timed step tests their range (they live 60 s, 1200 steps).
    for (int i = 0; i < 30; ++i)
        kScene.Step();
    for (auto _ : kState)
        kScene.Step();
    const CSceneCounts kCounts = Count(*kScene.GetMatch());
    kState.counters["flying_at_end"] = kCounts.m_iFlying;
    kState.counters["armed_traps_at_end"] = kCounts.m_iArmed;
    kState.counters["throws"] = kScene.GetThrows();
    kState.counters["monsters_alive_at_end"] = kCounts.m_iLivingMonsters;
    kState.counters["monsters_in_aggro_at_end"] = kCounts.m_iAggro;
    kState.counters["heroes_alive_at_end"] = kCounts.m_iLivingHeroes;
}
BENCHMARK(BM_MatchStepWith20ThrowablesAnd10Traps)
    ->ArgName("monsters")
    ->Arg(0)
    ->Arg(60)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1000);
} // namespace
