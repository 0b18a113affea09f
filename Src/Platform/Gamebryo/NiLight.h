#pragma once

#include "Platform/Gamebryo/NiAVObject.h"

#include <vector>

class NiNode;

// An effect that acts on the subtrees of the nodes it affects. A node holds
// the effects of its list; an effect points at its nodes without counts and
// forgets a node that goes. The two lists always name each other.
class NiDynamicEffect : public NiAVObject
{
    NiDeclareRTTI;

public:
    ~NiDynamicEffect() override;

    bool GetSwitch() const { return m_bSwitch; }
    void SetSwitch(bool b) { m_bSwitch = b; }
    const std::vector<NiNode*>& GetAffectedNodeList() const { return m_vpkAffectedNodes; }
    // Both sides of the link: the node's effect list and this list.
    void AttachAffectedNode(NiNode* pkNode);
    void DetachAffectedNode(NiNode* pkNode);
    void DetachAllAffectedNodes();
    // Called by a node that goes away.
    void ForgetAffectedNode(NiNode* pkNode);

    void Stream(NiArchive& kArchive) override;
    void PostLink() override;

protected:
    // An effect placed in the tree it lights keeps no effects in force: it is
    // not drawn, and holding itself would keep it alive for ever.
    void UpdateEffectsDownward(const std::vector<NiDynamicEffectPtr>&) override { m_vspEffectState.clear(); }

private:
    bool m_bSwitch = true;
    std::vector<NiNode*> m_vpkAffectedNodes;
};

class NiLight : public NiDynamicEffect
{
    NiDeclareRTTI;

public:
    float GetDimmer() const { return m_fDimmer; }
    void SetDimmer(float f) { m_fDimmer = f; }
    const NiColor& GetAmbientColor() const { return m_kAmbient; }
    void SetAmbientColor(const NiColor& k) { m_kAmbient = k; }
    const NiColor& GetDiffuseColor() const { return m_kDiffuse; }
    void SetDiffuseColor(const NiColor& k) { m_kDiffuse = k; }
    const NiColor& GetSpecularColor() const { return m_kSpecular; }
    void SetSpecularColor(const NiColor& k) { m_kSpecular = k; }
    void Stream(NiArchive& kArchive) override;

private:
    float m_fDimmer = 1.0f;
    NiColor m_kAmbient;
    NiColor m_kDiffuse{1.0f, 1.0f, 1.0f};
    NiColor m_kSpecular;
};

NiSmartPointer(NiAmbientLight);
class NiAmbientLight : public NiLight
{
    NiDeclareRTTI;
};

NiSmartPointer(NiDirectionalLight);
class NiDirectionalLight : public NiLight
{
    NiDeclareRTTI;

public:
    // The light shines along its world x axis.
    NiPoint3 GetWorldDirection() const { return m_kWorld.m_Rotate.GetCol(0); }
};
