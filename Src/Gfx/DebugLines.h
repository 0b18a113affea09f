#pragma once

#include "Platform/Gamebryo/NiGeometry.h"

#include <cstdint>
#include <memory>
#include <vector>

class NiDX9Renderer;

namespace Gfx
{
// Coloured segments collected during one frame and drawn over the scene with
// line geometry; batches grow by doubling and are kept between frames.
class CDebugLines
{
public:
    // Vertices a batch holds at most (0xFFFC, two per segment).
    static constexpr uint16_t MAX_BATCH_VERTICES = 0xFFFC;
    static constexpr uint16_t FIRST_BATCH_VERTICES = 8;

    struct CBatch
    {
        NiLinesPtr m_spGeometry;
        uint16_t m_usCapacity = 0;
        uint16_t m_usUsed = 0;
    };

    CDebugLines() = default;
    virtual ~CDebugLines() = default;
    CDebugLines(const CDebugLines&) = delete;
    CDebugLines& operator=(const CDebugLines&) = delete;

    // False when the segment could not be stored.
    virtual bool AddLine(const NiPoint3& kStart, const NiPoint3& kEnd, const NiColorA& kColor);
    virtual void UpdateAll();
    virtual void Clear();
    // The batches with segments, for the renderer to draw immediately.
    std::vector<NiLines*> GetDrawableBatches() const;
    // Draws those batches at once, inside the renderer's current frame.
    void Draw(NiDX9Renderer* pkRenderer) const;

    const std::vector<std::unique_ptr<CBatch>>& GetBatches() const { return m_vpBatches; }
    unsigned int GetCurrentBatch() const { return m_uiCurrent; }

private:
    static void Grow(CBatch& kBatch, unsigned int uiVertices);
    static bool AddSegment(CBatch& kBatch, const NiPoint3& kStart, const NiPoint3& kEnd, const NiColorA& kColor);
    void AppendBatch();

    std::vector<std::unique_ptr<CBatch>> m_vpBatches;
    unsigned int m_uiCurrent = 0;
};
} // namespace Gfx
