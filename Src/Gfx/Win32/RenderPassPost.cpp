/*
 * Builds a glow image from the frame in the back buffer and then composes the final picture, each
 * time by drawing one oversized triangle with an image shader. The glow pass publishes its
 * threshold and hands over to the quad blur, which works on three pairs of reduced targets and
 * leaves the sum in the glow target. The post pass combines that target with the main target and
 * writes to the output target or the back buffer. Both passes merely point to the glow target, and
 * glow has to render before post for its image to be of the current frame.
 */
#include "Gfx/Win32/RenderPassPost.h"

#include "Gfx/RenderFrame.h"
#include "Gfx/Win32/Renderer.h"
#include "Platform/Gamebryo/FXEffectFramework.h"
#include "Platform/Gamebryo/NiD3DXEffectShaderLibrary.h"
#include "Platform/Gamebryo/NiDX9Renderer.h"
#include "Platform/Gamebryo/NiDX9SHController.h"
#include "Platform/Gamebryo/NiExtraData.h"
#include "Platform/Gamebryo/NiProperty.h"

namespace Gfx
{
namespace Win32
{
namespace
{
constexpr uint32_t kLinearFilter = 2;
constexpr unsigned int kQuarter = 0;
constexpr unsigned int kEighth = 1;
constexpr unsigned int kSixteenth = 2;
// Entry i is the divisor given to CreatePair for m_akPairs[i], so the order must agree with the
// three indices above.
constexpr uint32_t kDivisors[] = {4, 8, 16};
} // namespace

// Screen coordinates 0 to 1 over the target; the corners past 1 are cut.
CScreenTriangle::CScreenTriangle()
{
    auto* pData = new NiTriShapeData;
    // The long edge runs through (1, 1), since 2 + 0 = 0 + 2 = 1 + 1, so the triangle just
    // contains the unit square. Texture coordinates equal the positions and therefore run from 0
    // to 1 over the visible part.
    pData->SetData({NiPoint3(0, 0, 0), NiPoint3(2, 0, 0), NiPoint3(0, 2, 0)}, {}, {},
                   {{NiPoint2(0, 0), NiPoint2(2, 0), NiPoint2(0, 2)}});
    pData->SetTriangles({{0, 1, 2}});
    pData->ComputeBound();
    m_spShape = new NiTriShape(pData);
    // Kept as a raw pointer for SetMap, so it is usable only while the shape holds on to the
    // property; the extra data below follows the same rule.
    m_pTexturing = new NiTexturingProperty;
    m_spShape->AttachProperty(m_pTexturing);
    m_pTexOffset = new NiFloatsExtraData({0.0f, 0.0f});
    m_spShape->AddExtraData("TexOffset", m_pTexOffset);
    m_spShape->Update(0.0f);
}

// The map is created on first use and afterwards only its texture changes, so clamping and
// bilinear filtering stay as first set. Clamping keeps samples past the border from wrapping to
// the opposite edge. A null texture empties the map but does not remove it.
void CScreenTriangle::SetMap(int iMap, NiTexture* pTexture)
{
    if (iMap < 0)
    {
        if (m_pTexturing->GetBaseMap() == nullptr)
            m_pTexturing->SetBaseMap(new NiTexturingProperty::Map(nullptr, 0, NiTexturingProperty::CLAMP_S_CLAMP_T,
                                                                  NiTexturingProperty::FILTER_BILERP));
        m_pTexturing->GetBaseMap()->SetTexture(pTexture);
        return;
    }
    const auto uiMap = static_cast<unsigned int>(iMap);
    if (m_pTexturing->GetShaderMap(uiMap) == nullptr)
        m_pTexturing->SetShaderMap(uiMap,
                                   new NiTexturingProperty::ShaderMap(nullptr, 0, NiTexturingProperty::CLAMP_S_CLAMP_T,
                                                                      NiTexturingProperty::FILTER_BILERP, 0));
    m_pTexturing->GetShaderMap(uiMap)->SetTexture(pTexture);
}

// Direct3D 9 places pixel centres at whole coordinates and texel centres at halves; without the
// shift each pixel would sample between texels and blur the image.
void CScreenTriangle::SetTexOffset(const CDX9RenderTarget* pTarget)
{
    float fU = 0.0f;
    float fV = 0.0f;
    CDX9RenderTargetMgr::GetHalfTexelOffset(pTarget, fU, fV);
    m_pTexOffset->SetArray({fU, fV});
}

bool CScreenTriangle::Draw(NiDX9Renderer* pRenderer, CDX9RenderTarget* pTarget, uint32_t uiContext)
{
    // A target whose device objects did not come back after a reset takes
    // no drawing, which would land in the frame buffer instead.
    if (pRenderer == nullptr || (pTarget != nullptr && pTarget->GetRenderTarget() == nullptr) ||
        !pRenderer->BeginFrame())
        return false;
    // Once BeginFrame has succeeded, every path has to reach EndFrame, so a refused target only
    // leaves this false.
    bool bDrawn = false;
    if (pTarget == nullptr || pRenderer->SetRenderTarget(pTarget->GetRenderTarget()))
    {
        // The id stays set after the draw; a caller that needs the earlier one must save and
        // restore it.
        pRenderer->SetRenderContextId(uiContext);
        bDrawn = pRenderer->RenderImmediate(m_spShape);
    }
    pRenderer->SetRenderTarget(nullptr);
    pRenderer->EndFrame();
    return bDrawn;
}

// Quad blur -----------------------------------------------------------------

CRenderPassQuadBlur::CRenderPassQuadBlur() = default;

CRenderPassQuadBlur::~CRenderPassQuadBlur() = default;

// The contexts and pointers are stored before the checks, so an object whose Init failed should
// still be released.
bool CRenderPassQuadBlur::Init(const CRenderPassQuadBlurInit& kInit)
{
    // Position decides the role: 0 draws from the first to the second target of a pair, 1 draws
    // back, 2 adds up the three sizes.
    for (size_t i = 0; i < m_auiContexts.size(); ++i)
        m_auiContexts[i] = GetRenderContextId(kInit.m_astrTechniques[i].c_str());
    m_pSource = kInit.m_pSource;
    m_pRenderer = kInit.m_pRenderer;
    if (m_pSource == nullptr || m_pSource->GetRenderTarget() == nullptr || m_pRenderer == nullptr ||
        m_pRenderer->GetRenderTargetMgr() == nullptr)
        return false;
    // With a source of 1280 by 720 the pairs stand for 320 by 180, 160 by 90 and 80 by 45.
    for (size_t i = 0; i < m_akPairs.size(); ++i)
        m_akPairs[i] = m_pRenderer->GetRenderTargetMgr()->CreatePair(kDivisors[i], m_pSource->GetRenderTarget());
    m_kTriangle.SetTexOffset(m_pSource);
    m_kTriangle.SetMaterial(kInit.m_strMaterial.c_str());
    return true;
}

void CRenderPassQuadBlur::Release()
{
    for (size_t i = m_akPairs.size(); i-- > 0;)
        CDX9RenderTargetMgr::ReleasePair(m_akPairs[i]);
    // With no source, a later Render returns at its first check and does not touch the released
    // pairs.
    m_pSource = nullptr;
}

void CRenderPassQuadBlur::DrawStep(NiDX9Renderer* pRenderer, CDX9RenderTarget* pDestination, CDX9RenderTarget* pSource,
                                   uint32_t uiContext)
{
    // The offset follows the target drawn into, not the one read, and so changes with each pair
    // size.
    m_kTriangle.SetTexOffset(pDestination);
    m_kTriangle.SetMap(-1, pSource ? pSource->GetTexture() : nullptr);
    // The assembly step of the previous frame left the eighth and sixteenth images in these maps.
    // They are cleared because a texture must not stay bound for reading while it is drawn into.
    m_kTriangle.SetMap(0, nullptr);
    m_kTriangle.SetMap(1, nullptr);
    m_kTriangle.Draw(pRenderer, pDestination, uiContext);
}

void CRenderPassQuadBlur::Render(const CRenderPassParams& kParams)
{
    NiDX9Renderer* pRenderer = kParams.m_pRenderer;
    CDX9RenderTargetMgr* pManager = m_pRenderer ? m_pRenderer->GetRenderTargetMgr() : nullptr;
    if (m_pSource == nullptr || pRenderer == nullptr || pManager == nullptr)
        return;
    // The back buffer holds the main pass's image.
    for (CDX9RenderTargetPair& kPair : m_akPairs)
        pManager->CopyIntoTarget(kPair.m_pFirst, nullptr, kLinearFilter);
    // Each pair goes first to second to first, so the blurred result ends in the first target and
    // the second is free again.
    for (CDX9RenderTargetPair& kPair : m_akPairs)
    {
        DrawStep(pRenderer, kPair.m_pSecond, kPair.m_pFirst, m_auiContexts[0]);
        DrawStep(pRenderer, kPair.m_pFirst, kPair.m_pSecond, m_auiContexts[1]);
    }
    // The sum reads all three first targets, so it needs another destination; the second quarter
    // target is no longer needed by now.
    CDX9RenderTarget* pAssembly = m_akPairs[kQuarter].m_pSecond;
    // Set up by hand because DrawStep would clear the two shader maps that this step reads.
    m_kTriangle.SetTexOffset(pAssembly);
    m_kTriangle.SetMap(-1, m_akPairs[kQuarter].m_pFirst ? m_akPairs[kQuarter].m_pFirst->GetTexture() : nullptr);
    m_kTriangle.SetMap(0, m_akPairs[kEighth].m_pFirst ? m_akPairs[kEighth].m_pFirst->GetTexture() : nullptr);
    m_kTriangle.SetMap(1, m_akPairs[kSixteenth].m_pFirst ? m_akPairs[kSixteenth].m_pFirst->GetTexture() : nullptr);
    m_kTriangle.Draw(pRenderer, pAssembly, m_auiContexts[2]);
    pManager->CopyIntoTarget(m_pSource, pAssembly, kLinearFilter);
    pRenderer->SetRenderTarget(nullptr);
}

// Glow pass -------------------------------------------------------------------

CRenderPassGlowGlobal::~CRenderPassGlowGlobal() = default;

// An init object of another type fails the cast and is refused in the same way as a missing glow
// target.
bool CRenderPassGlowGlobal::Init(const CRenderPassInit& kInit)
{
    m_pRenderer = kInit.m_pRenderer;
    const auto* pInit = dynamic_cast<const CRenderPassGlowGlobalInit*>(&kInit);
    if (pInit == nullptr || pInit->m_pGlowTarget == nullptr)
        return false;
    m_pBlur = std::make_unique<CRenderPassQuadBlur>();
    CRenderPassQuadBlurInit kBlur;
    kBlur.m_strMaterial = "PostProcess";
    kBlur.m_astrTechniques = {"RemoveLowLuminance", "BlurBilinear", "GlowAssembly"};
    kBlur.m_pSource = pInit->m_pGlowTarget;
    kBlur.m_pRenderer = m_pRenderer;
    return m_pBlur->Init(kBlur);
}

// The blur gives its pairs back here, so this has to run while the render target manager still
// exists.
void CRenderPassGlowGlobal::Release()
{
    if (m_pBlur)
        m_pBlur->Release();
    m_pBlur.reset();
    CRenderPass::Release();
}

void CRenderPassGlowGlobal::Render(const CRenderPassParams& kParams)
{
    if (m_pBlur == nullptr || m_pRenderer == nullptr)
        return;
    // The shaders read this as a global constant, so it must be set before the blur draws.
    const float fThreshold = ChooseOverride(kParams.m_fGlowThresholdOverride, m_pRenderer->m_fGlowThreshold);
    NiShaderConstants::UpdateGlobalShaderConstant("g_fGlowThreshold", sizeof(fThreshold), &fThreshold);
    m_pBlur->Render(kParams);
}

// Post pass -------------------------------------------------------------------

CRenderPassPost::CRenderPassPost() : m_uiPostFinal(GetRenderContextId("PostFinal"))
{
    m_kTriangle.SetMaterial("PostProcess");
}

bool CRenderPassPost::Init(const CRenderPassInit& kInit)
{
    m_pRenderer = kInit.m_pRenderer;
    const auto* pInit = dynamic_cast<const CRenderPassPostInit*>(&kInit);
    m_pGlowTarget = pInit ? pInit->m_pGlowTarget : nullptr;
    if (m_pGlowTarget != nullptr)
        m_kTriangle.SetMap(0, m_pGlowTarget->GetTexture());
    // Missing glow is no failure: shader map 0 is then left unset and the pass still runs.
    return true;
}

void CRenderPassPost::Render(const CRenderPassParams& kParams)
{
    NiDX9Renderer* pRenderer = kParams.m_pRenderer;
    // Two different renderers: the parameter is the engine's device renderer, the member holds the
    // glow and colour settings.
    if (pRenderer == nullptr || m_pRenderer == nullptr)
        return;
    if (kParams.m_pMainTarget != nullptr)
    {
        m_kTriangle.SetMap(-1, kParams.m_pMainTarget->GetTexture());
        m_kTriangle.SetTexOffset(kParams.m_pMainTarget);
    }
    const float fStrength = ChooseOverride(kParams.m_fGlowStrengthOverride, m_pRenderer->m_fGlowStrength);
    NiShaderConstants::UpdateGlobalShaderConstant("g_fGlowStrength", sizeof(fStrength), &fStrength);
    NiShaderConstants::UpdateGlobalShaderConstant("g_mPostProcessColorSpace", sizeof(m_pRenderer->m_afColorSpace),
                                                  m_pRenderer->m_afColorSpace.data());
    const float fKeepAlpha = kParams.m_pOutputTarget != nullptr ? 1.0f : 0.0f;
    NiShaderConstants::UpdateGlobalShaderConstant("g_fPostKeepAlpha", sizeof(fKeepAlpha), &fKeepAlpha);
    // Draw changes the context id, so the earlier one is put back for whatever is drawn next.
    const uint32_t uiSaved = pRenderer->GetRenderContextId();
    m_kTriangle.Draw(pRenderer, kParams.m_pOutputTarget, m_uiPostFinal);
    pRenderer->SetRenderContextId(uiSaved);
}
} // namespace Win32
} // namespace Gfx
