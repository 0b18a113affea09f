// Adding a state FX to a hero that carries twenty, with the rebuild of its
// alterations and state bits that follows at the next step: once as the
// refresh of one it carries, once as a new instance (removed again).
#include "Thalk/Game/GameActorsTestSupport.h" // the tests' game, host and renderer

#include "Support/TempDir.h"
#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Actors/Match/StateFX/StateFX.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace
{
// The list defines one more than this: the hero carries Fx100 to Fx119, and Fx120 stays free for
// the benchmark that adds a new one.
constexpr int CARRIED = 20;
// The sizes of these two tables are written out as % 8 and % 6 in StateFxList, so a changed table
// needs its divisor changed too.
const char* const ATTRIBUTES[] = {"VD", "Ar", "Re", "DgMin", "DgMax", "RegenV", "Cr", "PVMax"};
const char* const FAMILIES[] = {"Alteration", "Augmentation", "Reduction", "Malediction", "Benediction", "Divers"};

// Twenty-one state FX of mixed families, two alterations each (one stacking).
std::string StateFxList()
{
    std::string strText = "<StateFXList>";
    for (int i = 0; i <= CARRIED; ++i)
    {
        // Fx107 (i = 7) gets PVMax, a stacking Re and the family Augmentation. The offset of 3
        // keeps the two attributes of one state FX different.
        const std::string strA = ATTRIBUTES[i % 8];
        const std::string strB = ATTRIBUTES[(i + 3) % 8];
        strText += "<StateFX><Name>Fx" + std::to_string(100 + i) +
                   "</Name><Logo>L</Logo><Duration><Min>5</Min><Max>5</Max></Duration><StateFamily>" + FAMILIES[i % 6] +
                   "</StateFamily><StateList><State><Bonus><Name>" + strA +
                   "</Name><Value>1</Value></Bonus></State><State><Stackable>1</Stackable><Bonus><Name>" + strB +
                   "</Name><Value>0.5</Value></Bonus></State></StateList></StateFX>";
    }
    return strText + "</StateFXList>";
}

// A game with one match and one hero, built on process-wide state: the actors' host and the state
// FX manager. Only one scene should exist at a time, since its destructor clears both.
class CStateFxScene
{
public:
    CStateFxScene()
    {
        Thalk::SetGameActorsHost(&m_host);
        for (const char* szChild : {"Debug", "SoundManager", "Gui", "Renderer"})
            GameActorsTest::AddNode(m_settings, szChild);
        Thalk::CActorGameInit kInit(&m_settings);
        // Actors are created, changed and released with stepping on; each block that turns it on
        // turns it off again at its end.
        m_game.SetStepping(true);
        // A failed creation leaves a null pointer that the later steps check, so the constructor
        // runs to its end and IsReady reports the failure.
        m_pRoot = m_game.CreateActor<Thalk::CActorGame>(&kInit, nullptr);
        m_game.m_kRootId = m_pRoot ? m_pRoot->GetId() : Sdk::CID();
        Sdk::CDataTree kMatchSettings("Match");
        for (const char* szKey : {"ClassicSizePicking", "MediumSizePicking", "BigSizePicking"})
            GameActorsTest::AddNode(kMatchSettings, szKey)->m_Value.SetFromString("0.85");
        const Thalk::CActorMatchInit kMatchInit(&kMatchSettings);
        m_pMatch = m_pRoot ? m_game.CreateActor<Thalk::CActorMatchRT>(&kMatchInit, m_pRoot) : nullptr;
        if (m_pMatch)
        {
            m_pRoot->SetMatch(m_pMatch);
            m_pMatch->GetCharacterLimits().Load(nullptr,
                                                std::string(SKARVEL_PROJECT_DIR) + "/Data/3d/Skin/CharacterLimit.xml");
            const std::string strModel = std::string(SKARVEL_PROJECT_DIR) + "/Data/3d/Heroes/Thief/Thief.kfm";
            const Sdk::CPath model(strModel);
            const Thalk::CCharacterInit kHeroInit(m_pMatch, NiPoint3(), model.GetParent(), model);
            m_pHero = m_game.CreateActor<Thalk::CHero>(&kHeroInit, m_pMatch);
        }
        const std::string strList = m_dir.WriteFile("StateFX.xml", StateFxList()).string();
        // The definitions must be loaded before the loop below, which adds them to the hero by
        // name.
        m_bLoaded = Thalk::StateFXManager::GetInstance().Load(nullptr, strList);
        for (int i = 0; m_pHero && i < CARRIED; ++i)
            m_pHero->AddStateFX("Fx" + std::to_string(100 + i), 5.0f, false, false, 0, nullptr);
        m_game.SetStepping(false);
    }
    ~CStateFxScene()
    {
        // The order matters: the match is detached and the root released while the definitions and
        // the host are still there. The host pointer is cleared last, but before m_host itself is
        // destroyed with the members.
        m_game.SetStepping(true);
        if (m_pRoot)
        {
            m_pRoot->SetMatch(nullptr);
            m_game.ReleaseActor(m_pRoot, false);
        }
        m_game.SetStepping(false);
        Thalk::StateFXManager::Destroy();
        Thalk::SetGameActorsHost(nullptr);
    }

    // The exact count also catches a state FX that was not added, which would make the benchmark
    // time a lighter hero.
    bool IsReady() const { return m_bLoaded && m_pHero && m_pHero->GetStateFxMap().size() == CARRIED; }
    // Valid only once IsReady has returned true, as the pointer is not checked here.
    Thalk::CHero& Hero() { return *m_pHero; }
    void SetStepping(bool b) { m_game.SetStepping(b); }

private:
    const ::Test::CTempDir m_dir;
    GameActorsTest::CTestHost m_host;
    GameActorsTest::CTestRendererGame m_rendererGame;
    Sdk::CDataTree m_settings{"Game"};
    ::Test::CActorTestGame m_game;
    Thalk::CActorGame* m_pRoot = nullptr;
    Thalk::CActorMatch* m_pMatch = nullptr;
    Thalk::CHero* m_pHero = nullptr;
    bool m_bLoaded = false;
};

// Times fnIteration on the hero of a scene where it carries twenty state FX.
template <class F> void TimeOnTwenty(benchmark::State& kState, F&& fnIteration)
{
    // Setup stays outside the timed loop. One scene serves all iterations, so fnIteration has to
    // leave the hero with the same twenty state FX it found.
    CStateFxScene kScene;
    if (!kScene.IsReady())
    {
        kState.SkipWithError("the scene did not load");
        return;
    }
    kScene.SetStepping(true);
    for (auto _ : kState)
        fnIteration(kScene.Hero());
    kScene.SetStepping(false);
}

void BM_RefreshACarriedStateFxAmongTwenty(benchmark::State& kState)
{
    TimeOnTwenty(kState,
                 [](Thalk::CHero& kHero)
                 {
                     // Fx107 is among the twenty from the setup, so the count does not grow. The
                     // rebuild is called directly because no match step runs in this loop.
                     kHero.AddStateFX("Fx107", 6.0f, false, false, 0, nullptr);
                     kHero.RefreshStateFXAlterations();
                     benchmark::DoNotOptimize(kHero.GetAr());
                 });
}
BENCHMARK(BM_RefreshACarriedStateFxAmongTwenty)->Unit(benchmark::kMicrosecond);

void BM_AddANewStateFxToTwenty(benchmark::State& kState)
{
    TimeOnTwenty(kState,
                 [](Thalk::CHero& kHero)
                 {
                     kHero.AddStateFX("Fx120", 5.0f, false, false, 0, nullptr);
                     kHero.RefreshStateFXAlterations();
                     benchmark::DoNotOptimize(kHero.GetStateBits());
                     // Without the removal, every iteration after the first would find Fx120
                     // already carried. The figure therefore covers an addition, a removal and two
                     // rebuilds.
                     kHero.RemoveStateFXNamed("Fx120");
                     kHero.RefreshStateFXAlterations();
                 });
}
BENCHMARK(BM_AddANewStateFxToTwenty)->Unit(benchmark::kMicrosecond);
} // namespace
