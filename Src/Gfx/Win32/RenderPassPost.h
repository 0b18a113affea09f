#pragma once

#include "Gfx/RenderPass.h"
#include "Gfx/Win32/DX9RenderTarget.h"
#include "Platform/Gamebryo/NiGeometry.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class NiDX9Renderer;
class NiTexture;
class NiTexturingProperty;
class NiFloatsExtraData;

namespace Gfx
{
namespace Win32
{

class CRenderPassGlowGlobalInit : public CRenderPassInit
{
public:
    CDX9RenderTarget* m_pGlowTarget = nullptr;
};

class CRenderPassPostInit : public CRenderPassInit
{
public:
    // Null when glow is off.
    CDX9RenderTarget* m_pGlowTarget = nullptr;
};

// A triangle covering the whole target, drawn with an image material: its
// base map and shader maps 0 and 1 are the images it reads, its "TexOffset"
// the half texel of the target drawn into.
class CScreenTriangle
{
public:
    CScreenTriangle();

    void SetMaterial(const char* pcMaterial) { m_spShape->SetShaderName(pcMaterial); }
    // Map -1 is the base map, 0 and up the shader maps.
    void SetMap(int iMap, NiTexture* pTexture);
    void SetTexOffset(const CDX9RenderTarget* pTarget);
    // Draws into the target (the back buffer for null) under the render
    // context; false when nothing was drawn.
    bool Draw(NiDX9Renderer* pRenderer, CDX9RenderTarget* pTarget, uint32_t uiContext);
    NiTriShape* GetShape() const { return m_spShape; }

private:
    NiTriShapePtr m_spShape;
    NiTexturingProperty* m_pTexturing = nullptr;
    NiFloatsExtraData* m_pTexOffset = nullptr;
};

struct CRenderPassQuadBlurInit
{
    std::string m_strMaterial;
    std::array<std::string, 3> m_astrTechniques;
    CDX9RenderTarget* m_pSource = nullptr;
    CRenderer* m_pRenderer = nullptr;
};

// The glow image: the bright part of the frame at a quarter, an eighth and
// a sixteenth of its size, blurred, summed and left in the source target.
class CRenderPassQuadBlur
{
    SDK_CLASS_DESC_ROOT(CRenderPassQuadBlur)

public:
    CRenderPassQuadBlur();
    virtual ~CRenderPassQuadBlur();
    CRenderPassQuadBlur(const CRenderPassQuadBlur&) = delete;
    CRenderPassQuadBlur& operator=(const CRenderPassQuadBlur&) = delete;

    virtual bool Init(const CRenderPassQuadBlurInit& kInit);
    virtual void Release();
    virtual void Render(const CRenderPassParams& kParams);

private:
    void DrawStep(NiDX9Renderer* pRenderer, CDX9RenderTarget* pDestination, CDX9RenderTarget* pSource,
                  uint32_t uiContext);

    CScreenTriangle m_kTriangle;
    std::array<uint32_t, 3> m_auiContexts{};
    // Quarter, eighth and sixteenth size.
    std::array<CDX9RenderTargetPair, 3> m_akPairs{};
    CDX9RenderTarget* m_pSource = nullptr;
    CRenderer* m_pRenderer = nullptr;
};

// Builds the glow image from the frame with the quad blur.
class CRenderPassGlowGlobal : public CRenderPass
{
    SDK_CLASS_DESC(CRenderPassGlowGlobal, CRenderPass)

public:
    ~CRenderPassGlowGlobal() override;
    // False without a glow target.
    bool Init(const CRenderPassInit& kInit) override;
    void Release() override;
    void Render(const CRenderPassParams& kParams) override;
    bool AddObject(NiAVObject*) override { return true; }

private:
    std::unique_ptr<CRenderPassQuadBlur> m_pBlur;
};

// The final image: the main target and the glow target combined with the
// glow strength and the colour space, into the back buffer or the frame's
// output target.
class CRenderPassPost : public CRenderPass
{
    SDK_CLASS_DESC(CRenderPassPost, CRenderPass)

public:
    CRenderPassPost();
    bool Init(const CRenderPassInit& kInit) override;
    void Render(const CRenderPassParams& kParams) override;
    bool AddObject(NiAVObject*) override { return false; }

private:
    CScreenTriangle m_kTriangle;
    CDX9RenderTarget* m_pGlowTarget = nullptr;
    uint32_t m_uiPostFinal = 0;
};
} // namespace Win32
} // namespace Gfx
