#include "Thalk/Game/Actors/Character/ThrowableActor.h"

#include "Sdk/Common/Format.h"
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
    pCarrier->SetCarriedObject(this);
    AppendTurnLog(Sdk::Format("SetCurrentCommand (ThrowableActor::SetCarrier) Name : %s (%d)",
                              pCarrier->GetName().c_str(), pCarrier->GetCharacterId()));
    pCarrier->SetCurrentCommand(CCommandInfos());
    m_kThrower = nullptr;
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
