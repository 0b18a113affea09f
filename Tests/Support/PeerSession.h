#pragma once

#include "Thalk/Net/NetManager.h"

#include <string>

namespace Test
{
// A peer program's network manager on 127.0.0.1: the host listens on its
// port, a client on any.
inline bool InitLoopbackPeer(Thalk::CNetManager& kNet, bool bHost, const std::string& strName, int iHostPort)
{
    return kNet.Init(nullptr, bHost, Sdk::CIPv4Address(127, 0, 0, 1), strName, bHost ? iHostPort : 0, 10);
}

// Opens (the host) or joins the session "Session" through the loopback facilitator.
inline bool ConnectLoopbackSession(Thalk::CNetManager& kNet, bool bHost, int iFacilitatorPort)
{
    kNet.SetFacilitatorAddress("127.0.0.1");
    kNet.SetFacilitatorPort(iFacilitatorPort);
    if (bHost)
        kNet.SetHostName("Session");
    else
    {
        kNet.SetPortAllocation(0);
        kNet.SetJoinUrl("Session");
    }
    return kNet.Connect();
}
} // namespace Test
