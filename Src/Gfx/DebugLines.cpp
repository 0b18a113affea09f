/*
 * Stores coloured line segments in vertex batches and hands the filled ones to the renderer.
 * AddLine writes to the batch at m_uiCurrent through AddSegment, which has Grow rebuild the
 * geometry with more room when it runs out; once that batch is at its limit, the next one takes
 * over. Clear resets the counts but keeps the geometry, so later lines refill the same buffers
 * from batch 0.
 */
#include "Gfx/DebugLines.h"

#include "Platform/Gamebryo/NiDX9Renderer.h"

#include <algorithm>

namespace Gfx
{
void CDebugLines::Grow(CBatch& kBatch, unsigned int uiVertices)
{
    // A request that already fits returns here, so a batch never shrinks.
    if (kBatch.m_usCapacity >= uiVertices)
        return;
    kBatch.m_usCapacity = static_cast<uint16_t>(uiVertices);
    std::vector<NiPoint3> vkPositions(uiVertices);
    std::vector<NiColorA> vkColors(uiVertices);
    std::vector<uint8_t> vucFlags(uiVertices, 0);
    if (kBatch.m_spGeometry)
    {
        NiLinesData* pkOld = kBatch.m_spGeometry->GetLinesData();
        // The used vertices are copied before the old geometry is let go below; in the other order
        // pkOld could dangle.
        const unsigned int uiKeep = std::min<unsigned int>(kBatch.m_usUsed, uiVertices);
        std::copy_n(pkOld->GetVertices().begin(), uiKeep, vkPositions.begin());
        std::copy_n(pkOld->GetColors().begin(), uiKeep, vkColors.begin());
        std::copy_n(pkOld->GetFlags().begin(), uiKeep, vucFlags.begin());
        kBatch.m_spGeometry = nullptr;
    }
    NiLinesDataPtr spData = new NiLinesData;
    spData->SetData(std::move(vkPositions), {}, std::move(vkColors), {});
    spData->GetFlags() = std::move(vucFlags);
    spData->SetActiveVertexCount(kBatch.m_usUsed);
    kBatch.m_spGeometry = new NiLines(spData);

    NiVertexColorPropertyPtr spVertexColors = new NiVertexColorProperty;
    spVertexColors->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
    spVertexColors->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    kBatch.m_spGeometry->AttachProperty(spVertexColors);
    NiZBufferPropertyPtr spDepth = new NiZBufferProperty;
    spDepth->SetZBufferTest(true);
    // Nearer scene geometry hides the lines, but they write no depth and so do not hide what is
    // drawn later.
    spDepth->SetZBufferWrite(false);
    kBatch.m_spGeometry->AttachProperty(spDepth);
    NiStencilPropertyPtr spStencil = new NiStencilProperty;
    spStencil->SetDrawMode(NiStencilProperty::DRAW_BOTH);
    kBatch.m_spGeometry->AttachProperty(spStencil);
    kBatch.m_spGeometry->UpdateProperties();
    kBatch.m_spGeometry->Update(0.0f);
}

bool CDebugLines::AddSegment(CBatch& kBatch, const NiPoint3& kStart, const NiPoint3& kEnd, const NiColorA& kColor)
{
    if (kBatch.m_usUsed + 2u > kBatch.m_usCapacity)
    {
        // Doubling 8 gives 16, 32 and so on up to 32768; the next step, 65536, is cut to 65532 so
        // that it fits the 16-bit capacity. The max with 1 keeps the request of an empty batch
        // above zero.
        const unsigned int uiDoubled = std::max(1u, 2u * kBatch.m_usCapacity);
        Grow(kBatch, std::min<unsigned int>(uiDoubled, MAX_BATCH_VERTICES));
    }
    // Still no room after growing, as with 65532 vertices in use: false tells AddLine to move on
    // to another batch.
    if (kBatch.m_usUsed + 2u > kBatch.m_usCapacity)
        return false;
    NiLinesData* pkData = kBatch.m_spGeometry->GetLinesData();
    const uint16_t i = kBatch.m_usUsed;
    pkData->GetVertices()[i] = kStart;
    pkData->GetVertices()[i + 1] = kEnd;
    pkData->GetColors()[i] = kColor;
    pkData->GetColors()[i + 1] = kColor;
    // A set flag joins a vertex to the next one. The 0 on the end vertex keeps this segment apart
    // from the one stored after it.
    pkData->GetFlags()[i] = 1;
    pkData->GetFlags()[i + 1] = 0;
    kBatch.m_usUsed = static_cast<uint16_t>(i + 2);
    pkData->SetActiveVertexCount(kBatch.m_usUsed);
    pkData->MarkAsChanged(NiGeometryData::VERTEX_MASK | NiGeometryData::COLOR_MASK);
    return true;
}

void CDebugLines::AppendBatch()
{
    auto pBatch = std::make_unique<CBatch>();
    Grow(*pBatch, FIRST_BATCH_VERTICES);
    m_vpBatches.push_back(std::move(pBatch));
}

bool CDebugLines::AddLine(const NiPoint3& kStart, const NiPoint3& kEnd, const NiColorA& kColor)
{
    if (m_vpBatches.empty())
    {
        AppendBatch();
        m_uiCurrent = 0;
    }
    if (m_uiCurrent >= m_vpBatches.size())
        return false;
    if (AddSegment(*m_vpBatches[m_uiCurrent], kStart, kEnd, kColor))
        return true;
    // The current batch is full. A batch emptied by Clear is reused first.
    if (m_uiCurrent + 1 >= m_vpBatches.size())
        AppendBatch();
    ++m_uiCurrent;
    return AddSegment(*m_vpBatches[m_uiCurrent], kStart, kEnd, kColor);
}

void CDebugLines::UpdateAll()
{
    for (auto& pBatch : m_vpBatches)
    {
        if (pBatch->m_spGeometry)
            pBatch->m_spGeometry->Update(0.0f, true);
    }
}

void CDebugLines::Clear()
{
    for (auto& pBatch : m_vpBatches)
    {
        if (!pBatch->m_spGeometry)
            continue;
        NiLinesData* pkData = pBatch->m_spGeometry->GetLinesData();
        std::fill(pkData->GetFlags().begin(), pkData->GetFlags().end(), 0);
        pBatch->m_usUsed = 0;
        pkData->SetActiveVertexCount(0);
        pkData->MarkAsChanged(NiGeometryData::VERTEX_MASK | NiGeometryData::COLOR_MASK);
    }
    m_uiCurrent = 0;
}

// The pointers are borrowed from the batches. A later AddLine may make Grow replace a batch's
// geometry, so the list has to be fetched again after adding lines.
std::vector<NiLines*> CDebugLines::GetDrawableBatches() const
{
    std::vector<NiLines*> vpkBatches;
    for (const auto& pBatch : m_vpBatches)
    {
        if (pBatch->m_spGeometry && pBatch->m_usCapacity > 0 && pBatch->m_usUsed > 0)
            vpkBatches.push_back(pBatch->m_spGeometry);
    }
    return vpkBatches;
}

void CDebugLines::Draw(NiDX9Renderer* pkRenderer) const
{
    if (pkRenderer == nullptr)
        return;
    for (NiLines* pkBatch : GetDrawableBatches())
        pkRenderer->RenderImmediate(pkBatch);
}
} // namespace Gfx
