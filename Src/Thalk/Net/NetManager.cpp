#include "Thalk/Net/NetManager.h"

#include "Sdk/Common/Format.h"

namespace Thalk
{
bool CNetManager::Init(const Sdk::CDataTree*)
{
    m_bLockstepRunning = false;
    m_uiTurn = 0;
    m_kTurnLog.clear();
    return true;
}

void CNetManager::AppendTurnLog(const std::string& strText)
{
    std::string strLine = Sdk::Format("[Turn %5u] %s\n", m_uiTurn, strText.c_str());
    if (m_fnTurnLogSink)
        m_fnTurnLogSink(strLine);
    if (m_kTurnLog.size() == TURN_LOG_KEPT_LINES)
        m_kTurnLog.pop_front();
    m_kTurnLog.push_back(std::move(strLine));
}

bool CNetManager::StartDirect(const Sdk::CDataTree* pSettings, const CNetConnection& connection,
                              const std::string& strGameName, int iPort, bool)
{
    m_connection = connection;
    m_strGameName = strGameName;
    m_iPort = iPort;
    return Init(pSettings);
}

bool CNetManager::Start()
{
    m_bStarted = true;
    return true;
}

void CNetManager::Shutdown()
{
    m_bStarted = false;
    m_bLockstepRunning = false;
}

void CNetManager::Release()
{
    m_uiTurn = 0;
    m_vPendingCommands.clear();
}

// The commands wait for the turn engine, which sends them with their turn.
CNetCommand& CNetManager::MakeCommand(std::uint32_t uiType)
{
    m_vPendingCommands.emplace_back();
    m_vPendingCommands.back().m_iCommand = static_cast<std::int32_t>(uiType);
    return m_vPendingCommands.back();
}

bool CNetManager::Update(std::uint32_t)
{
    return true;
}

bool CNetManager::Step(std::uint32_t)
{
    return true;
}

// Without a running lockstep every step may run at once and none is late.
bool CNetManager::UpdateSim(std::uint32_t, bool&, bool& bLate)
{
    if (!m_bLockstepRunning)
        bLate = false;
    return true;
}
} // namespace Thalk
