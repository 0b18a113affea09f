#pragma once

#include "Thalk/Game/Actors/Match/FX/FXActor.h"

#include <list>
#include <vector>

namespace Thalk
{
class CZoneSelector
{
public:
    // Which characters a zone takes.
    class ICriterium
    {
    public:
        virtual ~ICriterium() = default;
        virtual bool Accept(CCharacter* pCharacter) = 0;
    };
};

// Appends the heroes, then the monsters, then the traps of the match, each
// in list order, within the radius of the centre that the criterium accepts.
void CollectCharactersInRadius(std::vector<CCharacter*>& vpResult, const NiPoint3& kCentre, float fRadius,
                               CZoneSelector::ICriterium& kCriterium);
// The zone radius of an FX's EffectArea: its value, or 10 000 000 for "Map".
float GetZoneRadius(const FX* pFx);

// The characters inside a lasting zone, in order of arrival, each with its
// damage timer.
class ZoneContent
{
public:
    struct CEntry
    {
        CharacterPtr<CCharacter> m_kCharacter;
        float m_fTimer = 0.0f;
    };

    void SetInside(CCharacter* pCharacter, bool bInside);
    // The entries that left, the characters that came in (timer 0, due at
    // once) and those whose period is due; every output may be null.
    void Update(const std::vector<CCharacter*>& vpCurrent, float fDtMs, float fPeriod,
                std::vector<CCharacter*>* pvpEntered, std::vector<CCharacter*>* pvpLeft,
                std::vector<CCharacter*>* pvpDue);
    void Remove(const CSceneActor* pActor);
    bool Contains(const CCharacter* pCharacter) const;
    std::size_t GetCount() const { return m_lkEntries.size(); }

private:
    // A list, so an entry's weak reference never moves.
    std::list<CEntry> m_lkEntries;
};

// Selects its targets once, on its first step, and acts on each.
class FXInstantZone : public FXActor, public CZoneSelector::ICriterium
{
    SDK_CLASS_DESC(FXInstantZone, FXActor)

public:
    bool StepFX(const unsigned& uiDt) override;
    bool Accept(CCharacter* pCharacter) override;
};

// The pikes: an instant zone that pulls every victim it can reach.
class FXTaMereElleadelaBarbe : public FXInstantZone
{
    SDK_CLASS_DESC(FXTaMereElleadelaBarbe, FXInstantZone)

public:
    static constexpr float GRAB_TIME = 0.7f;

    void GiveDamage(CCharacter* pCharacter) override;
};

// A lasting zone that keeps the characters inside it from step to step.
class FXBaseZone : public FXActor, public CZoneSelector::ICriterium
{
    SDK_CLASS_DESC(FXBaseZone, FXActor)

public:
    bool Accept(CCharacter* pCharacter) override;
    void OnEnd() override;
    void OnActorRemoved(const CSceneActor* pActor) override;

    virtual void OnDueList(const std::vector<CCharacter*>& vpList) { AffectList(vpList); }
    virtual void OnEnteredList(const std::vector<CCharacter*>& /*vpList*/) {}
    virtual void OnLeftList(const std::vector<CCharacter*>& vpList) { AffectLeft(vpList); }
    // Follows the destination, then selects and acts; finish ends it instead.
    virtual bool StepZone(const unsigned& uiDt, bool bFinish, bool bApplyEntered);
    // A character moved at once: in or out by the radius alone.
    virtual void UpdateCharacter(CCharacter* pCharacter);
    virtual void OnLeave(CCharacter* pCharacter) { RemoveZoneStates(pCharacter); }
    // Placed on its destination, its last poses with it.
    void StartOnDestination() { TeleportTo(GetDestination().GetPosition(), NiPoint2(0.0f, -1.0f)); }

    const ZoneContent& GetContent() const { return m_kContent; }

protected:
    void AffectList(const std::vector<CCharacter*>& vpList);
    void AffectLeft(const std::vector<CCharacter*>& vpList);
    void RemoveZoneStates(CCharacter* pCharacter);

private:
    ZoneContent m_kContent;
};

// Damages its occupants on arrival and every DgTimer seconds; those who
// leave lose its zone states.
class FXContinueZone : public FXBaseZone
{
    SDK_CLASS_DESC(FXContinueZone, FXBaseZone)

public:
    bool Init(const Sdk::CActorInit* pInit) override;
    bool StepFX(const unsigned& uiDt) override;

protected:
    float m_fRemainingTime = 0.0f;
};

// Hits characters as they enter (not those inside at its first step) and
// as they leave.
class FXCrossZone : public FXContinueZone
{
    SDK_CLASS_DESC(FXCrossZone, FXContinueZone)

public:
    bool StepFX(const unsigned& uiDt) override;
    void OnEnd() override {}
    void OnDueList(const std::vector<CCharacter*>& /*vpList*/) override {}
    void OnEnteredList(const std::vector<CCharacter*>& vpList) override { AffectList(vpList); }
    void OnLeftList(const std::vector<CCharacter*>& vpList) override { AffectList(vpList); }
};
} // namespace Thalk
