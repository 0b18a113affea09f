/*
 * Exercises the reading, writing and capturing of key bindings on small XML documents built in
 * memory or in a temporary folder. Command writes one command node, UserInputs wraps such nodes in
 * groups and contexts, and Parse or Load turns the text into a tree that ReadEntries flattens into
 * rows. The save tests read rows from a file, change them, save them and compare the reloaded tree
 * or the raw bytes. The pop-up tests let the register work on the fixture's own row vector, so a
 * key press can be read back from the rows at once.
 */
#include "Thalk/Game/Actors/Gui/Core/KeyBindings.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Sdk/File/Path.h"
#include "Support/FullDisk.h"
#include "Support/OutputCapture.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using Thalk::CBindingEntries;
using Thalk::CBindingEntry;
using Thalk::CKeyRegister;
namespace KB = Thalk::KeyBindings;

// The State flag is not derived from the key text: a caller that writes a STATE(...) text has to
// pass iState 1 itself. Both strings go in unescaped, so they must hold no XML markup characters.
// Command("MoveAction", "(SINGLE,KEY_R)") gives a command with all three flags 0.
std::string Command(const std::string& strName, const std::string& strKey, int iNeed = 0, int iSimple = 0,
                    int iState = 0)
{
    return "<Command><Name>" + strName + "</Name><Key>" + strKey + "</Key><Simple>" + std::to_string(iSimple) +
           "</Simple><Need>" + std::to_string(iNeed) + "</Need><State>" + std::to_string(iState) + "</State></Command>";
}

// The default bindings' shape: two keyboard groups, the mouse group last.
std::string UserInputs(const std::string& strCamera, const std::string& strHero)
{
    // An empty strCamera or strHero still leaves its context node in place, so that context keeps
    // its header row and the row indexes after it hold. The spelling CameraFree differs in case
    // from the CAMERAFREE of the game's contexts, which the save tests rely on.
    return "<UserInputs><CAMERACOMMAND><CameraFree>" + strCamera +
           "</CameraFree></CAMERACOMMAND><HEROACTION><MarrakKey>" + strHero +
           "</MarrakKey></HEROACTION><MOUSEOPTION><MarrakMouse>" + Command("MouseAction", "(DOWN,MOUSE_LEFT)", 1, 1) +
           Command("MoveLockedOnMousePos", "STATE(SINGLE,MOUSE_RIGHT)", 1, 1, 1) +
           Command("MoveUnLocked", "(UP,MOUSE_RIGHT)", 1, 1) + "</MarrakMouse></MOUSEOPTION></UserInputs>";
}

// Three commands, so the second header lands at index 4: one header, then rows 1 to 3. The
// rotations are marked as needed, the zoom is not.
const std::string CAMERA = Command("RotateLeft", "STATE(SINGLE,KEY_D)", 1, 1, 1) +
                           Command("RotateRight", "STATE(SINGLE,KEY_Q)", 1, 1, 1) +
                           Command("ZoomIn", "STATE(SINGLE,KEY_Z)", 0, 1, 1);
// SendBlaze sits on LCONTROL alone and AttackAction is the one needed command here. The conflict
// and refused-save tests depend on both, so changing these keys changes their outcomes.
const std::string HERO = Command("MoveAction", "(SINGLE,KEY_R)") + Command("StopAction", "(SINGLE,KEY_W)") +
                         Command("ManipulateAction", "(SINGLE,KEY_C)") +
                         Command("SendBlaze", "STATE(SINGLE,KEY_LCONTROL)", 0, 0, 1) +
                         Command("AttackAction", "(SINGLE,KEY_A)", 1);

// The unique_ptr takes ownership of the tree. A text that gives no tree shows as a null pointer,
// which callers check before they dereference it.
std::unique_ptr<Sdk::CDataTree> Parse(const std::string& strXml)
{
    return std::unique_ptr<Sdk::CDataTree>(
        Sdk::CDataTreeFile::GetInstance().LoadFromString(nullptr, strXml, Sdk::FORMAT_XML, false, false));
}

std::unique_ptr<Sdk::CDataTree> Load(const std::filesystem::path& path)
{
    return std::unique_ptr<Sdk::CDataTree>(
        Sdk::CDataTreeFile::GetInstance().Load(nullptr, Sdk::CPath(path.string()), Sdk::FORMAT_XML, false, false));
}

// The key text of a named command of a user document.
std::string KeyOf(const Sdk::CDataTree& tree, const std::string& strContext, const std::string& strCommand)
{
    // Contexts sit one level below the groups, so each group is asked for the context by name. The
    // first command with the wanted name wins.
    for (int iGroup = 0; iGroup < tree.GetNbChildren(); ++iGroup)
    {
        const Sdk::CDataTree* pContext = tree.GetChildAt(iGroup)->GetChild(strContext);
        // A group without the context gives null; the condition tests that first, so the loop body
        // is skipped and the search goes on with the next group.
        for (int i = 0; pContext != nullptr && i < pContext->CountChildren("Command"); ++i)
            if (pContext->GetChild("Command", i)->GetChildString("Name") == strCommand)
                return pContext->GetChild("Command", i)->GetChildString("Key");
    }
    // A text no binding has, so a command lost from the file cannot pass for one whose key is
    // empty.
    return "<none>";
}

// Returns the size of the rows when no command matches. A caller that indexes with the result must
// therefore name a command that is among the rows.
std::size_t IndexOf(const CBindingEntries& vEntries, const std::string& strCommand)
{
    for (std::size_t i = 0; i < vEntries.size(); ++i)
        if (vEntries[i].m_strCommand == strCommand)
            return i;
    return vEntries.size();
}

// Each binding text as the control list reads its key and modifier; texts
// that name no key make no row.
TEST(KeyBindingFiles, EachBindingTextReadsAsItsKeyAndModifier)
{
    // A false bRow is a text that names a mouse or pad input, which the control list leaves out.
    // An empty binding, "()", is a different case: it keeps its row and only its key is empty.
    struct SCase
    {
        const char* szText;
        bool bRow;
        const char* szKey;
        const char* szModifier;
    } const kCases[] = {
        {"(MOD,(SINGLE,KEY_C),(SINGLE,KEY_LCONTROL))", true, "C", "LCONTROL"},
        {"STATE(SINGLE,KEY_D)", true, "D", ""},
        {"(SINGLE,KEY_RETURN) | (SINGLE,KEY_NUMPADENTER)", true, "RETURN", ""},
        {"(UP,KEY_TAB )", true, "TAB", ""},
        {"()", true, "", ""},
        {"(DOWN,MOUSE_LEFT)", false, "", ""},
        {"(SINGLE,PAD_CROSS)", false, "", ""},
        // Hostile texts: cut short, or a MOD without its second key.
        {"KEY", true, "", ""},
        {"(MOD,(SINGLE,KEY_X", true, "X", ""},
        {"(MOD,(SINGLE,KEY_X))", true, "X", ""},
    };
    for (const SCase& c : kCases)
    {
        // The camera context is left empty, so the rows are two headers and then the tested
        // command at index 2.
        const auto pTree = Parse(UserInputs("", Command("Cmd", c.szText)));
        ASSERT_NE(pTree, nullptr) << c.szText;
        const CBindingEntries vEntries = KB::ReadEntries(*pTree);
        // The two keyboard headers and, perhaps, the row.
        ASSERT_EQ(vEntries.size(), c.bRow ? 3u : 2u) << c.szText;
        if (!c.bRow)
            continue;
        EXPECT_EQ(vEntries[2].m_strKey, c.szKey) << c.szText;
        EXPECT_EQ(vEntries[2].m_strModifier, c.szModifier) << c.szText;
        // The row keeps the whole text next to what was read from it. The RETURN case reads only
        // the first of its two alternatives as the key, yet the text with both survives.
        EXPECT_EQ(vEntries[2].m_strBinding, c.szText);
    }
}

// Headers take an index each, the mouse context none; commands that lack
// their name or key make no row.
TEST(KeyBindingFiles, RowsComeInFileOrderWithAHeaderPerKeyboardContext)
{
    // The appended command has a key but no name, so it must not raise the row count.
    const auto pTree = Parse(UserInputs(CAMERA, HERO + "<Command><Key>(SINGLE,KEY_J)</Key></Command>"));
    ASSERT_NE(pTree, nullptr);
    const CBindingEntries vEntries = KB::ReadEntries(*pTree);
    // Two headers, three camera commands and five hero commands. The nameless command and the
    // three mouse commands add nothing.
    ASSERT_EQ(vEntries.size(), 2u + 3u + 5u);
    EXPECT_TRUE(vEntries[0].m_bHeader);
    EXPECT_EQ(vEntries[0].m_strGroup, "CAMERACOMMAND");
    EXPECT_EQ(vEntries[0].m_strContext, "CameraFree");
    EXPECT_TRUE(vEntries[4].m_bHeader);
    EXPECT_EQ(vEntries[4].m_strGroup, "HEROACTION");
    // The first command of the second group: three commands of the first + 2.
    EXPECT_EQ(IndexOf(vEntries, "MoveAction"), 5u);
    // SendBlaze was written with State 1 and Need 0, so a reader that mixed up the flags would
    // fail on one of the two checks.
    const CBindingEntry& blaze = vEntries[IndexOf(vEntries, "SendBlaze")];
    EXPECT_TRUE(blaze.m_bState);
    EXPECT_FALSE(blaze.m_bNeed);
    EXPECT_TRUE(vEntries[IndexOf(vEntries, "AttackAction")].m_bNeed);
    EXPECT_TRUE(vEntries[IndexOf(vEntries, "RotateLeft")].m_bSimple);
    for (const CBindingEntry& entry : vEntries)
        EXPECT_NE(entry.m_strContext, "MarrakMouse");
    // A file that cannot be opened reads as no rows rather than as an error the caller has to
    // catch.
    EXPECT_TRUE(KB::ReadFile(Sdk::CPath("/nonexistent/UserInputs.xml")).empty());
}

// A modifier gives the MOD form with the main key first, and the state flag puts STATE in front.
// With neither, the trigger word of the old text is kept: (UP,KEY_TAB) rebound to E becomes
// (UP,KEY_E), so an action that fired on release still does. An empty key is written as "()".
TEST(KeyBindingFiles, EachEntryIsWrittenInTheFormOfItsFlagsAndOldTrigger)
{
    struct SCase
    {
        const char* szKey;
        const char* szModifier;
        bool bState;
        const char* szOld;
        const char* szText;
    } const kCases[] = {
        {"C", "LCONTROL", false, "(SINGLE,KEY_R)", "(MOD,(SINGLE,KEY_C),(SINGLE,KEY_LCONTROL))"},
        {"C", "LCONTROL", true, "", "STATE(MOD,(SINGLE,KEY_C),(SINGLE,KEY_LCONTROL))"},
        {"D", "", true, "STATE(SINGLE,KEY_D)", "STATE(SINGLE,KEY_D)"},
        {"Q", "", true, "STATE(SINGLE,KEY_D)", "STATE(SINGLE,KEY_Q)"},
        {"E", "", false, "(UP,KEY_TAB)", "(UP,KEY_E)"},
        {"E", "", false, "(DOWN,KEY_TAB)", "(DOWN,KEY_E)"},
        {"E", "", false, "(SINGLE,KEY_R)", "(SINGLE,KEY_E)"},
        {"", "", false, "(SINGLE,KEY_R)", "()"},
    };
    for (const SCase& c : kCases)
    {
        // The constructor takes four flags in a row; the state flag is the eighth argument and the
        // need flag the ninth. A swap would compile without a word.
        const CBindingEntry entry("C", "G", "X", c.szKey, c.szModifier, c.szOld, false, c.bState, false, false);
        EXPECT_EQ(KB::BindingText(entry, c.szOld), c.szText) << c.szKey << " " << c.szOld;
    }
}

// Each test works on its own pair of files in a temporary folder: the user's document, which
// SaveEntries writes, and the game's contexts, which ApplyUserInputFiles fills from it. The paths
// are set in SetUp, so User and Contexts are of use only after it.
class KeyBindingSave : public testing::Test
{
protected:
    void SetUp() override
    {
        m_user = m_dir.WriteFile("Inputs/UserInputs.xml", UserInputs(CAMERA, HERO));
        // The value x marks a binding that was not yet taken from the user's document. Other has
        // no command there, so its own key must survive, and CAMERAFREE can be matched only
        // without regard to case.
        m_contexts = m_dir.WriteFile("Inputs/Inputs.xml",
                                     "<Inputs><Contexts><CAMERAFREE><RotateLeft>x</RotateLeft></CAMERAFREE><MarrakKey>"
                                     "<MoveAction>x</MoveAction><StopAction>x</StopAction><Other>(SINGLE,KEY_O)</Other>"
                                     "</MarrakKey><MarrakMouse><MouseAction>x</MouseAction></MarrakMouse>"
                                     "</Contexts></Inputs>");
    }
    Sdk::CPath User() const { return Sdk::CPath(m_user.string()); }
    Sdk::CPath Contexts() const { return Sdk::CPath(m_contexts.string()); }

    ::Test::COutputCapture m_output;
    ::Test::CTempDir m_dir;
    std::filesystem::path m_user;
    std::filesystem::path m_contexts;
};

// A rebind is written to the command of its name, even when the file was
// reordered since it was read; a mouse binding in a keyboard group keeps its
// text; the game's contexts then carry the user's keys.
TEST_F(KeyBindingSave, EntriesGoToTheirCommandsByNameAndTheContextsFollow)
{
    // The rows are read before the file is rewritten below, so their order and their set of
    // commands are out of date by the time they are saved.
    CBindingEntries vEntries = KB::ReadFile(User());
    ASSERT_FALSE(vEntries.empty());
    vEntries[IndexOf(vEntries, "MoveAction")].m_strKey = "E";
    vEntries[IndexOf(vEntries, "StopAction")].m_strKey = "X";
    vEntries[IndexOf(vEntries, "StopAction")].m_strModifier = "LSHIFT";
    // The file changes under the screen: commands swapped, a mouse one added.
    m_dir.WriteFile("Inputs/UserInputs.xml",
                    UserInputs(CAMERA, Command("StopAction", "(SINGLE,KEY_W)") + Command("Pick", "(DOWN,MOUSE_LEFT)") +
                                           Command("MoveAction", "(SINGLE,KEY_R)") +
                                           Command("AttackAction", "(SINGLE,KEY_A)", 1)));
    // The rows still hold ManipulateAction and SendBlaze, which the rewritten file lacks, and the
    // file has Pick, which the rows lack. The save succeeds all the same, because it matches by
    // name and skips what has no partner.
    ASSERT_EQ(KB::SaveEntries(vEntries, User()), KB::ESave::SAVED);
    const auto pUser = Load(m_user);
    ASSERT_NE(pUser, nullptr);
    EXPECT_EQ(KeyOf(*pUser, "MarrakKey", "MoveAction"), "(SINGLE,KEY_E)");
    EXPECT_EQ(KeyOf(*pUser, "MarrakKey", "StopAction"), "(MOD,(SINGLE,KEY_X),(SINGLE,KEY_LSHIFT))");
    EXPECT_EQ(KeyOf(*pUser, "MarrakKey", "Pick"), "(DOWN,MOUSE_LEFT)");
    EXPECT_EQ(KeyOf(*pUser, "CameraFree", "RotateLeft"), "STATE(SINGLE,KEY_D)");

    // SaveEntries is given only the user's document. The game's contexts change in this second
    // step, which reads that document back from disk, so the order of the two calls matters.
    ASSERT_TRUE(KB::ApplyUserInputFiles(User(), Contexts()));
    const auto pContexts = Load(m_contexts);
    ASSERT_NE(pContexts, nullptr);
    EXPECT_EQ(pContexts->GetChildString("Contexts/MarrakKey/MoveAction"), "(SINGLE,KEY_E)");
    EXPECT_EQ(pContexts->GetChildString("Contexts/MarrakKey/Other"), "(SINGLE,KEY_O)");
    // Context names are compared without case.
    EXPECT_EQ(pContexts->GetChildString("Contexts/CAMERAFREE/RotateLeft"), "STATE(SINGLE,KEY_D)");
    EXPECT_EQ(pContexts->GetChildString("Contexts/MarrakMouse/MouseAction"), "(DOWN,MOUSE_LEFT)");
}

// A needed command without a key, or a disk that fills up, leaves both
// documents as they were, byte for byte.
TEST_F(KeyBindingSave, ARefusedOrFailedSaveLeavesTheFilesWhole)
{
    // The raw bytes are kept rather than a parsed tree, so that even a rewrite with the same
    // content but another layout would be noticed.
    const std::string strBefore = ::Test::CTempDir::ReadFile(m_user);
    CBindingEntries vEntries = KB::ReadFile(User());
    // AttackAction is written with Need 1, so an empty key here has to stop the whole save, not
    // just leave out this row.
    vEntries[IndexOf(vEntries, "AttackAction")].m_strKey.clear();
    EXPECT_EQ(KB::SaveEntries(vEntries, User()), KB::ESave::NEED_KEY);
    EXPECT_EQ(::Test::CTempDir::ReadFile(m_user), strBefore);

    // With a key given again the rows are valid, so the size limit is the one thing left that can
    // stop the next save.
    vEntries[IndexOf(vEntries, "AttackAction")].m_strKey = "F";
    // The lambda yields whether the save reported SAVED, so a result of 0 stands for a save that
    // reported a failure.
    const int iResult =
        ::Test::SaveUnderFileSizeLimit([&] { return KB::SaveEntries(vEntries, User()) == KB::ESave::SAVED; }, 64);
    EXPECT_EQ(iResult, 0);
    EXPECT_EQ(::Test::CTempDir::ReadFile(m_user), strBefore);
    // Nothing but the two documents may be left in the folder: a partly written helper file would
    // show up in this list.
    EXPECT_EQ(::Test::NamesIn(m_dir / "Inputs"), (std::vector<std::string>{"Inputs.xml", "UserInputs.xml"}));

    // A missing user document has a result of its own and is not created from the rows.
    EXPECT_EQ(KB::SaveEntries(vEntries, Sdk::CPath((m_dir / "missing.xml").string())), KB::ESave::NO_FILE);
}

// A command name is one node's name of its context, never a path to another.
TEST_F(KeyBindingSave, AHostileCommandNameReachesNoOtherNode)
{
    // Both names contain a slash. The tree's lookups accept paths such as
    // Contexts/MarrakKey/MoveAction, so a name passed on as a path would climb out of its context
    // and overwrite the camera's binding.
    m_dir.WriteFile("Inputs/UserInputs.xml", UserInputs("", Command("../CAMERAFREE/RotateLeft", "(SINGLE,KEY_K)") +
                                                                Command("MoveAction/x", "(SINGLE,KEY_K)")));
    // Names that match no node are skipped and do not make the whole step fail.
    ASSERT_TRUE(KB::ApplyUserInputFiles(User(), Contexts()));
    const auto pContexts = Load(m_contexts);
    EXPECT_EQ(pContexts->GetChildString("Contexts/CAMERAFREE/RotateLeft"), "x");
    EXPECT_EQ(pContexts->GetChildString("Contexts/MarrakKey/MoveAction"), "x");
}

// A swap exchanges left and right in each mouse command and keeps the trigger around it:
// (UP,MOUSE_RIGHT) becomes (UP,MOUSE_LEFT), and a STATE form stays a STATE form. Saving the normal
// layout brings the first texts back.
TEST_F(KeyBindingSave, TheMouseLayoutIsReadAndWrittenFromTheFirstMouseCommand)
{
    EXPECT_FALSE(KB::IsMouseSwapped(User()));
    ASSERT_TRUE(KB::SaveMouseBindings(User(), true));
    EXPECT_TRUE(KB::IsMouseSwapped(User()));
    auto pUser = Load(m_user);
    EXPECT_EQ(KeyOf(*pUser, "MarrakMouse", "MouseAction"), "(DOWN,MOUSE_RIGHT)");
    EXPECT_EQ(KeyOf(*pUser, "MarrakMouse", "MoveLockedOnMousePos"), "STATE(SINGLE,MOUSE_LEFT)");
    EXPECT_EQ(KeyOf(*pUser, "MarrakMouse", "MoveUnLocked"), "(UP,MOUSE_LEFT)");
    ASSERT_TRUE(KB::SaveMouseBindings(User(), false));
    EXPECT_FALSE(KB::IsMouseSwapped(User()));
    pUser = Load(m_user);
    EXPECT_EQ(KeyOf(*pUser, "MarrakMouse", "MoveUnLocked"), "(UP,MOUSE_RIGHT)");
    // Keyboard keys are left alone.
    EXPECT_EQ(KeyOf(*pUser, "MarrakKey", "MoveAction"), "(SINGLE,KEY_R)");
    // Without a document the layout reads as not swapped, while saving reports failure.
    EXPECT_FALSE(KB::IsMouseSwapped(Sdk::CPath((m_dir / "missing.xml").string())));
    EXPECT_FALSE(KB::SaveMouseBindings(Sdk::CPath((m_dir / "missing.xml").string()), true));
}

TEST(KeyBindingNames, ScanCodesAreNamedAsDirectInputNamesThem)
{
    const std::pair<int, const char*> kCases[] = {
        {0x01, "KEY_ESCAPE"}, {0x12, "KEY_E"},           {0x1C, "KEY_RETURN"}, {0x1D, "KEY_LCONTROL"},
        {0x39, "KEY_SPACE"},  {0x9C, "KEY_NUMPADENTER"}, {0xB8, "KEY_RMENU"},  {0xED, "KEY_MEDIASELECT"},
        {0x00, "Error"},      {0x54, "Error"},           {0xEE, "Error"},      {-5, "Error"},
    };
    for (const auto& [iCode, szName] : kCases)
        EXPECT_EQ(KB::ScanCodeName(iCode), szName) << iCode;
    int iNamed = 0;
    // The count over the whole byte range notices a name added or lost at a code the table above
    // does not list.
    for (int i = 0; i < 256; ++i)
        iNamed += KB::ScanCodeName(i) != "Error";
    EXPECT_EQ(iNamed, 144);
}

TEST(KeyBindingNames, KeyTextsShowLabelsForLongNamesAndMarkMissingNeededKeys)
{
    const auto localise = [](const std::string& strLabel) { return "<" + strLabel + ">"; };
    struct SCase
    {
        const char* szKey;
        const char* szModifier;
        bool bNeed;
        const char* szText;
    } const kCases[] = {
        {"", "", true, "#color#bc4c00FF<MUSTBEDEFINE>#/color#"},
        {"", "", false, ""},
        {"C", "LCONTROL", false, "<LCONTROL> + C"},
        {"F4", "LMENU", false, "<LMENU> + <F4>"},
        {"RETURN", "", false, "<RETURN>"},
        {"R", "", true, "R"},
    };
    for (const SCase& c : kCases)
    {
        const CBindingEntry entry("C", "G", "X", c.szKey, c.szModifier, "", false, false, c.bNeed, false);
        EXPECT_EQ(KB::KeyText(entry, localise), c.szText);
    }
}

// The pop-up's capture over the default-like rows.
class KeyRegisterPopUp : public testing::Test
{
protected:
    // Scan codes.
    static constexpr int ESCAPE = 0x01, TAB = 0x0F, W = 0x11, E = 0x12, R = 0x13, P = 0x19, RETURN = 0x1C,
                         LCONTROL = 0x1D, A = 0x1E, C = 0x2E, X = 0x2D, LMENU = 0x38, F1 = 0x3B, NUMPADENTER = 0x9C;

    // Also called by hand before each case of the capture table, to bring the rows back to their
    // first state.
    void SetUp() override
    {
        m_vEntries = KB::ReadEntries(*Parse(UserInputs(CAMERA, HERO)));
        ASSERT_EQ(m_vEntries.size(), 10u);
    }
    CBindingEntry& Entry(const char* szCommand) { return m_vEntries[IndexOf(m_vEntries, szCommand)]; }
    // A failed ASSERT in this helper ends the helper only; the calling test goes on.
    void Open(const char* szCommand) { ASSERT_TRUE(m_register.Open(IndexOf(m_vEntries, szCommand))); }

    // Declared before the register, which is built over this vector and works on it in place. The
    // order of the two members must stay, so that the rows are built first and destroyed last.
    CBindingEntries m_vEntries;
    CKeyRegister m_register{m_vEntries, [](const std::string& strLabel) { return "<" + strLabel + ">"; }};
};

TEST_F(KeyRegisterPopUp, OnlyCommandRowsOpenIt)
{
    // Row 0 is a header and the size is one past the last row; neither names a command to bind.
    EXPECT_FALSE(m_register.Open(0));
    EXPECT_FALSE(m_register.Open(m_vEntries.size()));
    Open("MoveAction");
    EXPECT_TRUE(m_register.IsOpen());
    EXPECT_EQ(m_register.GetPreviousKey(), "R");
}

// Each capturing key as the pop-up's table has it.
TEST_F(KeyRegisterPopUp, EachKeyWhileCapturingEndsAsTheTableSays)
{
    // A free key is stored and closes the pop-up. A key that another command holds is stored too,
    // but the pop-up stays open with its question and nothing counts as changed yet. Return and
    // Escape depend on that question: Return is unavailable while capturing but confirms a
    // question, and Escape leaves the pop-up while capturing but only withdraws a question.
    // RotateLeft, with all its flags set, ignores LCONTROL.
    struct SCase
    {
        const char* szCommand;
        std::vector<int> viKeys;
        bool bOpen;
        const char* szText;
        const char* szConflict;
        bool bButtons;
        const char* szKey;
        const char* szModifier;
        bool bChanged;
    } const kCases[] = {
        {"MoveAction", {E}, false, "E", "", false, "E", "", true},
        {"MoveAction", {TAB}, true, "<UNAVAILABLE>", "", false, "R", "", false},
        {"MoveAction", {F1}, true, "<UNAVAILABLE>", "", false, "R", "", false},
        {"MoveAction", {RETURN}, true, "<UNAVAILABLE>", "", false, "R", "", false},
        {"MoveAction", {NUMPADENTER}, true, "<UNAVAILABLE>", "", false, "R", "", false},
        {"MoveAction", {0x54}, true, "<UNAVAILABLE>", "", false, "R", "", false},
        {"MoveAction", {E, ESCAPE}, false, "E", "", false, "E", "", true},
        {"MoveAction", {ESCAPE}, false, "", "", false, "R", "", false},
        {"MoveAction", {R}, false, "R", "", false, "R", "", true},
        {"MoveAction", {A}, true, "A", "AttackAction", true, "A", "", false},
        {"MoveAction", {LCONTROL}, true, "<LCONTROL>", "SendBlaze", true, "LCONTROL", "", false},
        {"MoveAction", {LMENU}, false, "<LMENU>", "", false, "LMENU", "", true},
        {"MoveAction", {LMENU, W}, false, "<LMENU>", "", false, "LMENU", "", true},
        {"RotateLeft", {LCONTROL}, true, "", "", false, "D", "", false},
        {"MoveAction", {LCONTROL, X}, false, "<LCONTROL> + X", "", false, "X", "LCONTROL", true},
        {"MoveAction", {LCONTROL, C}, false, "<LCONTROL> + C", "", false, "C", "LCONTROL", true},
        {"MoveAction", {A, ESCAPE}, true, "", "", false, "A", "", false},
        {"MoveAction", {A, RETURN}, false, "A", "AttackAction", false, "A", "", true},
    };
    // LCONTROL then C closes without a question although ManipulateAction holds C, because the
    // combination is compared as a whole. After LMENU the pop-up is already closed, so the W that
    // follows changes nothing.
    for (const SCase& c : kCases)
    {
        // The rows are renewed but the register is the one the last case used, so a view or
        // changed flag left over from it would fail the next case.
        SetUp();
        Open(c.szCommand);
        for (const int iKey : c.viKeys)
            m_register.KeyDown(iKey);
        const CKeyRegister::CView& kView = m_register.GetView();
        const std::string strWhat =
            std::string(c.szCommand) + " key " + std::to_string(c.viKeys[0]) + " of " + std::to_string(c.viKeys.size());
        EXPECT_EQ(m_register.IsOpen(), c.bOpen) << strWhat;
        EXPECT_EQ(kView.m_strText, c.szText) << strWhat;
        EXPECT_EQ(kView.m_strConflictCommand, c.szConflict) << strWhat;
        EXPECT_EQ(kView.m_bButtonsVisible, c.bButtons) << strWhat;
        // The stored key is checked apart from the changed flag: after A alone the row already
        // holds A while HasChanged is still false.
        EXPECT_EQ(Entry(c.szCommand).m_strKey, c.szKey) << strWhat;
        EXPECT_EQ(Entry(c.szCommand).m_strModifier, c.szModifier) << strWhat;
        EXPECT_EQ(m_register.HasChanged(), c.bChanged) << strWhat;
    }
}

// Alt with W or P is refused and withdraws the question; the modifier is
// still pending for the next key.
TEST_F(KeyRegisterPopUp, AltWithWOrPIsRefusedAndTheModifierStaysPending)
{
    // Without another holder LMENU would be taken at once and the pop-up would close. This row
    // makes it ask, which keeps the pop-up open for the second key.
    Entry("StopAction").m_strKey = "LMENU";
    Open("MoveAction");
    m_register.KeyDown(LMENU);
    ASSERT_TRUE(m_register.GetView().m_bButtonsVisible);
    m_register.KeyDown(P);
    EXPECT_EQ(m_register.GetView().m_strText, "<UNAVAILABLE>");
    EXPECT_FALSE(m_register.GetView().m_bButtonsVisible);
    EXPECT_TRUE(m_register.GetView().m_strConflictCommand.empty());
    EXPECT_TRUE(m_register.IsModifierPending());
    m_register.KeyDown(E);
    EXPECT_FALSE(m_register.IsOpen());
    EXPECT_EQ(Entry("MoveAction").m_strKey, "E");
    EXPECT_EQ(Entry("MoveAction").m_strModifier, "LMENU");
}

// OK takes the key from every other command that held it.
TEST_F(KeyRegisterPopUp, AConfirmedKeyIsTakenFromEveryOtherHolder)
{
    // Together with AttackAction, which has A from the start, three commands now hold the key.
    Entry("StopAction").m_strKey = "A";
    Entry("RotateRight").m_strKey = "A";
    Open("MoveAction");
    m_register.KeyDown(A);
    // The question names one holder only, the first in row order: RotateRight is row 2, StopAction
    // row 6 and AttackAction row 9.
    EXPECT_EQ(m_register.GetView().m_strConflictCommand, "RotateRight");
    m_register.Ok();
    EXPECT_FALSE(m_register.IsOpen());
    EXPECT_TRUE(m_register.HasChanged());
    EXPECT_EQ(Entry("MoveAction").m_strKey, "A");
    for (const char* szOther : {"StopAction", "RotateRight", "AttackAction"})
        EXPECT_TRUE(Entry(szOther).m_strKey.empty()) << szOther;
    // AttackAction needs a key: the next save refuses.
    EXPECT_EQ(KB::WriteEntries(m_vEntries, *Parse(UserInputs(CAMERA, HERO))), KB::ESave::NEED_KEY);
}

// Cancel withdraws the question and captures again; the modifier let go
// leaves the formed combination alone.
TEST_F(KeyRegisterPopUp, CancelCapturesAgainAndAKeyUpKeepsAFormedCombination)
{
    // Makes the combination itself collide, not just its modifier, so the second key press changes
    // the question from SendBlaze to StopAction.
    Entry("StopAction").m_strKey = "X";
    Entry("StopAction").m_strModifier = "LCONTROL";
    Open("MoveAction");
    m_register.KeyDown(LCONTROL);
    // SendBlaze holds LCONTROL alone: a question.
    EXPECT_EQ(m_register.GetView().m_strConflictCommand, "SendBlaze");
    m_register.KeyDown(X);
    EXPECT_EQ(m_register.GetView().m_strText, "<LCONTROL> + X");
    EXPECT_EQ(m_register.GetView().m_strConflictCommand, "StopAction");
    m_register.KeyUp();
    EXPECT_EQ(Entry("MoveAction").m_strModifier, "LCONTROL");
    // Cancel must drop the pending modifier as well: otherwise the E that follows would be stored
    // as LCONTROL + E.
    m_register.Cancel();
    EXPECT_TRUE(m_register.IsOpen());
    EXPECT_TRUE(m_register.GetView().m_strText.empty());
    EXPECT_FALSE(m_register.GetView().m_bButtonsVisible);
    m_register.KeyDown(E);
    EXPECT_FALSE(m_register.IsOpen());
    EXPECT_EQ(Entry("MoveAction").m_strKey, "E");
    EXPECT_EQ(Entry("MoveAction").m_strModifier, "");
    // The question about StopAction was withdrawn and not confirmed, so its key was not taken
    // away.
    EXPECT_EQ(Entry("StopAction").m_strKey, "X");
}
} // namespace
