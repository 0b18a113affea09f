#pragma once

#include "Thalk/Game/Actors/ActorSwitchClassMembers.h"

namespace Thalk
{
class CActorRendererInit : public CActorSettingsInit
{
    SDK_CLASS_DESC(CActorRendererInit, CActorSettingsInit)

public:
    using CActorSettingsInit::CActorSettingsInit;
};

// The renderer's menu and match states.
class CActorRenderer : public CActor
{
    SDK_CLASS_DESC(CActorRenderer, CActor)
};

class CStateRenderer : public Sdk::CActorState
{
    SDK_CLASS_DESC(CStateRenderer, Sdk::CActorState)
};

class CStateRendererMenus : public CStateRenderer
{
    SDK_CLASS_DESC(CStateRendererMenus, CStateRenderer)
};

class CStateRendererMatch : public CStateRenderer
{
    SDK_CLASS_DESC(CStateRendererMatch, CStateRenderer)
};
} // namespace Thalk
