/*
 * Turns text into addresses and reads the clock that the peer's timers use. Both the text
 * constructor and later callers go through SetBinaryAddress, which tries a dotted address first
 * and a DNS lookup second, while ToString and GetBytes read the stored bytes back in memory order.
 */
#include "Platform/RakNet/RakNetTypes.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <time.h>

#include <cstdio>
#include <cstring>

namespace RakNet
{
const SystemAddress UNASSIGNED_SYSTEM_ADDRESS;

SystemAddress::SystemAddress(const char* szDotted, uint16_t usPort) : port(usPort)
{
    SetBinaryAddress(szDotted);
}

std::string SystemAddress::ToString(bool bWritePort) const
{
    unsigned char abBytes[4];
    GetBytes(abBytes);
    char szText[32];
    if (bWritePort)
    {
        std::snprintf(szText, sizeof(szText), "%u.%u.%u.%u:%u", abBytes[0], abBytes[1], abBytes[2], abBytes[3], port);
    }
    else
    {
        std::snprintf(szText, sizeof(szText), "%u.%u.%u.%u", abBytes[0], abBytes[1], abBytes[2], abBytes[3]);
    }
    return szText;
}

bool SystemAddress::SetBinaryAddress(const char* szHost)
{
    // Cleared first, so that a failed lookup leaves no earlier address behind. The port is not
    // touched.
    binaryAddress = UNASSIGNED_SYSTEM_ADDRESS.binaryAddress;
    if (szHost == nullptr || *szHost == '\0')
    {
        return false;
    }
    in_addr address{};
    // A dotted address ends here; a host name goes on to getaddrinfo, which can block the calling
    // thread.
    if (inet_pton(AF_INET, szHost, &address) == 1)
    {
        binaryAddress = address.s_addr;
        return true;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* pResult = nullptr;
    if (getaddrinfo(szHost, nullptr, &hints, &pResult) != 0 || pResult == nullptr)
    {
        return false;
    }
    binaryAddress = reinterpret_cast<const sockaddr_in*>(pResult->ai_addr)->sin_addr.s_addr;
    freeaddrinfo(pResult);
    return true;
}

void SystemAddress::GetBytes(unsigned char abBytes[4]) const
{
    std::memcpy(abBytes, &binaryAddress, 4);
}

SocketDescriptor::SocketDescriptor(unsigned short usPort, const char* szHostAddress) : port(usPort)
{
    if (szHostAddress != nullptr)
    {
        std::snprintf(hostAddress, sizeof(hostAddress), "%s", szHostAddress);
    }
}

RakNetTime GetTime()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // The 32-bit count wraps after about 49.7 days, so compare times by their difference. 5 s and
    // 250,000,000 ns give 5250.
    return RakNetTime(uint64_t(now.tv_sec) * 1000u + uint64_t(now.tv_nsec) / 1000000u);
}
} // namespace RakNet
