/*
 * Turns a request to launch an FX into actors made by the registered IFxActorCreator. Control runs
 * from the name and Launch entry points to one LaunchOn method or LaunchProjectile, which fills a
 * parameter on its stack, tests it, records the launch and hands the creation call to
 * LaunchSubEffects. The parameter lives only for that call, while m_kLastLaunch and the two phase
 * counters stay in the manager. Recording has to come before creation, because RecordLaunch sets
 * the actor count to 0 and LaunchSubEffects then writes the real one.
 */
#include "Sdk/Common/Log.h"
#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/Actors/Character/TrapActor.h"
#include "Thalk/Game/Actors/Match/FX/FXActor.h"
#include "Thalk/Game/Actors/Match/FX/FXManager.h"
#include "Thalk/Game/Mecanisms/Mecanism.h"

namespace Thalk
{
// LaunchOnArea calls this before its own null test, so a null pFx has to be accepted here and
// simply keeps the given position.
NiPoint3 FXManager::PlaceOn(const FX* pFx, const CCharacter* pLauncher, const NiPoint3& kPosition,
                            const NiPoint3& kTarget)
{
    if (!pFx)
        return kPosition;
    if (pFx->m_iSpawnFXZoneOn == FX::SPAWN_ON_TARGET)
        return kTarget;
    // SPAWN_ON_LAUNCHER without a launcher falls through to the given position, as does every
    // other zone value.
    if (pFx->m_iSpawnFXZoneOn == FX::SPAWN_ON_LAUNCHER && pLauncher)
        return pLauncher->GetPosition();
    return kPosition;
}

// The template is defined in this source file, so only the launches below can instantiate it.
// fnCreate captures the caller's kParameter by reference, the same object passed here, which is
// how the phase time set in the loop reaches the creator.
template <class TParameter, class FCreate>
bool FXManager::LaunchSubEffects(std::int32_t iPhase, const FX& kFx, TParameter& kParameter, FCreate&& fnCreate)
{
    const std::set<std::string>& kSet =
        iPhase == PHASE_CONCENTRATION ? kFx.GetConcentrationSubFx() : kFx.GetIncantationSubFx();
    // The caller has already tested and recorded the launch, so without a creator the answer is
    // true and m_uiActors stays at the 0 that RecordLaunch wrote.
    if (!m_pCreator)
        return true;
    std::size_t uiCreated = 0;
    for (const std::string& strName : kSet)
    {
        CFxLaunchInfo kInfo;
        // A name without launch info is skipped but still counts in kSet.size(), so the launch
        // answers false while the remaining sub-effects are still created.
        if (!kFx.GetSubFxInfo(strName, kInfo))
            continue;
        // Set before the creation call, since the creator receives the parameter with this time in
        // it.
        kParameter.m_fPhaseTime = iPhase == PHASE_INCANTATION     ? kFx.m_fIncantation
                                  : iPhase == PHASE_CONCENTRATION ? kFx.m_fConcentration
                                                                  : 0.0f;
        if (fnCreate(*m_pCreator, kInfo))
            ++uiCreated;
    }
    // With three names, one of them lacking info and two created, m_uiActors becomes 2 and the
    // result is false. An empty set compares 0 with 0 and answers true.
    m_kLastLaunch.m_uiActors = uiCreated;
    return uiCreated == kSet.size();
}

bool FXManager::LaunchOnArea(std::int32_t iPhase, CCharacter* pLauncher, const FX* pFx, const NiPoint3& kPosition,
                             const NiPoint3& kTargetPoint, CTrapActor* pTrap)
{
    FxParams::CFxParameter_Area kParameter;
    // Only the start position follows the placement rule; m_kTarget keeps the requested point, so
    // the two differ unless the FX spawns on its target.
    kParameter.m_kPosition = PlaceOn(pFx, pLauncher, kPosition, kTargetPoint);
    kParameter.m_kTarget = kTargetPoint;
    kParameter.m_pTrap = pTrap;
    if (!pFx || !kParameter.IsValid())
        return false;
    // A totem's launch names the totem as its source.
    RecordLaunch(pLauncher, *pFx, iPhase, pTrap ? pTrap->GetName() : std::string(), kParameter, NiPoint2(0.0f, 0.0f));
    return LaunchSubEffects(iPhase, *pFx, kParameter,
                            [&](IFxActorCreator& kCreator, const CFxLaunchInfo& kInfo)
                            { return kCreator.LaunchFxOnArea(kInfo, pLauncher, *pFx, kParameter) != nullptr; });
}

bool FXManager::LaunchOnCharacter(std::int32_t iPhase, CCharacter* pLauncher, const FX* pFx, const NiPoint3& kPosition,
                                  CCharacter* pTarget)
{
    FxParams::CFxParameter_Character kParameter;
    kParameter.m_pTarget = pTarget;
    if (!pFx || !kParameter.IsValid())
        return false;
    // Placement waits until the parameter has passed its test, because it reads the target's
    // position through pTarget.
    kParameter.m_kPosition = PlaceOn(pFx, pLauncher, kPosition, pTarget->GetPosition());
    RecordLaunch(pLauncher, *pFx, iPhase, pTarget->GetName(), kParameter, NiPoint2(0.0f, 0.0f));
    return LaunchSubEffects(iPhase, *pFx, kParameter,
                            [&](IFxActorCreator& kCreator, const CFxLaunchInfo& kInfo)
                            { return kCreator.LaunchFxOnCharacter(kInfo, pLauncher, *pFx, kParameter) != nullptr; });
}

// PlaceOn is not used here: the given position is kept whatever m_iSpawnFXZoneOn says.
bool FXManager::LaunchOnMeca(std::int32_t iPhase, CCharacter* pLauncher, const FX* pFx, const NiPoint3& kPosition,
                             const CMecanism* pMecanism)
{
    FxParams::CFxParameter_Meca kParameter;
    kParameter.m_kPosition = kPosition;
    kParameter.m_pMecanism = pMecanism;
    if (!pFx || !kParameter.IsValid())
        return false;
    RecordLaunch(pLauncher, *pFx, iPhase, pMecanism->GetNameRef(), kParameter, NiPoint2(0.0f, 0.0f));
    return LaunchSubEffects(iPhase, *pFx, kParameter,
                            [&](IFxActorCreator& kCreator, const CFxLaunchInfo& kInfo)
                            { return kCreator.LaunchFxOnMeca(kInfo, pLauncher, *pFx, kParameter) != nullptr; });
}

// The parameter carries no position of its own; CFxParameter_Self::ApplyTo later takes origin and
// destination from the actor's launcher.
bool FXManager::LaunchOnSelf(std::int32_t iPhase, CCharacter* pLauncher, const FX* pFx)
{
    FxParams::CFxParameter_Self kParameter;
    if (!pFx || !kParameter.IsValid())
        return false;
    RecordLaunch(pLauncher, *pFx, iPhase, pLauncher ? pLauncher->GetName() : std::string(), kParameter,
                 NiPoint2(0.0f, 0.0f));
    return LaunchSubEffects(iPhase, *pFx, kParameter,
                            [&](IFxActorCreator& kCreator, const CFxLaunchInfo& kInfo)
                            { return kCreator.LaunchFxOnSelf(kInfo, pLauncher, *pFx, kParameter) != nullptr; });
}

bool FXManager::LaunchProjectile(std::int32_t iPhase, CCharacter* pLauncher, const FX* pFx, const NiPoint3& kPosition,
                                 const NiPoint2& kDirection, float fDamageMin, float fDamageMax,
                                 std::int32_t iDamageType, bool bPiercing, float fSpeed, float fRadius)
{
    FxParams::CFxParameter_Projectil kParameter;
    kParameter.m_kPosition = kPosition;
    kParameter.m_kInfo.m_kDirection = kDirection;
    kParameter.m_kInfo.m_fRadius = fRadius;
    kParameter.m_kInfo.m_iDamageType = iDamageType;
    kParameter.m_kInfo.m_iPiercing = bPiercing ? 1 : 0;
    kParameter.m_kInfo.m_fDamageMin = fDamageMin;
    kParameter.m_kInfo.m_fDamageMax = fDamageMax;
    kParameter.m_kInfo.m_fSpeed = fSpeed;
    if (!pFx || !kParameter.IsValid())
        return false;
    // A projectile has no target to name, so the empty string makes the log line read "its point".
    // This is the one launch that records a direction other than (0, 0).
    RecordLaunch(pLauncher, *pFx, iPhase, std::string(), kParameter, kDirection);
    // Creation goes through LaunchFxOnMeca, which takes the base IFXParameter and so accepts both
    // the mecanism and the projectile parameter.
    return LaunchSubEffects(iPhase, *pFx, kParameter,
                            [&](IFxActorCreator& kCreator, const CFxLaunchInfo& kInfo)
                            { return kCreator.LaunchFxOnMeca(kInfo, pLauncher, *pFx, kParameter) != nullptr; });
}

bool FXManager::LaunchOnAreaByName(CCharacter* pLauncher, const std::string& strFx, const NiPoint3& kPosition,
                                   const NiPoint3& kTargetPoint, CTrapActor* pTrap)
{
    // An unknown name gives a null FX, which LaunchOnArea refuses with false before anything is
    // recorded.
    return LaunchOnArea(PHASE_CONCENTRATION, pLauncher, GetFx(strFx), kPosition, kTargetPoint, pTrap);
}

bool FXManager::LaunchOnCharacterByName(CCharacter* pLauncher, const std::string& strFx, const NiPoint3& kPosition,
                                        CCharacter* pTarget)
{
    return LaunchOnCharacter(PHASE_CONCENTRATION, pLauncher, GetFx(strFx), kPosition, pTarget);
}

bool FXManager::Launch(CCharacter& kLauncher, const FX& kFx, std::int32_t iPhase, CCharacter* pTarget)
{
    const std::int32_t iType = kFx.m_iLaunchType;
    // The launch type matters only when there is no target. A passive FX given another character
    // as target still goes to LaunchOnCharacter, and without a target it goes to LaunchOnSelf.
    const bool bSelfKind =
        iType == FX::LAUNCH_PASSIVE || iType == FX::LAUNCH_ACTIVABLE || iType == FX::LAUNCH_ACTIVABLE_ON_OFF;
    if (pTarget == &kLauncher || (!pTarget && bSelfKind))
        return LaunchOnSelf(iPhase, &kLauncher, &kFx);
    if (pTarget)
        return LaunchOnCharacter(iPhase, &kLauncher, &kFx, kLauncher.GetPosition(), pTarget);
    // Reached only with a null target and an FX outside the three self kinds; the launcher's
    // position is the start and its target point the end.
    return LaunchOnArea(iPhase, &kLauncher, &kFx, kLauncher.GetPosition(), kLauncher.GetTargetPosition(), nullptr);
}

bool FXManager::Launch(CCharacter& kLauncher, const FX& kFx, std::int32_t iPhase, const CMecanism& kMecanism)
{
    return LaunchOnMeca(iPhase, &kLauncher, &kFx, kLauncher.GetPosition(), &kMecanism);
}

// Called once the parameter test has passed, so refused launches change neither the last launch
// nor the counters. Launches whose sub-effects then fail are still counted.
void FXManager::RecordLaunch(const CCharacter* pLauncher, const FX& kFx, std::int32_t iPhase,
                             const std::string& strTarget, const FxParams::IFXParameter& kParameter,
                             const NiPoint2& kDirection)
{
    m_kLastLaunch.m_strLauncher = pLauncher ? pLauncher->GetName() : std::string();
    m_kLastLaunch.m_strFx = kFx.GetName();
    m_kLastLaunch.m_iPhase = iPhase;
    m_kLastLaunch.m_strTarget = strTarget;
    m_kLastLaunch.m_kPosition = kParameter.m_kPosition;
    m_kLastLaunch.m_kDirection = kDirection;
    m_kLastLaunch.m_uiActors = 0;
    // Phase 0 adds to the incantations and any other phase to the launches, the same split that
    // GetLaunchCount reads.
    ++(iPhase == 0 ? m_uiIncantations : m_uiLaunches);
    Sdk::CLog::Printf(GetFxLog(), "FX %s launched by %s at phase %d on %s", kFx.GetName().c_str(),
                      pLauncher ? pLauncher->GetName().c_str() : "nobody", static_cast<int>(iPhase),
                      strTarget.empty() ? "its point" : strTarget.c_str());
}
} // namespace Thalk
