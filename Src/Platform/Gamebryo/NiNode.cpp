/*
 * Keeps the parent and child links of the scene graph in step and walks the tree for updates,
 * culling, name look-ups and streaming. SetAt and DetachChildAt change a slot and the child's
 * parent pointer together. Effects are linked on both sides: the node holds a counted reference,
 * the effect lists the node, and an attach or detach on one side calls the other until both agree.
 * Loading fills the two arrays in Stream, and PostLink then sets the parent pointers and joins the
 * effects.
 */
#include "Platform/Gamebryo/NiNode.h"

#include "Platform/Gamebryo/NiArchive.h"
#include "Platform/Gamebryo/NiCullingProcess.h"
#include "Platform/Gamebryo/NiLight.h"

#include <algorithm>

NiImplementStreamable(NiNode, NiAVObject);

NiNode::~NiNode()
{
    // Children are released one level at a time by their own destructors;
    // their parent pointer is cleared first so none points here afterwards.
    for (NiAVObjectPtr& spChild : m_vChildren)
    {
        // A child whose parent is by now another node keeps that link.
        if (spChild && spChild->GetParent() == this)
            spChild->SetParent(nullptr);
    }
    // ForgetAffectedNode makes no call back. DetachAffectedNode would call DetachEffect, which
    // erases from the vector this loop is walking.
    for (const NiDynamicEffectPtr& spEffect : m_vspEffects)
    {
        // Slots of a refused file are never linked and stay empty.
        if (spEffect)
            spEffect->ForgetAffectedNode(this);
    }
}

unsigned int NiNode::GetChildCount() const
{
    unsigned int uiCount = 0;
    for (const NiAVObjectPtr& spChild : m_vChildren)
        uiCount += spChild ? 1 : 0;
    return uiCount;
}

void NiNode::AttachChild(NiAVObject* pkChild, bool bFirstAvail)
{
    if (!pkChild)
        return;
    if (bFirstAvail)
    {
        // With slots A, empty, C the child lands in slot 1; with bFirstAvail false it goes to a
        // new slot 3.
        for (unsigned int i = 0; i < m_vChildren.size(); ++i)
        {
            if (!m_vChildren[i])
            {
                SetAt(i, pkChild);
                return;
            }
        }
    }
    SetAt(GetArrayCount(), pkChild);
}

void NiNode::SetAt(unsigned int uiIndex, NiAVObject* pkChild)
{
    // Hold the child while it leaves its old parent, which may drop the last count.
    NiAVObjectPtr spChild = pkChild;
    // Detaching empties a slot without shrinking the array, so uiIndex stays valid even when the
    // old parent is this node.
    if (pkChild && pkChild->GetParent())
        pkChild->GetParent()->DetachChild(pkChild);
    // Slots skipped by the growth stay empty: index 5 on a two-slot array gives six slots, with 2
    // to 4 empty.
    if (uiIndex >= m_vChildren.size())
        m_vChildren.resize(uiIndex + 1);
    // spOld keeps the displaced child alive until the return, after its parent pointer and slot
    // are cleared.
    NiAVObjectPtr spOld = m_vChildren[uiIndex];
    if (spOld && spOld->GetParent() == this)
        spOld->SetParent(nullptr);
    m_vChildren[uiIndex] = pkChild;
    if (pkChild)
        pkChild->SetParent(this);
}

NiAVObjectPtr NiNode::DetachChild(NiAVObject* pkChild)
{
    // A null argument matches the first empty slot, which changes nothing and still answers null.
    for (unsigned int i = 0; i < m_vChildren.size(); ++i)
    {
        if (m_vChildren[i] == pkChild)
            return DetachChildAt(i);
    }
    return nullptr;
}

NiAVObjectPtr NiNode::DetachChildAt(unsigned int uiIndex)
{
    if (uiIndex >= m_vChildren.size())
        return nullptr;
    NiAVObjectPtr spChild = std::move(m_vChildren[uiIndex]);
    // The slot stays in the array, so the indices of the other children don't shift.
    m_vChildren[uiIndex] = nullptr;
    if (spChild)
        spChild->SetParent(nullptr);
    return spChild;
}

void NiNode::AttachEffect(NiDynamicEffect* pkEffect)
{
    if (pkEffect && std::find(m_vspEffects.begin(), m_vspEffects.end(), pkEffect) == m_vspEffects.end())
    {
        // Listed before the effect is told: AttachAffectedNode may call back into AttachEffect,
        // and the find above then ends the recursion.
        m_vspEffects.emplace_back(pkEffect);
        pkEffect->AttachAffectedNode(this);
    }
}

void NiNode::DetachEffect(NiDynamicEffect* pkEffect)
{
    auto it = std::find(m_vspEffects.begin(), m_vspEffects.end(), pkEffect);
    if (it == m_vspEffects.end())
        return;
    // The list may hold the last count on the effect.
    NiDynamicEffectPtr spKeep = pkEffect;
    // Erased before the effect is told, so a call back into DetachEffect finds nothing and
    // returns.
    m_vspEffects.erase(it);
    pkEffect->DetachAffectedNode(this);
}

void NiNode::UpdateDownwardPass(float fTime, bool bUpdateControllers)
{
    // The node's bound is its children's, so it is made once, after them.
    if (bUpdateControllers)
        RunControllers(fTime);
    UpdateWorldData();
    for (const NiAVObjectPtr& spChild : m_vChildren)
    {
        if (spChild)
            spChild->UpdateDownwardPass(fTime, bUpdateControllers);
    }
    UpdateWorldBound();
}

void NiNode::UpdatePropertiesDownward(const NiPropertyState& kParentState)
{
    // The children are handed m_kPropertyState, not kParentState, so the base class's pass comes
    // before the loop.
    NiAVObject::UpdatePropertiesDownward(kParentState);
    for (const NiAVObjectPtr& spChild : m_vChildren)
    {
        if (spChild)
            spChild->UpdatePropertiesDownward(m_kPropertyState);
    }
}

void NiNode::UpdateEffectsDownward(const std::vector<NiDynamicEffectPtr>& vspParentEffects)
{
    NiAVObject::UpdateEffectsDownward(vspParentEffects);
    for (const NiAVObjectPtr& spChild : m_vChildren)
    {
        if (spChild)
            spChild->UpdateEffectsDownward(m_vspEffectState);
    }
}

void NiNode::UpdateWorldBound()
{
    NiBound kBound;
    for (const NiAVObjectPtr& spChild : m_vChildren)
    {
        if (spChild)
            kBound.Merge(spChild->GetWorldBound());
    }
    m_kWorldBound = kBound;
}

void NiNode::OnVisible(NiCullingProcess& kCuller)
{
    for (const NiAVObjectPtr& spChild : m_vChildren)
    {
        if (spChild)
            kCuller.Process(spChild);
    }
}

NiAVObject* NiNode::GetObjectByName(const std::string& strName)
{
    // Depth first: this node wins over its descendants, and an earlier slot's whole subtree over a
    // later slot.
    if (NiAVObject* pkSelf = NiAVObject::GetObjectByName(strName))
        return pkSelf;
    for (const NiAVObjectPtr& spChild : m_vChildren)
    {
        if (!spChild)
            continue;
        if (NiAVObject* pkFound = spChild->GetObjectByName(strName))
            return pkFound;
    }
    return nullptr;
}

void NiNode::Stream(NiArchive& kArchive)
{
    NiAVObject::Stream(kArchive);
    kArchive.RefArray(m_vChildren, true);
    kArchive.RefArray(m_vspEffects);
}

void NiNode::PostLink()
{
    NiAVObject::PostLink();
    for (NiAVObjectPtr& spChild : m_vChildren)
    {
        if (spChild)
            spChild->SetParent(this);
    }
    std::vector<NiDynamicEffectPtr> vspEffects;
    // AttachEffect ignores an effect that is already listed, so the list is emptied and rebuilt
    // through it. That tells each effect about this node and drops nulls and duplicates.
    vspEffects.swap(m_vspEffects);
    for (NiDynamicEffect* pkEffect : vspEffects)
        AttachEffect(pkEffect);
}
