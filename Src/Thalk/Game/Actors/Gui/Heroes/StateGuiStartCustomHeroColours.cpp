// The custom-hero screen's colours: the colour buttons of the costume, the
// special pieces and the skin, the 100-slot palette, its fill by the edited
// colour, its slots' clicks and its opening, bounce and closing.
#include "Thalk/Game/Actors/Gui/ActorGui.h"

#include "Sdk/Common/Format.h"
#include "Sdk/GUI/GuiGuard.h"
#include "Sdk/GUI/GuiSystem.h"
#include "Sdk/GUI/GuiWindow.h"
#include "Thalk/Gui/GuiCustomScene.h"
#include "Thalk/Gui/GuiData.h"

#include <CEGUI/CEGUI.h>

#include <algorithm>

namespace Thalk
{
namespace
{
// The palette always asks for 100 slots in rows of 5, so 20 rows. A colour palette longer than
// that shows its first 100 colours, since the fill walks the slots made and not the colours.
constexpr int SLOTS = 100;
constexpr int COLUMNS = 5;
constexpr const char* PALETTE_WINDOW = "CustomHero/Hero3D/Palette";
constexpr const char* PICK_IMAGE = "Boutons/ColorPick";
constexpr const char* SLOT_IMAGE = "Boutons/Color";

std::string Custom(const std::string& strPath)
{
    return "CustomHero/Hero3D/" + strPath;
}

// The colour button of a colour slot id: 0 costume secondary, 1 skin, 2
// costume primary, 2 + n special piece n.
std::string ColourButton(std::int32_t iSlotId)
{
    // Ids 0 and 2 both belong to the costume, which is part 0 of the scene. Id 5 falls to the
    // default and gives "CustomHero/Hero3D/PanelCusto/Custo3/Color". The same numbering is carried
    // by the buttons' window ids and by the palette's window id, so the three must change
    // together.
    switch (iSlotId)
    {
    case 0:
        return Custom("PanelCusto/Costume/ColorBis");
    case 1:
        return Custom("PanelCusto/Peau/Color");
    case 2:
        return Custom("PanelCusto/Costume/Color");
    default:
        return Custom(Sdk::Format("PanelCusto/Custo%d/Color", iSlotId - 2));
    }
}

// A picture the image manager does not know leaves the window's present one in place, while the
// colours are still applied. The window is shown in either case, so a caller that wants it hidden
// must hide it after this call.
void SetColouredImage(CEGUI::Window* pWindow, const std::string& strColours, const char* szImage)
{
    if (pWindow == nullptr)
        return;
    Sdk::GuiGuard("colouring a picture",
                  [&]
                  {
                      if (CEGUI::ImageManager::getSingleton().isDefined(szImage))
                          pWindow->setProperty("Image", szImage);
                      pWindow->setProperty("ImageColours", CustomHeroRules::MakeUniformColourProperty(strColours));
                  });
    pWindow->setVisible(true);
}

std::string ColourText(const GuiCustom::CCustomColour& kColour)
{
    return GuiData::ColourToProperty(kColour.m_fRed, kColour.m_fGreen, kColour.m_fBlue);
}

// The cast gives null for an event that carries no window, and the handlers take null as nothing
// to do.
CEGUI::Window* EventWindow(const CEGUI::EventArgs& args)
{
    const auto* pArgs = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    return pArgs != nullptr ? pArgs->window : nullptr;
}
} // namespace

void CStateGuiStart::BuildCustomPalette()
{
    // The slots of an earlier build go first: the names "ColorSlot_0" to "ColorSlot_99" are used
    // again, and CEGUI refuses two children of the same name under one parent.
    DestroyCreatedWindows(true);
    m_pCustoPalette = GuiData::GetWindow(PALETTE_WINDOW);
    CEGUI::Window* pFirst = GuiData::GetWindow(Custom("Palette/Slot1"));
    CEGUI::Window* pColumn = GuiData::GetWindow(Custom("Palette/Slot2"));
    CEGUI::Window* pRow = GuiData::GetWindow(Custom("Palette/Slot3"));
    if (m_pCustoPalette == nullptr || pFirst == nullptr || pColumn == nullptr || pRow == nullptr)
        return;
    if (CEGUI::Window* pClose = GuiData::GetWindow(Custom("Palette/Valider")))
    {
        Subscribe<&CStateGuiStart::OnPaletteClose>(Record(Custom("Palette/Valider")), Sdk::GuiEvent::Clicked());
        pClose->setVisible(true);
        pClose->setAlwaysOnTop(true);
        pClose->setText(GuiData::GetLocalizedText("CLOSE"));
    }
    // The layout's place is read before ShowPalette below, which writes the animation's rectangle
    // onto this same window. Only the relative parts go to the animation; the pixel offsets of the
    // layout are left behind.
    const CEGUI::UVector2 kPosition = m_pCustoPalette->getPosition();
    const CEGUI::USize kSize = m_pCustoPalette->getSize();
    m_kPaletteAnim.SetLayout(kPosition.d_x.d_scale, kPosition.d_y.d_scale, kSize.d_width.d_scale,
                             kSize.d_height.d_scale);
    ShowPalette(false);
    m_pCustoPalette->setAlwaysOnTop(true);
    // The palette's window id holds the colour slot being edited. The slot clicks, the close
    // button and the next opening read it back, and 0 stands for the costume's secondary colour
    // until a fill sets another.
    m_pCustoPalette->setID(0);
    // Three windows of the layout give the whole grid: Slot1 its origin, Slot2 the step between
    // columns, Slot3 the step between rows. With Slot1 at x 0.10 and Slot2 at x 0.25 the step is
    // 0.15, so slot 7 (column 2, row 1) stands at x 0.40, one row step below Slot1.
    const CEGUI::UVector2 kBase = pFirst->getPosition();
    const float fColumnStep = pColumn->getPosition().d_x.d_scale - kBase.d_x.d_scale;
    const float fRowStep = pRow->getPosition().d_y.d_scale - kBase.d_y.d_scale;
    CEGUI::WindowManager& windows = CEGUI::WindowManager::getSingleton();
    for (int n = 0; n < SLOTS; ++n)
    {
        const float fColumn = static_cast<float>(n % COLUMNS);
        const float fRow = static_cast<float>(n / COLUMNS);
        CEGUI::Window* pSlot = nullptr;
        Sdk::GuiGuard("making a palette slot",
                      [&]
                      {
                          pSlot = windows.createWindow("ThalkLook/StaticImage", Sdk::Format("ColorSlot_%d", n));
                          pSlot->setPosition(CEGUI::UVector2(
                              CEGUI::UDim(kBase.d_x.d_scale + fColumn * fColumnStep, kBase.d_x.d_offset),
                              CEGUI::UDim(kBase.d_y.d_scale + fRow * fRowStep, kBase.d_y.d_offset)));
                          pSlot->setSize(pFirst->getSize());
                          pSlot->setAlwaysOnTop(true);
                          CEGUI::Window* pButton = windows.createWindow("ThalkLook/SlotColorRoxxButton", "Button");
                          pButton->setArea(
                              CEGUI::URect(CEGUI::UDim(0, 0), CEGUI::UDim(0, 0), CEGUI::UDim(1, 0), CEGUI::UDim(1, 0)));
                          pButton->setAlwaysOnTop(true);
                          // The click is the slot's.
                          pButton->setMouseInputPropagationEnabled(true);
                          pSlot->addChild(pButton);
                          m_pCustoPalette->addChild(pSlot);
                      });
        // A slot that could not be created stops the loop; the slots made before it stay usable,
        // since the fill goes by the size of the list.
        if (pSlot == nullptr)
            break;
        // The position in this list is the colour's index in the palette, so the order of creation
        // must be kept. The records made below are a separate list, which serves to remove the
        // subscriptions.
        m_vCustoColours.push_back(pSlot);
        auto pRecord = std::make_shared<Sdk::CGuiWindow>();
        if (pRecord->Attach(pSlot, Sdk::GuiToStdString(pSlot->getNamePath(), 2)))
        {
            Subscribe<&CStateGuiStart::OnPaletteSlotClicked>(pRecord.get(), "MouseClick");
            m_vCustoColorSlots.push_back(pRecord);
        }
    }
}

void CStateGuiStart::DestroyCreatedWindows(bool bDestroy)
{
    // The subscriptions are removed while their records still exist; clearing the list first would
    // leave nothing to unsubscribe by. With bDestroy false the windows themselves are only
    // forgotten.
    for (const auto& pRecord : m_vCustoColorSlots)
        Unsubscribe(pRecord.get());
    m_vCustoColorSlots.clear();
    if (bDestroy)
        for (CEGUI::Window* pSlot : m_vCustoColours)
            GuiData::DestroyWindow(pSlot);
    m_vCustoColours.clear();
}

void CStateGuiStart::ShowPalette(bool bVisible)
{
    if (m_pCustoPalette == nullptr)
        return;
    // The animation and the window are told of the visibility together, and the rectangle is then
    // written out so that the window does not show a stale place.
    m_kPaletteAnim.Show(bVisible);
    m_pCustoPalette->setVisible(bVisible);
    m_pCustoPalette->moveToFront();
    ApplyPaletteRect();
}

void CStateGuiStart::ApplyPaletteRect()
{
    if (m_pCustoPalette == nullptr)
        return;
    // Each side is a relative part plus a pixel offset from the animation. The alpha is held
    // between 0 and 1, whatever the animation gives.
    const CustomHeroRules::CPaletteRect& kRect = m_kPaletteAnim.GetRect();
    m_pCustoPalette->setAlpha(std::clamp(m_kPaletteAnim.GetAlpha(), 0.0f, 1.0f));
    m_pCustoPalette->setPosition(
        CEGUI::UVector2(CEGUI::UDim(kRect.m_fX, kRect.m_fOffsetX), CEGUI::UDim(kRect.m_fY, kRect.m_fOffsetY)));
    m_pCustoPalette->setSize(CEGUI::USize(CEGUI::UDim(kRect.m_fWidth, kRect.m_fOffsetWidth),
                                          CEGUI::UDim(kRect.m_fHeight, kRect.m_fOffsetHeight)));
}

void CStateGuiStart::FillCustomPalette(std::int32_t iSlotId)
{
    if (m_pCustoPalette == nullptr)
        return;
    // The id is stored before the colours are looked up, so that it is right even when no palette
    // is found. A negative id is stored as 0.
    m_pCustoPalette->setID(static_cast<CEGUI::uint>(std::max(0, iSlotId)));
    const GuiCustom::CPalette* pColours = nullptr;
    if (m_pHeroScene != nullptr)
    {
        // The skin has its own palette. Otherwise id 0 takes part 0's second palette, id 2 part
        // 0's first, and id 4 the first palette of part 2.
        if (iSlotId == 1)
            pColours = &m_pHeroScene->GetSkinPalette();
        else if (const CGuiCustomSlot* pSlot = m_pHeroScene->GetSlot(iSlotId == 0 ? 0 : iSlotId - 2))
            pColours = iSlotId == 0 ? &pSlot->m_vPaletteB : &pSlot->m_vPaletteA;
    }
    for (std::size_t i = 0; i < m_vCustoColours.size(); ++i)
    {
        // A slot without a colour is hidden: with 12 colours and 100 slots, 12 are shown and 88
        // hidden. No scene or no such part hides them all.
        const bool bShown = pColours != nullptr && i < pColours->size();
        m_vCustoColours[i]->setVisible(bShown);
        if (bShown)
            SetColouredImage(m_vCustoColours[i], ColourText((*pColours)[i]), SLOT_IMAGE);
    }
}

// The flag works against the name: true greys the button out and false makes it usable again.
void CStateGuiStart::SetColourButtonEnabled(std::int32_t iSlotId, bool bDisable)
{
    if (CEGUI::Window* pButton = GuiData::GetWindow(ColourButton(iSlotId)))
        pButton->setEnabled(!bDisable);
}

void CStateGuiStart::ClosePaletteFor(std::int32_t iSlotId)
{
    if (!m_kPaletteAnim.IsOpen())
        return;
    // The button greyed when the palette opened is given back before the closing starts; a palette
    // that is not open changes nothing here.
    SetColourButtonEnabled(iSlotId, false);
    m_kPaletteAnim.Close();
}

void CStateGuiStart::RefreshColourButtons(const std::string& strPick, const std::string& strPick2, std::int32_t iPart)
{
    // A negative part means the skin, which is no part of the scene and is served by its own
    // branch below.
    const CGuiCustomSlot* pSlot = m_pHeroScene != nullptr && iPart >= 0 ? m_pHeroScene->GetSlot(iPart) : nullptr;
    const auto show = [](const std::string& strName, bool bHide, const GuiCustom::CCustomColour& kColour)
    {
        CEGUI::Window* pPick = GuiData::GetWindow(strName);
        // The name given is that of the picture inside the button, so it is the picture that takes
        // the colour and its parent, the button, that is shown or hidden.
        CEGUI::Window* pButton = pPick != nullptr ? pPick->getParent() : nullptr;
        if (pButton == nullptr)
            return;
        if (bHide)
        {
            pButton->setVisible(false);
            return;
        }
        SetColouredImage(pPick, ColourText(kColour), PICK_IMAGE);
        pButton->moveToFront();
        pButton->setVisible(true);
    };
    if (iPart < 0)
    {
        const bool bHide = m_pHeroScene == nullptr || m_pHeroScene->GetSkinPalette().empty();
        // bHide is true whenever there is no scene, so the scene is read only when it exists.
        show(strPick, bHide, bHide ? GuiCustom::CCustomColour() : m_pHeroScene->GetSkinColor());
        return;
    }
    const bool bNoPrimary = pSlot == nullptr || pSlot->m_vPaletteA.empty();
    const bool bNoSecondary = pSlot == nullptr || pSlot->m_vPaletteB.empty();
    // The costume keeps its first button as long as either of its palettes has colours: with an
    // empty first palette and 8 colours in the second, both buttons show. A special piece goes by
    // its first palette alone.
    const bool bHide = iPart == 0 ? bNoPrimary && bNoSecondary : bNoPrimary;
    show(strPick, bHide, pSlot != nullptr ? pSlot->m_kColorA : GuiCustom::CCustomColour());
    if (!strPick2.empty())
        show(strPick2, bNoSecondary, pSlot != nullptr ? pSlot->m_kColorB : GuiCustom::CCustomColour());
}

bool CStateGuiStart::OnColourButtonClicked(const CEGUI::EventArgs& args)
{
    CEGUI::Window* pButton = EventWindow(args);
    if (pButton == nullptr || m_pCustoPalette == nullptr)
        return true;
    const std::int32_t iSlotId = static_cast<std::int32_t>(pButton->getID());
    ShowPalette(true);
    // The button of the colour edited until now is freed before the fill overwrites the palette's
    // id. The other way round, the old id would be lost and that button would stay greyed.
    SetColourButtonEnabled(static_cast<std::int32_t>(m_pCustoPalette->getID()), false);
    FillCustomPalette(iSlotId);
    SetColourButtonEnabled(iSlotId, true);
    // The opening starts once the window is shown and filled; UpdateCustomHero then moves it at
    // each step.
    m_kPaletteAnim.Open();
    return true;
}

bool CStateGuiStart::OnPaletteSlotClicked(const CEGUI::EventArgs& args)
{
    CEGUI::Window* pSlot = EventWindow(args);
    if (pSlot == nullptr || pSlot->getParent() == nullptr)
        return true;
    // The slot's parent is the palette, whose id tells which colour is edited.
    const std::int32_t iSlotId = static_cast<std::int32_t>(pSlot->getParent()->getID());
    // The colour is read back from the slot's own property, as the fill wrote it, so a click needs
    // neither the slot's index nor the palette it came from.
    const std::string strColours = GuiData::ToStdString(pSlot->getProperty("ImageColours"));
    if (CEGUI::Window* pPick = GuiData::GetWindow(ColourButton(iSlotId) + "/Pick"))
        SetColouredImage(pPick, strColours, PICK_IMAGE);
    const std::optional<GuiCustom::CCustomColour> kColour = CustomHeroRules::ReadSlotColour(strColours);
    // A text that gives no colour leaves the hero as it is, although the button's picture has
    // already taken the slot's look.
    if (!kColour || m_pHeroScene == nullptr)
        return true;
    if (iSlotId == 1)
        m_pHeroScene->SetSkinColor(*kColour, true);
    else if (iSlotId == 0)
        m_pHeroScene->SetSlotColorB(0, *kColour, true);
    else
        m_pHeroScene->SetSlotColorA(iSlotId - 2, *kColour, true);
    // The scene has changed without the camera moving, so the preview is marked to be drawn at the
    // next update rather than at the end of its period.
    m_bHeroViewerDirty = true;
    return true;
}

bool CStateGuiStart::OnPaletteClose(const CEGUI::EventArgs&)
{
    // The button is freed at once, while the window stays visible until the closing animation has
    // run; UpdateCustomHero hides it then.
    if (m_pCustoPalette != nullptr)
        SetColourButtonEnabled(static_cast<std::int32_t>(m_pCustoPalette->getID()), false);
    m_kPaletteAnim.Close();
    return true;
}

bool CStateGuiStart::UpdateCustomHero(std::int32_t iDt)
{
    UpdateHeroViewer(iDt);
    if (m_pCustoPalette == nullptr)
        return true;
    // The state is taken before the step so that the step which ends the animation is still
    // written to the window. Testing the state afterwards would leave the window one step short of
    // its final place.
    const CustomHeroRules::CPaletteAnimation::EState eBefore = m_kPaletteAnim.GetState();
    m_kPaletteAnim.Step(iDt);
    if (eBefore != CustomHeroRules::CPaletteAnimation::IDLE)
    {
        if (!m_kPaletteAnim.IsVisible())
            m_pCustoPalette->setVisible(false);
        ApplyPaletteRect();
    }
    return true;
}
} // namespace Thalk
