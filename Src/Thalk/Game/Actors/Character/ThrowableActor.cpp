#include "Thalk/Game/Actors/Character/ThrowableActor.h"

#include "Sdk/Common/Format.h"
#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"

namespace Thalk
{
void ThrowableActor::SetCarrier(CCharacter* pCarrier)
{
    if (m_kCarrier.Get() == pCarrier)
        return;
    CCharacter* pPrevious = m_kCarrier.Get();
    m_kCarrier = pCarrier;
    if (pPrevious)
        pPrevious->SetCarriedObject(nullptr);
    if (!pCarrier)
        return;
    if (IsTreasure())
    {
        if (auto* pHero = Sdk::DynamicCast<CHero>(pCarrier))
            pHero->AddStatistic("taketreasure", 1.0f);
    }
    pCarrier->SetCarriedObject(this);
    AppendTurnLog(Sdk::Format("SetCurrentCommand (ThrowableActor::SetCarrier) Name : %s (%d)",
                              pCarrier->GetName().c_str(), pCarrier->GetCharacterId()));
    pCarrier->SetCurrentCommand(CCommandInfos());
    m_kThrower = nullptr;
}

bool ThrowableActor::TakeBy(CCharacter* pTaker)
{
    if (GetCarrier() || !pTaker || pTaker->GetCarriedObject() || pTaker->HasBombFlag())
        return false;
    SetShown(true);
    SetCarrier(pTaker);
    return true;
}

void CCharacter::SetCarriedObject(CCharacter* pObject)
{
    if (m_kCarriedObject.Get() == pObject)
        return;
    auto* pOld = Sdk::DynamicCast<ThrowableActor>(m_kCarriedObject.Get());
    m_kCarriedObject = pObject;
    m_bRefresh = true;
    if (pOld && pOld->GetCarrier() == this)
        pOld->SetCarrier(nullptr);
    // Only a throwable knows its carrier back.
    if (auto* pThrowable = Sdk::DynamicCast<ThrowableActor>(pObject))
        pThrowable->SetCarrier(this);
}
} // namespace Thalk
