#pragma once

#include "Platform/Gamebryo/NiMath.h"

#include <memory>
#include <string>

namespace CEGUI
{
class Window;
}

namespace Gfx
{
class CRenderer;
namespace Win32
{
class CDX9RenderTarget;
}
} // namespace Gfx

namespace Thalk
{
class CGuiCustomScene;
namespace GC
{
namespace Hero
{
class Hero;
}
} // namespace GC

namespace Gui
{
// A live 3D hero in a 2D image window: an off-screen target of the game
// renderer, shown in the window as the image "RTTScene_NN/full_image", into
// which Render draws the attached scene. Owned by its screen, never shared.
class GuiCustomViewer
{
public:
    static constexpr unsigned int COLOR_FORMAT = 21; // D3DFMT_A8R8G8B8
    static constexpr unsigned int DEPTH_FORMAT = 77; // D3DFMT_D24X8

    // Null without renderer.
    static std::unique_ptr<GuiCustomViewer> Create(CEGUI::Window* pWindow, int iWidth, int iHeight,
                                                   Gfx::CRenderer* pRenderer);
    GuiCustomViewer(CEGUI::Window* pWindow, int iWidth, int iHeight, Gfx::CRenderer* pRenderer);
    virtual ~GuiCustomViewer();
    GuiCustomViewer(const GuiCustomViewer&) = delete;
    GuiCustomViewer& operator=(const GuiCustomViewer&) = delete;

    std::string GetWindowName() const;
    void SetVisible(bool bVisible);
    // The scene stays the cache's; null detaches it.
    void SetScene(CGuiCustomScene* pScene);
    CGuiCustomScene* GetScene() const { return m_pScene; }
    // Draws the scene into the target over the background (or the screen
    // mode's green), then leaves the renderer's clear colour black.
    void Render(const NiColorA& kBackground);
    // Width over height of the window's pixels; 1 without window or size.
    float GetWindowAspectRatio() const;

    const std::string& GetImageSetName() const { return m_sImageSetName; }
    Gfx::Win32::CDX9RenderTarget* GetRenderTarget() const { return m_pRenderTarget.get(); }

    // The game's screen mode (the GUI host's), where previews are cleared to
    // green for keying.
    static bool IsScreenMode();

private:
    CEGUI::Window* m_pWindow;
    std::unique_ptr<Gfx::Win32::CDX9RenderTarget> m_pRenderTarget;
    std::string m_sImageSetName;
    Gfx::CRenderer* m_pRenderer;
    CGuiCustomScene* m_pScene = nullptr;
};

// A hero drawn once into a viewer, as the thumbnails of the start menus and
// the hero pop-up show it: the thumbnail scene of the hero's class in the
// hero's look, cached under a key ending with the suffix, seen from the
// thumbnails' camera turned by the camera value. Without a scene the
// viewer's window is hidden; without a viewer nothing happens.
void RenderHeroThumbnail(GuiCustomViewer* pViewer, Gfx::CRenderer* pRenderer, const GC::Hero::Hero& kHero,
                         const NiColorA& kBackground, float fCameraValue, const std::string& strKeySuffix);
// The same for a hero told by its class name and its look (the customisation
// text the menus exchange), from the thumbnail scene of its class, the camera
// at that distance; a name that is no class's hides the viewer's window.
constexpr float THUMBNAIL_CAMERA_DISTANCE = 1.1f;
void RenderCustomThumbnail(GuiCustomViewer* pViewer, Gfx::CRenderer* pRenderer, const std::string& strClass,
                           const std::string& strLook, const NiColorA& kBackground, float fYaw,
                           float fDistance = THUMBNAIL_CAMERA_DISTANCE);
} // namespace Gui
} // namespace Thalk
