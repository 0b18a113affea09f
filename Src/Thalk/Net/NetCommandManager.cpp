#include "Thalk/Net/NetCommandManager.h"

#include "Sdk/App/Actor.h"
#include "Sdk/Common/Log.h"
#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Gui/ActorGui.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"

#include <cmath>

namespace Thalk
{
namespace
{
constexpr const char* CHECK_GOTOPOS = "CheckGotopos";

// Whether the character's current command is a move, and how far it still goes.
bool GetGotoPosMotion(std::int32_t idActor, CGotoPosMotion& kMotion)
{
    const CActorMatch* pMatch = GetActorMatch();
    const CCharacter* pCharacter = pMatch ? pMatch->FindCharacterById(idActor) : nullptr;
    if (!pCharacter)
        return false;
    kMotion.m_bMoving = pCharacter->GetCurrentCommand().m_iKind == COMMAND_MOVING;
    const NiPoint3 kTarget = pCharacter->GetTargetPosition();
    const NiPoint3 kPosition = pCharacter->GetPosition();
    kMotion.m_fDistanceLeft = std::hypot(kTarget.x - kPosition.x, kTarget.y - kPosition.y);
    return true;
}
} // namespace

CNetCommandManager::CNetCommandManager()
{
    GetTurnEngine().SetLocalFilter([this](CNetCommandList& vkCommands) { FilterLocalCommands(vkCommands); });
}

CNetCommandManager::~CNetCommandManager() = default;

void CNetCommandManager::ResetLobby()
{
    m_bLoadingGame = false;
    m_bPaused = false;
    m_mapPlayers.clear();
    m_mapCommandsReceived.clear();
    m_mapCommandsMade.clear();
    m_mapBuySpellMade.clear();
    m_mapBuySpellReceived.clear();
    m_vecDeferredDestroyedPlayers.clear();
    ResetCrc();
}

bool CNetCommandManager::Init(const Sdk::CDataTree* pNode, bool bHost, const Sdk::CIPv4Address& address,
                              const std::string& strName, int iPort, int iMaxPlayers)
{
    if (!CNetManager::Init(pNode, bHost, address, strName, iPort, iMaxPlayers))
        return false;
    ResetLobby();
    return true;
}

bool CNetCommandManager::InitDefault(const Sdk::CDataTree* pNode)
{
    if (!CNetManager::InitDefault(pNode))
        return false;
    ResetLobby();
    m_kGotoPosFilter = CGotoPosFilter();
    m_uiCrcCheckElapsed = 0;
    m_uiCrcCheckInterval = CRC_CHECK_INTERVAL;
    return true;
}

void CNetCommandManager::Release()
{
    m_kGotoPosFilter = CGotoPosFilter();
    ResetCrc();
    CNetManager::Release();
}

void CNetCommandManager::FilterLocalCommands(CNetCommandList& vkCommands)
{
    m_kGotoPosFilter.Filter(vkCommands, GetTurnEngine().GetSimTimeMs(), GetTurnDuration(),
                            GetScriptBool(CHECK_GOTOPOS, true), &GetGotoPosMotion);
}

bool CNetCommandManager::Step(std::uint32_t uiStepMs)
{
    if (!CNetManager::Step(uiStepMs))
        return false;
    // The timer of the host-pulsed checksum checks, which run each time it passes its interval.
    if (IsLockstepRunning())
    {
        m_uiCrcCheckElapsed += uiStepMs;
        if (m_uiCrcCheckElapsed > m_uiCrcCheckInterval)
        {
            m_uiCrcCheckElapsed -= m_uiCrcCheckInterval;
            if (IsHPMode())
                CheckPendingCrcs();
        }
    }
    return true;
}

void CNetCommandManager::PostEvent(Sdk::CStateMsg& message)
{
    Sdk::CActor* pRoot = m_pEventRoot;
    if (pRoot == nullptr)
        pRoot = GetActorGame();
    if (pRoot != nullptr)
        pRoot->SendMessage(&message, true);
}

void CNetCommandManager::PostGuiMessage(Sdk::CStateMsg& message)
{
    Sdk::CActor* pGui = m_pEventGui;
    if (pGui == nullptr)
    {
        CActorGame* pRoot = GetActorGame();
        pGui = pRoot ? pRoot->GetGui() : nullptr;
    }
    if (pGui != nullptr)
        pGui->SendMessage(&message, false);
}

bool CNetCommandManager::LogReceived(const char* szMessage, std::uint32_t uiValue)
{
    Sdk::CLog::Printf(GetLog(), "Net: %s (%u) received; the lobby does not act on it yet", szMessage, uiValue);
    return true;
}

bool CNetCommandManager::ReceiveStartCountdown()
{
    return LogReceived("StartCountdown", 0);
}

bool CNetCommandManager::ReceiveGotoLoading(bool bHPMode, std::uint32_t)
{
    SetDesynchronized(false);
    m_uiCrcMismatchCount = 0;
    return LogReceived("GotoLoading", bHPMode ? 1 : 0);
}

bool CNetCommandManager::ReceiveCreatePlayer(const std::uint8_t* pData, std::uint32_t)
{
    return LogReceived("CreatePlayer", std::uint32_t(pData[4]) | std::uint32_t(pData[5]) << 8);
}

bool CNetCommandManager::ReceiveDestroyPlayer(std::uint32_t uiPlayer)
{
    return LogReceived("DestroyPlayer", uiPlayer);
}

bool CNetCommandManager::ReceiveHostDisconnect(std::uint32_t uiHost)
{
    return LogReceived("HostDisconnect", uiHost);
}

bool CNetCommandManager::ReceiveHostDisconnectOK(std::uint32_t uiPlayer)
{
    return LogReceived("HostDisconnectOK", uiPlayer);
}

bool CNetCommandManager::ReceiveTeamSelect(std::uint32_t uiPlayer, std::uint32_t)
{
    return LogReceived("TeamSelect", uiPlayer);
}

bool CNetCommandManager::ReceiveChooseHero(const std::uint8_t*, std::uint32_t uiSize)
{
    return LogReceived("ChooseHero", uiSize);
}

bool CNetCommandManager::ReceiveAveragePings(const std::uint8_t*, std::uint32_t uiSize)
{
    return LogReceived("AvgPingWithHost", uiSize);
}

bool CNetCommandManager::ReceivePause(const std::uint8_t*, std::uint32_t uiSize)
{
    return LogReceived("Pause", uiSize);
}

bool CNetCommandManager::ReceiveReadyState(std::uint32_t uiPlayer, bool)
{
    return LogReceived("ReadyState", uiPlayer);
}

bool CNetCommandManager::ReceiveAllReadyStates(const std::uint8_t*, std::uint32_t uiSize)
{
    return LogReceived("AllReadyStates", uiSize);
}
} // namespace Thalk
