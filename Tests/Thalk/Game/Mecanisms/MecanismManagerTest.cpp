/*
 * Checks the level mechanisms, from reading their names and scene tags to running the links
 * between them. The tests work on small scenes built by Tagged and Tag, and on level files written
 * to a temporary folder; CTestMeca objects record the calls they receive. A scene walk or a direct
 * add puts mechanisms into the manager, then LoadMecanisms and LoadLevelInfo bring in templates,
 * links and settings by mechanism name, and Step runs the actions that are due. Tests of links use
 * the manager singleton, because state actions reach that one, and destroy it before and after.
 */
#include "Sdk/Common/LogCapture.h"
#include "Support/TempDir.h"

#include "Platform/Gamebryo/NiExtraData.h"
#include "Platform/Gamebryo/NiNode.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Sdk/Data/EmbeddedFiles.h"
#include "Thalk/Game/Actors/Match/GameEventsManager.h"
#include "Thalk/Game/Mecanisms/MecanismManager.h"
#include "Thalk/Game/Mecanisms/RoomRef.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>

namespace
{
using namespace Thalk;

// A mechanism of any type with the state form of actions and, for type 8, a team.
class CTestMeca : public CMecanism
{
public:
    // The node may be null, which the tests without a scene use. The team counts for nothing
    // unless the type is MECA_SPAWN_TEAM, since GetSpawnTeam answers -1 for other types.
    CTestMeca(NiAVObject* pNode, const std::string& strName, int32_t iType, int32_t iTeam = 1)
        : CMecanism(pNode, strName, iType), m_iTeam(iTeam)
    {
    }
    bool ExecuteAction(const std::string& strAction, const std::vector<std::string>& vstrParams,
                       CCharacter* pInstigator) override
    {
        // Noted before the action runs, so the list shows that the action arrived even if the
        // state then stays as it was. Of the parameters the first alone is kept: a state action
        // gives "SetState Door_Close".
        m_vstrActions.push_back(strAction + (vstrParams.empty() ? "" : " " + vstrParams[0]));
        return ExecuteStateAction(strAction, vstrParams, pInstigator);
    }
    bool Init(const Sdk::CDataTree* pSettings, const std::string& strPrefix) override
    {
        ++m_iInits;
        return CMecanism::Init(pSettings, strPrefix);
    }
    int32_t GetSpawnTeam() const override { return m_iType == MECA_SPAWN_TEAM ? m_iTeam : -1; }

    int32_t m_iTeam;
    int m_iInits = 0;
    std::vector<std::string> m_vstrActions;

private:
    const int32_t& m_iType = m_eType;
};

// The manager with a factory that builds a test mechanism for every type.
class CTestManager : public CMecanismManager
{
public:
    std::unique_ptr<CMecanism> CreateMecanism(NiAVObject* pNode, const std::string& strName, int32_t iType) override
    {
        // A type outside 0 to MECA_TYPE_UNKNOWN - 1 gives no object, so the unknown type, 15, is
        // refused like a negative one.
        if (iType < 0 || iType >= MECA_TYPE_UNKNOWN)
            return nullptr;
        return std::make_unique<CTestMeca>(pNode, strName, iType, m_iNextTeam);
    }
    CTestMeca* Add(const std::string& strName, int32_t iType, int32_t iTeam = 1)
    {
        // The manager owns the new mechanism and the caller gets a plain pointer, good as long as
        // the manager keeps the object.
        return static_cast<CTestMeca*>(AddMecanism(std::make_unique<CTestMeca>(nullptr, strName, iType, iTeam)));
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> v;
        for (const auto& sp : GetMecanisms())
            v.push_back(sp->GetName() + ":" + GetMecaTypeText(sp->GetType()));
        return v;
    }
    int32_t m_iNextTeam = 1;
};

NiNode* Tagged(NiNode* pParent, const std::string& strName, const std::string& strTag)
{
    // A new node has no owner yet. With a parent, the parent's reference keeps it alive; without
    // one, the caller has to take it into an NiNodePtr at once.
    NiNode* pNode = new NiNode();
    pNode->SetName(strName);
    // An empty tag adds no property at all, which is a different case from a property that cannot
    // be parsed.
    if (!strTag.empty())
        pNode->AddExtraData("UserPropBuffer", new NiStringExtraData(strTag));
    if (pParent)
        pParent->AttachChild(pNode, false);
    return pNode;
}

std::string Tag(const std::string& strName, const std::string& strEmitter, const std::string& strTransmitter = "")
{
    // An empty argument leaves its element out instead of writing an empty one, so Tag("A", "") is
    // a tag with a name and no type.
    std::string s = "<Mecanism>";
    if (!strName.empty())
        s += "<Name>" + strName + "</Name>";
    if (!strEmitter.empty())
        s += "<Emitter>" + strEmitter + "</Emitter>";
    if (!strTransmitter.empty())
        s += "<Transmitter>" + strTransmitter + "</Transmitter>";
    return s + "</Mecanism>";
}

bool Logged(const ::Test::CCaptureLog& kLog, const std::string& strText)
{
    const auto v = kLog.m_output.Texts();
    return std::any_of(v.begin(), v.end(), [&](const std::string& s) { return s.find(strText) != std::string::npos; });
}

TEST(MecanismNames, TypesAndStatesAreFoundIgnoringCaseAndUnknownGivesTheLast)
{
    // Whole names are compared: "Doors" is not a door. "Effector" is no type name here either;
    // ReadTagType turns it into the cow cannon, type 14, when its flag allows it.
    const std::vector<std::pair<std::string, int32_t>> vTypes = {
        {"switch", 0},    {"Door", 6}, {"COWCANNON", 14}, {"SwitchUnActive", 13},
        {"Effector", 15}, {"", 15},    {"Doors", 15}};
    for (const auto& [strName, iType] : vTypes)
        EXPECT_EQ(GetMecaTypeByName(strName), iType) << strName;
    const std::vector<std::pair<std::string, int32_t>> vStates = {
        {"active", 0}, {"Door_Open", 6}, {"AREA_IN", 9}, {"Chest_Close", 35}, {"Unknown", 36}, {"", 36}, {"Open", 36}};
    for (const auto& [strName, iState] : vStates)
        EXPECT_EQ(GetMecaStateByName(strName), iState) << strName;
    EXPECT_STREQ(GetMecaStateText(33), "SpawnZone_Spawn");
    EXPECT_STREQ(GetMecaTypeText(99), "Unknown");
}

TEST(MecanismTags, EmitterWinsOverTransmitterAndEffectorIsTheCowCannon)
{
    struct CCase
    {
        std::string m_strTag;
        bool m_bEffector;
        int32_t m_iType;
    };
    // An emitter that is present decides alone. "Nothing" with the transmitter "Door" gives the
    // unknown type, since the transmitter counts when there is no emitter element, not when the
    // emitter's name is unknown.
    const std::vector<CCase> vCases = {
        {Tag("A", "Door", "Switch"), true, MECA_DOOR},          {Tag("A", "", "Chest"), true, MECA_CHEST},
        {Tag("A", "Effector"), true, MECA_COW_CANNON},          {Tag("A", "Effector"), false, MECA_TYPE_UNKNOWN},
        {Tag("A", "Nothing", "Door"), true, MECA_TYPE_UNKNOWN}, {Tag("A", ""), true, MECA_TYPE_UNKNOWN},
    };
    for (const CCase& kCase : vCases)
    {
        const NiNodePtr spNode = Tagged(nullptr, "N", kCase.m_strTag);
        const auto spTag = ParseUserPropBuffer(spNode);
        ASSERT_NE(spTag, nullptr) << kCase.m_strTag;
        EXPECT_EQ(ReadTagType(*spTag, kCase.m_bEffector), kCase.m_iType) << kCase.m_strTag;
    }
    // The Name element is never closed, so the text is not valid XML and the answer is null, as it
    // is for the node without the property below.
    const NiNodePtr spBroken = Tagged(nullptr, "N", "<Mecanism><Name>A</Mecanism>");
    EXPECT_EQ(ParseUserPropBuffer(spBroken), nullptr);
    const NiNodePtr spEmpty = Tagged(nullptr, "N", "");
    EXPECT_EQ(ParseUserPropBuffer(spEmpty), nullptr);
}

// The walk is depth first, a node before its children; below the direct
// children of a layer node nothing is a mechanism.
TEST(MecanismTags, TheSceneWalkCreatesInPreOrderAndStopsBelowTheLayerChildren)
{
    const NiNodePtr spRoot = Tagged(nullptr, "Level", "");
    // DoorNode is not a layer, so the walk goes below it and finds Lever1. Base_Ground is one: its
    // child Area1 is created, but Trap1 one level deeper is not, and Chest1 is left out for the
    // same reason below WallLayer. Tags without a name, without a type or with a room reference
    // create nothing.
    NiNode* pDoor = Tagged(spRoot, "DoorNode", Tag("Door1", "Door"));
    Tagged(pDoor, "Lever", Tag("Lever1", "", "Switch"));
    NiNode* pGround = Tagged(spRoot, "Base_Ground", "");
    NiNode* pArea = Tagged(pGround, "AreaNode", Tag("Area1", "Area"));
    Tagged(pArea, "Deep", Tag("Trap1", "Trap"));
    NiNode* pWall = Tagged(spRoot, "WallLayer", "");
    Tagged(Tagged(pWall, "Plain", ""), "Deeper", Tag("Chest1", "Chest"));
    Tagged(spRoot, "NoName", "<Mecanism><Emitter>Door</Emitter></Mecanism>");
    Tagged(spRoot, "NoType", "<Mecanism><Name>X</Name></Mecanism>");
    Tagged(spRoot, "Cannon", Tag("Cow", "Effector"));
    Tagged(spRoot, "Room", "<Mecanism><RoomRef>Crypt01</RoomRef></Mecanism>");

    CTestManager kManager;
    EXPECT_FALSE(kManager.CreateFromScene(nullptr, true));
    ASSERT_TRUE(kManager.CreateFromScene(spRoot, true));
    EXPECT_EQ(kManager.Names(),
              (std::vector<std::string>{"Door1:Door", "Lever1:Switch", "Area1:Area", "Cow:CowCannon"}));
    ASSERT_TRUE(kManager.CreateFromScene(spRoot, true)) << "clear empties the list first";
    EXPECT_EQ(kManager.GetCount(), 4u);

    // Without the class of a type: the report, nothing created, the walk goes on.
    ::Test::CCaptureLog kLog;
    // A factory that returns null for each type shows that a failed creation is logged by name and
    // type and does not stop the walk: Cow, the last one, is still reported. Trap1 is absent from
    // the log because the walk never reached it.
    class CNoClasses : public CMecanismManager
    {
        std::unique_ptr<CMecanism> CreateMecanism(NiAVObject*, const std::string&, int32_t) override { return nullptr; }
    } kReal;
    ASSERT_TRUE(kReal.CreateFromScene(spRoot, true));
    EXPECT_EQ(kReal.GetCount(), 0u);
    for (const char* sz : {"Meca Type doesn't exist : Door1 (Door)", "Meca Type doesn't exist : Lever1 (Switch)",
                           "Meca Type doesn't exist : Cow (CowCannon)"})
        EXPECT_TRUE(Logged(kLog, sz)) << sz;
    EXPECT_FALSE(Logged(kLog, "Trap1"));
}

TEST(MecanismBase, RelativePositionsCoverTwoByTwoCellsExceptForDoorNames)
{
    std::unique_ptr<Sdk::CDataTree> spTag(Sdk::CDataTreeFile::GetInstance().LoadFromString(
        nullptr, "<M><Name>A</Name><RelativePos><P><X>1</X><Y>-1</Y></P><P><Y>2</Y></P></RelativePos></M>", false,
        false));
    ASSERT_NE(spTag, nullptr);
    CTestMeca kArea(nullptr, "A", MECA_AREA);
    kArea.LoadRelativePositions(spTag.get());
    // Each position covers four cells starting at twice its value, in the order (x, y), (x+1, y),
    // (x+1, y+1), (x, y+1). X 1, Y -1 starts at (2, -2). The second P has no X, which counts as 0,
    // so it starts at (0, 4). The order matters here because the vectors are compared element by
    // element.
    const std::vector<CPathCell> vExpected = {{2, -2}, {3, -2}, {3, -1}, {2, -1}, {0, 4}, {1, 4}, {1, 5}, {0, 5}};
    EXPECT_EQ(kArea.GetRelativeCells(), vExpected);
    CTestMeca kDoor(nullptr, "MAIN DOOR 2", MECA_DOOR);
    kDoor.LoadRelativePositions(spTag.get());
    EXPECT_TRUE(kDoor.GetRelativeCells().empty());
}

TEST(MecanismBase, SettingsChecksumAndDump)
{
    struct CCase
    {
        std::string m_strSettings;
        int32_t m_iState;
        int32_t m_iInitial;
        bool m_bRound;
        bool m_bEnable;
    };
    // StateGame wins over State and leaves the round flag off; State or StateRound sets it. An
    // unknown name gives 36 but still counts as a state element. With Enable false the state
    // element still sets the flag, yet neither state takes its value. With no state element at all
    // the flag stays off.
    const std::vector<CCase> vCases = {
        {"<Meca><StateGame>Door_Open</StateGame><State>Door_Close</State></Meca>", 6, 6, false, true},
        {"<Meca><State>Door_Close</State></Meca>", 7, 7, true, true},
        {"<Meca><StateRound>Door_Open</StateRound></Meca>", 6, 6, true, true},
        {"<Meca><State>Nonsense</State></Meca>", 36, 36, true, true},
        {"<Meca><Enable>false</Enable><State>Door_Open</State></Meca>", 36, 36, true, false},
        {"<Meca/>", 36, 36, false, true},
    };
    for (const CCase& kCase : vCases)
    {
        std::unique_ptr<Sdk::CDataTree> spSettings(
            Sdk::CDataTreeFile::GetInstance().LoadFromString(nullptr, kCase.m_strSettings, false, false));
        ASSERT_NE(spSettings, nullptr) << kCase.m_strSettings;
        CTestMeca kDoor(nullptr, "D", MECA_DOOR);
        EXPECT_TRUE(kDoor.Init(spSettings.get(), ""));
        EXPECT_EQ(kDoor.GetState(), kCase.m_iState) << kCase.m_strSettings;
        EXPECT_EQ(kDoor.GetInitialState(), kCase.m_iInitial) << kCase.m_strSettings;
        EXPECT_EQ(kDoor.IsInitStateRound(), kCase.m_bRound) << kCase.m_strSettings;
        EXPECT_EQ(kDoor.IsEnabled(), kCase.m_bEnable) << kCase.m_strSettings;
    }
    CTestMeca kDoor(nullptr, "D", MECA_DOOR);
    EXPECT_FALSE(kDoor.Init(nullptr, ""));
    kDoor.SetState(MECA_DOOR_CLOSE, nullptr);
    std::unique_ptr<Sdk::CDataTree> spEmpty(new Sdk::CDataTree("Meca"));
    kDoor.Init(spEmpty.get(), "");
    kDoor.UpdateCrc();
    // 21 equals the sum of the values dumped below: type 6, state 7, initial state 7 and enable 1,
    // with zeros for the rest.
    EXPECT_EQ(kDoor.GetCrc(), 21.0f);

    ::Test::CCaptureLog kLog;
    kDoor.DumpInfo(&kLog.m_log);
    EXPECT_TRUE(Logged(kLog, "Mecanism infos ->Type=(6) State=(7) InitialState=(7) InitStateRound=(0) Enable=(1) "
                             "PickableMeca=(0) InUse=(0) "));
}

TEST(MecanismManager, StateRequestsTogglesAndLookups)
{
    CTestManager kManager;
    CTestMeca* pSwitch = kManager.Add("S", MECA_SWITCH);
    CTestMeca* pTwin = kManager.Add("S", MECA_SWITCH);
    CTestMeca* pDoor = kManager.Add("D", MECA_DOOR);
    struct CCase
    {
        int32_t m_iFrom;
        int32_t m_iAsk;
        int32_t m_iTo;
    };
    // Asking for the unknown state means toggle: on becomes off, while off and unknown become on.
    // An inactive switch ignores a request for on and stays as it is until it is asked for
    // MECA_ACTIVE.
    const std::vector<CCase> vSwitch = {
        {MECA_SWITCH_ON, MECA_STATE_UNKNOWN, MECA_SWITCH_OFF},
        {MECA_SWITCH_OFF, MECA_STATE_UNKNOWN, MECA_SWITCH_ON},
        {MECA_STATE_UNKNOWN, MECA_STATE_UNKNOWN, MECA_SWITCH_ON},
        // A locked switch gets the 36 itself (its class decides what it does).
        {MECA_SWITCH_LOCK, MECA_STATE_UNKNOWN, MECA_STATE_UNKNOWN},
        {MECA_UNACTIVE, MECA_SWITCH_ON, MECA_UNACTIVE},
        {MECA_UNACTIVE, MECA_ACTIVE, MECA_ACTIVE},
    };
    for (const CCase& kCase : vSwitch)
    {
        pSwitch->SetState(kCase.m_iFrom, nullptr);
        EXPECT_TRUE(kManager.SetMecaState("S", kCase.m_iAsk, nullptr));
        EXPECT_EQ(pSwitch->GetState(), kCase.m_iTo) << kCase.m_iFrom << " asked " << kCase.m_iAsk;
    }
    EXPECT_EQ(pTwin->GetState(), MECA_STATE_UNKNOWN) << "the first of two names only";
    EXPECT_FALSE(kManager.SetMecaState("s", MECA_SWITCH_ON, nullptr)) << "names compare exactly";
    // The answer is the same for a door whose state was never set and for a name nobody has, so a
    // caller cannot tell the two apart by it.
    EXPECT_EQ(kManager.GetMecaState("D"), MECA_STATE_UNKNOWN);
    EXPECT_EQ(kManager.GetMecaState("Nobody"), MECA_STATE_UNKNOWN);
    pDoor->SetEnabled(false);
    // True means that the name was found, not that the state changed.
    EXPECT_TRUE(kManager.SetMecaState("D", MECA_DOOR_OPEN, nullptr));
    EXPECT_EQ(pDoor->GetState(), MECA_STATE_UNKNOWN) << "a disabled mechanism keeps its state";

    EXPECT_EQ(kManager.FindMecanism("S"), pSwitch);
    EXPECT_EQ(kManager.GetMecaIndex(pDoor), 2);
    CTestMeca kStranger(nullptr, "X", MECA_DOOR);
    // A mechanism that is not in the list gives 0, which is also the index of the first one,
    // pSwitch.
    EXPECT_EQ(kManager.GetMecaIndex(&kStranger), 0);
    // With three mechanisms the valid indexes are 0 to 2; the first value past the end and both
    // ends of the integer range have to give null.
    for (const auto& [iIndex, pExpected] : std::vector<std::pair<int32_t, CMecanism*>>{
             {0, pSwitch}, {2, pDoor}, {3, nullptr}, {-1, nullptr}, {INT32_MIN, nullptr}, {INT32_MAX, nullptr}})
        EXPECT_EQ(kManager.GetMecanismByIndex(iIndex), pExpected) << iIndex;

    kManager.ComputeCrc();
    float fSum = 0.0f;
    // Added in list order and cut back to float after each addition. Float sums depend on order
    // and precision, and the manager's value is compared for exact equality.
    for (const auto& sp : kManager.GetMecanisms())
        fSum = static_cast<float>(fSum + sp->GetCrc());
    EXPECT_EQ(kManager.GetCrc(), fSum);
}

// The level files of a level and its rooms in a temporary level folder.
class LevelFiles : public ::testing::Test
{
protected:
    static constexpr const char* TEMPLATES = "data/test/meca/templates.xml";

    LevelFiles()
    {
        // The templates cover the choices of the loader: both kinds of definition, a trap alone,
        // an empty name and no definition at all. They are registered as an embedded file under
        // TEMPLATES, so they come from memory and not from the temporary folder.
        Sdk::RegisterEmbeddedFile(TEMPLATES,
                                  [](std::string& strOut)
                                  {
                                      strOut =
                                          "<Templates>"
                                          "<Meca><Name>Both</Name><DefinitionArea><Kind>A</Kind></DefinitionArea>"
                                          "<DefinitionTrap/></Meca>"
                                          "<Meca><Name>Spikes</Name><DefinitionTrap><D>1</D></DefinitionTrap></Meca>"
                                          "<Meca><Name></Name><DefinitionTrap/></Meca>"
                                          "<Meca><Name>Plain</Name></Meca>"
                                          "</Templates>";
                                      return true;
                                  });
        m_kManager.SetTemplatesPath(TEMPLATES);
        m_strFolder = m_kDir.Path().string() + "/";
    }

    void Write(const std::string& strName, const std::string& strBody)
    {
        m_kDir.WriteFile(strName + "/" + strName + ".xmd", "<Level>" + strBody + "</Level>");
    }

    ::Test::CTempDir m_kDir;
    std::string m_strFolder;
    CTestManager m_kManager;
};

TEST_F(LevelFiles, EveryFailureOfTheLoadIsAFalseAnswer)
{
    struct CCase
    {
        const char* m_szWhat;
        std::string m_strLevelBody;
        std::string m_strRoomBody;
        bool m_bWriteRoom;
        std::vector<std::string> m_vstrRooms;
        bool m_bTemplates;
        bool m_bResult;
    };
    // Each failing case has one thing wrong. The MecaLinks element may be empty but has to be
    // there, in the level's file and in the room's. The path case writes a good Room file, so the
    // false answer comes from the name.
    const std::vector<CCase> vCases = {
        {"all there", "<MecaLinks/>", "<MecaLinks/>", true, {"Room", "Room"}, true, true},
        {"templates missing", "<MecaLinks/>", "", false, {}, false, false},
        {"level without links", "<MecaInit/>", "", false, {}, true, false},
        {"room missing", "<MecaLinks/>", "", false, {"Room"}, true, false},
        {"room without links", "<MecaLinks/>", "<MecaInit/>", true, {"Room"}, true, false},
        {"room name with a path", "<MecaLinks/>", "<MecaLinks/>", true, {"../Room"}, true, false},
    };
    for (const CCase& kCase : vCases)
    {
        ::Test::CTempDir kDir;
        // A folder per case, so that a room file written by an earlier case cannot be found by
        // "room missing".
        const std::string strFolder = kDir.Path().string() + "/";
        kDir.WriteFile("Level/Level.xmd", "<Level>" + kCase.m_strLevelBody + "</Level>");
        if (kCase.m_bWriteRoom)
            kDir.WriteFile("Room/Room.xmd", "<Room>" + kCase.m_strRoomBody + "</Room>");
        CTestManager kManager;
        kManager.SetTemplatesPath(kCase.m_bTemplates ? TEMPLATES : "data/test/meca/none.xml");
        ::Test::CCaptureLog kLog;
        EXPECT_EQ(kManager.LoadMecanisms(strFolder, kCase.m_vstrRooms, "Level"), kCase.m_bResult) << kCase.m_szWhat;
        EXPECT_EQ(Logged(kLog, "MecaManager : Impossible to read the AreaTraps_Templates.xml"), !kCase.m_bTemplates)
            << kCase.m_szWhat;
    }
    EXPECT_FALSE(m_kManager.LoadMecanisms(m_strFolder, {}, "Absent")) << "level file missing";
    Write("..", "<MecaLinks/>");
    EXPECT_FALSE(m_kManager.LoadMecanisms(m_strFolder, {}, "..")) << "a level name that is a path";
}

TEST_F(LevelFiles, TemplatesAreAreaDefinitionsOrWholeTrapElements)
{
    Write("Level", "<MecaLinks/>");
    ASSERT_TRUE(m_kManager.LoadMecanisms(m_strFolder, {}, "Level"));
    // With both definitions present the area one wins, and the template is the DefinitionArea
    // element itself. A trap's template is the whole Meca element, because a trap also reads
    // settings that stand beside DefinitionTrap, such as NameCompetence.
    const Sdk::CDataTree* pBoth = m_kManager.GetTemplate("Both");
    ASSERT_NE(pBoth, nullptr);
    EXPECT_EQ(pBoth->m_strName, "DefinitionArea");
    const Sdk::CDataTree* pSpikes = m_kManager.GetTemplate("Spikes");
    ASSERT_NE(pSpikes, nullptr);
    EXPECT_EQ(pSpikes->m_strName, "Meca");
    EXPECT_EQ(m_kManager.GetTemplate("Plain"), nullptr);
    EXPECT_EQ(m_kManager.GetTemplate(""), nullptr);
}

TEST_F(LevelFiles, SettingsReachTheirMechanismsPerRoomInstance)
{
    // Gate stands in both files with different states, so a mix-up of level and room shows in the
    // states. Ghost and AreaCollision have no mechanism; the first is reported, the second passes
    // without a report.
    Write("Level", "<MecaLinks/><MecaInit>"
                   "<Meca><Name>Floor</Name><State>Area_Open</State></Meca>"
                   "<Meca><Name>Gate</Name><State>Door_Open</State></Meca>"
                   "<Meca><Name>Ghost</Name></Meca>"
                   "<Meca><Name>AreaCollision</Name></Meca>"
                   "</MecaInit>");
    Write("Crypt01", "<MecaLinks/><MecaInit><Meca><Name>Gate</Name><State>Door_Close</State></Meca></MecaInit>");
    CTestMeca* pFloor1 = m_kManager.Add("Floor", MECA_AREA);
    CTestMeca* pFloor2 = m_kManager.Add("Floor", MECA_AREA);
    CTestMeca* pGate1 = m_kManager.Add("Gate", MECA_DOOR);
    CTestMeca* pGate2 = m_kManager.Add("Gate", MECA_DOOR);
    CTestMeca* pRoomGate1 = m_kManager.Add("Crypt011_Gate", MECA_DOOR);
    CTestMeca* pRoomGate2 = m_kManager.Add("Crypt012_Gate", MECA_DOOR);
    ::Test::CCaptureLog kLog;
    // The room is listed twice, so its one file serves two instances: its Gate goes to
    // Crypt011_Gate and Crypt012_Gate, the room's name followed by the number of the occurrence
    // and an underscore.
    const std::vector<std::string> vstrRooms = {"Crypt01", "Crypt01"};
    ASSERT_TRUE(m_kManager.LoadMecanisms(m_strFolder, vstrRooms, "Level"));
    ASSERT_TRUE(m_kManager.LoadLevelInfo(m_strFolder, vstrRooms, "Level"));
    EXPECT_EQ(pFloor1->m_iInits, 1);
    EXPECT_EQ(pFloor2->m_iInits, 1) << "areas share one settings element";
    EXPECT_EQ(pGate1->m_iInits, 1);
    EXPECT_EQ(pGate2->m_iInits, 0) << "a door takes only the first";
    EXPECT_EQ(pGate1->GetState(), MECA_DOOR_OPEN);
    EXPECT_EQ(pRoomGate1->GetState(), MECA_DOOR_CLOSE);
    EXPECT_EQ(pRoomGate2->GetState(), MECA_DOOR_CLOSE);
    EXPECT_TRUE(Logged(kLog, "Unable to find the meca Ghost"));
    EXPECT_FALSE(Logged(kLog, "Unable to find the meca AreaCollision"));
    EXPECT_FALSE(Logged(kLog, "We shouldn't have a MecaSpawnTeam"));
}

TEST_F(LevelFiles, TwoTeamSpawnPointsOfOneTeamAreReported)
{
    Write("Level", "<MecaLinks/><MecaInit/>");
    // {1, 2, 1} shows that the two spawn points of a team need not follow each other in the list
    // to be noticed.
    for (const auto& [vTeams, bReported] : std::vector<std::pair<std::vector<int32_t>, bool>>{
             {{1, 2}, false}, {{1, 2, 1}, true}, {{2, 2}, true}, {{1}, false}})
    {
        CTestManager kManager;
        for (const int32_t iTeam : vTeams)
            kManager.Add("Spawn" + std::to_string(iTeam), MECA_SPAWN_TEAM, iTeam);
        ::Test::CCaptureLog kLog;
        kManager.LoadLevelInfo(m_strFolder, {}, "Level");
        EXPECT_EQ(Logged(kLog, "We shouldn't have a MecaSpawnTeam with the same teamId"), bReported) << vTeams.size();
    }
}

// A room instance: its ground and team spawn points go, its mechanisms get
// the instance prefix of their occurrence.
TEST(RoomInstances, EachOccurrenceRenamesItsMechanisms)
{
    // The number in the prefix is how often the room's name stands in the loaded list, other rooms
    // not counted. The list already holds the room being prepared: one "Crypt01" gives Crypt011, a
    // second gives Crypt012.
    for (const auto& [vstrLoaded, strPrefix] :
         std::vector<std::pair<std::vector<std::string>, std::string>>{{{"Crypt01"}, "Crypt011"},
                                                                       {{"Crypt01", "Cave"}, "Crypt011"},
                                                                       {{"Crypt01", "Cave", "Crypt01"}, "Crypt012"}})
    {
        const NiNodePtr spRoom = Tagged(nullptr, "Crypt01", "");
        Tagged(Tagged(spRoom, "Base_Ground", ""), "Tile", Tag("Floor", "Area"));
        Tagged(spRoom, "Spawn", Tag("Spawn", "SpawnTeam"));
        NiNode* pGate = Tagged(spRoom, "GateNode", Tag("Gate", "Door"));
        Tagged(pGate, "Lever", Tag("Lever", "Switch"));
        RoomMecaRenamer kRenamer("Crypt01", vstrLoaded);
        EXPECT_EQ(kRenamer.GetPrefix(), strPrefix);
        // The renaming has to come before CreateFromScene, because the mechanisms take their names
        // from the tags at creation. Floor goes with its ground, and Lever gets the prefix
        // although it lies below another mechanism.
        VisitSceneTree(spRoom, [&](NiAVObject* p) { return kRenamer.PrepareNode(p); });
        EXPECT_EQ(spRoom->GetObjectByName("Base_Ground"), nullptr);
        EXPECT_EQ(spRoom->GetObjectByName("Spawn"), nullptr);
        CTestManager kManager;
        kManager.CreateFromScene(spRoom, true);
        EXPECT_EQ(kManager.Names(), (std::vector<std::string>{strPrefix + "_Gate:Door", strPrefix + "_Lever:Switch"}));
    }
}

// Rooms kept in memory by name; each room's model may hold references.
class RoomModels
{
public:
    void Define(const std::string& strRoom, std::vector<std::string> vstrInside)
    {
        m_mapRooms[strRoom] = std::move(vstrInside);
    }
    NiNode* Load(const std::string& strRoom)
    {
        ++m_mapLoads[strRoom];
        const auto it = m_mapRooms.find(strRoom);
        if (it == m_mapRooms.end())
            return nullptr;
        // A new tree is built for each call, so two references to one room never share nodes.
        NiNodePtr spRoot = Tagged(nullptr, strRoom + "_Root", "");
        Tagged(spRoot, "Gate", Tag("Gate", "Door"));
        for (const std::string& strInside : it->second)
            Tagged(spRoot, "Ref" + strInside, "<P><RoomRef>" + strInside + "</RoomRef></P>");
        // spRoot lets go of the tree on return, so this reference keeps the returned pointer valid
        // as long as the RoomModels object lives.
        m_vspKept.push_back(spRoot);
        return spRoot;
    }
    std::map<std::string, std::vector<std::string>> m_mapRooms;
    std::map<std::string, int> m_mapLoads;
    std::vector<NiNodePtr> m_vspKept;
};

TEST(RoomReferences, NestedRoomsLoadAndCyclesMissingOrDeepRoomsFail)
{
    struct CCase
    {
        const char* m_szWhat;
        std::vector<std::string> m_vstrLevelRefs;
        std::map<std::string, std::vector<std::string>> m_mapRooms;
        bool m_bAllLoaded;
        std::vector<std::string> m_vstrLoaded;
    };
    std::map<std::string, std::vector<std::string>> mapChain;
    // R1 holds R2, and so on up to R9, which holds nothing. The case expects R1 to R8 to load and
    // the ninth level to be refused.
    for (int i = 1; i <= 9; ++i)
        mapChain["R" + std::to_string(i)] =
            i < 9 ? std::vector<std::string>{"R" + std::to_string(i + 1)} : std::vector<std::string>{};
    // A refused or missing room makes the result false but does not stop the pass: Crypt01 is
    // still loaded beside Gone. A room is not loaded again inside itself, directly or through
    // another room, so Loop appears once; the same room side by side may load twice.
    const std::vector<CCase> vCases = {
        {"one room twice", {"Crypt01", "Crypt01"}, {{"Crypt01", {}}}, true, {"Crypt01", "Crypt01"}},
        {"a room in a room", {"Crypt01"}, {{"Crypt01", {"Cave"}}, {"Cave", {}}}, true, {"Crypt01", "Cave"}},
        {"a room that holds itself", {"Loop"}, {{"Loop", {"Loop"}}}, false, {"Loop"}},
        {"a cycle of two", {"A"}, {{"A", {"B"}}, {"B", {"A"}}}, false, {"A", "B"}},
        {"nine deep", {"R1"}, mapChain, false, {"R1", "R2", "R3", "R4", "R5", "R6", "R7", "R8"}},
        {"a missing model", {"Gone", "Crypt01"}, {{"Crypt01", {}}}, false, {"Crypt01"}},
        {"a path as a name", {"../Crypt01", "Crypt01 2"}, {{"Crypt01", {}}}, false, {}},
    };
    for (const CCase& kCase : vCases)
    {
        RoomModels kModels;
        kModels.m_mapRooms = kCase.m_mapRooms;
        const NiNodePtr spLevel = Tagged(nullptr, "Level", "");
        for (const std::string& strRef : kCase.m_vstrLevelRefs)
        {
            NiNode* pRef = Tagged(spLevel, "Ref" + strRef, "<P><RoomRef>" + strRef + "</RoomRef></P>");
            pRef->SetTranslate(4.0f, 2.0f, 0.0f);
        }
        std::vector<std::string> vstrLoaded;
        const FRoomLoader fnLoad = [&](const std::string& strRoom) { return kModels.Load(strRoom); };
        EXPECT_EQ(RoomRefPass::Run(spLevel, "Data/3d/Level/", vstrLoaded, fnLoad), kCase.m_bAllLoaded)
            << kCase.m_szWhat;
        std::vector<std::string> vstrSorted = vstrLoaded;
        EXPECT_EQ(vstrLoaded.size(), kCase.m_vstrLoaded.size()) << kCase.m_szWhat;
        // The order of loading is left open, so the names are compared as a collection in which
        // duplicates count.
        EXPECT_TRUE(std::is_permutation(vstrLoaded.begin(), vstrLoaded.end(), kCase.m_vstrLoaded.begin(),
                                        kCase.m_vstrLoaded.end()))
            << kCase.m_szWhat;
        for (const auto& [strRoom, iLoads] : kModels.m_mapLoads)
            EXPECT_LE(iLoads, 2) << kCase.m_szWhat << " " << strRoom;
        EXPECT_EQ(kModels.m_mapLoads.count("../Crypt01"), 0u) << "a refused name is never looked up";
    }
}

TEST(RoomReferences, TheRoomTakesThePlaceholdersPlaceAndItsInstanceNames)
{
    RoomModels kModels;
    kModels.Define("Crypt01", {});
    const NiNodePtr spLevel = Tagged(nullptr, "Level", "");
    Tagged(spLevel, "Door", Tag("Gate", "Door"));
    for (float fX : {4.0f, -6.0f})
    {
        // The scale of 2 is there to be dropped: the room takes over the placeholder's position
        // but not its scale.
        NiNode* pRef = Tagged(spLevel, "Placeholder", "<P><RoomRef>Crypt01</RoomRef></P>");
        pRef->SetTranslate(fX, 2.0f, 0.0f);
        pRef->SetScale(2.0f);
    }
    std::vector<std::string> vstrLoaded;
    ASSERT_TRUE(
        RoomRefPass::Run(spLevel, "Data/3d/Level/", vstrLoaded, [&](const std::string& s) { return kModels.Load(s); }));
    EXPECT_EQ(spLevel->GetObjectByName("Placeholder"), nullptr);
    CTestManager kManager;
    kManager.CreateFromScene(spLevel, true);
    const std::vector<std::string> vNames = kManager.Names();
    const std::set<std::string> setNames(vNames.begin(), vNames.end());
    EXPECT_EQ(setNames, (std::set<std::string>{"Gate:Door", "Crypt011_Gate:Door", "Crypt012_Gate:Door"}));
    for (const auto& spMeca : kManager.GetMecanisms())
    {
        if (spMeca->GetName() == "Gate")
            continue;
        // Load hangs the gate directly below the room's root, so the parent of its node is the
        // root that was put in the placeholder's place.
        const NiNode* pRoomRoot = spMeca->GetNode()->GetParent();
        EXPECT_EQ(pRoomRoot->GetScale(), 1.0f) << "the room keeps its own scale";
        EXPECT_EQ(pRoomRoot->GetTranslate().y, 2.0f);
    }
}
} // namespace

namespace
{
// A tutorial element sets its flags and marks the level; the next level
// without one clears them.
TEST_F(LevelFiles, ATutorialLevelSetsItsFlagsAndTheNextLevelClearsThem)
{
    Write("Tuto", "<MecaLinks/><LevelInfo><Tutorial><Flag>LockPreparationTimer=1</Flag><Flag>HideBottomUI=1</Flag>"
                  "<Flag>NoSuchFlag=1</Flag><Flag>DisableXPBar=0</Flag></Tutorial></LevelInfo>");
    Write("Plain", "<MecaLinks/>");
    GameEventsManager& kEvents = GameEventsManager::GetInstance();
    // The order matters: Plain comes after Tuto to show that the flags are cleared, and Tuto again
    // that they can be set anew. An unknown flag is passed over, and DisableXPBar=0 leaves its
    // flag off.
    for (const auto& [strLevel, bTutorial] : std::vector<std::pair<std::string, bool>>{
             {"Tuto", true}, {"Plain", false}, {"Tuto", true}, {"Missing", false}})
    {
        m_kManager.LoadLevelInfo(m_strFolder, {}, strLevel);
        if (strLevel == "Missing")
            continue;
        EXPECT_EQ(kEvents.IsGameEventsLevel(), bTutorial) << strLevel;
        EXPECT_EQ(kEvents.GetFlag(GAME_EVENT_LOCK_PREPARATION_TIMER), bTutorial) << strLevel;
        EXPECT_EQ(kEvents.GetFlag(GAME_EVENT_HIDE_BOTTOM_UI), bTutorial) << strLevel;
        EXPECT_FALSE(kEvents.GetFlag(GAME_EVENT_DISABLE_XP_BAR)) << strLevel;
    }
    // The flags live in a singleton, so it is destroyed to keep them out of later tests. kEvents
    // must not be used from here on.
    GameEventsManager::Destroy();
}
} // namespace

namespace
{
std::string Action(const std::string& strTarget, const std::string& strState, const std::string& strDelay = "")
{
    // The delay is in seconds, while Step takes milliseconds: "0.1" is two steps of 50. Without a
    // delay the element is left out.
    return "<Action><Name>SetState</Name><Target>" + strTarget + "</Target><ParamList><Param>" + strState +
           "</Param></ParamList>" + (strDelay.empty() ? "" : "<Delay>" + strDelay + "</Delay>") + "</Action>";
}

std::string Link(const std::string& strName, const std::string& strState, const std::string& strActions,
                 const std::string& strElse = "")
{
    return "<Link><On><Name>" + strName + "</Name><State>" + strState + "</State></On><ActionList>" + strActions +
           "</ActionList><ActionListElse>" + strElse + "</ActionListElse></Link>";
}

// The game's manager (the mechanisms' state actions reach it) with the
// level's links and two rooms of one kind: the links look at every mechanism
// once at load (the else actions of the switch's link run), a state request
// runs the links, their delayed actions run in the steps, each mechanism of
// the target name receives them, a name nobody bears receives nothing, and
// the links' share is in the manager's sum.
TEST_F(LevelFiles, TheLinksOfEveryFileRunThroughTheManagerAndItsSteps)
{
    Write("Level", "<MecaLinks>" +
                       Link("Switch", "Switch_On", Action("Door", "Door_Open", "0.1") + Action("Nobody", "Door_Open"),
                            Action("Door", "Door_Close")) +
                       "</MecaLinks>");
    Write("Crypt01", "<MecaLinks>" + Link("Lever", "Switch_On", Action("Gate", "Door_Open")) + "</MecaLinks>");
    // The mechanisms' state actions go to the singleton, so m_kManager cannot be used here.
    // Destroying the instance first gives a manager without what an earlier test left in it.
    CMecanismManager::DestroyInstance();
    CMecanismManager& kManager = CMecanismManager::GetInstance();
    kManager.SetTemplatesPath(TEMPLATES);
    const auto Add = [&](const std::string& strName, int32_t iType)
    { return static_cast<CTestMeca*>(kManager.AddMecanism(std::make_unique<CTestMeca>(nullptr, strName, iType))); };
    CTestMeca* pSwitch = Add("Switch", MECA_SWITCH);
    CTestMeca* pDoor = Add("Door", MECA_DOOR);
    CTestMeca* pSecondDoor = Add("Door", MECA_DOOR);
    CTestMeca* pFirstGate = Add("Crypt011_Gate", MECA_DOOR);
    CTestMeca* pSecondGate = Add("Crypt012_Gate", MECA_DOOR);
    // Only the second room has a lever. The first room's link has nobody to watch, and its gate
    // must receive nothing.
    Add("Crypt012_Lever", MECA_SWITCH);
    const std::vector<std::string> vstrRooms = {"Crypt01", "Crypt01"};
    ASSERT_TRUE(kManager.LoadMecanisms(m_strFolder, vstrRooms, "Level"));
    ASSERT_TRUE(kManager.LoadLevelInfo(m_strFolder, vstrRooms, "Level"));
    // One link comes from the level and one from the room's file for each of its two instances.
    ASSERT_EQ(kManager.GetLinks().GetLinks().size(), 3u);
    EXPECT_EQ(kManager.GetLinks().GetPendingActions().size(), 1u) << "the switch is off: its else action, once";

    kManager.Step(50);
    EXPECT_EQ(pDoor->GetState(), MECA_DOOR_CLOSE);
    EXPECT_EQ(pDoor->m_vstrActions, std::vector<std::string>{"SetState Door_Close"});
    EXPECT_EQ(pSecondDoor->m_vstrActions, std::vector<std::string>{"SetState Door_Close"})
        << "every mechanism of the name receives the action";

    // The request makes the links queue two actions, the opening delayed by 0.1 s and the one at
    // Nobody without delay. After one 50 ms step 0.05 s are left; the second step opens the door.
    ASSERT_TRUE(kManager.SetMecaState("Switch", MECA_SWITCH_ON, nullptr));
    EXPECT_EQ(pSwitch->GetState(), MECA_SWITCH_ON);
    kManager.ComputeCrc();
    const float fWaiting = kManager.GetCrc();
    kManager.Step(50);
    EXPECT_EQ(pDoor->GetState(), MECA_DOOR_CLOSE) << "0.1 s: not yet after one step";
    kManager.ComputeCrc();
    EXPECT_NE(kManager.GetCrc(), fWaiting) << "the delay counting down is in the sum";
    kManager.Step(50);
    EXPECT_EQ(pDoor->GetState(), MECA_DOOR_OPEN);
    EXPECT_EQ(kManager.GetLinks().GetPendingActions().size(), 0u) << "the action at nobody ran and did nothing";

    ASSERT_TRUE(kManager.SetMecaState("Crypt012_Lever", MECA_SWITCH_ON, nullptr));
    kManager.Step(50);
    EXPECT_EQ(pSecondGate->GetState(), MECA_DOOR_OPEN) << "the second room's link opens the second room's gate";
    EXPECT_TRUE(pFirstGate->m_vstrActions.empty());

    float fMechanisms = 0.0f;
    kManager.ComputeCrc();
    for (const auto& spMecanism : kManager.GetMecanisms())
        fMechanisms = static_cast<float>(fMechanisms + spMecanism->GetCrc());
    float fLinks = fMechanisms;
    for (const auto& spLink : kManager.GetLinks().GetLinks())
        fLinks = static_cast<float>(fLinks + spLink->m_fCrc);
    // Without this the next check could pass with link checksums that add nothing.
    EXPECT_NE(fLinks, fMechanisms);
    EXPECT_EQ(kManager.GetCrc(), fLinks) << "the links' checksums follow the mechanisms' in the sum";

    EXPECT_EQ(CMecanismManager::GetInstigatorReference(nullptr), 0u);
    EXPECT_EQ(kManager.FindInstigator(1), nullptr) << "no match, no character";
    CMecanismManager::DestroyInstance();
}

// A list held back by its message box lives in the links: reading the level
// files again forgets it with them, so no answer resumes a list that is gone.
TEST_F(LevelFiles, AHeldBackListGoesWithTheLinksItCameFrom)
{
    const std::string strMessageBox = "<Action><Name>GAMEACTION</Name><Target>GUI</Target><ParamList>"
                                      "<Param>MSGBOX</Param><Param>OK</Param></ParamList></Action>";
    Write("Level", "<GameEvents><OnStart>" + Action("Door", "Door_Open") + strMessageBox +
                       Action("Door", "Door_Close") + "</OnStart></GameEvents><MecaLinks/>");
    CMecanismManager::DestroyInstance();
    CMecanismManager& kManager = CMecanismManager::GetInstance();
    kManager.SetTemplatesPath(TEMPLATES);
    kManager.AddMecanism(std::make_unique<CTestMeca>(nullptr, "Door", MECA_DOOR));
    // ASSERT leaves the lambda, not the test, so the checks after a failed load still run.
    const auto Load = [&]
    {
        ASSERT_TRUE(kManager.LoadMecanisms(m_strFolder, {}, "Level"));
        ASSERT_TRUE(kManager.LoadLevelInfo(m_strFolder, {}, "Level"));
    };
    Load();
    // The list has three actions. The opening and the message box are queued, the closing waits
    // for the answer. No step runs in this test, so the sizes are just what the lists have queued.
    kManager.RunGameEvent(MECA_EVENT_ON_START);
    EXPECT_TRUE(kManager.IsActionListSuspended());
    EXPECT_EQ(kManager.GetLinks().GetPendingActions().size(), 2u);

    // The reload drops the two queued actions as well as the held closing. The answer that follows
    // finds nothing, and the next start queues two again, not the one that was left.
    Load();
    EXPECT_FALSE(kManager.IsActionListSuspended());
    kManager.RunActionList(nullptr, 0);
    EXPECT_TRUE(kManager.GetLinks().GetPendingActions().empty()) << "nothing is left to resume";
    kManager.RunGameEvent(MECA_EVENT_ON_START);
    EXPECT_EQ(kManager.GetLinks().GetPendingActions().size(), 2u) << "the new list starts from its first action";
    CMecanismManager::DestroyInstance();
}

TEST(MecanismManager, TheTeamSpawnPositionIsTheLastOfTheTeam)
{
    CTestManager kManager;
    std::vector<NiNodePtr> vspNodes;
    for (const auto& [iTeam, fX] : std::vector<std::pair<int32_t, float>>{{1, 1.0f}, {2, 2.0f}, {1, 3.0f}})
    {
        vspNodes.push_back(new NiNode());
        vspNodes.back()->SetTranslate(fX, 10.0f * fX, 0.0f);
        // In Gamebryo SetTranslate changes the local transform; Update carries it over to the
        // world one.
        vspNodes.back()->Update(0.0f);
        kManager.AddMecanism(std::make_unique<CTestMeca>(vspNodes.back(), "Spawn", MECA_SPAWN_TEAM, iTeam));
    }
    // Team 1 has spawn points at x 1 and x 3, and the later one is expected. Teams 0 and 3 have
    // none and give (0, 0), which a caller cannot tell from a spawn point at the origin.
    for (const auto& [iTeam, kAt] : std::vector<std::pair<int32_t, NiPoint2>>{
             {1, {3.0f, 30.0f}}, {2, {2.0f, 20.0f}}, {0, {0.0f, 0.0f}}, {3, {0.0f, 0.0f}}})
    {
        const NiPoint2 k = kManager.GetTeamSpawnPosition(iTeam);
        EXPECT_EQ(k.x, kAt.x) << iTeam;
        EXPECT_EQ(k.y, kAt.y) << iTeam;
    }
}
} // namespace
