#pragma once

#include "Thalk/Gui/StateGuiEventsReceiver.h"

#include <cstdint>

namespace Thalk
{
// How the level picture holds the level's path grid: the grid keeps its
// proportions in the 800 x 600 picture, and the empty band of 2 x the band
// size lies below the level (vertical bands) or on its left (bands beside).
struct CMiniMapBands
{
    bool m_bVertical = false;
    std::int32_t m_iBandSize = 0;
    // Picture pixels per grid cell.
    float m_fScaleX = 0.0f;
    float m_fScaleY = 0.0f;
};

// The turn of the map view about the viewed hero: the offset of the map
// point shown at the centre from (0.5, 0.5), the angle in radians and the
// data window's pixel width over its height.
struct CMiniMapView
{
    float m_fOffsetX = 0.0f;
    float m_fOffsetY = 0.0f;
    float m_fAngle = 0.0f;
    float m_fAspect = 1.0f;
};

// The level's lower and upper corners on the ground.
struct CMiniMapBounds
{
    float m_fMinX = 0.0f;
    float m_fMinY = 0.0f;
    float m_fMaxX = 0.0f;
    float m_fMaxY = 0.0f;
};

// The corner mini-map of the match HUD. It has no window yet: the HUD owns
// one so that its features grow here; its mapping rules are in place.
class CGuiMiniMap : public CStateGuiEventsReceiver<CGuiMiniMap>
{
public:
    static constexpr std::int32_t PICTURE_WIDTH = 800;
    static constexpr std::int32_t PICTURE_HEIGHT = 600;

    // The teammate pick mode the hero panel switches.
    void LeavePickMode() { m_bPickMode = false; }
    bool IsInPickMode() const { return m_bPickMode; }

    // The bands of a grid of that many cells; a grid without cells gives a
    // picture without level (scales 0).
    static CMiniMapBands ComputeBands(std::int32_t iGridWidth, std::int32_t iGridHeight);
    // A world point to the data window (0 to 1, x right, y down), turned by
    // the view when its angle is not 0. Bounds without extent map to 0.
    static void WorldToMap(const CMiniMapBounds& kBounds, const CMiniMapBands& kBands, const CMiniMapView& kView,
                           float fWorldX, float fWorldY, float& fMapX, float& fMapY);
    // The view transform and its inverse (for the clicks).
    static void RotateMapPoint(const CMiniMapView& kView, float& fX, float& fY);
    static void UnrotateMapPoint(const CMiniMapView& kView, float& fX, float& fY);
    // A ping of the network (game message 10) is shown only when its point
    // lies on the map, finite and in 0 to 1, and its kind is 0 (danger) or 1 (go).
    static bool IsPingValid(float fX, float fY, std::uint32_t uiKind);

private:
    bool m_bPickMode = false;
};
} // namespace Thalk
