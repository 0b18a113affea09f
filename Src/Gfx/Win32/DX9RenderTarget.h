#pragma once

#include "Platform/Gamebryo/NiDX9Renderer.h"

#include <cstdint>
#include <vector>

namespace Gfx
{
namespace Win32
{
class CDX9RenderTargetMgr;

// An off-screen target of the manager. Its texture object is what
// materials sample; it stays the same object through device resets.
class CDX9RenderTarget
{
public:
    CDX9RenderTarget(const CDX9RenderTarget&) = delete;
    CDX9RenderTarget& operator=(const CDX9RenderTarget&) = delete;
    ~CDX9RenderTarget();

    // Drops the device and engine objects and leaves the manager's list;
    // the owner deletes the record.
    void Release();

    uint32_t GetWidth() const { return m_uiWidth; }
    uint32_t GetHeight() const { return m_uiHeight; }
    uint32_t GetColorFormat() const { return m_uiColorFormat; }
    NiDX9TextureRenderTarget* GetRenderTarget() const { return m_spRenderTarget; }
    NiDX9Direct3DTexture* GetTexture() const { return m_spTexture; }
    CDX9RenderTargetMgr* GetManager() const { return m_pManager; }

private:
    friend class CDX9RenderTargetMgr;
    CDX9RenderTarget() = default;
    // Makes the device objects and points the texture object at them.
    bool CreateObjects();
    void ReleaseObjects();

    uint32_t m_uiWidth = 0;
    uint32_t m_uiHeight = 0;
    uint32_t m_uiColorFormat = 0;
    uint32_t m_uiDepthStencilFormat = 0;
    bool m_bWithDepthStencil = false;
    bool m_bDepthStencilAsTexture = false;
    NiDX9Renderer* m_pRenderer = nullptr;
    NiDX9TextureRenderTargetPtr m_spRenderTarget;
    NiDX9Direct3DTexturePtr m_spTexture;
    CDX9RenderTargetMgr* m_pManager = nullptr;
};

// Two targets of a fraction of a source's size, for blurs.
struct CDX9RenderTargetPair
{
    CDX9RenderTarget* m_pFirst = nullptr;
    CDX9RenderTarget* m_pSecond = nullptr;
};

// Makes the game's off-screen targets and keeps them in a list, so a device
// reset can make their device objects again under the same texture objects.
class CDX9RenderTargetMgr
{
public:
    explicit CDX9RenderTargetMgr(NiDX9Renderer* pRenderer) : m_pRenderer(pRenderer) {}
    // Frees the list only: owners release their targets, or ReleaseAll.
    virtual ~CDX9RenderTargetMgr() = default;
    CDX9RenderTargetMgr(const CDX9RenderTargetMgr&) = delete;
    CDX9RenderTargetMgr& operator=(const CDX9RenderTargetMgr&) = delete;

    // Null when the colour format cannot be rendered to or the device
    // objects cannot be made.
    CDX9RenderTarget* CreateRenderTarget(uint32_t uiWidth, uint32_t uiHeight, uint32_t uiColorFormat,
                                         uint32_t uiDepthStencilFormat, bool bWithDepthStencil,
                                         bool bDepthStencilAsTexture);
    // Copies the source (null: the target drawn into now) over the whole
    // destination with a Direct3D texture filter.
    bool CopyIntoTarget(CDX9RenderTarget* pDestination, CDX9RenderTarget* pSource, uint32_t uiFilter);
    // Before a reset every target drops its device objects; after it they
    // are made again.
    void OnDeviceReset(bool bBeforeReset);
    // Releases and deletes every target and forgets the renderer.
    void ReleaseAll();

    CDX9RenderTargetPair CreatePair(uint32_t uiDivisor, const NiDX9TextureRenderTarget* pSource);
    static void ReleasePair(CDX9RenderTargetPair& kPair);
    // (0.5 / width, 0.5 / height) of the target; unchanged without one.
    static void GetHalfTexelOffset(const CDX9RenderTarget* pTarget, float& fU, float& fV);

    NiDX9Renderer* GetRenderer() const { return m_pRenderer; }
    const std::vector<CDX9RenderTarget*>& GetTargets() const { return m_vpTargets; }

private:
    friend class CDX9RenderTarget;
    void Forget(CDX9RenderTarget* pTarget);

    NiDX9Renderer* m_pRenderer;
    std::vector<CDX9RenderTarget*> m_vpTargets;
};
} // namespace Win32
} // namespace Gfx
