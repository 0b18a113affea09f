#pragma once

#include "Sdk/Common/Assert.h"

#include <cstddef>

namespace Sdk
{
// N elements stored inline and nothing else. A bad index is reported and
// answers a spare element, so no memory outside the array is ever touched.
template <typename T, std::size_t N> class CFixedArray
{
    static_assert(N > 0, "a fixed array holds at least one element");

public:
    T& operator[](std::size_t i)
    {
        SDK_ASSERT_TEXT(i < N, "(i>=0 && i<N)", "out of array range");
        return i < N ? m_aElements[i] : Spare();
    }

    const T& operator[](std::size_t i) const
    {
        SDK_ASSERT_TEXT(i < N, "(i>=0 && i<N)", "out of array range");
        return i < N ? m_aElements[i] : Spare();
    }

    static constexpr std::size_t Size() { return N; }
    T* Data() { return m_aElements; }
    const T* Data() const { return m_aElements; }
    T* begin() { return m_aElements; }
    T* end() { return m_aElements + N; }
    const T* begin() const { return m_aElements; }
    const T* end() const { return m_aElements + N; }

    T m_aElements[N];

private:
    // Shared by every array of this type; what a bad index reads or writes.
    static T& Spare()
    {
        static T s_spare{};
        return s_spare;
    }
};
} // namespace Sdk
