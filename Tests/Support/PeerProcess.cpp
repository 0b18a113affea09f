/*
 * Starts a program with pipes on its stdin and stdout and lets a test follow it without blocking.
 * Read gathers output and ExitCode polls for the end; m_bReaped records that the process was
 * collected, after which its pid is no longer signalled or waited for, since the system may reuse
 * it.
 */
#include "Support/PeerProcess.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Test
{
CPeerProcess::CPeerProcess(const std::vector<std::string>& vArguments)
{
    int aiIn[2];
    int aiOut[2];
    EXPECT_EQ(pipe(aiIn), 0);
    EXPECT_EQ(pipe(aiOut), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, aiIn[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, aiOut[1], STDOUT_FILENO);
    // If the child kept this write end, its own stdin would never reach end of file.
    posix_spawn_file_actions_addclose(&actions, aiIn[1]);
    posix_spawn_file_actions_addclose(&actions, aiOut[0]);
    std::vector<char*> vpArguments;
    for (const std::string& strArgument : vArguments)
    {
        vpArguments.push_back(const_cast<char*>(strArgument.c_str()));
    }
    vpArguments.push_back(nullptr);
    EXPECT_EQ(posix_spawn(&m_pid, vpArguments[0], &actions, nullptr, vpArguments.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(aiIn[0]);
    close(aiOut[1]);
    m_iInput = aiIn[1];
    m_iOutput = aiOut[0];
    // Lets the loop in Read stop when the pipe is empty instead of waiting for more.
    fcntl(m_iOutput, F_SETFL, fcntl(m_iOutput, F_GETFL) | O_NONBLOCK);
}

CPeerProcess::~CPeerProcess()
{
    CloseInput();
    if (m_pid > 0 && !m_bReaped)
    {
        kill(m_pid, SIGKILL);
        // Collects the killed child, so that no zombie stays behind.
        waitpid(m_pid, nullptr, 0);
    }
    close(m_iOutput);
}

void CPeerProcess::Read()
{
    char acBuffer[256];
    ssize_t iRead = 0;
    while ((iRead = read(m_iOutput, acBuffer, sizeof(acBuffer))) > 0)
    {
        m_strOutput.append(acBuffer, size_t(iRead));
    }
}

void CPeerProcess::CloseInput()
{
    if (m_iInput >= 0)
    {
        close(m_iInput);
        // Makes a second call harmless, such as the destructor's after a test's own.
        m_iInput = -1;
    }
}

int CPeerProcess::ExitCode()
{
    int iStatus = 0;
    if (!m_bReaped && m_pid > 0 && waitpid(m_pid, &iStatus, WNOHANG) == m_pid)
    {
        m_bReaped = true;
        // An exit with 3 gives 3; a death by SIGKILL gives 128, without the signal's number.
        m_iExitCode = WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : 128;
    }
    return m_bReaped ? m_iExitCode : -1;
}

void CPeerProcess::Kill()
{
    if (m_pid > 0 && !m_bReaped)
    {
        // Leaves the reaping to ExitCode or the destructor.
        kill(m_pid, SIGKILL);
    }
}

void CPeerProcess::Terminate()
{
    if (m_pid > 0 && !m_bReaped)
    {
        kill(m_pid, SIGTERM);
    }
}
} // namespace Test
