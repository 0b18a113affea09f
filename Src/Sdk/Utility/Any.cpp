/*
 * Handles copying, text ownership and conversion for the variant value. A conversion first tries
 * the payload whose tag matches the target exactly; failing that, it writes the stored value as
 * text and parses it with the target's CTarget reader, so a new target needs one reader and not a
 * case per stored type. The tag decides which union member may be read and whether the payload
 * owns heap memory, so tag and payload must change together.
 */
#include "Sdk/Utility/Any.h"

#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Format.h"
#include "Sdk/Utility/ConversionsSTL.h"

#include <cstdlib>
#include <cstring>

namespace Sdk
{
namespace
{
// The copy comes from malloc, so it must be released with free. Null means that the allocation
// failed, and both callers here handle it.
char* CopyText(const char* szText)
{
    const std::size_t uiSize = std::strlen(szText) + 1;
    char* szCopy = static_cast<char*>(std::malloc(uiSize));
    if (szCopy != nullptr)
    {
        std::memcpy(szCopy, szText, uiSize);
    }
    return szCopy;
}

// Per target type: how a text reads into it.
template <class T> struct CTarget;

template <> struct CTarget<std::string>
{
    static std::string FromText(const std::string& strText) { return strText; }
};

template <> struct CTarget<float>
{
    static float FromText(const std::string& strText) { return ParseFloat(strText); }
};

template <> struct CTarget<int>
{
    static int FromText(const std::string& strText) { return ParseInt(strText); }
};

template <> struct CTarget<unsigned int>
{
    static unsigned int FromText(const std::string& strText) { return ParseUInt(strText); }
};

template <> struct CTarget<unsigned short>
{
    static unsigned short FromText(const std::string& strText)
    {
        // Starting from 0 gives a defined result even if the parser writes nothing.
        std::uint16_t usValue = 0;
        FromString(strText, usValue);
        return usValue;
    }
};

template <> struct CTarget<bool>
{
    static bool FromText(const std::string& strText) { return ParseBool(strText); }
};

template <> struct CTarget<std::pair<float, float>>
{
    static std::pair<float, float> FromText(const std::string& strText)
    {
        std::pair<float, float> kPair(0.0f, 0.0f);
        FromString(strText, kPair);
        return kPair;
    }
};

template <> struct CTarget<std::vector<std::string>>
{
    static std::vector<std::string> FromText(const std::string& strText)
    {
        std::vector<std::string> vList;
        FromString(strText, vList);
        return vList;
    }
};
} // namespace

// The assignment frees whatever the tag says is held, so the object must be a valid int 0 before
// it runs.
CAny::CAny(const CAny& kOther) : CAny()
{
    *this = kOther;
}

CAny& CAny::operator=(const CAny& kOther)
{
    // Without this check, Reset would free the very text that is about to be copied.
    if (this == &kOther)
    {
        return *this;
    }
    Reset();
    if (kOther.m_iType == TYPE_STRING)
    {
        // Each value needs its own block: with a shared pointer, both destructors would free the
        // same memory.
        m_uValue.m_szText = CopyText(kOther.m_uValue.m_szText != nullptr ? kOther.m_uValue.m_szText : "");
        // A failed copy ends as the int 0, not as a text tag over a null pointer.
        m_iType = m_uValue.m_szText != nullptr ? TYPE_STRING : TYPE_INT32;
        if (m_uValue.m_szText == nullptr)
        {
            m_uValue.m_i64 = 0;
        }
        return *this;
    }
    // Tags 0 to 10 are plain scalars, so the union can be copied whole. With any other tag the
    // target stays the int 0 that Reset left.
    const bool bKnownTag = kOther.m_iType >= TYPE_INT8 && kOther.m_iType < TYPE_STRING;
    SDK_ASSERT_TEXT(bKnownTag, "false", "Internal error");
    if (bKnownTag)
    {
        m_uValue = kOther.m_uValue;
        m_iType = kOther.m_iType;
    }
    return *this;
}

void CAny::SetFromString(const char* szText)
{
    Reset();
    char* szCopy = CopyText(szText != nullptr ? szText : "");
    // The tag changes only once the copy exists; if the allocation fails, the value stays the int
    // 0.
    if (szCopy != nullptr)
    {
        m_uValue.m_szText = szCopy;
        m_iType = TYPE_STRING;
    }
}

void CAny::SetFromString(const std::string& strText)
{
    SetFromString(strText.c_str());
}

void CAny::Reset()
{
    // Must run while the tag still says TYPE_STRING, or the text would leak.
    FreeText();
    m_iType = TYPE_INT32;
    m_uValue.m_i64 = 0;
}

void CAny::FreeText()
{
    // For other tags the same bytes hold a number, which must not reach free.
    if (m_iType == TYPE_STRING)
    {
        std::free(m_uValue.m_szText);
        m_uValue.m_szText = nullptr;
    }
}

bool CAny::WriteText(std::string& strOut) const
{
    // The calls need the Sdk:: prefix, because the member ToString() hides the namespace functions
    // inside this class. An unknown tag leaves strOut untouched.
    switch (m_iType)
    {
    case TYPE_INT8:
        Sdk::ToString(strOut, static_cast<int>(m_uValue.m_i8));
        return true;
    case TYPE_INT16:
        Sdk::ToString(strOut, static_cast<int>(m_uValue.m_i16));
        return true;
    case TYPE_INT32:
        Sdk::ToString(strOut, static_cast<int>(m_uValue.m_i32));
        return true;
    case TYPE_INT64:
        Sdk::ToString(strOut, static_cast<long long>(m_uValue.m_i64));
        return true;
    case TYPE_UINT8:
        Sdk::ToString(strOut, static_cast<unsigned char>(m_uValue.m_u8));
        return true;
    case TYPE_UINT16:
        Sdk::ToString(strOut, static_cast<unsigned short>(m_uValue.m_u16));
        return true;
    case TYPE_UINT32:
        Sdk::ToString(strOut, static_cast<unsigned int>(m_uValue.m_u32));
        return true;
    case TYPE_UINT64:
        Sdk::ToString(strOut, static_cast<unsigned long long>(m_uValue.m_u64));
        return true;
    case TYPE_FLOAT:
        Sdk::ToString(strOut, m_uValue.m_f);
        return true;
    case TYPE_DOUBLE:
        Sdk::ToString(strOut, m_uValue.m_d);
        return true;
    case TYPE_BOOL:
        Sdk::ToString(strOut, m_uValue.m_b);
        return true;
    case TYPE_STRING:
        strOut = m_uValue.m_szText != nullptr ? m_uValue.m_szText : "";
        return true;
    default:
        return false;
    }
}

bool CAny::TakeOwn(std::string& strOut) const
{
    if (m_iType != TYPE_STRING)
    {
        return false;
    }
    strOut = m_uValue.m_szText != nullptr ? m_uValue.m_szText : "";
    return true;
}

bool CAny::TakeOwn(float& fOut) const
{
    return TakeMember(TYPE_FLOAT, &Payload::m_f, fOut);
}

// Only the exact tag counts: a stored short is not taken here and reaches int through its text.
bool CAny::TakeOwn(int& iOut) const
{
    return TakeMember(TYPE_INT32, &Payload::m_i32, iOut);
}

bool CAny::TakeOwn(unsigned int& uiOut) const
{
    return TakeMember(TYPE_UINT32, &Payload::m_u32, uiOut);
}

bool CAny::TakeOwn(unsigned short& usOut) const
{
    return TakeMember(TYPE_UINT16, &Payload::m_u16, usOut);
}

bool CAny::TakeOwn(bool& bOut) const
{
    return TakeMember(TYPE_BOOL, &Payload::m_b, bOut);
}

// For example, ToInt on a stored short 7: TakeOwn wants TYPE_INT32 and declines, WriteText gives
// "7", and ParseInt reads 7. Pairs and lists pick the template TakeOwn, which answers false, so
// they go through text every time.
template <class T> T CAny::To() const
{
    T own{};
    if (TakeOwn(own))
    {
        return own;
    }
    std::string strText;
    const bool bKnownTag = WriteText(strText);
    SDK_ASSERT_TEXT(bKnownTag, "false", "Invalid conversion");
    if (!bKnownTag)
    {
        return T{};
    }
    return CTarget<T>::FromText(strText);
}

// To is defined in this source file, so other files can link only to the targets instantiated
// here. A new target needs a CTarget reader and a line in this list.
template std::string CAny::To<std::string>() const;
template float CAny::To<float>() const;
template int CAny::To<int>() const;
template unsigned int CAny::To<unsigned int>() const;
template unsigned short CAny::To<unsigned short>() const;
template bool CAny::To<bool>() const;
template std::pair<float, float> CAny::To<std::pair<float, float>>() const;
template std::vector<std::string> CAny::To<std::vector<std::string>>() const;
} // namespace Sdk
