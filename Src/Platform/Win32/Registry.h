#pragma once

#include "Platform/Win32/Error.h"

#include <cstdint>
#include <string>

// The registry. Each root is one XML file: the current user's keys live in
// "$XDG_CONFIG_HOME/Varnholt/registry.xml" (or "~/.config/Varnholt/..."), the
// machine's keys, read-only, in "<first of $XDG_CONFIG_DIRS or /etc/xdg>/Varnholt/
// registry.xml". Keys are backslash-separated paths; key paths and value names
// match without regard to letter case. A missing or malformed file holds no
// keys (a malformed one is reported once on the debugger output).
namespace Platform
{
namespace Win32
{
struct HKEY__;
using HKEY = HKEY__*;

extern HKEY const HKEY_CLASSES_ROOT;
extern HKEY const HKEY_CURRENT_USER;
extern HKEY const HKEY_LOCAL_MACHINE;
extern HKEY const HKEY_USERS;

// Value types, with the platform's numbers.
enum : std::uint32_t
{
    REG_NONE = 0,
    REG_SZ = 1,
    REG_EXPAND_SZ = 2,
    REG_BINARY = 3,
    REG_DWORD = 4,
    REG_MULTI_SZ = 7,
    REG_QWORD = 11,
};

// Results are the error codes of Platform/Win32/Error.h.

enum : std::uint32_t
{
    KEY_QUERY_VALUE = 0x0001,
    KEY_SET_VALUE = 0x0002,
    KEY_CREATE_SUB_KEY = 0x0004,
    KEY_READ = 0x20019,
    KEY_WRITE = 0x20006,
    REG_OPTION_NON_VOLATILE = 0,
};

// Opens an existing key (an empty sub-key opens the root itself).
std::int32_t RegOpenKeyExA(HKEY hRoot, const char* szSubKey, std::uint32_t uiOptions, std::uint32_t uiAccess,
                           HKEY* phResult);
// Opens a key, creating it (and its file) when it is missing. The machine's
// keys cannot be created here.
std::int32_t RegCreateKeyExA(HKEY hRoot, const char* szSubKey, const char* szClass, std::uint32_t uiOptions,
                             std::uint32_t uiAccess, HKEY* phResult);
// The value's type and size; its data too when pData is given and *puiSize is
// large enough (ERROR_MORE_DATA with the needed size otherwise). A string's
// size counts its terminating zero.
std::int32_t RegQueryValueExA(HKEY hKey, const char* szValueName, std::uint32_t* puiType, std::uint8_t* pData,
                              std::uint32_t* puiSize);
std::int32_t RegCloseKey(HKEY hKey);

// The file that holds a root's keys; empty for a root kept nowhere.
std::string GetRegistryFilePath(HKEY hRoot);
} // namespace Win32
} // namespace Platform
