/*
 * Creates, runs and tears down the parts of the renderer that depend on the device, and draws a
 * frame by running a list of passes. CreateDeviceObjects loads the shaders, then makes the
 * targets, the culler and the passes in the order main, glow, post. RenderScene culls once and
 * runs the passes in that order, because the later ones read images left by the earlier ones.
 * ReleaseDeviceObjects takes everything down in an order that keeps the borrowed pointers between
 * passes, targets and manager valid while they are needed. Scene nodes are registered with the
 * passes and the app toolkit together.
 */
#include "Gfx/Win32/Renderer.h"
#include "Gfx/Win32/DDSMipMapReader.h"

#include "Gfx/AppToolkit.h"
#include "Gfx/Effect/EffectLibrary.h"
#include "Gfx/Private/RendererCuller.h"
#include "Gfx/Win32/DX9RenderTarget.h"
#include "Gfx/Win32/HardwareMouse.h"
#include "Gfx/Win32/RenderPassMain.h"
#include "Gfx/Win32/RenderPassPost.h"

#include "Platform/Gamebryo/NiD3DXEffectShaderLibrary.h"
#include "Platform/Gamebryo/NiDX9Renderer.h"
#include "Platform/Gamebryo/NiGeometry.h"
#include "Platform/Gamebryo/NiNode.h"
#include "Platform/Win32/WinMessages.h"

namespace Gfx
{
namespace Win32
{
namespace
{
// The engine's frame-buffer formats R8G8B8 (1) to X4R4G4B4 (11) name the
// Direct3D formats 20 to 30 in the same order.
uint32_t ToD3DFormat(unsigned int uiFrameBufferFormat)
{
    // For example 2 becomes 21, which is D3DFMT_A8R8G8B8; 0 and anything above 11 become the
    // unknown format.
    return uiFrameBufferFormat >= 1 && uiFrameBufferFormat <= 11 ? 19 + uiFrameBufferFormat
                                                                 : NiDX9Renderer::D3DFMT_UNKNOWN;
}

struct CCursorEntry
{
    int m_iId;
    const char* m_pcFile;
    // Serves as both coordinates: RegisterCursor gets it twice, so 15 means the point (15, 15).
    int m_iHot;
};

// The first three are made with Init; the last Init leaves the loading
// cursor current.
const CCursorEntry kCursors[] = {
    {0, "Data\\Cursors\\Normal.tga", 0}, {1, "Data\\Cursors\\Normal.ac", 0}, {10, "Data\\Cursors\\Loading.ac", 0},
    {7, "Data\\Cursors\\Cible.tga", 15}, {3, "Data\\Cursors\\Drag.tga", 0},  {4, "Data\\Cursors\\Fight.tga", 0},
    {5, "Data\\Cursors\\Fight2.tga", 0}, {8, "Data\\Cursors\\Grab.tga", 0},  {6, "Data\\Cursors\\Work.tga", 0},
    {9, "Data\\Cursors\\Listen.tga", 0}, {2, "Data\\Cursors\\No.tga", 0},    {11, "Data\\Cursors\\RightClick.ac", 0},
};

constexpr uint32_t kNotInViewerFlag = 0x80;
} // namespace

CRenderer::CRenderer() : m_pAppToolkit(std::make_unique<ThalkAppToolkit>()) {}

CRenderer::~CRenderer() = default;

// The settings are only tested for null; the values themselves are fixed here.
bool CRenderer::InitDefaults(const Sdk::CDataTree* pSettings)
{
    if (pSettings == nullptr)
        return false;
    m_fGlowThreshold = 0.75f;
    m_fGlowStrength = 1.0f;
    // The identity matrix, row by row, which leaves colours unchanged until other values are set.
    m_afColorSpace = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    return true;
}

bool CRenderer::LoadShaders(NiDX9Renderer* pRenderer)
{
    if (pRenderer == nullptr)
        return false;
    const char* apcFolders[] = {m_strShaderFolder.c_str()};
    NiD3DXEffectShaderLibrary* pLibrary = nullptr;
    if (!LoadEffectShaderLibrary(pRenderer, 1, apcFolders, true, pLibrary) || pLibrary == nullptr)
        return false;
    // Ownership passes to the factory here, which is why UnloadShaders never deletes the library
    // itself.
    NiShaderFactory::GetInstance().InsertLibrary(std::unique_ptr<NiShaderLibrary>(pLibrary));
    return true;
}

void CRenderer::UnloadShaders()
{
    // Forgotten first: the factory deletes the library it owns.
    ForgetEffectShaderLibrary();
    NiShaderFactory::GetInstance().RemoveAllLibraries();
}

void CRenderer::ReloadShaders()
{
    if (NiD3DXEffectShaderLibrary* pLibrary = GetEffectShaderLibrary())
        pLibrary->ReloadAllShaders();
}

// A null context counts as success with nothing drawn.
bool CRenderer::RenderFrame(const CRenderContext* pContext)
{
    return pContext == nullptr || RenderScene(*pContext);
}

// A false return can leave some objects already made. ReleaseDeviceObjects tests each of them for
// null, so it can clear up such a partly built state.
bool CRenderer::CreateDeviceObjects(const Sdk::CDataTree*, NiDX9Renderer* pRenderer)
{
    if (pRenderer == nullptr)
        return false;
    m_pEngineRenderer = pRenderer;
    if (!LoadShaders(pRenderer))
        return false;
    m_pRenderTargetMgr = std::make_unique<CDX9RenderTargetMgr>(pRenderer);
    const NiDX9Renderer::CCreationParameters& kParams = pRenderer->GetCreationParameters();
    // Same size and format as the frame buffer, so the main image can be copied over one to one.
    m_pMainTarget.reset(m_pRenderTargetMgr->CreateRenderTarget(
        kParams.m_uiWidth, kParams.m_uiHeight, ToD3DFormat(kParams.m_uiFrameBufferFormat), 0, false, false));
    m_pCuller = std::make_unique<Private::CRendererCuller>();

    auto pMain = std::make_unique<CRenderPassMain>();
    CRenderPassMainInit kMainInit;
    kMainInit.m_pRenderer = this;
    if (!pMain->Init(kMainInit))
        return false;
    // The entry owns its pass but borrows the culler, which stays with m_pCuller.
    m_vPasses.push_back({std::move(pMain), m_pCuller.get()});
    // While this is null, m_bLightPOV has no effect in RenderScene.
    m_pLightCamera = nullptr;

    if (m_bGlowEnabled)
    {
        m_pGlowTarget.reset(m_pRenderTargetMgr->CreateRenderTarget(
            kParams.m_uiWidth, kParams.m_uiHeight, ToD3DFormat(kParams.m_uiFrameBufferFormat), 0, false, false));
        auto pGlow = std::make_unique<CRenderPassGlowGlobal>();
        CRenderPassGlowGlobalInit kGlowInit;
        kGlowInit.m_pRenderer = this;
        kGlowInit.m_pGlowTarget = m_pGlowTarget.get();
        // Glow is optional: a pass that fails to start is released, because its Init may have
        // stored or made something, and creation goes on without it.
        if (pGlow->Init(kGlowInit))
            m_vPasses.push_back({std::move(pGlow), m_pCuller.get()});
        else
            pGlow->Release();
    }
    auto pPost = std::make_unique<CRenderPassPost>();
    CRenderPassPostInit kPostInit;
    kPostInit.m_pRenderer = this;
    kPostInit.m_pGlowTarget = m_pGlowTarget.get();
    if (pPost->Init(kPostInit))
        m_vPasses.push_back({std::move(pPost), m_pCuller.get()});

    m_pHardwareMouse = std::make_unique<CHardwareMouse>();
    // Whatever becomes of a single cursor, the method still returns true.
    for (const CCursorEntry& kCursor : kCursors)
    {
        if (kCursor.m_iId == 0 || kCursor.m_iId == 1 || kCursor.m_iId == 10)
            m_pHardwareMouse->Init(pRenderer, kCursor.m_iId, kCursor.m_pcFile, 0, 0);
        else
            m_pHardwareMouse->RegisterCursor(kCursor.m_iId, kCursor.m_pcFile, kCursor.m_iHot, kCursor.m_iHot);
    }
    return true;
}

// Works on the stored engine renderer and ignores the argument.
void CRenderer::ReleaseDeviceObjects(NiDX9Renderer*)
{
    m_pHardwareMouse.reset();
    // The pass entries still point to the culler until the list is cleared below, so nothing may
    // render in between.
    m_pCuller.reset();
    // Passes go before targets and manager: the glow pass returns its pairs to the manager and
    // points to the glow target.
    for (CPassEntry& kEntry : m_vPasses)
        kEntry.m_pPass->Release();
    m_vPasses.clear();
    // Targets go before the manager, because a deleted target removes itself from the manager's
    // list.
    for (std::unique_ptr<CDX9RenderTarget>* ppTarget : {&m_pMainTarget, &m_pGlowTarget})
    {
        if (*ppTarget == nullptr)
            continue;
        (*ppTarget)->Release();
        ppTarget->reset();
    }
    if (m_pRenderTargetMgr)
    {
        m_pRenderTargetMgr->ReleaseAll();
        m_pRenderTargetMgr.reset();
    }
    // Needs the stored pointer, so the purge comes before it is forgotten.
    if (m_pEngineRenderer != nullptr)
        m_pEngineRenderer->PurgeAllGeometryData();
    m_pEngineRenderer = nullptr;
    UnloadShaders();
}

bool CRenderer::OnWindowMessage(void*, unsigned int uiMessage)
{
    if (m_pHardwareMouse == nullptr || uiMessage != Platform::Win32::WM_SETCURSOR)
        return false;
    m_pHardwareMouse->Show(true);
    return true;
}

// Direct3D 9 refuses to reset a device while resources in its default pool, such as render
// targets, still exist. That is why the owners are told both before the reset, to let go, and
// after it, to make them again.
void CRenderer::OnDeviceReset(bool bBeforeReset)
{
    if (m_pRenderTargetMgr)
        m_pRenderTargetMgr->OnDeviceReset(bBeforeReset);
    if (m_pHardwareMouse)
        m_pHardwareMouse->OnDeviceReset(bBeforeReset);
}

// Reaches only the passes that exist at the time of the call, so a pass created later does not
// learn of this node.
void CRenderer::AddNode(NiNode* pNode)
{
    for (CPassEntry& kEntry : m_vPasses)
        kEntry.m_pPass->AddNode(pNode);
    m_pAppToolkit->AttachObject(pNode);
}

void CRenderer::RemoveNode(NiNode* pNode)
{
    if (pNode == nullptr)
        return;
    m_pAppToolkit->DetachObject(pNode);
    for (CPassEntry& kEntry : m_vPasses)
        kEntry.m_pPass->RemoveNode(pNode);
    // The device keeps vertex buffers of shown meshes (and the meshes with
    // them) until told; a clone still shown makes its buffer again.
    if (m_pEngineRenderer != nullptr)
        PurgeGeometry(pNode);
}

// Walks the whole subtree, purging the model data of each geometry; empty child slots are skipped.
// The caller must have checked m_pEngineRenderer, which is used here without a test.
void CRenderer::PurgeGeometry(NiAVObject* pObject)
{
    if (auto* pGeometry = NiDynamicCast<NiGeometry>(pObject))
        m_pEngineRenderer->PurgeGeometryData(pGeometry->GetModelData());
    if (auto* pNode = NiDynamicCast<NiNode>(pObject))
        for (unsigned int i = 0; i < pNode->GetArrayCount(); ++i)
            if (NiAVObject* pChild = pNode->GetAt(i))
                PurgeGeometry(pChild);
}

void CRenderer::MarkFrameMaterialFlags(const CRenderContext& kContext)
{
    // Adds the bit to those already set, so flags of 0x05 become 0x85 and the others survive.
    if (kContext.m_pRenderer != nullptr)
        kContext.m_pRenderer->SetGlobalMaterialFlags(kContext.m_pRenderer->GetGlobalMaterialFlags() | kNotInViewerFlag);
}

void CRenderer::SetDroppedMipLevels(int iLevels)
{
    if (m_pDDSReader != nullptr)
        m_pDDSReader->SetMipMapSkip(iLevels);
}

// A context without camera, renderer or scene draws nothing and still returns true.
bool CRenderer::RenderScene(const CRenderContext& kGiven)
{
    if (kGiven.m_pCamera == nullptr || kGiven.m_pRenderer == nullptr || kGiven.m_pScene == nullptr)
        return true;
    // Works on a copy so that the light's camera can replace the given one without changing the
    // caller's context.
    CRenderContext kContext = kGiven;
    const bool bShadows = m_bShadowComputation;
    if (m_bLightPOV && m_pLightCamera != nullptr)
    {
        kContext.m_pCamera = m_pLightCamera;
        // Switched off for this frame only. The saved value is put back at the end, so any return
        // added in between must restore it too.
        m_bShadowComputation = false;
    }
    // Comes after the choice of camera, so that shader globals, culling and passes all use the
    // same view.
    m_pAppToolkit->UpdateShaderGlobals(kContext.m_pCamera);
    if (m_pCuller)
        m_pCuller->CullFrame(kContext);
    MarkFrameMaterialFlags(kContext);

    CRenderPassParams kParams;
    kParams.m_pRenderer = kContext.m_pRenderer;
    kParams.m_pCamera = kContext.m_pCamera;
    kParams.m_fGlowThresholdOverride = kContext.m_fGlowThresholdOverride;
    kParams.m_fGlowStrengthOverride = kContext.m_fGlowStrengthOverride;
    kParams.m_pMainTarget = m_pMainTarget.get();
    kParams.m_pOutputTarget = kContext.m_pOutputTarget;
    // One parameter block serves all passes; only the culler is exchanged per entry.
    for (CPassEntry& kEntry : m_vPasses)
    {
        kParams.m_pCuller = kEntry.m_pCuller;
        kEntry.m_pPass->Render(kParams);
    }
    m_bShadowComputation = bShadows;
    return true;
}

void CRenderer::ShowCursor(bool bShow)
{
    if (m_pHardwareMouse)
        m_pHardwareMouse->Show(bShow);
}

void CRenderer::UpdateCursor(float fSeconds)
{
    if (m_pHardwareMouse)
        m_pHardwareMouse->Update(fSeconds);
}

bool CRenderer::SetCursor(int iId)
{
    return m_pHardwareMouse && m_pHardwareMouse->SetCursor(iId);
}
} // namespace Win32
} // namespace Gfx
