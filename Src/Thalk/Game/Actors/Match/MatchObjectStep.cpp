#include "Thalk/Game/Actors/Match/ActorMatch.h"

#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/Actors/Match/FX/MatchFxActors.h"

namespace Thalk
{
void CActorMatch::PurgeObjectLists(std::int32_t iDtMs)
{
    // What the characters' state FX changed in this step counts from its end.
    for (const CCharacterList* pList : {&m_kHeroes, &m_kMonsters, &m_kTraps})
    {
        for (CCharacter* pCharacter : *pList)
            pCharacter->RefreshStateFXAlterations();
    }
    m_pFxActors->StepObjects(iDtMs);
    StepDelayedRemovals(iDtMs);
}
} // namespace Thalk
