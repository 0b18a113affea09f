/*
 * Runs the dialog that rebinds one key: a click opens it, the root window's key events and the two
 * buttons feed m_pKeyRegister, and the view that object returns is copied onto the CEGUI windows.
 * A non-null m_pKeyRegister marks the dialog as open, and the handlers do nothing without it.
 * Opening switches off the input contexts that would compete for the key, and closing switches
 * them on again, refills the control list and unloads the layout. After a key press, a confirm or
 * a cancel, ApplyKeyRegisterView must run, since it both redraws the dialog and notices that it
 * has ended.
 */
#include "Sdk/GUI/GuiUtf8.h"
#include "Sdk/GUI/GuiWindow.h"
#include "Thalk/Game/Actors/Gui/ActorGui.h"
#include "Thalk/Game/Actors/Gui/GuiActorHost.h"
#include "Thalk/Gui/DialBoxManager.h"
#include "Thalk/Gui/GuiData.h"

#include <CEGUI/CEGUI.h>
#include <CEGUI/WindowRendererSets/Core/StaticText.h>

#include <cmath>

namespace Thalk
{
namespace
{
constexpr const char* ROOT = "KeyRegister";
constexpr const char* TEXT = "KeyRegister/text";
constexpr const char* ALREADY_DEFINE = "KeyRegister/AlreadyDefine";
constexpr const char* CONFIRM = "KeyRegister/Confirm";
constexpr const char* OK_BUTTON = "KeyRegister/okbutt";
constexpr const char* CANCEL_BUTTON = "KeyRegister/cancelbutt";
constexpr const char* BACK = "KeyRegister/Back";
// The contexts whose keys must not act while a key is captured.
constexpr const char* CAPTURE_CONTEXTS[] = {"Chat", "Gui", "Global"};

std::string Localised(const std::string& strLabel)
{
    return GuiData::ToStdString(GuiData::GetLocalizedText(strLabel));
}

// Without an actor host the request is dropped silently.
void SwitchContext(const char* szName, bool bActive)
{
    if (CGuiActorHost* pHost = GetGuiActorHost())
        bActive ? pHost->ActivateInputContext(szName) : pHost->DeactivateInputContext(szName);
}

CEGUI::Window* Find(const char* szName)
{
    return GuiData::GetWindow(szName);
}

// Its relative part, plus fPixels.
void SetHeight(const char* szName, float fPixels)
{
    // The pixel part is replaced, not added to, so repeated calls with the same value leave the
    // same height.
    if (CEGUI::Window* pWindow = Find(szName))
        pWindow->setHeight(CEGUI::UDim(pWindow->getHeight().d_scale, fPixels));
}

void SetTop(const char* szName, float fPixels)
{
    if (CEGUI::Window* pWindow = Find(szName))
        pWindow->setYPosition(CEGUI::UDim(pWindow->getYPosition().d_scale, fPixels));
}
} // namespace

// The ID of the clicked window tells CKeyRegister what to rebind. A click while a dialog is
// already open is ignored, and each path returns true, so CEGUI treats the event as handled.
bool CStateGuiStart::OpenKeyRegister(const CEGUI::EventArgs& args)
{
    const auto* pArgs = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    auto* pGui = Sdk::DynamicCast<CActorGui>(GetActor());
    if (pArgs == nullptr || pArgs->window == nullptr || pGui == nullptr || m_pKeyRegister)
        return true;
    auto pRegister = std::make_unique<CKeyRegister>(m_vBindingEntries, &Localised);
    // The member is set only after both steps succeed. On a failure the local object is destroyed
    // and m_pKeyRegister stays null, so a later click can try again.
    if (!pRegister->Open(pArgs->window->getID()) || !pGui->LoadLayout(KEY_REGISTER_LAYOUT, true))
        return true;
    m_pKeyRegister = std::move(pRegister);
    GuiData::SetTextByName("KeyRegister/Back/Title", GuiData::GetLocalizedText("DEFINEKEY"));
    GuiData::SetTextByName(OK_BUTTON, GuiData::GetLocalizedText("YES"));
    GuiData::SetTextByName(CANCEL_BUTTON, GuiData::GetLocalizedText("NO"));
    GuiData::SetTextByName("KeyRegister/Warning", GuiData::GetLocalizedText("ENTERKEY"));
    for (const char* szContext : CAPTURE_CONTEXTS)
        SwitchContext(szContext, false);
    PlaceKeyRegisterQuestion(0.0f);
    if (CEGUI::Window* pRoot = Find(ROOT))
    {
        pRoot->setAlwaysOnTop(true);
        pRoot->activate();
    }
    // Fills in the first view and decides whether the "Gui" context, switched off above, comes
    // back on for the buttons.
    ApplyKeyRegisterView();
    Subscribe<&CStateGuiStart::OnKeyRegisterKeyDown>(GetWindow(ROOT), "KeyDown");
    Subscribe<&CStateGuiStart::OnKeyRegisterKeyUp>(GetWindow(ROOT), "KeyUp");
    Subscribe<&CStateGuiStart::OnKeyRegisterConfirm>(GetWindow(OK_BUTTON), "Clicked");
    Subscribe<&CStateGuiStart::OnKeyRegisterCancel>(GetWindow(CANCEL_BUTTON), "Clicked");
    return true;
}

// The question's room: the conflict text's box as high as its lines, the
// buttons and the prompt below it.
void CStateGuiStart::PlaceKeyRegisterQuestion(float fGrowth)
{
    // The extra pixel is given only when there is growth; with none, the box's pixel part falls to
    // zero.
    SetHeight(ALREADY_DEFINE, fGrowth > 0.0f ? fGrowth + 1.0f : 0.0f);
    SetHeight(BACK, fGrowth);
    for (const char* szName : {OK_BUTTON, CANCEL_BUTTON, CONFIRM})
        SetTop(szName, fGrowth);
}

// Safe to call repeatedly: texts, visibility, layout and the "Gui" context are all set from the
// current view, so nothing is left from an earlier conflict.
void CStateGuiStart::ApplyKeyRegisterView()
{
    if (!m_pKeyRegister)
        return;
    const CKeyRegister::CView& kView = m_pKeyRegister->GetView();
    if (kView.m_bClosed)
    {
        // This destroys m_pKeyRegister, so kView must not be read afterwards; hence the immediate
        // return.
        CloseKeyRegister();
        return;
    }
    GuiData::SetTextByName(TEXT, Sdk::GuiUtf8ToCegui(kView.m_strText));
    if (CEGUI::Window* pText = Find(TEXT))
        pText->setVisible(kView.m_bTextVisible);
    CEGUI::Window* pQuestion = Find(ALREADY_DEFINE);
    float fGrowth = 0.0f;
    if (kView.m_strConflictCommand.empty())
    {
        GuiData::SetTextByName(ALREADY_DEFINE, "");
        GuiData::SetTextByName(CONFIRM, "");
    }
    else if (pQuestion != nullptr)
    {
        const MarrakDialBoxManager::CTextParameters kParameters = {{"KEYNAME", Localised(kView.m_strConflictCommand)}};
        pQuestion->setText(MarrakDialBoxManager::GetInstance()->GetLocalisedText("ALREADYDEFINE", &kParameters));
        GuiData::SetTextByName(CONFIRM, GuiData::GetLocalizedText("CONFIRMKEY"));
        // Lines past the first grow the box by the font's height each.
        const CEGUI::Font* pFont = pQuestion->getFont();
        const auto* pRenderer = dynamic_cast<CEGUI::FalagardStaticText*>(pQuestion->getWindowRenderer());
        // The spacing test keeps the division below from dividing by zero. If a check fails,
        // fGrowth stays 0 and the dialog keeps its one-line layout.
        if (pFont != nullptr && pRenderer != nullptr && pFont->getLineSpacing() > 0.0f)
        {
            // Drops the pixels added for an earlier conflict, so the text is measured in the box's
            // relative height alone.
            pQuestion->setHeight(CEGUI::UDim(pQuestion->getHeight().d_scale, 0.0f));
            // With a text extent of 60, a line spacing of 20 and a font height of 18, this gives 3
            // lines and a growth of 18 * 2 = 36. The box then gets 37 extra pixels, and the
            // buttons and prompt a top offset of 36. One line or an empty text gives 0.
            const float fLines = std::round(pRenderer->getVerticalTextExtent() / pFont->getLineSpacing());
            fGrowth = pFont->getFontHeight() * std::max(0.0f, fLines - 1.0f);
        }
    }
    PlaceKeyRegisterQuestion(fGrowth);
    // The buttons take the mouse through the "Gui" context; while a key is
    // captured it stays off.
    for (const char* szButton : {OK_BUTTON, CANCEL_BUTTON})
        if (CEGUI::Window* pButton = Find(szButton))
            pButton->setVisible(kView.m_bButtonsVisible);
    SwitchContext("Gui", kView.m_bButtonsVisible);
}

// Reached through ApplyKeyRegisterView once the view reports itself closed; a second call finds
// the pointer null and returns.
void CStateGuiStart::CloseKeyRegister()
{
    if (!m_pKeyRegister)
        return;
    // Must be read before the reset below. The flag is only ever raised here, so a dialog that
    // changed nothing leaves earlier modifications marked.
    if (m_pKeyRegister->HasChanged())
        m_abOptionsModified[OPTION_GROUP_KEYS] = true;
    m_pKeyRegister.reset();
    for (const char* szContext : {"Gui", "Global", "Chat"})
        SwitchContext(szContext, true);
    FillControlList(USER_INPUTS);
    UnsubscribeByName(ROOT);
    if (auto* pGui = Sdk::DynamicCast<CActorGui>(GetActor()))
        pGui->UnloadLayout(KEY_REGISTER_LAYOUT, true);
}

bool CStateGuiStart::OnKeyRegisterKeyDown(const CEGUI::EventArgs& args)
{
    const auto* pArgs = dynamic_cast<const CEGUI::KeyEventArgs*>(&args);
    if (pArgs == nullptr || !m_pKeyRegister)
        return true;
    m_pKeyRegister->KeyDown(static_cast<int>(pArgs->scancode));
    ApplyKeyRegisterView();
    return true;
}

bool CStateGuiStart::OnKeyRegisterKeyUp(const CEGUI::EventArgs&)
{
    // The view is not applied here, so anything KeyUp alters in it shows only at the next key
    // press, confirm or cancel.
    if (m_pKeyRegister)
        m_pKeyRegister->KeyUp();
    return true;
}

bool CStateGuiStart::OnKeyRegisterConfirm(const CEGUI::EventArgs&)
{
    if (m_pKeyRegister)
    {
        m_pKeyRegister->Ok();
        ApplyKeyRegisterView();
    }
    return true;
}

bool CStateGuiStart::OnKeyRegisterCancel(const CEGUI::EventArgs&)
{
    if (m_pKeyRegister)
    {
        m_pKeyRegister->Cancel();
        ApplyKeyRegisterView();
    }
    return true;
}
} // namespace Thalk
