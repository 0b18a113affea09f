#include "Thalk/Gui/Match/GuiMiniMap.h"

#include <cmath>

namespace Thalk
{
CMiniMapBands CGuiMiniMap::ComputeBands(std::int32_t iGridWidth, std::int32_t iGridHeight)
{
    CMiniMapBands kBands;
    if (iGridWidth <= 0 || iGridHeight <= 0)
        return kBands;
    const float fWidth = static_cast<float>(PICTURE_WIDTH);
    const float fHeight = static_cast<float>(PICTURE_HEIGHT);
    const float fCellsX = static_cast<float>(iGridWidth);
    const float fCellsY = static_cast<float>(iGridHeight);
    kBands.m_fScaleX = fWidth / fCellsX;
    kBands.m_fScaleY = fHeight / fCellsY;
    if (kBands.m_fScaleY > kBands.m_fScaleX)
    {
        kBands.m_bVertical = true;
        kBands.m_iBandSize = static_cast<std::int32_t>(
            (fHeight - static_cast<float>(static_cast<std::int32_t>(kBands.m_fScaleX * fCellsY))) * 0.5f);
        kBands.m_fScaleY = (fHeight - 2.0f * static_cast<float>(kBands.m_iBandSize)) / fCellsY;
    }
    else
    {
        kBands.m_iBandSize = static_cast<std::int32_t>(
            (fWidth - static_cast<float>(static_cast<std::int32_t>(kBands.m_fScaleY * fCellsX))) * 0.5f);
        kBands.m_fScaleX = (fWidth - 2.0f * static_cast<float>(kBands.m_iBandSize)) / fCellsX;
    }
    return kBands;
}

void CGuiMiniMap::WorldToMap(const CMiniMapBounds& kBounds, const CMiniMapBands& kBands, const CMiniMapView& kView,
                             float fWorldX, float fWorldY, float& fMapX, float& fMapY)
{
    const float fExtentX = kBounds.m_fMaxX - kBounds.m_fMinX;
    const float fExtentY = kBounds.m_fMaxY - kBounds.m_fMinY;
    const float fBx = fExtentX > 0.0f ? (fWorldX - kBounds.m_fMinX) / fExtentX : 0.0f;
    const float fBy = fExtentY > 0.0f ? (kBounds.m_fMaxY - fWorldY) / fExtentY : 0.0f;
    const float fBand = 2.0f * static_cast<float>(kBands.m_iBandSize);
    const float fWidth = static_cast<float>(PICTURE_WIDTH);
    const float fHeight = static_cast<float>(PICTURE_HEIGHT);
    if (kBands.m_bVertical)
    {
        fMapX = fBx;
        fMapY = (fHeight - fBand) / fHeight * fBy;
    }
    else
    {
        fMapX = fBand / fWidth + (fWidth - fBand) / fWidth * fBx;
        fMapY = fBy;
    }
    if (kView.m_fAngle != 0.0f)
        RotateMapPoint(kView, fMapX, fMapY);
}

void CGuiMiniMap::RotateMapPoint(const CMiniMapView& kView, float& fX, float& fY)
{
    const float fM = (fX - kView.m_fOffsetX - 0.5f) * kView.m_fAspect;
    const float fN = fY - kView.m_fOffsetY - 0.5f;
    const float fCos = std::cos(kView.m_fAngle);
    const float fSin = std::sin(kView.m_fAngle);
    fX = (fCos * fM - fSin * fN) / kView.m_fAspect + 0.5f;
    fY = fSin * fM + fCos * fN + 0.5f;
}

void CGuiMiniMap::UnrotateMapPoint(const CMiniMapView& kView, float& fX, float& fY)
{
    const float fM = (fX - 0.5f) * kView.m_fAspect;
    const float fN = fY - 0.5f;
    const float fCos = std::cos(-kView.m_fAngle);
    const float fSin = std::sin(-kView.m_fAngle);
    fX = (fCos * fM - fSin * fN) / kView.m_fAspect + 0.5f + kView.m_fOffsetX;
    fY = fSin * fM + fCos * fN + 0.5f + kView.m_fOffsetY;
}

bool CGuiMiniMap::IsPingValid(float fX, float fY, std::uint32_t uiKind)
{
    // The comparisons are false for a value that is not a number.
    return fX >= 0.0f && fX <= 1.0f && fY >= 0.0f && fY <= 1.0f && uiKind <= 1u;
}
} // namespace Thalk
