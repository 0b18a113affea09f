#pragma once

#include "Thalk/Net/Command/NetCommand.h"

#include <cstdint>
#include <functional>

namespace Thalk
{
// What the filter reads of the character of a GotoPos: whether its current
// command is a move, and the 2D distance from its position to its target.
struct CGotoPosMotion
{
    bool m_bMoving = false;
    float m_fDistanceLeft = 0.0f;
};

// Thins the local command list before it leaves with a turn: only the last
// GotoPos made stays, and while its hero is still walking a new destination
// leaves at most once per one, two or three turn durations, by how far the
// hero still has to go.
class CGotoPosFilter
{
public:
    // False when the actor is no character of the match.
    using FnMotion = std::function<bool(std::int32_t idActor, CGotoPosMotion& kMotion)>;

    // uiSimTimeMs is the lockstep's simulation time; bCheck is the
    // "CheckGotopos" switch (off: the last GotoPos always passes).
    void Filter(CNetCommandList& vkCommands, std::uint32_t uiSimTimeMs, std::uint32_t uiTurnMs, bool bCheck,
                const FnMotion& fnMotion);
    std::uint32_t GetLastPassMs() const { return m_uiLastPassMs; }

private:
    // Not reset by a change of synchronisation: the unsigned difference is
    // then large and the first GotoPos passes.
    std::uint32_t m_uiLastPassMs = 0;
};
} // namespace Thalk
