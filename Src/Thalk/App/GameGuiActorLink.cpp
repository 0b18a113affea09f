/*
 * Answers the GUI's calls by passing them on to the running game and its parts. The parts are
 * fetched from the game at each call rather than kept, and where one is used here, a missing one
 * gives a neutral answer such as false or an empty list. The network calls work only with a
 * manager that is a CNetCommandManager. For LAN games, the address text that GetLanHosts writes is
 * the one that JoinGameHost parses, so the two depend on the same form.
 */
#include "Thalk/App/GameGuiActorLink.h"
#include "Thalk/App/GameReplayScreenLink.h"

#include "Sdk/Common/Format.h"
#include "Sdk/Data/DataTree.h"

#include "Thalk/App/Game.h"
#include "Thalk/App/GameCenterLink.h"
#include "Thalk/App/GameScript.h"
#include "Thalk/App/Product.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/GameCenter/ActorGameCenter.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Actors/Match/GameEventsManager.h"
#include "Thalk/GamePlayParameters/GamePlayParameters.h"
#include "Thalk/Gfx/Renderer.h"
#include "Thalk/Localize/Localize.h"
#include "Thalk/Net/NetCommandManager.h"
#include "Thalk/Sound/SoundManager.h"
#include "Thalk/UserData/Options.h"
#include "Thalk/UserData/UserData.h"

#include <cerrno>
#include <cstdlib>

namespace Thalk
{
CGuiManager* CGameGuiActorLink::GetGuiManager() const
{
    return m_game.GetGuiManager();
}

bool CGameGuiActorLink::ActivateInputContext(const std::string& strName)
{
    return m_game.ActivateInputContext(strName);
}

bool CGameGuiActorLink::DeactivateInputContext(const std::string& strName)
{
    return m_game.DeactivateInputContext(strName);
}

Sdk::CSoundManager* CGameGuiActorLink::GetSoundManager() const
{
    return m_game.GetSoundManager();
}

void CGameGuiActorLink::ToggleGuiRendering()
{
    if (CRenderer* pRenderer = m_game.GetRenderer())
    {
        pRenderer->m_bGuiDrawing = !pRenderer->m_bGuiDrawing;
    }
}

// The match's kind is its launch mode (2 a replay played back); -1 outside a match.
int CGameGuiActorLink::GetMatchLaunchMode() const
{
    const CActorGame* pRoot = m_game.GetActor();
    return pRoot != nullptr && pRoot->GetMatch() != nullptr ? pRoot->GetMatch()->GetMatchKind() : -1;
}

bool CGameGuiActorLink::GetLocalizedText(const std::string& strLabel, std::string& strText) const
{
    // False without a localiser, and strText is then left as it was.
    CLocalize* pLocalize = m_game.GetLocalize();
    return pLocalize != nullptr && pLocalize->GetText(strLabel, &strText);
}

bool CGameGuiActorLink::SendRequest(const google::protobuf::Message& request)
{
    CActorGameCenter* pGameCenter = GetActorGameCenter();
    return pGameCenter != nullptr && pGameCenter->SendRequest(request);
}

int CGameGuiActorLink::GetGameCenterMode() const
{
    const CActorGameCenter* pGameCenter = GetActorGameCenter();
    return pGameCenter ? pGameCenter->GetContextMode() : CActorGameCenter::CONTEXT_NONE;
}

void CGameGuiActorLink::ClearLevelEvents()
{
    GameEventsManager::GetInstance().SetGameEventsLevel(false);
    GameEventsManager::GetInstance().Reset();
}

bool CGameGuiActorLink::TakeReturnToLogin()
{
    CGameCenterLink* pLink = m_game.GetGameCenterLink();
    return pLink != nullptr && pLink->TakeConnectionLostInMatch();
}

bool CGameGuiActorLink::TakeReturnToLearnToPlay()
{
    // Reading clears the request, so a second call gives false until the game sets it again.
    const bool bReturn = m_game.GetReturnToLearnToPlay();
    m_game.SetReturnToLearnToPlay(false);
    return bReturn;
}

void CGameGuiActorLink::CloseGameCenterConnection()
{
    const CActorGameCenter* pGameCenter = GetActorGameCenter();
    if (CGameCenterClient* pClient = pGameCenter ? pGameCenter->GetClient() : nullptr)
        pClient->Close();
}

std::string CGameGuiActorLink::MakeSessionName() const
{
    return m_game.MakeSessionName();
}

std::string CGameGuiActorLink::GetGameVersion() const
{
    return Thalk::GetGameVersion().ToString();
}

bool CGameGuiActorLink::IsGameStarting() const
{
    return m_game.IsGameStarting();
}

bool CGameGuiActorLink::IsScreenHelpSeen(const std::string& strScreen) const
{
    const CUserData* pUserData = m_game.GetUserData();
    COptions* pOptions = pUserData ? pUserData->GetOptions() : nullptr;
    return pOptions != nullptr && pOptions->IsPanelHelpSeen(strScreen);
}

// Saves the options at once instead of waiting for SaveOptions. Without options the mark is
// dropped, and IsScreenHelpSeen keeps answering false.
void CGameGuiActorLink::SetScreenHelpSeen(const std::string& strScreen)
{
    const CUserData* pUserData = m_game.GetUserData();
    if (COptions* pOptions = pUserData ? pUserData->GetOptions() : nullptr)
    {
        pOptions->SetPanelHelpSeen(strScreen);
        pOptions->Save();
    }
}

// Draws from the local generator, so the GUI's draws do not move the synchronised one on. The
// value is 0 when there is no generator, which the caller cannot tell from a drawn 0.
std::uint32_t CGameGuiActorLink::NextRandom()
{
    std::uint32_t uiValue = 0;
    if (Sdk::CRandomMT* pRandom = m_game.GetLocalRandom())
        pRandom->NextUInt(uiValue);
    return uiValue;
}

bool CGameGuiActorLink::IsTestAutopilot() const
{
    const CGameScript* pScript = m_game.GetGameScript();
    return pScript != nullptr && pScript->GetBool("Test", false);
}

void CGameGuiActorLink::Quit()
{
    m_game.RequestExit();
}
std::string CGameGuiActorLink::GetUserFolder() const
{
    const CUserData* pUserData = m_game.GetUserData();
    return pUserData != nullptr ? pUserData->GetUserFolder().ToNativeString() : std::string();
}

std::vector<std::pair<std::string, std::string>> CGameGuiActorLink::GetFileBrowserRoots() const
{
    // The Pictures folder of the settings wins; an empty or missing one falls back to HOME, so a
    // home of /home/player gives /home/player/Pictures. With neither, the entry is left out rather
    // than listed with an empty path, and missing user data leaves out the second entry in the
    // same way.
    std::vector<std::pair<std::string, std::string>> vRoots;
    const Sdk::CDataTree* pConfig = m_game.GetGameConfig();
    const Sdk::CDataTree* pBrowser = pConfig != nullptr ? pConfig->GetChild("FileBrowser") : nullptr;
    std::string strPictures = pBrowser != nullptr ? pBrowser->GetChildString("Pictures", "") : std::string();
    if (strPictures.empty())
        if (const char* szHome = std::getenv("HOME"))
            strPictures = std::string(szHome) + "/Pictures";
    if (!strPictures.empty())
        vRoots.emplace_back("Pictures", strPictures);
    if (const CUserData* pUserData = m_game.GetUserData())
        vRoots.emplace_back("Skarvel", pUserData->GetUserFolder().ToNativeString());
    return vRoots;
}

std::vector<CStartMenuLanHost> CGameGuiActorLink::GetLanHosts() const
{
    std::vector<CStartMenuLanHost> vHosts;
    // The cast gives null both when there is no manager and when it is of another kind, so either
    // case ends in an empty list.
    const auto* pNet = dynamic_cast<const CNetCommandManager*>(m_game.GetNetManager());
    if (pNet == nullptr)
        return vHosts;
    for (const NetHostInfo& kHost : pNet->GetPlayersInfo())
    {
        CStartMenuLanHost kEntry;
        kEntry.m_strSessionKey = kHost.m_strSessionKey;
        kEntry.m_strServerName = kHost.m_strPartyName;
        // ParseLanAddress reads this text back when the player joins, so both must change
        // together: the dotted host, a colon, the decimal port.
        kEntry.m_strAddress = kHost.m_kAddress.ToDottedString() + ":" + std::to_string(kHost.m_usPort);
        // Any state but the open one counts as started, so a state added later would show as
        // started too.
        kEntry.m_bStarted = kHost.m_iState != CNetGameData::STATE_OPEN;
        kEntry.m_strLevelName = kHost.m_strLevelName;
        kEntry.m_iPlayerCount = kHost.m_iPlayerCount;
        kEntry.m_iPlayerCapacity = kHost.m_iPlayerCapacity;
        kEntry.m_bPrivate = kHost.m_bPrivate;
        kEntry.m_iRounds = kHost.m_iRounds;
        vHosts.push_back(std::move(kEntry));
    }
    return vHosts;
}

std::vector<std::pair<std::string, std::string>> ListPeerPings(const CNetCommandManager& kNet)
{
    std::vector<std::pair<std::string, std::string>> vPings;
    // The lobby records outlive the session until the next one starts.
    if (!kNet.IsConnected())
        return vPings;
    const std::uint32_t uiLocal = kNet.GetLocalPlayerId();
    for (const auto& [uiId, kPlayer] : kNet.GetPlayers())
    {
        // The local player is left out by id, not by name, so another player of the same name is
        // still listed.
        if (uiId == uiLocal)
            continue;
        std::string strPing;
        Sdk::ToString(strPing, static_cast<int>(kPlayer.m_iAvgPingWithHost));
        vPings.emplace_back(kPlayer.m_sPlayerName, strPing);
    }
    return vPings;
}

std::vector<std::pair<std::string, std::string>> CGameGuiActorLink::GetPeerPings() const
{
    const auto* pNet = dynamic_cast<const CNetCommandManager*>(m_game.GetNetManager());
    return pNet != nullptr ? ListPeerPings(*pNet) : std::vector<std::pair<std::string, std::string>>();
}

void CGameGuiActorLink::ClearLanHosts()
{
    if (auto* pNet = dynamic_cast<CNetCommandManager*>(m_game.GetNetManager()))
        pNet->ClearPlayersInfo();
}

bool CGameGuiActorLink::AskLanForHosts()
{
    auto* pNet = dynamic_cast<CNetCommandManager*>(m_game.GetNetManager());
    return pNet != nullptr && pNet->AskLanForHosts();
}

CGamePlayParameters* CGameGuiActorLink::GetGamePlayParameters() const
{
    return m_game.GetGamePlayParameters();
}

namespace
{
// "a.b.c.d:port" as the LAN list writes it; false for anything else.
bool ParseLanAddress(const std::string& strText, Sdk::CIPv4Address& kAddress, int& iPort)
{
    // The last colon splits host and port. A text with no colon, with nothing before it or with
    // nothing after it is refused.
    const std::size_t uiColon = strText.rfind(':');
    if (uiColon == std::string::npos || uiColon == 0 || uiColon + 1 >= strText.size())
        return false;
    const std::string strPort = strText.substr(uiColon + 1);
    // The digit check also refuses a sign or a space, which atoi would accept. At most five digits
    // keep the number within an int, so atoi cannot overflow; 70000 passes here and is refused by
    // the range check at the end.
    if (strPort.find_first_not_of("0123456789") != std::string::npos || strPort.size() > 5)
        return false;
    // From here on the outputs are written even if the last check fails, so a caller may use them
    // only after true.
    iPort = std::atoi(strPort.c_str());
    const std::string strHost = strText.substr(0, uiColon);
    kAddress = Sdk::CIPv4Address::Parse(strHost);
    // The lenient parser reads anything: only a text it writes back is an address.
    return iPort > 0 && iPort <= 65535 && kAddress.ToDottedString() == strHost;
}
} // namespace

bool CGameGuiActorLink::JoinGameHost(const std::string& strAddress, const std::string& strLevelName, bool bLan,
                                     const CStartMenuNetPlayer& kPlayer)
{
    auto* pNet = dynamic_cast<CNetCommandManager*>(m_game.GetNetManager());
    if (pNet == nullptr)
        return false;
    // For an online game the loopback address and the port of -1 go to InitDataClient as they
    // stand, and the join URL, set before that call, names the game. For a LAN game
    // ParseLanAddress replaces both values, and a text it refuses ends the call before
    // InitDataClient.
    Sdk::CIPv4Address kHost(127, 0, 0, 1);
    int iPort = -1;
    if (bLan)
    {
        if (!ParseLanAddress(strAddress, kHost, iPort))
            return false;
    }
    else
    {
        // The kit finds an online game's host by the game's session hash.
        pNet->SetJoinUrl(strAddress);
    }
    pNet->InitDataClient(kPlayer.m_strLoginName, kPlayer.m_strHeroName, kPlayer.m_uiHeroId, kPlayer.m_strHeroClass,
                         kPlayer.m_strHeroLook, kPlayer.m_kEquipment, kHost, strLevelName, kPlayer.m_strRewardTitle,
                         iPort);
    // The connection's outcome arrives as the connect-complete event.
    return true;
}

bool CGameGuiActorLink::HostGameSession(const CStartMenuNetPlayer& kPlayer, const CStartMenuHostedGame& kGame)
{
    auto* pNet = dynamic_cast<CNetCommandManager*>(m_game.GetNetManager());
    if (pNet == nullptr)
        return false;
    // The session hash is set before InitDataHost, the advertised rounds after it. The rounds are
    // read once, so a later change of the parameters needs another call to SetAdvertisedRounds to
    // show in the LAN answers.
    pNet->SetHostName(kGame.m_strSessionHash);
    pNet->InitDataHost(kPlayer.m_strLoginName, kPlayer.m_strHeroName, kPlayer.m_uiHeroId, kPlayer.m_strHeroClass,
                       kPlayer.m_strHeroLook, kPlayer.m_kEquipment, kGame.m_strSessionName, kGame.m_strGameName,
                       kGame.m_strLevelName, kGame.m_iLevelId, kPlayer.m_strRewardTitle);
    // The LAN answers tell the game's rounds, which the joining peers play.
    if (const CGamePlayParameters* pParameters = m_game.GetGamePlayParameters())
        pNet->SetAdvertisedRounds(pParameters->GetCurrent().m_iRoundsNumber);
    // Success is judged by the manager's state after InitDataHost: the call counts as done only if
    // the manager is now the host.
    return pNet->IsHost();
}
} // namespace Thalk
