/*
 * These tests drive spawn zones, treasure spawners and waypoints through settings written as small
 * XML strings, and check what the mechanisms keep, log and request. The Spawns fixture installs a
 * manager whose spawn calls are recorded, so a zone's spawn can be read back as a list of text
 * values without a match. The fixture's helpers build a mechanism, hand it to that manager and
 * then run Init, which can already send requests; tests that count later spawns therefore clear
 * the record first. The waypoint tests derive from the same fixture and also work on
 * MecaWPManager, a second shared instance that Init fills with itineraries.
 */
#include "Sdk/Common/LogCapture.h"

#include "Platform/Gamebryo/NiNode.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Thalk/Game/Actors/Character/Cases/Case.h"
#include "Thalk/Game/Actors/Character/MonsterGroupManager.h"
#include "Thalk/Game/Mecanisms/MecaSpawnTreasure.h"
#include "Thalk/Game/Mecanisms/MecaSpawnZone.h"
#include "Thalk/Game/Mecanisms/MecaWPManager.h"
#include "Thalk/Game/Mecanisms/MecaWayPoint.h"
#include "Thalk/Game/Mecanisms/MecanismManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace Thalk;

// Wraps the markups in one root element, so a test writes just the children it needs. The caller
// owns the tree; where a test passes Settings(...).get() to Init, the temporary lives until that
// full statement ends, which covers the call.
std::unique_ptr<Sdk::CDataTree> Settings(const std::string& strXml)
{
    return std::unique_ptr<Sdk::CDataTree>(
        Sdk::CDataTreeFile::GetInstance().LoadFromString(nullptr, "<Meca>" + strXml + "</Meca>", false, false));
}

// True when some captured line contains the text, so a test can name the telling part of a message
// and ignore what surrounds it. The capture accumulates, so a match may come from an earlier step
// of the same test.
bool Logged(const ::Test::CCaptureLog& kLog, const std::string& strText)
{
    const auto v = kLog.m_output.Texts();
    return std::any_of(v.begin(), v.end(), [&](const std::string& s) { return s.find(strText) != std::string::npos; });
}

// A manager that records the spawn requests it is given instead of creating.
class CRecordingManager : public CMecanismManager
{
public:
    struct CRequest
    {
        // Tells which of the three spawn calls was made: "monsters", "hero" or "cases".
        std::string m_strKind;
        // The values exactly as the zone sent them, still as text; their positions carry the
        // meaning, so tests address them by index.
        std::vector<std::string> m_vstrValues;
    };
    // Recording in place of creating means names such as Skeleton need no definition, and the
    // number of records equals the number of calls.
    void SpawnMonsters(const std::vector<std::string>& v) override { m_vkRequests.push_back({"monsters", v}); }
    void SpawnDefaultHero(const std::vector<std::string>& v) override { m_vkRequests.push_back({"hero", v}); }
    void SpawnCases(const std::vector<std::string>& v) override { m_vkRequests.push_back({"cases", v}); }
    // Kept in call order and never emptied by the manager itself. A reference taken into it is
    // invalid once a test clears it.
    std::vector<CRequest> m_vkRequests;
};

// The mechanisms live in the recording manager, which the zones reach as the manager.
class Spawns : public ::testing::Test
{
protected:
    // The manager is installed while m_kManager is being initialised, because a reference has to
    // be bound there. The downcast holds since the instance just handed over is a
    // CRecordingManager.
    Spawns()
        : m_kManager(
              static_cast<CRecordingManager&>(CMecanismManager::SetInstance(std::make_unique<CRecordingManager>())))
    {
        // No crate definitions: a match loaded by an earlier test leaves its own.
        CaseList::Destroy();
    }
    // The groups, the manager and the crate definitions are shared beyond one test, so they are
    // dropped here to keep the next test from seeing them. m_kManager must not be used after
    // DestroyInstance.
    ~Spawns() override
    {
        MonsterGroupManager::Destroy();
        CMecanismManager::DestroyInstance();
        CaseList::Destroy();
    }

    // Ownership goes to the manager; the returned pointer is just borrowed and ends with it. The
    // cast back to T is valid because the object passed in was built as a T. Init is not called
    // here, which lets tests look at a mechanism before its settings or feed it bad ones.
    template <class T> T* Add(const std::string& strName, int32_t iType, NiAVObject* pNode = nullptr)
    {
        return static_cast<T*>(m_kManager.AddMecanism(std::make_unique<T>(pNode, strName, iType)));
    }
    // Adds the zone before Init, as an initial spawn happens inside Init and goes through the
    // manager. With InitSpawn left at its default, a zone with a node and a list has thus already
    // sent its requests when this returns.
    MecaSpawnZone* Zone(const std::string& strName, const std::string& strSettings, NiAVObject* pNode)
    {
        MecaSpawnZone* pZone = Add<MecaSpawnZone>(strName, MECA_SPAWN_ZONE, pNode);
        EXPECT_TRUE(pZone->Init(Settings(strSettings).get(), m_strPrefix));
        return pZone;
    }
    // Init is the step that enters the waypoint into its itinerary in MecaWPManager, so the order
    // of calls to this helper is the order of insertion.
    MecaWayPoint* WayPoint(const std::string& strName, int iItinerary, int iIndex)
    {
        MecaWayPoint* pWayPoint = Add<MecaWayPoint>(strName, MECA_WAY_POINT);
        EXPECT_TRUE(pWayPoint->Init(Settings("<ItineraireID>" + std::to_string(iItinerary) +
                                             "</ItineraireID><WPIndex>" + std::to_string(iIndex) + "</WPIndex>")
                                        .get(),
                                    ""));
        return pWayPoint;
    }
    // SetTranslate changes the local transform; Update carries it into the world transform, so
    // both agree before a mechanism reads the node.
    static NiNodePtr Node(float fX, float fY)
    {
        NiNodePtr spNode = new NiNode();
        spNode->SetTranslate(NiPoint3(fX, fY, 0.0f));
        spNode->Update(0.0f);
        return spNode;
    }
    std::size_t Count(const std::string& strKind) const
    {
        return static_cast<std::size_t>(std::count_if(m_kManager.m_vkRequests.begin(), m_kManager.m_vkRequests.end(),
                                                      [&](const auto& k) { return k.m_strKind == strKind; }));
    }

    ::Test::CCaptureLog m_kLog;
    // Refers to the instance installed by the constructor, and is declared after the log so that
    // capturing has begun before the manager exists.
    CRecordingManager& m_kManager;
    // Room prefix that Zone passes to Init. It is read at the time of the call, so a test must set
    // it before creating the zone it is meant for.
    std::string m_strPrefix;
};

// A single element, so one spawn of a zone gives exactly one request and the request count equals
// the spawn count. The Number 2 travels as a value and does not double the requests.
const std::string ONE_ELEMENT = "<SpawnList><Element><Name>Skeleton</Name><Number>2</Number></Element></SpawnList>";

// No State, Timer, MaxSpawn or InitSpawn is given, so the defaults are what is tested: the initial
// spawn is on, while a MaxSpawn of 0 allows no timed one.
TEST_F(Spawns, TheDefaultZoneSpawnsOnceAtLoadAndNeverByItsTimer)
{
    const NiNodePtr spNode = Node(4.5f, -2.25f);
    MecaSpawnZone* pZone = Zone("Zone", ONE_ELEMENT, spNode);
    EXPECT_TRUE(pZone->IsReSpawn());
    EXPECT_TRUE(pZone->IsInitSpawn());
    EXPECT_EQ(pZone->GetMaxSpawn(), 0);
    EXPECT_EQ(pZone->GetTimer(), 30);
    EXPECT_TRUE(spNode->GetAppCulled()) << "the zone's marker is never drawn";
    // The request was sent during Init, before any step. The assertion stops the test here if
    // there is none, since the next lines index the record.
    ASSERT_EQ(m_kManager.m_vkRequests.size(), 1u);
    EXPECT_EQ(m_kManager.m_vkRequests[0].m_strKind, "monsters");
    // A monster request has seven values: name, number, x and y first, the group at 5 and the
    // death list's handle at 6.
    const std::vector<std::string>& v = m_kManager.m_vkRequests[0].m_vstrValues;
    ASSERT_EQ(v.size(), 7u);
    EXPECT_EQ(v[0], "Skeleton");
    EXPECT_EQ(v[1], "2");
    // 4.5 and -2.25 are exact in binary, so the trip through text can be compared without a
    // tolerance.
    EXPECT_EQ(std::stof(v[2]), 4.5f);
    EXPECT_EQ(std::stof(v[3]), -2.25f);
    EXPECT_EQ(v[5], "0") << "no itinerary: group 0";
    // Asking again for the handle of a known list returns the same number, which is why it can be
    // compared with the one already sent.
    EXPECT_EQ(m_kManager.GetActionListHandle(pZone->GetElements()[0].m_spDeathActions.get()), std::stoll(v[6]))
        << "the handle names the element's own death list";
    // 2000 steps of 50 ms are 100 s, more than three periods of the 30 s timer, so a timed spawn
    // would have shown.
    for (int i = 0; i < 2000; ++i)
        pZone->Step(50);
    EXPECT_EQ(m_kManager.m_vkRequests.size(), 1u);
    // The sum stays at 0 because stepping does not compute it.
    EXPECT_EQ(pZone->GetCrc(), 0.0f);
}

// Timer 30 at 50 ms steps: the float sum of 600 steps is 29.99983, so the
// 601st step spawns; 10 s take 200 steps and 1 s 20.
TEST_F(Spawns, ATimedRespawnComesAtItsStepCount)
{
    const struct
    {
        // Seconds, as written in the Timer markup.
        int m_iTimer;
        // Number of 50 ms steps up to and including the one that spawns.
        int m_iSteps;
    } akCases[] = {{30, 601}, {10, 200}, {1, 20}};
    const NiNodePtr spNode = Node(0.0f, 0.0f);
    for (const auto& kCase : akCases)
    {
        // InitSpawn is off so that the first request can come from the timer alone, and MaxSpawn
        // is above 0 because 0 would forbid timed spawns.
        MecaSpawnZone* pZone = Zone("Timed" + std::to_string(kCase.m_iTimer),
                                    "<Timer>" + std::to_string(kCase.m_iTimer) +
                                        "</Timer><MaxSpawn>5</MaxSpawn><InitSpawn>0</InitSpawn>" + ONE_ELEMENT,
                                    spNode);
        // The previous timer's request is still recorded; without this the loop below would end
        // before its first step.
        m_kManager.m_vkRequests.clear();
        int iSteps = 0;
        // The bound turns a respawn that never comes into a failed comparison instead of an
        // endless loop.
        while (m_kManager.m_vkRequests.empty() && iSteps < 5000)
        {
            pZone->Step(50);
            ++iSteps;
        }
        EXPECT_EQ(iSteps, kCase.m_iSteps) << "Timer " << kCase.m_iTimer;
        // The elapsed time restarts from exactly 0, so the overshoot of the spawning step is not
        // carried into the next period.
        EXPECT_EQ(pZone->GetSpawnElapsed(), 0.0f);
        EXPECT_EQ(pZone->GetSpawnCount(), 1);
    }
}

TEST_F(Spawns, MaxSpawnCountsTheTimedRespawnsOfTheWholeMatch)
{
    const NiNodePtr spNode = Node(0.0f, 0.0f);
    // InitSpawn is left on, so creating the zone already sends one request, which the next line
    // removes from the count.
    MecaSpawnZone* pZone =
        Zone("Zone", "<State>SpawnZone_Active</State><Timer>1</Timer><MaxSpawn>2</MaxSpawn>" + ONE_ELEMENT, spNode);
    m_kManager.m_vkRequests.clear();
    // 200 steps are 10 s, room for ten 1 s periods, yet MaxSpawn lets just two of them spawn.
    for (int i = 0; i < 200; ++i)
        pZone->Step(50);
    // A new round repeats the initial spawn, which adds the third request: 2 timed + 1 initial.
    pZone->RestoreInitialState();
    EXPECT_EQ(m_kManager.m_vkRequests.size(), 3u) << "two timed spawns and the new round's";
    for (int i = 0; i < 200; ++i)
        pZone->Step(50);
    EXPECT_EQ(m_kManager.m_vkRequests.size(), 3u) << "the count is not reset by a new round";
    // Initial spawns are not counted against MaxSpawn: three requests went out since the clear,
    // and the count is 2.
    EXPECT_EQ(pZone->GetSpawnCount(), 2);
    EXPECT_EQ(pZone->GetState(), MECA_SPAWN_ZONE_SPAWN) << "the new round's spawn leaves the zone in state 33";
}

// A state in the settings is set before the list is read: its spawn sends nothing.
TEST_F(Spawns, AStateSpawnInTheSettingsComesBeforeTheListAndSendsNothing)
{
    const NiNodePtr spNode = Node(0.0f, 0.0f);
    // Both markups can set the state, so each is put through the same two zones.
    for (const char* szKey : {"State", "StateGame"})
    {
        m_kManager.m_vkRequests.clear();
        const std::string strState = std::string("<") + szKey + ">SpawnZone_Spawn</" + szKey + ">";
        // With InitSpawn off, a request could come from the state alone; were the state applied
        // after the list, the record would hold one here.
        Zone(szKey, strState + "<InitSpawn>0</InitSpawn>" + ONE_ELEMENT, spNode);
        EXPECT_TRUE(m_kManager.m_vkRequests.empty()) << szKey;
        // The record is still empty from the zone before, so one request means the state added
        // nothing to the initial spawn.
        Zone(std::string(szKey) + "Init", strState + ONE_ELEMENT, spNode);
        EXPECT_EQ(m_kManager.m_vkRequests.size(), 1u) << szKey << ": only InitSpawn spawns the elements";
    }
}

// The action and a direct state request behave differently: the action looks at the zone's current
// state and returns it to active, while a direct request spawns each time it is made.
TEST_F(Spawns, TheSetStateActionSpawnsOnlyFromAnActiveZoneAndLeavesItActive)
{
    const NiNodePtr spNode = Node(0.0f, 0.0f);
    const struct
    {
        const char* m_szState;
        std::vector<std::string> m_vstrParams;
        // Says whether the action was accepted, not whether it spawned: a passive zone returns
        // true and sends nothing, and a missing parameter gives false.
        bool m_bResult;
        std::size_t m_uiSpawns;
        int32_t m_iStateAfter;
    } akCases[] = {
        {"SpawnZone_Active", {"SpawnZone_Spawn"}, true, 1, MECA_SPAWN_ZONE_ACTIVE},
        {"SpawnZone_Passive", {"SpawnZone_Spawn"}, true, 0, MECA_SPAWN_ZONE_PASSIVE},
        {"SpawnZone_Active", {}, false, 0, MECA_SPAWN_ZONE_ACTIVE},
    };
    int i = 0;
    for (const auto& kCase : akCases)
    {
        const std::string strName = "Zone" + std::to_string(i++);
        MecaSpawnZone* pZone =
            Zone(strName, std::string("<State>") + kCase.m_szState + "</State><InitSpawn>0</InitSpawn>" + ONE_ELEMENT,
                 spNode);
        // Removes the request left by the case before, so m_uiSpawns counts this case alone.
        m_kManager.m_vkRequests.clear();
        EXPECT_EQ(pZone->ExecuteAction("SetState", kCase.m_vstrParams, nullptr), kCase.m_bResult) << strName;
        EXPECT_EQ(m_kManager.m_vkRequests.size(), kCase.m_uiSpawns) << strName;
        EXPECT_EQ(pZone->GetState(), kCase.m_iStateAfter) << strName;
        // An action name the zone does not know is answered with true, unlike SetState without its
        // parameter.
        EXPECT_TRUE(pZone->ExecuteAction("Other", {}, nullptr));
    }
    // A request for state 33 spawns, also when the zone is in it already.
    MecaSpawnZone* pZone = Zone("Direct", "<InitSpawn>0</InitSpawn>" + ONE_ELEMENT, spNode);
    m_kManager.m_vkRequests.clear();
    m_kManager.SetMecaState("Direct", MECA_SPAWN_ZONE_SPAWN, nullptr);
    m_kManager.SetMecaState("Direct", MECA_SPAWN_ZONE_SPAWN, nullptr);
    EXPECT_EQ(m_kManager.m_vkRequests.size(), 2u);
    // A state belonging to another kind of mechanism is refused through the result.
    EXPECT_FALSE(pZone->SetState(MECA_DOOR_OPEN, nullptr)) << "not a zone state";
}

TEST_F(Spawns, ElementsCasesGroupsAndTheirRequests)
{
    const NiNodePtr spNode = Node(1.0f, 2.0f);
    WayPoint("WP1", 3, 1);
    // Set before the zone is created, because its action targets get the prefix while Init reads
    // them.
    m_strPrefix = "Crypt011";
    // Five elements and three cases go in. NoNumber, the element without a name and the case
    // without a name are dropped, which leaves three elements (Hero, hero, Skeleton) and two cases
    // (Crate, Barrel).
    MecaSpawnZone* pZone = Zone(
        "Zone",
        "<IdWayForGroupMonster><ItineraireID>3</ItineraireID><WPIndex>1</WPIndex></IdWayForGroupMonster>"
        "<SpawnList>"
        "<Element><Name>Hero</Name><Number>1</Number></Element>"
        "<Element><Name>hero</Name><Number>1</Number></Element>"
        "<Element><Name>NoNumber</Name></Element>"
        "<Element><Number>4</Number></Element>"
        "<Element><Name>Skeleton</Name><Number>3</Number><ActionOnDeath>"
        "<Action><Name>SetState</Name><Target>Door</Target><ParamList><Param>Door_Open</Param></ParamList></Action>"
        "<Action><Name>SetState</Name><Target>Gate</Target><RoomName>Crypt012</RoomName><ParamList/></Action>"
        "<Action><Target>Lost</Target><ParamList/></Action>"
        "</ActionOnDeath></Element>"
        "<Case><Name>Crate</Name><Number>2</Number><BreakableCase>0</BreakableCase></Case>"
        "<Case><Name>Barrel</Name><Number>1</Number></Case>"
        "<Case><Number>1</Number></Case>"
        "</SpawnList>",
        spNode);
    ASSERT_EQ(pZone->GetElements().size(), 3u) << "elements without Name or Number are dropped";
    ASSERT_EQ(pZone->GetCases().size(), 2u);
    // Index 2 is Skeleton, the third element kept. Its third action has no Name and is dropped,
    // leaving two. The reference points into the zone's element, so it is to be used before
    // ResetRound empties the list.
    const MecaActionList& vpDeath = *pZone->GetElements()[2].m_spDeathActions;
    ASSERT_EQ(vpDeath.size(), 2u);
    // A target becomes room, underscore, name. Without a RoomName the zone's prefix is the room;
    // with one, the action's own room takes its place.
    EXPECT_EQ(vpDeath[0]->m_strTarget, "Crypt011_Door") << "the zone's room prefix";
    EXPECT_EQ(vpDeath[1]->m_strTarget, "Crypt012_Gate") << "the action's own room";

    // Elements go out first in list order, then cases. The name is compared with its case, so
    // "Hero" takes the hero call and "hero" is an ordinary monster.
    const std::vector<std::string> vstrKinds = {"hero", "monsters", "monsters", "cases", "cases"};
    ASSERT_EQ(m_kManager.m_vkRequests.size(), vstrKinds.size());
    for (std::size_t i = 0; i < vstrKinds.size(); ++i)
        EXPECT_EQ(m_kManager.m_vkRequests[i].m_strKind, vstrKinds[i]) << i << ": \"Hero\" exactly is the hero";
    // Copied, not referenced, because the record is cleared before the group is compared again.
    const std::string strGroup = m_kManager.m_vkRequests[0].m_vstrValues[5];
    // The group is looked up by the pair of itinerary 3 and index 1, and asking again for a known
    // pair gives the same number.
    EXPECT_EQ(strGroup, std::to_string(MonsterGroupManager::GetInstance().GetGroupId(3, 1)));
    // Request 3 is the Crate, after the three elements. Case requests have ten values, with the
    // breakable flag at 6, where monster requests hold a handle.
    const std::vector<std::string>& vCase = m_kManager.m_vkRequests[3].m_vstrValues;
    ASSERT_EQ(vCase.size(), 10u);
    EXPECT_EQ(vCase[0], "Crate");
    EXPECT_EQ(vCase[5], "");
    EXPECT_EQ(vCase[6], "0");
    // The waypoint was added first and holds index 0, so the zone has index 1; adding another
    // mechanism before the zone would change this number.
    EXPECT_EQ(vCase[7], "1") << "the zone's index in the list";
    EXPECT_EQ(m_kManager.m_vkRequests[4].m_vstrValues[6], "1") << "breakable without the markup";
    // Request 2 is Skeleton's. Its handle, sent as text, leads back to the very list the zone
    // holds and not to a copy.
    EXPECT_EQ(m_kManager.GetActionListByHandle(std::stoll(m_kManager.m_vkRequests[2].m_vstrValues[6])), &vpDeath);

    // A second zone of the same pair shares the group; another pair gets the next number.
    m_kManager.m_vkRequests.clear();
    m_strPrefix.clear();
    const std::string strWay =
        "<IdWayForGroupMonster><ItineraireID>3</ItineraireID><WPIndex>1</WPIndex></IdWayForGroupMonster>";
    Zone("Same", strWay + ONE_ELEMENT, spNode);
    // The pair has no WPIndex and no waypoint stands on itinerary 4; a group is still given.
    // "Same" must not use up a number in between, or the result would be two higher than the first
    // group.
    Zone("Other", "<IdWayForGroupMonster><ItineraireID>4</ItineraireID></IdWayForGroupMonster>" + ONE_ELEMENT, spNode);
    ASSERT_EQ(m_kManager.m_vkRequests.size(), 2u);
    EXPECT_EQ(m_kManager.m_vkRequests[0].m_vstrValues[5], strGroup);
    EXPECT_EQ(m_kManager.m_vkRequests[1].m_vstrValues[5], std::to_string(std::stoi(strGroup) + 1));

    // After this the zone holds nothing to spawn, so it needs its settings again before it can
    // send requests.
    pZone->ResetRound();
    EXPECT_TRUE(pZone->GetElements().empty());
    EXPECT_TRUE(pZone->GetCases().empty());
}

TEST_F(Spawns, ANegativeTimerTakesTheDefault)
{
    // No node or list is needed, since the timer is read and corrected in Init, which still
    // succeeds.
    MecaSpawnZone* pZone = Zone("Zone", "<Timer>-5</Timer>", nullptr);
    EXPECT_EQ(pZone->GetTimer(), MecaSpawnZone::DEFAULT_TIMER);
    EXPECT_TRUE(Logged(m_kLog, "MecaSpawnZone Zone : Timer -5 is below 0, 30 is used"));
}

// A missing node or list is no error: the Zone helper expects Init to return true for both.
// Missing settings are one, and give false.
TEST_F(Spawns, AZoneWithoutNodeOrListSendsNothing)
{
    Zone("NoNode", ONE_ELEMENT, nullptr);
    const NiNodePtr spNode = Node(0.0f, 0.0f);
    Zone("NoList", "", spNode);
    EXPECT_TRUE(m_kManager.m_vkRequests.empty());
    EXPECT_FALSE(Add<MecaSpawnZone>("Null", MECA_SPAWN_ZONE)->Init(nullptr, ""));
}

TEST_F(Spawns, ActionListHandlesAreCheckedOnUse)
{
    // Both lists are empty and still get different handles, so a handle stands for the list object
    // and not for its contents.
    MecaActionList vpFirst;
    MecaActionList vpSecond;
    const std::int64_t iFirst = m_kManager.GetActionListHandle(&vpFirst);
    EXPECT_EQ(m_kManager.GetActionListHandle(&vpFirst), iFirst) << "one list, one handle";
    const std::int64_t iSecond = m_kManager.GetActionListHandle(&vpSecond);
    EXPECT_NE(iFirst, iSecond);
    // 0 is the handle for no list, and looking 0 up gives null again, so the absence of a list
    // survives the trip through text.
    EXPECT_EQ(m_kManager.GetActionListHandle(nullptr), 0);
    // Covers zero, a negative, one past the newest handle, a value wider than 32 bits and the
    // lowest 64-bit value. A handle comes back from text, so the lookup has to answer null for
    // numbers it never gave out.
    for (const std::int64_t iHandle : {std::int64_t(0), std::int64_t(-1), iSecond + 1, std::int64_t(1) << 40,
                                       std::numeric_limits<std::int64_t>::min()})
        EXPECT_EQ(m_kManager.GetActionListByHandle(iHandle), nullptr) << iHandle;
    EXPECT_EQ(m_kManager.GetActionListByHandle(iFirst), &vpFirst);
    EXPECT_EQ(m_kManager.GetActionListByHandle(iSecond), &vpSecond);
}

// Without a match the real requests create nothing, whatever their values.
TEST(SpawnRequests, RequestsOfAnotherLengthOrWithoutMatchDoNothing)
{
    ::Test::CCaptureLog kLog;
    // The plain manager and not the recording one, so the real spawn functions run here.
    CMecanismManager kManager;
    // Six values where a monster request has seven.
    kManager.SpawnMonsters({"Skeleton", "2", "0", "0", "0", "0"});
    // The right length, but the number exceeds a 32-bit integer (2147483647) and the coordinates
    // are not finite; this must neither throw nor log.
    kManager.SpawnMonsters({"Skeleton", "99999999999", "nan", "inf", "0", "0", "12"});
    kManager.SpawnCases({"Crate"});
    kManager.SpawnDefaultHero({});
    EXPECT_TRUE(kLog.m_output.Texts().empty());
}

TEST(SpawnTeams, TeamNamesAreReadIgnoringCase)
{
    // Text that is no team name gives 3, including the empty text and "Team" without its digit, so
    // 3 means unknown and 0 stays a real team.
    const std::vector<std::pair<std::string, int32_t>> vCases = {
        {"Neutral", 0}, {"team1", 1}, {"TEAM2", 2}, {"Unknown", 3}, {"Blue", 3}, {"", 3}, {"Team", 3}};
    for (const auto& [strText, iTeam] : vCases)
        EXPECT_EQ(ParseTeamName(strText), iTeam) << strText;
    EXPECT_STREQ(GetTeamText(2), "Team2");
    // A number outside the known teams is answered with the text for unknown.
    EXPECT_STREQ(GetTeamText(7), "Unknown");
}

// A missing Team and an invalid one differ: the first quietly gives 0, the second gives 3 and a
// report. A missing Skin is replaced by PirateChest and reported.
TEST_F(Spawns, TheTreasureSpawnerReadsItsSkinTeamAndLists)
{
    struct CCase
    {
        std::string m_strSettings;
        std::string m_strSkin;
        int32_t m_iTeam;
        // Empty when no report is expected; the log check is then skipped, so silence itself is
        // not tested.
        std::string m_strReport;
    };
    const std::vector<CCase> vCases = {
        {"<Skin>GoldChest</Skin><Team>team2</Team>", "GoldChest", 2, ""},
        {"<Team>Team1</Team>", "PirateChest", 1, "Missing <Skin> markup : PirateChest will be used"},
        {"<Skin>A</Skin><Team>Blue</Team>", "A", 3,
         "Invalid Team For MecaSpawnTreasure; Valid Team: Neutral,Team1,Team2"},
        {"<Skin>A</Skin>", "A", 0, ""},
    };
    int i = 0;
    for (const CCase& kCase : vCases)
    {
        auto* pSpawner = Add<MecaSpawnTreasure>("T" + std::to_string(i++), MECA_SPAWN_TREASURE);
        ASSERT_TRUE(pSpawner->Init(Settings(kCase.m_strSettings).get(), ""));
        EXPECT_EQ(pSpawner->GetSkin(), kCase.m_strSkin) << kCase.m_strSettings;
        EXPECT_EQ(pSpawner->GetTeam(), kCase.m_iTeam) << kCase.m_strSettings;
        EXPECT_TRUE(kCase.m_strReport.empty() || Logged(m_kLog, kCase.m_strReport)) << kCase.m_strReport;
    }
    auto* pSpawner = Add<MecaSpawnTreasure>("Lists", MECA_SPAWN_TREASURE);
    // The delay of 1.5 is exact in binary and shows up in both the sum and the dump, which makes
    // the number of actions visible there.
    const std::string strAction =
        "<Action><Name>SetState</Name><Target>Door</Target><ParamList/><Delay>1.5</Delay></Action>";
    // One action on first take, two on throw and an empty markup for first throw: three in total,
    // which the sum and the dump below rely on.
    ASSERT_TRUE(
        pSpawner->Init(Settings("<Skin>A</Skin><Team>Team1</Team><KillSuxors>1</KillSuxors><ActionOnFirstTake>" +
                                strAction + "</ActionOnFirstTake><ActionOnThrow>" + strAction + strAction +
                                "</ActionOnThrow><ActionOnFirstThrow/>")
                           .get(),
                       ""));
    EXPECT_EQ(pSpawner->GetFirstTakeActions().size(), 1u);
    EXPECT_EQ(pSpawner->GetThrowActions().size(), 2u);
    EXPECT_TRUE(pSpawner->GetFirstThrowActions().empty());
    // GetCrc returns the last computed sum, so it has to be refreshed first. The parts add up to
    // 86 for the numbers and flags plus 4.5 for the delays, 90.5 in all.
    pSpawner->UpdateCrc();
    // The base: type 11, state and initial state 36, enabled; then team, flag and three delays.
    EXPECT_FLOAT_EQ(pSpawner->GetCrc(), 11.0f + 36.0f + 36.0f + 1.0f + 1.0f + 1.0f + 3.0f * 1.5f)
        << "team, flag, three delays";
    ::Test::CCaptureLog kDump;
    // Dumped into a capture of its own, so lines logged earlier by the fixture cannot match.
    pSpawner->DumpInfo(&kDump.m_log);
    EXPECT_TRUE(Logged(kDump, "MecaSpawnTreasure infos ->m_eTeam=(1) m_bKillAllSuxors=(1) "));
    const std::vector<std::string> vstrDump = kDump.m_output.Texts();
    // Compares whole lines, trailing space and line break included, unlike Logged, which looks for
    // a part. One line is due for each of the three actions.
    EXPECT_EQ(std::count(vstrDump.begin(), vstrDump.end(), "MecaAction infos ->Delay=(1.500000) \n"), 3);
    EXPECT_TRUE(pSpawner->ExecuteAction("Anything", {}, nullptr));
    EXPECT_TRUE(pSpawner->ExecuteAction("SpawnTreasure", {}, nullptr)) << "without match nothing is created";
}

// ---- Waypoints ----

class WayPoints : public Spawns
{
protected:
    // Collects the indices met, starting with pFirst itself. An itinerary has no end, so iCount
    // stops the walk; a null successor ends it earlier and gives a shorter list.
    std::vector<int32_t> Walk(MecaWayPoint* pFirst, int iCount)
    {
        std::vector<int32_t> viIndices;
        for (const MecaWayPoint* p = pFirst; p && iCount-- > 0; p = MecaWPManager::GetInstance().GetNextWayPoint(p))
            viIndices.push_back(p->GetIndex());
        return viIndices;
    }
};

// The waypoints are added as 5, 1, 3, so the order of the walk cannot come from the order of
// insertion.
TEST_F(WayPoints, AnItineraryIsWalkedInIndexOrderAndStartsAgain)
{
    WayPoint("C", 1, 5);
    WayPoint("A", 1, 1);
    WayPoint("B", 1, 3);
    MecaWayPoint* pSingle = WayPoint("S", 2, 7);
    MecaWPManager& kWayPoints = MecaWPManager::GetInstance();
    // Four steps over three waypoints show the return to the first.
    EXPECT_EQ(Walk(kWayPoints.GetWayPoint(1, 1), 4), (std::vector<int32_t>{1, 3, 5, 1}));
    EXPECT_EQ(kWayPoints.GetNextWayPoint(pSingle), pSingle) << "a single waypoint follows itself";
    // Indices may have gaps; one that is not there gives null and not the nearest waypoint.
    EXPECT_EQ(kWayPoints.GetWayPoint(1, 2), nullptr);
    EXPECT_EQ(kWayPoints.GetWayPoint(9, 1), nullptr);
    // The lookup just above created this entry, so a query can change the map that GetItineraries
    // shows.
    EXPECT_EQ(kWayPoints.GetItineraries().count(9), 1u) << "an unknown itinerary is entered, empty";
}

// A waypoint whose settings come twice (one name twice in the level file)
// stands once in one itinerary, so the walk still goes on past it.
TEST_F(WayPoints, SettingsReadTwicePlaceAWayPointOnce)
{
    MecaWayPoint* pFirst = WayPoint("A", 1, 1);
    WayPoint("B", 1, 2);
    pFirst->Init(Settings("<ItineraireID>1</ItineraireID><WPIndex>1</WPIndex>").get(), "");
    EXPECT_EQ(Walk(pFirst, 3), (std::vector<int32_t>{1, 2, 1}));
    // A changed itinerary moves the waypoint: itinerary 1 keeps just B, and in itinerary 2 the
    // waypoint stands alone and follows itself.
    pFirst->Init(Settings("<ItineraireID>2</ItineraireID><WPIndex>1</WPIndex>").get(), "");
    EXPECT_EQ(MecaWPManager::GetInstance().GetItineraries().at(1).size(), 1u);
    EXPECT_EQ(MecaWPManager::GetInstance().GetNextWayPoint(pFirst), pFirst);
}

// Failures are logged and the call goes on with a defined result, so each report is checked
// together with what it leaves behind.
TEST_F(WayPoints, EveryFailureIsReportedAndItsEffectHolds)
{
    MecaWayPoint* pFirst = WayPoint("Two", 4, 2);
    MecaWayPoint* pSecond = WayPoint("Two bis", 4, 2);
    EXPECT_TRUE(Logged(m_kLog, "2 WP has the same Index : Itineraire num 4"));
    // The duplicate index is reported, yet both waypoints stay, in the order they were added.
    EXPECT_EQ(MecaWPManager::GetInstance().GetItineraries().at(4), (std::vector<MecaWayPoint*>{pFirst, pSecond}));

    // Added without the helper, which would supply both markups. Init still succeeds, with 0 for
    // each missing value.
    MecaWayPoint* pBare = Add<MecaWayPoint>("Bare", MECA_WAY_POINT);
    ASSERT_TRUE(pBare->Init(Settings("").get(), ""));
    EXPECT_TRUE(Logged(m_kLog, "ItineraireID Markup is missing"));
    EXPECT_TRUE(Logged(m_kLog, "WPIndex Markup is missing"));
    EXPECT_EQ(pBare->GetItinerary(), 0);
    EXPECT_EQ(pBare->GetIndex(), 0);
    EXPECT_FALSE(Add<MecaWayPoint>("Null", MECA_WAY_POINT)->Init(nullptr, ""));

    MecaWPManager& kWayPoints = MecaWPManager::GetInstance();
    EXPECT_EQ(kWayPoints.GetNextWayPoint(nullptr), nullptr);
    EXPECT_TRUE(Logged(m_kLog, "WP shouldn't be NULL"));
    kWayPoints.AddWayPoint(nullptr);
    EXPECT_TRUE(Logged(m_kLog, "_pMeca shouldn't be NULL"));
    // A local object that the mechanism manager does not own; its Init still enters it into
    // itinerary 66 of the current waypoint manager.
    MecaWayPoint kStranger(nullptr, "Stranger", MECA_WAY_POINT);
    kStranger.Init(Settings("<ItineraireID>66</ItineraireID><WPIndex>1</WPIndex>").get(), "");
    // Drops the itineraries while the waypoints live on, which gives waypoints that the next
    // instance has never been told about.
    MecaWPManager::DestroyInstance();
    // Makes itinerary 4 known to the new instance. pFirst then fails for not being in the list,
    // while kStranger fails because its itinerary is unknown.
    WayPoint("Again", 4, 1);
    EXPECT_EQ(MecaWPManager::GetInstance().GetNextWayPoint(&kStranger), nullptr);
    EXPECT_TRUE(Logged(m_kLog, "We should know the itineraire :)"));
    EXPECT_EQ(MecaWPManager::GetInstance().GetNextWayPoint(pFirst), nullptr) << "not in its itinerary's list";
}

TEST_F(WayPoints, AWayPointIsHiddenHasNoPlaceWithoutGridAndSumsItsSettings)
{
    const NiNodePtr spNode = Node(3.0f, 4.0f);
    auto* pWayPoint = Add<MecaWayPoint>("WP", MECA_WAY_POINT, spNode);
    // Checked before Init, so hiding the node does not depend on the settings.
    EXPECT_TRUE(spNode->GetAppCulled());
    ASSERT_TRUE(pWayPoint->Init(Settings("<ItineraireID>2</ItineraireID><WPIndex>5</WPIndex>").get(), ""));
    // The node stands at (3, 4); without a path grid the position is the origin and not the node's
    // place.
    EXPECT_EQ(pWayPoint->GetWorldPosition(), NiPoint2(0.0f, 0.0f));
    EXPECT_FALSE(pWayPoint->SetState(MECA_ACTIVE, nullptr)) << "no path grid";
    // Returns true even without a parameter, where a spawn zone returns false for the same call.
    EXPECT_TRUE(pWayPoint->ExecuteAction("SetState", {}, nullptr));
    // Must come before GetCrc. The sum is 47 for the base and 11 for itinerary 2, index 5 and zone
    // 4, together 58; the zone's 4 is a default, as the settings do not give it.
    pWayPoint->UpdateCrc();
    // The base: type 10, state 0, initial state 36, enabled; then itinerary, index and zone.
    EXPECT_FLOAT_EQ(pWayPoint->GetCrc(), 10.0f + 0.0f + 36.0f + 1.0f + 2.0f + 5.0f + 4.0f);
    ::Test::CCaptureLog kDump;
    pWayPoint->DumpInfo(&kDump.m_log);
    const std::vector<std::string> vstrLines = kDump.m_output.Texts();
    ASSERT_EQ(vstrLines.size(), 4u);
    EXPECT_EQ(vstrLines[0], "********** MecaWayPoint General Infos ***********\n");
    EXPECT_EQ(vstrLines[2], "MecaWayPoint infos ->m_iItineraire=(2) m_iIndex=(5) m_fWayPointZone=(4.000000) \n");
    EXPECT_EQ(vstrLines[3], "********** MecaWayPoint FIN Infos ***********\n");
}

// A counter of the steps each waypoint gets, in the order they get them.
class CStepOrder
{
public:
    // The list is shared by the counting waypoints and outlives a test, so whoever uses it has to
    // clear it first.
    static std::vector<std::string>& Names()
    {
        static std::vector<std::string> s_v;
        return s_v;
    }
};
// Takes over the base's constructors so that the fixture's Add can build it like a plain waypoint.
class CCountingWayPoint : public MecaWayPoint
{
public:
    using MecaWayPoint::MecaWayPoint;
    // Notes name and duration, as in "A1:50", in place of the base's step, so both the order and
    // the time passed on can be checked.
    void Step(int32_t iStepMs) override { CStepOrder::Names().push_back(GetName() + ":" + std::to_string(iStepMs)); }
};

TEST_F(WayPoints, TheStepWalksItinerariesInNumberOrderAndEachInIndexOrder)
{
    CStepOrder::Names().clear();
    // Mixed in itinerary and in index, so neither order can come from insertion.
    for (const auto& [strName, iItinerary, iIndex] :
         std::vector<std::tuple<std::string, int, int>>{{"B2", 2, 2}, {"A3", 1, 3}, {"B1", 2, 1}, {"A1", 1, 1}})
    {
        // Built through Add because the WayPoint helper makes plain waypoints, whose steps leave
        // no trace here.
        auto* p = Add<CCountingWayPoint>(strName, MECA_WAY_POINT);
        p->Init(Settings("<ItineraireID>" + std::to_string(iItinerary) + "</ItineraireID><WPIndex>" +
                         std::to_string(iIndex) + "</WPIndex>")
                    .get(),
                "");
    }
    // One call has to reach each of the four waypoints once, with the full 50 ms and not a share
    // of it.
    MecaWPManager::GetInstance().StepAll(50);
    EXPECT_EQ(CStepOrder::Names(), (std::vector<std::string>{"A1:50", "A3:50", "B1:50", "B2:50"}));
}
} // namespace
