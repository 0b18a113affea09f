#pragma once

#include "Sdk/GUI/GuiRenderer.h"

namespace CEGUI
{
class NullRenderer;
} // namespace CEGUI

namespace Sdk
{
// The GUI renderer that draws nothing: CEGUI's own null renderer, for a
// program or test that runs the GUI without a device to draw it on.
class CGuiRendererNull : public CGuiRenderer
{
    SDK_CLASS_DESC(CGuiRendererNull, CGuiRenderer)

public:
    // The size of the screen CEGUI lays its windows out on, in pixels.
    CGuiRendererNull(float fWidth = 1024.0f, float fHeight = 768.0f);
    ~CGuiRendererNull() override;

    void Release() override;
    bool PreRender() override { return m_pRenderer != nullptr; }
    bool PostRender() override { return m_pRenderer != nullptr; }
    CEGUI::Renderer* GetCeguiRenderer() override;

private:
    CEGUI::NullRenderer* m_pRenderer = nullptr;
};
} // namespace Sdk
