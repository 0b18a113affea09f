// The home screen under the mouse: the hand cursor over its buttons, the
// tab backgrounds of its panel tabs and filters, the custom-hero slots' card.
#include "Thalk/Game/Actors/Gui/ActorGui.h"

#include "Sdk/GUI/GuiWindow.h"
#include "Thalk/Game/Actors/Gui/Core/InventoryRack.h"
#include "Thalk/Gui/GuiCardToolTip.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/GuiPopUpManager.h"

#include <CEGUI/CEGUI.h>

#include <algorithm>
#include <iterator>
#include <string>

namespace Thalk
{
namespace
{
// Two lists of window names are built, one for the cursor handlers and one for the tab handlers,
// and the windows that exist get enter and leave subscriptions. Entering a tab raises its image.
// Leaving works out from m_sHomePanel and m_strInventoryFilter whether it stays raised, so no
// hover state is stored. Separately, each custom-hero slot's window ID indexes m_vCustoSlotItems,
// which SetCustoSlotItem fills and the slot's enter handler reads to show a card.
constexpr const char* OPEN_TAB = "TEXTURE_GUI/BackGroundOnglet";
constexpr const char* CLOSED_TAB = "TEXTURE_GUI/NBackGroundOnglet";
constexpr const char* PANEL_TABS[] = {"home/Window/GoToCharacSelect", "home/Window/GoToRecomp", "home/Window/GoToInv",
                                      "home/Window/GoToStory",        "home/Window/GoToStat",   "home/Window/GoToSort"};
// Runs parallel to PANEL_TABS: index 2 pairs "home/Window/GoToInv" with "Inventory". The leave
// handler walks both with one index, so a new tab needs an entry at the same place in each.
constexpr const char* PANEL_OF_TAB[] = {"CharSelect", "Recompense", "Inventory", "Story", "Stats", "Sorts"};
constexpr const char* FILTER_TAB = "home/Window/Inventory/InventSlot";
constexpr int FILTER_TABS = 9;
// The arrows and colour buttons under the hand cursor (beside the tabs).
constexpr const char* HAND_WINDOWS[] = {"home/Window/Recompense/Fleche/Left",
                                        "home/Window/Recompense/Fleche/Right",
                                        "home/Window/StatPanel/Fleche/Left",
                                        "home/Window/StatPanel/Fleche/Right",
                                        "home/Window/Inventory/Rack/Fleche/Left",
                                        "home/Window/Inventory/Rack/Fleche/Right",
                                        "home/Window/Custo/Color11",
                                        "home/Window/Custo/Color12",
                                        "home/Window/Custo/Color21"};

// Filter tabs count from 1, so FilterTab(3) gives "home/Window/Inventory/InventSlot3".
std::string FilterTab(int iTab)
{
    return FILTER_TAB + std::to_string(iTab);
}

// The tab of a tab window or of its button.
CEGUI::Window* TabOf(const CEGUI::EventArgs& args)
{
    const auto* pArgs = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    CEGUI::Window* pWindow = pArgs != nullptr ? pArgs->window : nullptr;
    if (pWindow == nullptr)
        return nullptr;
    const CEGUI::String& strName = pWindow->getName();
    // Panel tabs name their child "button" and filter tabs "Button"; either one stands for its
    // parent, which carries the image.
    if ((strName == "button" || strName == "Button") && pWindow->getParent() != nullptr)
        pWindow = pWindow->getParent();
    // Setting a property a window lacks throws in CEGUI, so a window without "Image" counts as no
    // tab.
    return pWindow->isPropertyPresent("Image") ? pWindow : nullptr;
}
} // namespace

void CStateGuiStart::WireHomeHover()
{
    std::vector<std::string> vHand(std::begin(HAND_WINDOWS), std::end(HAND_WINDOWS));
    std::vector<std::string> vTabs;
    for (const char* szTab : PANEL_TABS)
    {
        vHand.push_back(std::string(szTab) + "/button");
        vTabs.insert(vTabs.end(), {szTab, std::string(szTab) + "/button"});
    }
    // A filter and its button go into both lists, while a panel tab gives the hand list just its
    // button.
    for (int i = 1; i <= FILTER_TABS; ++i)
        for (const std::string& strWindow : {FilterTab(i), FilterTab(i) + "/Button"})
        {
            vHand.push_back(strWindow);
            vTabs.push_back(strWindow);
        }
    // Names the loaded layout does not have are skipped.
    for (const std::string& strWindow : vHand)
        if (GuiData::GetWindow(strWindow) != nullptr)
        {
            Subscribe<&CStateGuiStart::OnHeroScreenHoverEnter>(Record(strWindow), Sdk::GuiEvent::MouseEnter());
            Subscribe<&CStateGuiStart::OnHeroScreenHoverLeave>(Record(strWindow), Sdk::GuiEvent::MouseLeave());
        }
    for (const std::string& strWindow : vTabs)
        if (GuiData::GetWindow(strWindow) != nullptr)
        {
            Subscribe<&CStateGuiStart::OnHomeTabHoverEnter>(Record(strWindow), Sdk::GuiEvent::MouseEnter());
            Subscribe<&CStateGuiStart::OnHomeTabHoverLeave>(Record(strWindow), Sdk::GuiEvent::MouseLeave());
        }
}

bool CStateGuiStart::OnHomeTabHoverEnter(const CEGUI::EventArgs& args)
{
    if (CEGUI::Window* pTab = TabOf(args))
        pTab->setProperty("Image", OPEN_TAB);
    return true;
}

bool CStateGuiStart::OnHomeTabHoverLeave(const CEGUI::EventArgs& args)
{
    // Leaving the button and leaving the tab both resolve to the same window here, so either event
    // gives the same image.
    CEGUI::Window* pTab = TabOf(args);
    if (pTab == nullptr)
        return true;
    // The open panel's tab and the chosen filter's keep their raised image.
    bool bOpen = false;
    // The panel name and the window must both match. pTab is not null here, so a tab missing from
    // the layout cannot match by accident.
    for (std::size_t i = 0; i < std::size(PANEL_TABS) && !bOpen; ++i)
        bOpen = m_sHomePanel == PANEL_OF_TAB[i] && GuiData::GetWindow(PANEL_TABS[i]) == pTab;
    // The filter's place in FILTERS picks its tab: index 2 becomes FilterTab(3). An unknown filter
    // yields the end iterator and raises no tab.
    const auto* itFilter =
        std::find(std::begin(InventoryRack::FILTERS), std::end(InventoryRack::FILTERS), m_strInventoryFilter);
    if (!bOpen && itFilter != std::end(InventoryRack::FILTERS))
        bOpen =
            GuiData::GetWindow(FilterTab(static_cast<int>(itFilter - std::begin(InventoryRack::FILTERS)) + 1)) == pTab;
    pTab->setProperty("Image", bOpen ? OPEN_TAB : CLOSED_TAB);
    return true;
}

bool CStateGuiStart::OnCustoSlotEnter(const CEGUI::EventArgs& args)
{
    const auto* pArgs = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    CEGUI::Window* pSlot = pArgs != nullptr ? pArgs->window : nullptr;
    // The slot's ID is its index in m_vCustoSlotItems, so an ID past the end shows no card.
    if (pSlot == nullptr || pSlot->getID() >= m_vCustoSlotItems.size())
        return true;
    ShowItemCard(GuiData::GetWindow("CustomHero"), pSlot, m_vCustoSlotItems[pSlot->getID()]);
    return true;
}

// Stores a copy of the item for the next hover. The vector is not grown: an index past its end is
// ignored.
void CStateGuiStart::SetCustoSlotItem(std::size_t uiSlot, const CItemInfo& kItem)
{
    if (uiSlot < m_vCustoSlotItems.size())
        m_vCustoSlotItems[uiSlot] = kItem;
}

void CStateGuiStart::ShowItemCard(CEGUI::Window* pTarget, CEGUI::Window* pOwner, const CItemInfo& kItem)
{
    CGuiPopUpManager* pPopUps = CGuiPopUpManager::GetExistingInstance();
    CGuiSortToolTip* pTip = pPopUps != nullptr ? pPopUps->GetSortToolTip() : nullptr;
    // Without a tooltip or a target window there is nothing to show the card on, so the call does
    // nothing.
    if (pTip == nullptr || pTarget == nullptr)
        return;
    SGuiCardItem kCard;
    kCard.m_strImage = kItem.m_strImage;
    kCard.m_strName = kItem.m_strName;
    kCard.m_strOwnName = kItem.GetOwnName();
    kCard.m_iKind = kItem.m_iPartType;
    kCard.m_iRemainingUses = kItem.m_iCount;
    // Copies as many values as the item holds, so the card's array must be at least as long as the
    // item's.
    std::copy(kItem.m_afStatistics.begin(), kItem.m_afStatistics.end(), kCard.m_afStatistics.begin());
    pTip->ShowItem(pTarget, pOwner, kCard);
}
} // namespace Thalk
