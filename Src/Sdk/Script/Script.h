#pragma once

#include "Sdk/Common/Singleton.h"

#include <cstddef>
#include <string>
#include <type_traits>

struct lua_State;

namespace Sdk
{
class CFileSystem;

// A native function callable from scripts: reads its arguments through the
// host and answers the number of results it pushed.
using CScriptFunction = int (*)(lua_State*);

// The kit's Lua host: one Lua state with the standard libraries, the
// program's native functions and numbers as globals, and the kit output as
// the script type "COutput".
class CScript : public CSingleton<CScript>
{
public:
    CScript();
    ~CScript() override;
    CScript(const CScript&) = delete;
    CScript& operator=(const CScript&) = delete;

    bool Init(CFileSystem* pFileSystem);
    bool Release();

    bool RegisterFunction(const std::string& strName, CScriptFunction pFunction);
    bool RegisterNumber(const std::string& strName, float fValue);

    // Arguments of the running native function; index 0 is the first one.
    int GetNbArgs() const;
    std::string GetArgString(int iArg) const;
    double GetArgNumber(int iArg) const;
    // As the Get forms, then the argument leaves the stack and the ones
    // behind it move down by one.
    std::string PopArgString(int iArg);
    double PopArgNumber(int iArg);
    template <typename T> T GetArg(int iArg)
    {
        if constexpr (std::is_same_v<T, std::string>)
        {
            return PopArgString(iArg);
        }
        else
        {
            static_assert(std::is_arithmetic_v<T>, "script arguments are texts or numbers");
            return static_cast<T>(PopArgNumber(iArg));
        }
    }

    bool RunString(const std::string& strText);
    // Turns a Lua status into the last error text; true only for success.
    bool SetError(int iStatus);
    const std::string& GetLastError() const { return m_strLastError; }

    lua_State* GetState() const { return m_pState; }

    // Bytes the Lua state may hold at most (0: no limit). A script that needs
    // more fails with a memory error and the host stays usable.
    void SetMemoryLimit(size_t uiBytes) { m_uiMemoryLimit = uiBytes; }
    size_t GetMemoryUsed() const { return m_uiMemoryUsed; }

private:
    static void* Allocate(void* pContext, void* pBlock, size_t uiOldSize, size_t uiNewSize);
    bool OpenState();

    CFileSystem* m_pFileSystem = nullptr;
    lua_State* m_pState = nullptr;
    std::string m_strLastError;
    size_t m_uiMemoryUsed = 0;
    size_t m_uiMemoryLimit = 0;
};
} // namespace Sdk
