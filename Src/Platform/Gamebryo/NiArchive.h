#pragma once

#include "Platform/Gamebryo/NiMath.h"
#include "Platform/Gamebryo/NiObject.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

class NiArchive;

// One reference read from a block, assigned once the whole file is checked.
struct NiPendingLink
{
    void* m_pvSlot = nullptr;
    void (*m_pfnAssign)(void* pvSlot, NiObject* pkObject) = nullptr;
    const NiRTTI* m_pkType = nullptr;
    int32_t m_iIndex = -1;
    bool m_bStrong = true;
    bool m_bChild = false;
};

// Reads or writes the fields of one block in the byte layout of NIF 10.2.0.0
// (little-endian, 8-bit booleans, strings as a 32-bit length and the bytes).
// Reading never trusts a count: every array is checked against the bytes left
// before anything is allocated, and the first failure stops the block.
class NiArchive
{
public:
    enum EMode
    {
        LOAD,
        SAVE,
        COLLECT,
    };

    // Where references go when saving or come from when loading.
    class CLinkResolver
    {
    public:
        virtual ~CLinkResolver() = default;
        // Saving: the index written for an object (-1 for none); collecting: registers it.
        virtual int32_t IndexOf(NiObject* pkObject, bool bStrong) = 0;
        // Loading: remembers a link to assign later.
        virtual void AddLink(const NiPendingLink& kLink) = 0;
    };

    // For layouts without references, or to measure a block alone.
    class CNoLinks : public CLinkResolver
    {
    public:
        int32_t IndexOf(NiObject*, bool) override { return -1; }
        void AddLink(const NiPendingLink&) override {}
    };

    NiArchive(const uint8_t* pucData, size_t uiSize, CLinkResolver& kResolver);
    NiArchive(std::vector<uint8_t>& vucOut, CLinkResolver& kResolver);
    NiArchive(CLinkResolver& kResolver); // collecting

    EMode GetMode() const { return m_eMode; }
    bool IsLoading() const { return m_eMode == LOAD; }
    bool IsSaving() const { return m_eMode == SAVE; }
    bool IsCollecting() const { return m_eMode == COLLECT; }
    bool Failed() const { return m_bFailed; }
    const std::string& GetError() const { return m_strError; }
    size_t GetPosition() const { return m_uiPosition; }
    size_t GetRemaining() const { return m_uiSize - m_uiPosition; }
    void Fail(const std::string& strError);
    // Files from outside hold only finite floats; a copy made in memory
    // keeps whatever values the objects hold.
    void SetRefuseNonFinite(bool b) { m_bRefuseNonFinite = b; }

    void Bytes(void* pvData, size_t uiSize);
    void U8(uint8_t& uc) { Bytes(&uc, 1); }
    void U16(uint16_t& us) { Bytes(&us, 2); }
    void U32(uint32_t& ui) { Bytes(&ui, 4); }
    void I16(int16_t& s) { Bytes(&s, 2); }
    void I32(int32_t& i) { Bytes(&i, 4); }
    // Reading a file refuses floats that are not numbers or are infinite.
    void F32(float& f);
    void Bool(bool& b);
    // A boolean that must be 0 or 1 on disk.
    void String(std::string& str);
    void Point2(NiPoint2& k);
    void Point3(NiPoint3& k);
    void Matrix3(NiMatrix3& k);
    void Quaternion(NiQuaternion& k);
    void Color3(NiColor& k);
    void Color4(NiColorA& k);
    // Enumerations stored as 32-bit words; each has a 32-bit underlying type,
    // so that any word read is a value of it.
    template <class T> void Enum(T& e)
    {
        static_assert(sizeof(std::underlying_type_t<T>) == 4, "enumerations with a fixed 32-bit type");
        uint32_t ui = static_cast<uint32_t>(e);
        U32(ui);
        e = static_cast<T>(ui);
    }

    // A 32-bit count of elements of the given size on disk; loading checks it
    // against the bytes left and answers 0 on failure.
    uint32_t Count(uint32_t uiCount, size_t uiElementSize);
    uint16_t Count16(uint16_t usCount, size_t uiElementSize);
    // Fixed-size arrays whose count was read earlier; checked the same way.
    template <class T, class F> void Array(std::vector<T>& v, uint32_t uiCount, size_t uiElementSize, F field)
    {
        if (IsLoading())
        {
            if (!CheckCount(uiCount, uiElementSize))
                return;
            v.assign(uiCount, T());
        }
        for (T& k : v)
        {
            if (m_bFailed)
                return;
            field(k);
        }
    }

    // Arrays of plain values stored exactly as they lie in memory (floats
    // and 16-bit integers, little-endian): copied in one piece.
    template <class T> void PodArray(std::vector<T>& v, uint32_t uiCount)
    {
        static_assert(std::is_trivially_copyable_v<T>, "plain values only");
        if (IsCollecting())
            return;
        if (IsLoading())
        {
            if (!CheckCount(uiCount, sizeof(T)))
                return;
            v.resize(uiCount);
        }
        else if (v.size() != uiCount)
        {
            // An array edited out of step with its count would corrupt the file.
            Fail("an array of " + std::to_string(v.size()) + " values where " + std::to_string(uiCount) +
                 " are counted");
            return;
        }
        Bytes(v.data(), v.size() * sizeof(T));
        if constexpr (std::is_same_v<T, NiPoint2> || std::is_same_v<T, NiPoint3> || std::is_same_v<T, NiColorA>)
            CheckFinite(reinterpret_cast<const float*>(v.data()), v.size() * sizeof(T) / sizeof(float));
    }

    // Strong references keep the object alive; weak ones (bones, targets,
    // the lights' affected nodes) only point at objects held elsewhere.
    template <class T> void Ref(NiPointer<T>& sp, bool bChild = false)
    {
        LinkField(&sp, NiGetRTTI(T), true, bChild, sp.Get(),
                  [](void* pvSlot, NiObject* pk) { *static_cast<NiPointer<T>*>(pvSlot) = static_cast<T*>(pk); });
    }
    template <class T> void Ptr(T*& pk)
    {
        LinkField(&pk, NiGetRTTI(T), false, false, pk,
                  [](void* pvSlot, NiObject* pkObject) { *static_cast<T**>(pvSlot) = static_cast<T*>(pkObject); });
    }
    template <class T> void RefArray(std::vector<NiPointer<T>>& v, bool bChild = false)
    {
        uint32_t uiCount = Count(static_cast<uint32_t>(v.size()), 4);
        if (IsLoading())
            v.assign(uiCount, nullptr);
        for (auto& sp : v)
            Ref(sp, bChild);
    }
    template <class T> void PtrArray(std::vector<T*>& v)
    {
        uint32_t uiCount = Count(static_cast<uint32_t>(v.size()), 4);
        if (IsLoading())
            v.assign(uiCount, nullptr);
        for (auto& pk : v)
            Ptr(pk);
    }

private:
    bool CheckCount(uint64_t uiCount, size_t uiElementSize);
    void CheckFinite(const float* pfValues, size_t uiCount);
    void LinkField(void* pvSlot, const NiRTTI* pkType, bool bStrong, bool bChild, NiObject* pkCurrent,
                   void (*pfnAssign)(void*, NiObject*));

    EMode m_eMode;
    const uint8_t* m_pucData = nullptr;
    size_t m_uiSize = 0;
    size_t m_uiPosition = 0;
    std::vector<uint8_t>* m_pvucOut = nullptr;
    CLinkResolver& m_kResolver;
    bool m_bFailed = false;
    bool m_bRefuseNonFinite = false;
    std::string m_strError;
};
