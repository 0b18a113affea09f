#pragma once

#include "Thalk/Game/Actors/ActorSwitchClassMembers.h"

namespace Thalk
{
class CActorDebugInit : public CActorSettingsInit
{
    SDK_CLASS_DESC(CActorDebugInit, CActorSettingsInit)

public:
    using CActorSettingsInit::CActorSettingsInit;
};

// The debug display and key actions; the pages come later.
class CActorDebug : public CActor
{
    SDK_CLASS_DESC(CActorDebug, CActor)
};
} // namespace Thalk
