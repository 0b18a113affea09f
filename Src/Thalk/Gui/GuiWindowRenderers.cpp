// The game's window renderers: CEGUI's standard renderer of each widget under
// the name the game's looks give it.
#include "Thalk/Gui/GuiSystem.h"

#include "Sdk/GUI/ListboxItemEx.h"

#include <CEGUI/WindowRendererSets/Core/Button.h>
#include <CEGUI/WindowRendererSets/Core/Default.h>
#include <CEGUI/WindowRendererSets/Core/Editbox.h>
#include <CEGUI/WindowRendererSets/Core/FrameWindow.h>
#include <CEGUI/WindowRendererSets/Core/ItemEntry.h>
#include <CEGUI/WindowRendererSets/Core/ItemListbox.h>
#include <CEGUI/WindowRendererSets/Core/ListHeader.h>
#include <CEGUI/WindowRendererSets/Core/ListHeaderSegment.h>
#include <CEGUI/WindowRendererSets/Core/Listbox.h>
#include <CEGUI/WindowRendererSets/Core/MenuItem.h>
#include <CEGUI/WindowRendererSets/Core/Menubar.h>
#include <CEGUI/WindowRendererSets/Core/MultiColumnList.h>
#include <CEGUI/WindowRendererSets/Core/MultiLineEditbox.h>
#include <CEGUI/WindowRendererSets/Core/PopupMenu.h>
#include <CEGUI/WindowRendererSets/Core/ProgressBar.h>
#include <CEGUI/WindowRendererSets/Core/ScrollablePane.h>
#include <CEGUI/WindowRendererSets/Core/Scrollbar.h>
#include <CEGUI/WindowRendererSets/Core/Slider.h>
#include <CEGUI/WindowRendererSets/Core/Static.h>
#include <CEGUI/WindowRendererSets/Core/StaticImage.h>
#include <CEGUI/WindowRendererSets/Core/StaticText.h>
#include <CEGUI/WindowRendererSets/Core/TabButton.h>
#include <CEGUI/WindowRendererSets/Core/TabControl.h>
#include <CEGUI/WindowRendererSets/Core/Titlebar.h>
#include <CEGUI/WindowRendererSets/Core/ToggleButton.h>
#include <CEGUI/WindowRendererSets/Core/Tooltip.h>

namespace CEGUI
{
// Defines a class of its own for each widget, Gui plus the name, that adds nothing to its base.
// The inherited constructors let it be built from the same arguments as the base, such as the type
// name. The macro is undefined after the last use, so it does not leak into the rest of the
// namespace.
#define SKARVEL_GUI_RENDERER(Name, Base)                                                                               \
    class Gui##Name : public Base                                                                                      \
    {                                                                                                                  \
    public:                                                                                                            \
        using Base::Base;                                                                                              \
    };
// A class defined here is not reachable by name until RegisterGuiWindowRenderers also registers
// it, so a new renderer needs a line in both places. The list box and the multi-column list are
// missing from this run because they override render and are written out below.
SKARVEL_GUI_RENDERER(Button, FalagardButton)
SKARVEL_GUI_RENDERER(Default, FalagardDefault)
SKARVEL_GUI_RENDERER(Editbox, FalagardEditbox)
SKARVEL_GUI_RENDERER(FrameWindow, FalagardFrameWindow)
SKARVEL_GUI_RENDERER(ItemEntry, FalagardItemEntry)
SKARVEL_GUI_RENDERER(ListHeader, FalagardListHeader)
SKARVEL_GUI_RENDERER(ListHeaderSegment, FalagardListHeaderSegment)
SKARVEL_GUI_RENDERER(Menubar, FalagardMenubar)
SKARVEL_GUI_RENDERER(MenuItem, FalagardMenuItem)
SKARVEL_GUI_RENDERER(MultiLineEditbox, FalagardMultiLineEditbox)
SKARVEL_GUI_RENDERER(PopupMenu, FalagardPopupMenu)
SKARVEL_GUI_RENDERER(ProgressBar, FalagardProgressBar)
SKARVEL_GUI_RENDERER(ScrollablePane, FalagardScrollablePane)
SKARVEL_GUI_RENDERER(Scrollbar, FalagardScrollbar)
SKARVEL_GUI_RENDERER(Slider, FalagardSlider)
SKARVEL_GUI_RENDERER(Static, FalagardStatic)
SKARVEL_GUI_RENDERER(StaticImage, FalagardStaticImage)
SKARVEL_GUI_RENDERER(StaticText, FalagardStaticText)
// The library in use has no system-button renderer of its own: a system
// button draws as a push button.
SKARVEL_GUI_RENDERER(SystemButton, FalagardButton)
SKARVEL_GUI_RENDERER(TabButton, FalagardTabButton)
SKARVEL_GUI_RENDERER(TabControl, FalagardTabControl)
SKARVEL_GUI_RENDERER(Titlebar, FalagardTitlebar)
SKARVEL_GUI_RENDERER(ToggleButton, FalagardToggleButton)
SKARVEL_GUI_RENDERER(Tooltip, FalagardTooltip)
SKARVEL_GUI_RENDERER(ItemListbox, FalagardItemListbox)
#undef SKARVEL_GUI_RENDERER

// The lists hide the windows their rows host when those rows are not drawn in view.
template <class TBase> class GuiHostingList : public TBase
{
public:
    using TBase::TBase;
    // The two row calls must enclose the base call, because the rows are drawn inside it and only
    // after it is it settled which ones were in view. The window is read once, so both calls get
    // the same one, and without a window the base still renders. The explicit "this" is needed
    // because d_window belongs to a base that depends on the template parameter.
    void render() override
    {
        Window* pWindow = this->d_window;
        if (pWindow != nullptr)
        {
            ListboxItemEx::BeginRows(*pWindow);
        }
        TBase::render();
        if (pWindow != nullptr)
        {
            ListboxItemEx::EndRows(*pWindow);
        }
    }
};

// Takes its render from GuiHostingList, and its constructors through two levels of inheritance
// from the CEGUI renderer.
class GuiListbox : public GuiHostingList<FalagardListbox>
{
public:
    using GuiHostingList<FalagardListbox>::GuiHostingList;
};

// Shares the row handling with GuiListbox through the template, so a change to
// GuiHostingList::render reaches both kinds of list.
class GuiMultiColumnList : public GuiHostingList<FalagardMultiColumnList>
{
public:
    using GuiHostingList<FalagardMultiColumnList>::GuiHostingList;
};
} // namespace CEGUI

namespace Thalk
{
namespace
{
// Builds a factory for one renderer class and hands its ownership to the system. The cast picks
// CEGUI::String's UTF-8 constructor; the plain char one would take each byte as a code point. The
// names below are ASCII, for which both give the same text.
template <class TRenderer> void Register(CGuiSystem& system, const char* szType)
{
    system.AddFactory(std::make_unique<CGuiSystem::WindowFactory<TRenderer>>(
        CEGUI::String(reinterpret_cast<const CEGUI::utf8*>(szType))));
}
} // namespace

// Pairs each renderer class with the name by which the looks ask for it. The compiler does not
// check the pairing: a mistyped name still builds, but a look that asks for the right one will not
// find it. The names have to be known before windows that use them are created.
void RegisterGuiWindowRenderers(CGuiSystem& system)
{
    Register<CEGUI::GuiButton>(system, "Thalk/Button");
    Register<CEGUI::GuiDefault>(system, "Thalk/Default");
    Register<CEGUI::GuiEditbox>(system, "Thalk/Editbox");
    Register<CEGUI::GuiFrameWindow>(system, "Thalk/FrameWindow");
    Register<CEGUI::GuiItemEntry>(system, "Thalk/ItemEntry");
    Register<CEGUI::GuiListHeader>(system, "Thalk/ListHeader");
    Register<CEGUI::GuiListHeaderSegment>(system, "Thalk/ListHeaderSegment");
    Register<CEGUI::GuiListbox>(system, "Thalk/Listbox");
    Register<CEGUI::GuiMenubar>(system, "Thalk/Menubar");
    Register<CEGUI::GuiMenuItem>(system, "Thalk/MenuItem");
    Register<CEGUI::GuiMultiColumnList>(system, "Thalk/MultiColumnList");
    Register<CEGUI::GuiMultiLineEditbox>(system, "Thalk/MultiLineEditbox");
    Register<CEGUI::GuiPopupMenu>(system, "Thalk/PopupMenu");
    Register<CEGUI::GuiProgressBar>(system, "Thalk/ProgressBar");
    Register<CEGUI::GuiScrollablePane>(system, "Thalk/ScrollablePane");
    Register<CEGUI::GuiScrollbar>(system, "Thalk/Scrollbar");
    Register<CEGUI::GuiSlider>(system, "Thalk/Slider");
    // GuiStatic, GuiStaticImage and GuiStaticText are siblings here, each derived straight from
    // its own CEGUI class, so something added to GuiStatic would not reach the other two.
    Register<CEGUI::GuiStatic>(system, "Thalk/Static");
    Register<CEGUI::GuiStaticImage>(system, "Thalk/StaticImage");
    Register<CEGUI::GuiStaticText>(system, "Thalk/StaticText");
    // Draws like "Thalk/Button" but is a separate type under a separate name, so either can change
    // without the other.
    Register<CEGUI::GuiSystemButton>(system, "Thalk/SystemButton");
    Register<CEGUI::GuiTabButton>(system, "Thalk/TabButton");
    Register<CEGUI::GuiTabControl>(system, "Thalk/TabControl");
    Register<CEGUI::GuiTitlebar>(system, "Thalk/Titlebar");
    Register<CEGUI::GuiToggleButton>(system, "Thalk/ToggleButton");
    Register<CEGUI::GuiTooltip>(system, "Thalk/Tooltip");
    // The items of an ItemListbox are windows themselves, not rows that host windows, so the plain
    // renderer serves without the row calls.
    Register<CEGUI::GuiItemListbox>(system, "Thalk/ItemListbox");
}
} // namespace Thalk
