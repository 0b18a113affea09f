/*
 * Keeps an actor's own ID in step with its list entry: Add takes or writes the ID, Remove clears
 * it.
 */
#include "Sdk/App/ActorStore.h"

#include "Sdk/App/Actor.h"
#include "Sdk/Common/Assert.h"

namespace Sdk
{
bool CActorStore::Add(CActor* pActor)
{
    if (!pActor)
        return false;
    CID& kId = pActor->GetId();
    if (kId.GetRevision() != 0)
    {
        const bool bAdded = m_kList.AddAt(pActor, kId);
        SDK_ASSERT_TEXT(bAdded, "false", "Decide if it wouldnt be better to switch to adding at a free position ?");
        return bAdded;
    }
    const CID kNewId = m_kList.Add(pActor);
    if (!kNewId)
        return false;
    kId = kNewId;
    return true;
}

bool CActorStore::Remove(CActor* pActor)
{
    if (!pActor)
        return false;
    // Copied first, because GetId returns a reference and the next line would wipe the ID needed
    // for the lookup.
    const CID kId = pActor->GetId();
    pActor->GetId() = CID();
    return m_kList.Remove(kId);
}
} // namespace Sdk
