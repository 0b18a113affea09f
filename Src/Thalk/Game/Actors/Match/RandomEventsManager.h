#pragma once

#include "Thalk/Game/Actors/Character/CharacterPtr.h"

#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Sdk
{
class CDataTree;
class CRandomMT;
class CSoundTicket;
} // namespace Sdk

namespace Thalk
{
class CCharacter;
class CHero;
class CActorMatch;
class CGuiEventAlert;

// The nine treasure mini-games, by their names in the random-events file.
enum RandomEventType : std::int32_t
{
    RANDOM_EVENT_123SOLEIL = 0,
    RANDOM_EVENT_DARK = 1,
    RANDOM_EVENT_SPEEDY = 2,
    RANDOM_EVENT_BOMB = 3,
    RANDOM_EVENT_ON_BOARD_CAMERA = 4,
    RANDOM_EVENT_SILENCE = 5,
    RANDOM_EVENT_REROLL = 6,
    RANDOM_EVENT_UPSIDE_DOWN = 7,
    RANDOM_EVENT_DONT_TOUCH = 8,
    RANDOM_EVENT_UNKNOWN = 9,
};

// The events' sound slots: slot i plays the sound group "RandomEvent" + its
// name (RandomEventJingle ... RandomEventDontTouch).
enum RandomEventSound : std::int32_t
{
    RANDOM_EVENT_SOUND_JINGLE = 0,
    RANDOM_EVENT_SOUND_POLICE_MYTHO = 1,
    RANDOM_EVENT_SOUND_BOMB = 2,
    RANDOM_EVENT_SOUND_HIDE_AND_SEEK = 3,
    RANDOM_EVENT_SOUND_SILENCE = 4,
    RANDOM_EVENT_SOUND_SPEEDY = 5,
    RANDOM_EVENT_SOUND_DONT_TOUCH = 6,
    RANDOM_EVENT_SOUND_COUNT = 7,
};

// A null name or one not in the table gives RANDOM_EVENT_UNKNOWN.
RandomEventType ParseRandomEventType(const char* szName);

struct EventCountChoice
{
    std::int32_t m_iNumber = 0;
    float m_fProbability = 0.0f;
};

struct EventInterval
{
    std::int32_t m_iBornMin = 0;
    std::int32_t m_iBornMax = 0;
    float m_fProbability = 0.0f;
};

struct EventData
{
    float m_fDurationMin = 0.0f;
    float m_fDurationMax = 0.0f;
    float m_fProbability = 0.0f;
    float m_fSpeedBonus = 0.0f;
};

struct ScheduledEvent
{
    RandomEventType m_eType = RANDOM_EVENT_UNKNOWN;
    // Minute of the round's free time.
    std::int32_t m_iStart = 0;
    // Seconds.
    float m_fDuration = 0.0f;
};

// What the random-events file holds.
struct CRandomEventsTables
{
    std::vector<EventCountChoice> m_vkCountChoices;
    std::vector<EventInterval> m_vkFirstIntervals;
    std::vector<EventInterval> m_vkOtherIntervals;
    // Iterated in ascending type.
    std::map<std::int32_t, EventData> m_mapEvents;
};

// Reads a random-events tree into the tables (the count choices and both
// interval lists are emptied first); on a missing markup reports its text and
// returns false, keeping what was read before it.
bool LoadRandomEventsTables(const Sdk::CDataTree* pRoot, CRandomEventsTables& kTables);

// The schedule of one round, drawn from the generator in the order every
// peer makes the draws, each logged draw with its turn-log line. Scheduling
// stops once the schedule holds the drawn count, when a pass chooses no
// interval, or at MAX_SCHEDULED_EVENTS.
std::list<ScheduledEvent> DrawRandomEventsSchedule(const CRandomEventsTables& kTables, Sdk::CRandomMT& kRandom,
                                                   bool bBombAllowed);

// Whether the match's monsters hold a boss (the bomb game needs one).
bool IsBombAllowed(const CActorMatch& kMatch);

// The alert of the events: what the alert window shows, and its fade.
struct CRandomEventAlert
{
    std::string m_strLabel;
    std::string m_strIcon;
    bool m_bVisible = false;
    float m_fAlpha = 1.0f;
};

// The random treasure events of a round: the schedule drawn at the start of
// the round, the announcement 30 s before each event, the nine games' steps
// and end actions, and one checksum word of the turn checksum.
class RandomEventsManager
{
public:
    static constexpr std::size_t MAX_SCHEDULED_EVENTS = 100;
    static constexpr float ANNOUNCE_COUNTDOWN_MS = 30000.0f;
    static constexpr std::uint32_t ALERT_FADE_MS = 6000;
    static constexpr float COUNTDOWN_LOG_MS = 10000.0f;
    static constexpr const char* FILE_PATH = "Data/RandomEvents/RandomEvents.xml";

    static RandomEventsManager& GetInstance();

    // Empties the schedule and the clocks, then reloads the compiled-in file.
    bool Reset();
    bool Load();
    // Uses these tables instead of the compiled-in file's (tests, short variants).
    void SetTables(const CRandomEventsTables& kTables) { m_kTables = kTables; }
    const CRandomEventsTables& GetTables() const { return m_kTables; }

    // Draws the schedule of the round from the synchronised generator; false
    // without a match. A disabled manager draws nothing.
    bool InitRandomEventsManager();
    // dt in milliseconds.
    void Step(std::int32_t iDtMs);
    void EndTreasureGame();
    bool IsTimeOver() const { return m_fCountdown <= 0.0f; }

    void ComputeCrc();
    std::int32_t GetCrc() const { return m_iCrc; }

    // Hands the game configuration's "Sound"/"RandomEvent" groups to the
    // game's sound manager and asks it for each slot's ticket still missing;
    // nothing without a sound manager.
    void LoadSounds();
    // Gives every ticket back to the sound manager (at the game's release).
    void ReleaseSounds();
    // Null for a slot out of range or without a ticket.
    Sdk::CSoundTicket* GetSound(std::int32_t iSlot) const;
    // Whether a game turned the match music off until its end.
    bool IsMusicOff() const { return m_bMusicOff; }

    void ApplyToCharacter(CHero* pHero);
    void OnCharacterRemoved(CCharacter* pCharacter);

    void SetEnabled(bool bEnabled) { m_bEnabled = bEnabled; }
    bool IsEnabled() const { return m_bEnabled; }

    // The event that runs, or is announced, with the milliseconds before it
    // runs (at most 0 once it runs).
    void SetCurrentEvent(RandomEventType eType, float fCountdownMs);
    RandomEventType GetCurrentType() const { return m_eCurrent; }
    float GetCountdown() const { return m_fCountdown; }
    // Whether the running event is "DontTouch": a carrier then pulls the
    // love gauge away from its own side.
    bool IsDontTouchRunning() const { return m_eCurrent == RANDOM_EVENT_DONT_TOUCH && IsTimeOver(); }
    // Whether the silence game runs: spells being cast stop.
    bool IsSilenceRunning() const { return m_eCurrent == RANDOM_EVENT_SILENCE && IsTimeOver(); }
    bool IsAnnounced() const { return m_bAnnounced; }

    const std::list<ScheduledEvent>& GetSchedule() const { return m_kSchedule; }
    void SetSchedule(std::list<ScheduledEvent> kSchedule, float fNextAlertTime);
    float GetFreeTime() const { return m_fFreeTime; }
    float GetNextAlertTime() const { return m_fNextAlertTime; }
    float GetGameTimer() const { return m_fGameTimer; }
    float GetDuration() const { return m_fDuration; }
    std::int32_t GetSpeedPhase() const { return m_iSpeedPhase; }
    std::int32_t GetRedLightPhase() const { return m_iRedLightPhase; }
    CCharacter* GetBomb() const { return m_kBomb.Get(); }

    void ShowAlert(const std::string& strLabel, RandomEventType eType);
    // The alert's windows in the match layout, made at the first alert.
    CGuiEventAlert* GetAlertWindow() const { return m_pAlertWindow.get(); }
    void DestroyAlertWindows();
    const CRandomEventAlert& GetAlert() const { return m_kAlert; }
    std::int32_t GetAlertFadeState() const { return m_iAlertFadeState; }

    // The holder of the bomb among the heroes, in list order, for the draw r
    // in [1, 100]: the threshold starts at 100 / n and doubles at each hero;
    // once it reaches r an eligible hero is chosen (a later one replaces an
    // earlier one) and an ineligible one sets it to 100. Null when none.
    static CCharacter* ChooseBombHolder(const std::vector<CCharacter*>& vpHeroes, float fDraw);
    // The same over the heroes' eligibility: the chosen index, or -1.
    static int ChooseBombHolderIndex(const std::vector<bool>& vbEligible, float fDraw);

private:
    RandomEventsManager();
    ~RandomEventsManager();

    void StepCountdown(std::int32_t iDtMs);
    void StepAlertFade(std::int32_t iDtMs);
    // The games' alerts start their fade again.
    void Alert(const std::string& strLabel);
    void StepGame(std::int32_t iDtMs);
    // The plain games: opening at a zero timer, then the timer runs to the duration.
    void StepTimedGame(std::int32_t iDtMs);
    void OpenGame();
    void Step123Soleil(std::int32_t iDtMs);
    void StepSpeedy(std::int32_t iDtMs);
    void StepBomb(std::int32_t iDtMs);
    void StepReroll();
    void End123Soleil();
    void EndDark();
    void EndSpeedy();
    // The renderer's tinted picture and wider glow while silence runs; the end
    // gives back the identity colours and the glow found at the start.
    void StartSilencePostProcess();
    void EndSilence();
    void SetHeroesCaught(bool bCaught);
    void SetCameraOnBoard(bool bOnBoard);
    void SetHeroesSpeed(float fSpeed);
    void PlayEventSound(RandomEventSound eSlot) const;
    void StopEventSound(RandomEventSound eSlot) const;
    // The sound-manager actor (when there is one) leaves its match state;
    // RestoreMatchMusic enters a new one, only after a game turned the music off.
    void MusicOff();
    void RestoreMatchMusic();
    // The game-center data cache's count of the games of this kind started.
    void CountGameStarted(RandomEventType eType) const;
    // One more random event for every hero's record and the match's.
    void CountAnnouncement() const;
    float GetSpeedBonus(const char* szMissingText) const;
    std::vector<CCharacter*> GetHeroes() const;

    RandomEventType m_eCurrent = RANDOM_EVENT_UNKNOWN;
    bool m_bAnnounced = false;
    std::list<ScheduledEvent> m_kSchedule;
    CRandomEventsTables m_kTables;
    float m_fFreeTime = 0.0f;
    float m_fNextAlertTime = 0.0f;
    float m_fGameTimer = 0.0f;
    float m_fDuration = 0.0f;
    float m_fCountdown = 0.0f;
    bool m_bEnabled = true;
    std::int32_t m_iRedLightPhase = 0;
    std::int32_t m_iSpeedPhase = 0;
    std::int32_t m_iAlertFadeState = 0;
    std::uint32_t m_uiAlertFadeTimer = 0;
    CharacterPtr<CCharacter> m_kBomb;
    CRandomEventAlert m_kAlert;
    std::unique_ptr<CGuiEventAlert> m_pAlertWindow;
    std::int32_t m_iCrc = 0;
    std::array<Sdk::CSoundTicket*, RANDOM_EVENT_SOUND_COUNT> m_apSounds{};
    bool m_bMusicOff = false;
};
} // namespace Thalk
