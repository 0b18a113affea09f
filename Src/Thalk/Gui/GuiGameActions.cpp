/*
 * Carries out two GUI actions of the running game, given as a list of strings whose first entry
 * picks the action: MSGBOX opens a message box and INFOMSG drives the tutorial box. Opening a
 * message box pauses a time channel, and the manager's button handlers resume it, so each button
 * set offered needs handlers that do so. Other action names and lists that are too short open
 * nothing.
 */
#include "Thalk/Gui/DialBoxManager.h"
#include "Thalk/Gui/GuiGameHost.h"
#include "Thalk/Gui/GuiManager.h"

namespace Thalk
{
namespace
{
// The time channel a level's message box holds.
constexpr std::size_t MESSAGE_BOX_CHANNEL = 0;

void PauseMessageBoxChannel(bool bPaused)
{
    if (CGuiGameHost* pHost = GetGuiGameHost())
        pHost->SetTimeChannelPaused(bPaused, MESSAGE_BOX_CHANNEL);
}

// The enlarged mini-map is closed before the arguments are checked, so even a list that is too
// short closes it. A button set other than OK or YESNO opens no box and pauses nothing. Without a
// host the box still opens, but no channel is paused.
void ShowMessageBox(CGuiManager& manager, const std::vector<std::string>& vArgs)
{
    CGuiGameHost* pHost = GetGuiGameHost();
    if (pHost != nullptr)
        pHost->CloseEnlargedMiniMap();
    // The button set, the title and the text.
    if (vArgs.size() < 4)
        return;
    const std::string& strButtons = vArgs[1];
    const std::string& strTitle = vArgs[2];
    const std::string& strText = vArgs[3];
    if (strButtons == "OK")
    {
        MarrakDialBoxManager::GetInstance()->ShowOkDialBox(&manager, &CGuiManager::OnActionMessageBoxOk, strTitle,
                                                           strText, true, true,
                                                           pHost ? pHost->GetTextParameters() : nullptr);
        PauseMessageBoxChannel(true);
    }
    else if (strButtons == "YESNO")
    {
        MarrakDialBoxManager::GetInstance()->ShowYesNoDialBox(
            &manager, &CGuiManager::OnActionMessageBoxYes, &CGuiManager::OnActionMessageBoxNo, strTitle, strText, true);
        PauseMessageBoxChannel(true);
    }
}

void SetTutorialBox(const std::vector<std::string>& vArgs)
{
    CGuiGameHost* pHost = GetGuiGameHost();
    if (vArgs.size() < 2 || pHost == nullptr)
        return;
    if (vArgs[1] == "HIDE")
    {
        pHost->SetTutorialBoxVisible(false);
        return;
    }
    // The text goes in before the box is made visible, so the previous message does not show.
    pHost->SetTutorialBoxText(vArgs[1], pHost->GetTextParameters());
    pHost->SetTutorialBoxVisible(true);
}
} // namespace

void CGuiManager::OnGameAction(const std::vector<std::string>& vArgs)
{
    if (vArgs.empty())
        return;
    if (vArgs[0] == "MSGBOX")
        ShowMessageBox(*this, vArgs);
    else if (vArgs[0] == "INFOMSG")
        SetTutorialBox(vArgs);
}

bool CGuiManager::OnActionMessageBoxOk(const CEGUI::EventArgs&)
{
    PauseMessageBoxChannel(false);
    return true;
}

// Yes and no do the same here: either answer just lets time run again.
bool CGuiManager::OnActionMessageBoxYes(const CEGUI::EventArgs&)
{
    PauseMessageBoxChannel(false);
    return true;
}

bool CGuiManager::OnActionMessageBoxNo(const CEGUI::EventArgs&)
{
    PauseMessageBoxChannel(false);
    return true;
}
} // namespace Thalk
