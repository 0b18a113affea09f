#pragma once

#include "Platform/Gamebryo/NiCamera.h"
#include "Platform/Gamebryo/NiGeometry.h"
#include "Sdk/3d/3DCamera.h"
#include "Sdk/3d/3DNodeController.h"

namespace Sdk
{
namespace Gb
{
class C3DCameraInit : public Sdk::C3DCameraInit
{
    SDK_CLASS_DESC(C3DCameraInit, Sdk::C3DCameraInit)

public:
    C3DCameraInit(const CDataTree* pSettings, NiCamera* pCamera) : Sdk::C3DCameraInit(pSettings), m_pCamera(pCamera) {}
    NiCamera* m_pCamera;
};

// The engine camera moved through a node slipped between it and its parent:
// the node's x axis is the camera's right, y its view direction, z its up.
// The camera is not counted: the scene must outlive this object.
class C3DCamera : public Sdk::C3DCamera
{
    SDK_CLASS_DESC(C3DCamera, Sdk::C3DCamera)

public:
    static constexpr float MIN_NEAR_PLANE = 0.01f;
    static constexpr float MAX_FAR_NEAR_RATIO = 16384.0f;

    ~C3DCamera() override { m_pNiCamera = nullptr; }
    bool Init(const C3DInit* pInit) override;
    void SetAspectRatio(float fRatio) override;
    void SetFar(float fFar) override;
    void SetNear(float fNear) override;
    float GetAspectRatio() const override;
    float GetFar() const override;
    float GetNear() const override;
    NiNode* GetParent() const { return m_pNiCamera ? m_pNiCamera->GetParent() : nullptr; }
    NiCamera* GetNiCamera() const { return m_pNiCamera; }

private:
    bool HasCamera() const;

    NiCamera* m_pNiCamera = nullptr;
};

class C3DNodeControllerInit : public Sdk::C3DNodeControllerInit
{
    SDK_CLASS_DESC(C3DNodeControllerInit, Sdk::C3DNodeControllerInit)

public:
    explicit C3DNodeControllerInit(NiAVObject* pNode = nullptr) : m_pNode(pNode) {}
    NiAVObject* m_pNode;
};

class C3DNodeController : public Sdk::C3DNodeController
{
    SDK_CLASS_DESC(C3DNodeController, Sdk::C3DNodeController)

public:
    static constexpr float TWO_PI = 6.2831855f;

    bool Init(const Sdk::C3DNodeControllerInit* pInit) override;
    void Release() override { m_pNode = nullptr; }
    bool Update(const int32_t& iTimeMs) override;
    C3DVector GetPosition() const override;
    void TranslateWorld(const C3DVector& v) override;
    void TranslateLocal(const C3DVector& v) override;
    using Sdk::C3DNodeController::RotateLocal;
    using Sdk::C3DNodeController::RotateWorld;
    void RotateLocal(float fAngle, const C3DVector& v) override;
    void RotateWorld(float fAngle, const C3DVector& v) override;
    void SetScale(float fScale) override;
    void LookAt(const C3DVector& p) override;
    NiAVObject* GetNode() const { return m_pNode; }

private:
    NiAVObject* m_pNode = nullptr;
};

// Gives every geometry of a model one z-buffer property in place of its own.
class CReplaceZBufferProperty
{
public:
    explicit CReplaceZBufferProperty(NiZBufferProperty* pProperty) : m_spProperty(pProperty) {}
    bool operator()(NiObject* pObject) const;

private:
    NiZBufferPropertyPtr m_spProperty;
};
} // namespace Gb
} // namespace Sdk
