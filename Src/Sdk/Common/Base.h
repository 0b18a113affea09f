#pragma once

namespace Sdk
{
// Fills the unused positions of a base list.
class CBaseDummy
{
};

// Takes the bases in reverse order and derives from each of them in turn, so
// that the first base of the forward list comes first in the object.
template <class T1, class T2, class T3, class T4, class T5, class T6, class T7, class T8, class T9>
class CBaseSelect : public CBaseSelect<T2, T3, T4, T5, T6, T7, T8, T9, CBaseDummy>, public T1
{
};

template <class T2, class T3, class T4, class T5, class T6, class T7, class T8, class T9>
class CBaseSelect<CBaseDummy, T2, T3, T4, T5, T6, T7, T8, T9>
    : public CBaseSelect<T2, T3, T4, T5, T6, T7, T8, T9, CBaseDummy>
{
};

template <>
class CBaseSelect<CBaseDummy, CBaseDummy, CBaseDummy, CBaseDummy, CBaseDummy, CBaseDummy, CBaseDummy, CBaseDummy,
                  CBaseDummy>
{
};

// The kit's base list: a class names up to nine bases, in order, by deriving
// from CBase<B1, B2, ...>.
template <class T1 = CBaseDummy, class T2 = CBaseDummy, class T3 = CBaseDummy, class T4 = CBaseDummy,
          class T5 = CBaseDummy, class T6 = CBaseDummy, class T7 = CBaseDummy, class T8 = CBaseDummy,
          class T9 = CBaseDummy>
class CBase : public CBaseSelect<T9, T8, T7, T6, T5, T4, T3, T2, T1>
{
};
} // namespace Sdk
