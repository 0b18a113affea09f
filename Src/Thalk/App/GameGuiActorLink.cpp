#include "Thalk/App/GameGuiActorLink.h"
#include "Thalk/App/GameReplayScreenLink.h"

#include "Sdk/Data/DataTree.h"

#include "Thalk/App/Game.h"
#include "Thalk/App/GameScript.h"
#include "Thalk/App/Product.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/GameCenter/ActorGameCenter.h"
#include "Thalk/Gfx/Renderer.h"
#include "Thalk/Localize/Localize.h"
#include "Thalk/Net/NetCommandManager.h"
#include "Thalk/Sound/SoundManager.h"
#include "Thalk/UserData/Options.h"
#include "Thalk/UserData/UserData.h"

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

// The match actor keeps no launch mode yet: every match is a played one (0).
int CGameGuiActorLink::GetMatchLaunchMode() const
{
    const CActorGame* pRoot = m_game.GetActor();
    return pRoot != nullptr && pRoot->GetMatch() != nullptr ? 0 : -1;
}

bool CGameGuiActorLink::GetLocalizedText(const std::string& strLabel, std::string& strText) const
{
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

std::string CGameGuiActorLink::GetSessionName() const
{
    return m_game.MakeSessionName();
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

void CGameGuiActorLink::SetScreenHelpSeen(const std::string& strScreen)
{
    const CUserData* pUserData = m_game.GetUserData();
    if (COptions* pOptions = pUserData ? pUserData->GetOptions() : nullptr)
    {
        pOptions->SetPanelHelpSeen(strScreen);
        pOptions->Save();
    }
}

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
std::vector<std::pair<std::string, std::string>> CGameGuiActorLink::GetFileBrowserRoots() const
{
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
    const auto* pNet = dynamic_cast<const CNetCommandManager*>(m_game.GetNetManager());
    if (pNet == nullptr)
        return vHosts;
    for (const NetHostInfo& kHost : pNet->GetPlayersInfo())
    {
        CStartMenuLanHost kEntry;
        kEntry.m_strSessionKey = kHost.m_strSessionKey;
        kEntry.m_strServerName = kHost.m_strPartyName;
        kEntry.m_strAddress = kHost.m_kAddress.ToDottedString() + ":" + std::to_string(kHost.m_usPort);
        kEntry.m_bStarted = kHost.m_iState != CNetGameData::STATE_OPEN;
        kEntry.m_strLevelName = kHost.m_strLevelName;
        kEntry.m_iPlayerCount = kHost.m_iPlayerCount;
        kEntry.m_iPlayerCapacity = kHost.m_iPlayerCapacity;
        kEntry.m_bPrivate = kHost.m_bPrivate;
        vHosts.push_back(std::move(kEntry));
    }
    return vHosts;
}

void CGameGuiActorLink::ClearLanHosts()
{
    if (auto* pNet = dynamic_cast<CNetCommandManager*>(m_game.GetNetManager()))
        pNet->ClearPlayersInfo();
}

CGamePlayParameters* CGameGuiActorLink::GetGamePlayParameters() const
{
    return m_game.GetGamePlayParameters();
}
} // namespace Thalk
