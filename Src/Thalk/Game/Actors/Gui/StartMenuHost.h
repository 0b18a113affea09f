#pragma once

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
    // The session name of a game this process creates (its data's checksums).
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
    // The name this program gives the games it creates; a game of another
    // name comes from another version.
    virtual std::string GetSessionName() const { return std::string(); }
    // The game-start countdown is shown.
    virtual bool IsGameStarting() const { return false; }
    // The guild logo browser's roots: label and folder, from the settings.
    virtual std::vector<std::pair<std::string, std::string>> GetFileBrowserRoots() const { return {}; }

    // The hosts that answered on the local network since the list was emptied.
    virtual std::vector<CStartMenuLanHost> GetLanHosts() const { return {}; }
    virtual void ClearLanHosts() {}
    // The settings of the game to create; null without.
    virtual CGamePlayParameters* GetGamePlayParameters() const { return nullptr; }
    // Hands the local player's data to the match network, which connects to
    // the host at the address (an online game's session hash, a LAN host's
    // address); false when no connection was started.
    virtual bool JoinGameHost(const std::string& strAddress, const std::string& strLevelName, bool bLan)
    {
        (void)strAddress;
        (void)strLevelName;
        (void)bLan;
        return false;
    }
};

CStartMenuHost* GetStartMenuHost();
void SetStartMenuHost(CStartMenuHost* pHost);
} // namespace Thalk
