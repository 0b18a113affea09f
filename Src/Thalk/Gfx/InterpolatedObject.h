#pragma once

#include "Platform/Gamebryo/NiAVObject.h"
#include "Sdk/Common/ClassDesc.h"

#include <cstdint>

namespace Thalk
{
// Places a node between its two last fixed-step poses every frame, by how
// far the application clock has gone into the current physics step. Only
// the ground-plane position and the rotation are interpolated; the node's
// height is never touched. Owners call Release before deleting it.
class CInterpolatedObject
{
    SDK_CLASS_DESC_ROOT(CInterpolatedObject)

public:
    struct CPose
    {
        NiQuaternion m_kRotation{0.0f, 0.0f, 0.0f, 0.0f};
        float m_afPosition[2] = {0.0f, 0.0f};
    };

    CInterpolatedObject() = default;
    virtual ~CInterpolatedObject() = default;

    virtual bool Init(NiAVObject* pNode);
    virtual void Release();
    virtual bool Update(const int32_t& iFrameMs);
    virtual bool PhysicStep(float fStepTime);

    void SetNextPosition(float fX, float fY);
    void SetNextAngle(float fAngle);
    void SetNextDirection(float fDx, float fDy);
    void Teleport(float fX, float fY, float fDx, float fDy);

    const CPose& GetNextPose() const { return m_kNext; }
    const CPose& GetCurrentPose() const { return m_kCurrent; }
    const CPose& GetPreviousPose() const { return m_kPrevious; }
    const CPose& GetRenderedPose() const { return m_kRendered; }
    float GetElapsed() const { return m_fElapsed; }

protected:
    // The application's physics ratio in [0, 1] (1 when no application runs).
    virtual float GetPhysicsRatio() const;

private:
    static NiQuaternion RotationAboutZ(float fAngle);
    void WriteNode();

    NiAVObject* m_pNode = nullptr;
    bool m_bSnap = false;
    bool m_bInterpolate = false;
    CPose m_kRendered;
    CPose m_kPrevious;
    CPose m_kCurrent;
    CPose m_kNext;
    float m_fElapsed = 0.0f;
};
} // namespace Thalk
