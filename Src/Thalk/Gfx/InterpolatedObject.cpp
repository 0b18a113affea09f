/*
 * Smooths fixed-step movement for display by keeping four poses. The setters write only the next
 * pose; PhysicStep shifts next into current and current into previous; Update blends previous
 * towards current into the rendered pose and writes that to the node. What is drawn therefore
 * trails the newest step by up to one step. Teleport bypasses the chain by setting all four poses
 * at once.
 */
#include "Thalk/Gfx/InterpolatedObject.h"

#include "Sdk/App/App.h"

#include <cmath>

namespace Thalk
{
namespace
{
void SetPosition(CInterpolatedObject::CPose& kPose, float fX, float fY)
{
    kPose.m_afPosition[0] = fX;
    kPose.m_afPosition[1] = fY;
}
} // namespace

bool CInterpolatedObject::Init(NiAVObject* pNode)
{
    if (!pNode)
        return false;
    m_pNode = pNode;
    // The first Update takes the current pose as it is, and blending waits for a PhysicStep, since
    // until then there is no real previous pose.
    m_bSnap = true;
    m_bInterpolate = false;
    for (CPose* pPose : {&m_kRendered, &m_kPrevious, &m_kCurrent, &m_kNext})
    {
        SetPosition(*pPose, 0.0f, 0.0f);
        pPose->m_kRotation = NiQuaternion::IDENTITY;
    }
    m_fElapsed = 0.0f;
    return true;
}

void CInterpolatedObject::Release()
{
    for (CPose* pPose : {&m_kRendered, &m_kPrevious, &m_kCurrent, &m_kNext})
    {
        SetPosition(*pPose, 0.0f, 0.0f);
        pPose->m_kRotation = NiQuaternion(0.0f, 0.0f, 0.0f, 0.0f);
    }
    // The node is held by a plain pointer, so it must stay alive until here; afterwards Update
    // does nothing and still reports success.
    m_pNode = nullptr;
}

float CInterpolatedObject::GetPhysicsRatio() const
{
    Sdk::CApp* pApp = Sdk::DynamicCast<Sdk::CApp>(Sdk::CBaseApp::GetInstance());
    return pApp ? pApp->GetPhysicsRatio() : 1.0f;
}

bool CInterpolatedObject::Update(const int32_t& iFrameMs)
{
    if (!m_pNode)
        return true;
    m_fElapsed += static_cast<float>(iFrameMs) * 0.001f;
    const float fRatio = GetPhysicsRatio();
    if (m_bSnap)
    {
        m_kRendered = m_kCurrent;
        m_bSnap = false;
    }
    else if (m_bInterpolate)
    {
        // Shortest arc: the same orientation may be stored with either sign.
        const NiQuaternion& kFrom = m_kPrevious.m_kRotation;
        const NiQuaternion kStart = NiQuaternion::Dot(kFrom, m_kCurrent.m_kRotation) < 0.0f ? -kFrom : kFrom;
        m_kRendered.m_kRotation = NiQuaternion::Slerp(fRatio, kStart, m_kCurrent.m_kRotation);
        for (unsigned int i = 0; i < 2; ++i)
        {
            // With x going from 2 to 4 and a ratio of 0.25, the node is drawn at 2.5.
            m_kRendered.m_afPosition[i] =
                m_kPrevious.m_afPosition[i] + (m_kCurrent.m_afPosition[i] - m_kPrevious.m_afPosition[i]) * fRatio;
        }
    }
    else
    {
        m_kRendered = m_kCurrent;
    }
    WriteNode();
    return true;
}

bool CInterpolatedObject::PhysicStep(float)
{
    // The shift runs from oldest to newest: copying next into current first would lose the pose to
    // blend from. The next pose is kept, so an object that gets no new target comes to rest.
    m_kPrevious = m_kCurrent;
    m_bInterpolate = true;
    m_kCurrent = m_kNext;
    return true;
}

void CInterpolatedObject::SetNextPosition(float fX, float fY)
{
    SetPosition(m_kNext, fX, fY);
}

NiQuaternion CInterpolatedObject::RotationAboutZ(float fAngle)
{
    // A character's angle runs clockwise seen from above (0 faces (0, -1),
    // the models' front; a quarter faces (-1, 0)), against the engine's
    // counter-clockwise turns.
    NiMatrix3 kRotation;
    kRotation.MakeRotation(-fAngle, NiPoint3::UNIT_Z);
    NiQuaternion kQuaternion;
    kQuaternion.FromRotation(kRotation);
    return kQuaternion;
}

void CInterpolatedObject::SetNextAngle(float fAngle)
{
    m_kNext.m_kRotation = RotationAboutZ(fAngle);
}

void CInterpolatedObject::SetNextDirection(float fDx, float fDy)
{
    // The inverse of the angle convention above: (0, -1) gives 0 and (-1, 0) gives atan2(1, 0), a
    // quarter turn. The direction need not have unit length.
    m_kNext.m_kRotation = RotationAboutZ(std::atan2(-fDx, -fDy));
}

void CInterpolatedObject::Teleport(float fX, float fY, float fDx, float fDy)
{
    for (CPose* pPose : {&m_kNext, &m_kCurrent, &m_kPrevious, &m_kRendered})
        SetPosition(*pPose, fX, fY);
    // This fills only the next rotation, so it has to run before the copy to the other poses. With
    // all four equal, the following frames blend between identical poses and show no glide.
    SetNextDirection(fDx, fDy);
    m_kCurrent.m_kRotation = m_kPrevious.m_kRotation = m_kRendered.m_kRotation = m_kNext.m_kRotation;
    if (m_pNode)
        WriteNode();
}

// Needs a node; both callers check for one.
void CInterpolatedObject::WriteNode()
{
    const NiPoint3& kOld = m_pNode->GetTranslate();
    m_pNode->SetTranslate(m_kRendered.m_afPosition[0], m_kRendered.m_afPosition[1], kOld.z);
    m_pNode->SetRotate(m_kRendered.m_kRotation.ToRotation());
}
} // namespace Thalk
