#pragma once

#include "Platform/Gamebryo/NiAVObject.h"
#include "Platform/Gamebryo/NiLight.h"

#include <vector>

NiSmartPointer(NiNode);

// A scene-graph node: child slots that may be empty. Each filled slot holds a
// counted reference to its child.
class NiNode : public NiAVObject
{
    NiDeclareRTTI;

public:
    ~NiNode() override;

    // Slots, empty ones included.
    unsigned int GetArrayCount() const { return static_cast<unsigned int>(m_vChildren.size()); }
    unsigned int GetChildCount() const;
    NiAVObject* GetAt(unsigned int uiIndex) const
    {
        return uiIndex < m_vChildren.size() ? m_vChildren[uiIndex].Get() : nullptr;
    }

    // Puts the child in the first empty slot, or a new one; a child already
    // under another node is moved.
    void AttachChild(NiAVObject* pkChild, bool bFirstAvail = true);
    // Fills a given slot, growing the array as needed.
    void SetAt(unsigned int uiIndex, NiAVObject* pkChild);
    // Empties the child's slot; answers the child (alive while the caller holds it).
    NiAVObjectPtr DetachChild(NiAVObject* pkChild);
    NiAVObjectPtr DetachChildAt(unsigned int uiIndex);

    // Lights and other effects that light this subtree; the node holds them.
    const std::vector<NiDynamicEffectPtr>& GetEffectList() const { return m_vspEffects; }
    void AttachEffect(NiDynamicEffect* pkEffect);
    void DetachEffect(NiDynamicEffect* pkEffect);

    void UpdateDownwardPass(float fTime, bool bUpdateControllers) override;
    void UpdatePropertiesDownward(const NiPropertyState& kParentState) override;
    void UpdateEffectsDownward(const std::vector<NiDynamicEffectPtr>& vspParentEffects) override;
    void UpdateWorldBound() override;
    void OnVisible(NiCullingProcess& kCuller) override;
    NiAVObject* GetObjectByName(const std::string& strName) override;

    void Stream(NiArchive& kArchive) override;
    void PostLink() override;

private:
    std::vector<NiAVObjectPtr> m_vChildren;
    std::vector<NiDynamicEffectPtr> m_vspEffects;
};
