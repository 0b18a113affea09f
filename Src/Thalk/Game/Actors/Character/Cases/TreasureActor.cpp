#include "Thalk/Game/Actors/Character/Cases/TreasureActor.h"

namespace Thalk
{
TreasureActor::TreasureActor()
{
    SetKind(KIND_TREASURE);
}

void TreasureActor::SetRecord(const CTreasureRecord& kRecord)
{
    m_kRecord = kRecord;
    SetName(kRecord.m_strSkin);
}
} // namespace Thalk
