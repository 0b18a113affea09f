/*
 * Reduces a node's named moves and turns to a few primitives that a derived class supplies:
 * TranslateWorld, TranslateLocal and the vector forms of RotateLocal and RotateWorld. The named
 * calls pick one of the three stored axes and pass it on with the angle or distance. The axes
 * start as x, y and z, and Init replaces them.
 */
#include "Sdk/3d/3DNodeController.h"

namespace Sdk
{
namespace
{
const C3DVector* GetDefaultAxes()
{
    static const C3DVector s_avAxes[3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
    return s_avAxes;
}

C3DVector Scaled(const C3DVector& v, float f)
{
    return {v.x * f, v.y * f, v.z * f};
}
} // namespace

C3DNodeControllerInit::C3DNodeControllerInit()
{
    for (unsigned int i = 0; i < 3; ++i)
        m_avAxes[i] = GetDefaultAxes()[i];
}

C3DNodeController::C3DNodeController()
{
    for (unsigned int i = 0; i < 3; ++i)
        m_avAxes[i] = GetDefaultAxes()[i];
}

bool C3DNodeController::Init(const C3DNodeControllerInit* pInit)
{
    if (!pInit)
        return false;
    // The axes are copied, so the init record need not outlive the call. A null record leaves the
    // current axes in place.
    for (unsigned int i = 0; i < 3; ++i)
        m_avAxes[i] = pInit->m_avAxes[i];
    return true;
}

bool C3DNodeController::Update(const int32_t&)
{
    return true;
}

void C3DNodeController::SetPosition(const C3DVector& p)
{
    // Works by difference: going from (1, 2, 3) to (4, 2, 0) translates by (3, 0, -3) in world
    // space.
    const C3DVector kNow = GetPosition();
    TranslateWorld({p.x - kNow.x, p.y - kNow.y, p.z - kNow.z});
}

void C3DNodeController::Move(const C3DVector& v)
{
    TranslateLocal(v);
}

void C3DNodeController::TurnLocal1(float fAngle)
{
    RotateLocal(fAngle, m_avAxes[1]);
}

void C3DNodeController::RotateLocal(float fAngle, unsigned int uiAxis)
{
    RotateLocal(fAngle, GetAxis(uiAxis));
}

void C3DNodeController::TurnWorld1(float fAngle)
{
    RotateWorld(fAngle, m_avAxes[1]);
}

void C3DNodeController::RotateWorld(float fAngle, unsigned int uiAxis)
{
    RotateWorld(fAngle, GetAxis(uiAxis));
}

void C3DNodeController::TurnLocal2(float fAngle)
{
    RotateLocal(fAngle, m_avAxes[2]);
}

void C3DNodeController::TurnLocal0(float fAngle)
{
    RotateLocal(fAngle, m_avAxes[0]);
}

void C3DNodeController::TurnWorld2(float fAngle)
{
    RotateWorld(fAngle, m_avAxes[2]);
}

void C3DNodeController::TurnWorld0(float fAngle)
{
    RotateWorld(fAngle, m_avAxes[0]);
}

void C3DNodeController::TurnWorld2b(float fAngle)
{
    TurnWorld2(fAngle);
}

void C3DNodeController::TurnLocal0b(float fAngle)
{
    TurnLocal0(fAngle);
}

void C3DNodeController::TurnLocal1b(float fAngle)
{
    TurnLocal1(fAngle);
}

void C3DNodeController::MoveAxis0(float fDistance)
{
    // The axis is not normalised, so its length scales the distance: axis (2, 0, 0) with distance
    // 3 moves by (6, 0, 0).
    TranslateLocal(Scaled(m_avAxes[0], fDistance));
}

void C3DNodeController::MoveAxis1(float fDistance)
{
    TranslateLocal(Scaled(m_avAxes[1], fDistance));
}

void C3DNodeController::TurnWorld2c(float fAngle)
{
    // Goes through TurnWorld2b and TurnWorld2, so overriding either one changes this call too.
    TurnWorld2b(fAngle);
}

void C3DNodeController::TurnLocal0c(float fAngle)
{
    TurnLocal0b(fAngle);
}

void C3DNodeController::MoveAxis1b(float fDistance)
{
    // Does not call MoveAxis1, so an override of that method has no effect here.
    TranslateLocal(Scaled(m_avAxes[1], fDistance));
}

void C3DNodeController::MoveBackAxis1(float fDistance)
{
    TranslateLocal(Scaled(m_avAxes[1], -fDistance));
}
} // namespace Sdk
