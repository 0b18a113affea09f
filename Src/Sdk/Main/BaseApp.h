#pragma once

#include "Sdk/Common/ClassDesc.h"
#include "Sdk/Common/Singleton.h"

#include <string>

namespace Sdk
{
// The loop skeleton of every application: Run stores the arguments, runs the
// main loop and answers OnExit. One instance per process.
class CBaseApp : public CSingleton<CBaseApp>
{
    SDK_CLASS_DESC_ROOT(CBaseApp)

public:
    CBaseApp();
    ~CBaseApp() override;

    // Initialisation answers false on the first failing step; Release always
    // runs after Init, whatever Init answered.
    virtual bool Init();
    // One frame; false ends the pass of the main loop.
    virtual bool Step();
    virtual void Release();
    // Asked after each pass: true runs a new pass (a full new Init).
    virtual bool WantsRestart();
    virtual void OnActivate(bool bActive);
    virtual bool Resize(int iWidth, int iHeight);
    virtual void SetArgs(bool bUseWindow, void* hInstance, void* hPrevInstance, const char* szCommandLine,
                         int iShowCommand, int iReserved);
    virtual void MainLoop();
    virtual int OnExit();

    int Run(bool bUseWindow, void* hInstance, void* hPrevInstance, const char* szCommandLine, int iShowCommand,
            int iReserved);

    const std::string& GetCommandLine() const { return m_strCommandLine; }
    const std::string& GetName() const { return m_strName; }

protected:
    void SetName(const std::string& strName) { m_strName = strName; }

private:
    std::string m_strCommandLine;
    std::string m_strName = "App";
};
} // namespace Sdk
