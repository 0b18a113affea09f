#pragma once

#include "Sdk/GUI/GuiSystem.h"

#include <CEGUI/WindowRenderer.h>

#include <memory>
#include <string>
#include <vector>

namespace Thalk
{
// The game's GUI system: the kit's, with the game's window renderers named
// "Thalk/<widget>" registered once the scheme is loaded.
class CGuiSystem : public Sdk::CGuiSystem
{
    SDK_CLASS_DESC(CGuiSystem, Sdk::CGuiSystem)

public:
    // Makes CEGUI's standard renderer of its widget under the game's name.
    template <class TRenderer> class WindowFactory : public CEGUI::WindowRendererFactory
    {
    public:
        explicit WindowFactory(const CEGUI::String& strType) : CEGUI::WindowRendererFactory(strType) {}
        CEGUI::WindowRenderer* create() override { return new TRenderer(d_factoryName); }
        void destroy(CEGUI::WindowRenderer* pRenderer) override { delete pRenderer; }
    };

    ~CGuiSystem() override;

    void Release() override;
    bool InitSchemes(const Sdk::CDataTree* pNode) override;
    bool InitFonts(const Sdk::CDataTree* pNode) override;
    // A font the settings did not load, from its definition under the GUI
    // folder, found as the settings' fonts are (the language's sub-folder,
    // then "Eng"); false, with a warning, when it cannot be loaded.
    bool LoadFont(const std::string& strFile);

    void AddFactory(std::unique_ptr<CEGUI::WindowRendererFactory> pFactory);
    const std::vector<std::unique_ptr<CEGUI::WindowRendererFactory>>& GetFactories() const { return m_vFactories; }

private:
    void RemoveFactories();

    std::vector<std::unique_ptr<CEGUI::WindowRendererFactory>> m_vFactories;
};

// The registrations, one per widget kind, in the order the game makes them.
void RegisterGuiWindowRenderers(CGuiSystem& system);
} // namespace Thalk
