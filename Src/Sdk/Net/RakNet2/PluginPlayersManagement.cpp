/*
 * Keeps the session's table of peers, a map from address to index beside a list of the same
 * addresses, and turns session packets into players that come and go. OnReceive sorts packets by
 * type and by whether this machine is the host: the host numbers newcomers and informs the others,
 * while a peer takes PEER_INFOS and DISCONNED_PEER only from the host's address. The packet
 * handlers read the table but leave its entries alone; they call the session, and
 * PostOnCreatePlayer and PostOnDestroyPlayer are where players enter and leave the table. Map and
 * list have to change together.
 */
#include "Sdk/Net/RakNet2/PluginPlayersManagement.h"

#include "Platform/RakNet/MessageIdentifiers.h"
#include "Platform/RakNet/RakPeerInterface.h"
#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Net/RakNet2/NetManager.h"
#include "Sdk/Net/RakNet2/NetManagerRakNet2.h"
#include "Sdk/Net/RakNet2/NetPackets.h"

#include <algorithm>

namespace Sdk::Win32::RakNet2
{
void CMangerRaknetPluginPlayersManagement::OnAttach(RakNet::RakPeerInterface* pPeer)
{
    m_pPeer = pPeer;
    const RakNet::SystemAddress host = m_pSession->GetHostAddress();
    // A joining peer starts out knowing the host alone, at index 1. When the host address is this
    // peer's own, nothing is entered.
    if (host != pPeer->GetInternalID())
    {
        m_mapPlayers[host] = 1;
        m_PeersSystemAddressList.push_back(host);
    }
    CheckCoherence(
        "CMangerRaknetPluginPlayersManagement::OnAttach >> Incoherence of size between the map and the list");
}

void CMangerRaknetPluginPlayersManagement::OnDetach(RakNet::RakPeerInterface*)
{
    // m_usNextIndex is not reset here, so numbering goes on where it stopped if the plugin is
    // attached again.
    m_mapPlayers.clear();
    m_PeersSystemAddressList.clear();
    m_pPeer = nullptr;
}

void CMangerRaknetPluginPlayersManagement::CheckCoherence(const char* szMessage) const
{
    // Compares the sizes alone, not the addresses.
    SDK_ASSERT_TEXT(m_PeersSystemAddressList.size() == m_mapPlayers.size(),
                    "m_PeersSystemAddressList.GetList()->Size() == m_mapPlayers.size()", szMessage);
}

void CMangerRaknetPluginPlayersManagement::RemoveFromList(const RakNet::SystemAddress& address)
{
    auto it = std::find(m_PeersSystemAddressList.begin(), m_PeersSystemAddressList.end(), address);
    if (it != m_PeersSystemAddressList.end())
    {
        m_PeersSystemAddressList.erase(it);
    }
}

void CMangerRaknetPluginPlayersManagement::PostOnCreatePlayer(uint16_t usIndex, const RakNet::SystemAddress& address)
{
    // Index 1 is left out: the host's entry is written by OnAttach, UpdateHostAddress or
    // SetHostIndex.
    if (usIndex != 1)
    {
        auto it = m_mapPlayers.find(address);
        // Only an address new to the map goes into the list. A known one just gets its new index,
        // so the list holds no duplicate.
        if (it == m_mapPlayers.end())
        {
            m_PeersSystemAddressList.push_back(address);
        }
        m_mapPlayers[address] = usIndex;
    }
    CheckCoherence(
        "CMangerRaknetPluginPlayersManagement::PostOnCreatePlayer >> Incoherence of size between the map and the list");
}

void CMangerRaknetPluginPlayersManagement::PostOnDestroyPlayer(uint16_t usIndex)
{
    for (auto it = m_mapPlayers.begin(); it != m_mapPlayers.end(); ++it)
    {
        if (it->second == usIndex)
        {
            // The list goes first: it->first lives in the map entry, and erasing that entry would
            // leave the reference dangling.
            RemoveFromList(it->first);
            m_mapPlayers.erase(it);
            // The erased iterator cannot be advanced, so the loop has to end here.
            break;
        }
    }
    CheckCoherence("CMangerRaknetPluginPlayersManagement::PostOnDestroyPlayer >> Incoherence of size between the map "
                   "and the list");
}

// Moves index 1 to another address. If that address already belongs to a peer, say at index 3, its
// entry becomes 1 and the list keeps its single copy.
void CMangerRaknetPluginPlayersManagement::UpdateHostAddress(const RakNet::SystemAddress& address)
{
    const RakNet::SystemAddress old = GetAddress(1);
    if (old == RakNet::UNASSIGNED_SYSTEM_ADDRESS)
    {
        SDK_ASSERT_TEXT(false, "false", "UpdateHostAddress, host not found");
        return;
    }
    RemoveFromList(old);
    m_mapPlayers.erase(old);
    // Looked up after the old entry is gone, so giving the host's present address again puts it
    // back in both containers.
    if (m_mapPlayers.find(address) == m_mapPlayers.end())
    {
        m_PeersSystemAddressList.push_back(address);
    }
    m_mapPlayers[address] = 1;
}

// Promotes the peer at usIndex to host under its present address. The list needs no change because
// only the index differs; an unknown index changes nothing.
void CMangerRaknetPluginPlayersManagement::SetHostIndex(uint16_t usIndex)
{
    for (auto& entry : m_mapPlayers)
    {
        if (entry.second == usIndex)
        {
            entry.second = 1;
            return;
        }
    }
}

// 0 can mean unknown because the indices given out start at 1. OnConnectionEnd and
// OnPeerInfosAtHost rely on this to tell strangers from members.
uint16_t CMangerRaknetPluginPlayersManagement::GetIndex(const RakNet::SystemAddress& address) const
{
    auto it = m_mapPlayers.find(address);
    return it != m_mapPlayers.end() ? it->second : 0;
}

// The map is keyed by address, so this way round is a scan of the entries.
RakNet::SystemAddress CMangerRaknetPluginPlayersManagement::GetAddress(uint16_t usIndex) const
{
    for (const auto& entry : m_mapPlayers)
    {
        if (entry.second == usIndex)
        {
            return entry.first;
        }
    }
    return RakNet::UNASSIGNED_SYSTEM_ADDRESS;
}

RakNet::PluginReceiveResult CMangerRaknetPluginPlayersManagement::OnReceive(RakNet::RakPeerInterface*,
                                                                            RakNet::Packet* pPacket)
{
    // An empty packet has no type byte to read.
    if (pPacket->length == 0)
    {
        return RakNet::RR_CONTINUE_PROCESSING;
    }
    const bool bHost = m_pSession->GetManager()->IsHost();
    switch (pPacket->data[0])
    {
    case RakNet::ID_DISCONNECTION_NOTIFICATION:
    case RakNet::ID_CONNECTION_LOST:
        OnConnectionEnd(*pPacket);
        return RakNet::RR_CONTINUE_PROCESSING;
    case EPacketType::PEER_INFOS:
        bHost ? OnPeerInfosAtHost(*pPacket) : OnPeerInfosAtPeer(*pPacket);
        return RakNet::RR_CONTINUE_PROCESSING;
    case EPacketType::DISCONNED_PEER:
        // This news flows from host to peers, so the host drops it before anything else processes
        // it.
        if (bHost)
        {
            return RakNet::RR_STOP_PROCESSING_AND_DEALLOCATE;
        }
        OnDisconnedPeer(*pPacket);
        return RakNet::RR_CONTINUE_PROCESSING;
    case EPacketType::NEW_HOST:
        if (bHost)
        {
            return RakNet::RR_STOP_PROCESSING_AND_DEALLOCATE;
        }
        m_pSession->UnpackNewHostPacket(*pPacket);
        return RakNet::RR_CONTINUE_PROCESSING;
    default:
        return RakNet::RR_CONTINUE_PROCESSING;
    }
}

// Names the same types that OnReceive has cases for; a type added to one belongs in the other too.
bool CMangerRaknetPluginPlayersManagement::ReceivesMessage(RakNet::MessageID ucMessage) const
{
    switch (ucMessage)
    {
    case RakNet::ID_DISCONNECTION_NOTIFICATION:
    case RakNet::ID_CONNECTION_LOST:
    case EPacketType::PEER_INFOS:
    case EPacketType::DISCONNED_PEER:
    case EPacketType::NEW_HOST:
        return true;
    default:
        return false;
    }
}

void CMangerRaknetPluginPlayersManagement::OnConnectionEnd(const RakNet::Packet& packet)
{
    // A connection that never got an index was no player, so its end concerns nobody.
    const uint16_t usIndex = GetIndex(packet.systemAddress);
    if (usIndex == 0)
    {
        return;
    }
    CNetManager* pManager = m_pSession->GetManager();
    // Fetched before the player is destroyed, while the manager can still be asked for it.
    const std::string strName = pManager->GetPlayerName(usIndex);
    if (!pManager->IsHost())
    {
        // At a peer only the loss of the host counts here. Other players leave through the host's
        // DISCONNED_PEER.
        if (usIndex == 1)
        {
            m_pSession->PostOnDestroyPlayer(1, strName);
            pManager->OnHostDisconnected(1);
        }
        return;
    }
    m_pSession->PostOnDestroyPlayer(usIndex, strName);
    // Works on a copy, and takes the lost address out whether or not the destroy call already did.
    std::vector<RakNet::SystemAddress> vList = GetAddressList();
    vList.erase(std::remove(vList.begin(), vList.end(), packet.systemAddress), vList.end());
    // With three addresses listed and one lost, two remain and are told. With one or none left no
    // notice goes out, and error 3 is raised unless the manager is waiting.
    if (vList.size() >= 2)
    {
        RakNet::BitStream stream;
        WriteDisconnedPeer(stream, usIndex);
        m_pSession->SendToList(stream, vList);
    }
    else if (!pManager->IsWaiting())
    {
        pManager->OnError(3, "NO_MORE_PLAYERS");
    }
}

void CMangerRaknetPluginPlayersManagement::OnPeerInfosAtHost(const RakNet::Packet& packet)
{
    // The tests run in order, so the fields of infos are looked at only after ReadPeerInfos has
    // succeeded.
    CPeerInfosPacket infos;
    // A peer announces itself once, with its own address and a name, asking for an index.
    if (!ReadPeerInfos(packet, infos) || infos.address != packet.systemAddress || infos.bNoInfos ||
        infos.usIndex != 0 || infos.strLogin.empty() || GetIndex(packet.systemAddress) != 0)
    {
        SDK_WARNING("PEER_INFOS from %s refused", packet.systemAddress.ToString().c_str());
        return;
    }
    // Taken only once the request is accepted, so a refused packet uses up no index.
    const uint16_t usIndex = m_usNextIndex++;

    // The other peers and the new one hear of the session first: the game
    // hears of the player last, so that what it sends about the player at
    // once (the lobby's records) reaches peers that already know it.
    CPeerInfosPacket announce = infos;
    announce.usIndex = usIndex;
    RakNet::BitStream announceStream;
    WritePeerInfos(announceStream, announce);
    // The newcomer is kept out of this list because it learns of itself from CREATE_PLAYERS below.
    std::vector<RakNet::SystemAddress> vOthers = GetAddressList();
    vOthers.erase(std::remove(vOthers.begin(), vOthers.end(), infos.address), vOthers.end());
    m_pSession->SendToList(announceStream, vOthers);

    CNetManager* pManager = m_pSession->GetManager();
    // The newcomer gets the table as it stands, then its own entry. With peer 2 in the table and 3
    // as the next index, peer 2 is sent PEER_INFOS for 3, and the newcomer an entry for 2 and a
    // receiver entry for 3.
    std::vector<CCreatePlayersEntry> vEntries;
    for (const auto& entry : m_mapPlayers)
    {
        CCreatePlayersEntry player;
        player.usIndex = entry.second;
        player.strName = pManager->GetPlayerName(entry.second);
        player.address = entry.first;
        vEntries.push_back(std::move(player));
    }
    // The receiver entry carries just the index: the newcomer already knows its own name, data and
    // address.
    CCreatePlayersEntry receiver;
    receiver.usIndex = usIndex;
    receiver.bIsReceiver = true;
    vEntries.push_back(std::move(receiver));
    RakNet::BitStream createStream;
    WriteCreatePlayers(createStream, vEntries);
    m_pSession->Send(createStream, infos.address);
    m_pSession->PostOnCreatePlayer(false, usIndex, infos.strLogin, infos.vData.data(), uint32_t(infos.vData.size()),
                                   infos.address);
}

void CMangerRaknetPluginPlayersManagement::OnPeerInfosAtPeer(const RakNet::Packet& packet)
{
    CPeerInfosPacket infos;
    CNetManager* pManager = m_pSession->GetManager();
    // News of another peer: from the host, with a fresh index that is neither the host's nor ours.
    if (packet.systemAddress != GetAddress(1) || !ReadPeerInfos(packet, infos) || infos.bNoInfos ||
        infos.usIndex == 0 || infos.usIndex == 1 || infos.usIndex == pManager->GetLocalPlayerIndex() ||
        infos.strLogin.empty() || HasIndex(infos.usIndex))
    {
        SDK_WARNING("PEER_INFOS from %s refused", packet.systemAddress.ToString().c_str());
        return;
    }
    m_pSession->PostOnCreatePlayer(false, infos.usIndex, infos.strLogin, infos.vData.data(),
                                   uint32_t(infos.vData.size()), infos.address);
}

void CMangerRaknetPluginPlayersManagement::OnDisconnedPeer(const RakNet::Packet& packet)
{
    // The sender is checked before the packet is read, so usIndex is used only when it came from
    // the host.
    uint16_t usIndex = 0;
    if (packet.systemAddress != GetAddress(1) || !ReadDisconnedPeer(packet, usIndex))
    {
        SDK_WARNING("DISCONNED_PEER from %s refused", packet.systemAddress.ToString().c_str());
        return;
    }
    CNetManager* pManager = m_pSession->GetManager();
    // Our own index means that we are out of the session, so every other player is removed and the
    // local one stays.
    if (usIndex == pManager->GetLocalPlayerIndex())
    {
        // The indices are gathered first, since destroying players can erase map entries and upset
        // a loop over the map.
        std::vector<uint16_t> vOthers;
        for (const auto& entry : m_mapPlayers)
        {
            if (entry.second != usIndex)
            {
                vOthers.push_back(entry.second);
            }
        }
        for (uint16_t usOther : vOthers)
        {
            m_pSession->PostOnDestroyPlayer(usOther, pManager->GetPlayerName(usOther));
        }
        return;
    }
    // An index that is not in the table, such as one announced twice, is ignored.
    if (HasIndex(usIndex))
    {
        m_pSession->PostOnDestroyPlayer(usIndex, pManager->GetPlayerName(usIndex));
    }
}
} // namespace Sdk::Win32::RakNet2
