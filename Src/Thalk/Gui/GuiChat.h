#pragma once

#include "Thalk/Gui/DialBoxManager.h"
#include "Thalk/Gui/StateGuiEventsReceiver.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace CEGUI
{
class EventArgs;
class Window;
} // namespace CEGUI

namespace Sdk
{
class CFileSystem;
class CInputCommandContext;
class CInputKey;
} // namespace Sdk

namespace Thalk
{

// Chat recipient types of the game center.
enum EChatRecipient : std::int32_t
{
    CHAT_INFORMATION = 1,
    CHAT_WORLD = 2,
    CHAT_GROUPSEARCH = 3,
    CHAT_GROUP = 4,
    CHAT_FRIENDS = 5,
    CHAT_GUILD = 6,
    CHAT_TEAM = 7,
    CHAT_PRIVATE = 8,
};

// What the chat needs of the game above the GUI: the game center's filters,
// friends, groups, command parser and requests, the chat options, the user
// folder of the logs and the match network.
class CGuiChatHost
{
public:
    // A typed line as the game center's command parser reads it.
    struct SCommand
    {
        enum EStatus : std::int32_t
        {
            NOT_PARSED = 0,
            COMMAND = 1,
            TEXT = 2,
            UNKNOWN_COMMAND = 3,
            INVALID_SYNTAX = 4,
        };
        enum EId : std::int32_t
        {
            NONE = 0,
            HELP = 1,
            TELL = 2,
            BAN = 3,
            UNBAN = 4,
            PING = 5,
            SERVEROP = 6,
            INVITE = 7,
        };
        std::int32_t iStatus = NOT_PARSED;
        std::int32_t iCommand = NONE;
        std::string strWord;
        std::string strTarget;
        std::string strText;
        std::int32_t aiNumbers[3] = {0, 0, 0};
    };
    enum EOption
    {
        OPTION_PRE_GAME_TIME,
        OPTION_PRE_GAME_FRIEND_NOTIFICATION,
        OPTION_PRE_GAME_GUILD_NOTIFICATION,
        OPTION_IN_GAME_FRIEND_NOTIFICATION,
        OPTION_IN_GAME_GUILD_NOTIFICATION,
    };

    virtual ~CGuiChatHost() = default;

    virtual bool HasFilter(std::int32_t iRecipient, std::int32_t iFilter) const = 0;
    virtual SCommand ParseCommand(const std::string& strLine) const = 0;
    virtual bool GetOption(EOption eOption) const = 0;
    // The logged-in account's name.
    virtual std::string GetAccountName() const = 0;
    virtual bool IsFriend(const std::string& strName) const = 0;
    virtual bool IsIgnored(const std::string& strName) const = 0;
    // In a game or in a players group: the group channel is open.
    virtual bool IsInGroup() const = 0;
    virtual void SendToUsersGroup(std::int32_t iRecipient, const std::string& strText) = 0;
    virtual void SendToPrivate(const std::string& strRecipient, const std::string& strText) = 0;
    virtual void BanUser(const std::string& strName, std::int32_t iMinutes) = 0;
    virtual void UnbanUser(const std::string& strName) = 0;
    virtual void NotifyServerOp(std::int32_t iMessages, std::int32_t iStep) = 0;
    virtual void InvitePlayer(const std::string& strName) = 0;
    // Every other peer of the match network: its name and its ping as text.
    virtual std::vector<std::pair<std::string, std::string>> GetPeerPings() const = 0;
    // The user folder that keeps the chat logs; null: no logs are written.
    virtual Sdk::CFileSystem* GetUserFiles() = 0;
    // The match chat: the typed text on a channel to the other peers.
    virtual void SendMatchChat(std::int32_t iChannel, const std::string& strText) = 0;
    // A line into the match HUD's chat history; nothing without a HUD.
    virtual void AddMatchChatLine(const std::string& strMarkup) = 0;
    // A match played over the network (not a replay, tutorial or level launched alone).
    virtual bool IsLiveMatch() const = 0;
};

// The start-menu state's part of the chat: the send channel, the filter
// shown, the user's name and the flood window of world and group-search sends.
struct CGuiChatMenuState
{
    static constexpr std::int32_t FLOOD_WINDOW_MS = 20000;
    // More own world or group-search sends than this in a window are refused.
    static constexpr std::int32_t FLOOD_MAX_SENDS = 5;

    // The step of the start-menu state: the window ends FLOOD_WINDOW_MS after it started.
    void Step(std::uint32_t uiMs);
    void RestartChatFloodTimer();
    void ResetFlood();

    std::int32_t m_iChatChannel = CHAT_WORLD;
    std::int32_t m_iChatFilter = 1;
    std::string m_strUserName;
    std::int32_t m_iChatMessageCount = 0;
    std::int32_t m_iChatFloodTimer = 0;
    bool m_bChatFloodTimerRestarted = false;
};

// The chat window. The start-menu chat shows the game center's chat in four
// filter logs copied into the user's log files and sends channel and private
// messages and commands as game-center requests; the match chat sends typed
// lines to the other peers and shows theirs in the HUD's history box.
// Every name and text from outside is shown exactly as it was typed: only the
// chat's own markup acts.
class CGuiChat : public CStateGuiEventsReceiver<CGuiChat>, public CDialBoxOwner
{
public:
    // Both edit boxes hold at most this many bytes of UTF-8; a longer received
    // match line is dropped, a longer game-center text cut to it.
    static constexpr std::size_t MAX_TEXT_BYTES = 1023;
    static constexpr std::uint32_t LOG_LINES = 200;
    // Filter 5 of AddLine: every filter that shows the recipient type.
    static constexpr std::int32_t ALL_FILTERS = 5;
    static constexpr std::int32_t NO_CHANNEL = 4;
    static constexpr const char* CHAT_WINDOW = "Chat";
    static constexpr const char* MENU_EDIT_BOX = "Chat/CanalFond/MessageBox";
    static constexpr const char* MATCH_PANEL = "Match/ChatGlobal/ChatWriteMessage";
    static constexpr const char* MATCH_EDIT_BOX = "Match/ChatGlobal/ChatWriteMessage/ChatEdit";
    static constexpr const char* MATCH_CHANNEL_ICON = "Match/ChatGlobal/ChatWriteMessage/ChatEdit/Blabla";
    static constexpr const char* MATCH_SEND_IMAGE = "Match/ChatGlobal/ChatWriteMessage/ImageSend";
    static constexpr const char* LOG_WINDOWS[4] = {
        "Chat/blackdecor/ChatLogFilterWorld", "Chat/blackdecor/ChatLogFilterGroupSearch",
        "Chat/blackdecor/ChatLogFilterGroup", "Chat/blackdecor/ChatLogFilterPerso"};
    static constexpr const char* CHANNEL_BUTTONS[4] = {
        "Match/BackgroundMenu/Button_Chat_Send_All/CheckBox", "Match/BackgroundMenu/Button_Chat_Send_Team/CheckBox",
        "Match/BackgroundMenu/Button_Chat_Send_Traitre/CheckBox", "Match/BackgroundMenu/Button_Chat_Send_Spe/CheckBox"};

    // A received chat entry: the data cache's record as the chat reads it.
    struct SMessage
    {
        // False for an entry that only carries an error text.
        bool bIsMessage = true;
        bool bHasDate = false;
        std::uint32_t uiHour = 0;
        std::uint32_t uiMinute = 0;
        std::string strNameFrom;
        std::uint32_t uiIdFrom = 0;
        std::string strText;
        std::int32_t iRecipient = CHAT_WORLD;
        bool bHasNameRecipient = false;
        std::string strNameRecipient;
        std::int32_t iInformationType = 0;
        std::uint32_t uiSenderGroupMask = 0;
    };
    static constexpr std::uint32_t GROUP_MODERATOR = 2;
    static constexpr std::uint32_t GROUP_ADMINISTRATOR = 4;
    static constexpr std::int32_t INFORMATION_SERVER_RESTART = 2;
    static constexpr std::int32_t INFORMATION_FRIEND_STATUS = 3;
    static constexpr std::int32_t INFORMATION_GUILD_STATUS = 4;

    // How one line of a log lays out in its window, beside m_lstLines.
    struct SLineLayout
    {
        // The rows it wraps to; 0 until measured.
        std::size_t m_uiRows = 0;
        // A piece after a line break of one text, whose colour began above.
        bool m_bContinued = false;
    };
    struct SFilterLog
    {
        std::list<std::string> m_lstLines;
        std::uint32_t m_uiMaxLines = 0;
        CEGUI::Window* m_pWindow = nullptr;
        // Lines came since the window last showed them.
        bool m_bStale = false;
        std::list<SLineLayout> m_lstLayout;
        // The width and font m_lstLayout was measured with.
        float m_fLayoutWidth = 0.0f;
        // The window's size when it last showed its lines: a taller one shows more.
        float m_fShownWidth = 0.0f;
        float m_fShownHeight = 0.0f;
        const CEGUI::Font* m_pLayoutFont = nullptr;
    };

    // The start-menu chat with its state, or (null state) the match chat.
    CGuiChat(bool bIsIngameChat, CGuiChatMenuState* pMenuState, CGuiChatHost* pHost);
    ~CGuiChat() override;

    // The logs that took lines since the last frame are shown again, once
    // each however many lines came.
    void Update(std::uint32_t uiElapsedMs);
    // Run each time the start-menu chat activates its input line by itself:
    // the menus check the send channel against the filter shown.
    void SetActivationCheck(std::function<void()> fnCheck) { m_fnActivationCheck = std::move(fnCheck); }
    void AddText(const std::string& strText, std::int32_t iRecipient);
    void AddLine(const std::string& strText, std::int32_t iRecipient, std::int32_t iFilter, bool bPrivileged);
    void AddMessage(const SMessage* pMessage);
    // False when the line must stay in the edit box.
    bool SendMessage(const std::string& strLine);
    void ShowHelp();
    void AddErrorLine(const std::string& strText, std::int32_t iFilter);
    void AddChannelUnavailableLine(std::int32_t iFilter);
    void ClearLogs();
    void ClearEditBox();
    // The "Send" key.
    bool OnSend();
    // The "Macro" key: a typed shortcut selects a channel, a macro is expanded.
    bool OnMacro();
    // The chat's named commands in the game's input command manager: the
    // start menus' "CloseChat", a live match's "OpenAllChat", "OpenTeamChat"
    // and "CloseChat", both chats' "Send" and "Macro".
    void RegisterInputCommands();
    void OnOpenAllChat(Sdk::CInputKey* pKey);
    void OnOpenTeamChat(Sdk::CInputKey* pKey);
    void OnCloseChat(Sdk::CInputKey* pKey);
    void OnSendCommand(Sdk::CInputKey* pKey);
    void OnMacroCommand(Sdk::CInputKey* pKey);
    const Sdk::CInputCommandContext* GetInputContext() const { return m_pInputContext.get(); }
    void SetWriting(bool bOpen);
    void SelectChannel(std::int32_t iChannel);
    // The All and Team check boxes of the match HUD open the writing panel
    // on their channel; a match not played live takes them off.
    void SubscribeChannelButtons();
    void UnsubscribeChannelButtons();
    // The match line a peer sent, as this peer shows it: the sender's hero
    // name, the channel and the text, each as typed. Empty for a line too long.
    static std::string FormatMatchLine(const std::string& strHeroName, std::int32_t iChannel,
                                       const std::string& strText);
    // A match line another peer sent, shown in the HUD's history under the
    // sender's hero name; a team line from the other team and a line too long
    // are dropped. False when dropped.
    bool AddMatchLine(const std::string& strHeroName, std::int32_t iSenderTeam, std::int32_t iLocalTeam,
                      std::int32_t iChannel, const std::string& strText);
    // "[hh:mm]".
    static std::string BuildTimeStamp(const SMessage& message);
    // The text cut to at most MAX_TEXT_BYTES at a character boundary.
    static std::string CutText(const std::string& strText);
    // A text from outside as a chat line shows it: cut like CutText, its
    // control characters (line breaks too: one text is one line) as blanks,
    // and escaped, so it can neither start a line nor act as markup.
    static std::string ShownText(const std::string& strText);
    const std::string& GetRecipientColour(std::int32_t iRecipient) const;

    const std::map<std::int32_t, SFilterLog>& GetFilterLogs() const { return m_mapFilterLogs; }
    std::int32_t GetChannel() const { return m_iChannel; }
    bool IsWriting() const { return m_bWriting; }
    bool IsIngameChat() const { return m_bIsIngameChat; }

private:
    void ShowLogs();
    // The newest lines of a log that fill its window: the only ones it shows.
    static std::string ShownTail(SFilterLog& kLog);
    // A received text longer than MAX_TEXT_BYTES, cut: one log line a second at most.
    void ReportCut(std::size_t uiBytes);
    bool SendIngame(const std::string& strText);
    std::string Localised(const std::string& strLabel) const;
    bool OnEditTextChanged(const CEGUI::EventArgs& args);
    bool OnChannelButtonUp(const CEGUI::EventArgs& args);

    CGuiChatMenuState* m_pMenuState = nullptr;
    CGuiChatHost* m_pHost = nullptr;
    std::map<std::int32_t, std::string> m_mapRecipientColors;
    std::unique_ptr<Sdk::CInputCommandContext> m_pInputContext;
    CEGUI::Window* m_pEditChat = nullptr;
    CEGUI::Window* m_pSendImage = nullptr;
    std::map<std::int32_t, CEGUI::Window*> m_mapChannelButtons;
    std::map<std::int32_t, std::string> m_mapChannelLabels;
    std::map<std::string, std::int32_t> m_mapChannelShortcuts;
    std::map<std::string, std::string> m_mapMacros;
    bool m_bWriting = false;
    std::int32_t m_iChannel = NO_CHANNEL;
    bool m_bIsIngameChat = false;
    std::map<std::int32_t, SFilterLog> m_mapFilterLogs;
    std::string m_strChannelUnavailable;
    bool m_bKeepFocus = false;
    std::function<void()> m_fnActivationCheck;
    std::chrono::steady_clock::time_point m_kLastCutReport;
    std::uint32_t m_uiCutsUnreported = 0;
};
} // namespace Thalk
