#pragma once

#include "Sdk/App/StateMachine/State.h"

namespace Thalk
{
class CActorGameCenter;

// Base of the three connection states of the game-center actor. Every state
// receives each game-center event before the start menus do and hands it to
// the data cache by the shared routing table.
class CStateGameCenter : public Sdk::CActorState
{
    SDK_CLASS_DESC(CStateGameCenter, Sdk::CActorState)

public:
    void OnMessage(Sdk::CStateMsg* pMessage) override;

    CActorGameCenter* GetGameCenterActor() const;
};

class CStateGameCenterConnecting : public CStateGameCenter
{
    SDK_CLASS_DESC(CStateGameCenterConnecting, CStateGameCenter)

public:
    static constexpr float CONNECT_TIMEOUT = 6.0f;

    void Enter(Sdk::CState* pPrevious) override;
    void Exit(Sdk::CState*) override {}
    bool Update(const unsigned& uiDt) override;
    bool Step(const unsigned&) override { return true; }
    void OnMessage(Sdk::CStateMsg* pMessage) override;

    float GetElapsed() const { return m_fElapsed; }

private:
    float m_fElapsed = 0.0f;
    // The time-out's switch to Offline is queued.
    bool m_bGaveUp = false;
};

class CStateGameCenterConnected : public CStateGameCenter
{
    SDK_CLASS_DESC(CStateGameCenterConnected, CStateGameCenter)

public:
    void Enter(Sdk::CState* pPrevious) override;
    void Exit(Sdk::CState* pNext) override;
    // Keeps the login box's icon connected, also for menus that start after the connection.
    bool Update(const unsigned& uiDt) override;
    // Asks for the news on the first step of each stay.
    bool Step(const unsigned& uiDt) override;
    void OnMessage(Sdk::CStateMsg* pMessage) override;

private:
    bool m_bNewsRequested = false;
};

class CStateGameCenterOffline : public CStateGameCenter
{
    SDK_CLASS_DESC(CStateGameCenterOffline, CStateGameCenter)

public:
    void Enter(Sdk::CState* pPrevious) override;
    void Exit(Sdk::CState*) override {}
    bool Update(const unsigned& uiDt) override;
    bool Step(const unsigned&) override { return true; }
    void OnMessage(Sdk::CStateMsg* pMessage) override;
};

// Server of the Connecting state when the script names no configuration and
// the "GameCenter" settings name none.
inline constexpr const char* GAME_CENTER_DEFAULT_HOST = "localhost";
inline constexpr const char* GAME_CENTER_DEFAULT_PORT = "12220";
} // namespace Thalk
