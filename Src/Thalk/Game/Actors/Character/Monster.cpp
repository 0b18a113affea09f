#include "Thalk/Game/Actors/Character/Monster.h"

#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Mecanisms/MecanismManager.h"

namespace Thalk
{
CMonster::CMonster()
{
    SetKind(KIND_MONSTER);
}

bool CMonster::Init(const Sdk::CActorInit* pInit)
{
    m_iWishedMode = m_iCurrentMode = MONSTER_MODE_NORMAL;
    if (!CCharacter::Init(pInit))
        return false;
    if (const auto* pCharacterInit = Sdk::DynamicCast<const CCharacterInit>(pInit))
        SetHome(pCharacterInit->m_kPosition);
    return true;
}

bool CMonster::Reset(const Sdk::CActorInit* pInit)
{
    m_iWishedMode = m_iCurrentMode = MONSTER_MODE_NORMAL;
    m_uiAiTicks = 0;
    if (!CCharacter::Reset(pInit))
        return false;
    SetKeptVisibleWhenDead(true);
    if (const auto* pCharacterInit = Sdk::DynamicCast<const CCharacterInit>(pInit))
        SetHome(pCharacterInit->m_kPosition);
    return true;
}

void CMonster::Release()
{
    m_iDeathActions = 0;
    CCharacter::Release();
}

void CMonster::SetHome(const NiPoint3& kPosition)
{
    m_kSpawnPosition = m_kHomePosition = kPosition;
}

bool CMonster::StepSelf(const unsigned& uiDt)
{
    if (!CCharacter::StepSelf(uiDt))
        return false;
    StepHook(static_cast<float>(uiDt));
    return true;
}

void CMonster::StepHook(float fDtMs)
{
    if (HasNoLife())
        return;
    const CActorMatch* pMatch = GetActorMatch();
    if (!pMatch || pMatch->GetPreparationTimeLeft() >= 0.0f)
        return;
    const std::uint32_t uiId = static_cast<std::uint32_t>(GetInstanceId());
    if (m_uiAiTicks == 0 || (m_uiAiTicks + uiId) % AI_TICK_PERIOD == 0)
        StepAI(fDtMs);
    ++m_uiAiTicks;
}

void CMonster::StepAI(float fDtMs)
{
    if (HasNoLife() || (GetStateBits() & STATE_TERRORIZED) != 0)
        return;
    // Only the Normal mode is built: a wished mode is taken and stepped as Normal.
    m_iCurrentMode = m_iWishedMode;
    StepAI_Normal(fDtMs);
}

void CMonster::StepAI_Normal(float /*fDtMs*/)
{
    SetCurrentCommand(CCommandInfos());
}

void CMonster::OnDeath(CCharacter* pKiller)
{
    CCharacter::OnDeath(pKiller);
    // A list the manager no longer holds is none: the call resumes a held list.
    const CMecanismManager* pMecanisms = CMecanismManager::GetExisting();
    const MecaActionList* pList = pMecanisms ? pMecanisms->GetActionListByHandle(m_iDeathActions) : nullptr;
    if (CActorMatch* pMatch = GetActorMatch())
        pMatch->RunActionList(pList, 0);
}
} // namespace Thalk
