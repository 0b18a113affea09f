/*
 * Checks the registry through which character references learn that their actor is gone: a
 * reference joins it when built, leaves it when destroyed, and loses its target when
 * ReleaseCharacterRefs names that actor. The registry is reached through static calls and outlives
 * a test, so sizes are compared with a count taken beforehand, until the last test empties it.
 */
#include "Thalk/Game/Actors/Character/CharacterPtr.h"
#include "Thalk/Game/Actors/Character/SceneActor.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

namespace
{
using Thalk::CharacterPtr;
using Thalk::CharacterPtrBase;
using Thalk::CSceneActor;

std::vector<std::string>& Notified()
{
    static std::vector<std::string> s_v;
    return s_v;
}

// A reference that records when it is told about a release.
class CNamedRef : public CharacterPtr<CSceneActor>
{
public:
    explicit CNamedRef(std::string strName) : m_strName(std::move(strName)) {}
    void OnActorReleased(const CSceneActor* pActor) override
    {
        Notified().push_back(m_strName);
        CharacterPtr<CSceneActor>::OnActorReleased(pActor);
    }
    std::string m_strName;
};

TEST(CharacterPtr, ReleasingAnActorClearsTheReferencesToItAndNoOther)
{
    CSceneActor kA, kB;
    CharacterPtr<CSceneActor> kToA(&kA), kAlsoToA(&kA), kToB(&kB), kNone;
    // The copy has to register itself: if it took over the pointer alone, the release below would
    // leave it pointing at kA.
    const CharacterPtr<CSceneActor> kCopy(kToA);
    CharacterPtrBase::ReleaseCharacterRefs(&kA);
    EXPECT_EQ(kToA.Get(), nullptr);
    EXPECT_EQ(kAlsoToA.Get(), nullptr);
    EXPECT_EQ(kCopy.Get(), nullptr);
    EXPECT_EQ(kToB.Get(), &kB);
    EXPECT_EQ(kNone.Get(), nullptr);
}

TEST(CharacterPtr, TheRegistryIsWalkedInRegistrationOrderNotAddressOrder)
{
    Notified().clear();
    const size_t uiBefore = CharacterPtrBase::GetRegistrySize();
    // Made from the last slot down, so the later references lie at lower addresses.
    std::vector<CNamedRef*> vpStorage;
    alignas(CNamedRef) unsigned char acStorage[4][sizeof(CNamedRef)];
    // ref0 lands in slot 3 and ref3 in slot 0, so a walk by address would give ref3, ref2, ref0.
    for (int i = 3; i >= 0; --i)
        vpStorage.push_back(new (acStorage[i]) CNamedRef("ref" + std::to_string(3 - i)));
    EXPECT_EQ(CharacterPtrBase::GetRegistrySize(), uiBefore + 4);
    // A gap in the middle shows that removal keeps the order: filling it with the last entry would
    // give ref0, ref3, ref2.
    vpStorage[1]->~CNamedRef();

    CSceneActor kActor;
    // No reference points at kActor, yet each registered one is told; comparing the actor is left
    // to OnActorReleased.
    CharacterPtrBase::ReleaseCharacterRefs(&kActor);
    EXPECT_EQ(Notified(), (std::vector<std::string>{"ref0", "ref2", "ref3"}));
    // Placement new leaves destruction to the test, and without it the registry would keep
    // pointers into a dead stack array.
    for (CNamedRef* pRef : {vpStorage[0], vpStorage[2], vpStorage[3]})
        pRef->~CNamedRef();
    EXPECT_EQ(CharacterPtrBase::GetRegistrySize(), uiBefore);
}

TEST(CharacterPtr, AssignmentMovesTheTargetAndKeepsTheRegistration)
{
    CSceneActor kA, kB;
    const size_t uiBefore = CharacterPtrBase::GetRegistrySize();
    CharacterPtr<CSceneActor> kRef(&kA);
    const CharacterPtr<CSceneActor> kOther(&kB);
    kRef = kOther;
    kRef = kOther;
    EXPECT_EQ(CharacterPtrBase::GetRegistrySize(), uiBefore + 2);
    CharacterPtrBase::ReleaseCharacterRefs(&kB);
    EXPECT_EQ(kRef.Get(), nullptr);
}

TEST(CharacterPtr, ResettingTheRegistryDetachesAndClearsWhatIsLeft)
{
    CSceneActor kA;
    auto pLeft = std::make_unique<CharacterPtr<CSceneActor>>(&kA);
    // Taken after pLeft is built, so the count that ResetRegistry returns includes it.
    const size_t uiBefore = CharacterPtrBase::GetRegistrySize();
    EXPECT_EQ(CharacterPtrBase::ResetRegistry(), uiBefore);
    EXPECT_EQ(CharacterPtrBase::GetRegistrySize(), 0u);
    EXPECT_EQ(pLeft->Get(), nullptr);
    // A detached reference goes without touching the registry.
    pLeft.reset();
    EXPECT_EQ(CharacterPtrBase::GetRegistrySize(), 0u);
    const CharacterPtr<CSceneActor> kNew(&kA);
    EXPECT_EQ(CharacterPtrBase::GetRegistrySize(), 1u);
}
} // namespace
