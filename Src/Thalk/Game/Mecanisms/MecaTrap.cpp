/*
 * Runs a trap that fires a projectile FX at a regular interval. Init takes the FX name and the
 * shot's values from the trap's settings or from an inherited template. Step then drives two
 * countdowns, frequency first and cast second, and FireAndReload launches the shot and rearms
 * both. A disabled trap finishes a cast already begun but starts no new one.
 */
#include "Thalk/Game/Mecanisms/MecaTrap.h"

#include "Platform/Gamebryo/NiNode.h"
#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Math/Vector.h"
#include "Thalk/Game/Actors/Character/CharacterAttributes.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Actors/Match/FX/FXManager.h"
#include "Thalk/Game/Mecanisms/MecaReport.h"
#include "Thalk/Game/Mecanisms/MecaSettings.h"
#include "Thalk/Game/Mecanisms/MecanismManager.h"

namespace Thalk
{
MecaTrap::MecaTrap(NiAVObject* pNode, const std::string& strName, int32_t iType) : CMecanism(pNode, strName, iType) {}

bool MecaTrap::IsValidState(int32_t iState) const
{
    return iState == MECA_TRAP_DISABLE || iState == MECA_TRAP_COMPETENCE || iState == MECA_STATE_UNKNOWN;
}

bool MecaTrap::Init(const Sdk::CDataTree* pSettings, const std::string& strRoomPrefix)
{
    if (!CMecanism::Init(pSettings, strRoomPrefix))
        return false;
    // With "Inherit", the FX name and the definition both come from the template, and those in the
    // trap's own settings are not read. The base class has already read the trap's own settings.
    const Sdk::CDataTree* pSource = pSettings;
    if (const Sdk::CDataTree* pInherit = pSettings->GetChild("Inherit"))
    {
        const CMecanismManager* pManager = CMecanismManager::GetExisting();
        pSource = pManager ? pManager->GetTemplate(pInherit->GetString()) : nullptr;
        // A template nobody declared leaves the trap as it was built.
        if (!pSource)
            return true;
    }
    const Sdk::CDataTree* pName = pSource->GetChild("NameCompetence");
    // The FX name is required, while a missing "DefinitionTrap" further down is accepted and
    // leaves the member values as they are.
    if (!pName)
    {
        ReportMissingMarkup("NameCompetence");
        return false;
    }
    m_sNameCompetence = pName->GetString();
    const CMecanismManager* pManager = CMecanismManager::GetExisting();
    // The name is given to the match while loading; without a manager or a match this is skipped
    // and Init goes on.
    if (CActorMatch* pMatch = pManager ? pManager->GetMatch() : nullptr)
        pMatch->AddFxNameInUse(m_sNameCompetence);
    const Sdk::CDataTree* pDefinition = pSource->GetChild("DefinitionTrap");
    return !pDefinition || ReadDefinition(*pDefinition);
}

bool MecaTrap::ReadDefinition(const Sdk::CDataTree& kDefinition)
{
    // In the order of the file's documentation; the first one missing stops the reading.
    const Sdk::CDataTree* pChild = nullptr;
    // A successful call leaves the found child in pChild, which the next read uses, so each read
    // must directly follow its own check. Values read before a missing tag stay set even though
    // the method returns false.
    const auto Has = [&](const char* szName)
    {
        pChild = kDefinition.GetChild(szName);
        if (!pChild)
            ReportMissingMarkup(szName);
        return pChild != nullptr;
    };
    if (!Has("DamageMin"))
        return false;
    m_fDamageMin = ReadFiniteReal(*pChild, m_sName, m_fDamageMin);
    if (!Has("DamageMax"))
        return false;
    m_fDamageMax = ReadFiniteReal(*pChild, m_sName, m_fDamageMax);
    if (!Has("Raydamage"))
        return false;
    m_fRayDamage = ReadFiniteReal(*pChild, m_sName, m_fRayDamage);
    if (!Has("DamageType"))
        return false;
    m_eDamageType = ParseDamageType(pChild->GetString().c_str());
    if (!Has("Frequency"))
        return false;
    // The countdown starts full, so the first shot waits for the frequency and then for the cast.
    m_fFrequency = m_fFrequencyCountdown = ReadSeconds(*pChild, m_sName, m_fFrequency);
    if (!Has("NavMapCollision"))
        return false;
    m_bNavMapCollision = pChild->m_Value.ToBool();
    if (!Has("AnimationSpeed"))
        return false;
    m_fAnimationSpeed = ReadFiniteReal(*pChild, m_sName, m_fAnimationSpeed);
    if (!Has("CastTime"))
        return false;
    m_fCastTime = m_fCastCountdown = ReadSeconds(*pChild, m_sName, m_fCastTime);
    return true;
}

void MecaTrap::Step(int32_t iStepMs)
{
    const float fDts = StepSeconds(iStepMs);
    if (m_eState == MECA_TRAP_COMPETENCE)
        StepCompetence(fDts);
    else if (m_eState == MECA_TRAP_DISABLE)
        StepDisable(fDts);
}

void MecaTrap::StepCompetence(float fDts)
{
    m_fFrequencyCountdown = m_fFrequencyCountdown - fDts;
    if (m_fFrequencyCountdown > 0.0f)
        return;
    // The cast begins in the same step in which the frequency countdown runs out. With frequency
    // 3, cast 1 and steps of 0.5 s, the countdown reaches 0 at 3.0 s, where the cast drops to 0.5,
    // and the shot leaves at 3.5 s.
    m_fCastCountdown = m_fCastCountdown - fDts;
    if (m_fCastCountdown > 0.0f)
        return;
    FireAndReload();
}

void MecaTrap::StepDisable(float fDts)
{
    // The countdown stops once it is no longer positive, so a long disabled time builds up no
    // backlog; a trap enabled again then has just its cast to wait for.
    if (m_fFrequencyCountdown > 0.0f)
    {
        m_fFrequencyCountdown = m_fFrequencyCountdown - fDts;
        return;
    }
    // No cast under way: the trap stays quiet.
    if (m_fCastCountdown == m_fCastTime)
        return;
    m_fCastCountdown = m_fCastCountdown - fDts;
    if (m_fCastCountdown <= 0.0f)
        FireAndReload();
}

// The frequency countdown kept running during the cast, so shots come every
// frequency seconds.
void MecaTrap::FireAndReload()
{
    Fire();
    // The remainder is zero or negative and is added, not discarded. In the example above it is
    // -0.5 at the shot, so the countdown restarts at 2.5 and the next shot leaves at 6.5 s, 3 s
    // after the first.
    m_fFrequencyCountdown = m_fFrequency + m_fFrequencyCountdown;
    m_fCastCountdown = m_fCastTime;
}

void MecaTrap::Fire()
{
    const CMecanismManager* pManager = CMecanismManager::GetExisting();
    const CPathFind* pGrid = pManager ? pManager->GetPathFind() : nullptr;
    if (!pGrid || !pGrid->IsBuilt())
        return;
    const float fCell = CPathFind::CELL_SIZE;
    // The trap's position counts cells from the grid's lowest corner: with a lowest x cell of -10
    // and a position of 4, the shot starts at -6 cells, scaled by the cell size.
    NiPoint3 kAt((static_cast<float>(pGrid->GetMinCellX()) + m_kGridPosition.x) * fCell,
                 (static_cast<float>(pGrid->GetMinCellY()) + m_kGridPosition.y) * fCell, 0.0f);
    NiPoint3 kAxis(0.0f, 1.0f, 0.0f);
    if (m_pNode)
    {
        kAt.z = m_pNode->GetTranslate().z;
        kAxis = m_pNode->GetRotate() * kAxis;
    }
    // The y axis is flipped for the shot's direction: an unrotated node, or no node, gives (0,
    // -1). Dropping z can shorten a tilted axis, so the length is set back to 1.
    Sdk::Math::CVector2 kDirection{kAxis.x, -kAxis.y};
    Sdk::Math::SetLength2(kDirection, 1.0f);
    FXManager& kFx = FXManager::GetInstance();
    const bool bShot = kFx.LaunchProjectile(1, nullptr, kFx.GetFx(m_sNameCompetence), kAt,
                                            NiPoint2(kDirection.x, kDirection.y), m_fDamageMin, m_fDamageMax,
                                            m_eDamageType, m_bNavMapCollision, m_fAnimationSpeed, m_fRayDamage);
    // An FX of no piece launches nothing the player sees.
    if (bShot && kFx.GetLastLaunch().m_uiActors > 0)
        Sdk::CLog::Printf(GetMecaLog(), "MecaTrap %s : %s shot from %3.3f %3.3f toward %3.3f %3.3f", m_sName.c_str(),
                          m_sNameCompetence.c_str(), static_cast<double>(kAt.x), static_cast<double>(kAt.y),
                          static_cast<double>(kDirection.x), static_cast<double>(kDirection.y));
    else
        Sdk::CLog::Printf(GetMecaLog(), "MecaTrap %s : %s made no shot", m_sName.c_str(), m_sNameCompetence.c_str());
}

void MecaTrap::UpdateCrc()
{
    CMecanism::UpdateCrc();
    // The sum left by the base call is replaced by zero, so neither the base values nor the trap's
    // damage and timing show in m_fCrc.
    m_fCrc = 0.0f;
}
} // namespace Thalk
