/*
 * Runs a session across real processes: a host and three clients are spawned as separate programs,
 * while the test serves the facilitator and reads what they print. CPeerProcess owns one child and
 * its two pipes; the test follows progress through lines on the child's stdout and ends the child
 * by closing its stdin. The update lambda serves the facilitator and collects output in turn, so
 * neither may block.
 */
#include "LoopbackFacilitator.h"
#include "SessionHarness.h"

#include "Support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

// Handed to posix_spawn, so the children inherit the loopback bind address set in the test's
// environment.
extern char** environ;

namespace
{
// A peer process with a pipe to its stdin and one from its stdout.
class CPeerProcess
{
public:
    CPeerProcess(const std::vector<std::string>& vArguments)
    {
        int aiIn[2];
        int aiOut[2];
        EXPECT_EQ(pipe(aiIn), 0);
        EXPECT_EQ(pipe(aiOut), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, aiIn[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, aiOut[1], STDOUT_FILENO);
        // The child drops its copies of the parent's ends. Holding the write end of its own stdin
        // would keep it from ever seeing end of input.
        posix_spawn_file_actions_addclose(&actions, aiIn[1]);
        posix_spawn_file_actions_addclose(&actions, aiOut[0]);
        // These pointers refer into vArguments, which outlives the spawn call; the closing null
        // ends the list.
        std::vector<char*> vpArguments;
        for (const std::string& strArgument : vArguments)
        {
            vpArguments.push_back(const_cast<char*>(strArgument.c_str()));
        }
        vpArguments.push_back(nullptr);
        // The first argument is the program's path, not looked up in PATH. Failure comes back as a
        // non-zero result.
        EXPECT_EQ(posix_spawn(&m_pid, vpArguments[0], &actions, nullptr, vpArguments.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        close(aiIn[0]);
        close(aiOut[1]);
        m_iInput = aiIn[1];
        m_iOutput = aiOut[0];
        // Reading an idle child must return at once, or it would stall the facilitator and the
        // other peers.
        fcntl(m_iOutput, F_SETFL, fcntl(m_iOutput, F_GETFL) | O_NONBLOCK);
    }
    ~CPeerProcess()
    {
        CloseInput();
        // A child still running after a failed assertion is killed and waited for, leaving no
        // process behind. Once reaped, its pid may belong to another process, so it is not
        // signalled.
        if (m_pid > 0 && !m_bReaped)
        {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        close(m_iOutput);
    }

    void Read()
    {
        char acBuffer[256];
        ssize_t iRead = 0;
        // Stops at end of output or when the pipe is empty for now; a line split over two reads is
        // joined in m_strOutput.
        while ((iRead = read(m_iOutput, acBuffer, sizeof(acBuffer))) > 0)
        {
            m_strOutput.append(acBuffer, size_t(iRead));
        }
    }
    // The newline keeps INDEX 1 from matching INDEX 12 or a line that is only half read.
    bool Said(const std::string& strLine) const { return m_strOutput.find(strLine + "\n") != std::string::npos; }
    void CloseInput()
    {
        // Resetting to -1 lets the test and later the destructor both call this without closing a
        // descriptor twice.
        if (m_iInput >= 0)
        {
            close(m_iInput);
            m_iInput = -1;
        }
    }
    // The exit code, or -1 while it runs.
    int ExitCode()
    {
        int iStatus = 0;
        // WNOHANG makes this a poll. A child can be reaped only once, so the code is stored for
        // later calls.
        if (!m_bReaped && waitpid(m_pid, &iStatus, WNOHANG) == m_pid)
        {
            m_bReaped = true;
            // Death by a signal counts as 128, which fails the final check for 0.
            m_iExitCode = WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : 128;
        }
        return m_bReaped ? m_iExitCode : -1;
    }
    const std::string& Output() const { return m_strOutput; }

private:
    pid_t m_pid = -1;
    int m_iInput = -1;
    int m_iOutput = -1;
    std::string m_strOutput;
    bool m_bReaped = false;
    int m_iExitCode = -1;
};

TEST(MultiProcessSession, FourProcessesJoinExchangeGreetingsAndSeeAPeerLeave)
{
    ::Test::CScopedEnv bindLoopback("SKARVEL_NET_BIND_ADDRESS", "127.0.0.1");
    ::Test::CLoopbackFacilitator facilitator;
    ASSERT_TRUE(facilitator.Start());
    const std::string strFacilitatorPort = std::to_string(facilitator.GetPort());
    const std::string strHostPort = std::to_string(::Test::FreeUdpPort());
    std::vector<std::unique_ptr<CPeerProcess>> vpPeers;
    auto update = [&]
    {
        facilitator.Update();
        for (auto& pPeer : vpPeers)
        {
            pPeer->Read();
        }
    };
    const char* const aszNames[] = {"Host", "Second", "Third", "Fourth"};
    for (int i = 0; i < 4; ++i)
    {
        vpPeers.push_back(std::make_unique<CPeerProcess>(
            std::vector<std::string>{SKARVEL_NET_PEER_PROGRAM, i == 0 ? "host" : "client", strFacilitatorPort,
                                     strHostPort, aszNames[i], "4", "20000"}));
        CPeerProcess& peer = *vpPeers.back();
        // The next one starts once this one has its index, so indices follow the order of start.
        ASSERT_TRUE(::Test::PumpUntil(
            update, [&] { return peer.Said("INDEX " + std::to_string(i + 1)); }, 10000))
            << peer.Output();
        // The clients find the host through the facilitator, so its session must be listed before
        // the first of them starts.
        if (i == 0)
        {
            ASSERT_TRUE(::Test::PumpUntil(update, [&] { return facilitator.GetSessions().count("Session") == 1; }));
        }
    }
    ASSERT_TRUE(::Test::PumpUntil(
        update,
        [&] { return std::all_of(vpPeers.begin(), vpPeers.end(), [](auto& pPeer) { return pPeer->Said("DONE"); }); },
        10000));

    // Only the fourth peer's input closes here, so the others are still running and can report its
    // departure.
    vpPeers[3]->CloseInput();
    ASSERT_TRUE(::Test::PumpUntil(
        update, [&] { return vpPeers[0]->Said("LEFT 4") && vpPeers[1]->Said("LEFT 4") && vpPeers[2]->Said("LEFT 4"); },
        10000));
    for (auto& pPeer : vpPeers)
    {
        pPeer->CloseInput();
    }
    // Waits until all have ended, whatever their codes; the codes are compared afterwards, with
    // each peer's output on failure.
    ASSERT_TRUE(::Test::PumpUntil(
        update,
        [&] { return std::all_of(vpPeers.begin(), vpPeers.end(), [](auto& pPeer) { return pPeer->ExitCode() >= 0; }); },
        10000));
    for (auto& pPeer : vpPeers)
    {
        EXPECT_EQ(pPeer->ExitCode(), 0) << pPeer->Output();
    }
}
} // namespace
