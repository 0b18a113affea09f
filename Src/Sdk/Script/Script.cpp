#include "Sdk/Script/Script.h"

#include "Platform/Win32/Process.h"
#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Format.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Common/System.h"
#include "Sdk/File/FileOperations.h"
#include "Sdk/File/System.h"

#include <lua.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace Sdk
{
namespace
{
const char* const OUTPUT_TYPE_NAME = "COutput";
const char* const ERROR_MESSAGE_NAME = "_ERRORMESSAGE";
const char* const ALERT_NAME = "_ALERT";
const char* const TEMPORARY_FILE_NAME = "script.tmp";
// The instruction budget is counted in steps of this many instructions.
constexpr int INSTRUCTION_HOOK_STEP = 1000;

struct CStatusText
{
    int iStatus;
    const char* pszText;
};

const CStatusText STATUS_TEXTS[] = {
    {LUA_ERRRUN, "Error while running the chunk"},          {LUA_ERRFILE, "Error opening the file"},
    {LUA_ERRSYNTAX, "Syntax error during pre-compilation"}, {LUA_ERRMEM, "Memory allocation error"},
    {LUA_ERRERR, "Error while running _ERRORMESSAGE"},
};

// What a script's output object carries; it has no state of its own.
struct COutputObject
{
};

// The outcome of one run of a chunk.
struct CChunkRun
{
    const char* pszText = nullptr;
    size_t uiLength = 0;
    int iStatus = 0;
    std::string strMessage;
    bool bAlerted = false;
};

struct COutputMethod
{
    const char* pszName;
    int (*pFunction)(COutputObject* pObject, lua_State* pState);
};

template <int LEVEL> int WriteOutputMethod(COutputObject* /*pObject*/, lua_State* /*pState*/)
{
    CScript* pScript = CScript::GetInstance();
    const std::string strText = pScript ? pScript->PopArgString(0) : std::string();
    SDK_OUTPUT(LEVEL, "%s", strText.c_str());
    return 0;
}

const COutputMethod OUTPUT_METHODS[] = {
    {"Message", &WriteOutputMethod<OUTPUT_MESSAGE>},
    {"Warning", &WriteOutputMethod<OUTPUT_WARNING>},
    {"Error", &WriteOutputMethod<OUTPUT_ERROR>},
};

std::string WithoutLineFeeds(std::string strText)
{
    ReplaceChar(&strText, '\n', ' ');
    return strText;
}

// The text of the value at a stack position, for the messages of a failed run.
std::string ErrorText(lua_State* pState, int iIndex)
{
    size_t uiLength = 0;
    const char* pszText = lua_tolstring(pState, iIndex, &uiLength);
    return pszText ? std::string(pszText, uiLength) : std::string("(error object is not a string)");
}

// ---------------------------------------------------------------------------
// Host globals

int ScriptErrorMessage(lua_State* /*pState*/)
{
    CScript* pScript = CScript::GetInstance();
    const std::string strText = pScript ? pScript->PopArgString(0) : std::string();
    SDK_WARNING("%s", WithoutLineFeeds(strText).c_str());
    return 0;
}

int ScriptExit(lua_State* /*pState*/)
{
    ExitThroughSystem();
}

int ScriptBreakpoint(lua_State* /*pState*/)
{
    return 0;
}

struct CHostFunction
{
    const char* pszName;
    CScriptFunction pFunction;
};

const CHostFunction HOST_FUNCTIONS[] = {
    {ERROR_MESSAGE_NAME, &ScriptErrorMessage},
    {"Exit", &ScriptExit},
    {"Breakpoint", &ScriptBreakpoint},
};

// ---------------------------------------------------------------------------
// The "COutput" type

int NewOutputObject(lua_State* pState)
{
    auto** ppObject = static_cast<COutputObject**>(lua_newuserdata(pState, sizeof(COutputObject*)));
    *ppObject = new COutputObject();
    luaL_getmetatable(pState, OUTPUT_TYPE_NAME);
    lua_setmetatable(pState, -2);
    return 1;
}

int DeleteOutputObject(lua_State* pState)
{
    auto** ppObject = static_cast<COutputObject**>(luaL_checkudata(pState, 1, OUTPUT_TYPE_NAME));
    delete *ppObject;
    *ppObject = nullptr;
    return 0;
}

int CallOutputMethod(lua_State* pState)
{
    const auto* pMethod = static_cast<const COutputMethod*>(lua_touserdata(pState, lua_upvalueindex(1)));
    luaL_checktype(pState, 1, LUA_TUSERDATA);
    auto** ppObject = static_cast<COutputObject**>(luaL_checkudata(pState, 1, OUTPUT_TYPE_NAME));
    COutputObject* pObject = *ppObject;
    lua_remove(pState, 1);
    return pMethod->pFunction(pObject, pState);
}

void BindOutputType(lua_State* pState)
{
    lua_pushcfunction(pState, &NewOutputObject);
    lua_setfield(pState, LUA_GLOBALSINDEX, OUTPUT_TYPE_NAME);

    lua_newtable(pState);
    const int iMethods = lua_gettop(pState);
    luaL_newmetatable(pState, OUTPUT_TYPE_NAME);
    const int iMetatable = lua_gettop(pState);
    // Scripts see the method table in place of the metatable and cannot replace it.
    lua_pushvalue(pState, iMethods);
    lua_setfield(pState, iMetatable, "__metatable");
    lua_pushvalue(pState, iMethods);
    lua_setfield(pState, iMetatable, "__index");
    lua_pushcfunction(pState, &DeleteOutputObject);
    lua_setfield(pState, iMetatable, "__gc");

    for (const COutputMethod& method : OUTPUT_METHODS)
    {
        lua_pushlightuserdata(pState, const_cast<COutputMethod*>(&method));
        lua_pushcclosure(pState, &CallOutputMethod, 1);
        lua_setfield(pState, iMethods, method.pszName);
    }
    lua_pop(pState, 2);
}

// Library openers, in the order the host opens them (base also opens coroutine).
const lua_CFunction LIBRARIES[] = {&luaopen_base,   &luaopen_io,   &luaopen_os,
                                   &luaopen_string, &luaopen_math, &luaopen_debug};

// os.execute as Lua's own, except that a quit signal during the command is
// not ignored (the C library's system() ignores SIGINT meanwhile).
int ExecuteCommand(lua_State* pState)
{
    lua_pushinteger(pState, Platform::Win32::RunShellCommand(luaL_optstring(pState, 1, nullptr)));
    return 1;
}

// The host's instruction hook is the budget of every run: a script may not
// set its own in its place, nor clear it.
int RefuseSetHook(lua_State* pState)
{
    return luaL_error(pState, "debug.sethook is not available to scripts");
}

void GuardInstructionHook(lua_State* pState)
{
    lua_getfield(pState, LUA_GLOBALSINDEX, LUA_DBLIBNAME);
    if (lua_istable(pState, -1))
    {
        lua_pushcfunction(pState, &RefuseSetHook);
        lua_setfield(pState, -2, "sethook");
    }
    lua_pop(pState, 1);
}

int OpenLibraries(lua_State* pState)
{
    for (const lua_CFunction pOpen : LIBRARIES)
    {
        lua_pushcfunction(pState, pOpen);
        lua_call(pState, 0, 0);
    }
    lua_getfield(pState, LUA_GLOBALSINDEX, "os");
    lua_pushcfunction(pState, &ExecuteCommand);
    lua_setfield(pState, -2, "execute");
    lua_pop(pState, 1);
    GuardInstructionHook(pState);
    for (const CHostFunction& function : HOST_FUNCTIONS)
    {
        lua_pushcfunction(pState, function.pFunction);
        lua_setfield(pState, LUA_GLOBALSINDEX, function.pszName);
    }
    BindOutputType(pState);
    return 0;
}

// Setting a global allocates, so it runs protected: a memory error comes back
// as a status instead of ending the process.
struct CGlobalValue
{
    const char* pszName;
    CScriptFunction pFunction;
    lua_Number fNumber;
};

int ClearGlobal(lua_State* pState)
{
    const auto* pszName = static_cast<const char*>(lua_touserdata(pState, 1));
    lua_pushnil(pState);
    lua_setfield(pState, LUA_GLOBALSINDEX, pszName);
    return 0;
}

int SetGlobal(lua_State* pState)
{
    const auto* pValue = static_cast<const CGlobalValue*>(lua_touserdata(pState, 1));
    if (pValue->pFunction)
    {
        lua_pushcfunction(pState, pValue->pFunction);
    }
    else
    {
        lua_pushnumber(pState, pValue->fNumber);
    }
    lua_setfield(pState, LUA_GLOBALSINDEX, pValue->pszName);
    return 0;
}

// Message handler of every run: the error goes through the script-visible
// "_ERRORMESSAGE" while the failing call is still on the stack. A handler that
// fails itself makes Lua give up with LUA_ERRERR.
int OnRunError(lua_State* pState)
{
    lua_getfield(pState, LUA_GLOBALSINDEX, ERROR_MESSAGE_NAME);
    if (lua_isfunction(pState, -1))
    {
        lua_pushvalue(pState, 1);
        lua_call(pState, 1, 0);
    }
    else
    {
        lua_pop(pState, 1);
    }
    lua_settop(pState, 1);
    return 1;
}

// One run of a chunk. Everything that touches Lua runs protected by
// lua_cpcall: no Lua error, not even a memory error, can end the process.
int RunChunk(lua_State* pState)
{
    auto* pRun = static_cast<CChunkRun*>(lua_touserdata(pState, 1));
    lua_pushcfunction(pState, &OnRunError);
    const int iHandler = lua_gettop(pState);
    pRun->iStatus = luaL_loadbuffer(pState, pRun->pszText, pRun->uiLength, pRun->pszText);
    if (pRun->iStatus == 0)
    {
        pRun->iStatus = lua_pcall(pState, 0, LUA_MULTRET, iHandler);
    }
    if (pRun->iStatus == 0)
    {
        return 0;
    }
    const int iMessage = lua_gettop(pState);
    pRun->strMessage = ErrorText(pState, iMessage);
    if (pRun->iStatus == LUA_ERRSYNTAX)
    {
        lua_pushcfunction(pState, &OnRunError);
        lua_pushvalue(pState, iMessage);
        lua_pcall(pState, 1, 0, 0);
    }
    // As the Lua library's own runs do: the message goes to "_ALERT" when the
    // scripts define one, else to the standard error stream.
    lua_getfield(pState, LUA_GLOBALSINDEX, ALERT_NAME);
    if (lua_isfunction(pState, -1))
    {
        lua_pushvalue(pState, iMessage);
        pRun->bAlerted = true;
        lua_pcall(pState, 1, 0, 0);
    }
    return 0;
}

// Run errors and syntax errors went through "_ERRORMESSAGE" inside the run;
// the others are what failed in Lua itself, so they are written from here.
void ReportFailure(const CChunkRun& run)
{
    if (run.iStatus != LUA_ERRRUN && run.iStatus != LUA_ERRSYNTAX)
    {
        SDK_WARNING("%s", WithoutLineFeeds(run.strMessage).c_str());
    }
    if (!run.bAlerted)
    {
        std::fprintf(stderr, "%s\n", run.strMessage.c_str());
    }
}

// Restores the stack top when a run ends, whatever way it ends.
class CStackTopGuard
{
public:
    explicit CStackTopGuard(lua_State* pState) : m_pState(pState), m_iTop(lua_gettop(pState)) {}
    ~CStackTopGuard() { lua_settop(m_pState, m_iTop); }
    CStackTopGuard(const CStackTopGuard&) = delete;
    CStackTopGuard& operator=(const CStackTopGuard&) = delete;

private:
    lua_State* m_pState;
    int m_iTop;
};
} // namespace

CScript::CScript() = default;

CScript::~CScript() = default;

void* CScript::Allocate(void* pContext, void* pBlock, size_t uiOldSize, size_t uiNewSize)
{
    auto* pScript = static_cast<CScript*>(pContext);
    if (uiNewSize == 0)
    {
        std::free(pBlock);
        pScript->m_uiMemoryUsed -= uiOldSize;
        return nullptr;
    }
    // Only growth can be refused: Lua relies on shrinking always succeeding.
    if (pScript->m_uiMemoryLimit != 0 && uiNewSize > uiOldSize &&
        pScript->m_uiMemoryUsed - uiOldSize + uiNewSize > pScript->m_uiMemoryLimit)
    {
        return nullptr;
    }
    void* pNewBlock = std::realloc(pBlock, uiNewSize);
    if (pNewBlock)
    {
        pScript->m_uiMemoryUsed = pScript->m_uiMemoryUsed - uiOldSize + uiNewSize;
    }
    return pNewBlock;
}

bool CScript::Init(CFileSystem* pFileSystem)
{
    if (m_pState)
    {
        return true;
    }
    m_pFileSystem = pFileSystem;
    return OpenState();
}

bool CScript::OpenState()
{
    m_uiMemoryUsed = 0;
    m_pState = lua_newstate(&CScript::Allocate, this);
    if (!m_pState)
    {
        return false;
    }
    if (lua_cpcall(m_pState, &OpenLibraries, nullptr) != 0)
    {
        SDK_WARNING("Could not open the script libraries (%s)", ErrorText(m_pState, -1).c_str());
        lua_close(m_pState);
        m_pState = nullptr;
        return false;
    }
    InstallInstructionHook();
    return true;
}

void CScript::SetInstructionLimit(std::uint64_t uiInstructions)
{
    m_uiInstructionLimit = uiInstructions;
    InstallInstructionHook();
}

void CScript::InstallInstructionHook()
{
    if (!m_pState)
    {
        return;
    }
    if (m_uiInstructionLimit == 0)
    {
        lua_sethook(m_pState, nullptr, 0, 0);
        return;
    }
    lua_sethook(m_pState, &CScript::CountInstructions, LUA_MASKCOUNT, INSTRUCTION_HOOK_STEP);
}

void CScript::CountInstructions(lua_State* pState, lua_Debug*)
{
    void* pContext = nullptr;
    lua_getallocf(pState, &pContext);
    CScript* pScript = static_cast<CScript*>(pContext);
    pScript->m_uiInstructionsRun += INSTRUCTION_HOOK_STEP;
    if (pScript->m_uiInstructionLimit != 0 && pScript->m_uiInstructionsRun > pScript->m_uiInstructionLimit)
    {
        luaL_error(pState, "Script instruction budget exceeded (%d instructions)",
                   static_cast<int>(std::min<std::uint64_t>(pScript->m_uiInstructionLimit, INT32_MAX)));
    }
}

bool CScript::Release()
{
    if (!m_pState)
    {
        return false;
    }
    lua_close(m_pState);
    m_pState = nullptr;
    if (m_pFileSystem)
    {
        Remove(m_pFileSystem->GetFullPath(CPath(TEMPORARY_FILE_NAME)));
    }
    return true;
}

bool CScript::RegisterFunction(const std::string& strName, CScriptFunction pFunction)
{
    if (!m_pState || !pFunction)
    {
        return false;
    }
    CGlobalValue value = {strName.c_str(), pFunction, 0};
    return lua_cpcall(m_pState, &SetGlobal, &value) == 0;
}

bool CScript::UnregisterFunction(const std::string& strName)
{
    if (!m_pState)
    {
        return false;
    }
    return lua_cpcall(m_pState, &ClearGlobal, const_cast<char*>(strName.c_str())) == 0;
}

bool CScript::RegisterNumber(const std::string& strName, float fValue)
{
    if (!m_pState)
    {
        return false;
    }
    CGlobalValue value = {strName.c_str(), nullptr, static_cast<lua_Number>(fValue)};
    return lua_cpcall(m_pState, &SetGlobal, &value) == 0;
}

int CScript::GetNbArgs() const
{
    return m_pState ? lua_gettop(m_pState) : 0;
}

std::string CScript::GetArgString(int iArg) const
{
    SDK_ASSERT(iArg < GetNbArgs(), "Not enough arguments");
    if (iArg < 0 || iArg >= GetNbArgs() || !lua_isstring(m_pState, iArg + 1))
    {
        return std::string();
    }
    // Read a copy: converting a number in place would change the argument itself.
    lua_pushvalue(m_pState, iArg + 1);
    size_t uiLength = 0;
    const char* pszText = lua_tolstring(m_pState, -1, &uiLength);
    std::string strText(pszText, uiLength);
    lua_pop(m_pState, 1);
    return strText;
}

double CScript::GetArgNumber(int iArg) const
{
    SDK_ASSERT(iArg < GetNbArgs(), "Not enough arguments");
    if (iArg < 0 || iArg >= GetNbArgs() || !lua_isnumber(m_pState, iArg + 1))
    {
        return 0.0;
    }
    return static_cast<double>(lua_tonumber(m_pState, iArg + 1));
}

int CScript::PushString(const std::string& strText)
{
    if (!m_pState)
    {
        return 0;
    }
    lua_pushlstring(m_pState, strText.data(), strText.size());
    return 1;
}

int CScript::PushNumber(double dValue)
{
    if (!m_pState)
    {
        return 0;
    }
    lua_pushnumber(m_pState, dValue);
    return 1;
}

std::string CScript::PopArgString(int iArg)
{
    if (iArg < 0 || iArg >= GetNbArgs())
    {
        return GetArgString(iArg);
    }
    std::string strText = GetArgString(iArg);
    lua_remove(m_pState, iArg + 1);
    return strText;
}

void CScript::WarnNumberOutOfRange(double dValue)
{
    SDK_WARNING("Script number %g is out of the argument's range", dValue);
}

double CScript::PopArgNumber(int iArg)
{
    if (iArg < 0 || iArg >= GetNbArgs())
    {
        return GetArgNumber(iArg);
    }
    const double fNumber = GetArgNumber(iArg);
    lua_remove(m_pState, iArg + 1);
    return fNumber;
}

bool CScript::RunString(const std::string& strText)
{
    if (!m_pState)
    {
        return false;
    }
    const CStackTopGuard guard(m_pState);
    m_uiInstructionsRun = 0;
    CChunkRun run;
    run.pszText = strText.c_str();
    run.uiLength = strText.size();
    const int iStatus = lua_cpcall(m_pState, &RunChunk, &run);
    if (iStatus != 0)
    {
        // The run could not even start or report (no memory left for it).
        run.iStatus = iStatus;
        run.strMessage = ErrorText(m_pState, -1);
    }
    m_strLastErrorMessage.clear();
    if (run.iStatus != 0)
    {
        ReportFailure(run);
        m_strLastErrorMessage = run.strMessage;
        // What a failed run left unreachable (a script stopped at its memory
        // limit) is freed now, so that the next run has room again.
        lua_gc(m_pState, LUA_GCCOLLECT, 0);
    }
    return SetError(run.iStatus);
}

bool CScript::SetError(int iStatus)
{
    if (iStatus == 0)
    {
        return true;
    }
    for (const CStatusText& status : STATUS_TEXTS)
    {
        if (status.iStatus == iStatus)
        {
            m_strLastError = status.pszText;
        }
    }
    return false;
}
} // namespace Sdk
