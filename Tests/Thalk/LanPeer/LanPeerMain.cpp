// One player of a LAN game in its own process: the whole game, headless,
// whose network manager does each frame what the player would do on the
// create-game, join-game and waiting-room screens (which the game does not
// show yet), through the manager's own lobby operations:
//   the host hosts the LAN game on its port; a client asks the LAN for games
//   on a port range, joins the open one at the address that answered and
//   chooses its hero (message 9); every client says it is ready; once the
//   lobby holds every player, all ready, the host starts the countdown and
//   then sends the order to load. From there the game itself loads the level
//   from the lobby's players and plays the match in lockstep; the command
//   line's test options (-match_script, -match_crc_lines, ...) script and
//   record it. Once the menus come back after the match the player quits
//   (as Alt+F4 would), unless the options hold -match_stay_in_menus: then
//   the peer stays until it is told to quit.
//
// lan-peer host|client <port> <port count> <players> <name> <hero class>
//     pulsed|classic <documents folder> [game options...]
//
// LANPEER_BRIEFING in the environment gives the rounds a briefing of that many seconds (none
// without it); LANPEER_ROUNDS the rounds a team must win to decide the match (1 to 9; the
// game's settings without it).
// "replay" in place of host|client plays back the replay <name> of the user
// folder's replays alone, launched once in the menus as the replays screen
// launches it (through the game's replay screen host), on a session of its
// own at <port>; "LAUNCHED" or "REFUSED" says how the launch answered.
//
// The host's turn mode (host-pulsed or classic) goes to every peer with the
// order to load; a client's is not read. The host listens on <port>; a
// client asks the <port count> ports from <port> on (the host's among them,
// or a relay's in front of it).
// On stdout, besides the game's own output, lines starting with "LANPEER":
// "HOSTING <port>", "FOUND <host port>", "JOINED <id>", "LOBBY
// <id>:<team>:<class> ..." (the host, when it starts the countdown),
// "COUNTDOWN", "LOADING", "SYNC", "LEFT <id>" (the kit lost the player),
// "REMOVED <id> AT TURN <turn>" (the match removes its hero), "HOSTLOST",
// "EXIT <code>".
#include "Platform/Win32/MessagePump.h"
#include "Platform/Win32/Window.h"
#include "Sdk/Main/MainMemory.h"
#include "Thalk/App/Game.h"
#include "Thalk/DataInfo/ItemCatalogue.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Game/StateGame.h"
#include "Thalk/Game/Actors/Game/StateMsgs.h"
#include "Thalk/Game/Actors/Gui/Lobby/ReplayScreenHost.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/GamePlayParameters/GamePlayParameters.h"
#include "Thalk/Net/Command/NetGameData.h"
#include "Thalk/Net/NetCommandManager.h"
#include "Thalk/Net/NetEvents.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr const char* SESSION_KEY = "LanPeerKey";
constexpr const char* PARTY = "LanPeerParty";
constexpr const char* LEVEL = "Demo_Tokyo";
constexpr std::int32_t LEVEL_ID = 1;
// A client asks the LAN again this often until a host answers.
constexpr unsigned ENUMERATE_PERIOD_MS = 500;
// The waiting room's countdown before the order to load.
constexpr unsigned COUNTDOWN_MS = 1000;
// Message 9: signature, player, character name, hero class, hero look.
constexpr std::size_t CHOOSE_HERO_TEXT = 128;
constexpr std::size_t CHOOSE_HERO_LOOK = 264;

void Say(const std::string& strLine)
{
    std::printf("LANPEER %s\n", strLine.c_str());
    std::fflush(stdout);
}

struct COptions
{
    bool m_bHost = false;
    bool m_bReplay = false;
    int m_iPort = 0;
    int m_iPortCount = 0;
    std::size_t m_uiPlayers = 0;
    std::string m_strName;
    std::string m_strHeroClass;
    bool m_bHPMode = true;
    std::string m_strDocuments;
    std::string m_strGameOptions;
};

class CLanPeerNet final : public Thalk::CNetCommandManager
{
public:
    explicit CLanPeerNet(const COptions& kOptions) : m_kOptions(kOptions) {}

    bool Update(unsigned int uiFrameMs) override
    {
        const bool bResult = Thalk::CNetCommandManager::Update(uiFrameMs);
        m_uiElapsedMs += uiFrameMs;
        Drive();
        return bResult;
    }

    void PostEvent(Sdk::CStateMsg& message) override
    {
        if (Sdk::IsKindOf<Thalk::CStateMsgNetworkSyncSucceed>(&message))
            Say("SYNC");
        else if (Sdk::IsKindOf<Thalk::CNetEventHostDisconnected>(&message))
            Say("HOSTLOST");
        else if (const auto* pConnect = Sdk::DynamicCast<Thalk::CNetEventConnectComplete>(&message))
            m_bConnected = pConnect->m_uiResult != 0;
        Thalk::CNetCommandManager::PostEvent(message);
    }
    void PostGuiMessage(Sdk::CStateMsg& message) override
    {
        if (Sdk::IsKindOf<Thalk::CStateMsgGuiStartGameCountdown>(&message))
            Say("COUNTDOWN");
        else if (Sdk::IsKindOf<Thalk::CStateMsgGuiGotoLoadingGame>(&message))
            Say("LOADING");
        Thalk::CNetCommandManager::PostGuiMessage(message);
    }
    void OnDestroyPlayer(std::uint32_t uiIndex, const std::string& strName) override
    {
        Say("LEFT " + std::to_string(uiIndex));
        Thalk::CNetCommandManager::OnDestroyPlayer(uiIndex, strName);
    }

protected:
    // In a match, command 21 of the host: every peer at the same turn.
    bool ReceiveDestroyPlayer(std::uint32_t uiPlayer) override
    {
        if (Thalk::GetActorMatch() != nullptr && IsLockstepRunning())
            Say("REMOVED " + std::to_string(uiPlayer) + " AT TURN " + std::to_string(GetTurn()));
        return Thalk::CNetCommandManager::ReceiveDestroyPlayer(uiPlayer);
    }

private:
    enum class EStep
    {
        MENUS,
        ENUMERATING,
        JOINING,
        LOBBY,
        COUNTDOWN,
        STARTED,
        QUITTING,
    };

    static bool InMenus()
    {
        const Thalk::CActorGame* pRoot = Thalk::GetActorGame();
        return pRoot != nullptr && pRoot->GetMatch() == nullptr &&
               Sdk::IsKindOf<Thalk::CStateGameMenus>(pRoot->GetState());
    }

    void Drive()
    {
        // The match ends with a reset of the network: the manager that
        // drives the menus that come back is a new one.
        s_bMatchPlayed = s_bMatchPlayed || Thalk::GetActorMatch() != nullptr;
        if (s_bMatchPlayed && m_eStep != EStep::QUITTING && InMenus() &&
            m_kOptions.m_strGameOptions.find("-match_stay_in_menus") == std::string::npos)
        {
            m_eStep = EStep::QUITTING;
            if (Thalk::CGame* pGame = Thalk::GetGame())
                pGame->RequestExit();
            return;
        }
        switch (m_eStep)
        {
        case EStep::MENUS:
            if (InMenus())
                Open();
            break;
        case EStep::ENUMERATING:
            Enumerate();
            break;
        case EStep::JOINING:
            // A host is in its session once hosting, a client once the join completed.
            if (m_kOptions.m_bHost ? IsConnected() : m_bConnected)
            {
                Say("JOINED " + std::to_string(GetLocalPlayerId()));
                m_eStep = EStep::LOBBY;
            }
            break;
        case EStep::LOBBY:
            Lobby();
            break;
        case EStep::COUNTDOWN:
            if (m_uiElapsedMs - m_uiCountdownStart >= COUNTDOWN_MS)
            {
                SetHPModeAndTurnDuration(m_kOptions.m_bHPMode, GetTurnDuration());
                SendGotoLoading();
                m_eStep = EStep::STARTED;
            }
            break;
        case EStep::STARTED:
            break;
        case EStep::QUITTING:
            break;
        }
    }

    // The create-game or join-game screen, or the replays screen.
    void Open()
    {
        SetDebugLevel(2);
        // The tests' matches start at once: every peer plays its rounds without a briefing
        // unless LANPEER_BRIEFING gives one (whole seconds, 0 to 60).
        if (Thalk::CGame* pGame = Thalk::GetGame(); pGame && pGame->GetGamePlayParameters())
        {
            pGame->GetGamePlayParameters()->GetCurrent().m_fBriefingTime = BriefingSeconds();
            if (const char* szRounds = std::getenv("LANPEER_ROUNDS"))
                pGame->GetGamePlayParameters()->GetCurrent().m_iRoundsNumber = std::clamp(std::atoi(szRounds), 1, 9);
        }
        SetLanSession(true);
        if (m_kOptions.m_bReplay)
        {
            SetScriptVariable("NetPort", m_kOptions.m_iPort);
            Thalk::CReplayScreenHost* pReplays = Thalk::GetReplayScreenHost();
            Say(pReplays != nullptr && pReplays->LaunchReplay(m_kOptions.m_strName) ? "LAUNCHED" : "REFUSED");
            m_eStep = EStep::STARTED;
            return;
        }
        if (m_kOptions.m_bHost)
        {
            SetScriptVariable("NetPort", m_kOptions.m_iPort);
            SetScriptVariable("Level", std::string(LEVEL));
            InitDataHost(m_kOptions.m_strName, Hero(), HeroId(), "Wizard", std::string(), Inventory(), SESSION_KEY,
                         PARTY, LEVEL, LEVEL_ID, std::string());
            Say("HOSTING " + std::to_string(m_kOptions.m_iPort));
            m_eStep = EStep::JOINING;
            return;
        }
        // Asking the LAN needs a session of its own, on any port.
        SetPortAllocation(0);
        Init(nullptr, false, Sdk::CIPv4Address(127, 0, 0, 1), m_kOptions.m_strName, 0, int(MAX_PLAYERS));
        SetLanSession(true);
        m_eStep = EStep::ENUMERATING;
        m_uiLastEnumerate = m_uiElapsedMs - ENUMERATE_PERIOD_MS;
    }

    void Enumerate()
    {
        for (const Thalk::NetHostInfo& kHost : GetPlayersInfo())
        {
            if (!CanJoinLanHost(kHost, SESSION_KEY))
                continue;
            Say("FOUND " + std::to_string(kHost.m_usPort));
            const Thalk::NetHostInfo kJoined = kHost;
            // The client publishes a Wizard and chooses its class in the lobby.
            InitDataClient(m_kOptions.m_strName, Hero(), HeroId(), "Wizard", std::string(), Inventory(),
                           kJoined.m_kAddress, kJoined.m_strLevelName, std::string(), kJoined.m_usPort);
            m_eStep = EStep::JOINING;
            return;
        }
        if (m_uiElapsedMs - m_uiLastEnumerate >= ENUMERATE_PERIOD_MS && !IsEnumeratingHosts())
        {
            m_uiLastEnumerate = m_uiElapsedMs;
            EnumerateLanHosts(Sdk::CIPv4Address(127, 0, 0, 1), m_kOptions.m_iPort, m_kOptions.m_iPortCount);
        }
    }

    // The waiting room.
    void Lobby()
    {
        const auto it = GetPlayers().find(GetLocalPlayerId());
        if (it == GetPlayers().end())
            return;
        if (!m_bHeroChosen)
        {
            m_bHeroChosen = true;
            ChooseHero();
            SendReadyState(true);
        }
        if (!m_kOptions.m_bHost || GetPlayers().size() != m_kOptions.m_uiPlayers ||
            GetSessionPlayers().size() != m_kOptions.m_uiPlayers)
            return;
        std::string strLobby = "LOBBY";
        for (const auto& [uiId, kInfo] : GetPlayers())
        {
            // A player's choice of hero comes before its ready state.
            if (kInfo.m_bReady == 0)
                return;
            strLobby += " " + std::to_string(uiId) + ":" + std::to_string(kInfo.m_uiTeam) + ":" + kInfo.m_sHeroType;
        }
        Say(strLobby);
        SendStartCountdown();
        m_uiCountdownStart = m_uiElapsedMs;
        m_eStep = EStep::COUNTDOWN;
    }

    void ChooseHero()
    {
        std::vector<std::uint8_t> vuiMessage(CHOOSE_HERO_LOOK + 1, 0);
        const std::uint32_t auiHead[2] = {Thalk::NetMessage_ChooseHero, GetLocalPlayerId()};
        std::memcpy(vuiMessage.data(), auiHead, sizeof(auiHead));
        Thalk::FillTextField(reinterpret_cast<char*>(vuiMessage.data() + 8), CHOOSE_HERO_TEXT, Hero());
        Thalk::FillTextField(reinterpret_cast<char*>(vuiMessage.data() + 8 + CHOOSE_HERO_TEXT), CHOOSE_HERO_TEXT,
                             m_kOptions.m_strHeroClass);
        SendToAll(vuiMessage.data(), std::uint32_t(vuiMessage.size()));
    }

    static float BriefingSeconds()
    {
        const char* szBriefing = std::getenv("LANPEER_BRIEFING");
        return szBriefing ? float(std::clamp(std::atoi(szBriefing), 0, 60)) : 0.0f;
    }

    std::string Hero() const { return m_kOptions.m_strName + "'s " + m_kOptions.m_strHeroClass; }
    std::uint32_t HeroId() const { return 100u + std::uint32_t(m_kOptions.m_strName.size()); }
    static Thalk::NetInventoryInfo Inventory()
    {
        return Thalk::MakeNetInventory(Thalk::GetDirectLaunchInventory("Wizard"));
    }

    const COptions& m_kOptions;
    EStep m_eStep = EStep::MENUS;
    unsigned m_uiElapsedMs = 0;
    unsigned m_uiLastEnumerate = 0;
    unsigned m_uiCountdownStart = 0;
    bool m_bConnected = false;
    bool m_bHeroChosen = false;
    static bool s_bMatchPlayed;
};
bool CLanPeerNet::s_bMatchPlayed = false;

class CLanPeerGame final : public Thalk::CGame
{
public:
    explicit CLanPeerGame(const COptions& kOptions) : m_kOptions(kOptions) {}

protected:
    // Each peer has a user folder of its own: its logs are those of a first copy.
    int GetLogInstanceIndex() override { return 0; }
    std::unique_ptr<Thalk::CNetManager> CreateNetManager() override
    {
        return std::make_unique<CLanPeerNet>(m_kOptions);
    }

private:
    const COptions& m_kOptions;
};

bool ReadOptions(int argc, char** argv, COptions& kOptions)
{
    if (argc < 9)
        return false;
    kOptions.m_bHost = std::strcmp(argv[1], "host") == 0;
    kOptions.m_bReplay = std::strcmp(argv[1], "replay") == 0;
    kOptions.m_iPort = std::atoi(argv[2]);
    kOptions.m_iPortCount = std::atoi(argv[3]);
    kOptions.m_uiPlayers = std::size_t(std::atoi(argv[4]));
    kOptions.m_strName = argv[5];
    kOptions.m_strHeroClass = argv[6];
    kOptions.m_bHPMode = std::strcmp(argv[7], "classic") != 0;
    kOptions.m_strDocuments = argv[8];
    for (int i = 9; i < argc; ++i)
        kOptions.m_strGameOptions += (kOptions.m_strGameOptions.empty() ? "" : " ") + std::string(argv[i]);
    return (std::strcmp(argv[7], "pulsed") == 0 || std::strcmp(argv[7], "classic") == 0) && kOptions.m_iPort > 1 &&
           kOptions.m_iPort < 65536 && kOptions.m_iPortCount > 0 && kOptions.m_uiPlayers >= 2 &&
           kOptions.m_uiPlayers <= Thalk::CNetManager::MAX_PLAYERS;
}
} // namespace

int main(int argc, char** argv)
{
    COptions kOptions;
    if (!ReadOptions(argc, argv, kOptions))
    {
        std::fprintf(stderr,
                     "usage: %s host|client|replay <port> <port count> <players> <name> <hero class> pulsed|classic "
                     "<documents folder> "
                     "[game options...]\n",
                     argv[0]);
        return 1;
    }
    setenv("SKARVEL_NET_BIND_ADDRESS", "127.0.0.1", 1);
    setenv("XDG_DOCUMENTS_DIR", kOptions.m_strDocuments.c_str(), 1);
    namespace W = Platform::Win32;
    W::InstallQuitSignals();
    Sdk::InitMainMemory();
    // The peers' matches start at once, without the intro clip's seconds.
    kOptions.m_strGameOptions = "-skip_videos " + kOptions.m_strGameOptions;
    int iExitCode = 0;
    {
        CLanPeerGame game(kOptions);
        iExitCode = game.Run(true, W::GetModuleHandleA(nullptr), nullptr, kOptions.m_strGameOptions.c_str(),
                             W::SW_SHOWDEFAULT, 0);
    }
    Sdk::ReleaseMainMemory();
    Say("EXIT " + std::to_string(iExitCode));
    return iExitCode;
}
