// The start menus' chat panel: its opening by language, its filter tabs and
// send channels, its placement under the players-group panel, the chat
// events of the game center and the per-tick slides of its tabs.
#include "Thalk/Game/Actors/Gui/ActorGui.h"
#include "Thalk/Game/Actors/Gui/Core/StartMenuHelpers.h"
#include "Thalk/Game/Actors/Gui/Core/StartMenuHost.h"

#include "Sdk/Common/Assert.h"
#include "Sdk/File/System.h"
#include "Sdk/GUI/GuiGuard.h"
#include "Sdk/GUI/GuiSystem.h"
#include "Sdk/GUI/GuiWindow.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Actors/GameCenter/GameCenterChatHost.h"
#include "Thalk/Game/Actors/GameCenter/GameCenterEvents.h"
#include "Thalk/Game/Actors/GameCenter/GameCenterHost.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/GuiGameHost.h"
#include "Thalk/Gui/GuiRightClickManager.h"

#include <CEGUI/CEGUI.h>

#include <cctype>
#include <iterator>

namespace Thalk
{
namespace
{
// One filter tab with the windows that belong to it: the tab, the localisation key of its title,
// its log and its row of channel buttons. SelectChatFilter shows the log and row of one filter and
// hides the other three.
struct SFilter
{
    const char* szTab;
    const char* szTitle;
    const char* szLog;
    const char* szRow;
};

// Indexed by the filter number minus 1.
constexpr SFilter FILTERS[4] = {
    {"Chat/Canal1", "FILTER_NAME_ANGLAIS", "Chat/blackdecor/ChatLogFilterWorld", "Chat/ChannelsFilterWorld"},
    {"Chat/Canal2", "FILTER_NAME_GROUP_SEARCH", "Chat/blackdecor/ChatLogFilterGroupSearch",
     "Chat/ChannelsFilterGroupSearch"},
    {"Chat/Canal3", "FILTER_NAME_AUTRE", "Chat/blackdecor/ChatLogFilterGroup", "Chat/ChannelsFilterGroup"},
    {"Chat/Canal4", "FILTER_NAME_PERSO", "Chat/blackdecor/ChatLogFilterPerso", "Chat/ChannelsFilterPerso"},
};

// One send channel as the input line presents it. The selection colour is the text colour with
// alpha 80 instead of FF, so a change to one needs the same change to the other.
struct SChannel
{
    std::int32_t iValue;
    const char* szKey;
    const char* szColour;
    const char* szSelection;
};

constexpr SChannel CHANNELS[] = {
    {CHAT_WORLD, "CHANNEL_NAME_ANGLAIS", "FFFFFFFF", "80FFFFFF"},
    {CHAT_GROUPSEARCH, "CHANNEL_NAME_GROUP_SEARCH", "FFFFFFFF", "80FFFFFF"},
    {CHAT_GROUP, "GROUP", "FF76F52B", "8076F52B"},
    {CHAT_FRIENDS, "FRIEND", "FFFF6535", "80FF6535"},
    {CHAT_GUILD, "GUILD", "FF00F0FF", "8000F0FF"},
};

// One channel button, tied to the filter whose row holds it and the channel it selects. The
// handlers, the wiring in SubscribeChat and FIRST_BUTTON_OF_FILTER address these entries by
// position, so inserting or moving one means changing all of them.
struct SChannelButton
{
    const char* szWindow;
    std::int32_t iFilter;
    std::int32_t iChannel;
};

// In the order the panel wires them.
constexpr SChannelButton CHANNEL_BUTTONS[12] = {
    {"Chat/ChannelsFilterWorld/WorldChannelWorld", 1, CHAT_WORLD},
    {"Chat/ChannelsFilterWorld/WorldChannelGroup", 1, CHAT_GROUP},
    {"Chat/ChannelsFilterWorld/WorldChannelFriends", 1, CHAT_FRIENDS},
    {"Chat/ChannelsFilterWorld/WorldChannelGuild", 1, CHAT_GUILD},
    {"Chat/ChannelsFilterGroupSearch/GroupSearchChannelGroupSearch", 2, CHAT_GROUPSEARCH},
    {"Chat/ChannelsFilterGroupSearch/GroupSearchChannelGroup", 2, CHAT_GROUP},
    {"Chat/ChannelsFilterGroupSearch/GroupSearchChannelFriends", 2, CHAT_FRIENDS},
    {"Chat/ChannelsFilterGroupSearch/GroupSearchChannelGuild", 2, CHAT_GUILD},
    {"Chat/ChannelsFilterGroup/GroupChannelGroup", 3, CHAT_GROUP},
    {"Chat/ChannelsFilterPerso/PersoChannelGroup", 4, CHAT_GROUP},
    {"Chat/ChannelsFilterPerso/PersoChannelFriends", 4, CHAT_FRIENDS},
    {"Chat/ChannelsFilterPerso/PersoChannelGuild", 4, CHAT_GUILD},
};
// The button of each filter's first channel.
constexpr std::size_t FIRST_BUTTON_OF_FILTER[4] = {0, 4, 8, 9};

// Shows the name of the current send channel followed by ">", in that channel's colour.
constexpr const char* CHANNEL_INDICATOR = "Chat/CanalFond/CanalIndic";
constexpr const char* OPEN_TAB_IMAGE = "TEXTURE_GUI/BackGroundOnglet";
constexpr const char* CLOSED_TAB_IMAGE = "TEXTURE_GUI/NBackGroundOnglet";
// The window whose bottom the players-group panel keeps its gap from: the
// whole left menu (its chosen-hero box has the shop band under it here).
constexpr const char* LEFT_MENU_BOTTOM = "LeftFixMenu";
// The bands that sit on the input band, in the order they are moved.
constexpr const char* BOTTOM_BANDS[] = {"Chat/HelpImg",
                                        "Chat/ChannelsText",
                                        "Chat/ChannelsFilterWorld",
                                        "Chat/ChannelsFilterGroupSearch",
                                        "Chat/ChannelsFilterGroup",
                                        "Chat/ChannelsFilterPerso"};

// Null for a channel without an entry; SelectChatChannel and the caption loop in SubscribeChat
// both check for it.
const SChannel* FindChannel(std::int32_t iChannel)
{
    for (const SChannel& kChannel : CHANNELS)
        if (kChannel.iValue == iChannel)
            return &kChannel;
    return nullptr;
}

std::string Localised(const std::string& strKey)
{
    return GuiData::ToStdString(GuiData::GetLocalizedText(strKey));
}

// Accepts a null window, so callers can hand over a lookup result unchecked. The presence test
// comes first because CEGUI throws when an unknown property is set.
void SetPropertyIfPresent(CEGUI::Window* pWindow, const char* szName, const std::string& strValue)
{
    if (pWindow != nullptr && pWindow->isPropertyPresent(szName))
        Sdk::GuiGuard("setting a chat panel property", [&] { pWindow->setProperty(szName, strValue); });
}

// Sets both colour properties; the window's type decides which of them exists, and the missing one
// is skipped.
void SetTextColour(CEGUI::Window* pWindow, const std::string& strColour)
{
    SetPropertyIfPresent(pWindow, "NormalTextColour", strColour);
    // The static texts draw their text in these.
    SetPropertyIfPresent(pWindow, "TextColours",
                         "tl:" + strColour + " tr:" + strColour + " bl:" + strColour + " br:" + strColour);
}

void SetEnabledIfPresent(const std::string& strName, bool bEnabled)
{
    if (CEGUI::Window* pWindow = GuiData::GetWindow(strName))
        pWindow->setEnabled(bEnabled);
}

// The image changes only when the wanted one is defined; otherwise the tab keeps its present look.
void SetTabImage(CEGUI::Window* pTab, bool bOpen)
{
    if (pTab != nullptr && CEGUI::ImageManager::getSingleton().isDefined(bOpen ? OPEN_TAB_IMAGE : CLOSED_TAB_IMAGE))
        pTab->setProperty("Image", bOpen ? OPEN_TAB_IMAGE : CLOSED_TAB_IMAGE);
}

// Only the scale part is read, as a fraction of the parent's height; a pixel offset in the layout
// does not count in the placement sums.
float RelativeTop(const CEGUI::Window* pWindow)
{
    return pWindow->getPosition().d_y.d_scale;
}

float RelativeHeight(const CEGUI::Window* pWindow)
{
    return pWindow->getHeight().d_scale;
}

// Writes a purely relative position, so any pixel offset the window had is dropped.
void SetRelativeTop(CEGUI::Window* pWindow, float fTop)
{
    pWindow->setYPosition(CEGUI::UDim(fTop, 0.0f));
}

void SetRelativeHeight(CEGUI::Window* pWindow, float fHeight)
{
    pWindow->setHeight(CEGUI::UDim(fHeight, 0.0f));
}

// The band's height times the factor; its growth.
float ScaleHeight(CEGUI::Window* pWindow, float fFactor)
{
    // A missing band counts as no growth, which lets ResizeChat add up the results without
    // checking each window.
    if (pWindow == nullptr)
        return 0.0f;
    // For example, a height of 0.1 with factor 2 becomes 0.2 and the growth returned is 0.1. The
    // height is read back after setting, so the growth is what the window really took.
    const float fBefore = RelativeHeight(pWindow);
    SetRelativeHeight(pWindow, fBefore * fFactor);
    return RelativeHeight(pWindow) - fBefore;
}

void FocusChatInput()
{
    if (CEGUI::Window* pEdit = GuiData::GetWindow(CGuiChat::MENU_EDIT_BOX))
        pEdit->activate();
}
} // namespace

// Brings up the left menu, the players group and then the chat. The order matters because OpenChat
// ends with PlaceChat, which does nothing unless all three layouts are shown. Panels already
// flagged open are left alone.
void CStateGuiStart::OpenSocialPanels()
{
    auto* pGui = Sdk::DynamicCast<CActorGui>(GetActor());
    if (pGui == nullptr)
        return;
    CEGUI::Window* pLeft = GuiData::GetWindow("LeftFixMenu");
    if (pLeft == nullptr || !pLeft->isVisible())
        pGui->LoadLayout(LEFT_MENU_LAYOUT, false);
    if (!m_bGroupPanelOpen)
        OpenPlayersGroup();
    if (!m_bChatPanelOpen)
        OpenChat();
}

// Loads the layout, resets the tab state, picks the first filter and channel by language, wires
// the events and creates the chat objects on the first opening. Returns false, with no panel state
// changed, when there is no gui actor or the layout does not load.
bool CStateGuiStart::OpenChat()
{
    auto* pGui = Sdk::DynamicCast<CActorGui>(GetActor());
    if (pGui == nullptr || !pGui->LoadLayout(CHAT_LAYOUT, true))
        return false;
    if (CEGUI::Window* pChat = GuiData::GetWindow(CGuiChat::CHAT_WINDOW))
        pChat->setAlwaysOnTop(true);
    // The layout shows tab 1 selected: its place and the others' are measured.
    CEGUI::Window* pTab1 = GuiData::GetWindow(FILTERS[0].szTab);
    CEGUI::Window* pTab2 = GuiData::GetWindow(FILTERS[1].szTab);
    if (pTab1 != nullptr && pTab2 != nullptr)
    {
        // With tab 1 at 0.10 and tab 2 at 0.12 the offset is 0.02. Tab 1 is then put at 0.12, so
        // that every tab starts from the unselected place and SelectChatTab can slide the chosen
        // one.
        m_fChatTabSelectedY = RelativeTop(pTab1);
        m_fChatTabUnselectedY = RelativeTop(pTab2);
        m_fChatTabOffset = m_fChatTabUnselectedY - m_fChatTabSelectedY;
        SetRelativeTop(pTab1, m_fChatTabUnselectedY);
    }
    // Window pointers of an earlier opening must go before SelectChatTab runs. Selected tab 0
    // stands for none, so RaiseChatTab finds nothing to slide back.
    m_pChatTabDown = nullptr;
    m_pChatTabUp = nullptr;
    m_bChatTabDown = false;
    m_bChatTabUp = false;
    m_iChatSelectedTab = 0;
    // Mouse events over the indicator go to what lies behind it.
    if (CEGUI::Window* pIndicator = GuiData::GetWindow(CHANNEL_INDICATOR))
        pIndicator->setMousePassThroughEnabled(true);
    GuiData::SetTextByName("Chat/Titre", GuiData::GetLocalizedText("CHAT"));
    SetVisibleIfPresent("Chat/Titre/UpButton", false);
    SetVisibleIfPresent("Chat/Titre/DownButton", false);
    const CGameCenterHost* pCenterHost = GetGameCenterHost();
    // Only the exact language "Fra" starts on group search; any other language, or no host, starts
    // on the world filter.
    const bool bFrench = pCenterHost != nullptr && pCenterHost->GetLanguage() == "Fra";
    GuiData::SetTextByName(CHANNEL_INDICATOR,
                           Localised(bFrench ? "CHANNEL_NAME_GROUP_SEARCH" : "CHANNEL_NAME_ANGLAIS") + ">");
    UnsubscribeByName("Chat/blackdecor");
    Subscribe<&CStateGuiStart::OnChatDecorMouseMove>(Record("Chat/blackdecor"), Sdk::GuiEvent::MouseMove());
    Subscribe<&CStateGuiStart::OnChatDecorMouseLeave>(Record("Chat/blackdecor"), Sdk::GuiEvent::MouseLeave());
    const std::int32_t iFilter = bFrench ? 2 : 1;
    GuiData::TrySetEnabledByName(CHANNEL_BUTTONS[FIRST_BUTTON_OF_FILTER[iFilter - 1]].szWindow, false);
    SelectChatTab(iFilter);
    // Channel and filter are stored before ShowChatChannel and PlaceChat, which work from these
    // values.
    m_kChatState.m_iChatChannel = bFrench ? CHAT_GROUPSEARCH : CHAT_WORLD;
    m_kChatState.m_iChatFilter = iFilter;
    for (std::int32_t i = 1; i <= 4; ++i)
    {
        SetVisibleIfPresent(FILTERS[i - 1].szLog, i == iFilter);
        SetVisibleIfPresent(FILTERS[i - 1].szRow, i == iFilter);
    }
    // These are the four buttons of filter 1. They are enabled before ShowChatChannel, which then
    // disables the one for the current channel; the other way round, the selected button would be
    // clickable again.
    for (std::size_t i = 0; i < 4; ++i)
        SetEnabledIfPresent(CHANNEL_BUTTONS[i].szWindow, true);
    ShowChatChannel(m_kChatState.m_iChatFilter, m_kChatState.m_iChatChannel);
    // White suits either start, as the world and group search channels share the same colours in
    // CHANNELS.
    SetTextColour(GuiData::GetWindow(CHANNEL_INDICATOR), "FFFFFFFF");
    CEGUI::Window* pEdit = GuiData::GetWindow(CGuiChat::MENU_EDIT_BOX);
    SetPropertyIfPresent(pEdit, "NormalTextColour", "FFFFFFFF");
    SetPropertyIfPresent(pEdit, "SelectedTextColour", "80FFFFFF");
    for (const SFilter& kFilter : FILTERS)
    {
        if (CEGUI::Window* pLog = GuiData::GetWindow(kFilter.szLog))
        {
            pLog->setRiseOnClickEnabled(true);
            // The cast lets a log window of another type pass without being made read-only.
            if (auto* pBox = dynamic_cast<CEGUI::MultiLineEditbox*>(pLog))
                pBox->setReadOnly(true);
            pLog->setMousePassThroughEnabled(true);
            pLog->setWantsMultiClickEvents(false);
        }
    }
    if (CGuiGameHost* pHost = GetGuiGameHost())
        pHost->SetCursor(0);
    SubscribeChat();
    // Read at each opening, so the chat state follows the account even though the chat object
    // below is kept.
    m_kChatState.m_strUserName = DataInfoManager::GetInstance()->GetAccount().name();
    // The chat and its host are made once and survive CloseChat. The chat holds plain pointers to
    // m_kChatState and to the host, and the callbacks capture this object, so all of them must
    // live as long as the chat is used.
    if (!m_pGuiChat)
    {
        auto pChatHost = std::make_unique<CGameCenterChatHost>([this](const google::protobuf::Message& request)
                                                               { return SendGameCenterRequest(request); });
        // Each filter's lines are kept in its log of the user folder.
        if (const CStartMenuHost* pMenuHost = GetStartMenuHost())
            pChatHost->SetUserFolder(pMenuHost->GetUserFolder());
        // "/ping": the players of the network game, when there is one.
        pChatHost->SetPeerPings(
            []
            {
                // The menu host is looked up at each call instead of being captured; without one
                // the list of pings is empty.
                const CStartMenuHost* pMenuHost = GetStartMenuHost();
                return pMenuHost ? pMenuHost->GetPeerPings() : std::vector<std::pair<std::string, std::string>>();
            });
        m_pChatHost = std::move(pChatHost);
        m_pGuiChat = std::make_unique<CGuiChat>(false, &m_kChatState, m_pChatHost.get());
        // Lets the chat have the send channel checked against the open filter through
        // CheckChatChannel.
        m_pGuiChat->SetActivationCheck([this] { CheckChatChannel(); });
    }
    FocusChatInput();
    if (CGuiGameHost* pHost = GetGuiGameHost())
        pHost->ActivateInputContext("Chat");
    m_bChatPanelOpen = true;
    // Placement comes last: it needs the loaded layout, the tab offset measured above and the
    // chosen filter.
    PlaceChat();
    return true;
}

// Hand cursor handling for one window: the enter handler sets cursor 1 and the leave handler sets
// cursor 0 again.
void CStateGuiStart::SubscribeSocialHoverCursor(const std::string& strName)
{
    Subscribe<&CStateGuiStart::OnSocialHoverEnterCursor>(Record(strName), Sdk::GuiEvent::MouseEnter());
    Subscribe<&CStateGuiStart::OnSocialHoverLeaveCursor>(Record(strName), Sdk::GuiEvent::MouseLeave());
}

// Drops the earlier subscriptions, then wires the tabs, channel buttons, hover effects and help
// button, and writes the button captions. It relies on the layout being loaded, and OpenChat calls
// it each time.
void CStateGuiStart::SubscribeChat()
{
    using S = CStateGuiStart;
    // Subscribed again at every opening: the old subscriptions go first.
    for (const SFilter& kFilter : FILTERS)
    {
        UnsubscribeByName(kFilter.szTab);
    }
    for (const SChannelButton& kButton : CHANNEL_BUTTONS)
        UnsubscribeByName(kButton.szWindow);
    for (const char* szName : {"Chat/Titre/Button", "Chat/Titre/UpButton", "Chat/Titre/DownButton", "Chat/HelpImg/But"})
        UnsubscribeByName(szName);
    Subscribe<&S::OnChatFilterWorld>(Record("Chat/Canal1/button"), Sdk::GuiEvent::Clicked());
    Subscribe<&S::OnChatFilterGroupSearch>(Record("Chat/Canal2/button"), Sdk::GuiEvent::Clicked());
    Subscribe<&S::OnChatFilterGroup>(Record("Chat/Canal3/button"), Sdk::GuiEvent::Clicked());
    Subscribe<&S::OnChatFilterPerso>(Record("Chat/Canal4/button"), Sdk::GuiEvent::Clicked());
    for (const SFilter& kFilter : FILTERS)
    {
        Subscribe<&S::OnChatTabMouseEnter>(Record(kFilter.szTab), Sdk::GuiEvent::MouseEnter());
        Subscribe<&S::OnChatTabMouseLeave>(Record(kFilter.szTab), Sdk::GuiEvent::MouseLeave());
    }
    // The button inside a tab gets the same hover handlers as the tab, so the open image also
    // follows a pointer that is over the button. The handlers find the tab from either window.
    for (const SFilter& kFilter : FILTERS)
    {
        Subscribe<&S::OnChatTabMouseEnter>(Record(std::string(kFilter.szTab) + "/button"), Sdk::GuiEvent::MouseEnter());
        Subscribe<&S::OnChatTabMouseLeave>(Record(std::string(kFilter.szTab) + "/button"), Sdk::GuiEvent::MouseLeave());
    }
    for (const SFilter& kFilter : FILTERS)
        SubscribeSocialHoverCursor(std::string(kFilter.szTab) + "/button");
    for (const SFilter& kFilter : FILTERS)
        SubscribeSocialHoverCursor(kFilter.szTab);
    // From here each handler must be paired with the table entry whose index it passes to
    // SelectChatChannel: entry 0 with OnChatWorldChannelWorld, up to entry 11 with
    // OnChatPersoChannelGuild. A mismatch would select another channel than the button clicked.
    Subscribe<&S::OnChatWorldChannelWorld>(Record(CHANNEL_BUTTONS[0].szWindow), Sdk::GuiEvent::Clicked());
    Subscribe<&S::OnChatWorldChannelGroup>(Record(CHANNEL_BUTTONS[1].szWindow), Sdk::GuiEvent::Clicked());
    Subscribe<&S::OnChatWorldChannelFriends>(Record(CHANNEL_BUTTONS[2].szWindow), Sdk::GuiEvent::Clicked());
    Subscribe<&S::OnChatWorldChannelGuild>(Record(CHANNEL_BUTTONS[3].szWindow), Sdk::GuiEvent::Clicked());
    Subscribe<&S::OnChatGroupSearchChannelGroupSearch>(Record(CHANNEL_BUTTONS[4].szWindow), Sdk::GuiEvent::Clicked());
    Subscribe<&S::OnChatGroupSearchChannelGroup>(Record(CHANNEL_BUTTONS[5].szWindow), Sdk::GuiEvent::Clicked());
    Subscribe<&S::OnChatGroupSearchChannelFriends>(Record(CHANNEL_BUTTONS[6].szWindow), Sdk::GuiEvent::Clicked());
    Subscribe<&S::OnChatGroupSearchChannelGuild>(Record(CHANNEL_BUTTONS[7].szWindow), Sdk::GuiEvent::Clicked());
    Subscribe<&S::OnChatGroupChannelGroup>(Record(CHANNEL_BUTTONS[8].szWindow), Sdk::GuiEvent::Clicked());
    Subscribe<&S::OnChatPersoChannelGroup>(Record(CHANNEL_BUTTONS[9].szWindow), Sdk::GuiEvent::Clicked());
    Subscribe<&S::OnChatPersoChannelFriends>(Record(CHANNEL_BUTTONS[10].szWindow), Sdk::GuiEvent::Clicked());
    Subscribe<&S::OnChatPersoChannelGuild>(Record(CHANNEL_BUTTONS[11].szWindow), Sdk::GuiEvent::Clicked());
    for (const char* szName : {"Chat/Titre/Button", "Chat/Titre/UpButton", "Chat/Titre/DownButton"})
        SubscribeSocialHoverCursor(szName);
    auto* pGui = Sdk::DynamicCast<CActorGui>(GetActor());
    for (const SFilter& kFilter : FILTERS)
        if (pGui != nullptr)
            pGui->RegisterRollOverSound(Record(kFilter.szTab));
    for (const SChannelButton& kButton : CHANNEL_BUTTONS)
    {
        if (pGui != nullptr)
            pGui->RegisterRollOverSound(Record(kButton.szWindow));
        const SChannel* pChannel = FindChannel(kButton.iChannel);
        std::string strCaption = pChannel != nullptr ? Localised(pChannel->szKey) : std::string();
        // The first character, whole: a caption may begin with a letter past ASCII.
        std::size_t uiLength = strCaption.empty() ? 0 : 1;
        // In UTF-8, bytes of the form 10xxxxxx continue a character. A caption starting with the
        // bytes C3 89 therefore keeps both, where cutting after one byte would leave invalid text.
        while (uiLength < strCaption.size() && (static_cast<unsigned char>(strCaption[uiLength]) & 0xC0) == 0x80)
            ++uiLength;
        strCaption.resize(uiLength);
        // Only a one-byte character is raised to upper case, so "group" gives "G"; a longer one
        // stays as it is. The cast is needed because toupper is undefined for negative values.
        if (uiLength == 1)
            strCaption[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(strCaption[0])));
        GuiData::SetTextByName(kButton.szWindow, strCaption);
    }
    GuiData::SetTextByName("Chat/ChannelsText", Localised("CHAT_CHANNELS"));
    Subscribe<&S::OnChatHelpClicked>(Record("Chat/HelpImg/But"), Sdk::GuiEvent::Clicked());
}

// Puts tabs and buttons back to their starting state, then unloads the layout and releases the
// input context. With no chat window it changes nothing and still returns true. The chat object
// and its state are kept for the next OpenChat.
bool CStateGuiStart::CloseChat()
{
    if (GuiData::GetWindow(CGuiChat::CHAT_WINDOW) == nullptr)
        return true;
    m_bChatPanelOpen = false;
    // OpenChat measures the selected place on tab 1 and the unselected one on tab 2, so the tabs
    // are returned to that arrangement before the unload, whichever tab was open.
    for (std::size_t i = 0; i < 4; ++i)
        if (CEGUI::Window* pTab = GuiData::GetWindow(FILTERS[i].szTab))
            SetRelativeTop(pTab, i == 0 ? m_fChatTabSelectedY : m_fChatTabUnselectedY);
    for (const SChannelButton& kButton : CHANNEL_BUTTONS)
        SetEnabledIfPresent(kButton.szWindow, true);
    UnsubscribeByName(CGuiChat::CHAT_WINDOW);
    // Cleared before the layout is unloaded, so UpdateGuiAnimations has no pointer left to a tab
    // of the closed panel.
    m_pChatTabDown = nullptr;
    m_pChatTabUp = nullptr;
    m_bChatTabDown = false;
    m_bChatTabUp = false;
    if (auto* pGui = Sdk::DynamicCast<CActorGui>(GetActor()))
        pGui->UnloadLayout(CHAT_LAYOUT, true);
    if (CGuiGameHost* pHost = GetGuiGameHost())
    {
        pHost->DeactivateInputContext("Chat");
        pHost->SetCursor(0);
    }
    return true;
}

// The moving half of a tab change. SelectChatTab and RaiseChatTab only note which tab goes which
// way; each tick hands those notes, the two end positions and the elapsed time to SlideWindow.
bool CStateGuiStart::UpdateGuiAnimations(std::int32_t iDt)
{
    SlideWindow(m_bChatTabDown, m_bChatTabUp, m_pChatTabDown, m_pChatTabUp, m_fChatTabSelectedY, m_fChatTabUnselectedY,
                iDt, CHAT_TAB_SLIDE_SPEED, false);
    return true;
}

// Marks one tab as open, starts its slide to the selected place and sets the title. Going from tab
// 1 to tab 3 notes tab 1 as going up and tab 3 as going down. A number outside 1 to 4 leaves every
// tab closed and the title empty.
void CStateGuiStart::SelectChatTab(std::int32_t iTab)
{
    // Must run while m_iChatSelectedTab still holds the old tab, which is why that field is
    // written last. Selecting the same tab again does not raise it.
    if (iTab != m_iChatSelectedTab)
        RaiseChatTab();
    for (const SFilter& kFilter : FILTERS)
        SetTabBackground(kFilter.szTab, false);
    const bool bKnown = iTab >= 1 && iTab <= 4;
    if (bKnown)
    {
        SetTabBackground(FILTERS[iTab - 1].szTab, true);
        if (CEGUI::Window* pTab = GuiData::GetWindow(FILTERS[iTab - 1].szTab))
        {
            m_pChatTabDown = pTab;
            m_bChatTabDown = true;
        }
    }
    GuiData::SetTextByName("Chat/Bando/Titre", bKnown ? Localised(FILTERS[iTab - 1].szTitle) : std::string());
    m_iChatSelectedTab = iTab;
}

// Notes the currently selected tab for the slide back to the unselected place. Does nothing for
// tab 0, the state after opening.
void CStateGuiStart::RaiseChatTab()
{
    if (m_iChatSelectedTab < 1 || m_iChatSelectedTab > 4)
        return;
    if (CEGUI::Window* pTab = GuiData::GetWindow(FILTERS[m_iChatSelectedTab - 1].szTab))
    {
        m_pChatTabUp = pTab;
        m_bChatTabUp = true;
    }
}

// Marks a channel as current by disabling its button in the filter's row, so it cannot be clicked
// again. It enables nothing: callers must first enable the whole row, or the previous button stays
// disabled.
void CStateGuiStart::ShowChatChannel(std::int32_t iFilter, std::int32_t iChannel)
{
    const ChatMessagesFiltersInfo* pFilters = DataInfoManager::GetInstance()->GetChatMessagesFiltersInfo();
    // A channel that the filter does not carry is a normal case after a tab change, so it returns
    // quietly, before the assertions below.
    if (pFilters == nullptr || !pFilters->HasFilter(iChannel, iFilter))
        return;
    if (iFilter < 1 || iFilter > 4)
    {
        SDK_ASSERT_TEXT(false, "false", "Cannot select filter channel : unknown filter type.");
        return;
    }
    // Both values must match, as a channel has a button in several rows: filter 2 with CHAT_GUILD
    // finds entry 7, while filter 4 with the same channel finds entry 11.
    for (const SChannelButton& kButton : CHANNEL_BUTTONS)
    {
        if (kButton.iFilter == iFilter && kButton.iChannel == iChannel)
        {
            GuiData::TrySetEnabledByName(kButton.szWindow, false);
            return;
        }
    }
    SDK_ASSERT_TEXT(false, "false", "Invalid or unknown recipient type.");
}

// Switches log, button row and tab to another filter but leaves the send channel as it was. If the
// new filter does not carry that channel, no button is marked, and CheckChatChannel moves to a
// fitting one later.
bool CStateGuiStart::SelectChatFilter(std::int32_t iFilter)
{
    m_kChatState.m_iChatFilter = iFilter;
    for (std::int32_t i = 1; i <= 4; ++i)
    {
        SetVisibleIfPresent(FILTERS[i - 1].szLog, i == iFilter);
        SetVisibleIfPresent(FILTERS[i - 1].szRow, i == iFilter);
    }
    SelectChatTab(iFilter);
    // The row is enabled in full first, so only the button that ShowChatChannel picks ends up
    // disabled.
    for (const SChannelButton& kButton : CHANNEL_BUTTONS)
        if (kButton.iFilter == iFilter)
            SetEnabledIfPresent(kButton.szWindow, true);
    ShowChatChannel(m_kChatState.m_iChatFilter, m_kChatState.m_iChatChannel);
    if (m_pGuiChat)
        FocusChatInput();
    return true;
}

// The four filter handlers differ only in the filter number, which counts from 1. Returning true
// tells CEGUI that the event was handled.
bool CStateGuiStart::OnChatFilterWorld(const CEGUI::EventArgs&)
{
    return SelectChatFilter(1);
}

bool CStateGuiStart::OnChatFilterGroupSearch(const CEGUI::EventArgs&)
{
    return SelectChatFilter(2);
}

bool CStateGuiStart::OnChatFilterGroup(const CEGUI::EventArgs&)
{
    return SelectChatFilter(3);
}

bool CStateGuiStart::OnChatFilterPerso(const CEGUI::EventArgs&)
{
    return SelectChatFilter(4);
}

// Makes the channel of one button the send channel: indicator text, input colours, button states
// and finally the stored channel. uiButton is a position in CHANNEL_BUTTONS and must be 0 to 11.
// The filter itself is not changed.
bool CStateGuiStart::SelectChatChannel(std::size_t uiButton)
{
    const SChannelButton& kButton = CHANNEL_BUTTONS[uiButton];
    const SChannel* pChannel = FindChannel(kButton.iChannel);
    if (pChannel == nullptr)
        return true;
    CEGUI::Window* pIndicator = GuiData::GetWindow(CHANNEL_INDICATOR);
    if (pIndicator != nullptr)
    {
        GuiData::SetText(pIndicator, Localised(pChannel->szKey) + ">");
        SetTextColour(pIndicator, pChannel->szColour);
    }
    CEGUI::Window* pEdit = GuiData::GetWindow(CGuiChat::MENU_EDIT_BOX);
    SetPropertyIfPresent(pEdit, "NormalTextColour", pChannel->szColour);
    SetPropertyIfPresent(pEdit, "SelectedTextColour", pChannel->szSelection);
    // Only the row of the same filter is touched. For button 6, entries 4 to 7 belong to filter 2,
    // so 4, 5 and 7 are enabled and 6 is disabled.
    for (std::size_t i = 0; i < std::size(CHANNEL_BUTTONS); ++i)
        if (CHANNEL_BUTTONS[i].iFilter == kButton.iFilter)
            SetEnabledIfPresent(CHANNEL_BUTTONS[i].szWindow, i != uiButton);
    if (m_pGuiChat)
        FocusChatInput();
    m_kChatState.m_iChatChannel = kButton.iChannel;
    return true;
}

// This and the following channel handlers pass their button's fixed position in CHANNEL_BUTTONS,
// so they must change together with the table.
bool CStateGuiStart::OnChatWorldChannelWorld(const CEGUI::EventArgs&)
{
    return SelectChatChannel(0);
}

bool CStateGuiStart::OnChatWorldChannelGroup(const CEGUI::EventArgs&)
{
    return SelectChatChannel(1);
}

bool CStateGuiStart::OnChatWorldChannelFriends(const CEGUI::EventArgs&)
{
    return SelectChatChannel(2);
}

bool CStateGuiStart::OnChatWorldChannelGuild(const CEGUI::EventArgs&)
{
    return SelectChatChannel(3);
}

bool CStateGuiStart::OnChatGroupSearchChannelGroupSearch(const CEGUI::EventArgs&)
{
    return SelectChatChannel(4);
}

bool CStateGuiStart::OnChatGroupSearchChannelGroup(const CEGUI::EventArgs&)
{
    return SelectChatChannel(5);
}

bool CStateGuiStart::OnChatGroupSearchChannelFriends(const CEGUI::EventArgs&)
{
    return SelectChatChannel(6);
}

bool CStateGuiStart::OnChatGroupSearchChannelGuild(const CEGUI::EventArgs&)
{
    return SelectChatChannel(7);
}

// Position 8 is the only button of filter 3, whose row offers just the group channel.
bool CStateGuiStart::OnChatGroupChannelGroup(const CEGUI::EventArgs&)
{
    return SelectChatChannel(8);
}

bool CStateGuiStart::OnChatPersoChannelGroup(const CEGUI::EventArgs&)
{
    return SelectChatChannel(9);
}

bool CStateGuiStart::OnChatPersoChannelFriends(const CEGUI::EventArgs&)
{
    return SelectChatChannel(10);
}

bool CStateGuiStart::OnChatPersoChannelGuild(const CEGUI::EventArgs&)
{
    return SelectChatChannel(11);
}

// Corrects a send channel that the open filter does not carry, by selecting the first button of
// that filter. With filter 4 and a channel it lacks, that is button 9, the group channel. Without
// filter information the channel stays.
void CStateGuiStart::CheckChatChannel()
{
    const ChatMessagesFiltersInfo* pFilters = DataInfoManager::GetInstance()->GetChatMessagesFiltersInfo();
    const std::int32_t iFilter = m_kChatState.m_iChatFilter;
    if (iFilter < 1 || iFilter > 4)
    {
        SDK_ASSERT_TEXT(false, "false", "Unknown type of filter.");
        return;
    }
    if (pFilters != nullptr && !pFilters->HasFilter(m_kChatState.m_iChatChannel, iFilter))
        SelectChatChannel(FIRST_BUTTON_OF_FILTER[iFilter - 1]);
}

// Gives the hovered tab the open image without selecting it; OnChatTabMouseLeave takes it away
// again.
bool CStateGuiStart::OnChatTabMouseEnter(const CEGUI::EventArgs& args)
{
    // The cast holds because this handler is only subscribed to mouse enter events, whose
    // arguments derive from WindowEventArgs. The same goes for the leave handler.
    CEGUI::Window* pWindow = static_cast<const CEGUI::WindowEventArgs&>(args).window;
    // The tab itself or its button.
    CEGUI::Window* pTab = pWindow != nullptr && pWindow->getName() == "button" ? pWindow->getParent() : pWindow;
    SetTabImage(pTab, true);
    return true;
}

bool CStateGuiStart::OnChatTabMouseLeave(const CEGUI::EventArgs& args)
{
    CEGUI::Window* pWindow = static_cast<const CEGUI::WindowEventArgs&>(args).window;
    CEGUI::Window* pTab = pWindow != nullptr && pWindow->getName() == "button" ? pWindow->getParent() : pWindow;
    // The selected tab keeps its open image when the pointer leaves. It is looked up by name and
    // compared by window, so leaving its button counts as well.
    const bool bSelected = m_iChatSelectedTab >= 1 && m_iChatSelectedTab <= 4 &&
                           GuiData::GetWindow(FILTERS[m_iChatSelectedTab - 1].szTab) == pTab;
    if (!bSelected)
        SetTabImage(pTab, false);
    return true;
}

bool CStateGuiStart::OnSocialHoverEnterCursor(const CEGUI::EventArgs&)
{
    if (CGuiGameHost* pHost = GetGuiGameHost())
        pHost->SetCursor(1);
    return true;
}

bool CStateGuiStart::OnSocialHoverLeaveCursor(const CEGUI::EventArgs&)
{
    if (CGuiGameHost* pHost = GetGuiGameHost())
        pHost->SetCursor(0);
    return true;
}

bool CStateGuiStart::OnChatDecorMouseMove(const CEGUI::EventArgs&)
{
    return true;
}

// Closes the right-click entries that belong to the log area once the pointer leaves it. If no
// menu manager exists yet there is nothing to remove.
bool CStateGuiStart::OnChatDecorMouseLeave(const CEGUI::EventArgs&)
{
    CGuiRightClickManager* pMenus = CGuiRightClickManager::GetExistingInstance();
    if (pMenus != nullptr && pMenus->FindItem("Chat/blackdecor") != nullptr)
        pMenus->RemoveItemsOfWindow("Chat/blackdecor");
    return true;
}

bool CStateGuiStart::OnChatHelpClicked(const CEGUI::EventArgs&)
{
    if (m_pGuiChat)
        m_pGuiChat->ShowHelp();
    return true;
}

// Acts only when sending a private message by name failed; a success returns at once. The line to
// show is then taken from the stored chat entry under the player's own account id.
bool CStateGuiStart::OnSendChatToPrivateByNameEvent(Sdk::CStateMsg* pMessage)
{
    const auto* pEvent = static_cast<const GC::EventSendChatToPrivateByName*>(pMessage);
    if (!pEvent->HasError())
        return true;
    const ChatMessagesInfo* pChatMessagesInfo = DataInfoManager::GetInstance()->GetChatMessagesInfo();
    SDK_ASSERT_TEXT(pChatMessagesInfo != nullptr, "pChatMessagesInfo", "Failed to retrieve chat messages info.");
    if (pChatMessagesInfo == nullptr)
        return true;
    ChatEntry kEntry;
    if (!pChatMessagesInfo->GetEntry(DataInfoManager::GetInstance()->GetAccount().id(), &kEntry))
        return true;
    SDK_ASSERT_TEXT(m_pGuiChat != nullptr, "pGuiChat", "Chat gui component is NULL.");
    if (m_pGuiChat)
    {
        const CGuiChat::SMessage kMessage = CGameCenterChatHost::ToChatMessage(kEntry);
        m_pGuiChat->AddMessage(&kMessage);
    }
    return true;
}

// Shows an incoming chat message. The notification only tells where to look: the displayed line is
// built from the entry held by the chat messages info, so that data has to be updated before this
// handler runs.
bool CStateGuiStart::OnNotificationChatMessageEvent(Sdk::CStateMsg* pMessage)
{
    const auto* pEvent = static_cast<const GC::EventNotificationChatMessage*>(pMessage);
    if (pEvent->HasError())
        return true;
    const GC::Messaging::NotificationChatMessage& kNotification = pEvent->GetData();
    // A missing message or recipient, or a recipient value outside the enum, is dropped before
    // anything is looked up.
    if (!kNotification.has_chatmessage() || !kNotification.chatmessage().has_recipient() ||
        !GC::Messaging::EChatRecipientType_IsValid(kNotification.chatmessage().recipient()))
        return true;
    const ChatMessagesInfo* pChatMessagesInfo = DataInfoManager::GetInstance()->GetChatMessagesInfo();
    SDK_ASSERT_TEXT(pChatMessagesInfo != nullptr, "pChatMessagesInfo", "Failed to retrieve chat messages info.");
    if (pChatMessagesInfo == nullptr)
        return true;
    const GC::Messaging::ChatMessage& kChat = kNotification.chatmessage();
    ChatEntry kEntry;
    // Private messages are found by their sender's id, all others by their channel.
    const bool bFound = kChat.recipient() == GC::Messaging::PRIVATE
                            ? pChatMessagesInfo->GetEntry(kChat.idfrom(), &kEntry)
                            : pChatMessagesInfo->GetChannelEntry(kChat.recipient(), &kEntry);
    // Messages from ignored senders end here and never reach the chat window.
    if (!bFound || kEntry.bSenderIgnored || !m_pGuiChat)
        return true;
    const CGuiChat::SMessage kMessage = CGameCenterChatHost::ToChatMessage(kEntry);
    m_pGuiChat->AddMessage(&kMessage);
    return true;
}

// Finds the layout by the full path of its file, so the short name is resolved through the file
// system first. False if any link is missing, including a gui system without a file system.
bool CStateGuiStart::IsLayoutShown(const char* szLayout) const
{
    const auto* pGui = Sdk::DynamicCast<const CActorGui>(GetActor());
    Sdk::CGuiSystem* pSystem = pGui != nullptr ? pGui->GetGuiSystem() : nullptr;
    if (pSystem == nullptr || pSystem->GetFileSystem() == nullptr)
        return false;
    Sdk::CGuiWindow* pRoot = pSystem->FindLayoutByFile(pSystem->GetFileSystem()->GetFullPath(Sdk::CPath(szLayout)));
    return pRoot != nullptr && pRoot->GetCeguiWindow() != nullptr && pRoot->GetCeguiWindow()->isVisible();
}

// Stretches or shrinks the chat between the players group above and its own bottom edge, which
// stays in place. The gap left above it equals the one between the left menu and the players
// group. Does nothing until all three layouts are shown.
void CStateGuiStart::PlaceChat()
{
    for (const char* szLayout : {PLAYERS_GROUP_LAYOUT, CHAT_LAYOUT, LEFT_MENU_LAYOUT})
        if (!IsLayoutShown(szLayout))
            return;
    CEGUI::Window* pChat = GuiData::GetWindow(CGuiChat::CHAT_WINDOW);
    CEGUI::Window* pGroup = GuiData::GetWindow("PlayersGroup");
    CEGUI::Window* pLeft = GuiData::GetWindow(LEFT_MENU_BOTTOM);
    if (pChat == nullptr || pGroup == nullptr || pLeft == nullptr)
        return;
    const float fChatBottom = RelativeTop(pChat) + RelativeHeight(pChat);
    const float fGroupBottom = RelativeTop(pGroup) + RelativeHeight(pGroup);
    const CEGUI::Rectf kGroupRect = pGroup->getUnclippedOuterRect().get();
    const CEGUI::Rectf kLeftRect = pLeft->getUnclippedOuterRect().get();
    // The gap is in pixels, since the two windows may have different parents and their relative
    // values could not be subtracted.
    const float fGapPixels = kGroupRect.top() - kLeftRect.bottom();
    const float fChatPixelTop = pChat->getUnclippedOuterRect().get().top();
    // The chat's own top gives the scale from pixels to relative units. With the top at 0.5 and
    // pixel 540, a gap of 54 pixels is 0.05; a group bottom of 0.4 puts the new top at 0.45. With
    // a pixel top of 0 or less there is no scale, and the fallback makes the check below refuse
    // the move.
    const float fBottomPosY =
        fChatPixelTop > 0.0f ? fGroupBottom + fGapPixels * RelativeTop(pChat) / fChatPixelTop : fChatBottom;
    const float fChatPosY = fChatBottom;
    SDK_ASSERT_TEXT(fChatPosY > fBottomPosY, "fChatPosY < fBottomPosY",
                    "Computed position of chat panel is not valid.");
    // Written as a negated comparison so that a NaN is refused too.
    if (!(fChatPosY > fBottomPosY))
        return;
    // Height and top are set as a pair: with the bottom at 0.95 and the new top at 0.45 the height
    // becomes 0.5. Setting only one of them would move the bottom edge.
    ResizeChat(fChatBottom - fBottomPosY);
    SetRelativeTop(pChat, fBottomPosY);
}

// Gives the panel a new height while its title, tabs, input line and button rows keep their size
// on screen; the log area takes up the whole difference. Heights of children are fractions of the
// panel, so each one has to be rescaled and moved.
void CStateGuiStart::ResizeChat(float fHeight)
{
    CEGUI::Window* pChat = GuiData::GetWindow(CGuiChat::CHAT_WINDOW);
    if (pChat == nullptr || !(fHeight > 0.0f))
        return;
    const float fBefore = RelativeHeight(pChat);
    SetRelativeHeight(pChat, fHeight);
    // If the panel goes from 0.5 to 0.25 the factor is 2: a band of 0.1 becomes 0.2 of the panel,
    // which is 0.05 of the panel's parent both before and after.
    const float fFactor = fBefore / fHeight;
    const float fTitleGrowth = ScaleHeight(GuiData::GetWindow("Chat/Titre"), fFactor);
    float fTabGrowth = 0.0f;
    for (const SFilter& kFilter : FILTERS)
    {
        CEGUI::Window* pTab = GuiData::GetWindow(kFilter.szTab);
        // Each pass overwrites the value, so the last tab's growth stands for the whole row of
        // tabs in the sums below.
        fTabGrowth = ScaleHeight(pTab, fFactor);
        if (pTab != nullptr)
            SetRelativeTop(pTab, RelativeTop(pTab) + fTitleGrowth);
    }
    const float fAbove = fTitleGrowth + fTabGrowth;
    float fLogTopShift = fAbove;
    if (CEGUI::Window* pBando = GuiData::GetWindow("Chat/Bando"))
    {
        // The title band lies under the heading and the tabs: it moves down by their growth, and
        // its own growth is added to what the log must give up at the top.
        fLogTopShift += ScaleHeight(pBando, fFactor);
        SetRelativeTop(pBando, RelativeTop(pBando) + fAbove);
    }
    float fInputGrowth = 0.0f;
    if (CEGUI::Window* pInput = GuiData::GetWindow("Chat/CanalFond"))
    {
        fInputGrowth = ScaleHeight(pInput, fFactor);
        // The input band grows upwards: its top rises by its growth, so its bottom edge stays
        // where it was.
        SetRelativeTop(pInput, RelativeTop(pInput) - fInputGrowth);
    }
    float fRowGrowth = 0.0f;
    for (const char* szBand : BOTTOM_BANDS)
    {
        CEGUI::Window* pBand = GuiData::GetWindow(szBand);
        fRowGrowth = ScaleHeight(pBand, fFactor);
        // These bands stand on the input band, so each rises by its own growth and by that of the
        // input band.
        if (pBand != nullptr)
            SetRelativeTop(pBand, RelativeTop(pBand) - fRowGrowth - fInputGrowth);
    }
    const float fLogBottomShift = fRowGrowth + fInputGrowth;
    if (CEGUI::Window* pLogs = GuiData::GetWindow("Chat/blackdecor"))
    {
        // The log area starts lower by the growth above it and loses the growth on both sides.
        // With shifts of 0.1 at the top and 0.05 at the bottom, a height of 0.8 becomes 0.65.
        SetRelativeTop(pLogs, RelativeTop(pLogs) + fLogTopShift);
        SetRelativeHeight(pLogs, RelativeHeight(pLogs) - fLogTopShift - fLogBottomShift);
    }
    // The tab positions again, measured on a tab that is not selected.
    CEGUI::Window* pCeguiWindowDeactivatedFilter =
        GuiData::GetWindow(m_kChatState.m_iChatFilter == 1 ? FILTERS[1].szTab : FILTERS[0].szTab);
    SDK_ASSERT_TEXT(pCeguiWindowDeactivatedFilter != nullptr, "pCeguiWindowDeactivatedFilter",
                    "Failed to retrieve gui component of an unselected filter.");
    if (pCeguiWindowDeactivatedFilter == nullptr)
        return;
    // The tabs have just moved, so the end positions used by UpdateGuiAnimations are renewed. The
    // selected place is derived from the unselected one with the offset taken in OpenChat, because
    // the selected tab itself may still be sliding.
    m_fChatTabUnselectedY = RelativeTop(pCeguiWindowDeactivatedFilter);
    m_fChatTabSelectedY = m_fChatTabUnselectedY - m_fChatTabOffset;
}
} // namespace Thalk
