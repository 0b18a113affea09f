/*
 * Applies the options' video mode when the renderer actor starts and turns input commands into
 * screenshots. Init sizes the window, hands the mode to the 3D renderer and then binds two
 * commands to this object. A plain screenshot is a JPG, while the extended command derives the
 * format from the key that fired. Both end in the same call to the renderer's screenshot manager.
 */
#include "Thalk/Game/Actors/Renderer/ActorRenderer.h"

#include "Gfx/ScreenshotManager.h"
#include "Sdk/3d/3DVideoMode.h"
#include "Sdk/3d/Gb/3DRenderer.h"
#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Log.h"
#include "Sdk/File/FileOperations.h"
#include "Sdk/Input/InputKey.h"
#include "Thalk/Gfx/Renderer.h"
#include "Thalk/Gfx/RendererGame.h"

namespace Thalk
{
namespace
{
// In the order they are tested: a later match overrides an earlier one.
struct CKindKey
{
    Sdk::EInputKey::CType m_eKey;
    int m_iKind;
};
// SCREENSHOT_DDS has no entry, so no key press selects it.
constexpr CKindKey kKindKeys[] = {
    {Sdk::EInputKey::KEY_P, CActorRenderer::SCREENSHOT_PNG},
    {Sdk::EInputKey::KEY_T, CActorRenderer::SCREENSHOT_TGA},
    {Sdk::EInputKey::KEY_B, CActorRenderer::SCREENSHOT_BMP},
    {Sdk::EInputKey::KEY_J, CActorRenderer::SCREENSHOT_JPG},
};

Sdk::CLog* GameLog()
{
    Sdk::CGame* pGame = Sdk::GetGame();
    return pGame ? pGame->GetLog() : nullptr;
}
} // namespace

bool CActorRenderer::Init(const Sdk::CActorInit* pInit)
{
    // The base class goes first, and each check below leaves before the window, the log file or
    // the commands are touched.
    if (!CActor::Init(pInit))
        return false;
    CRendererGame* pGame = GetRendererGame();
    if (pGame == nullptr || pGame->GetRenderer() == nullptr)
        return false;
    Sdk::C3DVideoMode* pMode = Get3DVideoMode();
    SDK_ASSERT_TEXT(pMode != nullptr, "Get3DVideoMode()", "invalid video mode pointer");
    if (pMode == nullptr)
        return false;
    Sdk::CLog::Printf(GameLog(), "Apply video mode : %s", pMode->GetDescription().c_str());
    // The size is copied out first because ApplyVideoMode writes its arguments back into this same
    // mode object.
    const int iWidth = static_cast<int>(pMode->m_uiWidth);
    const int iHeight = static_cast<int>(pMode->m_uiHeight);
    pGame->ResizeWindow(iWidth, iHeight);
    ApplyVideoMode(iWidth, iHeight);
    Sdk::Remove(Sdk::CPath(DEBUG_LOG));
    m_kCommands.Release();
    // A command context that fails to start does not fail the actor: it runs on without the
    // screenshot commands.
    if (m_kCommands.Init(pGame->GetCommandManager()))
    {
        m_kCommands.AddCommand<&CActorRenderer::TakeScreenshot>(TAKE_SCREENSHOT, this);
        m_kCommands.AddCommand<&CActorRenderer::TakeScreenshotEx>(TAKE_SCREENSHOT_EX, this);
    }
    return true;
}

void CActorRenderer::Release()
{
    // The commands were bound to this object, so they go before the base class releases the actor.
    m_kCommands.RemoveAll();
    m_kCommands.Release();
    CActor::Release();
}

bool CActorRenderer::ApplyVideoMode(int iWidth, int iHeight)
{
    Sdk::C3DVideoMode* pMode = Get3DVideoMode();
    SDK_ASSERT_TEXT(pMode != nullptr, "Get3DVideoMode()", "invalid video-mode pointer");
    Sdk::Gb::C3DRenderer* p3DRenderer = Get3DRenderer();
    SDK_ASSERT_TEXT(p3DRenderer != nullptr, "Get3DRenderer()", "invalid 3d-renderer pointer");
    // A zero or negative size is refused before the unsigned casts, where -1 would become
    // 4294967295.
    if (pMode == nullptr || p3DRenderer == nullptr || iWidth <= 0 || iHeight <= 0)
        return false;
    // The size has to be stored before SetVideoMode, which receives the mode object and not the
    // two numbers.
    pMode->m_uiWidth = static_cast<uint32_t>(iWidth);
    pMode->m_uiHeight = static_cast<uint32_t>(iHeight);
    p3DRenderer->SetVideoMode(pMode, true);
    return true;
}

Sdk::Gb::C3DRenderer* CActorRenderer::Get3DRenderer() const
{
    CRendererGame* pGame = GetRendererGame();
    CRenderer* pRenderer = pGame ? pGame->GetRenderer() : nullptr;
    SDK_ASSERT_TEXT(pRenderer != nullptr, "GetGame()->GetRenderer()", "invalid renderer pointer");
    return pRenderer ? pRenderer->Get3DRenderer() : nullptr;
}

Sdk::C3DVideoMode* CActorRenderer::Get3DVideoMode() const
{
    CRendererGame* pGame = GetRendererGame();
    return pGame ? pGame->Get3DVideoMode() : nullptr;
}

void CActorRenderer::TakeScreenshot(Sdk::CInputKey*)
{
    TakeScreenshotOfKind(SCREENSHOT_JPG);
}

void CActorRenderer::TakeScreenshotEx(Sdk::CInputKey* pKey)
{
    TakeScreenshotOfKind(GetScreenshotKind(pKey));
}

int CActorRenderer::GetScreenshotKind(Sdk::CInputKey* pKey)
{
    // JPG is the result both for a null key and when none of the table's keys is used.
    int iKind = SCREENSHOT_JPG;
    if (pKey == nullptr)
        return iKind;
    // A binding ORs its alternatives, each holding every key of its own: the
    // kind comes from the alternative that fired.
    if (auto* pBinding = dynamic_cast<Sdk::CInputKeyVirtual*>(pKey))
        for (int i = 0; i < pBinding->GetKeyCount(); ++i)
            if (Sdk::CInputKey* pAlternative = pBinding->GetKey(i);
                pAlternative != nullptr && pAlternative->m_bTriggered)
            {
                // The first triggered alternative replaces the whole binding. If none is
                // triggered, pKey stays the binding itself and the test below asks it instead.
                pKey = pAlternative;
                break;
            }
    // There is no early exit, so the last match stays: with T and B both used, iKind goes from 3
    // to 1 and ends at 2, a BMP.
    for (const CKindKey& kEntry : kKindKeys)
        if (pKey->UsesKey(kEntry.m_eKey))
            iKind = kEntry.m_iKind;
    return iKind;
}

void CActorRenderer::TakeScreenshotOfKind(int iKind)
{
    CRendererGame* pGame = GetRendererGame();
    CRenderer* pRenderer = pGame ? pGame->GetRenderer() : nullptr;
    Gfx::CScreenshotManager* pScreenshots = pRenderer ? pRenderer->GetScreenshotManager() : nullptr;
    // A missing game or renderer also ends up as a null manager here, so pGame is valid inside the
    // branch.
    if (pScreenshots != nullptr)
        pScreenshots->TakeScreenshot(iKind, pGame->GetProductName());
}
} // namespace Thalk
