/*
 * Places one scene object in the world and works out which properties and effects are in force on
 * it. Update runs the controllers, which may change the local transform, then derives the world
 * transform and the bound, and lastly refreshes the ancestors' bounds. UpdateProperties and
 * UpdateEffects gather state from the root down to the parent and hand it to virtual downward
 * passes, which store the result on the object. Attaching or removing a property does not refresh
 * that stored state, so callers run UpdateProperties afterwards.
 */
#include "Platform/Gamebryo/NiAVObject.h"

#include "Platform/Gamebryo/NiArchive.h"
#include "Platform/Gamebryo/NiLight.h"
#include "Platform/Gamebryo/NiNode.h"
#include "Platform/Gamebryo/NiTimeController.h"

#include <algorithm>

NiImplementRTTI(NiAVObject, NiObjectNET);

NiAVObject::NiAVObject() = default;

NiAVObject::~NiAVObject() = default;

void NiAVObject::AttachProperty(NiProperty* pkProperty)
{
    if (!pkProperty)
        return;
    // Holds a count of its own until the property sits in its slot.
    NiPropertyPtr spKeep = pkProperty;
    for (NiPropertyPtr& spProperty : m_vspProperties)
    {
        if (spProperty && spProperty->Type() == pkProperty->Type())
        {
            spProperty = pkProperty;
            return;
        }
    }
    m_vspProperties.emplace_back(pkProperty);
}

NiPropertyPtr NiAVObject::RemoveProperty(int iType)
{
    for (size_t i = 0; i < m_vspProperties.size(); ++i)
    {
        if (m_vspProperties[i] && m_vspProperties[i]->Type() == iType)
        {
            // This copy keeps the property alive through the erase and hands its count to the
            // caller.
            NiPropertyPtr spRemoved = m_vspProperties[i];
            m_vspProperties.erase(m_vspProperties.begin() + static_cast<std::ptrdiff_t>(i));
            return spRemoved;
        }
    }
    return nullptr;
}

NiProperty* NiAVObject::GetProperty(int iType) const
{
    for (const NiPropertyPtr& spProperty : m_vspProperties)
    {
        if (spProperty && spProperty->Type() == iType)
            return spProperty;
    }
    return nullptr;
}

// Reads the parent's world transform without recomputing it, so the ancestors must already be up
// to date.
void NiAVObject::Update(float fTime, bool bUpdateControllers)
{
    UpdateDownwardPass(fTime, bUpdateControllers);
    // The new bound of this subtree changes its ancestors' bounds.
    for (NiNode* pkParent = m_pkParent; pkParent; pkParent = pkParent->GetParent())
        pkParent->UpdateWorldBound();
}

// A later call overrides an earlier one for the same type, which is why callers apply the root
// first and the object last. Empty entries and types outside the array are skipped.
void NiPropertyState::Apply(const std::vector<NiPropertyPtr>& vspProperties)
{
    for (const NiPropertyPtr& spProperty : vspProperties)
    {
        const int iType = spProperty ? spProperty->Type() : -1;
        if (iType >= 0 && iType < NiProperty::MAX_TYPES)
            m_aspProperties[static_cast<size_t>(iType)] = spProperty;
    }
}

namespace
{
// The object's ancestors, from the root down to its parent.
std::vector<NiNode*> AncestorsFromRoot(NiNode* pkParent)
{
    std::vector<NiNode*> vpkAncestors;
    for (NiNode* pkNode = pkParent; pkNode; pkNode = pkNode->GetParent())
        vpkAncestors.push_back(pkNode);
    // The walk up collects the parent first; reversing it puts the root first.
    return {vpkAncestors.rbegin(), vpkAncestors.rend()};
}

void AddSwitchedOnEffects(const NiNode& kNode, std::vector<NiDynamicEffectPtr>& vspEffects)
{
    for (NiDynamicEffect* pkEffect : kNode.GetEffectList())
    {
        // An effect attached to several ancestors is listed once, at the place nearest the root.
        if (pkEffect && pkEffect->GetSwitch() &&
            std::find(vspEffects.begin(), vspEffects.end(), pkEffect) == vspEffects.end())
            vspEffects.emplace_back(pkEffect);
    }
}
} // namespace

void NiAVObject::UpdateProperties()
{
    NiPropertyState kState;
    for (NiNode* pkAncestor : AncestorsFromRoot(m_pkParent))
        kState.Apply(pkAncestor->GetProperties());
    UpdatePropertiesDownward(kState);
}

void NiAVObject::UpdatePropertiesDownward(const NiPropertyState& kParentState)
{
    m_kPropertyState = kParentState;
    m_kPropertyState.Apply(m_vspProperties);
}

void NiAVObject::UpdateEffects()
{
    std::vector<NiDynamicEffectPtr> vspEffects;
    for (NiNode* pkAncestor : AncestorsFromRoot(m_pkParent))
        AddSwitchedOnEffects(*pkAncestor, vspEffects);
    UpdateEffectsDownward(vspEffects);
}

// UpdateEffects gathers from the ancestors only, so a node's own effects are added here.
void NiAVObject::UpdateEffectsDownward(const std::vector<NiDynamicEffectPtr>& vspParentEffects)
{
    m_vspEffectState = vspParentEffects;
    if (const NiNode* pkNode = NiDynamicCast<NiNode>(this))
        AddSwitchedOnEffects(*pkNode, m_vspEffectState);
}

void NiAVObject::UpdateWorldData()
{
    if (m_pkParent)
        m_kWorld.SetProduct(m_pkParent->GetWorldTransform(), m_kLocal);
    else
        m_kWorld = m_kLocal;
}

void NiAVObject::RunControllers(float fTime)
{
    for (NiTimeController* pk = m_spControllers; pk; pk = pk->GetNext())
        pk->Update(fTime);
    for (const NiPropertyPtr& spProperty : m_vspProperties)
    {
        for (NiTimeController* pk = spProperty ? spProperty->GetControllers() : nullptr; pk; pk = pk->GetNext())
            pk->Update(fTime);
    }
}

// The order matters: controllers set the local transform, the world transform is built from it,
// and the bound comes after both.
void NiAVObject::UpdateDownwardPass(float fTime, bool bUpdateControllers)
{
    if (bUpdateControllers)
        RunControllers(fTime);
    UpdateWorldData();
    UpdateWorldBound();
}

NiAVObject* NiAVObject::GetObjectByName(const std::string& strName)
{
    return m_strName == strName ? this : nullptr;
}

// The order of these calls is the file layout. World data is not streamed, so a loaded object
// needs an Update.
void NiAVObject::Stream(NiArchive& kArchive)
{
    NiObjectNET::Stream(kArchive);
    kArchive.U16(m_usFlags);
    kArchive.Point3(m_kLocal.m_Translate);
    kArchive.Matrix3(m_kLocal.m_Rotate);
    kArchive.F32(m_kLocal.m_fScale);
    kArchive.RefArray(m_vspProperties);
    kArchive.Ref(m_spCollisionObject);
}
