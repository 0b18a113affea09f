#include "Thalk/App/GameGuiActorLink.h"

#include "Thalk/App/Game.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Gfx/Renderer.h"
#include "Thalk/Localize/Localize.h"
#include "Thalk/Sound/SoundManager.h"

namespace Thalk
{
CGuiManager* CGameGuiActorLink::GetGuiManager() const
{
    return m_game.GetGuiManager();
}

bool CGameGuiActorLink::ActivateInputContext(const std::string& strName)
{
    return m_game.ActivateInputContext(strName);
}

bool CGameGuiActorLink::DeactivateInputContext(const std::string& strName)
{
    return m_game.DeactivateInputContext(strName);
}

Sdk::CSoundManager* CGameGuiActorLink::GetSoundManager() const
{
    return m_game.GetSoundManager();
}

void CGameGuiActorLink::ToggleGuiRendering()
{
    if (CRenderer* pRenderer = m_game.GetRenderer())
    {
        pRenderer->m_bGuiDrawing = !pRenderer->m_bGuiDrawing;
    }
}

// The match actor keeps no launch mode yet: every match is a played one (0).
int CGameGuiActorLink::GetMatchLaunchMode() const
{
    const CActorGame* pRoot = m_game.GetActor();
    return pRoot != nullptr && pRoot->GetMatch() != nullptr ? 0 : -1;
}

bool CGameGuiActorLink::GetLocalizedText(const std::string& strLabel, std::string& strText) const
{
    CLocalize* pLocalize = m_game.GetLocalize();
    return pLocalize != nullptr && pLocalize->GetText(strLabel, &strText);
}
} // namespace Thalk
