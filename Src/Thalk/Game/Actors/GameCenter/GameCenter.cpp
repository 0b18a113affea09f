/*
 * Reads the server's address, key, time-out and trust store from the settings tree once, at Init,
 * and keeps them for the getters. Missing values never fail the Init; they leave defaults behind,
 * with a warning for the essential ones.
 */
#include "Thalk/Game/Actors/GameCenter/GameCenter.h"

#include "Thalk/Game/Actors/GameCenter/GameCenterHost.h"

#include "Sdk/Common/Output.h"
#include "Sdk/Data/DataTree.h"

namespace Thalk
{
namespace
{
// A missing or negative number reads as the default.
std::uint32_t ReadUnsigned(const Sdk::CDataTree& source, const char* szName, std::uint32_t uiDefault)
{
    if (!source.GetChild(szName))
    {
        return uiDefault;
    }
    const int iValue = source.GetChildInt(szName, static_cast<int>(uiDefault));
    // With a default of 20, a stored -1 gives 20 while a stored 0 stays 0.
    return iValue < 0 ? uiDefault : static_cast<std::uint32_t>(iValue);
}
} // namespace

bool CGameCenter::Init(const Sdk::CDataTree* pSettings, const std::string& strExtra, void* pExtra)
{
    m_pSettings = pSettings;
    m_strExtra = strExtra;
    m_pExtra = pExtra;
    if (!pSettings)
    {
        return true;
    }
    // Read from the section itself and before the server parameters, so it is set even when those
    // are absent.
    m_strTrustStore = pSettings->GetChildString("TrustStore", "");
    const CGameCenterHost* pHost = GetGameCenterHost();
    const std::string strType = pHost ? pHost->GetScriptString("VersionNetServerType", "Dev") : "Dev";
    const Sdk::CDataTree* pParams = pSettings->GetChild("ServerParams");
    if (!pParams)
    {
        return true;
    }
    const Sdk::CDataTree* pSource = pParams->GetChild(strType);
    if (!pSource)
    {
        // Without a block for this server type, the values are taken directly from ServerParams.
        pSource = pParams;
    }
    for (const char* szRequired : {"ServerName", "ServerPort", "ServerKey"})
    {
        if (!pSource->GetChild(szRequired))
        {
            SDK_WARNING("Game-center server parameters of type %s lack %s", strType.c_str(), szRequired);
        }
    }
    m_uiServerTimeout = ReadUnsigned(*pSource, "ServerTimeout", DEFAULT_SERVER_TIMEOUT);
    m_strServerName = pSource->GetChildString("ServerName", "");
    m_uiServerPort = ReadUnsigned(*pSource, "ServerPort", 0);
    m_strServerKey = pSource->GetChildString("ServerKey", "");
    return true;
}
} // namespace Thalk
