/*
 * Exercises the mini-map's static arithmetic with no window or GUI system. ComputeBands fits a
 * level's grid into an 800 by 600 picture, and its result goes straight into WorldToMap, which
 * turns world points into shares of that picture with (0, 0) at the upper left. The view tests
 * then turn such shares about the view's centre and back, and the ping test rejects points outside
 * 0 to 1. Cases sit in tables whose label or input values are printed with a failure.
 */
#include "Thalk/Gui/Match/GuiMiniMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using Thalk::CGuiMiniMap;
using Thalk::CMiniMapBands;
using Thalk::CMiniMapBounds;
using Thalk::CMiniMapView;

TEST(GuiMiniMapPicture, TheGridKeepsItsProportionsWithTheBandOnOneSide)
{
    struct CCase
    {
        const char* m_szWhat;
        std::int32_t m_iWidth;
        std::int32_t m_iHeight;
        bool m_bVertical;
        std::int32_t m_iBand;
        float m_fScaleX;
        float m_fScaleY;
    };
    // The scale is the smaller of 800 / width and 600 / height, and the band is half of what is
    // left over. For 100 by 10 cells it is min(8, 60) = 8, so the level is 80 px high and the
    // other 520 px give a band of 260. A zero or negative size gives zeros throughout.
    const CCase akCases[] = {
        {"4:3, no band", 40, 30, false, 0, 20.0f, 20.0f},
        {"wide: bands above and below", 100, 10, true, 260, 8.0f, 8.0f},
        {"tall: bands beside", 10, 100, false, 370, 6.0f, 6.0f},
        {"square", 60, 60, false, 100, 10.0f, 10.0f},
        {"one cell", 1, 1, false, 100, 600.0f, 600.0f},
        {"no cell", 0, 0, false, 0, 0.0f, 0.0f},
        {"no row", 50, 0, false, 0, 0.0f, 0.0f},
        {"negative", -4, 3, false, 0, 0.0f, 0.0f},
    };
    for (const CCase& kCase : akCases)
    {
        const CMiniMapBands kBands = CGuiMiniMap::ComputeBands(kCase.m_iWidth, kCase.m_iHeight);
        EXPECT_EQ(kBands.m_bVertical, kCase.m_bVertical) << kCase.m_szWhat;
        EXPECT_EQ(kBands.m_iBandSize, kCase.m_iBand) << kCase.m_szWhat;
        EXPECT_FLOAT_EQ(kBands.m_fScaleX, kCase.m_fScaleX) << kCase.m_szWhat;
        EXPECT_FLOAT_EQ(kBands.m_fScaleY, kCase.m_fScaleY) << kCase.m_szWhat;
    }
}

TEST(GuiMiniMapMapping, TheLevelCornersLandOnTheLevelPartOfThePicture)
{
    const CMiniMapBounds kBounds{-10.0f, 0.0f, 30.0f, 20.0f};
    const CMiniMapView kFlat;
    struct CCase
    {
        const char* m_szWhat;
        std::int32_t m_iWidth;
        std::int32_t m_iHeight;
        float m_fWorldX;
        float m_fWorldY;
        float m_fMapX;
        float m_fMapY;
    };
    // The whole leftover lies on one side of the level: 100 by 10 cells fill the top 80 of 600
    // rows, and 10 by 100 cells start at column 2 * 370 = 740. World y grows upwards but map y
    // downwards, so y 20 becomes 0.
    const CCase akCases[] = {
        {"4:3 upper left", 40, 30, -10.0f, 20.0f, 0.0f, 0.0f},
        {"4:3 lower right", 40, 30, 30.0f, 0.0f, 1.0f, 1.0f},
        {"4:3 centre", 40, 30, 10.0f, 10.0f, 0.5f, 0.5f},
        {"wide: the lower edge stops above the band", 100, 10, 10.0f, 0.0f, 0.5f, 80.0f / 600.0f},
        {"wide: the upper edge at the top", 100, 10, 30.0f, 20.0f, 1.0f, 0.0f},
        {"tall: the left edge right of the band", 10, 100, -10.0f, 20.0f, 740.0f / 800.0f, 0.0f},
        {"tall: the right edge at the right", 10, 100, 30.0f, 0.0f, 1.0f, 1.0f},
    };
    for (const CCase& kCase : akCases)
    {
        // No case expects -1, so an output left unwritten would fail.
        float fX = -1.0f;
        float fY = -1.0f;
        CGuiMiniMap::WorldToMap(kBounds, CGuiMiniMap::ComputeBands(kCase.m_iWidth, kCase.m_iHeight), kFlat,
                                kCase.m_fWorldX, kCase.m_fWorldY, fX, fY);
        EXPECT_NEAR(fX, kCase.m_fMapX, 1e-5f) << kCase.m_szWhat;
        EXPECT_NEAR(fY, kCase.m_fMapY, 1e-5f) << kCase.m_szWhat;
    }
    float fX = -1.0f;
    float fY = -1.0f;
    CGuiMiniMap::WorldToMap(CMiniMapBounds{5.0f, 5.0f, 5.0f, 5.0f}, CGuiMiniMap::ComputeBands(40, 30), kFlat, 7.0f,
                            7.0f, fX, fY);
    EXPECT_FLOAT_EQ(fX, 0.0f) << "bounds without extent divide by nothing";
    EXPECT_FLOAT_EQ(fY, 0.0f);
}

TEST(GuiMiniMapView, TurningAndTurningBackGivesThePointAgain)
{
    const CMiniMapView akViews[] = {
        {0.0f, 0.0f, 0.0f, 1.0f},      {0.1f, -0.2f, 0.7f, 1.0f}, {-0.3f, 0.25f, -2.5f, 1.6f},
        {0.0f, 0.0f, 3.14159f, 0.75f}, {0.4f, 0.4f, 6.0f, 2.0f},
    };
    const std::pair<float, float> akPoints[] = {{0.5f, 0.5f}, {0.0f, 0.0f}, {1.0f, 0.25f}, {0.8f, 0.9f}};
    for (const CMiniMapView& kView : akViews)
        for (const auto& [fU, fV] : akPoints)
        {
            float fX = fU;
            float fY = fV;
            CGuiMiniMap::RotateMapPoint(kView, fX, fY);
            CGuiMiniMap::UnrotateMapPoint(kView, fX, fY);
            EXPECT_NEAR(fX, fU, 1e-5f) << kView.m_fAngle << " " << fU << "," << fV;
            EXPECT_NEAR(fY, fV, 1e-5f) << kView.m_fAngle << " " << fU << "," << fV;
        }
    // The hero's point, the view's centre, lands in the middle of the map.
    const CMiniMapView kTurned{0.2f, -0.1f, 1.0f, 1.3f};
    // The view's first two values are an offset from the middle: 0.5 + 0.2 and 0.5 - 0.1 make this
    // point the pivot.
    float fX = 0.7f;
    float fY = 0.4f;
    CGuiMiniMap::RotateMapPoint(kTurned, fX, fY);
    EXPECT_NEAR(fX, 0.5f, 1e-6f);
    EXPECT_NEAR(fY, 0.5f, 1e-6f);
    // A quarter turn in pixel-proportional space on a map twice as wide as high.
    const CMiniMapView kQuarter{0.0f, 0.0f, 1.5707964f, 2.0f};
    // The point is 0.25 widths, or 0.25 * 2 = 0.5 heights, right of the middle. The turn puts it
    // 0.5 heights below, at y 1.0; without the ratio it would end at 0.75.
    fX = 0.75f;
    fY = 0.5f;
    CGuiMiniMap::RotateMapPoint(kQuarter, fX, fY);
    EXPECT_NEAR(fX, 0.5f, 1e-6f);
    EXPECT_NEAR(fY, 1.0f, 1e-6f);
    // WorldToMap applies the view only when it turns.
    const CMiniMapBounds kBounds{0.0f, 0.0f, 40.0f, 30.0f};
    CGuiMiniMap::WorldToMap(kBounds, CGuiMiniMap::ComputeBands(40, 30), CMiniMapView{0.3f, 0.3f, 0.0f, 1.0f}, 0.0f,
                            30.0f, fX, fY);
    EXPECT_FLOAT_EQ(fX, 0.0f) << "an offset alone does not move an unturned map";
    EXPECT_FLOAT_EQ(fY, 0.0f);
}

TEST(GuiMiniMapPing, OnlyAPointOnTheMapOfAKnownKindIsShown)
{
    const float NaN = std::numeric_limits<float>::quiet_NaN();
    const float INF = std::numeric_limits<float>::infinity();
    struct CCase
    {
        float m_fX;
        float m_fY;
        std::uint32_t m_uiKind;
        bool m_bValid;
    };
    // The edges 0 and 1 belong to the map. NaN compares false with everything, so a test for
    // "below 0 or above 1" alone would let it through.
    const CCase akCases[] = {
        {0.5f, 0.5f, 1, true},    {0.0f, 1.0f, 0, true},    {1.0f, 0.0f, 1, true},   {0.5f, 0.5f, 2, false},
        {0.5f, 0.5f, 255, false}, {NaN, 0.5f, 1, false},    {0.5f, NaN, 0, false},   {INF, 0.5f, 1, false},
        {0.5f, -INF, 1, false},   {-0.01f, 0.5f, 1, false}, {0.5f, 1.01f, 0, false}, {1e30f, 0.5f, 0, false},
    };
    for (const CCase& kCase : akCases)
        EXPECT_EQ(CGuiMiniMap::IsPingValid(kCase.m_fX, kCase.m_fY, kCase.m_uiKind), kCase.m_bValid)
            << kCase.m_fX << "," << kCase.m_fY << " kind " << kCase.m_uiKind;
}
} // namespace
