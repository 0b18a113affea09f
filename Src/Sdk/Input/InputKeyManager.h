#pragma once

#include "Sdk/Common/ClassDesc.h"
#include "Sdk/Input/InputKey.h"

#include <string>

namespace Sdk
{
class CInputCommandManager;
class CInputStateDevice;

// Makes device keys on the three device states (not owned).
class CInputKeyDeviceManager
{
    SDK_CLASS_DESC_ROOT(CInputKeyDeviceManager)

public:
    CInputKeyDeviceManager() = default;
    CInputKeyDeviceManager(const CInputKeyDeviceManager&) = delete;
    CInputKeyDeviceManager& operator=(const CInputKeyDeviceManager&) = delete;

    virtual bool Init(CInputStateDevice* pKeyboard, CInputStateDevice* pMouse, CInputStateDevice* pPad);
    virtual void Release();
    // A keyboard, mouse or pad key by the code's range; null for any other code.
    virtual CInputKey* CreateKey(const std::string& strName, bool bTriggerOnPress);
    virtual CInputKey* CreateKey(EInputKey::CType eKey, bool bTriggerOnPress);
    // Releases and deletes the key and nulls the reference.
    virtual void DestroyKey(CInputKey*& pKey);
    virtual ~CInputKeyDeviceManager();

protected:
    CInputStateDevice* m_pKeyboard = nullptr;
    CInputStateDevice* m_pMouse = nullptr;
    CInputStateDevice* m_pPad = nullptr;
};

// Turns binding texts into key trees. Syntax errors are warnings naming the
// missing item and quoting the text of the step that failed.
class CInputKeyManager : public CInputKeyDeviceManager
{
    SDK_CLASS_DESC(CInputKeyManager, CInputKeyDeviceManager)

public:
    // Texts longer than this, or nested deeper, are refused with a warning:
    // a data file cannot make the parser take unbounded time or stack.
    static constexpr std::size_t MAX_TEXT_LENGTH = 4096;
    static constexpr int MAX_NESTING = 32;
    // A sequence holds at most this many keys.
    static constexpr int MAX_COMBO_KEYS = 2048;

    // The code of a whole key name, without regard to case; NONE when unknown.
    static EInputKey::CType GetKeyCode(const std::string& strName);

    // Blanks, tabs and line ends are removed, then one expression is parsed.
    virtual CInputKey* CreateKeyFromText(const std::string& strText);
};

class CInputKeyVirtualManager : public CInputKeyManager
{
    SDK_CLASS_DESC(CInputKeyVirtualManager, CInputKeyManager)

public:
    // A whole binding: its mode, the first expression and its alternatives,
    // with the signal of the named command when a command manager is given.
    virtual CInputKeyVirtual* CreateVirtualKey(CInputCommandManager* pCommands, const std::string& strName,
                                               const std::string& strText);
};
} // namespace Sdk
