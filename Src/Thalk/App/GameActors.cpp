// The "Actors" system: the root actor, its first states and the exit request.
#include "Sdk/Common/Log.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Data/DataTree.h"
#include "Thalk/App/CmdLine.h"
#include "Thalk/App/Game.h"
#include "Thalk/App/GameActorsLink.h"
#include "Thalk/App/GameCardLink.h"
#include "Thalk/App/GameDebugLink.h"
#include "Thalk/App/GameGuiActorLink.h"
#include "Thalk/App/GameItemLink.h"
#include "Thalk/App/GameReplayScreenLink.h"
#include "Thalk/App/GameScript.h"
#include "Thalk/App/GameSound.h"
#include "Thalk/App/GameWaitingRoomLink.h"
#include "Thalk/App/Output.h"
#include "Thalk/Game/Actors/Character/Cases/Case.h"
#include "Thalk/Game/Actors/Character/CharacterSounds.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Game/StateGame.h"
#include "Thalk/Game/Actors/Game/StateGameMatchLoad.h"
#include "Thalk/Game/Actors/Game/StateGameVideo.h"
#include "Thalk/Game/Actors/Game/StateMsgs.h"
#include "Thalk/Game/Actors/Match/FX/FXManager.h"
#include "Thalk/Game/Actors/Match/RandomEventsManager.h"
#include "Thalk/Game/Actors/Match/StateFX/StateFX.h"
#include "Thalk/Game/Actors/SoundManager/ActorSoundManager.h"
#include "Thalk/Sound/SoundGroup.h"
#include "Thalk/UserData/UserData.h"

namespace Thalk
{
// Keeps the game flagged as stepping while CreateRootActor runs, then puts back the earlier value
// whether that call succeeded or not, so a caller that was already stepping stays so. The restore
// is a plain call, not a guard object: an early return added between the two would leave the flag
// on.
bool CGame::InitActors(const Sdk::CDataTree* pSettings)
{
    const bool bWasStepping = IsStepping();
    SetStepping(true);
    const bool bOk = CreateRootActor(pSettings);
    SetStepping(bWasStepping);
    return bOk;
}

// The hosts are registered before the root actor is made, so actors and states can reach the game
// from their first call. The result is false when the root actor itself cannot be made; a failed
// FX load only logs a warning. After a false return the links remain registered until
// ReleaseActors, which copes with a null root.
bool CGame::CreateRootActor(const Sdk::CDataTree* pSettings)
{
    SetWindowTitle(m_strCaption);
    m_pActorsLink = std::make_unique<CGameActorsLink>(*this);
    SetGameActorsHost(m_pActorsLink.get());
    m_pDebugLink = std::make_unique<CGameDebugLink>(*this);
    SetDebugActorHost(m_pDebugLink.get());
    m_pItemLink = std::make_unique<CGameItemLink>();
    SetItemHost(m_pItemLink.get());
    m_pCardLink = std::make_unique<CGameCardLink>();
    SetGuiCardHost(m_pCardLink.get());
    // A game without a GUI (a test game) has GUI actors that only carry states.
    if (m_pGuiManager)
    {
        // One link object serves three hosts, so ReleaseActors has three registrations to clear
        // before it may destroy it.
        m_pGuiActorLink = std::make_unique<CGameGuiActorLink>(*this);
        SetGuiActorHost(m_pGuiActorLink.get());
        SetStartMenuHost(m_pGuiActorLink.get());
        SetOptionsScreenHost(m_pGuiActorLink.get());
        m_pReplayScreenLink = std::make_unique<CGameReplayScreenLink>(*this);
        SetReplayScreenHost(m_pReplayScreenLink.get());
        InstallWaitingRoomLink(*this);
    }
    // The state FX first: FX definitions name them.
    if (!StateFXManager::GetInstance().LoadCompiledIn())
        SDK_WARNING("Could not load the state FX");
    if (!FXManager::GetInstance().LoadCompiledIn())
        SDK_WARNING("Could not load the FX");
    // The heroes' and monsters' sound slots name these groups.
    CCharacterSoundRegistry::GetInstance().Load();
    RandomEventsManager::GetInstance().LoadSounds();
    // Without a settings tree the root actor is initialised from a null node.
    CActorGameInit init(pSettings ? pSettings->FindChild("Game") : nullptr);
    m_pActorGame = CreateActor<CActorGame>(&init, nullptr);
    if (!m_pActorGame)
    {
        SDK_WARNING("Could not create game actor");
        return false;
    }
    const COptions* pOptions = m_pUserData ? m_pUserData->GetOptions() : nullptr;
    const bool bSkipVideos = m_pCmdLine && m_pCmdLine->m_skipVideos.IsSet();
    // The video needs all four conditions: first run, options present, cinematics enabled and no
    // skip switch. A game without user data has null options and so goes without it.
    if (m_iRunCount == 1 && pOptions && pOptions->GetCinematicsEnabled() && !bSkipVideos)
        PushState<CStateGameVideo>(m_pActorGame);
    // Either the m_bDirectLevel flag or a non-empty "Level" script variable selects the direct
    // launch. With the flag off and Level set to "arena", the match load state is pushed instead
    // of the init state.
    const std::string strLevel = m_pGameScript ? m_pGameScript->GetVariableString("Level", "") : std::string();
    if (!m_bDirectLevel && strLevel.empty())
        PushState<CStateGameInit>(m_pActorGame, true);
    else
    {
        // The launch is prepared before the load state is pushed, so the state finds it ready.
        PrepareDirectLaunch();
        PushState<CStateGameMatchLoad>(m_pActorGame, true);
    }
    if (m_pOutput)
        m_pOutput->SetMessageBoxes(true);
    return true;
}

// Takes down what CreateRootActor set up: states and root actor first, then the definition tables,
// then the hosts and their links.
void CGame::ReleaseActors()
{
    if (m_pOutput)
    {
        m_pOutput->SetMessageBoxes(false);
        m_pOutput->CloseMessageBox();
    }
    if (m_pActorGame)
    {
        // Queued commands are dropped before the states are popped, so none of them is left to act
        // on a machine that is being emptied.
        m_pActorGame->ClearCommands();
        m_pActorGame->PopAllStates();
        Sdk::CLog* pLog = GetLog();
        if (pLog)
            pLog->BeginBlock("Actors");
        // The dump comes after the states are popped and before the root is released, so it shows
        // what outlived the states. It runs even without a log; just the block markers depend on
        // one.
        DumpActors(0);
        if (pLog)
            pLog->EndBlock("Actors");
        ReleaseActor(m_pActorGame, false);
        m_pActorGame = nullptr;
    }
    // The crate definitions point into the FX definitions.
    CaseList::Destroy();
    // Reverse of the load order: the FX go before the state FX that their definitions name.
    FXManager::Destroy();
    StateFXManager::Destroy();
    CCharacterSoundRegistry::Destroy();
    // A registration is cleared only while it still points at this game's link, so a host
    // installed since by other code is left alone. Clearing comes before the reset, otherwise the
    // registered pointer would outlive its object.
    if (GetGameActorsHost() == m_pActorsLink.get())
        SetGameActorsHost(nullptr);
    if (GetItemHost() == m_pItemLink.get())
        SetItemHost(nullptr);
    m_pItemLink.reset();
    if (GetGuiCardHost() == m_pCardLink.get())
        SetGuiCardHost(nullptr);
    m_pCardLink.reset();
    m_pActorsLink.reset();
    // The extra null test matters in a game without a GUI: no link was made there, and these
    // registrations are then not touched.
    if (m_pGuiActorLink && GetGuiActorHost() == m_pGuiActorLink.get())
        SetGuiActorHost(nullptr);
    if (m_pGuiActorLink && GetStartMenuHost() == m_pGuiActorLink.get())
        SetStartMenuHost(nullptr);
    if (m_pGuiActorLink && GetOptionsScreenHost() == m_pGuiActorLink.get())
        SetOptionsScreenHost(nullptr);
    RemoveWaitingRoomLink();
    m_pGuiActorLink.reset();
    if (m_pReplayScreenLink && GetReplayScreenHost() == m_pReplayScreenLink.get())
        SetReplayScreenHost(nullptr);
    m_pReplayScreenLink.reset();
    if (GetDebugActorHost() == m_pDebugLink.get())
        SetDebugActorHost(nullptr);
    m_pDebugLink.reset();
}

// The link hears of the frame after the root's update, so a test run looks at the finished frame.
// If the update fails, the link is not called.
bool CGame::UpdateActors(std::uint32_t uiFrameMs)
{
    if (!m_pActorGame || !m_pActorGame->Update(uiFrameMs))
        return false;
    if (m_pActorsLink)
        m_pActorsLink->OnFrameUpdated();
    return true;
}

// The run ends once the root machine has nothing left to do.
bool CGame::StepActors(std::uint32_t uiStepMs)
{
    if (!m_pActorGame)
        return false;
    if (!m_pActorGame->Step(uiStepMs))
        return false;
    // An empty state stack is not enough to stop: a queued or deferred command may still push a
    // state. With no state but one deferred command the run goes on.
    if (m_pActorGame->GetState() || m_pActorGame->GetNbCommands() || m_pActorGame->GetNbDeferredCommands())
        return true;
    Sdk::CLog::Printf(GetLog(), "Game state machine is empty: end of the run");
    // The false returned here is the same as for a failed step; this flag is what marks an
    // ordinary end of the run.
    m_bRunEnded = true;
    return false;
}

// With a game state the states decide: the menus quit in order, any other
// state ends the run. Before the first state nothing would hear the request.
void CGame::RequestExit()
{
    // Set on both paths, so a state can still find the request through the link's IsExitRequested
    // after the message has gone by.
    m_bExitRequested = true;
    if (!m_pActorGame || !m_pActorGame->GetState())
    {
        Sdk::CGame::RequestExit();
        return;
    }
    CStateMsgExit kMessage;
    m_pActorGame->SendMessage(&kMessage, true);
}

// The sound manager's end of a chaining music reaches the sound-manager
// actor's current state, which starts the next piece.
void CGameSound::CheckNextMusic(CSoundTicket* pTicket)
{
    // The root or its sound manager may be absent, for example once ReleaseActors has run; the
    // event is then dropped and no next piece is asked for.
    CActorGame* pRoot = m_game.GetActor();
    CActorSoundManager* pActor = pRoot ? pRoot->GetSoundManager() : nullptr;
    if (!pActor)
        return;
    CCheckNextMusicEvent kEvent(pTicket);
    pActor->SendMessage(&kEvent, true);
}
} // namespace Thalk
