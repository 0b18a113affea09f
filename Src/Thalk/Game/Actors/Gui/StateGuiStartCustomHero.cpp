// The custom-hero screen's frame: its build with the name box and the story,
// its titles and the invoice's labels, Next (the creation request) and Back,
// its close, and the check that refuses a hero with a choice not free.
#include "Thalk/Game/Actors/Gui/ActorGui.h"
#include "Thalk/Game/Actors/Gui/StartMenuHelpers.h"

#include "Sdk/GUI/GuiWindow.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/GuiGameHost.h"
#include "Thalk/Gui/GuiPopUpList.h"

#include <CEGUI/CEGUI.h>

namespace Thalk
{
namespace
{
// Closing works on this root for both unsubscribing and releasing the capture. CustomWindow spells
// the same root in its own literal, so a renamed root must change in both places.
constexpr const char* CUSTOM_HERO_ROOT = "CustomHero";
// The characters a hero name may hold: "[a-zA-Z_-]*".
bool IsHeroNameCharacter(std::uint32_t c)
{
    // Digits, spaces and accented letters fail this test. It looks at one character at a time, so
    // it says nothing about an empty name.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '-';
}

std::string CustomWindow(const char* szPath)
{
    return std::string("CustomHero/Hero3D/") + szPath;
}

void SetLocalizedTextByName(const std::string& strName, const char* szLabel)
{
    // A window the layout lacks is skipped, so one missing label does not stop the others from
    // being set.
    if (CEGUI::Window* pWindow = GuiData::GetWindow(strName))
        GuiData::SetText(pWindow, GuiData::GetLocalizedText(szLabel));
}

// The screen's labels, window (under "CustomHero/Hero3D/") and key.
constexpr const char* CUSTOM_TEXTS[][2] = {
    {"PanelCusto/Bando/Titre", "COSTUMECHOICE"},
    {"Weapon/Bando/Titre", "WEAPONCHOICE"},
    {"NameBox/title", "HeroName_Title"},
    {"PanelCusto/Costume/Bando/Titre", "COSTUME"},
    {"Facture/TotalText", "CH_TOTAL"},
    {"Facture/TextBidon", "CH_SPEND_MONEY"},
    {"Facture/GoToStore", "CH_GOTO_STORE"},
    {"Facture/InBank", "CH_INBANK"},
    {"PanelCusto/Peau/Titre", "CH_SKIN"},
    {"PanelCusto/Costume/RealPicto", "VARN"},
    {"PanelCusto/Custo1/RealPicto", "VARN"},
    {"PanelCusto/Custo2/RealPicto", "VARN"},
    {"PanelCusto/Custo3/RealPicto", "VARN"},
    {"PanelCusto/Custo4/RealPicto", "VARN"},
    {"Facture/Bando/Title", "FACTURE"},
    {"HeroStory/Bando/Title", "HeroHistory_Title"},
    {"Facture/Custo1", "CUSTO_BODY"},
    {"Facture/Custo2", "CUSTO_SPE"},
    {"Facture/Weapon", "CUSTO_WEA"},
};
} // namespace

// Returns true even when OpenScreen refuses, which tells CEGUI the event was handled; in that case
// no window, text or subscription is touched.
bool CStateGuiStart::GotoCustomHero(const CEGUI::EventArgs&)
{
    // The create-hero screen's close keeps the class shown.
    if (!OpenScreen(CUSTO))
        return true;
    for (const char* szSlot : {"Palette/Slot1", "Palette/Slot2", "Palette/Slot3"})
        GuiData::SetVisibleByName(CustomWindow(szSlot), false);
    // The number is appended to the full path, giving "CustomHero/Hero3D/PanelCusto/Custo1" up to
    // "Custo4".
    for (int n = 1; n <= 4; ++n)
        GuiData::SetVisibleByName(CustomWindow("PanelCusto/Custo") + std::to_string(n), false);
    for (const auto& kText : CUSTOM_TEXTS)
        SetLocalizedTextByName(CustomWindow(kText[0]), kText[1]);
    // The amount is written once, when the screen opens; a later change of m_iVirtualMoney does
    // not reach this label by itself.
    GuiData::SetTextByName(CustomWindow("Facture/InBankCount"), std::to_string(m_iVirtualMoney));
    SubscribeCustomHeroWindows();
    m_pNameEdit = GuiData::GetWindow(CustomWindow("NameBox/Edit"));
    // The box is emptied before the text-changed subscription below, so this reset does not run
    // through that new subscription.
    if (m_pNameEdit != nullptr)
        m_pNameEdit->setText("");
    Subscribe<&CStateGuiStart::OnHeroNameChanged>(Record(CustomWindow("NameBox/Edit")),
                                                  CEGUI::Window::EventTextChanged.c_str());
    m_pStoryText = GuiData::GetWindow(CustomWindow("HeroStory/StoryText"));
    if (m_pStoryText != nullptr)
        GuiData::SetText(m_pStoryText, GuiData::GetLocalizedText("YOURSTORYHERE"));
    return true;
}

// Next and Back each get two independent pairs of hover handlers, one for growing and shrinking
// and one for entering and leaving, besides their own click handler.
void CStateGuiStart::SubscribeCustomHeroWindows()
{
    for (const char* szButton : {"Next/button", "Back/button"})
    {
        Subscribe<&CStateGuiStart::OnHeroScreenButtonGrow>(Record(CustomWindow(szButton)), Sdk::GuiEvent::MouseEnter());
        Subscribe<&CStateGuiStart::OnHeroScreenButtonShrink>(Record(CustomWindow(szButton)),
                                                             Sdk::GuiEvent::MouseLeave());
    }
    Subscribe<&CStateGuiStart::SendHeroCreate>(Record(CustomWindow("Next/button")), Sdk::GuiEvent::Clicked());
    Subscribe<&CStateGuiStart::GoBack>(Record(CustomWindow("Back/button")), Sdk::GuiEvent::Clicked());
    for (const char* szButton : {"Next/button", "Back/button"})
    {
        Subscribe<&CStateGuiStart::OnHeroScreenHoverEnter>(Record(CustomWindow(szButton)), Sdk::GuiEvent::MouseEnter());
        Subscribe<&CStateGuiStart::OnHeroScreenHoverLeave>(Record(CustomWindow(szButton)), Sdk::GuiEvent::MouseLeave());
    }
}

bool CStateGuiStart::OnHeroNameChanged(const CEGUI::EventArgs& args)
{
    // CEGUI fires the text-changed event with WindowEventArgs, which makes this downcast valid.
    // The filter runs after the change, so pasted text passes through it just like typed text.
    KeepGuiCharacters(static_cast<const CEGUI::WindowEventArgs&>(args).window, &IsHeroNameCharacter);
    return true;
}

// Subscriptions and the cached window pointers go before the layout is unloaded, so neither refers
// to a window that the unloading destroys. GotoCustomHero looks the pointers up again on the next
// opening.
bool CStateGuiStart::CloseCustomHero()
{
    m_vpBlueLists.clear();
    UnsubscribeByName(CUSTOM_HERO_ROOT);
    m_pNameEdit = nullptr;
    m_pStoryText = nullptr;
    ReleaseCaptureWithin(CUSTOM_HERO_ROOT);
    // Without a GUI actor only the unloading is skipped; the cursor is still set and the close
    // still reports success.
    if (auto* pGui = Sdk::DynamicCast<CActorGui>(GetActor()))
        pGui->UnloadLayout(CUSTOM_HERO_LAYOUT, false);
    if (CGuiGameHost* pHost = GetGuiGameHost())
        pHost->SetCursor(0);
    return true;
}

// Tests body, then CustoSpe, then weapon, and stops at the first one not free, so the player sees
// one box at a time. With the body free but the other two not, only the CustoSpe box appears, and
// the weapon's turn comes at the next check.
bool CStateGuiStart::CheckChosenItemsFree()
{
    if (!m_bBodyFree)
    {
        ShowOkBox("BODY_IS_NOT_FREE", "BODY_IS_NOT_FREE_DESC");
        return false;
    }
    if (!m_bCustoSpeFree)
    {
        ShowOkBox("CUSTOSPE_IS_NOT_FREE", "CUSTOSPE_IS_NOT_FREE_DESC");
        return false;
    }
    if (!m_bWeaponFree)
    {
        ShowOkBox("TITLE_WEAPON_IS_NOT_FREE", "TEXT_WEAPON_IS_NOT_FREE");
        return false;
    }
    return true;
}
} // namespace Thalk
