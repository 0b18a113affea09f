#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Sdk
{
class CDataTree;
} // namespace Sdk

namespace Thalk
{
// Flags of a game-events (tutorial) level, by index.
enum GameEventFlag
{
    GAME_EVENT_DISABLE_PREPARATION_TIMER = 0,
    GAME_EVENT_DISABLE_TREASURE_GAMES,
    GAME_EVENT_DISABLE_XP_BAR,
    GAME_EVENT_DISABLE_RESPAWN_TIMER,
    GAME_EVENT_LOCK_PREPARATION_TIMER,
    GAME_EVENT_LOCK_XP_BAR,
    GAME_EVENT_HIDE_BOTTOM_UI,
    GAME_EVENT_MODIFY_RESPAWN_TIME,
    GAME_EVENT_FLAG_COUNT
};

// The state a tutorial level drives the match with: eight flags that switch
// parts of it off or freeze them, named integer values its conditions test
// and the key names its tutorial texts mention. On a game-events level the
// flags show and hide the match's windows that exist.
class GameEventsManager
{
public:
    static GameEventsManager& GetInstance();
    static void Destroy();

    // The "Tutorial" element of a level's "LevelInfo": a game-events level
    // whose "Flag" children ("Name=value") are set in order; the key names
    // are restored. Nothing for a null element. True when it made the level
    // a game-events level (the match then takes the game-events kind).
    bool ParseGameEvents(const Sdk::CDataTree* pTutorial);
    // At a level load: the level's "Tutorial" element when it has one, else
    // an ordinary level with the flags cleared.
    bool ParseLevelInfo(const Sdk::CDataTree* pLevelInfo);

    // "Name=value": "1" or "true" set the flag, any other value clears it;
    // false for a text without "=" or with a name that is no flag.
    bool SetFlagFromText(const std::string& strText);
    void SetFlag(int iIndex, bool bValue);
    bool GetFlag(int iIndex) const;
    // The index of a flag name (exact), -1 for no flag.
    int GetFlagIndex(const std::string& strName) const;
    void Reset();
    // False also clears the flags.
    void SetGameEventsLevel(bool bOn);
    bool IsGameEventsLevel() const { return m_bGameEventsLevel; }
    // "name=number": the number as atoi reads it; nothing without "=".
    void SetData(const std::string& strText);
    // 0 for a name never set.
    std::int32_t GetData(const std::string& strName) const;
    void Apply();
    // The preparation time left after a step of dt seconds: held while a
    // game-events level locks the timer, -1 (over) when it also disables it.
    float StepPreparationTime(float fTimeLeft, float fDt) const;

    // The key names (name to value) that level messages are formatted with:
    // "$KEYLEFT" in a text becomes the value of "KEYLEFT".
    std::map<std::string, std::string>& GetTextParameters() { return m_mTextParameters; }
    void ResetKeyNames();
    // Shows or hides a window of the match by its layout name, when it exists.
    static void SetWindowVisible(const char* szName, bool bVisible);
    // Sets the text of a window of the match, when it exists.
    static void SetWindowText(const char* szName, const std::string& strText);
    // The match's tutorial box "Match/TutorialBox" and its text window; nothing
    // while the windows do not exist. The text is the game's own, formatted.
    void SetTutorialBoxText(const std::string& strText);
    void SetTutorialBoxVisible(bool bVisible);

private:
    GameEventsManager();

    std::map<std::string, std::int32_t> m_mFlagNames;
    std::map<std::string, std::int32_t> m_mLevelData;
    bool m_bGameEventsLevel = false;
    std::array<bool, GAME_EVENT_FLAG_COUNT> m_abFlags{};
    std::map<std::string, std::string> m_mTextParameters;
};
} // namespace Thalk
