#pragma once

#include "Thalk/Game/Actors/Character/ThrowableActor.h"

#include <cstdint>
#include <string>

namespace Thalk
{
// What the match gives a new treasure: where it came from, its team and the
// spawner's flag and list handles (the mechanism manager's table).
struct CTreasureRecord
{
    NiPoint3 m_kPosition;
    std::string m_strSkin;
    std::int32_t m_iTeam = 0;
    bool m_bKillAllSuxors = false;
    std::int32_t m_iFirstTakeActions = 0;
    std::int32_t m_iThrowActions = 0;
    std::int32_t m_iFirstThrowActions = 0;
};

// A team's treasure chest: a carriable object of the match named by its
// skin. While a hero of game mode "OneChestForAll" carries it, the love
// gauge moves towards the carrier's side.
class TreasureActor : public ThrowableActor
{
    SDK_CLASS_DESC(TreasureActor, ThrowableActor)

public:
    TreasureActor();

    bool IsTreasure() const override { return true; }
    bool IsCarriable() const override { return true; }
    // Takes the record's values; the skin becomes the treasure's name.
    void SetRecord(const CTreasureRecord& kRecord);
    const CTreasureRecord& GetRecord() const { return m_kRecord; }
    NiPoint2 GetSpawnPoint() const { return NiPoint2(m_kRecord.m_kPosition.x, m_kRecord.m_kPosition.y); }
    std::int32_t GetTeam() const override { return m_kRecord.m_iTeam; }

    CCharacter* Drop(float fX, float fY, float fZ, bool bKeep, bool bMark) override;
    // The treasure reserves its landing cell while it flies and lies there after.
    void Throw(float fLandingX, float fLandingY, float fOriginX, float fOriginY) override;
    void ThrowAt(CCharacter* pTarget, float fOriginX, float fOriginY) override;
    bool IsFlying() const { return m_bFlying; }

    bool StepSelf(const unsigned& uiDt) override;

    // The gauge's change of one step of dt milliseconds carried by a hero of
    // the team, with the gauge at fGauge: towards the carrier's side, faster
    // by the coefficient while the gauge is still on the other side.
    static float LoveDelta(std::int32_t iCarrierTeam, float fGauge, float fDtMs, float fLoveCoefficient);

private:
    void StepCarried(float fDtMs);
    void StepFlight();
    void MarkCell(float fX, float fY, std::int32_t iValue) const;
    void RunList(std::int32_t iHandle) const;

    CTreasureRecord m_kRecord;
    bool m_bFirstTakePending = true;
    bool m_bFirstThrowPending = true;
    bool m_bFlying = false;
    float m_fFlightStart = 0.0f;
    float m_fFlightDuration = 0.0f;
    NiPoint2 m_kLanding{0.0f, 0.0f};
};
} // namespace Thalk
