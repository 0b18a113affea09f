#pragma once

#include "Thalk/Game/GameActorsTestSupport.h" // the tests' game, host and renderer

#include "Thalk/Game/Actors/Match/MatchLoad.h"

namespace Bench
{
// The game's root actor made in the tests' game from the settings, and
// Demo_Tokyo loaded under it with the host's launch players, in a step that
// is still open on return (the caller adds what it needs, then closes it).
// Null when the root or the match was not made.
inline Thalk::CActorMatch* LoadDemoMatch(::Test::CActorTestGame& kGame, Sdk::CDataTree& kSettings,
                                         Thalk::CActorGame*& pRoot)
{
    Thalk::CActorGameInit kInit(&kSettings);
    for (const char* szChild : {"Debug", "SoundManager", "Gui", "Renderer"})
        GameActorsTest::AddNode(kSettings, szChild);
    kGame.SetStepping(true);
    pRoot = kGame.CreateActor<Thalk::CActorGame>(&kInit, nullptr);
    kGame.m_kRootId = pRoot ? pRoot->GetId() : Sdk::CID();
    Sdk::CDataTree kMatch("Match");
    for (const char* szKey : {"ClassicSizePicking", "MediumSizePicking", "BigSizePicking"})
        GameActorsTest::AddNode(kMatch, szKey)->m_Value.SetFromString("0.85");
    return pRoot ? Thalk::CMatchLoad::Load(*pRoot, "Demo_Tokyo", &kMatch) : nullptr;
}

// The root actor and all under it released in a step, and the host unset.
inline void ReleaseDemoMatch(::Test::CActorTestGame& kGame, Thalk::CActorGame* pRoot)
{
    kGame.SetStepping(true);
    if (pRoot)
        kGame.ReleaseActor(pRoot, false);
    kGame.SetStepping(false);
    Thalk::SetGameActorsHost(nullptr);
}
} // namespace Bench
