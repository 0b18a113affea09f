// Joining a game: the participation request for the selected online game
// after the session-name check, its answer, the LAN host join, and the
// hosted session with what its failure leaves to undo.
#include "Thalk/Game/Actors/Gui/ActorGui.h"
#include "Thalk/Game/Actors/Gui/Lobby/WaitingRoomHost.h"

#include "DelvornMatchMakingDialect.pb.h"
#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Common/Output.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Actors/GameCenter/GameCenterEvents.h"
#include "Thalk/Game/Actors/Gui/Core/StartItems.h"
#include "Thalk/GamePlayParameters/GamePlayParameters.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Net/NetEvents.h"

#include <CEGUI/CEGUI.h>

#include <algorithm>

namespace Thalk
{
namespace
{
CEGUI::ItemEntry* SelectedJoinItem()
{
    auto* pList = dynamic_cast<CEGUI::ItemListbox*>(GuiData::GetWindow(CStateGuiStart::JOIN_LIST));
    return pList != nullptr ? pList->getFirstSelectedItem() : nullptr;
}

std::string SessionName()
{
    const CStartMenuHost* pHost = GetStartMenuHost();
    return pHost != nullptr ? pHost->MakeSessionName() : std::string();
}
} // namespace

bool CStateGuiStart::JoinSelectedGame(const CEGUI::EventArgs&)
{
    const CEGUI::ItemEntry* pItem = SelectedJoinItem();
    if (pItem == nullptr)
        return true;
    DataInfoManager::GameData kGame;
    if (!DataInfoManager::GetInstance()->FindGame(pItem->getID(), kGame))
    {
        SDK_ASSERT_TEXT(false, "false", "Game Not retrieved locally");
        return true;
    }
    // The creator names its game with its session name: an equal name is the
    // same build with the same game data.
    const std::string strSession = SessionName();
    if (strSession.empty() || kGame.gamename() != strSession)
    {
        ShowOkBox("TITLE_WrongVersion", "TEXT_WrongVersion");
        return true;
    }
    GC::Matchmaking::GameParticipationRequest kRequest;
    kRequest.set_idgame(kGame.id());
    kRequest.set_idhero(DataInfoManager::GetInstance()->GetCurrentHero().info().id());
    SendGameCenterRequest(kRequest);
    ShowWaitBox("TITLE_JOINMATCHLOADING", "TEXT_JOINMATCHLOADING", BOX_JOIN_GAME);
    return true;
}

bool CStateGuiStart::OnGameParticipationEvent(Sdk::CStateMsg* pMessage)
{
    const auto* pEvent = static_cast<const GC::GameParticipationEvent*>(pMessage);
    CloseWaitBox(BOX_JOIN_GAME);
    if (pEvent->HasError())
    {
        ShowErrorBox(pEvent->GetError().label);
        return true;
    }
    // In a game the player answers no invitation into a group any more.
    DeclineAllGroupInvitations();
    DataInfoManager* pData = DataInfoManager::GetInstance();
    DataInfoManager::GameData kGame;
    // Only a game this player asked to join, as the search listed it.
    if (!pData->FindGame(pEvent->GetData().idgame(), kGame))
    {
        SDK_ASSERT_TEXT(false, "false", "Game not retrieved locally !");
        return true;
    }
    pData->SetCurrentGame(kGame);
    if (CGamePlayParameters* pParameters = GetStartMenuGamePlayParameters())
        pParameters->GetCurrent().m_iGameMode = GetLevelGameMode(kGame.levelname());
    PrepareGameClient(kGame, true);
    return true;
}

void CStateGuiStart::PrepareGameClient(const GC::Matchmaking::DelvornGameData& kGame, bool bOpenRoom)
{
    // The game is played by its own settings, which its room shows.
    if (CGamePlayParameters* pParameters = GetStartMenuGamePlayParameters())
    {
        CGamePlayParameters::CCreateGameInfo kInfo;
        kInfo.m_iPlayersNumberMax = static_cast<std::int32_t>(kGame.maxplayers());
        kInfo.m_iRoundsNumber = static_cast<std::int32_t>(kGame.nbrounds());
        kInfo.m_iCreateGameType = static_cast<std::int32_t>(kGame.gametype());
        kInfo.m_uiRoundsMaxDuration = kGame.roundlength();
        pParameters->CopyFromCreateGameInfo(kInfo);
    }
    m_strCurrentLevelName = kGame.levelname();
    DataInfoManager::GetInstance()->ResetGameEndResults();
    CStartMenuHost* pHost = GetStartMenuHost();
    m_bJoinConnectPending =
        pHost != nullptr && pHost->JoinGameHost(kGame.sessionhash(), kGame.levelname(), false, MakeLocalNetPlayer());
    m_fJoinConnectTimer = 0.0f;
    if (bOpenRoom)
        OpenJoinedWaitingRoom();
}

bool CStateGuiStart::JoinSelectedLanGame(const CEGUI::EventArgs&)
{
    SDK_ASSERT_TEXT(!IsOnline(), "!GetGame()->GetActor()->GetGameCenter()->IsContextPlatform()",
                    "Invalid LAN call in Net mode!!!!");
    const CEGUI::ItemEntry* pItem = SelectedJoinItem();
    auto* pList = dynamic_cast<CEGUI::ItemListbox*>(GuiData::GetWindow(JOIN_LIST));
    if (pItem == nullptr || pList == nullptr)
        return true;
    const std::size_t uiIndex = pList->getItemIndex(pItem);
    if (uiIndex >= m_vLanRows.size())
        return true;
    const CStartMenuLanHost kRow = m_vLanRows[uiIndex].first;
    const std::string strSession = SessionName();
    if (kRow.m_bStarted || strSession.empty() || kRow.m_strSessionKey != strSession)
        return true;
    // The host as the network knows it now: still there, still waiting.
    CStartMenuHost* pHost = GetStartMenuHost();
    const std::vector<CStartMenuLanHost> vHosts =
        pHost != nullptr ? pHost->GetLanHosts() : std::vector<CStartMenuLanHost>();
    const auto it =
        std::find_if(vHosts.begin(), vHosts.end(),
                     [&](const CStartMenuLanHost& kHost) { return kHost.m_strAddress == kRow.m_strAddress; });
    if (it == vHosts.end() || it->m_bStarted || it->m_strSessionKey != strSession)
        return true;
    m_strGameTitle = it->m_strServerName;
    m_strCurrentLevelName = it->m_strLevelName;
    // The host's game is played by its rounds, which its room shows.
    CGamePlayParameters* pParameters = GetStartMenuGamePlayParameters();
    if (pParameters != nullptr && it->m_iRounds > 0)
        pParameters->GetCurrent().m_iRoundsNumber = it->m_iRounds;
    DataInfoManager::GetInstance()->ResetGameEndResults();
    m_bJoinConnectPending = pHost->JoinGameHost(it->m_strAddress, it->m_strLevelName, true, MakeLocalNetPlayer());
    m_fJoinConnectTimer = 0.0f;
    OpenJoinedWaitingRoom();
    return true;
}

// The joined room stops counting its time-out once the host answered; a
// failed connection leaves the game it was for (not twice after the time-out).
bool CStateGuiStart::OnNetConnectComplete(Sdk::CStateMsg* pMessage)
{
    const auto* pEvent = static_cast<const CNetEventConnectComplete*>(pMessage);
    CloseWaitBox(BOX_JOIN_GAME);
    const bool bWasPending = m_bJoinConnectPending;
    m_bJoinConnectPending = false;
    if (pEvent->m_uiResult == 0 && bWasPending)
        LeaveGame(CANCEL_CANNOT_JOIN_HOST);
    return true;
}

CStartMenuNetPlayer CStateGuiStart::MakeLocalNetPlayer() const
{
    CStartMenuNetPlayer kPlayer;
    kPlayer.m_strLoginName = m_sUserName;
    kPlayer.m_strHeroName = m_sHeroName;
    kPlayer.m_strHeroClass = m_sHeroClass;
    kPlayer.m_strHeroLook = m_sHeroCustomXml;
    kPlayer.m_strRewardTitle = m_sHeroTitle;
    kPlayer.m_uiHeroId = m_iSelectedHero >= 0 ? static_cast<std::uint32_t>(m_iSelectedHero) : 0u;
    const DataInfoManager* pData = DataInfoManager::GetInstance();
    if (IsOnline() && IsHeroIndex(m_iSelectedHero))
    {
        kPlayer.m_uiHeroId = m_vHeroIds[static_cast<std::size_t>(m_iSelectedHero)];
        const auto itHero = pData->FindHero(kPlayer.m_uiHeroId);
        // A hero without its record counts as class 0.
        kPlayer.m_strHeroClass =
            GetHeroClassName(itHero != pData->GetHeroes().end() ? itHero->second.info().idclass() : 0u);
        kPlayer.m_strHeroLook = pData->BuildHeroCustomXml(kPlayer.m_uiHeroId);
    }
    // Offline the home screen sets no class (nor the name the slots show),
    // and every peer refuses a player without one: the chosen hero's record
    // gives them when the login left one, else the local class list's first.
    if (kPlayer.m_strHeroName.empty())
        kPlayer.m_strHeroName = pData->GetCurrentHero().info().name();
    if (kPlayer.m_strHeroClass.empty())
    {
        const std::uint32_t uiClass = pData->GetCurrentHero().info().idclass();
        if (uiClass != 0)
            kPlayer.m_strHeroClass = GetHeroClassName(uiClass);
        else
            kPlayer.m_strHeroClass = m_lHeroClassNames.empty() ? DEFAULT_HERO_CLASS : m_lHeroClassNames.front();
    }
    const auto& lItems = pData->GetCurrentHero().listitem();
    const std::size_t uiCount = std::min<std::size_t>(lItems.size(), NetInventoryInfo::SLOT_COUNT);
    for (std::size_t i = 0; i < uiCount; ++i)
    {
        const auto& kItem = lItems.Get(static_cast<int>(i));
        kPlayer.m_kEquipment.m_akSlots[i] = {kItem.equipable().id(), kItem.quantity(), kItem.idslot()};
    }
    return kPlayer;
}

bool CStateGuiStart::OpenHostedGameSession(const std::string& strLevel)
{
    CStartMenuHost* pHost = GetStartMenuHost();
    if (pHost == nullptr)
        return false;
    const DataInfoManager::GameData& kCurrent = DataInfoManager::GetInstance()->GetCurrentGame();
    CStartMenuHostedGame kGame;
    kGame.m_strSessionName = pHost->MakeSessionName();
    kGame.m_strGameName = m_sDefaultGameName;
    kGame.m_strLevelName = strLevel;
    kGame.m_iLevelId = static_cast<std::int32_t>(kCurrent.idlevel());
    kGame.m_strSessionHash = kCurrent.sessionhash();
    return pHost->HostGameSession(MakeLocalNetPlayer(), kGame);
}

// Most often another copy of the game holds the port. Left alone, the game
// would stay created on the game center, and a tutorial's launch would wait
// for a match that never loads.
void CStateGuiStart::CancelUnhostedGame()
{
    SDK_WARNING("The game's network session could not open: the game is cancelled");
    ShowOkBox("TITLE_NETWORK_ERROR", "HOST_NETWORK_ERROR", true);
    // A new network manager for the next try, once the port may be free.
    if (CWaitingRoomHost* pRoom = GetWaitingRoomHost())
        pRoom->RequestNetReset();
    const std::uint32_t uiGame = DataInfoManager::GetInstance()->GetCurrentGame().id();
    if (IsOnline() && uiGame != 0)
    {
        GC::Matchmaking::CancelGameRequest kRequest;
        kRequest.set_idgame(uiGame);
        if (SendGameCenterRequest(kRequest))
        {
            // The answer closes the room, as a host's Quit does.
            m_uiLeavingGameId = uiGame;
            return;
        }
    }
    DataInfoManager::GetInstance()->ClearCurrentGame();
    EndGameOnScreen();
}
} // namespace Thalk
