// One peer of a match session in its own process, for the multi-process
// session tests: netpeer host|client <facilitator port> <host port> <name>
// <players> <time limit ms> [stream <count> <interval ms>] [timeout <ms>].
// It reports on stdout, one line each: "INDEX n" once indexed, "DONE" once it
// got every other player's greeting, "LEFT n" when player n leaves. With a
// stream, once done it sends <count> numbered messages to all, one every
// <interval>, says "STREAMS" once it sent its own and got all of every other
// player still in the session, and "BAD n m" for a message m from player n
// that is not the next one. It leaves when its stdin closes, and gives up
// (exit code 2) at the time limit.
#include "Sdk/Net/RakNet2/NetManager.h"
#include "Support/PeerInput.h"

#include <fcntl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <thread>

namespace
{
using CClock = std::chrono::steady_clock;

class CPeerProcess final : public Sdk::Win32::RakNet2::CNetManager
{
public:
    bool ReceiveBuffer(const void* pData, uint32_t uiSize, uint32_t uiSender) override
    {
        const std::string strText(static_cast<const char*>(pData), uiSize);
        if (uiSender == GetLocalPlayerIndex())
        {
            return false;
        }
        if (strText == "hello from " + std::to_string(uiSender))
        {
            m_setGreeted.insert(uiSender);
        }
        else if (strText.rfind("s ", 0) == 0)
        {
            const unsigned long ulNumber = std::strtoul(strText.c_str() + 2, nullptr, 10);
            unsigned long& ulNext = m_mapNextNumber[uiSender];
            if (ulNumber != ulNext)
            {
                Say("BAD " + std::to_string(uiSender) + " " + strText.substr(2));
            }
            ulNext = ulNumber + 1;
        }
        return false;
    }
    void OnHostDisconnected(uint32_t) override {}
    void OnConnectComplete(bool bSuccess) override { m_bJoined = bSuccess; }
    void OnDestroyPlayer(uint32_t uiIndex, const std::string& strName) override
    {
        Say("LEFT " + std::to_string(uiIndex));
        Sdk::Win32::RakNet2::CNetManager::OnDestroyPlayer(uiIndex, strName);
    }

    // Every other player still in the session has sent all of its stream.
    bool HasEveryStream(unsigned long ulCount)
    {
        for (const CSessionPlayer& player : GetSessionPlayers())
        {
            if (player.uiIndex != GetLocalPlayerIndex() && m_mapNextNumber[player.uiIndex] < ulCount)
            {
                return false;
            }
        }
        return true;
    }

    static void Say(const std::string& strLine)
    {
        std::printf("%s\n", strLine.c_str());
        std::fflush(stdout);
    }

    std::set<uint32_t> m_setGreeted;
    std::map<uint32_t, unsigned long> m_mapNextNumber;
    bool m_bJoined = false;
};

struct COptions
{
    unsigned long ulStreamCount = 0;
    int iStreamIntervalMs = 0;
    int iTimeoutMs = 0;
};

bool ReadOptions(int argc, char** argv, COptions& options)
{
    for (int i = 7; i < argc; ++i)
    {
        const std::string strName = argv[i];
        if (strName == "stream" && i + 2 < argc)
        {
            options.ulStreamCount = std::strtoul(argv[i + 1], nullptr, 10);
            options.iStreamIntervalMs = std::atoi(argv[i + 2]);
            i += 2;
        }
        else if (strName == "timeout" && i + 1 < argc)
        {
            options.iTimeoutMs = std::atoi(argv[++i]);
        }
        else
        {
            return false;
        }
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    COptions options;
    if (argc < 7 || !ReadOptions(argc, argv, options))
    {
        std::fprintf(stderr,
                     "usage: %s host|client <facilitator port> <host port> <name> <players> <ms> "
                     "[stream <count> <interval ms>] [timeout <ms>]\n",
                     argv[0]);
        return 1;
    }
    setenv("SKARVEL_NET_BIND_ADDRESS", "127.0.0.1", 1);
    const bool bHost = std::string(argv[1]) == "host";
    const size_t uiPlayers = size_t(std::atoi(argv[5]));
    const auto deadline = CClock::now() + std::chrono::milliseconds(std::atoi(argv[6]));

    CPeerProcess peer;
    peer.SetLAN(false);
    peer.SetFacilitatorAddress("127.0.0.1");
    peer.SetFacilitatorPort(std::atoi(argv[2]));
    peer.SetHostName("Session");
    peer.SetJoinUrl("Session");
    int iPort = bHost ? std::atoi(argv[3]) : 0;
    int iFlags = 1;
    if (!peer.Start(nullptr, nullptr, bHost, Sdk::CIPv4Address(), argv[4], nullptr, &iPort, &iFlags, 10))
    {
        return 1;
    }
    if (options.iTimeoutMs > 0)
    {
        peer.SetPeerOption(options.iTimeoutMs);
    }
    if (!peer.Connect())
    {
        return 1;
    }
    bool bIndexed = false;
    bool bGreeted = false;
    bool bDone = false;
    bool bStreamsDone = false;
    unsigned long ulSent = 0;
    auto nextSend = CClock::now();
    auto lastUpdate = CClock::now();
    while (CClock::now() < deadline)
    {
        const auto now = CClock::now();
        // The session's timers run on the time that really passed.
        peer.Update(unsigned(std::chrono::duration_cast<std::chrono::milliseconds>(now - lastUpdate).count()));
        lastUpdate = now;
        if (!bIndexed && (bHost || peer.m_bJoined))
        {
            bIndexed = true;
            CPeerProcess::Say("INDEX " + std::to_string(peer.GetLocalPlayerIndex()));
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
            nextSend = now;
            CPeerProcess::Say("DONE");
        }
        for (; bDone && ulSent < options.ulStreamCount && now >= nextSend; ++ulSent)
        {
            const std::string strMessage = "s " + std::to_string(ulSent);
            peer.SendToAll(strMessage.data(), uint32_t(strMessage.size()));
            nextSend += std::chrono::milliseconds(options.iStreamIntervalMs);
        }
        if (options.ulStreamCount > 0 && bDone && !bStreamsDone && ulSent == options.ulStreamCount &&
            peer.HasEveryStream(options.ulStreamCount))
        {
            bStreamsDone = true;
            CPeerProcess::Say("STREAMS");
        }
        if (::Test::IsPeerInputClosed())
        {
            peer.Release();
            return bDone ? 0 : 3;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return 2;
}
