#pragma once

#include "Thalk/Game/Actors/ActorSwitchClassMembers.h"

#include "Sdk/App/StateMachine/StateMsg.h"

namespace Sdk
{
class CDataTree;
class CSoundTicket;
} // namespace Sdk

namespace Thalk
{
class CSoundManager;

// Sent by the sound manager when a sound of a chaining music group ended:
// the state that owns the ticket starts its next sound.
class CCheckNextMusicEvent : public Sdk::CStateMsg
{
    SDK_CLASS_DESC(CCheckNextMusicEvent, Sdk::CStateMsg)

public:
    explicit CCheckNextMusicEvent(const Sdk::CSoundTicket* pTicket) : m_pTicket(pTicket) {}

    const Sdk::CSoundTicket* m_pTicket;
};

// Init record: the root actor's "SoundManager" settings.
class CActorSoundManagerInit : public CActorSettingsInit
{
    SDK_CLASS_DESC(CActorSoundManagerInit, CActorSettingsInit)

public:
    using CActorSettingsInit::CActorSettingsInit;
};

// Plays the music of the menus and of a match through the game's sound
// manager; its two states decide which music runs. It exists only while the
// game has a sound manager.
class CActorSoundManager : public CActor
{
    SDK_CLASS_DESC(CActorSoundManager, CActor)

public:
    static constexpr const char* MENU_MUSIC = "Music";

    ~CActorSoundManager() override;

    bool Init(const Sdk::CActorInit* pInit) override;
    void Release() override;

    virtual bool StartMenuMusic();
    virtual void StopMenuMusic();
    virtual bool StartMatchMusic();
    virtual void StopMatchMusic();

    Sdk::CSoundTicket* GetMenuMusic() const { return m_pMenuMusic; }
    Sdk::CSoundTicket* GetMatchMusic() const { return m_pMatchMusic; }

    // The match music group of a level theme.
    static const char* GetMatchMusicGroup(int iTheme);

private:
    void ReleaseTicket(Sdk::CSoundTicket*& pTicket);

    Sdk::CSoundTicket* m_pMenuMusic = nullptr;
    Sdk::CSoundTicket* m_pMatchMusic = nullptr;
};

class CStateSoundManager : public Sdk::CActorState
{
    SDK_CLASS_DESC(CStateSoundManager, Sdk::CActorState)

protected:
    CActorSoundManager* GetSoundActor() const;
    // Plays the ticket again (its next sound) when the message is its own.
    void PlayNextOf(Sdk::CSoundTicket* pTicket, Sdk::CStateMsg* pMessage) const;
};

class CStateSoundManagerMenus : public CStateSoundManager
{
    SDK_CLASS_DESC(CStateSoundManagerMenus, CStateSoundManager)

public:
    void Enter(Sdk::CState* pPrevious) override;
    void Exit(Sdk::CState* pNext) override;
    void OnMessage(Sdk::CStateMsg* pMessage) override;
};

class CStateSoundManagerMatch : public CStateSoundManager
{
    SDK_CLASS_DESC(CStateSoundManagerMatch, CStateSoundManager)

public:
    void Enter(Sdk::CState* pPrevious) override;
    void Exit(Sdk::CState* pNext) override;
    void OnMessage(Sdk::CStateMsg* pMessage) override;
};
} // namespace Thalk
