#pragma once

#include "Sdk/Common/ClassDesc.h"

#include <vector>

class NiAVObject;
class NiGeometry;

namespace Gfx
{
struct CRenderPassParams;
namespace Win32
{
class CRenderer;
}

// What a pass is made with; its subclasses add what their pass needs.
class CRenderPassInit
{
public:
    virtual ~CRenderPassInit() = default;
    Win32::CRenderer* m_pRenderer = nullptr;
};

// One step of the frame: it draws what the culler found, in its own way,
// from the scene objects registered with it.
class CRenderPass
{
    SDK_CLASS_DESC_ROOT(CRenderPass)

public:
    CRenderPass() = default;
    virtual ~CRenderPass() = default;
    CRenderPass(const CRenderPass&) = delete;
    CRenderPass& operator=(const CRenderPass&) = delete;

    virtual bool Init(const CRenderPassInit& kInit);
    virtual void Release();
    // The object, then every child slot of a node whose object was taken.
    virtual void AddNode(NiAVObject* pNode);
    virtual void RemoveNode(NiAVObject* pNode);
    virtual void Render(const CRenderPassParams& kParams) = 0;
    virtual bool AddObject(NiAVObject* pObject) = 0;
    // Removes every occurrence; true.
    virtual bool RemoveObject(NiAVObject* pObject);

    const std::vector<NiAVObject*>& GetObjects() const { return m_vpObjects; }
    Win32::CRenderer* GetRenderer() const { return m_pRenderer; }

protected:
    // Not counted: the game keeps what it registers alive until removed.
    std::vector<NiAVObject*> m_vpObjects;
    std::vector<NiGeometry*> m_vpOpaque;
    std::vector<NiGeometry*> m_vpAlpha;
    Win32::CRenderer* m_pRenderer = nullptr;
};
} // namespace Gfx
