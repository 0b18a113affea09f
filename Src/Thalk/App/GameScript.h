#pragma once

#include "Sdk/Common/Signal.h"
#include "Sdk/File/Path.h"
#include "Sdk/Utility/Any.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Sdk
{
class CDataTree;
class CFileSystem;
class CLog;
class CScript;
} // namespace Sdk

namespace Thalk
{
// The process-wide table of named script variables, shared by Lua ("Set",
// "Get"), the command line and the game's code, with a signal fired at each
// change; and the game's Lua host, which runs the entry functions of the
// data folder's and the player's scripts. Names compare without regard to
// case.
class CGameScript
{
public:
    // Slots belong to their owners, never to the signal.
    using CVariableSignal = Sdk::CSignal2<void, const std::string&, const Sdk::CAny&, Sdk::CSignalConnectionSimple>;
    using CVariableSlot = Sdk::CSlot2<void, const std::string&, const Sdk::CAny&, Sdk::CSignalConnectionSimple>;

    // A player's script that loops or eats memory fails as a script error
    // instead of hanging the game; the "Script" settings "MaxInstructions"
    // and "MaxMemoryMB" change these.
    static constexpr std::uint64_t DEFAULT_MAX_INSTRUCTIONS = 500000000;
    static constexpr int DEFAULT_MAX_MEMORY_MB = 256;
    static constexpr const char* SCRIPTS_FOLDER = "Scripts";

    CGameScript();
    ~CGameScript();
    CGameScript(const CGameScript&) = delete;
    CGameScript& operator=(const CGameScript&) = delete;

    // The Lua host with "Pi", "Log" (to the log), "Set" and "Get".
    bool Init(Sdk::CFileSystem* pFileSystem, Sdk::CLog* pLog, const Sdk::CDataTree* pSettings = nullptr);
    void Release();

    void SetVariable(const std::string& strName, const Sdk::CAny& value);
    // The stored value, or the default when the variable does not exist.
    const Sdk::CAny& FindVariable(const std::string& strName, const Sdk::CAny& defaultValue) const;
    bool GetBool(const std::string& strName, bool bDefault = false) const;
    std::string GetVariableString(const std::string& strName, const std::string& strDefault) const;
    bool HasVariable(const std::string& strName) const;

    // Runs strBase + ".lua" of each folder in turn (data first) when it
    // declares "function " + strFunction + "()", then calls that function.
    // A failed run is logged and ends the search: false.
    bool RunScript(const std::string& strBase, const std::string& strFunction, const Sdk::CPath& dataFolder,
                   const Sdk::CPath& userFolder);

    Sdk::CScript* GetHost() const { return m_pHost.get(); }
    CVariableSignal* GetVariableChanged() const { return m_pVariableChanged.get(); }

private:
    struct CNoCase
    {
        bool operator()(const std::string& strLeft, const std::string& strRight) const;
    };
    bool RunFile(const Sdk::CPath& path, const std::string& strFunction, bool* pbFailed);

    std::unique_ptr<Sdk::CScript> m_pHost;
    std::unique_ptr<CVariableSignal> m_pVariableChanged;
    Sdk::CLog* m_pLog = nullptr;
    std::map<std::string, Sdk::CAny, CNoCase> m_mVariables;
};
} // namespace Thalk
