/*
 * Runs a game session over a RakNet peer: it opens the sockets, attaches the plug-ins for the
 * chosen mode and moves payloads between players known by small indices. Init fixes the modes that
 * later sends obey, Update drains received packets through HandlePacket and then advances the
 * timers, and Shutdown undoes Init. A joining peer introduces itself with SendPeerInfos and gets
 * its index from the host's player list. Its payloads for one player go by way of the host; those
 * for everyone go through the host or to each peer, as the mode says. The host URL decides which
 * address counts as the host.
 */
#include "Sdk/Net/RakNet2/NetManagerRakNet2.h"

#include "Platform/RakNet/BitStream.h"
#include "Platform/RakNet/ConnectionGraph.h"
#include "Platform/RakNet/FullyConnectedMesh.h"
#include "Platform/RakNet/MessageIdentifiers.h"
#include "Platform/RakNet/RakPeerInterface.h"
#include "Platform/RakNet/Router.h"
#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Net/RakNet2/NatPlugins.h"
#include "Sdk/Net/RakNet2/NetManager.h"
#include "Sdk/Net/RakNet2/NetPackets.h"
#include "Sdk/Net/RakNet2/PluginPlayersManagement.h"

#include <algorithm>

namespace Sdk::Win32::RakNet2
{
namespace
{
// Handed to the peer's Startup as its thread sleep time.
constexpr int THREAD_SLEEP_MS = 30;
// How long the peer may block at shutdown so that the other ends still hear of the disconnection.
constexpr unsigned int SHUTDOWN_NOTIFY_MS = 100;
constexpr unsigned int STATISTICS_BUFFER = 8192;

// A data packet's header and payload, handed to the transport as two pieces
// that it copies once into what travels. Data rides the ordered channel of
// the session's own packets: what the game sends about a player the session
// has just announced (the lobby's records, a forwarded choice of hero) never
// overtakes that announcement on a lossy link, where it would reach a peer
// that does not know the player yet and be refused.
class CDataSend
{
public:
    // Fills the two pieces once, after which SendTo may be called for many receivers. The first
    // piece points into this object and the second at the caller's payload, so the object must not
    // be copied after this call and the payload must stay alive until the last SendTo. A header of
    // length 0 means that the packet cannot be written, and nothing may be sent.
    bool Prepare(const CDataPacket& data)
    {
        m_aiLengths[0] = int(WriteDataHeader(data, m_abHeader));
        m_appPieces[0] = reinterpret_cast<const char*>(m_abHeader);
        m_appPieces[1] = reinterpret_cast<const char*>(data.pPayload);
        m_aiLengths[1] = int(data.uiSize);
        return m_aiLengths[0] > 0;
    }
    void SendTo(RakNet::RakPeerInterface* pPeer, const RakNet::SystemAddress& to) const
    {
        pPeer->SendList(m_appPieces, m_aiLengths, 2, RakNet::HIGH_PRIORITY, RakNet::RELIABLE_ORDERED, 0, to, false);
    }

private:
    uint8_t m_abHeader[MAX_DATA_HEADER] = {};
    const char* m_appPieces[2] = {};
    int m_aiLengths[2] = {};
};

RakNet::SystemAddress ToSystemAddress(const CGameUrl& url)
{
    // The same address as its dotted text would give, without writing and parsing it on every send.
    const unsigned char abBytes[4] = {url.m_Address.GetByte(0), url.m_Address.GetByte(1), url.m_Address.GetByte(2),
                                      url.m_Address.GetByte(3)};
    return RakNet::SystemAddress::FromBytes(abBytes, url.m_usPort);
}
} // namespace

CNetManagerRakNet2::CNetManagerRakNet2(CNetManager* pThis)
    : m_pThis(pThis), m_pPeer(RakNet::RakNetworkFactory::GetRakPeerInterface())
{
}

CNetManagerRakNet2::~CNetManagerRakNet2()
{
    // The plug-ins have to be detached through a peer that still exists, so this comes before the
    // peer is destroyed.
    Shutdown();
    RakNet::RakNetworkFactory::DestroyRakPeerInterface(m_pPeer);
}

CIPv4Address CNetManagerRakNet2::GetUrl()
{
    // Passing false leaves the port out of the text, so that only the IP address is parsed.
    return CIPv4Address::Parse(m_pPeer->GetInternalID().ToString(false));
}

void CNetManagerRakNet2::ApplyTimeout()
{
    // The unassigned address applies the time to all connections instead of a single one. A
    // negative setting is raised to 0, since the transport's time type is unsigned.
    m_pPeer->SetTimeoutTime(RakNet::RakNetTime(std::max(m_pThis->GetPeerOption(), 0)),
                            RakNet::UNASSIGNED_SYSTEM_ADDRESS);
}

void CNetManagerRakNet2::ApplyNetworkSim(double dMaxSendBPS, int iMinExtraPingMs, int iExtraPingVarianceMs)
{
    // The transport takes 16-bit values, and the clamp keeps a large one from wrapping: 70000 ms
    // becomes 65535, where a bare cast would give 4464. Negative values become 0.
    m_pPeer->ApplyNetworkSimulator(dMaxSendBPS, static_cast<unsigned short>(std::clamp(iMinExtraPingMs, 0, 65535)),
                                   static_cast<unsigned short>(std::clamp(iExtraPingVarianceMs, 0, 65535)));
}

bool CNetManagerRakNet2::IsStarted() const
{
    // The peer alone is not enough: senders and lookups need the players plug-in, which exists
    // only between Init and Shutdown.
    return m_pPeer->IsActive() && m_pRakSessionPeersManagementPlugin != nullptr;
}

// Builds the session in a fixed order: modes, plug-in objects, sockets, attachment to the peer,
// and at last the start of the peer. Which plug-ins are attached depends on LAN or online play and
// on the modes, though the objects are created either way. When it returns false, the plug-ins
// stay attached until Shutdown removes them.
bool CNetManagerRakNet2::Init(int iPort, int iMaxPlayers, bool bIsHost, const CDataTree* pSettings)
{
    // 1. Modes.
    m_bFullyConnected = pSettings != nullptr && pSettings->GetChildBool("FullyConnected", false);
    m_bUseRouterPlugin = pSettings != nullptr && pSettings->GetChildBool("UseRouterPlugin", false);
    // The hub is the fallback, so that at least one mode is on after Init, which Send relies on.
    // No settings at all give the hub; settings with only FullyConnected true give the mesh
    // without the hub; settings that name none of the three give the hub again.
    m_bUseHostAsHub = pSettings == nullptr || pSettings->GetChildBool("UseHostAsHub", false) ||
                      (!m_bFullyConnected && !m_bUseRouterPlugin);
    m_bIsHostSession = bIsHost;

    // 2. Plug-ins.
    m_pRakSessionPeersManagementPlugin = std::make_unique<CMangerRaknetPluginPlayersManagement>(this);
    m_pFullyConnectedMesh = std::make_unique<RakNet::FullyConnectedMesh>();
    m_pFullyConnectedMesh->Startup("", 0);
    m_pConnectionGraph = std::make_unique<RakNet::ConnectionGraph>();
    m_pRouter = std::make_unique<RakNet::Router>();
    // The router finds its paths in the graph that the connection graph plug-in keeps, so both
    // have to be attached for routing to work.
    m_pRouter->SetConnectionGraph(m_pConnectionGraph->GetGraph());
    if (bIsHost)
    {
        // Only one of the two NAT plug-ins exists in a session. Later code tells the roles apart
        // by which pointer is set, as StopWaiting does.
        m_pNatHostPlugin = std::make_unique<NatHostPlugin>(this);
    }
    else
    {
        m_pNatClientPlugin = std::make_unique<NatClientPlugin>(this);
    }

    // 3. Sockets.
    std::vector<RakNet::SocketDescriptor> vSockets;
    // -1 stands for no second socket.
    m_iSecondPort = -1;
    if (bIsHost)
    {
        // The host listens on the port it was given, because other peers must be able to find it
        // there.
        vSockets.emplace_back(static_cast<unsigned short>(iPort), nullptr);
    }
    else
    {
        // Port 0 lets the system pick a free port, so several clients can run on one machine. The
        // given port is opened only as a second socket, and only when port allocation is 1.
        vSockets.emplace_back(0, nullptr);
        if (m_pThis->GetPortAllocation() == 1)
        {
            vSockets.emplace_back(static_cast<unsigned short>(iPort), nullptr);
            m_iSecondPort = iPort;
        }
    }

    // 4. and 5.
    m_pPeer->SetMaximumIncomingConnections(static_cast<unsigned short>(iMaxPlayers));
    // On a LAN peers reach each other directly, so the mesh works alone and no NAT plug-in is
    // attached. Online the NAT plug-in is attached in every mode, while the mesh joins it only in
    // the fully connected mode.
    if (m_pThis->IsLAN())
    {
        m_pPeer->AttachPlugin(m_pFullyConnectedMesh.get());
    }
    else
    {
        RakNet::NatPunchthrough* pNat =
            bIsHost ? static_cast<RakNet::NatPunchthrough*>(m_pNatHostPlugin.get()) : m_pNatClientPlugin.get();
        m_pPeer->AttachPlugin(pNat);
        if (m_bFullyConnected)
        {
            RakNet::SystemAddress facilitator;
            // Keeps the port in 16 bits: a negative setting becomes 0 instead of wrapping to a
            // high port number.
            facilitator.port = static_cast<unsigned short>(std::clamp(m_iFacilitatorPort, 0, 65535));
            facilitator.SetBinaryAddress(m_strFacilitatorAddress.c_str());
            // The mesh is told of the punch-through plug-in and the facilitator before it is
            // attached, so it never runs online without them.
            m_pFullyConnectedMesh->ConnectWithPunchthrough(pNat, facilitator);
            m_pPeer->AttachPlugin(m_pFullyConnectedMesh.get());
        }
    }
    m_pPeer->AttachPlugin(m_pConnectionGraph.get());
    if (m_bUseRouterPlugin)
    {
        m_pPeer->AttachPlugin(m_pRouter.get());
    }
    m_pPeer->AttachPlugin(m_pRakSessionPeersManagementPlugin.get());

    // 6. The transport has no encryption: both calls leave connections in the clear.
    if (bIsHost && m_pThis->GetSecureConnections())
    {
        m_pPeer->InitializeSecurity(nullptr, nullptr, nullptr, nullptr);
    }
    else
    {
        m_pPeer->DisableSecurity();
    }

    // 7. and 8.
    m_pPeer->SetOfflinePingResponse("", 0);
    if (!m_pPeer->Startup(static_cast<unsigned short>(iMaxPlayers), THREAD_SLEEP_MS, vSockets.data(),
                          unsigned(vSockets.size())))
    {
        return false;
    }
    // The time-out kept by the manager is brought to the peer once it runs; later changes arrive
    // through SetPeerOption.
    ApplyTimeout();
    return true;
}

// Takes the session down and leaves the peer object ready for another Init. The peer holds plain
// pointers to the plug-ins, so each is detached first and destroyed only after the peer has
// stopped. A second call finds the pointers null and merely stops the peer again, which is why
// Release and both destructors may call it in turn.
void CNetManagerRakNet2::Shutdown()
{
    if (m_pPeer == nullptr)
    {
        return;
    }
    if (m_pRakSessionPeersManagementPlugin != nullptr)
    {
        m_pPeer->DetachPlugin(m_pRakSessionPeersManagementPlugin.get());
    }
    // Detaching what was never attached changes nothing.
    for (RakNet::PluginInterface* pPlugin : {static_cast<RakNet::PluginInterface*>(m_pFullyConnectedMesh.get()),
                                             static_cast<RakNet::PluginInterface*>(m_pConnectionGraph.get()),
                                             static_cast<RakNet::PluginInterface*>(m_pRouter.get())})
    {
        if (pPlugin != nullptr)
        {
            m_pPeer->DetachPlugin(pPlugin);
        }
    }
    if (m_pNatHostPlugin != nullptr)
    {
        // The connection to the facilitator is closed while the peer still runs and the plug-in is
        // still attached, as both are needed to do it.
        m_pNatHostPlugin->CloseFacilitatorConnection(m_pPeer);
        m_pPeer->DetachPlugin(m_pNatHostPlugin.get());
    }
    if (m_pNatClientPlugin != nullptr)
    {
        m_pPeer->DetachPlugin(m_pNatClientPlugin.get());
    }
    m_pPeer->Shutdown(SHUTDOWN_NOTIFY_MS, 1);
    m_pRakSessionPeersManagementPlugin.reset();
    m_pFullyConnectedMesh.reset();
    m_pConnectionGraph.reset();
    m_pRouter.reset();
    m_pNatHostPlugin.reset();
    m_pNatClientPlugin.reset();
}

// One step of the session. All waiting packets are handled first, and only then do the clocks
// move, so an answer that has already arrived is not lost to a time-out that would end in the same
// frame.
void CNetManagerRakNet2::Update(unsigned int uiFrameTimeMs)
{
    while (RakNet::Packet* pPacket = m_pPeer->Receive())
    {
        HandlePacket(*pPacket);
        // The packet and the payload pointers read from it are valid only up to here. Whoever
        // receives a payload through ReceiveBuffer has to copy what it wants to keep.
        m_pPeer->DeallocatePacket(pPacket);
    }
    if (m_pRakSessionPeersManagementPlugin != nullptr && m_pRakSessionPeersManagementPlugin->IsDetachRequested())
    {
        // The detachment asked for is done here, outside the receive loop, and the flag is cleared
        // so that it happens once. The object itself stays, so IsStarted and the index lookups go
        // on working.
        m_pPeer->DetachPlugin(m_pRakSessionPeersManagementPlugin.get());
        m_pRakSessionPeersManagementPlugin->RequestDetach(false);
    }
    if (m_pNatClientPlugin != nullptr)
    {
        m_pNatClientPlugin->UpdateTimers(uiFrameTimeMs);
    }
    UpdateHostsEnum(uiFrameTimeMs);
}

// Starts a search for hosts, or replaces one that is running, and sends the first round at once.
// UpdateHostsEnum sends the later rounds and ReadHostAnswer reports the answers.
bool CNetManagerRakNet2::StartHostsEnum(const CIPv4Address& address, uint16_t usFirstPort, uint16_t usPortCount,
                                        int iCount, int iRetryIntervalMs, int iTimeoutMs)
{
    // The sum is formed in 32 bits so that it cannot wrap. First port 65500 with 36 ports ends at
    // 65535 and passes; with 37 ports the sum is 65537 and the call is refused.
    if (!IsStarted() || usPortCount == 0 || usPortCount > CNetManager::MAX_ENUM_PORTS ||
        uint32_t(usFirstPort) + usPortCount > 65536u || usFirstPort == 0)
    {
        return false;
    }
    m_hostsEnum.target = ToSystemAddress(CGameUrl(address, usFirstPort));
    m_hostsEnum.usPortCount = usPortCount;
    // At least one round is needed, because SendHostsEnumRound counts down before it compares with
    // 0.
    m_hostsEnum.iRoundsLeft = std::max(1, iCount);
    m_hostsEnum.iRetryIntervalMs = std::max(0, iRetryIntervalMs);
    m_hostsEnum.iTimeoutMs = std::max(0, iTimeoutMs);
    // Cleared before the round is sent: when only one round was asked for, SendHostsEnumRound
    // itself sets this to the waiting time.
    m_hostsEnum.iTimeLeftMs = 0;
    SendHostsEnumRound();
    return true;
}

// Asks each port of the range once. With 3 rounds, an interval of 1 ms and a time-out of 1000 ms,
// the first round goes out from StartHostsEnum, the next two in the following two frames of at
// least 1 ms, and then the wait of 1000 ms begins.
void CNetManagerRakNet2::SendHostsEnumRound()
{
    // The request is padded with zeros to a fixed size, because a host does not answer with more
    // bytes than it was asked with. A shorter request would get no reply from a host with much to
    // tell.
    std::vector<char> vRequest(ADVERTISE_REQUEST_BYTES, 0);
    vRequest[0] = char(EPacketType::ADVERTISE_REQUEST);
    const std::string strAddress = m_hostsEnum.target.ToString(false);
    for (uint16_t i = 0; i < m_hostsEnum.usPortCount; ++i)
    {
        // The cast loses nothing, since StartHostsEnum has checked that the last port is at most
        // 65535.
        m_pPeer->AdvertiseSystem(strAddress.c_str(), uint16_t(m_hostsEnum.target.port + i), vRequest.data(),
                                 int(vRequest.size()));
    }
    m_hostsEnum.iSinceRoundMs = 0;
    if (--m_hostsEnum.iRoundsLeft == 0)
    {
        // The wait for answers starts with the last request. It is at least 1 ms, so that even a
        // time-out of 0 leaves the next Update a chance to read answers.
        m_hostsEnum.iTimeLeftMs = std::max(1, m_hostsEnum.iTimeoutMs);
    }
}

void CNetManagerRakNet2::UpdateHostsEnum(unsigned int uiFrameTimeMs)
{
    // The cap keeps the conversion to int and the additions below in range, even after a very long
    // pause.
    const int iFrameMs = int(std::min(uiFrameTimeMs, 60000u));
    if (m_hostsEnum.iRoundsLeft > 0)
    {
        m_hostsEnum.iSinceRoundMs += iFrameMs;
        // At most one round goes out per frame, however short the interval: at 16 ms a frame, an
        // interval of 1 ms still gives one round every 16 ms.
        if (m_hostsEnum.iSinceRoundMs >= m_hostsEnum.iRetryIntervalMs)
        {
            SendHostsEnumRound();
        }
    }
    else if (m_hostsEnum.iTimeLeftMs > 0)
    {
        // Answers of this frame were read before the clock moved.
        m_hostsEnum.iTimeLeftMs = std::max(0, m_hostsEnum.iTimeLeftMs - iFrameMs);
    }
}

void CNetManagerRakNet2::ReadHostAnswer(const RakNet::Packet& packet)
{
    CHostAnswer answer;
    // Answers that come after the search has ended are dropped, as are packets that do not read as
    // an answer.
    if (!IsEnumeratingHosts() || !ReadAdvertiseResponse(packet, answer.vData))
    {
        return;
    }
    unsigned char abBytes[4];
    packet.systemAddress.GetBytes(abBytes);
    // The URL is taken from where the packet came from, not from its contents, so it is the
    // address at which the host was reached.
    answer.url = CGameUrl(CIPv4Address(abBytes[0], abBytes[1], abBytes[2], abBytes[3]), packet.systemAddress.port);
    // The answer lives on the stack, so the receiver must copy whatever it needs before it
    // returns.
    m_pThis->OnHostResponse(&answer, 0);
}

// Sends each packet to its handler by its first byte and by this peer's role. Types meant for the
// other role are ignored, so a client cannot be made to relay and a host does not take a player
// list. Types not listed here are ignored as well.
void CNetManagerRakNet2::HandlePacket(const RakNet::Packet& packet)
{
    // The type byte is read below, so an empty packet has to stop here. Without the players
    // plug-in no sender could be matched to an index.
    if (packet.length == 0 || m_pRakSessionPeersManagementPlugin == nullptr)
    {
        return;
    }
    // Nearly every packet of a match: handled before anything else is asked.
    if (packet.data[0] == EPacketType::DATA)
    {
        HandleData(packet);
        return;
    }
    const bool bHost = m_pThis->IsHost();
    switch (packet.data[0])
    {
    case RakNet::ID_CONNECTION_REQUEST_ACCEPTED:
        // A client also connects to the facilitator, whose acceptance must not be taken for that
        // of a host.
        if (!bHost && !IsFacilitator(packet.systemAddress))
        {
            SendPeerInfos(packet);
        }
        return;
    case RakNet::ID_CONNECTION_ATTEMPT_FAILED:
        // Only a failure to reach the host ends the attempt to join. In a mesh, a failed
        // connection to another peer is not reported as one.
        if (!bHost && IsHostAddress(packet.systemAddress))
        {
            m_pThis->OnConnectComplete(false);
        }
        return;
    // A host that could not be reached directly connects back, so for a client an incoming
    // connection can be the host. SendPeerInfos checks whether it is.
    case RakNet::ID_NEW_INCOMING_CONNECTION:
        if (!bHost)
        {
            SendPeerInfos(packet);
        }
        return;
    // One transport message carries both directions of the search: a host sees it as a question, a
    // client as an answer.
    case RakNet::ID_ADVERTISE_SYSTEM:
        if (bHost)
        {
            AnswerAdvertise(packet);
        }
        else
        {
            ReadHostAnswer(packet);
        }
        return;
    case EPacketType::CREATE_PLAYERS:
        if (!bHost)
        {
            UnpackCreatePlayersPacket(packet);
        }
        return;
    case EPacketType::FORWARDEDDATA:
        if (!bHost)
        {
            HandleForwardedData(packet);
        }
        return;
    case EPacketType::RELAYDATA:
        if (bHost)
        {
            HandleRelayData(packet);
        }
        return;
    default:
        return;
    }
}

void CNetManagerRakNet2::Deliver(const CDataPacket& data, uint32_t uiSender)
{
    m_pThis->ReceiveBuffer(data.pPayload, data.uiSize, uiSender);
}

// Takes a payload that came straight from its sender, whose index follows from the address and is
// not read from the packet. On a hub host, DATA is meant for everyone, so it is delivered here and
// then passed on. With host 1 and clients 2 and 3, DATA from 2 is delivered as coming from 2 and
// goes on to 3 as FORWARDEDDATA with index 2.
void CNetManagerRakNet2::HandleData(const RakNet::Packet& packet)
{
    CDataPacket data;
    data.ucType = EPacketType::DATA;
    // HandlePacket has made sure the plug-in is there.
    const uint16_t usSender = m_pRakSessionPeersManagementPlugin->GetIndex(packet.systemAddress);
    if (!ReadData(packet, data))
    {
        SDK_WARNING("CNetManagerRakNet2::Update case DATA >> malformed packet from %s dropped",
                    packet.systemAddress.ToString().c_str());
        return;
    }
    // Index 0 is what the lookup gives for an address that is no peer of the session.
    if (usSender == 0)
    {
        SDK_WARNING("CNetManagerRakNet2::Update case DATA >> packet from %s, which is not in the session, dropped",
                    packet.systemAddress.ToString().c_str());
        return;
    }
    Deliver(data, usSender);
    if (m_pThis->IsHost() && m_bUseHostAsHub)
    {
        PassOnToClients(packet.systemAddress, data.pPayload, data.uiSize);
    }
}

// Takes a payload that the host passes on for another player. The address is the host's here, so
// the sender is known only from the index in the packet, and that index is believed only when the
// packet comes from the host.
void CNetManagerRakNet2::HandleForwardedData(const RakNet::Packet& packet)
{
    CDataPacket data;
    data.ucType = EPacketType::FORWARDEDDATA;
    if (!IsHostAddress(packet.systemAddress) || !ReadData(packet, data))
    {
        SDK_WARNING("CNetManagerRakNet2::Update case FORWARDEDDATA >> packet from %s refused",
                    packet.systemAddress.ToString().c_str());
        return;
    }
    // The index names who sent the payload: it must be another peer of the session.
    if (data.ucIndex == 0 || data.ucIndex == m_pThis->m_uiPlayerID ||
        !m_pRakSessionPeersManagementPlugin->HasIndex(data.ucIndex))
    {
        SDK_WARNING("CNetManagerRakNet2::Update case FORWARDEDDATA >> sender %u is not a peer of the session",
                    unsigned(data.ucIndex));
        return;
    }
    Deliver(data, data.ucIndex);
}

// On the host, passes a client's payload to one chosen player. The index in the packet names the
// receiver on the way in and the sender on the way out: RELAYDATA from player 2 with index 3
// leaves as FORWARDEDDATA with index 2 for player 3.
void CNetManagerRakNet2::HandleRelayData(const RakNet::Packet& packet)
{
    CDataPacket data;
    data.ucType = EPacketType::RELAYDATA;
    const uint16_t usSender = GetPeerIndexBySystemAddress(packet.systemAddress);
    if (usSender == 0 || !ReadData(packet, data))
    {
        SDK_WARNING("CNetManagerRakNet2::Update case RELAYDATA >> packet from %s refused",
                    packet.systemAddress.ToString().c_str());
        return;
    }
    // The host itself is the one addressed, so nothing has to travel any further.
    if (data.ucIndex == m_pThis->m_uiPlayerID)
    {
        Deliver(data, usSender);
        return;
    }
    const RakNet::SystemAddress destination = GetPeerSystemAddressByIndex(data.ucIndex);
    // The receiver may have left while the packet was on its way, so this ends without a warning.
    if (destination == RakNet::UNASSIGNED_SYSTEM_ADDRESS)
    {
        return;
    }
    SendData(EPacketType::FORWARDEDDATA, static_cast<uint8_t>(usSender), data.pPayload, data.uiSize, destination);
}

void CNetManagerRakNet2::AnswerAdvertise(const RakNet::Packet& packet)
{
    const void* pData = nullptr;
    uint32_t uiSize = 0;
    m_pThis->GetAdvertiseData(pData, uiSize);
    // A session that has no advertise data stays silent towards searches.
    if (pData == nullptr || uiSize == 0 || !IsAdvertiseRequest(packet))
    {
        return;
    }
    RakNet::BitStream response;
    WriteAdvertiseResponse(response, pData, uiSize);
    // The request's source cannot be verified: an answer larger than the
    // request would let anyone aim this host at a third party. Askers pad
    // their request to the size of the answer they expect.
    if (packet.length - 1 < response.GetNumberOfBytesUsed())
    {
        SDK_WARNING("Advertise request of %u bytes from %s too short for its %u-byte answer", packet.length - 1,
                    packet.systemAddress.ToString().c_str(), unsigned(response.GetNumberOfBytesUsed()));
        return;
    }
    // Called only for queries that are really answered, after all the checks above.
    m_pThis->OnHostQuery();
    m_pPeer->AdvertiseSystem(packet.systemAddress.ToString(false).c_str(), packet.systemAddress.port,
                             reinterpret_cast<const char*>(response.GetData()), int(response.GetNumberOfBytesUsed()));
}

bool CNetManagerRakNet2::IsHostAddress(const RakNet::SystemAddress& address) const
{
    return address == GetHostAddress();
}

bool CNetManagerRakNet2::IsFacilitator(const RakNet::SystemAddress& address) const
{
    // The port is compared first, so the address text is turned into a binary address only for a
    // packet from the matching port. An unset port or address means that there is no facilitator.
    if (m_iFacilitatorPort <= 0 || m_strFacilitatorAddress.empty() || address.port != m_iFacilitatorPort)
    {
        return false;
    }
    RakNet::SystemAddress facilitator;
    // When the text does not give an address, the result is false and the sender counts as an
    // ordinary peer.
    return facilitator.SetBinaryAddress(m_strFacilitatorAddress.c_str()) &&
           facilitator.binaryAddress == address.binaryAddress;
}

// A client's introduction to the host, sent after either side has opened the connection. The order
// matters: check the address, trust it, make it the host URL, and only then send, because the
// host's reply is accepted only from the address in the host URL.
void CNetManagerRakNet2::SendPeerInfos(const RakNet::Packet& packet)
{
    // Only the host of this session is told who we are: the one given (LAN),
    // or the one the facilitator named; and only once.
    const bool bVouched =
        m_pThis->IsLAN() ? IsHostAddress(packet.systemAddress)
                         : m_pNatClientPlugin != nullptr && m_pNatClientPlugin->IsVouchedHost(packet.systemAddress);
    if (!bVouched)
    {
        return;
    }
    if (m_pFullyConnectedMesh != nullptr)
    {
        // The host may have connected back: its list of the group counts all the same.
        m_pFullyConnectedMesh->AddTrustedSystem(packet.systemAddress);
    }
    if (m_pRouter != nullptr)
    {
        // Only the host passes on what other peers send.
        m_pRouter->AddTrustedRelay(packet.systemAddress);
    }
    // A peer that already has an index is in the session and does not introduce itself again. The
    // trust given above still applies to it.
    if (m_pThis->m_uiPlayerID != uint32_t(-1))
    {
        return;
    }
    // Online, the host's address is known only once a connection stands, so the URL is set from
    // the packet. IsHostAddress and each send to the host use it from here on.
    m_pThis->m_pHostUrl->m_Address = CIPv4Address::Parse(packet.systemAddress.ToString(false));
    m_pThis->m_pHostUrl->m_usPort = packet.systemAddress.port;
    m_pRakSessionPeersManagementPlugin->UpdateHostAddress(packet.systemAddress);

    CPeerInfosPacket infos;
    infos.strLogin = m_pThis->m_strLogin;
    const void* pData = nullptr;
    uint32_t uiSize = 0;
    m_pThis->GetPlayerData(pData, uiSize);
    if (pData != nullptr)
    {
        infos.vData.assign(static_cast<const uint8_t*>(pData), static_cast<const uint8_t*>(pData) + uiSize);
    }
    // The address under which the host sees this peer, which behind a NAT differs from the local
    // one.
    infos.address = m_pPeer->GetExternalID(packet.systemAddress);
    RakNet::BitStream stream;
    WritePeerInfos(stream, infos);
    Send(stream, packet.systemAddress);
}

// Starts connecting and returns without waiting, so true means only that the attempt is under way.
// The outcome comes later through OnConnectComplete. On a LAN the peer connects to the URLs it was
// given; online the join URL is the session name for which the facilitator is asked.
bool CNetManagerRakNet2::Join(const std::string& strJoinUrl)
{
    if (m_pThis->IsLAN())
    {
        const std::vector<CGameUrl*>& vpUrls = m_pThis->GetOtherPeersUrls();
        if (vpUrls.empty())
        {
            SDK_ASSERT_TEXT(false, "m_pThis->m_vpOtherPeersUrls.size() > 0",
                            "CNetManagerRakNet2::Join >> m_vpOtherPeersUrls is empty <-> No url to connect to, even "
                            "not the host's \xb2");
            return true;
        }
        for (const CGameUrl* pUrl : vpUrls)
        {
            if (!m_pPeer->Connect(pUrl->m_Address.ToDottedString().c_str(), pUrl->m_usPort, nullptr, 0, 0))
            {
                // The first address that the transport refuses ends the call; connections started
                // earlier in the loop are left as they are.
                return false;
            }
        }
        return true;
    }
    if (m_pThis->IsHost())
    {
        SDK_ASSERT_TEXT(false, "!m_pThis->IsHost()", "Trying to call client code when in Host mode !!!");
        return false;
    }
    if (m_iFacilitatorPort > 0 && !m_strFacilitatorAddress.empty() && m_pNatClientPlugin != nullptr)
    {
        m_pNatClientPlugin->StartJoin(m_pPeer, m_strFacilitatorAddress, static_cast<uint16_t>(m_iFacilitatorPort),
                                      strJoinUrl);
        return true;
    }
    SDK_ASSERT_TEXT(false, "false", "Facilitator adress is not set");
    return false;
}

// Puts the host into its own session as player 1 and, online, registers the session name at the
// facilitator.
bool CNetManagerRakNet2::StartToWaitConnections(const std::string& strHostName)
{
    SDK_ASSERT_TEXT(m_pThis->IsHost(), "m_pThis->IsHost()", "Calling Host code when not in Host mode !!!");
    const void* pData = nullptr;
    uint32_t uiSize = 0;
    m_pThis->GetPlayerData(pData, uiSize);
    // Done before the facilitator hears of the session, so that player 1 exists before the first
    // joining peer can be sent here.
    PostOnCreatePlayer(true, 1, m_pThis->m_strLogin, pData, uiSize, m_pPeer->GetExternalID(GetHostAddress()));
    if (m_pThis->IsLAN() || m_pNatHostPlugin == nullptr)
    {
        return true;
    }
    m_pNatHostPlugin->SetSessionName(strHostName);
    m_pNatHostPlugin->ConnectFacilitator(m_pPeer, m_strFacilitatorAddress,
                                         static_cast<uint16_t>(std::max(m_iFacilitatorPort, 0)));
    return true;
}

// Closes the way by which new peers find the session; connections between players are left alone.
// On a LAN there is no facilitator and nothing to close.
bool CNetManagerRakNet2::StopWaiting()
{
    if (m_pThis->IsLAN())
    {
        return true;
    }
    if (m_pNatHostPlugin != nullptr)
    {
        m_pNatHostPlugin->CloseFacilitatorConnection(m_pPeer);
    }
    else if (m_bFullyConnected && m_pNatClientPlugin != nullptr)
    {
        // In the fully connected mode a client keeps its facilitator connection for reaching the
        // other peers, so it is closed here too.
        m_pNatClientPlugin->CloseFacilitator();
    }
    return true;
}

// Sends to one player, or to everyone when the index is the largest 32-bit value. True means that
// the payload was accepted, not that it arrived. False is kept for payloads that cannot be sent;
// an empty payload with a null pointer is allowed.
bool CNetManagerRakNet2::SendBuffer(const void* pData, uint32_t uiSize, uint32_t uiIndex)
{
    if (uiSize > MAX_PAYLOAD || (pData == nullptr && uiSize > 0))
    {
        SDK_WARNING("CNetManagerRakNet2::SendBuffer >> a payload of %u bytes cannot travel", uiSize);
        return false;
    }
    if (uiIndex == uint32_t(-1))
    {
        // A payload for everyone includes the sender, who gets it at once and without the network.
        // The branches below therefore leave this peer out.
        m_pThis->ReceiveBuffer(pData, uiSize, m_pThis->m_uiPlayerID);
        if (m_pRakSessionPeersManagementPlugin == nullptr)
        {
            return true;
        }
        if (m_bUseHostAsHub && m_pThis->IsHost())
        {
            // The three ways to reach everyone: a hub host sends to each client, a client of a hub
            // sends once to the host, which passes it on, and without a hub each peer is sent its
            // own packet.
            PassOnToClients(m_pPeer->GetInternalID(), pData, uiSize);
        }
        else if (m_bUseHostAsHub)
        {
            SendData(EPacketType::DATA, 0, pData, uiSize, GetHostAddress());
        }
        else
        {
            SendToEveryPeer(pData, uiSize);
        }
        return true;
    }
    // A payload to oneself does not touch the transport, so it works even without a started
    // session.
    if (uiIndex == m_pThis->m_uiPlayerID)
    {
        m_pThis->ReceiveBuffer(pData, uiSize, m_pThis->m_uiPlayerID);
        return true;
    }
    if (m_pRakSessionPeersManagementPlugin == nullptr)
    {
        return true;
    }
    // The host reaches a client directly. A client goes through the host even when the host is the
    // target: index 1 travels as RELAYDATA, and HandleRelayData delivers it there.
    if (m_pThis->IsHost())
    {
        SendData(EPacketType::DATA, 0, pData, uiSize, GetPeerSystemAddressByIndex(static_cast<uint16_t>(uiIndex)));
    }
    else if (uiIndex <= 0xFF)
    {
        // The receiver's index travels in one byte, hence the limit of 255.
        SendData(EPacketType::RELAYDATA, static_cast<uint8_t>(uiIndex), pData, uiSize, GetHostAddress());
    }
    return true;
}

// Sends without a hub, straight or through the router, as Send decides.
void CNetManagerRakNet2::SendToEveryPeer(const void* pData, uint32_t uiSize)
{
    std::vector<RakNet::SystemAddress> vAddresses = m_pRakSessionPeersManagementPlugin->GetAddressList();
    // This peer has already received the payload in SendBuffer, so its own address is taken out of
    // the copied list.
    vAddresses.erase(std::remove(vAddresses.begin(), vAddresses.end(), m_pPeer->GetInternalID()), vAddresses.end());
    CDataPacket data;
    data.pPayload = static_cast<const uint8_t*>(pData);
    data.uiSize = uiSize;
    RakNet::BitStream stream;
    WriteData(stream, data);
    SendToList(stream, vAddresses);
}

// Sends one data packet straight through the peer, past the mode choice in Send. The payload is
// used where it lies and not copied into a stream first. When no header can be written, nothing is
// sent.
void CNetManagerRakNet2::SendData(unsigned char ucType, uint8_t ucIndex, const void* pData, uint32_t uiSize,
                                  const RakNet::SystemAddress& to)
{
    CDataPacket data;
    data.ucType = ucType;
    data.ucIndex = ucIndex;
    data.pPayload = static_cast<const uint8_t*>(pData);
    data.uiSize = uiSize;
    CDataSend send;
    if (send.Prepare(data))
    {
        send.SendTo(m_pPeer, to);
    }
}

// Sends a stream by the mode chosen in Init. With a mesh or a hub the target is connected
// directly; with the router alone the packet may have to pass through other peers. All of it is
// reliable and ordered on channel 0, the channel that data packets use, so announcements and data
// keep their order.
void CNetManagerRakNet2::Send(const RakNet::BitStream& stream, const RakNet::SystemAddress& address)
{
    if (m_bFullyConnected || m_bUseHostAsHub)
    {
        m_pPeer->Send(&stream, RakNet::HIGH_PRIORITY, RakNet::RELIABLE_ORDERED, 0, address, false);
        return;
    }
    if (m_bUseRouterPlugin && m_pRouter != nullptr)
    {
        m_pRouter->Send(reinterpret_cast<const char*>(stream.GetData()), stream.GetNumberOfBitsUsed(),
                        RakNet::HIGH_PRIORITY, RakNet::RELIABLE_ORDERED, 0, address);
        return;
    }
    // Init leaves at least one mode on, so after it only the router mode without a router object
    // ends up here.
    SDK_ASSERT_TEXT(false, "false", "CNetManagerRakNet2::Send - Call resulted in no action - check send mode");
}

void CNetManagerRakNet2::SendToList(const RakNet::BitStream& stream,
                                    const std::vector<RakNet::SystemAddress>& vAddresses)
{
    for (const RakNet::SystemAddress& address : vAddresses)
    {
        Send(stream, address);
    }
}

void CNetManagerRakNet2::SendToHost(const void* pData, uint32_t uiSize)
{
    SendData(EPacketType::DATA, 0, pData, uiSize, GetHostAddress());
}

// The checked way into PassOnToClients for callers that have not made sure of the host role
// themselves.
void CNetManagerRakNet2::BroadcastToClients(const RakNet::SystemAddress& sender, const void* pData, uint32_t uiSize)
{
    if (!m_pThis->IsHost())
    {
        SDK_ASSERT_TEXT(false, "false",
                        "CNetManagerRakNet2::BroadcastToClients : Function should be called on host - exiting");
        return;
    }
    PassOnToClients(sender, pData, uiSize);
}

// Sends a payload as FORWARDEDDATA to each client except the one it came from. Callers must be the
// host and have the players plug-in.
void CNetManagerRakNet2::PassOnToClients(const RakNet::SystemAddress& sender, const void* pData, uint32_t uiSize)
{
    // The host lists itself under its host URL, which need not be its own
    // socket address; the others are the clients. A list of one has nobody
    // to pass anything on to, whoever sent it.
    const std::vector<RakNet::SystemAddress>& vAddresses = m_pRakSessionPeersManagementPlugin->GetAddresses();
    if (vAddresses.size() <= 1u)
    {
        return;
    }
    const RakNet::SystemAddress own = GetHostAddress();
    const bool bFromHost = sender == m_pPeer->GetInternalID() || sender == own;
    // Leaves before a packet is built when nobody would get it. A payload from the host needs one
    // client besides the host, so 2 entries. One from a client needs another client, so 3: host,
    // sender and receiver.
    if (vAddresses.size() <= (bFromHost ? 1u : 2u))
    {
        return;
    }
    CDataPacket data;
    data.ucType = EPacketType::FORWARDEDDATA;
    // The receivers see only the host's address, so the index tells them whose payload it is. It
    // has one byte on the wire.
    data.ucIndex = static_cast<uint8_t>(bFromHost ? m_pThis->m_uiPlayerID : GetPeerIndexBySystemAddress(sender));
    data.pPayload = static_cast<const uint8_t*>(pData);
    data.uiSize = uiSize;
    // The header is the same for all receivers, so it is written once and sent many times.
    CDataSend send;
    if (!send.Prepare(data))
    {
        return;
    }
    for (const RakNet::SystemAddress& address : vAddresses)
    {
        if (address != sender && address != own)
        {
            send.SendTo(m_pPeer, address);
        }
    }
}

// Worked out anew from the host URL on each call, so a change made by SendPeerInfos or ChangeHost
// takes effect at once.
RakNet::SystemAddress CNetManagerRakNet2::GetHostAddress() const
{
    return ToSystemAddress(m_pThis->GetHostUrl());
}

uint16_t CNetManagerRakNet2::GetPeerIndexBySystemAddress(const RakNet::SystemAddress& address) const
{
    if (m_pRakSessionPeersManagementPlugin == nullptr)
    {
        SDK_ASSERT_TEXT(
            false, "m_pRakSessionPeersManagementPlugin",
            "CNetManagerRakNet2::GetPeerIndexBySystemAddress >> m_pRakSessionPeersManagementPlugin is NULL");
        return 0;
    }
    return m_pRakSessionPeersManagementPlugin->GetIndex(address);
}

RakNet::SystemAddress CNetManagerRakNet2::GetPeerSystemAddressByIndex(uint16_t usIndex) const
{
    if (m_pRakSessionPeersManagementPlugin == nullptr)
    {
        SDK_ASSERT_TEXT(
            false, "m_pRakSessionPeersManagementPlugin",
            "CNetManagerRakNet2::GetPeerSystemAddressByIndex >> m_pRakSessionPeersManagementPlugin is NULL");
        return RakNet::UNASSIGNED_SYSTEM_ADDRESS;
    }
    return m_pRakSessionPeersManagementPlugin->GetAddress(usIndex);
}

// Adds a player to the session, this peer itself when bSelf is set. The game is told last: by then
// the player's address is registered and, for bSelf, the own index is set, so the game can already
// send from within OnCreatePlayer.
void CNetManagerRakNet2::PostOnCreatePlayer(bool bSelf, uint16_t usIndex, const std::string& strName, const void* pData,
                                            uint32_t uiSize, const RakNet::SystemAddress& address)
{
    if (bSelf)
    {
        m_pThis->m_uiPlayerID = usIndex;
        m_pThis->m_strLogin = strName;
        m_pThis->SetPlayerData(pData, uiSize);
    }
    if (m_pRakSessionPeersManagementPlugin != nullptr)
    {
        m_pRakSessionPeersManagementPlugin->PostOnCreatePlayer(usIndex, address);
    }
    m_pThis->OnCreatePlayer(usIndex, strName, pData, uiSize);
}

// Removes a player, first from the address table and then from the game, so that the table no
// longer lists the peer when OnDestroyPlayer runs.
void CNetManagerRakNet2::PostOnDestroyPlayer(uint16_t usIndex, const std::string& strName)
{
    SDK_ASSERT_TEXT(usIndex != m_pThis->m_uiPlayerID, "usIndex != m_pThis->m_uiPlayerID",
                    "CNetManagerRakNet2::PostOnDestroyPlayer >> The peer can be trying to delete himself !");
    if (m_pRakSessionPeersManagementPlugin != nullptr)
    {
        m_pRakSessionPeersManagementPlugin->PostOnDestroyPlayer(usIndex);
    }
    m_pThis->OnDestroyPlayer(usIndex, strName);
}

// Puts another peer in the host's place. The old host leaves as player 1, the new one takes over
// that index, and the host URL follows, so the checks and sends that go by the host address now
// mean the new host.
void CNetManagerRakNet2::ChangeHost(uint16_t usNewIndex)
{
    // Read before anything changes, because usNewIndex may no longer lead to this peer once
    // SetHostIndex has given it index 1.
    const RakNet::SystemAddress newHost = GetPeerSystemAddressByIndex(usNewIndex);
    const std::string strHostName = m_pThis->GetPlayerName(1);
    // An unknown name means that player 1 is already gone, and its departure must not be announced
    // a second time.
    if (strHostName != CNetManager::UNKNOWN_PLAYER_NAME)
    {
        PostOnDestroyPlayer(1, strHostName);
    }
    // The new host answers to index 1 and is the one the host-only checks
    // and the sends to the host look for from now on.
    m_pRakSessionPeersManagementPlugin->SetHostIndex(usNewIndex);
    m_pThis->m_pHostUrl->m_Address = CIPv4Address::Parse(newHost.ToString(false));
    m_pThis->m_pHostUrl->m_usPort = newHost.port;
    if (m_pRouter != nullptr)
    {
        // Packets passed on for others are accepted only from trusted relays, so the new host has
        // to become one.
        m_pRouter->AddTrustedRelay(newHost);
    }
    m_pThis->OnHostChanged(usNewIndex, 1);
}

// Completes a join: the host's list gives this peer its index and names the other players. Each
// entry becomes a player, and success is reported after the last one, when the whole session is
// known. The index set on the way makes a second list fail the check below.
void CNetManagerRakNet2::UnpackCreatePlayersPacket(const RakNet::Packet& packet)
{
    SDK_ASSERT_TEXT(!m_pThis->m_bHost, "! m_pThis->m_bHost",
                    "CNetManagerRakNet2::UnpackCreatePlayersPacket >> Incoherent : The host is not supposed to "
                    "received the session's list of peers");
    std::vector<CCreatePlayersEntry> vEntries;
    // The list comes once, from the host, to a peer that has no index yet.
    if (!IsHostAddress(packet.systemAddress) || m_pThis->m_uiPlayerID != uint32_t(-1) ||
        !ReadCreatePlayers(packet, vEntries))
    {
        SDK_WARNING("CNetManagerRakNet2::UnpackCreatePlayersPacket >> packet from %s refused",
                    packet.systemAddress.ToString().c_str());
        return;
    }
    SDK_ASSERT_TEXT(vEntries.size() >= 2, "ucPeersNum >= 2",
                    "CNetManagerRakNet2::UnpackCreatePlayersPacket >> Incoherent : The session's list must contain "
                    "at least the host and this peer");
    std::vector<uint16_t> vSeen;
    for (const CCreatePlayersEntry& entry : vEntries)
    {
        // Index 0 is no player, and a repeated index would create the same player twice. Of
        // entries 1, 2, 2 and 3 the second 2 is skipped.
        if (entry.usIndex == 0 || std::find(vSeen.begin(), vSeen.end(), entry.usIndex) != vSeen.end())
        {
            continue;
        }
        vSeen.push_back(entry.usIndex);
        if (entry.bIsReceiver)
        {
            const void* pData = nullptr;
            uint32_t uiSize = 0;
            // The entry that stands for this peer gives only the index. Name and data are the
            // peer's own, and the address is the one under which the host sees it.
            m_pThis->GetPlayerData(pData, uiSize);
            PostOnCreatePlayer(true, entry.usIndex, m_pThis->m_strLogin, pData, uiSize,
                               m_pPeer->GetExternalID(packet.systemAddress));
        }
        else
        {
            PostOnCreatePlayer(false, entry.usIndex, entry.strName, entry.vData.data(), uint32_t(entry.vData.size()),
                               entry.address);
        }
    }
    m_pThis->OnConnectComplete(true);
}

// Handles a peer's claim to be the new host. The claim has to come from a known peer other than
// the host and this one, and the host's connection must be gone. Then the host is changed, and the
// new host's list decides which addresses are taken out of the check that follows.
void CNetManagerRakNet2::UnpackNewHostPacket(const RakNet::Packet& packet)
{
    SDK_ASSERT_TEXT(!m_pThis->m_bHost, "! m_pThis->m_bHost",
                    "CNetManagerRakNet2::UnpackNewHostPacket >> Incoherent : The host is not supposed to received a "
                    "notification of new host !");
    std::vector<RakNet::SystemAddress> vNamed;
    // A peer of the session announces that it hosts the session from now on;
    // the host it replaces has nothing to announce.
    const uint16_t usSender = GetPeerIndexBySystemAddress(packet.systemAddress);
    if (usSender == 0 || usSender == 1 || usSender == m_pThis->m_uiPlayerID || !ReadNewHost(packet, vNamed))
    {
        SDK_WARNING("NEW_HOST from %s, which is no other peer of the session, dropped",
                    packet.systemAddress.ToString().c_str());
        return;
    }
    // A claim to the host's place is believed only once the host is gone: a
    // peer could otherwise take over a live session and have this peer drop
    // every other one.
    const RakNet::SystemAddress host = GetPeerSystemAddressByIndex(1);
    if (host != RakNet::UNASSIGNED_SYSTEM_ADDRESS && m_pPeer->IsConnected(host))
    {
        SDK_WARNING("NEW_HOST from %s while the host is connected, dropped", packet.systemAddress.ToString().c_str());
        return;
    }
    // A copy taken before ChangeHost, which alters the plug-in's own list.
    std::vector<RakNet::SystemAddress> vList = m_pRakSessionPeersManagementPlugin->GetAddressList();
    // With fewer than two peers there is nobody who could take over.
    if (vList.size() < 2)
    {
        return;
    }
    const RakNet::SystemAddress own = GetPeerSystemAddressByIndex(static_cast<uint16_t>(m_pThis->m_uiPlayerID));
    auto removeFromList = [&](const RakNet::SystemAddress& address)
    { vList.erase(std::remove(vList.begin(), vList.end(), address), vList.end()); };
    // This peer and the new host stay in the session whether or not the new host names them.
    removeFromList(own);
    removeFromList(packet.systemAddress);
    ChangeHost(usSender);
    for (const RakNet::SystemAddress& address : vNamed)
    {
        // Named peers stay too. With own address A, new host B, further peers C and D, and a list
        // that names only C, the address left over is D.
        removeFromList(address);
    }
    for (const RakNet::SystemAddress& address : vList)
    {
        const uint16_t usIndex = GetPeerIndexBySystemAddress(address);
        if (usIndex == 0)
        {
            break;
        }
        PostOnDestroyPlayer(usIndex, m_pThis->GetPlayerName(usIndex));
        RakNet::BitStream stream;
        WriteDisconnedPeer(stream, usIndex);
        Send(stream, address);
    }
}

// Gives the transport's figures for one player as text, or an empty text when the session is not
// started.
std::string CNetManagerRakNet2::GetPeerStatistics(uint32_t uiIndex)
{
    if (!IsStarted())
    {
        return "";
    }
    RakNet::RakNetStatistics* pStatistics =
        m_pPeer->GetStatistics(GetPeerSystemAddressByIndex(static_cast<uint16_t>(uiIndex)));
    // The buffer starts out filled with zeros, and the returned text ends at the first zero, so
    // the unused part is not returned.
    std::vector<char> vBuffer(STATISTICS_BUFFER, '\0');
    RakNet::StatisticsToString(pStatistics, vBuffer.data(), STATISTICS_BUFFER, 1);
    return vBuffer.data();
}

// -1 tells a session that is not started from a real ping, which is never negative.
int CNetManagerRakNet2::GetPing(uint32_t uiIndex) const
{
    return IsStarted() ? m_pPeer->GetLastPing(GetPeerSystemAddressByIndex(static_cast<uint16_t>(uiIndex))) : -1;
}

// Follows the same rule as GetPing, with the transport's average in place of its last value.
int CNetManagerRakNet2::GetAveragePing(uint32_t uiIndex) const
{
    return IsStarted() ? m_pPeer->GetAveragePing(GetPeerSystemAddressByIndex(static_cast<uint16_t>(uiIndex))) : -1;
}
} // namespace Sdk::Win32::RakNet2
