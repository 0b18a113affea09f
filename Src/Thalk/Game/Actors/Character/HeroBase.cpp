/*
 * Gives the match's heroes an optional attack FX that stands in for the CHero blow. LoadData fills
 * m_strAttackFx, and both attack paths test it: empty falls through to CHero, a name goes through
 * FXManager.
 */
#include "Thalk/Game/Actors/Character/HeroBase.h"

#include "Sdk/Data/DataTree.h"
#include "Thalk/Game/Actors/Match/FX/FXManager.h"

namespace Thalk
{
namespace
{
constexpr const char* ATTACK_FX_KEY = "AttackFX";
constexpr std::int32_t PHASE_LAUNCH = 1;
} // namespace

bool HeroBase::LoadData(const Sdk::CDataTree* pNode, const std::string& strFile)
{
    if (!CHero::LoadData(pNode, strFile))
        return false;
    // Absent key gives an empty name, the value both methods below read as "use the CHero blow".
    m_strAttackFx = pNode->GetChildString(ATTACK_FX_KEY, std::string());
    return true;
}

void HeroBase::AttackCharacter(CCharacter* pTarget)
{
    // An unknown FX or null target ends here without falling back to CHero.
    if (m_strAttackFx.empty())
        CHero::AttackCharacter(pTarget);
    else if (const FX* pFx = FXManager::GetInstance().GetFx(m_strAttackFx); pFx && pTarget)
        FXManager::GetInstance().Launch(*this, *pFx, PHASE_LAUNCH, pTarget);
}

void HeroBase::UseMecanism(CMecanism* pMecanism)
{
    if (m_strAttackFx.empty())
        CHero::UseMecanism(pMecanism);
    else if (const FX* pFx = FXManager::GetInstance().GetFx(m_strAttackFx); pFx && pMecanism)
        FXManager::GetInstance().Launch(*this, *pFx, PHASE_LAUNCH, *pMecanism);
}
} // namespace Thalk
