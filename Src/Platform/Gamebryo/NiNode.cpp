#include "Platform/Gamebryo/NiNode.h"

NiNode::~NiNode()
{
    for (NiAVObjectPtr& spChild : m_vChildren)
    {
        if (spChild && spChild->GetParent() == this)
            spChild->SetParent(nullptr);
    }
}

unsigned int NiNode::GetChildCount() const
{
    unsigned int uiCount = 0;
    for (const NiAVObjectPtr& spChild : m_vChildren)
        uiCount += spChild ? 1 : 0;
    return uiCount;
}

NiAVObject* NiNode::GetAt(unsigned int uiIndex) const
{
    return uiIndex < m_vChildren.size() ? m_vChildren[uiIndex].Get() : nullptr;
}

void NiNode::AttachChild(NiAVObject* pkChild)
{
    if (!pkChild)
        return;
    for (unsigned int i = 0; i < m_vChildren.size(); ++i)
    {
        if (!m_vChildren[i])
        {
            SetAt(i, pkChild);
            return;
        }
    }
    SetAt(GetArrayCount(), pkChild);
}

void NiNode::SetAt(unsigned int uiIndex, NiAVObject* pkChild)
{
    // Hold the child while it leaves its old parent, which may drop the last count.
    NiAVObjectPtr spChild = pkChild;
    if (pkChild && pkChild->GetParent())
        pkChild->GetParent()->DetachChild(pkChild);
    if (uiIndex >= m_vChildren.size())
        m_vChildren.resize(uiIndex + 1);
    NiAVObjectPtr spOld = m_vChildren[uiIndex];
    if (spOld && spOld->GetParent() == this)
        spOld->SetParent(nullptr);
    m_vChildren[uiIndex] = pkChild;
    if (pkChild)
        pkChild->SetParent(this);
}

NiAVObjectPtr NiNode::DetachChild(NiAVObject* pkChild)
{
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
    m_vChildren[uiIndex] = nullptr;
    if (spChild)
        spChild->SetParent(nullptr);
    return spChild;
}
