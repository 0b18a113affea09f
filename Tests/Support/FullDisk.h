#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Test
{
// Runs fnSave in a child process whose files cannot grow past uiBytes, as on
// a disk that fills up: 1 when it answered true, 0 when false, -1 when the
// child died.
inline int SaveUnderFileSizeLimit(const std::function<bool()>& fnSave, rlim_t uiBytes)
{
    const pid_t iPid = fork();
    if (iPid == 0)
    {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit = {uiBytes, uiBytes};
        setrlimit(RLIMIT_FSIZE, &limit);
        _exit(fnSave() ? 1 : 0);
    }
    int iStatus = 0;
    waitpid(iPid, &iStatus, 0);
    return WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1;
}

// The names in a folder, sorted, to show that no temporary was left there.
inline std::vector<std::string> NamesIn(const std::filesystem::path& folder)
{
    std::vector<std::string> vstrNames;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        vstrNames.push_back(entry.path().filename().string());
    std::sort(vstrNames.begin(), vstrNames.end());
    return vstrNames;
}
} // namespace Test
