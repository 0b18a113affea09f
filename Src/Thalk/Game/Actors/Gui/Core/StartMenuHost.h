#pragma once

#include "Thalk/Net/Command/NetPlayerInfo.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace google::protobuf
{
class Message;
}

namespace Thalk
{
class CGamePlayParameters;

// A game host that answered on the local network, as the join screen lists it.
struct CStartMenuLanHost
{
    std::string m_strSessionKey;
    std::string m_strServerName;
    // "a.b.c.d:port": a row keeps its host while address and server name stay.
    std::string m_strAddress;
    bool m_bStarted = false;
    std::string m_strLevelName;
    // The host's own answer: players in, places (0: not told) and its lock.
    int m_iPlayerCount = 0;
    int m_iPlayerCapacity = 0;
    bool m_bPrivate = false;
    // The rounds of the host's game, which a joining player plays (0: not told).
    int m_iRounds = 0;
};

// The local player as a game's network session publishes it: the login,
// the selected hero (its id, class name, look as XML text and reward-title
// key) and its first six items as equipment.
struct CStartMenuNetPlayer
{
    std::string m_strLoginName;
    std::string m_strHeroName;
    std::uint32_t m_uiHeroId = 0;
    std::string m_strHeroClass;
    std::string m_strHeroLook;
    NetInventoryInfo m_kEquipment;
    std::string m_strRewardTitle;
};

// A game this player hosts, as its network session announces it.
struct CStartMenuHostedGame
{
    // The session name of this build and data: joiners must have the same.
    std::string m_strSessionName;
    std::string m_strGameName;
    std::string m_strLevelName;
    std::int32_t m_iLevelId = 0;
    // The game center's session hash of the game; empty on the LAN.
    std::string m_strSessionHash;
};

// What the start menus need of the running game beyond the GUI: the game
// center (requests, its mode, its connection), the options' first-visit help
// flags, the game's version, random numbers, the test autopilot and the end
// of the run. The game installs it;
// without one the menus send nothing and every help counts as unseen.
class CStartMenuHost
{
public:
    static constexpr int MODE_ONLINE = 3;

    virtual ~CStartMenuHost() = default;

    // Sent when the game center is connected; false otherwise (the game
    // center then shows its own cannot-contact box).
    virtual bool SendRequest(const google::protobuf::Message& request) = 0;
    // The game center's context mode: 3 online.
    virtual int GetGameCenterMode() const = 0;
    virtual void CloseGameCenterConnection() = 0;
    // The session name of the games this process creates, from its build and
    // its data's checksums: a game of another name comes from another build.
    virtual std::string MakeSessionName() const = 0;
    // The game's version as "%d.%d.%d.%d".
    virtual std::string GetGameVersion() const = 0;
    virtual bool IsScreenHelpSeen(const std::string& strScreen) const = 0;
    // Marks it seen and saves the options at once.
    virtual void SetScreenHelpSeen(const std::string& strScreen) = 0;
    // The game's random source.
    virtual std::uint32_t NextRandom() = 0;
    // The game script's boolean "Test".
    virtual bool IsTestAutopilot() const = 0;
    // Ends the run as the quit command does.
    virtual void Quit() = 0;
    // The game-start countdown is shown.
    virtual bool IsGameStarting() const { return false; }
    // The guild logo browser's roots: label and folder, from the settings.
    virtual std::vector<std::pair<std::string, std::string>> GetFileBrowserRoots() const { return {}; }
    // The user folder, where the start-menu chat keeps its filter logs; empty: no logs.
    virtual std::string GetUserFolder() const { return std::string(); }

    // The hosts that answered on the local network since the list was emptied.
    virtual std::vector<CStartMenuLanHost> GetLanHosts() const { return {}; }
    virtual void ClearLanHosts() {}
    // The other players of the network game in progress, each with its ping
    // as text, for the chat's "/ping"; none outside a network game.
    virtual std::vector<std::pair<std::string, std::string>> GetPeerPings() const { return {}; }
    // Asks the local network for its hosts; each answer comes as a
    // CStateMsgGuiLanGameRefresh. False when no question went out.
    virtual bool AskLanForHosts() { return false; }
    // The settings of the game to create; null without.
    virtual CGamePlayParameters* GetGamePlayParameters() const { return nullptr; }
    // Hands the local player's data to the match network, which connects to
    // the host at the address (an online game's session hash, a LAN host's
    // "a.b.c.d:port"); false when no connection was started.
    virtual bool JoinGameHost(const std::string& strAddress, const std::string& strLevelName, bool bLan,
                              const CStartMenuNetPlayer& kPlayer)
    {
        (void)strAddress;
        (void)strLevelName;
        (void)bLan;
        (void)kPlayer;
        return false;
    }
    // Opens the match network's session of a game this player hosts, with
    // the local player as its first player; false when none was opened.
    virtual bool HostGameSession(const CStartMenuNetPlayer& kPlayer, const CStartMenuHostedGame& kGame)
    {
        (void)kPlayer;
        (void)kGame;
        return false;
    }

    // The flags that choose the menus' first screen after a match, each
    // cleared as it is read: the game center's connection was lost (the
    // login screen), a scripted tutorial match ended (learn to play).
    virtual bool TakeReturnToLogin() { return false; }
    virtual bool TakeReturnToLearnToPlay() { return false; }
    // The last level's game-event flags cleared: the menus hold no level.
    virtual void ClearLevelEvents() {}
};

CStartMenuHost* GetStartMenuHost();
void SetStartMenuHost(CStartMenuHost* pHost);
// The game's gameplay parameters through the menus' host; null without either.
CGamePlayParameters* GetStartMenuGamePlayParameters();
} // namespace Thalk
