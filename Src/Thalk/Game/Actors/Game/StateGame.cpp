#include "Thalk/Game/Actors/Game/StateGame.h"

#include "Platform/Win32/MessagePump.h"
#include "Thalk/Game/Actors/Game/StateGameMatchLoad.h"

#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Math/Random.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Actors/Camera/ActorCamera.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"
#include "Thalk/Game/Actors/Game/StateGameVideo.h"
#include "Thalk/Game/Actors/Game/StateMsgs.h"
#include "Thalk/Game/Actors/Gui/ActorGui.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Actors/Match/MatchLoad.h"
#include "Thalk/Game/Actors/Renderer/ActorRenderer.h"
#include "Thalk/Game/Actors/SoundManager/ActorSoundManager.h"
#include "Thalk/Gui/Match/GuiMatch.h"
#include "Thalk/Net/Command/NetGameData.h"
#include "Thalk/Net/NetEvents.h"

namespace Thalk
{
namespace
{
Sdk::CLog* GetGameLog()
{
    Sdk::CGame* pGame = Sdk::GetGame();
    return pGame ? pGame->GetLog() : nullptr;
}

bool IsTestRun()
{
    CGameActorsHost* pHost = GetGameActorsHost();
    return pHost && pHost->GetScriptBool("Test", false);
}

void OnNetEvent(Sdk::CStateMsg* pMessage)
{
    if (const auto* pMigrate = Sdk::DynamicCast<const CNetEventHostMigrate>(pMessage))
    {
        Sdk::CLog::Printf(GetGameLog(), "CNetEventHostMigrate Id = %d -> %d", pMigrate->m_iPreviousHostId,
                          pMigrate->m_iNewHostId);
        if (CGameActorsHost* pHost = GetGameActorsHost())
            pHost->OnHostMigrate(std::uint32_t(pMigrate->m_iPreviousHostId), std::uint32_t(pMigrate->m_iNewHostId));
    }
    else if (Sdk::IsKindOf<CNetEventConnectComplete>(pMessage))
    {
    }
    else if (const auto* pAnswer = Sdk::DynamicCast<const CNetEventHostResponse>(pMessage))
    {
        // Answers of hosts that do not speak this game's records are dropped.
        CGameActorsHost* pHost = GetGameActorsHost();
        CNetGameData kData;
        if (pHost && CNetGameData::FromBytes(pAnswer->m_vResponse.data(), pAnswer->m_vResponse.size(), kData))
            pHost->AlertHostResponse(kData, pAnswer->m_kFrom);
    }
    else if (Sdk::IsKindOf<CNetEventHostDisconnected>(pMessage))
    {
        // Kept for the lockstep, which reads it while no turn has run.
        DataInfoManager::GetInstance()->OnHostDisconnected();
    }
    else if (const auto* pDestroy = Sdk::DynamicCast<const CNetEventDestroyPlayer>(pMessage))
    {
        Sdk::CLog::Printf(GetGameLog(), "Remove player (%2u) %s", pDestroy->m_uiPlayerId, pDestroy->m_strName.c_str());
        if (CGameActorsHost* pHost = GetGameActorsHost())
            pHost->OnSessionPlayerDestroyed(pDestroy->m_uiPlayerId, pDestroy->m_strName);
    }
    else if (const auto* pCreate = Sdk::DynamicCast<const CNetEventCreatePlayer>(pMessage))
    {
        Sdk::CLog::Printf(GetGameLog(), "Create player (%2u) %s", pCreate->m_uiPlayerId, pCreate->m_strName.c_str());
        if (CGameActorsHost* pHost = GetGameActorsHost())
            pHost->OnSessionPlayerCreated(*pCreate);
    }
    else if (const auto* pPing = Sdk::DynamicCast<const CNetEventBlaze>(pMessage))
    {
        CActorMatch* pMatch = GetActorMatch();
        if (CGuiMatch* pHud = pMatch ? pMatch->GetHud() : nullptr)
            pHud->ShowPing(pPing->m_fX, pPing->m_fY, pPing->m_uiKind, pPing->m_uiSenderId);
    }
    else if (const auto* pChat = Sdk::DynamicCast<const CNetEventChat>(pMessage))
    {
        if (CGameActorsHost* pHost = GetGameActorsHost())
            pHost->ShowNetChat(*pChat);
    }
}
} // namespace

CActorGame* CStateGame::GetActorGame() const
{
    return Sdk::DynamicCast<CActorGame>(GetActor());
}

bool CStateGame::Update(const unsigned&)
{
    return true;
}

bool CStateGame::Step(const unsigned&)
{
    return true;
}

void CStateGame::OnMessage(Sdk::CStateMsg* pMessage)
{
    OnDefaultMessage(pMessage);
}

// An exit request outside the menus cancels what runs and ends the run at
// the end of the frame, through the game's release.
void CStateGame::OnDefaultMessage(Sdk::CStateMsg* pMessage)
{
    if (Sdk::IsKindOf<CStateMsgExit>(pMessage))
    {
        CActorGame* pRoot = GetActorGame();
        CActorMatch* pMatch = pRoot ? pRoot->GetMatch() : nullptr;
        // Leaving tells the game center, as the in-game menu's quit does.
        if (pMatch && (pMatch->HasMatchInterface() || pMatch->GetHud()))
            pMatch->LeaveOnlineGame();
        Sdk::CLog::Printf(GetGameLog(), "Exit requested in %s: the run ends", GetClassDesc()->GetName().c_str());
        if (CGameActorsHost* pHost = GetGameActorsHost())
            pHost->EndRun();
    }
    if (Sdk::IsKindOf<CNetEvent>(pMessage))
        OnNetEvent(pMessage);
}

void CStateGameInit::Enter(Sdk::CState* pPrevious)
{
    CStateGame::Enter(pPrevious);
    ChangeState<CStateGameMenus>(GetStateMachine());
}

void CStateGameMenus::Enter(Sdk::CState* pPrevious)
{
    CStateGame::Enter(pPrevious);
    CActorGame* pRoot = GetActorGame();
    if (!pRoot)
        return;
    PushState<CStateGuiStart>(pRoot->GetGui());
    if (pRoot->GetSoundManager())
        PushState<CStateSoundManagerMenus>(pRoot->GetSoundManager());
    PushState<CStateRendererMenus>(pRoot->GetRenderer());
    PushState<CStateCameraMenus>(pRoot->GetCamera());
    if (CGameActorsHost* pHost = GetGameActorsHost())
        pHost->OnMenusEntered();
}

// The start-menu state stays on the GUI actor: the match load replaces it.
void CStateGameMenus::Exit(Sdk::CState* pNext)
{
    if (CActorGame* pRoot = GetActorGame())
    {
        PopActorState(pRoot->GetSoundManager());
        PopActorState(pRoot->GetRenderer());
        PopActorState(pRoot->GetCamera());
    }
    CStateGame::Exit(pNext);
}

void CStateGameMenus::OnMessage(Sdk::CStateMsg* pMessage)
{
    if (Sdk::IsKindOf<CStateMsgExit>(pMessage))
    {
        ChangeState<CStateGameQuit>(GetStateMachine());
        return;
    }
    OnDefaultMessage(pMessage);
}

void CStateGameMatchPlay::Enter(Sdk::CState* pPrevious)
{
    CStateGame::Enter(pPrevious);
    CGameActorsHost* pHost = GetGameActorsHost();
    if (pHost)
    {
        pHost->ResetTimeSources();
        pHost->ChangeSync(true);
    }
    CActorMatch* pMatch = GetActorMatch();
    if (pMatch)
        pMatch->ResetIdleTimes();
    // Every match of a run starts at the same step of its play, however long
    // its loading screen was shown.
    if (pMatch && !pMatch->IsStarted() && !(pHost && pHost->HasNetworkSession()))
        CMatchLoad::Start(*pMatch);
    if (pHost && pHost->IsHost())
    {
        Sdk::CRandomMT* pRandom = pHost->GetSyncRandom();
        std::uint32_t uiValue = 0;
        if (pRandom)
            pRandom->NextUInt(uiValue);
        pHost->SendNetCommand(NET_COMMAND_SEED, uiValue % 0xFFFFFFFFu);
    }
    if (pHost && IsTestRun())
        pHost->SetTimeScale(TEST_TIME_SCALE, 0);
}

void CStateGameMatchPlay::OnMessage(Sdk::CStateMsg* pMessage)
{
    if (Sdk::IsKindOf<CStateMsgNetworkSyncSucceed>(pMessage))
    {
        CActorMatch* pMatch = GetActorMatch();
        if (pMatch)
            pMatch->SetStarted(true);
        if (CGameActorsHost* pHost = GetGameActorsHost())
            pHost->OnMatchSynchronised();
        // The host went while this peer loaded: no turn of it follows.
        if (pMatch && DataInfoManager::GetInstance()->m_bHostDisconnected && !pMatch->IsLocalPlayerId())
            EndMatchOnHostLost(*pMatch);
        return;
    }
    // A lost host ends a started match, with the box unless it is decided
    // (its result is known, its statistics follow), and unloads one that
    // ended and still waits for a turn; the game center's state ends the one
    // it keeps the local player in. One lost before the first turn ends
    // through the lockstep's ready sync, which reads the flag that every
    // state of the game sets.
    if (Sdk::IsKindOf<CNetEventHostDisconnected>(pMessage))
    {
        CActorMatch* pMatch = GetActorMatch();
        if (pMatch && pMatch->IsStarted() && !pMatch->IsLocalPlayerId())
            EndMatchOnHostLost(*pMatch, !pMatch->IsMatchDecided());
    }
    OnDefaultMessage(pMessage);
}

void CStateGameMatchPlay::Exit(Sdk::CState* pNext)
{
    if (CGameActorsHost* pHost = GetGameActorsHost())
    {
        if (IsTestRun())
            pHost->SetTimeScale(1.0f, 0);
        pHost->ChangeSync(false);
        pHost->ResetTimeSources();
    }
    CStateGame::Exit(pNext);
}

bool CStateGameQuit::Init()
{
    m_fElapsed = 0.0f;
    m_fLimit = 0.0f;
    return CStateGame::Init();
}

void CStateGameQuit::Enter(Sdk::CState* pPrevious)
{
    CStateGame::Enter(pPrevious);
    m_fElapsed = 0.0f;
    m_fLimit = TIME_LIMIT;
    CGameActorsHost* pHost = GetGameActorsHost();
    // A quit signal ends the program at once: the end clips are the player's.
    if (pHost && pHost->IsExitRequested() && !Platform::Win32::HasQuitSignalCome())
        PushState<CStateGameVideo>(GetStateMachine());
}

bool CStateGameQuit::Step(const unsigned& uiDt)
{
    m_fElapsed += static_cast<float>(uiDt) * 0.001f;
    CActorGame* pRoot = GetActorGame();
    Sdk::CGame* pGame = Sdk::GetGame();
    bool bChildHadState = false;
    if (pRoot && pGame)
    {
        for (const Sdk::CID& kId : pRoot->GetChildren())
        {
            Sdk::CActor* pChild = pGame->FindActor(kId);
            if (pChild && pChild->GetState())
            {
                pChild->QueuePopState(false);
                bChildHadState = true;
            }
        }
    }
    CGameActorsHost* pHost = GetGameActorsHost();
    const bool bTransition = pHost && pHost->IsGuiTransitionRunning();
    // Past the limit the quit ends even when a child keeps getting states.
    if (m_fElapsed > m_fLimit || (!bChildHadState && !bTransition))
        GetStateMachine()->QueuePopState(false);
    return true;
}

void EndMatchOnHostLost(CActorMatch& kMatch, bool bShowBox)
{
    CGameActorsHost* pHost = GetGameActorsHost();
    // A match that ended at its last step still waits in the lockstep for
    // the turn that lets its unload step: none comes from a lost host.
    const bool bWaitsForTurn = pHost && pHost->IsLockstepRunning();
    if (kMatch.IsEnded() && !bWaitsForTurn)
        return;
    Sdk::CLog::Printf(GetGameLog(),
                      kMatch.IsEnded() ? "The host left: the ended match unloads" : "The host left: the match ends");
    DataInfoManager::GetInstance()->OnHostDisconnected();
    if (pHost)
    {
        // A desynchronisation paused the match's time, which its end needs.
        if (pHost->IsDesynchronized())
            pHost->SetTimeChannelPaused(false, 0);
        // No turn comes any more: the steps of the match's end and of its
        // unload run without the lockstep.
        pHost->ChangeSync(false);
        if (bShowBox)
            pHost->ShowOkDialBox("TITLE_HOSTDISCONNECTED_ERROR", "HOSTDISCONNECTED_ERROR");
    }
    kMatch.OnMatchEnd();
}

void QueueMatchUnload(const CActorMatch* pMatch)
{
    CActorGame* pRoot = Thalk::GetActorGame();
    if (pRoot && pMatch && pRoot->GetMatch() == pMatch)
        ChangeState<CStateGameMatchUnload>(pRoot);
}
} // namespace Thalk
