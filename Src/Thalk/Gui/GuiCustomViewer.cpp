/*
 * Draws a hero scene into an off-screen render target and shows that target as the image of a
 * CEGUI window. A viewer owns its target and its image set, and borrows the window, the renderer
 * and the scene, which must stay valid while it uses them. SetScene has to come before Render,
 * which otherwise returns without drawing. The thumbnail functions take a scene from
 * CGuiCustomScene's cache, pose its camera, draw one frame and put the camera values back, since
 * the same scene can be handed out again.
 */
#include "Thalk/Gui/GuiCustomViewer.h"

#include "DelvornHeroData.pb.h"
#include "Gfx/Renderer.h"
#include "Gfx/Win32/DX9RenderTarget.h"
#include "Platform/Gamebryo/NiDX9SHController.h"
#include "Thalk/Gui/GuiCustomScene.h"
#include "Thalk/Gui/GuiGameHost.h"
#include "Thalk/Gui/GuiRTT.h"

#include <CEGUI/Window.h>

namespace Thalk
{
namespace Gui
{
namespace
{
// The thumbnails' camera: close, a little from above.
constexpr float THUMBNAIL_PITCH = 0.1f;

// The preview's own fog and light, read by the effects that know them.
void SetPreviewConstants()
{
    // These constants are global to the shaders, not kept per viewer, so Render sets them again
    // before each frame it draws.
    const float afCenter[3] = {0.0f, 0.0f, 0.0f};
    const float fFogMin = 20.0f;
    const float fFogMax = 25.0f;
    NiShaderConstants::UpdateGlobalShaderConstant("g_vFogCenter", sizeof(afCenter), afCenter);
    NiShaderConstants::UpdateGlobalShaderConstant("g_fFogMin", sizeof(fFogMin), &fFogMin);
    NiShaderConstants::UpdateGlobalShaderConstant("g_fFogMax", sizeof(fFogMax), &fFogMax);
}
} // namespace

// Only a missing renderer gives null. A viewer without a window or without a target is still
// returned; without a target its Render does nothing.
std::unique_ptr<GuiCustomViewer> GuiCustomViewer::Create(CEGUI::Window* pWindow, int iWidth, int iHeight,
                                                         Gfx::CRenderer* pRenderer)
{
    if (pRenderer == nullptr)
        return nullptr;
    return std::make_unique<GuiCustomViewer>(pWindow, iWidth, iHeight, pRenderer);
}

GuiCustomViewer::GuiCustomViewer(CEGUI::Window* pWindow, int iWidth, int iHeight, Gfx::CRenderer* pRenderer)
    : m_pWindow(pWindow), m_pRenderer(pRenderer)
{
    // The sizes are tested before the casts, which would turn -1 into 4294967295.
    if (pRenderer != nullptr && pRenderer->GetRenderTargetMgr() != nullptr && iWidth > 0 && iHeight > 0)
        m_pRenderTarget.reset(pRenderer->GetRenderTargetMgr()->CreateRenderTarget(
            static_cast<uint32_t>(iWidth), static_cast<uint32_t>(iHeight), COLOR_FORMAT, DEPTH_FORMAT, false, false));
    if (m_pWindow != nullptr)
    {
        // An empty name stands for "no image" from here on: SetVisible and the destructor both
        // test it.
        m_sImageSetName = MakeRTTImage(m_pWindow, m_pRenderTarget.get());
        // Without an image the window would show whatever it showed before.
        if (m_sImageSetName.empty())
            m_pWindow->setVisible(false);
    }
}

// The image is released before the target it was made from, so it never refers to a target already
// released. The window is used here too, so it must outlive a viewer that has an image.
GuiCustomViewer::~GuiCustomViewer()
{
    if (!m_sImageSetName.empty())
        ReleaseRTTImage(m_pWindow, m_sImageSetName);
    if (m_pRenderTarget)
        m_pRenderTarget->Release();
}

std::string GuiCustomViewer::GetWindowName() const
{
    return m_pWindow ? std::string(m_pWindow->getName().c_str()) : std::string();
}

void GuiCustomViewer::SetVisible(bool bVisible)
{
    // A request to show is ignored without an image, so a later SetVisible(true) cannot undo the
    // constructor's hiding.
    if (m_pWindow != nullptr)
        m_pWindow->setVisible(bVisible && !m_sImageSetName.empty());
}

void GuiCustomViewer::SetScene(CGuiCustomScene* pScene)
{
    // Borrowed, not owned: whoever destroys the scene must first pass null or another scene here.
    m_pScene = pScene;
    if (m_pScene != nullptr)
        m_pScene->SetAspectRatio(GetWindowAspectRatio());
}

float GuiCustomViewer::GetWindowAspectRatio() const
{
    float fWidth = 1.0f;
    float fHeight = 1.0f;
    if (m_pWindow != nullptr)
    {
        const CEGUI::Sizef& kSize = m_pWindow->getPixelSize();
        fWidth = kSize.d_width;
        fHeight = kSize.d_height;
    }
    // A collapsed window would divide by zero, so it gets 1, as does a viewer without a window;
    // 400 by 300 gives about 1.33.
    return fWidth > 0.0f && fHeight > 0.0f ? fWidth / fHeight : 1.0f;
}

void GuiCustomViewer::Render(const NiColorA& kBackground)
{
    // Returns before any renderer state is changed, so a skipped frame leaves the background
    // colour alone.
    if (m_pScene == nullptr || m_pScene->GetRoot() == nullptr || m_pScene->GetCamera() == nullptr || !m_pRenderTarget ||
        m_pRenderer == nullptr)
        return;
    SetPreviewConstants();
    Gfx::CRenderContext kContext;
    kContext.m_pScene = m_pScene->GetRoot();
    kContext.m_pCamera = m_pScene->GetCamera();
    kContext.m_pRenderer = m_pRenderer->GetEngineRenderer();
    kContext.m_fGlowThresholdOverride = 1.0f;
    kContext.m_fGlowStrengthOverride = 0.0f;
    kContext.m_pOutputTarget = m_pRenderTarget.get();
    // Set again although SetScene did it: the window may have been resized since, or the shared
    // scene shown in a viewer of another shape.
    m_pScene->SetAspectRatio(GetWindowAspectRatio());
    const NiColorA kScreenGreen(0.0f, 0.7f, 0.0f, 1.0f);
    // In screen mode the fixed green replaces the caller's background.
    m_pRenderer->SetBackgroundColor(IsScreenMode() ? kScreenGreen : kBackground);
    m_pRenderer->RenderFrame(&kContext);
    // The background colour is state of the shared renderer, so the preview's colour must not stay
    // for the next frame drawn. It becomes opaque black, not the value it had before.
    m_pRenderer->SetBackgroundColor(NiColorA(0.0f, 0.0f, 0.0f, 1.0f));
    RefreshRTTImage(m_sImageSetName, m_pRenderTarget.get());
}

bool GuiCustomViewer::IsScreenMode()
{
    const CGuiGameHost* pHost = GetGuiGameHost();
    // Without a host the answer is no, and the caller's background is used.
    return pHost != nullptr && pHost->IsScreenMode();
}

namespace
{
// One still picture of the scene from the thumbnails' camera turned by the
// yaw, at that distance; the scene's own camera is put back after it.
void DrawThumbnail(GuiCustomViewer& kViewer, CGuiCustomScene& kScene, const NiColorA& kBackground, float fYaw,
                   float fDistance)
{
    // Read before the pose below overwrites them; the scene comes from the cache, and its next
    // user expects its own camera.
    const float fSceneYaw = kScene.GetYaw();
    const float fScenePitch = kScene.GetPitch();
    const float fSceneDistance = kScene.GetDistance();
    kScene.SetYaw(fYaw);
    kScene.SetPitch(THUMBNAIL_PITCH);
    kScene.SetDistance(fDistance);
    // A zero step updates the scene without any time passing.
    const int32_t iStep = 0;
    kScene.Update(iStep);
    // Aimed at the hero at once: the turning preview eases its aim over the
    // frames, a still picture has none.
    kScene.UpdateCamera(true);
    kViewer.SetScene(&kScene);
    kViewer.Render(kBackground);
    // Detached at once, so the viewer keeps no pointer to a cached scene that may be destroyed
    // later.
    kViewer.SetScene(nullptr);
    // These setters only store the values; the camera takes them at its next update.
    kScene.SetYaw(fSceneYaw);
    kScene.SetPitch(fScenePitch);
    kScene.SetDistance(fSceneDistance);
}
} // namespace

void RenderHeroThumbnail(GuiCustomViewer* pViewer, Gfx::CRenderer* pRenderer, const GC::Hero::Hero& kHero,
                         const NiColorA& kBackground, float fCameraValue, const std::string& strKeySuffix)
{
    if (pViewer == nullptr)
        return;
    pViewer->SetVisible(true);
    // Filled before the scene is requested, because a scene loaded by that request takes over the
    // remembered camera. The values stay there after the call.
    CGuiCustomScene::CRememberedCamera& kCamera = CGuiCustomScene::RememberedCamera();
    kCamera.m_fDistance = THUMBNAIL_CAMERA_DISTANCE;
    kCamera.m_fPitch = THUMBNAIL_PITCH;
    kCamera.m_fYaw = fCameraValue;
    kCamera.m_bValid = true;
    CGuiCustomScene* pScene =
        CGuiCustomScene::GetSceneForHero(pRenderer, 0.5f, kHero, true, CGuiCustomScene::THUMBNAIL_SCENE, strKeySuffix);
    // Null comes from a class number outside 1 to 3; a missing root means that loading failed. The
    // window is hidden so that it does not show an older picture.
    if (pScene == nullptr || pScene->GetRoot() == nullptr)
    {
        pViewer->SetVisible(false);
        return;
    }
    DrawThumbnail(*pViewer, *pScene, kBackground, fCameraValue, THUMBNAIL_CAMERA_DISTANCE);
}

void RenderCustomThumbnail(GuiCustomViewer* pViewer, Gfx::CRenderer* pRenderer, const std::string& strClass,
                           const std::string& strLook, const NiColorA& kBackground, float fYaw, float fDistance)
{
    if (pViewer == nullptr)
        return;
    // Only the classes' own names: the model's files are found by them.
    bool bKnown = false;
    // Starts at class 1, so "Unknown" is not accepted, and the name is not null for any number in
    // this range.
    for (int32_t i = GuiCustom::MIN_HERO_CLASS; i <= GuiCustom::MAX_HERO_CLASS; ++i)
        bKnown = bKnown || strClass == GuiCustom::GetClassNameOfNumber(i);
    // The scene takes the look as the text tells it, not the look being
    // edited on this machine: the class's own first, then the text's.
    CGuiCustomScene* pScene =
        bKnown ? CGuiCustomScene::GetScene(pRenderer, strClass, std::string(), CGuiCustomScene::THUMBNAIL_SCENE, "")
               : nullptr;
    // An unknown class and a failed load end the same way, with the window hidden.
    if (pScene == nullptr || pScene->GetRoot() == nullptr)
    {
        pViewer->SetVisible(false);
        return;
    }
    // A text that does not parse changes nothing, so the picture then shows the default look.
    if (!strLook.empty())
        pScene->ApplyCustomXml(strLook);
    pViewer->SetVisible(true);
    DrawThumbnail(*pViewer, *pScene, kBackground, fYaw, fDistance);
}
} // namespace Gui
} // namespace Thalk
