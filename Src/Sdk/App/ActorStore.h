#pragma once

#include "Sdk/Common/ClassDesc.h"
#include "Sdk/Common/IDList.h"

namespace Sdk
{
class CActor;

// The application's register of every live actor. It holds plain pointers:
// deleting the store frees its list and never an actor.
class CActorStore
{
    SDK_CLASS_DESC_ROOT(CActorStore)

public:
    CActorStore() = default;
    virtual ~CActorStore() = default;
    CActorStore(const CActorStore&) = delete;
    CActorStore& operator=(const CActorStore&) = delete;

    // Registers the actor and writes its new ID into it; an actor that comes
    // with an ID chosen elsewhere is registered at that ID.
    bool Add(CActor* pActor);
    // Clears the actor's ID and frees its entry.
    bool Remove(CActor* pActor);

    CIDList<CActor>& GetList() { return m_kList; }
    const CIDList<CActor>& GetList() const { return m_kList; }

private:
    CIDList<CActor> m_kList;
};
} // namespace Sdk
