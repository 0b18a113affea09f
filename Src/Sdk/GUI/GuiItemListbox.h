#pragma once

#include <CEGUI/widgets/ItemListbox.h>

namespace Sdk
{
// CEGUI's item list, whose destruction does not destroy its content pane a
// second time: the window takes its automatic children along when it is
// destroyed, and the library's destructor then destroys the pane again. The
// looks map item lists onto this type.
class CGuiItemListbox : public CEGUI::ItemListbox
{
public:
    static const CEGUI::String WidgetTypeName; // "Sdk/ItemListbox"

    CGuiItemListbox(const CEGUI::String& strType, const CEGUI::String& strName);
    ~CGuiItemListbox() override;

protected:
    void onDestructionStarted(CEGUI::WindowEventArgs& args) override;

private:
    bool m_bPaneGoesWithWindow = false;
};
} // namespace Sdk
