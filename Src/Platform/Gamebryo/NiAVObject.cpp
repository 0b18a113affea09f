#include "Platform/Gamebryo/NiAVObject.h"

#include "Platform/Gamebryo/NiArchive.h"
#include "Platform/Gamebryo/NiNode.h"
#include "Platform/Gamebryo/NiTimeController.h"

NiImplementRTTI(NiAVObject, NiObjectNET);

NiAVObject::NiAVObject() = default;

NiAVObject::~NiAVObject() = default;

void NiAVObject::AttachProperty(NiProperty* pkProperty)
{
    if (!pkProperty)
        return;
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

void NiAVObject::Update(float fTime, bool bUpdateControllers)
{
    UpdateDownwardPass(fTime, bUpdateControllers);
    // The new bound of this subtree changes its ancestors' bounds.
    for (NiNode* pkParent = m_pkParent; pkParent; pkParent = pkParent->GetParent())
        pkParent->UpdateWorldBound();
}

void NiAVObject::UpdateProperties() {}

void NiAVObject::UpdateEffects() {}

void NiAVObject::UpdateWorldData()
{
    m_kWorld = m_pkParent ? m_pkParent->GetWorldTransform() * m_kLocal : m_kLocal;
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
