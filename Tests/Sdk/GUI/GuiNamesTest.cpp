/*
 * Checks the translation from older GUI names to those CEGUI uses now: image names, event names
 * and property names. Image names are tested as plain text, while events and properties need a
 * live window, because what is accepted depends on its type. Names that cannot be translated must
 * be refused with a message, not an exception. The last test covers the guard that turns
 * exceptions into such messages.
 */
#include "Sdk/GUI/GuiNames.h"

#include "Sdk/GUI/GuiGuard.h"
#include "Sdk/GUI/GuiTestSystem.h"
#include "Support/OutputCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// One older image name and the collection path expected for it, where an empty result means
// refused.
struct CImageCase
{
    const char* szIn;
    const char* szOut;
};

TEST(GuiImageName, OlderNamesBecomeCollectionPaths)
{
    // "set:A image:B" becomes "A/B", and a name already in the new form passes unchanged. Extra
    // spaces are dropped, but a missing part, trailing words or a newline between the parts gives
    // an empty result.
    const CImageCase cases[] = {
        {"set:Marrak image:Begin_BlueTeamName", "Marrak/Begin_BlueTeamName"},
        {"  set:TEXTURE_GUI   image:Crow ", "TEXTURE_GUI/Crow"},
        {"TEXTURE_GUI/Crow", "TEXTURE_GUI/Crow"},
        {"", ""},
        {"set:", ""},
        {"set:A", ""},
        {"set:A image:", ""},
        {"set: image:B", ""},
        {"set:A image:B trailing", ""},
        {"set:A imag:B", ""},
        {"set:A\nimage:B", ""},
    };
    for (const CImageCase& c : cases)
    {
        EXPECT_EQ(Sdk::ToGuiImageName(c.szIn), c.szOut) << '"' << c.szIn << '"';
    }
}

class GuiNamesTest : public ::testing::Test
{
protected:
    ::Test::COutputCapture m_output;
    ::Test::CGuiTestSystem m_gui;

    // Windows made here are siblings under the root, so each needs a name of its own within one
    // test.
    CEGUI::Window* Make(const char* szType, const char* szName)
    {
        CEGUI::Window* pWindow = CEGUI::WindowManager::getSingleton().createWindow(szType, szName);
        m_gui.Root()->addChild(pWindow);
        return pWindow;
    }
};

struct CEventCase
{
    const char* szType;
    const char* szName;
    // Also decides which checks run: a null expects the "unknown event" message, a name expects
    // silence.
    const char* szResolved; // null: refused
};

TEST_F(GuiNamesTest, EventNamesAreMappedAndUnknownOnesRefused)
{
    // The same event can be known on one type and refused on another: DragStarted works on a
    // DragContainer but not on a DefaultWindow. Matching is exact, so a different case or a
    // trailing newline is refused. Each refused pair appears once, since a repeat would print
    // nothing.
    const CEventCase cases[] = {
        {"DefaultWindow", "MouseEnter", "MouseEntersSurface"},
        {"DefaultWindow", "MouseLeave", "MouseLeavesSurface"},
        {"DefaultWindow", "MouseClick", "MouseClick"},
        {"CEGUI/ToggleButton", "CheckStateChanged", "SelectStateChanged"},
        {"CEGUI/Scrollbar", "ScrollPosChanged", "ScrollPositionChanged"},
        {"CEGUI/PushButton", "Clicked", "Clicked"},
        {"DragContainer", "DragStarted", "DragStarted"},
        {"DragContainer", "DragEnded", "DragEnded"},
        {"DefaultWindow", "DragStarted", nullptr},
        {"DefaultWindow", "Clicked", nullptr},
        {"DefaultWindow", "", nullptr},
        {"DefaultWindow", "mouseenter", nullptr},
        {"CEGUI/PushButton", "Clicked\n", nullptr},
    };
    int iIndex = 0;
    for (const CEventCase& c : cases)
    {
        m_output.Clear();
        // The running index gives W0, W1 and so on, which keeps the sibling names distinct.
        CEGUI::Window* pWindow = Make(c.szType, ("W" + std::to_string(iIndex++)).c_str());
        CEGUI::String strResolved;
        bool bFound = Sdk::ResolveGuiEventName(*pWindow, c.szName, strResolved);
        EXPECT_EQ(bFound, c.szResolved != nullptr) << c.szName;
        if (c.szResolved)
        {
            EXPECT_EQ(strResolved, c.szResolved);
            EXPECT_TRUE(m_output.Messages().empty());
        }
        else
        {
            EXPECT_TRUE(m_output.Contains("unknown event")) << c.szName;
        }
    }
}

// A screen registers the same events on all its windows: an event that a
// kind of window does not fire is told once for that kind.
TEST_F(GuiNamesTest, AnUnknownEventIsToldOnceForEachKindOfWindow)
{
    CEGUI::String strResolved;
    m_output.Clear();
    for (int i = 0; i < 3; ++i)
    {
        CEGUI::Window* pWindow = Make("DefaultWindow", ("Plain" + std::to_string(i)).c_str());
        EXPECT_FALSE(Sdk::ResolveGuiEventName(*pWindow, "DropListRemoved", strResolved));
    }
    // Counts the messages that contain the given text, so a caller can match with or without the
    // window type.
    const auto told = [&](const std::string& strPart)
    {
        const std::vector<std::string> texts = m_output.Texts();
        return std::count_if(texts.begin(), texts.end(),
                             [&](const std::string& strText) { return strText.find(strPart) != std::string::npos; });
    };
    // Three windows of one type asked for the event, yet a single line is expected.
    EXPECT_EQ(told("unknown event \"DropListRemoved\" on DefaultWindow windows"), 1);
    CEGUI::Window* pButton = Make("CEGUI/PushButton", "Pushed");
    EXPECT_FALSE(Sdk::ResolveGuiEventName(*pButton, "DropListRemoved", strResolved));
    // This shorter text matches the lines of both types: one for DefaultWindow and one for the
    // button make two.
    EXPECT_EQ(told("unknown event \"DropListRemoved\""), 2);
}

TEST_F(GuiNamesTest, OlderPropertyNamesSetTheCurrentProperties)
{
    CEGUI::Window* pWindow = Make("CEGUI/PushButton", "Button");
    // The value is a pair of scale and offset per axis: half the parent's width, then a quarter of
    // its height plus 4 pixels.
    EXPECT_TRUE(Sdk::SetGuiProperty(*pWindow, "UnifiedSize", "{{0.5,0},{0.25,4}}"));
    EXPECT_EQ(pWindow->getSize(), CEGUI::USize(CEGUI::UDim(0.5f, 0), CEGUI::UDim(0.25f, 4)));
    EXPECT_TRUE(Sdk::SetGuiProperty(*pWindow, "UnifiedPosition", "{{0,10},{0,20}}"));
    EXPECT_EQ(pWindow->getPosition(), CEGUI::UVector2(CEGUI::UDim(0, 10), CEGUI::UDim(0, 20)));
    EXPECT_TRUE(Sdk::SetGuiProperty(*pWindow, "RiseOnClick", "false"));
    EXPECT_FALSE(pWindow->isRiseOnClickEnabled());
    EXPECT_TRUE(Sdk::SetGuiProperty(*pWindow, "Alpha", "0.5"));
    std::string strValue;
    EXPECT_TRUE(Sdk::GetGuiProperty(*pWindow, "Alpha", strValue));
    EXPECT_EQ(strValue, "0.5");
    // Accepted names, old or current, must pass in silence. The two failing calls below rely on
    // the output being empty up to here.
    EXPECT_TRUE(m_output.Messages().empty());

    EXPECT_FALSE(Sdk::SetGuiProperty(*pWindow, "NoSuchProperty", "1"));
    EXPECT_FALSE(Sdk::GetGuiProperty(*pWindow, "NoSuchProperty", strValue));
    // One message comes from the failed set and one from the failed get, so reading and writing
    // both report.
    EXPECT_EQ(m_output.Count("GUI: unknown property \"NoSuchProperty\""), 2u);
}

TEST_F(GuiNamesTest, CeguiExceptionIsCaughtAndReportedAsWarning)
{
    CEGUI::Window* pWindow = Make("DefaultWindow", "Text");
    // CEGUI throws for a window renderer it does not know.
    EXPECT_FALSE(Sdk::SetGuiProperty(*pWindow, "WindowRenderer", "No/SuchRenderer"));
    // Exactly one message, at warning level: a caught exception must not be reported a second time
    // on its way out.
    ASSERT_EQ(m_output.Messages().size(), 1u);
    EXPECT_EQ(m_output.Messages()[0].iLevel, Sdk::OUTPUT_WARNING);
    EXPECT_TRUE(m_output.Contains("setting a property failed")) << m_output.Messages()[0].strText;
    EXPECT_TRUE(m_output.Contains("No/SuchRenderer"));

    m_output.Clear();
    // CEGUI's getChild throws when the name is absent. The guard answers false and puts its first
    // argument into the message.
    EXPECT_FALSE(Sdk::GuiGuard("finding a window", [&] { m_gui.Root()->getChild("Missing"); }));
    EXPECT_TRUE(m_output.Contains("finding a window failed"));
    // An int is no std::exception and has no text to show, so the guard needs a catch-all besides
    // its typed handlers.
    EXPECT_FALSE(Sdk::GuiGuard("anything", [] { throw 3; }));
    EXPECT_TRUE(m_output.Contains("unknown exception"));
}
} // namespace
