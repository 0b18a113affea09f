#pragma once

#include "Gfx/RenderFrame.h"
#include "Platform/Gamebryo/NiMath.h"
#include "Sdk/Common/ClassDesc.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class CAppToolkit;
class NiAVObject;
class NiCamera;
class NiDX9Renderer;
class NiNode;

namespace Sdk
{
class CDataTree;
}

namespace Gfx
{
class CRenderPass;
namespace Win32
{
class CDX9RenderTarget;
class CDX9RenderTargetMgr;
class CHardwareMouse;
class NiDDSMipMapReader;

// The device level of the game renderer: the objects that depend on the
// device (render targets, culler, passes, cursors, shader library), the
// scene drawn through the passes and the registration of scene nodes.
class CRenderer
{
    SDK_CLASS_DESC_ROOT(CRenderer)

public:
    CRenderer();
    virtual ~CRenderer();
    CRenderer(const CRenderer&) = delete;
    CRenderer& operator=(const CRenderer&) = delete;

    // Post-process defaults; false for a null node.
    virtual bool InitDefaults(const Sdk::CDataTree* pSettings);
    virtual bool LoadShaders(NiDX9Renderer* pRenderer);
    virtual void UnloadShaders();
    virtual void ReloadShaders();
    // Draws the scene through the passes; true.
    virtual bool RenderFrame(const CRenderContext* pContext);
    virtual bool CreateDeviceObjects(const Sdk::CDataTree* pSettings, NiDX9Renderer* pRenderer);
    virtual void ReleaseDeviceObjects(NiDX9Renderer* pRenderer);
    virtual void OnDeviceReset(bool bBeforeReset);
    virtual void AddNode(NiNode* pNode);
    virtual void RemoveNode(NiNode* pNode);
    virtual void MarkFrameMaterialFlags(const CRenderContext& kContext);
    // WM_SETCURSOR shows the hardware cursor and is handled (true), so the
    // system's own cursor is not set; every other message is not.
    virtual bool OnWindowMessage(void* hWindow, unsigned int uiMessage);

    bool RenderScene(const CRenderContext& kContext);
    // The count of mip levels the DDS reader drops from the next textures
    // read (its magnitude: the settings give it as a negative offset); nothing
    // without a reader.
    void SetDroppedMipLevels(int iLevels);
    void ShowCursor(bool bShow);
    void UpdateCursor(float fSeconds);
    bool SetCursor(int iId);

    // Where LoadShaders reads the effect files, from the game's folder.
    void SetShaderFolder(const std::string& strFolder) { m_strShaderFolder = strFolder; }
    const std::string& GetShaderFolder() const { return m_strShaderFolder; }

    float m_fGlowThreshold = 0.0f;
    float m_fGlowStrength = 0.0f;
    std::array<float, 9> m_afColorSpace{};
    bool m_bGrassRendering = false;
    bool m_bShadowComputation = true;
    bool m_bLightPOV = false;
    bool m_bGlowEnabled = false;

    NiDX9Renderer* GetEngineRenderer() const { return m_pEngineRenderer; }
    CDX9RenderTargetMgr* GetRenderTargetMgr() const { return m_pRenderTargetMgr.get(); }
    CDX9RenderTarget* GetMainRenderTarget() const { return m_pMainTarget.get(); }
    CDX9RenderTarget* GetGlowRenderTarget() const { return m_pGlowTarget.get(); }
    Private::CRendererCuller* GetCuller() const { return m_pCuller.get(); }
    CHardwareMouse* GetHardwareMouse() const { return m_pHardwareMouse.get(); }
    ::CAppToolkit* GetAppToolkit() const { return m_pAppToolkit.get(); }
    unsigned int GetPassCount() const { return static_cast<unsigned int>(m_vPasses.size()); }
    CRenderPass* GetPass(unsigned int uiIndex) const { return m_vPasses[uiIndex].m_pPass.get(); }

protected:
    void PurgeGeometry(NiAVObject* pObject);
    // The reader the textures are read through (not owned; null for none).
    void SetDDSReader(NiDDSMipMapReader* pReader) { m_pDDSReader = pReader; }

    struct CPassEntry
    {
        std::unique_ptr<CRenderPass> m_pPass;
        Private::CRendererCuller* m_pCuller = nullptr;
    };

    std::unique_ptr<CDX9RenderTargetMgr> m_pRenderTargetMgr;
    std::vector<CPassEntry> m_vPasses;
    std::unique_ptr<Private::CRendererCuller> m_pCuller;
    NiCamera* m_pLightCamera = nullptr;
    NiDX9Renderer* m_pEngineRenderer = nullptr;
    // After the manager: a target leaves its manager's list when deleted.
    std::unique_ptr<CDX9RenderTarget> m_pMainTarget;
    // Only while glow is enabled.
    std::unique_ptr<CDX9RenderTarget> m_pGlowTarget;
    std::unique_ptr<CHardwareMouse> m_pHardwareMouse;
    NiDDSMipMapReader* m_pDDSReader = nullptr;
    std::unique_ptr<::CAppToolkit> m_pAppToolkit;
    std::string m_strShaderFolder = "Data/3d/Shaders";
};
} // namespace Win32
} // namespace Gfx
