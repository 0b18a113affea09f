#pragma once

#include "Sdk/3d/3DInit.h"

namespace Sdk
{
class C3DCameraInit : public C3DInit
{
    SDK_CLASS_DESC(C3DCameraInit, C3DInit)

public:
    using C3DInit::C3DInit;
};

// A camera whose frustum comes from the settings "Frustum/Near",
// "Frustum/Far" and "AspectRatio" (a pair w, h; used when h > 0).
class C3DCamera
{
    SDK_CLASS_DESC_ROOT(C3DCamera)

public:
    static constexpr float DEFAULT_NEAR = 0.1f;
    static constexpr float DEFAULT_FAR = 1000.0f;
    static constexpr float DEFAULT_ASPECT_RATIO = 4.0f / 3.0f;

    C3DCamera() = default;
    virtual ~C3DCamera() = default;
    virtual bool Init(const C3DInit* pInit);
    virtual void Release() {}
    virtual bool Update(float) { return true; }
    virtual bool Step(float) { return true; }
    virtual void SetAspectRatio(float fRatio) = 0;
    virtual void SetFar(float fFar) = 0;
    virtual void SetNear(float fNear) = 0;
    virtual float GetAspectRatio() const = 0;
    virtual float GetFar() const = 0;
    virtual float GetNear() const = 0;
};
} // namespace Sdk
