#pragma once

#include "Sdk/GUI/GuiRenderer.h"

#include <memory>

class NiDX9Renderer;

namespace Sdk
{
class C3DRenderer;
class NiCeguiRenderer;

// The GUI renderer on the engine: owns the CEGUI renderer and brackets each
// GUI frame inside the frame the engine has open.
class CGuiRendererNiCegui : public CGuiRenderer
{
    SDK_CLASS_DESC(CGuiRendererNiCegui, CGuiRenderer)

public:
    CGuiRendererNiCegui();
    ~CGuiRendererNiCegui() override;

    void Release() override;
    bool PreRender() override;
    bool PostRender() override;
    CEGUI::Renderer* GetCeguiRenderer() override;
    // False for no engine renderer; true otherwise, with GetCeguiRenderer
    // null when the CEGUI renderer could not be made.
    bool Init(NiDX9Renderer* pEngine);
    // The same on the engine renderer of the kit's 3D renderer (none before
    // that renderer is initialised, or when it is not on the engine).
    bool Init(C3DRenderer* p3DRenderer);

    NiCeguiRenderer* GetNiCeguiRenderer() const { return m_pRenderer.get(); }

private:
    std::unique_ptr<NiCeguiRenderer> m_pRenderer;
};
} // namespace Sdk
