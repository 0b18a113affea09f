/*
 * Shows what a render target draws inside a GUI window. The target's device texture is wrapped as
 * an external CEGUI texture, an image covering it is defined on top, and the window's "Image"
 * property points at that image. Texture and image are both found again by the one name, so the
 * caller keeps that name as its handle for refreshing after a device reset and for releasing at
 * the end.
 */
#include "Thalk/Gui/GuiRTT.h"

#include "Gfx/Win32/DX9RenderTarget.h"
#include "Sdk/Common/Assert.h"
#include "Sdk/NiCegui/NiCeguiRenderer.h"

#include <CEGUI/BasicImage.h>
#include <CEGUI/ImageManager.h>
#include <CEGUI/System.h>
#include <CEGUI/Window.h>

#include <cstdio>

namespace Thalk
{
namespace Gui
{
namespace
{
constexpr const char* FULL_IMAGE = "/full_image";

// Both the peek at the next index and MakeRTTImage go through this reference, so they see the same
// counter.
int& NextIndex()
{
    static int s_iNext = 0;
    return s_iNext;
}

Sdk::NiCeguiRenderer* GetGuiRenderer()
{
    CEGUI::System* pSystem = CEGUI::System::getSingletonPtr();
    return pSystem ? dynamic_cast<Sdk::NiCeguiRenderer*>(pSystem->getRenderer()) : nullptr;
}

// 0 stands for "no texture yet", for a null target as well as for one without a texture; the
// callers test for it.
uint32_t DeviceTexture(const Gfx::Win32::CDX9RenderTarget* pTarget)
{
    return pTarget && pTarget->GetTexture() ? pTarget->GetTexture()->GetHandle() : 0;
}
} // namespace

std::string MakeRTTImageName(int iIndex)
{
    // Two digits are a minimum, not a limit: 7 gives "RTTScene_07" and 123 gives "RTTScene_123".
    // The buffer holds even the longest int.
    char szName[32];
    std::snprintf(szName, sizeof(szName), "RTTScene_%02d", iIndex);
    return szName;
}

int GetNextRTTImageIndex()
{
    return NextIndex();
}

std::string MakeRTTImage(CEGUI::Window* pWindow, Gfx::Win32::CDX9RenderTarget* pTarget)
{
    const std::string strName = MakeRTTImageName(NextIndex());
    if (!CreateRTTImage(pWindow, pTarget, strName))
        return std::string();
    ++NextIndex();
    return strName;
}

bool CreateRTTImage(CEGUI::Window* pWindow, Gfx::Win32::CDX9RenderTarget* pTarget, const std::string& strName)
{
    if (pWindow == nullptr)
    {
        SDK_ASSERT_TEXT(false, "false", "Null Window For Image");
        return false;
    }
    if (pTarget == nullptr)
    {
        SDK_ASSERT_TEXT(false, "pRTT", "No Render Target specified");
        return false;
    }
    if (!pWindow->isPropertyPresent("Image"))
    {
        SDK_ASSERT_TEXT(false, "false", "Cannot find Image Property on Image Window");
        return false;
    }
    pWindow->setVisible(false);
    Sdk::NiCeguiRenderer* pRenderer = GetGuiRenderer();
    const uint32_t uiHandle = DeviceTexture(pTarget);
    CEGUI::ImageManager* pImages = CEGUI::ImageManager::getSingletonPtr();
    const CEGUI::String strImage = strName + FULL_IMAGE;
    // Both names must be free before either object is created, so that a refusal leaves no texture
    // without its image.
    if (pRenderer == nullptr || uiHandle == 0 || pImages == nullptr || pImages->isDefined(strImage) ||
        pRenderer->isTextureDefined(strName))
    {
        SDK_ASSERT_TEXT(false, "false", "Cannot create image set for RTT");
        return false;
    }
    const CEGUI::Sizef kSize(static_cast<float>(pTarget->GetWidth()), static_cast<float>(pTarget->GetHeight()));
    auto& kTexture = static_cast<Sdk::NiCeguiTexture&>(pRenderer->createTexture(strName));
    kTexture.SetExternal(uiHandle, kSize);
    auto& kImage = static_cast<CEGUI::BasicImage&>(pImages->create("BasicImage", strImage));
    kImage.setTexture(&kTexture);
    // The device keeps a target's rows from the bottom up, CEGUI reads
    // textures from the top down: the image runs from the last row up.
    kImage.setArea(CEGUI::Rectf(0.0f, kSize.d_height, kSize.d_width, 0.0f));
    kImage.setOffset(CEGUI::Vector2f(0.0f, 0.0f));
    // Without auto-scaling the image keeps the target's pixel size whatever the display
    // resolution.
    kImage.setAutoScaled(CEGUI::ASM_Disabled);
    pWindow->setProperty("Image", strImage);
    pWindow->setVisible(true);
    return true;
}

void RefreshRTTImage(const std::string& strName, Gfx::Win32::CDX9RenderTarget* pTarget)
{
    Sdk::NiCeguiRenderer* pRenderer = GetGuiRenderer();
    const uint32_t uiHandle = DeviceTexture(pTarget);
    if (pRenderer == nullptr || uiHandle == 0 || strName.empty() || !pRenderer->isTextureDefined(strName))
        return;
    // Only the handle is exchanged; the size recorded at creation is kept, and the image, which
    // refers to this texture object, needs no change.
    auto& kTexture = static_cast<Sdk::NiCeguiTexture&>(pRenderer->getTexture(strName));
    if (kTexture.GetHandle() != uiHandle)
        kTexture.SetExternal(uiHandle, kTexture.getSize());
}

void ReleaseRTTImage(CEGUI::Window* pWindow, const std::string& strName)
{
    // The window lets go of the image before the image goes.
    if (pWindow != nullptr && pWindow->isPropertyPresent("Image"))
        pWindow->setProperty("Image", "");
    // The image goes before the texture it refers to. Each is looked up first, so releasing a name
    // twice or one that was never made does nothing.
    CEGUI_TRY
    {
        if (CEGUI::ImageManager* pImages = CEGUI::ImageManager::getSingletonPtr())
            if (pImages->isDefined(strName + FULL_IMAGE))
                pImages->destroy(strName + FULL_IMAGE);
        if (Sdk::NiCeguiRenderer* pRenderer = GetGuiRenderer())
            if (pRenderer->isTextureDefined(strName))
                pRenderer->destroyTexture(strName);
    }
    CEGUI_CATCH(...) {}
    // A null window is only reported: the image and texture are already gone by now.
    if (pWindow == nullptr)
        SDK_ASSERT_TEXT(false, "false", "Null Window For Image");
}
} // namespace Gui
} // namespace Thalk
