#include "Thalk/App/GameScript.h"

#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/File/System.h"
#include "Sdk/Script/Script.h"

#include <lua.hpp>

#include <algorithm>
#include <fstream>
#include <strings.h>

namespace Thalk
{
namespace
{
constexpr float SCRIPT_PI = 3.14159F;

CGameScript* s_pRunning = nullptr;
Sdk::CLog* s_pScriptLog = nullptr;

int ScriptLog(lua_State*)
{
    Sdk::CScript* pHost = Sdk::CScript::GetInstance();
    const std::string strText = pHost != nullptr ? pHost->GetArg<std::string>(0) : std::string();
    Sdk::CLog::Printf(s_pScriptLog, "%s", strText.c_str());
    return 0;
}

int ScriptSet(lua_State*)
{
    Sdk::CScript* pHost = Sdk::CScript::GetInstance();
    if (pHost == nullptr || s_pRunning == nullptr)
        return 0;
    const std::string strName = pHost->GetArg<std::string>(0);
    Sdk::CAny value;
    value.SetFromString(pHost->GetArg<std::string>(0));
    s_pRunning->SetVariable(strName, value);
    return 0;
}

int ScriptGet(lua_State* pState)
{
    Sdk::CScript* pHost = Sdk::CScript::GetInstance();
    if (pHost == nullptr || s_pRunning == nullptr)
        return 0;
    const std::string strValue = s_pRunning->GetVariableString(pHost->GetArg<std::string>(0), "");
    lua_pushlstring(pState, strValue.data(), strValue.size());
    return 1;
}
} // namespace

CGameScript::CGameScript() = default;

CGameScript::~CGameScript()
{
    Release();
}

bool CGameScript::CNoCase::operator()(const std::string& strLeft, const std::string& strRight) const
{
    return strcasecmp(strLeft.c_str(), strRight.c_str()) < 0;
}

bool CGameScript::Init(Sdk::CFileSystem* pFileSystem, Sdk::CLog* pLog, const Sdk::CDataTree* pSettings)
{
    Release();
    m_pLog = pLog;
    m_pHost = std::make_unique<Sdk::CScript>();
    m_pVariableChanged = std::make_unique<CVariableSignal>();
    if (!m_pHost->Init(pFileSystem))
        return false;
    const Sdk::CDataTree& settings = pSettings != nullptr ? *pSettings : Sdk::CDataTree::GetEmpty();
    const int iMaxInstructions = settings.GetChildInt("MaxInstructions", static_cast<int>(DEFAULT_MAX_INSTRUCTIONS));
    const int iMaxMemoryMB = settings.GetChildInt("MaxMemoryMB", DEFAULT_MAX_MEMORY_MB);
    m_pHost->SetInstructionLimit(static_cast<std::uint64_t>(std::max(iMaxInstructions, 0)));
    m_pHost->SetMemoryLimit(static_cast<std::size_t>(std::max(iMaxMemoryMB, 0)) * 1024U * 1024U);
    s_pRunning = this;
    s_pScriptLog = pLog;
    m_pHost->RegisterNumber("Pi", SCRIPT_PI);
    m_pHost->RegisterFunction("Log", &ScriptLog);
    m_pHost->RegisterFunction("Set", &ScriptSet);
    m_pHost->RegisterFunction("Get", &ScriptGet);
    return true;
}

void CGameScript::Release()
{
    if (m_pHost)
        m_pHost->Release();
    m_pHost.reset();
    m_pVariableChanged.reset();
    m_mVariables.clear();
    if (s_pRunning == this)
    {
        s_pRunning = nullptr;
        s_pScriptLog = nullptr;
    }
}

void CGameScript::SetVariable(const std::string& strName, const Sdk::CAny& value)
{
    m_mVariables[strName] = value;
    if (m_pVariableChanged)
        (*m_pVariableChanged)(strName, value);
}

const Sdk::CAny& CGameScript::FindVariable(const std::string& strName, const Sdk::CAny& defaultValue) const
{
    const auto it = m_mVariables.find(strName);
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

bool CGameScript::RunScript(const std::string& strBase, const std::string& strFunction, const Sdk::CPath& dataFolder,
                            const Sdk::CPath& userFolder)
{
    Sdk::CLog::Printf(m_pLog, "Run script : %s", strFunction.c_str());
    for (const Sdk::CPath* pFolder : {&dataFolder, &userFolder})
    {
        bool bFailed = false;
        RunFile(*pFolder / Sdk::CPath(strBase + ".lua"), strFunction, &bFailed);
        if (bFailed)
            return false;
    }
    return true;
}

// True when the file declared the function and ran; *pbFailed when it ran
// and failed (the host's error is in the log).
bool CGameScript::RunFile(const Sdk::CPath& path, const std::string& strFunction, bool* pbFailed)
{
    std::ifstream file(path.ToString(), std::ios::binary);
    if (!file || !m_pHost)
        return false;
    const std::string strDeclaration = "function " + strFunction + "()";
    std::string strText;
    bool bDeclared = false;
    for (std::string strLine; std::getline(file, strLine);)
    {
        bDeclared = bDeclared || strLine.find(strDeclaration) != std::string::npos;
        strText += strLine + "\n";
    }
    if (!bDeclared)
        return false;
    strText += "\n" + strFunction + "();";
    if (m_pHost->RunString(strText))
        return true;
    Sdk::CLog::Printf(m_pLog, "%s", m_pHost->GetLastError().c_str());
    Sdk::CLog::Printf(m_pLog, "%s : %s", path.ToString().c_str(), m_pHost->GetLastErrorMessage().c_str());
    *pbFailed = true;
    return false;
}
} // namespace Thalk
