// One peer of a match session in its own process, for the multi-process
// session test: netpeer host|client <facilitator port> <host port> <name>
// <players> <time limit ms>. It reports on stdout, one line each: "INDEX n"
// once indexed, "DONE" once it got every other player's greeting, "LEFT n"
// when player n leaves; it leaves when its stdin closes, and gives up (exit
// code 2) at the time limit.
#include "Sdk/Net/RakNet2/NetManager.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>

namespace
{
class CPeerProcess final : public Sdk::Win32::RakNet2::CNetManager
{
public:
    bool ReceiveBuffer(const void* pData, uint32_t uiSize, uint32_t uiSender) override
    {
        const std::string strText(static_cast<const char*>(pData), uiSize);
        if (uiSender != GetLocalPlayerIndex() && strText == "hello from " + std::to_string(uiSender))
        {
            m_setGreeted.insert(uiSender);
        }
        return false;
    }
    void OnHostDisconnected(uint32_t) override { m_bHostLost = true; }
    void OnConnectComplete(bool bSuccess) override { m_bJoined = bSuccess; }
    void OnDestroyPlayer(uint32_t uiIndex, const std::string& strName) override
    {
        std::printf("LEFT %u\n", uiIndex);
        std::fflush(stdout);
        Sdk::Win32::RakNet2::CNetManager::OnDestroyPlayer(uiIndex, strName);
    }

    std::set<uint32_t> m_setGreeted;
    bool m_bJoined = false;
    bool m_bHostLost = false;
};

bool StdinClosed()
{
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (poll(&input, 1, 0) <= 0)
    {
        return false;
    }
    char acBuffer[64];
    return read(STDIN_FILENO, acBuffer, sizeof(acBuffer)) <= 0;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 7)
    {
        std::fprintf(stderr, "usage: %s host|client <facilitator port> <host port> <name> <players> <ms>\n", argv[0]);
        return 1;
    }
    setenv("SKARVEL_NET_BIND_ADDRESS", "127.0.0.1", 1);
    const bool bHost = std::string(argv[1]) == "host";
    const size_t uiPlayers = size_t(std::atoi(argv[5]));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::atoi(argv[6]));

    CPeerProcess peer;
    peer.SetLAN(false);
    peer.SetFacilitatorAddress("127.0.0.1");
    peer.SetFacilitatorPort(std::atoi(argv[2]));
    peer.SetHostName("Session");
    peer.SetJoinUrl("Session");
    int iPort = bHost ? std::atoi(argv[3]) : 0;
    int iFlags = 1;
    if (!peer.Start(nullptr, nullptr, bHost, Sdk::CIPv4Address(), argv[4], nullptr, &iPort, &iFlags, 10) ||
        !peer.Connect())
    {
        return 1;
    }
    bool bIndexed = false;
    bool bGreeted = false;
    bool bDone = false;
    while (std::chrono::steady_clock::now() < deadline)
    {
        peer.Update(10);
        if (!bIndexed && (bHost || peer.m_bJoined))
        {
            bIndexed = true;
            std::printf("INDEX %u\n", peer.GetLocalPlayerIndex());
            std::fflush(stdout);
        }
        if (bIndexed && !bGreeted && peer.GetSessionPlayers().size() == uiPlayers)
        {
            const std::string strGreeting = "hello from " + std::to_string(peer.GetLocalPlayerIndex());
            peer.SendToAll(strGreeting.data(), uint32_t(strGreeting.size()));
            bGreeted = true;
        }
        if (bGreeted && !bDone && peer.m_setGreeted.size() == uiPlayers - 1)
        {
            bDone = true;
            std::printf("DONE\n");
            std::fflush(stdout);
        }
        if (StdinClosed())
        {
            peer.Release();
            return bDone ? 0 : 3;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return 2;
}
