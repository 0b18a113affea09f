#pragma once

#include "Platform/Gamebryo/NiObject.h"

class NiNode;
NiSmartPointer(NiAVObject);

// An object placed in the scene graph; its parent does not hold a count on it
// from this side, the parent's child slot does.
class NiAVObject : public NiObjectNET
{
    NiDeclareRTTI;

public:
    NiNode* GetParent() const { return m_pkParent; }

protected:
    friend class NiNode;
    void SetParent(NiNode* pkParent) { m_pkParent = pkParent; }

private:
    NiNode* m_pkParent = nullptr;
};
