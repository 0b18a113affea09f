/*
 * Provides the pieces for running network sessions inside one test thread. CRecordingNetManager is
 * a working manager that also notes its callbacks in public vectors, and CRawPeer is a plain
 * transport endpoint that sends whatever bytes a test builds and keeps what it receives. Neither
 * moves forward unless serviced, so PumpUntil repeatedly calls an update function supplied by the
 * test and checks a condition on the recorded data.
 */
#pragma once

#include "LoopbackFacilitator.h"

#include "Platform/RakNet/BitStream.h"
#include "Platform/RakNet/RakPeerInterface.h"
#include "Sdk/Net/RakNet2/NetManager.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace Test
{
// A kit manager that records what the session tells it.
class CRecordingNetManager : public Sdk::Win32::RakNet2::CNetManager
{
public:
    struct CReceived
    {
        std::string strPayload;
        uint32_t uiSender;
    };

    bool ReceiveBuffer(const void* pData, uint32_t uiSize, uint32_t uiSender) override
    {
        // Copies the bytes before the base class sees them, so the record does not depend on how
        // the base handles the buffer.
        m_vReceived.push_back({std::string(static_cast<const char*>(pData), uiSize), uiSender});
        return Sdk::Win32::RakNet2::CNetManager::ReceiveBuffer(pData, uiSize, uiSender);
    }
    // This callback and the next two only record and do not call the base class, while the
    // remaining overrides record first and then pass the call on.
    void OnHostDisconnected(uint32_t uiIndex) override { m_vHostLost.push_back(uiIndex); }
    void OnConnectComplete(bool bSuccess) override { m_vConnectComplete.push_back(bSuccess); }
    void OnError(int iType, const std::string& strMessage) override
    {
        m_vErrors.push_back(std::to_string(iType) + " " + strMessage);
    }
    void OnDestroyPlayer(uint32_t uiIndex, const std::string& strName) override
    {
        m_vDestroyed.push_back(uiIndex);
        Sdk::Win32::RakNet2::CNetManager::OnDestroyPlayer(uiIndex, strName);
    }
    void OnHostChanged(uint32_t uiOldIndex, uint32_t uiNewIndex) override
    {
        m_vHostChanges.emplace_back(uiOldIndex, uiNewIndex);
        Sdk::Win32::RakNet2::CNetManager::OnHostChanged(uiOldIndex, uiNewIndex);
    }
    void OnCreatePlayer(uint32_t uiIndex, const std::string& strName, const void* pData, uint32_t uiSize) override
    {
        m_vCreated.push_back(uiIndex);
        Sdk::Win32::RakNet2::CNetManager::OnCreatePlayer(uiIndex, strName, pData, uiSize);
    }

    // Keeps the order of GetSessionPlayers. Tests compare the whole vector, so the order counts as
    // well as the content.
    std::vector<uint32_t> SessionIndices() const
    {
        std::vector<uint32_t> vIndices;
        for (const CSessionPlayer& player : GetSessionPlayers())
        {
            vIndices.push_back(player.uiIndex);
        }
        return vIndices;
    }

    std::vector<CReceived> m_vReceived;
    std::vector<uint32_t> m_vHostLost;
    std::vector<bool> m_vConnectComplete;
    std::vector<std::string> m_vErrors;
    std::vector<uint32_t> m_vDestroyed;
    std::vector<uint32_t> m_vCreated;
    std::vector<std::pair<uint32_t, uint32_t>> m_vHostChanges;
};

// A bare transport peer on 127.0.0.1 that plays a lying or broken peer.
class CRawPeer
{
public:
    CRawPeer() : m_pPeer(RakNet::RakNetworkFactory::GetRakPeerInterface())
    {
        // Port 0 lets the system choose a free port; Address() tells which one it was.
        RakNet::SocketDescriptor socket(0, "127.0.0.1");
        m_pPeer->Startup(8, 0, &socket, 1);
        // Allows others to connect to this peer, which it needs when it plays the host.
        m_pPeer->SetMaximumIncomingConnections(8);
    }
    // The peer is owned through a raw pointer and destroyed here, so a CRawPeer must not be
    // copied.
    ~CRawPeer() { RakNet::RakNetworkFactory::DestroyRakPeerInterface(m_pPeer); }
    RakNet::RakPeerInterface* operator->() const { return m_pPeer; }
    RakNet::SystemAddress Address() const { return m_pPeer->GetInternalID(); }

    // Keeps every packet it receives.
    void Update()
    {
        while (RakNet::Packet* pPacket = m_pPeer->Receive())
        {
            // The bytes are copied because the packet's memory is given back right after.
            m_vPackets.push_back(
                {pPacket->systemAddress, std::vector<unsigned char>(pPacket->data, pPacket->data + pPacket->length)});
            m_pPeer->DeallocatePacket(pPacket);
        }
    }
    // Compares the first byte, the packet type, with everything kept so far. Update only appends,
    // so a type once seen keeps counting as received.
    bool Received(unsigned char ucType) const
    {
        for (const auto& packet : m_vPackets)
        {
            if (!packet.vBytes.empty() && packet.vBytes[0] == ucType)
            {
                return true;
            }
        }
        return false;
    }
    void SendTo(const RakNet::BitStream& stream, const RakNet::SystemAddress& to)
    {
        // Reliable and ordered on channel 0, so packets sent to one receiver are handled in
        // sending order. Tests rely on this when they send a valid packet last as a marker.
        m_pPeer->Send(&stream, RakNet::HIGH_PRIORITY, RakNet::RELIABLE_ORDERED, 0, to, false);
    }

    struct CPacket
    {
        RakNet::SystemAddress source;
        std::vector<unsigned char> vBytes;
    };
    std::vector<CPacket> m_vPackets;

private:
    RakNet::RakPeerInterface* m_pPeer;
};

// Services every participant until the condition holds or the time runs out.
inline bool PumpUntil(const std::function<void()>& update, const std::function<bool()>& condition,
                      int iTimeoutMs = 3000)
{
    // The steady clock keeps the timeout independent of changes to the system time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(iTimeoutMs);
    while (std::chrono::steady_clock::now() < deadline)
    {
        update();
        if (condition())
        {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Checks once more without another update, so with a timeout of 0 the condition alone decides.
    return condition();
}

// A free UDP port on 127.0.0.1 at the moment of asking.
uint16_t FreeUdpPort();
} // namespace Test
