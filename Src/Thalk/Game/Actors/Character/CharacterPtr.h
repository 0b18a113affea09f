#pragma once

#include <cstddef>

namespace Thalk
{
class CSceneActor;

// A weak reference to a character: it is cleared when its target is
// released, so no holder ever reaches a released character. Every live
// reference is in one process-wide registry, kept in registration order
// (never address order), which the release of an actor walks.
class CharacterPtrBase
{
public:
    CharacterPtrBase();
    CharacterPtrBase(const CharacterPtrBase& other);
    // The registration stays as it is; only the target is copied (by the derived class).
    CharacterPtrBase& operator=(const CharacterPtrBase&) { return *this; }
    virtual ~CharacterPtrBase();

    // Clears the reference when it points at the released actor.
    virtual void OnActorReleased(const CSceneActor* pActor)
    {
        if (m_pActor && m_pActor == pActor)
            Clear();
    }

    // Notifies every registered reference, in registration order.
    static void ReleaseCharacterRefs(const CSceneActor* pActor);
    static std::size_t GetRegistrySize();
    // Detaches and clears every reference still registered and answers how
    // many there were: between matches this is 0, and whatever a leaked
    // holder kept cannot reach into the next match.
    static std::size_t ResetRegistry();

protected:
    // The target as a scene actor, set with the target while it is alive, so
    // a release compares addresses and converts nothing.
    void SetActor(const CSceneActor* pActor) { m_pActor = pActor; }
    virtual void Clear() { m_pActor = nullptr; }

private:
    void Link();
    void Unlink();

    CharacterPtrBase* m_pPrevious = nullptr;
    CharacterPtrBase* m_pNext = nullptr;
    bool m_bLinked = false;
    const CSceneActor* m_pActor = nullptr;
};

// T is a character class; the reference never owns its target.
template <class T> class CharacterPtr : public CharacterPtrBase
{
public:
    CharacterPtr() = default;
    CharacterPtr(T* pTarget) { Set(pTarget); }
    CharacterPtr(const CharacterPtr& other) : CharacterPtrBase(other) { Set(other.m_pTarget); }
    CharacterPtr& operator=(const CharacterPtr& other)
    {
        Set(other.m_pTarget);
        return *this;
    }
    CharacterPtr& operator=(T* pTarget)
    {
        Set(pTarget);
        return *this;
    }

    T* Get() const { return m_pTarget; }
    T* operator->() const { return m_pTarget; }
    operator T*() const { return m_pTarget; }

protected:
    void Clear() override
    {
        CharacterPtrBase::Clear();
        m_pTarget = nullptr;
    }

private:
    void Set(T* pTarget)
    {
        m_pTarget = pTarget;
        SetActor(pTarget);
    }

    T* m_pTarget = nullptr;
};
} // namespace Thalk
