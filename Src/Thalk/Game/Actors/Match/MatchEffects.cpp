/*
 * Owns and drives the rings and marks drawn on the match's ground: selection, highlight, attack,
 * clic feedback, zone preview and team markers. The Create methods build the shared effects,
 * SetDynamicRoot hangs them in the scene, and the highlight and selection methods then show one
 * ring while hiding its rivals. Shared rings live in an array indexed by the EFFECT_ constants,
 * and markers made for one character live in a separate list. ReleaseSelections destroys both, and
 * GetEffect answers null from then on, which the callers test.
 */
#include "Thalk/Game/Actors/Match/ActorMatch.h"

#include "Gfx/Object.h"
#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/Actors/Match/ActorSelection.h"
#include "Thalk/Game/Actors/Match/FX/MatchFxActors.h"
#include "Thalk/Game/Actors/Match/MatchPresentation.h"
#include "Thalk/Game/Mecanisms/Mecanism.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace Thalk
{
namespace
{
// Indexed by the EFFECT_ constants, so the order must follow theirs. Too many files would not
// compile, but too few would leave null names at the end. Some files appear twice because each
// index has its own ring: the same look can then be on two characters at once.
constexpr std::array<const char*, CActorMatch::EFFECT_COUNT> EFFECT_FILES = {{
    "Data/Cursors/SelectFX_Ennemy.nif",
    "Data/Cursors/SelectFX_Team.nif",
    "Data/Cursors/SelectFX_Neutral.nif",
    "Data/Cursors/HighlightFX_Ennemy.nif",
    "Data/Cursors/HighlightFX_Team.nif",
    "Data/Cursors/HighlightFX_Neutral.nif",
    "Data/Cursors/AttackFX.nif",
    "Data/Cursors/SelectFX_Fight.nif",
    "Data/Cursors/SelectFX_Fight.nif",
    "Data/Cursors/SelectFX_Friends_TeamBlue.nif",
    "Data/Cursors/SelectFX_Friends_TeamRed.nif",
    "Data/Cursors/SelectFX_Hero_TeamBlue.nif",
    "Data/Cursors/SelectFX_Hero_TeamRed.nif",
    "Data/Cursors/HighlightFX_Monster.nif",
    "Data/Cursors/HighlightFX_Monster.nif",
    "Data/Cursors/SelectFX_Friends_TeamBlue.nif",
    "Data/Cursors/SelectFX_Friends_TeamRed.nif",
}};
constexpr const char* CLIC_LEAVER_FILE = "Data/Cursors/FXGotoPosLeaver.nif";
constexpr const char* CLIC_LOSER_FILE = "Data/Cursors/FXGotoPosLoser.nif";
constexpr const char* ZONE_FILE = "Data/Cursors/Zone_2m.nif";
constexpr const char* BELONG_TEAM1_FILE = "Data/Cursors/BelongFX_Team1.nif";
constexpr const char* BELONG_TEAM2_FILE = "Data/Cursors/BelongFX_Team2.nif";

// The rings a character that leaves no longer wears: those of the
// selection, the highlight, the attack and the fights.
constexpr std::array<std::size_t, 9> DETACHED_AT_DEATH = {
    CActorMatch::EFFECT_SELECTED_TEAMMATE,
    CActorMatch::EFFECT_SELECTED_ENEMY,
    CActorMatch::EFFECT_SELECTED_NEUTRAL,
    CActorMatch::EFFECT_ATTACK,
    CActorMatch::EFFECT_HIGHLIGHT_ENEMY,
    CActorMatch::EFFECT_HIGHLIGHT_NEUTRAL,
    CActorMatch::EFFECT_HIGHLIGHT_TEAMMATE,
    CActorMatch::EFFECT_FIGHT_1,
    CActorMatch::EFFECT_FIGHT_2,
};

// Null both for a character without an object and for an object without a root.
NiNode* ModelRoot(const CCharacter& kCharacter)
{
    return kCharacter.GetObject() ? kCharacter.GetObject()->GetRoot() : nullptr;
}
} // namespace

const char* CActorMatch::GetEffectModelFile(std::size_t uiEffect)
{
    return uiEffect < EFFECT_FILES.size() ? EFFECT_FILES[uiEffect] : nullptr;
}

// Null for an index out of range, and also before CreateCursorEffects or after ReleaseSelections,
// when the slots are empty.
CActorSelection* CActorMatch::GetEffect(std::size_t uiEffect) const
{
    return uiEffect < m_aspEffects.size() ? m_aspEffects[uiEffect].get() : nullptr;
}

// Builds the rings without placing them in the scene; SetDynamicRoot does that, so it has to be
// called after this for them to hang under the root.
void CActorMatch::CreateCursorEffects()
{
    for (std::size_t i = 0; i < EFFECT_COUNT; ++i)
        m_aspEffects[i] = std::make_unique<CActorSelection>(EFFECT_FILES[i]);
}

void CActorMatch::CreateGotoEffects()
{
    m_spClicLeaver = std::make_unique<CActorClicFX>(CLIC_LEAVER_FILE);
    m_spClicLoser = std::make_unique<CActorClicFX>(CLIC_LOSER_FILE);
}

void CActorMatch::CreateZoneEffect()
{
    m_spZonePreview = std::make_unique<CActorZoneFX>(ZONE_FILE);
}

// Hangs the effects that exist at this moment under the node. One created later is not inserted
// until the next call, except the markers, which MakeMarkers inserts itself. A null node is only
// stored.
void CActorMatch::SetDynamicRoot(NiNode* pNode)
{
    m_spDynamicRoot = pNode;
    if (!pNode)
        return;
    for (const auto& spEffect : m_aspEffects)
        if (spEffect)
            spEffect->InsertUnder(pNode);
    for (CActorSelection* pEffect :
         std::initializer_list<CActorSelection*>{m_spClicLeaver.get(), m_spClicLoser.get(), m_spZonePreview.get()})
        if (pEffect)
            pEffect->InsertUnder(pNode);
}

// Also destroys the per-character markers, so the raw pointers MakeMarkers handed out are dead
// after this.
void CActorMatch::ReleaseSelections()
{
    for (auto& spEffect : m_aspEffects)
        spEffect.reset();
    m_spClicLeaver.reset();
    m_spClicLoser.reset();
    m_spZonePreview.reset();
    m_vspMarkers.clear();
}

// The clic effects advance by the elapsed milliseconds, the brief marks by the match's display
// time.
void CActorMatch::UpdateEffects(std::int32_t iDtMs)
{
    for (CActorClicFX* pClic : {m_spClicLeaver.get(), m_spClicLoser.get()})
        if (pClic)
            pClic->Update(iDtMs);
    m_pFxActors->UpdateBriefMarks(m_fDisplayTime);
}

void CActorMatch::ShowEffect(std::size_t uiEffect, CCharacter& kCharacter)
{
    if (CActorSelection* pEffect = GetEffect(uiEffect))
        pEffect->ShowOn(kCharacter);
}

void CActorMatch::HideEffects(std::initializer_list<std::size_t> kEffects)
{
    for (const std::size_t uiEffect : kEffects)
        if (CActorSelection* pEffect = GetEffect(uiEffect))
            pEffect->Hide();
}

// The ring of the local hero for a team; null for any value other than the two teams.
CActorSelection* CActorMatch::GetTeamSelection(std::int32_t iTeam) const
{
    if (iTeam == TEAM_1)
        return GetEffect(EFFECT_LOCAL_HERO_BLUE);
    return iTeam == TEAM_2 ? GetEffect(EFFECT_LOCAL_HERO_RED) : nullptr;
}

// Moves the hover ring to the character under the mouse, or hides the hover rings for null or when
// highlighting is off. Each branch shows one ring and hides the ones the other branches show, so
// that a single one stays visible as the mouse goes from one kind to another.
void CActorMatch::HighlightCharacter(CCharacter* pCharacter)
{
    // While the interface holds the mouse nothing changes: the rings stay as they were.
    if (!GetEffect(EFFECT_HIGHLIGHT_ENEMY) || !GetEffect(EFFECT_HIGHLIGHT_TEAMMATE) ||
        !GetEffect(EFFECT_HIGHLIGHT_NEUTRAL) || IsInterfaceHoldingMouse())
        return;
    if (!pCharacter || !m_bHighlightOn)
    {
        HideEffects({EFFECT_HIGHLIGHT_TEAMMATE, EFFECT_HIGHLIGHT_ENEMY, EFFECT_HOVER_FRIEND_BLUE,
                     EFFECT_HOVER_FRIEND_RED, EFFECT_HIGHLIGHT_NEUTRAL, EFFECT_HOVER_MONSTER});
        return;
    }
    if (!ModelRoot(*pCharacter))
        return;
    const std::int32_t iKind = pCharacter->GetKind();
    // Heroes and traps are coloured by team further down; other kinds get the monster ring or the
    // neutral one, whatever their team.
    if (iKind != KIND_HERO && iKind != KIND_TRAP)
    {
        if (pCharacter->IsMonster())
        {
            ShowEffect(EFFECT_HOVER_MONSTER, *pCharacter);
            HideEffects({EFFECT_HOVER_FRIEND_BLUE, EFFECT_HIGHLIGHT_NEUTRAL, EFFECT_HOVER_FRIEND_RED});
        }
        else
        {
            ShowEffect(EFFECT_HIGHLIGHT_NEUTRAL, *pCharacter);
            HideEffects({EFFECT_HOVER_MONSTER, EFFECT_HOVER_FRIEND_BLUE, EFFECT_HOVER_FRIEND_RED});
        }
        return;
    }
    if (pCharacter->GetTeam() == TEAM_1)
    {
        ShowEffect(EFFECT_HOVER_FRIEND_BLUE, *pCharacter);
        HideEffects({EFFECT_HOVER_MONSTER, EFFECT_HOVER_FRIEND_RED, EFFECT_HIGHLIGHT_NEUTRAL});
    }
    else if (pCharacter->GetTeam() == TEAM_2)
    {
        ShowEffect(EFFECT_HOVER_FRIEND_RED, *pCharacter);
        HideEffects({EFFECT_HOVER_MONSTER, EFFECT_HOVER_FRIEND_BLUE, EFFECT_HIGHLIGHT_NEUTRAL});
    }
}

// Shares the neutral ring with HighlightCharacter, so a mecanism and a neutral character cannot
// both wear it. Null, or highlighting off, hides the same six rings as there.
void CActorMatch::HighlightMecanism(CMecanism* pMecanism)
{
    CActorSelection* pNeutral = GetEffect(EFFECT_HIGHLIGHT_NEUTRAL);
    if (!GetEffect(EFFECT_HIGHLIGHT_ENEMY) || !GetEffect(EFFECT_HIGHLIGHT_TEAMMATE) || !pNeutral ||
        IsInterfaceHoldingMouse())
        return;
    if (pMecanism && m_bHighlightOn)
    {
        HideEffects({EFFECT_HOVER_MONSTER, EFFECT_HOVER_FRIEND_BLUE, EFFECT_HOVER_FRIEND_RED});
        // A mecanism is not a character, so the ring goes under its scene node instead of through
        // ShowOn.
        pNeutral->ShowUnderNode(pMecanism->GetNode());
        return;
    }
    HideEffects({EFFECT_HIGHLIGHT_TEAMMATE, EFFECT_HIGHLIGHT_ENEMY, EFFECT_HOVER_FRIEND_BLUE, EFFECT_HOVER_FRIEND_RED,
                 EFFECT_HIGHLIGHT_NEUTRAL, EFFECT_HOVER_MONSTER});
}

// Records the selected character and whether it is a target, then updates the rings. Without a
// place to record it, or with highlighting off, neither the record nor the rings change.
void CActorMatch::SetSelection(CCharacter* pCharacter, bool bAttack)
{
    if (!m_okSelection || !m_bHighlightOn)
        return;
    *m_okSelection = pCharacter;
    // A null character is never an attack, even when bAttack is true.
    m_bSelectionAttack = pCharacter && bAttack;
    if (!pCharacter)
    {
        // With a null character, bAttack narrows what is cleared: true hides the attack ring alone
        // and leaves the selection rings, false hides them all.
        if (bAttack)
            HideEffects({EFFECT_ATTACK});
        else
            HideEffects({EFFECT_SELECTED_TEAMMATE, EFFECT_SELECTED_ENEMY, EFFECT_SELECTED_MONSTER,
                         EFFECT_SELECTED_NEUTRAL, EFFECT_SELECTED_FRIEND_BLUE, EFFECT_SELECTED_FRIEND_RED,
                         EFFECT_ATTACK});
        return;
    }
    // No attack marker on the local hero, a crate or a treasure.
    if (!bAttack)
        HideEffects({EFFECT_ATTACK});
    else if (pCharacter != GetLocalHero() && pCharacter->GetKind() != KIND_CASE && !pCharacter->IsTreasure())
        ShowEffect(EFFECT_ATTACK, *pCharacter);
    // The attack ring is separate from the selection ring, so an attacked hero of team 2 wears
    // both the attack ring and the red one.
    if (pCharacter->GetKind() == KIND_HERO && pCharacter->GetTeam() == TEAM_1)
    {
        HideEffects({EFFECT_SELECTED_NEUTRAL, EFFECT_SELECTED_FRIEND_RED, EFFECT_SELECTED_MONSTER});
        ShowEffect(EFFECT_SELECTED_FRIEND_BLUE, *pCharacter);
    }
    else if (pCharacter->GetKind() == KIND_HERO && pCharacter->GetTeam() == TEAM_2)
    {
        HideEffects({EFFECT_SELECTED_NEUTRAL, EFFECT_SELECTED_FRIEND_BLUE, EFFECT_SELECTED_MONSTER});
        ShowEffect(EFFECT_SELECTED_FRIEND_RED, *pCharacter);
    }
    else if (pCharacter->IsMonster())
    {
        HideEffects({EFFECT_SELECTED_NEUTRAL, EFFECT_SELECTED_FRIEND_BLUE, EFFECT_SELECTED_FRIEND_RED});
        ShowEffect(EFFECT_SELECTED_MONSTER, *pCharacter);
    }
}

// Keeps the outline on one mecanism at a time: the old one loses it before the pointer moves on,
// since the pointer is the only record of who wears it. The same mecanism again returns at once.
void CActorMatch::SetHoveredMecanism(CMecanism* pMecanism)
{
    if (pMecanism == m_pHoveredMecanism)
        return;
    if (m_pHoveredMecanism && !IsInterfaceHoldingMouse())
        RemoveOutlineFromTree(m_pHoveredMecanism->GetNode());
    m_pHoveredMecanism = pMecanism;
    if (pMecanism && !IsInterfaceHoldingMouse())
        SetOutlineOnTree(pMecanism->GetNode(), GetMatchOutlineColors().m_kThrowable);
}

void CActorMatch::ShowGotoEffect(const NiPoint3& kPosition)
{
    const CCharacter* pLocal = GetLocalHero();
    // The flag is true only for a local hero of team 1; no local hero counts the same as one of
    // team 2.
    CActorClicFX* pClic = GetClicFeedback(pLocal && pLocal->GetTeam() == TEAM_1);
    if (pClic)
        pClic->Start(kPosition);
}

// Stops both clic effects, so it need not know which of them ShowGotoEffect started.
void CActorMatch::HideGotoEffect()
{
    for (CActorClicFX* pClic : {m_spClicLoser.get(), m_spClicLeaver.get()})
    {
        if (pClic)
            pClic->Stop();
    }
}

// Finds the hero by pointer and makes its place in the list the local index: the third hero gives
// 2. Null or a character outside the list changes nothing.
void CActorMatch::ViewHero(const CCharacter* pHero)
{
    const auto it = std::find(m_kHeroes.begin(), m_kHeroes.end(), pHero);
    if (it != m_kHeroes.end())
        SetLocalHeroIndex(static_cast<std::int32_t>(std::distance(m_kHeroes.begin(), it)));
}

bool CActorMatch::ViewPlayerHero(std::int32_t iPlayerId)
{
    // The launch registers each hero under its player's id.
    const auto itId = m_kCharactersById.find(iPlayerId);
    // An id may be unknown or belong to a character that is not a hero; both give false and leave
    // the view as it is.
    if (itId == m_kCharactersById.end() ||
        std::find(m_kHeroes.begin(), m_kHeroes.end(), itId->second) == m_kHeroes.end())
        return false;
    ViewHero(itId->second);
    return true;
}

// Takes only the shared rings off a leaving character; the team markers in m_vspMarkers are not
// touched here. OnCharacterDeath calls it before it releases the references to the character.
void CActorMatch::DetachEffectsFrom(const CCharacter* pCharacter)
{
    for (const std::size_t uiEffect : DETACHED_AT_DEATH)
        if (CActorSelection* pEffect = GetEffect(uiEffect))
            pEffect->Detach(pCharacter);
}

// Makes a pair of markers and hands back raw pointers, while the match keeps ownership in
// m_vspMarkers. They stay valid as the list grows, since only the owning pointers move, and end
// with ReleaseSelections.
bool CActorMatch::MakeMarkers(const char* szFirst, const char* szSecond, CActorSelection*& pFirst,
                              CActorSelection*& pSecond)
{
    auto spFirst = std::make_unique<CActorSelection>(szFirst);
    auto spSecond = std::make_unique<CActorSelection>(szSecond);
    // Without a root the markers are still made and kept, but not placed in the scene.
    if (m_spDynamicRoot)
    {
        spFirst->InsertUnder(m_spDynamicRoot);
        spSecond->InsertUnder(m_spDynamicRoot);
    }
    // Read before the moves below, which leave spFirst and spSecond empty.
    pFirst = spFirst.get();
    pSecond = spSecond.get();
    m_vspMarkers.push_back(std::move(spFirst));
    m_vspMarkers.push_back(std::move(spSecond));
    return true;
}

void CActorMatch::AddHeroMarkers(CCharacter* pHero)
{
    CActorSelection* pBlue = nullptr;
    CActorSelection* pRed = nullptr;
    if (!pHero || !MakeMarkers(TEAM1_RING, TEAM2_RING, pBlue, pRed))
        return;
    // The local hero gets no marker of this pair, except in a playback, where it is marked like
    // the others. Any team other than TEAM_2 takes the blue ring.
    if (pHero != GetLocalHero() || m_iMatchKind == MATCH_PLAYBACK)
        (pHero->GetTeam() == TEAM_2 ? pRed : pBlue)->ShowOn(*pHero);
}

void CActorMatch::AddTrapMarkers(CCharacter* pTrap)
{
    CActorSelection* pBlue = nullptr;
    CActorSelection* pRed = nullptr;
    if (!pTrap || !MakeMarkers(TEAM1_RING, TEAM2_RING, pBlue, pRed))
        return;
    // Unlike a hero, a trap of neither team shows no ring, though its pair has been made.
    if (pTrap->GetTeam() == TEAM_2)
        pRed->ShowOn(*pTrap);
    else if (pTrap->GetTeam() == TEAM_1)
        pBlue->ShowOn(*pTrap);
}

void CActorMatch::AddTreasureMarkers(CCharacter* pTreasure)
{
    CActorSelection* pTeam1 = nullptr;
    CActorSelection* pTeam2 = nullptr;
    if (!pTreasure || !MakeMarkers(BELONG_TEAM1_FILE, BELONG_TEAM2_FILE, pTeam1, pTeam2))
        return;
    // Under the treasure, both hidden until it belongs to a team.
    for (CActorSelection* pMarker : {pTeam1, pTeam2})
    {
        // Shown first to put the marker on the treasure, then hidden; in the other order it would
        // end up visible.
        pMarker->ShowOn(*pTreasure);
        pMarker->Hide();
    }
}
} // namespace Thalk
