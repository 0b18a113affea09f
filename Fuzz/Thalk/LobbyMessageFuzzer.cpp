// Feeds what a lying peer can send to a lobby, as the bytes would come: the
// game's lobby messages (create player, destroy, team select, choose hero,
// ready states, pings, pause, the host's departure, countdown and loading)
// to a host and a client whose lobby holds four players, the player data a
// joiner publishes to the host, and LAN answers (session descriptions) to a
// client's LAN list. The first byte picks the case (low two bits) and the
// claimed sender or answering port (the rest); for the lobby messages the
// second byte picks the signature from the lobby's own (or keeps the bytes'
// own one from 240 on). After each input the lobby and the LAN list must hold
// only what the rules allow.
#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Net/Command/NetGameData.h"
#include "Thalk/Net/NetCommandManager.h"
#include "Thalk/Net/NetEvents.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
constexpr std::uint32_t SESSION_PLAYERS = 4;
const char* const HERO_CLASSES[] = {"Wizard", "Executioner", "Thief"};

class CFuzzLobby final : public Thalk::CNetCommandManager
{
public:
    explicit CFuzzLobby(bool bHost)
    {
        Init(nullptr, bHost, Sdk::CIPv4Address(127, 0, 0, 1), bHost ? "Host" : "Client", 0, 0);
        m_bHost = bHost;
        m_bConnected = true;
        for (std::uint32_t uiId = 1; uiId <= SESSION_PLAYERS; ++uiId)
            OnCreatePlayer(uiId, "Player" + std::to_string(uiId), nullptr, 0);
    }

    // As the waiting room does: the host gives each arriving player a team.
    void PostEvent(Sdk::CStateMsg& message) override
    {
        const auto* pCreated = Sdk::DynamicCast<Thalk::CNetEventCreatePlayer>(&message);
        if (pCreated == nullptr || !IsHost())
            return;
        const std::string strType =
            pCreated->m_strHeroType.empty() ? HERO_CLASSES[pCreated->m_uiPlayerId % 3] : pCreated->m_strHeroType;
        InitNewPlayer(pCreated->m_uiPlayerId, pCreated->m_strName, pCreated->m_uiHeroId, strType,
                      pCreated->m_strCharacterName, pCreated->m_strHeroCustom, pCreated->m_kInventory,
                      pCreated->m_uiLevelCrc, pCreated->m_strHeroReward);
    }
    void PostGuiMessage(Sdk::CStateMsg&) override {}

    // The records a host sends its clients when the lobby fills.
    void Fill()
    {
        for (std::uint32_t uiId = 1; uiId <= SESSION_PLAYERS; ++uiId)
            InitNewPlayer(uiId, "Player" + std::to_string(uiId), 100 + uiId, HERO_CLASSES[uiId % 3], "Hero", "", {}, 0,
                          "");
    }

    // What every peer builds its match from stays within the rules.
    void Check() const
    {
        for (const auto& [uiId, kInfo] : GetPlayers())
        {
            bool bSession = false;
            for (const auto& kPlayer : GetSessionPlayers())
                bSession = bSession || kPlayer.uiIndex == uiId;
            const char* szBroken = nullptr;
            if (!bSession || kInfo.m_uiId != uiId)
                szBroken = "not a session player";
            else if (kInfo.m_uiTeam != 1 && kInfo.m_uiTeam != 2)
                szBroken = "no team";
            else if (Thalk::ParseHeroClass(kInfo.m_sHeroType.c_str()) == Thalk::HERO_UNKNOWN)
                szBroken = "no hero class";
            else if (kInfo.m_iWaitingPosition < 0 || kInfo.m_iWaitingPosition >= std::int32_t(MAX_PLAYERS))
                szBroken = "waiting position out of bounds";
            else if (kInfo.m_sHeroCustom.size() > 511 || kInfo.m_sPlayerName.size() > 127)
                szBroken = "text too long";
            if (szBroken != nullptr)
            {
                std::fprintf(stderr, "lobby record of player %u (%s): %s, position %d\n", uiId,
                             IsHost() ? "host" : "client", szBroken, kInfo.m_iWaitingPosition);
                std::abort();
            }
        }
        if (GetPlayersInfo().size() > MAX_LAN_HOSTS)
            std::abort();
    }
};

const std::uint32_t LOBBY_SIGNATURES[] = {
    Thalk::NetMessage_StartCountdown, Thalk::NetMessage_GotoLoading,    Thalk::NetMessage_CreatePlayer,
    Thalk::NetMessage_DestroyPlayer,  Thalk::NetMessage_HostDisconnect, Thalk::NetMessage_HostDisconnectOK,
    Thalk::NetMessage_TeamSelect,     Thalk::NetMessage_ChooseHero,     Thalk::NetMessage_AvgPingWithHost,
    Thalk::NetMessage_Pause,          Thalk::NetMessage_ReadyState,     Thalk::NetMessage_AllReadyStates,
};
constexpr std::uint8_t RAW_SIGNATURE = 240;

CFuzzLobby& Host()
{
    static const std::unique_ptr<CFuzzLobby> s_pHost = []
    {
        auto pNet = std::make_unique<CFuzzLobby>(true);
        pNet->Fill();
        return pNet;
    }();
    return *s_pHost;
}

CFuzzLobby& Client()
{
    static const std::unique_ptr<CFuzzLobby> s_pClient = []
    {
        auto pNet = std::make_unique<CFuzzLobby>(false);
        // The host's records, as the host sends them to every client.
        std::vector<std::uint8_t> vuiRecord(1124, 0);
        for (std::uint32_t uiId = 1; uiId <= SESSION_PLAYERS; ++uiId)
        {
            const std::uint32_t auiHead[4] = {Thalk::NetMessage_CreatePlayer, uiId, 100 + uiId, 1 + uiId % 2};
            std::memcpy(vuiRecord.data(), auiHead, sizeof(auiHead));
            std::memset(vuiRecord.data() + 24, 0, 1124 - 24);
            std::memcpy(vuiRecord.data() + 24 + 128 * 2, HERO_CLASSES[uiId % 3], std::strlen(HERO_CLASSES[uiId % 3]));
            pNet->ReceiveBuffer(vuiRecord.data(), std::uint32_t(vuiRecord.size()), 1);
        }
        return pNet;
    }();
    return *s_pClient;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t uiSize)
{
    if (uiSize < 2)
        return 0;
    const std::uint8_t uiCase = pData[0] & 3;
    const std::uint32_t uiHigh = pData[0] >> 2;
    // A copy of exactly the bytes given, so that any read past them is caught.
    std::vector<std::uint8_t> vBytes(pData + 1, pData + uiSize);
    if (uiCase <= 1)
    {
        CFuzzLobby& kNet = uiCase == 0 ? Host() : Client();
        const std::uint8_t uiPick = vBytes[0];
        vBytes.erase(vBytes.begin());
        if (uiPick < RAW_SIGNATURE)
        {
            if (vBytes.size() < 4)
                vBytes.resize(4, 0);
            const std::uint32_t uiSignature = LOBBY_SIGNATURES[uiPick % std::size(LOBBY_SIGNATURES)];
            std::memcpy(vBytes.data(), &uiSignature, 4);
        }
        const std::uint32_t uiSender = uiHigh == 63 ? std::uint32_t(-1) : uiHigh & 15;
        kNet.ReceiveBuffer(vBytes.empty() ? nullptr : vBytes.data(), std::uint32_t(vBytes.size()), uiSender);
        kNet.Check();
    }
    else if (uiCase == 2)
    {
        // A LAN answer from 127.0.0.<n>:<port>; the entry must name where it came from.
        Thalk::CNetGameData kAnswer;
        Sdk::CGameUrl kFrom;
        kFrom.m_Address = Sdk::CIPv4Address(127, 0, 0, std::uint8_t(uiHigh));
        kFrom.m_usPort = std::uint16_t(2132 + vBytes[0]);
        vBytes.erase(vBytes.begin());
        CFuzzLobby& kNet = Client();
        if (Thalk::CNetGameData::FromBytes(vBytes.data(), vBytes.size(), kAnswer))
        {
            kNet.AlertHostResponse(&kAnswer, kFrom);
            bool bListed = kNet.GetPlayersInfo().size() == Thalk::CNetCommandManager::MAX_LAN_HOSTS;
            for (const Thalk::NetHostInfo& kHost : kNet.GetPlayersInfo())
                bListed = bListed || (kHost.m_kAddress == kFrom.m_Address && kHost.m_usPort == kFrom.m_usPort &&
                                      kHost.m_strPartyName == kAnswer.GetPartyName());
            if (!bListed)
                std::abort();
        }
        else if (vBytes.size() == sizeof(Thalk::CNetGameData))
            std::abort();
        kNet.Check();
        // The list is the host's to refresh: start again well before it fills for good.
        if (uiHigh == 0)
            kNet.ClearPlayersInfo();
    }
    else
    {
        // A player (2 to 10) joins the host with the data block it publishes.
        CFuzzLobby& kNet = Host();
        const std::uint32_t uiId = 2 + uiHigh % (Thalk::CNetManager::MAX_PLAYERS - 1);
        bool bKnown = false;
        for (const auto& kPlayer : kNet.GetSessionPlayers())
            bKnown = bKnown || kPlayer.uiIndex == uiId;
        if (!bKnown)
            kNet.OnCreatePlayer(uiId, "Joiner", vBytes.data(), std::uint32_t(vBytes.size()));
        kNet.Check();
    }
    return 0;
}
