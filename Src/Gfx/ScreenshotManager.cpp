/*
 * Saves the back buffer as a numbered image. TakeScreenshot settles the format, gets a free path
 * from GetNextFileName, reads the pixels from the renderer, turns the rows over and saves them
 * through the image class. Each failing step ends the call without a message, and the folder from
 * Init or SetFolder is the only state kept.
 */
#include "Gfx/ScreenshotManager.h"

#include "Platform/Gamebryo/NiDX9Renderer.h"
#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Format.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/Image.h"
#include "Sdk/File/FileOperations.h"
#include "Sdk/File/System.h"

#include <algorithm>
#include <vector>

namespace Gfx
{
namespace
{
// The position is the format index, so the order must match the numbers callers pass;
// TakeScreenshot also tests for 4, "dds".
const char* const kExtensions[CScreenshotManager::FORMAT_COUNT] = {"png", "tga", "bmp", "jpg", "dds"};

Sdk::CPath NumberedName(const Sdk::CPath& folder, const std::string& strBaseName, int iNumber, const char* pcExtension)
{
    // Number 7 gives "Screenshot_007.png"; 1000 simply takes four digits.
    return folder / Sdk::CPath(Sdk::Format("%s_%03d.%s", strBaseName.c_str(), iNumber, pcExtension));
}
} // namespace

const char* CScreenshotManager::GetExtension(int iFormat)
{
    return iFormat >= 0 && iFormat < FORMAT_COUNT ? kExtensions[iFormat] : nullptr;
}

bool CScreenshotManager::Init(const Sdk::CDataTree* pSettings, const Sdk::CFileSystem* pFileSystem)
{
    m_Folder = Sdk::CPath(".");
    if (pSettings != nullptr && pFileSystem != nullptr)
        m_Folder = pFileSystem->GetFullPath(Sdk::CPath(pSettings->GetChildString("Path", "")));
    // The result is not checked, as GetNextFileName tries again before each screenshot.
    Sdk::CreateDirectory(m_Folder);
    return true;
}

bool CScreenshotManager::GetNextFileName(int iFormat, const std::string& strBaseName, Sdk::CPath& path) const
{
    const char* pcExtension = GetExtension(iFormat);
    if (pcExtension == nullptr)
        return false;
    if (!Sdk::IsDirectory(m_Folder))
        Sdk::CreateDirectories(m_Folder);
    if (!Sdk::IsDirectory(m_Folder))
        return false;
    for (int iNumber = 1; iNumber <= MAX_NUMBER; ++iNumber)
    {
        bool bTaken = false;
        // With "Screenshot_001.jpg" present, a png request also moves on to 002.
        for (const char* pcOther : kExtensions)
            bTaken = bTaken || Sdk::Exists(NumberedName(m_Folder, strBaseName, iNumber, pcOther));
        if (!bTaken)
        {
            path = NumberedName(m_Folder, strBaseName, iNumber, pcExtension);
            return true;
        }
    }
    return false;
}

void CScreenshotManager::TakeScreenshot(int& iFormat, const std::string& strBaseName)
{
    SDK_ASSERT_TEXT(iFormat >= 0 && iFormat < FORMAT_COUNT, "(i>=0 && i<N)", "out of array range");
    // The format is a reference, so the caller's own variable becomes 0 too.
    if (iFormat < 0 || iFormat >= FORMAT_COUNT)
        iFormat = 0;
    Sdk::CPath path;
    if (!GetNextFileName(iFormat, strBaseName, path))
        return;
    NiDX9Renderer* pkRenderer = NiDX9Renderer::GetRenderer();
    if (pkRenderer == nullptr || pkRenderer->GetDevice() == nullptr)
        return;
    // The back buffer, whatever target the engine left bound after the frame
    // (the scene's own target holds the scene without the GUI drawn over it).
    NiDX9TextureRenderTargetPtr spBound = pkRenderer->GetRenderTarget();
    if (spBound != nullptr && !pkRenderer->SetRenderTarget(nullptr))
        return;
    const unsigned int uiWidth = pkRenderer->GetCreationParameters().m_uiWidth;
    const unsigned int uiHeight = pkRenderer->GetCreationParameters().m_uiHeight;
    std::vector<uint8_t> vucPixels;
    const bool bRead = pkRenderer->ReadPixels(0, 0, uiWidth, uiHeight, vucPixels);
    // Bound again before the read result is checked, so a failed read does not leave the engine
    // drawing to the back buffer.
    if (spBound != nullptr)
        pkRenderer->SetRenderTarget(spBound);
    if (!bRead)
        return;
    // DevIL keeps images with their first row at the bottom.
    const size_t uiRow = size_t(uiWidth) * 4;
    std::vector<uint8_t> vucFlipped(vucPixels.size());
    // With a height of 600, row 0 goes to row 599 and row 599 to row 0.
    for (unsigned int y = 0; y < uiHeight; ++y)
        std::copy_n(vucPixels.data() + size_t(y) * uiRow, uiRow, vucFlipped.data() + size_t(uiHeight - 1 - y) * uiRow);
    Sdk::CImage kImage;
    if (!kImage.Init() || !kImage.Create(uiWidth, uiHeight, Sdk::CImage::FORMAT_RGBA) ||
        !kImage.SetPixels(vucFlipped.data(), Sdk::CImage::FORMAT_RGBA))
        return;
    // Only the compressed format changes what is written.
    kImage.Save(path, iFormat == 4 ? Sdk::CImage::FORMAT_DXT5 : Sdk::CImage::FORMAT_RGBA,
                Sdk::CImage::DEFAULT_JPEG_QUALITY);
}
} // namespace Gfx
