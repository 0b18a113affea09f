#pragma once

#include "Thalk/Game/Actors/Character/ThrowableActor.h"

#include <cstdint>
#include <string>

namespace Thalk
{
// What the match gives a new treasure: where it came from, its skin, its
// team, the spawner's flag and the handles of its three action lists (the
// mechanism manager's table).
struct CTreasureRecord
{
    NiPoint3 m_kPosition;
    std::string m_strSkin;
    std::int32_t m_iTeam = 0;
    bool m_bKillAllSuxors = false;
    std::int64_t m_iFirstTakeActions = 0;
    std::int64_t m_iThrowActions = 0;
    std::int64_t m_iFirstThrowActions = 0;
};

// A team's treasure chest, the object the heroes of both teams fight over.
// While a hero carries it in game mode "OneChestForAll", the love gauge
// moves towards the carrier's side each step; its two ownership markers
// show which side the gauge (or, capturing, the carrier) is on.
class TreasureActor : public ThrowableActor
{
    SDK_CLASS_DESC(TreasureActor, ThrowableActor)

public:
    static constexpr const char* TREASURE_NAME = "Treasure";
    static constexpr const char* FIRST_TAKE_SOUND = "TreasureFirstTake";

    TreasureActor();

    bool IsTreasure() const override { return true; }
    bool Reset(const Sdk::CActorInit* pInit) override;
    // The record's spawn point, team, kill flag and lists.
    void SetRecord(const CTreasureRecord& kRecord);
    NiPoint2 GetSpawnPoint() const { return m_kSpawnPoint; }
    std::int32_t GetTeam() const override { return m_iTreasureTeam; }
    bool KillsMonstersAtFirstTake() const { return m_bKillAllSuxors; }
    // The ownership marker shown: 1 or 2 for that team's, 0 for none.
    std::int32_t GetShownMarker() const { return m_iShownMarker; }
    std::int32_t GetLoveIndex() const { return m_iLoveIndex; }

    void OnRoundEnd() override;
    bool StepSelf(const unsigned& uiDt) override;

    // The gauge's change of one step of dt milliseconds carried by a hero of
    // the team, with the gauge at fGauge: towards the carrier's side, faster
    // by the coefficient while the gauge is still on the other side; a
    // running "DontTouch" event turns it around.
    static float LoveDelta(std::int32_t iCarrierTeam, float fGauge, float fDtMs, float fLoveCoefficient,
                           bool bDontTouch = false);
    // The marker the gauge's value shows in game mode 0: team 1's above 0,
    // team 2's below, the current one at exactly 0.
    static std::int32_t MarkerForGauge(float fGauge, std::int32_t iCurrent);

private:
    void ResetTreasure();
    void StepTreasure(float fDtMs);
    void StepFirstTake(CCharacter& kCarrier);
    // The gauge's part of a carried step; answers the gauge after it.
    float StepLove(const CCharacter& kCarrier, float fDtMs);

    NiPoint2 m_kSpawnPoint{0.0f, 0.0f};
    std::int32_t m_iTreasureTeam = 0;
    std::int32_t m_iShownMarker = 0;
    std::string m_strLoveName;
    std::int32_t m_iLoveIndex = -1;
    float m_fLoveCoefficient = 1.0f;
    bool m_bFirstTakePending = true;
    bool m_bKillAllSuxors = false;
    // The carrier's team the HUD's objective was last told (display only).
    std::int32_t m_iObjectiveTeam = 0;
};
} // namespace Thalk
