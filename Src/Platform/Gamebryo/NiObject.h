#pragma once

#include "Platform/Gamebryo/NiRTTI.h"
#include "Platform/Gamebryo/NiRefObject.h"
#include "Platform/Gamebryo/NiSmartPointer.h"

#include <string>

NiSmartPointer(NiObject);

// Root of the engine's described objects.
class NiObject : public NiRefObject
{
public:
    static const NiRTTI ms_RTTI;
    virtual const NiRTTI* GetRTTI() const { return &ms_RTTI; }

    template <class T> bool IsKindOf() const { return GetRTTI()->IsKindOf(&T::ms_RTTI); }
};

NiSmartPointer(NiObjectNET);

// An object with a name (extra data and controllers join it later).
class NiObjectNET : public NiObject
{
    NiDeclareRTTI;

public:
    // An object without a name answers null.
    const char* GetName() const { return m_strName.empty() ? nullptr : m_strName.c_str(); }
    void SetName(const char* pcName) { m_strName = pcName ? pcName : ""; }

private:
    std::string m_strName;
};
