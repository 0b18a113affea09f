/*
 * Passes the start menus' hover hints on to the pop-up manager, which holds them. A hint is
 * registered under a prefix, so that a whole screen's hints can be dropped together, and is tied
 * to a window by its name or by its wrapper. Each call does nothing when there is no pop-up
 * manager.
 */
#include "Thalk/Game/Actors/Gui/ActorGui.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/GuiPopUpManager.h"

namespace Thalk
{
// The pop-up manager shows the hint while the mouse is over the window.
void CStateGuiStart::SubscribeByName(const std::string& strPrefix, const std::string& strWindow,
                                     const std::string& strTitle, const std::string& strText, bool bLocalise)
{
    CGuiPopUpManager* pPopUps = CGuiPopUpManager::GetExistingInstance();
    // A name that finds no window registers nothing, so the window has to be built before its hint
    // is asked for.
    if (pPopUps != nullptr && GuiData::GetWindow(strWindow) != nullptr)
        pPopUps->RegisterHint(strPrefix, strWindow, strTitle, strText, bLocalise);
}

void CStateGuiStart::Subscribe(const std::string& strPrefix, Sdk::CGuiWindow* pWrapper, const std::string& strTitle,
                               const std::string& strText, bool bLocalise)
{
    if (CGuiPopUpManager* pPopUps = CGuiPopUpManager::GetExistingInstance())
        pPopUps->RegisterHint(strPrefix, pWrapper, strTitle, strText, bLocalise);
}

// The wrapper's address is what finds the hint, so this is called while the wrapper still exists.
void CStateGuiStart::RemoveSubscription(const Sdk::CGuiWindow* pWrapper)
{
    if (CGuiPopUpManager* pPopUps = CGuiPopUpManager::GetExistingInstance())
        pPopUps->RemoveHint(pWrapper);
}

void CStateGuiStart::FindSubscription(const std::string& strWindow, const std::string& strTitle,
                                      const std::string& strText)
{
    if (CGuiPopUpManager* pPopUps = CGuiPopUpManager::GetExistingInstance())
        pPopUps->SetHintTexts(strWindow, strTitle, strText);
}

void CStateGuiStart::RemoveSubscriptions(const std::string& strPrefix)
{
    if (CGuiPopUpManager* pPopUps = CGuiPopUpManager::GetExistingInstance())
        pPopUps->RemoveHints(strPrefix);
}
} // namespace Thalk
