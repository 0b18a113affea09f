// The custom-hero screen's choices: the costume's, special pieces' and
// weapon's arrows and lists, their pictures, prices and free flags, the
// invoice, the shop button and the refresh after a purchase notice.
#include "Thalk/Game/Actors/Gui/ActorGui.h"
#include "Thalk/Game/Actors/Gui/Core/StartMenuHelpers.h"

#include "DelvornHeroDialect.pb.h"
#include "Sdk/Common/Format.h"
#include "Sdk/Common/Output.h"
#include "Sdk/GUI/GuiNames.h"
#include "Sdk/GUI/GuiWindow.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Actors/Gui/Core/OptionsScreenHost.h"
#include "Thalk/Game/Actors/Gui/Core/WebPages.h"
#include "Thalk/Game/Actors/Items/ItemInfo.h"
#include "Thalk/Gui/GuiCustomScene.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/GuiGameHost.h"
#include "Thalk/Gui/GuiPopUpList.h"

#include <CEGUI/CEGUI.h>

namespace Thalk
{
namespace
{
// Keeps the chosen costume, special pieces and weapon in step with what the custom-hero screen
// shows and charges. Part 0 is the costume and parts 1 to 4 are the special pieces, while the
// weapon has its own index, m_iCustoWeapon. An arrow or list event changes the selection in
// m_pHeroScene or that index, then AfterPartChange or ShowWeapon refreshes the picture, free flag,
// price and caption. Each price update stores its amounts in members and ends in UpdateInvoice,
// which adds them up. For a part, the free flag must be refreshed before the price, since the
// price is worked out from it.
std::string Custom(const std::string& strPath)
{
    return "CustomHero/Hero3D/" + strPath;
}

// Part 0 has a panel of its own name, the others are numbered: 2 gives
// "CustomHero/Hero3D/PanelCusto/Custo2".
std::string PanelOf(std::int32_t iPart)
{
    return iPart == 0 ? Custom("PanelCusto/Costume") : Custom(Sdk::Format("PanelCusto/Custo%d", iPart));
}

std::string Localized(const std::string& strKey)
{
    return GuiData::ToStdString(GuiData::GetLocalizedText(strKey));
}

// The weapon's key of the class ("Weapon_Thief_02"); its short title, or its
// own name when the texts do not know it.
std::string WeaponKey(const std::string& strClass, const GC::Hero::Equipable& kWeapon)
{
    return "Weapon_" + strClass + "_" + kWeapon.name();
}

CEGUI::String WeaponTitle(const std::string& strClass, const GC::Hero::Equipable& kWeapon)
{
    // For the thief's weapon "02" the text key is "Weapon_Thief_02_MinTitle"; if the texts lack
    // it, the caption is plain "02".
    return GuiData::GetLocalizedTextOr(WeaponKey(strClass, kWeapon) + "_MinTitle", kWeapon.name());
}

// Returns null for a missing scene, a missing slot, or a selection outside the slot's items, so
// callers need a single test. The result points into the slot's own vector and must not be kept
// across a change to that vector.
const CGuiCustomItem* CurrentItem(const CGuiCustomScene* pScene, std::int32_t iPart)
{
    const CGuiCustomSlot* pSlot = pScene != nullptr ? pScene->GetSlot(iPart) : nullptr;
    // The negative test comes first because the cast to size_t would turn -1 into a huge number.
    if (pSlot == nullptr || pSlot->m_iSelected < 0 ||
        static_cast<std::size_t>(pSlot->m_iSelected) >= pSlot->m_vItems.size())
        return nullptr;
    return &pSlot->m_vItems[static_cast<std::size_t>(pSlot->m_iSelected)];
}

// A picture the image sets lack leaves the window as it is; items name
// theirs "set:S image:I", as the inventory does.
void SetImageIfPresent(CEGUI::Window* pWindow, const std::string& strImage)
{
    const std::string strName = Sdk::ToGuiImageName(strImage);
    // CEGUI throws when a property the window does not have is set, so its presence is checked
    // before the image is assigned.
    if (pWindow->isPropertyPresent("Image") && !strName.empty() &&
        CEGUI::ImageManager::getSingleton().isDefined(strName))
        pWindow->setProperty("Image", strName);
}

CEGUI::Window* EntryWindow(const CEGUI::EventArgs& args)
{
    // The pointer form of dynamic_cast gives null instead of throwing when the event carries
    // another kind of arguments, and callers treat that as nothing clicked.
    const auto* pArgs = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    return pArgs != nullptr ? pArgs->window : nullptr;
}
} // namespace

// The model in the viewer decides the class; m_sPreviewClass stands in while there is no scene or
// its model has no name yet.
std::string CStateGuiStart::CustomHeroClassName() const
{
    return m_pHeroScene != nullptr && !m_pHeroScene->GetModelName().empty() ? m_pHeroScene->GetModelName()
                                                                            : m_sPreviewClass;
}

std::uint32_t CStateGuiStart::CustomHeroClassNumber() const
{
    const std::string strClass = CustomHeroClassName();
    // The search starts at 1, which leaves 0 free to mean that no class name matched.
    for (int i = 1; i < HERO_CLASS_COUNT; ++i)
        if (strClass == HERO_CLASS_NAMES[i])
            return static_cast<std::uint32_t>(i);
    return 0;
}

// Writes the flag that CheckChosenItemsFree tests and that UpdatePartPrice feeds into the price.
// Slots other than "Body" and "CustoSpe", and slots with no valid selection, leave both flags
// unchanged.
void CStateGuiStart::RefreshPartFreeFlag(std::int32_t iPart)
{
    const CGuiCustomSlot* pSlot = m_pHeroScene != nullptr ? m_pHeroScene->GetSlot(iPart) : nullptr;
    const CGuiCustomItem* pItem = CurrentItem(m_pHeroScene, iPart);
    if (pSlot == nullptr || pItem == nullptr || (pSlot->m_strName != "Body" && pSlot->m_strName != "CustoSpe"))
        return;
    const DataInfoManager* pData = DataInfoManager::GetInstance();
    // A choice shown free (offered, owned or priced at nothing) is one Next takes.
    const bool bOwned = pItem->m_bOwned || (pData != nullptr && pItem->m_uiEquipableId != 0 &&
                                            pData->IsCustomItemOwned(pItem->m_uiEquipableId));
    const bool bFree =
        CustomHeroRules::IsChoiceFree(pItem->m_bOffered, bOwned, pItem->m_fRealCost, pItem->m_uiVirtualCost);
    (iPart == 0 ? m_bBodyFree : m_bCustoSpeFree) = bFree;
}

// Shows the price of a part's current choice in the two named windows, stores it for the invoice
// and refreshes the total. Without a slot or selection the stored amounts stay as they were and
// the invoice is merely redrawn.
void CStateGuiStart::UpdatePartPrice(std::int32_t iPart, const std::string& strReal, const std::string& strVirtual)
{
    const CGuiCustomSlot* pSlot = m_pHeroScene != nullptr ? m_pHeroScene->GetSlot(iPart) : nullptr;
    const CGuiCustomItem* pItem = CurrentItem(m_pHeroScene, iPart);
    if (pSlot == nullptr || pItem == nullptr)
    {
        UpdateInvoice();
        return;
    }
    const CustomHeroRules::CPartPrice kPrice = CustomHeroRules::PriceOfChoice(
        pSlot->m_strName, pItem->m_bOffered, pItem->m_fRealCost, pItem->m_uiVirtualCost, m_bBodyFree, m_bCustoSpeFree);
    const std::string strFree = Localized("FREE");
    const std::string strRealText = CustomHeroRules::PartRealText(kPrice, strFree);
    GuiData::SetTextByName(strReal, strRealText);
    GuiData::SetTextByName(strVirtual, CustomHeroRules::PartVirtualText(kPrice, strFree));
    // The currency beside the real price names an amount: "FREE" stands alone.
    const std::size_t uiSlash = strReal.rfind('/');
    if (uiSlash != std::string::npos)
        SetVisibleIfPresent(strReal.substr(0, uiSlash) + "/RealPicto", strRealText != strFree);
    // Just these two kinds of slot have a line on the invoice, so a slot of another name shows its
    // price without adding to the total.
    if (pSlot->m_strName == "Body")
    {
        m_fBodyRealPrice = kPrice.m_fReal;
        m_iBodyVirtualPrice = kPrice.m_uiVirtual;
    }
    else if (pSlot->m_strName == "CustoSpe")
    {
        m_fCustoSpeRealPrice = kPrice.m_fReal;
        m_iCustoSpeVirtualPrice = kPrice.m_uiVirtual;
    }
    UpdateInvoice();
}

// Passing -1, or any index outside the class's weapons, is the way to say there is no weapon: the
// flag becomes free and both stored prices become 0.
void CStateGuiStart::UpdateWeaponPrice(std::int32_t iWeapon)
{
    DataInfoManager* pData = DataInfoManager::GetInstance();
    const std::uint32_t uiClass = CustomHeroClassNumber();
    const std::vector<GC::Hero::Equipable> vWeapons =
        pData != nullptr ? pData->GetWeaponsForClass(uiClass) : std::vector<GC::Hero::Equipable>();
    // No weapon for the class: nothing to pay, none stored.
    bool bOwned = true;
    double dReal = 0.0;
    std::uint32_t uiVirtual = 0;
    if (iWeapon >= 0 && static_cast<std::size_t>(iWeapon) < vWeapons.size())
    {
        const GC::Hero::Equipable& kWeapon = vWeapons[static_cast<std::size_t>(iWeapon)];
        // pData needs no test of its own here, because a null manager gives an empty list and no
        // index passes the range check above.
        bOwned = pData->IsCustomItemOwned(kWeapon.id());
        // An owned weapon keeps the zero amounts set above, so it adds nothing to the invoice
        // whatever its list price.
        if (!bOwned)
        {
            dReal = CustomHeroRules::ReadRealPrice(kWeapon.realcost());
            uiVirtual = kWeapon.virtualcost();
        }
    }
    // Ownership alone decides this flag; the weapon's price plays no part in it.
    m_bWeaponFree = bOwned;
    m_fWeaponRealPrice = static_cast<float>(dReal);
    m_iWeaponVirtualPrice = uiVirtual;
    const std::string strFree = Localized("FREE");
    GuiData::SetTextByName(Custom("Weapon/RealPrice"), CustomHeroRules::WeaponPriceText(bOwned, dReal, strFree));
    GuiData::SetTextByName(Custom("Weapon/VirtualPrice"),
                           bOwned ? strFree : std::to_string(static_cast<unsigned long>(uiVirtual)));
    UpdateInvoice();
}

// Recomputes the three lines and the total from the stored prices on each call, so it may be
// called at any time and as often as needed. Stored virtual prices of 300, 0 and 200 give a
// virtual total of 500.
void CStateGuiStart::UpdateInvoice()
{
    const std::string strCurrency = Localized("VARN");
    float fReal = 0.0f;
    // Sixty-four bits hold the sum of three 32-bit prices without wrapping.
    std::uint64_t uiVirtual = 0;
    const struct
    {
        const char* szWindow;
        float fReal;
        std::uint32_t uiVirtual;
    } LINES[] = {
        {"Facture/Prix", m_fBodyRealPrice, m_iBodyVirtualPrice},
        {"Facture/Prix2", m_fCustoSpeRealPrice, m_iCustoSpeVirtualPrice},
        {"Facture/PriceWeapon", m_fWeaponRealPrice, m_iWeaponVirtualPrice},
    };
    for (const auto& kLine : LINES)
    {
        CEGUI::Window* pLine = GuiData::GetWindow(Custom(kLine.szWindow));
        // A line whose window is missing is left out of the total as well, so the total matches
        // the lines on screen.
        if (pLine == nullptr)
            continue;
        fReal += kLine.fReal;
        uiVirtual += kLine.uiVirtual;
        GuiData::SetText(pLine, CustomHeroRules::InvoiceLine(kLine.fReal, kLine.uiVirtual, strCurrency));
    }
    GuiData::SetTextByName(Custom("Facture/Total"), CustomHeroRules::InvoiceLine(fReal, uiVirtual, strCurrency));
}

// Shows the picture of a part's choice, or hides it when the slot is not a priced one or has no
// valid selection. For special pieces the price and currency windows follow the picture; the
// costume's are left alone.
void CStateGuiStart::UpdatePartPicto(const std::string& strWindow, std::int32_t iPart)
{
    const CGuiCustomSlot* pSlot = m_pHeroScene != nullptr ? m_pHeroScene->GetSlot(iPart) : nullptr;
    const CGuiCustomItem* pItem = CurrentItem(m_pHeroScene, iPart);
    const bool bPriced = pSlot != nullptr && (pSlot->m_strName == "Body" || pSlot->m_strName == "CustoSpe");
    if (!bPriced || pItem == nullptr)
    {
        GuiData::SetVisibleByName(strWindow, false);
        if (iPart > 0)
            for (const char* szChild : {"/RealPrice", "/VirtualPrice", "/VirtualPicto", "/RealPicto"})
                GuiData::SetVisibleByName(PanelOf(iPart) + szChild, false);
        return;
    }
    if (CEGUI::Window* pPicto = GuiData::GetWindow(strWindow))
    {
        // The pictures are named by the lower-cased key, "body_thief_2".
        SetImageIfPresent(pPicto, MakeImageName(iPart == 0 ? "Custo" : "CustoSpe", Sdk::ToLowerCopy(pItem->m_strKey)));
        pPicto->setVisible(true);
        // The picture's ID tells its kind: 0 for the costume, 1 for a special piece, and 2 for the
        // weapon in UpdateWeaponPicto.
        pPicto->setID(iPart == 0 ? 0 : 1);
    }
    if (iPart > 0)
        for (const char* szChild : {"/RealPrice", "/VirtualPrice", "/VirtualPicto", "/RealPicto"})
            GuiData::SetVisibleByName(PanelOf(iPart) + szChild, true);
}

void CStateGuiStart::UpdateWeaponPicto(const std::string& strWindow, const std::string& strKey)
{
    if (CEGUI::Window* pPicto = GuiData::GetWindow(strWindow))
    {
        SetImageIfPresent(pPicto, MakeImageName("Weapon", Sdk::ToLowerCopy(strKey)));
        pPicto->setVisible(true);
        pPicto->setID(2);
    }
}

// Applies m_iCustoWeapon to the viewer, the edited weapon, the picture and the price. The arrows
// pass true to have the caption written here; the list handler passes false, its list having been
// built with that same caption window.
void CStateGuiStart::ShowWeapon(bool bCaption)
{
    DataInfoManager* pData = DataInfoManager::GetInstance();
    const std::uint32_t uiClass = CustomHeroClassNumber();
    const std::vector<GC::Hero::Equipable> vWeapons =
        pData != nullptr ? pData->GetWeaponsForClass(uiClass) : std::vector<GC::Hero::Equipable>();
    // An index out of range, or an empty weapon list, clears the price and leaves the viewer and
    // picture untouched.
    if (m_iCustoWeapon < 0 || static_cast<std::size_t>(m_iCustoWeapon) >= vWeapons.size())
    {
        UpdateWeaponPrice(-1);
        return;
    }
    const GC::Hero::Equipable& kWeapon = vWeapons[static_cast<std::size_t>(m_iCustoWeapon)];
    if (m_pHeroScene != nullptr)
    {
        // The weapon's name is read as a number, so "02" becomes 2; atoi gives 0 for a name that
        // does not start with one.
        m_pHeroScene->SetWeaponItem(std::atoi(kWeapon.name().c_str()));
        m_bHeroViewerDirty = true;
    }
    pData->SetEditedWeapon(kWeapon);
    UpdateWeaponPicto(Custom("Weapon/Picto"), WeaponKey(CustomHeroClassName(), kWeapon));
    UpdateWeaponPrice(m_iCustoWeapon);
    if (bCaption)
        GuiData::SetTextByName(Custom("Weapon/Property/Button/text"), WeaponTitle(CustomHeroClassName(), kWeapon));
}

void CStateGuiStart::StepWeapon(std::int32_t iDirection)
{
    DataInfoManager* pData = DataInfoManager::GetInstance();
    const std::int32_t iCount =
        pData != nullptr ? static_cast<std::int32_t>(pData->GetWeaponsForClass(CustomHeroClassNumber()).size()) : 0;
    // No weapon for the class: the arrows idle.
    if (iCount <= 0)
        return;
    // The index wraps at both ends. With three weapons, left from 0 goes to -1 and then to 2, and
    // right from 2 goes to 3 and then to 0.
    m_iCustoWeapon += iDirection;
    if (m_iCustoWeapon < 0)
        m_iCustoWeapon = iCount - 1;
    else if (m_iCustoWeapon >= iCount)
        m_iCustoWeapon = 0;
    ShowWeapon(true);
}

bool CStateGuiStart::OnWeaponLeft(const CEGUI::EventArgs&)
{
    StepWeapon(-1);
    return true;
}

bool CStateGuiStart::OnWeaponRight(const CEGUI::EventArgs&)
{
    StepWeapon(1);
    return true;
}

bool CStateGuiStart::OnWeaponListSelected(const CEGUI::EventArgs& args)
{
    CEGUI::Window* pEntry = EntryWindow(args);
    DataInfoManager* pData = DataInfoManager::GetInstance();
    // Entry IDs count from 1, so with four weapons 1 to 4 are accepted and become indexes 0 to 3.
    // An ID of 0 would otherwise turn into -1.
    if (pEntry == nullptr || pData == nullptr || pEntry->getID() < 1 ||
        pEntry->getID() > pData->GetWeaponsForClass(CustomHeroClassNumber()).size())
        return true;
    m_iCustoWeapon = static_cast<std::int32_t>(pEntry->getID()) - 1;
    ShowWeapon(false);
    return true;
}

// Brings the panel, prices, picture and palette in line after the scene has taken a new item.
// bArrow is true for arrow steps and false for list picks, and just the arrow steps may close the
// palette when the new item has no colours for it.
void CStateGuiStart::AfterPartChange(std::int32_t iPart, bool bArrow)
{
    m_bHeroViewerDirty = true;
    const std::string strPanel = PanelOf(iPart);
    // This must precede the price update, which reads the flag written here.
    RefreshPartFreeFlag(iPart);
    UpdatePartPrice(iPart, strPanel + "/RealPrice", strPanel + "/VirtualPrice");
    UpdatePartPicto(strPanel + "/Picto", iPart);
    // The palette is hidden up front and shown again below if it was open and the new item has a
    // first colour set to offer.
    if (m_pCustoPalette != nullptr)
        m_pCustoPalette->setVisible(false);
    const CGuiCustomSlot* pSlot = m_pHeroScene != nullptr ? m_pHeroScene->GetSlot(iPart) : nullptr;
    const bool bPrimary = pSlot != nullptr && !pSlot->m_vPaletteA.empty();
    const bool bSecondary = iPart == 0 && pSlot != nullptr && !pSlot->m_vPaletteB.empty();
    // The palette's ID names the colour button it serves. It is read now, before FillCustomPalette
    // is asked to serve another button.
    const std::int32_t iEdited = m_pCustoPalette != nullptr ? static_cast<std::int32_t>(m_pCustoPalette->getID()) : 0;
    // Matches the IDs on the colour buttons: 2 for the costume's first colour, then 3 for part 1
    // up to 6 for part 4.
    const std::int32_t iPrimaryId = iPart == 0 ? 2 : iPart + 2;
    if (bPrimary)
    {
        GuiData::SetVisibleByName(strPanel + "/Color", true);
        if (m_kPaletteAnim.IsOpen() && m_pCustoPalette != nullptr)
        {
            // The button edited so far is switched off before the palette is refilled, and the new
            // part's button is switched on after, so the highlight moves along with the palette.
            SetColourButtonEnabled(iEdited, false);
            FillCustomPalette(iPrimaryId);
            m_pCustoPalette->setVisible(true);
            SetColourButtonEnabled(iPrimaryId, true);
            m_kPaletteAnim.SetState(CustomHeroRules::CPaletteAnimation::BOUNCE);
        }
    }
    else
    {
        GuiData::SetVisibleByName(strPanel + "/Color", false);
        if (bArrow)
            ClosePaletteFor(iEdited);
    }
    if (iPart == 0)
    {
        // The second colour button exists for the costume alone and shows when the new costume has
        // a second palette.
        GuiData::SetVisibleByName(strPanel + "/ColorBis", bSecondary);
        if (!bSecondary && bArrow && iEdited == 0)
            ClosePaletteFor(iEdited);
    }
    if (m_pHeroScene != nullptr)
        GuiData::SetTextByName(strPanel + "/Property/button/text", m_pHeroScene->GetItemTitle(iPart));
}

void CStateGuiStart::StepPart(std::int32_t iPart, std::int32_t iDirection)
{
    // When the scene reports that no step was made, nothing is refreshed and an open palette stays
    // as it is.
    if (m_pHeroScene == nullptr || !m_pHeroScene->StepItem(iPart, iDirection, true))
        return;
    AfterPartChange(iPart, true);
}

bool CStateGuiStart::OnCostumeLeft(const CEGUI::EventArgs&)
{
    StepPart(0, -1);
    return true;
}

bool CStateGuiStart::OnCostumeRight(const CEGUI::EventArgs&)
{
    StepPart(0, 1);
    return true;
}

bool CStateGuiStart::OnCustoLeft(const CEGUI::EventArgs& args)
{
    // The button's ID is the part number, 1 to 4, given to both arrows in GotoCustomHero.
    if (CEGUI::Window* pButton = EntryWindow(args))
        StepPart(static_cast<std::int32_t>(pButton->getID()), -1);
    return true;
}

bool CStateGuiStart::OnCustoRight(const CEGUI::EventArgs& args)
{
    if (CEGUI::Window* pButton = EntryWindow(args))
        StepPart(static_cast<std::int32_t>(pButton->getID()), 1);
    return true;
}

bool CStateGuiStart::OnCostumeListSelected(const CEGUI::EventArgs& args)
{
    CEGUI::Window* pEntry = EntryWindow(args);
    // List entries count from 1 and items from 0, so entry 1 selects item 0. The panel is
    // refreshed just when the scene accepts the item.
    if (pEntry != nullptr && m_pHeroScene != nullptr &&
        m_pHeroScene->SelectItem(0, static_cast<std::int32_t>(pEntry->getID()) - 1, true))
        AfterPartChange(0, false);
    return true;
}

bool CStateGuiStart::OnCustoListSelected(const CEGUI::EventArgs& args)
{
    CEGUI::Window* pEntry = EntryWindow(args);
    CEGUI::Window* pList = pEntry != nullptr ? pEntry->getParent() : nullptr;
    // The entry sits in its list's content pane or in the list itself.
    while (pList != nullptr && (pList->getID() < 1 || pList->getID() > 4))
        pList = pList->getParent();
    if (pEntry == nullptr || pList == nullptr || m_pHeroScene == nullptr)
        return true;
    const std::int32_t iPart = static_cast<std::int32_t>(pList->getID());
    if (m_pHeroScene->SelectItem(iPart, static_cast<std::int32_t>(pEntry->getID()) - 1, true))
        AfterPartChange(iPart, false);
    return true;
}

bool CStateGuiStart::OnGoToStore(const CEGUI::EventArgs&)
{
    const COptionsScreenHost* pOptions = GetOptionsScreenHost();
    const auto* pGui = Sdk::DynamicCast<const CActorGui>(GetActor());
    // A missing interface or options host gives an empty string here, so neither pointer is read
    // when null.
    WebPages::OpenShop(pGui != nullptr ? pGui->GetWebPageBase() : std::string(),
                       pOptions != nullptr ? pOptions->GetCurrentLanguage() : std::string(), std::string());
    return true;
}

// Fills the screen from the scene: flags, prices, pictures and colour buttons, then one drop-down
// list per part and one for the weapon. It expects the panels to have been hidden beforehand,
// since it shows just those that have a slot.
void CStateGuiStart::BuildCustomHeroChoices()
{
    const std::int32_t iParts = m_pHeroScene != nullptr ? m_pHeroScene->GetSlotCount() : 0;
    // The look of the last visit comes back, also for another class, whose
    // same choice the player may not own: its price and Next follow it.
    for (std::int32_t iPart = 0; iPart < std::min<std::int32_t>(iParts, 5); ++iPart)
        RefreshPartFreeFlag(iPart);
    UpdatePartPrice(0, Custom("PanelCusto/Costume/RealPrice"), Custom("PanelCusto/Costume/VirtualPrice"));
    if (m_pHeroScene != nullptr && iParts > 0)
    {
        GuiData::SetTextByName(Custom("PanelCusto/Costume/Property/button/text"), m_pHeroScene->GetItemTitle(0));
    }
    RefreshColourButtons(Custom("PanelCusto/Costume/Color/Pick"), Custom("PanelCusto/Costume/ColorBis/Pick"), 0);
    UpdatePartPicto(Custom("PanelCusto/Costume/Picto"), 0);
    // The skin is no numbered part, so -1 stands in for the part and no second button is named.
    RefreshColourButtons(Custom("PanelCusto/Peau/Color/Pick"), std::string(), -1);
    for (std::int32_t iPart = 0; iPart < std::min<std::int32_t>(iParts, 5); ++iPart)
    {
        // No scene test is needed in this loop: iParts is 0 without a scene.
        const CGuiCustomSlot* pSlot = m_pHeroScene->GetSlot(iPart);
        const std::string strPanel = PanelOf(iPart);
        if (iPart > 0)
        {
            GuiData::SetVisibleByName(strPanel, true);
            if (CEGUI::Window* pTitle = GuiData::GetWindow(strPanel + "/Bando/Titre"))
            {
                GuiData::SetText(pTitle, GuiData::GetLocalizedText(pSlot->m_strName));
                pTitle->setVisible(true);
            }
            // Continues the colour button numbers after the fixed 0, 1 and 2, so Custo1 gets 3 and
            // Custo4 gets 6. AfterPartChange computes the same number.
            if (CEGUI::Window* pColour = GuiData::GetWindow(strPanel + "/Color"))
                pColour->setID(static_cast<CEGUI::uint>(iPart + 2));
            RefreshColourButtons(strPanel + "/Color/Pick", std::string(), iPart);
            UpdatePartPicto(strPanel + "/Picto", iPart);
            Subscribe<&CStateGuiStart::OnColourButtonClicked>(Record(strPanel + "/Color"), Sdk::GuiEvent::Clicked());
            // The price follows the picture on purpose: UpdatePartPicto shows the currency window,
            // and this call hides it again when the price reads as free.
            UpdatePartPrice(iPart, strPanel + "/RealPrice", strPanel + "/VirtualPrice");
            GuiData::SetTextByName(strPanel + "/Property/button/text", m_pHeroScene->GetItemTitle(iPart));
        }
        std::vector<std::string> vEntries;
        // Entries are added in item order, which is what lets the list handlers turn an entry's ID
        // into an item index by subtracting 1.
        for (std::size_t i = 0; i < pSlot->m_vItems.size(); ++i)
            vEntries.push_back(GuiData::ToStdString(m_pHeroScene->GetItemTitleAt(iPart, static_cast<std::int32_t>(i))));
        auto pList = std::make_shared<MarrakBlueList>(
            "CustomHero", strPanel + "/Property/button", strPanel + "/Property/OpenButt",
            strPanel + "/Property/button/text", vEntries, true, true, static_cast<unsigned int>(iPart));
        if (iPart == 0)
            pList->SetCallBack(this, &CStateGuiStart::OnCostumeListSelected, true);
        else
            pList->SetCallBack(this, &CStateGuiStart::OnCustoListSelected, true);
        // The screen shares ownership of the list, which calls back into this object, until
        // CloseCustomHero clears the vector.
        m_vpBlueLists.push_back(pList);
    }
    // The skin takes the first special-piece place left free.
    if (iParts >= 1 && iParts <= 3)
        if (CEGUI::Window* pSkin = GuiData::GetWindow(Custom("PanelCusto/Peau")))
            if (CEGUI::Window* pPlace = GuiData::GetWindow(Custom(Sdk::Format("PanelCusto/Custo%d", iParts))))
                pSkin->setPosition(pPlace->getPosition());
    // The weapons of the class.
    DataInfoManager* pData = DataInfoManager::GetInstance();
    const std::uint32_t uiClass = CustomHeroClassNumber();
    std::vector<std::string> vWeapons;
    if (pData != nullptr)
        for (const GC::Hero::Equipable& kWeapon : pData->GetWeaponsForClass(uiClass))
            vWeapons.push_back(GuiData::ToStdString(WeaponTitle(CustomHeroClassName(), kWeapon)));
    // The weapon list is number 5, just past the highest part number, so it cannot be taken for a
    // special piece's list.
    auto pWeaponList = std::make_shared<MarrakBlueList>("CustomHero", Custom("Weapon/Property/Button"),
                                                        Custom("Weapon/Property/OpenButt"),
                                                        Custom("Weapon/Property/Button/text"), vWeapons, true, true, 5);
    pWeaponList->SetCallBack(this, &CStateGuiStart::OnWeaponListSelected, true);
    m_vpBlueLists.push_back(pWeaponList);
    // A negative weapon index from the scene is raised to 0 before it is fitted to the list.
    m_iCustoWeapon = m_pHeroScene != nullptr ? std::max(m_pHeroScene->GetWeaponIndex(), 0) : 0;
    if (!vWeapons.empty())
    {
        // The remembered weapon may lie beyond the end of this class's list: index 6 with four
        // weapons becomes 3, the last one.
        m_iCustoWeapon = std::min<std::int32_t>(m_iCustoWeapon, static_cast<std::int32_t>(vWeapons.size()) - 1);
        ShowWeapon(true);
    }
    else
    {
        m_iCustoWeapon = 0;
        UpdateWeaponPrice(-1);
    }
}

// Redraws the balance, then reworks flags and prices for the choices already made, leaving
// selection, pictures and palette alone. m_iVirtualMoney must hold the new balance before this is
// called. Without a scene just the balance, the weapon and the invoice are refreshed.
void CStateGuiStart::RefreshCustomHeroAfterPurchase()
{
    GuiData::SetTextByName(Custom("Facture/InBankCount"), std::to_string(m_iVirtualMoney));
    const std::int32_t iParts = m_pHeroScene != nullptr ? m_pHeroScene->GetSlotCount() : 0;
    for (std::int32_t iPart = 0; iPart < std::min<std::int32_t>(iParts, 5); ++iPart)
    {
        // The flag goes first here too, so a piece that has just become owned is priced with its
        // new state.
        RefreshPartFreeFlag(iPart);
        UpdatePartPrice(iPart, PanelOf(iPart) + "/RealPrice", PanelOf(iPart) + "/VirtualPrice");
    }
    // Ownership of the weapon is looked up again inside this call, so its flag and price change
    // together.
    UpdateWeaponPrice(m_iCustoWeapon);
}
} // namespace Thalk
