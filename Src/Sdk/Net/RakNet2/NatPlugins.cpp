/*
 * Connects a client to a host behind address translation with the help of a facilitator, a server
 * both can reach. The host plugin registers its session name there and connects back to clients
 * the facilitator names. The client plugin asks for that session, receives the host's public and
 * private addresses, and tries three ways in turn: direct pings, punch-through, then a request
 * that the host connect back. OnReceive moves the client on when packets arrive and UpdateTimers
 * when time runs out, both through m_eState and m_fTimer. Final failures reach the game through
 * the manager's OnError.
 */
#include "Sdk/Net/RakNet2/NatPlugins.h"

#include "Platform/RakNet/BitStream.h"
#include "Platform/RakNet/MessageIdentifiers.h"
#include "Platform/RakNet/RakPeerInterface.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Net/RakNet2/NetManager.h"
#include "Sdk/Net/RakNet2/NetManagerRakNet2.h"
#include "Sdk/Net/RakNet2/NetPackets.h"

#include <cstring>

namespace Sdk::Win32::RakNet2
{
namespace
{
// How long the client pings the host's addresses before it turns to punch-through.
constexpr float PING_WAIT_S = 1.0f;
// Pings and pongs travel outside any connection, so nothing resends them: the
// join sends them again this often while it waits for a pong.
constexpr float PING_RESEND_S = 0.2f;
// One wait for the host to connect back; with CONNECTBACK_PERIODS at 2 the client gives up after
// about ten seconds.
constexpr float CONNECTBACK_WAIT_S = 5.0f;
constexpr int CONNECTBACK_PERIODS = 2;
// A facilitator that never answers the punch-through request must not leave
// the join waiting for ever: after this the punch-through counts as failed.
constexpr float PUNCH_WAIT_S = 5.0f;
// An ID_PONG holds the type byte and the ping's time before the answer.
constexpr unsigned int PONG_HEAD_BYTES = 5;

// The result is stored as m_facilitator and compared with the sender of each packet, which is how
// facilitator messages are recognised.
RakNet::SystemAddress Resolve(const std::string& strHost, uint16_t usPort)
{
    RakNet::SystemAddress address;
    address.port = usPort;
    address.SetBinaryAddress(strHost.c_str());
    return address;
}

void SendNamedPort(RakNet::RakPeerInterface* pPeer, unsigned char ucType, const std::string& strName, uint32_t uiPort,
                   const RakNet::SystemAddress& to)
{
    // The layout is the type byte, the session name, then the port as 32 bits; the final false in
    // Send addresses one system instead of broadcasting.
    RakNet::BitStream stream;
    stream.Write(ucType);
    WriteString(stream, strName);
    stream.Write(uiPort);
    pPeer->Send(&stream, RakNet::HIGH_PRIORITY, RakNet::RELIABLE_ORDERED, 0, to, false);
}
} // namespace

// ---- Host ----

void NatHostPlugin::OnAttach(RakNet::RakPeerInterface* pPeer)
{
    NatPunchthrough::OnAttach(pPeer);
    m_pPeer = pPeer;
    // Attaching clears the name, so SetSessionName has to be called after it and before
    // ConnectFacilitator, which refuses an empty name.
    m_strSessionName.clear();
    m_strFacilitatorHost.clear();
    m_usFacilitatorPort = 0;
}

void NatHostPlugin::OnDetach(RakNet::RakPeerInterface* pPeer)
{
    // Must come before the fields are cleared: it returns early, without closing anything, once
    // the host name is empty or the port is 0.
    CloseFacilitatorConnection(pPeer);
    m_strFacilitatorHost.clear();
    m_strSessionName.clear();
    m_usFacilitatorPort = 0;
    pPeer->SetOfflinePingResponse("", 0);
    m_pPeer = nullptr;
    NatPunchthrough::OnDetach(pPeer);
}

// The name doubles as the answer to offline pings. NatClientPlugin::OnPong compares that answer
// with the session it wants, so the bytes must match exactly.
void NatHostPlugin::SetSessionName(const std::string& strName)
{
    m_strSessionName = strName;
    if (m_pPeer != nullptr)
    {
        m_pPeer->SetOfflinePingResponse(strName.data(), unsigned(strName.size()));
    }
}

// Starts an attempt, and true does not yet mean connected; the outcome arrives in OnReceive. It
// refuses while a facilitator is still remembered, so the old one has to be forgotten first.
bool NatHostPlugin::ConnectFacilitator(RakNet::RakPeerInterface* pPeer, const std::string& strHost, uint16_t usPort)
{
    if (m_strSessionName.empty() || !m_strFacilitatorHost.empty() || m_usFacilitatorPort != 0 || strHost.empty() ||
        usPort == 0 || !pPeer->Connect(strHost.c_str(), usPort, nullptr, 0))
    {
        return false;
    }
    m_strFacilitatorHost = strHost;
    m_usFacilitatorPort = usPort;
    m_facilitator = Resolve(strHost, usPort);
    SetFacilitator(m_facilitator);
    return true;
}

bool NatHostPlugin::CloseFacilitatorConnection(RakNet::RakPeerInterface* pPeer)
{
    if (m_strFacilitatorHost.empty() || m_usFacilitatorPort == 0)
    {
        return false;
    }
    // A facilitator still being reached is let go as well.
    pPeer->CloseConnection(m_facilitator, true, 0);
    m_strFacilitatorHost.clear();
    m_usFacilitatorPort = 0;
    m_facilitator = RakNet::UNASSIGNED_SYSTEM_ADDRESS;
    SetFacilitator(RakNet::UNASSIGNED_SYSTEM_ADDRESS);
    return true;
}

bool NatHostPlugin::IsFromFacilitator(const RakNet::Packet& packet) const
{
    // Port 0 marks that no facilitator is set, so a leftover address in m_facilitator cannot
    // match.
    return m_usFacilitatorPort != 0 && packet.systemAddress == m_facilitator;
}

RakNet::PluginReceiveResult NatHostPlugin::OnReceive(RakNet::RakPeerInterface* pPeer, RakNet::Packet* pPacket)
{
    // The punch-through base sees each packet first, and this class handles only what the base
    // lets continue.
    const RakNet::PluginReceiveResult result = NatPunchthrough::OnReceive(pPeer, pPacket);
    if (result != RakNet::RR_CONTINUE_PROCESSING || pPacket->length == 0)
    {
        return result;
    }
    switch (pPacket->data[0])
    {
    case RakNet::ID_CONNECTION_REQUEST_ACCEPTED:
        if (IsFromFacilitator(*pPacket))
        {
            RakNet::BitStream stream;
            stream.Write(static_cast<unsigned char>(EPacketType::NAT_HOST_STARTHOSTING));
            WriteString(stream, m_strSessionName);
            WriteAddress(stream, pPeer->GetInternalID());
            pPeer->Send(&stream, RakNet::HIGH_PRIORITY, RakNet::RELIABLE_ORDERED, 0, RakNet::UNASSIGNED_SYSTEM_ADDRESS,
                        true);
        }
        break;
    case RakNet::ID_CONNECTION_ATTEMPT_FAILED:
        if (IsFromFacilitator(*pPacket))
        {
            // Forgetting the facilitator lets a later ConnectFacilitator pass its own checks.
            m_strFacilitatorHost.clear();
            m_usFacilitatorPort = 0;
            SetFacilitator(RakNet::UNASSIGNED_SYSTEM_ADDRESS);
            m_pSession->GetManager()->OnError(0, "PunchthroughHostFailure");
        }
        break;
    case RakNet::ID_DISCONNECTION_NOTIFICATION:
    case RakNet::ID_CONNECTION_LOST:
        if (IsFromFacilitator(*pPacket))
        {
            // Forget the lost facilitator and register again with it.
            const std::string strHost = m_strFacilitatorHost;
            const uint16_t usPort = m_usFacilitatorPort;
            // Cleared before the call because ConnectFacilitator refuses while either field is
            // set; the local copies carry the values across.
            m_strFacilitatorHost.clear();
            m_usFacilitatorPort = 0;
            ConnectFacilitator(pPeer, strHost, usPort);
        }
        break;
    case EPacketType::NAT_CLIENT_CONNECTBACK:
    {
        // Only the facilitator names the peers to connect back to.
        RakNet::BitStream stream(pPacket->data, pPacket->length, false);
        RakNet::SystemAddress target;
        // The sender is checked before the packet is read, and IgnoreBytes(1) skips the type byte.
        // A refused packet is consumed here and goes no further.
        if (!IsFromFacilitator(*pPacket) || !stream.IgnoreBytes(1) || !ReadAddress(stream, target))
        {
            SDK_WARNING("NAT_CLIENT_CONNECTBACK from %s refused", pPacket->systemAddress.ToString().c_str());
            return RakNet::RR_STOP_PROCESSING_AND_DEALLOCATE;
        }
        // The host opens the connection this time, and the client sees it as
        // ID_NEW_INCOMING_CONNECTION while in STATE_WAITING_CONNECTBACK.
        pPeer->Connect(target.ToString(false).c_str(), target.port, nullptr, 0);
        break;
    }
    default:
        break;
    }
    return RakNet::RR_CONTINUE_PROCESSING;
}

// Names the same types as the switch in OnReceive and asks the base about the rest; a new case
// there needs its entry here.
bool NatHostPlugin::ReceivesMessage(RakNet::MessageID ucMessage) const
{
    switch (ucMessage)
    {
    case RakNet::ID_CONNECTION_REQUEST_ACCEPTED:
    case RakNet::ID_CONNECTION_ATTEMPT_FAILED:
    case RakNet::ID_DISCONNECTION_NOTIFICATION:
    case RakNet::ID_CONNECTION_LOST:
    case EPacketType::NAT_CLIENT_CONNECTBACK:
        return true;
    default:
        return NatPunchthrough::ReceivesMessage(ucMessage);
    }
}

// ---- Client ----

void NatClientPlugin::OnAttach(RakNet::RakPeerInterface* pPeer)
{
    NatPunchthrough::OnAttach(pPeer);
    m_pPeer = pPeer;
    Reset();
    m_strSessionName.clear();
    m_strFacilitatorHost.clear();
    m_usFacilitatorPort = 0;
}

void NatClientPlugin::OnDetach(RakNet::RakPeerInterface* pPeer)
{
    Reset();
    m_strSessionName.clear();
    m_strFacilitatorHost.clear();
    m_usFacilitatorPort = 0;
    m_pPeer = nullptr;
    NatPunchthrough::OnDetach(pPeer);
}

// Ends any attempt in progress. An unassigned m_hostPublic means that no host information has
// arrived, which IsVouchedHost and OnInfoHost test. The session name and facilitator are kept.
void NatClientPlugin::Reset()
{
    m_fTimer = 0.0f;
    m_iRetryCount = 0;
    m_eState = STATE_IDLE;
    m_hostPublic = RakNet::UNASSIGNED_SYSTEM_ADDRESS;
    m_hostPrivate = RakNet::UNASSIGNED_SYSTEM_ADDRESS;
}

// Begins a join by connecting to the facilitator; the next step waits for its acceptance in
// OnReceive. A session name left from an earlier join makes it return false, and OnAttach and
// OnDetach clear that name.
bool NatClientPlugin::StartJoin(RakNet::RakPeerInterface* pPeer, const std::string& strHost, uint16_t usPort,
                                const std::string& strSessionName)
{
    Reset();
    if (!m_strSessionName.empty() || !m_strFacilitatorHost.empty() || m_usFacilitatorPort != 0 ||
        strSessionName.empty() || strHost.empty() || usPort == 0 ||
        !pPeer->Connect(strHost.c_str(), usPort, nullptr, 0))
    {
        return false;
    }
    m_strSessionName = strSessionName;
    m_strFacilitatorHost = strHost;
    m_usFacilitatorPort = usPort;
    m_facilitator = Resolve(strHost, usPort);
    SetFacilitator(m_facilitator);
    return true;
}

bool NatClientPlugin::IsFromFacilitator(const RakNet::Packet& packet) const
{
    return m_usFacilitatorPort != 0 && packet.systemAddress == m_facilitator;
}

// Accepts the three forms in which the host may appear: its public address, its private address,
// and its public IP with the private port. With public port 40000 and private port 6000, the
// public IP matches on either port. The first check keeps an unassigned address from matching
// before the facilitator has answered.
bool NatClientPlugin::IsVouchedHost(const RakNet::SystemAddress& address) const
{
    if (m_hostPublic == RakNet::UNASSIGNED_SYSTEM_ADDRESS)
    {
        return false;
    }
    return address == m_hostPublic || address == m_hostPrivate ||
           (address.binaryAddress == m_hostPublic.binaryAddress && address.port == m_hostPrivate.port);
}

// Closes the connection but keeps the facilitator's address and port, so IsFromFacilitator still
// recognises its late packets.
void NatClientPlugin::CloseFacilitator()
{
    if (m_pPeer != nullptr && m_usFacilitatorPort != 0)
    {
        m_pPeer->CloseConnection(m_facilitator, true, 0);
    }
}

// Asks the facilitator to have the host connect to this client's second port. The state changes
// even when there is no such port, so the join still ends through the timeout in UpdateTimers. The
// retry count is left alone because UpdateTimers calls this again between periods; callers
// starting afresh set it to 0 first.
void NatClientPlugin::RequestConnectBack()
{
    m_fTimer = 0.0f;
    m_eState = STATE_WAITING_CONNECTBACK;
    const int iSecondPort = m_pSession->GetSecondPort();
    if (iSecondPort > 0 && m_pPeer != nullptr)
    {
        SendNamedPort(m_pPeer, EPacketType::NAT_CLIENT_CONNECTBACK, m_strSessionName, uint32_t(iSecondPort),
                      m_facilitator);
    }
}

void NatClientPlugin::Fail()
{
    m_pSession->GetManager()->OnError(1, "PunchthroughClientFailure");
}

RakNet::PluginReceiveResult NatClientPlugin::OnReceive(RakNet::RakPeerInterface* pPeer, RakNet::Packet* pPacket)
{
    const RakNet::PluginReceiveResult result = NatPunchthrough::OnReceive(pPeer, pPacket);
    if (result != RakNet::RR_CONTINUE_PROCESSING || pPacket->length == 0)
    {
        return result;
    }
    switch (pPacket->data[0])
    {
    case RakNet::ID_CONNECTION_REQUEST_ACCEPTED:
        if (IsFromFacilitator(*pPacket))
        {
            // The facilitator is reached, so name the wanted session and this peer's internal
            // port; the reply handled below is NAT_FACILITATOR_INFOHOST.
            SendNamedPort(pPeer, EPacketType::NAT_CLIENT_TRYJOIN, m_strSessionName, pPeer->GetInternalID().port,
                          m_facilitator);
        }
        else if (!m_pSession->IsFullyConnected())
        {
            // Another system has accepted the connection, so the facilitator has done its part.
            CloseFacilitator();
        }
        break;
    case RakNet::ID_CONNECTION_ATTEMPT_FAILED:
        if (IsFromFacilitator(*pPacket))
        {
            m_strFacilitatorHost.clear();
            m_usFacilitatorPort = 0;
            SetFacilitator(RakNet::UNASSIGNED_SYSTEM_ADDRESS);
            Fail();
        }
        else if (m_usFacilitatorPort != 0 && IsVouchedHost(pPacket->systemAddress))
        {
            // A direct connection to the host failed, so fall back on the host connecting to us,
            // with the full number of waiting periods.
            m_iRetryCount = 0;
            RequestConnectBack();
        }
        break;
    case RakNet::ID_NEW_INCOMING_CONNECTION:
        if (m_eState == STATE_WAITING_CONNECTBACK && IsVouchedHost(pPacket->systemAddress))
        {
            // The host has connected back; going idle stops UpdateTimers before it can report a
            // failure.
            m_eState = STATE_IDLE;
            m_fTimer = 0.0f;
        }
        break;
    case RakNet::ID_PONG:
        // OnPong's result is returned directly because it consumes the pong that it acts on.
        return OnPong(*pPacket);
    case EPacketType::NAT_FACILITATOR_INFOHOST:
        OnInfoHost(*pPacket);
        break;
    default:
        break;
    }
    return RakNet::RR_CONTINUE_PROCESSING;
}

bool NatClientPlugin::ReceivesMessage(RakNet::MessageID ucMessage) const
{
    switch (ucMessage)
    {
    case RakNet::ID_CONNECTION_REQUEST_ACCEPTED:
    case RakNet::ID_CONNECTION_ATTEMPT_FAILED:
    case RakNet::ID_NEW_INCOMING_CONNECTION:
    case RakNet::ID_PONG:
    case EPacketType::NAT_FACILITATOR_INFOHOST:
        return true;
    default:
        return NatPunchthrough::ReceivesMessage(ucMessage);
    }
}

RakNet::PluginReceiveResult NatClientPlugin::OnPong(const RakNet::Packet& packet)
{
    // These are the two endpoints SendPings aims at; the public IP with its public port is left to
    // punch-through.
    const bool bFromHost =
        packet.systemAddress == m_hostPrivate || (packet.systemAddress.binaryAddress == m_hostPublic.binaryAddress &&
                                                  packet.systemAddress.port == m_hostPrivate.port);
    if (m_eState != STATE_PINGING || !bFromHost || packet.length < PONG_HEAD_BYTES)
    {
        return RakNet::RR_CONTINUE_PROCESSING;
    }
    // The length check above keeps this unsigned subtraction from wrapping. A pong of exactly five
    // bytes gives an empty answer, which cannot match because StartJoin refuses an empty session
    // name.
    const std::string strAnswer(reinterpret_cast<const char*>(packet.data) + PONG_HEAD_BYTES,
                                packet.length - PONG_HEAD_BYTES);
    if (strAnswer != m_strSessionName)
    {
        return RakNet::RR_CONTINUE_PROCESSING;
    }
    // Several pings may be answered, from both addresses or after a resend. Leaving STATE_PINGING
    // first means that later pongs do not start a second connection.
    m_eState = STATE_IDLE;
    m_pPeer->Connect(packet.systemAddress.ToString(false).c_str(), packet.systemAddress.port, nullptr, 0);
    return RakNet::RR_STOP_PROCESSING_AND_DEALLOCATE;
}

void NatClientPlugin::OnInfoHost(const RakNet::Packet& packet)
{
    // The idle state alone does not show that a join is new, since a matching pong also returns to
    // idle; the test for an unassigned m_hostPublic is what rejects a second answer.
    CInfoHostPacket info;
    // The host's addresses count only from the facilitator, once per join.
    if (!IsFromFacilitator(packet) || m_eState != STATE_IDLE || m_hostPublic != RakNet::UNASSIGNED_SYSTEM_ADDRESS ||
        !ReadInfoHost(packet, info))
    {
        SDK_WARNING("NAT_FACILITATOR_INFOHOST from %s refused", packet.systemAddress.ToString().c_str());
        return;
    }
    m_hostPublic = info.publicAddress;
    m_hostPrivate = info.privateAddress;
    // Set to zero before SendPings, which works out the next ping time from m_fTimer.
    m_fTimer = 0.0f;
    m_eState = STATE_PINGING;
    SendPings();
}

void NatClientPlugin::SendPings()
{
    m_fNextPing = m_fTimer + PING_RESEND_S;
    m_pPeer->Ping(m_hostPrivate.ToString(false).c_str(), m_hostPrivate.port, false);
    // Both pings use the private port, so this one reaches the host when its public side keeps the
    // same port number.
    m_pPeer->Ping(m_hostPublic.ToString(false).c_str(), m_hostPrivate.port, false);
}

// Drives the waiting states from the frame time. STATE_PINGING gives way to STATE_PUNCHING, and a
// punch-through that fails to start or goes unanswered gives way to STATE_WAITING_CONNECTBACK; in
// other states time does not count.
void NatClientPlugin::UpdateTimers(unsigned int uiFrameTimeMs)
{
    if (m_eState != STATE_PINGING && m_eState != STATE_PUNCHING && m_eState != STATE_WAITING_CONNECTBACK)
    {
        return;
    }
    m_fTimer += float(uiFrameTimeMs) * 0.001f;
    if (m_eState == STATE_PUNCHING)
    {
        // Applies only while the facilitator has not answered the request; once it has, this
        // timeout leaves the punch-through alone.
        if (m_fTimer > PUNCH_WAIT_S && IsWaitingForFacilitator(m_hostPublic))
        {
            // Withdraws the pending attempt before asking for the connect-back, so that the two do
            // not run side by side.
            CancelConnect(m_hostPublic);
            m_iRetryCount = 0;
            RequestConnectBack();
        }
        return;
    }
    if (m_eState == STATE_PINGING && m_fTimer <= PING_WAIT_S)
    {
        // With 16 ms frames the first resend falls on frame 13, at 0.208 s, and sets the next one
        // for 0.408 s.
        if (m_fTimer >= m_fNextPing)
        {
            SendPings();
        }
        return;
    }
    if (m_eState == STATE_PINGING)
    {
        m_fTimer = 0.0f;
        m_eState = STATE_PUNCHING;
        // This is the plugin's own Connect, which takes the facilitator as its last argument,
        // unlike the peer's Connect used elsewhere. It aims at the public address with its public
        // port.
        if (!Connect(m_hostPublic.ToString(false).c_str(), m_hostPublic.port, nullptr, 0, m_facilitator))
        {
            m_iRetryCount = 0;
            RequestConnectBack();
        }
        return;
    }
    if (m_eState == STATE_WAITING_CONNECTBACK && m_fTimer > CONNECTBACK_WAIT_S)
    {
        ++m_iRetryCount;
        m_fTimer = 0.0f;
        // The first expiry raises the count to 1 and repeats the request; the second raises it to
        // 2 and ends the join.
        if (m_iRetryCount >= CONNECTBACK_PERIODS)
        {
            // Going idle before Fail makes the next UpdateTimers return at once, so this timeout
            // is reported a single time.
            m_eState = STATE_IDLE;
            CloseFacilitator();
            Fail();
            return;
        }
        RequestConnectBack();
    }
}
} // namespace Sdk::Win32::RakNet2
