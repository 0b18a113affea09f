/*
 * Builds the options screen of the start menus from CEGUI windows made at run time, in three
 * lists: key bindings, audio and video, and the rest. GotoOptions loads the layout, measures its
 * template windows and fills the lists; CloseOptions drops the handlers, then the rows, then the
 * layout. A change to a setting goes to the COptionsScreenHost at once and flags its group in
 * m_abOptionsModified, while key bindings wait in m_vBindingEntries. Saving writes the flagged
 * groups and takes a new snapshot; reverting puts the snapshot back into host and widgets and
 * reads the bindings from their file again. Code that moves widgets itself mutes the handlers
 * first or runs before they are bound.
 */
#include "Sdk/Common/Log.h"
#include "Sdk/GUI/GuiGuard.h"
#include "Sdk/GUI/GuiSystem.h"
#include "Sdk/GUI/GuiText.h"
#include "Sdk/GUI/GuiUtf8.h"
#include "Sdk/GUI/GuiWindow.h"
#include "Thalk/Game/Actors/Gui/ActorGui.h"
#include "Thalk/Game/Actors/Gui/Core/OptionsScreenHost.h"
#include "Thalk/Game/Actors/Gui/GuiActorHost.h"
#include "Thalk/Gui/DialBoxManager.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/GuiGameHost.h"

#include <CEGUI/CEGUI.h>

#include <algorithm>
#include <cstdio>

namespace Thalk
{
namespace
{
// Not owned here. It is null until SetOptionsScreenHost is called, so the functions below test it
// before use.
COptionsScreenHost* g_pOptionsScreenHost = nullptr;

constexpr const char* ROW_LOOK = "ThalkLook/SmallListboxItem";
constexpr const char* ROW_LOOK_TINTED = "ThalkLook/SmallListboxItemRed10";
constexpr const char* TEXT_LOOK = "ThalkLook/StaticText";
constexpr const char* ROW_FONT = "Qlassik_TB-7";
constexpr const char* TAB_WINDOWS[3] = {"PreGameOption/Window/ControlBut", "PreGameOption/Window/AudioVideoBut",
                                        "PreGameOption/Window/OtherBut"};
// The tabs' hover hints, by tab.
constexpr const char* TAB_HINTS[3] = {"OPTION_COMMAND", "OPTION_VIDEO", "OPTION_DIVERS"};
// Runs in step with TAB_WINDOWS and TAB_HINTS. SwitchOptionsTab compares the index with the
// OPTION_GROUP_ value it is given, so the order here has to follow those values.
constexpr const char* LISTS[3] = {CStateGuiStart::CONTROL_LIST, CStateGuiStart::AUDIO_VIDEO_LIST,
                                  CStateGuiStart::OTHER_LIST};
constexpr const char* HEADER = "PreGameOption/Window/backlist/ControlHeader";
constexpr const char* SHORTCUT_HEAD = "PreGameOption/Window/backlist/ControlHeader/ShortCutHead";
// The choice rows' boxes, by the item name.
constexpr const char* RESOLUTION_ITEM = "ResolutionName";
// The row's box is named after the item plus "_BG". OnOptionChoiceSelected compares that name to
// tell a language pick from a resolution pick.
constexpr const char* LANGUAGE_ITEM = "LanguageName";

// The seven check boxes of the other list, in the order of the snapshot.
struct SOtherOption
{
    // Names the label window; the row around it gets the same name behind "BaseItem_".
    const char* szRow;
    const char* szLabel;
    const char* szCheckBox;
    // The key under which the host reads and writes the option.
    const char* szKey;
    // Whether an empty row goes before this one. It is false for the rows below the two alert
    // titles, which bring their own spacer.
    bool bSpacer;
    bool bDefault;
};
// The position in this table is the option's identity: it indexes m_apOtherCheckboxes and the
// snapshot's m_abOther, the handlers pass it as a literal 0 to 6, and FillOtherOptionsList puts
// its titles before 3 and 5. Moving an entry means changing those places too.
const SOtherOption OTHER_OPTIONS[7] = {
    {"RotateMinimapTitle", "ROTATE_MINI_MAP", "CheckRotateMiniMap", "Game/RotateMiniMap", true, false},
    {"StartVideoTitle", "VIDEO_START", "CheckStartVideo", "Cinematics/Enable", true, false},
    {"PregameChatDisplayTimeTitle", "OPTIONS_PREGAME_CHAT_DISPLAY_TIME", "CheckPreGameChatTime", "PreGameChat/Time",
     true, false},
    {"PregameChatFriendAlertTitle", "OPTIONS_PREGAME_CHAT_FRIEND_ALERT", "CheckPreGameFriendAlert",
     "PreGameChat/FriendNotification", false, true},
    {"IngameChatFriendAlertTitle", "OPTIONS_INGAME_CHAT_FRIEND_ALERT", "CheckInGameFriendAlert",
     "InGameChat/FriendNotification", false, false},
    {"PregameChatGuildAlertTitle", "OPTIONS_PREGAME_CHAT_GUILD_ALERT", "CheckPreGameGuildAlert",
     "PreGameChat/GuildNotification", false, true},
    {"IngameChatGuildAlertTitle", "OPTIONS_INGAME_CHAT_GUILD_ALERT", "CheckInGameGuildAlert",
     "InGameChat/GuildNotification", false, false},
};
// The languages of the drop list, French first, and their labels.
const std::pair<const char*, const char*> LANGUAGES[] = {{"Fra", "LANGUAGE_FRENCH"}, {"Eng", "LANGUAGE_ENGLISH"}};

CEGUI::Window* Find(const std::string& strName)
{
    return GuiData::GetWindow(strName);
}

CEGUI::Window* EventWindow(const CEGUI::EventArgs& args)
{
    // Other kinds of event arguments fail the cast and give null, which the handlers take as
    // nothing to do.
    const auto* pArgs = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    return pArgs != nullptr ? pArgs->window : nullptr;
}

CEGUI::Window* Create(const char* szType, const std::string& strName)
{
    // Starts as null, so a creation that ends before the assignment gives null back. Callers test
    // for it and leave out the widget or the row.
    CEGUI::Window* pWindow = nullptr;
    Sdk::GuiGuard("creating an option row",
                  [&] { pWindow = CEGUI::WindowManager::getSingleton().createWindow(szType, strName); });
    return pWindow;
}

CEGUI::UDim Scale(float f)
{
    // A pure fraction of the parent's size without a pixel part: Scale(0.25f) is a quarter of the
    // parent at whatever resolution.
    return CEGUI::UDim(f, 0.0f);
}

bool IsShown(const char* szName)
{
    const CEGUI::Window* pWindow = Find(szName);
    return pWindow != nullptr && pWindow->isVisible();
}

void ShowWindow(const char* szName, bool bShow)
{
    if (CEGUI::Window* pWindow = Find(szName))
        pWindow->setVisible(bShow);
}

void SetLabel(const char* szName, const std::string& strLabel)
{
    if (CEGUI::Window* pWindow = Find(szName))
        pWindow->setText(GuiData::GetLocalizedText(strLabel));
}

std::string ResolutionText(const std::pair<int, int>& kMode)
{
    // Two ints take at most 11 characters each, so with " x " and the terminator 26 of the 32
    // bytes can be used. The pair {1280, 720} gives "1280 x 720".
    char szText[32];
    std::snprintf(szText, sizeof(szText), "%d x %d", kMode.first, kMode.second);
    return szText;
}

std::string LanguageLabel(const std::string& strLanguage)
{
    for (const auto& [szCode, szLabel] : LANGUAGES)
        if (strLanguage == szCode)
            return szLabel;
    // A code that is not in the table is shown as English, so the box has a label whatever the
    // stored option holds.
    return LANGUAGES[1].second;
}

// A scroll bar's position as a ratio of its range, 0 without a range.
float ScrollRatio(const CEGUI::Window* pWindow)
{
    // The clamp keeps rounding at the ends of the bar from passing a volume outside 0 to 1 to the
    // host.
    return std::clamp(GuiData::GetScrollRatio(dynamic_cast<const CEGUI::Scrollbar*>(pWindow)), 0.0f, 1.0f);
}
} // namespace

COptionsScreenHost* GetOptionsScreenHost()
{
    return g_pOptionsScreenHost;
}

// The pointer is merely stored. Whoever sets it must set null or another host before the object
// goes, as the handlers fetch it anew on each event.
void SetOptionsScreenHost(COptionsScreenHost* pHost)
{
    g_pOptionsScreenHost = pHost;
}

// The answers of the options' question boxes, kept apart from the state so
// that a box still up when the state goes calls nothing.
struct CStateGuiStart::COptionAnswers : public CDialBoxOwner
{
    explicit COptionAnswers(CStateGuiStart* pState) : m_pState(pState) {}
    // Takes this owner's boxes off the manager, so a later click on one cannot reach the freed
    // state through m_pState. Without a manager there is nothing to forget.
    ~COptionAnswers() override
    {
        if (MarrakDialBoxManager* pBoxes = MarrakDialBoxManager::GetExistingInstance())
            pBoxes->ForgetOwner(this);
    }
    bool OnYes(const CEGUI::EventArgs& args) { return m_pState->SaveOptionChanges(args); }
    bool OnNo(const CEGUI::EventArgs& args) { return m_pState->RevertOptionChanges(args); }

    // A plain back pointer: the state holds this object in m_pOptionAnswers and drops it in
    // CloseOptions, so the state must outlive it.
    CStateGuiStart* m_pState;
};

// Joins the host's inputs folder and the name with a slash. Without a host the path is empty.
std::string CStateGuiStart::InputsFile(const char* szName) const
{
    const COptionsScreenHost* pHost = GetOptionsScreenHost();
    return pHost != nullptr ? pHost->GetInputsFolder() + "/" + szName : std::string();
}

void CStateGuiStart::ShowOptionsBox(const std::string& strTitle, const std::string& strText)
{
    // As the menus' other boxes: a failed save can be told apart in the log.
    Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "Start menus: box %.64s", strTitle.c_str());
    // No owner and no handlers go with the box, so nothing in this state is called when it is
    // confirmed.
    MarrakDialBoxManager::GetInstance()->ShowOkDialBox<COptionAnswers>(nullptr, nullptr, strTitle, strText, false, true,
                                                                       nullptr);
}

// Fails before any member is changed when there is no GUI actor or the layout does not load. After
// that the order counts: measure, read the files, fill the lists, choose the tab, then bind the
// fixed buttons.
bool CStateGuiStart::GotoOptions()
{
    auto* pGui = Sdk::DynamicCast<CActorGui>(GetActor());
    if (pGui == nullptr || !pGui->LoadLayout(OPTIONS_LAYOUT, true))
        return false;
    // Set once the layout is loaded. CloseOptions does nothing while this is false, so a failed
    // opening leaves nothing to tear down.
    m_bOptionsOpen = true;
    m_pOptionAnswers = std::make_shared<COptionAnswers>(this);
    int iWidth = 0;
    int iHeight = 0;
    GetGuiScreenSize(iWidth, iHeight);
    // A row is 2.1 percent of the screen height, in pixels: 1080 lines give 22.68. It is worked
    // out here once and used by AddOptionRow.
    m_fSmallItemHeight = static_cast<float>(iHeight) * 0.021f;
    SetLabel("PreGameOption/Window/Bando/Titre", "OPTIONS");
    ShowWindow("PreGameOption/Window/Bando/Titre/Quick", false);
    ShowWindow("PreGameOption/Window/Bando/Titre/GoButton", false);
    SetLabel("PreGameOption/Valider", "CONFIRM");
    SetLabel("PreGameOption/Annuler", "CANCEL");
    SetLabel("PreGameOption/Default", "DEFAULT");
    // The layout's sample rows are hidden but kept, as MeasureOptionTemplates reads their
    // positions to place the real rows.
    ShowWindow("PreGameOption/Window/backlist/ControlList/Item", false);
    ShowWindow("PreGameOption/Window/backlist/AudioVideoList/Item", false);
    // Must come before the fills, which place their widgets with the fractions this stores in
    // m_afOptionItemLayout.
    MeasureOptionTemplates();
    // The mouse layout the file holds is what a save of the other group keeps.
    m_bMouseSwapped = KeyBindings::IsMouseSwapped(Sdk::CPath(InputsFile(USER_INPUTS)));
    // Cleared before ShowControlOptions runs below: a flag left set would make SwitchOptionsTab
    // ask about unsaved changes while the screen opens.
    std::fill(std::begin(m_abOptionsModified), std::end(m_abOptionsModified), false);
    FillAudioVideoList();
    FillOtherOptionsList();
    // FillControlList reads its file only when there are no entries, so emptying them makes it
    // read what is on disk now.
    m_vBindingEntries.clear();
    FillControlList(USER_INPUTS);
    // The handler ignores its arguments, so an empty set does to choose the first tab through the
    // same path as a click.
    ShowControlOptions(CEGUI::EventArgs());
    SubscribeByName(OPTIONS_ROOT, SHORTCUT_HEAD, "SHORTCUT", "", true);
    Subscribe<&CStateGuiStart::ShowControlOptions>(GetWindow("PreGameOption/Window/ControlBut/button"), "MouseClick");
    Subscribe<&CStateGuiStart::ShowAudioVideoOptions>(GetWindow("PreGameOption/Window/AudioVideoBut/button"),
                                                      "MouseClick");
    Subscribe<&CStateGuiStart::ShowOtherOptions>(GetWindow("PreGameOption/Window/OtherBut/button"), "MouseClick");
    Subscribe<&CStateGuiStart::OnOptionsValidate>(GetWindow("PreGameOption/Valider"), "MouseClick");
    Subscribe<&CStateGuiStart::OnOptionsCancel>(GetWindow("PreGameOption/Annuler"), "MouseClick");
    Subscribe<&CStateGuiStart::OnOptionsDefault>(GetWindow("PreGameOption/Default"), "MouseClick");
    for (std::size_t i = 0; i < std::size(TAB_WINDOWS); ++i)
    {
        // The hint is bound to the tab's window and again to the button inside it. Both go under
        // OPTIONS_ROOT, the name CloseOptions uses to drop them together.
        SubscribeByName(OPTIONS_ROOT, TAB_WINDOWS[i], TAB_HINTS[i], "", true);
        SubscribeByName(OPTIONS_ROOT, std::string(TAB_WINDOWS[i]) + "/button", TAB_HINTS[i], "", true);
    }
    for (const char* szTab : TAB_WINDOWS)
        pGui->RegisterWindow(szTab);
    return true;
}

// Fills m_afOptionItemLayout with the templates' x and width as fractions of their parents. A
// template that is not in the layout leaves its entries as they were.
void CStateGuiStart::MeasureOptionTemplates()
{
    // Paired by position with s_kEntries below, so a name added or moved here needs the same
    // change there.
    static const char* const s_kTemplates[] = {
        "ControlList/Item/Commande",  "ControlList/Item/Short",           "AudioVideoList/Item",
        "AudioVideoList/Item/Reso",   "AudioVideoList/Item/List",         "AudioVideoList/Item/Full",
        "AudioVideoList/Item/Check",  "AudioVideoList/Item/BGS",          "AudioVideoList/Item/BGS/Scroll",
        "AudioVideoList/Item/Check1", "AudioVideoList/Item/List/buttSize"};
    // Entry of each template's x; "Check" also gives its y after its width.
    static const int s_kEntries[] = {0, 2, 4, 6, 8, 10, 12, 15, 17, 19, 21};
    for (std::size_t i = 0; i < std::size(s_kTemplates); ++i)
    {
        const CEGUI::Window* pTemplate = Find(std::string("PreGameOption/Window/backlist/") + s_kTemplates[i]);
        if (pTemplate == nullptr)
            continue;
        // For example "AudioVideoList/Item/List" is the fifth name, and its entry 8 puts x in [8]
        // and width in [9], where AddOptionChoiceItem reads them. "Check" fills [12], [13] and
        // [14], which is why the next one starts at 15. The last one writes [21] and [22], so the
        // array needs at least 23 floats.
        float* pfEntry = &m_afOptionItemLayout[s_kEntries[i]];
        pfEntry[0] = pTemplate->getXPosition().d_scale;
        pfEntry[1] = pTemplate->getWidth().d_scale;
        if (s_kEntries[i] == 12)
            pfEntry[2] = pTemplate->getYPosition().d_scale;
    }
}

// Makes the record that events are bound to. A null window gives null, so callers can pass the
// result of a creation without testing it first.
Sdk::CGuiWindow* CStateGuiStart::AddOptionWindow(CEGUI::Window* pWindow)
{
    auto pRecord = std::make_shared<Sdk::CGuiWindow>();
    if (pWindow == nullptr || !pRecord->Attach(pWindow, Sdk::GuiToStdString(pWindow->getNamePath(), 2)))
        return nullptr;
    // The vector shares ownership and keeps the record alive, so the returned plain pointer holds
    // until DestroyOptionWindows clears the vector, even when the vector grows.
    m_vOptionWindows.push_back(pRecord);
    return pRecord.get();
}

// Makes an empty row at the end of the list and returns it, or null when pList is not an item list
// or the row could not be made. The row spans the list, while its content stops 16 pixels short: a
// list 300 pixels wide gives a ContentWidth of 284, one narrower than 16 gives 0.
CEGUI::Window* CStateGuiStart::AddOptionRow(CEGUI::Window* pList, const std::string& strName)
{
    auto* pItemList = dynamic_cast<CEGUI::ItemListBase*>(pList);
    CEGUI::Window* pRow = pItemList != nullptr ? Create(ROW_LOOK, strName) : nullptr;
    auto* pEntry = dynamic_cast<CEGUI::ItemEntry*>(pRow);
    if (pEntry == nullptr)
        return nullptr;
    // Rows only carry other widgets, so a click must not mark one as the chosen item of the list.
    pEntry->setSelectable(false);
    pEntry->setHeight(CEGUI::UDim(0.0f, m_fSmallItemHeight));
    pEntry->setWidth(Scale(1.0f));
    // The content is as wide as the list shows, clear of its scroll bar.
    pEntry->setProperty("ContentWidth",
                        CEGUI::PropertyHelper<float>::toString(std::max(0.0f, pList->getPixelSize().d_width - 16.0f)));
    pItemList->addItem(pEntry);
    // A row takes the wheel from its list: the list scrolls for it.
    Subscribe<&CStateGuiStart::OnOptionListWheel>(AddOptionWindow(pEntry), "MouseWheel");
    return pEntry;
}

// The row or button under the mouse is passed on with the wheel's change, and GuiData scrolls the
// list from there. The event is answered as handled in either case.
bool CStateGuiStart::OnOptionListWheel(const CEGUI::EventArgs& args)
{
    if (const auto* pArgs = dynamic_cast<const CEGUI::MouseEventArgs*>(&args))
        GuiData::ScrollListByWheel(pArgs->window, pArgs->wheelChange);
    return true;
}

CEGUI::Window* CStateGuiStart::AddOptionSpacer(CEGUI::Window* pList)
{
    auto* pItemList = dynamic_cast<CEGUI::ItemListBase*>(pList);
    if (pItemList == nullptr)
        return nullptr;
    // The item count makes the name differ from the earlier spacers, since the lists only grow
    // while they are filled. In a list named L that holds 4 items the spacer is "L_VideLigne1_4".
    return AddOptionRow(pList, Sdk::GuiToStdString(pList->getName(), 2) + "_VideLigne1_" +
                                   std::to_string(pItemList->getItemCount()));
}

// Adds a text to a row or a button; fX and fWidth are fractions of that parent. A null parent
// gives null, so AddOptionTitleRow can hand over its row untested. strLabel goes through the
// localisation, so text that is already final has to be set afterwards, as FillControlList does
// for key names.
CEGUI::Window* CStateGuiStart::AddOptionLabel(CEGUI::Window* pRow, const std::string& strName,
                                              const std::string& strLabel, float fX, float fWidth, bool bRightAligned)
{
    CEGUI::Window* pLabel = pRow != nullptr ? Create(TEXT_LOOK, strName) : nullptr;
    if (pLabel == nullptr)
        return nullptr;
    pLabel->setText(GuiData::GetLocalizedText(strLabel));
    // The game's own texts: their colour markup is drawn.
    Sdk::SetGuiMarkupEnabled(*pLabel, true);
    pLabel->setProperty("Font", ROW_FONT);
    pLabel->setProperty("FrameEnabled", "false");
    pLabel->setProperty("BackgroundEnabled", "false");
    pLabel->setProperty("HorzFormatting", bRightAligned ? "RightAligned" : "LeftAligned");
    // CEGUI leaves disabled windows out when it looks for the window under the mouse, so clicks
    // and the wheel over the text reach the row or button beneath it.
    pLabel->setEnabled(false);
    // The rectangle takes edges, not sizes, so the width is added to x: 0.1 with a width of 0.3
    // ends at 0.4.
    pLabel->setArea(CEGUI::URect(Scale(fX), Scale(0.0f), Scale(fX + fWidth), Scale(1.0f)));
    pRow->addChild(pLabel);
    return pLabel;
}

// Returns the check box, or null when the row or the box could not be made. Callers bind the
// change handler after this returns, so the first selection marks nothing as modified.
CEGUI::Window* CStateGuiStart::AddOptionCheckBoxRow(CEGUI::Window* pList, const std::string& strRow,
                                                    const std::string& strLabel, const std::string& strCheckBox,
                                                    bool bSelected, bool bRightAligned, bool bSpacer)
{
    if (bSpacer)
        AddOptionSpacer(pList);
    CEGUI::Window* pRow = AddOptionRow(pList, "BaseItem_" + strRow);
    if (pRow == nullptr)
        return nullptr;
    const float* pf = m_afOptionItemLayout;
    // [4], [5] the item's x and width, [6], [7] the label's, [14] the
    // check's y, [19], [20] the right-aligned check's x and width.
    const float fLabelX = pf[6];
    const float fCheckWidth = pf[20];
    // The two layouts mirror each other. Right-aligned, the label fills its column and the box
    // stands in a column of its own. Otherwise the box takes the label's x and the text starts two
    // box widths further on: with x 0.05, box width 0.04 and item width 0.9, the box covers 0.05
    // to 0.09 and the label 0.13 to 0.9.
    if (bRightAligned)
        AddOptionLabel(pRow, strRow, strLabel, fLabelX, pf[7], true);
    else
        AddOptionLabel(pRow, strRow, strLabel, fLabelX + 2.0f * fCheckWidth, pf[5] - (fLabelX + 2.0f * fCheckWidth),
                       false);
    auto* pBox = dynamic_cast<CEGUI::ToggleButton*>(Create("ThalkLook/MarrakCheckbox", strCheckBox));
    if (pBox == nullptr)
        return nullptr;
    const float fX = bRightAligned ? pf[19] : fLabelX;
    pBox->setArea(CEGUI::URect(Scale(fX), Scale(pf[14]), Scale(fX + fCheckWidth), Scale(pf[14] + 0.9f)));
    pBox->setSelected(bSelected);
    pRow->addChild(pBox);
    return pBox;
}

// A title is a spacer and a row with nothing but a label. The label starts one check width right
// of the label column and ends at the item's width, so it stands out from the check rows below it.
CEGUI::Window* CStateGuiStart::AddOptionTitleRow(CEGUI::Window* pList, const std::string& strRow,
                                                 const std::string& strLabel)
{
    if (pList == nullptr || strRow.empty())
        return nullptr;
    AddOptionSpacer(pList);
    CEGUI::Window* pRow = AddOptionRow(pList, "BaseItem_" + strRow);
    const float* pf = m_afOptionItemLayout;
    return AddOptionLabel(pRow, strRow, strLabel, pf[6] + pf[20], pf[5] - (pf[6] + pf[20]), false);
}

// Returns the scroll bar, not the row, since callers bind to the bar and read it. In CEGUI the
// position runs from 0 to document minus page: 3 and 1 give 0 to 2, while 1000 and 100 give 0 to
// 900.
CEGUI::Window* CStateGuiStart::AddOptionSliderRow(CEGUI::Window* pList, const std::string& strRow,
                                                  const std::string& strLabel, const std::string& strBar,
                                                  float fDocument, float fPage, float fStep, float fPosition)
{
    AddOptionSpacer(pList);
    CEGUI::Window* pRow = AddOptionRow(pList, "BaseItem_" + strRow);
    if (pRow == nullptr)
        return nullptr;
    const float* pf = m_afOptionItemLayout;
    AddOptionLabel(pRow, strRow, strLabel, pf[6], pf[7], true);
    CEGUI::Window* pFrame = Create("ThalkLook/BlackFilterBox", strRow + "_BG");
    auto* pBar = dynamic_cast<CEGUI::Scrollbar*>(Create("ThalkLook/MarrakHorizontalScrollbar", strBar));
    if (pFrame == nullptr || pBar == nullptr)
        return nullptr;
    // The frame is placed in fractions of the row, the bar further down in fractions of the frame,
    // because the bar becomes the frame's child.
    pFrame->setArea(CEGUI::URect(Scale(pf[15]), Scale(0.1f), Scale(pf[15] + pf[16]), Scale(0.9f)));
    pFrame->setAlwaysOnTop(true);
    pBar->setArea(CEGUI::URect(Scale(pf[17]), Scale(0.0f), Scale(pf[17] + pf[18]), Scale(1.0f)));
    // Document and page come before the position: CEGUI limits a position to the range known at
    // that moment, so setting it first would pull it to 0.
    pBar->setDocumentSize(fDocument);
    pBar->setPageSize(fPage);
    pBar->setStepSize(fStep);
    pBar->setScrollPosition(fPosition);
    pFrame->addChild(pBar);
    pRow->addChild(pFrame);
    return pBar;
}

// Builds a drop list by hand: a box with a button, an arrow and the current text, and a hidden
// panel with the choices. strCurrent and vChoices are shown as given, so the caller localises
// them, while strLabel is a key that is localised here.
CEGUI::Window* CStateGuiStart::AddOptionChoiceItem(CEGUI::Window* pList, const std::string& strItem,
                                                   const std::string& strLabel, const std::string& strCurrent,
                                                   const std::vector<std::string>& vChoices)
{
    CEGUI::Window* pRow = AddOptionRow(pList, strItem + "_BaseItem");
    if (pRow == nullptr)
        return nullptr;
    const float* pf = m_afOptionItemLayout;
    AddOptionLabel(pRow, strItem + "_Title", strLabel, pf[6], pf[7], true);
    CEGUI::Window* pBox = Create("ThalkLook/BlackFilterBox", strItem + "_BG");
    // The child names are fixed because the handlers look them up: "Choices" to open the panel,
    // "Filter/Text" to show a pick, "Text" to revert. They may repeat from row to row, as CEGUI
    // wants names unique only among the children of one parent.
    CEGUI::Window* pButton = Create("ThalkLook/ListButton", "Filter");
    CEGUI::Window* pArrow = Create("ThalkLook/OpenCloseFilter", "Filter2");
    CEGUI::Window* pText = Create(TEXT_LOOK, "Text");
    if (pBox == nullptr || pButton == nullptr || pArrow == nullptr || pText == nullptr)
        return nullptr;
    pBox->setArea(CEGUI::URect(Scale(pf[8]), Scale(0.1f), Scale(pf[8] + pf[9]), Scale(0.9f)));
    pButton->setArea(CEGUI::URect(Scale(0.0f), Scale(0.0f), Scale(1.0f), Scale(1.0f)));
    pArrow->setArea(CEGUI::URect(Scale(pf[21]), Scale(0.0f), Scale(pf[21] + pf[22]), Scale(1.0f)));
    pText->setArea(CEGUI::URect(Scale(0.0f), Scale(0.0f), Scale(1.0f), Scale(1.0f)));
    pText->setProperty("Font", ROW_FONT);
    pText->setProperty("FrameEnabled", "false");
    pText->setProperty("BackgroundEnabled", "false");
    // The text covers the whole button, so clicks have to pass through it to reach the handler
    // bound to the button.
    pText->setProperty("MousePassThroughEnabled", "true");
    pText->setText(Sdk::GuiUtf8ToCegui(strCurrent));
    pButton->addChild(pText);
    pBox->addChild(pButton);
    pBox->addChild(pArrow);
    pRow->addChild(pBox);
    // The choices: one button each below the box, hidden until the box is
    // clicked, its ID its position plus one.
    CEGUI::Window* pChoices = Create("DefaultWindow", "Choices");
    // Without the panel the row still shows its current value; it just cannot be opened.
    if (pChoices == nullptr)
        return pRow;
    // The panel starts at the box's lower edge and is one box height tall per choice: 4 choices
    // reach from 1.0 to 5.0.
    pChoices->setArea(
        CEGUI::URect(Scale(0.0f), Scale(1.0f), Scale(1.0f), Scale(1.0f + static_cast<float>(vChoices.size()))));
    pChoices->setVisible(false);
    pChoices->setAlwaysOnTop(true);
    // The panel lies outside its parent's area, so clipping to the parent would leave nothing of
    // it to see.
    pChoices->setClippedByParent(false);
    pBox->addChild(pChoices);
    Subscribe<&CStateGuiStart::OnOptionChoiceOpened>(AddOptionWindow(pButton), "MouseClick");
    for (std::size_t i = 0; i < vChoices.size(); ++i)
    {
        CEGUI::Window* pChoice = Create("ThalkLook/Button", "Choice" + std::to_string(i));
        if (pChoice == nullptr)
            continue;
        // The choices share the panel's height evenly: the second of 4 covers 0.25 to 0.5. With no
        // choices the loop does not run, so there is no division by zero.
        const float fTop = static_cast<float>(i) / static_cast<float>(vChoices.size());
        pChoice->setArea(CEGUI::URect(Scale(0.0f), Scale(fTop), Scale(1.0f),
                                      Scale(fTop + 1.0f / static_cast<float>(vChoices.size()))));
        // An ID of 0 is what a CEGUI window has by default, so starting at 1 lets
        // OnOptionChoiceSelected tell a choice from a window without an ID.
        pChoice->setID(static_cast<unsigned int>(i + 1));
        pChoice->setProperty("Font", ROW_FONT);
        pChoice->setText(Sdk::GuiUtf8ToCegui(vChoices[i]));
        pChoices->addChild(pChoice);
        Subscribe<&CStateGuiStart::OnOptionChoiceSelected>(AddOptionWindow(pChoice), "MouseClick");
    }
    return pRow;
}

// The widgets are made with the host's present values, their handlers are bound next, and the
// snapshot comes last. Without the list or the host nothing is built.
void CStateGuiStart::FillAudioVideoList()
{
    CEGUI::Window* pList = Find(AUDIO_VIDEO_LIST);
    COptionsScreenHost* pHost = GetOptionsScreenHost();
    if (pList == nullptr || pHost == nullptr)
        return;
    AddOptionTitleRow(pList, "ItemTitreVideo", "OPTIONVIDEO");
    AddOptionSpacer(pList);
    // Kept as a member because a pick comes back as a position in this list. The choices are made
    // from it in the same order.
    m_vAudioVideoModes = pHost->GetVideoModes();
    std::vector<std::string> vModes;
    for (const auto& kMode : m_vAudioVideoModes)
        vModes.push_back(ResolutionText(kMode));
    AddOptionChoiceItem(pList, RESOLUTION_ITEM, "SCREEN_RESOLUTION", ResolutionText(pHost->GetVideoResolution()),
                        vModes);
    m_pFullscreenCheckbox = AddOptionCheckBoxRow(pList, "FullscreenBox", "FULLSCREEN", "CheckBoxFullscreen",
                                                 pHost->IsFullscreen(), true, true);
    // The slider has the three positions 0, 1 and 2, so a host value outside them is brought to
    // the nearer end before it is shown.
    m_pTextureSlider = AddOptionSliderRow(pList, "TextureMode", "Texture", "sliderTextureMode", 3.0f, 1.0f, 1.0f,
                                          static_cast<float>(std::clamp(pHost->GetTexturesQuality(), 0, 2)));
    m_pGlowCheckbox = AddOptionCheckBoxRow(pList, "GlowBox", "Glow", "CheckBoxGlow",
                                           pHost->GetOptionBool("PostProcess/Polish/Enable", false, false), true, true);
    AddOptionTitleRow(pList, "ItemTitreSon", "OPTIONAUDIO");
    m_pMusicSlider =
        AddOptionSliderRow(pList, "VolumeMusique", "VOLUME_MUSIQUE", "slidermusique", 1000.0f, 100.0f, 10.0f, 0.0f);
    m_pSoundSlider =
        AddOptionSliderRow(pList, "VolumeSonore", "VOLUME_SONORE", "slidersonor", 1000.0f, 100.0f, 10.0f, 0.0f);
    // Moved before their handlers are bound: opening changes nothing.
    GuiData::SetScrollRatio(dynamic_cast<CEGUI::Scrollbar*>(m_pMusicSlider),
                            pHost->GetSoundVolume(COptionsScreenHost::SOUND_GROUP_MUSIC));
    GuiData::SetScrollRatio(dynamic_cast<CEGUI::Scrollbar*>(m_pSoundSlider),
                            pHost->GetSoundVolume(COptionsScreenHost::SOUND_GROUP_FX));
    // Both volume bars share one handler, which compares the event's window with the stored
    // pointers to find its sound group.
    Subscribe<&CStateGuiStart::OnVolumeSliderChanged>(AddOptionWindow(m_pMusicSlider), "ScrollPosChanged");
    Subscribe<&CStateGuiStart::OnVolumeSliderChanged>(AddOptionWindow(m_pSoundSlider), "ScrollPosChanged");
    Subscribe<&CStateGuiStart::OnTextureQualityChanged>(AddOptionWindow(m_pTextureSlider), "ScrollPosChanged");
    Subscribe<&CStateGuiStart::OnGlowChanged>(AddOptionWindow(m_pGlowCheckbox), "CheckStateChanged");
    Subscribe<&CStateGuiStart::OnFullscreenChanged>(AddOptionWindow(m_pFullscreenCheckbox), "CheckStateChanged");
    // The host still holds the values from before this screen's changes, so this is the state a
    // revert goes back to.
    TakeOptionSnapshot();
}

void CStateGuiStart::FillOtherOptionsList()
{
    CEGUI::Window* pList = Find(OTHER_LIST);
    COptionsScreenHost* pHost = GetOptionsScreenHost();
    if (pList == nullptr || pHost == nullptr)
        return;
    AddOptionSpacer(pList);
    std::vector<std::string> vLanguages;
    // The labels go in table order, so a picked position leads straight back to the language's
    // code.
    for (const auto& kLanguage : LANGUAGES)
        vLanguages.push_back(GuiData::ToStdString(GuiData::GetLocalizedText(kLanguage.second)));
    AddOptionChoiceItem(pList, LANGUAGE_ITEM, "OPTION_LANGUAGE",
                        GuiData::ToStdString(GuiData::GetLocalizedText(LanguageLabel(pHost->GetLanguageOption()))),
                        vLanguages);
    for (std::size_t i = 0; i < std::size(OTHER_OPTIONS); ++i)
    {
        const SOtherOption& kOption = OTHER_OPTIONS[i];
        // The two titles split the table: 0 to 2 stand alone, 3 and 4 are the friend alerts, 5 and
        // 6 the guild alerts.
        if (i == 3)
            AddOptionTitleRow(pList, "FriendAlertTitle", "OPTIONS_FRIEND_CONNECTION");
        if (i == 5)
            AddOptionTitleRow(pList, "GuildAlertTitle", "OPTIONS_GUILD_CONNECTION");
        // The chat's notifications are made on first use; the others are
        // the game's own options.
        const bool bCreate = i >= 2;
        // Stored at the option's own index, so RevertOptionGroups can set the boxes back in one
        // loop. An entry is null when its row could not be made.
        m_apOtherCheckboxes[i] = AddOptionCheckBoxRow(pList, kOption.szRow, kOption.szLabel, kOption.szCheckBox,
                                                      pHost->GetOptionBool(kOption.szKey, bCreate, kOption.bDefault),
                                                      false, kOption.bSpacer);
    }
    Subscribe<&CStateGuiStart::OnRotateMiniMapOption>(AddOptionWindow(m_apOtherCheckboxes[0]), "CheckStateChanged");
    Subscribe<&CStateGuiStart::OnCinematicsOption>(AddOptionWindow(m_apOtherCheckboxes[1]), "CheckStateChanged");
    Subscribe<&CStateGuiStart::OnPreGameChatTimeOption>(AddOptionWindow(m_apOtherCheckboxes[2]), "CheckStateChanged");
    Subscribe<&CStateGuiStart::OnPreGameFriendAlertOption>(AddOptionWindow(m_apOtherCheckboxes[3]),
                                                           "CheckStateChanged");
    Subscribe<&CStateGuiStart::OnInGameFriendAlertOption>(AddOptionWindow(m_apOtherCheckboxes[4]), "CheckStateChanged");
    Subscribe<&CStateGuiStart::OnPreGameGuildAlertOption>(AddOptionWindow(m_apOtherCheckboxes[5]), "CheckStateChanged");
    Subscribe<&CStateGuiStart::OnInGameGuildAlertOption>(AddOptionWindow(m_apOtherCheckboxes[6]), "CheckStateChanged");
    // The snapshot covers the options of both lists and reads the host alone, so taking it here as
    // well means it exists even if the audio and video list was not there to be filled.
    TakeOptionSnapshot();
}

// Copies the options from the host, not from the widgets. It runs after the fills and after a
// successful save, so a revert leads back to the last saved values and not to those from when the
// screen opened.
void CStateGuiStart::TakeOptionSnapshot()
{
    const COptionsScreenHost* pHost = GetOptionsScreenHost();
    if (pHost == nullptr)
        return;
    COptionSnapshot& k = m_kOptionSnapshot;
    k.m_fMusicVolume = pHost->GetSoundVolume(COptionsScreenHost::SOUND_GROUP_MUSIC);
    k.m_fSoundVolume = pHost->GetSoundVolume(COptionsScreenHost::SOUND_GROUP_FX);
    k.m_iTextureQuality = pHost->GetTexturesQuality();
    k.m_bGlow = pHost->GetOptionBool("PostProcess/Polish/Enable", false, false);
    k.m_fGamma = pHost->GetGamma();
    k.m_kResolution = pHost->GetVideoResolution();
    k.m_strLanguage = pHost->GetLanguageOption();
    for (std::size_t i = 0; i < std::size(OTHER_OPTIONS); ++i)
        k.m_abOther[i] = pHost->GetOptionBool(OTHER_OPTIONS[i].szKey, i >= 2, OTHER_OPTIONS[i].bDefault);
}

// Fills or refreshes the list from m_vBindingEntries, where row n stands for entry n. strFile is
// read only when the entries are empty: callers clear them first to load a file, or leave them to
// redraw what is in memory. Rows that exist get new texts, so scrolling and handlers survive a
// refresh.
void CStateGuiStart::FillControlList(const std::string& strFile)
{
    if (m_vBindingEntries.empty())
        m_vBindingEntries = KeyBindings::ReadFile(Sdk::CPath(InputsFile(strFile.c_str())));
    CEGUI::Window* pList = Find(CONTROL_LIST);
    auto* pItemList = dynamic_cast<CEGUI::ItemListBase*>(pList);
    if (pItemList == nullptr)
        return;
    const auto localise = [](const std::string& strLabel)
    { return GuiData::ToStdString(GuiData::GetLocalizedText(strLabel)); };
    const float* pf = m_afOptionItemLayout;
    for (std::size_t n = 0; n < m_vBindingEntries.size(); ++n)
    {
        const CBindingEntry& entry = m_vBindingEntries[n];
        // Rows are named by their index: names from the file never become window names.
        const std::string strRow = "Row" + std::to_string(n);
        CEGUI::Window* pRow = nullptr;
        // Looks for the row by name, since the list can hold it from an earlier fill. The search
        // ends as soon as pRow is set.
        for (std::size_t i = 0; i < pItemList->getItemCount() && pRow == nullptr; ++i)
            if (pItemList->getItemFromIndex(i)->getName() == strRow)
                pRow = pItemList->getItemFromIndex(i);
        if (pRow == nullptr)
        {
            pRow = AddOptionRow(pList, strRow);
            if (pRow == nullptr)
                continue;
            // Rows 1, 3, 5 and so on are tinted; header rows count too, so the stripes run through
            // the whole list.
            if (n % 2 == 1)
                pRow->setLookNFeel(ROW_LOOK_TINTED);
            // The row and the button inside it carry the entry's index as ID, so a double click on
            // either leads to the same entry.
            pRow->setID(static_cast<unsigned int>(n));
            pRow->setProperty("InheritsAlpha", "False");
        }
        if (entry.m_bHeader)
        {
            // getChild throws in CEGUI when the name is missing, hence the isChild test before it.
            CEGUI::Window* pName = pRow->isChild("Name") ? pRow->getChild("Name") : nullptr;
            if (pName == nullptr)
                pName = AddOptionLabel(pRow, "Name", entry.m_strGroup, pf[0], pf[1], true);
            // The label is made with the plain group name and then gets it again inside colour
            // markup, so new and existing header rows end up with the same text.
            if (pName != nullptr)
                pName->setText(Sdk::GuiUtf8ToCegui("#color#FFFBC82F" + localise(entry.m_strGroup) + "#/color#"));
            continue;
        }
        const std::string strKey = KeyBindings::KeyText(entry, localise);
        // A row that has its button already also has its handlers, so new texts are enough.
        // Binding again would run OpenKeyRegister twice per double click.
        if (pRow->isChild("Button"))
        {
            CEGUI::Window* pButton = pRow->getChild("Button");
            pButton->getChild("Name")->setText(GuiData::GetLocalizedText(entry.m_strCommand));
            pButton->getChild("Key")->setText(Sdk::GuiUtf8ToCegui(strKey));
            continue;
        }
        CEGUI::Window* pButton = Create("ThalkLook/ListButton", "Button");
        if (pButton == nullptr)
            continue;
        pButton->setArea(CEGUI::URect(Scale(0.0f), Scale(0.0f), Scale(1.0f), Scale(1.0f)));
        pButton->setID(static_cast<unsigned int>(n));
        pRow->addChild(pButton);
        AddOptionLabel(pButton, "Name", entry.m_strCommand, pf[0], pf[1], true);
        // Made empty and filled afterwards: AddOptionLabel would send the key's name through the
        // localisation, but KeyText has already localised the parts that need it.
        CEGUI::Window* pKey = AddOptionLabel(pButton, "Key", "", pf[2], pf[3], false);
        if (pKey != nullptr)
            pKey->setText(Sdk::GuiUtf8ToCegui(strKey));
        Subscribe<&CStateGuiStart::OpenKeyRegister>(AddOptionWindow(pRow), "MouseDoubleClick");
        Sdk::CGuiWindow* pButtonRecord = AddOptionWindow(pButton);
        Subscribe<&CStateGuiStart::OpenKeyRegister>(pButtonRecord, "MouseDoubleClick");
        // The button covers the whole row and gets the wheel in its place, so it needs the row's
        // scrolling handler as well.
        Subscribe<&CStateGuiStart::OnOptionListWheel>(pButtonRecord, "MouseWheel");
        if (auto* pGui = Sdk::DynamicCast<CActorGui>(GetActor()))
        {
            // DestroyOptionWindows undoes this with UnregisterLayoutWindows for the same record.
            pGui->RegisterWindowInputs(pButtonRecord);
            pGui->RegisterRollOverSound(pButtonRecord);
        }
    }
}

// Shows one list and hides the other two. With unsaved changes it also puts up a question, but
// does not wait for it: the tab changes at once, and the answer arrives later through
// COptionAnswers.
void CStateGuiStart::SwitchOptionsTab(int iTab)
{
    if (std::any_of(std::begin(m_abOptionsModified), std::end(m_abOptionsModified), [](bool b) { return b; }) &&
        m_pOptionAnswers)
    {
        MarrakDialBoxManager::GetInstance()->ShowYesNoDialBox(m_pOptionAnswers.get(), &COptionAnswers::OnYes,
                                                              &COptionAnswers::OnNo, "ASKSAVECHANGE_TITLE",
                                                              "ASKSAVECHANGE_DESC", false);
    }
    // The entries can be empty here, and then they are read again before the list is shown.
    if (iTab == OPTION_GROUP_KEYS && m_vBindingEntries.empty())
        FillControlList(USER_INPUTS);
    if (CEGUI::Window* pHead = Find(SHORTCUT_HEAD))
    {
        // The audio and video list has titles of its own, so the shared column head is shown on
        // the other two tabs only, with a text for each.
        pHead->setVisible(iTab != OPTION_GROUP_AUDIO_VIDEO);
        pHead->setText(GuiData::GetLocalizedText(iTab == OPTION_GROUP_KEYS ? "ACTIONKEY" : "OTHEROPTION"));
    }
    ShowWindow(HEADER, iTab != OPTION_GROUP_AUDIO_VIDEO);
    for (int i = 0; i < 3; ++i)
    {
        ShowWindow(LISTS[i], i == iTab);
        if (auto* pTab = dynamic_cast<CEGUI::TabButton*>(Find(std::string(TAB_WINDOWS[i]) + "/button")))
            pTab->setSelected(i == iTab);
    }
    ShowWindow("PreGameOption/Valider", true);
    ShowWindow("PreGameOption/Annuler", true);
    // The button belongs to the key tab, since OnOptionsDefault loads default bindings and no
    // default for the other settings.
    ShowWindow("PreGameOption/Default", iTab == OPTION_GROUP_KEYS);
}

bool CStateGuiStart::ShowControlOptions(const CEGUI::EventArgs&)
{
    SwitchOptionsTab(OPTION_GROUP_KEYS);
    return true;
}

bool CStateGuiStart::ShowAudioVideoOptions(const CEGUI::EventArgs&)
{
    SwitchOptionsTab(OPTION_GROUP_AUDIO_VIDEO);
    return true;
}

bool CStateGuiStart::ShowOtherOptions(const CEGUI::EventArgs&)
{
    SwitchOptionsTab(OPTION_GROUP_OTHER);
    return true;
}

// Writes the bindings, applies them together with the input contexts file, then has the host
// reload. True lets the caller clear the keys' modified flag; false keeps it set, after a box has
// told why.
bool CStateGuiStart::SaveKeyBindings()
{
    const Sdk::CPath user(InputsFile(USER_INPUTS));
    switch (KeyBindings::SaveEntries(m_vBindingEntries, user))
    {
    case KeyBindings::ESave::NEED_KEY:
        ShowOptionsBox("TITLE_KeyNotDefine", "TEXT_KeyNotDefine");
        return false;
    case KeyBindings::ESave::NOT_WRITTEN:
        ShowOptionsBox("TITLE_OPTIONS_NOT_SAVED", "TEXT_OPTIONS_NOT_SAVED");
        return false;
    // Having no file counts as done: no box is shown, nothing is applied and the group stops being
    // modified.
    case KeyBindings::ESave::NO_FILE:
        return true;
    case KeyBindings::ESave::SAVED:
        break;
    }
    // Runs after the user's file is written, because it works from that file. A failure here is
    // told to the player like a failed write, although the bindings are on disk by then.
    if (!KeyBindings::ApplyUserInputFiles(user, Sdk::CPath(InputsFile(INPUT_CONTEXTS))))
    {
        ShowOptionsBox("TITLE_OPTIONS_NOT_SAVED", "TEXT_OPTIONS_NOT_SAVED");
        return false;
    }
    if (COptionsScreenHost* pHost = GetOptionsScreenHost())
        pHost->ReloadInputContexts();
    return true;
}

// Every modified group is saved; a group that could not be is left
// modified. The language switch comes last: its rebuild asks nothing.
bool CStateGuiStart::SaveOptionGroups(bool bReportSaved)
{
    COptionsScreenHost* pHost = GetOptionsScreenHost();
    if (pHost == nullptr)
        return false;
    // Set by the audio, video and other settings only. The closing message and the language switch
    // depend on it, so a save of key bindings alone brings neither.
    bool bSaved = false;
    bool bFailed = false;
    // The host's SaveOptions writes both groups in one go, so they are saved together and their
    // flags fall together.
    if (m_abOptionsModified[OPTION_GROUP_OTHER] || m_abOptionsModified[OPTION_GROUP_AUDIO_VIDEO])
    {
        const bool bOther = m_abOptionsModified[OPTION_GROUP_OTHER];
        const Sdk::CPath user(InputsFile(USER_INPUTS));
        // The mouse layout matters only when the other group was changed; if not, the step is
        // skipped and counts as done. The conditions stop at the first failure, so the host's
        // options are not written when the mouse bindings could not be, and both flags stay set.
        const bool bMouse = !bOther || (KeyBindings::SaveMouseBindings(user, m_bMouseSwapped) &&
                                        KeyBindings::ApplyUserInputFiles(user, Sdk::CPath(InputsFile(INPUT_CONTEXTS))));
        if (bMouse && pHost->SaveOptions())
        {
            m_abOptionsModified[OPTION_GROUP_OTHER] = false;
            m_abOptionsModified[OPTION_GROUP_AUDIO_VIDEO] = false;
            // From here on a revert goes back to what was just saved.
            TakeOptionSnapshot();
            bSaved = true;
        }
        else
        {
            bFailed = true;
            ShowOptionsBox("TITLE_OPTIONS_NOT_SAVED", "TEXT_OPTIONS_NOT_SAVED");
        }
    }
    // Tried even when the block above failed, so one group's trouble does not hold back the other.
    if (m_abOptionsModified[OPTION_GROUP_KEYS])
    {
        if (SaveKeyBindings())
            m_abOptionsModified[OPTION_GROUP_KEYS] = false;
        else
            bFailed = true;
    }
    if (bSaved && pHost->GetCurrentLanguage() != pHost->GetLanguageOption())
    {
        // The side panels and this screen again in the new language, on the same tab.
        const bool abShown[3] = {IsShown(CONTROL_LIST), IsShown(AUDIO_VIDEO_LIST), IsShown(OTHER_LIST)};
        // The visible tab was noted before this call because the reload builds the windows anew. A
        // failed reload leaves the tab as it is.
        if (ReloadLanguage(pHost->GetLanguageOption()))
            SwitchOptionsTab(abShown[1]   ? OPTION_GROUP_AUDIO_VIDEO
                             : abShown[2] ? OPTION_GROUP_OTHER
                                          : OPTION_GROUP_KEYS);
    }
    // Told once the texts are the chosen language's.
    if (bSaved && bReportSaved && !bFailed)
        ShowOptionsBox("CHANGERSAVED_TITLE", "CHANGERSAVED_DESC");
    return !bFailed;
}

bool CStateGuiStart::OnOptionsValidate(const CEGUI::EventArgs&)
{
    // Passes on whether everything was saved, while SaveOptionChanges, the question box's Yes,
    // answers true in either case.
    return SaveOptionGroups(true);
}

bool CStateGuiStart::SaveOptionChanges(const CEGUI::EventArgs&)
{
    SaveOptionGroups(true);
    return true;
}

// Puts the flagged groups back to their last saved state and leaves the others alone. The host
// gets its old values first, then the widgets are moved to match. Fullscreen is not part of this,
// as that box takes effect at once.
void CStateGuiStart::RevertOptionGroups()
{
    COptionsScreenHost* pHost = GetOptionsScreenHost();
    if (pHost == nullptr)
        return;
    const COptionSnapshot& k = m_kOptionSnapshot;
    // Moving sliders and boxes fires the same events as the player's hand. Unmuted, the handlers
    // would write to the host again, flag the groups and put up restart boxes.
    m_bOptionHandlersMuted = true;
    if (m_abOptionsModified[OPTION_GROUP_KEYS])
    {
        // With the entries empty, FillControlList reads the user's file again and writes the old
        // keys into the rows that exist.
        m_vBindingEntries.clear();
        FillControlList(USER_INPUTS);
    }
    if (m_abOptionsModified[OPTION_GROUP_AUDIO_VIDEO])
    {
        pHost->SetSoundVolume(COptionsScreenHost::SOUND_GROUP_FX, std::clamp(k.m_fSoundVolume, 0.0f, 1.0f));
        pHost->SetSoundVolume(COptionsScreenHost::SOUND_GROUP_MUSIC, std::clamp(k.m_fMusicVolume, 0.0f, 1.0f));
        pHost->SetGamma(k.m_fGamma);
        pHost->SetVideoResolution(k.m_kResolution);
        pHost->SetTexturesQuality(k.m_iTextureQuality);
        pHost->SetOptionBool("PostProcess/Polish/Enable", k.m_bGlow);
        GuiData::SetScrollRatio(dynamic_cast<CEGUI::Scrollbar*>(m_pMusicSlider), k.m_fMusicVolume);
        GuiData::SetScrollRatio(dynamic_cast<CEGUI::Scrollbar*>(m_pSoundSlider), k.m_fSoundVolume);
        if (auto* pBar = dynamic_cast<CEGUI::Scrollbar*>(m_pTextureSlider))
            pBar->setScrollPosition(static_cast<float>(std::clamp(k.m_iTextureQuality, 0, 2)));
        if (auto* pBox = dynamic_cast<CEGUI::ToggleButton*>(m_pGlowCheckbox))
            pBox->setSelected(k.m_bGlow);
        // The resolution is the only choice row in this list, so the first child named "Text" is
        // its current value. In the other list the same holds for the language.
        if (CEGUI::Window* pRow = Find(AUDIO_VIDEO_LIST))
            if (CEGUI::Window* pText = pRow->getChildRecursive("Text"))
                pText->setText(Sdk::GuiUtf8ToCegui(ResolutionText(k.m_kResolution)));
    }
    if (m_abOptionsModified[OPTION_GROUP_OTHER])
    {
        pHost->SetLanguageOption(k.m_strLanguage);
        // The mouse layout is not in the snapshot; its saved state is the file itself, read as in
        // GotoOptions.
        m_bMouseSwapped = KeyBindings::IsMouseSwapped(Sdk::CPath(InputsFile(USER_INPUTS)));
        for (std::size_t i = 0; i < std::size(OTHER_OPTIONS); ++i)
        {
            pHost->SetOptionBool(OTHER_OPTIONS[i].szKey, k.m_abOther[i]);
            if (auto* pBox = dynamic_cast<CEGUI::ToggleButton*>(m_apOtherCheckboxes[i]))
                pBox->setSelected(k.m_abOther[i]);
        }
        if (CEGUI::Window* pRow = Find(OTHER_LIST))
            if (CEGUI::Window* pText = pRow->getChildRecursive("Text"))
                pText->setText(GuiData::GetLocalizedText(LanguageLabel(k.m_strLanguage)));
    }
    m_bOptionHandlersMuted = false;
    // Asked before the flags are cleared below, so a cancel with nothing changed shows no message.
    if (std::any_of(std::begin(m_abOptionsModified), std::end(m_abOptionsModified), [](bool b) { return b; }))
        ShowOptionsBox("CHANGERREVERTED_TITLE", "CHANGERREVERTED_DESC");
    std::fill(std::begin(m_abOptionsModified), std::end(m_abOptionsModified), false);
}

bool CStateGuiStart::OnOptionsCancel(const CEGUI::EventArgs&)
{
    RevertOptionGroups();
    // Reports the click as not handled, unlike RevertOptionChanges, which does the same work for
    // the question box's No.
    return false;
}

bool CStateGuiStart::RevertOptionChanges(const CEGUI::EventArgs&)
{
    RevertOptionGroups();
    return true;
}

// Loads the default bindings into the rows and writes them to the user's file at once, without
// waiting for the confirm button.
bool CStateGuiStart::OnOptionsDefault(const CEGUI::EventArgs&)
{
    if (Find(CONTROL_LIST) != nullptr)
    {
        m_vBindingEntries.clear();
        FillControlList(USER_INPUTS_DEFAULT);
        // The flag ends up set only if the save failed, so the player can try again or revert to
        // the file.
        m_abOptionsModified[OPTION_GROUP_KEYS] = !SaveKeyBindings();
    }
    m_abOptionsModified[OPTION_GROUP_AUDIO_VIDEO] = false;
    m_abOptionsModified[OPTION_GROUP_OTHER] = false;
    return true;
}

// Releases the records, not the CEGUI windows. It has to run before ResetOptionList destroys those
// windows, so that handlers and inputs are taken off while they still exist.
void CStateGuiStart::DestroyOptionWindows()
{
    auto* pGui = Sdk::DynamicCast<CActorGui>(GetActor());
    for (const auto& pRecord : m_vOptionWindows)
    {
        if (pGui != nullptr && pGui->GetGuiInputs() != nullptr)
            pGui->UnregisterLayoutWindows(pRecord.get());
        Unsubscribe(pRecord.get());
    }
    m_vOptionWindows.clear();
}

void CStateGuiStart::ResetOptionList(const char* szList)
{
    auto* pList = dynamic_cast<CEGUI::ItemListBase*>(Find(szList));
    // Takes the first item until the list is empty, as the later ones move up after each removal.
    // A missing list skips the loop.
    while (pList != nullptr && pList->getItemCount() > 0)
    {
        CEGUI::ItemEntry* pItem = pList->getItemFromIndex(0);
        pList->removeItem(pItem);
        CEGUI::WindowManager::getSingleton().destroyWindow(pItem);
    }
}

// Returns whether the screen is closed. Calling it on a closed screen is harmless and gives true.
bool CStateGuiStart::CloseOptions(bool bForce)
{
    if (!m_bOptionsOpen)
        return true;
    // Unless forced, unsaved changes keep the screen open and put up the question. The answer
    // saves or reverts but does not close, so the caller has to ask again afterwards.
    if (!bForce && m_pOptionAnswers &&
        std::any_of(std::begin(m_abOptionsModified), std::end(m_abOptionsModified), [](bool b) { return b; }))
    {
        MarrakDialBoxManager::GetInstance()->ShowYesNoDialBox(m_pOptionAnswers.get(), &COptionAnswers::OnYes,
                                                              &COptionAnswers::OnNo, "ASKSAVECHANGE_TITLE",
                                                              "ASKSAVECHANGE_DESC", false);
        return false;
    }
    CloseKeyRegister();
    m_vBindingEntries.clear();
    // Handlers go before the rows, and the rows before the layout that holds the lists.
    DestroyOptionWindows();
    UnsubscribeByName(OPTIONS_ROOT);
    RemoveSubscriptions(OPTIONS_ROOT);
    for (const char* szList : LISTS)
        ResetOptionList(szList);
    // These windows went with the rows above. With null here FollowFullscreen finds no box and
    // returns, even if it is called after closing.
    m_pMusicSlider = m_pSoundSlider = m_pTextureSlider = m_pGlowCheckbox = m_pFullscreenCheckbox = nullptr;
    std::fill(std::begin(m_apOtherCheckboxes), std::end(m_apOtherCheckboxes), nullptr);
    std::fill(std::begin(m_abOptionsModified), std::end(m_abOptionsModified), false);
    // Destroying the answers object also makes the box manager forget it, so a question still on
    // the screen has nobody left to call.
    m_pOptionAnswers.reset();
    if (auto* pGui = Sdk::DynamicCast<CActorGui>(GetActor()))
        pGui->UnloadLayout(OPTIONS_LAYOUT, true);
    m_bOptionsOpen = false;
    return true;
}

// The volume is set while the bar moves, so the player hears the change before saving. The flag
// makes sure it can still be saved or reverted.
bool CStateGuiStart::OnVolumeSliderChanged(const CEGUI::EventArgs& args)
{
    COptionsScreenHost* pHost = GetOptionsScreenHost();
    CEGUI::Window* pWindow = EventWindow(args);
    if (m_bOptionHandlersMuted || pHost == nullptr || pWindow == nullptr)
        return true;
    m_abOptionsModified[OPTION_GROUP_AUDIO_VIDEO] = true;
    if (pWindow == m_pSoundSlider)
        pHost->SetSoundVolume(COptionsScreenHost::SOUND_GROUP_FX, ScrollRatio(pWindow));
    else if (pWindow == m_pMusicSlider)
        pHost->SetSoundVolume(COptionsScreenHost::SOUND_GROUP_MUSIC, ScrollRatio(pWindow));
    return true;
}

bool CStateGuiStart::OnTextureQualityChanged(const CEGUI::EventArgs& args)
{
    COptionsScreenHost* pHost = GetOptionsScreenHost();
    const auto* pBar = dynamic_cast<const CEGUI::Scrollbar*>(EventWindow(args));
    if (m_bOptionHandlersMuted || pHost == nullptr || pBar == nullptr)
        return true;
    // The cut to int gives steps: a bar dragged to 1.6 counts as 1, so small movements within a
    // step end at the comparison below.
    const int iQuality = static_cast<int>(pBar->getScrollPosition());
    // A restart box only for a real change.
    if (iQuality == pHost->GetTexturesQuality())
        return true;
    pHost->SetTexturesQuality(iQuality);
    m_abOptionsModified[OPTION_GROUP_AUDIO_VIDEO] = true;
    ShowOptionsBox("TITLE_NEEDRESTART", "TEXT_NEEDRESTART");
    return true;
}

bool CStateGuiStart::OnGlowChanged(const CEGUI::EventArgs& args)
{
    COptionsScreenHost* pHost = GetOptionsScreenHost();
    const auto* pBox = dynamic_cast<const CEGUI::ToggleButton*>(EventWindow(args));
    if (m_bOptionHandlersMuted || pHost == nullptr || pBox == nullptr)
        return true;
    // A box that shows what the host already has changes nothing, so no flag is set and no restart
    // message appears.
    if (pBox->isSelected() == pHost->GetOptionBool("PostProcess/Polish/Enable", false, false))
        return true;
    pHost->SetOptionBool("PostProcess/Polish/Enable", pBox->isSelected());
    m_abOptionsModified[OPTION_GROUP_AUDIO_VIDEO] = true;
    ShowOptionsBox("TITLE_NEEDRESTART", "TEXT_NEEDRESTART");
    return true;
}

// Like Alt+Return, the box needs no restart and no Valider: the mode
// changes at once and the options keep it, so Annuler leaves it.
bool CStateGuiStart::OnFullscreenChanged(const CEGUI::EventArgs& args)
{
    COptionsScreenHost* pHost = GetOptionsScreenHost();
    const auto* pBox = dynamic_cast<const CEGUI::ToggleButton*>(EventWindow(args));
    // The comparison with the host also ends the round trip when the box is merely following a
    // mode that changed elsewhere.
    if (m_bOptionHandlersMuted || pHost == nullptr || pBox == nullptr || pBox->isSelected() == pHost->IsFullscreen())
        return true;
    pHost->SetFullscreen(pBox->isSelected());
    return true;
}

// Brings the check box in line with the host's mode. It is muted around the change so that the
// box's own event does not ask the host for the mode again.
void CStateGuiStart::FollowFullscreen()
{
    const COptionsScreenHost* pHost = GetOptionsScreenHost();
    auto* pBox = dynamic_cast<CEGUI::ToggleButton*>(m_pFullscreenCheckbox);
    if (pHost == nullptr || pBox == nullptr || pBox->isSelected() == pHost->IsFullscreen())
        return;
    m_bOptionHandlersMuted = true;
    pBox->setSelected(pHost->IsFullscreen());
    m_bOptionHandlersMuted = false;
}

bool CStateGuiStart::OnOptionChoiceOpened(const CEGUI::EventArgs& args)
{
    CEGUI::Window* pButton = EventWindow(args);
    // AddOptionChoiceItem puts the button and the "Choices" panel side by side in one box, so the
    // panel is found through the button's parent.
    CEGUI::Window* pBox = pButton != nullptr ? pButton->getParent() : nullptr;
    if (pBox != nullptr && pBox->isChild("Choices"))
    {
        CEGUI::Window* pChoices = pBox->getChild("Choices");
        // A second click on the button closes the panel again. When it opens it is brought to the
        // front of its siblings.
        pChoices->setVisible(!pChoices->isVisible());
        if (pChoices->isVisible())
            pChoices->moveToFront();
    }
    return true;
}

// Climbs from the choice to its panel and on to the box, whose name tells which setting was
// picked. The shown text is updated first; the host is changed and the group flagged only if the
// pick differs from the present value.
bool CStateGuiStart::OnOptionChoiceSelected(const CEGUI::EventArgs& args)
{
    COptionsScreenHost* pHost = GetOptionsScreenHost();
    CEGUI::Window* pChoice = EventWindow(args);
    CEGUI::Window* pChoices = pChoice != nullptr ? pChoice->getParent() : nullptr;
    CEGUI::Window* pBox = pChoices != nullptr ? pChoices->getParent() : nullptr;
    if (pHost == nullptr || pBox == nullptr || pChoice->getID() == 0)
        return true;
    pChoices->setVisible(false);
    // Undoes the plus one from building the row: ID 3 is position 2. The position is checked
    // against the list's size before it is used.
    const std::size_t n = pChoice->getID() - 1;
    const std::string strBox = Sdk::GuiToStdString(pBox->getName(), 2);
    CEGUI::Window* pText = pBox->isChild("Filter/Text") ? pBox->getChild("Filter/Text") : nullptr;
    if (strBox == std::string(RESOLUTION_ITEM) + "_BG" && n < m_vAudioVideoModes.size())
    {
        if (pText != nullptr)
            pText->setText(Sdk::GuiUtf8ToCegui(ResolutionText(m_vAudioVideoModes[n])));
        if (m_vAudioVideoModes[n] == pHost->GetVideoResolution())
            return true;
        pHost->SetVideoResolution(m_vAudioVideoModes[n]);
        m_abOptionsModified[OPTION_GROUP_AUDIO_VIDEO] = true;
        ShowOptionsBox("CHANGE_RESOLUTION_NEED_RESTART", "CHANGE_RESOLUTION_NEED_RESTART_DESC");
    }
    else if (strBox == std::string(LANGUAGE_ITEM) + "_BG" && n < std::size(LANGUAGES))
    {
        if (pText != nullptr)
            pText->setText(pChoice->getText());
        if (pHost->GetLanguageOption() == LANGUAGES[n].first)
            return true;
        // This records the option only. The texts change when SaveOptionGroups sees that it
        // differs from the current language, so a revert before that needs no reload.
        pHost->SetLanguageOption(LANGUAGES[n].first);
        m_abOptionsModified[OPTION_GROUP_OTHER] = true;
    }
    return true;
}

// Common end of the seven handlers below. iOption indexes OTHER_OPTIONS without a check, so it
// must be 0 to 6. While muted, or without a host, neither the flag nor the option is touched.
void CStateGuiStart::SetOtherOption(int iOption, const CEGUI::EventArgs& args)
{
    COptionsScreenHost* pHost = GetOptionsScreenHost();
    const auto* pBox = dynamic_cast<const CEGUI::ToggleButton*>(EventWindow(args));
    if (m_bOptionHandlersMuted || pHost == nullptr)
        return;
    m_abOptionsModified[OPTION_GROUP_OTHER] = true;
    if (pBox != nullptr)
        pHost->SetOptionBool(OTHER_OPTIONS[iOption].szKey, pBox->isSelected());
}

// This and the six handlers after it differ only in the table position they pass, which must be
// that of the check box FillOtherOptionsList binds them to.
bool CStateGuiStart::OnRotateMiniMapOption(const CEGUI::EventArgs& args)
{
    SetOtherOption(0, args);
    return true;
}

bool CStateGuiStart::OnCinematicsOption(const CEGUI::EventArgs& args)
{
    SetOtherOption(1, args);
    return true;
}

bool CStateGuiStart::OnPreGameChatTimeOption(const CEGUI::EventArgs& args)
{
    SetOtherOption(2, args);
    return true;
}

bool CStateGuiStart::OnPreGameFriendAlertOption(const CEGUI::EventArgs& args)
{
    SetOtherOption(3, args);
    return true;
}

bool CStateGuiStart::OnInGameFriendAlertOption(const CEGUI::EventArgs& args)
{
    SetOtherOption(4, args);
    return true;
}

bool CStateGuiStart::OnPreGameGuildAlertOption(const CEGUI::EventArgs& args)
{
    SetOtherOption(5, args);
    return true;
}

bool CStateGuiStart::OnInGameGuildAlertOption(const CEGUI::EventArgs& args)
{
    // The table's last position. One more option would need a handler of its own, its binding in
    // FillOtherOptionsList, and room in m_apOtherCheckboxes and the snapshot's m_abOther.
    SetOtherOption(6, args);
    return true;
}
} // namespace Thalk
