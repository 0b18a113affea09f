#pragma once

#include "Gfx/ObjectLoader.h"
#include "Platform/Gamebryo/NiProperty.h"

#include <memory>
#include <vector>

namespace Sdk
{
class CDataTree;
}

namespace Gfx
{
class CObject;

// The part of the game renderer that models need: the object loader it owns
// and the objects it shows. Drawing joins it with the device.
class CRenderer
{
public:
    CRenderer();
    virtual ~CRenderer();
    CRenderer(const CRenderer&) = delete;
    CRenderer& operator=(const CRenderer&) = delete;

    CObjectLoader* GetObjectLoader() const { return m_pObjectLoader.get(); }
    virtual void AddObject(CObject* pObject);
    virtual void RemoveObject(CObject* pObject);
    const std::vector<CObject*>& GetObjects() const { return m_vpObjects; }

    // The one fog property every registered node shares, from the "Fog"
    // child of the renderer's settings ("Color" (r,g,b), "Depth").
    virtual bool InitFog(const Sdk::CDataTree* pSettings);
    // Always true; a null node gives a black fog of depth 1.
    virtual bool SetFog(const Sdk::CDataTree* pFogSettings);
    // Gives the node the global fog unless it carries a fog of its own.
    virtual void ApplyFog(NiNode* pNode);
    // Takes the global fog off the node; a fog of its own stays.
    virtual void RemoveFog(NiNode* pNode);
    NiFogProperty* GetGlobalFog() const { return m_spGlobalFog; }
    void ReleaseFog() { m_spGlobalFog = nullptr; }
    // Also the colour of the global fog.
    virtual void SetBackgroundColor(const NiColorA& kColor);
    const NiColorA& GetBackgroundColor() const { return m_kBackgroundColor; }

private:
    std::unique_ptr<CObjectLoader> m_pObjectLoader;
    std::vector<CObject*> m_vpObjects;
    NiColorA m_kBackgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
    NiFogPropertyPtr m_spGlobalFog;
};
} // namespace Gfx
