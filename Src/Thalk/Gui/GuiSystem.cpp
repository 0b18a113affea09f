#include "Thalk/Gui/GuiSystem.h"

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

bool CGuiSystem::InitFonts(const Sdk::CDataTree* pNode)
{
    auto* pProvider = dynamic_cast<CGuiResourceProvider*>(GetResourceProvider());
    if (pProvider != nullptr)
    {
        pProvider->SetLoadingFonts(true);
    }
    const bool bResult = Sdk::CGuiSystem::InitFonts(pNode);
    if (pProvider != nullptr)
    {
        pProvider->SetLoadingFonts(false);
    }
    return bResult;
}
} // namespace Thalk
