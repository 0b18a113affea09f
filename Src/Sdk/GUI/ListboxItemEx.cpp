/*
 * Hosts a whole CEGUI window as a row of a Listbox or MultiColumnList. The first draw attaches the
 * window to the list, and every draw then moves it to the row's rectangle and shows or hides it by
 * the clipper. Rows that the list skips never reach draw, so BeginRows must run before the list
 * draws its rows and EndRows after: the first clears a mark on each item, draw sets it for rows in
 * view, and the second hides the windows still unmarked.
 */
#include "Sdk/GUI/ListboxItemEx.h"

#include "Sdk/GUI/GuiListItem.h"

#include <CEGUI/CEGUI.h>

#include <cmath>

namespace CEGUI
{
namespace
{
// Does nothing when the owner is null, has no child of that name, or the child is no scrollbar.
// The isChild test comes first because getChild throws for an unknown name.
void SetStep(Window* pOwner, const char* szChild, float fStep)
{
    if (pOwner != nullptr && pOwner->isChild(szChild))
    {
        if (auto* pScrollbar = dynamic_cast<Scrollbar*>(pOwner->getChild(szChild)))
        {
            // At least one pixel, since a row of zero height would otherwise give a step that
            // moves nothing.
            pScrollbar->setStepSize(std::max(fStep, 1.0f));
        }
    }
}
} // namespace

ListboxItemEx::ListboxItemEx(Window* pSubWindow, bool bResizeSubWindow, uint uiItemId, void* pItemData, bool bDisabled,
                             bool bAutoDelete)
    : ListboxItem("", uiItemId, pItemData, bDisabled, bAutoDelete), m_pSubWindow(pSubWindow),
      m_bResizeSubWindow(bResizeSubWindow)
{
    if (m_pSubWindow == nullptr)
    {
        CEGUI_THROW(GenericException("ListboxItemEx::ListboxItemEx() - Sub window can't be NULL!"));
    }
    const UDim kWidth = m_pSubWindow->getWidth();
    const UDim kHeight = m_pSubWindow->getHeight();
    // Adding the two parts relies on a size using only one of them: a width of scale 0.25 and
    // offset 0 is kept as 0.25 and marked relative, while scale 0 and offset 120 is kept as 120
    // pixels.
    m_fWidthValue = kWidth.d_scale + kWidth.d_offset;
    m_fHeightValue = kHeight.d_scale + kHeight.d_offset;
    m_bWidthRelative = kWidth.d_scale != 0.0f;
    m_bHeightRelative = kHeight.d_scale != 0.0f;
}

// The item can outlive its window and even the window manager, so the singleton is tested before
// isAlive, and the window is touched only after both tests pass.
ListboxItemEx::~ListboxItemEx()
{
    // The window belongs to the window system: it is only hidden.
    if (m_pSubWindow != nullptr && WindowManager::getSingletonPtr() != nullptr &&
        WindowManager::getSingleton().isAlive(m_pSubWindow))
    {
        m_pSubWindow->hide();
    }
}

Window* ListboxItemEx::GetOwnerList() const
{
    return const_cast<Window*>(getOwnerWindow());
}

Sizef ListboxItemEx::getPixelSize() const
{
    if (m_pSubWindow == nullptr)
    {
        return Sizef(0.0f, 0.0f);
    }
    // The unclipped rectangle keeps the row at full size while it is partly scrolled out; a
    // clipped one would shrink the row as it leaves the view.
    const Rectf kRect = m_pSubWindow->getUnclippedOuterRect().get();
    return Sizef(kRect.getWidth(), kRect.getHeight());
}

void ListboxItemEx::OnAddedToList()
{
    // Set before the early return, so draw does not call this again even when no owner was found.
    m_bAdded = true;
    Window* pOwner = GetOwnerList();
    if (pOwner == nullptr || m_pSubWindow == nullptr)
    {
        return;
    }
    if (auto* pList = dynamic_cast<Listbox*>(pOwner))
    {
        m_iRowIndex = static_cast<int>(pList->getItemIndex(this));
    }
    else if (auto* pGrid = dynamic_cast<MultiColumnList*>(pOwner))
    {
        const MCLGridRef kGrid = pGrid->getItemGridReference(this);
        m_iRowIndex = static_cast<int>(kGrid.row);
        m_iColumnIndex = static_cast<int>(kGrid.column);
    }
    if (m_bResizeSubWindow)
    {
        float fWidth = m_fWidthValue;
        float fHeight = m_fHeightValue;
        if (m_bWidthRelative || m_bHeightRelative)
        {
            Window* pSheet = pOwner->getGUIContext().getRootWindow();
            const Rectf kSheet = pSheet ? pSheet->getUnclippedInnerRect().get() : Rectf();
            // A relative size is a fraction of the root window, not of the list: 0.25 on a root
            // 800 pixels wide gives 200. Without a root window the rectangle is empty and a
            // relative size becomes 0.
            fWidth = m_bWidthRelative ? m_fWidthValue * kSheet.getWidth() : fWidth;
            fHeight = m_bHeightRelative ? m_fHeightValue * kSheet.getHeight() : fHeight;
        }
        // Stored as plain pixels, because a scale would be resolved again against the list once
        // the window is its child.
        m_pSubWindow->setSize(USize(UDim(0.0f, fWidth), UDim(0.0f, fHeight)));
    }
    if (!m_pSubWindow->isAncestor(pOwner))
    {
        if (Window* pParent = m_pSubWindow->getParent())
        {
            pParent->removeChild(m_pSubWindow);
        }
        // Placed on the list's whole area, as its rows are.
        m_pSubWindow->setNonClient(true);
        pOwner->addChild(m_pSubWindow);
        m_pSubWindow->setClippedByParent(true);
        m_pSubWindow->setInheritsAlpha(true);
    }
    // Measured after resizing and reparenting, so the steps match the size the window has inside
    // the list.
    const Sizef kSize = getPixelSize();
    SetStep(pOwner, "__auto_vscrollbar__", kSize.d_height);
    SetStep(pOwner, "__auto_hscrollbar__", kSize.d_width);
    // Each call adds another set of subscriptions, so this method should run once per item;
    // m_bAdded ensures that for calls from draw.
    SubscribePress(*m_pSubWindow);
    SetSubWindowHidden(true);
}

// Walks the whole subtree because a press can land on a child, such as a label, and not on the top
// window. Children added after this walk get no handler.
void ListboxItemEx::SubscribePress(Window& window)
{
    window.subscribeEvent(Window::EventMouseButtonDown, Event::Subscriber(&ListboxItemEx::OnSubWindowPressed, this));
    for (size_t i = 0; i < window.getChildCount(); ++i)
    {
        SubscribePress(*window.getChildAtIdx(i));
    }
}

bool ListboxItemEx::OnSubWindowPressed(const EventArgs&)
{
    // The press on the hosted window selects its row, as a press on the row would.
    Window* pOwner = GetOwnerList();
    if (auto* pList = dynamic_cast<Listbox*>(pOwner))
    {
        // With multiselect on, a press adds this row to the selection and leaves the other rows
        // selected.
        if (!pList->isMultiselectEnabled())
        {
            pList->clearAllSelections();
        }
        pList->setItemSelectState(this, true);
    }
    else if (auto* pGrid = dynamic_cast<MultiColumnList*>(pOwner))
    {
        pGrid->clearAllSelections();
        pGrid->setItemSelectState(this, true);
    }
    // Tells CEGUI that the press was handled.
    return true;
}

void ListboxItemEx::OnRowShown()
{
    SetSubWindowHidden(false);
}

void ListboxItemEx::OnRowHidden()
{
    SetSubWindowHidden(true);
}

void ListboxItemEx::SetSubWindowHidden(bool bHide) const
{
    if (m_pSubWindow == nullptr)
    {
        return;
    }
    if (bHide)
    {
        m_pSubWindow->setVisible(false);
    }
    else
    {
        m_pSubWindow->setVisible(true);
        // Showing resets the window's own alpha on every visible draw, so a value set elsewhere
        // does not last; a fade of the list still reaches it through inherited alpha.
        m_pSubWindow->setAlpha(1.0f);
    }
}

void ListboxItemEx::draw(GeometryBuffer& buffer, const Rectf& targetRect, float alpha, const Rectf* clipper) const
{
    if (m_pSubWindow == nullptr)
    {
        return;
    }
    if (!m_bAdded)
    {
        // CEGUI declares draw const, so the one-time attachment has to cast that away.
        const_cast<ListboxItemEx*>(this)->OnAddedToList();
    }
    Window* pOwner = GetOwnerList();
    // The list draws each row with the part of it inside the items area as
    // the clipper, both in the list's own pixels: an empty part is a row out of view.
    const bool bOut = clipper != nullptr && (clipper->getHeight() <= 0.0f || clipper->getWidth() <= 0.0f);
    // A null clipper counts as in view.
    SetSubWindowHidden(bOut);
    m_bShownThisPass = !bOut;
    // Whole pixels keep the content from being drawn between pixels: a left edge of 12.7 becomes
    // 12.
    m_pSubWindow->setPosition(
        UVector2(UDim(0.0f, std::trunc(targetRect.left())), UDim(0.0f, std::trunc(targetRect.top()))));
    if (isSelected() && getSelectionBrushImage() != nullptr && m_pSubWindow->isEffectiveVisible())
    {
        ColourRect kColours = getSelectionColours();
        kColours.modulateAlpha(alpha);
        getSelectionBrushImage()->render(buffer, targetRect, clipper, kColours);
    }
    // Each drawn row overwrites the step, so the last row drawn decides it and one step scrolls by
    // about that row's size.
    SetStep(pOwner, "__auto_vscrollbar__", targetRect.getHeight());
    SetStep(pOwner, "__auto_hscrollbar__", targetRect.getWidth());
}

namespace
{
// Plain items in the same list are passed over, so lists may mix both sorts.
template <class TVisit> void VisitHosted(Window& list, TVisit&& visit)
{
    Sdk::VisitGuiListItems(list,
                           [&](ListboxItem& item)
                           {
                               if (auto* pItem = dynamic_cast<ListboxItemEx*>(&item))
                               {
                                   visit(*pItem);
                               }
                           });
}
} // namespace

void ListboxItemEx::BeginRows(Window& list)
{
    VisitHosted(list, [](ListboxItemEx& item) { item.m_bShownThisPass = false; });
}

void ListboxItemEx::EndRows(Window& list)
{
    VisitHosted(list,
                [](ListboxItemEx& item)
                {
                    if (!item.m_bShownThisPass)
                    {
                        item.OnRowHidden();
                    }
                });
}
} // namespace CEGUI
