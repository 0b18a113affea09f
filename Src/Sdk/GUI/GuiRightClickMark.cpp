/*
 * Keeps a counted mark per CEGUI window and gives marked windows the right button's release and
 * the hover events that CEGUI's own routing sends elsewhere. The marks sit in one map and the
 * window owed a leave event in one pointer; both are cleaned when a window loses its last mark or
 * starts being destroyed. FindRightClickTarget repeats CEGUI's hit test with the marked windows
 * made hittable, and UpdateRightClickHover compares its answer with the remembered window to
 * choose the events to fire.
 */
#include "Sdk/GUI/GuiRightClickMark.h"

#include <CEGUI/CEGUI.h>

#include <map>
#include <vector>

namespace Sdk
{
namespace
{
// The connection is made with the first mark and cut with the last, so iCount is at least 1 while
// the entry stays in the map.
struct SMark
{
    int iCount = 0;
    CEGUI::Event::Connection kDestroyed;
};

std::map<const CEGUI::Window*, SMark>& Marks()
{
    static std::map<const CEGUI::Window*, SMark> s_mapMarks;
    return s_mapMarks;
}

// The marked window the pointer is over that was told so by the kit, not by
// CEGUI: it is owed its "MouseLeavesSurface".
CEGUI::Window*& KitHover()
{
    static CEGUI::Window* s_pHover = nullptr;
    return s_pHover;
}

// The hover pointer goes with the entry; left behind, it would have UpdateRightClickHover fire a
// leave event on a window that may be gone.
void DropMarks(const CEGUI::Window* pWindow)
{
    Marks().erase(pWindow);
    if (KitHover() == pWindow)
        KitHover() = nullptr;
}

bool OnMarkedWindowDestroyed(const CEGUI::EventArgs& args)
{
    if (const auto* pArgs = dynamic_cast<const CEGUI::WindowEventArgs*>(&args))
        DropMarks(pArgs->window);
    return false;
}

// CEGUI's choice of the mouse's window, as it makes it for an input.
CEGUI::Window* TargetAt(const CEGUI::GUIContext& kContext, const CEGUI::Vector2f& kPoint)
{
    CEGUI::Window* pRoot = kContext.getRootWindow();
    if (pRoot == nullptr || !pRoot->isEffectiveVisible())
        return nullptr;
    // A capturing window takes the input wherever the pointer is, unless it distributes its
    // captured inputs: then a child of it under the pointer is preferred.
    CEGUI::Window* pTarget = kContext.getInputCaptureWindow();
    if (pTarget == nullptr)
    {
        pTarget = pRoot->getTargetChildAtPosition(kPoint, false);
        if (pTarget == nullptr)
            pTarget = pRoot;
    }
    else if (pTarget->distributesCapturedInputs())
    {
        if (CEGUI::Window* pChild = pTarget->getTargetChildAtPosition(kPoint, false))
            pTarget = pChild;
    }
    CEGUI::Window* pModal = kContext.getModalWindow();
    if (pModal != nullptr && pTarget != pModal && !pTarget->isAncestor(pModal))
        pTarget = pModal;
    return pTarget;
}

void Fire(const CEGUI::GUIContext& kContext, CEGUI::Window* pWindow, const CEGUI::String& strEvent,
          CEGUI::MouseButton eButton)
{
    CEGUI::MouseEventArgs args(pWindow);
    args.position = pWindow->getUnprojectedPosition(kContext.getMouseCursor().getPosition());
    args.moveDelta = CEGUI::Vector2f(0.0f, 0.0f);
    args.button = eButton;
    args.sysKeys = kContext.getSystemKeys().get();
    args.wheelChange = 0.0f;
    args.clickCount = eButton == CEGUI::NoButton ? 0 : 1;
    pWindow->fireEvent(strEvent, args, CEGUI::Window::EventNamespace);
}
} // namespace

void SetRightClickMark(CEGUI::Window* pWindow, bool bMarked)
{
    if (pWindow == nullptr)
        return;
    auto it = Marks().find(pWindow);
    if (bMarked)
    {
        SMark& kMark = Marks()[pWindow];
        if (kMark.iCount++ == 0)
            kMark.kDestroyed = pWindow->subscribeEvent(CEGUI::Window::EventDestructionStarted,
                                                       CEGUI::Event::Subscriber(&OnMarkedWindowDestroyed));
        return;
    }
    // Two marks need two clears: the first brings iCount from 2 to 1 and returns, the second
    // reaches 0 and goes on. Clearing an unmarked window does nothing.
    if (it == Marks().end() || --it->second.iCount > 0)
        return;
    // Disconnected before the erase, which destroys the connection handle.
    it->second.kDestroyed->disconnect();
    DropMarks(pWindow);
}

bool HasRightClickMark(const CEGUI::Window* pWindow)
{
    return pWindow != nullptr && Marks().count(pWindow) != 0;
}

CEGUI::Window* FindMouseTarget(const CEGUI::GUIContext& kContext)
{
    return TargetAt(kContext, kContext.getMouseCursor().getPosition());
}

CEGUI::Window* FindRightClickTarget(const CEGUI::GUIContext& kContext)
{
    if (Marks().empty())
        return nullptr;
    // CEGUI's own hit test, with the marked windows as mouse targets for its time.
    std::vector<CEGUI::Window*> vThrough;
    // Windows that are hittable already are left out, so the restore below does not turn
    // pass-through on for them.
    for (const auto& [pWindow, kMark] : Marks())
        if (pWindow->isMousePassThroughEnabled())
            vThrough.push_back(const_cast<CEGUI::Window*>(pWindow));
    for (CEGUI::Window* pWindow : vThrough)
        pWindow->setMousePassThroughEnabled(false);
    CEGUI::Window* pHit = nullptr;
    // An exception must not skip the restore, or the marked windows would go on taking the row's
    // clicks.
    try
    {
        pHit = FindMouseTarget(kContext);
    }
    catch (...)
    {
        pHit = nullptr;
    }
    for (CEGUI::Window* pWindow : vThrough)
        pWindow->setMousePassThroughEnabled(true);
    CEGUI::Window* pMarked = pHit;
    while (pMarked != nullptr && !HasRightClickMark(pMarked))
        pMarked = pMarked->getParent();
    // The climb can leave the modal window: an unmarked modal inside a marked parent would
    // otherwise answer that parent.
    CEGUI::Window* pModal = kContext.getModalWindow();
    if (pMarked != nullptr && pModal != nullptr && pMarked != pModal && !pMarked->isAncestor(pModal))
        return nullptr;
    return pMarked;
}

void GiveRightClickRelease(const CEGUI::GUIContext& kContext, CEGUI::Window* pMarked)
{
    if (HasRightClickMark(pMarked))
        Fire(kContext, pMarked, CEGUI::Window::EventMouseButtonUp, CEGUI::RightButton);
}

void UpdateRightClickHover(const CEGUI::GUIContext& kContext)
{
    CEGUI::Window* pMarked = FindRightClickTarget(kContext);
    CEGUI::Window* pUnder = kContext.getWindowContainingMouse();
    // A marked window that CEGUI sends the mouse to is told by CEGUI.
    CEGUI::Window* pHover = pMarked != pUnder ? pMarked : nullptr;
    CEGUI::Window* pOld = KitHover();
    if (pHover == pOld)
        return;
    // Stored before the events fire, because a handler may unmark or destroy pHover; DropMarks
    // then clears the pointer and the check below skips the enter event.
    KitHover() = pHover;
    // One CEGUI now sends the mouse to has had CEGUI's "MouseEntersSurface".
    if (pOld != nullptr && pOld != pUnder)
        Fire(kContext, pOld, CEGUI::Window::EventMouseLeavesSurface, CEGUI::NoButton);
    if (pHover != nullptr && KitHover() == pHover)
        Fire(kContext, pHover, CEGUI::Window::EventMouseEntersSurface, CEGUI::NoButton);
}
} // namespace Sdk
