#pragma once

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <functional>
#include <random>
#include <thread>

namespace Test
{
// A child runs fnSave(0), fnSave(1), fnSave(0) ... as fast as it can and is
// killed with SIGKILL at random moments, iKills times. After each kill
// fnState tells which whole state the files on disk hold (0 or 1), or -1
// when they hold neither; the test fails at the first -1. Answers how many
// kills found each state. The random delay starts once the child has finished
// its first save, so a slow machine still kills it in the middle of its saves.
inline std::array<int, 2> KillMidSaves(const std::function<void(int)>& fnSave, const std::function<int()>& fnState,
                                       int iKills = 200)
{
    std::array<int, 2> aiSeen = {0, 0};
    std::mt19937 kRandom(20261226);
    std::uniform_int_distribution<int> kDelayUs(0, 3000);
    for (int iKill = 0; iKill < iKills; ++iKill)
    {
        int aiPipe[2];
        if (pipe(aiPipe) != 0)
        {
            ADD_FAILURE() << "no pipe";
            return aiSeen;
        }
        const pid_t iPid = fork();
        if (iPid == 0)
        {
            close(aiPipe[0]);
            fnSave(0);
            const char cDone = 1;
            if (write(aiPipe[1], &cDone, 1) != 1)
                _exit(1);
            close(aiPipe[1]);
            for (int i = 1;; i ^= 1)
                fnSave(i);
        }
        close(aiPipe[1]);
        pollfd kFirstSave = {aiPipe[0], POLLIN, 0};
        char cDone = 0;
        const bool bSaved = poll(&kFirstSave, 1, 30000) == 1 && read(aiPipe[0], &cDone, 1) == 1;
        close(aiPipe[0]);
        if (!bSaved)
        {
            kill(iPid, SIGKILL);
            waitpid(iPid, nullptr, 0);
            ADD_FAILURE() << "the child never finished a save";
            return aiSeen;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(kDelayUs(kRandom)));
        kill(iPid, SIGKILL);
        waitpid(iPid, nullptr, 0);
        const int iState = fnState();
        EXPECT_TRUE(iState == 0 || iState == 1) << "kill " << iKill;
        if (iState != 0 && iState != 1)
            return aiSeen;
        ++aiSeen[static_cast<std::size_t>(iState)];
    }
    return aiSeen;
}
} // namespace Test
