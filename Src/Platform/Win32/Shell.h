#pragma once

// Known folders of the user.

#include "Platform/Win32/WinTypes.h"

namespace Platform
{
namespace Win32
{
using HRESULT = std::int32_t;
using HANDLE = void*;

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);

constexpr int MAX_PATH = 260;
constexpr int CSIDL_PERSONAL = 0x0005;
constexpr DWORD SHGFP_TYPE_CURRENT = 0;

// CSIDL_PERSONAL is the documents folder: $XDG_DOCUMENTS_DIR when it is an
// absolute path, else the Documents folder of $HOME (of the password
// database's home when HOME is empty); it need not exist yet. S_FALSE when no folder can be named,
// E_INVALIDARG for another folder id or a null buffer, E_FAIL when the path
// does not fit MAX_PATH. The buffer holds MAX_PATH bytes.
HRESULT SHGetFolderPathA(HWND window, int iFolder, HANDLE token, DWORD uiFlags, char* szPath);
} // namespace Win32
} // namespace Platform
