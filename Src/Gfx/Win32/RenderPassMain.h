#pragma once

#include "Gfx/RenderPass.h"

namespace Gfx
{
namespace Win32
{
class CRenderPassMainInit : public CRenderPassInit
{
};

// Draws the visible geometry into the back buffer, opaque first, then the
// blended geometry from back to front, and copies the image into the main
// render target.
class CRenderPassMain : public CRenderPass
{
    SDK_CLASS_DESC(CRenderPassMain, CRenderPass)

public:
    // Marks, between frames, the geometry that belongs to this pass.
    static constexpr uint16_t REGISTERED_FLAG = 0x0020;

    void Render(const CRenderPassParams& kParams) override;
    // Stores geometry that carries no "GrassHide" marker; true.
    bool AddObject(NiAVObject* pObject) override;
};
} // namespace Win32
} // namespace Gfx
