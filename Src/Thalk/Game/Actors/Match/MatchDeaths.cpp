#include "Thalk/Game/Actors/Match/ActorMatch.h"

#include "Sdk/Common/Log.h"
#include "Thalk/Game/Actors/Character/CharacterPtr.h"
#include "Thalk/Game/Actors/Character/CharacterSounds.h"
#include "Thalk/Game/Actors/Character/Monster.h"
#include "Thalk/Game/Actors/Character/ThrowableActor.h"
#include "Thalk/Game/Mecanisms/MecanismManager.h"

namespace Thalk
{
// The cell a character held is free again, unless a closed door's passage
// covers it (the door keeps its passage blocked); answers whether it was freed.
bool CActorMatch::FreeCellOf(const CCharacter& kCharacter)
{
    const NiPoint2& kCell = kCharacter.GetFootprintPosition();
    const CMecanismManager* pMecanisms = GetMecanisms();
    if (!m_pPathFind || (pMecanisms && pMecanisms->IsInClosedDoorArea(kCell.x, kCell.y)))
        return false;
    m_pPathFind->SetCellAtPosition(kCell.x, kCell.y, CPathFind::CELL_FREE, kCharacter.GetSize());
    return true;
}

void CActorMatch::OnCharacterDeath(CCharacter* pCharacter, std::int32_t iRemovalDelayMs)
{
    if (!pCharacter)
        return;
    if (m_bRemovalSoundsOn)
        pCharacter->PlaySoundSlot(SOUND_DEATH);
    // A monster's id goes with it; one already leaving gave it back before.
    if (auto* pMonster = Sdk::DynamicCast<CMonster>(pCharacter);
        pMonster && !pMonster->IsRemovalScheduled() && pMonster->GetInstanceId() != -1)
        pMonster->UnregisterId();
    if (!m_bRoundOver && pCharacter->IsMonster())
        pCharacter->ScheduleRemoval(iRemovalDelayMs);
    for (CCharacter* pHero : m_kHeroes)
        pHero->SignalDeath(pCharacter);
    // An object thrown at the dead character leaves the match (a bomb ends its game).
    const CCharacterList kThrowables = m_kThrowables;
    for (CCharacter* pObject : kThrowables)
        pObject->SignalDeath(pCharacter);
    if (pCharacter->GetKind() == KIND_HERO)
    {
        for (CCharacter* pMonster : m_kMonsters)
            pMonster->SignalDeath(pCharacter);
        const bool bFreed = FreeCellOf(*pCharacter);
        CCharacter* pCarried = pCharacter->GetCarriedObject();
        if (auto* pObject = Sdk::DynamicCast<ThrowableActor>(pCarried); pObject && !pObject->IsBomb())
        {
            const NiPoint3 kAt = pCharacter->GetPosition();
            pObject->Drop(kAt.x, kAt.y, 0.0f, false, bFreed);
        }
    }
    else if (pCharacter->GetKind() != KIND_TRAP && m_pPathFind)
    {
        const NiPoint2& kCell = pCharacter->GetFootprintPosition();
        m_pPathFind->SetCellAtPosition(kCell.x, kCell.y, CPathFind::CELL_FREE, pCharacter->GetSize());
    }
    if (!m_bRoundOver)
        PlayStockFX(STOCK_FX_REMOVAL_MS, STOCK_FX_DEATH, pCharacter->GetPosition(), nullptr);
    DetachEffectsFrom(pCharacter);
    Sdk::CLog::Printf(GetLog(), "Death of %s (%d)%s", pCharacter->GetName().c_str(), pCharacter->GetCharacterId(),
                      pCharacter->IsRemovalScheduled() ? ", removed later" : "");
    CharacterPtrBase::ReleaseCharacterRefs(pCharacter);
}
} // namespace Thalk
