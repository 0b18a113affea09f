#pragma once

#include "Sdk/Common/Format.h"
#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/Actors/Character/CharacterStates.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"

namespace Thalk
{
namespace StateOrders
{
// The FX's "JinxUsed" kinds.
constexpr std::int32_t JINX_NONE = 0;
constexpr std::int32_t JINX_SPECIAL = 2;
// The FX's "LaunchType" of a spell on a character.
constexpr std::int32_t LAUNCH_ON_TARGET = 0;

// The states that casting and moving end.
constexpr std::uint32_t INVISIBLE_OR_HIDDEN = STATE_INVISIBLE | STATE_HIDDEN;

// Queues the change to T with the FX as its argument.
template <class T> void Order(CCharacter& kCharacter, const FX* pFx = nullptr)
{
    ChangeActorState<T>(&kCharacter, false, GetFxArgument(pFx));
}

// Orders the change to T unless the machine is already in a T; true when ordered.
template <class T> bool CheckChangedState(CCharacter& kCharacter)
{
    if (Sdk::IsKindOf<T>(kCharacter.GetState()))
        return false;
    Order<T>(kCharacter);
    return true;
}

// The same, with the FX; then an invisible or hidden character shows itself.
template <class T> bool ChangeStateAndSetFx(CCharacter& kCharacter, const FX* pFx)
{
    bool bChanged = false;
    if (!Sdk::IsKindOf<T>(kCharacter.GetState()))
    {
        Order<T>(kCharacter, pFx);
        bChanged = true;
    }
    if ((kCharacter.GetStateBits() & INVISIBLE_OR_HIDDEN) != 0)
        kCharacter.RemoveStateFXByFlags(INVISIBLE_OR_HIDDEN);
    return bChanged;
}

// The end of a state that a patrol monster leaves for its scan and any
// other character for Idle, after the line.
void ToIdleOrScan(CCharacter& kCharacter, const std::string& strLine);
// Shows the alert text when the character is the match's local hero.
void AlertLocalHero(const CCharacter& kCharacter, const char* szLabel);
} // namespace StateOrders
} // namespace Thalk
