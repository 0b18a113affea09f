// The NAT facilitator of the session tests as a program of its own, for the
// program tests of online games: on 127.0.0.1, it registers the hosting
// sessions by name, answers join requests with the host's addresses, passes
// connect-back requests on and serves punch-through.
// Usage: Facilitator <seconds to live>. Prints "port <n>" once listening,
// then "session <name>" for each session a host registers. Ends by itself
// after the given time.
#include "Sdk/Net/LoopbackFacilitator.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>

int main(int iArgc, char** ppArgv)
{
    const int iSeconds = iArgc > 1 ? std::atoi(ppArgv[1]) : 0;
    if (iSeconds <= 0)
    {
        std::fprintf(stderr, "usage: Facilitator <seconds to live>\n");
        return 2;
    }
    Test::CLoopbackFacilitator facilitator;
    if (!facilitator.Start())
    {
        std::fprintf(stderr, "the facilitator did not start\n");
        return 1;
    }
    std::printf("port %u\n", static_cast<unsigned int>(facilitator.GetPort()));
    std::fflush(stdout);
    std::set<std::string> setTold;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(iSeconds);
    while (std::chrono::steady_clock::now() < end)
    {
        facilitator.Update();
        for (const auto& [strName, session] : facilitator.GetSessions())
            if (setTold.insert(strName).second)
                std::printf("session %s\n", strName.c_str());
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    facilitator.Stop();
    return 0;
}
