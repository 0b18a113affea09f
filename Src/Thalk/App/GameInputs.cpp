/*
 * Builds the game's input from settings and the player's bindings, then drives it frame by frame.
 * CGameInputs owns the manager, the devices and the contexts, while a separate list of borrowed
 * pointers says which contexts are active. Window events go to the manager's keyboard state, and
 * Update and Step carry time to the active contexts, the devices and the manager. The CGame
 * methods at the end create and release that object, forward to it when it exists, and hold back a
 * reload of the bindings until the next input update.
 */
#include "Thalk/App/GameInputs.h"

#include "Platform/DirectInput/InputScript.h"
#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Sdk/File/Path.h"
#include "Sdk/File/System.h"
#include "Sdk/Input/InputContext.h"
#include "Sdk/Input/InputDevice.h"
#include "Sdk/Input/InputManager.h"
#include "Sdk/Input/Win32/InputStateKeyboard.h"
#include "Sdk/Input/Win32/InputStates.h"
#include "Thalk/App/ActionKeys.h"
#include "Thalk/App/Game.h"
#include "Thalk/App/GameRenderer.h"
#include "Thalk/App/Log.h"
#include "Thalk/UserData/UserData.h"

#include <algorithm>
#include <climits>

#include <optional>

namespace Thalk
{
CGameInputs::CGameInputs() = default;

CGameInputs::~CGameInputs()
{
    Release();
}

bool CGameInputs::Init(const CInit& kInit)
{
    // Init may be called again: what an earlier call built is dropped first. When Init fails, the
    // parts already made stay until the next Init, Release or the destructor.
    Release();
    if (kInit.pSettings == nullptr)
    {
        SDK_WARNING("No inputs configuration found !");
        return false;
    }
    m_pManager = std::make_unique<Sdk::CInputManager>();
    if (!m_pManager->Init(kInit.hWindow))
    {
        return false;
    }
    if (Sdk::CInputStateKeyboard* pKeyboard = m_pManager->GetKeyboardState())
    {
        pKeyboard->SetLayout(kInit.bFrenchKeyboard ? Sdk::EInputKey::LAYOUT_FRENCH : Sdk::EInputKey::LAYOUT_IDENTITY);
    }
    if (!CreateDevices(kInit.pSettings))
    {
        SDK_WARNING("Could not create mouse nor pad device !");
        return false;
    }
    // The commands need the manager's command manager, so this follows its Init. The game adds its
    // own commands once this Init has succeeded.
    m_kCommands.Init(m_pManager->GetCommandManager());
    return LoadContexts(kInit);
}

bool CGameInputs::CreateDevices(const Sdk::CDataTree* pSettings)
{
    Sdk::CInputDeviceManager& kDevices = *m_pManager->GetDeviceManager();
    const Sdk::CInputDeviceInitMouse kMouse(pSettings->GetChild("Devices", "Mouse"), MOUSE_WIDTH, MOUSE_HEIGHT);
    const Sdk::CInputDeviceInitPad kPad(pSettings->GetChild("Devices", "Pad"));
    // The device manager returns plain pointers, and this object takes ownership of them.
    m_pMouse.reset(kDevices.CreateMouse(&kMouse));
    m_pPad.reset(kDevices.CreatePad(&kPad));
    // One device is enough: a machine with a mouse and no pad passes, and only the lack of both
    // fails.
    return m_pMouse != nullptr || m_pPad != nullptr;
}

bool CGameInputs::LoadContexts(const CInit& kInit)
{
    Sdk::CLog::SetCurrent(kInit.pLog);
    // Declared here so that a block opened in it lasts until the function returns, and the context
    // names logged below fall inside it.
    std::optional<Sdk::CLogBlock> block;
    Sdk::LogBlockF(kInit.pLog, block, "Input contexts");
    const Sdk::CPath kPath(BINDINGS_FILE);
    // Only a missing file or folder leads to the built-in bindings. A file that exists but cannot
    // be loaded makes Init fail instead.
    if (kInit.pUserFS != nullptr && kInit.pUserFS->Exists(kPath))
    {
        m_pBindings.reset(Sdk::CDataTreeFile::GetInstance().LoadByExtension(kInit.pUserFS, kPath, false, false));
        if (!m_pBindings)
        {
            return false;
        }
    }
    else
    {
        // No player bindings yet: the game still answers Alt+F4.
        Sdk::CLog::Printf(kInit.pLog, "No %s, only the built-in bindings", BINDINGS_FILE);
        m_pBindings = std::make_unique<Sdk::CDataTree>("Inputs");
        // An empty node is enough, because LoadBindings adds the quit binding to the global
        // context.
        m_pBindings->GetOrCreateChild("Contexts/Global");
    }
    Sdk::CDataTree* pContexts = m_pBindings->GetChild("Contexts");
    if (pContexts == nullptr || pContexts->GetNbChildren() == 0)
    {
        return false;
    }
    for (int i = 0; i < pContexts->GetNbChildren(); ++i)
    {
        Sdk::CDataTree* pNode = pContexts->GetChildAt(i);
        if (pNode == nullptr)
        {
            continue;
        }
        // At start-up one context that fails to load ends the whole initialisation.
        if (!LoadContext(Sdk::CInputCommandManager::GetCommandKey(pNode->m_strName), pNode, kInit))
        {
            return false;
        }
    }
    if (m_mContexts.empty())
    {
        return false;
    }
    // Reached when the file has no global context and no debug context was switched on. The map is
    // sorted by key, so with CAMERA and MENU the active one is CAMERA, whatever their order in the
    // file.
    if (m_vpActive.empty())
    {
        m_vpActive.push_back(m_mContexts.begin()->second.get());
    }
    return true;
}

bool CGameInputs::LoadContext(const std::string& strKey, Sdk::CDataTree* pNode, const CInit& kInit)
{
    auto pContext = std::make_unique<Sdk::CInputContext>();
    if (!LoadBindings(strKey, *pContext, pNode))
    {
        return false;
    }
    // Stored before the activation below, since Activate looks the context up in this map.
    m_mContexts[strKey] = std::move(pContext);
    // These contexts start active; the others wait for a call to Activate. The debug context also
    // needs a debug run.
    if (strKey == GLOBAL_CONTEXT || (kInit.bDebug && strKey == DEBUG_CONTEXT))
    {
        Activate(strKey);
    }
    Sdk::CLog::Printf(kInit.pLog, "%s", strKey.c_str());
    return true;
}

// The global context always answers Alt+F4, whatever the player's file says.
bool CGameInputs::LoadBindings(const std::string& strKey, Sdk::CInputContext& kContext, Sdk::CDataTree* pNode)
{
    if (strKey == GLOBAL_CONTEXT)
    {
        // Set in the loaded tree before the context reads it, replacing any value from the file.
        // Nothing here writes the file itself.
        pNode->GetOrCreateChild(QUIT_COMMAND)->m_Value.SetFromString(QUIT_BINDING);
    }
    if (!kContext.Load(m_pManager.get(), pNode))
    {
        // A context that fails half way must not keep part of its bindings.
        kContext.Clear();
        return false;
    }
    if (strKey == SHORTCUTS_CONTEXT)
    {
        ActionKeyShortcuts::ReadBindings(*pNode);
    }
    return true;
}

// A context of the file that the game does not know is skipped: only the
// contexts made at start-up receive input.
bool CGameInputs::ReloadBindings(Sdk::CFileSystem* pUserFS, Sdk::CLog* pLog)
{
    const Sdk::CPath kPath(BINDINGS_FILE);
    // Loaded into a local tree, so that a file that is missing, unreadable or without contexts
    // leaves the present bindings in use.
    std::unique_ptr<Sdk::CDataTree> pBindings;
    if (m_pManager && pUserFS != nullptr && pUserFS->Exists(kPath))
    {
        pBindings.reset(Sdk::CDataTreeFile::GetInstance().LoadByExtension(pUserFS, kPath, false, false));
    }
    if (!pBindings)
    {
        SDK_WARNING("No inputs configuration found !");
        return false;
    }
    Sdk::CDataTree* pContexts = pBindings->GetChild("Contexts");
    Sdk::CLog::SetCurrent(pLog);
    std::optional<Sdk::CLogBlock> block;
    Sdk::LogBlockF(pLog, block, "Input contexts");
    if (pContexts == nullptr || pContexts->GetNbChildren() == 0)
    {
        return false;
    }
    for (int i = 0; i < pContexts->GetNbChildren(); ++i)
    {
        Sdk::CDataTree* pNode = pContexts->GetChildAt(i);
        if (pNode == nullptr)
        {
            SDK_ASSERT_TEXT(false, "pDataContext", "Internal error");
            continue;
        }
        const std::string strKey = Sdk::CInputCommandManager::GetCommandKey(pNode->m_strName);
        Sdk::CInputContext* pContext = FindContext(strKey);
        if (pContext == nullptr)
        {
            Sdk::CLog::Printf(pLog, "Unknown input context %s skipped", strKey.c_str());
            continue;
        }
        // The same context object is emptied and filled again rather than replaced. Pointers to
        // it, those in the active list included, stay valid, and an active context stays active. A
        // known context with no node in the new file is not touched.
        pContext->Clear();
        // The result is not tested: a context that fails here is left empty and the loop goes on,
        // unlike at start-up.
        LoadBindings(strKey, *pContext, pNode);
        Sdk::CLog::Printf(pLog, "%s", strKey.c_str());
    }
    m_pBindings = std::move(pBindings);
    return true;
}

void CGameInputs::Release()
{
    // The teardown runs from users to what they use: commands, devices, contexts, then the manager
    // they were made with. Changing the order would leave some of them pointing at a destroyed
    // manager.
    m_kCommands.RemoveAll();
    m_kCommands.Release();
    m_pMouse.reset();
    if (m_pPad)
    {
        m_pPad->Release();
        m_pPad.reset();
    }
    // The list only borrows its pointers, so it is emptied before the contexts are destroyed.
    m_vpActive.clear();
    for (auto& kEntry : m_mContexts)
    {
        kEntry.second->Clear();
    }
    m_mContexts.clear();
    if (m_pManager)
    {
        m_pManager->Release();
        m_pManager.reset();
    }
    m_pBindings.reset();
}

bool CGameInputs::Update(std::uint32_t uiFrameMs)
{
    // Having no inputs is not an error, and the caller's frame goes on.
    if (!m_pManager)
    {
        return true;
    }
    // The contexts and devices take a signed time. A frame of 3000000000 ms is capped at
    // 2147483647 instead of turning negative; the manager gets the full value.
    const int iFrameMs = static_cast<int>(std::min<std::uint32_t>(uiFrameMs, INT32_MAX));
    // A command may switch contexts on or off: walk a copy.
    const std::vector<Sdk::CInputContext*> vpActive = m_vpActive;
    // A context switched off during the walk still gets this update, and one switched on waits for
    // the next. The copy protects the list only, so no command may destroy a context here.
    for (Sdk::CInputContext* pContext : vpActive)
    {
        pContext->Update(iFrameMs);
    }
    if (m_pMouse)
    {
        m_pMouse->Update(iFrameMs);
    }
    if (m_pPad)
    {
        m_pPad->Update(iFrameMs);
    }
    return m_pManager->Update(uiFrameMs);
}

bool CGameInputs::Step(std::uint32_t uiStepMs)
{
    if (!m_pManager)
    {
        return true;
    }
    // The manager steps first here, whereas in Update it comes last.
    m_pManager->Step(uiStepMs);
    const int iStepMs = static_cast<int>(std::min<std::uint32_t>(uiStepMs, INT32_MAX));
    const std::vector<Sdk::CInputContext*> vpActive = m_vpActive;
    for (Sdk::CInputContext* pContext : vpActive)
    {
        pContext->Step(iStepMs);
    }
    if (m_pMouse)
    {
        m_pMouse->Step(iStepMs);
    }
    if (m_pPad)
    {
        m_pPad->Step(iStepMs);
    }
    return true;
}

void CGameInputs::OnChar(unsigned int uiCode)
{
    // Characters that arrive before Init or after Release are dropped.
    if (m_pManager && m_pManager->GetKeyboardState() != nullptr)
    {
        m_pManager->GetKeyboardState()->OnChar(uiCode);
    }
}

void CGameInputs::OnKey(bool bDown, unsigned int uiScanCode)
{
    if (m_pManager && m_pManager->GetKeyboardState() != nullptr)
    {
        m_pManager->GetKeyboardState()->OnKey(bDown, uiScanCode);
    }
}

void CGameInputs::OnMouseButton()
{
    if (m_pManager && m_pManager->GetKeyboardState() != nullptr)
    {
        m_pManager->GetKeyboardState()->OnClick();
    }
}

void CGameInputs::OnResize(int iWidth, int iHeight)
{
    if (m_pMouse)
    {
        m_pMouse->SetScreenSize(iWidth, iHeight);
    }
}

Sdk::CInputContext* CGameInputs::FindContext(const std::string& strName) const
{
    // The name goes through the same conversion as the keys did on loading; a raw name could miss
    // its entry.
    const auto it = m_mContexts.find(Sdk::CInputCommandManager::GetCommandKey(strName));
    return it != m_mContexts.end() ? it->second.get() : nullptr;
}

bool CGameInputs::IsActive(const std::string& strName) const
{
    Sdk::CInputContext* pContext = FindContext(strName);
    return pContext != nullptr && std::find(m_vpActive.begin(), m_vpActive.end(), pContext) != m_vpActive.end();
}

bool CGameInputs::Activate(const std::string& strName)
{
    Sdk::CInputContext* pContext = FindContext(strName);
    if (pContext == nullptr)
    {
        return false;
    }
    // Success means the context is known, so activating it twice returns true both times.
    AddActive(pContext);
    return true;
}

bool CGameInputs::Deactivate(const std::string& strName)
{
    Sdk::CInputContext* pContext = FindContext(strName);
    return pContext != nullptr && RemoveActive(pContext);
}

void CGameInputs::AddActive(Sdk::CInputContext* pContext)
{
    // A context listed twice would be updated twice a frame, and a single RemoveActive would leave
    // it active.
    if (pContext != nullptr && std::find(m_vpActive.begin(), m_vpActive.end(), pContext) == m_vpActive.end())
    {
        m_vpActive.push_back(pContext);
    }
}

// Compares pointers only, so it also serves contexts that are not in the map. Whoever adds such a
// context must remove it before destroying it. The remaining ones keep their order.
bool CGameInputs::RemoveActive(Sdk::CInputContext* pContext)
{
    const auto it = std::find(m_vpActive.begin(), m_vpActive.end(), pContext);
    if (it == m_vpActive.end())
    {
        return false;
    }
    m_vpActive.erase(it);
    return true;
}

// ---- The game object's "Inputs" system ----

namespace
{
bool IsFrench(const std::string& strLanguage)
{
    // Takes the short code or the full name in any case: "fra" and "FRENCH" both match.
    return Sdk::StrEqualNoCase(strLanguage, "Fra") || Sdk::StrEqualNoCase(strLanguage, "French");
}
} // namespace

bool CGame::InitInputs(const Sdk::CDataTree* pSettings)
{
    // Made before the inputs and released after them, so it exists for as long as they do.
    if (Platform::DirectInput::CInputScript::IsSelected() && m_pLog)
        m_pInputScriptLog = std::make_unique<Sdk::Win32::CInputScriptLogOutput>(m_pLog->GetAppOutput());
    m_pInputs = std::make_unique<CGameInputs>();
    CGameInputs::CInit kInit;
    kInit.pSettings = pSettings;
    kInit.hWindow = GetWindowHandle();
    kInit.pUserFS = GetUserFS();
    kInit.pLog = GetLog();
    kInit.bFrenchKeyboard = IsFrench(GetLanguage());
    kInit.bDebug = IsDebug();
    if (!m_pInputs->Init(kInit))
    {
        return false;
    }
    // Registration stops at the first failure: if the quit command is refused, the full-screen
    // command is not added.
    return m_pInputs->GetCommands().AddCommand<&CGame::OnQuitCommand>(CGameInputs::QUIT_COMMAND, this) &&
           m_pInputs->GetCommands().AddCommand<&CGame::OnToggleFullscreenCommand>(CGameInputs::FULLSCREEN_COMMAND,
                                                                                  this);
}

// Once the language is settled the keyboard follows it: French keys for the
// code "Fra" exactly, the identity layout for any other.
void CGame::ApplyKeyboardLayout()
{
    const COptions* pOptions = m_pUserData ? m_pUserData->GetOptions() : nullptr;
    Sdk::CInputManager* pManager = m_pInputs ? m_pInputs->GetManager() : nullptr;
    Sdk::CInputStateKeyboard* pKeyboard = pManager ? pManager->GetKeyboardState() : nullptr;
    // If any link of the chain is missing, the layout chosen at start-up stays.
    if (pOptions == nullptr || pKeyboard == nullptr)
    {
        return;
    }
    pKeyboard->SetLayout(pOptions->GetLanguage() == "Fra" ? Sdk::EInputKey::LAYOUT_FRENCH
                                                          : Sdk::EInputKey::LAYOUT_IDENTITY);
}

// No state of the menus watches the exit-requested flag yet: the command
// asks for the exit as the window's close does.
void CGame::OnQuitCommand(Sdk::CInputKey*)
{
    Sdk::CLog::Printf(GetLog(), "Input command %s : exit requested", CGameInputs::QUIT_COMMAND);
    OnAltF4();
    RequestExit();
}

void CGame::OnToggleFullscreenCommand(Sdk::CInputKey*)
{
    CGameRenderer kRenderer(*this);
    kRenderer.SetFullscreen(!kRenderer.IsFullscreen());
}

bool CGame::ActivateInputContext(const std::string& strName)
{
    return m_pInputs != nullptr && m_pInputs->Activate(strName);
}

bool CGame::DeactivateInputContext(const std::string& strName)
{
    return m_pInputs != nullptr && m_pInputs->Deactivate(strName);
}

void CGame::AddActiveInputContext(Sdk::CInputContext* pContext)
{
    if (m_pInputs)
    {
        m_pInputs->AddActive(pContext);
    }
}

bool CGame::RemoveActiveInputContext(Sdk::CInputContext* pContext)
{
    return m_pInputs != nullptr && m_pInputs->RemoveActive(pContext);
}

// Asked once, the reload waits for the next input update, which asks again.
bool CGame::LoadInputContexts()
{
    if (!m_bReloadInputContexts)
    {
        // This first call returns false because the work is put off, not because it failed.
        // UpdateInputs then calls again with the flag up, and that call passes this test and
        // reloads.
        m_bReloadInputContexts = true;
        return false;
    }
    // The configuration comes first; if it fails, the bindings are left alone.
    if (!ReloadGameConfig())
    {
        return false;
    }
    return m_pInputs != nullptr && m_pInputs->ReloadBindings(GetUserFS(), GetLog());
}

void CGame::ReleaseInputs()
{
    m_pInputs.reset();
    m_pInputScriptLog.reset();
}

bool CGame::UpdateInputs(std::uint32_t uiFrameMs)
{
    if (m_bReloadInputContexts)
    {
        LoadInputContexts();
        // Lowered after the call, not before: with the flag already down, LoadInputContexts would
        // only raise it again and never load. It is lowered on failure too, so a failed reload is
        // not repeated.
        m_bReloadInputContexts = false;
    }
    // An inactive game skips its inputs and reports success. A pending reload has already run by
    // then.
    return m_pInputs == nullptr || m_bInactive || m_pInputs->Update(uiFrameMs);
}

bool CGame::StepInputs(std::uint32_t uiStepMs)
{
    return m_pInputs == nullptr || m_bInactive || m_pInputs->Step(uiStepMs);
}

bool CGame::Resize(int iWidth, int iHeight)
{
    if (m_pInputs)
    {
        // The mouse learns the new size before the base class resizes, whether or not that
        // succeeds.
        m_pInputs->OnResize(iWidth, iHeight);
    }
    return Sdk::CGame::Resize(iWidth, iHeight);
}

void CGame::OnChar(unsigned uiCode)
{
    if (m_pInputs)
    {
        m_pInputs->OnChar(uiCode);
    }
}

void CGame::OnKey(bool bDown, unsigned uiScanCode)
{
    if (m_pInputs)
    {
        m_pInputs->OnKey(bDown, uiScanCode);
    }
}

// The argument is ignored, so true and false both count as a click.
void CGame::OnMouseButton(bool)
{
    if (m_pInputs)
    {
        m_pInputs->OnMouseButton();
    }
}
} // namespace Thalk
