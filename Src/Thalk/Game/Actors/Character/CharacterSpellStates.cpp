/*
 * Takes a spell from its casting time to its end through four character states. The incantation
 * counts down and orders a gesture, special or jinx; the gesture normally launches the FX as it
 * begins and, once over, orders the concentration if the FX has one, or sends the character back
 * to idle or scan. The character's current command ties the states together: it holds the FX being
 * cast, and the incantation and the concentration give up when it no longer does.
 */
#include "Thalk/Game/Actors/Character/CharacterSpellStates.h"

#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Format.h"
#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/Actors/Character/CharacterStateOrders.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Actors/Match/FX/FX.h"
#include "Thalk/Game/Actors/Match/FX/MatchFxActors.h"
#include "Thalk/Game/Actors/Match/RandomEventsManager.h"
#include "Thalk/Gui/Match/GuiMatch.h"

namespace Thalk
{
using namespace StateOrders;

namespace
{
// Together with two steps' time, how long before its full duration a concentration on a target is
// already brought to its close.
constexpr std::int32_t CONCENTRATION_MARGIN_MS = 500;
// Gesture length for the kinds whose jinx clip length is not read back from the animation.
constexpr std::int32_t GESTURE_OF_MOVE_MS = 500;

const char* NameOf(const CCharacter& kCharacter)
{
    return kCharacter.GetName().c_str();
}

// The reason a spell must stop, or null while it may go on: its target is
// dead or an enemy out of sight, or the silence treasure game runs.
const char* SpellStopReason(const CCharacter& kCaster, const CCharacter* pTarget)
{
    // A spell without a target skips both target tests, so only the silence game can stop it.
    // Invisibility counts only across teams: an ally who vanishes does not break the spell.
    if (pTarget && pTarget->HasNoLife())
        return "TargetDead";
    if (pTarget && (pTarget->GetStateBits() & INVISIBLE_OR_HIDDEN) != 0 && pTarget->GetTeam() != kCaster.GetTeam())
        return "TargetInvisible";
    if (RandomEventsManager::GetInstance().IsSilenceRunning())
        return "SilenceGameStarted";
    return nullptr;
}

// The match HUD while it shows this character's casting bars; null otherwise.
// The bars are drawing only: nothing of the simulation reads them.
CGuiMatch* CastingHud(const CCharacter& kCharacter)
{
    const CActorMatch* pMatch = GetActorMatch();
    CGuiMatch* pHud = pMatch ? pMatch->GetHud() : nullptr;
    return pHud && pHud->IsViewedHero(&kCharacter) ? pHud : nullptr;
}

// The command's mecanism of a use-FX command.
CMecanism* CommandMecanism(const CCharacter& kCharacter)
{
    const CCommandInfos& kCommand = kCharacter.GetCurrentCommand();
    // A use-item command gives null as well, so an FX cast from an item is launched without a
    // mecanism.
    return kCommand.m_iKind == COMMAND_USING_FX ? kCommand.m_pMecanism : nullptr;
}

bool IsCommandOfFx(const CCharacter& kCharacter, const FX* pFx, bool bItemToo)
{
    // A true result also proves that pFx is not null, which the Step methods rely on when they
    // read m_pFx without a test of their own. The incantation accepts item commands too, the
    // concentration does not.
    const CCommandInfos& kCommand = kCharacter.GetCurrentCommand();
    const bool bKind = kCommand.m_iKind == COMMAND_USING_FX || (bItemToo && kCommand.m_iKind == COMMAND_USING_ITEM);
    return bKind && kCommand.m_pFx && kCommand.m_pFx == pFx;
}
} // namespace

// Incantation.

void CCharacterStateIncantation::SetFx(const FX* pFx)
{
    SDK_ASSERT_TEXT(pFx != nullptr, "_pkFxUsed!=NULL", "null fx!!!");
    m_pFx = pFx;
    // In seconds, while the other three states count milliseconds.
    m_fRemaining = pFx ? pFx->m_fIncantation : 0.0f;
    const CCharacter* pCharacter = GetCharacter();
    m_pTarget = pCharacter ? pCharacter->GetFxTarget() : nullptr;
}

std::string CCharacterStateIncantation::GetFxName() const
{
    return m_pFx ? m_pFx->GetName() : std::string();
}

void CCharacterStateIncantation::OnEnter()
{
    CCharacter& kCharacter = *GetCharacter();
    if (CGuiMatch* pHud = CastingHud(kCharacter); pHud && m_pFx)
        pHud->StartIncantationBar(&kCharacter, m_pFx->GetName());
    kCharacter.ClearPath();
    kCharacter.PlayAnimationOnce(*GetStateClip(CLIP_INCANTATION, kCharacter.GetKind()), 1.0f);
    if (kCharacter.HasNoLife())
        kCharacter.LaunchFxIncantation(m_pFx, m_pTarget, CommandMecanism(kCharacter));
}

void CCharacterStateIncantation::StopIncantation(bool bClearCommand)
{
    CCharacter* pCharacter = GetCharacter();
    // Once the countdown has run out this does nothing. A completed cast therefore keeps its
    // command, which the gesture reads for its mecanism and the concentration checks for its FX.
    if (!pCharacter || m_fRemaining <= 0.0f)
        return;
    if (bClearCommand)
    {
        AppendTurnLogF("SetCurrentCommand (CCharacterStateIncantation::StopIncantation) Name : %s (%d)",
                       NameOf(*pCharacter), pCharacter->GetCharacterId());
        pCharacter->SetCurrentCommand(CCommandInfos());
    }
    // Reached only with casting time left, so an interrupted cast still costs a hero the cooldown.
    if (pCharacter->GetKind() == KIND_HERO && m_pFx)
        pCharacter->StartFxCooldown(*m_pFx);
}

void CCharacterStateIncantation::StopAnim(const char* szReason, bool bIdleWhenReached)
{
    CCharacter& kCharacter = *GetCharacter();
    // Lowered before anything that may leave this state: Exit would otherwise run StopIncantation
    // again with time still left, clearing whatever command is then current and starting the
    // cooldown a second time.
    m_bIncanting = false;
    StopIncantation(true);
    AppendTurnLogF("CheckWishedState (CCharacterStateIncantation::StopAnim) - Name : %s", NameOf(kCharacter));
    CheckWishedState(bIdleWhenReached);
    AppendTurnLogF("CCharacterStateIdle (CCharacterStateIncantation::StopAnim) - Name : %s", NameOf(kCharacter));
    Order<CCharacterStateIdle>(kCharacter);
    AlertLocalHero(kCharacter, szReason);
}

bool CCharacterStateIncantation::Step(const unsigned& uiDt)
{
    CCharacter* pCharacter = GetCharacter();
    if (!pCharacter)
        return true;
    CCharacter& kCharacter = *pCharacter;
    CheckSpecialStates(kCharacter);
    if (const char* szReason = SpellStopReason(kCharacter, m_pTarget))
    {
        StopAnim(szReason, true);
        return true;
    }
    if (!IsCommandOfFx(kCharacter, m_pFx, true))
    {
        m_bIncanting = false;
        // The current command is no longer this cast's, so it is left in place; a hero's cooldown
        // starts all the same.
        StopIncantation(false);
        AppendTurnLogF("CheckWishedState (CCharacterStateIncantation::Step) - Name : %s", NameOf(kCharacter));
        CheckWishedState(false);
        return true;
    }
    const float fDt = static_cast<float>(uiDt);
    StepPenalty(fDt);
    kCharacter.RemoveStateFXByFlags(INVISIBLE_OR_HIDDEN);
    // Steps come in milliseconds. With an incantation of 1.5 s, 600 ms of steps leave 0.9 and the
    // bar stands at 1 - 0.9 / 1.5 = 0.4. The test for a positive incantation keeps an instant FX
    // from dividing by zero.
    m_fRemaining -= fDt / 1000.0f;
    if (CGuiMatch* pHud = CastingHud(kCharacter); pHud && m_pFx->m_fIncantation > 0.0f)
        pHud->SetIncantationProgress(1.0f - m_fRemaining / m_pFx->m_fIncantation);
    if (!kCharacter.CanLaunchFx())
    {
        StopAnim("TargetOutOfView", true);
        return true;
    }
    // Compared on every step, so a caster drained during the casting time is stopped too. No mana
    // is taken here.
    if (kCharacter.GetMana() < m_pFx->m_fMana)
    {
        StopAnim("NotEnoughMana", false);
        return true;
    }
    if (m_fRemaining > 0.0f)
        return true;
    // The spell leaves the hands.
    if (m_pFx->m_iJinxUsed == JINX_SPECIAL)
    {
        // A character already in the gesture's state gets no second order.
        if (!Sdk::IsKindOf<CCharacterStateSpecial>(kCharacter.GetState()))
            Order<CCharacterStateSpecial>(kCharacter, m_pFx);
    }
    else if (!Sdk::IsKindOf<CCharacterStateJinx>(kCharacter.GetState()))
        Order<CCharacterStateJinx>(kCharacter, m_pFx);
    if ((kCharacter.GetStateBits() & INVISIBLE_OR_HIDDEN) != 0)
        kCharacter.RemoveStateFXByFlags(INVISIBLE_OR_HIDDEN);
    m_bIncanting = false;
    StopIncantation(true);
    return true;
}

void CCharacterStateIncantation::Exit(Sdk::CState* pNext)
{
    CCharacterState::Exit(pNext);
    if (CCharacter* pCharacter = GetCharacter())
    {
        if (CGuiMatch* pHud = CastingHud(*pCharacter))
            pHud->HideIncantationBar();
    }
    // Still raised when something other than this state's own steps ends the cast, such as an
    // order from elsewhere: the unfinished spell then drops its command and a hero's cooldown
    // starts.
    if (m_bIncanting)
        StopIncantation(true);
}

// Concentration.

void CCharacterStateConcentration::SetFx(const FX* pFx)
{
    SDK_ASSERT_TEXT(pFx != nullptr, "_pkFx!=NULL", "null fx!!!");
    m_pFx = pFx;
    m_iElapsed = 0;
    // Seconds to whole milliseconds: 2.5 becomes 2500.
    m_iDuration = pFx ? static_cast<std::int32_t>(pFx->m_fDuration * 1000.0f) : 0;
    const CCharacter* pCharacter = GetCharacter();
    // Step tests this target for death and invisibility, but asks the character again for the one
    // it measures range to.
    m_pTarget = pCharacter ? pCharacter->GetFxTarget() : nullptr;
}

void CCharacterStateConcentration::OnEnter()
{
    CCharacter& kCharacter = *GetCharacter();
    if (CGuiMatch* pHud = CastingHud(kCharacter); pHud && m_pFx)
        pHud->StartConcentrationBar(&kCharacter, m_pFx->GetName());
    kCharacter.ClearPath();
    if (const AnimationClip* pClip = GetStateClip(CLIP_CONCENTRATION, kCharacter.GetKind()))
        kCharacter.PlayAnimation(*pClip, 1.0f);
}

void CCharacterStateConcentration::StopAnim(const char* szReason, bool bIdleWhenReached)
{
    CCharacter& kCharacter = *GetCharacter();
    AppendTurnLogF("SetCurrentCommand (CCharacterStateConcentration::StopAnim) Name : %s (%d)", NameOf(kCharacter),
                   kCharacter.GetCharacterId());
    // Cleared before CheckWishedState, so that call already finds the default command. Unlike the
    // incantation's StopAnim, this one starts no cooldown and orders no idle state itself.
    kCharacter.SetCurrentCommand(CCommandInfos());
    AppendTurnLogF("CheckWishedState (CCharacterStateConcentration::StopAnim) - Name : %s", NameOf(kCharacter));
    CheckWishedState(bIdleWhenReached);
    AlertLocalHero(kCharacter, szReason);
}

bool CCharacterStateConcentration::Step(const unsigned& uiDt)
{
    CCharacter* pCharacter = GetCharacter();
    if (!pCharacter)
        return true;
    CCharacter& kCharacter = *pCharacter;
    CheckSpecialStates(kCharacter);
    if (const char* szReason = SpellStopReason(kCharacter, m_pTarget))
    {
        StopAnim(szReason, true);
        return true;
    }
    if (!IsCommandOfFx(kCharacter, m_pFx, false))
    {
        AppendTurnLogF("CheckWishedState (CCharacterStateConcentration::Step-1) - Name : %s", NameOf(kCharacter));
        CheckWishedState(false);
        return true;
    }
    const std::int32_t iDt = static_cast<std::int32_t>(uiDt);
    StepPenalty(static_cast<float>(uiDt));
    // Drawn before this step's time is added, so the bar trails by one step: 1200 of 3000 ms shows
    // 0.4.
    if (CGuiMatch* pHud = CastingHud(kCharacter); pHud && m_iDuration > 0)
        pHud->SetConcentrationProgress(static_cast<float>(m_iElapsed) / static_cast<float>(m_iDuration));
    // Losing the view matters only to an FX that controls its cast zone; others go on without it.
    if (!kCharacter.CanLaunchFx() && m_pFx->m_bControlCastZone)
    {
        StopAnim("TargetOutOfView", true);
        return true;
    }
    m_iElapsed += iDt;
    CCharacter* pTarget = kCharacter.GetFxTarget();
    const bool bOnTarget = m_pFx->m_iLaunchType == LAUNCH_ON_TARGET;
    if (!pTarget)
    {
        // A concentration on no one ends when its FX ends the command.
        if (bOnTarget)
        {
            AppendTurnLogF("CheckWishedState (CCharacterStateConcentration::Step-2) - Name : %s", NameOf(kCharacter));
            CheckWishedState(true);
        }
        return true;
    }
    // With 3000 ms and steps of 20 the limit is 3000 - (40 + 500) = 2460: below it the
    // concentration goes on while the target is in range, from it on the closing part runs. A
    // duration of 400 gives a limit of -140, so the first step that has a target closes it.
    if (m_iElapsed < m_iDuration - (2 * iDt + CONCENTRATION_MARGIN_MS))
    {
        const CActorMatch* pMatch = GetActorMatch();
        const CPathFind* pGrid = pMatch ? pMatch->GetPathFind() : nullptr;
        const NiPoint3 kOwn = kCharacter.GetPosition();
        const NiPoint3 kAim = pTarget->GetPosition();
        const bool bInRange =
            pGrid && pGrid->IsInRangeAndInSight(NiPoint2(kOwn.x, kOwn.y), NiPoint2(kAim.x, kAim.y), m_pFx->m_fRange,
                                                kCharacter.GetSize(), pTarget->GetSize());
        // Without a path grid bInRange is false, which ends the concentration only for an FX that
        // controls its cast zone.
        if (bInRange || !m_pFx->m_bControlCastZone)
            return true;
    }
    if (bOnTarget)
    {
        // The caster goes on to attack its target unless both are heroes of one team, so a hero
        // does not turn on the ally it was casting on.
        const bool bHeroes = kCharacter.GetKind() == KIND_HERO && pTarget->GetKind() == KIND_HERO;
        if (!bHeroes || pTarget->GetTeam() != kCharacter.GetTeam())
        {
            AppendTurnLogF("SetCurrentCommand (CCharacterStateConcentration::Step-%d) Name : %s (%d)", bHeroes ? 1 : 2,
                           NameOf(kCharacter), kCharacter.GetCharacterId());
            kCharacter.SetCurrentCommand(CCommandInfos(COMMAND_ATTACKING, pTarget));
        }
    }
    AppendTurnLogF("CCharacterStateIdle (CCharacterStateConcentration::Step) - Name : %s", NameOf(kCharacter));
    Order<CCharacterStateIdle>(kCharacter);
    return true;
}

void CCharacterStateConcentration::Exit(Sdk::CState* pNext)
{
    CActorMatch* pMatch = GetActorMatch();
    // While the match is being released, the FX actors, the command and the HUD are all left
    // alone; only the base exit runs.
    if (pMatch && pMatch->IsBeingReleased())
    {
        m_pFx = nullptr;
        CCharacterState::Exit(pNext);
        return;
    }
    CCharacter* pCharacter = GetCharacter();
    // What the concentration holds up ends with it, leaving no after-effect.
    if (pMatch && pCharacter && m_pFx)
        pMatch->GetFxActors().EndConcentrationFx(pCharacter, m_pFx, false);
    if (pCharacter)
    {
        // Only a command that still holds this FX is cleared. The attack given at the end of Step,
        // or a newer command that replaced the spell, must outlive this state.
        if (m_pFx && pCharacter->GetCurrentCommand().m_pFx == m_pFx)
        {
            AppendTurnLogF("SetCurrentCommand (CCharacterStateConcentration::Exit) Name : %s (%d)", NameOf(*pCharacter),
                           pCharacter->GetCharacterId());
            pCharacter->SetCurrentCommand(CCommandInfos());
        }
    }
    CCharacterState::Exit(pNext);
    if (CGuiMatch* pHud = pCharacter ? CastingHud(*pCharacter) : nullptr)
        pHud->HideConcentrationBar();
}

// Special.

void CCharacterStateSpecial::SetFx(const FX* pFx)
{
    SDK_ASSERT_TEXT(pFx != nullptr, "_pkFx!=NULL", "null fx!!!");
    m_pFx = pFx;
}

void CCharacterStateSpecial::OnEnter()
{
    CCharacter& kCharacter = *GetCharacter();
    // The clip's length in milliseconds becomes the countdown. The FX starts with the gesture, not
    // after it, and a caster without life launches none.
    m_iRemaining = kCharacter.PlayAnimation(*GetStateClip(CLIP_SPECIAL, kCharacter.GetKind()), 1.0f);
    if (!kCharacter.HasNoLife())
        kCharacter.LaunchFxConcentration(m_pFx, kCharacter.GetFxTarget(), CommandMecanism(kCharacter));
}

bool CCharacterStateSpecial::Step(const unsigned& uiDt)
{
    CCharacter* pCharacter = GetCharacter();
    if (!pCharacter)
        return true;
    CheckSpecialStates(*pCharacter);
    StepPenalty(static_cast<float>(uiDt));
    // Without an FX there is no gesture to wait for. With one, a clip of 1200 ms and steps of 50
    // reach zero on the 24th step, which then orders the concentration or falls through to idle or
    // scan.
    if (m_pFx)
    {
        m_iRemaining -= static_cast<std::int32_t>(uiDt);
        if (m_iRemaining > 0)
            return true;
        if (m_pFx->m_fConcentration != 0.0f)
        {
            Order<CCharacterStateConcentration>(*pCharacter, m_pFx);
            return true;
        }
    }
    ToIdleOrScan(*pCharacter,
                 Sdk::Format("CCharacterStateIdle (CCharacterStateSpecial::Step) - Name : %s", NameOf(*pCharacter)));
    return true;
}

// Jinx.

bool CCharacterStateJinx::Init()
{
    if (!CCharacterState::Init())
        return false;
    const std::int32_t iKind = GetCharacter()->GetKind();
    const bool bMoveClip = iKind == KIND_MONSTER_PATROL || iKind == KIND_MIDDLE_BOSS || iKind == KIND_BOSS;
    // OnEnter replaces this with the clip's length for KIND_HERO and KIND_MONSTER. The three kinds
    // tested here keep the fixed time, and a kind in neither group has 0, so its gesture ends on
    // entry.
    m_iDuration = bMoveClip ? GESTURE_OF_MOVE_MS : 0;
    return true;
}

void CCharacterStateJinx::SetFx(const FX* pFx)
{
    SDK_ASSERT_TEXT(pFx != nullptr, "_pkFx!=NULL", "null fx!!!");
    m_pFx = pFx;
}

void CCharacterStateJinx::OnEnter()
{
    CCharacter& kCharacter = *GetCharacter();
    const std::int32_t iKind = kCharacter.GetKind();
    if (iKind == KIND_HERO || iKind == KIND_MONSTER)
        m_iDuration = kCharacter.PlayAnimation(*GetStateClip(CLIP_JINX, iKind), 1.0f);
    else if (const AnimationClip* pClip = GetStateClip(CLIP_JINX, iKind))
        kCharacter.PlayAnimationOnce(*pClip, kCharacter.GetVD() / 2.5f);
    SDK_ASSERT_TEXT(m_pFx != nullptr, "m_pFX!=NULL", "bordel");
    m_iElapsed = 0;
    if (!m_pFx)
        return;
    // An FX that stops on entrave is not launched by a character in that state: it loses its path
    // and command and is sent to idle instead.
    if (!m_pFx->m_bStopOnEntrave || (kCharacter.GetStateBits() & STATE_ENTRAVE) == 0)
    {
        kCharacter.LaunchFxConcentration(m_pFx, kCharacter.GetFxTarget(), CommandMecanism(kCharacter));
        // Puts the elapsed time past the end, so the StepOwn(0) below finishes at once: a duration
        // of 1200 gives 1201. With a real gesture the same call finds 0 below 1200 and just
        // returns.
        if (m_pFx->m_iJinxUsed == JINX_NONE)
            m_iElapsed = m_iDuration + 1;
        // A jinx without gesture ends here.
        StepOwn(0);
        return;
    }
    kCharacter.ClearPath();
    const std::int32_t iId = kCharacter.GetCharacterId();
    AppendTurnLogF("SetCurrentCommand (CCharacterStateJinx::Step) Name : %s (%d)", NameOf(kCharacter), iId);
    kCharacter.SetCurrentCommand(CCommandInfos());
    AppendTurnLogF("CCharacterStateIdle (CCharacterStateJinx::Step) - Name : %s (%d)", NameOf(kCharacter), iId);
    Order<CCharacterStateIdle>(kCharacter);
}

void CCharacterStateJinx::StepOwn(std::int32_t iDtMs)
{
    CCharacter& kCharacter = *GetCharacter();
    if (kCharacter.HasNoLife())
        return;
    StepPenalty(static_cast<float>(iDtMs));
    m_iElapsed += iDtMs;
    if (m_iElapsed < m_iDuration)
        return;
    // The concentration comes before the patrol and command handling below, because it needs the
    // use-FX command left untouched.
    if (m_pFx && m_pFx->m_fConcentration != 0.0f)
    {
        Order<CCharacterStateConcentration>(kCharacter, m_pFx);
        return;
    }
    if (kCharacter.GetKind() == KIND_MONSTER_PATROL)
    {
        Order<CCharacterStateScan>(kCharacter);
        return;
    }
    const CCommandInfos& kCommand = kCharacter.GetCurrentCommand();
    // The command may have changed during the gesture. An attack on another team's character is
    // kept; anything else, including the spell's own command or an attack whose target has been
    // released, is dropped with the path before going idle.
    const CCharacter* pAttacked = kCommand.m_iKind == COMMAND_ATTACKING ? kCommand.m_kTarget.Get() : nullptr;
    const std::int32_t iId = kCharacter.GetCharacterId();
    if (!pAttacked || pAttacked->GetTeam() == kCharacter.GetTeam())
    {
        kCharacter.ClearPath();
        AppendTurnLogF("SetCurrentCommand (CCharacterStateJinx::Step) Name : %s (%d)", NameOf(kCharacter), iId);
        kCharacter.SetCurrentCommand(CCommandInfos());
    }
    AppendTurnLogF("CCharacterStateIdle (CCharacterStateJinx::Step) - Name : %s (%d)", NameOf(kCharacter), iId);
    Order<CCharacterStateIdle>(kCharacter);
}

bool CCharacterStateJinx::Step(const unsigned& uiDt)
{
    if (CCharacter* pCharacter = GetCharacter())
    {
        CheckSpecialStates(*pCharacter);
        StepOwn(static_cast<std::int32_t>(uiDt));
    }
    return true;
}
} // namespace Thalk
