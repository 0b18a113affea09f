/*
 * Passes calls from the shared boxes and the GUI game actions on to the parts of the running game
 * that answer them: the game object, its localisation, the current match and the game events
 * manager. The link keeps nothing but the game reference and looks its target up at the time of
 * the call. Where a target is tested and absent, an order does nothing and a question gets a
 * neutral answer such as false, null or 0.0.
 */
#include "Thalk/App/GameGuiLink.h"

#include "Sdk/App/TimingClock.h"
#include "Thalk/App/Game.h"
#include "Thalk/Game/Actors/Camera/ActorCamera.h"
#include "Thalk/Game/Actors/Camera/CameraInputs.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Actors/Match/GameEventsManager.h"
#include "Thalk/Gfx/Renderer.h"
#include "Thalk/Gui/Match/GuiMatch.h"
#include "Thalk/Gui/Match/GuiMiniMap.h"
#include "Thalk/Localize/Localize.h"
#include "Thalk/MarrakLocalisation/LocalisationManager.h"
#include "Thalk/UserData/Options.h"
#include "Thalk/UserData/UserData.h"

namespace Thalk
{
CGuiManager* CGameGuiLink::GetGuiManager() const
{
    return m_game.GetGuiManager();
}

Gfx::CRenderer* CGameGuiLink::GetPreviewRenderer() const
{
    return m_game.GetRenderer();
}

bool CGameGuiLink::IsScreenMode() const
{
    return m_game.IsScreenMode();
}

std::wstring CGameGuiLink::GetText(const std::string& strLabel) const
{
    return CLocalisationManager::GetText(strLabel);
}

std::wstring CGameGuiLink::GetFormattedText(const std::string& strLabel, const CTextParameters& parameters) const
{
    return CLocalisationManager::GetFormattedText(strLabel, parameters);
}

bool CGameGuiLink::GetTableString(int iTable, std::uint32_t uiString, std::string& strText) const
{
    CLocalize* pLocalize = m_game.GetLocalize();
    // False means only that there is no localisation, and strText is then untouched. The outcome
    // of the lookup itself is not reported: true comes back for any id.
    if (pLocalize == nullptr)
        return false;
    // Cleared first, so that a string left from an earlier call cannot pass for the result of a
    // lookup that writes nothing.
    strText.clear();
    pLocalize->GetTextById(iTable, static_cast<std::int32_t>(uiString), &strText);
    return true;
}

void CGameGuiLink::ActivateInputContext(const std::string& strName)
{
    m_game.ActivateInputContext(strName);
}

void CGameGuiLink::DeactivateInputContext(const std::string& strName)
{
    m_game.DeactivateInputContext(strName);
}

void CGameGuiLink::SetCameraInputsEnabled(bool bEnabled)
{
    // Only a match camera has inputs; the menus' camera state has none.
    if (CStateCameraInputs* pInputs = GetCurrentCameraInputs())
        pInputs->SetEnabled(bEnabled);
}

void CGameGuiLink::ResumeMatchAfterMessageBox()
{
    // Outside a match there is no actor, so closing a box there resumes nothing.
    if (CActorMatch* pMatch = GetActorMatch())
        pMatch->RunActionList(nullptr, 0);
}

void CGameGuiLink::SetCursor(int iCursor)
{
    if (CRenderer* pRenderer = m_game.GetRenderer())
        pRenderer->SetCursor(iCursor);
}

bool CGameGuiLink::GetVideoMode(int& iWidth, int& iHeight) const
{
    const CUserData* pUserData = m_game.GetUserData();
    const COptions* pOptions = pUserData ? pUserData->GetOptions() : nullptr;
    if (pOptions == nullptr)
        return false;
    // Both outputs are written before they are judged. A record of 0 by 0 returns false but leaves
    // the caller's width and height at 0, whereas missing options leave them unchanged.
    std::tie(iWidth, iHeight) = pOptions->GetVideoModeRecord();
    return iWidth > 0 && iHeight > 0;
}

void CGameGuiLink::SetTimeChannelPaused(bool bPaused, std::size_t uiChannel)
{
    m_game.SetTimeChannelPaused(bPaused, uiChannel);
}

double CGameGuiLink::GetClockMs() const
{
    const Sdk::CTimingClock* pClock = m_game.GetClock();
    // The elapsed time is scaled by 1000, so 1.5 reads as 1500.0. Without a clock the answer is
    // 0.0, the same as from a clock that has just started.
    return pClock != nullptr ? 1000.0 * static_cast<double>(pClock->GetElapsedTime()) : 0.0;
}

void CGameGuiLink::CloseEnlargedMiniMap()
{
    const CActorMatch* pMatch = GetActorMatch();
    const CGuiMatch* pHud = pMatch ? pMatch->GetHud() : nullptr;
    if (CGuiMiniMap* pMap = pHud ? pHud->GetMiniMap() : nullptr)
        pMap->OnCloseMap();
}

const CGuiGameHost::CTextParameters* CGameGuiLink::GetTextParameters() const
{
    // Never null. The caller borrows the manager's object and must not delete it.
    return &GameEventsManager::GetInstance().GetTextParameters();
}

void CGameGuiLink::SetTutorialBoxText(const std::string& strLabel, const CTextParameters* pParameters)
{
    // A formatted text with the key names, the plain text without them; the
    // localised bytes are UTF-8 and reach the box whole.
    GameEventsManager::GetInstance().SetTutorialBoxText(
        pParameters ? CLocalisationManager::GetFormattedTextNarrow(strLabel, *pParameters)
                    : CLocalisationManager::GetTextNarrow(strLabel));
}

void CGameGuiLink::SetTutorialBoxVisible(bool bVisible)
{
    GameEventsManager::GetInstance().SetTutorialBoxVisible(bVisible);
}
} // namespace Thalk
