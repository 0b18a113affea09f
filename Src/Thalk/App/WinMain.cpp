#include "Platform/Win32/MessagePump.h"
#include "Platform/Win32/Window.h"
#include "Sdk/Main/MainMemory.h"
#include "Thalk/App/Game.h"
#include "Thalk/App/SplashBanner.h"

#include <string>

namespace
{
// A quit signal starts this much time for the run to end (the quit state's
// own limit is 5 s); past it the process is ended with the exit code.
constexpr unsigned QUIT_LIMIT_MS = 8000;
constexpr int QUIT_OVERDUE_EXIT_CODE = 3;

// The command-line text the program is given: its arguments after the
// program name, separated by blanks, quoted where they hold a blank.
std::string JoinArguments(int argc, char** argv)
{
    std::string strCommandLine;
    for (int i = 1; i < argc; ++i)
    {
        if (!strCommandLine.empty())
        {
            strCommandLine += ' ';
        }
        const std::string strArgument = argv[i];
        const bool bQuote = strArgument.empty() || strArgument.find_first_of(" \t") != std::string::npos;
        strCommandLine += bQuote ? '"' + strArgument + '"' : strArgument;
    }
    return strCommandLine;
}

// The game object lives on this frame for the whole run; the exit code is 0
// for a normal end, non-zero for a start-up or a run that failed.
int RunGame(const std::string& strCommandLine)
{
    namespace W = Platform::Win32;
    Sdk::InitMainMemory();
    int iExitCode = 0;
    {
        Thalk::CGame game;
        iExitCode = game.Run(true, W::GetModuleHandleA(nullptr), nullptr, strCommandLine.c_str(), W::SW_SHOWDEFAULT, 0);
    }
    Sdk::ReleaseMainMemory();
    return iExitCode;
}
} // namespace

// The quit signals were taken over when the program was loaded
// (QuitSignalsAtLoad.cpp); the banner, shown until the game's systems are
// up, is made only here, so that no static object works before that.
int main(int argc, char** argv)
{
    Platform::Win32::InstallQuitSignals();
    Platform::Win32::StartQuitWatchdog(QUIT_LIMIT_MS, QUIT_OVERDUE_EXIT_CODE);
    Thalk::CSplashBanner banner("./Data/Gui/Splash.bmp", 1.0f, 1.0f, 1.0f);
    return RunGame(JoinArguments(argc, argv));
}
