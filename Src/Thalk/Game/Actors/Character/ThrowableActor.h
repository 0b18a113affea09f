#pragma once

#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/Actors/Character/CharacterPtr.h"
#include "Thalk/Utility/Identifiable.h"

#include <cstdint>

namespace Thalk
{
// What a hero carries and throws: a treasure, a crate or a bomb. This holds
// the carry link of both sides and the flight: a throw is four numbers
// (origin, landing, start, duration), the step only tests whether the
// duration has passed and each frame draws the arc from them. One
// instance-id space holds every throwable: the take order names it by it.
class ThrowableActor : public CCharacter, public Identifiable<ThrowableActor>
{
    SDK_CLASS_DESC(ThrowableActor, CCharacter)

public:
    // The flight of a throw over d units lasts (d x 0.125 + 0.3) x 0.6 s.
    static constexpr float FLIGHT_SECONDS_PER_UNIT = 0.125f;
    static constexpr float FLIGHT_BASE_SECONDS = 0.3f;
    static constexpr float FLIGHT_SCALE = 0.6f;
    // The height of the origin, of the model at the throw, and the arc's
    // peak above the straight line per second of flight.
    static constexpr float FLIGHT_ORIGIN_Z = 1.0f;
    static constexpr float FLIGHT_MODEL_Z = 2.0f;
    static constexpr float ARC_HEIGHT_PER_SECOND = 2.0f;
    // The node scale of a carried object: 0.8 of its size whatever the carrier's scale.
    static constexpr float CARRIED_SCALE = 0.8f;
    // The landing cell's value while an object that needs a free cell flies.
    static constexpr std::int32_t CELL_IN_FLIGHT = 2;
    static constexpr float MARK_SIZE = 1.0f;

    ThrowableActor();

    bool IsCarriable() const override { return true; }
    // A reused object lies, carried by nobody, with no action list and both
    // first-time flags set; the breakable flag and the landing stay.
    bool Reset(const Sdk::CActorInit* pInit) override;
    // A breakable object (a crate that breaks on landing) may be thrown onto
    // a taken cell; the others need a free one.
    bool IsBreakable() const { return m_bBreakable; }
    void SetBreakable(bool bBreakable) { m_bBreakable = bBreakable; }

    // Makes the character the carrier, or lets the object go with null: a
    // previous carrier forgets it, a new one carries it and its command ends.
    void SetCarrier(CCharacter* pCarrier);
    CCharacter* GetCarrier() const { return m_kCarrier.Get(); }
    // A take command that reached the object: false when it is carried, or
    // the taker is none, has its hands full or holds a bomb; otherwise the
    // object is shown and the taker carries it.
    bool TakeBy(CCharacter* pTaker);
    std::int32_t GetInstanceId() const { return Identifiable<ThrowableActor>::GetId(); }
    CCharacter* GetThrower() const { return m_kThrower.Get(); }
    CCharacter* GetThrowTarget() const { return m_kThrowTarget.Get(); }

    // Puts the object down at (x, y, z); with keep it stays carried and the
    // carrier becomes its thrower (a throw follows), answering the carrier.
    // With mark the grid cell where it lies is marked.
    virtual CCharacter* Drop(float fX, float fY, float fZ, bool bKeep, bool bMark);
    // Starts a flight from the origin to the landing point; only on a carried object.
    virtual void Throw(float fLandingX, float fLandingY, float fOriginX, float fOriginY);
    // Throws at the character's current planar position and follows it.
    virtual void ThrowAt(CCharacter* pTarget, float fOriginX, float fOriginY);
    // The end of a round: each object returns to lying (or hides).
    virtual void OnRoundEnd() {}

    // The action lists of the level (the mechanism manager's handles, 0 for
    // none), stored by the match after it made or reused the object.
    void SetActionLists(std::int64_t iFirstTake, std::int64_t iThrow, std::int64_t iFirstThrow);
    std::int64_t GetFirstTakeList() const { return m_iFirstTakeList; }
    std::int64_t GetThrowList() const { return m_iThrowList; }
    std::int64_t GetFirstThrowList() const { return m_iFirstThrowList; }
    bool IsFirstTakePending() const { return m_bFirstTakePending; }
    bool IsFirstThrowPending() const { return m_bFirstThrowPending; }

    bool IsFlying() const { return m_bFlying; }
    float GetFlightDuration() const { return m_fFlightDuration; }
    float GetFlightStart() const { return m_fFlightStart; }
    const NiPoint3& GetFlightOrigin() const { return m_kFlightOrigin; }
    const NiPoint3& GetFlightLanding() const { return m_kFlightLanding; }
    static float FlightDuration(float fDistance);
    // Where the model is drawn at the display time: the straight line
    // between origin and landing raised by (1 - (2t - 1)^2) x 2 x duration;
    // t is not clamped (0 for a zero duration).
    static NiPoint3 ArcPoint(const NiPoint3& kOrigin, const NiPoint3& kLanding, float fStart, float fDuration,
                             float fDisplayTime);

    // The throwable step: the first take's list, the character's step, the flight.
    bool StepSelf(const unsigned& uiDt) override;
    // Each frame while flying the model follows the arc.
    bool UpdateSelf(const unsigned& uiDt) override;
    // A dead throw target takes the object out of the match.
    void SignalDeath(const CCharacter* pDead) override;

protected:
    void SetThrower(CCharacter* pThrower) { m_kThrower = pThrower; }
    // The landing test of a flight; a bomb re-aims first.
    virtual void StepFlight();
    // The flight ended at the landing point.
    virtual void OnLanded() { m_kThrower = nullptr; }
    // Whether the object needs a free cell: it reserves its landing cell
    // while flying and lies on it after.
    bool NeedsFreeCell() const { return IsTreasure() || !m_bBreakable; }
    void MarkCell(float fX, float fY, std::int32_t iValue) const;
    void RunList(std::int64_t iHandle) const;
    void SetFlightEnds(const NiPoint2& kOrigin, const NiPoint2& kLanding);
    void ClearThrowTarget() { m_kThrowTarget = nullptr; }

private:
    void ResetThrowable();
    // The carrier's side of a take: the cell it lay on and the model under the chest.
    void HangOn(CCharacter& kCarrier);
    void PlaceFacing(float fX, float fY, const NiPoint2& kDirection, float fFallbackAngle);
    void SetModelTranslate(const NiPoint3& kAt) const;

    float m_fFlightDuration = 0.0f;
    float m_fFlightStart = 0.0f;
    NiPoint3 m_kFlightOrigin{0.0f, 0.0f, 0.0f};
    NiPoint3 m_kFlightLanding{0.0f, 0.0f, 0.0f};
    CharacterPtr<CCharacter> m_kCarrier;
    CharacterPtr<CCharacter> m_kThrower;
    CharacterPtr<CCharacter> m_kThrowTarget;
    bool m_bFlying = false;
    bool m_bBreakable = true;
    std::int64_t m_iFirstTakeList = 0;
    std::int64_t m_iThrowList = 0;
    std::int64_t m_iFirstThrowList = 0;
    bool m_bFirstTakePending = true;
    bool m_bFirstThrowPending = true;
};
} // namespace Thalk
