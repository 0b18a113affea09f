#include "Thalk/Game/PathFind/PathFind.h"

#include "Thalk/Gfx/Renderer.h"

namespace Thalk
{
namespace
{
// Markers float half a unit above the ground, over the level's floor.
constexpr int DEBUG_MARKER_HEIGHT = 50;
constexpr float DEBUG_HERO_CIRCLE_HEIGHT = 0.5f;
constexpr float DEBUG_HERO_CIRCLE_RADIUS = 15.0f;
constexpr float DEBUG_CORNER_SIDE = 0.1f;

const NiColorA WHITE(1.0f, 1.0f, 1.0f, 1.0f);
const NiColorA YELLOW(1.0f, 1.0f, 0.0f, 1.0f);
const NiColorA BLUE(0.0f, 0.0f, 1.0f, 1.0f);
const NiColorA CYAN(0.0f, 1.0f, 1.0f, 1.0f);
const NiColorA RED(1.0f, 0.0f, 0.0f, 1.0f);
const NiColorA GREEN(0.0f, 1.0f, 0.0f, 1.0f);

// The colour of a size-1 value at a cell's centre; null for none.
const NiColorA* CentreColour(int32_t iValue)
{
    if (iValue == CPathFind::CELL_GOAL || iValue == CPathFind::CELL_UNDER_GROUND)
        return &WHITE;
    if (iValue == CPathFind::CELL_TAKEN)
        return &YELLOW;
    return iValue >= CPathFind::CELL_CLOSED_MECHANISM ? &BLUE : nullptr;
}

// The colour of a size-2 value at a cell's lower corner; null for none.
const NiColorA* CornerColour(int32_t iValue)
{
    if (iValue == CPathFind::CELL_TAKEN)
        return &CYAN;
    return iValue >= CPathFind::CELL_CLOSED_MECHANISM ? &RED : nullptr;
}
} // namespace

void CPathFind::DrawDebug(CRenderer& kRenderer, const NiPoint3* pkLocalHero) const
{
    if (!m_bTiming || !IsBuilt())
        return;
    if (pkLocalHero)
        kRenderer.DrawDebugCircle(pkLocalHero->x, pkLocalHero->y, DEBUG_HERO_CIRCLE_HEIGHT, DEBUG_HERO_CIRCLE_RADIUS,
                                  GREEN);
    for (int32_t x = 0; x < m_iWidth; ++x)
    {
        for (int32_t y = 0; y < m_iHeight; ++y)
        {
            const CPathCell kCell{x, y};
            if (const NiColorA* pkColour = CentreColour(m_spSize1->Get(x, y)))
                kRenderer.DrawDebugSquare(CellToWorld(kCell, 1.0f), CELL_SIZE, *pkColour, DEBUG_MARKER_HEIGHT);
            if (const NiColorA* pkColour = CornerColour(m_spSize2->Get(x, y)))
                kRenderer.DrawDebugSquare(CellToWorld(kCell, 2.0f), DEBUG_CORNER_SIDE, *pkColour, DEBUG_MARKER_HEIGHT);
        }
    }
}
} // namespace Thalk
