/*
 * Shows message boxes built from GUI layouts, with a yes/no kind that reports the player's answer
 * to its owner. Load must find or load the root before Show can display anything. Show fades the
 * root in and sets the text, and the yes/no box then connects its buttons and keys. A click or key
 * ends in Answered, which hides the box, dropping its subscriptions, and then calls the owner's
 * answer. The GUI manager is fetched from the game host at each use, so its absence is checked
 * each time.
 */
#include "Thalk/Gui/GuiMessageBox.h"

#include "Sdk/File/Path.h"
#include "Sdk/GUI/GuiGuard.h"
#include "Sdk/GUI/GuiText.h"
#include "Sdk/GUI/GuiUtf8.h"
#include "Sdk/GUI/GuiWindow.h"
#include "Sdk/GUI/GuiWindowTransition.h"
#include "Thalk/Gui/GuiGameHost.h"
#include "Thalk/Gui/GuiManager.h"
#include "Thalk/Gui/GuiSystem.h"

#include <CEGUI/CEGUI.h>

namespace Thalk
{
namespace
{
// Keyboard scan codes as CEGUI's KeyEventArgs carries them; OnKeyUp maps Return to yes and Escape
// to no.
constexpr unsigned int SCAN_ESCAPE = 1;
constexpr unsigned int SCAN_RETURN = 28;

CGuiManager* HostGuiManager()
{
    CGuiGameHost* pHost = GetGuiGameHost();
    return pHost ? pHost->GetGuiManager() : nullptr;
}

CGuiSystem* HostGuiSystem()
{
    CGuiManager* pManager = HostGuiManager();
    return pManager ? pManager->GetGuiSystem() : nullptr;
}

// A button's caption in the player's language; the layout's English one
// stays while the game has no texts for it.
void SetCaption(Sdk::CGuiWindow* pButton, const char* szLabel)
{
    CGuiManager* pManager = HostGuiManager();
    if (pButton == nullptr || pButton->GetCeguiWindow() == nullptr || pManager == nullptr || !pManager->GetLabelTexts())
        return;
    // A label without a text comes back with a leading underscore, so a missing "YES" gives "_YES"
    // and the caption stays as it is.
    const std::wstring wstrCaption = pManager->GetLabelTexts()(szLabel);
    if (!wstrCaption.empty() && wstrCaption[0] != L'_')
        pButton->GetCeguiWindow()->setText(Sdk::GuiWideToCegui(wstrCaption));
}

bool ShowTableString(CGuiMessageBox& box, int iTable, std::uint32_t uiString)
{
    CGuiGameHost* pHost = GetGuiGameHost();
    std::string strText;
    if (pHost == nullptr || !pHost->GetTableString(iTable, uiString, strText))
        return false;
    return box.Show(strText);
}
} // namespace

// Succeeds even with no GUI system or layout: m_pRoot is then null, and the other methods test for
// that.
bool CGuiMessageBox::Load()
{
    m_bActivated = false;
    m_pRoot = nullptr;
    CGuiSystem* pSystem = HostGuiSystem();
    if (pSystem == nullptr)
        return true;
    // A later box of the same class finds the root the first one loaded.
    m_pRoot = pSystem->GetWindow(Sdk::CPath(GetRootName()));
    if (m_pRoot == nullptr)
        m_pRoot = pSystem->LoadLayout(Sdk::CPath(GetLayoutName()), "");
    if (m_pRoot != nullptr)
    {
        // A root shared with an earlier box may still be showing; it is disabled and hidden until
        // Show.
        m_pRoot->Disable();
        m_pRoot->SetVisible(false);
    }
    return true;
}

bool CGuiMessageBox::ShowTable1String(std::uint32_t uiString)
{
    return ShowTableString(*this, 1, uiString);
}

bool CGuiMessageBox::ShowTable0String(std::uint32_t uiString)
{
    return ShowTableString(*this, 0, uiString);
}

bool CGuiMessageBox::Show(const std::string& strText)
{
    if (m_pRoot != nullptr)
    {
        CGuiManager* pManager = HostGuiManager();
        Sdk::CGuiWindowTransitionManager* pTransitions = pManager ? pManager->GetTransitionManager() : nullptr;
        if (pTransitions != nullptr)
            pTransitions->StartTransition(m_pRoot, "CrossAlphaFadeIn");
        m_pRoot->Enable();
        m_pRoot->SetVisible(true);
        if (CEGUI::Window* pWindow = m_pRoot->GetCeguiWindow())
        {
            Sdk::GuiGuard("showing a message box",
                          [&]
                          {
                              pWindow->setAlwaysOnTop(true);
                              pWindow->activate();
                          });
        }
    }
    if (Sdk::CGuiWindow* pText = GetTextRecord(); pText != nullptr && pText->GetCeguiWindow() != nullptr)
        Sdk::SetGuiOutsideText(*pText->GetCeguiWindow(), Sdk::GuiValidUtf8(strText));
    // Lets the next Update activate the window once more.
    m_bActivated = false;
    return true;
}

void CGuiMessageBox::Hide()
{
    // Dropped before the fade starts, so a box still fading out takes no second answer.
    UnsubscribeAll();
    if (m_pRoot == nullptr)
        return;
    CGuiManager* pManager = HostGuiManager();
    Sdk::CGuiWindowTransitionManager* pTransitions = pManager ? pManager->GetTransitionManager() : nullptr;
    if (pTransitions == nullptr || !pTransitions->StartTransition(m_pRoot, "CrossAlphaFadeOut"))
        m_pRoot->SetVisible(false);
}

bool CGuiMessageBox::IsVisible() const
{
    return m_pRoot != nullptr && m_pRoot->IsVisible();
}

void CGuiMessageBox::SetWindowEnabled(Sdk::CGuiWindow* pWindow, bool bEnabled)
{
    if (pWindow == nullptr || pWindow->GetCeguiWindow() == nullptr)
        return;
    Sdk::GuiGuard("enabling a message box", [&] { pWindow->GetCeguiWindow()->setEnabled(bEnabled); });
}

void CGuiMessageBox::SetEnabled(bool bEnabled)
{
    SetWindowEnabled(m_pRoot, bEnabled);
}

bool CGuiMessageBox::IsActive() const
{
    return m_pRoot != nullptr && m_pRoot->GetCeguiWindow() != nullptr && m_pRoot->GetCeguiWindow()->isActive();
}

void CGuiMessageBox::Update()
{
    // The flag is set only after an activation on a visible root, so the box is activated here
    // once per Show and does not take activation back from other windows every frame.
    if (m_pRoot == nullptr || !m_pRoot->IsVisible() || m_bActivated || m_pRoot->GetCeguiWindow() == nullptr)
        return;
    Sdk::GuiGuard("activating a message box", [&] { m_pRoot->GetCeguiWindow()->activate(); });
    m_bActivated = true;
}

Sdk::CGuiWindow* CGuiMessageBox::GetChild(const std::string& strName) const
{
    CGuiSystem* pSystem = HostGuiSystem();
    // The name is looked up in the whole GUI system, so it must be the full one, not one relative
    // to the root.
    return pSystem != nullptr && m_pRoot != nullptr ? pSystem->GetWindow(Sdk::CPath(strName)) : nullptr;
}

Sdk::CGuiWindow* CGuiMessageBox::GetTextRecord() const
{
    return GetChild(GetTextName());
}

void CGuiMessageBox::AddSubscription(Sdk::CGuiWindow* pWindow, const char* szEvent, Sdk::CSlotGuiEvent& slot)
{
    if (pWindow == nullptr)
        return;
    pWindow->SubscribeEvent(szEvent, &slot);
    // The slot is kept by address, so it must stay in place until UnsubscribeAll has run.
    m_vSubscriptions.emplace_back(pWindow, &slot);
}

void CGuiMessageBox::UnsubscribeAll()
{
    while (!m_vSubscriptions.empty())
    {
        // The window is only tested for null, not used: the slot alone is enough to disconnect.
        if (m_vSubscriptions.back().first != nullptr)
            Sdk::UnsubscribeGuiSlot(m_vSubscriptions.back().second);
        m_vSubscriptions.pop_back();
    }
}

bool CGuiMessageBoxYesNo::Show(const std::string& strText)
{
    if (!CGuiMessageBox::Show(strText))
        return false;
    // Bound and subscribed at each Show, because Hide drops the subscriptions.
    m_YesSlot.SetFunction(Answer::Bind<&CGuiMessageBoxYesNo::OnYes>(this));
    m_NoSlot.SetFunction(Answer::Bind<&CGuiMessageBoxYesNo::OnNo>(this));
    m_KeySlot.SetFunction(Answer::Bind<&CGuiMessageBoxYesNo::OnKeyUp>(this));
    SetCaption(GetYesButton(), "YES");
    SetCaption(GetNoButton(), "NO");
    AddSubscription(GetYesButton(), Sdk::GuiEvent::Clicked(), m_YesSlot);
    AddSubscription(GetNoButton(), Sdk::GuiEvent::Clicked(), m_NoSlot);
    AddSubscription(GetRoot(), Sdk::GuiEvent::KeyUp(), m_KeySlot);
    return true;
}

void CGuiMessageBoxYesNo::SetEnabled(bool bEnabled)
{
    SetWindowEnabled(GetYesButton(), bEnabled);
    SetWindowEnabled(GetNoButton(), bEnabled);
    CGuiMessageBox::SetEnabled(bEnabled);
}

void CGuiMessageBoxYesNo::SetAnswers(const Answer& yes, const Answer& no)
{
    // Read only when an answer arrives, so they can be set before or after Show; one without an
    // invoker just closes the box.
    m_kOwnerYes = yes;
    m_kOwnerNo = no;
}

bool CGuiMessageBoxYesNo::Answered(const Answer& answer, const CEGUI::EventArgs& args)
{
    // Hidden first: the owner's answer may delete the box or ask again.
    Hide();
    if (answer.HasInvoker())
        answer(args);
    // No member is touched after the owner's answer, which may have deleted the box.
    return true;
}

bool CGuiMessageBoxYesNo::OnYes(const CEGUI::EventArgs& args)
{
    return Answered(m_kOwnerYes, args);
}

bool CGuiMessageBoxYesNo::OnNo(const CEGUI::EventArgs& args)
{
    return Answered(m_kOwnerNo, args);
}

bool CGuiMessageBoxYesNo::OnKeyUp(const CEGUI::EventArgs& args)
{
    Sdk::CGuiWindow* pRoot = GetRoot();
    // Keys count only at full alpha, so a Return released while the box is still fading, at 0.5
    // say, does not answer it.
    if (pRoot == nullptr || !pRoot->IsVisible() || pRoot->GetCeguiWindow() == nullptr ||
        pRoot->GetCeguiWindow()->getAlpha() != 1.0f)
        return true;
    const auto* pKey = dynamic_cast<const CEGUI::KeyEventArgs*>(&args);
    if (pKey == nullptr)
        return true;
    CEGUI::EventArgs kClick;
    kClick.handled = pKey->handled;
    const unsigned int uiScan = static_cast<unsigned int>(pKey->scancode);
    Sdk::CGuiWindow* pButton = uiScan == SCAN_RETURN ? GetYesButton() : uiScan == SCAN_ESCAPE ? GetNoButton() : nullptr;
    if (pButton != nullptr && pButton->GetCeguiWindow() != nullptr)
    {
        CEGUI::Window* pWindow = pButton->GetCeguiWindow();
        // Fired as a click on the button, so a key takes the same path as the mouse, through OnYes
        // or OnNo to Answered.
        Sdk::GuiGuard("answering a message box", [&] { pWindow->fireEvent(CEGUI::PushButton::EventClicked, kClick); });
    }
    return true;
}
} // namespace Thalk
