#pragma once

#include "Platform/Gamebryo/NiAVObject.h"

#include <vector>

NiSmartPointer(NiCamera);

// Deprecated screen-space objects a camera may list; no block of either type
// is read.
class NiScreenPolygon : public NiObject
{
    NiDeclareRTTI;
};
class NiScreenTexture : public NiObject
{
    NiDeclareRTTI;
};
NiSmartPointer(NiScreenPolygon);
NiSmartPointer(NiScreenTexture);

// A camera looking along its world x axis (up is y, right is z), with a
// viewing frustum and a viewport.
class NiCamera : public NiAVObject
{
    NiDeclareRTTI;

public:
    NiCamera();

    const NiFrustum& GetViewFrustum() const { return m_kViewFrustum; }
    // Takes the frustum, with the near distance clamped to at least the
    // larger of far / max-far-near-ratio and the minimum near-plane distance.
    void SetViewFrustum(const NiFrustum& kFrustum);
    const NiRect& GetViewPort() const { return m_kPort; }
    void SetViewPort(const NiRect& kPort) { m_kPort = kPort; }
    float GetLODAdjust() const { return m_fLODAdjust; }
    void SetLODAdjust(float f) { m_fLODAdjust = f; }

    // Limits shared by every camera.
    static void SetMinNearPlaneDist(float f) { ms_fMinNearPlaneDist = f; }
    static float GetMinNearPlaneDist() { return ms_fMinNearPlaneDist; }
    static void SetMaxFarNearRatio(float f) { ms_fMaxFarNearRatio = f; }
    static float GetMaxFarNearRatio() { return ms_fMaxFarNearRatio; }

    // The six world planes of the frustum, normals pointing inwards, in the
    // order near, far, left, right, top, bottom.
    void GetWorldFrustumPlanes(NiPlane akPlanes[6]) const;

    // The world ray through a window pixel (x right, y down from the top-left
    // corner of a window of the given size) within the camera's viewport;
    // false for an empty window.
    bool WindowPointToRay(long lX, long lY, NiPoint3& kOrigin, NiPoint3& kDir, unsigned int uiWidth,
                          unsigned int uiHeight) const;
    // The window pixel a world point is drawn at, the inverse of
    // WindowPointToRay; false for an empty window or a point not in front of
    // the camera.
    bool WorldPointToWindow(const NiPoint3& kPoint, float& fX, float& fY, unsigned int uiWidth,
                            unsigned int uiHeight) const;

    void Stream(NiArchive& kArchive) override;

private:
    NiFrustum m_kViewFrustum;
    NiRect m_kPort;
    float m_fLODAdjust = 1.0f;
    // The scene the camera was made for; held elsewhere.
    NiAVObject* m_pkScene = nullptr;
    std::vector<NiScreenPolygonPtr> m_vspScreenPolygons;
    std::vector<NiScreenTexturePtr> m_vspScreenTextures;
    static float ms_fMinNearPlaneDist;
    static float ms_fMaxFarNearRatio;
};
