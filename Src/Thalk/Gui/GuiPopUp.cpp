#include "Thalk/Gui/GuiPopUp.h"

#include "Thalk/Gui/GuiData.h"

namespace Thalk
{
// A hero answer forwarded to a pop-up that asked for none is dropped.
void CGuiPopUp::OnHeroList(const GC::EventHeroList*) {}
void CGuiPopUp::OnHeroStats(const GC::EventHeroStatistics*) {}
void CGuiPopUp::OnHeroRewards(const GC::EventHeroRewards*) {}

CGuiPopUp_User::CGuiPopUp_User(std::int32_t iTabIndex, std::int32_t iId, const std::string& strName)
    : CGuiPopUp(iTabIndex, TYPE_USER), m_iId(iId), m_strName(strName)
{
}

void CGuiPopUp_User::Hide()
{
    GuiData::SetVisibleByName(WINDOW, false);
}

void CGuiPopUp_User::Show()
{
    GuiData::SetVisibleByName(WINDOW, true);
}

} // namespace Thalk
