/*
 * Finds a free loopback port by binding a UDP socket with port 0, reading back the port the system
 * chose and closing the socket before returning it.
 */
#include "SessionHarness.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Test
{
uint16_t FreeUdpPort()
{
    const int iSocket = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(iSocket, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t uiLength = sizeof(address);
    getsockname(iSocket, reinterpret_cast<sockaddr*>(&address), &uiLength);
    close(iSocket);
    return ntohs(address.sin_port);
}
} // namespace Test
