#include "Thalk/Gui/GuiManager.h"

#include "Sdk/Common/Output.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/File/System.h"
#include "Sdk/GUI/GuiGuard.h"
#include "Sdk/GUI/GuiRenderer.h"
#include "Sdk/GUI/GuiWindow.h"
#include "Sdk/GUI/GuiWindowTransition.h"
#include "Thalk/Gui/GuiResourceProvider.h"
#include "Thalk/Gui/GuiSystem.h"

#include <CEGUI/Window.h>

namespace Thalk
{
namespace
{
const char kDefaultFontFolder[] = "/usr/share/fonts/truetype/dejavu";
}

CGuiManager::CGuiManager() = default;

CGuiManager::~CGuiManager()
{
    Release();
}

bool CGuiManager::Init(std::unique_ptr<Sdk::CGuiRenderer> pRenderer, const Sdk::CDataTree* pSettings,
                       Sdk::CFileSystem* pFileSystem, void* pInputOwner, Sdk::CInputDevice* pPointerDevice,
                       Sdk::CLog* pLog, const Sdk::CPath& ceguiLogPath)
{
    m_pRenderer = std::move(pRenderer);
    const Sdk::CDataTree* pSystem = pSettings ? pSettings->GetChild("System") : nullptr;
    if (pFileSystem == nullptr)
    {
        SDK_WARNING("Cannot initialize GUI system");
        return false;
    }
    const Sdk::CPath guiFolder =
        pFileSystem->GetFullPath(Sdk::CPath(pSystem ? pSystem->GetChildString("Path", ".") : std::string(".")));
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
    m_pTransitions = std::make_unique<Sdk::CGuiWindowTransitionManager>();
    if (!m_pTransitions->Init())
    {
        SDK_WARNING("Cannot initialize GUI windows transitions manager");
        return false;
    }
    return true;
}

void CGuiManager::Release()
{
    // Its windows go while the GUI system is still there.
    MarrakDialBoxManager::DeleteInstance();
    if (m_pTransitions)
    {
        m_pTransitions->Release();
        m_pTransitions.reset();
    }
    if (m_pGuiSystem)
    {
        m_pGuiSystem->Release();
        m_pGuiSystem.reset();
    }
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

Sdk::CGuiWindow* CGuiManager::OpenLayout(const std::string& strName, const Sdk::CPath& file, bool bFade)
{
    if (!m_pGuiSystem)
    {
        return nullptr;
    }
    Sdk::CGuiWindow* pWindow = m_pGuiSystem->GetWindow(Sdk::CPath(strName));
    if (pWindow == nullptr)
    {
        pWindow = m_pGuiSystem->LoadLayout(file, "");
    }
    if (pWindow == nullptr)
    {
        return nullptr;
    }
    if (bFade && m_pTransitions && m_pTransitions->StartTransition(pWindow, "CrossAlphaFadeIn"))
    {
        return pWindow;
    }
    pWindow->Enable();
    if (CEGUI::Window* pCegui = pWindow->GetCeguiWindow())
    {
        Sdk::GuiGuard("showing a layout", [&] { pCegui->setAlpha(1.0f); });
    }
    pWindow->SetVisible(true);
    return pWindow;
}

void CGuiManager::CloseLayout(const std::string& strName)
{
    if (m_pGuiSystem)
    {
        m_pGuiSystem->DestroyWindow(m_pGuiSystem->GetWindow(Sdk::CPath(strName)));
    }
}
} // namespace Thalk
