/*
 * Passes the game-center client's questions on to the running game, its root actor, its script and
 * the localisation manager. Actors are looked up afresh on each call, because the match comes and
 * goes while the link stays. The one method with logic of its own is OnMatchHostLost(), which
 * brings a match to its end when its host is gone.
 */
#include "Thalk/App/GameCenterLink.h"

#include "Thalk/App/CmdLine.h"
#include "Thalk/App/Game.h"
#include "Thalk/App/GameScript.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Gui/ActorGui.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/MarrakLocalisation/LocalisationManager.h"
#include "Thalk/Net/NetManager.h"

#include "Sdk/Common/Log.h"

namespace Thalk
{
const Sdk::CDataTree* CGameCenterLink::GetGameConfig() const
{
    return m_game.GetGameConfig();
}

Sdk::CActor* CGameCenterLink::GetGuiActor() const
{
    const CActorGame* pRoot = m_game.GetActor();
    return pRoot ? pRoot->GetGui() : nullptr;
}

Sdk::CActor* CGameCenterLink::GetMatchActor() const
{
    const CActorGame* pRoot = m_game.GetActor();
    return pRoot ? pRoot->GetMatch() : nullptr;
}

// The match alone is not enough: it must also report a local player id, the same test that
// OnMatchHostLost() makes.
bool CGameCenterLink::IsLocalPlayerInMatch() const
{
    const CActorGame* pRoot = m_game.GetActor();
    const CActorMatch* pMatch = pRoot ? pRoot->GetMatch() : nullptr;
    return pMatch != nullptr && pMatch->IsLocalPlayerId();
}

void CGameCenterLink::OnMatchHostLost()
{
    const CActorGame* pRoot = m_game.GetActor();
    CActorMatch* pMatch = pRoot ? pRoot->GetMatch() : nullptr;
    // With no match, or a match without the local player, there is nothing to end and the network
    // state is left alone.
    if (pMatch == nullptr || !pMatch->IsLocalPlayerId())
        return;
    DataInfoManager::GetInstance()->OnHostDisconnected();
    CNetManager* pNet = m_game.GetNetManager();
    // Only a desynchronised session has time channel 0 resumed here; otherwise a pause on it is
    // left as it is.
    if (pNet != nullptr && pNet->IsDesynchronized())
        m_game.SetTimeChannelPaused(false, 0);
    // No turn comes from a lost host: with the lockstep on, the steps that
    // end and unload the match would wait for one for ever.
    if (pNet != nullptr)
        pNet->ChangeSync(false);
    // Comes last, so that the match starts its end with the time channel and the lockstep already
    // dealt with.
    pMatch->OnMatchEnd();
}

bool CGameCenterLink::IsConvertingLevels() const
{
    const CCmdLine* pCmdLine = m_game.GetGameCmdLine();
    // False without a command line, as well as when the option is not set.
    return pCmdLine != nullptr && pCmdLine->m_criptLevelXml.IsSet();
}

void CGameCenterLink::EndLevelConversion()
{
    m_game.EndLevelConversion();
}

CGameCenter* CGameCenterLink::GetGameCenter() const
{
    return m_game.GetGameCenter();
}

bool CGameCenterLink::GetScriptBool(const std::string& strName, bool bDefault) const
{
    const CGameScript* pScript = m_game.GetGameScript();
    // The default covers the time when the game has no script object, so callers need not check
    // for one.
    return pScript ? pScript->GetBool(strName, bDefault) : bDefault;
}

std::string CGameCenterLink::GetScriptString(const std::string& strName, const std::string& strDefault) const
{
    const CGameScript* pScript = m_game.GetGameScript();
    return pScript ? pScript->GetVariableString(strName, strDefault) : strDefault;
}

std::string CGameCenterLink::GetText(const std::string& strLabel) const
{
    // Text comes from the localisation manager's static functions, so unlike the other answers it
    // does not go through m_game.
    return CLocalisationManager::GetTextNarrow(strLabel);
}

std::string CGameCenterLink::GetFormattedText(const std::string& strLabel, const TextParameters& mapParameters) const
{
    return CLocalisationManager::GetFormattedTextNarrow(strLabel, mapParameters);
}

std::string CGameCenterLink::GetLanguage() const
{
    return m_game.GetLanguage();
}

void CGameCenterLink::ShowOkDialBox(const std::string& strTitleKey, const std::string& strTextKey)
{
    m_game.ShowOkDialBox(strTitleKey, strTextKey);
}

Sdk::CFileSystem* CGameCenterLink::GetFileSystem() const
{
    return m_game.GetFileSystem();
}

Sdk::CLog* CGameCenterLink::GetLog() const
{
    return m_game.GetLog();
}
} // namespace Thalk
