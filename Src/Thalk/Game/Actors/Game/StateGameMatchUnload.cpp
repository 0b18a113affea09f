/*
 * Takes a match apart phase by phase and returns the root to the menus. It uses the same
 * sub-machine scheme as the load: each phase does its work and queues the next one. The order
 * matters, because animations, camera, mechanisms, scene and level go while the match actor still
 * exists, and the actor itself goes after the child actors have left their states. The phases test
 * for the objects they release, so a match that was only partly loaded takes the same path. Scene
 * drawing is off from the first phase until the last one is left.
 */
#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Log.h"
#include "Thalk/Game/Actors/Camera/ActorCamera.h"
#include "Thalk/Game/Actors/Character/Cases/Case.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"
#include "Thalk/Game/Actors/Game/StateGameMatchLoad.h"
#include "Thalk/Game/Actors/Gui/ActorGui.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Actors/Match/RandomEventsManager.h"
#include "Thalk/Game/Actors/Renderer/ActorRenderer.h"
#include "Thalk/Game/Actors/SoundManager/ActorSoundManager.h"
#include "Thalk/Game/Mecanisms/MecanismManager.h"
#include "Thalk/Gfx/AnimManager.h"
#include "Thalk/Gfx/Renderer.h"
#include "Thalk/Gfx/RendererGame.h"

namespace Thalk
{
namespace
{
// The time-scale channel the match's own pauses use.
constexpr std::size_t MATCH_TIME_CHANNEL = 2;

// A missing host counts as no transition, so neither of the two GUI waits can hang on it.
bool IsGuiTransitionRunning()
{
    const CGameActorsHost* pHost = GetGameActorsHost();
    return pHost && pHost->IsGuiTransitionRunning();
}
} // namespace

void CStateGameMatchUnload::Enter(Sdk::CState* pPrevious)
{
    CStateGame::Enter(pPrevious);
    // The report is written before the first sub-state is pushed, so the match is still whole at
    // that point.
    if (CGameActorsHost* pHost = GetGameActorsHost())
        pHost->WriteProfileReport("Match");
    Sdk::CStateMachine::PushState(new CStateGameMatchUnloadBegin(), 0);
}

void CStateGameMatchUnload::OnSubStateEvent(int iKind, const Sdk::CState& kSubState, unsigned uiDt)
{
    using C = CStateGameMatchUnload;
    // BeginGUI has two rows: the step waits for the transition, and the update can cut that wait
    // short. The other phases before End have a single row each.
    static const CPhase<C> s_akPhases[] = {
        {CStateGameMatchUnloadBegin::GetStaticClassDesc(), EVENT_STATE_CHANGED, &C::OnBegin},
        {CStateGameMatchUnloadBeginGUI::GetStaticClassDesc(), EVENT_STEP, &C::OnBeginGuiStep},
        {CStateGameMatchUnloadBeginGUI::GetStaticClassDesc(), EVENT_UPDATE, &C::OnBeginGuiUpdate},
        {CStateGameMatchUnloadAnims::GetStaticClassDesc(), EVENT_STATE_CHANGED, &C::OnAnims},
        {CStateGameMatchUnloadCamera::GetStaticClassDesc(), EVENT_STATE_CHANGED, &C::OnCamera},
        {CStateGameMatchUnloadScene::GetStaticClassDesc(), EVENT_STATE_CHANGED, &C::OnScene},
        {CStateGameMatchUnloadPopActorsStates::GetStaticClassDesc(), EVENT_STATE_CHANGED, &C::OnPopActorsStates},
        {CStateGameMatchUnloadMatch::GetStaticClassDesc(), EVENT_STATE_CHANGED, &C::OnMatch},
        {CStateGameMatchUnloadEndGUI::GetStaticClassDesc(), EVENT_STEP, &C::OnEndGui},
        {CStateGameMatchUnloadEnd::GetStaticClassDesc(), EVENT_STATE_CHANGED, &C::OnEnd},
        {CStateGameMatchUnloadEnd::GetStaticClassDesc(), EVENT_STATE_CHANGING, &C::OnEndLeft},
    };
    RunPhase(*this, s_akPhases, iKind, kSubState, uiDt);
}

void CStateGameMatchUnload::OnBegin(unsigned)
{
    // After a failed load drawing is already off. Both ways into the unload rely on OnEndLeft to
    // turn it on again.
    if (CGameActorsHost* pHost = GetGameActorsHost())
        pHost->SetSceneDrawing(false);
    ChangeSubState<CStateGameMatchUnloadBeginGUI>();
}

void CStateGameMatchUnload::OnBeginGuiStep(unsigned)
{
    if (!IsGuiTransitionRunning())
        ChangeSubState<CStateGameMatchUnloadAnims>();
}

// A desynchronised match does not wait for the screen's transition.
void CStateGameMatchUnload::OnBeginGuiUpdate(unsigned)
{
    const CGameActorsHost* pHost = GetGameActorsHost();
    // Updates can come again before a queued change has run, and the step may have queued one too.
    // Requiring an empty queue keeps this path from adding a second change to Anims.
    if (pHost && pHost->IsDesynchronized() && GetNbCommands() == 0)
        ChangeSubState<CStateGameMatchUnloadAnims>();
}

void CStateGameMatchUnload::OnAnims(unsigned)
{
    CRendererGame* pRendererGame = GetRendererGame();
    CRenderer* pRenderer = pRendererGame ? pRendererGame->GetRenderer() : nullptr;
    if (pRenderer && pRenderer->GetAnimManager())
        pRenderer->GetAnimManager()->Reset();
    ChangeSubState<CStateGameMatchUnloadCamera>();
}

void CStateGameMatchUnload::OnCamera(unsigned)
{
    CActorGame* pRoot = GetActorGame();
    if (CActorCamera* pCamera = pRoot ? pRoot->FindCameraActor() : nullptr)
        pCamera->DropForUnload();
    ChangeSubState<CStateGameMatchUnloadScene>();
}

void CStateGameMatchUnload::OnScene(unsigned)
{
    CActorMatch* pMatch = GetActorMatch();
    // The running treasure game ends while its heroes are still there.
    RandomEventsManager::GetInstance().EndTreasureGame();
    // A load that failed before it had a level skips this block, but the shared lists and managers
    // below are still reset.
    if (pMatch && pMatch->GetLevelObject())
    {
        // The mechanisms refer to the characters and the scene: they go first.
        CMecanismManager* pMecanisms = CMecanismManager::GetExisting();
        // The manager is a single shared instance, so it is destroyed only if it belongs to the
        // match being unloaded.
        if (pMecanisms && pMecanisms->GetMatch() == pMatch)
            CMecanismManager::DestroyInstance();
        pMatch->ReleaseSceneObjects();
        pMatch->ReleaseLevel();
    }
    CaseList::Destroy();
    RandomEventsManager::GetInstance().Reset();
    // Enabled again after the reset, so that a match that turned random events off does not pass
    // that on to the next one.
    RandomEventsManager::GetInstance().SetEnabled(true);
    RandomEventsManager::GetInstance().DestroyAlertWindows();
    ChangeSubState<CStateGameMatchUnloadPopActorsStates>();
}

void CStateGameMatchUnload::OnPopActorsStates(unsigned)
{
    if (CActorGame* pRoot = GetActorGame())
    {
        PopActorState(pRoot->GetGui());
        PopActorState(pRoot->GetSoundManager());
        PopActorState(pRoot->GetRenderer());
        const CActorMatch* pMatch = pRoot->GetMatch();
        // The match's own state is not popped here but must already be gone. A load that fails in
        // OnField does so before it pushes CStateMatchGameplayRT.
        SDK_ASSERT_TEXT(!pMatch || pMatch->GetState() == nullptr, "GetActor()->GetMatch()->GetState() == NULL",
                        "Match should not have a state here !");
    }
    ChangeSubState<CStateGameMatchUnloadMatch>();
}

void CStateGameMatchUnload::OnMatch(unsigned)
{
    CActorGame* pRoot = GetActorGame();
    CActorMatch* pMatch = pRoot ? pRoot->GetMatch() : nullptr;
    if (pMatch)
    {
        // Queued commands go first, then the states, then the actor. After ReleaseChild the local
        // pointer must not be used, and the root's pointer is cleared at once so that later phases
        // find no match.
        pMatch->ClearCommands();
        pMatch->PopAllStates();
        // A failed load can leave characters under the match: they go with it.
        pRoot->ReleaseChild(pMatch, true);
        pRoot->SetMatch(nullptr);
    }
    // A match left while paused would otherwise carry its time scale into the menus. This runs
    // even when there was no match.
    if (CGameActorsHost* pHost = GetGameActorsHost())
        pHost->SetTimeScale(1.0f, MATCH_TIME_CHANNEL);
    ChangeSubState<CStateGameMatchUnloadEndGUI>();
}

void CStateGameMatchUnload::OnEndGui(unsigned)
{
    if (!IsGuiTransitionRunning())
        ChangeSubState<CStateGameMatchUnloadEnd>();
}

// A level given at start that could not be played ends the run here, once
// everything it built is gone.
void CStateGameMatchUnload::OnEnd(unsigned)
{
    CGameActorsHost* pHost = GetGameActorsHost();
    if (pHost && pHost->EndsRunAfterUnload())
    {
        // No state change is queued on this path, so the machine stays in End while the run
        // closes.
        pHost->EndRunOnFailure();
        return;
    }
    Thalk::ChangeState<CStateGameMenus>(GetStateMachine());
}

void CStateGameMatchUnload::OnEndLeft(unsigned)
{
    // Reached when the change to the menus makes the root leave this state and the sub-machine
    // pops End.
    if (CGameActorsHost* pHost = GetGameActorsHost())
        pHost->SetSceneDrawing(true);
}
} // namespace Thalk
