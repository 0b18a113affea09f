/*
 * Runs an application as repeated passes of Init, Step and Release, with defaults for derived
 * classes to override.
 */
#include "Sdk/Main/BaseApp.h"

namespace Sdk
{
CBaseApp::CBaseApp() = default;
CBaseApp::~CBaseApp() = default;

bool CBaseApp::Init()
{
    return true;
}

bool CBaseApp::Step()
{
    return true;
}

void CBaseApp::Release() {}

bool CBaseApp::WantsRestart()
{
    return false;
}

void CBaseApp::OnActivate(bool) {}

bool CBaseApp::Resize(int, int)
{
    return true;
}

void CBaseApp::SetArgs(bool, void*, void*, const char* szCommandLine, int, int)
{
    // A std::string must not be built from a null pointer.
    m_strCommandLine = szCommandLine != nullptr ? szCommandLine : "";
}

void CBaseApp::MainLoop()
{
    do
    {
        if (Init())
        {
            while (Step())
            {
            }
        }
        // Also reached after a failed Init, so overrides must cope with a half-finished one.
        Release();
    } while (WantsRestart());
}

int CBaseApp::OnExit()
{
    return 0;
}

int CBaseApp::Run(bool bUseWindow, void* hInstance, void* hPrevInstance, const char* szCommandLine, int iShowCommand,
                  int iReserved)
{
    // Stored first, because Init may depend on the arguments.
    SetArgs(bUseWindow, hInstance, hPrevInstance, szCommandLine, iShowCommand, iReserved);
    MainLoop();
    return OnExit();
}
} // namespace Sdk
