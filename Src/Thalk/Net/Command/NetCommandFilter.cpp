/*
 * Removes surplus GotoPos commands from the local list in two passes: one from the end that marks
 * what to drop, one from the start that closes the gaps in order. Other commands pass untouched.
 */
#include "Thalk/Net/Command/NetCommandFilter.h"

#include <algorithm>

namespace Thalk
{
void CGotoPosFilter::Filter(CNetCommandList& vkCommands, std::uint32_t uiSimTimeMs, std::uint32_t uiTurnMs, bool bCheck,
                            const FnMotion& fnMotion)
{
    const std::uint32_t uiElapsed = uiSimTimeMs - m_uiLastPassMs;
    bool bJudged = false;
    std::vector<bool> vbDrop(vkCommands.size(), false);
    for (std::size_t i = vkCommands.size(); i-- > 0;)
    {
        const CNetCommand& kCommand = vkCommands[i];
        if (kCommand.m_iCommand != NETCMD_GOTOPOS)
            continue;
        // If the last GotoPos is itself dropped below, the earlier ones still go, so none leaves.
        if (bJudged)
        {
            vbDrop[i] = true;
            continue;
        }
        bJudged = true;
        if (!bCheck)
            continue;
        CGotoPosMotion kMotion;
        if (!fnMotion || !fnMotion(kCommand.m_idActor, kMotion) || !kMotion.m_bMoving)
        {
            m_uiLastPassMs = uiSimTimeMs;
            continue;
        }
        const std::uint32_t uiK = kMotion.m_fDistanceLeft > 3.0f ? 3u : kMotion.m_fDistanceLeft > 0.8f ? 2u : 1u;
        // With 5.0 left and 200 ms turns, 600 ms must have passed since the last pass; a drop
        // leaves that time unchanged.
        if (static_cast<std::uint64_t>(uiElapsed) < static_cast<std::uint64_t>(uiK) * uiTurnMs)
            vbDrop[i] = true;
        else
            m_uiLastPassMs = uiSimTimeMs;
    }
    std::size_t uiKept = 0;
    for (std::size_t i = 0; i < vkCommands.size(); ++i)
    {
        if (!vbDrop[i])
            vkCommands[uiKept++] = vkCommands[i];
    }
    vkCommands.resize(uiKept);
}
} // namespace Thalk
