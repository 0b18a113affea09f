#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Sdk
{
// The kit's variant value: one scalar of eleven fixed types, or an owned
// text, with its type tag. Any value converts to any target type through its
// text form, so a setting written as text reads back as a number and a number
// reads back as text.
class CAny
{
public:
    // Type tags; the numbers are fixed.
    enum EType : std::int32_t
    {
        TYPE_INT8 = 0,
        TYPE_INT16 = 1,
        TYPE_INT32 = 2,
        TYPE_INT64 = 3,
        TYPE_UINT8 = 4,
        TYPE_UINT16 = 5,
        TYPE_UINT32 = 6,
        TYPE_UINT64 = 7,
        TYPE_FLOAT = 8,
        TYPE_DOUBLE = 9,
        TYPE_BOOL = 10,
        TYPE_STRING = 11,
    };

    // The int 0.
    CAny() { m_uValue.m_i64 = 0; }
    CAny(const CAny& kOther);
    CAny& operator=(const CAny& kOther);
    ~CAny() { Reset(); }

    CAny& operator=(char cValue) { return Store(TYPE_INT8, &Payload::m_i8, static_cast<std::int8_t>(cValue)); }
    CAny& operator=(signed char cValue) { return Store(TYPE_INT8, &Payload::m_i8, cValue); }
    CAny& operator=(short sValue) { return Store(TYPE_INT16, &Payload::m_i16, sValue); }
    CAny& operator=(int iValue) { return Store(TYPE_INT32, &Payload::m_i32, iValue); }
    CAny& operator=(long lValue) { return Store(TYPE_INT64, &Payload::m_i64, lValue); }
    CAny& operator=(long long llValue) { return Store(TYPE_INT64, &Payload::m_i64, llValue); }
    CAny& operator=(unsigned char ucValue) { return Store(TYPE_UINT8, &Payload::m_u8, ucValue); }
    CAny& operator=(unsigned short usValue) { return Store(TYPE_UINT16, &Payload::m_u16, usValue); }
    CAny& operator=(unsigned int uiValue) { return Store(TYPE_UINT32, &Payload::m_u32, uiValue); }
    CAny& operator=(unsigned long ulValue) { return Store(TYPE_UINT64, &Payload::m_u64, ulValue); }
    CAny& operator=(unsigned long long ullValue) { return Store(TYPE_UINT64, &Payload::m_u64, ullValue); }
    CAny& operator=(float fValue) { return Store(TYPE_FLOAT, &Payload::m_f, fValue); }
    CAny& operator=(double dValue) { return Store(TYPE_DOUBLE, &Payload::m_d, dValue); }
    CAny& operator=(bool bValue) { return Store(TYPE_BOOL, &Payload::m_b, bValue); }
    // Text is stored with SetFromString; a literal must not turn into a bool.
    CAny& operator=(const char*) = delete;

    // Stores a copy of the text as text, unparsed, whatever it holds.
    void SetFromString(const char* szText);
    void SetFromString(const std::string& strText);

    // The int 0 again.
    void Reset();

    std::int32_t GetType() const { return m_iType; }

    // Conversions (for the targets below). A value of the target's own type is returned as stored;
    // a text is read with the target's text reader (atoi, atof, the list and
    // pair parsers); any other value is first written as text. A tag outside
    // the known ones reports "Invalid conversion" and answers the zero value.
    template <class T> T To() const;

    std::string ToString() const { return To<std::string>(); }
    float ToFloat() const { return To<float>(); }
    int ToInt() const { return To<int>(); }
    unsigned int ToUInt() const { return To<unsigned int>(); }
    unsigned short ToUShort() const { return To<unsigned short>(); }
    bool ToBool() const { return To<bool>(); }
    std::pair<float, float> ToPair() const { return To<std::pair<float, float>>(); }
    std::vector<std::string> ToStringList() const { return To<std::vector<std::string>>(); }

private:
    union Payload
    {
        std::int8_t m_i8;
        std::int16_t m_i16;
        std::int32_t m_i32;
        std::int64_t m_i64;
        std::uint8_t m_u8;
        std::uint16_t m_u16;
        std::uint32_t m_u32;
        std::uint64_t m_u64;
        float m_f;
        double m_d;
        bool m_b;
        char* m_szText;
    };

    template <class TMember, class TValue> CAny& Store(EType eType, TMember Payload::*pMember, TValue value)
    {
        Reset();
        m_uValue.*pMember = static_cast<TMember>(value);
        m_iType = eType;
        return *this;
    }

    // The payload when the tag is the target's own; pairs and lists have none.
    bool TakeOwn(std::string& strOut) const;
    bool TakeOwn(float& fOut) const;
    bool TakeOwn(int& iOut) const;
    bool TakeOwn(unsigned int& uiOut) const;
    bool TakeOwn(unsigned short& usOut) const;
    bool TakeOwn(bool& bOut) const;
    template <class T> bool TakeOwn(T&) const { return false; }

    // Reads the member only when the tag says it is the stored one.
    template <class TMember, class TValue> bool TakeMember(EType eType, TMember Payload::*pMember, TValue& out) const
    {
        if (m_iType != eType)
        {
            return false;
        }
        out = m_uValue.*pMember;
        return true;
    }

    void FreeText();
    // The stored value as text, for tags 0 to 11; false for any other tag.
    bool WriteText(std::string& strOut) const;

    Payload m_uValue;
    std::int32_t m_iType = TYPE_INT32;
};

} // namespace Sdk
