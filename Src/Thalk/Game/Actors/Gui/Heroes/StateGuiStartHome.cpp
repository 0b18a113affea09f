// The home screen: its build and two-pass leave, the six panels, the
// character list, the choice and deletion of a hero, the story, the
// characteristics panel and the roster answers.
#include "Thalk/Game/Actors/Gui/ActorGui.h"
#include "Thalk/Game/Actors/Gui/Core/StartMenuHelpers.h"
#include "Thalk/Game/Actors/Gui/Core/StartMenuHost.h"
#include "Thalk/Game/Actors/Gui/Heroes/HomeRules.h"

#include "DelvornHeroDialect.pb.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Sdk/File/System.h"
#include "Sdk/GUI/GuiGuard.h"
#include "Sdk/GUI/GuiSystem.h"
#include "Sdk/GUI/GuiText.h"
#include "Sdk/GUI/GuiUtf8.h"
#include "Sdk/GUI/GuiWindow.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Actors/GameCenter/GameCenterEvents.h"
#include "Thalk/Gui/GuiCustom.h"
#include "Thalk/Gui/GuiCustomScene.h"
#include "Thalk/Gui/GuiCustomViewer.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/GuiGameHost.h"
#include "Thalk/Gui/HeroStatKeys.h"

#include <CEGUI/CEGUI.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace Thalk
{
namespace
{
constexpr const char* HOME_ROOT = "home";
constexpr const char* HOME_WINDOW = "home/Window";
// The open tab's picture also marks entries that cannot be used: GotoHome puts it on InventSlot9
// and on the shop, whose buttons it disables.
constexpr const char* OPEN_TAB = "TEXTURE_GUI/BackGroundOnglet";
constexpr const char* CLOSED_TAB = "TEXTURE_GUI/NBackGroundOnglet";
constexpr const char* ROW_FONT = "Qlassik_TB-7";
constexpr float CHAR_ITEM_HEIGHT = 40.0f;
constexpr float PANEL_TAB_SPEED = 0.3f;

// One panel of the home screen: the name kept in m_sHomePanel, the panel's window, and its tab.
// The part of the tab that takes the click is its "/button" child.
struct SPanel
{
    const char* m_szName;
    const char* m_szWindow;
    const char* m_szTab;
};
// The hints of the home screen's windows: the hint key, and the child that
// carries the same hint (none for the rack's arrows).
struct SHomeHint
{
    const char* m_szWindow;
    const char* m_szKey;
    const char* m_szChild;
};
// CEGUI's names are case-sensitive, and the layout spells the filters' child "/Button" and the
// tabs' child "/button"; both spellings must stay as they are.
constexpr SHomeHint HOME_HINTS[] = {
    {"home/Window/Inventory/InventSlot1", "FILTER_ALL", "/Button"},
    {"home/Window/Inventory/InventSlot2", "FILTER_CUSTO", "/Button"},
    {"home/Window/Inventory/InventSlot3", "FILTER_CUSTOSPE", "/Button"},
    {"home/Window/Inventory/InventSlot4", "FILTER_WEAPON", "/Button"},
    {"home/Window/Inventory/InventSlot5", "FILTER_GRIGRI", "/Button"},
    {"home/Window/Inventory/InventSlot6", "FILTER_POTION", "/Button"},
    {"home/Window/Inventory/InventSlot7", "FILTER_ELIXIR", "/Button"},
    {"home/Window/Inventory/InventSlot8", "FILTER_TRAP", "/Button"},
    {"home/Window/Inventory/InventSlot9", "FILTER_DIVERS", "/Button"},
    {"home/Window/GoToCharacSelect", "PERSO", "/button"},
    {"home/Window/GoToInv", "INVENTORY", "/button"},
    {"home/Window/GoToStory", "STORY", "/button"},
    {"home/Window/GoToStat", "STAT", "/button"},
    {"home/Window/GoToRecomp", "RECOMPENSE", "/button"},
    {"home/Window/GoToSort", "SORT", "/button"},
    {"home/Window/Inventory/Rack/Fleche/Left", "LEFT", nullptr},
    {"home/Window/Inventory/Rack/Fleche/Right", "RIGHT", nullptr},
};

// ShowHomePanel tells the shown panel by its address in this table, and ShowStatsPanel by the name
// "Stats". A panel missing from the table is neither shown nor hidden by them.
constexpr SPanel PANELS[] = {
    {"CharSelect", "home/Window/CharSelect", "home/Window/GoToCharacSelect"},
    {"Inventory", "home/Window/Inventory", "home/Window/GoToInv"},
    {"Story", "home/Window/HistoirePanel", "home/Window/GoToStory"},
    {"Stats", "home/Window/StatPanel", "home/Window/GoToStat"},
    {"Recompense", "home/Window/Recompense", "home/Window/GoToRecomp"},
    {"Sorts", "home/Window/PanelSort", "home/Window/GoToSort"},
};

// The characteristics: key, tool-tip label, pictogram, the modifier shown
// beside it (-1 for none).
struct SCharacteristic
{
    // The key is at once the window's name under the panel's prefix, the name looked for when the
    // mouse enters, and the node read from the class file.
    const char* m_szKey;
    const char* m_szLabel;
    const char* m_szImage;
    // An index into the bonus totals. ShowStatBonuses skips a negative one before indexing, so -1
    // leaves that row without a bonus.
    int m_iModifier;
};
constexpr SCharacteristic CHARACTERISTICS[] = {
    {"PV", "Life", "Marrak/PictoVie", ITEM_STAT_PV},
    {"PM", "Mana", "Marrak/Picto_Mana", ITEM_STAT_PM},
    {"RegenV", "regen_life", "Marrak/Stat2", ITEM_STAT_REGENV},
    {"RegenM", "regen_mana", "Marrak/Stat1", ITEM_STAT_REGENM},
    {"Dg", "attack_damages", "Marrak/Stat3", -1},
    {"Ar", "armor", "Marrak/Stat10", ITEM_STAT_AR},
    {"Re", "resistance", "Marrak/Stat6", ITEM_STAT_RE},
    {"Fumble", "fumble", "Marrak/Stat11", ITEM_STAT_FB},
    {"Critique", "critic", "Marrak/Stat12", ITEM_STAT_CR},
    {"VD", "moving_speed", "Marrak/Stat4", -1},
    {"VA", "attack_speed", "Marrak/Stat5", -1},
    {"Port", "attack_range", "Marrak/Stat7", -1},
};

CEGUI::Window* Find(const std::string& strName)
{
    return GuiData::GetWindow(strName);
}

// A name under the home layout needs the root "home" to be there first. The rfind at position 0 is
// a test of the prefix: "home/Window" is checked this way, "TopMenu/Home" goes straight to the
// search.
bool Exists(const std::string& strName)
{
    CEGUI::Window* pRoot = Find(HOME_ROOT);
    if (strName.rfind("home", 0) == 0 && pRoot == nullptr)
        return false;
    return Find(strName) != nullptr;
}

CEGUI::Window* EventWindow(const CEGUI::EventArgs& args)
{
    const auto* pArgs = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    return pArgs != nullptr ? pArgs->window : nullptr;
}

// The result stays null when the creation does not go through. The new window has no parent yet,
// so a caller that gives up on it must destroy it.
CEGUI::Window* Create(const char* szType, const std::string& strName)
{
    CEGUI::Window* pWindow = nullptr;
    Sdk::GuiGuard("creating a home window",
                  [&] { pWindow = CEGUI::WindowManager::getSingleton().createWindow(szType, strName); });
    return pWindow;
}

void SetProperty(CEGUI::Window* pWindow, const char* szName, const std::string& strValue)
{
    if (pWindow != nullptr)
        Sdk::GuiGuard("setting a home property", [&] { pWindow->setProperty(szName, strValue); });
}

CEGUI::UDim Scale(float f)
{
    return CEGUI::UDim(f, 0.0f);
}

// All four numbers are fractions of the parent with no pixel part. The window must not be null:
// unlike SetProperty, this does not test it.
void Place(CEGUI::Window* pWindow, float fX, float fY, float fWidth, float fHeight)
{
    pWindow->setPosition(CEGUI::UVector2(Scale(fX), Scale(fY)));
    pWindow->setSize(CEGUI::USize(Scale(fWidth), Scale(fHeight)));
}

void SetLocalized(const char* szWindow, const char* szLabel)
{
    if (CEGUI::Window* pWindow = Find(szWindow))
        pWindow->setText(GuiData::GetLocalizedText(szLabel));
}

void SetTab(const char* szTab, bool bOpen)
{
    CEGUI::Window* pTab = Find(szTab);
    if (pTab == nullptr)
        return;
    SetProperty(pTab, "Image", bOpen ? OPEN_TAB : CLOSED_TAB);
    // The open tab's button is disabled, so the panel on show cannot be asked for again; the other
    // tabs are made clickable in the same pass.
    if (CEGUI::Window* pButton = Find(std::string(szTab) + "/button"))
        pButton->setEnabled(!bOpen);
}

// Moving a window with this helper also enables it, so it must not be used on one that has to stay
// greyed. SetX does the same.
void SetY(const char* szWindow, float fY)
{
    if (CEGUI::Window* pWindow = Find(szWindow))
    {
        pWindow->setYPosition(Scale(fY));
        pWindow->setEnabled(true);
    }
}

void SetX(const std::string& strWindow, float fX)
{
    if (CEGUI::Window* pWindow = Find(strWindow))
    {
        pWindow->setXPosition(Scale(fX));
        pWindow->setEnabled(true);
    }
}

const SPanel* FindPanel(const std::string& strName)
{
    for (const SPanel& kPanel : PANELS)
        if (strName == kPanel.m_szName)
            return &kPanel;
    return nullptr;
}

bool IsInGame()
{
    const DataInfoManager* pData = DataInfoManager::GetInstance();
    return pData != nullptr && pData->IsInGame();
}

GC::Hero::RequestHeroUpdateInventory BuildInventoryRequest(std::uint32_t uiHero,
                                                           const std::vector<InventoryRack::CInventoryChange>& vChanges)
{
    GC::Hero::RequestHeroUpdateInventory kRequest;
    kRequest.set_idhero(uiHero);
    for (const InventoryRack::CInventoryChange& kChange : vChanges)
    {
        // Changes that cancelled out to zero are not sent. A positive quantity becomes an added
        // item and a negative one a removed item: -3 is sent as a removal of 3, for the message's
        // quantity is unsigned.
        if (kChange.m_iQuantity == 0)
            continue;
        GC::Hero::HeroItemOperation* pOperation =
            kChange.m_iQuantity > 0 ? kRequest.add_lstaddedequipable() : kRequest.add_lstremovequipable();
        pOperation->set_idequipable(static_cast<std::uint32_t>(kChange.m_iEquipable));
        // The value is widened to 64 bits before abs, because the lowest 32-bit number has no
        // positive counterpart in 32 bits.
        pOperation->set_quantity(static_cast<std::uint32_t>(std::abs(static_cast<std::int64_t>(kChange.m_iQuantity))));
        pOperation->set_idslot(static_cast<std::uint32_t>(kChange.m_iSlot));
    }
    return kRequest;
}

std::string EditorText()
{
    // The text is trimmed before it is clamped, so blanks at its ends do not use up the length
    // allowed. What is returned here is what gets stored and sent.
    std::string strText = GuiData::GetText(Find(CStateGuiStart::HOME_STORY_TEXT));
    TrimGuiString(strText);
    return HomeRules::ClampStory(strText);
}
} // namespace

// ---- Build and leave ----

bool CStateGuiStart::GotoHome()
{
    // When the screen does not open, nothing below runs and the state of the home screen is left
    // as it was.
    if (!OpenScreen(HOME, true))
        return false;
    Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "CStateGuiStart::GotoHome...");
    // Both values belong to the last leave of the screen. Left as they were, the next LeaveHome
    // would take its save for already started and skip it.
    m_iExitState = 0;
    m_bHomeSaveStarted = false;
    GuiData::TrySetEnabledByName("home/Window/Inventory/InventSlot9/Button", false);
    SetProperty(Find("home/Window/Inventory/InventSlot9"), "Image", OPEN_TAB);
    GuiData::TrySetEnabledByName("home/Window/Shop/Button", false);
    SetProperty(Find("home/Window/Shop"), "Image", OPEN_TAB);
    PlaceHomeTabs();
    // Inventory is named as the panel on show just before the character list is opened, so that
    // ShowHomePanel finds a tab to slide out while the new one slides in.
    m_sHomePanel = "Inventory";
    m_bPanelTabOut = m_bPanelTabIn = true;
    m_pPanelTabOut = nullptr;
    // FillCharList adds its new-hero rows through m_pCharList, so the pointer is set, and the
    // records of the former rows released, before the list is filled.
    m_pCharList = Find(HOME_CHAR_LIST);
    ReleaseCharListWindows();
    ShowCharSelectPanel(CEGUI::EventArgs());
    FillCharList();
    if (CEGUI::Window* pPalette = Find("home/Window/Palette"))
        pPalette->setVisible(false);
    m_vInventoryChanges.clear();
    for (const char* szTemplate :
         {"home/Window/Inventory/Rack/Slot00", "home/Window/Inventory/Rack/Slot01", "home/Window/Inventory/Rack/Slot10",
          "home/Window/Custo/CustoSlot3", "home/Window/Mission/MissionSlot03", "home/Window/Mission/MissionSlot04",
          "home/Window/Mission/MissionSlot05", "home/Window/Mission/MissionSlot06"})
        if (CEGUI::Window* pTemplate = Find(szTemplate))
            pTemplate->setVisible(false);
    const DataInfoManager* pData = DataInfoManager::GetInstance();
    // Without the game center there is no current hero to read, so the name and the rack's slots
    // are left out and the rest of the screen is still built.
    if (IsOnline() && pData != nullptr)
    {
        m_sHeroName = pData->GetCurrentHero().info().name();
        CreateRackSlots();
    }
    if (IsHeroIndex(m_iSelectedHero))
    {
        UpdateHeroThumbnailById(m_vHeroIds[static_cast<std::size_t>(m_iSelectedHero)]);
        InitHeroViewer(HOME_VISU3D, m_vHeroIds[static_cast<std::size_t>(m_iSelectedHero)]);
    }
    // The block covers the rack while a game is on, so that the inventory cannot be changed then.
    // It is raised after CreateRackSlots has made the slots.
    const bool bInGame = IsInGame();
    if (CEGUI::Window* pBlock = Find("home/Window/Inventory/Rack/Block"))
    {
        pBlock->setVisible(bInGame);
        pBlock->moveToFront();
    }
    SelectInventoryFilter(1);
    // These three calls depend on their order. The bonuses are summed from the mission items, so
    // those are read first; the wiring sets each "/Add" text to 0 and hides it, so it must run
    // before the bonuses are shown.
    FillMissionItems();
    WireCharacteristics(HOME_CARAC);
    ShowGrigrisBonuses(HOME_CARAC);
    if (IsHeroIndex(m_iSelectedHero))
        GetCurrentHeroStats(m_iSelectedHero, HOME_CARAC);
    SetLocalized("home/Window/Custo/Bando/Title", "CUSTO_INV");
    SetLocalized("home/Window/Mission/Bando/Title", "MISSION_INV");
    SetLocalized("home/Window/CharSelect/Bando/Title", "PERSO");
    SetLocalized("home/Window/Bando/Titre", "HOME");
    SetLocalized("home/Window/Inventory/Bando/Titre", "INVENTORY");
    SetLocalized("home/Window/PanelSort/Bando/Titre", "SORTS");
    SetLocalized("home/Window/HistoirePanel/Bando/Titre", "STORY");
    SetLocalized("home/Window/StatPanel/bando/Titre", "STATS");
    SetLocalized("home/Window/Recompense/Bando/Titre", "RECOMP");
    SetLocalized("home/Window/Carac/Fondu/Titre", "CARAC");
    // The layout counts the schools from 1, the arrays from 0: index 0 holds Ecole1Titre and
    // Ecole1Text. These are bare window pointers, set back to null by LeaveHome before the layout
    // goes.
    for (std::size_t i = 0; i < std::size(m_apSchoolTitles); ++i)
    {
        const std::string strSchool = "home/Window/PanelSort/Ecole" + std::to_string(i + 1);
        m_apSchoolTitles[i] = Find(strSchool + "Titre");
        m_apSchoolDescTexts[i] = Find(strSchool + "Text");
        if (m_apSchoolDescTexts[i] != nullptr)
            m_apSchoolDescTexts[i]->setMousePassThroughEnabled(true);
    }
    if (IsOnline() && pData != nullptr)
    {
        m_sHeroClass = HomeRules::GetClassName(pData->GetCurrentHero().info().idclass());
        m_sPreviewClass = m_sHeroClass;
    }
    ShowHomeCompetences(HOME_WINDOW);
    if (IsOnline() && pData != nullptr)
        FillStoryText();
    WireHome();
    BuildInventoryAreas();
    RegisterHomeHints();
    // OnOwnedList raises this flag when the account has no hero, so the question waits for the
    // first home screen opened after that.
    if (m_bProposeTutorial)
    {
        // The solo tutorial is launched by the lobby's screens; the question is asked once.
        MarrakDialBoxManager::GetInstance()->ShowYesNoDialBox<CStateGuiStart>(
            nullptr, nullptr, nullptr, "WANTLAUNCHTUTO_TITLE", "WANTLAUNCHTUTO_TEXT", true);
        m_bProposeTutorial = false;
    }
    return true;
}

// The layout stands the Stats tab raised and every other tab at rest; the
// build puts them all at rest.
void CStateGuiStart::PlaceHomeTabs()
{
    CEGUI::Window* pStat = Find("home/Window/GoToStat");
    CEGUI::Window* pStory = Find("home/Window/GoToStory");
    if (pStat == nullptr || pStory == nullptr)
        return;
    // The two heights are measured before anything moves: the raised one from the Stats tab, the
    // resting one from the Story tab. UpdateHomeTabs slides the tabs between them and
    // RestoreHomeTabs puts them back, so without both tabs nothing is measured or moved.
    m_fPanelTabUpY = pStat->getPosition().d_y.d_scale;
    m_fPanelTabRestY = pStory->getPosition().d_y.d_scale;
    pStat->setYPosition(Scale(m_fPanelTabRestY));
}

// PlaceHomeTabs measures from the Stats and Story tabs, so the layout's own heights are put back
// on leaving. Were both left at rest, a later measure on the same windows would find no difference
// between raised and resting.
void CStateGuiStart::RestoreHomeTabs()
{
    SetY("home/Window/GoToStat", m_fPanelTabUpY);
    for (const char* szTab : {"home/Window/GoToInv", "home/Window/GoToRecomp", "home/Window/GoToSort",
                              "home/Window/GoToStory", "home/Window/GoToCharacSelect"})
        SetY(szTab, m_fPanelTabRestY);
}

void CStateGuiStart::WireHome()
{
    // The handlers are attached through the records of the home windows, and LeaveHome removes
    // them under the root's name. A window added here should therefore lie under "home".
    Subscribe<&CStateGuiStart::ShowCharSelectPanel>(Record("home/Window/GoToCharacSelect/button"),
                                                    Sdk::GuiEvent::Clicked());
    Subscribe<&CStateGuiStart::ShowInventoryPanel>(Record("home/Window/GoToInv/button"), Sdk::GuiEvent::Clicked());
    Subscribe<&CStateGuiStart::ShowStoryPanel>(Record("home/Window/GoToStory/button"), Sdk::GuiEvent::Clicked());
    Subscribe<&CStateGuiStart::ShowStatsPanel>(Record("home/Window/GoToStat/button"), Sdk::GuiEvent::Clicked());
    Subscribe<&CStateGuiStart::ShowRewardsPanel>(Record("home/Window/GoToRecomp/button"), Sdk::GuiEvent::Clicked());
    Subscribe<&CStateGuiStart::ShowSpellsPanel>(Record("home/Window/GoToSort/button"), Sdk::GuiEvent::Clicked());
    Subscribe<&CStateGuiStart::OnStatPagePrevious>(Record("home/Window/StatPanel/Fleche/Left"),
                                                   Sdk::GuiEvent::Clicked());
    Subscribe<&CStateGuiStart::OnStatPageNext>(Record("home/Window/StatPanel/Fleche/Right"), Sdk::GuiEvent::Clicked());
    Subscribe<&CStateGuiStart::OnRewardPagePrevious>(Record("home/Window/Recompense/Fleche/Left"),
                                                     Sdk::GuiEvent::Clicked());
    Subscribe<&CStateGuiStart::OnRewardPageNext>(Record("home/Window/Recompense/Fleche/Right"),
                                                 Sdk::GuiEvent::Clicked());
    // The keys are followed on the root and only serve to keep m_bControlDown up to date.
    Subscribe<&CStateGuiStart::OnHomeKeyDown>(Record(HOME_ROOT), Sdk::GuiEvent::KeyDown());
    Subscribe<&CStateGuiStart::OnHomeKeyUp>(Record(HOME_ROOT), Sdk::GuiEvent::KeyUp());
    Subscribe<&CStateGuiStart::OnFilterAll>(Record("home/Window/Inventory/InventSlot1/Button"),
                                            Sdk::GuiEvent::Clicked());
    Subscribe<&CStateGuiStart::OnFilterCusto>(Record("home/Window/Inventory/InventSlot2/Button"),
                                              Sdk::GuiEvent::Clicked());
    Subscribe<&CStateGuiStart::OnFilterCustoSpe>(Record("home/Window/Inventory/InventSlot3/Button"),
                                                 Sdk::GuiEvent::Clicked());
    Subscribe<&CStateGuiStart::OnFilterWeapon>(Record("home/Window/Inventory/InventSlot4/Button"),
                                               Sdk::GuiEvent::Clicked());
    Subscribe<&CStateGuiStart::OnFilterGrigris>(Record("home/Window/Inventory/InventSlot5/Button"),
                                                Sdk::GuiEvent::Clicked());
    Subscribe<&CStateGuiStart::OnFilterPotion>(Record("home/Window/Inventory/InventSlot6/Button"),
                                               Sdk::GuiEvent::Clicked());
    Subscribe<&CStateGuiStart::OnFilterElixir>(Record("home/Window/Inventory/InventSlot7/Button"),
                                               Sdk::GuiEvent::Clicked());
    Subscribe<&CStateGuiStart::OnFilterTrap>(Record("home/Window/Inventory/InventSlot8/Button"),
                                             Sdk::GuiEvent::Clicked());
    WireHomeHover();
    // The tabs' buttons are also registered with the actor, after a test that each one exists in
    // the layout.
    if (auto* pGui = Sdk::DynamicCast<CActorGui>(GetActor()))
        for (const SPanel& kPanel : PANELS)
            if (Exists(std::string(kPanel.m_szTab) + "/button"))
                pGui->RegisterWindow(std::string(kPanel.m_szTab) + "/button");
}

void CStateGuiStart::RegisterHomeHints()
{
    for (const SHomeHint& kHint : HOME_HINTS)
    {
        const std::string strWindow = kHint.m_szWindow;
        // The window and its child both get the hint, since the mouse may rest on either of them.
        // The arrows of the rack have no such child, and their null is tested before the names are
        // joined.
        SubscribeByName(HOME_ROOT, strWindow, kHint.m_szKey, "", true);
        if (kHint.m_szChild)
            SubscribeByName(HOME_ROOT, strWindow + kHint.m_szChild, kHint.m_szKey, "", true);
    }
    // The characteristics' pictures name what they count.
    for (const SCharacteristic& kCharacteristic : CHARACTERISTICS)
        SubscribeByName(HOME_ROOT, std::string(HOME_CARAC) + "/" + kCharacteristic.m_szKey, kCharacteristic.m_szLabel,
                        "", true);
}

bool CStateGuiStart::LeaveHome(bool bUnload, bool bSave)
{
    // Online and out of a game, the first call starts the save and returns false, which leaves the
    // screen standing. A later call finds the flag set, skips this block and takes the screen
    // down. With bUnload the first call does both.
    if (!m_bHomeSaveStarted)
    {
        // The save is a chain of four answers. The story and the inventory are sent together, the
        // inventory's answer sends the look, and the look's answer sends the weapon; each of the
        // four handlers calls AddExitState.
        if (IsOnline() && !IsInGame())
        {
            m_iExitState = 0;
            if (bSave)
            {
                ShowWaitBox("SET_STORY", "SET_STORY_DESC", BOX_SET_STORY);
                ShowWaitBox("SET_INVENTORY", "SET_INVENTORY_DESC", BOX_SET_INVENTORY);
                // The story and the changes are saved under the current hero's id, so this runs
                // before the selected hero is made current below.
                SaveStoryAndInventory();
            }
            if (DataInfoManager* pData = DataInfoManager::GetInstance();
                pData != nullptr && IsHeroIndex(m_iSelectedHero))
            {
                const auto itHero = pData->FindHero(m_vHeroIds[static_cast<std::size_t>(m_iSelectedHero)]);
                if (itHero != pData->GetHeroes().end())
                {
                    pData->SetCurrentHero(itHero->second);
                    m_sHeroName = itHero->second.info().name();
                }
            }
            m_bHomeSaveStarted = true;
            if (!bUnload)
                return false;
        }
        else
        {
            // Offline or during a game there is nothing to wait for, so the state is set straight
            // to its end value, the same one a failed inventory save sets, and the screen is taken
            // down in this call.
            m_iExitState = 4;
        }
    }
    if (CEGUI::Window* pPalette = Find("home/Window/Palette"))
        pPalette->setVisible(false);
    SetX("home/Window/Inventory/InventSlot1", 0.0f);
    RestoreHomeTabs();
    if (Exists("TopMenu/Home"))
    {
        m_pTabSlideOut = Find("TopMenu/Home");
        m_bTabSlideOut = true;
    }
    // From here the order matters: the areas, the viewers and the subscriptions that refer to the
    // home windows are released first, then the lists, then the bare pointers are cleared, and the
    // layout is unloaded last. Unloading earlier would leave them pointing at windows that are
    // gone.
    ReleaseInventoryAreas();
    ReleaseHeroViewer();
    ClearCompetenceSlots(m_vCompetenceSlots);
    for (std::size_t i = 0; i < std::size(m_apSchoolTitles); ++i)
        m_apSchoolTitles[i] = m_apSchoolDescTexts[i] = nullptr;
    RemoveSubscriptions(HOME_ROOT);
    UnsubscribeByName(HOME_ROOT);
    for (const auto& pRecord : m_vpHomeListWindows)
        Unsubscribe(pRecord.get());
    m_vpHomeListWindows.clear();
    if (m_pCharList != nullptr)
        GuiData::ClearList(m_pCharList);
    ReleaseCharListWindows();
    m_pCharList = nullptr;
    m_pPanelTabIn = m_pPanelTabOut = nullptr;
    m_bPanelTabIn = m_bPanelTabOut = false;
    m_iRewardPage = 1;
    m_iStatPage = 1;
    // With the waiting flags down, an answer that comes after the screen has closed is taken for
    // one that was not asked for: the statistics are dropped and a deletion is only logged. The
    // row set to -1 is likewise no row at all.
    m_bDeleteWaiting = false;
    m_iDeleteRow = -1;
    m_bStatsWaiting = false;
    UnloadScreenLayout(GetScreenLayout(HOME));
    return true;
}

// ---- Hero preview ----

void CStateGuiStart::InitHeroViewer(const std::string& strWindow, std::uint32_t uiHeroId)
{
    // The left menu's thumbnail stays: it is drawn apart from the turning hero.
    CGuiGameHost* pHost = GetGuiGameHost();
    // A missing renderer, hero or known class leaves the scene null. That is a normal case here,
    // for ShowHeroPreview then releases the preview and hides its window.
    Gfx::CRenderer* pRenderer = pHost != nullptr ? pHost->GetPreviewRenderer() : nullptr;
    const DataInfoManager* pData = DataInfoManager::GetInstance();
    CGuiCustomScene* pScene = nullptr;
    if (pData != nullptr && pRenderer != nullptr)
    {
        const auto itHero = pData->FindHero(uiHeroId);
        if (itHero != pData->GetHeroes().end() && HomeRules::IsKnownClass(itHero->second.info().idclass()))
            pScene = CGuiCustomScene::GetSceneForHero(pRenderer, 0.5f, itHero->second, true,
                                                      CGuiCustomScene::CUSTOMISATION_SCENE, "home");
    }
    ShowHeroPreview(strWindow, pScene);
}

void CStateGuiStart::InitHeroViewerFromCustom(const std::string& strWindow, const std::string& strClass,
                                              const std::string& strCustomXml, bool bFullStage,
                                              const std::string& strKey)
{
    CGuiGameHost* pHost = GetGuiGameHost();
    Gfx::CRenderer* pRenderer = pHost != nullptr ? pHost->GetPreviewRenderer() : nullptr;
    // Only the class table's names: the scene's files are found by them.
    bool bKnown = false;
    // The entry at index 0 is left out, so a class given by that name is not shown. A name outside
    // the table leaves the scene null and the preview hidden.
    for (int i = 1; i < HERO_CLASS_COUNT; ++i)
        bKnown = bKnown || strClass == HERO_CLASS_NAMES[i];
    CGuiCustomScene* pScene = nullptr;
    // The full stage asks for the customisation scene, and otherwise the thumbnail one is used.
    // The key is handed on with the request; the scene received is not owned by this state, which
    // only keeps a pointer to it.
    if (pRenderer != nullptr && bKnown)
        pScene = CGuiCustomScene::GetScene(
            pRenderer, strClass, strCustomXml,
            bFullStage ? CGuiCustomScene::CUSTOMISATION_SCENE : CGuiCustomScene::THUMBNAIL_SCENE, strKey);
    ShowHeroPreview(strWindow, pScene);
}

void CStateGuiStart::ShowHeroPreview(const std::string& strWindow, CGuiCustomScene* pScene)
{
    CGuiGameHost* pHost = GetGuiGameHost();
    Gfx::CRenderer* pRenderer = pHost != nullptr ? pHost->GetPreviewRenderer() : nullptr;
    // Without the window there is nothing to draw into, so the preview is released. With the
    // window but without a scene it is also hidden, so that the last hero does not remain on show.
    CEGUI::Window* pWindow = Exists(strWindow) ? Find(strWindow) : nullptr;
    if (pWindow == nullptr)
    {
        ReleaseHeroPreview();
        return;
    }
    if (pScene == nullptr || pScene->GetRoot() == nullptr || pRenderer == nullptr)
    {
        ReleaseHeroPreview();
        pWindow->setVisible(false);
        return;
    }
    // Built again for the same window, the preview keeps its viewer.
    if (m_pHeroViewer && m_pHeroViewer->GetWindowName() == pWindow->getName().c_str())
        m_pHeroViewer->SetScene(nullptr);
    else
    {
        ReleaseHeroPreview();
        // Each side is held to at least one pixel, so that a window not laid out yet, or a very
        // thin one, does not ask for a picture of size zero.
        const CEGUI::Sizef kSize = pWindow->getPixelSize();
        m_pHeroViewer = Gui::GuiCustomViewer::Create(pWindow, std::max(1, static_cast<int>(kSize.d_width)),
                                                     std::max(1, static_cast<int>(kSize.d_height)), pRenderer);
    }
    if (!m_pHeroViewer)
    {
        // The mouse handlers and the update test this pointer, so clearing it turns them off when
        // the viewer could not be made.
        m_pHeroScene = nullptr;
        pWindow->setVisible(false);
        return;
    }
    m_pHeroScene = pScene;
    // A scene can come back with the camera of its last use, so the pan, the angles and the
    // distance are set again. The aspect ratio comes from the viewer and so has to wait until the
    // viewer exists.
    m_pHeroScene->SetPan(0.0f, 0.0f);
    m_pHeroScene->SetYaw(0.0f);
    m_pHeroScene->SetPitch(0.0f);
    m_pHeroScene->SetDistance(HERO_VIEWER_DISTANCE);
    m_pHeroScene->SetAspectRatio(m_pHeroViewer->GetWindowAspectRatio());
    m_pHeroViewer->SetScene(m_pHeroScene);
    m_pHeroViewer->SetVisible(true);
    m_bViewerRotating = false;
    // The record may already carry these handlers from an earlier hero, since the screen builds
    // the preview again at each choice. They are removed before being added, for a doubled one
    // would turn or zoom the hero twice per event.
    Sdk::CGuiWindow* pRecord = Record(strWindow);
    for (const char* szEvent : {Sdk::GuiEvent::MouseButtonDown(), Sdk::GuiEvent::MouseButtonUp(),
                                Sdk::GuiEvent::MouseLeave(), Sdk::GuiEvent::MouseMove(), Sdk::GuiEvent::MouseWheel()})
        UnsubscribeEvent(pRecord, szEvent);
    Subscribe<&CStateGuiStart::OnViewerRotateStart>(pRecord, Sdk::GuiEvent::MouseButtonDown());
    Subscribe<&CStateGuiStart::OnViewerRotateStop>(pRecord, Sdk::GuiEvent::MouseButtonUp());
    // Leaving the window ends the turning just as releasing the button does, because a release
    // outside this window is not reported to it.
    Subscribe<&CStateGuiStart::OnViewerRotateStop>(pRecord, Sdk::GuiEvent::MouseLeave());
    Subscribe<&CStateGuiStart::OnViewerMouseMove>(pRecord, Sdk::GuiEvent::MouseMove());
    Subscribe<&CStateGuiStart::OnViewerMouseWheel>(pRecord, Sdk::GuiEvent::MouseWheel());
    // The flag makes the call below draw at once, with no time added, so the window shows the new
    // hero without waiting for a period to pass.
    m_bHeroViewerDirty = true;
    UpdateHeroViewer(0);
}

void CStateGuiStart::ReleaseHeroPreview()
{
    // The viewer lets go of its scene before it is destroyed. The scene is not deleted here: it is
    // not owned, so the pointer is just cleared, which also stops the mouse handlers. The left
    // menu's thumbnail is untouched.
    if (m_pHeroViewer)
        m_pHeroViewer->SetScene(nullptr);
    m_pHeroViewer.reset();
    m_pHeroScene = nullptr;
    m_bViewerRotating = false;
}

void CStateGuiStart::ReleaseHeroViewer()
{
    ReleaseHeroPreview();
    // The thumbnail's viewer outlives a change of hero but not the home screen;
    // UpdateHeroThumbnailById makes it anew when it is next needed.
    m_pThumbnailViewer.reset();
}

// The scene's own time runs every frame; it is drawn again when the camera
// moved or its animation's period passed, which keeps a software device's
// frames short.
void CStateGuiStart::UpdateHeroViewer(std::int32_t iDt)
{
    if (!m_pHeroViewer || m_pHeroScene == nullptr)
        return;
    m_pHeroScene->Update(iDt);
    // The wait counts down in milliseconds and starts again from the full period at each drawing.
    // With 10 left and a step of 16 it reaches -6, so the hero is drawn, and the 6 over are not
    // carried on. A dirty flag draws at once.
    m_iHeroViewerWaitMs -= iDt;
    if (!m_bHeroViewerDirty && m_iHeroViewerWaitMs > 0)
        return;
    m_bHeroViewerDirty = false;
    m_iHeroViewerWaitMs = HERO_VIEWER_PERIOD_MS;
    // Its ground has no coverage: the window under the preview shows there.
    m_pHeroViewer->Render(NiColorA(0.8627451f, 0.27058825f, 0.03137255f, 0.0f));
}

// The event's window is compared with the viewer's by name rather than by pointer, using the
// window's own name and not its full path, as ShowHeroPreview does when it decides to keep a
// viewer.
bool CStateGuiStart::IsViewerEvent(const CEGUI::EventArgs& args) const
{
    const auto* pArgs = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    return pArgs != nullptr && pArgs->window != nullptr && m_pHeroViewer &&
           m_pHeroViewer->GetWindowName() == pArgs->window->getName().c_str();
}

bool CStateGuiStart::OnViewerRotateStart(const CEGUI::EventArgs& args)
{
    if (IsViewerEvent(args))
        m_bViewerRotating = true;
    return true;
}

bool CStateGuiStart::OnViewerRotateStop(const CEGUI::EventArgs&)
{
    // The window is not checked: stopping when nothing turns has no effect, so any release may end
    // the turning.
    m_bViewerRotating = false;
    return true;
}

bool CStateGuiStart::OnViewerMouseMove(const CEGUI::EventArgs& args)
{
    const auto* pMouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    // The hero turns only between a press and its release over the preview; without the flag a
    // mere pass of the mouse would turn it. The drawing itself is left to the next update, so
    // several moves in one frame cost a single picture.
    if (pMouse != nullptr && m_bViewerRotating && m_pHeroScene != nullptr && IsViewerEvent(args))
    {
        m_pHeroScene->Rotate(pMouse->moveDelta.d_x, pMouse->moveDelta.d_y);
        m_bHeroViewerDirty = true;
    }
    return true;
}

bool CStateGuiStart::OnViewerMouseWheel(const CEGUI::EventArgs& args)
{
    const auto* pMouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    // Unlike turning, zooming needs no button held, only the mouse over the preview.
    if (pMouse != nullptr && m_pHeroScene != nullptr && IsViewerEvent(args))
    {
        m_pHeroScene->Zoom(pMouse->wheelChange);
        m_bHeroViewerDirty = true;
    }
    return true;
}

void CStateGuiStart::UpdateHeroThumbnailById(std::uint32_t uiHeroId)
{
    CGuiGameHost* pHost = GetGuiGameHost();
    Gfx::CRenderer* pRenderer = pHost != nullptr ? pHost->GetPreviewRenderer() : nullptr;
    CEGUI::Window* pWindow = Find("LeftFixMenu/ChosenImage/Picto");
    const DataInfoManager* pData = DataInfoManager::GetInstance();
    if (pWindow == nullptr || pData == nullptr || pRenderer == nullptr)
        return;
    const auto itHero = pData->FindHero(uiHeroId);
    // A hero the roster lacks, or one of an unknown class, hides the picture instead of leaving
    // the former hero's.
    if (itHero == pData->GetHeroes().end() || !HomeRules::IsKnownClass(itHero->second.info().idclass()))
    {
        pWindow->setVisible(false);
        return;
    }
    // The viewer is made once, at the size the window has then, and used again for the heroes that
    // follow.
    if (!m_pThumbnailViewer)
    {
        const CEGUI::Sizef kSize = pWindow->getPixelSize();
        m_pThumbnailViewer = Gui::GuiCustomViewer::Create(pWindow, std::max(1, static_cast<int>(kSize.d_width)),
                                                          std::max(1, static_cast<int>(kSize.d_height)), pRenderer);
    }
    // The thumbnail leaves the turning hero's camera as it found it.
    const CGuiCustomScene::CRememberedCamera kRemembered = CGuiCustomScene::RememberedCamera();
    Gui::RenderHeroThumbnail(m_pThumbnailViewer.get(), pRenderer, itHero->second, NiColorA(0.0f, 0.0f, 0.0f, 0.0f),
                             0.0f, "thumbnail");
    // The camera was copied before the thumbnail was drawn, and the copy is written back through
    // the reference returned here. Without it the drawing could change the angle of the large
    // preview.
    CGuiCustomScene::RememberedCamera() = kRemembered;
}

void CStateGuiStart::UpdateHomeTabs(std::int32_t iDt)
{
    UpdateHeroViewer(iDt);
    // The tab of the new panel is moved towards the raised height and that of the former one
    // towards the resting height. The two pointers and flags are set by ReleaseHomePanelTab and by
    // the methods that show a panel.
    SlideWindow(m_bPanelTabIn, m_bPanelTabOut, m_pPanelTabIn, m_pPanelTabOut, m_fPanelTabUpY, m_fPanelTabRestY, iDt,
                PANEL_TAB_SPEED, false);
}

bool CStateGuiStart::OnTopMenuHome(const CEGUI::EventArgs&)
{
    GotoHome();
    return true;
}

bool CStateGuiStart::OnHomeKeyDown(const CEGUI::EventArgs& args)
{
    const auto* pKey = dynamic_cast<const CEGUI::KeyEventArgs*>(&args);
    if (pKey != nullptr && (pKey->scancode == CEGUI::Key::LeftControl || pKey->scancode == CEGUI::Key::RightControl))
        m_bControlDown = true;
    return true;
}

bool CStateGuiStart::OnHomeKeyUp(const CEGUI::EventArgs& args)
{
    const auto* pKey = dynamic_cast<const CEGUI::KeyEventArgs*>(&args);
    if (pKey != nullptr && (pKey->scancode == CEGUI::Key::LeftControl || pKey->scancode == CEGUI::Key::RightControl))
        m_bControlDown = false;
    return true;
}

// ---- Panels ----

void CStateGuiStart::ReleaseHomePanelTab()
{
    // The tab is found through m_sHomePanel, so this must be called before that name is changed;
    // afterwards it would slide out the very tab that is to slide in. An unknown name leaves the
    // tabs as they are.
    const SPanel* pPanel = FindPanel(m_sHomePanel);
    if (pPanel == nullptr)
        return;
    if (CEGUI::Window* pTab = Find(pPanel->m_szTab))
    {
        m_pPanelTabOut = pTab;
        m_bPanelTabOut = true;
    }
}

void CStateGuiStart::ShowHomePanel(const char* szPanel)
{
    // An unknown name is refused before anything changes, since going on would hide every panel
    // and open no tab.
    const SPanel* pShown = FindPanel(szPanel);
    if (pShown == nullptr)
        return;
    ReleaseHomePanelTab();
    if (CEGUI::Window* pTab = Find(pShown->m_szTab))
    {
        m_pPanelTabIn = pTab;
        m_bPanelTabIn = true;
    }
    m_sHomePanel = szPanel;
    // The comparison by address lets exactly one entry through, so one panel is visible and one
    // tab open after the two loops.
    for (const SPanel& kPanel : PANELS)
        if (CEGUI::Window* pWindow = Find(kPanel.m_szWindow))
            pWindow->setVisible(&kPanel == pShown);
    for (const SPanel& kPanel : PANELS)
        SetTab(kPanel.m_szTab, &kPanel == pShown);
}

bool CStateGuiStart::ShowCharSelectPanel(const CEGUI::EventArgs&)
{
    ShowHomePanel("CharSelect");
    if (CEGUI::Window* pBlock = Find("home/Window/CharSelect/CharList/BlockCharList"))
    {
        // The block covers the list while a game is on, as the hero cannot be changed then; it is
        // raised so that it lies over the rows.
        pBlock->setVisible(IsInGame());
        pBlock->moveToFront();
    }
    return true;
}

bool CStateGuiStart::ShowInventoryPanel(const CEGUI::EventArgs&)
{
    ShowHomePanel("Inventory");
    // With a request still pending the rack's page is left as it stands; the panel itself is shown
    // all the same.
    if (!m_bRequestPending)
        ShowRackPage();
    return true;
}

bool CStateGuiStart::ShowStoryPanel(const CEGUI::EventArgs&)
{
    ShowHomePanel("Story");
    return true;
}

bool CStateGuiStart::ShowStatsPanel(const CEGUI::EventArgs&)
{
    const DataInfoManager* pData = DataInfoManager::GetInstance();
    // No rows means that this hero's statistics have not been fetched: ChooseHero clears them at
    // each change. The panel is then switched in with its request on the way, and OnHeroStatistics
    // calls this method again, which finds rows and moves the tab.
    const std::size_t uiRows = pData != nullptr ? pData->GetHeroStatLines().size() : 0;
    m_iStatPage = 1;
    if (uiRows == 0)
    {
        // One request at a time; its answer switches the panel in.
        if (IsOnline() && !m_bStatsWaiting && IsHeroIndex(m_iSelectedHero))
        {
            GC::Hero::RequestHeroStatistics kRequest;
            // The hero is remembered with the request, so that the answer can be dropped if
            // another one has been chosen in the meantime.
            m_uStatsHeroId = m_vHeroIds[static_cast<std::size_t>(m_iSelectedHero)];
            kRequest.set_idhero(m_uStatsHeroId);
            if (SendGameCenterRequest(kRequest))
            {
                // The flag and the box are set only once the request has left. Otherwise a failed
                // sending would wait for an answer that cannot come and block the next attempt.
                m_bStatsWaiting = true;
                ShowWaitBox("HERO_STATS", "GET_HERO_STATS", BOX_HERO_STATS);
            }
        }
    }
    else
    {
        ReleaseHomePanelTab();
        if (CEGUI::Window* pTab = Find("home/Window/GoToStat"))
        {
            m_pPanelTabIn = pTab;
            m_bPanelTabIn = true;
        }
        m_sHomePanel = "Stats";
        FillStatisticsList(HOME_STAT_PANEL);
    }
    for (const SPanel& kPanel : PANELS)
    {
        if (CEGUI::Window* pWindow = Find(kPanel.m_szWindow))
            pWindow->setVisible(std::string(kPanel.m_szName) == "Stats");
        SetTab(kPanel.m_szTab, std::string(kPanel.m_szName) == "Stats");
    }
    // Adding STAT_ROWS - 1 rounds the division up, so a part-filled page counts. With 10 rows to a
    // page, 25 lines give 34 / 10 = 3 pages, and no line gives 0.
    const int iPages = static_cast<int>((uiRows + STAT_ROWS - 1) / STAT_ROWS);
    if (CEGUI::Window* pPage = Find("home/Window/StatPanel/Fleche/Page"))
    {
        pPage->setVisible(iPages != 0);
        pPage->setText(std::to_string(m_iStatPage) + " / " + std::to_string(iPages));
    }
    if (CEGUI::Window* pLeft = Find("home/Window/StatPanel/Fleche/Left"))
        pLeft->setVisible(false);
    if (CEGUI::Window* pRight = Find("home/Window/StatPanel/Fleche/Right"))
        pRight->setVisible(iPages != 1);
    return true;
}

bool CStateGuiStart::OnStatPageNext(const CEGUI::EventArgs&)
{
    return TurnStatPage(1);
}

bool CStateGuiStart::OnStatPagePrevious(const CEGUI::EventArgs&)
{
    return TurnStatPage(-1);
}

bool CStateGuiStart::TurnStatPage(int iStep)
{
    const DataInfoManager* pData = DataInfoManager::GetInstance();
    const std::size_t uiRows = pData != nullptr ? pData->GetHeroStatLines().size() : 0;
    const int iPages = static_cast<int>((uiRows + STAT_ROWS - 1) / STAT_ROWS);
    // A page outside the pages is never shown: the pager hides its arrow.
    m_iStatPage = std::clamp(m_iStatPage + iStep, 1, std::max(1, iPages));
    UpdatePager("home/Window/StatPanel/Fleche", m_iStatPage, iPages);
    FillStatisticsList(HOME_STAT_PANEL);
    return true;
}

// The rows are made at the first call and then kept; later calls only change their texts and their
// visibility. So a new page or a new hero costs no window, and false means that the panel or a row
// could not be had.
bool CStateGuiStart::FillStatisticsList(const std::string& strPanel)
{
    CEGUI::Window* pPanel = Exists(strPanel) ? Find(strPanel) : nullptr;
    if (pPanel == nullptr)
        return false;
    float fY = 0.065f;
    for (int i = 0; i < STAT_ROWS; ++i)
    {
        const std::string strRow = "statselement_" + std::to_string(i);
        if (pPanel->isChild(strRow))
            continue;
        CEGUI::Window* pRow = Create("ThalkLook/StaticImage", strRow);
        // Each window is tried only if the one before it was made, so a null value text stands for
        // a failure anywhere in the chain. Nothing has a parent yet at that point, so the row and
        // the name are destroyed one by one.
        CEGUI::Window* pName = pRow != nullptr ? Create("ThalkLook/StaticText", strRow + "_Name") : nullptr;
        CEGUI::Window* pValue = pName != nullptr ? Create("ThalkLook/StaticText", strRow + "_Value") : nullptr;
        if (pValue == nullptr)
        {
            for (CEGUI::Window* pWindow : {pRow, pName})
                if (pWindow != nullptr)
                    CEGUI::WindowManager::getSingleton().destroyWindow(pWindow);
            return false;
        }
        pRow->setAlwaysOnTop(true);
        SetProperty(pRow, "InheritsAlpha", "True");
        // The rows follow each other by 0.03 of the panel's height from 0.065, which puts the
        // fourth one at 0.155.
        Place(pRow, 0.03f, fY, 0.95f, 0.03f);
        for (CEGUI::Window* pText : {pName, pValue})
        {
            SetProperty(pText, "Font", "Qlassik_TB-6");
            SetProperty(pText, "FrameEnabled", "false");
            SetProperty(pText, "BackgroundEnabled", "false");
            // The texts let the mouse through to the row, which carries the tool-tip.
            pText->setMousePassThroughEnabled(true);
            pRow->addChild(pText);
        }
        Place(pName, 0.0f, 0.0f, 0.82f, 1.0f);
        Place(pValue, 0.85f, 0.0f, 0.15f, 1.0f);
        SetProperty(pValue, "HorzFormatting", "LeftAligned");
        pPanel->addChild(pRow);
        fY += 0.03f;
    }
    const DataInfoManager* pData = DataInfoManager::GetInstance();
    // The page counts from 1 and the lines from 0, so page 2 starts at line STAT_ROWS. A page
    // below 1 is read as the first.
    const auto uiFirst = static_cast<std::size_t>(std::max(0, m_iStatPage - 1)) * STAT_ROWS;
    const std::size_t uiCount = pData != nullptr ? pData->GetHeroStatLines().size() : 0;
    CGuiGameHost* pHost = GetGuiGameHost();
    for (int i = 0; i < STAT_ROWS; ++i)
    {
        CEGUI::Window* pRow = pPanel->getChild("statselement_" + std::to_string(i));
        const auto it = pData != nullptr ? pData->FindHeroStatLine(static_cast<std::int32_t>(uiFirst + i))
                                         : std::map<std::int32_t, HeroStatLine>::const_iterator();
        // Without data the count is 0, so the first test already hides the row and the empty
        // iterator is not compared, nor the null pointer used. The same test hides the rows left
        // over on the last page.
        if (uiFirst + i >= uiCount || it == pData->GetHeroStatLines().end())
        {
            pRow->setVisible(false);
            continue;
        }
        pRow->setVisible(true);
        const HeroStatLine& kLine = it->second;
        const std::string strValue = HeroStatKeys::FormatValue(kLine.strKey, kLine.fValue);
        const std::string strUnit = HeroStatKeys::GetStatUnitKey(kLine.strKey);
        // The unit's label ("VALUE km") keeps every character of its language.
        const CEGUI::String strShown =
            !strUnit.empty() && pHost != nullptr
                ? Sdk::GuiWideToCegui(pHost->GetFormattedText(strUnit, {{"VALUE", strValue}}))
                : Sdk::GuiUtf8ToCegui(strValue);
        pRow->getChild("statselement_" + std::to_string(i) + "_Name")
            ->setText(GuiData::GetLocalizedText("STATS_" + kLine.strKey));
        pRow->getChild("statselement_" + std::to_string(i) + "_Value")->setText(strShown);
        pRow->setTooltipText(GuiData::GetLocalizedText(kLine.strDescriptionKey));
    }
    return true;
}

bool CStateGuiStart::OnHeroStatistics(Sdk::CStateMsg* pMessage)
{
    const auto& kEvent = *static_cast<const GC::EventHeroStatistics*>(pMessage);
    CloseWaitBox(BOX_HERO_STATS);
    DataInfoManager* pData = DataInfoManager::GetInstance();
    // The flag is copied and then lowered before any test, so that an answer which is dropped
    // still allows the next request.
    const bool bWaited = m_bStatsWaiting;
    m_bStatsWaiting = false;
    // An answer asked for a hero left since is dropped.
    if (pData == nullptr || !bWaited || !IsHeroIndex(m_iSelectedHero) ||
        m_vHeroIds[static_cast<std::size_t>(m_iSelectedHero)] != m_uStatsHeroId)
        return true;
    pData->ClearHeroStatistics();
    // A failed answer still stores one line per key, with default values. The panel then has rows
    // to show and does not send the request again each time it is opened.
    const HeroStatKeys::Values afValues =
        kEvent.HasError() ? HeroStatKeys::Values{} : HeroStatKeys::ReadValues(kEvent.GetData());
    // The lines are numbered without gaps from 0, which FillStatisticsList relies on when it looks
    // them up by page and row.
    for (std::size_t i = 0; i < HeroStatKeys::COUNT; ++i)
    {
        const std::string strKey = HeroStatKeys::GetKey(i);
        pData->AddHeroStatLine(static_cast<std::int32_t>(i), {strKey, "description_" + strKey, afValues[i]});
    }
    Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "Home statistics of hero %u: %s, %zu rows", m_uStatsHeroId,
                      kEvent.HasError() ? "failed" : "answered", pData->GetHeroStatLines().size());
    FillStatisticsList(HOME_STAT_PANEL);
    // The panel is opened again only while the player is still looking at it; an answer that
    // arrives later fills the rows without changing the panel on show.
    if (CEGUI::Window* pPanel = Exists(HOME_STAT_PANEL) ? Find(HOME_STAT_PANEL) : nullptr;
        pPanel != nullptr && pPanel->isEffectiveVisible())
        ShowStatsPanel(CEGUI::EventArgs());
    return true;
}

bool CStateGuiStart::ShowRewardsPanel(const CEGUI::EventArgs&)
{
    ShowHomePanel("Recompense");
    OpenRewardsPage();
    return true;
}

bool CStateGuiStart::ShowSpellsPanel(const CEGUI::EventArgs&)
{
    ShowHomePanel("Sorts");
    return true;
}

void CStateGuiStart::BlockHeroChange(bool bBlock)
{
    // The same two covers are also set when the screen and its panels open, then by whether a game
    // is on; this call overrides them for the list and the rack together.
    for (const char* szBlock : {"home/Window/CharSelect/CharList/BlockCharList", "home/Window/Inventory/Rack/Block"})
        if (CEGUI::Window* pBlock = Find(szBlock))
        {
            pBlock->setVisible(bBlock);
            pBlock->moveToFront();
        }
}

// ---- Character list ----

Sdk::CGuiWindow* CStateGuiStart::AddCharListWindow(CEGUI::Window* pWindow)
{
    // The record is kept in m_vpCharListWindows, which owns it. The pointer returned is good until
    // ReleaseCharListWindows, and is null when there is no window or it could not be attached.
    auto pRecord = std::make_shared<Sdk::CGuiWindow>();
    if (pWindow == nullptr || !pRecord->Attach(pWindow, Sdk::GuiToStdString(pWindow->getNamePath(), 2)))
        return nullptr;
    m_vpCharListWindows.push_back(pRecord);
    return pRecord.get();
}

void CStateGuiStart::ReleaseCharListWindows()
{
    auto* pGui = Sdk::DynamicCast<CActorGui>(GetActor());
    for (const auto& pRecord : m_vpCharListWindows)
    {
        // Each record is first taken out of the actor's inputs, when there are any, then
        // unsubscribed, and the list is cleared last, as both steps need the record alive.
        if (pGui != nullptr && pGui->GetGuiInputs() != nullptr)
            pGui->UnregisterLayoutWindows(pRecord.get());
        Unsubscribe(pRecord.get());
    }
    m_vpCharListWindows.clear();
}

void CStateGuiStart::RebuildHeroIds()
{
    // The ids are taken in the order in which the roster is walked. FillCharList walks it the same
    // way, which is what makes a row's number and an index into this list the same thing. Whoever
    // changes the roster must rebuild the list.
    m_vHeroIds.clear();
    if (const DataInfoManager* pData = DataInfoManager::GetInstance())
        for (const auto& kEntry : pData->GetHeroes())
            m_vHeroIds.push_back(kEntry.first);
}

bool CStateGuiStart::IsHeroIndex(std::int32_t iIndex) const
{
    // The sign is tested before the conversion to an unsigned size. An empty roster refuses every
    // index, so this check stands before the uses of m_iSelectedHero where no hero may be chosen.
    return iIndex >= 0 && static_cast<std::size_t>(iIndex) < m_vHeroIds.size();
}

Sdk::CGuiWindow* CStateGuiStart::AddHeroRow(CEGUI::Window* pList, int iIndex, const GC::Hero::Hero& kHero,
                                            bool bSelected)
{
    auto* pItems = dynamic_cast<CEGUI::ItemListBase*>(pList);
    CEGUI::Window* pRow =
        pItems != nullptr ? Create("ThalkLook/CharListboxItem", "CharListboxItem" + std::to_string(iIndex)) : nullptr;
    auto* pEntry = dynamic_cast<CEGUI::ItemEntry*>(pRow);
    // A window of the wrong type is destroyed here, since it was not yet given to any parent that
    // would do it.
    if (pEntry == nullptr)
    {
        if (pRow != nullptr)
            CEGUI::WindowManager::getSingleton().destroyWindow(pRow);
        return nullptr;
    }
    const std::uint32_t uiClass = kHero.info().idclass();
    const std::string strClass = HomeRules::GetClassName(uiClass);
    const auto uiRow = static_cast<unsigned int>(iIndex);
    SetProperty(pRow, "InheritsAlpha", "False");
    SetProperty(pRow, "Alpha", "1.0");
    pRow->setHeight(CEGUI::UDim(0.0f, CHAR_ITEM_HEIGHT));
    // The row itself lets the mouse through; the clicks are taken by the button and the cross
    // inside it.
    pRow->setMousePassThroughEnabled(true);
    pEntry->setSelectable(true);
    CEGUI::Window* pButton = Create("ThalkLook/CharListButton", "BUT");
    CEGUI::Window* pName = Create("ThalkLook/StaticText", "HERONAME");
    CEGUI::Window* pClass = Create("ThalkLook/StaticText", "CLASS");
    CEGUI::Window* pCross = Create("ThalkLook/CrossDeleteButton", "DeleteCross");
    // All four children are made before any is attached, so on a failure each window is still free
    // of a parent and can be destroyed separately, without one being destroyed twice.
    if (pButton == nullptr || pName == nullptr || pClass == nullptr || pCross == nullptr)
    {
        for (CEGUI::Window* pWindow : {pButton, pName, pClass, pCross, pRow})
            if (pWindow != nullptr)
                CEGUI::WindowManager::getSingleton().destroyWindow(pWindow);
        return nullptr;
    }
    SetProperty(pButton, "InheritsAlpha", "False");
    SetProperty(pButton, "Alpha", "1");
    // The id is the row's number. OnHeroChosen and OnCharListDoubleClick read it from the button,
    // and OnDeleteCrossClicked from the cross, to know which hero is meant.
    pButton->setID(uiRow);
    Place(pButton, 0.05f, 0.15f, 0.9f, 0.7f);
    pRow->addChild(pButton);
    if (pButton->isChild("__auto_charimage__"))
    {
        CEGUI::Window* pPortrait = pButton->getChild("__auto_charimage__");
        const std::string strImage = std::string("Picto_pregame_") + strClass;
        // A class without a portrait of its own takes the placeholder; if that is not defined
        // either, the picture stays as the button's look made it.
        if (CEGUI::ImageManager::getSingleton().isDefined("Portraits/" + strImage))
            SetProperty(pPortrait, "Image", "Portraits/" + strImage);
        else if (CEGUI::ImageManager::getSingleton().isDefined("Marrak/PortraitPlaceHolder"))
            SetProperty(pPortrait, "Image", "Marrak/PortraitPlaceHolder");
        SetProperty(pPortrait, "InheritsAlpha", "False");
        pPortrait->setEnabled(false);
    }
    for (CEGUI::Window* pText : {pName, pClass})
    {
        SetProperty(pText, "Font", ROW_FONT);
        SetProperty(pText, "InheritsAlpha", "False");
        SetProperty(pText, "FrameEnabled", "false");
        SetProperty(pText, "BackgroundEnabled", "false");
        // The texts are disabled so that they do not take the clicks meant for the button they lie
        // on.
        pText->setEnabled(false);
        pButton->addChild(pText);
    }
    // The name is a player's text, and CEGUI reads square brackets as formatting tags, so it is
    // escaped to be shown as typed.
    GuiData::SetText(pName, Sdk::EscapeGuiMarkup(kHero.info().name()));
    pClass->setText(GuiData::GetLocalizedText(strClass));
    Place(pName, 0.22f, 0.04f, 0.6f, 0.45f);
    Place(pClass, 0.22f, 0.52f, 0.6f, 0.45f);
    SetProperty(pCross, "InheritsAlpha", "False");
    pCross->setID(uiRow);
    // The cross is wider, 0.1 against 0.06, in the list called CharList whose parent is
    // CharListBack, since its width is a fraction of the row it stands in.
    Place(pCross, 0.85f, 0.2f,
          pList->getName() == "CharList" && pList->getParent() != nullptr &&
                  pList->getParent()->getName() == "CharListBack"
              ? 0.1f
              : 0.06f,
          0.6f);
    pButton->addChild(pCross);
    if (bSelected)
        pEntry->setSelected(true);
    pItems->addItem(pEntry);
    Sdk::CGuiWindow* pButtonRecord = AddCharListWindow(pButton);
    Subscribe<&CStateGuiStart::OnHeroChosen>(pButtonRecord, "MouseClick");
    Subscribe<&CStateGuiStart::OnDeleteCrossClicked>(AddCharListWindow(pCross), Sdk::GuiEvent::Clicked());
    // The button's record is handed back so that AddCharListItem can add the double click, which
    // the home list does not use.
    return pButtonRecord;
}

void CStateGuiStart::FillCharList()
{
    CEGUI::Window* pList = Exists(HOME_CHAR_LIST) ? Find(HOME_CHAR_LIST) : nullptr;
    const DataInfoManager* pData = DataInfoManager::GetInstance();
    if (pList == nullptr)
        return;
    // The rows already in the list are not removed here, so the caller empties it first. The
    // numbers given must match m_vHeroIds, which this method reads but does not build.
    int iRow = 0;
    if (pData != nullptr)
        for (const auto& kEntry : pData->GetHeroes())
        {
            AddHeroRow(pList, iRow, kEntry.second, iRow == m_iSelectedHero);
            ++iRow;
        }
    // The places left are filled with new-hero rows, numbered on from the heroes. With 3 heroes
    // and 8 rows, rows 3 to 7 are such slots; with as many heroes as rows or more, there are none.
    for (int k = iRow; k < HOME_ROWS; ++k)
        AddNewHeroSlot(k);
    std::string strIds;
    for (const std::uint32_t uiId : m_vHeroIds)
        strIds += " " + std::to_string(uiId);
    Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "Home character list:%s, chosen %u, %d new-hero slots", strIds.c_str(),
                      IsHeroIndex(m_iSelectedHero) ? m_vHeroIds[static_cast<std::size_t>(m_iSelectedHero)] : 0u,
                      std::max(0, HOME_ROWS - iRow));
}

void CStateGuiStart::AddCharListItem(int iIndex, const GC::Hero::Hero& kHero)
{
    // The id is appended and not placed at iIndex, so the caller must count from 0 on an emptied
    // list, as RebuildCharactersList does.
    m_vHeroIds.push_back(kHero.info().id());
    if (Sdk::CGuiWindow* pButton = AddHeroRow(m_pCharList, iIndex, kHero, false))
        Subscribe<&CStateGuiStart::OnCharListDoubleClick>(pButton, "MouseDoubleClick");
}

void CStateGuiStart::RebuildCharactersList()
{
    if (!Exists(CHARACTERS_LIST))
        return;
    m_pCharList = Find(CHARACTERS_LIST);
    // The old rows, the ids and the records are all cleared before the first new row, so that
    // numbers and names start again from 0.
    if (auto* pItems = dynamic_cast<CEGUI::ItemListBase*>(m_pCharList))
        pItems->resetList();
    m_vHeroIds.clear();
    ReleaseCharListWindows();
    int iRow = 0;
    if (const DataInfoManager* pData = DataInfoManager::GetInstance())
        for (const auto& kEntry : pData->GetHeroes())
            AddCharListItem(iRow++, kEntry.second);
    // The selection is set once the rows exist. A chosen row that is no longer there is ignored by
    // SelectCharListRow.
    SelectCharListRow(m_iSelectedHero);
    if (IsHeroIndex(m_iSelectedHero))
        UpdateHeroThumbnailById(m_vHeroIds[static_cast<std::size_t>(m_iSelectedHero)]);
    Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "Characters list: %d heroes, row %d selected", iRow, m_iSelectedHero);
}

bool CStateGuiStart::OnCharListDoubleClick(const CEGUI::EventArgs& args)
{
    // The hero cannot be changed while a game is on; the player is told so and the selection
    // stays.
    if (IsInGame())
    {
        ShowOkBox("TITLE_ONWAITINGROOM", "TEXT_ONWAITINGROOM");
        return true;
    }
    m_bRequestPending = false;
    CEGUI::Window* pWindow = EventWindow(args);
    auto* pList = dynamic_cast<CEGUI::ItemListbox*>(m_pCharList);
    if (pWindow == nullptr || pList == nullptr)
        return true;
    // The row comes from the button's id, and the index is then read back from the list, so that
    // m_iSelectedHero follows what the list really selected.
    SelectCharListRow(static_cast<std::int32_t>(pWindow->getID()));
    if (CEGUI::ItemEntry* pLast = pList->getLastSelectedItem())
        m_iSelectedHero = static_cast<std::int32_t>(pList->getItemIndex(pLast));
    // The look of the hero on show is kept as XML, when there is a preview to write it from.
    if (m_pHeroScene != nullptr)
        m_sHeroCustomXml = m_pHeroScene->WriteCustomXml();
    return true;
}

void CStateGuiStart::AddNewHeroSlot(int iIndex)
{
    auto* pItems = dynamic_cast<CEGUI::ItemListBase*>(m_pCharList);
    CEGUI::Window* pRow =
        pItems != nullptr ? Create("ThalkLook/CharListboxItem", "NEWHERO" + std::to_string(iIndex)) : nullptr;
    auto* pEntry = dynamic_cast<CEGUI::ItemEntry*>(pRow);
    CEGUI::Window* pButton =
        pEntry != nullptr ? Create("ThalkLook/NEWHERO", "NEWHEROBUTTON" + std::to_string(iIndex)) : nullptr;
    // The three creations hang on one another, so this one test covers them all; only the row can
    // be left over, and it is destroyed.
    if (pButton == nullptr)
    {
        if (pRow != nullptr)
            CEGUI::WindowManager::getSingleton().destroyWindow(pRow);
        return;
    }
    SetProperty(pRow, "InheritsAlpha", "False");
    SetProperty(pRow, "Alpha", "1.0");
    // An empty place cannot be selected, since it stands for no hero and has no entry in
    // m_vHeroIds.
    pEntry->setSelectable(false);
    pRow->setHeight(CEGUI::UDim(0.0f, CHAR_ITEM_HEIGHT));
    SetProperty(pButton, "InheritsAlpha", "False");
    Place(pButton, 0.2f, 0.1f, 0.6f, 0.8f);
    pButton->setText(GuiData::GetLocalizedText("NEW_HERO"));
    pRow->addChild(pButton);
    pItems->addItem(pEntry);
    Subscribe<&CStateGuiStart::OnNewHeroClicked>(AddCharListWindow(pButton), "MouseClick");
}

void CStateGuiStart::SelectCharListRow(std::int32_t iRow)
{
    auto* pList = dynamic_cast<CEGUI::ItemListbox*>(m_pCharList);
    // A row out of range is ignored and the present selection kept. This lets callers pass a row
    // without checking it, even before the list is filled.
    if (pList == nullptr || iRow < 0 || static_cast<std::size_t>(iRow) >= pList->getItemCount())
        return;
    // The selection is emptied first, so that exactly one row is selected after the call. The
    // range starts and ends on the same row.
    pList->clearAllSelections();
    pList->selectRange(static_cast<std::size_t>(iRow), static_cast<std::size_t>(iRow));
}

bool CStateGuiStart::OnNewHeroClicked(const CEGUI::EventArgs&)
{
    // The create-hero screen opens through the screens' navigation.
    m_ePreviousScreen = CREATEHERO;
    GotoPreviousScreen(CEGUI::EventArgs());
    return true;
}

bool CStateGuiStart::OnDeleteCrossClicked(const CEGUI::EventArgs& args)
{
    CEGUI::Window* pCross = EventWindow(args);
    // One deletion at a time: while an answer is awaited, a click on another cross asks nothing.
    if (pCross == nullptr || m_bDeleteWaiting)
        return true;
    // The row is kept aside for the dialog's answer, whose event does not carry it.
    m_iDeleteRow = static_cast<std::int32_t>(pCross->getID());
    MarrakDialBoxManager::GetInstance()->ShowYesNoDialBox<CStateGuiStart>(
        this, &CStateGuiStart::OnDeleteHeroConfirmed, &CStateGuiStart::OnDeleteHeroCancelled,
        "TITLE_CONFIRM_DELETE_HERO", "CONFIRM_DELETE_HERO", true);
    return true;
}

bool CStateGuiStart::OnDeleteHeroCancelled(const CEGUI::EventArgs&)
{
    m_iDeleteRow = -1;
    return true;
}

bool CStateGuiStart::OnDeleteHeroConfirmed(const CEGUI::EventArgs&)
{
    const std::int32_t iRow = m_iDeleteRow;
    // The row is used up at once, so that a second confirmation finds -1, which is no row.
    m_iDeleteRow = -1;
    // These conditions are tested at the answer and not only at the click, because a game may have
    // started or the connection ended while the question was open.
    if (IsInGame() || !IsOnline() || m_bDeleteWaiting)
        return true;
    // The last hero cannot be deleted: with a single one left the player gets a message and
    // nothing is sent.
    if (m_vHeroIds.size() < 2)
    {
        ShowOkBox("TITLE_CANTDELETELASTHERO", "TEXT_CANTDELETELASTHERO");
        return true;
    }
    if (!IsHeroIndex(iRow))
        return true;
    const DataInfoManager* pData = DataInfoManager::GetInstance();
    const std::uint32_t uiId = m_vHeroIds[static_cast<std::size_t>(iRow)];
    if (pData == nullptr || !pData->HasHero(uiId))
        return true;
    ShowWaitBox("DELETE_HERO", "WAITING_DELETE_HERO", BOX_HERO_DELETE);
    GC::Hero::RequestHeroDelete kRequest;
    kRequest.set_idhero(uiId);
    // The id is remembered so that OnEventDelete can match the answer to the question. The index
    // would not do, since rows can move before it arrives.
    m_uDeletingHeroId = uiId;
    // The waiting flag follows the sending: if the request did not leave, the box is closed at
    // once and another deletion may be tried.
    m_bDeleteWaiting = SendGameCenterRequest(kRequest);
    if (!m_bDeleteWaiting)
        CloseWaitBox(BOX_HERO_DELETE);
    return true;
}

// ---- Hero choice and story ----

void CStateGuiStart::FillStoryText()
{
    CEGUI::Window* pEditor = Exists(HOME_STORY_TEXT) ? Find(HOME_STORY_TEXT) : nullptr;
    const DataInfoManager* pData = DataInfoManager::GetInstance();
    if (pEditor == nullptr || pData == nullptr)
        return;
    // A stored story is clamped here as it is when read from the editor, so both ways keep the
    // same limit.
    pEditor->setText(Sdk::GuiUtf8ToCegui(HomeRules::ClampStory(pData->GetCurrentHero().info().history())));
    // During a game the story can be read but not changed. The cast allows for a layout whose
    // window is not an edit box, which then just shows the text.
    if (auto* pBox = dynamic_cast<CEGUI::MultiLineEditbox*>(pEditor))
        pBox->setReadOnly(IsInGame());
}

void CStateGuiStart::SendInventoryChanges(std::uint32_t uiHero)
{
    SendGameCenterRequest(BuildInventoryRequest(uiHero, m_vInventoryChanges));
}

void CStateGuiStart::SaveStoryAndInventory()
{
    DataInfoManager* pData = DataInfoManager::GetInstance();
    if (pData == nullptr)
        return;
    // The id is kept for the answers to come: the look and the weapon that follow in the chain are
    // saved for this hero, even if another one is current by then.
    m_uSavedHeroId = pData->GetCurrentHero().info().id();
    const std::string strText = EditorText();
    m_sHeroStory = strText;
    // The story is kept in three places: m_sHeroStory, the current hero and the roster's entry.
    // The current hero is read as a copy, changed and set back, so all three agree before the
    // answer comes.
    GC::Hero::Hero kCurrent = pData->GetCurrentHero();
    kCurrent.mutable_info()->set_history(strText);
    pData->SetCurrentHero(kCurrent);
    pData->SetHeroHistory(m_uSavedHeroId, strText);
    GC::Hero::RequestHeroUpdateHistory kHistory;
    kHistory.set_idhero(m_uSavedHeroId);
    kHistory.set_history(strText);
    SendGameCenterRequest(kHistory);
    SendInventoryChanges(m_uSavedHeroId);
}

bool CStateGuiStart::OnHeroChosen(const CEGUI::EventArgs& args)
{
    const auto* pMouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    // A right click is left unhandled, which is what false tells CEGUI, and chooses nothing.
    if (pMouse != nullptr && pMouse->button == CEGUI::RightButton)
        return false;
    CEGUI::Window* pWindow = EventWindow(args);
    if (pWindow == nullptr)
        return true;
    if (IsInGame())
    {
        ShowOkBox("TITLE_ONWAITINGROOM", "TEXT_ONWAITINGROOM");
        return true;
    }
    if (!IsOnline())
        SDK_WARNING("Game center is not available");
    const auto iRow = static_cast<std::int32_t>(pWindow->getID());
    DataInfoManager* pData = DataInfoManager::GetInstance();
    // A click on the hero already chosen stops here, so it neither saves nor reloads anything. The
    // former selection must be valid too, as its id is needed for the save.
    if (iRow == m_iSelectedHero || !IsHeroIndex(iRow) || !IsHeroIndex(m_iSelectedHero) || pData == nullptr)
        return true;
    // The hero being left is saved in full before ChooseHero puts the new one in its place. Its id
    // stays in m_uSavedHeroId, which the weapon's request uses later, when the look's answer
    // arrives.
    m_uSavedHeroId = m_vHeroIds[static_cast<std::size_t>(m_iSelectedHero)];
    ShowWaitBox("SET_STORY", "SET_STORY_DESC", BOX_SET_STORY);
    const std::string strText = EditorText();
    m_sHeroStory = strText;
    pData->SetHeroHistory(m_uSavedHeroId, strText);
    GC::Hero::RequestHeroUpdateHistory kHistory;
    kHistory.set_idhero(m_uSavedHeroId);
    kHistory.set_history(strText);
    SendGameCenterRequest(kHistory);
    // The look is sent from here because the inventory's answer sends it only during a leave of
    // the screen, when m_bHomeSaveStarted is set. The weapon follows from the look's answer in
    // both cases.
    GC::Hero::RequestHeroUpdateCustom kCustom;
    kCustom.set_idhero(m_uSavedHeroId);
    if (const auto itHero = pData->FindHero(m_uSavedHeroId); itHero != pData->GetHeroes().end())
        for (const GC::Hero::HeroCustom& kPart : itHero->second.listcustom())
            *kCustom.add_listcustom() = kPart;
    SendGameCenterRequest(kCustom);
    SendInventoryChanges(m_uSavedHeroId);
    // The changes belong to the hero just saved; kept any longer, they would be sent again under
    // the next one's id.
    m_vInventoryChanges.clear();
    ShowWaitBox("UPDATE_CUSTO", "UPDATE_CUSTO_DESC", BOX_UPDATE_CUSTO);
    ChooseHero(iRow, true);
    return true;
}

void CStateGuiStart::ChooseHero(std::int32_t iIndex, bool bSendSelection)
{
    DataInfoManager* pData = DataInfoManager::GetInstance();
    if (!IsHeroIndex(iIndex) || pData == nullptr)
        return;
    m_bRequestPending = false;
    SelectCharListRow(iIndex);
    m_iSelectedHero = iIndex;
    const std::uint32_t uiId = m_vHeroIds[static_cast<std::size_t>(iIndex)];
    const auto itHero = pData->FindHero(uiId);
    // A hero the roster does not hold leaves the current one in place, although the row has
    // already been selected.
    if (itHero == pData->GetHeroes().end())
        return;
    // The choice is sent only when it is the player's. The id is remembered so that the next
    // roster answer opens on the same hero.
    if (bSendSelection)
    {
        GC::Hero::RequestHeroUpdateSelection kSelection;
        kSelection.set_idhero(uiId);
        SendGameCenterRequest(kSelection);
        m_uiLastHeroId = uiId;
    }
    // The current hero is set first, because the texts and the panels below read their data from
    // it and not from the index.
    pData->SetCurrentHero(itHero->second);
    m_uiSelectedHeroClass = itHero->second.info().idclass();
    m_sHeroClass = HomeRules::GetClassName(m_uiSelectedHeroClass);
    m_sPreviewClass = m_sHeroClass;
    m_sHeroName = itHero->second.info().name();
    ShowChosenHeroTexts();
    UpdateHeroPanels();
    // The statistics kept are those of the former hero. Cleared, they make ShowStatsPanel ask for
    // the new one's.
    pData->ClearHeroStatistics();
}

void CStateGuiStart::ShowChosenHeroTexts()
{
    const DataInfoManager* pData = DataInfoManager::GetInstance();
    if (pData == nullptr)
        return;
    const GC::Hero::HeroInfo& kInfo = pData->GetCurrentHero().info();
    // The title depends on the reward's category and level; it is stored as a key and translated
    // when shown.
    m_sHeroTitle = HomeRules::HeroTitleKey(kInfo.rewardcategory(), kInfo.rewardlevel());
    if (CEGUI::Window* pName = Find("LeftFixMenu/ChosenImage/NomJoueur"))
        GuiData::SetText(pName, Sdk::EscapeGuiMarkup(kInfo.name()));
    if (CEGUI::Window* pTitle = Find("LeftFixMenu/ChosenImage/Titre"))
        pTitle->setText(GuiData::GetLocalizedText(m_sHeroTitle));
    // Guilds are not played yet: the guild's row stays empty rather than
    // showing the placeholder.
    if (CEGUI::Window* pGuild = Find("LeftFixMenu/ChosenImage/Guild"))
        pGuild->setText("");
}

// The mission slots hold the chosen hero's items at their slots; a slot out
// of the bar or taken already drops the item.
void CStateGuiStart::FillMissionItems()
{
    // Every slot is emptied first, so that the former hero's items do not remain, even when there
    // is no data to read.
    m_vMissionItems.assign(MISSION_SLOTS, CItemInfo());
    const DataInfoManager* pData = DataInfoManager::GetInstance();
    if (pData == nullptr)
        return;
    for (const GC::Hero::HeroItem& kItem : pData->GetCurrentHero().listitem())
    {
        const std::uint32_t uiSlot = kItem.idslot();
        // An item of quantity 0 is passed over as well. Of two items in the same slot the first is
        // kept: with slot 2 given twice, the second item is not shown.
        if (uiSlot >= m_vMissionItems.size() || !m_vMissionItems[uiSlot].IsEmpty() || kItem.quantity() == 0)
            continue;
        // The count is limited to 1000 while still unsigned, before the conversion: 2500 gives
        // 1000, and a very large value cannot turn negative.
        CItemInfo kInfo(kItem.equipable(), static_cast<std::int32_t>(std::min<std::uint32_t>(kItem.quantity(), 1000u)));
        // The bonuses are looked up for this one kind of item, the kind whose totals
        // ShowGrigrisBonuses then adds up.
        if (kInfo.m_iPartType == ITEM_PART_GRIGRIS)
            SetItemBonuses(kItem.equipable(), kInfo);
        m_vMissionItems[uiSlot] = kInfo;
    }
}

void CStateGuiStart::UpdateHeroPanels()
{
    // The panels exist only on the home screen, while a hero may also be chosen from elsewhere.
    if (m_eCurrentScreen != HOME)
        return;
    // The items come before the bonuses, which are summed from them, and the wiring comes before
    // them too, because it hides the former hero's bonuses. This is the order GotoHome uses.
    FillMissionItems();
    WireCharacteristics(HOME_CARAC);
    if (IsHeroIndex(m_iSelectedHero))
    {
        GetCurrentHeroStats(m_iSelectedHero, HOME_CARAC);
        InitHeroViewer(HOME_VISU3D, m_vHeroIds[static_cast<std::size_t>(m_iSelectedHero)]);
        UpdateHeroThumbnailById(m_vHeroIds[static_cast<std::size_t>(m_iSelectedHero)]);
    }
    ShowGrigrisBonuses(HOME_CARAC);
    FillStoryText();
    ShowHomeCompetences(HOME_WINDOW);
    BuildInventoryAreas();
}

// ---- Characteristics ----

void CStateGuiStart::WireCharacteristics(const std::string& strPrefix)
{
    for (const SCharacteristic& kCharacteristic : CHARACTERISTICS)
    {
        const std::string strWindow = strPrefix + "/" + kCharacteristic.m_szKey;
        // A panel may lack some of the characteristics; those are passed over.
        if (!Exists(strWindow))
            continue;
        if (CEGUI::Window* pAdd = Find(strWindow + "/Add"))
        {
            pAdd->setText("0");
            pAdd->setVisible(false);
        }
        Sdk::CGuiWindow* pPicto = Record(strWindow);
        // This runs again at each change of hero on the same windows, so the handlers are removed
        // before they are added and do not pile up.
        UnsubscribeEvent(pPicto, Sdk::GuiEvent::MouseEnter());
        UnsubscribeEvent(pPicto, Sdk::GuiEvent::MouseLeave());
        Subscribe<&CStateGuiStart::OnStatPictoEnter>(pPicto, Sdk::GuiEvent::MouseEnter());
        Subscribe<&CStateGuiStart::OnStatPictoLeave>(pPicto, Sdk::GuiEvent::MouseLeave());
    }
}

void CStateGuiStart::GetCurrentHeroStats(std::int32_t iHero, const std::string& strPrefix)
{
    const DataInfoManager* pData = DataInfoManager::GetInstance();
    if (!IsHeroIndex(iHero) || pData == nullptr || !Exists(strPrefix))
        return;
    const auto itHero = pData->FindHero(m_vHeroIds[static_cast<std::size_t>(iHero)]);
    // The class is checked before its name goes into a file path, so only a class of the table
    // leads to a file.
    if (itHero == pData->GetHeroes().end() || !HomeRules::IsKnownClass(itHero->second.info().idclass()))
        return;
    const std::string strClass = HomeRules::GetClassName(itHero->second.info().idclass());
    // The class file under the game's data folder, which the GUI's files hold.
    const std::string strPath = GuiCustom::GetHeroDataPath() + strClass + "/" + strClass + ".xml";
    auto* pGui = Sdk::DynamicCast<CActorGui>(GetActor());
    Sdk::CGuiSystem* pSystem = pGui != nullptr ? pGui->GetGuiSystem() : nullptr;
    Sdk::CFileSystem* pFiles = pSystem != nullptr ? pSystem->GetFileSystem() : nullptr;
    // The size of the literal counts its closing zero, so the prefix is 5 characters long. The
    // file system's paths start below "Data/", so that part is cut off; without a file system the
    // whole path is used. The hero path must begin with that prefix.
    constexpr std::size_t DATA_PREFIX = sizeof("Data/") - 1;
    const Sdk::CPath kPath =
        pFiles != nullptr ? pFiles->GetFullPath(Sdk::CPath(strPath.substr(DATA_PREFIX))) : Sdk::CPath(strPath);
    std::unique_ptr<Sdk::CDataTree> pTree(
        Sdk::CDataTreeFile::GetInstance().Load(nullptr, kPath, Sdk::FORMAT_XML, false, false));
    // Without the class file the texts stay as they are, rather than being set to 0.
    if (!pTree)
        return;
    auto ValueOf = [&](const char* szKey)
    {
        // A missing node gives 0, and so does a text that does not start with a number, as atof
        // returns 0 for it.
        const Sdk::CDataTree* pNode = pTree->GetChild(szKey);
        return pNode != nullptr ? static_cast<float>(std::atof(pNode->GetString().c_str())) : 0.0f;
    };
    // Dg is left out of this list because it is a pair of numbers and not a single value; it is
    // written separately below.
    for (const char* szKey : {"PV", "PM", "RegenV", "RegenM", "VD", "VA", "Port", "Ar", "Re", "Fumble", "Critique"})
        SetStatValue(Find(strPrefix + "/" + szKey + "/Caract"), ValueOf(szKey));
    if (const Sdk::CDataTree* pDamage = pTree->GetChild("Dg"))
    {
        const Sdk::CDataTree* pMin = pDamage->GetChild("DgMin");
        const Sdk::CDataTree* pMax = pDamage->GetChild("DgMax");
        // The two ends are joined by a bar and stripped of blanks: a DgMin of " 12" and a DgMax of
        // "18 " show as "12|18". A missing end shows as 0.
        std::string strText =
            (pMin ? pMin->GetString() : std::string("0")) + "|" + (pMax ? pMax->GetString() : std::string("0"));
        strText.erase(std::remove_if(strText.begin(), strText.end(), [](char c) { return c == ' ' || c == '\t'; }),
                      strText.end());
        if (CEGUI::Window* pWindow = Find(strPrefix + "/Dg/Caract"))
            pWindow->setText(Sdk::GuiUtf8ToCegui(strText));
    }
}

void CStateGuiStart::SetStatValue(CEGUI::Window* pWindow, float fValue)
{
    if (pWindow != nullptr)
        pWindow->setText(HomeRules::FormatStatValue(fValue));
}

void CStateGuiStart::SetStatBonus(CEGUI::Window* pWindow, float fValue)
{
    if (pWindow == nullptr)
        return;
    // A bonus of 0 is hidden, and so is a value that is not a finite number. The text is written
    // in either case, so it does not keep the former amount.
    pWindow->setVisible(std::isfinite(fValue) && fValue != 0.0f);
    GuiData::SetText(pWindow, HomeRules::FormatStatBonus(fValue));
}

void CStateGuiStart::ShowGrigrisBonuses(const std::string& strPrefix)
{
    // The totals come from m_vMissionItems as it stands, so this must be called again after each
    // move that changes what the mission slots hold.
    ShowStatBonuses(strPrefix, HomeRules::SumGrigrisBonuses(m_vMissionItems));
}

void CStateGuiStart::ShowStatBonuses(const std::string& strPrefix, const ItemStatistics& afTotals)
{
    if (!Exists(strPrefix))
        return;
    // The negative modifier is tested before the conversion to an index, where -1 would become a
    // huge number.
    for (const SCharacteristic& kCharacteristic : CHARACTERISTICS)
        if (kCharacteristic.m_iModifier >= 0)
            SetStatBonus(Find(strPrefix + "/" + kCharacteristic.m_szKey + "/Add"),
                         afTotals[static_cast<std::size_t>(kCharacteristic.m_iModifier)]);
}

bool CStateGuiStart::OnStatPictoEnter(const CEGUI::EventArgs& args)
{
    CEGUI::Window* pWindow = EventWindow(args);
    if (pWindow == nullptr)
        return true;
    // The last part of the window's path is the characteristic's key, so the name alone finds its
    // label. A name that is not in the table keeps the tool-tip it has.
    const std::string strKey = GuiData::ToStdString(pWindow->getName());
    for (const SCharacteristic& kCharacteristic : CHARACTERISTICS)
        if (strKey == kCharacteristic.m_szKey)
            pWindow->setTooltipText(GuiData::GetLocalizedText(kCharacteristic.m_szLabel));
    return true;
}

bool CStateGuiStart::OnStatPictoLeave(const CEGUI::EventArgs&)
{
    return true;
}

std::int32_t CStateGuiStart::FindEquipableId(const std::string& strKeyName) const
{
    // The search goes by name through the known equipables and gives -1 when none matches, so it
    // costs a full pass in that case.
    for (const auto& [uiId, pEquipable] : m_mapKnownEquipables)
        if (pEquipable->name() == strKeyName)
            return static_cast<std::int32_t>(uiId);
    return -1;
}

void CStateGuiStart::RecordInventoryChange(bool bAdd, const std::string& strKeyName, std::int32_t iQuantity,
                                           std::int32_t iSlot)
{
    // The direction is folded into the sign: adding 3 is recorded as 3 and removing 3 as -3.
    // Merged into the list, moves there and back can cancel out, and BuildInventoryRequest skips
    // those that come to 0.
    HomeRules::MergeInventoryChange(m_vInventoryChanges, FindEquipableId(strKeyName), bAdd ? iQuantity : -iQuantity,
                                    iSlot);
}

void CStateGuiStart::UpdateCharacteristics(std::int32_t iSource, std::int32_t iTarget, std::int32_t iKind,
                                           std::int32_t iRemaining, std::int32_t iTotal, std::int32_t iMoved)
{
    // The flag is raised before the checks. OnEventUpdateWeapon, at the end of the save, reads it
    // to refresh the list or the thumbnail and lowers it again.
    m_bCharacteristicsDirty = true;
    auto InRange = [](const std::vector<CItemInfo>& vList, std::int32_t iIndex)
    { return iIndex >= 0 && static_cast<std::size_t>(iIndex) < vList.size(); };
    auto Move = [&](CItemInfo& kSource, CItemInfo& kTarget)
    {
        // The item is copied before the source is changed, since an emptied source is reset. The
        // target takes the copy with its own new count: moving 2 out of 5 onto a stack of 1 gives
        // remaining 3 and total 3.
        CItemInfo kMoved = kSource;
        kMoved.m_iCount = iTotal;
        kSource.m_iCount = iRemaining;
        if (iRemaining == 0)
            kSource.Reset();
        kTarget = kMoved;
    };
    // The counts are checked before any list is touched, so a refused move leaves both sides as
    // they were.
    if (iRemaining < 0 || iTotal < 0 || iMoved < 0)
        return;
    switch (iKind)
    {
    case InventoryRack::TRANSFER_RACK_CUSTO:
        // This exchange swaps the two entries whole, counts included, and records nothing for the
        // inventory request.
        if (InRange(m_vRackItems, iSource) && InRange(m_vCustoItems, iTarget))
            std::swap(m_vRackItems[static_cast<std::size_t>(iSource)],
                      m_vCustoItems[static_cast<std::size_t>(iTarget)]);
        break;
    case InventoryRack::TRANSFER_RACK_RACK:
        // A slot moved onto itself is refused, because the last step of Move would overwrite the
        // remaining count with the total.
        if (InRange(m_vRackItems, iSource) && InRange(m_vRackItems, iTarget) && iSource != iTarget)
            Move(m_vRackItems[static_cast<std::size_t>(iSource)], m_vRackItems[static_cast<std::size_t>(iTarget)]);
        break;
    case InventoryRack::TRANSFER_RACK_MISSION:
        if (InRange(m_vRackItems, iSource) && InRange(m_vMissionItems, iTarget))
        {
            // The name is copied out first: a move that empties the source resets it, and the name
            // would be gone when the change is recorded.
            const std::string strKey = m_vRackItems[static_cast<std::size_t>(iSource)].m_strName;
            Move(m_vRackItems[static_cast<std::size_t>(iSource)], m_vMissionItems[static_cast<std::size_t>(iTarget)]);
            // The slot recorded is always the mission's, here the target and in the opposite move
            // the source. Rack places are not recorded, so a move within the rack adds nothing to
            // the request.
            RecordInventoryChange(true, strKey, iMoved, iTarget);
            ShowGrigrisBonuses(HOME_CARAC);
        }
        break;
    case InventoryRack::TRANSFER_MISSION_RACK:
        if (InRange(m_vMissionItems, iSource) && InRange(m_vRackItems, iTarget))
        {
            const std::string strKey = m_vMissionItems[static_cast<std::size_t>(iSource)].m_strName;
            Move(m_vMissionItems[static_cast<std::size_t>(iSource)], m_vRackItems[static_cast<std::size_t>(iTarget)]);
            RecordInventoryChange(false, strKey, iMoved, iSource);
            ShowGrigrisBonuses(HOME_CARAC);
        }
        break;
    case InventoryRack::TRANSFER_MISSION_MISSION:
        if (InRange(m_vMissionItems, iSource) && InRange(m_vMissionItems, iTarget) && iSource != iTarget)
        {
            const std::string strKey = m_vMissionItems[static_cast<std::size_t>(iSource)].m_strName;
            Move(m_vMissionItems[static_cast<std::size_t>(iSource)],
                 m_vMissionItems[static_cast<std::size_t>(iTarget)]);
            // A move between two mission slots becomes a removal from one and an addition to the
            // other: 2 items from slot 0 to slot 3 give -2 at slot 0 and 2 at slot 3.
            RecordInventoryChange(false, strKey, iMoved, iSource);
            RecordInventoryChange(true, strKey, iMoved, iTarget);
        }
        break;
    default:
        break;
    }
}

// ---- Roster answers ----

bool CStateGuiStart::OnOwnedList(Sdk::CStateMsg* pMessage)
{
    const auto& kEvent = *static_cast<const GC::EventOwnedList*>(pMessage);
    CloseWaitBox(BOX_HERO_LIST);
    if (kEvent.HasError())
    {
        ShowErrorBox(kEvent.GetError().label);
        return true;
    }
    DataInfoManager* pData = DataInfoManager::GetInstance();
    if (pData == nullptr)
        return true;
    // The roster and the list of ids are emptied together, for the ids are only meaningful as
    // indices into the rows of this roster.
    pData->ClearHeroes();
    m_vHeroIds.clear();
    const auto& vHeroes = kEvent.GetData().listhero();
    // An account without heroes goes to the creation screen, and the tutorial is proposed at the
    // next opening of the home screen. Going on would index an empty list below.
    if (vHeroes.empty())
    {
        m_bProposeTutorial = true;
        m_ePreviousScreen = CREATEHERO;
        GotoPreviousScreen(CEGUI::EventArgs());
        return true;
    }
    ShowSidePanels();
    // The rows of the former roster give up their records before the ids are rebuilt, since the
    // numbers they carry would then mean other heroes.
    ReleaseCharListWindows();
    // A duplicate id is one hero: the first of the answer.
    for (const GC::Hero::Hero& kHero : vHeroes)
        if (!pData->HasHero(kHero.info().id()))
            pData->SetHero(kHero);
    RebuildHeroIds();
    // The first hero is the choice when the last one used is not in the answer. With ids 4, 9 and
    // 12 and a last hero of 9, row 1 is selected.
    m_iSelectedHero = 0;
    for (std::size_t i = 0; i < m_vHeroIds.size(); ++i)
        if (m_vHeroIds[i] == m_uiLastHeroId)
            m_iSelectedHero = static_cast<std::int32_t>(i);
    const auto itHero = pData->FindHero(m_vHeroIds[static_cast<std::size_t>(m_iSelectedHero)]);
    if (itHero != pData->GetHeroes().end())
    {
        m_bRequestPending = false;
        // The hero becomes current before the home screen is built, as GotoHome reads its name,
        // class, items and story from there.
        pData->SetCurrentHero(itHero->second);
        m_uiSelectedHeroClass = itHero->second.info().idclass();
        ShowChosenHeroTexts();
        GC::Hero::RequestHeroUpdateSelection kSelection;
        kSelection.set_idhero(itHero->first);
        SendGameCenterRequest(kSelection);
    }
    Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "LogLoadingDone");
    GotoHome();
    // GotoHome has just filled the list, so the row exists now and can be selected.
    SelectCharListRow(m_iSelectedHero);
    return true;
}

bool CStateGuiStart::OnEventDelete(Sdk::CStateMsg* pMessage)
{
    const auto& kEvent = *static_cast<const GC::EventDelete*>(pMessage);
    CloseWaitBox(BOX_HERO_DELETE);
    // What was asked is copied and then cleared before any test, so that an error or a foreign
    // answer also allows a new deletion.
    const bool bWaited = m_bDeleteWaiting;
    const std::uint32_t uiAsked = m_uDeletingHeroId;
    m_bDeleteWaiting = false;
    m_uDeletingHeroId = 0;
    if (kEvent.HasError())
    {
        const std::string strKey = GetErrorLabelKey(kEvent.GetError().label);
        ShowOkBox("TITLE_" + strKey, "TEXT_" + strKey + "_Desc");
        return true;
    }
    DataInfoManager* pData = DataInfoManager::GetInstance();
    const std::uint32_t uiId = kEvent.GetData().idhero();
    const auto itRow = std::find(m_vHeroIds.begin(), m_vHeroIds.end(), uiId);
    // The answer must have been waited for, name the hero asked for, and name one still in the
    // list. Otherwise nothing is removed.
    if (!bWaited || uiId != uiAsked || itRow == m_vHeroIds.end() || pData == nullptr)
    {
        SDK_WARNING("A hero deletion answer names hero %u, which was not asked for", uiId);
        return true;
    }
    // Both numbers refer to the rows as they were, so they are worked out before the ids are
    // rebuilt.
    const auto iRemoved = static_cast<std::int32_t>(itRow - m_vHeroIds.begin());
    const std::int32_t iSelection = HomeRules::SelectionAfterDelete(m_iSelectedHero, iRemoved);
    pData->RemoveHero(uiId);
    // The rows go first, then their records, then the ids, so that no row is left whose number
    // belongs to the old order. FillCharList then adds to an empty list.
    if (m_pCharList != nullptr)
        GuiData::ClearList(m_pCharList);
    ReleaseCharListWindows();
    RebuildHeroIds();
    if (m_vHeroIds.empty())
    {
        m_ePreviousScreen = CREATEHERO;
        GotoPreviousScreen(CEGUI::EventArgs());
        return true;
    }
    // The selection is kept within what is left: with 2 heroes remaining, a selection of 2 becomes
    // 1. The list is not empty here, so the result is not pushed below 0 by this limit.
    m_iSelectedHero = std::min<std::int32_t>(iSelection, static_cast<std::int32_t>(m_vHeroIds.size()) - 1);
    const auto itHero = pData->FindHero(m_vHeroIds[static_cast<std::size_t>(m_iSelectedHero)]);
    if (itHero != pData->GetHeroes().end())
    {
        // The texts, the panels and the story below read the current hero, so it is replaced
        // before they are refreshed.
        pData->SetCurrentHero(itHero->second);
        m_uiSelectedHeroClass = itHero->second.info().idclass();
        m_sHeroClass = HomeRules::GetClassName(m_uiSelectedHeroClass);
        m_sPreviewClass = m_sHeroClass;
        m_sHeroName = itHero->second.info().name();
    }
    FillCharList();
    ShowChosenHeroTexts();
    m_bRequestPending = false;
    UpdateHeroPanels();
    SelectCharListRow(m_iSelectedHero);
    ShowWaitBox("TITLE_GET_INVENTORY", "GET_INVENTORY", BOX_INVENTORY);
    // The account's inventory is asked for again after the deletion, under its own waiting box.
    SendGameCenterRequest(GC::Hero::RequestUserInventory());
    return true;
}

bool CStateGuiStart::OnEventUpdateHistory(Sdk::CStateMsg* pMessage)
{
    const auto& kEvent = *static_cast<const GC::EventUpdateHistory*>(pMessage);
    // The step is counted before the error is looked at, so a refused story does not hold up the
    // leave of the screen.
    AddExitState();
    CloseWaitBox(BOX_SET_STORY);
    if (kEvent.HasError())
    {
        ShowErrorBox(kEvent.GetError().label);
        return true;
    }
    DataInfoManager* pData = DataInfoManager::GetInstance();
    // The answer brings the hero's id, and the text comes from m_sHeroStory, kept when the request
    // was sent. A hero deleted since is passed over.
    if (pData != nullptr && pData->HasHero(kEvent.GetData().idhero()))
        pData->SetHeroHistory(kEvent.GetData().idhero(), m_sHeroStory);
    return true;
}

// The inventory save of the home screen's leave: the look update follows; an
// error ends the chain, so the requested screen opens all the same.
bool CStateGuiStart::OnHeroUpdateInventory(Sdk::CStateMsg* pMessage)
{
    const auto& kEvent = *static_cast<const GC::EventHeroUpdateInventory*>(pMessage);
    AddExitState();
    CloseWaitBox(BOX_SET_INVENTORY);
    if (kEvent.HasError())
    {
        ShowErrorBox(kEvent.GetError().label);
        if (m_bHomeSaveStarted)
            m_iExitState = 4;
        // A group game put off until the save is over is run on every branch where the chain
        // stops. On the branch that sends the look it is left to the handlers that follow.
        RunDeferredGroupGame();
        return true;
    }
    DataInfoManager* pData = DataInfoManager::GetInstance();
    // Out of a leave, as after a change of hero, the look was already sent by OnHeroChosen, so it
    // is not sent a second time here.
    if (!m_bHomeSaveStarted || pData == nullptr)
    {
        RunDeferredGroupGame();
        return true;
    }
    const auto itHero = pData->FindHero(m_uSavedHeroId);
    if (itHero == pData->GetHeroes().end())
    {
        SDK_WARNING("Error with hero in Update inventory");
        RunDeferredGroupGame();
        return true;
    }
    // The look is taken from the roster's entry of the saved hero and not from the current one,
    // which may have changed since.
    GC::Hero::RequestHeroUpdateCustom kCustom;
    kCustom.set_idhero(m_uSavedHeroId);
    for (const GC::Hero::HeroCustom& kPart : itHero->second.listcustom())
        *kCustom.add_listcustom() = kPart;
    SendGameCenterRequest(kCustom);
    ShowWaitBox("UPDATE_CUSTO", "UPDATE_CUSTO_DESC", BOX_UPDATE_CUSTO);
    return true;
}

bool CStateGuiStart::OnEventUpdateCustom(Sdk::CStateMsg* pMessage)
{
    const auto& kEvent = *static_cast<const GC::EventUpdateCustom*>(pMessage);
    AddExitState();
    CloseWaitBox(BOX_UPDATE_CUSTO);
    // A refused look still lets the weapon be saved.
    if (kEvent.HasError())
        ShowErrorBox(kEvent.GetError().label);
    GC::Hero::RequestHeroUpdateWeapon kWeapon;
    kWeapon.set_idhero(m_uSavedHeroId);
    if (const DataInfoManager* pData = DataInfoManager::GetInstance())
        kWeapon.mutable_weapon()->CopyFrom(pData->GetEditedWeapon());
    // No weapon edited (none of the class): nothing to save, the step is done.
    if (!kWeapon.IsInitialized() || !SendGameCenterRequest(kWeapon))
    {
        AddExitState();
        RunDeferredGroupGame();
        return true;
    }
    ShowWaitBox("UPDATE_WEAPON", "UPDATE_WEAPON_DESC", BOX_UPDATE_WEAPON);
    return true;
}

bool CStateGuiStart::OnEventUpdateWeapon(Sdk::CStateMsg* pMessage)
{
    const auto& kEvent = *static_cast<const GC::EventUpdateWeapon*>(pMessage);
    AddExitState();
    CloseWaitBox(BOX_UPDATE_WEAPON);
    if (kEvent.HasError())
        ShowErrorBox(kEvent.GetError().label);
    // Only a session in which items were moved needs the refresh. On the NORMAL screen the whole
    // list is rebuilt, elsewhere just the chosen hero's thumbnail is drawn again.
    if (m_bCharacteristicsDirty)
    {
        m_bCharacteristicsDirty = false;
        if (m_eCurrentScreen == NORMAL)
            RebuildCharactersList();
        else if (IsHeroIndex(m_iSelectedHero))
            UpdateHeroThumbnailById(m_vHeroIds[static_cast<std::size_t>(m_iSelectedHero)]);
    }
    // This is the last answer of the chain, so the game put off is run whether the weapon was
    // saved or refused.
    RunDeferredGroupGame();
    return true;
}

void CStateGuiStart::RequestHeroSpecs()
{
    RequestEquipment();
}
} // namespace Thalk
