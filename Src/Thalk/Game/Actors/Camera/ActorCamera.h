#pragma once

#include "Thalk/Game/Actors/ActorSwitchClassMembers.h"

namespace Thalk
{
// Without a parent node and a camera the actor makes no 3D camera until a
// match level gives it one.
class CActorCameraInit : public CActorSettingsInit
{
    SDK_CLASS_DESC(CActorCameraInit, CActorSettingsInit)

public:
    using CActorSettingsInit::CActorSettingsInit;
    const void* m_pParentNode = nullptr;
    const void* m_pCamera = nullptr;
};

// The 3D camera actor.
class CActorCamera : public CActor
{
    SDK_CLASS_DESC(CActorCamera, CActor)

public:
    // The debug key "CameraFree": a free camera state on top of the current
    // one, pushed at once, unless it is current already.
    bool EnsureFreeCamera();
};

class CStateCamera : public Sdk::CActorState
{
    SDK_CLASS_DESC(CStateCamera, Sdk::CActorState)
};

class CStateCameraMenus : public CStateCamera
{
    SDK_CLASS_DESC(CStateCameraMenus, CStateCamera)
};

class CStateCameraFree : public CStateCamera
{
    SDK_CLASS_DESC(CStateCameraFree, CStateCamera)
};

inline bool CActorCamera::EnsureFreeCamera()
{
    if (Sdk::DynamicCast<CStateCameraFree>(GetState()) != nullptr)
    {
        return true;
    }
    return PushState(new CStateCameraFree(), 0);
}
} // namespace Thalk
