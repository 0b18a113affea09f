// The mini-map's level picture (built from the path grid, outlined, shown
// as one texture, kept as a picture in the user folder) and its mapping.
#include "Sdk/Common/Log.h"
#include "Sdk/Data/Image.h"
#include "Sdk/File/FileOperations.h"
#include "Sdk/File/System.h"
#include "Sdk/GUI/GuiGuard.h"
#include "Sdk/NiCegui/NiCeguiRenderer.h"
#include "Thalk/DataInfo/LevelInfo.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"
#include "Thalk/Game/PathFind/PathFind.h"
#include "Thalk/Gui/GuiManager.h"
#include "Thalk/Gui/GuiSystem.h"
#include "Thalk/Gui/Match/GuiMiniMap.h"

#include <CEGUI/BasicImage.h>
#include <CEGUI/CEGUI.h>
#include <CEGUI/ImageManager.h>

#include <cmath>
#include <filesystem>

namespace Thalk
{
namespace
{
// Out of 255, so the ground lets about 39 percent of its colour through. It must not be 0, because
// the outline pass of BuildPicture recognises ground by an alpha other than 0.
constexpr std::uint8_t GROUND_ALPHA = 100;
constexpr std::int32_t OUTLINE = 3;
constexpr const char* FULL_IMAGE = "MiniMapTacTac/full_image";

// Gives the offset of a pixel's red byte; its alpha lies 3 bytes further. Pixel (2, 1) starts at
// (800 + 2) * 4 = 3208 and has its alpha at 3211. The range is not checked, so callers keep to the
// picture.
std::size_t PixelIndex(std::int32_t iX, std::int32_t iY)
{
    return (static_cast<std::size_t>(iY) * CGuiMiniMap::PICTURE_WIDTH + static_cast<std::size_t>(iX)) * 4;
}

// These cell values stay transparent in the picture; every other value is drawn as ground.
bool IsClearCell(std::int32_t iValue)
{
    return iValue == 2 || iValue == 4 || iValue == 5;
}
} // namespace

// The smaller of the two scales decides, so that the whole grid fits. A grid of 100 x 50 has
// scales 8 and 12: the level takes 400 of the 600 rows, the band size is 100 and the vertical
// scale drops to 8. A grid of 50 x 50 has 16 and 12: it takes 600 columns, again with a band size
// of 100.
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
    // Equal scales take the other branch and give a band size of 0, as for 80 x 60 cells at 10
    // pixels each.
    if (kBands.m_fScaleY > kBands.m_fScaleX)
    {
        kBands.m_bVertical = true;
        kBands.m_iBandSize = static_cast<std::int32_t>(
            (fHeight - static_cast<float>(static_cast<std::int32_t>(kBands.m_fScaleX * fCellsY))) * 0.5f);
        // The band was cut to whole pixels, so the scale is computed again from the rows really
        // left. For 300 x 200 cells the band is 33 and the scale 534 / 200 = 2.67, slightly more
        // than the horizontal 2.667; the cells then fill the level's rows exactly.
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

// The level's upper Y edge maps to 0, since the map's y runs down. Nothing is clamped: a point
// outside the bounds comes out beyond the level's part of the picture.
void CGuiMiniMap::WorldToMap(const CMiniMapBounds& kBounds, const CMiniMapBands& kBands, const CMiniMapView& kView,
                             float fWorldX, float fWorldY, float& fMapX, float& fMapY)
{
    const float fExtentX = kBounds.m_fMaxX - kBounds.m_fMinX;
    const float fExtentY = kBounds.m_fMaxY - kBounds.m_fMinY;
    const float fBx = fExtentX > 0.0f ? (fWorldX - kBounds.m_fMinX) / fExtentX : 0.0f;
    const float fBy = fExtentY > 0.0f ? (kBounds.m_fMaxY - fWorldY) / fExtentY : 0.0f;
    // The whole empty space lies on one side, so it counts twice the band size, and BuildPicture
    // must place the level the same way. With a band size of 100 beside the level, a point halfway
    // across lands at 0.25 + 0.75 * 0.5 = 0.625.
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
    // An angle of exactly 0 leaves the view's offset unapplied too, whereas UnrotateMapPoint adds
    // it at any angle.
    if (kView.m_fAngle != 0.0f)
        RotateMapPoint(kView, fMapX, fMapY);
}

// The offset moves the viewed point to the centre first, then the turn is made about it. X is
// stretched by the aspect for the turn, since a share of the width and a share of the height are
// different pixel lengths. With aspect 2, no offset and a quarter turn, (0.75, 0.5) becomes (0.5,
// 1.0). The aspect must not be 0.
void CGuiMiniMap::RotateMapPoint(const CMiniMapView& kView, float& fX, float& fY)
{
    const float fM = (fX - kView.m_fOffsetX - 0.5f) * kView.m_fAspect;
    const float fN = fY - kView.m_fOffsetY - 0.5f;
    const float fCos = std::cos(kView.m_fAngle);
    const float fSin = std::sin(kView.m_fAngle);
    fX = (fCos * fM - fSin * fN) / kView.m_fAspect + 0.5f;
    fY = fSin * fM + fCos * fN + 0.5f;
}

// Undoes RotateMapPoint in reverse order: the turn by the negative angle about the centre comes
// first, the offset is added last. With aspect 2 and a quarter turn, (0.5, 1.0) comes back as
// (0.75, 0.5).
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

// The result has 800 * 600 * 4 bytes whatever the input. The first pass sets only the alpha of the
// ground, the second adds the outline on the clear side of its edge, so the outline takes no
// ground away.
std::vector<std::uint8_t> CGuiMiniMap::BuildPicture(const std::vector<std::int32_t>& viCells, std::int32_t iGridWidth,
                                                    std::int32_t iGridHeight,
                                                    const std::vector<std::uint8_t>* pBackground)
{
    const std::int32_t W = PICTURE_WIDTH;
    const std::int32_t H = PICTURE_HEIGHT;
    const std::size_t uiBytes = static_cast<std::size_t>(W) * H * 4;
    // A background of any other size is treated as none, because it is indexed with the picture's
    // own offsets.
    const bool bBackground = pBackground != nullptr && pBackground->size() == uiBytes;
    // First pass: the ground at alpha 100 (the background's colour, else black).
    std::vector<std::uint8_t> vGround = bBackground ? *pBackground : std::vector<std::uint8_t>(uiBytes, 0);
    // The background's own alpha is dropped, so only the cells decide what counts as ground.
    for (std::size_t i = 3; i < uiBytes; i += 4)
        vGround[i] = 0;
    // With an empty grid or too few cells the ground pass is skipped and the picture stays fully
    // clear. The cell lookup relies on this test, as its clamps need at least one column and one
    // row.
    const bool bCells = iGridWidth > 0 && iGridHeight > 0 &&
                        viCells.size() >= static_cast<std::size_t>(iGridWidth) * static_cast<std::size_t>(iGridHeight);
    const CMiniMapBands kBands = ComputeBands(iGridWidth, iGridHeight);
    const auto fnCell = [&](std::int32_t iX, std::int32_t iY)
    {
        // Indexes clamped: the last pixel of a side may round past the grid.
        const std::int32_t i = std::clamp(iX, 0, iGridWidth - 1);
        const std::int32_t j = std::clamp(iY, 0, iGridHeight - 1);
        return viCells[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * iGridWidth];
    };
    if (bCells)
    {
        const std::int32_t B = kBands.m_iBandSize;
        // The level's rows from the top: the grid's last row first.
        const std::int32_t iLevelRows = kBands.m_bVertical ? H - 2 * B : H;
        // Bands beside the level push it to the right edge, which leaves the empty columns on the
        // left.
        const std::int32_t iLevelLeft = kBands.m_bVertical ? 0 : 2 * B;
        for (std::int32_t y = 0; y < iLevelRows; ++y)
        {
            // Grid rows count upwards and picture rows downwards. With 400 level rows at 8 pixels
            // per cell, y = 0 gives 399 / 8, so row 49, and y = 399 gives row 0.
            const std::int32_t j = static_cast<std::int32_t>(std::floor((iLevelRows - 1 - y) / kBands.m_fScaleY));
            for (std::int32_t x = iLevelLeft; x < W; ++x)
            {
                const std::int32_t i = static_cast<std::int32_t>(std::floor((x - iLevelLeft) / kBands.m_fScaleX));
                vGround[PixelIndex(x, y) + 3] = IsClearCell(fnCell(i, j)) ? 0 : GROUND_ALPHA;
            }
        }
    }
    // Second pass: a clear pixel next to the ground (7 x 7) becomes the outline.
    std::vector<std::uint8_t> vPicture = vGround;
    // Ground is looked for in vGround while the outline goes into vPicture. With a single buffer
    // each new outline pixel would count as ground for the next one, and the outline would spread
    // across the picture.
    for (std::int32_t y = 0; y < H; ++y)
        for (std::int32_t x = 0; x < W; ++x)
        {
            const std::size_t uiAt = PixelIndex(x, y);
            if (vGround[uiAt + 3] != 0)
                continue;
            bool bNear = false;
            // The square is cut at the picture's edges, so at y = 0 only rows 0 to 3 are searched.
            // The inner break leaves one row only; the test of bNear in the outer loop ends the
            // search.
            for (std::int32_t v = std::max(0, y - OUTLINE); v <= std::min(H - 1, y + OUTLINE) && !bNear; ++v)
                for (std::int32_t u = std::max(0, x - OUTLINE); u <= std::min(W - 1, x + OUTLINE); ++u)
                    if (vGround[PixelIndex(u, v) + 3] != 0)
                    {
                        bNear = true;
                        break;
                    }
            if (!bNear)
                continue;
            // The outline shows the background at full strength, or white without one. Where
            // ground starts at x = 200, the pixels 197 to 199 become outline.
            for (std::size_t c = 0; c < 3; ++c)
                vPicture[uiAt + c] = bBackground ? (*pBackground)[uiAt + c] : 255;
            vPicture[uiAt + 3] = 255;
        }
    return vPicture;
}

std::vector<std::uint8_t> CGuiMiniMap::ReadBackground(const std::string& strFile)
{
    std::vector<std::uint8_t> vPicture;
    std::error_code error;
    // The overload with an error code reports a bad path as false instead of throwing.
    if (strFile.empty() || !std::filesystem::is_regular_file(strFile, error))
        return vPicture;
    Sdk::CImage kImage;
    std::uint32_t uiWidth = 0;
    std::uint32_t uiHeight = 0;
    std::vector<std::uint8_t> vSource;
    // The pixel count is checked against the stated size because the copy below indexes the source
    // without further tests. Any failure returns the vector still empty, which BuildMapImage takes
    // as no background.
    if (!kImage.Init() || !kImage.Load(Sdk::CPath(strFile)) || !kImage.GetPixelsRGBA(0, uiWidth, uiHeight, vSource) ||
        uiWidth == 0 || uiHeight == 0 || vSource.size() < std::size_t(uiWidth) * uiHeight * 4)
        return vPicture;
    // The kit keeps the first row at the bottom; the picture's first row is the top.
    vPicture.resize(std::size_t(PICTURE_WIDTH) * PICTURE_HEIGHT * 4);
    for (std::int32_t y = 0; y < PICTURE_HEIGHT; ++y)
    {
        // Takes the nearest source row, counted from the bottom. For a source 300 rows high, y = 0
        // reads row 299 and y = 599 reads row 0. Multiplying before dividing keeps the integer
        // result within the source.
        const std::uint32_t uiSourceY = uiHeight - 1 - std::uint32_t(y) * uiHeight / PICTURE_HEIGHT;
        for (std::int32_t x = 0; x < PICTURE_WIDTH; ++x)
        {
            const std::uint32_t uiSourceX = std::uint32_t(x) * uiWidth / PICTURE_WIDTH;
            std::copy_n(vSource.data() + (std::size_t(uiSourceY) * uiWidth + uiSourceX) * 4, 4,
                        vPicture.data() + PixelIndex(x, y));
        }
    }
    return vPicture;
}

std::string CGuiMiniMap::GetCachePath(const std::string& strDataFolder, const std::string& strUserFolder,
                                      const std::string& strLevel, bool& bWrite)
{
    // Cleared first, so that each early return below leaves the caller with nothing to write.
    bWrite = false;
    // The name becomes part of both paths, so it is checked before either is built.
    if (!IsSafeLevelName(strLevel))
        return std::string();
    const std::filesystem::path kOwn =
        std::filesystem::path(strDataFolder) / "3d" / "Level" / strLevel / (strLevel + ".tga");
    std::error_code error;
    // The level's own picture wins, and bWrite stays false so that it is never overwritten.
    if (!strDataFolder.empty() && std::filesystem::is_regular_file(kOwn, error))
        return kOwn.string();
    if (strUserFolder.empty())
        return std::string();
    const std::filesystem::path kUser = std::filesystem::path(strUserFolder) / "MiniMap" / (strLevel + ".tga");
    // An existing copy is kept, even if the grid has changed since; delete it to have it written
    // anew. A failed check counts as not existing and leads to a try at writing.
    bWrite = !std::filesystem::exists(kUser, error);
    return kUser.string();
}

// The order matters: the window lets the image go, then the image is destroyed, then the texture
// it draws from. The flag is cleared first, so a second call does nothing.
void CGuiMiniMap::ReleasePicture()
{
    if (!m_bPicture)
        return;
    m_bPicture = false;
    if (m_pPicture != nullptr)
        Sdk::GuiGuard("letting the map picture go", [&] { m_pPicture->setProperty("Image", ""); });
    // The singletons are asked for as pointers and tested, which lets this run when CEGUI is
    // already shut down.
    CEGUI_TRY
    {
        if (CEGUI::ImageManager* pImages = CEGUI::ImageManager::getSingletonPtr();
            pImages && pImages->isDefined(FULL_IMAGE))
            pImages->destroy(FULL_IMAGE);
        if (CEGUI::System* pSystem = CEGUI::System::getSingletonPtr())
            if (CEGUI::Renderer* pRenderer = pSystem->getRenderer();
                pRenderer && pRenderer->isTextureDefined(IMAGE_SET))
                pRenderer->destroyTexture(IMAGE_SET);
    }
    CEGUI_CATCH(...) {}
}

// Copies the grid's base values into the row order that BuildPicture reads and passes the grid's
// bounds on. A grid that is not built counts as 0 x 0, which gives a clear picture.
bool CGuiMiniMap::BuildMapImage(const CPathFind& kGrid, const std::string& strLevel)
{
    const std::int32_t iWidth = kGrid.IsBuilt() ? kGrid.GetWidth() : 0;
    const std::int32_t iHeight = kGrid.IsBuilt() ? kGrid.GetHeight() : 0;
    // The sizes are held at 0 or above, as a negative one would turn into a huge unsigned count.
    std::vector<std::int32_t> viCells(static_cast<std::size_t>(std::max(iWidth, 0)) * std::max(iHeight, 0));
    for (std::int32_t j = 0; j < iHeight; ++j)
        for (std::int32_t i = 0; i < iWidth; ++i)
            viCells[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * iWidth] = kGrid.GetBaseCell(i, j);
    NiPoint2 kMin;
    NiPoint2 kMax;
    kGrid.GetBounds(kMin, kMax);
    return BuildMapImage(viCells, iWidth, iHeight, CMiniMapBounds{kMin.x, kMin.y, kMax.x, kMax.y}, strLevel);
}

bool CGuiMiniMap::BuildMapImage(const std::vector<std::int32_t>& viCells, std::int32_t iWidth, std::int32_t iHeight,
                                const CMiniMapBounds& kBounds, const std::string& strLevel)
{
    // Bands and bounds are stored before any step that can fail, so they belong to the new level
    // even when false is returned.
    m_kBands = ComputeBands(iWidth, iHeight);
    m_kBounds = kBounds;
    CGuiManager* pManager = CGuiManager::GetCurrent();
    CGuiSystem* pSystem = pManager ? pManager->GetGuiSystem() : nullptr;
    // Each link of this chain may be null. The background path is then empty, ReadBackground
    // returns nothing and the picture gets black ground with a white outline.
    Sdk::CFileSystem* pFiles = pSystem ? pSystem->GetFileSystem() : nullptr;
    const std::string strBackground = pFiles ? pFiles->GetFullPath(Sdk::CPath(BACKGROUND_FILE)).ToString() : "";
    const std::vector<std::uint8_t> vBackground = ReadBackground(strBackground);
    const std::vector<std::uint8_t> vPicture =
        BuildPicture(viCells, iWidth, iHeight, vBackground.empty() ? nullptr : &vBackground);
    // The previous level's picture must go first: the block below creates nothing while its image
    // or texture name is still taken.
    ReleasePicture();
    bool bShown = false;
    CEGUI_TRY
    {
        CEGUI::System* pCegui = CEGUI::System::getSingletonPtr();
        CEGUI::Renderer* pRenderer = pCegui ? pCegui->getRenderer() : nullptr;
        CEGUI::ImageManager* pImages = CEGUI::ImageManager::getSingletonPtr();
        if (pRenderer != nullptr && pImages != nullptr && m_pPicture != nullptr && !pImages->isDefined(FULL_IMAGE) &&
            !pRenderer->isTextureDefined(IMAGE_SET))
        {
            const CEGUI::Sizef kSize(static_cast<float>(PICTURE_WIDTH), static_cast<float>(PICTURE_HEIGHT));
            CEGUI::Texture& kTexture = pRenderer->createTexture(IMAGE_SET);
            kTexture.loadFromMemory(vPicture.data(), kSize, CEGUI::Texture::PF_RGBA);
            auto& kImage = static_cast<CEGUI::BasicImage&>(pImages->create("BasicImage", FULL_IMAGE));
            kImage.setTexture(&kTexture);
            kImage.setArea(CEGUI::Rectf(0.0f, 0.0f, kSize.d_width, kSize.d_height));
            // Without automatic scaling the image keeps its size in picture pixels whatever the
            // screen's resolution.
            kImage.setAutoScaled(CEGUI::ASM_Disabled);
            m_pPicture->setProperty("Image", FULL_IMAGE);
            m_pPicture->setVisible(true);
            m_bPicture = true;
            bShown = true;
        }
    }
    CEGUI_CATCH(...) {}
    // A picture that could not be shown is not written to the user folder either.
    if (!bShown)
    {
        Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "Cannot create image set for RTT");
        return false;
    }
    // The copy beside the user's files, never in the data folder.
    const CGameActorsHost* pHost = GetGameActorsHost();
    bool bWrite = false;
    const std::string strCache = GetCachePath(pFiles ? pFiles->GetFullPath(Sdk::CPath("")).ToString() : "",
                                              pHost ? pHost->GetUserFolder() : "", strLevel, bWrite);
    if (bWrite)
    {
        std::error_code error;
        // The error is not looked at here: if the folder is missing, the save below fails and is
        // logged.
        std::filesystem::create_directories(std::filesystem::path(strCache).parent_path(), error);
        // The kit keeps images with their first row at the bottom.
        std::vector<std::uint8_t> vFlipped(vPicture.size());
        const std::size_t uiRow = std::size_t(PICTURE_WIDTH) * 4;
        // Row 0 of the picture goes to row 599 of the copy, 3200 bytes at a time.
        for (std::int32_t y = 0; y < PICTURE_HEIGHT; ++y)
            std::copy_n(vPicture.data() + std::size_t(y) * uiRow, uiRow,
                        vFlipped.data() + std::size_t(PICTURE_HEIGHT - 1 - y) * uiRow);
        Sdk::CImage kImage;
        // The steps stop at the first that fails. A failed write is only logged, since the result
        // tells whether the picture is shown, not whether it was kept.
        if (!kImage.Init() || !kImage.Create(PICTURE_WIDTH, PICTURE_HEIGHT, Sdk::CImage::FORMAT_RGBA) ||
            !kImage.SetPixels(vFlipped.data(), Sdk::CImage::FORMAT_RGBA) || !kImage.Save(Sdk::CPath(strCache)))
            Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "The mini-map picture \"%s\" was not written",
                              strCache.c_str());
    }
    return true;
}
} // namespace Thalk
