/*
 * Shows the player's items in the home screen's rack, one page at a time. The full inventory goes
 * through a filter into the rack's list, SetRackPage turns a page number into a range of that
 * list, and ShowRackPage puts the range in the slot windows. The filter tabs and the page arrows
 * both end in these last two calls, in that order, since the second reads the range the first has
 * set.
 */
#include "Sdk/GUI/GuiGuard.h"
#include "Sdk/GUI/GuiUtf8.h"
#include "Thalk/Game/Actors/Gui/ActorGui.h"
#include "Thalk/Game/Actors/Gui/Core/InventoryRack.h"
#include "Thalk/Gui/GuiData.h"

#include <CEGUI/CEGUI.h>

#include <cstdio>

namespace Thalk
{
namespace
{
constexpr int RACK_COLUMNS = 9;
// A whole-number division: the page size has to be a multiple of the columns, or the last items
// would fall below the last row.
constexpr int RACK_ROWS = InventoryRack::PAGE_SLOTS / RACK_COLUMNS;

// The slots are the screen's own windows, children of the rack.
CEGUI::Window* RackSlot(int iPosition)
{
    CEGUI::Window* pRack = GuiData::GetWindow(CStateGuiStart::RACK);
    const std::string strName = "Slot_" + std::to_string(iPosition);
    return pRack != nullptr && pRack->isChild(strName) ? pRack->getChild(strName) : nullptr;
}
} // namespace

// The rack's list is a filtered copy, so it is made again here; the first tab also brings the rack
// back to its first page.
void CStateGuiStart::SetInventoryItems(std::vector<CItemInfo> vItems)
{
    m_vInventoryItems = std::move(vItems);
    SelectInventoryFilter(1);
}

// The label starts hidden and lets the mouse through, so it never takes a press meant for the item
// under it. FillItemSlot finds it again by its ID.
void CStateGuiStart::AddItemAmountLabel(CEGUI::Window* pSlot)
{
    CEGUI::Window* pAmount = CEGUI::WindowManager::getSingleton().createWindow("ThalkLook/StaticText", "Amount");
    pAmount->setID(ITEM_AMOUNT_ID);
    pAmount->setArea(
        CEGUI::URect(CEGUI::UDim(0.5f, 0), CEGUI::UDim(0.6f, 0), CEGUI::UDim(1.0f, 0), CEGUI::UDim(1.0f, 0)));
    pAmount->setProperty("Font", "Qlassik_TB-6");
    pAmount->setProperty("FrameEnabled", "false");
    pAmount->setProperty("BackgroundEnabled", "false");
    pAmount->setAlwaysOnTop(true);
    pAmount->setMousePassThroughEnabled(true);
    pAmount->setVisible(false);
    pSlot->addChild(pAmount);
}

void CStateGuiStart::CreateRackSlots()
{
    CEGUI::Window* pRack = GuiData::GetWindow(RACK);
    auto* pGui = Sdk::DynamicCast<CActorGui>(GetActor());
    if (pRack == nullptr || pGui == nullptr)
        return;
    CEGUI::WindowManager& windows = CEGUI::WindowManager::getSingleton();
    for (int i = 0; i < InventoryRack::PAGE_SLOTS; ++i)
    {
        const std::string strName = "Slot_" + std::to_string(i);
        // Slots made before are kept, which lets BuildInventoryAreas call this again after every
        // move.
        if (pRack->isChild(strName))
            continue;
        Sdk::GuiGuard("creating a rack slot",
                      [&]
                      {
                          CEGUI::Window* pSlot = windows.createWindow("ThalkLook/StaticImage", strName);
                          // The column comes from the remainder and the row from the whole
                          // division, made before the cast to float. Slot 10 is in column 1 of row
                          // 1, with its left edge at 0.02 + 0.96 / 9, about 0.127 of the rack. The
                          // offsets of 1 and -1 leave a two-pixel gap between neighbours.
                          const float fX = 0.02f + 0.96f * static_cast<float>(i % RACK_COLUMNS) / RACK_COLUMNS;
                          const float fY = 0.02f + 0.86f * static_cast<float>(i / RACK_COLUMNS) / RACK_ROWS;
                          pSlot->setArea(CEGUI::URect(CEGUI::UDim(fX, 1.0f), CEGUI::UDim(fY, 1.0f),
                                                      CEGUI::UDim(fX + 0.96f / RACK_COLUMNS, -1.0f),
                                                      CEGUI::UDim(fY + 0.86f / RACK_ROWS, -1.0f)));
                          AddItemAmountLabel(pSlot);
                          pRack->addChild(pSlot);
                      });
    }
    // Made again with each build of the areas: one binding per arrow.
    UnsubscribeEvent(GetWindow(RACK_LEFT), "MouseClick");
    UnsubscribeEvent(GetWindow(RACK_RIGHT), "MouseClick");
    Subscribe<&CStateGuiStart::OnRackPage>(GetWindow(RACK_LEFT), "MouseClick");
    Subscribe<&CStateGuiStart::OnRackPage>(GetWindow(RACK_RIGHT), "MouseClick");
}

bool CStateGuiStart::SelectInventoryFilter(int iTab)
{
    // Tabs count from 1 and the table from 0. A tab outside the table changes nothing, which
    // OnEquipableBought relies on for a filter it can't find.
    if (iTab < 1 || iTab > static_cast<int>(std::size(InventoryRack::FILTERS)))
        return true;
    m_strInventoryFilter = InventoryRack::FILTERS[iTab - 1];
    m_vRackItems = InventoryRack::Filter(m_vInventoryItems, m_strInventoryFilter);
    SetRackPage(0);
    ShowRackPage();
    return true;
}

bool CStateGuiStart::OnFilterAll(const CEGUI::EventArgs&)
{
    return SelectInventoryFilter(1);
}

bool CStateGuiStart::OnFilterCusto(const CEGUI::EventArgs&)
{
    return SelectInventoryFilter(2);
}

bool CStateGuiStart::OnFilterCustoSpe(const CEGUI::EventArgs&)
{
    return SelectInventoryFilter(3);
}

bool CStateGuiStart::OnFilterWeapon(const CEGUI::EventArgs&)
{
    return SelectInventoryFilter(4);
}

bool CStateGuiStart::OnFilterGrigris(const CEGUI::EventArgs&)
{
    return SelectInventoryFilter(5);
}

bool CStateGuiStart::OnFilterPotion(const CEGUI::EventArgs&)
{
    return SelectInventoryFilter(6);
}

bool CStateGuiStart::OnFilterElixir(const CEGUI::EventArgs&)
{
    return SelectInventoryFilter(7);
}

bool CStateGuiStart::OnFilterTrap(const CEGUI::EventArgs&)
{
    return SelectInventoryFilter(8);
}

// The page count comes from the rack's list, so that list must be up to date before this call.
// Nothing is drawn here but the label and the arrows.
void CStateGuiStart::SetRackPage(int iPage)
{
    const InventoryRack::CPage kPage = InventoryRack::PageOf(iPage, m_vRackItems.size());
    m_iRackPrevPage = m_iRackPage;
    m_iRackPage = kPage.m_iPage;
    m_iRackFirst = kPage.m_iFirst;
    m_iRackEnd = kPage.m_iEnd;
    if (CEGUI::Window* pLabel = GuiData::GetWindow(RACK_PAGE_LABEL))
    {
        char szText[32];
        std::snprintf(szText, sizeof(szText), "%d / %d", kPage.m_iPage + 1, kPage.m_iCount);
        pLabel->setText(szText);
    }
    const std::pair<const char*, bool> kArrows[] = {{RACK_LEFT, kPage.m_bLeft}, {RACK_RIGHT, kPage.m_bRight}};
    for (const auto& [szArrow, bEnabled] : kArrows)
        if (CEGUI::Window* pArrow = GuiData::GetWindow(szArrow))
        {
            // Each arrow's ID is the page it leads to: on page 2 they hold 1 and 3. The left one
            // stops at 0 because an ID can't be negative. The names are compared by address, which
            // works as the table was filled with RACK_LEFT itself.
            pArrow->setID(static_cast<unsigned int>(std::max(0, kPage.m_iPage + (szArrow == RACK_LEFT ? -1 : 1))));
            pArrow->setEnabled(bEnabled);
        }
}

void CStateGuiStart::ShowRackPage()
{
    // Slots are counted from the page's start, but FillItemSlot gets the index in the whole list,
    // which the moves need later.
    for (int iIndex = m_iRackFirst; iIndex < m_iRackEnd; ++iIndex)
        if (CEGUI::Window* pSlot = RackSlot(iIndex - m_iRackFirst);
            pSlot != nullptr && iIndex < static_cast<int>(m_vRackItems.size()))
            FillItemSlot(pSlot, iIndex, m_vRackItems[static_cast<std::size_t>(iIndex)], true);
}

bool CStateGuiStart::OnRackPage(const CEGUI::EventArgs& args)
{
    const auto* pArgs = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    if (pArgs == nullptr || pArgs->window == nullptr || !pArgs->window->isEffectiveVisible() ||
        pArgs->window->isDisabled())
        return true;
    // SetRackPage left the wanted page in the arrow's ID, so one handler serves both arrows.
    SetRackPage(static_cast<int>(pArgs->window->getID()));
    ShowRackPage();
    return true;
}
} // namespace Thalk
