/*
 * Cull empties the visible set, takes the camera's planes and starts Process at the root; objects
 * that pass carry on through OnVisible.
 */
#include "Platform/Gamebryo/NiCullingProcess.h"

NiCullingProcess::NiCullingProcess(NiVisibleArray* pkVisibleSet)
    : m_pkVisibleSet(pkVisibleSet ? pkVisibleSet : &m_kOwnSet)
{
}

void NiCullingProcess::SetCamera(NiCamera* pkCamera)
{
    m_pkCamera = pkCamera;
    if (pkCamera)
        pkCamera->GetWorldFrustumPlanes(m_akPlanes);
}

void NiCullingProcess::Cull(NiCamera* pkCamera, NiAVObject* pkScene, NiVisibleArray* pkVisibleSet)
{
    m_pkVisibleSet = pkVisibleSet ? pkVisibleSet : &m_kOwnSet;
    m_pkVisibleSet->RemoveAll();
    SetCamera(pkCamera);
    if (pkCamera && pkScene)
        Process(pkScene);
}

bool NiCullingProcess::IsVisible(const NiBound& kBound) const
{
    for (const NiPlane& kPlane : m_akPlanes)
    {
        // The planes' normals point inwards, so with radius 2 a centre at distance -1 still
        // reaches inside, while one at -3 is wholly outside.
        if (kPlane.Distance(kBound.GetCenter()) < -kBound.GetRadius())
            return false;
    }
    return true;
}

void NiCullingProcess::Process(NiAVObject* pkObject)
{
    if (!pkObject || pkObject->GetAppCulled() || !IsVisible(pkObject->GetWorldBound()))
        return;
    pkObject->OnVisible(*this);
}
