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
// addresses, passes connect-back requests on and serves punch-through. A
// join that asks for a name before its host has registered it (a group's
// members are told of the leader's game as his session starts) is answered
// once the host registers, while the joining peer stays connected.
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
    size_t GetWaitingJoinCount() const { return m_mapWaitingJoins.size(); }
    // A facilitator that does not serve punch-through ignores its requests.
    void ServePunchthrough(bool bServe) { m_punchthrough.FacilitateConnections(bServe); }
    // Goes away, telling every system connected to it.
    void Stop();
    // Joining peers are told to reach the host at the address this gives for
    // them (a relay in front of the host), both as its public and its private one.
    using CJoinRoute = std::function<RakNet::SystemAddress(const RakNet::SystemAddress& joiner)>;
    void SetJoinRoute(CJoinRoute route) { m_joinRoute = std::move(route); }

private:
    // The waiting joins kept at most: a peer that asks for names nobody hosts
    // does not grow the facilitator without bound.
    static constexpr size_t MAX_WAITING_JOINS = 64;
    void AnswerJoin(const std::string& strName, const RakNet::SystemAddress& joiner);

    RakNet::RakPeerInterface* m_pPeer;
    RakNet::NatPunchthrough m_punchthrough;
    std::map<std::string, CSession> m_mapSessions;
    std::multimap<std::string, RakNet::SystemAddress> m_mapWaitingJoins;
    uint16_t m_usPort = 0;
    int m_iConnectBacks = 0;
    CJoinRoute m_joinRoute;
};
} // namespace Test
