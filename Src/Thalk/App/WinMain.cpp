#include "Platform/Win32/Window.h"
#include "Sdk/App/Game.h"
#include "Sdk/Main/MainMemory.h"

#include <string>

namespace
{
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
} // namespace

// The program entry: the exit code is 0 whatever the application's run gave.
int main(int argc, char** argv)
{
    namespace W = Platform::Win32;
    const std::string strCommandLine = JoinArguments(argc, argv);
    Sdk::InitMainMemory();
    {
        Sdk::CGame game;
        game.Run(true, W::GetModuleHandleA(nullptr), nullptr, strCommandLine.c_str(), W::SW_SHOWDEFAULT, 0);
    }
    Sdk::ReleaseMainMemory();
    return 0;
}
