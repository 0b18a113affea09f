// Feeds arbitrary datagrams, as a lying peer could send them, to a host's and
// a joining peer's session: its plug-ins first, then the session's handling.
// The first byte picks the receiver and the claimed source (the host, the
// facilitator or a stranger); the rest is the packet.
#include "Platform/RakNet/ConnectionGraph.h"
#include "Platform/RakNet/FullyConnectedMesh.h"
#include "Platform/RakNet/PluginInterface.h"
#include "Platform/RakNet/RakPeerInterface.h"
#include "Platform/RakNet/Router.h"
#include "Platform/RakNet/StringCompressor.h"
#include "Sdk/Net/RakNet2/NatPlugins.h"
#include "Sdk/Net/RakNet2/NetManager.h"
#include "Sdk/Net/RakNet2/NetManagerRakNet2.h"
#include "Sdk/Net/RakNet2/NetPackets.h"
#include "Sdk/Net/RakNet2/PluginPlayersManagement.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
using namespace Sdk::Win32::RakNet2;

class CFuzzManager final : public CNetManager
{
public:
    void OnHostDisconnected(uint32_t) override {}
};

constexpr uint16_t HOST_PORT = 2132;
constexpr uint16_t FACILITATOR_PORT = 12227;

std::unique_ptr<CFuzzManager> MakeManager(bool bHost)
{
    setenv("SKARVEL_NET_BIND_ADDRESS", "127.0.0.1", 1);
    auto pManager = std::make_unique<CFuzzManager>();
    pManager->SetLAN(false);
    pManager->SetFacilitatorAddress("127.0.0.1");
    pManager->SetFacilitatorPort(FACILITATOR_PORT);
    int iPort = bHost ? 0 : HOST_PORT;
    int iFlags = 1;
    pManager->Start(nullptr, nullptr, bHost, Sdk::CIPv4Address(127, 0, 0, 1), bHost ? "Host" : "Client", nullptr,
                    &iPort, &iFlags, 10);
    if (bHost)
    {
        pManager->SetHostName("Session");
        pManager->Connect();
    }
    return pManager;
}

// The plug-ins in their order on the peer (every one a session may attach), then the session.
void Deliver(CFuzzManager& manager, RakNet::Packet& packet)
{
    CNetManagerRakNet2* pSession = manager.GetSession();
    std::vector<RakNet::PluginInterface*> vpPlugins;
    if (pSession->GetNatHostPlugin() != nullptr)
    {
        vpPlugins.push_back(pSession->GetNatHostPlugin());
    }
    if (pSession->GetNatClientPlugin() != nullptr)
    {
        vpPlugins.push_back(pSession->GetNatClientPlugin());
    }
    vpPlugins.push_back(pSession->GetFullyConnectedMesh());
    vpPlugins.push_back(pSession->GetConnectionGraph());
    vpPlugins.push_back(pSession->GetRouter());
    vpPlugins.push_back(pSession->GetPlayersPlugin());
    for (RakNet::PluginInterface* pPlugin : vpPlugins)
    {
        if (pPlugin->OnReceive(pSession->GetPeer(), &packet) != RakNet::RR_CONTINUE_PROCESSING)
        {
            return;
        }
    }
    pSession->HandlePacket(packet);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t uiSize)
{
    static std::unique_ptr<CFuzzManager> s_pHost = MakeManager(true);
    static std::unique_ptr<CFuzzManager> s_pClient = MakeManager(false);
    if (uiSize < 2)
    {
        return 0;
    }
    static const RakNet::SystemAddress s_aSources[] = {
        RakNet::SystemAddress("127.0.0.1", HOST_PORT), RakNet::SystemAddress("127.0.0.1", FACILITATOR_PORT),
        RakNet::SystemAddress("127.0.0.1", 40000), RakNet::SystemAddress("10.0.0.7", HOST_PORT)};
    CFuzzManager& receiver = (pData[0] & 1) != 0 ? *s_pHost : *s_pClient;
    std::vector<unsigned char> vBytes(pData + 1, pData + uiSize);
    RakNet::Packet packet;
    packet.systemAddress = s_aSources[(pData[0] >> 1) & 3];
    packet.data = vBytes.data();
    packet.length = unsigned(vBytes.size());
    packet.bitSize = packet.length * 8u;
    Deliver(receiver, packet);
    receiver.Update(uint32_t(pData[0]) * 40u);
    // The batch reader takes the same bytes as a payload.
    receiver.ReceiveBuffer(vBytes.data(), uint32_t(vBytes.size()), 2);
    return 0;
}
