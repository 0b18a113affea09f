#pragma once

#include "Thalk/Game/Actors/ActorSwitchClassMembers.h"
#include "Thalk/Game/Actors/Match/CharacterLimits.h"
#include "Thalk/Game/PathFind/PathFind.h"

#include <memory>

namespace Thalk
{
class CCharacter;

// The running match, as far as the game states and the characters use it;
// the match load creates it under the root actor and the match unload
// releases it.
class CActorMatch : public CActor
{
    SDK_CLASS_DESC(CActorMatch, CActor)

public:
    CActorMatch();
    ~CActorMatch() override;

    // A match starts and ends with no weak character reference alive, so
    // none made in one match reaches into the next.
    bool Init(const Sdk::CActorInit* pInit) override;
    void Release() override;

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

    // The bounds of the characters' attributes in this match.
    CCharacterLimits& GetCharacterLimits() { return m_kCharacterLimits; }
    const CCharacterLimits& GetCharacterLimits() const { return m_kCharacterLimits; }
    // The level's path grid; null until the match load gives it.
    CPathFind* GetPathFind() const { return m_pPathFind.get(); }
    void SetPathFind(std::unique_ptr<CPathFind> pPathFind) { m_pPathFind = std::move(pPathFind); }
    // Seconds before play starts; play runs once it is below 0.
    float GetPreparationTimeLeft() const { return m_fPreparationTimeLeft; }
    void SetPreparationTimeLeft(float fSeconds) { m_fPreparationTimeLeft = fSeconds; }
    bool IsRoundOver() const { return m_bRoundOver; }
    void SetRoundOver(bool bOver) { m_bRoundOver = bOver; }
    bool IsStarted() const { return m_bStarted; }
    void SetStarted(bool bStarted) { m_bStarted = bStarted; }
    // The hero of this machine's player; only compared, never stepped through.
    const CCharacter* GetLocalHero() const { return m_pLocalHero; }
    void SetLocalHero(const CCharacter* pHero) { m_pLocalHero = pHero; }

private:
    void ResetCharacterRefs();

    CCharacterLimits m_kCharacterLimits;
    std::unique_ptr<CPathFind> m_pPathFind;
    float m_fPreparationTimeLeft = 0.0f;
    bool m_bRoundOver = false;
    bool m_bStarted = false;
    const CCharacter* m_pLocalHero = nullptr;
};
} // namespace Thalk
