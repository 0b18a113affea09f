/*
 * Builds the game's renderer on the engine, draws its frames and takes it down again. Init creates
 * the parts in dependency order, and Release undoes them, coping with an Init that stopped
 * halfway. Each Step fills a shared render context with the scene, camera and device renderer,
 * draws, and then advances the animations. Device loss and reset arrive at C3DRenderer, which
 * passes them to the CRenderer that owns it.
 */
#include "Thalk/Gfx/Renderer.h"

#include "Gfx/ScreenshotManager.h"
#include "Gfx/TexturePixels.h"
#include "Platform/Gamebryo/NiCamera.h"
#include "Platform/Gamebryo/NiDX9Renderer.h"
#include "Platform/Gamebryo/NiNode.h"
#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/GUI/GuiSystem.h"
#include "Sdk/Main/Win32/Win32BaseApp.h"
#include "Thalk/Gfx/AnimManager.h"
#include "Thalk/Gfx/RendererGame.h"

#include <cmath>

namespace Thalk
{
bool C3DRenderer::OnDeviceLost()
{
    // The owner hears of the loss only if the base class has handled it successfully.
    if (!Sdk::Gb::C3DRenderer::OnDeviceLost())
        return false;
    if (m_pRenderer != nullptr)
        m_pRenderer->OnDeviceLost();
    return true;
}

bool C3DRenderer::OnDeviceReset(bool bBeforeReset)
{
    if (m_pRenderer != nullptr)
        m_pRenderer->OnDeviceReset(bBeforeReset);
    return true;
}

namespace
{
// The engine's texture-failure hook while a renderer lives: the failure goes
// to the log and the engine's own replacement is drawn.
NiTexture* ReportTextureFailure(NiTexture* pkTexture, unsigned int uiFailure)
{
    // Only a source texture has a file name to report; any other kind, or an empty name, gets the
    // general message.
    const auto* pkSource = NiDynamicCast<NiSourceTexture>(pkTexture);
    if (pkSource != nullptr && !pkSource->GetFilename().empty())
        SDK_WARNING("Texture loading failure : %s", pkSource->GetFilename().c_str());
    else
        SDK_WARNING("Texture loading failure !");
    return NiDX9Renderer::DefaultTextureFailureFunc(pkTexture, uiFailure);
}
} // namespace

CRenderer::CRenderer()
{
    // The slot is only bound here; Init connects it to the application's window messages.
    m_kWindowMessageSlot.SetFunction(
        Sdk::CFunction<bool(void*, unsigned int)>::Bind<&Gfx::Win32::CRenderer::OnWindowMessage>(
            static_cast<Gfx::Win32::CRenderer*>(this)));
}

// What the renderer made on the engine outlives no renderer, even one whose
// owner never released it. The window-message slot disconnects itself.
CRenderer::~CRenderer()
{
    // The second test covers an Init that failed after making the 3D renderer but before setting
    // m_bInitialized.
    if (m_bInitialized || m_p3DRenderer != nullptr)
        Release();
}

bool CRenderer::Init(const Sdk::CDataTree* pSettings, Sdk::CFileSystem* pFileSystem, Sdk::CFileSystem* pBaseFolder,
                     Sdk::C3DVideoMode* pVideoMode, void* hWindow, Sdk::CLog* pLog)
{
    m_pTextureLoader.reset();
    if (pFileSystem)
        m_pTextureLoader = std::make_unique<Gfx::CTexturePixelLoader>(*pFileSystem);
    // The reader belongs to the loader, so this pointer must not outlive it; without a file system
    // there is no reader.
    SetDDSReader(m_pTextureLoader ? &m_pTextureLoader->GetDDSReader() : nullptr);
    // A configuration without a "Renderer" section draws with the defaults.
    if (pSettings == nullptr)
        pSettings = &Sdk::CDataTree::GetEmpty();
    if (!Gfx::CRenderer::InitDefaults(pSettings))
        return false;
    CRendererGame* pGame = GetRendererGame();
    m_bGlowEnabled = pGame != nullptr && pGame->IsGlowWanted();
    RegisterDebugCommands();
    m_spScene = new NiNode;
    InitFog(pSettings);

    const Sdk::CDataTree* pGb = pSettings->GetChild("Gb");
    Sdk::Gb::C3DRendererInit kInit(pVideoMode, static_cast<Sdk::HWND>(hWindow), pLog, 0, pGb);
    m_pCamera = nullptr;
    // Receives this renderer so that device events can be passed back to it.
    m_p3DRenderer = std::make_unique<C3DRenderer>(this);
    if (!m_p3DRenderer->Init(kInit))
        return false;
    // Has to follow the 3D renderer's Init, as the engine renderer is obtained through it.
    if (!CreateDeviceObjects(pSettings, GetNiRenderer()))
        return false;
    // The texture quality, which the options write as a mip-map offset.
    SetDroppedMipLevels(pSettings->GetChildInt("MipMap", 0));

    m_pScreenshots = std::make_unique<Gfx::CScreenshotManager>();
    const Sdk::CDataTree* pShots = pSettings->GetChild("Screenshots");
    // Screenshots are optional: if their manager fails to start it is dropped and Init carries on.
    if (!m_pScreenshots->Init(pShots ? pShots : &Sdk::CDataTree::GetEmpty(), pBaseFolder))
    {
        m_pScreenshots->Release();
        m_pScreenshots.reset();
    }
    m_pContext = std::make_unique<Gfx::CRenderContext>();
    m_pAnimManager = std::make_unique<CAnimManager>();
    // Starts with no actors; they are registered later through AddActor.
    m_pAnimManager->Init(pSettings->GetChild("Anim"));
    if (Sdk::Win32::CBaseApp* pApp = Sdk::Win32::CBaseApp::GetCurrent())
        pApp->m_sigWindowMessage.Connect(&m_kWindowMessageSlot, Sdk::CONNECT_KEEP_SLOT);
    NiDX9Renderer::SetTextureFailureFunc(&ReportTextureFailure);
    // Set once everything above exists, because DrawFrame refuses to draw until then.
    m_bInitialized = true;
    m_fCursorTime = 0.0f;
    return true;
}

// Skipped without an input system; the commands go with the renderer's
// release, so none calls a renderer that is gone.
void CRenderer::RegisterDebugCommands()
{
    // Earlier registrations are removed first, so a repeated Init does not add the commands twice.
    m_kCommands.RemoveAll();
    m_kCommands.Release();
    if (!m_kCommands.Init(Sdk::CInputCommandManager::GetInstance()))
        return;
    // Handlers are tied to their names by position in DEBUG_COMMANDS, so reordering that array
    // means reordering these lines.
    m_kCommands.AddCommand<&CRenderer::ToggleShadowComputation>(DEBUG_COMMANDS[0], this);
    m_kCommands.AddCommand<&CRenderer::ToggleLightPOV>(DEBUG_COMMANDS[1], this);
    m_kCommands.AddCommand<&CRenderer::ReloadShadersCommand>(DEBUG_COMMANDS[2], this);
    m_kCommands.AddCommand<&CRenderer::ToggleRendering>(DEBUG_COMMANDS[3], this);
    m_kCommands.AddCommand<&CRenderer::ToggleGrassRendering>(DEBUG_COMMANDS[4], this);
    m_kCommands.AddCommand<&CRenderer::ToggleDrawPrimitive>(DEBUG_COMMANDS[5], this);
}

void CRenderer::ToggleDrawPrimitive(Sdk::CInputKey*)
{
    if (NiDX9Renderer* pRenderer = GetNiRenderer())
        pRenderer->SetDrawPrimitives(!pRenderer->GetDrawPrimitives());
}

// Tears down in an order that keeps each part's dependencies alive, and checks for parts that were
// never made, so it also serves after a partial Init.
void CRenderer::Release()
{
    NiDX9Renderer::SetTextureFailureFunc(nullptr);
    m_kCommands.RemoveAll();
    m_kCommands.Release();
    if (m_spScene != nullptr)
    {
        // By now the renderer's own reference should be the last one; any other holder would keep
        // the scene alive past the device.
        SDK_ASSERT_TEXT(m_spScene->GetRefCount() == 1, "m_pNiScene->GetRefCount() == 1",
                        "3D scene is still referenced elsewhere");
        m_spScene = nullptr;
    }
    if (m_pScreenshots)
        m_pScreenshots->Release();
    m_pScreenshots.reset();
    ReleaseFog();
    // Must precede the reset of m_p3DRenderer, after which GetNiRenderer returns null.
    ReleaseDeviceObjects(GetNiRenderer());
    if (m_p3DRenderer)
        m_p3DRenderer->Release();
    m_p3DRenderer.reset();
    m_pContext.reset();
    // Released explicitly, since the manager's destructor leaves that to its owner.
    if (m_pAnimManager)
        m_pAnimManager->Release();
    m_pAnimManager.reset();
    m_pCamera = nullptr;
    // The reader is withdrawn before the loader that contains it is destroyed.
    SetDDSReader(nullptr);
    m_pTextureLoader.reset();
    SetRenderingEnabled(false);
    m_bInitialized = false;
}

bool CRenderer::RenderGui(const Gfx::CRenderContext& kContext)
{
    NiDX9Renderer* pRenderer = kContext.m_pRenderer;
    // Having no GUI, no renderer or a lost device counts as success with nothing drawn; only a
    // failed BeginFrame or a failed GUI draw returns false.
    if (m_pGuiSystem == nullptr || pRenderer == nullptr || pRenderer->IsDeviceLost())
        return true;
    if (!pRenderer->BeginFrame())
        return false;
    const bool bDrawn = m_pGuiSystem->Render();
    // Runs even if the GUI failed to draw, so that every successful BeginFrame is matched by an
    // EndFrame.
    pRenderer->EndFrame();
    return bDrawn;
}

bool CRenderer::DrawFrame()
{
    if (!m_bInitialized || m_pContext == nullptr)
        return false;
    // Refilled for each frame, so a changed camera takes effect with the next draw.
    m_pContext->m_pScene = m_spScene;
    m_pContext->m_pCamera = m_pCamera;
    m_pContext->m_pRenderer = GetNiRenderer();
    return RenderFrame(m_pContext.get());
}

bool CRenderer::Step(int32_t& iFrameMs)
{
    // Drawing comes first, so the poses computed below appear in the next frame. If drawing fails,
    // the animation clocks do not advance for this frame.
    if (!DrawFrame())
        return false;
    if (m_pAnimManager)
        m_pAnimManager->Update(iFrameMs);
    return true;
}

void CRenderer::AdvanceCursor(float fSeconds)
{
    m_fCursorTime += fSeconds;
    UpdateCursor(fSeconds);
}

void CRenderer::OnDeviceReset(bool bBeforeReset)
{
    Gfx::CRenderer::OnDeviceReset(bBeforeReset);
}

void CRenderer::DrawDebugLine2D(const NiPoint2& kA, const NiPoint2& kB, const NiColorA& kColor, int iHeight)
{
    // Heights are given in hundredths of a scene unit: 150 becomes 1.5.
    const float fHeight = static_cast<float>(iHeight) * 0.01f;
    DrawDebugLine(NiPoint3(kA.x, kA.y, fHeight), NiPoint3(kB.x, kB.y, fHeight), kColor);
}

void CRenderer::DrawDebugSquare(const NiPoint2& kCentre, float fSide, const NiColorA& kColor, int iHeight)
{
    const float fHalf = fSide * 0.5f;
    const float fHeight = static_cast<float>(iHeight) * 0.01f;
    // The corners go round the square in order, so that neighbours in the array share an edge; a
    // side of 2 puts them 1 away from the centre on each axis.
    const NiPoint3 akCorners[4] = {NiPoint3(kCentre.x - fHalf, kCentre.y + fHalf, fHeight),
                                   NiPoint3(kCentre.x + fHalf, kCentre.y + fHalf, fHeight),
                                   NiPoint3(kCentre.x + fHalf, kCentre.y - fHalf, fHeight),
                                   NiPoint3(kCentre.x - fHalf, kCentre.y - fHalf, fHeight)};
    // The remainder closes the outline: the last pass joins corner 3 to corner 0.
    for (unsigned int i = 0; i < 4; ++i)
        DrawDebugLine(akCorners[i], akCorners[(i + 1) % 4], kColor);
}

void CRenderer::DrawDebugCircle(const float& fX, const float& fY, const float& fZ, const float& fRadius,
                                const NiColorA& kColor)
{
    NiPoint3 kPrevious;
    // Steps of 10 degrees give 37 points and 36 segments. The point at 0 is only remembered, and
    // the one at 360 closes the circle.
    for (int iDegrees = 0; iDegrees <= 360; iDegrees += 10)
    {
        const float fAngle = static_cast<float>(iDegrees) * 0.01745329f;
        const NiPoint3 kPoint(fX + fRadius * std::cos(fAngle), fY + fRadius * std::sin(fAngle), fZ);
        if (iDegrees > 0)
            DrawDebugLine(kPrevious, kPoint, kColor);
        kPrevious = kPoint;
    }
}

NiDX9Renderer* CRenderer::GetNiRenderer() const
{
    // Null before Init has made the 3D renderer and again after Release, so callers must allow for
    // it.
    return m_p3DRenderer ? m_p3DRenderer->GetNiRenderer() : nullptr;
}
} // namespace Thalk
