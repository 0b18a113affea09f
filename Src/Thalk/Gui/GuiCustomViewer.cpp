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
constexpr float THUMBNAIL_DISTANCE = 1.1f;
constexpr float THUMBNAIL_PITCH = 0.1f;

// The preview's own fog and light, read by the effects that know them.
void SetPreviewConstants()
{
    const float afCenter[3] = {0.0f, 0.0f, 0.0f};
    const float fFogMin = 20.0f;
    const float fFogMax = 25.0f;
    NiShaderConstants::UpdateGlobalShaderConstant("g_vFogCenter", sizeof(afCenter), afCenter);
    NiShaderConstants::UpdateGlobalShaderConstant("g_fFogMin", sizeof(fFogMin), &fFogMin);
    NiShaderConstants::UpdateGlobalShaderConstant("g_fFogMax", sizeof(fFogMax), &fFogMax);
}
} // namespace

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
    if (pRenderer != nullptr && pRenderer->GetRenderTargetMgr() != nullptr && iWidth > 0 && iHeight > 0)
        m_pRenderTarget.reset(pRenderer->GetRenderTargetMgr()->CreateRenderTarget(
            static_cast<uint32_t>(iWidth), static_cast<uint32_t>(iHeight), COLOR_FORMAT, DEPTH_FORMAT, false, false));
    if (m_pWindow != nullptr)
    {
        m_sImageSetName = MakeRTTImage(m_pWindow, m_pRenderTarget.get());
        // Without an image the window would show whatever it showed before.
        if (m_sImageSetName.empty())
            m_pWindow->setVisible(false);
    }
}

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
    if (m_pWindow != nullptr)
        m_pWindow->setVisible(bVisible && !m_sImageSetName.empty());
}

void GuiCustomViewer::SetScene(CGuiCustomScene* pScene)
{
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
    return fWidth > 0.0f && fHeight > 0.0f ? fWidth / fHeight : 1.0f;
}

void GuiCustomViewer::Render(const NiColorA& kBackground)
{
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
    m_pScene->SetAspectRatio(GetWindowAspectRatio());
    const NiColorA kScreenGreen(0.0f, 0.7f, 0.0f, 1.0f);
    m_pRenderer->SetBackgroundColor(IsScreenMode() ? kScreenGreen : kBackground);
    m_pRenderer->RenderFrame(&kContext);
    m_pRenderer->SetBackgroundColor(NiColorA(0.0f, 0.0f, 0.0f, 1.0f));
    RefreshRTTImage(m_sImageSetName, m_pRenderTarget.get());
}

bool GuiCustomViewer::IsScreenMode()
{
    const CGuiGameHost* pHost = GetGuiGameHost();
    return pHost != nullptr && pHost->IsScreenMode();
}

void RenderHeroThumbnail(GuiCustomViewer* pViewer, Gfx::CRenderer* pRenderer, const GC::Hero::Hero& kHero,
                         const NiColorA& kBackground, float fCameraValue, const std::string& strKeySuffix)
{
    if (pViewer == nullptr)
        return;
    pViewer->SetVisible(true);
    CGuiCustomScene::CRememberedCamera& kCamera = CGuiCustomScene::RememberedCamera();
    kCamera.m_fDistance = THUMBNAIL_DISTANCE;
    kCamera.m_fPitch = THUMBNAIL_PITCH;
    kCamera.m_fYaw = fCameraValue;
    kCamera.m_bValid = true;
    CGuiCustomScene* pScene =
        CGuiCustomScene::GetSceneForHero(pRenderer, 0.5f, kHero, true, CGuiCustomScene::THUMBNAIL_SCENE, strKeySuffix);
    if (pScene == nullptr || pScene->GetRoot() == nullptr)
    {
        pViewer->SetVisible(false);
        return;
    }
    pScene->SetYaw(kCamera.m_fYaw);
    pScene->SetPitch(kCamera.m_fPitch);
    pScene->SetDistance(kCamera.m_fDistance);
    const int32_t iStep = 0;
    pScene->Update(iStep);
    pViewer->SetScene(pScene);
    pViewer->Render(kBackground);
    pViewer->SetScene(nullptr);
}
} // namespace Gui
} // namespace Thalk
