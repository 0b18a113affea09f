/*
 * Runs Lua entry functions from the script folders and keeps the table of named variables that
 * scripts and game code share. Init publishes this object through a file-level pointer, because
 * Lua calls plain functions that carry no object; Release withdraws it. A write goes into the
 * table first and then out through the signal, and entry functions run folder by folder until one
 * fails.
 */
#include "Thalk/App/GameScript.h"

#include "Sdk/Common/Log.h"
#include "Sdk/File/FileOperations.h"
#include "Sdk/Script/Script.h"

#include <strings.h>

namespace Thalk
{
namespace
{
// The game's globals reach the one game script through the running host.
CGameScript* s_pGameScript = nullptr;

// The running host, while the game script is there to answer.
Sdk::CScript* GameHost()
{
    return s_pGameScript != nullptr ? Sdk::CScript::GetInstance() : nullptr;
}

int ScriptLog(lua_State*)
{
    // The text goes through "%s", so a percent sign written by a script is printed and not read as
    // a format.
    if (Sdk::CScript* pHost = GameHost())
        Sdk::CLog::Printf(s_pGameScript->GetLog(), "%s", pHost->GetArg<std::string>(0).c_str());
    return 0;
}

int ScriptSet(lua_State*)
{
    Sdk::CScript* pHost = GameHost();
    if (pHost == nullptr)
        return 0;
    const std::string strName = pHost->GetArg<std::string>(0);
    Sdk::CAny value;
    value.SetFromString(pHost->GetArg<std::string>(0));
    s_pGameScript->SetVariable(strName, value);
    return 0;
}

int ScriptGet(lua_State*)
{
    Sdk::CScript* pHost = GameHost();
    return pHost != nullptr ? pHost->PushString(s_pGameScript->GetVariableString(pHost->GetArg<std::string>(0), ""))
                            : 0;
}
} // namespace

bool CGameScript::CNoCase::operator()(const std::string& strLeft, const std::string& strRight) const
{
    // This is a strict less-than, as std::map requires. "Level" and "LEVEL" are one key, and the
    // table keeps the spelling that was stored first.
    return strcasecmp(strLeft.c_str(), strRight.c_str()) < 0;
}

CGameScript::CGameScript() = default;

CGameScript::~CGameScript()
{
    Release();
}

bool CGameScript::Init(Sdk::CFileSystem* pFileSystem, Sdk::CLog* pLog)
{
    Release();
    m_pLog = pLog;
    m_pHost = std::make_unique<Sdk::CScript>();
    if (!m_pHost->Init(pFileSystem))
        return false;
    // Published after the host has started, so a failed Init leaves the pointer as Release left
    // it.
    s_pGameScript = this;
    m_pHost->RegisterNumber("Pi", PI);
    m_pHost->RegisterFunction("Log", &ScriptLog);
    m_pHost->RegisterFunction("Set", &ScriptSet);
    m_pHost->RegisterFunction("Get", &ScriptGet);
    return true;
}

void CGameScript::Release()
{
    if (m_pHost)
    {
        m_pHost->Release();
        m_pHost.reset();
    }
    // Another instance may have published itself since; its pointer must survive this release.
    if (s_pGameScript == this)
        s_pGameScript = nullptr;
    m_mVariables.clear();
}

void CGameScript::SetVariable(const std::string& strName, const Sdk::CAny& value)
{
    m_mVariables[strName] = value;
    // The signal fires after the store, so a slot that reads the table finds the new value. It
    // also fires when the value is unchanged, and passes the caller's spelling of the name, not
    // the stored one.
    m_variableChanged(strName, value);
}

const Sdk::CAny& CGameScript::FindVariable(const std::string& strName, const Sdk::CAny& defaultValue) const
{
    const auto it = m_mVariables.find(strName);
    // The result may refer to the caller's default, which must therefore outlive its use; GetBool
    // and GetVariableString convert it to a value before their local default goes away.
    return it != m_mVariables.end() ? it->second : defaultValue;
}

bool CGameScript::GetBool(const std::string& strName, bool bDefault) const
{
    Sdk::CAny defaultValue;
    defaultValue = bDefault;
    return FindVariable(strName, defaultValue).ToBool();
}

std::string CGameScript::GetVariableString(const std::string& strName, const std::string& strDefault) const
{
    Sdk::CAny defaultValue;
    defaultValue.SetFromString(strDefault);
    return FindVariable(strName, defaultValue).ToString();
}

bool CGameScript::HasVariable(const std::string& strName) const
{
    return m_mVariables.count(strName) != 0;
}

bool CGameScript::RunScript(const std::string& strFile, const std::string& strFunction)
{
    if (!m_pHost || m_vstrFolders.empty())
        return false;
    Sdk::CLog::Printf(m_pLog, "Run script : %s", strFunction.c_str());
    for (const std::string& strFolder : m_vstrFolders)
    {
        if (!RunScriptIn(strFolder, strFile, strFunction))
            return false;
    }
    return true;
}

// A missing file, or one without the declaration, runs nothing and is no
// failure.
bool CGameScript::RunScriptIn(const std::string& strFolder, const std::string& strFile, const std::string& strFunction)
{
    const Sdk::CPath path(strFolder + "/" + strFile + ".lua");
    std::string strText;
    // A file that exists but cannot be read counts as a failure.
    if (!Sdk::ReadWholeFile(path, strText))
        return !Sdk::Exists(path);
    // The match is on exact text: "function PreInit ()", with a space before the parentheses, is
    // not found.
    if (strText.find("function " + strFunction + "()") == std::string::npos)
        return true;
    if (!strText.empty() && strText.back() != '\n')
        strText += "\n";
    // The call gets its own line, so a file ending in a "--" comment cannot swallow it. The whole
    // file runs again at each call, top-level statements included: Init.lua runs twice if it
    // declares both PreInit and PostInit.
    strText += "\n" + strFunction + "();";
    if (m_pHost->RunString(strText))
        return true;
    Sdk::CLog::Printf(m_pLog, "%s", m_pHost->GetLastError().c_str());
    return false;
}
} // namespace Thalk
