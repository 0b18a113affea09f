/*
 * Shoots at one team in an endless cycle of two countdowns, with m_bCowLaunched telling which one
 * runs. The fire timer leads to Fire, which fixes the team and draws the flight time; the flight
 * timer leads to Land, which draws a hero of that team, launches the effect on him and sets the
 * next fire timer. ExecuteAction starts the cycle and is the one place that changes the targeted
 * team.
 */
#include "Thalk/Game/Mecanisms/MecaCowCannon.h"

#include "Sdk/Common/Log.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Actors/Match/FX/FXManager.h"
#include "Thalk/Game/Mecanisms/MecaReport.h"
#include "Thalk/Game/Mecanisms/MecaSettings.h"
#include "Thalk/Game/Mecanisms/MecanismManager.h"

namespace Thalk
{
namespace
{
// The largest whole number the generator's integer draw gives.
constexpr int RANDOM_UINT_MAX = 2147483646;
} // namespace

MecaCowCannon::MecaCowCannon(NiAVObject* pNode, const std::string& strName, int32_t iType)
    : CMecanism(pNode, strName, iType)
{
    // Step does nothing in this state, so the cannon rests until a "ChangeTeam" action.
    m_eState = MECA_UNACTIVE;
}

bool MecaCowCannon::ExecuteAction(const std::string& strAction, const std::vector<std::string>& vstrParams,
                                  CCharacter* /*pInstigator*/)
{
    if (strAction != "ChangeTeam" || vstrParams.empty())
        return false;
    // The first delay is drawn on activation only; a later "ChangeTeam" changes the target without
    // restarting the countdown.
    if (m_eState != MECA_ACTIVE)
    {
        SetState(MECA_ACTIVE, nullptr);
        m_fFireTimer = GetRandSync("MecaCowCannon::ExecuteAction", MIN_DELAY, MAX_DELAY);
    }
    m_eTeamTargeted = ParseTeamName(vstrParams[0]);
    if (m_eTeamTargeted == TEAM_UNKNOWN)
        MECA_ASSERT("m_eTeamTargeted!=Team_Unknown", "Invalid Team");
    return true;
}

void MecaCowCannon::Step(int32_t iStepMs)
{
    if (m_eState == MECA_UNACTIVE)
        return;
    const float fDts = StepSeconds(iStepMs);
    if (!m_bCowLaunched)
    {
        // A step either counts down or fires, never both. A timer of 1.0 with steps of 0.4 goes to
        // 0.6, 0.2 and -0.2, and the cow leaves on the fourth step; the overshoot is not carried
        // over.
        if (m_fFireTimer > 0.0f)
            m_fFireTimer = m_fFireTimer - fDts;
        else
            Fire();
        return;
    }
    if (m_fFlightTimer > 0.0f)
        m_fFlightTimer = m_fFlightTimer - fDts;
    else
        Land();
}

void MecaCowCannon::Fire()
{
    m_fFlightTimer = GetRandSync("MecaCowCannon::Step", MIN_DELAY, MAX_DELAY);
    // Copied at launch, so a "ChangeTeam" during the flight affects the next cow and not this one.
    m_eTeamChosen = m_eTeamTargeted;
    m_bCowLaunched = true;
    Sdk::CLog::Printf(GetMecaLog(), "MecaCowCannon %s : a cow shot at team %d, landing in %3.3f s", m_sName.c_str(),
                      m_eTeamChosen, static_cast<double>(m_fFlightTimer));
    CMecanismManager::PlayStateSequence(m_pNode, m_eState);
}

// Answers false when no hero of the chosen team is found. The cow then stays launched with its
// timer run out, so each following step tries again and makes another draw.
bool MecaCowCannon::Land()
{
    const CMecanismManager* pManager = CMecanismManager::GetExisting();
    const CActorMatch* pMatch = pManager ? pManager->GetMatch() : nullptr;
    int iTargets = 0;
    if (pMatch)
    {
        for (const CCharacter* pHero : pMatch->GetHeroes())
            iTargets += pHero->GetTeam() == m_eTeamChosen ? 1 : 0;
    }
    // With no hero to aim at the draw is made all the same.
    const int iChosen = iTargets >= 1 ? GetRandSyncInt("MecaCowCannon::Step", 0, RANDOM_UINT_MAX) % iTargets + 1
                                      : GetRandSyncInt("MecaCowCannon::Step", 0, 1);
    // iChosen counts from 1 among the team's heroes: with 3 targets, a draw of 7 gives 7 % 3 + 1 =
    // 2, the second of them in list order.
    CCharacter* pTarget = nullptr;
    int iCount = 0;
    if (pMatch && iTargets >= 1)
    {
        for (CCharacter* pHero : pMatch->GetHeroes())
        {
            // The count rises for heroes of the chosen team only, because the team test comes
            // first. It must match the test used for iTargets, or iChosen could point past the
            // last match.
            if (pHero->GetTeam() == m_eTeamChosen && ++iCount == iChosen)
            {
                pTarget = pHero;
                break;
            }
        }
    }
    if (!pTarget)
        return false;
    const NiPoint3 kHero = pTarget->GetPosition();
    Sdk::CLog::Printf(GetMecaLog(), "MecaCowCannon %s : the cow lands on %s at %3.3f %3.3f", m_sName.c_str(),
                      pTarget->GetName().c_str(), static_cast<double>(kHero.x), static_cast<double>(kHero.y));
    FXManager& kFx = FXManager::GetInstance();
    kFx.LaunchOnCharacter(1, nullptr, kFx.GetFx(SHOT_FX), NiPoint3(kHero.x, kHero.y, SHOT_HEIGHT), pTarget);
    // Cleared only once a target was hit, which hands the next step back to the fire timer.
    m_bCowLaunched = false;
    // Scales a draw between 0 and 1 to the delay range: 0.5 gives the midpoint of MIN_DELAY and
    // MAX_DELAY.
    m_fFireTimer = MIN_DELAY + (MAX_DELAY - MIN_DELAY) * GetRandSync("MecaCowCannon::Step", 0.0f, 1.0f);
    return true;
}

void MecaCowCannon::UpdateCrc()
{
    CMecanism::UpdateCrc();
    // Both timers, both teams and the launch flag are added one by one in 32-bit floats, so
    // reordering the list can change the checksum.
    for (const float fValue : {m_fFireTimer, m_fFlightTimer, static_cast<float>(m_eTeamTargeted),
                               static_cast<float>(m_eTeamChosen), m_bCowLaunched ? 1.0f : 0.0f})
        m_fCrc = static_cast<float>(m_fCrc + fValue);
}

void MecaCowCannon::DumpInfo(Sdk::CLog* pLog) const
{
    Sdk::CLog::Printf(pLog, "********** MecaCowCannon General Infos ***********");
    CMecanism::DumpInfo(pLog);
    Sdk::CLog::Printf(pLog,
                      "MecaCowCannon infos ->FireTimer=(%f) FlightTimer=(%f) TeamTargeted=(%d)TeamChosen=(%d)"
                      "CowLaunched=(%d)",
                      static_cast<double>(m_fFireTimer), static_cast<double>(m_fFlightTimer), m_eTeamTargeted,
                      m_eTeamChosen, m_bCowLaunched ? 1 : 0);
    Sdk::CLog::Printf(pLog, "********** MecaCowCannon FIN Infos ***********");
}
} // namespace Thalk
