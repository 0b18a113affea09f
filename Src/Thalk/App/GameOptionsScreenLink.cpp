/*
 * Implements the part of CGameGuiActorLink that reads and changes the player's settings. Most
 * calls fetch the options afresh through one helper: without them a getter returns a fallback and
 * a setter does nothing. Sound volumes and the full-screen switch take another way, to the sound
 * functions and to the renderer. SaveOptions is the call that asks the options to save themselves.
 */
#include "Thalk/App/Game.h"
#include "Thalk/App/GameGuiActorLink.h"
#include "Thalk/App/GameRenderer.h"
#include "Thalk/App/GameReplayScreenLink.h"
#include "Thalk/Localize/Localize.h"
#include "Thalk/MarrakLocalisation/LocalisationManager.h"
#include "Thalk/Sound/SoundManager.h"
#include "Thalk/UserData/UserData.h"

#include <algorithm>

// The options screen's view of the game: the user options, the sound
// groups, the localisation and the key-binding files of the user folder.
namespace Thalk
{
namespace
{
// Null when the game has no user data yet, so callers test the result. A const game still yields
// options that can be changed.
COptions* Options(const CGame& game)
{
    CUserData* pUserData = game.GetUserData();
    return pUserData != nullptr ? pUserData->GetOptions() : nullptr;
}
} // namespace

bool CGameGuiActorLink::GetOptionBool(const std::string& strKey, bool bCreate, bool bDefault) const
{
    const COptions* pOptions = Options(m_game);
    // Without options the caller's default comes back and bCreate has no effect.
    return pOptions != nullptr ? pOptions->GetOptionBool(strKey, bCreate, bDefault) : bDefault;
}

void CGameGuiActorLink::SetOptionBool(const std::string& strKey, bool bValue)
{
    if (COptions* pOptions = Options(m_game))
        pOptions->SetOptionBool(strKey, bValue);
}

int CGameGuiActorLink::GetTexturesQuality() const
{
    const COptions* pOptions = Options(m_game);
    return pOptions != nullptr ? pOptions->GetTexturesQuality() : 0;
}

void CGameGuiActorLink::SetTexturesQuality(int iQuality)
{
    if (COptions* pOptions = Options(m_game))
        pOptions->SetTexturesQuality(iQuality);
}

float CGameGuiActorLink::GetGamma() const
{
    const COptions* pOptions = Options(m_game);
    return pOptions != nullptr ? pOptions->GetGamma() : 0.0f;
}

void CGameGuiActorLink::SetGamma(float fGamma)
{
    if (COptions* pOptions = Options(m_game))
        pOptions->SetOptionUnitFloat("Video/Gamma", fGamma);
}

std::string CGameGuiActorLink::GetLanguageOption() const
{
    const COptions* pOptions = Options(m_game);
    return pOptions != nullptr ? pOptions->GetLanguage() : std::string();
}

void CGameGuiActorLink::SetLanguageOption(const std::string& strLanguage)
{
    if (COptions* pOptions = Options(m_game))
        pOptions->SetLanguage(strLanguage);
}

std::string CGameGuiActorLink::GetCurrentLanguage() const
{
    const COptions* pOptions = Options(m_game);
    return pOptions != nullptr ? pOptions->GetCurrentLanguage() : std::string();
}

bool CGameGuiActorLink::ReloadLanguage(const std::string& strLanguage)
{
    CLocalize* pLocalize = m_game.GetLocalize();
    // The text tables switch first. If they refuse the language, the localisation manager is not
    // reloaded and both stay as they were. The language option is not changed here;
    // SetLanguageOption does that.
    if (pLocalize == nullptr || !pLocalize->SetLanguage(strLanguage))
        return false;
    CLocalisationManager::Load(strLanguage, m_game.GetFileSystem());
    return true;
}

std::vector<COptionsScreenHost::CResolution> CGameGuiActorLink::GetVideoModes() const
{
    std::vector<CResolution> vModes;
    if (const COptions* pOptions = Options(m_game))
        for (const auto& pMode : pOptions->GetAvailableVideoModes())
        {
            const CResolution kMode(static_cast<int>(pMode->m_uiWidth), static_cast<int>(pMode->m_uiHeight));
            // Modes that share a width and height count once: two entries of 1920 by 1080 give one
            // resolution. The first appearance sets the order.
            if (std::find(vModes.begin(), vModes.end(), kMode) == vModes.end())
                vModes.push_back(kMode);
        }
    return vModes;
}

COptionsScreenHost::CResolution CGameGuiActorLink::GetVideoResolution() const
{
    const COptions* pOptions = Options(m_game);
    return pOptions != nullptr ? pOptions->GetVideoResolution() : CResolution();
}

void CGameGuiActorLink::SetVideoResolution(const CResolution& kResolution)
{
    if (COptions* pOptions = Options(m_game))
        pOptions->SetVideoResolution(kResolution.first, kResolution.second);
}

COptionsScreenHost::CResolution CGameGuiActorLink::GetRunningVideoMode() const
{
    const COptions* pOptions = Options(m_game);
    // The record of the running mode, which may differ from the resolution chosen in the options.
    return pOptions != nullptr ? pOptions->GetVideoModeRecord() : CResolution();
}

bool CGameGuiActorLink::IsFullscreen() const
{
    const COptions* pOptions = Options(m_game);
    return pOptions != nullptr && pOptions->IsVideoModeFullscreen();
}

void CGameGuiActorLink::SetFullscreen(bool bFullScreen)
{
    // Goes through the renderer rather than just setting an option, though IsFullscreen reads the
    // options.
    CGameRenderer(m_game).SetFullscreen(bFullScreen);
}

float CGameGuiActorLink::GetSoundVolume(int iGroup) const
{
    // The namespace is needed: the bare name would find this method and call it without end.
    return Thalk::GetSoundVolume(iGroup);
}

void CGameGuiActorLink::SetSoundVolume(int iGroup, float fVolume)
{
    // Out-of-range volumes are cut to the nearest limit: 1.3 becomes 1.0 and -0.2 becomes 0.0.
    Thalk::SetSoundVolume(iGroup, std::clamp(fVolume, 0.0f, 1.0f));
}

bool CGameGuiActorLink::SaveOptions()
{
    COptions* pOptions = Options(m_game);
    // False covers both missing options and a failed save.
    return pOptions != nullptr && pOptions->Save();
}

std::string CGameGuiActorLink::GetInputsFolder() const
{
    const CUserData* pUserData = m_game.GetUserData();
    return pUserData != nullptr ? pUserData->GetInputsFolder().ToString() : std::string();
}

void CGameGuiActorLink::ReloadInputContexts()
{
    // Normally this only files the request: the new bindings take effect at the next input update,
    // not on return.
    m_game.LoadInputContexts();
}
} // namespace Thalk
