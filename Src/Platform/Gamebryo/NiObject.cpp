/*
 * Implements the factory table that turns class names into new objects, the entry points for
 * cloning, and the extra data and controllers of named objects. The table is shared by the whole
 * process and starts out with the engine's block types. Controllers form a singly linked chain of
 * counted references from m_spControllers through each one's next pointer, while a controller's
 * target points back at its owner. Adding and removing update both directions, and PostLink fills
 * in targets still missing after a load.
 */
#include "Platform/Gamebryo/NiObject.h"

#include "Platform/Gamebryo/NiArchive.h"
#include "Platform/Gamebryo/NiCloningProcess.h"
#include "Platform/Gamebryo/NiExtraData.h"
#include "Platform/Gamebryo/NiTimeController.h"

#include "Platform/Gamebryo/NiStreamableTypes.h"

#include <map>

NiImplementRootRTTI(NiObject);
NiImplementRTTI(NiObjectNET, NiObject);

namespace
{
std::map<std::string, NiFactoryRegistry::CreateFunction>& GetFactories()
{
    // Built on the first call, so Register works even from another source file's static
    // initialiser, whatever order those run in.
    static std::map<std::string, NiFactoryRegistry::CreateFunction> s_kFactories = NiGetEngineBlockTypes();
    return s_kFactories;
}
} // namespace

void NiFactoryRegistry::Register(const char* pcName, CreateFunction pfnCreate)
{
    // Registering a name again replaces its factory, the engine's own included.
    GetFactories()[pcName] = pfnCreate;
}

NiObject* NiFactoryRegistry::Create(const std::string& strName)
{
    auto it = GetFactories().find(strName);
    return it == GetFactories().end() ? nullptr : it->second();
}

bool NiFactoryRegistry::IsRegistered(const std::string& strName)
{
    return GetFactories().count(strName) != 0;
}

void NiObject::Stream(NiArchive&) {}

NiObject* NiObject::Clone(NiCloningProcess& kProcess)
{
    return kProcess.CloneObject(this);
}

NiObjectPtr NiObject::Clone()
{
    NiCloningProcess kProcess;
    // The returned pointer takes its count before kProcess, which also holds the copy, is
    // destroyed.
    return Clone(kProcess);
}

NiObjectNET::NiObjectNET() = default;

NiObjectNET::~NiObjectNET()
{
    // A controller held elsewhere can outlive this object, so its target must not go on pointing
    // here.
    RemoveAllControllers();
}

NiExtraData* NiObjectNET::GetExtraDataAt(unsigned int uiIndex) const
{
    return uiIndex < m_vspExtraData.size() ? m_vspExtraData[uiIndex].Get() : nullptr;
}

NiExtraData* NiObjectNET::GetExtraData(const std::string& strName) const
{
    for (const NiExtraDataPtr& spExtra : m_vspExtraData)
    {
        if (spExtra && spExtra->GetNameString() == strName)
            return spExtra;
    }
    return nullptr;
}

bool NiObjectNET::AddExtraData(NiExtraData* pkExtra)
{
    if (!pkExtra)
        return false;
    if (!pkExtra->GetNameString().empty() && GetExtraData(pkExtra->GetNameString()))
        return false;
    m_vspExtraData.emplace_back(pkExtra);
    return true;
}

bool NiObjectNET::AddExtraData(const std::string& strName, NiExtraData* pkExtra)
{
    if (!pkExtra)
        return false;
    // If the name is taken, an object nobody else holds is deleted on return; one that is held
    // keeps its new name.
    NiExtraDataPtr spKeep = pkExtra;
    pkExtra->SetName(strName);
    return AddExtraData(pkExtra);
}

bool NiObjectNET::RemoveExtraData(const std::string& strName)
{
    for (size_t i = 0; i < m_vspExtraData.size(); ++i)
    {
        if (m_vspExtraData[i] && m_vspExtraData[i]->GetNameString() == strName)
            return RemoveExtraDataAt(static_cast<unsigned int>(i));
    }
    return false;
}

bool NiObjectNET::RemoveExtraDataAt(unsigned int uiIndex)
{
    if (uiIndex >= m_vspExtraData.size())
        return false;
    // Later entries move down by one, so indices taken before the call are stale.
    m_vspExtraData.erase(m_vspExtraData.begin() + uiIndex);
    return true;
}

NiTimeController* NiObjectNET::GetControllers() const
{
    return m_spControllers;
}

void NiObjectNET::PrependController(NiTimeController* pkController)
{
    if (!pkController)
        return;
    NiTimeControllerPtr spKeep = pkController;
    // The new controller takes hold of the old chain before the head lets go of it.
    pkController->SetNext(m_spControllers);
    m_spControllers = pkController;
    pkController->SetTargetPointer(this);
}

void NiObjectNET::RemoveController(NiTimeController* pkController)
{
    NiTimeControllerPtr spPrevious;
    for (NiTimeControllerPtr sp = m_spControllers; sp; sp = sp->GetNext())
    {
        if (sp != pkController)
        {
            spPrevious = sp;
            continue;
        }
        // The chain is joined around the controller while its next pointer is still set; sp keeps
        // it alive until the return.
        if (spPrevious)
            spPrevious->SetNext(sp->GetNext());
        else
            m_spControllers = sp->GetNext();
        sp->SetNext(nullptr);
        sp->SetTargetPointer(nullptr);
        return;
    }
}

void NiObjectNET::RemoveAllControllers()
{
    // Unlinked one at a time, so a long chain never recurses in destructors.
    NiTimeControllerPtr sp = std::move(m_spControllers);
    m_spControllers = nullptr;
    while (sp)
    {
        NiTimeControllerPtr spNext = sp->GetNext();
        sp->SetNext(nullptr);
        // A controller in this chain may have another target, which is left alone.
        if (sp->GetTarget() == this)
            sp->SetTargetPointer(nullptr);
        sp = spNext;
    }
}

void NiObjectNET::Stream(NiArchive& kArchive)
{
    NiObject::Stream(kArchive);
    kArchive.String(m_strName);
    kArchive.RefArray(m_vspExtraData);
    kArchive.Ref(m_spControllers);
}

void NiObjectNET::PostLink()
{
    for (NiTimeController* pk = m_spControllers; pk; pk = pk->GetNext())
    {
        // A target that is already set is kept.
        if (!pk->GetTarget())
            pk->SetTargetPointer(this);
    }
}

void NiObjectNET::RemoveAllExtraData()
{
    m_vspExtraData.clear();
}
