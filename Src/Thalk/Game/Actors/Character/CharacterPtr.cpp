/*
 * Threads the live character references on a doubly linked list whose links sit in the references
 * themselves, so joining and leaving take constant time and allocate nothing. Construction appends
 * at the tail and destruction unlinks. An actor's release walks from the head, and a reset empties
 * the list while its references live on.
 */
#include "Thalk/Game/Actors/Character/CharacterPtr.h"

namespace Thalk
{
namespace
{
// The registry: an intrusive list, oldest reference first. Game thread only.
struct CRegistry
{
    CharacterPtrBase* m_pFirst = nullptr;
    CharacterPtrBase* m_pLast = nullptr;
    std::size_t m_uiSize = 0;
};

CRegistry& GetRegistry()
{
    static CRegistry s_kRegistry;
    return s_kRegistry;
}
} // namespace

CharacterPtrBase::CharacterPtrBase()
{
    Link();
}

CharacterPtrBase::CharacterPtrBase(const CharacterPtrBase&)
{
    Link();
}

CharacterPtrBase::~CharacterPtrBase()
{
    Unlink();
}

void CharacterPtrBase::Link()
{
    CRegistry& kRegistry = GetRegistry();
    m_pPrevious = kRegistry.m_pLast;
    m_pNext = nullptr;
    if (kRegistry.m_pLast)
        kRegistry.m_pLast->m_pNext = this;
    else
        kRegistry.m_pFirst = this;
    kRegistry.m_pLast = this;
    ++kRegistry.m_uiSize;
    m_bLinked = true;
}

void CharacterPtrBase::Unlink()
{
    // A reference taken out by ResetRegistry is still destroyed later; the flag turns that second
    // call into a no-op, so the size is not lowered twice.
    if (!m_bLinked)
        return;
    CRegistry& kRegistry = GetRegistry();
    (m_pPrevious ? m_pPrevious->m_pNext : kRegistry.m_pFirst) = m_pNext;
    (m_pNext ? m_pNext->m_pPrevious : kRegistry.m_pLast) = m_pPrevious;
    m_pPrevious = m_pNext = nullptr;
    m_bLinked = false;
    --kRegistry.m_uiSize;
}

void CharacterPtrBase::ReleaseCharacterRefs(const CSceneActor* pActor)
{
    // The next link is read after the call, so a handler must not unlink its own reference.
    for (CharacterPtrBase* pRef = GetRegistry().m_pFirst; pRef; pRef = pRef->m_pNext)
        pRef->OnActorReleased(pActor);
}

std::size_t CharacterPtrBase::GetRegistrySize()
{
    return GetRegistry().m_uiSize;
}

std::size_t CharacterPtrBase::ResetRegistry()
{
    const std::size_t uiSize = GetRegistry().m_uiSize;
    while (CharacterPtrBase* pRef = GetRegistry().m_pFirst)
    {
        pRef->Clear();
        pRef->Unlink();
    }
    return uiSize;
}
} // namespace Thalk
