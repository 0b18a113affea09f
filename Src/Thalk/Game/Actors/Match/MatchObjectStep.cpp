#include "Thalk/Game/Actors/Match/ActorMatch.h"

#include "Thalk/Game/Actors/Character/Character.h"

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
    StepDelayedRemovals(iDtMs);
}
} // namespace Thalk
