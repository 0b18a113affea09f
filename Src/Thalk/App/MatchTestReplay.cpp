// The replay options of a level given at start: the match recorded as a
// replay, or a replay played back in its place, and the state checksum
// lines both write, so that a test can compare a recording with its
// playback in another run of the program.
#include "Sdk/Common/Format.h"
#include "Sdk/Common/Log.h"
#include "Thalk/App/CmdLine.h"
#include "Thalk/App/Game.h"
#include "Thalk/App/MatchReplays.h"
#include "Thalk/App/MatchTestRun.h"
#include "Thalk/Game/ReplayManager/ReplayManager.h"
#include "Thalk/Net/NetCommandManager.h"

#include <cstdio>

namespace Thalk
{
bool CMatchTestRun::PrepareReplay(CGame& kGame, const CCmdLine& kCmdLine, CNetCommandManager& kNet)
{
    CReplayManager& kReplays = CReplayManager::GetInstance();
    kReplays.Reset();
    kNet.SetCommandReceiver(nullptr);
    if (kCmdLine.m_matchReplay.IsSet())
    {
        const std::string strName = kCmdLine.m_matchReplayValue.GetValue();
        const ReplayFormat::EResult eResult = kReplays.ReadReplay(strName);
        if (eResult != ReplayFormat::EResult::OK)
        {
            Sdk::CLog::Printf(kGame.GetLog(), "Replay %s is %s", strName.c_str(), ReplayFormat::GetResultName(eResult));
            std::fprintf(stderr, "Skarvel: the replay \"%s\" cannot be played back (%s)\n", strName.c_str(),
                         ReplayFormat::GetResultName(eResult));
            kReplays.SetRecording(false);
            return false;
        }
        CMatchReplays::StartPlayback(kGame, kNet, strName);
        return true;
    }
    kReplays.SetRecording(kCmdLine.m_matchRecord.IsSet());
    if (kCmdLine.m_matchRecord.IsSet())
        CMatchReplays::FillRecordHeader(kGame, kNet);
    return true;
}

void CMatchTestRun::WriteCrcLine(std::uint32_t uiStep)
{
    auto* pNet = dynamic_cast<CNetCommandManager*>(m_kGame.GetNetManager());
    if (!pNet || uiStep % CRC_LINE_PERIOD != 0)
        return;
    CNetCrc kCrc;
    kCrc.m_uiPlayer = static_cast<std::uint8_t>(pNet->GetLocalPlayerId());
    kCrc.m_uiTurn = uiStep;
    pNet->ComputeCrc(kCrc);
    *m_pCrcLines << Sdk::Format("Step %u: ", uiStep) << pNet->FormatCrcLine(kCrc) << "\n" << std::flush;
}
} // namespace Thalk
