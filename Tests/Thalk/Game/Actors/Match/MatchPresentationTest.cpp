/*
 * Runs a match through frames and physics steps and checks what it presents: shader constants for
 * fog and light, level event lists, the respawn countdown and character outlines. Level events go
 * in as XML through the mechanism manager, and the tests read the result from the links' queue of
 * pending actions. Shader constants, the mechanism manager, the game events manager and the
 * outline colours are shared by the whole process, so the fixtures and tests clear or replace them
 * around their use. The manager is bound to one match, so a test that starts another match must
 * bind a new manager before that match can run level events.
 */
#include "../../Character/AttributeFixture.h"
#include "../../Match/MatchWindows.h"

#include "Platform/Gamebryo/NiDX9SHController.h"
#include "Platform/Gamebryo/NiLight.h"
#include "Platform/Gamebryo/NiNode.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Thalk/Game/Actors/Match/GameEventsManager.h"
#include "Thalk/Game/Actors/Match/MatchPresentation.h"
#include "Thalk/Game/Mecanisms/MecaLinks.h"
#include "Thalk/Game/Mecanisms/MecanismManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Thalk::CMecaLinks;
using Thalk::CMecanismManager;

// The caller owns the tree. The calls below pass Xml(...).get() straight into a reader, where the
// temporary tree lives until the end of that statement, so a reader may not keep the pointer.
std::unique_ptr<Sdk::CDataTree> Xml(const std::string& strXml)
{
    return std::unique_ptr<Sdk::CDataTree>(
        Sdk::CDataTreeFile::GetInstance().LoadFromString(nullptr, strXml, Sdk::FORMAT_XML, false, false));
}

// The floats last published under the shader value's name; empty when none.
std::vector<float> Published(const char* szName)
{
    const std::vector<uint8_t> vBytes = NiShaderConstants::GetGlobalShaderConstant(szName);
    // The constants are stored as raw bytes, so 12 bytes become three floats. Copying them avoids
    // reading floats through a byte pointer, and the empty case skips the copy because data() may
    // then be null.
    std::vector<float> vfValues(vBytes.size() / sizeof(float));
    if (!vfValues.empty())
        std::memcpy(vfValues.data(), vBytes.data(), vfValues.size() * sizeof(float));
    return vfValues;
}

// As vectors, colours compare in one assertion that prints every component when it fails.
std::vector<float> Rgb(const NiColor& kColor)
{
    return {kColor.r, kColor.g, kColor.b};
}

// The name serves as the marker that Queued reads back, so a test tells actions apart by name
// alone. The parameters go in as ready-made XML and are not escaped.
std::string Action(const std::string& strName, const std::string& strParams = "")
{
    return "<Action><Name>" + strName + "</Name><Target>Door</Target><ParamList>" + strParams + "</ParamList></Action>";
}

// With these parameters an action stops its list: it is queued itself, and the actions after it
// are held until the match resumes the list.
const std::string MSGBOX = "<Param>MSGBOX</Param><Param>OK</Param><Param>TUTO_T</Param>";

// The names of the actions waiting in the links' queue, in order.
std::vector<std::string> Queued(const CMecaLinks& kLinks)
{
    // Reading does not empty the queue, so names add up over a test until a step runs the actions
    // or ServeTheMatch replaces the manager.
    std::vector<std::string> vstrNames;
    for (const CMecaLinks::SPendingAction& kPending : kLinks.GetPendingActions())
        vstrNames.push_back(kPending.m_pAction->m_strName);
    return vstrNames;
}

// Colours are written as "(r,g,b)" text. A missing key must write zero and not leave the former
// value, or colours would carry over from one match's settings to the next.
TEST(MatchOutlineColors, EachKeyGivesItsColourAndAMissingOneTheZeroColour)
{
    struct CCase
    {
        const char* m_szNode;
        std::vector<float> m_vfThrowable;
        std::vector<float> m_vfMonster;
        std::vector<float> m_vfLeaver;
        std::vector<float> m_vfLoser;
    };
    const CCase akCases[] = {
        {"<Match><OutlineThrowable>(1,0.5,0)</OutlineThrowable><OutlineMonster>(0.25,0,1)</OutlineMonster>"
         "<OutlineLeaver>(0,1,0)</OutlineLeaver><OutlineLoser>(1,0,0)</OutlineLoser></Match>",
         {1.0f, 0.5f, 0.0f},
         {0.25f, 0.0f, 1.0f},
         {0.0f, 1.0f, 0.0f},
         {1.0f, 0.0f, 0.0f}},
        {"<Match><OutlineMonster>(0.25,0,1)</OutlineMonster></Match>",
         {0.0f, 0.0f, 0.0f},
         {0.25f, 0.0f, 1.0f},
         {0.0f, 0.0f, 0.0f},
         {0.0f, 0.0f, 0.0f}},
        {"<Match/>", {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
    };
    for (const CCase& kCase : akCases)
    {
        Thalk::CMatchOutlineColors kColors;
        // A value no case expects: in the two cases without OutlineThrowable, an untouched member
        // would still read 9 and fail.
        kColors.m_kThrowable = NiColor(9.0f, 9.0f, 9.0f);
        kColors.Read(Xml(kCase.m_szNode).get());
        EXPECT_EQ(Rgb(kColors.m_kThrowable), kCase.m_vfThrowable) << kCase.m_szNode;
        EXPECT_EQ(Rgb(kColors.m_kMonster), kCase.m_vfMonster) << kCase.m_szNode;
        EXPECT_EQ(Rgb(kColors.m_kLeaver), kCase.m_vfLeaver) << kCase.m_szNode;
        EXPECT_EQ(Rgb(kColors.m_kLoser), kCase.m_vfLoser) << kCase.m_szNode;
    }
    Thalk::CMatchOutlineColors kColors;
    kColors.m_kLoser = NiColor(9.0f, 9.0f, 9.0f);
    // A null node counts as a node without keys: the 9s set just above must become zeros.
    kColors.Read(nullptr);
    EXPECT_EQ(Rgb(kColors.m_kLoser), (std::vector<float>{0.0f, 0.0f, 0.0f})) << "no node";
}

// A running match with its mechanism manager (the level's links), a hero
// and a light of the test's.
class MatchPresentation : public CharacterTest::CAttributeFixture
{
protected:
    MatchPresentation() : m_spScene(new NiNode()), m_spLight(new NiDirectionalLight())
    {
        // Constants published by an earlier test would otherwise pass for this one's, and the
        // checks for an empty result would fail.
        NiShaderConstants::RemoveAll();
        ServeTheMatch();
    }
    ~MatchPresentation() override
    {
        // This body runs before the base fixture's own teardown, so the manager is gone before the
        // base takes down what it still holds.
        CMecanismManager::DestroyInstance();
        NiShaderConstants::RemoveAll();
    }

    // A new manager for the current match, as its load makes one.
    void ServeTheMatch()
    {
        // Destroying the old manager also drops its event lists, its queue and a list held by a
        // message box. GetInstance then makes a fresh one, which serves no match until SetMatch.
        CMecanismManager::DestroyInstance();
        CMecanismManager::GetInstance().SetMatch(m_pMatch);
    }
    // Fetched anew on each call because ServeTheMatch replaces the manager; a kept reference would
    // dangle. After DestroyInstance this call would create a manager again.
    CMecaLinks& Links() { return CMecanismManager::GetInstance().GetLinks(); }

    // Builds a hero, places it, adds it to the match inside a step and registers it under its
    // player id. The id is not the index that SetLocalPlayerIndex takes: MatchOutlines adds player
    // 1 and makes it local with index 0.
    Thalk::CHero* ShownHero(std::int32_t iPlayer, std::int32_t iTeam, const NiPoint3& kPosition)
    {
        Thalk::CHero* pHero = Hero(200.0f, 100.0f, iTeam);
        if (!pHero)
            return nullptr;
        pHero->SetPlayerId(iPlayer);
        // The position's z is dropped and the height set to 0, which is why the fog tests expect
        // centres such as (3, 4, 0).
        pHero->GetInterpolatedObject()->Teleport(kPosition.x, kPosition.y, 0.0f, -1.0f);
        InStep([&] { m_pMatch->AddHero(pHero, m_spScene, false); });
        m_pMatch->RegisterCharacterId(iPlayer, pHero);
        return pHero;
    }

    // The XML tree dies at the end of the statement while the parsed lists are run later, so they
    // must not depend on it. Call this after ServeTheMatch, which discards lists loaded before it.
    void LoadEvents(const std::string& strEvents)
    {
        CMecanismManager::GetInstance().ParseGameEvents(Xml("<GameEvents>" + strEvents + "</GameEvents>").get());
    }

    NiNodePtr m_spScene;
    NiDirectionalLightPtr m_spLight;
};

TEST_F(MatchPresentation, TheInitReadsTheOutlineColoursOfTheMatchNode)
{
    // The colours are read while a match is created from its settings, so the fixture's match is
    // released and another is built from settings that hold one outline key.
    ReleaseMatch();
    std::unique_ptr<Sdk::CDataTree> pSettings = CharacterTest::MatchSettings(0.85f, 1.1f, 1.4f);
    GameActorsTest::AddNode(*pSettings, "OutlineLeaver")->m_Value.SetFromString("(0,0.5,1)");
    const Thalk::CActorMatchInit kInit(pSettings.get());
    InStep([&] { m_pMatch = m_game.CreateActor<Thalk::CActorMatchRT>(&kInit, m_pRoot); });
    ASSERT_NE(m_pMatch, nullptr);
    // The match was created here and not by StartMatch, so the root has to be told of it by hand.
    m_pRoot->SetMatch(m_pMatch);
    EXPECT_EQ(Rgb(Thalk::GetMatchOutlineColors().m_kLeaver), (std::vector<float>{0.0f, 0.5f, 1.0f}));
    // The settings have no OutlineLoser, so the missing key gives zero on this path too.
    EXPECT_EQ(Rgb(Thalk::GetMatchOutlineColors().m_kLoser), (std::vector<float>{0.0f, 0.0f, 0.0f}));
}

TEST_F(MatchPresentation, TheFogFollowsTheViewedCharacterWithTheLocalHerosRadii)
{
    struct CCase
    {
        const char* m_szName;
        bool m_bFogOff;
        bool m_bLocalHero;
        float m_fMin, m_fMax;
        std::vector<float> m_vfCenter, m_vfMin, m_vfMax;
    };
    // Without a local hero nothing is published, though a hero stands in the match. Fog off needs
    // no hero: it publishes a centre at the origin and 100000 for both radii, ignoring the hero's
    // 2 and 4.
    const CCase akCases[] = {
        {"no local hero: nothing", false, false, 10.0f, 12.0f, {}, {}, {}},
        {"local hero", false, true, 10.0f, 12.0f, {3.0f, 4.0f, 0.0f}, {10.0f}, {12.0f}},
        {"narrowed radii", false, true, 2.0f, 4.0f, {3.0f, 4.0f, 0.0f}, {2.0f}, {4.0f}},
        {"fog off", true, true, 2.0f, 4.0f, {0.0f, 0.0f, 0.0f}, {100000.0f}, {100000.0f}},
        {"fog off without hero", true, false, 10.0f, 12.0f, {0.0f, 0.0f, 0.0f}, {100000.0f}, {100000.0f}},
    };
    Thalk::CHero* pHero = ShownHero(0, 1, NiPoint3(3.0f, 4.0f, 0.0f));
    ASSERT_NE(pHero, nullptr);
    for (const CCase& kCase : akCases)
    {
        // Cleared for each case, so that an empty result means this publish wrote nothing and not
        // that an older value was kept.
        NiShaderConstants::RemoveAll();
        // Index -1 stands for no local hero.
        m_pMatch->SetLocalPlayerIndex(kCase.m_bLocalHero ? 0 : -1);
        m_pMatch->SetFogOff(kCase.m_bFogOff);
        pHero->SetFogRadii(kCase.m_fMin, kCase.m_fMax);
        m_pMatch->PublishShaderValues(nullptr);
        EXPECT_EQ(Published("g_vFogCenter"), kCase.m_vfCenter) << kCase.m_szName;
        EXPECT_EQ(Published("g_fFogMin"), kCase.m_vfMin) << kCase.m_szName;
        EXPECT_EQ(Published("g_fFogMax"), kCase.m_vfMax) << kCase.m_szName;
    }
}

TEST_F(MatchPresentation, ADeadHiddenLocalHeroCentresTheFogOnTheSpectatedTeamMate)
{
    Thalk::CHero* pLocal = ShownHero(0, 1, NiPoint3(3.0f, 4.0f, 0.0f));
    Thalk::CHero* pMate = ShownHero(1, 1, NiPoint3(-6.0f, 2.0f, 0.0f));
    ASSERT_TRUE(pLocal && pMate);
    // Radii unlike the local hero's 10 and 12, so the checks below can tell whose radii were
    // published: the centre comes from the team-mate, the radii do not.
    pMate->SetFogRadii(1.0f, 1.5f);
    m_pMatch->SetLocalPlayerIndex(0);
    // Dead first, then taken out of the match. Index 0 still leads to the local hero afterwards,
    // since its radii are the ones published.
    pLocal->SetLife(0.0f);
    bool bDetached = false;
    InStep([&] { m_pMatch->RemoveCharacter(pLocal, false, &bDetached, false); });
    m_pMatch->PublishShaderValues(nullptr);
    EXPECT_EQ(Published("g_vFogCenter"), (std::vector<float>{-6.0f, 2.0f, 0.0f}));
    EXPECT_EQ(Published("g_fFogMin"), (std::vector<float>{10.0f})) << "the local hero's radii";
    EXPECT_EQ(Published("g_fFogMax"), (std::vector<float>{12.0f}));
}

TEST_F(MatchPresentation, TheMainLightGivesItsColoursAndTheFixedDirection)
{
    m_spLight->SetAmbientColor(NiColor(0.1f, 0.2f, 0.3f));
    m_spLight->SetDiffuseColor(NiColor(0.4f, 0.5f, 0.6f));
    m_spLight->SetSpecularColor(NiColor(0.7f, 0.8f, 0.9f));
    m_pMatch->PublishShaderValues(nullptr);
    EXPECT_TRUE(Published("g_vLightAmbient").empty()) << "no light, nothing";

    // The frame takes the light from the host and publishes it, so Update needs no light passed
    // in.
    m_host.m_pMainLight = m_spLight;
    m_pMatch->Update(20);
    EXPECT_EQ(Published("g_vLightAmbient"), (std::vector<float>{0.1f, 0.2f, 0.3f}));
    EXPECT_EQ(Published("g_vLightDiffuse"), (std::vector<float>{0.4f, 0.5f, 0.6f}));
    EXPECT_EQ(Published("g_vLightSpecular"), (std::vector<float>{0.7f, 0.8f, 0.9f}));
    const std::vector<float> vfDirection = Published("g_vLightDirection");
    ASSERT_EQ(vfDirection.size(), 3u);
    // The direction is (1, 3, -5) brought to length 1: 1 + 9 + 25 = 35, which gives about (0.169,
    // 0.507, -0.845). It does not depend on how the light is turned.
    const float fLength = std::sqrt(35.0f);
    EXPECT_FLOAT_EQ(vfDirection[0], 1.0f / fLength);
    EXPECT_FLOAT_EQ(vfDirection[1], 3.0f / fLength);
    EXPECT_FLOAT_EQ(vfDirection[2], -5.0f / fLength);
    // The host belongs to the base fixture and outlives m_spLight, so it must not go on pointing
    // at the light.
    m_host.m_pMainLight = nullptr;
}

TEST_F(MatchPresentation, NoShaderValueIsSetBeforeTheStart)
{
    m_host.m_pMainLight = m_spLight;
    // Fog off publishes radii even without a hero, and a light is set as well, so both groups of
    // values would appear if the frame published at all. Their absence comes from the match not
    // being started.
    m_pMatch->SetFogOff(true);
    m_pMatch->SetStarted(false);
    m_pMatch->Update(20);
    EXPECT_TRUE(Published("g_fFogMin").empty());
    EXPECT_TRUE(Published("g_vLightDiffuse").empty());
    m_host.m_pMainLight = nullptr;
}

TEST_F(MatchPresentation, TheStartEventRunsOnTheFirstUpdateAfterTheStartOnly)
{
    LoadEvents("<OnStart>" + Action("Open") + Action("Close") + "</OnStart>");
    m_pMatch->SetStarted(false);
    m_pMatch->Update(20);
    EXPECT_TRUE(Queued(Links()).empty()) << "not started";
    m_pMatch->SetStarted(true);
    m_pMatch->Update(20);
    EXPECT_EQ(Queued(Links()), (std::vector<std::string>{"Open", "Close"}));
    // A second run would queue the two names again and give 4. Frames leave the queue as it is, so
    // the count shows how often the list ran.
    m_pMatch->Update(20);
    EXPECT_EQ(Queued(Links()).size(), 2u) << "once";
}

// A late peer runs several steps in its first frame before the frame's
// update: the start event still comes before the first step, once. Its
// message box holds the list, which shows that the list ran (the step itself
// runs the queued actions).
TEST_F(MatchPresentation, ALateFirstFrameStillRunsTheStartEventBeforeTheFirstStep)
{
    LoadEvents("<OnStart>" + Action("Open") + Action("Tell", MSGBOX) + Action("Close") + "</OnStart>");
    m_pMatch->SetStarted(true);
    InStep([&] { m_pMatch->Step(50); });
    EXPECT_TRUE(m_pMatch->IsWaitingForMessageBox()) << "the first step ran it";
    // A null list means "resume the held one". This clears the wait, so that a second run of the
    // start event would show up as a new wait.
    m_pMatch->RunActionList(nullptr, 0);
    EXPECT_FALSE(m_pMatch->IsWaitingForMessageBox());
    m_pMatch->Update(20);
    // Neither the frame nor this later step may run the list again; if one did, its message box
    // would hold the match once more.
    InStep([&] { m_pMatch->Step(50); });
    EXPECT_FALSE(m_pMatch->IsWaitingForMessageBox()) << "once";
}

// The match keeps one flag for each side and fires the event when both are set. The angles need
// not be neighbours: 0.8, 0.0, -0.8 counts.
TEST_F(MatchPresentation, TheCameraLookingBothWaysFiresTheEventOnce)
{
    struct CCase
    {
        const char* m_szName;
        std::vector<float> m_vfAngles;
        std::size_t m_uiRuns;
    };
    // The limit is 0.7853982 (pi/4) to either side, and the angle must go beyond it: 0.8 counts,
    // the limit itself does not. In the second case the first pair fires the event and the pair
    // -3.0, 3.0 adds nothing.
    const CCase akCases[] = {
        {"right then left", {0.8f, 0.0f, -0.8f}, 1},
        {"left then right, and again", {-0.8f, 0.8f, -3.0f, 3.0f}, 1},
        {"right only", {0.8f, 1.5f, 3.0f}, 0},
        {"exactly a quarter turn is not past it", {0.7853982f, -0.7853982f}, 0},
        {"within the quarter turns", {0.7f, -0.7f, 0.5f}, 0},
    };
    for (const CCase& kCase : akCases)
    {
        // Each case in a match of its own.
        ReleaseMatch();
        StartMatch();
        // The manager still serves the match just released, and the new match would find no links
        // without this call.
        ServeTheMatch();
        LoadEvents("<OnBothSideLook>" + Action("Open") + "</OnBothSideLook>");
        const std::size_t uiBefore = Queued(Links()).size();
        for (float fAngle : kCase.m_vfAngles)
        {
            // The host gives an angle only while this pointer is set; the reset after the loop
            // keeps later frames from checking a stale one.
            m_host.m_pfCameraAngle = std::make_unique<float>(fAngle);
            m_pMatch->Update(20);
        }
        EXPECT_EQ(m_pMatch->HasLookedBothSides(), kCase.m_uiRuns > 0) << kCase.m_szName;
        EXPECT_EQ(Queued(Links()).size() - uiBefore, kCase.m_uiRuns) << kCase.m_szName;
        m_host.m_pfCameraAngle.reset();
    }
    // ServeTheMatch is left out on purpose here: the manager stays bound to the former match, so
    // this one has no links. The angles 1.0 and -1.0 both lie past pi/4.
    ReleaseMatch();
    StartMatch();
    m_pMatch->CheckCameraLook(1.0f);
    m_pMatch->Update(20);
    m_pMatch->CheckCameraLook(-1.0f);
    EXPECT_TRUE(m_pMatch->HasLookedBothSides()) << "without links the flags still count";
}

TEST_F(MatchPresentation, AMessageBoxHoldsItsListBackUntilTheMatchResumesIt)
{
    LoadEvents("<OnStart>" + Action("Open") + Action("Tell", MSGBOX) + Action("Close") + "</OnStart><OnVictory>" +
               Action("Win") + "</OnVictory>");
    EXPECT_FALSE(m_pMatch->IsWaitingForMessageBox());
    m_pMatch->RunGameEvent(Thalk::MECA_EVENT_ON_START);
    // "Tell" is queued before the list stops, and "Close" stays behind in the held list.
    EXPECT_EQ(Queued(Links()), (std::vector<std::string>{"Open", "Tell"}));
    EXPECT_TRUE(m_pMatch->IsWaitingForMessageBox());
    // An event that arrives during the hold is dropped, not postponed: after the resume the queue
    // ends with "Close", and "Win" appears only when the event is run again at the end.
    m_pMatch->RunGameEvent(Thalk::MECA_EVENT_ON_VICTORY);
    CMecanismManager::GetInstance().RunGameEvent(Thalk::MECA_EVENT_ON_VICTORY);
    EXPECT_EQ(Queued(Links()).size(), 2u) << "another list waits while one is held, from the match or the manager";
    // No list was loaded for this event. Running it must neither release the held list nor queue
    // anything.
    m_pMatch->RunGameEvent(Thalk::MECA_EVENT_ON_DEATH);
    m_pMatch->RunActionList(nullptr, 0);
    EXPECT_EQ(Queued(Links()), (std::vector<std::string>{"Open", "Tell", "Close"}));
    EXPECT_FALSE(m_pMatch->IsWaitingForMessageBox());
    m_pMatch->RunActionList(nullptr, 0);
    EXPECT_EQ(Queued(Links()).size(), 3u) << "nothing held: nothing to resume";
    m_pMatch->RunGameEvent(Thalk::MECA_EVENT_ON_VICTORY);
    EXPECT_EQ(Queued(Links()).back(), "Win");
}

// The break action is queued like any other, so "Stop" appears in both outcomes; what changes is
// whether "Close" follows it.
TEST_F(MatchPresentation, ABreakWhoseConditionsHoldEndsTheList)
{
    struct CCase
    {
        const char* m_szCondition;
        bool m_bLockXpBar;
        bool m_bBroken;
    };
    // Nobody carries a treasure.
    const CCase akCases[] = {
        {"LockXPBar=1", true, true},      {"LockXPBar=1", false, false},    {"LockXPBar=0", false, true},
        {"CarryTreasure=1", true, false}, {"CarryTreasure=0", false, true},
    };
    ASSERT_NE(ShownHero(1, 1, NiPoint3()), nullptr);
    ASSERT_NE(ShownHero(2, 1, NiPoint3(2.0f, 0.0f, 0.0f)), nullptr);
    m_pMatch->SetLocalPlayerIndex(0);
    for (const CCase& kCase : akCases)
    {
        // A new manager for each case empties the queue, so the exact lists below hold this case's
        // actions alone.
        ServeTheMatch();
        LoadEvents("<OnHit>" + Action("Open") +
                   Action("Stop", std::string("<Param>BREAK</Param><Param>") + kCase.m_szCondition + "</Param>") +
                   Action("Close") + "</OnHit>");
        Thalk::GameEventsManager::GetInstance().SetFlag(Thalk::GAME_EVENT_LOCK_XP_BAR, kCase.m_bLockXpBar);
        m_pMatch->RunActionList(Links().GetGameEventList(Thalk::MECA_EVENT_ON_HIT), 2);
        EXPECT_EQ(Queued(Links()), kCase.m_bBroken ? (std::vector<std::string>{"Open", "Stop"})
                                                   : (std::vector<std::string>{"Open", "Stop", "Close"}))
            << kCase.m_szCondition << " " << kCase.m_bLockXpBar;
    }
    // The flag lives in a shared manager and would reach later tests.
    Thalk::GameEventsManager::GetInstance().Reset();
}

// The manager of another match (or none) is not this match's: its events
// and lists stay untouched, and nothing breaks.
TEST_F(MatchPresentation, WithoutItsMechanismManagerTheMatchRunsNoEvent)
{
    LoadEvents("<OnStart>" + Action("Open") + Action("Tell", MSGBOX) + "</OnStart>");
    // The lists stay loaded but the manager now serves no match. Neither the explicit event nor
    // the start event of the frame may then reach them.
    CMecanismManager::GetInstance().SetMatch(nullptr);
    m_pMatch->RunGameEvent(Thalk::MECA_EVENT_ON_START);
    m_pMatch->Update(20);
    EXPECT_TRUE(Queued(Links()).empty());
    // Run on the manager itself, the list does go through and is held at "Tell". The match asks
    // whether the manager is its own before it reports a wait.
    CMecanismManager::GetInstance().RunGameEvent(Thalk::MECA_EVENT_ON_START);
    EXPECT_FALSE(m_pMatch->IsWaitingForMessageBox()) << "the held list is another match's";
    m_pMatch->RunActionList(nullptr, 0);
    EXPECT_EQ(Queued(Links()).size(), 2u);
    // From here there is no manager at all, and the match's calls must cope with that. Links() is
    // not used again, as it would create one.
    CMecanismManager::DestroyInstance();
    m_pMatch->RunGameEvent(Thalk::MECA_EVENT_ON_VICTORY);
    m_pMatch->RunActionList(nullptr, 0);
    EXPECT_FALSE(m_pMatch->IsWaitingForMessageBox());
}
} // namespace

namespace
{
TEST(RespawnValue, IsTheWholeSecondsLeftOfThePeriodWithAQuote)
{
    struct CCase
    {
        float m_fPeriod;
        float m_fTimer;
        const char* m_szText;
    };
    // The fraction of a second is cut off, not rounded: 15 - 0.3 = 14.7 shows 14, and 15 - 14.99
    // shows 0. The last two rows test the ends of the int range: 2147483647.0f is stored as
    // 2147483648, one above the largest int, and the text must stay at the limit.
    const CCase akCases[] = {
        {15.0f, 0.0f, "15'"},
        {15.0f, 0.3f, "14'"},
        {15.0f, 14.99f, "0'"},
        {1.0f, 0.3f, "0'"},
        {-3.0f, 0.0f, "-3'"},
        {2147483647.0f, 0.0f, "2147483647'"},
        {-2147483648.0f, 5.0f, "-2147483648'"},
    };
    for (const CCase& kCase : akCases)
        EXPECT_EQ(Thalk::CActorMatch::FormatRespawnValue(kCase.m_fPeriod, kCase.m_fTimer), kCase.m_szText)
            << kCase.m_fPeriod << " " << kCase.m_fTimer;
}

// The wave timer grows by each step and returns to zero at the smaller of two times: the first
// team's delay and the period set by the level. The displayed period is a separate value, 15 in
// the first case though the wave restarts at 0.7.
TEST_F(MatchPresentation, TheRespawnWaveRestartsAtTheFirstTeamsTimeOrPastTheLevelsPeriod)
{
    struct CCase
    {
        const char* m_szName;
        float m_fFirstTeamTime;
        const char* m_szRespawnData; // null: the level does not modify the period
        std::vector<float> m_vfTimers;
        float m_fPeriod;
    };
    // Steps of 300 ms.
    const CCase akCases[] = {
        {"the first team's time", 0.7f, nullptr, {0.3f, 0.6f, 0.0f, 0.3f}, 15.0f},
        {"a level's period", 15.0f, "RESPAWN=1", {0.3f, 0.6f, 0.9f, 0.0f, 0.3f}, 1.0f},
        {"the shorter of the two", 0.5f, "RESPAWN=1", {0.3f, 0.0f, 0.3f}, 1.0f},
    };
    Thalk::GameEventsManager& kEvents = Thalk::GameEventsManager::GetInstance();
    for (const CCase& kCase : akCases)
    {
        // The match takes the first team's delay from the game's settings as it starts.
        m_host.m_fRespawnTime = kCase.m_fFirstTeamTime;
        ReleaseMatch();
        StartMatch();
        // Clears the period the previous case set; otherwise the case's own limit would not be the
        // one tested.
        kEvents.Reset();
        if (kCase.m_szRespawnData)
        {
            kEvents.SetFlag(Thalk::GAME_EVENT_MODIFY_RESPAWN_TIME, true);
            kEvents.SetData(kCase.m_szRespawnData);
        }
        EXPECT_EQ(m_pMatch->GetRespawnDisplayPeriod(), kCase.m_fPeriod) << kCase.m_szName;
        for (std::size_t i = 0; i < kCase.m_vfTimers.size(); ++i)
        {
            m_game.PhysicStep(300);
            // The timer is a sum of float steps, so it is compared with a tolerance.
            EXPECT_NEAR(m_pMatch->GetRespawnWaveTimer(), kCase.m_vfTimers[i], 1e-5f) << kCase.m_szName << " " << i;
        }
    }
    // Destroys the shared manager, so no flag or respawn data reaches later tests.
    Thalk::GameEventsManager::Destroy();
}

TEST_F(MatchPresentation, TheRespawnWindowShowsTheWholeSecondsLeft)
{
    m_host.m_fRespawnTime = 15.0f;
    ReleaseMatch();
    StartMatch();
    GameActorsTest::CMatchWindows kWindows;
    // The window has to exist before the step that writes its text.
    kWindows.Add("Match/BackgroundMenu/Respawn_Value");
    m_game.PhysicStep(300);
    EXPECT_EQ(kWindows.Text("Match/BackgroundMenu/Respawn_Value"), "14'");
    Thalk::GameEventsManager& kEvents = Thalk::GameEventsManager::GetInstance();
    kEvents.SetFlag(Thalk::GAME_EVENT_MODIFY_RESPAWN_TIME, true);
    kEvents.SetData("RESPAWN=4");
    m_game.PhysicStep(300);
    // The timer runs on when the period changes: after two steps it stands at 0.6, and 4 - 0.6 =
    // 3.4 shows 3.
    EXPECT_EQ(kWindows.Text("Match/BackgroundMenu/Respawn_Value"), "3'");
    Thalk::GameEventsManager::Destroy();
}

TEST_F(MatchPresentation, TheRespawnWaveWaitsForTheEndOfThePreparation)
{
    m_host.m_fRespawnTime = 15.0f;
    ReleaseMatch();
    StartMatch();
    // The first step leaves 0.2 of the preparation and the wave stands still. The second ends it
    // and counts in full, 0.3 and not the 0.1 that lies past the end.
    m_pMatch->SetPreparationTimeLeft(0.5f);
    m_game.PhysicStep(300);
    EXPECT_EQ(m_pMatch->GetRespawnWaveTimer(), 0.0f);
    m_game.PhysicStep(300);
    EXPECT_NEAR(m_pMatch->GetRespawnWaveTimer(), 0.3f, 1e-5f) << "the step the preparation ends counts";
    ReleaseMatch();
    StartMatch();
    EXPECT_EQ(m_pMatch->GetRespawnWaveTimer(), 0.0f) << "a new match starts a new wave";
}
} // namespace

namespace
{
// Four different colours, so an outline read back tells which rule chose it.
const NiColor THROWABLE(1.0f, 0.0f, 0.0f);
const NiColor MONSTER(0.0f, 1.0f, 0.0f);
const NiColor LEAVER(0.0f, 0.0f, 1.0f);
const NiColor LOSER(1.0f, 1.0f, 0.0f);

// The outline drawn around the character; empty for none.
std::vector<float> OutlineOf(const Thalk::CCharacter* pCharacter)
{
    // The outline is read from the extra data on the model's root node. A missing character,
    // object, root or entry all count as no outline.
    const NiNode* pRoot = pCharacter && pCharacter->GetObject() ? pCharacter->GetObject()->GetRoot() : nullptr;
    const auto* pData = pRoot ? NiDynamicCast<NiColorExtraData>(pRoot->GetExtraData("g_vOutlineColor")) : nullptr;
    if (!pData)
        return {};
    const NiColorA& k = pData->GetValue();
    return {k.r, k.g, k.b, k.a};
}

std::vector<float> Outline(const NiColor& kColor)
{
    // Outlines are expected with an alpha of 1, whatever the colour.
    return {kColor.r, kColor.g, kColor.b, 1.0f};
}

// Characters of every list around a local hero of team 1 at the origin
// (fog maximum 12), with outline colours of their own.
class MatchOutlines : public MatchPresentation
{
protected:
    // The values index the table of add functions in Member, so both must keep the same order.
    // LIST_NONE maps to InsertCharacter, which the plain character uses; that one gets no outline.
    enum EList
    {
        LIST_MONSTER,
        LIST_HERO,
        LIST_THROWABLE,
        LIST_TRAP,
        LIST_NONE
    };

    MatchOutlines()
    {
        Thalk::CMatchOutlineColors& kColors = Thalk::GetMatchOutlineColors();
        // The order is that of the members: throwable, monster, leaver, loser. These colours
        // replace what the match read from its settings, so they are set once the base fixture has
        // started it.
        kColors = {THROWABLE, MONSTER, LEAVER, LOSER};
        m_pLocal = ShownHero(1, 1, NiPoint3());
        m_pMatch->SetLocalPlayerIndex(0);
    }
    // The colours are shared, so they go back to their defaults for later tests.
    ~MatchOutlines() override { Thalk::GetMatchOutlineColors() = {}; }

    Thalk::CCharacter* Member(EList eList, std::int32_t iKind, std::int32_t iTeam, const NiPoint3& kPosition,
                              float fLife = 200.0f)
    {
        Thalk::CCharacter* pCharacter = CreateWithData(CharacterTest::FighterData(200.0f, 100.0f), kPosition, iKind);
        if (!pCharacter)
            return nullptr;
        pCharacter->SetTeam(iTeam);
        using FAdd = void (Thalk::CActorMatch::*)(Thalk::CCharacter*, NiNode*, bool);
        static constexpr FAdd s_afnAdd[] = {&Thalk::CActorMatch::AddMonster, &Thalk::CActorMatch::AddHero,
                                            &Thalk::CActorMatch::AddThrowable, &Thalk::CActorMatch::AddTrap,
                                            &Thalk::CActorMatch::InsertCharacter};
        const FAdd fnAdd = s_afnAdd[eList];
        // Copied to locals so that the lambda captures plain pointers by value; m_spScene keeps
        // the node alive meanwhile.
        Thalk::CActorMatch* pMatch = m_pMatch;
        NiNode* pScene = m_spScene;
        InStep([=] { (pMatch->*fnAdd)(pCharacter, pScene, false); });
        // Life is set after the add, so a dead character has joined its list alive and is still
        // found there.
        pCharacter->SetLife(fLife);
        return pCharacter;
    }

    // A frame with the mouse pointing straight down at (x, y).
    void Frame(float fX, float fY)
    {
        m_host.m_pPickRay =
            std::make_unique<Thalk::CPickRay>(Thalk::CPickRay{NiPoint3(fX, fY, 10.0f), NiPoint3(0.0f, 0.0f, -1.0f)});
        m_pMatch->Update(20);
    }

    Thalk::CHero* m_pLocal = nullptr;
};

TEST_F(MatchOutlines, TheHoverOutlineColoursByKindTeamAndLife)
{
    struct CCase
    {
        const char* m_szName;
        EList m_eList;
        std::int32_t m_iKind;
        std::int32_t m_iTeam;
        float m_fLife;
        std::vector<float> m_vfOutline;
    };
    // Team 1 takes the leaver colour and team 2 the loser colour, for heroes and traps; team 3 has
    // none. Monsters and bosses share one colour and lose it when dead, while a broken crate keeps
    // its own.
    const CCase akCases[] = {
        {"monster", LIST_MONSTER, Thalk::KIND_MONSTER, 0, 200.0f, Outline(MONSTER)},
        {"boss", LIST_MONSTER, Thalk::KIND_BOSS, 0, 200.0f, Outline(MONSTER)},
        {"dead monster", LIST_MONSTER, Thalk::KIND_MONSTER, 0, 0.0f, {}},
        {"hero of team 1", LIST_HERO, Thalk::KIND_HERO, 1, 200.0f, Outline(LEAVER)},
        {"hero of team 2", LIST_HERO, Thalk::KIND_HERO, 2, 200.0f, Outline(LOSER)},
        {"hero of team 3", LIST_HERO, Thalk::KIND_HERO, 3, 200.0f, {}},
        {"trap of team 2", LIST_TRAP, Thalk::KIND_TRAP, 2, 200.0f, Outline(LOSER)},
        {"crate", LIST_THROWABLE, Thalk::KIND_CASE, 0, 200.0f, Outline(THROWABLE)},
        {"broken crate", LIST_THROWABLE, Thalk::KIND_CASE, 0, 0.0f, Outline(THROWABLE)},
        {"plain character", LIST_NONE, Thalk::KIND_CHARACTER, 1, 200.0f, {}},
    };
    for (const CCase& kCase : akCases)
    {
        Thalk::CCharacter* pCharacter =
            Member(kCase.m_eList, kCase.m_iKind, kCase.m_iTeam, NiPoint3(2.0f, 0.0f, 0.0f), kCase.m_fLife);
        ASSERT_NE(pCharacter, nullptr);
        // Set directly, without a mouse ray: picking passes over the dead and could choose among
        // the characters earlier cases left at the same spot.
        m_pMatch->SetHoveredCharacter(pCharacter);
        EXPECT_EQ(OutlineOf(pCharacter), kCase.m_vfOutline) << kCase.m_szName;
        m_pMatch->SetHoveredCharacter(nullptr);
        EXPECT_TRUE(OutlineOf(pCharacter).empty()) << kCase.m_szName << ": unhovered";
    }
}

TEST_F(MatchOutlines, ShowAllOutlinesWhatTheLocalHeroSeesAndLettingGoTakesThemOff)
{
    // The local hero stands at the origin with a fog maximum of 12, so the characters 5 away are
    // inside it and those 20 away outside. The trap at (-3, 3) is about 4.2 away.
    Thalk::CCharacter* pNearMonster = Member(LIST_MONSTER, Thalk::KIND_MONSTER, 0, NiPoint3(5.0f, 0.0f, 0.0f));
    Thalk::CCharacter* pFarMonster = Member(LIST_MONSTER, Thalk::KIND_MONSTER, 0, NiPoint3(20.0f, 0.0f, 0.0f));
    Thalk::CCharacter* pFarEnemy = Member(LIST_HERO, Thalk::KIND_HERO, 2, NiPoint3(0.0f, 20.0f, 0.0f));
    Thalk::CCharacter* pFarInvisible = Member(LIST_HERO, Thalk::KIND_HERO, 2, NiPoint3(0.0f, -20.0f, 0.0f));
    Thalk::CCharacter* pNearInvisible = Member(LIST_HERO, Thalk::KIND_HERO, 2, NiPoint3(0.0f, -5.0f, 0.0f));
    Thalk::CCharacter* pCrate = Member(LIST_THROWABLE, Thalk::KIND_CASE, 0, NiPoint3(-5.0f, 0.0f, 0.0f));
    Thalk::CCharacter* pTrap = Member(LIST_TRAP, Thalk::KIND_TRAP, 1, NiPoint3(-3.0f, 3.0f, 0.0f));
    ASSERT_TRUE(pNearMonster && pFarMonster && pFarEnemy && pFarInvisible && pNearInvisible && pCrate && pTrap);
    pFarInvisible->SetStateBits(Thalk::STATE_INVISIBLE);
    pNearInvisible->SetStateBits(Thalk::STATE_HIDDEN);

    m_pMatch->SetShowAll(true);
    // The ray points far from everybody, so no outline seen here comes from the hover.
    Frame(100.0f, 100.0f);
    EXPECT_EQ(OutlineOf(m_pLocal), Outline(LEAVER)) << "the local hero";
    EXPECT_EQ(OutlineOf(pNearMonster), Outline(MONSTER));
    EXPECT_TRUE(OutlineOf(pFarMonster).empty()) << "out of the fog";
    EXPECT_EQ(OutlineOf(pFarEnemy), Outline(LOSER)) << "a hero in plain sight is outlined at any distance";
    EXPECT_TRUE(OutlineOf(pFarInvisible).empty()) << "invisible out of the fog";
    EXPECT_EQ(OutlineOf(pNearInvisible), Outline(LOSER)) << "hidden within the fog";
    EXPECT_EQ(OutlineOf(pCrate), Outline(THROWABLE));
    EXPECT_EQ(OutlineOf(pTrap), Outline(LEAVER));
    EXPECT_TRUE(m_pMatch->AreOutlinesShown());

    // Throwables and traps are coloured by the first pass only.
    Thalk::RemoveOutlineFromTree(pCrate->GetObject()->GetRoot());
    // Outlines are taken off by hand so that the next frame shows which ones are drawn again and
    // which had merely stayed on.
    Thalk::RemoveOutlineFromTree(pTrap->GetObject()->GetRoot());
    Thalk::RemoveOutlineFromTree(pNearMonster->GetObject()->GetRoot());
    Frame(100.0f, 100.0f);
    EXPECT_TRUE(OutlineOf(pCrate).empty());
    EXPECT_TRUE(OutlineOf(pTrap).empty());
    EXPECT_EQ(OutlineOf(pNearMonster), Outline(MONSTER)) << "monsters every pass";

    m_pMatch->SetShowAll(false);
    // The ray now points at the near monster. The same frame takes off the outlines of the
    // show-all mode and must spare the hovered character.
    Frame(5.0f, 0.0f);
    EXPECT_EQ(m_pMatch->GetHoveredCharacter(), pNearMonster);
    EXPECT_EQ(OutlineOf(pNearMonster), Outline(MONSTER)) << "the hovered character keeps its outline";
    for (Thalk::CCharacter* p : {static_cast<Thalk::CCharacter*>(m_pLocal), pFarEnemy, pNearInvisible})
        EXPECT_TRUE(OutlineOf(p).empty()) << p->GetName();
    EXPECT_FALSE(m_pMatch->AreOutlinesShown());

    // Hidden once: later frames leave outlines alone, save the hover's.
    Thalk::SetOutlineOnTree(pFarEnemy->GetObject()->GetRoot(), LEAVER);
    // The ray moves to the crate at (-5, 0), so the hover passes from the monster to the crate and
    // the outline goes with it.
    Frame(-5.0f, 0.0f);
    EXPECT_EQ(m_pMatch->GetHoveredCharacter(), pCrate);
    EXPECT_TRUE(OutlineOf(pNearMonster).empty()) << "no longer hovered";
    EXPECT_EQ(OutlineOf(pCrate), Outline(THROWABLE));
    EXPECT_EQ(OutlineOf(pFarEnemy), Outline(LEAVER));
}
} // namespace
