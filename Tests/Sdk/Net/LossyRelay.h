#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace Test
{
// A UDP forwarder on 127.0.0.1 between one peer (which sends to the front
// port) and a target: it drops a share of the datagrams, duplicates some and
// delays each by a random time from a least one (a link's one-way delay) up,
// which also reorders them. Serviced by Update on the caller's thread.
class CLossyRelay
{
public:
    struct CSettings
    {
        double dDropRate = 0.10;
        double dDuplicateRate = 0.05;
        int iMaxDelayMs = 100;
        // Below iMaxDelayMs; when above, every datagram is delayed by exactly this.
        int iMinDelayMs = 0;
    };

    CLossyRelay(uint16_t usTargetPort, const CSettings& settings, uint32_t uiSeed = 12345);
    ~CLossyRelay();
    CLossyRelay(const CLossyRelay&) = delete;
    CLossyRelay& operator=(const CLossyRelay&) = delete;

    uint16_t GetFrontPort() const { return m_usFrontPort; }
    void Update();
    // Drops the next datagram towards the peer of at least uiMinBytes bytes,
    // whatever the drop rate: a chosen message is lost once and resent.
    void DropNextTowardsPeer(std::size_t uiMinBytes) { m_uiDropNextTowardsPeer = uiMinBytes; }

    int GetDropped() const { return m_iDropped; }
    int GetDuplicated() const { return m_iDuplicated; }
    int GetForwarded() const { return m_iForwarded; }

private:
    struct CDelayed
    {
        std::chrono::steady_clock::time_point due;
        bool bTowardsTarget;
        std::vector<uint8_t> vBytes;
    };

    void Receive(int iSocket, bool bTowardsTarget);
    void Schedule(bool bTowardsTarget, const std::vector<uint8_t>& vBytes);

    CSettings m_settings;
    std::mt19937 m_random;
    int m_iFront = -1;
    int m_iBack = -1;
    uint16_t m_usFrontPort = 0;
    uint16_t m_usTargetPort;
    uint16_t m_usClientPort = 0;
    std::vector<CDelayed> m_vDelayed;
    std::size_t m_uiDropNextTowardsPeer = 0;
    int m_iDropped = 0;
    int m_iDuplicated = 0;
    int m_iForwarded = 0;
};
} // namespace Test
