#pragma once

#include "Thalk/Game/Actors/ActorSwitchClassMembers.h"

namespace Thalk
{
// The running match, as far as the game states use it; the match load
// creates it under the root actor and the match unload releases it.
class CActorMatch : public CActor
{
    SDK_CLASS_DESC(CActorMatch, CActor)

public:
    // Whether the in-match interface exists.
    virtual bool HasMatchInterface() const { return false; }
    // Leaves the running online game through the in-match interface.
    virtual void LeaveOnlineGame() {}
    // 0 pirate cave, 2 Egypt, anything else Dracula.
    virtual int GetLevelTheme() const { return 1; }
    // Every character of the two lists starts match play idle.
    virtual void ResetIdleTimes() {}
    // Whether the local player is one of the two players the match keeps.
    virtual bool IsLocalPlayerId() const { return false; }
    // Ends the match (the host was lost, or the players desynchronised).
    virtual void OnMatchEnd() {}
};
} // namespace Thalk
