/*
 * Tests the class descriptors that the SDK_CLASS_DESC macros attach to a class, and the kind tests
 * and casts built on them. The Kit and Game classes form a two-layer hierarchy with repeated names
 * and with objects that have two bases. Each described class has one descriptor, linked to the
 * descriptors of its parents, and a kind test follows those links. The tests compare descriptor
 * addresses, so they depend on a class answering with the same object each time.
 */
#include "Sdk/Common/Base.h"
#include "Sdk/Common/ClassDesc.h"
#include "Sdk/Common/IDObject.h"

#include <gtest/gtest.h>

#include <string>

// A small mirror of the kit's and the game's hierarchies: names repeat
// between the two layers, and two classes name two bases through CBase.
namespace Kit
{
// Serves as the second base in this hierarchy, so a pointer to it differs from the address of the
// whole object. That makes it the interesting starting point for casts.
class CStateMachine
{
    SDK_CLASS_DESC_ROOT(CStateMachine)
public:
    virtual ~CStateMachine() = default;
    // Read back through a cast pointer: a pointer that was not adjusted to the right address would
    // hardly find the 7 here.
    int m_iMachineData = 7;
};

// The two bases come in through CBase, and the macro repeats them in the same order. That order
// shows in the ancestry text and in the object's layout.
class CActor : public Sdk::CBase<Sdk::CIDObject, CStateMachine>
{
    SDK_CLASS_DESC(CActor, Sdk::CIDObject, CStateMachine)
};

class CState
{
    SDK_CLASS_DESC_ROOT(CState)
public:
    virtual ~CState() = default;
};

class CActorState : public CState
{
    SDK_CLASS_DESC(CActorState, CState)
};

// The macro gets the bare template name, so all instantiations share the name while each has its
// own descriptor.
template <class T> class CCmdLineArgValue : public CState
{
    SDK_CLASS_DESC(CCmdLineArgValue, CState)
};
} // namespace Kit

namespace Game
{
// Has the same name as its base on purpose: a test that compared names could not tell the two
// apart.
class CActor : public Kit::CActor
{
    SDK_CLASS_DESC(CActor, Kit::CActor)
};

// Declares no descriptor of its own: answers with its base's.
class CActorUndeclared : public CActor
{
};

// Kit::CState is also an ancestor, through CActorState, so the name CState occurs twice in one
// ancestry.
class CState : public Kit::CActorState
{
    SDK_CLASS_DESC(CState, Kit::CActorState)
};

class CStateGame : public CState
{
    SDK_CLASS_DESC(CStateGame, CState)
};

class CStateGui : public CState
{
    SDK_CLASS_DESC(CStateGui, CState)
};

// Reaches Kit::CState through its first base and CStateMachine directly, which gives the
// descriptor two separate branches to search.
class CStateGameMatchLoad : public Sdk::CBase<CStateGame, Kit::CStateMachine>
{
    SDK_CLASS_DESC(CStateGameMatchLoad, CStateGame, Kit::CStateMachine)
};

class CStateGuiStart : public Sdk::CBase<CStateGui, Kit::CStateMachine>
{
    SDK_CLASS_DESC(CStateGuiStart, CStateGui, Kit::CStateMachine)
};
} // namespace Game

namespace
{
TEST(ClassDesc, ClassWithoutParentsIsItsNameAloneAndOfItsOwnKindOnly)
{
    // No object is needed: the static getter answers for the class, the virtual one for an
    // instance.
    const Sdk::CClassDesc* pDesc = Kit::CState::GetStaticClassDesc();
    EXPECT_EQ(pDesc->ToString(), "CState");
    EXPECT_EQ(pDesc->GetName(), "CState");
    EXPECT_TRUE(pDesc->IsKindOf<Kit::CState>());
    EXPECT_FALSE(pDesc->IsKindOf<Kit::CActorState>());
    EXPECT_FALSE(pDesc->IsKindOf<Game::CState>());
    EXPECT_FALSE(pDesc->IsKindOf<Kit::CStateMachine>());
}

TEST(ClassDesc, AncestryTextNamesEveryParentInBaseOrder)
{
    // A single parent follows an arrow, and several stand in parentheses with a bar between them.
    // Game::CActor has one parent, Kit::CActor, which has two, hence
    // CActor->CActor->(CIDObject|CStateMachine).
    EXPECT_EQ(Game::CActor::GetStaticClassDesc()->ToString(), "CActor->CActor->(CIDObject|CStateMachine)");
    EXPECT_EQ(Game::CStateGameMatchLoad::GetStaticClassDesc()->ToString(),
              "CStateGameMatchLoad->(CStateGame->CState->CActorState->CState|CStateMachine)");
}

TEST(ClassDesc, EqualNamesAreDifferentClasses)
{
    const Sdk::CClassDesc* pGame = Game::CActor::GetStaticClassDesc();
    const Sdk::CClassDesc* pKit = Kit::CActor::GetStaticClassDesc();
    // The addresses differ although the names are equal. Kind tests go by the descriptor, so the
    // relation holds from Game to Kit but not back.
    EXPECT_NE(pGame, pKit);
    EXPECT_EQ(pGame->GetName(), pKit->GetName());
    EXPECT_TRUE(pGame->IsKindOf<Kit::CActor>());
    EXPECT_TRUE(pGame->IsKindOf<Sdk::CIDObject>());
    EXPECT_TRUE(pGame->IsKindOf<Kit::CStateMachine>());
    EXPECT_FALSE(pKit->IsKindOf<Game::CActor>());

    // Every instantiation of a described template has its own descriptor under one name.
    const Sdk::CClassDesc* pText = Kit::CCmdLineArgValue<std::string>::GetStaticClassDesc();
    const Sdk::CClassDesc* pFloat = Kit::CCmdLineArgValue<float>::GetStaticClassDesc();
    EXPECT_NE(pText, pFloat);
    EXPECT_EQ(pText->GetName(), "CCmdLineArgValue");
    EXPECT_EQ(pFloat->GetName(), "CCmdLineArgValue");
    EXPECT_FALSE(pText->IsKindOf<Kit::CCmdLineArgValue<float>>());
}

TEST(ClassDesc, TwoParentDescriptorReachesBothAncestries)
{
    // The first five ancestors lie on the CStateGui branch or are the class itself; CStateMachine
    // is found only on the second branch. CStateGame is a sibling and must not match.
    const Sdk::CClassDesc* pDesc = Game::CStateGuiStart::GetStaticClassDesc();
    EXPECT_TRUE(pDesc->IsKindOf<Game::CStateGuiStart>());
    EXPECT_TRUE(pDesc->IsKindOf<Game::CStateGui>());
    EXPECT_TRUE(pDesc->IsKindOf<Game::CState>());
    EXPECT_TRUE(pDesc->IsKindOf<Kit::CActorState>());
    EXPECT_TRUE(pDesc->IsKindOf<Kit::CState>());
    EXPECT_TRUE(pDesc->IsKindOf<Kit::CStateMachine>());
    EXPECT_FALSE(pDesc->IsKindOf<Game::CStateGame>());
    EXPECT_FALSE(pDesc->IsKindOf<Sdk::CIDObject>());
}

TEST(ClassDesc, EveryBaseViewAnswersTheWholeObjectsDescriptor)
{
    Game::CStateGuiStart kState;
    // Both views point into one object, and the virtual getter answers with the most derived class
    // from either of them.
    const Kit::CState* pStateView = &kState;
    const Kit::CStateMachine* pMachineView = &kState;
    EXPECT_EQ(pStateView->GetClassDesc(), Game::CStateGuiStart::GetStaticClassDesc());
    EXPECT_EQ(pMachineView->GetClassDesc(), Game::CStateGuiStart::GetStaticClassDesc());

    Game::CActor kActor;
    Kit::CStateMachine* pMachine = &kActor;
    EXPECT_EQ(pMachine->GetClassDesc(), Game::CActor::GetStaticClassDesc());
}

TEST(ClassDesc, BaseListPutsTheFirstBaseFirstInTheObject)
{
    Kit::CActor kActor;
    // The char pointers keep the raw addresses. The static_cast moves the pointer to the base's
    // place in the object, and the reinterpret_cast then leaves it unchanged.
    const auto* pWhole = reinterpret_cast<const char*>(&kActor);
    const auto* pIDObject = reinterpret_cast<const char*>(static_cast<Sdk::CIDObject*>(&kActor));
    const auto* pMachine = reinterpret_cast<const char*>(static_cast<Kit::CStateMachine*>(&kActor));
    EXPECT_EQ(pIDObject, pWhole);
    EXPECT_GT(pMachine, pIDObject);
}

TEST(ClassDesc, DynamicCastFromASecondaryBaseGivesTheWholeObject)
{
    Game::CActor kActor;
    Kit::CStateMachine* pMachine = &kActor;
    // Compared as void pointers, because comparing the typed ones would first convert the derived
    // pointer to its base and find them equal. The test means something only when the addresses
    // really differ.
    ASSERT_NE(static_cast<void*>(pMachine), static_cast<void*>(&kActor));

    Kit::CActor* pKitActor = Sdk::DynamicCast<Kit::CActor>(pMachine);
    EXPECT_EQ(pKitActor, static_cast<Kit::CActor*>(&kActor));
    // The result has to point to the start of the whole object, not merely carry a new type at the
    // old address.
    Game::CActor* pGameActor = Sdk::DynamicCast<Game::CActor>(pMachine);
    EXPECT_EQ(pGameActor, &kActor);
    EXPECT_EQ(pGameActor->m_iMachineData, 7);

    const Kit::CStateMachine* pConstMachine = pMachine;
    EXPECT_EQ(Sdk::DynamicCast<Game::CActor>(pConstMachine), &kActor);

    Game::CStateGameMatchLoad kLoad;
    Kit::CStateMachine* pLoadMachine = &kLoad;
    EXPECT_EQ(Sdk::DynamicCast<Game::CStateGameMatchLoad>(pLoadMachine), &kLoad);
    // Both classes have a CStateMachine base, but that does not make a CStateGameMatchLoad a
    // CActor.
    EXPECT_EQ(Sdk::DynamicCast<Game::CActor>(pLoadMachine), nullptr);

    // An object of the base class is not of the derived kind, even though both classes are named
    // CActor.
    Kit::CActor kPlainKitActor;
    EXPECT_EQ(Sdk::DynamicCast<Game::CActor>(static_cast<Kit::CStateMachine*>(&kPlainKitActor)), nullptr);
}

TEST(ClassDesc, NullObjectIsOfNoKindAndCastsToNull)
{
    Kit::CStateMachine* pNullMachine = nullptr;
    const Kit::CState* pNullState = nullptr;
    // A null pointer is not even of its own static type's kind, so a positive kind test also tells
    // the caller that the object exists.
    EXPECT_FALSE(Sdk::IsKindOf<Kit::CStateMachine>(pNullMachine));
    EXPECT_FALSE(Sdk::IsKindOf<Game::CActor>(pNullMachine));
    EXPECT_FALSE(Sdk::IsKindOf<Kit::CState>(pNullState));
    EXPECT_EQ(Sdk::DynamicCast<Game::CActor>(pNullMachine), nullptr);
    EXPECT_EQ(Sdk::DynamicCast<Game::CStateGame>(pNullState), nullptr);
    EXPECT_FALSE(Sdk::IsExactClass<Kit::CState>(pNullState));
}

TEST(ClassDesc, ExactClassTestRejectsDerivedClasses)
{
    Game::CStateGame kState;
    const Kit::CState* pState = &kState;
    // The same pair gives two answers: a CStateGame is a kind of Game::CState, but its exact class
    // is CStateGame.
    EXPECT_TRUE(Sdk::IsKindOf<Game::CState>(pState));
    EXPECT_FALSE(Sdk::IsExactClass<Game::CState>(pState));
    EXPECT_TRUE(Sdk::IsExactClass<Game::CStateGame>(pState));
}

TEST(ClassDesc, ClassWithoutItsOwnDescriptorAnswersItsNearestDeclaringBase)
{
    Game::CActorUndeclared kActor;
    Kit::CStateMachine* pMachine = &kActor;
    // The inherited getter answers here, so the descriptor cannot tell a CActorUndeclared from a
    // CActor. The cast to CActor still works, because that is what the object declares itself to
    // be.
    EXPECT_EQ(pMachine->GetClassDesc(), Game::CActor::GetStaticClassDesc());
    EXPECT_EQ(pMachine->GetClassDesc()->GetName(), "CActor");
    EXPECT_TRUE(Sdk::IsKindOf<Game::CActor>(pMachine));
    EXPECT_EQ(Sdk::DynamicCast<Game::CActor>(pMachine), &kActor);
}

TEST(ClassDesc, GetterReturnsTheSameDescriptorEveryTime)
{
    const Sdk::CClassDesc* pFirst = Game::CStateGuiStart::GetStaticClassDesc();
    EXPECT_EQ(Game::CStateGuiStart::GetStaticClassDesc(), pFirst);
    Game::CStateGuiStart kState;
    EXPECT_EQ(kState.GetClassDesc(), pFirst);
    // A parent's descriptor in the child is the parent's own object.
    ASSERT_EQ(pFirst->GetParents().size(), 2u);
    // Pointing to the parent's own descriptor, not to a copy, is what lets a kind test compare
    // addresses along the chain.
    EXPECT_EQ(pFirst->GetParents()[0], Game::CStateGui::GetStaticClassDesc());
    EXPECT_EQ(pFirst->GetParents()[1], Kit::CStateMachine::GetStaticClassDesc());
}

TEST(ClassDesc, ConstructorSkipsNullParentsAndCutsLongNames)
{
    const Sdk::CClassDesc* pA = Kit::CState::GetStaticClassDesc();
    const Sdk::CClassDesc* pB = Kit::CStateMachine::GetStaticClassDesc();
    // Five parent arguments, of which three are null, leave two parents in their given order. The
    // text shows no gap for the skipped ones.
    const Sdk::CClassDesc kDesc("CMixed", nullptr, pA, nullptr, nullptr, pB);
    ASSERT_EQ(kDesc.GetParents().size(), 2u);
    EXPECT_EQ(kDesc.GetParents()[0], pA);
    EXPECT_EQ(kDesc.GetParents()[1], pB);
    EXPECT_EQ(kDesc.ToString(), "CMixed->(CState|CStateMachine)");

    // Repeated parents are kept, so eight times pA and one pB make nine. Finding pB shows that the
    // search gets as far as the last parent.
    const Sdk::CClassDesc kNine("CNine", pA, pA, pA, pA, pA, pA, pA, pA, pB);
    EXPECT_EQ(kNine.GetParents().size(), 9u);
    EXPECT_TRUE(kNine.IsKindOf(pB));

    // A name of 1500 characters is cut to its first 1023 without any failure.
    const std::string strLong(1500, 'x');
    const Sdk::CClassDesc kLong(strLong.c_str());
    EXPECT_EQ(kLong.GetName(), std::string(1023, 'x'));
}
} // namespace
