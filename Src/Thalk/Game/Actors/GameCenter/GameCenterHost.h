#pragma once

#include <map>
#include <string>

namespace Sdk
{
class CActor;
class CDataTree;
class CFileSystem;
class CLog;
} // namespace Sdk

namespace Thalk
{
class CGameCenter;

// What the game-center client needs of the running game: its configuration
// and script variables, the settings component of its "GameCenter" system,
// the GUI and match actors, localised texts, the dial boxes and the log. The
// game object provides it; while none is set the client works without a game.
class CGameCenterHost
{
public:
    using TextParameters = std::map<std::string, std::string>;

    virtual ~CGameCenterHost() = default;

    // The "Game" node of the game configuration; null when none is loaded.
    virtual const Sdk::CDataTree* GetGameConfig() const = 0;
    // The component of the "GameCenter" system; null when there is none.
    virtual CGameCenter* GetGameCenter() const = 0;
    virtual bool GetScriptBool(const std::string& strName, bool bDefault) const = 0;
    virtual std::string GetScriptString(const std::string& strName, const std::string& strDefault) const = 0;
    // Set when the connection to the game center is lost; the start menus read and clear it.
    virtual void SetGameCenterConnectionLost(bool bLost) = 0;

    // The GUI actor, whose machine receives every game-center event second.
    virtual Sdk::CActor* GetGuiActor() const = 0;
    // The match actor; null outside a match.
    virtual Sdk::CActor* GetMatchActor() const = 0;
    // A match runs and the local player is one of the players it keeps.
    virtual bool IsLocalPlayerInMatch() const = 0;
    // The match's host was lost during a match the local player plays:
    // the game takes its lockstep out of a desynchronised pause and ends
    // the match.
    virtual void OnMatchHostLost() = 0;

    // The current language name ("English", "Fra", ...).
    virtual std::string GetLanguage() const = 0;
    // The localised text of a label ("_" + label when missing).
    virtual std::string GetText(const std::string& strLabel) const = 0;
    // The text of a label with each "$" + name replaced by its value.
    virtual std::string GetFormattedText(const std::string& strLabel, const TextParameters& mapParameters) const = 0;

    // Shows the modal OK box with a localised title and text.
    virtual void ShowOkDialBox(const std::string& strTitleKey, const std::string& strTextKey) = 0;

    // Whether this run only rewrites the level files (a command-line flag);
    // the end of the level list then ends the program with exit code 0.
    virtual bool IsConvertingLevels() const = 0;
    virtual void EndLevelConversion() = 0;

    // The game's file system, through which the level files are read; null when there is none.
    virtual Sdk::CFileSystem* GetFileSystem() const = 0;

    // The game's application log; null when there is none.
    virtual Sdk::CLog* GetLog() const = 0;
};

// The host of the running game; null when none is set.
CGameCenterHost* GetGameCenterHost();
void SetGameCenterHost(CGameCenterHost* pHost);
} // namespace Thalk
