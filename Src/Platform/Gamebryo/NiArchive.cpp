/*
 * The same field calls load, save or collect a block, depending on the mode fixed by the
 * constructor. The typed methods are built on Bytes, which either advances the read position or
 * appends to the output. A failure sticks: later reads through Bytes give zeros and later writes
 * add nothing, so a caller can run through all its fields and test Failed at the end. References
 * are not resolved here but handed to the resolver.
 */
#include "Platform/Gamebryo/NiArchive.h"

#include <cmath>

NiArchive::NiArchive(const uint8_t* pucData, size_t uiSize, CLinkResolver& kResolver)
    : m_eMode(LOAD), m_pucData(pucData), m_uiSize(uiSize), m_kResolver(kResolver)
{
}

NiArchive::NiArchive(std::vector<uint8_t>& vucOut, CLinkResolver& kResolver)
    : m_eMode(SAVE), m_pvucOut(&vucOut), m_kResolver(kResolver)
{
}

NiArchive::NiArchive(CLinkResolver& kResolver) : m_eMode(COLLECT), m_kResolver(kResolver) {}

void NiArchive::Fail(const std::string& strError)
{
    // Only the first error is kept, since later ones tend to follow from it.
    if (!m_bFailed)
    {
        m_bFailed = true;
        m_strError = strError;
    }
}

void NiArchive::Bytes(void* pvData, size_t uiSize)
{
    // Empty arrays may have no storage at all.
    if (uiSize == 0)
        return;
    switch (m_eMode)
    {
    case LOAD:
        // Comparing with the bytes left, instead of adding to the position, cannot overflow.
        if (m_bFailed || uiSize > GetRemaining())
        {
            Fail("the file ends inside the block");
            // The caller gets zeros instead of uninitialised memory, and the position stays where
            // it was.
            std::memset(pvData, 0, uiSize);
            return;
        }
        std::memcpy(pvData, m_pucData + m_uiPosition, uiSize);
        m_uiPosition += uiSize;
        return;
    case SAVE:
    {
        if (m_bFailed)
            return;
        const uint8_t* pucBytes = static_cast<const uint8_t*>(pvData);
        m_pvucOut->insert(m_pvucOut->end(), pucBytes, pucBytes + uiSize);
        return;
    }
    case COLLECT:
        return;
    }
}

void NiArchive::F32(float& f)
{
    Bytes(&f, 4);
    CheckFinite(&f, 1);
    if (!std::isfinite(f) && m_bRefuseNonFinite)
        f = 0.0f;
}

void NiArchive::CheckFinite(const float* pfValues, size_t uiCount)
{
    if (m_eMode != LOAD || !m_bRefuseNonFinite || m_bFailed)
        return;
    for (size_t i = 0; i < uiCount; ++i)
    {
        if (!std::isfinite(pfValues[i]))
            return Fail("a float that is not a finite number");
    }
}

void NiArchive::Bool(bool& b)
{
    // The value passes through a whole byte because reading any value but 0 or 1 straight into a
    // bool is undefined.
    uint8_t uc = b ? 1 : 0;
    U8(uc);
    if (IsLoading())
    {
        if (uc > 1)
            Fail("a boolean is neither 0 nor 1");
        b = uc != 0;
    }
}

void NiArchive::String(std::string& str)
{
    uint32_t uiLength = Count(static_cast<uint32_t>(str.size()), 1);
    if (IsLoading())
    {
        if (m_bFailed)
        {
            str.clear();
            return;
        }
        // Count has already checked the length against the bytes left, so this direct read stays
        // inside the buffer.
        str.assign(reinterpret_cast<const char*>(m_pucData + m_uiPosition), uiLength);
        m_uiPosition += uiLength;
        return;
    }
    if (IsSaving())
        Bytes(str.data(), uiLength);
}

void NiArchive::Point2(NiPoint2& k)
{
    F32(k.x);
    F32(k.y);
}

void NiArchive::Point3(NiPoint3& k)
{
    F32(k.x);
    F32(k.y);
    F32(k.z);
}

void NiArchive::Matrix3(NiMatrix3& k)
{
    // Stored column by column.
    for (unsigned int c = 0; c < 3; ++c)
    {
        for (unsigned int r = 0; r < 3; ++r)
        {
            float f = k.GetEntry(r, c);
            F32(f);
            k.SetEntry(r, c, f);
        }
    }
}

void NiArchive::Quaternion(NiQuaternion& k)
{
    F32(k.m_fW);
    F32(k.m_fX);
    F32(k.m_fY);
    F32(k.m_fZ);
}

void NiArchive::Color3(NiColor& k)
{
    F32(k.r);
    F32(k.g);
    F32(k.b);
}

void NiArchive::Color4(NiColorA& k)
{
    F32(k.r);
    F32(k.g);
    F32(k.b);
    F32(k.a);
}

bool NiArchive::CheckCount(uint64_t uiCount, size_t uiElementSize)
{
    if (m_bFailed)
        return false;
    // The product is taken in 64 bits, so a large 32-bit count does not wrap for ordinary element
    // sizes. With 10 bytes left, 2 elements of 4 bytes pass and 3 are refused.
    if (uiCount * uiElementSize > GetRemaining())
    {
        Fail("a count of " + std::to_string(uiCount) + " is larger than the bytes left");
        return false;
    }
    return true;
}

uint32_t NiArchive::Count(uint32_t uiCount, size_t uiElementSize)
{
    U32(uiCount);
    if (IsLoading() && !CheckCount(uiCount, uiElementSize))
        return 0;
    return uiCount;
}

uint16_t NiArchive::Count16(uint16_t usCount, size_t uiElementSize)
{
    U16(usCount);
    if (IsLoading() && !CheckCount(usCount, uiElementSize))
        return 0;
    return usCount;
}

void NiArchive::LinkField(void* pvSlot, const NiRTTI* pkType, bool bStrong, bool bChild, NiObject* pkCurrent,
                          void (*pfnAssign)(void*, NiObject*))
{
    if (m_eMode == LOAD)
    {
        int32_t iIndex = -1;
        I32(iIndex);
        // An index of -1 means no object, and the slot keeps the value it had.
        if (m_bFailed || iIndex == -1)
            return;
        NiPendingLink kLink;
        kLink.m_pvSlot = pvSlot;
        kLink.m_pfnAssign = pfnAssign;
        kLink.m_pkType = pkType;
        kLink.m_iIndex = iIndex;
        kLink.m_bStrong = bStrong;
        kLink.m_bChild = bChild;
        m_kResolver.AddLink(kLink);
        return;
    }
    // Collecting needs this call too, because the call itself registers the object; only saving
    // writes the index.
    int32_t iIndex = m_kResolver.IndexOf(pkCurrent, bStrong);
    if (m_eMode == SAVE)
        I32(iIndex);
}
