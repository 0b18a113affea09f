/*
 * Gives access to one registry value at a time, named by a path that is cut at its last separator
 * into a key path and a value name. GetString and QueryTyped go through Query, and Query brackets
 * its read with Open and Close. The key handle is the state they share: it is null between
 * queries, and Open refuses to run while it is set.
 */
#include "Sdk/Utility/Win32/Win32Registry.h"

#include "Platform/Win32/Registry.h"
#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Format.h"

#include <vector>

namespace Sdk
{
namespace Win32
{
// Bound to the platform's constants, so they hold before any code runs.
HKEY const& HKEY_CURRENT_USER = Platform::Win32::HKEY_CURRENT_USER;
HKEY const& HKEY_LOCAL_MACHINE = Platform::Win32::HKEY_LOCAL_MACHINE;

// The handle has to be null before SetPath runs, since SetPath closes whatever handle it finds.
CRegistryValue::CRegistryValue(const std::string& strPath, HKEY hRoot) : m_keyName(HKEY_NULL), m_hRoot(hRoot)
{
    SetPath(strPath, hRoot);
}

// A key left open by a caller is closed here rather than leaked.
CRegistryValue::~CRegistryValue()
{
    if (m_keyName != HKEY_NULL)
        Platform::Win32::RegCloseKey(m_keyName);
    m_keyName = HKEY_NULL;
    m_strKeyPath.clear();
    m_strValueName.clear();
}

bool CRegistryValue::SetPath(const std::string& strPath, HKEY hRoot)
{
    m_hRoot = hRoot;
    if (m_keyName != HKEY_NULL)
        Platform::Win32::RegCloseKey(m_keyName);
    m_keyName = HKEY_NULL;
    m_strKeyPath.clear();
    m_strValueName.clear();

    std::string strBackslashed = strPath;
    ReplaceChar(&strBackslashed, '/', '\\');
    // "Software/Game/Width" becomes key path "Software\Game" and value name "Width"; a path that
    // ends in a separator gives an empty value name.
    const std::size_t uiSplit = FindLastChar(strBackslashed, '\\');
    if (uiSplit == std::string::npos)
        return false;
    m_strKeyPath = strBackslashed.substr(0, uiSplit);
    m_strValueName = strBackslashed.substr(uiSplit + 1);
    return true;
}

bool CRegistryValue::Open(bool bForReading)
{
    // Query opens the key itself, so it also fails here while a caller holds the key open through
    // Open.
    if (m_keyName != HKEY_NULL)
    {
        SDK_ASSERT_TEXT(false, "m_keyName == HKEY_NULL", "Registry value is already openned");
        return false;
    }
    HKEY hKey = HKEY_NULL;
    const std::int32_t iResult =
        bForReading ? Platform::Win32::RegOpenKeyExA(m_hRoot, m_strKeyPath.c_str(), 0, Platform::Win32::KEY_READ, &hKey)
                    : Platform::Win32::RegCreateKeyExA(m_hRoot, m_strKeyPath.c_str(), "",
                                                       Platform::Win32::REG_OPTION_NON_VOLATILE,
                                                       Platform::Win32::KEY_WRITE, &hKey);
    if (iResult != Platform::Win32::ERROR_SUCCESS)
        return false;
    m_keyName = hKey;
    return true;
}

void CRegistryValue::Close()
{
    SDK_ASSERT_TEXT(m_keyName != HKEY_NULL, "m_keyName != HKEY_NULL", "Registry value is not opened");
    if (m_keyName != HKEY_NULL)
        Platform::Win32::RegCloseKey(m_keyName);
    m_keyName = HKEY_NULL;
}

bool CRegistryValue::Query(std::uint32_t* puiType, void* pData, std::uint32_t* puiSize)
{
    if (!Open(true))
        return false;
    const std::int32_t iResult = Platform::Win32::RegQueryValueExA(m_keyName, m_strValueName.c_str(), puiType,
                                                                   static_cast<std::uint8_t*>(pData), puiSize);
    Close();
    return iResult == Platform::Win32::ERROR_SUCCESS;
}

// The type is known only after the read, so pData may already be filled when a mismatch answers
// false.
bool CRegistryValue::QueryTyped(std::uint32_t uiExpectedType, void* pData, std::uint32_t* puiSize)
{
    std::uint32_t uiType = 0;
    if (!Query(&uiType, pData, puiSize))
        return false;
    if (uiExpectedType != uiType)
    {
        SDK_ASSERT_TEXT(false, "uiExpectedType == uiType", "Unexpected registry value type");
        return false;
    }
    return true;
}

bool CRegistryValue::GetString(std::string& strOut)
{
    strOut.clear();
    std::uint32_t uiType = 0;
    std::uint32_t uiSize = 0;
    // With no buffer given, this first pass asks only for the type and the size to allocate.
    if (!Query(&uiType, nullptr, &uiSize))
        return false;
    if (uiType != REG_SZ)
    {
        SDK_ASSERT_TEXT(false, "uiType == REG_SZ", "Unexpected registry value type");
        return false;
    }
    // The extra zero byte ends text that was stored without a terminator: 4 stored bytes get a
    // buffer of 5.
    std::vector<char> vBuffer(static_cast<std::size_t>(uiSize) + 1, '\0');
    if (!QueryTyped(REG_SZ, vBuffer.data(), &uiSize))
        return false;
    vBuffer.back() = '\0';
    // Assigning from the pointer stops at the first zero, so a stored terminator, though counted
    // in uiSize, does not end up in the string.
    strOut = vBuffer.data();
    return true;
}

bool CRegistryValue::Exists()
{
    return Query(nullptr, nullptr, nullptr);
}
} // namespace Win32
} // namespace Sdk
