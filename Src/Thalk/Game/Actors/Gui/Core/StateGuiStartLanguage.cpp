// A language change from the options: the open screens' labels again, in
// the new language.
#include "Thalk/Game/Actors/Gui/ActorGui.h"
#include "Thalk/Game/Actors/Gui/Core/OptionsScreenHost.h"

#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Gui/GuiManager.h"

#include <CEGUI/CEGUI.h>

namespace Thalk
{
bool CStateGuiStart::ReloadLanguage(const std::string& strLanguage)
{
    COptionsScreenHost* pHost = GetOptionsScreenHost();
    // The texts first: a language that does not load leaves the screens as they are.
    if (pHost == nullptr || !pHost->ReloadLanguage(strLanguage))
        return false;
    // The layouts stay loaded when closed: their labels change language here.
    if (CGuiManager* pManager = CGuiManager::GetCurrent())
        pManager->LocalizeLayoutsAgain();
    const EScreen eRequested = m_eRequestedScreen;
    CloseTopMenu();
    CloseSocialPanels();
    CloseLeftMenu();
    m_ePreviousScreen = m_eCurrentScreen;
    if (!IsScreenHelpSeen(m_eCurrentScreen))
        ShowScreenHelp(m_eCurrentScreen);
    if (m_eCurrentScreen != LOGIN)
    {
        ShowSidePanels();
        ShowChosenHeroTexts();
        if (DataInfoManager* pData = DataInfoManager::GetInstance())
            UpdateHeroThumbnailById(pData->GetCurrentHero().info().id());
    }
    GotoPreviousScreen(CEGUI::EventArgs());
    m_ePreviousScreen = OPTION;
    m_eRequestedScreen = eRequested;
    // The room stays hidden behind the other screens while the player is in a game.
    if (DataInfoManager* pData = DataInfoManager::GetInstance(); pData != nullptr && pData->IsInGame())
        RelocalizeWaitingRoom();
    return true;
}
} // namespace Thalk
