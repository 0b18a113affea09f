#pragma once

#include "Thalk/Game/Actors/ActorSwitchClassMembers.h"

namespace Thalk
{
class CActorGame;

// Base of every state of the root actor, with the game's default message
// handler: the hard end of the run on an exit request and the network
// events of the match networking.
class CStateGame : public CState
{
    SDK_CLASS_DESC(CStateGame, CState)

public:
    bool Update(const unsigned& uiDt) override;
    bool Step(const unsigned& uiDt) override;
    void OnMessage(Sdk::CStateMsg* pMessage) override;

    // The root actor that owns the machine; null otherwise.
    CActorGame* GetActorGame() const;

protected:
    void OnDefaultMessage(Sdk::CStateMsg* pMessage);
};

// First state without a level to launch: goes on to the menus.
class CStateGameInit : public CStateGame
{
    SDK_CLASS_DESC(CStateGameInit, CStateGame)

public:
    void Enter(Sdk::CState* pPrevious) override;
};

// The start menus: installs the child actors' menus states; only here does
// an exit request lead to the orderly quit.
class CStateGameMenus : public CStateGame
{
    SDK_CLASS_DESC(CStateGameMenus, CStateGame)

public:
    void Enter(Sdk::CState* pPrevious) override;
    void Exit(Sdk::CState* pNext) override;
    void OnMessage(Sdk::CStateMsg* pMessage) override;
};

// A running match: the lockstep runs and the host seeds the match.
class CStateGameMatchPlay : public CStateGame
{
    SDK_CLASS_DESC(CStateGameMatchPlay, CStateGame)

public:
    static constexpr std::uint32_t NET_COMMAND_SEED = 1;
    static constexpr float TEST_TIME_SCALE = 4.0f;

    void Enter(Sdk::CState* pPrevious) override;
    void Exit(Sdk::CState* pNext) override;
    // The players' synchronisation succeeded: the match starts.
    void OnMessage(Sdk::CStateMsg* pMessage) override;
};

// The orderly quit: the end videos, then every child actor's states popped,
// then the state pops itself and the empty root machine ends the run; past
// its time limit it pops itself whatever the children still hold.
class CStateGameQuit : public CStateGame
{
    SDK_CLASS_DESC(CStateGameQuit, CStateGame)

public:
    static constexpr float TIME_LIMIT = 5.0f;

    bool Init() override;
    void Enter(Sdk::CState* pPrevious) override;
    bool Step(const unsigned& uiDt) override;

    float GetElapsed() const { return m_fElapsed; }
    float GetLimit() const { return m_fLimit; }

private:
    float m_fElapsed = 0.0f;
    float m_fLimit = 0.0f;
};

class CActorMatch;
// The one way out of match play once the match has ended: the root's state
// machine is told to change to the match unload, for the root's own match.
void QueueMatchUnload(const CActorMatch* pMatch);
// The match's host was lost: the box says so (when asked) and the match ends,
// once; an ended match still in the lockstep leaves it, so that it unloads.
void EndMatchOnHostLost(CActorMatch& kMatch, bool bShowBox = true);
} // namespace Thalk
