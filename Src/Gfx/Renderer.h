#pragma once

#include "Gfx/DebugLines.h"
#include "Gfx/ObjectLoader.h"
#include "Gfx/Win32/Renderer.h"
#include "Platform/Gamebryo/NiProperty.h"

#include <memory>
#include <vector>

namespace Sdk
{
class CDataTree;
}

namespace Gfx
{
class CObject;

// The frame level of the game renderer: it clears the back buffer, draws
// the scene through the device level and presents; it owns the object
// loader, the objects it shows and the global fog.
class CRenderer : public Win32::CRenderer
{
    SDK_CLASS_DESC(CRenderer, Win32::CRenderer)

public:
    CRenderer();
    virtual ~CRenderer();
    CRenderer(const CRenderer&) = delete;
    CRenderer& operator=(const CRenderer&) = delete;

    CObjectLoader* GetObjectLoader() const { return m_pObjectLoader.get(); }
    virtual void AddObject(CObject* pObject);
    virtual void RemoveObject(CObject* pObject);
    const std::vector<CObject*>& GetObjects() const { return m_vpObjects; }

    // The frame switches on, the background black.
    bool InitDefaults(const Sdk::CDataTree* pSettings) override;
    // Clears, draws the scene and, without an output target, draws the GUI
    // (when GUI drawing is on) and presents; false without a context.
    bool RenderFrame(const CRenderContext* pContext) override;
    // The GUI on top of a frame that is going to be presented; nothing here.
    virtual bool RenderGui(const CRenderContext& kContext);
    // The lines added during the frame, drawn over the scene from the
    // context's camera in a frame of their own, then forgotten.
    virtual bool RenderDebugLines(const CRenderContext& kContext);
    // A line for this frame only, while debug lines are drawn; false when
    // it was not added.
    virtual bool DrawDebugLine(const NiPoint3& kStart, const NiPoint3& kEnd, const NiColorA& kColor);
    CDebugLines* GetDebugLines() const { return m_pDebugLines.get(); }
    // Also the debug lines; nothing when the device objects fail.
    bool CreateDeviceObjects(const Sdk::CDataTree* pSettings, NiDX9Renderer* pRenderer) override;
    // Fog, debug lines and the model loader go first.
    void ReleaseDeviceObjects(NiDX9Renderer* pRenderer) override;
    // Also gives the node the global fog and updates its properties.
    void AddNode(NiNode* pNode) override;
    void RemoveNode(NiNode* pNode) override;
    void SetRenderingEnabled(bool bEnabled) { m_bRenderingEnabled = bEnabled; }
    bool IsRenderingEnabled() const { return m_bRenderingEnabled; }
    NiCamera* GetCurrentCamera() const { return m_pCurrentCamera; }

    bool m_bSceneRendering = false;
    bool m_bGuiDrawing = false;
    bool m_bDebugLinesDrawing = false;
    bool m_bExtraFrame = false;

    // The one fog property every registered node shares, from the "Fog"
    // child of the renderer's settings ("Color" (r,g,b), "Depth").
    virtual bool InitFog(const Sdk::CDataTree* pSettings);
    // Always true; a null node gives a black fog of depth 1.
    virtual bool SetFog(const Sdk::CDataTree* pFogSettings);
    // Gives the node the global fog unless it carries a fog of its own.
    virtual void ApplyFog(NiNode* pNode);
    // Takes the global fog off the node; a fog of its own stays.
    virtual void RemoveFog(NiNode* pNode);
    NiFogProperty* GetGlobalFog() const { return m_spGlobalFog; }
    void ReleaseFog() { m_spGlobalFog = nullptr; }
    // Also the colour of the global fog.
    virtual void SetBackgroundColor(const NiColorA& kColor);
    const NiColorA& GetBackgroundColor() const { return m_kBackgroundColor; }

private:
    NiCamera* m_pCurrentCamera = nullptr;
    bool m_bRenderingEnabled = false;
    std::unique_ptr<CObjectLoader> m_pObjectLoader;
    std::vector<CObject*> m_vpObjects;
    NiColorA m_kBackgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
    NiFogPropertyPtr m_spGlobalFog;
    std::unique_ptr<CDebugLines> m_pDebugLines;
};
} // namespace Gfx
