/*
 * Collects CEGUI vertices into batches and draws them through the engine's DX9 device.
 * appendGeometry only fills memory; vertex buffers are made or refreshed at the next draw, when
 * m_bDirty is set or a batch has none. The transform is lazy in the same way: its setters clear
 * m_bMatrixValid, and draw or Transform rebuilds the matrix. The const methods can do this because
 * the cached state is mutable.
 */
#include "Platform/Gamebryo/NiDX9Device.h"
#include "Platform/Gamebryo/NiDX9Renderer.h"
#include "Sdk/NiCegui/NiCeguiRenderer.h"

#include <CEGUI/RenderEffect.h>
#include <CEGUI/Vertex.h>

#include <algorithm>
#include <cmath>

namespace Sdk
{
namespace
{
// Floats per attribute, in the order appendGeometry writes them: position 3, colour 4, texture
// coordinates 2, nine in all.
const std::vector<unsigned int> kAttributes = {3, 4, 2};
}

NiCeguiGeometryBuffer::NiCeguiGeometryBuffer(NiCeguiRenderer& owner) : m_kOwner(owner) {}

NiCeguiGeometryBuffer::~NiCeguiGeometryBuffer()
{
    DropDeviceBuffers();
}

// Handles are zeroed even when the device is gone, so none is used again, and the dirty flag makes
// the next draw upload everything from m_vVertices.
void NiCeguiGeometryBuffer::DropDeviceBuffers() const
{
    NiDX9Device* pDevice = m_kOwner.GetEngine().GetDevice();
    for (const CBatch& kBatch : m_vBatches)
    {
        if (kBatch.uiBuffer != 0 && pDevice != nullptr)
        {
            pDevice->DestroyVertexBuffer(kBatch.uiBuffer);
        }
        kBatch.uiBuffer = 0;
    }
    m_bDirty = true;
}

void NiCeguiGeometryBuffer::UpdateMatrix() const
{
    // translate(translation + pivot) * rotate * translate(-pivot), rows first.
    const float w = m_kRotation.d_w, x = m_kRotation.d_x, y = m_kRotation.d_y, z = m_kRotation.d_z;
    // The rotation matrix of a unit quaternion, row by row. A quarter turn about z (w = z =
    // 0.7071) gives the rows 0 -1 0, 1 0 0 and 0 0 1.
    const float r[9] = {1 - 2 * (y * y + z * z), 2 * (x * y - z * w),     2 * (x * z + y * w),
                        2 * (x * y + z * w),     1 - 2 * (x * x + z * z), 2 * (y * z - x * w),
                        2 * (x * z - y * w),     2 * (y * z + x * w),     1 - 2 * (x * x + y * y)};
    const float p[3] = {m_kPivot.d_x, m_kPivot.d_y, m_kPivot.d_z};
    const float t[3] = {m_kTranslation.d_x + p[0], m_kTranslation.d_y + p[1], m_kTranslation.d_z + p[2]};
    for (int i = 0; i < 3; ++i)
    {
        m_afMatrix[i * 4 + 0] = r[i * 3 + 0];
        m_afMatrix[i * 4 + 1] = r[i * 3 + 1];
        m_afMatrix[i * 4 + 2] = r[i * 3 + 2];
        // The last column subtracts the rotated pivot so that the pivot stays put. With that
        // quarter turn, pivot (10, 0) and no translation, it holds 10 and -10: point (10, 0) maps
        // to itself and (20, 0) to (10, 10).
        m_afMatrix[i * 4 + 3] = t[i] - (r[i * 3 + 0] * p[0] + r[i * 3 + 1] * p[1] + r[i * 3 + 2] * p[2]);
    }
    m_afMatrix[12] = 0.0f;
    m_afMatrix[13] = 0.0f;
    m_afMatrix[14] = 0.0f;
    m_afMatrix[15] = 1.0f;
    m_bMatrixValid = true;
}

// Applies the matrix to a point at z = 0, so the z column plays no part, and drops the resulting
// z.
CEGUI::Vector2f NiCeguiGeometryBuffer::Transform(const CEGUI::Vector2f& kPoint) const
{
    if (!m_bMatrixValid)
    {
        UpdateMatrix();
    }
    return CEGUI::Vector2f(m_afMatrix[0] * kPoint.d_x + m_afMatrix[1] * kPoint.d_y + m_afMatrix[3],
                           m_afMatrix[4] * kPoint.d_x + m_afMatrix[5] * kPoint.d_y + m_afMatrix[7]);
}

void NiCeguiGeometryBuffer::draw() const
{
    // Two timers run in draw: this one covers the whole call, the one further down starts only
    // when there is something to send to the device.
    const NiCeguiRenderer::CScopedTime kTime(m_kOwner, false);
    if (m_kOwner.IsOverlayMarker(this))
    {
        // The marker draws the overlays where it stands, over what is behind it.
        m_kOwner.DrawCooldownOverlays();
        return;
    }
    if (m_vBatches.empty())
    {
        return;
    }
    if (!m_bMatrixValid)
    {
        UpdateMatrix();
    }
    const NiCeguiRenderer::CScopedTime kDeviceTime(m_kOwner, true);
    NiDX9Device& kDevice = m_kOwner.GetDevice();
    // A batch whose buffer could not be made is tried again at its next draw.
    const bool bMissing = std::any_of(m_vBatches.begin(), m_vBatches.end(),
                                      [](const CBatch& kBatch) { return kBatch.uiBuffer == 0 && kBatch.uiCount != 0; });
    if (m_bDirty || bMissing)
    {
        for (const CBatch& kBatch : m_vBatches)
        {
            // When nothing has changed, only batches without a buffer are handled; when dirty, all
            // are.
            if (!m_bDirty && kBatch.uiBuffer != 0)
                continue;
            const float* pfValues = &m_vVertices[kBatch.uiFirst * FLOATS];
            const size_t uiCount = kBatch.uiCount * FLOATS;
            // An existing buffer is refilled if possible. If the update fails, it is destroyed
            // before a new one takes its place, so the old handle does not leak.
            if (kBatch.uiBuffer == 0 || !kDevice.UpdateVertexBuffer(kBatch.uiBuffer, pfValues, uiCount))
            {
                if (kBatch.uiBuffer != 0)
                {
                    kDevice.DestroyVertexBuffer(kBatch.uiBuffer);
                }
                kBatch.uiBuffer = kDevice.CreateVertexBuffer(pfValues, uiCount);
            }
        }
        // Cleared even if a buffer could not be made; bMissing catches that case at the next draw.
        m_bDirty = false;
    }
    const CEGUI::Rectf& kArea = m_kOwner.GetActiveArea();
    // Without an effect the batches are drawn once; with one, the whole set is drawn again for
    // each pass.
    const int iPasses = m_pEffect ? m_pEffect->getPassCount() : 1;
    for (int iPass = 0; iPass < iPasses; ++iPass)
    {
        if (m_pEffect)
        {
            m_pEffect->performPreRenderFunctions(iPass);
        }
        for (const CBatch& kBatch : m_vBatches)
        {
            if (kBatch.bClip)
            {
                // The clip region is moved into the active area's coordinates: a left edge of 120
                // in an area starting at 100 becomes 20.
                kDevice.SetScissor(true, static_cast<int>(m_kClip.left() - kArea.left()),
                                   static_cast<int>(m_kClip.top() - kArea.top()), static_cast<int>(m_kClip.getWidth()),
                                   static_cast<int>(m_kClip.getHeight()));
            }
            else
            {
                kDevice.SetScissor(false, 0, 0, 0, 0);
            }
            m_kOwner.PrepareDraw(m_afMatrix, kBatch.pTexture);
            kDevice.DrawTriangles(kBatch.uiBuffer, kAttributes, static_cast<unsigned int>(kBatch.uiCount));
            m_kOwner.CountDraw();
        }
    }
    if (m_pEffect)
    {
        m_pEffect->performPostRenderFunctions();
    }
    // Leaves the scissor off so that this buffer's clipping does not affect what is drawn next.
    kDevice.SetScissor(false, 0, 0, 0, 0);
}

void NiCeguiGeometryBuffer::setTranslation(const CEGUI::Vector3f& v)
{
    m_kTranslation = v;
    m_bMatrixValid = false;
}

void NiCeguiGeometryBuffer::setRotation(const CEGUI::Quaternion& r)
{
    m_kRotation = r;
    m_bMatrixValid = false;
}

void NiCeguiGeometryBuffer::setPivot(const CEGUI::Vector3f& p)
{
    m_kPivot = p;
    m_bMatrixValid = false;
}

void NiCeguiGeometryBuffer::setClippingRegion(const CEGUI::Rectf& region)
{
    // Negative edges become 0 and fractions are cut: edges from -5 to 100.7 give 0 to 100.
    m_kClip = CEGUI::Rectf(std::floor(std::max(0.0f, region.left())), std::floor(std::max(0.0f, region.top())),
                           std::floor(std::max(0.0f, region.right())), std::floor(std::max(0.0f, region.bottom())));
}

void NiCeguiGeometryBuffer::appendVertex(const CEGUI::Vertex& vertex)
{
    appendGeometry(&vertex, 1);
}

void NiCeguiGeometryBuffer::appendGeometry(const CEGUI::Vertex* const vbuff, CEGUI::uint vertex_count)
{
    const NiCeguiRenderer::CScopedTime kTime(m_kOwner, false);
    if (vbuff == nullptr || vertex_count == 0)
    {
        return;
    }
    // Only the last batch can grow. Textures A, B, A therefore make three batches, which keeps the
    // drawing order that overlapping images depend on.
    if (m_vBatches.empty() || m_vBatches.back().pTexture != m_pActiveTexture || m_vBatches.back().bClip != m_bClipping)
    {
        CBatch kBatch;
        kBatch.pTexture = m_pActiveTexture;
        // Counted in vertices, not floats: 54 floats already stored mean that the new batch starts
        // at vertex 6.
        kBatch.uiFirst = m_vVertices.size() / FLOATS;
        kBatch.bClip = m_bClipping;
        m_vBatches.push_back(kBatch);
    }
    for (CEGUI::uint i = 0; i < vertex_count; ++i)
    {
        const CEGUI::Vertex& v = vbuff[i];
        m_vVertices.insert(m_vVertices.end(), {v.position.d_x, v.position.d_y, v.position.d_z, v.colour_val.getRed(),
                                               v.colour_val.getGreen(), v.colour_val.getBlue(), v.colour_val.getAlpha(),
                                               v.tex_coords.d_x, v.tex_coords.d_y});
    }
    m_vBatches.back().uiCount += vertex_count;
    m_bDirty = true;
}

void NiCeguiGeometryBuffer::setActiveTexture(CEGUI::Texture* texture)
{
    // The cast is unchecked, so the texture must be a NiCeguiTexture or null. It applies to
    // geometry appended from now on.
    m_pActiveTexture = static_cast<NiCeguiTexture*>(texture);
}

void NiCeguiGeometryBuffer::reset()
{
    // Must come before the clear, because the batches hold the only handles to the device buffers.
    // Transform, clip region and clipping flag survive a reset.
    DropDeviceBuffers();
    m_vBatches.clear();
    m_vVertices.clear();
    m_pActiveTexture = nullptr;
}

void NiCeguiGeometryBuffer::setClippingActive(const bool active)
{
    // Takes effect for later vertices; batches already collected keep their own flag.
    m_bClipping = active;
}
} // namespace Sdk
