#include "Thalk/Game/Actors/Character/Hero.h"

#include "Sdk/Common/Format.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"

#include <cmath>

namespace Thalk
{
bool CHero::Init(const Sdk::CActorInit* pInit)
{
    SetKind(KIND_HERO);
    return CCharacter::Init(pInit);
}

bool CHero::AcceptsOrders() const
{
    const CActorMatch* pMatch = GetActorMatch();
    return pMatch && !HasNoLife() && pMatch->GetPreparationTimeLeft() < 0.0f && !pMatch->IsRoundOver();
}

void CHero::ReceiveCommandGotoPos(float fX, float fY)
{
    if (!AcceptsOrders() || !std::isfinite(fX) || !std::isfinite(fY))
        return;
    const CPathFind* pPathFind = GetActorMatch()->GetPathFind();
    if (pPathFind && pPathFind->IsBuilt())
    {
        NiPoint2 kMin;
        NiPoint2 kMax;
        pPathFind->GetBounds(kMin, kMax);
        const float fWidth = kMax.x - kMin.x;
        const float fHeight = kMax.y - kMin.y;
        if (fX < kMin.x - fWidth || fX > kMax.x + fWidth || fY < kMin.y - fHeight || fY > kMax.y + fHeight)
            return;
    }
    AppendTurnLog(Sdk::Format("SetCurrentCommand (CHero::ReceiveCommandGotoPos) Name : %s (%d)", GetName().c_str(),
                              GetCharacterId()));
    SetCurrentCommand(CCommandInfos(COMMAND_MOVING, NiPoint3(fX, fY, 0.0f)));
}

void CHero::ReceiveCommandStop()
{
    if (!AcceptsOrders())
        return;
    AppendTurnLog(Sdk::Format("SetCurrentCommand (CHero::ReceiveCommandStop) Name : %s (%d)", GetName().c_str(),
                              GetCharacterId()));
    SetCurrentCommand(CCommandInfos());
}
} // namespace Thalk
