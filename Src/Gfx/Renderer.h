#pragma once

#include "Gfx/ObjectLoader.h"

#include <memory>
#include <vector>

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

private:
    std::unique_ptr<CObjectLoader> m_pObjectLoader;
    std::vector<CObject*> m_vpObjects;
};
} // namespace Gfx
