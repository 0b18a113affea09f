#pragma once

#include <cstdint>

namespace RakNet
{
// Counters of one connection since it opened.
struct RakNetStatistics
{
    uint32_t messagesSent = 0;
    uint32_t messagesReceived = 0;
    uint64_t bytesSent = 0;
    uint64_t bytesReceived = 0;
    uint32_t packetsSent = 0;
    uint32_t packetsLost = 0;
    uint32_t roundTripTime = 0;
    uint32_t roundTripTimeVariance = 0;
    uint32_t connectionTime = 0;
};

// Writes the counters as text into szBuffer (cut at uiBufferSize). Verbosity
// 0 gives one line; 1 and above one line per counter.
void StatisticsToString(const RakNetStatistics* pStatistics, char* szBuffer, unsigned int uiBufferSize,
                        int iVerbosityLevel);
} // namespace RakNet
