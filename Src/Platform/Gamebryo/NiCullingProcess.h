#pragma once

#include "Platform/Gamebryo/NiCamera.h"
#include "Platform/Gamebryo/NiGeometry.h"

#include <vector>

// The geometry a camera sees in one frame, in the order it was met.
class NiVisibleArray
{
public:
    void Add(NiGeometry* pkGeometry) { m_vpkObjects.push_back(pkGeometry); }
    void RemoveAll() { m_vpkObjects.clear(); }
    unsigned int GetCount() const { return static_cast<unsigned int>(m_vpkObjects.size()); }
    NiGeometry* GetAt(unsigned int uiIndex) const { return m_vpkObjects[uiIndex]; }
    const std::vector<NiGeometry*>& GetObjects() const { return m_vpkObjects; }

private:
    std::vector<NiGeometry*> m_vpkObjects;
};

// Walks a scene from its root and keeps the geometry whose world bound is
// not wholly outside the camera's frustum. Application-culled objects are
// skipped with their subtrees. The scene's world data must be up to date.
class NiCullingProcess
{
public:
    explicit NiCullingProcess(NiVisibleArray* pkVisibleSet = nullptr);
    virtual ~NiCullingProcess() = default;

    void SetCamera(NiCamera* pkCamera);
    NiCamera* GetCamera() const { return m_pkCamera; }
    NiVisibleArray& GetVisibleSet() { return *m_pkVisibleSet; }

    // Clears the visible set, then culls the scene against the camera.
    void Cull(NiCamera* pkCamera, NiAVObject* pkScene, NiVisibleArray* pkVisibleSet);
    virtual void Process(NiAVObject* pkObject);
    bool IsVisible(const NiBound& kBound) const;

private:
    NiVisibleArray m_kOwnSet;
    NiVisibleArray* m_pkVisibleSet;
    NiCamera* m_pkCamera = nullptr;
    NiPlane m_akPlanes[6];
};
