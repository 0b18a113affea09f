/*
 * Passes datagrams between a peer and a target over two non-blocking loopback sockets, with seeded
 * random loss, duplication and delay. Update drains both sockets through Receive, which hands each
 * datagram to Schedule; survivors wait in m_vDelayed until an Update finds them due and sends them
 * out of the opposite socket. Nothing moves between calls, so the caller has to keep calling
 * Update for delays to end on time.
 */
#include "LossyRelay.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace Test
{
namespace
{
// The port stays zero for bind, so the system picks a free one, and getsockname reads back which.
int OpenLoopbackSocket(uint16_t* pusPort)
{
    const int iSocket = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(iSocket, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    fcntl(iSocket, F_SETFL, fcntl(iSocket, F_GETFL) | O_NONBLOCK);
    socklen_t uiLength = sizeof(address);
    getsockname(iSocket, reinterpret_cast<sockaddr*>(&address), &uiLength);
    if (pusPort != nullptr)
    {
        *pusPort = ntohs(address.sin_port);
    }
    return iSocket;
}

void SendTo(int iSocket, uint16_t usPort, const std::vector<uint8_t>& vBytes)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(usPort);
    sendto(iSocket, vBytes.data(), vBytes.size(), 0, reinterpret_cast<sockaddr*>(&address), sizeof(address));
}
} // namespace

CLossyRelay::CLossyRelay(uint16_t usTargetPort, const CSettings& settings, uint32_t uiSeed)
    : m_settings(settings), m_random(uiSeed), m_usTargetPort(usTargetPort)
{
    m_iFront = OpenLoopbackSocket(&m_usFrontPort);
    m_iBack = OpenLoopbackSocket(nullptr);
}

CLossyRelay::~CLossyRelay()
{
    close(m_iFront);
    close(m_iBack);
}

void CLossyRelay::Receive(int iSocket, bool bTowardsTarget)
{
    std::vector<uint8_t> vBuffer(65536);
    for (;;)
    {
        sockaddr_in source{};
        socklen_t uiLength = sizeof(source);
        const ssize_t iRead =
            recvfrom(iSocket, vBuffer.data(), vBuffer.size(), 0, reinterpret_cast<sockaddr*>(&source), &uiLength);
        // An empty queue reads as -1 and ends the drain; a datagram of zero bytes reads as 0 and
        // is still relayed.
        if (iRead < 0)
        {
            return;
        }
        if (bTowardsTarget)
        {
            m_usClientPort = ntohs(source.sin_port);
        }
        Schedule(bTowardsTarget, std::vector<uint8_t>(vBuffer.begin(), vBuffer.begin() + iRead));
    }
}

void CLossyRelay::Schedule(bool bTowardsTarget, const std::vector<uint8_t>& vBytes)
{
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    // The distribution needs a lower bound not above the upper one: a minimum of 200 with a
    // maximum of 0 becomes 200 to 200.
    std::uniform_int_distribution<int> delay(m_settings.iMinDelayMs,
                                             std::max(m_settings.iMinDelayMs, m_settings.iMaxDelayMs));
    const bool bChosen = !bTowardsTarget && m_uiDropNextTowardsPeer != 0 && vBytes.size() >= m_uiDropNextTowardsPeer;
    if (bChosen)
    {
        m_uiDropNextTowardsPeer = 0;
    }
    // The draw comes first, so a chosen drop uses up a random number like any other datagram.
    if (chance(m_random) < m_settings.dDropRate || bChosen)
    {
        ++m_iDropped;
        return;
    }
    const int iCopies = chance(m_random) < m_settings.dDuplicateRate ? 2 : 1;
    m_iDuplicated += iCopies - 1;
    for (int i = 0; i < iCopies; ++i)
    {
        // Each copy draws its own delay, so the two can arrive apart.
        m_vDelayed.push_back(
            {std::chrono::steady_clock::now() + std::chrono::milliseconds(delay(m_random)), bTowardsTarget, vBytes});
    }
}

void CLossyRelay::Update()
{
    Receive(m_iFront, true);
    Receive(m_iBack, false);
    const auto now = std::chrono::steady_clock::now();
    // Both groups keep their arrival order. Two datagrams due in the same Update leave in the
    // order they came, even with delays of 80 and 10 ms; they swap only when separate Updates send
    // them.
    auto due = std::stable_partition(m_vDelayed.begin(), m_vDelayed.end(),
                                     [&](const CDelayed& delayed) { return delayed.due > now; });
    for (auto it = due; it != m_vDelayed.end(); ++it)
    {
        if (it->bTowardsTarget)
        {
            SendTo(m_iBack, m_usTargetPort, it->vBytes);
        }
        else if (m_usClientPort != 0)
        {
            SendTo(m_iFront, m_usClientPort, it->vBytes);
        }
        ++m_iForwarded;
    }
    m_vDelayed.erase(due, m_vDelayed.end());
}
} // namespace Test
