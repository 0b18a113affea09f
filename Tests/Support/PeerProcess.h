#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace Test
{
// A peer program in its own process, with a pipe to its stdin and one from
// its stdout; killed (and reaped) when the object goes.
class CPeerProcess
{
public:
    explicit CPeerProcess(const std::vector<std::string>& vArguments);
    ~CPeerProcess();
    CPeerProcess(const CPeerProcess&) = delete;
    CPeerProcess& operator=(const CPeerProcess&) = delete;

    // Takes what the process wrote since the last call, without waiting.
    void Read();
    // A whole line of what it wrote so far.
    bool Said(const std::string& strLine) const { return m_strOutput.find(strLine + "\n") != std::string::npos; }
    // The peer programs end when their input closes.
    void CloseInput();
    // The exit code (128 for a signal), or -1 while it runs.
    int ExitCode();
    const std::string& Output() const { return m_strOutput; }
    // Ends the process at once: no goodbye reaches its peers.
    void Kill();
    // Asks the process to quit, as a user's system does (SIGTERM).
    void Terminate();

private:
    pid_t m_pid = -1;
    int m_iInput = -1;
    int m_iOutput = -1;
    std::string m_strOutput;
    bool m_bReaped = false;
    int m_iExitCode = -1;
};
} // namespace Test
