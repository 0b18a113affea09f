/*
 * Turns older CEGUI names for events, properties and images into current ones, and checks them
 * before the library sees them. Property calls rename first, then test that the property is
 * present, then run the CEGUI call inside GuiGuard. Event names are renamed and then looked up in
 * a fixed list that pairs each name with a test on the window. The only state kept between calls
 * is that list and the record of warnings already given.
 */
#include "Sdk/GUI/GuiNames.h"

#include "Sdk/Common/Output.h"
#include "Sdk/GUI/GuiGuard.h"

#include <CEGUI/CEGUI.h>
#include <CEGUI/PropertySet.h>
#include <CEGUI/String.h>

#include <mutex>
#include <set>
#include <utility>
#include <vector>

namespace Sdk
{
namespace
{
struct CRename
{
    const char* szOld;
    const char* szNew;
};

constexpr CRename kEventRenames[] = {
    {"MouseEnter", "MouseEntersSurface"},
    {"MouseLeave", "MouseLeavesSurface"},
    {"CheckStateChanged", "SelectStateChanged"},
    {"ScrollPosChanged", "ScrollPositionChanged"},
};

constexpr CRename kPropertyRenames[] = {
    {"UnifiedPosition", "Position"}, {"UnifiedSize", "Size"},       {"UnifiedAreaRect", "Area"},
    {"UnifiedMinSize", "MinSize"},   {"UnifiedMaxSize", "MaxSize"}, {"RiseOnClick", "RiseOnClickEnabled"},
};

// Compares whole names, case included, and makes a single pass: "UnifiedSize" gives "Size", while
// "Size" matches no old name and comes back as it is. The result is not looked up again, so a new
// name that equals another row's old name would not be mapped further.
template <size_t N> std::string Rename(const CRename (&table)[N], const std::string& strName)
{
    for (const CRename& rename : table)
    {
        if (strName == rename.szOld)
        {
            return rename.szNew;
        }
    }
    return strName;
}

// CEGUI makes an event on its first subscription, whatever its name: the
// events each kind of window fires are listed here.
struct CKnownEvent
{
    // Points at the library's own static string, so the list holds no copy of the name.
    const CEGUI::String* pName;
    bool (*isFiredBy)(CEGUI::Window&);
};

bool AnyWindow(CEGUI::Window&)
{
    return true;
}

// Derived widgets count as well: a combo box's drop list passes as a Listbox.
template <class TWindow> bool IsA(CEGUI::Window& window)
{
    return dynamic_cast<TWindow*>(&window) != nullptr;
}

const std::vector<CKnownEvent>& KnownEvents()
{
    using namespace CEGUI;
    // Built on the first call and kept from then on. Widget classes can share an event name, so a
    // name may stand in several rows with different tests. An event missing here cannot be
    // subscribed to through ResolveGuiEventName, so a newly used one needs a row with the class
    // that fires it.
    static const std::vector<CKnownEvent> events = {
        {&Window::EventUpdated, AnyWindow},
        {&Window::EventParentSized, AnyWindow},
        {&Window::EventSized, AnyWindow},
        {&Window::EventMoved, AnyWindow},
        {&Window::EventTextChanged, AnyWindow},
        {&Window::EventFontChanged, AnyWindow},
        {&Window::EventAlphaChanged, AnyWindow},
        {&Window::EventShown, AnyWindow},
        {&Window::EventHidden, AnyWindow},
        {&Window::EventEnabled, AnyWindow},
        {&Window::EventDisabled, AnyWindow},
        {&Window::EventActivated, AnyWindow},
        {&Window::EventDeactivated, AnyWindow},
        {&Window::EventDestructionStarted, AnyWindow},
        {&Window::EventInputCaptureGained, AnyWindow},
        {&Window::EventInputCaptureLost, AnyWindow},
        {&Window::EventMouseEntersArea, AnyWindow},
        {&Window::EventMouseLeavesArea, AnyWindow},
        {&Window::EventMouseEntersSurface, AnyWindow},
        {&Window::EventMouseLeavesSurface, AnyWindow},
        {&Window::EventMouseMove, AnyWindow},
        {&Window::EventMouseWheel, AnyWindow},
        {&Window::EventMouseButtonDown, AnyWindow},
        {&Window::EventMouseButtonUp, AnyWindow},
        {&Window::EventMouseClick, AnyWindow},
        {&Window::EventMouseDoubleClick, AnyWindow},
        {&Window::EventMouseTripleClick, AnyWindow},
        {&Window::EventKeyDown, AnyWindow},
        {&Window::EventKeyUp, AnyWindow},
        {&Window::EventCharacterKey, AnyWindow},
        {&Window::EventDragDropItemEnters, AnyWindow},
        {&Window::EventDragDropItemLeaves, AnyWindow},
        {&Window::EventDragDropItemDropped, AnyWindow},
        {&Window::EventChildAdded, AnyWindow},
        {&Window::EventChildRemoved, AnyWindow},
        {&Window::EventZOrderChanged, AnyWindow},
        {&PushButton::EventClicked, IsA<PushButton>},
        {&ToggleButton::EventSelectStateChanged, IsA<ToggleButton>},
        {&Scrollbar::EventScrollPositionChanged, IsA<Scrollbar>},
        {&Scrollbar::EventThumbTrackStarted, IsA<Scrollbar>},
        {&Scrollbar::EventThumbTrackEnded, IsA<Scrollbar>},
        {&Slider::EventValueChanged, IsA<Slider>},
        {&Editbox::EventTextAccepted, IsA<Editbox>},
        {&Editbox::EventCaretMoved, IsA<Editbox>},
        {&Editbox::EventEditboxFull, IsA<Editbox>},
        {&Listbox::EventSelectionChanged, IsA<Listbox>},
        {&Listbox::EventListContentsChanged, IsA<Listbox>},
        {&MultiColumnList::EventSelectionChanged, IsA<MultiColumnList>},
        {&MultiColumnList::EventListContentsChanged, IsA<MultiColumnList>},
        {&Combobox::EventListSelectionAccepted, IsA<Combobox>},
        {&Combobox::EventListSelectionChanged, IsA<Combobox>},
        {&Combobox::EventDropListDisplayed, IsA<Combobox>},
        {&Combobox::EventDropListRemoved, IsA<Combobox>},
        {&Combobox::EventTextAccepted, IsA<Combobox>},
        {&TabControl::EventSelectionChanged, IsA<TabControl>},
        {&FrameWindow::EventCloseClicked, IsA<FrameWindow>},
        {&ProgressBar::EventProgressChanged, IsA<ProgressBar>},
        {&ProgressBar::EventProgressDone, IsA<ProgressBar>},
        {&Spinner::EventValueChanged, IsA<Spinner>},
        {&DragContainer::EventDragStarted, IsA<DragContainer>},
        {&DragContainer::EventDragEnded, IsA<DragContainer>},
        {&DragContainer::EventDragPositionChanged, IsA<DragContainer>},
    };
    return events;
}

bool IsNameChar(char c)
{
    // Spaces, tabs, other control characters and DEL end a name, and so do bytes from 0x80 up
    // where char is signed.
    return c > ' ' && c != 0x7F;
}

bool IsImageProperty(const std::string& strName)
{
    // Every image property of the looks ends in "Image" ("Image", "NormalImage", "MouseCursorImage"...).
    return strName.size() >= 5 && strName.compare(strName.size() - 5, 5, "Image") == 0;
}
} // namespace

// Walks the string with one index for each boundary. For "set:Btn image:Up", the set name runs
// from 4 to 7, the image tag starts at 8 and the image name runs from 14 to 16, which gives
// "Btn/Up".
std::string ToGuiImageName(const std::string& strName)
{
    static const char kSet[] = "set:";
    static const char kImage[] = "image:";
    size_t uiStart = strName.find_first_not_of(' ');
    // The npos test has to come first, since compare throws for a position past the end. A string
    // that is empty or only spaces leaves here unchanged.
    if (uiStart == std::string::npos || strName.compare(uiStart, 4, kSet) != 0)
    {
        return strName;
    }
    size_t uiSet = uiStart + 4;
    size_t uiSetEnd = uiSet;
    while (uiSetEnd < strName.size() && IsNameChar(strName[uiSetEnd]))
    {
        ++uiSetEnd;
    }
    size_t uiImageTag = strName.find_first_not_of(' ', uiSetEnd);
    // The set name runs on to a space or control character, so "set:Aimage:B" is read as one set
    // name reaching the end of the string and is refused, as are "set: image:B" and "set:A".
    if (uiSetEnd == uiSet || uiSetEnd == strName.size() || uiImageTag == std::string::npos ||
        strName.compare(uiImageTag, 6, kImage) != 0)
    {
        return std::string();
    }
    size_t uiImage = uiImageTag + 6;
    size_t uiImageEnd = uiImage;
    while (uiImageEnd < strName.size() && IsNameChar(strName[uiImageEnd]))
    {
        ++uiImageEnd;
    }
    // Only spaces may follow the image name: "set:A image:B C" gives an empty name.
    if (uiImageEnd == uiImage || strName.find_first_not_of(' ', uiImageEnd) != std::string::npos)
    {
        return std::string();
    }
    return strName.substr(uiSet, uiSetEnd - uiSet) + "/" + strName.substr(uiImage, uiImageEnd - uiImage);
}

bool ResolveGuiEventName(CEGUI::Window& window, const std::string& strName, CEGUI::String& strResolved)
{
    std::string strCurrent = Rename(kEventRenames, strName);
    // The cast picks the constructor that decodes UTF-8; a plain char pointer would be taken as
    // one code point per byte.
    CEGUI::String strCegui(reinterpret_cast<const CEGUI::utf8*>(strCurrent.c_str()));
    for (const CKnownEvent& event : KnownEvents())
    {
        // A name that matches on the wrong kind of window does not end the search, because a later
        // row may hold the same name for this window's class. strResolved is written only on
        // success.
        if (*event.pName == strCegui && event.isFiredBy(window))
        {
            strResolved = strCegui;
            return true;
        }
    }
    // Every window a screen registers asks for the same events: tell each
    // name once for each kind of window, not once for each window.
    static std::mutex s_kWarnedMutex;
    static std::set<std::pair<std::string, std::string>> s_kWarned;
    bool bFirst = false;
    {
        const std::lock_guard<std::mutex> kLock(s_kWarnedMutex);
        // The key holds the name as the caller gave it, so an older name and its current form are
        // each told once. The lock covers only this insertion, and the warning is written after it
        // is released.
        bFirst = s_kWarned.emplace(window.getType().c_str(), strName).second;
    }
    if (bFirst)
        SDK_WARNING("GUI: unknown event \"%s\" on %s windows", strName.c_str(), window.getType().c_str());
    return false;
}

std::string ToGuiPropertyName(const std::string& strName)
{
    return Rename(kPropertyRenames, strName);
}

bool SetGuiProperty(CEGUI::PropertySet& properties, const std::string& strName, const std::string& strValue)
{
    std::string strCurrent = ToGuiPropertyName(strName);
    CEGUI::String strCegui(reinterpret_cast<const CEGUI::utf8*>(strCurrent.c_str()));
    if (!properties.isPropertyPresent(strCegui))
    {
        SDK_WARNING("GUI: unknown property \"%s\"", strName.c_str());
        return false;
    }
    // The test uses the renamed property, and a malformed "set:" value is still passed on, as an
    // empty string.
    std::string strConverted = IsImageProperty(strCurrent) ? ToGuiImageName(strValue) : strValue;
    return GuiGuard("setting a property",
                    [&] {
                        properties.setProperty(
                            strCegui, CEGUI::String(reinterpret_cast<const CEGUI::utf8*>(strConverted.c_str())));
                    });
}

// Values come back in the library's current form: an image set as "set:S image:I" reads as "S/I".
// For an unknown property strValue keeps what it held.
bool GetGuiProperty(const CEGUI::PropertySet& properties, const std::string& strName, std::string& strValue)
{
    std::string strCurrent = ToGuiPropertyName(strName);
    CEGUI::String strCegui(reinterpret_cast<const CEGUI::utf8*>(strCurrent.c_str()));
    if (!properties.isPropertyPresent(strCegui))
    {
        SDK_WARNING("GUI: unknown property \"%s\"", strName.c_str());
        return false;
    }
    return GuiGuard("reading a property", [&] { strValue = properties.getProperty(strCegui).c_str(); });
}
} // namespace Sdk
