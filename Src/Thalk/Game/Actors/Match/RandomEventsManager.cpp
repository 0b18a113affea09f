#include "Thalk/Game/Actors/Match/RandomEventsManager.h"

#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Format.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/EmbeddedFiles.h"
#include "Sdk/Math/Random.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Actors/ActorSwitchClassMembers.h"
#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Actors/SoundManager/ActorSoundManager.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/GuiEventAlert.h"
#include "Thalk/Sound/SoundGame.h"
#include "Thalk/Sound/SoundManager.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <memory>

namespace Thalk
{
namespace
{
constexpr std::array<const char*, 10> EVENT_NAMES = {"123Soleil", "Dark",   "Speedy",     "Bomb",      "OnBoardCamera",
                                                     "Silence",   "Reroll", "UpsideDown", "DontTouch", "Unknown"};

constexpr std::array<const char*, RANDOM_EVENT_SOUND_COUNT> SOUND_NAMES = {
    "Jingle", "PoliceMytho", "Bomb", "HideAndSeek", "Silence", "Speedy", "DontTouch"};

CSoundManager* EventSoundManager()
{
    CSoundGame* pGame = GetSoundGame();
    return pGame ? pGame->GetSoundManager() : nullptr;
}

constexpr const char* MISSING_EVENT_DATA = "Impossible de trouver les datas de l'event";

// The value a checksum compares: finer for small magnitudes.
std::int32_t QuantizeValue(float fValue)
{
    double dFactor = 10.0;
    if (fValue > 0.0f)
        dFactor = fValue < 100.0f ? 1000.0 : (fValue < 1000.0f ? 100.0 : 10.0);
    else
        dFactor = fValue >= -10.0f ? 1000.0 : (fValue >= -100.0f ? 100.0 : 10.0);
    const double dProduct = static_cast<double>(fValue) * dFactor;
    if (!std::isfinite(dProduct) || std::fabs(dProduct) >= 9.2e18)
        return 0;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int64_t>(dProduct)));
}

// A weighted value between 1 and the total, with its turn-log line.
float DrawWeighted(Sdk::CRandomMT& kRandom, const char* szStep, float fTotal)
{
    const float fValue = kRandom.RandomFloat(1.0f, fTotal);
    AppendTurnLogF("GetRandSync (RandomEventsManager::InitRandomEventsManager-%s) - Min : %3.6f Max : "
                   "%3.6f - Value :%3.6f",
                   szStep, 1.0, static_cast<double>(fTotal), static_cast<double>(fValue));
    return fValue;
}

int DrawMinute(Sdk::CRandomMT& kRandom, const char* szStep, int iMin, int iMax)
{
    const int iValue = kRandom.RandomInt(iMin, iMax);
    AppendTurnLogF("GetRandSync (RandomEventsManager::InitRandomEventsManager-%s) - Min : %d Max : %d - "
                   "Value :%d",
                   szStep, iMin, iMax, iValue);
    return iValue;
}

// Minutes summed without overflow, whatever the file holds.
std::int32_t AddMinutes(std::int32_t iA, std::int32_t iB)
{
    const std::int64_t iSum = static_cast<std::int64_t>(iA) + iB;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(iSum, INT32_MIN, INT32_MAX));
}

// The whole minutes a duration in seconds begins; a duration that is not a
// number adds none.
std::int32_t WholeMinutes(float fSeconds)
{
    const float fMinutes = std::ceil(fSeconds / 60.0f);
    return std::isfinite(fMinutes) ? static_cast<std::int32_t>(std::clamp(fMinutes, -1.0e9f, 1.0e9f)) : 0;
}

// Seconds of free time at a minute.
float MinuteSeconds(std::int32_t iMinute)
{
    return static_cast<float>(iMinute) * 60.0f;
}

bool ReadInterval(const Sdk::CDataTree& kNode, EventInterval& kInterval)
{
    if (!kNode.GetChild("Probability"))
    {
        SDK_ASSERT_TEXT(false, "false", "Missing <Probability> markup in RandomEvents.xml");
        return false;
    }
    if (!kNode.GetChild("BornMin"))
    {
        SDK_ASSERT_TEXT(false, "false", "Missing <BornMin> markup in RandomEvents.xml");
        return false;
    }
    if (!kNode.GetChild("BornMax"))
    {
        SDK_ASSERT_TEXT(false, "false", "Missing <BornMax> markup in RandomEvents.xml");
        return false;
    }
    kInterval.m_fProbability = kNode.GetChildFloat("Probability");
    kInterval.m_iBornMin = kNode.GetChildInt("BornMin");
    kInterval.m_iBornMax = kNode.GetChildInt("BornMax");
    return true;
}

void ReadIntervals(const Sdk::CDataTree& kNode, std::vector<EventInterval>& vkIntervals)
{
    const int iCount = kNode.CountChildren("Interval");
    for (int i = 0; i < iCount; ++i)
    {
        EventInterval kInterval;
        if (const Sdk::CDataTree* pInterval = kNode.GetChild("Interval", i);
            pInterval && ReadInterval(*pInterval, kInterval))
            vkIntervals.push_back(kInterval);
    }
}

bool ReadCountChoices(const Sdk::CDataTree& kRoot, CRandomEventsTables& kTables)
{
    const Sdk::CDataTree* pNumber = kRoot.GetChild("RandomEventsNumber");
    if (!pNumber)
    {
        SDK_ASSERT_TEXT(false, "false", "Missing <RandomEventsNumber> markup in RandomEvents.xml");
        return false;
    }
    const int iCount = pNumber->CountChildren("Events");
    for (int i = 0; i < iCount; ++i)
    {
        const Sdk::CDataTree* pEvents = pNumber->GetChild("Events", i);
        if (!pEvents)
        {
            SDK_ASSERT_TEXT(false, "false", "Missing <Events> markup in RandomEvents.xml");
            return false;
        }
        if (!pEvents->GetChild("Number"))
        {
            SDK_ASSERT_TEXT(false, "false", "Missing <Number> markup in RandomEvents.xml");
            return false;
        }
        if (!pEvents->GetChild("Probability"))
        {
            SDK_ASSERT_TEXT(false, "false", "Missing <Probability> markup in RandomEvents.xml");
            return false;
        }
        const EventCountChoice kChoice{pEvents->GetChildInt("Number"), pEvents->GetChildFloat("Probability")};
        if (kChoice.m_fProbability != 0.0f)
            kTables.m_vkCountChoices.push_back(kChoice);
    }
    return true;
}

bool ReadDetermination(const Sdk::CDataTree& kRoot, CRandomEventsTables& kTables)
{
    const Sdk::CDataTree* pDetermination = kRoot.GetChild("RandomEventsDetermination");
    if (!pDetermination)
    {
        SDK_ASSERT_TEXT(false, "false", "Missing <RandomEventsDetermination> markup in RandomEvents.xml");
        return false;
    }
    const int iCount = pDetermination->CountChildren("Events");
    for (int i = 0; i < iCount; ++i)
    {
        const Sdk::CDataTree* pEvents = pDetermination->GetChild("Events", i);
        if (!pEvents)
        {
            SDK_ASSERT_TEXT(false, "false", "Missing <Events> markup in RandomEvents.xml");
            return false;
        }
        if (!pEvents->GetChild("Probability"))
        {
            SDK_ASSERT_TEXT(false, "false", "Missing <Probability> markup in RandomEvents.xml");
            return false;
        }
        const Sdk::CDataTree* pName = pEvents->GetChild("Name");
        if (!pName)
        {
            SDK_ASSERT_TEXT(false, "false", "Missing <Name> markup in RandomEvents.xml");
            return false;
        }
        const RandomEventType eType = ParseRandomEventType(pName->GetString().c_str());
        if (eType == RANDOM_EVENT_UNKNOWN)
        {
            SDK_ASSERT_TEXT(false, "false", "RandomEventUnknown markup in RandomEvents.xml");
            return false;
        }
        EventData kData;
        kData.m_fProbability = pEvents->GetChildFloat("Probability");
        kData.m_fDurationMin = pEvents->GetChildFloat("DurationMin", 0.0f);
        kData.m_fDurationMax = pEvents->GetChildFloat("DurationMax", 0.0f);
        kData.m_fSpeedBonus = pEvents->GetChildFloat("SpeedBonus", 0.0f);
        kTables.m_mapEvents.emplace(eType, kData);
    }
    return true;
}

// The type of one event: the first entry whose running sum passes the draw.
RandomEventType ChooseType(const CRandomEventsTables& kTables, float fDraw, bool bBombAllowed, bool& bRerollGiven)
{
    float fSum = 0.0f;
    for (auto it = kTables.m_mapEvents.begin(); it != kTables.m_mapEvents.end(); ++it)
    {
        if (it->first == RANDOM_EVENT_BOMB && !bBombAllowed)
            continue;
        fSum += it->second.m_fProbability;
        if (!(fDraw < fSum))
            continue;
        if (it->first != RANDOM_EVENT_REROLL)
            return static_cast<RandomEventType>(it->first);
        if (!bRerollGiven)
        {
            bRerollGiven = true;
            return RANDOM_EVENT_REROLL;
        }
        // A second Reroll in the round takes the entry after it, whatever its weight.
        const auto itNext = std::next(it);
        return itNext == kTables.m_mapEvents.end() ? RANDOM_EVENT_REROLL : static_cast<RandomEventType>(itNext->first);
    }
    return RANDOM_EVENT_UNKNOWN;
}

float DrawDuration(const CRandomEventsTables& kTables, RandomEventType eType, Sdk::CRandomMT& kRandom)
{
    const auto it = kTables.m_mapEvents.find(eType);
    if (it == kTables.m_mapEvents.end())
    {
        SDK_ASSERT_TEXT(false, "false", MISSING_EVENT_DATA);
        return 0.0f;
    }
    return kRandom.RandomFloat(it->second.m_fDurationMin, it->second.m_fDurationMax);
}
} // namespace

RandomEventType ParseRandomEventType(const char* szName)
{
    if (!szName)
        return RANDOM_EVENT_UNKNOWN;
    for (std::size_t i = 0; i < EVENT_NAMES.size(); ++i)
    {
        if (Sdk::StrEqualNoCase(szName, EVENT_NAMES[i]))
            return static_cast<RandomEventType>(i);
    }
    return RANDOM_EVENT_UNKNOWN;
}

bool LoadRandomEventsTables(const Sdk::CDataTree* pRoot, CRandomEventsTables& kTables)
{
    kTables.m_vkCountChoices.clear();
    kTables.m_vkFirstIntervals.clear();
    kTables.m_vkOtherIntervals.clear();
    if (!pRoot)
    {
        SDK_ASSERT_TEXT(false, "false", "Missing RandomEvents.xml in Data/RandomEvents/");
        return false;
    }
    if (!ReadCountChoices(*pRoot, kTables))
        return false;
    const Sdk::CDataTree* pTime = pRoot->GetChild("RandomEventsTime");
    if (!pTime)
    {
        SDK_ASSERT_TEXT(false, "false", "Missing <RandomEventsTime> markup in RandomEvents.xml");
        return false;
    }
    const Sdk::CDataTree* pFirst = pTime->GetChild("FirstEvent");
    const Sdk::CDataTree* pOther = pTime->GetChild("OtherEvents");
    if (!pFirst || !pOther)
    {
        SDK_ASSERT_TEXT(false, "false", "Missing <FirstEvent> or  <OtherEvents> markup in RandomEvents.xml");
        return false;
    }
    ReadIntervals(*pFirst, kTables.m_vkFirstIntervals);
    ReadIntervals(*pOther, kTables.m_vkOtherIntervals);
    return ReadDetermination(*pRoot, kTables);
}

std::list<ScheduledEvent> DrawRandomEventsSchedule(const CRandomEventsTables& kTables, Sdk::CRandomMT& kRandom,
                                                   bool bBombAllowed)
{
    std::list<ScheduledEvent> kSchedule;
    // The count of the round.
    float fTotal = 0.0f;
    for (const EventCountChoice& kChoice : kTables.m_vkCountChoices)
        fTotal += kChoice.m_fProbability;
    const float fCountDraw = DrawWeighted(kRandom, "1", fTotal);
    std::int32_t iCount = 0;
    float fSum = 0.0f;
    for (const EventCountChoice& kChoice : kTables.m_vkCountChoices)
    {
        fSum += kChoice.m_fProbability;
        if (fCountDraw <= fSum)
        {
            iCount = kChoice.m_iNumber;
            break;
        }
    }
    const std::size_t uiWanted = std::min<std::size_t>(iCount > 0 ? static_cast<std::size_t>(iCount) : 0u,
                                                       RandomEventsManager::MAX_SCHEDULED_EVENTS);

    // The first event.
    fTotal = 0.0f;
    for (const EventInterval& kInterval : kTables.m_vkFirstIntervals)
        fTotal += kInterval.m_fProbability;
    const float fIntervalDraw = DrawWeighted(kRandom, "2", fTotal);
    std::int32_t iLow = 0;
    std::int32_t iHigh = 0;
    fSum = 0.0f;
    for (const EventInterval& kInterval : kTables.m_vkFirstIntervals)
    {
        fSum += kInterval.m_fProbability;
        if (fIntervalDraw < fSum)
        {
            kSchedule.push_back(
                {RANDOM_EVENT_UNKNOWN, DrawMinute(kRandom, "3", kInterval.m_iBornMin, kInterval.m_iBornMax), 0.0f});
            iLow = kInterval.m_iBornMin;
            iHigh = kInterval.m_iBornMax;
            break;
        }
    }

    // The later events, all from the interval the first draw points at.
    while (kSchedule.size() < uiWanted)
    {
        bool bChosen = false;
        fSum = 0.0f;
        for (const EventInterval& kInterval : kTables.m_vkOtherIntervals)
        {
            fSum += kInterval.m_fProbability;
            iLow = AddMinutes(iLow, kInterval.m_iBornMin);
            iHigh = AddMinutes(iHigh, kInterval.m_iBornMax);
            if (fIntervalDraw < fSum)
            {
                const std::int32_t iMinute = DrawMinute(kRandom, "4", iLow, iHigh);
                kSchedule.push_back({RANDOM_EVENT_UNKNOWN, iMinute, 0.0f});
                iLow = iMinute;
                iHigh = iMinute;
                bChosen = true;
                break;
            }
        }
        if (!bChosen)
            break;
    }

    // The types.
    fTotal = 0.0f;
    for (const auto& kEntry : kTables.m_mapEvents)
    {
        if (kEntry.first != RANDOM_EVENT_BOMB || bBombAllowed)
            fTotal += kEntry.second.m_fProbability;
    }
    bool bRerollGiven = false;
    for (ScheduledEvent& kEvent : kSchedule)
        kEvent.m_eType = ChooseType(kTables, DrawWeighted(kRandom, "5", fTotal), bBombAllowed, bRerollGiven);

    // The durations push the later starts back by whole minutes.
    std::int32_t iDelay = 0;
    for (ScheduledEvent& kEvent : kSchedule)
    {
        kEvent.m_iStart = AddMinutes(kEvent.m_iStart, iDelay);
        if (kEvent.m_eType == RANDOM_EVENT_REROLL)
            continue;
        kEvent.m_fDuration = DrawDuration(kTables, kEvent.m_eType, kRandom);
        if (kEvent.m_fDuration != 0.0f)
            iDelay = AddMinutes(iDelay, WholeMinutes(kEvent.m_fDuration));
    }
    return kSchedule;
}

bool IsBombAllowed(const CActorMatch& kMatch)
{
    for (const CCharacter* pMonster : const_cast<CActorMatch&>(kMatch).GetMonsters())
    {
        if (pMonster && pMonster->GetKind() == KIND_BOSS)
            return true;
    }
    return false;
}

RandomEventsManager& RandomEventsManager::GetInstance()
{
    static RandomEventsManager s_kInstance;
    return s_kInstance;
}

RandomEventsManager::RandomEventsManager() : m_pAlertWindow(std::make_unique<CGuiEventAlert>())
{
    // The sounds come with the game's initialisation (LoadSounds), which
    // gives them back at its release: a ticket never outlives its manager.
    Reset();
}

void RandomEventsManager::LoadSounds()
{
    CSoundManager* pManager = EventSoundManager();
    if (!pManager)
        return;
    const CGameActorsHost* pHost = GetGameActorsHost();
    const Sdk::CDataTree* pConfig = pHost ? pHost->GetGameConfig() : nullptr;
    pManager->LoadGroups(pConfig ? pConfig->GetChild("Sound", "RandomEvent") : nullptr);
    for (std::size_t i = 0; i < m_apSounds.size(); ++i)
    {
        if (!m_apSounds[i])
            m_apSounds[i] = pManager->CreateTicket(std::string("RandomEvent") + SOUND_NAMES[i]);
    }
}

void RandomEventsManager::ReleaseSounds()
{
    CSoundManager* pManager = EventSoundManager();
    for (Sdk::CSoundTicket*& pTicket : m_apSounds)
    {
        if (pManager && pTicket)
            pManager->ReleaseTicket(pTicket);
        pTicket = nullptr;
    }
}

Sdk::CSoundTicket* RandomEventsManager::GetSound(std::int32_t iSlot) const
{
    return iSlot >= 0 && iSlot < RANDOM_EVENT_SOUND_COUNT ? m_apSounds[static_cast<std::size_t>(iSlot)] : nullptr;
}

// Played in two dimensions, as the interface's sounds are.
void RandomEventsManager::PlayEventSound(RandomEventSound eSlot) const
{
    CSoundManager* pManager = EventSoundManager();
    if (Sdk::CSoundTicket* pTicket = GetSound(eSlot); pManager && pTicket)
        pManager->Play(pTicket);
}

// The ticket stays, so that the next game of the kind sounds again.
void RandomEventsManager::StopEventSound(RandomEventSound eSlot) const
{
    CSoundManager* pManager = EventSoundManager();
    if (Sdk::CSoundTicket* pTicket = GetSound(eSlot); pManager && pTicket)
        pManager->Stop(pTicket);
}

void RandomEventsManager::MusicOff()
{
    CActorGame* pRoot = GetActorGame();
    CActorSoundManager* pSound = pRoot ? pRoot->GetSoundManager() : nullptr;
    if (m_bMusicOff)
        return;
    m_bMusicOff = true;
    if (pSound)
        PopActorState(pSound);
}

void RandomEventsManager::RestoreMatchMusic()
{
    CActorGame* pRoot = GetActorGame();
    CActorSoundManager* pSound = pRoot ? pRoot->GetSoundManager() : nullptr;
    if (!m_bMusicOff)
        return;
    m_bMusicOff = false;
    if (pSound)
        ChangeActorState<CStateSoundManagerMatch>(pSound);
}

void RandomEventsManager::CountAnnouncement() const
{
    DataInfoManager* pCache = DataInfoManager::GetInstance();
    if (!pCache)
        return;
    std::map<std::int32_t, PlayerInfo>& mRecords = pCache->GetHeroMatchStats();
    for (const CCharacter* pHero : GetHeroes())
    {
        if (const auto it = mRecords.find(pHero->GetCharacterId()); it != mRecords.end())
            ++it->second.uiTreasureGame;
    }
    ++pCache->GetMatchStats().iTreasureGames;
}

void RandomEventsManager::CountGameStarted(RandomEventType eType) const
{
    DataInfoManager* pCache = DataInfoManager::GetInstance();
    if (!pCache)
        return;
    MatchStats& kStats = pCache->GetMatchStats();
    switch (eType)
    {
    case RANDOM_EVENT_123SOLEIL:
        ++kStats.iTreasureGames123Soleil;
        break;
    case RANDOM_EVENT_DARK:
        ++kStats.iTreasureGamesDark;
        break;
    case RANDOM_EVENT_SPEEDY:
        ++kStats.iTreasureGamesSpeedy;
        break;
    case RANDOM_EVENT_BOMB:
        ++kStats.iTreasureGamesBomb;
        break;
    case RANDOM_EVENT_ON_BOARD_CAMERA:
        ++kStats.iTreasureGamesOnBoardCamera;
        break;
    case RANDOM_EVENT_SILENCE:
        ++kStats.iTreasureGamesSilence;
        break;
    case RANDOM_EVENT_REROLL:
        ++kStats.iTreasureGamesReroll;
        break;
    case RANDOM_EVENT_UPSIDE_DOWN:
        ++kStats.iTreasureGamesUpsideDown;
        break;
    default:
        break;
    }
}

RandomEventsManager::~RandomEventsManager() = default;

void RandomEventsManager::DestroyAlertWindows()
{
    m_pAlertWindow->Destroy();
}

bool RandomEventsManager::Reset()
{
    m_kSchedule.clear();
    m_kTables.m_mapEvents.clear();
    m_fFreeTime = 0.0f;
    m_fNextAlertTime = 0.0f;
    m_fGameTimer = 0.0f;
    m_fDuration = 0.0f;
    m_fCountdown = 0.0f;
    m_eCurrent = RANDOM_EVENT_UNKNOWN;
    m_iRedLightPhase = 0;
    m_iSpeedPhase = 0;
    m_iAlertFadeState = 0;
    m_uiAlertFadeTimer = 0;
    m_bAnnounced = false;
    m_kAlert.m_bVisible = false;
    m_pAlertWindow->Hide();
    return Load();
}

bool RandomEventsManager::Load()
{
    const std::unique_ptr<Sdk::CDataTree> spRoot(Sdk::OpenEmbeddedFile(FILE_PATH));
    return LoadRandomEventsTables(spRoot.get(), m_kTables);
}

bool RandomEventsManager::InitRandomEventsManager()
{
    CActorMatch* pMatch = GetActorMatch();
    if (!pMatch)
        return false;
    m_kSchedule.clear();
    // A game created with random events off never draws them.
    const CGameActorsHost* pHost = GetGameActorsHost();
    Sdk::CRandomMT* pRandom = pHost ? pHost->GetSyncRandom() : nullptr;
    if (pHost && !pHost->GetMatchRules().m_bRandomEventEnable)
        m_bEnabled = false;
    if (!m_bEnabled || !pRandom)
        return true;
    m_kSchedule = DrawRandomEventsSchedule(m_kTables, *pRandom, IsBombAllowed(*pMatch));
    if (!m_kSchedule.empty())
        m_fNextAlertTime = MinuteSeconds(m_kSchedule.front().m_iStart) - 30.0f;
    return true;
}

void RandomEventsManager::SetSchedule(std::list<ScheduledEvent> kSchedule, float fNextAlertTime)
{
    m_kSchedule = std::move(kSchedule);
    m_fNextAlertTime = fNextAlertTime;
}

void RandomEventsManager::SetCurrentEvent(RandomEventType eType, float fCountdownMs)
{
    m_eCurrent = eType;
    m_fCountdown = fCountdownMs;
}

void RandomEventsManager::Step(std::int32_t iDtMs)
{
    if (!m_bEnabled)
        return;
    const CActorMatch* pMatch = GetActorMatch();
    if (!pMatch || pMatch->IsRoundOver() || !(pMatch->GetPreparationTimeLeft() < 0.0f))
        return;
    if (m_eCurrent == RANDOM_EVENT_UNKNOWN)
    {
        m_fFreeTime += static_cast<float>(iDtMs) * 0.001f;
        if (!m_kSchedule.empty() && m_fNextAlertTime < m_fFreeTime)
        {
            m_eCurrent = m_kSchedule.front().m_eType;
            m_fDuration = m_kSchedule.front().m_fDuration;
            if (m_eCurrent != RANDOM_EVENT_UNKNOWN)
                CountAnnouncement();
            if (!m_bAnnounced)
            {
                m_fCountdown = ANNOUNCE_COUNTDOWN_MS;
                m_uiAlertFadeTimer = 0;
                ShowAlert("TreasureGameAnnonce", RANDOM_EVENT_UNKNOWN);
                m_bAnnounced = true;
                AppendTurnLogF("RandomEventsManager::Step announces %s at %3.6f",
                               EVENT_NAMES[static_cast<std::size_t>(m_eCurrent)], static_cast<double>(m_fFreeTime));
            }
        }
    }
    else if (m_fCountdown >= 0.0f)
        StepCountdown(iDtMs);
    else
        StepGame(iDtMs);
    StepAlertFade(iDtMs);
}

// The countdown's turn-log lines: every 10 s of it, and the game's start.
void RandomEventsManager::StepCountdown(std::int32_t iDtMs)
{
    const float fBefore = m_fCountdown;
    m_fCountdown -= static_cast<float>(iDtMs);
    const char* szName = EVENT_NAMES[static_cast<std::size_t>(m_eCurrent)];
    if (m_fCountdown < 0.0f)
        AppendTurnLogF("RandomEventsManager::Step starts %s for %3.6f s at %3.6f", szName,
                       static_cast<double>(m_fDuration), static_cast<double>(m_fFreeTime));
    else if (std::floor(fBefore / COUNTDOWN_LOG_MS) != std::floor(m_fCountdown / COUNTDOWN_LOG_MS))
        AppendTurnLogF("RandomEventsManager::Step %s in %d s", szName,
                       static_cast<int>(std::ceil(m_fCountdown * 0.001f)));
}

void RandomEventsManager::StepAlertFade(std::int32_t iDtMs)
{
    if (!m_kAlert.m_bVisible)
        return;
    const std::uint32_t uiDt = iDtMs > 0 ? static_cast<std::uint32_t>(iDtMs) : 0u;
    if (m_iAlertFadeState == 0)
    {
        m_uiAlertFadeTimer = 0;
        m_iAlertFadeState = 1;
    }
    else if (m_iAlertFadeState == 1)
    {
        m_uiAlertFadeTimer += uiDt;
        if (m_uiAlertFadeTimer > 0)
            m_iAlertFadeState = 2;
    }
    else
    {
        m_uiAlertFadeTimer += uiDt;
        if (m_uiAlertFadeTimer >= ALERT_FADE_MS)
        {
            m_kAlert.m_bVisible = false;
            m_kAlert.m_fAlpha = 1.0f;
            m_iAlertFadeState = 0;
            m_pAlertWindow->Hide();
        }
        else
        {
            m_kAlert.m_fAlpha = 1.0f - static_cast<float>(m_uiAlertFadeTimer) / static_cast<float>(ALERT_FADE_MS);
            m_pAlertWindow->SetAlpha(m_kAlert.m_fAlpha);
        }
    }
}

void RandomEventsManager::ShowAlert(const std::string& strLabel, RandomEventType eType)
{
    const std::size_t uiName = eType >= 0 && eType < RANDOM_EVENT_UNKNOWN ? static_cast<std::size_t>(eType) : 9u;
    m_kAlert.m_strLabel = strLabel;
    m_kAlert.m_strIcon = Sdk::ToLowerCopy(std::string("gameicons_") + EVENT_NAMES[uiName]);
    m_kAlert.m_bVisible = true;
    m_kAlert.m_fAlpha = 1.0f;
    m_pAlertWindow->Show(GuiData::ToStdString(GuiData::GetLocalizedText(strLabel)), m_kAlert.m_strIcon);
    if (CActorMatch* pMatch = GetActorMatch())
        Sdk::CLog::Printf(pMatch->GetLog(), "Random event alert %s (%s)", strLabel.c_str(), m_kAlert.m_strIcon.c_str());
}

void RandomEventsManager::EndTreasureGame()
{
    m_uiAlertFadeTimer = 0;
    const CActorMatch* pMatch = GetActorMatch();
    if (m_eCurrent != RANDOM_EVENT_REROLL && pMatch &&
        !(pMatch->IsRoundOver() && pMatch->GetPreparationTimeLeft() < 0.0f))
    {
        m_iAlertFadeState = 0;
        ShowAlert("TreasureGameEnd", m_eCurrent);
    }
    switch (m_eCurrent)
    {
    case RANDOM_EVENT_123SOLEIL:
        StopEventSound(RANDOM_EVENT_SOUND_POLICE_MYTHO);
        End123Soleil();
        break;
    case RANDOM_EVENT_DARK:
        StopEventSound(RANDOM_EVENT_SOUND_HIDE_AND_SEEK);
        EndDark();
        break;
    case RANDOM_EVENT_SPEEDY:
        StopEventSound(RANDOM_EVENT_SOUND_SPEEDY);
        EndSpeedy();
        break;
    case RANDOM_EVENT_BOMB:
        StopEventSound(RANDOM_EVENT_SOUND_BOMB);
        RestoreMatchMusic();
        break;
    case RANDOM_EVENT_ON_BOARD_CAMERA:
        SetCameraOnBoard(false);
        break;
    case RANDOM_EVENT_SILENCE:
        StopEventSound(RANDOM_EVENT_SOUND_SILENCE);
        EndSilence();
        break;
    case RANDOM_EVENT_REROLL:
    case RANDOM_EVENT_UPSIDE_DOWN:
        PlayEventSound(RANDOM_EVENT_SOUND_JINGLE);
        break;
    case RANDOM_EVENT_DONT_TOUCH:
        StopEventSound(RANDOM_EVENT_SOUND_DONT_TOUCH);
        RestoreMatchMusic();
        break;
    default:
        break;
    }
    if (m_eCurrent != RANDOM_EVENT_UNKNOWN)
        AppendTurnLogF("RandomEventsManager::EndTreasureGame %s", EVENT_NAMES[static_cast<std::size_t>(m_eCurrent)]);
    m_fGameTimer = 0.0f;
    m_eCurrent = RANDOM_EVENT_UNKNOWN;
    m_kBomb = nullptr;
    if (m_kSchedule.size() > 1)
    {
        m_bAnnounced = false;
        const auto itSecond = std::next(m_kSchedule.begin());
        m_fNextAlertTime =
            MinuteSeconds(itSecond->m_iStart) + m_fFreeTime - MinuteSeconds(m_kSchedule.front().m_iStart) - 30.0f;
    }
    if (!m_kSchedule.empty())
        m_kSchedule.pop_front();
}

void RandomEventsManager::ComputeCrc()
{
    // Summed with wrap-around, as the peers compare it.
    std::uint32_t uiCrc = static_cast<std::uint32_t>(m_kSchedule.size()) + static_cast<std::uint32_t>(m_eCurrent);
    for (const ScheduledEvent& kEvent : m_kSchedule)
        uiCrc += static_cast<std::uint32_t>(kEvent.m_eType) + static_cast<std::uint32_t>(kEvent.m_iStart);
    for (const float fValue : {m_fDuration, m_fGameTimer, m_fNextAlertTime, m_fFreeTime})
        uiCrc += static_cast<std::uint32_t>(QuantizeValue(fValue));
    m_iCrc = static_cast<std::int32_t>(uiCrc);
}

std::vector<CCharacter*> RandomEventsManager::GetHeroes() const
{
    CActorMatch* pMatch = GetActorMatch();
    if (!pMatch)
        return {};
    const CActorMatch::CCharacterList& kHeroes = pMatch->GetHeroes();
    return std::vector<CCharacter*>(kHeroes.begin(), kHeroes.end());
}
} // namespace Thalk
