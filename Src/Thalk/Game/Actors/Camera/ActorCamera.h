#pragma once

#include "Thalk/Game/Actors/ActorSwitchClassMembers.h"

#include <memory>

class NiCamera;
class NiNode;
class NiPoint3;

namespace Sdk
{
namespace Gb
{
class C3DCamera;
class C3DNodeController;
} // namespace Gb
} // namespace Sdk

namespace Thalk
{
class CActorMatch;
struct CPickRay;
class CStateCameraInputs;

// Without a parent node and a camera the actor makes no 3D camera until a
// match level gives it one.
class CActorCameraInit : public CActorSettingsInit
{
    SDK_CLASS_DESC(CActorCameraInit, CActorSettingsInit)

public:
    using CActorSettingsInit::CActorSettingsInit;
    CActorCameraInit(const Sdk::CDataTree* pSettings, NiNode* pParentNode, NiCamera* pCamera)
        : CActorSettingsInit(pSettings), m_pParentNode(pParentNode), m_pCamera(pCamera)
    {
    }
    NiNode* m_pParentNode = nullptr;
    NiCamera* m_pCamera = nullptr;
};

// The 3D camera of the match: the engine camera in the kit's camera object,
// moved through a node controller on the node the kit camera slips above it.
// The camera states move it every frame.
class CActorCamera : public CActor
{
    SDK_CLASS_DESC(CActorCamera, CActor)

public:
    static constexpr const char* SETTINGS_3D = "Camera3D";

    CActorCamera();
    ~CActorCamera() override;

    bool Init(const Sdk::CActorInit* pInit) override;
    void Release() override;

    // Builds, or rebuilds on the same objects, the kit camera and the node
    // controller for a new scene; without a camera one is made under the
    // parent node. True without either (nothing is built).
    bool SetupCamera(NiNode* pParentNode, NiCamera* pCamera, const Sdk::CDataTree* pSettings);
    // The match's camera: the first engine camera of the level model (or a
    // new one) under the renderer's scene root (the level's root without a
    // renderer), handed to the renderer; the match load pushes the free camera
    // state later.
    bool SetupForMatch(CActorMatch& kMatch, const Sdk::CDataTree* pSettings);
    // The match unload: every camera state popped at once, the kit camera and
    // node controller dropped and the renderer's camera cleared.
    void DropForUnload();
    // The engine camera below the node controller's node (the last one in
    // depth-first order); null without a controller.
    NiCamera* GetNiCamera() const;

    Sdk::Gb::C3DCamera* Get3DCamera() const { return m_p3DCamera.get(); }
    Sdk::Gb::C3DNodeController* GetNodeController() const { return m_pNodeController.get(); }
    bool OwnsCamera() const { return m_bOwnsCamera; }
    NiNode* GetParentNode() const { return m_pParentNode; }

    // The debug key "CameraFree": a free camera state on top of the current
    // one, pushed at once, unless it is current already.
    bool EnsureFreeCamera();

private:
    // Makes an engine camera under the parent node when none is given.
    NiCamera* TakeCamera(NiNode* pParentNode, NiCamera* pCamera);
    bool BuildCamera(NiCamera* pCamera, const Sdk::CDataTree* pSettings);
    void DropCamera();

    std::unique_ptr<Sdk::Gb::C3DCamera> m_p3DCamera;
    std::unique_ptr<Sdk::Gb::C3DNodeController> m_pNodeController;
    bool m_bOwnsCamera = false;
    NiNode* m_pParentNode = nullptr;
    NiNode* m_pAttachedTo = nullptr;
};

// Whether a sphere may be on screen against the six frustum planes of the
// match camera; false while no camera exists.
bool IsInCameraFrustum(const NiPoint3& kPoint, float fRadius);
// The ray of the match camera through a window pixel, its direction of
// length 1; false while no camera exists or for an empty window.
bool GetCameraRay(long lX, long lY, int iWidth, int iHeight, CPickRay& kRay);
// The window pixel of a world point seen by the match camera; false while no
// camera exists, for an empty window or a point behind the camera.
bool GetCameraWindowPoint(const NiPoint3& kPoint, int iWidth, int iHeight, float& fX, float& fY);
// The camera inputs of the camera actor's current state, or null.
CStateCameraInputs* GetCurrentCameraInputs();

class CStateCamera : public Sdk::CActorState
{
    SDK_CLASS_DESC(CStateCamera, Sdk::CActorState)

public:
    CStateCamera();
    ~CStateCamera() override;
    CStateCameraInputs* GetInputs() const { return m_pInputs.get(); }

protected:
    std::unique_ptr<CStateCameraInputs> m_pInputs;
};

// The menus: only the "CameraMenus" input context.
class CStateCameraMenus : public CStateCamera
{
    SDK_CLASS_DESC(CStateCameraMenus, CStateCamera)

public:
    bool Init() override;
    void Release() override;
    void Enter(Sdk::CState* pPrevious) override;
    void Exit(Sdk::CState* pNext) override;
};

// The match camera: the follow camera and the debug fly camera.
class CStateCameraFree : public CStateCamera
{
    SDK_CLASS_DESC(CStateCameraFree, CStateCamera)

public:
    static constexpr const char* CONTEXT = "CameraFree";

    bool Init() override;
    void Release() override;
    void Enter(Sdk::CState* pPrevious) override;
    void Exit(Sdk::CState* pNext) override;
    bool Update(const unsigned& uiDt) override;
};
} // namespace Thalk
