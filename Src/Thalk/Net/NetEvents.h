#pragma once

#include "Sdk/App/StateMachine/StateMsg.h"

#include <cstdint>
#include <string>

namespace Thalk
{
// Events of the match networking, posted to the root actor's machine and
// handled by the current game state.
class CNetEvent : public Sdk::CStateMsg
{
    SDK_CLASS_DESC(CNetEvent, Sdk::CStateMsg)
};

// A LAN server that answered the host query.
struct CNetHostRecord
{
    std::string m_strAddress;
    std::uint16_t m_uiPort = 0;
    std::string m_strName;
};

class CNetEventHostQuery : public CNetEvent
{
    SDK_CLASS_DESC(CNetEventHostQuery, CNetEvent)
};

class CNetEventHostResponse : public CNetEvent
{
    SDK_CLASS_DESC(CNetEventHostResponse, CNetEvent)

public:
    CNetHostRecord m_host;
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
};

class CNetEventConnectComplete : public CNetEvent
{
    SDK_CLASS_DESC(CNetEventConnectComplete, CNetEvent)
};

class CNetEventCreatePlayer : public CNetEvent
{
    SDK_CLASS_DESC(CNetEventCreatePlayer, CNetEvent)

public:
    std::string m_strName;
    std::uint32_t m_uiPlayerId = 0;
    std::string m_strPlayerData;
    // The joining peer's IPv4 address as the session reports it.
    std::string m_strAddress;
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
    std::string m_strText;
};

// A minimap marker.
class CNetEventBlaze : public CNetEvent
{
    SDK_CLASS_DESC(CNetEventBlaze, CNetEvent)

public:
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    std::uint8_t m_uiTeam = 0;
};
} // namespace Thalk
