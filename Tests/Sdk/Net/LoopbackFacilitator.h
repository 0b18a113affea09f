#pragma once

#include "Platform/RakNet/NatPunchthrough.h"
#include "Platform/RakNet/RakNetTypes.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace RakNet
{
class RakPeerInterface;
}

namespace Test
{
// A NAT facilitator on 127.0.0.1 for the session tests: registers hosting
// sessions by name, answers join requests with the host's public and private
// addresses, passes connect-back requests on and serves punch-through.
class CLoopbackFacilitator
{
public:
    CLoopbackFacilitator();
    ~CLoopbackFacilitator();

    bool Start();
    void Update();
    uint16_t GetPort() const { return m_usPort; }

    struct CSession
    {
        RakNet::SystemAddress host;
        RakNet::SystemAddress privateAddress;
    };
    const std::map<std::string, CSession>& GetSessions() const { return m_mapSessions; }
    int GetConnectBackCount() const { return m_iConnectBacks; }
    // A facilitator that does not serve punch-through ignores its requests.
    void ServePunchthrough(bool bServe) { m_punchthrough.FacilitateConnections(bServe); }
    // Goes away, telling every system connected to it.
    void Stop();
    // Joining peers are told to reach the host at the address this gives for
    // them (a relay in front of the host), both as its public and its private one.
    using CJoinRoute = std::function<RakNet::SystemAddress(const RakNet::SystemAddress& joiner)>;
    void SetJoinRoute(CJoinRoute route) { m_joinRoute = std::move(route); }

private:
    RakNet::RakPeerInterface* m_pPeer;
    RakNet::NatPunchthrough m_punchthrough;
    std::map<std::string, CSession> m_mapSessions;
    uint16_t m_usPort = 0;
    int m_iConnectBacks = 0;
    CJoinRoute m_joinRoute;
};
} // namespace Test
