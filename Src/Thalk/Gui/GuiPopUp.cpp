#include "Thalk/Gui/GuiPopUp.h"

#include "Thalk/Gui/GuiData.h"

#include "Sdk/GUI/GuiText.h"

#include <CEGUI/Window.h>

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

CGuiPopUp_Hero::CGuiPopUp_Hero(std::int32_t iTabIndex, std::int32_t iId, const std::string& strName,
                               const std::string& strUserName)
    : CGuiPopUp(iTabIndex, TYPE_HERO), m_iId(iId), m_strName(strName), m_strUserName(strUserName)
{
}

void CGuiPopUp_Hero::Hide()
{
    GuiData::SetVisibleByName(WINDOW, false);
}

void CGuiPopUp_Hero::Show()
{
    GuiData::SetVisibleByName(WINDOW, true);
}

std::string CGuiPopUp_Hero::GetHeaderText() const
{
    return m_strUserName + " - " + m_strName;
}

void CGuiPopUp_Hero::Refresh()
{
    if (CEGUI::Window* pHeader = GuiData::GetWindow(HEADER))
        Sdk::SetGuiOutsideText(*pHeader, GetHeaderText());
    // No portrait is rendered yet: its frame stays empty rather than stale.
    GuiData::SetVisibleByName(PORTRAIT, false);
}
} // namespace Thalk
