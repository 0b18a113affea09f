#include "Thalk/Game/Actors/ActorSwitchClassMembers.h"

namespace Thalk
{
namespace
{
// A factory that made nothing is a broken command: it fails and stays queued.
bool CheckMade(Sdk::CState* pState)
{
    SDK_ASSERT_TEXT(pState != nullptr, "pState", "Function invalid pointer !");
    return pState != nullptr;
}
} // namespace

// A state the machine refuses is known to nobody else, so it goes at once.
bool RunChangeStateFactory(Sdk::CState* pState, Sdk::CStateMachine* pMachine, int iArgument)
{
    if (!CheckMade(pState))
        return false;
    if (pMachine && pMachine->ChangeState(pState, iArgument))
        return true;
    delete pState;
    return false;
}

bool RunPushStateFactory(Sdk::CState* pState, Sdk::CStateMachine* pMachine, int iArgument)
{
    if (!CheckMade(pState))
        return false;
    if (pMachine && pMachine->PushState(pState, iArgument))
        return true;
    delete pState;
    return false;
}
} // namespace Thalk
