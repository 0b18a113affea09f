#pragma once

#include <cstdint>
#include <string>

namespace Platform
{
namespace Win32
{
struct HKEY__;
} // namespace Win32
} // namespace Platform

namespace Sdk
{
namespace Win32
{
// A registry key or root handle, as the platform hands them out.
using HKEY = Platform::Win32::HKEY__*;

constexpr HKEY HKEY_NULL = nullptr;
extern HKEY const& HKEY_CURRENT_USER;
extern HKEY const& HKEY_LOCAL_MACHINE;

// Value types, with the platform's numbers.
enum : std::uint32_t
{
    REG_SZ = 1,
    REG_BINARY = 3,
    REG_DWORD = 4,
    REG_QWORD = 11,
};

// One registry value named by a path: "Key\\Path\\ValueName" ("/" is taken as
// "\\"). Every query opens the key and closes it again.
class CRegistryValue
{
public:
    CRegistryValue(const std::string& strPath, HKEY hRoot);
    CRegistryValue(const CRegistryValue&) = delete;
    CRegistryValue& operator=(const CRegistryValue&) = delete;
    ~CRegistryValue();

    // False for a path without separator (both texts are then empty).
    bool SetPath(const std::string& strPath, HKEY hRoot);
    // Opens the key for reading, or creates / opens it for writing. A key
    // already open is reported and answers false.
    bool Open(bool bForReading);
    void Close();
    // The value's type and size, and its data when pData is given.
    bool Query(std::uint32_t* puiType, void* pData, std::uint32_t* puiSize);
    // Query, with a report and false when the type is not the expected one.
    bool QueryTyped(std::uint32_t uiExpectedType, void* pData, std::uint32_t* puiSize);
    // False (and empty text) unless the value exists and is a string.
    bool GetString(std::string& strOut);
    bool Exists();

    const std::string& GetKeyPath() const { return m_strKeyPath; }
    const std::string& GetValueName() const { return m_strValueName; }
    bool IsOpen() const { return m_keyName != HKEY_NULL; }

private:
    HKEY m_keyName;
    HKEY m_hRoot;
    std::string m_strKeyPath;
    std::string m_strValueName;
};
} // namespace Win32
} // namespace Sdk
