/*
 * Declares an abstract controller that moves and turns a node, and the init record that carries
 * its three axes. A derived class implements the pure virtual primitives, and the other motions
 * are built on them. Both types start with the same default axes, so a controller can be used
 * without calling Init.
 */
#pragma once

#include "Sdk/Common/ClassDesc.h"
#include "Sdk/Math/Vector.h"

#include <cstdint>

namespace Sdk
{
using C3DVector = Math::CVector3;

class C3DNodeControllerInit
{
    SDK_CLASS_DESC_ROOT(C3DNodeControllerInit)

public:
    C3DNodeControllerInit();
    virtual ~C3DNodeControllerInit() = default;
    // May be changed between construction and Init, which copies the values as they are, without
    // normalising them.
    C3DVector m_avAxes[3];
};

// Moves, turns, scales and aims one node about three configurable axes.
class C3DNodeController
{
    SDK_CLASS_DESC_ROOT(C3DNodeController)

public:
    C3DNodeController();
    virtual ~C3DNodeController() = default;

    virtual bool Init(const C3DNodeControllerInit* pInit);
    virtual void Release() {}
    virtual bool Update(const int32_t& iTimeMs);
    virtual C3DVector GetPosition() const = 0;
    virtual void SetPosition(const C3DVector& p);
    virtual void Move(const C3DVector& v);
    virtual void TranslateWorld(const C3DVector& v) = 0;
    virtual void TranslateLocal(const C3DVector& v) = 0;
    virtual void TurnLocal1(float fAngle);
    virtual void RotateLocal(float fAngle, unsigned int uiAxis);
    // Overloads share this name, so a derived class that overrides just one hides the others from
    // calls made through its own type unless it adds a using declaration.
    virtual void RotateLocal(float fAngle, const C3DVector& v) = 0;
    virtual void TurnWorld1(float fAngle);
    virtual void RotateWorld(float fAngle, unsigned int uiAxis);
    virtual void RotateWorld(float fAngle, const C3DVector& v) = 0;
    virtual void TurnLocal2(float fAngle);
    virtual void TurnLocal0(float fAngle);
    virtual void TurnWorld2(float fAngle);
    virtual void TurnWorld0(float fAngle);
    virtual void TurnWorld2b(float fAngle);
    virtual void TurnLocal0b(float fAngle);
    virtual void TurnLocal1b(float fAngle);
    virtual void SetScale(float fScale) = 0;
    virtual void MoveAxis0(float fDistance);
    virtual void MoveAxis1(float fDistance);
    virtual void TurnWorld2c(float fAngle);
    virtual void TurnLocal0c(float fAngle);
    virtual void LookAt(const C3DVector& p) = 0;
    virtual void MoveAxis1b(float fDistance);
    virtual void MoveBackAxis1(float fDistance);

    // The index wraps, so 3 gives axis 0 and 4 gives axis 1, and no index reads past the array.
    const C3DVector& GetAxis(unsigned int uiAxis) const { return m_avAxes[uiAxis % 3]; }

protected:
    C3DVector m_avAxes[3];
};
} // namespace Sdk
