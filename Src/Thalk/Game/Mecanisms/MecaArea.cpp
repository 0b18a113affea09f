/*
 * Runs the areas of a level: zones that report whether someone stands in them, traps that hurt,
 * and areas that cast a named effect on characters. Init reads the settings that the starting
 * state needs, and Step then picks the behaviour from the current state. Timers are kept in
 * seconds and paired with ready flags, which let a hit or a cast through and are cleared
 * afterwards. Closing, opening or turning into a projectile area also changes the path-finding
 * grid. The end of the code handles a binary tree of weighted nodes, using explicit stacks in
 * place of recursion.
 */
#include "Thalk/Game/Mecanisms/MecaArea.h"

#include "Sdk/Common/Format.h"
#include "Sdk/Data/DataTree.h"
#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/Actors/Character/CharacterAttributes.h"
#include "Thalk/Game/Actors/Gui/BoundedTextList.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Actors/Match/FX/FXManager.h"
#include "Thalk/Game/Mecanisms/MecaReport.h"
#include "Thalk/Game/Mecanisms/MecanismManager.h"

#include <cmath>
#include <set>
#include <vector>

namespace Thalk
{
// The order is fixed: the name at index i fills m_afAttributes[i] in ReadAttributeSettings.
const std::array<const char*, MecaArea::ATTRIBUTE_COUNT> MecaArea::ATTRIBUTE_NAMES = {
    "RegenV", "RegenM", "VRegenV", "VRegenM", "VD", "VA", "Ar", "Re", "DgMin", "DgMax", "Critique", "Fumble"};

namespace
{
constexpr int32_t HIT_KIND_SPELL = 4;

// A required child: its absence is reported and fails the settings.
#define AREA_REQUIRE(node, child, message)                                                                             \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!(node).HasChild(child))                                                                                   \
        {                                                                                                              \
            MECA_REPORT(message);                                                                                      \
            return false;                                                                                              \
        }                                                                                                              \
    } while (false)

CActorMatch* Match()
{
    const CMecanismManager* pManager = CMecanismManager::GetExisting();
    return pManager ? pManager->GetMatch() : nullptr;
}

// A present setting that is no finite number (or is negative where only 0
// or more makes sense) keeps the value it had, with a warning.
void ReadNumber(const std::string& strArea, const Sdk::CDataTree& kNode, const char* szChild, float& fValue,
                bool bNonNegative)
{
    // Read into a local first, so a refused value never reaches fValue. With bNonNegative set, -1
    // is refused and 0 is accepted.
    float fRead = 0.0f;
    if (ReadFiniteChild(kNode, szChild, fRead) && (!bNonNegative || fRead >= 0.0f))
    {
        fValue = fRead;
        return;
    }
    Sdk::CLog::Printf(GetMecaLog(), "MecaArea %s: %s \"%s\" is not a finite number%s, %f kept", strArea.c_str(),
                      szChild, kNode.GetChildString(szChild).c_str(), bNonNegative ? " of 0 or more" : "",
                      static_cast<double>(fValue));
}

float StepSeconds(int32_t iStepMs)
{
    // Computed in double and rounded to float once: a step of 20 ms gives about 0.02 s.
    return static_cast<float>(static_cast<double>(iStepMs) * static_cast<double>(0.001f));
}

bool ToCell(float fValue, int32_t& iCell)
{
    // Converting a float outside the integer's range is undefined, so the limit of 2.0e9 stays
    // below the 32-bit maximum of 2147483647. The cast below cuts toward zero: 3.7 becomes 3 and
    // -0.5 becomes 0.
    if (!std::isfinite(fValue) || std::fabs(fValue) > 2.0e9f)
        return false;
    iCell = static_cast<int32_t>(fValue);
    return true;
}
} // namespace

MecaArea::MecaArea(NiAVObject* pNode, const std::string& strName) : CMecanism(pNode, strName, MECA_AREA) {}

bool MecaArea::IsValidState(int32_t iState) const
{
    // The range test relies on the enum order, so a state inserted between Close and Projectile is
    // accepted here without further change.
    return iState == MECA_AREA_IN || (iState >= MECA_AREA_CLOSE && iState <= MECA_AREA_PROJECTILE) ||
           iState == MECA_STATE_UNKNOWN;
}

bool MecaArea::Init(const Sdk::CDataTree* pSettings, const std::string& strRoomPrefix)
{
    if (!CMecanism::Init(pSettings, strRoomPrefix))
        return false;
    // The base Init has to come first, as the choice of settings depends on m_eState. These three
    // states need no definition.
    if (m_eState == MECA_AREA_IN || m_eState == MECA_AREA_EMPTY || m_eState == MECA_AREA_PROJECTILE)
        return true;
    if (m_eState == MECA_AREA_ATTRIBUTE)
        return ReadAttributeSettings(pSettings);
    const Sdk::CDataTree* pDefinition = nullptr;
    // "Inherit" takes precedence over an inline "DefinitionArea". If the named template is not
    // found, the inline one is not tried.
    if (const Sdk::CDataTree* pInherit = pSettings->GetChild("Inherit"))
    {
        const CMecanismManager* pManager = CMecanismManager::GetExisting();
        pDefinition = pManager ? pManager->GetTemplate(pInherit->GetString()) : nullptr;
    }
    else
        pDefinition = pSettings->GetChild("DefinitionArea");
    // A missing definition is accepted and the fields keep their values; only a definition that is
    // present but incomplete fails.
    return !pDefinition || ReadDefinition(*pDefinition);
}

bool MecaArea::ReadDefinition(const Sdk::CDataTree& kDefinition)
{
    if (kDefinition.HasChild("ActivationSound"))
        m_kActivationSound.Load(kDefinition.GetChildString("ActivationSound"));
    AREA_REQUIRE(kDefinition, "Damage", "Missing Damage markup in data level");
    // Negative damage is let through, unlike the times below.
    ReadNumber(m_sName, kDefinition, "Damage", m_fDamage, false);
    AREA_REQUIRE(kDefinition, "Timer", "Missing Timer markup in data level");
    ReadNumber(m_sName, kDefinition, "Timer", m_fTimer, true);
    // The countdown starts full, so the first expiry comes one whole timer after loading.
    m_fTimerCountdown = m_fTimer;
    AREA_REQUIRE(kDefinition, "DamageType", "Missing DammageType markup in data level");
    m_eDamageType = ParseDamageType(kDefinition.GetChildString("DamageType").c_str());
    // A plain trap is complete here; the pulse settings below are required only of an animated
    // one.
    if (m_eState != MECA_AREA_ANIMATED_TRAP)
        return true;
    AREA_REQUIRE(kDefinition, "FrequencyDamage", "Missing FrequencyDamage markup in data level");
    ReadNumber(m_sName, kDefinition, "FrequencyDamage", m_fFrequencyDamage, true);
    m_fDamageCountdown = m_fFrequencyDamage;
    AREA_REQUIRE(kDefinition, "TimerDamage", "Missing TimerDamage markup in data level");
    ReadNumber(m_sName, kDefinition, "TimerDamage", m_fTimerDamage, true);
    return true;
}

bool MecaArea::ReadAttributeSettings(const Sdk::CDataTree* pSettings)
{
    AREA_REQUIRE(*pSettings, "DefinitionArea", "Missing DefinitionArea markup in data level");
    // The dereference relies on the check just above, which has already returned if the child is
    // absent.
    const Sdk::CDataTree& kDefinition = *pSettings->GetChild("DefinitionArea");
    AREA_REQUIRE(kDefinition, "NameCompetence", "Missing NameCompetence markup in data level");
    m_sNameCompetence = kDefinition.GetChildString("NameCompetence");
    AREA_REQUIRE(kDefinition, "RayAction", "Missing RayAction markup in data level");
    ReadNumber(m_sName, kDefinition, "RayAction", m_fRayAction, true);
    AREA_REQUIRE(kDefinition, "DuringTime", "Missing DuringTime markup in data level");
    ReadNumber(m_sName, kDefinition, "DuringTime", m_fDuringTime, false);
    // A negative time is a mode and not a duration: StepAttribute then watches only the area's own
    // cell, and the area starts ready to cast.
    if (m_fDuringTime < 0.0f)
        m_bAttributeReady = true;
    AREA_REQUIRE(kDefinition, "AttributeArea", "Missing AttributeArea markup in data level");
    const Sdk::CDataTree& kAttributes = *kDefinition.GetChild("AttributeArea");
    // Each attribute is optional: one that is absent keeps its value and does not fail the
    // settings.
    for (std::size_t i = 0; i < ATTRIBUTE_COUNT; ++i)
    {
        if (kAttributes.HasChild(ATTRIBUTE_NAMES[i]))
            ReadNumber(m_sName, kAttributes, ATTRIBUTE_NAMES[i], m_afAttributes[i], false);
    }
    return true;
}

bool MecaArea::SetState(int32_t iState, CCharacter* pUser)
{
    if (!CMecanism::SetState(iState, pUser))
        return false;
    CPathFind* pGrid = GetMecaPathFind();
    if (!pGrid)
        return false;
    // Only these three states touch the grid. Other states leave the cells as they were, so a
    // closed area stays blocked until it is opened or its cells are marked again.
    if (iState == MECA_AREA_CLOSE)
        BlockGridCells(pGrid, CPathFind::CELL_CLOSED_MECHANISM);
    else if (iState == MECA_AREA_OPEN)
        ReleaseGridCells(pGrid);
    else if (iState == MECA_AREA_PROJECTILE)
        BlockGridCells(pGrid, CPathFind::CELL_UNDER_GROUND);
    return true;
}

void MecaArea::Step(int32_t iStepMs)
{
    const float fDt = StepSeconds(iStepMs);
    switch (m_eState)
    {
    case MECA_AREA_IN:
    case MECA_AREA_EMPTY:
        UpdatePresence();
        break;
    case MECA_AREA_TRAP:
        StepTrap(fDt);
        break;
    case MECA_AREA_ANIMATED_TRAP:
        StepAnimatedTrap(fDt);
        break;
    case MECA_AREA_ATTRIBUTE:
        StepAttribute(fDt);
        break;
    default:
        break;
    }
}

void MecaArea::UpdatePresence()
{
    const CPathFind* pGrid = GetMecaPathFind();
    if (!pGrid)
        return;
    const int32_t iOccupancy = GetOccupancyState(pGrid);
    // The change goes through the manager by name, and only when the occupancy differs from the
    // current state, so a steady area does not set its state again at each step.
    if (iOccupancy != m_eState)
        CMecanismManager::GetInstance().SetMecaState(m_sName, iOccupancy, nullptr);
}

void MecaArea::DealDamage()
{
    const CPathFind* pGrid = GetMecaPathFind();
    if (!pGrid || !m_bReady)
        return;
    // Gathered first: a hit may change what the cells hold.
    std::vector<CharacterPtr<CCharacter>> vkStanding;
    for (const CPathCell& kCell : GetFootprintCells())
        pGrid->ForEachCharacterInCell(kCell.x, kCell.y,
                                      [&](CCharacter* pCharacter) { vkStanding.emplace_back(pCharacter); });
    for (const CharacterPtr<CCharacter>& kCharacter : vkStanding)
    {
        CCharacter* pCharacter = kCharacter.Get();
        // The pointer is checked again at its turn, because an earlier hit in this loop may have
        // removed or killed the character.
        if (!pCharacter || pCharacter->HasNoLife())
            continue;
        pCharacter->TakeDamage(m_fDamage, m_eDamageType, HIT_KIND_SPELL, nullptr, nullptr, false, false);
        // Cleared inside the loop without leaving it: everyone gathered is still hit by this
        // discharge. If nobody alive was found, the area stays ready.
        m_bReady = false;
    }
}

void MecaArea::StepTrap(float fDt)
{
    // The countdown stands still while the trap is ready, so an armed trap waits for a victim and
    // the next delay starts only after a hit.
    if (!m_bReady)
        m_fTimerCountdown = static_cast<float>(m_fTimerCountdown - fDt);
    if (m_fTimerCountdown <= 0.0f)
    {
        m_bReady = true;
        m_fTimerCountdown = static_cast<float>(m_fTimer - m_fTimerCountdown);
    }
    if (GetOccupancyState(GetMecaPathFind()) == MECA_AREA_IN)
        DealDamage();
}

void MecaArea::StepAnimatedTrap(float fDt)
{
    // The old value is kept to detect, further down, the step in which the countdown crosses the
    // start of the damage window.
    const float fOld = m_fTimerCountdown;
    m_fTimerCountdown = static_cast<float>(m_fTimerCountdown - fDt);
    if (m_fTimerCountdown <= 0.0f)
    {
        m_bReady = true;
        // Adding the timer keeps the overshoot, so the cycle does not drift: with a timer of 4, a
        // countdown of -0.1 restarts at 3.9.
        m_fTimerCountdown = static_cast<float>(m_fTimerCountdown + m_fTimer);
        m_fDamageCountdown = m_fFrequencyDamage;
    }
    // The damage window is centred on half the timer. With a timer of 4 and a damage time of 1 it
    // runs from 2.5 down to 1.5, that is from 1.5 s to 2.5 s into the cycle.
    const float fLow = static_cast<float>(m_fTimer * 0.5f - m_fTimerDamage * 0.5f);
    const float fHigh = static_cast<float>(m_fTimer * 0.5f + m_fTimerDamage * 0.5f);
    const CPathFind* pGrid = GetMecaPathFind();
    // Plays once per cycle, as the window is entered. With fHigh at 2.5, a step from 2.52 to 2.48
    // plays it, and the next one does not because fOld is already below. Requiring a falling
    // countdown leaves out the step that restarts the cycle.
    if (pGrid && m_fTimerCountdown < fOld && fOld >= fHigh && m_fTimerCountdown < fHigh && m_kActivationSound.IsSet())
        m_kActivationSound.PlayAt(GetWorldPosition(*pGrid));
    const bool bInWindow = fLow <= m_fTimerCountdown && m_fTimerCountdown <= fHigh;
    // Pulses are timed only inside the window; outside it the pulse countdown is frozen until the
    // new cycle resets it.
    if (bInWindow)
        m_fDamageCountdown = static_cast<float>(m_fDamageCountdown - fDt);
    // Re-arms the trap for the next pulse and carries the overshoot: with a frequency of 0.5, -0.1
    // becomes 0.4. A frequency of 0 arms it at every step of the window.
    if (m_fDamageCountdown <= 0.0f)
    {
        m_bReady = true;
        m_fDamageCountdown = static_cast<float>(m_fDamageCountdown + m_fFrequencyDamage);
    }
    if (bInWindow && m_bReady)
    {
        if (GetOccupancyState(pGrid) == MECA_AREA_IN)
            DealDamage();
        // The pulse is spent even when nobody was there, so a character who walks in between two
        // pulses is not hit before the next one.
        m_bReady = false;
    }
}

void MecaArea::StepAttribute(float fDt)
{
    // Time accumulates only while the area is not ready. With a DuringTime of 5 it becomes ready
    // once 5 s have built up, then stays so until a cast clears the flag.
    if (!m_bAttributeReady && m_fDuringTime > 0.0f)
    {
        m_fDuringElapsed = static_cast<float>(m_fDuringElapsed + fDt);
        if (m_fDuringTime <= m_fDuringElapsed)
        {
            m_fDuringElapsed = 0.0f;
            m_bAttributeReady = true;
        }
    }
    const CPathFind* pGrid = GetMecaPathFind();
    if (!pGrid)
        return;
    // The sign of the time selects the mode: negative casts on whoever takes the area's own cell,
    // otherwise a ready area casts on everyone in reach.
    if (m_fDuringTime < 0.0f)
        CastOnOwnCell(*pGrid);
    else if (m_bAttributeReady)
        CastInReach(*pGrid);
}

void MecaArea::CastOnOwnCell(const CPathFind& kGrid)
{
    int32_t i = 0;
    int32_t j = 0;
    // A position that does not fit an integer cell ends the step before the grid is asked.
    if (!ToCell(m_kGridPosition.x, i) || !ToCell(m_kGridPosition.y, j))
        return;
    // The cell has to be seen without an occupant before the area is ready again, so someone who
    // stays on it triggers one cast and not one per step.
    if (kGrid.GetCellBySize(i, j, 1.0f) != CPathFind::CELL_TAKEN)
    {
        m_bAttributeReady = true;
        return;
    }
    if (!m_bAttributeReady)
        return;
    // The first hero of the cell, else its last character.
    CCharacter* pTarget = nullptr;
    kGrid.ForEachCharacterInCell(i, j,
                                 [&](CCharacter* pCharacter)
                                 {
                                     // The target is replaced until a hero is held: monster, hero,
                                     // monster gives the hero, while two monsters give the second.
                                     if (!pTarget || pTarget->GetKind() != KIND_HERO)
                                         pTarget = pCharacter;
                                 });
    if (pTarget)
        FXManager::GetInstance().LaunchOnCharacterByName(nullptr, m_sNameCompetence, GetWorldPosition(kGrid), pTarget);
    // Cleared even if the taken cell yielded no character; the area then waits for the cell to be
    // freed.
    m_bAttributeReady = false;
}

void MecaArea::CastInReach(const CPathFind& kGrid)
{
    CActorMatch* pMatch = Match();
    if (!pMatch)
        return;
    const NiPoint3 kAt = GetWorldPosition(kGrid);
    const NiPoint2 kFrom(kAt.x, kAt.y);
    // One test shared by heroes and monsters: within m_fRayAction of the area, in sight of it, and
    // with the character's own size taken into account.
    auto InReach = [&](const CCharacter& kCharacter)
    {
        const NiPoint3 kPosition = kCharacter.GetPosition();
        return kGrid.IsInRangeAndInSight(kFrom, NiPoint2(kPosition.x, kPosition.y), m_fRayAction, 1.0f,
                                         kCharacter.GetSize());
    };
    FXManager& kFx = FXManager::GetInstance();
    for (CCharacter* pHero : pMatch->GetHeroes())
    {
        if (!pHero || !pHero->GetInterpolatedObject() || !InReach(*pHero))
            continue;
        // Clearing the flag does not end the loops, so each hero and monster in reach is served in
        // the same step. If nobody is in reach, the flag stays set and the search repeats at the
        // next step.
        m_bAttributeReady = false;
        kFx.LaunchOnCharacterByName(nullptr, m_sNameCompetence, kAt, pHero);
    }
    for (CCharacter* pMonster : pMatch->GetMonsters())
    {
        if (!pMonster || !pMonster->GetInterpolatedObject() || !InReach(*pMonster))
            continue;
        m_bAttributeReady = false;
        kFx.LaunchOnCharacter(1, nullptr, kFx.GetFx(m_sNameCompetence), kAt, pMonster);
    }
}

NiPoint3 MecaArea::GetWorldPosition(const CPathFind& kGrid) const
{
    // The grid position counts from the grid's lowest cell, so that cell is added before scaling:
    // a lowest cell of -10 and a position of 12 give 2 times CELL_SIZE. The height is always 0.
    return NiPoint3((static_cast<float>(kGrid.GetMinCellX()) + m_kGridPosition.x) * CPathFind::CELL_SIZE,
                    (static_cast<float>(kGrid.GetMinCellY()) + m_kGridPosition.y) * CPathFind::CELL_SIZE, 0.0f);
}

std::string MecaArea::GetDebugText() const
{
    // The empty text tells WriteTrapInfos to print no line for this area.
    if (m_fTimer == 0.0f && m_fTimerDamage == 0.0f)
        return std::string();
    // These bounds repeat those of StepAnimatedTrap and must change with them, or ON would no
    // longer match the real damage window.
    const float fLow = static_cast<float>(m_fTimer * 0.5f - m_fTimerDamage * 0.5f);
    const float fHigh = static_cast<float>(m_fTimer * 0.5f + m_fTimerDamage * 0.5f);
    const bool bOn = fLow <= m_fTimerCountdown && m_fTimerCountdown <= fHigh;
    return Sdk::Format("[%s] Timer : %.02f / Damage : %.02f / CoolDown : %.02f", bOn ? "ON" : "OFF",
                       static_cast<double>(m_fTimer), static_cast<double>(m_fTimerDamage),
                       static_cast<double>(m_fTimerCountdown));
}

void MecaArea::WriteTrapInfos(const CMecanismManager& kManager, CBoundedTextList& kPage)
{
    kPage.AddLine("-=[Trap infos]=-");
    std::set<std::string> kSeen;
    for (const auto& spMecanism : kManager.GetMecanisms())
    {
        // The name is recorded before the text is looked at, so among mechanisms sharing a name
        // the first one alone decides whether a line appears.
        if (!kSeen.insert(spMecanism->GetNameRef()).second)
            continue;
        const std::string strText = spMecanism->GetDebugText();
        // Level 3 of the page: three steps of indentation.
        if (!strText.empty())
            kPage.AddLine("      " +
                          Sdk::Format("meca '%s' infos : %s", spMecanism->GetNameRef().c_str(), strText.c_str()));
    }
}

MecaAreaTreeNode::~MecaAreaTreeNode()
{
    // Subtrees are taken apart here, one node at a time, so no chain of
    // destructors can outgrow the stack.
    std::vector<std::unique_ptr<MecaAreaTreeNode>> vspPending;
    if (m_spLeft)
        vspPending.push_back(std::move(m_spLeft));
    if (m_spRight)
        vspPending.push_back(std::move(m_spRight));
    while (!vspPending.empty())
    {
        // The node is moved out before pop_back, which would otherwise destroy it together with
        // its subtrees.
        std::unique_ptr<MecaAreaTreeNode> spNode = std::move(vspPending.back());
        vspPending.pop_back();
        // Once both children are moved away, the node's own destructor finds nothing below it when
        // spNode goes out of scope.
        if (spNode->m_spLeft)
            vspPending.push_back(std::move(spNode->m_spLeft));
        if (spNode->m_spRight)
            vspPending.push_back(std::move(spNode->m_spRight));
    }
}

float MecaAreaTreeNode::ComputeTotal()
{
    // Post-order on an explicit stack: a node is summed once both subtrees are.
    std::vector<std::pair<MecaAreaTreeNode*, bool>> vkStack{{this, false}};
    while (!vkStack.empty())
    {
        // The entry is copied, not referenced, because pop_back removes it and the pushes below
        // may move the storage.
        auto [pNode, bChildrenDone] = vkStack.back();
        vkStack.pop_back();
        if (!bChildrenDone)
        {
            // The node goes back under its children, so it comes up again only after both subtrees
            // are finished.
            vkStack.push_back({pNode, true});
            if (pNode->m_spRight)
                vkStack.push_back({pNode->m_spRight.get(), false});
            if (pNode->m_spLeft)
                vkStack.push_back({pNode->m_spLeft.get(), false});
            continue;
        }
        // The children's totals are fresh by now. A node of value 2 and weight 0.5 with leaves
        // totalling 1 and 3.25 gets 6.75.
        float fTotal = static_cast<float>(static_cast<float>(pNode->m_iValue) + pNode->m_fWeight);
        if (pNode->m_spLeft)
            fTotal = static_cast<float>(fTotal + pNode->m_spLeft->m_fTotal);
        if (pNode->m_spRight)
            fTotal = static_cast<float>(fTotal + pNode->m_spRight->m_fTotal);
        // Every node of the subtree has its stored total overwritten, not just the root, so a
        // later change to a value or weight needs a new call.
        pNode->m_fTotal = fTotal;
    }
    return m_fTotal;
}
} // namespace Thalk
