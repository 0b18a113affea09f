/*
 * Checks the scene graph walks and name searches of Gfx on small hand-built trees, and the pass
 * that adds life bars to a match display. Most walk tests hand a functor to VisitNodes or
 * VisitNodesReverse and compare the order of names it saw; the functor's answer decides whether
 * the walk goes below the object just visited. The search tests rely on that same answer: a find
 * functor says false on a match and true otherwise. Trees are held through counted pointers, so an
 * object lives as long as a parent slot, a local pointer or the walk holds it.
 */
#include "Gfx/SceneLookup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The new object goes straight into a counted pointer, so a temporary passed to AttachChild or
// SetAt is left to the parent's count alone once the statement ends.
template <class T> NiPointer<T> Make(const char* pcName)
{
    NiPointer<T> sp = new T;
    sp->SetName(pcName);
    return sp;
}

// Records the names visited; answers false on the names it is told to prune.
struct CRecorder
{
    std::vector<std::string> m_vstrVisited;
    std::vector<std::string> m_vstrPrune;

    bool operator()(NiObject* pkObject)
    {
        const char* pcName = static_cast<NiObjectNET*>(pkObject)->GetName();
        // The name is stored before the prune list is read, so a pruned node still appears in the
        // visited list. An object without a name is stored as an empty string, since a std::string
        // must not be built from null.
        m_vstrVisited.emplace_back(pcName ? pcName : "");
        for (const std::string& strPrune : m_vstrPrune)
        {
            if (strPrune == m_vstrVisited.back())
                return false;
        }
        return true;
    }
};

using Names = std::vector<std::string>;
} // namespace

TEST(SceneLookup, ReverseVisitGoesNodeThenLastChildFirstSkippingEmptySlots)
{
    NiNodePtr spRoot = Make<NiNode>("root");
    NiNodePtr spP = Make<NiNode>("P");
    spP->AttachChild(Make<NiCamera>("p1"));
    // Filling slots 0 and 2 leaves slot 1 empty, which gives an array count of 3 with two
    // children. Both walks must step over that gap.
    spRoot->SetAt(0, spP);
    spRoot->SetAt(2, Make<NiCamera>("Q"));
    ASSERT_EQ(spRoot->GetArrayCount(), 3u);

    CRecorder reverse;
    Gfx::VisitNodesReverse(spRoot, reverse);
    EXPECT_EQ(reverse.m_vstrVisited, (Names{"root", "Q", "P", "p1"}));

    CRecorder forward;
    Gfx::VisitNodes(spRoot, forward);
    EXPECT_EQ(forward.m_vstrVisited, (Names{"root", "P", "p1", "Q"}));
}

TEST(SceneLookup, FalseAnswerPrunesOnlyThatNodesChildren)
{
    NiNodePtr spRoot = Make<NiNode>("root");
    NiNodePtr spA = Make<NiNode>("A");
    spA->AttachChild(Make<NiNode>("a1"));
    spRoot->AttachChild(spA);
    spRoot->AttachChild(Make<NiNode>("B"));
    CRecorder recorder;
    recorder.m_vstrPrune = {"A"};
    Gfx::VisitNodesReverse(spRoot, recorder);
    EXPECT_EQ(recorder.m_vstrVisited, (Names{"root", "B", "A"}));
    // Passes as long as a null start is tolerated; the cast gives the null a pointer type.
    Gfx::VisitNodesReverse(static_cast<NiAVObject*>(nullptr), recorder);
}

TEST(SceneLookup, VisitedObjectStaysAliveWhenTheFunctorDetachesIt)
{
    // Taken before any object is made and compared after the block has released its own, so a
    // count leaked or dropped twice by the walk would show.
    const unsigned int uiBefore = NiRefObject::GetTotalObjectCount();
    {
        NiNodePtr spRoot = Make<NiNode>("root");
        // Kept as a raw pointer on purpose: a counted one here would keep the child alive after
        // the detach and the test would prove nothing about the walk.
        NiNode* pkChild = new NiNode;
        pkChild->SetName("child");
        pkChild->AttachChild(Make<NiCamera>("grandchild"));
        spRoot->AttachChild(pkChild);
        std::vector<std::string> vstrVisited;
        auto detach = [&](NiObject* pkObject)
        {
            auto* pkNet = static_cast<NiAVObject*>(pkObject);
            vstrVisited.emplace_back(pkNet->GetName());
            if (vstrVisited.back() == "child")
                spRoot->DetachChild(pkNet); // drops the slot's count: only the walk holds it now
            return true;
        };
        Gfx::VisitNodesReverse(spRoot, detach);
        EXPECT_EQ(vstrVisited, (Names{"root", "child", "grandchild"}));
        EXPECT_EQ(spRoot->GetChildCount(), 0u);
    }
    EXPECT_EQ(NiRefObject::GetTotalObjectCount(), uiBefore);
}

TEST(SceneLookup, FindFunctorMatchesExactNamesOfTheClass)
{
    // Starts as a non-null value that is never dereferenced, so the null check below shows that
    // making the functor clears the slot.
    NiCamera* pkFound = reinterpret_cast<NiCamera*>(0x1);
    auto find = Gfx::MakeFindObjectByName(&pkFound, "Main");
    EXPECT_EQ(pkFound, nullptr);
    NiCameraPtr spMain = Make<NiCamera>("Main");
    NiCameraPtr spCase = Make<NiCamera>("main");
    NiCameraPtr spBlank = Make<NiCamera>("Main ");
    NiNodePtr spNode = Make<NiNode>("Main");
    // True means "no match, keep walking". Differing case, a trailing blank, another class with
    // the right name and a null object all leave the slot untouched.
    EXPECT_TRUE(find(spCase));
    EXPECT_TRUE(find(spBlank));
    EXPECT_TRUE(find(spNode));
    EXPECT_TRUE(find(nullptr));
    EXPECT_EQ(pkFound, nullptr);
    EXPECT_FALSE(find(spMain));
    EXPECT_EQ(pkFound, spMain.Get());

    NiCamera* pkAny = nullptr;
    auto any = Gfx::MakeFindObjectByName(&pkAny, "");
    NiCameraPtr spUnnamed = new NiCamera;
    EXPECT_FALSE(any(spUnnamed));
    EXPECT_EQ(pkAny, spUnnamed.Get());
    auto named = Gfx::MakeFindObjectByName(&pkAny, "x");
    EXPECT_TRUE(named(spUnnamed)); // an unnamed camera matches only the empty name

    // With nullptr as the slot there is nothing to deduce the class from, so it is spelt out.
    auto noSlot = Gfx::MakeFindObjectByName<NiCamera>(nullptr, "");
    EXPECT_TRUE(noSlot(spMain));
}

TEST(SceneLookup, FindObjectByNameSearchesSubtreeAndParents)
{
    NiNodePtr spRoot = Make<NiNode>("root");
    NiNodePtr spMid = Make<NiNode>("mid");
    spRoot->AttachChild(spMid);
    NiCameraPtr spFirst = Make<NiCamera>("cam");
    NiCameraPtr spSecond = Make<NiCamera>("cam");
    spMid->AttachChild(spFirst);
    spMid->AttachChild(spSecond);

    NiCamera* pkFound = nullptr;
    // Both cameras match. A match does not end the search, so the second camera replaces the first
    // in the slot.
    EXPECT_TRUE(Gfx::FindObjectByName(spRoot, &pkFound, "cam", Gfx::FIND_SUBTREE));
    EXPECT_EQ(pkFound, spSecond.Get()); // the last one visited wins
    // A failed search resets the slot, so the camera found just before does not linger as a stale
    // result.
    EXPECT_FALSE(Gfx::FindObjectByName(spRoot, &pkFound, "none", Gfx::FIND_SUBTREE));
    EXPECT_EQ(pkFound, nullptr);
    EXPECT_TRUE(Gfx::FindFirstObject(spRoot, &pkFound, Gfx::FIND_SUBTREE));
    // Walking up from a camera tests only the camera itself.
    EXPECT_TRUE(Gfx::FindObjectByName(spFirst, &pkFound, "cam", Gfx::FIND_PARENTS));
    EXPECT_EQ(pkFound, spFirst.Get());
    // The cameras lie below spMid, and a search upwards does not look there.
    EXPECT_FALSE(Gfx::FindObjectByName(spMid, &pkFound, "cam", Gfx::FIND_PARENTS));
    // A match exists in the tree, yet without a slot to store it the answer is false.
    EXPECT_FALSE(Gfx::FindObjectByName(spRoot, nullptr, "cam", Gfx::FIND_SUBTREE));
}

namespace
{
struct CCharacter
{
    float m_fFogMaxRadius = 0.0f;
    Sdk::Math::CVector2 m_vPosition;
    float GetFogMaxRadius() const { return m_fFogMaxRadius; }
};

// Nothing in this file calls it by name; a template given a CCharacter can find it by
// argument-dependent lookup, as it shares that type's namespace.
Sdk::Math::CVector2 GetCharacterPosition2D(const CCharacter* pCharacter)
{
    return pCharacter->m_vPosition;
}

struct CGuiMatch
{
    std::vector<const CCharacter*> m_vpBars;
    void AddLifeBar(const CCharacter* pCharacter) { m_vpBars.push_back(pCharacter); }
};
} // namespace

TEST(LifeBars, CharactersWithinTheFogRadiusGetABar)
{
    // The radius of 5 comes from the hero. (3, 4) lies at exactly 5 and counts as inside, (3,
    // 4.001) lies at about 5.0008 and does not, and the hero at distance 0 gets a bar too. The
    // null entry in the list is skipped.
    CCharacter kHero{5.0f, {0.0f, 0.0f}};
    CCharacter kAtEdge{0.0f, {3.0f, 4.0f}};
    CCharacter kBeyond{0.0f, {3.0f, 4.001f}};
    CCharacter kNear{0.0f, {1.0f, 0.0f}};
    std::vector<const CCharacter*> vpList{&kAtEdge, nullptr, &kBeyond, &kHero, &kNear};
    CGuiMatch kGui;
    Thalk::CAddVisibleLifeBars<CGuiMatch> kPass{&kGui};
    kPass = Thalk::AddVisibleLifeBars(kPass, &kHero, vpList.begin(), vpList.end());
    EXPECT_EQ(kGui.m_vpBars, (std::vector<const CCharacter*>{&kAtEdge, &kHero, &kNear}));
    EXPECT_EQ(kPass.m_pGuiMatch, &kGui);
    // Without a hero there is no radius to measure from, so no bar is added and the count stays at
    // 3.
    Thalk::AddVisibleLifeBars(kPass, static_cast<const CCharacter*>(nullptr), vpList.begin(), vpList.end());
    EXPECT_EQ(kGui.m_vpBars.size(), 3u);
}
