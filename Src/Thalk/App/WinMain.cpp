#include "Platform/Win32/Window.h"
#include "Sdk/App/CommandLine.h"
#include "Sdk/App/Game.h"
#include "Sdk/Main/MainMemory.h"

#include <cstdio>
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
// The program's application until the game's own class takes its place. The
// kit reports a rejected command line through its output, which does not
// exist yet at that point of start-up, so the usage text (or the help asked
// for with /?) also goes to the console here.
class CProgramGame : public Sdk::CGame
{
protected:
    bool CreateCmdLine() override
    {
        if (Sdk::CGame::CreateCmdLine())
        {
            return true;
        }
        if (const Sdk::CAppCmdLine* pCmdLine = GetCmdLine())
        {
            std::fputs((pCmdLine->Usage("").Join() + "\n").c_str(), stdout);
            std::fflush(stdout);
        }
        return false;
    }
};
} // namespace

// The program entry: the exit code is 0 whatever the application's run gave.
int main(int argc, char** argv)
{
    namespace W = Platform::Win32;
    const std::string strCommandLine = JoinArguments(argc, argv);
    Sdk::InitMainMemory();
    {
        CProgramGame game;
        game.Run(true, W::GetModuleHandleA(nullptr), nullptr, strCommandLine.c_str(), W::SW_SHOWDEFAULT, 0);
    }
    Sdk::ReleaseMainMemory();
    return 0;
}
