#pragma once

#include "Gfx/Renderer.h"
#include "Sdk/3d/Gb/3DRenderer.h"
#include "Sdk/Common/SignalTypes.h"
#include "Sdk/Input/InputCommand.h"

#include <cstdint>
#include <memory>

class NiCamera;

namespace Sdk
{
class CGuiSystem;
class C3DVideoMode;
class CDataTree;
class CFileSystem;
class CLog;
} // namespace Sdk

namespace Gfx
{
class CScreenshotManager;
class CTexturePixelLoader;
} // namespace Gfx

namespace Thalk
{
class CAnimManager;
class CRenderer;

// The kit renderer of the game: device events reach the game renderer.
class C3DRenderer : public Sdk::Gb::C3DRenderer
{
    SDK_CLASS_DESC(C3DRenderer, Sdk::Gb::C3DRenderer)

public:
    explicit C3DRenderer(CRenderer* pRenderer) : m_pRenderer(pRenderer) {}
    bool OnDeviceLost() override;
    bool OnDeviceReset(bool bBeforeReset) override;

private:
    CRenderer* m_pRenderer;
};

// The game level of the renderer: the kit 3D renderer and its device, the
// scene root, the render context filled every frame, the screenshot writer
// and the animation manager.
class CRenderer : public Gfx::CRenderer
{
    SDK_CLASS_DESC(CRenderer, Gfx::CRenderer)

public:
    CRenderer();
    ~CRenderer() override;
    CRenderer(const CRenderer&) = delete;
    CRenderer& operator=(const CRenderer&) = delete;

    // The settings are the configuration's "Renderer" section; the base
    // folder holds the screenshots; the video mode is the options' one, kept
    // by its owner. False at the first step that fails: Release cleans up.
    virtual bool Init(const Sdk::CDataTree* pSettings, Sdk::CFileSystem* pFileSystem, Sdk::CFileSystem* pBaseFolder,
                      Sdk::C3DVideoMode* pVideoMode, void* hWindow, Sdk::CLog* pLog);
    virtual void Release();
    // One frame: the scene root seen from the camera, drawn and presented,
    // then the animations advanced; false without a context.
    virtual bool Step(int32_t& iFrameMs);
    // The frame alone, drawn and presented as it stands; false without a context.
    bool DrawFrame();
    // The hardware cursor's clock, in seconds.
    virtual void AdvanceCursor(float fSeconds);
    void OnDeviceReset(bool bBeforeReset) override;
    virtual void OnDeviceLost() {}
    // The GUI system drawn on top of every presented frame (not owned; null
    // for none). It is made after the renderer, so it is given here.
    void SetGuiSystem(Sdk::CGuiSystem* pGuiSystem) { m_pGuiSystem = pGuiSystem; }
    Sdk::CGuiSystem* GetGuiSystem() const { return m_pGuiSystem; }
    // Draws the GUI system inside an engine frame of its own.
    bool RenderGui(const Gfx::CRenderContext& kContext) override;

    // Debug lines on the ground plane, at a height in hundredths of a unit.
    void DrawDebugLine2D(const NiPoint2& kA, const NiPoint2& kB, const NiColorA& kColor, int iHeight);
    void DrawDebugSquare(const NiPoint2& kCentre, float fSide, const NiColorA& kColor, int iHeight);
    // 36 segments, one every 10 degrees.
    void DrawDebugCircle(const float& fX, const float& fY, const float& fZ, const float& fRadius,
                         const NiColorA& kColor);

    NiDX9Renderer* GetNiRenderer() const;
    NiNode* GetSceneRoot() const { return m_spScene; }
    Sdk::Gb::C3DRenderer* Get3DRenderer() const { return m_p3DRenderer.get(); }
    Gfx::CScreenshotManager* GetScreenshotManager() const { return m_pScreenshots.get(); }
    CAnimManager* GetAnimManager() const { return m_pAnimManager.get(); }
    const Gfx::CRenderContext* GetRenderContext() const { return m_pContext.get(); }
    // The engine camera of the frames; the match sets it and clears it.
    void SetCamera(NiCamera* pCamera) { m_pCamera = pCamera; }
    NiCamera* GetCamera() const { return m_pCamera; }

    // The debug commands, registered with the input's command manager.
    static constexpr const char* DEBUG_COMMANDS[] = {"ToggleShadowComputation", "ToggleLightPOV",
                                                     "ReloadShaders",           "ToggleRendering",
                                                     "ToggleGrassRendering",    "ToggleDrawPrimitive"};
    void ToggleShadowComputation(Sdk::CInputKey*) { m_bShadowComputation = !m_bShadowComputation; }
    void ToggleLightPOV(Sdk::CInputKey*) { m_bLightPOV = !m_bLightPOV; }
    void ReloadShadersCommand(Sdk::CInputKey*) { ReloadShaders(); }
    void ToggleRendering(Sdk::CInputKey*) { m_bSceneRendering = !m_bSceneRendering; }
    void ToggleGrassRendering(Sdk::CInputKey*) { m_bGrassRendering = !m_bGrassRendering; }
    void ToggleDrawPrimitive(Sdk::CInputKey*);

    bool IsInitialized() const { return m_bInitialized; }
    float GetCursorTime() const { return m_fCursorTime; }

private:
    void RegisterDebugCommands();

    // Textures read their pixels through the game's file system.
    std::unique_ptr<Gfx::CTexturePixelLoader> m_pTextureLoader;
    std::unique_ptr<Gfx::CScreenshotManager> m_pScreenshots;
    std::unique_ptr<Gfx::CRenderContext> m_pContext;
    NiNodePtr m_spScene;
    std::unique_ptr<C3DRenderer> m_p3DRenderer;
    NiCamera* m_pCamera = nullptr;
    std::unique_ptr<CAnimManager> m_pAnimManager;
    Sdk::CGuiSystem* m_pGuiSystem = nullptr;
    Sdk::CInputCommandContext m_kCommands;
    // On the application's window messages while the renderer lives.
    Sdk::CSlotWindowMessage m_kWindowMessageSlot;
    bool m_bInitialized = false;
    float m_fCursorTime = 0.0f;
};
} // namespace Thalk
