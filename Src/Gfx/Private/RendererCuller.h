#pragma once

#include "Platform/Gamebryo/NiCullingProcess.h"

namespace Gfx
{
struct CRenderContext;

namespace Private
{
// The geometry of a scene the frame's camera sees, read by the passes.
class CRendererCuller
{
public:
    explicit CRendererCuller(NiCamera* pCamera = nullptr) : m_pCamera(pCamera), m_kCuller(&m_kFound) {}
    virtual ~CRendererCuller() = default;
    CRendererCuller(const CRendererCuller&) = delete;
    CRendererCuller& operator=(const CRendererCuller&) = delete;

    virtual void SetContext(const CRenderContext&) {}
    // Appends the visible geometry of the scene; nothing without a camera.
    virtual void Cull(NiAVObject* pScene);
    virtual void Reset() { m_kVisible.RemoveAll(); }

    // The frame's steps: camera, reset, context, cull.
    void CullFrame(const CRenderContext& kContext);

    NiCamera* GetCamera() const { return m_pCamera; }
    void SetCamera(NiCamera* pCamera) { m_pCamera = pCamera; }
    const NiVisibleArray& GetVisibleSet() const { return m_kVisible; }

private:
    NiCamera* m_pCamera;
    NiVisibleArray m_kVisible;
    // What the engine's process found last; it starts its set afresh.
    NiVisibleArray m_kFound;
    NiCullingProcess m_kCuller;
};
} // namespace Private
} // namespace Gfx
