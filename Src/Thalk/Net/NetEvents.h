#pragma once

#include "Sdk/App/StateMachine/StateMsg.h"
#include "Sdk/Net/IPv4Address.h"
#include "Thalk/Net/Command/NetPlayerInfo.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Thalk
{
// Events of the match networking, posted to the root actor's machine and
// handled by the current game state.
class CNetEvent : public Sdk::CStateMsg
{
    SDK_CLASS_DESC(CNetEvent, Sdk::CStateMsg)
};

class CNetEventHostQuery : public CNetEvent
{
    SDK_CLASS_DESC(CNetEventHostQuery, CNetEvent)
};

class CNetEventHostResponse : public CNetEvent
{
    SDK_CLASS_DESC(CNetEventHostResponse, CNetEvent)

public:
    // Where the answer came from, and its session description bytes (a
    // CNetGameData when the host speaks this game's records).
    Sdk::CGameUrl m_kFrom;
    std::vector<std::uint8_t> m_vResponse;
    // Handed over by the kit and not read.
    int m_iWord = 0;
};

class CNetEventHostMigrate : public CNetEvent
{
    SDK_CLASS_DESC(CNetEventHostMigrate, CNetEvent)

public:
    CNetEventHostMigrate(std::int32_t iPrevious, std::int32_t iNew) : m_iPreviousHostId(iPrevious), m_iNewHostId(iNew)
    {
    }

    std::int32_t m_iPreviousHostId;
    std::int32_t m_iNewHostId;
};

class CNetEventHostDisconnected : public CNetEvent
{
    SDK_CLASS_DESC(CNetEventHostDisconnected, CNetEvent)

public:
    std::uint32_t m_uiHostId = 0;
};

// 1: the session is joined; 0: the connection attempt failed.
class CNetEventConnectComplete : public CNetEvent
{
    SDK_CLASS_DESC(CNetEventConnectComplete, CNetEvent)

public:
    std::uint32_t m_uiResult = 0;
};

class CNetEventCreatePlayer : public CNetEvent
{
    SDK_CLASS_DESC(CNetEventCreatePlayer, CNetEvent)

public:
    // The session name (the player's account name).
    std::string m_strName;
    std::uint32_t m_uiPlayerId = 0;
    // What the player published (empty texts and zeros when it published nothing).
    std::string m_strCharacterName;
    std::string m_strHeroReward;
    std::uint32_t m_uiHeroId = 0;
    std::string m_strHeroType;
    std::string m_strHeroCustom;
    NetInventoryInfo m_kInventory;
    std::uint32_t m_uiLevelCrc = 0;
};

class CNetEventDestroyPlayer : public CNetEvent
{
    SDK_CLASS_DESC(CNetEventDestroyPlayer, CNetEvent)

public:
    std::string m_strName;
    std::uint32_t m_uiPlayerId = 0;
};

class CNetEventChat : public CNetEvent
{
    SDK_CLASS_DESC(CNetEventChat, CNetEvent)

public:
    // The sender's session name (a pause names the hero).
    std::string m_strSenderName;
    std::string m_strText;
    // The sending player's id, 0 for a local event.
    std::uint32_t m_uiSenderId = 0;
    // The match chat's channel of a typed match line; -1 for any other text.
    std::int32_t m_iChannel = -1;
};

// A minimap marker.
class CNetEventBlaze : public CNetEvent
{
    SDK_CLASS_DESC(CNetEventBlaze, CNetEvent)

public:
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    std::uint8_t m_uiKind = 0;
    // The sending player's id.
    std::uint32_t m_uiSenderId = 0;
};

// A failure the kit reported, with its text.
class CNetError : public CNetEvent
{
    SDK_CLASS_DESC(CNetError, CNetEvent)

public:
    explicit CNetError(std::string strMessage = std::string()) : m_strMessage(std::move(strMessage)) {}

    std::string m_strMessage;
};

// Hosting failed.
class CNetErrorHost : public CNetError
{
    SDK_CLASS_DESC(CNetErrorHost, CNetError)

public:
    using CNetError::CNetError;
};

// Joining failed.
class CNetErrorJoin : public CNetError
{
    SDK_CLASS_DESC(CNetErrorJoin, CNetError)

public:
    using CNetError::CNetError;
};

// The host enumeration failed.
class CNetErrorEnum : public CNetError
{
    SDK_CLASS_DESC(CNetErrorEnum, CNetError)

public:
    using CNetError::CNetError;
};

// The session was lost.
class CNetErrorDisconnected : public CNetError
{
    SDK_CLASS_DESC(CNetErrorDisconnected, CNetError)

public:
    using CNetError::CNetError;
};

// A lobby player's ready state changed.
class CStateMsgPlayerReadyStateChanged : public Sdk::CStateMsg
{
    SDK_CLASS_DESC(CStateMsgPlayerReadyStateChanged, Sdk::CStateMsg)

public:
    std::uint32_t m_uiPlayerId = 0;
    std::uint8_t m_uiReadyState = 0;
};

class CStateMsgAllPlayerReadyStateUpdated : public Sdk::CStateMsg
{
    SDK_CLASS_DESC(CStateMsgAllPlayerReadyStateUpdated, Sdk::CStateMsg)
};

// GUI actor messages: the lobby screens redraw or move on.
class CStateMsgGuiRefreshTeam : public Sdk::CStateMsg
{
    SDK_CLASS_DESC(CStateMsgGuiRefreshTeam, Sdk::CStateMsg)
};

// The LAN list gained a host.
class CStateMsgGuiLanGameRefresh : public Sdk::CStateMsg
{
    SDK_CLASS_DESC(CStateMsgGuiLanGameRefresh, Sdk::CStateMsg)
};

class CStateMsgGuiStartGameCountdown : public Sdk::CStateMsg
{
    SDK_CLASS_DESC(CStateMsgGuiStartGameCountdown, Sdk::CStateMsg)
};

class CStateMsgGuiGotoLoadingGame : public Sdk::CStateMsg
{
    SDK_CLASS_DESC(CStateMsgGuiGotoLoadingGame, Sdk::CStateMsg)
};
// The players' turn checksums differ: the report of the failure, and the
// session names of the players whose records differed.
class CNetEventNetworkSyncFailure : public CNetEvent
{
    SDK_CLASS_DESC(CNetEventNetworkSyncFailure, CNetEvent)

public:
    std::string m_strReport;
    std::vector<std::string> m_vstrDesyncPlayers;
    bool m_bFatal = true;
};

// A player joined the network game while no match runs (the waiting room).
class CStateMsgNetPlayerCreated : public Sdk::CStateMsg
{
    SDK_CLASS_DESC(CStateMsgNetPlayerCreated, Sdk::CStateMsg)

public:
    explicit CStateMsgNetPlayerCreated(std::string strPlayerName = std::string())
        : m_strPlayerName(std::move(strPlayerName))
    {
    }

    std::string m_strPlayerName;
};

// A player left the network game while no match runs.
class CStateMsgNetPlayerDestroyed : public Sdk::CStateMsg
{
    SDK_CLASS_DESC(CStateMsgNetPlayerDestroyed, Sdk::CStateMsg)

public:
    explicit CStateMsgNetPlayerDestroyed(std::string strPlayerName = std::string())
        : m_strPlayerName(std::move(strPlayerName))
    {
    }

    std::string m_strPlayerName;
};
} // namespace Thalk
