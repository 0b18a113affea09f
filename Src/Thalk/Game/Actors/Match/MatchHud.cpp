// The match actor's side of the HUD: it makes and deletes it, drives its
// clock and life bars every frame and hands it the match's reports.
#include "Sdk/Common/Log.h"
#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/Match/GuiMatch.h"
#include "Thalk/Gui/Match/GuiStatHero.h"
#include "Thalk/Gui/StateGuiEventsReceiver.h"

namespace Thalk
{
namespace
{
// Heroes, monsters and bosses get a bar, provided they are shown and have a life to display;
// characters of other kinds get none.
bool ShowsLifeBar(const CCharacter& kCharacter)
{
    if (!kCharacter.IsShown() || kCharacter.HasNoLife())
        return false;
    const std::int32_t iKind = kCharacter.GetKind();
    return iKind == KIND_HERO || kCharacter.IsMonster() || kCharacter.IsBoss();
}

// Both kill reports share this filter, which keeps the deaths of ordinary monsters out of the
// feed.
bool IsFedToKillFeed(const CCharacter& kVictim)
{
    return kVictim.GetKind() == KIND_HERO || kVictim.IsBoss();
}
} // namespace

void CActorMatch::CreateHud()
{
    // Without the game's GUI (a tool, a test) the match runs with no HUD.
    if (m_pHud || CGuiEventsReceiverBase::CurrentGuiSystem() == nullptr)
        return;
    CGuiMatch::CSettings kSettings;
    kSettings.m_iRoundsNumber = m_kRules.m_iRoundsNumber;
    kSettings.m_iGameMode = m_kRules.m_iGameMode;
    kSettings.m_fMaxStockableLove = m_kRules.m_fMaxStockableLove;
    kSettings.m_fLowLifeIndicator = m_kRules.m_fLowLifeIndicator;
    kSettings.m_bLiveMatch = m_iMatchKind == MATCH_RECORDED;
    m_pHud = std::make_unique<CGuiMatch>();
    m_pHud->Init(kSettings);
    // The scores are handed over at once, so a HUD made after some rounds starts with the standing
    // score.
    m_pHud->SetTeamScore(1, m_iTeam1Score);
    m_pHud->SetTeamScore(2, m_iTeam2Score);
    Sdk::CLog::Printf(GetLog(), "Match HUD: %s", m_pHud->GetRoot() ? "shown" : "without its layout");
}

// Only tells the HUD that the match is left; the HUD object itself lives on until ReleaseHud.
void CActorMatch::LeaveOnlineGame()
{
    if (m_pHud)
        m_pHud->LeaveMatch();
}

// Afterwards the reporting methods find no HUD and do nothing, and CreateHud may make a new one.
void CActorMatch::ReleaseHud()
{
    m_pHud.reset();
}

void CActorMatch::UpdateHud(unsigned uiDt)
{
    if (!m_pHud)
        return;
    // A preparation time of exactly 0 still counts as briefing: the clock first advances on a
    // frame that finds the time below zero.
    const bool bBriefing = m_fPreparationTimeLeft >= 0.0f;
    if (bBriefing)
        m_pHud->SetBriefingTime(m_fPreparationTimeLeft);
    else
        m_pHud->UpdateClock(uiDt);
    GuiData::SetTextByName("Match/BackgroundMenu/TimeElapsed", m_pHud->GetElapsedText(bBriefing));
    // The bars are set anew each frame: recycle, add, then place. A character that is hidden or
    // has left both lists is simply not added again.
    m_pHud->RecycleLifeBars();
    for (CCharacterList* pList : {&m_kHeroes, &m_kMonsters})
        for (CCharacter* pCharacter : *pList)
            if (ShowsLifeBar(*pCharacter))
                m_pHud->AddLifeBar(pCharacter);
    m_pHud->PlaceLifeBars();
}

void CActorMatch::ShowRoundResult()
{
    if (!m_pHud)
        return;
    m_pHud->SetTeamScore(1, m_iTeam1Score);
    m_pHud->SetTeamScore(2, m_iTeam2Score);
    // An undecided match shows the round's score and stops here. A decided one shows a win only if
    // the local hero is in the round's winning team, so without a local hero it is shown as not
    // won.
    if (!IsMatchDecided())
    {
        m_pHud->ShowRoundScore(m_iTeam1Score, m_iTeam2Score, m_iRoundWinningTeam);
        return;
    }
    const CCharacter* pLocal = GetLocalHero();
    m_pHud->ShowMatchResult(pLocal != nullptr && pLocal->GetTeam() == m_iRoundWinningTeam);
}

// The victim is tested but the killer is not: a null killer is passed on to the HUD as it is.
void CActorMatch::ReportKill(CCharacter* pKiller, CCharacter* pVictim)
{
    if (m_pHud && pVictim && IsFedToKillFeed(*pVictim))
        m_pHud->ReportKill(pKiller, pVictim);
}

void CActorMatch::ReportDoorKill(const CMecanism* pDoor, CCharacter* pVictim)
{
    if (m_pHud && pVictim && IsFedToKillFeed(*pVictim))
        m_pHud->ReportDoorKill(pDoor, pVictim);
}

void CActorMatch::ReportTreasureFirstTake(CCharacter* pCarrier)
{
    if (m_pHud)
        m_pHud->ReportTreasureFirstTake(pCarrier);
}

void CActorMatch::ReportTreasureCarrier(std::int32_t iTeam)
{
    if (m_pHud)
        m_pHud->SetCarrierTeam(iTeam);
}

void CActorMatch::ReportValue(CCharacter* pCharacter, std::int32_t iColourKind, float fValue, std::int32_t iKind,
                              std::int32_t iSource)
{
    if (m_pHud)
        m_pHud->AddDamageMarker(pCharacter, iColourKind, fValue, iKind, iSource);
}

void CActorMatch::ShowAlert(const std::string& strLabel)
{
    if (m_pHud)
        m_pHud->ShowAlert(strLabel);
}

void CActorMatch::AddHudMessage(const std::string& strMarkup)
{
    if (m_pHud)
        m_pHud->AddMessage(strMarkup);
}

void CActorMatch::RefreshHeroStatistics()
{
    // The HUD and its statistics panel can each be missing; in both cases there is nothing to
    // refresh.
    if (CGuiStatHero* pPanel = m_pHud ? m_pHud->GetStatHero() : nullptr)
        pPanel->Refresh();
}
} // namespace Thalk
