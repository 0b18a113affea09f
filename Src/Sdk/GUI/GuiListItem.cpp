/*
 * Keeps CEGUI's own markup parser away from list rows in two ways. A CGuiListTextItem parses its
 * text itself, into the base class's cached rendered string, just before the base class measures
 * or draws it. For plain text rows, KeepGuiListRowsLiteral subscribes a handler that turns their
 * parsing flag off whenever the list's contents change, then has the list measured again.
 */
#include "Sdk/GUI/GuiListItem.h"

#include "Sdk/GUI/GuiGuard.h"
#include "Sdk/GUI/GuiText.h"
#include "Sdk/GUI/GuiUtf8.h"

namespace Sdk
{
namespace
{
bool OnListContentsChanged(const CEGUI::EventArgs& args)
{
    CEGUI::Window& list = *static_cast<const CEGUI::WindowEventArgs&>(args).window;
    bool bChanged = false;
    VisitGuiListItems(list,
                      [&](CEGUI::ListboxItem& item)
                      {
                          auto* pText = dynamic_cast<CEGUI::ListboxTextItem*>(&item);
                          // CGuiListTextItem clears this flag in its constructor, so such rows are
                          // passed over and a list holding nothing else is not measured again.
                          if (pText != nullptr && pText->isTextParsingEnabled())
                          {
                              pText->setTextParsingEnabled(false);
                              bChanged = true;
                          }
                      });
    // The list measured the rows the way CEGUI read them before telling.
    if (bChanged)
    {
        GuiGuard("measuring list rows",
                 [&]
                 {
                     if (auto* pList = dynamic_cast<CEGUI::Listbox*>(&list))
                     {
                         pList->handleUpdatedItemData();
                     }
                     else if (auto* pGrid = dynamic_cast<CEGUI::MultiColumnList*>(&list))
                     {
                         pGrid->handleUpdatedItemData();
                     }
                 });
    }
    return false;
}
} // namespace

CGuiListTextItem::CGuiListTextItem(const std::string& strUtf8, EGuiTextOrigin eOrigin, CEGUI::uint uiItemId,
                                   void* pItemData, bool bDisabled, bool bAutoDelete)
    : CEGUI::ListboxTextItem(GuiUtf8ToCegui(strUtf8), uiItemId, pItemData, bDisabled, bAutoDelete), m_eOrigin(eOrigin)
{
    setTextParsingEnabled(false);
}

void CGuiListTextItem::SetText(const std::string& strUtf8, EGuiTextOrigin eOrigin)
{
    // Nothing is parsed here: setText marks the cached string stale, and the next measure or draw
    // reads the text under the new origin.
    m_eOrigin = eOrigin;
    setText(GuiUtf8ToCegui(strUtf8));
}

void CGuiListTextItem::ParseText() const
{
    if (d_renderedStringValid)
    {
        return;
    }
    const CEGUI::Font* pFont = getFont();
    if (m_eOrigin == EGuiTextOrigin::Game)
    {
        d_renderedString = CGuiMarkupParser().parse(getTextVisual(), pFont, &d_textCols);
    }
    else
    {
        d_renderedString = d_noTagsStringParser.parse(getTextVisual(), pFont, &d_textCols);
    }
    // With the cache marked valid, the base class uses this string instead of parsing with a
    // parser of its own choice.
    d_renderedStringValid = true;
}

CEGUI::Sizef CGuiListTextItem::getPixelSize() const
{
    ParseText();
    return CEGUI::ListboxTextItem::getPixelSize();
}

void CGuiListTextItem::draw(CEGUI::GeometryBuffer& buffer, const CEGUI::Rectf& targetRect, float fAlpha,
                            const CEGUI::Rectf* pClipper) const
{
    ParseText();
    CEGUI::ListboxTextItem::draw(buffer, targetRect, fAlpha, pClipper);
}

void KeepGuiListRowsLiteral(CEGUI::Window& list)
{
    const CEGUI::String* pEvent = nullptr;
    // A Combobox is neither of these types; pass its drop list, which is a Listbox.
    if (dynamic_cast<CEGUI::Listbox*>(&list) != nullptr)
    {
        pEvent = &CEGUI::Listbox::EventListContentsChanged;
    }
    else if (dynamic_cast<CEGUI::MultiColumnList*>(&list) != nullptr)
    {
        pEvent = &CEGUI::MultiColumnList::EventListContentsChanged;
    }
    if (pEvent != nullptr)
    {
        // Rows already in the list are left alone until its next change, when the handler visits
        // all of them.
        list.subscribeEvent(*pEvent, CEGUI::Event::Subscriber(&OnListContentsChanged));
    }
}
} // namespace Sdk
