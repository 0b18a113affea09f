/*
 * Runs the game's side of the network session: it starts a host or client session, keeps the list
 * of LAN games found, thins local commands and delivers events to the game actors. Hosting and
 * joining take the same path: re-initialise the session, fill the data blocks, then publish them
 * and connect, and the blocks must be filled before that last step. A LAN search puts its question
 * through a client session, and the answers come back as host responses that build a sorted list
 * and refresh the GUI. Step drives the timer of the checksum checks, and three script functions
 * reach the manager through the global instance.
 */
#include "Thalk/Net/NetCommandManager.h"

#include "Sdk/App/Actor.h"
#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Net/RakNet2/NetManagerRakNet2.h"
#include "Sdk/Script/Script.h"
#include "Thalk/App/GameScript.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"
#include "Thalk/Game/Actors/Game/StateGame.h"
#include "Thalk/Game/Actors/Gui/ActorGui.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Net/NetEvents.h"

#include <algorithm>
#include <cmath>

namespace Thalk
{
namespace
{
constexpr const char* CHECK_GOTOPOS = "CheckGotopos";

// Whether the character's current command is a move, and how far it still goes.
bool GetGotoPosMotion(std::int32_t idActor, CGotoPosMotion& kMotion)
{
    // Without a match, or for an id the match does not know, the answer is false and kMotion keeps
    // what the caller put in it.
    const CActorMatch* pMatch = GetActorMatch();
    const CCharacter* pCharacter = pMatch ? pMatch->FindCharacterById(idActor) : nullptr;
    if (!pCharacter)
        return false;
    kMotion.m_bMoving = pCharacter->GetCurrentCommand().m_iKind == COMMAND_MOVING;
    const NiPoint3 kTarget = pCharacter->GetTargetPosition();
    const NiPoint3 kPosition = pCharacter->GetPosition();
    // The distance is measured in the x-y plane and height is ignored: from (0, 0) to (3, 4) it is
    // 5 whatever the two z values are.
    kMotion.m_fDistanceLeft = std::hypot(kTarget.x - kPosition.x, kTarget.y - kPosition.y);
    return true;
}
} // namespace

CNetCommandManager::CNetCommandManager()
{
    // The lambda holds a bare this, so the filter may be called only while this manager lives.
    // FilterLocalCommands is virtual, so a derived manager's override is the one that runs once
    // construction is over.
    GetTurnEngine().SetLocalFilter([this](CNetCommandList& vkCommands) { FilterLocalCommands(vkCommands); });
}

CNetCommandManager::~CNetCommandManager() = default;

namespace
{
CNetCommandManager* ConsoleNet()
{
    // The cast gives null both when there is no manager and when the instance is of another class,
    // so the script functions need just one test.
    return dynamic_cast<CNetCommandManager*>(CNetManager::s_pInstance);
}
int ScriptLaunchSolo(lua_State*)
{
    Sdk::CScript* pHost = Sdk::CScript::GetInstance();
    CNetCommandManager* pNet = ConsoleNet();
    // A Lua function answers its number of results: returning 0 here gives the script no value at
    // all, which differs from the number 0 that the other functions push for a refusal.
    if (pHost == nullptr || pNet == nullptr)
        return 0;
    pNet->LaunchSolo();
    return pHost->PushNumber(1);
}
int ScriptHFM(lua_State*)
{
    Sdk::CScript* pHost = Sdk::CScript::GetInstance();
    CNetCommandManager* pNet = ConsoleNet();
    if (pHost == nullptr || pNet == nullptr)
        return 0;
    return pHost->PushNumber(pNet->SetHostForwardMode(pHost->GetArg<bool>(0)) ? 1 : 0);
}
int ScriptSendReadyState(lua_State*)
{
    Sdk::CScript* pHost = Sdk::CScript::GetInstance();
    CNetCommandManager* pNet = ConsoleNet();
    if (pHost == nullptr || pNet == nullptr)
        return 0;
    return pHost->PushNumber(pNet->SendReadyState(pHost->GetArg<bool>(0)) ? 1 : 0);
}
} // namespace

void CNetCommandManager::RegisterConsoleCommands()
{
    // The base's commands are registered first and do not depend on the script host tested below.
    CNetManager::RegisterConsoleCommands();
    Sdk::CScript* pHost = GetGameScript() != nullptr ? GetGameScript()->GetHost() : nullptr;
    if (pHost == nullptr)
        return;
    pHost->RegisterFunction("LaunchSolo", &ScriptLaunchSolo);
    pHost->RegisterFunction("HFM", &ScriptHFM);
    pHost->RegisterFunction("SendReadyState", &ScriptSendReadyState);
}

void CNetCommandManager::ResetLobby()
{
    // Forgets players, command texts and checksum records so that nothing of an earlier session is
    // compared with the new one. The LAN list and the GotoPos filter are deliberately not part of
    // this reset; Release clears both.
    m_bLoadingGame = false;
    m_bPaused = false;
    m_mapPlayers.clear();
    m_mapPlayerNames.clear();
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
    // The base goes first: when it fails, the lobby state stays as it was.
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
    // Unlike Init, this also starts a new GotoPos filter, so the filter's time stamp is lost here
    // and in Release but not by Init itself.
    m_kGotoPosFilter = CGotoPosFilter();
    m_uiCrcCheckElapsed = 0;
    m_uiCrcCheckInterval = CRC_CHECK_INTERVAL;
    return true;
}

void CNetCommandManager::Release()
{
    // The player maps are not emptied here; they last until the next successful Init or
    // InitDefault calls ResetLobby.
    m_kGotoPosFilter = CGotoPosFilter();
    m_vecLanHosts.clear();
    ResetCrc();
    CNetManager::Release();
}

namespace
{
const Sdk::CDataTree* GetNetSettings()
{
    // Each link of the chain may be missing, so callers must be ready for a null node.
    const CGameActorsHost* pHost = GetGameActorsHost();
    const Sdk::CDataTree* pConfig = pHost ? pHost->GetGameConfig() : nullptr;
    return pConfig ? pConfig->GetChild("Net") : nullptr;
}

// The level file's CRC as the level information gives it; 0 for a level it
// has no record of.
std::uint32_t GetLevelCrc(Sdk::CLog* pLog, const std::string& strLevel)
{
    // An empty name gives 0 without a log line, since having no level is a normal case; a name
    // that is not found is logged below.
    DataInfoManager* pInfos = DataInfoManager::GetInstance();
    if (pInfos == nullptr || strLevel.empty())
        return 0;
    const auto it = pInfos->GetLevelInfo(strLevel, false);
    if (it == pInfos->GetLevels().end())
    {
        Sdk::CLog::Printf(pLog, "No level information for '%s': level CRC 0", strLevel.c_str());
        return 0;
    }
    return it->second.second.uiChecksum;
}

// The address as the logs show it: its four bytes read as one little-endian integer.
std::int32_t AddressWord(const Sdk::CIPv4Address& kAddress)
{
    return std::int32_t(std::uint32_t(kAddress.GetByte(0)) | std::uint32_t(kAddress.GetByte(1)) << 8 |
                        std::uint32_t(kAddress.GetByte(2)) << 16 | std::uint32_t(kAddress.GetByte(3)) << 24);
}
} // namespace

bool CNetCommandManager::ReinitForSession(bool bHost, const Sdk::CIPv4Address& kAddress,
                                          const std::string& strPlayerName, int iPort)
{
    // The result is not looked at: a session that could not start simply
    // never connects, and its records are made all the same.
    Reinit(GetNetSettings(), bHost, kAddress, strPlayerName, iPort, int(MAX_PLAYERS));
    SetLAN(IsLanSession());
    // True says that both data blocks exist, not that the session started. FillPlayerData and the
    // host's code dereference the blocks without a test of their own, so callers must stop on
    // false.
    return m_pData != nullptr && m_pPlayerData != nullptr;
}

void CNetCommandManager::FillPlayerData(const std::string& strCharacterName, std::uint32_t uiHeroId,
                                        const std::string& strHeroType, const std::string& strHeroCustom,
                                        const NetInventoryInfo& kInventory, const std::string& strLevelName,
                                        const std::string& strHeroReward)
{
    // Needs a non-null player block, which ReinitForSession has just confirmed for both callers.
    CNetPlayerData& kData = *m_pPlayerData;
    FillTextField(kData.m_szCharacterName, CNetPlayerData::NAME_FIELD, strCharacterName);
    FillTextField(kData.m_szHeroReward, CNetPlayerData::NAME_FIELD, strHeroReward);
    kData.m_uiHeroId = uiHeroId;
    FillTextField(kData.m_szHeroType, CNetPlayerData::NAME_FIELD, strHeroType);
    FillTextField(kData.m_szHeroCustom, CNetPlayerData::LOOK_FIELD, strHeroCustom);
    kData.m_kInventory = kInventory;
    // A level without a record publishes CRC 0, the same value as no level.
    kData.m_uiLevelCrc = GetLevelCrc(GetLog(), strLevelName);
}

void CNetCommandManager::PublishAndConnect(bool bHost)
{
    // Only a host has a game to describe; a client publishes its player block alone.
    if (bHost)
        SetAdvertiseData(m_pData.get(), sizeof(CNetGameData));
    SetPlayerData(m_pPlayerData.get(), sizeof(CNetPlayerData));
    SetPeerOption(30000);
    // Connecting comes last, so that the game and player data are already set when peers can be
    // reached.
    Connect();
}

void CNetCommandManager::InitDataHost(const std::string& strPlayerName, const std::string& strCharacterName,
                                      std::uint32_t uiHeroId, const std::string& strHeroType,
                                      const std::string& strHeroCustom, const NetInventoryInfo& kInventory,
                                      const std::string& strSessionKey, const std::string& strPartyName,
                                      const std::string& strLevelName, std::int32_t iLevelId,
                                      const std::string& strHeroReward)
{
    // Tested before the re-initialisation, and once more by ReinitForSession after it.
    if (!m_pData)
    {
        SDK_ASSERT_TEXT(false, "false", "m_pData musn't be null");
        return;
    }
    if (!ReinitForSession(true, GetUrl(), strPlayerName, -1))
        return;
    // The description is written after the re-initialisation and before PublishAndConnect hands
    // the block over.
    m_pData->SetPartyName(strPartyName);
    m_pData->SetSessionKey(strSessionKey);
    m_pData->SetLevelName(strLevelName);
    m_pData->m_iLevelId = iLevelId;
    // The level of the game the game center has us in; none for a LAN or direct game.
    std::string strCurrentLevel;
    // The CRC is thus taken for the game center's level and not for strLevelName, which is only
    // advertised. With no current game the name stays empty and the host publishes CRC 0.
    if (const DataInfoManager* pInfos = DataInfoManager::GetInstance())
        strCurrentLevel = pInfos->GetCurrentGame().levelname();
    FillPlayerData(strCharacterName, uiHeroId, strHeroType, strHeroCustom, kInventory, strCurrentLevel, strHeroReward);
    Trace(2, "InitDataHost de '%s @ %s'", strCharacterName.c_str(), strPlayerName.c_str());
    Trace(2, "%s", kInventory.ToDumpText().c_str());
    PublishAndConnect(true);
}

void CNetCommandManager::InitDataClient(const std::string& strPlayerName, const std::string& strCharacterName,
                                        std::uint32_t uiHeroId, const std::string& strHeroType,
                                        const std::string& strHeroCustom, const NetInventoryInfo& kInventory,
                                        const Sdk::CIPv4Address& kHost, const std::string& strLevelName,
                                        const std::string& strHeroReward, int iHostPort)
{
    if (!m_pData)
    {
        SDK_ASSERT_TEXT(false, "false", "m_pData musn't be null");
        return;
    }
    // Set before the session is tried, so the script variable changes even if the
    // re-initialisation then fails.
    SetScriptVariable("Level", strLevelName);
    // A host on this machine holds its port: a client joining it directly
    // binds no second socket there.
    if (iHostPort > 0)
        SetPortAllocation(0);
    // With the default port of -1 the port allocation above is left alone and the settings' port
    // is used.
    if (!ReinitForSession(false, kHost, strPlayerName, iHostPort))
        return;
    FillPlayerData(strCharacterName, uiHeroId, strHeroType, strHeroCustom, kInventory, strLevelName, strHeroReward);
    Trace(2, "InitDataClient de '%s @ %s'", strCharacterName.c_str(), strPlayerName.c_str());
    Trace(2, "%s", kInventory.ToDumpText().c_str());
    PublishAndConnect(false);
}

void CNetCommandManager::SetAdvertisedRounds(std::int32_t iRounds)
{
    if (m_pData)
        m_pData->SetRounds(iRounds);
}

void CNetCommandManager::AlertHostResponse(const CNetGameData* pAnswer, const Sdk::CGameUrl& kFrom)
{
    if (pAnswer == nullptr)
    {
        SDK_ASSERT_TEXT(false, "false", "CNetGameData NULL");
        return;
    }
    const std::string strParty = pAnswer->GetPartyName();
    const std::string strKey = pAnswer->GetSessionKey();
    Trace(2, "AlertHostResponse for server %s ip=%d", strParty.c_str(), AddressWord(kFrom.m_Address));
    // An answer is a repeat when address, port, party name and key all agree. Two games on one
    // machine differ by port and get an entry each. A repeat leaves the first entry unchanged and
    // posts no refresh: a count of 1 player stays 1 even if the later answer says 3, until the
    // list is cleared.
    for (const NetHostInfo& kHost : m_vecLanHosts)
    {
        if (kHost.m_kAddress == kFrom.m_Address && kHost.m_usPort == kFrom.m_usPort &&
            kHost.m_strPartyName == strParty && kHost.m_strSessionKey == strKey)
            return;
    }
    // Bounds the list, since the number of answers is decided by the network and not by this peer.
    if (m_vecLanHosts.size() >= MAX_LAN_HOSTS)
    {
        Trace(1, "LAN list full (%u hosts): %s ignored", unsigned(MAX_LAN_HOSTS), strParty.c_str());
        return;
    }
    NetHostInfo kHost;
    kHost.m_strSessionKey = strKey;
    kHost.m_strPartyName = strParty;
    kHost.m_kAddress = kFrom.m_Address;
    kHost.m_usPort = kFrom.m_usPort;
    kHost.m_iState = pAnswer->m_iState;
    kHost.m_strLevelName = pAnswer->GetLevelName();
    kHost.m_iLevelId = pAnswer->m_iLevelId;
    kHost.m_iPlayerCount = pAnswer->m_iPlayerCount;
    kHost.m_iPlayerCapacity = pAnswer->m_iPlayerCapacity;
    kHost.m_bPrivate = pAnswer->m_bPrivate != 0;
    kHost.m_iRounds = pAnswer->GetRounds();
    Trace(2, "Add server %s ip=%d in Host list", strParty.c_str(), AddressWord(kFrom.m_Address));
    // Finds the first entry whose address is not lower, which keeps the list ascending without a
    // sort. With entries ending in .2 and .5, a new .3 goes between them, and a second .5 goes
    // before the first.
    const auto it =
        std::find_if(m_vecLanHosts.begin(), m_vecLanHosts.end(),
                     [&kFrom](const NetHostInfo& kEntry) { return !(kEntry.m_kAddress < kFrom.m_Address); });
    m_vecLanHosts.insert(it, kHost);
    // Posted after the insertion, so that the GUI reads a list which already holds the new host.
    CStateMsgGuiLanGameRefresh kRefresh;
    PostGuiMessage(kRefresh);
}

bool CNetCommandManager::AlertHostResponse(const CNetEventHostResponse& kAnswer)
{
    CNetGameData kData;
    // False means the bytes were no game record. True does not mean that the list grew: a repeat
    // or a full list also ends in true.
    if (!CNetGameData::FromBytes(kAnswer.m_vResponse.data(), kAnswer.m_vResponse.size(), kData))
        return false;
    AlertHostResponse(&kData, kAnswer.m_kFrom);
    return true;
}

bool CNetCommandManager::CanJoinLanHost(const NetHostInfo& kHost, const std::string& strSessionKey)
{
    // A host that is not in the open state is refused even when the key matches.
    return kHost.m_iState == CNetGameData::STATE_OPEN && kHost.m_strSessionKey == strSessionKey;
}

bool CNetCommandManager::EnumerateLanHosts(const Sdk::CIPv4Address& kAddress, int iFirstPort, int iPortCount)
{
    // Checked before the casts below, which would wrap a larger number: 65537 would become port 1.
    if (iFirstPort <= 0 || iFirstPort > 65535 || iPortCount <= 0)
        return false;
    return EnumerateHosts(kAddress, std::uint16_t(iFirstPort),
                          std::uint16_t(std::min<int>(iPortCount, int(MAX_ENUM_PORTS))));
}

bool CNetCommandManager::AskLanForHosts()
{
    // A question under way is left to finish; asking again neither restarts it nor changes its
    // address.
    if (IsEnumeratingHosts())
        return true;
    const Sdk::CDataTree* pSettings = GetNetSettings();
    const Sdk::CDataTree* pSearch = pSettings != nullptr ? pSettings->GetChild("LanSearch") : nullptr;
    const std::string strAddress =
        pSearch != nullptr ? pSearch->GetChildString("Address", "127.0.0.1") : std::string("127.0.0.1");
    const Sdk::CIPv4Address kAddress = Sdk::CIPv4Address::Parse(strAddress);
    // The lenient parser reads anything: only a text it writes back is an address.
    if (kAddress.ToDottedString() != strAddress)
    {
        Trace(0, "LanSearch address '%s' is no IPv4 address: nothing asked", strAddress.c_str());
        return false;
    }
    const int iPortCount = pSearch != nullptr ? pSearch->GetChildInt("Ports", 8) : 8;
    int iFirstPort = pSettings != nullptr ? pSettings->GetChildInt("Port", int(DEFAULT_PORT)) : int(DEFAULT_PORT);
    // The script variable "NetPort" overrides the settings' port, which itself falls back on
    // DEFAULT_PORT.
    iFirstPort = GetScriptInt("NetPort", iFirstPort);
    // Answers reach only a client session; one of its own on any port keeps
    // the game port free for a host on this machine.
    const Sdk::Win32::RakNet2::CNetManagerRakNet2* pSession = GetSession();
    // A started LAN client that is not connected can be reused, so repeated searches keep one
    // session. In every other case a new one replaces it, which ends a game this peer hosts or has
    // joined.
    if (!IsLanSession() || pSession == nullptr || !pSession->IsStarted() || IsHost() || IsConnected())
    {
        // The LAN mode and the free choice of port are set before Reinit, which starts the session
        // with them.
        SetLanSession(true);
        SetPortAllocation(0);
        if (!Reinit(pSettings, false, Sdk::CIPv4Address(127, 0, 0, 1), std::string(), 0, int(MAX_PLAYERS)))
            return false;
    }
    // Another program answers in one of its frames: the question waits for it.
    SetHostsEnumTimeout(std::max(1, pSearch != nullptr ? pSearch->GetChildInt("Timeout", 2000) : 2000));
    return EnumerateLanHosts(kAddress, iFirstPort, iPortCount);
}

void CNetCommandManager::FilterLocalCommands(CNetCommandList& vkCommands)
{
    // The script variable is read at each call, so the filter can be switched during a game. Time
    // is the lockstep's simulation time, not the clock of the machine.
    m_kGotoPosFilter.Filter(vkCommands, GetTurnEngine().GetSimTimeMs(), GetTurnDuration(),
                            GetScriptBool(CHECK_GOTOPOS, true), &GetGotoPosMotion);
}

bool CNetCommandManager::Step(std::uint32_t uiStepMs)
{
    // When the base's step fails, the checksum timer does not advance either.
    if (!CNetManager::Step(uiStepMs))
        return false;
    // The timer of the host-pulsed checksum checks, which run each time it passes its interval.
    if (IsLockstepRunning())
    {
        m_uiCrcCheckElapsed += uiStepMs;
        if (m_uiCrcCheckElapsed > m_uiCrcCheckInterval)
        {
            // Subtracting keeps the surplus, so the average pace holds: 2400 + 200 = 2600 passes
            // 2500 and leaves 100. Exactly 2500 does not fire yet. At most one check runs per
            // step: 5200 leaves 2700, and the next step fires again.
            m_uiCrcCheckElapsed -= m_uiCrcCheckInterval;
            // The interval is used up in either mode; without host-pulsed mode no check follows.
            if (IsHPMode())
                CheckPendingCrcs();
        }
    }
    return true;
}

void CNetCommandManager::PostEvent(Sdk::CStateMsg& message)
{
    // An actor given to SetEventRoot goes before the game's own root; with neither, the message is
    // dropped.
    Sdk::CActor* pRoot = m_pEventRoot;
    if (pRoot == nullptr)
        pRoot = GetActorGame();
    if (pRoot != nullptr)
        pRoot->SendMessage(&message, true);
}

bool CNetCommandManager::IsTurnHostLost() const
{
    const DataInfoManager* pInfos = DataInfoManager::GetInstance();
    // Without a data manager the host counts as present.
    return pInfos != nullptr && pInfos->m_bHostDisconnected;
}

void CNetCommandManager::OnTurnHostLost()
{
    Trace(1, "Net(T %04u): the host was lost before the first turn", GetTurn());
    // With no match there is nothing to end, and the trace is all that remains.
    if (CActorMatch* pMatch = GetActorMatch())
        EndMatchOnHostLost(*pMatch);
}

void CNetCommandManager::PostGuiMessage(Sdk::CStateMsg& message)
{
    // The GUI target falls back separately from the event root: with a root set but a null GUI,
    // these messages still go to the game's own GUI.
    Sdk::CActor* pGui = m_pEventGui;
    if (pGui == nullptr)
    {
        CActorGame* pRoot = GetActorGame();
        pGui = pRoot ? pRoot->GetGui() : nullptr;
    }
    if (pGui != nullptr)
        pGui->SendMessage(&message, false);
}

} // namespace Thalk
