#pragma once

#include <CEGUI/widgets/ListboxItem.h>

namespace CEGUI
{
class Window;

// A list row whose content is a whole window (the sub window): the item
// puts the sub window in the list, keeps it on its row while the list
// scrolls, hides it while its row is out of view, sizes the row after it and
// selects its row when the sub window is pressed. The list's renderer hides
// every such row before drawing, and each row drawn shows its window again.
class ListboxItemEx : public ListboxItem
{
public:
    // The sub window stays owned by CEGUI's window system; it must not be null.
    ListboxItemEx(Window* pSubWindow, bool bResizeSubWindow, uint uiItemId = 0, void* pItemData = nullptr,
                  bool bDisabled = false, bool bAutoDelete = true);
    ~ListboxItemEx() override;

    Sizef getPixelSize() const override;
    void draw(GeometryBuffer& buffer, const Rectf& targetRect, float alpha, const Rectf* clipper) const override;

    // Called once the item has its list: the sub window moves into the list.
    virtual void OnAddedToList();
    virtual void OnRowShown();
    virtual void OnRowHidden();
    virtual Window* GetSubWindow() const { return m_pSubWindow; }
    virtual void SetSubWindowHidden(bool bHide) const;

    int GetRowIndex() const { return m_iRowIndex; }
    int GetColumnIndex() const { return m_iColumnIndex; }

    // Around a list's drawing of its rows: the hosted windows of the rows it
    // did not draw in view are hidden after it.
    static void BeginRows(Window& list);
    static void EndRows(Window& list);

private:
    bool OnSubWindowPressed(const EventArgs& args);
    void SubscribePress(Window& window);
    Window* GetOwnerList() const;

    Window* m_pSubWindow;
    bool m_bResizeSubWindow;
    float m_fWidthValue;
    float m_fHeightValue;
    bool m_bWidthRelative;
    bool m_bHeightRelative;
    int m_iRowIndex = 0;
    int m_iColumnIndex = 0;
    mutable bool m_bAdded = false;
    mutable bool m_bShownThisPass = false;
};
} // namespace CEGUI
