#include "Sdk/GUI/GuiItemListbox.h"

namespace Sdk
{
const CEGUI::String CGuiItemListbox::WidgetTypeName("Sdk/ItemListbox");

CGuiItemListbox::CGuiItemListbox(const CEGUI::String& strType, const CEGUI::String& strName)
    : CEGUI::ItemListbox(strType, strName)
{
}

CGuiItemListbox::~CGuiItemListbox()
{
    // The library's destructor destroys the pane unless the list is its own pane.
    if (m_bPaneGoesWithWindow)
    {
        d_pane = this;
    }
}

void CGuiItemListbox::onDestructionStarted(CEGUI::WindowEventArgs& args)
{
    // The destruction that starts here destroys the children that go with their parent.
    m_bPaneGoesWithWindow = d_pane != this && isChild(d_pane) && d_pane->isDestroyedByParent();
    CEGUI::ItemListbox::onDestructionStarted(args);
}
} // namespace Sdk
