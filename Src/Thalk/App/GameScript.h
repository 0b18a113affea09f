#pragma once

#include "Sdk/Common/Signal.h"
#include "Sdk/Utility/Any.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Sdk
{
class CFileSystem;
class CLog;
class CScript;
} // namespace Sdk

namespace Thalk
{
// The game's layer over the kit's Lua host: the process-wide table of named
// script variables, shared by scripts, the command line and the game's code
// (names compare without regard to case), the signal fired whenever one is
// set, and the entry scripts run at start-up and at a restart.
class CGameScript
{
public:
    using CVariableSignal = Sdk::CSignal2<void, const std::string&, const Sdk::CAny&>;
    using CVariableSlot = Sdk::CSlot2<void, const std::string&, const Sdk::CAny&>;

    static constexpr const char* INIT_SCRIPT = "Init";
    static constexpr const char* SHUTDOWN_SCRIPT = "Shutdown";
    static constexpr float PI = 3.14159f;

    CGameScript();
    ~CGameScript();
    CGameScript(const CGameScript&) = delete;
    CGameScript& operator=(const CGameScript&) = delete;

    // The Lua host on the game's file system, with the game's globals "Pi",
    // "Log" (one line to the log), "Set" and "Get" (script variables as texts).
    bool Init(Sdk::CFileSystem* pFileSystem, Sdk::CLog* pLog);
    // Closes the host and empties the variable table.
    void Release();
    // The folders searched by RunScript, in order; none means no script runs.
    void SetScriptFolders(std::vector<std::string> vstrFolders) { m_vstrFolders = std::move(vstrFolders); }

    void SetVariable(const std::string& strName, const Sdk::CAny& value);
    // The stored value, or the default when the variable does not exist.
    const Sdk::CAny& FindVariable(const std::string& strName, const Sdk::CAny& defaultValue) const;
    bool GetBool(const std::string& strName, bool bDefault = false) const;
    std::string GetVariableString(const std::string& strName, const std::string& strDefault) const;
    bool HasVariable(const std::string& strName) const;
    CVariableSignal& GetVariableChanged() { return m_variableChanged; }

    // Runs the function of "<file>.lua" in each script folder whose file
    // declares it with the line text "function <name>()": the data folder's
    // first, then the user's. A Lua error is logged and stops the rest; false
    // then, and when there is no folder to search.
    bool RunScript(const std::string& strFile, const std::string& strFunction);
    bool RunPreInit() { return RunScript(INIT_SCRIPT, "PreInit"); }
    bool RunPostInit() { return RunScript(INIT_SCRIPT, "PostInit"); }
    bool RunShutdown() { return RunScript(SHUTDOWN_SCRIPT, "Release"); }

    Sdk::CScript* GetHost() const { return m_pHost.get(); }
    Sdk::CLog* GetLog() const { return m_pLog; }

private:
    struct CNoCase
    {
        bool operator()(const std::string& strLeft, const std::string& strRight) const;
    };
    bool RunScriptIn(const std::string& strFolder, const std::string& strFile, const std::string& strFunction);

    std::map<std::string, Sdk::CAny, CNoCase> m_mVariables;
    CVariableSignal m_variableChanged;
    std::unique_ptr<Sdk::CScript> m_pHost;
    std::vector<std::string> m_vstrFolders;
    Sdk::CLog* m_pLog = nullptr;
};
} // namespace Thalk
