// One match step with 40 characters, 150 FX actors (50 lasting zones, 50
// piercing projectiles, 50 links) and 80 state-FX instances (two a
// character, one with a periodic damage), on an open 64 x 64-cell floor.
#include "Thalk/Game/GameActorsTestSupport.h" // the tests' game, host and renderer
#include "Thalk/Game/PathFind/PathGridFixture.h"

#include "Support/TempDir.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Actors/Match/FX/FX.h"
#include "Thalk/Game/Actors/Match/FX/FXProjectile.h"
#include "Thalk/Game/Actors/Match/FX/FXZone.h"
#include "Thalk/Game/Actors/Match/FX/MatchFxActors.h"
#include "Thalk/Game/Actors/Match/StateFX/StateFX.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// CHARACTERS is split evenly between heroes and monsters by index parity. ACTORS_PER_KIND applies
// to each of the three FX classes launched below, so the benchmark expects 3 * 50 = 150 actors in
// the match's list.
constexpr int CHARACTERS = 40;
constexpr int ACTORS_PER_KIND = 50;
constexpr int FLOOR_CELLS = 64;
const std::string PROJECT = SKARVEL_PROJECT_DIR;

// Two definitions, found later by the names "Slow" and "Burn". Burn's damage runs from 0 to 0, so
// its timer has work to do while the amount stays nil.
std::string StateFxList()
{
    return "<StateFXList>"
           "<StateFX><Name>Slow</Name><Logo>L</Logo><Duration><Min>5</Min><Max>5</Max></Duration>"
           "<StateFamily>Reduction</StateFamily><StateList><State><Bonus><Name>VD</Name><Value>-1</Value></Bonus>"
           "</State></StateList></StateFX>"
           "<StateFX><Name>Burn</Name><Logo>L</Logo><Duration><Min>5</Min><Max>5</Max></Duration>"
           "<StateFamily>Malediction</StateFamily><StateList><State><Dg><DgMin>0</DgMin><DgMax>0</DgMax>"
           "<DamageType>Pure</DamageType><Timer>1</Timer></Dg></State></StateList></StateFX>"
           "</StateFXList>";
}

// Builds the whole match in its constructor and takes it down in its destructor. It sets the
// global actors' host and fills the StateFXManager singleton, so two scenes must not live at once.
// A failed set-up does not throw: callers ask IsReady before anything else.
class CFxStepScene
{
public:
    CFxStepScene()
    {
        Thalk::SetGameActorsHost(&m_host);
        for (const char* szChild : {"Debug", "SoundManager", "Gui", "Renderer"})
            GameActorsTest::AddNode(m_settings, szChild);
        Thalk::CActorGameInit kInit(&m_settings);
        // Actors are created between this call and the matching SetStepping(false) at the end; the
        // destructor brackets their release the same way.
        m_game.SetStepping(true);
        m_pRoot = m_game.CreateActor<Thalk::CActorGame>(&kInit, nullptr);
        m_game.m_kRootId = m_pRoot ? m_pRoot->GetId() : Sdk::CID();
        // Local to the constructor, and kMatchInit only points at it, so it has to outlive the
        // CreateActor call below.
        Sdk::CDataTree kMatchSettings("Match");
        for (const char* szKey : {"ClassicSizePicking", "MediumSizePicking", "BigSizePicking"})
            GameActorsTest::AddNode(kMatchSettings, szKey)->m_Value.SetFromString("0.85");
        const Thalk::CActorMatchInit kMatchInit(&kMatchSettings);
        m_pMatch = m_pRoot ? m_game.CreateActor<Thalk::CActorMatchRT>(&kMatchInit, m_pRoot) : nullptr;
        const std::string strList = m_dir.WriteFile("StateFX.xml", StateFxList()).string();
        // The order of the tests matters: Populate adds state FX by name, so the list is loaded
        // first, and it uses m_pMatch and m_pRoot unchecked. A match exists only if the root does,
        // so testing m_pMatch covers both.
        m_bLoaded = Thalk::StateFXManager::GetInstance().Load(nullptr, strList) && m_pMatch && Populate();
        m_game.SetStepping(false);
    }
    // The match is detached and the root released while the host and the state FX definitions are
    // still there; those two go last. The members, m_vpFx among them, are destroyed only after
    // this body.
    ~CFxStepScene()
    {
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

    bool IsReady() const { return m_bLoaded; }
    bool Step() { return m_game.PhysicStep(50); }
    // Reads m_pMatch unchecked, so it may be called only once IsReady has returned true.
    std::size_t GetFxCount() const { return m_pMatch->GetFxActors().GetFxList().size(); }

private:
    // Readies the match, its grid and its characters, then launches the FX actors, which take
    // their positions from those characters. Returns false at the first step whose failure is
    // tested.
    bool Populate()
    {
        m_pRoot->SetMatch(m_pMatch);
        m_pMatch->GetCharacterLimits().Load(nullptr, PROJECT + "/Data/3d/Skin/CharacterLimit.xml");
        m_pMatch->SetPreparationTimeLeft(-1.0f);
        m_pMatch->SetStarted(true);
        m_pMatch->SetDynamicRoot(m_spScene);
        m_spLevel = PathFindTest::MakeLevel(std::vector<std::string>(FLOOR_CELLS, std::string(FLOOR_CELLS, '.')));
        auto pGrid = std::make_unique<Thalk::CPathFind>();
        // The extra layer is rebuilt only on a grid that was built, and the match then takes
        // ownership of it.
        if (!pGrid->BuildGrid(m_spLevel))
            return false;
        pGrid->RebuildSize15Layer();
        m_pMatch->SetPathFind(std::move(pGrid));
        const Sdk::CPath model(PROJECT + "/Data/3d/Heroes/Thief/Thief.kfm");
        for (int i = 0; i < CHARACTERS; ++i)
        {
            // Eight to a row, 3.5 apart in x and 5 in y: character 8 starts the second row at (1,
            // 6), and the last, 39, stands in column 7 of row 4 at (25.5, 21).
            const NiPoint3 kPosition(1.0f + static_cast<float>(i % 8) * 3.5f, 1.0f + static_cast<float>(i / 8) * 5.0f,
                                     0.0f);
            const Thalk::CCharacterInit kInit(m_pMatch, kPosition, model.GetParent(), model);
            auto* pCharacter = m_game.CreateActor<Thalk::CCharacter>(&kInit, m_pMatch);
            if (!pCharacter)
                return false;
            // Even indices are heroes of team 1, odd ones monsters of team 2. As a row holds
            // eight, the two kinds also alternate by column.
            pCharacter->SetKind(i % 2 == 0 ? Thalk::KIND_HERO : Thalk::KIND_MONSTER);
            pCharacter->SetTeam(1 + i % 2);
            if (i % 2 == 0)
                m_pMatch->AddHero(pCharacter, m_spScene, false);
            else
                m_pMatch->AddMonster(pCharacter, m_spScene, false);
            pCharacter->AddStateFX("Slow", 1.0e6f, false, false, 0, nullptr);
            pCharacter->AddStateFX("Burn", 1.0e6f, false, false, 0, nullptr);
            m_vpCharacters.push_back(pCharacter);
        }
        return LaunchActors();
    }

    // Each definition has its own heap allocation, so the reference returned stays valid when
    // later calls make the vector grow.
    Thalk::FX& MakeFx(const std::string& strName)
    {
        m_vpFx.push_back(std::make_unique<Thalk::FX>(strName));
        Thalk::FX& kFx = *m_vpFx.back();
        kFx.m_iAffectedTarget = 3;
        kFx.m_fDuration = 1.0e6f;
        kFx.m_fManaDgMin = 1.0f;
        kFx.m_fDgTimer = 1.0f;
        kFx.m_iEffectArea = 2;
        return kFx;
    }

    // Registers class T under the definition's name before launching, then launches
    // ACTORS_PER_KIND actors and stops at the first refusal. fnApply receives each actor with its
    // index to set what its class needs.
    template <class T> bool LaunchAll(const Thalk::FX& kFx, const std::function<void(Thalk::FXActor&, int)>& fnApply)
    {
        Thalk::CMatchFxActors& kActors = m_pMatch->GetFxActors();
        kActors.GetRegistry().template Register<T>(kFx.GetName());
        Thalk::CFxLaunchInfo kEntity;
        kEntity.m_strFile = PROJECT + "/Data/Cursors/Shadow.nif";
        kEntity.m_bMain = true;
        for (int i = 0; i < ACTORS_PER_KIND; ++i)
        {
            // With 50 actors and 40 characters the index wraps: actors 40 to 49 share the
            // positions of characters 0 to 9. The modulo needs at least one character.
            const NiPoint3 kPosition =
                m_vpCharacters[static_cast<std::size_t>(i) % m_vpCharacters.size()]->GetPosition();
            // The callback captures the loop index and fnApply by reference, so it is valid only
            // during this iteration.
            if (!kActors.LaunchFx(kEntity, nullptr, &kFx, kPosition, nullptr, 0.0f,
                                  [&](Thalk::FXActor& kActor) { fnApply(kActor, i); }))
                return false;
        }
        return true;
    }

    bool LaunchActors()
    {
        // The same wrap as in LaunchAll, so the point or character set on an actor matches its
        // launch position.
        const auto At = [this](int i) { return m_vpCharacters[static_cast<std::size_t>(i) % m_vpCharacters.size()]; };
        return LaunchAll<Thalk::FXContinueZone>(MakeFx("Zone"),
                                                [&](Thalk::FXActor& kActor, int i)
                                                {
                                                    kActor.GetDestination().SetPoint(At(i)->GetPosition());
                                                    kActor.SetTargetKind(Thalk::FX_TARGET_AREA);
                                                }) &&
               LaunchAll<Thalk::FXForwardProjectil>(
                   MakeFx("Arrow"),
                   [&](Thalk::FXActor& kActor, int i)
                   {
                       kActor.GetOrigin().SetPoint(At(i)->GetPosition());
                       kActor.SetTargetInfo({NiPoint2(1.0f, 0.0f), 0.5f, 2, 1, 0.0f, 0.0f, 0.0f});
                   }) &&
               LaunchAll<Thalk::FXLink>(MakeFx("Link"),
                                        [&](Thalk::FXActor& kActor, int i)
                                        {
                                            // The link is given the character itself, where the
                                            // zone and the arrow get only a copy of its position
                                            // at launch.
                                            kActor.GetTarget().SetCharacter(At(i));
                                            kActor.SetTargetKind(Thalk::FX_TARGET_OBJECT);
                                        });
    }

    // Members are destroyed in reverse order, so the folder, the host and the settings, declared
    // before m_game, all outlast it.
    const ::Test::CTempDir m_dir;
    GameActorsTest::CTestHost m_host;
    GameActorsTest::CTestRendererGame m_rendererGame;
    Sdk::CDataTree m_settings{"Game"};
    ::Test::CActorTestGame m_game;
    // Plain pointers to actors made by m_game; the destructor releases the root through the game
    // and never deletes them.
    Thalk::CActorGame* m_pRoot = nullptr;
    Thalk::CActorMatch* m_pMatch = nullptr;
    NiNodePtr m_spScene = new NiNode();
    NiNodePtr m_spLevel;
    std::vector<Thalk::CCharacter*> m_vpCharacters;
    // Launched actors are handed the address of their definition, so these must stay until the
    // root has been released.
    std::vector<std::unique_ptr<Thalk::FX>> m_vpFx;
    bool m_bLoaded = false;
};

void BM_MatchStepWithFxActors(benchmark::State& kState)
{
    CFxStepScene kScene;
    // IsReady is tested first because the count needs a match. The count catches launches that
    // reported success without leaving an actor in the list.
    if (!kScene.IsReady() || kScene.GetFxCount() != 3 * ACTORS_PER_KIND)
    {
        kState.SkipWithError("the scene did not load");
        return;
    }
    // One scene serves the whole loop: each step goes on from the state the last one left, and the
    // set-up is not timed.
    for (auto _ : kState)
        benchmark::DoNotOptimize(kScene.Step());
    // Taken after the last step, so a value under 150 means that actors ended during the run.
    kState.counters["fx"] = static_cast<double>(kScene.GetFxCount());
}
BENCHMARK(BM_MatchStepWithFxActors)->Unit(benchmark::kMicrosecond);
} // namespace
