/*
 * Runs the load of a match as a chain of sub-states, and holds the sub-machine base that the
 * unload shares. Each machine event reaches OnEvent, which passes it to OnSubStateEvent, where a
 * table picks the work for the current sub-state and event kind. That work queues the next
 * sub-state, from Begin through the match actor, the field, the camera and the wait of the loading
 * screen to End, which changes the root to the match play. A failure while the match actor is made
 * or the field is loaded leaves the chain through Fail, which queues the unload instead.
 */
#include "Thalk/Game/Actors/Game/StateGameMatchLoad.h"

#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataTree.h"
#include "Thalk/Game/Actors/Camera/ActorCamera.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"
#include "Thalk/Game/Actors/Gui/ActorGui.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Actors/Match/MatchLoad.h"
#include "Thalk/Game/Actors/Renderer/ActorRenderer.h"
#include "Thalk/Game/Actors/SoundManager/ActorSoundManager.h"

namespace Thalk
{
namespace
{
// The program's loading screens share one wait: only the first load of a run
// shows its screen for END_GUI_SECONDS.
float s_fEndGuiWaited = 0.0f;

Sdk::CLog* GameLog()
{
    Sdk::CGame* pGame = Sdk::GetGame();
    return pGame ? pGame->GetLog() : nullptr;
}

std::string ClassName(const Sdk::CState& kState)
{
    return kState.GetClassDesc()->GetName();
}
} // namespace

// Both halves are initialised before the results are combined, so a failing state half still
// leaves the machine cleared and with its log set.
bool CStateGameSubMachine::Init()
{
    const bool bState = CStateGame::Init();
    const bool bMachine = Sdk::CStateMachine::ClearStates();
    Sdk::CStateMachine::SetLog(GameLog());
    return bState && bMachine;
}

void CStateGameSubMachine::Release()
{
    CStateGame::Release();
    Sdk::CStateMachine::ClearCommands();
    Sdk::CStateMachine::PopAllStates();
    Sdk::CStateMachine::Release();
}

// The current sub-state is popped before the commands are cleared, so a change queued up to that
// point cannot start another phase. End queues no further sub-state, so this pop is where it is
// left and OnEndLeft runs.
void CStateGameSubMachine::Exit(Sdk::CState* pNext)
{
    if (Sdk::CStateMachine::GetState())
        Sdk::CStateMachine::PopState();
    Sdk::CStateMachine::ClearCommands();
    CStateGame::Exit(pNext);
}

bool CStateGameSubMachine::Update(const unsigned& uiDt)
{
    const bool bState = CStateGame::Update(uiDt);
    // The machine is called first in the condition, so the sub-states are updated even when the
    // state half returned false. Step keeps the same order.
    return Sdk::CStateMachine::Update(uiDt) && bState;
}

bool CStateGameSubMachine::Step(const unsigned& uiDt)
{
    const bool bState = CStateGame::Step(uiDt);
    return Sdk::CStateMachine::Step(uiDt) && bState;
}

void CStateGameSubMachine::OnMessage(Sdk::CStateMsg* pMessage)
{
    OnDefaultMessage(pMessage);
}

bool CStateGameSubMachine::OnEvent(int iKind, Sdk::CStateMsg* pMessage)
{
    const Sdk::CState* pSubState = Sdk::CStateMachine::GetState();
    if (!pSubState)
        return true;
    Sdk::CLog* pLog = GameLog();
    if (iKind == EVENT_STATE_CHANGED && pLog)
        pLog->BeginBlock(ClassName(*pSubState));
    // A message that carries no time gives the phase 0 milliseconds.
    const auto* pDt = Sdk::DynamicCast<const Sdk::CStateMsgDt>(pMessage);
    OnSubStateEvent(iKind, *pSubState, pDt ? pDt->GetDt() : 0u);
    // The sub-state is read again after its work, to close the log block under the name that
    // opened it. A phase must therefore queue its change and not destroy the sub-state itself.
    if (iKind == EVENT_STATE_CHANGING && pLog)
        pLog->EndBlock(ClassName(*pSubState));
    return true;
}

void CStateGameSubMachine::ChangeToUnload()
{
    // GetStateMachine() is the machine that holds this state, whereas ChangeSubState passes this
    // object as the machine. Mixing them up would queue the change on the wrong level.
    Thalk::ChangeState<CStateGameMatchUnload>(GetStateMachine());
}

float CStateGameMatchLoad::GetEndGuiWaited()
{
    return s_fEndGuiWaited;
}

void CStateGameMatchLoad::Enter(Sdk::CState* pPrevious)
{
    CStateGame::Enter(pPrevious);
    if (CGameActorsHost* pHost = GetGameActorsHost())
        pHost->CompactMemory();
    Sdk::CStateMachine::PushState(new CStateGameMatchLoadBegin(), 0);
}

// The log line is written whatever the GUI shows. The rest needs the GUI to be in CStateGuiStart.
// A phase works inside a single call, so the extra update follows each new value instead of
// waiting for the phase to return.
void CStateGameMatchLoad::ShowProgress(float fValue, const char* szText)
{
    Sdk::CLog::Printf(GameLog(), "Loading progress %3.1f %s", static_cast<double>(fValue), szText);
    CActorGame* pRoot = Thalk::GetActorGame();
    CActorGui* pGui = pRoot ? pRoot->GetGui() : nullptr;
    auto* pStart = pGui ? Sdk::DynamicCast<CStateGuiStart>(pGui->GetState()) : nullptr;
    if (!pStart)
        return;
    pStart->SetLoadingProgress(fValue, szText);
    if (CGameActorsHost* pHost = GetGameActorsHost())
        pHost->RunExtraUpdate();
}

CActorMatch* CStateGameMatchLoad::CreateMatch(CActorGame& kRoot, const Sdk::CDataTree* pMatchSettings)
{
    return CMatchLoad::CreateMatch(kRoot, pMatchSettings);
}

void CStateGameMatchLoad::OnSubStateEvent(int iKind, const Sdk::CState& kSubState, unsigned uiDt)
{
    using C = CStateGameMatchLoad;
    // Rows match on the exact class, not on a base class. STATE_CHANGED rows work once on entry,
    // while STEP rows are polled until they queue a change. A new sub-state needs a row that leads
    // onwards, or the chain stops in it.
    static const CPhase<C> s_akPhases[] = {
        {CStateGameMatchLoadBegin::GetStaticClassDesc(), EVENT_STATE_CHANGED, &C::OnBegin},
        {CStateGameMatchLoadBeginGUI::GetStaticClassDesc(), EVENT_STEP, &C::OnBeginGui},
        {CStateGameMatchLoadCreateMatchActor::GetStaticClassDesc(), EVENT_STATE_CHANGED, &C::OnCreateMatchActor},
        {CStateGameMatchLoadField::GetStaticClassDesc(), EVENT_STATE_CHANGED, &C::OnField},
        {CStateGameMatchLoadCamera::GetStaticClassDesc(), EVENT_STATE_CHANGED, &C::OnCamera},
        {CStateGameMatchLoadEndGUI::GetStaticClassDesc(), EVENT_STEP, &C::OnEndGui},
        {CStateGameMatchLoadChangeActorsStates::GetStaticClassDesc(), EVENT_STATE_CHANGED, &C::OnChangeActorsStates},
        {CStateGameMatchLoadEnd::GetStaticClassDesc(), EVENT_STEP, &C::OnEnd},
        {CStateGameMatchLoadEnd::GetStaticClassDesc(), EVENT_STATE_CHANGING, &C::OnEndLeft},
    };
    RunPhase(*this, s_akPhases, iKind, kSubState, uiDt);
}

void CStateGameMatchLoad::OnBegin(unsigned)
{
    if (CGameActorsHost* pHost = GetGameActorsHost())
        pHost->SetSceneDrawing(false);
    ChangeSubState<CStateGameMatchLoadBeginGUI>();
}

void CStateGameMatchLoad::OnBeginGui(unsigned)
{
    // Without a host there is no transition to wait for, so the load goes on.
    const CGameActorsHost* pHost = GetGameActorsHost();
    if (!pHost || !pHost->IsGuiTransitionRunning())
        ChangeSubState<CStateGameMatchLoadCreateMatchActor>();
}

void CStateGameMatchLoad::OnCreateMatchActor(unsigned)
{
    Sdk::CLog::Printf(GameLog(), "Create match");
    ShowProgress(1.0f, "GameInitialisation");
    CActorGame* pRoot = GetActorGame();
    const Sdk::CDataTree* pSettings = pRoot ? pRoot->GetSettings() : nullptr;
    CActorMatch* pMatch = pRoot ? CreateMatch(*pRoot, pSettings ? pSettings->GetChild("Match") : nullptr) : nullptr;
    // Stored even when null, so that after a failure the unload finds no match to release.
    if (pRoot)
        pRoot->SetMatch(pMatch);
    ShowProgress(100.0f, "GameInitialisation");
    if (pMatch)
        ChangeSubState<CStateGameMatchLoadField>();
    else
        Fail(std::string(), "the match actor cannot be created");
}

void CStateGameMatchLoad::OnField(unsigned)
{
    CGameActorsHost* pHost = GetGameActorsHost();
    CActorMatch* pMatch = GetActorMatch();
    std::string strLevel = pHost ? pHost->GetDirectLevel() : std::string();
    if (strLevel.empty())
        strLevel = CMatchLoad::DEFAULT_LEVEL;
    // Each failure returns before a sub-state change is queued, so the sub-machine stays in Field
    // until the root leaves for the unload.
    if (!pMatch)
        return Fail(strLevel, "no match actor");
    const CMatchLoad::EField eField = CMatchLoad::LoadField(*pMatch, strLevel, &ShowProgress);
    if (eField != CMatchLoad::EField::LOADED)
        return Fail(strLevel, CMatchLoad::GetFieldFailureText(eField));
    if (pHost && !pHost->OnMatchLoaded(*pMatch))
        return Fail(strLevel, "the test options of the run are refused");
    ChangeSubState<CStateGameMatchLoadCamera>();
    PushActorState<CStateMatchGameplayRT>(pMatch);
}

void CStateGameMatchLoad::OnCamera(unsigned)
{
    CActorGame* pRoot = GetActorGame();
    CActorMatch* pMatch = GetActorMatch();
    CActorCamera* pCamera = pRoot ? pRoot->GetCamera() : nullptr;
    // A missing camera or match is no failure here: the setup is skipped and the load continues.
    if (pCamera && pMatch)
    {
        const Sdk::CDataTree* pSettings = pRoot->GetSettings();
        pCamera->SetupForMatch(*pMatch, pSettings ? pSettings->GetChild("Camera") : nullptr);
    }
    ChangeSubState<CStateGameMatchLoadEndGUI>();
}

void CStateGameMatchLoad::OnEndGui(unsigned uiDt)
{
    // The sum is in seconds and is not reset between loads. Four steps of 500 ms add 0.5 each and
    // reach 2.0, which ends the wait; a later load starts at that sum and passes on its first
    // step.
    s_fEndGuiWaited += static_cast<float>(uiDt) * 0.001f;
    if (s_fEndGuiWaited >= END_GUI_SECONDS)
        ChangeSubState<CStateGameMatchLoadChangeActorsStates>();
}

void CStateGameMatchLoad::OnChangeActorsStates(unsigned)
{
    if (CActorGame* pRoot = GetActorGame())
    {
        if (pRoot->GetSoundManager())
            PushActorState<CStateSoundManagerMatch>(pRoot->GetSoundManager());
        PushActorState<CStateRendererMatch>(pRoot->GetRenderer());
        PushActorState<CStateCameraFree>(pRoot->GetCamera());
        PushActorState<CStateMatchGameplayRT>(pRoot->GetMatch());
    }
    ChangeSubState<CStateGameMatchLoadEnd>();
}

void CStateGameMatchLoad::OnEnd(unsigned)
{
    // The root's change runs at its next step, before this sub-state steps again.
    Thalk::ChangeState<CStateGameMatchPlay>(GetStateMachine());
}

void CStateGameMatchLoad::OnEndLeft(unsigned)
{
    // Drawing comes back only when End is left. A failed load never gets there, so the unload
    // turns drawing on again at its own end.
    if (CGameActorsHost* pHost = GetGameActorsHost())
        pHost->SetSceneDrawing(true);
}

// The host hears of the failure before the unload is queued, since the unload's OnEnd asks it
// whether the run ends. An empty level means that the load failed before one was chosen. Callers
// must queue no sub-state after this call.
void CStateGameMatchLoad::Fail(const std::string& strLevel, const char* szWhy)
{
    Sdk::CLog::Printf(GameLog(), "Match load failed : %s", szWhy);
    if (CGameActorsHost* pHost = GetGameActorsHost())
        pHost->OnMatchLoadFailed(strLevel);
    ChangeToUnload();
}
} // namespace Thalk
