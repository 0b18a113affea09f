#pragma once

#include "Sdk/Common/Singleton.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

struct lua_State;
struct lua_Debug;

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
    // The global of that name is nil again.
    bool UnregisterFunction(const std::string& strName);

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
            return NumberAs<T>(PopArgNumber(iArg));
        }
    }

    // A script number as T: outside T's range it is clamped to the nearest
    // end, NaN reads as 0, both with a warning.
    template <typename T> static T NumberAs(double dValue)
    {
        if constexpr (std::is_same_v<T, bool>)
        {
            return dValue != 0.0 && dValue == dValue;
        }
        else
        {
            if (std::isnan(dValue))
            {
                WarnNumberOutOfRange(dValue);
                return T(0);
            }
            const double dLowest = static_cast<double>(std::numeric_limits<T>::lowest());
            // An integer's max() + 1 is a power of two, exact as a double.
            const double dMax = static_cast<double>(std::numeric_limits<T>::max());
            if (dValue < dLowest || (std::is_integral_v<T> ? dValue >= dMax + 1.0 : dValue > dMax))
            {
                if (std::is_floating_point_v<T> && std::isinf(dValue))
                {
                    return static_cast<T>(dValue);
                }
                WarnNumberOutOfRange(dValue);
                return dValue < dLowest ? std::numeric_limits<T>::lowest() : std::numeric_limits<T>::max();
            }
            return static_cast<T>(dValue);
        }
    }

    // Pushes a text as a result of the running native function; answers the
    // number of results pushed, for the function to return.
    int PushString(const std::string& strText);
    int PushNumber(double dValue);

    bool RunString(const std::string& strText);
    // Turns a Lua status into the last error text; true only for success.
    bool SetError(int iStatus);
    const std::string& GetLastError() const { return m_strLastError; }
    // What the last failed run said (the Lua message), empty after a success.
    const std::string& GetLastErrorMessage() const { return m_strLastErrorMessage; }

    lua_State* GetState() const { return m_pState; }

    // Bytes the Lua state may hold at most (0: no limit). A script that needs
    // more fails with a memory error and the host stays usable.
    void SetMemoryLimit(size_t uiBytes) { m_uiMemoryLimit = uiBytes; }
    size_t GetMemoryUsed() const { return m_uiMemoryUsed; }
    // Lua instructions one run may execute at most (0: no limit). A run
    // that goes past it fails with a run-time error ("Script instruction
    // budget exceeded"), so a script that loops for ever ends.
    void SetInstructionLimit(std::uint64_t uiInstructions);
    std::uint64_t GetInstructionLimit() const { return m_uiInstructionLimit; }

private:
    static void WarnNumberOutOfRange(double dValue);
    static void* Allocate(void* pContext, void* pBlock, size_t uiOldSize, size_t uiNewSize);
    static void CountInstructions(lua_State* pState, lua_Debug* pDebug);
    void InstallInstructionHook();
    bool OpenState();

    CFileSystem* m_pFileSystem = nullptr;
    lua_State* m_pState = nullptr;
    std::string m_strLastError;
    std::string m_strLastErrorMessage;
    size_t m_uiMemoryUsed = 0;
    size_t m_uiMemoryLimit = 0;
    std::uint64_t m_uiInstructionLimit = 0;
    std::uint64_t m_uiInstructionsRun = 0;
};
} // namespace Sdk
