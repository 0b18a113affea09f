// The HUD's per-frame work: markers, lists, alert, pop-up, statistics, and
// every 200 ms the panels that report the match (hero panel, team boxes,
// chest gauge).
#include "Sdk/GUI/GuiGuard.h"
#include "Sdk/GUI/GuiNames.h"
#include "Sdk/GUI/GuiText.h"
#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Game/Actors/Character/ThrowableActor.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Actors/Match/FX/FX.h"
#include "Thalk/Game/ReplayManager/ReplayManager.h"
#include "Thalk/Gui/GuiCardToolTip.h"
#include "Thalk/Gui/GuiChat.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/Match/GuiChestGauge.h"
#include "Thalk/Gui/Match/GuiHudWindows.h"
#include "Thalk/Gui/Match/GuiLifeBar.h"
#include "Thalk/Gui/Match/GuiManagerButtonImpl.h"
#include "Thalk/Gui/Match/GuiMatch.h"
#include "Thalk/Gui/Match/GuiTitlePopUp.h"

#include <CEGUI/CEGUI.h>
#include <CEGUI/widgets/ProgressBar.h>

#include <algorithm>

namespace Thalk
{
namespace
{
// Drives the HUD from one Update call, which passes the elapsed time to the parts that animate and
// then, at a slower pace, copies the match's state into the panels. The helpers find their windows
// by name at each refresh and skip those that do not exist, so a layout may lack some of them.
// Costlier writes are avoided by comparing with what the window already shows or with the last
// value kept in a member. The viewed hero is fetched once per call and decides whose life, team
// and inventory appear.
constexpr std::uint32_t PANEL_PERIOD_MS = 200;
constexpr std::size_t TEAM_BOXES = 4;
constexpr const char* TEAM_SPELL_IMAGE_PREFIX = "set:Competence_01 image:";

// The players of a team, in hero-list order.
std::vector<const CHero*> TeamHeroes(const CActorMatch& kMatch, std::int32_t iTeam, const CCharacter* pExcept)
{
    std::vector<const CHero*> vpHeroes;
    // The cast only gives access to the list, which is read and not changed. Characters that are
    // not a CHero are left out.
    for (const CCharacter* pCharacter : const_cast<CActorMatch&>(kMatch).GetHeroes())
        if (const CHero* pHero = Sdk::DynamicCast<const CHero>(pCharacter);
            pHero && pHero->GetTeam() == iTeam && pHero != pExcept)
            vpHeroes.push_back(pHero);
    return vpHeroes;
}

constexpr float HERO_PANEL_FULL_RED = 252.0f;
constexpr float HERO_PANEL_FULL_GREEN = 151.0f;

void SetProgress(const std::string& strName, float fProgress)
{
    // The cast yields null for a missing window as well as for one that is not a progress bar;
    // both are skipped.
    if (auto* pBar = dynamic_cast<CEGUI::ProgressBar*>(GuiData::GetWindow(strName)))
        Sdk::GuiGuard("setting a HUD bar", [&] { pBar->setProgress(std::clamp(fProgress, 0.0f, 1.0f)); });
}

// A bar's "FriendlyColor" is written only when it changes.
void SetBarColour(const std::string& strName, const std::string& strColour)
{
    CEGUI::Window* pBar = GuiData::GetWindow(strName);
    if (pBar == nullptr || !pBar->isPropertyPresent("FriendlyColor"))
        return;
    Sdk::GuiGuard("colouring a HUD bar",
                  [&]
                  {
                      if (pBar->getProperty("FriendlyColor") != strColour.c_str())
                          pBar->setProperty("FriendlyColor", strColour);
                  });
}

void RefreshHeroPanel(const CCharacter& kHero, float fLowLifeIndicator)
{
    // Rounded up so that a hero with 0.4 life left reads 1 and not 0.
    GuiData::SetTextByName("Match/ValueVie", std::to_string(static_cast<long long>(std::ceil(kHero.GetLife()))));
    GuiData::SetTextByName("Match/ValueMana", std::to_string(static_cast<long long>(std::ceil(kHero.GetMana()))));
    SetProgress("Match/Vie", kHero.GetLifeRatio());
    SetBarColour("Match/Vie", CGuiLifeBar::GetColour(kHero.GetLifeRatio() * kHero.GetMaxLife(), fLowLifeIndicator,
                                                     HERO_PANEL_FULL_RED, HERO_PANEL_FULL_GREEN));
    // Without any maximum the bar is shown empty, which avoids a division by zero.
    const float fMaxMana = kHero.GetMaxMana();
    SetProgress("Match/Mana", fMaxMana > 0.0f ? kHero.GetMana() / fMaxMana : 0.0f);
    // A login is free text: it is escaped so that its characters are not read as CEGUI formatting.
    if (const CHero* pHero = Sdk::DynamicCast<const CHero>(&kHero))
        GuiData::SetTextByName("Match/NameHero", Sdk::EscapeGuiMarkup(pHero->GetLogin()));
}

// A mate's learnt spells in his box, each by its category's picture; a free slot shows none.
void RefreshTeamBoxSpells(const std::string& strBox, const CHero& kMate)
{
    for (std::int32_t i = 0; i < CSpellCaster::SLOT_COUNT; ++i)
    {
        CEGUI::Window* pIcon = GuiData::GetWindow(strBox + "/Sort" + std::to_string(i + 1));
        if (pIcon == nullptr)
            continue;
        const FX* pFx = kMate.GetSlot(i);
        if (pFx != nullptr)
        {
            const std::string strImage = TEAM_SPELL_IMAGE_PREFIX + pFx->m_strCategory;
            // The stored image name is in the GUI's own form, so the wanted one is converted
            // before comparing. Comparing the raw name could differ every time and rewrite the
            // picture at each refresh.
            if (HudWindows::GetImage(pIcon) != Sdk::ToGuiImageName(strImage))
                HudWindows::SetImage(pIcon, strImage);
        }
        // A freed slot is only hidden and keeps its old picture, which is corrected above if
        // another spell takes the slot.
        if (pIcon->isVisible() != (pFx != nullptr))
            Sdk::GuiGuard("showing a team-box spell", [&] { pIcon->setVisible(pFx != nullptr); });
    }
}

void RefreshTeamBoxes(const CActorMatch& kMatch, const CCharacter& kViewed, float fLowLifeIndicator)
{
    // The viewed hero has his own panel, so he is left out. Mates fill the boxes in list order,
    // and a mate beyond the fourth has no box.
    const std::vector<const CHero*> vpMates = TeamHeroes(kMatch, kViewed.GetTeam(), &kViewed);
    for (std::size_t i = 0; i < TEAM_BOXES; ++i)
    {
        const std::string strBox = "Match/TeamBox/Player" + std::to_string(i + 1);
        CEGUI::Window* pBox = GuiData::GetWindow(strBox);
        if (pBox == nullptr)
            continue;
        const bool bShown = i < vpMates.size();
        Sdk::GuiGuard("showing a team box", [&] { pBox->setVisible(bShown); });
        if (!bShown)
            continue;
        CGuiMatch::SetTeamBoxName(strBox, vpMates[i]->GetTeam(), vpMates[i]->GetLogin());
        SetProgress(strBox + "/Life", vpMates[i]->GetLifeRatio());
        SetBarColour(strBox + "/Life",
                     CGuiLifeBar::GetColour(vpMates[i]->GetLifeRatio() * vpMates[i]->GetMaxLife(), fLowLifeIndicator));
        RefreshTeamBoxSpells(strBox, *vpMates[i]);
    }
}

// Gives 0 when nobody carries a treasure. If several are carried, the last one in the list
// decides.
std::int32_t GetCarrierTeam(CActorMatch& kMatch)
{
    std::int32_t iTeam = 0;
    for (const CCharacter* pCharacter : kMatch.GetThrowables())
        if (const auto* pObject = Sdk::DynamicCast<const ThrowableActor>(pCharacter);
            pObject && pObject->IsTreasure() && pObject->GetCarrier() != nullptr)
            iTeam = pObject->GetCarrier()->GetTeam();
    return iTeam;
}
std::string InventoryWindow(std::size_t i, const char* szSuffix)
{
    // Slots count from 0 and windows from 1: slot 0 with "/ShortCut" gives
    // "Match/Invent1/ShortCut", to which UpdateInventory adds one more "1".
    return "Match/Invent" + std::to_string(i + 1) + szSuffix;
}
} // namespace

void CGuiMatch::SetTeamBoxName(const std::string& strBox, std::int32_t iTeam, const std::string& strName)
{
    CEGUI::Window* pName = GuiData::GetWindow(strBox + "/Name");
    if (pName == nullptr)
        return;
    // Starts as the full name, which is what shows if the window has no font to measure with.
    std::string strShown = strName;
    Sdk::GuiGuard("fitting a team box name",
                  [&]
                  {
                      if (const CEGUI::Font* pFont = pName->getFont())
                          strShown = CGuiNameIndicator::FitText(*pFont, strName, pName->getPixelSize().d_width);
                  });
    // Fitting is done on the bare name, before TeamName adds the team's presentation, so the cut
    // cannot fall inside what it adds.
    GuiData::SetText(pName, TeamName(iTeam, strShown));
}

void CGuiMatch::UpdateInventory(const CCharacter* pViewed, bool bBriefing)
{
    const CHero* pHero = Sdk::DynamicCast<const CHero>(pViewed);
    constexpr std::size_t SLOTS = 6;
    // Done once, for the first hero viewed. Later changes in quantity do not alter the labels from
    // here.
    if (!m_bShortcutsShown && pHero != nullptr)
    {
        for (std::size_t i = 0; i < SLOTS; ++i)
            if (CEGUI::Window* pLabel = GuiData::GetWindow(InventoryWindow(i, "/ShortCut") + std::to_string(i + 1)))
                pLabel->setVisible(pHero->GetItems().GetQuantity(static_cast<std::int32_t>(i)) > 0);
        m_bShortcutsShown = true;
    }
    // During the briefing only elixirs stay clear; every other slot is greyed. This runs on each
    // call, so items bought or moved meanwhile are followed.
    if (bBriefing)
    {
        if (pHero == nullptr)
            return;
        for (std::size_t i = 0; i < SLOTS; ++i)
            if (CEGUI::Window* pGrey = GuiData::GetWindow(InventoryWindow(i, "/Button/Gris")))
                pGrey->setVisible(!pHero->GetItems().IsElixir(static_cast<std::int32_t>(i)));
        return;
    }
    // After the briefing the grey overlays are removed a single time, and later calls leave them
    // alone.
    if (m_bOverlaysHidden)
        return;
    for (std::size_t i = 0; i < SLOTS; ++i)
        if (CEGUI::Window* pGrey = GuiData::GetWindow(InventoryWindow(i, "/Button/Gris")))
            pGrey->setVisible(false);
    m_bOverlaysHidden = true;
}

void CGuiMatch::RefreshHeroProgress(const CHero& kHero)
{
    if (m_pExperienceBar)
        m_pExperienceBar->SetProgress(kHero.GetThresholdProgress());
    const std::int32_t iPoints = kHero.GetLevelPoints();
    // The picture is touched only when the number of points changes, so the playback test inside
    // is also made only then. Three points select "Marrak/Level_3"; with none the picture is
    // hidden and its image left as it was.
    if (iPoints != m_iLastSpellPoints)
    {
        if (CEGUI::Window* pPicture = GuiData::GetWindow("Match/PtSort"))
            Sdk::GuiGuard("showing the spell points",
                          [&]
                          {
                              pPicture->setVisible(iPoints != 0 && !CReplayManager::GetInstance().IsPlaying());
                              if (iPoints != 0 && pPicture->isPropertyPresent("Image"))
                                  pPicture->setProperty("Image", "Marrak/Level_" + std::to_string(iPoints));
                          });
        m_iLastSpellPoints = iPoints;
    }
    const std::int32_t iLevel = kHero.GetLevel();
    if (iLevel != m_iLastLevel)
    {
        GuiData::SetTextByName("Match/NumLevel", "Lv" + std::to_string(iLevel));
        m_iLastLevel = iLevel;
    }
}

bool CGuiMatch::Update(std::uint32_t uiElapsedMs)
{
    RunMenuAction();
    CCharacter* pViewed = GetViewedHero();
    // Another viewed hero (a replay's view switched): the spell buttons show
    // its learnt spells.
    if (pViewed != m_pSpellsShownFor && m_pButtons)
        if (const CHero* pHero = Sdk::DynamicCast<const CHero>(pViewed))
        {
            m_pButtons->ShowHeroSpells(*pHero);
            m_pSpellsShownFor = pViewed;
        }
    // Comes before the other markers and panels and receives the viewed hero even when null, since
    // it must also hide the markers of the last frame.
    UpdateHud2(uiElapsedMs, pViewed);
    if (pViewed != nullptr)
    {
        UpdateDamageMarkers(uiElapsedMs);
        UpdateObjectiveArrow(*pViewed, uiElapsedMs);
    }
    if (m_pMessageLog)
        m_pMessageLog->Update(uiElapsedMs);
    if (m_pInfoGame)
        m_pInfoGame->Update(uiElapsedMs);
    UpdateAlert(uiElapsedMs);
    if (m_pTitlePopUp && m_pTitlePopUp->IsPlaying())
        m_pTitlePopUp->Update(uiElapsedMs);
    if (m_pChat)
        m_pChat->Update(uiElapsedMs);
    if (m_pButtons)
        m_pButtons->Update(uiElapsedMs);
    if (m_pSpellToolTip)
        m_pSpellToolTip->Update(uiElapsedMs);
    if (m_pHintToolTip)
        m_pHintToolTip->Update(uiElapsedMs);
    CActorMatch* pMatch = GetActorMatch();
    if (pMatch != nullptr)
        UpdateInventory(pViewed, !pMatch->IsPreparationOver());
    // The statistics follow every frame, shown or not.
    if (pViewed != nullptr)
        UpdateGameStats();
    // The hearts move every frame, while the gauge's values follow at the panels' pace below. Both
    // exist only in mode 0.
    if (m_kSettings.m_iGameMode == 0 && m_pChestGauge)
        m_pChestGauge->UpdateHearts(uiElapsedMs);
    m_uiPanelTimer += uiElapsedMs;
    if (m_uiPanelTimer < PANEL_PERIOD_MS)
        return true;
    // Restarts at 0 without carrying the excess: with frames of 60 ms the panels refresh at 240
    // ms, on every fourth frame.
    m_uiPanelTimer = 0;
    if (pMatch == nullptr)
        return true;
    if (m_kSettings.m_iGameMode == 0 && m_pChestGauge)
        m_pChestGauge->Refresh(pMatch->GetLove(), GetCarrierTeam(*pMatch));
    if (pViewed != nullptr)
    {
        RefreshHeroPanel(*pViewed, m_kSettings.m_fLowLifeIndicator);
        // Level, experience and spell points belong to CHero, so another kind of viewed character
        // gets only the life and mana panel.
        if (const CHero* pHero = Sdk::DynamicCast<const CHero>(pViewed))
            RefreshHeroProgress(*pHero);
        RefreshTeamBoxes(*pMatch, *pViewed, m_kSettings.m_fLowLifeIndicator);
    }
    return true;
}
} // namespace Thalk
