/*
 * Tests how a level's links turn a mechanism's change of state into delayed actions. Small helpers
 * build the XML, CMecaLinks parses it, and CFakeManager stands in for the mechanism manager: it
 * stores states, answers the conditions and writes down the calls it receives. In most tests
 * SetMecaState notifies the links, which queue the actions of the matching list, and Step counts
 * their delays down and returns what ran. Other tests cover the parser's failures, game event
 * lists, action conditions, message boxes, the checksum and the bounds on nesting and queue
 * length.
 */
#include "Thalk/Game/Mecanisms/MecaLinks.h"

#include "Sdk/Common/LogCapture.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Sdk/File/Path.h"
#include "Thalk/Game/Actors/Match/GameEventsManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using Thalk::CMecaLinks;
using Thalk::MecaActionList;

namespace
{
// The caller owns the tree. Tests that go through tables of XML assert that it is not null, so
// that broken test text is not mistaken for a failure of the links.
std::unique_ptr<Sdk::CDataTree> Xml(const std::string& strXml)
{
    return std::unique_ptr<Sdk::CDataTree>(
        Sdk::CDataTreeFile::GetInstance().LoadFromString(nullptr, strXml, Sdk::FORMAT_XML, false, false));
}

// The messages of the assertion reports a capture log received, in order.
std::vector<std::string> Reports(const ::Test::CCaptureLog& log)
{
    std::vector<std::string> vstrReports;
    for (const std::string& strText : log.m_output.Texts())
    {
        // Entries without this marker are ordinary log lines and are left out. The marker is 10
        // characters long and the text ends at the last quote: in an entry reading message:
        // "Invalid State" the last quote is at 23, so 23 - 0 - 10 = 13 characters are taken.
        const std::size_t uiAt = strText.find("message: \"");
        if (uiAt != std::string::npos)
            vstrReports.push_back(strText.substr(uiAt + 10, strText.rfind('"') - uiAt - 10));
    }
    return vstrReports;
}

// With szElement "On" the leaf becomes the root of a link's condition; with the default it is an
// operand inside an operator.
std::string Leaf(const std::string& strName, const std::string& strState, const char* szElement = "Condition")
{
    return std::string("<") + szElement + "><Name>" + strName + "</Name><State>" + strState + "</State></" + szElement +
           ">";
}

// strOperands is a plain concatenation of elements, so the caller decides how many operands there
// are. The parser accepts two; the failure table passes one and three.
std::string Operator(const std::string& strType, const std::string& strOperands, const char* szElement = "Condition")
{
    return std::string("<") + szElement + "><Type>" + strType + "</Type>" + strOperands + "</" + szElement + ">";
}

// An empty strDelay leaves the Delay element out altogether, which is not the same as an empty
// element: the first is a valid immediate action, the second draws a warning. ParamList is written
// even when empty because an action without it is refused.
std::string Action(const std::string& strName, const std::string& strTarget, const std::string& strDelay = "",
                   const std::string& strParams = "")
{
    return "<Action><Name>" + strName + "</Name><Target>" + strTarget + "</Target><ParamList>" + strParams +
           "</ParamList>" + (strDelay.empty() ? "" : "<Delay>" + strDelay + "</Delay>") + "</Action>";
}

// The manager as the links see it: mechanisms are names with a state (the
// first of a name answers), and what the links hand on is written down.
class CFakeManager : public Thalk::IMecaLinkHost
{
public:
    std::int32_t GetMecaState(const std::string& strName) const override
    {
        // Recorded before the search, so a read of a name nobody bears shows up too. Tests use
        // this list to see which leaves were evaluated and in what order.
        m_vstrReads.push_back(strName);
        for (const auto& meca : m_vMecas)
        {
            if (meca.first == strName)
                return meca.second;
        }
        SDK_ASSERT_TEXT(false, "pMecanism", "Unreachable Meca");
        // A failed search still returns a state, and a leaf compares against it like any other. A
        // leaf that itself asks for the unknown state therefore holds.
        return Thalk::MECA_STATE_UNKNOWN;
    }
    // The manager's own walk, with nobody carrying a treasure.
    void RunActionList(const MecaActionList* pList, std::uint32_t uiInstigator) override
    {
        m_runner.Run(pList, uiInstigator, m_links, Thalk::SActionConditionContext());
    }
    // Each call is flattened to one text, action, target, parameters, then the instigator: "Open
    // Door by 7", or "GAMEACTION Door PAUSE by 0".
    void ExecuteOnNamed(const std::string& strAction, const std::string& strTarget,
                        const std::vector<std::string>& vstrParameters, std::uint32_t uiInstigator) override
    {
        std::string strCall = strAction + " " + strTarget;
        for (const std::string& strParameter : vstrParameters)
            strCall += " " + strParameter;
        m_vstrCalls.push_back(strCall + " by " + std::to_string(uiInstigator));
    }
    // Calls to the GUI and the game are written without an instigator, so "GUI ..." and "GAME ..."
    // can be told from calls on mechanisms, which end in "by" and a number.
    void RunGuiAction(const std::vector<std::string>& vstrParameters) override { Record("GUI", vstrParameters); }
    void RunLevelCommand(const std::vector<std::string>& vstrParameters) override { Record("GAME", vstrParameters); }

    // The links are told even when the state is the one already held; several tests set the same
    // state twice to queue a list again. A name not in the list changes nothing and notifies
    // nobody.
    void SetMecaState(const std::string& strName, std::int32_t iState, std::uint32_t uiInstigator = 0)
    {
        for (auto& meca : m_vMecas)
        {
            if (meca.first == strName)
            {
                // The state must be stored before the links are told, since their conditions read
                // it back through GetMecaState.
                meca.second = iState;
                m_links.OnMecanismChanged(strName, uiInstigator, *this);
                return;
            }
        }
    }
    // What the end of a level load does.
    void EvaluateAtLoad()
    {
        // Each mechanism is announced in turn with instigator 0, so a link naming two mechanisms
        // is evaluated twice.
        for (const auto& meca : m_vMecas)
            m_links.OnMecanismChanged(meca.first, 0, *this);
    }
    // One step; the calls it made.
    std::vector<std::string> Step(std::int32_t iMilliseconds = 50)
    {
        // Cleared first, so the result holds the calls of this step and not those of earlier ones.
        m_vstrCalls.clear();
        m_links.RunPendingActions(iMilliseconds, *this);
        return m_vstrCalls;
    }

    // A vector and not a map: its order is the order of evaluation at the load, and a name could
    // stand in it twice, in which case the first entry answers.
    std::vector<std::pair<std::string, std::int32_t>> m_vMecas;
    CMecaLinks m_links;
    Thalk::CMecaActionListRunner m_runner;
    std::vector<std::string> m_vstrCalls;
    // Mutable because the host's GetMecaState is const and still has to record the read.
    mutable std::vector<std::string> m_vstrReads;

private:
    void Record(const char* szWhere, const std::vector<std::string>& vstrParameters)
    {
        std::string strCall = szWhere;
        for (const std::string& strParameter : vstrParameters)
            strCall += " " + strParameter;
        m_vstrCalls.push_back(strCall);
    }
};

// These must equal the numbers the parser gives the state names, since conditions are written with
// names while the fake manager stores numbers. A leaf asking for Switch_On holds when the fake
// stores 2.
constexpr std::int32_t SWITCH_ON = 2;
constexpr std::int32_t SWITCH_OFF = 3;
constexpr std::int32_t DOOR_OPEN = 6;
constexpr std::int32_t DOOR_CLOSE = 7;
constexpr std::int32_t AREA_IN = 9;
constexpr std::int32_t AREA_EMPTY = 13;
} // namespace

TEST(MecaLinks, StateNamesIgnoreCaseAndAnUnknownNameIsUnknown)
{
    // The number 36 stands for an unknown state. The name must match whole apart from case:
    // "Switch On" with a space instead of the underscore is unknown, and so is an empty name.
    const std::pair<const char*, std::int32_t> aCases[] = {
        {"Active", 0},   {"switch_on", 2}, {"SWITCH_OFF", 3}, {"Chest_Close", 35},
        {"Unknown", 36}, {"", 36},         {"Switch On", 36}, {"SpawnZone_Spawn", 33},
    };
    for (const auto& k : aCases)
        EXPECT_EQ(Thalk::GetMecaStateByName(k.first), k.second) << k.first;
    EXPECT_STREQ(Thalk::GetMecaStateText(6), "Door_Open");
    // A number outside the table gives a text as well, not a null pointer.
    EXPECT_STREQ(Thalk::GetMecaStateText(99), "Unknown");
}

TEST(MecaLinks, ConditionTreesShortCircuitAndTreatInvalidLeaves)
{
    struct CCase
    {
        const char* m_szWhat;
        std::string m_strOn;
        bool m_bResult;
        // The names read, in order. This is what proves the short circuit: an AND whose left
        // operand fails must list that one alone.
        std::vector<std::string> m_vstrReads;
        std::vector<std::string> m_vstrReports;
    };
    // A is on and B is off, so the first and the last of these three leaves hold and strBOn fails.
    const std::string strAOn = Leaf("A", "Switch_On");
    const std::string strBOn = Leaf("B", "Switch_On");
    const std::string strBOff = Leaf("B", "Switch_Off");
    // A is on, B is off.
    const CCase aCases[] = {
        {"leaf that holds", Leaf("A", "switch_on", "On"), true, {"A"}, {}},
        {"leaf that fails", Leaf("B", "Switch_On", "On"), false, {"B"}, {}},
        {"AND with a false left reads no right", Operator("AND", strBOn + strAOn, "On"), false, {"B"}, {}},
        {"AND of two true leaves", Operator("and", strAOn + strBOff, "On"), true, {"A", "B"}, {}},
        {"OR true by its left only", Operator("OR", strAOn + strBOn, "On"), true, {"A"}, {}},
        {"OR true by its right only", Operator("Or", strBOn + strAOn, "On"), true, {"B", "A"}, {}},
        {"OR of two false leaves", Operator("OR", strBOn + Leaf("A", "Switch_Off"), "On"), false, {"B", "A"}, {}},
        {"a mechanism nobody bears",
         Operator("OR", Leaf("Ghost", "Door_Open") + strBOn, "On"),
         false,
         {"Ghost", "B"},
         {"Unreachable Meca"}},
        {"an unknown operator is a leaf of no name",
         Operator("XOR", strAOn + strBOn, "On"),
         true,
         {""},
         {"Unreachable Meca"}},
        {"an invalid operand",
         Operator("AND", "<Condition><Name>A</Name></Condition>" + strAOn, "On"),
         false,
         {},
         {"The condition isn't valid"}},
        {"nested", Operator("AND", Operator("OR", strBOn + strAOn) + strBOff, "On"), true, {"B", "A", "B"}, {}},
    };
    // Two rows need a trace. For Ghost the fake reports and returns 36, which is not Door_Open
    // (6), so the OR goes on to B. XOR is parsed as a leaf with an empty name and the unknown
    // state; the search for "" also returns 36, the two are equal and the condition holds.
    for (const CCase& k : aCases)
    {
        std::unique_ptr<Sdk::CDataTree> pOn = Xml(k.m_strOn);
        ASSERT_NE(pOn, nullptr) << k.m_szWhat;
        // Parsed before the capture log exists, so the reports compared below are those of the
        // evaluation.
        std::unique_ptr<Thalk::MecaCondition> pCondition = CMecaLinks::ParseCondition(pOn.get());
        ASSERT_NE(pCondition, nullptr) << k.m_szWhat;
        // A new manager for each case starts with an empty list of reads.
        CFakeManager manager;
        manager.m_vMecas = {{"A", SWITCH_ON}, {"B", SWITCH_OFF}};
        ::Test::CCaptureLog log;
        EXPECT_EQ(pCondition->Evaluate(manager), k.m_bResult) << k.m_szWhat;
        EXPECT_EQ(manager.m_vstrReads, k.m_vstrReads) << k.m_szWhat;
        EXPECT_EQ(Reports(log), k.m_vstrReports) << k.m_szWhat;
    }
}

TEST(MecaLinks, EveryFailureOfTheFileIsReportedAndSkipsItsPart)
{
    struct CCase
    {
        const char* m_szWhat;
        std::string m_strLinks;
        std::size_t m_uiLinks;
        // Whether the first link kept a condition. A bad condition costs the link its condition
        // but not its actions, hence rows with false here and one action.
        bool m_bCondition;
        std::size_t m_uiActions;
        std::vector<std::string> m_vstrReports;
    };
    const std::string strAction = Action("Open", "Door", "1");
    const std::string strLeaf = Leaf("Lever", "Switch_On");
    // The inside of a leaf without its element, because the lambda below wraps it in On itself.
    const std::string strLeafBody = "<Name>Lever</Name><State>Switch_On</State>";
    const auto link = [&](const std::string& strOn, const std::string& strActions)
    { return "<Link><On>" + strOn + "</On><ActionList>" + strActions + "</ActionList></Link>"; };
    // In two rows with a bad action a good one follows, and the count of 1 shows that parsing went
    // on after the failure. A leaf without Name or State loses its condition without a report,
    // unlike one with an unknown state.
    const CCase aCases[] = {
        {"a whole link", link(strLeafBody, strAction), 1, true, 1, {}},
        {"Link without On",
         "<Link><ActionList>" + strAction + "</ActionList></Link>",
         0,
         false,
         0,
         {"Problem in a Link markup"}},
        {"leaf without Name", link("<State>Switch_On</State>", strAction), 1, false, 1, {}},
        {"leaf without State", link("<Name>Lever</Name>", strAction), 1, false, 1, {}},
        {"leaf with an unknown state",
         link("<Name>Lever</Name><State>Switch_Up</State>", strAction),
         1,
         false,
         1,
         {"Invalid State"}},
        {"operator with one operand",
         link("<Type>AND</Type>" + strLeaf, strAction),
         1,
         false,
         1,
         {"Problem in the condition"}},
        {"operator with three operands",
         link("<Type>OR</Type>" + strLeaf + strLeaf + strLeaf, strAction),
         1,
         false,
         1,
         {"Problem in the condition"}},
        {"action without Name",
         link(strLeafBody, "<Action><Target>Door</Target><ParamList/></Action>" + strAction),
         1,
         true,
         1,
         {"Name markup in condition missing"}},
        {"action without Target",
         link(strLeafBody, "<Action><Name>Open</Name><ParamList/></Action>" + strAction),
         1,
         true,
         1,
         {"Target markup in condition missing"}},
        {"action without ParamList",
         link(strLeafBody, "<Action><Name>Open</Name><Target>Door</Target></Action>"),
         1,
         true,
         0,
         {"ParamList markup in condition missing"}},
    };
    for (const CCase& k : aCases)
    {
        std::unique_ptr<Sdk::CDataTree> pLinks = Xml("<MecaLinks>" + k.m_strLinks + "</MecaLinks>");
        ASSERT_NE(pLinks, nullptr) << k.m_szWhat;
        CMecaLinks links;
        ::Test::CCaptureLog log;
        // Damaged links do not fail the load: the result is true in every row, and what went wrong
        // shows in the reports and the counts.
        EXPECT_TRUE(links.ParseLinks(pLinks.get(), ""));
        EXPECT_EQ(Reports(log), k.m_vstrReports) << k.m_szWhat;
        ASSERT_EQ(links.GetLinks().size(), k.m_uiLinks) << k.m_szWhat;
        // The link without On was dropped whole, so there is no first link to look at.
        if (k.m_uiLinks == 0)
            continue;
        EXPECT_EQ(links.GetLinks()[0]->m_pCondition != nullptr, k.m_bCondition) << k.m_szWhat;
        EXPECT_EQ(links.GetLinks()[0]->m_vpActions.size(), k.m_uiActions) << k.m_szWhat;
    }
    CMecaLinks links;
    EXPECT_FALSE(links.ParseLinks(nullptr, "")) << "a level without MecaLinks fails its load";
}

TEST(MecaLinks, AnActionIsReadWithItsParametersInOrder)
{
    std::unique_ptr<Sdk::CDataTree> pList =
        Xml("<ActionList>" + Action("GAMEACTION", "GUI", "0.5", "<Param>INFOMSG</Param><Param>TUTO_1</Param>") +
            "</ActionList>");
    MecaActionList vpActions;
    CMecaLinks::ParseActionList(pList.get(), vpActions);
    ASSERT_EQ(vpActions.size(), 1u);
    EXPECT_EQ(vpActions[0]->m_strName, "GAMEACTION");
    EXPECT_EQ(vpActions[0]->m_strTarget, "GUI");
    EXPECT_FLOAT_EQ(vpActions[0]->m_fDelay, 0.5f);
    EXPECT_EQ(vpActions[0]->m_vstrParameters, (std::vector<std::string>{"INFOMSG", "TUTO_1"}));
    // A freshly read action is not done and its checksum field is zero, although its delay is not.
    EXPECT_FALSE(vpActions[0]->m_bDone);
    EXPECT_EQ(vpActions[0]->m_fCrc, 0.0f);
}

// The countdown at which an action queued by a link runs, 50 ms steps.
TEST(MecaLinks, DelaysCountStepsWithFloatArithmetic)
{
    struct CCase
    {
        // The delay as text, so that malformed values reach the parser unchanged.
        const char* m_szDelay; // null: no "Delay" element
        int m_iCountdown;
        bool m_bWarning;
    };
    // A step takes off 0.05. From 0.12 that leaves 0.07, 0.02, then less than zero: step 3. For
    // 2.0 the rounding of the floats leaves a little over after 40 steps, so it takes 41, while
    // 1.0 comes out at 20. Negative, non-finite, overflowing, trailing or empty text gives a
    // warning and an action due at the first step; blanks around a number are accepted.
    const CCase aCases[] = {
        {"0.12", 3, false}, {"1.0", 20, false},   {"2.0", 41, false}, {nullptr, 1, false},
        {"0", 1, false},    {" 0.05 ", 1, false}, {"-1", 1, true},    {"nan", 1, true},
        {"inf", 1, true},   {"1e40", 1, true},    {"2.0s", 1, true},  {"", 1, true},
    };
    for (const CCase& k : aCases)
    {
        const std::string strWhat = k.m_szDelay ? k.m_szDelay : "(none)";
        std::string strAction = "<Action><Name>Open</Name><Target>Door</Target><ParamList/>";
        if (k.m_szDelay)
            strAction += std::string("<Delay>") + k.m_szDelay + "</Delay>";
        strAction += "</Action>";
        std::unique_ptr<Sdk::CDataTree> pLinks = Xml("<MecaLinks><Link>" + Leaf("Lever", "Switch_On", "On") +
                                                     "<ActionList>" + strAction + "</ActionList></Link></MecaLinks>");
        CFakeManager manager;
        manager.m_vMecas = {{"Lever", SWITCH_OFF}, {"Door", DOOR_CLOSE}};
        ::Test::CCaptureLog log(false);
        ASSERT_TRUE(manager.m_links.ParseLinks(pLinks.get(), ""));
        // A warning means exactly one entry in the log; a valid or missing delay must not leave
        // one.
        EXPECT_EQ(log.Count() == 1, k.m_bWarning) << strWhat;
        // The lever starts off, so the condition first holds with this change. The 7 is the
        // instigator and must reach the call unchanged.
        manager.SetMecaState("Lever", SWITCH_ON, 7);
        int iCountdown = 0;
        std::vector<std::string> vstrCalls;
        // The cap ends the loop for an action that never comes due, and the comparison of the
        // countdown then fails.
        while (vstrCalls.empty() && iCountdown < 100)
        {
            vstrCalls = manager.Step();
            ++iCountdown;
        }
        EXPECT_EQ(iCountdown, k.m_iCountdown) << strWhat;
        EXPECT_EQ(vstrCalls, (std::vector<std::string>{"Open Door by 7"})) << strWhat;
        // Queued again, it keeps its spent delay and runs at the next step.
        manager.SetMecaState("Lever", SWITCH_ON, 8);
        // The countdown lives in the action and not in the queue entry. Even the action that took
        // 41 steps at first is due at once, as nothing sets its delay back.
        EXPECT_EQ(manager.Step(), (std::vector<std::string>{"Open Door by 8"})) << strWhat;
        EXPECT_TRUE(manager.m_links.GetPendingActions().empty());
    }
}

TEST(MecaLinks, AnActionQueuedTwiceCountsDownOncePerEntry)
{
    std::unique_ptr<Sdk::CDataTree> pLinks =
        Xml("<MecaLinks><Link>" + Leaf("Lever", "Switch_On", "On") + "<ActionList>" + Action("Open", "Door", "0.5") +
            "</ActionList></Link></MecaLinks>");
    CFakeManager manager;
    manager.m_vMecas = {{"Lever", SWITCH_ON}, {"Door", DOOR_CLOSE}};
    ASSERT_TRUE(manager.m_links.ParseLinks(pLinks.get(), ""));
    manager.SetMecaState("Lever", SWITCH_ON, 1);
    // Both entries point to the same action, so its one delay is reduced twice in each step, while
    // each entry keeps its own instigator.
    manager.SetMecaState("Lever", SWITCH_ON, 2);
    // 125 ms steps, exact in binary: 0.5 goes to 0.375 and 0.25 in the first
    // step, to 0.125 and 0 (the second entry is due) in the next one.
    EXPECT_TRUE(manager.Step(125).empty());
    // The first entry brings the delay to 0.125 and is not yet due; the second brings it to 0 and
    // runs. So the later instigator comes first.
    EXPECT_EQ(manager.Step(125), (std::vector<std::string>{"Open Door by 2"}));
    // The remaining entry takes the delay below zero and runs with instigator 1.
    EXPECT_EQ(manager.Step(125), (std::vector<std::string>{"Open Door by 1"}));
}

TEST(MecaLinks, ElseActionsRunWhenTheConditionFailsAndOnceAtTheLoad)
{
    std::unique_ptr<Sdk::CDataTree> pLinks =
        Xml("<MecaLinks><Link>" + Leaf("Lever", "Switch_On", "On") + "<ActionList>" + Action("Open", "Door", "0") +
            "</ActionList><ActionListElse>" + Action("Close", "Door", "0") + "</ActionListElse></Link><Link>" +
            Operator("AND", Leaf("Lever", "Switch_On") + Leaf("Plate", "Switch_On"), "On") + "<ActionList>" +
            Action("Open", "Gate") + "</ActionList><ActionListElse>" + Action("Close", "Gate") +
            "</ActionListElse></Link></MecaLinks>");
    CFakeManager manager;
    // The order matters for the load below: Lever is announced first and touches both links, then
    // Plate touches the second. Door and Gate appear in no condition.
    manager.m_vMecas = {{"Lever", SWITCH_OFF}, {"Plate", SWITCH_OFF}, {"Door", DOOR_CLOSE}, {"Gate", DOOR_CLOSE}};
    ASSERT_TRUE(manager.m_links.ParseLinks(pLinks.get(), ""));
    manager.EvaluateAtLoad();
    EXPECT_EQ(manager.Step(), (std::vector<std::string>{"Close Door by 0", "Close Gate by 0", "Close Gate by 0"}))
        << "the gate's link names two mechanisms: evaluated once for each";
    manager.SetMecaState("Lever", SWITCH_ON, 3);
    // Both links name the lever. The first now holds; the second still lacks the plate, so its
    // else list runs again, although the gate was already told to close.
    EXPECT_EQ(manager.Step(), (std::vector<std::string>{"Open Door by 3", "Close Gate by 3"}));
    manager.SetMecaState("Plate", SWITCH_ON, 4);
    // The first link does not name the plate and stays silent. The second now has both its
    // operands.
    EXPECT_EQ(manager.Step(), (std::vector<std::string>{"Open Gate by 4"}));
    manager.SetMecaState("Lever", SWITCH_OFF, 5);
    EXPECT_EQ(manager.Step(), (std::vector<std::string>{"Close Door by 5", "Close Gate by 5"}));
    manager.SetMecaState("Door", DOOR_OPEN);
    EXPECT_TRUE(manager.Step().empty()) << "no link names the door in its condition";
}

TEST(MecaLinks, AGameActionRunsOnceAndOnlyForTheGuiOrTheGame)
{
    std::unique_ptr<Sdk::CDataTree> pLinks =
        Xml("<MecaLinks><Link>" + Leaf("Lever", "Switch_On", "On") + "<ActionList>" +
            Action("GAMEACTION", "GAME", "0", "<Param>SETFLAGS</Param><Param>LockXPBar=1</Param>") +
            Action("GAMEACTION", "GUI", "0", "<Param>INFOMSG</Param><Param>TUTO</Param>") +
            Action("GAMEACTION", "Door", "0", "<Param>PAUSE</Param>") + "</ActionList></Link></MecaLinks>");
    CFakeManager manager;
    manager.m_vMecas = {{"Lever", SWITCH_ON}};
    ASSERT_TRUE(manager.m_links.ParseLinks(pLinks.get(), ""));
    manager.SetMecaState("Lever", SWITCH_ON);
    EXPECT_EQ(manager.Step(), (std::vector<std::string>{"GAME SETFLAGS LockXPBar=1", "GUI INFOMSG TUTO"}));
    manager.SetMecaState("Lever", SWITCH_ON);
    // All three count as done after that step, including the one for Door that called nobody.
    EXPECT_TRUE(manager.m_links.GetPendingActions().empty()) << "a done action is not queued again";
    EXPECT_TRUE(manager.Step().empty());

    // Queued twice before it ran: the second entry goes to the mechanisms of its target.
    CFakeManager second;
    second.m_vMecas = {{"Lever", SWITCH_ON}};
    // Parsing the same tree again makes new actions, so the done marks of the first manager do not
    // carry over.
    ASSERT_TRUE(second.m_links.ParseLinks(pLinks.get(), ""));
    second.SetMecaState("Lever", SWITCH_ON);
    second.SetMecaState("Lever", SWITCH_ON);
    // Six entries are queued and give five calls. The first three run as game actions, the one for
    // Door without a call; the last three find their actions done and are passed to
    // ExecuteOnNamed, Door included.
    EXPECT_EQ(second.Step(),
              (std::vector<std::string>{"GAME SETFLAGS LockXPBar=1", "GUI INFOMSG TUTO",
                                        "GAMEACTION GAME SETFLAGS LockXPBar=1 by 0", "GAMEACTION GUI INFOMSG TUTO by 0",
                                        "GAMEACTION Door PAUSE by 0"}));
}

TEST(MecaLinks, ARoomInstanceReadsAndActsOnItsOwnPrefixedMechanisms)
{
    std::unique_ptr<Sdk::CDataTree> pLinks =
        Xml("<MecaLinks><Link>" + Operator("OR", Leaf("Lever", "Switch_On") + Leaf("Plate", "Switch_On"), "On") +
            "<ActionList>" + Action("Open", "Door", "0") +
            Action("GAMEACTION", "GAME", "0", "<Param>TUTORIAL</Param><Param>1</Param>") +
            "</ActionList><ActionListElse>" + Action("Close", "Door", "0") + "</ActionListElse></Link></MecaLinks>");
    CFakeManager manager;
    // The level has its own Lever next to those of the two rooms, so a prefix that was lost would
    // show up as the wrong mechanism being read.
    manager.m_vMecas = {{"Lever", SWITCH_ON},
                        {"Crypt011_Lever", SWITCH_OFF},
                        {"Crypt011_Plate", SWITCH_OFF},
                        {"Crypt012_Lever", SWITCH_OFF},
                        {"Crypt012_Plate", SWITCH_OFF}};
    // ParseLinks appends: after both calls link 0 belongs to Crypt011 and link 1 to Crypt012. The
    // prefix and an underscore are put before the names in conditions and the targets of actions.
    ASSERT_TRUE(manager.m_links.ParseLinks(pLinks.get(), "Crypt011"));
    ASSERT_TRUE(manager.m_links.ParseLinks(pLinks.get(), "Crypt012"));
    const Thalk::MecaLink& first = *manager.m_links.GetLinks()[0];
    EXPECT_EQ(first.m_pCondition->m_strName, "Crypt011_") << "operator nodes get the prefix too";
    EXPECT_EQ(first.m_pCondition->m_pLeft->m_strName, "Crypt011_Lever");
    EXPECT_EQ(first.m_vpElseActions[0]->m_strTarget, "Crypt011_Door");
    EXPECT_EQ(first.m_vpActions[0]->m_strName, "Open") << "action names stay";

    manager.SetMecaState("Lever", SWITCH_ON);
    EXPECT_TRUE(manager.Step().empty()) << "the level's own lever is no room's";
    // The lever of Crypt012 is off, so the OR holds by its plate. The target GAME has become
    // Crypt012_GAME, which is neither of the two special receivers.
    manager.SetMecaState("Crypt012_Plate", SWITCH_ON, 9);
    EXPECT_EQ(manager.Step(), (std::vector<std::string>{"Open Crypt012_Door by 9"}))
        << "a prefixed game action reaches neither the GUI nor the game";
    // The action is spent even though nobody received it.
    EXPECT_TRUE(manager.m_links.GetLinks()[1]->m_vpActions[1]->m_bDone);
    // The lever was off already, but the notice alone is enough: the condition is evaluated,
    // fails, and the else list runs.
    manager.SetMecaState("Crypt011_Lever", SWITCH_OFF, 2);
    EXPECT_EQ(manager.Step(), (std::vector<std::string>{"Close Crypt011_Door by 2"}));
}

TEST(MecaLinks, GameEventsKeepListsOnlyForTheEventsPresent)
{
    // OnRest is present but empty, and OnDeath is missing. The first must give an empty list, the
    // second a null pointer, and callers have to tell the two apart.
    std::unique_ptr<Sdk::CDataTree> pEvents = Xml(
        "<GameEvents><OnStart>" + Action("GAMEACTION", "GUI", "1", "<Param>INFOMSG</Param>") + Action("Open", "Door") +
        "</OnStart><OnRest/><OnVictory>" + Action("Close", "Door") + "</OnVictory></GameEvents>");
    CMecaLinks links;
    links.ParseGameEvents(pEvents.get());
    ASSERT_NE(links.GetGameEventList(Thalk::MECA_EVENT_ON_START), nullptr);
    EXPECT_EQ(links.GetGameEventList(Thalk::MECA_EVENT_ON_START)->size(), 2u);
    ASSERT_NE(links.GetGameEventList(Thalk::MECA_EVENT_ON_REST), nullptr);
    EXPECT_TRUE(links.GetGameEventList(Thalk::MECA_EVENT_ON_REST)->empty());
    EXPECT_EQ(links.GetGameEventList(Thalk::MECA_EVENT_ON_VICTORY)->size(), 1u);
    EXPECT_EQ(links.GetGameEventList(Thalk::MECA_EVENT_ON_DEATH), nullptr) << "absent: firing it does nothing";
    // The count is one past the last event; asking for it gives null and not a read beyond the
    // table.
    EXPECT_EQ(links.GetGameEventList(Thalk::MECA_EVENT_COUNT), nullptr);
    EXPECT_STREQ(Thalk::GetMecaGameEventName(Thalk::MECA_EVENT_ON_RESPAWN), "OnRespawn");
}

TEST(MecaLinks, TheChecksumSumsKindsStatesAndRemainingDelays)
{
    std::unique_ptr<Sdk::CDataTree> pLinks =
        Xml("<MecaLinks><Link>" + Operator("OR", Leaf("A", "Door_Open") + Leaf("B", "Chest_Open"), "On") +
            "<ActionList>" + Action("Open", "Door", "0.5") + "</ActionList><ActionListElse>" +
            Action("Close", "Door", "2") + "</ActionListElse></Link><Link><On><Name>A</Name></On></Link></MecaLinks>");
    CFakeManager manager;
    manager.m_vMecas = {{"A", DOOR_OPEN}, {"B", 0}};
    ASSERT_TRUE(manager.m_links.ParseLinks(pLinks.get(), ""));
    // OR node: 1 + 36, leaves 2 + 6 and 2 + 34; delays 0.5 and 2; the second link has no condition.
    EXPECT_FLOAT_EQ(manager.m_links.GetLinks()[0]->m_fCrc, 37.0f + 8.0f + 36.0f + 2.5f);
    // A condition without State is dropped and the link has no actions, so nothing is left to sum.
    EXPECT_FLOAT_EQ(manager.m_links.GetLinks()[1]->m_fCrc, 0.0f);
    manager.SetMecaState("A", DOOR_OPEN);
    manager.Step();
    // One step has taken 0.05 off the queued action, 0.5 to 0.45. The else action was not queued
    // and still counts 2. The sum follows the running countdown, 83.45 where it was 83.5 after
    // parsing.
    EXPECT_FLOAT_EQ(manager.m_links.ComputeCrc(), 37.0f + 8.0f + 36.0f + 0.45f + 2.0f);

    ::Test::CCaptureLog log(false);
    manager.m_links.DumpAll(log.m_log);
    // Type 1 is the operator and type 2 a leaf. The operator has no state of its own and shows 36.
    // The second link, with neither condition nor actions, prints just its header and its closing
    // line.
    const std::vector<std::string> vstrExpected = {
        "********** MecaLink infos ********",        "MecaCondition infos ->Type=(1) State=(36) ",
        "MecaCondition infos ->Type=(2) State=(6) ", "MecaCondition infos ->Type=(2) State=(34) ",
        "MecaAction infos ->Delay=(0.450000) ",      "MecaAction infos ->Delay=(2.000000) ",
        "********** MecaLink FIN infos ********",    "********** MecaLink infos ********",
        "********** MecaLink FIN infos ********",
    };
    std::vector<std::string> vstrLines;
    // Taken by value because the trailing line breaks are stripped from the copy.
    for (std::string strText : log.m_output.Texts())
    {
        while (!strText.empty() && strText.back() == '\n')
            strText.pop_back();
        vstrLines.push_back(strText);
    }
    EXPECT_EQ(vstrLines, vstrExpected);
    // The entry carries the source file that wrote the line, which must be that of the links.
    EXPECT_NE(log.m_output.m_lEntries[0].m_strFile.find("MecaLinks.cpp"), std::string::npos);
}

TEST(MecaLinks, ActionConditionsReadTheHeroThatStartedTheListInASession)
{
    // The flags live in a singleton shared by the whole test program, which is why the test resets
    // it at the end.
    Thalk::GameEventsManager& events = Thalk::GameEventsManager::GetInstance();
    events.SetGameEventsLevel(false);
    events.SetFlag(Thalk::GAME_EVENT_LOCK_XP_BAR, true);
    // Hero 5 is the one who carries the treasure, whoever plays or started the list.
    const auto carries = [](std::uint32_t uiHero) { return uiHero == 5; };
    struct CCase
    {
        const char* m_szText;
        bool m_bSession;
        std::uint32_t m_uiInstigator;
        std::uint32_t m_uiLocal;
        bool m_bResult;
    };
    // In a session the instigator is asked, otherwise the local hero. So with instigator 0 and
    // local hero 5, CarryTreasure=1 fails in a session and holds outside it. "yes" behaves like 0.
    // Flag names respect case, and an unknown flag or a text without "=" is false, even when it
    // asks for 0.
    const CCase aCases[] = {
        {"CarryTreasure=1", true, 5, 6, true},   {"CarryTreasure=1", true, 6, 5, false},
        {"CarryTreasure=0", true, 6, 5, true},   {"CarryTreasure=1", true, 0, 5, false},
        {"CarryTreasure=0", true, 0, 5, true},   {"CarryTreasure=1", false, 0, 5, true},
        {"CarryTreasure=1", false, 6, 0, false}, {"CarryTreasure=yes", false, 0, 6, true},
        {"LockXPBar=1", true, 0, 0, true},       {"LockXPBar=0", true, 0, 0, false},
        {"HideBottomUI=0", true, 0, 0, true},    {"lockxpbar=1", true, 0, 0, false},
        {"NoFlag=0", true, 0, 0, false},         {"CarryTreasure", true, 5, 5, false},
    };
    for (const CCase& k : aCases)
    {
        const Thalk::SActionConditionContext context{k.m_bSession, k.m_uiInstigator, k.m_uiLocal, carries};
        EXPECT_EQ(Thalk::TestActionCondition(k.m_szText, context), k.m_bResult) << k.m_szText << " " << k.m_bSession;
    }
    const Thalk::SActionConditionContext nobody{true, 0, 0, carries};
    // One condition that holds is enough: LockXPBar=0 fails because the flag is set,
    // CarryTreasure=0 holds for instigator 0. The first text is the command itself and is skipped.
    EXPECT_TRUE(Thalk::TestActionConditions({"BREAK", "LockXPBar=0", "CarryTreasure=0"}, nobody));
    EXPECT_FALSE(Thalk::TestActionConditions({"CarryTreasure=0"}, nobody)) << "the first text is no condition";
    EXPECT_FALSE(Thalk::TestActionConditions({"BREAK", "LockXPBar=0"}, nobody));
    // Without this the XP bar flag would stay set for tests that run later in the same process.
    events.Reset();
}

TEST(MecaLinks, AMessageBoxHoldsItsListBackAndABreakEndsIt)
{
    std::unique_ptr<Sdk::CDataTree> pList =
        Xml("<OnDeath>" + Action("Open", "Door") +
            Action("GAMEACTION", "GUI", "0", "<Param>MSGBOX</Param><Param>OK</Param><Param>TUTO_T</Param>") +
            Action("GAMEACTION", "GAME", "0", "<Param>BREAK</Param><Param>CarryTreasure=1</Param>") +
            Action("Close", "Door") + "</OnDeath>");
    MecaActionList vpList;
    CMecaLinks::ParseActionList(pList.get(), vpList);
    ASSERT_EQ(vpList.size(), 4u);
    MecaActionList vpOther;
    vpOther.push_back(std::make_unique<Thalk::MecaAction>("Gate", "Open", 0.0f));

    CFakeManager manager;
    // The test drives its own runner; the one inside the fake manager is not used here. The
    // manager supplies the queue and records the calls.
    Thalk::CMecaActionListRunner runner;
    // Hero 5 carries the treasure; this machine's hero is 6.
    const Thalk::SActionConditionContext context{true, 0, 6, [](std::uint32_t uiHero) { return uiHero == 5; }};
    // The list is walked up to the message box: the door and the box are queued, the break and the
    // closing are not yet looked at. The context names no instigator, so the 5 handed to Run
    // decides who is asked about the treasure.
    runner.Run(&vpList, 5, manager.m_links, context);
    EXPECT_TRUE(runner.IsSuspended());
    runner.Run(&vpOther, 5, manager.m_links, context);
    EXPECT_EQ(manager.Step(), (std::vector<std::string>{"Open Door by 5", "GUI MSGBOX OK TUTO_T"}))
        << "the box holds the rest back and another list is ignored";
    // A null list means resume. The 0 passed with it is not used as the instigator; the runner
    // kept the 5 it was started with.
    runner.Run(nullptr, 0, manager.m_links, context);
    EXPECT_FALSE(runner.IsSuspended());
    EXPECT_EQ(manager.Step(), (std::vector<std::string>{"GAME BREAK CarryTreasure=1"}))
        << "resumed with its own instigator, whose hero carries the treasure: the break ends the list";

    // Again for hero 6, who carries nothing: the box is done, the break does not hold.
    runner.Run(&vpList, 6, manager.m_links, context);
    // A message box that is already done is not shown again, so it does not suspend the list
    // either, and the walk reaches the end in one go.
    EXPECT_FALSE(runner.IsSuspended());
    EXPECT_EQ(manager.Step(), (std::vector<std::string>{"Open Door by 6", "Close Door by 6"}));
    runner.Run(nullptr, 0, manager.m_links, context);
    EXPECT_TRUE(manager.Step().empty()) << "nothing to resume";
    // The break is tested anew at each walk, even though its action was done long ago, and for
    // hero 5 it holds. The closing of the door is therefore not queued.
    runner.Run(&vpList, 5, manager.m_links, context);
    EXPECT_EQ(manager.Step(), (std::vector<std::string>{"Open Door by 5"})) << "a list that runs again breaks again";
}

// The committed first tutorial: no preparation (orders wait for its end), the
// switch arms the finish, and standing on the finish with the switch on wins.
TEST(MecaLinks, TheFirstTutorialIsWonOnItsFinishOnceItsSwitchIsPulled)
{
    // This reads the real level from the project's data, so a change to that file can break the
    // test without any change to the code.
    std::unique_ptr<Sdk::CDataTree> pLevel(Sdk::CDataTreeFile::GetInstance().Load(
        nullptr, Sdk::CPath(SKARVEL_PROJECT_DIR "/Data/3d/Level/Tuto01/Tuto01.xmd"), Sdk::FORMAT_XML, false, false));
    ASSERT_NE(pLevel, nullptr);
    // Discards whatever state earlier tests left in the singleton, so that ParseLevelInfo starts
    // from a new instance.
    Thalk::GameEventsManager::Destroy();
    Thalk::GameEventsManager& events = Thalk::GameEventsManager::GetInstance();
    EXPECT_TRUE(events.ParseLevelInfo(pLevel->GetChild("LevelInfo")));
    EXPECT_EQ(events.StepPreparationTime(30.0f, 0.05f), -1.0f) << "the preparation ends at once";

    CFakeManager manager;
    // The names must match those used by the level file, and both mechanisms start inactive:
    // switch off, finish empty.
    manager.m_vMecas = {{"Switch", SWITCH_OFF}, {"Finish", AREA_EMPTY}};
    ::Test::CCaptureLog log;
    ASSERT_TRUE(manager.m_links.ParseLinks(pLevel->GetChild("MecaLinks"), ""));
    manager.m_links.ParseGameEvents(pLevel->GetChild("GameEvents"));
    // A mistake in the links or events of the committed level would show up here as a report.
    EXPECT_TRUE(Reports(log).empty());
    const MecaActionList* pOnStart = manager.m_links.GetGameEventList(Thalk::MECA_EVENT_ON_START);
    ASSERT_NE(pOnStart, nullptr);
    // Follows the order of a level start: the links are evaluated first, then the start event runs
    // its list. The step after both yields just the opening message.
    manager.EvaluateAtLoad();
    manager.RunActionList(pOnStart, 0);
    EXPECT_EQ(manager.Step(), (std::vector<std::string>{"GUI INFOMSG TUTO01_MOVE"}));

    // Steps until something runs, at most two seconds of them.
    const auto until_calls = [&]
    {
        // 40 steps of 50 ms make the two seconds. The calls of the first step that does anything
        // are returned; an empty result means that the whole time passed in silence.
        for (int i = 0; i < 40; ++i)
        {
            const std::vector<std::string> vstrCalls = manager.Step();
            if (!vstrCalls.empty())
                return vstrCalls;
        }
        return std::vector<std::string>{};
    };
    manager.SetMecaState("Finish", AREA_IN, 3);
    EXPECT_TRUE(until_calls().empty()) << "the finish waits for the switch";
    // The hero steps off the finish before pulling the switch, so that entering it again is a new
    // change seen with the switch on.
    manager.SetMecaState("Finish", AREA_EMPTY, 0);
    manager.SetMecaState("Switch", SWITCH_ON, 3);
    EXPECT_EQ(until_calls(), (std::vector<std::string>{"GUI INFOMSG TUTO01_GO"}));
    manager.SetMecaState("Finish", AREA_IN, 3);
    EXPECT_EQ(until_calls(), (std::vector<std::string>{"GUI INFOMSG TUTO01_DONE"}));
    // The victory comes in a later step than the message, so a second wait is needed to see it.
    EXPECT_EQ(until_calls(), (std::vector<std::string>{"GAME WIN"}));
    // The level information parsed above must not reach the tests that follow.
    Thalk::GameEventsManager::Destroy();
}

// A chain of ANDs whose left operand nests further, ending in a leaf.
TEST(MecaLinks, AConditionNestingBeyondItsBoundIsRefusedNotRecursedInto)
{
    struct CCase
    {
        // The number of nodes from the root down to the deepest leaf; 1 is a leaf alone.
        int m_iDepth;
        bool m_bWhole;
    };
    // The bound lies between the two middle cases: 64 levels are evaluated whole, 65 are refused.
    for (const CCase& k : {CCase{1, true}, CCase{64, true}, CCase{65, false}, CCase{200, false}})
    {
        // Built from both ends at once: nesting by concatenation would copy quadratically.
        std::string strXml;
        // Opens all operators from the outside in, and the loop after the leaf closes them, adding
        // a right operand to each. Depth 3 gives On, Condition, the inner leaf, a leaf, end of
        // Condition, a leaf, end of On.
        for (int i = 1; i < k.m_iDepth; ++i)
            strXml += std::string(i == 1 ? "<On>" : "<Condition>") + "<Type>AND</Type>";
        strXml += Leaf("A", "Switch_On", k.m_iDepth == 1 ? "On" : "Condition");
        for (int i = k.m_iDepth - 1; i >= 1; --i)
            strXml += Leaf("A", "Switch_On") + (i == 1 ? "</On>" : "</Condition>");
        std::unique_ptr<Sdk::CDataTree> pOn = Xml(strXml);
        ASSERT_NE(pOn, nullptr) << k.m_iDepth;
        ::Test::CCaptureLog log;
        std::unique_ptr<Thalk::MecaCondition> pCondition = CMecaLinks::ParseCondition(pOn.get());
        // Even a refused tree gives a condition object. It evaluates to false, although every leaf
        // in it would hold.
        ASSERT_NE(pCondition, nullptr) << k.m_iDepth;
        CFakeManager manager;
        // With A on, every leaf holds, so a false result can come from the refusal alone.
        manager.m_vMecas = {{"A", SWITCH_ON}};
        EXPECT_EQ(pCondition->Evaluate(manager), k.m_bWhole) << k.m_iDepth;
        const std::vector<std::string> vstrReports = Reports(log);
        EXPECT_EQ(vstrReports.empty(), k.m_bWhole) << k.m_iDepth;
        if (!k.m_bWhole)
        {
            // The first report names the cause. Others may follow it, since the log was opened
            // before the parsing and also covers the evaluation.
            EXPECT_EQ(vstrReports.front(), "Problem in the condition") << k.m_iDepth;
        }
    }
}

TEST(MecaLinks, ALinkRequestingItsOwnStateAgainKeepsItsQueueAndStepsBounded)
{
    // Every action sets the lever on again, which runs the link again: the
    // queue would double each step.
    class CEchoManager : public CFakeManager
    {
    public:
        // Runs in the middle of a step and queues new actions while the links are still working
        // through the queue. The call is recorded first, so the size of a step's result is the
        // number of actions it ran.
        void ExecuteOnNamed(const std::string& strAction, const std::string& strTarget,
                            const std::vector<std::string>& vstrParameters, std::uint32_t uiInstigator) override
        {
            CFakeManager::ExecuteOnNamed(strAction, strTarget, vstrParameters, uiInstigator);
            SetMecaState(strTarget, SWITCH_ON, uiInstigator);
        }
    };
    std::unique_ptr<Sdk::CDataTree> pLinks =
        Xml("<MecaLinks><Link>" + Leaf("Lever", "Switch_On", "On") + "<ActionList>" + Action("SetState", "Lever") +
            Action("SetState", "Lever") + "</ActionList></Link></MecaLinks>");
    ::Test::CCaptureLog log;
    CEchoManager manager;
    manager.m_vMecas = {{"Lever", SWITCH_ON}};
    ASSERT_TRUE(manager.m_links.ParseLinks(pLinks.get(), ""));
    // Queues the first two actions. Each of them queues two more when it runs, so 2 become 4, then
    // 8, until the bounds take hold.
    manager.SetMecaState("Lever", SWITCH_ON);
    std::size_t uiMostRun = 0;
    for (int i = 0; i < 40; ++i)
    {
        // 40 steps are ample for the doubling to reach the limits; without a bound the queue could
        // not be held in memory long before the end.
        uiMostRun = std::max(uiMostRun, manager.Step().size());
        ASSERT_LE(manager.m_links.GetPendingActions().size(), CMecaLinks::MAX_PENDING_ACTIONS) << i;
    }
    // Equality and not just a maximum: the limit on a step is really reached, and no step goes
    // past it.
    EXPECT_EQ(uiMostRun, CMecaLinks::MAX_ACTIONS_RUN_PER_STEP);
    // The level still runs: the next step runs as many again.
    EXPECT_EQ(manager.Step().size(), CMecaLinks::MAX_ACTIONS_RUN_PER_STEP);
    // The cut is told, a few lines and not one a step.
    std::size_t uiLines = 0;
    // Each match adds 1, as true counts as 1 in the sum.
    for (const std::string& strText : log.m_output.Texts())
        uiLines += strText.find("MecaLinks : the queue is full at 4096 actions") != std::string::npos;
    EXPECT_GE(uiLines, 1u);
    // The queue stays close to full for most of the 41 steps, so a message in each of them would
    // exceed this limit.
    EXPECT_LE(uiLines, 20u);
}
