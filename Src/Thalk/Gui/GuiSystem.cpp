/*
 * Keeps window renderer factories alive while CEGUI's manager holds plain pointers to them, and
 * marks font loads for the resource provider. Factories queued through AddFactory reach the
 * manager only once InitSchemes runs, and Release takes them out again after the base class has
 * shut down.
 */
#include "Thalk/Gui/GuiSystem.h"

#include "Sdk/GUI/GuiEffectFont.h"
#include "Sdk/GUI/GuiGuard.h"
#include "Thalk/Gui/GuiResourceProvider.h"

#include <CEGUI/WindowRendererManager.h>

namespace Thalk
{
CGuiSystem::~CGuiSystem()
{
    CGuiSystem::Release();
}

void CGuiSystem::AddFactory(std::unique_ptr<CEGUI::WindowRendererFactory> pFactory)
{
    m_vFactories.push_back(std::move(pFactory));
}

void CGuiSystem::Release()
{
    Sdk::CGuiSystem::Release();
    RemoveFactories();
}

// Unregistering comes before the clear, which destroys the factories; the other order would leave
// the manager with dangling pointers. A repeated call finds an empty list and does nothing.
void CGuiSystem::RemoveFactories()
{
    if (CEGUI::WindowRendererManager* pManager = CEGUI::WindowRendererManager::getSingletonPtr())
    {
        for (auto& pFactory : m_vFactories)
        {
            Sdk::GuiGuard("removing a window renderer", [&] { pManager->removeFactory(pFactory->getName()); });
        }
    }
    m_vFactories.clear();
}

bool CGuiSystem::InitSchemes(const Sdk::CDataTree* pNode)
{
    if (!Sdk::CGuiSystem::InitSchemes(pNode))
    {
        return false;
    }
    RegisterGuiWindowRenderers(*this);
    if (CEGUI::WindowRendererManager* pManager = CEGUI::WindowRendererManager::getSingletonPtr())
    {
        for (auto& pFactory : m_vFactories)
        {
            Sdk::GuiGuard("adding a window renderer", [&] { pManager->addFactory(pFactory.get()); });
        }
    }
    return true;
}

namespace
{
// The provider looks for font files the way fonts load while the call runs.
template <class TCall> bool WhileLoadingFonts(Sdk::CGuiResourceProvider* pResourceProvider, TCall&& call)
{
    auto* pProvider = dynamic_cast<CGuiResourceProvider*>(pResourceProvider);
    // With another provider type the cast gives null, and the call still runs, just without the
    // flag.
    if (pProvider != nullptr)
    {
        pProvider->SetLoadingFonts(true);
    }
    const bool bResult = call();
    if (pProvider != nullptr)
    {
        pProvider->SetLoadingFonts(false);
    }
    return bResult;
}
} // namespace

bool CGuiSystem::InitFonts(const Sdk::CDataTree* pNode)
{
    return WhileLoadingFonts(GetResourceProvider(), [&] { return Sdk::CGuiSystem::InitFonts(pNode); });
}

bool CGuiSystem::LoadFont(const std::string& strFile)
{
    const std::string strPath = (GetBasePath() / Sdk::CPath(strFile)).ToString();
    // The cast picks the UTF-8 constructor; a plain char pointer would turn each byte of a
    // non-ASCII path into its own character.
    const CEGUI::String strCeguiPath(reinterpret_cast<const CEGUI::utf8*>(strPath.c_str()));
    return WhileLoadingFonts(
        GetResourceProvider(),
        [&] { return Sdk::GuiGuard("loading a font", [&] { Sdk::CreateGuiFontFromFile(strCeguiPath); }); });
}
} // namespace Thalk
