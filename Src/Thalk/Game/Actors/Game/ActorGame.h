#pragma once

#include "Thalk/Game/Actors/ActorSwitchClassMembers.h"

namespace Thalk
{
class CActorCamera;
class CActorDebug;
class CActorGameCenter;
class CActorGui;
class CActorMatch;
class CActorRenderer;
class CActorSoundManager;

// Init record of the root actor: the "Game" node of the "Actors" section.
class CActorGameInit : public CActorSettingsInit
{
    SDK_CLASS_DESC(CActorGameInit, CActorSettingsInit)

public:
    using CActorSettingsInit::CActorSettingsInit;
};

// The root of the game's actor tree; its state machine is the game state
// machine. The child references do not own: the actor store owns every
// actor, and each child is also in the kit's child list.
class CActorGame : public CActor
{
    SDK_CLASS_DESC(CActorGame, CActor)

public:
    ~CActorGame() override;

    bool Init(const Sdk::CActorInit* pInit) override;
    // Pops every game state while the children still exist, then releases
    // the children.
    void Release() override;

    // The root's settings node (the "Game" node of the "Actors" section).
    const Sdk::CDataTree* GetSettings() const { return m_pSettings; }
    CActorMatch* GetMatch() const { return m_pMatch; }
    void SetMatch(CActorMatch* pMatch) { m_pMatch = pMatch; }
    CActorDebug* GetDebug() const { return m_pDebug; }
    CActorGui* GetGui() const { return m_pGui; }
    // Null when the game has no sound manager.
    CActorSoundManager* GetSoundManager() const { return m_pSoundManager; }
    CActorGameCenter* GetGameCenter() const { return m_pGameCenter; }
    CActorRenderer* GetRenderer() const { return m_pRenderer; }
    CActorCamera* GetCamera() const { return m_pCamera; }

    // The first camera actor among the children, then among the descendants.
    CActorCamera* FindCameraActor() const;

private:
    const Sdk::CDataTree* m_pSettings = nullptr;
    CActorMatch* m_pMatch = nullptr;
    CActorDebug* m_pDebug = nullptr;
    CActorGui* m_pGui = nullptr;
    CActorSoundManager* m_pSoundManager = nullptr;
    CActorGameCenter* m_pGameCenter = nullptr;
    CActorRenderer* m_pRenderer = nullptr;
    CActorCamera* m_pCamera = nullptr;
};

// The initialised root actor; null before the "Actors" system made it.
CActorGame* GetActorGame();
// The running match; null outside a match.
CActorMatch* GetActorMatch();
} // namespace Thalk
