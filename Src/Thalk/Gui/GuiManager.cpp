/*
 * Owns the GUI's parts and routes the showing, hiding, fading and destroying of windows through
 * them. Init builds the resource provider, GUI system, transitions and layout post-process in that
 * order, and Release takes them down so that users go before what they use. LoadLayout finds a
 * layout by its file, or loads and localises it, then fades it in or shows it at once. The calls
 * by name look up the window's record first, and a missing one is ignored. Before Init, Update and
 * Step return false and lookups return null.
 */
#include "Thalk/Gui/GuiManager.h"

#include "Sdk/Common/Output.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/File/System.h"
#include "Sdk/GUI/GuiEventDelivery.h"
#include "Sdk/GUI/GuiGuard.h"
#include "Sdk/GUI/GuiRenderer.h"
#include "Sdk/GUI/GuiWindow.h"
#include "Sdk/GUI/GuiWindowTransition.h"
#include "Thalk/Gui/GuiLayoutPostProcess.h"
#include "Thalk/Gui/GuiResourceProvider.h"
#include "Thalk/Gui/GuiSystem.h"

#include <CEGUI/Window.h>

namespace Thalk
{
namespace
{
const char kDefaultFontFolder[] = "/usr/share/fonts/truetype/dejavu";
const char kFadeIn[] = "CrossAlphaFadeIn";
const char kFadeOut[] = "CrossAlphaFadeOut";

// Returns a reference to the one shared pointer, so Init and Release can assign through the call.
CGuiManager*& Current()
{
    static CGuiManager* s_pCurrent = nullptr;
    return s_pCurrent;
}
} // namespace

std::string CeguiLogFileName(int iInstanceIndex)
{
    // Index 1, for example, gives "CEGUI1.log".
    return "CEGUI" + std::to_string(iInstanceIndex) + ".log";
}

CGuiManager* CGuiManager::GetCurrent()
{
    return Current();
}

// Defined here because the owned types are only forward declared in the header, and unique_ptr
// needs them complete to delete them.
CGuiManager::CGuiManager() = default;

CGuiManager::~CGuiManager()
{
    Release();
}

bool CGuiManager::Init(std::unique_ptr<Sdk::CGuiRenderer> pRenderer, const Sdk::CDataTree* pSettings,
                       Sdk::CFileSystem* pFileSystem, void* pInputOwner, Sdk::CInputDevice* pPointerDevice,
                       Sdk::CLog* pLog, const Sdk::CPath& ceguiLogPath)
{
    // Taken over before any check, so the renderer belongs to the manager even when Init fails.
    m_pRenderer = std::move(pRenderer);
    const Sdk::CDataTree* pSystem = pSettings ? pSettings->GetChild("System") : nullptr;
    if (pFileSystem == nullptr)
    {
        SDK_WARNING("Cannot initialize GUI system");
        return false;
    }
    // Without a "System" section the GUI folder falls back to ".", resolved by the file system.
    const Sdk::CPath guiFolder =
        pFileSystem->GetFullPath(Sdk::CPath(pSystem ? pSystem->GetChildString("Path", ".") : std::string(".")));
    // Read from the settings themselves, not from their "System" child.
    const Sdk::CPath fontFolder(pSettings ? pSettings->GetChildString("SystemFontPath", kDefaultFontFolder)
                                          : std::string(kDefaultFontFolder));
    m_pResourceProvider = std::make_unique<CGuiResourceProvider>();
    m_pResourceProvider->Init(pFileSystem, guiFolder, fontFolder);
    m_pGuiSystem = std::make_unique<CGuiSystem>();
    if (!m_pGuiSystem->Init(m_pRenderer.get(), false, pSystem, pFileSystem, pInputOwner, pPointerDevice, pLog,
                            ceguiLogPath, Sdk::CPath(), m_pResourceProvider.get()))
    {
        SDK_WARNING("Cannot initialize GUI system");
        return false;
    }
    // Set as soon as the GUI system is up, so it stays set when a later step fails, until Release
    // clears it.
    Current() = this;
    m_pTransitions = std::make_unique<Sdk::CGuiWindowTransitionManager>();
    if (!m_pTransitions->Init())
    {
        SDK_WARNING("Cannot initialize GUI windows transitions manager");
        return false;
    }
    m_pLayoutPostProcess = std::make_unique<CGuiLayoutPostProcess>();
    if (!m_pLayoutPostProcess->Init(m_pGuiSystem.get()))
    {
        SDK_WARNING("Cannot initialize GUI layout post-loading processor");
        return false;
    }
    return true;
}

// Each part is checked and reset, so a partly finished Init can be released, and the destructor
// can call this again after an explicit Release.
void CGuiManager::Release()
{
    // Its windows go while the GUI system is still there.
    MarrakDialBoxManager::DeleteInstance();
    if (m_pTransitions)
    {
        m_pTransitions->Release();
        m_pTransitions.reset();
    }
    // The queued windows go before the system that holds them.
    if (m_pLayoutPostProcess)
    {
        m_pLayoutPostProcess->Release();
        m_pLayoutPostProcess.reset();
    }
    if (m_pGuiSystem)
    {
        m_pGuiSystem->Release();
        m_pGuiSystem.reset();
    }
    // Another manager may have become the current one since; its entry is left alone.
    if (Current() == this)
    {
        Current() = nullptr;
    }
    // The GUI system was given raw pointers to the provider and the renderer, so both must outlive
    // it.
    if (m_pResourceProvider)
    {
        m_pResourceProvider->Release();
        m_pResourceProvider.reset();
    }
    if (m_pRenderer)
    {
        m_pRenderer->Release();
        m_pRenderer.reset();
    }
}

bool CGuiManager::Update(int iElapsedMs)
{
    if (!m_pGuiSystem)
    {
        return false;
    }
    const bool bOk = m_pGuiSystem->Update(iElapsedMs);
    if (m_pTransitions)
    {
        m_pTransitions->Update(&iElapsedMs);
    }
    if (m_pLayoutPostProcess)
    {
        m_pLayoutPostProcess->Update(iElapsedMs);
    }
    return bOk;
}

bool CGuiManager::Step(int iElapsedMs)
{
    if (!m_pGuiSystem)
    {
        return false;
    }
    m_pGuiSystem->Step(iElapsedMs);
    if (m_pTransitions)
    {
        m_pTransitions->Step();
    }
    return true;
}

bool CGuiManager::Render()
{
    return m_pGuiSystem && m_pGuiSystem->Render();
}

Sdk::CGuiWindow* CGuiManager::GetLayout(const std::string& strFile) const
{
    return m_pGuiSystem ? m_pGuiSystem->FindLayoutByFile(Sdk::CPath(strFile)) : nullptr;
}

Sdk::CGuiWindow* CGuiManager::LoadLayout(const std::string& strFile, bool bFade)
{
    if (!m_pGuiSystem)
    {
        return nullptr;
    }
    Sdk::CGuiWindow* pWindow = GetLayout(strFile);
    // A handler that unloaded the layout and asks for it again keeps it.
    Sdk::CancelAfterGuiEventDelivery(pWindow);
    if (pWindow == nullptr)
    {
        pWindow = m_pGuiSystem->LoadLayout(Sdk::CPath(strFile), "");
        if (pWindow == nullptr)
        {
            return nullptr;
        }
        // No frame may show the layout's raw labels.
        if (m_pLayoutPostProcess && m_pLayoutPostProcess->ProcessLayout(pWindow))
        {
            // Empties the whole list, so windows queued earlier by others are processed here as
            // well, whatever the frame budget.
            m_pLayoutPostProcess->Drain();
        }
    }
    // A fade that cannot start leaves the layout shown at once.
    if (bFade && m_pTransitions && m_pTransitions->StartTransition(pWindow, kFadeIn))
    {
        return pWindow;
    }
    // A layout found again may still be disabled and hidden by HideWindow, or left at a lower
    // alpha by a fade, so all three are put back.
    pWindow->Enable();
    if (CEGUI::Window* pCegui = pWindow->GetCeguiWindow())
    {
        Sdk::GuiGuard("showing a layout", [&] { pCegui->setAlpha(1.0f); });
    }
    pWindow->SetVisible(true);
    return pWindow;
}

void CGuiManager::DestroyLayout(const std::string& strFile)
{
    if (Sdk::CGuiWindow* pLayout = GetLayout(strFile))
    {
        // A layout can only be found while the GUI system exists, so the pointer needs no check of
        // its own.
        m_pGuiSystem->DestroyWindow(pLayout);
    }
}

void CGuiManager::HideLayout(const std::string& strFile, bool bDestroy)
{
    if (bDestroy)
    {
        DestroyLayout(strFile);
    }
    else
    {
        HideWindow(GetLayout(strFile), false);
    }
}

void CGuiManager::LocalizeLayoutsAgain()
{
    if (m_pLayoutPostProcess)
    {
        m_pLayoutPostProcess->LocalizeProcessedWindows();
    }
}

Sdk::CGuiWindow* CGuiManager::GetWindowRecord(const std::string& strName) const
{
    return m_pGuiSystem ? m_pGuiSystem->GetWindow(Sdk::CPath(strName)) : nullptr;
}

void CGuiManager::DestroyWindow(const std::string& strName)
{
    if (Sdk::CGuiWindow* pWindow = GetWindowRecord(strName))
    {
        m_pGuiSystem->DestroyWindow(pWindow);
    }
}

void CGuiManager::FadeIn(Sdk::CGuiWindow* pWindow)
{
    if (pWindow != nullptr && m_pTransitions)
    {
        // The result is dropped: unlike LoadLayout, nothing else is done here when the fade cannot
        // start.
        m_pTransitions->StartTransition(pWindow, kFadeIn);
    }
}

void CGuiManager::FadeOut(Sdk::CGuiWindow* pWindow)
{
    if (pWindow != nullptr && m_pTransitions)
    {
        m_pTransitions->StartTransition(pWindow, kFadeOut);
    }
}

void CGuiManager::FadeInByName(const std::string& strName)
{
    FadeIn(GetWindowRecord(strName));
}

void CGuiManager::FadeOutByName(const std::string& strName)
{
    FadeOut(GetWindowRecord(strName));
}

void CGuiManager::HideWindow(Sdk::CGuiWindow* pWindow, bool bFade)
{
    if (pWindow == nullptr)
    {
        return;
    }
    // Returns before the window is disabled and hidden, which would cut the fade short.
    if (bFade)
    {
        FadeOut(pWindow);
        return;
    }
    pWindow->Disable();
    pWindow->SetVisible(false);
}

void CGuiManager::HideWindowByName(const std::string& strName, bool bFade)
{
    HideWindow(GetWindowRecord(strName), bFade);
}
} // namespace Thalk
