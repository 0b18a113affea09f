#include "Thalk/Game/Actors/Character/CharacterStates.h"

#include "Sdk/Common/Format.h"
#include "Sdk/Math/Random.h"
#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"

#include <cmath>

namespace Thalk
{
namespace
{
// Within this distance of its command's point a character has reached it.
constexpr float TARGET_REACHED = 0.35f;

bool IsTargetReached(const CCharacter& kCharacter)
{
    const NiPoint3 kTarget = kCharacter.GetTargetPosition();
    const NiPoint3 kPosition = kCharacter.GetPosition();
    return std::hypot(kTarget.x - kPosition.x, kTarget.y - kPosition.y) <= TARGET_REACHED;
}

// Orders the change to T unless the machine is already in a T.
template <class T> bool CheckChangedState(CCharacter& kCharacter)
{
    const Sdk::CState* pState = kCharacter.GetState();
    if (Sdk::IsKindOf<T>(pState))
        return false;
    ChangeActorState<T>(&kCharacter);
    return true;
}
} // namespace

bool CCharacterState::Init()
{
    return CState::Init() && GetActor() != nullptr;
}

CCharacter* CCharacterState::GetCharacter() const
{
    return Sdk::DynamicCast<CCharacter>(GetActor());
}

bool CCharacterState::CheckWishedState(bool bIdleWhenReached)
{
    CCharacter* pCharacter = GetCharacter();
    if (!pCharacter)
        return false;
    const std::string& strName = pCharacter->GetName();
    const std::int32_t iId = pCharacter->GetCharacterId();
    if (pCharacter->HasNoLife())
    {
        AppendTurnLog(
            Sdk::Format("HasNoLife (CCharacterState::CheckWishedState) - Name : %s (%d)", strName.c_str(), iId));
        return false;
    }
    if ((pCharacter->GetStateBits() & (STATE_STUN | STATE_TERRORIZED)) != 0)
    {
        AppendTurnLog(Sdk::Format(
            "SpecificState_Stun - SpecificState_Terrorized(CCharacterState::CheckWishedState) - Name : %s (%d)",
            strName.c_str(), iId));
        return false;
    }
    // Attacks, FX, throws, mecanisms and taking come with their states: every
    // command is walked to its point for now.
    if (IsTargetReached(*pCharacter))
    {
        if (!bIdleWhenReached)
            return false;
        AppendTurnLog(
            Sdk::Format("CheckChangedState<CCharacterStateIdle> (CCharacterState::CheckWishedState-2) - Name : %s %d",
                        strName.c_str(), iId));
        return CheckChangedState<CCharacterStateIdle>(*pCharacter);
    }
    AppendTurnLog(Sdk::Format("CheckChangedState<CCharacterStateMove> !GetActor()->IsTargetReached() - "
                              "!GetActor()->GetCarried() (CCharacterState::CheckWishedState) - Name : %s %d",
                              strName.c_str(), iId));
    return CheckChangedState<CCharacterStateMove>(*pCharacter);
}

void CCharacterStateIdle::Enter(Sdk::CState* pPrevious)
{
    CCharacterState::Enter(pPrevious);
    CGameActorsHost* pHost = GetGameActorsHost();
    Sdk::CRandomMT* pRandom = pHost ? pHost->GetSyncRandom() : nullptr;
    const CCharacter* pCharacter = GetCharacter();
    if (!pRandom || !pCharacter)
        return;
    constexpr float MIN = 10.0f;
    constexpr float MAX = 20.0f;
    m_fIdleDelay = pRandom->RandomFloat(MIN, MAX);
    AppendTurnLog(
        Sdk::Format("GetRandSync (CCharacterStateIdle::Enter) - Min : %3.6f Max : %3.6f - Value :%3.6f Name : %s",
                    static_cast<double>(MIN), static_cast<double>(MAX), static_cast<double>(m_fIdleDelay),
                    pCharacter->GetName().c_str()));
}

bool CCharacterStateIdle::Step(const unsigned&)
{
    // The Wait state, the idle timer and the animations come with the
    // character states' full set.
    CheckWishedState(true);
    return true;
}

bool CCharacterStateMove::Step(const unsigned& uiDt)
{
    if (CheckWishedState(true))
        return true;
    CCharacter* pCharacter = GetCharacter();
    return !pCharacter || pCharacter->FollowPath(static_cast<float>(uiDt));
}
} // namespace Thalk
