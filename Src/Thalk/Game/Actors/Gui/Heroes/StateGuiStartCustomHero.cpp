// The custom-hero screen's frame: its build with the name box and the story,
// its titles and the invoice's labels, Next (the creation request) and Back,
// its close, and the check that refuses a hero with a choice not free.
#include "Thalk/Game/Actors/Gui/ActorGui.h"
#include "Thalk/Game/Actors/Gui/Core/StartMenuHelpers.h"

#include "Sdk/GUI/GuiWindow.h"
#include "Thalk/Gui/GuiCustomScene.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/GuiGameHost.h"
#include "Thalk/Gui/GuiPopUpList.h"

#include <CEGUI/CEGUI.h>

#include <algorithm>

namespace Thalk
{
namespace
{
// Builds the custom-hero screen on a CEGUI layout, wires its buttons, and takes it down again.
// GotoCustomHero opens the screen, starts the 3D viewer from the saved look, resets the windows,
// and then hands over to BuildCustomHeroChoices and SubscribeCustomHeroWindows. CloseCustomHero
// undoes this and writes the look back into m_sViewerCustomXml, so the next opening starts from
// it. CheckChosenItemsFree reads three flags which the choices code keeps up to date as the player
// changes body, special piece or weapon.
constexpr const char* CUSTOM_HERO_ROOT = "CustomHero";
// The characters a hero name may hold: "[a-zA-Z_-]*".
bool IsHeroNameCharacter(std::uint32_t c)
{
    // Digits, spaces and accented letters fail this test: '3' (0x33) and 'é' (0xE9) lie outside
    // both letter ranges. It judges one code point at a time, so an empty name or a long one is
    // not its concern.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '-';
}

// Prefixes a path with the screen's 3D panel, so "Palette/Slot1" becomes
// "CustomHero/Hero3D/Palette/Slot1".
std::string CustomWindow(const char* szPath)
{
    return std::string("CustomHero/Hero3D/") + szPath;
}

void SetLocalizedTextByName(const std::string& strName, const char* szLabel)
{
    // A label whose window the layout lacks is skipped, so one absent entry of CUSTOM_TEXTS does
    // not stop the rest.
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

// The order matters here: the screen is opened first, the viewer is set up next, and the choices
// follow because they read the slots of m_pHeroScene. When OpenScreen refuses, nothing below is
// touched, and the click still counts as handled.
bool CStateGuiStart::GotoCustomHero(const CEGUI::EventArgs&)
{
    // The create-hero screen's close keeps the class shown.
    if (!OpenScreen(CUSTO))
        return true;
    // m_sViewerCustomXml is the look that CloseCustomHero stored from the previous visit, so the
    // hero reappears as the player left it.
    InitHeroViewerFromCustom(CustomWindow("Visu3D"), m_sPreviewClass, m_sViewerCustomXml, true, "custo");
    for (const char* szSlot : {"Palette/Slot1", "Palette/Slot2", "Palette/Slot3"})
        GuiData::SetVisibleByName(CustomWindow(szSlot), false);
    for (int n = 1; n <= 4; ++n)
    {
        // The special pieces start with their colour button hidden and its pick disabled;
        // BuildCustomHeroChoices then refreshes these buttons for the parts the model really has.
        GuiData::SetVisibleByName(CustomWindow("PanelCusto/Custo") + std::to_string(n) + "/Color", false);
        GuiData::TrySetEnabledByName(CustomWindow("PanelCusto/Custo") + std::to_string(n) + "/Color/Pick", false);
    }
    for (const char* szPick :
         {"PanelCusto/Costume/ColorBis/Pick", "PanelCusto/Costume/Color/Pick", "PanelCusto/Peau/Color/Pick"})
        GuiData::TrySetEnabledByName(CustomWindow(szPick), false);
    // All four panels are hidden first because the number of special pieces depends on the hero's
    // slots. A model with three slots (costume and two pieces) gets Custo1 and Custo2 shown again
    // by BuildCustomHeroChoices, while Custo3 and Custo4 stay hidden.
    for (int n = 1; n <= 4; ++n)
        GuiData::SetVisibleByName(CustomWindow("PanelCusto/Custo") + std::to_string(n), false);
    for (const auto& kText : CUSTOM_TEXTS)
        SetLocalizedTextByName(CustomWindow(kText[0]), kText[1]);
    // The selectors the colour and arrow handlers read back.
    const std::pair<const char*, unsigned int> IDS[] = {{"PanelCusto/Costume/ColorBis", 0},
                                                        {"PanelCusto/Peau/Color", 1},
                                                        {"PanelCusto/Costume/Color", 2},
                                                        {"PanelCusto/Custo1/Left", 1},
                                                        {"PanelCusto/Custo2/Left", 2},
                                                        {"PanelCusto/Custo3/Left", 3},
                                                        {"PanelCusto/Custo4/Left", 4},
                                                        {"PanelCusto/Custo1/Right", 1},
                                                        {"PanelCusto/Custo2/Right", 2},
                                                        {"PanelCusto/Custo3/Right", 3},
                                                        {"PanelCusto/Custo4/Right", 4},
                                                        {"Weapon/Left", 5},
                                                        {"Weapon/Right", 5}};
    // The IDs carry meaning. On a piece's arrows the ID is the part number that OnCustoLeft and
    // OnCustoRight pass to StepPart. On colour buttons 0 is the costume's second colour, 1 the
    // skin and 2 the costume's first colour; BuildCustomHeroChoices continues with 3 for Custo1.
    // Changing a number here means changing AfterPartChange too.
    for (const auto& kId : IDS)
        if (CEGUI::Window* pWindow = GuiData::GetWindow(CustomWindow(kId.first)))
            pWindow->setID(kId.second);
    GuiData::SetTextByName(CustomWindow("Facture/InBankCount"), std::to_string(m_iVirtualMoney));
    BuildCustomPalette();
    BuildCustomHeroChoices();
    SubscribeCustomHeroWindows();
    m_pNameEdit = GuiData::GetWindow(CustomWindow("NameBox/Edit"));
    // The box is emptied before OnHeroNameChanged is subscribed below, so this reset does not run
    // the name filter.
    if (m_pNameEdit != nullptr)
        m_pNameEdit->setText("");
    Subscribe<&CStateGuiStart::OnHeroNameChanged>(Record(CustomWindow("NameBox/Edit")),
                                                  CEGUI::Window::EventTextChanged.c_str());
    // The pointer is kept for the life of the screen and set back to null in CloseCustomHero
    // before the layout is unloaded.
    m_pStoryText = GuiData::GetWindow(CustomWindow("HeroStory/StoryText"));
    if (m_pStoryText != nullptr)
        GuiData::SetText(m_pStoryText, GuiData::GetLocalizedText("YOURSTORYHERE"));
    return true;
}

// Connects the windows whose names are fixed. The click on a special piece's colour button is
// missing from this method because BuildCustomHeroChoices subscribes it, and does so just for the
// pieces that exist.
void CStateGuiStart::SubscribeCustomHeroWindows()
{
    for (const char* szButton : {"Next/button", "Back/button"})
    {
        // Next and Back get this grow and shrink pair besides the general hover handlers at the
        // end of the method, so entering either button runs two handlers.
        Subscribe<&CStateGuiStart::OnHeroScreenButtonGrow>(Record(CustomWindow(szButton)), Sdk::GuiEvent::MouseEnter());
        Subscribe<&CStateGuiStart::OnHeroScreenButtonShrink>(Record(CustomWindow(szButton)),
                                                             Sdk::GuiEvent::MouseLeave());
    }
    Subscribe<&CStateGuiStart::SendHeroCreate>(Record(CustomWindow("Next/button")), Sdk::GuiEvent::Clicked());
    Subscribe<&CStateGuiStart::GoBack>(Record(CustomWindow("Back/button")), Sdk::GuiEvent::Clicked());
    for (const char* szButton : {"PanelCusto/Costume/Color", "PanelCusto/Costume/ColorBis", "PanelCusto/Peau/Color"})
        Subscribe<&CStateGuiStart::OnColourButtonClicked>(Record(CustomWindow(szButton)), Sdk::GuiEvent::Clicked());
    Subscribe<&CStateGuiStart::OnCostumeLeft>(Record(CustomWindow("PanelCusto/Costume/Left")),
                                              Sdk::GuiEvent::Clicked());
    Subscribe<&CStateGuiStart::OnCostumeRight>(Record(CustomWindow("PanelCusto/Costume/Right")),
                                               Sdk::GuiEvent::Clicked());
    for (int n = 1; n <= 4; ++n)
    {
        // One handler serves the same arrow of all four panels; it tells them apart by the window
        // ID set in GotoCustomHero, not by name.
        const std::string strPanel = CustomWindow("PanelCusto/Custo") + std::to_string(n);
        Subscribe<&CStateGuiStart::OnCustoLeft>(Record(strPanel + "/Left"), Sdk::GuiEvent::Clicked());
        Subscribe<&CStateGuiStart::OnCustoRight>(Record(strPanel + "/Right"), Sdk::GuiEvent::Clicked());
    }
    Subscribe<&CStateGuiStart::OnWeaponLeft>(Record(CustomWindow("Weapon/Left")), Sdk::GuiEvent::Clicked());
    Subscribe<&CStateGuiStart::OnWeaponRight>(Record(CustomWindow("Weapon/Right")), Sdk::GuiEvent::Clicked());
    Subscribe<&CStateGuiStart::OnGoToStore>(Record(CustomWindow("Facture/GoToStore")), Sdk::GuiEvent::Clicked());
    for (const char* szButton : {"Next/button",
                                 "Back/button",
                                 "PanelCusto/Costume/Color",
                                 "PanelCusto/Costume/ColorBis",
                                 "PanelCusto/Custo1/Color",
                                 "PanelCusto/Custo2/Color",
                                 "PanelCusto/Custo3/Color",
                                 "PanelCusto/Custo4/Color",
                                 "PanelCusto/Peau/Color",
                                 "PanelCusto/Costume/Left",
                                 "PanelCusto/Costume/Right",
                                 "PanelCusto/Custo1/Left",
                                 "PanelCusto/Custo2/Left",
                                 "PanelCusto/Custo3/Left",
                                 "PanelCusto/Custo4/Left",
                                 "PanelCusto/Custo1/Right",
                                 "PanelCusto/Custo2/Right",
                                 "PanelCusto/Custo3/Right",
                                 "PanelCusto/Custo4/Right",
                                 "Weapon/Left",
                                 "Weapon/Right"})
    {
        Subscribe<&CStateGuiStart::OnHeroScreenHoverEnter>(Record(CustomWindow(szButton)), Sdk::GuiEvent::MouseEnter());
        Subscribe<&CStateGuiStart::OnHeroScreenHoverLeave>(Record(CustomWindow(szButton)), Sdk::GuiEvent::MouseLeave());
    }
}

bool CStateGuiStart::OnHeroNameChanged(const CEGUI::EventArgs& args)
{
    // The cast relies on EventTextChanged delivering WindowEventArgs, so this handler must not be
    // subscribed to an event with other arguments. The filter gets the edit box itself and the
    // character test as a function pointer.
    KeepGuiCharacters(static_cast<const CEGUI::WindowEventArgs&>(args).window, &IsHeroNameCharacter);
    return true;
}

// Takes the screen down from the inside out: lists and palette first, then the viewer, and the
// layout last. Steps that read a window or the scene must stay ahead of the step that drops the
// pointer to it.
bool CStateGuiStart::CloseCustomHero()
{
    m_vpBlueLists.clear();
    m_kPaletteAnim.RestoreFull();
    ApplyPaletteRect();
    DestroyCreatedWindows(true);
    UnsubscribeByName(CUSTOM_HERO_ROOT);
    // The palette's ID is the number of the colour button being edited, so it has to be read
    // before m_pCustoPalette is cleared below.
    if (m_pCustoPalette != nullptr)
        SetColourButtonEnabled(static_cast<std::int32_t>(m_pCustoPalette->getID()), false);
    m_kPaletteAnim.Close();
    m_pCustoPalette = nullptr;
    // The look must be written out before ReleaseHeroViewer gives up the scene. Without a scene
    // the earlier XML is left as it was.
    if (m_pHeroScene != nullptr)
        m_sViewerCustomXml = m_pHeroScene->WriteCustomXml();
    ReleaseHeroViewer();
    m_pNameEdit = nullptr;
    m_pStoryText = nullptr;
    // Input capture held by a window under this root is released while the layout is still loaded.
    ReleaseCaptureWithin(CUSTOM_HERO_ROOT);
    if (auto* pGui = Sdk::DynamicCast<CActorGui>(GetActor()))
        pGui->UnloadLayout(CUSTOM_HERO_LAYOUT, false);
    if (CGuiGameHost* pHost = GetGuiGameHost())
        pHost->SetCursor(0);
    return true;
}

// Stops at the first choice that is not free, in the order body, special piece, weapon, so the
// player sees one box at a time. With both the body and the weapon unpaid, just the body's message
// appears, and the weapon's follows on the next check once the body is settled. The flags come
// from RefreshPartFreeFlag and UpdateWeaponPrice, so those must have run for the current choice.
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
