/*
 * Wraps a service of the game as a name, a settings section and pointers to CGame methods, so that
 * CGame can run its services as a list. Init finds the section and passes it to the start method
 * inside a log block; Update and Step pass the time on and turn a false answer into a stop.
 */
#include "Thalk/App/GameSystem.h"

#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataTree.h"
#include "Thalk/App/Game.h"

#include <utility>

namespace Thalk
{
CGameSystem::CGameSystem(std::string strName, std::string strSection, FInit pfnInit, FRelease pfnRelease,
                         FUpdate pfnUpdate, FUpdate pfnStep)
    : m_strName(std::move(strName)), m_strSection(std::move(strSection)), m_pfnInit(pfnInit), m_pfnRelease(pfnRelease),
      m_pfnUpdate(pfnUpdate), m_pfnStep(pfnStep)
{
}

bool CGameSystem::Init(CGame& game) const
{
    // A system without a start method succeeds before the log block opens, so it leaves no "Init"
    // lines.
    if (m_pfnInit == nullptr)
        return true;
    Sdk::CLog* pLog = game.GetLog();
    Sdk::CLog::SetCurrent(pLog);
    const Sdk::CDataTree* pSettings = FindSection(game.GetGameConfig(), m_strSection);
    Sdk::LogBeginBlockF(pLog, "Init %s", m_strName.c_str());
    const bool bOk = (game.*m_pfnInit)(pSettings);
    // The log is asked for again, so the block closes on the log the game has after the start
    // method ran.
    Sdk::LogEndBlockF(game.GetLog(), bOk ? "Init %s : Ok" : "Init %s FAILED !", m_strName.c_str());
    return bOk;
}

void CGameSystem::Release(CGame& game) const
{
    Sdk::CLog::Printf(game.GetLog(), "Release system : %s", m_strName.c_str());
    if (m_pfnRelease != nullptr)
        (game.*m_pfnRelease)();
}

bool CGameSystem::Update(CGame& game, std::uint32_t uiFrameMs) const
{
    if (m_pfnUpdate == nullptr || (game.*m_pfnUpdate)(uiFrameMs))
        return true;
    // The stop is still reported as false here; only the log line is left out.
    if (game.HasRunEnded())
        return false;
    Sdk::CLog::Printf(game.GetLog(), "Update system failed : %s", m_strName.c_str());
    return false;
}

bool CGameSystem::Step(CGame& game, std::uint32_t uiStepMs) const
{
    if (m_pfnStep == nullptr || (game.*m_pfnStep)(uiStepMs))
        return true;
    if (game.HasRunEnded())
        return false;
    Sdk::CLog::Printf(game.GetLog(), "Step system failed : %s", m_strName.c_str());
    return false;
}

const Sdk::CDataTree* FindSection(const Sdk::CDataTree* pGame, const std::string& strSection)
{
    // Systems registered with an empty section, such as "UserData", therefore receive null
    // settings.
    if (pGame == nullptr || strSection.empty())
        return nullptr;
    return pGame->FindChild(strSection);
}
} // namespace Thalk
