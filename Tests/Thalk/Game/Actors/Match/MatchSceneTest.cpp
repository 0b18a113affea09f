/*
 * Drives a running match through its public calls and checks what becomes of the actors, effects,
 * models, sounds and timers it holds, and at the end checks how containers fold into the sync
 * checksum. Most tests put thief characters into the match through a shared helper, make their
 * changes inside InStep, advance time with Step, then read the match's lists back. The match and
 * the sound log belong to the base fixture, while the game-events singleton outlives a single
 * match and is destroyed with the fixture. Timing checks rest on a step of 50 ms, so 20 steps make
 * one second.
 */
#include "../../Character/CharacterFixture.h"

#include "Gfx/Object.h"
#include "Platform/Gamebryo/NiExtraData.h"
#include "Platform/Gamebryo/NiGeometry.h"
#include "Platform/Gamebryo/NiNode.h"
#include "Thalk/Game/Actors/Character/CharacterPtr.h"
#include "Thalk/Game/Actors/Match/ActorDeathFX.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Actors/Match/GameEventsManager.h"
#include "Thalk/Game/Actors/Match/SyncChecksum.h"

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

namespace
{
using CharacterTest::THIEF_KFM;
using Thalk::CActorMatch;
using Thalk::CCharacter;

// A bomb as the match sees one: a character that answers IsBomb.
class CTestBomb : public CCharacter
{
    // Gives the class a description apart from CCharacter's, which matters where hidden actors are
    // matched by exact class.
    SDK_CLASS_DESC(CTestBomb, CCharacter)

public:
    bool IsBomb() const override { return true; }
};

// Adds a scene node and a ready-made monster to the character fixture.
class MatchScene : public CharacterTest::CCharacterFixture
{
protected:
    MatchScene() : m_spScene(new NiNode()) {}
    // The manager is a process-wide singleton, so a level or flag set by one test would still be
    // set in the next if it were not destroyed here.
    ~MatchScene() override { Thalk::GameEventsManager::Destroy(); }

    // Returns null when the character could not be created, and then nothing is added to the
    // match; callers assert on the result before using it. Two calls give two separate characters
    // of the same model.
    CCharacter* Monster()
    {
        CCharacter* pMonster = Create(THIEF_KFM);
        if (pMonster)
        {
            pMonster->SetKind(Thalk::KIND_MONSTER);
            InStep([&] { m_pMatch->AddMonster(pMonster, m_spScene, true); });
        }
        return pMonster;
    }

    NiNodePtr m_spScene;
};

TEST_F(MatchScene, ClearMonstersHidesThemForReuseAndTakesThemOutOfTheActiveActors)
{
    CCharacter* pFirst = Monster();
    CCharacter* pSecond = Monster();
    ASSERT_TRUE(pFirst && pSecond);
    // The raw pointer stays usable after ClearMonsters because the character is hidden and kept,
    // not destroyed.
    NiNode* pRoot = pFirst->GetObject()->GetRoot();
    pRoot->AddExtraData("g_vOutlineColor", new NiColorExtraData(NiColorA(1.0f, 0.0f, 0.0f, 1.0f)));
    InStep([&] { m_pMatch->ClearMonsters(); });
    EXPECT_TRUE(m_pMatch->GetMonsters().empty());
    EXPECT_TRUE(m_pMatch->GetActiveActors().empty());
    // The hidden list keeps the order in which the monsters were added.
    EXPECT_EQ(m_pMatch->GetHiddenActors(), (std::vector<Thalk::CSceneActor*>{pFirst, pSecond}));
    EXPECT_TRUE(pRoot->GetAppCulled());
    EXPECT_EQ(pRoot->GetExtraData("g_vOutlineColor"), nullptr) << "a hidden character loses its outline";
}

// The creations take a hidden actor of exactly the class whose Reset takes
// the record, without a draw; otherwise they make a new one, with its draw.
TEST_F(MatchScene, RecycleOrCreateReusesAHiddenActorOfTheClassElseMakesOne)
{
    // Leaves one hidden thief of class CCharacter as the sole candidate for the three requests
    // below.
    CCharacter* pMonster = Monster();
    ASSERT_NE(pMonster, nullptr);
    InStep([&] { m_pMatch->ClearMonsters(); });
    // Counts the log entries of synchronised random draws made by CCharacter. Earlier creations
    // may have logged some already, so the checks compare against a count taken just before each
    // request.
    const auto Draws = [&] { return CountTurnLog("GetRandSync (CCharacter::"); };
    const std::string strWizard = CharacterTest::PROJECT + "/Data/3d/Heroes/Wizard/Wizard.kfm";
    const Sdk::CPath thief(THIEF_KFM);
    const Sdk::CPath wizard(strWizard);
    // The position differs from the origin so that a reused actor can be seen to take the new
    // record's place.
    const Thalk::CCharacterInit kThief(m_pMatch, NiPoint3(2.0f, 3.0f, 0.0f), thief.GetParent(), thief);
    const Thalk::CCharacterInit kWizard(m_pMatch, NiPoint3(), wizard.GetParent(), wizard);
    int iDraws = Draws();
    CTestBomb* pBomb = nullptr;
    // The two requests that must not match come first: a match takes the actor off the hidden
    // list, and with an empty list they would pass without proving anything.
    InStep([&] { pBomb = m_pMatch->RecycleOrCreate<CTestBomb>(&kThief); });
    ASSERT_NE(pBomb, nullptr);
    EXPECT_NE(static_cast<CCharacter*>(pBomb), pMonster) << "another class is not reused";
    EXPECT_EQ(Draws(), iDraws + 1);
    iDraws = Draws();
    CCharacter* pWizard = nullptr;
    InStep([&] { pWizard = m_pMatch->RecycleOrCreate<CCharacter>(&kWizard); });
    EXPECT_NE(pWizard, pMonster) << "another model is not reused";
    EXPECT_EQ(Draws(), iDraws + 1);
    iDraws = Draws();
    CCharacter* pReused = nullptr;
    // Class and model both agree now, so the hidden monster itself comes back, moved to (2, 3, 0),
    // and the draw count stays put.
    InStep([&] { pReused = m_pMatch->RecycleOrCreate<CCharacter>(&kThief); });
    EXPECT_EQ(pReused, pMonster);
    EXPECT_EQ(Draws(), iDraws);
    EXPECT_EQ(pReused->GetPosition(), NiPoint3(2.0f, 3.0f, 0.0f));
    EXPECT_TRUE(m_pMatch->GetHiddenActors().empty());
}

// A broken throwable leaves a second later; every weak reference to it is
// cleared at once; a bomb is hidden at once too.
TEST_F(MatchScene, ARemovedThrowableLeavesAfterASecondAndItsReferencesAreCleared)
{
    const CharacterTest::CInProjectFolder kFolder;
    // The second throwable check below looks for the effects under the static world node, so the
    // match needs its world nodes before anything is removed.
    m_pMatch->SetWorldNodes(new NiNode(), new NiNode());
    const Sdk::CPath model(THIEF_KFM);
    const Thalk::CCharacterInit kInit(m_pMatch, NiPoint3(), model.GetParent(), model);
    CTestBomb* pBomb = nullptr;
    CCharacter* pCrate = Create(THIEF_KFM);
    // Create hands back a plain CCharacter, so the bomb is made through the game to get the class
    // that answers IsBomb.
    InStep([&] { pBomb = m_game.CreateActor<CTestBomb>(&kInit, m_pMatch); });
    ASSERT_TRUE(pBomb && pCrate);
    InStep(
        [&]
        {
            m_pMatch->AddThrowable(pBomb, m_spScene, true);
            m_pMatch->AddThrowable(pCrate, m_spScene, true);
        });
    Thalk::CharacterPtr<CCharacter> kBombRef(pBomb);
    Thalk::CharacterPtr<CCharacter> kCrateRef(pCrate);
    InStep(
        [&]
        {
            m_pMatch->RemoveThrowable(pBomb);
            m_pMatch->RemoveThrowable(pCrate);
        });
    // The weak references read null straight away, yet the objects themselves live on for the
    // delay, which is why the raw pointers may still be used in the next lines.
    EXPECT_EQ(kBombRef.Get(), nullptr);
    EXPECT_EQ(kCrateRef.Get(), nullptr);
    EXPECT_TRUE(pBomb->GetObject()->GetRoot()->GetAppCulled());
    EXPECT_FALSE(pBomb->IsShown());
    EXPECT_FALSE(pCrate->GetObject()->GetRoot()->GetAppCulled()) << "only a bomb is hidden at once";
    // Each leaves a crate-break effect on the ground for 2000 ms.
    EXPECT_EQ(m_pMatch->GetStockFXCreated(), 2);
    ASSERT_EQ(m_pMatch->GetDelayedRemovals().size(), 2u);
    // At this point the list holds just the two effects; the bomb and the crate enter it on the
    // next step.
    for (const auto& kEntry : m_pMatch->GetDelayedRemovals())
    {
        const auto* pEffect = Sdk::DynamicCast<Thalk::CActorDeathFX>(kEntry.m_pActor);
        ASSERT_NE(pEffect, nullptr);
        EXPECT_EQ(kEntry.m_iRemainingMs, Thalk::CActorMatch::STOCK_FX_REMOVAL_MS);
        EXPECT_EQ(pEffect->GetObject()->GetRoot()->GetParent(), m_pMatch->GetStaticWorld());
    }
    // The first step moves the objects into the delayed removals, 20 more run the second out.
    Step(21);
    EXPECT_EQ(m_pMatch->GetThrowables().size(), 0u);
    // Two objects and two effects. The objects have counted 20 x 50 = 1000 ms down to 0, and an
    // entry goes on the step after it reaches 0, not on the one that brings it there.
    EXPECT_EQ(m_pMatch->GetDelayedRemovals().size(), 4u) << "at 0 ms they stay";
    Step();
    EXPECT_EQ(m_pMatch->GetDelayedRemovals().size(), 2u) << "the effects stay";
    EXPECT_TRUE(m_pMatch->GetActiveActors().empty());
    EXPECT_EQ(m_pMatch->GetCharactersInScene(), 0);
    // Taken once the bomb and the crate are gone, so the later drop of two can come from the
    // effects alone.
    const std::size_t uiChildren = m_pMatch->GetNbChildren();
    Step(18);
    // The effects have been counting since the first step: 21 + 1 + 18 = 40 steps, and 40 x 50 =
    // 2000 ms, so they stand at 0 and leave on the next step.
    EXPECT_EQ(m_pMatch->GetDelayedRemovals().size(), 2u) << "at 0 ms they stay";
    Step();
    EXPECT_TRUE(m_pMatch->GetDelayedRemovals().empty());
    EXPECT_EQ(m_pMatch->GetNbChildren(), uiChildren - 2) << "the effects are released";
}

// Fading works through a colour stored as extra data on the geometry, so the test reads that
// colour back from four kinds of node: two with character shaders, one with a level shader and one
// that is no geometry.
TEST_F(MatchScene, AnInvisibleCharacterIsFadedOnItsCharacterShadedNodesOnly)
{
    CCharacter* pCharacter = Monster();
    ASSERT_NE(pCharacter, nullptr);
    NiGeometryPtr spSkin = new NiGeometry();
    spSkin->SetShaderName("Mk_Character");
    NiGeometryPtr spReflection = new NiGeometry();
    spReflection->SetShaderName("Mk_CharacterReflection");
    NiGeometryPtr spOther = new NiGeometry();
    spOther->SetShaderName("Mk_Level");
    NiNodePtr spNode = new NiNode();
    Thalk::CFadeNodeList kNodes = {spSkin, spReflection, spOther, spNode};
    // Gives an empty vector both when the node has no such entry and when the entry is of another
    // type, so "not faded" and "wrong type" read alike.
    const auto Alpha = [](NiAVObject* pNode)
    {
        const auto* pColor = NiDynamicCast<NiColorExtraData>(pNode->GetExtraData("g_vModulateColor"));
        return pColor ? std::vector<float>{pColor->GetValue().r, pColor->GetValue().g, pColor->GetValue().b,
                                           pColor->GetValue().a}
                      : std::vector<float>();
    };

    m_pMatch->SetInvisibleFade(pCharacter, true);
    EXPECT_TRUE(Alpha(spSkin).empty()) << "no fade property";
    pCharacter->SetFadeProperty(&kNodes);
    m_pMatch->SetInvisibleFade(pCharacter, true);
    // White with alpha 0.45: the colour is left as it is and only the opacity drops.
    const std::vector<float> vfFaded = {1.0f, 1.0f, 1.0f, 0.45f};
    EXPECT_EQ(Alpha(spSkin), vfFaded);
    EXPECT_EQ(Alpha(spReflection), vfFaded);
    EXPECT_TRUE(Alpha(spOther).empty());
    EXPECT_TRUE(Alpha(spNode).empty());
    EXPECT_EQ(spSkin->GetExtraDataSize(), 1u);
    m_pMatch->SetInvisibleFade(pCharacter, true);
    EXPECT_EQ(spSkin->GetExtraDataSize(), 1u) << "set again, not added twice";
    // A value of another type under the name gives way to the colour.
    spReflection->RemoveExtraData("g_vModulateColor");
    spReflection->AddExtraData("g_vModulateColor", new NiStringExtraData("odd"));
    m_pMatch->SetInvisibleFade(pCharacter, true);
    EXPECT_EQ(Alpha(spReflection), vfFaded);
    // A count of one shows that the string was replaced, not left beside the colour.
    EXPECT_EQ(spReflection->GetExtraDataSize(), 1u);

    m_pMatch->SetInvisibleFade(pCharacter, false);
    EXPECT_EQ(spSkin->GetExtraData("g_vModulateColor"), nullptr) << "the plain look";
    // The colour was taken off just above, so finding none after the next call shows that a
    // scheduled removal makes the call leave the nodes alone.
    pCharacter->ScheduleRemoval(100);
    m_pMatch->SetInvisibleFade(pCharacter, true);
    EXPECT_TRUE(Alpha(spSkin).empty()) << "a character on its way out keeps its fade";
    pCharacter->ClearRemovalSchedule();
    // The list is a local passed by address and the character outlives it, so it is taken back
    // before the test body ends.
    pCharacter->SetFadeProperty(nullptr);
}

// Kinds 0 and 2 give the attach point of the same number, 4 gives the root and 5 looks a node up
// by name; the rest of the table gives null.
TEST_F(MatchScene, AttachNodesByKind)
{
    CCharacter* pCharacter = Monster();
    ASSERT_NE(pCharacter, nullptr);
    NiNode* pRoot = pCharacter->GetObject()->GetRoot();
    NiNodePtr spNamed = new NiNode();
    spNamed->SetName("FX_Weapon");
    pRoot->AttachChild(spNamed);
    struct CCase
    {
        std::int32_t m_iKind;
        const char* m_szName;
        NiAVObject* m_pNode;
    };
    // Kind 3 and the out-of-range 6 carry a name that does exist, so their null comes from the
    // kind and not from a failed lookup.
    const CCase akCases[] = {{0, "", pCharacter->GetAttachPoint(0)},
                             {2, "", pCharacter->GetAttachPoint(2)},
                             {3, "FX_Weapon", nullptr},
                             {4, "", pRoot},
                             {5, "FX_Weapon", spNamed},
                             {5, "NoSuchNode", nullptr},
                             {-1, "", nullptr},
                             {6, "FX_Weapon", nullptr}};
    for (const CCase& kCase : akCases)
        EXPECT_EQ(CActorMatch::GetAttachNode(pCharacter, kCase.m_iKind, kCase.m_szName), kCase.m_pNode)
            << kCase.m_iKind;
    // Kind 4 would return the root, so this shows the null character is caught before its object
    // is asked for.
    EXPECT_EQ(CActorMatch::GetAttachNode(nullptr, 4, ""), nullptr);
}

// Models asked for earlier are loaded one a frame, ended match or not.
TEST_F(MatchScene, EachFrameLoadsAtMostOnePendingModel)
{
    CCharacter* pCharacter = Monster();
    ASSERT_NE(pCharacter, nullptr);
    Gfx::CObject* pObject = pCharacter->GetObject();
    const unsigned int uiChildren = pObject->GetRoot()->GetChildCount();
    const Gfx::CObjectInit kDagger(Sdk::CPath(CharacterTest::PROJECT + "/Data/3d/Weapons/Thief/00.nif"), NiPoint3(),
                                   pObject->GetRenderer(), 0);
    // The same model is queued twice for the same object; the entries are not merged, and each
    // adds a child of its own.
    Gfx::GetPendingObjects().push_back({kDagger, pObject});
    Gfx::GetPendingObjects().push_back({kDagger, pObject});
    // With the match not started, Update still works the queue: 2 entries, then 1, then 0, with
    // one new child each time.
    m_pMatch->SetStarted(false);
    m_pMatch->Update(20);
    EXPECT_EQ(Gfx::GetPendingObjects().size(), 1u);
    EXPECT_EQ(pObject->GetRoot()->GetChildCount(), uiChildren + 1);
    m_pMatch->Update(20);
    EXPECT_TRUE(Gfx::GetPendingObjects().empty());
    EXPECT_EQ(pObject->GetRoot()->GetChildCount(), uiChildren + 2);
    // With the queue empty, a further update adds nothing.
    m_pMatch->Update(20);
    EXPECT_EQ(pObject->GetRoot()->GetChildCount(), uiChildren + 2);
}

// A sound is named by its file's stem; its ticket is made once and released
// with the match.
TEST_F(MatchScene, SoundsAtAPositionKeepOneTicketANameUntilTheMatchEnds)
{
    // Setting up the match has already logged sound events, so the log is emptied to leave only
    // those of the calls below.
    m_sound.m_vstrEvents.clear();
    m_pMatch->PlaySoundAt("Data/Sound/Match/CrateBreak.wav", NiPoint3(3.0f, 4.0f, 0.0f));
    // Another folder and extension but the same stem, so it plays on the existing ticket and no
    // second "create" is logged.
    m_pMatch->PlaySoundAt("Other/CrateBreak.ogg", NiPoint3(5.0f, 6.0f, 0.0f));
    m_pMatch->PlaySoundAt("Death.wav", NiPoint3(1.0f, 2.0f, 0.0f));
    EXPECT_EQ(m_sound.m_vstrEvents,
              (std::vector<std::string>{"create CrateBreak", "play CrateBreak at 3 4", "play CrateBreak at 5 6",
                                        "create Death", "play Death at 1 2"}));
    m_sound.m_vstrEvents.clear();
    ReleaseMatch();
    // The love gauge's side-change sound, made at Init, goes with them.
    EXPECT_EQ(m_sound.m_vstrEvents,
              (std::vector<std::string>{"release CrateBreak", "release Death", "release TreasureLoveChangeSide"}));
}

// A game-events level may hold the countdown, or hold it at -1 so that the
// preparation ends at once.
TEST_F(MatchScene, AGameEventsLevelLocksOrDisablesThePreparation)
{
    Thalk::GameEventsManager& kEvents = Thalk::GameEventsManager::GetInstance();
    // Set before the match is restarted, since the kind is checked on the newly started match.
    kEvents.SetGameEventsLevel(true);
    ReleaseMatch();
    StartMatch();
    EXPECT_EQ(m_pMatch->GetMatchKind(), CActorMatch::MATCH_GAME_EVENTS);
    m_pMatch->SetPreparationTimeLeft(5.0f);
    kEvents.SetFlag(Thalk::GAME_EVENT_LOCK_PREPARATION_TIMER, true);
    // Ten steps would take 0.5 s off an unlocked timer and leave 4.5.
    Step(10);
    EXPECT_EQ(m_pMatch->GetPreparationTimeLeft(), 5.0f);
    EXPECT_FALSE(m_pMatch->IsPreparationOver());
    // The lock is still on. With both flags set the time goes to -1 in one step, and the
    // preparation ends.
    kEvents.SetFlag(Thalk::GAME_EVENT_DISABLE_PREPARATION_TIMER, true);
    Step();
    EXPECT_EQ(m_pMatch->GetPreparationTimeLeft(), -1.0f);
    EXPECT_TRUE(m_pMatch->IsPreparationOver());
    EXPECT_EQ(m_pMatch->GetPreparationEnds(), 1);
    Step(3);
    EXPECT_EQ(m_pMatch->GetPreparationTimeLeft(), -1.0f);
    // The timer stays at -1 for three more steps, but the end of the preparation is counted just
    // once.
    EXPECT_EQ(m_pMatch->GetPreparationEnds(), 1);
    // No call here clears the disable flag, and the timer still runs 0.1, 0.05, 0: disabling takes
    // effect only together with the lock.
    kEvents.SetFlag(Thalk::GAME_EVENT_LOCK_PREPARATION_TIMER, false);
    m_pMatch->SetPreparationTimeLeft(0.1f);
    Step(2);
    EXPECT_FLOAT_EQ(m_pMatch->GetPreparationTimeLeft(), 0.0f) << "unlocked, it counts down again";
}

// The checksum's object folds: the count first (four zero bytes for none),
// then each element adds itself in order.
struct CChecksummed
{
    std::uint32_t m_uiValue;
    // Called by the checksum on each element; it is const because the list version holds pointers
    // to const objects.
    void AddToChecksum(Thalk::CSyncChecksum& kChecksum) const { kChecksum.AddUInt(m_uiValue); }
};

TEST(SyncChecksumObjects, VectorsAndListsFoldTheirCountThenTheirElements)
{
    Thalk::CSyncChecksum kEmpty;
    kEmpty.AddUInt(1);
    kEmpty.AddVector(std::vector<CChecksummed>{});
    Thalk::CSyncChecksum kZero;
    kZero.AddUInt(1);
    kZero.AddUInt(0);
    EXPECT_EQ(kEmpty.GetValue(), kZero.GetValue());
    Thalk::CSyncChecksum kOne;
    kOne.AddUInt(1);
    EXPECT_NE(kEmpty.GetValue(), kOne.GetValue()) << "an empty vector still folds its count";

    Thalk::CSyncChecksum kWords;
    // The expected sequence written out by hand: 2 is the count, 7 and 9 are the elements.
    for (std::uint32_t uiWord : {2u, 7u, 9u})
        kWords.AddUInt(uiWord);
    Thalk::CSyncChecksum kVector;
    kVector.AddVector(std::vector<CChecksummed>{{7}, {9}});
    Thalk::CSyncChecksum kList;
    // The list holds pointers, so the objects live in an array that outlasts the call; the fold
    // must use their values, not their addresses, to equal the vector's.
    const CChecksummed akObjects[] = {{7}, {9}};
    kList.AddObjectList(std::list<const CChecksummed*>{&akObjects[0], &akObjects[1]});
    EXPECT_EQ(kVector.GetValue(), kWords.GetValue());
    EXPECT_EQ(kList.GetValue(), kWords.GetValue());
    Thalk::CSyncChecksum kSwapped;
    // Folds 2, 9, 7: same count and same elements, so only their order can make the value differ.
    kSwapped.AddVector(std::vector<CChecksummed>{{9}, {7}});
    EXPECT_NE(kSwapped.GetValue(), kWords.GetValue()) << "order counts";
}
} // namespace
