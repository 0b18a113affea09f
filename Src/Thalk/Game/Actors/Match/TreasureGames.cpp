// The nine treasure mini-games that the random events run: each game's step
// once the announcement countdown is over, and its end actions.
#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Format.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Math/Random.h"
#include "Thalk/Game/Actors/ActorSwitchClassMembers.h"
#include "Thalk/Game/Actors/Camera/ActorCamera.h"
#include "Thalk/Game/Actors/Camera/CameraInputs.h"
#include "Thalk/Game/Actors/Character/Cases/BombActor.h"
#include "Thalk/Game/Actors/Character/CharacterAttributes.h"
#include "Thalk/Game/Actors/Character/CharacterStates.h"
#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Actors/Match/RandomEventsManager.h"
#include "Thalk/Gfx/Renderer.h"
#include "Thalk/Gfx/RendererGame.h"

namespace Thalk
{
namespace
{
// The end actions put back these fixed values for the base speed and the fog radii; unlike the
// silence glow, nothing is saved from before the game.
constexpr float SPEED_AT_REST = 2.5f;
constexpr float FOG_MIN = 10.0f;
constexpr float FOG_MAX = 12.0f;
constexpr float DARK_FOG_MIN = 2.0f;
constexpr float DARK_FOG_MAX = 4.0f;
constexpr const char* BOMB_NAME = "Bomb";
// The silence game's picture: one reddish tint of the scene's brightness (the
// rows are the channels out), and a wider glow.
constexpr std::array<float, 9> SILENCE_COLOR_SPACE = {0.9f, 0.9f, 0.9f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
constexpr std::array<float, 9> IDENTITY_COLOR_SPACE = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
constexpr float SILENCE_GLOW_STRENGTH = 1.0f;
constexpr float SILENCE_GLOW_THRESHOLD = 0.25f;
// The glow the silence game found, given back at its end (process-wide).
float s_fSavedGlowStrength = 0.0f;
float s_fSavedGlowThreshold = 0.0f;
// Whether the renderer shows the silence picture: an announced silence that
// ends before it runs (a round's restart, the match's end) gives nothing back,
// since nothing was saved.
bool s_bSilencePicture = false;

// Null when there is no game renderer, so callers test the result before they touch the picture.
CRenderer* GetGameRenderer()
{
    CRendererGame* pGame = GetRendererGame();
    return pGame ? pGame->GetRenderer() : nullptr;
}

float Seconds(std::int32_t iDtMs)
{
    return static_cast<float>(iDtMs) * 0.001f;
}

void AddStateFxToHeroes(const std::vector<CCharacter*>& vpHeroes, const char* szName, float fDuration)
{
    for (CCharacter* pHero : vpHeroes)
        pHero->AddStateFX(szName, fDuration, false, false, 0, nullptr);
}
} // namespace

int RandomEventsManager::ChooseBombHolderIndex(const std::vector<bool>& vbEligible, float fDraw)
{
    // An empty list returns here, which also keeps the division below from a size of 0. The result
    // is -1 as well when no entry is eligible.
    if (vbEligible.empty())
        return -1;
    int iChosen = -1;
    float fThreshold = 100.0f / static_cast<float>(vbEligible.size());
    for (std::size_t i = 0; i < vbEligible.size(); ++i)
    {
        if (fThreshold >= fDraw)
        {
            if (vbEligible[i])
                iChosen = static_cast<int>(i);
            else
                fThreshold = 100.0f;
        }
        fThreshold *= 2.0f;
    }
    return iChosen;
}

CCharacter* RandomEventsManager::ChooseBombHolder(const std::vector<CCharacter*>& vpHeroes, float fDraw)
{
    // One flag is pushed for each hero, eligible or not, so the chosen index can be used directly
    // on vpHeroes. A hero is eligible when it is alive, connected and carries nothing.
    std::vector<bool> vbEligible;
    for (const CCharacter* pHero : vpHeroes)
        vbEligible.push_back(!pHero->HasNoLife() && !pHero->GetCarriedObject() && !pHero->IsDisconnected());
    const int iChosen = ChooseBombHolderIndex(vbEligible, fDraw);
    return iChosen < 0 ? nullptr : vpHeroes[static_cast<std::size_t>(iChosen)];
}

void RandomEventsManager::StepGame(std::int32_t iDtMs)
{
    // Five games share StepTimedGame because they only need an opening and a duration. The others
    // keep phases or a bomb of their own, and the reroll needs no elapsed time since it finishes
    // within one step. Any other event value does nothing.
    switch (m_eCurrent)
    {
    case RANDOM_EVENT_123SOLEIL:
        Step123Soleil(iDtMs);
        break;
    case RANDOM_EVENT_SPEEDY:
        StepSpeedy(iDtMs);
        break;
    case RANDOM_EVENT_BOMB:
        StepBomb(iDtMs);
        break;
    case RANDOM_EVENT_REROLL:
        StepReroll();
        break;
    case RANDOM_EVENT_DARK:
    case RANDOM_EVENT_ON_BOARD_CAMERA:
    case RANDOM_EVENT_SILENCE:
    case RANDOM_EVENT_UPSIDE_DOWN:
    case RANDOM_EVENT_DONT_TOUCH:
        StepTimedGame(iDtMs);
        break;
    default:
        break;
    }
}

void RandomEventsManager::StepTimedGame(std::int32_t iDtMs)
{
    // A timer of exactly 0 marks a game that has not opened yet. The addition below moves it off
    // 0, so the timer must be 0 again before the next game can open.
    if (m_fGameTimer == 0.0f)
        OpenGame();
    m_fGameTimer += Seconds(iDtMs);
    // The comparison is strict: a game whose timer lands exactly on its duration runs for one more
    // step.
    if (m_fDuration < m_fGameTimer)
        EndTreasureGame();
}

// Both fade fields go back to 0 before the label is shown, so an alert that soon follows another,
// as in the countdown phases, does not inherit its fade progress.
void RandomEventsManager::Alert(const std::string& strLabel)
{
    m_iAlertFadeState = 0;
    m_uiAlertFadeTimer = 0;
    ShowAlert(strLabel, m_eCurrent);
}

// Runs the one-time opening of the games that StepTimedGame drives. The heroes are fetched once
// and only the dark and silence cases use them.
void RandomEventsManager::OpenGame()
{
    const std::vector<CCharacter*> vpHeroes = GetHeroes();
    switch (m_eCurrent)
    {
    case RANDOM_EVENT_DARK:
        Alert("TreasureGameCacheCacheAnnonce");
        PlayEventSound(RANDOM_EVENT_SOUND_HIDE_AND_SEEK);
        MusicOff();
        for (CCharacter* pCharacter : vpHeroes)
        {
            // List entries that are not CHero are skipped, as EndDark also does when it sets the
            // wider radii again.
            if (auto* pHero = Sdk::DynamicCast<CHero>(pCharacter))
                pHero->SetFogRadii(DARK_FOG_MIN, DARK_FOG_MAX);
        }
        // The state FX is given the same duration as the game, so EndDark only has to put back the
        // fog and the music. The silence game relies on the same rule.
        AddStateFxToHeroes(vpHeroes, "Deaf", m_fDuration);
        CountGameStarted(m_eCurrent);
        break;
    case RANDOM_EVENT_ON_BOARD_CAMERA:
        Alert("TreasureGameOnBoardAnnonce");
        SetCameraOnBoard(true);
        CountGameStarted(m_eCurrent);
        break;
    case RANDOM_EVENT_SILENCE:
        StartSilencePostProcess();
        Alert("TreasureGameSilenceAnnonce");
        PlayEventSound(RANDOM_EVENT_SOUND_SILENCE);
        MusicOff();
        AddStateFxToHeroes(vpHeroes, "Silence", m_fDuration);
        CountGameStarted(m_eCurrent);
        break;
    case RANDOM_EVENT_UPSIDE_DOWN:
        Alert("TreasureGameUpsideDownAnnonce");
        PlayEventSound(RANDOM_EVENT_SOUND_JINGLE);
        CountGameStarted(m_eCurrent);
        break;
    case RANDOM_EVENT_DONT_TOUCH:
        Alert("TreasureGameDontTouchAnnonce");
        PlayEventSound(RANDOM_EVENT_SOUND_DONT_TOUCH);
        MusicOff();
        break;
    default:
        break;
    }
}

// Works as a phase counter: 0 announces, 1 to 4 show one text each after more than a second, and 5
// is the game itself. The timer restarts at each change of phase, so the heroes are caught a
// little over four seconds after the announcement and m_fDuration is measured from there.
void RandomEventsManager::Step123Soleil(std::int32_t iDtMs)
{
    static constexpr const char* PHASE_TEXTS[] = {"TreasureGame123SoleilA", "TreasureGame123SoleilB",
                                                  "TreasureGame123SoleilC", "TreasureGame123SoleilD"};
    m_fGameTimer += Seconds(iDtMs);
    if (m_iRedLightPhase == 0)
    {
        Alert("TreasureGame123SoleilAnnonce");
        m_iRedLightPhase = 1;
        // The next block runs in this same step, so the timer is cleared to make the first text
        // wait its full second.
        m_fGameTimer = 0.0f;
    }
    if (m_iRedLightPhase >= 1 && m_iRedLightPhase <= 4)
    {
        if (m_fGameTimer > 1.0f)
        {
            // Phase 1 shows the first text at index 0 and phase 4 the last at index 3; the range
            // test above keeps the index inside the array.
            Alert(PHASE_TEXTS[m_iRedLightPhase - 1]);
            // The fourth text is where the game really starts, so it is counted here and not at
            // the announcement.
            if (m_iRedLightPhase == 4)
            {
                PlayEventSound(RANDOM_EVENT_SOUND_POLICE_MYTHO);
                MusicOff();
                SetHeroesCaught(true);
                AddStateFxToHeroes(GetHeroes(), "123Soleil", m_fDuration);
                CountGameStarted(m_eCurrent);
            }
            ++m_iRedLightPhase;
            m_fGameTimer = 0.0f;
        }
    }
    else if (m_iRedLightPhase == 5 && m_fGameTimer > m_fDuration)
        EndTreasureGame();
}

void RandomEventsManager::End123Soleil()
{
    // Undoes what phase 4 set. The phase must return to 0, or the next game of this kind would
    // skip its announcement and its countdown.
    SetHeroesCaught(false);
    m_iRedLightPhase = 0;
    RestoreMatchMusic();
}

void RandomEventsManager::SetHeroesCaught(bool bCaught)
{
    for (CCharacter* pCharacter : GetHeroes())
    {
        if (auto* pHero = Sdk::DynamicCast<CHero>(pCharacter))
            pHero->SetCaught(bCaught);
    }
}

// The camera is the local view's: no peer's simulation reads it.
void RandomEventsManager::SetCameraOnBoard(bool bOnBoard)
{
    if (CStateCameraInputs* pInputs = GetCurrentCameraInputs())
        pInputs->SetOnBoard(bOnBoard);
}

// Call it once for each silence game: a second call before EndSilence would save the silence glow
// as the one to give back. Without a renderer the flag stays false, and EndSilence then leaves the
// picture alone.
void RandomEventsManager::StartSilencePostProcess()
{
    CRenderer* pRenderer = GetGameRenderer();
    if (!pRenderer)
        return;
    pRenderer->m_afColorSpace = SILENCE_COLOR_SPACE;
    // The glow has to be saved before the two assignments below overwrite it.
    s_fSavedGlowStrength = pRenderer->m_fGlowStrength;
    s_fSavedGlowThreshold = pRenderer->m_fGlowThreshold;
    pRenderer->m_fGlowStrength = SILENCE_GLOW_STRENGTH;
    pRenderer->m_fGlowThreshold = SILENCE_GLOW_THRESHOLD;
    s_bSilencePicture = true;
}

void RandomEventsManager::EndSilence()
{
    CRenderer* pRenderer = GetGameRenderer();
    if (pRenderer && s_bSilencePicture)
    {
        // The colour space is not saved at the start; the identity makes each output channel equal
        // to its own input channel.
        pRenderer->m_afColorSpace = IDENTITY_COLOR_SPACE;
        pRenderer->m_fGlowStrength = s_fSavedGlowStrength;
        pRenderer->m_fGlowThreshold = s_fSavedGlowThreshold;
    }
    // Cleared even when there is no renderer, so saved glow values are given back at most once.
    // The music is restored in either case.
    s_bSilencePicture = false;
    RestoreMatchMusic();
}

void RandomEventsManager::EndDark()
{
    for (CCharacter* pCharacter : GetHeroes())
    {
        if (auto* pHero = Sdk::DynamicCast<CHero>(pCharacter))
            pHero->SetFogRadii(FOG_MIN, FOG_MAX);
    }
    RestoreMatchMusic();
}

// Looks up the speed in the event tables; the caller's text shows which lookup failed. Both
// callers set the result as the whole base value and do not add it to the current one, so the
// fallback of 0 is a speed of 0 before any clamp.
float RandomEventsManager::GetSpeedBonus(const char* szMissingText) const
{
    const auto it = m_kTables.m_mapEvents.find(RANDOM_EVENT_SPEEDY);
    if (it != m_kTables.m_mapEvents.end())
        return it->second.m_fSpeedBonus;
    SDK_ASSERT_TEXT(false, "false", szMissingText);
    return 0.0f;
}

void RandomEventsManager::SetHeroesSpeed(float fSpeed)
{
    // The base VD setter clamps to the match's character limits.
    CActorMatch* pMatch = GetActorMatch();
    // The speed is set even without a match; only the log line needs one.
    for (CCharacter* pHero : GetHeroes())
    {
        pHero->SetBaseValue(ATTRIBUTE_VD, fSpeed);
        // The value is read back after the set, so the log shows what the clamp left and not
        // fSpeed itself.
        if (pMatch)
            Sdk::CLog::Printf(pMatch->GetLog(), "Random event speed of %s (%d): %3.3f", pHero->GetName().c_str(),
                              pHero->GetCharacterId(), static_cast<double>(pHero->GetBaseValue(ATTRIBUTE_VD)));
    }
}

// Phase 0 announces, 1 to 3 show the countdown texts, and 4 is the game. The timer restarts at
// each change of phase, so m_fDuration counts from the moment the speed changes.
void RandomEventsManager::StepSpeedy(std::int32_t iDtMs)
{
    m_fGameTimer += Seconds(iDtMs);
    switch (m_iSpeedPhase)
    {
    case 0:
        Alert("TreasureGameSpeedyAnnonce");
        m_iSpeedPhase = 1;
        m_fGameTimer = 0.0f;
        break;
    case 1:
    case 2:
    case 3:
        // The first text waits more than 2 seconds and the next two more than 1 second each, so
        // the speed changes a little over 4 seconds after the announcement.
        if (m_fGameTimer > (m_iSpeedPhase == 1 ? 2.0f : 1.0f))
        {
            static constexpr const char* PHASE_TEXTS[] = {"TreasureGameSpeedyA", "TreasureGameSpeedyB",
                                                          "TreasureGameSpeedyC"};
            Alert(PHASE_TEXTS[m_iSpeedPhase - 1]);
            if (m_iSpeedPhase == 3)
            {
                PlayEventSound(RANDOM_EVENT_SOUND_SPEEDY);
                MusicOff();
                SetHeroesSpeed(GetSpeedBonus("Impossible de trouver les datas de l'event"));
                CountGameStarted(m_eCurrent);
            }
            ++m_iSpeedPhase;
            m_fGameTimer = 0.0f;
        }
        break;
    default:
        // Phase 4 lands here: phase 3 is the last to be incremented, and EndSpeedy sets the
        // counter back to 0.
        if (m_fDuration < m_fGameTimer)
            EndTreasureGame();
        break;
    }
}

void RandomEventsManager::EndSpeedy()
{
    // Each hero gets the same resting speed, whatever base value it had before the game.
    SetHeroesSpeed(SPEED_AT_REST);
    m_iSpeedPhase = 0;
    RestoreMatchMusic();
}

void RandomEventsManager::StepBomb(std::int32_t iDtMs)
{
    // A timer still at 0 marks the opening, in which the bomb is made and handed over; once the
    // timer has moved on, later steps go straight to the time checks.
    if (m_fGameTimer == 0.0f)
    {
        CountGameStarted(m_eCurrent);
        Alert("TreasureGameBombeAnnonce");
        const CGameActorsHost* pHost = GetGameActorsHost();
        Sdk::CRandomMT* pRandom = pHost ? pHost->GetSyncRandom() : nullptr;
        CActorMatch* pMatch = GetActorMatch();
        if (!pRandom || !pMatch)
            return;
        // Drawn without a log line, as every peer does.
        const float fDraw = pRandom->RandomFloat(1.0f, 100.0f);
        CCharacter* pHolder = ChooseBombHolder(GetHeroes(), fDraw);
        if (!pHolder)
            return;
        PlayEventSound(RANDOM_EVENT_SOUND_BOMB);
        MusicOff();
        const NiPoint3 kAt = pHolder->GetPosition();
        BombActor* pBomb = pMatch->CreateBomb(BOMB_NAME, NiPoint3(kAt.x, kAt.y, 0.0f));
        SDK_ASSERT_TEXT(pBomb, "false", "Problem in Bomb Creation");
        if (pBomb)
        {
            // Kept as a member because later steps need the bomb to find its carrier, and
            // OnCharacterRemoved needs it to recognise its target.
            m_kBomb = pBomb;
            // The hero stops first: a hero's stop drops what it carries.
            pHolder->ClearCommand();
            pBomb->SetCarrier(pHolder);
            pMatch->SetHoveredCharacter(nullptr);
            ChangeActorState<CCharacterStateBreathingCarry>(pHolder);
            AppendTurnLogF("RandomEventsManager::StepBomb gives the bomb to %s (%d)", pHolder->GetName().c_str(),
                           pHolder->GetCharacterId());
        }
    }
    m_fGameTimer += Seconds(iDtMs);
    if (m_fDuration < m_fGameTimer)
    {
        // The step does not end the game itself. While the game stays current after its time is
        // up, each step comes back here and looks for a carrier again.
        auto* pBomb = Sdk::DynamicCast<ThrowableActor>(m_kBomb.Get());
        if (CCharacter* pCarrier = pBomb ? pBomb->GetCarrier() : nullptr)
        {
            // The carrier's death takes the bomb out of the match, which ends the game.
            pCarrier->TakeDamage(pCarrier->GetLife(), DAMAGE_PURE, HIT_NORMAL, nullptr, nullptr, false, false);
        }
        return;
    }
    const std::int32_t iSecond = static_cast<std::int32_t>(m_fGameTimer);
    // Whole seconds 14, 27, 40 and so on leave a remainder of 1 and bring the reminder. Second 1
    // does too, but it is left out because the announcement has only just been shown.
    if (iSecond % 13 == 1 && iSecond != 1)
        Alert("TreasureGameBombeRappel");
}

// The whole game fits in one step: it announces, rerolls and ends itself without reading a timer
// or a duration.
void RandomEventsManager::StepReroll()
{
    Alert("TreasureGameRerollAnnonce");
    CountGameStarted(m_eCurrent);
    for (CCharacter* pCharacter : GetHeroes())
    {
        if (auto* pHero = Sdk::DynamicCast<CHero>(pCharacter))
        {
            // The spells it had stay known to its caster.
            pHero->CollectSlotFx();
            // The reset must follow CollectSlotFx, which works on the slots as they were before
            // it. The hero's current level is passed for both arguments.
            pHero->ResetLevelAndSlots(pHero->GetLevel(), pHero->GetLevel());
        }
    }
    PlayEventSound(RANDOM_EVENT_SOUND_JINGLE);
    EndTreasureGame();
}

void RandomEventsManager::ApplyToCharacter(CHero* pHero)
{
    // Brings a single hero in line with the current game. While the countdown is at 0 or above
    // nothing is applied, because the game has not begun to act on the heroes.
    if (!pHero || !(m_fCountdown < 0.0f))
        return;
    // Only speed and silence are handled here. Silence is given for the time left: with a duration
    // of 20 and a timer at 15, the hero gets 5 seconds, and with nothing left it gets no state.
    if (m_eCurrent == RANDOM_EVENT_SPEEDY)
        pHero->SetBaseValue(ATTRIBUTE_VD, GetSpeedBonus("Impossible de trouver les datas Speedy"));
    else if (m_eCurrent == RANDOM_EVENT_SILENCE && m_fDuration - m_fGameTimer > 0.0f)
        pHero->AddStateFX("Silence", m_fDuration - m_fGameTimer, false, false, 0, nullptr);
}

void RandomEventsManager::OnCharacterRemoved(CCharacter* pCharacter)
{
    auto* pBomb = Sdk::DynamicCast<ThrowableActor>(m_kBomb.Get());
    // Only the character that the bomb has as its throw target matters; the removal of another one
    // leaves the game as it is.
    if (m_eCurrent != RANDOM_EVENT_BOMB || !pBomb || !pCharacter || pBomb->GetThrowTarget() != pCharacter)
        return;
    // The carrier lets go first, while the bomb can still name it. After both links are cleared
    // the bomb is taken out of the match, so the hero is not left holding a removed actor.
    if (CCharacter* pCarrier = pBomb->GetCarrier())
        pCarrier->SetCarriedObject(nullptr);
    pBomb->SetCarrier(nullptr);
    if (CActorMatch* pMatch = GetActorMatch())
        pMatch->RemoveThrowable(pBomb);
}
} // namespace Thalk
