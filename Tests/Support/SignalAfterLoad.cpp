// Starts a program and sends it a signal a given time after the dynamic
// loader has finished loading it: the loader keeps the library cache
// ("/etc/ld.so.cache") mapped while it loads and unmaps it a few instructions
// before the first code of the program runs; once the process has had a
// tenth of a millisecond on a processor after that, the loader is done even
// on a busy machine (a runtime that starts itself before the program, as a
// sanitizer's does, needs more: the time is an argument). Prints the
// program's exit code (128 + the signal's number when the signal ended it)
// and the loader's time from the exec, in milliseconds.
// Usage: SignalAfterLoad <microseconds> <signal number> <microseconds on a
//        processor after the loader> <program> [arguments]
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
constexpr const char* LOADER_CACHE = "/etc/ld.so.cache";
constexpr std::chrono::seconds LOADER_LIMIT{10};

bool MapsHold(pid_t child, const std::string& strFile)
{
    std::ifstream maps("/proc/" + std::to_string(child) + "/maps");
    for (std::string strLine; std::getline(maps, strLine);)
    {
        if (strLine.find(strFile) != std::string::npos)
            return true;
    }
    return false;
}

// The process's time on a processor, in nanoseconds (0 when unknown).
unsigned long long ProcessorTime(pid_t child)
{
    std::ifstream schedstat("/proc/" + std::to_string(child) + "/schedstat");
    unsigned long long ullNs = 0;
    schedstat >> ullNs;
    return ullNs;
}

bool HasEnded(pid_t child)
{
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == child;
}

// False when the process ended, or the loader did not finish in time.
bool WaitForLoader(pid_t child, unsigned long long ullTailNs)
{
    const auto limit = std::chrono::steady_clock::now() + LOADER_LIMIT;
    bool bSeen = false;
    bool bUnmapped = false;
    unsigned long long ullUnmapped = 0;
    while (std::chrono::steady_clock::now() < limit && !HasEnded(child))
    {
        if (!bUnmapped)
        {
            const bool bHeld = MapsHold(child, LOADER_CACHE);
            bUnmapped = bSeen && !bHeld;
            bSeen = bSeen || bHeld;
            if (bUnmapped)
                ullUnmapped = ProcessorTime(child);
            continue;
        }
        if (ullUnmapped == 0 || ProcessorTime(child) >= ullUnmapped + ullTailNs)
            return true;
    }
    return false;
}

int WaitForExit(pid_t child)
{
    int iStatus = 0;
    while (waitpid(child, &iStatus, 0) < 0 && errno == EINTR)
    {
    }
    return WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : 128 + WTERMSIG(iStatus);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 5)
    {
        std::fprintf(stderr, "Usage: %s <microseconds> <signal number> <microseconds after the loader> <program>\n",
                     argv[0]);
        return 2;
    }
    const std::chrono::microseconds delay(std::strtol(argv[1], nullptr, 10));
    const int iSignal = static_cast<int>(std::strtol(argv[2], nullptr, 10));
    const unsigned long long ullTailNs = std::strtoull(argv[3], nullptr, 10) * 1000;
    // The pipe's write end closes when the exec succeeds.
    int aiPipe[2];
    if (pipe2(aiPipe, O_CLOEXEC) != 0)
        return 2;
    const pid_t child = fork();
    if (child < 0)
        return 2;
    if (child == 0)
    {
        close(aiPipe[0]);
        execv(argv[4], argv + 4);
        _exit(127);
    }
    close(aiPipe[1]);
    char cByte = 0;
    while (read(aiPipe[0], &cByte, 1) < 0 && errno == EINTR)
    {
    }
    close(aiPipe[0]);
    const auto exec = std::chrono::steady_clock::now();
    if (!WaitForLoader(child, ullTailNs))
    {
        kill(child, SIGKILL);
        std::printf("%d no-loader\n", WaitForExit(child));
        return 1;
    }
    const auto loaded = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(delay);
    kill(child, iSignal);
    const int iCode = WaitForExit(child);
    std::printf("%d %.1f\n", iCode, std::chrono::duration<double, std::milli>(loaded - exec).count());
    return 0;
}
