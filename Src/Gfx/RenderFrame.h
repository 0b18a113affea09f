#pragma once

class NiCamera;
class NiDX9Renderer;
class NiNode;

namespace Gfx
{
namespace Win32
{
class CDX9RenderTarget;
}
namespace Private
{
class CRendererCuller;
}

// What one frame draws. Overrides below 0 select the renderer's own values;
// with an output target the frame is drawn into it and not presented.
struct CRenderContext
{
    NiNode* m_pScene = nullptr;
    NiCamera* m_pCamera = nullptr;
    NiDX9Renderer* m_pRenderer = nullptr;
    float m_fGlowThresholdOverride = -1.0f;
    float m_fGlowStrengthOverride = -1.0f;
    Win32::CDX9RenderTarget* m_pOutputTarget = nullptr;
};

// What each render pass of a frame is handed.
struct CRenderPassParams
{
    NiDX9Renderer* m_pRenderer = nullptr;
    NiCamera* m_pCamera = nullptr;
    float m_fGlowThresholdOverride = -1.0f;
    float m_fGlowStrengthOverride = -1.0f;
    Private::CRendererCuller* m_pCuller = nullptr;
    Win32::CDX9RenderTarget* m_pMainTarget = nullptr;
    Win32::CDX9RenderTarget* m_pOutputTarget = nullptr;
};

// An override of exactly 0 is used; any negative one gives the own value.
inline float ChooseOverride(float fOverride, float fOwn)
{
    return fOverride >= 0.0f ? fOverride : fOwn;
}
} // namespace Gfx
