#pragma once

#include "Sdk/Common/ClassDesc.h"

namespace CEGUI
{
class Renderer;
} // namespace CEGUI

namespace Sdk
{
// The GUI system's drawing: the CEGUI renderer it creates CEGUI on, and the
// brackets around each drawn GUI frame.
class CGuiRenderer
{
    SDK_CLASS_DESC_ROOT(CGuiRenderer)

public:
    CGuiRenderer() = default;
    CGuiRenderer(const CGuiRenderer&) = delete;
    CGuiRenderer& operator=(const CGuiRenderer&) = delete;
    virtual ~CGuiRenderer() = default;

    virtual bool IsKitBase() const { return true; }
    virtual void Release() {}
    // False: nothing is drawn this frame.
    virtual bool PreRender() = 0;
    virtual bool PostRender() = 0;
    virtual CEGUI::Renderer* GetCeguiRenderer() = 0;
};
} // namespace Sdk
