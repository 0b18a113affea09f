/*
 * Defines named values that can be attached to an object: a base class holds the name, and each
 * subclass adds one kind of content, from a single string or number to a list of timed texts.
 * Subclasses take their content through a constructor or a setter and hand it out by getter. Each
 * class overrides Stream, the hook through which an archive handles its fields.
 */
#pragma once

#include "Platform/Gamebryo/NiMath.h"
#include "Platform/Gamebryo/NiObject.h"

#include <string>
#include <vector>

// Named data attached to an object (the modeller's user properties, colour
// constants, text keys).
class NiExtraData : public NiObject
{
    NiDeclareRTTI;

public:
    NiExtraData() = default;
    const std::string& GetNameString() const { return m_strName; }
    // The pointer belongs to the stored name and must not be kept across a SetName call or the
    // object's life.
    const char* GetName() const { return m_strName.c_str(); }
    void SetName(const std::string& strName) { m_strName = strName; }
    void Stream(NiArchive& kArchive) override;

protected:
    std::string m_strName;
};

NiSmartPointer(NiStringExtraData);
class NiStringExtraData : public NiExtraData
{
    NiDeclareRTTI;

public:
    NiStringExtraData() = default;
    // Sets the value alone; the name stays empty until SetName is called. The same holds for the
    // value constructors of the other subclasses here.
    explicit NiStringExtraData(const std::string& strValue) : m_strValue(strValue) {}
    const std::string& GetValue() const { return m_strValue; }
    void SetValue(const std::string& strValue) { m_strValue = strValue; }
    void Stream(NiArchive& kArchive) override;

private:
    std::string m_strValue;
};

NiSmartPointer(NiFloatsExtraData);
class NiFloatsExtraData : public NiExtraData
{
    NiDeclareRTTI;

public:
    NiFloatsExtraData() = default;
    // The list is taken by value and moved in, so a caller that passes a temporary or moves its
    // own vector avoids copying the floats.
    explicit NiFloatsExtraData(std::vector<float> vfValues) : m_vfValues(std::move(vfValues)) {}
    unsigned int GetCount() const { return static_cast<unsigned int>(m_vfValues.size()); }
    const std::vector<float>& GetArray() const { return m_vfValues; }
    void SetArray(std::vector<float> vfValues) { m_vfValues = std::move(vfValues); }
    // False outside the array.
    bool SetValue(unsigned int uiIndex, float fValue);
    void Stream(NiArchive& kArchive) override;

private:
    std::vector<float> m_vfValues;
};

NiSmartPointer(NiColorExtraData);
class NiColorExtraData : public NiExtraData
{
    NiDeclareRTTI;

public:
    NiColorExtraData() = default;
    explicit NiColorExtraData(const NiColorA& kValue) : m_kValue(kValue) {}
    const NiColorA& GetValue() const { return m_kValue; }
    void SetValue(const NiColorA& kValue) { m_kValue = kValue; }
    void Stream(NiArchive& kArchive) override;

private:
    NiColorA m_kValue;
};

NiSmartPointer(NiIntegerExtraData);
class NiIntegerExtraData : public NiExtraData
{
    NiDeclareRTTI;

public:
    NiIntegerExtraData() = default;
    // Explicit, so a plain int is not silently turned into an extra data object.
    explicit NiIntegerExtraData(int iValue) : m_iValue(iValue) {}
    int GetValue() const { return m_iValue; }
    void SetValue(int iValue) { m_iValue = iValue; }
    void Stream(NiArchive& kArchive) override;

private:
    int m_iValue = 0;
};

// Times tagged with texts ("start", "end", "hit") along a sequence.
NiSmartPointer(NiTextKeyExtraData);
class NiTextKeyExtraData : public NiExtraData
{
    NiDeclareRTTI;

public:
    struct CKey
    {
        float m_fTime = 0.0f;
        std::string m_strText;
    };
    const std::vector<CKey>& GetKeys() const { return m_vKeys; }
    // Replaces the whole list and keeps the order given: nothing is sorted or checked here, so a
    // caller that needs ascending times must pass them that way. References to single keys from
    // GetKeys do not survive this call.
    void SetKeys(std::vector<CKey> vKeys) { m_vKeys = std::move(vKeys); }
    void Stream(NiArchive& kArchive) override;

private:
    std::vector<CKey> m_vKeys;
};
