#pragma once

#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Utility/Identifiable.h"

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

// A team's treasure chest: a carriable object of the match named by its skin.
class TreasureActor : public CCharacter, public Identifiable<TreasureActor>
{
    SDK_CLASS_DESC(TreasureActor, CCharacter)

public:
    TreasureActor();

    bool IsTreasure() const override { return true; }
    bool IsCarriable() const override { return true; }
    // Takes the record's values; the skin becomes the treasure's name.
    void SetRecord(const CTreasureRecord& kRecord);
    const CTreasureRecord& GetRecord() const { return m_kRecord; }
    NiPoint2 GetSpawnPoint() const { return NiPoint2(m_kRecord.m_kPosition.x, m_kRecord.m_kPosition.y); }
    std::int32_t GetTeam() const override { return m_kRecord.m_iTeam; }

private:
    CTreasureRecord m_kRecord;
};
} // namespace Thalk
