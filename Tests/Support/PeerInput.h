#pragma once

#include <poll.h>
#include <unistd.h>

namespace Test
{
// In a peer program that a test started: the test closed the program's
// stdin, which asks it to end. Never waits.
inline bool IsPeerInputClosed()
{
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (poll(&input, 1, 0) <= 0)
    {
        return false;
    }
    char acBuffer[64];
    return read(STDIN_FILENO, acBuffer, sizeof(acBuffer)) <= 0;
}
} // namespace Test
