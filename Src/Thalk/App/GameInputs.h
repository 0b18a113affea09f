#pragma once

#include "Platform/Win32/WinTypes.h"
#include "Sdk/Input/InputCommand.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Sdk
{
class CDataTree;
class CFileSystem;
class CInputContext;
class CInputDeviceMouse;
class CInputDevicePad;
class CInputManager;
class CLog;
} // namespace Sdk

namespace Thalk
{
// The game's "Inputs" system: the kit input manager on the main window, the
// mouse and pad devices of the "Devices" settings, and one input context per
// child of "Contexts" in the player's "Inputs/Inputs.xml", driven every frame.
class CGameInputs
{
public:
    static constexpr const char* BINDINGS_FILE = "Inputs/Inputs.xml";
    static constexpr const char* GLOBAL_CONTEXT = "GLOBAL";
    static constexpr const char* DEBUG_CONTEXT = "DEBUG";
    // The context whose single-key bindings the match buttons show.
    static constexpr const char* SHORTCUTS_CONTEXT = "MARRAKKEY";
    static constexpr const char* QUIT_COMMAND = "ALTF4";
    static constexpr const char* QUIT_BINDING = "(MOD,(SINGLE,KEY_F4),(SINGLE,KEY_LMENU))";
    static constexpr const char* FULLSCREEN_COMMAND = "ToggleFullscreen";
    // The screen the mouse device starts with; the window's size replaces it.
    static constexpr int MOUSE_WIDTH = 800;
    static constexpr int MOUSE_HEIGHT = 600;

    struct CInit
    {
        const Sdk::CDataTree* pSettings = nullptr;
        Platform::Win32::HWND hWindow = nullptr;
        Sdk::CFileSystem* pUserFS = nullptr;
        Sdk::CLog* pLog = nullptr;
        bool bFrenchKeyboard = false;
        bool bDebug = false;
    };

    CGameInputs();
    ~CGameInputs();
    CGameInputs(const CGameInputs&) = delete;
    CGameInputs& operator=(const CGameInputs&) = delete;

    bool Init(const CInit& kInit);
    void Release();
    // The active contexts fire their commands, the devices update, then the
    // states read the devices for the next frame (dt in whole milliseconds).
    bool Update(std::uint32_t uiFrameMs);
    bool Step(std::uint32_t uiStepMs);

    // Window events.
    void OnChar(unsigned int uiCode);
    void OnKey(bool bDown, unsigned int uiScanCode);
    void OnMouseButton();
    void OnResize(int iWidth, int iHeight);

    // Contexts by name, without regard to case; null when unknown.
    Sdk::CInputContext* FindContext(const std::string& strName) const;
    bool IsActive(const std::string& strName) const;
    // Appending a context already active does nothing.
    bool Activate(const std::string& strName);
    // False for an unknown context and for one that was not active.
    bool Deactivate(const std::string& strName);
    void AddActive(Sdk::CInputContext* pContext);
    bool RemoveActive(Sdk::CInputContext* pContext);
    // The contexts that receive input, in activation order.
    const std::vector<Sdk::CInputContext*>& GetActiveContexts() const { return m_vpActive; }
    // Loads every known context's bindings again from the player's bindings
    // file; the contexts stay as they were when the file cannot be read.
    bool ReloadBindings(Sdk::CFileSystem* pUserFS, Sdk::CLog* pLog);

    Sdk::CInputManager* GetManager() const { return m_pManager.get(); }
    Sdk::CInputDeviceMouse* GetMouse() const { return m_pMouse.get(); }
    Sdk::CInputDevicePad* GetPad() const { return m_pPad.get(); }
    // The game object's own commands ("ALTF4", "ToggleFullscreen").
    Sdk::CInputCommandContext& GetCommands() { return m_kCommands; }

private:
    bool CreateDevices(const Sdk::CDataTree* pSettings);
    bool LoadContexts(const CInit& kInit);
    bool LoadContext(const std::string& strKey, Sdk::CDataTree* pNode, const CInit& kInit);
    bool LoadBindings(const std::string& strKey, Sdk::CInputContext& kContext, Sdk::CDataTree* pNode);

    std::unique_ptr<Sdk::CInputManager> m_pManager;
    std::unique_ptr<Sdk::CInputDeviceMouse> m_pMouse;
    std::unique_ptr<Sdk::CInputDevicePad> m_pPad;
    std::map<std::string, std::unique_ptr<Sdk::CInputContext>> m_mContexts;
    std::vector<Sdk::CInputContext*> m_vpActive;
    std::unique_ptr<Sdk::CDataTree> m_pBindings;
    Sdk::CInputCommandContext m_kCommands;
};
} // namespace Thalk
