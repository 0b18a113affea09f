/*
 * Ties the SDK's network session, the lockstep turn engine, the game's events and the script
 * console together. Bytes enter through ReceiveBuffer, from the network or looped back in solo
 * mode; CheckMessage filters them, then they go to the turn engine or to DispatchMessage, whose
 * handlers post events or change state. Commands are queued by MakeCommand and come back from the
 * engine through CTurnReceiver. Turn settings live in fields here and reach the engine through
 * PushTurnSettings, which must follow a change to them. Init begins with Release, which puts the
 * object back into solo mode with zero durations.
 */
#include "Thalk/Net/NetManager.h"

#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/ReplayManager/ReplayManager.h"

#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Net/RakNet2/NetManagerRakNet2.h"
#include "Sdk/Script/Script.h"
#include "Sdk/Utility/Any.h"
#include "Thalk/App/GameScript.h"
#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Game/StateMsgs.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Gui/Match/GuiMiniMap.h"
#include "Thalk/Net/NetEvents.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace Thalk
{
// The console commands are plain functions with no context argument, so this pointer is how they
// find the manager.
CNetManager* CNetManager::s_pInstance = nullptr;

namespace
{
// Four signature bytes plus the CHAT_TEXT bytes of the text field, whose last byte is left for the
// terminating zero.
constexpr std::uint32_t CHAT_SIZE = 1028;
constexpr std::uint32_t CHAT_TEXT = 1024;
// A match chat line: the chat message and its channel byte.
constexpr std::uint32_t MATCH_CHAT_SIZE = CHAT_SIZE + 1;
// Inclusive limits, in bytes, for a whole ChooseHero message with its signature counted;
// CheckMessage uses them because that message has no single size.
constexpr std::uint32_t CHOOSE_HERO_MIN = 265;
constexpr std::uint32_t CHOOSE_HERO_MAX = 776;

// Builds the value low byte first whatever the machine's own order: bytes 01 02 00 00 give 513.
// The widening casts come before the shifts because a byte would otherwise be promoted to a signed
// int, which a shift by 24 can overflow.
std::uint32_t ReadU32(const std::uint8_t* pBytes)
{
    return std::uint32_t(pBytes[0]) | std::uint32_t(pBytes[1]) << 8 | std::uint32_t(pBytes[2]) << 16 |
           std::uint32_t(pBytes[3]) << 24;
}

float ReadFloat(const std::uint8_t* pBytes)
{
    const std::uint32_t uiBits = ReadU32(pBytes);
    float fValue = 0.0f;
    // The bits are copied rather than read through a cast pointer, which would break the aliasing
    // rules. The bytes 00 00 80 3F become 0x3F800000, which is 1.0.
    std::memcpy(&fValue, &uiBits, sizeof fValue);
    return fValue;
}

// The inverse of ReadU32: 513 is written as 01 02 00 00, so the two must change together.
void WriteU32(std::uint8_t* pBytes, std::uint32_t uiValue)
{
    for (int i = 0; i < 4; ++i)
        pBytes[i] = static_cast<std::uint8_t>(uiValue >> (8 * i));
}

void WriteFloat(std::uint8_t* pBytes, float fValue)
{
    std::uint32_t uiBits = 0;
    std::memcpy(&uiBits, &fValue, sizeof uiBits);
    WriteU32(pBytes, uiBits);
}

// The size a fixed-size message must have; 0 for the variable ones.
std::uint32_t FixedSize(std::uint32_t uiSignature)
{
    // The signature is itself the index, so the entries must stay in the order of the message
    // numbers: signature 15 must be exactly 144 bytes long. A zero entry, like a signature past
    // the end, leaves the size to the other rules in CheckMessage.
    static const std::uint32_t s_auiSizes[] = {0,  0, 4,  12,  1124, 8, 8, 8,  12, 0, 16, 8,
                                               40, 8, 12, 144, 0,    8, 8, 24, 0,  4, 4,  12};
    return uiSignature < sizeof s_auiSizes / sizeof s_auiSizes[0] ? s_auiSizes[uiSignature] : 0;
}

// Messages only the session host may send.
bool IsHostOnly(std::uint32_t uiSignature)
{
    // CheckMessage asks this before a handler runs. A new message that peers should accept from
    // the host alone has to be listed here, since the default lets it through from anyone.
    switch (uiSignature)
    {
    case NetMessage_StartCountdown:
    case NetMessage_GotoLoading:
    case NetMessage_CreatePlayer:
    case NetMessage_DestroyPlayer:
    case NetMessage_HostDisconnect:
    case NetMessage_ChangeSync:
    case NetMessage_AvgPingWithHost:
    case NetMessage_HostBatch:
    case NetMessage_HostForwardMode:
    case NetMessage_AllReadyStates:
    case NetMessage_SyncOk:
    case NetMessage_HPMode:
        return true;
    default:
        return false;
    }
}

// Messages whose body names their sender (a u32 at offset 4; a byte for 15).
bool NamesSender(std::uint32_t uiSignature)
{
    switch (uiSignature)
    {
    case NetMessage_HostDisconnectOK:
    case NetMessage_TeamSelect:
    case NetMessage_ChooseHero:
    case NetMessage_Pause:
    case NetMessage_Crc:
        return true;
    default:
        return false;
    }
}

// A text field read only up to its end, and terminated there.
std::string ReadText(const std::uint8_t* pBytes, std::uint32_t uiField)
{
    // Without a zero in the field the whole field is taken, so the read stays inside uiField bytes
    // even when the text is not terminated.
    const auto* pEnd = static_cast<const std::uint8_t*>(std::memchr(pBytes, 0, uiField));
    return std::string(reinterpret_cast<const char*>(pBytes), pEnd ? std::uint32_t(pEnd - pBytes) : uiField);
}

// Gives null for a level without a name; SetDebugLevel then stores the level but logs nothing.
const char* DebugLevelName(int iLevel)
{
    switch (iLevel)
    {
    case 0:
        return "Disabled";
    case 1:
        return "Cmds";
    case 2:
        return "Turns";
    case 3:
        return "BatchMsg";
    default:
        return nullptr;
    }
}

Sdk::CScript* ScriptHost()
{
    // Null while no manager exists. The commands test this result before they touch s_pInstance,
    // so one check covers both pointers.
    return CNetManager::s_pInstance != nullptr ? Sdk::CScript::GetInstance() : nullptr;
}

// The console commands: each reads its arguments and answers one number.
int ScriptNetInit(lua_State*)
{
    Sdk::CScript* pHost = ScriptHost();
    if (pHost == nullptr)
        return 0;
    // These reads all pass the same 0, so the order of the calls is what tells the arguments
    // apart. Keep them in separate statements: C++ does not fix the order in which the arguments
    // of one call are evaluated.
    const bool bHost = pHost->GetArg<int>(0) != 0;
    const std::string strAddress = pHost->GetArg<std::string>(0);
    const std::string strName = pHost->GetArg<std::string>(0);
    const Sdk::CIPv4Address address = Sdk::CIPv4Address::Parse(strAddress);
    // The null node makes Reinit carry the present turn, resend and offset values over the
    // restart, and port -1 makes Init look the port up.
    return pHost->PushNumber(CNetManager::s_pInstance->Reinit(nullptr, bHost, address, strName, -1, 10) ? 1 : 0);
}

int ScriptNetConnect(lua_State*)
{
    Sdk::CScript* pHost = ScriptHost();
    return pHost ? pHost->PushNumber(CNetManager::s_pInstance->Connect() ? 1 : 0) : 0;
}

int ScriptNetDebug(lua_State*)
{
    Sdk::CScript* pHost = ScriptHost();
    if (pHost == nullptr)
        return 0;
    CNetManager::s_pInstance->SetDebugLevel(pHost->GetArg<int>(0));
    return pHost->PushNumber(1);
}

int ScriptNetSettings(lua_State*)
{
    Sdk::CScript* pHost = ScriptHost();
    if (pHost == nullptr)
        return 0;
    CNetManager* pNet = CNetManager::s_pInstance;
    const int iTurn = pHost->GetArg<int>(0);
    const int iResend = pHost->GetArg<int>(0);
    int iLoss = pHost->GetArg<int>(0);
    // The cap comes first and the negative case second: 150 becomes 99, while -1 means keep and is
    // replaced by the current loss as a percentage, so 0.25 is sent as 25. Either way the number
    // fits in the low byte that ApplyNetSettings reads.
    if (iLoss >= 100)
        iLoss = 99;
    // Rounded: a truncated 0.99 would read back as 98 and drift at every keep.
    if (iLoss < 0)
        iLoss = int(std::lround(pNet->GetLossProbability() * 100.0f));
    // This only queues a command. The values change later, when the turn engine hands the command
    // to CTurnReceiver::ReceiveNetSettings. A negative turn or resend argument becomes KEEP, which
    // leaves that setting alone.
    pNet->MakeNetSettings(iTurn < 0 ? CNetManager::KEEP : std::uint32_t(iTurn),
                          iResend < 0 ? CNetManager::KEEP : std::uint32_t(iResend), std::uint32_t(iLoss),
                          CNetManager::KEEP);
    return pHost->PushNumber(1);
}

int ScriptNetHostsEnumSettings(lua_State*)
{
    Sdk::CScript* pHost = ScriptHost();
    if (pHost == nullptr)
        return 0;
    CNetManager* pNet = CNetManager::s_pInstance;
    // Negative arguments are raised to 0, the value the log lines below describe as the default.
    // That also keeps the casts to unsigned in those lines from printing huge numbers.
    const int iCount = std::max(0, pHost->GetArg<int>(0));
    const int iRetry = std::max(0, pHost->GetArg<int>(0));
    const int iTimeout = std::max(0, pHost->GetArg<int>(0));
    pNet->SetHostsEnumCount(iCount);
    pNet->SetHostsEnumRetryInterval(iRetry);
    pNet->SetHostsEnumTimeout(iTimeout);
    Sdk::CLog* pLog = pNet->GetLog();
    if (iCount == 0)
        Sdk::CLog::Printf(pLog, "Net hosts enumeration count : 0 (will use default value)");
    else
        Sdk::CLog::Printf(pLog, "Net hosts enumeration count : %u", unsigned(iCount));
    if (iRetry == 0)
        Sdk::CLog::Printf(pLog, "Net hosts enumeration retry interval : 0 (will use default value)");
    else
        Sdk::CLog::Printf(pLog, "Net hosts enumeration retry interval : %u milliseconds", unsigned(iRetry));
    if (iTimeout == 0)
        Sdk::CLog::Printf(pLog, "Net hosts enumeration timeout : 0 (will use default value)");
    else
        Sdk::CLog::Printf(pLog, "Net hosts enumeration timeout : %u milliseconds", unsigned(iTimeout));
    return 0;
}

int ScriptNetLAN(lua_State*)
{
    Sdk::CScript* pHost = ScriptHost();
    if (pHost == nullptr)
        return 0;
    const bool bLAN = pHost->GetArg<int>(0) != 0;
    CNetManager::s_pInstance->SetLAN(bLAN);
    CNetManager::s_pInstance->SetLanSession(bLAN);
    Sdk::CLog::Printf(CNetManager::s_pInstance->GetLog(), "Script NetLAN >> set to %s", bLAN ? "true" : "false");
    return 0;
}

int ScriptSendChat(lua_State*)
{
    Sdk::CScript* pHost = ScriptHost();
    if (pHost == nullptr)
        return 0;
    const auto uiPlayer = pHost->GetArg<std::uint32_t>(0);
    const std::string strText = pHost->GetArg<std::string>(0);
    return pHost->PushNumber(CNetManager::s_pInstance->SendChatMessageTo(uiPlayer, strText) ? 1 : 0);
}

// Broadcasts the switch, so the peers that accept it run ChangeSync too. CheckMessage drops it
// when the sender is not the host. ScriptSync, by contrast, switches this machine alone.
int ScriptSendSync(lua_State*)
{
    Sdk::CScript* pHost = ScriptHost();
    if (pHost == nullptr)
        return 0;
    // Signature at 0 and flag at 4; the zero initialiser fills the padding bytes, which count
    // towards the size that receivers check.
    std::uint8_t auiMessage[8] = {};
    WriteU32(auiMessage, NetMessage_ChangeSync);
    auiMessage[4] = pHost->GetArg<bool>(0) ? 1 : 0;
    return pHost->PushNumber(CNetManager::s_pInstance->SendToAll(auiMessage, sizeof auiMessage) ? 1 : 0);
}

int ScriptSync(lua_State*)
{
    Sdk::CScript* pHost = ScriptHost();
    if (pHost == nullptr)
        return 0;
    CNetManager::s_pInstance->ChangeSync(pHost->GetArg<bool>(0));
    return pHost->PushNumber(1);
}

int ScriptMakeLag(lua_State*)
{
    Sdk::CScript* pHost = ScriptHost();
    if (pHost == nullptr)
        return 0;
    CNetManager::s_pInstance->SetHoldCounter(pHost->GetArg<std::uint32_t>(0));
    return pHost->PushNumber(1);
}

int ScriptApplyNetworkSim(lua_State*)
{
    Sdk::CScript* pHost = ScriptHost();
    if (pHost == nullptr)
        return 0;
    const double dRate = pHost->GetArg<double>(0);
    const int iPing = pHost->GetArg<int>(0);
    const int iVariance = pHost->GetArg<int>(0);
    CNetManager::s_pInstance->ApplyNetworkSim(dRate, iPing, iVariance);
    return pHost->PushNumber(1);
}

int ScriptHPMode(lua_State*)
{
    Sdk::CScript* pHost = ScriptHost();
    if (pHost == nullptr)
        return 0;
    std::uint8_t auiMessage[12] = {};
    WriteU32(auiMessage, NetMessage_HPMode);
    auiMessage[4] = pHost->GetArg<bool>(0) ? 1 : 0;
    // The duration travels with the mode because SetHPModeAndTurnDuration refuses the whole
    // message when the duration is out of range.
    WriteU32(auiMessage + 8, CNetManager::s_pInstance->GetTurnDuration());
    return pHost->PushNumber(CNetManager::s_pInstance->SendToAll(auiMessage, sizeof auiMessage) ? 1 : 0);
}
} // namespace

CNetManager::CNetManager()
{
    // The newest manager takes the pointer over, which is why the destructor clears it only while
    // it still points to the object being destroyed.
    s_pInstance = this;
    ResetCommon();
}

CNetManager::~CNetManager()
{
    if (s_pInstance == this)
        s_pInstance = nullptr;
}

// Brings the object to solo mode with zero durations and an empty turn engine; both the
// constructor and Release rely on it. It leaves m_bHPMode and m_bHostForwardMode alone, and Init
// sets those after a successful start.
void CNetManager::ResetCommon()
{
    m_fLossProbability = 0.0f;
    m_bSoloMode = true;
    m_uiTurnDuration = 0;
    m_uiResendDuration = 0;
    m_uiTurnExecutionOffset = 0;
    m_iDebugLevel = 0;
    m_uiCommandsSent = 0;
    m_mapLateCounts.clear();
    m_vuiTurnPlayers.clear();
    m_kTurnEngine.Reset();
    // Comes last so that the engine gets the cleared values rather than those of the previous
    // session.
    PushTurnSettings();
}

void CNetManager::SetGameScript(CGameScript* pScript)
{
    m_pScript = pScript;
    RegisterConsoleCommands();
}

// Does nothing without a script or a script host, so the commands exist only once SetGameScript
// has been given a script that has one.
void CNetManager::RegisterConsoleCommands()
{
    Sdk::CScript* pHost = m_pScript ? m_pScript->GetHost() : nullptr;
    if (pHost == nullptr)
        return;
    pHost->RegisterFunction("NetInit", &ScriptNetInit);
    pHost->RegisterFunction("NetConnect", &ScriptNetConnect);
    pHost->RegisterFunction("NetDebug", &ScriptNetDebug);
    pHost->RegisterFunction("NetSettings", &ScriptNetSettings);
    pHost->RegisterFunction("NetHostsEnumSettings", &ScriptNetHostsEnumSettings);
    pHost->RegisterFunction("NetLAN", &ScriptNetLAN);
    pHost->RegisterFunction("SendChat", &ScriptSendChat);
    pHost->RegisterFunction("SendSync", &ScriptSendSync);
    pHost->RegisterFunction("Sync", &ScriptSync);
    pHost->RegisterFunction("MakeLag", &ScriptMakeLag);
    pHost->RegisterFunction("ApplyNetworkSim", &ScriptApplyNetworkSim);
    pHost->RegisterFunction("HPMode", &ScriptHPMode);
}

// Reads the leading number of the variable's text: "12ms" gives 12, while "abc" or empty text
// gives the default, because strtol then consumes nothing.
int CNetManager::GetScriptInt(const std::string& strName, int iDefault) const
{
    if (m_pScript == nullptr || !m_pScript->HasVariable(strName))
        return iDefault;
    const std::string strValue = m_pScript->GetVariableString(strName, "");
    char* pEnd = nullptr;
    const long lValue = std::strtol(strValue.c_str(), &pEnd, 10);
    // The clamp matters where long is wider than int: 3000000000 becomes 2147483647 instead of
    // wrapping. The lower bound is written as a subtraction because 2147483648 does not fit in a
    // 32-bit long.
    return pEnd != strValue.c_str() ? int(std::clamp<long>(lValue, -2147483647L - 1, 2147483647L)) : iDefault;
}

bool CNetManager::GetScriptBool(const std::string& strName, bool bDefault) const
{
    return m_pScript != nullptr ? m_pScript->GetBool(strName, bDefault) : bDefault;
}

std::string CNetManager::GetScriptString(const std::string& strName, const std::string& strDefault) const
{
    return m_pScript != nullptr ? m_pScript->GetVariableString(strName, strDefault) : strDefault;
}

void CNetManager::SetScriptVariable(const std::string& strName, int iValue)
{
    if (m_pScript == nullptr)
        return;
    Sdk::CAny value;
    value = iValue;
    m_pScript->SetVariable(strName, value);
}

void CNetManager::SetScriptVariable(const std::string& strName, const std::string& strValue)
{
    if (m_pScript == nullptr)
        return;
    Sdk::CAny value;
    value.SetFromString(strValue);
    m_pScript->SetVariable(strName, value);
}

void CNetManager::SetLocalPlayerInfoValue(std::int32_t iState)
{
    if (m_pData)
        m_pData->m_iState = iState;
}

void CNetManager::SetLocalPlayerInfoAddress(const Sdk::CIPv4Address& address)
{
    if (m_pData)
        m_pData->SetAddress(address);
}

// A message is written when its level is at or below m_iDebugLevel, so a higher setting includes
// the lower levels. The test comes before the formatting, which makes a disabled trace cheap.
void CNetManager::Trace(int iLevel, const char* szFormat, ...)
{
    if (iLevel > m_iDebugLevel || m_pLog == nullptr)
        return;
    std::string strLine;
    va_list args;
    va_start(args, szFormat);
    Sdk::FormatV(&strLine, szFormat, args);
    va_end(args);
    // The finished line is passed as an argument to "%s", because a percent sign in the expanded
    // text would otherwise be read as a new format.
    Sdk::CLog::Printf(m_pLog, "%s", strLine.c_str());
}

// Restarts the network from a clean state. Release has already restored solo mode, so when the
// base Start fails the object stays in solo mode with zero durations and without data objects. The
// live values are set only after Start succeeds.
bool CNetManager::Init(const Sdk::CDataTree* pNode, bool bHost, const Sdk::CIPv4Address& address,
                       const std::string& strName, int iPort, int iMaxPlayers)
{
    Release();
    SetLAN(false);
    m_uiReadySyncElapsed = 0;
    m_uiDynamicDurationElapsed = 0;
    m_uiStatisticsElapsed = 0;
    m_uiCommandsLastSecond = 0;
    // An explicit port is used as given. With -1 the built-in default gives way to the node's
    // Port, and that in turn to the script's NetPort.
    if (iPort == -1)
    {
        iPort = pNode != nullptr ? pNode->GetChildInt("Port", int(DEFAULT_PORT)) : int(DEFAULT_PORT);
        iPort = GetScriptInt("NetPort", iPort);
    }
    // The two values differ only in bit 0x20, the same bit OnNetworkSyncSucceed tests in the
    // default send flags.
    int iFlags = GetScriptInt("UsePacketReliable", 1) != 0 ? 50 : 18;
    if (!Sdk::Win32::RakNet2::CNetManager::Start(pNode, m_pLog, bHost, address, strName, nullptr, &iPort, &iFlags,
                                                 iMaxPlayers))
    {
        SDK_WARNING("Could not initialize network");
        return false;
    }
    SetDebugLevel(GetScriptInt("NetDebugLevel", 0));
    m_bHostForwardMode = GetScriptBool("HostForwardMode", false);
    m_bSoloMode = false;
    // Defaults come first, then ReadNodeSettings overrides those the node supplies, and
    // PushTurnSettings hands the result to the engine. Pushing earlier would leave the engine with
    // values the node has replaced.
    m_uiTurnExecutionOffset = 2;
    m_uiTurnDuration = 200;
    m_uiResendDuration = 600;
    m_bHPMode = true;
    ClearTurnLog();
    ReadNodeSettings(pNode);
    PushTurnSettings();
    m_pData = std::make_unique<CNetGameData>();
    m_pPlayerData = std::make_unique<CNetPlayerData>();
    return true;
}

// Applies the node's values over the defaults set by Init. For the facilitator the script
// variables are read last and win over the node, which wins over the built-in address and port. A
// null node skips to that last step.
void CNetManager::ReadNodeSettings(const Sdk::CDataTree* pNode)
{
    int iFacilitatorPort = DEFAULT_FACILITATOR_PORT;
    std::string strFacilitator = DEFAULT_FACILITATOR_HOST;
    if (pNode != nullptr)
    {
        m_bHPMode = pNode->GetChildBool("HPMode", true);
        m_uiTurnExecutionOffset = std::uint32_t(std::max(0, pNode->GetChildInt("TurnExecutionOffset", 2)));
        const int iTurn = pNode->GetChildInt("TurnDuration", 200);
        const int iResend = pNode->GetChildInt("ResendDuration", 600);
        // The range test works on unsigned numbers, so a negative duration turns into a very large
        // one and is refused. A refused value is logged and the default stays in place.
        if (IsTurnDurationAllowed(std::uint32_t(iTurn)) && iTurn > 0)
            m_uiTurnDuration = std::uint32_t(iTurn);
        else
            Sdk::CLog::Printf(m_pLog, "Net: TurnDuration %d ignored (50 to 2000 ms)", iTurn);
        // Zero is a valid resend duration although it lies below the minimum, so it is tested
        // separately. A value such as 50 is refused and the default of 600 remains.
        if (iResend == 0 || (iResend >= int(MIN_RESEND_DURATION) && iResend <= int(MAX_RESEND_DURATION)))
            m_uiResendDuration = std::uint32_t(iResend);
        else
            Sdk::CLog::Printf(m_pLog, "Net: ResendDuration %d ignored (0 or 100 to 60000 ms)", iResend);
        // Has to follow the reading of both the mode and the duration, since rounding applies in
        // HP mode alone and to the final duration.
        if (m_bHPMode)
            RoundTurnDurationToStep();
        const Sdk::CDataTree* pFacilitator = pNode->GetChild("Facilitator");
        if (pFacilitator != nullptr)
        {
            iFacilitatorPort = pFacilitator->GetChildInt("Port", iFacilitatorPort);
            strFacilitator = pFacilitator->GetChildString("Host", strFacilitator);
        }
    }
    iFacilitatorPort = GetScriptInt("FacilitatorPort", iFacilitatorPort);
    strFacilitator = GetScriptString("FacilitatorAddr", strFacilitator);
    SetFacilitatorPort(iFacilitatorPort);
    SetFacilitatorAddress(strFacilitator);
    SetPortAllocation(GetScriptInt("PortAllocation", 1));
}

// Starts as a client on the loopback address with an empty name; port -1 leaves the port to the
// node, the script or the default.
bool CNetManager::InitDefault(const Sdk::CDataTree* pNode)
{
    return Init(pNode, false, Sdk::CIPv4Address(127, 0, 0, 1), "", -1, int(MAX_PLAYERS));
}

// Uses the host flag, game name and port stored by StartDirect, so that method must set them
// first.
bool CNetManager::Init(const Sdk::CDataTree* pSettings)
{
    return Init(pSettings, m_connection.m_bHost, Sdk::CIPv4Address(127, 0, 0, 1), m_strGameName, m_iPort, 0);
}

// Restarts the session while keeping settings made at run time. They are saved before Release
// because ResetCommon zeroes them. If Init fails they are not put back, and the manager remains in
// the reset state.
bool CNetManager::Reinit(const Sdk::CDataTree* pNode, bool bHost, const Sdk::CIPv4Address& address,
                         const std::string& strName, int iPort, int iMaxPlayers)
{
    const std::uint32_t uiTurn = m_uiTurnDuration;
    const std::uint32_t uiResend = m_uiResendDuration;
    const std::uint32_t uiOffset = m_uiTurnExecutionOffset;
    const int iDebug = m_iDebugLevel;
    Release();
    if (!Init(pNode, bHost, address, strName, iPort, iMaxPlayers))
        return false;
    m_iDebugLevel = iDebug;
    // A node brings its own turn values, so the saved ones return only without a node. The debug
    // level comes back in both cases.
    if (pNode == nullptr)
    {
        m_uiTurnDuration = uiTurn;
        m_uiResendDuration = uiResend;
        m_uiTurnExecutionOffset = uiOffset;
    }
    // Init has already pushed its own values; the fields restored since then need a second push to
    // reach the engine.
    PushTurnSettings();
    return true;
}

// Stores the connection before Init(pSettings) reads it. The last argument is ignored.
bool CNetManager::StartDirect(const Sdk::CDataTree* pSettings, const CNetConnection& connection,
                              const std::string& strGameName, int iPort, bool)
{
    m_connection = connection;
    m_strGameName = strGameName;
    m_iPort = iPort;
    return Init(pSettings);
}

bool CNetManager::Start()
{
    m_bStarted = true;
    // Solo mode connects here and returns the result of Connect. Otherwise the answer is true
    // without an attempt to connect, so true does not mean that a connection exists.
    return !m_bSoloMode || Connect();
}

void CNetManager::Shutdown()
{
    // Stops the lockstep but keeps the session, the settings and the data objects; Release is what
    // drops those.
    m_bStarted = false;
    m_kTurnEngine.ChangeSync(false);
}

// Cancels everything Init set up. The base is told to forget the advertised data and the player
// data before the objects in m_pData and m_pPlayerData are destroyed; keep that order.
void CNetManager::Release()
{
    ResetCommon();
    Sdk::Win32::RakNet2::CNetManager::Release();
    SetAdvertiseData(nullptr, 0);
    SetPlayerData(nullptr, 0);
    m_pData.reset();
    m_pPlayerData.reset();
}

bool CNetManager::SendStartCountdown()
{
    const std::uint32_t uiMessage = NetMessage_StartCountdown;
    return SendToAll(&uiMessage, sizeof(uiMessage));
}

bool CNetManager::SendGotoLoading()
{
    // DispatchMessage reads this layout back: signature at 0, HP flag at 4, turn duration at 8.
    // The duration is copied in the machine's own byte order, which matches ReadU32 on a
    // little-endian machine.
    std::uint8_t abMessage[12] = {};
    const std::uint32_t uiSignature = NetMessage_GotoLoading;
    std::memcpy(abMessage, &uiSignature, 4);
    abMessage[4] = m_bHPMode ? 1 : 0;
    std::memcpy(abMessage + 8, &m_uiTurnDuration, 4);
    return SendToAll(abMessage, sizeof(abMessage));
}

bool CNetManager::SendPause()
{
    // The second word must be the sender's own id, because CheckMessage drops a pause that names a
    // different player.
    const std::uint32_t auiMessage[2] = {NetMessage_Pause, GetLocalPlayerId()};
    return SendToAll(auiMessage, sizeof(auiMessage));
}

void CNetManager::SetDirectLaunch(bool bDirect)
{
    m_bDirectLaunch = bDirect;
    // Passing true forces solo mode, but passing false does not leave it; a successful Init does
    // that.
    if (bDirect)
        m_bSoloMode = true;
    PushTurnSettings();
}

bool CNetManager::Update(unsigned int uiFrameMs)
{
    // The base is polled only while a session is started. With nothing to poll the answer is true,
    // so being idle does not look like a failure.
    if (GetSession() != nullptr && GetSession()->IsStarted())
        return Sdk::Win32::RakNet2::CNetManager::Update(uiFrameMs);
    return true;
}

bool CNetManager::Step(std::uint32_t uiStepMs)
{
    StepDynamicTurnDuration(uiStepMs);
    m_uiStatisticsElapsed += uiStepMs;
    if (m_uiStatisticsElapsed >= STATISTICS_PERIOD)
    {
        // Subtracting the period instead of zeroing the counter carries the surplus into the next
        // window, so the windows do not drift. One call closes at most one window, however long
        // the step was.
        m_uiStatisticsElapsed -= STATISTICS_PERIOD;
        m_uiCommandsLastSecond = m_uiCommandsSent;
        m_uiCommandsSent = 0;
    }
    return true;
}

// On the host, moves the turn duration towards what the slowest connection needs. With no script
// variables set, a late time of 40 and a highest ping of 310 give 40 + 50 + 310 = 400; from a
// current 200 that exceeds the largest change of 100, so 300 is requested.
void CNetManager::StepDynamicTurnDuration(std::uint32_t uiStepMs)
{
    m_uiDynamicDurationElapsed += uiStepMs;
    if (m_uiDynamicDurationElapsed < DYNAMIC_DURATION_PERIOD)
        return;
    // The period is used up before the mode and host checks, so time spent in HP mode does not
    // pile up and cause a burst of adjustments later.
    m_uiDynamicDurationElapsed -= DYNAMIC_DURATION_PERIOD;
    if (m_bHPMode)
        return;
    const int iMultiplier = GetScriptInt("PingMultiplicator", 1);
    if (!GetScriptBool("DynamicNetTurnDuration", true) || !IsHost() || !IsLockstepRunning() ||
        GetTurn() <= m_uiTurnExecutionOffset)
        return;
    // Stays negative when there are no players or no ping is zero or more; the duration is then
    // left as it is.
    int iHighest = -1;
    for (const CSessionPlayer& player : GetSessionPlayers())
        iHighest = std::max(iHighest, GetPing(player.uiIndex) * iMultiplier);
    if (iHighest < 0)
        return;
    const int iMin = GetScriptInt("MinTurnDuration", 150);
    const int iMax = GetScriptInt("MaxTurnDuration", 800);
    const int iOffset = GetScriptInt("OffsetTurnDuration", 50);
    const int iLargestChange = GetScriptInt("OffsetTurnDuration", 100);
    // Summed as long long so that large script values cannot overflow an int before the limits are
    // applied.
    long long llTarget = (long long)GetHostLateTime() + iOffset + iHighest;
    if (llTarget < iMin)
        llTarget = iMin;
    else if (llTarget > iMax)
        llTarget = iMax;
    const long long llCurrent = m_uiTurnDuration;
    // The limit on the change is applied after the range, so a duration outside the range
    // approaches it in steps: from 1200 with a maximum of 800 and a largest change of 100, the
    // next value is 1100.
    if (llTarget > llCurrent && llTarget - llCurrent > iLargestChange)
        llTarget = llCurrent + iLargestChange;
    else if (llTarget < llCurrent && llCurrent - llTarget > iLargestChange)
        llTarget = llCurrent - iLargestChange;
    MakeNetSettings(std::uint32_t(std::max(0LL, llTarget)), KEEP, KEEP_LOSS, KEEP);
}

// Queues the change as a command instead of applying it, so it takes effect through the turn
// engine. The values are not checked here; ApplyNetSettings checks the durations when the command
// comes back.
void CNetManager::MakeNetSettings(std::uint32_t uiTurnDuration, std::uint32_t uiResendDuration, std::uint32_t uiLoss,
                                  std::uint32_t uiSendFlags)
{
    CNetCommand& command = MakeCommand(NET_SETTINGS_COMMAND);
    command.m_auiParams[0] = uiTurnDuration;
    command.m_auiParams[1] = uiResendDuration;
    command.m_auiParams[2] = uiLoss;
    command.m_auiParams[3] = uiSendFlags;
}

bool CNetManager::IsTurnDurationAllowed(std::uint32_t uiDuration) const
{
    // Both ends are allowed. Zero and KEEP get no special treatment, so callers that accept KEEP
    // must test for it first.
    return uiDuration >= MIN_TURN_DURATION && uiDuration <= MAX_TURN_DURATION;
}

// Handles the four settings independently: a refused duration is logged and keeps its old value
// while the others still apply. The engine is updated once at the end.
void CNetManager::ApplyNetSettings(std::uint32_t uiTurnDuration, std::uint32_t uiResendDuration, std::uint32_t uiLoss,
                                   std::uint32_t uiSendFlags)
{
    if (uiTurnDuration != KEEP)
    {
        if (IsTurnDurationAllowed(uiTurnDuration))
        {
            m_uiTurnDuration = uiTurnDuration;
            // Rounding follows the range check, so the stored duration can end up less than one
            // step above the maximum.
            if (m_bHPMode)
                RoundTurnDurationToStep();
        }
        else
            Sdk::CLog::Printf(m_pLog, "Net: NetSettings turn duration %u ignored (50 to 2000 ms)", uiTurnDuration);
    }
    if (uiResendDuration != KEEP)
    {
        if (uiResendDuration == 0 ||
            (uiResendDuration >= MIN_RESEND_DURATION && uiResendDuration <= MAX_RESEND_DURATION))
            m_uiResendDuration = uiResendDuration;
        else
            Sdk::CLog::Printf(m_pLog, "Net: NetSettings resend duration %u ignored (0 or 100 to 60000 ms)",
                              uiResendDuration);
    }
    // Only the low byte counts, as the command delivers the loss in eight bits. It is a
    // percentage: 25 gives 0.25, and values above 100 are clamped to 1.
    const std::uint32_t uiLossByte = uiLoss & 0xFF;
    if (uiLossByte != KEEP_LOSS)
        m_fLossProbability = std::clamp(float(uiLossByte) * 0.01f, 0.0f, 1.0f);
    if (uiSendFlags != KEEP)
        m_uiDefaultSendFlags = uiSendFlags;
    PushTurnSettings();
}

void CNetManager::SetHPModeAndTurnDuration(bool bHPMode, std::uint32_t uiTurnDuration)
{
    // Checked before anything is stored, so a bad duration leaves the mode unchanged as well and
    // the two stay a matching pair.
    if (!IsTurnDurationAllowed(uiTurnDuration))
    {
        Sdk::CLog::Printf(m_pLog, "Net: HPMode turn duration %u ignored (50 to 2000 ms)", uiTurnDuration);
        return;
    }
    m_bHPMode = bHPMode;
    m_uiTurnDuration = uiTurnDuration;
    if (m_bHPMode)
        RoundTurnDurationToStep();
    PushTurnSettings();
}

// Rounds up to a whole number of steps and leaves exact multiples alone. If a step were 40 ms, 210
// would become (5 + 1) * 40 = 240 and 200 would stay 200.
void CNetManager::RoundTurnDurationToStep()
{
    if (m_uiTurnDuration % STEP_MS != 0)
        m_uiTurnDuration = (m_uiTurnDuration / STEP_MS + 1) * STEP_MS;
}

// Keeps three copies in step: the field that Trace tests, the script variable that Init reads at
// the next start, and the engine's setting.
void CNetManager::SetDebugLevel(int iLevel)
{
    m_iDebugLevel = iLevel;
    SetScriptVariable("NetDebugLevel", iLevel);
    if (const char* szName = DebugLevelName(iLevel))
        Sdk::CLog::Printf(m_pLog, "Net debug level : %s", szName);
    PushTurnSettings();
}

// Changes this machine only. SetHostForwardMode broadcasts the switch instead, and each peer that
// accepts the message ends up here.
void CNetManager::SetForwardMode(bool bOn)
{
    m_bHostForwardMode = bOn;
    PushTurnSettings();
    Trace(3, "Net(T %04u):  Host Forward Mode set to : %d", GetTurn(), bOn ? 1 : 0);
}

bool CNetManager::SetHostForwardMode(bool bOn)
{
    std::uint8_t auiMessage[8] = {};
    WriteU32(auiMessage, NetMessage_HostForwardMode);
    auiMessage[4] = bOn ? 1 : 0;
    return SendToAll(auiMessage, sizeof auiMessage);
}

// Copies the settings and the log pointer to the engine as one block. The engine does not see a
// field changed here until the next call.
void CNetManager::PushTurnSettings()
{
    CNetTurnSettings kSettings;
    kSettings.m_uiTurnMs = m_uiTurnDuration;
    kSettings.m_uiResendMs = m_uiResendDuration;
    kSettings.m_uiOffset = m_uiTurnExecutionOffset;
    kSettings.m_bHostPulsed = m_bHPMode;
    // HP mode wins: forwarding is reported as off while it runs, but m_bHostForwardMode keeps its
    // value and applies again once HP mode ends.
    kSettings.m_bHostForward = m_bHostForwardMode && !m_bHPMode;
    kSettings.m_bSolo = m_bSoloMode;
    kSettings.m_iDebugLevel = m_iDebugLevel;
    m_kTurnEngine.SetSettings(kSettings);
    m_kTurnEngine.SetLog(m_pLog);
}

void CNetManager::ChangeSync(bool bOn)
{
    Sdk::CLog::Printf(m_pLog, "Changing sync to %d", bOn ? 1 : 0);
    // The lockstep's start opens the replay's record file and its stop writes it.
    CReplayManager& kReplays = CReplayManager::GetInstance();
    // StartRecording is the last operand on purpose: it runs only when recording is wanted and no
    // file is open, so a repeated start does not open a second one.
    if (bOn && kReplays.IsRecording() && !kReplays.HasRecordFile() && kReplays.StartRecording())
        Sdk::CLog::Printf(m_pLog, "Replay %s recording", kReplays.GetRecordName().c_str());
    else if (!bOn && kReplays.HasRecordFile())
    {
        const CActorMatch* pMatch = GetActorMatch();
        // Without a match the replay is closed with a score of 0 to 0 instead of being left open.
        const bool bWritten =
            kReplays.StopRecording(pMatch ? pMatch->GetScore(1) : 0, pMatch ? pMatch->GetScore(2) : 0);
        Sdk::CLog::Printf(m_pLog, "Replay %s %s", kReplays.GetRecordName().c_str(),
                          bWritten ? "written" : "could not be written");
    }
    // The players of the match are those of the session when it starts.
    RefreshTurnPlayers();
    // The engine needs the current settings before it starts. The turn log is cleared last, on a
    // stop as well as on a start, so whoever wants its text must fetch it before calling this.
    PushTurnSettings();
    m_kTurnEngine.ChangeSync(bOn);
    ClearTurnLog();
}

// Adds an empty command of the given type to the engine's local list and counts it for the
// statistics. The caller fills the parameters through the returned reference and should do so at
// once, since adding another command may move the elements.
CNetCommand& CNetManager::MakeCommand(std::uint32_t uiType)
{
    Trace(1, "Net: T(%04u) Cmd.Make(%04u)", GetTurn(), uiType);
    CNetCommandList& vkLocal = m_kTurnEngine.GetLocalCommands();
    ++m_uiCommandsSent;
    vkLocal.emplace_back();
    vkLocal.back().m_iCommand = static_cast<std::int32_t>(uiType);
    return vkLocal.back();
}

// A command for another player is accepted in solo mode only; in a session the answer is false and
// nothing is queued. For the local player the whole command is copied over the new entry.
bool CNetManager::MakePlayerCommand(std::uint8_t uiPlayer, const CNetCommand& kCommand)
{
    if (uiPlayer != GetTurnLocalPlayer())
        return m_bSoloMode && m_kTurnEngine.AddSoloPlayerCommand(uiPlayer, kCommand);
    MakeCommand(static_cast<std::uint32_t>(kCommand.m_iCommand)) = kCommand;
    return true;
}

std::uint32_t CNetManager::GetPlayerLateCount(std::uint32_t uiPlayer) const
{
    // The range test comes before the narrowing cast, because id 257 would otherwise be looked up
    // as player 1. An unknown player has a count of 0.
    const auto it =
        uiPlayer <= 0xFF ? m_mapLateCounts.find(static_cast<std::uint8_t>(uiPlayer)) : m_mapLateCounts.end();
    return it != m_mapLateCounts.end() ? it->second : 0;
}

// Rebuilds the list that SendTurnDataToOthers walks. It is a snapshot, so it must be refreshed
// when the session changes, as the create and destroy handlers and ChangeSync do. Ids above 255 do
// not fit the engine's byte and are left out.
void CNetManager::RefreshTurnPlayers()
{
    m_vuiTurnPlayers.clear();
    for (const CSessionPlayer& kPlayer : GetSessionPlayers())
    {
        if (kPlayer.uiIndex <= 0xFF)
            m_vuiTurnPlayers.push_back(static_cast<std::uint8_t>(kPlayer.uiIndex));
    }
    std::sort(m_vuiTurnPlayers.begin(), m_vuiTurnPlayers.end());
    // std::unique removes neighbouring duplicates only, so the sort above has to come first.
    m_vuiTurnPlayers.erase(std::unique(m_vuiTurnPlayers.begin(), m_vuiTurnPlayers.end()), m_vuiTurnPlayers.end());
}

std::uint8_t CNetManager::GetTurnLocalPlayer() const
{
    const std::uint32_t uiLocal = GetLocalPlayerId();
    // Without a session the local player has no id: 255 is none of the session's.
    return uiLocal <= 0xFF ? static_cast<std::uint8_t>(uiLocal) : 0xFF;
}

std::uint8_t CNetManager::GetTurnHost() const
{
    // In solo mode and on the host the local player is the host. A client asks the session and
    // gets 255 when there is none or when the host's id does not fit in a byte.
    if (m_bSoloMode || m_bHost)
        return GetTurnLocalPlayer();
    if (GetSession() == nullptr)
        return 0xFF;
    const std::uint32_t uiHost = const_cast<CNetManager*>(this)->GetHostPlayerId();
    return uiHost <= 0xFF ? static_cast<std::uint8_t>(uiHost) : 0xFF;
}

// The local player is matched first because its id may lie outside the byte range when there is no
// session, and it then maps to 255. A remote id of 255 or more is refused, so no peer can be taken
// for that value.
bool CNetManager::GetTurnSender(std::uint32_t uiSender, std::uint8_t& uiPlayer) const
{
    if (uiSender == GetLocalPlayerId())
    {
        uiPlayer = GetTurnLocalPlayer();
        return true;
    }
    if (uiSender >= 0xFF)
        return false;
    uiPlayer = static_cast<std::uint8_t>(uiSender);
    return true;
}

bool CNetManager::IsTurnSessionConnected() const
{
    return !m_bSoloMode && IsConnected() && GetSession() != nullptr && GetSession()->IsStarted();
}

bool CNetManager::UpdateTurnSession()
{
    // Polls the session without advancing its time, as zero milliseconds are passed on.
    return Update(0);
}

// The classic batches and pass turns go to every peer with the session's
// send options; the messages to the host and the host's forwards with the
// game's own.
void CNetManager::SendTurnData(std::uint8_t uiPlayer, const std::uint8_t* pData, std::size_t uiSize)
{
    if (!IsTurnSessionConnected())
        return;
    // Calls the base directly and so bypasses this class's SendBuffer with its trace and solo
    // loopback. The check above has already returned in solo mode.
    Sdk::Win32::RakNet2::CNetManager::SendBuffer(pData, static_cast<std::uint32_t>(uiSize), uiPlayer, SEND_FLAGS);
}

void CNetManager::SendTurnDataToOthers(const std::uint8_t* pData, std::size_t uiSize)
{
    if (!IsTurnSessionConnected())
        return;
    const std::uint8_t uiLocal = GetTurnLocalPlayer();
    for (const std::uint8_t uiPlayer : m_vuiTurnPlayers)
    {
        // The sender is skipped, so it gets no copy of its own turn data from here.
        if (uiPlayer != uiLocal)
            Sdk::Win32::RakNet2::CNetManager::SendBuffer(pData, static_cast<std::uint32_t>(uiSize), uiPlayer,
                                                         m_uiDefaultSendFlags);
    }
}

// A receiver set explicitly takes precedence over the current match. The lookup is repeated on
// each call, so no pointer to an earlier match is kept. Null means nobody listens, and the callers
// test for it.
INetCommandReceiver* CNetManager::CTurnReceiver::GetTarget() const
{
    if (m_kNet.m_pCommandReceiver != nullptr)
        return m_kNet.m_pCommandReceiver;
    CActorMatch* pMatch = GetActorMatch();
    return pMatch != nullptr ? &pMatch->GetCommandReceiver() : nullptr;
}

void CNetManager::CTurnReceiver::RecordCommand(const CNetCommand& kCommand)
{
    if (INetCommandReceiver* pTarget = GetTarget())
        pTarget->RecordCommand(kCommand);
}

bool CNetManager::CTurnReceiver::GetPlayerHeroId(std::uint8_t uiPlayer, std::int32_t& iHeroId) const
{
    const INetCommandReceiver* pTarget = GetTarget();
    return pTarget != nullptr && pTarget->GetPlayerHeroId(uiPlayer, iHeroId);
}

bool CNetManager::CTurnReceiver::ReceiveCharacterCommand(const CNetCommand& kCommand)
{
    INetCommandReceiver* pTarget = GetTarget();
    return pTarget != nullptr && pTarget->ReceiveCharacterCommand(kCommand);
}

bool CNetManager::CTurnReceiver::ReceiveRandSync(std::uint32_t uiSeed)
{
    INetCommandReceiver* pTarget = GetTarget();
    return pTarget != nullptr && pTarget->ReceiveRandSync(uiSeed);
}

bool CNetManager::CTurnReceiver::ReceiveNetSettings(std::int32_t iTurnMs, std::int32_t iResendMs, std::uint8_t uiLoss,
                                                    std::int32_t iFlags)
{
    // The casts only change the type and keep the bits, so a KEEP sent through the signed
    // parameters is still recognised by ApplyNetSettings.
    m_kNet.ApplyNetSettings(static_cast<std::uint32_t>(iTurnMs), static_cast<std::uint32_t>(iResendMs), uiLoss,
                            static_cast<std::uint32_t>(iFlags));
    return true;
}

// The manager's own repair runs first and does not depend on a receiver, which is told afterwards
// if there is one.
bool CNetManager::CTurnReceiver::ReceiveRepairPositions(bool bHeroes, bool bMonsters)
{
    m_kNet.RunPositionsRepair(bHeroes, bMonsters);
    if (INetCommandReceiver* pTarget = GetTarget())
        pTarget->ReceiveRepairPositions(bHeroes, bMonsters);
    return true;
}

bool CNetManager::CTurnReceiver::ReceiveDestroyPlayer(std::uint8_t uiPlayer)
{
    // Every peer removes the player at this turn, as if message 5 had come.
    return m_kNet.ReceiveDestroyPlayer(uiPlayer);
}

bool CNetManager::CTurnReceiver::ReceiveHostForwardMode(std::uint8_t uiMode)
{
    m_kNet.SetForwardMode(uiMode != 0);
    return true;
}

// Passes the line to the sink and stores it, then drops the oldest lines until the total fits the
// limit. The sink receives the line before the move below empties it.
void CNetManager::AppendTurnLog(const std::string& strText)
{
    if (!IsTurnLogWanted())
        return;
    std::string strLine = Sdk::Format("[Turn %5u] %s\n", GetTurn(), strText.c_str());
    if (m_fnTurnLogSink)
        m_fnTurnLogSink(strLine);
    // The size is added before the move, because a moved-from string no longer has a dependable
    // length.
    m_uiTurnLogBytes += strLine.size();
    m_kTurnLog.push_back(std::move(strLine));
    // The newest line stays even if it alone exceeds the limit, so the log is not emptied by one
    // long entry.
    while (m_uiTurnLogBytes > TURN_LOG_KEPT_BYTES && m_kTurnLog.size() > 1)
    {
        m_uiTurnLogBytes -= m_kTurnLog.front().size();
        m_kTurnLog.pop_front();
        m_bTurnLogDropped = true;
    }
}

std::string CNetManager::GetTurnLogText() const
{
    // The marker at the front tells the reader that older lines were dropped.
    std::string strText = m_bTurnLogDropped ? TURN_LOG_DROPPED_MARKER : "";
    strText.reserve(strText.size() + m_uiTurnLogBytes);
    for (const std::string& strLine : m_kTurnLog)
        strText += strLine;
    return strText;
}

void CNetManager::ClearTurnLog()
{
    m_kTurnLog.clear();
    m_uiTurnLogBytes = 0;
    m_bTurnLogDropped = false;
}

bool CNetManager::UpdateSim(std::uint32_t uiStepMs, bool& bMayStep, bool& bLate)
{
    // Clears a late flag the caller may still hold from an earlier step, since nothing can be late
    // while the lockstep is stopped.
    if (!IsLockstepRunning())
        bLate = false;
    return m_kTurnEngine.UpdateLockstep(uiStepMs, bMayStep, bLate);
}

std::uint32_t CNetManager::GetLocalPlayerId() const
{
    // Solo mode has no session to ask, so the local player is 0, the same index SendToAll uses
    // there.
    return m_bSoloMode ? 0 : GetLocalPlayerIndex();
}

bool CNetManager::Host()
{
    // In solo mode there is no session to open; marking the manager connected is all that is
    // needed. Join does the same.
    if (m_bSoloMode)
    {
        m_bConnected = true;
        return true;
    }
    return Sdk::Win32::RakNet2::CNetManager::Host();
}

bool CNetManager::Join()
{
    if (m_bSoloMode)
    {
        m_bConnected = true;
        return true;
    }
    return Sdk::Win32::RakNet2::CNetManager::Join();
}

bool CNetManager::SendBuffer(const void* pData, std::uint32_t uiSize, std::uint32_t uiIndex, std::uint32_t uiFlags)
{
    Trace(3, "Net - Sendbuffer : %u", uiSize);
    if (m_bSoloMode)
    {
        // Solo mode delivers the bytes at once, so the handler has finished before the send
        // returns. The target index becomes the sender, and the handler's answer is not passed on.
        ReceiveBuffer(pData, uiSize, uiIndex);
        return true;
    }
    return Sdk::Win32::RakNet2::CNetManager::SendBuffer(pData, uiSize, uiIndex, uiFlags);
}

// Reaches the other players and this machine. The index -1 addresses everyone, while solo mode
// uses 0 so that the message arrives as the local player's own. Without a connection nothing is
// sent and the answer is false.
bool CNetManager::SendToAll(const void* pData, std::uint32_t uiSize)
{
    if (!IsConnected())
        return false;
    // In host forward mode a client's broadcast goes through the host; the
    // host itself is the relay, so its own goes to every peer as without it.
    if (!m_bHostForwardMode || m_bSoloMode || IsHost())
        return SendBuffer(pData, uiSize, m_bSoloMode ? 0 : std::uint32_t(-1), m_uiDefaultSendFlags);
    // Sending to the host alone brings no local copy, so it is delivered by hand with the local
    // id. The answer is true whatever the two calls return.
    SendBuffer(pData, uiSize, GetHostPlayerId(), m_uiDefaultSendFlags);
    ReceiveBuffer(pData, uiSize, GetLocalPlayerId());
    return true;
}

// On the host, its own looped messages count as the host's. On a client the sender must match the
// host's id, and 0 is refused outright so that an unknown sender cannot match an unknown host.
bool CNetManager::IsFromHost(std::uint32_t uiSender)
{
    if (m_bSoloMode)
        return true;
    if (IsHost())
        return uiSender == GetLocalPlayerId();
    return uiSender != 0 && uiSender == GetHostPlayerId();
}

// Runs before DispatchMessage, whose cases read fixed offsets without testing the length. The
// first broken rule logs the message and drops it; a signature that no rule covers passes.
bool CNetManager::CheckMessage(std::uint32_t uiSignature, const std::uint8_t* pData, std::uint32_t uiSize,
                               std::uint32_t uiSender)
{
    // 1. The size of the signature.
    bool bSize = true;
    // Chat needs at least five bytes: the signature and a terminating zero. The zero must lie in
    // the chat part, so for a match line of 1029 bytes the search covers the 1024 text bytes and
    // leaves out the channel byte.
    if (const std::uint32_t uiFixed = FixedSize(uiSignature))
        bSize = uiSize == uiFixed;
    else if (uiSignature == NetMessage_Chat)
        bSize = uiSize >= 5 && uiSize <= MATCH_CHAT_SIZE &&
                std::memchr(pData + 4, 0, std::min(uiSize, CHAT_SIZE) - 4) != nullptr;
    else if (uiSignature == NetMessage_ChooseHero)
        bSize = uiSize >= CHOOSE_HERO_MIN && uiSize <= CHOOSE_HERO_MAX;
    if (!bSize)
    {
        Sdk::CLog::Printf(m_pLog, "Net: message %u of %u bytes from player %u dropped: wrong size", uiSignature, uiSize,
                          uiSender);
        return false;
    }
    // 2. Who may send it.
    if (IsHostOnly(uiSignature) && !IsFromHost(uiSender))
    {
        Sdk::CLog::Printf(m_pLog, "Net: message %u from player %u dropped: only the host sends it", uiSignature,
                          uiSender);
        return false;
    }
    // These two messages are addressed to the host, so another peer has no use for them. Solo mode
    // is exempt because the one player there acts as host.
    if ((uiSignature == NetMessage_PlayerTurn || uiSignature == NetMessage_ReadySync) && !m_bSoloMode && !IsHost())
    {
        Sdk::CLog::Printf(m_pLog, "Net: message %u from player %u dropped: only the host receives it", uiSignature,
                          uiSender);
        return false;
    }
    if (NamesSender(uiSignature))
    {
        const std::uint32_t uiNamed = uiSignature == NetMessage_Crc ? pData[4] : ReadU32(pData + 4);
        // In solo mode the sender is whatever index the message was sent to, possibly the
        // broadcast index -1, so the named player is compared with the local id instead.
        const std::uint32_t uiExpected = m_bSoloMode ? GetLocalPlayerId() : uiSender;
        if (uiNamed != uiExpected)
        {
            Sdk::CLog::Printf(m_pLog, "Net: message %u from player %u dropped: it names player %u", uiSignature,
                              uiSender, uiNamed);
            return false;
        }
    }
    return true;
}

// The entry point for network data and for local deliveries alike. Fewer than four bytes cannot
// hold a signature. A false answer may mean that the message was dropped, but also that it merely
// switched a state.
bool CNetManager::ReceiveBuffer(const void* pData, std::uint32_t uiSize, std::uint32_t uiSender)
{
    const auto* pBytes = static_cast<const std::uint8_t*>(pData);
    if (pBytes == nullptr || uiSize < 4)
        return false;
    const std::uint32_t uiSignature = ReadU32(pBytes);
    const bool bBatch = uiSignature == BATCH_MAGIC;
    Trace(3, "Receive buffer from player : %u - signature : %u", uiSender, uiSignature);
    // Batches start with their own magic number and skip this range. The test relies on Chat and
    // HPMode being the lowest and highest signatures, so a message added outside them has to widen
    // it.
    if (!bBatch && (uiSignature < NetMessage_Chat || uiSignature > NetMessage_HPMode))
        return false;
    if (!bBatch && !CheckMessage(uiSignature, pBytes, uiSize, uiSender))
        return false;
    // The turn engine's messages go to it first; it checks them again and answers false for any other.
    std::uint8_t uiPlayer = 0;
    if (bBatch || uiSignature == NetMessage_PassTurn || uiSignature == NetMessage_HostBatch ||
        uiSignature == NetMessage_PlayerTurn || uiSignature == NetMessage_ReadySync || uiSignature == NetMessage_SyncOk)
    {
        if (!GetTurnSender(uiSender, uiPlayer))
        {
            Sdk::CLog::Printf(m_pLog, "Net: turn message %u from player %u dropped: no session player", uiSignature,
                              uiSender);
            return false;
        }
        // Like the other switches, message 22 answers false.
        return m_kTurnEngine.ReceiveMessage(uiPlayer, pBytes, uiSize) && uiSignature != NetMessage_SyncOk;
    }
    return DispatchMessage(uiSignature, pBytes, uiSize, uiSender);
}

// Reads the fields at their offsets and calls the handler; CheckMessage must have approved the
// size before. The cases that just switch a state answer false although they were carried out.
bool CNetManager::DispatchMessage(std::uint32_t uiSignature, const std::uint8_t* pData, std::uint32_t uiSize,
                                  std::uint32_t uiSender)
{
    switch (uiSignature)
    {
    case NetMessage_Chat:
        // The size alone tells the two chat forms apart: 1029 bytes carry a channel in the last
        // byte. Anything shorter is plain chat, and a message of 10 bytes has a text field of 6.
        if (uiSize == MATCH_CHAT_SIZE)
            return ReceiveMatchChat(uiSender, ReadText(pData + 4, CHAT_SIZE - 4), pData[CHAT_SIZE]);
        return ReceiveChat(uiSender, ReadText(pData + 4, std::min(uiSize, CHAT_SIZE) - 4));
    case NetMessage_StartCountdown:
        return ReceiveStartCountdown();
    case NetMessage_GotoLoading:
        return ReceiveGotoLoading(pData[4] != 0, ReadU32(pData + 8));
    case NetMessage_CreatePlayer:
        return ReceiveCreatePlayer(pData, uiSize);
    case NetMessage_DestroyPlayer:
        return ReceiveDestroyPlayer(ReadU32(pData + 4));
    case NetMessage_HostDisconnect:
        return ReceiveHostDisconnect(ReadU32(pData + 4));
    case NetMessage_HostDisconnectOK:
        return ReceiveHostDisconnectOK(ReadU32(pData + 4));
    case NetMessage_TeamSelect:
        return ReceiveTeamSelect(ReadU32(pData + 4), ReadU32(pData + 8));
    case NetMessage_ChooseHero:
        return ReceiveChooseHero(pData, uiSize);
    case NetMessage_Blaze:
        return ReceiveBlaze(uiSender, ReadFloat(pData + 4), ReadFloat(pData + 8), pData[12]);
    case NetMessage_ChangeSync:
        ChangeSync(pData[4] != 0);
        return false;
    case NetMessage_AvgPingWithHost:
        return ReceiveAveragePings(pData, uiSize);
    case NetMessage_Pause:
        return ReceivePause(pData, uiSize);
    case NetMessage_HostForwardMode:
        SetForwardMode(pData[4] != 0);
        return false;
    case NetMessage_ReadyState:
        ReceiveReadyState(uiSender, pData[4] != 0);
        return false;
    case NetMessage_AllReadyStates:
        ReceiveAllReadyStates(pData, uiSize);
        return false;
    case NetMessage_HPMode:
        SetHPModeAndTurnDuration(pData[4] != 0, ReadU32(pData + 8));
        return false;
    case NetMessage_Crc:
        return ReceiveCrc(pData, uiSize);
    default:
        Trace(3, "Net: message %u of %u bytes from player %u not read", uiSignature, uiSize, uiSender);
        return false;
    }
}

// Announces the success and starts the late counts afresh. When bit 0x20 is set in the default
// send flags, the host also asks for the longest resend duration, by a command that leaves the
// other settings alone.
void CNetManager::OnNetworkSyncSucceed()
{
    CStateMsgNetworkSyncSucceed message;
    PostEvent(message);
    m_mapLateCounts.clear();
    if (IsHost() && (m_uiDefaultSendFlags & 0x20) != 0)
        MakeNetSettings(KEEP, MAX_RESEND_DURATION, KEEP_LOSS, KEEP);
}

bool CNetManager::ReceiveChat(std::uint32_t uiSender, const std::string& strText)
{
    // Channel -1 marks chat without a channel; it cannot clash with a real one, which is a byte
    // from 0 to 255.
    return ReceiveMatchChat(uiSender, strText, -1);
}

bool CNetManager::ReceiveMatchChat(std::uint32_t uiSender, const std::string& strText, std::int32_t iChannel)
{
    CNetEventChat event;
    // The name comes from the session list and not from the message. It stays empty for sender 0
    // and for an id that is not in the list.
    for (const CSessionPlayer& player : GetSessionPlayers())
        if (uiSender != 0 && player.uiIndex == uiSender)
            event.m_strSenderName = player.strName;
    event.m_strText = strText;
    event.m_uiSenderId = uiSender;
    event.m_iChannel = iChannel;
    PostEvent(event);
    return true;
}

// Shows a ping only if it comes from this player or a teammate. The session index doubles as the
// character id, and when either character or the match is missing the ping is dropped, because the
// teams cannot be compared.
bool CNetManager::ReceiveBlaze(std::uint32_t uiSender, float fX, float fY, std::uint8_t uiKind)
{
    if (uiSender != GetLocalPlayerId())
    {
        CActorMatch* pMatch = GetActorMatch();
        const CCharacter* pSender = pMatch ? pMatch->FindCharacterById(static_cast<std::int32_t>(uiSender)) : nullptr;
        const CCharacter* pLocal = pMatch ? pMatch->GetLocalHero() : nullptr;
        if (!pSender || !pLocal || pSender->GetTeam() != pLocal->GetTeam())
        {
            if (!m_bForeignPingLogged)
                Sdk::CLog::Printf(
                    m_pLog, "Net: ping of player %u dropped: not a teammate (the next ones are not logged)", uiSender);
            m_bForeignPingLogged = true;
            return false;
        }
    }
    // A peer's ping off the map or of an unknown kind never reaches the HUD.
    if (!CGuiMiniMap::IsPingValid(fX, fY, uiKind))
    {
        if (!m_bBadPingLogged)
            Sdk::CLog::Printf(m_pLog, "Net: ping (%g, %g) of kind %u dropped (the next bad ones are not logged)",
                              static_cast<double>(fX), static_cast<double>(fY), static_cast<unsigned>(uiKind));
        // The flag is set after the first report, so repeated bad pings do not fill the log.
        // Foreign pings have a flag of their own above, so neither kind hides the other.
        m_bBadPingLogged = true;
        return false;
    }
    CNetEventBlaze event;
    event.m_fX = fX;
    event.m_fY = fY;
    event.m_uiKind = uiKind;
    event.m_uiSenderId = uiSender;
    PostEvent(event);
    return true;
}

namespace
{
// Message 1, the text cut to 1023 characters.
std::vector<std::uint8_t> MakeChat(const std::string& strText)
{
    // The buffer starts as zeros and at most 1023 bytes are copied, so the text always ends in a
    // zero: a text of 2000 characters fills bytes 4 to 1026 and byte 1027 stays 0.
    std::vector<std::uint8_t> vMessage(CHAT_SIZE, 0);
    WriteU32(vMessage.data(), NetMessage_Chat);
    std::memcpy(vMessage.data() + 4, strText.data(), std::min<std::size_t>(strText.size(), CHAT_TEXT - 1));
    return vMessage;
}
} // namespace

bool CNetManager::SendChatMessage(const std::string& strText, bool bTeamOnly)
{
    const std::vector<std::uint8_t> vMessage = MakeChat(strText);
    if (bTeamOnly)
        return SendToTeam(vMessage.data(), CHAT_SIZE);
    return SendBuffer(vMessage.data(), CHAT_SIZE, std::uint32_t(-1), SEND_FLAGS);
}

bool CNetManager::SendMatchChat(std::int32_t iChannel, const std::string& strText)
{
    // The channel travels as one byte, so a number that does not fit is refused instead of being
    // wrapped.
    if (iChannel < 0 || iChannel > 255)
        return false;
    std::vector<std::uint8_t> vMessage = MakeChat(strText);
    // The extra byte raises the size from 1028 to 1029, which is how the receiver recognises a
    // match line. Channel 1 goes to the team and the other channels to everyone.
    vMessage.push_back(static_cast<std::uint8_t>(iChannel));
    if (iChannel == 1)
        return SendToTeam(vMessage.data(), MATCH_CHAT_SIZE);
    return SendBuffer(vMessage.data(), MATCH_CHAT_SIZE, std::uint32_t(-1), SEND_FLAGS);
}

bool CNetManager::SendChatMessageTo(std::uint32_t uiPlayer, const std::string& strText)
{
    const std::vector<std::uint8_t> vMessage = MakeChat(strText);
    return SendBuffer(vMessage.data(), CHAT_SIZE, uiPlayer, SEND_FLAGS);
}

bool CNetManager::SendBlaze(float fX, float fY, std::uint8_t uiKind)
{
    // The coordinates are at 4 and 8 and the kind at 12, with zero padding up to 16 bytes, as
    // ReceiveBlaze's case in DispatchMessage reads them.
    std::uint8_t auiMessage[16] = {};
    WriteU32(auiMessage, NetMessage_Blaze);
    WriteFloat(auiMessage + 4, fX);
    WriteFloat(auiMessage + 8, fY);
    auiMessage[12] = uiKind;
    return SendToTeam(auiMessage, sizeof auiMessage);
}

// Delivers to the local player and sends one copy to each session player whose hero is on the
// local hero's team. Without a match or a local hero only the local copy is made, and the answer
// is still true.
bool CNetManager::SendToTeam(const void* pData, std::uint32_t uiSize)
{
    const std::uint32_t uiLocal = GetLocalPlayerId();
    CActorMatch* pMatch = GetActorMatch();
    CCharacter* pLocalHero = pMatch ? pMatch->GetLocalHero() : nullptr;
    bool bAll = true;
    // Solo mode has one recipient, so the message is handled here; the result is true whatever the
    // handler answers.
    if (m_bSoloMode)
        return ReceiveBuffer(pData, uiSize, uiLocal) || true;
    // A copy: a handler may change the session list.
    const std::vector<CSessionPlayer> vPlayers = GetSessionPlayers();
    for (const CSessionPlayer& player : vPlayers)
    {
        if (player.uiIndex == uiLocal)
        {
            ReceiveBuffer(pData, uiSize, uiLocal);
            continue;
        }
        CCharacter* pHero = pMatch ? pMatch->FindCharacterById(std::int32_t(player.uiIndex)) : nullptr;
        if (pHero == nullptr || pLocalHero == nullptr || pHero->GetTeam() != pLocalHero->GetTeam())
            continue;
        // The send stands before bAll because && stops at the first false operand: the other way
        // round, one failed send would keep the remaining teammates from getting the message.
        bAll = SendBuffer(pData, uiSize, player.uiIndex, SEND_FLAGS) && bAll;
    }
    return bAll;
}

void CNetManager::OnError(int iType, const std::string& strMessage)
{
    // The types 0 to 3 each become an event class of their own. Another type posts nothing and
    // raises the assertion once, so a recurring error does not repeat it.
    std::unique_ptr<CNetError> pError;
    if (iType == 0)
        pError = std::make_unique<CNetErrorHost>(strMessage);
    else if (iType == 1)
        pError = std::make_unique<CNetErrorJoin>(strMessage);
    else if (iType == 2)
        pError = std::make_unique<CNetErrorEnum>(strMessage);
    else if (iType == 3)
        pError = std::make_unique<CNetErrorDisconnected>(strMessage);
    if (pError)
    {
        PostEvent(*pError);
        return;
    }
    if (!m_bUnmanagedErrorReported)
    {
        m_bUnmanagedErrorReported = true;
        SDK_ASSERT_TEXT(false, "false", "Unmanaged NetManager error type");
    }
}

void CNetManager::OnHostResponse(const Sdk::CHostAnswer* pResponse, int iWord)
{
    CNetEventHostResponse event;
    // A null response still posts the event, with iWord set and the address and data left at their
    // defaults.
    if (pResponse != nullptr)
    {
        event.m_kFrom = pResponse->url;
        event.m_vResponse = pResponse->vData;
    }
    event.m_iWord = iWord;
    PostEvent(event);
}

void CNetManager::OnHostQuery()
{
    CNetEventHostQuery event;
    PostEvent(event);
}

void CNetManager::OnHostChanged(std::uint32_t uiOldIndex, std::uint32_t uiNewIndex)
{
    // The base handles the change before the event goes out, so listeners are told last.
    Sdk::Win32::RakNet2::CNetManager::OnHostChanged(uiOldIndex, uiNewIndex);
    CNetEventHostMigrate event{std::int32_t(uiOldIndex), std::int32_t(uiNewIndex)};
    PostEvent(event);
}

void CNetManager::OnHostDisconnected(std::uint32_t uiIndex)
{
    CNetEventHostDisconnected event;
    event.m_uiHostId = uiIndex;
    PostEvent(event);
}

void CNetManager::OnConnectComplete(bool bSuccess)
{
    Sdk::Win32::RakNet2::CNetManager::OnConnectComplete(bSuccess);
    CNetEventConnectComplete event;
    event.m_uiResult = bSuccess ? 1 : 0;
    PostEvent(event);
}

// Publishes a new player. The base handler and the list refresh come first and the event last, so
// a listener can already use GetPlayerHeroType and GetPlayerHeroCustom for the new id.
void CNetManager::OnCreatePlayer(std::uint32_t uiIndex, const std::string& strName, const void* pData,
                                 std::uint32_t uiSize)
{
    Sdk::CLog::Printf(m_pLog, "CNetManager::OnCreatePlayer ID=%d Name=%s", int(uiIndex), strName.c_str());
    Sdk::Win32::RakNet2::CNetManager::OnCreatePlayer(uiIndex, strName, pData, uiSize);
    RefreshTurnPlayers();
    CNetEventCreatePlayer event;
    event.m_strName = strName;
    event.m_uiPlayerId = uiIndex;
    CNetPlayerData kData;
    // When the bytes cannot be decoded the player is still announced, with name and id only. A
    // warning is logged if there were bytes at all; a player without data is a normal case.
    if (CNetPlayerData::FromBytes(pData, uiSize, kData))
    {
        event.m_strCharacterName = kData.GetCharacterName();
        event.m_strHeroReward = kData.GetHeroReward();
        event.m_uiHeroId = kData.m_uiHeroId;
        event.m_strHeroType = kData.GetHeroType();
        event.m_strHeroCustom = kData.GetHeroCustom();
        event.m_kInventory = kData.m_kInventory;
        event.m_uiLevelCrc = kData.m_uiLevelCrc;
    }
    else if (pData != nullptr && uiSize > 0)
    {
        Sdk::CLog::Printf(m_pLog, "Net: player data of %u bytes from player %u ignored", uiSize, uiIndex);
    }
    m_vecPublishedHeroTypes.emplace_back(uiIndex, event.m_strHeroType);
    m_vecPublishedHeroCustoms.emplace_back(uiIndex, event.m_strHeroCustom);
    PostEvent(event);
}

namespace
{
// Returns a reference, so the fallback text is static and outlives the call. A reference to a
// stored entry can become invalid when the next player is added, so copy the text if it has to
// last.
const std::string& FindPublished(const std::vector<std::pair<std::uint32_t, std::string>>& vecPublished,
                                 std::uint32_t uiPlayer)
{
    static const std::string UNKNOWN = "<unknown player>";
    for (const auto& [uiId, strValue] : vecPublished)
        if (uiId == uiPlayer)
            return strValue;
    return UNKNOWN;
}
} // namespace

const std::string& CNetManager::GetPlayerHeroType(std::uint32_t uiPlayer) const
{
    return FindPublished(m_vecPublishedHeroTypes, uiPlayer);
}

const std::string& CNetManager::GetPlayerHeroCustom(std::uint32_t uiPlayer) const
{
    return FindPublished(m_vecPublishedHeroCustoms, uiPlayer);
}

void CNetManager::OnDestroyPlayer(std::uint32_t uiIndex, const std::string& strName)
{
    Sdk::Win32::RakNet2::CNetManager::OnDestroyPlayer(uiIndex, strName);
    // The list is rebuilt after the base has handled the departure, and before listeners hear of
    // it.
    RefreshTurnPlayers();
    CNetEventDestroyPlayer event;
    event.m_strName = strName;
    event.m_uiPlayerId = uiIndex;
    PostEvent(event);
}
} // namespace Thalk
