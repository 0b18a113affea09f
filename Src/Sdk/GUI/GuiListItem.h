#pragma once

#include <CEGUI/widgets/Listbox.h>
#include <CEGUI/widgets/ListboxTextItem.h>
#include <CEGUI/widgets/MultiColumnList.h>

#include <string>

namespace Sdk
{
// Where a text comes from: outside (player names, chat, server texts) or the game itself.
enum class EGuiTextOrigin
{
    Outside,
    Game,
};

// A row of text for a list, a multi-column list or a combo box. Text from
// outside is shown exactly as it is; the game's own text draws the game's
// markup. CEGUI's own "[tag]" markup is never read.
class CGuiListTextItem : public CEGUI::ListboxTextItem
{
public:
    CGuiListTextItem(const std::string& strUtf8, EGuiTextOrigin eOrigin, CEGUI::uint uiItemId = 0,
                     void* pItemData = nullptr, bool bDisabled = false, bool bAutoDelete = true);

    void SetText(const std::string& strUtf8, EGuiTextOrigin eOrigin);
    EGuiTextOrigin GetOrigin() const { return m_eOrigin; }

    CEGUI::Sizef getPixelSize() const override;
    void draw(CEGUI::GeometryBuffer& buffer, const CEGUI::Rectf& targetRect, float fAlpha,
              const CEGUI::Rectf* pClipper) const override;

private:
    // The text read by the game's rule, never by CEGUI's parser, whatever its parsing flag says.
    void ParseText() const;

    EGuiTextOrigin m_eOrigin;
};

// Each item of a list (a Listbox, a combo box's drop list or a
// MultiColumnList), row by row; nothing for another window.
template <class TVisit> void VisitGuiListItems(CEGUI::Window& list, TVisit&& visit)
{
    if (auto* pList = dynamic_cast<CEGUI::Listbox*>(&list))
    {
        for (size_t i = 0; i < pList->getItemCount(); ++i)
        {
            visit(*pList->getListboxItemFromIndex(i));
        }
    }
    else if (auto* pGrid = dynamic_cast<CEGUI::MultiColumnList*>(&list))
    {
        for (CEGUI::uint uiRow = 0; uiRow < pGrid->getRowCount(); ++uiRow)
        {
            for (CEGUI::uint uiColumn = 0; uiColumn < pGrid->getColumnCount(); ++uiColumn)
            {
                if (CEGUI::ListboxItem* pItem = pGrid->getItemAtGridReference(CEGUI::MCLGridRef(uiRow, uiColumn)))
                {
                    visit(*pItem);
                }
            }
        }
    }
}

// From now on, every text row added to the list shows its text as it is
// unless it is a CGuiListTextItem of the game's own text; nothing for a
// window that is no list.
void KeepGuiListRowsLiteral(CEGUI::Window& list);
} // namespace Sdk
