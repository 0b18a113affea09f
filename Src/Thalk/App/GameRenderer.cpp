/*
 * Answers the renderer layer's questions from the running CGame and carries size and full-screen
 * changes back to it. Services are looked up again at each call, so callers may ask while user
 * data, options or inputs do not exist and get a null, a default or false. A full-screen switch
 * goes from the options through ChangeResolution to the window, then to the renderer actor.
 */
#include "Thalk/App/GameRenderer.h"

#include "Sdk/Input/InputManager.h"
#include "Thalk/App/CmdLine.h"
#include "Thalk/App/Game.h"
#include "Thalk/App/GameInputs.h"
#include "Thalk/App/Product.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Renderer/ActorRenderer.h"
#include "Thalk/Gfx/Renderer.h"
#include "Thalk/UserData/Options.h"
#include "Thalk/UserData/UserData.h"

#include "Sdk/Common/Log.h"

namespace Thalk
{
CRenderer* CGameRenderer::GetRenderer()
{
    return m_game.GetRenderer();
}

Sdk::C3DVideoMode* CGameRenderer::Get3DVideoMode()
{
    CUserData* pUserData = m_game.GetUserData();
    COptions* pOptions = pUserData ? pUserData->GetOptions() : nullptr;
    return pOptions ? pOptions->GetVideoMode() : nullptr;
}

Sdk::CInputCommandManager* CGameRenderer::GetCommandManager()
{
    CGameInputs* pInputs = m_game.GetInputs();
    return pInputs && pInputs->GetManager() ? pInputs->GetManager()->GetCommandManager() : nullptr;
}

std::string CGameRenderer::GetProductName()
{
    return m_game.GetProduct() ? m_game.GetProduct()->GetCodename() : std::string(CProduct::DEFAULT_CODENAME);
}

bool CGameRenderer::IsGlowWanted()
{
    CUserData* pUserData = m_game.GetUserData();
    COptions* pOptions = pUserData ? pUserData->GetOptions() : nullptr;
    const CCmdLine* pCmdLine = m_game.GetGameCmdLine();
    // A missing command line counts as one without a screen mode, whereas missing options turn the
    // glow off.
    return pOptions != nullptr && pOptions->GetPostProcessPolish() &&
           (pCmdLine == nullptr || !pCmdLine->m_screenMode.IsSet());
}

void CGameRenderer::ResizeWindow(int iWidth, int iHeight)
{
    if (iWidth > 0 && iHeight > 0)
        m_game.Resize(iWidth, iHeight);
}

void CGameRenderer::ChangeResolution(int iWidth, int iHeight)
{
    // ResizeWindow skips a bad size silently, so without this test a width of 0 would still reach
    // ApplyVideoMode.
    if (iWidth <= 0 || iHeight <= 0)
        return;
    ResizeWindow(iWidth, iHeight);
    CActorGame* pRoot = GetActorGame();
    // Without a root or renderer actor the window still takes its new size and no mode is applied.
    if (CActorRenderer* pActor = pRoot ? pRoot->GetRenderer() : nullptr)
        pActor->ApplyVideoMode(iWidth, iHeight);
}

bool CGameRenderer::IsFullscreen()
{
    const Sdk::C3DVideoMode* pMode = Get3DVideoMode();
    return pMode != nullptr && pMode->m_bFullScreen;
}

bool CGameRenderer::SetFullscreen(bool bFullScreen)
{
    CUserData* pUserData = m_game.GetUserData();
    COptions* pOptions = pUserData ? pUserData->GetOptions() : nullptr;
    Sdk::C3DVideoMode* pMode = pOptions ? pOptions->GetVideoMode() : nullptr;
    if (pMode == nullptr)
        return false;
    pOptions->SetVideoModeFullscreen(bFullScreen);
    // A failed save is logged and the switch still goes ahead, so the answer stays true.
    if (!pOptions->Save())
        Sdk::CLog::Printf(m_game.GetLog(), "The options could not be saved");
    Sdk::CLog::Printf(m_game.GetLog(), "Video mode switched : %s", pMode->GetDescription().c_str());
    ChangeResolution(static_cast<int>(pMode->m_uiWidth), static_cast<int>(pMode->m_uiHeight));
    return true;
}
} // namespace Thalk
