/*
 * Drives a Gamebryo camera and scene nodes through the kit's interfaces. The camera's Init slips a
 * node above the engine camera, and the other camera methods edit the view frustum. The node
 * controller writes local transforms only, turning world requests into the parent's frame first.
 * World transforms follow at the next engine Update, so code that reads them sees the state of the
 * last one.
 */
#include "Sdk/3d/Gb/3DCamera.h"

#include "Platform/Gamebryo/NiNode.h"
#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Output.h"

#include <cmath>

namespace Sdk
{
namespace Gb
{
namespace
{
NiPoint3 ToNi(const C3DVector& v)
{
    return {v.x, v.y, v.z};
}

C3DVector FromNi(const NiPoint3& k)
{
    return {k.x, k.y, k.z};
}

// Gives the local rotation that yields kWorld under the node's parent. The transpose of a rotation
// is its inverse, so local = transpose(parent) * world; without a parent the two are the same.
NiMatrix3 ParentWorldRotationTransposed(const NiAVObject* pNode, const NiMatrix3& kWorld)
{
    return pNode->GetParent() ? pNode->GetParent()->GetWorldRotate().Transpose() * kWorld : kWorld;
}
} // namespace

bool C3DCamera::Init(const C3DInit* pInit)
{
    const C3DCameraInit* pCameraInit = DynamicCast<C3DCameraInit>(pInit);
    if (!pCameraInit || !pCameraInit->m_pCamera || !pCameraInit->m_pCamera->GetParent())
        return false;
    m_pNiCamera = pCameraInit->m_pCamera;
    // Both limits are static settings of the engine's camera class, not of this one camera. With
    // the near plane at 0.01 the ratio allows a far plane of 163.84.
    NiCamera::SetMinNearPlaneDist(MIN_NEAR_PLANE);
    NiCamera::SetMaxFarNearRatio(MAX_FAR_NEAR_RATIO);

    NiNodePtr spOldParent = m_pNiCamera->GetParent();
    SDK_ASSERT_TEXT(spOldParent, "pNiOldCamParentNode", "Where is camera's parent node ?");
    // m_pNiCamera holds no reference, so this pointer keeps the camera alive while it moves from
    // one parent to the other.
    NiCameraPtr spCamera = m_pNiCamera;
    NiNodePtr spNode = new NiNode;
    spOldParent->AttachChild(spNode);
    spNode->AttachChild(spCamera);

    // The new node takes the camera's old world placement in the parent's frame.
    NiTransform kWorld;
    // The columns are right, direction and up. They are read before the Update below, while the
    // world data still describes the old placement.
    kWorld.m_Rotate =
        NiMatrix3(spCamera->GetWorldRightVector(), spCamera->GetWorldDirection(), spCamera->GetWorldUpVector());
    kWorld.m_Translate = spCamera->GetWorldTranslate();
    NiTransform kParentInverse;
    spOldParent->GetWorldTransform().Invert(kParentInverse);
    const NiTransform kLocal = kParentInverse * kWorld;
    spNode->SetRotate(kLocal.m_Rotate);
    spNode->SetTranslate(kLocal.m_Translate);

    // Maps the engine camera's own axes to the node's: its view direction x becomes (0,1,0), the
    // node's y; its up y becomes the node's z; its right z becomes the node's x. With a zero
    // translation, turning the node turns the view in place.
    NiMatrix3 kFixed;
    kFixed.SetRow(0, {0.0f, 0.0f, 1.0f});
    kFixed.SetRow(1, {1.0f, 0.0f, 0.0f});
    kFixed.SetRow(2, {0.0f, 1.0f, 0.0f});
    spCamera->SetRotate(kFixed);
    spCamera->SetTranslate(NiPoint3::ZERO);
    spOldParent->Update(0.0f, true);
    return Sdk::C3DCamera::Init(pInit);
}

// The frustum getters and setters pass through here, so a use before Init is reported and then
// does nothing or gives 0.
bool C3DCamera::HasCamera() const
{
    SDK_ASSERT_TEXT(m_pNiCamera, "m_pNiCamera", "Accessing uninitialized 3D-Camera");
    return m_pNiCamera != nullptr;
}

void C3DCamera::SetAspectRatio(float fRatio)
{
    if (!HasCamera())
        return;
    // This is the tangent of 30 degrees, so the vertical view angle is fixed at 60 degrees and the
    // ratio changes the width only. A ratio of 2 gives left and right of about -1.155 and 1.155.
    const float t = 1.0f / std::sqrt(3.0f);
    NiFrustum kFrustum = m_pNiCamera->GetViewFrustum();
    kFrustum.m_fLeft = -t * fRatio;
    kFrustum.m_fRight = t * fRatio;
    kFrustum.m_fTop = t;
    kFrustum.m_fBottom = -t;
    m_pNiCamera->SetViewFrustum(kFrustum);
}

void C3DCamera::SetFar(float fFar)
{
    if (!HasCamera())
        return;
    NiFrustum kFrustum = m_pNiCamera->GetViewFrustum();
    kFrustum.m_fFar = fFar;
    m_pNiCamera->SetViewFrustum(kFrustum);
}

void C3DCamera::SetNear(float fNear)
{
    if (!HasCamera())
        return;
    NiFrustum kFrustum = m_pNiCamera->GetViewFrustum();
    kFrustum.m_fNear = fNear;
    m_pNiCamera->SetViewFrustum(kFrustum);
}

float C3DCamera::GetAspectRatio() const
{
    if (!HasCamera())
        return 0.0f;
    const NiFrustum& k = m_pNiCamera->GetViewFrustum();
    // A frustum without height gives 0 instead of a division by zero.
    return k.m_fTop == k.m_fBottom ? 0.0f : (k.m_fRight - k.m_fLeft) / (k.m_fTop - k.m_fBottom);
}

float C3DCamera::GetFar() const
{
    return HasCamera() ? m_pNiCamera->GetViewFrustum().m_fFar : 0.0f;
}

float C3DCamera::GetNear() const
{
    return HasCamera() ? m_pNiCamera->GetViewFrustum().m_fNear : 0.0f;
}

bool C3DNodeController::Init(const Sdk::C3DNodeControllerInit* pInit)
{
    if (pInit)
        Sdk::C3DNodeController::Init(pInit);
    const C3DNodeControllerInit* pGbInit = DynamicCast<C3DNodeControllerInit>(pInit);
    if (!pGbInit)
        return false;
    m_pNode = pGbInit->m_pNode;
    // An engine camera is refused and the pointer cleared. A null node is accepted: the movement
    // methods then do nothing and GetPosition gives a default vector.
    if (m_pNode && NiIsKindOf<NiCamera>(m_pNode))
    {
        SDK_WARNING("Unsupported controlled object");
        m_pNode = nullptr;
        return false;
    }
    return true;
}

bool C3DNodeController::Update(const int32_t& iTimeMs)
{
    if (m_pNode)
        m_pNode->Update(static_cast<float>(iTimeMs) * 0.001f, true);
    return true;
}

C3DVector C3DNodeController::GetPosition() const
{
    return m_pNode ? FromNi(m_pNode->GetWorldTranslate()) : C3DVector{};
}

void C3DNodeController::TranslateWorld(const C3DVector& v)
{
    if (!m_pNode)
        return;
    // The local translation is in the parent's frame, so the world vector is turned back by the
    // parent's rotation. If the parent's x axis points along world y, a move of (0,1,0) becomes
    // (1,0,0).
    NiPoint3 k = ToNi(v);
    if (m_pNode->GetParent())
        k = m_pNode->GetParent()->GetWorldRotate().Transpose() * k;
    m_pNode->SetTranslate(m_pNode->GetTranslate() + k);
}

void C3DNodeController::TranslateLocal(const C3DVector& v)
{
    if (m_pNode)
        m_pNode->SetTranslate(m_pNode->GetTranslate() + m_pNode->GetRotate() * ToNi(v));
}

void C3DNodeController::RotateLocal(float fAngle, const C3DVector& v)
{
    if (!m_pNode)
        return;
    NiMatrix3 kTurn;
    kTurn.MakeRotation(fAngle, ToNi(v));
    // Multiplying on the right turns about the node's own axes; RotateWorld puts the turn on the
    // left for world axes.
    m_pNode->SetRotate(m_pNode->GetRotate() * kTurn);
}

void C3DNodeController::RotateWorld(float fAngle, const C3DVector& v)
{
    if (!m_pNode)
        return;
    // Whole turns beyond one are dropped; exactly one turn is kept.
    while (fAngle > TWO_PI)
        fAngle -= TWO_PI;
    while (fAngle < -TWO_PI)
        fAngle += TWO_PI;
    NiMatrix3 kTurn;
    kTurn.MakeRotation(fAngle, ToNi(v));
    // Starts from the world rotation of the last Update, so two calls need an Update between them
    // for their turns to add up.
    m_pNode->SetRotate(ParentWorldRotationTransposed(m_pNode, kTurn * m_pNode->GetWorldRotate()));
}

void C3DNodeController::SetScale(float fScale)
{
    if (m_pNode)
        m_pNode->SetScale(std::fabs(fScale));
}

void C3DNodeController::LookAt(const C3DVector& p)
{
    if (!m_pNode)
        return;
    NiPoint3 kForward = ToNi(p) - m_pNode->GetWorldTranslate();
    kForward.Unitize();
    // A unit vector gives 1 here. Only a target at the node's own position leaves about 0, and
    // then there is no direction to face.
    if (kForward.Dot(kForward) < 0.1f)
        return;
    const NiPoint3 kUpAxis = ToNi(m_avAxes[2]);
    NiPoint3 kRight;
    NiPoint3 kUp;
    if (kUpAxis != kForward)
    {
        // The cross product is shorter than 1 unless the vectors are at right angles, hence
        // UnitVector. Forward (0,1,0) with up axis (0,0,1) gives right (1,0,0) and up (0,0,1).
        kRight = kForward.Cross(kUpAxis).UnitVector();
        kUp = kRight.Cross(kForward);
    }
    else
    {
        // Looking straight along the up axis would make the cross product above zero, so another
        // axis supplies the up vector.
        kUp = ToNi(m_avAxes[0]).Cross(kForward).UnitVector();
        kRight = kForward.Cross(kUp);
    }
    m_pNode->SetRotate(ParentWorldRotationTransposed(m_pNode, NiMatrix3(kRight, kForward, kUp)));
}

bool CReplaceZBufferProperty::operator()(NiObject* pObject) const
{
    NiGeometry* pGeometry = NiDynamicCast<NiGeometry>(pObject);
    if (m_spProperty && pGeometry)
    {
        // The old property goes first so that the geometry does not carry two of one type. The new
        // one is shared, not copied per geometry.
        pGeometry->RemoveProperty(NiProperty::ZBUFFER);
        pGeometry->AttachProperty(m_spProperty);
    }
    return true;
}
} // namespace Gb
} // namespace Sdk
