#pragma once

#include "Platform/Gamebryo/NiRTTI.h"
#include "Platform/Gamebryo/NiRefObject.h"
#include "Platform/Gamebryo/NiSmartPointer.h"

#include <string>
#include <vector>

class NiArchive;
class NiCloningProcess;

NiSmartPointer(NiObject);

// Root of the engine's described objects. Every streamable class describes
// its fields once, in Stream, for loading, saving and cloning alike.
class NiObject : public NiRefObject
{
public:
    static const NiRTTI ms_RTTI;
    virtual const NiRTTI* GetRTTI() const { return &ms_RTTI; }

    template <class T> bool IsKindOf() const { return GetRTTI()->IsKindOf(&T::ms_RTTI); }

    // The fields in file order. Classes call their base first.
    virtual void Stream(NiArchive& kArchive);
    // Runs once every reference of the object is in place (parents, targets).
    virtual void PostLink() {}
    // Data the engine shares between a model and its clones.
    virtual bool IsSharedOnClone() const { return false; }

    // A copy made by the cloning process; shared data comes back as itself.
    // The process holds the copy while it lives.
    NiObject* Clone(NiCloningProcess& kProcess);
    // A copy made by a process of its own, held for the caller.
    NiObjectPtr Clone();
};

// The class names a stream may create, and their factories. Every block type
// of the engine is registered before the first look-up.
class NiFactoryRegistry
{
public:
    using CreateFunction = NiObject* (*)();
    static void Register(const char* pcName, CreateFunction pfnCreate);
    // Null for a name nothing registered.
    static NiObject* Create(const std::string& strName);
    static bool IsRegistered(const std::string& strName);
};

// Defines a streamable class's record; its factory entry is in the engine's
// one table of block types (NiStreamableTypes.cpp), so that what a stream can
// read never depends on which objects the linker kept.
#define NiImplementStreamable(classname, baseclassname) NiImplementRTTI(classname, baseclassname)

class NiExtraData;
class NiTimeController;
NiSmartPointer(NiExtraData);
NiSmartPointer(NiTimeController);

// An object with a name, extra data and a chain of time controllers.
class NiObjectNET : public NiObject
{
    NiDeclareRTTI;

public:
    NiObjectNET();
    ~NiObjectNET() override;

    // An object without a name answers null.
    const char* GetName() const { return m_strName.empty() ? nullptr : m_strName.c_str(); }
    const std::string& GetNameString() const { return m_strName; }
    void SetName(const char* pcName) { m_strName = pcName ? pcName : ""; }
    void SetName(const std::string& strName) { m_strName = strName; }

    unsigned int GetExtraDataSize() const { return static_cast<unsigned int>(m_vspExtraData.size()); }
    NiExtraData* GetExtraDataAt(unsigned int uiIndex) const;
    // The first extra data of that name, or null.
    NiExtraData* GetExtraData(const std::string& strName) const;
    // False for null or for a named extra data whose name is already used.
    bool AddExtraData(NiExtraData* pkExtra);
    bool AddExtraData(const std::string& strName, NiExtraData* pkExtra);
    bool RemoveExtraData(const std::string& strName);
    bool RemoveExtraDataAt(unsigned int uiIndex);
    void RemoveAllExtraData();

    NiTimeController* GetControllers() const;
    // Puts the controller at the head of the chain and makes this its target.
    void PrependController(NiTimeController* pkController);
    void RemoveController(NiTimeController* pkController);
    void RemoveAllControllers();
    template <class T> T* GetController() const;

    void Stream(NiArchive& kArchive) override;
    void PostLink() override;

protected:
    std::string m_strName;
    std::vector<NiExtraDataPtr> m_vspExtraData;
    NiTimeControllerPtr m_spControllers;
};
