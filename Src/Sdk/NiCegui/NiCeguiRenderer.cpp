/*
 * Lets CEGUI draw its windows through the engine's device. Create builds the renderer, and Init
 * sets up the frame buffer target, the shader program and a white texture, then registers OnReset.
 * In a frame, beginRendering saves device state, a target's activate records its area through
 * SetActiveTarget, PrepareDraw hands that area to the shader for the next draw, and endRendering
 * puts the state back. The renderer owns the buffers, texture targets and textures it hands out,
 * and they reach the device through it, so they must go before it does. OnReset drops vertex
 * buffers before a reset and remakes lost objects after one.
 */
#include "Sdk/NiCegui/NiCeguiRenderer.h"

#include "Platform/Gamebryo/NiDX9Device.h"
#include "Platform/Gamebryo/NiDX9Renderer.h"
#include "Sdk/Common/Assert.h"

#include <CEGUI/Exceptions.h>
#include <CEGUI/RenderQueue.h>
#include <CEGUI/System.h>

#include <algorithm>

namespace Sdk
{
namespace
{
// Maps target pixels to clip space, with uArea as left, top, width and height, and flips y because
// pixels count down from the top. In an area of 0, 0, 800, 600 the point (400, 150) gives n =
// (0.5, 0.25) and lands at (0.0, 0.5). Depth is fixed at 0, so draw order decides what lies on
// top.
const char kVertexShader[] = R"(#version 330 core
in vec3 inPosition;
in vec4 inColour;
in vec2 inTexCoord;
uniform mat4 uModel;
uniform vec4 uArea;
out vec4 vColour;
out vec2 vTexCoord;
void main()
{
    vec4 p = uModel * vec4(inPosition, 1.0);
    vec2 n = (p.xy - uArea.xy) / uArea.zw;
    gl_Position = vec4(n.x * 2.0 - 1.0, 1.0 - n.y * 2.0, 0.0, 1.0);
    vColour = inColour;
    vTexCoord = inTexCoord;
}
)";

// The product lets a white texture leave the vertex colour as it is, which is what untextured
// geometry relies on.
const char kPixelShader[] = R"(#version 330 core
in vec4 vColour;
in vec2 vTexCoord;
uniform sampler2D uTexture;
out vec4 outColour;
void main()
{
    outColour = texture(uTexture, vTexCoord) * vColour;
}
)";
} // namespace

NiCeguiRenderer::NiCeguiRenderer(NiDX9Renderer& kEngine) : m_kEngine(kEngine) {}

// The constructor just stores the engine; what can fail is in Init. When Init fails, the
// unique_ptr runs the destructor on a half-built renderer, so handles that are still 0 must be
// skipped there.
std::unique_ptr<NiCeguiRenderer> NiCeguiRenderer::Create(NiDX9Renderer& kEngine)
{
    if (kEngine.GetDevice() == nullptr)
    {
        return nullptr;
    }
    std::unique_ptr<NiCeguiRenderer> pRenderer(new NiCeguiRenderer(kEngine));
    if (!pRenderer->Init())
    {
        return nullptr;
    }
    return pRenderer;
}

bool NiCeguiRenderer::Init()
{
    const NiDX9Renderer::CCreationParameters& kParams = m_kEngine.GetCreationParameters();
    // Set directly, because setDisplaySize uses m_pDefaultTarget, which does not exist yet.
    m_kDisplaySize = CEGUI::Sizef(static_cast<float>(kParams.m_uiWidth), static_cast<float>(kParams.m_uiHeight));
    m_pDefaultTarget = std::make_unique<NiCeguiRenderTarget>(*this, false);
    m_pDefaultTarget->setArea(CEGUI::Rectf(CEGUI::Vector2f(0.0f, 0.0f), m_kDisplaySize));
    if (!CreateDeviceObjects())
    {
        return false;
    }
    // Registered last, so that a failed Init leaves no callback holding a pointer to a renderer
    // about to be deleted.
    m_kEngine.AddResetNotificationFunc(&NiCeguiRenderer::OnReset, this);
    return true;
}

bool NiCeguiRenderer::CreateDeviceObjects()
{
    // OnReset compares this number with the engine's to tell a reset that kept the device from one
    // that replaced it.
    m_uiDeviceGeneration = m_kEngine.GetDeviceGeneration();
    std::string strLog;
    // The attribute names follow the order of the floats in a vertex: three of position, four of
    // colour, two of texture coordinates. DrawCooldownOverlays passes the same layout as {3, 4,
    // 2}.
    m_uiProgram =
        GetDevice().CreateProgram(kVertexShader, kPixelShader, {"inPosition", "inColour", "inTexCoord"}, strLog);
    SDK_ASSERT_TEXT(m_uiProgram != 0, "m_uiProgram", "Could not make the GUI program: " + strLog);
    if (m_uiProgram == 0)
    {
        return false;
    }
    m_iMatrix = GetDevice().GetUniform(m_uiProgram, "uModel");
    m_iArea = GetDevice().GetUniform(m_uiProgram, "uArea");
    m_iSampler = GetDevice().GetUniform(m_uiProgram, "uTexture");
    // Geometry without a texture samples white.
    const uint8_t aucWhite[4] = {255, 255, 255, 255};
    m_uiWhite = GetDevice().CreateTexture(1, 1, aucWhite);
    return true;
}

NiCeguiRenderer::~NiCeguiRenderer()
{
    // Goes first, so that no reset can call into members being torn down below.
    m_kEngine.RemoveResetNotificationFunc(&NiCeguiRenderer::OnReset, this);
    // The sets hold raw pointers that their own destructors would not delete. Clearing here also
    // means that render targets, whose destructor asks the owner for the device, still find the
    // renderer's members alive.
    destroyAllGeometryBuffers();
    destroyAllTextureTargets();
    destroyAllTextures();
    m_vExternalTextures.clear();
    m_pDefaultTarget.reset();
    // The engine is asked directly because this class's GetDevice dereferences the pointer without
    // a test, and the device may already be gone.
    if (NiDX9Device* pDevice = m_kEngine.GetDevice())
    {
        if (m_uiOverlayBuffer != 0)
        {
            pDevice->DestroyVertexBuffer(m_uiOverlayBuffer);
        }
        if (m_uiWhite != 0)
        {
            pDevice->DestroyTexture(m_uiWhite);
        }
        if (m_uiProgram != 0)
        {
            pDevice->DestroyProgram(m_uiProgram);
        }
    }
}

NiDX9Device& NiCeguiRenderer::GetDevice() const
{
    return *m_kEngine.GetDevice();
}

// Runs once before a reset and once after it; pvData is the renderer that Init registered.
bool NiCeguiRenderer::OnReset(bool bBeforeReset, void* pvData)
{
    auto* pRenderer = static_cast<NiCeguiRenderer*>(pvData);
    if (bBeforeReset)
    {
        for (NiCeguiGeometryBuffer* pBuffer : pRenderer->m_kBuffers)
        {
            pBuffer->DropDeviceBuffers();
        }
        if (pRenderer->m_uiOverlayBuffer != 0)
        {
            pRenderer->GetDevice().DestroyVertexBuffer(pRenderer->m_uiOverlayBuffer);
            // Zero makes DrawCooldownOverlays create a new buffer the next time it has something
            // to draw.
            pRenderer->m_uiOverlayBuffer = 0;
        }
        return true;
    }
    // A re-created device knows none of the old one's names: the GUI would
    // draw through whatever program the scene left in use.
    if (pRenderer->m_uiDeviceGeneration != pRenderer->m_kEngine.GetDeviceGeneration())
    {
        // The old names are forgotten and not destroyed, since on the new device the same numbers
        // could stand for other objects.
        pRenderer->m_uiProgram = 0;
        pRenderer->m_uiWhite = 0;
        pRenderer->CreateDeviceObjects();
        for (auto& kEntry : pRenderer->m_kTextures)
        {
            kEntry.second->Remake();
        }
        for (NiCeguiRenderTarget* pTarget : pRenderer->m_kTargets)
        {
            pTarget->Remake();
        }
    }
    const NiDX9Renderer::CCreationParameters& kParams = pRenderer->m_kEngine.GetCreationParameters();
    const CEGUI::Sizef kSize(static_cast<float>(kParams.m_uiWidth), static_cast<float>(kParams.m_uiHeight));
    if (kSize != pRenderer->m_kDisplaySize)
    {
        // The default target gets its new area before CEGUI hears of the change. Should the same
        // size come back to setDisplaySize, its early return ends the matter.
        pRenderer->setDisplaySize(kSize);
        if (CEGUI::System* pSystem = CEGUI::System::getSingletonPtr())
        {
            pSystem->notifyDisplaySizeChanged(kSize);
        }
    }
    // The whole GUI is drawn again around the rebuilt buffers.
    if (CEGUI::System* pSystem = CEGUI::System::getSingletonPtr())
    {
        pSystem->invalidateAllCachedRendering();
    }
    return true;
}

CEGUI::GeometryBuffer& NiCeguiRenderer::createGeometryBuffer()
{
    auto* pBuffer = new NiCeguiGeometryBuffer(*this);
    m_kBuffers.insert(pBuffer);
    return *pBuffer;
}

void NiCeguiRenderer::destroyGeometryBuffer(const CEGUI::GeometryBuffer& buffer)
{
    auto* pBuffer = const_cast<NiCeguiGeometryBuffer*>(static_cast<const NiCeguiGeometryBuffer*>(&buffer));
    // Membership in the set decides ownership: erase compares addresses without reading the
    // object, so a buffer that is not in the set is not deleted.
    if (m_kBuffers.erase(pBuffer) != 0)
    {
        // A later buffer at the same address is no marker.
        if (m_pMarkerBuffer == pBuffer)
        {
            m_pMarkerBuffer = nullptr;
        }
        delete pBuffer;
    }
}

void NiCeguiRenderer::destroyAllGeometryBuffers()
{
    // The set is emptied after the loop. Calling destroyGeometryBuffer here would erase the
    // element the loop stands on.
    for (NiCeguiGeometryBuffer* pBuffer : m_kBuffers)
    {
        delete pBuffer;
    }
    m_kBuffers.clear();
    m_pMarkerBuffer = nullptr;
}

CEGUI::TextureTarget* NiCeguiRenderer::createTextureTarget()
{
    // The target has no device side yet: its handle stays 0 until declareRenderSize gives it a
    // size.
    auto* pTarget = new NiCeguiRenderTarget(*this, true);
    m_kTargets.insert(pTarget);
    return pTarget;
}

void NiCeguiRenderer::destroyTextureTarget(CEGUI::TextureTarget* target)
{
    auto* pTarget = static_cast<NiCeguiRenderTarget*>(target);
    if (m_kTargets.erase(pTarget) != 0)
    {
        delete pTarget;
    }
}

void NiCeguiRenderer::destroyAllTextureTargets()
{
    for (NiCeguiRenderTarget* pTarget : m_kTargets)
    {
        delete pTarget;
    }
    m_kTargets.clear();
}

NiCeguiTexture& NiCeguiRenderer::AddTexture(const CEGUI::String& name)
{
    // Tested first because emplace would keep the old entry and drop the new texture without a
    // word. The reference returned below survives the move, as the map takes over the pointer
    // while the object stays where it is.
    if (m_kTextures.count(name) != 0)
    {
        CEGUI_THROW(CEGUI::AlreadyExistsException("A texture named '" + name + "' already exists."));
    }
    auto pTexture = std::make_unique<NiCeguiTexture>(*this, name);
    NiCeguiTexture& kTexture = *pTexture;
    m_kTextures.emplace(name, std::move(pTexture));
    return kTexture;
}

CEGUI::Texture& NiCeguiRenderer::createTexture(const CEGUI::String& name)
{
    return AddTexture(name);
}

CEGUI::Texture& NiCeguiRenderer::createTexture(const CEGUI::String& name, const CEGUI::String& filename,
                                               const CEGUI::String& resourceGroup)
{
    NiCeguiTexture& kTexture = AddTexture(name);
    kTexture.loadFromFile(filename, resourceGroup);
    return kTexture;
}

CEGUI::Texture& NiCeguiRenderer::createTexture(const CEGUI::String& name, const CEGUI::Sizef& size)
{
    NiCeguiTexture& kTexture = AddTexture(name);
    kTexture.SetSize(size);
    return kTexture;
}

void NiCeguiRenderer::destroyTexture(CEGUI::Texture& texture)
{
    destroyTexture(texture.getName());
}

void NiCeguiRenderer::destroyTexture(const CEGUI::String& name)
{
    // An unknown name is ignored. For a known one the texture is deleted, which ends references
    // given out by createTexture or getTexture.
    m_kTextures.erase(name);
}

void NiCeguiRenderer::destroyAllTextures()
{
    m_kTextures.clear();
}

CEGUI::Texture& NiCeguiRenderer::getTexture(const CEGUI::String& name) const
{
    auto it = m_kTextures.find(name);
    if (it == m_kTextures.end())
    {
        CEGUI_THROW(CEGUI::UnknownObjectException("No texture named '" + name + "' is available."));
    }
    return *it->second;
}

bool NiCeguiRenderer::isTextureDefined(const CEGUI::String& name) const
{
    return m_kTextures.count(name) != 0;
}

NiCeguiTexture* NiCeguiRenderer::CreateTextureFromDevice(uint32_t uiHandle, const CEGUI::Sizef& kSize)
{
    if (uiHandle == 0)
    {
        return nullptr;
    }
    // The wrapper goes into its own list and not into the map, so getTexture cannot find it and
    // destroyAllTextures leaves it alone. The renderer's destructor releases it.
    auto pTexture = std::make_unique<NiCeguiTexture>(*this, "");
    pTexture->SetExternal(uiHandle, kSize);
    m_vExternalTextures.push_back(std::move(pTexture));
    return m_vExternalTextures.back().get();
}

void NiCeguiRenderer::ResetCounters()
{
    // The timing depths are left as they are, so a scope still open during the call closes
    // correctly.
    m_uiDraws = 0;
    m_kTimes = CTimeShares();
}

NiCeguiRenderer::CScopedTime::CScopedTime(const NiCeguiRenderer& kRenderer, bool bDevice) : m_bDevice(bDevice)
{
    // With timing off, m_pRenderer stays null and the destructor does nothing. As the choice is
    // made here, switching timing during a scope cannot unbalance the depth count.
    if (!kRenderer.m_bTiming)
    {
        return;
    }
    m_pRenderer = &kRenderer;
    // Each share has its own depth, and the outermost scope alone reads the clock. A 3 ms scope
    // around a 1 ms scope of the same share adds 3 ms, not 4.
    if (m_pRenderer->m_aiTimingDepth[m_bDevice]++ == 0)
    {
        m_kStart = std::chrono::steady_clock::now();
    }
}

NiCeguiRenderer::CScopedTime::~CScopedTime()
{
    if (m_pRenderer == nullptr || --m_pRenderer->m_aiTimingDepth[m_bDevice] != 0)
    {
        return;
    }
    const double dSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_kStart).count();
    (m_bDevice ? m_pRenderer->m_kTimes.m_dDeviceSeconds : m_pRenderer->m_kTimes.m_dRendererSeconds) += dSeconds;
}

void NiCeguiRenderer::beginRendering()
{
    const CScopedTime kTime(*this, false);
    const CScopedTime kDeviceTime(*this, true);
    NiDX9Device& kDevice = GetDevice();
    // There is one slot for each saved state, so calls must come in pairs with endRendering; a
    // second begin would overwrite the scene's values with the GUI's.
    m_bSavedDepth = kDevice.SetDepthTestState(false);
    m_bSavedBlend = kDevice.SetAlphaBlend(true);
    m_pSavedTarget = m_kEngine.GetRenderTarget();
}

void NiCeguiRenderer::endRendering()
{
    const CScopedTime kTime(*this, false);
    const CScopedTime kDeviceTime(*this, true);
    NiDX9Device& kDevice = GetDevice();
    // A clipped draw may have left the scissor on, which would cut what the scene draws next.
    kDevice.SetScissor(false, 0, 0, 0, 0);
    kDevice.SetAlphaBlend(m_bSavedBlend);
    kDevice.SetDepthTestState(m_bSavedDepth);
    // The engine's own target is bound again.
    m_kEngine.SetRenderTarget(m_pSavedTarget);
    m_pSavedTarget = nullptr;
}

void NiCeguiRenderer::setDisplaySize(const CEGUI::Sizef& size)
{
    // Without this return, setArea would fire its area event although nothing had changed.
    if (size == m_kDisplaySize)
    {
        return;
    }
    m_kDisplaySize = size;
    m_pDefaultTarget->setArea(CEGUI::Rectf(CEGUI::Vector2f(0.0f, 0.0f), size));
}

void NiCeguiRenderer::SetActiveTarget(const CEGUI::Rectf& kArea, uint32_t uiTarget)
{
    // Kept until the next activate; deactivate does not clear it.
    m_kActiveArea = kArea;
    m_uiActiveTarget = uiTarget;
}

void NiCeguiRenderer::PrepareDraw(const float* pfMatrix, NiCeguiTexture* pTexture)
{
    NiDX9Device& kDevice = GetDevice();
    kDevice.UseProgram(m_uiProgram);
    kDevice.SetUniform(m_iMatrix, 16, pfMatrix);
    // Width and height are at least 1 because the vertex shader divides by them, and a target
    // without a size would give a division by zero.
    const float afArea[4] = {m_kActiveArea.left(), m_kActiveArea.top(), std::max(m_kActiveArea.getWidth(), 1.0f),
                             std::max(m_kActiveArea.getHeight(), 1.0f)};
    kDevice.SetUniform(m_iArea, 4, afArea);
    // A missing texture and one without a device handle both fall back to the white texel.
    const uint32_t uiTexture = pTexture != nullptr && pTexture->GetHandle() != 0 ? pTexture->GetHandle() : m_uiWhite;
    kDevice.SetSampler(m_iSampler, 0, uiTexture);
}

int NiCeguiRenderer::AddCooldownOverlay(const CEGUI::Window* pWindow, float fRed, float fGreen, float fBlue,
                                        float fAlpha)
{
    if (pWindow != nullptr)
    {
        // The rectangle is copied once, so an overlay does not follow a window that moves later.
        // Its ratio starts at 0, which draws nothing until SetCooldownOverlayRatio raises it.
        const CEGUI::Rectf kRect = pWindow->getOuterRectClipper();
        m_vOverlays.push_back(
            {kRect.left(), kRect.top(), kRect.getWidth(), kRect.getHeight(), fRed, fGreen, fBlue, fAlpha, 0.0f});
    }
    return static_cast<int>(m_vOverlays.size()) - 1;
}

void NiCeguiRenderer::SetCooldownOverlayRatio(int iIndex, float fRatio)
{
    // The sign is tested before the cast, which would turn -1 into a huge index. Indices out of
    // range, such as those kept after ClearCooldownOverlays, are ignored.
    if (iIndex >= 0 && static_cast<size_t>(iIndex) < m_vOverlays.size())
    {
        m_vOverlays[static_cast<size_t>(iIndex)].fRatio = fRatio;
    }
}

void NiCeguiRenderer::ClearCooldownOverlays()
{
    m_vOverlays.clear();
}

void NiCeguiRenderer::SetOverlayMarker(CEGUI::Window* pWindow)
{
    // The marker is remembered by its geometry buffer's address, which IsOverlayMarker compares;
    // destroying that buffer clears it.
    m_pMarkerBuffer = pWindow ? &pWindow->getGeometryBuffer() : nullptr;
    if (pWindow != nullptr)
    {
        pWindow->invalidate();
    }
}

std::vector<float> NiCeguiRenderer::OverlayTriangles(float fX, float fY, float fWidth, float fHeight, float fRatio)
{
    std::vector<float> vPoints;
    // Written as a negated test so that NaN also yields an empty list.
    if (!(fRatio > 0.0f))
    {
        return vPoints;
    }
    const float r = std::min(fRatio, 1.0f);
    // Eight segments fanned about the centre, clockwise from the top centre.
    static const float kP[9][2] = {{0.5f, 0.0f}, {1.0f, 0.0f}, {1.0f, 0.5f}, {1.0f, 1.0f}, {0.5f, 1.0f},
                                   {0.0f, 1.0f}, {0.0f, 0.5f}, {0.0f, 0.0f}, {0.5f, 0.0f}};
    for (int k = 0; k < 8; ++k)
    {
        // Segment k covers the ratios from fLow to fHigh, counted down from 1, so a falling ratio
        // uncovers the rectangle clockwise from the top. At 0.5, segments 0 to 3 are skipped and 4
        // to 7 fill the left half.
        const float fLow = 1.0f - static_cast<float>(k + 1) * 0.125f;
        const float fHigh = 1.0f - static_cast<float>(k) * 0.125f;
        if (r <= fLow)
        {
            continue;
        }
        float afFirst[2] = {kP[k][0], kP[k][1]};
        // The segment the ratio falls in is cut short by moving its first corner towards its
        // second. For 0.3125, k = 5 has the range 0.25 to 0.375, so t = 0.5 and the corner is (0,
        // 0.75), halfway up from the bottom left to the middle left.
        if (r <= fHigh)
        {
            const float t = fHigh > fLow ? (r - fLow) / (fHigh - fLow) : 0.0f;
            afFirst[0] = kP[k + 1][0] + t * (kP[k][0] - kP[k + 1][0]);
            afFirst[1] = kP[k + 1][1] + t * (kP[k][1] - kP[k + 1][1]);
        }
        const float afTriangle[3][2] = {{0.5f, 0.5f}, {afFirst[0], afFirst[1]}, {kP[k + 1][0], kP[k + 1][1]}};
        for (const auto& afPoint : afTriangle)
        {
            vPoints.push_back(fX + afPoint[0] * fWidth);
            vPoints.push_back(fY + afPoint[1] * fHeight);
        }
    }
    return vPoints;
}

void NiCeguiRenderer::DrawCooldownOverlays()
{
    // All overlays are gathered into one draw, in list order, so a later one blends over an
    // earlier one. A single overlay at ratio 1 gives 24 vertices of nine floats, or 216 floats.
    std::vector<float> vVertices;
    for (const CCooldownOverlay& kOverlay : m_vOverlays)
    {
        const std::vector<float> vPoints =
            OverlayTriangles(kOverlay.fX, kOverlay.fY, kOverlay.fWidth, kOverlay.fHeight, kOverlay.fRatio);
        for (size_t i = 0; i + 1 < vPoints.size(); i += 2)
        {
            vVertices.insert(vVertices.end(), {vPoints[i], vPoints[i + 1], 0.0f, kOverlay.fRed, kOverlay.fGreen,
                                               kOverlay.fBlue, kOverlay.fAlpha, 0.0f, 0.0f});
        }
    }
    if (vVertices.empty())
    {
        return;
    }
    NiDX9Device& kDevice = GetDevice();
    // The buffer is reused between frames; when there is none or the update is refused, a new one
    // of the present size takes its place.
    if (m_uiOverlayBuffer == 0 || !kDevice.UpdateVertexBuffer(m_uiOverlayBuffer, vVertices.data(), vVertices.size()))
    {
        if (m_uiOverlayBuffer != 0)
        {
            kDevice.DestroyVertexBuffer(m_uiOverlayBuffer);
        }
        m_uiOverlayBuffer = kDevice.CreateVertexBuffer(vVertices.data(), vVertices.size());
    }
    static const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The overlay points are already in target pixels, hence the identity matrix, and clipping
    // left by an earlier draw must not cut them.
    kDevice.SetScissor(false, 0, 0, 0, 0);
    PrepareDraw(kIdentity, nullptr);
    kDevice.DrawTriangles(m_uiOverlayBuffer, {3, 4, 2},
                          static_cast<unsigned int>(vVertices.size() / NiCeguiGeometryBuffer::FLOATS));
    CountDraw();
}

NiCeguiRenderTarget::NiCeguiRenderTarget(NiCeguiRenderer& owner, bool bTexture) : m_kOwner(owner), m_bTexture(bTexture)
{
    if (m_bTexture)
    {
        m_pTexture = std::make_unique<NiCeguiTexture>(owner, "");
    }
}

NiCeguiRenderTarget::~NiCeguiRenderTarget()
{
    // The texture shows the target's own device texture, so it is let go before the target is
    // destroyed.
    m_pTexture.reset();
    if (m_uiTarget != 0 && m_kOwner.GetEngine().GetDevice() != nullptr)
    {
        m_kOwner.GetDevice().DestroyTarget(m_uiTarget);
    }
}

void NiCeguiRenderTarget::draw(const CEGUI::GeometryBuffer& buffer)
{
    buffer.draw();
}

void NiCeguiRenderTarget::draw(const CEGUI::RenderQueue& queue)
{
    queue.draw();
}

void NiCeguiRenderTarget::setArea(const CEGUI::Rectf& area)
{
    m_kArea = area;
    CEGUI::RenderTargetEventArgs args(this);
    fireEvent(RenderTarget::EventAreaChanged, args);
}

void NiCeguiRenderTarget::activate()
{
    const NiCeguiRenderer::CScopedTime kTime(m_kOwner, false);
    const NiCeguiRenderer::CScopedTime kDeviceTime(m_kOwner, true);
    if (m_bTexture)
    {
        m_kOwner.GetDevice().BindTarget(m_uiTarget);
    }
    else
    {
        m_kOwner.GetEngine().SetRenderTarget(nullptr);
    }
    // Must follow each change of target, since PrepareDraw scales by this area; the old area would
    // stretch or shift the GUI.
    m_kOwner.SetActiveTarget(m_kArea, m_bTexture ? m_uiTarget : 0);
}

void NiCeguiRenderTarget::deactivate()
{
    const NiCeguiRenderer::CScopedTime kTime(m_kOwner, false);
    const NiCeguiRenderer::CScopedTime kDeviceTime(m_kOwner, true);
    if (m_bTexture)
    {
        m_kOwner.GetDevice().BindTarget(0);
    }
}

void NiCeguiRenderTarget::unprojectPoint(const CEGUI::GeometryBuffer& buff, const CEGUI::Vector2f& p_in,
                                         CEGUI::Vector2f& p_out) const
{
    // The inverse of the buffer's turn about its pivot, found by turning the
    // other way: the buffers here are flat, so the turn is about z.
    const auto& kBuffer = static_cast<const NiCeguiGeometryBuffer&>(buff);
    // Transforming the origin and both unit points yields the transform's offset and axes, and the
    // 2x2 system is then solved by determinants. With origin (10, 20), kX = (0, 1) and kY = (-1,
    // 0), fDet is 1 and the input (10, 25) gives (5, 0).
    const CEGUI::Vector2f kOrigin = kBuffer.Transform(CEGUI::Vector2f(0.0f, 0.0f));
    const CEGUI::Vector2f kX = kBuffer.Transform(CEGUI::Vector2f(1.0f, 0.0f)) - kOrigin;
    const CEGUI::Vector2f kY = kBuffer.Transform(CEGUI::Vector2f(0.0f, 1.0f)) - kOrigin;
    const float fDet = kX.d_x * kY.d_y - kX.d_y * kY.d_x;
    // The axes have collapsed onto a line or a point and no inverse exists, so the point is
    // returned unchanged.
    if (fDet == 0.0f)
    {
        p_out = p_in;
        return;
    }
    const CEGUI::Vector2f kD = p_in - kOrigin;
    p_out = CEGUI::Vector2f((kD.d_x * kY.d_y - kD.d_y * kY.d_x) / fDet, (kX.d_x * kD.d_y - kX.d_y * kD.d_x) / fDet);
}

void NiCeguiRenderTarget::clear()
{
    const NiCeguiRenderer::CScopedTime kTime(m_kOwner, false);
    const NiCeguiRenderer::CScopedTime kDeviceTime(m_kOwner, true);
    if (!m_bTexture || m_uiTarget == 0)
    {
        return;
    }
    NiDX9Device& kDevice = m_kOwner.GetDevice();
    kDevice.BindTarget(m_uiTarget);
    // Clearing to zero alpha keeps the parts of the texture that no window covers transparent when
    // it is blended later.
    const float afClear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    kDevice.Clear(afClear, 1.0f, NiDX9Device::CLEAR_COLOR);
    // Target 0 is left bound, so a caller that wants to draw into this target has to activate it
    // afterwards.
    kDevice.BindTarget(0);
}

CEGUI::Texture& NiCeguiRenderTarget::getTexture() const
{
    return *m_pTexture;
}

void NiCeguiRenderTarget::declareRenderSize(const CEGUI::Sizef& sz)
{
    if (!m_bTexture)
    {
        return;
    }
    // The fraction is cut off and the size is at least one pixel: 100.7 by 0 becomes 100 by 1. The
    // texture and the area below use these whole sizes, so they agree with the device target.
    const unsigned int uiWidth = static_cast<unsigned int>(std::max(sz.d_width, 1.0f));
    const unsigned int uiHeight = static_cast<unsigned int>(std::max(sz.d_height, 1.0f));
    NiDX9Device& kDevice = m_kOwner.GetDevice();
    if (m_uiTarget != 0)
    {
        kDevice.DestroyTarget(m_uiTarget);
    }
    m_uiTarget = kDevice.CreateTarget(uiWidth, uiHeight);
    const CEGUI::Sizef kSize(static_cast<float>(uiWidth), static_cast<float>(uiHeight));
    // The new target has a new texture, so the wrapper is pointed at it again; the object that
    // getTexture returns stays the same.
    m_pTexture->SetExternal(kDevice.GetTargetTexture(m_uiTarget), kSize);
    setArea(CEGUI::Rectf(CEGUI::Vector2f(0.0f, 0.0f), kSize));
    // A target fresh from the device has not been cleared yet, and CEGUI may show it before
    // drawing into all of it.
    clear();
}

void NiCeguiRenderTarget::Remake()
{
    if (!m_bTexture)
    {
        return;
    }
    // The handle belongs to the lost device. Left in place, declareRenderSize would ask the new
    // device to destroy it. The size comes from the area, which stays in memory.
    m_uiTarget = 0;
    declareRenderSize(m_kArea.getSize());
}
} // namespace Sdk
