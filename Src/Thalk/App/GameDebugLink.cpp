#include "Thalk/App/GameDebugLink.h"

#include "Thalk/App/Game.h"
#include "Thalk/App/GameScript.h"
#include "Thalk/Gfx/Renderer.h"
#include "Thalk/Net/NetManager.h"
#include "Thalk/UserData/UserData.h"

namespace Thalk
{
bool CGameDebugLink::ActivateInputContext(const std::string& strName)
{
    return m_game.ActivateInputContext(strName);
}

bool CGameDebugLink::DeactivateInputContext(const std::string& strName)
{
    return m_game.DeactivateInputContext(strName);
}

float CGameDebugLink::GetTimeScale(std::size_t uiChannel) const
{
    return m_game.GetTimeScale(uiChannel);
}

void CGameDebugLink::SetTimeScale(float fScale, std::size_t uiChannel)
{
    m_game.SetTimeScale(fScale, uiChannel);
}

bool CGameDebugLink::GetScriptBool(const std::string& strName, bool bDefault) const
{
    const CGameScript* pScript = m_game.GetGameScript();
    return pScript ? pScript->GetBool(strName, bDefault) : bDefault;
}

void CGameDebugLink::ToggleDebugLines()
{
    if (CRenderer* pRenderer = m_game.GetRenderer())
    {
        pRenderer->m_bDebugLinesDrawing = !pRenderer->m_bDebugLinesDrawing;
    }
}

NiNode* CGameDebugLink::GetSceneRoot() const
{
    const CRenderer* pRenderer = m_game.GetRenderer();
    return pRenderer ? pRenderer->GetSceneRoot() : nullptr;
}

std::string CGameDebugLink::GetUserFolder() const
{
    const CUserData* pUserData = m_game.GetUserData();
    return pUserData ? pUserData->GetUserFolder().ToNativeString() : std::string();
}

Sdk::CRandomMT* CGameDebugLink::GetSyncRandom() const
{
    return m_game.GetSyncRandom();
}

void CGameDebugLink::SetMinPing(int iMilliseconds)
{
    if (CNetManager* pNet = m_game.GetNetManager())
        pNet->MakeLag(iMilliseconds);
}

// The network manager keeps no player list, ping or packet statistics yet:
// those lines show nothing or zero.
bool CGameDebugLink::GetNetDebugInfo(CNetDebugInfo& kInfo) const
{
    const CNetManager* pNet = m_game.GetNetManager();
    if (pNet == nullptr)
    {
        return false;
    }
    kInfo.bHost = pNet->IsHost();
    kInfo.bSync = pNet->IsLockstepRunning() && !pNet->IsDesynchronized();
    kInfo.uiTurn = pNet->GetTurn();
    return true;
}
} // namespace Thalk
