/*
 * Checks how the older slash-joined full names, such as "home/Window/Carac/PV/Add", lead to
 * windows in CEGUI, where a window itself carries only its leaf name. The tests build a small tree
 * by hand, register its root under a name, then look windows up by full name. They then destroy,
 * add or clash windows and check that the registry and the real CEGUI tree still agree. Refusals
 * are checked twice: by the returned value and by the captured message.
 */
#include "Sdk/GUI/GuiFullNames.h"

#include "Sdk/GUI/GuiTestSystem.h"
#include "Support/OutputCapture.h"

#include <gtest/gtest.h>

namespace
{
// The registry is the last member, so it is destroyed first, while the CEGUI system that owns the
// windows is still up.
class GuiFullNamesTest : public ::testing::Test
{
protected:
    ::Test::COutputCapture m_output;
    ::Test::CGuiTestSystem m_gui;
    Sdk::CGuiFullNames m_names;

    // CEGUI owns the new window once it is attached, so the tests hold plain pointers and free
    // nothing themselves.
    static CEGUI::Window* Child(CEGUI::Window* pParent, const char* szName, const char* szType = "DefaultWindow")
    {
        CEGUI::Window* pWindow = CEGUI::WindowManager::getSingleton().createWindow(szType, szName);
        pParent->addChild(pWindow);
        return pWindow;
    }

    // The tree a layout "home" gives: home/Window/Carac/PV/Add, with an automatic child.
    CEGUI::Window* MakeHome()
    {
        CEGUI::Window* pHome = Child(m_gui.Root(), "home");
        CEGUI::Window* pPv = Child(Child(Child(pHome, "Window"), "Carac"), "PV");
        Child(pPv, "Add");
        Child(pPv, "__auto_titlebar__");
        return pHome;
    }
};

TEST_F(GuiFullNamesTest, OlderFullNameFindsTheWindow)
{
    CEGUI::Window* pHome = MakeHome();
    ASSERT_TRUE(m_names.RegisterTree(pHome, "home"));
    CEGUI::Window* pAdd = pHome->getChild("Window/Carac/PV/Add");
    EXPECT_EQ(m_names.Find("home/Window/Carac/PV/Add"), pAdd);
    EXPECT_EQ(m_names.GetFullName(pAdd), "home/Window/Carac/PV/Add");
    EXPECT_EQ(m_names.Find("home"), pHome);
    // An automatic child joins its parent's full name without a slash, whereas CEGUI's own path to
    // the same window has one.
    EXPECT_EQ(m_names.Find("home/Window/Carac/PV__auto_titlebar__"),
              pHome->getChild("Window/Carac/PV/__auto_titlebar__"));
    // A lookup needs the exact full name: a bare leaf, a trailing slash and an empty name each
    // give null.
    EXPECT_EQ(m_names.Find("Add"), nullptr);
    EXPECT_EQ(m_names.Find("home/Window/Carac/PV/Add/"), nullptr);
    EXPECT_EQ(m_names.Find(""), nullptr);
    // The six are home, Window, Carac, PV, Add and the automatic child, which is counted as well.
    EXPECT_EQ(m_names.GetCount(), 6u);
}

TEST_F(GuiFullNamesTest, AutomaticChildMadeLaterIsFoundThroughItsParent)
{
    CEGUI::Window* pHome = MakeHome();
    ASSERT_TRUE(m_names.RegisterTree(pHome, "home"));
    // Attached after registration, so the walk over the tree cannot have seen it. The lookup has
    // to reach it through the registered parent.
    CEGUI::Window* pLate = Child(pHome, "__auto_vscrollbar__");
    EXPECT_EQ(m_names.Find("home__auto_vscrollbar__"), pLate);
    EXPECT_EQ(m_names.Find("home__auto_missing__"), nullptr);
    EXPECT_EQ(m_names.Find("__auto_vscrollbar__"), nullptr);
}

TEST_F(GuiFullNamesTest, DestroyedWindowsLeaveTheRegistry)
{
    CEGUI::Window* pHome = MakeHome();
    ASSERT_TRUE(m_names.RegisterTree(pHome, "home"));
    // Destroying Carac takes PV, Add and the automatic child along, so four of the six names go
    // and two are left.
    CEGUI::WindowManager::getSingleton().destroyWindow(pHome->getChild("Window/Carac"));
    EXPECT_EQ(m_names.Find("home/Window/Carac/PV/Add"), nullptr);
    EXPECT_EQ(m_names.Find("home/Window/Carac"), nullptr);
    EXPECT_EQ(m_names.GetCount(), 2u);
    // Only the names are dropped here. The home window lives on, which lets it be registered again
    // below.
    m_names.UnregisterTree(pHome);
    EXPECT_EQ(m_names.GetCount(), 0u);
    // Names freed by destruction can be taken again.
    EXPECT_TRUE(m_names.RegisterTree(pHome, "home"));
}

TEST_F(GuiFullNamesTest, SecondTreeUnderATakenNameIsRefused)
{
    CEGUI::Window* pHome = MakeHome();
    ASSERT_TRUE(m_names.RegisterTree(pHome, "home"));
    CEGUI::Window* pOther = Child(m_gui.Root(), "other");
    // The refused call must leave the first owner of the name in place, hence the lookup that
    // follows.
    EXPECT_FALSE(m_names.RegisterTree(pOther, "home"));
    EXPECT_EQ(m_names.Find("home"), pHome);
    EXPECT_TRUE(m_output.Contains("already taken"));
    // The same window under a second name is refused too.
    EXPECT_FALSE(m_names.RegisterTree(pHome, "elsewhere"));
    EXPECT_EQ(m_names.Find("elsewhere"), nullptr);
}

// The leaf is a std::string, not a C string, so that a case can hold a NUL byte in its middle.
struct CNameCase
{
    std::string strLeaf;
    bool bCreated;
};

TEST_F(GuiFullNamesTest, CreatedChildrenTakeLeafNamesAndClashesAreRefused)
{
    CEGUI::Window* pHome = MakeHome();
    ASSERT_TRUE(m_names.RegisterTree(pHome, "home"));
    CEGUI::Window* pPv = m_names.Find("home/Window/Carac/PV");
    CEGUI::Window* pAdd = m_names.Find("home/Window/Carac/PV/Add");
    using namespace std::string_literals;
    // The cases run in this order on one parent, and the second "Remove" is refused only because
    // the first one was made. The lengths 255 and 256 mark both sides of the limit.
    const CNameCase cases[] = {
        {"Remove", true},
        {"Add", false},        // a child of that name exists
        {"Remove", false},     // made just above
        {"", false},           //
        {"a/b", false},        // would read as a path
        {"../Add", false},     //
        {".", false},          //
        {"..", false},         //
        {"__auto_x__", false}, // CEGUI's own children
        {"Player #color#FF0000FFRed[colour='FF00FF00']", true},
        {"H\xC3\xA9ros \xE2\x82\xAC \xF0\x9F\x98\x80", true},
        {std::string(255, 'x'), true},
        {std::string(256, 'y'), false},
        {std::string(5000, 'z'), false},
        // CEGUI would cut the name at the NUL, or decode bytes that are no UTF-8.
        {"Rem\0ove"s, false},
        {"Ab\xFF", false},
        {"\xC0\xAF", false},         // overlong '/'
        {"\xE0\x80\xAF", false},     // overlong '/'
        {"\xED\xA0\x80", false},     // a surrogate
        {"\xF4\x90\x80\x80", false}, // past U+10FFFF
        {"\xC3", false},             // cut short
        {"line\nbreak", false},
        {"tab\t", false},
        {"del\x7F", false},
        {"c1\xC2\x85", false},
    };
    for (const CNameCase& c : cases)
    {
        // Without this, the refusal message of an earlier case could satisfy the check of a later
        // one.
        m_output.Clear();
        // Counting children shows that a refused name leaves no window attached behind it.
        size_t uiChildren = pPv->getChildCount();
        CEGUI::Window* pWindow = m_names.CreateChild(pPv, "DefaultWindow", c.strLeaf);
        EXPECT_EQ(pWindow != nullptr, c.bCreated) << c.strLeaf;
        EXPECT_EQ(pPv->getChildCount(), uiChildren + (c.bCreated ? 1 : 0));
        if (pWindow)
        {
            EXPECT_EQ(m_names.Find("home/Window/Carac/PV/" + c.strLeaf), pWindow);
            EXPECT_EQ(std::string(pWindow->getName().c_str()), c.strLeaf);
            EXPECT_EQ(pWindow->getParent(), pPv);
        }
        else
        {
            EXPECT_TRUE(m_output.Contains("the name is refused")) << c.strLeaf;
        }
    }
    // The refused "Add" must not have replaced the window that already had that name, neither in
    // the registry nor in CEGUI's tree.
    EXPECT_EQ(m_names.Find("home/Window/Carac/PV/Add"), pAdd);
    EXPECT_EQ(pPv->getChild("Add"), pAdd);
}

TEST_F(GuiFullNamesTest, UnknownWindowTypeIsReportedNotThrown)
{
    CEGUI::Window* pHome = MakeHome();
    ASSERT_TRUE(m_names.RegisterTree(pHome, "home"));
    // CEGUI throws for a type it has no factory for. The caller must see null and a message
    // instead, with no name or child left over.
    EXPECT_EQ(m_names.CreateChild(pHome, "No/SuchType", "Fresh"), nullptr);
    EXPECT_TRUE(m_output.Contains("creating a window failed"));
    EXPECT_EQ(m_names.Find("home/Fresh"), nullptr);
    EXPECT_FALSE(pHome->isChild("Fresh"));
}

TEST_F(GuiFullNamesTest, DeepTreeRegistersWithoutRecursion)
{
    CEGUI::Window* pWindow = Child(m_gui.Root(), "deep");
    std::string strName = "deep";
    // Every level may use the same leaf because only siblings need distinct names. The final full
    // name is "deep" plus 500 times "/d", which makes 1004 characters.
    for (int i = 0; i < 500; ++i)
    {
        pWindow = Child(pWindow, "d");
        strName += "/d";
    }
    EXPECT_TRUE(m_names.RegisterTree(m_gui.Root()->getChild("deep"), "deep"));
    EXPECT_EQ(m_names.Find(strName), pWindow);
}
} // namespace
