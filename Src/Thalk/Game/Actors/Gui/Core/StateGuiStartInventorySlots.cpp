/*
 * Builds the home screen's item slots and carries out what the player does with them. FillItemSlot
 * gives each slot the index of its record as its ID, and the drop and double-click handlers turn
 * those IDs back into records for MoveItem. A move changes the lists and sets a dirty flag; the
 * windows follow when UpdateInventoryAreas next runs. Each bound window has a record in one shared
 * list, which must be cleared of a window before that window is destroyed. The colour palette
 * keeps the number of the colour being edited in its own window ID.
 */
#include "DelvornHeroData.pb.h"
#include "Sdk/Common/Log.h"
#include "Sdk/GUI/GuiGuard.h"
#include "Sdk/GUI/GuiNames.h"
#include "Sdk/GUI/GuiSystem.h"
#include "Sdk/GUI/GuiUtf8.h"
#include "Sdk/GUI/GuiWindow.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Actors/Gui/ActorGui.h"
#include "Thalk/Game/Actors/Gui/Core/InventoryRack.h"
#include "Thalk/Game/Actors/Gui/Core/StartItems.h"
#include "Thalk/Game/Actors/Gui/Heroes/HomeRules.h"
#include "Thalk/Game/Actors/Items/InventoryAnswers.h"
#include "Thalk/Gui/DialBoxManager.h"
#include "Thalk/Gui/GuiCardToolTip.h"
#include "Thalk/Gui/GuiCustomScene.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/GuiPopUpManager.h"

#include <CEGUI/CEGUI.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>

// The home screen's mission, custo and palette areas and the moves between
// them and the rack: every slot holds, for a filled record, a drag container
// with the item's picture and a drop overlay.
namespace Thalk
{
namespace
{
constexpr const char* HOME_ROOT = "home";
constexpr const char* EMPTY_RACK_IMAGE = "set:TEXTURE_GUI image:HSlotIcon";
constexpr const char* EMPTY_SLOT_IMAGE = "set:TEXTURE_GUI image:NSlotIcon";
constexpr const char* PICK_IMAGE = "set:Boutons image:ColorPick";
// The place in this table is the colour's number, used as the button's ID and, while the palette
// is open on it, as the palette's ID.
constexpr const char* COLOR_BUTTONS[3] = {"home/Window/Custo/Color11", "home/Window/Custo/Color12",
                                          "home/Window/Custo/Color21"};
// A drag starts twice as far from the press as CEGUI's own default.
constexpr float DRAG_THRESHOLD = 16.0f;

// These names count from 0 while the layout's templates count from 1, so "Slot_0" lies over
// "MissionSlot01" or "CustoSlot1".
std::string SlotName(int iIndex)
{
    return "Slot_" + std::to_string(iIndex);
}

// The record of a window, or null.
Sdk::CGuiWindow* FindRecord(const std::vector<std::shared_ptr<Sdk::CGuiWindow>>& vRecords, const CEGUI::Window* pWindow)
{
    const auto it = std::find_if(vRecords.begin(), vRecords.end(),
                                 [&](const auto& pRecord) { return pRecord->GetCeguiWindow() == pWindow; });
    return it != vRecords.end() ? it->get() : nullptr;
}

// With no data manager the answer is no, and the moves stay allowed.
bool IsInGame()
{
    const DataInfoManager* pData = DataInfoManager::GetInstance();
    return pData != nullptr && pData->IsInGame();
}

void SetImage(CEGUI::Window* pWindow, const std::string& strImage)
{
    // "set:S image:I" names go through the kit's conversion.
    if (pWindow != nullptr)
        Sdk::SetGuiProperty(*pWindow, "Image", strImage);
}

CEGUI::Window* ChildById(CEGUI::Window* pWindow, unsigned int uiId)
{
    return pWindow != nullptr && pWindow->isChild(uiId) ? pWindow->getChild(uiId) : nullptr;
}

// Looks at the direct parent only, so a slot has an area but the container, picture or overlay
// inside it doesn't. SlotOf climbs to the slot first.
InventoryRack::EArea AreaOf(const CEGUI::Window* pSlot)
{
    const CEGUI::Window* pPanel = pSlot != nullptr ? pSlot->getParent() : nullptr;
    if (pPanel == nullptr)
        return InventoryRack::EArea::OTHER;
    if (pPanel == GuiData::GetWindow(CStateGuiStart::RACK))
        return InventoryRack::EArea::RACK;
    if (pPanel == GuiData::GetWindow(CStateGuiStart::MISSION_PANEL))
        return InventoryRack::EArea::MISSION;
    if (pPanel == GuiData::GetWindow(CStateGuiStart::CUSTO_PANEL))
        return InventoryRack::EArea::CUSTO;
    return InventoryRack::EArea::OTHER;
}

// The slot a window of a slot belongs to: the window, its container, the
// container's picture or overlay; null outside the three areas.
CEGUI::Window* SlotOf(CEGUI::Window* pWindow)
{
    // Three tries cover the deepest case: the picture, then its container, then the slot. The
    // climb stops early when a parent is missing.
    for (int i = 0; i < 3 && pWindow != nullptr; ++i, pWindow = pWindow->getParent())
        if (AreaOf(pWindow) != InventoryRack::EArea::OTHER)
            return pWindow;
    return nullptr;
}

CEGUI::Window* EventWindowOf(const CEGUI::EventArgs& args)
{
    // Gives null for event arguments that name no window, and the callers test for it.
    const auto* pArgs = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    return pArgs != nullptr ? pArgs->window : nullptr;
}

CGuiSortToolTip* SortToolTip()
{
    CGuiPopUpManager* pPopUps = CGuiPopUpManager::GetExistingInstance();
    return pPopUps != nullptr ? pPopUps->GetSortToolTip() : nullptr;
}

void ShowBox(const char* szTitle, const char* szText)
{
    // A missing or empty title shows no box. This lets MoveItem pass on any refusal, and one
    // without a title stays silent.
    if (szTitle != nullptr && *szTitle != '\0')
        MarrakDialBoxManager::GetInstance()->ShowOkDialBox<CStateGuiStart>(nullptr, nullptr, szTitle, szText, true,
                                                                           true, nullptr);
}

bool IsControlHeld()
{
    if (!CEGUI::System::getSingletonPtr())
        return false;
    return (CEGUI::System::getSingleton().getDefaultGUIContext().getSystemKeys().get() & CEGUI::Control) != 0;
}

// The equipment record's name: "<category>_<class>_<name>".
std::string EquipmentKey(const GC::Hero::Equipable& kEquipable)
{
    // DressHeroWith compares this text with an item's name, so the order of the parts and the
    // underscores must match the names the inventory reader gives.
    return kEquipable.category() + "_" + GetHeroClassName(kEquipable.idclass()) + "_" + kEquipable.name();
}
} // namespace

// ---- Building and releasing ----

Sdk::CGuiWindow* CStateGuiStart::AddInventoryWindow(CEGUI::Window* pWindow)
{
    // The shared list owns the record. The pointer handed back serves for bindings and hints and
    // is good until the record is forgotten. A null window, or one that can't be attached, gives
    // null and adds nothing.
    auto pRecord = std::make_shared<Sdk::CGuiWindow>();
    if (pWindow == nullptr || !pRecord->Attach(pWindow, Sdk::GuiToStdString(pWindow->getNamePath(), 2)))
        return nullptr;
    m_vInventoryWindows.push_back(pRecord);
    return pRecord.get();
}

void CStateGuiStart::ForgetInventoryWindows(const CEGUI::Window* pRoot)
{
    if (pRoot == nullptr)
        return;
    std::set<const Sdk::CGuiWindow*> setForgotten;
    auto itEnd = std::remove_if(m_vInventoryWindows.begin(), m_vInventoryWindows.end(),
                                [&](const std::shared_ptr<Sdk::CGuiWindow>& pRecord)
                                {
                                    const CEGUI::Window* pWindow = pRecord->GetCeguiWindow();
                                    // The root matches, and so does a window at any depth below
                                    // it. A record that no longer has a CEGUI window can't be
                                    // placed in the tree and is kept.
                                    if (pWindow != pRoot && (pWindow == nullptr || !pWindow->isAncestor(pRoot)))
                                        return false;
                                    setForgotten.insert(pRecord.get());
                                    return true;
                                });
    // One pass over the state's bindings, then the records go, with their hints.
    Unsubscribe(setForgotten);
    for (const Sdk::CGuiWindow* pRecord : setForgotten)
        RemoveSubscription(pRecord);
    m_vInventoryWindows.erase(itEnd, m_vInventoryWindows.end());
}

void CStateGuiStart::ForgetAllInventoryWindows()
{
    std::set<const Sdk::CGuiWindow*> setAll;
    for (const auto& pRecord : m_vInventoryWindows)
        setAll.insert(pRecord.get());
    Unsubscribe(setAll);
    for (const Sdk::CGuiWindow* pRecord : setAll)
        RemoveSubscription(pRecord);
    // The records go last: the bindings and hints are looked up by their addresses, which must
    // still be valid in the two steps above.
    m_vInventoryWindows.clear();
}

void CStateGuiStart::DestroyInventoryWindow(CEGUI::Window* pWindow)
{
    // The records are found by walking up from each window to this one, so they must be forgotten
    // while the windows are still in place.
    ForgetInventoryWindows(pWindow);
    GuiData::DestroyWindow(pWindow);
}

// With bFromHero the slots, the look's items and the palette are made anew; without it, the
// existing windows are brought in line with the lists, as after a move. Both ways end with the
// same filling steps.
void CStateGuiStart::BuildInventoryAreas(bool bFromHero)
{
    // Cleared before the rack is looked for, so a screen without a rack doesn't come back here
    // every frame.
    m_bInventoryDirty = false;
    if (GuiData::GetWindow(RACK) == nullptr)
        return;
    // Bindings of the windows made last time go with them (the palette's
    // stay with it when it is kept).
    if (bFromHero)
    {
        // Another hero: the slots and items are made again.
        ForgetAllInventoryWindows();
        DestroyMissionSlots();
        DestroyCustoSlots();
        ClearRackContainers();
    }
    CreateRackSlots();
    if (bFromHero)
    {
        // This replaces the look's item list, so it comes after DestroyCustoSlots, which takes its
        // number of slots from the old one.
        FillCustoItems();
        std::string strCarried;
        for (std::size_t i = 0; i < m_vMissionItems.size(); ++i)
            if (InventoryRack::IsFilled(m_vMissionItems[i]))
                strCarried += " " + std::to_string(i) + ":" + m_vMissionItems[i].m_strName + " x" +
                              std::to_string(m_vMissionItems[i].m_iCount);
        Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "Home mission slots:%s",
                          strCarried.empty() ? " none" : strCarried.c_str());
    }
    UpdateMissionSlots();
    UpdateCustoPanel();
    // The palette is made once per visit: a move leaves it as it is.
    if (bFromHero)
        InitCustoColors(IsInGame());
    // FillItemSlot makes each new container with dragging on, so the block for a running game must
    // come after the mission slots are filled.
    SetMissionSlotsDraggable(IsInGame());
    ShowRackPage();
}

// Runs each frame on the home screen. However many moves set the flag since the last frame, the
// areas are brought up to date once.
void CStateGuiStart::UpdateInventoryAreas()
{
    if (m_bInventoryDirty)
        BuildInventoryAreas(false);
    // No hover hint while an item is pressed or dragged.
    if (m_bToolTipDisabled)
        if (CGuiPopUpManager* pPopUps = CGuiPopUpManager::GetExistingInstance())
            if (CGuiHintToolTip* pHint = pPopUps->GetHintToolTip())
                pHint->Hide();
}

void CStateGuiStart::ReleaseInventoryAreas()
{
    if (CGuiSortToolTip* pTip = SortToolTip())
        pTip->Hide();
    // Every binding in one pass. CEGUI destroys each window after a look
    // through every window made before it: the slots, made last, took the
    // frame of the leave about 50 ms. They leave their panels at once, in the
    // order they were made, and go a few a frame.
    ForgetAllInventoryWindows();
    std::vector<CEGUI::Window*> vpSlots;
    const auto addSlots = [&vpSlots](const char* szPanel, std::size_t uiCount)
    {
        if (const CEGUI::Window* pPanel = GuiData::GetWindow(szPanel))
            for (std::size_t i = 0; i < uiCount; ++i)
                if (pPanel->isChild(SlotName(static_cast<int>(i))))
                    vpSlots.push_back(pPanel->getChild(SlotName(static_cast<int>(i))));
    };
    // The number of slots to look for comes from the item lists, so those lists must keep their
    // size until this has run.
    addSlots(RACK, InventoryRack::PAGE_SLOTS);
    addSlots(MISSION_PANEL, m_vMissionItems.size());
    addSlots(CUSTO_PANEL, m_vCustoItems.size());
    vpSlots.insert(vpSlots.end(), m_vpPaletteSlots.begin(), m_vpPaletteSlots.end());
    // The palette's windows now belong to the set-aside list. Pointers left here would be
    // destroyed a second time by the next InitCustoColors.
    m_vpPaletteSlots.clear();
    SetWindowsAside(vpSlots);
    m_bToolTipDisabled = false;
    m_bInventoryDirty = false;
}

void CStateGuiStart::ClearRackContainers()
{
    CEGUI::Window* pRack = GuiData::GetWindow(RACK);
    if (pRack == nullptr)
        return;
    // Empties the slots but keeps them, with their amount labels, for CreateRackSlots to find
    // again.
    for (int i = 0; i < InventoryRack::PAGE_SLOTS; ++i)
    {
        if (!pRack->isChild(SlotName(i)))
            continue;
        CEGUI::Window* pSlot = pRack->getChild(SlotName(i));
        SetImage(pSlot, EMPTY_RACK_IMAGE);
        if (CEGUI::Window* pAmount = ChildById(pSlot, ITEM_AMOUNT_ID))
        {
            pAmount->setText("0");
            pAmount->setVisible(false);
        }
        // Counted down, because taking a child out moves the later ones up by one. The test comes
        // before the decrement, so an unsigned count of 0 ends the loop.
        for (std::size_t uiChild = pSlot->getChildCount(); uiChild-- > 0;)
            if (auto* pContainer = dynamic_cast<CEGUI::DragContainer*>(pSlot->getChildAtIdx(uiChild)))
                DestroyInventoryWindow(pContainer);
    }
}

// Brings one slot in line with its record, whatever it showed before. Four cases come out of it:
// filled and staying so, newly filled, newly emptied, and empty all along.
void CStateGuiStart::FillItemSlot(CEGUI::Window* pSlot, int iIndex, const CItemInfo& kItem, bool bRack)
{
    if (pSlot == nullptr)
        return;
    // The ID is the place in the item list, not on the page: when the shown page starts at item
    // 20, "Slot_0" gets 20. MoveItem is given this number.
    pSlot->setID(static_cast<unsigned int>(iIndex));
    const bool bFilled = InventoryRack::IsFilled(kItem);
    SetImage(pSlot, bFilled ? kItem.m_strImage : std::string(bRack ? EMPTY_RACK_IMAGE : EMPTY_SLOT_IMAGE));
    if (CEGUI::Window* pAmount = ChildById(pSlot, ITEM_AMOUNT_ID))
    {
        pAmount->setText(std::to_string(bFilled ? kItem.m_iCount : 0));
        // Only consumables count their units.
        pAmount->setVisible(bFilled && kItem.m_iPartType == ITEM_PART_CONSOMMABLE);
    }
    // A slot with a record has its drop binding already. Binding it again at each refill would run
    // ItemDropped several times for one drop.
    const bool bKnown = FindRecord(m_vInventoryWindows, pSlot) != nullptr;
    if (!bKnown)
        Subscribe<&CStateGuiStart::ItemDropped>(AddInventoryWindow(pSlot), "DragDropItemDropped");
    CEGUI::DragContainer* pOld = nullptr;
    for (std::size_t uiChild = 0; uiChild < pSlot->getChildCount() && pOld == nullptr; ++uiChild)
        pOld = dynamic_cast<CEGUI::DragContainer*>(pSlot->getChildAtIdx(uiChild));
    // Windows are costly to make and destroy: a slot that stays filled keeps
    // its container, which only changes its index and picture.
    if (pOld != nullptr && bFilled)
    {
        pOld->setID(static_cast<unsigned int>(iIndex));
        if (CEGUI::Window* pPicture = pOld->isChild("Picture") ? pOld->getChild("Picture") : nullptr)
        {
            // The picture must have the container's ID, as OnItemReleased finds it by that number.
            // SetMissionSlotsDraggable finds the container the same way, by the slot's index.
            pPicture->setID(static_cast<unsigned int>(iIndex));
            SetImage(pPicture, kItem.m_strImage);
        }
        return;
    }
    // Only an emptied slot gets here with an old container: the filled case has returned above.
    if (pOld != nullptr)
        DestroyInventoryWindow(pOld);
    if (!bFilled)
        return;
    CEGUI::WindowManager& windows = CEGUI::WindowManager::getSingleton();
    const CEGUI::URect kFull(CEGUI::UDim(0, 0), CEGUI::UDim(0, 0), CEGUI::UDim(1, 0), CEGUI::UDim(1, 0));
    Sdk::GuiGuard(
        "making an item's drag container",
        [&]
        {
            auto* pContainer = static_cast<CEGUI::DragContainer*>(windows.createWindow("DragContainer", "Item"));
            pContainer->setArea(kFull);
            pContainer->setID(static_cast<unsigned int>(iIndex));
            pContainer->setDraggingEnabled(true);
            pContainer->setAlwaysOnTop(true);
            pContainer->setAlpha(1.0f);
            // A shorter movement stays a click, so a slightly shaky double click doesn't become a
            // drag.
            pContainer->setPixelDragThreshold(DRAG_THRESHOLD);
            pContainer->setDragAlpha(0.7f);
            CEGUI::Window* pPicture = windows.createWindow("ThalkLook/StaticImage", "Picture");
            pPicture->setArea(kFull);
            pPicture->setID(static_cast<unsigned int>(iIndex));
            pPicture->setProperty("FrameEnabled", "false");
            pPicture->setProperty("BackgroundEnabled", "false");
            pPicture->setMousePassThroughEnabled(true);
            SetImage(pPicture, kItem.m_strImage);
            CEGUI::Window* pOverlay = windows.createWindow("ThalkLook/StaticImage", "Drop");
            pOverlay->setArea(kFull);
            pOverlay->setID(DROP_OVERLAY_ID);
            pOverlay->setProperty("FrameEnabled", "false");
            pOverlay->setProperty("BackgroundEnabled", "false");
            // The container takes the presses (a propagated press is lost when
            // bringing the slot to the front handles it): drops are its too.
            pOverlay->setMousePassThroughEnabled(true);
            // The overlay is added after the picture, so it lies above it.
            pContainer->addChild(pPicture);
            pContainer->addChild(pOverlay);
            pSlot->addChild(pContainer);
            // The label and the container are both kept on top, so the label is raised after the
            // container is added, or the picture would hide the number.
            if (CEGUI::Window* pAmount = ChildById(pSlot, ITEM_AMOUNT_ID))
                pAmount->moveToFront();
            Sdk::CGuiWindow* pRecord = AddInventoryWindow(pContainer);
            Subscribe<&CStateGuiStart::OnItemDragStarted>(pRecord, CEGUI::DragContainer::EventDragStarted.c_str());
            Subscribe<&CStateGuiStart::EnableDisableToolTip>(pRecord, CEGUI::DragContainer::EventDragEnded.c_str());
            Subscribe<&CStateGuiStart::OnItemReleased>(pRecord, CEGUI::DragContainer::EventDragEnded.c_str());
            // A plain click raises no drag end, so the button's release has to undo what the press
            // did as well.
            Subscribe<&CStateGuiStart::EnableDisableToolTip>(pRecord, "MouseButtonUp");
            Subscribe<&CStateGuiStart::OnItemReleased>(pRecord, "MouseButtonUp");
            // The press turns the tips off. They come back when the button goes up or the drag
            // ends, and a double click turns them on again itself.
            Subscribe<&CStateGuiStart::DisableToolTip>(pRecord, "MouseButtonDown");
            Subscribe<&CStateGuiStart::DisableToolTip>(pRecord, "MouseDoubleClick");
            Subscribe<&CStateGuiStart::OnItemDoubleClick>(pRecord, "MouseDoubleClick");
            Subscribe<&CStateGuiStart::OnItemReleased>(pRecord, "MouseClick");
            // The overlay covers the container: hovers are over its area.
            Subscribe<&CStateGuiStart::OnItemHover>(pRecord, "MouseEntersArea");
            Subscribe<&CStateGuiStart::OnItemLeave>(pRecord, "MouseLeavesArea");
            Subscribe<&CStateGuiStart::ItemDropped>(pRecord, "DragDropItemDropped");
            // The overlay has a record of its own, below the container's window. Forgetting the
            // container or the slot takes this one with it.
            Sdk::CGuiWindow* pDrop = AddInventoryWindow(pOverlay);
            Subscribe<&CStateGuiStart::OnDropAreaEvent>(pDrop, "DragDropItemEnters");
            Subscribe<&CStateGuiStart::OnDropAreaEvent>(pDrop, "DragDropItemLeaves");
            Subscribe<&CStateGuiStart::ItemDropped>(pDrop, "DragDropItemDropped");
        });
}

void CStateGuiStart::DestroyPanelSlots(const char* szPanel, std::size_t uiCount)
{
    CEGUI::Window* pPanel = GuiData::GetWindow(szPanel);
    if (pPanel == nullptr)
        return;
    // Numbers with no slot are passed over, as the layout may have fewer places than the list has
    // items. The templates have other names and stay.
    for (std::size_t i = 0; i < uiCount; ++i)
        if (pPanel->isChild(SlotName(static_cast<int>(i))))
            DestroyInventoryWindow(pPanel->getChild(SlotName(static_cast<int>(i))));
}

void CStateGuiStart::DestroyMissionSlots()
{
    DestroyPanelSlots(MISSION_PANEL, m_vMissionItems.size());
}

void CStateGuiStart::DestroyCustoSlots()
{
    DestroyPanelSlots(CUSTO_PANEL, m_vCustoItems.size());
}

namespace
{
// A slot window over the layout's template of that number, with its amount label.
CEGUI::Window* MakeSlot(CEGUI::Window* pPanel, int iIndex, CEGUI::Window* pTemplate)
{
    // Stays null until the window is made, and UpdateMissionSlots and UpdateCustoPanel test for
    // that before they fill the slot.
    CEGUI::Window* pSlot = nullptr;
    Sdk::GuiGuard("making an inventory slot",
                  [&]
                  {
                      CEGUI::WindowManager& windows = CEGUI::WindowManager::getSingleton();
                      pSlot = windows.createWindow("ThalkLook/StaticImage", SlotName(iIndex));
                      // The slot copies the template's area, so moving a template in the layout
                      // moves the slot made over it.
                      pSlot->setArea(pTemplate->getArea());
                      CStateGuiStart::AddItemAmountLabel(pSlot);
                      pPanel->addChild(pSlot);
                  });
    return pSlot;
}

// The slot made before, else a new one.
CEGUI::Window* PanelSlot(CEGUI::Window* pPanel, int iIndex, CEGUI::Window* pTemplate)
{
    return pPanel->isChild(SlotName(iIndex)) ? pPanel->getChild(SlotName(iIndex)) : MakeSlot(pPanel, iIndex, pTemplate);
}
} // namespace

// An empty look or mission slot tells what goes in it; a filled one has its item.
void CStateGuiStart::SetSlotHint(Sdk::CGuiWindow* pRecord, const CItemInfo& kItem, const char* szHint)
{
    if (pRecord == nullptr)
        return;
    // A slot can change either way with each move, so the hint is set or taken off at every
    // refill.
    if (InventoryRack::IsFilled(kItem))
        RemoveSubscription(pRecord);
    else
        Subscribe(HOME_ROOT, pRecord, szHint, "", true);
}

void CStateGuiStart::UpdateMissionSlots()
{
    CEGUI::Window* pPanel = GuiData::GetWindow(MISSION_PANEL);
    if (pPanel == nullptr)
        return;
    for (std::size_t i = 0; i < m_vMissionItems.size(); ++i)
    {
        char szTemplate[40];
        // Two digits, counted from 1: item 0 looks for "MissionSlot01" and item 9 for
        // "MissionSlot10". An item with no template gets no slot.
        std::snprintf(szTemplate, sizeof(szTemplate), "MissionSlot%02zu", i + 1);
        if (!pPanel->isChild(szTemplate))
            continue;
        if (CEGUI::Window* pSlot = PanelSlot(pPanel, static_cast<int>(i), pPanel->getChild(szTemplate)))
        {
            FillItemSlot(pSlot, static_cast<int>(i), m_vMissionItems[i], false);
            SetSlotHint(FindRecord(m_vInventoryWindows, pSlot), m_vMissionItems[i], "MISSION_SLOT_HINT");
        }
    }
}

void CStateGuiStart::UpdateCustoPanel()
{
    CEGUI::Window* pPanel = GuiData::GetWindow(CUSTO_PANEL);
    if (pPanel == nullptr)
        return;
    for (std::size_t i = 0; i < m_vCustoItems.size(); ++i)
    {
        // These numbers have no leading zero, unlike the mission templates: item 0 looks for
        // "CustoSlot1".
        const std::string strTemplate = "CustoSlot" + std::to_string(i + 1);
        if (!pPanel->isChild(strTemplate))
            continue;
        CEGUI::Window* pTemplate = pPanel->getChild(strTemplate);
        if (CEGUI::Window* pSlot = PanelSlot(pPanel, static_cast<int>(i), pTemplate))
        {
            // A template the screen hides hides its slot.
            pSlot->setVisible(pTemplate->isVisible());
            FillItemSlot(pSlot, static_cast<int>(i), m_vCustoItems[i], false);
            SetSlotHint(FindRecord(m_vInventoryWindows, pSlot), m_vCustoItems[i], "CUSTO_SLOT_HINT");
        }
    }
}

// True means blocked, the opposite of what the method's name suggests: BuildInventoryAreas passes
// whether a game is running.
void CStateGuiStart::SetMissionSlotsDraggable(bool bBlocked)
{
    CEGUI::Window* pPanel = GuiData::GetWindow(MISSION_PANEL);
    if (pPanel == nullptr)
        return;
    for (std::size_t i = 0; i < m_vMissionItems.size(); ++i)
    {
        const std::string strSlot = SlotName(static_cast<int>(i));
        CEGUI::Window* pSlot = pPanel->isChild(strSlot) ? pPanel->getChild(strSlot) : nullptr;
        // An empty slot has no container, so the lookup or the cast gives null and the slot is
        // passed over.
        if (auto* pContainer = dynamic_cast<CEGUI::DragContainer*>(ChildById(pSlot, static_cast<unsigned int>(i))))
            pContainer->setDraggingEnabled(!bBlocked);
    }
}

void CStateGuiStart::FillCustoItems()
{
    // The list has one record per slot kind from the start. An empty place still knows its part
    // type, which the matching below needs, and without a data manager the look is simply empty.
    m_vCustoItems.assign(std::size(CUSTO_SLOT_KINDS), CItemInfo());
    for (std::size_t i = 0; i < m_vCustoItems.size(); ++i)
        m_vCustoItems[i].m_iPartType = CUSTO_SLOT_KINDS[i];
    const DataInfoManager* pData = DataInfoManager::GetInstance();
    if (pData == nullptr)
        return;
    const GC::Hero::Hero& kHero = pData->GetCurrentHero();
    // The hero's parts as the inventory answer would give them.
    GC::Hero::ResponseUserInventory kParts;
    for (const GC::Hero::HeroCustom& kCustom : kHero.listcustom())
    {
        GC::Hero::UserEquipable* pPart = kParts.add_listuserequipable();
        *pPart->mutable_equipable() = kCustom.equipable();
        // A worn part counts as one unit, so that it reads as a held item and not as an empty
        // record.
        pPart->set_quantity(1);
    }
    // A weapon with no name counts as no weapon.
    if (kHero.info().has_weapon() && !kHero.info().weapon().name().empty())
    {
        GC::Hero::UserEquipable* pWeapon = kParts.add_listuserequipable();
        *pWeapon->mutable_equipable() = kHero.info().weapon();
        pWeapon->set_quantity(1);
    }
    // Each part goes to the first slot of its type that is still free, and a second part of a type
    // with one slot is dropped. The loop must stop after the move, since the record has been
    // emptied into the slot.
    for (CItemInfo& kRecord : InventoryAnswers::ReadUserInventory(kParts).m_vItems)
        for (CItemInfo& kSlot : m_vCustoItems)
            if (kSlot.m_iPartType == kRecord.m_iPartType && kSlot.m_strName.empty())
            {
                kSlot = std::move(kRecord);
                break;
            }
}

// ---- Moves ----

int CStateGuiStart::GetTransferKind(const CEGUI::Window* pSource, const CEGUI::Window* pTarget)
{
    return InventoryRack::GetTransferKind(AreaOf(pSource), AreaOf(pTarget));
}

// Returns true only when the lists have changed. The amount is looked at first, then the rules;
// the commit comes after both, so a refused move leaves everything as it was.
bool CStateGuiStart::MoveItem(int iSource, int iTarget, int iKind)
{
    const auto eKind = static_cast<InventoryRack::ETransfer>(iKind);
    InventoryRack::CMoves kMoves(m_vRackItems, m_vMissionItems, m_vCustoItems);
    // With Control held a move takes a single unit. Either sign is enough: the flag this state
    // keeps or CEGUI's own key state.
    kMoves.m_bOneUnit = m_bControlDown || IsControlHeld();
    kMoves.m_strFilter = m_strInventoryFilter;
    // Putting on a look item always moves one unit, so no amount is worked out for it.
    if (eKind != InventoryRack::TRANSFER_RACK_CUSTO)
    {
        const int iMoved = kMoves.ComputeAmount(iSource, iTarget, eKind);
        // An item dropped back on its own slot is no move and needs no message. Equal numbers mean
        // the same slot only inside one list: rack 3 to mission 3 is a real move.
        const bool bOwnSlot = iSource == iTarget && (eKind == InventoryRack::TRANSFER_RACK_RACK ||
                                                     eKind == InventoryRack::TRANSFER_MISSION_MISSION);
        if (iMoved < 0 || bOwnSlot)
            return false;
        // Zero is kept apart from a negative amount: here the player is told that the stack is
        // full, there the move ends silently.
        if (iMoved == 0)
        {
            ShowBox("INVENTORY_STACK_FULL", "INVENTORY_STACK_FULL_DESC");
            return false;
        }
    }
    const InventoryRack::CMoves::CVerdict kVerdict = kMoves.Check(iSource, iTarget, eKind);
    if (!kVerdict.m_bAllowed)
    {
        ShowBox(kVerdict.m_szTitle, kVerdict.m_szText);
        return false;
    }
    const int iMoved = eKind == InventoryRack::TRANSFER_RACK_CUSTO ? 1 : kMoves.ComputeAmount(iSource, iTarget, eKind);
    const std::vector<CItemInfo>& vSource =
        eKind == InventoryRack::TRANSFER_MISSION_RACK || eKind == InventoryRack::TRANSFER_MISSION_MISSION
            ? m_vMissionItems
            : m_vRackItems;
    // Both records are copied, because Commit changes the lists they come from. A reference would
    // show what the slot holds after the move.
    const CItemInfo kMoved = vSource[static_cast<std::size_t>(iSource)];
    const CItemInfo kReturned =
        eKind == InventoryRack::TRANSFER_RACK_CUSTO ? m_vCustoItems[static_cast<std::size_t>(iTarget)] : CItemInfo();
    // The changes are merged into one pending list, so several moves of the same item needn't pile
    // up as separate entries.
    for (const InventoryRack::CInventoryChange& kChange : kMoves.Commit(iSource, iTarget, eKind, iMoved))
        HomeRules::MergeInventoryChange(m_vInventoryChanges, kChange.m_iEquipable, kChange.m_iQuantity,
                                        kChange.m_iSlot);
    KeepInventoryInStep(kMoved, iKind, iMoved, kReturned);
    m_bCharacteristicsDirty = true;
    // A look item changes how the hero is dressed, and a move to, from or within the mission slots
    // changes the bonuses shown. A move inside the rack changes neither.
    if (eKind == InventoryRack::TRANSFER_RACK_CUSTO)
        DressHeroWith(kMoved);
    else if (eKind != InventoryRack::TRANSFER_RACK_RACK)
        ShowGrigrisBonuses(HOME_CARAC);
    // The windows aren't rebuilt here: this runs inside an event of a container that FillItemSlot
    // would destroy if its slot became empty.
    m_bInventoryDirty = true;
    return true;
}

// The full inventory follows the rack, so that another filter shows what the
// moves left and no item comes back twice.
void CStateGuiStart::KeepInventoryInStep(const CItemInfo& kMoved, int iKind, int iMoved, const CItemInfo& kReturned)
{
    // Items are matched by name, and a record with no units left doesn't count.
    auto Find = [&](const std::string& strName)
    {
        return std::find_if(m_vInventoryItems.begin(), m_vInventoryItems.end(),
                            [&](const CItemInfo& k) { return k.m_strName == strName && k.m_iCount > 0; });
    };
    auto Take = [&](const std::string& strName, int iCount)
    {
        const auto it = Find(strName);
        if (it == m_vInventoryItems.end())
            return;
        // Never takes more than there is: asked for 5 from a record of 3, it takes 3 and the
        // record goes.
        it->m_iCount -= std::min(iCount, it->m_iCount);
        if (it->m_iCount == 0)
            m_vInventoryItems.erase(it);
    };
    auto Give = [&](const CItemInfo& kItem, int iCount)
    {
        if (kItem.m_strName.empty() || iCount <= 0)
            return;
        // Units join an existing record, so 2 given back to a record of 4 make 6. An item with a
        // stack size of 1 gets a record of its own each time.
        if (const auto it = Find(kItem.m_strName); it != m_vInventoryItems.end() && kItem.m_iMaxStack != 1)
        {
            it->m_iCount += iCount;
            return;
        }
        CItemInfo kCopy = kItem;
        kCopy.m_iCount = iCount;
        m_vInventoryItems.push_back(kCopy);
    };
    switch (iKind)
    {
    case InventoryRack::TRANSFER_RACK_MISSION:
        Take(kMoved.m_strName, iMoved);
        break;
    case InventoryRack::TRANSFER_MISSION_RACK:
        Give(kMoved, iMoved);
        break;
    case InventoryRack::TRANSFER_RACK_CUSTO:
        // A swap: the new part leaves the inventory and the one it replaces comes back. A slot
        // that was empty returns a record with no name, which Give ignores.
        Take(kMoved.m_strName, kMoved.m_iCount);
        Give(kReturned, kReturned.m_iCount);
        break;
    // Moves within the rack or within the mission slots leave the totals as they were.
    default:
        break;
    }
}

// A body, special custo or weapon put on its slot becomes part of the chosen
// hero's look: the look saved on leaving, and the preview.
void CStateGuiStart::DressHeroWith(const CItemInfo& kItem)
{
    DataInfoManager* pData = DataInfoManager::GetInstance();
    if (pData == nullptr)
        return;
    const GC::Hero::Equipable* pEquipable = nullptr;
    // The search goes by the item's full name among the equipment RememberEquipable has stored. An
    // item that isn't there leaves the look unchanged.
    for (const auto& [uiId, pKnown] : m_mapKnownEquipables)
        if (InventoryAnswers::IsEquipmentCategory(pKnown->category()) && EquipmentKey(*pKnown) == kItem.m_strName)
            pEquipable = pKnown.get();
    if (pEquipable == nullptr)
        return;
    // A copy is edited and then stored, so the cache and the preview get the finished look in one
    // go.
    GC::Hero::Hero kHero = pData->GetCurrentHero();
    if (pEquipable->category() == "Weapon")
    {
        *kHero.mutable_info()->mutable_weapon() = *pEquipable;
        pData->SetEditedWeapon(*pEquipable);
    }
    else
    {
        // The part of the same category is replaced, so a hero wears one of each; a category not
        // worn yet is added.
        GC::Hero::HeroCustom* pPart = nullptr;
        for (GC::Hero::HeroCustom& kCustom : *kHero.mutable_listcustom())
            if (kCustom.equipable().category() == pEquipable->category())
                pPart = &kCustom;
        if (pPart == nullptr)
            pPart = kHero.add_listcustom();
        *pPart->mutable_equipable() = *pEquipable;
    }
    pData->SetCurrentHero(kHero);
    // The hero list is updated only for a hero it already has, so this never adds one.
    if (pData->HasHero(kHero.info().id()))
        pData->SetHero(kHero);
    m_bHeroLookChanged = true;
    if (m_pHeroScene != nullptr)
        m_pHeroScene->ApplyHero(kHero);
}

bool CStateGuiStart::ItemDropped(const CEGUI::EventArgs& args)
{
    const auto* pDrop = dynamic_cast<const CEGUI::DragDropEventArgs*>(&args);
    if (pDrop == nullptr || pDrop->dragDropItem == nullptr)
        return true;
    Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "CStateGuiStart::ItemDropped...");
    // The drop may land on the slot, on the container or on the overlay. SlotOf brings all three
    // back to the slot, whose ID is the target's index.
    CEGUI::Window* pTarget = SlotOf(pDrop->window);
    CEGUI::Window* pSource = pDrop->dragDropItem->getParent();
    // A drop from or to a window outside the three areas is ignored, and so is any drop while a
    // game is running.
    if (pTarget == nullptr || AreaOf(pSource) == InventoryRack::EArea::OTHER || IsInGame())
        return true;
    MoveItem(static_cast<int>(pSource->getID()), static_cast<int>(pTarget->getID()), GetTransferKind(pSource, pTarget));
    return true;
}

// Picks the target the player would have dropped on, then uses the same MoveItem as a drop, with
// all its checks.
bool CStateGuiStart::OnItemDoubleClick(const CEGUI::EventArgs& args)
{
    CEGUI::Window* pSlot = SlotOf(EventWindowOf(args));
    const InventoryRack::EArea eArea = AreaOf(pSlot);
    if (pSlot == nullptr || IsInGame() || eArea == InventoryRack::EArea::CUSTO)
        return true;
    const int iSource = static_cast<int>(pSlot->getID());
    InventoryRack::CMoves kMoves(m_vRackItems, m_vMissionItems, m_vCustoItems);
    int iKind = InventoryRack::TRANSFER_NONE;
    int iTarget = -1;
    if (eArea == InventoryRack::EArea::MISSION && iSource >= 0 && iSource < static_cast<int>(m_vMissionItems.size()))
    {
        // Back to the rack: onto its own stack there, else the first empty slot.
        iKind = InventoryRack::TRANSFER_MISSION_RACK;
        const CItemInfo& kItem = m_vMissionItems[static_cast<std::size_t>(iSource)];
        // An item with a stack size of 1 skips this search, as it can't join another. Each loop
        // also stops once a target is found, so the second one runs only when the first found
        // none.
        for (std::size_t i = 0; i < m_vRackItems.size() && iTarget < 0; ++i)
            if (m_vRackItems[i].m_strName == kItem.m_strName && kItem.m_iMaxStack != 1)
                iTarget = static_cast<int>(i);
        for (std::size_t i = 0; i < m_vRackItems.size() && iTarget < 0; ++i)
            if (m_vRackItems[i].m_strName.empty())
                iTarget = static_cast<int>(i);
    }
    else if (eArea == InventoryRack::EArea::RACK && iSource >= 0 && iSource < static_cast<int>(m_vRackItems.size()))
    {
        const CItemInfo& kItem = m_vRackItems[static_cast<std::size_t>(iSource)];
        // Consumables and grigris go with the hero on a mission; anything else in the rack is
        // taken for a part of the look.
        const bool bCarried = kItem.m_iPartType == ITEM_PART_CONSOMMABLE || kItem.m_iPartType == ITEM_PART_GRIGRIS;
        iKind = bCarried ? InventoryRack::TRANSFER_RACK_MISSION : InventoryRack::TRANSFER_RACK_CUSTO;
        iTarget = kMoves.FindTarget(kItem, static_cast<InventoryRack::ETransfer>(iKind));
        if (iTarget < 0 && bCarried)
            ShowBox("INVENTORYFULL", "INVENTORY_MISSION_IS_FULL");
    }
    if (iTarget < 0)
    {
        // A full mission bag has shown its own box above, so that case is left out here and the
        // player doesn't get two.
        if (iKind == InventoryRack::TRANSFER_NONE || iKind == InventoryRack::TRANSFER_RACK_CUSTO)
            ShowBox("ERROR", "ERROR_INVENTORY_TRANSFERT");
    }
    else
    {
        MoveItem(iSource, iTarget, iKind);
    }
    return EnableDisableToolTip(args);
}

// ---- The look of a dragged item ----

bool CStateGuiStart::OnItemDragStarted(const CEGUI::EventArgs& args)
{
    CEGUI::Window* pContainer = EventWindowOf(args);
    CEGUI::Window* pSlot = SlotOf(pContainer);
    if (pContainer == nullptr || pSlot == nullptr)
        return true;
    // The last unit carried away leaves an empty slot behind; a label that is
    // no number reads 0 and the slot keeps its picture.
    CEGUI::Window* pAmount = ChildById(pSlot, ITEM_AMOUNT_ID);
    if (pAmount != nullptr && std::atoi(pAmount->getText().c_str()) == 1)
    {
        // The empty picture depends on the area, as in FillItemSlot. A label of "1" gives it; a
        // label of "5" leaves the slot's picture behind the dragged item.
        SetImage(pSlot, AreaOf(pSlot) == InventoryRack::EArea::RACK ? EMPTY_RACK_IMAGE : EMPTY_SLOT_IMAGE);
        pAmount->setVisible(false);
    }
    // Raises the container above the slot's other children, the amount label among them;
    // OnItemReleased brings the label forward again.
    pContainer->moveToFront();
    return true;
}

// Undoes what OnItemDragStarted did to the slot. A click, a button release and the end of a drag
// all lead here, so it must do no harm when run more than once.
bool CStateGuiStart::OnItemReleased(const CEGUI::EventArgs& args)
{
    CEGUI::Window* pContainer = EventWindowOf(args);
    CEGUI::Window* pSlot = SlotOf(pContainer);
    // False tells CEGUI that the event wasn't handled here, while the normal way out returns true.
    if (pContainer == nullptr || pSlot == nullptr || IsInGame() || AreaOf(pSlot) == InventoryRack::EArea::CUSTO)
        return false;
    const auto uiIndex = static_cast<std::size_t>(pContainer->getID());
    const std::vector<CItemInfo>& vList =
        AreaOf(pSlot) == InventoryRack::EArea::MISSION ? m_vMissionItems : m_vRackItems;
    CEGUI::Window* pAmount = ChildById(pSlot, ITEM_AMOUNT_ID);
    // The same rule as in FillItemSlot: a number is shown for consumables alone. The index is
    // tested first, as the list may have become shorter since the slot was filled.
    if (uiIndex < vList.size() && vList[uiIndex].m_iPartType == ITEM_PART_CONSOMMABLE && pAmount != nullptr)
    {
        pAmount->setVisible(true);
        pAmount->moveToFront();
    }
    // The picture inside the container was never changed by the drag, so the slot takes its image
    // back from there.
    if (CEGUI::Window* pPicture = ChildById(pContainer, pContainer->getID()))
        SetImage(pSlot, std::string(pPicture->getProperty("Image").c_str()));
    return true;
}

// ---- Tool tips ----

bool CStateGuiStart::DisableToolTip(const CEGUI::EventArgs& args)
{
    Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "CStateGuiStart::DisableToolTip...");
    // While this is set, OnItemHover shows no card and UpdateInventoryAreas hides the hint every
    // frame.
    m_bToolTipDisabled = true;
    if (CGuiSortToolTip* pTip = SortToolTip())
        pTip->HideFor(EventWindowOf(args));
    return true;
}

// Despite its name this only turns the tips back on, and it shows none itself: the next hover
// does.
bool CStateGuiStart::EnableDisableToolTip(const CEGUI::EventArgs&)
{
    Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "CStateGuiStart::EnableDisableToolTip");
    m_bToolTipDisabled = false;
    return true;
}

bool CStateGuiStart::OnItemHover(const CEGUI::EventArgs& args)
{
    CEGUI::Window* pContainer = EventWindowOf(args);
    CEGUI::Window* pSlot = SlotOf(pContainer);
    CGuiSortToolTip* pTip = SortToolTip();
    if (pContainer == nullptr || pSlot == nullptr || pTip == nullptr || m_bToolTipDisabled)
        return true;
    // The slot's area chooses the list and the container's ID the record in it. An index past the
    // end, left from a longer list, shows no card.
    const std::vector<CItemInfo>* pList = nullptr;
    switch (AreaOf(pSlot))
    {
    case InventoryRack::EArea::RACK:
        pList = &m_vRackItems;
        break;
    case InventoryRack::EArea::MISSION:
        pList = &m_vMissionItems;
        break;
    case InventoryRack::EArea::CUSTO:
        pList = &m_vCustoItems;
        break;
    default:
        return true;
    }
    const auto uiIndex = static_cast<std::size_t>(pContainer->getID());
    if (uiIndex >= pList->size())
        return true;
    ShowItemCard(GuiData::GetWindow("home"), pContainer, (*pList)[uiIndex]);
    return true;
}

bool CStateGuiStart::OnItemLeave(const CEGUI::EventArgs& args)
{
    // The tip is told which window was left, as the mouse may already be over the next item.
    if (CGuiSortToolTip* pTip = SortToolTip())
        pTip->HideFor(EventWindowOf(args));
    return true;
}

// Answers the enter and leave events of a dragged item as handled, with nothing to do.
bool CStateGuiStart::OnDropAreaEvent(const CEGUI::EventArgs&)
{
    return true;
}

// ---- Colour buttons and palette ----

void CStateGuiStart::EnableCustoColorButton(int iColor, bool bPaletteOpen)
{
    // Any number other than 0 and 1 falls to the third button, so the table is never read outside
    // its bounds.
    const char* szButton = iColor == 0 ? COLOR_BUTTONS[0] : iColor == 1 ? COLOR_BUTTONS[1] : COLOR_BUTTONS[2];
    GuiData::TrySetEnabledByName(szButton, !bPaletteOpen);
}

// Safe to repeat on each visit: every old binding and palette slot is removed before a new one is
// made. If the layout lacks a part of the palette, the colour buttons are still bound before the
// return.
void CStateGuiStart::InitCustoColors(bool bPicksEnabled)
{
    CEGUI::Window* pPalette = GuiData::GetWindow(PALETTE);
    for (unsigned int i = 0; i < std::size(COLOR_BUTTONS); ++i)
    {
        if (CEGUI::Window* pButton = GuiData::GetWindow(COLOR_BUTTONS[i]))
        {
            pButton->setID(i);
            ForgetInventoryWindows(pButton);
            Subscribe<&CStateGuiStart::OnCustoColorButtonClicked>(AddInventoryWindow(pButton), "Clicked");
        }
        GuiData::TrySetEnabledByName(std::string(COLOR_BUTTONS[i]) + "/Pick", bPicksEnabled);
    }
    CEGUI::Window* pFirst = GuiData::GetWindow(std::string(PALETTE) + "/Slot1");
    CEGUI::Window* pColumn = GuiData::GetWindow(std::string(PALETTE) + "/Slot2");
    CEGUI::Window* pRow = GuiData::GetWindow(std::string(PALETTE) + "/Slot3");
    if (pPalette == nullptr || pFirst == nullptr || pColumn == nullptr || pRow == nullptr)
        return;
    const CEGUI::UVector2 kBase = pFirst->getPosition();
    // Slot1 is the corner, Slot2 its neighbour to the right and Slot3 the one below; the rest of
    // the grid follows from them. With Slot1 at 0.05 and Slot2 at 0.15 the step is 0.10, so column
    // 3 is at 0.35.
    const float fColumnStep = pColumn->getPosition().d_x.d_scale - kBase.d_x.d_scale;
    const float fRowStep = pRow->getPosition().d_y.d_scale - kBase.d_y.d_scale;
    pPalette->setID(0);
    for (CEGUI::Window* pSlot : m_vpPaletteSlots)
        DestroyInventoryWindow(pSlot);
    m_vpPaletteSlots.clear();
    CEGUI::WindowManager& windows = CEGUI::WindowManager::getSingleton();
    for (int n = 0; n < PALETTE_SLOTS; ++n)
    {
        // Slots run along a row before the next row starts: with eight columns, number 10 would be
        // column 2 of row 1.
        const int iColumn = n % PALETTE_COLUMNS;
        const int iRow = n / PALETTE_COLUMNS;
        Sdk::GuiGuard(
            "making a colour slot",
            [&]
            {
                CEGUI::Window* pSlot = windows.createWindow("ThalkLook/StaticImage", "ColorSlot_" + std::to_string(n));
                pSlot->setPosition(CEGUI::UVector2(
                    CEGUI::UDim(kBase.d_x.d_scale + static_cast<float>(iColumn) * fColumnStep, kBase.d_x.d_offset),
                    CEGUI::UDim(kBase.d_y.d_scale + static_cast<float>(iRow) * fRowStep, kBase.d_y.d_offset)));
                pSlot->setSize(pFirst->getSize());
                pSlot->setAlwaysOnTop(true);
                pSlot->setDestroyedByParent(true);
                CEGUI::Window* pButton = windows.createWindow("ThalkLook/SlotColorRoxxButton", "Button");
                pButton->setArea(
                    CEGUI::URect(CEGUI::UDim(0, 0), CEGUI::UDim(0, 0), CEGUI::UDim(1, 0), CEGUI::UDim(1, 0)));
                pButton->setAlwaysOnTop(true);
                pButton->setDestroyedByParent(true);
                // The click is the slot's.
                pButton->setMouseInputPropagationEnabled(true);
                pSlot->addChild(pButton);
                pPalette->addChild(pSlot);
                // Kept in the order of n, because FillPalette gives colour i to slot i.
                m_vpPaletteSlots.push_back(pSlot);
                Subscribe<&CStateGuiStart::OnPaletteColorPicked>(AddInventoryWindow(pSlot), "MouseClick");
            });
    }
    if (CEGUI::Window* pClose = GuiData::GetWindow(std::string(PALETTE) + "/Valider"))
    {
        pClose->setVisible(true);
        pClose->setAlwaysOnTop(true);
        pClose->setText(GuiData::GetLocalizedText("CLOSE"));
        ForgetInventoryWindows(pClose);
        Subscribe<&CStateGuiStart::OnPaletteClosed>(AddInventoryWindow(pClose), "Clicked");
    }
}

void CStateGuiStart::FillPalette(CEGUI::Window* pPalette, int iColor)
{
    if (pPalette == nullptr)
        return;
    // The palette remembers which colour it is open on in its ID, where the pick and close
    // handlers read it. A negative number is stored as 0.
    pPalette->setID(static_cast<unsigned int>(std::max(0, iColor)));
    const CGuiCustomSlot* pSlot = nullptr;
    // Colours 0 and 1 belong to the scene's slot 0, and colour 2 to the part now chosen. Without a
    // scene there are no colours and every slot is hidden below.
    if (m_pHeroScene != nullptr)
        pSlot = m_pHeroScene->GetSlot(iColor == 2 ? m_iCustoPart : 0);
    const GuiCustom::CPalette* pColours = nullptr;
    if (pSlot != nullptr)
        pColours = iColor == 1 ? &pSlot->m_vPaletteB : &pSlot->m_vPaletteA;
    for (std::size_t i = 0; i < m_vpPaletteSlots.size(); ++i)
    {
        CEGUI::Window* pColourSlot = m_vpPaletteSlots[i];
        // Slots past the allowed colours show nothing to pick.
        const bool bShown = pColours != nullptr && i < pColours->size();
        pColourSlot->setVisible(bShown);
        if (!bShown)
            continue;
        const GuiCustom::CCustomColour& kColour = (*pColours)[i];
        const CEGUI::Colour kCegui(kColour.m_fRed, kColour.m_fGreen, kColour.m_fBlue, kColour.m_fAlpha);
        Sdk::GuiGuard("colouring a palette slot",
                      [&]
                      {
                          Sdk::SetGuiProperty(*pColourSlot, "Image", EMPTY_SLOT_IMAGE);
                          // The colour is kept as the slot's image tint, and OnPaletteColorPicked
                          // reads it back from this same property.
                          pColourSlot->setProperty("ImageColours", CEGUI::PropertyHelper<CEGUI::ColourRect>::toString(
                                                                       CEGUI::ColourRect(kCegui)));
                      });
    }
}

bool CStateGuiStart::OnCustoColorButtonClicked(const CEGUI::EventArgs& args)
{
    CEGUI::Window* pButton = EventWindowOf(args);
    CEGUI::Window* pPalette = GuiData::GetWindow(PALETTE);
    if (pButton == nullptr || pPalette == nullptr)
        return true;
    const int iColor = static_cast<int>(pButton->getID());
    pPalette->setVisible(true);
    pPalette->moveToFront();
    // The ID still holds the colour edited before, so its button is freed before FillPalette
    // writes the new one. Going from colour 0 to 2, button 0 comes back on, the ID becomes 2 and
    // button 2 goes off. In the other order button 0 would stay off.
    EnableCustoColorButton(static_cast<int>(pPalette->getID()), false);
    FillPalette(pPalette, iColor);
    EnableCustoColorButton(iColor, true);
    return true;
}

bool CStateGuiStart::OnPaletteColorPicked(const CEGUI::EventArgs& args)
{
    CEGUI::Window* pSlot = EventWindowOf(args);
    // The event may name the button inside the slot, so one step up reaches the slot, whose parent
    // is the palette.
    if (pSlot != nullptr && pSlot->getParent() != nullptr && pSlot->getParent() != GuiData::GetWindow(PALETTE))
        pSlot = pSlot->getParent();
    if (pSlot == nullptr || pSlot->getParent() == nullptr)
        return true;
    m_bHeroLookChanged = true;
    const unsigned int uiWhich = pSlot->getParent()->getID();
    // The number is used as an index into the stored colours and the button names, which hold
    // three.
    if (uiWhich > 2)
        return true;
    const CEGUI::ColourRect kRect =
        CEGUI::PropertyHelper<CEGUI::ColourRect>::fromString(pSlot->getProperty("ImageColours"));
    // One corner is enough: FillPalette made the rectangle from a single colour, so all four are
    // the same.
    const CEGUI::Colour& kTopLeft = kRect.d_top_left;
    m_aCustoColors[uiWhich] = {kTopLeft.getRed(), kTopLeft.getGreen(), kTopLeft.getBlue(), kTopLeft.getAlpha()};
    if (CEGUI::Window* pPick = GuiData::GetWindow(std::string(COLOR_BUTTONS[uiWhich]) + "/Pick"))
        Sdk::GuiGuard("showing a picked colour",
                      [&]
                      {
                          Sdk::SetGuiProperty(*pPick, "Image", PICK_IMAGE);
                          pPick->setProperty("ImageColours", CEGUI::PropertyHelper<CEGUI::ColourRect>::toString(kRect));
                          pPick->setVisible(true);
                      });
    if (m_pHeroScene != nullptr)
    {
        const GuiCustom::CCustomColour kColour{kTopLeft.getRed(), kTopLeft.getGreen(), kTopLeft.getBlue(),
                                               kTopLeft.getAlpha()};
        // This must follow the same rule as FillPalette: colour 1 is the B colour of slot 0,
        // colour 0 its A colour, and colour 2 the A colour of the chosen part.
        if (uiWhich == 1)
            m_pHeroScene->SetSlotColorB(0, kColour, true);
        else
            m_pHeroScene->SetSlotColorA(uiWhich == 2 ? m_iCustoPart : 0, kColour, true);
    }
    return true;
}

bool CStateGuiStart::OnPaletteClosed(const CEGUI::EventArgs&)
{
    CEGUI::Window* pPalette = GuiData::GetWindow(PALETTE);
    if (pPalette == nullptr)
        return true;
    pPalette->setVisible(false);
    // Hiding the palette doesn't change its ID, so it still names the button that was turned off
    // on opening.
    EnableCustoColorButton(static_cast<int>(pPalette->getID()), false);
    return true;
}
} // namespace Thalk
