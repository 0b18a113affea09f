/*
 * Sets up a camera's frustum from an init record of the right kind, passing settings or defaults
 * to setters that derived classes implement.
 */
#include "Sdk/3d/3DCamera.h"

#include "Sdk/Data/DataTree.h"

namespace Sdk
{
bool C3DCamera::Init(const C3DInit* pInit)
{
    if (!IsKindOf<C3DCameraInit>(pInit))
        return false;
    float fNear = DEFAULT_NEAR;
    float fFar = DEFAULT_FAR;
    float fRatio = DEFAULT_ASPECT_RATIO;
    if (const CDataTree* pSettings = pInit->m_pSettings)
    {
        if (const CDataTree* pFrustum = pSettings->GetChild("Frustum"))
        {
            fNear = pFrustum->GetChildFloat("Near", fNear);
            fFar = pFrustum->GetChildFloat("Far", fFar);
        }
        if (pSettings->GetChild("AspectRatio"))
        {
            const Math::CVector2 vRatio = pSettings->GetChildVector2("AspectRatio", Math::CVector2{4.0f, 3.0f});
            // A pair of 16 and 9 gives about 1.778. A second value of 0 or less keeps the default
            // ratio and avoids a division by zero.
            if (vRatio.y > 0.0f)
                fRatio = vRatio.x / vRatio.y;
        }
    }
    SetNear(fNear);
    SetFar(fFar);
    SetAspectRatio(fRatio);
    return true;
}
} // namespace Sdk
