// A TCP listener on 127.0.0.1 that accepts every connection, reads and
// discards what arrives, and never writes a byte: a server that takes the
// connection but never answers the TLS handshake.
//
// Usage: SilentListener <seconds to live>
// Prints "port <n>" once listening, then "accept <ms>" for each connection it
// accepts (milliseconds since it started listening). Ends by itself after
// the given time.
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int iArgc, char** ppArgv)
{
    const int iSeconds = iArgc > 1 ? std::atoi(ppArgv[1]) : 0;
    if (iSeconds <= 0)
    {
        std::fprintf(stderr, "usage: SilentListener <seconds to live>\n");
        return 2;
    }
    const int iListener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t uiSize = sizeof(address);
    if (iListener < 0 || bind(iListener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(iListener, 16) != 0 || getsockname(iListener, reinterpret_cast<sockaddr*>(&address), &uiSize) != 0)
    {
        std::perror("SilentListener");
        return 1;
    }
    std::printf("port %u\n", unsigned(ntohs(address.sin_port)));
    std::fflush(stdout);

    const auto start = std::chrono::steady_clock::now();
    const auto end = start + std::chrono::seconds(iSeconds);
    std::vector<pollfd> vFds{{iListener, POLLIN, 0}};
    char aDiscard[4096];
    while (std::chrono::steady_clock::now() < end)
    {
        if (poll(vFds.data(), vFds.size(), 100) <= 0)
        {
            continue;
        }
        for (std::size_t i = vFds.size(); i-- > 1;)
        {
            if (vFds[i].revents != 0 && read(vFds[i].fd, aDiscard, sizeof(aDiscard)) <= 0)
            {
                close(vFds[i].fd);
                vFds.erase(vFds.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
        if (vFds[0].revents & POLLIN)
        {
            const int iPeer = accept(iListener, nullptr, nullptr);
            if (iPeer >= 0)
            {
                const auto ms =
                    std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
                std::printf("accept %lld\n", static_cast<long long>(ms.count()));
                std::fflush(stdout);
                vFds.push_back({iPeer, POLLIN, 0});
            }
        }
    }
    return 0;
}
