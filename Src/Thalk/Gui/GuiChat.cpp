/*
 * Runs the text chat in two forms chosen at construction: a menu chat with four filtered logs and
 * commands, and a match chat whose lines are handed to the host. A received message enters through
 * AddMessage, which escapes and colours it and queues it by filter in AddLine; Update later lays
 * out the logs that changed. Typed text goes the other way, from OnSend through SendMessage to the
 * host, or straight to the host in a match. Foreign text has to be escaped before the chat's own
 * colour tags are put around it, because escaping a finished line would turn those tags into plain
 * text.
 */
#include "Thalk/Gui/GuiChat.h"

#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Format.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Common/TextLines.h"
#include "Sdk/GUI/GuiGuard.h"
#include "Sdk/GUI/GuiText.h"
#include "Sdk/GUI/GuiUtf8.h"
#include "Sdk/Input/InputCommand.h"
#include "Thalk/Gui/GuiChatLog.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/GuiGameHost.h"
#include "Thalk/Gui/GuiToolTip.h"

#include <CEGUI/CEGUI.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace Thalk
{
namespace
{
const char COLOUR_END[] = "#/color#";
const char RED[] = "#color#FF0000FF";
const char MATCH_GREEN[] = "#color#339933FF";
const char LOG_FONT[] = "Qlassik_TB-8";

// The match chat's send channels by their coloured names.
const std::map<std::int32_t, std::string>& ChannelLabels()
{
    // The text follows the eight colour digits with no separator: in the first entry the colour is
    // 00ccffFF and the shown word is All.
    static const std::map<std::int32_t, std::string> s_mapLabels = {{0, "#color#00ccffFFAll#/color#"},
                                                                    {1, "#color#ff0000FFTeam#/color#"},
                                                                    {2, "#color#cc9900FFTraitre#/color#"},
                                                                    {3, "#color#ffff00FFSpecial#/color#"}};
    // FormatMatchLine compares an iterator from one call with end() from another, which is valid
    // because every call returns this same static map.
    return s_mapLabels;
}

CEGUI::Window* FindWindow(const char* szName)
{
    return GuiData::GetWindow(szName);
}

void SetInputContext(const char* szName, bool bActive)
{
    CGuiGameHost* pHost = GetGuiGameHost();
    // Without a host the contexts are left alone, so SetWriting still works on the windows.
    if (pHost == nullptr)
        return;
    if (bActive)
        pHost->ActivateInputContext(szName);
    else
        pHost->DeactivateInputContext(szName);
}

// A null window or one that is not a toggle button fails the cast and is skipped, so callers pass
// whatever the button map holds.
void SetSelected(CEGUI::Window* pWindow, bool bSelected)
{
    if (auto* pBox = dynamic_cast<CEGUI::ToggleButton*>(pWindow))
        pBox->setSelected(bSelected);
}

// The pieces of a text between its line breaks: each piece before a break
// counts, even an empty one; the rest after the last break only when not empty.
std::vector<std::string> Pieces(const std::string& strText)
{
    std::vector<std::string> vPieces;
    std::size_t uiStart = 0;
    // For example "a\n\nb\n" gives "a", "" and "b", while an empty text gives no piece at all and
    // so adds no line to a log.
    for (std::size_t uiBreak = strText.find('\n'); uiBreak != std::string::npos; uiBreak = strText.find('\n', uiStart))
    {
        vPieces.push_back(strText.substr(uiStart, uiBreak - uiStart));
        uiStart = uiBreak + 1;
    }
    if (uiStart < strText.size())
        vPieces.push_back(strText.substr(uiStart));
    return vPieces;
}
} // namespace

// The flood window runs on elapsed time alone: each time FLOOD_WINDOW_MS is reached the send count
// starts again from zero, whether or not anything was sent.
void CGuiChatMenuState::Step(std::uint32_t uiMs)
{
    m_iChatFloodTimer += static_cast<std::int32_t>(uiMs);
    if (m_iChatFloodTimer >= FLOOD_WINDOW_MS)
        ResetFlood();
}

void CGuiChatMenuState::RestartChatFloodTimer()
{
    // A refused send restarts the window once only. Without this test each further attempt would
    // push the end of the window back, and a player who kept pressing Send would stay blocked.
    if (m_bChatFloodTimerRestarted)
        return;
    m_iChatFloodTimer = 0;
    m_bChatFloodTimerRestarted = true;
}

void CGuiChatMenuState::ResetFlood()
{
    m_iChatMessageCount = 0;
    m_iChatFloodTimer = 0;
    // Clearing the flag too lets the first refused send of the next window restart the timer
    // again.
    m_bChatFloodTimerRestarted = false;
}

// The match form drops the menu state even when one is passed, so methods that need it can test
// the pointer instead of the form. An edit box that is not found leaves m_pEditChat null, and each
// method that uses it tests for that.
CGuiChat::CGuiChat(bool bIsIngameChat, CGuiChatMenuState* pMenuState, CGuiChatHost* pHost)
    : m_pMenuState(bIsIngameChat ? nullptr : pMenuState), m_pHost(pHost), m_bIsIngameChat(bIsIngameChat)
{
    if (m_bIsIngameChat)
    {
        m_pEditChat = FindWindow(MATCH_EDIT_BOX);
        if (m_pEditChat != nullptr)
        {
            Sdk::GuiGuard("preparing the match chat",
                          [&]
                          {
                              m_pEditChat->setProperty("AutoRepeatDelay", "0.5");
                              m_pEditChat->setProperty("AutoRepeatRate", "0.5");
                              // CEGUI throws when a window is given a font name it does not know,
                              // so the font is set only once it is defined.
                              if (CEGUI::FontManager::getSingleton().isDefined("Arial-8"))
                                  m_pEditChat->setProperty("Font", "Arial-8");
                          });
        }
        m_pSendImage = FindWindow(MATCH_SEND_IMAGE);
    }
    else
    {
        if (m_pMenuState != nullptr)
            m_strChannelUnavailable = Localised("CHAT_MESSAGE_UNAVAILABLE_CHANNEL_WITHIN_FILTER");
        m_pEditChat = FindWindow(MENU_EDIT_BOX);
        if (m_pEditChat != nullptr)
            m_pEditChat->setAlwaysOnTop(true);
        // Filters count from 1 and the window names from 0, so filter 4 takes LOG_WINDOWS[3]. A
        // filter whose window is missing gets no entry here.
        for (std::int32_t iFilter = 1; iFilter <= 4; ++iFilter)
        {
            CEGUI::Window* pLog = FindWindow(LOG_WINDOWS[iFilter - 1]);
            SDK_ASSERT_TEXT(pLog != nullptr, "pCeguiConsoleHistory", "Failed to retrieve console history edit box");
            if (pLog == nullptr)
                continue;
            if (auto* pBox = dynamic_cast<CEGUI::MultiLineEditbox*>(pLog))
                pBox->setReadOnly(true);
            // Received texts are shown as they are; only the chat's own tags act.
            Sdk::SetGuiMarkupEnabled(*pLog, true);
            pLog->deactivate();
            SFilterLog& kLog = m_mapFilterLogs[iFilter];
            kLog.m_uiMaxLines = LOG_LINES;
            kLog.m_pWindow = pLog;
        }
    }
    if (m_pEditChat != nullptr)
    {
        // With markup off, a tag typed by the player stays visible as plain characters while it is
        // edited.
        Sdk::SetGuiMarkupEnabled(*m_pEditChat, false);
        Subscribe<&CGuiChat::OnEditTextChanged>(GetWindow(m_bIsIngameChat ? MATCH_EDIT_BOX : MENU_EDIT_BOX),
                                                "TextChanged");
    }
    for (std::int32_t iChannel = 0; iChannel < 4; ++iChannel)
    {
        if (CEGUI::Window* pButton = FindWindow(CHANNEL_BUTTONS[iChannel]))
            m_mapChannelButtons[iChannel] = pButton;
    }
    // This has to follow the loop above, since only buttons already in the map are subscribed.
    SubscribeChannelButtons();
    m_mapChannelLabels = ChannelLabels();
    // OnMacro compares these keys with the whole content of the edit box, trailing blank included:
    // "/t " matches, while "/t" and "/t hello" do not.
    m_mapChannelShortcuts = {{"/t ", 0}, {"/y ", 1}, {"/u ", 2}, {"/i ", 3}};
    m_mapMacros = {{"/c ", "Coucou, c'est nous!"}, {"/nb ", "#color#ff0099FFGros NOOB!!!!!!!!!!!!!!!!#/color#"}};
    RegisterInputCommands();
    m_mapRecipientColors = {{CHAT_INFORMATION, "#color#FF8000FF"}, {CHAT_WORLD, "#color#FFFFFFFF"},
                            {CHAT_GROUPSEARCH, "#color#FFFFFFFF"}, {CHAT_GROUP, "#color#76F52BFF"},
                            {CHAT_FRIENDS, "#color#FF6535FF"},     {CHAT_GUILD, "#color#00F0FFFF"},
                            {CHAT_TEAM, "#color#339933FF"},        {CHAT_PRIVATE, "#color#FDCB30FF"}};
}

CGuiChat::~CGuiChat()
{
    // Closing the panel gives the input contexts back. A chat destroyed while the player writes
    // would otherwise leave the menu, game and camera keys switched off.
    if (m_bIsIngameChat && m_bWriting)
        SetWriting(false);
    ClearLogs();
    if (m_pInputContext)
    {
        // The commands were added with this object as their target, so they must be gone before it
        // is.
        m_pInputContext->RemoveAll();
        m_pInputContext->Release();
    }
    UnsubscribeAll();
}

// May be called again: the old context is emptied and released first, so that no command stays
// registered twice. The set of commands depends on the form and on whether the match is live at
// the time of the call.
void CGuiChat::RegisterInputCommands()
{
    if (m_pInputContext)
    {
        m_pInputContext->RemoveAll();
        m_pInputContext->Release();
        m_pInputContext.reset();
    }
    auto pContext = std::make_unique<Sdk::CInputCommandContext>();
    // On failure m_pInputContext stays null and the chat has no key commands, which is why the
    // destructor tests the pointer.
    if (!pContext->Init(Sdk::CInputCommandManager::GetInstance()))
        return;
    m_pInputContext = std::move(pContext);
    if (!m_bIsIngameChat)
    {
        m_pInputContext->AddCommand<&CGuiChat::OnCloseChat>("CloseChat", this);
    }
    else if (m_pHost != nullptr && m_pHost->IsLiveMatch())
    {
        // The opening and closing keys exist in a live match only, and the state is read just once
        // here, so a later change needs another call to take effect. Send and Macro below are
        // added in either case.
        m_pInputContext->AddCommand<&CGuiChat::OnOpenAllChat>("OpenAllChat", this);
        m_pInputContext->AddCommand<&CGuiChat::OnOpenTeamChat>("OpenTeamChat", this);
        m_pInputContext->AddCommand<&CGuiChat::OnCloseChat>("CloseChat", this);
    }
    m_pInputContext->AddCommand<&CGuiChat::OnSendCommand>("Send", this);
    m_pInputContext->AddCommand<&CGuiChat::OnMacroCommand>("Macro", this);
}

void CGuiChat::OnOpenAllChat(Sdk::CInputKey*)
{
    SetWriting(true);
    // SelectChannel empties the edit box. Skipping it when the channel is already chosen keeps a
    // half-typed line if the key is pressed again.
    if (m_iChannel != 0)
        SelectChannel(0);
}

void CGuiChat::OnOpenTeamChat(Sdk::CInputKey*)
{
    SetWriting(true);
    if (m_iChannel != 1)
        SelectChannel(1);
}

// The two forms differ in what happens to typed text: the match chat closes its panel and drops
// the text, while the menu chat only gives up the focus and keeps it.
void CGuiChat::OnCloseChat(Sdk::CInputKey*)
{
    if (m_bIsIngameChat)
    {
        SetWriting(false);
        return;
    }
    // The keys go back to the menus.
    if (m_pEditChat != nullptr && m_pEditChat->isActive())
        m_pEditChat->deactivate();
}

void CGuiChat::OnSendCommand(Sdk::CInputKey*)
{
    OnSend();
}

void CGuiChat::OnMacroCommand(Sdk::CInputKey*)
{
    OnMacro();
}

std::string CGuiChat::Localised(const std::string& strLabel) const
{
    return CGuiToolTip::GetLocalizedText(strLabel);
}

const std::string& CGuiChat::GetRecipientColour(std::int32_t iRecipient) const
{
    // The result is a reference, so the answer for an unknown recipient must outlive the call;
    // hence a static empty string rather than a temporary.
    static const std::string s_strNone;
    const auto it = m_mapRecipientColors.find(iRecipient);
    return it != m_mapRecipientColors.end() ? it->second : s_strNone;
}

// The limit counts bytes of UTF-8, not characters, so an accented letter such as é uses two of
// them. The same limit applies to received and to typed text.
std::string CGuiChat::CutText(const std::string& strText)
{
    return Sdk::CutUtf8(strText, MAX_TEXT_BYTES);
}

// Prepares foreign text for a log in a fixed order: cut, replace control characters, then escape.
// Cutting after escaping could split an escape sequence. Since line breaks become blanks, a sender
// cannot start a new log line; the only breaks AddLine gets from a message are those AddMessage
// puts in itself.
std::string CGuiChat::ShownText(const std::string& strText)
{
    // Line breaks and other controls read as blanks; a NUL, which no text
    // typed by a person holds, as the replacement character.
    std::string strLine;
    for (const char c : CutText(strText))
    {
        // Plain char may be signed, and then the bytes of a UTF-8 character such as C3 A9 would be
        // negative, pass the test for values below 0x20 and turn into blanks.
        const auto uc = static_cast<unsigned char>(c);
        if (uc == 0)
            strLine += "\xEF\xBF\xBD";
        else
            strLine += uc < 0x20 || uc == 0x7F ? ' ' : c;
    }
    return Sdk::EscapeGuiMarkup(strLine);
}

void CGuiChat::ReportCut(std::size_t uiBytes)
{
    ++m_uiCutsUnreported;
    const auto kNow = std::chrono::steady_clock::now();
    // At most one warning a second is written, while the counter goes on. After a warning at 0 s,
    // cuts at 0.3 s and 1.2 s give a single warning at 1.2 s that counts 2.
    if (kNow - m_kLastCutReport < std::chrono::seconds(1))
        return;
    SDK_WARNING("Chat: %u received texts cut to %zu bytes (the last one had %zu)", m_uiCutsUnreported, MAX_TEXT_BYTES,
                uiBytes);
    m_uiCutsUnreported = 0;
    m_kLastCutReport = kNow;
}

bool CGuiChat::OnEditTextChanged(const CEGUI::EventArgs&)
{
    if (m_pEditChat == nullptr)
        return true;
    const std::string strText = GuiData::GetText(m_pEditChat);
    // Setting the text can raise TextChanged again and re-enter this handler. The nested call
    // finds a text within the limit and changes nothing, so the recursion ends there.
    if (strText.size() > MAX_TEXT_BYTES)
        Sdk::SetGuiOutsideText(*m_pEditChat, CutText(strText));
    return true;
}

void CGuiChat::Update(std::uint32_t)
{
    // SetWriting turns this flag on while the match panel is open. Taking the focus back on every
    // update keeps the keys in the edit box even after a click on another window.
    if (m_bKeepFocus && m_pEditChat != nullptr)
    {
        m_pEditChat->activate();
        m_pEditChat->moveToFront();
    }
    // Logs are laid out here rather than in AddLine, so a burst of lines between two updates costs
    // one layout per log.
    ShowLogs();
}

// Takes text whose markup is already final. The recipient matters in the menu chat only, where it
// decides which filters take the line; in a match the host gets the text alone.
void CGuiChat::AddText(const std::string& strText, std::int32_t iRecipient)
{
    if (!m_bIsIngameChat)
    {
        AddLine(strText, iRecipient, ALL_FILTERS, false);
        return;
    }
    if (m_pHost != nullptr)
        m_pHost->AddMatchChatLine(strText);
}

void CGuiChat::AddLine(const std::string& strText, std::int32_t iRecipient, std::int32_t iFilter, bool)
{
    if (GuiData::GetWindowRecord(CHAT_WINDOW) == nullptr)
    {
        SDK_ASSERT_TEXT(false, "false", "Failed to retrieve main chat window.");
        return;
    }
    // Filters are the host's to answer for, so without a host no log takes the line.
    const bool bShows = m_pHost != nullptr;
    Sdk::CFileSystem* pFiles = bShows ? m_pHost->GetUserFiles() : nullptr;
    // Each filter's file gets the whole text once, whatever its line breaks.
    std::map<std::int32_t, bool> mapWritten;
    bool bContinued = false;
    for (const std::string& strPiece : Pieces(strText))
    {
        for (std::int32_t i = 1; i <= 4; ++i)
        {
            // Both conditions must hold: a line aimed at filter 2 is still dropped when the host
            // says that filter 2 does not carry this recipient.
            if ((iFilter != ALL_FILTERS && iFilter != i) || !bShows || !m_pHost->HasFilter(iRecipient, i))
                continue;
            SFilterLog& kLog = m_mapFilterLogs[i];
            kLog.m_lstLines.push_back(strPiece);
            // Zero rows means not measured yet; ShownTail measures when it first needs the line.
            // This list runs in step with m_lstLines, so whatever adds or removes a line must do
            // the same to both.
            kLog.m_lstLayout.push_back(SLineLayout{0, bContinued});
            kLog.m_bStale = true;
            while (kLog.m_lstLines.size() > kLog.m_uiMaxLines)
            {
                kLog.m_lstLines.pop_front();
                kLog.m_lstLayout.pop_front();
            }
            if (pFiles != nullptr && !mapWritten[i])
            {
                WriteChatLog(*pFiles, i, strText);
                mapWritten[i] = true;
            }
        }
        // Later pieces of the same text are marked as continued, so that ShownTail does not begin
        // in the middle of a text and lose a colour tag opened in its first piece.
        bContinued = true;
    }
}

// Returns the newest lines that fill the window, joined into one text. Row counts are kept with
// each line, so as long as width and font stay the same only new lines are measured.
std::string CGuiChat::ShownTail(SFilterLog& kLog)
{
    // The log is bottom-aligned and clipped at its top: lines above the
    // window's height never show, and laying them out again for each new
    // line made a line cost the whole log.
    std::vector<std::string> vLines;
    const CEGUI::Font* pFont = kLog.m_pWindow->getFont();
    const CEGUI::Sizef kSize = kLog.m_pWindow->getPixelSize();
    // Without a font, a width or a line spacing no rows can be computed, and the spacing is a
    // divisor below, so the whole log is returned instead.
    if (pFont == nullptr || kSize.d_width <= 0.0f || pFont->getLineSpacing() <= 0.0f)
    {
        vLines.assign(kLog.m_lstLines.begin(), kLog.m_lstLines.end());
        return Sdk::JoinTextLines(vLines);
    }
    // A row count holds for one width and one font only. When either changes, all counts go back
    // to zero and are measured anew as the loop reaches them.
    if (kSize.d_width != kLog.m_fLayoutWidth || pFont != kLog.m_pLayoutFont)
    {
        for (SLineLayout& kLayout : kLog.m_lstLayout)
            kLayout.m_uiRows = 0;
        kLog.m_fLayoutWidth = kSize.d_width;
        kLog.m_pLayoutFont = pFont;
    }
    // The window's whole width wraps no more than its text area does, so
    // the rows are never over-counted and the window is always filled.
    const auto uiNeeded = static_cast<std::size_t>(std::ceil(kSize.d_height / pFont->getLineSpacing())) + 1;
    // As an example, a window 100 pixels high with a line spacing of 12 needs ceil(8.33) + 1 = 10
    // rows. The walk starts at the newest line, and lines of 1, 4 and 6 rows end it after three
    // lines with 11 rows.
    std::size_t uiRows = 0;
    std::size_t uiCount = 0;
    auto itLayout = kLog.m_lstLayout.rbegin();
    for (auto itLine = kLog.m_lstLines.rbegin(); itLine != kLog.m_lstLines.rend(); ++itLine, ++itLayout)
    {
        // An empty line still takes up a row, and the minimum of 1 also keeps it from looking
        // unmeasured the next time.
        if (itLayout->m_uiRows == 0)
            itLayout->m_uiRows =
                std::max<std::size_t>(1, Sdk::GetGuiFormattedLineCount(*pFont, Sdk::GuiUtf8ToCegui(*itLine),
                                                                       kSize.d_width, Sdk::EGuiWrap::LeftAligned));
        uiRows += itLayout->m_uiRows;
        ++uiCount;
        // Having enough rows is not sufficient: if the current line continues a text, the walk
        // goes on to the piece that opens it.
        if (uiRows >= uiNeeded && !itLayout->m_bContinued)
            break;
    }
    // The count never exceeds the list's size, and an empty log gives a count of 0 and so an empty
    // range.
    vLines.assign(std::prev(kLog.m_lstLines.end(), static_cast<std::ptrdiff_t>(uiCount)), kLog.m_lstLines.end());
    return Sdk::JoinTextLines(vLines);
}

void CGuiChat::ShowLogs()
{
    for (auto& entry : m_mapFilterLogs)
    {
        // Named, not bound: a lambda below takes it.
        SFilterLog& kLog = entry.second;
        // A log is redone when it has new lines or when its window changed size since it was last
        // shown, as a taller window needs more lines and a narrower one wraps them differently.
        if (!kLog.m_bStale && (kLog.m_pWindow == nullptr ||
                               kLog.m_pWindow->getPixelSize() == CEGUI::Sizef(kLog.m_fShownWidth, kLog.m_fShownHeight)))
            continue;
        if (kLog.m_pWindow == nullptr)
        {
            SDK_ASSERT_TEXT(false, "false", "Failed to access chat log window.");
            return;
        }
        kLog.m_fShownWidth = kLog.m_pWindow->getPixelSize().d_width;
        kLog.m_fShownHeight = kLog.m_pWindow->getPixelSize().d_height;
        kLog.m_bStale = false;
        Sdk::GuiGuard("showing a chat log",
                      [&]
                      {
                          // The font first: the shown lines are measured in it.
                          const CEGUI::Font* pFont = kLog.m_pWindow->getFont();
                          if ((pFont == nullptr || pFont->getName() != LOG_FONT) &&
                              CEGUI::FontManager::getSingleton().isDefined(LOG_FONT))
                              kLog.m_pWindow->setProperty("Font", LOG_FONT);
                          Sdk::SetGuiText(*kLog.m_pWindow, ShownTail(kLog));
                          // Moving the caret to the end makes the box scroll down to the newest
                          // line.
                          if (auto* pBox = dynamic_cast<CEGUI::MultiLineEditbox*>(kLog.m_pWindow))
                              pBox->setCaretIndex(pBox->getText().length());
                      });
    }
}

void CGuiChat::ClearLogs()
{
    for (auto& [iFilter, kLog] : m_mapFilterLogs)
    {
        kLog.m_lstLines.clear();
        kLog.m_lstLayout.clear();
        // The window is emptied directly below, so there is nothing left for ShowLogs to do.
        kLog.m_bStale = false;
        if (kLog.m_pWindow != nullptr)
            GuiData::SetText(kLog.m_pWindow, "");
    }
}

void CGuiChat::ClearEditBox()
{
    if (m_pEditChat != nullptr)
        GuiData::SetText(m_pEditChat, "");
}

std::string CGuiChat::BuildTimeStamp(const SMessage& message)
{
    char szStamp[32];
    // The remainder keeps each number to two digits whatever the message holds. Hour 9 and minute
    // 5 give "[09:05]", and a message without a date gives "[00:00]".
    std::snprintf(szStamp, sizeof(szStamp), "[%02u:%02u]", message.bHasDate ? message.uiHour % 100u : 0u,
                  message.bHasDate ? message.uiMinute % 100u : 0u);
    return szStamp;
}

void CGuiChat::AddMessage(const SMessage* pMessage)
{
    SDK_ASSERT_TEXT(pMessage != nullptr, "pChatMessage", "Failed to retrieve chat message.");
    if (pMessage == nullptr)
        return;
    // Counted before any filtering, so a message that is dropped further down is reported too.
    if (pMessage->strText.size() > MAX_TEXT_BYTES)
        ReportCut(pMessage->strText.size());
    const SMessage& kMessage = *pMessage;
    const bool bPrivileged = (kMessage.uiSenderGroupMask & (GROUP_MODERATOR | GROUP_ADMINISTRATOR)) != 0;
    std::string strLine;
    // What is not a player's or information message is shown in red without a time stamp, and is
    // filed under CHAT_INFORMATION at the end.
    if (!kMessage.bIsMessage)
    {
        strLine = RED + ShownText(kMessage.strText) + COLOUR_END;
    }
    else
    {
        // The colour is opened before the time stamp, so stamp, name and text share it until the
        // closing tag that ends either branch.
        strLine = GetRecipientColour(kMessage.iRecipient);
        if (!m_bIsIngameChat && m_pHost != nullptr && m_pHost->GetOption(CGuiChatHost::OPTION_PRE_GAME_TIME))
            strLine += BuildTimeStamp(kMessage);
        if (kMessage.iRecipient == CHAT_INFORMATION)
        {
            // Without a host there are no options to read, and the notification counts as switched
            // on.
            const auto optionOff = [&](CGuiChatHost::EOption eInGame, CGuiChatHost::EOption ePreGame)
            { return m_pHost != nullptr && !m_pHost->GetOption(m_bIsIngameChat ? eInGame : ePreGame); };
            if (kMessage.iInformationType == INFORMATION_FRIEND_STATUS &&
                optionOff(CGuiChatHost::OPTION_IN_GAME_FRIEND_NOTIFICATION,
                          CGuiChatHost::OPTION_PRE_GAME_FRIEND_NOTIFICATION))
                return;
            if (kMessage.iInformationType == INFORMATION_GUILD_STATUS &&
                optionOff(CGuiChatHost::OPTION_IN_GAME_GUILD_NOTIFICATION,
                          CGuiChatHost::OPTION_PRE_GAME_GUILD_NOTIFICATION))
                return;
            // The break makes AddLine store two lines, the second marked as a continuation of the
            // first.
            if (kMessage.iInformationType == INFORMATION_SERVER_RESTART)
                strLine += Localised("SERVER_OPERATION_IMMINENT") + "\n";
            strLine += ShownText(kMessage.strText) + COLOUR_END;
        }
        else
        {
            // The link carries the message's sender id, never one from a text.
            std::string strSender =
                "#user_id#" + std::to_string(kMessage.uiIdFrom) + "#" + ShownText(kMessage.strNameFrom) + "#/user_id#";
            // The administrator mark wins when a sender has both group bits. The stars stand
            // outside the link tags, so they are not part of the name in the link.
            if ((kMessage.uiSenderGroupMask & GROUP_ADMINISTRATOR) != 0)
                strSender = "**" + strSender + "**";
            else if ((kMessage.uiSenderGroupMask & GROUP_MODERATOR) != 0)
                strSender = "*" + strSender + "*";
            strLine += strSender;
            // The recipient is named only when it is not the local account. The sender's own copy
            // of a private message thus reads "sender > recipient : text", and the recipient's
            // reads "sender : text".
            if (kMessage.iRecipient == CHAT_PRIVATE && kMessage.bHasNameRecipient && m_pHost != nullptr &&
                kMessage.strNameRecipient != m_pHost->GetAccountName())
                strLine += " > " + ShownText(kMessage.strNameRecipient);
            strLine += " : " + ShownText(kMessage.strText) + COLOUR_END;
        }
    }
    if (m_bIsIngameChat)
    {
        AddText(strLine, CHAT_WORLD);
        return;
    }
    // A friends message is dropped unless its sender is the local user or on the friend list. The
    // user's own name is tested first so that their own lines stay visible. Without a host nobody
    // counts as a friend.
    if (kMessage.bIsMessage && kMessage.iRecipient == CHAT_FRIENDS && m_pMenuState != nullptr &&
        kMessage.strNameFrom != m_pMenuState->m_strUserName &&
        (m_pHost == nullptr || !m_pHost->IsFriend(kMessage.strNameFrom)))
        return;
    AddLine(strLine, kMessage.bIsMessage ? kMessage.iRecipient : CHAT_INFORMATION, ALL_FILTERS, bPrivileged);
}

// The text is not escaped here because it may carry markup on purpose; a caller that puts a typed
// name into it must escape the name first, as SendMessage does.
void CGuiChat::AddErrorLine(const std::string& strText, std::int32_t iFilter)
{
    AddLine(RED + strText + COLOUR_END, CHAT_INFORMATION, iFilter, false);
}

void CGuiChat::AddChannelUnavailableLine(std::int32_t iFilter)
{
    AddLine(RED + m_strChannelUnavailable + COLOUR_END, CHAT_INFORMATION, iFilter, false);
}

void CGuiChat::ShowHelp()
{
    if (m_pMenuState == nullptr)
    {
        SDK_ASSERT_TEXT(false, "false", "Pointer is null.");
        return;
    }
    for (const char* szLabel : {"TELL_TITLE", "PING_TITLE", "INVITE_TITLE"})
        AddLine(Localised(szLabel), CHAT_INFORMATION, m_pMenuState->m_iChatFilter, false);
}

// The result tells OnSend whether to empty the edit box, not whether something was sent. True
// covers sent texts, handled commands and most refusals; false keeps the typed line so that the
// player can switch channel or filter and try again.
bool CGuiChat::SendMessage(const std::string& strLine)
{
    if (m_pMenuState == nullptr || m_pHost == nullptr)
    {
        SDK_ASSERT_TEXT(false, "false", "Pointer is null.");
        return false;
    }
    const std::int32_t iFilter = m_pMenuState->m_iChatFilter;
    std::int32_t iChannel = m_pMenuState->m_iChatChannel;
    std::string strTarget;
    std::string strText = CutText(strLine);
    const CGuiChatHost::SCommand kCommand = m_pHost->ParseCommand(strText);
    // Names and words typed by the player are shown as typed.
    const auto shown = [](const std::string& strTyped) { return Sdk::EscapeGuiMarkup(strTyped); };
    if (kCommand.iStatus == CGuiChatHost::SCommand::COMMAND)
    {
        switch (kCommand.iCommand)
        {
        case CGuiChatHost::SCommand::HELP:
            ShowHelp();
            return true;
        case CGuiChatHost::SCommand::TELL:
            // A tell leaves the switch instead of returning, so it passes the same filter check as
            // ordinary text and then takes the CHAT_PRIVATE case. The menu's current channel is
            // not changed.
            strTarget = kCommand.strTarget;
            strText = kCommand.strText;
            iChannel = CHAT_PRIVATE;
            break;
        case CGuiChatHost::SCommand::BAN:
            AddLine(shown(kCommand.strWord + ":" + kCommand.strTarget), CHAT_INFORMATION, iFilter, false);
            m_pHost->BanUser(kCommand.strTarget, kCommand.aiNumbers[0]);
            return true;
        case CGuiChatHost::SCommand::UNBAN:
            AddLine(shown(kCommand.strWord + ":" + kCommand.strTarget), CHAT_INFORMATION, iFilter, false);
            m_pHost->UnbanUser(kCommand.strTarget);
            return true;
        case CGuiChatHost::SCommand::PING:
            AddLine("Ping:", CHAT_INFORMATION, iFilter, false);
            for (const auto& [strPeer, strPing] : m_pHost->GetPeerPings())
                AddLine(shown(strPeer) + " : " + strPing, CHAT_INFORMATION, iFilter, false);
            return true;
        case CGuiChatHost::SCommand::SERVEROP:
            AddLine(shown(kCommand.strWord), CHAT_INFORMATION, iFilter, false);
            m_pHost->NotifyServerOp(kCommand.aiNumbers[1], kCommand.aiNumbers[2]);
            return true;
        case CGuiChatHost::SCommand::INVITE:
            m_pHost->InvitePlayer(kCommand.strTarget);
            return true;
        default:
            AddErrorLine(Localised("CHAT_COMMAND_UNKNOWN_COMMAND"), iFilter);
            return true;
        }
    }
    else if (kCommand.iStatus == CGuiChatHost::SCommand::UNKNOWN_COMMAND)
    {
        AddErrorLine(Localised("CHAT_COMMAND_UNKNOWN_COMMAND"), iFilter);
        return true;
    }
    else if (kCommand.iStatus == CGuiChatHost::SCommand::INVALID_SYNTAX)
    {
        AddErrorLine(Localised("CHAT_COMMAND_INVALID_SYNTAX"), iFilter);
        return true;
    }
    else if (kCommand.iStatus != CGuiChatHost::SCommand::TEXT)
    {
        SDK_ASSERT_TEXT(false, "false", "Trying to send a unparsed chat message.");
        return true;
    }
    // The player cannot write to a channel that the current filter would not show, since the line
    // would not appear in the log being read.
    if (!m_pHost->HasFilter(iChannel, iFilter))
    {
        AddChannelUnavailableLine(iFilter);
        return false;
    }
    switch (iChannel)
    {
    case CHAT_GROUP:
        if (!m_pHost->IsInGroup())
        {
            AddErrorLine(Localised("CHAT_MESSAGE_UNAVAILABLE_CHANNEL_NOT_IN_GROUP"), iFilter);
            return false;
        }
        m_pHost->SendToUsersGroup(iChannel, strText);
        return true;
    case CHAT_WORLD:
    case CHAT_GROUPSEARCH:
        // Only the player's own sends count against the flood limit.
        if (m_pMenuState->m_iChatMessageCount > CGuiChatMenuState::FLOOD_MAX_SENDS)
        {
            MarrakDialBoxManager::GetInstance()->ShowOkDialBox<CGuiChat>(this, nullptr, "TITLE_CHAT_MAX_COUNT",
                                                                         "TEXT_CHAT_MAX_COUNT", false, true, nullptr);
            m_pMenuState->RestartChatFloodTimer();
            return true;
        }
        // World and group search share this one counter, so sends to either use up the same
        // allowance. The other channels do not touch it.
        ++m_pMenuState->m_iChatMessageCount;
        m_pHost->SendToUsersGroup(iChannel, strText);
        return true;
    case CHAT_FRIENDS:
    case CHAT_GUILD:
        m_pHost->SendToUsersGroup(iChannel, strText);
        return true;
    case CHAT_PRIVATE:
        if (m_pHost->IsIgnored(strTarget))
        {
            AddErrorLine(CGuiToolTip::GetFormattedLocalizedText("GC_SERVER_EXCEPTION_MESSAGINGRECIPIENTBLACKLISTED",
                                                                {{"RECIPIENTNAME", shown(strTarget)}}),
                         iFilter);
            return true;
        }
        m_pHost->SendToPrivate(strTarget, strText);
        return true;
    default:
        SDK_ASSERT_TEXT(false, "false", "Cannot send chat message, as the type of recipient is not handled.");
        return true;
    }
}

// In a match the key sends and closes the panel. In the menus it takes two steps: the first press
// gives the edit box the focus, and a press while it has the focus sends the text.
bool CGuiChat::OnSend()
{
    if (m_pEditChat == nullptr)
        return true;
    const std::string strText = CutText(GuiData::GetText(m_pEditChat));
    if (m_bIsIngameChat)
    {
        // An empty line or a missing channel sends nothing, yet the panel still closes below.
        if (!strText.empty() && m_iChannel != NO_CHANNEL && m_pHost != nullptr)
            m_pHost->SendMatchChat(m_iChannel, strText);
        ClearEditBox();
        SetWriting(false);
        return true;
    }
    if (!m_pEditChat->isActive())
    {
        // The key belongs to the edit box that holds the focus.
        const CEGUI::Window* pFocus = GuiData::GetActiveGuiWindow();
        // The type name is searched for a part, so single-line and multi-line edit boxes of any
        // look match, and typing in another field does not lose its focus to the chat.
        if (pFocus != nullptr && Sdk::StrContainsNoCase(pFocus->getType().c_str(), "Editbox"))
            return true;
        m_pEditChat->activate();
        if (m_fnActivationCheck)
            m_fnActivationCheck();
        return true;
    }
    if (!strText.empty() && SendMessage(strText))
        ClearEditBox();
    return true;
}

// Replaces the typed text only when all of it equals a known key. Channel shortcuts exist in the
// match form alone and are tried before the macros.
bool CGuiChat::OnMacro()
{
    if (m_pEditChat == nullptr)
        return true;
    const std::string strText = GuiData::GetText(m_pEditChat);
    if (m_bIsIngameChat)
    {
        const auto itShortcut = m_mapChannelShortcuts.find(strText);
        if (itShortcut != m_mapChannelShortcuts.end())
        {
            // The shortcut's own characters disappear because SelectChannel empties the edit box.
            SelectChannel(itShortcut->second);
            return true;
        }
    }
    const auto itMacro = m_mapMacros.find(strText);
    if (itMacro != m_mapMacros.end())
    {
        // The macro's text is only put into the edit box; the player still has to send it and may
        // change it first.
        GuiData::SetText(m_pEditChat, itMacro->second);
        if (auto* pEdit = dynamic_cast<CEGUI::Editbox*>(m_pEditChat))
            pEdit->setCaretIndex(pEdit->getText().length());
    }
    return true;
}

// Opens or closes the match panel and swaps the active input contexts. Opening does not choose a
// channel, so callers follow it with SelectChannel; until then OnSend has no channel to send to.
void CGuiChat::SetWriting(bool bOpen)
{
    m_bWriting = bOpen;
    if (CEGUI::Window* pPanel = FindWindow(MATCH_PANEL))
        pPanel->setVisible(bOpen);
    if (!bOpen)
    {
        // The button is looked up by the current channel, so this must come before m_iChannel is
        // reset below.
        const auto it = m_mapChannelButtons.find(m_iChannel);
        if (it != m_mapChannelButtons.end())
            SetSelected(it->second, false);
        ClearEditBox();
        if (m_pEditChat != nullptr)
            m_pEditChat->deactivate();
        m_iChannel = NO_CHANNEL;
        m_bKeepFocus = false;
        SetInputContext("Chat", false);
        // These must be the same names as in the opening part, or a group of keys would stay off
        // once the chat is closed.
        for (const char* szContext : {"MarrakMenuKey", "MarrakOptionMenuKey", "MarrakKey", "CameraFree"})
            SetInputContext(szContext, true);
        return;
    }
    // The game's contexts are off while the player writes, so that typed letters do not also act
    // as menu, game or camera keys.
    for (const char* szContext : {"MarrakMenuKey", "MarrakOptionMenuKey", "MarrakKey", "CameraFree"})
        SetInputContext(szContext, false);
    SetInputContext("Chat", true);
    m_bKeepFocus = true;
    if (m_pEditChat != nullptr)
    {
        m_pEditChat->moveToFront();
        m_pEditChat->setAlwaysOnTop(true);
        m_pEditChat->activate();
    }
}

void CGuiChat::SelectChannel(std::int32_t iChannel)
{
    ClearEditBox();
    // The old button is cleared before the new one is set, so choosing the current channel again
    // leaves it selected. With no channel chosen the lookup finds nothing.
    const auto itOld = m_mapChannelButtons.find(m_iChannel);
    if (itOld != m_mapChannelButtons.end())
        SetSelected(itOld->second, false);
    m_iChannel = iChannel;
    const auto itNew = m_mapChannelButtons.find(m_iChannel);
    if (itNew != m_mapChannelButtons.end())
        SetSelected(itNew->second, true);
}

void CGuiChat::SubscribeChannelButtons()
{
    // Only channels 0 and 1 react to the mouse; 2 and 3 are reached through their shortcuts in
    // OnMacro.
    for (std::int32_t iChannel : {0, 1})
        if (m_mapChannelButtons.count(iChannel) != 0)
            Subscribe<&CGuiChat::OnChannelButtonUp>(GetWindow(CHANNEL_BUTTONS[iChannel]), "MouseButtonUp");
}

void CGuiChat::UnsubscribeChannelButtons()
{
    for (std::int32_t iChannel : {0, 1})
        if (m_mapChannelButtons.count(iChannel) != 0)
            UnsubscribeEvent(GetWindow(CHANNEL_BUTTONS[iChannel]), "MouseButtonUp");
}

bool CGuiChat::OnChannelButtonUp(const CEGUI::EventArgs& args)
{
    const auto* pMouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    if (pMouse == nullptr || pMouse->button != CEGUI::LeftButton || m_pHost == nullptr || !m_pHost->IsLiveMatch())
        return true;
    for (const auto& [iChannel, pButton] : m_mapChannelButtons)
    {
        if (pButton != pMouse->window)
            continue;
        // The panel is opened first, and only if it is closed; SelectChannel then sets the channel
        // that the line will go to.
        if (!m_bWriting)
            SetWriting(true);
        SelectChannel(iChannel);
        break;
    }
    return true;
}

// Returns whether the line was shown. False means that it belongs to the other team's channel or
// that FormatMatchLine refused the text.
bool CGuiChat::AddMatchLine(const std::string& strHeroName, std::int32_t iSenderTeam, std::int32_t iLocalTeam,
                            std::int32_t iChannel, const std::string& strText)
{
    // Channel 1 is the sender's team's: no other team reads it.
    if (iChannel == 1 && iSenderTeam != iLocalTeam)
        return false;
    const std::string strLine = FormatMatchLine(strHeroName, iChannel, strText);
    if (strLine.empty())
        return false;
    AddText(strLine, CHAT_WORLD);
    return true;
}

std::string CGuiChat::FormatMatchLine(const std::string& strHeroName, std::int32_t iChannel, const std::string& strText)
{
    // An overlong match text is refused whole, not cut as in AddMessage, and the empty result
    // tells the caller so.
    if (strText.size() > MAX_TEXT_BYTES)
        return std::string();
    const auto it = ChannelLabels().find(iChannel);
    // Hero "Hero" writing "hi" on channel 1 reads "Hero (Team) : hi", with name and brackets in
    // green, Team in its own colour and the text uncoloured. An unknown channel leaves the
    // brackets empty.
    return std::string(MATCH_GREEN) + ShownText(strHeroName) + COLOUR_END + " " + MATCH_GREEN + "(" + COLOUR_END +
           (it != ChannelLabels().end() ? it->second : std::string()) + MATCH_GREEN + ") : " + COLOUR_END +
           ShownText(strText);
}
} // namespace Thalk
