#include "Platform/Gamebryo/NiDX9Device.h"
#include "Platform/Gamebryo/NiDX9Renderer.h"
#include "Sdk/Common/Assert.h"
#include "Sdk/NiCegui/NiCeguiRenderer.h"

#include <CEGUI/DataContainer.h>
#include <CEGUI/ImageCodec.h>
#include <CEGUI/ResourceProvider.h>
#include <CEGUI/System.h>

#include <algorithm>
#include <cstring>

namespace Sdk
{
namespace
{
// The largest side a GUI image may have: a hostile file cannot ask for more.
constexpr float kMaxSide = 8192.0f;

bool ValidSize(const CEGUI::Sizef& kSize)
{
    return kSize.d_width >= 1.0f && kSize.d_height >= 1.0f && kSize.d_width <= kMaxSide && kSize.d_height <= kMaxSide;
}
} // namespace

NiCeguiTexture::NiCeguiTexture(NiCeguiRenderer& owner, const CEGUI::String& strName)
    : m_kOwner(owner), m_strName(strName)
{
}

NiCeguiTexture::~NiCeguiTexture()
{
    ReleaseHandle();
}

void NiCeguiTexture::ReleaseHandle()
{
    if (m_uiHandle != 0 && !m_bExternal && m_kOwner.GetEngine().GetDevice() != nullptr)
    {
        m_kOwner.GetDevice().DestroyTexture(m_uiHandle);
    }
    m_uiHandle = 0;
    m_bExternal = false;
}

void NiCeguiTexture::SetSizes(const CEGUI::Sizef& kSize)
{
    m_kSize = kSize;
    m_kDataSize = kSize;
    m_kTexelScaling = CEGUI::Vector2f(kSize.d_width > 0.0f ? 1.0f / kSize.d_width : 0.0f,
                                      kSize.d_height > 0.0f ? 1.0f / kSize.d_height : 0.0f);
}

void NiCeguiTexture::Upload()
{
    ReleaseHandle();
    m_uiHandle = m_kOwner.GetDevice().CreateTexture(static_cast<unsigned int>(m_kSize.d_width),
                                                    static_cast<unsigned int>(m_kSize.d_height), m_vPixels.data());
}

void NiCeguiTexture::Remake()
{
    // The old device took its handle along; an external one is its owner's.
    if (m_bExternal)
    {
        return;
    }
    m_uiHandle = 0;
    if (!m_vPixels.empty())
    {
        Upload();
    }
}

void NiCeguiTexture::SetSize(const CEGUI::Sizef& kSize)
{
    ReleaseHandle();
    m_vPixels.clear();
    if (!ValidSize(kSize))
    {
        SDK_ASSERT_TEXT(false, "false", "Failed to create texture of specified size: D3D Texture creation failed.");
        return;
    }
    const CEGUI::Sizef kWhole(static_cast<float>(static_cast<unsigned int>(kSize.d_width)),
                              static_cast<float>(static_cast<unsigned int>(kSize.d_height)));
    m_vPixels.assign(static_cast<size_t>(kWhole.d_width) * static_cast<size_t>(kWhole.d_height) * 4, 0);
    SetSizes(kWhole);
    Upload();
}

void NiCeguiTexture::SetExternal(uint32_t uiHandle, const CEGUI::Sizef& kSize)
{
    ReleaseHandle();
    m_vPixels.clear();
    m_uiHandle = uiHandle;
    m_bExternal = true;
    SetSizes(kSize);
}

void NiCeguiTexture::loadFromFile(const CEGUI::String& strFileName, const CEGUI::String& strResourceGroup)
{
    ReleaseHandle();
    if (strFileName.empty())
    {
        SDK_ASSERT_TEXT(false, "false", "Filename supplied for data loading must be valid");
        return;
    }
    CEGUI::System* pSystem = CEGUI::System::getSingletonPtr();
    CEGUI::ResourceProvider* pCeguiResourceProvider = pSystem ? pSystem->getResourceProvider() : nullptr;
    if (pCeguiResourceProvider == nullptr)
    {
        SDK_ASSERT_TEXT(false, "pCeguiResourceProvider", "No CEGUI resource provider available!");
        return;
    }
    CEGUI::RawDataContainer data;
    CEGUI::String strLoaded = strFileName;
    pCeguiResourceProvider->loadRawDataContainer(strLoaded, data, strResourceGroup);
    if (data.getDataPtr() == nullptr)
    {
        // The same image may ship as ".dds".
        const std::string strName = strFileName.c_str();
        const size_t uiDot = strName.rfind('.');
        const size_t uiSlash = strName.find_last_of("/\\");
        const std::string strStem = uiDot == std::string::npos || (uiSlash != std::string::npos && uiDot < uiSlash)
                                        ? strName
                                        : strName.substr(0, uiDot);
        strLoaded = (strStem + ".dds").c_str();
        pCeguiResourceProvider->loadRawDataContainer(strLoaded, data, strResourceGroup);
    }
    if (data.getDataPtr() == nullptr)
    {
        SDK_ASSERT_TEXT(false, "false", std::string(strFileName.c_str()) + " does not exist");
        return;
    }
    bool bDecoded = false;
    try
    {
        bDecoded = pSystem->getImageCodec().load(data, this) != nullptr && m_uiHandle != 0;
    }
    catch (...)
    {
        bDecoded = false;
    }
    pCeguiResourceProvider->unloadRawDataContainer(data);
    if (!bDecoded)
    {
        SDK_ASSERT_TEXT(false, "false",
                        "Failed to create Texture object from file '" + std::string(strFileName.c_str()) + "'.");
        return;
    }
    m_strFileName = strLoaded.c_str();
}

bool NiCeguiTexture::isPixelFormatSupported(const PixelFormat eFormat) const
{
    return eFormat == PF_RGBA || eFormat == PF_RGB;
}

void NiCeguiTexture::loadFromMemory(const void* pBuffer, const CEGUI::Sizef& kSize, PixelFormat eFormat)
{
    ReleaseHandle();
    if (pBuffer == nullptr || !ValidSize(kSize) || !isPixelFormatSupported(eFormat))
    {
        SDK_ASSERT_TEXT(false, "false", "Failed to create D3D texture");
        return;
    }
    const size_t uiWidth = static_cast<size_t>(kSize.d_width);
    const size_t uiHeight = static_cast<size_t>(kSize.d_height);
    m_vPixels.resize(uiWidth * uiHeight * 4);
    const auto* pucSource = static_cast<const uint8_t*>(pBuffer);
    if (eFormat == PF_RGBA)
    {
        std::memcpy(m_vPixels.data(), pucSource, m_vPixels.size());
    }
    else
    {
        for (size_t i = 0; i < uiWidth * uiHeight; ++i)
        {
            m_vPixels[i * 4 + 0] = pucSource[i * 3 + 0];
            m_vPixels[i * 4 + 1] = pucSource[i * 3 + 1];
            m_vPixels[i * 4 + 2] = pucSource[i * 3 + 2];
            m_vPixels[i * 4 + 3] = 255;
        }
    }
    SetSizes(CEGUI::Sizef(static_cast<float>(uiWidth), static_cast<float>(uiHeight)));
    Upload();
}

void NiCeguiTexture::blitFromMemory(const void* pSourceData, const CEGUI::Rectf& kArea)
{
    if (pSourceData == nullptr || m_vPixels.empty())
    {
        return;
    }
    const size_t uiWidth = static_cast<size_t>(m_kSize.d_width);
    const size_t uiHeight = static_cast<size_t>(m_kSize.d_height);
    const size_t uiLeft = static_cast<size_t>(std::max(kArea.left(), 0.0f));
    const size_t uiTop = static_cast<size_t>(std::max(kArea.top(), 0.0f));
    const size_t uiAreaWidth = static_cast<size_t>(std::max(kArea.getWidth(), 0.0f));
    const size_t uiAreaHeight = static_cast<size_t>(std::max(kArea.getHeight(), 0.0f));
    const auto* pucSource = static_cast<const uint8_t*>(pSourceData);
    for (size_t y = 0; y < uiAreaHeight && uiTop + y < uiHeight; ++y)
    {
        const size_t uiCopy = std::min(uiAreaWidth, uiWidth > uiLeft ? uiWidth - uiLeft : 0);
        std::memcpy(&m_vPixels[((uiTop + y) * uiWidth + uiLeft) * 4], pucSource + y * uiAreaWidth * 4, uiCopy * 4);
    }
    Upload();
}

void NiCeguiTexture::blitToMemory(void* pTargetData)
{
    if (pTargetData != nullptr && !m_vPixels.empty())
    {
        std::memcpy(pTargetData, m_vPixels.data(), m_vPixels.size());
    }
}
} // namespace Sdk
